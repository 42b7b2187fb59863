# The build scripts for real: Source.pl compiles (and measures with the Static Metrics option),
# Library.pl archives, Application.pl links and runs the program and writes its report,
# TestScript.pl writes the selections it got. One small project is built step by step.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

my $project = new_project();
mkdir "$project/$_" for qw(src tests);
write_file("$project/src/lib.h", "int twice(int x);\n");
write_file("$project/src/lib.c", "#include \"lib.h\"\nint twice(int x) { if (x > 0) return 2 * x; return 0; }\n");
write_file("$project/src/main.c",
           "#include <stdlib.h>\n#include \"lib.h\"\n"
           . "int main(int c, char **v) { return c > 1 && twice(atoi(v[1])) == 4 ? 0 : 3; }\n");
write_file("$project/src/bad.c", "int broken( {\n");
my $log = "$project/node.log";

sub run_with { return run_node($project, $log, @_) }

# Compiling, with the include list and the conditions.
my $r = run_with('Source.pl', 'lib.c', FILENAME => "$project/src/lib.c", CFLAGS => '-O0 -g',
                 INCLUDE_DIR_LIST => ['src'], GENERATION_CONDITION => ['GRAVIK_X=1']);
is($r->{exit}, 0, 'Source.pl compiles a C file') or diag($r->{err});
is($r->{log}, "OBJ ./obj/lib.o\nDEP ./obj/lib.d\n", 'the object and its dependency file are logged, project-relative');
like($r->{out}, qr{ -I\Q$project\E/src -DGRAVIK_X=1 -MMD -MF \Q$project\E/obj/lib\.d -MT \Q$project\E/obj/lib\.o -c \Q$project\E/src/lib\.c -o \Q$project\E/obj/lib\.o\n},
     'the command carries the include directories and conditions, and is printed first');
like(read_file("$project/obj/lib.d") // '', qr{\A\Q$project\E/obj/lib\.o: \Q$project\E/src/lib\.c}m,
     "the dependency file is the compiler's list for the object");
ok(-f "$project/obj/lib.o", 'the object file exists');

# A file that does not compile: the compiler's message, exit 1, nothing logged.
$r = run_with('Source.pl', 'bad.c', FILENAME => 'src/bad.c');
is($r->{exit}, 1, 'a compile error exits 1');
like($r->{err}, qr/bad\.c/, 'the compiler names the file on the console');
is($r->{log}, '', 'nothing is logged after a failed compile');

# A missing file.
$r = run_with('Source.pl', 'none.c', FILENAME => 'src/none.c');
is($r->{exit}, 1, 'a missing source exits 1');
like($r->{err}, qr/none\.c:0: the source file does not exist/, 'and says so');

# The Static Metrics option: the metric file is written and logged as MET.
$r = run_with('Source.pl', 'lib.c', FILENAME => 'src/lib.c', KXMMODE => 1, INCLUDE_DIR_LIST => ['src']);
is($r->{exit}, 0, 'Source.pl measures with KXMMODE') or diag($r->{err});
my ($met) = $r->{log} =~ /^MET (\S+)$/m;
ok($met, 'a MET line follows the OBJ line') or diag($r->{log});
like($r->{log}, qr/\AOBJ \.\/obj\/lib\.o\nDEP \.\/obj\/lib\.d\nMET \.\/obj\/metrics\/lib\.c\.[0-9a-f]{8}\.met\n\z/, 'both lines, in order');
my $xml = read_file("$project/$met") // '';
like($xml, qr/twice/, 'the metric file describes the function');
ok(!glob("$project/obj/metrics/*.tmp"), 'nothing is left beside the metric file');

# The Code Review option: the installation's rule file; a clean file passes and logs its review
# file, a file with a null dereference fails the step and logs nothing, so it is checked again.
write_file("$project/confrule.xml", read_file(installation() . '/Common/lib/confrule.xml'));
write_file("$project/src/deref.c", "#include <stddef.h>\nint deref(void) { int *p = NULL; return *p; }\n");
$r = run_with('Source.pl', 'lib.c', FILENAME => 'src/lib.c', MISRA_MODE => 1, MISRA_CONF => 'confrule.xml',
              INCLUDE_DIR_LIST => ['src']);
