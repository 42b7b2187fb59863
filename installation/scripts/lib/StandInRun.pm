package StandIn;

# The stand-in behaviours of StandIn::run (Step.pl, Echo.pl, Group.pl, Stop.pl), loaded by run
# only: the scripts that do real work start without compiling them. See StandIn.pm.

use strict;
use warnings;

use Paths;
use Build;
use StandIn ();

our (@RECORDED_SCALARS, @RECORDED_ARRAYS, @GROUP_ARRAYS);

sub _run {
    my ($script) = @_;
    _autoflush();

    my %call = (script => $script, argv => [@ARGV]);
    my $args = _parse_arguments($script, \@ARGV);
    unless ($args) {
        print STDERR _usage($script);
        exit EXIT_USAGE;
    }
    %call = (%call, %$args);

    my $load = 'none';
    my $loadStatus = 0;
    if (defined $args->{env_file}) {
        $loadStatus = load_environment($args->{env_file});
        $load = $loadStatus == 0 ? 'ok'
              : $loadStatus == EXIT_ENV_MISSING ? 'missing' : 'error';
    }
    $call{load} = $load;

    my $node = $script eq 'Stop' ? scalar_var('NAME') : $args->{node};
    $node = '' unless defined $node;
    $call{node} = $node;

    my $project = project_dir();
    $call{project} = $project;

    if ($loadStatus) {
        _record($project, \%call, undef);
        exit $loadStatus;
    }

    my $control = eval { read_control($project) };
    if ($@) {
        print STDERR $@;
        _record($project, \%call, undef);
        exit EXIT_CONTROL;
    }
    my $entry = eval { control_entry($control, $node) };
    if ($@) {
        print STDERR $@;
        _record($project, \%call, undef);
        exit EXIT_CONTROL;
    }
    if ($script eq 'Stop') {
        my $stop = $entry->{stop};
        $entry = ref $stop eq 'HASH' ? $stop : {};
    }

    my @names = (@RECORDED_SCALARS, map { '@' . $_ } @RECORDED_ARRAYS);
    push @names, map { '@' . $_ } @GROUP_ARRAYS if $script eq 'Group';
    push @names, @{ _list($entry->{record}) };
    $call{vars} = { map { _bare($_) => variable($_) } @names };

    my @missing = grep { !defined variable($_) } @{ _list($entry->{require}) };
    $call{missing} = \@missing if @missing;

    _record($project, \%call, $args->{env_file});

    if (@missing) {
        print STDERR "StandIn: required variables are not defined: @missing\n";
        exit EXIT_REQUIRE;
    }
    exit behave($entry, $node);
}

# The behaviour of one control entry, in the documented order. Returns the exit code.
sub behave {
    my ($entry, $node) = @_;

    print STDOUT "$_\n" for @{ _list($entry->{stdout}) };
    print STDERR "$_\n" for @{ _list($entry->{stderr}) };
    _bulk($_) for @{ _list($entry->{bulk}) };
    _touch($_) for @{ _list($entry->{touch}) };

    my $name = scalar_var('NAME');
    $name = $node unless defined $name;
    my $stage = scalar_var('STAGE');
    $stage = '' unless defined $stage;
    print STDOUT "$name: $stage\n" if $entry->{announce};

    my @log;
    if (my $dir = $entry->{object}) {
        $dir = 'out' if $dir eq '1' || ref $dir;
        my $object = "$dir/" . safe_file_name($name) . '.o';
        _write_file($object, "object of $name\n");
        push @log, ['OBJ', $object];
    }
    my @compiled;
    if (defined $entry->{compile}) {
        my $status = _compile($entry->{compile}, \@compiled);
        return $status if $status;
        push @log, map { ['OBJ', $_] } @compiled;
    }
    if (defined $entry->{link}) {
        my ($status, $program) = _link($entry->{link}, $name, \@compiled);
        return $status if $status;
        push @log, ['EXE', $program];
    }
    if (defined $entry->{run}) {
        my $status = _run_program($entry->{run});
        return $status if $status;
    }
    if (defined $entry->{report}) {
        push @log, ['ZRD', _report($entry->{report}, $name)];
    }

    push @log, @{ _list($entry->{log}) };
    my $raw = $entry->{log_raw};
    if (@log || defined $raw) {
        my $logFile = scalar_var('LOGFILENAME');
        unless (defined $logFile && length $logFile) {
            print STDERR "StandIn: required variables are not defined: LOGFILENAME\n";
            return EXIT_REQUIRE;
        }
        open my $fh, '>>', $logFile or do {
            print STDERR "StandIn: cannot write the log $logFile: $!\n";
            return 1;
        };
        for my $line (@log) {
            my ($kind, $path) = ref $line eq 'ARRAY' ? @$line : ('', $line);
            print $fh "$kind $path\n";
        }
        print $fh $raw if defined $raw;
        close $fh;
    }

    _sleep($entry->{sleep}) if $entry->{sleep};

    if (my $signal = $entry->{signal}) {
        kill $signal, $$;
        _sleep(5);    # the signal ends the process before this returns
        print STDERR "StandIn: signal $signal did not end the process\n";
        return 1;
    }
    return defined $entry->{exit} ? int($entry->{exit}) : 0;
}

