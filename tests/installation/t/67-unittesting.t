# Unit testing for real: uttags analyses a script, UnitTesting.pl builds and runs its harness (C
# with gcc, Ada with gnatmake) and writes the report, UpdateUnitTestingScript.pl adds skeletons.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

my $project = new_project();
mkdir "$project/src";
write_file("$project/src/calc.h", "int add(int a, int b);\nint mul(int a, int b);\n");
write_file("$project/src/calc.c", "#include \"calc.h\"\nint add(int a, int b) { return a + b; }\n"
                                . "int mul(int a, int b) { return a * b; }\n");
my $log = "$project/node.log";

# A C script: two services; the expected value of add.small is a parameter.
sub c_script {
    my ($expected, $extra) = @_;
    $extra //= '';
    return <<"ZUT";
# the calculator
USE calc.h
FAMILY nominal
SERVICE add
  TEST small
    FAMILY nominal
    VAR a : int INIT 2
    VAR r : int INIT 0 EXPECTED $expected
    ELEMENT
      r = add(a, 3);
    END ELEMENT
  END TEST
  TEST negative
    FAMILY robust
    VAR r : long INIT 0 EXPECTED -1
    ELEMENT
      r = add(-4, 3);
    END ELEMENT
  END TEST
END SERVICE
SERVICE mul
  TEST twice
    VAR r : int INIT 0 EXPECTED 8
    ELEMENT
      r = mul(4, 2);
    END ELEMENT
  END TEST
$extra
END SERVICE
ZUT
}

sub run_ut {
    my ($script, $name, %vars) = @_;
    write_file("$project/$name", $script);
    unlink $log, "$project/obj/UT.zrd";
    my $env = write_env($project, NAME => 'UT', LOGFILENAME => $log, INTDIR => 'obj',
                        UNITTESTING_TESTSCRIPTNAME => $name, INCLUDE_DIR_LIST => ['src'], %vars);
    my $r = run_script('UnitTesting.pl', [$env, 'UT'], cwd => $project, env => { GRAVIK_TIME_LIMIT => 3 });
    $r->{log} = read_file($log) // '';
    $r->{zrd} = read_file("$project/obj/UT.zrd") // '';
    return $r;
}

# uttags: the analysis result, a syntax error, wrong arguments.
my $uttags = File::Spec->catfile(installation(), 'bin', 'uttags');
write_file("$project/calc.zut", c_script(5));
my $zsg = "$project/zsgtags";
is(system_in($project, $uttags, '-sspgtags', 'calc.zut'), 0, 'uttags analyses a script');
is(read_file($zsg), "ZSG_FILE = {\n  FAMILY_LIST = (\"nominal\", \"robust\");\n"
                  . "  SERVICE_TREE = (\"add\", (\"small\", \"negative\"), \"mul\", (\"twice\"));\n}\n",
   'the families in order of appearance, each service followed by its tests');

for my $case (
    ['unknown keyword', "SERVICE s\n  TEST t\n    CALL x\n", qr/\Abad\.zut:3: syntax error near "CALL x"\n\z/],
    ['test outside a service', "TEST t\n", qr/\Abad\.zut:1: TEST outside a SERVICE\n\z/],
    ['missing END ELEMENT', "SERVICE s\n TEST t\n  ELEMENT\n   x();\n", qr/\Abad\.zut:4: ELEMENT without END ELEMENT\n\z/],
    ['test without element', "SERVICE s\n TEST t\n END TEST\n", qr/\Abad\.zut:3: the test "t" has no ELEMENT\n\z/],
    ['a name that is not an identifier', "SERVICE a\"b\n", qr/\Abad\.zut:1: bad service name/],
    ['a test defined twice', "SERVICE s\n TEST t\n ELEMENT\n END ELEMENT\n END TEST\n TEST t\n",
     qr/\Abad\.zut:6: the test "s\.t" is defined twice\n\z/],
) {
    my ($what, $text, $message) = @$case;
    write_file("$project/bad.zut", $text);
    write_file($zsg, 'old');
    my $r = run_in($project, $uttags, '-sspgtags', 'bad.zut');
    isnt($r->{exit}, 0, "uttags fails on $what");
    like($r->{err}, $message, "file:line: message for $what");
    is(read_file($zsg), 'old', "nothing is written for $what");
}
my $r = run_in($project, $uttags, '-sspgtags', 'none.zut');
is($r->{exit}, 1, 'a missing script fails');
like($r->{err}, qr/\Anone\.zut:0: cannot read the script/, 'and says so');
is(run_in($project, $uttags, 'calc.zut')->{exit}, 2, 'uttags without -sspgtags exits 2');

