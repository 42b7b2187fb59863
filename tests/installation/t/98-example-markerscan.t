# MarkerScan.pl, the script of the example node kind (examples/plugins), run from a scripts
# folder beside the installation's modules as it is installed: the build stage does nothing, the
# execution stage lists the markers and records the list and the report in $LOGFILENAME; a
# source that cannot be read fails the run and records nothing.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use File::Spec;
use File::Temp ();
use Test::More;

my $scripts = File::Spec->catdir(File::Temp::tempdir('markerscan-XXXXXX', TMPDIR => 1, CLEANUP => 1), 'scripts');
mkdir $scripts or die "mkdir $scripts: $!";
symlink File::Spec->catdir(installation(), 'scripts', 'lib'), "$scripts/lib" or die "symlink: $!";
write_file("$scripts/MarkerScan.pl",
           read_file("$FindBin::Bin/../../../examples/plugins/MarkerScan.pl") // die 'no MarkerScan.pl');
$ENV{GRAVIK_INSTALLATION} = File::Spec->catdir($scripts, File::Spec->updir);

sub scan {
    my ($stage, $sources, %files) = @_;
    my $project = new_project();
    mkdir "$project/src";
    write_file("$project/$_", $files{$_}) for keys %files;
    my $env = write_env($project, NAME => 'Scan "1" <a&b>', STAGE => $stage, INTDIR => 'out',
                        LOGFILENAME => "$project/run.log", SOURCES => $sources);
    return ($project, run_script('MarkerScan.pl', [$env, 'Scan "1" <a&b>'], cwd => $project));
}

my $safe = 'Scan__1___a_b_';
for my $case (
    ['markers found', "int f(void); /* TODO: check */\nint g; // FIXME later\nint todo_list; XXX\n",
     "src/a.c:1: TODO check */\nsrc/a.c:2: FIXME later\nsrc/a.c:3: XXX\n", 'failed'],
    ['no marker', "int todo; /* TODOS are words */\n", '', 'ok'],
) {
    my ($what, $source, $list, $state) = @$case;
    my ($project, $r) = scan('er', ['src/a.c'], 'src/a.c' => $source);
    is($r->{exit}, 0, "$what: the scan exits 0 whatever the verdict");
    is(read_file("$project/out/$safe.mks"), $list, "$what: the list");
    like(read_file("$project/out/$safe.zrd"),
         qr{<ZROD:NODE xmlns:ZROD="urn:gravik:zrd:1" kind="test" name="Scan &quot;1&quot; &lt;a&amp;b>" state="$state"/>},
         "$what: the verdict, the node's name escaped");
    is(read_file("$project/run.log"), "MKS $project/out/$safe.mks\nZRD $project/out/$safe.zrd\n",
       "$what: both files recorded, one KIND PATH line each");
}

{
    my ($project, $r) = scan('cptl', ['src/a.c'], 'src/a.c' => "TODO\n");
    is($r->{exit}, 0, 'the build stage exits 0');
    ok(!-e "$project/run.log" && !-e "$project/out", 'the build stage records and writes nothing');
}

{
    my ($project, $r) = scan('er', ['src/a.c', 'src/missing.c'], 'src/a.c' => "TODO\n");
    is($r->{exit}, 1, 'a source that cannot be read fails the run');
    like($r->{err}, qr{MarkerScan: cannot read src/missing\.c}, 'and is named');
    ok(!-e "$project/run.log", 'nothing is recorded');
}

done_testing();
