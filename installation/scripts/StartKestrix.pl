#!/usr/bin/perl
# The object-testing generator: writes the declaration and stub files, the test driver (.zod) and
# the contracts (.zoc) of C++ classes, with the values of a probe run checked by the driver; see
# the documentation at the end (perldoc StartKestrix.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use File::Basename ();
use File::Copy ();
use File::Path ();
use File::Spec;
use StandIn;
use Ctags;
use Start;
use Build;

$Start::SCRIPT = 'StartKestrix.pl';
my $envFile = defined $ARGV[0] ? $ARGV[0] : '-';
StandIn::begin('StartKestrix');

my $options = Start::options('-ignore_line_directives', '-test_struct', '-test_each_instance', '-include=relative',
                             '-include=absolute', '-include=copy', '-no_zoc', '-no_zod', '-no_probe');
my $project = Start::project();
my @tested = map { Start::absolute($_, $project) } grep { defined && length } @{ Start::list_var('TESTEDFILENAMES') || [] };
my @wantedClasses = grep { defined && length } @{ Start::list_var('CLASSES') || [] };
my @wantedMethods = grep { defined && length } @{ Start::list_var('METHODS') || [] };
my @integrated = map { Start::absolute($_, $project) } grep { defined && length } @{ Start::list_var('INTEGRATEDFILENAMES') || [] };
# The sources of the classes the tested ones use: built with the probe, never stubbed.
my @used = map { Start::absolute($_, $project) } grep { defined && length } @{ Start::list_var('USEDFILENAMES') || [] };
my @inserted = map { Start::absolute($_, $project) } grep { defined && length } @{ Start::list_var('INSERTEDFILENAMES') || [] };
my $prefix = Start::scalar_var('TESTCLASSPREFIX');
$prefix = '' unless defined $prefix;
Start::refuse($envFile, 0, "TESTCLASSPREFIX \"$prefix\" cannot start a driver name") unless $prefix =~ /\A(?:[A-Za-z_]\w*)?\z/;
my @includeDirs = map { Start::absolute($_, $project) } grep { defined && length } @{ Start::list_var('INCLUDE_DIR_LIST') || [] };

Start::refuse($envFile, 0, 'LOGFILENAME2 is not defined')
    unless defined Start::scalar_var('LOGFILENAME2') && length Start::scalar_var('LOGFILENAME2');
Start::refuse($envFile, 0, 'TESTEDFILENAMES names no file') unless @tested;
for (@tested) { Start::refuse($_, 0, 'the file under test does not exist') unless -e $_ }
my %out;
for my $var (['OTDNAME', '-no_zod'], ['OTCNAME', '-no_zoc']) {
    my ($name, $off) = @$var;
    my $value = Start::scalar_var($name);
    Start::refuse($envFile, 0, "$name is not defined") unless defined $value && length $value;
    Start::refuse($envFile, 0, "$name is not named (\"<default>\")") if $value eq '<default>';
    $out{$name} = Start::absolute($value);
    Start::refuse($out{$name}, 0, 'the characters of the name cannot be written in a script')
        unless $out{$name} =~ m{\A[A-Za-z0-9_.+/-]+\z};
    Start::refuse($out{$name}, 0, 'the directory of the script does not exist') unless -d File::Basename::dirname($out{$name});
}
my $base = File::Basename::dirname($out{OTDNAME}) . '/' . Start::base_name($out{OTDNAME});
my ($zdl, $zsb) = ("$base.zdl", "$base.zsb");

