#!/usr/bin/perl
# Source analysis: universal-ctags over $FILENAME and the files it depends on, written to the
# tags file $TAGSFILE names ("tags" without it) for the library to read. The documentation is at the end of the file
# (perldoc tags.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }

use Cwd ();
use File::Basename ();
use File::Spec;
use File::Temp ();
use StandIn;
use Ctags;

use constant DEFAULT_TAGS_FILE => 'tags';

my @CTAGS_OPTIONS = ('--excmd=number', '--fields=+KSaimt', '--sort=no', '--kinds-C=+p', '--kinds-C++=+p',
                     '--kinds-Ada=+E', '--fields-C++=+{properties}');

# File name endings of the languages analysed (as universal-ctags maps them).
my @LANGUAGES = (
    [C      => qr/\.c\z/],
    ['C++'  => qr/\.(?:c\+\+|cc|cp|cpp|cxx|h|h\+\+|hh|hp|hpp|hxx|inl|C|H|CPP|CXX)\z/],
    [Ada    => qr/\.(?:adb|ads|ada|Ada)\z/],
    [Java   => qr/\.java\z/],
);

# Ada kinds of universal-ctags that open a scope, and the ones that are renamed in any case.
my %ADA_SCOPES = map { $_ => 1 } qw(package packspec task taskspec protected protectspec);
my %ADA_KINDS = (taskspec => 'task_spec', task => 'task_body', protectspec => 'protected_spec',
                 protected => 'protected_body', entryspec => 'entry_decl', entry => 'entry_body');

