package CodeReview;

# The build step "Code Review" of one C or C++ source: cppcheck's findings kept by the rules a
# rule file enables, and the review file. The documentation is at the end (perldoc CodeReview.pm).

use strict;
use warnings;

use File::Temp ();
use Metric ();
use XML::LibXML ();

our $VERSION = '1.00';

my %LEVEL = (1 => 'Warning', 2 => 'Error');

# The rules of a rule file, in document order: [{ label, severity, repeat, param, ids }], or
# (undef, reason) for a file that is missing, unreadable, not well-formed or holds no rule.
sub read_rules {
    my ($path) = @_;
    return (undef, 'no rule file is named') unless defined $path && length $path;
    return (undef, "the rule file $path does not exist") unless -e $path;
    return (undef, "the rule file $path is not a readable file") unless -f _ && -r _;
    my $doc = eval { XML::LibXML->new(no_network => 1, load_ext_dtd => 0, expand_entities => 0)->load_xml(location => $path) };
    unless ($doc) {
        my $why = ref $@ && $@->can('message') ? sprintf('%s at line %d', $@->message, $@->line) : "$@";
        $why =~ s/\s+/ /g;
        $why =~ s/\s+\z//;
        return (undef, "the rule file $path is not well-formed XML: $why");
    }
    my @rules;
    for my $e ($doc->documentElement->findnodes('descendant::rule')) {
        next unless _inGroups($e);
        my $severity = $e->getAttribute('severity') // '0';
        $severity = $severity =~ /\A\s*([-+]?\d+)/ ? $1 + 0 : 0;
        my $repeat = $e->getAttribute('repeat') // '0';
        push @rules, {
            label => $e->getAttribute('label') // 'no label',
            severity => $severity,
            repeat => ($repeat =~ /\A\s*([-+]?\d+)/ ? $1 != 0 : 0) ? 1 : 0,
            param => $e->getAttribute('param'),
            ids => [ split ' ', $e->getAttribute('cppcheck') // '' ],
        };
    }
    return (undef, "the rule file $path holds no rule") unless @rules;
    return \@rules;
}

# A rule counts only below the root through group elements.
sub _inGroups {
    my ($e) = @_;
    for (my $p = $e->parentNode; $p && $p->nodeType == XML::LibXML::XML_ELEMENT_NODE(); $p = $p->parentNode) {
        return 1 if $p->isSameNode($p->ownerDocument->documentElement);
        return 0 unless $p->nodeName eq 'group';
    }
    return 0;
}

# "C" or "CPP" for a C or C++ source by its extension, undef for any other; a ".h" header is C++
# under a C++ package ($tsp_language "CPP").
sub language_of {
    my ($path, $tsp_language) = @_;
    my $lang = Metric::language_of($path, $tsp_language);
    return defined $lang && ($lang eq 'C' || $lang eq 'CPP') ? $lang : undef;
}

# The -I and -D options of a flags string (a preprocessor or compiler line) as cppcheck options.
sub preprocessor_options {
    my ($flags) = @_;
    my @words = split ' ', $flags // '';
    my @out;
    for (my $i = 0; $i < @words; ++$i) {
        my $w = $words[$i];
        if ($w =~ /\A-([ID])(.*)\z/s) {
            my ($kind, $value) = ($1, $2);
            $value = $words[++$i] if !length $value && $i + 1 < @words;
            push @out, "-$kind$value" if defined $value && length $value;
        }
    }
    return @out;
}

# cppcheck's findings for one source: [{ file, line, column, severity, id, message }] in file
# order, or (undef, reason).
sub run_cppcheck {
    my (%opt) = @_;
    my $source = $opt{source};
    my $program = $opt{cppcheck} || 'cppcheck';
    my $tmp = File::Temp->new(TEMPLATE => 'codereview-XXXXXX', TMPDIR => 1, SUFFIX => '.txt');
    close $tmp;
    my @command = ($program, '--quiet', '--enable=warning,style,performance,portability',
                   '--suppress=missingIncludeSystem', '--suppress=missingInclude',
                   '--language=' . ($opt{language} eq 'CPP' ? 'c++' : 'c'),
                   "--template={file}\t{line}\t{column}\t{severity}\t{id}\t{message}",
                   '--output-file=' . $tmp->filename,
                   (map { "-I$_" } @{ $opt{include_dirs} || [] }),
                   @{ $opt{options} || [] }, $source);
    my $status = system { $program } @command;
    return (undef, "cannot run $program: $!") if $status == -1;
    return (undef, "$program stopped with exit code " . ($status >> 8)) if $status != 0;
    open my $fh, '<', $tmp->filename or return (undef, "cannot read the output of $program: $!");
    my @findings;
    while (my $line = <$fh>) {
        chomp $line;
        my ($file, $l, $c, $severity, $id, $message) = split /\t/, $line, 6;
        next unless defined $message && $l =~ /\A\d+\z/;
        push @findings, { file => $file, line => $l + 0, column => ($c =~ /\A\d+\z/ ? $c + 0 : 0),
                          severity => $severity, id => $id, message => $message };
    }
    close $fh;
    @findings = sort { $a->{file} cmp $b->{file} || $a->{line} <=> $b->{line} || $a->{column} <=> $b->{column} }
                @findings;
    return \@findings;
}

# The name a finding is about: the first quoted name of its message, or its last word after ": ".
sub _subject {
    my ($message) = @_;
    return $1 if $message =~ /'([A-Za-z_]\w*)'/;
    return $1 if $message =~ /:\s*([A-Za-z_]\w*)\s*\z/;
    return '';
}

# The findings that the enabled rules keep, each with its rule and level ("Warning", "Error").
# A rule with repeat keeps its first finding; a rule's parameter lists names it exempts.
sub select_findings {
    my ($rules, $findings) = @_;
    my (%rule_of, %seen, @kept);
    for my $rule (@$rules) {
        next unless $rule->{severity} > 0;
        for my $id (@{ $rule->{ids} }) {
            $rule_of{$id} //= $rule;
        }
    }
    for my $f (@$findings) {
        my $rule = $rule_of{ $f->{id} } or next;
        if (defined $rule->{param} && length $rule->{param}) {
            my %exempt = map { $_ => 1 } grep { length } map { s/\A\s+|\s+\z//gr } split /,/, $rule->{param};
            next if $exempt{ _subject($f->{message}) };
        }
        next if $rule->{repeat} && $seen{$rule}++;
        push @kept, { %$f, rule => $rule->{label}, level => $LEVEL{ $rule->{severity} >= 2 ? 2 : 1 } };
    }
    return \@kept;
}

# Reviews one source against a rule file: { findings, errors, warnings, language }, or
# (undef, reason) when the rule file or cppcheck fails. A source that is no C or C++ gives no
# findings and language undef.
sub review {
    my (%opt) = @_;
    my ($rules, $why) = read_rules($opt{rules});
    return (undef, $why) unless $rules;
    my $source = $opt{source};
    return (undef, "the source $source does not exist") unless defined $source && -f $source;
    my $language = language_of($source, $opt{tsp_language});
    return { findings => [], errors => 0, warnings => 0, language => undef } unless $language;
    my ($found, $error) = run_cppcheck(%opt, language => $language);
    return (undef, $error) unless $found;
    my $kept = select_findings($rules, $found);
    my $errors = grep { $_->{level} eq 'Error' } @$kept;
    return { findings => $kept, errors => $errors, warnings => @$kept - $errors, language => $language };
}

# The review file: a line per finding "FILE:LINE:COLUMN: LEVEL: RULE: MESSAGE [ID]" after a
# heading line, then the counts.
sub crc_text {
    my ($result, $source, $rules) = @_;
    my $text = "# Code Review of $source against $rules\n";
    for my $f (@{ $result->{findings} }) {
        $text .= "$f->{file}:$f->{line}:$f->{column}: $f->{level}: $f->{rule}: $f->{message} [$f->{id}]\n";
    }
    return $text . "# $result->{errors} error(s), $result->{warnings} warning(s)\n";
}

# The review file's path: the source's base name with ".crc" in $dir.
sub crc_path {
    my ($dir, $source) = @_;
    (my $base = Metric::basename($source)) =~ s/\.[^.]*\z//;
    return "$dir/$base.crc";
}

sub write_crc { return Metric::write_atomic(@_) }

# The whole step for one source, as the build runs it: the review, then its file written in
# $opt{intdir}. Returns { status, crc, lines }: status 0 passed (also for a source that is no C
# or C++, which has no file), 1 failed (an Error finding, or the reason in `error`); lines are
# the console lines of the findings and the counts.
sub step {
    my (%opt) = @_;
    my ($result, $error) = review(%opt);
    return { status => 1, error => "Code Review of $opt{source} failed: $error" } unless $result;
    return { status => 0, lines => ["Code Review: $opt{source} is no C or C++ source, not reviewed"] }
        unless $result->{language};
    my $crc = crc_path($opt{intdir}, $opt{source});
    my ($written, $why) = write_crc($crc, crc_text($result, $opt{source}, $opt{rules}));
    return { status => 1, error => $why } unless $written;
    my @lines = map { "$_->{file}:$_->{line}:$_->{column}: $_->{level}: $_->{rule}: $_->{message}" }
                @{ $result->{findings} };
    push @lines, "Code Review of $opt{source}: $result->{errors} error(s), $result->{warnings} warning(s)";
    return { status => $result->{errors} ? 1 : 0, crc => $crc, lines => \@lines };
}

1;

__END__

=head1 NAME

CodeReview - the build step "Code Review" of C and C++ sources, over cppcheck

=head1 SYNOPSIS

    use CodeReview;
    my ($result, $error) = CodeReview::review(source => '/abs/src/calc.c', rules => '/abs/confrule.xml',
                                              include_dirs => ['/abs/inc'], options => ['-DNDEBUG']);
    die $error unless $result;
    my $crc = CodeReview::crc_path('/abs/obj', '/abs/src/calc.c');
    my ($ok, $why) = CodeReview::write_crc($crc, CodeReview::crc_text($result, $source, $rules));

=head1 DESCRIPTION

The rule file ("confrule.xml") is XML: a root element of any name, C<group> elements nested to
any depth, and C<rule> elements below them with the attributes C<label>, C<severity> (0 disabled,
1 warning, 2 error; a larger value counts as error, one that is no number as 0), C<repeat> (not 0:
only a rule's first finding in the file is kept), C<param> (where the rule takes one: names,
separated by commas, that the rule exempts; a finding is about the first quoted name of its
message), C<errMsg> (the description) and C<cppcheck>, the cppcheck message ids the rule covers,
separated by blanks. A rule below an element other than the root and its groups is ignored, and so
is an id already named by an earlier rule.

C<review> runs C<cppcheck> (list form, never a shell) on the source with C<-I> for each include
directory and the extra options given (C<preprocessor_options> takes the C<-I> and C<-D> words of
a flags line), in C mode for ".c" and C++ mode for ".cc", ".cpp", ".cxx", ".C", ".hpp" and their
kind (".h" is C++ under a C++ package). It keeps the findings whose id an enabled rule covers and
counts errors and warnings. A missing, unreadable or malformed rule file, one without rules, a
missing source and a failing cppcheck give C<(undef, reason)>.

=head1 FUNCTIONS

C<read_rules(PATH)>, C<language_of(PATH, TSP_LANGUAGE)>, C<preprocessor_options(FLAGS)>,
C<run_cppcheck(%opt)>, C<select_findings(RULES, FINDINGS)>, C<review(%opt)> with the keys
C<source>, C<rules>, C<include_dirs>, C<options>, C<tsp_language> and C<cppcheck> (the program,
default "cppcheck"), C<crc_text(RESULT, SOURCE, RULES)>, C<crc_path(DIR, SOURCE)>,
C<write_crc(PATH, TEXT)> (atomic: a temporary file renamed over the target), and C<step(%opt)>,
the build step: C<review>'s keys and C<intdir>; it writes the review file there and gives
C<{ status, crc, lines, error }> (status 1 on an Error finding or a failure).

=cut
