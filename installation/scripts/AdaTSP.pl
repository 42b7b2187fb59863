#!/usr/bin/perl
# The Ada preparation of application and library nodes: compiles the target package's runtime;
# see the documentation at the end (perldoc AdaTSP.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use File::Path ();
use StandIn;
use Build;

my $node = StandIn::begin('AdaTSP');

my $tsp = Build::intdir() . '/tsp/ada';
File::Path::make_path($tsp) unless -d $tsp;
my $package = Build::package_dir();
my $runtime = defined $package ? "$package/runtime/gravik_rt.adb" : '';
if (length $runtime && -f $runtime) {
    my $status = Build::command('gnatmake', '-c', '-u', '-D', $tsp, $runtime, '-cargs', '-gnat95', '-g');
    exit $status if $status;
} else {
    print STDOUT "Compiling Ada TSP: the target package has no runtime to build\n";
}
# The sources are compiled by their own nodes (Source.pl), each unit once, so that a broken unit
# fails its own node alone.
exit 0;

__END__

=head1 NAME

AdaTSP.pl - compiles the Ada target package's runtime

=head1 SYNOPSIS

    perl AdaTSP.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

C<gnatmake -c -u -D $INTDIR/tsp/ada $LP_TARGETDIR/runtime/gravik_rt.adb -cargs -gnat95 -g>
when the package has that runtime. The sources (C<@SOURCES>) are compiled by their own source
nodes (F<Source.pl>, with this folder on their object path), each unit once, so that a broken
unit fails its own node and no other. The caller relies on the exit status only.

=head1 EXIT CODES

0 success; 1 gnatmake failed; 2 and 95-98 as L<StandIn>.

=cut
