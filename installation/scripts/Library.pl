#!/usr/bin/perl
# The library node's script: puts the objects below the node into the library file; see the
# documentation at the end (perldoc Library.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use StandIn;
use Paths;
use Build;

my $node = StandIn::begin('Library');

my $library = Build::var('TESTPROGRAM_ABS');
unless (defined $library && length $library) {
    print STDERR "Library.pl: TESTPROGRAM_ABS is not defined\n";
    exit 96;
}
$library = Build::absolute($library);
my @objects = map { Build::absolute($_) } Build::list('OBJECTS');
my $format = Build::var('GENERATION_FORMAT');
$format = 'LIB' unless defined $format && length $format;

my $dir = Paths::dirname($library);
do { require File::Path; File::Path::make_path($dir) } unless -d $dir;

my $status;
if ((Build::var('TSP_LANGUAGE') || '') eq 'JAVA') {
    $status = Build::command('jar', 'cf', $library, '-C', Build::intdir() . '/classes', '.');
} elsif ($format eq 'DLL') {
    # gcov's library is linked into the shared object: its symbols are hidden from the program's.
    require Instrument;
    $status = Build::command(Build::words(Build::tool('LINKER', 'gcc')), '-shared', @objects,
                             (Instrument::tools() & Instrument::COVERAGE() ? '--coverage' : ()), '-o', $library);
} else {
    # A new archive each time: an object no longer below the node leaves the library.
    unlink $library;
    $status = Build::command('ar', 'rcs', $library, @objects);
}
exit $status if $status;
Build::log_files(['LIB', $library]);
exit 0;

__END__

=head1 NAME

Library.pl - builds the library of a library node

=head1 SYNOPSIS

    perl Library.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

Puts C<@OBJECTS> into C<$TESTPROGRAM_ABS>: C<ar rcs> (a new archive) for the format "LIB",
the target package's C<LINKER -shared> for "DLL" (C<$GENERATION_FORMAT>; with code coverage on,
C<--coverage> links gcov's library into it), C<jar cf> of
C<$INTDIR/classes> for Java. The library is logged as LIB.

=head1 EXIT CODES

0 success; 1 the tool failed; 96 C<$TESTPROGRAM_ABS> is not defined; 2 and 95-98 as L<StandIn>.

=cut
