# Object testing for real: TestScript.pl checks contracts and drivers and lists them, Kestrix.pl
# generates the C++ driver, builds it with g++ against the sources, runs it and reports per case.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

my $project = new_project();
mkdir "$project/src";
write_file("$project/src/leave.h", <<'H');
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
// Ends the process with STATUS at its exit; starts a child that writes its pid and sleeps.
inline int leave_status;
inline void leave_with(int status) { leave_status = status; std::atexit([] { _exit(leave_status); }); }
inline void leave_child(const char* pidfile)
{
    if (fork() == 0) {
        std::FILE* f = std::fopen(pidfile, "w");
        std::fprintf(f, "%d\n", (int)getpid());
        std::fclose(f);
        sleep(30);
        _exit(0);
    }
}
H
write_file("$project/src/counter.h", <<'H');
#include "leave.h"
#include <stdexcept>
class Counter
{
public:
    explicit Counter(int start = 0) : _value(start) {}
    // Wraps to a negative value after 3: the contract catches it.
    void increment() { _value = _value >= 3 ? -1 : _value + 1; }
    void refuse() { throw std::runtime_error("refused"); }
    void crash();
    void hang();
    int value() const { return _value; }
private:
    int _value;
};
H
write_file("$project/src/counter.cpp", <<'CPP');
#include "counter.h"
#include <cstdlib>
void Counter::crash() { std::abort(); }
void Counter::hang() { for (volatile int i = 0;; i = i + 1) {} }
CPP
write_file("$project/counter.zoc", <<'ZOC');
# the counter's contract
CONTRACT Counter
  HEADER counter.h
  INVARIANT self.value() >= 0
  METHOD increment
    POST self.value() > 0
  END METHOD
END CONTRACT
ZOC
my $log = "$project/node.log";

sub driver {
    my (@cases) = @_;
    my $text = "DRIVER counter\n";
    for my $case (@cases) {
        my ($name, @steps) = @$case;
        $text .= "  CASE $name\n" . join('', map { "    $_\n" } @steps) . "  END CASE\n";
    }
    return "$text\nEND DRIVER\n";
}

sub test_script {
    my ($name) = @_;
    unlink $log;
    my $env = write_env($project, NAME => $name, FILENAME => $name, LOGFILENAME => $log, INTDIR => 'obj');
    my $r = run_script('TestScript.pl', [$env, $name], cwd => $project);
    $r->{log} = read_file($log) // '';
    return $r;
}

sub kestrix {
    my ($driver, %vars) = @_;
    write_file("$project/counter.zod", $driver) if defined $driver;
    unlink $log, "$project/obj/OT.zrd";
    my $env = write_env($project, NAME => 'OT', LOGFILENAME => $log, INTDIR => 'obj', INCLUDE_DIR_LIST => ['src'],
                        SOURCES => ['src/counter.h', 'src/counter.cpp'],
                        OTSFILES => ['obj/counter.zoc.zoi', 'obj/counter.zod.zoi'], %vars);
    my $r = run_script('Kestrix.pl', [$env, 'OT'], cwd => $project, env => { GRAVIK_TIME_LIMIT => 3 });
    $r->{log} = read_file($log) // '';
    $r->{zrd} = read_file("$project/obj/OT.zrd") // '';
    return $r;
}

# TestScript.pl checks both scripts and logs their object-information files as ZOI and OTS.
my $r = test_script('counter.zoc');
is($r->{exit}, 0, 'TestScript.pl accepts the contract') or diag($r->{err});
is($r->{log}, "ZOI ./obj/counter.zoc.zoi\nOTS ./obj/counter.zoc.zoi\n", 'its object-information file is logged as ZOI and OTS');
like(read_file("$project/obj/counter.zoc.zoi"), qr/<zoi script="\Q$project\E\/counter\.zoc">/, 'and names the script');
write_file("$project/counter.zod", driver(['counts_up', 'OBJECT c : Counter', 'CALL c.increment()', 'CHECK c.value() == 1']));
$r = test_script('counter.zod');
is($r->{exit}, 0, 'TestScript.pl accepts the driver') or diag($r->{err});
is($r->{log}, "ZOI ./obj/counter.zod.zoi\nOTS ./obj/counter.zod.zoi\n", 'a driver named as its contract keeps its own file');

