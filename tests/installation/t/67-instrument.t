# Instrumented C builds for real: Source.pl compiles with the function hooks and writes the static
# function files, Application.pl links the runtime, runs the program and, when nothing follows
# the run, splits its combined output with the splitter's code table.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;
use lib StandInTest::installation() . '/scripts/lib';
use Instrument;

my $project = new_project();
mkdir "$project/src";
write_file("$project/src/prog.c", <<'C');
#include <stdlib.h>
static int square(int x) { return x * x; }
int area(int n) { int *p = malloc(sizeof *p); if (!p) return 0; *p = square(n); n = *p; free(p); return n; }
int main(void) { return area(3) == 9 ? 0 : 1; }
C
my $log = "$project/node.log";
my %tools = (KXCMODE => 1, KXTMODE => 1, KXAMODE => 1, KXFMODE => 1);

sub run_with { return run_node($project, $log, @_) }

subtest 'record codes and stamps, as the library splitter' => sub {
    my @cases = (["PU 1\n", 1], ["QF f 3\n", 2], ["FT main\n", 3], ["CI f 0\n", 4], ["t end\n", 5],
                 ["tc\n", 5], ["t\n", 5], ["t\x{80}x\n", 5], ["te\n", 0], ["ZZ\n", 0], ["Pu\n", 0],
                 ["\n", 0]);
    is(Instrument::tool_of($_->[0]), $_->[1], "tool of '$_->[0]'") for @cases;
    my $d = 'Mon Dec 28 05:42:25 2026';
    is(Instrument::stamp("PT\n", 1, $d), qq{PT "" "$d"\n}, 'a bare PT');
    is(Instrument::stamp("PT a b\n", 1, $d), qq{PT a b "$d"\n}, 'a PT with data keeps it');
    is(Instrument::stamp("QD lost\n", 2, $d), qq{QD "$d"\n}, 'QD drops its data');
    is(Instrument::stamp("DT   0\n", 3, $d), qq{DT "$d"\n}, 'DT 0 after blanks');
    is(Instrument::stamp(qq{DT ""\n}, 3, $d), qq{DT "$d"\n}, 'DT with an empty quoted value');
    is(Instrument::stamp("DT 12\n", 3, $d), "DT 12\n", 'DT 12 passes');
    is(Instrument::file_name(q{a/b c:d"e}), 'a_b_c_d_e', 'node names are made file-safe');
};

# Integrated sources compile plainly; instrumented ones with the hooks and their static files.
my $r = run_with('Source.pl', 'prog.c', FILENAME => 'src/prog.c', CODE_INSERTION => 0, %tools);
is($r->{exit}, 0, 'an integrated source compiles') or diag($r->{err});
unlike($r->{out}, qr/-finstrument-functions/, 'without the hooks');
is($r->{log}, "OBJ ./obj/prog.o\nDEP ./obj/prog.d\n", 'and logs its object alone (with its dependency file)');

$r = run_with('Source.pl', 'prog.c', FILENAME => 'src/prog.c', CODE_INSERTION => 1, KXAMODE => 1);
is($r->{exit}, 0, 'memory profiling alone') or diag($r->{err});
unlike($r->{out}, qr/-finstrument-functions/, 'needs no hooks');
is($r->{log}, "OBJ ./obj/prog.o\nDEP ./obj/prog.d\nZSF ./obj/prog.zsf\n", 'and writes the static trace file alone');

$r = run_with('Source.pl', 'prog.c', FILENAME => 'src/prog.c', CODE_INSERTION => 1, %tools);
is($r->{exit}, 0, 'an instrumented source compiles') or diag($r->{err});
like($r->{out}, qr/ -fPIC -finstrument-functions -finstrument-functions-exclude-file-list=\S+ --coverage -MMD -MF \S+ -MT \S+ -c /,
     'with the hooks and, coverage on, gcov\'s counters');
is($r->{log}, "OBJ ./obj/prog.o\nDEP ./obj/prog.d\nDUM ./obj/prog.gcno\nZCS ./obj/prog.zcs\nZSF ./obj/prog.zsf\n",
   'gcov\'s notes and both static files are logged');
my $zcs = read_file("$project/obj/prog.zcs") // '';
like($zcs, qr{\ASRC \Q$project\E/src/prog\.c\n}, 'the static file names the source');
like($zcs, qr/^FN main T$/m, 'an exported function');
like($zcs, qr/^FN square t$/m, 'a static function');
is(read_file("$project/obj/prog.zsf"), $zcs, 'the trace file lists the same functions');

$r = run_with('Application.pl', 'my app', STAGE => 'cptl', OBJECTS => ['obj/prog.o'],
              TESTPROGRAM_ABS => "$project/obj/app", %tools);
is($r->{exit}, 0, 'the program links with the runtime') or diag($r->{err});
like($r->{out}, qr{-x c -O2 -fPIC -c \S+/targets/HostC/runtime/gvrt\.c -o \Q$project\E/obj/gvrt\.o\n}, 'which is compiled');
my $wrap = '-Wl,--wrap=malloc,--wrap=free,--wrap=calloc,--wrap=realloc -Wl,--wrap=_Znwm,--wrap=_Znam,--wrap=_ZdlPv,--wrap=_ZdaPv,--wrap=_ZdlPvm,--wrap=_ZdaPvm';
like($r->{out}, qr{obj/prog\.o -rdynamic \Q$wrap\E \Q$project\E/obj/gvrt\.o -ldl}, 'and linked');
is($r->{log}, "DUM ./obj/gvrt.o\nEXE ./obj/app\n", 'the runtime object and the program are logged for Clean');

# Nothing follows the run: the last output goes, the new one is split here.
my %results = (KXC_ZCR_NAME => 'obj/cov.zcr', KXT_ZDF_NAME => 'obj/trace.zdf', KXA_ZMF_NAME => 'obj/mem.zmf',
               KXF_ZPF_NAME => 'obj/perf.zpf');
write_file("$project/obj/my_app.zrt", "PU old\n");
write_file("$project/obj/cov.zcr", "FT old\n");
$r = run_with('Application.pl', 'my app', STAGE => 'e', TESTPROGRAM_ABS => "$project/obj/app", %tools, %results,
              KXL_ON_THE_FLY => 0);
is($r->{exit}, 0, 'the instrumented run') or diag($r->{err});
is($r->{log}, "ZRD ./obj/my_app.zrd\nZRT ./obj/my_app.zrt\nZCR ./obj/cov.zcr\nZDF ./obj/trace.zdf\n"
              . "ZMF ./obj/mem.zmf\nZPF ./obj/perf.zpf\n", 'logs the output and every result');
my $zrt = read_file("$project/obj/my_app.zrt") // '';
unlike($zrt, qr/old/, 'the last output was removed');
like($zrt, qr/\APT\nQD\nDT 0\nST \d+\n/, 'the output starts with the tools that are on');
like($zrt, qr/\nt end \d+ \d+\n\z/, 'and ends with the end-of-test line');
my $date = qr/"\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}"/;
my $zcr = read_file("$project/obj/cov.zcr") // '';
like($zcr, qr/\ADT $date\nFT main\nFT area\nFT square\n\z/, 'coverage: stamped, each function once, a static one by its name');
my $zdf = read_file("$project/obj/trace.zdf") // '';
like($zdf, qr/\AST \d+\nCI main 0 \S+\nCI area 1 \S+\nCI square 2 \S+\nMR square 2\nMR area 1\nMR main 0\n\z/,
     'trace: calls and returns, nested, exported and static functions by name');
like(read_file("$project/obj/mem.zmf") // '', qr/\APT "" $date\nPU (0x[0-9a-f]+) 4 "area"\nPF \1 4 "area"\nPS 1 1 0 4\n\z/,
     'memory: the block and its free by their caller, and the counts');
like(read_file("$project/obj/perf.zpf") // '', qr/\AQD $date\nQF square \d+\nQF area \d+\nQF main \d+\n\z/,
     'performance: a time per call');
like(read_file("$project/obj/kxlendtest.txt") // '', qr/\At end \d+ \d+\n\z/, 'the end-of-test line');
ok(!-e "$project/obj/kxlout.zri", 'no other line, no other-lines file');

# Line and decision coverage from gcov, after the function-entry records of the run, for objects
# compiled with --coverage.
subtest 'coverage from gcov' => sub {
    my $r = run_with('Source.pl', 'prog.c', FILENAME => 'src/prog.c', CODE_INSERTION => 1, %tools);
    is($r->{exit}, 0, 'compiled for gcov') or diag($r->{err});
    $r = run_with('Application.pl', 'my app', STAGE => 'l', OBJECTS => ['obj/prog.o'], TESTPROGRAM_ABS => "$project/obj/app",
                  %tools);
    like($r->{out}, qr/ -ldl --coverage -o /, 'linked with gcov\'s library') or diag($r->{err});
    $r = run_with('Application.pl', 'my app', STAGE => 'e', TESTPROGRAM_ABS => "$project/obj/app", KXCMODE => 1,
                     OBJECTS => ['obj/prog.o'], KXC_ZCR_NAME => 'obj/gcov.zcr', KXL_ON_THE_FLY => 0);
    is($r->{exit}, 0, 'the run') or diag($r->{err});
    my $zcr = read_file("$project/obj/gcov.zcr") // '';
    like($zcr, qr/\ADT $date\nFT main\nFT area\nFT square\nCO "\Q$project\E\/src\/prog\.c"\n/, 'the live records, then the source');
    like($zcr, qr/^FT "square" 2 1 2\nFT "area" 3 1 3\nFT "main" 4 1 4$/m, 'each function by its lines and calls');
    like($zcr, qr/^TB 3 \d+\nDC 3 1 2$/m, 'a decision with one of its two branches taken');
    like($zcr, qr/\nEI\n\z/, 'and the end of the source');
    # The same counts as gcov's own report of the run.
    my %ours = $zcr =~ /^TB (\d+) (\d+)$/mg;
    my $dir = "$project/gcov";
    mkdir $dir;
    is(system("cd '$dir' && gcov -b -o '$project/obj' '$project/obj/prog.gcno' >/dev/null 2>&1"), 0, 'gcov reports');
    my %theirs = map { /^\s*(\d+)\*?:\s*(\d+):/ ? ($2 => $1) : /^\s*#####:\s*(\d+):/ ? ($1 => 0) : () }
                 split /\n/, read_file("$dir/prog.c.gcov") // '';
    ok(%theirs, 'counts per line');
    is_deeply(\%ours, \%theirs, 'every line as gcov counts it');
    $r = run_with('Application.pl', 'my app', STAGE => 'e', TESTPROGRAM_ABS => "$project/obj/app", KXCMODE => 1,
                  OBJECTS => ['obj/prog.o'], KXC_ZCR_NAME => 'obj/gcov.zcr', KXL_ON_THE_FLY => 0);
    like(read_file("$project/obj/gcov.zcr") // '', qr/^FT "area" 3 1 3$/m, 'a second run counts itself alone');
};

# A static function has no exported name: a stripped program, which has no symbol table left,
# names it by its offset in the file, the address nm gives it in the program before stripping.
subtest 'stripped program' => sub {
    my ($address) = map { /^square t ([0-9a-f]+)/ ? $1 : () } `nm -P '$project/obj/app'`;
    ok(defined $address, 'nm finds the static function') or return;
    is(system('strip', '-o', "$project/obj/app-stripped", "$project/obj/app"), 0, 'a stripped copy');
    unlike(`nm '$project/obj/app-stripped' 2>&1`, qr/ square/, 'has no symbol table');
    local $ENV{GRAVIK_ZRT} = "$project/obj/stripped.zrt";
    local $ENV{GRAVIK_RT_TOOLS} = 0x400;
    is(system("$project/obj/app-stripped"), 0, 'still runs');
    my $offset = sprintf('+0x%x', hex $address);
    like(read_file("$project/obj/stripped.zrt") // '',
         qr/\AST \d+\nCI main 0 \S+\nCI area 1 \S+\nCI \Q$offset\E 2 \S+\nMR \Q$offset\E 2\nMR area 1\nMR main 0\nt end /,
         'and names the static function by its offset');
};

# A library that follows the run splits it itself: the output stays, nothing is split here.
unlink "$project/obj/cov.zcr";
$r = run_with('Application.pl', 'my app', STAGE => 'e', TESTPROGRAM_ABS => "$project/obj/app", %tools, %results,
              KXL_ON_THE_FLY => 1);
is($r->{exit}, 0, 'a followed run') or diag($r->{err});
is($r->{log}, "ZRD ./obj/my_app.zrd\nZRT ./obj/my_app.zrt\n", 'logs the output alone');
ok(!-e "$project/obj/cov.zcr", 'and writes no result');

# Without a tool the program links and runs as before.
is(run_with('Source.pl', 'prog.c', FILENAME => 'src/prog.c', CODE_INSERTION => 0)->{exit}, 0, 'compiled plainly');
$r = run_with('Application.pl', 'plain', STAGE => 'cptle', OBJECTS => ['obj/prog.o'],
              TESTPROGRAM_ABS => "$project/obj/plain");
is($r->{exit}, 0, 'a plain build links') or diag($r->{err});
unlike($r->{out}, qr/gvrt/, 'without the runtime');
is($r->{log}, "DUM ./obj/gravik-nm.txt\nEXE ./obj/plain\nZRD ./obj/plain.zrd\n", 'and logs the program and the report');

# C++ (the Host C++ package): the same runtime, compiled as C by the package's g++.
subtest 'C++ program' => sub {
    write_file("$project/src/shape.cpp", <<'CPP');
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
static int twice(int x) { return 2 * x; }
namespace { int half(int x) { return x / 2; } }
int area(int n) { auto p = std::make_unique<int>(half(twice(n * n))); return *p; }
class BloomLike {
public:
    void add(const char* key) { bits.push_back(std::min<unsigned long>(std::string(key).size(), 63)); }
    std::vector<unsigned long> bits;
};
int main() { BloomLike b; b.add("key"); return area(3) == 9 && b.bits.size() == 1 ? 0 : 1; }
CPP
    my $c = run_with('Source.pl', 'shape.cpp', FILENAME => 'src/shape.cpp', CODE_INSERTION => 1, KXCMODE => 1, KXAMODE => 1);
    is($c->{exit}, 0, 'an instrumented C++ source compiles') or diag($c->{err});
    like($c->{out}, qr/^g\+\+ .*-finstrument-functions -finstrument-functions-exclude-file-list=\S*\/usr\/include/m,
         'with g++ and the hooks, the system headers left out');
    my $zcs = read_file("$project/obj/shape.zcs") // '';
    like($zcs, qr/^FN _Z4areai T$/m, 'its functions keep their C++ names');
    like($zcs, qr/^FN _ZL5twicei t\nFN _ZN12_GLOBAL__N_14halfEi t$/m, 'local ones too');
    $c = run_with('Application.pl', 'Shape', STAGE => 'cptl', OBJECTS => ['obj/shape.o'], LP_TARGETDIR => 'HostCpp',
                  TESTPROGRAM_ABS => "$project/obj/shape", KXCMODE => 1, KXTMODE => 1, KXAMODE => 1);
    is($c->{exit}, 0, 'links with the runtime') or diag($c->{err});
    like($c->{out}, qr/^g\+\+ -x c .*gvrt\.c/m, 'compiled as C');
    $c = run_with('Application.pl', 'Shape', STAGE => 'e', TESTPROGRAM_ABS => "$project/obj/shape", KXCMODE => 1,
                  KXTMODE => 1, KXAMODE => 1, KXL_ON_THE_FLY => 0);
    is($c->{exit}, 0, 'and runs') or diag($c->{err});
    like(read_file("$project/obj/korvexcov.zcr") // '', qr/^FT _Z4areai\nFT _ZL5twicei\nFT _ZN12_GLOBAL__N_14halfEi$/m,
         'coverage names the functions as the static file does');
    # Only the program's own functions: standard-library templates and inline functions get no hooks.
    my $zcr = read_file("$project/obj/korvexcov.zcr") // '';
    like($zcr, qr/^FT _ZN9BloomLike3addEPKc$/m, 'a member function defined in its class is covered');
    my @names = map { /^(?:FT|CI) (\S+)/ ? $1 : () } split /\n/, $zcr . (read_file("$project/obj/tracer.zdf") // '');
    my @demangled = split /\n/, `c++filt @names`;
    is_deeply([grep { /^(?:std|__gnu_cxx)::/ } @demangled], [], 'no standard-library function in coverage or trace');
    like(join("\n", @demangled), qr/^BloomLike::add\(char const\*\)$/m, 'which the viewers read demangled');
    like(read_file("$project/obj/tracer.zdf") // '',
         qr/^CI _Z4areai 1 \S+\nCI _ZL5twicei 2 \S+\nMR _ZL5twicei 2\nCI _ZN12_GLOBAL__N_14halfEi 2 \S+\nMR _ZN12_GLOBAL__N_14halfEi 2\n/m,
         'so does the trace, static and anonymous-namespace functions as well');
    like(read_file("$project/obj/memvanelt.zmf") // '', qr/^PU (0x[0-9a-f]+) 4 "\S+"\nPF \1 4 "\S+"$/m,
         'operator new and delete are recorded');
};

# Every allocator is recorded with its caller; a block freed twice and a free of memory never
# allocated are errors the program survives; the leak list at exit names each block's allocator.
subtest 'memory errors and allocators' => sub {
    write_file("$project/src/heap.c", <<'C');
#include <stdlib.h>
#include <string.h>
static int *table(void) { return calloc(4, sizeof(int)); }
static char *grow(char *p) { return realloc(p, 4096); }
int main(void)
{
    static char outside[16];
    int *leak = table();
    char *text = grow(malloc(8));
    char *spare = malloc(3);
    strcpy(text, "kept");
    spare = realloc(spare, 5);
    free(text);
    free(text);
    free(outside + 1);
    return leak[0] + (spare[0] = 0);
}
C
    my $c = run_with('Source.pl', 'heap.c', FILENAME => 'src/heap.c', CODE_INSERTION => 1, KXAMODE => 1);
    is($c->{exit}, 0, 'compiles') or diag($c->{err});
    $c = run_with('Application.pl', 'heap', STAGE => 'cptle', OBJECTS => ['obj/heap.o'], TESTPROGRAM_ABS => "$project/obj/heap",
                  KXAMODE => 1, KXL_ON_THE_FLY => 0, KXA_ZMF_NAME => 'obj/heap.zmf');
    is($c->{exit}, 0, 'links and runs') or diag($c->{err});
    like($c->{out}, qr/heap: ok \(exit 0\)/, 'to its end: neither error aborts the program');
    my $zmf = read_file("$project/obj/heap.zmf") // '';
    my $a = qr/0x[0-9a-f]+/;
    like($zmf, qr/\APT "" $date\nPU ($a) 16 "table"\nPU ($a) 8 "main"\nPF \2 8 "grow"\nPU ($a) 4096 "grow"\n/,
         'calloc, and a realloc as the free of the old block and the new block, by their callers') or diag($zmf);
    my ($leak, $text) = $zmf =~ /^PU ($a) 16 .*\n(?:.*\n)*?PU ($a) 4096 /m;
    like($zmf, qr/^PF \Q$text\E 4096 "main"\nPE FFM \Q$text\E "main"\nPE FUM $a "main"\n/m,
         'the second free of a block and a free of a static array are errors');
    my @leaks = sort map { s/ 0x[0-9a-f]+ / ADDR /r } $zmf =~ /^(PO .*)$/mg;
    is_deeply(\@leaks, ['PO ADDR 16 "calloc" "table"', 'PO ADDR 5 "realloc" "main"'],
              'at exit the blocks never freed, by allocator and caller');
    like($zmf, qr/^PO \Q$leak\E 16 /m, 'the calloc block by its address');
    like($zmf, qr/\nPS 5 3 21 4117\n\z/, 'then the counts: allocations, frees, bytes in use and at most');
};

# Java: the runtime runs the main class and writes the memory snapshots and trace blocks.
subtest 'Java runtime' => sub {
    write_file("$project/src/Hello.java", "package demo;\npublic class Hello { public static void main(String[] a) "
               . "{ System.exit(a.length == 1 ? 0 : 3); } }\n");
    my %java = (TSP_LANGUAGE => 'JAVA', TESTPROGRAM_ABS => "$project/obj/Hello.jar", JAVA_MAIN_CLASS => 'demo.Hello',
                LP_TARGETDIR => 'HostJava');
    my $j = run_with('Source.pl', 'Hello.java', FILENAME => 'src/Hello.java');
    is($j->{exit}, 0, 'the class compiles') or diag($j->{err});
    $j = run_with('Application.pl', 'Hello App', STAGE => 'cptl', %java);
    is($j->{exit}, 0, 'and is put in a jar') or diag($j->{err});
    write_file("$project/obj/Hello_App.zjt", "PU old\n");
    # Memory profiling alone: no preparation built the runtime, the run builds it.
    ok(!-e "$project/obj/tsp/gravik-rt.jar", 'no runtime yet');
    $j = run_with('Application.pl', 'Hello App', STAGE => 'e', %java, KXAMODE => 1, ARGUMENTS => 'x');
    is($j->{exit}, 0, 'the instrumented run') or diag($j->{err});
    like($j->{out}, qr{^java -cp \Q$project\E/obj/Hello\.jar:\Q$project\E/obj/tsp/gravik-rt\.jar gravik\.runtime\.GravikRuntime demo\.Hello x$}m,
         'runs the main class through the runtime it built');
    like($j->{out}, qr/Hello App: ok \(exit 0\)/, 'with the exit status of the program');
    my $zjt = read_file("$project/obj/Hello_App.zjt") // '';
    unlike($zjt, qr/old/, 'the last output was removed');
    like($zjt, qr/\ADB "main"\nSO "Hello\.java"\nIN "File" "Hello\.java"\nIN "Class" "demo\.Hello"\nLK 1\nED\n/,
         'a trace block names the main class and its source');
    like($zjt, qr/\nPC 1 "start" \d+\nPU \d+ \d+ \d+\nPG \d+\nXX\n/, 'a snapshot at the start');
    like($zjt, qr/\nPC \d+ "end" \d+\nPU \d+ \d+ \d+\nPG \d+\nXX\nYY\n\z/, 'and one at the end, then YY');
    $j = run_with('Application.pl', 'Hello App', STAGE => 'e', %java, KXAMODE => 1);
    like($j->{out}, qr/Hello App: failed \(exit 3\)/, 'a failing program keeps its status');
    like(read_file("$project/obj/Hello_App.zjt") // '', qr/\nYY\n\z/, 'and its output ends');
    my $t = run_with('TSPBatchJava.pl', 'Hello App', LP_TARGETDIR => 'HostJava');
    is($t->{exit}, 0, 'the preparation builds the same runtime') or diag($t->{err});
    ok(-f "$project/obj/tsp/gravik-rt.jar", 'into the same jar');
};

done_testing();
