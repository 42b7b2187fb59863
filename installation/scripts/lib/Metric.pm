package Metric;

# Static metrics of one source file: lexers for C, C++, Java and Ada, units from universal-ctags,
# V(g), statements, nesting, Halstead counts, external calls and variables, and the metric file.
# The documentation is at the end of the file (perldoc Metric.pm).

use strict;
use warnings;
no warnings 'recursion';

use Digest::MD5 ();
use Ctags ();

our $VERSION = '1.00';

# --- Paths (without File::Spec, whose loading costs more than a metric run's own work) ---

# The path made absolute against $base (the current directory when not given); "." and empty
# components are dropped, ".." is kept.
sub absolute {
    my ($path, $base) = @_;
    unless ($path =~ m{\A/}) {
        unless (defined $base && length $base) {
            require Cwd;
            $base = Cwd::getcwd();
        }
        $path = "$base/$path";
    }
    $path =~ s{/(?:\.?/)+}{/}g;
    $path =~ s{/\.\z}{};
    $path =~ s{(?<=.)/\z}{};
    return $path;
}

sub basename { my ($path) = @_; return $path =~ m{([^/]*)/*\z} ? $1 : $path }

sub dirname {
    my ($path) = @_;
    return '.' unless $path =~ m{/};
    (my $dir = $path) =~ s{/+[^/]*/*\z}{};
    return length $dir ? $dir : '/';
}

# --- Languages ---

my %EXTENSION = (
    c => 'C',
    h => 'C',
    cc => 'CPP', cpp => 'CPP', cxx => 'CPP', 'c++' => 'CPP', hh => 'CPP', hpp => 'CPP', hxx => 'CPP', 'h++' => 'CPP',
    java => 'JAVA',
    ads => 'ADA', adb => 'ADA', ada => 'ADA',
);

my %CTAGS_LANGUAGE = (C => 'C', CPP => 'C++', JAVA => 'Java', ADA => 'Ada');

# The language of a source file by its extension ("C", "CPP", "JAVA", "ADA"), undef for any
# other. A ".h" file is C++ under a C++ configuration ($tsp_language "CPP"); ".C" is C++.
sub language_of {
    my ($path, $tsp_language) = @_;
    my ($ext) = $path =~ /\.([^.\/]+)\z/ or return undef;
    return 'CPP' if $ext eq 'C';
    my $lang = $EXTENSION{lc $ext} or return undef;
    return 'CPP' if lc $ext eq 'h' && defined $tsp_language && uc $tsp_language eq 'CPP';
    return $lang;
}

my %KEYWORDS;
{
    my @c = qw(auto break case char const continue default do double else enum extern float for goto if inline
               int long register restrict return short signed sizeof static struct switch typedef union unsigned
               void volatile while _Alignas _Alignof _Atomic _Bool _Complex _Generic _Imaginary _Noreturn
               _Static_assert _Thread_local);
    my @cpp = (grep({ !/^_/ } @c),
               qw(alignas alignof and and_eq asm bitand bitor bool catch char16_t char32_t char8_t class compl
                  concept consteval constexpr constinit const_cast co_await co_return co_yield decltype delete
                  dynamic_cast explicit export friend mutable namespace new noexcept not not_eq operator or or_eq
                  private protected public reinterpret_cast requires static_assert static_cast template this
                  thread_local throw try typeid typename using virtual wchar_t xor xor_eq));
    my @java = qw(abstract assert boolean break byte case catch char class const continue default do double else
                  enum extends final finally float for goto if implements import instanceof int interface long
                  native new package private protected public return short static strictfp super switch
                  synchronized this throw throws transient try void volatile while var yield record sealed permits);
    my @ada = qw(abort abs abstract accept access aliased all and array at begin body case constant declare delay
                 delta digits do else elsif end entry exception exit for function generic goto if in interface is
                 limited loop mod new not null of or others out overriding package pragma private procedure
                 protected raise range record rem renames requeue return reverse select separate some subtype
                 synchronized tagged task terminate then type until use when while with xor);
    $KEYWORDS{C} = { map { $_ => 1 } @c };
    $KEYWORDS{CPP} = { map { $_ => 1 } @cpp };
    $KEYWORDS{JAVA} = { map { $_ => 1 } @java };
    $KEYWORDS{ADA} = { map { $_ => 1 } @ada };
}

# Boolean and null literals are operands, like numbers and strings.
my %LITERAL_WORDS = map { $_ => 1 } qw(true false null nullptr NULL);

