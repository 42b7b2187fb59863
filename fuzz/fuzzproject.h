#ifndef FUZZPROJECT_H
#define FUZZPROJECT_H

// What the project-file targets share: one recording host over the installation, batch mode,
// and the check that a file the library wrote opens again and saves to the same bytes.

#include "fuzzfiles.h"
#include "qzstconfiguration.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "teststudio.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

// Sets up the application, the host and the packages once; returns the scratch directory.
inline QTemporaryDir* initializeProjectFuzzing(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    static TestStudio host;
    host.installDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    host.targetDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR "/targets");
    QZStData::initialize(&host, nullptr);
    if (!QZStConfiguration::initialize(&host, nullptr) || !QZStTargetPackage::initialize(&host, nullptr))
        std::abort();
    QZStProject::setModeBatch(true);
    static QTemporaryDir dir;
    return &dir;
}

// What the library wrote at path, it reads back, and writes the same way again.
inline void checkSavesAgain(const QString& path, const QByteArray& saved)
{
    QZStProject again;
    {
        Silence silence;
        again.open(path);
    }
    if (!again.isLoaded())
        std::abort();
    again.setModified(true);
    {
        Silence silence;
        again.save();
    }
    if (contents(path) != saved)
        std::abort();
}

#endif
