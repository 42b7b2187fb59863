#ifndef CHECKINGMONITOR_H
#define CHECKINGMONITOR_H

#include "qzilogmonitor.h"

#include <QString>

#include <cstdlib>

// A log monitor for the fuzz targets: counts the errors and aborts on a message that is not
// one whole line.
class CheckingMonitor : public QZILogMonitor
{
public:
    void log(const QString&) override {}
    void error(const QString& text) override
    {
        if (!text.endsWith(QLatin1Char('\n')))
            std::abort();
        ++_errors;
    }
    int errorCount() const override { return _errors; }
    void resetError() override { _errors = 0; }

private:
    int _errors = 0;
};

#endif
