#!/usr/bin/perl
# MarkerScan.pl ENVIRONMENT_FILE NODE_NAME: the script of the example node kind "marker_scan".
#
# Run in the build stage (no "e" in $STAGE) it has nothing to make. Run in the execution stage
# it reads every source of @SOURCES and lists each line holding TODO, FIXME or XXX in
# INTDIR/NAME.mks as "FILE:LINE: MARKER TEXT", writes the test report INTDIR/NAME.zrd (verdict
# "ok" when nothing was found, "failed" otherwise) and records both in $LOGFILENAME, one line
# "KIND PATH" each. Exit codes: 0 scanned (whatever the verdict), 1 a source cannot be read or
# a file cannot be written, and those of StandIn::begin (2, 95, 97, 98).
use strict;
use warnings;
# The installation's modules beside the script, symbolic links resolved.
BEGIN { require Cwd; unshift @INC, (Cwd::abs_path(__FILE__) =~ m{\A(.*)/} ? $1 : '.') . '/lib' }
use StandIn;
use File::Path ();
use File::Spec;

my $node = StandIn::begin('MarkerScan');
my $stage = StandIn::scalar_var('STAGE');
exit 0 unless defined $stage && $stage =~ /e/;

my $log = StandIn::scalar_var('LOGFILENAME');
unless (defined $log && length $log) {
    print STDERR "MarkerScan: \$LOGFILENAME is not defined\n";
    exit 1;
}
my $intdir = StandIn::scalar_var('INTDIR');
$intdir = '.' unless defined $intdir && length $intdir;
File::Path::make_path($intdir) unless -d $intdir;
my $base = File::Spec->rel2abs(File::Spec->catfile($intdir, StandIn::safe_file_name($node)));

my @found;
my @sources = @{ StandIn::array_var('SOURCES') || [] };
for my $source (@sources) {
    open my $in, '<', $source or do {
        print STDERR "MarkerScan: cannot read $source: $!\n";
        exit 1;
    };
    while (my $line = <$in>) {
        next unless $line =~ /\b(TODO|FIXME|XXX)\b:?\s*(.*?)\s*$/;
        push @found, "$source:$.: $1" . (length $2 ? " $2" : '') . "\n";
    }
    close $in;
}

# Each file is written beside its place and renamed into it: a reader never sees half of it.
sub write_file {
    my ($path, $text) = @_;
    open my $out, '>', "$path.new" or do {
        print STDERR "MarkerScan: cannot write $path: $!\n";
        exit 1;
    };
    print $out $text;
    close $out or do {
        print STDERR "MarkerScan: cannot write $path: $!\n";
        exit 1;
    };
    rename "$path.new", $path or do {
        print STDERR "MarkerScan: cannot write $path: $!\n";
        exit 1;
    };
}

(my $escaped = $node) =~ s/&/&amp;/g;
$escaped =~ s/</&lt;/g;
$escaped =~ s/"/&quot;/g;
my $state = @found ? 'failed' : 'ok';
write_file("$base.mks", join('', @found));
write_file("$base.zrd", qq{<?xml version="1.0" encoding="UTF-8"?>\n}
    . qq{<ZROD:NODE xmlns:ZROD="urn:gravik:zrd:1" kind="test" name="$escaped" state="$state"/>\n});

open my $fh, '>>', $log or do {
    print STDERR "MarkerScan: cannot write the log $log: $!\n";
    exit 1;
};
print $fh "MKS $base.mks\n", "ZRD $base.zrd\n";
close $fh;

printf "MarkerScan: %d marker(s) in %d source(s)\n", scalar @found, scalar @sources;
exit 0;
