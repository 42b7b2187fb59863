# The installation's Perl wrapper (bin/Gravikperl, built) and its runner: a script of the
# installation's scripts folder runs in a process of the runner as it would under perl, seen by
# its caller as the wrapper's process; anything else runs under perl itself.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;
use File::Copy ();
use File::Path ();
use IPC::Open3 ();
use POSIX ();
use Socket ();
use Time::HiRes ();

my $built = $ENV{GRAVIK_BUILD_INSTALLATION};
plan skip_all => 'GRAVIK_BUILD_INSTALLATION names no built wrapper'
    unless defined $built && -x "$built/bin/Gravikperl";

# An installation of our own (the wrapper and the scripts), so that its runner is ours alone.
my $top = File::Temp::tempdir('runner-XXXXXX', TMPDIR => 1, CLEANUP => 1);
my $inst = "$top/inst";
File::Path::make_path("$inst/bin", "$inst/scripts/lib", "$top/other", "$top/work");
File::Copy::copy("$built/bin/Gravikperl", "$inst/bin/Gravikperl") or die "copy: $!";
chmod 0755, "$inst/bin/Gravikperl";
for my $module (glob(File::Spec->catfile(installation(), 'scripts', 'lib', '*.pm'))) {
    File::Copy::copy($module, "$inst/scripts/lib/") or die "copy $module: $!";
}
my $runtime = "$top/runtime";
mkdir $runtime, 0700 or die "$runtime: $!";
$ENV{XDG_RUNTIME_DIR} = $runtime;
my $wrapper = "$inst/bin/Gravikperl";

