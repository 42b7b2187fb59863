# SystemTest.pl's run mode over real processes: tester occurrences started from the deployment
# rows meet at their rendezvous through the coordinator, the trace records reach the run's
# trace file and the live channel, and one verdict is written. No run hangs.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use IO::Select;
use IO::Socket::INET;
use Test::More;

# A tester: says hello, traces, meets at each rendezvous named in TESTER_RDV, then ends with
# TESTER_EXIT (a "crash" dies before its first rendezvous).
my $tester = <<'PL';
#!/usr/bin/perl
use strict;
use warnings;
use IO::Socket::INET;
my ($host, $port) = split /:/, $ENV{GRAVIK_RDV};
my $s = IO::Socket::INET->new(PeerAddr => $host, PeerPort => $port) or die "no coordinator\n";
$s->autoflush(1);
my $me = "$ENV{GRAVIK_TESTER}#$ENV{GRAVIK_OCC_ID}";
print $s "HELLO $me\n";
print $s "TRACE start $ENV{GRAVIK_INSTANCE}\n";
exit 3 if ($ENV{"CRASH_$ENV{GRAVIK_TESTER}"} || '') eq '1';
for my $rdv (split /,/, $ENV{TESTER_RDV} || '') {
    print $s "RDV $rdv\n";
    my $answer = <$s>;
    exit 4 unless defined $answer && $answer =~ /\AGO /;
    print $s "TRACE passed $rdv\n";
}
exit 0;
PL

sub project_with_testers {
    my $project = new_project();
    mkdir "$project/out";
    for my $name (qw(client server)) {
        write_file("$project/out/$name", $tester);
        chmod 0755, "$project/out/$name";
    }
    return $project;
}

sub env_text {
    my ($project, %a) = @_;
    my $rows = join(",\n", map {
        my ($name, $inst, $delay, $n, $occ, $host) = @$_;
        "['$name', '$inst', $delay, $n, $occ, '$host', 10000, '', 'int', 'out', '']"
    } @{ $a{rows} });
    my $rdvs = join(",\n", map { "['$_->[0]', $_->[1]]" } @{ $a{rdv} || [] });
    my $text = "\$PROJECT_PATH='$project';\n\$NAME='System';\n\$STAGE='e';\n\$INTDIR='int';\n"
             . "\$LOGFILENAME='$project/run.log';\n\$VT_RDV_TIMEOUT=5;\n"
             . (defined $a{channel} ? "\$ZDF_CHANNEL=$a{channel};\n" : '')
             . "\@VT_DEP_CONF=(\n$rows\n);\n\@VT_RDV_CONF=(\n$rdvs\n);\n1;\n";
    return write_file("$project/environment_System.pl", $text);
}

sub run_system {
    my ($project, %env) = @_;
    local $ENV{TESTER_RDV} = $env{rdv_names} // 'up';
    local $ENV{CRASH_server} = $env{crash} ? '1' : '';
    my $t0 = time;
    my $r = run_script('SystemTest.pl', ["$project/environment_System.pl", 'System'], cwd => $project);
    $r->{seconds} = time - $t0;
    return $r;
}

# Client and server meet at one rendezvous: one ok verdict, the trace file logged.
{
    my $project = project_with_testers();
    env_text($project, rows => [['client', 'client', 0, 1, 0, '127.0.0.1'], ['server', 'server', 100, 2, 5, 'localhost']],
             rdv => [['up', 3]]);
    my $r = run_system($project);
    is($r->{exit}, 0, 'the run succeeds') or diag($r->{err});
    like(read_file("$project/int/System.zrd"), qr/state="ok"/, 'the verdict is ok');
    my $zdf = read_file("$project/int/System.zdf");
    like($zdf, qr/^client#0 start client$/m, 'the client traced under its occurrence id');
    like($zdf, qr/^server#5 start server$/m, 'the first server occurrence takes occId');
    like($zdf, qr/^server#6 passed up$/m, 'the second server occurrence follows');
    like($zdf, qr/^RDV up 3$/m, 'the rendezvous completed with its count');
    is(read_file("$project/run.log"), "DUM ./int/System.zri\nDUM ./int/System.ztc\nZRD ./int/System.zrd\nZTA ./int/System.zdf\n",
       'the results for Clean alone (no post-processing list), report and trace logged');
}

# A crashing tester fails the verdict and releases the one waiting for it; a count that
# cannot be reached fails naming the rendezvous; neither run hangs.
for my $case (['crash', 1, [['up', 2]]], ['count too high', 0, [['up', 5]]]) {
    my ($label, $crash, $rdv) = @$case;
    my $project = project_with_testers();
    env_text($project, rows => [['client', 'client', 0, 1, 0, ''], ['server', 'server', 0, 1, 1, '']], rdv => $rdv);
    my $r = run_system($project, crash => $crash);
    is($r->{exit}, 0, "$label: the script itself succeeds") or diag($r->{err});
    like(read_file("$project/int/System.zrd"), qr/state="failed"/, "$label: the verdict fails");
    like($r->{err}, qr/rendezvous up: cannot complete/, "$label: the rendezvous is named");
    like($r->{err}, qr/occurrence server#1 ended with 3/, "$label: the crash is told") if $crash;
    cmp_ok($r->{seconds}, '<', 5, "$label: released without waiting for the timeout");
}

# A row on another machine ends the run naming it.
{
    my $project = project_with_testers();
    env_text($project, rows => [['client', 'client', 0, 1, 0, '127.0.0.1'], ['server', 'server', 0, 1, 1, '10.1.2.3']]);
    my $r = run_system($project);
    is($r->{exit}, 1, 'a remote row fails the run');
    like($r->{err}, qr/deployment row 2 \(server\): the network node 10\.1\.2\.3 is not this machine/, 'the row is named');
    ok(!-e "$project/int/System.zrd", 'no verdict is written');
}

# The trace records reach the live channel as they are made.
{
    my $listen = IO::Socket::INET->new(LocalAddr => '127.0.0.1', LocalPort => 0, Listen => 1) or die $!;
    my $project = project_with_testers();
    env_text($project, rows => [['client', 'client', 0, 1, 0, ''], ['server', 'server', 0, 1, 1, '']],
             channel => $listen->sockport);
    my $pid = fork;
    if (!$pid) {
        my $c = $listen->accept;
        open my $out, '>', "$project/live.txt" or die;
        print $out $_ while <$c>;
        close $out;
        exit 0;
    }
    my $r = run_system($project);
    waitpid $pid, 0;
    is($r->{exit}, 0, 'the followed run succeeds') or diag($r->{err});
    is(read_file("$project/live.txt"), read_file("$project/int/System.zdf"), 'the channel got every record');
}

# Without the execution step, or without rows, nothing is started.
{
    my $project = project_with_testers();
    write_file("$project/environment_System.pl", "\$PROJECT_PATH='$project';\n\$STAGE='r';\n\@VT_DEP_CONF=(['client','',0,1,0,'',1,'','int','out','']);\n1;\n");
    my $r = run_system($project);
    is($r->{exit}, 0, 'no execution step: success');
    ok(!-e "$project/int/System.zdf", 'no execution step: nothing ran');
}

done_testing();
