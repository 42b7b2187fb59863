#!/usr/bin/perl
# The source node's script: compiles one source file into the intermediate directory and, with
# the Static Metrics option, writes its metric file, and with Code Review checks it against the
# rule file; see the documentation at the end
# (perldoc Source.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use StandIn;
use Paths;
use Build;
use Instrument;

my $node = StandIn::begin('Source');

my $file = Build::var('FILENAME');
unless (defined $file && length $file) {
    print STDERR "Source.pl: FILENAME is not defined\n";
    exit 96;
}
my $source = Build::absolute($file);
unless (-f $source) {
    print STDERR "$source:0: the source file does not exist\n";
    exit 1;
}
my $intdir = Build::intdir();
my @log;

# The steps in order; each returns 0 or the script's exit code. A failing step ends the script
# and its log lines are not written.
my @steps = (\&compile, \&metrics, \&code_review);
for my $step (@steps) {
    my $status = $step->();
    exit $status if $status;
}
Build::log_files(@log);
exit 0;

sub include_dirs {
    return map { Build::absolute($_) } Build::list('INCLUDE_DIR_LIST');
}

sub include_flags {
    return map { "-I$_" } include_dirs();
}

sub compile {
    my $language = Build::language_of($source);
    # A header is compiled with the sources that include it.
    return 0 if $source =~ /\.(?:h|hh|hpp|hxx|h\+\+|H)\z/;
    return compile_c($language eq 'cpp' ? Build::tool('CXX_COMPILER', 'g++') : Build::tool('COMPILER', 'gcc'))
        if $language eq 'c' || $language eq 'cpp';
    return compile_ada() if $language eq 'ada';
    return compile_java() if $language eq 'java';
    print STDERR "$source:0: no compiler for this kind of file\n";
    return 1;
}

sub compile_c {
    my ($compiler) = @_;
    my $ext = Build::var('OBJEXT');
    $ext = 'o' unless defined $ext && length $ext;
    my $object = "$intdir/" . Build::base($source) . ".$ext";
    # The compiler's own list of the headers the source includes, read by the rebuild decision.
    my $depends = "$intdir/" . Build::base($source) . '.d';
    my $instrumented = Build::var('CODE_INSERTION') && Instrument::tools();
    my $hooks = $instrumented && Instrument::hooks();
    my ($compiled, $excluded) = ($source, {});
    if ($hooks) {
        ($compiled, $excluded) = selective_source();
        return 1 unless defined $compiled;
    }
    my @command = (Build::words($compiler), Build::words(Build::var('CPPFLAGS')), Build::words(Build::var('CFLAGS')),
                   '-fPIC', ($hooks ? Instrument::hook_options([Build::words($compiler)], Build::language_of($source)) : ()),
                   # gcov's line and decision counts.
                   ($instrumented && Instrument::tools() & Instrument::COVERAGE ? '--coverage' : ()),
                   ($compiled ne $source ? ('-iquote', Paths::dirname($source)) : ()),
                   include_flags(), map({ "-D$_" } Build::list('GENERATION_CONDITION')),
                   '-MMD', '-MF', $depends, '-MT', $object, '-c', $compiled, '-o', $object);
    my $status = Build::command(@command);
    return $status if $status;
    push @log, ['OBJ', $object];
    push @log, ['DEP', $depends] if -f $depends;
    (my $notes = $object) =~ s/\.[^.\/]*\z/.gcno/;
    push @log, ['DUM', $notes] if $instrumented && -f $notes;
    return $instrumented ? static_files($object, $excluded) : 0;
}

# Whether a qualified name is left out of the instrumentation: it is one of the names of
# @KXG_SELECTIVE_CLASS, or lies inside one (a class or namespace takes its members).
sub selected_out {
    my ($qualified, $names) = @_;
    for my $name (@$names) {
        return 1 if $qualified eq $name || index($qualified, "${name}::") == 0;
    }
    return 0;
}

