# Metrics.pl as the library runs it: the metric file of C, C++, Java and Ada sources against
# hand-counted values, where it is written and logged, and its refusals.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use File::Copy ();
use File::Spec;
use MetricTest;
use StandInTest;
use Test::More;

# The elements of a metric tree by path: kind, line, Class and the metrics asked for.
sub summary {
    my ($tree, @keys) = @_;
    my %out;
    for (elements_of($tree)) {
        my ($path, $e) = @$_;
        my @metrics = map { $e->{metrics}{$_} // '-' } @keys;
        $out{$path} = join ' ', $e->{kind}, $e->{attrs}{Line}, $e->{attrs}{Class} // '', @metrics;
    }
    return \%out;
}

sub well_formed {
    my ($path) = @_;
    my $out = `xmllint --noout "$path" 2>&1`;
    return $? == 0 ? '' : $out;
}

subtest 'Halstead counts and lines of a small C file' => sub {
    my $run = run_metrics(metrics_fixture('halstead.c'));
    is($run->{exit}, 0, 'exit 0') or diag($run->{err});
    my $file = $run->{tree};
    is($file->{kind}, 'FILE', 'a FILE element');
    is($file->{attrs}{Name}, 'halstead.c', 'named after the file');
    is($file->{attrs}{Dir}, File::Spec->rel2abs(File::Basename::dirname(metrics_fixture('halstead.c'))),
       'with its directory');
    # Operators int x3, add(), (), ",", {}, return, +, ";"; operands a, b twice each.
    my %expected = (Lines => 4, Src1 => 4, Src2 => 0, Blank => 0, N1 => 10, n1 => 8, N2 => 4, n2 => 2,
                    N1_N2 => 14, Volume => '46.51', Difficulty => 8, Effort => '372.06');
    is_deeply($file->{metrics}, \%expected, 'file metrics');
    is_deeply(summary($file, qw(VG Statements NestedLevel EXTCOMPCALL EXTVARUSE UnitLines)),
              { add => 'FUNCTION 1  1 1 0 0 0 4' }, 'one function');
    is(well_formed($run->{met}), '', 'xmllint accepts the file');
};

subtest 'code, comment and blank lines' => sub {
    my $run = run_metrics(metrics_fixture('lines.c'));
    is($run->{exit}, 0, 'exit 0') or diag($run->{err});
    my $m = $run->{tree}{metrics};
    is_deeply([@$m{qw(Lines Src1 Src2 Blank)}], [6, 2, 3, 1], 'a directive and code with a comment are code lines');
    is_deeply([@$m{qw(N1 n1 N2 n2)}], [3, 3, 2, 2], 'the directive gives no tokens');
    is_deeply($run->{tree}{items}, [], 'no units');
};

subtest 'statements and nesting of C functions' => sub {
    my $run = run_metrics(metrics_fixture('vg_cases.c'));
    is($run->{exit}, 0, 'exit 0') or diag($run->{err});
    my $all = summary($run->{tree}, qw(Statements NestedLevel));
    my %expected = (
        straight => '2 0', empty_body => '0 0', one_if => '3 1', else_if_chain => '9 1',
        switch_no_default => '7 1', do_while => '5 1', forever => '4 2', nested_loops => '6 3',
        ternary => '1 0', with_goto => '4 1', switch_in_loop => '8 3', kr_style => '3 1',
    );
    for my $name (sort keys %expected) {
        my ($counts) = ($all->{$name} // '') =~ /(\d+ \d+)\z/;
        is($counts, $expected{$name}, "$name: statements and nesting");
    }
    like($run->{out}, qr/vg_cases\.c: 27 units, V\(g\) sum 72$/m, 'the console line');
};

subtest 'functions whose braces balance only inside each branch of a conditional' => sub {
    my $run = run_metrics(metrics_fixture('conditional_braces.c'));
    is($run->{exit}, 0, 'exit 0') or diag($run->{err});
    # Measured on the first branches, as pmccabe measures them; h after them is unchanged.
    is_deeply(summary($run->{tree}, qw(VG Statements NestedLevel UnitLines)),
              { f => 'FUNCTION 2  2 3 1 8', g => 'FUNCTION 11  2 3 1 10', h => 'FUNCTION 22  1 1 0 1' },
              'each function is measured');
};

subtest 'C++: classes, members inside and outside, external variables of project headers' => sub {
    my $header = run_metrics(metrics_fixture('account.h'), vars => { TSP_LANGUAGE => 'CPP' });
    is($header->{exit}, 0, 'the header under a C++ configuration') or diag($header->{err});
    is_deeply(summary($header->{tree}, qw(VG Statements)), {
        'Account'                => 'CLASS 7  - -',
        'Account/Account'        => 'CONSTRUCTOR 9 Account 1 0',
        'Account/~Account'       => 'DESTRUCTOR 10 Account 1 0',
        'Account/balance'        => 'METHOD 11 Account 2 1',
        'Account/History'        => 'CLASS 14  - -',
        'Account/History/last'   => 'METHOD 14 History 1 1',
    }, 'the class holds what its body defines; a struct without member functions is no class');
    my $as_c = run_metrics(metrics_fixture('account.h'), vars => { TSP_LANGUAGE => 'C' });
    ok(!grep({ $_->[1]{kind} eq 'CLASS' } elements_of($as_c->{tree})), 'under a C configuration .h is C');

    my $run = run_metrics(metrics_fixture('account.cpp'));
    is($run->{exit}, 0, 'the source') or diag($run->{err});
    is_deeply(summary($run->{tree}, qw(VG Statements NestedLevel EXTCOMPCALL EXTVARUSE)), {
        deposit       => 'METHOD 5 Account 3 5 1 1 1',
        withdraw      => 'METHOD 15 Account 3 5 2 0 0',
        free_function => 'FUNCTION 26  2 2 0 1 0',
    }, 'members defined outside their class stand at file level with Class; a lambda counts in its function');
};

subtest 'external variables of several project headers, read by one ctags run or by each header alone' => sub {
    my $dir = new_project();
    write_file("$dir/h1.h", "extern int g1;\n");
    write_file("$dir/h2.h", "#include \"h3.h\"\nextern int g2;\n");
    write_file("$dir/h3.h", "extern int g3;\n");
    write_file("$dir/src.c", "#include \"h1.h\"\n#include \"h2.h\"\nint f(void) { return g1 + g2 + g3; }\n");
    my $run = run_metrics("$dir/src.c", dir => $dir);
    is($run->{exit}, 0, 'one run on the headers') or diag($run->{err});
    is(summary($run->{tree}, 'EXTVARUSE')->{f}, 'FUNCTION 3  3', 'the variables of the headers and of the header they include');
    # A ctags that fails on more than one file: each header is read alone.
    my $ctags = do { local $ENV{GRAVIK_CTAGS}; require Ctags; Ctags::program() };
    my $one = write_file("$dir/one-file-ctags", "#!/bin/sh\nfiles=0\nfor a in \"\$@\"; do case \"\$a\" in -*) ;; *) files=\$((files + 1)) ;; esac; done\n"
                                              . "[ \$files -gt 1 ] && exit 1\nexec '$ctags' \"\$@\"\n");
    chmod 0755, $one;
    unlink "$dir/metrics.log";
    $run = run_metrics("$dir/src.c", dir => $dir, env => { GRAVIK_CTAGS => $one });
    is($run->{exit}, 0, 'each header alone') or diag($run->{err});
    is(summary($run->{tree}, 'EXTVARUSE')->{f}, 'FUNCTION 3  3', 'the same variables');
};

subtest 'Java: classes, constructors, nested classes, wildcards' => sub {
    my $run = run_metrics(metrics_fixture('Shapes.java'));
    is($run->{exit}, 0, 'exit 0') or diag($run->{err});
    is_deeply(summary($run->{tree}, qw(VG Statements NestedLevel)), {
        'Shapes'             => 'CLASS 5  - - -',
        'Shapes/Shapes'      => 'CONSTRUCTOR 8 Shapes 1 1 0',
        'Shapes/total'       => 'METHOD 12 Shapes 6 7 1',
        'Shapes/Visitor'     => 'CLASS 26  - - -',
        'Shapes/Base'        => 'CLASS 28  - - -',
        'Shapes/Square'      => 'CLASS 30  - - -',
        'Shapes/Square/side' => 'METHOD 31 Square 2 3 1',
    }, 'methods without a body are no units; an anonymous class counts in its method');
};

subtest 'Ada: a package body with its subprograms' => sub {
    my $run = run_metrics(metrics_fixture('pkg.adb'));
    is($run->{exit}, 0, 'exit 0') or diag($run->{err});
    # Run: 1 + if, and then, elsif, for, exit when, two case alternatives.
    is_deeply(summary($run->{tree}, qw(VG Statements NestedLevel)), {
        'Pkg'       => 'PACKAGE 2  - - -',
        'Pkg/Run'   => 'PROCEDURE 4  8 10 2',
        'Pkg/Value' => 'FUNCTION 24  1 1 0',
    }, 'a nested procedure counts in its procedure');
};

subtest 'one metric file per source, logged with its absolute path' => sub {
    my $dir = new_project();
    mkdir "$dir/a";
    mkdir "$dir/b";
    File::Copy::copy(metrics_fixture('halstead.c'), "$dir/$_/same.c") for qw(a b);
    my $first = run_metrics("$dir/a/same.c", dir => $dir);
    my $second = run_metrics('b/same.c', dir => $dir);
    is($first->{exit} // -1, 0, 'the first source');
    is($second->{exit} // -1, 0, 'the second, relative to the project directory');
    my @lines = split /\n/, $second->{log};
    is(scalar @lines, 2, 'two log lines');
    like($_, qr{^MET \Q$dir\E/metrics/same\.c\.[0-9a-f]{8}\.met\z}, 'an absolute path under METDIR/metrics') for @lines;
    isnt($lines[0], $lines[1], 'two files');
    ok(-f substr($_, 4), 'the file exists') for @lines;
    is_deeply([glob("$dir/metrics/*.tmp")], [], 'no temporary file is left');
};

subtest 'a metric file that holds the same bytes is left as it is, a changed one replaced' => sub {
    my $dir = new_project();
    File::Copy::copy(metrics_fixture('halstead.c'), "$dir/a.c");
    my $first = run_metrics("$dir/a.c", dir => $dir);
    my $met = $first->{met};
    my ($inode, $text) = ((stat $met)[1], read_file($met));
    # The source touched since: a metric file left older than it would be made again at every build.
    utime(time - 100, time - 100, $met) or die "$met: $!";
    my $again = run_metrics("$dir/a.c", dir => $dir);
    is($again->{exit} // -1, 0, 'the second run');
    is($again->{met}, $met, 'the same metric file is logged');
    is((stat $met)[1], $inode, 'the file is not replaced');
    is(read_file($met), $text, 'its bytes');
    cmp_ok((stat $met)[9], '>=', (stat "$dir/a.c")[9], 'its time renewed: not older than its source');
    write_file("$dir/a.c", read_file("$dir/a.c") . "int added(int x) { return x ? 1 : 2; }\n");
    my $changed = run_metrics("$dir/a.c", dir => $dir);
    is($changed->{exit} // -1, 0, 'the run after a change');
    isnt((stat $met)[1], $inode, 'the file is replaced');
    like(read_file($met), qr/<FUNCTION Name="added"/, 'by the new metrics');
    is_deeply([glob("$dir/metrics/*.tmp")], [], 'no temporary file is left');
};

subtest 'names that XML must escape and bytes that are not UTF-8' => sub {
    my $dir = new_project();
    my $name = qq{odd &<"'> caf\xe9.c};
    File::Copy::copy(metrics_fixture('halstead.c'), "$dir/$name") or die $!;
    my $run = run_metrics("$dir/$name", dir => $dir);
    is($run->{exit}, 0, 'exit 0') or diag($run->{err});
    is(well_formed($run->{met}), '', 'xmllint accepts the file');
    my $expected = qq{odd &<"'> caf\xc3\xa9.c};
    is($run->{tree}{attrs}{Name}, $expected, 'the name reads back, Latin-1 made UTF-8');
};

subtest 'the lexers' => sub {
    use lib File::Spec->catdir(installation(), 'scripts', 'lib');
    require Metric;
    my $tokens = sub {
        my ($text, $lang) = @_;
        my ($t) = Metric::lex($text, $lang);
        return join ' ', map { "$_->[0]:$_->[1]" } @$t;
    };
    is($tokens->(qq{return"ab"[0] ? L'x' : u8"y";}, 'C'),
       q{kw:return str:"ab" op:[ num:0 op:] op:? chr:L'x' op:: str:u8"y" op:;}, 'literal prefixes and a keyword before a quote');
    is($tokens->(q!x = R"d(a "}" b)d"; y = 1'000;!, 'CPP'),
       q!id:x op:= str:R"d(a "}" b)d" op:; id:y op:= num:1'000 op:;!, 'a raw string and a digit separator');
    is($tokens->(qq{s = """\n  if (a) { }\n  """; // c \\\nt = 1;}, 'JAVA'),
       qq{id:s op:= str:"""\n  if (a) { }\n  """ op:; id:t op:= num:1 op:;}, 'a text block; no continued line comment');
    is($tokens->(qq{// c \\\nint x;\n#define A(b) \\\n  ((b) && 1)\nint y;}, 'C'),
       q{kw:int id:y op:;}, 'a continued comment and a continued directive give no tokens');
    is($tokens->(qq{C := 'a'; N := X'Length; S := "it""s"; -- IF\nIF A then}, 'ADA'),
       q{id:C op::= chr:'a' op:; id:N op::= id:X op:' id:Length op:; id:S op::= str:"it""s" op:; kw:if id:A kw:then},
       'Ada: a character literal, an attribute, a doubled quote, keywords in any case');
    # Plain code is lexed a few thousand characters at a time: a token across that bound, or
    # before a quote, is one token.
    my $long = 'n' x 5000;
    is($tokens->(qq{int $long;\nx = ${\ ('1' x 5000)};}, 'C'), qq{kw:int id:$long op:; id:x op:= num:${\ ('1' x 5000)} op:;},
       'a name and a number longer than the bound');
    is($tokens->((' ' x 4095) . "->b; x>>=1;\n" . ('a+' x 3000) . "u8'c'", 'CPP'),
       'op:-> id:b op:; id:x op:>>= num:1 op:; ' . ('id:a op:+ ' x 3000) . "chr:u8'c'",
       'a punctuator across the bound; a long line; a prefix after it');
    my (undef, $lines) = Metric::lex(qq{a;\n/* x\n y */\n\n"s\\\nt";\n}, 'C');
    is_deeply([@$lines{qw(Lines Src1 Src2 Blank)}], [6, 3, 2, 1], 'a string over a continued line is code');
    # A source of more tokens than the bound (one line of numbers) is refused, not lexed on.
    my $dir = new_project();
    write_file("$dir/table.c", 'static const int t[] = {' . ('1,' x 40) . "1};\n");
    write_file("$dir/table.adb", 'T : constant Table := (' . ('1,' x 40) . "1);\n");
    no warnings 'once';
    local $Metric::MAX_TOKENS = 50;
    for my $source ("$dir/table.c", "$dir/table.adb") {
        my ($result, $error) = Metric::measure($source);
        ok(!$result, "$source: refused");
        is($error, 'too large to measure: more than 50 tokens', "$source: the reason");
    }
    is(Metric::lex('int x;', 'C') ? 1 : 0, 1, 'a file within the bound is lexed');
};

subtest 'refusals' => sub {
    my $dir = new_project();
    File::Copy::copy(metrics_fixture('halstead.c'), "$dir/ok.c");
    write_file("$dir/notes.txt", "text\n");
    my @cases = (
        ['a missing file', "$dir/missing.c", {}, 1, qr/cannot read the file/],
        ['an unknown extension', "$dir/notes.txt", {}, 1, qr/unknown source language/],
        ['a directory', "$dir/", {}, 1, qr/unknown source language|is a directory/],
        ['a METDIR that is not a directory', "$dir/ok.c", { vars => { METDIR => "$dir/ok.c" } }, 1,
         qr/not a writable directory/],
        ['ctags failing', "$dir/ok.c", { env => { GRAVIK_CTAGS => '/bin/false' } }, 1, qr/failed with status/],
        ['no ctags', "$dir/ok.c", { env => { GRAVIK_CTAGS => "$dir/no-such-ctags" } }, 1, qr/cannot run/],
        ['no LOGFILENAME2', "$dir/ok.c", { without => ['LOGFILENAME2'] }, 96, qr/LOGFILENAME2/],
    );
    for my $case (@cases) {
        my ($what, $source, $opt, $code, $message) = @$case;
        my $run = run_metrics($source, dir => $dir, %$opt);
        is($run->{exit}, $code, "$what: exit $code");
        like($run->{err}, $message, "$what: the reason");
        ok(!defined $run->{met}, "$what: nothing logged");
        unlink "$dir/metrics.log";
    }
    my $run = run_script('Metrics.pl', [], cwd => $dir);
    is($run->{exit}, 2, 'no argument: exit 2');
    $run = run_script('Metrics.pl', ["$dir/none.pl", ''], cwd => $dir);
    is($run->{exit}, 98, 'a missing environment file: exit 98');
    write_file("$dir/broken.pl", "\$METDIR = ;\n");
    $run = run_script('Metrics.pl', ["$dir/broken.pl", ''], cwd => $dir);
    is($run->{exit}, 97, 'an environment file that does not compile: exit 97');
};

done_testing;
