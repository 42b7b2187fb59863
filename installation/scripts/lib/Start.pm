package Start;

# What the test-generation scripts share (StartUnitTesting.pl and its kin): their variables read
# as typed, the "file:line: text" refusal, files renamed into place, the log of absolute paths
# and a time-limited run of a probe program. The documentation is at the end of the file
# (perldoc Start.pm).

use strict;
use warnings;

use Cwd ();
use File::Basename ();
use File::Spec;
use POSIX ();
use StandIn ();

our $VERSION = '1.00';

# The script's name for its messages, set by the script.
our $SCRIPT = 'Start';

# Refuses the run: "file:line: text" on standard error, exit 1.
sub refuse {
    my ($file, $line, $text) = @_;
    $file = '-' unless defined $file && length $file;
    print STDERR "$file:" . ($line // 0) . ": $text\n";
    exit 1;
}

sub scalar_var {
    my ($name) = @_;
    no strict 'refs';
    return ${"main::$name"};
}

# The items of a list variable, or undef when the environment does not assign the list.
sub list_var {
    my ($name) = @_;
    return StandIn::array_var($name);
}

sub project {
    my $dir = scalar_var('PROJECT_PATH');
    return defined $dir && length $dir ? $dir : Cwd::getcwd();
}

# A path absolute against the working directory (the test node's), cleaned of "." parts.
sub absolute {
    my ($path, $base) = @_;
    $path = File::Spec->rel2abs($path, $base // Cwd::getcwd());
    return File::Spec->canonpath($path);
}

# Writes every (path, text) pair: each into a temporary file beside its target, then all renamed
# into place, so that a stopped or failed run leaves no half-written file. Dies with the reason.
sub write_atomically {
    my (@pairs) = @_;
    my @written;
    while (my ($path, $text) = splice @pairs, 0, 2) {
        my $tmp = "$path.tmp$$";
        my $ok = open my $fh, '>', $tmp;
        $ok &&= print $fh $text;
        $ok &&= close $fh;
        unless ($ok) {
            my $why = $!;
            unlink $tmp, map { $_->[1] } @written;
            die "$path:0: cannot write the file: $why\n";
        }
        push @written, [$path, $tmp];
    }
    for (@written) {
        rename $_->[1], $_->[0] or die "$_->[0]:0: cannot write the file: $!\n";
    }
}

# Appends "KIND path" lines to the log named by LOGFILENAME2, each path absolute.
sub log_files {
    my (@lines) = @_;
    my $log = scalar_var('LOGFILENAME2');
    refuse(undef, 0, 'LOGFILENAME2 is not defined') unless defined $log && length $log;
    open my $fh, '>>', $log or refuse($log, 0, "cannot write the log: $!");
    print $fh "$_->[0] " . absolute($_->[1]) . "\n" for @lines;
    close $fh or refuse($log, 0, "cannot write the log: $!");
}

# The OPTIONS words: a hash of the known ones that were given; unknown ones are warned about.
sub options {
    my (@known) = @_;
    my %known = map { $_ => 1 } @known;
    my %given;
    my $text = scalar_var('OPTIONS');
    for my $word (split ' ', defined $text ? $text : '') {
        if ($known{$word}) {
            $given{$word} = 1;
        } else {
            print STDOUT "$SCRIPT: warning: the option $word is not known, ignored\n";
        }
    }
    return \%given;
}

# Runs a program in a directory with its output captured, killed after `limit` seconds.
# Returns { status => $?, output => text, why => '' | 'timed out' | 'signal N' | 'not started' }.
sub run_limited {
    my ($dir, $limit, @command) = @_;
    pipe my $reader, my $writer or return { status => -1, output => '', why => 'not started' };
    my $pid = fork;
    return { status => -1, output => '', why => 'not started' } unless defined $pid;
    if ($pid == 0) {
        close $reader;
        open STDOUT, '>&', $writer or POSIX::_exit(127);
        open STDERR, '>&', $writer or POSIX::_exit(127);
        chdir $dir or POSIX::_exit(127);
        { exec { $command[0] } @command; }
        POSIX::_exit(127);
    }
    close $writer;
    my $output = '';
    my $why = '';
    eval {
        local $SIG{ALRM} = sub { die "alarm\n" };
        alarm $limit;
        local $/;
        $output = <$reader> // '';
        waitpid $pid, 0;
        alarm 0;
    };
    if ($@) {
        kill 'KILL', $pid;
        waitpid $pid, 0;
        $why = 'timed out';
    }
    my $status = $?;
    close $reader;
    $why = 'signal ' . ($status & 127) if !$why && ($status & 127);
    return { status => $status, output => $output, why => $why };
}

sub base_name {
    my ($path) = @_;
    (my $base = File::Basename::basename($path)) =~ s/\.[^.]*\z//;
    return $base;
}

1;

__END__

=head1 NAME

Start - shared parts of the test-generation scripts

=head1 SYNOPSIS

    use StandIn;
    use Start;
    $Start::SCRIPT = 'StartUnitTesting.pl';
    StandIn::begin('StartUnitTesting');
    my $file = Start::scalar_var('TESTEDFILE');
    Start::refuse(undef, 0, 'TESTEDFILE is not defined') unless defined $file;
    Start::write_atomically($path => $text, $other => $text2);
    Start::log_files(['ZUT', $path]);

=head1 DESCRIPTION

The library's start activities write a Perl variable file (the test node's environment, then
C<$LOGFILENAME2> and the activity's own variables) and run the generator with it and the
activity's name, in the test node's directory. L<StandIn> loads the file; this module reads its
values as they were typed: C<scalar_var(NAME)>, and C<list_var(NAME)> (undef when the list is not
assigned).

C<refuse(file, line, text)> prints "file:line: text" on standard error and exits 1; a script
calls it before it writes anything. C<write_atomically> writes every file beside its target
and renames them into place only when all were written. C<log_files> appends one line per
generated file to C<$LOGFILENAME2>: its three-letter kind, one blank and its absolute path.
C<options> splits C<$OPTIONS> into the known words and warns about the others.
C<run_limited(dir, seconds, command...)> runs a program without a shell, its output captured,
killed when it runs longer than the limit.

=cut