# Errors in a script: "file:line: message", exit 1, from TestScript.pl and Kestrix.pl alike.
for my $case (
    ['an unknown line', 'zod', driver(['c', 'OBJECT c : Counter', 'PUSH c']), 4, qr/syntax error near "PUSH c"/],
    ['a call on an undeclared object', 'zod', driver(['c', 'CALL d.increment()']), 3, qr/the object "d" is not declared in this case/],
    ['a result named as an object', 'zod', driver(['c', 'OBJECT c : Counter', 'CALL c = c.value()']), 4, qr/the name "c" is declared twice/],
    ['a case without its end', 'zod', "DRIVER d\n  CASE c\n", 2, qr/the case "d\.c" has no END CASE/],
    ['a post-condition outside a method', 'zoc', "CONTRACT Counter\n  POST self.value() > 0\n", 2, qr/POST outside a METHOD/],
    ['a contract twice', 'zoc', "CONTRACT A\nEND CONTRACT\nCONTRACT A\nEND CONTRACT\n", 3, qr/the contract of "A" is defined twice/],
) {
    my ($what, $ext, $text, $line, $message) = @$case;
    write_file("$project/bad.$ext", $text);
    $r = test_script("bad.$ext");
    is($r->{exit}, 1, "TestScript.pl fails on $what");
    like($r->{err}, qr/\A\Q$project\E\/bad\.$ext:$line: $message\n\z/, "file:line: message for $what");
    is($r->{log}, '', "nothing is logged for $what");
    $r = kestrix(undef, OTSFILES => ["bad.$ext", 'obj/counter.zoc.zoi']);
    is($r->{exit}, 1, "Kestrix.pl stops on $what");
    like($r->{err}, qr/bad\.$ext:$line: $message\n/, "with file:line: message");
    is($r->{zrd}, '', 'and writes no report');
}
$r = kestrix(driver(['c', 'OBJECT n : Nothing']));
is($r->{exit}, 1, 'an object whose class has no contract stops Kestrix.pl');
like($r->{err}, qr/counter\.zod:3: no contract for the class "Nothing"/, 'at the line of the object');

# One case passes, one breaks the contract, one throws: the verdict fails and names them.
$r = kestrix(driver(['counts_up', 'OBJECT c : Counter', 'CALL c.increment()', 'CHECK c.value() == 1'],
                    ['wraps', 'OBJECT c : Counter(3)', 'CALL c.increment()', 'CHECK c.value() == 4'],
                    ['checks', 'OBJECT c : Counter(2)', 'DO int before = c.value();', 'CALL c.increment()',
                     'CHECK c.value() == before'],
                    ['refuses', 'OBJECT c : Counter', 'CALL c.refuse()']));
is($r->{exit}, 0, 'Kestrix.pl builds and runs the driver') or diag($r->{err});
is_deeply(zrd_states($r->{zrd}), { 'counter.counts_up' => 'ok', 'counter.wraps' => 'failed', 'counter.checks' => 'failed',
                                 'counter.refuses' => 'failed' }, 'one report entry per case');
like($r->{zrd}, qr/<ZROD:NODE [^>]*state="failed" kind="objecttest" name="OT">/, 'the verdict fails');
like($r->{zrd}, qr/name="counter\.wraps" state="failed" reason="post-condition of Counter::increment broken: self\.value\(\) &gt; 0 \(\Q$project\E\/counter\.zoc:6\)"/,
     'a broken contract names the condition and its place');
like($r->{zrd}, qr/name="counter\.checks" state="failed" reason="check failed: c\.value\(\) == before \(\Q$project\E\/counter\.zod:16\)"/,
     'a failed check names the check');
