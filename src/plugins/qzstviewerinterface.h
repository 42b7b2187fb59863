#ifndef QZSTVIEWERINTERFACE_H
#define QZSTVIEWERINTERFACE_H

#include "qunknowninterface.h"

#include <QString>
#include <QStringList>

class QWidget;
class QZStViewerWindow;

// A report viewer of the host. The library asks the host for it by feature name.
class GRAVIK_EXPORT QZStViewerInterface : public QUnknownInterface
{
public:
    // The files the viewer shows, as alternatives: each entry is a ";"-separated list of
    // wildcard patterns.
    virtual QStringList accept() = 0;
    // Filter strings for the host's file dialogs.
    virtual QStringList filters() = 0;
    // A new window on the files, or null; the same as the four-argument form with the flag true.
    virtual QZStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) = 0;
    // A new window on the files, or null. The flag is false for the reporter window of a run,
    // which receives its files later.
    virtual QZStViewerWindow* create(QStringList& files, bool flag, QWidget* parent, const char* name) = 0;
    // The open window that shows the file, or null.
    virtual QZStViewerWindow* openedWindow(const QString& file) = 0;
};

#endif
