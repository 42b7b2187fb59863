#ifndef QZSTRESULTLISTVIEWITEM_H
#define QZSTRESULTLISTVIEWITEM_H

#include "gravik_export.h"
#include "qzlistviewitem.h"

#include <QPointer>
#include <QStringList>

class QMenu;
class QWidget;
class QZStNode;

// "Results" under a test node: one child per report kind the host's viewers offer. Children exist
// only while the row is open and are made anew at each opening.
class GRAVIK_EXPORT QZStResultListViewItem : public QZListViewItem
{
    Q_OBJECT
public:
    enum { RTTI = 2001 };

    QZStResultListViewItem(QTreeWidget* parent, QZStNode* node);
    QZStResultListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, QZStNode* node);
    QZStResultListViewItem(QTreeWidgetItem* parent, QZStNode* node);
    QZStResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QZStNode* node);

    // Opening makes the children (update()), closing deletes them (clear()).
    virtual void setOpen(bool open);
    virtual void update();
    virtual int rtti() const { return RTTI; }
    // Deletes every child row.
    void clear();
    // A new menu, child of `parent`: "&View All Reports", a separator, "S&ource Control".
    QMenu* popupMenu(QWidget* parent);
    // The node's own files for source control; empty once the node is gone.
    QStringList vcsItems();
    // The node shown; null once it is deleted.
    QZStNode* node() const;

public slots:
    virtual void viewReport();

protected:
    QZStResultListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& text, int type, QZStNode* node);
    QZStResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& text, int type,
                           QZStNode* node);

    QPointer<QZStNode> _node;
};

// One report kind: the node's output files that the viewer's patterns take.
class GRAVIK_EXPORT QZStViewerResultListViewItem : public QZStResultListViewItem
{
    Q_OBJECT
public:
    enum { RTTI = 2002 };

    QZStViewerResultListViewItem(QTreeWidget* parent, const QString& feature, const QString& name,
                                 const QString& patterns, QZStNode* node);
    QZStViewerResultListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& feature,
                                 const QString& name, const QString& patterns, QZStNode* node);
    QZStViewerResultListViewItem(QTreeWidgetItem* parent, const QString& feature, const QString& name,
                                 const QString& patterns, QZStNode* node);
    QZStViewerResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& feature,
                                 const QString& name, const QString& patterns, QZStNode* node);

    void update() override;
    int rtti() const override { return RTTI; }
    // "&View Report", a separator, "S&ource Control".
    QMenu* popupMenu(QWidget* parent);
    // The paths of the file rows, in their order.
    QStringList vcsItems();

    QString feature() const { return _feature; }
    // The viewer's patterns joined with ";".
    QString patterns() const { return _patterns; }

public slots:
    void viewReport() override;

private:
    QString _feature;
    QString _patterns;
};

// One output file of a report kind.
class GRAVIK_EXPORT QZStFileResultListViewItem : public QTreeWidgetItem
{
public:
    enum { RTTI = 2003 };

    QZStFileResultListViewItem(QTreeWidget* parent, const QString& path);
    QZStFileResultListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& path);
    QZStFileResultListViewItem(QTreeWidgetItem* parent, const QString& path);
    QZStFileResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& path);

    virtual int rtti() const { return RTTI; }
    QString path() const { return _path; }
    // "S&ource Control" only.
    QMenu* popupMenu(QWidget* parent);
    QStringList vcsItems();

private:
    QString _path;
};

#endif
