package StandIn;

# Shared body of the installation's stand-in scripts (Step.pl, Source.pl, Echo.pl, Group.pl,
# Stop.pl): begin for the scripts that do real work; run, whose behaviours are in StandInRun.pm.
# The documentation is at the end of the file (perldoc StandIn.pm).

use strict;
use warnings;

# Modules that only the stand-in behaviours, recording or a missing directory need are loaded
# where they are used: every script run pays for what it loads at start-up.
use Paths;

our $VERSION = '1.00';

# Constants (constant.pm is not loaded for them).
sub EXIT_USAGE ()       { 2 }
sub EXIT_CONTROL ()     { 95 }
sub EXIT_REQUIRE ()     { 96 }
sub EXIT_ENV_BROKEN ()  { 97 }
sub EXIT_ENV_MISSING () { 98 }

sub CALLS_FILE ()   { 'standin-calls.jsonl' }
sub CONTROL_FILE () { 'standin-control.json' }
sub ENV_COPY_DIR () { 'standin-env' }

our @RECORDED_SCALARS = qw(NAME STAGE EXECMODE CONFIGURATION LOGFILENAME PROJECT_PATH INTDIR OUTDIR);
our @RECORDED_ARRAYS  = qw(OBJECTS);
our @GROUP_ARRAYS     = qw(FDCFILES TIOFILES RODFILES NODENAMES);

# Byte-transparent JSON: strings read from the environment file, the arguments and the control
# file are bytes and are written back as the same bytes. JSON::PP is loaded only by a run that
# records or is controlled: it is half the start-up time of every script.
my $JSON;
# Unbuffered standard streams, without loading IO::Handle.
sub _autoflush {
    my $old = select STDERR;
    $| = 1;
    select STDOUT;
    $| = 1;
    select $old;
}

# The stand-in scripts' run: its behaviours are loaded only by the scripts that use them.
sub run {
    require StandInRun;
    return _run(@_);
}

sub _json {
    require JSON::PP;
    $JSON ||= JSON::PP->new->canonical(1)->latin1(1);
    return $JSON;
}

# Start of a script of the installation that does real work: loads the environment file (first
# of two or more arguments), records the call when a control file exists or STANDIN_RECORD=1, and
# applies the node's control entry first: "stderr" lines, "sleep", "signal", then "exit" ends the
# script before its work. Returns the node name (the last argument).
sub begin {
    my ($script, %opt) = @_;
    _autoflush();

    my $args = !$opt{environment_only} ? _parse_arguments($script, \@ARGV)
             : @ARGV == 1 ? { env_file => $ARGV[0], node => $script } : undef;
    unless ($args && defined $args->{env_file}) {
        print STDERR $opt{environment_only} ? "usage: $script.pl ENVIRONMENT_FILE\n"
                                            : "usage: $script.pl ENVIRONMENT_FILE NODE_NAME\n";
        exit EXIT_USAGE;
    }
    my $status = load_environment($args->{env_file});
    exit $status if $status;

    my $node = $args->{node};
    my $project = project_dir();
    my $control = eval { read_control($project) };
    my $entry = $@ ? undef : eval { control_entry($control, $node) };
    if ($@) {
        print STDERR $@;
        exit EXIT_CONTROL;
    }
    my $controlFile = $ENV{STANDIN_CONTROL};
    $controlFile = Paths::catfile($project, CONTROL_FILE) unless defined $controlFile && length $controlFile;
    if (-e $controlFile || ($ENV{STANDIN_RECORD} || '') eq '1') {
        my %call = (script => $script, argv => [@ARGV], env_file => $args->{env_file}, node => $node,
                    load => 'ok', project => $project);
        my @names = (@RECORDED_SCALARS, map { '@' . $_ } @RECORDED_ARRAYS);
        push @names, @{ _list($entry->{record}) };
        $call{vars} = { map { _bare($_) => variable($_) } @names };
        _record($project, \%call, $args->{env_file});
    }

    print STDERR "$_\n" for @{ _list($entry->{stderr}) };
    _sleep($entry->{sleep}) if $entry->{sleep};
    if (my $signal = $entry->{signal}) {
        kill $signal, $$;
        _sleep(5);
        print STDERR "StandIn: signal $signal did not end the process\n";
        exit 1;
    }
    exit int($entry->{exit}) if defined $entry->{exit};
    return $node;
}

