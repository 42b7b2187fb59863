#!/usr/bin/perl
# Converts a makefile into a project file: GNU make evaluates it and prints the commands of a
# full build; the sources they compile and the targets they link become the nodes.
# perldoc ImportMakefile.pl
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use File::Basename ();
use Cwd ();
use File::Spec;
use File::Temp ();
use StandIn;
use ImportProject;

StandIn::begin('ImportMakefile', environment_only => 1);

sub var { my $v = StandIn::scalar_var($_[0]); return defined $v ? $v : '' }

my $file = var('IMPORTFILE');
my $name = var('PROJECTNAME');
ImportProject::fail('no makefile given ($IMPORTFILE)') unless length $file;
ImportProject::fail('no project name given ($PROJECTNAME)') unless length $name;
ImportProject::fail("the project name $name holds a directory") if $name =~ m{[/\\]} || $name eq '.' || $name eq '..';
ImportProject::fail("cannot read $file: the file does not exist") unless -e $file;
ImportProject::fail("cannot read $file: it is not a file") unless -f $file;

my $dir = Cwd::abs_path(File::Basename::dirname(File::Spec->rel2abs($file)));
my $commands = make_commands($dir, File::Basename::basename($file));

# make -nB in the makefile's folder, as an argument list: the commands of a full build, one a
# line. make's own message and exit 1 when it cannot run or the makefile does not evaluate.
sub make_commands {
    my ($dir, $makefile) = @_;
    my $errors = File::Temp->new(TMPDIR => 1);
    my $pid = open(my $out, '-|');
    ImportProject::fail("cannot run make: $!") unless defined $pid;
    if (!$pid) {
        open STDERR, '>&', $errors or exit 127;
        chdir $dir or do { print STDERR "cannot enter $dir: $!\n"; exit 127 };
        $ENV{LC_ALL} = 'C';
        delete @ENV{qw(MAKEFLAGS MFLAGS MAKELEVEL)};
        { no warnings 'exec'; exec { 'make' } 'make', '-nB', '-f', $makefile; }
        print STDERR "cannot run make: $!\n";
        exit 127;
    }
    my @lines = <$out>;
    close $out;
    my $status = $?;
    if ($status) {
        seek $errors, 0, 0;
        my $text = join '', <$errors>;
        $text =~ s/\s+\z//;
        $text = 'make exited with status ' . ($status >> 8) unless length $text;
        ImportProject::fail("$file: $text");
    }
    chomp @lines;
    return \@lines;
}

