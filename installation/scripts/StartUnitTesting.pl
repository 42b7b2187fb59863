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

# A file of the project as a script names it: relative to the project directory (so that the
# project can move), a file outside it by its absolute path.
sub project_name {
    my ($path) = @_;
    my $rel = File::Spec->abs2rel($path, Start::absolute(Start::project()));
    return $rel =~ m{\A\.\.(?:/|\z)} ? $path : $rel;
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
    my $zut = "# Generated by $Start::SCRIPT from " . project_name($file) . "\n";
    $zut .= 'USE ' . ($insert ? $_ : use_name($_)) . "\n" for @uses;
    # The stubs lie beside the script, which names them so (the project can move).
    $zut .= 'USE ' . File::Basename::basename($stubFile) . "\n" if @$stubs;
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
    my $file = ada_unit_file($tested, Start::project(), @includeDirs, map { File::Basename::dirname($_) } glob(Start::project() . '/*/*.ads'));
    return $file if defined $file;
    (my $name = lc $tested) =~ s/\./-/g;
    Start::refuse($envFile, 0, "no declaration file $name.ads of the unit $tested");
}

my @adaDirs;

# The declaration file of a unit named NAME ("A.B" is a-b.ads) in the search directories.
sub ada_unit_file {
    my ($unit, @dirs) = @_;
    (my $name = lc $unit) =~ s/\./-/g;
    for my $dir (@dirs ? @dirs : @adaDirs) {
        return Start::absolute("$dir/$name.ads") if -f "$dir/$name.ads";
    }
    return undef;
}

# Ada text without comments, string and character literals kept.
sub ada_strip {
    my ($text) = @_;
    $text =~ s/("(?:[^"\n]|"")*")|((?<![\w)])'.')|--[^\n]*/defined $1 ? $1 : defined $2 ? $2 : ''/ge;
    return $text;
}

# The declarations of a text, each without its ";": records, nested packages, protected and task
# types and generic formal parts stay whole.
sub ada_declarations {
    my ($text) = @_;
    my ($cur, $depth, @chunks) = ('', 0);
    while ($text =~ /("(?:[^"]|"")*"|(?<![\w)])'.'|[();]|[^"'();]+|.)/gs) {
        my $t = $1;
        if ($t eq '(') { $depth++ } elsif ($t eq ')') { $depth-- if $depth }
        if ($t eq ';' && !$depth) { push @chunks, $cur; $cur = '' } else { $cur .= $t }
    }
    my (@decls, $open, $until);
    for my $c (map { s/\s+/ /gr =~ s/\A | \z//gr } @chunks) {
        if (defined $open) {
            $open .= "; $c";
            if ($c =~ $until) { push @decls, $open; undef $open }
            next;
        }
        if ($c =~ /\bis\b.*\brecord\b/i && $c !~ /\bnull record\b/i) {
            ($open, $until) = ($c, qr/\Aend record\z/i);
        } elsif ($c =~ /\A(?:package|(?:task|protected)(?: type)?) (\w+)\b.*\bis\z|\A(?:package|(?:task|protected)(?: type)?) (\w+)\b(?:(?!\bnew\b).)* is (?!new\b)/i) {
            my $n = defined $1 ? $1 : $2;
            ($open, $until) = ($c, qr/\Aend(?: \Q$n\E)?\z/i);
        } elsif ($c =~ /\Ageneric\b/i) {
            ($open, $until) = ($c, qr/\A(?:package|procedure|function) /i);
        } else {
            push @decls, $c;
        }    }
    push @decls, $open if defined $open;
    return @decls;
}

my %adaUnits;

# A package declaration read: { name, file, generic, withs, uses, types, subprograms, names }.
sub ada_unit {
    my ($unit) = @_;
    return $adaUnits{ lc $unit } if exists $adaUnits{ lc $unit };
    my $file = ada_unit_file($unit);
    return $adaUnits{ lc $unit } = undef unless defined $file;
    return $adaUnits{ lc $unit } = ada_read($file);
}

