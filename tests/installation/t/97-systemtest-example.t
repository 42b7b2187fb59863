# The system example's run as a user makes it, one change at a time: its API and script
# copied, the testers built with TestScript.pl and gcc, the deployment run by SystemTest.pl.
# The checks compare in the call's type, every started tester gives its own result, the
# rendezvous and each tester are bounded in time, a tester's name may hold a blank, and
# every address of this machine deploys.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use File::Path ();
use Sys::Hostname ();
use Test::More;

plan skip_all => 'gcc is not installed' unless grep { -x "$_/gcc" } split /:/, $ENV{PATH};

my $example = "$FindBin::Bin/../../../examples/system";

# A copy of the example's API and script, `edit` (a sub) changing their texts, the API built.
sub example {
    my (%edit) = @_;
    my $project = new_project();
    File::Path::make_path("$project/api", "$project/tests");
    my %text = map { $_ => read_file("$example/$_") } qw(api/order.c api/order.h tests/order.zsy);
    $edit{$_}->(\$text{$_}) for grep { $edit{$_} } keys %text;
    write_file("$project/$_", $text{$_}) for keys %text;
    system('gcc', '-c', '-o', "$project/api/order.o", "$project/api/order.c") == 0 or die 'cannot build the API';
    return $project;
}

# The tester NAME for INSTANCE, built into out/ as TestScript.pl builds it.
sub build_tester {
    my ($project, $name, $instance) = @_;
    (my $tag = $name) =~ s/\W/_/g;
    write_file("$project/environment_$tag.pl",
               "\$PROJECT_PATH='$project';\n\$NAME='$name';\n\$FILENAME='tests/order.zsy';\n\$INTDIR='int';\n"
               . "\$OUTDIR='out';\n\$LOGFILENAME='$project/$tag.log';\n\$VT_INSTANCE='$instance';\n"
               . "\@OBJECTS=('$project/api/order.o');\n1;\n");
    my $r = run_script('TestScript.pl', ["$project/environment_$tag.pl", $name], cwd => $project);
    die "cannot build $name: $r->{err}$r->{out}" if $r->{exit};
    return $r;
}

# The example's deployment rows: [tester, instance, occId, host].
my @rows = (['client', 'client', 0, '127.0.0.1'], ['server', 'server', 1, '127.0.0.1']);

sub deployment {
    my (@list) = @_;
    return "\@VT_DEP_CONF=(" . join(",\n", map {
        my ($tester, $instance, $occ, $host) = @$_;
        "['$tester','$instance',0,1,$occ,'$host',10000,'','int','out','']"
    } @list) . ");\n\@VT_RDV_CONF=(['ready', 2]);\n";
}

# SystemTest.pl for the node Meet: `lines` the rest of its environment.
sub meet {
    my ($project, $lines, %env) = @_;
    write_file("$project/environment_Meet.pl", "\$PROJECT_PATH='$project';\n\$NAME='Meet';\n\$INTDIR='int';\n"
                                               . "\$LOGFILENAME='$project/Meet.log';\n${lines}1;\n");
    my $t0 = time;
    my $r = run_script('SystemTest.pl', ["$project/environment_Meet.pl", 'Meet'], cwd => $project, env => \%env);
    $r->{seconds} = time - $t0;
    $r->{$_} = read_file("$project/int/Meet.$_") // '' for qw(zrd zdf ztc);
    return $r;
}

sub run_meet {
    my ($project, %a) = @_;
    build_tester($project, 'client', 'client');
    build_tester($project, 'server', 'server');
    return meet($project, "\$STAGE='e';\n" . ($a{lines} || '') . deployment(@{ $a{rows} || \@rows }), %{ $a{env} || {} });
}

