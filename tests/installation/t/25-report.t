# The "report" control key: a ZRD report in $INTDIR named after the node, logged as ZRD, with
# the verdict at the document element, nested after siblings, or raw text; Echo.pl obeys it
# like Step.pl.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use StandInTest;
use Test::More;

sub report_run {
    my ($script, $report, $node, %env) = @_;
    my $project = new_project();
    write_control($project, { $node => { report => $report } });
    my $envFile = write_env($project, NAME => $node, LOGFILENAME => "$project/run.log", %env);
    my $r = run_script($script, [$envFile, $node], cwd => $project);
    return ($project, $r);
}

{
    my ($project, $r) = report_run('Step.pl', 'ok', 'My Test', INTDIR => 'obj');
    is($r->{exit}, 0, 'a report run exits 0');
    is(read_file("$project/run.log"), "ZRD obj/My_Test.zrd\n", 'the report is logged under the file-safe node name');
    my $text = read_file("$project/obj/My_Test.zrd");
    like($text, qr{\A<\?xml version="1\.0" encoding="UTF-8"\?>\n<ZROD:NODE xmlns:ZROD="urn:gravik:zrd:1" state="ok" kind="test" name="My Test"/>\n\z},
         'the verdict is the document element');
    ok(!-e "$project/obj/My_Test.zrd.new", 'nothing is left beside the report');
}

{
    my ($project, $r) = report_run('Echo.pl', { state => 'failed', depth => 2 }, 'T');
    is($r->{exit}, 0, 'Echo.pl writes a report too');
    is(read_file("$project/./T.zrd"),
       qq{<?xml version="1.0" encoding="UTF-8"?>\n<report xmlns:ZROD="urn:gravik:zrd:1"><summary/>}
       . qq{<section><summary/><ZROD:NODE state="failed" kind="test" name="T"/></section></report>\n},
       'depth 2: two levels down, each after a sibling; INTDIR defaults to "."');
}

{
    my ($project) = report_run('Step.pl', { depth => 1 }, 'T', INTDIR => 'o');
    unlike(read_file("$project/o/T.zrd"), qr/state=/, 'without a state the verdict has no state attribute');
}

{
    my ($project) = report_run('Step.pl', { raw => 'not <xml' }, 'T', INTDIR => 'o');
    is(read_file("$project/o/T.zrd"), 'not <xml', 'raw text is written as given');
}

{
    my ($project) = report_run('Step.pl', '"a"&<b>', 'T', INTDIR => 'o');
    like(read_file("$project/o/T.zrd"), qr/state="&quot;a&quot;&amp;&lt;b>"/, 'the state is escaped for XML');
}

done_testing;
