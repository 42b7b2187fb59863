package Instrument;

# The runtime-analysis tools of a C or C++ build: which are on, the runtime and its link
# options, the static function files of an object, and the split of a run's combined output.
# The documentation is at the end of the file (perldoc Instrument.pm).

use strict;
use warnings;

use File::Basename ();
use File::Spec;
use Build;

our $VERSION = '1.00';

use constant { COVERAGE => 0x200, TRACE => 0x400, MEMORY => 0x800, PERFORMANCE => 0x1000 };

# Record codes of the combined output, per tool: 1 memory, 2 performance, 3 coverage, 4 trace.
my %TOOL_OF_CODE;
{
    my %codes = (
        1 => [qw(PU PT PS PY PE PB PF PO PX)],
        2 => [qw(QU QT QD QS QF)],
        3 => [qw(NT DT CO FT DC TP TA TB TE EI)],
        4 => [qw(SF CS CI LK ST NO NI DI ME MR MC SY SA AC LS LE TM TS TU OT US IN MS TX SO SI HS TI ID DB
                 ED BA EA GL)],
    );
    for my $tool (keys %codes) {
        $TOOL_OF_CODE{$_} = $tool for @{ $codes{$tool} };
    }
}

sub _var {
    my ($name) = @_;
    no strict 'refs';
    return ${"main::$name"};
}

# The tool bits that are on, from $KXCMODE, $KXTMODE, $KXAMODE and $KXFMODE.
sub tools {
    my $tools = 0;
    $tools |= COVERAGE if _var('KXCMODE');
    $tools |= TRACE if _var('KXTMODE');
    $tools |= MEMORY if _var('KXAMODE');
    $tools |= PERFORMANCE if _var('KXFMODE');
    return $tools;
}

# Whether compiled code needs the function hooks: coverage, tracing or performance.
sub hooks {
    return tools() & (COVERAGE | TRACE | PERFORMANCE) ? 1 : 0;
}

# The compile options of the function hooks: -finstrument-functions, and the compiler's own
# include folders (its system and standard-library headers) left out, so that inline functions
# and templates of those headers are not taken for the program's. The folders are asked of the
# compiler once per process and language.
my %SYSTEM_DIRS;
sub hook_options {
    my ($compiler, $language) = @_;
    my @command = (@$compiler, '-E', '-v', '-x', $language eq 'cpp' ? 'c++' : 'c', File::Spec->devnull);
    my $key = join "\0", @command;
    $SYSTEM_DIRS{$key} //= [_system_dirs(@command)];
    my @dirs = map { s/,/\\,/gr } @{ $SYSTEM_DIRS{$key} };
    return ('-finstrument-functions', @dirs ? '-finstrument-functions-exclude-file-list=' . join(',', @dirs) : ());
}

# The folders of the "#include <...>" search list that the compiler prints with -v.
sub _system_dirs {
    my @command = @_;
    my $pid = open my $out, '-|';
    return unless defined $pid;
    if ($pid == 0) {
        open STDERR, '>&', \*STDOUT;
        open STDIN, '<', File::Spec->devnull;
        { exec { $command[0] } @command; }
        require POSIX;
        POSIX::_exit(127);
    }
    my ($in, @dirs) = (0);
    while (my $line = <$out>) {
        if ($line =~ /^#include <\.\.\.> search starts here:/) {
            $in = 1;
        } elsif ($line =~ /^End of search list\./) {
            $in = 0;
        } elsif ($in && $line =~ /^ (\S.*?)(?: \(framework directory\))?\n?\z/) {
            push @dirs, File::Spec->canonpath($1);
        }
    }
    close $out;
    return @dirs;
}