sub discount {
    my ($expected) = @_;
    return ('api/order.c' => sub { ${ $_[0] } .= "double order_discount(int q) { return q >= 10 ? 0.9 : 1.0; }\n" },
            'api/order.h' => sub { ${ $_[0] } =~ s/#endif/double order_discount(int q);\n#endif/ },
            'tests/order.zsy' => sub { ${ $_[0] } =~ s/(    CALL order_price\(0, 4\) == 0\n)/$1    CALL order_discount(10) == $expected\n/ });
}

# A floating result compares as a floating value and is shown as one: 0.9 is not 0.5, though
# both have the integer part 0.
for my $case (['0.5', 'failed', 'FAILED order_discount(10) == 0.5 = 0.90000000000000002 (expected 0.5)'],
              ['0.9', 'ok', 'ok order_discount(10) == 0.9 = 0.90000000000000002 (expected 0.90000000000000002)']) {
    my ($expected, $state, $record) = @$case;
    my $r = run_meet(example(discount($expected)));
    is($r->{exit}, 0, "discount $expected: the run completes") or diag($r->{err});
    like($r->{zrd}, qr/state="$state"/, "discount $expected: verdict $state");
    like($r->{zdf}, qr/^client#0 \Q$record\E$/m, "discount $expected: the trace shows the value in its type");
    like($r->{zdf}, qr/^client#0 \Q$record\E\n(?:.*\n)*END client#0 /m, "discount $expected: traced before the end");
}

# Two rows with one occurrence id: the client that crashes is not overwritten by the one that
# passes; each started process has its own test case.
{
    my $project = example('api/order.c' => sub {
        ${ $_[0] } =~ s/\A/#include <fcntl.h>\n#include <stdlib.h>\n/;
        ${ $_[0] } =~ s/(int order_price\(int quantity, int unit_price\)\n\{\n)/$1    if (open("crash.flag", O_CREAT | O_EXCL | O_WRONLY, 0600) >= 0)\n        abort();\n/;
    });
    my $r = run_meet($project, rows => [$rows[0], @rows]);
    is($r->{exit}, 0, 'twice occurrence 0: the run completes') or diag($r->{err});
    like($r->{err}, qr/occurrence client#0 died of signal 6/, 'the crash is told');
    like($r->{zrd}, qr/state="failed"/, 'the crash fails the verdict');
    like($r->{out}, qr/SystemTest\.pl: 3 occurrences, verdict failed/, 'three processes are counted');
    my @cases = $r->{ztc} =~ /^TC "client" 0 .*$/mg;
    is(scalar @cases, 2, 'one test case per started client');
    is(join('|', sort map { (split / /)[-1] } @cases), '0|134', 'one passed, one crashed');
}

# The rendezvous waits the receive timeout; each tester is bounded by GRAVIK_TIME_LIMIT and
# killed with its process group, so the verdict fails within the limits.
{
    my $project = example('api/order.c' => sub {
        ${ $_[0] } =~ s/\A/#include <stdio.h>\n#include <unistd.h>\n/;
        ${ $_[0] } =~ s/(int order_in_stock\(int quantity\)\n\{\n)/$1    if (quantity > 100 && getenv("HANG")) {\n        FILE* f;\n        pid_t child = fork();\n        if (child == 0)\n            for (;;) pause();\n        f = fopen("grandchild.pid", "w");\n        fprintf(f, "%d\\n", (int)child);\n        fclose(f);\n        for (;;) {}\n    }\n    if (quantity > 100)\n        sleep(30);\n/;
        ${ $_[0] } =~ s/\A/#include <stdlib.h>\n/;
    });
    my $r = run_meet($project, lines => "\$KXS_INTERRECV_TIMEOUT=3;\n", env => { GRAVIK_TIME_LIMIT => 8 });
    is($r->{exit}, 0, 'slow server: the run completes') or diag($r->{err});
    like($r->{err}, qr/rendezvous ready: timed out after 3 s/, 'the rendezvous waits the receive timeout');
    like($r->{err}, qr/occurrence server#1 killed after 8 s/, 'the sleeping server is killed at the limit');
    like($r->{zrd}, qr/state="failed"/, 'the verdict fails');
    cmp_ok($r->{seconds}, '<', 20, 'within the limit, not after 30 s');

    $r = meet($project, "\$STAGE='e';\n" . deployment(@rows), GRAVIK_TIME_LIMIT => 3, HANG => 1);
    is($r->{exit}, 0, 'hung server: the run completes') or diag($r->{err});
    like($r->{err}, qr/occurrence server#1 killed after 3 s \(GRAVIK_TIME_LIMIT\)/, 'the hung server is killed at the limit');
    like($r->{zrd}, qr/state="failed"/, 'the verdict fails');
    cmp_ok($r->{seconds}, '<', 12, 'within the limit, not after 300 s');
    my $grandchild = read_file("$project/grandchild.pid");
    ok($grandchild && $grandchild =~ /\A(\d+)\n\z/, 'the server started a child');
    my $alive = 1;
    for (1 .. 40) {
        last unless $alive = kill 0, int($grandchild || 0);
        select undef, undef, undef, 0.05;
    }
    ok(!$alive, "the server's process group is killed with it");
}

# The rendezvous limit's setting: the override, the receive timeout (0 stands for 30), else 300.
{
    my $check = 'use lib "' . installation() . '/scripts/lib"; use Deploy; print Deploy::rendezvous_timeout()';
    for my $case ([undef, 3, 3], [undef, 0, 30], [undef, undef, 300], [5, 3, 5], ['', 7, 7]) {
        my ($override, $receive, $expected) = @$case;
        my $vars = join '', map { defined $_->[1] ? "\$main::$_->[0]='$_->[1]'; " : '' }
                                ['VT_RDV_TIMEOUT', $override], ['KXS_INTERRECV_TIMEOUT', $receive];
        open my $perl, '-|', $^X, '-e', "$vars $check" or die "cannot run perl: $!";
        my $got = do { local $/; <$perl> };
        close $perl;
        is($got, $expected, 'VT_RDV_TIMEOUT ' . ($override // 'unset') . ', KXS_INTERRECV_TIMEOUT '
                            . ($receive // 'unset') . ": $expected s");
    }
}

# A tester whose name holds a blank is started under the name its build gave it, in the direct
# run and through the supervision script.
{
    my $project = example();
    my $built = build_tester($project, 'my client', 'client');
    like($built->{out}, qr{-o \Q$project\E/out/my_client }, 'the build names it my_client');
    build_tester($project, 'server', 'server');
    my @named = (['my client', 'client', 0, '127.0.0.1'], $rows[1]);
    my $r = meet($project, "\$STAGE='e';\n" . deployment(@named));
    is($r->{exit}, 0, 'direct run: completes') or diag($r->{err});
    like($r->{zrd}, qr/state="ok"/, 'direct run: the tester ran and passed');
    like($r->{zdf}, qr/^my client#0 ok order_price\(3, 4\) == 12 = 12 \(expected 12\)$/m, 'direct run: its trace');

    my $g = meet($project, "\$KXS_GENERATE_DEP=1;\n\$KXS_GENERATED_ZSV='sup.zsv';\n" . deployment(@named));
    is($g->{exit}, 0, 'the supervision script is written') or diag($g->{err});
    write_file("$project/environment_sup.pl",
               "\$PROJECT_PATH='$project';\n\$NAME='sup.zsv';\n\$FILENAME='sup.zsv';\n\$STAGE='e';\n\$INTDIR='int';\n"
               . "\$OUTDIR='out';\n\$LOGFILENAME='$project/sup.log';\n1;\n");
    my $s = run_script('TestScript.pl', ["$project/environment_sup.pl", 'sup.zsv'], cwd => $project);
    is($s->{exit}, 0, 'supervised run: completes') or diag($s->{err});
    unlike($s->{err} // '', qr/cannot start/, 'supervised run: the tester starts');
    like(read_file("$project/int/sup.ztc"), qr/^TC "my client" 0 2 0 0$/m, 'supervised run: the tester passed');
}

# This machine under another loopback address (the tester speaks from it) or under its own
# name deploys; a remote host keeps its refusal (94-systemtest-run.t).
for my $case (['127.0.0.2', 1], [Sys::Hostname::hostname(), 0]) {
    my ($host, $bound) = @$case;
    my %edit;
    if ($bound) {
        # The server checks that its coordinator socket speaks from the row's address.
        %edit = ('api/order.c' => sub {
                     ${ $_[0] } = "#include <arpa/inet.h>\n#include <sys/socket.h>\n${ $_[0] }"
                                . "int order_bound(void)\n{\n    int fd;\n    for (fd = 3; fd < 64; ++fd) {\n"
                                . "        struct sockaddr_in a;\n        socklen_t n = sizeof a;\n"
                                . "        if (getsockname(fd, (struct sockaddr*)&a, &n) == 0 && a.sin_family == AF_INET\n"
                                . "            && a.sin_addr.s_addr == inet_addr(\"127.0.0.2\"))\n            return 1;\n"
                                . "    }\n    return 0;\n}\n";
                 },
                 'api/order.h' => sub { ${ $_[0] } =~ s/#endif/int order_bound(void);\n#endif/ },
                 'tests/order.zsy' => sub { ${ $_[0] } =~ s/(    CALL order_in_stock\(3\) == 1\n)/$1    CALL order_bound() == 1\n/ });
    }
    my $r = run_meet(example(%edit), rows => [$rows[0], ['server', 'server', 1, $host]]);
    is($r->{exit}, 0, "server on $host: the run completes") or diag($r->{err});
    unlike($r->{err} // '', qr/is not this machine/, "server on $host: this machine");
    like($r->{zrd}, qr/state="ok"/, "server on $host: verdict ok") or diag($r->{zdf});
    like($r->{zdf}, qr/^server#1 ok order_bound\(\) == 1 /m, 'the server speaks from 127.0.0.2') if $bound;
}

done_testing();
