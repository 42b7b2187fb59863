#ifndef QZLOGMESSAGEBOX_H
#define QZLOGMESSAGEBOX_H

#include "gravik_export.h"
#include "qzilogmonitor.h"

#include <QString>

class QWidget;

// A log monitor that shows every line in a modal message box: log lines as warnings, errors as
// critical boxes (each error is counted).
class GRAVIK_EXPORT QZLogMessageBox : public QZILogMonitor
{
public:
    QZLogMessageBox(const QString& caption, QWidget* parent);

    void log(const QString& text) override;
    void error(const QString& text) override;
    int errorCount() const override { return _errorCount; }
    void resetError() override { _errorCount = 0; }

private:
    QString _caption;
    QWidget* _parent;
    int _errorCount = 0;
};

#endif
