#ifndef QZSTPACKAGELISTLISTVIEWITEM_H
#define QZSTPACKAGELISTLISTVIEWITEM_H

#include "qzstdatalistlistviewitem.h"

#include <QHash>
#include <QMap>

class QZStProject;

// The "Packages" folder: opening merges its package tags by name, so that a package declared in
// several files shows as one folder with the members of all of them.
class GRAVIK_EXPORT QZStPackageListListViewItem : public QZStDataListListViewItem
{
    Q_OBJECT
public:
    QZStPackageListListViewItem(QZStProject* project, QTreeWidget* parent, QZStData* data,
                                const QList<QZStData*>& list, const QString& name);
    QZStPackageListListViewItem(QZStProject* project, QTreeWidgetItem* parent, QZStData* data,
                                const QList<QZStData*>& list, const QString& name);
    QZStPackageListListViewItem(QZStProject* project, QTreeWidgetItem* parent, QTreeWidgetItem* after,
                                QZStData* data, const QList<QZStData*>& list, const QString& name);
    QZStPackageListListViewItem(QZStProject* project, QTreeWidget* parent, QTreeWidgetItem* after,
                                QZStData* data, const QList<QZStData*>& list, const QString& name);

    void setOpen(bool open) override;
    // Package name to the members of every listed package of that name, in list order; Ada
    // bodies add nothing. Keys in ascending character-code order.
    QMap<QString, QList<QZStData*>> mergePackage(const QList<QZStData*>& packages);
    QZStProject* project() const;

protected:
    void init(QZStProject* project);

private:
    // The first package tag of each name in the project's object view, depth first: one walk
    // per opening instead of a search per name.
    QHash<QString, QZStData*> packageIndex() const;

    QPointer<QZStProject> _project;
};

#endif
