#ifndef QZSTREPORTVIEWERINTERFACE_H
#define QZSTREPORTVIEWERINTERFACE_H

#include "qunknowninterface.h"
#include "qzstpluginids.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;
class QZStViewerWindow;

// Interface of a report-viewer plug-in of the host.
class GRAVIK_EXPORT QZStReportViewerInterface : public QUnknownInterface
{
public:
    // The files the viewer takes: each entry a ";"-separated list of wildcard patterns, tried in
    // order; an entry is used when each of its patterns matches some file.
    virtual QStringList accept() = 0;
    // A new window showing `files` in `workspace`, or null when the viewer cannot make one.
    virtual QZStViewerWindow* create(const QStringList& files, QWidget* workspace, const QString& name) = 0;
};

Q_DECLARE_INTERFACE(QZStReportViewerInterface, QZST_REPORTVIEWER_IID)

#endif