# --- The classes and their public methods, from ctags ---
my @files = grep { -f } @tested;
my @ctagsOptions = ('--excmd=number', '--fields=+nSKtefaZ', '--sort=no', '--language-force=C++', '--kinds-C++=+p');
push @ctagsOptions, '--line-directives=yes' unless $options->{'-ignore_line_directives'};
my $lines = eval { Ctags::run(\@ctagsOptions, \@files) };
Start::refuse($files[0], 0, $@ =~ s/\n\z//r) unless $lines;
my (%class, @classOrder);
for my $tag (grep { defined } map { Ctags::parse_line($_) } @$lines) {
    if ($tag->{kind} eq 'class' || ($tag->{kind} eq 'struct' && $options->{'-test_struct'})) {
        my $scope = Ctags::field($tag, 'scope');
        my $name = $scope && $scope =~ /\A(?:namespace|class|struct):(.*)\z/ ? "$1::$tag->{name}" : $tag->{name};
        next if $class{$name};
        $class{$name} = { name => $name, short => $tag->{name}, methods => [], ctors => [], header => $tag->{file} };
        push @classOrder, $name;
    }
}
my @memberTags = grep { $_->{kind} =~ /\A(?:function|prototype)\z/ } grep { defined } map { Ctags::parse_line($_) } @$lines;
# A definition outside its class has no access of its own: its declaration's holds.
my %access;
for my $tag (@memberTags) {
    my ($owner) = (Ctags::field($tag, 'scope') // '') =~ /\A(?:class|struct):(.*)\z/ or next;
    my $a = Ctags::field($tag, 'access');
    $access{"$owner\::$tag->{name}"} //= $a if defined $a;
}
for my $tag (@memberTags) {
    my $scope = Ctags::field($tag, 'scope') or next;
    my ($owner) = $scope =~ /\A(?:class|struct):(.*)\z/ or next;
    my $c = $class{$owner} or next;
    next unless (Ctags::field($tag, 'access') // $access{"$owner\::$tag->{name}"} // 'public') eq 'public';
    next if $tag->{name} =~ /\A(?:~|operator)/;
    my $entry = { name => $tag->{name}, signature => Ctags::field($tag, 'signature') // '()',
                  type => (Ctags::field($tag, 'typeref') // 'typename:void') =~ s/\A\w+://r, line => $tag->{line} };
    if ($tag->{name} eq $c->{short}) {
        push @{ $c->{ctors} }, $entry;
    } elsif (!grep { $_->{name} eq $entry->{name} } @{ $c->{methods} }) {
        push @{ $c->{methods} }, $entry;
    }
}
my @classes;
if (@wantedClasses || @wantedMethods) {
    my %seen;
    for my $name (@wantedClasses, map { /\A(.*)::[^:\s]+\s+\d+\z/ ? $1 : () } @wantedMethods) {
        next if $seen{$name}++;
        Start::refuse($files[0], 0, "no class $name in the files under test") unless $class{$name};
        push @classes, $class{$name};
    }
} else {
    @classes = map { $class{$_} } @classOrder;
}
Start::refuse($files[0], 0, 'no class to test in the files under test') unless @classes;
my %onlyMethods;
for (@wantedMethods) {
    my ($owner, $method) = /\A(.*)::([^:\s]+)\s+\d+\z/ or Start::refuse($envFile, 0, "bad METHODS item \"$_\"");
    push @{ $onlyMethods{$owner} }, $method;
}
for my $c (@classes) {
    next unless $onlyMethods{ $c->{name} };
    my %keep = map { $_ => 1 } @{ $onlyMethods{ $c->{name} } };
    for my $m (keys %keep) {
        Start::refuse($files[0], 0, "no public method $c->{name}::$m") unless grep { $_->{name} eq $m } @{ $c->{methods} };
    }
    $c->{methods} = [ grep { $keep{ $_->{name} } } @{ $c->{methods} } ];
}

# --- The declaration file and the stubs ---
my $mode = $options->{'-include=absolute'} ? 'absolute' : $options->{'-include=copy'} ? 'copy' : 'relative';
my @headers = grep { /\.(?:h|hh|hpp|hxx|H)\z/ } @tested;
my %seenHeader;
@headers = grep { !$seenHeader{$_}++ } (@headers, map { Start::absolute($_->{header}) } @classes), @inserted;
my @copies;
my $zdlText = "// Declarations of the object test, generated by $Start::SCRIPT.\n#ifndef GV_ZDL_" . uc(Start::base_name($zdl) =~ s/\W/_/gr)
            . "\n#define GV_ZDL_" . uc(Start::base_name($zdl) =~ s/\W/_/gr) . "\n";
# The name by which the scripts include a header, per include mode.
my %copied;
sub include_name {
    my ($h) = @_;
    return File::Spec->abs2rel($h, File::Basename::dirname($zdl)) if $mode eq 'relative';
    return $h unless $mode eq 'copy';
    my $name = File::Basename::basename($h);
    push @copies, [$h, File::Basename::dirname($zdl) . "/$name"] unless $copied{$h}++;
    return $name;
}
$zdlText .= '#include "' . include_name($_) . "\"\n" for @headers;
$zdlText .= '#include "' . File::Basename::basename($zsb) . "\"\n#endif\n";
my ($stubText, @stubHeaders) = stubs();
Start::refuse($_, 0, 'the characters of the path cannot be written in an include line')
    for grep { !m{\A[A-Za-z0-9_.+/-]+\z} } @stubHeaders;
my $zsbText = "// Stubs of the object test, generated by $Start::SCRIPT: each returns a default value.\n"
            . join('', map { '#include "' . include_name($_) . "\"\n" } @stubHeaders) . $stubText;

# The free functions and the methods of other classes the tested methods call that a project
# header declares and a file outside the tested, integrated and used ones defines: they are replaced
# by stubs.
sub stubs {
    my %inside = map { $_ => 1 } @tested, @integrated, @used;
    my (%called, %member, %local);
    for my $tag (grep { defined } map { Ctags::parse_line($_) } @$lines) {
        next unless $tag->{kind} eq 'function';
        $local{ $tag->{name} } = 1;
        my $end = Ctags::field($tag, 'end') or next;
        my $path = Start::absolute($tag->{file});
        open my $fh, '<', $path or next;
        my @text = <$fh>;
        my $body = join '', @text[$tag->{line} - 1 .. $end - 1];
        $body =~ s{/\*.*?\*/|//[^\n]*}{ }gs;
        $body =~ s{"(?:\\.|[^"\\])*"}{""}gs;
        $body =~ s/\A[^{]*\{//s;
        while ($body =~ /(\.|->|::)?\s*\b([A-Za-z_]\w*)\s*\(/g) {
            if ($1) { $member{$2} = 1 } else { $called{$2} = 1 }
        }
    }
    delete $called{$_} for keys %local, qw(if while for switch return sizeof catch);
    return ('') unless %called || %member;
    my %dirs = map { File::Basename::dirname($_) => 1 } @tested;
    $dirs{$_} = 1 for @includeDirs;
    my @headers = grep { !$inside{$_} } map { glob("$_/*.h"), glob("$_/*.hpp") } sort keys %dirs;
    my @others = grep { !$inside{ Start::absolute($_) } } map { glob("$_/*.cpp"), glob("$_/*.cc"), glob("$_/*.c") } sort keys %dirs;
    return ('') unless @headers && @others;
    my $read = sub {
        my ($files, @extra) = @_;
        my $out = eval { Ctags::run(['--excmd=number', '--fields=+nSKtefaZ', '--sort=no', '--language-force=C++', @extra], $files) };
        Start::refuse($files->[0], 0, $@ =~ s/\n\z//r) unless $out;
        return grep { defined } map { Ctags::parse_line($_) } @$out;
    };
    # A free function by its name, a method of another class by "Class::name" (called through
    # ".", "->" or "::"); classes under test are defined by the tested files and never stubbed.
    my $key = sub {
        my ($tag) = @_;
        my $scope = Ctags::field($tag, 'scope');
        return $tag->{name} unless $scope;
        my ($owner) = $scope =~ /\A(?:class|struct):(.*)\z/ or return undef;
        return $class{$owner} ? undef : "${owner}::$tag->{name}";
    };
    my %declared = map { my $k = $key->($_); defined $k ? ($k => Start::absolute($_->{file})) : () }
                   grep { $_->{kind} eq 'prototype' } $read->(\@headers, '--kinds-C++=+p');
    my (%done, %declaring, $text);
    for my $tag (grep { $_->{kind} eq 'function' } $read->(\@others)) {
        my $k = $key->($tag);
        next unless defined $k && $declared{$k} && !$done{$k}++;
        next unless $k =~ /::/ ? $member{ $tag->{name} } : $called{$k};
        next if $tag->{name} =~ /\A~|\Aoperator\b/ || $k =~ /(?:\A|::)(\w+)::\1\z/;
        my $type = (Ctags::field($tag, 'typeref') // 'typename:int') =~ s/\A\w+://r;
        my $sig = Ctags::field($tag, 'signature') // '()';
        $text .= "$type $k$sig\n{\n" . ($type eq 'void' ? '' : "    return $type();\n") . "}\n";
        $declaring{ $declared{$k} } = 1 if $k =~ /::/;
    }
    # The stubbed methods' classes are declared by their headers, which the stubs include.
    return ($text // '', sort keys %declaring);
}

# --- The probe: each case run once, the values of the getters become the driver's checks ---
sub default_of {
    my ($type, $index) = @_;
    $type =~ s/\A\s+|\s+\z//g;
    return 'false' if $type =~ /\A(?:const\s+)?bool\z/;
    return 'nullptr' if $type =~ /\*\z/;
    return $index + 1 if $type =~ /\A(?:const\s+)?(?:unsigned\s+|signed\s+)?(?:char|short|int|long|long long|float|double|(?:std::)?size_t|(?:std::)?u?int(?:8|16|32|64)_t)\z/;
    return '""' if $type =~ /string/;
    return '{}';
}

my $SCALAR = qr/(?:unsigned\s+|signed\s+)?(?:bool|char|short|int|long|long long|long int|float|double|size_t|u?int(?:8|16|32|64)_t)/;

# Default arguments of a signature, up to its first defaulted parameter unless `all`; in list
# context also the statements that declare the locals some arguments need (named PREFIX0...):
# a writable string for char *, a zeroed buffer for void *, a local for an out-parameter (a
# pointer to a scalar or a pointer) and for a non-const reference.
sub arguments {
    my ($signature, $all, $prefix) = @_;
    $prefix //= 'gv_a';
    (my $s = $signature) =~ s/\A\s*\(|\)[^)]*\z//g;
    return wantarray ? ('') : '' if $s =~ /\A\s*(?:void)?\s*\z/;
    my (@args, @locals);
    my $i = 0;
    for my $p (split /\s*,\s*/, $s) {
        last if $p =~ /=/ && !$all;
        $p =~ s/\s*=.*\z//;
        (my $type = $p) =~ s/\s*\b[A-Za-z_]\w*\s*\z// if $p =~ /[\w*&]\s+[A-Za-z_]\w*\s*\z/;
        $type //= $p;
        $type =~ s/\A\s+|\s+\z//g;
        my $local = $prefix . $i;
        my $const = $type =~ /\Aconst\b/;
        (my $base = $type) =~ s/\Aconst\s+|\s*[*&]\s*\z//g;
        if ($type =~ /\A(?:const\s+)?char\s*\*\z/) {
            if ($const) { push @args, '"abc"' } else { push @locals, "char ${local}[256] = \"abc\";"; push @args, $local }
        } elsif ($type =~ /\A(?:const\s+)?void\s*\*\z/) {
            push @locals, "unsigned char ${local}[256] = {};";
            push @args, $local;
        } elsif ($type =~ /\*\z/ && !$const && ($base =~ /\A$SCALAR\z/ || $base =~ /\*\z/)) {
            push @locals, "$base ${local}{};";
            push @args, "&$local";
        } elsif ($type =~ /&\z/ && !$const && $type !~ /&&\z/) {
            push @locals, "$base ${local}{};";
            push @args, $local;
        } else {
            $type =~ s/&\s*\z//;
            push @args, default_of($type, $i);
        }
        $i++;
    }
    return wantarray ? (join(', ', @args), @locals) : join(', ', @args);
}

# How the probe prints a value of a type and a check compares it: "bool", "float", "signed",
# "unsigned" or "string" (std::string), undef for a type it cannot. A char pointer is left out:
# it may point into a buffer without an end, not to a string.
sub value_kind {
    my ($type) = @_;
    $type =~ s/\A\s+|\s+\z//g;
    $type =~ s/\s+/ /g;
    $type =~ s/\s*&\z// if $type =~ /\Aconst\b/;
    $type =~ s/\Aconst // unless $type =~ /\*/;
    $type =~ s/\A(?:std::)?(?:basic_)?string\z/string/;
    return 'bool' if $type eq 'bool';
    return 'float' if $type =~ /\A(?:long )?(?:float|double)\z/;
    return 'unsigned' if $type =~ /\A(?:unsigned(?: (?:char|short|int|long|long int|long long))?|(?:std::)?size_t|(?:std::)?uint(?:8|16|32|64)_t)\z/;
    return 'signed' if $type =~ /\A(?:signed )?(?:char|short|int|long|long int|long long|signed)\z|\A(?:std::)?(?:int(?:8|16|32|64)_t|ptrdiff_t|ssize_t)\z/;
    return 'string' if $type eq 'string';
    return undef;
}

# The accessors a case's checks read after its call: the public methods without parameters that
# return a value the probe can print, constant ones and (a class may have no constant accessor)
# those named as accessors.
sub getters {
    my ($c) = @_;
    return grep { my $const = $_->{signature} =~ /\)\s*const\z/;
                  $_->{signature} =~ /\A\(\s*(?:void)?\s*\)\s*(?:const)?\z/ && value_kind($_->{type})
                  && ($const || $_->{name} =~ /\A(?:get|is|has|can|count|size|length|len|num|empty|available|value|capacity|remaining|total|used)/i) }
           @{ $c->{methods} };
}

# The check of a value the probe printed (LITERAL as the probe wrote it).
sub check_of {
    my ($expr, $kind, $literal) = @_;
    if ($kind eq 'signed' || $kind eq 'unsigned') {
        return undef unless $literal =~ /\A-?\d+\z/;
        $literal = '(-9223372036854775807LL - 1)' if $literal eq '-9223372036854775808';
        $literal .= $kind eq 'unsigned' ? 'ULL' : 'LL' if $literal =~ /\A\d+\z/ && $literal > 2147483647;
        $literal .= 'LL' if $literal =~ /\A-\d+\z/ && $literal < -2147483648;
    } elsif ($kind eq 'float') {
        return undef unless $literal =~ /\A-?(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?\z/i;
    } elsif ($kind eq 'bool') {
        return undef unless $literal =~ /\A(?:true|false)\z/;
    } else {
        return undef unless $literal =~ /\A"(?:[^"\\]|\\["\\])*"\z/;
    }
    return "$expr == $literal";
}

my @cases;
for my $c (@classes) {
    # The objects: made by the default (or first) constructor; with -test_each_instance one per
    # constructor, every parameter given.
    my @made;
    if ($options->{'-test_each_instance'} && @{ $c->{ctors} }) {
        @made = map { [ arguments($_->{signature}, 1, 'gv_c') ] } @{ $c->{ctors} };
    } else {
        my $ctor = (grep { $_->{signature} =~ /\A\(\s*(?:void)?\s*\)\z|=/ } @{ $c->{ctors} })[0] || $c->{ctors}[0];
        # The parameters before the first defaulted one are given.
        @made = ($ctor ? [ arguments($ctor->{signature}, 0, 'gv_c') ] : ['']);
    }
    for my $m (@{ $c->{methods} }) {
        for my $made (@made) {
            my ($ctorArgs, @ctorLocals) = @$made;
            my ($args, @locals) = arguments($m->{signature});
            push @cases, { class => $c, method => $m, ctor_args => $ctorArgs, args => $args, result => value_kind($m->{type}),
                           locals => [ @ctorLocals, @locals ],
                           name => $m->{name} . '_' . (1 + grep { $_->{method}{name} eq $m->{name} } @cases) };
        }
    }
}
my %probed = $options->{'-no_probe'} ? () : probe();

# --- The scripts ---
my @write = ($zdl => $zdlText, $zsb => $zsbText);
my @log;
unless ($options->{'-no_zod'}) {
    my $text = "# Test driver generated by $Start::SCRIPT.\nDRIVER ${prefix}Driver\n";
    for my $case (@cases) {
        my $c = $case->{class};
        $text .= "  CASE $case->{name}\n";
        my $probe = $probed{ $case->{name} } || {};
        $text .= "    DO $_\n" for @{ $case->{locals} };
        if ($probe->{crashed}) {
            # A case the probe could not run needs the user's input, never an expectation.
            $text .= "    # needs input: the probe run of this case ended with $probe->{crashed}; give arguments it can run with,\n"
                   . "    # then remove the CHECK line below.\n"
                   . "    CHECK !\"needs input: $c->{name}::$case->{method}{name} ended the probe run with $probe->{crashed}\"\n";
        }
        $text .= "    OBJECT obj : $c->{name}" . (length $case->{ctor_args} ? "($case->{ctor_args})" : '') . "\n";
        my $kept = grep { /\Agv_result\b/ } @{ $probe->{checks} || [] };
        $text .= "    CALL " . ($kept ? 'gv_result = ' : '') . "obj.$case->{method}{name}($case->{args})\n";
        $text .= "    CHECK $_\n" for @{ $probe->{checks} || [] };
        $text .= "  END CASE\n";
    }
    $text .= "END DRIVER\n";
    push @write, $out{OTDNAME} => $text;
    push @log, ['ZOD', $out{OTDNAME}];
}
unless ($options->{'-no_zoc'}) {
    my $text = "# Contracts generated by $Start::SCRIPT.\n";
    for my $c (@classes) {
        # Named from the contract's directory, so that the project can move.
        $text .= "CONTRACT $c->{name}\n  HEADER " . File::Spec->abs2rel($zdl, File::Basename::dirname($out{OTCNAME})) . "\n";
        $text .= "  METHOD $_->{name}\n  END METHOD\n" for @{ $c->{methods} };
        $text .= "END CONTRACT\n";
    }
    push @write, $out{OTCNAME} => $text;
    push @log, ['ZOC', $out{OTCNAME}];
}
for (@copies) { File::Copy::copy($_->[0], "$_->[1].tmp$$") or Start::refuse($_->[1], 0, "cannot copy the header: $!") }
Start::write_atomically(@write);
for (@copies) { rename "$_->[1].tmp$$", $_->[1] or Start::refuse($_->[1], 0, "cannot copy the header: $!") }
Start::log_files(@log, ['ZDL', $zdl], ['ZSB', $zsb]);
print STDOUT "$Start::SCRIPT: " . scalar(@classes) . ' classes, ' . scalar(@cases) . " cases\n";
exit 0;

# Runs each case once, in a process of its own: the values it printed become the checks of the
# case ({ checks => [...] }), a case that crashed, threw or hung is marked ({ crashed => why }).
sub probe {
    my $work = File::Spec->catdir(Build::intdir(), 'startot', Start::base_name($out{OTDNAME}));
    File::Path::make_path($work) unless -d $work;
    my $cpp = "#include <cstdio>\n#include <cstdlib>\n#include <string>\n";
    # Each header once: a header without a guard must not be read twice.
    my %once;
    $cpp .= "#include \"$_\"\n" for grep { /\.(?:h|hh|hpp|hxx|H)\z/ && !$once{$_}++ }
                                    @tested, map({ Start::absolute($_->{class}{header}) } @cases), @stubHeaders;
    # The stubs are not written yet: their text goes into the probe.
    $cpp .= $stubText;
    # One line per value, "GRAVIK<TAB>INDEX<TAB>LITERAL", on a line of its own whatever the code
    # under test printed; an empty literal is a value no check can compare.
    $cpp .= <<'CPP';
static void gv_line(int i, const char* literal)
{
    std::printf("\nGRAVIK\t%d\t%s\n", i, literal);
    std::fflush(stdout);
}
static void gv_probe_bool(int i, bool v) { gv_line(i, v ? "true" : "false"); }
static void gv_probe_float(int i, double v)
{
    char t[64];
    std::snprintf(t, sizeof t, "%.17g", v);
    gv_line(i, t);
}
static void gv_probe_signed(int i, long long v)
{
    char t[64];
    std::snprintf(t, sizeof t, "%lld", v);
    gv_line(i, t);
}
static void gv_probe_unsigned(int i, unsigned long long v)
{
    char t[64];
    std::snprintf(t, sizeof t, "%llu", v);
    gv_line(i, t);
}
static void gv_probe_string(int i, const std::string& v)
{
    std::string t = "\"";
    for (char c : v) {
        if (c < 0x20 || c > 0x7e || v.size() > 200) {
            gv_line(i, "");
            return;
        }
        if (c == '"' || c == '\\')
            t += '\\';
        t += c;
    }
    gv_line(i, (t + "\"").c_str());
}
CPP
    $cpp .= "int main(int argc, char **argv)\n{\n    int which = argc > 1 ? std::atoi(argv[1]) : -1;\n    try {\n";
    my @read;
    for my $i (0 .. $#cases) {
        my $case = $cases[$i];
        my $c = $case->{class};
        my @values = (($case->{result} ? ['gv_result', $case->{result}] : ()),
                      map { ["obj.$_->{name}()", value_kind($_->{type})] }
                      grep { $_->{name} ne $case->{method}{name} } getters($c));
        $read[$i] = \@values;
        $cpp .= "    if (which == $i) {\n";
        $cpp .= "        $_\n" for @{ $case->{locals} };
        $cpp .= "        $c->{name} obj" . (length $case->{ctor_args} ? "($case->{ctor_args})" : '') . ";\n";
        $cpp .= "        " . ($case->{result} ? 'auto gv_result = ' : '') . "obj.$case->{method}{name}($case->{args});\n";
        $cpp .= "        gv_probe_$values[$_][1]($_, $values[$_][0]);\n" for 0 .. $#values;
        $cpp .= "        (void)obj;\n    }\n";
    }
    $cpp .= "    } catch (...) {\n        std::printf(\"\\nGRAVIK\\tthrew\\n\");\n        return 3;\n    }\n    return 0;\n}\n";
    Start::write_atomically("$work/probe.cpp" => $cpp);
    my %source;
    my @sources = grep { /\.(?:cpp|cc|cxx|C)\z/ && !$source{$_}++ } @tested, @integrated, @used;
    my @command = (Build::words(Build::tool('CXX_COMPILER', 'g++')), Build::words(Start::scalar_var('CPPFLAGS')),
                   Build::words(Start::scalar_var('CFLAGS')), map({ "-I$_" } @includeDirs),
                   "$work/probe.cpp", @sources, '-o', "$work/probe");
    my $build = Start::run_limited($work, 120, @command);
    my %result;
    if ($build->{status} == 0 && -x "$work/probe") {
        for my $i (0 .. $#cases) {
            my $run = Start::run_limited($work, 10, "$work/probe", $i);
            my $name = $cases[$i]{name};
            if ($run->{status} != 0) {
                my $why = $run->{why} eq 'timed out' ? 'a time-out' : $run->{why} ? $run->{why}
                        : $run->{output} =~ /^GRAVIK\tthrew$/m ? 'an exception' : 'exit ' . ($run->{status} >> 8);
                print STDOUT "$Start::SCRIPT: probe: $name: $why, the case needs input\n";
                $result{$name} = { crashed => $why };
                next;
            }
            my @checks;
            for my $line (split /\n/, $run->{output}) {
                my ($k, $literal) = $line =~ /\AGRAVIK\t(\d+)\t(.*)\z/ or next;
                my $value = $read[$i][$k] or next;
                my $check = check_of($value->[0], $value->[1], $literal);
                push @checks, $check if defined $check;
            }
            $result{$name} = { checks => \@checks };
        }
    } else {
        print STDOUT "$Start::SCRIPT: probe: the probe does not build, no checks\n$build->{output}";
    }
    unlink "$work/probe.cpp", "$work/probe";
    rmdir $work;
    rmdir File::Basename::dirname($work);
    return %result;
}

__END__

=head1 NAME

StartKestrix.pl - generates the object test of C++ classes

=head1 SYNOPSIS

    perl StartKestrix.pl VARIABLE_FILE "start for NODE"

=head1 DESCRIPTION

Run by the object-testing start activity in the test node's directory. The variable file holds
the test node's environment, then C<$LOGFILENAME2>, C<@TESTEDFILENAMES>, C<@CLASSES>,
C<@METHODS> ("C::m LINE"), in Expert mode C<@INTEGRATEDFILENAMES>, C<$OTDNAME>,
C<$TESTCLASSPREFIX>, C<$OTCNAME>, C<@INSERTEDFILENAMES>, C<@USEDFILENAMES> (the sources of the
classes the tested ones use, which the node builds with them: the probe is built with them and
their functions are never stubbed) and C<$OPTIONS>.

The classes are C<@CLASSES>, else the classes of C<@METHODS>, else every class of the files
(structs too with C<-test_struct>), found by universal-ctags (with C<--line-directives=yes> unless
C<-ignore_line_directives>); their methods are C<@METHODS> or the public ones (a method defined
outside its class has the access of its declaration). It writes:

=over

=item C<E<lt>OTDNAME baseE<gt>.zdl>

a header including the headers under test and C<@INSERTEDFILENAMES>, relative to it
(C<-include=relative>, the default), absolute (C<-include=absolute>) or copied beside it
(C<-include=copy>), and the stub file;

=item C<E<lt>baseE<gt>.zsb>

the stubs: every free function the tested methods call, and every method of another class they
call (through C<.>, C<-E<gt>> or C<::>), that a header of the project (the directories of the
tested files and C<@INCLUDE_DIR_LIST>) declares and a C++ or C file of those directories outside
the tested, integrated and used files defines (constructors and destructors excepted); each returns a
default value;

=item C<$OTDNAME>

unless C<-no_zod>: the driver C<DRIVER E<lt>prefixE<gt>Driver> with a case per method that makes
an object, calls the method with default arguments ("", {}, false; scalars 1, 2, 3...; "abc" for a
C<const char *>; locals declared by C<DO> lines for the rest: a writable "abc" for C<char *>, a
zeroed buffer of 256 bytes for C<void *>, a zeroed local whose address is passed for a pointer to
a scalar or a pointer, a zeroed local for a non-const reference; C<nullptr> for other pointers) and
checks the values a probe run found (built with the target package's C<CXX_COMPILER> and run
once per case, each in a process of its own, at most 10 seconds; C<-no_probe> leaves the checks
out): the method's result (kept by C<CALL gv_result = ...>) and the class's other accessors
(public methods without parameters, constant or named as accessors: get..., is..., has..., size,
count...), when they are numbers, C<bool> or C<std::string>, so that a fresh
test passes and fails once the code changes. A case whose probe run crashed, threw, exited or
hung needs input: a comment says so and its first check, C<CHECK !"needs input: ...">, fails
until the user gives it arguments it can run with and removes the line;

=item C<$OTCNAME>

unless C<-no_zoc>: a contract per class, its C<HEADER> the declaration file, with an empty
C<METHOD> per method.

=back

All files are renamed into place together; the log C<$LOGFILENAME2> gets C<ZOD>, C<ZOC>, C<ZDL>
and C<ZSB> with their absolute paths. Each case makes its object with the default constructor
(without parameters, or whose parameters have defaults from one on: those before it are given),
else the first one; with C<-test_each_instance> there is one case per constructor and method, every
constructor parameter given.

=head1 EXIT CODES

0 success; 1 bad input, as "file:line: text" on standard error before anything is written:
"<default>" or empty script names, a TESTCLASSPREFIX that cannot start a name, no file under test, a class or method the files do not
have, no class to test; 2 and 95-98 as L<StandIn>.

=cut
