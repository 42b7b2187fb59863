#!/usr/bin/perl
# The test-script node's script: checks the script and writes its object-information file with
# the selections it got; see the documentation at the end (perldoc TestScript.pl).
use strict;
use warnings;
use FindBin;
use lib "$FindBin::RealBin/lib";
use StandIn;
use Build;
use File::Basename ();
use File::Path ();
use Kestrix;
use Zsy;
use ZsyC;

my $node = StandIn::begin('TestScript');

my $file = Build::var('FILENAME');
unless (defined $file && length $file) {
    print STDERR "TestScript.pl: FILENAME is not defined\n";
    exit 96;
}
my $script = Build::absolute($file);
unless (-f $script && -r _) {
    print STDERR "$script:0: the test script cannot be read\n";
    exit 1;
}
exit virtual_tester($script) if $script =~ /\.zsy\z/i && defined Build::var('VT_INSTANCE');

# A contract or a driver of an object test is read whole: its first error stops the script.
my $object = Kestrix::kind_of($script);
if ($object && !eval { Kestrix::parse($script) }) {
    print STDERR $@;
    exit 1;
}
# A contract and its driver often share a base name: their files keep the extension.
my $zoi = Build::intdir() . '/' . ($object ? File::Basename::basename($script) : Build::base($script)) . '.zoi';

sub xml {
    my ($text) = @_;
    $text =~ s/&/&amp;/g;
    $text =~ s/</&lt;/g;
    $text =~ s/"/&quot;/g;
    return $text;
}

my $out = qq{<?xml version="1.0" encoding="UTF-8"?>\n<zoi script="} . xml($script) . qq{">\n};
for my $list (qw(VT_ITEM_SELECTION VT_FAM_SELECTION)) {
    no strict 'refs';
    next unless @{"main::$list"};
    $out .= qq{  <selection name="$list">\n};
    $out .= '    <item>' . xml($_) . "</item>\n" for @{"main::$list"};
    $out .= "  </selection>\n";
}
$out .= "</zoi>\n";
open my $fh, '>', "$zoi.new" or do { print STDERR "cannot write $zoi: $!\n"; exit 1 };
print $fh $out;
close $fh or do { print STDERR "cannot write $zoi: $!\n"; exit 1 };
rename "$zoi.new", $zoi or do { print STDERR "cannot write $zoi: $!\n"; exit 1 };
Build::log_files(['ZOI', $zoi], $object ? (['OTS', $zoi]) : ());
exit 0;

# A virtual tester: its C program generated from the script for its INSTANCE and selections,
# built with gcc and the API objects into OUTDIR, and its static sequence diagram.
sub virtual_tester {
    my ($zsy) = @_;
    my $parsed = eval { Zsy::parse_file($zsy) };
    unless ($parsed) {
        print STDERR $@;
        return 1;
    }
    my $name = Build::var('NAME');
    $name = Build::base($zsy) unless defined $name && length $name;
    (my $file = $name) =~ s/[^A-Za-z0-9_.-]/_/g;
    my $instance = Build::var('VT_INSTANCE');
    my @steps = ZsyC::steps($parsed, $instance, Build::list('VT_ITEM_SELECTION'));
    my $intdir = Build::intdir();
    my $outdir = Build::var('OUTDIR');
    $outdir = Build::absolute(defined $outdir && length $outdir ? $outdir : '.');
    File::Path::make_path($outdir) unless -d $outdir;
    my $c = "$intdir/$file.c";
    my $zsd = "$intdir/$file.zsd";
    my $exe = "$outdir/$file";
    my $ok = eval {
        Zsy::write_atomically($c, ZsyC::program(script => $parsed, steps => \@steps, file => $zsy));
        Zsy::write_atomically($zsd, ZsyC::sequence_diagram(instance => $instance, steps => \@steps));
        1;
    };
    unless ($ok) {
        print STDERR $@;
        return 1;
    }
    my @objects = map { Build::absolute($_) } Build::list('OBJECTS');
    my $rc = Build::command('gcc', '-o', $exe, $c, @objects);
    return $rc if $rc;
    Build::log_files(['EXE', $exe], ['ZSD', $zsd]);
    return 0;
}

__END__

=head1 NAME

TestScript.pl - checks a test script and writes its object-information file

=head1 SYNOPSIS

    perl TestScript.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

Checks that C<$FILENAME> can be read, then writes C<$INTDIR/BASE.zoi> (renamed into place;
C<$INTDIR/NAME.zoc.zoi> or C<NAME.zod.zoi> for an object test's script)
holding the selections the script got (C<@VT_ITEM_SELECTION>, C<@VT_FAM_SELECTION>, when not
empty) and logs it as ZOI. A contract (C<.zoc>) or driver (C<.zod>) of an object test is read
first (see C<perldoc Kestrix.pl>): an error stops the script with "file:line: message"; the
object-information file is also logged as OTS, which lists the script for C<Kestrix.pl>.

For a virtual tester (a C<.zsy> with C<$VT_INSTANCE>), instead: generates its C program
C<INTDIR/NAME.c> for the instance (C<0>: all) and the scenarios of C<@VT_ITEM_SELECTION> (all
when empty), builds it with gcc and the API objects C<@OBJECTS> into C<OUTDIR/NAME>, writes
its static sequence diagram C<INTDIR/NAME.zsd>, and logs them as EXE and ZSD (L<ZsyC>).

=head1 EXIT CODES

0 success; 1 the script cannot be read or is wrong, or the file cannot be written; 96 C<$FILENAME> is not
defined; 2 and 95-98 as L<StandIn>.

=cut
