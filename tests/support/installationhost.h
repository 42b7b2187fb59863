#ifndef INSTALLATIONHOST_H
#define INSTALLATIONHOST_H

// The recording host answering for the build's installation, with the library started on it in
// batch mode and the recording viewers installed: the set-up of tests that build real projects.

#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "teststudio.h"

// False when the settings description or the target packages cannot be read.
inline bool startOnInstallation(TestStudio& host)
{
    host.installDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    host.scriptsDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts");
    host.targetDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR "/targets");
    host.captionText = QStringLiteral("Test Studio");
    QZStData::initialize(&host, nullptr);
    if (!QZStConfiguration::initialize(&host, nullptr) || !QZStTargetPackage::initialize(&host, nullptr))
        return false;
    QZStProject::setModeBatch(true);
    host.installRecordingViewers();
    return true;
}

#endif
