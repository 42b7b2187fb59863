#ifndef HOSTINSTALLATION_H
#define HOSTINSTALLATION_H

#include <QString>

namespace HostInstallation {

// The folder holding etc/preferences where `cmake --install` puts it beside `programDir`
// (../lib/gravik from bin/), else beside it in a build tree (the program's own folder or up to two
// levels above it), else `fallback`.
QString find(const QString& programDir, const QString& fallback);

// Whether `dir` holds an installation (its etc/preferences).
bool isInstallation(const QString& dir);

// The Perl that runs the scripts of `installation`: `program` when given, else the installation's
// wrapper bin/Gravikperl (its runner keeps the scripts' modules loaded), else perl on PATH.
QString perl(const QString& installation, const QString& program);

} // namespace HostInstallation

#endif
