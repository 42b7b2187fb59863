#ifndef QZIPROGRESSMONITOR_H
#define QZIPROGRESSMONITOR_H

#include "gravik_export.h"

#include <QString>

// Receiver of the progress of a long operation. Monitors are owned and destroyed through their
// concrete type, never through this interface.
class GRAVIK_EXPORT QZIProgressMonitor
{
public:
    virtual void cancel() = 0;
    virtual void setProgress(int progress) = 0;
    virtual void setProgress(int progress, int totalSteps) = 0;
    virtual bool wasCanceled() const = 0;
    virtual int totalSteps() const = 0;
    virtual int progress() const = 0;
    virtual void setLabelText(const QString& text) = 0;

protected:
    QZIProgressMonitor() = default;
    QZIProgressMonitor(const QZIProgressMonitor&) = default;
    QZIProgressMonitor& operator=(const QZIProgressMonitor&) = default;
    ~QZIProgressMonitor() = default;
};

#endif
