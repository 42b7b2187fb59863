# The system-testing tools over real files: typedefsList.pl's header list, the skeleton of
# StartSystemTesting.pl (which then analyses cleanly) and the supervision script SystemTest.pl
# writes from the deployment lines (compiled and loaded by perl).
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

# typedefsList.pl: struct, function-pointer, array and multi-line typedefs, comments passed over.
{
    my $project = new_project();
    mkdir "$project/inc";
    mkdir "$project/inc,bad";
    write_file("$project/inc/api.h", <<'H');
/* typedef int hidden; */
typedef unsigned int count_t;
typedef struct point {
    int x; /* ; */
    int y;
} point_t;
typedef int (*handler_t)(int, const char *);
typedef char name_t[32];
const char *s = "typedef int nottype;";
H
    write_file("$project/inc/notes.txt", "typedef int ignored;\n");
    write_file("$project/inc,bad/x.h", "typedef int skipped;\n");
    write_file("$project/typedeftags", "old,old.h,1,1\n");
    my $env = write_env($project, INCLUDE_DIR_LIST => ['inc', 'inc,bad', 'missing'], _file => 'environment_h.pl');
    my $r = run_script('typedefsList.pl', [$env, 'script'], cwd => $project);
    is($r->{exit}, 0, 'typedefsList.pl succeeds') or diag($r->{err});
    is(read_file("$project/typedeftags"),
       "count_t,$project/inc/api.h,2,2\npoint_t,$project/inc/api.h,3,6\nhandler_t,$project/inc/api.h,7,7\n"
       . "name_t,$project/inc/api.h,8,8\n",
       'one line per typedef with its file and lines; the old list replaced');
    like($r->{err}, qr{inc,bad/x\.h: left out, its name holds a comma}, 'a path with a comma is left out');
    like($r->{err}, qr{missing: cannot read the directory}, 'a missing directory is reported');
}

# typedefsList.pl: the interface files first, each header once, a missing one named.
{
    my $project = new_project();
    mkdir "$project/inc";
    mkdir "$project/api";
    write_file("$project/api/msg.h", "typedef int msg_t;\n");
    write_file("$project/inc/a.h", "typedef int a_t;\n");
    my $env = write_env($project, KXS_INTERFACE_FILES => ['api/msg.h', "$project/inc/a.h", 'gone.h'],
                        INCLUDE_DIR_LIST => ['inc'], _file => 'environment_i.pl');
    my $r = run_script('typedefsList.pl', [$env, 'script'], cwd => $project);
    is($r->{exit}, 0, 'interface files: typedefsList.pl succeeds') or diag($r->{err});
    is(read_file("$project/typedeftags"), "msg_t,$project/api/msg.h,1,1\na_t,$project/inc/a.h,1,1\n",
       'the interface files in list order, a header of an include directory listed once');
    like($r->{err}, qr{\Q$project\E/gone\.h: the interface file cannot be read}, 'a missing interface file is named');
}

# StartSystemTesting.pl: a skeleton that PreproTagSystemTest.pl analyses; never over a script.
{
    my $project = new_project();
    mkdir "$project/api";
    write_file("$project/api/lab.h", "int connect(void);\n");
    write_file("$project/user's.h", "\n");
    my %vars = (FILENAME => "$project/new.zsy", GENERATENEWSCRIPT_TYPE => 'point_t',
                GENERATENEWSCRIPT_APIBN => 'lab', GENERATENEWSCRIPT_APIPATH => "$project/api",
                GENERATENEWSCRIPT_WINSTANCE => 1, GENERATENEWSCRIPT_USERAPI => 1,
                GENERATENEWSCRIPT_TYPEAPI_LIST => ["$project/user's.h"], _file => 'environment_new.pl');
    my $env = write_env($project, %vars);
    my $r = run_script('StartSystemTesting.pl', [$env, 'new.zsy'], cwd => $project);
    is($r->{exit}, 0, 'the skeleton is written') or diag($r->{err});
    my $text = read_file("$project/new.zsy");
    like($text, qr{^INCLUDE "\Q$project\E/api/lab\.h"\nINCLUDE "\Q$project\E/user's\.h"\nINSTANCE lab_1\nSCENARIO point_t_scenario\n}m,
         'API includes, the instance and the scenario of the type');

    $env = write_env($project, FILENAME => "$project/new.zsy", _file => 'environment_zsy.pl');
    $r = run_script('PreproTagSystemTest.pl', [$env, 'new.zsy'], cwd => $project);
    is($r->{exit}, 0, 'the skeleton analyses cleanly') or diag($r->{err});
    like(read_file("$project/new.zsg"), qr{INSTANCE_LIST = \("lab_1"\);.*SCENARIO_TREE = \("point_t_scenario"\);}s,
         'with its instance and scenario');

    $env = write_env($project, %vars);
    $r = run_script('StartSystemTesting.pl', [$env, 'new.zsy'], cwd => $project);
    is($r->{exit}, 1, 'a non-empty script is not replaced');
    like($r->{err}, qr{new\.zsy: the file is not empty}, 'and says so');
    is(read_file("$project/new.zsy"), $text, 'the script is unchanged');

    $env = write_env($project, %vars, FILENAME => "$project/q.zsy", GENERATENEWSCRIPT_TYPEAPI_LIST => ["a\"b.h"]);
    $r = run_script('StartSystemTesting.pl', [$env, 'q.zsy'], cwd => $project);
    is($r->{exit}, 1, 'an include name with a double quote is refused');
    ok(!-e "$project/q.zsy", 'and nothing is written');
}

# SystemTest.pl: the supervision script carries the deployment as data; hostile values stay data.
{
    my $project = new_project();
    my $env = "$project/environment_dep.pl";
    write_file($env, <<"ENV");
\$PROJECT_PATH='$project';
\@VT_DEP_CONF=(
             [
               'drv',
               '',
               0,
               2,
               0,
               'lab\\'s"\@{[ die ]}',
               10000,
               'tmp',
               '',
               '',
               ''
             ],
             [
               'x\\\\y',
               'I1',
               5,
               1,
               3,
               '127.0.0.1',
               10001,
               '',
               'obj',
               'out',
               'start.zri'
             ]
);
\@VT_RDV_CONF=(
             [
               'up',
               3,
             ]
,

);
\$KXS_GENERATE_DEP=1;
\$KXS_GENERATED_ZSV='$project/deploy.zsv';

1;
ENV
    my $r = run_script('SystemTest.pl', [$env, 'System'], cwd => $project);
    is($r->{exit}, 0, 'the supervision script is written') or diag($r->{err});
    my $zsv = "$project/deploy.zsv";
    my $out = `"$^X" -c "$zsv" 2>&1`;
    is($?, 0, 'perl -c passes on it') or diag($out);
    our (@VT_DEP_CONF, @VT_RDV_CONF);
    ok(do($zsv), 'it loads') or diag($@);
    is_deeply(\@VT_DEP_CONF, [['drv', '', 0, 2, 0, 'lab\'s"@{[ die ]}', 10000, 'tmp', '', '', ''],
                              ['x\\y', 'I1', 5, 1, 3, '127.0.0.1', 10001, '', 'obj', 'out', 'start.zri']],
              'the rows read back as typed, quotes and backslashes included');
    is_deeply(\@VT_RDV_CONF, [['up', 3]], 'the rendezvous read back');

    write_file($env, "\$PROJECT_PATH='$project';\n\$KXS_GENERATE_DEP=1;\n1;\n");
    $r = run_script('SystemTest.pl', [$env, 'System'], cwd => $project);
    is($r->{exit}, 96, 'no target file: exit 96');
}

done_testing;
