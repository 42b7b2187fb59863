# Behaviour from the project's control file: the "*" default, per-key overrides, output on both
# streams, bulk output, files to create, log lines, required variables and a broken control file.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

sub step {
    my ($project, $control, $node, %env) = @_;
    write_control($project, $control) if $control;
    my $envFile = write_env($project, NAME => $node,
                            LOGFILENAME => "$project/intermediates_files3.log", %env);
    return run_script('Step.pl', [$envFile, $node], cwd => $project);
}

# "*" applies to every node; a node's own entry overrides it key by key.
{
    my $project = new_project();
    my $control = { '*' => { exit => 4, stdout => ['from star'] }, B => { exit => 0 } };
    my $a = step($project, $control, 'A');
    is($a->{exit}, 4, 'a node without an entry takes the exit code of "*"');
    is($a->{out}, "from star\n", 'and its output');
    my $b = step($project, $control, 'B');
    is($b->{exit}, 0, 'the node entry overrides "exit"');
    is($b->{out}, "from star\n", 'keys the node entry does not name stay those of "*"');
}

# Without a control file nothing happens beyond recording.
{
    my $project = new_project();
    my $r = step($project, undef, 'Quiet');
    is_deeply([$r->{exit}, $r->{out}, $r->{err}], [0, '', ''], 'no control: exit 0, no output');
    ok(!-e "$project/intermediates_files3.log", 'no control: no log');
}

# Lines on both streams, in order within each stream; a single string is one line.
{
    my $project = new_project();
    my $r = step($project, { N => { stdout => ['one', 'two', ''], stderr => 'err line',
                                    exit => 1 } }, 'N');
    is($r->{out}, "one\ntwo\n\n", 'stdout lines in order, an empty line kept');
    is($r->{err}, "err line\n", 'a single stderr string is one line');
    is($r->{exit}, 1, 'configured failure code');
}

# Bulk output: exact line count and width, on the stream asked for.
{
    my $project = new_project();
    my $r = step($project, { N => { bulk => [{ lines => 1000, width => 20 },
                                             { lines => 3, width => 5, stream => 'stderr' }] } }, 'N');
    my @out = split /\n/, $r->{out}, -1;
    pop @out;
    is(scalar @out, 1000, 'bulk: line count on stdout');
    is((grep { length != 20 } @out), 0, 'bulk: every line has the width');
    is($out[0], '00000001 ' . ('x' x 11), 'bulk: first line');
    is($out[-1], '00001000 ' . ('x' x 11), 'bulk: last line');
    is($r->{err}, "00000\n00000\n00000\n", 'bulk: narrow lines on stderr are cut to the width');
}

# Touch: files with their directories, directories, and an existing file keeps its content.
{
    my $project = new_project();
    write_file("$project/keep.txt", "content\n");
    utime 1000, 1000, "$project/keep.txt";
    my $r = step($project, { N => { touch => ['out/deep/a.o', 'made/dir/', 'keep.txt'] } }, 'N');
    is($r->{exit}, 0, 'touch runs');
    ok(-f "$project/out/deep/a.o" && -z _, 'a missing file is created empty with its directories');
    ok(-d "$project/made/dir", 'a path ending in a slash is a directory');
    is(read_file("$project/keep.txt"), "content\n", 'an existing file keeps its content');
    ok((stat "$project/keep.txt")[9] > 1000, 'and gets a new time');
}

# Log lines in the library's format, appended; raw text exactly as given.
{
    my $project = new_project();
    write_file("$project/intermediates_files3.log", "OBJ earlier.o\n");
    my $r = step($project, { N => { log => [['OBJ', 'out/a.o'], ['zdf', 'trace dir/t.zdf']],
                                    log_raw => "LIB x" } }, 'N');
    is($r->{exit}, 0, 'log written');
    is(read_file("$project/intermediates_files3.log"),
       "OBJ earlier.o\nOBJ out/a.o\nzdf trace dir/t.zdf\nLIB x",
       'lines "KIND path", appended, the raw text without a line end last');
}

