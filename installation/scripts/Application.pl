#!/usr/bin/perl
# The application node's script: links the program under test in the build stages, runs it in
# the execution stage and writes the run's report; see the documentation at the end
# (perldoc Application.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use StandIn;
use Paths;
use Build;
use Instrument;

my $node = StandIn::begin('Application');

my $program = Build::var('TESTPROGRAM_ABS');
unless (defined $program && length $program) {
    print STDERR "Application.pl: TESTPROGRAM_ABS is not defined\n";
    exit 96;
}
$program = Build::absolute($program);
my $stage = Build::var('STAGE');
$stage = '' unless defined $stage;
my $java = (Build::var('TSP_LANGUAGE') || '') eq 'JAVA';
my $tools = Instrument::tools();
my @log;

if ($stage =~ /[cptl]/) {
    my $status = link_program();
    exit $status if $status;
    push @log, ['EXE', $program];
}
if ($stage =~ /e/) {
    my $status = run_program();
    exit $status if $status;
}
Build::log_files(@log) if @log;
exit 0;

sub link_program {
    my $dir = Paths::dirname($program);
    do { require File::Path; File::Path::make_path($dir) } unless -d $dir;
    if ($java) {
        my $classes = Build::intdir() . '/classes';
        return Build::command('jar', 'cf', $program, '-C', $classes, '.');
    }
    my @objects = map { Build::absolute($_) } Build::list('OBJECTS');
    my @libraries = map { Build::absolute($_) } Build::list('ADDITIONAL_LIBRARIES');
    my $ada = (Build::var('TSP_LANGUAGE') || '') =~ /\AADA/ || grep { -f s/\.o\z/.ali/r } @objects;
    my $error = Instrument::link_error(@objects, @libraries);
    push @log, ['DUM', Instrument::nm_cache()] if -f Instrument::nm_cache();
    if ($error) {
        print STDERR $error;
        return 1;
    }
    my $object = Build::intdir() . '/gvrt.o';
    if ($tools) {
        # Compiled as C by the C compiler (an Ada package's compiler is gnatmake).
        my $status = Instrument::build_runtime([Build::words($ada ? 'gcc' : Build::tool('COMPILER', 'gcc'))], $object);
        return $status if $status;
        push @log, ['DUM', $object];
    }
    my @runtime = Instrument::program_options($object);
    return link_ada(\@objects, \@libraries, \@runtime) if $ada;
    return Build::command(Build::words(Build::tool('LINKER', 'gcc')), @objects, @libraries, @runtime,
                          Build::words(Build::var('LIBRARIES')), Build::words(Build::var('LDFLAGS')),
                          '-o', $program);
}

# An Ada program: the main unit's compiled closure bound (gnatbind -x: the objects as compiled,
# none compiled again) and linked by gnatlink, in the main's folder where the binder's files go.
sub link_ada {
    my ($objects, $libraries, $runtime) = @_;
    my $intdir = Build::intdir();
    (my $main = lc(Build::var('KXL_MAIN_PROCEDURE') || 'main')) =~ s/\./-/g;
    my %seen;
    my @dirs = grep { !$seen{$_}++ } ($intdir, map({ Paths::dirname($_) } @$objects, @$libraries),
                                     grep { -d } "$intdir/tsp/ada");
    my ($ali) = grep { -f } map { "$_/$main.ali" } @dirs;
    unless ($ali) {
        print STDERR "$program:0: the main unit $main is not compiled (no $main.ali in the objects' folders)\n";
        return 1;
    }
    # gnatlink reads the main's ALI and the binder's files by their names in the current folder.
    my ($dir, $name) = (Paths::dirname($ali), Paths::basename($ali));
    my $cwd = Paths::getcwd();
    chdir $dir or do { print STDERR "$dir:0: cannot enter: $!\n"; return 1 };
    # The binder's main is compiled here, without the main's switches (gnatlink would give it
    # the hooks, and the binder's functions would count as the program's).
    (my $binder = "b~$name") =~ s/\.ali\z/.adb/;
    my $status = Build::command('gnatbind', '-x', map({ "-aO$_" } @dirs), $name)
              || Build::command('gcc', '-c', '-gnatA', '-gnatWb', '-gnatiw', '-gnatws', $binder)
              || Build::command('gnatlink', '-n', $name, '-o', $program, @$libraries, @$runtime, Build::words(Build::var('LIBRARIES')),
                                Build::words(Build::var('LDFLAGS')));
    chdir $cwd;
    return $status ? 1 : 0;
}

