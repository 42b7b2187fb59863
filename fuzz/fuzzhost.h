#ifndef FUZZHOST_H
#define FUZZHOST_H

// What the targets over project data share: one recording host over the installation in batch
// mode, and for project files the packages and the check that a file the library wrote opens
// again and saves to the same bytes.

#include "fuzzfiles.h"
#include "qzstconfiguration.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "teststudio.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

// Sets up the application and the host once, Qt's messages dropped, projects in batch mode.
inline TestStudio* initializeFuzzHost(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    static TestStudio host;
    host.installDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    QZStData::initialize(&host, nullptr);
    QZStProject::setModeBatch(true);
    return &host;
}

// The host with the configurations and target packages; returns the scratch directory.
inline QTemporaryDir* initializeProjectFuzzing(int* argc, char*** argv)
{
    TestStudio* host = initializeFuzzHost(argc, argv);
    host->rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    host->targetDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR "/targets");
    if (!QZStConfiguration::initialize(host, nullptr) || !QZStTargetPackage::initialize(host, nullptr))
        std::abort();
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