# The file to compile: the source itself, or, when @KXG_SELECTIVE_CLASS names some of its
# function definitions, a copy in $INTDIR/selective whose definitions of those functions carry
# the no_instrument_function attribute (lines and file name kept by a #line directive). Returns
# the path and the set of the plain names left out, or undef after a message.
sub selective_source {
    my @names = Build::list('KXG_SELECTIVE_CLASS');
    return ($source, {}) unless @names;
    my $language = Build::language_of($source) eq 'cpp' ? 'C++' : 'C';
    require Ctags;
    my $output = eval {
        Ctags::run(['--excmd=number', '--fields=+Ks', '--sort=no', "--language-force=$language",
                    '--kinds-C=f', '--kinds-C++=f'], [$source])
    };
    unless ($output) {
        print STDERR "Source.pl: $@";
        return;
    }
    my (%lines, %plain);
    for my $line (@$output) {
        my $tag = Ctags::parse_line($line) or next;
        next unless $tag->{kind} eq 'function';
        my $scope;
        for my $field (@{$tag->{fields}}) {
            $scope = $field->[1] if $field->[0] =~ /\A(?:class|struct|namespace|union)\z/;
        }
        my $qualified = defined $scope ? "${scope}::$tag->{name}" : $tag->{name};
        next unless selected_out($qualified, \@names);
        push @{$lines{$tag->{line}}}, $tag->{name};
        $plain{$tag->{name}} = 1 unless defined $scope;
    }
    return ($source, {}) unless %lines;
    open my $in, '<', $source or do { print STDERR "$source:0: cannot read: $!\n"; return };
    my @text = <$in>;
    close $in;
    # The attribute goes before the (qualified) name of each definition on its line, where it
    # belongs to the declaration's specifiers; at the line's start when the name is not found.
    my $attribute = '__attribute__((no_instrument_function)) ';
    for my $number (keys %lines) {
        next unless $number >= 1 && $number <= @text;
        for my $name (@{$lines{$number}}) {
            $text[$number - 1] = $attribute . $text[$number - 1]
                unless $text[$number - 1] =~ s/(?<![\w:~])((?:\w+\s*::\s*)*\Q$name\E\s*\()/$attribute$1/;
        }
    }
    my $dir = "$intdir/selective";
    do { require File::Path; File::Path::make_path($dir) } unless -d $dir;
    my $copy = "$dir/" . Paths::basename($source);
    (my $quoted = $source) =~ s/(["\\])/\\$1/g;
    my $error = Instrument::write_text($copy, "#line 1 \"$quoted\"\n" . join('', @text));
    if ($error) {
        print STDERR "Source.pl: $error\n";
        return;
    }
    return ($copy, \%plain);
}

# The static coverage (ZCS) and trace (ZSF) files of an instrumented object: its functions.
sub static_files {
    my ($object, $excluded) = @_;
    my $functions = Instrument::functions($object);
    unless ($functions) {
        print STDERR "$source:0: cannot list the functions of $object\n";
        return 1;
    }
    $functions = [grep { !$excluded->{$_->[0]} } @$functions];
    my $tools = Instrument::tools();
    my $base = "$intdir/" . Build::base($source);
    my @files;
    push @files, ['ZCS', "$base.zcs"] if $tools & Instrument::COVERAGE;
    push @files, ['ZSF', "$base.zsf"]
        if $tools & (Instrument::TRACE | Instrument::MEMORY | Instrument::PERFORMANCE);
    for my $file (@files) {
        my $error = Instrument::write_static($file->[1], $source, $functions);
        if ($error) {
            print STDERR "Source.pl: $error\n";
            return 1;
        }
        push @log, $file;
    }
    return 0;
}

sub compile_ada {
    # gnatmake generates no code for a declaration whose body is beside it: the body is compiled.
    (my $body = $source) =~ s/\.ads\z/.adb/i;
    my $unit = $source =~ /\.ads\z/i && -f $body ? $body : $source;
    # The project's include folders and the package's runtime hold the specs a unit withs.
    my $package = Build::package_dir();
    my @search = map { "-aI$_" } (include_dirs(), defined $package && -d "$package/runtime" ? "$package/runtime" : ());
    push @search, "-aO$intdir/tsp/ada" if -d "$intdir/tsp/ada";
    my $instrumented = Build::var('CODE_INSERTION') && Instrument::tools();
    # The hooks alone: gnatlink fails on an ALI that records an -finstrument-functions-exclude-*
    # switch (GNAT's own units are compiled without hooks anyway).
    my @instrument = $instrumented && Instrument::hooks() ? ('-finstrument-functions') : ();
    push @instrument, '--coverage' if $instrumented && (Instrument::tools() & Instrument::COVERAGE);
    my @command = ('gnatmake', '-c', '-u', '-D', $intdir, @search, $unit, '-cargs', Build::words(Build::var('CFLAGS')),
                   @instrument);
    return 1 if Build::command(@command);
    my $object = "$intdir/" . Build::base($source) . '.o';
    push @log, ['OBJ', $object] if -f $object;
    return $instrumented && -f $object ? static_files($object, {}) : 0;
}

sub compile_java {
    require Javac;
    my $classes = Javac::classes_dir($intdir);
    # Compiled with the node's other Java children in one javac run (TSPBatchJava.pl).
    if (my @made = Javac::take_compiled($intdir, $source)) {
        print STDOUT "$source: compiled with the node's Java sources\n";
        push @log, map { ['OBJ', $_] } @made;
        return 0;
    }
    do { require File::Path; File::Path::make_path($classes) } unless -d $classes;
    my %before = Javac::mtimes($classes);
    my $status = Build::command(Javac::command($intdir, $source));
    return $status if $status;
    my %after = Javac::mtimes($classes);
    for my $class (sort keys %after) {
        push @log, ['OBJ', $class] if !defined $before{$class} || $before{$class} != $after{$class};
    }
    return 0;
}

sub metrics {
    return 0 unless Build::var('KXMMODE');
    require Metric;
    my @include_dirs = (include_dirs(), Build::project());
    my ($result, $error) = Metric::measure($source, tsp_language => Build::var('TSP_LANGUAGE'),
                                           include_dirs => \@include_dirs);
    unless ($result) {
        print STDERR "$source:0: $error\n";
        return 1;
    }
    my $met = Metric::met_path($intdir, $source);
    my ($written, $why) = Metric::write_atomic($met, Metric::met_xml($result));
    unless ($written) {
        print STDERR "Source.pl: $why\n";
        return 1;
    }
    push @log, ['MET', $met];
    return 0;
}

sub code_review {
    return 0 unless Build::var('MISRA_MODE');
    require CodeReview;
    my $rules = Build::var('MISRA_CONF');
    unless (defined $rules && length $rules) {
        print STDERR "Code Review: no rule file is set (MISRA_CONF)\n";
        return 1;
    }
    my $step = CodeReview::step(
        source => $source, rules => Build::absolute($rules), intdir => $intdir,
        include_dirs => [ include_dirs() ], tsp_language => Build::var('TSP_LANGUAGE'),
        options => [ CodeReview::preprocessor_options(join ' ', grep { defined } Build::var('CPPFLAGS'),
                                                                              Build::var('CFLAGS')) ]);
    if ($step->{error}) {
        print STDERR "$source:0: $step->{error}\n";
        return 1;
    }
    print "$_\n" for @{ $step->{lines} };
    push @log, ['CRC', $step->{crc}] if $step->{crc};
    return $step->{status};
}

__END__

=head1 NAME

Source.pl - compiles one source file of a source node

=head1 SYNOPSIS

    perl Source.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

Compiles C<$FILENAME> into C<$INTDIR> (taken against C<$PROJECT_PATH>, made when missing):

=over

=item C and C++

The target package's C<COMPILER> (C<CXX_COMPILER>, default g++, for C++) with C<$CPPFLAGS>,
C<$CFLAGS>, C<-fPIC>, C<-I> for each of C<@INCLUDE_DIR_LIST> and C<-D> for each of
C<@GENERATION_CONDITION>: C<$INTDIR/BASE.$OBJEXT>, logged as OBJ. The compiler also writes the
list of the files the source includes (C<-MMD -MF $INTDIR/BASE.d>, in make's format), logged as
DEP: the node's rebuild decision reads it, so that a changed header compiles its includers again
whether or not the project's object view was ever refreshed.

=item Ada

C<gnatmake -c -u -D $INTDIR -aI... FILE -cargs $CFLAGS> (a declaration C<.ads> whose body
C<.adb> is beside it through its body), C<-aI> for each of C<@INCLUDE_DIR_LIST> and the
package's F<runtime> folder, C<-aO$INTDIR/tsp/ada> when F<AdaTSP.pl> built the runtime there; the
object logged as OBJ. Instrumented with a tool on: C<-finstrument-functions> when coverage,
tracing or performance profiling needs the hooks, gnat's C<--coverage> with coverage, and the
static files as for C. A unit that does not compile exits 1.

=item Java

C<javac -g -Xprefer:source -d $INTDIR/classes -cp CLASSES:@JAVA_CLASSPATH>, with the Java
runtime C<$INTDIR/tsp/gravik-rt.jar> when C<TSPBatchJava.pl> built it; each new or changed class
file logged as OBJ. A class the source uses whose source is on the class path is compiled again
from it, so a changed source behind an unchanged one is never left with its old class. A source that C<TSPBatchJava.pl> compiled with the node's other Java children,
unchanged since, is not compiled again: the class files made of it are logged (see L<Javac>).

=item C and C++ headers

Nothing to compile: the sources that include them compile them.

=back

An instrumented C or C++ source (C<$CODE_INSERTION> 1) with a runtime-analysis tool on (see
L<Instrument>) is compiled with C<-finstrument-functions> when coverage, tracing or performance
profiling is on, and with gcc's C<--coverage> (its notes C<$INTDIR/BASE.gcno>, the counts of the
run that links it C<BASE.gcda>) when coverage is on; its functions (C<nm>) are written to C<$INTDIR/BASE.zcs> with coverage, logged
as ZCS, and to C<$INTDIR/BASE.zsf> with tracing, memory or performance profiling, logged as ZSF.
An integrated source (C<$CODE_INSERTION> 0) compiles plainly.

C<@KXG_SELECTIVE_CLASS> (the setting "zsf_selective_class") names the functions, methods,
classes and namespaces left out of the instrumentation, by whole qualified name: C<calc_add>,
C<Counter::inc>, or C<Counter> for every method of that class (C<Count> does not take
C<Counter::inc>). The function definitions of the file (ctags) that match are compiled from a copy
C<$INTDIR/selective/FILE> in which C<__attribute__((no_instrument_function))> stands before the
(qualified) name of each such definition, after a C<#line> directive that keeps the source's
name and line numbers (its own directory is searched for quoted includes first, with
C<-iquote>); they make no trace, coverage or performance records, and the C functions among them
are not listed in the static files. A file without such a definition compiles from itself.

With C<$KXMMODE> (the Static Metrics build option) the file is also measured (see L<Metric>):
its metric file C<$INTDIR/metrics/NAME.HASH.met> is renamed into place and logged as MET.

With C<$MISRA_MODE> (the Code Review build option) a C or C++ file is checked against the rule
file C<$MISRA_CONF> (see L<CodeReview>): the findings of the enabled rules go to the console, the
review file C<$INTDIR/BASE.crc> is written and logged as CRC, and a finding of an Error rule fails
the step (then, as for every failing step, nothing is logged, so the next build checks again).

Commands run as lists, never through a shell, each printed first. Log lines are written only
when every step succeeded.

=head1 EXIT CODES

0 success; 1 the file is missing, cannot be compiled, measured or reviewed, or breaks an Error
rule (the messages on the console); 2 usage; 95-98 as L<StandIn>.

=cut
