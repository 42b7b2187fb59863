package Runner;

# The long-lived runner of the installation's scripts, started by bin/Gravikperl. It loads the
# modules of the scripts once; each request of a Gravikperl process is served by a process forked
# ahead that joins that process's group, takes its standard streams, working folder, umask and
# environment, and runs the script as perl would; its parent, a spare forked ahead too, waits
# for it and reports its wait status. The documentation is at the end of the file (perldoc Runner.pm).

use strict;
use warnings;
use Socket ();
use Fcntl ();
use POSIX ();

our $VERSION = '1.00';

our $IDLE_SECONDS = 600;

my %compiled;    # script path => the sub whose body is the script (precompile)

# A script's getppid() is its Gravikperl's parent. Defined before anything is compiled (the
# modules and scripts the runner compiles call it).
my $parentPid;
BEGIN {
    no warnings 'once';
    *CORE::GLOBAL::getppid = sub () { $parentPid // CORE::getppid() };
}

# The script's process ends without perl's global destruction, which would write to every
# page of the modules shared with the runner (a copy of each): the last END block flushes every
# handle and leaves. The script's own lexicals are gone by then (objects kept in package
# variables are not destroyed, as after POSIX::_exit).
my $inScript = 0;
END { leave() if $inScript }

# The script's answers to its spare, and the script's $$ (a fork of the script has its own).
my ($answers, $scriptPid);

# The Gravikperl process's channel for the script's commands, the identities (device and inode)
# of its standard streams, the script's process's own pid, what the channel answered and the
# wait statuses of the commands that ended.
my ($calls, $called, @streams, $realPid, %ended);
my $answered = '';

# Flushes every PerlIO handle, as perl does before it starts a program: through an exec that fails.
sub flush_all {
    no warnings;
    exec { '/' } '/';
}

sub leave {
    my $status = $?;
    flush_all();
    # Everything is written: the status goes back now, not after the process is torn down, on the
    # channel (through the spare when it is closed).
    if ($answers && $$ == $scriptPid) {
        my $end = 'X ' . (($status & 255) << 8) . "\n";
        local $SIG{PIPE} = 'IGNORE';
        syswrite($calls, $end) if $calls;
        syswrite($answers, $end);
    }
    POSIX::_exit($status);
}

# Serves on the socket SOCKET until idle for $IDLE_SECONDS, or until a module it loaded (or the
# scripts folder) changed: the next Gravikperl starts a fresh runner. One runner per socket:
# LOCK is held for its life. Connections are taken by $SPARES spare processes forked ahead, each
# with its script's process forked ahead too, so that no fork is on a run's way; the runner
# forks a new pair when one is taken.
our $SPARES = 2;

sub serve {
    my ($socket, $lock, $scripts) = @_;
    open(my $lockFh, '>>', $lock) or return 1;
    flock($lockFh, Fcntl::LOCK_EX() | Fcntl::LOCK_NB()) or return 0;
    truncate($lockFh, 0);
    syswrite($lockFh, "$$\n");
    unlink $socket;
    socket(my $server, Socket::AF_UNIX(), Socket::SOCK_STREAM(), 0) or return 1;
    bind($server, Socket::pack_sockaddr_un($socket)) or return 1;
    listen($server, 128) or return 1;
    # Spares wait on it together: the one that loses a connection to another finds none.
    nonblocking($server, 1) or return 1;
    my $scriptsReal = realdir($scripts);
    return 1 unless defined $scriptsReal;
    preload();
    precompile($scriptsReal);
    my %stamp = map { $_ => stamp($_) } grep { defined } values %INC, keys %compiled;
    $stamp{$scripts} = stamp($scripts);
    $SIG{PIPE} = 'IGNORE';
    # A spare that ends wakes the runner, which forks another.
    $SIG{CHLD} = sub { };
    # Spares write "T PID" when they take a connection, "Q" when a file changed; the end of the
    # runner closes $lifeOut, which ends the spares still waiting.
    pipe(my $noteIn, my $noteOut) or return 1;
    pipe(my $lifeIn, my $lifeOut) or return 1;
    my %spares;
    my $last = time;
    my $quit = 0;
    while (!$quit) {
        while ((my $done = waitpid(-1, POSIX::WNOHANG())) > 0) { delete $spares{$done} }
        while (keys %spares < $SPARES) {
            my $pid = fork;
            last unless defined $pid;
            if ($pid == 0) {
                close $lockFh;
                close $noteIn;
                close $lifeOut;
                POSIX::_exit(spare($server, $noteOut, $lifeIn, $scriptsReal, \%stamp));
            }
            $spares{$pid} = 1;
        }
        my $wait = $IDLE_SECONDS - (time - $last);
        last if $wait <= 0;
        # Wait a second at most while a spare is missing (a fork that failed).
        $wait = 1 if keys %spares < $SPARES && $wait > 1;
        my $in = '';
        vec($in, fileno($noteIn), 1) = 1;
        my $ready = select(my $out = $in, undef, undef, $wait);
        next if $ready < 0 && $!{EINTR};
        last if $ready < 0;
        next unless $ready;
        sysread($noteIn, my $notes, 4096) or last;
        for my $note (split /\n/, $notes) {
            if ($note =~ /\AT (\d+)\z/) {
                delete $spares{$1};
                $last = time;
            } elsif ($note eq 'Q') {
                $quit = 1;
            }
        }
    }
    unlink $socket;
    return 0;
}

# A spare: forks the script's process, waits for a connection (or for the runner's end), and
# relays between the connection and the script's process until that process ends, whose wait
# status it reports. Returns the exit status of this process.
sub spare {
    my ($server, $note, $life, $scriptsReal, $stamp) = @_;
    $SIG{CHLD} = 'DEFAULT';
    pipe(my $requestIn, my $requestOut) or return 1;
    pipe(my $answerIn, my $answerOut) or return 1;
    my $pid = fork;
    return 1 unless defined $pid;
    if ($pid == 0) {
        close $_ for $server, $note, $life, $requestOut, $answerIn;
        POSIX::_exit(script_process($requestIn, $answerOut, $scriptsReal));
    }
    close $requestIn;
    close $answerOut;
    my $client;
    while (1) {
        my $in = '';
        vec($in, fileno($server), 1) = 1;
        vec($in, fileno($life), 1) = 1;
        my $ready = select(my $out = $in, undef, undef, undef);
        next if $ready < 0 && $!{EINTR};
        return 0 if $ready < 0 || vec($out, fileno($life), 1);
        last if accept($client, $server);
    }
    close $server;
    close $life;
    syswrite($note, "T $$\n");
    nonblocking($client, 0);
    # A changed module: this request is refused (its Gravikperl runs perl itself). The files are
    # checked while the script's process reads the request and takes its streams.
    my $fresh = sub {
        my $changed = grep { (stamp($_) // '') ne $stamp->{$_} } keys %$stamp;
        syswrite($note, "Q\n") if $changed;
        close $note;
        return !$changed;
    };
    my ($answered, $status) = relay($client, $requestOut, $answerIn, $pid, $fresh);
    syswrite($client, defined $status ? "X $status\n" : "F lost\n") unless $answered;
    return 0;
}

# Copies what the Gravikperl process sends to the script's process PID and back until that
# process ended (not until its side of the pipes closes: a fork of the script may keep it).
# FRESH is called once the request is passed on, before anything goes back: when it is false,
# the script's process is killed and the connection closed unanswered. Returns whether the
# script's process gave its status itself (or must not be answered), and its wait status.
sub relay {
    my ($client, $to, $from, $pid, $fresh) = @_;
    pipe(my $wakeIn, my $wakeOut) or return (0, undef);
    local $SIG{CHLD} = sub { syswrite($wakeOut, 'c') };
    nonblocking($from, 1);
    my ($open, $fromOpen, $answered) = (1, 1, 0);
    # Passes on what the script's process wrote; false at the end of its side.
    my $pass = sub {
        while (1) {
            my $got = sysread($from, my $data, 65536);
            return 0 if defined $got && $got == 0;
            return 1 unless $got;
            $answered = 1 if $data =~ /(?:\A|\n)X /;
            syswrite($client, $data);
        }
    };
    while (1) {
        my $done = waitpid($pid, POSIX::WNOHANG());
        if ($done == $pid || $done < 0) {
            my $status = $done == $pid ? $? : undef;
            $pass->() if $fromOpen;
            return ($answered, $status);
        }
        my $in = '';
        vec($in, fileno($wakeIn), 1) = 1;
        vec($in, fileno($from), 1) = 1 if $fromOpen;
        vec($in, fileno($client), 1) = 1 if $open;
        my $ready = select(my $out = $in, undef, undef, undef);
        next if $ready < 0 && $!{EINTR};
        return ($answered, undef) if $ready < 0;
        sysread($wakeIn, my $wake, 64) if vec($out, fileno($wakeIn), 1);
        if ($open && vec($out, fileno($client), 1)) {
            my $got = sysread($client, my $data, 65536);
            if ($got) {
                syswrite($to, $data) // ($open = 0);
                if ($fresh && !$fresh->()) {
                    kill 'KILL', $pid;
                    waitpid($pid, 0);
                    return (1, undef);
                }
                undef $fresh;
            } elsif (defined $got || !$!{EINTR}) {
                # The Gravikperl process is gone: the script's process sees the end of its input.
                $open = 0;
                close $to;
            }
        }
        $fromOpen = $pass->() if $fromOpen && vec($out, fileno($from), 1);
    }
}

# The warning of a system() whose program cannot start, as perl words it at FILE and LINE: with
# the last handle read and its line (or chunk) number.
sub exec_warning {
    my ($program, $file, $line) = @_;
    my $text = qq{Can't exec "$program": $! at $file line $line};
    if (my $fh = ${^LAST_FH}) {
        my $name = *{$fh}{NAME};
        $name = '' if $name eq 'ARGV' && *{$fh}{PACKAGE} eq 'main';
        $text .= sprintf(', <%s> %s %d', $name, defined $/ && $/ eq "\n" ? 'line' : 'chunk', $.) if $.;
    }
    warn "$text.\n";
}

# The signals this process ignores, as numbers separated by commas (from the kernel's mask: one
# read, where %SIG asks for each signal); undef when it cannot be read. SIGFPE is left out: perl
# ignores it itself and gives a program the one it started with (the runner's: none).
sub ignored_signals {
    # Read without readline, which would change the last handle read ($.) that perl's messages name.
    open(my $status, '<', '/proc/self/status') or return undef;
    sysread($status, my $text, 65536) or return undef;
    my ($mask) = $text =~ /^SigIgn:\s*([0-9a-f]+)$/mi or return undef;
    my @ignored;
    my @digits = reverse split //, $mask;    # signal N is bit N - 1
    for my $digit (0 .. $#digits) {
        my $bits = hex $digits[$digit];
        push @ignored, grep { $bits & (1 << (($_ - 1) % 4)) } 4 * $digit + 1 .. 4 * $digit + 4;
    }
    return join ',', grep { $_ != POSIX::SIGFPE() } @ignored;
}

# What the descriptors 0, 1 and 2 stand for: device and inode each ("" when closed).
sub stream_ids {
    return map { join ':', (stat "/proc/self/fd/$_")[0, 1] } 0 .. 2;
}

# Sets or clears O_NONBLOCK on a handle; false when it cannot.
sub nonblocking {
    my ($fh, $on) = @_;
    my $flags = fcntl($fh, Fcntl::F_GETFL(), 0) or return 0;
    return fcntl($fh, Fcntl::F_SETFL(), $on ? $flags | Fcntl::O_NONBLOCK() : $flags & ~Fcntl::O_NONBLOCK());
}

# What the runner compiles before serving: the modules that the scripts of a build, a test run and
# the static metrics load when they start. Every page of the runner is copied into the runs that write to it (and
# mapped at each fork), so the rest is compiled by the scripts that load it.
our @PRELOAD = qw(StandIn StandInRun Paths Build Instrument Harness Zut Metric Cwd File/Path);

sub preload {
    for my $name (@PRELOAD) {
        local $SIG{__WARN__} = sub { };
        eval { require "$name.pm"; 1 };
    }
}

# The scripts of a build, a test run and the static metrics, compiled once each: a run calls its sub in place of
# compiling the file.
our @PRECOMPILE = qw(Source Library Application Step Group Echo Stop Probe UnitTesting Metrics);

# Each script of @PRECOMPILE becomes a sub in package main whose body is the file (its `use`
# lines run now). A script that names a sub another one (or the runner) has in package main, or
# that has a __DATA__ section, is left to be compiled at its run.
sub precompile {
    my ($scripts) = @_;
    my %taken;
    for my $name (@PRECOMPILE) {
        my $file = "$scripts/$name.pl";
        next if $file =~ /["\n]/;
        open(my $in, '<', $file) or next;
        my $code = do { local $/; <$in> };
        close $in;
        next if $code =~ /^__DATA__$/m;
        $code =~ s/^__END__\n.*//ms;
        my @subs = $code =~ /^\s*sub\s+([A-Za-z_]\w*)/mg;
        no strict 'refs';
        next if grep { $taken{$_} || defined &{"main::$_"} } @subs;
        my $entry = "Runner::Script::$name";
        local $SIG{__WARN__} = sub { };
        next unless eval "package main; sub $entry {\n#line 1 \"$file\"\n$code\n;}\n1";
        $taken{$_} = 1 for @subs;
        $compiled{$file} = \&{$entry};
    }
}

sub stamp {
    my @st = stat $_[0];
    return @st ? "$st[1]:$st[7]:$st[9]" : undef;
}

sub realdir {
    my ($dir) = @_;
    require Cwd;
    return Cwd::abs_path($dir);
}

# The script's process, forked ahead: reads the request its spare passes on, checks it, and runs
# the script (run_script). Returns the exit status of this process when it runs nothing.
sub script_process {
    my ($in, $out, $scriptsReal) = @_;
    $SIG{CHLD} = 'DEFAULT';
    prefault($in);
    my ($request, $ended) = read_request($in);
    return 0 if $ended;
    unless ($request) {
        syswrite($out, "F bad request\n");
        return 1;
    }
    my ($dir, $name) = $request->{script} =~ m{\A(.*)/([^/]+)\z}s;
    unless (defined $dir && (realdir($dir) // '') eq $scriptsReal) {
        syswrite($out, "F not a script of the installation\n");
        return 1;
    }
    $request->{real} = "$scriptsReal/$name";
    run_script($in, $out, $request);
}

# Copies ahead, while no run waits, the pages a run would copy at its first writes (every page is
# shared with the runner after the fork): madvise(MADV_POPULATE_WRITE) over the writable private
# mappings, on x86-64 Linux, a slice at a time until one of the handles IN is ready; elsewhere, or where
# the kernel refuses it, the pages are copied as they are written. Only the script's process does:
# the spare writes few pages after a connection, and a copy of all of them cost about as much CPU
# as a compile for no time saved.
sub prefault {
    my (@in) = @_;
    my $bits = '';
    vec($bits, fileno($_), 1) = 1 for @in;
    return if select(my $ready = $bits, undef, undef, 0);
    return unless $^O eq 'linux' && (POSIX::uname())[4] eq 'x86_64';
    open(my $maps, '<', '/proc/self/maps') or return;
    my @ranges;
    {
        no warnings 'portable';
        while (my $line = <$maps>) {
            my ($from, $to, $perms, $name) = $line =~ /^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$/ or next;
            push @ranges, [hex($from), hex($to)] if $perms =~ /^rw.p/ && $name !~ /^\[(?:vvar|vsyscall|vdso|stack)/;
        }
    }
    close $maps;
    for my $range (@ranges) {
        for (my $at = $range->[0]; $at < $range->[1]; $at += 262144) {
            return if select($ready = $bits, undef, undef, 0);
            my $length = $range->[1] - $at < 262144 ? $range->[1] - $at : 262144;
            syscall(28, $at, $length, 23);    # SYS_madvise, MADV_POPULATE_WRITE
        }
    }
}

# Fields separated by NUL bytes after a line giving their length in bytes (and the descriptors of
# the Gravikperl process's channel for commands: the one to write to, the one to read): the Gravikperl
# process's pid, group and parent, its umask (octal), working folder, the script, the number of
# arguments and the arguments, then the environment's NAME=value strings. Also true when the
# input ended before a request began.
sub read_request {
    my ($client) = @_;
    my $line = '';
    while ($line !~ /\n\z/) {
        my $got = sysread($client, my $c, 1);
        return (undef, $line eq '' && defined $got) unless $got;
        $line .= $c;
        return undef if length $line > 20;
    }
    # The length, then the descriptors of the Gravikperl process's channel for commands, if any.
    my ($length, $callsFd, $answersFd) = $line =~ /\A(\d+)(?: (\d+) (\d+))?\n\z/ or return undef;
    my $data = '';
    while (length $data < $length) {
        my $got = sysread($client, $data, $length - length $data, length $data);
        return undef unless $got;
    }
    my @fields = split /\0/, $data, -1;
    pop @fields if @fields && $fields[-1] eq '';
    return undef if @fields < 7;
    my %r;
    @r{qw(pid pgid ppid umask cwd script)} = splice @fields, 0, 6;
    my $count = shift @fields;
    return undef unless $count =~ /\A\d+\z/ && $count <= @fields;
    return undef unless "$r{pid}$r{pgid}$r{ppid}" =~ /\A\d+\z/ && $r{umask} =~ /\A[0-7]+\z/;
    return undef unless $r{script} =~ m{\A/} && $r{cwd} =~ m{\A/};
    $r{args} = [splice @fields, 0, $count];
    $r{env} = \@fields;
    @r{qw(calls answers)} = ($callsFd, $answersFd) if defined $callsFd;
    return \%r;
}

# The script's process: in the caller's group, with its streams, folder, umask and
# environment; it starts when the caller answers "G" to its pid (on the channel, or through IN;
# answers go to OUT), and ends as perl ends.
sub run_script {
    my ($in, $out, $r) = @_;
    my $fail = sub { syswrite($out, "F $_[0]\n"); POSIX::_exit(1) };
    POSIX::setpgid(0, $r->{pgid}) or $fail->("setpgid: $!");
    my $fd = "/proc/$r->{pid}/fd";
    open(STDIN, '<', "$fd/0") or $fail->("stdin: $!");
    open(STDOUT, '>>', "$fd/1") or $fail->("stdout: $!");
    open(STDERR, '>>', "$fd/2") or $fail->("stderr: $!");
    # Without the channel the script's commands start from this process.
    if (defined $r->{calls}
        && sysopen($calls, "$fd/$r->{calls}", Fcntl::O_WRONLY()) && sysopen($called, "$fd/$r->{answers}", Fcntl::O_RDONLY())) {
        @streams = stream_ids();
    } else {
        ($calls, $called) = ();
    }
    chdir($r->{cwd}) or $fail->("$r->{cwd}: $!");
    umask(oct $r->{umask});
    # "C": the go-ahead and the end pass on the channel, without the spare's relay.
    syswrite($out, $called ? "P $$ C\n" : "P $$\n") or POSIX::_exit(1);
    # The rest of the setup while the answer comes: nothing of the script runs before it.
    %ENV = ();
    for (@{$r->{env}}) {
        $ENV{$1} = $2 if /\A([^=]*)=(.*)\z/s;
    }
    # What the runner and this fork changed; the rest is as perl starts (FPE ignored).
    $SIG{PIPE} = $SIG{CHLD} = 'DEFAULT';
    delete @SIG{qw(__WARN__ __DIE__)};
    select((select(STDERR), $| = 1)[0]);
    srand();
    # The script sees the Gravikperl process as itself: its pid and parent.
    $realPid = $$;
    $$ = $scriptPid = $r->{pid} + 0;
    $parentPid = $r->{ppid} + 0;
    $0 = $r->{script};
    @ARGV = @{$r->{args}};
    # The go-ahead comes on the channel, or through the spare from a Gravikperl that does not
    # take "C"; the end of either means that the Gravikperl process is gone.
    my $bits = '';
    vec($bits, fileno($_), 1) = 1 for grep { defined } $in, $called;
    my $ready;
    1 until select($ready = $bits, undef, undef, undef) > 0 || !$!{EINTR};
    my $from = $called && vec($ready, fileno($called), 1) ? $called : $in;
    my $go = '';
    while (length $go < 2) {
        my $got = sysread($from, $go, 2 - length $go, length $go);
        last unless $got || (!defined $got && $!{EINTR});
    }
    POSIX::_exit(0) unless $go eq "G\n";
    close $in;
    $answers = $out;
    # Forked ahead: the script started now (file ages, -M, are counted from $^T).
    $^T = time;
    $inScript = 1;
    run_file($r->{script}, $r->{real});
}

# Starts a command (COMMAND: the program, looked up in PATH, and its arguments) through the
# Gravikperl process, as a fork of the script that runs exec { $command[0] } @command would,
# with the standard streams STREAMS (input, output, error), each undef (the script's own, still
# the Gravikperl process's), "/dev/null", "&1" (the error: the same as the output) or a pipe
# handle of the script: a fork of this process, whose pages are the runner's, costs a
# millisecond. The command sees the script's folder, umask, environment and ignored signals.
# Returns its pid (for kill and wait_command), -1 with $! set when it cannot start, or undef
# when it cannot be started so (not served, a fork of the script, a stream of another kind): the
# caller forks it itself.
sub start_command {
    my ($command, @given) = @_;
    return undef unless $called && $$ == $scriptPid && @$command && !grep { /\0/ } @$command, %ENV;
    my @ids = stream_ids();
    my @specs;
    for my $fd (0 .. 2) {
        my $stream = $given[$fd];
        if (!defined $stream) {
            return undef unless $ids[$fd] eq $streams[$fd];
            push @specs, '';
        } elsif (!ref $stream) {
            return undef unless $stream eq '/dev/null' || ($stream eq '&1' && $fd == 2);
            push @specs, $stream;
        } else {
            my $number = fileno($stream);
            return undef unless defined $number && -p $stream;
            push @specs, "/proc/$realPid/fd/$number";
        }
    }
    my $ignored = ignored_signals();
    my $folder = POSIX::getcwd();
    return undef unless defined $ignored && defined $folder;
    my $data = join '', map { "$_\0" } $folder, sprintf('%o', umask), $ignored, @specs, scalar @$command, @$command,
                                       map { "$_=$ENV{$_}" } keys %ENV;
    flush_all();
    my $request = length($data) . "\n" . $data;
    for (my $done = 0; $done < length $request;) {
        my $wrote = syswrite($calls, $request, length($request) - $done, $done);
        next if !defined $wrote && $!{EINTR};
        return lost_command() unless $wrote;
        $done += $wrote;
    }
    while (1) {
        my ($kind, $value) = next_answer() or return lost_command();
        next if $kind eq 'S';
        return $value if $kind eq 'R';
        $! = $value;
        return -1;
    }
}

# Waits for a command of start_command; returns its wait status, also in $? (-1 when the
# Gravikperl process is gone).
sub wait_command {
    my ($pid) = @_;
    until (exists $ended{$pid}) {
        next_answer() or return lost_command();
    }
    $? = delete $ended{$pid};
    return $?;
}

# The next line of the channel as (KIND, VALUE): "R" and a started command's pid, "E" and the
# errno of one that could not start, "S" and the pid of one that ended (its wait status kept for
# wait_command). Empty at the channel's end.
sub next_answer {
    while ($answered !~ /\n/) {
        my $got = sysread($called, $answered, 4096, length $answered);
        next if !defined $got && $!{EINTR};
        return () unless $got;
    }
    $answered =~ s/\A([^\n]*)\n//;
    my $line = $1;
    if ($line =~ /\AS (\d+) (-?\d+)\z/) {
        $ended{$1} = $2;
        return ('S', $1);
    }
    return $line =~ /\A([RE]) (-?\d+)\z/ ? ($1, $2) : ();
}

# Runs a command (a list) as system { $command[0] } @command does from the script, and returns
# what it returns ($? and $! set alike), started by the Gravikperl process when it can be
# (start_command).
sub system_list {
    my (@command) = @_;
    my $pid = start_command(\@command);
    return system { $command[0] } @command unless defined $pid;
    if ($pid < 0) {
        my $errno = $! + 0;
        exec_warning($command[0], (caller)[1, 2]) if warnings::enabled('exec');
        $! = $errno;
        $? = -1;
        return -1;
    }
    # As system() does, the script ignores an interrupt or quit from its terminal meanwhile.
    local $SIG{INT} = 'IGNORE';
    local $SIG{QUIT} = 'IGNORE';
    return wait_command($pid);
}

# The Gravikperl process is gone (the run was stopped): the command is not known to have run.
sub lost_command {
    ($calls, $called) = ();
    $! = POSIX::ECHILD();
    $? = -1;
    return -1;
}

# Runs SCRIPT (REAL: its path with the folder's links resolved) as perl would, and exits.
sub run_file {
    my ($script, $real) = @_;
    my ($ok, $error, $errno, $child);
    if (my $code = $compiled{$real}) {
        $ok = eval { $code->(); 1 };
        ($error, $errno, $child) = ($ok ? '' : $@, $! + 0, $? >> 8);
    } else {
        package main;
        $ok = do $script;
        ($error, $errno, $child) = ($@, $! + 0, $? >> 8);
        if ($error eq '' && !defined $ok && $errno && !-r $script) {
            print STDERR "Can't open perl script \"$script\": $!\n";
            exit 2;
        }
    }
    if ($error ne '') {
        print STDERR $error;
        exit($errno || $child || 255);
    }
    exit 0;
}

1;

__END__

=head1 NAME

Runner - the long-lived runner of the installation's scripts

=head1 SYNOPSIS

    perl -I INSTALLATION/scripts/lib -MRunner -e 'exit Runner::serve(@ARGV)' SOCKET LOCK INSTALLATION/scripts

=head1 DESCRIPTION

C<bin/Gravikperl> starts it when it finds no runner on its socket (one per user, session,
installation, perl and locale), and asks it to run a script of the installation's C<scripts>
folder. Every module a build or a test run loads when it starts (C<@PRELOAD>) is compiled once, at the
runner's start, and so are the scripts of C<@PRECOMPILE> (each as a sub of package main whose
body is the file); a run pays for compiling a script of another kind only.

Connections are taken by spare processes the runner forks ahead (C<$SPARES>), each with the
script's process forked ahead beside it; the runner forks a new pair as soon as one is taken. The
spare passes the request on to the script's process and its answers back, waits for it and
reports its wait status. While it waits, the script's process copies the pages a run writes
(on x86-64 Linux), which would otherwise be copied one by one at their first writes: each
waiting script's process holds its own copy of the runner's writable memory (about 8 MB).

The commands the scripts run through C<start_command> and C<wait_command> (C<system_list>,
as C<Build::command> runs them; ctags through C<Ctags::start>, and the tools whose output
C<Instrument> reads) are started by the Gravikperl process, which forks in a fraction of the
time the script's process takes: the script writes the command on a pipe of that process,
opened through C</proc/PID/fd> (its descriptors follow the request's length), with the
script's working folder, umask, ignored signals, environment and the command's standard
streams (the script's own, which must still be that process's, C</dev/null>, or a pipe of the
script's, opened through C</proc>), and reads back C<R PID> once it runs, or C<E ERRNO>, then
C<S PID STATUS> when it ended; several may run at once. What the command sees is what a fork
and exec of the script would give it: the script's folder, umask, environment, ignored
signals and streams, the script (C<$$>) as its parent; and the Gravikperl process's resource
limits. Otherwise (a stream of another kind, a fork of the script, not served)
C<start_command> returns undef and the caller forks the command itself, as C<system_list>
then runs C<system>.

The script's process joins the process group of the Gravikperl process, opens that process's
standard streams through C</proc/PID/fd>, takes its working folder, umask, environment and
arguments, sees its pid as C<$$> and its parent as C<getppid()>, answers C<P PID> and runs the
script when Gravikperl answers C<G>, so that a Gravikperl that gave up never leaves a script
running. The spare passes the answer on once it found the files it loaded unchanged. With the
command channel open the answer is C<P PID C>, and the go-ahead comes on the channel. The
script's wait status goes back as C<X STATUS>: from the script's process itself when it exits,
every handle flushed (before the process is torn down), on the channel and through the spare,
else from its spare once it ended (a signal, an exec, C<POSIX::_exit>); a request that cannot be served is
answered C<F REASON> before anything runs, and Gravikperl then runs perl itself. The lock file
beside the socket holds the runner's pid.

The runner ends after C<$IDLE_SECONDS> without a request, or at the first request after one of
the files it loaded, or the scripts folder, changed.

=cut
