# The import scripts on hand-made makefile, .dsp and .vcproj fixtures: the sources and
# configurations they find, the project file they write, and what they refuse.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use File::Find ();
use File::Path ();
use Test::More;

my $fixtures = "$FindBin::Bin/../fixtures/import";

sub copy_tree {
    my ($from, $to) = @_;
    File::Find::find({ no_chdir => 1, wanted => sub {
        (my $rel = $File::Find::name) =~ s/^\Q$from\E//;
        if (-d $_) { File::Path::make_path("$to$rel") } else { write_file("$to$rel", read_file($_)) }
    } }, $from);
}

# The environment file as the library writes it for an import: scalars only, every value quoted.
sub import_env {
    my ($dir, %vars) = @_;
    my $text = "\$OSNAME='unix';\n\$PATH_SEPARATOR='/';\n";
    for my $key (sort keys %vars) {
        (my $v = $vars{$key}) =~ s/\\/\\\\/g;
        $v =~ s/'/\\'/g;
        $text .= "\$$key='$v';\n";
    }
    return write_file("$dir/environment_import.pl", "$text\n1;\n");
}

sub import_run {
    my ($script, $fixture, $file, %vars) = @_;
    my $dir = new_project();
    $dir .= "/$vars{_subdir}" if $vars{_subdir};
    delete $vars{_subdir};
    File::Path::make_path($dir);
    copy_tree("$fixtures/$fixture", $dir);
    my $r = run_script($script, [import_env($dir, IMPORTFILE => "$dir/$file", KORVEXHOME => installation(), %vars)],
                       cwd => $dir);
    $r->{dir} = $dir;
    return $r;
}

# Elements of a written project: source keys, node names, root configurations with values, quids.
sub parse_project {
    my ($text) = @_;
    my %p;
    $p{keys} = [$text =~ m{<nodefile_ref>.*?<filepath>([^<]*)</filepath>}gs];
    $p{names} = [$text =~ m{<data>\s*<name>([^<]*)</name>}g];
    my ($roots) = $text =~ m{<root_configuration_list>(.*)</root_configuration_list>}s;
    for my $c ($roots =~ m{<configuration>(.*?)</configuration>}sg) {
        my %values = $c =~ m{<(\w+)>([^<]*)</\1>}g;
        push @{ $p{configurations} }, \%values;
    }
    $p{quids} = [$text =~ m{<quid>(\d+)</quid>}g];
    return \%p;
}

