# The Perl variable names of the settings description: each is a plain identifier that Perl
# keeps in the package the environment file is loaded in (never one that Perl forces into main,
# such as ENV, INC or ARGV), each appears once, and an assignment of each form the environment
# file uses compiles.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

my $file = File::Spec->catfile(installation(), 'Common', 'lib', 'gravikprojectsettings.properties');
my $text = read_file($file);
ok(defined $text, 'the settings description is installed') or BAIL_OUT("no $file");

my @names = $text =~ /\bperlVarName\s*=\s*"([^"]*)"/g;
ok(@names > 0, 'the description names Perl variables');
my %seen;
is_deeply([grep { $seen{$_}++ == 1 } @names], [], 'no Perl variable name is given twice');

for my $name (@names) {
    like($name, qr/\A[A-Za-z_][A-Za-z0-9_]*\z/, "$name is an identifier");
    my $ok = eval "package StandInCheck; no strict; \$$name = 'x'; \@$name = ('a','b'); "
                . "\@$name = ({'k', 'v'}); 1";
    ok($ok, "$name: the assignments compile") or diag($@);
    no strict 'refs';
    ok(defined ${"StandInCheck::$name"}, "$name stays in the loading package");
}

done_testing;
