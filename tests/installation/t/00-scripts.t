# Every script and module of the installation compiles.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

my $scripts = File::Spec->catdir(installation(), 'scripts');
my @files = (glob("$scripts/*.pl"), glob("$scripts/lib/*.pm"));
ok(@files >= 5, 'the scripts and the module are found');
for my $file (@files) {
    my $out = `"$^X" -I"$scripts/lib" -c "$file" 2>&1`;
    is($?, 0, "perl -c $file") or diag($out);
}

for my $script (qw(Step.pl Source.pl Echo.pl Group.pl Stop.pl tags.pl Metrics.pl Library.pl Application.pl TestScript.pl Probe.pl AdaTSP.pl TSPBatchJava.pl CodeReview.pl
                    UnitTesting.pl Kestrix.pl JavaTesting.pl UpdateUnitTestingScript.pl PreproTagSystemTest.pl typedefsList.pl StartSystemTesting.pl SystemTest.pl StartUnitTesting.pl StartKestrix.pl StartJavaTesting.pl)) {
    ok(-x "$scripts/$script", "$script is executable");
}

my $uttags = File::Spec->catfile(installation(), 'bin', 'uttags');
ok(-x $uttags, 'uttags is executable');
my $checked = `"$^X" -c "$uttags" 2>&1`;
is($?, 0, 'perl -c uttags') or diag($checked);

done_testing;
