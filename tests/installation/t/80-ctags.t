# Ctags.pm's runs of the program: the output and exit status that finish() reads, the program
# that cannot be run (reported when its output is read, by its reason), stopping a run, and the
# caller's END blocks, which the started process never runs. The program is a stand-in script.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

use lib StandInTest::installation() . '/scripts/lib';
use Ctags;

my $dir = new_project();

sub program {
    my ($name, $body) = @_;
    my $path = write_file("$dir/$name", "#!/bin/sh\n$body\n");
    chmod 0755, $path;
    return $path;
}

sub finished {
    my ($program) = @_;
    local $ENV{GRAVIK_CTAGS} = $program;
    my $run = Ctags::start(['--excmd=number'], ["$dir/a.c"]);
    my $lines = eval { Ctags::finish($run) };
    return ($lines, $@, $run);
}

subtest 'what finish() reads of the program' => sub {
    my @cases = (
        ['its lines, without their line ends', program('lines', q{printf 'a\tb\r\nc\n\nlast'}), 0,
         ['a	b', 'c', '', 'last'], undef],
        ['its arguments: the options, then the files', program('args', 'for a in "$@"; do echo "$a"; done'), 0,
         ['--quiet', '--options=NONE', '-f', '-', '--excmd=number', "$dir/a.c"], undef],
        ['an exit code other than 0', program('fails', 'echo partial; exit 3'), 3 << 8, undef,
         qr/^ctags: \Q$dir\E\/fails failed with exit code 3$/],
        ['a signal', program('killed', 'kill -9 $$'), 9, undef, qr/was killed by signal 9$/],
        ['a missing program', "$dir/none", -1, undef, qr/^ctags: cannot run \Q$dir\E\/none: No such file or directory$/],
        ['a file that is not executable', write_file("$dir/plain", "#!/bin/sh\n"), -1, undef,
         qr/^ctags: cannot run \Q$dir\E\/plain: Permission denied$/],
    );
    for my $case (@cases) {
        my ($what, $program, $status, $lines, $error) = @$case;
        my ($got, $died, $run) = finished($program);
        is($run->{status}, $status, "$what: status");
        if ($lines) {
            is_deeply($got, $lines, "$what: the lines");
            is($died, '', "$what: no error");
        } else {
            ok(!$got, "$what: no lines");
            like($died, $error, "$what: the reason");
        }
        is(waitpid($run->{pid}, 0), -1, "$what: the process is reaped");
    }
};

subtest 'stop() ends a run whose output is not wanted' => sub {
    local $ENV{GRAVIK_CTAGS} = program('slow', 'exec sleep 30');
    my $run = Ctags::start([], ["$dir/a.c"]);
    my $began = time;
    Ctags::stop($run);
    cmp_ok(time - $began, '<', 10, 'at once');
    is(waitpid($run->{pid}, 0), -1, 'reaped');
    $ENV{GRAVIK_CTAGS} = "$dir/none";
    $run = Ctags::start([], ["$dir/a.c"]);
    Ctags::stop($run);
    is(waitpid($run->{pid}, 0), -1, 'a program that could not be run: reaped');
};

subtest 'the process that cannot run the program leaves the caller\'s END blocks and output alone' => sub {
    # An END block that the started process ran would be run twice: say, a temporary file
    # removed under the caller.
    my $lib = StandInTest::installation() . '/scripts/lib';
    my $ends = "$dir/ends";
    my $code = 'my $ends = shift; END { open my $f, ">>", $ends; print $f "end\n" } print "before ";'
             . ' $ENV{GRAVIK_CTAGS} = shift; my $run = Ctags::start([], ["a.c"]);'
             . ' print eval { Ctags::finish($run) } ? "ran\n" : $@;';
    open my $perl, '-|', $^X, "-I$lib", '-MCtags', '-e', $code, $ends, "$dir/none" or die "cannot run perl: $!";
    my $out = do { local $/; <$perl> };
    close $perl;
    is($out, "before ctags: cannot run $dir/none: No such file or directory\n", 'the output once');
    is(read_file($ends), "end\n", 'the END block once');
};

done_testing;