# Runs the program, time-limited, and writes the report: "ok" for exit 0, else "failed".
sub run_program {
    my @command = $java ? ('java', '-cp', $program, Build::var('JAVA_MAIN_CLASS') || '') : ($program);
    if ($java && $tools) {
        # The runtime runs the main class; TSPBatchJava.pl built it unless memory profiling
        # alone is on.
        my $jar = Build::intdir() . '/tsp/gravik-rt.jar';
        unless (-f $jar) {
            my $status;
            ($status, $jar) = Instrument::build_java_runtime(Build::package_dir(), Build::intdir());
            return $status if $status;
        }
        if ($jar) {
            my $zjt = Build::intdir() . '/' . Instrument::file_name($node) . '.zjt';
            unlink $zjt unless Build::var('JAVA_HIT_KEY');
            $ENV{GRAVIK_ZJT} = $zjt;
            $ENV{GRAVIK_RT_TOOLS} = sprintf '0x%x', $tools;
            @command = ('java', '-cp', "$program:$jar", 'gravik.runtime.GravikRuntime',
                        Build::var('JAVA_MAIN_CLASS') || '');
        }
    }
    push @command, Build::words(Build::var('ARGUMENTS'));
    unless ($java || -x $program) {
        print STDERR "$program:0: the program does not exist\n";
        return 1;
    }
    my $live = Build::var('KXL_ON_THE_FLY');
    my $zrt = Instrument::output_file($node);
    my @covered = Instrument::covered([ map { Build::absolute($_) } Build::list('OBJECTS') ],
                                      [ map { Build::absolute($_) } Build::list('ADDITIONAL_LIBRARIES') ]);
    Instrument::start_run($zrt, $live, @covered) unless $java;
    print STDOUT join(' ', @command), "\n";
    my $limit = $ENV{GRAVIK_TIME_LIMIT} || 60;
    # The program runs in a process group of its own, killed whole at the time limit and after
    # the run: nothing it started outlives it.
    require Harness;
    my $pid = Harness::start(undef, undef, @command);
    unless (defined $pid) {
        print STDERR "cannot start $command[0]: $!\n";
        return 1;
    }
    my ($rc, $timedOut) = Harness::finish($pid, $limit);
    return 1 if !$timedOut && ($rc >> 8) == 127 && !($rc & 127);
    my $state = $rc == 0 ? 'ok' : 'failed';
    my $why = $timedOut ? "killed after $limit s" : $rc & 127 ? 'signal ' . ($rc & 127) : 'exit ' . ($rc >> 8);
    print STDOUT "$node: $state ($why)\n";
    push @log, ['ZRD', write_report($state)];
    return 0 if $java;
    my ($status, @results) = Instrument::finish_run($node, $zrt, $live, [], @covered);
    push @log, @results;
    return $status;
}

sub write_report {
    my ($state) = @_;
    (my $name = $node) =~ s/[^A-Za-z0-9._-]/_/g;
    $name =~ s/^\./_/;
    my $path = Build::intdir() . "/$name.zrd";
    (my $text = $node) =~ s/&/&amp;/g;
    $text =~ s/</&lt;/g;
    $text =~ s/"/&quot;/g;
    open my $fh, '>', "$path.new" or die "cannot write $path: $!\n";
    print $fh qq{<?xml version="1.0" encoding="UTF-8"?>\n}
            . qq{<ZROD:NODE xmlns:ZROD="urn:gravik:zrd:1" state="$state" kind="test" name="$text"/>\n};
    close $fh or die "cannot write $path: $!\n";
    rename "$path.new", $path or die "cannot write $path: $!\n";
    return $path;
}

