/*
 * Works on paths and files: it finds, joins and compares paths, makes up names, writes Perl
 * assignments and translates wildcards. File contents are replaced through QSaveFile, so readers
 * see the old file or the complete new one. writeFile() and copyFile() both end in
 * commitSaveFile(), which first calls flushSaveFile() to bring out late write errors and then
 * renames the temporary file. Path helpers such as isCleanPath() work on the text alone, while
 * others ask the file system. A counter kept between calls drives the temporary names.
 */
#include "qzfileutil.h"

#include "qzlogging.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The last number given out, shared by all prefixes: after "a1", a request for prefix "b" starts
// at "b2".
int _tempCounter = 0;

// Any one of the three execute bits is enough. The regular-file test is needed because directories
// usually carry execute bits too.
bool _isExecutableFile(const QString& path)
{
    struct stat st;
    const QByteArray p = path.toLocal8Bit();
    return ::stat(p.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111);
}

// Resolves against the working directory: in "/work", "./tool" gives "/work".
QString _absoluteDirOf(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absolutePath());
}

// The inside of a single-quoted Perl literal. Perl reads a CR LF in its source as LF, so a
// carriage return leaves the literal and is joined in as "\r".
QString _perlLiteral(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("'.\"\\r\".'");
            continue;
        }
        // Backslash and quote are the only characters special in a single-quoted Perl literal, so
        // "$" and "@" pass unchanged. The value it's becomes it\'s.
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

bool _perlAssignment(QTextStream& ts, const char* name, const QString& value)
{
    // The name goes into the script unquoted, so it has to be a plain variable name; on refusal
    // nothing is written.
    if (!QZFileUtil::isPerlIdentifier(name)) {
        qCWarning(gravikUtilLog, "perl assignment refused: \"%s\" is not a Perl variable name", name ? name : "(null)");
        return false;
    }
    ts << '$' << name << "='" << _perlLiteral(value) << "';\n";
    return true;
}

// A single write may take only part of the data, so the rest is offered again until all of it is
// gone.
bool _writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // No progress counts as failure; otherwise the loop could spin for ever.
        if (n == 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Copies every byte from `in` to `out`: in-kernel when the file systems allow it, otherwise
// through a buffer. False on any read or write error.
bool _copyBytes(int in, int out)
{
    bool kernelCopy = true;
    for (;;) {
        if (kernelCopy) {
            // With null offsets the call advances both file positions. A switch to the buffer
            // after some chunks therefore continues where the kernel stopped, without repeating or
            // losing bytes.
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
            if (n > 0)
                continue;
            if (n == 0)
                return true;
            if (errno == EINTR)
                continue;
            // These codes say that this way of copying does not work for the two files, so the
            // buffer gets its turn. Others, such as a full disk, end the copy.
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP
                && errno != EBADF && errno != EPERM)
                return false;
            kernelCopy = false;
        }
        static const size_t bufferSize = 1 << 20;
        QByteArray buffer(qsizetype(bufferSize), Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(in, buffer.data(), bufferSize);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (n == 0)
                return true;
            if (!_writeAll(out, buffer.constData(), size_t(n)))
                return false;
        }
    }
}

} // namespace

// Replaces characters one for one, so the length stays: "a/b c.txt" becomes "a_b_c.txt". Different
// names can meet in one result, as "a b" and "a_b" do.
QString QZFileUtil::generateFilename(const QString& name)
{
    static const QString special = QStringLiteral("/+*?~|,:\"'` ");
    QString out = name;
    for (QChar& c : out) {
        if (special.contains(c))
            c = QLatin1Char('_');
    }
    return out;
}

// Returns the absolute directory that holds the executable, not the path of the executable, and a
// null string when there is none.
QString QZFileUtil::findInPath(const QString& name)
{
    if (name.isEmpty())
        return QString();
    // A name with a slash is taken as a path and PATH is not searched, as execvp does.
    if (name.contains(QLatin1Char('/')))
        return _isExecutableFile(name) ? _absoluteDirOf(name) : QString();
    // An unset PATH finds nothing, whereas one set to the empty string splits into one empty entry
    // and searches the working directory.
    if (!qEnvironmentVariableIsSet("PATH"))
        return QString();
    const QString path = qEnvironmentVariable("PATH");
    // Like execvp: every entry in turn, an empty entry is the working directory.
    const QStringList entries = path.split(QLatin1Char(':'));
    for (const QString& entry : entries) {
        const QString candidate = (entry.isEmpty() ? QStringLiteral(".") : entry) + QLatin1Char('/') + name;
        if (_isExecutableFile(candidate))
            return _absoluteDirOf(candidate);
    }
    qCWarning(gravikUtilLog, "FATAL ERROR: unable to find directory of binary");
    return QString();
}