# Loads the environment file into package main. Returns 0, EXIT_ENV_MISSING or EXIT_ENV_BROKEN.
sub load_environment {
    my ($file) = @_;
    my $path = Paths::rel2abs($file);
    unless (-e $path) {
        print STDERR "StandIn: the environment file $file does not exist\n";
        return EXIT_ENV_MISSING;
    }
    $! = 0;
    my $result = main::_standin_do($path);
    if ($@) {
        print STDERR $@;
        print STDERR "\n" unless $@ =~ /\n\z/;
        return EXIT_ENV_BROKEN;
    }
    unless ($result) {
        if (!defined $result && $!) {
            print STDERR "StandIn: cannot read the environment file $file: $!\n";
        } else {
            print STDERR "StandIn: the environment file $file did not return a true value\n";
        }
        return EXIT_ENV_BROKEN;
    }
    return 0;
}

# A variable of package main by name: "NAME" or "$NAME" is the scalar, "@NAME" the array (as an
# array reference). Undefined when the environment did not set it.
sub variable {
    my ($item) = @_;
    return $item =~ /^\@(.*)\z/s ? array_var($1) : scalar_var(_bare($item));
}

sub scalar_var {
    my ($name) = @_;
    my $glob = _glob($name) or return undef;
    return ${ *{$glob}{SCALAR} };
}

sub array_var {
    my ($name) = @_;
    my $glob = _glob($name) or return undef;
    my $array = *{$glob}{ARRAY} or return undef;
    return [@$array];
}

sub _glob {
    my ($name) = @_;
    return undef unless defined $name && $name =~ /^[A-Za-z_]\w*\z/;
    my $glob = $main::{$name};
    return ref(\$glob) eq 'GLOB' ? $glob : undef;
}

sub _bare {
    my ($item) = @_;
    (my $bare = $item) =~ s/^[\$\@]//;
    return $bare;
}

sub project_dir {
    my $dir = scalar_var('PROJECT_PATH');
    return $dir if defined $dir && length $dir && -d $dir;
    return Paths::getcwd();
}

sub read_control {
    my ($project) = @_;
    my $file = $ENV{STANDIN_CONTROL};
    $file = Paths::catfile($project, CONTROL_FILE) unless defined $file && length $file;
    return {} unless -e $file;
    open my $fh, '<:raw', $file or die "StandIn: cannot read the control file $file: $!\n";
    local $/;
    my $text = <$fh>;
    close $fh;
    my $control = eval { require JSON::PP; JSON::PP->new->relaxed(1)->decode($text) };
    die "StandIn: the control file $file is not valid JSON: $@" if $@;
    die "StandIn: the control file $file does not hold an object\n" unless ref $control eq 'HASH';
    return $control;
}

# The entry of a node: the keys of "*" overridden one by one by the keys of the node's own entry.
sub control_entry {
    my ($control, $node) = @_;
    my %entry;
    for my $key ('*', $node) {
        next unless defined $key && exists $control->{$key};
        my $part = $control->{$key};
        die "StandIn: the control entry \"$key\" is not an object\n" unless ref $part eq 'HASH';
        %entry = (%entry, %$part);
        last if $key eq '*' && $node eq '*';
    }
    return \%entry;
}

# Letters, digits, '.', '_' and '-' stay; everything else becomes '_'.
sub safe_file_name {
    my ($name) = @_;
    (my $safe = defined $name ? $name : '') =~ s/[^A-Za-z0-9._-]/_/g;
    $safe = '_' unless length $safe;
    $safe =~ s/^\./_/;
    return $safe;
}

sub _parse_arguments {
    my ($script, $argv) = @_;
    if ($script eq 'Stop') {
        return undef unless @$argv == 3;
        return { env_file => $argv->[0], stop_pid => $argv->[1], stop_script => $argv->[2] };
    }
    return undef unless @$argv;
    return { node => $argv->[0] } if @$argv == 1;
    return { env_file => $argv->[0], node => $argv->[-1] };
}

# Appends the call to the project's call list and copies the environment file, both under one
# lock so that scripts running at once get distinct sequence numbers and whole lines.
sub _record {
    my ($project, $call, $envFile) = @_;
    my $calls = Paths::catfile($project, CALLS_FILE);
    open my $fh, '+>>', $calls or do {
        print STDERR "StandIn: cannot record the call in $calls: $!\n";
        return;
    };
    require Fcntl;
    flock $fh, Fcntl::LOCK_EX() or die "StandIn: cannot lock $calls: $!\n";
    seek $fh, 0, Fcntl::SEEK_SET();
    my $seq = 1;
    $seq++ while <$fh>;
    $call->{seq} = $seq;
    $call->{pid} = $$;
    $call->{ppid} = getppid();
    $call->{cwd} = Paths::getcwd();
    require Time::HiRes;
    $call->{time} = Time::HiRes::time();
    $call->{env_copy} = undef;
    if (defined $envFile && -f $envFile) {
        my $dir = Paths::catdir($project, ENV_COPY_DIR);
        require File::Path;
        File::Path::make_path($dir);
        require File::Copy;
        my $copy = Paths::catfile($dir, sprintf('%04d-%s-%s.pl', $seq, $call->{script},
                                                     safe_file_name($call->{node})));
        $call->{env_copy} = $copy if File::Copy::copy($envFile, $copy);
    }
    seek $fh, 0, Fcntl::SEEK_END();
    print $fh _json()->encode($call), "\n";
    close $fh;
}

