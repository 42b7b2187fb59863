package Build;

# What the build scripts (Source.pl, Library.pl, Application.pl, TestScript.pl) share: the
# target package's tools, paths taken against the project, commands run as lists (no shell) and
# the node's log. The documentation is at the end of the file (perldoc Build.pm).

use strict;
use warnings;

use Paths;

our $VERSION = '1.00';

# A variable of package main (the environment file's assignments).
sub var {
    my ($name) = @_;
    no strict 'refs';
    return ${"main::$name"};
}

sub list {
    my ($name) = @_;
    no strict 'refs';
    return grep { defined && length } @{"main::$name"};
}

sub project {
    my $dir = var('PROJECT_PATH');
    return defined $dir && length $dir ? $dir : Paths::rel2abs('.');
}

# A path of the environment, absolute against the project directory.
sub absolute {
    my ($path) = @_;
    return $path if Paths::is_absolute($path);
    return Paths::catfile(project(), $path);
}

# The project-relative form of a path the log records.
sub relative {
    my ($path) = @_;
    my $rel = Paths::abs2rel(absolute($path), project());
    return $rel =~ m{\A\.\.?/} || $rel eq '..' ? $rel : "./$rel";
}

# The intermediate directory, made when missing.
sub intdir {
    my $dir = var('INTDIR');
    $dir = '.' unless defined $dir && length $dir;
    $dir = absolute($dir);
    do { require File::Path; File::Path::make_path($dir) } unless -d $dir;
    return $dir;
}

# KEY = "text" entries of the target package's description file.
sub package_entries {
    my %entries;
    my $dir = package_dir();
    return \%entries unless defined $dir;
    my $ini = var('INIFILE');
    my @files = grep { -f } map { Paths::catfile($dir, $_) }
                (defined $ini && length $ini ? ($ini) : ()), 'tp.ini';
    return \%entries unless @files;
    open my $fh, '<', $files[0] or return \%entries;
    while (my $line = <$fh>) {
        $entries{$1} = $2 if $line =~ /^\s*(\w+)\s*=\s*"(.*)"\s*$/;
    }
    close $fh;
    return \%entries;
}

# The target package's directory: $LP_TARGETDIR, a relative one taken in the installation's
# "targets" directory.
sub package_dir {
    my $dir = var('LP_TARGETDIR');
    return undef unless defined $dir && length $dir;
    return $dir if Paths::is_absolute($dir);
    my $installed = Paths::catdir(scripts_dir(), '..', 'targets', $dir);
    return -d $installed ? $installed : undef;
}

# The installation's scripts directory, symbolic links resolved: the parent of the directory
# this module was loaded from.
sub scripts_dir {
    my $lib = Paths::realdir(Paths::dirname($INC{'Build.pm'})) // Paths::dirname($INC{'Build.pm'});
    return Paths::dirname($lib);
}

sub tool {
    my ($key, $default) = @_;
    my $value = package_entries()->{$key};
    return defined $value && length $value ? $value : $default;
}

# Blank-separated words of a setting (quotes group words; no shell reads them).
sub words {
    my ($text) = @_;
    return () unless defined $text && length $text;
    # Without quotes or backslashes the words are the blank-separated fields.
    return split ' ', $text unless $text =~ /["'\\]/;
    require Text::ParseWords;
    return Text::ParseWords::shellwords($text);
}

# Runs a command given as a list after printing it; 0 or the exit code (1 when it cannot start
# or dies of a signal).
sub command {
    my (@command) = @_;
    print STDOUT join(' ', @command), "\n";
    # Served by the runner, the Gravikperl process starts it: a fork of this process costs more.
    my $rc = $INC{'Runner.pm'} ? do { require Runner; Runner::system_list(@command) } : system { $command[0] } @command;
    return 0 if $rc == 0;
    if ($rc == -1) {
        print STDERR "cannot start $command[0]: $!\n";
        return 1;
    }
    return ($rc >> 8) || 1;
}

# Runs commands (lists) at once, each printed first, in order; what each writes on its standard
# output and error is shown, in the same order, when all have ended. Returns 0 or the exit code of
# the first that failed (1 when it cannot start or dies of a signal).
sub commands {
    my (@commands) = @_;
    return @commands ? command(@{ $commands[0] }) : 0 if @commands < 2;
    require File::Temp;
    require POSIX;
    my @jobs;
    for my $command (@commands) {
        print STDOUT join(' ', @$command), "\n";
        my ($out, $err) = (File::Temp->new, File::Temp->new);
        STDOUT->flush;
        STDERR->flush;
        my $pid = fork;
        unless (defined $pid) {
            print STDERR "cannot start $command->[0]: $!\n";
            waitpid $_->[0], 0 for @jobs;
            return 1;
        }
        if ($pid == 0) {
            open STDOUT, '>&', $out or POSIX::_exit(127);
            open STDERR, '>&', $err or POSIX::_exit(127);
            { exec { $command->[0] } @$command; }
            print STDERR "cannot start $command->[0]: $!\n";
            POSIX::_exit(127);
        }
        push @jobs, [$pid, $out, $err];
    }
    my $status = 0;
    for my $job (@jobs) {
        my ($pid, $out, $err) = @$job;
        waitpid $pid, 0;
        my $rc = $?;
        for my $pair ([$out, \*STDOUT], [$err, \*STDERR]) {
            my ($file, $to) = @$pair;
            seek $file, 0, 0;
            print {$to} $_ while <$file>;
            $to->flush;
        }
        $status ||= $rc == 0 ? 0 : ($rc & 127) || ($rc >> 8) == 127 ? 1 : $rc >> 8;
    }
    return $status;
}

# Appends "KIND path" lines (paths project-relative) to the node's log.
sub log_files {
    my (@lines) = @_;
    my $file = var('LOGFILENAME');
    die "LOGFILENAME is not defined\n" unless defined $file && length $file;
    open my $fh, '>>', $file or die "cannot write the log $file: $!\n";
    print $fh "$_->[0] " . relative($_->[1]) . "\n" for @lines;
    close $fh or die "cannot write the log $file: $!\n";
}

# The file's name without its directory and last extension.
sub base {
    my ($path) = @_;
    (my $base = Paths::basename($path)) =~ s/\.[^.]*\z//;
    return $base;
}

sub language_of {
    my ($path) = @_;
    return 'c'    if $path =~ /\.c\z/i;
    return 'cpp'  if $path =~ /\.(?:cc|cpp|cxx|c\+\+|C)\z/;
    return 'ada'  if $path =~ /\.ad[bs]\z/i;
    return 'java' if $path =~ /\.java\z/i;
    return '';
}

1;

__END__

=head1 NAME

Build - what the installation's build scripts share

=head1 SYNOPSIS

    use StandIn;
    use Build;
    my $node = StandIn::begin('Source');
    my $cc = Build::tool('COMPILER', 'gcc');
    exit Build::command($cc, '-c', $file, '-o', $object);

=head1 DESCRIPTION

C<var> and C<list> read the environment file's variables; C<absolute> and C<relative> take
paths against C<$PROJECT_PATH>; C<intdir> is C<$INTDIR>, made when missing; C<tool> reads an
entry (C<COMPILER>, C<LINKER>) of the target package's description file
(C<$LP_TARGETDIR/$INIFILE>, else C<tp.ini>; a relative C<$LP_TARGETDIR> is taken in the
installation's C<targets> directory); C<command> runs a list without a shell, printing
it first; C<commands> runs several lists at once, printing each first, and shows what each wrote
(standard output and error), in their order, when all have ended; C<log_files> appends C<KIND path> lines to C<$LOGFILENAME>.

=cut
