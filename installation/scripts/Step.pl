#!/usr/bin/perl
# Stand-in Step script of the installation; see lib/StandIn.pm for what it does.
use strict;
use warnings;
# The modules beside the script, symbolic links resolved (FindBin and lib cost more to load).
BEGIN { require Cwd; unshift @INC, (Cwd::abs_path(__FILE__) =~ m{\A(.*)/} ? $1 : '.') . '/lib' }
use StandIn;

StandIn::run('Step');