sub _list {
    my ($value) = @_;
    return [] unless defined $value;
    return $value if ref $value eq 'ARRAY';
    return [$value];
}

sub _sleep {
    my ($seconds) = @_;
    require Time::HiRes;
    my $end = Time::HiRes::time() + $seconds;
    while ((my $left = $end - Time::HiRes::time()) > 0) {
        Time::HiRes::sleep($left < 0.05 ? $left : 0.05);
    }
}

package main;

# Outside any lexical scope of StandIn, and without strict: the environment file's plain
# package-global assignments land in package main.
sub _standin_do { no strict; no warnings; return do $_[0]; }

1;

__END__

=head1 NAME

StandIn - shared body of the stand-in installation scripts

=head1 SYNOPSIS

    use FindBin;
    use lib "$FindBin::Bin/lib";
    use StandIn;
    StandIn::run('Step');

=head1 DESCRIPTION

The scripts C<Step.pl>, C<Source.pl>, C<Echo.pl>, C<Group.pl> and C<Stop.pl> are thin callers of
C<run>. A
call:

=over 4

=item 1.

reads its arguments: C<[ENVIRONMENT_FILE] NODE_NAME> (the environment file is the first of two
or more arguments, the node name the last); C<Stop.pl> takes C<ENVIRONMENT_FILE PID NODE_SCRIPT>
and uses C<$NAME> of the environment as its node name. Without arguments it prints a usage line
and exits 2;

=item 2.

loads the environment file with C<do> in package C<main> (plain package globals, no C<strict>).
A missing file exits 98; a file that does not compile, dies, or does not end with a true value
exits 97 after printing C<$@> (or the reason) on standard error;

=item 3.

takes the project directory from C<$PROJECT_PATH> (when it names a directory), else the working
directory;

=item 4.

reads the control file C<standin-control.json> of the project directory (or the file named by
the environment variable C<STANDIN_CONTROL>). A missing control file means no behaviour; a file
that is not a JSON object exits 95. The node's entry is the entry C<"*"> with the keys of the
node's own entry (keyed by node name) put over it one by one. C<Stop.pl> uses the C<"stop">
object of that entry instead;

=item 5.

records the call as one JSON line in C<standin-calls.jsonl> of the project directory and copies
the environment file to C<standin-env/SEQ-SCRIPT-NODE.pl> (SEQ four digits, NODE with every
character but letters, digits, '.', '_' and '-' made '_'). Both happen under an exclusive
C<flock> of the call list, so scripts running at once get distinct sequence numbers. The call is
recorded also when the environment file fails to load (C<"load"> tells why);

=item 6.

exits 96 when a variable of C<require> is not defined; otherwise behaves as the entry says and
exits with its C<exit> code.

=back

=head2 Scripts that do real work

Scripts such as C<tags.pl> start with C<StandIn::begin(NAME)>, which returns the node name and
then leaves the work to the script:

    use FindBin;
    use lib "$FindBin::RealBin/lib";
    use StandIn;
    my $node = StandIn::begin('tags');

It takes C<ENVIRONMENT_FILE NODE_NAME> (a usage line and exit 2 without an environment file),
loads the environment file as above (exit 97 or 98), and reads the control file (exit 95 when
broken). The call is recorded only when the control file exists or the environment variable
C<STANDIN_RECORD> is 1. Of the node's entry only C<stderr>, C<sleep>, C<signal> and C<exit>
act, in this order, before the script's own work: so tests make a real script slow, fail or
die. C<exit> ends the script with that code without its work; C<record> names further
variables to record.