__END__

=head1 NAME

Application.pl - links and runs the program of an application node

=head1 SYNOPSIS

    perl Application.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

The build stages (C<$STAGE> holding c, p, t or l) link C<@OBJECTS>, C<@ADDITIONAL_LIBRARIES>,
C<$LIBRARIES> and C<$LDFLAGS> with the target package's C<LINKER> into C<$TESTPROGRAM_ABS>
(Java: C<jar cf> of C<$INTDIR/classes>), logged as EXE. The execution stage (e) runs that program with
C<$ARGUMENTS> (Java: C<java -cp JAR $JAVA_MAIN_CLASS>) in a process group of its own,
killed with all it started after C<GRAVIK_TIME_LIMIT> seconds (60 by default) and at its end,
and writes the report C<$INTDIR/NODE.zrd> whose C<ZROD:NODE> element
says "ok" for exit 0 and "failed" otherwise; the report is logged as ZRD.

With a runtime-analysis tool on (C or C++, see L<Instrument>), the link also compiles the
runtime F<targets/HostC/runtime/gvrt.c> into C<$INTDIR/gvrt.o> (logged as DUM) and links it with
C<-rdynamic -Wl,--wrap=malloc,--wrap=free,--wrap=calloc,--wrap=realloc -ldl>. The run hands the runtime the combined output
C<$INTDIR/NODE.zrt> (NODE file-safe) and the tools in C<GRAVIK_ZRT> and C<GRAVIK_RT_TOOLS>, and
logs the output as ZRT. When the library follows the run (C<$KXL_ON_THE_FLY> 1), its splitter
writes the result files. Otherwise the last output is removed before the run and split here
afterwards with the same code table into C<$KXC_ZCR_NAME>, C<$KXT_ZDF_NAME>, C<$KXA_ZMF_NAME>
and C<$KXF_ZPF_NAME> (end-of-test and other lines beside the output); the results of the tools
that are on are logged as ZCR, ZDF, ZMF and ZPF. With coverage the program is linked with
C<--coverage> and gcov's records of C<@OBJECTS> are appended to the output after the run (see
L<Instrument>). An object or library compiled with an instrumentation that is not linked (the
hooks with every tool off, gcov's counters with coverage off) fails the link, exit 1, with
"OBJECT:0: compiled with ...".

An Ada program (C<$TSP_LANGUAGE> ADA..., or objects with their C<.ali> beside them) is bound
and linked from the objects as the source nodes compiled them, none compiled again: in the
folder of the main's C<.ali> (C<$KXL_MAIN_PROCEDURE>, by default "main", lower case, dots as
C<->), C<gnatbind -x> with C<-aO> for the intermediate folder, the folders of the objects and
libraries and C<$INTDIR/tsp/ada>, the binder's C<b~MAIN.adb> compiled by C<gcc> without the main's switches
(no hooks), then C<gnatlink -n MAIN.ali -o $TESTPROGRAM_ABS> with the libraries,
the runtime (compiled by C<gcc>), C<--coverage> when coverage is on, C<$LIBRARIES> and
C<$LDFLAGS>. No compiled main fails the link (exit 1).

A Java run with a tool on runs the main class through the package's runtime
(C<gravik.runtime.GravikRuntime> in C<$INTDIR/tsp/gravik-rt.jar>, built here when
TSPBatchJava.pl did not build it, which is the case for memory profiling alone). The runtime
writes C<$INTDIR/NODE.zjt>, removed first unless C<$JAVA_HIT_KEY> says that the memory-profile
viewer follows the run.

=head1 EXIT CODES

0 success, a failed test included; 1 the link failed or the program cannot start; 96
C<$TESTPROGRAM_ABS> is not defined; 2 and 95-98 as L<StandIn>.

=cut
