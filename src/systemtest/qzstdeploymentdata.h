#ifndef QZSTDEPLOYMENTDATA_H
#define QZSTDEPLOYMENTDATA_H

#include "gravik_export.h"

#include <QString>

// One deployment row of a system-testing node: which tester runs under which INSTANCE, how
// many occurrences, where and when. No field is checked.
struct GRAVIK_EXPORT QZStDeploymentData
{
    QZStDeploymentData() = default;
    QZStDeploymentData(const QZStDeploymentData& other) = default;
    QZStDeploymentData& operator=(const QZStDeploymentData& other) = default;

    bool isActivated = true;
    QString vtNodeName;
    QString instance;
    int delay = 0;
    int number = 0;
    int occId = 0;
    QString hostIp;
    int portAgent = 0;
    QString startRoutine;
};

#endif
