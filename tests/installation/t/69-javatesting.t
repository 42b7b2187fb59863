# Java testing for real: TSPBatchJava.pl builds the runtime with the runner, Source.pl compiles
# the class under test and its test class, JavaTesting.pl runs the tests and reports per test.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

plan skip_all => 'javac is not installed' unless grep { -x "$_/javac" } split /:/, $ENV{PATH};

my $project = new_project();
mkdir "$project/src";
my $log = "$project/node.log";
write_file("$project/src/Calc.java", "public class Calc {\n    public static int add(int a, int b) { return a + b; }\n}\n");

sub test_class {
    my ($body) = @_;
    return "import gravik.runtime.Check;\n\npublic class CalcTest {\n$body}\n";
}

sub run_with {
    my ($script, %vars) = @_;
    unlink $log;
    my $env = write_env($project, NAME => 'JT', LOGFILENAME => $log, INTDIR => 'obj', LP_TARGETDIR => 'HostJava', %vars);
    my $r = run_script($script, [$env, 'JT'], cwd => $project, env => { GRAVIK_TIME_LIMIT => 5 });
    $r->{log} = read_file($log) // '';
    return $r;
}

sub objects_of {
    my ($log) = @_;
    return [ $log =~ /^OBJ (\S+)$/mg ];
}

# Compiles the test class and runs the tests.
sub java_test {
    my ($body, %vars) = @_;
    write_file("$project/CalcTest.java", test_class($body));
    my $c = run_with('Source.pl', FILENAME => 'CalcTest.java');
    return $c if $c->{exit};
    unlink "$project/obj/JT.zrd";
    my $r = run_with('JavaTesting.pl', SOURCES => ['src/Calc.java'],
                     OBJECTS => ['obj/classes/Calc.class', @{ objects_of($c->{log}) }], %vars);
    $r->{zrd} = read_file("$project/obj/JT.zrd") // '';
    return $r;
}

my $r = run_with('JavaTesting.pl', OBJECTS => []);
is($r->{exit}, 1, 'without the runtime JavaTesting.pl fails');
like($r->{err}, qr/gravik-rt\.jar:0: the Java runtime was not built/, 'and says so');

$r = run_with('TSPBatchJava.pl');
is($r->{exit}, 0, 'TSPBatchJava.pl builds the runtime') or diag($r->{err});
ok(-f "$project/obj/tsp/gravik-rt.jar", 'into the jar of the intermediate directory');

# The runtime is built again only when one of its sources is newer than the jar or the set of
# sources changed; a copy of the package lets the test change them.
{
    system('cp', '-R', installation() . '/targets/HostJava', "$project/pkg") == 0 or die "cp: $?";
    my $runtime = "$project/pkg/runtime/gravik/runtime";
    my $prepare = sub { run_with('TSPBatchJava.pl', LP_TARGETDIR => "$project/pkg", INTDIR => 'objpkg') };
    my $jar = "$project/objpkg/tsp/gravik-rt.jar";
    my @cases = (
        ['first build', sub { }, 1],
        ['nothing changed', sub { }, 0],
        ['a source rewritten', sub { write_file("$runtime/Check.java", read_file("$runtime/Check.java") . "// changed\n") }, 1],
        ['nothing changed again', sub { }, 0],
        ['a source added', sub { write_file("$runtime/Extra.java", "package gravik.runtime;\nclass Extra {}\n") }, 1],
        ['a source removed', sub { unlink "$runtime/Extra.java" }, 1],
        ['the jar removed', sub { unlink $jar }, 1],
        ['and then kept', sub { }, 0],
    );
    for my $case (@cases) {
        my ($name, $change, $built) = @$case;
        $change->();
        my $r = $prepare->();
        is($r->{exit}, 0, "$name: the preparation succeeds") or diag($r->{err});
        ok(-f $jar, "$name: the jar is there");
        if ($built) {
            like($r->{out}, qr/^javac -g -d /m, "$name: the runtime is compiled");
            like($r->{out}, qr/^jar cf /m, "$name: and put in the jar");
        } else {
            unlike($r->{out}, qr/^(?:javac|jar) /m, "$name: neither javac nor jar runs");
            like($r->{out}, qr/the Java runtime is up to date/, "$name: and it says so");
        }
    }
}
$r = run_with('Source.pl', FILENAME => 'src/Calc.java');
is($r->{exit}, 0, 'Source.pl compiles the class under test') or diag($r->{err});

