/*
 * Forwards each line to QZMessageBox with the GUI flag fixed to true, so both calls block until
 * the box is closed.
 */
#include "qzlogmessagebox.h"

#include "qzmessagebox.h"

QZLogMessageBox::QZLogMessageBox(const QString& caption, QWidget* parent)
    : _caption(caption), _parent(parent)
{
}

void QZLogMessageBox::log(const QString& text)
{
    QZMessageBox::warning(_parent, true, _caption, text, QZMessageBox::Ok, 0, 0);
}

void QZLogMessageBox::error(const QString& text)
{
    QZMessageBox::critical(_parent, true, _caption, text, QZMessageBox::Ok, 0, 0);
    ++_errorCount;
}
