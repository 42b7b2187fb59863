package Harness;

# What the test scripts that run a generated harness share (UnitTesting.pl, Kestrix.pl,
# JavaTesting.pl): the time-limited run that reads the harness's report lines, the verdict and
# the ZRD report. The documentation is at the end of the file (perldoc Harness.pm).

use strict;
use warnings;

# Encode and File::Temp are loaded where they are used: a build stage does not run a harness.
use POSIX ();
use Time::HiRes ();

our $VERSION = '1.00';

# Writes a file renamed into place.
sub write_text {
    my ($file, $text) = @_;
    open my $fh, '>', "$file.new" or die "cannot write $file: $!\n";
    print $fh $text;
    close $fh or die "cannot write $file: $!\n";
    rename "$file.new", $file or die "cannot write $file: $!\n";
}

# Text for an attribute of the report: bytes that are not UTF-8 (a harness message may hold any)
# become U+FFFD, so that one message cannot make the whole report unreadable.
sub xml {
    my ($text) = @_;
    $text = '' unless defined $text;
    require Encode;
    $text = Encode::encode('UTF-8', utf8::is_utf8($text) ? $text : Encode::decode('UTF-8', $text, Encode::FB_DEFAULT()));
    $text =~ s/&/&amp;/g;
    $text =~ s/</&lt;/g;
    $text =~ s/>/&gt;/g;
    $text =~ s/"/&quot;/g;
    $text =~ s/[\x00-\x08\x0b\x0c\x0e-\x1f]/ /g;
    return $text;
}

# Starts a command (a list, no shell) in DIR in a process group of its own, its standard output
# on the handle OUT when given. Returns its pid, the id of its group, or undef (with $!).
sub start {
    my ($dir, $out, @command) = @_;
    my $pid = fork;
    return undef unless defined $pid;
    if ($pid == 0) {
        POSIX::setpgid(0, 0);
        if ($out) {
            open STDOUT, '>&', $out or POSIX::_exit(127);
        }
        chdir $dir if defined $dir;
        { exec { $command[0] } @command; }
        print STDERR "cannot start $command[0]: $!\n";
        POSIX::_exit(127);
    }
    POSIX::setpgid($pid, $pid);
    return $pid;
}

# How long the output of a command that ended is still read, for what its group still writes.
use constant GRACE => 0.5;

# Waits for the command START started, its whole group killed after LIMIT seconds; meanwhile
# reads the handle READER (a pipe of its output, optional) until the command ends and for a
# short grace after. What the command left running in its group is killed then, and when this
# script is stopped (TERM, INT, HUP). Returns ($?, timed out, output).
sub finish {
    my ($pid, $limit, $reader) = @_;
    my $stop = sub { kill 'KILL', -$pid; $SIG{ $_[0] } = 'DEFAULT'; kill $_[0], $$ };
    local $SIG{TERM} = $stop;
    local $SIG{INT} = $stop;
    local $SIG{HUP} = $stop;
    my $deadline = Time::HiRes::time() + $limit;
    my ($rc, $until, $timedOut, $output) = (undef, undef, 0, '');
    my $open = defined $reader;
    my $bits = '';
    vec($bits, fileno $reader, 1) = 1 if $open;
    while (1) {
        my $now = Time::HiRes::time();
        unless (defined $rc) {
            if (waitpid($pid, POSIX::WNOHANG()) == $pid) {
                $rc = $?;
            } elsif ($now >= $deadline) {
                kill 'KILL', -$pid;
                waitpid $pid, 0;
                ($rc, $timedOut) = ($?, 1);
            }
            $until = $now + GRACE if defined $rc;
        }
        last if defined $rc && (!$open || $now >= $until);
        # waitpid is polled: the pipe may stay open after the command's end, or end before it.
        my $wait = (defined $rc ? $until : $deadline) - $now;
        $wait = 0.05 if $wait > 0.05;
        $wait = 0 if $wait < 0;
        if ($open) {
            if (select(my $ready = $bits, undef, undef, $wait) > 0) {
                $open = 0 unless sysread $reader, $output, 65536, length $output;
            }
        } elsif ($wait) {
            Time::HiRes::sleep($wait);
        }
    }
    kill 'KILL', -$pid;
    while ($open && select(my $ready = $bits, undef, undef, 0.05) > 0) {
        $open = 0 unless sysread $reader, $output, 65536, length $output;
    }
    return ($rc, $timedOut, $output);
}

