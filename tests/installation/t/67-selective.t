# Selective instrumentation: the functions, methods and classes named in @KXG_SELECTIVE_CLASS are
# compiled without the function hooks, matched by whole qualified name, and make no trace
# records; the others are traced as before.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

my $project = new_project();
mkdir "$project/src";
write_file("$project/src/inc.h", "#define STEP 1\n");
write_file("$project/src/prog.c", <<'C');
#include "inc.h"
int calc_add(int a, int b) { return a + b; }
int calc_add2(int a, int b) { return a + b + STEP; }
int
calc_mul(int a, int b)
{
    return a * b;
}
int main(void) { return calc_add(1, 2) + calc_add2(1, 1) + calc_mul(2, 2) == 10 ? 0 : 1; }
C
write_file("$project/src/shape.cpp", <<'CPP');
struct Count { int get() const; };
int Count::get() const { return 1; }
class Counter {
public:
    int get() const { return n; }
    void inc();
    int n = 0;
};
void Counter::inc() { ++n; }
namespace geo { int area(int n) { return n * n; } }
int main() { Counter c; c.inc(); Count k; return c.get() + k.get() + geo::area(2) == 6 ? 0 : 1; }
CPP
my $log = "$project/node.log";

sub run_with { return run_node($project, $log, @_) }

# Builds and runs one source with tracing on; returns the calls named in the trace.
sub traced_calls {
    my ($file, $target, @excluded) = @_;
    (my $base = $file) =~ s/\..*//;
    my %vars = (KXTMODE => 1, KXL_ON_THE_FLY => 0, KXT_ZDF_NAME => "obj/$base.zdf",
                (@excluded ? (KXG_SELECTIVE_CLASS => \@excluded) : ()));
    my $r = run_with('Source.pl', $file, FILENAME => "src/$file", CODE_INSERTION => 1, %vars);
    is($r->{exit}, 0, "$file compiles") or diag($r->{err});
    return ($r) unless $r->{exit} == 0;
    my $a = run_with('Application.pl', $base, STAGE => 'cptle', OBJECTS => ["obj/$base.o"], LP_TARGETDIR => $target,
                     TESTPROGRAM_ABS => "$project/obj/$base", %vars);
    is($a->{exit}, 0, "$file links and runs") or diag($a->{err});
    my $zdf = read_file("$project/obj/$base.zdf") // '';
    my %calls = map { $_ => 1 } $zdf =~ /^CI (\S+) /mg;
    return ($r, \%calls);
}

subtest 'C functions by whole name' => sub {
    my ($r, $calls) = traced_calls('prog.c', 'HostC', 'calc_add', 'calc_mul');
    ok($calls->{main} && $calls->{calc_add2}, 'the kept functions are traced');
    ok(!$calls->{calc_add}, 'calc_add is not, and calc_add2 was not taken with it');
    ok(!$calls->{calc_mul}, 'a definition whose name is on its own line is left out too');
    like($r->{out}, qr{-iquote \Q$project\E/src .*obj/selective/prog\.c}, 'compiled from the copy, includes found');
    my $zsf = read_file("$project/obj/prog.zsf") // '';
    like($zsf, qr{\ASRC \Q$project\E/src/prog\.c\n}, 'the static file still names the source');
    unlike($zsf, qr/^FN calc_(?:add|mul) /m, 'and leaves the excluded functions out');
    like($zsf, qr/^FN calc_add2 T$/m, 'but not the others');
    my $copy = read_file("$project/obj/selective/prog.c") // '';
    like($copy, qr{\A#line 1 "\Q$project\E/src/prog\.c"\n}, 'the copy keeps the name and lines');
};

subtest 'C++ methods and classes' => sub {
    my ($r, $calls) = traced_calls('shape.cpp', 'HostCpp', 'Counter', 'geo::area');
    ok(!$calls->{_ZN7Counter3incEv} && !$calls->{_ZNK7Counter3getEv}, 'a class takes its methods');
    ok(!$calls->{_ZN3geo4areaEi}, 'a namespaced function by its qualified name');
    ok($calls->{main} && $calls->{_ZNK5Count3getEv}, 'Count is not a part of Counter');
};

subtest 'nothing named' => sub {
    my ($r, $calls) = traced_calls('prog.c', 'HostC');
    ok($calls->{calc_add} && $calls->{calc_mul}, 'every function is traced');
    unlike($r->{out}, qr/selective/, 'compiled from the source itself');
    ($r, $calls) = traced_calls('prog.c', 'HostC', 'nowhere');
    unlike($r->{out}, qr/selective/, 'a name of no definition changes nothing');
};

done_testing();
