# Ada programs for real: each unit compiled once by its own source node, with the project's
# include folders, a broken unit failing its own node alone; the application binds and links the
# main's closure through gnatbind and gnatlink, with the C runtime when coverage is on.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

plan skip_all => 'gnatmake is not installed' unless grep { -x "$_/gnatmake" } split /:/, $ENV{PATH};

my $project = new_project();
mkdir "$project/$_" for qw(app lib broken);
write_file("$project/lib/counter.ads", "package Counter is\n   function Twice (X : Integer) return Integer;\n"
           . "   function Unused (X : Integer) return Integer;\nend Counter;\n");
write_file("$project/lib/counter.adb", "package body Counter is\n"
           . "   function Twice (X : Integer) return Integer is\n   begin\n      return 2 * X;\n   end Twice;\n"
           . "   function Unused (X : Integer) return Integer is\n   begin\n      return X;\n   end Unused;\n"
           . "end Counter;\n");
write_file("$project/app/main.adb", "with Counter;\nprocedure Main is\nbegin\n"
           . "   if Counter.Twice (21) /= 42 then\n      raise Program_Error;\n   end if;\nend Main;\n");
write_file("$project/broken/bad.adb", "procedure Bad is\nbegin\n   this is not Ada;\nend Bad;\n");
my $log = "$project/node.log";
my %ada = (LP_TARGETDIR => 'HostAda', TSP_LANGUAGE => 'ADA95', CFLAGS => '-g -gnat95', INCLUDE_DIR_LIST => ['lib'],
           CODE_INSERTION => 1, KXCMODE => 1);

sub run_with { return run_node($project, $log, @_) }

my $r = run_with('AdaTSP.pl', 'App', %ada, SOURCES => ['lib/counter.ads', 'lib/counter.adb', 'app/main.adb',
                                                       'broken/bad.adb']);
is($r->{exit}, 0, 'the preparation builds the runtime alone, whatever the sources hold') or diag($r->{err});
unlike($r->{out}, qr/counter|main\.adb|bad\.adb/, 'and compiles no source');

subtest 'each unit by its own node' => sub {
    my %status;
    for my $source (qw(lib/counter.ads lib/counter.adb app/main.adb broken/bad.adb)) {
        my $s = run_with('Source.pl', $source, FILENAME => $source, %ada);
        $status{$source} = $s->{exit};
        like($s->{out}, qr/^gnatmake -c -u -D \Q$project\E\/obj -aI\Q$project\E\/lib -aI\S+\/HostAda\/runtime /m,
             "$source: with the include folders and the runtime's specs") if $source eq 'app/main.adb';
        like($s->{out}, qr/-cargs -g -gnat95 -finstrument-functions --coverage$/m,
             "$source: instrumented, with gnat's coverage") if $source eq 'lib/counter.adb';
    }
    is_deeply(\%status, {'lib/counter.ads' => 0, 'lib/counter.adb' => 0, 'app/main.adb' => 0, 'broken/bad.adb' => 1},
              'a main in another folder than its library compiles; a broken unit fails its own node alone');
    ok(-f "$project/obj/counter.gcno", 'the coverage notes of the library unit');
    like(read_file("$project/obj/counter.zcs") // '', qr/^FN counter__twice T$/m, 'its static coverage file');
};

subtest 'the program' => sub {
    my $l = run_with('Application.pl', 'Ada App', %ada, STAGE => 'cptl', OBJECTS => ['obj/main.o', 'obj/counter.o'],
                     KXL_MAIN_PROCEDURE => 'Main', TESTPROGRAM_ABS => "$project/obj/main");
    is($l->{exit}, 0, 'binds and links') or diag($l->{out}, $l->{err});
    like($l->{out}, qr/^gcc -x c -O2 -fPIC -c \S+gvrt\.c /m, 'the runtime compiled by the C compiler');
    like($l->{out}, qr/^gnatbind -x -aO\Q$project\E\/obj -aO\Q$project\E\/obj\/tsp\/ada main\.ali$/m, 'the compiled closure bound');
    like($l->{out}, qr/^gcc -c -gnatA -gnatWb -gnatiw -gnatws b~main\.adb$/m, 'the binder\'s main compiled without hooks');
    like($l->{out}, qr/^gnatlink -n main\.ali -o \Q$project\E\/obj\/main -rdynamic .*gvrt\.o -ldl --coverage$/m,
         'and linked with the runtime and the coverage library');
    unlike($l->{out}, qr/^gnatmake|gcc -c .*(?<!b~main)\.adb/m, 'no unit compiled again');
    my $e = run_with('Application.pl', 'Ada App', %ada, STAGE => 'e', TESTPROGRAM_ABS => "$project/obj/main",
                     KXL_ON_THE_FLY => 0);
    is($e->{exit}, 0, 'runs') or diag($e->{err});
    like($e->{out}, qr/Ada App: ok \(exit 0\)/, 'to its end');
    my $zcr = read_file("$project/obj/korvexcov.zcr") // '';
    like($zcr, qr/\ADT \S.*\nFT _ada_main\nFT counter__twice\n\z/, 'the functions entered are covered, the main first');
    unlike($zcr, qr/unused|ada__|system__|adainit|adafinal/, 'those never entered, GNAT\'s units and the binder\'s, are not');
    ok(-f "$project/obj/counter.gcda", 'gnat\'s coverage data of the run');
    my $m = run_with('Application.pl', 'Ada App', %ada, STAGE => 'l', OBJECTS => ['obj/counter.o'],
                     KXL_MAIN_PROCEDURE => 'Absent', TESTPROGRAM_ABS => "$project/obj/absent");
    is($m->{exit}, 1, 'a main that is not compiled fails the link');
    like($m->{err}, qr/the main unit absent is not compiled/, 'and says so');
};

done_testing();