my $C_PUNCT = qr{
    >>>= | <<= | >>= | >>> | \.\.\. | ->\* | <=> |
    :: | -> | \+\+ | -- | << | >> | <= | >= | == | != | && | \|\| | \+= | -= | \*= | /= | %= | &= | \|= | \^= |
    \.\* | \#\# |
    [-+*/%=<>!&|^~?:;,.(){}\[\]\#\@\\]
}x;

my $ADA_PUNCT = qr{ => | \.\. | \*\* | := | /= | >= | <= | << | >> | <> | [-&'()*+,./:;<=>|] }x;

# --- Token lists ---

# The most tokens a file may have: a hostile source (one line of millions of numbers) must not
# take the machine's memory. The SQLite amalgamation has 1.1 million.
our $MAX_TOKENS = 2_000_000;

# A file's tokens are packed, some bytes each: "ids" holds a 32-bit index per token into the
# list's table of distinct tokens ("text", "type", "role"; "id" maps a text to its index),
# "lines" a 32-bit line number per token, "roles" one character per token: what the parsers
# look for. The role of a keyword or punctuator they test is a character of its own (below),
# other tokens have the role of their type: "n" a name, "k" a keyword, "o" a punctuator, "l"
# a boolean or null literal, "9" a number, '"' a string, "'" a character literal.
my %KEYWORD_ROLE = (if => 'i', for => 'f', while => 'w', case => 'c', do => 'd', switch => 's', default => 'D',
                    else => 'e', try => 't', extends => 'E', super => 'S');
my %OP_ROLE = ((map { $_ => $_ } split //, '()[]{};:?=>,'),
               '&&' => '&', '||' => '&', '->' => 'a', '>>' => 'g', '>>>' => 'G');
my %TYPE_ROLE = (id => 'n', kw => 'k', op => 'o', lit => 'l', num => '9', str => '"', chr => "'");

sub _token_list {
    my ($lang) = @_;
    return { lang => $lang, ids => '', lines => '', roles => '', text => [], type => [], role => [], id => {} };
}

# The index of a new distinct token. A text has one type: C, C++ and Java names are keywords,
# literals or identifiers by their text, and the lexers give each other text one type.
sub _intern {
    my ($list, $text, $type) = @_;
    unless (defined $type) {
        if ($text =~ /\A[A-Za-z_\$\x80-\xff]/) {
            $type = $LITERAL_WORDS{$text} ? 'lit' : $KEYWORDS{ $list->{lang} }{$text} ? 'kw' : 'id';
        } else {
            $type = $text =~ /\A\.?\d/ ? 'num' : 'op';
        }
    }
    my $role = $type eq 'kw' && $list->{lang} ne 'ADA' ? $KEYWORD_ROLE{$text}
             : $type eq 'op' ? $OP_ROLE{$text} : undef;
    my $id = @{ $list->{text} };
    push @{ $list->{text} }, $text;
    push @{ $list->{type} }, $type;
    push @{ $list->{role} }, $role // $TYPE_ROLE{$type};
    $list->{id}{$text} = $id;
    return $id;
}

# The tokens of a list as [TYPE, TEXT, LINE].
sub _expand {
    my ($list) = @_;
    my ($ids, $lines, $text, $type) = @$list{qw(ids lines text type)};
    return [ map { my $id = vec($ids, $_, 32); [ $type->[$id], $text->[$id], vec($lines, $_, 32) ] }
             0 .. length($list->{roles}) - 1 ];
}

# --- Lexers ---

# Tokens of a source text: a list of [TYPE, TEXT, LINE], TYPE one of "kw", "id", "num", "str",
# "chr", "op", "lit"; Ada keywords are in lower case. Also the line counts (Lines, Src1 code or
# directive, Src2 comment only, Blank), the targets of the #include "..." directives and the
# token index ranges [FIRST, LAST] of the #else and #elif branches of conditionals.
# Preprocessor lines count as code and give no tokens. Undef past $MAX_TOKENS tokens.
sub lex {
    my ($text, $lang) = @_;
    my ($list, @rest) = _lex($text, $lang);
    return undef unless $list;
    return (_expand($list), @rest);
}

# The compiled lexer, bracket matcher, Halstead counting and body walk (MetricLex, built into
# the installation beside this file) when they load and GRAVIK_METRIC_PERL is not set (read once:
# the wrapper's runner loads this module when it starts); they give
# what _lex_c, _matches_perl, _counts and _foresee_c's Perl code give, which stay the reference.
our $COMPILED = !$ENV{GRAVIK_METRIC_PERL} && eval { require MetricLex; 1 };

# The same with the tokens as a packed token list.
sub _lex {
    return _lex_ada($_[0]) if $_[1] eq 'ADA';
    return $COMPILED && !utf8::is_utf8($_[0]) ? _lex_compiled($_[0], $_[1]) : _lex_c($_[0], $_[1]);
}

sub _lex_compiled {
    my $lang = $_[1];
    return MetricLex::lex($_[0], $lang, $KEYWORDS{$lang}, \%LITERAL_WORDS, \%KEYWORD_ROLE, \%OP_ROLE,
                          \%TYPE_ROLE, $MAX_TOKENS);
}

# The line counts from the bit strings of the lines with code and with comments.
sub _line_counts {
    my ($text, $code, $comment) = @_;
    my $lines = ($text =~ tr/\n//);
    $lines++ if length $text && substr($text, -1) ne "\n";
    my $bits = $lines + 1;
    my $bytes = ($bits >> 3) + 1;
    my $c = substr($$code . ("\0" x $bytes), 0, $bytes);
    my $m = substr($$comment . ("\0" x $bytes), 0, $bytes);
    my $src1 = unpack "%32b$bits", $c;
    my $src2 = unpack "%32b$bits", $m & ~$c;
    return { Lines => $lines, Src1 => $src1, Src2 => $src2, Blank => $lines - $src1 - $src2 };
}

# Marks the lines from $first over the text's line ends in the bit string; returns the last line.
sub _span {
    my ($flags, $first, $piece) = @_;
    my $last = $first + ($piece =~ tr/\n//);
    vec($$flags, $_, 1) = 1 for $first .. $last;
    return $last;
}

# Runs of plain code: up to a character that may start a comment, a literal, a directive or a
# continued line, over line ends, at most $RUN_CHARS, so that a token list of a run stays small.
# A run's tokens come with its line ends, which split them into lines.
my $RUN_CHARS = 4096;
my $C_RUN = qr{\G([^/"'#\\]{1,$RUN_CHARS})};
my $C_RUN_TOKEN = qr{
    [ \t\f\x0b\r]*+
    ( [A-Za-z_\$\x80-\xff][\w\$\x80-\xff]*+
    | [(){}\[\];,~?\@]
    | \n
    | (?=[-+*%=<>!&|^:])$C_PUNCT
    | (?:\d|\.\d)(?:[eEpP][-+]|[\w.])*
    | $C_PUNCT
    | . )
}x;

sub _lex_c {
    my $lang = $_[1];
    for my $text ($_[0]) {    # the caller's text, not a copy
        my $list = _token_list($lang);
        my $keywords = $KEYWORDS{$lang};
        my $cpp = $lang eq 'CPP';
        my $c_family = $lang ne 'JAVA';
        my ($table, $roles_of) = @$list{qw(id role)};
        my ($ids, $lines, $roles) = ('', '', '');
        my ($code, $comment) = ('', '');    # bit strings by line
        my (@includes, @alternatives);
        my @conditionals;    # per open #if: whether its #else or #elif branch is reached
        my $alternative;     # the first token index of the outermost alternative branch
        my $line = 1;
        my $bol = 1;    # only blanks since the start of the line
        my %seen;    # the distinct tokens: the table's texts
        # A line end is a token of the runs only, index 0, role "\n".
        push @{ $list->{text} }, "\n";
        push @{ $list->{type} }, 'nl';
        push @{ $list->{role} }, "\n";
        $table->{"\n"} = 0;
        $seen{"\n"} = undef;
        my $add = sub {
            my ($word, $type, $at) = @_;
            my $id = $table->{$word} // _intern($list, $word, $type);
            $seen{$word} = undef;
            $ids .= pack 'N', $id;
            $lines .= pack 'N', $at;
            $roles .= $roles_of->[$id];
        };
        pos($text) = 0;
        my $len = length $text;
        while (pos($text) < $len && length $roles <= $MAX_TOKENS) {
            # Plain code goes a run at a time: its tokens are names, numbers and punctuators. A name
            # or number that ends the run just before a quote may belong to a literal, and the
            # run's last token may go on past its bound: those are lexed one by one below.
            if ($text =~ /$C_RUN/ogc) {
                my $run = $1;
                my @words = $run =~ /$C_RUN_TOKEN/og;
                my $back;
                if (@words && $run =~ /[^ \t\f\x0b\r\n]\z/) {
                    my $end = pos($text);
                    if (length($run) == $RUN_CHARS || ($end < $len && substr($text, $end, 1) =~ /["']/)) {
                        pos($text) = $end - length(pop @words);
                        $back = 1;
                    }
                }
                if (@words) {
                    # New distinct tokens show in the count of those seen.
                    @seen{@words} = ();
                    if (keys %seen > @{ $list->{text} }) {
                        exists $table->{$_} or _intern($list, $_) for @words;
                    }
                    my @id = @$table{@words};
                    my $run_roles = join '', @$roles_of[@id];
                    if (index($run_roles, "\n") < 0) {
                        $bol = 0;
                        vec($code, $line, 1) = 1;
                        $ids .= pack 'N*', @id;
                        $roles .= $run_roles;
                        $lines .= pack('N', $line) x @id;
                    } else {
                        # The line end's index is 0.
                        $ids .= pack 'N*', grep { $_ } @id;
                        my @on_line = split /\n/, $run_roles, -1;
                        for my $k (0 .. $#on_line) {
                            if (my $count = length $on_line[$k]) {
                                vec($code, $line, 1) = 1;
                                $lines .= pack('N', $line) x $count;
                            }
                            $line++ if $k < $#on_line;
                        }
                        $bol = length $on_line[-1] ? 0 : 1;
                        $run_roles =~ tr/\n//d;
                        $roles .= $run_roles;
                    }
                }
                next unless $back;
            }
            # Comments first: most of what ends a run. A C or C++ line comment goes on over a
            # backslash at its line end; a Java one does not.
            if ($c_family ? $text =~ m{\G//(?:[^\n\\]++|\\\n?)*+}gc : $text =~ m{\G//[^\n]*}gc) {
                $line = _span(\$comment, $line, substr($text, $-[0], $+[0] - $-[0]));
                next;
            }
            if ($text =~ m{\G/\*(?:[^*]++|\*(?!/))*+(?:\*/|\z)}gc) {
                $line = _span(\$comment, $line, substr($text, $-[0], $+[0] - $-[0]));
                next;
            }
            if ($text =~ /\G([ \t\f\x0b\r\n]+)/gc) {
                if (my $ends = ($1 =~ tr/\n//)) {
                    $line += $ends;
                    $bol = 1;
                }
                next;
            }
            # Names first, the most frequent tokens; a prefix before a quote starts a literal.
            if ($text =~ /\G([A-Za-z_\$\x80-\xff][\w\$\x80-\xff]*+)(?!["'])/gc) {
                $bol = 0;
                vec($code, $line, 1) = 1;
                $add->($1, undef, $line);
                next;
            }
            # Then punctuators and numbers whose first character starts nothing else.
            if ($text =~ /\G(?=[-+*%=<>!&|^~?:;,(){}\[\]\@])($C_PUNCT)/ogc) {
                $bol = 0;
                vec($code, $line, 1) = 1;
                $add->($1, 'op', $line);
                next;
            }
            if ($text =~ /\G\d(?:[eEpP][-+]|[\w.]|'(?=\w))*/gc) {
                $bol = 0;
                vec($code, $line, 1) = 1;
                $add->(substr($text, $-[0], $+[0] - $-[0]), 'num', $line);
                next;
            }
            if ($c_family && $text =~ /\G\\\n/gc) {
                $line++;
                next;
            }
            if ($c_family && $bol && $text =~ /\G#/gc) {
                # A directive to its line end, over continued lines and comments inside it.
                my $start = $line;
                my $directive = '#';
                while (1) {
                    if ($text =~ /\G([^\n\\\/]+|\/(?![\/*])|\\(?!\n))/gc) {
                        $directive .= $1;
                    } elsif ($text =~ /\G\\\n/gc) {
                        $line++;
                    } elsif ($text =~ m{\G/\*(?:[^*]++|\*(?!/))*+(?:\*/|\z)}gc) {
                        $line = _span(\$comment, $line, substr($text, $-[0], $+[0] - $-[0]));
                        $directive .= ' ';
                    } else {
                        last;    # a line end, a // comment or the end of the text
                    }
                }
                vec($code, $_, 1) = 1 for $start .. $line;
                push @includes, $1 if $directive =~ /^#\s*include\s*"([^"\n]+)"/;
                if ($directive =~ /^#\s*(if|el|endif\b)/) {
                    if ($1 eq 'if') { push @conditionals, 0 }
                    elsif ($1 eq 'el') { $conditionals[-1] = 1 if @conditionals }
                    else { pop @conditionals }
                    my $in = grep { $_ } @conditionals;
                    my $count = length $roles;
                    if ($in && !defined $alternative) {
                        $alternative = $count;
                    } elsif (!$in && defined $alternative) {
                        push @alternatives, [$alternative, $count - 1] if $count - 1 >= $alternative;
                        undef $alternative;
                    }
                }
                next;
            }
            $bol = 0;
            my $at = $line;
            if ($cpp && $text =~ /\G(?:u8|[uUL])?R"([^()\\\s]{0,16})\(.*?\)\1"/gcs) {
                my $piece = substr($text, $-[0], $+[0] - $-[0]);
                $line = _span(\$code, $line, $piece);
                $add->($piece, 'str', $at);
            } elsif (!$c_family && $text =~ /\G"""(?:[^\\]|\\.)*?"""/gcs) {
                my $piece = substr($text, $-[0], $+[0] - $-[0]);
                $line = _span(\$code, $line, $piece);
                $add->($piece, 'str', $at);
            } elsif ($text =~ /\G(?:u8|[uUL])?"(?:[^"\\\n]++|\\(?:\n|.))*+"?/gc) {
                my $piece = substr($text, $-[0], $+[0] - $-[0]);
                $line = _span(\$code, $line, $piece);
                $add->($piece, 'str', $at);
            } elsif ($text =~ /\G(?:u8|[uUL])?'(?:[^'\\\n]++|\\.)*+'?/gc) {
                vec($code, $line, 1) = 1;
                $add->(substr($text, $-[0], $+[0] - $-[0]), 'chr', $at);
            } elsif ($text =~ /\G(?:\d|\.\d)(?:[eEpP][-+]|[\w.]|'(?=\w))*/gc) {
                vec($code, $line, 1) = 1;
                $add->(substr($text, $-[0], $+[0] - $-[0]), 'num', $at);
            } elsif ($text =~ /\G([A-Za-z_\$\x80-\xff][\w\$\x80-\xff]*)/gc) {
                vec($code, $line, 1) = 1;    # a name before a quote that starts no literal
                $add->($1, undef, $at);
            } elsif ($text =~ /\G($C_PUNCT)/ogc) {
                vec($code, $line, 1) = 1;
                $add->($1, 'op', $at);
            } else {
                $text =~ /\G(.)/gcs;
                vec($code, $line, 1) = 1;
                $add->($1, 'op', $at);
            }
        }
        undef $add;
        return undef if length $roles > $MAX_TOKENS;
        my $count = length $roles;
        push @alternatives, [$alternative, $count - 1] if defined $alternative && $count - 1 >= $alternative;
        @$list{qw(ids lines roles)} = ($ids, $lines, $roles);
        return ($list, _line_counts($text, \$code, \$comment), \@includes, \@alternatives);
    }

}

sub _lex_ada {
    for my $text ($_[0]) {    # the caller's text, not a copy
        my $list = _token_list('ADA');
        my $keywords = $KEYWORDS{ADA};
        my ($table, $roles_of) = @$list{qw(id role)};
        my ($ids, $lines, $roles) = ('', '', '');
        my ($code, $comment) = ('', '');
        my $line = 1;
        my ($last_type, $last_text) = ('', '');
        my $add = sub {
            my ($word, $type) = @_;
            my $id = $table->{$word} // _intern($list, $word, $type);
            $ids .= pack 'N', $id;
            $lines .= pack 'N', $line;
            $roles .= $roles_of->[$id];
            ($last_type, $last_text) = ($type, $word);
        };
        pos($text) = 0;
        my $len = length $text;
        while (pos($text) < $len && length $roles <= $MAX_TOKENS) {
            if ($text =~ /\G[ \t\f\x0b\r]+/gc) {
                next;
            }
            if ($text =~ /\G\n/gc) {
                $line++;
                next;
            }
            if ($text =~ /\G--[^\n]*/gc) {
                vec($comment, $line, 1) = 1;
                next;
            }
            vec($code, $line, 1) = 1;
            # A tick after a name, a closing parenthesis or "all" is an attribute; else a
            # character literal when one character and a quote follow.
            my $tick = $last_type eq 'id' || $last_text eq ')' || $last_text eq 'all';
            if ($text =~ /\G"(?:[^"\n]|"")*"?/gc) {
                $add->(substr($text, $-[0], $+[0] - $-[0]), 'str');
            } elsif (!$tick && $text =~ /\G'[^\n]'/gc) {
                $add->(substr($text, $-[0], $+[0] - $-[0]), 'chr');
            } elsif ($text =~ /\G\d[\d_]*(?:#[\w.]*#?)?(?:\.\d[\d_]*)?(?:[eE][-+]?\d[\d_]*)?/gc) {
                $add->(substr($text, $-[0], $+[0] - $-[0]), 'num');
            } elsif ($text =~ /\G([A-Za-z\x80-\xff][\w\x80-\xff]*)/gc) {
                my $word = lc $1;
                if ($keywords->{$word}) {
                    $add->($word, 'kw');
                } else {
                    $add->($1, $word eq 'true' || $word eq 'false' ? 'lit' : 'id');
                }
            } elsif ($text =~ /\G($ADA_PUNCT)/ogc) {
                $add->($1, 'op');
            } else {
                $text =~ /\G(.)/gcs;
                $add->($1, 'op');
            }
        }
        undef $add;
        return undef if length $roles > $MAX_TOKENS;
        @$list{qw(ids lines roles)} = ($ids, $lines, $roles);
        return ($list, _line_counts($text, \$code, \$comment), [], []);
    }

}

# --- Halstead ---

# Operators: keywords, punctuators (a bracket pair counts once, at its opening bracket) and the
# names called (a name followed by "("). Operands: the other names and the literals.
sub halstead {
    my ($list, $lang) = @_;
    my $fold = $lang eq 'ADA';
    my ($text, $type) = @$list{qw(text type)};
    my ($ids, $roles) = (\$list->{ids}, \$list->{roles});
    # Occurrences of each distinct token, and of each name as a call.
    my ($count, $called) = $COMPILED ? MetricLex::counts($$ids, $$roles, scalar @$text) : _counts($ids, $roles);
    my (%operators, %operands);
    my ($n1_total, $n2_total) = (0, 0);
    my %pair = ('(' => '()', '[' => '[]', '{' => '{}');
    for my $id (0 .. $#$count) {
        my $n = $count->[$id] or next;
        my ($y, $t) = ($type->[$id], $text->[$id]);
        if ($y eq 'kw' || $y eq 'op') {
            next if $t eq ')' || $t eq ']' || $t eq '}';
            $operators{ $pair{$t} || $t } += $n;
            $n1_total += $n;
            next;
        }
        if ($y eq 'id' && (my $calls = $called->[$id])) {
            $operators{ ($fold ? lc $t : $t) . '()' } += $calls;
            $n1_total += $calls;
            $n -= $calls;
            next unless $n;
        }
        $operands{ $y eq 'id' && $fold ? lc $t : $t } += $n;
        $n2_total += $n;
    }
    my ($n1, $n2) = (scalar keys %operators, scalar keys %operands);
    my $length = $n1_total + $n2_total;
    my $volume = $n1 + $n2 > 0 ? $length * log($n1 + $n2) / log(2) : 0;
    my $difficulty = $n2 > 0 ? ($n1 / 2) * ($n2_total / $n2) : 0;
    return {
        N1 => $n1_total, N2 => $n2_total, n1 => $n1, n2 => $n2, N1_N2 => $length,
        Volume => $volume, Difficulty => $difficulty, Effort => $difficulty * $volume,
    };
}

# The occurrences of each distinct token and of each name followed by "(", by index.
sub _counts {
    my ($ids, $roles) = @_;
    my (@count, @called);
    for (my $at = 0; $at < length $$ids; $at += 1 << 16) {
        ++$count[$_] for unpack 'N*', substr($$ids, $at, 1 << 16);
    }
    pos($$roles) = 0;
    ++$called[ vec($$ids, $-[0], 32) ] while $$roles =~ /n(?=\()/g;
    return (\@count, \@called);
}

# --- Bodies ---

# For each bracket token its matching bracket's index, packed: 32 bits per token, the index
# plus one (0: unmatched or no bracket).
sub _matches {
    return $COMPILED ? MetricLex::matches($_[0]{roles}) : _matches_perl($_[0]);
}

sub _matches_perl {
    my ($list) = @_;
    my $roles = \$list->{roles};
    my $match = "\0" x (4 * length $$roles);
    my %close = (')' => '(', ']' => '[', '}' => '{');
    my @stack;
    my $open = '';    # the brackets of the stack
    pos($$roles) = 0;
    while ($$roles =~ /[][(){}]/g) {
        my $i = $-[0];
        my $t = substr($$roles, $i, 1);
        if ($t eq '(' || $t eq '[' || $t eq '{') {
            push @stack, $i;
            $open .= $t;
            next;
        }
        my $k = rindex($open, $close{$t});
        next if $k < 0;
        my $o = $stack[$k];
        splice @stack, $k;
        substr($open, $k) = '';
        vec($match, $o, 32) = $i + 1;
        vec($match, $i, 32) = $o + 1;
    }
    return $match;
}

# The tokens outside the alternative branches: a token list (without lines) with "match", and
# "segments" that map it to the full list: [first index in the full list, first index here,
# tokens].
sub _active {
    my ($list, $alternatives) = @_;
    my %active = map { $_ => $list->{$_} } qw(lang text type role id);
    my ($ids, $roles) = ('', '');
    my @segments;
    my $next = 0;
    my $n = length $list->{roles};
    for my $range (@$alternatives, [$n, $n]) {
        my $count = $range->[0] - $next;
        if ($count > 0) {
            push @segments, [$next, length $roles, $count];
            $ids .= substr($list->{ids}, 4 * $next, 4 * $count);
            $roles .= substr($list->{roles}, $next, $count);
        }
        $next = $range->[1] + 1;
    }
    @active{qw(ids roles segments)} = ($ids, $roles, \@segments);
    $active{match} = _matches(\%active);
    return \%active;
}

# The segment of an active list holding the index (FIELD 0: of the full list, 1: of the active
# list), or undef.
sub _segment {
    my ($active, $i, $field) = @_;
    my $segments = $active->{segments};
    my ($lo, $hi) = (0, scalar @$segments);
    while ($lo < $hi) {
        my $mid = ($lo + $hi) >> 1;
        if ($segments->[$mid][$field] <= $i) { $lo = $mid + 1 } else { $hi = $mid }
    }
    return undef unless $lo;
    my $s = $segments->[ $lo - 1 ];
    return $i < $s->[$field] + $s->[2] ? $s : undef;
}

# A full list's index in the active list (undef inside a branch), and back.
sub _active_index {
    my ($active, $i) = @_;
    my $s = _segment($active, $i, 0) or return undef;
    return $s->[1] + $i - $s->[0];
}

sub _full_index {
    my ($active, $k) = @_;
    my $s = _segment($active, $k, 1);
    return $s->[0] + $k - $s->[1];
}

# The index of the first token on or after the line.
sub _first_at_line {
    my ($list, $line) = @_;
    my $lines = \$list->{lines};
    my ($lo, $hi) = (0, length($$lines) >> 2);
    while ($lo < $hi) {
        my $mid = ($lo + $hi) >> 1;
        if (vec($$lines, $mid, 32) < $line) { $lo = $mid + 1 } else { $hi = $mid }
    }
    return $lo;
}

# The index of a tag's name: the token of that name on the tag's line (the last component of a
# qualified name, a destructor's name without "~"); for an operator, the line's first token.
# Undef when the name is not on its line (ctags' names of anonymous classes and lambdas).
sub _name_index {
    my ($list, $tag, $fold) = @_;
    my ($ids, $lines, $text) = (\$list->{ids}, \$list->{lines}, $list->{text});
    my $n = length($$lines) >> 2;
    my $i = _first_at_line($list, $tag->{line});
    my $name = $tag->{name};
    $name =~ s/^.*:://;
    $name =~ s/^~//;
    $name = lc $name if $fold;
    for (my $k = $i; $k < $n && vec($$lines, $k, 32) == $tag->{line}; $k++) {
        my $t = $text->[ vec($$ids, $k, 32) ];
        return $k if ($fold ? lc $t : $t) eq $name;
    }
    return $name =~ /^operator\b/ || $name =~ /^"/ ? $i : undef;
}

# The body of a C, C++ or Java unit: the indexes of its "{" and "}", or () when it has none (a
# declaration). The parameter list is the first "(" after the name; then come qualifiers, K&R
# parameter declarations (C), "throws" (Java) or a constructor's member initializers (C++), and
# the body.
sub _body_c {
    my ($list, $match, $i, $lang) = @_;
    my $n = length $list->{roles};
    $i = index($list->{roles}, '(', $i);
    return () if $i < 0;
    my $m = vec($match, $i, 32) or return ();
    $i = $m;
    while ($i < $n) {
        my $t = substr($list->{roles}, $i, 1);
        if ($t eq '{') {
            $m = vec($match, $i, 32);
            return $m ? ($i, $m - 1) : ();
        }
        if ($t eq ';') {
            return () unless $lang eq 'C';
        } elsif ($t eq '(' || $t eq '[') {
            $m = vec($match, $i, 32) or return ();
            $i = $m - 1;
        } elsif ($t eq ':' && $lang eq 'CPP') {
            # Member initializers, each a name with its arguments in parentheses or braces; the
            # body is the brace that follows no name.
            for ($i++; $i < $n; $i++) {
                $t = substr($list->{roles}, $i, 1);
                return () if $t eq ';';
                next unless $t eq '(' || $t eq '{';
                my $before = substr($list->{roles}, $i - 1, 1);
                $m = vec($match, $i, 32);
                return $m ? ($i, $m - 1) : () if $t eq '{' && $before ne 'n' && $before ne '>';
                return () unless $m;
                $i = $m - 1;
            }
            return ();
        } elsif ($t eq '=' || $t eq '}') {
            return ();    # "= default", "= 0" and the like, or the end of a scope
        }
        $i++;
    }
    return ();
}

my %ADA_HEADER = map { $_ => 1 } qw(procedure function package task protected entry);
my %ADA_NOT_BODY = map { $_ => 1 } qw(new separate abstract null <>);

# The body of an Ada unit or package: the indexes of its "is" and of the "end" that closes it, or
# () for a declaration, a renaming, an instantiation or a separate body.
sub _body_ada {
    my ($list, $i) = @_;
    my ($ids, $text, $type) = (\$list->{ids}, @$list{qw(text type)});
    my $n = length $list->{roles};
    my $depth = 0;
    for (; $i < $n; $i++) {
        my $id = vec($$ids, $i, 32);
        my $t = $text->[$id];
        if ($t eq '(') { $depth++ }
        elsif ($t eq ')') { $depth-- }
        elsif ($depth <= 0 && ($t eq ';' || $t eq 'renames')) { return () }
        elsif ($depth <= 0 && $t eq 'is' && $type->[$id] eq 'kw') { last }
    }
    return () if $i >= $n;
    if ($i + 1 < $n) {
        my $next = $text->[ vec($$ids, $i + 1, 32) ];
        return () if $ADA_NOT_BODY{$next} || $next eq '(';
    }
    my $end = _ada_end($list, $i);
    return defined $end ? ($i, $end) : ();
}

# The "end" that closes the declarative region opened by the "is" at $start.
sub _ada_end {
    my ($list, $start) = @_;
    my ($ids, $text, $type) = (\$list->{ids}, @$list{qw(text type)});
    my @stack = ('decl');
    my $header = 0;    # a subprogram, package, task or protected header waits for its "is"
    my $n = length $list->{roles};
    for (my $i = $start + 1; $i < $n; $i++) {
        my $id = vec($$ids, $i, 32);
        my $t = $text->[$id];
        next unless $type->[$id] eq 'kw' || $t eq ';';
        my $prev = $text->[ vec($$ids, $i - 1, 32) ];
        if ($t eq 'end') {
            pop @stack;
            return $i unless @stack;
            # "end if", "end loop", "end case", "end record", "end select": the word after
            # "end" is no opener.
            $i++ if $i + 1 < $n && $type->[ vec($$ids, $i + 1, 32) ] eq 'kw';
            $header = 0;
        } elsif ($t eq ';') {
            $header = 0;
        } elsif ($ADA_HEADER{$t}) {
            $header = 1 unless $prev eq 'access';
        } elsif ($t eq 'is' && $header) {
            $header = 0;
            my $next = $i + 1 < $n ? $text->[ vec($$ids, $i + 1, 32) ] : '';
            push @stack, 'decl' unless $ADA_NOT_BODY{$next} || $next eq '(';
        } elsif ($t eq 'declare') {
            push @stack, 'decl';
        } elsif ($t eq 'begin') {
            # The statements of a declarative region share its "end".
            push @stack, 'block' unless $stack[-1] eq 'decl';
            $stack[-1] = 'block';
        } elsif ($t eq 'if' || $t eq 'case' || $t eq 'loop' || $t eq 'select') {
            push @stack, $t;
        } elsif ($t eq 'record' && $prev ne 'null') {
            push @stack, $t;
        } elsif ($t eq 'do' && $prev ne 'end') {
            push @stack, $t;    # accept ... do
        }
    }
    return undef;
}

# --- Units ---

# V(g), statements and nesting of the tokens $from .. $to (a C, C++ or Java body without its
# braces).
sub _measure_c {
    my ($list, $match, $from, $to, $lang) = @_;
    my $roles = $list->{roles};
    my $body = $to >= $from ? substr($roles, $from, $to - $from + 1) : '';
    my $vg = 1 + ($body =~ tr/ifwc&//);
    if ($lang eq 'JAVA') {
        # A Java wildcard (List<?>, <? extends T>) is no condition.
        while ($body =~ /\?/g) {
            my $next = substr($roles, $from + $+[0], 1);
            $vg++ unless $next =~ /\A[>,ESgG]\z/;
        }
    } else {
        $vg += ($body =~ tr/?//);
    }
    my $parser = { list => $list, match => $match, to => $to, lang => $lang };
    my ($nested, $statements) = _block($parser, $from, $to + 1, 0);
    return ($vg, $statements, $nested);
}

# The statements from $k up to $end at nesting $level: (deepest nesting in them, statements).
sub _block {
    my ($p, $k, $end, $level) = @_;
    my $roles = \$p->{list}{roles};
    my $to = $p->{to};
    my ($deepest, $count) = ($level, 0);
    while ($k < $end) {
        my $r = substr($$roles, $k, 1);
        my $next;
        if (index('{ifwsdcDet', $r) < 0 && !($r eq 'n' && $k < $to && substr($$roles, $k + 1, 1) eq ':')) {
            $next = _simple($p, $k);
            $count++;
        } else {
            my ($d, $c);
            ($next, $d, $c) = _statement($p, $k, $level);
            $deepest = $d if $d > $deepest;
            $count += $c;
        }
        $k = $next > $k ? $next : $k + 1;
    }
    return ($deepest, $count);
}

# The index after a simple statement from $i: up to its ";" outside brackets; a "}" of the
# enclosing block ends it too (and is not part of it).
sub _simple {
    my ($p, $i) = @_;
    my $roles = \$p->{list}{roles};
    my $to = $p->{to};
    pos($$roles) = $i;
    while ($$roles =~ /[;}(\[{]/g) {
        my $k = $-[0];
        last if $k > $to;
        my $x = substr($$roles, $k, 1);
        return $k + 1 if $x eq ';';
        return $k if $x eq '}';
        my $m = vec($p->{match}, $k, 32);
        pos($$roles) = $m if $m && $m - 1 <= $to;
    }
    return $to + 2;
}

# The role of the token at $k of the parsed range, '' past it.
sub _role_at {
    my ($p, $k) = @_;
    return $k <= $p->{to} ? substr($p->{list}{roles}, $k, 1) : '';
}

sub _skip_group {
    my ($p, $i) = @_;
    return $i + 1 unless $i <= $p->{to} && substr($p->{list}{roles}, $i, 1) eq '(';
    my $m = vec($p->{match}, $i, 32);
    return $m && $m - 1 <= $p->{to} ? $m : $p->{to} + 1;
}

# One statement from $i at nesting $level: (index after it, deepest nesting in it, statements
# in it). Control statements (if, for, while, do, switch) count one and nest their bodies;
# other statements count one at their ";"; blocks, labels, "else" and "try" count nothing.
sub _statement {
    my ($p, $i, $level) = @_;
    my $list = $p->{list};
    my $to = $p->{to};
    return ($to + 1, $level, 0) if $i > $to;
    my $r = substr($list->{roles}, $i, 1);
    if ($r eq '{') {
        my $m = vec($p->{match}, $i, 32);
        my $end = $m && $m - 1 <= $to ? $m - 1 : $to + 1;
        return ($end + 1, _block($p, $i + 1, $end, $level));
    }
    if ($r eq 'i') {
        my $k = $i + 1;
        $k++ if $k <= $to && $list->{text}[ vec($list->{ids}, $k, 32) ] eq 'constexpr';
        my ($next, $deepest, $count) = _statement($p, _skip_group($p, $k), $level + 1);
        $count++;
        $deepest = $level + 1 if $deepest < $level + 1;
        if (_role_at($p, $next) eq 'e') {
            my $else = $next + 1;
            # "else if" continues the chain at the same nesting.
            my $inner = _role_at($p, $else) eq 'i' ? $level : $level + 1;
            my ($after, $d, $c) = _statement($p, $else, $inner);
            $deepest = $d if $d > $deepest;
            $count += $c;
            $next = $after;
        }
        return ($next, $deepest, $count);
    }
    if ($r eq 'f' || $r eq 'w' || $r eq 's') {
        my ($next, $deepest, $count) = _statement($p, _skip_group($p, $i + 1), $level + 1);
        $deepest = $level + 1 if $deepest < $level + 1;
        return ($next, $deepest, $count + 1);
    }
    if ($r eq 'd') {
        my ($next, $deepest, $count) = _statement($p, $i + 1, $level + 1);
        $deepest = $level + 1 if $deepest < $level + 1;
        # Its "while (...)" and ";" belong to it.
        if (_role_at($p, $next) eq 'w') {
            $next = _skip_group($p, $next + 1);
            $next++ if _role_at($p, $next) eq ';';
        }
        return ($next, $deepest, $count + 1);
    }
    if ($r eq 'c' || $r eq 'D') {
        my $k = $i + 1;
        my $depth = 0;
        my $arrow = $p->{lang} eq 'JAVA';
        while ($k <= $to) {
            my $x = substr($list->{roles}, $k, 1);
            if ($x eq '(' || $x eq '[') { $depth++ }
            elsif ($x eq ')' || $x eq ']') { $depth-- }
            elsif ($depth <= 0 && ($x eq ':' || ($x eq 'a' && $arrow))) { last }
            elsif ($depth <= 0 && ($x eq ';' || $x eq '{' || $x eq '}')) { return ($k, $level, 0) }
            $k++;
        }
        return ($k + 1, $level, 0);
    }
    if ($r eq 'e') {
        return ($i + 1, $level, 0);
    }
    if ($r eq 't') {
        my $k = $i + 1;
        $k = _skip_group($p, $k) if _role_at($p, $k) eq '(';    # Java's resources
        my ($next, $deepest, $count) = _statement($p, $k, $level);
        while ($next <= $to) {
            my $h = $list->{text}[ vec($list->{ids}, $next, 32) ];
            last unless $h eq 'catch' || $h eq 'finally';
            my $handler = $h eq 'catch' ? _skip_group($p, $next + 1) : $next + 1;
            my ($after, $d, $c) = _statement($p, $handler, $level);
            $deepest = $d if $d > $deepest;
            $count += $c;
            $next = $after;
        }
        return ($next, $deepest, $count);
    }
    if ($r eq 'n' && _role_at($p, $i + 1) eq ':') {
        return ($i + 2, $level, 0);    # a label
    }
    return (_simple($p, $i), $level, 1);
}

# The distinct names called (followed by "(") in the tokens $from .. $to, through $key; without
# $key their indexes in the list's table, packed.
sub _called {
    my ($list, $from, $to, $key) = @_;
    my ($ids, $text, $roles) = (\$list->{ids}, $list->{text}, \$list->{roles});
    my %called;
    pos($$roles) = $from;
    while ($$roles =~ /n(?=\()/g) {
        last if $-[0] > $to;
        $called{ vec($$ids, $-[0], 32) } = 1;
    }
    return pack 'N*', keys %called unless $key;
    my %names = map { $key->($text->[$_]) => 1 } keys %called;
    return keys %names;
}

# The bodies that C, C++ and Java units will likely have, measured before the units are known:
# each "{" after a parameter list (")", then at most three qualifiers: names or keywords) that
# lies outside such a body. By the index of the "{", packed: V(g), statements and nesting (32 bits
# each), then the names called as _called gives them without a key.
sub _foresee_c {
    my ($list, $match, $lang) = @_;
    return MetricLex::foresee($list->{roles}, $list->{ids}, $match, scalar @{ $list->{text} }, $lang eq 'JAVA' ? 1 : 0,
                              map { $list->{id}{$_} // -1 } qw(constexpr catch finally))
        if $COMPILED;
    my $roles = \$list->{roles};
    my %body;
    my $k = 0;
    while (($k = index($$roles, '{', $k)) >= 0) {
        my $m = vec($match, $k, 32);
        my $j = $k - 1;
        while ($j >= 0 && $k - $j <= 3) {
            my $r = substr($$roles, $j, 1);
            last unless $r eq 'n' || $r eq 'k';
            $j--;
        }
        unless ($m && $j >= 0 && substr($$roles, $j, 1) eq ')') {
            $k++;
            next;
        }
        my ($from, $to) = ($k + 1, $m - 2);
        $body{$k} = pack('N3', _measure_c($list, $match, $from, $to, $lang)) . _called($list, $from, $to);
        $k = $m;
    }
    return \%body;
}

# V(g), statements and nesting of an Ada body: the tokens after its "is" up to its "end".
sub _measure_ada {
    my ($list, $from, $to) = @_;
    my ($ids, $text, $type) = (\$list->{ids}, @$list{qw(text type)});
    my $n = length $list->{roles};
    my ($vg, $statements, $depth, $nested) = (1, 0, 0, 0);
    for my $i ($from .. $to) {
        my $id = vec($$ids, $i, 32);
        my $t = $text->[$id];
        if ($t eq ';') {
            $statements++;
            next;
        }
        next unless $type->[$id] eq 'kw';
        my $prev = $i > 0 ? $text->[ vec($$ids, $i - 1, 32) ] : '';
        my $next = $i < $n - 1 ? $text->[ vec($$ids, $i + 1, 32) ] : '';
        if ($t eq 'elsif' || $t eq 'while' || $t eq 'for' || $t eq 'when'
            || ($t eq 'and' && $next eq 'then') || ($t eq 'or' && $next eq 'else')) {
            $vg++;
        }
        if ($t eq 'if' || $t eq 'case' || $t eq 'loop') {
            if ($prev eq 'end') {
                $depth-- if $depth > 0;
            } else {
                $vg++ if $t eq 'if';
                $depth++;
                $nested = $depth if $depth > $nested;
            }
        }
    }
    return ($vg, $statements, $nested);
}

# --- ctags ---

# The tags of a file: hashes of name, kind (ctags' long kind name), line, end, scope_kind and
# scope. Undef and the reason when ctags cannot run or fails.
sub ctags {
    my ($path, $lang) = @_;
    my ($run, $error) = _ctags_start($lang, $path);
    return $run ? _ctags_read($run) : (undef, $error);
}

# Starts ctags on the files, so that it runs while the file is read and lexed.
sub _ctags_start {
    my ($lang, @paths) = @_;
    my $run = eval {
        Ctags::start([ '--excmd=number', '--fields=+KSnesZ', '--sort=no', '--kinds-C=+px', '--kinds-C++=+px',
                       "--language-force=$CTAGS_LANGUAGE{$lang}" ], \@paths);
    };
    return $run if $run;
    (my $error = $@) =~ s/^ctags: //;
    chomp $error;
    return (undef, $error);
}

sub _ctags_read {
    my ($run) = @_;
    my $lines = eval { Ctags::finish($run) };
    unless ($lines) {
        my $status = $run->{status} // -1;
        return (undef, "$run->{program} failed with status " . ($status >> 8)) unless $status == -1;
        (my $error = $@) =~ s/^ctags: //;
        chomp $error;
        return (undef, $error =~ /^cannot run / ? $error : "cannot run $run->{program}");
    }
    my @tags;
    for my $line (@$lines) {
        my ($name, $fields) = $line =~ /^([^\t]*)\t.*\t\d+;"\t(.*)\z/s or next;
        my @fields = split /\t/, $fields;
        my %tag = (name => $name, kind => shift(@fields) // '');
        for my $f (@fields) {
            my ($key, $value) = $f =~ /^([^:]+):(.*)\z/s or next;
            if ($key eq 'line' || $key eq 'end') {
                $tag{$key} = $value + 0 if $value =~ /^\d+\z/;
            } elsif ($key eq 'scope') {
                @tag{qw(scope_kind scope)} = $value =~ /^([^:]*):(.*)\z/s;
            }
        }
        push @tags, \%tag if defined $tag{line};
    }
    return (\@tags);
}

# --- The file ---

my %UNIT_KINDS = (
    C => { function => 1 },
    CPP => { function => 1 },
    JAVA => { method => 1 },
    ADA => { subprogram => 1 },
);
my %CONTAINER_KINDS = (
    C => {},
    CPP => { class => 1, struct => 1 },
    JAVA => { class => 1, interface => 1, enum => 1, record => 1 },
    ADA => { package => 1, packspec => 1 },
);
my %DECLARATION_KINDS = map { $_ => 1 } qw(prototype externvar subprogspec packspec entryspec taskspec protectspec);

sub _last_component {
    my ($scope, $lang) = @_;
    return '' unless defined $scope;
    my @parts = split($lang eq 'CPP' || $lang eq 'C' ? qr/::/ : qr/\./, $scope);
    return @parts ? $parts[-1] : '';
}

# The "#include "..."" files of a source as a project sees them: beside the includer, in the
# include directories, in the project directory; each once, transitively, at most 200.
sub _project_headers {
    my ($path, $includes, $dirs, $lang) = @_;
    my (@found, %seen);
    my @queue = map { [dirname($path), $_] } @$includes;
    while (my $item = shift @queue) {
        last if @found >= 200;
        my ($from, $name) = @$item;
        for my $dir ($from, @$dirs) {
            my $candidate = absolute($name, $dir);
            next unless -f $candidate && -r _;
            last if $seen{$candidate}++;
            push @found, $candidate;
            my $text = _read($candidate);
            if (defined $text) {
                my (undef, undef, $more) = _lex($text, $lang);
                push @queue, map { [dirname($candidate), $_] } @{ $more || [] };
            }
            last;
        }
    }
    return \@found;
}

sub _read {
    my ($path) = @_;
    open my $fh, '<:raw', $path or return undef;
    local $/;
    my $text = <$fh>;
    close $fh;
    return defined $text ? $text : '';
}

# Measures one source file. Options: language (else by extension), tsp_language,
# include_dirs (absolute). Returns the result, or undef and the reason.
sub measure {
    my ($path, %opt) = @_;
    my $lang = $opt{language} || language_of($path, $opt{tsp_language});
    return (undef, 'unknown source language (extension)') unless $lang;
    return (undef, 'is a directory') if -d $path;
    # ctags first: it runs while the file is read and lexed.
    my ($run, $error) = _ctags_start($lang, $path);
    my $text;
    {
        my $unread = sub {
            Ctags::stop($run) if $run;
            return (undef, "cannot read the file: $_[0]");
        };
        open my $fh, '<:raw', $path or return $unread->("$!");
        local $/;
        $text = <$fh>;
        my $ok = defined $text;
        my $why = "$!";
        close $fh;
        return $unread->($why) unless $ok;
    }
    return (undef, $error) unless $run;
    my ($tokens, $lines, $includes, $alternatives) = _lex($text, $lang);
    undef $text;
    unless ($tokens) {
        Ctags::stop($run);
        return (undef, "too large to measure: more than $MAX_TOKENS tokens");
    }
    # The project headers' external variables come from one more ctags run on all of them,
    # beside the first.
    my ($headers, $headers_run) = ([]);
    if ($lang eq 'C' || $lang eq 'CPP') {
        $headers = _project_headers($path, $includes, $opt{include_dirs} || [], $lang);
        ($headers_run) = _ctags_start($lang, @$headers) if @$headers;
    }
    # What needs no tags is done while ctags runs: the bodies of C, C++ and Java units are
    # foreseen.
    my ($h, $match) = (halstead($tokens, $lang), $lang eq 'ADA' ? '' : _matches($tokens));
    my $foreseen = $lang eq 'ADA' ? {} : _foresee_c($tokens, $match, $lang);
    my $tags;
    ($tags, $error) = _ctags_read($run);
    unless ($tags) {
        Ctags::stop($headers_run) if $headers_run;
        return (undef, $error);
    }
    my $fold = $lang eq 'ADA';
    my $key = sub { $fold ? lc $_[0] : $_[0] };

    # What the file defines, and the external variables it or its project headers declare.
    my (%defined, %defined_var, %extern);
    for my $tag (@$tags) {
        next if $DECLARATION_KINDS{ $tag->{kind} };
        $defined{ $key->($tag->{name}) } = 1;
        $defined_var{ $tag->{name} } = 1 if $tag->{kind} eq 'variable';
    }
    if ($lang eq 'C' || $lang eq 'CPP') {
        $extern{ $_->{name} } = 1 for grep { $_->{kind} eq 'externvar' } @$tags;
        my ($all) = $headers_run ? _ctags_read($headers_run) : ();
        # When the run on all fails, each header alone: one that ctags cannot read adds nothing.
        for my $more ($all ? $all : map { (ctags($_, $lang))[0] } @$headers) {
            $extern{ $_->{name} } = 1 for grep { $_->{kind} eq 'externvar' } @{ $more || [] };
        }
    }

    # Units with bodies, and the containers (classes, packages) that may hold them.
    my (@units, @containers);
    my $active;    # the tokens outside the alternative branches, made when a unit needs them
    my %has_members;    # C++ structs are classes only when they have member functions
    for my $tag (@$tags) {
        next unless $UNIT_KINDS{$lang}{ $tag->{kind} } || $tag->{kind} eq 'prototype';
        my $scope = $tag->{scope_kind} // '';
        $has_members{ _last_component($tag->{scope}, $lang) } = 1 if $scope eq 'struct' || $scope eq 'class';
    }
    for my $tag (@$tags) {
        my $kind = $tag->{kind};
        my $is_container = $CONTAINER_KINDS{$lang}{$kind};
        next unless $is_container || $UNIT_KINDS{$lang}{$kind};
        next if $kind eq 'struct' && !$has_members{ $tag->{name} };
        my $at = _name_index($tokens, $tag, $fold);
        next unless defined $at;
        my %e = (tag => $tag, at => $at, scope_name => _last_component($tag->{scope}, $lang));
        my ($open, $close) = $lang eq 'ADA' ? _body_ada($tokens, $at)
                           : $is_container ? () : _body_c($tokens, $match, $at, $lang);
        if (!defined $open && !$is_container && @$alternatives) {
            # Braces that balance only inside each #if/#else branch: the unit is measured on
            # its first branches, as a compiler with none of the conditions set would see it.
            $active ||= _active($tokens, $alternatives);
            my $k = _active_index($active, $at);
            my ($o, $c) = defined $k ? _body_c($active, $active->{match}, $k, $lang) : ();
            if (defined $o) {
                ($open, $close) = (_full_index($active, $o), _full_index($active, $c));
                @e{qw(list match from to)} = ($active, $active->{match}, $o + 1, $c - 1);
            }
        }
        if ($is_container) {
            next if $lang eq 'ADA' && !defined $open;
            $e{last} = defined $close ? vec($tokens->{lines}, $close, 32) : $tag->{end} // $tag->{line};
            push @containers, \%e;
        } elsif (defined $open) {
            @e{qw(open close)} = ($open, $close);
            $e{last} = vec($tokens->{lines}, $close, 32);
            push @units, \%e;
        }
    }
    undef $active;
    # A unit or class inside another unit's body (a local class's method, a nested subprogram)
    # counts in that unit. Bodies nest or lie apart, so an element is inside one when a body
    # that opened before it closes after it.
    {
        my @opened = sort { $a->[0] <=> $b->[0] } map { [ $_->{open}, $_->{close} ] } @units;
        my ($k, $reach) = (0, -1);
        my %inside;
        for my $e (sort { $a->{at} <=> $b->{at} } @units, @containers) {
            while ($k < @opened && $opened[$k][0] < $e->{at}) {
                $reach = $opened[$k][1] if $opened[$k][1] > $reach;
                $k++;
            }
            $inside{$e} = 1 if $reach > $e->{at};
        }
        @units = grep { !$inside{$_} } @units;
        @containers = grep { !$inside{$_} } @containers;
    }

    # The external variables that the file does not define, by their index in the token table.
    my %extern_id;
    for my $name (keys %extern) {
        next if $defined_var{$name};
        my $id = $tokens->{id}{$name};
        $extern_id{$id} = 1 if defined $id && $tokens->{role}[$id] eq 'n';
    }
    my $vg_sum = 0;
    for my $unit (@units) {
        my $tag = $unit->{tag};
        my ($list, $from, $to) = $unit->{list} ? @$unit{qw(list from to)}
                                               : ($tokens, $unit->{open} + 1, $unit->{close} - 1);
        my $body = $unit->{list} ? undef : $foreseen->{ $unit->{open} };
        my ($vg, $statements, $nested) = $body ? unpack('N3', $body)
            : $lang eq 'ADA' ? _measure_ada($tokens, $from, $to)
            : _measure_c($list, $unit->{list} ? $unit->{match} : $match, $from, $to, $lang);
        $vg_sum += $vg;
        # The names called and the external variables used.
        my (%calls, %vars);
        my ($ids, $text) = (\$list->{ids}, $list->{text});
        for my $t ($body ? @$text[ unpack 'x12 N*', $body ] : _called($list, $from, $to, $key)) {
            $calls{$t} = 1 unless $defined{$t};
        }
        if (%extern_id) {
            $vars{$_} = 1 for grep { exists $extern_id{$_} } unpack 'N*', substr($$ids, 4 * $from, 4 * ($to - $from + 1));
        }
        my ($kind, $class) = ('FUNCTION', '');
        my $scope = $tag->{scope_kind} // '';
        if ($lang eq 'ADA') {
            my $word = $unit->{at} > 0 ? $tokens->{text}[ vec($tokens->{ids}, $unit->{at} - 1, 32) ] : '';
            $kind = $word eq 'procedure' ? 'PROCEDURE' : 'FUNCTION';
        } elsif ($scope =~ /^(?:class|struct|interface|enum|record)\z/) {
            $class = $unit->{scope_name};
            (my $bare = $tag->{name}) =~ s/^.*:://;
            $kind = $bare =~ /^~/ ? 'DESTRUCTOR' : $bare eq $class ? 'CONSTRUCTOR' : 'METHOD';
        }
        $unit->{element} = {
            kind => $kind, name => $tag->{name}, line => $tag->{line}, class => $class, items => [],
            metrics => [
                [VG => $vg], [Statements => $statements], [NestedLevel => $nested],
                [EXTCOMPCALL => scalar keys %calls], [EXTVARUSE => scalar keys %vars],
                [UnitLines => $unit->{last} - $tag->{line} + 1],
            ],
        };
    }
    for my $c (@containers) {
        $c->{element} = { kind => $lang eq 'ADA' ? 'PACKAGE' : 'CLASS', name => $c->{tag}{name},
                          line => $c->{tag}{line}, metrics => [], items => [] };
    }
    # Each element goes into the innermost container that spans it and that its scope names.
    my @top;
    for my $e (sort { $a->{at} <=> $b->{at} } @containers, @units) {
        my $parent;
        for my $c (@containers) {
            next if $c == $e || $e->{tag}{line} < $c->{tag}{line} || $e->{tag}{line} > $c->{last};
            next unless $key->($c->{tag}{name}) eq $key->($e->{scope_name});
            $parent = $c if !$parent || $c->{at} > $parent->{at};
        }
        push @{ $parent ? $parent->{element}{items} : \@top }, $e->{element};
    }
    # A package without units says nothing. Classes stay: members defined in other files are
    # attached to them.
    my $prune;
    $prune = sub {
        my ($items) = @_;
        @$items = grep { $prune->($_->{items}); $_->{kind} ne 'PACKAGE' || @{ $_->{items} } } @$items;
    };
    $prune->(\@top);
    undef $prune;

    return {
        path => $path, language => $lang, items => \@top, units => scalar @units, vg_sum => $vg_sum,
        metrics => [
            (map { [$_ => $lines->{$_}] } qw(Lines Src1 Src2 Blank)),
            (map { [$_ => $h->{$_}] } qw(N1 N2 n1 n2 N1_N2 Volume Difficulty Effort)),
        ],
    };
}

# --- The metric file ---

sub _number {
    my ($value) = @_;
    return "$value" if $value =~ /\A-?[0-9]{1,15}\z/;
    return "$value" if $value == int $value && abs($value) < 1e15;
    my $text = sprintf '%.2f', $value;
    $text =~ s/\.?0+\z//;
    return $text;
}

# Bytes as UTF-8 text: valid UTF-8 stays, other bytes are read as Latin-1; characters XML does
# not allow become "?", and the markup characters are escaped.
sub _xml_text {
    my ($bytes) = @_;
    # Printable ASCII without markup characters stays as it is.
    return $bytes unless $bytes =~ /[^\x20\x21\x23-\x25\x27-\x3b\x3d\x3f-\x7e]/;
    my $text = $bytes;
    unless (utf8::decode($text)) {
        $text = $bytes;
    }
    $text =~ s/[^\x09\x0a\x0d\x20-\x{d7ff}\x{e000}-\x{fffd}\x{10000}-\x{10ffff}]/?/g;
    $text =~ s/&/&amp;/g;
    $text =~ s/</&lt;/g;
    $text =~ s/>/&gt;/g;
    $text =~ s/"/&quot;/g;
    $text =~ s/\t/&#9;/g;
    $text =~ s/\n/&#10;/g;
    $text =~ s/\r/&#13;/g;
    utf8::encode($text);
    return $text;
}

sub _xml_element {
    my ($out, $e, $indent) = @_;
    my $pad = ' ' x $indent;
    my $attrs = 'Name="' . _xml_text($e->{name}) . '"';
    $attrs .= ' Dir="' . _xml_text($e->{dir}) . '"' if defined $e->{dir};
    $attrs .= qq{ Line="$e->{line}"};
    $attrs .= ' Class="' . _xml_text($e->{class}) . '"' if length($e->{class} // '');
    $$out .= "$pad<$e->{kind} $attrs>\n";
    if (@{ $e->{metrics} }) {
        $$out .= "$pad <METRICS>";
        $$out .= qq{<METRIC Key="$_->[0]" Value="} . _number($_->[1]) . '"/>' for @{ $e->{metrics} };
        $$out .= "</METRICS>\n";
    }
    if (@{ $e->{items} }) {
        $$out .= "$pad <ITEMS>\n";
        _xml_element($out, $_, $indent + 2) for @{ $e->{items} };
        $$out .= "$pad </ITEMS>\n";
    }
    $$out .= "$pad</$e->{kind}>\n";
}

# The metric file of a result, as bytes.
sub met_xml {
    my ($result) = @_;
    (my $comment = _xml_text($result->{path})) =~ s/-(?=-)|-\z/- /g;
    my $out = qq{<?xml version="1.0" encoding="UTF-8"?>\n<!-- Metrics.pl $VERSION, $result->{language}, $comment -->\n};
    _xml_element(\$out, {
        kind => 'FILE', name => basename($result->{path}), dir => dirname($result->{path}), line => 1,
        metrics => $result->{metrics}, items => $result->{items},
    }, 0);
    return $out;
}

# The metric file's path under the directory: metrics/<name>.<8 hex of MD5 of the source's
# absolute path>.met, the name's unusual characters made "_".
sub met_path {
    my ($metdir, $source) = @_;
    (my $name = basename($source)) =~ s/[^A-Za-z0-9._+-]/_/g;
    $name =~ s/^\./_/;
    $name = substr($name, 0, 200);
    my $hash = substr(Digest::MD5::md5_hex($source), 0, 8);
    return "$metdir/metrics/$name.$hash.met";
}

# Writes the bytes to the path through a temporary file renamed into place; a file that holds
# them already is left as it is (renaming over a file makes ext4 write the new one's data out at
# once, which costs more than measuring a small source). Undef and the reason on failure.
sub write_atomic {
    my ($path, $bytes) = @_;
    if (lstat $path and -f _ and -s _ == length $bytes and open my $old, '<:raw', $path) {
        local $/;
        my $same = <$old>;
        close $old;
        # Its time is renewed: the build takes an output older than its source for one to make again.
        return 1 if defined $same && $same eq $bytes && utime(undef, undef, $path);
    }
    my $dir = dirname($path);
    unless (-d $dir) {
        mkdir $dir or -d $dir or return (undef, "cannot create $dir: $!");
    }
    my $temp = "$path.$$.tmp";
    open my $fh, '>:raw', $temp or return (undef, "cannot write $temp: $!");
    my $ok = print $fh $bytes;
    $ok = close($fh) && $ok;
    unless ($ok && rename $temp, $path) {
        my $error = "$!";
        unlink $temp;
        return (undef, "cannot write $path: $error");
    }
    return 1;
}

1;

__END__

=encoding utf8

=head1 NAME

Metric - static metrics of C, C++, Java and Ada sources for Metrics.pl

=head1 SYNOPSIS

    use Metric;
    my ($result, $error) = Metric::measure('/abs/src/calc.c', include_dirs => ['/abs/inc']);
    my $path = Metric::met_path($metdir, '/abs/src/calc.c');
    Metric::write_atomic($path, Metric::met_xml($result));

=head1 DESCRIPTION

=head2 Languages

By extension: C<.c> and C<.h> are C (C<.h> is C++ when the configuration's language,
C<$TSP_LANGUAGE>, is "CPP"), C<.C>, C<.cc>, C<.cpp>, C<.cxx>, C<.c++>, C<.hh>, C<.hpp>,
C<.hxx>, C<.h++> C++, C<.java> Java, C<.ads>, C<.adb>, C<.ada> Ada.

=head2 Lexers

Comments, strings (C++ raw strings, Java text blocks), character literals, numbers,
identifiers and keywords (Ada without regard to case), punctuators. A C or C++ preprocessor
line (with its continued lines) counts as code and gives no tokens. A file of more than
C<$Metric::MAX_TOKENS> tokens (two million; the SQLite amalgamation has 1.1 million) is refused
as too large to measure, so that a hostile source cannot take the machine's memory.

The C, C++ and Java lexer, the bracket matching, Halstead's counting and the walk of the bodies
run in C when the installation has them built (F<MetricLex.pm> and F<auto/MetricLex/MetricLex.so> beside this file), with the same
results as the Perl code here, which runs otherwise. C<GRAVIK_METRIC_PERL> set to a true value
in the environment keeps to the Perl code; it is read when this module loads (for the runs that
the wrapper's runner serves, when the runner starts).

=head2 Units

The units are the definitions that C<ctags -f - --excmd=number --fields=+KSnesZ --sort=no
--kinds-C=+px --kinds-C++=+px --language-force=LANGUAGE FILE> reports (C and C++ kind
"function", Java "method", Ada "subprogram") and that have a body: from the first "{" after the
parameter list to its match (C, C++, Java), or from the subprogram's "is" to the "end" that
closes it (Ada). A unit's line is ctags' line of its name. A unit defined inside another unit's
body is counted in that unit. A C, C++ or Java unit whose braces balance only inside each
branch of an C<#if>/C<#else> (or C<#elif>) is measured on the tokens outside the C<#else> and
C<#elif> branches, as pmccabe measures it.

Elements: C C<FUNCTION>; C++ C<FUNCTION>, and C<METHOD>, C<CONSTRUCTOR>, C<DESTRUCTOR> with
the attribute C<Class> (the last component of ctags' scope) inside their C<CLASS> when defined
in its body, at file level otherwise; a struct is a C<CLASS> when it declares or defines a
member function. Java C<CLASS> (classes, interfaces, enums, records) with C<METHOD> and
C<CONSTRUCTOR>. Ada C<PACKAGE> with C<PROCEDURE> and C<FUNCTION>; a package without units is
left out. Classes and packages hold no metrics of their own: the reader's statistics give their
sums and maxima.

=head2 Unit metrics

=over 4

=item VG

1 + the number of C<if>, C<for>, C<while>, C<case>, C<&&>, C<||> and C<?> in the body (C, C++,
Java; a Java wildcard C<?> does not count); Ada: 1 + C<if> (not C<end if>), C<elsif>, C<while>,
C<for>, C<when>, C<and then>, C<or else>.

=item Statements

C, C++, Java: each control statement (C<if>, C<for>, C<while>, C<do>, C<switch>; a do-while
with its C<while (...);> counts once) and each statement ended by a C<;> outside brackets
(declarations and empty statements included); blocks, labels, C<case>, C<else> and C<try>
count nothing. Ada: the C<;> of the body, the closing C<end NAME;> excluded.

=item NestedLevel

The deepest nesting of control statements: 0 for straight code, 1 for an C<if> around
statements, 2 for a loop in it. An C<else if> chain stays at the nesting of its first C<if>.
Ada: C<if>, C<case> and C<loop> nest.

=item EXTCOMPCALL

The number of distinct names called in the body (a name followed by "(") that the file does not
define (ctags' tags other than prototypes and external declarations).

=item EXTVARUSE

C and C++: the number of distinct names used in the body that the file or its project headers
(C<#include "..."> found beside the including file, in C<@INCLUDE_DIR_LIST>, in the project
directory, transitively) declare C<extern> and that the file does not define. 0 for Java and
Ada, which have no such declarations.

=item UnitLines

The lines from the unit's name to the end of its body.

=back

=head2 File metrics

C<Lines>, C<Src1> (lines with code or a directive), C<Src2> (comment only), C<Blank>, and the
Halstead counts over the whole file: operators are the keywords, the punctuators (a bracket
pair once) and the names called; operands the other names and the literals. C<N1>, C<N2>
(occurrences), C<n1>, C<n2> (distinct), C<N1_N2> = N1 + N2, C<Volume> = N1_N2 × log2(n1 + n2),
C<Difficulty> = n1 / 2 × N2 / n2, C<Effort> = Difficulty × Volume.

=head2 The metric file

C<met_xml> gives a C<FILE> element (C<Name> the file name, C<Dir> its directory, C<Line> 1)
with its C<METRICS> and the C<ITEMS> of the elements above; values are plain decimals with a
".". C<met_path> names it C<METDIR/metrics/NAME.HASH.met>, HASH the first 8 hex digits of the
MD5 of the source's absolute path; C<write_atomic> renames it into place, or leaves a metric
file that holds the same bytes as it is but for its time, renewed.

=head2 ctags

ctags is run through C<Ctags.pm> (C<Ctags::start> and C<Ctags::finish>): universal-ctags found
on PATH, or the program named by the environment variable C<GRAVIK_CTAGS>; it is run as a list,
never through a shell, without option files.

=cut
