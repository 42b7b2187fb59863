#ifndef QZSTLISTVIEW_H
#define QZSTLISTVIEW_H

#include "gravik_export.h"

#include <QStringList>
#include <QTreeWidget>

// The abstract list view of the host's studio views, with a clipboard shared by all of them.
// The host's views define the edit operations.
class GRAVIK_EXPORT QZStListView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit QZStListView(QWidget* parent = nullptr, const char* name = nullptr);

    virtual void refresh() = 0;
    virtual bool canCopy() const = 0;
    virtual bool canPaste() const = 0;
    virtual void copySelection() = 0;
    virtual void cutSelection() = 0;
    virtual void pasteClipboard() = 0;
    virtual void deleteSelection() = 0;

    // Shared by every studio list view for the whole run.
    static QStringList clipboard;
};

#endif
