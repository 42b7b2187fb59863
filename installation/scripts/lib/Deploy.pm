package Deploy;

# The run of a system test on this machine: every deployment row starts, after its delay, its
# number of tester occurrences as local processes; a rendezvous coordinator (a loopback TCP
# listener) holds each rendezvous until its count has arrived, gathers the trace records into
# the run's trace file and sends them live to the trace channel. The documentation is at the
# end of the file (perldoc Deploy.pm).

use strict;
use warnings;

use Build;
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
    my %occ;               # "tester#occ" -> { checks, failed, scenario, res => [[scenario, state, call]] }
    my @rdvFailures;       # [name, why]
    my %waiting;           # rendezvous -> [sockets], with the time of the first arrival
    my %firstArrival;
    my $failed = 0;

    my $fail_rendezvous = sub {
        my ($name, $why) = @_;
        push @failures, "rendezvous $name: $why";
        push @rdvFailures, [$name, $why];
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
                    my $text = $1;
                    my $name = $who{$s} || '?';
                    $trace->("$name $text");
                    my $o = $occ{$name} ||= { checks => 0, failed => 0, scenario => '', res => [] };
                    if ($text =~ /\ASCENARIO (.*)\z/) {
                        $o->{scenario} = $1;
                    } elsif ($text =~ /\A(ok|FAILED) (.*) = -?\d+ \(expected -?\d+\)\z/) {
                        ++$o->{checks};
                        ++$o->{failed} if $1 eq 'FAILED';
                        push @{ $o->{res} }, [$o->{scenario}, $1 eq 'ok' ? 'ok' : 'failed', $2];
                    }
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
    my @ended;
    for my $name (sort { _occ_order($a, $b) } keys %result) {
        my ($tester, $id) = $name =~ /\A(.*)#(\d+)\z/;
        my $status = $result{$name};
        my $o = $occ{$name} || { checks => 0, failed => 0, res => [] };
        push @ended, { tester => $tester, occ => $id, checks => $o->{checks}, failed => $o->{failed},
                       exit => ($status & 127) ? 128 + ($status & 127) : $status >> 8, res => $o->{res} };
    }
    my @runFailures = grep { /\Athe run / } @failures;
    return { passed => !@failures && $total > 0, failures => \@failures, occurrences => $total,
             ended => \@ended, rendezvous_failures => \@rdvFailures, run_failures => \@runFailures };
}

sub _occ_order {
    my ($x, $y) = @_;
    my ($xt, $xi) = $x =~ /\A(.*)#(\d+)\z/;
    my ($yt, $yi) = $y =~ /\A(.*)#(\d+)\z/;
    return $xi <=> $yi || $xt cmp $yt;
}