# The nodes below the project's root: [kind, name, source keys, linked library names] each.
sub nodes {
    my ($text) = @_;
    my ($children) = $text =~ m{^    <group_child>\n(.*)^    </group_child>}ms;
    my @nodes;
    while ($children =~ m{^      <(library|application|group)>\n(.*?)^      </\1>}msg) {
        my ($kind, $body) = ($1, $2);
        my ($name) = $body =~ m{<name>([^<]*)</name>};
        my @keys = $body =~ m{<filepath>([^<]*)</filepath>}g;
        my @links = map { s/\(library\)\z//r } $body =~ m{<link>\s*<node>\s*<data>\s*<name>([^<]*)</name>}g;
        push @nodes, [$kind, $name, "@keys", "@links"];
    }
    return \@nodes;
}

sub xml_problems {
    my ($path) = @_;
    my $xmllint = (grep { -x "$_/xmllint" } File::Spec->path)[0];
    return '' unless $xmllint;
    my $out = `"$xmllint/xmllint" --noout "$path" 2>&1`;
    return $? ? $out || 'xmllint failed' : '';
}

# A makefile: SRCS with a continued line, +=, $(VAR) and a substitution; OBJS mapped to sources.
{
    my $r = import_run('ImportMakefile.pl', 'makefile', 'Makefile', PROJECTNAME => 'Shapes',
                       TSPNAME => 'Host C (gcc)', TARGETPATH => 'HostC', INIFILE => 'tp.ini', OBJEXT => 'o',
                       SRCEXT => 'c', CFLAGS => '-g -Wall', TSP_LANGUAGE => 'C', INCLUDE_DIR_LIST => 'inc,src',
                       CPPFLAGS => '-DNAME="a,b" -DX=<1> & #2', J2ME_RESTRICTION => 'false');
    is($r->{exit}, 0, 'makefile: the script succeeds') or diag($r->{err});
    my $text = read_file("$r->{dir}/Shapes.gvp");
    ok(defined $text, 'makefile: the project is named after $PROJECTNAME');
    ok(-f "$r->{dir}/Shapes.inf", 'makefile: its object-information file is written beside it');
    is(xml_problems("$r->{dir}/Shapes.gvp"), '', 'makefile: the project file is well formed');
    is(xml_problems("$r->{dir}/Shapes.inf"), '', 'makefile: the object-information file is well formed');
    my $p = parse_project($text);
    is_deeply($p->{keys}, ['./src/area.c', './src/perimeter.c', './lib/scale.c', './main.c'],
              'makefile: the sources of the archive, then of the program');
    is_deeply(nodes($text), [['library', 'ShapesLib', './src/area.c ./src/perimeter.c ./lib/scale.c', ''],
                             ['application', 'ShapesApp', './main.c', 'ShapesLib']],
              'makefile: the archive a library, the program an application linked with it (-lshapes), '
              . 'the project\'s name not taken again');
    is(scalar @{ $p->{configurations} }, 1, 'makefile: one root configuration');
    my $c = $p->{configurations}[0];
    is($c->{name}, 'Default', 'makefile: the configuration is "Default"');
    is($c->{targetName}, 'Host C (gcc)', 'makefile: bound to $TSPNAME');
    is($c->{targetPath}, 'HostC', 'makefile: and $TARGETPATH');
    is($c->{cflags}, '-g -Wall', 'makefile: with the values of the environment');
    is($c->{ge_incdir}, 'inc,src', 'makefile: a list stays a list');
    is($c->{cppFlags}, '-DNAME="a#comma#b" -DX=&amp;lt;1&amp;gt; #amp# #hash#2',
       'makefile: values in the codec of the project file');
    my %seen;
    is(scalar(grep { !$seen{$_}++ } @{ $p->{quids} }), scalar @{ $p->{quids} }, 'makefile: every quid differs');
    like($r->{out}, qr/Shapes\.gvp: 4 source files/, 'makefile: a summary on standard output');
    ok(!grep({ /^\.import-/ } glob("$r->{dir}/.*")), 'makefile: no temporary file is left');
}

# Makefiles that make must evaluate: objects in OBJ with a system conditional; $(wildcard)
# with a substitution reference; sources only as prerequisites of a built-in rule.
{
    my @cases = (
        ['make-obj', [['library', 'Parse', './src/parse.c ./src/util.c', ''],
                      ['application', 'Demo', './demo.c', 'Parse']], 'DLL', './include', 'PARSE_FAST=1'],
        ['make-wildcard', [['library', 'Count', './lib/down.c ./lib/up.c', ''],
                           ['application', 'Counter', './main.c', 'Count']], undef, '.', undef],
        ['make-prereq', [['application', 'Prog', './prog.c ./util.c', '']], undef, undef, undef],
    );
    for my $case (@cases) {
        my ($fixture, $nodes, $format, $incdir, $define) = @$case;
        my $r = import_run('ImportMakefile.pl', $fixture, 'Makefile', PROJECTNAME => 'Mine',
                           TSPNAME => 'Host C (gcc)', TARGETPATH => 'HostC', INCLUDE_DIR_LIST => 'env');
        is($r->{exit}, 0, "$fixture: the script succeeds") or diag($r->{err});
        my $text = read_file("$r->{dir}/Mine.gvp") // '';
        is_deeply(nodes($text), $nodes, "$fixture: the nodes of what make builds, with their sources");
        is(xml_problems("$r->{dir}/Mine.gvp"), '', "$fixture: the project file is well formed");
        # The first node's own configuration.
        my ($own) = $text =~ m{<(?:library|application)>.*?<configuration>(.*?)</configuration>}s;
        my %values = ($own // '') =~ m{<(\w+)>([^<]*)</\1>}g;
        is($values{generationFormat}, $format, "$fixture: a shared object is built as one");
        is($values{ge_incdir}, defined $incdir ? "env,$incdir" : undef,
           "$fixture: the include folders of the environment, then of the compile commands");
        is($values{tcflags}, $define, "$fixture: the defines of the compile commands");
        unlike($text, qr/dylib/, "$fixture: this system's branch of a conditional");
        my %names = map { $_->[1] => 1 } @{ nodes($text) };
        ok(!grep(/[^A-Za-z0-9_]/, keys %names), "$fixture: node names a dotted path reaches");
    }

    # A makefile make cannot evaluate: its message, nothing written, an existing project kept.
    my $r = import_run('ImportMakefile.pl', 'make-broken', 'Makefile', PROJECTNAME => 'Mine');
    is($r->{exit}, 1, 'broken makefile: exit 1');
    like($r->{err}, qr/Makefile:3: \*\*\* missing separator\.\s+Stop\./, "broken makefile: make's own message");
    ok(!-e "$r->{dir}/Mine.gvp" && !-e "$r->{dir}/Mine.inf", 'broken makefile: nothing written');

    my $dir = new_project();
    copy_tree("$fixtures/make-broken", $dir);
    write_file("$dir/Mine.gvp", "mine\n");
    $r = run_script('ImportMakefile.pl', [import_env($dir, IMPORTFILE => "$dir/Makefile", PROJECTNAME => 'Mine')],
                    cwd => $dir);
    is($r->{exit}, 1, 'broken makefile, existing project: exit 1');
    is(read_file("$dir/Mine.gvp"), "mine\n", 'broken makefile, existing project: the project file unchanged');

    # make missing from PATH.
    local $ENV{PATH} = new_project();
    $r = run_script('ImportMakefile.pl', [import_env($dir, IMPORTFILE => "$dir/Makefile", PROJECTNAME => 'Mine')],
                    cwd => $dir);
    is($r->{exit}, 1, 'no make: exit 1');
    like($r->{err}, qr/cannot run make: No such file or directory/, 'no make: says so');
}

# A .dsp: SOURCE= lines with backslashes and quotes, headers left out, its configurations.
{
    my $r = import_run('ImportIDE6Project.pl', 'dsp', 'calc.dsp');
    is($r->{exit}, 0, 'dsp: the script succeeds') or diag($r->{err});
    my $p = parse_project(read_file("$r->{dir}/calc.gvp") // '');
    is_deeply($p->{keys}, ['./src/calc.c', './src/sub.c', './src/main prog.c'], 'dsp: the C sources, "/" for "\\"');
    is($p->{names}[1], 'calc', 'dsp: the group is named after the target');
    is_deeply([map { $_->{name} } @{ $p->{configurations} }], ['Win32 Release', 'Win32 Debug'],
              'dsp: one root configuration per configuration named');
    is($p->{configurations}[0]{targetPath}, 'HostC', 'dsp: C sources take Host C');
    is(xml_problems("$r->{dir}/calc.gvp"), '', 'dsp: the project file is well formed');
}

# A .vcproj: RelativePath attributes, a comment ignored, entities decoded, its configurations.
{
    my $r = import_run('ImportIDENETProject.pl', 'vcproj', 'bank.vcproj');
    is($r->{exit}, 0, 'vcproj: the script succeeds') or diag($r->{err});
    my $p = parse_project(read_file("$r->{dir}/bank.gvp") // '');
    is_deeply($p->{keys}, ['./src/account.cpp', './src/main.cpp'], 'vcproj: the C++ sources of RelativePath');
    is($p->{names}[1], 'bank #amp# co', 'vcproj: the group named after the project, in the codec');
    is_deeply([map { $_->{name} } @{ $p->{configurations} }], ['Debug', 'Release'],
              'vcproj: the configuration names without the platform');
    is($p->{configurations}[0]{targetPath}, 'HostCpp', 'vcproj: C++ sources take Host C++');
}

# A directory whose name holds a quote and a backslash reaches the script exactly.
{
    my $r = import_run('ImportIDE6Project.pl', 'dsp', 'calc.dsp', _subdir => q{it's a \\dir});
    is($r->{exit}, 0, 'quoted path: the script succeeds') or diag($r->{err});
    ok(-f "$r->{dir}/calc.gvp", 'quoted path: the project is beside the file');
}

# What the scripts refuse: exit 1, a message, nothing written.
{
    my $r = import_run('ImportMakefile.pl', 'empty', 'Makefile', PROJECTNAME => 'Empty');
    is($r->{exit}, 1, 'no sources: exit 1');
    like($r->{err}, qr/no source file found/, 'no sources: says so');
    ok(!-e "$r->{dir}/Empty.gvp" && !-e "$r->{dir}/Empty.inf", 'no sources: nothing written');

    $r = import_run('ImportIDE6Project.pl', 'dsp', 'missing.dsp');
    is($r->{exit}, 1, 'unreadable: exit 1');
    like($r->{err}, qr/cannot read .*missing\.dsp/, 'unreadable: names the file');
    ok(!-e "$r->{dir}/missing.gvp", 'unreadable: nothing written');

    $r = import_run('ImportMakefile.pl', 'makefile', 'Makefile', PROJECTNAME => '../Shapes');
    is($r->{exit}, 1, 'a name with a directory: exit 1');
    ok(!-e "$r->{dir}/../Shapes.gvp", 'a name with a directory: nothing written outside');

    $r = run_script('ImportMakefile.pl', [], cwd => new_project());
    is($r->{exit}, 2, 'without the environment file: usage, exit 2');
    like($r->{err}, qr/usage: ImportMakefile\.pl ENVIRONMENT_FILE/, 'without the environment file: the usage line');
}

# The control file makes an import script fail or succeed without its work, as tests of the
# library need.
{
    my $dir = new_project();
    copy_tree("$fixtures/dsp", $dir);
    write_control($dir, { ImportIDE6Project => { exit => 1, stderr => ['told to fail'] } });
    my $r = run_script('ImportIDE6Project.pl', [import_env($dir, IMPORTFILE => "$dir/calc.dsp")], cwd => $dir);
    is($r->{exit}, 1, 'control: the exit code of the entry');
    like($r->{err}, qr/told to fail/, 'control: its standard error');
    ok(!-e "$dir/calc.gvp", 'control: no work done');
}

done_testing;