# Runs a command in a directory, killed with its process group after GRAVIK_TIME_LIMIT seconds
# (60 by default); reads its standard output and its report, the file GRAVIK_ZUT_RESULTS names.
# Returns a hash: tests (in the order they started: name, state, reason, vars), output (the
# lines of its standard output), status ($?), why (empty, "killed after N s", "signal N",
# "ended with exit N"), timed_out and started (false when the command could not start).
#
# Report lines start with "GRAVIK", fields separated by tabs: TEST name; VAR test name expected
# obtained ok|failed; FAIL name reason; END name. A test without its END fails with the reason
# of the end of the run.
sub run {
    my ($dir, @command) = @_;
    return run_part($dir, undef, @command);
}

# Runs a harness that plays its tests in order from the test GRAVIK_ZUT_FROM counts (the number
# of tests to pass over, 0 when unset), once more from the next test each time a run ends inside
# a test (a crash, an exit), so that such a test fails alone and the tests after it still play;
# the runs share the time limit, and a time-out ends them. The result is the one of run, the
# tests of all runs in order; why is the first run's reason, else the last one's.
sub run_isolated {
    my ($dir, @command) = @_;
    my $limit = $ENV{GRAVIK_TIME_LIMIT} || 60;
    my $deadline = Time::HiRes::time() + $limit;
    my ($all, %played);
    my $from = 0;
    while (1) {
        local $ENV{GRAVIK_ZUT_FROM} = $from;
        my $run = run_part($dir, $all ? $deadline - Time::HiRes::time() : undef, @command);
        # A harness that does not start where asked plays a test again: its run ends there.
        my $again = grep { $played{ $_->{name} } } @{ $run->{tests} };
        if ($all) {
            push @{ $all->{tests} }, grep { !$played{ $_->{name} } } @{ $run->{tests} };
            push @{ $all->{output} }, @{ $run->{output} };
            $all->{status} = $run->{status} if $run->{status};
            $all->{why} = $run->{why} unless length $all->{why};
        } else {
            $all = $run;
        }
        $played{ $_->{name} } = 1 for @{ $run->{tests} };
        my $last = $run->{tests}[-1];
        last if $again || !$last || $last->{done} || $run->{timed_out} || $deadline <= Time::HiRes::time();
        $from += @{ $run->{tests} };
    }
    return $all;
}

# One run of `run`, its group killed after LEFT seconds (the whole limit when undef).
sub run_part {
    my ($dir, $left, @command) = @_;
    my $limit = $ENV{GRAVIK_TIME_LIMIT} || 60;
    my ($fh, $results) = do { require File::Temp; File::Temp::tempfile('gravik-results-XXXXXX', TMPDIR => 1) };
    close $fh;
    local $ENV{GRAVIK_ZUT_RESULTS} = $results;
    pipe my $reader, my $writer or die "pipe: $!\n";
    my $pid = start($dir, $writer, @command);
    die "fork: $!\n" unless defined $pid;
    close $writer;
    my ($rc, $timedOut, $output) = finish($pid, defined $left ? ($left > 0 ? $left : 0) : $limit, $reader);
    close $reader;
    my $report = '';
    if (open my $in, '<', $results) {
        local $/;
        $report = <$in> // '';
        close $in;
    }
    unlink $results;
    my (@tests, $current);
    for my $line (split /\n/, $report) {
        next unless $line =~ s/^GRAVIK\t//;
        my @f = split /\t/, $line, -1;
        if ($f[0] eq 'TEST') {
            $current = { name => $f[1], state => 'ok', vars => [] };
            push @tests, $current;
        } elsif ($f[0] eq 'VAR' && $current) {
            push @{ $current->{vars} }, { name => $f[2], expected => $f[3], obtained => $f[4], state => $f[5] };
            $current->{state} = 'failed' if $f[5] ne 'ok';
        } elsif ($f[0] eq 'FAIL' && $current) {
            $current->{state} = 'failed';
            $current->{reason} = $f[2];
        } elsif ($f[0] eq 'END' && $current) {
            $current->{done} = 1;
        }
    }
    my $exit = $rc >> 8;
    my $why = $timedOut ? "killed after $limit s" : $rc & 127 ? 'signal ' . ($rc & 127) : '';
    for my $test (grep { !$_->{done} } @tests) {
        $test->{state} = 'failed';
        $test->{reason} = $test != $tests[-1] ? 'the report has no end of the test'
                        : $why || ('ended before the test ended' . ($exit ? ", exit $exit" : ''));
    }
    $why = "ended with exit $exit" if !$why && $exit && !grep { $_->{state} ne 'ok' } @tests;
    my $started = !(!$timedOut && $exit == 127 && !($rc & 127) && !@tests);
    return { tests => \@tests, output => [ split /\n/, $output ], status => $rc, why => $why, started => $started,
             timed_out => $timedOut };
}

