#!/usr/bin/perl
# Converts an IDE .NET project file (.vcproj) into a project file. perldoc ImportIDENETProject.pl
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use StandIn;
use ImportProject;

StandIn::begin('ImportIDENETProject', environment_only => 1);

my %ENTITIES = (amp => '&', lt => '<', gt => '>', quot => '"', apos => "'");
sub attribute {
    my ($value) = @_;
    $value =~ s/&(amp|lt|gt|quot|apos);|&#(\d+);|&#x([0-9A-Fa-f]+);/
        defined $1 ? $ENTITIES{$1} : chr(defined $2 ? $2 : hex $3)/ge;
    return $value;
}

my ($file, $dir, $base) = ImportProject::ide_file();
my $text = ImportProject::read_text($file);
$text =~ s/<!--.*?-->//gs;

# The document element is the first one that is no declaration.
my $target = $base;
if ($text =~ /<([A-Za-z_][\w.-]*)\b([^>]*)>/ && $2 =~ /\bName\s*=\s*"([^"]*)"/) {
    $target = attribute($1) if length $1;
}

my @names;
while ($text =~ /<Configuration\b[^>]*?\bName\s*=\s*"([^"]*)"/g) {
    (my $n = attribute($1)) =~ s/\|.*//s;
    push @names, $n if length $n;
}

my @sources;
while ($text =~ /\bRelativePath\s*=\s*"([^"]*)"/g) {
    push @sources, ImportProject::source_key(attribute($1), $dir);
}

ImportProject::write_ide_project($file, $target, \@names, \@sources);
exit 0;

__END__

=head1 NAME

ImportIDENETProject.pl - an IDE .NET project file (.vcproj) converted into a project file

=head1 SYNOPSIS

    perl ImportIDENETProject.pl environment_import.pl

=head1 DESCRIPTION

Reads C<$IMPORTFILE> of the environment file and writes, beside it, the project file named after
its base name (up to the first dot) with ".gvp", and its ".inf" (C<perldoc lib/ImportProject.pm>).

The sources are the C and C++ files of its C<RelativePath> attributes (entities decoded, "\"
made "/"); the group is named after the C<Name> attribute of the document element. Each
C<Configuration> element's C<Name> (up to a "|") becomes a root configuration on the host
package of the sources' language; without any, one configuration "Default".

Exit 0 once both files are written; 1 with a message on standard error when the file cannot be
read or names no source.

=cut
