#ifndef QZILOGMONITOR_H
#define QZILOGMONITOR_H

#include "gravik_export.h"

#include <QString>

// Receiver of the progress lines and errors of a long operation. Monitors are owned and
// destroyed through their concrete type, never through this interface (hence the protected
// destructor; it is virtual so that concrete monitors may be derived from in turn). No monitor adds a line end: callers put "\n" into the text.
class GRAVIK_EXPORT QZILogMonitor
{
public:
    virtual void log(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    virtual int errorCount() const = 0;
    virtual void resetError() = 0;

protected:
    QZILogMonitor() = default;
    QZILogMonitor(const QZILogMonitor&) = default;
    QZILogMonitor& operator=(const QZILogMonitor&) = default;
    virtual ~QZILogMonitor() = default;
};

#endif
