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
use Socket ();
use Sys::Hostname ();
use Time::HiRes ();

our $VERSION = '1.00';

# The name a tester's program is built and started under: every character outside
# [A-Za-z0-9_.-] becomes "_".
sub file_name {
    my ($name) = @_;
    (my $file = $name) =~ s/[^A-Za-z0-9_.-]/_/g;
    return $file;
}

# An IPv4 address of 127.0.0.0/8 written as four decimal numbers.
sub _loopback_v4 {
    my ($host) = @_;
    return 0 unless $host =~ /\A127\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})\z/;
    return !grep { $_ > 255 } ($1, $2, $3);
}

# Whether an address (packed sockaddr) belongs to this machine: a loopback address, or one a
# socket can be bound to (an interface address).
sub _own_address {
    my ($family, $sockaddr) = @_;
    my ($ip, $sock);
    if ($family == Socket::AF_INET()) {
        (undef, $ip) = Socket::unpack_sockaddr_in($sockaddr);
        return 1 if (unpack('C', $ip))[0] == 127;
    } elsif ($family == Socket::AF_INET6()) {
        (undef, $ip) = Socket::unpack_sockaddr_in6($sockaddr);
        return 1 if $ip eq Socket::IN6ADDR_LOOPBACK();
    } else {
        return 0;
    }
    socket($sock, $family, Socket::SOCK_DGRAM(), 0) or return 0;
    my $bound = bind($sock, $family == Socket::AF_INET() ? Socket::pack_sockaddr_in(0, $ip)
                                                         : Socket::pack_sockaddr_in6(0, $ip));
    close $sock;
    return $bound ? 1 : 0;
}

