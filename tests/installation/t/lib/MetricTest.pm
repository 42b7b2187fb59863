package MetricTest;

# Helpers of the metric script's tests: run Metrics.pl on a source file as the library does (an
# environment file with METDIR, FILENAME and LOGFILENAME2) and read back the metric file.

use strict;
use warnings;

use Exporter 'import';
use File::Basename ();
use File::Spec;
use StandInTest;

our @EXPORT = qw(metrics_fixture run_metrics parse_met elements_of);

sub metrics_fixture {
    my ($name) = @_;
    my $here = File::Basename::dirname(File::Spec->rel2abs(__FILE__));
    return File::Spec->catfile($here, File::Spec->updir, File::Spec->updir, 'fixtures', 'metrics', $name);
}

# Runs Metrics.pl on the source in a new directory (METDIR) with the variables given; returns
# the script's { exit, out, err } with dir, log (text), met (the logged path) and tree (parsed).
sub run_metrics {
    my ($source, %opt) = @_;
    my $dir = $opt{dir} || new_project();
    my %vars = (METDIR => $dir, FILENAME => $source, LOGFILENAME2 => "$dir/metrics.log", %{ $opt{vars} || {} });
    delete $vars{$_} for @{ $opt{without} || [] };
    write_env($dir, %vars);
    my $run = run_script('Metrics.pl', ["$dir/environment_node1.pl", ''], cwd => $dir, env => $opt{env});
    $run->{dir} = $dir;
    $run->{log} = read_file("$dir/metrics.log");
    ($run->{met}) = ($run->{log} // '') =~ /^MET (.*)$/m;
    if (defined $run->{met}) {
        $run->{xml} = read_file($run->{met});
        $run->{tree} = parse_met($run->{xml}) if defined $run->{xml};
    }
    return $run;
}

sub _unescape {
    my ($text) = @_;
    $text =~ s/&#(\d+);/chr $1/ge;
    $text =~ s/&quot;/"/g;
    $text =~ s/&lt;/</g;
    $text =~ s/&gt;/>/g;
    $text =~ s/&amp;/&/g;
    return $text;
}

# The document element of a metric file as { kind, attrs, metrics => {KEY => VALUE}, items }.
sub parse_met {
    my ($xml) = @_;
    $xml =~ s/<!--.*?-->//gs;
    $xml =~ s/<\?.*?\?>//gs;
    my @stack = ({ items => [] });
    while ($xml =~ m{<(/?)(\w+)((?:\s+\w+="[^"]*")*)\s*(/?)>}g) {
        my ($close, $tag, $attrs, $empty) = ($1, $2, $3, $4);
        next if $tag eq 'METRICS' || $tag eq 'ITEMS';
        if ($close) {
            pop @stack;
            next;
        }
        my %a = map { _unescape($_) } $attrs =~ /(\w+)="([^"]*)"/g;
        if ($tag eq 'METRIC') {
            $stack[-1]{metrics}{ $a{Key} } = $a{Value};
            next;
        }
        my $e = { kind => $tag, attrs => \%a, metrics => {}, items => [] };
        push @{ $stack[-1]{items} }, $e;
        push @stack, $e unless $empty;
    }
    return $stack[0]{items}[0];
}

# Every element below the given one, depth first, each as [path of names, element].
sub elements_of {
    my ($e, $prefix) = @_;
    my @out;
    for my $child (@{ $e->{items} }) {
        my $path = defined $prefix ? "$prefix/$child->{attrs}{Name}" : $child->{attrs}{Name};
        push @out, [$path, $child], elements_of($child, $path);
    }
    return @out;
}

1;
