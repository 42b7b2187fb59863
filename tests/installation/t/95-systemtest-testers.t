# Virtual testers built for real: TestScript.pl generates each tester's C program from the
# script for its INSTANCE, gcc builds it with the API object, and SystemTest.pl runs client and
# server, which meet at their rendezvous; a failed call fails the verdict.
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

sub run_system {
    my ($project) = @_;
    write_file("$project/environment_System.pl",
               "\$PROJECT_PATH='$project';\n\$NAME='System';\n\$STAGE='e';\n\$INTDIR='int';\n\$VT_RDV_TIMEOUT=5;\n"
               . "\$LOGFILENAME='$project/System.log';\n"
               . "\@VT_DEP_CONF=(['client','client',0,1,0,'127.0.0.1',10000,'','int','out',''],\n"
               . "               ['server','server',0,1,1,'127.0.0.1',10000,'','int','out','']);\n"
               . "\@VT_RDV_CONF=(['up', 2]);\n1;\n");
    return run_script('SystemTest.pl', ["$project/environment_System.pl", 'System'], cwd => $project);
}

{
    my $project = project(5);
    for my $name (qw(client server)) {
        my $r = build_tester($project, $name);
        is($r->{exit}, 0, "$name: built") or diag($r->{err} . $r->{out});
        ok(-x "$project/out/$name", "$name: the program is in OUTDIR");
        is(read_file("$project/$name.log"), "EXE ./out/$name\nZSD ./int/$name.zsd\n", "$name: program and diagram logged");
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
