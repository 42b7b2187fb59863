package Ctags;

# universal-ctags for the installation's scripts: finding the program, running it on a list of
# arguments (never through a shell) and reading and writing the lines of its tags output.
# The documentation is at the end of the file (perldoc Ctags.pm).

use strict;
use warnings;

our $VERSION = '1.00';

# The program names tried on PATH, in this order.
my @PROGRAMS = qw(ctags-universal universal-ctags ctags);

sub program {
    return $ENV{GRAVIK_CTAGS} if defined $ENV{GRAVIK_CTAGS} && length $ENV{GRAVIK_CTAGS};
    for my $name (@PROGRAMS) {
        # PATH split by hand: the metric script runs once per file and File::Spec costs its load.
        for my $dir (split /:/, $ENV{PATH} // '') {
            next unless length $dir;
            my $path = "$dir/$name";
            return $path if -f $path && -x _;
        }
    }
    return undef;
}

# A path as a ctags argument: one starting with "-" would be read as an option.
sub argument_path {
    my ($path) = @_;
    return $path =~ /^-/ ? "./$path" : $path;
}

# Starts ctags with the options on the files, its tags written to a pipe that finish() reads,
# so that the caller can work while it runs. Dies when it cannot be started. The caller goes on
# once the process has exec'd the program (a pipe that the exec closes), not once the program
# is loaded: until then every page the caller writes is copied for the forked process, which
# costs more than the wait. A program that cannot be run is reported by finish().
sub start {
    my ($options, $files) = @_;
    my $ctags = program();
    die "ctags: universal-ctags is not installed (none of @PROGRAMS on PATH)\n" unless defined $ctags;
    # No option files: the user's ~/.ctags.d and a project's .ctags.d must not change the output.
    my @command = ($ctags, '--quiet', '--options=NONE', '-f', '-', @$options, map { argument_path($_) } @$files);
    # Both pipes are closed on exec (perl's default above file descriptor 2).
    pipe(my $out, my $write) or die "ctags: cannot run $ctags: $!\n";
    # Served by the runner, the Gravikperl process starts it: a fork of this process costs more.
    my $served = $INC{'Runner.pm'} ? do { require Runner; Runner::start_command(\@command, undef, $write, undef) } : undef;
    my ($pid, $errno) = (undef, '');
    if (defined $served) {
        close $write;
        if ($served < 0) {
            $errno = $! + 0;
        } else {
            $pid = $served;
        }
    } else {
        pipe(my $failed, my $report) or die "ctags: cannot run $ctags: $!\n";
        $pid = fork;
        die "ctags: cannot run $ctags: $!\n" unless defined $pid;
        unless ($pid) {
            close $out;
            close $failed;
            open(STDOUT, '>&', $write) and exec { $ctags } @command;
            syswrite $report, 0 + $!;
            # Out at once: the caller's END blocks and buffers are not this process's.
            kill 'KILL', $$;
        }
        close $write;
        close $report;
        1 while sysread($failed, $errno, 16, length $errno);
        close $failed;
    }
    binmode $out;
    return { fh => $out, errno => $errno, pid => $pid, served => defined $served, program => $ctags, command => \@command };
}

# The reason the started program could not be run (its exec failed), or undef.
sub _exec_error {
    my ($run) = @_;
    my $errno = delete $run->{errno};
    return undef unless defined $errno && length $errno;
    local $! = $errno + 0;
    return "$!";
}

# Waits for the started program; its wait status in $? and in the run as "status".
sub _reap {
    my ($run) = @_;
    if (!defined $run->{pid}) {
        $? = -1;
    } elsif ($run->{served}) {
        Runner::wait_command($run->{pid});
    } else {
        waitpid($run->{pid}, 0);
    }
    $run->{status} = $?;
    return;
}

# Ends a started ctags whose tags are not wanted, and reaps it.
sub stop {
    my ($run) = @_;
    kill 'TERM', $run->{pid} if defined $run->{pid};
    close $run->{fh};
    _exec_error($run);
    _reap($run);
    return;
}

# The output lines of a started ctags (line ends removed); dies with a message that says what
# went wrong. The exit status ($?) is kept in the run as "status" (-1 when it could not be run).
sub finish {
    my ($run) = @_;
    my $out = $run->{fh};
    my @lines = <$out>;
    # A pipe's close fails only when reading it failed.
    my $read = close $out;
    my $error = "$!";
    if (defined(my $why = _exec_error($run))) {
        _reap($run);
        $run->{status} = $? = -1;
        die "ctags: cannot run $run->{program}: $why\n";
    }
    _reap($run);
    my $status = $?;
    die "ctags: cannot read the output of $run->{program}: $error\n" unless $read;
    die "ctags: $run->{program} was killed by signal " . ($status & 127) . "\n" if $status & 127;
    die "ctags: $run->{program} failed with exit code " . ($status >> 8) . "\n" if $status;
    s/\r?\n\z// for @lines;
    return \@lines;
}

# Runs ctags with the options on the files and returns its output lines; the command is printed
# first. Dies with a message that says what went wrong.
sub run {
    my ($options, $files) = @_;
    my $run = start($options, $files);
    print STDOUT join(' ', @{ $run->{command} }), "\n";
    return finish($run);
}

