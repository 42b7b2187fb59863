#!/usr/bin/perl
# The analysis of a system-testing script: parses $FILENAME and the files it includes and writes
# the analysis result BASE.zsg in the node's directory; see the documentation at the end
# (perldoc PreproTagSystemTest.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use File::Basename ();
use File::Spec;
use StandIn;
use Build;
use Zsy;

StandIn::begin('PreproTagSystemTest');

my $file = Build::var('FILENAME');
unless (defined $file && length $file) {
    print STDERR "PreproTagSystemTest.pl: FILENAME is not defined\n";
    exit 96;
}
my $script = Build::absolute($file);
my $parsed = eval { Zsy::parse_file($script) };
unless ($parsed) {
    print STDERR $@;
    exit 1;
}
(my $base = File::Basename::basename($script)) =~ s/\.[^.]*\z//;
my $zsg = File::Spec->rel2abs("$base.zsg");
eval { Zsy::write_atomically($zsg, Zsy::zsg_text($parsed)); 1 } or do {
    print STDERR $@;
    exit 1;
};
print STDOUT "$zsg\n";
exit 0;

__END__

=head1 NAME

PreproTagSystemTest.pl - analyses a system-testing script into its .zsg result

=head1 SYNOPSIS

    perl PreproTagSystemTest.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

Reads the script C<$FILENAME> (relative names against C<$PROJECT_PATH>) with L<Zsy> and writes
the analysis result in the current directory (the node's directory), named after the script's
file name up to its last C<.> with C<.zsg> (C<a.b.zsy> gives C<a.b.zsg>), through a temporary
file renamed into place. Its path is printed on standard output.

A syntax error prints C<file:line: message> on standard error and writes nothing.

=head1 EXIT CODES

0 success; 1 a syntax error, an unreadable script or included file, or a result that cannot be
written; 96 C<$FILENAME> is not defined; 2 and 95-98 as L<StandIn>.

=cut
