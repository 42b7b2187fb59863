# Loading the environment file: the variables land in package main; a missing file, a file that
# does not compile, dies or does not end true gives the reserved exit codes with the reason.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

my @cases = (
    # name, file text (undef: no file), exit, stderr pattern, recorded load
    ['library form', "\$NAME='n';\n\@OBJECTS=('a.o', 'b.o');\n\n1;\n", 0, qr/^\z/, 'ok'],
    ['syntax error', "\$NAME='n;\n1;\n", 97, qr/Can't find string terminator|syntax error/, 'error'],
    ['dies', "die \"broken env\\n\";\n1;\n", 97, qr/broken env/, 'error'],
    ['ends false', "\$NAME='n';\n0;\n", 97, qr/did not return a true value/, 'error'],
    ['empty file', '', 97, qr/did not return a true value/, 'error'],
    ['missing', undef, 98, qr/does not exist/, 'missing'],
);

for my $case (@cases) {
    my ($name, $text, $exit, $err, $load) = @$case;
    my $project = new_project();
    my $env = "$project/environment_node7.pl";
    write_file($env, $text) if defined $text;
    my $r = run_script('Step.pl', [$env, 'Node'], cwd => $project);
    is($r->{exit}, $exit, "$name: exit code");
    like($r->{err}, $err, "$name: standard error");
    my $calls = read_calls($project);
    is(scalar @$calls, 1, "$name: the call is recorded");
    is($calls->[0]{load}, $load, "$name: recorded load state");
}

# Variables as plain package globals: strict is not in force for the file, and values with
# quotes, backslashes and non-ASCII bytes read back as the same bytes.
{
    my $project = new_project();
    my %vars = (NAME => "O'Brien \\ \xc3\xa9", STAGE => 'cptler', CONFIGURATION => 'Host',
                EXECMODE => 'NORMAL', INTDIR => 'Host', OUTDIR => 'Host',
                LOGFILENAME => "$project/intermediates_files7.log",
                OBJECTS => ['/p/a.o', "it's.o"]);
    my $env = write_env($project, %vars);
    my $r = run_script('Step.pl', [$env, 'Node'], cwd => $project);
    is($r->{exit}, 0, 'plain assignments load') or diag($r->{err});
    my $vars = read_calls($project)->[0]{vars};
    is($vars->{$_}, $vars{$_}, "\$$_ reads back") for qw(NAME STAGE CONFIGURATION EXECMODE INTDIR OUTDIR LOGFILENAME);
    is_deeply($vars->{OBJECTS}, $vars{OBJECTS}, '@OBJECTS reads back');
    is($vars->{PROJECT_PATH}, $project, '$PROJECT_PATH reads back');
}

# A relative environment file name is found from the working directory (not through @INC).
{
    my $project = new_project();
    write_env($project, NAME => 'rel', _file => 'env.pl');
    my $r = run_script('Step.pl', ['env.pl', 'rel'], cwd => $project);
    is($r->{exit}, 0, 'a relative environment file name loads');
    is(read_calls($project)->[0]{vars}{NAME}, 'rel', 'and its variables are read');
}

# Only the node name: no environment file, the working directory is the project.
{
    my $project = new_project();
    my $r = run_script('Step.pl', ['Lonely'], cwd => $project);
    is($r->{exit}, 0, 'a node name alone runs');
    my $call = read_calls($project)->[0];
    is($call->{load}, 'none', 'no environment file was loaded');
    is($call->{node}, 'Lonely', 'the only argument is the node name');
    is($call->{env_copy}, undef, 'nothing is copied');
    ok(!defined $call->{vars}{NAME}, 'no variable is defined');
}

# No argument at all: usage and exit 2, nothing recorded.
{
    my $project = new_project();
    my $r = run_script('Step.pl', [], cwd => $project);
    is($r->{exit}, 2, 'no argument: exit 2');
    like($r->{err}, qr/^usage: Step\.pl/, 'no argument: usage line');
    is(scalar @{ read_calls($project) }, 0, 'no argument: nothing recorded');
}

done_testing;