void QZFileUtil::pathToStringList(const QString& path, QStringList& list)
{
    // Empty parts are dropped, so "/a//b/" and "a/b" both give a, b. A caller that needs to know
    // whether the path was absolute must look at the path itself.
    list = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Creates the missing directories from the top down. Those already made stay when a later one
// fails, and an empty path succeeds without doing anything.
bool QZFileUtil::mkdir(const QString& path)
{
    QStringList components;
    pathToStringList(path, components);
    // The split loses the leading slash; without this an absolute path would be created below the
    // working directory.
    QString prefix = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& c : components) {
        prefix += c;
        if (!QFileInfo(prefix).isDir()) {
            const QByteArray p = QFileInfo(prefix).absoluteFilePath().toLocal8Bit();
            // Another process may create the directory between the check and this call; that
            // counts as success, but a plain file of the same name does not.
            if (::mkdir(p.constData(), 0777) != 0 && !(errno == EEXIST && QFileInfo(prefix).isDir()))
                return false;
        }
        prefix += QLatin1Char('/');
    }
    return true;
}

namespace {

// No component of `path` is empty but a leading one: splitting at "/" drops nothing else.
bool _noEmptyComponent(QStringView path)
{
    return !path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.contains(QLatin1String("//"));
}

} // namespace

// From base "/a/b", the path "/a/b/c" gives "./c", "/a/d/e" gives "../d/e" and "/a/b" itself gives
// ".".
QString QZFileUtil::absPathToRelative(const QString& base, const QString& path)
{
    // A path inside the base (the common case) without splitting both into components.
    if (path.size() > base.size() + 1 && path.at(base.size()) == QLatin1Char('/') && path.startsWith(base)
        && _noEmptyComponent(base) && _noEmptyComponent(QStringView(path).mid(base.size() + 1))) {
        QString relative;
        relative.reserve(path.size() - base.size() + 1);
        relative += QLatin1Char('.');
        relative += QStringView(path).mid(base.size());
        return relative;
    }
    QStringList b, p;
    pathToStringList(base, b);
    pathToStringList(path, p);
    // With no first component in common the path comes back unchanged: "/home/y" seen from
    // "/usr/x" stays absolute.
    if (b.isEmpty() != p.isEmpty() || (!b.isEmpty() && b.first() != p.first()))
        return path;
    qsizetype c = 0;
    const qsizetype limit = qMin(b.size(), p.size());
    while (c < limit && b.at(c) == p.at(c))
        ++c;
    QString tail;
    for (qsizetype i = c; i < p.size(); ++i)
        tail += QLatin1Char('/') + p.at(i);
    // Each base component beyond the common part costs one "..". For "/a/b" and "/a/d/e" the
    // common count is 1, leaving one ".." before the tail "/d/e".
    if (c < b.size()) {
        QStringList ups;
        for (qsizetype i = c; i < b.size(); ++i)
            ups << QStringLiteral("..");
        return ups.join(QLatin1Char('/')) + tail;
    }
    return QLatin1Char('.') + tail;
}

QString QZFileUtil::perlDirPath(const QString& path)
{
    QString out = path;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return out;
}

// Only the last component is matched as a wildcard; the directory part is taken literally. Results
// carry that part, so "*.txt" yields names like "./a.txt".
QStringList QZFileUtil::matchWildcard(const QString& pattern)
{
    const int slash = int(pattern.lastIndexOf(QLatin1Char('/')));
    const QString dirPart = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : pattern.left(slash));
    const QString last = pattern.mid(slash + 1);
    const QDir dir(dirPart);
    const QStringList entries = dir.entryList(QStringList(last), QDir::AllEntries | QDir::NoDotAndDotDot,
                                              QDir::Name | QDir::IgnoreCase);
    // A pattern that matches nothing is returned as it is, as a shell does. When only directories
    // match, the result is an empty list instead.
    if (entries.isEmpty())
        return QStringList(pattern);
    QStringList result;
    // The root becomes an empty prefix, so that joining gives "/x" and not "//x".
    const QString prefix = dirPart == QLatin1String("/") ? QString() : dirPart;
    for (const QString& e : entries) {
        const QString full = prefix + QLatin1Char('/') + e;
        if (QFileInfo(full).isFile())
            result << full;
    }
    return result;
}