# Whether a row's network node is this machine: empty, localhost, an address of 127.0.0.0/8,
# ::1, the machine's own name, or a name or address all of whose addresses are this machine's.
sub is_local {
    my ($host) = @_;
    $host = '' unless defined $host;
    $host =~ s/\A\s+|\s+\z//g;
    return 1 if $host eq '' || lc $host eq 'localhost' || $host eq '::1' || _loopback_v4($host);
    my $me = lc(Sys::Hostname::hostname() // '');
    (my $short = $me) =~ s/\..*//s;
    return 1 if length $me && (lc $host eq $me || lc $host eq $short);
    my ($err, @addresses) = Socket::getaddrinfo($host, undef, { socktype => Socket::SOCK_STREAM() });
    return 0 if $err || !@addresses;
    return !grep { !_own_address($_->{family}, $_->{addr}) } @addresses;
}

# The rows a run can start: [tester, instance, delay, number, occId, host, port, hostdir,
# intdir, outdir, zri]. Dies naming the first row whose network node is not this machine.
sub check_rows {
    my (@rows) = @_;
    for my $i (0 .. $#rows) {
        my $host = defined $rows[$i][5] ? $rows[$i][5] : '';
        next if is_local($host);
        die sprintf("SystemTest.pl: deployment row %d (%s): the network node %s is not this machine; "
                    . "only local deployment is supported\n", $i + 1, $rows[$i][0], $host);
    }
}

# Runs the occurrences. %a: rows (array of rows), rendezvous (array of [name, count]), program
# (sub taking a row, giving the tester's program path), zdf (trace file path), channel (port or
# 0), timeout (seconds a rendezvous may wait, 300), limit (seconds each occurrence may run, 60),
# run_timeout (seconds for the whole run, none). Returns { passed => bool, failures => [texts],
# occurrences => n, ... }.
sub run {
    my (%a) = @_;
    local $SIG{PIPE} = 'IGNORE';    # a tester gone before its answer
    my %count = map { $_->[0] => int($_->[1]) } grep { ref eq 'ARRAY' && $_->[1] } @{ $a{rendezvous} || [] };
    my $timeout = $a{timeout} || 300;
    my $limit = $a{limit} || 60;
    my $runTimeout = $a{run_timeout} || 0;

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

    my @pending;    # [start time, row, occurrence id, order]
    my $start = Time::HiRes::time();
    for my $row (@{ $a{rows} }) {
        for my $k (0 .. int($row->[3] || 0) - 1) {
            push @pending, [$start + ($row->[2] || 0) / 1000, $row, int($row->[4] || 0) + $k, scalar @pending];
        }
    }
    @pending = sort { $a->[0] <=> $b->[0] || $a->[3] <=> $b->[3] } @pending;
    my $total = @pending;
    my (%children, @failures, @runFailures);
    # One record per started process, even when two rows give the same tester and occurrence id:
    # pid -> { name, tester, occ, order, started, socket, checks, failed, scenario, res, status }.
    my (%proc, @started);
    my $select = IO::Select->new($listen);
    my (%buffer, %who, %of);    # socket -> text read, socket -> "tester#occ", socket -> process record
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
                setsockopt($c, Socket::IPPROTO_TCP(), Socket::TCP_NODELAY(), 1);
                $select->add($c);
                $buffer{$c} = '';
                next;
            }
            my $n = sysread $s, my $chunk, 4096;
            if (!$n) {
                $select->remove($s);
                delete $of{$s};
                for my $name (keys %waiting) {
                    $waiting{$name} = [grep { $_ != $s } @{ $waiting{$name} }];
                }
                close $s;
                next;
            }
            $buffer{$s} .= $chunk;
            while ($buffer{$s} =~ s/\A([^\n]*)\n//) {
                my $line = $1;
                if ($line =~ /\AHELLO (.+?)(?: (\d+))?\z/) {
                    my ($name, $pid) = ($1, $2);
                    $who{$s} = $name;
                    # The process that says its pid, else the first started one of that name
                    # not yet connected.
                    my ($p) = defined $pid && $proc{$pid} && $proc{$pid}{name} eq $name && !$proc{$pid}{socket}
                        ? ($proc{$pid}) : grep { $_->{name} eq $name && !$_->{socket} } @started;
                    if ($p) {
                        $p->{socket} = 1;
                        $of{$s} = $p;
                    }
                } elsif ($line =~ /\ATRACE (.*)\z/) {
                    my $text = $1;
                    my $name = $who{$s} || '?';
                    $trace->("$name $text");
                    my $o = $of{$s} or next;
                    if ($text =~ /\ASCENARIO (.*)\z/) {
                        $o->{scenario} = $1;
                    } elsif ($text =~ /\A(ok|FAILED) (.*) = \S+ \(expected \S+\)\z/) {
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

    # Each occurrence runs in its own process group, killed with it at its time limit or when
    # this run is stopped.
    my $kill_all = sub { kill 'KILL', -$_, $_ for keys %children };
    local $SIG{TERM} = local $SIG{INT} = local $SIG{HUP} = sub {
        my ($signal) = @_;
        $kill_all->();
        $SIG{$signal} = 'DEFAULT';
        kill $signal, $$;
        POSIX::_exit(1);
    };
    while (1) {
        my $now = Time::HiRes::time();
        while (@pending && $pending[0][0] <= $now) {
            my ($t, $row, $occ, $order) = @{ shift @pending };
            my $program = $a{program}->($row);
            my $host = defined $row->[5] ? $row->[5] : '';
            $host =~ s/\A\s+|\s+\z//g;
            my $pid = fork;
            die "SystemTest.pl: cannot start $program: $!\n" unless defined $pid;
            if (!$pid) {
                POSIX::setpgid(0, 0);
                close $listen;
                $ENV{GRAVIK_RDV} = "127.0.0.1:$port";
                $ENV{GRAVIK_OCC_ID} = $occ;
                $ENV{GRAVIK_INSTANCE} = defined $row->[1] ? $row->[1] : '';
                $ENV{GRAVIK_TESTER} = $row->[0];
                # A row on another loopback address speaks to the coordinator from it.
                if (_loopback_v4($host)) { $ENV{GRAVIK_BIND} = $host } else { delete $ENV{GRAVIK_BIND} }
                exec { $program } $program, $occ or do {
                    print STDERR "SystemTest.pl: cannot start $program: $!\n";
                    POSIX::_exit(127);
                };
            }
            POSIX::setpgid($pid, $pid);
            my $p = { name => "$row->[0]#$occ", tester => $row->[0], occ => $occ, order => $order,
                      started => Time::HiRes::time(), checks => 0, failed => 0, scenario => '', res => [] };
            $proc{$pid} = $p;
            push @started, $p;
            $children{$pid} = $p;
        }

        $pump->(0.05);

        my @reaped;
        while ((my $pid = waitpid(-1, POSIX::WNOHANG())) > 0) {
            my $p = delete $children{$pid};
            next unless $p;
            $p->{status} = $?;
            push @reaped, $p;
        }
        # What an ended occurrence sent before it ended is traced before its end.
        for (1 .. 10) { last unless @reaped && $pump->(0) }
        for my $p (@reaped) {
            my $status = $p->{status};
            if ($status) {
                my $why = ($status & 127) ? 'died of signal ' . ($status & 127) : 'ended with ' . ($status >> 8);
                push @failures, "occurrence $p->{name} $why" unless $p->{killed};
                $trace->("END $p->{name} failed");
            } else {
                $trace->("END $p->{name} ok");
            }
        }

        # An occurrence past its time limit is killed with its process group.
        my $late = Time::HiRes::time();
        for my $pid (keys %children) {
            my $p = $children{$pid};
            next if $p->{killed} || $late - $p->{started} <= $limit;
            $p->{killed} = 1;
            kill 'KILL', -$pid, $pid;
            my $why = "occurrence $p->{name} killed after $limit s (GRAVIK_TIME_LIMIT)";
            push @failures, $why;
            push @runFailures, $why;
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
        if ($runTimeout && $now2 - $start > $runTimeout) {
            my $why = "the run timed out after $runTimeout s";
            push @failures, $why;
            push @runFailures, $why;
            $_->{killed} = 1 for values %children;
            $kill_all->();
            $runTimeout = 0;
        }
    }
    close $zdf;
    my @ended;
    for my $p (sort { $a->{occ} <=> $b->{occ} || $a->{tester} cmp $b->{tester} || $a->{order} <=> $b->{order} } @started) {
        my $status = $p->{status} // 0;
        push @ended, { tester => $p->{tester}, occ => $p->{occ}, checks => $p->{checks}, failed => $p->{failed},
                       exit => ($status & 127) ? 128 + ($status & 127) : $status >> 8, res => $p->{res} };
    }
    return { passed => !@failures && $total > 0, failures => \@failures, occurrences => scalar @started,
             ended => \@ended, rendezvous_failures => \@rdvFailures, run_failures => \@runFailures };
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
                     timeout => $a{timeout}, limit => $a{limit},
                     program => sub {
                         my ($row) = @_;
                         my $dir = defined $row->[9] && length $row->[9] ? $row->[9] : $a{outdir};
                         $dir = '.' unless defined $dir && length $dir;
                         return $a{absolute}->($dir) . '/' . file_name($row->[0]);
                     });
    write_results(zri => "$a{base}.zri", ztc => "$a{base}.ztc", result => $result);
    return $result;
}

# The seconds a rendezvous may wait: $VT_RDV_TIMEOUT when set, else the receive timeout
# $KXS_INTERRECV_TIMEOUT (0 stands for 30), else 300.
sub rendezvous_timeout {
    my $override = Build::var('VT_RDV_TIMEOUT');
    return $override + 0 if defined $override && $override =~ /\A\s*\d+(?:\.\d*)?\s*\z/ && $override > 0;
    my $receive = Build::var('KXS_INTERRECV_TIMEOUT');
    return 300 unless defined $receive && $receive =~ /\A\s*\d+\s*\z/;
    return $receive > 0 ? $receive + 0 : 30;
}

# local_run with the environment's rendezvous (@VT_RDV_CONF), trace channel, rendezvous
# timeout, the time limit of each occurrence (GRAVIK_TIME_LIMIT, 60) and output directory; the
# run's failures are told on standard error after the name of `script`. Returns the result, or
# undef (told) when the run could not be made.
sub run_environment {
    my (%a) = @_;
    no warnings 'once';
    my $limit = $ENV{GRAVIK_TIME_LIMIT};
    $limit = 60 unless defined $limit && $limit =~ /\A\d+\z/ && $limit > 0;
    my $result = eval {
        local_run(rows => $a{rows}, rendezvous => [grep { ref eq 'ARRAY' } @main::VT_RDV_CONF], base => $a{base},
                  channel => int(Build::var('ZDF_CHANNEL') || 0), timeout => rendezvous_timeout(), limit => $limit,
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

C<file_name($name)> is the name a tester's program is built and started under: each character
outside C<[A-Za-z0-9_.-]> becomes C<_>.

C<is_local($host)> tells whether a network node is this machine: empty, C<localhost>, every
address of 127.0.0.0/8, C<::1>, the machine's own name (C<hostname>, with or without its
domain), and a name or address all of whose addresses are this machine's (loopback, or an
address of one of its interfaces). C<check_rows(@rows)> dies, naming the row, when a row's
network node is not this machine.

C<run(%args)> starts each row's C<number> occurrences after the row's delay (milliseconds), with
ids from C<occId> on, each as C<PROGRAM OCCID> in its own process group, with the environment
C<GRAVIK_RDV> (I<host>:I<port> of the coordinator), C<GRAVIK_OCC_ID>, C<GRAVIK_INSTANCE>,
C<GRAVIK_TESTER> and, for a row on an address of 127.0.0.0/8, C<GRAVIK_BIND> (the address the
tester's socket is bound to). An occurrence speaks lines to the coordinator: C<HELLO name [pid]>,
C<TRACE text> (a trace record), C<RDV name> (answered by C<GO name> once the rendezvous's count
has arrived, or C<FAIL name>); the accepted sockets send without delay (C<TCP_NODELAY>). A
rendezvous without a count in C<@VT_RDV_CONF> waits for every occurrence. A rendezvous fails,
and its waiters are released, when it cannot complete (every living occurrence waits) or after
C<timeout> seconds (300). An occurrence still running after C<limit> seconds (60) is killed
with its process group, which fails the run; so is every occurrence when the run is stopped
(TERM, INT, HUP). Trace records go to the trace file and, when a channel port is given, to that
loopback port as they arrive. Every started process has its own record, even when two rows give
the same tester and occurrence id. The run passes when every occurrence ended with 0 and nothing
failed. It returns C<passed>, C<failures> (texts), C<occurrences> (the processes started), and
for the result files C<ended> (each started process: tester, occurrence id, checks, failed
checks, exit status, its checks), C<rendezvous_failures> and C<run_failures> (the other
failures: time limits, the run's timeout).

C<local_run(%args)> runs the rows as SystemTest.pl and a supervision script do: the trace to
C<BASE.zdf>, the results to C<BASE.zri> and C<BASE.ztc> (C<base>, C<rows>, C<rendezvous>,
C<channel>, C<timeout>, C<limit>, C<outdir>, C<absolute>); each tester program is
C<OUTDIR/FILE_NAME> of its row (the row's output directory, else C<outdir>; C<file_name> of the
tester's name, as C<TestScript.pl> builds it).

C<rendezvous_timeout()> is the rendezvous limit of the environment: C<$VT_RDV_TIMEOUT> when
set, else the receive timeout C<$KXS_INTERRECV_TIMEOUT> (seconds; 0 stands for 30), else 300.

C<run_environment(rows =E<gt> [ROWS], base =E<gt> BASE, script =E<gt> NAME)> is C<local_run>
with C<@VT_RDV_CONF>, C<$ZDF_CHANNEL>, C<rendezvous_timeout()>, the limit C<GRAVIK_TIME_LIMIT>
(seconds, 60) and C<$OUTDIR> of the environment; the failures go to standard error after C<NAME:>. It gives undef, the reason told,
when the run cannot be made.

C<write_results(zri =E<gt> FILE, ztc =E<gt> FILE, result =E<gt> RUN)> writes them: the result
file holds C<RES "tester" OCC "scenario" ok|failed "call"> for each check,
C<RDV "name" failed "why"> for each failed rendezvous and C<RUN failed "why"> for each other
failure of the run (an occurrence killed at its limit, the run timed out); the test-case file
C<TC "tester" OCC CHECKS FAILED EXIT> for each started process (a signal gives 128 + its
number).

C<verdict(zri =E<gt> [FILES], ztc =E<gt> [FILES])> reads them back (empty names skipped): the
verdict passes only when every file can be read, an occurrence ran, and no occurrence, check,
rendezvous or run failed; it gives C<passed>, C<failures> and C<occurrences>. A direct run and a
supervised one take their verdict from these files alike.

=cut
