package Harness;

# What the test scripts that run a generated harness share (UnitTesting.pl, Kestrix.pl,
# JavaTesting.pl): the time-limited run that reads the harness's report lines, the verdict and
# the ZRD report. The documentation is at the end of the file (perldoc Harness.pm).

use strict;
use warnings;

use Encode ();
use POSIX ();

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
    $text = Encode::encode('UTF-8', utf8::is_utf8($text) ? $text : Encode::decode('UTF-8', $text, Encode::FB_DEFAULT));
    $text =~ s/&/&amp;/g;
    $text =~ s/</&lt;/g;
    $text =~ s/>/&gt;/g;
    $text =~ s/"/&quot;/g;
    $text =~ s/[\x00-\x08\x0b\x0c\x0e-\x1f]/ /g;
    return $text;
}

# Runs a command in a directory, killed after GRAVIK_TIME_LIMIT seconds (60 by default), and
# reads its standard output. Returns a hash: tests (in the order they started: name, state,
# reason, vars), output (the lines that are not report lines), status ($?), why (empty, "killed
# after N s", "signal N") and started (false when the command could not start).
#
# Report lines start with "GRAVIK", fields separated by tabs: TEST name; VAR test name expected
# obtained ok|failed; FAIL name reason; END name. A test without its END fails with the reason
# of the end of the run.
sub run {
    my ($dir, @command) = @_;
    my $limit = $ENV{GRAVIK_TIME_LIMIT} || 60;
    pipe my $reader, my $writer or die "pipe: $!\n";
    my $pid = fork;
    die "fork: $!\n" unless defined $pid;
    if ($pid == 0) {
        close $reader;
        open STDOUT, '>&', $writer or POSIX::_exit(127);
        chdir $dir if defined $dir;
        { exec { $command[0] } @command; }
        print STDERR "cannot start $command[0]: $!\n";
        POSIX::_exit(127);
    }
    close $writer;
    my $timedOut = 0;
    my $output = '';
    eval {
        local $SIG{ALRM} = sub { $timedOut = 1; kill 'KILL', $pid; die "alarm\n" };
        alarm $limit;
        while (my $line = <$reader>) { $output .= $line }
        alarm 0;
    };
    alarm 0;
    close $reader;
    waitpid $pid, 0;
    my $rc = $?;
    my (@tests, @other, $current);
    for my $line (split /\n/, $output) {
        unless ($line =~ s/^GRAVIK\t//) {
            push @other, $line;
            next;
        }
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
    my $why = $timedOut ? "killed after $limit s" : $rc & 127 ? 'signal ' . ($rc & 127) : '';
    if (@tests && !$tests[-1]{done}) {
        $tests[-1]{state} = 'failed';
        $tests[-1]{reason} = $why || ('ended before the test ended' . (($rc >> 8) ? ', exit ' . ($rc >> 8) : ''));
    }
    my $started = !(!$timedOut && ($rc >> 8) == 127 && !($rc & 127) && !@tests);
    return { tests => \@tests, output => \@other, status => $rc, why => $why, started => $started };
}

# The verdict of a run: "ok" when every test passed and the run ended by itself.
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

C<run(DIR, COMMAND...)> starts the command (a list, no shell) in DIR, kills it after
C<GRAVIK_TIME_LIMIT> seconds (60 by default) and reads the report lines of its standard output:

    GRAVIK<TAB>TEST<TAB>NAME                 a test starts
    GRAVIK<TAB>VAR<TAB>NAME<TAB>VARIABLE<TAB>EXPECTED<TAB>OBTAINED<TAB>ok|failed
    GRAVIK<TAB>FAIL<TAB>NAME<TAB>REASON      the test failed
    GRAVIK<TAB>END<TAB>NAME                  the test ended

A test that started and did not end (a crash, an exit, a time-out) fails, with the reason.
C<verdict> gives "ok" or "failed"; C<write_report> writes the report C<ZROD:NODE> (attribute
C<state> the verdict) with a C<ZROD:TEST> per test and a C<ZROD:VAR> per checked variable.

=cut
