#!/usr/bin/perl
# Converts a makefile into a project file: the sources of its SRCS, SOURCES and OBJS variables.
# perldoc ImportMakefile.pl
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (FindBin and lib cost more to load).
BEGIN { require Cwd; unshift @INC, (Cwd::abs_path(__FILE__) =~ m{\A(.*)/} ? $1 : '.') . '/lib' }
use File::Basename ();
use File::Spec;
use StandIn;
use ImportProject;

StandIn::begin('ImportMakefile', environment_only => 1);

sub var { my $v = StandIn::scalar_var($_[0]); return defined $v ? $v : '' }

my $file = var('IMPORTFILE');
my $name = var('PROJECTNAME');
ImportProject::fail('no makefile given ($IMPORTFILE)') unless length $file;
ImportProject::fail('no project name given ($PROJECTNAME)') unless length $name;
ImportProject::fail("the project name $name holds a directory") if $name =~ m{[/\\]} || $name eq '.' || $name eq '..';

my $text = ImportProject::read_text($file);
my $dir = File::Basename::dirname(File::Spec->rel2abs($file));

# Continued lines joined, comments dropped.
$text =~ s/\r\n?/\n/g;
$text =~ s/\\\n[ \t]*/ /g;
my (%vars, @rules);
for my $line (split /\n/, $text) {
    $line =~ s/(?<!\\)#.*//;
    next if $line =~ /^\t/;
    if ($line =~ /^\s*(?:override\s+|export\s+)?([A-Za-z_][\w.]*)\s*([:+?!]?)=\s*(.*?)\s*\z/) {
        my ($var, $op, $value) = ($1, $2, $3);
        if ($op eq '+') {
            $vars{$var} = defined $vars{$var} && length $vars{$var} ? "$vars{$var} $value" : $value;
        } elsif ($op eq '?') {
            $vars{$var} = $value unless defined $vars{$var};
        } else {
            $vars{$var} = $value;
        }
    } elsif ($line =~ /^\s*([^\s:=#][^:=]*?)\s*::?(?!=)\s*(.*)\z/) {
        push @rules, [$1, $2];
    }
}

# $(VAR), ${VAR} and $(VAR:a=b) of this file; unknown variables and functions give nothing.
sub expand {
    my ($value, $depth) = @_;
    return '' if $depth > 20;
    $value =~ s!\$[({]([A-Za-z_][\w.]*)(?::([^=)}]*)=([^)}]*))?[)}]!
        my ($v, $from, $to) = ($1, $2, $3);
        my $x = expand(defined $vars{$v} ? $vars{$v} : '', $depth + 1);
        if (defined $from) {
            $x = join ' ', map { my $w = $_; $w =~ s/\Q$from\E\z/$to/; $w } split ' ', $x;
        }
        $x;
    !ge;
    $value =~ s/\$[({][^)}]*[)}]//g;
    return $value;
}

my @SOURCE_EXTENSIONS = qw(c cpp cc cxx C c++);
my $srcext = var('SRCEXT');
unshift @SOURCE_EXTENSIONS, $srcext if length $srcext;

# An object file stands for the source of the same base name beside it.
sub source_of_object {
    my ($object) = @_;
    (my $base = $object) =~ s/\.[^.\/]*\z//;
    for my $ext (@SOURCE_EXTENSIONS) {
        my $candidate = "$base.$ext";
        return $candidate if -f File::Spec->rel2abs($candidate, $dir);
    }
    return undef;
}

my @sources;
for my $var (qw(SRCS SOURCES)) {
    push @sources, split ' ', expand($vars{$var}, 0) if defined $vars{$var};
}
if (defined $vars{OBJS}) {
    for my $object (split ' ', expand($vars{OBJS}, 0)) {
        my $source = source_of_object($object);
        push @sources, $source if defined $source;
    }
}
my @keys = ImportProject::unique(map { ImportProject::source_key($_, $dir) } @sources);

# The target: the first rule's, or what a first "all" rule builds.
my $target;
for my $rule (@rules) {
    my @targets = split ' ', expand($rule->[0], 0);
    next unless @targets;
    next if $targets[0] =~ /^\./ || $targets[0] =~ /[%\$]/;
    if ($targets[0] =~ /^(?:all|default)\z/) {
        my @prerequisites = split ' ', expand($rule->[1], 0);
        $target = $prerequisites[0];
    } else {
        $target = $targets[0];
    }
    last;
}
$target = $name unless defined $target && length $target;

my %values = (targetName => var('TSPNAME'), targetPath => var('TARGETPATH'), iniFileName => var('INIFILE'),
              objectExt => var('OBJEXT'), binaryExt => var('EXEEXT'), sourceExt => var('SRCEXT'),
              cppFlags => var('CPPFLAGS'), cflags => var('CFLAGS'), tcflags => var('TCFLAGS'),
              ldflags => var('LDFLAGS'), additionnalObjects => var('LIBRARIES'),
              sourceLanguage => var('TSP_LANGUAGE'), intdir => var('INTDIR'), outdir => var('OUTDIR'),
              ge_incdir => var('INCLUDE_DIR_LIST'), ge_libdir => var('LIBRARY_DIR_LIST'),
              javaBootClasspath => var('JAVA_BOOTCLASSPATH'), j2meRestriction => var('J2ME_RESTRICTION'));

ImportProject::write_project(path => File::Spec->catfile($dir, "$name.gvp"), name => $name, target => $target,
                             sources => \@keys, configurations => [{ name => 'Default', values => \%values }],
                             installation => var('KORVEXHOME'), from => $file);
exit 0;

__END__

=head1 NAME

ImportMakefile.pl - a makefile converted into a project file

=head1 SYNOPSIS

    perl ImportMakefile.pl environment_import.pl

=head1 DESCRIPTION

Reads C<$IMPORTFILE> of the environment file (see C<perldoc lib/StandIn.pm> for the loading) and
writes C<$PROJECTNAME.gvp> and C<$PROJECTNAME.inf> beside it (C<perldoc lib/ImportProject.pm>).

The sources are the words of the variables C<SRCS> and C<SOURCES>, and the sources of the
objects of C<OBJS> (the file of the same base name with a source extension, C<$SRCEXT> first,
that exists beside the makefile). Assignments with C<=>, C<:=>, C<?=> and C<+=> are read, lines
ending with a backslash are continued, C<$(VAR)>, C<${VAR}> and C<$(VAR:.c=.o)> are expanded from
the variables of the same file. The group is named after the first rule's target (for a first
rule C<all>, its first prerequisite). The one root configuration, "Default", carries the target
package C<$TSPNAME> / C<$TARGETPATH> and the values of C<$INIFILE>, C<$OBJEXT>, C<$EXEEXT>,
C<$SRCEXT>, C<$CPPFLAGS>, C<$CFLAGS>, C<$TCFLAGS>, C<$LDFLAGS>, C<$LIBRARIES>, C<$TSP_LANGUAGE>,
C<$INTDIR>, C<$OUTDIR>, C<$INCLUDE_DIR_LIST>, C<$LIBRARY_DIR_LIST>, C<$JAVA_BOOTCLASSPATH> and
C<$J2ME_RESTRICTION>.

Exit 0 once both files are written; 1 with a message on standard error when the makefile cannot
be read, names no source, or C<$PROJECTNAME> holds a directory.

=cut
