# The call list and the copies of the environment file: one JSON line per call with its fields,
# sequence numbers in line order, copies named after the sequence, the script and the node, and
# appending under a lock when scripts run at once.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;
use Fcntl qw(:flock);
use Time::HiRes qw(time sleep);

{
    my $project = new_project();
    my $env = write_env($project, NAME => 'a/b c', STAGE => 'e', _file => 'environment_node9.pl');
    my $r1 = run_script('Step.pl', [$env, 'a/b c'], cwd => $project);
    my $r2 = run_script('Echo.pl', [$env, 'a/b c'], cwd => $project);
    is_deeply([$r1->{exit}, $r2->{exit}], [0, 0], 'two calls run');
    my $calls = read_calls($project);
    is(scalar @$calls, 2, 'one line per call');
    my ($c1, $c2) = @$calls;
    is_deeply([map { $_->{seq} } @$calls], [1, 2], 'sequence numbers follow the lines');
    is_deeply([map { $_->{script} } @$calls], ['Step', 'Echo'], 'script names');
    is_deeply($c1->{argv}, [$env, 'a/b c'], 'all arguments');
    is($c1->{env_file}, $env, 'environment file as given');
    is($c1->{node}, 'a/b c', 'node name');
    is($c1->{cwd}, $project, 'working directory');
    is($c1->{project}, $project, 'project directory');
    isnt($c1->{pid}, $c2->{pid}, 'process ids');
    is($c1->{ppid}, $$, 'parent process id');
    is($c1->{env_copy}, "$project/standin-env/0001-Step-a_b_c.pl", 'copy named seq-script-node, the node made file-safe');
    is($c2->{env_copy}, "$project/standin-env/0002-Echo-a_b_c.pl", 'second copy');
    is(read_file($c1->{env_copy}), read_file($env), 'the copy holds the environment file');
    unlink $env;
    ok(-f $c1->{env_copy}, 'the copy outlives the deleted original');
}

# Several scripts blocked on the lock at once: when it is released every call is appended whole,
# with distinct sequence numbers and distinct copies.
{
    my $project = new_project();
    write_control($project, { '*' => { stdout => 'done' } });
    my $env = write_env($project, NAME => 'N');
    open my $lock, '+>>', "$project/standin-calls.jsonl" or die $!;
    flock $lock, LOCK_EX or die $!;
    my @runs = map { start_script('Step.pl', [$env, "N$_"], cwd => $project, tag => $_) } 1 .. 6;
    sleep 0.5;
    is(-s "$project/standin-calls.jsonl", 0, 'no script writes while the lock is held');
    is(scalar(grep { waitpid($_->{pid}, 1) == 0 } @runs), 6, 'all six wait for the lock');
    close $lock;
    my @results = map { finish_script($_) } @runs;
    is_deeply([map { $_->{exit} } @results], [(0) x 6], 'all six end');
    my $calls = read_calls($project);
    is(scalar @$calls, 6, 'six whole JSON lines');
    is_deeply([sort { $a <=> $b } map { $_->{seq} } @$calls], [1 .. 6], 'distinct sequence numbers');
    is_deeply([map { $_->{seq} } @$calls], [1 .. 6], 'in line order');
    is_deeply([sort map { $_->{node} } @$calls], [map { "N$_" } 1 .. 6], 'every node once');
    my %copies = map { $_->{env_copy} => 1 } @$calls;
    is(scalar(grep { -f } keys %copies), 6, 'six distinct copies');
}

# Two scripts running at once, many times over: the call list stays whole.
{
    my $project = new_project();
    my $env = write_env($project, NAME => 'N');
    my @runs;
    for my $i (1 .. 20) {
        push @runs, start_script('Echo.pl', [$env, "A$i"], cwd => $project, tag => "a$i"),
                    start_script('Step.pl', [$env, "B$i"], cwd => $project, tag => "b$i");
        finish_script($_) for splice @runs;
    }
    my $calls = read_calls($project);
    is(scalar @$calls, 40, 'forty calls in pairs: forty lines that parse');
    is_deeply([map { $_->{seq} } @$calls], [1 .. 40], 'sequence numbers without gap or repeat');
}

done_testing;
