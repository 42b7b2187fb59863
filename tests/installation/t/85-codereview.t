# CodeReview.pl as a source node's build runs it: cppcheck on a real C source, the findings kept by
# the rule file, the review file and its log line, and the refusals of a bad rule file.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use File::Basename ();
use File::Spec;
use StandInTest;
use Test::More;

my $fixtures = File::Spec->catdir(File::Basename::dirname(File::Spec->rel2abs(__FILE__)), File::Spec->updir,
                                  'fixtures', 'codereview');

sub rules_xml {
    my (%rule) = @_;    # label => [severity, repeat, ids, param]
    my $text = qq{<?xml version="1.0" encoding="UTF-8"?>\n<rules label="R">\n <group label="C">\n};
    for my $label (sort keys %rule) {
        my ($severity, $repeat, $ids, $param) = @{ $rule{$label} };
        $text .= qq{  <rule label="$label" severity="$severity" repeat="$repeat" cppcheck="$ids"}
               . (defined $param ? qq{ param="$param"} : '') . qq{ errMsg="d"/>\n};
    }
    return $text . " </group>\n</rules>\n";
}

# Runs CodeReview.pl in a new project on a copy of the fixture with the rule file text given.
sub review {
    my ($source, $rules, %opt) = @_;
    my $dir = new_project();
    write_file("$dir/$source", read_file("$fixtures/$source"));
    write_file("$dir/confrule.xml", $rules) if defined $rules;
    my %vars = (FILENAME => $source, MISRA_CONF => 'confrule.xml', INTDIR => 'obj', LOGFILENAME => "$dir/node.log",
                %{ $opt{vars} || {} });
    write_env($dir, %vars);
    my $run = run_script('CodeReview.pl', ["$dir/environment_node1.pl"], cwd => $dir);
    $run->{dir} = $dir;
    $run->{log} = read_file("$dir/node.log") // '';
    ($run->{crc}) = $run->{log} =~ /^CRC (.*)$/m;
    $run->{text} = defined $run->{crc} ? read_file($run->{crc}) : undef;
    $run->{ids} = [ defined $run->{text} ? $run->{text} =~ /^[^#].*\[(\w+)\]$/mg : () ];
    return $run;
}

my %both = (Deref => [2, 0, 'nullPointer'], Uninit => [1, 0, 'uninitvar']);

subtest 'both rules on: a null dereference and two uninitialised reads' => sub {
    my $run = review('faults.c', rules_xml(%both));
    is($run->{exit}, 1, 'an Error rule fired: the step fails') or diag($run->{err});
    is($run->{crc}, "$run->{dir}/obj/faults.crc", 'the review file is logged as CRC, in INTDIR');
    is_deeply($run->{ids}, [qw(nullPointer uninitvar uninitvar)], 'the findings in file order');
    like($run->{text}, qr{^\Q$run->{dir}\E/faults\.c:6:\d+: Error: Deref: Null pointer dereference}m, 'the error line');
    like($run->{text}, qr{^\S+:12:\d+: Warning: Uninit: }m, 'a warning line');
    like($run->{text}, qr{^# 1 error\(s\), 2 warning\(s\)$}m, 'the counts');
    like($run->{out}, qr{1 error\(s\), 2 warning\(s\)}, 'the counts on the console');
};

subtest 'rules off, warnings only, first occurrence' => sub {
    my $off = review('faults.c', rules_xml(Deref => [0, 0, 'nullPointer'], Uninit => [0, 0, 'uninitvar']));
    is($off->{exit}, 0, 'nothing enabled: the step passes') or diag($off->{err});
    is_deeply($off->{ids}, [], 'and reports nothing');
    ok(defined $off->{text}, 'the review file is still written');

    my $warn = review('faults.c', rules_xml(Uninit => [1, 0, 'uninitvar']));
    is($warn->{exit}, 0, 'warnings alone do not fail the step') or diag($warn->{err});
    is_deeply($warn->{ids}, [qw(uninitvar uninitvar)], 'both reads');

    my $once = review('faults.c', rules_xml(Deref => [2, 1, 'nullPointer'], Uninit => [1, 1, 'uninitvar']));
    is_deeply($once->{ids}, [qw(nullPointer uninitvar)], 'repeat 1: one finding per rule');
    like($once->{text}, qr{:12:\d+: Warning}, 'the first of the two reads');
};

subtest 'a parameter exempts names; a severity above 2 is an error' => sub {
    my $run = review('faults.c', rules_xml(Uninit => [5, 0, 'uninitvar', ' y , z']));
    is($run->{exit}, 1, 'severity 5 counts as Error');
    is_deeply($run->{ids}, ['uninitvar'], 'y is exempt, x is not');
    like($run->{text}, qr{Uninitialized variable: x}, 'the finding about x');
};

subtest 'include paths and preprocessor flags reach cppcheck' => sub {
    my $zero = review('clean.cpp', rules_xml(Div => [2, 0, 'zerodiv']),
                      vars => { INCLUDE_DIR_LIST => ["$fixtures/inc"] });
    is($zero->{exit}, 0, 'a clean C++ source passes') or diag($zero->{err});
    is_deeply($zero->{ids}, [], 'without findings');
};

subtest 'a bad rule file fails the step with a clear message and logs nothing' => sub {
    my @cases = (
        ['missing', undef, qr/the rule file \S+confrule\.xml does not exist/],
        ['malformed', qq{<rules label="R">\n <group label="C">\n  <rule label="A"\n</rules>\n},
         qr/the rule file \S+ is not well-formed XML: .* at line \d+/],
        ['no rules', qq{<rules label="R"><group label="C"/></rules>\n}, qr/holds no rule/],
    );
    for my $case (@cases) {
        my ($name, $text, $message) = @$case;
        my $run = review('faults.c', $text);
        is($run->{exit}, 1, "$name: exit 1");
        like($run->{err}, $message, "$name: the reason");
        is($run->{log}, '', "$name: nothing logged");
        ok(!-e "$run->{dir}/obj/faults.crc", "$name: no review file");
    }
    my $unset = review('faults.c', rules_xml(%both), vars => { MISRA_CONF => '' });
    is($unset->{exit}, 1, 'no rule file set: exit 1');
    like($unset->{err}, qr/no rule file is set/, 'with its reason');
};

subtest 'the installation rule file' => sub {
    my $rules = File::Spec->catfile(installation(), 'Common', 'lib', 'confrule.xml');
    my $run = review('faults.c', read_file($rules));
    is($run->{exit}, 1, 'its null-pointer rule is an Error rule') or diag($run->{err});
    is_deeply([ grep { /nullPointer|uninitvar/ } @{ $run->{ids} } ], [qw(nullPointer uninitvar uninitvar)],
              'both faults found');
};

subtest 'a source that is no C or C++ is not reviewed' => sub {
    my $dir = new_project();
    write_file("$dir/x.adb", "procedure X is begin null; end X;\n");
    write_file("$dir/confrule.xml", rules_xml(%both));
    write_env($dir, FILENAME => 'x.adb', MISRA_CONF => 'confrule.xml', INTDIR => 'obj', LOGFILENAME => "$dir/node.log");
    my $run = run_script('CodeReview.pl', ["$dir/environment_node1.pl"], cwd => $dir);
    is($run->{exit}, 0, 'exit 0');
    like($run->{out}, qr/not reviewed/, 'says so');
    ok(!-e "$dir/node.log", 'logs nothing');
};

subtest 'required variables' => sub {
    my $dir = new_project();
    write_env($dir, MISRA_CONF => 'confrule.xml');
    my $run = run_script('CodeReview.pl', ["$dir/environment_node1.pl"], cwd => $dir);
    is($run->{exit}, 96, 'exit 96');
    like($run->{err}, qr/FILENAME INTDIR LOGFILENAME/, 'names them');
};

done_testing;
