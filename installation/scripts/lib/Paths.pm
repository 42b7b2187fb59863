package Paths;

# Path helpers of the installation's scripts, for Unix paths: the same results as File::Spec's
# canonpath, catdir, catfile, rel2abs and abs2rel and File::Basename's dirname and basename,
# without their start-up cost (every script run pays for what it loads). The documentation is
# at the end of the file (perldoc Paths.pm).

use strict;
use warnings;

our $VERSION = '1.00';

sub canonpath {
    my ($path) = @_;
    return undef unless defined $path;
    $path =~ s{/{2,}}{/}g;
    $path =~ s{(?:/\.)+(?:/|\z)}{/}g;
    $path =~ s{^(?:\./)+}{}s unless $path eq './';
    $path =~ s{^/(?:\.\./)+}{/};
    $path =~ s{^/\.\.\z}{/};
    $path =~ s{/\z}{} unless $path eq '/';
    return $path;
}

sub catdir {
    return canonpath(join('/', @_, ''));
}

sub catfile {
    my $file = canonpath(pop @_);
    return $file unless @_;
    my $dir = catdir(@_);
    $dir .= '/' unless substr($dir, -1) eq '/';
    return $dir . $file;
}

sub is_absolute {
    my ($path) = @_;
    return scalar($path =~ m{^/}s);
}

sub getcwd {
    require Cwd;
    return Cwd::getcwd();
}

# The directory's absolute path, symbolic links resolved (Cwd's abs_path): the kernel's name of
# the open directory, Cwd where /proc does not give it.
sub realdir {
    my ($dir) = @_;
    if (opendir my $dh, $dir) {
        my $fd = fileno $dh;
        my $real = defined $fd ? readlink "/proc/self/fd/$fd" : undef;
        return $real if defined $real && $real =~ m{^/} && -d $real;
    }
    require Cwd;
    return Cwd::abs_path($dir);
}

# PATH made absolute against BASE (the current directory when BASE is empty).
sub rel2abs {
    my ($path, $base) = @_;
    unless (is_absolute($path)) {
        $base = !defined $base || $base eq '' ? getcwd() : is_absolute($base) ? canonpath($base) : rel2abs($base);
        $path = catdir($base, $path);
    }
    return canonpath($path);
}

# PATH relative to BASE. A path inside an absolute base (the common case) is cut here; any other
# goes through File::Spec.
sub abs2rel {
    my ($path, $base) = @_;
    if (defined $base && length $base && is_absolute($path) && is_absolute($base)) {
        my ($p, $b) = (canonpath($path), canonpath($base));
        return '.' if $p eq $b;
        return substr($p, length($b) + 1) if $b ne '/' && index($p, "$b/") == 0 && length($p) > length($b) + 1;
    }
    require File::Spec;
    return File::Spec->abs2rel($path, $base);
}

# File::Basename's dirname and basename (suffixes taken literally).
sub _strip_trailing_slashes {
    $_[0] =~ s{(.)/*\z}{$1}s;
}

sub _split {
    my ($path) = @_;
    my ($dir, $base) = $path =~ m{^(.*/)?(.*)}s;
    return ($dir || './', $base);
}

sub dirname {
    my ($path) = @_;
    my ($dir, $base) = _split($path);
    _strip_trailing_slashes($dir);
    unless (length $base) {
        ($dir, $base) = _split($dir);
        _strip_trailing_slashes($dir);
    }
    return $dir;
}

sub basename {
    my ($path, @suffixes) = @_;
    _strip_trailing_slashes($path);
    my ($dir, $base) = _split($path);
    my $tail = '';
    for my $suffix (@suffixes) {
        $tail = $1 . $tail if $base =~ s/(\Q$suffix\E)$//s;
    }
    $base = $tail if length $tail && !length $base;
    $base = $dir unless length $base;
    return $base;
}

1;

__END__

=head1 NAME

Paths - Unix path helpers of the installation's scripts

=head1 SYNOPSIS

    use Paths;
    my $object = Paths::catfile($intdir, Paths::basename($source, '.c') . '.o');

=head1 DESCRIPTION

C<canonpath>, C<catdir>, C<catfile>, C<rel2abs>, C<abs2rel> give what File::Spec gives on Unix;
C<dirname> and C<basename> what File::Basename gives; C<is_absolute> is File::Spec's
C<file_name_is_absolute>; C<getcwd> is Cwd's, loaded when first called; C<realdir> is Cwd's C<abs_path> of a directory.

=cut
