#ifndef QZFILEUTIL_H
#define QZFILEUTIL_H

#include "gravik_export.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdio>

class QSaveFile;
class QTextStream;

// File-system helpers. Paths use "/" and carry no trailing separator; paths handed to the
// operating system are converted to the local 8-bit encoding.
class GRAVIK_EXPORT QZFileUtil
{
public:
    // The text with / + * ? ~ | , : " ' ` and blank replaced by "_" (a backslash stays).
    static QString generateFilename(const QString& name);
    // The absolute directory holding the program: the name as written when it contains "/",
    // otherwise the first PATH entry holding an executable regular file of that name (an empty
    // entry means the working directory), as execvp looks it up. Null when not found (with
    // "FATAL ERROR: unable to find directory of binary" on the warning channel) or when PATH
    // is not set (silently).
    static QString findInPath(const QString& name);
    // Replaces `list` with the path's components (split at "/", empty components dropped).
    static void pathToStringList(const QString& path, QStringList& list);
    // Creates the directory and every missing parent; true also for an empty path.
    static bool mkdir(const QString& path);
    // `path` written relative to the directory `base` ("../x", "./c/d", "."), or `path`
    // unchanged when their first components differ.
    static QString absPathToRelative(const QString& base, const QString& path);
    // The path with every backslash doubled.
    static QString perlDirPath(const QString& path);
    static QString shortPath(const QString& path) { return path; }
    static QString longPath(const QString& path) { return path; }
    // The regular files that a wildcard in the last component names; the pattern itself when
    // nothing at all matches.
    static QStringList matchWildcard(const QString& pattern);
    // prefix1 ... prefix10 in turn, skipping names that exist; when all ten exist, the count
    // goes on above ten to the first free name. Nothing is created.
    static QString generateTempFilename(const char* prefix);
    // QFileInfo(path).isRelative(), without making a QFileInfo for the plain cases.
    static bool isRelativePath(const QString& path);
    // QDir::cleanPath: the path itself, not copied, when it is clean already.
    static QString cleanDirPath(const QString& path);
    // True when QDir::cleanPath leaves the path as it is: not empty, no empty, "." or ".."
    // component, no trailing "/" (false for some paths it would keep, such as "/" or "../a").
    static bool isCleanPath(QStringView path);
    // cleanDirPath(dir + QDir::separator() + path), without the cleaning where it changes nothing.
    static QString joinCleanPath(const QString& dir, const QString& path) { return joinCleanPath(dir, path, isCleanPath(dir)); }
    // The same, with isCleanPath(dir) known to the caller (a walk joining many paths to one dir).
    static QString joinCleanPath(const QString& dir, const QString& path, bool dirIsClean);
    // Removes the directory with its content (links are removed, never entered). Stops at the
    // first entry that cannot be removed. Hidden entries are not listed, so a directory holding
    // them stays and the result is false.
    static bool removeDirectory(const QString& path);
    // The best existing locale variant of `name` (stem_de_DE.UTF-8.ext, stem_de.ext, stem_d.ext,
    // stem.ext for the locale de_DE.UTF-8), looked up in `dir` or, when `dir` is null, beside
    // the name itself; null when none exists.
    static QString fileExistsForLocale(const QString& name, const QString& dir);
    // The locale name with codeset and modifier, from LC_ALL, LC_MESSAGES or LANG.
    static QString localeName();

    // Write "$name='value';\n" with the value as a Perl single-quoted literal that reads back
    // exactly. A name that is not a Perl identifier (optionally with "::" parts) writes nothing,
    // gives a warning and false.
    static bool perlString(QTextStream& ts, const char* name, const QString& value);
    static bool perlPath(QTextStream& ts, const char* name, const QString& path);
    static bool isPerlIdentifier(const char* name);

    // The C library's fopen and the system's open (creating with mode 0666 before the umask);
    // null or -1 for an empty path.
    static FILE* fopen(const QString& path, const char* mode);
    static int open(const QString& path, int flags);
    // Copies `source` to `destination`, which gets the source's permission bits plus owner
    // read and write. A regular destination is replaced atomically, so a failed copy leaves it
    // as it was; a device or pipe is written directly. False on any read, write or close error
    // and when both name the same file (which is left untouched).
    static bool copyFile(const QString& source, const QString& destination);

    // Every write through a QSaveFile ends here. flushSaveFile() hands the buffered bytes to the
    // temporary file; when that fails the writing is cancelled (the target stays as it was) and
    // `error`, when given, gets the device's reason. commitSaveFile() flushes the same way, then
    // renames the temporary file over the target. `written` false tells that an earlier write to
    // the file (through a stream) failed: the writing is cancelled with the reason. A QSaveFile
    // of this library never writes in place: the direct-write fallback stays off.
    static bool flushSaveFile(QSaveFile& file, QString* error = nullptr, bool written = true);
    static bool commitSaveFile(QSaveFile& file, QString* error = nullptr);
    // `bytes` as the whole content of `path`, through a QSaveFile and commitSaveFile().
    static bool writeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // A wildcard (* any text, also across "/"; ? one character; [...] a set, [!...] or [^...]
    // its complement; every other character literal) as a regular expression, anchored at both
    // ends unless `anchored` is false.
    static QRegularExpression wildcardToRegularExpression(const QString& wildcard,
                                                          Qt::CaseSensitivity cs = Qt::CaseSensitive,
                                                          bool anchored = true);

private:
    QZFileUtil() = delete;
};

#endif
