# Unit and object tests run instrumented, for real: with the runtime-analysis tools on, the harness
# or driver and the code under test are compiled with the instrumentation and linked with the
# runtime and gcov's library, and the run's line and decision coverage is gcov's own.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

my $project = new_project();
mkdir "$project/src";
write_file("$project/src/grade.h", "int grade(int score);\nint spare(int x);\n");
write_file("$project/src/grade.c", <<'C');
#include "grade.h"
#include <stdlib.h>
int grade(int score)
{
    int *kept = calloc(1, sizeof *kept);
    free(kept);
    if (score >= 90)
        return 1;
    if (score >= 50 && score < 90)
        return 2;
    return 3;
}
int spare(int x) { return x > 0 ? x : -x; }
C
write_file("$project/grade.zut", <<'ZUT');
USE grade.h
SERVICE grade
  TEST high
    VAR r : int INIT 0 EXPECTED 1
    ELEMENT
      r = grade(95);
    END ELEMENT
  END TEST
  TEST middle
    VAR r : int INIT 0 EXPECTED 2
    ELEMENT
      r = grade(60);
    END ELEMENT
  END TEST
END SERVICE
ZUT
write_file("$project/src/meter.h", <<'H');
class Meter
{
public:
    void add(int v);
    int total() const { return _total; }
private:
    int _total = 0;
};
H
write_file("$project/src/meter.cpp", <<'CPP');
#include "meter.h"
void Meter::add(int v)
{
    if (v > 0)
        _total += v;
    else
        _total -= v;
}
CPP
write_file("$project/meter.zoc", "CONTRACT Meter\n  HEADER meter.h\n  INVARIANT self.total() >= 0\nEND CONTRACT\n");
write_file("$project/meter.zod", "DRIVER meter\n  CASE adds\n    OBJECT m : Meter\n    CALL m.add(2)\n"
                               . "    CHECK m.total() == 2\n  END CASE\nEND DRIVER\n");
my $log = "$project/node.log";
my %tools = (KXCMODE => 1, KXTMODE => 1, KXAMODE => 1, KXFMODE => 1);
my %results = (KXC_ZCR_NAME => 'obj/cov.zcr', KXT_ZDF_NAME => 'obj/trace.zdf', KXA_ZMF_NAME => 'obj/mem.zmf',
               KXF_ZPF_NAME => 'obj/perf.zpf', KXL_ON_THE_FLY => 0);

sub run_with { return run_node($project, $log, @_) }

# The lines and decisions of one source in our records (after its CO) and in gcov's own text
# report of the same counts (gcov -b, run by hand).
sub ours {
    my ($zcr, $source) = @_;
    my ($part) = $zcr =~ /^CO "\Q$source\E"\n(.*?)^EI$/ms or return;
    return ({ $part =~ /^TB (\d+) (\d+)$/mg }, { map { /^DC (\d+) (\d+) (\d+)$/ ? ($1 => "$2/$3") : () } split /\n/, $part });
}

sub theirs {
    my ($notes, $name) = @_;
    my $dir = "$project/gcov";
    File::Path::remove_tree($dir);
    File::Path::make_path($dir);
    my $objects = File::Basename::dirname($notes);
    return unless system("cd '$dir' && gcov -b -o '$objects' '$notes' >/dev/null 2>&1") == 0;
    my (%lines, %branches, $line);
    for (split /\n/, read_file("$dir/$name.gcov") // '') {
        if (/^\s*(\d+)\*?:\s*(\d+):/) {
            ($line, $lines{$2}) = ($2, $1);
        } elsif (/^\s*#####:\s*(\d+):/) {
            ($line, $lines{$1}) = ($1, 0);
        } elsif (/^\s*-:\s*(\d+):/) {
            $line = undef;
        } elsif (defined $line && /^branch\s+\d+ (?:taken (\d+)|never executed)(.*)$/ && $2 !~ /\(throw\)/) {
            my $b = $branches{$line} //= [0, 0];
            $b->[0]++ if $1;
            $b->[1]++;
        }
    }
    return (\%lines, { map { ($_ => "$branches{$_}[0]/$branches{$_}[1]") } keys %branches });
}

require File::Basename;
require File::Path;

