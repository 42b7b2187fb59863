#!/usr/bin/perl
# The Java preparation of application and library nodes: compiles and jars the target
# package's runtime; see the documentation at the end (perldoc TSPBatchJava.pl).
use strict;
use warnings;
use FindBin;
use lib "$FindBin::RealBin/lib";
use StandIn;
use Build;
use Instrument;

my $node = StandIn::begin('TSPBatchJava');

my ($status, $jar) = Instrument::build_java_runtime(Build::package_dir(), Build::intdir());
print STDOUT "Preparing Java TSP: the target package has no runtime to build\n" unless $jar;
exit $status;

__END__

=head1 NAME

TSPBatchJava.pl - builds the Java target package's runtime

=head1 SYNOPSIS

    perl TSPBatchJava.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

Compiles the C<.java> files of C<$LP_TARGETDIR/runtime> with C<javac -g> into
C<$INTDIR/tsp/classes> and makes C<$INTDIR/tsp/gravik-rt.jar> with C<jar cf>. A package without
a runtime has nothing to build. The caller relies on the exit status only.

=head1 EXIT CODES

0 success; 1 javac or jar failed; 2 and 95-98 as L<StandIn>.

=cut