# A log asked for without $LOGFILENAME is a missing variable.
{
    my $project = new_project();
    write_control($project, { N => { log => [['OBJ', 'a.o']] } });
    my $env = write_file("$project/e.pl", "\$NAME='N';\n1;\n");
    my $r = run_script('Step.pl', [$env, 'N'], cwd => $project);
    is($r->{exit}, 96, 'log without $LOGFILENAME: exit 96');
    like($r->{err}, qr/LOGFILENAME/, 'and the variable is named');
}

# Required variables: scalars and arrays, with or without sigils; exit 96 before any behaviour.
{
    my @cases = (
        [['NAME', '$STAGE', '@OBJECTS'], 0, undef],
        [['NAME', 'NOT_THERE'], 96, ['NOT_THERE']],
        [['@NAME'], 96, ['@NAME']],           # $NAME is set, @NAME is not
        [['$EMPTY_SET'], 0, undef],           # defined although empty
    );
    for my $case (@cases) {
        my ($require, $exit, $missing) = @$case;
        my $project = new_project();
        my $r = step($project, { N => { require => $require, stdout => 'ran', touch => 'made' } },
                     'N', STAGE => 'c', OBJECTS => [], EMPTY_SET => '');
        is($r->{exit}, $exit, "require @$require: exit $exit");
        if ($missing) {
            like($r->{err}, qr/\Q$missing->[0]\E/, "require @$require: the missing name is printed");
            is($r->{out}, '', "require @$require: no behaviour");
            ok(!-e "$project/made", "require @$require: nothing created");
            is_deeply(read_calls($project)->[0]{missing}, $missing, "require @$require: recorded");
        }
    }
}

# Extra recorded variables.
{
    my $project = new_project();
    step($project, { N => { record => ['KXCMODE', '@SOURCES', 'UNSET'] } }, 'N',
         KXCMODE => '1', SOURCES => ['a.c', 'b.c']);
    my $vars = read_calls($project)->[0]{vars};
    is($vars->{KXCMODE}, '1', 'record: a scalar');
    is_deeply($vars->{SOURCES}, ['a.c', 'b.c'], 'record: an array');
    ok(exists $vars->{UNSET} && !defined $vars->{UNSET}, 'record: an unset variable is null');
}

# A broken control file, a control entry that is not an object, and a control file named by
# STANDIN_CONTROL.
{
    my $project = new_project();
    write_file("$project/standin-control.json", "{ not json");
    my $env = write_env($project, NAME => 'N');
    my $r = run_script('Step.pl', [$env, 'N'], cwd => $project);
    is($r->{exit}, 95, 'broken control file: exit 95');
    like($r->{err}, qr/not valid JSON/, 'broken control file: message');

    write_file("$project/standin-control.json", '{"N": 3}');
    $r = run_script('Step.pl', [$env, 'N'], cwd => $project);
    is($r->{exit}, 95, 'entry that is not an object: exit 95');

    my $other = write_file("$project/other.json", '{"N": {"exit": 6}}');
    $r = run_script('Step.pl', [$env, 'N'], cwd => $project, env => { STANDIN_CONTROL => $other });
    is($r->{exit}, 6, 'STANDIN_CONTROL names the control file');
}

# The project directory comes from $PROJECT_PATH, not from the working directory.
{
    my $project = new_project();
    my $elsewhere = new_project();
    write_control($project, { N => { exit => 5 } });
    my $env = write_env($project, NAME => 'N');
    my $r = run_script('Step.pl', [$env, 'N'], cwd => $elsewhere);
    is($r->{exit}, 5, 'control read from $PROJECT_PATH');
    is(scalar @{ read_calls($project) }, 1, 'call recorded in $PROJECT_PATH');
    is(read_calls($project)->[0]{cwd}, $elsewhere, 'working directory recorded');
    is(scalar @{ read_calls($elsewhere) }, 0, 'nothing recorded in the working directory');
}

done_testing;
