package Kestrix;

# The object-testing scripts: contracts (.zoc) and drivers (.zod) read into classes and cases,
# and the C++ driver generated from them. The language is described in the documentation of
# Kestrix.pl (perldoc Kestrix.pl).

use strict;
use warnings;

our $VERSION = '1.00';

my $NAME = qr/[A-Za-z_][A-Za-z0-9_]*/;
my $CLASS = qr/[A-Za-z_][A-Za-z0-9_]*(?:::[A-Za-z_][A-Za-z0-9_]*)*/;

# The kind of a script by its extension: "contract", "driver" or undef.
sub kind_of {
    my ($path) = @_;
    return 'contract' if $path =~ /\.zoc\z/i;
    return 'driver' if $path =~ /\.zod\z/i;
    return undef;
}

# Reads a contract or a driver script: { path, kind, contracts => [...], drivers => [...] },
# or dies with "file:line: message".
sub parse {
    my ($path) = @_;
    my $kind = kind_of($path);
    die "$path:0: not a contract (.zoc) or driver (.zod) script\n" unless $kind;
    open my $fh, '<', $path or die "$path:0: cannot read the script: $!\n";
    my %script = (path => $path, kind => $kind, contracts => [], drivers => []);
    my ($block, $method, $case);
    my $fail = sub { die "$path:$.: $_[0]\n" };
    my $check = sub {
        my ($what, $expr) = @_;
        return { what => $what, expr => $expr, where => "$path:$." };
    };
    while (my $line = <$fh>) {
        $line =~ s/\r?\n\z//;
        next if $line =~ /^\s*(?:#.*|--.*)?$/;
        $line =~ s/^\s+|\s+$//g;
        my ($word, $rest) = $line =~ /^(\S+)\s*(.*)$/;
        if ($kind eq 'contract') {
            if ($word eq 'CONTRACT') {
                $fail->("CONTRACT inside the contract \"$block->{class}\"") if $block;
                $fail->("bad class name \"$rest\"") unless $rest =~ /^$CLASS$/;
                $fail->("the contract of \"$rest\" is defined twice")
                    if grep { $_->{class} eq $rest } @{ $script{contracts} };
                $block = { class => $rest, headers => [], invariants => [], methods => {}, line => $. };
                push @{ $script{contracts} }, $block;
            } elsif ($word eq 'HEADER') {
                $fail->('HEADER outside a CONTRACT') unless $block;
                $fail->("bad header name \"$rest\"") unless $rest =~ m{^[A-Za-z0-9_.+/-]+$};
                # A header beside the contract is found from there, the others by the include directories.
                my ($dir) = $path =~ m{\A(.*)/[^/]*\z};
                push @{ $block->{headers} }, $rest !~ m{\A/} && defined $dir && -f "$dir/$rest" ? "$dir/$rest" : $rest;
            } elsif ($word eq 'INVARIANT') {
                $fail->('INVARIANT outside a CONTRACT') unless $block;
                $fail->('INVARIANT inside a METHOD') if $method;
                $fail->('INVARIANT needs an expression') unless length $rest;
                push @{ $block->{invariants} }, $check->("invariant of $block->{class}", $rest);
            } elsif ($word eq 'METHOD') {
                $fail->('METHOD outside a CONTRACT') unless $block;
                $fail->("METHOD inside the method \"$method->{name}\"") if $method;
                $fail->("bad method name \"$rest\"") unless $rest =~ /^$NAME$/;
                $fail->("the method \"$block->{class}::$rest\" is defined twice") if $block->{methods}{$rest};
                $method = $block->{methods}{$rest} = { name => $rest, pre => [], post => [] };
            } elsif ($word eq 'PRE' || $word eq 'POST') {
                $fail->("$word outside a METHOD") unless $method;
                $fail->("$word needs an expression") unless length $rest;
                my $what = ($word eq 'PRE' ? 'pre-condition' : 'post-condition') . " of $block->{class}::$method->{name}";
                push @{ $method->{ lc $word } }, $check->($what, $rest);
            } elsif ($line =~ /^END\s+METHOD$/) {
                $fail->('END METHOD without a METHOD') unless $method;
                undef $method;
            } elsif ($line =~ /^END\s+CONTRACT$/) {
                $fail->('END CONTRACT without a CONTRACT') unless $block;
                $fail->("the method \"$method->{name}\" has no END METHOD") if $method;
                undef $block;
            } else {
                $fail->("syntax error near \"$line\"");
            }
            next;
        }
        if ($word eq 'DRIVER') {
            $fail->("DRIVER inside the driver \"$block->{name}\"") if $block;
            $fail->("bad driver name \"$rest\"") unless $rest =~ /^$NAME$/;
            $block = { name => $rest, cases => [], line => $. };
            push @{ $script{drivers} }, $block;
        } elsif ($word eq 'CASE') {
            $fail->('CASE outside a DRIVER') unless $block;
            $fail->("CASE inside the case \"$case->{name}\"") if $case;
            $fail->("bad case name \"$rest\"") unless $rest =~ /^$NAME$/;
            $fail->("the case \"$block->{name}.$rest\" is defined twice")
                if grep { $_->{name} eq $rest } @{ $block->{cases} };
            $case = { name => "$block->{name}.$rest", steps => [], objects => {}, line => $. };
            push @{ $block->{cases} }, $case;
        } elsif ($word eq 'OBJECT') {
            $fail->('OBJECT outside a CASE') unless $case;
            my ($object, $class, $args) = $rest =~ /^($NAME)\s*:\s*($CLASS)\s*(?:\((.*)\))?$/
                or $fail->('OBJECT needs "NAME : CLASS [(ARGUMENTS)]"');
            $fail->("the object \"$object\" is declared twice") if $case->{objects}{$object} || $case->{results}{$object};
            $case->{objects}{$object} = $class;
            push @{ $case->{steps} }, { op => 'object', object => $object, class => $class,
                                        args => $args, where => "$path:$.", line => $. };
        } elsif ($word eq 'CALL') {
            $fail->('CALL outside a CASE') unless $case;
            my ($result, $object, $method, $args) = $rest =~ /^(?:($NAME)\s*=\s*)?($NAME)\s*\.\s*($NAME)\s*\((.*)\)$/
                or $fail->('CALL needs "[RESULT =] OBJECT.METHOD(ARGUMENTS)"');
            $fail->("the object \"$object\" is not declared in this case") unless $case->{objects}{$object};
            if (defined $result) {
                $fail->("the name \"$result\" is declared twice") if $case->{objects}{$result} || $case->{results}{$result};
                $case->{results}{$result} = 1;
            }
            push @{ $case->{steps} }, { op => 'call', object => $object, method => $method, args => $args, result => $result,
                                        class => $case->{objects}{$object}, where => "$path:$.", line => $. };
        } elsif ($word eq 'CHECK' || $word eq 'DO') {
            $fail->("$word outside a CASE") unless $case;
            $fail->("$word needs " . ($word eq 'CHECK' ? 'an expression' : 'a statement')) unless length $rest;
            push @{ $case->{steps} }, { op => lc $word, text => $rest, where => "$path:$.", line => $. };
        } elsif ($line =~ /^END\s+CASE$/) {
            $fail->('END CASE without a CASE') unless $case;
            undef $case;
        } elsif ($line =~ /^END\s+DRIVER$/) {
            $fail->('END DRIVER without a DRIVER') unless $block;
            $fail->("the case \"$case->{name}\" has no END CASE") if $case;
            undef $block;
        } else {
            $fail->("syntax error near \"$line\"");
        }
    }
    if ($kind eq 'contract') {
        $fail->("the method \"$method->{name}\" has no END METHOD") if $method;
        $fail->("the contract of \"$block->{class}\" has no END CONTRACT") if $block;
    } else {
        $fail->("the case \"$case->{name}\" has no END CASE") if $case;
        $fail->("the driver \"$block->{name}\" has no END DRIVER") if $block;
    }
    close $fh;
    return \%script;
}

# The contracts by class and the cases, in script order, of a set of parsed scripts; dies with
# "file:line: message" when an object's class has no contract or a class has two.
sub gather {
    my (@scripts) = @_;
    my (%contract, @cases, %case);
    for my $script (@scripts) {
        for my $c (@{ $script->{contracts} }) {
            die "$script->{path}:$c->{line}: the contract of \"$c->{class}\" is defined twice\n" if $contract{ $c->{class} };
            $contract{ $c->{class} } = $c;
        }
    }
    for my $script (@scripts) {
        for my $driver (@{ $script->{drivers} }) {
            for my $c (@{ $driver->{cases} }) {
                die "$script->{path}:$c->{line}: the case \"$c->{name}\" is defined twice\n" if $case{ $c->{name} }++;
                for my $step (grep { $_->{op} eq 'object' } @{ $c->{steps} }) {
                    die "$step->{where}: no contract for the class \"$step->{class}\"\n" unless $contract{ $step->{class} };
                }
                push @cases, $c;
            }
        }
    }
    return (\%contract, @cases);
}

sub c_string {
    my ($text) = @_;
    $text =~ s/([\\"])/\\$1/g;
    $text =~ s/[\t\r\n]/ /g;
    $text =~ s/\?\?/?\\?/g;
    return qq{"$text"};
}

sub line_directive {
    my ($where) = @_;
    my ($file, $line) = $where =~ /^(.*):(\d+)$/;
    return "#line $line " . c_string($file) . "\n";
}

sub checks {
    my ($object, @checks) = @_;
    return '' unless @checks;
    # self is the object itself, not const: a contract may call any public method.
    my $text = "    {\n        auto& self = $object;\n        (void)self;\n";
    for my $c (@checks) {
        $text .= line_directive($c->{where})
               . "        gravik::check(static_cast<bool>($c->{expr}), " . c_string("$c->{what} broken: $c->{expr} ($c->{where})") . ");\n";
    }
    return "$text    }\n";
}

# The C++ driver: one function per case; each report line starts with "GRAVIK", fields
# separated by tabs (TEST name; FAIL name reason; END name), and goes, flushed, to the file
# GRAVIK_ZUT_RESULTS names (standard output without it).
sub cpp_driver {
    my ($contracts, $target, @cases) = @_;
    my %header;
    my @headers = grep { !$header{$_}++ } map { @{ $contracts->{$_}{headers} } } sort keys %$contracts;
    my $text = "// Generated by Kestrix.pl: do not edit.\n";
    $text .= qq{#include "$_"\n} for @headers;
    $text .= <<'CPP';
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace gravik {
std::FILE* out = stdout;

struct Broken
{
    std::string reason;
};

void check(bool ok, const char* reason)
{
    if (!ok)
        throw Broken{reason};
}

std::string field(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

void line(const char* kind, const char* name, const char* reason = nullptr)
{
    std::fflush(stdout);
    std::fprintf(out, reason ? "GRAVIK\t%s\t%s\t%s\n" : "GRAVIK\t%s\t%s\n", kind, name, reason);
    std::fflush(out);
}

void run(const char* name, void (*body)())
{
    line("TEST", name);
    try {
        body();
    } catch (const Broken& b) {
        line("FAIL", name, field(b.reason).c_str());
    } catch (const std::exception& e) {
        line("FAIL", name, ("exception: " + field(e.what())).c_str());
    } catch (...) {
        line("FAIL", name, "unknown exception");
    }
    line("END", name);
}
} // namespace gravik

CPP
    my $n = 0;
    for my $case (@cases) {
        $text .= "static void gravik_case_" . $n++ . "()\n{\n";
        for my $step (@{ $case->{steps} }) {
            my $contract = $step->{class} ? $contracts->{ $step->{class} } : undef;
            if ($step->{op} eq 'object') {
                $text .= line_directive($step->{where})
                       . "    $step->{class} $step->{object}" . (defined $step->{args} && length $step->{args} ? "($step->{args})" : '') . ";\n"
                       . checks($step->{object}, @{ $contract->{invariants} });
            } elsif ($step->{op} eq 'call') {
                my $method = $contract ? $contract->{methods}{ $step->{method} } : undef;
                $text .= checks($step->{object}, @{ $method ? $method->{pre} : [] })
                       . line_directive($step->{where})
                       . "    " . (defined $step->{result} ? "auto $step->{result} = " : '') . "$step->{object}.$step->{method}($step->{args});\n"
                       . checks($step->{object}, @{ $method ? $method->{post} : [] }, @{ $contract->{invariants} });
            } elsif ($step->{op} eq 'check') {
                $text .= line_directive($step->{where})
                       . "    gravik::check(static_cast<bool>($step->{text}), " . c_string("check failed: $step->{text} ($step->{where})") . ");\n";
            } else {
                $text .= line_directive($step->{where}) . "    $step->{text}\n";
            }
        }
        $text .= "}\n\n";
    }
    $text .= "#line " . (($text =~ tr/\n//) + 2) . " " . c_string($target) . "\n";
    $text .= "int main()\n{\n    std::setvbuf(stdout, nullptr, _IONBF, 0);\n"
          . "    const char* results = std::getenv(\"GRAVIK_ZUT_RESULTS\");\n"
          . "    if (results && *results && !(gravik::out = std::fopen(results, \"w\"))) {\n"
          . "        std::perror(results);\n        return 2;\n    }\n";
    # GRAVIK_ZUT_FROM cases are passed over: the run after a crash starts at the next case.
    $text .= "    const char* from_text = std::getenv(\"GRAVIK_ZUT_FROM\");\n"
           . "    const int from = from_text ? std::atoi(from_text) : 0;\n";
    $n = 0;
    for my $case (@cases) {
        $text .= "    if (from <= $n)\n        gravik::run(" . c_string($case->{name}) . ", gravik_case_" . $n . ");\n";
        $n++;
    }
    return "$text    return 0;\n}\n";
}

1;

__END__

=head1 NAME

Kestrix - contracts and drivers of object tests, and the C++ driver made from them

=head1 DESCRIPTION

C<parse(PATH)> reads a contract (C<.zoc>) or a driver (C<.zod>) script, or dies with
"file:line: message". C<gather(SCRIPTS)> joins parsed scripts into the contracts by class and
the cases, checking that every object's class has one contract. C<cpp_driver(CONTRACTS,
TARGET, CASES)> is the C++ source of the driver; in a contract's expressions C<self> is a
reference to the object, not const, so that they may call any public method. The language is
described in C<perldoc Kestrix.pl>.

=cut
