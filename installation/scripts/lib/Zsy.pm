package Zsy;

# The parser of system-testing scripts (.zsy) and the writer of their analysis result (.zsg),
# shared by PreproTagSystemTest.pl and the code generator. The documentation is at the end of
# the file (perldoc Zsy.pm).

use strict;
use warnings;

use Cwd ();
use File::Basename ();
use File::Spec;

our $VERSION = '1.00';

my $NAME = qr/[A-Za-z_][A-Za-z0-9_]*/;

# Reads a script and the files it includes; dies with "file:line: message\n" on the first error.
sub parse_file {
    my ($path) = @_;
    my $script = {
        instances  => [],
        families   => [],
        family_of  => {},
        scenarios  => [],
        includes   => [],
        rendezvous => [],
    };
    my $state = { script => $script, seen => {}, rdv => {} };
    my $abs = _canonical(File::Spec->rel2abs($path));
    $state->{seen}{$abs} = 1;
    _parse($state, $abs, $path, 1);
    return $script;
}

# The real path of an existing file (so a file reached twice is known), else the path as given.
sub _canonical {
    my ($path) = @_;
    my $real = -e $path ? Cwd::realpath($path) : undef;
    return defined $real ? $real : File::Spec->canonpath($path);
}

sub _fail {
    my ($file, $line, $message) = @_;
    die "$file:$line: $message\n";
}

sub _read_lines {
    my ($path, $shown, $from, $line) = @_;
    open my $fh, '<:raw', $path
        or _fail($from // $shown, $line // 0, defined $from ? "cannot read the included file \"$shown\": $!"
                                                            : "cannot read the script: $!");
    my @lines = <$fh>;
    close $fh;
    return \@lines;
}

