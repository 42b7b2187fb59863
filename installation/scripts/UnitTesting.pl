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
        return Build::command('gnatmake', '-q', '-D', $work, @search, @includes,
                              "$work/gravik_harness.adb", '-o', $program,
                              '-cargs', Build::words(Build::var('CFLAGS')));
    }
    Harness::write_text("$work/gravik_harness.c", Zut::c_harness($script, "$work/gravik_harness.c", @tests));
    my @objects = map { Build::absolute($_) } Build::list('OBJECTS');
    # A source the node's children already compiled is linked as its object, not twice.
    my %compiled = map { (Build::base($_) => 1) } @objects;
    @sources = grep { !$compiled{ Build::base($_) } } @sources;
    my @libraries = map { Build::absolute($_) } Build::list('ADDITIONAL_LIBRARIES');
    return Build::command(Build::words(Build::tool('COMPILER', 'gcc')),
                          Build::words(Build::var('CPPFLAGS')), Build::words(Build::var('CFLAGS')),
                          @includes, "$work/gravik_harness.c", @sources, @objects, @libraries,
                          Build::words(Build::var('LIBRARIES')), Build::words(Build::var('LDFLAGS')),
                          '-o', $program);
}

# Runs the harness, time-limited; a crash or a time-out fails the test that was running.
sub run_harness {
    unless (-x $program) {
        print STDERR "$program:0: the harness was not built\n";
        return 1;
    }
    print STDOUT "$program\n";
    my $run = Harness::run($work, $program);
    my $state = Harness::verdict($run);
    Harness::print_run($node, $run, $state);
    push @log, ['ZRD', Harness::write_report(Build::intdir(), $node, 'unittest', $state, @{ $run->{tests} })];
    return 0;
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
compiler's messages, exit 1.

The execution stage (e) runs the harness in its directory, killed after C<GRAVIK_TIME_LIMIT>
seconds (60 by default), prints one line per test and writes the report C<$INTDIR/NODE.zrd>:
C<ZROD:NODE> with the verdict "ok" or "failed", a C<ZROD:TEST> per test played (its state, and
a reason when it crashed or timed out) with a C<ZROD:VAR> per checked variable (expected text,
obtained value, state). A wrong value, a crash or a time-out fails the verdict and names the
test. The report is logged as ZRD.

=head1 EXIT CODES

0 the harness ran (whatever its verdict); 1 the script is wrong, the harness does not compile
or was not built; 2 and 95-98 as L<StandIn>.

=cut
