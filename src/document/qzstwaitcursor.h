#ifndef QZSTWAITCURSOR_H
#define QZSTWAITCURSOR_H

#include <QApplication>
#include <QCoreApplication>

// The wait cursor for as long as it lives, where there is a user interface.
class QZStWaitCursor
{
public:
    QZStWaitCursor() : _shown(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (_shown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~QZStWaitCursor()
    {
        if (_shown)
            QApplication::restoreOverrideCursor();
    }
    QZStWaitCursor(const QZStWaitCursor&) = delete;
    QZStWaitCursor& operator=(const QZStWaitCursor&) = delete;

private:
    bool _shown;
};

#endif