# The words of a command line as the shell splits them; the operators ; && || | & ( ) are words
# of their own.
sub shell_words {
    my ($line) = @_;
    my (@words, $word, $quote);
    for my $c (split //, $line) {
        if (defined $quote) {
            if ($c eq $quote) { undef $quote } else { $word .= $c }
            next;
        }
        if ($c eq "'" || $c eq '"') { $quote = $c; $word //= ''; next }
        if ($c =~ /\s/) { push @words, $word if defined $word; undef $word; next }
        if ($c =~ /[;&|()]/) {
            push @words, $word if defined $word;
            undef $word;
            if (@words && $words[-1] =~ /\A[;&|]\z/ && $words[-1] eq $c) { $words[-1] .= $c } else { push @words, $c }
            next;
        }
        $word .= $c;
    }
    push @words, $word if defined $word;
    return @words;
}

my $SOURCE = qr/\.(?:c|cc|cpp|cxx|C|c\+\+|adb|ads)\z/;
my $COMPILER = qr/\A(?:.*-)?(?:gcc|g\+\+|cc|c\+\+|clang|clang\+\+)(?:-[\d.]+)?\z/;
my $ARCHIVER = qr/\A(?:.*-)?ar\z/;

my (%object_sources, @targets, %include_dirs, %defines, @compiled);

# A compile command: its sources, objects, include folders and defines.
sub compile_or_link {
    my ($cwd, @w) = @_;
    my ($output, $compile_only, $shared, @sources, @inputs, @libraries);
    for (my $i = 1; $i < @w; ++$i) {
        my $a = $w[$i];
        if ($a eq '-o') { $output = $w[++$i]; next }
        if ($a =~ /\A-o(.+)/) { $output = $1; next }
        if ($a eq '-c' || $a eq '-S' || $a eq '-E') { $compile_only = 1; next }
        if ($a eq '-shared') { $shared = 1; next }
        if ($a eq '-I' || $a eq '-iquote' || $a eq '-isystem') { $include_dirs{absolute($cwd, $w[++$i])} //= keys %include_dirs; next }
        if ($a =~ /\A-I(.+)/) { $include_dirs{absolute($cwd, $1)} //= keys %include_dirs; next }
        if ($a eq '-D') { $a = "-D$w[++$i]" }
        if ($a =~ /\A-D(.+)/) { $defines{$1} //= keys %defines; next }
        if ($a =~ /\A-l(.+)/) { push @libraries, "lib$1"; next }
        if ($a =~ /\A-(?:MF|MT|MQ|include|imacros|x|L)\z/) { ++$i; next }
        next if $a =~ /\A-/;
        if ($a =~ $SOURCE) { push @sources, absolute($cwd, $a) }
        elsif ($a =~ /\.(?:o|obj|a|so(?:\.[\d.]+)?)\z/) { push @inputs, objects_of(absolute($cwd, $a)) }
    }
    if ($compile_only) {
        for my $source (@sources) {
            my $object = defined $output && @sources == 1 ? absolute($cwd, $output)
                       : absolute($cwd, File::Basename::basename($source) =~ s/\.[^.]*\z/.o/r);
            $object_sources{$object} = $source;
            push @compiled, $source;
        }
        return;
    }
    return unless @sources || @inputs;
    push @compiled, @sources;
    my $target = absolute($cwd, defined $output ? $output : 'a.out');
    my $kind = $shared || $target =~ /\.so(?:\.[\d.]+)?\z/ ? 'library' : 'application';
    push @targets, { path => $target, kind => $kind, shared => $kind eq 'library', sources => \@sources,
                     inputs => \@inputs, libraries => \@libraries };
}

sub archive {
    my ($cwd, @w) = @_;
    my @args = grep { !/\A-/ } @w[1 .. $#w];
    return unless @args >= 2 && $args[0] =~ /[rq]/;
    my ($archive, @members) = @args[1 .. $#args];
    push @targets, { path => absolute($cwd, $archive), kind => 'library', sources => [],
                     inputs => [map { objects_of(absolute($cwd, $_)) } @members], libraries => [] };
}

# An input path, or for a shell pattern (ar rcs libx.a *.o) the objects compiled so far that it
# matches: with make -n they are not on disk.
sub objects_of {
    my ($path) = @_;
    return $path unless $path =~ /[*?\[]/;
    my $re = join '', map { $_ eq '*' ? '[^/]*' : $_ eq '?' ? '[^/]' : quotemeta } split /([*?])/, $path;
    return sort grep { /\A$re\z/ } keys %object_sources;
}

sub absolute {
    my ($cwd, $path) = @_;
    $path = File::Spec->rel2abs($path, $cwd);
    1 while $path =~ s{/(?!\.\.?/)[^/]+/\.\./}{/};
    $path =~ s{/\./}{/}g;
    return $path;
}

# The commands, with the folders that cd and recursive makes enter.
my @dirs = ($dir);
for my $line (@$commands) {
    if ($line =~ /\Amake(?:\[\d+\])?: Entering directory [`'](.*)'\z/) { push @dirs, $1; next }
    if ($line =~ /\Amake(?:\[\d+\])?: Leaving directory /) { pop @dirs if @dirs > 1; next }
    next if $line =~ /\Amake(?:\[\d+\])?: /;
    my $cwd = $dirs[-1];
    my @command;
    for my $word (shell_words($line), ';') {
        unless ($word =~ /\A(?:;|;;|&|&&|\||\|\||\(|\))\z/) {
            push @command, $word;
            next;
        }
        # Leading assignments and the wrappers env, exec and command go.
        shift @command while @command > 1 && ($command[0] =~ /\A\w+=/ || $command[0] =~ /\A(?:env|exec|command)\z/);
        if (@command) {
            my $program = File::Basename::basename($command[0]);
            if ($program eq 'cd' && @command > 1) { $cwd = absolute($cwd, $command[1]) }
            elsif ($program =~ $COMPILER) { compile_or_link($cwd, @command) }
            elsif ($program =~ $ARCHIVER) { archive($cwd, @command) }
        }
        @command = ();
    }
}

# A library file's or a program's node name: an identifier that a dotted node path can reach.
sub node_name {
    my ($path, $kind) = @_;
    my $base = File::Basename::basename($path);
    $base =~ s/\.so(?:\.[\d.]+)?\z|\.(?:a|lib|dll|dylib|exe|out)\z//;
    $base =~ s/\Alib(?=.)// if $kind eq 'library';
    $base =~ s/\..*//s;
    $base =~ s/[^A-Za-z0-9_]+/_/g;
    $base =~ s/\A_+|_+\z//g;
    $base = $kind eq 'library' ? 'Library' : 'Application' unless length $base;
    $base = "_$base" if $base =~ /\A\d/;
    return ucfirst $base;
}

# Each target's sources: its own, and those of its objects; an archive inside a library's
# inputs adds its sources too. A target made again (several ar runs on one archive) is one node.
my (%by_path, @order);
for my $t (@targets) {
    if (my $seen = $by_path{$t->{path}}) {
        push @{ $seen->{sources} }, @{ $t->{sources} };
        push @{ $seen->{inputs} }, @{ $t->{inputs} };
        push @{ $seen->{libraries} }, @{ $t->{libraries} };
        next;
    }
    $by_path{$t->{path}} = $t;
    push @order, $t;
}
my %library_of;
for my $t (@order) {
    my @sources = @{ $t->{sources} };
    my @links;
    for my $input (@{ $t->{inputs} }) {
        if (defined $object_sources{$input}) { push @sources, $object_sources{$input} }
        elsif ($by_path{$input} && $by_path{$input}{kind} eq 'library') { push @links, $by_path{$input} }
    }
    for my $lib (@{ $t->{libraries} }) {
        push @links, grep { $_->{kind} eq 'library' && File::Basename::basename($_->{path}) =~ /\A\Q$lib\E\.(?:a|so)/ }
                          @order;
    }
    $t->{all_sources} = [ImportProject::unique(@sources)];
    $t->{links} = [ImportProject::unique(grep { $_ != $t } @links)];
}
@order = grep { @{ $_->{all_sources} } } @order;

my (%taken, @nodes);
$taken{$name} = 1;
for my $t (sort { ($a->{kind} eq 'library' ? 0 : 1) <=> ($b->{kind} eq 'library' ? 0 : 1) } @order) {
    my $base = node_name($t->{path}, $t->{kind});
    my $n = $base;
    $n = $base . ($t->{kind} eq 'library' ? 'Lib' : 'App') if $taken{$n};
    for (my $i = 2; $taken{$n}; ++$i) { $n = "${base}_$i" }
    $taken{$n} = 1;
    $t->{name} = $n;
}

# Include folders and defines of the compile commands, after those of the environment.
my @incdirs = grep { length } split /,/, var('INCLUDE_DIR_LIST');
push @incdirs, map { $_ eq $dir ? '.' : ImportProject::source_key($_, $dir) } sort { $include_dirs{$a} <=> $include_dirs{$b} } keys %include_dirs;
my @conditions = grep { length } split /,/, var('TCFLAGS');
push @conditions, grep { !/,/ } sort { $defines{$a} <=> $defines{$b} } keys %defines;
my %own;
$own{ge_incdir} = join ',', ImportProject::unique(@incdirs) if keys %include_dirs;
$own{tcflags} = join ',', ImportProject::unique(@conditions) if keys %defines;

my %in_target = map { $_ => 1 } map { @{ $_->{all_sources} } } @order;
my @loose = grep { !$in_target{$_} } ImportProject::unique(@compiled);
for my $t (@order) {
    my %values = %own;
    $values{generationFormat} = 'DLL' if $t->{shared};
    push @nodes, { kind => $t->{kind}, name => $t->{name}, values => \%values,
                   sources => [ImportProject::unique(map { ImportProject::source_key($_, $dir) } @{ $t->{all_sources} })],
                   links => [map { $_->{name} } @{ $t->{links} }] };
}
# Sources compiled into no linked target are kept in a group.
if (@loose) {
    my $group = 'Sources';
    for (my $i = 2; $taken{$group}; ++$i) { $group = "Sources_$i" }
    push @nodes, { kind => 'group', name => $group, values => \%own,
                   sources => [ImportProject::unique(map { ImportProject::source_key($_, $dir) } @loose)] };
}
ImportProject::fail("no source file found in $file: make -nB compiles none") unless @nodes;

my %values = (targetName => var('TSPNAME'), targetPath => var('TARGETPATH'), iniFileName => var('INIFILE'),
              objectExt => var('OBJEXT'), binaryExt => var('EXEEXT'), sourceExt => var('SRCEXT'),
              cppFlags => var('CPPFLAGS'), cflags => var('CFLAGS'), tcflags => var('TCFLAGS'),
              ldflags => var('LDFLAGS'), additionnalObjects => var('LIBRARIES'),
              sourceLanguage => var('TSP_LANGUAGE'), intdir => var('INTDIR'), outdir => var('OUTDIR'),
              ge_incdir => var('INCLUDE_DIR_LIST'), ge_libdir => var('LIBRARY_DIR_LIST'),
              javaBootClasspath => var('JAVA_BOOTCLASSPATH'), j2meRestriction => var('J2ME_RESTRICTION'));
# Without them the outputs would be named from the file system's root ("/Name."): the
# intermediate and output folders default to the target package's folder name, the extensions
# to those of this system.
my $folder = length var('TARGETPATH') && var('TARGETPATH') !~ m{[/\\]} ? var('TARGETPATH') : 'out';
$values{$_} = $folder for grep { !length $values{$_} } qw(intdir outdir);
$values{objectExt} = 'o' unless length $values{objectExt};
$values{libraryStaticExt} = 'a';
$values{libraryDynamicExt} = 'so';

ImportProject::write_project(path => File::Spec->catfile($dir, "$name.gvp"), name => $name, targets => \@nodes,
                             configurations => [{ name => 'Default', values => \%values }],
                             installation => var('KORVEXHOME'), from => $file);
for my $node (@nodes) {
    print "  $node->{kind} $node->{name}: ", join(' ', @{ $node->{sources} }),
        (@{ $node->{links} || [] } ? ' (linked with ' . join(', ', @{ $node->{links} }) . ')' : ''), "\n";
}
exit 0;

__END__

=head1 NAME

ImportMakefile.pl - a makefile converted into a project file

=head1 SYNOPSIS

    perl ImportMakefile.pl environment_import.pl

=head1 DESCRIPTION

Reads C<$IMPORTFILE> of the environment file (see C<perldoc lib/StandIn.pm> for the loading) and
writes C<$PROJECTNAME.gvp> and C<$PROJECTNAME.inf> beside it (C<perldoc lib/ImportProject.pm>).

The makefile is not parsed here: GNU make evaluates it, in its own folder, as
C<make -nB -f MAKEFILE> (run as an argument list, never through a shell, with C<LC_ALL=C>): the
commands of a full build of its default goal, on this machine's branches of every conditional,
with every variable, function (C<$(wildcard)>, C<$(patsubst)>, C<$(SRC:.c=.o)>, ...) and implicit
rule applied. Of those commands (split as the shell splits them, following C<cd> and the folders
that recursive makes enter):

=over

=item *

a compile (C<gcc>, C<cc>, C<g++>, C<clang>, ... with C<-c>) names sources (C<.c>, C<.cc>,
C<.cpp>, C<.cxx>, C<.C>, C<.c++>, C<.adb>, C<.ads>) and the object each becomes; its C<-I>
folders and C<-D> defines are kept;

=item *

an archive (C<ar> with C<r> or C<q>) is a B<library> node holding the sources of its objects
(a shell pattern such as C<*.o> stands for the objects compiled before that it matches);

=item *

a link (the compiler without C<-c>) is a B<library> node when it has C<-shared> or makes a
C<.so>, else an B<application> node, holding the sources of its objects and those it compiles
itself; an application linked with a library of the same makefile (its archive or shared
object as an input, or C<-lNAME> for C<libNAME.a> / C<libNAME.so>) gets a link to that
library's node. A shared library gets the setting C<generationFormat> "DLL".

=back

Sources compiled into no linked target go into a group "Sources". The nodes are the
children of the project's root, libraries first.

=head2 Node names

A node name is an identifier, so that a dotted node path (C<Project.Node.file.c>) reaches it:
the file name of the target without its folder, without the extensions C<.a>, C<.so> (and
C<.so.1.2>), C<.lib>, C<.dll>, C<.dylib>, C<.exe>, C<.out>, for a library without a leading
C<lib>, cut at its first remaining dot; each run of characters other than letters, digits and
C<_> becomes C<_>; a leading digit gets a C<_> before it; the first letter upper case. So
C<libfoo.so.1> is "Foo", C<libjson-c.a> is "Json_c", C<demo> is "Demo". A name already taken
(by the project or an earlier node) gets C<Lib> (a library) or C<App> (an application) after it,
then C<_2>, C<_3>, ...: in a project "Geometry", a library C<libshapes.a> and a program
C<shapes> are "Shapes" and "ShapesApp".

=head2 The environment

The one root configuration, "Default", carries the target package C<$TSPNAME> /
C<$TARGETPATH> and the values of C<$INIFILE>, C<$OBJEXT>, C<$EXEEXT>, C<$SRCEXT>, C<$CPPFLAGS>,
C<$CFLAGS>, C<$TCFLAGS>, C<$LDFLAGS>, C<$LIBRARIES>, C<$TSP_LANGUAGE>, C<$INTDIR>, C<$OUTDIR>,
C<$INCLUDE_DIR_LIST>, C<$LIBRARY_DIR_LIST>, C<$JAVA_BOOTCLASSPATH> and C<$J2ME_RESTRICTION>;
an empty C<$INTDIR> or C<$OUTDIR> is the folder C<$TARGETPATH> (or "out"), an empty C<$OBJEXT>
"o", and the library extensions are "a" and "so". When the compile commands name include folders or defines, each node's configuration carries
C<ge_incdir> (those of C<$INCLUDE_DIR_LIST>, then the makefile's, relative to its folder) and
C<tcflags> (those of C<$TCFLAGS>, then the makefile's; a define holding a comma is left out).
Other compiler flags of the makefile are not taken.

=head1 EXIT CODES

0 once both files are written; 1 with a message on standard error when the makefile does not
exist, make cannot run, make fails to evaluate the makefile (make's own message, e.g.
C<Makefile:3: *** missing separator.  Stop.>), its build compiles no source, or C<$PROJECTNAME>
holds a directory. Nothing is written then.

=cut
