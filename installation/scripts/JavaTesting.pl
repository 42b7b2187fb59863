#!/usr/bin/perl
# The Java-testing node's script: runs the node's test classes with the runner of the Java
# target package and writes the report; see the documentation at the end
# (perldoc JavaTesting.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use File::Spec;
use StandIn;
use Build;
use Harness;
use Instrument;

my $node = StandIn::begin('JavaTesting');

my $intdir = Build::intdir();
my $classes = "$intdir/classes";
my $stage = Build::var('STAGE');
$stage = 'ce' unless defined $stage && length $stage;
my @log;

if ($stage =~ /e/) {
    my $status = run_tests();
    exit $status if $status;
}
Build::log_files(@log) if @log;
exit 0;

# The test classes: the top-level classes the node's children compiled, except those of the
# sources under test.
sub test_classes {
    my %source = map { (Build::base($_) => 1) } Build::list('SOURCES');
    my (@names, %seen);
    for my $object (map { Build::absolute($_) } Build::list('OBJECTS')) {
        next unless $object =~ /\.class\z/ && index($object, "$classes/") == 0;
        my $name = substr($object, length($classes) + 1);
        $name =~ s/\.class\z//;
        next if $name =~ /\$/ || $source{ Build::base($object) };
        $name =~ s{/}{.}g;
        push @names, $name unless $seen{$name}++;
    }
    return @names;
}

sub run_tests {
    my $jar = "$intdir/tsp/gravik-rt.jar";
    unless (-f $jar) {
        print STDERR "$jar:0: the Java runtime was not built (TSPBatchJava.pl)\n";
        return 1;
    }
    my @tests = test_classes();
    unless (@tests) {
        print STDERR "$node:0: the node has no compiled test class\n";
        return 1;
    }
    my $path = join ':', $classes, (map { Build::absolute($_) } Build::list('JAVA_CLASSPATH')), $jar;
    my $tools = Instrument::tools();
    my $zjt = "$intdir/" . Instrument::file_name($node) . '.zjt';
    delete @ENV{qw(GRAVIK_ZJT GRAVIK_RT_TOOLS)};
    if ($tools) {
        unlink $zjt;
        $ENV{GRAVIK_ZJT} = $zjt;
        $ENV{GRAVIK_RT_TOOLS} = sprintf '0x%x', $tools;
    }
    my @command = ('java', Build::words(Build::var('VIRTUAL_MACHINE_ARGUMENTS')), '-cp', $path,
                   'gravik.runtime.GravikTestRunner', @tests);
    print STDOUT join(' ', @command), "\n";
    my $run = Harness::run(Build::project(), @command);
    unless ($run->{started}) {
        print STDERR "cannot start java\n";
        return 1;
    }
    my $state = Harness::verdict($run);
    $state = 'failed' unless @{ $run->{tests} };
    Harness::print_run($node, $run, $state);
    push @log, ['ZRD', Harness::write_report($intdir, $node, 'javatest', $state, @{ $run->{tests} })];
    push @log, ['ZJT', $zjt] if $tools && -f $zjt;
    return 0;
}

__END__

=head1 NAME

JavaTesting.pl - runs the test classes of a Java-testing node

=head1 SYNOPSIS

    perl JavaTesting.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

Before the node's children, C<TSPBatchJava.pl> has built the Java runtime of the target package
into C<$INTDIR/tsp/gravik-rt.jar> (the runner C<gravik.runtime.GravikTestRunner>, the checks
C<gravik.runtime.Check> and the runtime that writes the C<.zjt> records); the children (test
classes and sources, C<Source.pl>) have compiled their classes into C<$INTDIR/classes>.

The execution stage (e; every stage when C<$STAGE> is empty) runs the runner with
C<java $VIRTUAL_MACHINE_ARGUMENTS -cp $INTDIR/classes:@JAVA_CLASSPATH:gravik-rt.jar> in the
project directory, killed after C<GRAVIK_TIME_LIMIT> seconds (60 by default), on the test
classes: the top-level classes of C<@OBJECTS> in C<$INTDIR/classes> whose base name is not one
of C<@SOURCES>. A test method is a public method without parameters whose name starts with
"test"; it fails when it throws (the checks of C<gravik.runtime.Check> throw an
C<AssertionError> that names what they checked).

The script prints one line per test and writes the report C<$INTDIR/NODE.zrd>: C<ZROD:NODE>
with the verdict "ok" or "failed" and one C<ZROD:TEST> per test (C<CLASS.METHOD>) with the
reason of a failure: the check or the exception, or the end of the run (a crash, an exit, a
time-out) for the test that was running. A run with no test fails. The report is logged as ZRD.

With code coverage, tracing, memory or performance profiling on (C<$KXCMODE>, C<$KXTMODE>,
C<$KXAMODE>, C<$KXFMODE>) the runtime writes C<$INTDIR/NODE.zjt> (NODE file-safe), a trace block
per test class, logged as ZJT.

=head1 EXIT CODES

0 the tests ran (whatever their verdict); 1 the runtime was not built, there is no test class
or java cannot start; 2 and 95-98 as L<StandIn>.

=cut
