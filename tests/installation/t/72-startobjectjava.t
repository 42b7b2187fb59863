# The object and Java generators on the examples, outside the library: the generated object test
# runs through Kestrix.pl and the Java test through javac and its driver (ok, then failed once the
# code changes), the include modes and switches, and bad input that writes nothing.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use File::Copy ();
use StandInTest;
use Test::More;

my $examples = "$FindBin::Bin/../../../examples";
my $runtime = installation() . '/targets/HostJava/runtime';

sub project_with {
    my ($dir, @files) = @_;
    my $project = new_project();
    mkdir "$project/src";
    File::Copy::copy("$examples/$dir/src/$_", "$project/src/$_") or die "copy $_: $!" for @files;
    return $project;
}

sub listing {
    my ($project) = @_;
    opendir my $dh, $project or die;
    return join ' ', sort grep { !/^\.|^environment_node/ } readdir $dh;
}

sub replace_in {
    my ($path, $from, $to) = @_;
    my $text = read_file($path);
    $text =~ s/\Q$from\E/$to/ or die "no $from in $path";
    write_file($path, $text);
}

# --- Object testing ---
sub kestrix_gen {
    my ($project, %vars) = @_;
    my $env = write_env($project, LOGFILENAME2 => "$project/gen.log", INCLUDE_DIR_LIST => ['src'],
                        TESTEDFILENAMES => ["$project/src/counter.h", "$project/src/counter.cpp"], CLASSES => ['Counter'],
                        METHODS => [], OTDNAME => "$project/T.zod", OTCNAME => "$project/T.zoc", TESTCLASSPREFIX => 'Test',
                        INSERTEDFILENAMES => [], OPTIONS => ' -include=relative ', %vars);
    return run_script('StartKestrix.pl', [$env, 'start for T'], cwd => $project);
}

sub kestrix_run {
    my ($project) = @_;
    unlink "$project/obj/OT.zrd";
    my $env = write_env($project, _file => 'environment_node2.pl', NAME => 'OT', LOGFILENAME => "$project/ot.log",
                        INTDIR => 'obj', INCLUDE_DIR_LIST => ['src'], SOURCES => ['src/counter.h', 'src/counter.cpp'],
                        OTSFILES => ['T.zoc', 'T.zod']);
    my $r = run_script('Kestrix.pl', [$env, 'OT'], cwd => $project, env => { GRAVIK_TIME_LIMIT => 10 });
    is($r->{exit}, 0, 'Kestrix.pl ran') or diag($r->{out}, $r->{err});
    return read_file("$project/obj/OT.zrd") // '';
}

