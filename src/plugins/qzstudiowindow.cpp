#include "qzstudiowindow.h"

QZStudioWindow::QZStudioWindow(QWidget* parent, const char* name, int flags)
    : QMainWindow(parent, Qt::WindowFlags(flags))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // A document window lives inside the workspace: a child widget, as the host's workspace
    // frames it, unless the caller asks for a window of its own.
    if (parent && !(Qt::WindowFlags(flags) & Qt::Window))
        setWindowFlags(Qt::WindowFlags(flags));
    _activated = false;
}

QWidget* QZStudioWindow::contentOutlineWidget() const
{
    return nullptr;
}

QString QZStudioWindow::macro(const QString& text)
{
    return text;
}

void QZStudioWindow::activated()
{
    _activated = true;
}

void QZStudioWindow::desactivated()
{
    _activated = false;
}

void QZStudioWindow::find()
{
    find(QString());
}
