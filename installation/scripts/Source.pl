#!/usr/bin/perl
# Stand-in script of the source node ("$CODE_INSERTION", "@OTIFILES"); see lib/StandIn.pm for
# what it does.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::RealBin/lib";
use StandIn;

StandIn::run('Source');
