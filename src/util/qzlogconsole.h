#ifndef QZLOGCONSOLE_H
#define QZLOGCONSOLE_H

#include "gravik_export.h"
#include "qzilogmonitor.h"

class QTextStream;

// A log monitor writing to text streams, or to the process's standard output and error when no
// stream is given. The streams are not owned and must outlive the monitor.
class GRAVIK_EXPORT QZLogConsole : public QZILogMonitor
{
public:
    QZLogConsole();
    QZLogConsole(QTextStream* out, QTextStream* err);

    void log(const QString& text) override;
    void error(const QString& text) override;
    int errorCount() const override { return _errorCount; }
    void resetError() override { _errorCount = 0; }

private:
    int _errorCount = 0;
    QTextStream* _out = nullptr;
    QTextStream* _err = nullptr;
};

#endif