# C: the script passes; one changed expected value fails the verdict and names the test.
$r = run_ut(c_script(5), 'calc.zut', SOURCES => ['src/calc.c']);
is($r->{exit}, 0, 'UnitTesting.pl runs a C harness') or diag($r->{err});
is_deeply(zrd_states($r->{zrd}), { 'add.small' => 'ok', 'add.negative' => 'ok', 'mul.twice' => 'ok' }, 'every test passes');
like($r->{zrd}, qr/<ZROD:NODE [^>]*state="ok" kind="unittest" name="UT">/, 'the verdict is ok');
like($r->{zrd}, qr{<ZROD:VAR name="r" expected="-1" obtained="-1" state="ok"/>}, 'expected and obtained values are reported');
is($r->{log}, "DUM ./obj/ut/calc/gravik_harness.o\nDUM ./obj/ut/calc/calc.o\nEXE ./obj/ut/calc/gravik_harness\n"
            . "DUM ./obj/ut/calc/gravik_harness.c\nZRD ./obj/UT.zrd\n",
   'the objects, the harness and its source are logged for Clean, then the report');

$r = run_ut(c_script(6), 'calc.zut', SOURCES => ['src/calc.c']);
is($r->{exit}, 0, 'a failing test still exits 0');
like($r->{zrd}, qr/<ZROD:NODE [^>]*state="failed"/, 'one wrong value fails the verdict');
is(zrd_states($r->{zrd})->{'add.small'}, 'failed', 'the report names the test');
like($r->{zrd}, qr{<ZROD:VAR name="r" expected="6" obtained="5" state="failed"/>}, 'with the expected and obtained values');
like($r->{out}, qr/^add\.small: failed; r expected 6, obtained 5$/m, 'the console names the test');

# A source the node's children compiled already is linked as its object, not compiled twice.
mkdir "$project/obj";
is(system_in($project, 'gcc', '-c', 'src/calc.c', '-o', 'obj/calc.o'), 0, 'the source under test compiled alone');
$r = run_ut(c_script(5), 'calc.zut', SOURCES => ['src/calc.c'], OBJECTS => ['obj/calc.o']);
is($r->{exit}, 0, 'a source and its object link once') or diag($r->{err});
like($r->{zrd}, qr/<ZROD:NODE [^>]*state="ok"/, 'and the tests pass');
is(system_in($project, 'ar', 'rcs', 'obj/libcalc.a', 'obj/calc.o'), 0, 'the source under test archived');
$r = run_ut(c_script(5), 'calc.zut', ADDITIONAL_LIBRARIES => ['obj/libcalc.a']);
is($r->{exit}, 0, 'the library a link reaches is linked') or diag($r->{err});
like($r->{zrd}, qr/<ZROD:NODE [^>]*state="ok"/, 'and the tests pass against it');

# A crash or an exit fails the test that was running alone: the harness runs again from the next
# test, each crash named; a time-out fails its test and ends the run.
for my $case (['crash', "*(volatile int *)0 = 1;", qr/signal 11/, 1], ['exit', 'exit(3);', qr/ended before the test ended, exit 3/, 1],
              ['time-out', 'for (;;) ;', qr/killed after 3 s/, 0]) {
    my ($what, $code, $reason, $next) = @$case;
    my $bad = sub { "  TEST $_[0]\n    ELEMENT\n      $code\n    END ELEMENT\n  END TEST\n" };
    my $after = "  TEST after\n    VAR r : int INIT 0 EXPECTED 9\n    ELEMENT\n      r = mul(3, 3);\n    END ELEMENT\n  END TEST\n";
    $r = run_ut(c_script(5, $bad->('bad') . $after . $bad->('worse') . $after =~ s/after/last/r), 'calc.zut', SOURCES => ['src/calc.c']);
    is($r->{exit}, 0, "a $what still gives a report") or diag($r->{err});
    like($r->{zrd}, qr/<ZROD:NODE [^>]*state="failed"/, "a $what fails the verdict");
    like($r->{zrd}, qr/<ZROD:TEST name="mul\.bad" state="failed" reason="$reason"/, "the $what names the test");
    is(zrd_states($r->{zrd})->{'mul.twice'}, 'ok', "the tests before the $what keep their result");
    if ($next) {
        is_deeply([ $r->{zrd} =~ /<ZROD:TEST name="mul\.(\w+)" state="(\w+)"/g ],
                  [qw(twice ok bad failed after ok worse failed last ok)], "after a $what the next tests play, once each, in order");
        like($r->{zrd}, qr/<ZROD:TEST name="mul\.worse" state="failed" reason="$reason"/, "a second $what is named too");
        like($r->{out}, qr/^UT: failed/m, "the node fails");
    } else {
        ok(!defined zrd_states($r->{zrd})->{'mul.after'}, "a $what ends the run");
    }
}

