/*
 * Locates the installation by testing folders relative to the program, and picks the Perl for its
 * scripts.
 */
#include "hostinstallation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

bool HostInstallation::isInstallation(const QString& dir)
{
    // An empty dir would otherwise test /etc/preferences at the root of the file system.
    return !dir.isEmpty() && QFileInfo::exists(dir + QStringLiteral("/etc/preferences"));
}

QString HostInstallation::find(const QString& programDir, const QString& fallback)
{
    const QStringList candidates = {programDir + QStringLiteral("/" GRAVIK_INSTALLATION_FROM_BIN),
                                    programDir + QStringLiteral("/installation"),
                                    programDir + QStringLiteral("/../installation"),
                                    programDir + QStringLiteral("/../../installation")};
    // The first match wins, and cleanPath() folds the dots: /a/bin/../installation becomes
    // /a/installation. The fallback is returned without being tested.
    for (const QString& c : candidates)
        if (isInstallation(c))
            return QDir::cleanPath(c);
    return fallback;
}

QString HostInstallation::perl(const QString& installation, const QString& program)
{
    if (!program.isEmpty())
        return program;
    const QFileInfo wrapper(installation + QStringLiteral("/bin/Gravikperl"));
    if (wrapper.isFile() && wrapper.isExecutable())
        return wrapper.absoluteFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("perl"));
    // With no perl on PATH the bare name is returned, so the result is never empty.
    return onPath.isEmpty() ? QStringLiteral("perl") : onPath;
}
