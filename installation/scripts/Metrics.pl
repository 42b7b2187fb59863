#!/usr/bin/perl
# The installation's metric script: measures one source file and writes its metric file; see
# the documentation at the end (perldoc Metrics.pl) and lib/Metric.pm for the metrics.
use strict;
use warnings;
# The script runs once per source file: its modules are found beside it without FindBin and lib,
# and it loads nothing it does not use, so that starting it stays cheap.
BEGIN { unshift @INC, (__FILE__ =~ m{\A(.*)/[^/]*\z}s ? $1 : '.') . '/lib' }
use Metric;

$| = 1;

sub fail {
    my ($code, $text) = @_;
    print STDERR "Metrics.pl: $text\n";
    exit $code;
}

fail(2, 'usage: Metrics.pl ENVIRONMENT_FILE [NAME]') unless @ARGV;

# The environment file's assignments land in package main; "do" compiles the file in a scope
# of its own, without this file's strictures.
{
    my $file = Metric::absolute($ARGV[0]);
    fail(98, "the environment file $ARGV[0] does not exist") unless -e $file;
    $! = 0;
    my $result = do $file;
    if ($@) {
        print STDERR $@;
        exit 97;
    }
    fail(97, !defined $result && $! ? "cannot read the environment file $ARGV[0]: $!"
                                    : "the environment file $ARGV[0] did not return a true value")
        unless $result;
}

our ($METDIR, $FILENAME, $LOGFILENAME2, $PROJECT_PATH, $TSP_LANGUAGE, @INCLUDE_DIR_LIST);
my @missing = grep { my $v = do { no strict 'refs'; ${"main::$_"} }; !defined $v || !length $v }
              qw(METDIR FILENAME LOGFILENAME2);
fail(96, "required variables are not defined: @missing") if @missing;

my $project = defined $PROJECT_PATH && length $PROJECT_PATH ? $PROJECT_PATH : $METDIR;
my $source = Metric::absolute($FILENAME, $project);
fail(1, "METDIR $METDIR is not a writable directory") unless -d $METDIR && -w _;
fail(1, "METDIR $METDIR holds a line break") if $METDIR =~ /\n/;

my @include_dirs = map { Metric::absolute($_, $project) } grep { defined && length } @INCLUDE_DIR_LIST;
push @include_dirs, $project if defined $PROJECT_PATH && length $PROJECT_PATH;

my ($result, $error) = Metric::measure($source, tsp_language => $TSP_LANGUAGE, include_dirs => \@include_dirs);
fail(1, "$source: $error") unless $result;

my $met = Metric::met_path($METDIR, $source);
my ($written, $why) = Metric::write_atomic($met, Metric::met_xml($result));
fail(1, $why) unless $written;

open my $log, '>>', $LOGFILENAME2 or fail(1, "cannot write the log $LOGFILENAME2: $!");
print $log "MET $met\n";
close $log or fail(1, "cannot write the log $LOGFILENAME2: $!");

print "Metrics.pl: $source: $result->{units} units, V(g) sum $result->{vg_sum}\n";
exit 0;

__END__

=head1 NAME

Metrics.pl - the static metrics of one source file

=head1 SYNOPSIS

    perl Metrics.pl ENVIRONMENT_FILE NAME

=head1 DESCRIPTION

The library's metric computation runs the script once per source file, in the directory of
the computation, with the environment file it wrote: the context node's environment, then
C<$METDIR>, C<$FILENAME> and C<$LOGFILENAME2>. The script reads the file, measures it (see
L<Metric>), writes its metric file C<$METDIR/metrics/NAME.HASH.met> (renamed into place) and
appends the line "MET" followed by a blank and the metric file's absolute path to
C<$LOGFILENAME2>. It prints one line: the file, its number of units and the sum of their V(g).

C<$FILENAME> relative to C<$PROJECT_PATH>, C<@INCLUDE_DIR_LIST> (relative to C<$PROJECT_PATH>)
and the project directory are where project headers are looked for; C<$TSP_LANGUAGE> "CPP"
makes ".h" files C++.

=head1 EXIT CODES

0 success; 1 the file cannot be read, has an unknown extension, is too large to measure (more
than two million tokens), ctags fails, or METDIR is not
a writable directory (the reason on standard error); 2 no argument; 96 METDIR, FILENAME or
LOGFILENAME2 is not defined; 97 the environment file does not compile or does not end true;
98 it does not exist.

=cut
