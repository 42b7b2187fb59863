#ifndef HOSTINSTALLATION_H
#define HOSTINSTALLATION_H

#include <QString>

namespace HostInstallation {

// The folder holding etc/preferences beside `programDir` (the program's own folder or up to two
// levels above it), else `fallback`.
QString find(const QString& programDir, const QString& fallback);

// Whether `dir` holds an installation (its etc/preferences).
bool isInstallation(const QString& dir);

} // namespace HostInstallation

#endif
