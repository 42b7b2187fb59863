package Instrument;

# The runtime-analysis tools of a C or C++ build: which are on, the runtime and its link
# options, the static function files of an object, and the split of a run's combined output.
# The documentation is at the end of the file (perldoc Instrument.pm).

use strict;
use warnings;

use Paths;
use Build;

our $VERSION = '1.00';

sub COVERAGE () { 0x200 }
sub TRACE () { 0x400 }
sub MEMORY () { 0x800 }
sub PERFORMANCE () { 0x1000 }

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
    my ($compiler, $language, @excluded) = @_;
    my @command = (@$compiler, '-E', '-v', '-x', $language eq 'cpp' ? 'c++' : 'c', '/dev/null');
    my $key = join "\0", @command;
    $SYSTEM_DIRS{$key} //= [_system_dirs(@command)];
    my @dirs = map { s/,/\\,/gr } @{ $SYSTEM_DIRS{$key} }, @excluded;
    return ('-finstrument-functions', @dirs ? '-finstrument-functions-exclude-file-list=' . join(',', @dirs) : ());
}

# The folders of the "#include <...>" search list that the compiler prints with -v.
sub _system_dirs {
    my ($in, @dirs) = (0);
    for my $line (split /^/, _output(1, @_) // '') {
        if ($line =~ /^#include <\.\.\.> search starts here:/) {
            $in = 1;
        } elsif ($line =~ /^End of search list\./) {
            $in = 0;
        } elsif ($in && $line =~ /^ (\S.*?)(?: \(framework directory\))?\n?\z/) {
            push @dirs, Paths::canonpath($1);
        }
    }
    return @dirs;
}

# The standard output of a command (a list, no shell; its standard error with it when MERGED is
# true, else dropped), or undef when it cannot start.
sub _output {
    my ($merged, @command) = @_;
    # Served by the runner, the Gravikperl process starts it: a fork of this process costs more.
    if ($INC{'Runner.pm'} && pipe(my $in, my $write)) {
        require Runner;
        my $pid = Runner::start_command(\@command, '/dev/null', $write, $merged ? '&1' : '/dev/null');
        if (defined $pid) {
            close $write;
            my $text = do { local $/; <$in> };
            close $in;
            Runner::wait_command($pid) if $pid > 0;
            return $pid > 0 ? $text : '';
        }
    }
    my $pid = open my $out, '-|';
    return unless defined $pid;
    if ($pid == 0) {
        open STDERR, $merged ? '>&' : '>', $merged ? \*STDOUT : '/dev/null';
        open STDIN, '<', '/dev/null';
        { exec { $command[0] } @command; }
        require POSIX;
        POSIX::_exit(127);
    }
    my $text = do { local $/; <$out> };
    close $out;
    return $text;
}

# The compile options of a source of a test program for the tools that are on: the hooks
# (hook_options, the functions of the files EXCLUDED left out too) when they are needed, gcc's
# --coverage with coverage. Ada (LANGUAGE "ada") takes the plain hooks: gnatlink fails on an ALI
# that records an -finstrument-functions-exclude-* switch (GNAT's own units have no hooks anyway).
sub compile_options {
    my ($compiler, $language, @excluded) = @_;
    my @hooks = !hooks() ? () : $language eq 'ada' ? ('-finstrument-functions') : hook_options($compiler, $language, @excluded);
    return (@hooks, (tools() & COVERAGE ? '--coverage' : ()));
}