like($r->{zrd}, qr/name="counter\.refuses" state="failed" reason="exception: refused"/, 'an exception fails its case');
like($r->{out}, qr/^counter\.wraps: failed \(post-condition/m, 'the console names the case');
is($r->{log}, "DUM ./obj/ot/OT/gravik_driver.o\nDUM ./obj/ot/OT/counter.o\nEXE ./obj/ot/OT/gravik_driver\n"
            . "DUM ./obj/ot/OT/gravik_driver.cpp\nZRD ./obj/OT.zrd\n", 'the objects, the driver and its source are logged for Clean, then the report');

$r = kestrix(driver(['counts_up', 'OBJECT c : Counter', 'CALL c.increment()', 'CALL c.increment()', 'CHECK c.value() == 2',
                     'CALL now = c.value()', 'CHECK now == 2']));
like($r->{zrd}, qr/<ZROD:NODE [^>]*state="ok"/, 'a driver whose cases pass gives the verdict ok; a call keeps its result') or diag($r->{err});
$r = kestrix(driver(['kept', 'OBJECT c : Counter', 'CALL now = c.value()', 'CALL c.increment()', 'CHECK now == 1']));
like($r->{zrd}, qr/name="counter\.kept" state="failed" reason="check failed: now == 1/, 'the result is the value the call returned');

# A crash and a hang fail the case that was running, named; the stages run apart.
$r = kestrix(driver(['first', 'OBJECT c : Counter'], ['dies', 'OBJECT c : Counter', 'CALL c.crash()'],
                    ['next', 'OBJECT c : Counter', 'CALL c.increment()', 'CHECK c.value() == 1'],
                    ['again', 'OBJECT c : Counter', 'DO *(volatile int*)nullptr = 1;'], ['last', 'OBJECT c : Counter']));
is_deeply([ $r->{zrd} =~ /<ZROD:TEST name="counter\.(\w+)" state="(\w+)"/g ],
          [qw(first ok dies failed next ok again failed last ok)], 'a crash fails its case alone: the next cases play, once each');
like($r->{zrd}, qr/name="counter\.dies" state="failed" reason="signal 6"/, 'with the signal');
like($r->{zrd}, qr/name="counter\.again" state="failed" reason="signal 11"/, 'each crash with its own');
like($r->{zrd}, qr/<ZROD:NODE [^>]*state="failed"/, 'the verdict fails');
like($r->{out}, qr/^counter\.dies: failed \(signal 6\)$/m, 'the console names the crashed case');
$r = kestrix(undef, STAGE => 'c');
is($r->{zrd}, '', 'the build stage does not run the driver');
ok(-x "$project/obj/ot/OT/gravik_driver", 'and leaves it built');
write_file("$project/counter.zod", driver(['loops', 'OBJECT c : Counter', 'CALL c.hang()']));
$r = kestrix(undef, STAGE => 'e');
is($r->{exit}, 0, 'the execution stage runs the driver built before');
like($r->{zrd}, qr/name="counter\.dies" state="failed"/, 'the one built by the build stage');
$r = kestrix(undef);
like($r->{zrd}, qr/name="counter\.loops" state="failed" reason="killed after 3 s"/, 'a hang is killed and fails its case');

# The report has a stream of its own: what the code under test prints, without a line end,
# cannot hide a report line; every case needs its END; a non-zero exit with every case passed
# fails the verdict; a child left running holds neither the run nor the machine.
my $pidfile = "$project/child.pid";
for my $case (
    ['text before a failed check', [['counts', 'OBJECT c : Counter', 'DO std::printf("inc ");', 'CALL c.increment()', 'CHECK c.value() == 5']],
     { 'counter.counts' => 'failed' }, 'failed', qr/^counter\.counts: failed \(check failed: c\.value\(\) == 5/m],
    ['text before a FAIL', [['refuses', 'OBJECT c : Counter', 'DO std::printf("refusing ");', 'CALL c.refuse()'], ['after', 'OBJECT c : Counter']],
     { 'counter.refuses' => 'failed', 'counter.after' => 'ok' }, 'failed', qr/^counter\.refuses: failed \(exception: refused\)$/m],
    ['text before the END of a case that is not the last', [['first', 'OBJECT c : Counter', 'DO std::printf("done ");'], ['second', 'OBJECT c : Counter']],
     { 'counter.first' => 'ok', 'counter.second' => 'ok' }, 'ok', qr/^OT: ok$/m],
    ['a non-zero exit with every case passed', [['leaves', 'OBJECT c : Counter', 'DO leave_with(3);']],
     { 'counter.leaves' => 'ok' }, 'failed', qr/^OT: failed \(ended with exit 3\)$/m],
    ['a child left running', [['forks', 'OBJECT c : Counter', "DO leave_child(\"$pidfile\");"], ['after', 'OBJECT c : Counter']],
     { 'counter.forks' => 'ok', 'counter.after' => 'ok' }, 'ok', qr/^OT: ok$/m],
) {
    my ($what, $cases, $states, $verdict, $console) = @$case;
    unlink $pidfile;
    $r = kestrix(driver(@$cases));
    is($r->{exit}, 0, "$what: the driver runs") or diag($r->{err});
    is_deeply(zrd_states($r->{zrd}), $states, "$what: the state of each case");
    like($r->{zrd}, qr/<ZROD:NODE [^>]*state="$verdict"/, "$what: the verdict is $verdict");
    like($r->{out}, $console, "$what: the console says it");
    ok(process_gone($pidfile), "$what: the child is ended with the run") if $what =~ /child/;
}

# A class without const accessors: its contract calls them all the same.
write_file("$project/src/tally.h", "class Tally\n{\npublic:\n    void add(int v) { _n += v; }\n"
                                 . "    int count() { return _n; }\nprivate:\n    int _n = 0;\n};\n");
write_file("$project/tally.zoc", "CONTRACT Tally\n  HEADER tally.h\n  INVARIANT self.count() >= 0\n"
                               . "  METHOD add\n    POST self.count() > 0\n  END METHOD\nEND CONTRACT\n");
is(test_script('tally.zoc')->{exit}, 0, 'a contract over a method that is not const is accepted');
$r = kestrix(driver(['adds', 'OBJECT t : Tally', 'CALL t.add(2)', 'CHECK t.count() == 2'],
                    ['drops', 'OBJECT t : Tally', 'CALL t.add(-1)']),
             OTSFILES => ['obj/counter.zoc.zoi', 'obj/tally.zoc.zoi', 'obj/counter.zod.zoi']);
is_deeply(zrd_states($r->{zrd}), { 'counter.adds' => 'ok', 'counter.drops' => 'failed' }, 'non-const accessors in a contract')
    or diag($r->{out}, $r->{err});
like($r->{zrd}, qr/name="counter\.drops" state="failed" reason="post-condition of Tally::add broken: self\.count\(\) &gt; 0/,
     'the broken post-condition is named');

# A driver that does not compile: g++ names the line of the script.
$r = kestrix(driver(['typo', 'OBJECT c : Counter', 'CHECK c.valeu() == 1']));
is($r->{exit}, 1, 'a driver that does not compile fails');
like($r->{err}, qr/counter\.zod:4:\d+: error:/, 'the compiler names the line of the driver script');
ok(!-e "$project/obj/ot/OT/gravik_driver", 'no driver is left to run');

done_testing;