# The coverage records of a run from gcc's own gcov, for each object compiled with --coverage
# (its .gcno beside it): per source "CO", "FT name line hits last-line", "TB line count", "DC line
# taken branches", then "EI". Sources of the system's folders are left out.
sub gcov_records {
    my (@objects) = @_;
    require JSON::PP;
    my $text = '';
    my %seen;
    for my $object (@objects) {
        (my $notes = $object) =~ s/\.[^.\/]*\z/.gcno/;
        next unless -f $notes && !$seen{$notes}++;
        my $pid = open my $out, '-|';
        next unless defined $pid;
        if ($pid == 0) {
            open STDERR, '>', File::Spec->devnull;
            my @command = ('gcov', '-b', '--stdout', '--json-format', '-o', File::Basename::dirname($notes), $notes);
            { exec { $command[0] } @command; }
            require POSIX;
            POSIX::_exit(127);
        }
        my $json = do { local $/; <$out> };
        close $out;
        my $data = eval { JSON::PP::decode_json($json // '') } or next;
        my $cwd = $data->{current_working_directory} // '';
        for my $file (@{ $data->{files} || [] }) {
            my $path = File::Spec->rel2abs($file->{file} // next, $cwd);
            next if $path =~ m{\A/usr/(?:include|lib)/};
            $text .= 'CO ' . _quoted($path) . "\n";
            for my $fn (@{ $file->{functions} || [] }) {
                $text .= sprintf "FT %s %d %d %d\n", _quoted($fn->{name}), $fn->{start_line}, $fn->{execution_count},
                                 $fn->{end_line};
            }
            for my $line (@{ $file->{lines} || [] }) {
                $text .= "TB $line->{line_number} $line->{count}\n";
                my @branches = grep { !$_->{throw} } @{ $line->{branches} || [] };
                $text .= sprintf "DC %d %d %d\n", $line->{line_number}, scalar(grep { $_->{count} > 0 } @branches),
                                 scalar @branches if @branches;
            }
            $text .= "EI\n";
        }
    }
    return $text;
}

sub _quoted {
    (my $text = shift) =~ s/(["\\])/\\$1/g;
    return qq{"$text"};
}

# The node name made file-safe, as the library names the run's files.
sub file_name {
    my ($name) = @_;
    (my $safe = $name) =~ tr{/+*?~|,:"'` }{_};
    return $safe;
}

sub runtime_source {
    return File::Spec->catfile(Build::scripts_dir(), File::Spec->updir, 'targets', 'HostC', 'runtime', 'gvrt.c');
}

# Builds the Java runtime of the target package (its runtime directory) into INTDIR/tsp:
# returns the exit status and the jar.
sub build_java_runtime {
    my ($package, $intdir) = @_;
    my $runtime = defined $package ? "$package/runtime" : '';
    my @sources;
    require File::Find;
    no warnings 'once';    # $File::Find::name, set by the module loaded here
    File::Find::find({ wanted => sub { push @sources, $File::Find::name if /\.java\z/ }, no_chdir => 1 }, $runtime)
        if length $runtime && -d $runtime;
    return (0, undef) unless @sources;
    my $tsp = "$intdir/tsp";
    my $classes = "$tsp/classes";
    do { require File::Path; File::Path::make_path($classes) } unless -d $classes;
    my $jar = "$tsp/gravik-rt.jar";
    # The stamp names the sources of the last build that made the jar; written after the jar, it
    # is newer than each of them while none changed (times to the fraction of a second).
    my $stamp = "$tsp/gravik-rt.sources";
    my $list = join("\n", sort @sources) . "\n";
    require Time::HiRes;
    my $made = -f $jar && -d $classes && (Time::HiRes::stat($stamp))[9];
    if ($made && $made >= (Time::HiRes::stat($jar))[9] && !grep { ((Time::HiRes::stat($_))[9] // $made) >= $made } @sources) {
        my $last;
        if (open my $fh, '<', $stamp) { local $/; $last = <$fh>; close $fh }
        if (defined $last && $last eq $list) {
            print STDOUT "$jar: the Java runtime is up to date\n";
            return (0, $jar);
        }
    }
    unlink $stamp;
    my $status = Build::command('javac', '-g', '-d', $classes, sort @sources);
    $status ||= Build::command('jar', 'cf', $jar, '-C', $classes, '.');
    unless ($status) {
        my $written = open my $fh, '>', $stamp;
        $written &&= print $fh $list;
        $written &&= close $fh;
        unlink $stamp unless $written;
    }
    return ($status, $jar);
}

# The C++ allocation operators the runtime wraps: new, new[], delete, delete[], sized deletes.
my $CXX_WRAP = join ',', map { "--wrap=$_" } qw(_Znwm _Znam _ZdlPv _ZdaPv _ZdlPvm _ZdaPvm);

# Options that link the runtime object into a program, after the program's own objects.
sub link_options {
    my ($runtime) = @_;
    return ('-rdynamic', '-Wl,--wrap=malloc,--wrap=free,--wrap=calloc,--wrap=realloc', "-Wl,$CXX_WRAP", $runtime, '-ldl');
}

# The functions an object defines: [name, 'T' (global) or 't' (local)], in nm's order.
sub functions {
    my ($object) = @_;
    open my $nm, '-|', 'nm', '--defined-only', '-P', $object or return;
    my @functions;
    while (my $line = <$nm>) {
        my ($name, $type) = split ' ', $line;
        push @functions, [$name, $type] if defined $type && ($type eq 'T' || $type eq 't');
    }
    close $nm or return;
    return \@functions;
}

# Writes a static function file atomically: "SRC source" and one "FN name T|t" line per
# function. Returns an error text on failure.
sub write_static {
    my ($path, $source, $functions) = @_;
    my $text = "SRC $source\n" . join('', map { "FN $_->[0] $_->[1]\n" } @$functions);
    return _write_atomic($path, $text);
}

# Writes a text file atomically; an error text on failure.
sub write_text {
    my ($path, $text) = @_;
    return _write_atomic($path, $text);
}

sub _write_atomic {
    my ($path, $text) = @_;
    my $temp = "$path.new";
    open my $fh, '>', $temp or return "cannot write $path: $!";
    print $fh $text;
    unless (close $fh) {
        my $why = "cannot write $path: $!";
        unlink $temp;
        return $why;
    }
    unless (rename $temp, $path) {
        my $why = "cannot write $path: $!";
        unlink $temp;
        return $why;
    }
    return;
}

# The tool of a line: 1 to 4 by its record code, 5 end of test, 0 any other line.
sub tool_of {
    my ($line) = @_;
    my ($a, $b) = (ord(substr($line, 0, 1) // ''), length($line) > 1 ? ord(substr($line, 1, 1)) : 0);
    return $TOOL_OF_CODE{ substr($line, 0, 2) } // 0 if _upper($a) && _upper($b);
    return 5 if $a == ord('t') && ($b <= ord('d') || $b >= 0x80);
    return 0;
}

sub _upper {
    my ($c) = @_;
    return $c >= ord('A') && $c <= ord('Z');
}

# The line as the splitter writes it: PT, QD and some DT records get the date.
sub stamp {
    my ($line, $tool, $date) = @_;
    my $code = substr($line, 0, 2);
    if ($tool == 1 && $code eq 'PT') {
        return qq{PT "" "$date"\n} if $line eq "PT\n";
        (my $body = $line) =~ s/\n\z//;
        return qq{$body "$date"\n};
    }
    return qq{QD "$date"\n} if $tool == 2 && $code eq 'QD';
    if ($tool == 3 && $code eq 'DT') {
        my $i = 2;
        if (substr($line, 2, 1) eq ' ') {
            $i = 3;
            $i++ while substr($line, $i, 1) eq ' ';
        }
        return qq{DT "$date"\n} if substr($line, $i, 1) eq '0' || substr($line, $i + 1, 1) eq '"';
    }
    return $line;
}

# Splits the combined output `zrt` into the six result files of `files` (memory, performance,
# coverage, trace, other, end; each written anew, atomically). Returns the number of lines of
# each tool (a list of six) or dies with an error text.
sub split_output {
    my ($zrt, %files) = @_;
    my $dir = File::Basename::dirname(File::Spec->rel2abs($zrt));
    my @paths = ($files{other} // "$dir/kxlout.zri", $files{memory} // "$dir/memvanelt.zmf",
                 $files{performance} // "$dir/perfvanelt.zpf", $files{coverage} // "$dir/korvexcov.zcr",
                 $files{trace} // "$dir/tracer.zdf", $files{end} // "$dir/kxlendtest.txt");
    my @text = ('') x 6;
    my @count = (0) x 6;
    my $date = scalar localtime;
    if (open my $in, '<', $zrt) {
        binmode $in;
        while (my $line = <$in>) {
            $line .= "\n" unless $line =~ /\n\z/;
            my $tool = tool_of($line);
            $text[$tool] .= $tool >= 1 && $tool <= 3 ? stamp($line, $tool, $date) : $line;
            $count[$tool]++;
        }
        close $in;
    }
    for my $tool (0 .. 5) {
        unlink $paths[$tool];
        next unless $count[$tool];
        my $error = _write_atomic($paths[$tool], $text[$tool]);
        die "$error\n" if $error;
    }
    return @count;
}

1;

__END__

=head1 NAME

Instrument - the runtime-analysis tools of the C and C++ build scripts

=head1 SYNOPSIS

    use Instrument;
    my $tools = Instrument::tools();                  # 0x200 | 0x400 | 0x800 | 0x1000
    push @flags, '-finstrument-functions' if Instrument::hooks();
    my $error = Instrument::write_static($zcs, $source, Instrument::functions($object));
    my @count = Instrument::split_output($zrt, coverage => $zcr, trace => $zdf,
                                         memory => $zmf, performance => $zpf);

=head1 DESCRIPTION

C<tools> reads the tool modes of the environment (C<$KXCMODE> coverage 0x200, C<$KXTMODE>
tracing 0x400, C<$KXAMODE> memory profiling 0x800, C<$KXFMODE> performance profiling 0x1000).
C<hooks> is true when compiled code needs the C<-finstrument-functions> hooks;
C<hook_options(\@compiler, LANGUAGE)> gives them, with the compiler's own include folders (the
C<#include E<lt>...E<gt>> search list of C<-E -v>, LANGUAGE C<c> or C<cpp>) in
C<-finstrument-functions-exclude-file-list>, so that functions of system and standard-library
headers (C<std::> templates) get no hooks.
C<file_name> makes a node name file-safe (each of C</+*?~|,:"'`> and blank becomes C<_>), as
the library names a run's C<.zrt>. C<runtime_source> is the runtime C<gvrt.c> of the Host C
package (its README lists the records), C<link_options> what links it.

C<build_java_runtime> compiles the C<.java> files of a Java package's F<runtime> directory
with C<javac -g> into F<INTDIR/tsp/classes> and jars them as F<INTDIR/tsp/gravik-rt.jar>; it
returns the exit status and the jar (undef when the package has no runtime). The jar is kept
when no runtime source is newer than it and the set of sources is the one it was made of (listed
in F<INTDIR/tsp/gravik-rt.sources>): javac and jar are not started again.

C<functions> lists the functions an object defines (C<nm -P>); C<write_static> writes them as a
static coverage (C<.zcs>) or trace (C<.zsf>) file: a C<SRC path> line, then C<FN name T> for an
exported function and C<FN name t> for a local one.

C<gcov_records(OBJECTS)> runs C<gcov -b --json-format> on each object's notes (F<.gcno>,
from C<--coverage>) and gives the run's line and decision coverage as records: per source
C<CO "SOURCE">, C<FT "FUNCTION" LINE HITS LAST-LINE> per function, C<TB LINE COUNT> per line of
code, C<DC LINE TAKEN BRANCHES> per line with branches, then C<EI>.

C<split_output> routes every line of a run's combined output by its first two characters, with
the record-code table of the library's output splitter: memory, performance, coverage and trace
records to their result files, lines beginning with C<t> and a character up to C<d> (or a blank
or newline) to the end-of-test file, any other line to the other-lines file. C<PT>, C<QD> and
C<DT> records are stamped with the date as the splitter stamps them. Missing names default to
the splitter's names in the directory of the output. Each result file is written anew; one that
gets no line is removed.

=cut
