# The messaging API that StartSystemTesting.pl writes beside a new script: the header and source
# compile, the skeleton analyses cleanly, and a tester built from it with the API runs to an ok
# verdict. A user API, a type that is no identifier and an API file already written leave the
# API alone; names with quotes and backslashes reach the files as typed.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

plan skip_all => 'gcc is not installed' unless grep { -x "$_/gcc" } split /:/, $ENV{PATH};

sub generate {
    my ($project, %vars) = @_;
    my $env = write_env($project, FILENAME => "$project/new.zsy", GENERATENEWSCRIPT_TYPE => 'order_msg',
                        GENERATENEWSCRIPT_APIBN => 'new_api', GENERATENEWSCRIPT_APIPATH => "$project/api",
                        GENERATENEWSCRIPT_WINSTANCE => 0, KXS_INTERFACE_FILES => ["$project/msg.h"],
                        _file => 'environment_new.pl', %vars);
    return run_script('StartSystemTesting.pl', [$env, 'new.zsy'], cwd => $project);
}

sub project {
    my $project = new_project();
    mkdir "$project/api";
    write_file("$project/msg.h", "typedef struct {\n    int id;\n    char text[8];\n} order_msg;\n");
    return $project;
}

# The new script with its API, through to a verdict.
{
    my $project = project();
    my $r = generate($project, GENERATENEWSCRIPT_WINSTANCE => 1);
    is($r->{exit}, 0, 'the script and its API are written') or diag($r->{err});
    like(read_file("$project/api/new_api.h"), qr{#include "\Q$project\E/msg\.h"\n.*int new_api_send\(const order_msg\* message\);}s,
         'the header includes the interface and declares the calls on the type');
    my $script = read_file("$project/new.zsy");
    like($script, qr{^INCLUDE "\Q$project\E/api/new_api\.h"\nINSTANCE new_api_1\nSCENARIO order_msg_scenario\n  INSTANCE new_api_1\n    CALL new_api_send_default\(\) == 0\n    CALL new_api_receive_any\(\) == 1\n  END\nEND\n}m,
         'the instance sends a default message and receives it');
    is(system('gcc', '-Wall', '-Wextra', '-Werror', '-c', '-o', "$project/api.o", "$project/api/new_api.c"), 0,
       'the API compiles without a warning');

    my $env = write_env($project, FILENAME => 'new.zsy', _file => 'environment_zsy.pl');
    $r = run_script('PreproTagSystemTest.pl', [$env, 'new.zsy'], cwd => $project);
    is($r->{exit}, 0, 'the skeleton analyses cleanly') or diag($r->{err});

    write_file("$project/environment_new.pl",
               "\$PROJECT_PATH='$project';\n\$NAME='new';\n\$FILENAME='new.zsy';\n\$INTDIR='int';\n\$OUTDIR='out';\n"
               . "\$LOGFILENAME='$project/new.log';\n\$VT_INSTANCE='0';\n\@OBJECTS=('$project/api.o');\n1;\n");
    $r = run_script('TestScript.pl', ["$project/environment_new.pl", 'new'], cwd => $project);
    is($r->{exit}, 0, 'the tester builds with the API') or diag($r->{err} . $r->{out});
    write_file("$project/environment_System.pl",
               "\$PROJECT_PATH='$project';\n\$NAME='System';\n\$INTDIR='int';\n\$STAGE='e';\n\$VT_RDV_TIMEOUT=5;\n"
               . "\$LOGFILENAME='$project/System.log';\n"
               . "\@VT_DEP_CONF=(['new','0',0,1,0,'127.0.0.1',10000,'','int','out','']);\n\@VT_RDV_CONF=();\n1;\n");
    $r = run_script('SystemTest.pl', ["$project/environment_System.pl", 'System'], cwd => $project);
    is($r->{exit}, 0, 'the run ends') or diag($r->{err});
    like(read_file("$project/int/System.zrd"), qr/state="ok"/, 'the message went through the spool: ok');
}

# The API is left alone: a user API, no message type, or API files already written.
{
    my $project = project();
    my $r = generate($project, GENERATENEWSCRIPT_USERAPI => 1, GENERATENEWSCRIPT_TYPEAPI_LIST => ["$project/msg.h"]);
    is($r->{exit}, 0, 'a user API: the script is written');
    ok(!-e "$project/api/new_api.c", 'and no API');
    unlike(read_file("$project/new.zsy"), qr/CALL/, 'the skeleton calls nothing');

    $project = project();
    $r = generate($project, GENERATENEWSCRIPT_TYPE => '');
    is($r->{exit}, 0, 'no type: the script is written');
    like($r->{err}, qr/no message type, the messaging API is not written/, 'the missing API is named');
    ok(!-e "$project/api/new_api.h", 'and no API is written');

    $project = project();
    write_file("$project/api/new_api.c", "/* mine */\n");
    $r = generate($project);
    is($r->{exit}, 0, 'an API source already written: the rest is written');
    is(read_file("$project/api/new_api.c"), "/* mine */\n", 'the source is kept');
    like($r->{err}, qr{new_api\.c: the file is not empty}, 'and that is said');
    ok(-s "$project/api/new_api.h", 'the header is written');
    like(read_file("$project/new.zsy"), qr{^SCENARIO order_msg_scenario\n  -- CALL new_api_send_default\(\) == 0\n}m,
         'without INSTANCE blocks the calls are offered as comments');
}

# Values as typed: a base name and a directory with a quote and a backslash.
{
    my $project = project();
    my $dir = "$project/it's\\api";
    mkdir $dir;
    my $r = generate($project, GENERATENEWSCRIPT_APIBN => "o'k\\1", GENERATENEWSCRIPT_APIPATH => $dir);
    is($r->{exit}, 0, 'quoted names are written') or diag($r->{err});
    ok(-s "$dir/o'k\\1.h" && -s "$dir/o'k\\1.c", 'the files carry the names as typed');
    like(read_file("$dir/o'k\\1.h"), qr/int o_k_1_send\(const order_msg\* message\);/, 'the calls take an identifier');
    my $include = '#include "' . "$dir/o'k\\1.h" . '"';
    ok(index(read_file("$dir/o'k\\1.c"), $include) >= 0, 'the source includes its header as named');
    is(system('gcc', '-Wall', '-Werror', '-c', '-o', "$project/q.o", "$dir/o'k\\1.c"), 0, 'and compiles');
}

done_testing();
