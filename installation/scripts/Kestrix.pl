#!/usr/bin/perl
# The object-testing node's script: generates the C++ driver of the node's contracts and
# drivers, builds it with the sources under test, runs it and writes the report; the language
# and the script are documented at the end (perldoc Kestrix.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use File::Path ();
use StandIn;
use Build;
use Harness;
use Instrument;
use Kestrix;

my $node = StandIn::begin('Kestrix');

my $work = Build::intdir() . '/ot/' . Instrument::file_name($node);
File::Path::make_path($work) unless -d $work;
my $driver = "$work/gravik_driver.cpp";
my $program = "$work/gravik_driver";
my $stage = Build::var('STAGE');
$stage = 'ce' unless defined $stage && length $stage;
my @log;

if ($stage =~ /[cptl]/) {
    my $status = build_driver();
    exit $status if $status;
}
if ($stage =~ /e/) {
    my $status = run_driver();
    exit $status if $status;
}
Build::log_files(@log) if @log;
exit 0;

# The node's scripts: the object-information files of its test scripts name them.
sub scripts {
    my @paths;
    for my $entry (map { Build::absolute($_) } Build::list('OTSFILES')) {
        if ($entry =~ /\.zoi\z/i) {
            open my $fh, '<', $entry or die "$entry:0: cannot read the object-information file: $!\n";
            my $text = do { local $/; <$fh> };
            my ($script) = $text =~ /<zoi script="([^"]*)"/ or die "$entry:1: no script in the object-information file\n";
            $script =~ s/&quot;/"/g;
            $script =~ s/&lt;/</g;
            $script =~ s/&amp;/&/g;
            push @paths, $script;
        } else {
            push @paths, $entry;
        }
    }
    my %seen;
    return grep { Kestrix::kind_of($_) && !$seen{$_}++ } @paths;
}

sub build_driver {
    unlink $program;
    my ($contracts, @cases) = eval { Kestrix::gather(map { Kestrix::parse($_) } scripts()) };
    unless ($contracts) {
        print STDERR $@;
        return 1;
    }
    unless (@cases) {
        print STDERR "$node:0: the node has no driver case to run\n";
        return 1;
    }
    Harness::write_text($driver, Kestrix::cpp_driver($contracts, $driver, @cases));
    my ($sources, $objects) = under_test();
    my ($status, @made) = Instrument::build_program([Build::words(Build::tool('CXX_COMPILER', 'g++'))], $work, $driver,
                                                    $sources, $objects, $program);
    # Clean removes the driver, its program and what was made beside them.
    push @log, map({ ['DUM', $_] } @made), ['EXE', $program], ['DUM', $driver] unless $status;
    return $status;
}

# The code under test: the C++ sources compiled with the driver (those without their object
# among the node's objects) and the node's objects.
sub under_test {
    my @objects = map { Build::absolute($_) } Build::list('OBJECTS');
    my %compiled = map { (Build::base($_) => 1) } @objects;
    my @sources = grep { Build::language_of($_) eq 'cpp' && !$compiled{ Build::base($_) } }
                  map { Build::absolute($_) } Build::list('SOURCES');
    return (\@sources, \@objects);
}

# The objects whose gcov counts are the run's coverage, those of the linked libraries included
# (the driver's own: the inline methods of the headers it includes; its own lines and those of the
# scripts are left out of the records).
sub covered {
    my ($sources, $objects) = under_test();
    return Instrument::covered([ "$work/gravik_driver.o", map({ "$work/" . Build::base($_) . '.o' } @$sources), @$objects ],
                               [ map { Build::absolute($_) } Build::list('ADDITIONAL_LIBRARIES') ]);
}

sub run_driver {
    unless (-x $program) {
        print STDERR "$program:0: the driver was not built\n";
        return 1;
    }
    print STDOUT "$program\n";
    my ($zrt, $live, @covered) = (Instrument::output_file($node), Build::var('KXL_ON_THE_FLY'), covered());
    Instrument::start_run($zrt, $live, @covered);
    my $run = Harness::run_isolated($work, $program);
    my $state = Harness::verdict($run);
    Harness::print_run($node, $run, $state);
    push @log, ['ZRD', Harness::write_report(Build::intdir(), $node, 'objecttest', $state, @{ $run->{tests} })];
    my ($status, @results) = Instrument::finish_run($node, $zrt, $live, [$work, eval { scripts() }], @covered);
    push @log, @results;
    return $status;
}