# The verdict of a run: "ok" when every test passed and the run ended by itself with exit 0.
sub verdict {
    my ($run) = @_;
    return (grep { $_->{state} ne 'ok' } @{ $run->{tests} }) || $run->{why} ? 'failed' : 'ok';
}

# Prints the run's own output, one line per test and the verdict line of the node.
sub print_run {
    my ($node, $run, $state) = @_;
    print STDOUT "$_\n" for @{ $run->{output} };
    for my $test (@{ $run->{tests} }) {
        my $text = "$test->{name}: $test->{state}";
        $text .= " ($test->{reason})" if $test->{reason};
        for my $var (grep { $_->{state} ne 'ok' } @{ $test->{vars} }) {
            $text .= "; $var->{name} expected $var->{expected}, obtained $var->{obtained}";
        }
        print STDOUT "$text\n";
    }
    print STDOUT "$node: $state" . ($run->{why} ? " ($run->{why})" : '') . "\n";
}

# Writes INTDIR/NODE.zrd (NODE file-safe) and returns its path.
sub write_report {
    my ($intdir, $node, $kind, $state, @tests) = @_;
    (my $file = $node) =~ s/[^A-Za-z0-9._-]/_/g;
    $file =~ s/^\./_/;
    my $report = "$intdir/$file.zrd";
    my $text = qq{<?xml version="1.0" encoding="UTF-8"?>\n}
             . qq{<ZROD:NODE xmlns:ZROD="urn:gravik:zrd:1" state="$state" kind="$kind" name="} . xml($node) . qq{">\n};
    for my $test (@tests) {
        $text .= qq{  <ZROD:TEST name="} . xml($test->{name}) . qq{" state="$test->{state}"}
               . ($test->{reason} ? ' reason="' . xml($test->{reason}) . '"' : '') . ">\n";
        $text .= qq{    <ZROD:VAR name="} . xml($_->{name}) . '" expected="' . xml($_->{expected})
               . '" obtained="' . xml($_->{obtained}) . qq{" state="} . xml($_->{state}) . qq{"/>\n}
            for @{ $test->{vars} || [] };
        $text .= "  </ZROD:TEST>\n";
    }
    write_text($report, "$text</ZROD:NODE>\n");
    return $report;
}

1;

__END__

=head1 NAME

Harness - the time-limited run of a test harness and its ZRD report

=head1 DESCRIPTION

C<run(DIR, COMMAND...)> starts the command (a list, no shell) in DIR in a process group of its
own, kills the group after C<GRAVIK_TIME_LIMIT> seconds (60 by default) and once the command
has ended (a child it left running does not hold the run), and reads the report lines that the
command writes to the file C<GRAVIK_ZUT_RESULTS> names, each line flushed. Its standard output
is the output of the code under test, which cannot hide a report line:

    GRAVIK<TAB>TEST<TAB>NAME                 a test starts
    GRAVIK<TAB>VAR<TAB>NAME<TAB>VARIABLE<TAB>EXPECTED<TAB>OBTAINED<TAB>ok|failed
    GRAVIK<TAB>FAIL<TAB>NAME<TAB>REASON      the test failed
    GRAVIK<TAB>END<TAB>NAME                  the test ended

A test fails on a failed check (VAR failed, FAIL) and when its END is missing: it started and
did not end (a crash, an exit, a time-out), with the reason. A run whose tests all passed fails
when the command ended with a non-zero exit ("ended with exit N").
C<run_isolated(DIR, COMMAND...)> is C<run> for a harness that starts at the test the
environment variable C<GRAVIK_ZUT_FROM> counts (the tests before it passed over): a run that
ends inside a test (a crash, an exit) fails that test alone and the harness runs again from the
next one, within the same time limit; a time-out ends the runs.
C<verdict> gives "ok" or "failed"; C<write_report> writes the report C<ZROD:NODE> (attribute
C<state> the verdict) with a C<ZROD:TEST> per test and a C<ZROD:VAR> per checked variable.
C<start> and C<finish> are the time-limited run in a process group of its own without the
report (Application.pl).

=cut
