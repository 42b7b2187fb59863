/*
 * Implements the progress monitor's calls by handing them to the QProgressDialog base class. The
 * base is named explicitly because an unqualified cancel(), wasCanceled() or setLabelText() would
 * call itself.
 */
#include "qzprogressdialog.h"

#include <QCoreApplication>

QZProgressDialog::QZProgressDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QProgressDialog(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
}

QZProgressDialog::QZProgressDialog(const QString& labelText, const QString& cancelButtonText, int totalSteps,
                                   QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QProgressDialog(labelText, cancelButtonText, 0, totalSteps, parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
}

void QZProgressDialog::cancel()
{
    QProgressDialog::cancel();
}

void QZProgressDialog::setProgress(int progress)
{
    QProgressDialog::setValue(progress);
}

void QZProgressDialog::setProgress(int progress, int totalSteps)
{
    // The maximum goes first: a value of 15 set while the maximum is still 10 would be out of
    // range.
    QProgressDialog::setMaximum(totalSteps);
    QProgressDialog::setValue(progress);
    // setValue() processes events itself only for a modal dialog; this lets a non-modal one
    // repaint and notice a click on its cancel button.
    QCoreApplication::processEvents();
}

bool QZProgressDialog::wasCanceled() const
{
    return QProgressDialog::wasCanceled();
}

int QZProgressDialog::totalSteps() const
{
    return QProgressDialog::maximum();
}

int QZProgressDialog::progress() const
{
    return QProgressDialog::value();
}

void QZProgressDialog::setLabelText(const QString& text)
{
    QProgressDialog::setLabelText(text);
}
