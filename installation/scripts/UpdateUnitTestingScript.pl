#!/usr/bin/perl
# "Update" of a unit-testing script: adds a skeleton service for each function under test the
# script lacks; see the documentation at the end (perldoc UpdateUnitTestingScript.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use File::Basename ();
use File::Spec;
use StandIn;
use Build;
use Ctags;
use Zut;

my $node = StandIn::begin('UpdateUnitTestingScript');

my $file = Build::var('FILENAME');
unless (defined $file && length $file) {
    print STDERR "UpdateUnitTestingScript.pl: FILENAME is not defined\n";
    exit 96;
}
my $path = Build::absolute($file);
my $script = eval { Zut::parse($path) };
unless ($script) {
    print STDERR $@;
    exit 1;
}
my $ada = $script->{language} eq 'ADA';

# The files looked at: @SOURCES, else the headers (C) or unit declaration files (Ada) the script uses.
my @files = map { Build::absolute($_) } Build::list('SOURCES');
unless (@files) {
    my @dirs = (File::Basename::dirname($path), map { Build::absolute($_) } Build::list('INCLUDE_DIR_LIST'));
    for my $use (@{ $script->{uses} }) {
        my $name = $ada ? lc($use) . '.ads' : $use;
        $name =~ s/\./-/g if $ada && $name =~ /\..*\./;
        my ($found) = grep { -f } map { File::Spec->catfile($_, $name) } @dirs;
        if ($found) { push @files, $found } else { print STDOUT "$path: \"$use\" is not found\n" }
    }
}
my %known = map { ($ada ? lc $_->{name} : $_->{name}) => 1 } @{ $script->{services} };
my (@missing, %seen);
if (@files) {
    my $lines = eval { Ctags::run(['--excmd=number', '--fields=+K', '--kinds-C=+p', '--sort=no'], \@files) };
    unless ($lines) {
        print STDERR $@;
        exit 1;
    }
    for my $tag (grep { defined } map { Ctags::parse_line($_) } @$lines) {
        next unless $tag->{kind} =~ /^(?:function|prototype|subprogram|subprogspec)$/;
        next if defined Ctags::field($tag, 'file');
        my $key = $ada ? lc $tag->{name} : $tag->{name};
        next if $known{$key} || $seen{$key}++;
        next unless $tag->{name} =~ /^[A-Za-z][A-Za-z0-9_]*$/;
        push @missing, $tag->{name};
    }
}
unless (@missing) {
    print STDOUT "$path: every function has its service\n";
    exit 0;
}
open my $in, '<:raw', $path or do { print STDERR "$path:0: cannot read the script: $!\n"; exit 1 };
my $text = do { local $/; <$in> };
close $in;
$text .= "\n" if length $text && $text !~ /\n\z/;
for my $name (@missing) {
    my $call = $ada ? "null;  --  call $name here" : "/* call $name() here */";
    $text .= "\nSERVICE $name\n  TEST ${name}_1\n    ELEMENT\n      $call\n    END ELEMENT\n  END TEST\nEND SERVICE\n";
    print STDOUT "$path: service $name added\n";
}
my $tmp = "$path.$$.tmp";
open my $out, '>:raw', $tmp or do { print STDERR "$path:0: cannot write the script: $!\n"; exit 1 };
print $out $text;
unless (close $out && rename $tmp, $path) {
    print STDERR "$path:0: cannot write the script: $!\n";
    unlink $tmp;
    exit 1;
}
exit 0;

__END__

=head1 NAME

UpdateUnitTestingScript.pl - adds skeleton services to a unit-testing script

=head1 SYNOPSIS

    perl UpdateUnitTestingScript.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

Reads the script C<$FILENAME> (see C<perldoc Zut.pm>), finds the functions under test with
universal-ctags in C<@SOURCES>, or, without them, in the files the script C<USE>s (C headers,
Ada declaration files C<unit.ads>) looked for beside the script and in C<@INCLUDE_DIR_LIST>, and
appends a service with one empty test for each function the script has no service of (Ada
names compared without case; C<static> functions skipped). Everything the script had is kept;
the new text replaces the script atomically. Nothing is written when nothing is missing.

=head1 EXIT CODES

0 success; 1 the script cannot be read or parsed, ctags failed, or the script cannot be
written; 2 and 95-98 as L<StandIn>.

=cut