{
    my $project = project_with('objects', 'counter.h', 'counter.cpp');
    my $r = kestrix_gen($project);
    is($r->{exit}, 0, 'the Counter class generates') or diag($r->{err});
    my $zod = read_file("$project/T.zod");
    like($zod, qr/^DRIVER TestDriver$/m, 'the driver is named after the prefix');
    like($zod, qr/CASE increment_1\n\s*OBJECT obj : Counter\n\s*CALL obj.increment\(\)\n\s*CHECK obj.value\(\) == 1\n/,
         'a case per method, checking the probed getter');
    like(read_file("$project/T.zoc"), qr{CONTRACT Counter\n  HEADER T\.zdl\n  METHOD increment\n  END METHOD},
         'a contract per class over the declaration file');
    like(read_file("$project/T.zdl"), qr{#include "src/counter\.h"\n#include "T\.zsb"}, 'relative includes');
    is(read_file("$project/gen.log"), join('', map { "$_\n" } "ZOD $project/T.zod", "ZOC $project/T.zoc",
                                           "ZDL $project/T.zdl", "ZSB $project/T.zsb"), 'the four kinds logged');
    like(kestrix_run($project), qr/<ZROD:NODE [^>]*state="ok"/, 'a fresh object test passes');
    # The project moved elsewhere: the contract still finds its declarations.
    my $moved = new_project();
    system('cp', '-r', "$project/src", (map { "$project/T.$_" } qw(zod zoc zdl zsb)), $moved) == 0 or die "cp: $?";
    rename "$project/T.zdl", "$project/T.zdl.away" or die;
    like(kestrix_run($moved), qr/<ZROD:NODE [^>]*state="ok"/, 'and passes in a moved project');
    rename "$project/T.zdl.away", "$project/T.zdl" or die;
    replace_in("$project/src/counter.cpp", '++_value;', '_value += 2;');
    like(kestrix_run($project), qr/<ZROD:TEST name="TestDriver.increment_1" state="failed" reason="check failed: obj.value\(\) == 1/,
         'a change of the code fails the named case');

    unlink map { "$project/T.$_" } qw(zod zoc zdl zsb);
    $r = kestrix_gen($project, OPTIONS => ' -test_each_instance');
    like(read_file("$project/T.zod"), qr/CASE increment_1\n\s*OBJECT obj : Counter\(1\)\n\s*CALL obj.increment\(\)\n\s*CHECK obj.value\(\) == 3\n/,
         '-test_each_instance gives every constructor parameter');
    for my $case (['-include=absolute', qr{#include "\Q$project\E/src/counter\.h"}],
                  ['-include=copy', qr{#include "counter\.h"}]) {
        my ($option, $include) = @$case;
        unlink map { "$project/T.$_" } qw(zod zoc zdl zsb);
        $r = kestrix_gen($project, OPTIONS => " $option -no_zoc -no_probe");
        is($r->{exit}, 0, "$option generates");
        like(read_file("$project/T.zdl"), $include, "$option includes");
        ok(!-e "$project/T.zoc", '-no_zoc writes no contract');
        unlike(read_file("$project/T.zod"), qr/CHECK/, '-no_probe writes no check');
    }
    ok(-f "$project/counter.h", 'the copied header');

    write_file("$project/Old.zod", "kept\n");
    for my $case (['default names', [OTDNAME => '<default>'], qr/OTDNAME is not named \("<default>"\)/],
                  ['no class', [CLASSES => ['Nothing']], qr/no class Nothing in the files under test/],
                  ['no file', [TESTEDFILENAMES => []], qr/TESTEDFILENAMES names no file/],
                  ['bad prefix', [TESTCLASSPREFIX => '1; system'], qr/TESTCLASSPREFIX "1; system" cannot start a driver name/]) {
        my ($name, $vars, $message) = @$case;
        my $before = listing($project);
        $r = kestrix_gen($project, OTDNAME => "$project/N.zod", OTCNAME => "$project/N.zoc", @$vars);
        is($r->{exit}, 1, "$name: exit 1");
        like($r->{err}, qr/\A\S*:0: $message\n\z/, "$name: file:line: text");
        is(listing($project), $before, "$name: nothing written");
    }
}

# Arguments a method can run with, and no private method called: a private method defined
# outside its class, a const char *, a char *, an out-parameter, a non-const reference and a
# buffer; the fresh driver compiles and passes where nullptr would have crashed.
{
    my $project = new_project();
    mkdir "$project/src";
    write_file("$project/src/buf.h", <<'END');
#include <cstddef>
class Buf
{
public:
    int put(const char *s);
    int copyTo(char *out);
    void peek(int *out) const;
    void swapIn(int &v);
    int fill(void *data, std::size_t n);
    int size() const { return _n; }

private:
    int grow(int by);
    int _n = 0;
};
END
    write_file("$project/src/buf.cpp", <<'END');
#include "buf.h"
#include <cstring>
int Buf::grow(int by) { _n += by; return _n; }
int Buf::put(const char *s) { return grow(static_cast<int>(std::strlen(s))); }
int Buf::copyTo(char *out) { out[0] = 'z'; return grow(1); }
void Buf::peek(int *out) const { *out = _n; }
void Buf::swapIn(int &v) { int t = v; v = _n; _n = t + 5; }
int Buf::fill(void *data, std::size_t n) { std::memset(data, 1, n); return grow(static_cast<int>(n)); }
END
    my $r = kestrix_gen($project, TESTEDFILENAMES => ["$project/src/buf.h", "$project/src/buf.cpp"], CLASSES => ['Buf']);
    is($r->{exit}, 0, 'the Buf class generates') or diag($r->{err});
    my $zod = read_file("$project/T.zod") // '';
    unlike($zod, qr/grow/, 'the private method is not called');
    unlike($zod, qr/nullptr/, 'no nullptr argument');
    for my $case (['a const char *', qr/CALL gv_result = obj.put\("abc"\)\n\s*CHECK gv_result == 3\n\s*CHECK obj.size\(\) == 3\n/],
                  ['a writable string', qr/DO char gv_a0\[256\] = "abc";\n\s*OBJECT obj : Buf\n\s*CALL gv_result = obj.copyTo\(gv_a0\)\n\s*CHECK gv_result == 1\n/],
                  ['an out-parameter', qr/DO int gv_a0\{\};\n\s*OBJECT obj : Buf\n\s*CALL obj.peek\(&gv_a0\)\n/],
                  ['a non-const reference', qr/DO int gv_a0\{\};\n\s*OBJECT obj : Buf\n\s*CALL obj.swapIn\(gv_a0\)\n\s*CHECK obj.size\(\) == 5\n/],
                  ['a buffer', qr/DO unsigned char gv_a0\[256\] = \{\};\n\s*OBJECT obj : Buf\n\s*CALL gv_result = obj.fill\(gv_a0, 2\)\n\s*CHECK gv_result == 2\n/]) {
        like($zod, $case->[1], $case->[0]);
    }
    my $env = write_env($project, _file => 'environment_node2.pl', NAME => 'OT', LOGFILENAME => "$project/ot.log",
                        INTDIR => 'obj', INCLUDE_DIR_LIST => ['src'], SOURCES => ['src/buf.h', 'src/buf.cpp'],
                        OTSFILES => ['T.zoc', 'T.zod']);
    $r = run_script('Kestrix.pl', [$env, 'OT'], cwd => $project, env => { GRAVIK_TIME_LIMIT => 10 });
    like(read_file("$project/obj/OT.zrd") // '', qr/<ZROD:NODE [^>]*state="ok"/, 'the fresh driver compiles and passes')
        or diag($r->{out}, $r->{err}, $zod);
}

# The probe's values become checks: the method's result (a number, a bool, a std::string; not a
# char pointer, which may point into a buffer) and the accessors, constant or not (a class may have none constant); a case
# whose probe run crashes or throws needs input, and fails alone in the final run with that.
{
    my $project = new_project();
    mkdir "$project/src";
    write_file("$project/src/tape.h", <<'END');
#include <string>
class Tape
{
public:
    int Push(const char *s);
    bool Peek(int *out);
    int Available();
    bool IsEmpty();
    std::string Label();
    const char *Raw();
    unsigned long long Big();
    double Ratio() const;
    void Smash(int **where);
    int Refuse();
    int Bump();

private:
    int grow(int by);
    int _n = 0;
};
END
    write_file("$project/src/tape.cpp", <<'END');
#include "tape.h"
#include <cstdio>
#include <cstring>
#include <stdexcept>
int Tape::grow(int by) { _n += by; return _n; }
int Tape::Push(const char *s) { std::printf("pushing"); return grow(static_cast<int>(std::strlen(s))); }
bool Tape::Peek(int *out) { *out = _n; return _n > 0; }
int Tape::Available() { return 8 - _n; }
bool Tape::IsEmpty() { return _n == 0; }
std::string Tape::Label() { return "tape \"" + std::to_string(_n) + "\\"; }
const char *Tape::Raw() { return "raw"; }
unsigned long long Tape::Big() { return 18446744073709551615ULL; }
double Tape::Ratio() const { return _n / 3.0; }
void Tape::Smash(int **where) { **where = 1; }
int Tape::Refuse() { throw std::runtime_error("no"); }
int Tape::Bump() { return grow(1); }
END
    my $r = kestrix_gen($project, TESTEDFILENAMES => ["$project/src/tape.h", "$project/src/tape.cpp"], CLASSES => ['Tape']);
    is($r->{exit}, 0, 'the Tape class generates') or diag($r->{err});
    my $zod = read_file("$project/T.zod") // '';
    my $accessors = qr/\s*CHECK obj.Available\(\) == \d+\n\s*CHECK obj.IsEmpty\(\) == (?:true|false)\n\s*CHECK obj.Ratio\(\) == [\d.e+-]+\n/;
    for my $case (['a result and the accessors read after the call', qr/CALL gv_result = obj.Push\("abc"\)\n\s*CHECK gv_result == 3\n\s*CHECK obj.Available\(\) == 5\n\s*CHECK obj.IsEmpty\(\) == false\n\s*CHECK obj.Ratio\(\) == 1\n\s*END CASE/],
                  ['a bool result', qr/CALL gv_result = obj.Peek\(&gv_a0\)\n\s*CHECK gv_result == false\n/],
                  ['a std::string result, escaped', qr/CALL gv_result = obj.Label\(\)\n\s*CHECK gv_result == "tape \\"0\\\\"\n$accessors/],
                  ['a char pointer unchecked', qr/CALL obj.Raw\(\)\n$accessors/],
                  ['a large unsigned result', qr/CALL gv_result = obj.Big\(\)\n\s*CHECK gv_result == 18446744073709551615ULL\n/],
                  ['a fraction', qr/CALL gv_result = obj.Ratio\(\)\n\s*CHECK gv_result == 0\n/],
                  ['a crash needs input', qr/DO int ?\* gv_a0\{\};\n\s*# needs input: [^\n]*signal 11[^\n]*\n\s*#[^\n]*\n\s*CHECK !"needs input: Tape::Smash ended the probe run with signal 11"\n\s*OBJECT obj : Tape\n\s*CALL obj.Smash\(&gv_a0\)\n\s*END CASE/],
                  ['an exception needs input', qr/CHECK !"needs input: Tape::Refuse ended the probe run with an exception"\n\s*OBJECT obj : Tape\n\s*CALL obj.Refuse\(\)\n\s*END CASE/]) {
        like($zod, $case->[1], $case->[0]);
    }
    like($r->{out}, qr/probe: Smash_1: signal 11, the case needs input/, 'the generator says which case needs input');
    my $env = write_env($project, _file => 'environment_node2.pl', NAME => 'OT', LOGFILENAME => "$project/ot.log",
                        INTDIR => 'obj', INCLUDE_DIR_LIST => ['src'], SOURCES => ['src/tape.h', 'src/tape.cpp'],
                        OTSFILES => ['T.zoc', 'T.zod']);
    $r = run_script('Kestrix.pl', [$env, 'OT'], cwd => $project, env => { GRAVIK_TIME_LIMIT => 10 });
    my $zrd = read_file("$project/obj/OT.zrd") // '';
    my %states = $zrd =~ /<ZROD:TEST name="TestDriver\.(\w+)" state="(\w+)"/g;
    is_deeply(\%states, { map { ("${_}_1" => /Smash|Refuse/ ? 'failed' : 'ok') }
                          qw(Push Peek Available IsEmpty Label Raw Big Ratio Smash Refuse Bump) },
              'the fresh driver compiles; only the cases that need input fail') or diag($r->{out}, $r->{err}, $zod);
    like($zrd, qr/name="TestDriver\.Smash_1" state="failed" reason="check failed: !&quot;needs input: Tape::Smash ended the probe run with signal 11/,
         'with the reason, and no crash');
}

# The sources of the classes the tested one uses (USEDFILENAMES) are built with the probe and
# never stubbed: a member of a class with a virtual method defined in another source links.
{
    my $project = new_project();
    mkdir "$project/src";
    write_file("$project/src/step.h", "#ifndef STEP_H\n#define STEP_H\nclass Step\n{\npublic:\n    virtual ~Step();\n"
                                    . "    virtual int next(int v) const;\n};\n#endif\n");
    write_file("$project/src/step.cpp", "#include \"step.h\"\nStep::~Step() = default;\nint Step::next(int v) const { return v + 2; }\n");
    write_file("$project/src/walk.h", "#include \"step.h\"\nclass Walk\n{\npublic:\n    explicit Walk(int from, const char *name = \"w\") : _at(from) {}\n"
                                    . "    int go();\n\nprivate:\n    Step _s;\n    int _at = 0;\n};\n");
    write_file("$project/src/walk.cpp", "#include \"walk.h\"\nint Walk::go() { _at = _s.next(_at); return _at; }\n");
    my @walk = (TESTEDFILENAMES => ["$project/src/walk.h", "$project/src/walk.cpp"], CLASSES => ['Walk']);
    my $r = kestrix_gen($project, @walk);
    like($r->{out}, qr/the probe does not build.*vtable for Step/s, 'without the used source the probe does not link');
    $r = kestrix_gen($project, @walk, USEDFILENAMES => ["$project/src/step.cpp"]);
    is($r->{exit}, 0, 'with it the class generates') or diag($r->{err});
    unlike(read_file("$project/T.zsb"), qr/Step::/, 'the used class is not stubbed');
    like(read_file("$project/T.zod"), qr/OBJECT obj : Walk\(1\)\n\s*CALL gv_result = obj.go\(\)\n\s*CHECK gv_result == 3\n/,
         'and the probe ran with it; a constructor with a defaulted parameter gets those before it');
}

# Stubs: a free function and methods of another class the tested method calls, declared by a
# project header and defined in another file, are stubbed; the driver links without that file.
{
    my $project = new_project();
    mkdir "$project/src";
    write_file("$project/src/meter.h", "class Meter\n{\npublic:\n    void add(int v);\n    int total() const { return _t; }\n\nprivate:\n    int _t = 0;\n};\n");
    write_file("$project/src/meter.cpp", "#include \"meter.h\"\n#include \"audit.h\"\nvoid Meter::add(int v)\n{\n"
                                       . "    Ledger l;\n    _t += audit(v) + v + l.post(v) + Ledger::fee(v) + l.count();\n}\n");
    write_file("$project/src/audit.h", "int audit(int v);\nclass Ledger\n{\npublic:\n    int post(int v);\n"
                                     . "    static int fee(int v);\n    int count() const;\n    int unused();\n};\n");
    write_file("$project/src/audit.cpp", "#include \"audit.h\"\nint audit(int v) { return v * 10; }\n"
                                       . "int Ledger::post(int v) { return v; }\nint Ledger::fee(int v) { return v; }\n"
                                       . "int Ledger::count() const { return 7; }\nint Ledger::unused() { return 1; }\n");
    my $r = kestrix_gen($project, TESTEDFILENAMES => ["$project/src/meter.h", "$project/src/meter.cpp"], CLASSES => ['Meter']);
    is($r->{exit}, 0, 'a class calling another file generates') or diag($r->{err});
    my $zsb = read_file("$project/T.zsb");
    like($zsb, qr/^int audit\(int v\)\n\{\n    return int\(\);\n\}$/m, 'the call is stubbed');
    like($zsb, qr/^int Ledger::post\(int v\)\n\{\n    return int\(\);\n\}$/m, 'a method of another class called through "."');
    like($zsb, qr/^int Ledger::fee\(int v\)$/m, 'a static method called through "::"');
    like($zsb, qr/^int Ledger::count\(\) const$/m, 'a const method keeps its qualifier');
    unlike($zsb, qr/unused|Meter::/, 'methods not called and the class under test are not stubbed');
    like(read_file("$project/T.zod"), qr/CALL obj.add\(1\)\n\s*CHECK obj.total\(\) == 1\n/, 'the probe ran with the stub');
    unlink "$project/obj/OT.zrd";
    my $env = write_env($project, _file => 'environment_node2.pl', NAME => 'OT', LOGFILENAME => "$project/ot.log",
                        INTDIR => 'obj', INCLUDE_DIR_LIST => ['src'], SOURCES => ['src/meter.h', 'src/meter.cpp'],
                        OTSFILES => ['T.zoc', 'T.zod']);
    $r = run_script('Kestrix.pl', [$env, 'OT'], cwd => $project, env => { GRAVIK_TIME_LIMIT => 10 });
    like(read_file("$project/obj/OT.zrd") // '', qr/<ZROD:NODE [^>]*state="ok"/, 'the driver links against the stub')
        or diag($r->{out}, $r->{err});
}

# --- Java testing ---
SKIP: {
    skip 'javac is not installed', 1 unless grep { -x "$_/javac" } split /:/, $ENV{PATH};
    my $project = project_with('java', 'Calc.java');
    my $gen = sub {
        my (%vars) = @_;
        my $env = write_env($project, LOGFILENAME2 => "$project/gen.log", COMPONENTS => ["$project/src/Calc.java"],
                            METHODS => [], TESTDRIVERNAME => 'TestDriver', INSERTEDFILENAMES => [], ODIR => "$project/test",
                            JPREFIX => 'Test', OPTIONS => ' -typical -j2se', %vars);
        return run_script('StartJavaTesting.pl', [$env, 'start for J'], cwd => $project);
    };
    my $run = sub {
        my $classes = "$project/classes";
        system('rm', '-rf', $classes);
        my $r = system('javac', '-nowarn', '-d', $classes, glob("$project/test/*.java"), "$project/src/Calc.java",
                       "$runtime/gravik/runtime/Check.java");
        return 'no build' if $r;
        return `java -cp $classes TestDriver 2>&1` . "exit " . ($? >> 8);
    };
    my $r = $gen->();
    is($r->{exit}, 0, 'Calc generates') or diag($r->{err});
    like(read_file("$project/test/TestCalc.java"), qr/Check.equal\("add\(1, 2\)", 3L, \(long\) Calc.add\(1, 2\)\);/,
         'a test method per method, checking the probed value');
    is(read_file("$project/gen.log"), "SRI $project/test/TestDriver.java\nSRC $project/test/TestCalc.java\n",
       'driver and test class logged');
    like($run->(), qr/TestCalc.testAdd: ok\n.*exit 0\z/s, 'javac builds them together and the test passes');
    replace_in("$project/src/Calc.java", 'a + b;', 'a - b;');
    like($run->(), qr/TestCalc.testAdd: failed: .*add\(1, 2\) expected 3, obtained -1.*exit 1\z/s,
         'a change of the code fails the named test');

    $r = $gen->(OPTIONS => ' -midlet', METHODS => ['Calc.mul 7'], ODIR => "$project/m",
                SIMULATEDFILES => ["$project/src/Calc.java"]);
    is($r->{exit}, 0, 'a MIDlet generates');
    like($r->{out}, qr/warning: MIDlets are not supported here/, 'with a warning');
    my $test = read_file("$project/m/TestCalc.java");
    unlike($test, qr/testAdd/, 'only the chosen method');
    like(read_file("$project/m/Calc.java") // '', qr/public static int add\(int p0, int p1\) \{ return 0; \}/,
         'Expert: a stand-in of the simulated class');
    write_file("$project/src/Util.java", "package org.example.util;\npublic class Util {}\n");
    $r = $gen->(OPTIONS => ' -j2me', ODIR => "$project/j", INSERTEDFILENAMES => ["$project/src/Util.java"]);
    like(read_file("$project/j/TestCalc.java"), qr/^import org\.example\.util\.\*;$/m, 'the included file\'s package is imported');
    unlike(read_file("$project/j/TestDriver.java"), qr/<\?>|@/, '-j2me: no generics or annotations');

    for my $case (['empty ODIR', [ODIR => ''], qr/ODIR is empty/],
                  ['bad driver name', [TESTDRIVERNAME => "a'b"], qr/TESTDRIVERNAME "a'b" is not a Java class name/]) {
        my ($name, $vars, $message) = @$case;
        my $before = listing($project);
        $r = $gen->(ODIR => "$project/x", @$vars);
        is($r->{exit}, 1, "$name: exit 1");
        like($r->{err}, qr/:0: $message\n\z/, "$name: file:line: text");
        is(listing($project), $before, "$name: nothing written");
    }
}

done_testing();