sub ada_read {
    my ($file) = @_;
    open my $fh, '<', $file or return undef;
    local $/;
    my $text = ada_strip(<$fh>);
    close $fh;
    my %u = (file => $file, withs => [], uses => [], types => {}, subprograms => [], names => {});
    # The context clause, then the unit.
    while ($text =~ /\G\s*((?:(private|limited)\s+)*with|use(?:\s+type|\s+all\s+type)?|pragma)\b([^;]*);/gci) {
        my ($kind, $how, $list) = (lc $1, $2, $3);
        my @names = map { s/\s+//gr } split /,/, $list;
        push @{ $u{withs} }, @names if $kind eq 'with';
        push @{ $u{uses} }, @names if $kind eq 'use';
    }
    my $rest = substr $text, pos($text) // 0;
    my ($generic, $kind, $name) = $rest =~ /\A\s*(generic\b.*?)?\b(package|procedure|function)\s+([\w.]+)/si;
    return undef unless defined $name;
    @u{qw(name generic kind)} = ($name, defined $generic, lc $kind);
    return \%u unless $u{kind} eq 'package';
    return \%u unless $rest =~ /\bpackage\s+\Q$name\E\s+is\b(.*)/si;
    my $visible = $1;
    $visible =~ s/(?:;|\bis)\s*\bprivate\b(?!\s*;).*//si;
    $visible =~ s/\bend\s+\Q$name\E\s*;.*//si;
    for my $d (ada_declarations($visible)) {
        if ($d =~ /\A(?:sub)?type (\w+)\s*(\([^)]*\))?\s*(?:is\s+(.*))?\z/si) {
            my ($n, $discr, $def) = ($1, $2, $3);
            my $subtype = $d =~ /\Asubtype/i;
            $u{types}{ lc $n } = { name => $n, def => $def, subtype => $subtype, discr => $discr, unit => \%u };
            $u{names}{ lc $n } = 'type';
            if (defined $def && $def =~ /\A\((.*)\)\z/s && !$subtype) {
                $u{names}{ lc $_ } ||= 'literal' for grep { /\A\w+\z/ } map { s/\s+//gr } split /,/, $1;
            }
        } elsif ($d =~ /\A(?:overriding |not overriding )?(procedure|function) (\w+)\b(.*)\z/si) {
            my ($k, $n, $tail) = (lc $1, $2, $3);
            push @{ $u{subprograms} }, { kind => $k, name => $n, tail => $tail };
            $u{names}{ lc $n } = 'subprogram';
        } elsif ($d =~ /\A([\w\s,]+?)\s*:/s) {
            $u{names}{ lc $_ } ||= 'object' for map { s/\s+//gr } split /,/, $1;
        } elsif ($d =~ /\Apackage (\w+)/i) {
            $u{names}{ lc $1 } ||= 'package';
        }
    }
    return \%u;
}

# The parent units of "A.B.C": "A", "A.B".
sub ada_parents {
    my ($unit) = @_;
    my @parts = split /\./, $unit;
    return map { join '.', @parts[0 .. $_] } 0 .. $#parts - 1;
}

my %ADA_STANDARD = (
    (map { $_ => { kind => 'int' } } qw(integer long_integer short_integer long_long_integer short_short_integer)),
    natural => { kind => 'int', lo => 0 }, positive => { kind => 'int', lo => 1 },
    (map { $_ => { kind => 'float' } } qw(float long_float long_long_float short_float)),
    duration => { kind => 'fixed' }, boolean => { kind => 'bool' },
    (map { $_ => { kind => 'char', std => 1 } } qw(character wide_character wide_wide_character)),
    string => { kind => 'array', string => 1, index => 'Positive', elem => 'Character' },
    wide_string => { kind => 'array', wide => 1, index => 'Positive', elem => 'Wide_Character' },
    wide_wide_string => { kind => 'array', wide => 1, index => 'Positive', elem => 'Wide_Wide_Character' },
);

# A type's declaration, found from a unit by its name as written there: the unit, its parents,
# the units it uses, then Standard. Returns (declaration, unit) or ().
sub ada_find_type {
    my ($text, $unit) = @_;
    my $t = $text =~ s/\s+//gr;
    if ($t =~ /\A(.+)\.(\w+)\z/) {
        my ($prefix, $n) = ($1, $2);
        return () if lc $prefix eq 'standard' && !$ADA_STANDARD{ lc $n };
        return ({ std => $ADA_STANDARD{ lc $n } }, undef) if lc $prefix eq 'standard';
        # A prefix is a unit, or a name the context makes one (a child of a parent or used unit).
        for my $cand ($prefix, map { "$_.$prefix" } ($unit ? ($unit->{name}, reverse(ada_parents($unit->{name})), @{ $unit->{uses} }) : ())) {
            my $u = ada_unit($cand);
            return ($u->{types}{ lc $n }, $u) if $u && $u->{types}{ lc $n };
        }
        return ();
    }
    if ($unit) {
        for my $scope ($unit->{name}, reverse(ada_parents($unit->{name})), @{ $unit->{uses} }) {
            my $u = lc $scope eq lc $unit->{name} ? $unit : ada_unit($scope);
            return ($u->{types}{ lc $t }, $u) if $u && $u->{types}{ lc $t };
        }
    }
    return ({ std => $ADA_STANDARD{ lc $t } }, undef) if $ADA_STANDARD{ lc $t };
    return ();
}

# What a type is: { kind, lo, hi, literal, index, elem (with their units), string, definite,
# designated, name }, kinds int, mod, enum, float, fixed, bool, char, array, carray, record,
# private, access, subprogram, class, unknown.
sub ada_type_info {
    my ($text, $unit, $depth) = @_;
    $depth ||= 0;
    my $t = $text =~ s/\A\s+|\s+\z//gr;
    return { kind => 'unknown' } if $depth > 12;
    return { kind => 'class' } if $t =~ /'Class\z/i;
    $t =~ s/'Base\z//i;
    if ($t =~ /\A(?:not null )?access(?: (all|constant))? (?!procedure|function|protected)(.+)\z/i) {
        return { kind => 'access', designated => $2, unit => $unit, general => 1 };
    }
    return { kind => 'subprogram' } if $t =~ /\A(?:not null )?access (?:protected )?(?:procedure|function)\b/i;
    # A subtype mark with a constraint: "Integer range 1 .. 9", "String (1 .. 4)".
    if ($t =~ /\A([\w.]+)\s+range\s+(.+)\z/i) {
        my $base = ada_type_info($1, $unit, $depth + 1);
        my ($lo, $hi) = ada_range($2);
        return { %$base, lo => $lo // $base->{lo}, hi => $hi // $base->{hi} };
    }
    if ($t =~ /\A([\w.]+)\s*\((.+)\)\z/s) {
        my $base = ada_type_info($1, $unit, $depth + 1);
        return { %$base, kind => 'carray' } if $base->{kind} eq 'array';
        return { %$base, definite => 1 };
    }
    my ($decl, $u) = ada_find_type($t, $unit);
    return { kind => 'unknown' } unless $decl;
    return { %{ $decl->{std} } } if $decl->{std};
    my $def = $decl->{def};
    my %info;
    if (!defined $def) {
        %info = (kind => 'private', definite => 0);
    } elsif ($decl->{subtype} || $def =~ /\Anew\s+([\w.]+(?:'Class)?)\s*(?:(range\s+.+)|\(.*\))?\z/si && ($def !~ /\bwith\b/i)) {
        my ($base, $constraint) = $decl->{subtype} ? ($def, undef) : ($1, $2);
        $base =~ s/\Anew\s+//i;
        %info = %{ ada_type_info($base, $u, $depth + 1) };
        if (defined $constraint) {
            my ($lo, $hi) = ada_range($constraint =~ s/\Arange\s+//ir);
            @info{qw(lo hi)} = ($lo, $hi);
        }
    } elsif ($def =~ /\Arange\s+(.+)\z/si) {
        my ($lo, $hi) = ada_range($1);
        %info = (kind => 'int', lo => $lo, hi => $hi, opaque => !defined $lo || !defined $hi);
    } elsif ($def =~ /\Amod\s+(.+)\z/si) {
        my $m = ada_static($1);
        %info = (kind => 'int', lo => 0, hi => defined $m ? $m - 1 : undef);
    } elsif ($def =~ /\A\((.*)\)\z/s) {
        my ($first) = split /\s*,\s*/, $1;
        %info = (kind => 'enum', literal => $first =~ s/\s+//gr);
    } elsif ($def =~ /\Adigits\b(.*)\z/si) {
        %info = (kind => 'float', ranged => scalar($1 =~ /\brange\b/i));
    } elsif ($def =~ /\A(?:delta)\b/si) {
        %info = (kind => 'fixed');
    } elsif ($def =~ /\Aarray\s*\((.*)\)\s*of\s+(?:aliased\s+)?(.+)\z/si) {
        my ($index, $elem) = ($1, $2);
        my $unconstrained = $index =~ /\brange\s*<>/i;
        $index =~ s/\s+range\s*<>//gi;
        %info = (kind => $unconstrained ? 'array' : 'carray', elem => $elem, index => $index =~ s/\A\s+|\s+\z//gr,
                 unit => $u, dims => scalar(split /,/, $index));
        my $e = ada_type_info($elem, $u, $depth + 1);
        $info{string} = 1 if $e->{kind} eq 'char' && !$e->{wide};
    } elsif ($def =~ /\A(?:abstract\s+)?(?:tagged\s+)?(?:limited\s+)?(?:null\s+)?record\b(.*)\z/si) {
        %info = (kind => 'record', components => $1, null => scalar($def =~ /\bnull\s+record\b/i), unit => $u,
                 limited => scalar($def =~ /\blimited\b/i));
    } elsif ($def =~ /\A(?:not null )?access\b/i) {
        return ada_type_info($def, $u, $depth + 1) if $def =~ /\A(?:not null )?access (?:protected )?(?:procedure|function)\b/i;
        my ($how, $designated) = $def =~ /\A(?:not null )?access\s+(?:(all|constant)\s+)?(.+)\z/si;
        %info = (kind => 'access', designated => $designated, unit => $u, general => defined $how);
    } elsif ($def =~ /\bprivate\z/i) {
        %info = (kind => 'private', limited => scalar($def =~ /\blimited\b/i));
    } elsif ($def =~ /\bnew\b.*\bwith\b/si) {
        %info = (kind => 'private', limited => scalar($def =~ /\blimited\b/i));
    } else {
        %info = (kind => 'unknown');
    }
    $info{definite} = 0 if $decl->{discr} && $decl->{discr} !~ /:=/;
    $info{name} = $decl->{name};
    $info{declared_in} = $u;
    return \%info;
}

# A static integer expression: a literal, 2**N, A - 1, A + 1; undef otherwise.
sub ada_static {
    my ($e) = @_;
    $e =~ s/\s+|_//g;
    return $1 + 0 if $e =~ /\A(-?\d+)\z/;
    return 2 ** $1 if $e =~ /\A2\*\*(\d+)\z/ && $1 < 63;
    return ada_static($1) - $2 if $e =~ /\A(.+)-(\d+)\z/ && defined ada_static($1);
    return ada_static($1) + $2 if $e =~ /\A(.+)\+(\d+)\z/ && defined ada_static($1);
    return undef;
}

sub ada_range {
    my ($r) = @_;
    my ($a, $b) = split /\s*\.\.\s*/, $r, 2;
    return (ada_static($a // ''), ada_static($b // ''));
}

# A value of a type, for a variable at parameter index N (1, 2, 3... as in C; 0 for components):
# (text, why not) - the text "<>" is the type's default initialisation. A string of mode out or
# in out is a buffer of 16 characters.
sub ada_value {
    my ($info, $type, $n, $mode, $depth) = @_;
    $depth ||= 0;
    my $k = $info->{kind};
    return ('<>') if $depth > 4;
    if ($k eq 'int') {
        my $v = $n;
        $v = $info->{lo} if defined $info->{lo} && $v < $info->{lo};
        return ("${type}'First") if $info->{opaque} || defined $info->{hi} && $v > $info->{hi};
        return ($v);
    }
    return ('False') if $k eq 'bool';
    return ($info->{ranged} ? "${type}'First" : "$n.0") if $k eq 'float';
    return ("${type}'First") if $k eq 'fixed';
    return ($info->{literal} && $info->{literal} =~ /\A\w+\z/ ? $info->{literal} : "${type}'First") if $k eq 'enum';
    return ($info->{std} ? "'a'" : "${type}'First") if $k eq 'char';
    if ($k eq 'array' || $k eq 'carray') {
        if ($info->{string} || $info->{wide}) {
            return ($mode eq 'in' ? '"abc"' : "(1 .. 16 => ' ')") if $k eq 'array' && lc($info->{index} // 'positive') =~ /\A(?:positive|natural|integer)\z/;
        }
        my $e = ada_type_info($info->{elem} // 'Integer', $info->{unit}, 0);
        my ($ev) = ada_value($e, $info->{elem} // 'Integer', 0, 'in', $depth + 1);
        return ("(others => $ev)") if $k eq 'carray';
        return (undef, 'a multi-dimensional array') if ($info->{dims} || 1) > 1;
        my $ix = $info->{index} // 'Positive';
        my $i = ada_type_info($ix, $info->{unit}, 0);
        my $count = $mode eq 'in' ? 3 : 16;
        return ("(1 .. $count => $ev)") if $i->{kind} eq 'int' && (!defined $i->{lo} || $i->{lo} <= 1)
                                           && (!defined $i->{hi} || $i->{hi} >= $count);
        return ("(${ix}'First .. ${ix}'First => $ev)");
    }
    if ($k eq 'record') {
        return ('(null record)') if $info->{null};
        return ('<>') if $info->{limited};
        my @comps;
        for my $c (split /;/, $info->{components} // '') {
            $c =~ s/\A\s+|\s+\z//g;
            next if $c eq '' || $c =~ /\Aend record\z/i;
            return ('(others => <>)') unless $c =~ /\A([\w\s,]+?)\s*:\s*(?:aliased\s+)?(.+?)\z/s;
            my ($names, $ct) = ($1, $2);
            my $v = '<>';
            ($v) = ada_value(ada_type_info($ct, $info->{unit}, 0), $ct, 0, 'in', $depth + 1) unless $ct =~ s/\s*:=.*//s;
            $v = '<>' unless defined $v;
            push @comps, "$_ => $v" for map { s/\s+//gr } split /,/, $names;
        }
        return (@comps ? '(' . join(', ', @comps) . ')' : '(others => <>)');
    }
    if ($k eq 'access') {
        my $d = $info->{designated};
        my $di = ada_type_info($d, $info->{unit}, 0);
        return (undef, "$type designates a type the test cannot create") if $di->{kind} =~ /\A(?:class|unknown|subprogram)\z/
            || $di->{kind} eq 'private' && defined $di->{definite} && !$di->{definite};
        my ($v) = ada_value($di, $d, 1, 'in', $depth + 1);
        return (!defined $v || $v eq '<>' ? "new $d" : "new ${d}'($v)");
    }
    return (undef, "$type is a subprogram access") if $k eq 'subprogram';
    return (undef, "$type is class-wide") if $k eq 'class';
    return (undef, "$type has discriminants without defaults") if defined $info->{definite} && !$info->{definite} && $k eq 'private';
    return ('<>');
}

# Whether a variable of the type holds a value the probe can print and the check compare:
# "scalar", "string" or undef.
sub ada_checkable {
    my ($info) = @_;
    return 'scalar' if $info->{kind} =~ /\A(?:int|bool|enum|float|fixed)\z/ || $info->{kind} eq 'char' && $info->{std};
    return 'string' if $info->{kind} =~ /\A(?:c?array)\z/ && $info->{string};
    return undef;
}

# The generic instance's profile: ("(X : in out Name)", result) from the generic's declaration
# with the instance's actual parameters.
my %ADA_GENERIC = (
    'ada.unchecked_deallocation' => ['generic type Object (<>) is limited private; type Name is access Object; procedure Unchecked_Deallocation (X : in out Name)'],
    'unchecked_deallocation' => ['generic type Object (<>) is limited private; type Name is access Object; procedure Unchecked_Deallocation (X : in out Name)'],
    'ada.unchecked_conversion' => ['generic type Source (<>) is limited private; type Target (<>) is limited private; function Unchecked_Conversion (S : Source) return Target'],
    'unchecked_conversion' => ['generic type Source (<>) is limited private; type Target (<>) is limited private; function Unchecked_Conversion (S : Source) return Target'],
);

sub ada_instance_profile {
    my ($generic, $actuals, $unit) = @_;
    my $text;
    if ($ADA_GENERIC{ lc $generic }) {
        $text = $ADA_GENERIC{ lc $generic }[0];
    } else {
        my $g;
        for my $cand ($generic, map { "$_.$generic" } ($unit->{name}, reverse ada_parents($unit->{name}))) {
            $g = ada_unit($cand);
            last if $g;
        }
        return () unless $g && $g->{generic} && $g->{kind} ne 'package';
        open my $fh, '<', $g->{file} or return ();
        local $/;
        $text = ada_strip(<$fh>);
        close $fh;
        $text =~ s/\A.*?\bgeneric\b/generic/si;
        $text =~ s/\s+/ /g;
    }
    my ($formal, $kind, $tail) = $text =~ /\Ageneric\b(.*?)\b(procedure|function) [\w.]+\s*(.*)\z/si;
    return () unless defined $formal;
    $tail =~ s/\s*(?:\bwith\b.*|;.*)\z//s;
    my @formals = $formal =~ /\btype (\w+)/gi;
    my (%map, $i);
    $i = 0;
    for my $a (ada_split_args($actuals)) {
        if ($a =~ /\A(\w+)\s*=>\s*(.+)\z/s) { $map{ lc $1 } = $2 } elsif ($i < @formals) { $map{ lc $formals[$i] } = $a }
        $i++;
    }
    # Formal types replaced by their actuals; formal objects and subprograms are not parameters.
    $tail =~ s/\b(\w+)\b/defined $map{ lc $1 } ? $map{ lc $1 } : $1/ge;
    return (lc $kind, $tail);
}

# The items of a list "a, (b, c), d" at depth 0.
sub ada_split_args {
    my ($s) = @_;
    my ($cur, $depth, @items) = ('', 0);
    for my $ch (split //, $s // '') {
        $depth++ if $ch eq '(';
        $depth-- if $ch eq ')';
        if ($ch eq ',' && !$depth) { push @items, $cur; $cur = '' } else { $cur .= $ch }
    }
    push @items, $cur if $cur =~ /\S/;
    return map { s/\A\s+|\s+\z//gr } @items;
}

# A subprogram's profile read from the text after its name: its parameters [{ name, mode, type,
# default }] and its result type, or () when it is not a callable declaration (an operator, an
# abstract one).
sub ada_profile {
    my ($tail) = @_;
    my $params = [];
    my $s = $tail =~ s/\A\s+//r;
    if ($s =~ /\A\(/) {
        my ($depth, $end) = (0, -1);
        for my $i (0 .. length($s) - 1) {
            my $ch = substr $s, $i, 1;
            $depth++ if $ch eq '(';
            if ($ch eq ')' && !--$depth) { $end = $i; last }
        }
        return () if $end < 0;
        my $list = substr $s, 1, $end - 1;
        $s = substr $s, $end + 1;
        for my $group (split /;/, $list) {
            return () unless $group =~ /\A\s*([\w\s,]+?)\s*:\s*(aliased\s+)?(in\s+out\s+|in\s+|out\s+)?(.+?)\s*(?::=\s*(.+?))?\s*\z/si;
            my ($names, $mode, $type, $default) = ($1, $3, $4, $5);
            $mode = defined $mode ? lc($mode =~ s/\s+/ /gr =~ s/ \z//r) : 'in';
            push @$params, { name => $_, mode => $mode, type => $type, default => $default } for map { s/\s+//gr } split /,/, $names;
        }
    }
    my ($result) = $s =~ /\A\s*return\s+((?:not null )?(?:access\s+(?:all\s+|constant\s+)?)?[\w.]+(?:'Class)?)/si;
    return () if $s =~ /\bis\s+abstract\b/i;
    return ($params, $result);
}

sub ada_script {
    my $decl_file = ada_declaration();
    @adaDirs = (File::Basename::dirname($decl_file), @includeDirs);
    my $package = ada_read($decl_file);
    Start::refuse($decl_file, 0, 'no package declaration in the file') unless $package && $package->{kind} eq 'package';
    my $unit = $package->{name};
    $adaUnits{ lc $unit } = $package;
    my %subprograms;
    my @order = grep { !$subprograms{ lc $_->{name} }++ } @{ $package->{subprograms} };
    my @chosen;
    if (@services) {
        for my $name (@services) {
            my ($s) = grep { lc $_->{name} eq lc $name } @order;
            Start::refuse($decl_file, 0, "no subprogram $name in the package") unless $s;
            push @chosen, $s;
        }
    } else {
        @chosen = @order;
        Start::refuse($decl_file, 0, 'the package declares no subprogram to test') unless @chosen;
    }

    # The units the test uses: the parents, the packages the package and its parents name in
    # their context clauses (not generic units), the package last.
    my (@uses, %used);
    my $add = sub {
        my ($name) = @_;
        return if $used{ lc $name }++;
        my $u = ada_unit($name);
        # A unit out of the search path is taken for a package unless the tested package instantiates it.
        return if $u ? $u->{generic} || $u->{kind} ne 'package' : grep { /\bis new \Q$name\E\b/i } map { $_->{tail} } @{ $package->{subprograms} };
        return if !$u && $name =~ /\A(?:Ada\.)?Unchecked_(?:Deallocation|Conversion)\z/i;
        push @uses, $name;
    };
    for my $p (ada_parents($unit)) {
        $add->($p);
    }
    for my $scope (reverse(ada_parents($unit)), $unit) {
        my $u = ada_unit($scope);
        next unless $u;
        $add->($_) for @{ $u->{withs} }, grep { /\./ || ada_unit($_) } @{ $u->{uses} };
    }
    delete $used{ lc $unit };
    $add->($unit);
    for (@uses) { Start::refuse($decl_file, 0, "the unit name $_ cannot be used") unless /\A[A-Za-z]\w*(?:\.[A-Za-z]\w*)*\z/ }
    # The names each used unit declares: a subprogram another one declares too is called by its
    # full name, a parameter named like a declaration gets the prefix Gv_.
    my (%declaredBy, %taken);
    for my $name (@uses) {
        my $u = ada_unit($name) or next;
        push @{ $declaredBy{$_} }, $name for keys %{ $u->{names} };
        $taken{ lc((split /\./, $name)[0]) } = 1;
    }

    my @calls;
    for my $s (@chosen) {
        my $name = $s->{name};
        my ($kind, $tail) = ($s->{kind}, $s->{tail});
        my $instance = $tail =~ /\A\s*is\s+new\s+([\w.]+)\s*(?:\((.*)\))?\s*\z/si ? [$1, $2] : undef;
        ($kind, $tail) = ada_instance_profile($instance->[0], $instance->[1], $package) if $instance;
        my ($params, $result) = defined $tail ? ada_profile($tail) : ();
        my %call = (name => $name, qualified => (grep { lc $_ ne lc $unit } @{ $declaredBy{ lc $name } || [] }) ? "$unit.$name" : $name);
        unless ($params) {
            $call{todo} = $instance ? "the generic $instance->[0] is not found" : 'its profile is not read';
            push @calls, \%call;
            next;
        }
        my (@vars, @missing);
        my $n = 0;
        for my $p (@$params) {
            my $var = $declaredBy{ lc $p->{name} } || $taken{ lc $p->{name} } || lc $p->{name} =~ /\Agv_/ ? "Gv_$p->{name}" : $p->{name};
            my $info = ada_type_info($p->{type}, $package);
            my ($init, $why) = defined $p->{default} ? ($p->{default}) : ada_value($info, $p->{type}, ++$n, $p->{mode});
            $n = $n || 1;
            my %v = (name => $var, type => $p->{type}, mode => $p->{mode}, init => $init, info => $info);
            if (!defined $init) {
                $v{comment} = "-- set an initial value of $var: $why; then remove Gv_Todo_$var";
                $v{init} = $info->{kind} eq 'access' ? 'null' : '<>';
                push @missing, $var;
            }
            $v{check} = $p->{mode} ne 'in' && ada_checkable($info);
            push @vars, \%v;
        }
        $call{vars} = \@vars;
        $call{missing} = \@missing;
        $call{text} = $call{qualified} . (@vars ? ' (' . join(', ', map { $_->{name} } @vars) . ')' : '');
        if (defined $result) {
            my $info = ada_type_info($result, $package);
            my ($init) = ada_value($info, $result, 0, 'out');
            my $indefinite = $info->{kind} eq 'array' || $info->{kind} eq 'class' || $info->{limited}
                          || defined $info->{definite} && !$info->{definite} || !defined $init;
            $call{result} = { name => 'Gv_Result', type => $result, info => $info, check => ada_checkable($info),
                              init => $indefinite ? undef : $init };
        }
        push @calls, \%call;
    }
    my $expected = $options->{'-no_probe'} ? {} : ada_probe($decl_file, \@uses, \@calls);

    my $zut = "# Generated by $Start::SCRIPT from " . project_name($decl_file) . "\nLANGUAGE ADA\n";
    $zut .= "USE $_\n" for @uses;
    $zut .= "FAMILY nominal\n";
    for my $s (@calls) {
        $zut .= "SERVICE $s->{name}\n  TEST nominal\n    FAMILY nominal\n";
        if ($s->{todo}) {
            $zut .= "    -- set initial values of each argument of $s->{name} and write its call ($s->{todo}); then remove Gv_Todo_Args\n"
                  . "    VAR Gv_Todo_Args : String INIT \"set an initial value of each argument\" EXPECTED \"done\"\n"
                  . "    ELEMENT\n      null;\n    END ELEMENT\n  END TEST\nEND SERVICE\n";
            next;
        }
        my $probe = $expected->{ lc $s->{name} } || {};
        my @guards = map { "Gv_Todo_$_ = \"done\"" } @{ $s->{missing} };
        for my $v (@{ $s->{vars} }) {
            $zut .= "    $v->{comment}\n" if $v->{comment};
            my $ev = defined $probe->{values}{ lc $v->{name} } ? " EXPECTED $probe->{values}{ lc $v->{name} }" : '';
            $zut .= "    VAR $v->{name} : $v->{type} INIT $v->{init}$ev\n";
            $zut .= "    VAR Gv_Todo_$v->{name} : String INIT \"set an initial value of $v->{name}\" EXPECTED \"done\"\n" if $v->{comment};
        }
        $zut .= "    -- probe: $probe->{why}\n" if defined $probe->{why};
        if ($probe->{raised}) {
            $zut .= "    -- set initial values $s->{name} runs with (the probe $probe->{why}); then give Gv_Todo_Call the INIT \"done\"\n"
                  . "    VAR Gv_Todo_Call : String INIT \"set an initial value: $s->{name} $probe->{why}\" EXPECTED \"done\"\n";
            push @guards, 'Gv_Todo_Call = "done"';
        }
        my $element;
        if (my $r = $s->{result}) {
            my $ev = defined $probe->{values}{gv_result} ? " EXPECTED $probe->{values}{gv_result}" : '';
            if (defined $r->{init}) {
                $zut .= "    VAR Gv_Result : $r->{type} INIT $r->{init}$ev\n";
                $element = "Gv_Result := $s->{text};";
            } elsif (@guards) {
                # An indefinite result takes its bounds from the call; made once values are set.
                $element = "declare\n          Gv_Result : constant $r->{type} := $s->{text};\n        begin\n          null;\n        end;";
            } else {
                $zut .= "    VAR Gv_Result : $r->{type} INIT $s->{text}$ev\n";
                $element = "null;  -- $s->{name} is called by the declaration of Gv_Result";
            }
        } else {
            $element = "$s->{text};";
        }
        $element = 'if ' . join(' and then ', @guards) . " then\n        $element\n      end if;" if @guards;
        $zut .= "    ELEMENT\n      $element\n    END ELEMENT\n  END TEST\nEND SERVICE\n";
    }
    return { files => [$scriptFile => $zut], log => [['ZUT', $scriptFile]], services => \@chosen };
}

# An Ada literal of a string given by its character codes: "abc", "a" & Character'Val (10).
sub ada_literal {
    my (@codes) = @_;
    my (@parts, $run);
    for my $c (@codes) {
        if ($c >= 32 && $c < 127) {
            $run = '' unless defined $run;
            $run .= $c == 34 ? '""' : chr $c;
        } else {
            push @parts, "\"$run\"" if defined $run;
            undef $run;
            push @parts, "Character'Val ($c)";
        }
    }
    push @parts, "\"$run\"" if defined $run || !@parts;
    return join ' & ', @parts;
}

# Runs each service once with the initial values, each case in a run of its own of a procedure
# built by gnatmake beside the package (objects in $INTDIR/startut/SCRIPT/): it prints the
# result and the out parameters; they become the expected values of the fresh script. A case
# that raises or crashes needs values of the user's.
sub ada_probe {
    my ($decl_file, $uses, $services) = @_;
    my %result;
    my @probed;
    for my $s (@$services) {
        next if $s->{todo};
        if (@{ $s->{missing} }) {
            $result{ lc $s->{name} } = { why => 'needs initial values, no expected value' };
            next;
        }
        push @probed, $s;
    }
    return \%result unless @probed;
    my $work = File::Spec->catdir(Build::intdir(), 'startut', Start::base_name($scriptFile));
    File::Path::make_path($work) unless -d $work;
    my $program = "$work/gv_probe";
    my $source = sub {
        my @cases = @_;
        my $ada = "with Ada.Command_Line;\nwith Ada.Exceptions;\nwith Ada.Text_IO;\n";
        $ada .= "with $_; use $_;\n" for @$uses;
        $ada .= "procedure Gv_Probe is\n   Which : constant Integer := Integer'Value (Ada.Command_Line.Argument (1));\n"
              . "   procedure Gv_Put (Name, Image : String) is\n   begin\n"
              . "      Ada.Text_IO.Put_Line (\"GVP \" & Name & \" \" & Image);\n   end Gv_Put;\nbegin\n";
        for my $c (@cases) {
            my ($n, $s) = @$c;
            my @vars = (@{ $s->{vars} }, $s->{result} ? ($s->{result}) : ());
            $ada .= "   if Which = $n then\n      declare\n";
            for my $v (@vars) {
                my $init = defined $v->{init} ? $v->{init} : $s->{text};
                $ada .= "         $v->{name} : $v->{type}" . ($init eq '<>' ? '' : " := $init") . ";\n";
            }
            $ada .= "      begin\n         " . ($s->{result} && defined $s->{result}{init} ? "Gv_Result := $s->{text};"
                                                : $s->{result} ? 'null;' : "$s->{text};") . "\n";
            for my $v (grep { $_->{check} } @vars) {
                my $image;
                if ($v->{check} eq 'string') {
                    $image = "Gv_Codes ($v->{name})";
                    $ada .= "         declare\n            function Gv_Codes (S : $v->{type}) return String is\n"
                          . "            begin\n               if S'Length = 0 then\n                  return \"\";\n               end if;\n"
                          . "               return Integer'Image (Character'Pos (S (S'First))) & Gv_Codes (S (S'First + 1 .. S'Last));\n"
                          . "            end Gv_Codes;\n         begin\n            if $v->{name}'Length <= 64 then\n"
                          . "               Gv_Put (\"$v->{name}\", \"S\" & $image);\n            end if;\n         end;\n";
                    next;
                }
                $image = $v->{info}{kind} =~ /float|fixed/ ? "Long_Long_Float'Image (Long_Long_Float ($v->{name}))"
                                                           : "$v->{type}'Image ($v->{name})";
                $ada .= "         Gv_Put (\"$v->{name}\", $image);\n";
            }
            $ada .= "         Ada.Text_IO.Put_Line (\"GVP-END\");\n      end;\n   end if;\n";
        }
        $ada .= "exception\n   when E : others =>\n      Ada.Text_IO.Put_Line (\"GVX \" & Ada.Exceptions.Exception_Name (E));\nend Gv_Probe;\n";
        return $ada;
    };
    my @search = map { "-aI$_" } @adaDirs;
    my $build = sub {
        Start::write_atomically("$work/gv_probe.adb" => $source->(@_));
        unlink $program, "$work/gv_probe.ali", "$work/gv_probe.o";
        my $b = Start::run_limited($work, 120, 'gnatmake', '-q', '-D', $work, @search, "$work/gv_probe.adb", '-o', $program,
                                   '-cargs', Build::words(Start::scalar_var('CFLAGS')));
        return $b->{status} == 0 && -x $program ? undef : $b;
    };
    my $n = 0;
    my @cases = map { [$n++, $_] } @probed;
    my $failed = $build->(@cases);
    my @built = @cases;
    if ($failed) {
        # A case that does not compile costs only its own expected values.
        my $why = $failed->{why} || 'the probe does not build';
        print STDOUT "$Start::SCRIPT: probe: $why\n$failed->{output}";
        @built = ();
        if (@cases > 1 && @cases <= 40) {
            for my $c (@cases) {
                push @built, $c unless $build->($c);
            }
            $failed = @built ? $build->(@built) : 1;
            @built = () if $failed;
        }
        my %ok = map { $_->[0] => 1 } @built;
        $result{ lc $_->[1]{name} } = { why => $why } for grep { !$ok{ $_->[0] } } @cases;
    }
    my $play = sub {
        for my $c (@_) {
            my ($i, $s) = @$c;
            my $run = Start::run_limited($work, 10, $program, $i);
            my %values;
            for my $line (split /\n/, $run->{output}) {
                next unless $line =~ /\AGVP (\w+) (.*)\z/;
                my ($name, $image) = ($1, $2);
                if ($image =~ /\AS((?: -?\d+)*)\z/) {
                    $values{ lc $name } = ada_literal(grep { length } split / /, $1);
                } elsif ($image =~ /\A\s*(-?[0-9][0-9.eE+\-_#]*|'.'|[A-Za-z]\w*)\s*\z/) {
                    $values{ lc $name } = $1;
                }
            }
            if ($run->{status} == 0 && $run->{output} =~ /^GVP-END$/m) {
                $result{ lc $s->{name} } = { values => \%values };
            } elsif ($run->{output} =~ /^GVX (\S+)/m) {
                $result{ lc $s->{name} } = { why => "raised $1", raised => 1 };
            } else {
                my $why = $run->{why} || 'the probe run failed';
                $result{ lc $s->{name} } = { why => $why, raised => $why =~ /\Asignal / };
            }
        }
    };
    $play->(@built);
    # A case that raised with its short strings (an encoding of 3 bytes may be incomplete) is
    # tried once more with empty ones; when it runs so, those are its initial values.
    my @again = grep { $result{ lc $_->[1]{name} }{raised} && grep { $_->{init} eq '"abc"' } @{ $_->[1]{vars} } } @built;
    if (@again) {
        my %raised = map { ($_->[0] => $result{ lc $_->[1]{name} }) } @again;
        my @strings = map { my $c = $_; [$c, [grep { $_->{init} eq '"abc"' } @{ $c->[1]{vars} }]] } @again;
        $_->{init} = '""' for map { @{ $_->[1] } } @strings;
        my $built = !$build->(@again);
        $play->(@again) if $built;
        for my $e (@strings) {
            my ($c, $vars) = @$e;
            next if $built && !$result{ lc $c->[1]{name} }{raised};
            # Raising still (or not built): its first values, left to the user.
            $result{ lc $c->[1]{name} } = $raised{ $c->[0] };
            $_->{init} = '"abc"' for @$vars;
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
the project and include directories); the services are the subprograms the package declares
(generic instances with the profile of their generic, its formal types replaced by the actuals).
The script is C<LANGUAGE ADA> and C<USE>s the parent packages, the packages the package and its
parents C<with> (not generic units) and the package itself. Types are resolved through the
package, its parents, the units they use and C<Standard>. Initial values: a parameter's default
expression; integers 1, 2, 3... as in C within their type's range (else its C<'First>), C<False>,
an enumeration's first literal, C<'a'>; a string C<"abc"> (a buffer of 16 blanks for C<out> and
C<in out>); another unconstrained array a short aggregate C<(1 .. 3 =E<gt> V)>, a constrained one
C<(others =E<gt> V)>; a record an aggregate of its components; an access type an allocated
object C<new T'(V)>; a private type its default initialisation (C<INIT E<lt>E<gt>>). A type
the test cannot create (class-wide, access to a subprogram, unknown discriminants) gets a
C<-- set an initial value> comment, a check C<Gv_Todo_NAME> that fails with "set an initial value
of NAME" and the call made once it is "done". A parameter named like a declaration of a used unit
is called C<Gv_NAME>; a subprogram another used unit declares too is called by its full name. An
indefinite result (an unconstrained array) is declared by the call itself.

Unless C<-no_probe> is given, each service is probed: a procedure C<Gv_Probe> running the chosen
case with the initial values is built by C<gnatmake> (no shell) with C<$CFLAGS>, the package's
directory and the include directories on its search path and its objects in
C<$INTDIR/startut/SCRIPT/> (nothing is written beside the package), and run once per service for
at most 10 seconds; the C<'Image> of the result and of the scalar C<out> and C<in out> parameters
(floating values with every digit; strings of up to 64 characters as literals) become their
C<EXPECTED> values. A service whose probe does not compile (each is tried alone when the whole
does not build) or runs too long gets the C<-- probe:> line with the reason and no expected value;
one that raises or crashes is tried once more with empty strings in place of C<"abc"> (they become
its initial values when it runs so), else left to the user: a C<Gv_Todo_Call> check failing with
"set an initial value: NAME raised EXCEPTION" and the call made once its INIT is "done".

The script is written to C<$SCRIPTFILE>, with the stubs renamed into place together, and the log
C<$LOGFILENAME2> gets C<ZUT> and the absolute path of the script (then C<ZSB> and the stubs).

=head1 EXIT CODES

0 success; 1 bad input, reported as "file:line: text" on standard error before anything is
written: no C<$TESTEDFILE>, a service the file does not define, a C<$SCRIPTFILE> that is empty,
"<default>" or already exists, a missing file; 2 and 95-98 as L<StandIn>.

=cut
