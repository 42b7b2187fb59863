#ifndef QZSTEDITORINTERFACE_H
#define QZSTEDITORINTERFACE_H

#include "qunknowninterface.h"

#include <QString>
#include <QStringList>

class QWidget;
class QZStEditorWindow;

// A file editor of the host.
class GRAVIK_EXPORT QZStEditorInterface : public QUnknownInterface
{
public:
    // The files the editor opens, as wildcard patterns.
    virtual QStringList accept() = 0;
    virtual QStringList filters() = 0;
    // A new, empty editor window, or null.
    virtual QZStEditorWindow* create(QWidget* parent, const char* name) = 0;
    // The open window that edits the file, or null.
    virtual QZStEditorWindow* openedWindow(const QString& file) = 0;
};

#endif