# The report has a stream of its own: what the code under test prints, without a line end,
# cannot hide a report line; every test needs its END; a non-zero exit with every test passed
# fails the verdict; a child left running holds neither the run nor the machine. (The unit
# harness reports a failure as a failed check: it has no FAIL line.)
write_file("$project/src/leave.h", "void leave_with(int status);\nvoid leave_child(const char *pidfile);\n");
write_file("$project/src/leave.c", <<'C');
#include "leave.h"
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
static int leave_status;
static void leave(void) { _exit(leave_status); }
void leave_with(int status) { leave_status = status; atexit(leave); }
void leave_child(const char *pidfile)
{
    if (fork() == 0) {
        FILE *f = fopen(pidfile, "w");
        fprintf(f, "%d\n", (int)getpid());
        fclose(f);
        sleep(30);
        _exit(0);
    }
}
C
my $pidfile = "$project/child.pid";
my $unit = sub {
    my $text = "USE calc.h\nUSE leave.h\nSERVICE add\n";
    for (@_) {
        my ($name, $code, $expected) = @$_;
        $text .= "  TEST $name\n    VAR r : int INIT 0" . (defined $expected ? " EXPECTED $expected" : '') . "\n"
               . "    ELEMENT\n      $code\n    END ELEMENT\n  END TEST\n";
    }
    return "$text\nEND SERVICE\n";
};
for my $case (
    ['text before a failed check', [['small', 'printf("computing... "); r = add(2, 3);', 6], ['after', 'r = 1;', 1]],
     { 'add.small' => 'failed', 'add.after' => 'ok' }, 'failed', qr/^add\.small: failed; r expected 6, obtained 5$/m],
    ['text before the END of a test that is not the last', [['first', 'r = add(1, 1); printf("done ");'], ['second', 'r = 2;', 2]],
     { 'add.first' => 'ok', 'add.second' => 'ok' }, 'ok', qr/^done $/m],
    ['text before the END of the last test', [['first', 'r = 2;', 2], ['last', 'printf("done ");']],
     { 'add.first' => 'ok', 'add.last' => 'ok' }, 'ok', qr/^UT: ok$/m],
    ['a non-zero exit with every test passed', [['small', 'leave_with(3); r = add(2, 3);', 5]],
     { 'add.small' => 'ok' }, 'failed', qr/^UT: failed \(ended with exit 3\)$/m],
    ['a child left running', [['small', "leave_child(\"$pidfile\"); r = add(2, 3);", 5], ['after', 'r = 1;', 1]],
     { 'add.small' => 'ok', 'add.after' => 'ok' }, 'ok', qr/^UT: ok$/m],
) {
    my ($what, $tests, $states, $verdict, $console) = @$case;
    unlink $pidfile;
    $r = run_ut($unit->(@$tests), 'own.zut', SOURCES => ['src/calc.c', 'src/leave.c']);
    is($r->{exit}, 0, "$what: the harness runs") or diag($r->{err});
    is_deeply(zrd_states($r->{zrd}), $states, "$what: the state of each test");
    like($r->{zrd}, qr/<ZROD:NODE [^>]*state="$verdict"/, "$what: the verdict is $verdict");
    like($r->{out}, $console, "$what: the console says it");
    ok(process_gone($pidfile), "$what: the child is ended with the run") if $what =~ /child/;
}

# A harness that does not compile: status 1 with the compiler's messages, no report.
$r = run_ut(c_script('undeclared_name'), 'calc.zut', SOURCES => ['src/calc.c']);
is($r->{exit}, 1, 'a harness that does not compile exits 1');
like($r->{err}, qr/undeclared_name/, "with the compiler's messages");
like($r->{err}, qr/calc\.zut:8:.*\n.*EXPECTED undeclared_name/, 'which point into the line of the script');
is($r->{zrd}, '', 'and writes no report');
$r = run_ut("SERVICE\n", 'broken.zut');
is($r->{exit}, 1, 'a script that does not parse exits 1');
like($r->{err}, qr/broken\.zut:1: syntax error/, 'and says where');

# Selections: what plays.
for my $case (
    ['no selection', {}, [qw(add.negative add.small mul.twice)]],
    ['a service', { VT_ITEM_SELECTION => ['mul'] }, [qw(mul.twice)]],
    ['a test', { VT_ITEM_SELECTION => ['add.small', 'mul.twice'] }, [qw(add.small mul.twice)]],
    ['a family (tests without family play)', { VT_FAM_SELECTION => ['robust'] }, [qw(add.negative mul.twice)]],
    ['both', { VT_ITEM_SELECTION => ['add'], VT_FAM_SELECTION => ['nominal'] }, [qw(add.small)]],
    ['a name of nothing', { VT_ITEM_SELECTION => ['add.none'] }, []],
) {
    my ($what, $vars, $played) = @$case;
    $r = run_ut(c_script(5), 'calc.zut', SOURCES => ['src/calc.c'], %$vars);
    is($r->{exit}, 0, "runs with $what") or diag($r->{err});
    is_deeply([sort keys %{ zrd_states($r->{zrd}) }], $played, "the tests played with $what");
}

