# tags.pl over real C, C++, Ada and Java sources with universal-ctags: the files it collects,
# the kinds and scopes it writes for the library, the lines it leaves out, its failures, and the
# control file of the stand-in tests.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use File::Find ();
use File::Path ();
use Test::More;

my $fixtures = "$FindBin::Bin/../fixtures/tags";
my $ctags = (grep { -x "$_/ctags-universal" || -x "$_/ctags" } File::Spec->path)[0];
plan skip_all => 'universal-ctags is not installed' unless $ctags;

sub copy_tree {
    my ($from, $to) = @_;
    File::Find::find({ no_chdir => 1, wanted => sub {
        (my $rel = $File::Find::name) =~ s/^\Q$from\E//;
        if (-d $_) {
            File::Path::make_path("$to$rel");
        } else {
            write_file("$to$rel", read_file($_));
        }
    } }, $from);
}

sub project_of {
    my ($fixture) = @_;
    my $project = new_project();
    copy_tree("$fixtures/$fixture", $project) if defined $fixture;
    return $project;
}

# Runs tags.pl in the project for $FILENAME; the tags file comes back as lines and as records
# [name, file, line, kind, fields...].
sub tags_run {
    my ($project, $filename, %opt) = @_;
    my $env = write_env($project, FILENAME => $filename, INCLUDE_DIR_LIST => $opt{include} || [],
                        (defined $opt{tagsfile} ? (TAGSFILE => $opt{tagsfile}) : ()),
                        _file => 'environment_tags.pl');
    my $r = run_script('tags.pl', [$env, $opt{node} || 'file'], cwd => $project, env => $opt{env});
    $r->{text} = read_file("$project/" . ($opt{tagsfile} // 'tags'));
    $r->{lines} = defined $r->{text} ? [split /\n/, $r->{text}] : [];
    $r->{tags} = [map { [split /\t/, $_, -1] } grep { !/^!/ } @{ $r->{lines} }];
    return $r;
}

# The tag lines of a name (and file) as "kind field field...".
sub described {
    my ($r, $name, $file) = @_;
    return [map { join ' ', @$_[3 .. $#$_] }
            grep { $_->[0] eq $name && (!defined $file || $_->[1] eq $file) } @{ $r->{tags} }];
}

sub files_of {
    my ($r) = @_;
    my (@files, %seen);
    for my $t (@{ $r->{tags} }) {
        push @files, $t->[1] unless $seen{ $t->[1] }++;
    }
    return \@files;
}

# C: quoted includes beside the includer, then in @INCLUDE_DIR_LIST, transitively and once each;
# no angle-bracket includes; the headers read as C.
{
    my $project = project_of('c');
    my $r = tags_run($project, 'src/main.c', include => ['inc']);
    is($r->{exit}, 0, 'C: tags.pl succeeds') or diag($r->{err});
    my $options = '--quiet --options=NONE -f - --excmd=number --fields=+KSaimt --sort=no --kinds-C=+p --kinds-C++=+p '
                . '--kinds-Ada=+E --fields-C++=+{properties}';
    like($r->{out}, qr{^\S*ctags\S* \Q$options\E }m, 'C: the ctags command is printed first');
    like($r->{out}, qr{ --language-force=C src/main\.c src/util\.h inc/cfg\.h$}m, 'C: the files in order, each once');
    is_deeply(files_of($r), ['src/main.c', 'src/util.h', 'inc/cfg.h'],
              'C: the file first, then its headers: beside it, then in the include directory');
    is($r->{lines}[0], "!_TAG_FILE_FORMAT\t2\t/extended format/", 'C: header lines first');
    is_deeply(described($r, 'twice'), ['function file: signature:(int v)'], 'C: a static function');
    is_deeply(described($r, 'main'), ['function signature:(void)'], 'C: a function');
    is_deeply(described($r, 'util_limit'), ['prototype signature:(void)'], 'C: a prototype of a header');
    is_deeply(described($r, 'cfg_value'), ['prototype signature:(const char * key)'], 'C: one found in the include directory');
    is_deeply(described($r, 'point'), ['struct file:'], 'C: a structure');
    ok(!grep({ /typeref/ } @{ $r->{lines} }), 'C: no typeref fields');
    ok(!grep({ $_->[1] =~ /stdio/ } @{ $r->{tags} }), 'C: angle-bracket includes are not followed');
    is_deeply([glob("$project/.tags-*")], [], 'C: no temporary file is left');
}

# C++: kinds, scopes, access and virtual qualifiers, declarations in the header and definitions in
# the source; an include path with a directory part.
{
    my $project = project_of('cpp');
    my $r = tags_run($project, 'src/stream.cpp', include => ["$project/include"]);
    is($r->{exit}, 0, 'C++: tags.pl succeeds') or diag($r->{err});
    is_deeply(files_of($r), ['src/stream.cpp', "$project/include/io/stream.h"], 'C++: the source, then its header');
    my $h = "$project/include/io/stream.h";
    is_deeply(described($r, 'Stream', $h), ['class namespace:io', 'prototype class:io::Stream access:public signature:()'],
              'C++: the class and its constructor');
    is_deeply(described($r, 'close', $h), ['prototype class:io::Stream access:public signature:() implementation:virtual'],
              'C++: a virtual method declared in the class');
    is_deeply(described($r, 'flush', $h),
              ['prototype class:io::Stream access:public signature:() implementation:pure virtual'],
              'C++: a pure virtual method');
    is_deeply(described($r, 'close', 'src/stream.cpp'), ['function class:io::Stream signature:()'],
              'C++: the method defined in the source');
    is_deeply(described($r, 'Buffer', $h), ['struct namespace:io'], 'C++: a structure in a namespace');
    is_deeply(described($r, 'fd', $h), ['member class:io::Stream access:protected'], 'C++: a protected member');
    ok(!grep({ /properties:/ } @{ $r->{lines} }), 'C++: the properties field is left out');
}

# Option files of ctags in the project and in the home directory change nothing.
{
    my $project = project_of('cpp');
    my $plain = tags_run($project, 'src/stream.cpp', include => ['include']);
    for my $dir ("$project/.ctags.d", "$project/home/.ctags.d") {
        File::Path::make_path($dir);
        write_file("$dir/extra.ctags", "--extras=+q\n--fields=+n\n");
    }
    my $r = tags_run($project, 'src/stream.cpp', include => ['include'], env => { HOME => "$project/home" });
    is($r->{exit}, 0, 'option files: tags.pl succeeds') or diag($r->{err});
    is($r->{text}, $plain->{text}, 'option files: the same tags as without them');
}

# C++ lines the library could not read: a name with a comma, a file name starting with "0", a
# value whose double quote would open a string that the line does not close.
{
    my $project = project_of();
    write_file("$project/0ops.cpp", <<'EOF');
int operator,(int a, int b);
void split(const char *s, const char *delim = ",");
void quoted(const char *s = "x,y", int n = 1);
int plain(int);
EOF
    my $r = tags_run($project, '0ops.cpp');
    is($r->{exit}, 0, 'unreadable lines: tags.pl succeeds') or diag($r->{err});
    is_deeply([map { $_->[1] } @{ $r->{tags} }], ['./0ops.cpp', './0ops.cpp', './0ops.cpp'],
              'a file name that needs ./ gets it');
    is_deeply(described($r, 'operator ,'), [], 'a name with a comma is left out');
    is_deeply(described($r, 'split'), ['prototype file:'], 'a signature that would open a string is left out');
    is_deeply(described($r, 'quoted'), ['prototype file: signature:(const char * s="x,y",int n=1)'],
              'a signature whose quotes stay inside identifiers is kept');
    is_deeply(described($r, 'plain'), ['prototype file: signature:(int)'], 'other lines are kept');
}

# Ada: the body, its declaration file, the parent's declaration file and the withed units (one in an
# include directory); the kinds and "outer:" scopes of the library.
{
    my $project = project_of('ada');
    my $r = tags_run($project, 'src/p-q.adb', include => ['specs']);
    is($r->{exit}, 0, 'Ada: tags.pl succeeds') or diag($r->{err});
    is_deeply(files_of($r), ['src/p-q.adb', 'src/p-q.ads', 'src/p.ads', 'specs/r.ads'],
              'Ada: body, declaration file, parent declaration file, withed unit');
    my %kinds = (
        'P.Q src/p-q.adb' => 'package_body',
        'M src/p-q.adb'   => 'procedure_body outer:P.Q file:',
        'F src/p-q.adb'   => 'function_body outer:P.Q file:',
        'Worker src/p-q.adb' => 'task_body outer:P.Q file:',
        'Start src/p-q.adb'  => 'entry_body outer:P.Q.Worker file:',
        'Lock src/p-q.adb'   => 'protected_body outer:P.Q file:',
        'Seize src/p-q.adb'  => 'entry_body outer:P.Q.Lock file:',
        'Deep src/p-q.adb'   => 'procedure_body outer:P.Q.Inner file:',
        'P.Q src/p-q.ads' => 'package_spec',
        'M src/p-q.ads'   => 'procedure_decl outer:P.Q',
        'F src/p-q.ads'   => 'function_decl outer:P.Q',
        'G src/p-q.ads'   => 'generic_procedure outer:P.Q',
        'Shown src/p-q.ads' => 'procedure_renames outer:P.Q',
        'Twice src/p-q.ads' => 'generic_function_instanciation outer:P.Q',
        'Worker src/p-q.ads' => 'task_spec outer:P.Q',
        'Start src/p-q.ads'  => 'entry_decl outer:P.Q.Worker',
        'Lock src/p-q.ads'   => 'protected_spec outer:P.Q',
        'Seize src/p-q.ads'  => 'entry_decl outer:P.Q.Lock',
        'Release src/p-q.ads' => 'procedure_decl outer:P.Q.Lock',
        'Inner src/p-q.ads'  => 'package_spec outer:P.Q',
        'Deep src/p-q.ads'   => 'procedure_decl outer:P.Q.Inner',
        'P src/p.ads'        => 'package_spec',
        'R specs/r.ads'      => 'package_spec',
        'Double specs/r.ads' => 'generic_function outer:R',
    );
    for my $key (sort keys %kinds) {
        my ($name, $file) = split / /, $key;
        is_deeply(described($r, $name, $file), [$kinds{$key}], "Ada: $name in $file");
    }
    ok(!grep({ /\t(?:package|packspec|subprogspec|subprogram|task|protected)\b:/ } @{ $r->{lines} }),
       'Ada: no scope of ctags is left');

    my $s = tags_run($project, 'src/p-q-sep.adb', include => ['specs']);
    is($s->{exit}, 0, 'Ada subunit: tags.pl succeeds') or diag($s->{err});
    is_deeply(described($s, 'Sep', 'src/p-q-sep.adb'), ['procedure_body separate:P.Q'],
              'Ada subunit: the separate body keeps its parent');
    is_deeply(files_of($s), ['src/p-q-sep.adb', 'src/p-q.ads', 'src/p.ads'],
              'Ada subunit: the declaration files of its parent units');
    is_deeply(described($s, 'P.Q', 'src/p-q-sep.adb'), [], "Ada subunit: ctags' own separate line is left out");
}

# Java: packages, classes, methods and nested classes with their scopes.
{
    my $project = project_of('java');
    my $r = tags_run($project, 'src/p/q/C.java');
    is($r->{exit}, 0, 'Java: tags.pl succeeds') or diag($r->{err});
    is_deeply(described($r, 'p.q'), ['package'], 'Java: the package');
    is_deeply(described($r, 'C'), ['class inherits:Runnable'], 'Java: the class');
    is_deeply(described($r, 'm'), ['method class:C access:public signature:(int a, String b)'], 'Java: a method');
    is_deeply(described($r, 'Inner'), ['class class:C.Outer access:public implementation:abstract'],
              'Java: a nested class');
    is_deeply(described($r, 'step'), ['method class:C.Outer.Inner access:default implementation:abstract signature:()'],
              'Java: a method of a nested class');
}

# $FILENAME with a backslash and a quote, and one starting with "-".
{
    my $project = project_of();
    my $name = q{we\ir'd.c};
    write_file("$project/$name", "int f(void) { return 0; }\n");
    my $r = tags_run($project, $name);
    is($r->{exit}, 0, 'odd name: tags.pl succeeds') or diag($r->{err});
    is_deeply($r->{tags}, [['f', $name, '1;"', 'function', 'signature:(void)']], 'odd name: read back exactly');

    write_file("$project/-x.c", "int g(void);\n");
    my $d = tags_run($project, '-x.c');
    is($d->{exit}, 0, 'leading dash: tags.pl succeeds') or diag($d->{err});
    like($d->{out}, qr{ \./-x\.c$}m, 'leading dash: given to ctags as ./-x.c');
    is_deeply(files_of($d), ['./-x.c'], 'leading dash: the lines name ./-x.c');
}

# Other files: header lines only.
{
    my $project = project_of();
    write_file("$project/notes.txt", "int f(void);\n");
    my $r = tags_run($project, 'notes.txt');
    is($r->{exit}, 0, 'other file: tags.pl succeeds');
    is($r->{text}, "!_TAG_FILE_FORMAT\t2\t/extended format/\n!_TAG_FILE_SORTED\t0\t/0=unsorted/\n",
       'other file: header lines only');
}

# Failures: a message, a non-zero exit and no tags file, the old one deleted first.
{
    my $project = project_of('c');
    my $empty = "$project/empty-bin";
    mkdir $empty;
    write_file("$project/tags", "old\tsrc/main.c\t1;\"\tfunction\n");
    my $r = tags_run($project, 'src/main.c', env => { PATH => $empty });
    is($r->{exit}, 1, 'no ctags: exit 1');
    like($r->{err}, qr/^tags\.pl: ctags: universal-ctags is not installed/m, 'no ctags: the message');
    ok(!-e "$project/tags", 'no ctags: the old tags file is gone, none is written');

    my $bin = "$project/bad-bin";
    mkdir $bin;
    write_file("$bin/ctags-universal", "#!$^X\nprint STDERR qq{ctags: broken\\n};\nexit 3;\n");
    chmod 0755, "$bin/ctags-universal";
    my $f = tags_run($project, 'src/main.c', env => { PATH => $bin });
    is($f->{exit}, 1, 'failing ctags: exit 1');
    like($f->{err}, qr/^ctags: broken$/m, "failing ctags: its own message comes through");
    like($f->{err}, qr/^tags\.pl: ctags: \S+ failed with exit code 3$/m, 'failing ctags: the message');
    ok(!-e "$project/tags", 'failing ctags: no tags file');
    is_deeply([glob("$project/.tags-*")], [], 'failing ctags: no temporary file');

    my $m = tags_run($project, 'src/nothing.c');
    is($m->{exit}, 1, 'missing file: exit 1');
    like($m->{err}, qr{^tags\.pl: src/nothing\.c: no such file$}m, 'missing file: the message');

    my $env = write_env($project, _file => 'environment_none.pl');
    my $u = run_script('tags.pl', [$env, 'file'], cwd => $project);
    is($u->{exit}, 1, 'no $FILENAME: exit 1');
    like($u->{err}, qr/^tags\.pl: \$FILENAME is not defined$/m, 'no $FILENAME: the message');

    my $a = run_script('tags.pl', [], cwd => $project);
    is($a->{exit}, 2, 'no arguments: exit 2');

    mkdir "$project/tags";
    write_file("$project/tags/keep", '');
    my $d = tags_run($project, 'src/main.c');
    is($d->{exit}, 1, 'tags is a directory: exit 1');
    like($d->{err}, qr/^tags\.pl: cannot remove the old tags file/m, 'tags is a directory: the message');
    ok(-e "$project/tags/keep", 'tags is a directory: nothing of it is lost');
}

# $TAGSFILE names the file written and removed; the user's own "tags" stays as it is.
{
    my $project = project_of('c');
    my $user = "!_TAG_FILE_FORMAT\t2\t/extended format/\nmine\tsrc/main.c\t1;\"\tfunction\n";
    write_file("$project/tags", $user);
    write_file("$project/.gravik-tags", "old\tsrc/main.c\t1;\"\tfunction\n");
    my $r = tags_run($project, 'src/main.c', tagsfile => '.gravik-tags');
    is($r->{exit}, 0, '$TAGSFILE: tags.pl succeeds') or diag($r->{err});
    is_deeply(described($r, 'main'), ['function signature:(void)'], '$TAGSFILE: the tags are written there');
    is_deeply(described($r, 'old'), [], '$TAGSFILE: the old file is replaced');
    is(read_file("$project/tags"), $user, '$TAGSFILE: the user\'s tags file is untouched');
    is_deeply([glob("$project/.tags-*")], [], '$TAGSFILE: no temporary file');
}

# One spelling of every file for ctags, so that the names of anonymous scopes do not depend on
# the file analysed; an anonymous structure named by a typedef takes its name.
{
    my $project = new_project();
    write_file("$project/t.hpp", "namespace { struct Hidden { int h(); }; }\n"
                               . "typedef struct {\n  int x;\n} Point;\n"
                               . "typedef union { int i; float f; } Number, *NumberRef;\n"
                               . "struct { int y; } lone;\n");
    write_file("$project/t.cpp", "#include \"./t.hpp\"\nint Hidden::h() { return 1; }\n");
    my $source = tags_run($project, './t.cpp');
    my $header = tags_run($project, './t.hpp');
    is($header->{exit}, 0, 'anonymous: tags.pl succeeds') or diag($header->{err});
    like($header->{out}, qr{ t\.hpp$}m, 'anonymous: the file given as its clean path');
    my ($ns) = map { $_->[0] } grep { $_->[3] eq 'namespace' } @{ $header->{tags} };
    like($ns, qr/^__anon/, 'anonymous: the namespace keeps its name of ctags');
    my @struct = grep { $_->[0] eq 'Hidden' } @{ $source->{tags} };
    is_deeply(described($header, 'Hidden'), [map { join ' ', @$_[3 .. $#$_] } @struct],
              'anonymous: the same scope names from the source\'s run and the header\'s');
    is_deeply(described($header, 'h'), ["prototype struct:${ns}::Hidden access:public signature:()"],
              'anonymous: the declaration in the named scope');
    is_deeply(described($header, 'Point'), ['struct', 'typedef'], 'anonymous: the structure named by its typedef');
    is_deeply(described($header, 'x'), ['member struct:Point access:public'], 'anonymous: its members in it');
    is_deeply(described($header, 'Number'), ['union', 'typedef'], 'anonymous: a union by its first typedef');
    is_deeply([map { "$_->[3] $_->[2]" } grep { $_->[0] =~ /^__anon/ && $_->[3] =~ /^(?:struct|union)\z/ }
               @{ $header->{tags} }], ["struct 6;\""], 'anonymous: only the structure without typedef keeps its name of ctags');
    ok(!grep({ /\ttyperef:/ } @{ $header->{lines} }), 'anonymous: no typeref field is written');
}

# The control file of the tests acts first; the call is recorded only with a control file.
{
    my $project = project_of('c');
    my $plain = tags_run($project, 'src/main.c');
    is($plain->{exit}, 0, 'no control file: tags.pl succeeds');
    ok(!-e "$project/standin-calls.jsonl", 'no control file: nothing recorded');

    write_control($project, { '*' => { stderr => 'slow start', sleep => 0.2 }, broken => { exit => 5 } });
    my $slow = tags_run($project, 'src/main.c');
    is($slow->{exit}, 0, 'control: sleep, then the work');
    is($slow->{err}, "slow start\n", 'control: the stderr line');
    ok(@{ $slow->{tags} } > 0, 'control: the tags are written');
    my $calls = read_calls($project);
    is(scalar @$calls, 1, 'control: the call is recorded');
    is($calls->[0]{script}, 'tags', 'control: as the tags script');

    unlink "$project/tags";
    my $broken = tags_run($project, 'src/main.c', node => 'broken');
    is($broken->{exit}, 5, 'control: exit ends the script first');
    ok(!-e "$project/tags", 'control: without its work');
}

done_testing;
