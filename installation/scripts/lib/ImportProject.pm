package ImportProject;

# Shared body of the import scripts (ImportMakefile.pl, ImportIDE6Project.pl,
# ImportIDENETProject.pl): reading the foreign file, and writing the project file that the
# library reads. The documentation is at the end of the file (perldoc ImportProject.pm).

use strict;
use warnings;

use File::Basename ();
use File::Spec;
use File::Temp ();
use StandIn ();

our $VERSION = '1.00';

# Host target packages by the language of the sources.
my %PACKAGES = (
    C   => { targetName => 'Host C (gcc)',   targetPath => 'HostC',   sourceExt => 'c' },
    CPP => { targetName => 'Host C++ (g++)', targetPath => 'HostCpp', sourceExt => 'cpp' },
);

sub fail {
    my ($message) = @_;
    print STDERR "$message\n";
    exit 1;
}

# The whole file as text, or a message and exit 1.
sub read_text {
    my ($path) = @_;
    fail("cannot read $path: the file does not exist") unless -e $path;
    fail("cannot read $path: it is not a file") unless -f $path;
    open my $fh, '<:raw', $path or fail("cannot read $path: $!");
    local $/;
    my $text = <$fh>;
    close $fh;
    return defined $text ? $text : '';
}

# A path of the foreign file made a key: "/" for "\", no leading "./", relative to the
# directory of the imported file when it lies below it.
sub source_key {
    my ($path, $dir) = @_;
    (my $key = $path) =~ s{\\}{/}g;
    $key =~ s{^"(.*)"$}{$1};
    $key =~ s{^(?:\./)+}{};
    $key =~ s{/{2,}}{/}g;
    if (File::Spec->file_name_is_absolute($key)) {
        my $rel = File::Spec->abs2rel($key, $dir);
        $key = $rel unless $rel =~ m{^\.\.(?:/|\z)};
    }
    # The relative form the library writes: "./" or "../" first.
    $key = "./$key" unless File::Spec->file_name_is_absolute($key) || $key =~ m{^\.\.?/};
    return $key;
}

# The language a list of sources asks for: C++ when one of them is a C++ source.
sub language_of {
    my (@sources) = @_;
    return (grep { /\.(?:cpp|cc|cxx|C|c\+\+)\z/ } @sources) ? 'CPP' : 'C';
}

# The root configuration values of a host package for that language.
sub host_settings {
    my ($language) = @_;
    my $p = $PACKAGES{$language} || $PACKAGES{C};
    return { %$p, iniFileName => 'tp.ini', sourceLanguage => $language, objectExt => 'o' };
}

