# The unit-testing generator on the calc example, outside the library: the script it writes is
# built and run by UnitTesting.pl (ok, then failed once the code changes), stubs in both modes,
# the probe's refusals, an Ada package, and bad input that writes nothing.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use File::Copy ();
use StandInTest;
use Test::More;

my $examples = "$FindBin::Bin/../../../examples/calc/src";

sub calc_project {
    my $project = new_project();
    mkdir "$project/src";
    File::Copy::copy("$examples/$_", "$project/src/$_") or die "copy $_: $!" for qw(calc.c calc.h);
    return $project;
}

sub listing {
    my ($project) = @_;
    opendir my $dh, $project or die;
    return join ' ', sort grep { !/^\.|^environment_node/ } readdir $dh;
}

sub generate {
    my ($project, %vars) = @_;
    my $env = write_env($project, LOGFILENAME2 => "$project/gen.log", INCLUDE_DIR_LIST => ['src'],
                        OPTIONS => ' ', SERVICES => [], %vars);
    return run_script('StartUnitTesting.pl', [$env, 'start for T'], cwd => $project);
}

sub run_ut {
    my ($project, $script, $source, %vars) = @_;
    unlink "$project/obj/UT.zrd";
    my $env = write_env($project, _file => 'environment_node2.pl', NAME => 'UT', LOGFILENAME => "$project/ut.log",
                        INTDIR => 'obj', UNITTESTING_TESTSCRIPTNAME => $script, INCLUDE_DIR_LIST => ['src'],
                        SOURCES => [$source // 'src/calc.c'], %vars);
    my $r = run_script('UnitTesting.pl', [$env, 'UT'], cwd => $project, env => { GRAVIK_TIME_LIMIT => 10 });
    is($r->{exit}, 0, 'UnitTesting.pl ran') or diag($r->{out}, $r->{err});
    return read_file("$project/obj/UT.zrd") // '';
}

{
    my $project = calc_project();
    my $r = generate($project, SCRIPTFILE => "$project/T.zut", TESTEDFILE => "$project/src/calc.c",
                     TESTEDCOMPONENT => 'calc_add');
    is($r->{exit}, 0, 'one function generates') or diag($r->{err});
    my $zut = read_file("$project/T.zut");
    like($zut, qr{^USE calc\.h$}m, 'the header named after the file is used, relative to its include directory');
    like($zut, qr/^SERVICE calc_add$/m, 'the service');
    unlike($zut, qr/calc_mul/, 'only the chosen function');
    like($zut, qr/VAR a : int INIT 1\n\s*VAR b : int INIT 2\n\s*VAR gv_result : int INIT 0 EXPECTED 3$/m,
         'parameters numbered, the probed result expected');
    is(read_file("$project/gen.log"), "ZUT $project/T.zut\n", 'the log names the absolute script');
    ok(!-e "$project/startut", 'the probe leaves nothing behind');

    my $zrd = run_ut($project, 'T.zut');
    like($zrd, qr/<ZROD:NODE [^>]*state="ok"/, 'a fresh script passes');
    # The project moved elsewhere: the script still finds what it uses.
    my $moved = new_project();
    system('cp', '-r', "$project/src", "$project/T.zut", $moved) == 0 or die "cp: $?";
    like(run_ut($moved, 'T.zut'), qr/<ZROD:NODE [^>]*state="ok"/, 'the script passes in a moved project');
    my $c = read_file("$project/src/calc.c");
    (my $bug = $c) =~ s/return a \+ b;/return a - b;/;
    write_file("$project/src/calc.c", $bug);
    $zrd = run_ut($project, 'T.zut');
    like($zrd, qr/<ZROD:TEST name="calc_add.nominal" state="failed"/, 'a change of the code fails the named test');
    like($zrd, qr/expected="3" obtained="-1"/, 'with the values');

    # Every function of the file, the file included with -insert.
    unlink "$project/gen.log";
    write_file("$project/src/calc.c", $c);
    $r = generate($project, SCRIPTFILE => "$project/All.zut", TESTEDFILE => "$project/src/calc.c",
                  OPTIONS => ' -insert -shiny');
    is($r->{exit}, 0, 'a whole file generates');
    like($r->{out}, qr/warning: the option -shiny is not known/, 'an unknown option is warned about');
    $zut = read_file("$project/All.zut");
    like($zut, qr{^USE \Q$project\E/src/calc\.c$}m, '-insert uses the C file');
    is(() = $zut =~ /^SERVICE /mg, 2, 'both functions');
    like($zut, qr/SERVICE calc_mul.*EXPECTED 2$/ms, 'calc_mul(1, 2) probed');
}

# Stubs: Typical takes what a project header declares and another file defines; Expert the
# simulated files.
{
    my $project = calc_project();
    write_file("$project/src/log.h", "int log_value(int v);\nvoid log_note(const char *s);\n");
    write_file("$project/src/log.c", "#include \"log.h\"\nint log_value(int v) { return v * 100; }\n"
                                   . "void log_note(const char *s) { (void)s; }\n");
    write_file("$project/src/user.c", "#include \"log.h\"\nint twice(int v) { log_note(\"x\"); return 2 * log_value(v); }\n"
                                    . "static int hidden(void) { return 1; }\nint ptr(int *p) { return p ? *p : hidden(); }\n");
    # The script in the project's test folder, its stubs beside it and named from there.
    mkdir "$project/tests";
    my $r = generate($project, SCRIPTFILE => "$project/tests/U.zut", TESTEDFILE => "$project/src/user.c");
    is($r->{exit}, 0, 'Typical generates with stubs') or diag($r->{err});
    my $stubs = read_file("$project/tests/U_stubs.c") // '';
    like($stubs, qr/^int log_value\(int v\)$/m, 'a stub for a called function of another file');
    like($stubs, qr/^void log_note\(const char \* ?s\)$/m, 'void stubs too');
    my $zut = read_file("$project/tests/U.zut");
    like($zut, qr{^USE U_stubs\.c$}m, 'the script uses its stubs by their name beside it');
    like($zut, qr/SERVICE twice.*EXPECTED 0$/ms, 'the stubbed call returns 0 in the probe');
    unlike($zut, qr/SERVICE hidden/, 'a static function is no service');
    like($zut, qr/SERVICE ptr\n\s*TEST nominal\n\s*FAMILY nominal\n\s*VAR gv_p : int INIT 0\n\s*VAR p : int \* INIT &gv_p\n\s*VAR gv_result : int INIT 0 EXPECTED 0\n/,
         'a pointer to int points to a local, probed');
    is(read_file("$project/gen.log"), "ZUT $project/tests/U.zut\nZSB $project/tests/U_stubs.c\n", 'both files logged');
    my $zrd = run_ut($project, 'tests/U.zut', 'src/user.c');
    like($zrd, qr/<ZROD:NODE [^>]*state="ok"/, 'the stubbed script passes') or diag($zrd);
    my $moved = new_project();
    system('cp', '-r', "$project/src", "$project/tests", $moved) == 0 or die "cp: $?";
    unlink "$project/tests/U_stubs.c";
    like(run_ut($moved, 'tests/U.zut', 'src/user.c'), qr/<ZROD:NODE [^>]*state="ok"/, 'and passes in a moved project');

    $r = generate($project, SCRIPTFILE => "$project/E.zut", TESTEDFILE => "$project/src/user.c",
                  INTEGRATEDFILES => [], SIMULATEDFILES => ["$project/src/log.c"], SERVICES => ['twice']);
    is($r->{exit}, 0, 'Expert generates');
    like(read_file("$project/E_stubs.c") // '', qr/int log_value/, 'stubs of the simulated file');
    $r = generate($project, SCRIPTFILE => "$project/N.zut", TESTEDFILE => "$project/src/user.c",
                  INTEGRATEDFILES => [], SIMULATEDFILES => [], SERVICES => ['twice']);
    ok(!-e "$project/N_stubs.c", 'Expert without simulated files stubs nothing');
}

# Pointer parameters get values a function can run with, the functions declared in a header
# whose name differs from the source's: the fresh script compiles and passes with probed values;
# a pointer to an incomplete type is left to the user, marked, and its check fails.
{
    my $project = new_project();
    mkdir "$project/src";
    write_file("$project/src/codec.h", <<'END');
#include <stddef.h>
struct state { int count; unsigned sum; };
typedef struct { int x, y; } point_t;
typedef char *text_t;
struct handle;
int st_feed(struct state *s, int v);
size_t cd_count(const char *s, size_t len);
unsigned cd_sum(const void *buf, size_t n);
int cd_len(text_t t);
int pt_norm(const point_t *p);
void cd_split(int v, int *hi, int *lo);
int hd_use(struct handle *h);
int cd_version(void);
int cd_log(const char *fmt, ...);
struct list { int *items; };
int ls_first(struct list *l);
END
    write_file("$project/src/codec-impl.c", <<'END');
#include <string.h>
#include "codec.h"
struct handle { int fd; };
int st_feed(struct state *s, int v) { s->count += 10; s->sum += (unsigned)v; return s->count + (int)s->sum; }
size_t cd_count(const char *s, size_t len) { size_t n = 0; for (size_t i = 0; i < len; i++) n += s[i] == 'b'; return n * 100 + len; }
unsigned cd_sum(const void *buf, size_t n) { const unsigned char *b = buf; unsigned t = (unsigned)n; for (size_t i = 0; i < n; i++) t += b[i]; return t; }
int cd_len(text_t t) { t[0] = 'x'; return (int)strlen(t); }
int pt_norm(const point_t *p) { return p->x * p->x + p->y * p->y + 7; }
void cd_split(int v, int *hi, int *lo) { *hi = v / 10; *lo = v % 10; }
int hd_use(struct handle *h) { return h->fd; }
int cd_version(void) { return 42; }
int cd_log(const char *fmt, ...) { return fmt[0]; }
int ls_first(struct list *l) { return l->items[0]; }
END
    my @services = qw(st_feed cd_count cd_sum cd_len pt_norm cd_split cd_version);
    my $r = generate($project, SCRIPTFILE => "$project/P.zut", TESTEDFILE => "$project/src/codec-impl.c",
                     SERVICES => \@services);
    is($r->{exit}, 0, 'pointer services generate') or diag($r->{out}, $r->{err});
    my $zut = read_file("$project/P.zut") // '';
    like($zut, qr{^USE codec\.h$}m, 'the header the source includes that declares the functions');
    my @cases = (
        ['a struct pointer', qr/VAR gv_s : struct state INIT \{0\}\n\s*VAR s : struct state \* INIT &gv_s\n\s*VAR v : int INIT 2\n\s*VAR gv_result : int INIT 0 EXPECTED 12\n/],
        ['a string with its length', qr/VAR s : const char \* INIT \(char\[16\]\)\{"abc"\}\n\s*VAR len : size_t INIT 3\n\s*VAR gv_result : size_t INIT 0 EXPECTED 103\n/],
        ['a buffer with its length', qr/VAR buf : const void \* INIT \(unsigned char\[16\]\)\{0\}\n\s*VAR n : size_t INIT 16\n\s*VAR gv_result : unsigned INIT 0 EXPECTED 16\n/],
        ['a typedef of char *', qr/VAR t : text_t INIT \(char\[256\]\)\{"abc"\}\n\s*VAR gv_result : int INIT 0 EXPECTED 3\n/],
        ['a typedef of an anonymous struct', qr/VAR gv_p : point_t INIT \{0\}\n\s*VAR p : const point_t \* INIT &gv_p\n\s*VAR gv_result : int INIT 0 EXPECTED 7\n/],
        ['no parameter', qr/SERVICE cd_version\n\s*TEST nominal\n\s*FAMILY nominal\n\s*VAR gv_result : int INIT 0 EXPECTED 42\n/],
        ['out-parameters', qr/VAR gv_hi : int INIT 0\n\s*VAR hi : int \* INIT &gv_hi\n\s*VAR gv_lo : int INIT 0\n\s*VAR lo : int \* INIT &gv_lo\n/],
    );
    like($zut, $_->[1], $_->[0]) for @cases;
    unlike($zut, qr/^\s*VAR \w+ : [^\n]*\* INIT 0$/m, 'no pointer is NULL');
    my $zrd = run_ut($project, 'P.zut', 'src/codec-impl.c');
    like($zrd, qr/<ZROD:NODE [^>]*state="ok"/, 'the fresh script runs and passes') or diag($zrd);

    $r = generate($project, SCRIPTFILE => "$project/H.zut", TESTEDFILE => "$project/src/codec-impl.c",
                  SERVICES => ['hd_use', 'cd_log', 'ls_first']);
    is($r->{exit}, 0, 'an incomplete pointee generates') or diag($r->{err});
    $zut = read_file("$project/H.zut") // '';
    like($zut, qr/^\s*-- set an initial value of h: struct handle \*.*\n\s*VAR h : struct handle \* INIT 0\n\s*VAR gv_todo_h : const char \* INIT "set an initial value of h" EXPECTED "done"\n/m,
         'the case the user completes is marked');
    like($zut, qr/^\s*if \(h\) gv_result = hd_use\(h\);$/m, 'the function is not called with NULL');
    like($zut, qr/SERVICE cd_log\n(?:(?!END SERVICE).)*VAR gv_todo_args : const char \* INIT "set an initial value of each argument" EXPECTED "done"\n(?:(?!END SERVICE).)*ELEMENT\n\s*\/\* cd_log\(const char \* ?fmt, ?\.\.\.\) \*\/\n/s,
         'a variadic call is left to the user, marked');
    $zrd = run_ut($project, 'H.zut', 'src/codec-impl.c');
    like($zrd, qr/<ZROD:TEST name="hd_use.nominal" state="failed"/, 'the incomplete case fails') or diag($zrd);
    like($zrd, qr/obtained="set an initial value of h"/, 'saying what to do');
    like($zrd, qr/<ZROD:TEST name="cd_log.nominal" state="failed"/, 'the variadic case compiles and fails');
    like($zut, qr/SERVICE ls_first\n(?:(?!END SERVICE).)*VAR gv_todo_call : const char \* INIT "set an initial value: ls_first crashed \(signal \d+\)" EXPECTED "done"\n\s*ELEMENT\n\s*if \(strcmp\(gv_todo_call, "done"\) == 0\) gv_result = ls_first\(l\);\n/s,
         'a call that crashed the probe waits for values of the user');
    like($zrd, qr/<ZROD:TEST name="ls_first.nominal" state="failed"(?:(?!<\/ZROD:TEST>).)*obtained="set an initial value: ls_first crashed/s,
         'and fails saying so, without a crash');
    unlike($zrd, qr/reason="[^"]*signal/, 'without a crash');
}

# An Ada package by unit name.
{
    my $project = new_project();
    write_file("$project/bank-accounts.ads", "package Bank.Accounts is\n   function Deposit (Balance : Integer; Amount : Integer) return Integer;\n"
                                           . "   procedure Reset (Balance : in out Integer);\nend Bank.Accounts;\n");
    my $r = generate($project, SCRIPTFILE => "$project/A.zut", TESTEDFILE => 'Bank.Accounts', INCLUDE_DIR_LIST => []);
    is($r->{exit}, 0, 'an Ada unit generates') or diag($r->{err});
    my $zut = read_file("$project/A.zut") // '';
    like($zut, qr/^LANGUAGE ADA\nUSE Bank\nUSE Bank.Accounts$/m, "the Ada script uses the package and its parent");
    like($zut, qr/SERVICE Deposit\n.*Gv_Result := Deposit \(Balance, Amount\);/s, 'a function call');
}

# The Ada example: every subprogram of the package, functions probed by a gnatmake build; the
# script passes when UnitTesting.pl plays it, and fails naming the test once the body changes.
SKIP: {
    skip 'gnatmake is not installed', 14 unless grep { -x "$_/gnatmake" } split /:/, $ENV{PATH};
    my $ada = "$FindBin::Bin/../../../examples/ada/src";
    my $project = new_project();
    mkdir "$project/src";
    File::Copy::copy("$ada/$_", "$project/src/$_") or die "copy $_: $!" for qw(account.ads account.adb);
    my $r = generate($project, SCRIPTFILE => "$project/Acc.zut", TESTEDFILE => "$project/src/account.adb");
    is($r->{exit}, 0, 'the Ada example generates') or diag($r->{out}, $r->{err});
    my $zut = read_file("$project/Acc.zut") // '';
    like($zut, qr/^LANGUAGE ADA\nUSE Account$/m, 'the package is used');
    like($zut, qr/SERVICE Deposit\n.*VAR Balance : Integer INIT 1\n\s*VAR Amount : Integer INIT 2\n\s*VAR Gv_Result : Integer INIT 0 EXPECTED 3\n/s,
         'parameters numbered, the probed result expected');
    like($zut, qr/SERVICE Withdraw\n.*EXPECTED -1\n/s, 'a negative result');
    like($zut, qr/SERVICE Is_Overdrawn\n.*VAR Gv_Result : Boolean INIT False EXPECTED FALSE\n/s, 'a Boolean result');
    like($zut, qr/SERVICE Close\n(?:(?!END SERVICE).)*Close \(Balance\);/s, 'a procedure is called, not probed');
    ok(!-e "$project/startut" && !-e "$project/src/account.ali" && !-e "$project/src/account.o",
       'the probe leaves nothing behind, beside the package or elsewhere');
    my $zrd = run_ut($project, 'Acc.zut', 'src/account.adb', LP_TARGETDIR => 'HostAda');
    like($zrd, qr/<ZROD:NODE [^>]*state="ok"/, 'the fresh Ada script passes') or diag($zrd);
    my $body = read_file("$project/src/account.adb");
    (my $bug = $body) =~ s/return Balance \+ Amount;/return Balance + Amount + 1;/;
    write_file("$project/src/account.adb", $bug);
    $zrd = run_ut($project, 'Acc.zut', 'src/account.adb', LP_TARGETDIR => 'HostAda');
    like($zrd, qr/<ZROD:TEST name="Deposit.nominal" state="failed"/, 'a change of the body fails the named test') or diag($zrd);
    like($zrd, qr/<ZROD:TEST name="Withdraw.nominal" state="ok"/, 'the other tests still pass');

    # A probe that cannot build (a package without its body) leaves the functions without expected values.
    unlink "$project/src/account.adb";
    $r = generate($project, SCRIPTFILE => "$project/NoBody.zut", TESTEDFILE => 'Account', SERVICES => ['Deposit']);
    is($r->{exit}, 0, 'a package without body still generates') or diag($r->{err});
    like(read_file("$project/NoBody.zut") // '', qr/-- probe: the probe does not build\n\s*VAR Gv_Result : Integer INIT 0\n/,
         'the reason, no expected value');
}

# A child package on real Ada terms: its parent's types (a range, an enumeration, a record, an
# unconstrained array, an access type), a default, an out parameter, an unconstrained result, a
# generic instance (Free) and a function that raises with the generated values. The script
# compiles as Ada 95 and runs: the probe's results and out parameters are its checks, the
# raising case waits for values of the user's and fails alone, without a crash.
SKIP: {
    skip 'gnatmake is not installed', 24 unless grep { -x "$_/gnatmake" } split /:/, $ENV{PATH};
    my $project = new_project();
    mkdir "$project/src";
    write_file("$project/src/shapes.ads", <<'ADA');
--  Types the child package's subprograms take.
package Shapes is
   type Length is range 0 .. 1000;
   type Colour is (Red, Green, Blue);
   type Point is record
      X, Y : Integer;
   end record;
   type Lengths is array (Positive range <>) of Length;
   type Length_Access is access Length;
end Shapes;
ADA
    write_file("$project/src/shapes-sizes.ads", <<'ADA');
with Ada.Unchecked_Deallocation;
package Shapes.Sizes is
   function Total (Parts : Lengths) return Length;
   procedure Scale (P : in out Point; By : Length; Area : out Natural);
   function Next (C : Colour) return Colour;
   function Label (Name : String; Times : Positive := 2) return String;
   function Ratio (A, B : Length) return Length;
   function Peek (P : Length_Access) return Length;
   procedure Free is new Ada.Unchecked_Deallocation (Length, Length_Access);
   function Pairs (S : String) return Natural;
end Shapes.Sizes;
ADA
    my $body = <<'ADA';
package body Shapes.Sizes is
   function Total (Parts : Lengths) return Length is
      Sum : Length := 0;
   begin
      for I in Parts'Range loop
         Sum := Sum + Parts (I) + 1;
      end loop;
      return Sum;
   end Total;

   procedure Scale (P : in out Point; By : Length; Area : out Natural) is
   begin
      P.X := P.X * Integer (By) + 1;
      P.Y := P.Y * Integer (By) + 2;
      Area := P.X * P.Y;
   end Scale;

   function Next (C : Colour) return Colour is
   begin
      return Colour'Succ (C);
   end Next;

   function Label (Name : String; Times : Positive := 2) return String is
   begin
      if Times = 1 then
         return Name;
      end if;
      return Name & "-" & Label (Name, Times - 1);
   end Label;

   function Ratio (A, B : Length) return Length is
   begin
      return A / (B - 2);
   end Ratio;

   function Peek (P : Length_Access) return Length is
   begin
      return P.all + 5;
   end Peek;

   function Pairs (S : String) return Natural is
   begin
      if S'Length mod 2 /= 0 then
         raise Constraint_Error;
      end if;
      return S'Length / 2;
   end Pairs;
end Shapes.Sizes;
ADA
    write_file("$project/src/shapes-sizes.adb", $body);
    my $r = generate($project, SCRIPTFILE => "$project/S.zut", TESTEDFILE => 'Shapes.Sizes', CFLAGS => '-g -gnat95');
    is($r->{exit}, 0, 'the child package generates') or diag($r->{out}, $r->{err});
    my $zut = read_file("$project/S.zut") // '';
    like($zut, qr/^LANGUAGE ADA\nUSE Shapes\nUSE Shapes\.Sizes\nFAMILY/m, 'the parent is used, the generic unit is not');
    like($zut, qr/VAR Parts : Lengths INIT \(1 \.\. 3 => 0\)\n\s*VAR Gv_Result : Length INIT 0 EXPECTED 3\n/,
         'an unconstrained array of a parent type gets a short aggregate; the probed result is expected');
    like($zut, qr/VAR P : Point INIT \(X => 0, Y => 0\)\n\s*VAR By : Length INIT 2\n\s*VAR Area : Natural INIT 3 EXPECTED 2\n/,
         'a record aggregate, the out parameter checked');
    like($zut, qr/VAR Gv_Result : Colour INIT Red EXPECTED GREEN\n/, 'an enumeration');
    like($zut, qr/VAR Times : Positive INIT 2\n\s*VAR Gv_Result : String INIT Label \(Name, Times\) EXPECTED "abc-abc"\n/,
         'a default as the value; an unconstrained result declared by its call, a string expected');
    like($zut, qr/VAR P : Length_Access INIT new Length'\(1\)\n\s*VAR Gv_Result : Length INIT 0 EXPECTED 6\n/,
         'an access type gets an allocated object');
    like($zut, qr/SERVICE Free\n(?:(?!END SERVICE).)*VAR X : Length_Access INIT new Length'\(1\)\n\s*ELEMENT\n\s*Free \(X\);/s,
         'the generic instance gets its argument');
    like($zut, qr/SERVICE Ratio\n(?:(?!END SERVICE).)*-- probe: raised CONSTRAINT_ERROR\n(?:(?!END SERVICE).)*VAR Gv_Todo_Call : String INIT "set an initial value: Ratio raised CONSTRAINT_ERROR" EXPECTED "done"\n\s*VAR Gv_Result : Length INIT 0\n\s*ELEMENT\n\s*if Gv_Todo_Call = "done" then\n\s*Gv_Result := Ratio \(A, B\);/s,
         'a raising case is left to the user, no expected value');
    like($zut, qr/SERVICE Pairs\n\s*TEST nominal\n\s*FAMILY nominal\n\s*VAR S : String INIT ""\n\s*VAR Gv_Result : Natural INIT 0 EXPECTED 0\n/,
         'a case raising with a short string runs with an empty one');
    ok(!-e "$project/startut" && !-e "$project/src/shapes-sizes.ali", 'the probe leaves nothing behind');
    my $zrd = run_ut($project, 'S.zut', 'src/shapes-sizes.adb', LP_TARGETDIR => 'HostAda', CFLAGS => '-g -gnat95');
    like($zrd, qr/<ZROD:TEST name="$_.nominal" state="ok"/, "$_ passes as generated") or diag($zrd)
        for qw(Total Scale Next Label Peek Free Pairs);
    like($zrd, qr/<ZROD:TEST name="Ratio.nominal" state="failed">\n\s*<ZROD:VAR name="Gv_Todo_Call" expected="&quot;done&quot;" obtained="set an initial value: Ratio raised CONSTRAINT_ERROR"/,
         'the case to complete fails saying so');
    # A test that raises fails alone with the exception; the next tests still run.
    (my $bug = $body) =~ s/return Colour'Succ \(C\);/return Colour'Pred (C);/;
    write_file("$project/src/shapes-sizes.adb", $bug);
    $zrd = run_ut($project, 'S.zut', 'src/shapes-sizes.adb', LP_TARGETDIR => 'HostAda', CFLAGS => '-g -gnat95');
    like($zrd, qr/<ZROD:TEST name="Next.nominal" state="failed" reason="raised CONSTRAINT_ERROR"/, 'the raising test fails with its exception')
        or diag($zrd);
    like($zrd, qr/<ZROD:TEST name="Free.nominal" state="ok"/, 'the next tests still run');
}

# Bad input: "file:line: text", exit 1, nothing written.
{
    my $project = calc_project();
    write_file("$project/Old.zut", "kept\n");
    my @cases = (
        ['no tested file', [SCRIPTFILE => "$project/X.zut"], qr/:0: TESTEDFILE is not defined$/m],
        ['unknown unit', [SCRIPTFILE => "$project/X.zut", TESTEDFILE => "$project/src/calc.c",
                          TESTEDCOMPONENT => 'calc_div'], qr{^\Q$project\E/src/calc\.c:0: no function calc_div in the file$}m],
        ['default name', [SCRIPTFILE => '<default>', TESTEDFILE => "$project/src/calc.c"], qr/SCRIPTFILE is not named/],
        ['empty name', [SCRIPTFILE => '', TESTEDFILE => "$project/src/calc.c"], qr/SCRIPTFILE is not defined/],
        ['existing script', [SCRIPTFILE => "$project/Old.zut", TESTEDFILE => "$project/src/calc.c"],
         qr{^\Q$project\E/Old\.zut:0: the test script already exists$}m],
        ['missing file', [SCRIPTFILE => "$project/X.zut", TESTEDFILE => "$project/src/none.c"], qr/does not exist/],
    );
    for my $case (@cases) {
        my ($name, $vars, $message) = @$case;
        my $before = listing($project);
        my $r = generate($project, @$vars);
        is($r->{exit}, 1, "$name: exit 1");
        like($r->{err}, $message, "$name: the message");
        is(listing($project), $before, "$name: nothing written");
    }
    is(read_file("$project/Old.zut"), "kept\n", 'the existing script is untouched');
}

done_testing();