# Builds a test program (a harness, a driver) in WORK: the generated source GENERATED and each
# source of SOURCES compiled into WORK/BASE.o by COMPILER (words) with $CPPFLAGS, $CFLAGS, -I for
# each of @INCLUDE_DIR_LIST and the instrumentation of the tools that are on (the functions of
# GENERATED without hooks: they are not the code under test, but the inline functions of the
# headers it includes are), then linked with OBJECTS, @ADDITIONAL_LIBRARIES (one compiled with an
# instrumentation that is not linked fails, see link_error), the runtime WORK/gvrt.o (built by the
# package's C compiler, kept while it is up to date), $CFLAGS, $LIBRARIES and $LDFLAGS into
# PROGRAM. Returns the exit status and the files made beside the program (objects, gcov's notes,
# the runtime and its stamp), for Clean.
sub build_program {
    my ($compiler, $work, $generated, $sources, $objects, $program) = @_;
    my $tools = tools();
    my @cflags = Build::words(Build::var('CFLAGS'));
    my @flags = (Build::words(Build::var('CPPFLAGS')), @cflags,
                 map { '-I' . Build::absolute($_) } Build::list('INCLUDE_DIR_LIST'));
    my @linked = (@$objects, map { Build::absolute($_) } Build::list('ADDITIONAL_LIBRARIES'));
    if (my $error = link_error(@linked)) {
        print STDERR $error;
        return (1);
    }
    # The compilations run at once.
    my (@compiled, @commands);
    for my $source ($generated, @$sources) {
        my $object = "$work/" . Build::base($source) . '.o';
        my @instrument = $tools ? compile_options($compiler, Build::language_of($source), $source eq $generated ? ($source) : ())
                                : ();
        push @commands, [@$compiler, @flags, @instrument, '-c', $source, '-o', $object];
        push @compiled, $object;
    }
    my $runtime = "$work/gvrt.o";
    my ($build, $stamp) = $tools ? _runtime_command([Build::words(Build::tool('COMPILER', 'gcc'))], $runtime, 1) : ();
    push @commands, $build if $build;
    my $status = Build::commands(@commands);
    my @made = grep { -f } map({ ($_, s/\.o\z/.gcno/r) } @compiled), $runtime, "$runtime.cmd", nm_cache();
    return ($status, @made) if $status;
    if ($build) {
        my $error = _write_atomic("$runtime.cmd", $stamp);
        do { print STDERR "$error\n"; return (1, @made) } if $error;
        push @made, "$runtime.cmd";
    }
    $status = Build::command(@$compiler, @compiled, @linked, program_options($runtime), @cflags,
                             Build::words(Build::var('LIBRARIES')), Build::words(Build::var('LDFLAGS')), '-o', $program);
    my %seen;
    return ($status, grep { !$seen{$_}++ } @made);
}

# Compiles the runtime into OBJECT, as C by the C compiler COMPILER (words): the exit status.
sub build_runtime {
    my ($compiler, $object) = @_;
    my ($command) = _runtime_command($compiler, $object);
    return Build::command(@$command);
}

