package Javac;

# Compiling Java sources into the intermediate directory's "classes": the class path each
# compile uses, and the compile of all the Java children of a node in one javac run, whose
# classes each child then records without starting javac again. The documentation is at the end
# of the file (perldoc Javac.pm).

use strict;
use warnings;

use File::Basename ();
# Cwd, Digest::MD5, File::Find, File::Path and Time::HiRes are loaded where they are used: a C
# source node loads this module without compiling Java.
use Build;

our $VERSION = '1.00';

sub classes_dir {
    my ($intdir) = @_;
    return "$intdir/classes";
}

# CLASSES:@JAVA_CLASSPATH, and the runtime TSPBatchJava.pl built (the checks of test classes).
sub class_path {
    my ($intdir) = @_;
    my $runtime = "$intdir/tsp/gravik-rt.jar";
    return join ':', classes_dir($intdir), (map { Build::absolute($_) } Build::list('JAVA_CLASSPATH')),
        (-f $runtime ? $runtime : ());
}

# The javac command of SOURCES. A type the class path holds both as a source and as a class is
# compiled from its source: javac looks no further than a class it loads, so a source that only
# an unchanged class uses would otherwise keep its class of an earlier build.
sub command {
    my ($intdir, @sources) = @_;
    return ('javac', '-g', '-Xprefer:source', '-d', classes_dir($intdir), '-cp', class_path($intdir), @sources);
}

sub class_files {
    my ($dir) = @_;
    my @files;
    require File::Find;
    no warnings 'once';    # $File::Find::name, set by the module loaded here
    File::Find::find({ wanted => sub { push @files, $File::Find::name if /\.class\z/ }, no_chdir => 1 }, $dir)
        if -d $dir;
    return sort @files;
}

# Class file => modification time, to the fraction of a second: a class rewritten within the
# second of its last write still counts as made again.
sub mtimes {
    my ($dir) = @_;
    require Time::HiRes;
    return map { $_ => (Time::HiRes::stat($_))[9] } class_files($dir);
}

