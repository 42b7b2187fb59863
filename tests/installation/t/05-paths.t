# The installation's path helpers give what File::Spec and File::Basename give on Unix.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;
use File::Basename ();
use File::Spec;

use lib File::Spec->catdir(installation(), 'scripts', 'lib');
use Paths;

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

done_testing;