my $passing = <<'JAVA';
    public void testAdd() { Check.equal("add(2, 3)", 5, Calc.add(2, 3)); }
    public void testNegative() { Check.equal("add(-4, 3)", -1, Calc.add(-4, 3)); }
    public int helper() { return 0; }
JAVA
$r = java_test($passing);
is($r->{exit}, 0, 'JavaTesting.pl runs the test class') or diag($r->{err});
is_deeply(zrd_states($r->{zrd}), { 'CalcTest.testAdd' => 'ok', 'CalcTest.testNegative' => 'ok' }, 'one entry per test method');
like($r->{zrd}, qr/<ZROD:NODE [^>]*state="ok" kind="javatest" name="JT">/, 'the verdict is ok');
is($r->{log}, "ZRD ./obj/JT.zrd\n", 'the report is logged');

# A wrong value, an exception, an exit and a hang each fail, named.
$r = java_test(<<'JAVA');
    public void testAdd() { Check.equal("add(2, 3)", 6, Calc.add(2, 3)); }
    public void testNull() { Object o = null; o.hashCode(); }
    public void testOk() { Check.isTrue("positive", Calc.add(1, 1) > 0); }
JAVA
is_deeply(zrd_states($r->{zrd}), { 'CalcTest.testAdd' => 'failed', 'CalcTest.testNull' => 'failed', 'CalcTest.testOk' => 'ok' },
          'a failing test fails alone');
