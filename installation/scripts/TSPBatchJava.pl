#!/usr/bin/perl
# The Java preparation of application and library nodes: compiles and jars the target
# package's runtime; see the documentation at the end (perldoc TSPBatchJava.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use StandIn;
use Build;
use Instrument;
use Javac;

my $node = StandIn::begin('TSPBatchJava');

my ($status, $jar) = Instrument::build_java_runtime(Build::package_dir(), Build::intdir());
print STDOUT "Preparing Java TSP: the target package has no runtime to build\n" unless $jar;
# A Java-testing node's children: one javac for all, each child then records its classes.
Javac::compile_together(Build::intdir(), Build::list('JAVA_CHILDREN')) if !$status && Build::list('JAVA_CHILDREN');
exit $status;

__END__

=head1 NAME

TSPBatchJava.pl - builds the Java target package's runtime

=head1 SYNOPSIS

    perl TSPBatchJava.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

Compiles the C<.java> files of C<$LP_TARGETDIR/runtime> with C<javac -g> into
C<$INTDIR/tsp/classes> and makes C<$INTDIR/tsp/gravik-rt.jar> with C<jar cf>; a jar made of the
same runtime sources, none of them changed since, is kept ("the Java runtime is up to date"). A
package without a runtime has nothing to build. The caller relies on the exit status only.

With C<@JAVA_CHILDREN> (the Java files of a Java-testing node's children, which the node lists),
the runtime built, all of them are then compiled in one javac run (L<Javac>, C<compile_together>):
when javac succeeds without a message, each child's C<Source.pl> records the classes made of
its source without starting javac again; otherwise each child compiles its own source. This run
never changes the exit status.

=head1 EXIT CODES

0 success; 1 javac or jar failed; 2 and 95-98 as L<StandIn>.

=cut
