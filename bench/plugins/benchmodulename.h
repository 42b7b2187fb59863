#ifndef BENCHMODULENAME_H
#define BENCHMODULENAME_H

#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

// The file name, without its suffix, of the module holding this code ("libbenchnode07"): the
// benchmark copies one module many times, and each copy names its features after its file.
// Internal linkage, so that each copy asks about its own code.
static QString benchModuleName()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&benchModuleName), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).completeBaseName();
    return QStringLiteral("bench");
}

#endif