# The probe: what the script sees, one NAME=VALUE a line; then it ends as MODE says.
my $probe = write_file("$inst/scripts/Probe-runner.pl", <<'PERL');
use strict;
use warnings;
# The modules beside the script (Build for the commands of a build script).
BEGIN { unshift @INC, (__FILE__ =~ m{\A(.*)/}s)[0] . '/lib' }
use POSIX ();
use Time::HiRes ();
my $mode = shift @ARGV;
my $stdin = <STDIN>;
print "pid=$$\n", "real=", readlink('/proc/self'), "\n", "ppid=", getppid(), "\n", "pgrp=", getpgrp(), "\n";
print "cwd=", `pwd`;
printf "umask=%03o\n", umask;
print "args=", join('|', map { s/\n/\\n/gr } @ARGV), "\n";
print "env=", ($ENV{RUNNER_PROBE} // '(none)') =~ s/\n/\\n/gr, "\n";
print "stdin=", ($stdin // '(none)');
print "frame=", ((caller(0))[3] // 'none'), "\n";
print "ignored=", (`grep SigIgn /proc/\$PPID/status` =~ /(\S+)\s*\z/ ? $1 : '?'), "\n";
print "started=$^T\n";
print STDERR "to stderr\n";
if ($mode eq 'exit') { exit 7 }
if ($mode eq 'die') { die "boom\n" }
if ($mode eq 'signal') { kill 'TERM', $$; sleep 5; exit 0 }
if ($mode eq 'crash') { kill 'SEGV', $$; sleep 5; exit 0 }
if ($mode eq 'usr1') { $SIG{USR1} = sub { print "got=USR1\n"; exit 0 }; kill 'USR1', $$; sleep 5; exit 1 }
if ($mode eq 'buffered') { open(LOG, '>', 'buffered.txt') or die; print LOG "kept\n"; exit 0 }
if ($mode eq 'sleep') { STDOUT->flush; system('/bin/sleep', '30'); exit 0 }
if ($mode eq 'sleep-command') {
    require Build;
    Build::command('/bin/sleep', '30');
    exit 0;
}
if ($mode eq 'exec') { exec '/bin/sh', '-c', 'exit 3' }
if ($mode eq 'orphan') {
    my $child = fork;
    unless ($child) { close STDOUT; close STDERR; sleep 8; open(my $done, '>', 'orphan.done'); POSIX::_exit(0) }
    open(my $f, '>', 'orphan.pid') or die; print $f $child; close $f;
    kill 'TERM', $$; sleep 5; exit 0;
}
if ($mode eq 'command') {
    # The commands of a build script (Build::command), shown as their own output.
    require Build;
    mkdir 'sub';
    chdir 'sub' or die;
    umask 027;
    $ENV{RUNNER_CHILD} = 'set by the script';
    $SIG{USR2} = 'IGNORE';
    print "self=$$\n", "before\n";
    my $shown = 'echo "parent=$PPID group=$(cut -d" " -f5 /proc/$$/stat) cwd=$(pwd) umask=$(umask) env=$RUNNER_CHILD '
              . 'ignored=$(grep SigIgn /proc/$$/status | cut -f2)"; echo to-err >&2';
    print "rc=", Build::command('/bin/sh', '-c', "$shown; exit 3"), "\n";
    print "missing=", Build::command('/nonexistent/program', 'x'), "\n";
    print "killed=", Build::command('sh', '-c', 'kill -TERM $$'), "\n";
    print "status=$?\n";
    open(my $saved, '>&', \*STDOUT) or die;
    open(STDOUT, '>', 'redirected.txt') or die;
    Build::command('/bin/sh', '-c', 'echo into-the-file');
    open(STDOUT, '>&', $saved) or die;
    print "after\n";
    exit 0;
}
if ($mode eq 'captured') {
    # Commands whose output the script reads: ctags (two at once) and Instrument's tools.
    require Ctags;
    require Instrument;
    open(my $c, '>', 'captured.c') or die;
    print $c "int f(void) { return 1; }\nstatic int g;\n";
    close $c;
    print "self=$$\n";
    my $one = Ctags::start(['--excmd=number'], ['captured.c']);
    my $two = Ctags::start(['--excmd=number', '--fields=+K'], ['captured.c']);
    print "two=$_\n" for @{ Ctags::finish($two) };
    print "one=$_\n" for @{ Ctags::finish($one) };
    print "status=$one->{status}\n";
    Ctags::stop(Ctags::start([], ['captured.c']));
    print "merged=", Instrument::_output(1, '/bin/sh', '-c', 'echo out; echo err >&2; echo parent=$PPID') =~ s/\n/|/gr, "\n";
    print "apart=", Instrument::_output(0, '/bin/sh', '-c', 'echo out; echo err >&2; exit 4') =~ s/\n/|/gr, " $?\n";
    print "missing=", Instrument::_output(0, '/nonexistent/program'), "\n";
    unlink 'captured.c';
    exit 0;
}
if ($mode eq 'fork') { my $child = fork; exit 0 unless $child; waitpid($child, 0); Time::HiRes::sleep(0.2); exit 5 }
exit 0;
PERL
write_file("$top/other/Probe-runner.pl", read_file($probe));
# The same probe as a script the runner compiles at its start, with a file-scoped variable that a
# named sub reads.
(my $precompiled = read_file($probe)) =~ s/^exit 0;\n\z/our \$seen = "kept"; my \$lexical = \$mode; sub shown { return \$lexical }\nprint "lexical=", shown(), "\\n";\nexit 0;\n/m;
write_file("$inst/scripts/Step.pl", $precompiled);
write_file("$inst/scripts/Broken-runner.pl", "sub {\n");

# Runs the wrapper in a process group of its own: { status, out, err, pid }. STDOUT_FILE sends
# its standard output to a file.
sub run_wrapper {
    my ($args, %opt) = @_;
    local %ENV = (%ENV, %{ $opt{env} || {} });
    my @command = ($^X, '-e', 'setpgrp(0, 0); exec @ARGV or exit 126', $wrapper, @$args);
    my ($in, $out, $err);
    $err = Symbol::gensym();
    my $pid;
    if ($opt{stdout_file}) {
        open(my $file, '>', $opt{stdout_file}) or die "$opt{stdout_file}: $!";
        $pid = IPC::Open3::open3($in, '>&' . fileno($file), $err, @command);
    } else {
        $pid = IPC::Open3::open3($in, $out, $err, @command);
    }
    print {$in} $opt{stdin} // "line in\n";
    close $in;
    # DURING may wait for the wrapper itself and return its status.
    my $status = $opt{during} ? $opt{during}->($pid) : undef;
    my $text = $out ? do { local $/; <$out> } : '';
    my $error = do { local $/; <$err> };
    $status //= waitpid($pid, 0) == $pid ? $? : -1;
    return { status => $status, out => $text // '', err => $error // '', pid => $pid,
             seen => { map { /\A(\w+)=(.*)\z/ ? ($1 => $2) : () } split /\n/, $text // '' } };
}

sub served { my ($r) = @_; return ($r->{seen}{real} // '') ne ($r->{seen}{pid} // '') }

sub runner_pid {
    my ($lock) = glob("$runtime/gravik-*.lock");
    my $text = defined $lock ? read_file($lock) : undef;
    return defined $text && $text =~ /\A(\d+)\n\z/ ? $1 : undef;
}

# Runs the probe until the runner serves it (the first run starts the runner).
sub until_served {
    my (@args) = @_;
    my $r;
    for (1 .. 100) {
        $r = run_wrapper(@args);
        return $r if served($r);
        Time::HiRes::sleep(0.1);
    }
    return $r;
}

sub group_gone {
    my ($group) = @_;
    for (1 .. 100) {
        my @left = grep { my $s = read_file("$_/stat") // ''; $s =~ /\) [^Z] \d+ (\d+) / && $1 == $group }
                   glob('/proc/[0-9]*');
        return 1 unless @left;
        Time::HiRes::sleep(0.05);
    }
    return 0;
}

subtest 'perl itself: its switches, the arguments and the status unchanged' => sub {
    my $r = run_wrapper(['-e', 'print join(",", @ARGV); exit 7', 'a', 'b c']);
    is($r->{status} >> 8, 7, 'the exit status');
    is($r->{out}, 'a,b c', 'the arguments');
};

subtest 'the first run starts the runner' => sub {
    my $first = run_wrapper([$probe, 'plain']);
    ok(!served($first), 'the first run is perl itself') or diag(explain($first));
    is($first->{status}, 0, 'its status');
    ok(served(until_served([$probe, 'plain'])), 'a later run is served by the runner');
    ok(runner_pid(), 'the lock file names the runner');
};

# The same cases for a script compiled at its run and one the runner compiled at its start.
for my $script ([$probe, 'compiled at its run'], ["$inst/scripts/Step.pl", 'compiled by the runner']) {
    my ($path, $kind) = @$script;
    subtest "served, $kind: the script sees what perl would show it" => sub {
        # The runner's processes are forked ahead: a run's start time is its own.
        Time::HiRes::sleep(1.1);
        my $before = time;
        my $r = until_served([$path, 'exit', 'a', 'b c', '', "d\ne"], env => { RUNNER_PROBE => "x\ny" }, stdin => "typed\n");
        ok(served($r), 'served') or diag(explain($r));
        my %seen = %{ $r->{seen} };
        is($seen{pid}, $r->{pid}, "the script's \$\$ is the wrapper's pid");
        is($seen{ppid}, $$, "its parent is the wrapper's parent");
        is($seen{pgrp}, $r->{pid}, "it runs in the wrapper's process group");
        is($seen{args}, 'a|b c||d\\ne', 'the arguments');
        is($seen{env}, 'x\\ny', 'the environment');
        is($seen{stdin}, 'typed', 'the standard input');
        is($r->{err}, "to stderr\n", 'the standard error, apart');
        is($r->{status} >> 8, 7, 'the exit status');
        cmp_ok($seen{started}, '>=', $before, "the script's start time (\$^T) is its own");
        my $plain = run_wrapper([$path, 'plain'], env => { GRAVIK_PERL_RUNNER => '0' });
        is($r->{seen}{ignored}, $plain->{seen}{ignored}, 'the signals ignored are those of perl itself');
        my $old = umask 027;
        chdir "$top/work" or die;
        $r = until_served([$path, 'plain']);
        chdir '/' or die;
        umask $old;
        is($r->{seen}{umask}, '027', 'the umask');
        is($r->{seen}{cwd}, "$top/work", 'the working folder');
        if ($path =~ /Step/) {
            is($r->{seen}{frame}, 'Runner::Script::Step', 'run as compiled by the runner');
            is($r->{seen}{lexical}, 'plain', 'a file-scoped variable in a named sub');
        }
    };

    subtest "served, $kind: a command it runs sees what system() shows it" => sub {
        chdir "$top/work" or die;
        unlink "$top/work/sub/redirected.txt";
        my $r = until_served([$path, 'command'], stdin => "typed\n");
        my $redirected = read_file("$top/work/sub/redirected.txt");
        unlink "$top/work/sub/redirected.txt";
        my $plain = run_wrapper([$path, 'command'], env => { GRAVIK_PERL_RUNNER => '0' }, stdin => "typed\n");
        chdir '/' or die;
        ok(served($r) && !served($plain), 'served, and perl itself') or diag(explain($r));
        for my $run ($r, $plain) {
            $run->{out} =~ s/\A.*?^before\n//ms;
            my $self = $run->{seen}{self} // 'none';
            like($run->{out}, qr/^parent=$self group=$run->{pid} /m, 'its parent is the script, its group the caller\'s');
            $run->{out} =~ s/=\Q$self\E\b/=SELF/g;
        }
        is($r->{out}, $plain->{out}, 'the same output: folder, umask, environment, ignored signals, input, statuses');
        like($r->{out}, qr/\A[^\n]*\nparent=SELF group=SELF cwd=\Q$top\E\/work\/sub umask=0027 env=set by the script ignored=0*800\nrc=3\n[^\n]*\nmissing=1\n/,
             'the script\'s output before the command\'s, its exit code') or diag($r->{out});
        like($r->{out}, qr/^killed=1\nstatus=15\nafter\n\z/m, 'found in PATH, killed by a signal: its status');
        is($r->{err}, $plain->{err}, 'the same standard error');
        like($r->{err}, qr/^to-err\nCan't exec "\/nonexistent\/program": No such file or directory at .*\ncannot start \/nonexistent\/program: No such file or directory\n/m, 'a program that cannot start');
        is($redirected, "/bin/sh -c echo into-the-file\ninto-the-file\n", 'the script\'s standard output sent to a file: the command\'s too');
    };

    subtest "served, $kind: the output of its commands, read through pipes" => sub {
        chdir "$top/work" or die;
        my $r = until_served([$path, 'captured']);
        my $plain = run_wrapper([$path, 'captured'], env => { GRAVIK_PERL_RUNNER => '0' });
        chdir '/' or die;
        ok(served($r) && !served($plain), 'served, and perl itself') or diag(explain($r));
        for my $run ($r, $plain) {
            $run->{out} =~ s/\A.*?^self=(\d+)\n//ms;
            my $self = $1 // 'none';
            $run->{out} =~ s/=\Q$self\E\b/=SELF/g;
        }
        is($r->{out}, $plain->{out}, 'the same output');
        like($r->{out}, qr/^two=f\tcaptured.c\t1;"\tfunction\t.*^one=f\tcaptured.c\t1;"\tf\t.*^status=0\n/ms, "two ctags at once, each its own tags");
        like($r->{out}, qr/^merged=out\|err\|parent=SELF\|\napart=out\| 1024\nmissing=\n\z/m, 'merged or apart; the status; a program that cannot start');
        is($r->{err}, $plain->{err}, 'the same standard error');
    };

    my @endings = (
        ['die', sub { $_[0]{status} >> 8 == 255 && $_[0]{err} =~ /^boom$/m }, 'a die: 255 and its message'],
        ['signal', sub { ($_[0]{status} & 127) == POSIX::SIGTERM() }, 'killed by a signal: the wrapper ends by it'],
        ['crash', sub { ($_[0]{status} & 127) == POSIX::SIGSEGV() }, 'a signal 11 to its $$: the wrapper ends by it'],
        ['usr1', sub { $_[0]{status} == 0 && ($_[0]{seen}{got} // '') eq 'USR1' }, "a signal to its \$\$ that it handles"],
        ['buffered', sub { $_[0]{status} == 0 && (read_file("$top/work/buffered.txt") // '') eq "kept\n" },
         'a package handle left open is flushed at the end'],
        ['exec', sub { $_[0]{status} >> 8 == 3 }, 'an exec: the status of the program it became'],
        ['fork', sub { $_[0]{status} >> 8 == 5 }, "a fork's end is not the script's"],
        ['orphan', sub {
            my $orphan = read_file("$top/work/orphan.pid") // '';
            my $alive = !-e "$top/work/orphan.done" && $orphan =~ /\A\d+\z/ && kill(0, $orphan);
            kill 'KILL', $orphan if $orphan =~ /\A\d+\z/;
            ($_[0]{status} & 127) == POSIX::SIGTERM() && $alive;
        }, 'killed while a fork of it lives on: the status comes at once'],
    );
    for my $case (@endings) {
        my ($mode, $check, $name) = @$case;
        unlink map { "$top/work/$_" } qw(buffered.txt orphan.pid orphan.done);
        chdir "$top/work" or die;
        my $r = until_served([$path, $mode]);
        chdir '/' or die;
        ok(served($r) && $check->($r), "$kind: $name") or diag(explain($r));
    }
}

subtest 'a script that does not compile' => sub {
    until_served([$probe, 'plain']);
    my $r = run_wrapper(["$inst/scripts/Broken-runner.pl"]);
    is($r->{status} >> 8, 255, 'exit status 255');
    like($r->{err}, qr/Missing right curly|syntax error/, "perl's message");
};

# A signal to the group ends everything in it; one sent to the wrapper alone reaches the script,
# whose child is then ended by the caller (as the library ends what a run left in its group).
subtest 'a stop reaches the script and leaves nothing in the group' => sub {
    my $alone = sub {
        my ($pid) = @_;
        kill 'TERM', $pid;
        waitpid($pid, 0) == $pid or return -1;
        my $status = $?;
        my @script = grep { (read_file("$_/cmdline") // '') =~ /Probe-runner/ && (read_file("$_/stat") // '') =~ /\) [^Z] \d+ $pid / }
                     glob('/proc/[0-9]*');
        ok(!@script, 'wrapper alone: the script ended before the wrapper');
        kill 'KILL', -$pid;
        return $status;
    };
    for my $case (map { my $mode = $_; map { [@$_, $mode] } ['group', sub { kill 'TERM', -$_[0]; undef }], ['wrapper alone', $alone] }
                  'sleep', 'sleep-command') {
        my ($target, $send, $mode) = @$case;
        my $name = "$target, $mode";
        until_served([$probe, 'plain']);
        my $r = run_wrapper([$probe, $mode], during => sub {
            my ($pid) = @_;
            # The sleeping child stands in the group once the script runs.
            for (1 .. 100) {
                last if grep { (read_file("$_/cmdline") // '') =~ /^\/bin\/sleep\0/ && (read_file("$_/stat") // '') =~ /\) \S \d+ $pid / }
                        glob('/proc/[0-9]*');
                Time::HiRes::sleep(0.05);
            }
            $send->($pid);
        });
        is($r->{status} & 127, POSIX::SIGTERM(), "$name: the wrapper ends by the signal") or diag(explain($r));
        ok(group_gone($r->{pid}), "$name: no process is left in the group");
    }
};

subtest 'what is not served by the runner' => sub {
    until_served([$probe, 'plain']);
    my $r = run_wrapper([$probe, 'plain'], env => { GRAVIK_PERL_RUNNER => '0' });
    ok(!served($r) && $r->{status} == 0, 'GRAVIK_PERL_RUNNER=0');
    $r = run_wrapper(["$top/other/Probe-runner.pl", 'plain']);
    ok(!served($r) && $r->{status} == 0, 'a script outside the scripts folder');
    $r = run_wrapper([$probe, 'plain'], stdout_file => "$top/out.txt");
    my %seen = map { /\A(\w+)=(.*)\z/ ? ($1 => $2) : () } split /\n/, read_file("$top/out.txt") // '';
    ok($seen{pid} && $seen{pid} eq $seen{real}, 'standard output to a file');
};

# A caller without the command channel (an older Gravikperl, or one whose pipes failed): its
# request gives no channel, the go-ahead and the status pass through the runner's relay.
subtest 'a caller without the channel: the go-ahead and the end through the relay' => sub {
    until_served([$probe, 'plain']);
    my ($socket) = glob("$runtime/gravik-*.sock");
    ok($socket, 'the runner listens') or return;
    my $output = "$top/work/relay.txt";
    pipe(my $fromClient, my $toTest) or die "pipe: $!";
    my $client = fork // die "fork: $!";
    unless ($client) {
        close $fromClient;
        alarm 20;    # a relay that never answers fails the test, not hangs it
        POSIX::setpgid(0, 0);
        open(STDIN, '<', '/dev/null') or POSIX::_exit(1);
        open(STDOUT, '>', $output) or POSIX::_exit(1);
        open(STDERR, '>>', $output) or POSIX::_exit(1);
        socket(my $s, Socket::AF_UNIX(), Socket::SOCK_STREAM(), 0) or POSIX::_exit(1);
        connect($s, Socket::pack_sockaddr_un($socket)) or POSIX::_exit(1);
        my $data = join '', map { "$_\0" } $$, getpgrp(), getppid(), '022', "$top/work", $probe, 1, 'exit',
                                             "PATH=$ENV{PATH}", 'RUNNER_PROBE=relayed';
        syswrite($s, length($data) . "\n" . $data);
        my ($line, @lines) = ('');
        while (@lines < 2 && sysread($s, my $c, 1)) {
            $line .= $c;
            next unless $c eq "\n";
            push @lines, $line;
            syswrite($s, "G\n") if @lines == 1;
            $line = '';
        }
        syswrite($toTest, join '', @lines);
        POSIX::_exit(0);
    }
    close $toTest;
    my @answers = <$fromClient>;
    waitpid($client, 0);
    like($answers[0] // '', qr/\AP \d+\n\z/, 'the pid, without the channel');
    is($answers[1], 'X ' . (7 << 8) . "\n", 'the status through the relay');
    my %seen = map { /\A(\w+)=(.*)\z/ ? ($1 => $2) : () } split /\n/, read_file($output) // '';
    is($seen{pid}, $client, 'the script saw the caller as itself');
    is($seen{env}, 'relayed', 'with its environment');
};

subtest 'a changed module: the runner ends and a new one serves' => sub {
    until_served([$probe, 'plain']);
    my $old = runner_pid();
    my $module = "$inst/scripts/lib/Paths.pm";
    utime(time, time + 5, $module) or die "$module: $!";
    my $r = run_wrapper([$probe, 'plain']);
    ok(!served($r) && $r->{status} == 0, 'the next run is perl itself');
    $r = until_served([$probe, 'plain']);
    ok(served($r), 'then a new runner serves');
    isnt(runner_pid(), $old, 'another runner');
};

END {
    my $pid = runner_pid();
    kill 'TERM', $pid if $pid;
}

done_testing;
