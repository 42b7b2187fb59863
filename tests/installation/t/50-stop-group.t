# Stop.pl: its three arguments, its node taken from $NAME, and the "stop" behaviour of the node's
# entry. Group.pl: the group lists are recorded and the control file applies as for steps.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

{
    my $project = new_project();
    write_control($project, { Slow => { sleep => 30, stop => { stdout => 'stopping', exit => 0 } },
                              Stubborn => { stop => { stderr => 'refused', exit => 7 } } });
    my $env = write_env($project, NAME => 'Slow');
    my $r = run_script('Stop.pl', [$env, '4242', 'Application.pl'], cwd => $project);
    is($r->{exit}, 0, 'Stop.pl ends at once (the node\'s own sleep is not its behaviour)');
    is($r->{out}, "stopping\n", 'Stop.pl applies the "stop" entry of the node');
    my $call = read_calls($project)->[0];
    is($call->{script}, 'Stop', 'recorded as Stop');
    is($call->{node}, 'Slow', 'the node is $NAME of the environment');
    is($call->{stop_pid}, '4242', 'the process id');
    is($call->{stop_script}, 'Application.pl', 'the node script name');
    is($call->{env_copy}, "$project/standin-env/0001-Stop-Slow.pl", 'the environment is copied');

    $env = write_env($project, NAME => 'Stubborn', _file => 'e2.pl');
    $r = run_script('Stop.pl', [$env, '1', 'Step.pl'], cwd => $project);
    is($r->{exit}, 7, 'a configured failure of the stop script');
    is($r->{err}, "refused\n", 'with its message');

    $env = write_env($project, NAME => 'Other', _file => 'e3.pl');
    $r = run_script('Stop.pl', [$env, '1', 'Step.pl'], cwd => $project);
    is_deeply([$r->{exit}, $r->{out}], [0, ''], 'no "stop" entry: records and exits 0');
}

for my $argv ([], ['env.pl'], ['env.pl', '1'], ['env.pl', '1', 'Step.pl', 'extra']) {
    my $project = new_project();
    my $r = run_script('Stop.pl', $argv, cwd => $project);
    is($r->{exit}, 2, "Stop.pl with " . scalar(@$argv) . " arguments: exit 2");
    like($r->{err}, qr/^usage: Stop\.pl ENVIRONMENT_FILE PID NODE_SCRIPT/, 'usage line');
}

# Group.pl: the lists as the group writes them, names with quotes included.
{
    my $project = new_project();
    write_control($project, { Tests => { stdout => 'group step', exit => 1 } });
    my $env = "$project/environment_node5.pl";
    write_file($env, join '', "\$PROJECT_PATH='$project';\n", "\$NAME='Tests';\n",
               "\$STAGE='er';\n", "\@FDCFILES=('/prj/Unit1.zcs');\n", "\@TIOFILES=();\n",
               "\@RODFILES=();\n", "\@NODENAMES=('Unit1','O\\'Brien');\n", "\n1;\n");
    my $r = run_script('Group.pl', [$env, 'Tests'], cwd => $project);
    is($r->{exit}, 1, 'Group.pl behaves from the control file');
    is($r->{out}, "group step\n", 'with its output');
    my $vars = read_calls($project)->[0]{vars};
    is_deeply($vars->{FDCFILES}, ['/prj/Unit1.zcs'], '@FDCFILES');
    is_deeply($vars->{TIOFILES}, [], '@TIOFILES empty');
    is_deeply($vars->{RODFILES}, [], '@RODFILES empty');
    is_deeply($vars->{NODENAMES}, ['Unit1', "O'Brien"], '@NODENAMES with a quoted name');
    is($vars->{STAGE}, 'er', '$STAGE');
}

# A group without the coverage lists: they are null, not empty.
{
    my $project = new_project();
    my $env = write_env($project, NAME => 'G', RODFILES => [], NODENAMES => []);
    run_script('Group.pl', [$env, 'G'], cwd => $project);
    my $vars = read_calls($project)->[0]{vars};
    ok(!defined $vars->{FDCFILES} && !defined $vars->{TIOFILES}, 'lists not written are null');
    is_deeply([$vars->{RODFILES}, $vars->{NODENAMES}], [[], []], 'empty lists are empty');
}

done_testing;