my %UNESCAPE = ('\\' => "\\", t => "\t", r => "\r", n => "\n", a => "\a", b => "\b", v => "\013", f => "\f");

# Undoes the escapes of ctags' output: \\ \t \r \n \a \b \v \f and \xHH.
sub unescape {
    my ($text) = @_;
    $text =~ s/\\(?:x([0-9A-Fa-f]{2})|([\\trnabvf]))/defined $1 ? chr(hex $1) : $UNESCAPE{$2}/ge;
    return $text;
}

# One line of ctags' output as { name, file, line, kind, fields => [[key, value], ...] }, the
# name, file and values unescaped; undef for a pseudo-tag or a line that is not a tag with a
# line number (--excmd=number).
sub parse_line {
    my ($line) = @_;
    return undef if $line =~ /^!_/;
    my ($name, $file, $address, @rest) = split /\t/, $line, -1;
    return undef unless defined $address && $address =~ /^([0-9]+)(;")?\z/;
    my %tag = (name => unescape($name), file => unescape($file), line => $1, kind => '', fields => []);
    if ($2) {
        my @fields = @rest;
        $tag{kind} = shift @fields if @fields && $fields[0] !~ /:/;
        for my $field (@fields) {
            push @{ $tag{fields} }, $field =~ /^([^:]*):(.*)\z/s ? [$1, unescape($2)] : [$field, undef];
        }
    } else {
        $tag{short} = 1;
    }
    return \%tag;
}

# The value of a field of a tag (the first of that key), or undef.
sub field {
    my ($tag, $key) = @_;
    for my $f (@{ $tag->{fields} }) {
        return $f->[1] if $f->[0] eq $key;
    }
    return undef;
}

# The tag as one line of a tags file (without its line end).
sub format_line {
    my ($tag) = @_;
    my $line = join "\t", $tag->{name}, $tag->{file}, $tag->{line};
    return $line if $tag->{short};
    $line .= ";\"\t$tag->{kind}";
    $line .= "\t" . (defined $_->[1] ? "$_->[0]:$_->[1]" : $_->[0]) for @{ $tag->{fields} };
    return $line;
}

1;

__END__

=head1 NAME

Ctags - universal-ctags for the installation's scripts

=head1 SYNOPSIS

    use Ctags;
    my $lines = eval { Ctags::run(['--excmd=number', '--fields=+KS'], ['src/a.c']) };
    die $@ unless $lines;
    for my $tag (grep { defined } map { Ctags::parse_line($_) } @$lines) {
        print Ctags::format_line($tag), "\n";
    }

=head1 DESCRIPTION

=over 4

=item C<program()>

The program named by the environment variable C<GRAVIK_CTAGS> when it is set and not empty;
otherwise the path of universal-ctags: the first of C<ctags-universal>, C<universal-ctags> and
C<ctags> found on C<PATH>, or undef.

=item C<start(\@options, \@files)> and C<finish($run)>

C<start> starts the command of C<run> without printing it and returns the run; its output is
read by C<finish>, so that the caller can work while ctags runs. C<finish> returns the output
lines as C<run> does and dies with the same messages; the exit status (C<$?>) is kept in
C<< $run->{status} >>. C<start> dies when no program is found or no process can be forked; it
returns once the process has started the program or failed to, and a program that cannot be
run (a missing or not executable file) is reported by C<finish>: "ctags: cannot run PROGRAM: REASON", the status -1.

=item C<stop($run)>

Ends a started run whose output is not wanted (the signal TERM) and reaps it.

=item C<run(\@options, \@files)>

Runs the program as C<PROGRAM --quiet --options=NONE -f - OPTIONS FILES> (a list of arguments,
no shell; a file name starting with "-" is given as C<./NAME>; no option file of the user or of
the working directory is read) and returns a reference to its output lines without
their line ends. Dies with a one-line message ("ctags: ...") when the program is missing, cannot
be started, is killed or exits with a code other than 0. The command is printed on standard
output first; the program's standard error goes to the caller's.

=item C<parse_line($line)>

A line of the output as a hash: C<name>, C<file>, C<line> (the number of C<--excmd=number>),
C<kind> (the first extension field when it has no colon, as C<--fields=+K> writes it; empty
otherwise), C<fields> (the other extension fields, each C<[KEY, VALUE]> split at the first
colon, in their order; a field without a colon is C<[TEXT, undef]>) and C<short> (true for a line without the C<;"> separator). The name, the
file and the values are unescaped (C<unescape>). Pseudo-tags (C<!_> lines) and lines with a
pattern in place of a line number give undef.

=item C<unescape($text)>

Undoes the escapes of ctags' output format: C<\\>, C<\t>, C<\r>, C<\n>, C<\a>, C<\b>, C<\v>,
C<\f> and C<\xHH>.

=item C<field($tag, $key)>

The value of the first field of that key, or undef.

=item C<format_line($tag)>

The tag as a line: name, file and line number separated by TABs, then (unless short) C<;">, a
TAB and the kind, and each field as a TAB and C<KEY:VALUE> (or its text alone when the value is
undef). Nothing is escaped.

=back

=cut
