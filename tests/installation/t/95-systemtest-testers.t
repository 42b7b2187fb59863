# Virtual testers built for real: TestScript.pl generates each tester's C program from the
# script for its INSTANCE, gcc builds it with the API object, and SystemTest.pl runs client and
# server, which meet at their rendezvous; a failed call fails the verdict. The same deployment
# through a generated supervision script, run by TestScript.pl and post-processed by
# SystemTest.pl, gives the same verdict.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

plan skip_all => 'gcc is not installed' unless grep { -x "$_/gcc" } split /:/, $ENV{PATH};

sub project {
    my ($expected) = @_;
    my $project = new_project();
    write_file("$project/api.h", "int api_add(int a, int b);\nint api_ready(void);\n");
    write_file("$project/api.c", "#include \"api.h\"\nint api_add(int a, int b) { return a + b; }\nint api_ready(void) { return 1; }\n");
    system('gcc', '-c', '-o', "$project/api.o", "$project/api.c") == 0 or die 'cannot build the API';
    write_file("$project/meet.zsy", <<"ZSY");
INCLUDE "api.h"
INSTANCE client, server
SCENARIO meet
  INSTANCE client
    CALL api_add(2, 3) == $expected
    RENDEZVOUS up
  END
  INSTANCE server
    CALL api_ready() == 1
    RENDEZVOUS up
  END
END
ZSY
    return $project;
}

sub build_tester {
    my ($project, $name) = @_;
    write_file("$project/environment_$name.pl",
               "\$PROJECT_PATH='$project';\n\$NAME='$name';\n\$FILENAME='meet.zsy';\n\$INTDIR='int';\n\$OUTDIR='out';\n"
               . "\$LOGFILENAME='$project/$name.log';\n\$VT_INSTANCE='$name';\n\@OBJECTS=('$project/api.o');\n1;\n");
    return run_script('TestScript.pl', ["$project/environment_$name.pl", $name], cwd => $project);
}

my $deployment = "\@VT_DEP_CONF=(['client','client',0,1,0,'127.0.0.1',10000,'','int','out',''],\n"
               . "               ['server','server',0,1,1,'127.0.0.1',10000,'','int','out','']);\n"
               . "\@VT_RDV_CONF=(['up', 2]);\n";

# SystemTest.pl for the node System: `lines` is the rest of its environment.
sub system_test {
    my ($project, $lines) = @_;
    write_file("$project/environment_System.pl",
               "\$PROJECT_PATH='$project';\n\$NAME='System';\n\$INTDIR='int';\n\$VT_RDV_TIMEOUT=5;\n"
               . "\$LOGFILENAME='$project/System.log';\n${lines}1;\n");
    unlink "$project/System.log";
    return run_script('SystemTest.pl', ["$project/environment_System.pl", 'System'], cwd => $project);
}

sub run_system { return system_test($_[0], "\$STAGE='e';\n$deployment") }

# The supervised run: the script generated, run by TestScript.pl, its results post-processed.
sub run_supervised {
    my ($project) = @_;
    my $g = system_test($project, "\$KXS_GENERATE_DEP=1;\n\$KXS_GENERATED_ZSV='sup.zsv';\n$deployment");
    die "cannot generate: $g->{err}" if $g->{exit};
    write_file("$project/environment_sup.pl",
               "\$PROJECT_PATH='$project';\n\$NAME='sup.zsv';\n\$FILENAME='sup.zsv';\n\$STAGE='e';\n\$INTDIR='int';\n"
               . "\$OUTDIR='out';\n\$VT_RDV_TIMEOUT=5;\n\$LOGFILENAME='$project/sup.log';\n1;\n");
    my $run = run_script('TestScript.pl', ["$project/environment_sup.pl", 'sup.zsv'], cwd => $project);
    my $post = system_test($project, "\$STAGE='r';\n\$KXS_POSTPRO_ONLY=1;\n"
                                     . "\@ZRI_LIST=('$project/int/sup.zri', '');\n\@ZTC_LIST=('$project/int/sup.ztc', '');\n");
    return ($run, $post);
}

