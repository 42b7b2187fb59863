#!/usr/bin/perl
# The unit-testing generator: writes a .zut script for the services of a C file or an Ada
# package, with stubs (C) and the expected values of a probe run (gcc or gnatmake); see the
# documentation at the end (perldoc StartUnitTesting.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use File::Basename ();
use File::Path ();
use File::Spec;
use StandIn;
use Ctags;
use Start;
use Build;

$Start::SCRIPT = 'StartUnitTesting.pl';
my $envFile = defined $ARGV[0] ? $ARGV[0] : '-';
StandIn::begin('StartUnitTesting');

my $tested = Start::scalar_var('TESTEDFILE');
my $scriptFile = Start::scalar_var('SCRIPTFILE');
my $component = Start::scalar_var('TESTEDCOMPONENT');
my @services = grep { defined && length } @{ Start::list_var('SERVICES') || [] };
my $integrated = Start::list_var('INTEGRATEDFILES');
my $simulated = Start::list_var('SIMULATEDFILES');
my $expert = defined $integrated || defined $simulated;
my $options = Start::options('-insert', '-no_probe');

Start::refuse($envFile, 0, 'TESTEDFILE is not defined') unless defined $tested && length $tested;
Start::refuse($envFile, 0, 'LOGFILENAME2 is not defined')
    unless defined Start::scalar_var('LOGFILENAME2') && length Start::scalar_var('LOGFILENAME2');
Start::refuse($envFile, 0, 'SCRIPTFILE is not defined') unless defined $scriptFile && length $scriptFile;
Start::refuse($envFile, 0, 'SCRIPTFILE is not named ("<default>")') if $scriptFile eq '<default>';
$scriptFile = Start::absolute($scriptFile);
Start::refuse($scriptFile, 0, 'the test script already exists') if -e $scriptFile;
my $scriptDir = File::Basename::dirname($scriptFile);
Start::refuse($scriptFile, 0, 'the directory of the test script does not exist') unless -d $scriptDir;
Start::refuse($scriptFile, 0, 'the script name holds characters a USE line cannot carry')
    unless $scriptFile =~ m{\A[A-Za-z0-9_./-]+\z};
push @services, $component if !@services && defined $component && length $component;

my @includeDirs = map { Start::absolute($_, Start::project()) } grep { defined && length }
                  @{ Start::list_var('INCLUDE_DIR_LIST') || [] };

# --- C -----------------------------------------------------------------------------------------

