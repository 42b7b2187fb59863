#!/usr/bin/perl
# The application node's script: links the program under test in the build stages, runs it in
# the execution stage and writes the run's report; see the documentation at the end
# (perldoc Application.pl).
use strict;
use warnings;
use FindBin;
use lib "$FindBin::RealBin/lib";
use File::Basename ();
use File::Path ();
use POSIX ();
use StandIn;
use Build;

my $node = StandIn::begin('Application');

my $program = Build::var('TESTPROGRAM_ABS');
unless (defined $program && length $program) {
    print STDERR "Application.pl: TESTPROGRAM_ABS is not defined\n";
    exit 96;
}
$program = Build::absolute($program);
my $stage = Build::var('STAGE');
$stage = '' unless defined $stage;
my $java = (Build::var('TSP_LANGUAGE') || '') eq 'JAVA';
my @log;

if ($stage =~ /[cptl]/) {
    my $status = link_program();
    exit $status if $status;
}
if ($stage =~ /e/) {
    my $status = run_program();
    exit $status if $status;
}
Build::log_files(@log) if @log;
exit 0;

sub link_program {
    my $dir = File::Basename::dirname($program);
    File::Path::make_path($dir) unless -d $dir;
    if ($java) {
        my $classes = Build::intdir() . '/classes';
        return Build::command('jar', 'cf', $program, '-C', $classes, '.');
    }
    my @objects = map { Build::absolute($_) } Build::list('OBJECTS');
    my @libraries = map { Build::absolute($_) } Build::list('ADDITIONAL_LIBRARIES');
    return Build::command(Build::words(Build::tool('LINKER', 'gcc')), @objects, @libraries,
                          Build::words(Build::var('LIBRARIES')), Build::words(Build::var('LDFLAGS')),
                          '-o', $program);
}

# Runs the program, time-limited, and writes the report: "ok" for exit 0, else "failed".
sub run_program {
    my @command = $java ? ('java', '-cp', $program, Build::var('JAVA_MAIN_CLASS') || '') : ($program);
    push @command, Build::words(Build::var('ARGUMENTS'));
    unless ($java || -x $program) {
        print STDERR "$program:0: the program does not exist\n";
        return 1;
    }
    print STDOUT join(' ', @command), "\n";
    my $limit = $ENV{GRAVIK_TIME_LIMIT} || 60;
    my $pid = fork;
    unless (defined $pid) {
        print STDERR "cannot start $command[0]: $!\n";
        return 1;
    }
    if ($pid == 0) {
        { exec { $command[0] } @command; }
        print STDERR "cannot start $command[0]: $!\n";
        POSIX::_exit(127);
    }
    my $timedOut = 0;
    local $SIG{ALRM} = sub { $timedOut = 1; kill 'KILL', $pid };
    alarm $limit;
    waitpid $pid, 0;
    my $rc = $?;
    alarm 0;
    return 1 if !$timedOut && ($rc >> 8) == 127 && !($rc & 127);
    my $state = $rc == 0 ? 'ok' : 'failed';
    my $why = $timedOut ? "killed after $limit s" : $rc & 127 ? 'signal ' . ($rc & 127) : 'exit ' . ($rc >> 8);
    print STDOUT "$node: $state ($why)\n";
    push @log, ['ZRD', write_report($state)];
    return 0;
}

sub write_report {
    my ($state) = @_;
    (my $name = $node) =~ s/[^A-Za-z0-9._-]/_/g;
    $name =~ s/^\./_/;
    my $path = Build::intdir() . "/$name.zrd";
    (my $text = $node) =~ s/&/&amp;/g;
    $text =~ s/</&lt;/g;
    $text =~ s/"/&quot;/g;
    open my $fh, '>', "$path.new" or die "cannot write $path: $!\n";
    print $fh qq{<?xml version="1.0" encoding="UTF-8"?>\n}
            . qq{<ZROD:NODE xmlns:ZROD="urn:gravik:zrd:1" state="$state" kind="test" name="$text"/>\n};
    close $fh or die "cannot write $path: $!\n";
    rename "$path.new", $path or die "cannot write $path: $!\n";
    return $path;
}

__END__

=head1 NAME

Application.pl - links and runs the program of an application node

=head1 SYNOPSIS

    perl Application.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

The build stages (C<$STAGE> holding c, p, t or l) link C<@OBJECTS>, C<@ADDITIONAL_LIBRARIES>,
C<$LIBRARIES> and C<$LDFLAGS> with the target package's C<LINKER> into C<$TESTPROGRAM_ABS>
(Java: C<jar cf> of C<$INTDIR/classes>). The execution stage (e) runs that program with
C<$ARGUMENTS> (Java: C<java -cp JAR $JAVA_MAIN_CLASS>), killed after C<GRAVIK_TIME_LIMIT>
seconds (60 by default), and writes the report C<$INTDIR/NODE.zrd> whose C<ZROD:NODE> element
says "ok" for exit 0 and "failed" otherwise; the report is logged as ZRD.

=head1 EXIT CODES

0 success, a failed test included; 1 the link failed or the program cannot start; 96
C<$TESTPROGRAM_ABS> is not defined; 2 and 95-98 as L<StandIn>.

=cut
