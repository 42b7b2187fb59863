#!/usr/bin/perl
# The new-script generation of the system-testing wizard: writes a .zsy skeleton at $FILENAME;
# see the documentation at the end (perldoc StartSystemTesting.pl).
use strict;
use warnings;
use FindBin;
use lib "$FindBin::RealBin/lib";
use File::Spec;
use StandIn;
use Build;
use Zsy;

StandIn::begin('StartSystemTesting');

my $file = Build::var('FILENAME');
unless (defined $file && length $file) {
    print STDERR "StartSystemTesting.pl: FILENAME is not defined\n";
    exit 96;
}
my $script = Build::absolute($file);
if (-s $script) {
    print STDERR "$script: the file is not empty, it is left as it is\n";
    exit 1;
}

sub identifier {
    my ($text, $default) = @_;
    $text = '' unless defined $text;
    $text =~ s/\W+/_/g;
    $text = "_$text" if $text =~ /\A\d/;
    return length $text ? $text : $default;
}

my $type = Build::var('GENERATENEWSCRIPT_TYPE');
my $api = Build::var('GENERATENEWSCRIPT_APIBN');
my $apiPath = Build::var('GENERATENEWSCRIPT_APIPATH');
my @includes;
if (defined $api && length $api) {
    my $header = "$api.h";
    $header = File::Spec->catfile($apiPath, $header) if defined $apiPath && length $apiPath;
    push @includes, $header;
}
push @includes, Build::list('GENERATENEWSCRIPT_TYPEAPI_LIST') if Build::var('GENERATENEWSCRIPT_USERAPI');
for my $inc (@includes) {
    if ($inc =~ /["\n]/) {
        print STDERR "$inc: a file name holding a double quote or a line break cannot be included\n";
        exit 1;
    }
}

my $scenario = identifier($type, 'main') . '_scenario';
my $text = "-- System-testing script" . (defined $api && length $api ? " of the API $api" : '')
         . (defined $type && length $type ? ", for the type $type" : '') . "\n";
$text =~ s/[^\x20-\x7e\n]/?/g;
$text .= qq{INCLUDE "$_"\n} for @includes;
my $withInstance = Build::var('GENERATENEWSCRIPT_WINSTANCE');
my $instance = identifier($api, 'api') . '_1';
$text .= "INSTANCE $instance\n" if $withInstance;
$text .= "SCENARIO $scenario\n";
$text .= "  INSTANCE $instance\n    -- CALL function(arguments) == value\n  END\n" if $withInstance;
$text .= "END\n";

eval { Zsy::write_atomically($script, $text); 1 } or do {
    print STDERR $@;
    exit 1;
};
print STDOUT "$script\n";
exit 0;

__END__

=head1 NAME

StartSystemTesting.pl - writes the skeleton of a new system-testing script

=head1 SYNOPSIS

    perl StartSystemTesting.pl ENVIRONMENT_FILE NODE_NAME

=head1 DESCRIPTION

Writes at C<$FILENAME> (relative names against C<$PROJECT_PATH>) a script that L<Zsy> reads: a
comment naming the API and the type, an C<INCLUDE> of the API header
C<$GENERATENEWSCRIPT_APIPATH/$GENERATENEWSCRIPT_APIBN.h> and, with
C<$GENERATENEWSCRIPT_USERAPI>, of each file of C<@GENERATENEWSCRIPT_TYPEAPI_LIST>; with
C<$GENERATENEWSCRIPT_WINSTANCE=1> an INSTANCE named after the API; and one scenario named after
C<$GENERATENEWSCRIPT_TYPE> (with a section of that instance when there is one). The file is
written through a temporary file renamed into place, and never over a file that is not empty.

=head1 EXIT CODES

0 success; 1 the file exists and is not empty, an include name holds a double quote or a line
break, or the file cannot be written; 96 C<$FILENAME> is not defined; 2 and 95-98 as L<StandIn>.

=cut