{
    my $project = project(5);
    for my $name (qw(client server)) {
        my $r = build_tester($project, $name);
        is($r->{exit}, 0, "$name: built") or diag($r->{err} . $r->{out});
        ok(-x "$project/out/$name", "$name: the program is in OUTDIR");
        is(read_file("$project/$name.log"), "EXE ./out/$name\nZSD ./int/$name.zsd\nDUM ./int/$name.c\n",
           "$name: program, diagram and generated source logged");
    }
    like(read_file("$project/int/client.zsd"), qr/\AZSD 1\nINSTANCE client\nSCENARIO meet\nCALL api_add\nRENDEZVOUS up\n\z/,
         'the static sequence diagram of the client');
    unlike(read_file("$project/int/client.c"), qr/api_ready/, 'the client runs only its own section');
    my $r = run_system($project);
    is($r->{exit}, 0, 'the run succeeds') or diag($r->{err});
    like(read_file("$project/int/System.zrd"), qr/state="ok"/, 'both testers passed');
    my $zdf = read_file("$project/int/System.zdf");
    like($zdf, qr/^client#0 ok api_add\(2, 3\) == 5 = 5 \(expected 5\)$/m, 'the client call is traced');
    like($zdf, qr/^RDV up 2$/m, 'they met at the rendezvous');
}

# A failed call fails the verdict; the other tester still ends.
{
    my $project = project(6);
    build_tester($project, $_) for qw(client server);
    my $r = run_system($project);
    is($r->{exit}, 0, 'the failing run itself completes') or diag($r->{err});
    like(read_file("$project/int/System.zrd"), qr/state="failed"/, 'the verdict fails');
    like($r->{err}, qr/occurrence client#0 ended with 1/, 'the failing occurrence is named');
    like(read_file("$project/int/System.zdf"), qr/^END server#1 ok$/m, 'the server passed');
}

# A direct run and a supervised one: the same verdict, from results of the same form; the
# post-processing hands the supervised run's trace file to the testers.
for my $case ([5, 'ok'], [6, 'failed']) {
    my ($expected, $state) = @$case;
    my $project = project($expected);
    build_tester($project, $_) for qw(client server);
    my $direct = run_system($project);
    is($direct->{exit}, 0, "direct run, $state: completes") or diag($direct->{err});
    like(read_file("$project/int/System.zrd"), qr/state="$state"/, "direct run: verdict $state");
    my $directResults = read_file("$project/int/System.ztc");
    my ($run, $post) = run_supervised($project);
    is($run->{exit}, 0, "supervised run, $state: completes") or diag($run->{err});
    is(read_file("$project/sup.log"), "ZRI ./int/sup.zri\nZTC ./int/sup.ztc\n", 'its results are logged');
    is(read_file("$project/int/sup.ztc"), $directResults, 'the same occurrences, checks and exits');
    is($post->{exit}, 0, 'the post-processing completes') or diag($post->{err});
    like(read_file("$project/int/System.zrd"), qr/state="$state"/, "post-processing: verdict $state");
    like($post->{out}, qr/SystemTest\.pl: 2 occurrences, verdict $state/, 'the verdict is printed');
    is(read_file("$project/System.log"), "ZRD ./int/System.zrd\nZTA ./int/sup.zdf\n", 'report and trace logged');
    like(read_file("$project/int/sup.zri"), qr/^RES "client" 0 "meet" (?:ok|failed) "api_add\(2, 3\) == $expected"$/m,
         'each check is a result line');
    like($post->{err}, qr/occurrence client#0: 1 of 1 checks failed/, 'the failing check is named') if $state eq 'failed';
}

# Results that cannot make a verdict fail it, naming the reason; a supervision script that
# cannot run or deploys nothing ends the run.
{
    my $project = project(5);
    mkdir "$project/int" or die "cannot make int: $!";
    write_file("$project/int/bad.zri", "garbage\n");
    for my $case (["\@ZRI_LIST=('$project/int/gone.zri', '');\n", qr/cannot read the result file \Q$project\E\/int\/gone\.zri/],
                  ["\@ZRI_LIST=('');\n\@ZTC_LIST=('');\n", qr/no occurrence ran/],
                  ["\@ZRI_LIST=('$project/int/bad.zri');\n", qr/bad\.zri:1: not a result line/]) {
        my ($lists, $why) = @$case;
        my $r = system_test($project, "\$STAGE='r';\n\$KXS_POSTPRO_ONLY=1;\n$lists");
        is($r->{exit}, 0, 'post-processing completes');
        like(read_file("$project/int/System.zrd"), qr/state="failed"/, 'the verdict fails');
        like($r->{err}, $why, 'the reason is named');
    }
    for my $case (["die 'broken';\n", qr/sup\.zsv: the supervision script cannot be run: broken/],
                  ["our \@VT_DEP_CONF = ();\n1;\n", qr/sup\.zsv: the supervision script has no deployment row/],
                  ["our \@VT_DEP_CONF = (['client','client',0,1,0,'10.1.2.3',10000,'','int','out','']);\n1;\n",
                   qr/deployment row 1 \(client\): the network node 10\.1\.2\.3 is not this machine/]) {
        my ($text, $why) = @$case;
        write_file("$project/sup.zsv", $text);
        write_file("$project/environment_sup.pl", "\$PROJECT_PATH='$project';\n\$NAME='sup.zsv';\n\$FILENAME='sup.zsv';\n"
                                                  . "\$STAGE='e';\n\$INTDIR='int';\n\$LOGFILENAME='$project/sup.log';\n1;\n");
        my $r = run_script('TestScript.pl', ["$project/environment_sup.pl", 'sup.zsv'], cwd => $project);
        is($r->{exit}, 1, 'the supervision script fails');
        like($r->{err}, $why, 'with its reason');
        ok(!-e "$project/sup.log", 'nothing is logged');
    }
}

# A script that does not parse builds nothing.
{
    my $project = project(5);
    write_file("$project/meet.zsy", "SCENARIO s\n  CALL f() == 1\nEND\n");
    my $r = build_tester($project, 'client');
    is($r->{exit}, 1, 'a broken script fails the build');
    like($r->{err}, qr/meet\.zsy:2: CALL outside an INSTANCE section/, 'the error names the line');
    ok(!-e "$project/out/client", 'no program');
}

done_testing();
