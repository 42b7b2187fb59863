#!/usr/bin/perl
# The unit-testing node's script: generates the harness of the active unit-testing script, builds
# it with the sources under test, runs it and writes the report; see the documentation at the
# end (perldoc UnitTesting.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use StandIn;
use Paths;
use Build;
use Zut;
use Harness;
use Instrument;

my $node = StandIn::begin('UnitTesting');

my $name = Build::var('UNITTESTING_TESTSCRIPTNAME');
unless (defined $name && length $name) {
    print STDERR "UnitTesting.pl: UNITTESTING_TESTSCRIPTNAME is not defined\n";
    exit 96;
}
my $path = Build::absolute($name);
my $script = eval { Zut::parse($path) };
unless ($script) {
    print STDERR $@;
    exit 1;
}
my $ada = $script->{language} eq 'ADA';
my $work = Build::intdir() . '/ut/' . Build::base($path);
do { require File::Path; File::Path::make_path($work) } unless -d $work;
my $program = "$work/gravik_harness";
my $stage = Build::var('STAGE');
$stage = 'ce' unless defined $stage && length $stage;
my @log;

if ($stage =~ /[cptl]/) {
    my $status = build_harness();
    exit $status if $status;
    push @log, ['EXE', $program], ['DUM', $ada ? "$work/gravik_harness.adb" : "$work/gravik_harness.c"];
}
if ($stage =~ /e/) {
    my $status = run_harness();
    exit $status if $status;
}
Build::log_files(@log) if @log;
exit 0;

# A defined list of the environment, or undef when the environment has none.
sub selection {
    my ($list) = @_;
    no strict 'refs';
    return defined *{"main::$list"}{ARRAY} && @{"main::$list"} ? [ Build::list($list) ] : undef;
}

sub build_harness {
    my @tests = Zut::selected($script, selection('VT_ITEM_SELECTION'), selection('VT_FAM_SELECTION'));
    my @sources = map { Build::absolute($_) } Build::list('SOURCES');
    my @includes = map { '-I' . Build::absolute($_) } Build::list('INCLUDE_DIR_LIST');
    unlink $program;
    if ($ada) {
        Harness::write_text("$work/gravik_harness.adb", Zut::ada_harness($script, @tests));
        # gnatmake compares time stamps to the second: a harness rewritten, or a unit's source
        # changed, within the second of its last compilation must be compiled again.
        unlink "$work/gravik_harness.ali", "$work/gravik_harness.o";
        for my $ali (glob "$work/*.ali") {
            my $unit = Paths::basename($ali, '.ali');
            my $built = (stat $ali)[9];
            unlink $ali if grep { -e $_ && (stat $_)[9] >= $built }
                           map { my $d = Paths::dirname($_); ("$d/$unit.ads", "$d/$unit.adb") } @sources;
        }
        my $package = Build::package_dir();
        my @search = map { "-aI$_" } ((defined $package ? ("$package/runtime") : ()),
                                       map { Paths::dirname($_) } @sources);
        # With a tool on, the harness and the units are compiled with the instrumentation (-s: a
        # unit compiled with other switches is compiled again) and linked with the runtime.
        my @link;
        if (Instrument::tools()) {
            my $runtime = "$work/gvrt.o";
            my $status = Instrument::build_runtime(['gcc'], $runtime);
            return $status if $status;
            @link = ('-largs', Instrument::program_options($runtime));
        }
        return Build::command('gnatmake', '-q', '-s', '-D', $work, @search, @includes,
                              "$work/gravik_harness.adb", '-o', $program,
                              '-cargs', Build::words(Build::var('CFLAGS')), Instrument::compile_options([], 'ada'), @link);
    }
    my $harness = "$work/gravik_harness.c";
    Harness::write_text($harness, Zut::c_harness($script, $harness, @tests));
    my ($compiled, $objects) = under_test();
    my ($status, @made) = Instrument::build_program([Build::words(Build::tool('COMPILER', 'gcc'))], $work, $harness,
                                                    $compiled, $objects, $program);
    push @log, map { ['DUM', $_] } @made unless $status;
    return $status;
}

# The code under test of a C script: the sources compiled with the harness (a source the node's
# children already compiled is linked as its object, not twice) and the node's objects. Ada: the
# units, compiled by gnatmake in the harness's folder.
sub under_test {
    my @sources = map { Build::absolute($_) } Build::list('SOURCES');
    return ([], [ map { "$work/" . Build::base($_) . '.o' } @sources ]) if $ada;
    my @objects = map { Build::absolute($_) } Build::list('OBJECTS');
    my %compiled = map { (Build::base($_) => 1) } @objects;
    return ([ grep { !$compiled{ Build::base($_) } } @sources ], \@objects);
}

