package Runner;

# The long-lived runner of the installation's scripts, started by bin/Gravikperl. It loads the
# modules of the scripts once, then for each request of a Gravikperl process forks a process
# that joins that process's group, takes its standard streams, working folder, umask and
# environment, and runs the script as perl would; the fork waits for it and reports its wait
# status. The documentation is at the end of the file (perldoc Runner.pm).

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

sub leave {
    my $status = $?;
    # A failed exec flushes every PerlIO handle first, as perl does before starting a program.
    { no warnings; exec { '/' } '/'; }
    POSIX::_exit($status);
}

# Serves on the socket SOCKET until idle for $IDLE_SECONDS, or until a module it loaded (or the
# scripts folder) changed: the next Gravikperl starts a fresh runner. One runner per socket:
# LOCK is held for its life.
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
    my $scriptsReal = realdir($scripts);
    return 1 unless defined $scriptsReal;
    preload();
    precompile($scriptsReal);
    my %stamp = map { $_ => stamp($_) } grep { defined } values %INC, keys %compiled;
    $stamp{$scripts} = stamp($scripts);
    $SIG{PIPE} = 'IGNORE';
    while (1) {
        1 while waitpid(-1, POSIX::WNOHANG()) > 0;
        my $in = '';
        vec($in, fileno($server), 1) = 1;
        my $ready = select(my $out = $in, undef, undef, $IDLE_SECONDS);
        next if $ready < 0 && $!{EINTR};
        last if $ready <= 0;
        accept(my $client, $server) or next;
        # A changed module: this request is refused (its Gravikperl runs perl itself).
        if (grep { (stamp($_) // '') ne $stamp{$_} } keys %stamp) {
            close $client;
            last;
        }
        my $pid = fork;
        if (defined $pid && $pid == 0) {
            close $server;
            close $lockFh;
            POSIX::_exit(attend($client, $scriptsReal));
        }
        close $client;
    }
    unlink $socket;
    return 0;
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

# One request, in the forked process: reads it, forks the script's process, lets it start when
# the Gravikperl process says so, waits for it and reports its wait status. Returns the exit
# status of this process.
sub attend {
    my ($client, $scriptsReal) = @_;
    $SIG{CHLD} = 'DEFAULT';
    my $request = read_request($client);
    unless ($request) {
        print {$client} "F bad request\n";
        return 1;
    }
    my ($dir, $name) = $request->{script} =~ m{\A(.*)/([^/]+)\z}s;
    unless (defined $dir && (realdir($dir) // '') eq $scriptsReal) {
        print {$client} "F not a script of the installation\n";
        return 1;
    }
    $request->{real} = "$scriptsReal/$name";
    my $pid = fork;
    unless (defined $pid) {
        print {$client} "F fork: $!\n";
        return 1;
    }
    run_script($client, $request) if $pid == 0;
    my $status;
    while (1) {
        my $done = waitpid($pid, 0);
        if ($done == $pid) { $status = $?; last }
        next if $done < 0 && $!{EINTR};
        last;
    }
    syswrite($client, defined $status ? "X $status\n" : "F lost\n");
    return 0;
}

# Fields separated by NUL bytes after a line giving their length in bytes: the Gravikperl
# process's pid, group and parent, its umask (octal), working folder, the script, the number of
# arguments and the arguments, then the environment's NAME=value strings.
sub read_request {
    my ($client) = @_;
    my $line = '';
    while ($line !~ /\n\z/) {
        my $got = sysread($client, my $c, 1);
        return undef unless $got;
        $line .= $c;
        return undef if length $line > 20;
    }
    my ($length) = $line =~ /\A(\d+)\n\z/ or return undef;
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
    return \%r;
}

# The script's process: in the caller's group, with its streams, folder, umask and
# environment; it starts when the caller answers "G" to its pid, and ends as perl ends.
sub run_script {
    my ($client, $r) = @_;
    my $fail = sub { syswrite($client, "F $_[0]\n"); POSIX::_exit(1) };
    POSIX::setpgid(0, $r->{pgid}) or $fail->("setpgid: $!");
    my $fd = "/proc/$r->{pid}/fd";
    open(STDIN, '<', "$fd/0") or $fail->("stdin: $!");
    open(STDOUT, '>>', "$fd/1") or $fail->("stdout: $!");
    open(STDERR, '>>', "$fd/2") or $fail->("stderr: $!");
    chdir($r->{cwd}) or $fail->("$r->{cwd}: $!");
    umask(oct $r->{umask});
    syswrite($client, "P $$\n") or POSIX::_exit(1);
    my $go = '';
    sysread($client, $go, 2);
    POSIX::_exit(0) unless $go eq "G\n";
    close $client;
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
    $$ = $r->{pid} + 0;
    $parentPid = $r->{ppid} + 0;
    $0 = $r->{script};
    @ARGV = @{$r->{args}};
    $inScript = 1;
    run_file($r->{script}, $r->{real});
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
body is the file); a run pays for a fork, and for compiling a script of another kind.

For each connection the runner forks a process that reads the request and forks the script's
process. That process joins the process group of the Gravikperl process, opens that process's
standard streams through C</proc/PID/fd>, takes its working folder, umask, environment and
arguments, sees its pid as C<$$> and its parent as C<getppid()>, answers C<P PID> and runs the
script when Gravikperl answers C<G>, so that a Gravikperl that gave up never leaves a script
running. The script's wait status goes back as C<X STATUS>; a request that cannot be served is
answered C<F REASON> before anything runs, and Gravikperl then runs perl itself. The lock file
beside the socket holds the runner's pid.

The runner ends after C<$IDLE_SECONDS> without a request, or at the first request after one of
the files it loaded, or the scripts folder, changed.

=cut
