# The work keys that the demo uses: the announcement, a placeholder object, compiling C sources
# with cc, linking what the node and its children compiled, and running the test program; every
# produced file reaches the log, and a failing compiler or test ends the step with its status.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use File::Copy ();
use Test::More;

my $fixtures = "$FindBin::Bin/../fixtures/csource";

sub project_with_sources {
    my $project = new_project();
    mkdir "$project/src";
    File::Copy::copy("$fixtures/$_", "$project/src/$_") for qw(calc.c calc.h test_calc.c broken.c);
    return $project;
}

sub step {
    my ($project, $node, %opt) = @_;
    my $env = write_env($project, NAME => $node, STAGE => 'cptler',
                        LOGFILENAME => "$project/intermediates_files$node.log", %{ $opt{vars} || {} },
                        _file => "environment_node$node.pl");
    my $r = run_script('Step.pl', [$env, $node], cwd => $project, env => $opt{env});
    $r->{log} = read_file("$project/intermediates_files$node.log");
    return $r;
}

# The platform demo's step: "NAME: STAGE", out/NAME.o and its log line.
{
    my $project = project_with_sources();
    write_control($project, { '*' => { announce => JSON::PP::true, object => JSON::PP::true } });
    my $r = step($project, 'Compile');
    is($r->{out}, "Compile: cptler\n", 'announce prints the name and the stage');
    ok(-f "$project/out/Compile.o", 'object writes out/NAME.o');
    is($r->{log}, "OBJ out/Compile.o\n", 'and logs it');
}

SKIP: {
    skip 'no cc', 12 unless system('cc --version >/dev/null 2>&1') == 0;

    my $project = project_with_sources();
    write_control($project, {
        Compile => { compile => { sources => ['src/calc.c', 'src/test_calc.c'], flags => ['-Isrc'] } },
        Link    => { link => 'out/test_calc' },
        T1      => { run => 'out/test_calc' },
        T2      => { run => { program => 'out/test_calc' } },
        Broken  => { compile => ['src/broken.c'], stdout => 'before' },
    });

    my $c = step($project, 'Compile', vars => { CFLAGS => '-O0 -Wall' });
    is($c->{exit}, 0, 'compile: cc succeeds') or diag($c->{err});
    like($c->{out}, qr{^cc -O0 -Wall -Isrc -c src/calc\.c -o out/calc\.o$}m, 'compile: the command with $CFLAGS');
    ok(-s "$project/out/calc.o" && -s "$project/out/test_calc.o", 'compile: real objects');
    is($c->{log}, "OBJ out/calc.o\nOBJ out/test_calc.o\n", 'compile: each object logged');

    # The library hands the link step the objects of its children as @OBJECTS.
    my $l = step($project, 'Link', vars => { OBJECTS => ["$project/out/calc.o", "$project/out/test_calc.o"] });
    is($l->{exit}, 0, 'link: cc links the objects of @OBJECTS') or diag($l->{err});
    ok(-x "$project/out/test_calc", 'link: the program exists');
    is($l->{log}, "EXE out/test_calc\n", 'link: the program is logged');

    my $t1 = step($project, 'T1');
    is($t1->{exit}, 0, 'run: a passing test program');
    is($t1->{out}, "out/test_calc\nadd(2, 3) = 5\n", 'run: its output on the step\'s stdout');

    my $t2 = step($project, 'T2', env => { EXPECTED_SUM => 6 });
    is($t2->{exit}, 1, 'run: a failing test program fails the step');
    like($t2->{err}, qr/test failed: expected 6/, 'run: its error output');

    my $b = step($project, 'Broken');
    isnt($b->{exit}, 0, 'compile: a compiler error fails the step');
}

# A program that cannot start.
{
    my $project = new_project();
    write_control($project, { N => { run => 'no/such/program' } });
    my $r = step($project, 'N');
    is($r->{exit}, 1, 'run: a missing program fails the step');
    like($r->{err}, qr/cannot start no\/such\/program/, 'run: with a message');
}

done_testing;
