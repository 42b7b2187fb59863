package StandInTest;

# Helpers of the installation tests: run a stand-in script as a real perl child process in a
# project directory and read back what it recorded.

use strict;
use warnings;

use Exporter 'import';
use File::Spec;
use File::Temp ();
use FindBin;
use JSON::PP;
use POSIX ();

our @EXPORT = qw(installation script_path new_project write_file read_file write_control
                 write_env run_script run_node start_script finish_script read_calls zrd_states
                 process_gone);

my $JSON = JSON::PP->new->canonical(1);

sub installation {
    my $dir = $ENV{GRAVIK_INSTALLATION};
    $dir = File::Spec->catdir($FindBin::Bin, File::Spec->updir, File::Spec->updir,
                              File::Spec->updir, 'installation')
        unless defined $dir && length $dir;
    return File::Spec->rel2abs($dir);
}

sub script_path { return File::Spec->catfile(installation(), 'scripts', $_[0]) }

sub new_project { return File::Temp::tempdir('standin-XXXXXX', TMPDIR => 1, CLEANUP => 1) }

sub write_file {
    my ($path, $text) = @_;
    open my $fh, '>:raw', $path or die "cannot write $path: $!";
    print $fh $text;
    close $fh;
    return $path;
}

sub read_file {
    my ($path) = @_;
    open my $fh, '<:raw', $path or return undef;
    local $/;
    my $text = <$fh>;
    close $fh;
    return $text;
}

sub write_control {
    my ($project, $control) = @_;
    return write_file("$project/standin-control.json", $JSON->encode($control));
}

# An environment file as the library writes it: assignments in package main, ending in "1;".
sub write_env {
    my ($project, %vars) = @_;
    my $name = delete $vars{_file} || 'environment_node1.pl';
    my $text = "\$PROJECT_PATH='$project';\n";
    for my $key (sort keys %vars) {
        my $value = $vars{$key};
        if (ref $value eq 'ARRAY') {
            $text .= "\@$key=(" . join(', ', map { "'" . _quote($_) . "'" } @$value) . ");\n";
        } else {
            $text .= "\$$key='" . _quote($value) . "';\n";
        }
    }
    return write_file("$project/$name", $text . "\n1;\n");
}

sub _quote {
    (my $s = shift) =~ s/\\/\\\\/g;
    $s =~ s/'/\\'/g;
    return $s;
}

# Starts a script in the background; standard output and error go to files of the project.
sub start_script {
    my ($script, $args, %opt) = @_;
    my $dir = $opt{cwd} or die 'cwd needed';
    my $tag = $opt{tag} || $$ . '-' . int(rand(1e9));
    my %run = (out => "$dir/.out-$tag", err => "$dir/.err-$tag");
    my $pid = fork;
    die "fork: $!" unless defined $pid;
    if ($pid == 0) {
        chdir $dir or POSIX::_exit(120);
        local %ENV = (%ENV, %{ $opt{env} || {} });
        delete $ENV{$_} for @{ $opt{unset} || [] };
        open STDOUT, '>', $run{out} or POSIX::_exit(121);
        open STDERR, '>', $run{err} or POSIX::_exit(122);
        { exec $^X, script_path($script), @$args; }
        POSIX::_exit(123);
    }
    $run{pid} = $pid;
    return \%run;
}

sub finish_script {
    my ($run) = @_;
    waitpid $run->{pid}, 0;
    my $status = $?;
    my %result = (
        exit   => $status & 127 ? undef : $status >> 8,
        signal => $status & 127,
        out    => read_file($run->{out}),
        err    => read_file($run->{err}),
    );
    unlink $run->{out}, $run->{err};
    return \%result;
}

# Runs a script to its end: { exit, signal, out, err }.
sub run_script { return finish_script(start_script(@_)) }

# Runs a node script in the project: an environment file naming the node, its log file and the
# intermediate directory "obj" (VARS add to them or replace them), the log read back as {log}.
sub run_node {
    my ($project, $log, $script, $node, %vars) = @_;
    unlink $log;
    my $env = write_env($project, NAME => $node, LOGFILENAME => $log, INTDIR => 'obj', %vars);
    my $r = run_script($script, [$env, $node], cwd => $project);
    $r->{log} = read_file($log) // '';
    return $r;
}

# The state of each ZROD:TEST of a report, by name.
sub zrd_states {
    my ($zrd) = @_;
    my %state;
    $state{$1} = $2 while $zrd =~ /<ZROD:TEST name="([^"]*)" state="([^"]*)"/g;
    return \%state;
}

# Whether the process whose pid the file holds has ended (a zombie counts), waited for a moment;
# false as well when the file names no process.
sub process_gone {
    my ($file) = @_;
    my $pid = read_file($file);
    return 0 unless defined $pid && $pid =~ /^\s*(\d+)\s*$/;
    $pid = $1;
    for (1 .. 40) {
        my $stat = read_file("/proc/$pid/stat");
        return 1 if !defined $stat || $stat =~ /^\d+ \(.*\) Z/s;
        select undef, undef, undef, 0.05;
    }
    return 0;
}

sub read_calls {
    my ($project) = @_;
    my $text = read_file("$project/standin-calls.jsonl");
    return [] unless defined $text;
    return [ map { $JSON->decode($_) } split /\n/, $text ];
}

1;
