#!/usr/bin/perl
# Converts an IDE 6.0 project file (.dsp) into a project file. perldoc ImportIDE6Project.pl
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use StandIn;
use ImportProject;

StandIn::begin('ImportIDE6Project', environment_only => 1);

my ($file, $dir, $base) = ImportProject::ide_file();
my $text = ImportProject::read_text($file);
$text =~ s/\r\n?/\n/g;

my $target = $text =~ /^#[^\n]*\bName="([^"]+)"/m ? $1 : $base;

my @names;
while ($text =~ /^(?:!(?:ELSE)?IF\s+"\$\(CFG\)"\s*==\s*"([^"]+)"|#\s*Name\s+"([^"]+)")/mg) {
    (my $n = defined $1 ? $1 : $2) =~ s/^\Q$target\E\s+-\s+//;
    push @names, $n;
}

my @sources;
while ($text =~ /^SOURCE=[ \t]*(.*?)[ \t]*$/mg) {
    push @sources, ImportProject::source_key($1, $dir);
}

ImportProject::write_ide_project($file, $target, \@names, \@sources);
exit 0;

__END__

=head1 NAME

ImportIDE6Project.pl - an IDE 6.0 project file (.dsp) converted into a project file

=head1 SYNOPSIS

    perl ImportIDE6Project.pl environment_import.pl

=head1 DESCRIPTION

Reads C<$IMPORTFILE> of the environment file and writes, beside it, the project file named after
its base name (up to the first dot) with ".gvp", and its ".inf" (C<perldoc lib/ImportProject.pm>).

The sources are the C and C++ files of its C<SOURCE=> lines (quotes dropped, "\" made "/"); the
group is named after the C<Name="..."> of its header comment. Each configuration its
C<!IF "$(CFG)" == "...">, C<!ELSEIF> and C<# Name "..."> lines name (the "TARGET - " prefix
dropped) becomes a root configuration on the host package of the sources' language (Host C++
when one source is a C++ file, else Host C); without any, one configuration "Default".

Exit 0 once both files are written; 1 with a message on standard error when the file cannot be
read or names no source.

=cut
