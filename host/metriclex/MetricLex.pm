package MetricLex;

# The lexer of C, C++ and Java sources, the bracket matcher, Halstead's counting and the body
# walk of Metric.pm in C (metriclex.c): Metric.pm loads it when it is built beside it and falls
# back to its own Perl code otherwise.
#   my ($list, $lines, $includes, $alternatives) = MetricLex::lex($text, $lang, \%keywords,
#       \%literal_words, \%keyword_role, \%op_role, \%type_role, $max_tokens);
#   my $match = MetricLex::matches($list->{roles});
#   my ($count, $called) = MetricLex::counts($list->{ids}, $list->{roles}, $distinct);
#   my $bodies = MetricLex::foresee($list->{roles}, $list->{ids}, $match, $distinct, $java,
#       $constexpr_id, $catch_id, $finally_id);

use strict;
use warnings;

our $VERSION = '1.00';

require XSLoader;
XSLoader::load('MetricLex', $VERSION);

1;