sub _quote {
    my ($text) = @_;
    $text =~ s/([\\"])/\\$1/g;
    $text =~ s/\n/ /g;
    return qq{"$text"};
}

# One local run of the rows as SystemTest.pl and a supervision script make it: the trace to
# BASE.zdf, the results to BASE.zri and BASE.ztc. %a: rows, rendezvous, base, channel, timeout,
# outdir (where a row without its own output directory finds its tester), absolute (sub making
# a path absolute). Returns what run() returned; dies on a refused row or a file that cannot
# be written.
sub local_run {
    my (%a) = @_;
    check_rows(@{ $a{rows} });
    my $result = run(rows => $a{rows}, rendezvous => $a{rendezvous}, zdf => "$a{base}.zdf", channel => $a{channel},
                     timeout => $a{timeout},
                     program => sub {
                         my ($row) = @_;
                         my $dir = defined $row->[9] && length $row->[9] ? $row->[9] : $a{outdir};
                         $dir = '.' unless defined $dir && length $dir;
                         return $a{absolute}->($dir) . '/' . $row->[0];
                     });
    write_results(zri => "$a{base}.zri", ztc => "$a{base}.ztc", result => $result);
    return $result;
}

# local_run with the environment's rendezvous (@VT_RDV_CONF), trace channel, rendezvous
# timeout and output directory; the run's failures are told on standard error after the name
# of `script`. Returns the result, or undef (told) when the run could not be made.
sub run_environment {
    my (%a) = @_;
    no warnings 'once';
    my $result = eval {
        local_run(rows => $a{rows}, rendezvous => [grep { ref eq 'ARRAY' } @main::VT_RDV_CONF], base => $a{base},
                  channel => int(Build::var('ZDF_CHANNEL') || 0), timeout => Build::var('VT_RDV_TIMEOUT') || 20,
                  outdir => Build::var('OUTDIR'), absolute => \&Build::absolute);
    };
    unless ($result) {
        print STDERR $@;
        return undef;
    }
    print STDERR "$a{script}: $_\n" for @{ $result->{failures} };
    return $result;
}

# Writes the results of a run (what run() returned) to the result file (zri: one RES line a
# check, a RDV line a failed rendezvous, a RUN line a failed run) and the test-case file (ztc:
# one TC line an occurrence), each renamed into place.
sub write_results {
    my (%a) = @_;
    my $r = $a{result};
    my ($zri, $ztc) = ('', '');
    for my $o (@{ $r->{ended} }) {
        $zri .= join(' ', 'RES', _quote($o->{tester}), $o->{occ}, _quote($_->[0]), $_->[1], _quote($_->[2])) . "\n"
            for @{ $o->{res} };
        $ztc .= join(' ', 'TC', _quote($o->{tester}), $o->{occ}, $o->{checks}, $o->{failed}, $o->{exit}) . "\n";
    }
    $zri .= 'RDV ' . _quote($_->[0]) . ' failed ' . _quote($_->[1]) . "\n" for @{ $r->{rendezvous_failures} };
    $zri .= 'RUN failed ' . _quote($_) . "\n" for @{ $r->{run_failures} };
    for ([$a{zri}, $zri], [$a{ztc}, $ztc]) {
        my ($path, $text) = @$_;
        open my $fh, '>', "$path.new" or die "cannot write $path: $!\n";
        print $fh $text;
        close $fh or die "cannot write $path: $!\n";
        rename "$path.new", $path or die "cannot write $path: $!\n";
    }
}

# The verdict of result files (empty names are skipped): { passed, failures => [texts],
# occurrences }. It passes when every file can be read, at least one occurrence ran, every
# occurrence ended with 0 and no check, rendezvous or run failed.
sub verdict {
    my (%a) = @_;
    my (@failures, $occurrences);
    $occurrences = 0;
    my $word = qr/"((?:[^"\\]|\\.)*)"/;
    for my $file (grep { defined && length } @{ $a{ztc} || [] }, @{ $a{zri} || [] }) {
        my $fh;
        unless (open $fh, '<', $file) {
            push @failures, "cannot read the result file $file: $!";
            next;
        }
        while (my $line = <$fh>) {
            chomp $line;
            if ($line =~ /\ATC $word (\d+) (\d+) (\d+) (\d+)\z/) {
                ++$occurrences;
                my $name = "$1#$2";
                push @failures, "occurrence $name: $4 of $3 checks failed" if $4;
                push @failures, "occurrence $name ended with $5" if $5;
            } elsif ($line =~ /\ARDV $word failed $word\z/) {
                push @failures, "rendezvous $1: $2";
            } elsif ($line =~ /\ARUN failed $word\z/) {
                push @failures, $1;
            } elsif ($line !~ /\ARES /) {
                push @failures, "$file:$.: not a result line";
            }
        }
        close $fh;
    }
    s/\\(.)/$1/g for @failures;
    push @failures, 'no occurrence ran' unless $occurrences;
    return { passed => !@failures, failures => \@failures, occurrences => $occurrences };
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
ended with 0 and no rendezvous failed. It returns C<passed>, C<failures> (texts),
C<occurrences>, and for the result files C<ended> (each ended occurrence: tester, occurrence
id, checks, failed checks, exit status, its checks), C<rendezvous_failures> and
C<run_failures>.

C<local_run(%args)> runs the rows as SystemTest.pl and a supervision script do: the trace to
C<BASE.zdf>, the results to C<BASE.zri> and C<BASE.ztc> (C<base>, C<rows>, C<rendezvous>,
C<channel>, C<timeout>, C<outdir>, C<absolute>); each tester program is C<OUTDIR/TESTER> of its
row (the row's output directory, else C<outdir>).

C<run_environment(rows =E<gt> [ROWS], base =E<gt> BASE, script =E<gt> NAME)> is C<local_run>
with C<@VT_RDV_CONF>, C<$ZDF_CHANNEL>, C<$VT_RDV_TIMEOUT> (seconds, 20) and C<$OUTDIR> of the
environment; the failures go to standard error after C<NAME:>. It gives undef, the reason told,
when the run cannot be made.

C<write_results(zri =E<gt> FILE, ztc =E<gt> FILE, result =E<gt> RUN)> writes them: the result
file holds C<RES "tester" OCC "scenario" ok|failed "call"> for each check,
C<RDV "name" failed "why"> for each failed rendezvous and C<RUN failed "why"> when the run timed
out; the test-case file C<TC "tester" OCC CHECKS FAILED EXIT> for each occurrence (a signal
gives 128 + its number).

C<verdict(zri =E<gt> [FILES], ztc =E<gt> [FILES])> reads them back (empty names skipped): the
verdict passes only when every file can be read, an occurrence ran, and no occurrence, check,
rendezvous or run failed; it gives C<passed>, C<failures> and C<occurrences>. A direct run and a
supervised one take their verdict from these files alike.

=cut
