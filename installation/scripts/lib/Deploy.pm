package Deploy;

# The run of a system test on this machine: every deployment row starts, after its delay, its
# number of tester occurrences as local processes; a rendezvous coordinator (a loopback TCP
# listener) holds each rendezvous until its count has arrived, gathers the trace records into
# the run's trace file and sends them live to the trace channel. The documentation is at the
# end of the file (perldoc Deploy.pm).

use strict;
use warnings;

use IO::Select;
use IO::Socket::INET;
use POSIX ();
use Time::HiRes ();

our $VERSION = '1.00';

my %LOCAL = map { $_ => 1 } ('', '127.0.0.1', 'localhost', '::1');

# The rows a run can start: [tester, instance, delay, number, occId, host, port, hostdir,
# intdir, outdir, zri]. Dies naming the first row whose network node is not this machine.
sub check_rows {
    my (@rows) = @_;
    for my $i (0 .. $#rows) {
        my $host = defined $rows[$i][5] ? $rows[$i][5] : '';
        next if $LOCAL{$host};
        die sprintf("SystemTest.pl: deployment row %d (%s): the network node %s is not this machine; "
                    . "only local deployment is supported\n", $i + 1, $rows[$i][0], $host);
    }
}

# Runs the occurrences. %a: rows (array of rows), rendezvous (array of [name, count]), program
# (sub taking a row, giving the tester's program path), zdf (trace file path), channel (port or
# 0), timeout (seconds a rendezvous may wait), run_timeout (seconds for the whole run).
# Returns { passed => bool, failures => [texts], occurrences => n }.
sub run {
    my (%a) = @_;
    local $SIG{PIPE} = 'IGNORE';    # a tester gone before its answer
    my %count = map { $_->[0] => int($_->[1]) } grep { ref eq 'ARRAY' && $_->[1] } @{ $a{rendezvous} || [] };
    my $timeout = $a{timeout} || 20;
    my $runTimeout = $a{run_timeout} || 300;

    my $listen = IO::Socket::INET->new(LocalAddr => '127.0.0.1', LocalPort => 0, Listen => 64, ReuseAddr => 1,
                                       Proto => 'tcp')
        or die "SystemTest.pl: cannot open the rendezvous coordinator: $!\n";
    my $port = $listen->sockport;

    open my $zdf, '>', $a{zdf} or die "SystemTest.pl: cannot write $a{zdf}: $!\n";
    $zdf->autoflush(1);
    my $live;
    if ($a{channel}) {
        $live = IO::Socket::INET->new(PeerAddr => '127.0.0.1', PeerPort => $a{channel}, Proto => 'tcp');
        print STDERR "SystemTest.pl: no live trace, the channel $a{channel} does not answer\n" unless $live;
    }
    my $trace = sub {
        my ($line) = @_;
        print $zdf "$line\n";
        if ($live) {
            local $SIG{PIPE} = 'IGNORE';
            $live->print("$line\n") or undef $live;
        }
    };

    my @pending;    # [start time, row, occurrence id]
    my $start = Time::HiRes::time();
    for my $row (@{ $a{rows} }) {
        for my $k (0 .. int($row->[3] || 0) - 1) {
            push @pending, [$start + ($row->[2] || 0) / 1000, $row, int($row->[4] || 0) + $k];
        }
    }
    my $total = @pending;
    my (%children, %result, @failures);
    my $select = IO::Select->new($listen);
    my (%buffer, %who);    # socket -> text read, socket -> "tester#occ"
    my %waiting;           # rendezvous -> [sockets], with the time of the first arrival
    my %firstArrival;
    my $failed = 0;

    my $fail_rendezvous = sub {
        my ($name, $why) = @_;
        push @failures, "rendezvous $name: $why";
        $trace->("FAIL rendezvous $name: $why");
        for my $s (@{ delete $waiting{$name} || [] }) {
            local $SIG{PIPE} = 'IGNORE';
            $s->print("FAIL $name\n");
        }
        delete $firstArrival{$name};
    };

    # Reads what the occurrences sent; the number of sockets that had something.
    my $pump = sub {
        my ($wait) = @_;
        my @ready = $select->can_read($wait);
        for my $s (@ready) {
            if ($s == $listen) {
                my $c = $listen->accept or next;
                $select->add($c);
                $buffer{$c} = '';
                next;
            }
            my $n = sysread $s, my $chunk, 4096;
            if (!$n) {
                $select->remove($s);
                for my $name (keys %waiting) {
                    $waiting{$name} = [grep { $_ != $s } @{ $waiting{$name} }];
                }
                close $s;
                next;
            }
            $buffer{$s} .= $chunk;
            while ($buffer{$s} =~ s/\A([^\n]*)\n//) {
                my $line = $1;
                if ($line =~ /\AHELLO (\S+)/) {
                    $who{$s} = $1;
                } elsif ($line =~ /\ATRACE (.*)\z/) {
                    $trace->(($who{$s} || '?') . " $1");
                } elsif ($line =~ /\ARDV (\S+)/) {
                    my $name = $1;
                    push @{ $waiting{$name} }, $s;
                    $firstArrival{$name} //= Time::HiRes::time();
                    my $need = exists $count{$name} ? $count{$name} : $total;
                    if (@{ $waiting{$name} } >= $need) {
                        $trace->("RDV $name " . scalar(@{ $waiting{$name} }));
                        $_->print("GO $name\n") for @{ delete $waiting{$name} };
                        delete $firstArrival{$name};
                    }
                }
            }
        }

        return scalar @ready;
    };

    while (1) {
        my $now = Time::HiRes::time();
        while (@pending && $pending[0][0] <= $now) {
            my ($t, $row, $occ) = @{ shift @pending };
            my $program = $a{program}->($row);
            my $pid = fork;
            die "SystemTest.pl: cannot start $program: $!\n" unless defined $pid;
            if (!$pid) {
                close $listen;
                $ENV{GRAVIK_RDV} = "127.0.0.1:$port";
                $ENV{GRAVIK_OCC_ID} = $occ;
                $ENV{GRAVIK_INSTANCE} = defined $row->[1] ? $row->[1] : '';
                $ENV{GRAVIK_TESTER} = $row->[0];
                exec { $program } $program, $occ or do {
                    print STDERR "SystemTest.pl: cannot start $program: $!\n";
                    POSIX::_exit(127);
                };
            }
            $children{$pid} = "$row->[0]#$occ";
            @pending = sort { $a->[0] <=> $b->[0] } @pending;
        }

        $pump->(0.05);

        while ((my $pid = waitpid(-1, POSIX::WNOHANG())) > 0) {
            my $name = delete $children{$pid};
            next unless defined $name;
            my $status = $?;
            $result{$name} = $status;
            if ($status) {
                my $why = ($status & 127) ? 'died of signal ' . ($status & 127) : 'ended with ' . ($status >> 8);
                push @failures, "occurrence $name $why";
                $trace->("END $name failed");
            } else {
                $trace->("END $name ok");
            }
        }

        # A rendezvous that can no longer complete: every living occurrence waits, or it waited
        # too long.
        my $now2 = Time::HiRes::time();
        my $alive = keys %children;
        my $held = 0;
        $held += @{ $waiting{$_} } for keys %waiting;
        for my $name (sort keys %waiting) {
            next unless @{ $waiting{$name} };
            if (!@pending && $held >= $alive) {
                $fail_rendezvous->($name, 'cannot complete (' . scalar(@{ $waiting{$name} }) . ' of '
                                   . (exists $count{$name} ? $count{$name} : $total) . ' arrived)');
            } elsif ($now2 - $firstArrival{$name} > $timeout) {
                $fail_rendezvous->($name, "timed out after $timeout s");
            }
        }

        if (!@pending && !%children) {
            # What the last occurrences sent before they ended.
            1 while $pump->(0.1) && $select->count > 1;
            last;
        }
        if ($now2 - $start > $runTimeout) {
            push @failures, "the run timed out after $runTimeout s";
            kill 'KILL', keys %children;
            $runTimeout = 1e9;
        }
    }
    close $zdf;
    return { passed => !@failures && $total > 0, failures => \@failures, occurrences => $total };
}

1;

__END__

=head1 NAME

Deploy - local run of a system test's tester occurrences with a rendezvous coordinator

=head1 DESCRIPTION

C<check_rows(@rows)> dies, naming the row, when a row's network node is not this machine
(empty, 127.0.0.1, localhost and ::1 are).

C<run(%args)> starts each row's C<number> occurrences after the row's delay (milliseconds), with
ids from C<occId> on, each as C<PROGRAM OCCID> with the environment C<GRAVIK_RDV>
(I<host>:I<port> of the coordinator), C<GRAVIK_OCC_ID>, C<GRAVIK_INSTANCE> and
C<GRAVIK_TESTER>. An occurrence speaks lines to the coordinator: C<HELLO name>, C<TRACE text>
(a trace record), C<RDV name> (answered by C<GO name> once the rendezvous's count has arrived,
or C<FAIL name>). A rendezvous without a count in C<@VT_RDV_CONF> waits for every occurrence.
A rendezvous fails, and its waiters are released, when it cannot complete (every living
occurrence waits) or after the timeout. Trace records go to the trace file and, when a channel
port is given, to that loopback port as they arrive. The run passes when every occurrence
ended with 0 and no rendezvous failed.

=cut
