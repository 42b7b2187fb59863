/*
 * Derives the product's directories from one root. installDir() takes the root from the
 * environment or, failing that, climbs from the directory where findInPath() locates the program;
 * the other product directories are built by appending fixed names to it. Paths are computed anew
 * on request except the locale directory, which is cached. Apart from the per-user data directory,
 * nothing is created here.
 */
#include "qzinstall.h"

#include "qzfileutil.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString _localeDir;

// The directory up to three levels above `dir`; a step from the root or to a directory that
// does not exist is not taken.
QString _rootAbove(const QString& dir)
{
    // "/opt/gravik/x/y/bin" gives "/opt/gravik", while "/usr/bin" stops at "/" after two steps.
    // The path is made absolute first so that the root test works for a relative start.
    QDir d(dir);
    d.makeAbsolute();
    for (int i = 0; i < 3; ++i) {
        if (d.isRoot())
            break;
        QDir up(d);
        if (!up.cdUp())
            break;
        d = up;
    }
    return QDir::cleanPath(d.absolutePath());
}

} // namespace

QString QZInstall::installDir(const QString& program)
{
    // The test is for being set, not for having content: an empty GRAVIKDIR still wins over
    // KORVEXHOME and the program's location.
    if (qEnvironmentVariableIsSet("GRAVIKDIR"))
        return qEnvironmentVariable("GRAVIKDIR");
    if (qEnvironmentVariableIsSet("KORVEXHOME"))
        return qEnvironmentVariable("KORVEXHOME");
    const QString b = binaryDir(program);
    if (b.isNull())
        return QString();
    return _rootAbove(b);
}

QString QZInstall::binaryDir(const QString& program)
{
    return QZFileUtil::findInPath(program);
}

QString QZInstall::binarySubDir(const QString& program)
{
    const QString b = binaryDir(program);
    if (b.isNull())
        return QString();
    const QString abs = QDir::cleanPath(QDir(b).absolutePath());
    // Measured from the climbed root and not from installDir(), so the environment variables have
    // no influence: "/opt/gravik/x/y/bin" gives "x/y/bin".
    return QDir(_rootAbove(b)).relativeFilePath(abs);
}

QString QZInstall::helpDir(const QString& program)
{
    return installDir(program) + QLatin1String("/doc");
}

QString QZInstall::targetDir(const QString& program)
{
    return installDir(program) + QLatin1String("/targets");
}

QString QZInstall::pluginsDir(const QString& program)
{
    return installDir(program) + QLatin1String("/plugins");
}

QStringList QZInstall::pluginsDirList(const QString& program)
{
    const QString dir = pluginsDir(program);
    const QStringList entries = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                    QDir::Name | QDir::IgnoreCase);
    QStringList result;
    // entryList() returns bare names, so the parent is put in front. A missing plugins directory
    // gives an empty list.
    for (const QString& e : entries)
        result << dir + QLatin1Char('/') + e;
    return result;
}

QString QZInstall::libraryDir(const QString& program)
{
    return installDir(program) + QLatin1String("/lib");
}

QString QZInstall::perlDir(const QString& program)
{
    return libraryDir(program) + QLatin1String("/perl");
}

QString QZInstall::localeDir(const QString& program)
{
    if (_localeDir.isEmpty())
        _localeDir = libraryDir(program) + QLatin1String("/locale");
    return _localeDir;
}

QString QZInstall::exampleDir(const QString& program)
{
    return installDir(program) + QLatin1String("/examples");
}

QStringList QZInstall::perlCommand(const QString& program)
{
    // "+" binds tighter than "<<", so the list has two elements: the wrapper's path, and "-I"
    // joined with the library directory as a single argument.
    return QStringList() << binaryDir(program) + QLatin1String("/Gravikperl")
                         << QLatin1String("-I") + perlDir(program);
}

QString QZInstall::temporaryDir()
{
    // TEMP is consulted only where /tmp is not a directory; the working directory is the last
    // resort.
    if (QFileInfo(QStringLiteral("/tmp")).isDir())
        return QStringLiteral("/tmp");
    if (qEnvironmentVariableIsSet("TEMP"))
        return qEnvironmentVariable("TEMP");
    return QDir::currentPath();
}

QString QZInstall::applicationData(const QString& program)
{
    // An empty HOME is taken as unset: it would put the directory at the file-system root.
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        return QString();
    const QString dir = home + QLatin1String("/.GravikSuite/1.0.0.0");
    if (!QFileInfo(dir).isDir())
        QZFileUtil::mkdir(dir);
    return dir;
}
