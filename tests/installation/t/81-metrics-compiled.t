# Metric.pm's compiled lexer and bracket matcher (MetricLex, built into the build tree's
# installation) against its Perl ones: the same token lists, line counts, includes, alternative
# branches and bracket pairs for each lexer rule, and the same metric files from Metrics.pl.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use File::Spec;
use MetricTest;
use StandInTest;
use Test::More;

my $built = $ENV{GRAVIK_BUILD_INSTALLATION};
my $lib = defined $built ? File::Spec->catdir($built, 'scripts', 'lib') : undef;
# The build says when it built the extension (GRAVIK_METRIC_COMPILED): then it must be there.
unless (defined $lib && -f File::Spec->catfile($lib, 'MetricLex.pm')) {
    plan skip_all => 'the compiled metric lexer is not built' unless $ENV{GRAVIK_METRIC_COMPILED};
    fail('the metric extension is in the build tree\'s installation');
    done_testing;
    exit;
}
# The source tree's Metric.pm, with the extension of the build tree.
unshift @INC, File::Spec->catdir(installation(), 'scripts', 'lib'), $lib;
require Metric;
unless (ok(do { no warnings 'once'; $Metric::COMPILED }, 'Metric.pm loads the extension')) {
    done_testing;
    exit;
}

my $long = 'n' x 5000;
my @fixtures = (
    ['comments', qq{a /* block\n comment */ b // line\nc /* to the end}],
    ['a line comment continued by a backslash', qq{x; // c \\\n still\ny; // \\ \\\\\nz;}],
    ['strings with escapes and continued lines', qq{s = "a\\"b\\\\" "c\\\nd" "open\nx = "e\\}],
    ['raw strings', q{R"d(a )" b)d" u8R"(x)" LR"xyz(()xyz" uR"(y)" R"no pe(x)no pe" R"(open} . qq{\n"}],
    ['text blocks', qq{s = """\n a \\""" b\n """; t = """ "" """; u = """open\n}],
    ['character literals', qq{c = 'a'; d = '\\''; e = L'x'; f = u8'y'; g = '\\\nh'; i = 'open\nj = '\\}],
    ['literal prefixes and names before quotes', q{u8"a" u"b" U"c" L"d" xL"e" u8x"f" R"g" n'q' U'r'}],
    ['numbers', q{0x1Fu 1.5e+10 .5E-3 0x1p-4 1'000'000 08 1.2.3 x.5 a1e+2 1' 2'' 3'a .e 0b1'0}],
    ['punctuators of every length',
     q{a >>>= b <<= c >>= d >>> e ... f ->* g <=> h :: i -> j ++ k -- l << m >> n <= o >= p == q != r && s}
     . q{ || t += u -= v *= w /= x %= y &= z |= A ^= B .* C ## D # E @ F \ G ~ H ? I : J ; K , L . M}
     . q{ ( ) [ ] { } `$ = >>>>>= ..}],
    ['directives with continued lines and comments',
     qq{#define A \\\n 1 /* c\n */ 2 // tail \\\n more\n  #  include /* x */ "a.h"\n#inc\\\nlude "b.h"\n}
     . qq{x # y\n#include <c.h>\n#include ""\n#include"d.h" // e\n#\n/* c */ #define Z\nw /*\n*/ #v\n}],
    ['conditionals and their alternative branches',
     qq{a;\n#if A\nb;\n#if B\nc;\n#else\nd;\n#endif\ne;\n#elif C\nf;\n#else\ng;\n#endif\nh;\n#ifdef X\n}
     . qq{#else\n#endif\n#endif\n#else\ni;\n#ifndef Y\nj;\n#elifdef Z\n#endif\n#endifx\n#endif// c\nk;\n}],
    ['an open branch at the end', qq{a;\n#if A\nb;\n#else\nc;\n}],
    ['a line of only a backslash', qq{a;\n\\\nb;\n\\\n\\}],
    ['text without a final newline', q{int x = 1}],
    ['empty text', ''],
    ['only blanks and line ends', qq{ \t\f\x0b\r\n\n  }],
    ['bytes of 0x80 and above', qq{caf\xc3\xa9 = \xff\x80x; "\xe9"; 1\xb5; \xa0'x' \x80"y"}],
    ['NUL bytes', qq{a\0b; "x\0y"; '\0' \0}],
    ['keywords and literals', q{if (x) while true NULL nullptr try extends super default switch case do else}
     . q{ for int class yield _Bool var}],
    ['brackets that do not match', q!f(a[b)c]) { ( } ] ) { [ ( ] }!],
    ['statements of every kind',
     q!int f(int a) { if (a) { x(); } else if (b) y(); else { while (c) do z(); while (d); }!
     . q! for (;;) { switch (a) { case 1: case (2): break; default: g(a ? b : c); } } L: goto L;!
     . q! if constexpr (a) {} try { h(); } catch (E e) { k(); } finally { m(); } try (R r = n()) {}!
     . q! List<?> l; Map<? extends K, ?> m2; case A -> q(); { ; } if (a) } void g() const { p(q(r())); }!
     . q! struct S s = { 1 }; h() k1 k2 k3 { } h() k1 k2 k3 k4 { } i() : m(1), n{2} { } ( { )!],
    ['tokens across the bound of a run of plain code',
     (' ' x 4095) . "->b; x>>=1;\n" . ('a+' x 3000) . "u8'c' $long\"s\" " . ('1' x 5000) . "'0"],
);

# The result of a lexer, with the packed lists unpacked for readable differences.
sub lexed {
    my ($list, @rest) = @_;
    return undef unless $list;
    my %l = %$list;
    $l{$_} = [unpack 'N*', $l{$_}] for qw(ids lines);
    return [\%l, @rest];
}

# Foreseen bodies with the names called in order (a set).
sub bodies {
    my ($bodies) = @_;
    return { map { my ($vg, $st, $nest, @called) = unpack 'N*', $bodies->{$_}; ($_ => [$vg, $st, $nest, sort { $a <=> $b } @called]) }
             keys %$bodies };
}

sub same_lexing {
    my ($text, $what) = @_;
    for my $lang (qw(C CPP JAVA)) {
        my $perl = lexed(Metric::_lex_c($text, $lang));
        my $compiled = lexed(Metric::_lex_compiled($text, $lang));
        is_deeply($compiled, $perl, "$what ($lang): the same lexing") or next;
        next unless $perl;
        my $list = (Metric::_lex_c($text, $lang))[0];
        is(unpack('H*', MetricLex::matches($list->{roles})), unpack('H*', Metric::_matches_perl($list)),
           "$what ($lang): the same bracket pairs");
        my $compiled_counts = Metric::halstead($list, $lang);
        my $perl_counts = do { local $Metric::COMPILED = 0; Metric::halstead($list, $lang) };
        is_deeply($compiled_counts, $perl_counts, "$what ($lang): the same Halstead counts");
        my $match = Metric::_matches_perl($list);
        my $perl_bodies = do { local $Metric::COMPILED = 0; Metric::_foresee_c($list, $match, $lang) };
        is_deeply(bodies(Metric::_foresee_c($list, $match, $lang)), bodies($perl_bodies),
                  "$what ($lang): the same bodies foreseen");
    }
}

subtest 'each lexer rule' => sub {
    same_lexing($_->[1], $_->[0]) for @fixtures;
};

subtest 'the sources of the metric tests' => sub {
    for my $path (glob(File::Spec->catfile(File::Spec->rel2abs(File::Basename::dirname(metrics_fixture('x'))), '*'))) {
        next if $path =~ /\.ad[sb]\z/;
        same_lexing(read_file($path), File::Basename::basename($path));
    }
};

subtest 'a text of characters, not bytes, goes to the Perl lexer' => sub {
    my $text = qq{int caf\x{e9} = 1; /* \x{263a} */ s = "\x{263a}";\n};
    my $perl = do { local $Metric::COMPILED = 0; lexed(Metric::_lex($text, 'C')) };
    is_deeply(lexed(Metric::_lex($text, 'C')), $perl, 'the same lexing');
};

subtest 'the token limit' => sub {
    no warnings 'once';
    my $text = join '', map { $_->[1] } @fixtures;
    my ($list) = Metric::_lex_c($text, 'CPP');
    my $count = length $list->{roles};
    for my $max (-1, 0, 1, $count - 1, $count, $count + 1) {
        local $Metric::MAX_TOKENS = $max;
        my ($perl, $compiled) = (lexed(Metric::_lex_c($text, 'CPP')), lexed(Metric::_lex_compiled($text, 'CPP')));
        is(defined $compiled, $max >= $count, "at most $max of $count tokens: lexed or refused");
        is_deeply($compiled, $perl, "at most $max of $count tokens: as the Perl lexer");
    }
    # A hostile source, one line of numbers, is refused at the bound.
    local $Metric::MAX_TOKENS = 1000;
    is(Metric::_lex_compiled('int t[] = {' . ('1,' x 100_000) . '1};', 'C'), undef, 'one line of numbers: refused');
};

subtest 'a body nested deeper than the compiled walk goes' => sub {
    my $dir = new_project();
    my $path = write_file("$dir/deep.c", "int f(int a) {\n" . ("if (a) while (a) " x 3000) . "a--;\n}\nint g(void) { return 1; }\n");
    my ($list) = Metric::_lex_compiled(read_file($path), 'C');
    my $match = MetricLex::matches($list->{roles});
    my $foreseen = Metric::_foresee_c($list, $match, 'C');
    is(scalar keys %$foreseen, 1, 'only the shallow body is foreseen');
    my ($compiled) = Metric::measure($path);
    my ($perl) = do { local $Metric::COMPILED = 0; Metric::measure($path) };
    is(Metric::met_xml($compiled), Metric::met_xml($perl), 'the deep body is measured as in Perl');
    like(Metric::met_xml($compiled), qr/Key="NestedLevel" Value="6000"/, 'at its depth');
};

subtest 'Metrics.pl with and without the extension' => sub {
    local $ENV{GRAVIK_INSTALLATION} = $built;
    my $dir = File::Basename::dirname(metrics_fixture('x'));
    for my $path (glob(File::Spec->catfile(File::Spec->rel2abs($dir), '*'))) {
        my $name = File::Basename::basename($path);
        my $compiled = run_metrics($path);
        my $perl = run_metrics($path, env => { GRAVIK_METRIC_PERL => 1 });
        is($compiled->{exit}, 0, "$name: exit 0") or diag($compiled->{err});
        ok(defined $compiled->{xml} && $compiled->{xml} eq ($perl->{xml} // ''), "$name: the same metric file");
    }
};

done_testing;
