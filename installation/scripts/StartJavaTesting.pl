#!/usr/bin/perl
# The Java test generator: a test class per tested class and the test driver naming them, in the
# output directory, with the values of a probe run checked; see the documentation at the end
# (perldoc StartJavaTesting.pl).
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (Cwd, FindBin and lib cost more to load).
BEGIN { my $f = __FILE__; for (1 .. 40) { my $l = readlink $f; last unless defined $l; $f = $l =~ m{\A/} ? $l : ($f =~ m{\A(.*/)}s ? $1 : '') . $l } $f = do { require Cwd; Cwd::abs_path($f) // $f } unless $f =~ m{\A/}; unshift @INC, ($f =~ m{\A(.*)/}s ? $1 : '.') . '/lib' }
use File::Basename ();
use File::Path ();
use File::Spec;
use File::Temp ();
use StandIn;
use Ctags;
use Start;

$Start::SCRIPT = 'StartJavaTesting.pl';
my $envFile = defined $ARGV[0] ? $ARGV[0] : '-';
StandIn::begin('StartJavaTesting');

my $options = Start::options('-typical', '-j2me', '-j2se', '-midlet', '-no_probe');
my $project = Start::project();
my @components = map { Start::absolute($_, $project) } grep { defined && length } @{ Start::list_var('COMPONENTS') || [] };
my @wanted = grep { defined && length } @{ Start::list_var('METHODS') || [] };
my @simulated = map { Start::absolute($_, $project) } grep { defined && length } @{ Start::list_var('SIMULATEDFILES') || [] };
my @inserted = map { Start::absolute($_, $project) } grep { defined && length } @{ Start::list_var('INSERTEDFILENAMES') || [] };
my $driver = Start::scalar_var('TESTDRIVERNAME');
my $odir = Start::scalar_var('ODIR');
my $jprefix = Start::scalar_var('JPREFIX');
$jprefix = 'Test' unless defined $jprefix;

Start::refuse($envFile, 0, 'LOGFILENAME2 is not defined')
    unless defined Start::scalar_var('LOGFILENAME2') && length Start::scalar_var('LOGFILENAME2');
Start::refuse($envFile, 0, 'ODIR is empty') unless defined $odir && length $odir;
$odir = Start::absolute($odir);
Start::refuse($envFile, 0, "TESTDRIVERNAME \"" . ($driver // '') . "\" is not a Java class name")
    unless defined $driver && $driver =~ /\A[A-Za-z_]\w*\z/;
Start::refuse($envFile, 0, "JPREFIX \"$jprefix\" cannot start a Java class name") unless $jprefix =~ /\A[A-Za-z_]?\w*\z/;
Start::refuse($envFile, 0, 'COMPONENTS names no file') unless @components;
for (@components, @simulated) { Start::refuse($_, 0, 'the file does not exist') unless -f $_ }
print STDOUT "$Start::SCRIPT: warning: MIDlets are not supported here, a main driver is generated\n"
    if $options->{'-midlet'};

# The public classes of the files and their public methods, from ctags and the declaration line.
sub classes_of {
    my (@files) = @_;
    my $lines = eval { Ctags::run(['--excmd=number', '--fields=+nSKtefaZ', '--sort=no', '--language-force=Java'], \@files) };
    Start::refuse($files[0], 0, $@ =~ s/\n\z//r) unless $lines;
    my (%source, %class, @order, %package);
    for my $tag (grep { defined } map { Ctags::parse_line($_) } @$lines) {
        my $file = Start::absolute($tag->{file});
        $source{$file} //= do { open my $fh, '<', $file or Start::refuse($file, 0, "cannot read: $!"); [<$fh>] };
        my $decl = $source{$file}[ $tag->{line} - 1 ] // '';
        if ($tag->{kind} eq 'package') {
            $package{$file} = $tag->{name};
        } elsif ($tag->{kind} eq 'class' && !Ctags::field($tag, 'scope')) {
            next unless $decl =~ /\bpublic\b/ && $decl !~ /\babstract\b/;
            $class{ $tag->{name} } = { name => $tag->{name}, file => $file, methods => [], ctor => undef };
            push @order, $tag->{name};
        } elsif ($tag->{kind} eq 'method') {
            my ($owner) = (Ctags::field($tag, 'scope') // '') =~ /\Aclass:(?:.*\.)?(\w+)\z/ or next;
            my $c = $class{$owner} or next;
            next unless $decl =~ /\bpublic\b/;
            my ($type) = $decl =~ /([\w.\[\]<>]+)\s+\Q$tag->{name}\E\s*\(/;
            push @{ $c->{methods} }, { name => $tag->{name}, static => $decl =~ /\bstatic\b/ ? 1 : 0,
                                       type => $type // 'void', signature => Ctags::field($tag, 'signature') // '()' };
        }
    }
    for my $name (@order) {
        my $c = $class{$name};
        $c->{package} = $package{ $c->{file} } // '';
        my $text = join '', @{ $source{ $c->{file} } };
        # A class without constructors, or with one without parameters, can be made.
        my @ctors = $text =~ /\b\Q$name\E\s*\(([^)]*)\)\s*(?:throws[^{]*)?\{/g;
        $c->{constructible} = !@ctors || grep { /\A\s*\z/ } @ctors;
    }
    return map { $class{$_} } @order;
}

sub value_of {
    my ($type, $index) = @_;
    return 'false' if $type eq 'boolean';
    return '""' if $type eq 'String';
    return "'a'" if $type eq 'char';
    return $index + 1 if $type =~ /\A(?:byte|short|int|long|float|double)\z/;
    return 'null';
}

sub arguments {
    my ($signature) = @_;
    (my $s = $signature) =~ s/\A\s*\(|\)\s*\z//g;
    return '' unless $s =~ /\S/;
    my $i = 0;
    return join ', ', map { my ($type) = /\A\s*(?:final\s+)?([\w.\[\]<>]+)/; value_of($type // '', $i++) } split /\s*,\s*/, $s;
}

my @classes = classes_of(@components);
if (@wanted) {
    my %keep;
    for (@wanted) {
        my ($owner, $method) = /\A(?:.*[.:])?(\w+)(?:::|\.)(\w+)\s+\d+\z/ or Start::refuse($envFile, 0, "bad METHODS item \"$_\"");
        $keep{$owner}{$method} = 1;
    }
    @classes = grep { $keep{ $_->{name} } } @classes;
    for my $c (@classes) {
        $c->{methods} = [ grep { $keep{ $c->{name} }{ $_->{name} } } @{ $c->{methods} } ];
    }
}
Start::refuse($components[0], 0, 'no public class to test') unless @classes;

my %probed = $options->{'-no_probe'} ? () : probe();

my $j2me = $options->{'-j2me'};
# The packages of the included files, imported by every test class (default-package files need none).
my (@imports, %imported);
for my $file (@inserted) {
    open my $fh, '<', $file or Start::refuse($file, 0, "cannot read the included file: $!");
    while (my $line = <$fh>) {
        next unless $line =~ /^\s*package\s+([A-Za-z_][\w.]*)\s*;/;
        push @imports, $1 unless $imported{$1}++;
        last;
    }
}
my @write;
my @tests;
for my $c (@classes) {
    my $dir = length $c->{package} ? "$odir/" . ($c->{package} =~ s{\.}{/}gr) : $odir;
    my $test = "$jprefix$c->{name}";
    my $text = "// Generated by $Start::SCRIPT from $c->{file}\n";
    $text .= "package $c->{package};\n\n" if length $c->{package};
    $text .= "import gravik.runtime.Check;\n";
    $text .= "import $_.*;\n" for grep { $_ ne $c->{package} } @imports;
    $text .= "\npublic class $test {\n";
    my %seen;
    my @names;
    for my $m (@{ $c->{methods} }) {
        my $name = 'test' . ucfirst($m->{name}) . ($seen{ $m->{name} }++ ? $seen{ $m->{name} } : '');
        my $target = $m->{static} ? $c->{name} : "new $c->{name}()";
        next unless $m->{static} || $c->{constructible};
        my $call = "$target.$m->{name}(" . arguments($m->{signature}) . ')';
        my $label = "$m->{name}(" . arguments($m->{signature}) . ')';
        $label =~ s/(["\\])/\\$1/g;
        push @names, $name;
        $text .= "    public void $name() {\n";
        my $value = $probed{"$c->{name}.$m->{name}"};
        if (!defined $value || $m->{type} eq 'void') {
            $text .= "        $call;\n";
        } elsif ($m->{type} =~ /\A(?:byte|short|int|long|char)\z/) {
            $text .= "        Check.equal(\"$label\", ${value}L, (long) $call);\n";
        } elsif ($m->{type} =~ /\A(?:float|double)\z/) {
            $text .= "        Check.equal(\"$label\", $value, (double) $call, 0.0);\n";
        } elsif ($m->{type} eq 'boolean') {
            $text .= "        Check.isTrue(\"$label\", $call == $value);\n";
        } else {
            (my $quoted = $value) =~ s/(["\\])/\\$1/g;
            $text .= "        Check.equal(\"$label\", \"$quoted\", $call);\n";
        }
        $text .= "    }\n";
    }
    $text .= "}\n";
    push @write, "$dir/$test.java" => $text;
    push @tests, [ (length $c->{package} ? "$c->{package}." : '') . $test, "$dir/$test.java", \@names ];
}

# Expert mode: stand-ins of the simulated classes, first on the class path.
my @stubs;
if (@simulated && !$options->{'-typical'}) {
    for my $c (classes_of(@simulated)) {
        my $dir = length $c->{package} ? "$odir/" . ($c->{package} =~ s{\.}{/}gr) : $odir;
        my $text = "// Stand-in generated by $Start::SCRIPT for $c->{file}\n";
        $text .= "package $c->{package};\n\n" if length $c->{package};
        $text .= "public class $c->{name} {\n";
        for my $m (@{ $c->{methods} }) {
            my $i = 0;
            my $params = join ', ', map { my ($t) = /\A\s*(?:final\s+)?([\w.\[\]<>]+)/; ($t // 'Object') . ' p' . $i++ }
                         grep { /\S/ } split /\s*,\s*/, ($m->{signature} =~ s/\A\s*\(|\)\s*\z//gr);
            # value_of at index -1 gives 0 for numbers.
            my $result = $m->{type} eq 'void' ? '' : ' return ' . value_of($m->{type}, -1) . ';';
            $text .= "    public " . ($m->{static} ? 'static ' : '') . "$m->{type} $m->{name}($params) {$result }\n";
        }
        $text .= "}\n";
        push @write, "$dir/$c->{name}.java" => $text;
        push @stubs, "$dir/$c->{name}.java";
    }
}

# The driver runs the tests from main, and carries one delegating test method per test so that a
# runner given the driver alone reports every test by name.
my $delegates = '';
for my $t (@tests) {
    for my $m (@{ $t->[2] }) {
        (my $id = "$t->[0]_$m") =~ s/\W/_/g;
        $delegates .= "    public void test_$id() throws Exception {\n        new $t->[0]().$m();\n    }\n\n";
    }
}
my $driverText = "// Test driver generated by $Start::SCRIPT: runs the public test methods of its classes.\n"
               . "public class $driver {\n    public static final Class" . ($j2me ? '' : '<?>') . "[] TESTS = {\n"
               . join(",\n", map { "        $_->[0].class" } @tests) . "\n    };\n\n" . $delegates
               . "    public static void main(String[] args) throws Exception {\n        int failed = 0;\n"
               . "        for (int i = 0; i < TESTS.length; i++) {\n"
               . "            java.lang.reflect.Method[] methods = TESTS[i].getMethods();\n"
               . "            for (int j = 0; j < methods.length; j++) {\n"
               . "                if (!methods[j].getName().startsWith(\"test\") || methods[j].getParameterTypes().length != 0)\n"
               . "                    continue;\n"
               . "                try {\n                    methods[j].invoke(TESTS[i].getConstructor().newInstance());\n"
               . "                    System.out.println(TESTS[i].getName() + \".\" + methods[j].getName() + \": ok\");\n"
               . "                } catch (java.lang.reflect.InvocationTargetException e) {\n                    failed++;\n"
               . "                    System.out.println(TESTS[i].getName() + \".\" + methods[j].getName() + \": failed: \" + e.getCause());\n"
               . "                }\n            }\n        }\n        System.exit(failed == 0 ? 0 : 1);\n    }\n}\n";
my $driverFile = "$odir/$driver.java";
push @write, $driverFile => $driverText;
File::Path::make_path(map { File::Basename::dirname($_) } grep { !ref } @write[ grep { $_ % 2 == 0 } 0 .. $#write ]);
Start::write_atomically(@write);
Start::log_files(['SRI', $driverFile], map({ ['SRC', $_->[1]] } @tests), map({ ['SRC', $_] } @stubs));
print STDOUT "$Start::SCRIPT: " . scalar(@tests) . " test classes in $odir\n";
exit 0;

# Calls each method once with the default arguments: its result becomes the checked value.
sub probe {
    my $work = File::Temp::tempdir('startjt-XXXXXX', TMPDIR => 1, CLEANUP => 1);
    my $text = "public class GvProbe {\n    public static void main(String[] args) {\n";
    my $any = 0;
    for my $c (@classes) {
        my $qualified = (length $c->{package} ? "$c->{package}." : '') . $c->{name};
        for my $m (@{ $c->{methods} }) {
            next if $m->{type} eq 'void' || $m->{type} !~ /\A(?:byte|short|int|long|char|float|double|boolean|String)\z/;
            next unless $m->{static} || $c->{constructible};
            my $target = $m->{static} ? $qualified : "new $qualified()";
            $text .= "        try { System.out.println(\"$c->{name}.$m->{name}=\" + $target.$m->{name}("
                   . arguments($m->{signature}) . ")); } catch (Throwable t) { }\n";
            $any = 1;
        }
    }
    return () unless $any;
    $text .= "    }\n}\n";
    Start::write_atomically("$work/GvProbe.java" => $text);
    my $build = Start::run_limited($work, 120, 'javac', '-nowarn', '-d', $work, "$work/GvProbe.java", @components);
    unless ($build->{status} == 0) {
        print STDOUT "$Start::SCRIPT: probe: the probe does not build, no checks\n$build->{output}";
        return ();
    }
    my $run = Start::run_limited($work, 10, 'java', '-cp', $work, 'GvProbe');
    my %result;
    for (split /\n/, $run->{output}) {
        $result{$1} = $2 if /\A(\w+\.\w+)=(.*)\z/ && $2 !~ /[\r\n]/;
    }
    return %result;
}

__END__

=head1 NAME

StartJavaTesting.pl - generates the test classes and the test driver of Java classes

=head1 SYNOPSIS

    perl StartJavaTesting.pl VARIABLE_FILE "start for NODE"

=head1 DESCRIPTION

Run by the Java-testing start activity in the test node's directory. The variable file holds
the test node's environment, then C<$LOGFILENAME2>, C<@COMPONENTS> (the files under test),
C<@METHODS> ("C.m LINE" or "C::m LINE"), in Expert mode C<@SIMULATEDFILES>,
C<$TESTDRIVERNAME>, C<@INSERTEDFILENAMES>, C<$ODIR>, C<$JPREFIX> and C<$OPTIONS> (C<-typical>,
C<-j2me>, C<-j2se> or C<-midlet>).

For every public class of the files that is not abstract (the classes of C<@METHODS> when
given), found by universal-ctags, it writes C<ODIR/E<lt>packageE<gt>/E<lt>JPREFIXE<gt>E<lt>ClassE<gt>.java>
with a C<testE<lt>MethodE<gt>()> per public method (or C<@METHODS> entry) that calls it with
default arguments ("", 1, 2, 3..., false, null) on the class or on a new object. Unless
C<-no_probe> is given, the methods with a scalar or String result are called once by a probe
compiled with C<javac>; the test checks that value with C<gravik.runtime.Check>, so that a fresh
test passes and fails when the code changes. Each test class imports the packages of the files of
C<@INSERTEDFILENAMES>.

The driver C<ODIR/$TESTDRIVERNAME.java> names the test classes as class literals, so that
C<javac> with ODIR on the class path compiles them with it, and its C<main> runs their test
methods; it also carries a delegating C<test_CLASS_METHOD()> per test, so that a test runner given
the driver alone reports every test by name. C<-j2me> keeps generics, annotations and for-each loops out of the generated code;
C<-midlet> writes the same driver with a warning. In Expert mode each class of
C<@SIMULATEDFILES> gets a stand-in in ODIR whose methods return defaults.

The files are renamed into place together; the log C<$LOGFILENAME2> gets C<SRI> and the driver,
then C<SRC> and each test class and stand-in, with absolute paths.

=head1 EXIT CODES

0 success; 1 bad input, as "file:line: text" on standard error before anything is written: an
empty ODIR, a driver name that is no Java name, a missing file, no public class to test; 2 and
95-98 as L<StandIn>.

=cut
