#!/usr/bin/perl
# The custom-probe preparation of application and library nodes: lists the probes that the
# sources use; see the documentation at the end (perldoc Probe.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use File::Path ();
use StandIn;
use Build;

my $node = StandIn::begin('Probe');

my $dir = Build::intdir() . '/tsp/probe';
File::Path::make_path($dir) unless -d $dir;
my %probes;
for my $source (map { Build::absolute($_) } Build::list('SOURCES')) {
    my @command = (Build::words(Build::tool('COMPILER', 'gcc')), Build::words(Build::var('CPPFLAGS')),
                   map({ '-I' . Build::absolute($_) } Build::list('INCLUDE_DIR_LIST')),
                   map({ "-D$_" } Build::list('GENERATION_CONDITION')), '-E', $source);
    print STDOUT join(' ', @command), "\n";
    open my $pp, '-|', @command or do { print STDERR "cannot start $command[0]: $!\n"; exit 1 };
    while (my $line = <$pp>) {
        $probes{$1} = 1 while $line =~ /\bGRAVIK_PROBE\s*\(\s*(\w+)\s*\)/g;
    }
    close $pp or do { print STDERR "$source:0: the preprocessor failed\n"; exit 1 };
}
my $list = "$dir/probes.txt";
open my $fh, '>', "$list.new" or do { print STDERR "cannot write $list: $!\n"; exit 1 };
print $fh "$_\n" for sort keys %probes;
close $fh or do { print STDERR "cannot write $list: $!\n"; exit 1 };
rename "$list.new", $list or do { print STDERR "cannot write $list: $!\n"; exit 1 };
exit 0;

__END__

=head1 NAME

Probe.pl - lists the custom probes of the sources

=head1 SYNOPSIS

    perl Probe.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

Preprocesses each of C<@SOURCES> with the target package's C<COMPILER -E> (C<$CPPFLAGS>,
C<@INCLUDE_DIR_LIST>, C<@GENERATION_CONDITION>) and writes the identifiers of their
C<GRAVIK_PROBE(id)> uses, one a line and sorted, to C<$INTDIR/tsp/probe/probes.txt>. The caller
relies on the exit status only.

=head1 EXIT CODES

0 success; 1 a source does not preprocess or the list cannot be written; 2 and 95-98 as
L<StandIn>.

=cut
