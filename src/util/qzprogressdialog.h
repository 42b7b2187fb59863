/*
 * Declares a dialog that is a QProgressDialog and a QZIProgressMonitor at once, so code that knows
 * only the monitor interface can report steps to it and poll for cancellation.
 */
#ifndef QZPROGRESSDIALOG_H
#define QZPROGRESSDIALOG_H

#include "gravik_export.h"
#include "qziprogressmonitor.h"

#include <QProgressDialog>

// The toolkit's progress dialog as a progress monitor.
class GRAVIK_EXPORT QZProgressDialog : public QProgressDialog, public QZIProgressMonitor
{
    Q_OBJECT
public:
    explicit QZProgressDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                              Qt::WindowFlags flags = Qt::WindowFlags());
    QZProgressDialog(const QString& labelText, const QString& cancelButtonText, int totalSteps,
                     QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                     Qt::WindowFlags flags = Qt::WindowFlags());

    // QProgressDialog's own cancel() is not virtual, so this overrides the monitor's method only;
    // a call through a QProgressDialog pointer reaches Qt's version.
    void cancel() override;
    void setProgress(int progress) override;
    // Also processes pending events.
    void setProgress(int progress, int totalSteps) override;
    bool wasCanceled() const override;
    int totalSteps() const override;
    int progress() const override;
    void setLabelText(const QString& text) override;
};

#endif