sub _names {
    my ($text, $file, $line, $what) = @_;
    my @names = map { s/^\s+|\s+$//gr } split /,/, $text, -1;
    for my $n (@names) {
        _fail($file, $line, "bad $what name \"$n\"") unless $n =~ /\A$NAME\z/;
    }
    return @names;
}

# One file: $top is true for the script itself (an included file may declare, but its blocks
# must close in it as well).
sub _parse {
    my ($state, $abs, $shown, $top, $from, $fromLine) = @_;
    my $script = $state->{script};
    my $lines = _read_lines($abs, $shown, $from, $fromLine);
    my $dir = File::Basename::dirname($abs);
    my @stack;   # open blocks: { kind => 'SCENARIO'|'INSTANCE', node|instances, line }
    my $n = 0;
    for my $raw (@$lines) {
        ++$n;
        (my $text = $raw) =~ s/\r?\n\z//;
        $text =~ s/^\s+//;
        $text =~ s/\s+$//;
        next if $text eq '' || $text =~ /\A(?:--|#|\/\/)/;
        my $open = @stack ? $stack[-1] : undef;
        if ($text =~ /\AINCLUDE\s+"([^"]+)"\z/) {
            _fail($shown, $n, 'INCLUDE inside a block') if $open;
            my $inc = $1;
            my $incAbs = _canonical(File::Spec->file_name_is_absolute($inc) ? $inc : File::Spec->catfile($dir, $inc));
            next if $state->{seen}{$incAbs}++;
            push @{ $script->{includes} }, $incAbs;
            if ($incAbs =~ /\.(?:zhl|zsy)\z/i) {
                _parse($state, $incAbs, $inc, 0, $shown, $n);
            } elsif (!-r $incAbs) {
                _fail($shown, $n, "cannot read the included file \"$inc\"");
            }
        } elsif ($text =~ /\AINCLUDE\b/) {
            _fail($shown, $n, 'INCLUDE needs a file name between double quotes');
        } elsif ($text =~ /\AINSTANCE\s+(.+)\z/ && !($open && $open->{kind} eq 'SCENARIO')) {
            _fail($shown, $n, 'INSTANCE declared inside an INSTANCE section') if $open;
            for my $i (_names($1, $shown, $n, 'INSTANCE')) {
                _fail($shown, $n, "INSTANCE $i declared twice") if grep { $_ eq $i } @{ $script->{instances} };
                push @{ $script->{instances} }, $i;
            }
        } elsif ($text =~ /\AINSTANCE\s+(.+)\z/) {
            my @names = _names($1, $shown, $n, 'INSTANCE');
            for my $i (@names) {
                _fail($shown, $n, "unknown INSTANCE $i") unless grep { $_ eq $i } @{ $script->{instances} };
            }
            push @stack, { kind => 'INSTANCE', instances => \@names, line => $n, scenario => $open->{node} };
        } elsif ($text =~ /\AFAMILY\s+(.+)\z/) {
            _fail($shown, $n, 'FAMILY declared inside a block') if $open;
            for my $f (_names($1, $shown, $n, 'FAMILY')) {
                _fail($shown, $n, "FAMILY $f declared twice") if exists $script->{family_of}{$f};
                push @{ $script->{families} }, $f;
                $script->{family_of}{$f} = [];
            }
        } elsif ($text =~ /\ASCENARIO\s+($NAME)(?:\s+FAMILY\s+(.+))?\z/) {
            my ($name, $families) = ($1, $2);
            _fail($shown, $n, 'SCENARIO inside an INSTANCE section') if $open && $open->{kind} ne 'SCENARIO';
            my $siblings = $open ? $open->{node}{children} : $script->{scenarios};
            _fail($shown, $n, "SCENARIO $name declared twice at this level") if grep { $_->{name} eq $name } @$siblings;
            my $path = $open ? "$open->{node}{path}.$name" : $name;
            my @fams = defined $families ? _names($families, $shown, $n, 'FAMILY') : ();
            for my $f (@fams) {
                _fail($shown, $n, "unknown FAMILY $f") unless exists $script->{family_of}{$f};
                push @{ $script->{family_of}{$f} }, $path;
            }
            my $node = { name => $name, path => $path, families => \@fams, children => [], sections => [],
                         file => $shown, line => $n };
            push @$siblings, $node;
            push @stack, { kind => 'SCENARIO', node => $node, line => $n };
        } elsif ($text =~ /\ASCENARIO\b/) {
            _fail($shown, $n, 'SCENARIO needs a name, then optionally FAMILY and family names');
        } elsif ($text eq 'END') {
            _fail($shown, $n, 'END without an open SCENARIO or INSTANCE') unless $open;
            pop @stack;
            if ($open->{kind} eq 'INSTANCE') {
                push @{ $open->{scenario}{sections} }, { instances => $open->{instances}, items => $open->{items} || [] };
            }
        } elsif ($text =~ /\ACALL\b/) {
            _fail($shown, $n, 'CALL outside an INSTANCE section') unless $open && $open->{kind} eq 'INSTANCE';
            $text =~ /\ACALL\s+($NAME)\s*\((.*)\)\s*==\s*(\S.*)\z/
                or _fail($shown, $n, 'CALL needs the form: CALL function(arguments) == value');
            push @{ $open->{items} }, { kind => 'CALL', function => $1, args => $2, expected => $3, line => $n };
        } elsif ($text =~ /\ARENDEZVOUS\b/) {
            _fail($shown, $n, 'RENDEZVOUS outside an INSTANCE section') unless $open && $open->{kind} eq 'INSTANCE';
            $text =~ /\ARENDEZVOUS\s+($NAME)\z/ or _fail($shown, $n, 'RENDEZVOUS needs one name');
            my $name = $1;
            push @{ $open->{items} }, { kind => 'RENDEZVOUS', name => $name, line => $n };
            my $rdv = $state->{rdv}{$name};
            unless ($rdv) {
                $rdv = $state->{rdv}{$name} = { name => $name, members => [], scenarios => [] };
                push @{ $script->{rendezvous} }, $rdv;
            }
            for my $i (@{ $open->{instances} }) {
                push @{ $rdv->{members} }, $i unless grep { $_ eq $i } @{ $rdv->{members} };
            }
            my $path = $open->{scenario}{path};
            push @{ $rdv->{scenarios} }, $path unless grep { $_ eq $path } @{ $rdv->{scenarios} };
        } else {
            my ($word) = $text =~ /\A(\S+)/;
            _fail($shown, $n, "unknown statement \"$word\"");
        }
    }
    if (@stack) {
        my $open = $stack[-1];
        _fail($shown, $open->{line}, "$open->{kind} without END");
    }
    return;
}