// Chooses a name but creates no file. After number 9 the next tries are 10, 1, 2 and so on.
QString QZFileUtil::generateTempFilename(const char* prefix)
{
    const QString p = QString::fromLocal8Bit(prefix ? prefix : "");
    auto inUse = [](const QString& name) {
        struct stat st;
        // lstat does not follow links, so a dangling symbolic link also counts as taken.
        return ::lstat(name.toLocal8Bit().constData(), &st) == 0;
    };
    QString name;
    // prefix1 ... prefix10 in turn from the last one given; above ten only when all are taken.
    for (int tries = 0; tries < 10; ++tries) {
        ++_tempCounter;
        if (_tempCounter > 10)
            _tempCounter = 1;
        name = p + QString::number(_tempCounter);
        if (!inUse(name))
            break;
        // An empty name after the loop means that all ten were taken.
        name.clear();
    }
    if (name.isEmpty()) {
        // The search above ten starts at 11. The counter is then over 10, so the next call wraps
        // to 1 and tries the low numbers again.
        _tempCounter = 10;
        do {
            ++_tempCounter;
            name = p + QString::number(_tempCounter);
        } while (inUse(name));
    }
    qCDebug(gravikUtilLog, "temp filename = %s", name.toLocal8Bit().constData());
    return name;
}

bool QZFileUtil::isRelativePath(const QString& path)
{
#ifndef Q_OS_WIN
    // ":" starts a resource path, which QFileInfo takes as absolute.
    if (!path.isEmpty() && path.at(0) != QLatin1Char(':'))
        return path.at(0) != QLatin1Char('/');
#endif
    return QFileInfo(path).isRelative();
}

bool QZFileUtil::isCleanPath(QStringView path)
{
#ifdef Q_OS_WIN
    if (path.contains(QLatin1Char('\\')))
        return false;
#endif
    const qsizetype n = path.size();
    // Also turns down "/" itself, which cleanDirPath() then leaves to QDir::cleanPath().
    if (n == 0 || path.at(n - 1) == QLatin1Char('/'))
        return false;
    // One pass over the characters: every component after an optional leading "/" is neither
    // empty, "." nor "..".
    const QChar* c = path.data();
    qsizetype start = c[0] == QLatin1Char('/') ? 1 : 0;
    // Runs to n inclusive so that the end of the text closes the last component, as a slash closes
    // the others.
    for (qsizetype i = start; i <= n; ++i) {
        if (i < n && c[i] != QLatin1Char('/'))
            continue;
        const qsizetype length = i - start;
        // Only exactly one or two dots are refused; names such as ".rc" and "..." pass.
        if (length == 0 || (c[start] == QLatin1Char('.') && (length == 1 || (length == 2 && c[start + 1] == QLatin1Char('.')))))
            return false;
        start = i + 1;
    }
    return true;
}

QString QZFileUtil::cleanDirPath(const QString& path)
{
    if (isCleanPath(path))
        return path;
    return QDir::cleanPath(path);
}

QString QZFileUtil::joinCleanPath(const QString& dir, const QString& path, bool dirIsClean)
{
    // "./" components go anyway: what follows them, when clean, is appended as it is.
    QStringView rest(path);
    while (rest.startsWith(QLatin1String("./")))
        rest = rest.mid(2);
    // In this branch dir is used unexamined: by passing dirIsClean the caller vouches for it,
    // including that it has no trailing slash. With "/a", "./b/c" gives "/a/b/c", while "../b"
    // takes the slow way and gives "/b".
    if (dirIsClean && !rest.startsWith(QLatin1Char('/')) && isCleanPath(rest)) {
        QString joined;
        joined.reserve(dir.size() + 1 + rest.size());
        joined += dir;
        joined += QLatin1Char('/');
        joined += rest;
        return joined;
    }
    return cleanDirPath(dir + QDir::separator() + path);
}

// Deletes depth first, because rmdir needs an empty directory. The first failure stops it, and
// what was deleted before stays deleted.
bool QZFileUtil::removeDirectory(const QString& path)
{
    const QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : entries) {
        const QString abs = fi.absoluteFilePath();
        // The link test comes first because isDir() follows links; a link to a directory is
        // unlinked and its target is left alone.
        if (fi.isSymLink() || !fi.isDir()) {
            if (::unlink(abs.toLocal8Bit().constData()) != 0)
                return false;
        } else if (!removeDirectory(abs)) {
            return false;
        }
    }
    return QDir().rmdir(dir.absolutePath());
}

