#!/usr/bin/perl
# The build step "Code Review" of one C or C++ source: cppcheck against the configuration's rule
# file; see the documentation at the end (perldoc CodeReview.pl) and lib/CodeReview.pm.
use strict;
use warnings;
BEGIN { unshift @INC, (__FILE__ =~ m{\A(.*)/[^/]*\z}s ? $1 : '.') . '/lib' }
use CodeReview;
use Metric ();

$| = 1;

sub fail {
    my ($code, $text) = @_;
    print STDERR "CodeReview.pl: $text\n";
    exit $code;
}

fail(2, 'usage: CodeReview.pl ENVIRONMENT_FILE [SOURCE]') unless @ARGV;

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

our ($FILENAME, $MISRA_CONF, $INTDIR, $LOGFILENAME, $PROJECT_PATH, $TSP_LANGUAGE, $CPPFLAGS, $CFLAGS,
     @INCLUDE_DIR_LIST);
$FILENAME = $ARGV[1] if defined $ARGV[1] && length $ARGV[1];
my @missing = grep { my $v = do { no strict 'refs'; ${"main::$_"} }; !defined $v || !length $v }
              qw(FILENAME INTDIR LOGFILENAME);
fail(96, "required variables are not defined: @missing") if @missing;
fail(1, 'Code Review: no rule file is set (MISRA_CONF)') unless defined $MISRA_CONF && length $MISRA_CONF;

my $project = defined $PROJECT_PATH && length $PROJECT_PATH ? $PROJECT_PATH : Metric::absolute('.');
my $source = Metric::absolute($FILENAME, $project);
my $rules = Metric::absolute($MISRA_CONF, $project);
my $outdir = Metric::absolute($INTDIR, $project);
my @include_dirs = map { Metric::absolute($_, $project) } grep { defined && length } @INCLUDE_DIR_LIST;

my $step = CodeReview::step(
    source => $source, rules => $rules, intdir => $outdir, include_dirs => \@include_dirs, tsp_language => $TSP_LANGUAGE,
    options => [ CodeReview::preprocessor_options(join ' ', grep { defined } $CPPFLAGS, $CFLAGS) ]);
fail(1, $step->{error}) if $step->{error};
if ($step->{crc}) {
    open my $log, '>>', $LOGFILENAME or fail(1, "cannot write the log $LOGFILENAME: $!");
    print $log "CRC $step->{crc}\n";
    close $log or fail(1, "cannot write the log $LOGFILENAME: $!");
}
print "$_\n" for @{ $step->{lines} };
exit $step->{status};

__END__

=head1 NAME

CodeReview.pl - the build step "Code Review" of one C or C++ source

=head1 SYNOPSIS

    perl CodeReview.pl ENVIRONMENT_FILE [SOURCE]

=head1 DESCRIPTION

Reads the node's environment file and reviews the source C<$FILENAME> (or SOURCE), relative to
C<$PROJECT_PATH>, with C<cppcheck> against the rule file C<$MISRA_CONF> (the configuration's
"misraconf", already resolved by the environment: the installation's F<Common/lib/confrule.xml>
for "<default>"), with C<-I> for each entry of C<@INCLUDE_DIR_LIST> and the C<-I>/C<-D> words of
C<$CPPFLAGS> and C<$CFLAGS>. Only the findings of the rules the file enables are kept (severity 1
warning, 2 error; repeat 1 keeps a rule's first finding); see L<CodeReview>.

The findings are written to F<BASE.crc> in C<$INTDIR> (made when missing; written atomically) and
the line "CRC PATH" is appended to the node log C<$LOGFILENAME>; each finding and a count line are
printed on standard output.

=head1 EXIT STATUS

0: no Error rule fired (also for a source that is no C or C++, which is not reviewed and gets no
review file); 1: an Error rule fired, or the rule file is missing, unreadable, malformed or holds
no rule, or cppcheck failed (the reason on standard error, nothing logged); 2: usage; 96: a
required variable (FILENAME, INTDIR, LOGFILENAME) is missing; 97, 98: the environment file cannot
be read or does not exist.

=cut