sub ctags_tags {
    my ($files, @options) = @_;
    my $lines = eval { Ctags::run(['--excmd=number', '--fields=+nSKtef', '--sort=no', @options], $files) };
    Start::refuse($files->[0], 0, $@ =~ s/\n\z//r) unless $lines;
    return grep { defined } map { Ctags::parse_line($_) } @$lines;
}

sub type_of {
    my ($tag) = @_;
    my $t = Ctags::field($tag, 'typeref');
    return 'int' unless defined $t;
    $t =~ s/\A(?:typename|struct|union|enum)://;
    # Upper-case words before the type are export macros: "SQLITE_API int" is "int".
    $t =~ s/\A(?:[A-Z][A-Z0-9_]*\s+)+(?=[a-z_])//;
    my $kind = Ctags::field($tag, 'typeref') =~ /\A(struct|union|enum):/ ? "$1 " : '';
    return $kind . $t;
}

my %SCALAR = map { $_ => 1 } ('char', 'signed char', 'unsigned char', 'short', 'short int', 'unsigned short',
    'unsigned short int', 'int', 'signed', 'signed int', 'unsigned', 'unsigned int', 'long', 'long int',
    'unsigned long', 'unsigned long int', 'long long', 'long long int', 'unsigned long long',
    'unsigned long long int', 'float', 'double', 'long double', '_Bool', 'bool', 'size_t', 'ssize_t',
    'ptrdiff_t', 'intptr_t', 'uintptr_t', map { ("int${_}_t", "uint${_}_t") } 8, 16, 32, 64);

sub scalar_type {
    my ($type) = @_;
    (my $t = $type) =~ s/\bconst\b|\bvolatile\b//g;
    $t =~ s/\s+/ /g;
    $t =~ s/\A | \z//g;
    return $SCALAR{$t} ? $t : undef;
}

# The initial value of a scalar parameter at `index`: 1, 2, 3... in parameter order (so that
# exchanged operands show); anything else {0}.
sub init_value {
    my ($type, $index) = @_;
    return $index + 1 if scalar_type($type);
    return $type =~ /\*/ ? '0' : '{0}';
}

# The struct, union and enum types the test sees complete and its typedefs, from the files it
# includes: { complete => { "struct s" => 1 }, typedef => { name => type } }.
sub visible_types {
    my (@files) = grep { defined && -f } @_;
    my (%complete, %typedef);
    for my $tag (@files ? ctags_tags(\@files, '--language-force=C', '--kinds-C=sugt') : ()) {
        if ($tag->{kind} =~ /\A(struct|union|enum)\z/) {
            $complete{"$1 $tag->{name}"} = 1;
        } elsif ($tag->{kind} eq 'typedef') {
            my $t = Ctags::field($tag, 'typeref');
            next unless defined $t;
            $typedef{ $tag->{name} } = $t =~ /\A(struct|union|enum):(.*)\z/ ? "$1 $2" : $t =~ s/\Atypename://r;
        }
    }
    return { complete => \%complete, typedef => \%typedef };
}

sub strip_qualifiers {
    my ($type) = @_;
    (my $t = $type) =~ s/\b(?:const|volatile|restrict|__restrict)\b//g;
    $t =~ s/\s*\*\s*/ */g;
    $t =~ s/\s+/ /g;
    $t =~ s/\A | \z//g;
    return $t;
}

# A type with its typedefs replaced, qualifiers removed: "const text_t" is "char *".
sub resolved {
    my ($type, $types) = @_;
    my $t = strip_qualifiers($type);
    for (1 .. 8) {
        my ($head, $stars) = $t =~ /\A(.*?)((?: \*)*)\z/;
        my $target = $head =~ /\A[A-Za-z_]\w*\z/ && !$SCALAR{$head} ? $types->{typedef}{$head} : undef;
        last unless defined $target;
        $t = strip_qualifiers($target) . $stars;
    }
    return $t;
}

sub complete_type {
    my ($type, $types) = @_;
    my $t = resolved($type, $types);
    return 1 if scalar_type($t) || $t =~ /\*\z/;
    return $types->{complete}{$t} || $t =~ /\Aenum /;
}

# A buffer beside its length has that length; one without, and a string, room for common output.
my $BUFFER = 16;
my $ROOM = 256;
my $STRING = 'abc';
my $LENGTH_NAME = qr/\A(?:n|len|length|size|sz|count|cnt|num|bytes|cap|capacity)\z|len\z|size\z|count\z|bytes\z|_n\z|\An_/i;

# The variables that call a function: for each parameter [type, name, init] lines and the
# comments before them, then whether a parameter still needs an initial value from the user.
# Scalars count 1, 2, 3...; a pointer to a complete type gets the address of a local
# zero-initialised object; char * a short writable string; void * (or a byte pointer) beside a
# length a buffer of that length; a pointer to any other type is left to the user.
sub call_variables {
    my ($params, $types) = @_;
    my @kind;
    for my $i (0 .. $#$params) {
        my $t = resolved($params->[$i][0], $types);
        my ($pointee) = $t =~ /\A(.*?) \*\z/;
        $kind[$i] = !defined $pointee ? 'value'
                  : $pointee =~ /\A(?:signed )?char\z/ ? 'string'
                  : $pointee eq 'void' || $pointee =~ /\A(?:unsigned char|u?int8_t)\z/ ? 'bytes'
                  : 'object';
    }
    # A buffer's length is an integer parameter beside it with a length's type or name.
    my (%length, %buffer);
    for my $i (grep { $kind[$_] ne 'value' } 0 .. $#$params) {
        for my $j ($i + 1, $i - 1) {
            next if $j < 0 || $j > $#$params || $kind[$j] ne 'value' || defined $length{$j};
            my $t = scalar_type(resolved($params->[$j][0], $types));
            next unless defined $t && $t !~ /float|double|bool/i;
            next unless $t =~ /size_t/ || $params->[$j][1] =~ $LENGTH_NAME;
            ($length{$j}, $buffer{$i}) = ($i, $j);
            last;
        }
    }
    my (@vars, @missing);
    for my $i (0 .. $#$params) {
        my ($type, $name) = @{ $params->[$i] };
        my $kind = $kind[$i];
        if ($kind eq 'value') {
            my $len = defined $length{$i} ? ($kind[ $length{$i} ] eq 'string' ? length $STRING : $BUFFER) : undef;
            push @vars, [$type, $name, defined $len ? $len : init_value($type, $i)];
        } elsif ($kind eq 'string') {
            push @vars, [$type, $name, '(char[' . (defined $buffer{$i} ? $BUFFER : $ROOM) . "]){\"$STRING\"}"];
        } elsif ($kind eq 'bytes' && defined $buffer{$i}) {
            push @vars, [$type, $name, "(unsigned char[$BUFFER]){0}"];
        } elsif ($kind eq 'object' && complete_type((my $object = pointee_text($type)), $types)) {
            my $t = resolved($object, $types);
            push @vars, [$object, "gv_$name", scalar_type($t) || $t =~ /\*\z/ ? '0' : '{0}'], [$type, $name, "&gv_$name"];
        } elsif ($kind eq 'bytes' && resolved($params->[$i][0], $types) ne 'void *') {
            push @vars, [$type, $name, "(unsigned char[$ROOM]){0}"];
        } else {
            push @vars, "-- set an initial value of $name: " . strip_qualifiers($type)
                      . " points to a type the test cannot create; then remove gv_todo_$name",
                        [$type, $name, '0'], ['const char *', "gv_todo_$name", "\"set an initial value of $name\"", '"done"'];
            push @missing, $name;
        }
    }
    return (\@vars, \@missing);
}

# The type a pointer type points to, as written, without its own qualifiers: "const point_t *" is "point_t".
sub pointee_text {
    my ($type) = @_;
    (my $t = $type) =~ s/\s*\*\s*(?:const\s*)?\z//;
    $t =~ s/\A\s*const\s+|\s+const\s*\z//g;
    return $t;
}

# The parameters of a signature "(int a, const char *s)" as [type, name] pairs.
sub parameters {
    my ($signature) = @_;
    my $s = defined $signature ? $signature : '()';
    $s =~ s/\A\s*\(|\)\s*\z//g;
    return [] if $s =~ /\A\s*(?:void)?\s*\z/;
    my @params;
    my $n = 0;
    for my $p (split /\s*,\s*/, $s) {
        $n++;
        return undef if $p eq '...' || $p =~ /\(/;
        my ($type, $name);
        if ($p =~ /\A(.*?[\s*])([A-Za-z_]\w*)\s*(\[[^\]]*\])?\z/ && !$SCALAR{$2}) {
            ($type, $name) = ($1, $2);
            $type .= '*' if $3;
        } else {
            ($type, $name) = ($p, "p$n");
        }
        $type =~ s/\s+\z//;
        push @params, [$type, $name];
    }
    return \@params;
}

my %KEYWORD = map { $_ => 1 } qw(if while for switch return sizeof do else case goto _Alignof
    defined __attribute__ __typeof__ typeof);

# The names called in a function's body: "name(" outside comments and literals.
sub calls_of {
    my ($lines, $tag) = @_;
    my $end = Ctags::field($tag, 'end') || $tag->{line};
    my $body = join "\n", @$lines[$tag->{line} - 1 .. $end - 1];
    $body =~ s{/\*.*?\*/|//[^\n]*}{ }gs;
    $body =~ s{"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*'}{0}gs;
    $body =~ s/\A[^{]*\{//s;
    my (%seen, @calls);
    while ($body =~ /\b([A-Za-z_]\w*)\s*\(/g) {
        push @calls, $1 unless $KEYWORD{$1} || $seen{$1}++;
    }
    return @calls;
}

sub read_lines {
    my ($path) = @_;
    open my $fh, '<', $path or Start::refuse($path, 0, "cannot read the file: $!");
    my @lines = <$fh>;
    chomp @lines;
    return \@lines;
}

# The header beside the tested file or in an include directory, named after it.
sub header_of {
    my ($path) = @_;
    my $base = Start::base_name($path);
    for my $dir (File::Basename::dirname($path), @includeDirs) {
        my $h = "$dir/$base.h";
        return Start::absolute($h) if -f $h;
    }
    return undef;
}

# The project headers a file includes ("#include \"x.h\"" found beside it or in an include
# directory), and those they include, in order, each once.
sub project_includes {
    my ($file, $seen) = @_;
    $seen ||= { $file => 1 };
    my @found;
    open my $fh, '<', $file or return ();
    while (my $line = <$fh>) {
        next unless $line =~ /\A\s*#\s*include\s*"([^"]+)"/;
        my $name = $1;
        my ($path) = grep { -f } map { "$_/$name" } File::Basename::dirname($file), @includeDirs;
        next unless defined $path;
        $path = Start::absolute($path);
        next if $seen->{$path}++;
        push @found, $path, project_includes($path, $seen);
    }
    close $fh;
    return @found;
}

# A header as the test's USE names it: relative to the first include directory that finds it
# (so the project can move), else its absolute path.
sub use_name {
    my ($header) = @_;
    for my $dir (@includeDirs) {
        my $rel = File::Spec->abs2rel($header, $dir);
        next if $rel =~ m{\A\.\.(?:/|\z)};
        my ($first) = grep { -f "$_/$rel" } @includeDirs;
        return $rel if defined $first && $first eq $dir;
    }
    return $header;
}

# The headers the test includes: the project headers the source includes, in its order, up to
# the last that declares (itself or through its own includes) a function under test, and the
# header named after the source before them when the source does not include it; every project
# header the source includes when none declares one.
sub declaring_headers {
    my ($file, $chosen) = @_;
    my @direct;
    my %seen = ($file => 1);
    open my $fh, '<', $file or return ();
    while (my $line = <$fh>) {
        next unless $line =~ /\A\s*#\s*include\s*"([^"]+)"/;
        my $name = $1;
        my ($path) = grep { -f } map { "$_/$name" } File::Basename::dirname($file), @includeDirs;
        push @direct, Start::absolute($path) if defined $path && !$seen{ Start::absolute($path) }++;
    }
    close $fh;
    my $own = header_of($file);
    unshift @direct, $own if defined $own && !$seen{$own};
    return () unless @direct;
    my %wanted = map { $_->{name} => 1 } @$chosen;
    my $last = -1;
    for my $i (0 .. $#direct) {
        my @files = ($direct[$i], project_includes($direct[$i]));
        $last = $i if grep { $_->{kind} eq 'prototype' && $wanted{ $_->{name} } }
                      ctags_tags(\@files, '--language-force=C', '--kinds-C=p');
    }
    return $last < 0 ? @direct : @direct[0 .. $last];
}

sub c_script {
    my $file = Start::absolute($tested, Start::project());
    Start::refuse($file, 0, 'the file under test does not exist') unless -f $file;
    my $lines = read_lines($file);
    my @tags = ctags_tags([$file], '--language-force=C', '--kinds-C=f');
    my %defined = map { $_->{name} => $_ } grep { $_->{kind} eq 'function' } @tags;
    my @chosen;
    if (@services) {
        for my $name (@services) {
            Start::refuse($file, 0, "no function $name in the file") unless $defined{$name};
            push @chosen, $defined{$name};
        }
    } else {
        @chosen = grep { $_->{kind} eq 'function' && !defined Ctags::field($_, 'file') } @tags;
        Start::refuse($file, 0, 'the file defines no function to test') unless @chosen;
    }
    my $insert = $options->{'-insert'};
    my @uses = $insert ? ($file) : declaring_headers($file, \@chosen);
    for (@uses) { Start::refuse($_, 0, 'the path holds characters a USE line cannot carry') unless m{\A[A-Za-z0-9_./-]+\z} }

    my $types = visible_types(map { ($_, project_includes($_)) } @uses);
    my $stubs = stubs($file, \@chosen, $lines, \%defined);
    my $stubFile = $scriptDir . '/' . Start::base_name($scriptFile) . '_stubs.c';
    my @log = (['ZUT', $scriptFile]);
    my @files;
    if (@$stubs) {
        push @files, $stubFile => stub_text($stubs);
        push @log, ['ZSB', $stubFile];
    }

    my $expected = $options->{'-no_probe'} ? {} : probe($file, \@chosen, \@uses, @$stubs ? stub_text($stubs) : undef, $types);
    my $zut = "# Generated by $Start::SCRIPT from " . $file . "\n";
    $zut .= 'USE ' . ($insert ? $_ : use_name($_)) . "\n" for @uses;
    $zut .= "USE $stubFile\n" if @$stubs;
    $zut .= "FAMILY nominal\n";
    for my $tag (@chosen) {
        my $name = $tag->{name};
        my $params = parameters(Ctags::field($tag, 'signature'));
        my $type = type_of($tag);
        $zut .= "SERVICE $name\n  TEST nominal\n    FAMILY nominal\n";
        my ($vars, $missing) = call_variables($params || [], $types);
        # A variadic or function-pointer parameter: the call is the user's to write.
        push @$vars, "-- set an initial value of each argument of $name and write its call; then remove gv_todo_args",
                     ['const char *', 'gv_todo_args', '"set an initial value of each argument"', '"done"'] unless $params;
        for my $v (@$vars) {
            $zut .= ref $v ? "    VAR $v->[1] : $v->[0] INIT $v->[2]" . (defined $v->[3] ? " EXPECTED $v->[3]" : '') . "\n"
                           : "    $v\n";
        }
        my $call = "$name(" . join(', ', map { $_->[1] } @{ $params || [] }) . ')';
        my $probe = $expected->{$name};
        $zut .= "    -- probe: $probe->{why}\n" if $probe && defined $probe->{why};
        my $element;
        if ($type eq 'void') {
            $element = "$call;";
        } else {
            my $ev = $probe && defined $probe->{value} ? " EXPECTED $probe->{value}" : '';
            $zut .= "    VAR gv_result : $type INIT " . (scalar_type($type) || $type =~ /\*/ ? '0' : '{0}') . "$ev\n";
            $element = "gv_result = $call;";
        }
        # Not called until every pointer the test cannot create is set.
        $element = 'if (' . join(' && ', @$missing) . ") $element" if @$missing;
        # A call that crashed the probe needs values of the user's first.
        if ($probe && $probe->{crashed}) {
            $zut .= "    -- set initial values $name runs with (the probe crashed); then give gv_todo_call the INIT \"done\"\n"
                  . "    VAR gv_todo_call : const char * INIT \"set an initial value: $name crashed ($probe->{why})\" EXPECTED \"done\"\n";
            $element = "if (strcmp(gv_todo_call, \"done\") == 0) $element";
        }
        $element = "/* $name" . (Ctags::field($tag, 'signature') || '()') . " */" unless $params;
        $zut .= "    ELEMENT\n";
        $zut .= "      extern $type $name" . (Ctags::field($tag, 'signature') || '()') . ";\n" unless @uses;
        $zut .= "      $element\n    END ELEMENT\n  END TEST\nEND SERVICE\n";
    }
    unshift @files, $scriptFile => $zut;
    return { files => \@files, log => \@log, services => \@chosen };
}

# The functions to stub: Expert, those of @SIMULATEDFILES that the services call; Typical, those
# the services call that a header of the project declares and another of its files defines.
sub stubs {
    my ($file, $chosen, $lines, $defined) = @_;
    my %called;
    $called{$_} = 1 for map { calls_of($lines, $_) } @$chosen;
    delete $called{$_} for keys %$defined;
    return [] unless %called;
    my @dirs = (File::Basename::dirname($file), @includeDirs);
    my %seenDir;
    @dirs = grep { !$seenDir{$_}++ } @dirs;
    my @sources;
    if ($expert) {
        @sources = map { Start::absolute($_, Start::project()) } grep { defined && length } @{ $simulated || [] };
        for (@sources) { Start::refuse($_, 0, 'the simulated file does not exist') unless -f $_ }
    } else {
        @sources = grep { Start::absolute($_) ne $file } map { glob("$_/*.c") } @dirs;
    }
    return [] unless @sources;
    my %declared;
    unless ($expert) {
        my @headers = map { glob("$_/*.h") } @dirs;
        %declared = map { $_->{name} => 1 } grep { $_->{kind} eq 'prototype' }
                    ctags_tags(\@headers, '--language-force=C', '--kinds-C=p') if @headers;
    }
    my (%seen, @stubs);
    for my $tag (ctags_tags(\@sources, '--language-force=C', '--kinds-C=f')) {
        next unless $tag->{kind} eq 'function' && $called{ $tag->{name} } && !$seen{ $tag->{name} }++;
        next unless $expert || $declared{ $tag->{name} };
        push @stubs, $tag;
    }
    return \@stubs;
}

sub stub_text {
    my ($stubs) = @_;
    my $text = "/* Stubs generated by $Start::SCRIPT: each returns 0 and counts its calls. */\n";
    for my $tag (@$stubs) {
        my $type = type_of($tag);
        my $sig = Ctags::field($tag, 'signature') || '(void)';
        $text .= "int gv_stub_calls_$tag->{name};\n$type $tag->{name}$sig\n{\n    gv_stub_calls_$tag->{name}++;\n";
        $text .= $type eq 'void' ? "}\n" : "    $type gv_value = {0};\n    return gv_value;\n}\n";
    }
    return $text;
}

# Runs each scalar service once with the initial values, built with the target package's
# compiler: its result is the expected value of the fresh script.
sub probe {
    my ($file, $chosen, $uses, $stubText, $types) = @_;
    my %result;
    my @probed;
    for my $tag (@$chosen) {
        my $params = parameters(Ctags::field($tag, 'signature'));
        my $type = type_of($tag);
        my $rtype = $type eq 'void' ? 'void' : scalar_type(resolved($type, $types));
        my ($vars, $missing) = call_variables($params || [], $types);
        if (!$params) {
            $result{ $tag->{name} } = { why => 'arguments to write, no expected value' };
            next;
        }
        if (!$rtype) {
            $result{ $tag->{name} } = { why => 'not a scalar result, no expected value' };
            next;
        }
        if (@$missing) {
            $result{ $tag->{name} } = { why => 'needs initial values, no expected value' };
            next;
        }
        push @probed, [$tag, $params, $rtype, $vars];
    }
    return \%result unless @probed;
    my $work = File::Spec->catdir(Build::intdir(), 'startut', Start::base_name($scriptFile));
    File::Path::make_path($work) unless -d $work;
    my $c = "#include <stdio.h>\n#include <stdlib.h>\n";
    $c .= '#include "' . $_ . "\"\n" for @$uses;
    # The stubs are not written yet: their text goes into the probe.
    $c .= $stubText if defined $stubText;
    for my $p (@probed) {
        my ($tag) = @$p;
        $c .= "extern " . type_of($tag) . " $tag->{name}" . (Ctags::field($tag, 'signature') || '()') . ";\n"
            unless @$uses;
    }
    $c .= "int main(int argc, char **argv)\n{\n    int which = argc > 1 ? atoi(argv[1]) : 0;\n";
    my $n = 0;
    for my $p (@probed) {
        my ($tag, $params, $rtype, $vars) = @$p;
        my $call = "$tag->{name}(" . join(', ', map { $_->[1] } @$params) . ')';
        my $float = $rtype =~ /float|double/;
        $c .= "    if (which == $n) {\n";
        $c .= "        $_->[0] $_->[1] = $_->[2];\n" for grep { ref } @$vars;
        $c .= $rtype eq 'void' ? "        $call;\n        printf(\"void\\n\");\n    }\n"
            : "        printf(\"" . ($float ? '%.17g' : '%lld') . "\\n\", "
              . ($float ? "(double)$call" : "(long long)$call") . ");\n    }\n";
        $n++;
    }
    $c .= "    return 0;\n}\n";
    my $source = "$work/probe.c";
    my $program = "$work/probe";
    Start::write_atomically($source => $c);
    unlink $program;
    my @command = (Build::words(Build::tool('COMPILER', 'gcc')), Build::words(Start::scalar_var('CPPFLAGS')),
                   Build::words(Start::scalar_var('CFLAGS')), map({ "-I$_" } @includeDirs),
                   $source, ($options->{'-insert'} ? () : ($file)), '-o', $program);
    my $build = Start::run_limited($work, 60, @command);
    if ($build->{status} != 0 || !-x $program) {
        my $why = $build->{why} || 'the probe does not build';
        print STDOUT "$Start::SCRIPT: probe: $why\n$build->{output}";
        $result{ $_->[0]{name} } = { why => $why } for @probed;
        unlink $source, $program;
        return \%result;
    }
    $n = 0;
    for my $p (@probed) {
        my $run = Start::run_limited($work, 10, $program, $n++);
        my ($value) = $run->{output} =~ /\A(-?[0-9][0-9.eE+\-]*|-?inf|-?nan)\s*\z/;
        if ($run->{status} == 0 && $p->[2] eq 'void' && $run->{output} =~ /\Avoid\s*\z/) {
            $result{ $p->[0]{name} } = {};
        } elsif ($run->{status} == 0 && defined $value && $value !~ /inf|nan/) {
            $result{ $p->[0]{name} } = { value => $value };
        } else {
            $result{ $p->[0]{name} } = { why => $run->{why} || 'the probe run failed',
                                         crashed => ($run->{why} // '') =~ /\Asignal / };
        }
    }
    unlink $source, $program;
    rmdir $work;
    rmdir File::Basename::dirname($work);
    return \%result;
}

# --- Ada ---------------------------------------------------------------------------------------

# The declaration file of the unit: TESTEDFILE is its file, or its name ("A.B" is a-b.ads).
sub ada_declaration {
    if ($tested =~ /\.ad[sb]\z/i) {
        (my $decl_file = Start::absolute($tested, Start::project())) =~ s/\.ad[sb]\z/.ads/i;
        Start::refuse($decl_file, 0, 'the package declaration file does not exist') unless -f $decl_file;
        return $decl_file;
    }
    Start::refuse($envFile, 0, "\"$tested\" is not an Ada unit name") unless $tested =~ /\A[A-Za-z]\w*(?:\.[A-Za-z]\w*)*\z/;
    (my $name = lc $tested) =~ s/\./-/g;
    for my $dir (Start::project(), @includeDirs, map { File::Basename::dirname($_) } glob(Start::project() . '/*/*.ads')) {
        return Start::absolute("$dir/$name.ads") if -f "$dir/$name.ads";
    }
    Start::refuse($envFile, 0, "no declaration file $name.ads of the unit $tested");
}

sub ada_script {
    my $decl_file = ada_declaration();
    my $lines = read_lines($decl_file);
    my @tags = ctags_tags([$decl_file], '--language-force=Ada');
    my ($package) = grep { $_->{kind} =~ /\Apack/ } @tags;
    Start::refuse($decl_file, 0, 'no package declaration in the file') unless $package;
    my %subprograms;
    my @order;
    for my $tag (grep { $_->{kind} =~ /\A(?:subprog|function|procedure)/ } @tags) {
        push @order, $tag unless $subprograms{ lc $tag->{name} }++;
    }
    my @chosen;
    if (@services) {
        for my $name (@services) {
            my ($tag) = grep { lc $_->{name} eq lc $name } @order;
            Start::refuse($decl_file, 0, "no subprogram $name in the package") unless $tag;
            push @chosen, $tag;
        }
    } else {
        @chosen = @order;
        Start::refuse($decl_file, 0, 'the package declares no subprogram to test') unless @chosen;
    }
    my $unit = $package->{name};
    my @calls;
    for my $tag (@chosen) {
        # The declaration runs from its line to the first ";" outside its parameter list.
        my $decl = '';
        for my $i ($tag->{line} - 1 .. $#$lines) {
            (my $l = $lines->[$i]) =~ s/--.*//;
            $decl .= " $l";
            my $open = () = $decl =~ /\(/g;
            my $close = () = $decl =~ /\)/g;
            last if $open == $close && $decl =~ /;/;
        }
        my ($params) = $decl =~ /\(([^)]*)\)/;
        my ($result) = $decl =~ /\breturn\s+([A-Za-z][\w.]*)/;
        my @args;
        for my $group (split /;/, defined $params ? $params : '') {
            next unless $group =~ /\A\s*([\w\s,]+?)\s*:\s*(in\s+out\s+|in\s+|out\s+)?([A-Za-z][\w.]*)\s*\z/;
            my ($names, $mode, $type) = ($1, $2, $3);
            $mode = defined $mode ? lc($mode =~ s/\s+/ /gr =~ s/ \z//r) : 'in';
            push @args, { name => $_, type => $type, mode => $mode, init => ada_init($type, scalar @args) }
                for split /\s*,\s*/, $names;
        }
        push @calls, { tag => $tag, args => \@args, result => $result };
    }
    my $expected = $options->{'-no_probe'} ? {} : ada_probe($decl_file, $unit, \@calls);

    my $zut = "# Generated by $Start::SCRIPT from $decl_file\nLANGUAGE ADA\nUSE $unit\nFAMILY nominal\n";
    for my $s (@calls) {
        my $name = $s->{tag}{name};
        $zut .= "SERVICE $name\n  TEST nominal\n    FAMILY nominal\n";
        $zut .= "    VAR $_->{name} : $_->{type} INIT $_->{init}\n" for @{ $s->{args} };
        my $call = $name . (@{ $s->{args} } ? ' (' . join(', ', map { $_->{name} } @{ $s->{args} }) . ')' : '');
        if (defined $s->{result}) {
            my $probe = $expected->{ lc $name };
            $zut .= "    -- probe: $probe->{why}\n" if $probe && defined $probe->{why};
            my $ev = $probe && defined $probe->{value} ? " EXPECTED $probe->{value}" : '';
            $zut .= "    VAR Gv_Result : $s->{result} INIT " . ada_init($s->{result}, -1) . "$ev\n";
            $zut .= "    ELEMENT\n      Gv_Result := $call;\n    END ELEMENT\n";
        } else {
            $zut .= "    ELEMENT\n      $call;\n    END ELEMENT\n";
        }
        $zut .= "  END TEST\nEND SERVICE\n";
    }
    return { files => [$scriptFile => $zut], log => [['ZUT', $scriptFile]], services => \@chosen };
}

my %ADA_SCALAR = map { $_ => 1 } qw(integer natural positive long_integer short_integer float long_float boolean);

# The initial value of the parameter at `index` (-1: a result): integers get 1, 2, 3... in
# parameter order, as in C; results and other types their type's first value or zero.
sub ada_init {
    my ($type, $index) = @_;
    my $t = lc $type;
    return 'False' if $t eq 'boolean';
    return "${type}'First" unless $ADA_SCALAR{$t};
    my $n = $index < 0 ? ($t eq 'positive' ? 1 : 0) : $index + 1;
    return $t =~ /float/ ? "$n.0" : $n;
}

# Runs each function whose parameters (all "in") and result are scalars once with the initial
# values: a procedure built by gnatmake beside the package (objects in $INTDIR/startut/SCRIPT/)
# prints each result; it becomes the expected value of the fresh script.
sub ada_probe {
    my ($decl_file, $unit, $services) = @_;
    my %result;
    my @probed;
    for my $s (grep { defined $_->{result} } @$services) {
        if (!$ADA_SCALAR{ lc $s->{result} } || grep { !$ADA_SCALAR{ lc $_->{type} } || $_->{mode} ne 'in' } @{ $s->{args} }) {
            $result{ lc $s->{tag}{name} } = { why => 'not a scalar service, no expected value' };
            next;
        }
        push @probed, $s;
    }
    return \%result unless @probed;
    my $work = File::Spec->catdir(Build::intdir(), 'startut', Start::base_name($scriptFile));
    File::Path::make_path($work) unless -d $work;
    my $ada = "with Ada.Command_Line;\nwith Ada.Text_IO;\nwith $unit;\nprocedure Gv_Probe is\n"
            . "   Which : constant Integer := Integer'Value (Ada.Command_Line.Argument (1));\nbegin\n";
    my $n = 0;
    for my $s (@probed) {
        my $call = "$unit.$s->{tag}{name}" . (@{ $s->{args} } ? ' (' . join(', ', map { $_->{init} } @{ $s->{args} }) . ')' : '');
        # Floating results are printed with every digit, so that the expected text reads back exactly.
        my $image = lc($s->{result}) =~ /float/ ? "Long_Long_Float'Image (Long_Long_Float ($call))"
                                                : "$s->{result}'Image ($call)";
        $ada .= "   if Which = $n then\n      Ada.Text_IO.Put_Line ($image);\n   end if;\n";
        $n++;
    }
    $ada .= "end Gv_Probe;\n";
    my $program = "$work/gv_probe";
    Start::write_atomically("$work/gv_probe.adb" => $ada);
    unlink $program;
    my @search = map { "-aI$_" } (File::Basename::dirname($decl_file), @includeDirs);
    my $build = Start::run_limited($work, 60, 'gnatmake', '-q', '-D', $work, @search, "$work/gv_probe.adb",
                                   '-o', $program);
    if ($build->{status} != 0 || !-x $program) {
        my $why = $build->{why} || 'the probe does not build';
        print STDOUT "$Start::SCRIPT: probe: $why\n$build->{output}";
        $result{ lc $_->{tag}{name} } = { why => $why } for @probed;
    } else {
        $n = 0;
        for my $s (@probed) {
            my $run = Start::run_limited($work, 10, $program, $n++);
            my ($value) = $run->{output} =~ /\A\s*(-?[0-9][0-9.eE+\-]*|TRUE|FALSE)\s*\z/;
            $result{ lc $s->{tag}{name} } = $run->{status} == 0 && defined $value ? { value => $value }
                                          : { why => $run->{why} || 'the probe run failed' };
        }
    }
    File::Path::remove_tree($work);
    rmdir File::Basename::dirname($work);
    return \%result;
}

# Ada: a declaration or body file, or a unit name ("A.B") that names no file.
my $ada = $tested =~ /\.ad[sb]\z/i
    || ($tested =~ /\A[A-Za-z]\w*(?:\.[A-Za-z]\w*)*\z/ && $tested !~ /\.[ch]\z/i && !-e $tested);
my $text = $ada ? ada_script() : c_script();
Start::write_atomically(@{ $text->{files} });
Start::log_files(@{ $text->{log} });
print STDOUT "$Start::SCRIPT: " . scalar(@{ $text->{services} }) . " services in $scriptFile\n";
exit 0;


__END__

=head1 NAME

StartUnitTesting.pl - generates the unit-testing script of a C file or an Ada package

=head1 SYNOPSIS

    perl StartUnitTesting.pl VARIABLE_FILE "start for NODE"

=head1 DESCRIPTION

Run by the unit-testing start activity in the test node's directory. The variable file holds the
test node's environment, then C<$LOGFILENAME2>, C<$SCRIPTFILE>, C<$TESTEDFILE>,
C<$TESTEDCOMPONENT> (optional), C<@SERVICES>, in Expert mode C<@INTEGRATEDFILES> and
C<@SIMULATEDFILES> (both absent in Typical mode) and C<$OPTIONS>.

The services are C<@SERVICES>, else C<$TESTEDCOMPONENT>, else every function of the file that is
not static (universal-ctags with signatures). Each gets a test "nominal" with one variable per
parameter and, for a function with a result, C<gv_result>. Initial values (typedefs resolved from
the headers the script uses): scalars 1, 2, 3... in parameter order; a pointer to a complete type
(a scalar, a pointer, a struct or union the headers define) the address of a local
zero-initialised object C<gv_NAME> (out-parameters too); C<char *> and C<const char *> a writable
"abc"; C<void *> or a byte pointer beside an integer length parameter (by its type C<size_t> or its
name) a zeroed buffer of 16 bytes with the length 16 (3 beside a string); a byte pointer without
length a buffer of 256 bytes. A pointer to any other type (an incomplete struct, C<void *> without
length) is left to the user: a C<-- set an initial value> comment, the pointer 0, a check
C<gv_todo_NAME> that fails with "set an initial value of NAME" and the call made only once the
pointer is set; a variadic or function-pointer parameter the same, with the call left as a comment.

The script C<USE>s the project headers the file includes, in its order, up to the last one that
declares a function under test (the header named after the file first when the file does not
include it; every one when none declares), or the C file itself with C<-insert>; a header is named
relative to the first include directory of C<@INCLUDE_DIR_LIST> that finds it, so the project can
move. Without any header, each element declares its function.

Stubs, written to C<E<lt>script baseE<gt>_stubs.c> and used by the script (log C<ZSB>): in
Typical mode every function the services call that a header of the project declares and another
C file of the project (the directories of the file and of C<@INCLUDE_DIR_LIST>) defines; in
Expert mode the functions of C<@SIMULATEDFILES> that the services call. Each returns 0 and counts
its calls.

Unless C<-no_probe> is given, the services with a scalar result whose parameters all have
initial values are probed: a program calling each with the initial values is built with the target package's C<COMPILER>
(gcc), C<$CPPFLAGS>, C<$CFLAGS> and the include directories, in C<$INTDIR/startut/SCRIPT/>, and
run for at most 10 seconds; each result becomes the C<EXPECTED> value, so a fresh script passes
and fails once the code under test changes. A service that is not scalar, crashes or runs too
long gets a C<-- probe:> line with the reason and no expected value. A call that crashed the
probe (procedures are run too) is made only once the user has set values it runs with: a
C<-- set initial values> comment and a check C<gv_todo_call> that fails with "set an initial
value: NAME crashed (signal N)" until its INIT is "done".

An Ada C<$TESTEDFILE> is a file (its C<.ads>) or a unit name (C<A.B> is C<a-b.ads>, looked for in
the project and include directories); the services are the subprograms the package declares,
with the script C<LANGUAGE ADA> and C<USE> of the package. Integer parameters start at 1, 2, 3...
as in C, Boolean ones at C<False>. Unless C<-no_probe> is given, the functions whose parameters
(all of mode C<in>) and result are C<Integer>, C<Natural>, C<Positive>, C<Short_Integer>,
C<Long_Integer>, C<Float>, C<Long_Float> or C<Boolean> are probed: a procedure C<Gv_Probe> calling
each with the initial values is built by C<gnatmake> (no shell) with the package's directory and
the include directories on its search path and its objects in C<$INTDIR/startut/SCRIPT/> (nothing
is written beside the package), and run for at most 10 seconds per function; the C<'Image> of
each result (floating results with every digit) becomes its C<EXPECTED> value. A package whose
body does not build, another result or parameter type, a crash or a time-out gives the C<-- probe:>
line with the reason and no expected value; procedures are called without a check.

The script is written to C<$SCRIPTFILE>, with the stubs renamed into place together, and the log
C<$LOGFILENAME2> gets C<ZUT> and the absolute path of the script (then C<ZSB> and the stubs).

=head1 EXIT CODES

0 success; 1 bad input, reported as "file:line: text" on standard error before anything is
written: no C<$TESTEDFILE>, a service the file does not define, a C<$SCRIPTFILE> that is empty,
"<default>" or already exists, a missing file; 2 and 95-98 as L<StandIn>.

=cut
