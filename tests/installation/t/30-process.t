# Ending abnormally and sleeping: a self-sent KILL, sleep that lasts as long as asked and can be
# ended from outside at once, and calls recorded before the behaviour so a killed run is known.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;
use Time::HiRes qw(time sleep);

sub prepare {
    my ($control) = @_;
    my $project = new_project();
    write_control($project, { N => $control });
    return ($project, write_env($project, NAME => 'N'));
}

{
    my ($project, $env) = prepare({ stdout => 'before', signal => 'KILL', exit => 0 });
    my $r = run_script('Step.pl', [$env, 'N'], cwd => $project);
    is($r->{signal}, 9, 'signal KILL: the process ends by signal 9');
    is($r->{exit}, undef, 'signal KILL: no exit status');
    is($r->{out}, "before\n", 'output before the signal arrives');
    is(scalar @{ read_calls($project) }, 1, 'the killed call is recorded');
}

{
    my ($project, $env) = prepare({ sleep => 0.4, exit => 3 });
    my $t0 = time;
    my $r = run_script('Step.pl', [$env, 'N'], cwd => $project);
    my $took = time - $t0;
    is($r->{exit}, 3, 'sleep, then the exit code');
    cmp_ok($took, '>=', 0.4, 'sleep lasts at least as long as asked');
}

# A long sleep ended from outside: the call is already recorded and the end is prompt.
{
    my ($project, $env) = prepare({ stdout => 'sleeping', sleep => 30 });
    my $run = start_script('Step.pl', [$env, 'N'], cwd => $project);
    my $deadline = time + 10;
    sleep 0.05 until @{ read_calls($project) } || time > $deadline;
    is(scalar @{ read_calls($project) }, 1, 'recorded while sleeping');
    my $t0 = time;
    kill 'TERM', $run->{pid};
    my $r = finish_script($run);
    is($r->{signal}, 15, 'the sleeping script ends by the signal sent');
    cmp_ok(time - $t0, '<', 5, 'and ends at once');
    is($r->{out}, "sleeping\n", 'its output came before the sleep');
}

done_testing;