Scripts started with the environment file alone, such as the import scripts, call
C<StandIn::begin(NAME, environment_only =E<gt> 1)>: the one argument is the environment file
and the control entry is the one keyed by NAME (the script's name without C<.pl>).

=head2 Recorded line

An object with the keys C<seq> (1, 2, ... in the order of the lines), C<script> ("Step",
"Echo", "Group", "Stop"), C<argv> (all arguments), C<node>, C<env_file>, C<env_copy> (path of the
copy or null), C<stop_pid> and C<stop_script> (Stop.pl only), C<load> ("ok", "none", "missing",
"error"), C<project>, C<cwd>, C<pid>, C<ppid>, C<time> (seconds since the epoch), C<missing>
(only when C<require> failed) and C<vars>: C<NAME>, C<STAGE>, C<EXECMODE>, C<CONFIGURATION>,
C<LOGFILENAME>, C<PROJECT_PATH>, C<INTDIR>, C<OUTDIR> (strings or null), C<OBJECTS> (array or
null); for Group.pl also the arrays C<FDCFILES>, C<TIOFILES>, C<RODFILES> and C<NODENAMES>; and
the variables named by C<record>. Strings are the bytes the environment file gave.

=head2 Control keys

In the order in which they act:

=over 4

=item C<stdout>, C<stderr>

a line or a list of lines, each printed with a line end on that stream (both streams unbuffered).

=item C<bulk>

C<{"lines": N, "width": W, "stream": "stdout"|"stderr"}> or a list of such objects: N lines of
exactly W characters (default 72): the line number in eight digits, a blank and "x" filler.

=item C<touch>

a path or a list of paths relative to the working directory: missing files are created empty
(with their directories), existing ones get a new time; a path ending in "/" is created as a
directory.

=item C<announce>

true: prints "NAME: STAGE" (C<$NAME> and C<$STAGE> of the environment).

=item C<object>

true (or a directory, default "out"): writes the placeholder C<out/NAME.o> and logs
"OBJ out/NAME.o".

=item C<compile>

a list of C sources, or C<{"sources": [...], "cc": "cc", "flags": [...], "outdir": "out"}>:
each source is compiled with C<cc> C<$CPPFLAGS> C<$CFLAGS> C<-I> each of C<@INCLUDE_DIR_LIST>,
the flags, C<-c SOURCE -o OUTDIR/BASE.o>; each object is logged as "OBJ". The command is
printed first; a failing compiler ends the script with its exit code.

=item C<link>

an output path, true, or C<{"output": PATH, "objects": [...], "cc": "cc", "flags": [...]}>:
links the objects (default: C<@OBJECTS> of the environment, then those compiled by this call)
into the output (default C<out/NAME>) with C<cc>, then the flags and C<$LDFLAGS>; logs the
program as "EXE". A failing link ends the script with its exit code.

=item C<run>

a program path or C<{"program": PATH, "args": [...]}>: runs it (a path without "/" is taken
in the working directory) with its output on this script's streams; a non-zero exit (1 for a
signal) ends the script with that code.

=item C<report>

the run's report C<INTDIR/NAME.zrd> (C<$INTDIR>, "." when it is not defined; NAME made
file-safe), written beside and renamed into place, and logged as "ZRD". A text is the state of
the verdict, the document element C<ZROD:NODE>; C<{"state": STATE, "depth": N}> puts the verdict
N levels down in a C<report> document, each level after a C<summary> sibling, so that only a
search of the whole document finds it (without C<state> the verdict has no state attribute);
C<{"raw": TEXT}> writes TEXT as it is (a report that is no XML).

=item C<log>

C<[[KIND, PATH], ...]>: lines "KIND PATH" appended to C<$LOGFILENAME>, after the lines of
C<object>, C<compile>, C<link> and C<report>.

=item C<log_raw>

text appended to C<$LOGFILENAME> exactly as given (for a last line without a line end). Writing
a log without C<$LOGFILENAME> exits 96.

=item C<sleep>

seconds (fractions allowed), slept in slices of 50 ms.

=item C<signal>

a signal name such as "KILL": the script sends it to itself.

=item C<exit>

the exit code (default 0).

=item C<require>

variable names ("NAME", "$NAME" or "@OBJECTS") that must be defined, else exit 96 before any
behaviour.

=item C<record>

further variable names, as for C<require>, to record under C<vars> (without the sigil).

=item C<stop>

an object of these keys that C<Stop.pl> applies when it is called for the node (C<$NAME>);
without it C<Stop.pl> records its call and exits 0.

=back

=head2 Exit codes

0 success; the configured code; 2 bad arguments; 95 broken control file; 96 a required variable
is missing; 97 the environment file does not compile or does not end true; 98 it is missing.

=head2 The demo

The demo program's control file (F<examples/demo/standin-control.json>): "Compile" compiles the
sources, its parent step "Link" links what its child compiled (C<@OBJECTS>), and "T1" and "T2"
run the test program:

    {
      "*":       { "announce": true },
      "Compile": { "compile": { "sources": ["src/calc.c", "src/test_calc.c"], "flags": ["-Wall"] } },
      "Link":    { "link": "out/test_calc" },
      "T1":      { "run": { "program": "out/test_calc", "args": ["add"] } },
      "T2":      { "run": { "program": "out/test_calc", "args": ["mul"] } }
    }

=cut