# The command that compiles the runtime into OBJECT and its stamp. With REUSE, none when the same
# command compiled the object from the same runtime source (its stamp OBJECT.cmd says so).
sub _runtime_command {
    my ($compiler, $object, $reuse) = @_;
    my $source = runtime_source();
    my @command = (@$compiler, '-x', 'c', '-O2', '-fPIC', '-c', $source, '-o', $object);
    my @stat = stat $source;
    my $stamp = join("\0", @command, $stat[7] // '', $stat[9] // '') . "\n";
    if ($reuse) {
        my $last;
        if (-f $object && open my $in, '<', "$object.cmd") {
            $last = do { local $/; <$in> };
        }
        return if defined $last && $last eq $stamp;
        unlink "$object.cmd";
    }
    return (\@command, $stamp);
}

# The options that link a program with the tools that are on: the runtime object (link_options)
# and gcov's library with coverage; none when every tool is off.
sub program_options {
    my ($runtime) = @_;
    my $tools = tools();
    return (($tools ? link_options($runtime) : ()), ($tools & COVERAGE ? '--coverage' : ()));
}

# An error text when one of OBJECTS (objects or libraries) was compiled with an instrumentation
# that the tools that are on do not link: the function hooks with every tool off (glibc's empty
# hooks would take the calls silently), gcov's counters with coverage off. Undef when none is.
sub link_error {
    my (@objects) = @_;
    my $tools = tools();
    return if $tools & COVERAGE;
    my %kinds = instrumented_kinds(grep { -f } @objects);
    for my $object (grep { exists $kinds{$_} } @objects) {
        return "$object:0: compiled with the function hooks of the runtime-analysis tools, but every tool is off "
             . "and the runtime is not linked: turn the tool on, or build its source again (Clean, then Build)\n"
            if !$tools && $kinds{$object} =~ /h/;
        return "$object:0: compiled with gcov's counters of code coverage, but coverage is off and gcov's library "
             . "is not linked: turn code coverage on, or build its source again (Clean, then Build)\n"
            if $kinds{$object} =~ /g/;
    }
    return;
}

# The file where link_error keeps what each object's symbols said (logged by the linking scripts).
sub nm_cache {
    return Build::intdir() . '/gravik-nm.txt';
}

# For each of OBJECTS, what its undefined symbols show: "h" the function hooks, "g" gcov's
# counters, both or none. One run reads the objects changed since the last link; the answers
# are kept in nm_cache() by path, size and time.
sub instrumented_kinds {
    my (@objects) = @_;
    my $cache = nm_cache();
    my (%known, %kinds, @unknown);
    if (open my $in, '<', $cache) {
        while (my $line = <$in>) {
            chomp $line;
            my ($stamp, $path, $kind) = split /\t/, $line, 3;
            $known{$path} = [$stamp, $kind // ''] if defined $path;
        }
    }
    my %stamp;
    for my $object (@objects) {
        my @st = stat $object;
        $stamp{$object} = "$st[7]:$st[9]";
        if ($known{$object} && $known{$object}[0] eq $stamp{$object}) {
            $kinds{$object} = $known{$object}[1];
        } else {
            push @unknown, $object;
        }
    }
    return %kinds unless @unknown;
    my %seen = map { $_ => '' } @unknown;
    # readelf rather than nm, which loads every plug-in of bfd-plugins (LLVM's among them: ~18 ms
    # a run); its "File: NAME" lines (NAME(MEMBER) in an archive) head each file when there are several.
    while (my @chunk = splice @unknown, 0, 200) {
        my $path = @chunk == 1 ? $chunk[0] : undef;
        for my $line (split /\n/, _output(0, 'readelf', '-W', '-s', @chunk) // '') {
            if ($line =~ /\AFile: (.*)\z/) {
                my $file = $1;
                $path = exists $seen{$file} ? $file : $file =~ /\A(.*)\([^()]*\)\z/s && exists $seen{$1} ? $1 : undef;
                next;
            }
            next unless defined $path;
            my ($symbol) = $line =~ /\A\s*\d+:\s+\S+\s+\d+\s+\S+\s+\S+\s+\S+\s+UND\s+([^\s@]+)/ or next;
            $seen{$path} .= 'h' if $symbol eq '__cyg_profile_func_enter' && $seen{$path} !~ /h/;
            $seen{$path} .= 'g' if $symbol =~ /\A__gcov_/ && $seen{$path} !~ /g/;
        }
    }
    %kinds = (%kinds, %seen);
    $known{$_} = [$stamp{$_}, $seen{$_}] for keys %seen;
    # A cache that cannot be written is read again at the next link.
    _write_atomic($cache, join('', map { "$known{$_}[0]\t$_\t$known{$_}[1]\n" } sort keys %known));
    return %kinds;
}

# The objects under test inside LIBRARIES (archives, shared objects) compiled with --coverage:
# their count files, by the absolute names that gcc wrote into each object (the notes beside).
sub library_counts {
    my (@libraries) = @_;
    my (@counts, %seen);
    for my $library (grep { -f } @libraries) {
        open my $in, '<:raw', $library or next;
        my $bytes = do { local $/; <$in> };
        close $in;
        push @counts, grep { !$seen{$_}++ } $bytes =~ m{(?<![\x20-\x7e])(/[\x20-\x7e]+?\.gcda)\0}g;
    }
    return @counts;
}

# What gcov reads after a run with coverage on: OBJECTS (objects) and the objects inside
# LIBRARIES that were compiled with --coverage (library_counts). None with coverage off.
sub covered {
    my ($objects, $libraries) = @_;
    return unless tools() & COVERAGE;
    my %seen;
    return grep { !$seen{ s/\.[^.\/]*\z//r }++ } @$objects, library_counts(@$libraries);
}

# The combined output of a test node's instrumented run, named as the library names it.
sub output_file {
    my ($node) = @_;
    return Build::intdir() . '/' . file_name($node) . '.zrt';
}

# Before an instrumented run of a C, C++ or Ada program: the runtime is told the output and the
# tools (GRAVIK_ZRT, GRAVIK_RT_TOOLS), the last output is removed unless a library follows the run
# (LIVE), and gcov's counts of the objects under test (COVERED, with coverage on) are removed, so
# that the run counts itself alone.
sub start_run {
    my ($zrt, $live, @covered) = @_;
    my $tools = tools();
    return unless $tools;
    unlink $zrt unless $live;
    $ENV{GRAVIK_ZRT} = $zrt;
    $ENV{GRAVIK_RT_TOOLS} = sprintf '0x%x', $tools;
    unlink map { s/\.[^.\/]*\z/.gcda/r } @covered if $tools & COVERAGE;
}

# After an instrumented run: gcov's records of the objects under test (their sources but those
# of SKIPPED, see gcov_records) appended to the output, which is split (results) unless a library
# follows the run. Returns the exit status and the log lines of the result files.
sub finish_run {
    my ($node, $zrt, $live, $skipped, @covered) = @_;
    my $tools = tools();
    return (0) unless $tools;
    if ($tools & COVERAGE && @covered) {
        my $records = gcov_records($skipped, @covered);
        if (length $records) {
            open my $out, '>>', $zrt or do { print STDERR "$zrt:0: cannot write: $!\n"; return (1) };
            print $out $records;
            close $out or do { print STDERR "$zrt:0: cannot write: $!\n"; return (1) };
        }
    }
    # The run's counts go with a Clean of the node.
    my @counts = grep { -f } map { s/\.[^.\/]*\z/.gcda/r } $tools & COVERAGE ? @covered : ();
    my ($status, @log) = results($node, $zrt, $live);
    return ($status, @log, map { ['DUM', $_] } @counts);
}

# The result files of an instrumented run: the output logged as ZRT and, unless a library follows
# the run, split here into $KXC_ZCR_NAME, $KXT_ZDF_NAME, $KXA_ZMF_NAME and $KXF_ZPF_NAME, the
# results of the tools that are on logged as ZCR, ZDF, ZMF and ZPF. Returns the exit status and
# the log lines.
sub results {
    my ($node, $zrt, $live) = @_;
    my $tools = tools();
    my @log;
    push @log, ['ZRT', $zrt] if -f $zrt;
    return (0, @log) if $live;
    my @kinds = ([COVERAGE, 'ZCR', 'coverage', 'KXC_ZCR_NAME'], [TRACE, 'ZDF', 'trace', 'KXT_ZDF_NAME'],
                 [MEMORY, 'ZMF', 'memory', 'KXA_ZMF_NAME'], [PERFORMANCE, 'ZPF', 'performance', 'KXF_ZPF_NAME']);
    my %files;
    for my $kind (@kinds) {
        my $name = Build::var($kind->[3]);
        $files{ $kind->[2] } = Build::absolute($name) if defined $name && length $name;
    }
    my @count = eval { split_output($zrt, %files) };
    if ($@) {
        print STDERR "$node: $@";
        return (1, @log);
    }
    my $dir = Paths::dirname($zrt);
    my %default = (coverage => 'korvexcov.zcr', trace => 'tracer.zdf', memory => 'memvanelt.zmf',
                   performance => 'perfvanelt.zpf');
    for my $kind (@kinds) {
        my $file = $files{ $kind->[2] } // "$dir/$default{ $kind->[2] }";
        push @log, [$kind->[1], $file] if ($tools & $kind->[0]) && -f $file;
    }
    print STDOUT "$node: $count[1] memory, $count[2] performance, $count[3] coverage and $count[4] trace records\n";
    return (0, @log);
}

# The coverage records of a run from gcc's own gcov, for each object compiled with --coverage
# (its .gcno beside it): per source "CO", "FT name line hits last-line", "TB line count", "DC line
# taken branches", then "EI". Sources of the system's folders are left out, and those of SKIPPED
# (files and folders: a test program's generated source and its scripts).
sub gcov_records {
    my ($skipped, @objects) = @_;
    my @skipped = map { Paths::canonpath($_) } @{ $skipped || [] };
    require JSON::PP;
    my $text = '';
    my %seen;
    for my $object (@objects) {
        (my $notes = $object) =~ s/\.[^.\/]*\z/.gcno/;
        next unless -f $notes && !$seen{$notes}++;
        # Notes of no source but skipped ones (a harness that includes no header of the code
        # under test) are not read: the names of their sources are in them.
        next if @skipped && !_notes_needed($notes, \@skipped);
        my $json = _output(0, 'gcov', '-b', '--stdout', '--json-format', '-o', Paths::dirname($notes), $notes);
        my $data = eval { JSON::PP::decode_json($json // '') } or next;
        my $cwd = $data->{current_working_directory} // '';
        for my $file (@{ $data->{files} || [] }) {
            # "<unknown>": code the compiler made, of no source (GNAT's elaboration tables).
            next if ($file->{file} // '<unknown>') =~ /\A<.*>\z/;
            my $path = Paths::rel2abs($file->{file}, $cwd);
            next if $path =~ m{\A/usr/(?:include|lib)/} || grep { $path eq $_ || index($path, "$_/") == 0 } @skipped;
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

# Whether a notes file names a source of the program's own (an existing file outside the
# system's folders and SKIPPED).
sub _notes_needed {
    my ($notes, $skipped) = @_;
    open my $in, '<:raw', $notes or return 1;
    my $bytes = do { local $/; <$in> };
    close $in;
    my %names = map { ($_ => 1) } $bytes =~ m{(?<![\x20-\x7e])(/[\x20-\x7e]+)\0}g;
    for my $name (keys %names) {
        my $path = Paths::canonpath($name);
        next if $path =~ m{\A/usr/(?:include|lib)/} || !-f $path;
        return 1 unless grep { $path eq $_ || index($path, "$_/") == 0 } @$skipped;
    }
    return 0;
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
    return Paths::catfile(Build::scripts_dir(), '..', 'targets', 'HostC', 'runtime', 'gvrt.c');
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
        # gcov's constructor and destructor of the object (--coverage) are not the program's.
        push @functions, [$name, $type] if defined $type && ($type eq 'T' || $type eq 't') && $name !~ /\A_sub_[ID]_\d+_\d+\z/;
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

# PATH written through a temporary file of this process (other runs may write it at once).
sub _write_atomic {
    my ($path, $text) = @_;
    my $temp = "$path.tmp$$";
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
    my $dir = Paths::dirname(Paths::rel2abs($zrt));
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
C<hook_options(\@compiler, LANGUAGE, EXCLUDED...)> gives them, with the compiler's own include folders (the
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

C<functions> lists the functions an object defines (C<nm -P>; gcov's constructor and destructor
C<_sub_I_...>, C<_sub_D_...> left out); C<write_static> writes them as a
static coverage (C<.zcs>) or trace (C<.zsf>) file: a C<SRC path> line, then C<FN name T> for an
exported function and C<FN name t> for a local one.

C<gcov_records(\@skipped, OBJECTS)> runs C<gcov -b --json-format> on each object's notes (F<.gcno>,
from C<--coverage>) and gives the run's line and decision coverage as records: per source
C<CO "SOURCE">, C<FT "FUNCTION" LINE HITS LAST-LINE> per function, C<TB LINE COUNT> per line of
code, C<DC LINE TAKEN BRANCHES> per line with branches, then C<EI>; sources of the system's
folders, the file C<E<lt>unknownE<gt>> and the files and folders of C<@skipped> are left out.
C<library_counts(LIBRARIES)> finds the count files (F<.gcda>) of the objects inside archives and
shared objects by the names gcc wrote into them; C<covered(\@objects, \@libraries)> is what gcov
reads after a run with coverage on.

C<compile_options(\@compiler, LANGUAGE, EXCLUDED...)> gives the compile options of the tools that
are on (the hooks, with the functions of the files EXCLUDED left out as well; C<--coverage> with
coverage; Ada the plain hooks).
C<build_runtime(\@cc, OBJECT)> compiles the runtime as C; C<program_options(OBJECT)> links it
(C<link_options>) and gcov's library with coverage. C<link_error(OBJECTS)> is the error text
for an object or library compiled with an instrumentation that the tools that are on do not
link: the hooks with every tool off (glibc's empty hooks would take them silently), gcov's
counters with coverage off; readelf reads only the objects changed since the last check, its
answers kept in C<nm_cache()> (C<$INTDIR/gravik-nm.txt>, logged for Clean). C<build_program(\@compiler, DIR, GENERATED, \@sources, \@objects,
PROGRAM)> builds a test program (a harness, a driver) so, with the flags and libraries of the
environment, each source into F<DIR/BASE.o> (at once, see C<Build::commands>).

C<output_file(NODE)> is the run's combined output F<INTDIR/NODE.zrt>. C<start_run(ZRT, LIVE,
OBJECTS)> prepares an instrumented run (C<GRAVIK_ZRT>, C<GRAVIK_RT_TOOLS>; the last output
removed unless a library follows the run, the objects' F<.gcda> removed with coverage);
C<finish_run(NODE, ZRT, LIVE, \@skipped, OBJECTS)> appends C<gcov_records(\@skipped, OBJECTS)> and calls
C<results(NODE, ZRT, LIVE)>, which logs the output as ZRT and, unless a library follows the run,
splits it into C<$KXC_ZCR_NAME>, C<$KXT_ZDF_NAME>, C<$KXA_ZMF_NAME> and C<$KXF_ZPF_NAME> and logs
the results of the tools that are on; both return the exit status and the log lines.

C<split_output> routes every line of a run's combined output by its first two characters, with
the record-code table of the library's output splitter: memory, performance, coverage and trace
records to their result files, lines beginning with C<t> and a character up to C<d> (or a blank
or newline) to the end-of-test file, any other line to the other-lines file. C<PT>, C<QD> and
C<DT> records are stamped with the date as the splitter stamps them. Missing names default to
the splitter's names in the directory of the output. Each result file is written anew; one that
gets no line is removed.

=cut
