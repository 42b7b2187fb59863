# Each script and module loads the modules it calls by package name (a module loaded by another
# one today may be left out tomorrow), and a script finds its modules from wherever it is run.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;
use File::Spec;
use File::Temp ();

my $scripts = File::Spec->catdir(installation(), 'scripts');
my @files = (glob("$scripts/*.pl"), glob("$scripts/lib/*.pm"));
# Perl's modules the scripts call by name, and every module of the installation.
my @modules = ((qw(Cwd File::Spec File::Basename File::Path File::Copy File::Find File::Temp POSIX Fcntl Encode
                   Time::HiRes Text::ParseWords JSON::PP IO::Handle Storable Data::Dumper)),
               map { m{([^/]+)\.pm\z} ? $1 : () } glob("$scripts/lib/*.pm"));

subtest 'modules called by name are loaded in the same file' => sub {
    for my $file (@files) {
        my $text = read_file($file);
        $text =~ s/^__END__\n.*//ms;
        (my $own = $file) =~ s{.*/}{};
        $own =~ s/\.pm\z//;
        # The line that finds the modules loads Cwd only for itself.
        $text =~ s/^BEGIN \{.*\}$//m;
        $text =~ s/^\s*#.*$//mg;
        for my $module (grep { $_ ne $own } @modules) {
            next unless $text =~ /(?<![\w:])\Q$module\E(?:::\w+\s*\(|->)/;
            ok($text =~ /(?:^|[\s;{(])(?:use|require)\s+\Q$module\E\b/m, "$file loads $module");
        }
    }
};

# perldoc shows each file's documentation as written: no formatting code it does not know, no
# character it has to guess the encoding of.
subtest 'the documentation of each script and module has no errors' => sub {
    require Pod::Checker;
    for my $file (@files) {
        my $report = '';
        open(my $out, '>', \$report) or die "report: $!";
        my $checker = Pod::Checker->new(-warnings => 0);
        $checker->parse_from_file($file, $out);
        close $out;
        my $errors = $checker->num_errors;    # -1: the file has no documentation
        is($errors < 0 ? 0 : $errors, 0, "$file: no errors in its documentation") or diag($report);
    }
};

subtest 'a script finds its modules through a symbolic link and from a relative path' => sub {
    my $dir = File::Temp::tempdir('loads-XXXXXX', TMPDIR => 1, CLEANUP => 1);
    mkdir "$dir/bin" or die "$dir/bin: $!";
    symlink(script_path('Source.pl'), "$dir/Source.pl") or die "symlink: $!";
    symlink('../Source.pl', "$dir/bin/Source.pl") or die "symlink: $!";
    for my $case (["$dir/Source.pl", 'an absolute link'], ["$dir/bin/Source.pl", 'a relative link to a link']) {
        my $out = `"$^X" "$case->[0]" 2>&1`;
        is($? >> 8, 2, "$case->[1]: the usage exit") or diag($out);
        like($out, qr/^usage: Source\.pl ENVIRONMENT_FILE NODE_NAME$/m, "$case->[1]: the usage text");
    }
    my $out = `cd "$scripts" && "$^X" Source.pl 2>&1`;
    is($? >> 8, 2, 'a relative script path: the usage exit') or diag($out);
    $out = `cd "$dir/bin" && "$^X" Source.pl 2>&1`;
    is($? >> 8, 2, 'a relative link: the usage exit') or diag($out);
};

done_testing;