# The bytes the library reads as one identifier, quoted string or number, and its keywords.
my $START = qr/[A-Za-z #\$%&'()*+\-.\/<=>?\@\[\\\]^_`{|}~\x7F-\xFF]/;
my $IDENT_BYTE = qr/[A-Za-z0-9 !"#\$%&'()*+\-.\/;<=>?\@\[\\\]^_`{|}~\x10-\x1F\x7F-\xFF]/;
my $WORD = qr/(?:[A-Za-z]:$START|$START)(?:$IDENT_BYTE|::)*:?/;
my %KEYWORDS = map { $_ => 1 } qw(file: namespace: class: struct: union: interface: inherits: outer: from:
                                  parent: separate: access: implementation: signature:);

exit main();

sub main {
    StandIn::begin('tags');
    my $project = StandIn::project_dir();
    chdir $project or return fail("cannot enter the project directory $project: $!");
    my $tags = StandIn::scalar_var('TAGSFILE');
    $tags = DEFAULT_TAGS_FILE unless defined $tags && length $tags;
    # A tags file left by an earlier run never passes for this run's.
    if (-e $tags && !unlink $tags) {
        return fail("cannot remove the old $tags file: $!");
    }

    my $file = StandIn::scalar_var('FILENAME');
    return fail('$FILENAME is not defined') unless defined $file && length $file;
    return fail("$file: no such file") unless -f $file;
    # One spelling for every file given to ctags, which names anonymous scopes after it.
    $file = clean_path($file);
    my @includeDirs = grep { defined && length } @{ StandIn::array_var('INCLUDE_DIR_LIST') || [] };

    my @lines;
    if (my $language = language_of($file)) {
        my @files = $language eq 'Ada'  ? ada_files($file, \@includeDirs)
                  : $language eq 'Java' ? ($file)
                  :                       c_files($file, \@includeDirs);
        my @options = @CTAGS_OPTIONS;
        push @options, '--language-force=C' if $language eq 'C';
        my $output = eval { Ctags::run(\@options, \@files) };
        return fail($@) unless $output;
        @lines = tag_lines($output);
    }
    return write_tags(\@lines, $tags);
}

sub fail {
    my ($message) = @_;
    chomp $message;
    print STDERR "tags.pl: $message\n";
    return 1;
}

sub language_of {
    my ($file) = @_;
    for my $l (@LANGUAGES) {
        return $l->[0] if $file =~ $l->[1];
    }
    return undef;
}

# --- The files of a run ---------------------------------------------------------------------

# "a/./b/../c" as "a/c"; "." for nothing.
sub clean_path {
    my ($path) = @_;
    my $absolute = $path =~ m{^/};
    my @parts;
    for my $part (split m{/+}, $path) {
        next if $part eq '' || $part eq '.';
        if ($part eq '..' && @parts && $parts[-1] ne '..') {
            pop @parts;
            next;
        }
        next if $part eq '..' && $absolute && !@parts;
        push @parts, $part;
    }
    my $clean = join '/', @parts;
    return $absolute ? "/$clean" : length $clean ? $clean : '.';
}

sub identity {
    my ($path) = @_;
    my $real = Cwd::abs_path($path);
    return defined $real ? $real : clean_path($path);
}

# A file named by an include or a unit: absolute as it is, otherwise beside the file that names
# it, then in each include directory.
sub find_file {
    my ($name, $besideDir, $dirs) = @_;
    return -f $name ? clean_path($name) : undef if File::Spec->file_name_is_absolute($name);
    for my $dir ($besideDir, @$dirs) {
        my $candidate = $dir eq '.' ? $name : "$dir/$name";
        return clean_path($candidate) if -f $candidate;
    }
    return undef;
}

sub read_lines {
    my ($path) = @_;
    open my $fh, '<:raw', $path or return ();
    my @lines = <$fh>;
    close $fh;
    return @lines;
}

sub quoted_includes {
    my ($path) = @_;
    return map { /^\s*#\s*include\s*"([^"\r\n]+)"/ ? $1 : () } read_lines($path);
}

# C and C++: the file, then the headers it includes with quotes, depth first in the order of the
# includes, each once.
sub c_files {
    my ($file, $dirs) = @_;
    my (@files, %seen);
    my @stack = ($file);
    while (@stack) {
        my $path = pop @stack;
        next if $seen{ identity($path) }++;
        push @files, $path;
        my $dir = File::Basename::dirname($path);
        my @found = grep { defined } map { find_file($_, $dir, $dirs) } quoted_includes($path);
        push @stack, reverse @found;
    }
    return @files;
}

# The units of the context clause of an Ada file (the "with" clauses before the unit).
sub withed_units {
    my ($path) = @_;
    my $text = join '', map { my $l = $_; $l =~ s/--.*//; $l } read_lines($path);
    $text =~ s/\b(?:package|procedure|function|generic|separate|task|protected)\b.*//is;
    my @units;
    while ($text =~ /\bwith\s+([^;]+);/gi) {
        for my $unit (split /,/, $1) {
            $unit =~ s/\s+//g;
            push @units, $unit if $unit =~ /^[A-Za-z]\w*(?:\.[A-Za-z]\w*)*\z/;
        }
    }
    return @units;
}

sub unit_file_name {
    my ($unit) = @_;
    (my $name = lc $unit) =~ tr/./-/;
    return "$name.ads";
}

# Ada: the file, its declaration file (.ads), those of its parent units (a-b-c: a-b.ads,
# a.ads), then those of the units that the file and its declaration file with.
sub ada_files {
    my ($file, $dirs) = @_;
    my (@files, %seen);
    my $add = sub {
        my ($path) = @_;
        return 0 unless defined $path;
        return 0 if $seen{ identity($path) }++;
        push @files, $path;
        return 1;
    };
    $add->($file);
    my $dir = File::Basename::dirname($file);
    my ($unit, $ext) = File::Basename::basename($file) =~ /^(.*)\.([^.]*)\z/;
    my @withing = ($file);
    if (lc $ext ne 'ads') {
        my $ads = find_file("$unit.ads", $dir, $dirs);
        push @withing, $ads if $add->($ads);
    }
    my @parts = split /-/, $unit;
    while (@parts > 1) {
        pop @parts;
        $add->(find_file(join('-', @parts) . '.ads', $dir, $dirs));
    }
    for my $path (@withing) {
        my $beside = File::Basename::dirname($path);
        $add->(find_file(unit_file_name($_), $beside, $dirs)) for withed_units($path);
    }
    return @files;
}

# --- The lines of the tags file ---------------------------------------------------------------

sub one_identifier {
    my ($text) = @_;
    return 0 if $KEYWORDS{$text};
    return $text =~ /\A(?:$WORD|"[^"]*"|[1-9][0-9]*$WORD)\z/ ? 1 : 0;
}

# The tags of ctags' output as lines for the library: Ada kinds and scopes mapped, the C++
# properties read as implementation, and lines it could not read left out.
sub tag_lines {
    my ($output) = @_;
    my (@lines, %scopes, %ada);
    my @tags = grep { defined && !$_->{short} } map { Ctags::parse_line($_) } @$output;
    my $typedefs = anonymous_typedefs(\@tags);
    for my $tag (@tags) {
        name_anonymous($tag, $typedefs);
        $tag->{fields} = [grep { $_->[0] ne 'typeref' } @{ $tag->{fields} }];
        if ($tag->{file} =~ /\.(?:adb|ads|ada)\z/i) {
            $ada{ $tag->{file} } ||= AdaSource->new($tag->{file});
            next unless map_ada($tag, $ada{ $tag->{file} }, $scopes{ $tag->{file} } ||= {});
        } else {
            map_properties($tag);
        }
        $tag->{file} = "./$tag->{file}" if !one_identifier($tag->{file}) && one_identifier("./$tag->{file}");
        next unless one_identifier($tag->{name}) || $tag->{name} =~ /\A[1-9][0-9]*\z/;
        next unless one_identifier($tag->{file}) && $tag->{line} =~ /\A[1-9][0-9]*\z/;
        next unless $tag->{kind} =~ /\A[A-Za-z_]\w*\z/;
        for my $f (@{ $tag->{fields} }) {
            $f->[1] =~ tr/\t\r\n/   / if defined $f->[1];
        }
        my $text = Ctags::format_line($tag);
        while ((my $at = open_quote($text)) >= 0 && @{ $tag->{fields} }) {
            drop_field_at($tag, $at);
            $text = Ctags::format_line($tag);
        }
        push @lines, $text if open_quote($text) < 0;
    }
    return @lines;
}

# The anonymous structures, unions and enumerations that a typedef names ("typedef struct
# { ... } Point;"): ctags' name of each to the first typedef's name.
sub anonymous_typedefs {
    my ($tags) = @_;
    my %names;
    for my $tag (@$tags) {
        next unless $tag->{kind} eq 'typedef';
        my $type = Ctags::field($tag, 'typeref');
        next unless defined $type && $type =~ /\A(?:struct|union|enum):(__anon\w+)\z/;
        $names{$1} = $tag->{name} unless exists $names{$1};
    }
    return \%names;
}

# The tag and its scopes with each anonymous scope that a typedef names under that name.
sub name_anonymous {
    my ($tag, $typedefs) = @_;
    return unless %$typedefs;
    my $rename = sub { exists $typedefs->{ $_[0] } ? $typedefs->{ $_[0] } : $_[0] };
    $tag->{name} = $rename->($tag->{name}) if $tag->{kind} =~ /\A(?:struct|union|enum)\z/;
    for my $f (@{ $tag->{fields} }) {
        next unless defined $f->[1] && $f->[0] =~ /\A(?:struct|union|enum|class|namespace)\z/;
        $f->[1] =~ s/\b(__anon\w+)/$rename->($1)/ge;
    }
}

# The position of a double quote that the library would read as the start of a quoted string
# that the line does not close (so that it would run on into the next lines), or -1.
sub open_quote {
    my ($line) = @_;
    return -1 unless $line =~ /;".*"/s;
    pos($line) = 0;
    while (pos($line) < length $line) {
        next if $line =~ /\G(?:$WORD|[1-9][0-9]*(?:$WORD)?|;"|[\t,]|"[^"]*")/gc;
        return pos($line) if substr($line, pos($line), 1) eq '"';
        pos($line) = pos($line) + 1;
    }
    return -1;
}

# Leaves out the field that holds the position of the formatted line (a value such as the
# signature (a, b = ",") whose quote would open a string).
sub drop_field_at {
    my ($tag, $at) = @_;
    my $end = length join "\t", $tag->{name}, $tag->{file}, "$tag->{line};\"", $tag->{kind};
    my @fields = @{ $tag->{fields} };
    for my $i (0 .. $#fields) {
        my $f = $fields[$i];
        $end += 1 + length(defined $f->[1] ? "$f->[0]:$f->[1]" : $f->[0]);
        if ($at < $end) {
            splice @fields, $i, 1;
            $tag->{fields} = \@fields;
            return;
        }
    }
    $tag->{fields} = [];
}

# C++: "properties:" with "pure" or "virtual" as "implementation:pure virtual" or
# "implementation:virtual"; the properties themselves are left out.
sub map_properties {
    my ($tag) = @_;
    my @fields;
    for my $f (@{ $tag->{fields} }) {
        if ($f->[0] ne 'properties') {
            push @fields, $f;
            next;
        }
        my %p = map { $_ => 1 } split /,/, defined $f->[1] ? $f->[1] : '';
        push @fields, ['implementation', 'pure virtual'] if $p{pure};
        push @fields, ['implementation', 'virtual'] if $p{virtual} && !$p{pure};
    }
    $tag->{fields} = \@fields;
}

# Ada: the kind words of the library, and the scopes as "outer:" with the full dotted name.
# False for a line to leave out.
sub map_ada {
    my ($tag, $source, $scopes) = @_;
    my $kind = $tag->{kind};
    return 0 if $kind eq 'separate';  # ctags' own record of a subunit

    my @fields;
    my $outer;
    for my $f (@{ $tag->{fields} }) {
        my ($key, $value) = @$f;
        if ($ADA_SCOPES{$key}) {
            my $full = $scopes->{$key}{ lc $value };
            $outer = defined $full ? $full : $value;
            push @fields, ['outer', $outer];
        } elsif ($key =~ /^(?:separate|file|access|implementation|signature)\z/) {
            push @fields, $f;
        }
    }
    $tag->{fields} = \@fields;
    if ($ADA_SCOPES{$kind}) {
        $scopes->{$kind}{ lc $tag->{name} } = defined $outer ? "$outer.$tag->{name}" : $tag->{name};
    }

    if ($ADA_KINDS{$kind}) {
        $tag->{kind} = $ADA_KINDS{$kind};
    } elsif ($kind eq 'packspec' || $kind eq 'package' || $kind eq 'subprogspec' || $kind eq 'subprogram') {
        my $d = $source->declaration($tag->{name}, $tag->{line});
        my $unit = $kind =~ /^pack/ ? 'package' : $d->{function} ? 'function' : 'procedure';
        my $declaration = $kind eq 'packspec' || $kind eq 'subprogspec';
        if ($d->{instance}) {
            $tag->{kind} = "generic_${unit}_instanciation";
        } elsif ($d->{renames}) {
            $tag->{kind} = $d->{generic} ? "generic_${unit}_renames" : "${unit}_renames";
        } elsif ($d->{separate}) {
            $tag->{kind} = $unit eq 'package' ? 'package_body_is_separate' : "${unit}_is_separate";
        } elsif ($d->{generic}) {
            $tag->{kind} = "generic_$unit";
        } elsif ($unit eq 'package') {
            $tag->{kind} = $declaration ? 'package_spec' : 'package_body';
        } else {
            $tag->{kind} = $declaration ? "${unit}_decl" : "${unit}_body";
        }
    }
    return 1;
}

# --- Writing ------------------------------------------------------------------------------------

# The tags file, written to a temporary file of its directory and renamed into place.
sub write_tags {
    my ($lines, $tags) = @_;
    my $dir = File::Basename::dirname($tags);
    my ($fh, $temp) = eval { File::Temp::tempfile('.tags-XXXXXX', DIR => $dir, UNLINK => 0) };
    return fail("cannot write a temporary file in $dir: $@") unless $fh;
    binmode $fh;
    my $ok = print $fh "!_TAG_FILE_FORMAT\t2\t/extended format/\n!_TAG_FILE_SORTED\t0\t/0=unsorted/\n";
    for my $line (@$lines) {
        $ok = print $fh "$line\n" if $ok;
    }
    my $error = $ok ? undef : "$!";
    unless (close $fh) {
        $error = "$!" unless defined $error;
    }
    chmod 0666 & ~umask, $temp unless defined $error;
    if (!defined $error && !rename $temp, $tags) {
        $error = "$!";
    }
    if (defined $error) {
        unlink $temp;
        return fail("cannot write the $tags file: $error");
    }
    return 0;
}

# --- Ada declarations -------------------------------------------------------------------------

package AdaSource;

# The tokens of an Ada source (comments left out, words in lower case, dotted names as one word,
# each with its line) and what a declaration found on a line says about itself.

sub new {
    my ($class, $path) = @_;
    my $self = bless { tokens => [], first => {}, generic => {} }, $class;
    $self->_read($path);
    return $self;
}

sub _read {
    my ($self, $path) = @_;
    open my $fh, '<:raw', $path or return;
    my $number = 0;
    my $afterName = 0;
    while (my $text = <$fh>) {
        ++$number;
        while (1) {
            if ($text =~ /\G\s+/gc || $text =~ /\G--.*/gc) {
                next;
            } elsif ($text =~ /\G("(?:[^"]|"")*")/gc) {
                push @{ $self->{tokens} }, [lc $1, $number];
                $afterName = 1;
            } elsif (!$afterName && $text =~ /\G'.'/gc) {
                push @{ $self->{tokens} }, ['character', $number];
                $afterName = 0;
            } elsif ($text =~ /\G([A-Za-z]\w*(?:\.[A-Za-z]\w*)*)/gc) {
                push @{ $self->{tokens} }, [lc $1, $number];
                $afterName = 1;
            } elsif ($text =~ /\G(=>|:=|\.\.|\*\*|\/=|>=|<=|<>|.)/gcs) {
                push @{ $self->{tokens} }, [$1, $number];
                $afterName = $1 eq ')';
            } else {
                last;
            }
        }
    }
    close $fh;

    # The keyword that starts each generic unit: the first "package", "procedure" or "function"
    # after "generic" that does not declare a formal ("with procedure") or an access type.
    my $tokens = $self->{tokens};
    my $pending = 0;
    for my $i (0 .. $#$tokens) {
        $self->{first}{ $tokens->[$i][1] } = $i unless exists $self->{first}{ $tokens->[$i][1] };
        my $word = $tokens->[$i][0];
        if ($word eq 'generic') {
            $pending = 1;
        } elsif ($pending && $word =~ /^(?:package|procedure|function)\z/) {
            my $before = $i > 0 ? $tokens->[$i - 1][0] : '';
            next if $before =~ /^(?:with|access|protected)\z/;
            $self->{generic}{$i} = 1;
            $pending = 0;
        }
    }
}

# The declaration of a name on a line: { function, generic, instance, renames, separate }.
sub declaration {
    my ($self, $name, $line) = @_;
    my $tokens = $self->{tokens};
    my %d;
    my $want = lc $name;
    my $i = $self->{first}{$line};
    return \%d unless defined $i;
    ++$i while $i < @$tokens && $tokens->[$i][1] == $line && $tokens->[$i][0] ne $want;
    return \%d if $i >= @$tokens || $tokens->[$i][1] != $line;

    my $k = $i - 1;
    --$k if $k >= 0 && $tokens->[$k][0] =~ /^(?:body|type)\z/;
    my $keyword = $k >= 0 ? $tokens->[$k][0] : '';
    $d{generic} = 1 if $self->{generic}{$k};

    my $j = $i + 1;
    if ($j < @$tokens && $tokens->[$j][0] eq '(') {
        my $depth = 0;
        for (; $j < @$tokens; ++$j) {
            ++$depth if $tokens->[$j][0] eq '(';
            --$depth if $tokens->[$j][0] eq ')';
            last if $depth == 0;
        }
        ++$j;
    }
    # A function: so declared, or with a result type after its parameters.
    $d{function} = 1 if $keyword eq 'function'
        || ($keyword ne 'procedure' && $j < @$tokens && $tokens->[$j][0] eq 'return');

    my $depth = 0;
    for (; $j < @$tokens; ++$j) {
        my $word = $tokens->[$j][0];
        ++$depth if $word eq '(';
        --$depth if $word eq ')';
        next if $depth > 0;
        last if $word eq ';';
        if ($word eq 'renames') {
            $d{renames} = 1;
            last;
        }
        if ($word eq 'is') {
            my $next = $j + 1 < @$tokens ? $tokens->[$j + 1][0] : '';
            $d{instance} = 1 if $next eq 'new';
            $d{separate} = 1 if $next eq 'separate';
            last;
        }
    }
    return \%d;
}

package main;

__END__

=head1 NAME

tags.pl - the tags of a source file and of the files it depends on

=head1 SYNOPSIS

    perl tags.pl ENVIRONMENT_FILE NODE_NAME

run by the library in the project directory, with an environment file that sets C<$FILENAME>
(the file to analyse, relative to the project directory or absolute), C<$PROJECT_PATH>,
C<@INCLUDE_DIR_LIST> and C<$TAGSFILE> (the tags file to write, relative to the project directory;
F<tags> when it is not set: the library names its own, F<.gravik-tags>, so that the user's
F<tags> index is left alone).

=head1 DESCRIPTION

The script loads the environment file (L<StandIn>, which also applies a control file's
C<stderr>, C<sleep>, C<signal> and C<exit> first), enters the project directory and deletes the
tags file there, so that a stale file never passes for this run's. It then collects the files
to analyse, each under one spelling, its clean path (F<./a/../t.hpp> as F<t.hpp>), since
universal-ctags names anonymous scopes after the path it is given:

=over 4

=item C and C++ (F<.c>; F<.cpp>, F<.cc>, F<.cxx>, F<.h>, F<.hpp> and the other endings of
universal-ctags' C++ map)

the file, then each header that it includes with quotes (C<#include "name">; includes with angle
brackets are not followed), looked up beside the including file, then in each directory of
C<@INCLUDE_DIR_LIST>; transitively, depth first in the order of the includes, each file once.

=item Ada (F<.adb>, F<.ads>, F<.ada>)

the file; for a body its declaration file (F<x.adb>: F<x.ads>); those of its parent units
(F<a-b-c.adb>: F<a-b.ads>, F<a.ads>); then the declaration file of each unit that the context
clauses of the file and of its declaration file with (C<with P.Q;>: F<p-q.ads>), each
looked up beside the withing file, then in C<@INCLUDE_DIR_LIST>, each file once.

=item Java (F<.java>)

the file alone.

=item any other file

nothing: the tags file holds its header lines only.

=back

universal-ctags (L<Ctags>) runs once over the files, as a list of arguments without a shell, a
name starting with "-" given as F<./name>:

    ctags --quiet --options=NONE -f - --excmd=number --fields=+KSaimt --sort=no --kinds-C=+p --kinds-C++=+p
          --kinds-Ada=+E --fields-C++=+{properties} [--language-force=C] FILES

(C<--language-force=C> for a C file, so that its headers are read as C; no option file of
F<~/.ctags.d> or of the project's F<.ctags.d> is read). The command is printed first. Its output becomes the lines of the tags file:

=over 4

=item *

names, file names and values are unescaped; a TAB or line break left in a value becomes a space;

=item *

an anonymous structure, union or enumeration that a typedef names (C<typedef struct { int x; }
Point;>) takes the name of the first such typedef, in its own line and in the scopes of its
members; the C<typeref:> fields, which tell it, are then left out;

=item *

C++: C<properties:> with C<pure> becomes C<implementation:pure virtual>, with C<virtual>
C<implementation:virtual>; the field itself is left out;

=item *

Ada: C<packspec> becomes C<package_spec> and C<package> C<package_body>; C<subprogspec> and
C<subprogram> become C<function_decl>, C<function_body>, C<procedure_decl> or C<procedure_body>,
a function being a declaration with C<return> after its parameters; C<taskspec>, C<task>,
C<protectspec>, C<protected>, C<entryspec> and C<entry> become C<task_spec>, C<task_body>,
C<protected_spec>, C<protected_body>, C<entry_decl> and C<entry_body>. Read from the source, a
unit after C<generic> becomes C<generic_package>, C<generic_function> or C<generic_procedure>;
one declared C<is new> C<generic_..._instanciation>; one that C<renames> C<..._renames>; a stub
C<is separate> C<..._is_separate> (C<package_body_is_separate>). The scopes C<package:>,
C<packspec:>, C<task:>, C<taskspec:>, C<protected:> and C<protectspec:> become C<outer:> with
the full dotted name of the scope (C<outer:P.Q.Inner>); C<separate:>, C<file:>, C<access:>,
C<implementation:> and C<signature:> stay; other scopes are left out, and so are ctags' own
C<separate> lines;

=item *

a field whose value holds a double quote that the library would read as the start of a quoted
string that the line does not close (as in the signature C<(a, b = ",")>) is left out;

=item *

a line whose name or file name the library would not read as one identifier (a comma, a lone
colon, a leading "0" or "!") is left out; a relative file name that reads as one only with
F<./> in front gets it.

=back

The tags file is written as C<!_TAG_FILE_FORMAT> and C<!_TAG_FILE_SORTED> header lines, then
the tag lines in the order of ctags (each file's lines together, the analysed file first),
through a temporary file of its directory that is renamed into place.

=head1 EXIT CODES

0 the tags file is written; 1 C<$FILENAME> is missing or names no file, universal-ctags is not
installed, cannot be started or fails, or the tags file cannot be written (a message on standard
error, no tags file); 2 bad arguments; 95, 97 and 98 as in L<StandIn>.

=cut