# The value codec of project files: what the library's reader turns back into the value.
sub encode {
    my ($value) = @_;
    my $s = defined $value ? $value : '';
    $s =~ s/([#&])/$1 eq '#' ? '#hash#' : '#amp#'/ge if $s =~ /[#&]/;
    $s =~ s/,/#comma#/g;
    $s =~ s/</&lt;/g;
    $s =~ s/>/&gt;/g;
    $s =~ s/&/&amp;/g;
    return $s;
}

# The fixed folders of a new object view, with their filters.
my @FIXED_FOLDERS = (
    ['Scripts', '*.zut;*.zsy;*.zod;*.zoc;*.zdl;*.zsb;*.zsv'],
    ['Sources', '*.h;*.hxx;*.c;*.cpp;*.cxx;*.cc;*.java;*.ada;*.adb;*.ads;*.zsv;*.mat;*.mdl;*.rc;*'],
    ['Dependencies', ''],
);

my %LIST_SETTINGS = map { $_ => 1 } qw(ge_incdir ge_libdir javaBootClasspath);

# One setting's element; a list setting's items are separated by commas.
sub _setting {
    my ($key, $value) = @_;
    my $text = $LIST_SETTINGS{$key} ? join(',', map { encode($_) } grep { length } split /,/, $value) : encode($value);
    return "<$key>$text</$key>";
}

my %used_quids;
sub quid {
    my $q;
    do { $q = 1 + int(rand(2_000_000_000)) } while $used_quids{$q}++;
    return $q;
}

sub _data {
    my ($out, $level, $name, %flags) = @_;
    $flags{open} = 1 unless exists $flags{open};
    my $i = '  ' x $level;
    push @$out, "$i<data>",
        "$i  <name>" . encode($name) . '</name>',
        "$i  <quid>" . quid() . '</quid>',
        "$i  <renameable>" . ($flags{renameable} ? 'true' : 'false') . '</renameable>',
        "$i  <deletable>" . ($flags{deletable} ? 'true' : 'false') . '</deletable>',
        "$i  <open>" . ($flags{open} ? 'true' : 'false') . '</open>',
        "$i  <sorted>false</sorted>",
        "$i  <executionResult>5</executionResult>",
        "$i</data>";
}

sub _node {
    my ($out, $level, $name, $configurations, %flags) = @_;
    my $i = '  ' x $level;
    push @$out, "$i<node>";
    _data($out, $level + 1, $name, %flags);
    push @$out, "$i  <current_configuration>" . encode($configurations->[0]{name}) . '</current_configuration>',
        "$i  <state>0</state>",
        "$i  <background>false</background>",
        "$i  <configuration_list>";
    # VALUES: settings of the node's own, the same in each of its configurations.
    for my $c (@$configurations) {
        push @$out, "$i    <configuration>", "$i      <name>" . encode($c->{name}) . '</name>';
        push @$out, "$i      " . _setting($_, $flags{values}{$_}) for sort keys %{ $flags{values} || {} };
        push @$out, "$i    </configuration>";
    }
    push @$out, "$i  </configuration_list>", "$i</node>";
}

sub _source {
    my ($out, $level, $key, $configurations) = @_;
    my $i = '  ' x $level;
    my $name = (split m{/}, $key)[-1];
    push @$out, "$i<source>", "$i  <nodefile_ref>";
    _node($out, $level + 2, $name, $configurations, renameable => 1, deletable => 1);
    push @$out, "$i    <filepath>" . encode($key) . '</filepath>', "$i  </nodefile_ref>",
        "$i  <integrated>false</integrated>", "$i</source>";
}

# One target of an import ({ kind => library|application|group, name, sources, values, links }):
# its node with one source node per key, and for an application one link per library it uses
# (LIBRARIES maps a library's name to its quid).
sub _target {
    my ($out, $level, $t, $configurations, $quids) = @_;
    my $i = '  ' x $level;
    my ($outer, $inner, $child) = $t->{kind} eq 'library' ? ('library', 'group', 'group_child')
                                : $t->{kind} eq 'application' ? ('application', 'test', 'test_child')
                                : (undef, 'group', 'group_child');
    my $l = $level;
    if ($outer) { push @$out, "$i<$outer>"; $l++ }
    my $j = '  ' x $l;
    push @$out, "$j<$inner>";
    my $start = @$out;
    _node($out, $l + 1, $t->{name}, $configurations, renameable => 1, deletable => 1, values => $t->{values});
    if (defined $quids->{$t->{name}}) {
        for my $n ($start .. $#$out) {
            next unless $out->[$n] =~ m{<quid>\d+</quid>};
            $out->[$n] =~ s{<quid>\d+</quid>}{<quid>$quids->{$t->{name}}</quid>};
            last;
        }
    }
    push @$out, "$j  <$child>";
    _source($out, $l + 2, $_, $configurations) for @{ $t->{sources} };
    for my $library (@{ $t->{links} || [] }) {
        my $k = '  ' x ($l + 2);
        push @$out, "$k<link>";
        _node($out, $l + 3, "$library(library)", $configurations, renameable => 1, deletable => 1);
        push @$out, "$k  <linked_node>$quids->{$library}</linked_node>", "$k  <class_name>QZStNodeLibrary</class_name>",
            "$k</link>";
    }
    push @$out, "$j  </$child>", "$j</$inner>";
    push @$out, "$i</$outer>" if $outer;
}

# The text of a project file: the project NAME holding the group TARGET with one source node
# per key (or the nodes of TARGETS, see _target), and one root configuration per entry of
# CONFIGURATIONS ({ name, values }).
sub project_text {
    my (%p) = @_;
    my $configurations = $p{configurations};
    my $dtd = File::Spec->catfile($p{installation} || '', 'lib', 'project.dtd');
    my @out = ('<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE project SYSTEM \"$dtd\" >", '<project>',
               '  <group>');
    _node(\@out, 2, $p{name}, $configurations);
    push @out, '    <group_child>';
    my @targets = $p{targets} ? @{ $p{targets} }
                : ({ kind => 'group', name => $p{target}, sources => $p{sources} });
    my %quids = map { $_->{name} => quid() } grep { $_->{kind} eq 'library' } @targets;
    _target(\@out, 3, $_, $configurations, \%quids) for @targets;
    push @out, '    </group_child>', '  </group>',
        '  <object_file>' . encode("$p{name}.inf") . '</object_file>',
        '  <sort_method>1</sort_method>',
        '  <root_configuration_list>';
    for my $c (@$configurations) {
        push @out, '    <configuration>', '      <name>' . encode($c->{name}) . '</name>';
        for my $key (sort keys %{ $c->{values} }) {
            push @out, '      ' . _setting($key, $c->{values}{$key});
        }
        push @out, '    </configuration>';
    }
    push @out, '  </root_configuration_list>', '  <version_file>1</version_file>', '</project>';
    return join("\n", @out) . "\n";
}

# The object-information file of the project: its object view, the sources in its folder
# "Sources".
sub objects_text {
    my (%p) = @_;
    my $dtd = File::Spec->catfile($p{installation} || '', 'lib', 'project.dtd');
    my $dir = File::Basename::dirname(File::Spec->rel2abs($p{path}));
    my @out = ('<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE objects SYSTEM \"$dtd\" >", '<objects>',
               '  <folder>');
    _data(\@out, 2, $p{name}, deletable => 1);
    push @out, '    <filters></filters>', '    <folder_child>';
    for my $folder (@FIXED_FOLDERS) {
        my ($name, $filters) = @$folder;
        push @out, '      <folder>';
        _data(\@out, 4, $name, renameable => 1, deletable => 1);
        push @out, '        <filters>' . encode($filters) . '</filters>', '        <folder_child>';
        if ($name eq 'Sources') {
            for my $key (@{ $p{sources} }) {
                my $i = '          ';
                my $absolute = File::Spec->file_name_is_absolute($key) ? $key : File::Spec->catfile($dir, $key);
                $absolute =~ s{/\./}{/}g;
                push @out, "$i<file>", "$i  <tested_tag>", "$i    <tag>";
                _data(\@out, 13, (split m{/}, $key)[-1], deletable => 1, open => 0);
                push @out, "$i      <filepath>" . encode($absolute) . '</filepath>', "$i      <line>1</line>",
                    "$i      <qualifier>0</qualifier>", "$i      <signature></signature>",
                    "$i      <tag_child>", "$i      </tag_child>", "$i    </tag>", "$i  </tested_tag>",
                    "$i  <filepath>" . encode($key) . '</filepath>', "$i  <last_modification></last_modification>",
                    "$i</file>";
            }
        }
        push @out, '        </folder_child>', '      </folder>';
    }
    push @out, '    </folder_child>', '  </folder>', '  <version_file>1</version_file>', '</objects>';
    return join("\n", @out) . "\n";
}

# Writes TEXT at PATH through a file beside it, renamed over PATH once complete.
sub write_atomically {
    my ($path, $text) = @_;
    my $dir = File::Basename::dirname($path);
    my ($fh, $tmp) = eval { File::Temp::tempfile('.import-XXXXXX', DIR => $dir, UNLINK => 0) };
    fail("cannot write $path: $@") unless $fh;
    binmode $fh, ':raw';
    my $ok = print {$fh} $text;
    $ok = close($fh) && $ok;
    unless ($ok && chmod(0644 & ~umask, $tmp) && rename($tmp, $path)) {
        my $error = "$!";
        unlink $tmp;
        fail("cannot write $path: $error");
    }
}

# Writes the project file and its object-information file; exit 1 on failure.
sub write_project {
    my (%p) = @_;
    $p{sources} = [unique(map { @{ $_->{sources} } } @{ $p{targets} })] if $p{targets};
    fail("no source file found in $p{from}") unless @{ $p{sources} };
    my $dir = File::Basename::dirname($p{path});
    write_atomically(File::Spec->catfile($dir, "$p{name}.inf"), objects_text(%p));
    write_atomically($p{path}, project_text(%p));
    print "$p{path}: " . scalar(@{ $p{sources} }) . " source files, configurations "
        . join(', ', map { $_->{name} } @{ $p{configurations} }) . "\n";
}

# The IDE file of the environment: its path, its directory and its base name (up to the first
# dot); exit 1 without one.
sub ide_file {
    my $file = StandIn::scalar_var('IMPORTFILE');
    fail('no project file given ($IMPORTFILE)') unless defined $file && length $file;
    my $dir = File::Basename::dirname(File::Spec->rel2abs($file));
    (my $base = File::Basename::basename($file)) =~ s/\..*//s;
    return ($file, $dir, $base);
}

# The project of an IDE file, named after its base name beside it: its C and C++ sources, one
# root configuration per name (or "Default") on the host package of the sources' language.
sub write_ide_project {
    my ($file, $target, $names, $sources) = @_;
    my (undef, $dir, $base) = ide_file();
    my @names = unique(@$names);
    @names = ('Default') unless @names;
    my @sources = unique(grep { /\.(?:c|cc|cpp|cxx|C|c\+\+)\z/ } @$sources);
    my $settings = host_settings(language_of(@sources));
    write_project(path => File::Spec->catfile($dir, "$base.gvp"), name => $base, target => $target,
                  sources => \@sources, configurations => [map { { name => $_, values => $settings } } @names],
                  installation => StandIn::scalar_var('KORVEXHOME'), from => $file);
}

# Each distinct item once, in order.
sub unique {
    my %seen;
    return grep { !$seen{$_}++ } @_;
}

1;

__END__

=head1 NAME

ImportProject - shared body of the import scripts

=head1 SYNOPSIS

    use FindBin;
    use lib "$FindBin::RealBin/lib";
    use StandIn;
    use ImportProject;
    StandIn::begin('ImportMakefile', environment_only => 1);
    my $text = ImportProject::read_text($IMPORTFILE);
    ...
    ImportProject::write_project(path => $path, name => $name, target => $target,
                                 sources => \@keys, configurations => \@configurations,
                                 installation => $KORVEXHOME, from => $IMPORTFILE);

=head1 DESCRIPTION

The import scripts are started by the library with the environment file
C<environment_import.pl> as their one argument, in the directory of the imported file. They read
C<$IMPORTFILE>, collect its source files and build configurations, and write a project file
beside it: the project holding one group named after the target, which holds one C<source> node
per source file (the key relative to the directory of the imported file, with "/" separators),
and one root configuration per build configuration. Quids are random. Both the project file and
its object-information file (C<NAME.inf>, an object view without files) are written through a
temporary file renamed over the target.

A file that cannot be read, or that names no source file, ends the script with a message on
standard error and exit code 1; nothing is written then.

=head2 Functions

=over 4

=item read_text(PATH)

The file's bytes, or exit 1.

=item source_key(PATH, DIR)

A path as the project stores it.

=item language_of(SOURCES), host_settings(LANGUAGE)

"CPP" when a source is a C++ file, else "C"; the root configuration values of the host package
of that language.

=item encode(VALUE)

The value codec of the project file.

=item write_project(%ARGS)

C<path>, C<name> (the project), C<target> (the group), C<sources> (keys), C<configurations>
(C<{ name, values }>), C<installation> (where C<lib/project.dtd> lies), C<from> (for messages).
In place of C<target> and C<sources>, C<targets> lists the nodes below the project, each
C<{ kind, name, sources, values, links }>: C<kind> "library" (a C<library> node), "application" (an
C<application> node) or "group"; C<sources> its keys; C<values> settings of the node's own (in
each of its configurations); C<links> the names of libraries of the list it is linked with (a
C<link> node each, named "NAME(library)").

=back

=cut