# The class's binary name ("pkg/Name$Inner") and its SourceFile attribute, from the class file;
# empty for a file that is not one.
sub class_source {
    my ($path) = @_;
    open my $fh, '<:raw', $path or return;
    local $/;
    my $b = <$fh>;
    close $fh;
    my $at = 8;
    my $take = sub { my ($n) = @_; die "short\n" if $at + $n > length $b; my $s = substr($b, $at, $n); $at += $n; $s };
    my $u16 = sub { unpack 'n', $take->(2) };
    my $u32 = sub { unpack 'N', $take->(4) };
    my ($name, $source);
    eval {
        die "magic\n" unless length $b >= 10 && substr($b, 0, 4) eq "\xCA\xFE\xBA\xBE";
        my $count = $u16->();
        my (%utf8, %class);
        # Sizes of the constant kinds after their tag; a long and a double take two entries.
        my %size = (3 => 4, 4 => 4, 5 => 8, 6 => 8, 7 => 2, 8 => 2, 9 => 4, 10 => 4, 11 => 4, 12 => 4,
                    15 => 3, 16 => 2, 17 => 4, 18 => 4, 19 => 2, 20 => 2);
        for (my $i = 1; $i < $count; ++$i) {
            my $tag = ord $take->(1);
            if ($tag == 1) {
                $utf8{$i} = $take->($u16->());
            } elsif ($tag == 7) {
                $class{$i} = $u16->();
            } else {
                die "tag\n" unless $size{$tag};
                $take->($size{$tag});
                ++$i if $tag == 5 || $tag == 6;
            }
        }
        $take->(2);
        $name = $utf8{ $class{ $u16->() } // 0 };
        $take->(2);
        $take->(2 * $u16->());
        my $members = sub {
            for (1 .. $u16->()) {
                $take->(6);
                for (1 .. $u16->()) { $take->(2); $take->($u32->()) }
            }
        };
        $members->();    # fields
        $members->();    # methods
        for (1 .. $u16->()) {
            my $attribute = $utf8{ $u16->() } // '';
            my $length = $u32->();
            if ($attribute eq 'SourceFile' && $length == 2) {
                $source = $utf8{ $u16->() };
            } else {
                $take->($length);
            }
        }
        1;
    } or return;
    return defined $name && defined $source ? ($name, $source) : ();
}

# "pkg/dir/" of the source's package declaration ("" in the unnamed package).
sub package_dir {
    my ($source) = @_;
    open my $fh, '<', $source or return '';
    local $/;
    my $text = <$fh> // '';
    close $fh;
    $text =~ s{/\*.*?\*/}{ }gs;
    $text =~ s{//[^\n]*}{}g;
    return '' unless $text =~ /\A\s*(?:@\w[\w.]*\s*)*package\s+([\w.]+)\s*;/;
    (my $dir = $1) =~ s{\.}{/}g;
    return "$dir/";
}

sub record_dir {
    my ($intdir) = @_;
    return "$intdir/javabatch";
}

sub canonical {
    my ($path) = @_;
    require Cwd;
    return Cwd::abs_path($path) // $path;
}

sub record_file {
    my ($intdir, $source) = @_;
    require Digest::MD5;
    return record_dir($intdir) . '/' . Digest::MD5::md5_hex(canonical($source));
}

sub fingerprint {
    my ($path) = @_;
    require Time::HiRes;
    my @stat = Time::HiRes::stat($path) or return '';
    return "$stat[9]:$stat[7]";
}

# Runs a command as a list with its output and errors captured together: (status, output).
sub captured {
    my (@command) = @_;
    my $pid = open my $fh, '-|';
    return (1, "cannot start $command[0]: $!\n") unless defined $pid;
    unless ($pid) {
        open STDERR, '>&', \*STDOUT or exit 127;
        exec { $command[0] } @command or do { print "cannot start $command[0]: $!\n"; exit 127 };
    }
    local $/;
    my $output = <$fh> // '';
    close $fh;
    return (($? >> 8) || ($? ? 1 : 0), $output);
}

# Compiles the sources in one javac run. Only a run that succeeds without a message is kept:
# each source whose classes are known gets a record; after any message, none does, and each
# child compiles its own source and shows its own messages. Returns the number of records.
sub compile_together {
    my ($intdir, @sources) = @_;
    require File::Path;
    File::Path::remove_tree(record_dir($intdir));
    my %seen;
    @sources = grep { -f && !$seen{ canonical($_) }++ } map { Build::absolute($_) } @sources;
    return 0 unless @sources;
    my $classes = classes_dir($intdir);
    do { require File::Path; File::Path::make_path($classes) } unless -d $classes;
    my %before = mtimes($classes);
    print STDOUT "javac -g -Xprefer:source -d $classes ... (", scalar(@sources), " Java sources together)\n";
    my ($status, $output) = captured(command($intdir, @sources));
    if ($status || length $output) {
        print STDOUT "the Java sources are compiled one by one\n";
        return 0;
    }
    my %made;
    my %after = mtimes($classes);
    for my $class (sort keys %after) {
        next if defined $before{$class} && $before{$class} == $after{$class};
        my ($name, $file) = class_source($class) or next;
        my $dir = File::Basename::dirname($name);
        push @{ $made{ ($dir eq '.' ? '' : "$dir/") . $file } }, $class;
    }
    require File::Path;
    File::Path::make_path(record_dir($intdir));
    my $records = 0;
    for my $source (@sources) {
        my $classes_of = $made{ package_dir($source) . File::Basename::basename($source) } or next;
        my $record = record_file($intdir, $source);
        open my $fh, '>', $record or next;
        # Fields separated by NUL, which no path holds: the source, its time and size, its classes.
        print $fh join("\0", canonical($source), fingerprint($source), @$classes_of);
        close $fh or next;
        ++$records;
    }
    return $records;
}

# The classes the last run of compile_together made of the source, when the source has not
# changed since and they are all there; the record is used once. Empty: compile the source.
sub take_compiled {
    my ($intdir, $source) = @_;
    my $record = record_file($intdir, $source);
    open my $fh, '<', $record or return;
    local $/;
    my $text = <$fh>;
    close $fh;
    unlink $record;
    my ($recorded, $fingerprint, @classes) = split /\0/, $text // '';
    return unless @classes && $recorded eq canonical($source) && $fingerprint eq fingerprint($source);
    return if grep { !-f } @classes;
    return @classes;
}

1;

__END__

=head1 NAME

Javac - compiling Java sources into the intermediate directory

=head1 DESCRIPTION

C<class_path(INTDIR)> is C<INTDIR/classes>, the entries of C<@JAVA_CLASSPATH> and, when
C<TSPBatchJava.pl> built it, C<INTDIR/tsp/gravik-rt.jar>: the class path of every compile.

C<command(INTDIR, SOURCES)> is that compile: C<javac -g -Xprefer:source -d INTDIR/classes -cp
CLASS_PATH SOURCES>. A type found on the class path as a source file is compiled from it, even
where a class file of it is there too (C<INTDIR/classes> holds the classes of earlier builds):
javac does not look into the types a loaded class uses, so a changed source that only an
unchanged class refers to (a tested class behind its test class) would keep its old class.

C<compile_together(INTDIR, SOURCES)> runs that compile once on all the sources
(C<TSPBatchJava.pl> does it for the Java children of a Java-testing node, listed in
C<@JAVA_CHILDREN>). When javac succeeds without printing anything, each source gets a record in
C<INTDIR/javabatch/> naming the class files made of it (found by their C<SourceFile> attribute
and package); any message or failure leaves no record. C<take_compiled(INTDIR, SOURCE)> (called by
C<Source.pl>) returns a source's classes and removes its record, or returns nothing when there is
no record, the source changed since (time and size) or a class file is missing: the source is
then compiled alone, with its own messages and result.

=cut
