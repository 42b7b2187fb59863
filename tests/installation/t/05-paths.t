# The installation's path helpers give what File::Spec and File::Basename give on Unix.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;
use File::Basename ();
use File::Spec;

use Cwd ();
use File::Temp ();
use Text::ParseWords ();

use lib File::Spec->catdir(installation(), 'scripts', 'lib');
use Paths;
use Build;

my @paths = ('', '/', '//', '.', './', '..', '../', 'a', 'a/', 'a//', '/a', '/a/', 'a/b', 'a/b/', 'a//b',
             './a', '././a', 'a/./b', 'a/.', 'a/./', '/..', '/../a', '/../../a/b', 'a/../b', '../a/..',
             '/a/b/c.d.e', 'a.c', '.c', 'x/.c', 'a b/c d.c', "a\nb/c", "a/b\n", '/p/q//r/./s/');

subtest 'canonpath, catdir, catfile' => sub {
    for my $p (@paths) {
        is(Paths::canonpath($p), File::Spec->canonpath($p), "canonpath '$p'");
        for my $q ('x', 'x/y', '', '/z', './w', '../v') {
            is(Paths::catfile($p, $q), File::Spec->catfile($p, $q), "catfile '$p' '$q'");
            is(Paths::catdir($p, $q), File::Spec->catdir($p, $q), "catdir '$p' '$q'");
        }
    }
    is(Paths::catfile('x'), File::Spec->catfile('x'), 'catfile of one part');
    is(Paths::catfile('/a', 'b', 'c.o'), File::Spec->catfile('/a', 'b', 'c.o'), 'catfile of three parts');
};

subtest 'dirname and basename' => sub {
    for my $p (grep { length } @paths) {
        is(Paths::dirname($p), File::Basename::dirname($p), "dirname '$p'");
        is(Paths::basename($p), File::Basename::basename($p), "basename '$p'");
        for my $s ('.c', '.e', '.d.e', 'c', '.*', 'a.c') {
            is(Paths::basename($p, $s), File::Basename::basename($p, $s), "basename '$p' '$s'");
        }
    }
    is(Paths::basename('/x/unit.ali', '.ali', '.adb'), File::Basename::basename('/x/unit.ali', '.ali', '.adb'),
       'basename with two suffixes');
};

subtest 'rel2abs and abs2rel' => sub {
    for my $p (@paths) {
        for my $base ('/p', '/p/', '/p/q', '/', '/p/../q', '') {
            is(Paths::rel2abs($p, $base), File::Spec->rel2abs($p, $base), "rel2abs '$p' '$base'") if length $p;
            next unless length $base;
            for my $abs ("/p/$p", "/p/q/$p", "/$p", "/r/$p") {
                is(Paths::abs2rel($abs, $base), File::Spec->abs2rel($abs, $base), "abs2rel '$abs' '$base'");
            }
        }
    }
    is(Paths::abs2rel('a/b', 'a'), File::Spec->abs2rel('a/b', 'a'), 'abs2rel of relative paths');
    is(Paths::rel2abs('x'), File::Spec->rel2abs('x'), 'rel2abs against the current directory');
};

subtest 'realdir resolves symbolic links as abs_path does' => sub {
    my $dir = Cwd::abs_path(File::Temp::tempdir('paths-XXXXXX', TMPDIR => 1, CLEANUP => 1));
    mkdir "$dir/real" or die "$dir/real: $!";
    mkdir "$dir/real/sub" or die "$dir/real/sub: $!";
    symlink("$dir/real", "$dir/abs") or die "symlink: $!";
    symlink('real/sub', "$dir/rel") or die "symlink: $!";
    symlink('abs', "$dir/chain") or die "symlink: $!";
    for my $case ("$dir/real", "$dir/abs", "$dir/rel", "$dir/chain/sub", "$dir/rel/..", "$dir/chain/sub/../sub/.",
                  "$dir//real/", '/', '.') {
        is(Paths::realdir($case), Cwd::abs_path($case), "realdir '$case'");
    }
};

subtest 'the words of a setting are those of shellwords' => sub {
    for my $text ('-O0 -g', '  -O2   -Wall  ', "-I a\t-I b\n", '-DX=1', 'gcc', "-DA='x y' -DB", '-DS="a b"',
                  'a\\ b', "it's", '"', 'a "b c" d', "x\t\ty", ' ') {
        (my $shown = $text) =~ s/\n/\\n/g;
        is_deeply([Build::words($text)], [Text::ParseWords::shellwords($text)], "words '$shown'");
    }
    is_deeply([Build::words('')], [], 'no words of an empty setting');
    is_deeply([Build::words(undef)], [], 'no words of an undefined setting');
};

done_testing;
