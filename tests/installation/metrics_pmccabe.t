# V(g) of Metrics.pl beside pmccabe's traditional McCabe count, function by function (matched by
# name and definition line), on the C cases of the fixtures, the example's sources and the C
# runtime of the HostC package.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/t/lib";
use File::Spec;
use MetricTest;
use StandInTest;
use Test::More;

my $root = File::Spec->catdir($FindBin::Bin, File::Spec->updir, File::Spec->updir);
my @sources = (metrics_fixture('vg_cases.c'), metrics_fixture('halstead.c'),
               glob(File::Spec->catfile($root, 'examples', 'calc', 'src', '*.c')),
               glob(File::Spec->catfile(installation(), 'targets', 'HostC', 'runtime', '*.c')));

my $version = `pmccabe -V 2>&1`;
ok(defined $version && $? == 0, 'pmccabe runs (package pmccabe)') or BAIL_OUT('pmccabe is missing');

for my $source (@sources) {
    # pmccabe: modified, traditional, statements, first line, lines, "file(line): name".
    my %peer;
    for (`pmccabe "$source"`) {
        my @f = split /\t/;
        my ($line, $name) = $f[5] =~ /\((\d+)\):\s*(.*?)\s*$/ or next;
        $peer{"$name:$line"} = $f[1];
    }
    ok(%peer, "pmccabe finds the functions of $source");

    my $run = run_metrics($source);
    is($run->{exit}, 0, "Metrics.pl measures $source") or diag($run->{err});
    my %mine;
    for (elements_of($run->{tree})) {
        my $e = $_->[1];
        next unless $e->{kind} eq 'FUNCTION';
        $mine{"$e->{attrs}{Name}:$e->{attrs}{Line}"} = $e->{metrics}{VG};
    }
    is_deeply([sort keys %mine], [sort keys %peer], "the same functions at the same lines in $source");
    for my $f (sort keys %peer) {
        is($mine{$f}, $peer{$f}, "V(g) of $f");
    }
}

done_testing;