is($r->{exit}, 0, 'a clean file passes the Code Review') or diag($r->{err});
is($r->{log}, "OBJ ./obj/lib.o\nDEP ./obj/lib.d\nCRC ./obj/lib.crc\n", 'the review file is logged after the object');
like(read_file("$project/obj/lib.crc") // '', qr/^# 0 error\(s\), 0 warning\(s\)$/m, 'it counts no finding');
$r = run_with('Source.pl', 'deref.c', FILENAME => 'src/deref.c', MISRA_MODE => 1, MISRA_CONF => 'confrule.xml');
is($r->{exit}, 1, 'an Error rule fails the step');
like($r->{out}, qr/deref\.c:2:\d+: Error: .*\n.*1 error\(s\)/, 'the finding and the counts are on the console');
is($r->{log}, '', 'nothing is logged, so the next build reviews it again');
ok(-f "$project/obj/deref.crc", 'the review file is there to read');
$r = run_with('Source.pl', 'lib.c', FILENAME => 'src/lib.c', MISRA_MODE => 1, MISRA_CONF => '');
is($r->{exit}, 1, 'Code Review without a rule file fails');
like($r->{err}, qr/no rule file is set/, 'and says why');

# The library: ar of the objects into TESTPROGRAM_ABS.
$r = run_with('Library.pl', 'Lib', OBJECTS => ['obj/lib.o'], TESTPROGRAM_ABS => "$project/obj/Lib.a",
              GENERATION_FORMAT => 'LIB');
is($r->{exit}, 0, 'Library.pl archives') or diag($r->{err});
is($r->{log}, "LIB ./obj/Lib.a\n", 'the library is logged');
like(`ar t "$project/obj/Lib.a"`, qr/^lib\.o$/m, 'the archive holds the object');

# The application: link, then run with the arguments; exit 0 is "ok", another exit "failed".
$r = run_with('Source.pl', 'main.c', FILENAME => 'src/main.c', INCLUDE_DIR_LIST => ['src']);
is($r->{exit}, 0, 'the main file compiles') or diag($r->{err});
$r = run_with('Application.pl', 'App', STAGE => 'cptl', OBJECTS => ['obj/main.o'],
              ADDITIONAL_LIBRARIES => ['obj/Lib.a'], TESTPROGRAM_ABS => "$project/obj/App");
is($r->{exit}, 0, 'Application.pl links') or diag($r->{err});
ok(-x "$project/obj/App", 'the program exists');
is($r->{log}, "DUM ./obj/gravik-nm.txt\nEXE ./obj/App\n", 'a link logs the program and what nm said of the objects, for Clean');

for my $case (['2', 'ok'], ['5', 'failed']) {
    my ($argument, $state) = @$case;
    $r = run_with('Application.pl', 'App', STAGE => 'e', TESTPROGRAM_ABS => "$project/obj/App", ARGUMENTS => $argument);
    is($r->{exit}, 0, "a run with $argument exits 0") or diag($r->{err});
    is($r->{log}, "ZRD ./obj/App.zrd\n", 'the report is logged');
    like(read_file("$project/obj/App.zrd"), qr/<ZROD:NODE xmlns:ZROD="urn:gravik:zrd:1" state="$state" kind="test" name="App"\/>/,
         "the verdict is $state");
}

$r = run_with('Application.pl', 'App', STAGE => 'e', TESTPROGRAM_ABS => "$project/obj/none");
is($r->{exit}, 1, 'a program that does not exist: exit 1');
is($r->{log}, '', 'and no report');

$r = run_with('Application.pl', 'App', STAGE => 'cptl', OBJECTS => ['obj/main.o'], TESTPROGRAM_ABS => "$project/obj/App2");
is($r->{exit}, 1, 'a link with an undefined symbol exits 1');
like($r->{err}, qr/twice/, 'the linker names the symbol');

# The program runs in a process group of its own: what it started ends with it, at the time
# limit and after its own end.
my $pidfile = "$project/child.pid";
for my $case (['hangs', 'exec sleep 30', 'failed', 'killed after 2 s'], ['ends', 'exit 0', 'ok', 'exit 0']) {
    my ($what, $end, $state, $why) = @$case;
    write_file("$project/obj/forks", "#!/bin/sh\nsh -c 'echo \$\$ > \"\$0\"; exec sleep 30' \"$pidfile\" &\n"
                                   . "while [ ! -s \"$pidfile\" ]; do sleep 0.05; done\n$end\n");
    chmod 0755, "$project/obj/forks";
    unlink $pidfile;
    my $env = write_env($project, NAME => 'Forks', LOGFILENAME => $log, INTDIR => 'obj', STAGE => 'e',
                        TESTPROGRAM_ABS => "$project/obj/forks");
    $r = run_script('Application.pl', [$env, 'Forks'], cwd => $project, env => { GRAVIK_TIME_LIMIT => 2 });
    is($r->{exit}, 0, "a program that $what after starting a child: the run ends") or diag($r->{err});
    like($r->{out}, qr/^Forks: $state \($why\)$/m, "a program that $what: $state ($why)");
    ok(process_gone($pidfile), "a program that $what: its child is ended too");
}

# A test script: its object-information file holds the selections.
write_file("$project/tests/s.zut", "SERVICE a\n");
$r = run_with('TestScript.pl', 's.zut', FILENAME => 'tests/s.zut', VT_ITEM_SELECTION => ['S.a', "it's <b>"]);
is($r->{exit}, 0, 'TestScript.pl runs') or diag($r->{err});
is($r->{log}, "ZOI ./obj/s.zoi\n", 'the object-information file is logged');
my $zoi = read_file("$project/obj/s.zoi");
like($zoi, qr{<selection name="VT_ITEM_SELECTION">\n    <item>S\.a</item>\n    <item>it's &lt;b></item>\n  </selection>}, 'with the selections');
unlike($zoi, qr/VT_FAM_SELECTION/, 'an empty selection is left out');
$r = run_with('TestScript.pl', 'gone.zut', FILENAME => 'tests/gone.zut');
is($r->{exit}, 1, 'a missing script exits 1');

# The custom-probe preparation lists the probes the sources use.
write_file("$project/src/probed.c", "void f(void) { GRAVIK_PROBE(b2); GRAVIK_PROBE( a1 ); }\n");
$r = run_with('Probe.pl', 'App', SOURCES => ['src/probed.c']);
is($r->{exit}, 0, 'Probe.pl runs') or diag($r->{err});
is(read_file("$project/obj/tsp/probe/probes.txt"), "a1\nb2\n", 'the probes, sorted');
write_file("$project/src/noinc.c", "#include \"nothere.h\"\n");
$r = run_with('Probe.pl', 'App', SOURCES => ['src/noinc.c']);
is($r->{exit}, 1, 'a source that does not preprocess exits 1');

# Ada and Java compile for real; a Java application is a jar of the classes, run with java.
subtest 'Ada and Java' => sub {
    write_file("$project/src/greet.adb", "procedure Greet is\nbegin\n   null;\nend Greet;\n");
    my $a = run_with('Source.pl', 'greet.adb', FILENAME => 'src/greet.adb');
    is($a->{exit}, 0, 'gnatmake compiles an Ada unit') or diag($a->{err});
    is($a->{log}, "OBJ ./obj/greet.o\n", 'its object is logged');
    write_file("$project/src/Hello.java",
               "public class Hello { public static void main(String[] a) { System.exit(a.length == 1 ? 0 : 3); } }\n");
    my $j = run_with('Source.pl', 'Hello.java', FILENAME => 'src/Hello.java');
    is($j->{exit}, 0, 'javac compiles a Java class') or diag($j->{err});
    is($j->{log}, "OBJ ./obj/classes/Hello.class\n", 'the new class file is logged');
    my %java = (TSP_LANGUAGE => 'JAVA', TESTPROGRAM_ABS => "$project/obj/Hello.jar", JAVA_MAIN_CLASS => 'Hello');
    $j = run_with('Application.pl', 'JApp', STAGE => 'l', %java);
    is($j->{exit}, 0, 'jar makes the program') or diag($j->{err});
    like(`jar tf "$project/obj/Hello.jar"`, qr/^Hello\.class$/m, 'the jar holds the class');
    for my $case (['x', 'ok'], ['', 'failed']) {
        my ($argument, $state) = @$case;
        $j = run_with('Application.pl', 'JApp', STAGE => 'e', ARGUMENTS => $argument, %java);
        is($j->{exit}, 0, "java runs it with '$argument'") or diag($j->{err});
        like(read_file("$project/obj/JApp.zrd") // '', qr/\Q$state\E/, "the report says $state");
    }
};

done_testing;