like($r->{zrd}, qr/<ZROD:NODE [^>]*state="failed"/, 'and fails the verdict');
like($r->{zrd}, qr/name="CalcTest\.testAdd" state="failed" reason="add\(2, 3\) expected 6, obtained 5"/, 'a wrong value names the check');
like($r->{zrd}, qr/name="CalcTest\.testNull" state="failed" reason="exception: java\.lang\.NullPointerException/, 'an exception names itself');
like($r->{out}, qr/^CalcTest\.testAdd: failed \(add\(2, 3\) expected 6, obtained 5\)$/m, 'the console names the test');

$r = java_test("    public void testExit() { System.exit(3); }\n    public void testLater() {}\n");
is_deeply(zrd_states($r->{zrd}), { 'CalcTest.testExit' => 'failed' }, 'a test that ends the run fails');
like($r->{zrd}, qr/name="CalcTest\.testExit" state="failed" reason="ended before the test ended, exit 3"/, 'with the exit status');

# The report has a stream of its own: what the tests print, without a line end, cannot hide a
# report line; every test needs its END; a non-zero exit with every test passed fails the
# verdict; a child left running holds neither the run nor the machine.
my $pidfile = "$project/child.pid";
for my $case (
    ['text before a failed check', "    public void testAdd() { System.out.print(\"computing... \"); Check.equal(\"add(2, 3)\", 6, Calc.add(2, 3)); }\n",
     { 'CalcTest.testAdd' => 'failed' }, 'failed', qr/^CalcTest\.testAdd: failed \(add\(2, 3\) expected 6, obtained 5\)$/m],
    ['text before a FAIL', "    public void testA() { System.out.print(\"x \"); Object o = null; o.hashCode(); }\n    public void testB() {}\n",
     { 'CalcTest.testA' => 'failed', 'CalcTest.testB' => 'ok' }, 'failed', qr/^CalcTest\.testA: failed \(exception: java\.lang\.NullPointerException/m],
    ['text before the END of a test that is not the last', "    public void testA() { System.out.print(\"done \"); }\n    public void testB() {}\n",
     { 'CalcTest.testA' => 'ok', 'CalcTest.testB' => 'ok' }, 'ok', qr/^JT: ok$/m],
    ['a non-zero exit with every test passed',
     "    public void testA() { Runtime.getRuntime().addShutdownHook(new Thread(() -> Runtime.getRuntime().halt(3))); }\n",
     { 'CalcTest.testA' => 'ok' }, 'failed', qr/^JT: failed \(ended with exit 3\)$/m],
    ['a child left running',
     "    public void testA() throws Exception { new ProcessBuilder(\"sh\", \"-c\", \"echo \$\$ > $pidfile; exec sleep 30\").inheritIO().start(); Thread.sleep(300); }\n"
     . "    public void testB() {}\n",
     { 'CalcTest.testA' => 'ok', 'CalcTest.testB' => 'ok' }, 'ok', qr/^JT: ok$/m],
) {
    my ($what, $body, $states, $verdict, $console) = @$case;
    unlink $pidfile;
    $r = java_test($body);
    is($r->{exit}, 0, "$what: the tests run") or diag($r->{err});
    is_deeply(zrd_states($r->{zrd}), $states, "$what: the state of each test");
    like($r->{zrd}, qr/<ZROD:NODE [^>]*state="$verdict"/, "$what: the verdict is $verdict");
    like($r->{out}, $console, "$what: the console says it");
    ok(process_gone($pidfile), "$what: the child is ended with the run") if $what =~ /child/;
}

# A test class that does not compile fails with javac's messages; the report is not written.
$r = java_test("    public void testTypo() { Check.equal(\"x\", 1, Calc.ad(1, 0)); }\n");
is($r->{exit}, 1, 'a test class that does not compile fails Source.pl');
like($r->{err}, qr/CalcTest\.java:4: error: cannot find symbol/, "with javac's messages");

# Tracing on: the runtime writes the .zjt, one trace block per test, and the end of output.
$r = java_test($passing, KXTMODE => 1);
is($r->{exit}, 0, 'a traced run') or diag($r->{err});
is($r->{log}, "ZRD ./obj/JT.zrd\nZJT ./obj/JT.zjt\n", 'logs the Java output file');
my $block = sub { qq{DB "test"\nSO "CalcTest.java"\nIN "File" "CalcTest.java"\nIN "Class" "CalcTest"\nIN "Method" "$_[0]"\nLK 1\n} };
is(read_file("$project/obj/JT.zjt"), $block->('testAdd') . "ED\n" . $block->('testNegative') . "ED\nYY\n",
   'a trace block per test, then the end of the output');
$r = java_test("    public void testLoops() { while (true) { Thread.onSpinWait(); } }\n", KXTMODE => 1);
like($r->{zrd}, qr/name="CalcTest\.testLoops" state="failed" reason="killed after 5 s"/, 'a hang is killed and fails its test');
is(read_file("$project/obj/JT.zjt"), $block->('testLoops'), 'a killed run leaves the block of its test open');
is($r->{log}, "ZRD ./obj/JT.zrd\nZJT ./obj/JT.zjt\n", 'and the file is logged');

# A Java-testing node's children compiled in one javac run by TSPBatchJava.pl: each child's
# Source.pl then records the classes made of its source (found by package and source file, an
# inner class included) without starting javac; a record serves once and not for a changed source.
mkdir "$project/src/shop";
write_file("$project/src/shop/Cart.java", "/* package other; */\npackage shop;\n\npublic class Cart {\n"
           . "    static class Line {}\n    public static Object line() { return new Line(); }\n}\n");
write_file("$project/CalcTest.java", test_class($passing));
my @children = ('src/shop/Cart.java', 'src/Calc.java', 'CalcTest.java');
my %classes = ('src/shop/Cart.java' => ['./obj/classes/shop/Cart$Line.class', './obj/classes/shop/Cart.class'],
               'src/Calc.java' => ['./obj/classes/Calc.class'], 'CalcTest.java' => ['./obj/classes/CalcTest.class']);
my $together = sub { run_with('TSPBatchJava.pl', JAVA_CHILDREN => [ map { "$project/$_" } @children ]) };
$r = $together->();
is($r->{exit}, 0, 'TSPBatchJava.pl compiles the children together') or diag($r->{err});
like($r->{out}, qr/\(3 Java sources together\)/, 'in one javac run');
for my $child (@children) {
    $r = run_with('Source.pl', FILENAME => $child);
    is($r->{exit}, 0, "$child: Source.pl") or diag($r->{err});
    unlike($r->{out}, qr/^javac /m, "$child: no javac of its own");
    is_deeply(objects_of($r->{log}), $classes{$child}, "$child: the classes made of it are logged");
}
$r = run_with('Source.pl', FILENAME => 'src/Calc.java');
like($r->{out}, qr/^javac /m, 'a record serves once');
is_deeply(objects_of($r->{log}), $classes{'src/Calc.java'}, 'and the compile of its own logs the same');
$together->();
write_file("$project/CalcTest.java", test_class($passing . "    public void testMore() {}\n"));
$r = run_with('Source.pl', FILENAME => 'CalcTest.java');
like($r->{out}, qr/^javac /m, 'a source changed since is compiled again');
# Any message of the run together: every child compiles alone, with its own messages.
write_file("$project/CalcTest.java", test_class("    public void testTypo() { Calc.ad(1, 0); }\n"));
$r = $together->();
is($r->{exit}, 0, 'a compile together that fails does not fail the preparation');
like($r->{out}, qr/compiled one by one/, 'and says the children compile alone');
unlike($r->{out} . $r->{err}, qr/error:/, 'without their messages');
$r = run_with('Source.pl', FILENAME => 'src/Calc.java');
like($r->{out}, qr/^javac /m, 'so a child that compiles runs javac');
$r = run_with('Source.pl', FILENAME => 'CalcTest.java');
like($r->{err}, qr/CalcTest\.java:4: error: cannot find symbol/, 'and one that does not shows its own messages');

# A tested class on the class path that only its unchanged test class uses: after a change of
# its source, the driver's compile, alone or together, makes its class again.
mkdir "$project/tested";
my $sum = sub { write_file("$project/tested/Sum.java", "public class Sum {\n    public static int of(int a, int b) { return $_[0]; }\n}\n") };
$sum->('a + b');
write_file("$project/tested/SumTest.java", "public class SumTest {\n    public static int three() { return Sum.of(1, 2); }\n}\n");
write_file("$project/Driver.java", "public class Driver {\n    public static void main(String[] a) { System.exit(SumTest.three() & 255); }\n}\n");
my $runs = sub { system('java', '-cp', "$project/obj/classes", 'Driver') >> 8 };
for my $case (['alone', 'a + b', 3], ['alone', 'a - b', 255], ['together', 'a * b', 2], ['together', 'b - a', 1]) {
    my ($how, $body, $exit) = @$case;
    $sum->($body);
    $r = $how eq 'alone' ? run_with('Source.pl', FILENAME => 'Driver.java', JAVA_CLASSPATH => ['tested'])
                         : run_with('TSPBatchJava.pl', JAVA_CHILDREN => ["$project/Driver.java"], JAVA_CLASSPATH => ['tested']);
    is($r->{exit}, 0, "$how, $body: the driver compiles") or diag($r->{err});
    like($r->{out}, qr/\(1 Java sources together\)/, "$how, $body: in the run together") if $how eq 'together';
    unlike($r->{out}, qr/compiled one by one/, "$how, $body: without a message");
    is($runs->(), $exit, "$how, $body: the tested class is the changed one");
}

done_testing;