subtest 'unit test with coverage' => sub {
    # The source compiled by its node, instrumented: gcov's counters with the hooks.
    my $r = run_with('Source.pl', 'grade.c', FILENAME => 'src/grade.c', CODE_INSERTION => 1, %tools);
    is($r->{exit}, 0, 'the source compiles instrumented') or diag($r->{err});
    like($r->{out}, qr/ -finstrument-functions-exclude-file-list=\S+ --coverage /, 'with gcov\'s counters');
    unlike(read_file("$project/obj/grade.zcs") // '', qr/_sub_/, 'gcov\'s constructors are not the source\'s functions');
    $r = run_with('UnitTesting.pl', 'UT', UNITTESTING_TESTSCRIPTNAME => 'grade.zut', INCLUDE_DIR_LIST => ['src'],
                  SOURCES => ['src/grade.c'], OBJECTS => ['obj/grade.o'], %tools, %results);
    is($r->{exit}, 0, 'the harness builds and runs') or diag($r->{err});
    like($r->{out}, qr/gravik_harness\.c -o \S+gravik_harness\.o\n/, 'the harness is compiled');
    like($r->{out}, qr/ -finstrument-functions -finstrument-functions-exclude-file-list=\S+,\S+gravik_harness\.c --coverage -c \S+gravik_harness\.c/,
         'with the hooks for the headers it includes, not for its own functions');
    like($r->{out}, qr{obj/grade\.o -rdynamic -Wl,--wrap=malloc\S* \S+ \S+/gvrt\.o -ldl --coverage }, 'linked with the runtime and gcov');
    like(read_file("$project/obj/UT.zrd") // '', qr/<ZROD:NODE [^>]*state="ok"/, 'the tests pass');
    is($r->{log}, "DUM ./obj/ut/grade/gravik_harness.o\nDUM ./obj/ut/grade/gravik_harness.gcno\nDUM ./obj/ut/grade/gvrt.o\n"
                . "DUM ./obj/ut/grade/gvrt.o.cmd\nEXE ./obj/ut/grade/gravik_harness\nDUM ./obj/ut/grade/gravik_harness.c\n"
                . "ZRD ./obj/UT.zrd\nZRT ./obj/UT.zrt\nZCR ./obj/cov.zcr\nZDF ./obj/trace.zdf\nZMF ./obj/mem.zmf\nZPF ./obj/perf.zpf\n"
                . "DUM ./obj/ut/grade/gravik_harness.gcda\nDUM ./obj/grade.gcda\n",
       'what the build made, the output, every result and gcov\'s counts logged for Clean');
    my $zcr = read_file("$project/obj/cov.zcr") // '';
    like($zcr, qr/^FT grade$/m, 'the live record of the function under test');
    my ($lines, $decisions) = ours($zcr, "$project/src/grade.c");
    ok($lines && %$lines, 'gcov\'s records of the source under test') or diag($zcr);
    unlike($zcr, qr/^CO .*(?:gravik_harness|grade\.zut)/m, 'no lines of the harness or the script');
    unlike($zcr, qr/^FT gravik_/m, 'no function of the harness');
    my ($gl, $gd) = theirs("$project/obj/grade.gcno", 'grade.c');
    is_deeply($lines, $gl, 'every line as gcov counts it');
    is_deeply($decisions, $gd, 'every decision as gcov counts it');
    is($lines->{8}, 1, 'the high score line once');
    is($decisions->{9}, '2/4', 'both conditions true only: two branches of four');
    is($lines->{13}, 0, 'the spare function not run');
    like(read_file("$project/obj/trace.zdf") // '', qr/^CI grade \d+ /m, 'the trace calls the function under test');
    like(read_file("$project/obj/mem.zmf") // '', qr/^PU (0x[0-9a-f]+) 4 "grade"\nPF \1 4 "grade"$/m, 'its calloc and free');
    # A second run counts itself alone.
    $r = run_with('UnitTesting.pl', 'UT', UNITTESTING_TESTSCRIPTNAME => 'grade.zut', INCLUDE_DIR_LIST => ['src'],
                  SOURCES => ['src/grade.c'], OBJECTS => ['obj/grade.o'], STAGE => 'e', KXCMODE => 1, %results);
    like(read_file("$project/obj/cov.zcr") // '', qr/^FT "grade" 3 2 12$/m, 'a second run counts two calls again');
};

# The code under test in a library the node links: gcov reads the objects inside it.
subtest 'unit test of a linked library' => sub {
    for my $case (['archive', 'LIB', 'obj/libgrade.a'], ['shared object', 'DLL', 'obj/libgrade.so']) {
        my ($what, $format, $library) = @$case;
        my $r = run_with('Library.pl', 'Grades', OBJECTS => ['obj/grade.o'], GENERATION_FORMAT => $format,
                         TESTPROGRAM_ABS => $library, KXCMODE => 1);
        is($r->{exit}, 0, "$what: the library is made") or diag($r->{err});
        $r = run_with('UnitTesting.pl', 'UT', UNITTESTING_TESTSCRIPTNAME => 'grade.zut', INCLUDE_DIR_LIST => ['src'],
                      ADDITIONAL_LIBRARIES => [$library], KXCMODE => 1, %results);
        is($r->{exit}, 0, "$what: the harness builds and runs") or diag($r->{err});
        like(read_file("$project/obj/UT.zrd") // '', qr/<ZROD:NODE [^>]*state="ok"/, "$what: the tests pass");
        my ($lines) = ours(read_file("$project/obj/cov.zcr") // '', "$project/src/grade.c");
        my ($gl) = theirs("$project/obj/grade.gcno", 'grade.c');
        ok($lines && %$lines, "$what: gcov's records of the library's source");
        is_deeply($lines, $gl, "$what: every line as gcov counts it");
    }
};

# The compilations of a test program run at once; their messages keep their order.
subtest 'commands at once' => sub {
    my $lib = installation() . '/scripts/lib';
    my $out = `'$^X' -I'$lib' -MBuild -e 'exit Build::commands(["sh", "-c", "sleep 0.3; echo one; echo bad >&2"], ["sh", "-c", "echo two; exit 3"], ["true"])' 2>&1`;
    is($? >> 8, 3, 'the exit code of the one that failed');
    like($out, qr/\Ash -c sleep 0\.3; echo one; echo bad >&2\nsh -c echo two; exit 3\ntrue\none\nbad\ntwo\n\z/, 'each printed first, their output in order');
    my $start = time;
    `'$^X' -I'$lib' -MBuild -e 'exit Build::commands(["sleep", "1"], ["sleep", "1"], ["sleep", "1"])'`;
    cmp_ok(time - $start, '<', 3, 'at once');
};

subtest 'instrumented object without its runtime' => sub {
    for my $case (['every tool off', {}, qr/grade\.o:0: compiled with the function hooks .* every tool is off/],
                  ['coverage off', { KXTMODE => 1 }, qr/grade\.o:0: compiled with gcov's counters .* coverage is off/]) {
        my ($what, $vars, $error) = @$case;
        my $r = run_with('UnitTesting.pl', 'UT', UNITTESTING_TESTSCRIPTNAME => 'grade.zut', INCLUDE_DIR_LIST => ['src'],
                         SOURCES => ['src/grade.c'], OBJECTS => ['obj/grade.o'], %$vars, %results);
        is($r->{exit}, 1, "$what: the link fails");
        like($r->{err}, $error, "$what: and says why");
        is($r->{log}, '', "$what: nothing logged");
    }
    my $r = run_with('Application.pl', 'app', STAGE => 'l', OBJECTS => ['obj/grade.o'], TESTPROGRAM_ABS => "$project/obj/app");
    is($r->{exit}, 1, 'an application as well');
    like($r->{err}, qr/grade\.o:0: compiled with the function hooks/, 'with the same message');
    # What nm said of an object is kept by its size and time: an object built again is read again.
    my $hooked = read_file("$project/obj/grade.o");
    system('gcc', "-I$project/src", '-c', "$project/src/grade.c", '-o', "$project/obj/grade.o") == 0 or die 'gcc';
    $r = run_with('Application.pl', 'app', STAGE => 'l', OBJECTS => ['obj/grade.o'], TESTPROGRAM_ABS => "$project/obj/app");
    unlike($r->{err}, qr/compiled with the function hooks/, 'built again without the hooks: no such error');
    write_file("$project/obj/grade.o", $hooked);
    utime(time + 2, time + 2, "$project/obj/grade.o");
    $r = run_with('Application.pl', 'app', STAGE => 'l', OBJECTS => ['obj/grade.o'], TESTPROGRAM_ABS => "$project/obj/app");
    like($r->{err}, qr/grade\.o:0: compiled with the function hooks/, 'with the hooks again: the error again');
    # Several files at once, one an archive whose member has the hooks.
    system('gcc', "-I$project/src", '-c', "$project/src/grade.c", '-o', "$project/obj/plain.o") == 0 or die 'gcc';
    system('ar', 'rcs', "$project/obj/libhooked.a", "$project/obj/grade.o") == 0 or die 'ar';
    $r = run_with('Application.pl', 'app', STAGE => 'l', OBJECTS => ['obj/plain.o'], ADDITIONAL_LIBRARIES => ['obj/libhooked.a'],
                  TESTPROGRAM_ABS => "$project/obj/app");
    is($r->{exit}, 1, 'an archive holding such an object fails the link');
    like($r->{err}, qr/libhooked\.a:0: compiled with the function hooks/, 'and is named');
    unlike($r->{err}, qr/plain\.o:0/, 'the plain object is not');
};

subtest 'object test with coverage' => sub {
    for my $script ('meter.zoc', 'meter.zod') {
        my $env = write_env($project, NAME => $script, FILENAME => $script, LOGFILENAME => $log, INTDIR => 'obj');
        my $r = run_script('TestScript.pl', [$env, $script], cwd => $project);
        is($r->{exit}, 0, "$script checked") or diag($r->{err});
    }
    # The class's source compiled with the driver.
    my $r = run_with('Kestrix.pl', 'OT', INCLUDE_DIR_LIST => ['src'], SOURCES => ['src/meter.h', 'src/meter.cpp'],
                     OTSFILES => ['obj/meter.zoc.zoi', 'obj/meter.zod.zoi'], KXCMODE => 1, %results);
    is($r->{exit}, 0, 'the driver builds and runs') or diag($r->{err});
    like($r->{out}, qr/ -finstrument-functions-exclude-file-list=\S+ --coverage -c \S+meter\.cpp -o \S+meter\.o\n/,
         'the source under test with gcov\'s counters');
    like($r->{out}, qr/-x c -O2 -fPIC -c \S+gvrt\.c/, 'the runtime compiled as C');
    like(read_file("$project/obj/OT.zrd") // '', qr/<ZROD:NODE [^>]*state="ok"/, 'the case passes');
    my $zcr = read_file("$project/obj/cov.zcr") // '';
    like($zcr, qr/^FT _ZN5Meter3addEi$/m, 'the live record of the method under test (its key mangled)');
    my ($lines, $decisions) = ours($zcr, "$project/src/meter.cpp");
    ok($lines && %$lines, 'gcov\'s records of the source under test') or diag($zcr);
    my ($gl, $gd) = theirs("$project/obj/ot/OT/meter.gcno", 'meter.cpp');
    is_deeply($lines, $gl, 'every line as gcov counts it');
    is_deeply($decisions, $gd, 'every decision as gcov counts it');
    is_deeply([@$lines{5, 7}], [1, 0], 'the positive branch run, the other not');
    is($decisions->{4}, '1/2', 'one branch of two');
    # An inline method of the header, compiled in the driver.
    like($zcr, qr/^FT _ZNK5Meter5totalEv$/m, 'the live record of an inline method');
    ($lines) = ours($zcr, "$project/src/meter.h");
    ($gl) = theirs("$project/obj/ot/OT/gravik_driver.gcno", 'meter.h');
    ok($lines && $lines->{5}, 'its line counted') or diag($zcr);
    is_deeply($lines, $gl, 'as gcov counts it');
    unlike($zcr, qr/^CO .*(?:gravik_driver|meter\.zo[cd])/m, 'no lines of the driver or the scripts');
};

# Ada: gnatmake compiles the harness and the units with the hooks and gnat's --coverage.
subtest 'Ada unit test with coverage' => sub {
    plan skip_all => 'gnatmake is not installed' unless grep { -x "$_/gnatmake" } split /:/, $ENV{PATH};
    write_file("$project/src/grades.ads", "package Grades is\n   function Grade (Score : Integer) return Integer;\nend Grades;\n");
    write_file("$project/src/grades.adb", <<'ADA');
package body Grades is
   function Grade (Score : Integer) return Integer is
   begin
      if Score >= 90 then
         return 1;
      end if;
      return 2;
   end Grade;
end Grades;
ADA
    write_file("$project/grades.zut", "LANGUAGE ADA\nUSE Grades\nSERVICE Grade\n  TEST High\n"
                                    . "    VAR R : Integer INIT 0 EXPECTED 1\n    ELEMENT\n      R := Grade (95);\n"
                                    . "    END ELEMENT\n  END TEST\nEND SERVICE\n");
    my $r = run_with('UnitTesting.pl', 'AUT', UNITTESTING_TESTSCRIPTNAME => 'grades.zut', SOURCES => ['src/grades.adb'],
                     LP_TARGETDIR => 'HostAda', KXCMODE => 1, %results);
    is($r->{exit}, 0, 'the harness builds and runs') or diag($r->{err});
    like($r->{out}, qr/ -cargs -finstrument-functions --coverage -largs -rdynamic .*gvrt\.o -ldl --coverage\n/,
         'compiled with the hooks and gcov\'s counters, linked with the runtime');
    like(read_file("$project/obj/AUT.zrd") // '', qr/<ZROD:NODE [^>]*state="ok"/, 'the test passes');
    my $zcr = read_file("$project/obj/cov.zcr") // '';
    like($zcr, qr/^FT grades__grade$/m, 'the live record of the function under test');
    my ($lines, $decisions) = ours($zcr, "$project/src/grades.adb");
    ok($lines && %$lines, 'gcov\'s records of the unit under test') or diag($zcr);
    my ($gl, $gd) = theirs("$project/obj/ut/grades/grades.gcno", 'grades.adb');
    is_deeply($lines, $gl, 'every line as gcov counts it');
    is_deeply($decisions, $gd, 'every decision as gcov counts it');
    is_deeply([@$lines{5, 7}], [1, 0], 'the high score returned, the other line not run');
};

done_testing();
