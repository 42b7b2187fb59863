package Zut;

# The unit-testing script language (.zut): reading a script into services, tests and families,
# the choice of the tests that play, and the C and Ada harnesses generated from it. The
# language is described at the end of the file (perldoc Zut.pm).

use strict;
use warnings;

our $VERSION = '1.00';

my $NAME = qr/[A-Za-z][A-Za-z0-9_]*/;

# Reads a script: a hash { language, uses, families, services => [ { name, tests => [...] } ] },
# or dies with "file:line: message".
sub parse {
    my ($path) = @_;
    open my $fh, '<', $path or die "$path:0: cannot read the script: $!\n";
    my %script = (path => $path, language => 'C', uses => [], families => [], services => []);
    my (%family, %service, $service, $test, $code);
    my $fail = sub { die "$path:$.: $_[0]\n" };
    my $addFamily = sub {
        my ($name) = @_;
        push @{ $script{families} }, $name unless $family{$name}++;
    };
    while (my $line = <$fh>) {
        $line =~ s/\r?\n\z//;
        if (defined $code) {
            if ($line =~ /^\s*END\s+ELEMENT\s*$/) {
                $test->{code} = $code;
                undef $code;
            } else {
                $code .= "$line\n";
            }
            next;
        }
        next if $line =~ /^\s*(?:#.*|--.*)?$/;
        $line =~ s/^\s+|\s+$//g;
        if ($line =~ /^LANGUAGE\s+(\S+)$/) {
            my $language = uc $1;
            $fail->("unknown language \"$1\" (C or ADA)") unless $language =~ /^(?:C|ADA)$/;
            $fail->('LANGUAGE after the first SERVICE') if @{ $script{services} };
            $script{language} = $language;
        } elsif ($line =~ /^USE\s+(\S+)$/) {
            my $unit = $1;
            $fail->("bad unit name \"$unit\"") unless $unit =~ /^[A-Za-z0-9_.\/-]+$/;
            push @{ $script{uses} }, $unit;
        } elsif ($line =~ /^FAMILY\s+(.+)$/) {
            my @names = split /\s*,\s*/, $1;
            for (@names) { $fail->("bad family name \"$_\"") unless /^$NAME$/ }
            $addFamily->($_) for @names;
            push @{ $test->{families} }, @names if $test;
        } elsif ($line =~ /^SERVICE\s+(\S+)$/) {
            my $name = $1;
            $fail->("SERVICE inside the service \"$service->{name}\"") if $service;
            $fail->("bad service name \"$name\"") unless $name =~ /^$NAME$/;
            $fail->("the service \"$name\" is defined twice") if $service{$name}++;
            $service = { name => $name, tests => [] };
            push @{ $script{services} }, $service;
        } elsif ($line =~ /^TEST\s+(\S+)$/) {
            $fail->('TEST outside a SERVICE') unless $service;
            $fail->("TEST inside the test \"$test->{name}\"") if $test;
            my $name = $1;
            $fail->("bad test name \"$name\"") unless $name =~ /^$NAME$/;
            $fail->("the test \"$service->{name}.$name\" is defined twice")
                if grep { $_->{name} eq $name } @{ $service->{tests} };
            $test = { name => $name, service => $service->{name}, families => [], vars => [],
                      code => undef, line => $. };
            push @{ $service->{tests} }, $test;
        } elsif ($line =~ /^VAR\s+($NAME)\s*:\s*(.+?)\s+INIT\s+(.+?)(?:\s+EXPECTED\s+(.+))?$/) {
            my %var = (name => $1, type => $2, init => $3, expected => $4, line => $.);
            $fail->('VAR outside a TEST') unless $test;
            $fail->("the variable \"$var{name}\" is declared twice")
                if grep { $_->{name} eq $var{name} } @{ $test->{vars} };
            push @{ $test->{vars} }, \%var;
        } elsif ($line =~ /^VAR\b/) {
            $fail->('VAR needs "NAME : TYPE INIT VALUE [EXPECTED VALUE]"');
        } elsif ($line =~ /^ELEMENT$/) {
            $fail->('ELEMENT outside a TEST') unless $test;
            $fail->("a second ELEMENT in the test \"$test->{name}\"") if defined $test->{code};
            $code = '';
            $test->{code_line} = $. + 1;
        } elsif ($line =~ /^END\s+TEST$/) {
            $fail->('END TEST without a TEST') unless $test;
            $fail->("the test \"$test->{name}\" has no ELEMENT") unless defined $test->{code};
            undef $test;
        } elsif ($line =~ /^END\s+SERVICE$/) {
            $fail->('END SERVICE without a SERVICE') unless $service;
            $fail->("END SERVICE inside the test \"$test->{name}\"") if $test;
            undef $service;
        } else {
            $fail->("syntax error near \"$line\"");
        }
    }
    $fail->('ELEMENT without END ELEMENT') if defined $code;
    $fail->("the test \"$test->{name}\" has no END TEST") if $test;
    $fail->("the service \"$service->{name}\" has no END SERVICE") if $service;
    close $fh;
    return \%script;
}

# The analysis result in the resource-file language: ZSG_FILE with FAMILY_LIST and SERVICE_TREE.
sub zsgtags {
    my ($script) = @_;
    my $text = "ZSG_FILE = {\n  FAMILY_LIST = (" . join(', ', map { qq{"$_"} } @{ $script->{families} }) . ");\n";
    my @tree;
    for my $service (@{ $script->{services} }) {
        push @tree, qq{"$service->{name}"};
        push @tree, '(' . join(', ', map { qq{"$_->{name}"} } @{ $service->{tests} }) . ')'
            if @{ $service->{tests} };
    }
    return $text . '  SERVICE_TREE = (' . join(', ', @tree) . ");\n}\n";
}

# The tests that play: with an item selection, a test plays when it or its service is named;
# with a family selection, a test of families plays when one of them is selected (a test
# without family always plays). An undefined selection selects everything.
sub selected {
    my ($script, $items, $families) = @_;
    my %item = map { $_ => 1 } @{ $items || [] };
    my %family = map { $_ => 1 } @{ $families || [] };
    my @tests;
    for my $service (@{ $script->{services} }) {
        for my $test (@{ $service->{tests} }) {
            next if $items && !$item{$service->{name}} && !$item{"$service->{name}.$test->{name}"};
            next if $families && @{ $test->{families} } && !grep { $family{$_} } @{ $test->{families} };
            push @tests, $test;
        }
    }
    return @tests;
}

sub c_string {
    my ($text) = @_;
    $text =~ s/([\\"])/\\$1/g;
    $text =~ s/\t/ /g;
    return qq{"$text"};
}

sub ada_string {
    my ($text) = @_;
    $text =~ s/"/""/g;
    $text =~ s/\t/ /g;
    return qq{"$text"};
}

# A relative USE that names a file beside the script, as the script's own #include would find
# it first: its path from there; any other USE as it is (found through the include directories).
sub beside_script {
    my ($script, $use) = @_;
    return $use if $use =~ m{\A/} || !defined $script->{path};
    my ($dir) = $script->{path} =~ m{\A(.*)/[^/]*\z};
    return defined $dir && -f "$dir/$use" ? "$dir/$use" : $use;
}

# The C harness: each test in its own function; each line of its report starts with "GRAVIK",
# fields separated by tabs (TEST name; VAR test name expected obtained ok|failed; END name),
# written, flushed, to the file GRAVIK_ZUT_RESULTS names (standard output without it).
sub c_harness {
    my ($script, $harness, @tests) = @_;
    my $file = c_string($script->{path});
    # Lines of the script's text point into the script; "#line back" marks where the harness's
    # own numbering resumes, filled in at the end.
    my $back = "#line back\n";
    my $out = "/* Generated from the unit-testing script; do not edit. */\n"
            . "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n";
    $out .= "#include " . c_string(beside_script($script, $_)) . "\n" for @{ $script->{uses} };
    $out .= "\nstatic int gravik_failed;\nstatic FILE *gravik_out;\n\n"
          . "static void gravik_report(const char *test, const char *name, const char *expected,\n"
          . "                          const char *obtained, int ok)\n{\n"
          . "    fprintf(gravik_out, \"GRAVIK\\tVAR\\t%s\\t%s\\t%s\\t%s\\t%s\\n\", test, name, expected, obtained, ok ? \"ok\" : \"failed\");\n"
          . "    fflush(gravik_out);\n"
          . "    if (!ok)\n        gravik_failed = 1;\n}\n";
    my $n = 0;
    for my $test (@tests) {
        my $full = "$test->{service}.$test->{name}";
        $out .= "\nstatic void gravik_test_" . ++$n . "(void)\n{\n";
        my $at = sub { "#line $_[0] $file\n" };
        $out .= $at->($_->{line}) . "    $_->{type} $_->{name} = $_->{init};\n" for @{ $test->{vars} };
        $out .= "$back    char gravik_obtained[64];\n";
        $out .= "    fflush(stdout);\n    fprintf(gravik_out, \"GRAVIK\\tTEST\\t%s\\n\", " . c_string($full) . ");\n    fflush(gravik_out);\n";
        $out .= "    {\n" . $at->($test->{code_line}) . "$test->{code}$back    }\n";
        for my $var (grep { defined $_->{expected} } @{ $test->{vars} }) {
            my ($name, $type, $ev) = ($var->{name}, $var->{type}, $var->{expected});
            my $ok;
            if ($type =~ /char\s*\*/) {
                $out .= "    snprintf(gravik_obtained, sizeof gravik_obtained, \"%s\", $name ? $name : \"(null)\");\n";
                $ok = "$name && strcmp($name, $ev) == 0";
            } elsif ($type =~ /\b(?:float|double)\b/) {
                $out .= "    snprintf(gravik_obtained, sizeof gravik_obtained, \"%.17g\", (double)$name);\n";
                $ok = "$name == ($ev)";
            } else {
                $out .= "    snprintf(gravik_obtained, sizeof gravik_obtained, \"%lld\", (long long)$name);\n";
                $ok = "$name == ($ev)";
            }
            $out .= $at->($var->{line}) . "    gravik_report(" . join(', ', c_string($full), c_string($name), c_string($ev))
                  . ", gravik_obtained, $ok);\n$back";
        }
        $out .= "    (void)gravik_obtained;\n";
        $out .= "    fflush(stdout);\n    fprintf(gravik_out, \"GRAVIK\\tEND\\t%s\\n\", " . c_string($full) . ");\n    fflush(gravik_out);\n}\n";
    }
    $out .= "\nint main(void)\n{\n    const char *gravik_results = getenv(\"GRAVIK_ZUT_RESULTS\");\n"
          . "    gravik_out = gravik_results && *gravik_results ? fopen(gravik_results, \"w\") : stdout;\n"
          . "    if (!gravik_out) {\n        perror(gravik_results);\n        return 2;\n    }\n";
    # GRAVIK_ZUT_FROM tests are passed over: the run after a crash starts at the next test.
    $out .= "    {\n        const char *gravik_from_text = getenv(\"GRAVIK_ZUT_FROM\");\n"
          . "        int gravik_from = gravik_from_text ? atoi(gravik_from_text) : 0;\n";
    $out .= "        if (gravik_from < $_)\n            gravik_test_$_();\n" for 1 .. $n;
    $out .= "        (void)gravik_from;\n    }\n";
    $out .= "    return gravik_failed;\n}\n";
    my $line = 0;
    my $name = c_string($harness);
    return join '', map { ++$line; $_ eq "#line back\n" ? '#line ' . ($line + 1) . " $name\n" : $_ } split /^/, $out;
}

# The Ada harness: the procedure Gravik_Harness, each test in its own block, reporting through
# the runtime package Gravik_RT. An exception a test raises, in its declarations too, fails that
# test alone; the next tests still run.
sub ada_harness {
    my ($script, @tests) = @_;
    my $out = "--  Generated from the unit-testing script; do not edit.\nwith Ada.Exceptions;\nwith Gravik_RT;\n";
    $out .= "with $_; use $_;\n" for @{ $script->{uses} };
    $out .= "procedure Gravik_Harness is\nbegin\n";
    for my $test (@tests) {
        my $full = ada_string("$test->{service}.$test->{name}");
        $out .= "   Gravik_RT.Begin_Test ($full);\n   begin\n      declare\n";
        # INIT <> declares the variable with its type's default initialisation.
        $out .= "         $_->{name} : $_->{type}" . ($_->{init} eq '<>' ? '' : " := $_->{init}") . ";\n" for @{ $test->{vars} };
        $out .= "      begin\n";
        $out .= "         $_\n" for split /\n/, $test->{code};
        for my $var (grep { defined $_->{expected} } @{ $test->{vars} }) {
            # A string literal expected: the obtained text is the string itself.
            my $obtained = $var->{expected} =~ /\A"/ ? "String ($var->{name})" : "$var->{type}'Image ($var->{name})";
            $out .= "         Gravik_RT.Check ($full, " . ada_string($var->{name}) . ', '
                  . ada_string($var->{expected}) . ", $obtained, $var->{name} = ($var->{expected}));\n";
        }
        $out .= "      end;\n   exception\n      when Gravik_E : others =>\n"
              . "         Gravik_RT.Fail ($full, \"raised \" & Ada.Exceptions.Exception_Name (Gravik_E));\n"
              . "   end;\n   Gravik_RT.End_Test ($full);\n";
    }
    $out .= "   Gravik_RT.Finish;\nend Gravik_Harness;\n";
    return $out;
}

1;

__END__

=head1 NAME

Zut - the unit-testing script language of C and Ada component tests

=head1 SYNOPSIS

    # comment (or -- comment)
    LANGUAGE C                 # or ADA; C when absent
    USE calc.h                 # C: #include "calc.h"; Ada: with Calc; use Calc;
    FAMILY nominal             # a family (also declared by its first use in a test)
    SERVICE add                # the function under test
      TEST small
        FAMILY nominal, quick  # the test's families
        VAR a : int INIT 2
        VAR r : int INIT 0 EXPECTED 5
        ELEMENT                # the call under test: code of the language, copied as it is
          r = add(a, 3);
        END ELEMENT
      END TEST
    END SERVICE

=head1 DESCRIPTION

Names of services, tests, families and variables are identifiers. A C<VAR> line declares a
variable of the test with its initial value; with C<EXPECTED> its value after the element is
compared with the expected one (C: C<==>, C<strcmp> for C<char *>; Ada: C<=>), and the expected
text and the obtained value are reported. Every test needs one C<ELEMENT> block. In Ada, C<INIT E<lt>E<gt>>
declares the variable with its type's default initialisation, an expected string literal
compares and reports the variable as a C<String>, and an exception a test raises (in its
declarations too) fails that test alone with the reason "raised NAME".

C<parse(path)> dies with "file:line: message" on any error. C<zsgtags(script)> gives the
analysis result (C<ZSG_FILE>, C<FAMILY_LIST>, C<SERVICE_TREE>: each service followed by the list
of its tests). C<selected(script, items, families)> gives the tests that play (see the
comment of the function). C<c_harness> and C<ada_harness> generate the harness; its report is
lines (C<< <TAB> >> a tab)

    GRAVIK<TAB>TEST<TAB>service.test
    GRAVIK<TAB>VAR<TAB>test<TAB>name<TAB>expected<TAB>obtained<TAB>ok|failed
    GRAVIK<TAB>END<TAB>service.test

written to the file C<GRAVIK_ZUT_RESULTS> names (standard output when it is not set): the output
of the code under test cannot hide them.

=cut
