# PreproTagSystemTest.pl over real .zsy scripts: the .zsg it writes (read back with the
# resource grammar's shape), included files, the rendezvous it collects, and its syntax errors.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use lib "$FindBin::Bin/../../../installation/scripts/lib";
use StandInTest;
use Zsy;
use Test::More;

sub analyse {
    my ($project, $name) = @_;
    my $env = write_env($project, FILENAME => "$project/$name", _file => 'environment_zsy.pl');
    my $r = run_script('PreproTagSystemTest.pl', [$env, 'script'], cwd => $project);
    (my $base = $name) =~ s/\.[^.]*\z//;
    $r->{zsg} = read_file("$project/$base.zsg");
    return $r;
}

my $main = <<'ZSY';
-- calls of the lab API
INCLUDE "common.zhl"
INSTANCE client, server
FAMILY smoke, nightly
SCENARIO login FAMILY smoke
  INSTANCE client
    CALL connect("lab", 80) == 0
    RENDEZVOUS up
  END
  SCENARIO retry FAMILY smoke, nightly
    INSTANCE client, server
      RENDEZVOUS up
      CALL retry() == 1
    END
  END
END
SCENARIO logout
  INSTANCE server
    RENDEZVOUS down
  END
END
ZSY

# The whole result of a script with an include, nested scenarios, families and rendezvous.
{
    my $project = new_project();
    write_file("$project/common.zhl", "INSTANCE monitor\nSCENARIO shared\nEND\n");
    write_file("$project/a.b.zsy", $main);
    my $r = analyse($project, 'a.b.zsy');
    is($r->{exit}, 0, 'a valid script is analysed') or diag($r->{err});
    is($r->{zsg}, <<"ZSG", 'the result is named after the name up to its last dot, in the resource language');
// Analysis result of a system-testing script.
ZSG_FILE = {
  INSTANCE_LIST = ("monitor", "client", "server");
  FAMILY_LIST = ("smoke", "nightly");
  SCENARIO_TREE = ("shared", "login", ("retry"), "logout");
  ZHL_FILE_LIST = ("$project/common.zhl");
  RDV_LIST = {
    RDV = { RDV_NAME = "up"; MEMBERS_LIST = ("client", "server"); SCENARIO = ("login", "login.retry"); };
    RDV = { RDV_NAME = "down"; MEMBERS_LIST = ("server"); SCENARIO = ("logout"); };
  };
};
ZSG
    is($r->{out}, "$project/a.b.zsg\n", 'the result path is printed');
    my @tmp = glob("$project/*.tmp*");
    is_deeply(\@tmp, [], 'no temporary file is left');
}

# The parsed tree keeps what the code generator needs.
{
    my $project = new_project();
    write_file("$project/common.zhl", "\n");
    my $s = Zsy::parse_file(write_file("$project/m.zsy", $main));
    my $section = $s->{scenarios}[0]{sections}[0];
    is_deeply($section->{instances}, ['client'], 'a section keeps its instances');
    is_deeply([map { $_->{kind} } @{ $section->{items} }], ['CALL', 'RENDEZVOUS'], 'items in order');
    is_deeply([@{ $section->{items}[0] }{qw(function args expected line)}], ['connect', '"lab", 80', '0', 7],
              'a call keeps its function, arguments, expected value and line');
    is($s->{scenarios}[0]{children}[0]{path}, 'login.retry', 'a nested scenario is named by its path');
    is_deeply($s->{family_of}, {smoke => ['login', 'login.retry'], nightly => ['login.retry']},
              'each family keeps the paths of its scenarios');
}

# Names and included files that need escaping in the resource language; an include cycle.
{
    my $project = new_project();
    mkdir "$project/inc & \"q\"";
    write_file("$project/inc & \"q\"/x.zhl", "INCLUDE \"../main.zsy\"\nINSTANCE a\n");
    write_file("$project/main.zsy", "INCLUDE \"inc & \"q\"/x.zhl\"\n");
    my $r = analyse($project, 'main.zsy');
    isnt($r->{exit}, 0, 'a double quote inside the included name is a syntax error');

    write_file("$project/main.zsy", "INCLUDE \"inc & \x{e9}/x.zhl\"\n");
    mkdir "$project/inc & \x{e9}";
    write_file("$project/inc & \x{e9}/x.zhl", "INCLUDE \"../main.zsy\"\nINSTANCE a\n");
    $r = analyse($project, 'main.zsy');
    is($r->{exit}, 0, 'an include cycle is read once') or diag($r->{err});
    like($r->{zsg}, qr{ZHL_FILE_LIST = \("\Q$project\E/inc &#26; &#E9;/x\.zhl"\);}, '"&" and bytes above ASCII are escaped');
    like($r->{zsg}, qr{INSTANCE_LIST = \("a"\);}, 'the included file declares');
}

# Syntax errors: "file:line: message", exit 1, no result written (an older one stays as it was).
{
    my @cases = (
        ["SCENARIO s\n  INSTANCE x\n  END\nEND\n", 'main.zsy:2: unknown INSTANCE x'],
        ["INSTANCE a\nSCENARIO s\n  INSTANCE a\n    CALL f( == 1\n  END\nEND\n", 'main.zsy:4: CALL needs the form'],
        ["INSTANCE a\nSCENARIO s\n", 'main.zsy:2: SCENARIO without END'],
        ["END\n", 'main.zsy:1: END without an open SCENARIO or INSTANCE'],
        ["SCENARIO s FAMILY f\nEND\n", 'main.zsy:1: unknown FAMILY f'],
        ["RENDEZVOUS r\n", 'main.zsy:1: RENDEZVOUS outside an INSTANCE section'],
        ["INSTANCE a, a\n", 'main.zsy:1: INSTANCE a declared twice'],
        ["SCENARIO s\nEND\nSCENARIO s\nEND\n", 'main.zsy:3: SCENARIO s declared twice'],
        ["FROB x\n", 'main.zsy:1: unknown statement "FROB"'],
        ["INCLUDE \"missing.zhl\"\n", 'main.zsy:1: cannot read the included file "missing.zhl"'],
        ["INCLUDE \"bad.zhl\"\n", 'bad.zhl:2: SCENARIO without END'],
    );
    for my $case (@cases) {
        my ($text, $message) = @$case;
        my $project = new_project();
        write_file("$project/bad.zhl", "\nSCENARIO open\n");
        write_file("$project/main.zsy", $text);
        write_file("$project/main.zsg", "old\n");
        my $r = analyse($project, 'main.zsy');
        is($r->{exit}, 1, "exit 1: $message");
        like($r->{err}, qr{\A\Q$project\E/\Q$message\E|\A\Q$message\E}m, "message: $message");
        is($r->{zsg}, "old\n", "nothing written: $message");
    }
    my $project = new_project();
    my $r = analyse($project, 'none.zsy');
    is($r->{exit}, 1, 'a missing script fails');
    like($r->{err}, qr{none\.zsy:0: cannot read the script}, 'and says so');
}

done_testing;