__END__

=head1 NAME

Kestrix.pl - builds and runs the C++ driver of an object test

=head1 SYNOPSIS

    perl Kestrix.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

The object-testing node's scripts are its contracts (C<.zoc>) and drivers (C<.zod>). Their
test-script nodes run C<TestScript.pl>, which checks each script and logs its object-information
file as ZOI and OTS; the node's environment lists the OTS files in C<@OTSFILES> and each names
its script.

The build stages (C<$STAGE> holding c, p, t or l; all stages when C<$STAGE> is empty) read the
scripts, generate one C++ driver, C<$INTDIR/ot/NODE/gravik_driver.cpp>, and build it with the
target package's C<CXX_COMPILER> (g++), C<$CPPFLAGS>, C<$CFLAGS>, C<@INCLUDE_DIR_LIST>, the
objects of the node's sources (C<@OBJECTS>; a C++ source of C<@SOURCES> without its object is
compiled with the driver), C<@ADDITIONAL_LIBRARIES>, C<$LIBRARIES> and C<$LDFLAGS>. A script
with an error stops the script with "file:line: message" and exit 1; a driver that does not
compile gives the compiler's messages (with the lines of the scripts) and exit 1. The driver and
the sources compiled with it are compiled one by one into C<$INTDIR/ot/NODE/>, then linked. With a
runtime-analysis tool on, they are instrumented and linked with the runtime and gcov's library,
and the run's output is completed with gcov's records and split, as L<UnitTesting.pl> says for a
C harness.

The execution stage (e) runs the driver in its directory, killed after C<GRAVIK_TIME_LIMIT>
seconds (60 by default), prints one line per case and writes the report C<$INTDIR/NODE.zrd>:
C<ZROD:NODE> with the verdict "ok" or "failed" and one C<ZROD:TEST> per case played, with the
reason of a failure (the broken check and where it is written, the exception, the signal or the
time-out). The report is logged as ZRD.

=head1 THE LANGUAGE

A script is made of lines; blank lines and lines starting with C<#> or C<--> are comments.
Keywords are upper case; names are C identifiers. Expressions and statements are C++, written
on one line.

=head2 Contracts (.zoc)

    CONTRACT Counter
      HEADER counter.h
      INVARIANT self.value() >= 0
      METHOD increment
        PRE self.value() < 100
        POST self.value() > 0
      END METHOD
    END CONTRACT

A contract states the checks on the objects of one class (C<CLASS> may be qualified,
C<ns::Counter>). C<HEADER> names a header the driver includes (found through
C<@INCLUDE_DIR_LIST>). In the expressions, C<self> is the object itself (a reference, so a contract may call any public method).
C<INVARIANT> holds after the object is made and after every call; C<PRE> holds before a call of
the method and C<POST> after it. A file may hold several contracts; a class has one contract in
the node.

=head2 Drivers (.zod)

    DRIVER counter
      CASE counts_up
        OBJECT c : Counter
        CALL c.increment()
        CHECK c.value() == 1
      END CASE
      CASE starts_high
        OBJECT c : Counter(99)
        DO int before = c.value();
        CALL c.increment()
        CHECK c.value() == before + 1
        CALL now = c.value()
        CHECK now == 100
      END CASE
    END DRIVER

A driver lists test cases, named C<DRIVER.CASE> in the report. In a case:
C<OBJECT NAME : CLASS [(ARGUMENTS)]> makes an object of a class that has a contract and checks
its invariants; C<CALL [RESULT =] OBJECT.METHOD(ARGUMENTS)> checks the method's pre-conditions, calls it (its
result kept in the variable RESULT, for the steps after it) and checks its post-conditions and
the invariants; C<CHECK EXPRESSION> checks a condition; C<DO
STATEMENT> runs a C++ statement. The steps run in order; the first broken check ends the case,
failed, with the check and its place. An exception that leaves the case fails it with its
message; a crash (or an exit) fails the case that was running alone: the driver runs again from
the next case, within the same time limit; a time-out fails its case and ends the run.

=head2 Errors

Reading stops at the first error, reported as "file:line: message": an unknown line ("syntax
error near ..."), a keyword out of its block, a missing C<END>, a bad or repeated name, an
object not declared in its case, an object whose class has no contract.

=head1 EXIT CODES

0 the driver ran (whatever its verdict); 1 a script is wrong, the driver does not compile or was
not built; 2 and 95-98 as L<StandIn>.

=cut
