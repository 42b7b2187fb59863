#!/usr/bin/perl
# Stand-in Stop script of the installation; see lib/StandIn.pm for what it does.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::RealBin/lib";
use StandIn;

StandIn::run('Stop');
