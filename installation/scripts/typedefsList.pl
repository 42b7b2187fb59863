#!/usr/bin/perl
# The header analysis of the system-testing wizard: lists the type definitions of the headers in
# @INCLUDE_DIR_LIST into "typedeftags"; see the documentation at the end
# (perldoc typedefsList.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use File::Spec;
use StandIn;
use Build;
use Zsy;

StandIn::begin('typedefsList');

# The statements of a C header that start with "typedef": [name, first line, last line].
sub typedefs_of {
    my ($text) = @_;
    # Comments and string literals become blanks, line breaks kept, so line numbers stay.
    $text =~ s{(/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')}{ (my $c = $1) =~ s/[^\n]/ /g; $c }gse;
    my @found;
    my $line = 1;
    my $pos = 0;
    while ($text =~ /\G(.*?)\btypedef\b/gs) {
        $line += ($1 =~ tr/\n//);
        my $start = $line;
        my $depth = 0;
        my $body = '';
        while ($text =~ /\G([^{};]*)([{};]|\z)/gc) {
            $body .= $1 . $2;
            $line += ($1 =~ tr/\n//);
            last if $2 eq '' || ($2 eq ';' && $depth == 0);
            $depth++ if $2 eq '{';
            $depth-- if $2 eq '}' && $depth > 0;
        }
        (my $flat = $body) =~ s/\{.*\}/ /s;
        my $name;
        if ($flat =~ /\(\s*\*\s*([A-Za-z_]\w*)\s*\)/) {
            $name = $1;
        } elsif ($flat =~ /([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*;\s*\z/) {
            $name = $1;
        }
        push @found, [$name, $start, $line] if defined $name;
    }
    return @found;
}

my @lines;
my %seen;
sub list_header {
    my ($path) = @_;
    return if $seen{$path}++;
    # The list's fields are separated by commas.
    if ($path =~ /,/) {
        print STDERR "$path: left out, its name holds a comma\n";
        return;
    }
    open my $fh, '<:raw', $path or do { print STDERR "$path: cannot read: $!\n"; return };
    my $text = do { local $/; <$fh> };
    close $fh;
    push @lines, join(',', $_->[0], $path, $_->[1], $_->[2]) for typedefs_of($text);
}

# The interface files of the script first, then the headers of the include directories.
for my $file (grep { defined && length } Build::list('KXS_INTERFACE_FILES')) {
    my $path = Build::absolute($file);
    if (-f $path) {
        list_header($path);
    } else {
        print STDERR "$path: the interface file cannot be read\n";
    }
}
for my $dir (Build::list('INCLUDE_DIR_LIST')) {
    my $abs = Build::absolute($dir);
    opendir my $dh, $abs or do { print STDERR "$abs: cannot read the directory: $!\n"; next };
    for my $name (sort grep { /\.h\z/i } readdir $dh) {
        my $path = File::Spec->catfile($abs, $name);
        list_header($path) if -f $path;
    }
    closedir $dh;
}
my $out = File::Spec->rel2abs('typedeftags');
eval { Zsy::write_atomically($out, join('', map { "$_\n" } @lines)); 1 } or do {
    print STDERR $@;
    exit 1;
};
print STDOUT scalar(@lines), " type definitions in $out\n";
exit 0;

__END__

=head1 NAME

typedefsList.pl - lists the type definitions of the API headers

=head1 SYNOPSIS

    perl typedefsList.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

Reads the interface files of C<@KXS_INTERFACE_FILES> (in list order), then every C<.h> file of
the directories of C<@INCLUDE_DIR_LIST> (in name order, not recursively), each file once
(relative names against C<$PROJECT_PATH>), and writes C<typedeftags> in the current
directory (the node's directory), through a temporary file renamed into place: one line per
C<typedef> statement, C<type,file,start,end>, where C<file> is the header's absolute path and
C<start> and C<end> the statement's first and last lines (1 is the first line). The type is the
last name before the closing C<;> (array bounds passed over), or the name of a function pointer
C<(*name)>. Comments and string literals are not read. A header whose path holds a comma is left
out with a message, since the fields are separated by commas.

=head1 EXIT CODES

0 success (also when nothing is found); 1 the list cannot be written; 2 and 95-98 as L<StandIn>.

=cut