# A string of the resource-file language: bytes outside printable ASCII, '&' and '"' as "&#HH;".
sub res_string {
    my ($text) = @_;
    $text =~ s/([^\x20-\x7f]|[&"])/sprintf('&#%02X;', ord $1)/ge;
    return qq{"$text"};
}

sub _list {
    my (@items) = @_;
    return '(' . join(', ', @items) . ')';
}

sub _tree {
    my ($nodes) = @_;
    my @items;
    for my $node (@$nodes) {
        push @items, res_string($node->{name});
        push @items, _tree($node->{children}) if @{ $node->{children} };
    }
    return _list(@items);
}

# The analysis result of a parsed script, in the resource-file language.
sub zsg_text {
    my ($script) = @_;
    # Families are listed by name only: a tester's family choice is checked against the names,
    # and a sub-list would end that check.
    my @families = map { res_string($_) } @{ $script->{families} };
    my $text = "// Analysis result of a system-testing script.\nZSG_FILE = {\n";
    $text .= '  INSTANCE_LIST = ' . _list(map { res_string($_) } @{ $script->{instances} }) . ";\n";
    $text .= '  FAMILY_LIST = ' . _list(@families) . ";\n";
    $text .= '  SCENARIO_TREE = ' . _tree($script->{scenarios}) . ";\n";
    $text .= '  ZHL_FILE_LIST = ' . _list(map { res_string($_) } @{ $script->{includes} }) . ";\n";
    $text .= "  RDV_LIST = {\n";
    for my $rdv (@{ $script->{rendezvous} }) {
        $text .= '    RDV = { RDV_NAME = ' . res_string($rdv->{name})
               . '; MEMBERS_LIST = ' . _list(map { res_string($_) } @{ $rdv->{members} })
               . '; SCENARIO = ' . _list(map { res_string($_) } @{ $rdv->{scenarios} }) . "; };\n";
    }
    $text .= "  };\n};\n";
    return $text;
}

# Writes a file through a temporary beside it renamed into place; dies with a message.
sub write_atomically {
    my ($path, $text) = @_;
    my $tmp = "$path.tmp$$";
    open my $fh, '>:raw', $tmp or die "cannot write $path: $!\n";
    print $fh $text;
    unless (close $fh) {
        my $error = $!;
        unlink $tmp;
        die "cannot write $path: $error\n";
    }
    unless (rename $tmp, $path) {
        my $error = $!;
        unlink $tmp;
        die "cannot write $path: $error\n";
    }
    return;
}

1;

__END__

=head1 NAME

Zsy - parser of system-testing scripts and writer of their analysis result

=head1 SYNOPSIS

    use Zsy;
    my $script = eval { Zsy::parse_file('calls.zsy') } or die $@;   # "file:line: message\n"
    Zsy::write_atomically('calls.zsg', Zsy::zsg_text($script));

=head1 THE SCRIPT LANGUAGE

One statement per line; blank lines and lines starting with C<-->, C<#> or C<//> are comments.
Names are C identifiers. Keywords are upper case.

    INCLUDE "common.zhl"          -- read in place, listed once (relative to the includer)
    INSTANCE client, server       -- the instances of the script
    FAMILY smoke, nightly         -- the families
    SCENARIO login FAMILY smoke   -- a scenario, optionally of declared families
      SCENARIO retry              -- nested scenarios, to any depth
        INSTANCE client           -- a section played by the named instances
          CALL connect("lab", 80) == 0
          RENDEZVOUS connected
        END
      END
    END

=over

=item INCLUDE "file"

Only outside blocks. Its absolute path is listed in C<ZHL_FILE_LIST> (the node analyses the
script again when it changes). A script file (C<.zhl>, C<.zsy>) is parsed with the same rules (it
may declare instances, families and scenarios; its blocks must close in it); any other file, such
as the C header of the API, must exist and is not read. A file included again, or a cycle, is
read once.

=item INSTANCE a, b

Outside blocks: declares instances (each once). Directly inside a C<SCENARIO>: opens a section
for declared instances, closed by C<END>.

=item FAMILY f, g

Declares families (only outside blocks).

=item SCENARIO name [FAMILY f, ...]

Opens a scenario, at top level or inside another scenario; names are unique among siblings.
A scenario is named by its path: the names from the top down joined with C<.>.

=item CALL function(arguments) == value

A call of the C API and the value it must return; only in an C<INSTANCE> section.

=item RENDEZVOUS name

The section's instances meet at the named rendezvous; only in an C<INSTANCE> section.

=back

=head1 THE PARSED SCRIPT

C<parse_file> returns a hash: C<instances> and C<families> (names in declaration order),
C<family_of> (family name to the scenario paths of that family), C<scenarios> (the tree: each
node has C<name>, C<path>, C<families>, C<children>, C<sections>, C<file> and C<line>; a section
has C<instances> and C<items>, each item a hash of C<kind> C<CALL> with C<function>, C<args>,
C<expected>, or of C<kind> C<RENDEZVOUS> with C<name>; both with C<line>), C<includes> (absolute
paths) and C<rendezvous> (in order of first use: C<name>, C<members>, the instances that reach it,
and C<scenarios>, the paths of the scenarios in which it is reached).

=head1 THE ANALYSIS RESULT

C<zsg_text> gives the resource-file text read by the system-testing script node:

    ZSG_FILE = {
      INSTANCE_LIST = ("client", "server");
      FAMILY_LIST = ("smoke", "nightly");
      SCENARIO_TREE = ("login", ("retry"));
      ZHL_FILE_LIST = ("/abs/common.zhl");
      RDV_LIST = {
        RDV = { RDV_NAME = "connected"; MEMBERS_LIST = ("client"); SCENARIO = ("login.retry"); };
      };
    };

C<SCENARIO_TREE> is an element tree: a name may be followed by a list of its children.
C<FAMILY_LIST> holds the family names only (the scenarios of each family stay in C<family_of>). Strings escape bytes outside printable ASCII,
C<&> and C<"> as C<&#HH;> (C<res_string>).

=cut