# The objects whose gcov counts are the run's coverage, those of the linked libraries included
# (a C harness's own: the inline functions of the headers it includes; its own lines and those
# of the script are left out of the records).
sub covered {
    my ($compiled, $objects) = under_test();
    return Instrument::covered([ ($ada ? () : "$work/gravik_harness.o"), map({ "$work/" . Build::base($_) . '.o' } @$compiled),
                                 @$objects ],
                               [ map { Build::absolute($_) } Build::list('ADDITIONAL_LIBRARIES') ]);
}

# Runs the harness, time-limited; a crash or a time-out fails the test that was running.
sub run_harness {
    unless (-x $program) {
        print STDERR "$program:0: the harness was not built\n";
        return 1;
    }
    print STDOUT "$program\n";
    my ($zrt, $live, @covered) = (Instrument::output_file($node), Build::var('KXL_ON_THE_FLY'), covered());
    Instrument::start_run($zrt, $live, @covered);
    # A C harness starts where asked: a crash fails its test alone, the next tests still play.
    my $run = $ada ? Harness::run($work, $program) : Harness::run_isolated($work, $program);
    my $state = Harness::verdict($run);
    Harness::print_run($node, $run, $state);
    push @log, ['ZRD', Harness::write_report(Build::intdir(), $node, 'unittest', $state, @{ $run->{tests} })];
    my ($status, @results) = Instrument::finish_run($node, $zrt, $live, [$work, $path], @covered);
    push @log, @results;
    return $status;
}

__END__

=head1 NAME

UnitTesting.pl - builds and runs the harness of a unit-testing script

=head1 SYNOPSIS

    perl UnitTesting.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

Reads the active script C<$UNITTESTING_TESTSCRIPTNAME> (a C<.zut> file, see C<perldoc Zut.pm>)
and plays the tests its selections choose. The selections arrive in the node's environment as
C<@VT_ITEM_SELECTION> (services and "service.test" names) and C<@VT_FAM_SELECTION> (families);
a list that is absent or empty selects everything.

The build stages (C<$STAGE> holding c, p, t or l; all stages when C<$STAGE> is empty) generate
C<$INTDIR/ut/SCRIPT/gravik_harness.c> and build it with C<@SOURCES>, C<@OBJECTS>,
C<@INCLUDE_DIR_LIST>, C<$CPPFLAGS>, C<$CFLAGS>, C<$LIBRARIES> and C<$LDFLAGS> with the target
package's C<COMPILER> (gcc); a source whose object (same base name) is among C<@OBJECTS>, compiled
by the node's children, is linked as that object; the libraries the node's links reach
(C<@ADDITIONAL_LIBRARIES>) follow the objects. An Ada script (C<LANGUAGE ADA>) gives C<gravik_harness.adb>, built
by C<gnatmake> with the target package's C<runtime> directory (the unit C<Gravik_RT>) and the
directories of C<@SOURCES> on its search path. The harness program is logged as EXE and its
generated source as DUM, so that Clean removes both. A harness that does not compile: the
compiler's messages, exit 1. A C harness and the sources compiled with it are compiled one by one
into C<$INTDIR/ut/SCRIPT/>, then linked.

With a runtime-analysis tool on (the build options, see L<Instrument>), the harness and the
code under test are built as an application's program: the sources with the function hooks and,
with coverage, gcc's C<--coverage> (the harness's own functions without hooks: only the inline
functions of the headers it includes are code under test), linked with the runtime C<gvrt.c> compiled into C<$INTDIR/ut/SCRIPT/gvrt.o> and,
with coverage, gcov's library; an Ada harness by C<gnatmake -s> with C<-cargs -finstrument-functions
--coverage> and C<-largs> the runtime's options. An object of C<@OBJECTS> compiled with an
instrumentation that is not linked (the hooks with every tool off, gcov's counters with coverage
off) stops the build with "OBJECT:0: compiled with ...", exit 1. The run then hands the runtime
C<$INTDIR/NODE.zrt>, appends gcov's records of the code under test (the node's objects, the
objects inside the linked libraries, the sources compiled here and the headers the harness
includes; Ada: the units; never the lines of the harness or the script) and splits it as L<Application.pl> does, the output and
the results logged as ZRT, ZCR, ZDF, ZMF and ZPF.

The execution stage (e) runs the harness in its directory, killed after C<GRAVIK_TIME_LIMIT>
seconds (60 by default), prints one line per test and writes the report C<$INTDIR/NODE.zrd>:
C<ZROD:NODE> with the verdict "ok" or "failed", a C<ZROD:TEST> per test played (its state, and
a reason when it crashed or timed out) with a C<ZROD:VAR> per checked variable (expected text,
obtained value, state). A wrong value, a crash or a time-out fails the verdict and names the
test. A C test that crashes or exits fails alone: the harness runs again from the next test
(within the same time limit); a time-out ends the run. The report is logged as ZRD.

=head1 EXIT CODES

0 the harness ran (whatever its verdict); 1 the script is wrong, the harness does not compile
or was not built; 2 and 95-98 as L<StandIn>.

=cut