# Ada: the harness reports through the target package's runtime.
SKIP: {
    skip 'gnatmake is not installed', 6 unless grep { -x "$_/gnatmake" } split /:/, $ENV{PATH};
    write_file("$project/src/calc.ads", "package Calc is\n   function Add (A, B : Integer) return Integer;\n"
                                      . "   function Mul (A, B : Integer) return Integer;\nend Calc;\n");
    write_file("$project/src/calc.adb", "package body Calc is\n"
                                      . "   function Add (A, B : Integer) return Integer is\n   begin\n      return A + B;\n   end Add;\n"
                                      . "   function Mul (A, B : Integer) return Integer is\n   begin\n      return A * B;\n   end Mul;\nend Calc;\n");
    my $ada = sub {
        return "LANGUAGE ADA\nUSE Calc\nSERVICE Add\n  TEST Small\n    VAR R : Integer INIT 0 EXPECTED $_[0]\n"
             . "    ELEMENT\n      R := Add (2, 3);\n    END ELEMENT\n  END TEST\nEND SERVICE\n";
    };
    $r = run_ut($ada->(5), 'ada.zut', SOURCES => ['src/calc.adb'], LP_TARGETDIR => 'HostAda');
    is($r->{exit}, 0, 'UnitTesting.pl runs an Ada harness') or diag($r->{err});
    like($r->{zrd}, qr/<ZROD:NODE [^>]*state="ok"/, 'the Ada test passes');
    like($r->{zrd}, qr{<ZROD:VAR name="R" expected="5" obtained="5" state="ok"/>}, 'its values are reported');
    $r = run_ut($ada->(6), 'ada.zut', SOURCES => ['src/calc.adb'], LP_TARGETDIR => 'HostAda');
    is($r->{exit}, 0, 'a failing Ada test still exits 0') or diag($r->{err});
    like($r->{zrd}, qr/<ZROD:NODE [^>]*state="failed"/, 'one wrong Ada value fails the verdict');
    is(zrd_states($r->{zrd})->{'Add.Small'}, 'failed', 'and names the test');
}

# UpdateUnitTestingScript.pl: a skeleton for each function the script lacks, the rest kept.
my $only_add = "USE calc.h\nSERVICE add\n  TEST t\n    ELEMENT\n      add(1, 2);\n    END ELEMENT\n  END TEST\nEND SERVICE\n";
write_file("$project/up.zut", $only_add);
my $env = write_env($project, FILENAME => 'up.zut', INCLUDE_DIR_LIST => ['src'], LOGFILENAME => $log);
$r = run_script('UpdateUnitTestingScript.pl', [$env, 'up.zut'], cwd => $project);
is($r->{exit}, 0, 'UpdateUnitTestingScript.pl updates a script') or diag($r->{err});
my $updated = read_file("$project/up.zut");
is(substr($updated, 0, length $only_add), $only_add, 'everything the script had is kept');
like(substr($updated, length $only_add), qr/\A\nSERVICE mul\n  TEST mul_1\n    ELEMENT\n.*\n    END ELEMENT\n  END TEST\nEND SERVICE\n\z/,
     'the missing function gets a service with one test');
is(system_in($project, $uttags, '-sspgtags', 'up.zut'), 0, 'the updated script analyses');
like(read_file($zsg), qr/"add", \("t"\), "mul", \("mul_1"\)/, 'with both services');
$r = run_script('UpdateUnitTestingScript.pl', [$env, 'up.zut'], cwd => $project);
is(read_file("$project/up.zut"), $updated, 'a second update changes nothing');
write_file("$project/up.zut", "SERVICE\n");
$r = run_script('UpdateUnitTestingScript.pl', [$env, 'up.zut'], cwd => $project);
is($r->{exit}, 1, 'a script that does not parse is not updated');
is(read_file("$project/up.zut"), "SERVICE\n", 'and is left as it was');

done_testing;

sub run_in {
    my ($dir, @command) = @_;
    my $pid = open(my $fh, '-|') // die "fork: $!";
    if ($pid == 0) {
        chdir $dir or exit 120;
        open STDERR, '>&', \*STDOUT or exit 121;
        exec { $command[0] } @command or exit 122;
    }
    my $all = do { local $/; <$fh> } // '';
    close $fh;
    return { exit => $? >> 8, err => $all };
}

sub system_in { return run_in(@_)->{exit} }