sub _bulk {
    my ($item) = @_;
    return unless ref $item eq 'HASH';
    my $lines = int($item->{lines} || 0);
    my $width = int(defined $item->{width} ? $item->{width} : 72);
    my $fh = ($item->{stream} || 'stdout') eq 'stderr' ? \*STDERR : \*STDOUT;
    my $filler = $width > 9 ? 'x' x ($width - 9) : '';
    require IO::Handle;
    my $old = $fh->autoflush(0);
    for my $i (1 .. $lines) {
        my $line = sprintf('%08d ', $i) . $filler;
        print $fh substr($line, 0, $width), "\n";
    }
    $fh->flush;
    $fh->autoflush(1);
}

sub _touch {
    my ($path) = @_;
    return unless defined $path && length $path;
    if ($path =~ m{/\z}) {
        require File::Path;
        File::Path::make_path($path);
        return;
    }
    if (-e $path) {
        my $now = time;
        utime $now, $now, $path;
        return;
    }
    _write_file($path, '');
}

sub _write_file {
    my ($path, $text) = @_;
    my $dir = Paths::dirname($path);
    unless (-d $dir) {
        require File::Path;
        File::Path::make_path($dir);
    }
    open my $fh, '>', $path or die "StandIn: cannot write $path: $!\n";
    print $fh $text;
    close $fh;
}

# Runs a command given as a list (no shell) after printing it. Returns the exit code to use.
sub _command {
    my (@command) = @_;
    print STDOUT join(' ', @command), "\n";
    my $rc = system { $command[0] } @command;
    return 0 if $rc == 0;
    if ($rc == -1) {
        print STDERR "StandIn: cannot start $command[0]: $!\n";
        return 1;
    }
    my $code = $rc >> 8;
    return $code ? $code : 1;
}

sub _compile {
    my ($item, $compiled) = @_;
    $item = { sources => $item } unless ref $item eq 'HASH';
    my $cc = $item->{cc} || 'cc';
    my $outdir = defined $item->{outdir} ? $item->{outdir} : 'out';
    my @flags = (Build::words(scalar_var('CPPFLAGS')), Build::words(scalar_var('CFLAGS')));
    push @flags, map { "-I$_" } grep { length } @{ array_var('INCLUDE_DIR_LIST') || [] };
    push @flags, @{ _list($item->{flags}) };
    unless (-d $outdir) {
        require File::Path;
        File::Path::make_path($outdir);
    }
    for my $source (@{ _list($item->{sources}) }) {
        my $base = Paths::basename($source);
        $base =~ s/\.[^.]*\z//;
        my $object = "$outdir/$base.o";
        my $status = _command($cc, @flags, '-c', $source, '-o', $object);
        return $status if $status;
        push @$compiled, $object;
    }
    return 0;
}

sub _link {
    my ($item, $name, $compiled) = @_;
    $item = { output => $item } unless ref $item eq 'HASH';
    my $cc = $item->{cc} || 'cc';
    my $output = $item->{output};
    $output = 'out/' . safe_file_name($name) unless defined $output && length $output && $output ne '1';
    my @objects = defined $item->{objects} ? @{ _list($item->{objects}) }
                                           : (@{ array_var('OBJECTS') || [] }, @$compiled);
    my %seen;
    @objects = grep { !$seen{$_}++ } @objects;
    my $dir = Paths::dirname($output);
    unless (-d $dir) {
        require File::Path;
        File::Path::make_path($dir);
    }
    my @flags = (@{ _list($item->{flags}) }, Build::words(scalar_var('LDFLAGS')));
    my $status = _command($cc, @objects, '-o', $output, @flags);
    return ($status, $output);
}

# Writes the run's report INTDIR/NAME.zrd (renamed into place) and returns its path.
sub _report {
    my ($item, $name) = @_;
    $item = { state => $item } unless ref $item eq 'HASH';
    my $dir = scalar_var('INTDIR');
    $dir = '.' unless defined $dir && length $dir;
    my $path = "$dir/" . safe_file_name($name) . '.zrd';
    my $text = $item->{raw};
    unless (defined $text) {
        my $state = defined $item->{state} ? ' state="' . _xml_escape($item->{state}) . '"' : '';
        my $verdict = qq{<ZROD:NODE$state kind="test" name="} . _xml_escape($name) . qq{"/>};
        for (2 .. int($item->{depth} || 0)) {
            $verdict = "<section><summary/>$verdict</section>";
        }
        $verdict = qq{<report xmlns:ZROD="urn:gravik:zrd:1"><summary/>$verdict</report>} if $item->{depth};
        $verdict =~ s{<ZROD:NODE}{<ZROD:NODE xmlns:ZROD="urn:gravik:zrd:1"} unless $item->{depth};
        $text = qq{<?xml version="1.0" encoding="UTF-8"?>\n$verdict\n};
    }
    _write_file("$path.new", $text);
    rename "$path.new", $path or die "StandIn: cannot write $path: $!\n";
    return $path;
}

sub _xml_escape {
    my ($text) = @_;
    $text =~ s/&/&amp;/g;
    $text =~ s/</&lt;/g;
    $text =~ s/"/&quot;/g;
    return $text;
}

sub _run_program {
    my ($item) = @_;
    $item = { program => $item } unless ref $item eq 'HASH';
    my $program = $item->{program};
    $program = "./$program" unless $program =~ m{/};
    return _command($program, @{ _list($item->{args}) });
}

sub _usage {
    my ($script) = @_;
    return "usage: Stop.pl ENVIRONMENT_FILE PID NODE_SCRIPT\n" if $script eq 'Stop';
    return "usage: $script.pl [ENVIRONMENT_FILE] NODE_NAME\n";
}

1;