QString QZFileUtil::localeName()
{
    // The order is the precedence of these variables: LC_ALL overrides the others and LANG is the
    // fallback. An empty value counts as unset.
    for (const char* var : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

// Tries the most specific name first. For "help.html" and the locale "de_DE.UTF-8" it looks for
// help_de_DE.UTF-8.html, help_de.html, help_d.html and finally help.html, and returns a null
// string if none is a file.
QString QZFileUtil::fileExistsForLocale(const QString& name, const QString& dir)
{
    qCDebug(gravikUtilLog, "search for = %s", name.toLocal8Bit().constData());
    const QFileInfo fi(name);
    QString stem;
    if (fi.isDir()) {
        stem = name;
    } else if (dir.isNull()) {
        stem = QDir::cleanPath(fi.absolutePath()) + QLatin1Char('/') + fi.completeBaseName();
    } else {
        const int slash = int(name.lastIndexOf(QLatin1Char('/')));
        const QString dirPart = slash < 0 ? QStringLiteral(".") : name.left(slash);
        // The directory part of the name is kept below dir: "x/help.html" with "/d" gives the stem
        // "/d/x/help".
        stem = dir + QLatin1Char('/') + dirPart + QLatin1Char('/') + fi.completeBaseName();
    }
    const QString suffix = fi.isDir() ? QString() : fi.suffix();
    const QString ending = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    QString locale = localeName();
    for (;;) {
        const QString candidate = locale.isEmpty() ? stem + ending
                                                   : stem + QLatin1Char('_') + locale + ending;
        qCDebug(gravikUtilLog, "helpFile = %s", candidate.toLocal8Bit().constData());
        if (QFileInfo(candidate).isFile())
            return candidate;
        // The plain name was the last candidate, so the loop ends here; every round before it
        // shortens the locale.
        if (locale.isEmpty())
            return QString();
        const qsizetype at = locale.indexOf(QLatin1Char('@'));
        const qsizetype underscore = locale.indexOf(QLatin1Char('_'));
        if (at >= 0)
            locale.truncate(at);
        else if (underscore >= 0)
            locale.truncate(underscore);
        else
            locale.chop(1);
    }
}

bool QZFileUtil::isPerlIdentifier(const char* name)
{
    if (!name || !*name)
        return false;
    // "\z" is used because "$" would also match before a final newline. "My::var" passes; "$x",
    // "1a" and "a::" do not.
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*\\z"));
    return re.match(QString::fromLatin1(name)).hasMatch();
}

bool QZFileUtil::perlString(QTextStream& ts, const char* name, const QString& value)
{
    return _perlAssignment(ts, name, value);
}

// The backslashes are escaped while writing. A path already passed through perlDirPath() would
// reach Perl with each of them doubled.
bool QZFileUtil::perlPath(QTextStream& ts, const char* name, const QString& path)
{
    return _perlAssignment(ts, name, path);
}

FILE* QZFileUtil::fopen(const QString& path, const char* mode)
{
    if (path.isEmpty() || !mode)
        return nullptr;
    return ::fopen(path.toLocal8Bit().constData(), mode);
}

int QZFileUtil::open(const QString& path, int flags)
{
    if (path.isEmpty())
        return -1;
    // The mode matters only when the flags create the file, and the umask reduces it.
    return ::open(path.toLocal8Bit().constData(), flags, 0666);
}

bool QZFileUtil::copyFile(const QString& source, const QString& destination)
{
    if (source.isEmpty() || destination.isEmpty())
        return false;
    const QByteArray src = source.toLocal8Bit();
    const QByteArray dst = destination.toLocal8Bit();
    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat sst;
    // A directory can be opened for reading, so it has to be turned away here.
    if (::fstat(in, &sst) != 0 || S_ISDIR(sst.st_mode)) {
        ::close(in);
        return false;
    }
    // Keeps the source's permission bits and adds read and write for the owner: 0444 becomes 0644.
    // Set-user-id and similar bits are dropped.
    const mode_t mode = (sst.st_mode & 0777) | 0600;

    struct stat dst_st;
    const bool destExists = ::stat(dst.constData(), &dst_st) == 0;
    // Device and inode also recognise the same file behind a symbolic or hard link, where the path
    // texts differ.
    if (destExists && dst_st.st_dev == sst.st_dev && dst_st.st_ino == sst.st_ino) {
        ::close(in);
        return false;   // the same file: copying would destroy it
    }

    bool ok;
    if (destExists && !S_ISREG(dst_st.st_mode)) {
        // A device or a pipe cannot be replaced: write into it.
        const int out = ::open(dst.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        ok = out >= 0 && _copyBytes(in, out);
        // Closing can report a write error that the writes themselves did not.
        if (out >= 0 && ::close(out) != 0)
            ok = false;
    } else {
        // A regular file is replaced atomically (through a link, its target is replaced).
        QSaveFile out(destination);
        ok = out.open(QIODevice::WriteOnly);
        if (ok) {
            // The bytes go straight to the temporary file's descriptor, past Qt's buffer.
            const int fd = out.handle();
            // The mode is set before the commit, so the file never appears under its final name
            // with other permissions.
            ok = _copyBytes(in, fd) && ::fchmod(fd, mode) == 0;
            if (ok)
                ok = commitSaveFile(out);
            else
                out.cancelWriting();
        }
    }
    ::close(in);
    return ok;
}

namespace {

// Why writing the file failed. A write cut short by a full disk or a size limit leaves Qt
// without the system's error; one more byte written to the file (about to be dropped) tells it.
QString writeFailureReason(QSaveFile& file)
{
    const int fd = file.handle();
    // At the end of the file the extra byte needs new space, which makes the system repeat its
    // refusal.
    if (fd >= 0 && ::lseek(fd, 0, SEEK_END) >= 0) {
        errno = 0;
        // The empty literal still holds its terminating zero, and that is the one byte written.
        if (::write(fd, "", 1) < 0 && errno != 0)
            return qt_error_string(errno);
    }
    return file.errorString();
}

} // namespace

// A caller that saw a short write passes written as false, which forces the failure path even if
// the flush succeeds.
bool QZFileUtil::flushSaveFile(QSaveFile& file, QString* error, bool written)
{
    if (file.isOpen() && file.flush() && file.error() == QFileDevice::NoError && written)
        return true;
    // Has to come before cancelWriting(), which puts its own message in place of the error text.
    if (error)
        *error = writeFailureReason(file);
    file.cancelWriting();
    return false;
}

bool QZFileUtil::commitSaveFile(QSaveFile& file, QString* error)
{
    if (!flushSaveFile(file, error))
        return false;
    // Renames the temporary file over the destination; if that fails, the previous file remains.
    if (file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool QZFileUtil::writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size())
        return flushSaveFile(file, error, false); // says why and drops the temporary file
    return commitSaveFile(file, error);
}

// The pattern "*.[!ch]", anchored, becomes \A(?:.*\.[^ch])\z. Unanchored, the expression may match
// anywhere in the text.
QRegularExpression QZFileUtil::wildcardToRegularExpression(const QString& wildcard, Qt::CaseSensitivity cs,
                                                           bool anchored)
{
    QString rx;
    rx.reserve(wildcard.size() * 2 + 8);
    if (anchored)
        rx += QLatin1String("\\A(?:");
    const int n = int(wildcard.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = wildcard.at(i);
        if (c == QLatin1Char('*')) {
            rx += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            // A set up to the next "]" (a "]" right after the opening is part of it).
            int j = i + 1;
            if (j < n && (wildcard.at(j) == QLatin1Char('!') || wildcard.at(j) == QLatin1Char('^')))
                ++j;
            if (j < n && wildcard.at(j) == QLatin1Char(']'))
                ++j;
            while (j < n && wildcard.at(j) != QLatin1Char(']'))
                ++j;
            // Without a closing "]" the bracket is an ordinary character: "a[b" becomes a\[b, and
            // the scan goes on with the "b".
            if (j >= n) {
                rx += QLatin1String("\\[");
                continue;
            }
            QString set = QStringLiteral("[");
            int k = i + 1;
            // Both "!" and "^" negate a wildcard set, but a regular expression knows only "^".
            if (wildcard.at(k) == QLatin1Char('!') || wildcard.at(k) == QLatin1Char('^')) {
                set += QLatin1Char('^');
                ++k;
            }
            for (; k < j; ++k) {
                const QChar s = wildcard.at(k);
                // The hyphen is not escaped, so ranges such as "[a-z]" keep working. The set
                // "[]a]" becomes [\]a].
                if (s == QLatin1Char('\\') || s == QLatin1Char('[') || s == QLatin1Char(']')
                    || s == QLatin1Char('^'))
                    set += QLatin1Char('\\');
                set += s;
            }
            set += QLatin1Char(']');
            rx += set;
            // Continues behind the closing bracket, as the loop adds one.
            i = j;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    if (anchored)
        rx += QLatin1String(")\\z");
    // Lets "*" and "?" match a newline too, which a file name may contain.
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (cs == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(rx, options);
}
