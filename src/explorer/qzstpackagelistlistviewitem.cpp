/*
 * Fills a tree folder with one child per package name. Opening it runs two passes: one groups the
 * members of the packages in the item's own list by name, the other walks the project once to find
 * an object that stands for each name. The two results are then matched by name to create the
 * child items. The project given at construction serves the second pass only; with none, the
 * folder opens without children. Closing is left to the base class.
 */
#include "qzstpackagelistlistviewitem.h"

#include "qzstapackagetag.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzstwaitcursor.h"
#include "studiointerface.h"

#include <QCoreApplication>
#include <cstring>

QZStPackageListListViewItem::QZStPackageListListViewItem(QZStProject* project, QTreeWidget* parent, QZStData* data,
                                                         const QList<QZStData*>& list, const QString& name)
    : QZStDataListListViewItem(parent, data, list, name)
{
    init(project);
}

QZStPackageListListViewItem::QZStPackageListListViewItem(QZStProject* project, QTreeWidgetItem* parent,
                                                         QZStData* data, const QList<QZStData*>& list,
                                                         const QString& name)
    : QZStDataListListViewItem(parent, data, list, name)
{
    init(project);
}

QZStPackageListListViewItem::QZStPackageListListViewItem(QZStProject* project, QTreeWidgetItem* parent,
                                                         QTreeWidgetItem* after, QZStData* data,
                                                         const QList<QZStData*>& list, const QString& name)
    : QZStDataListListViewItem(parent, after, data, list, name)
{
    init(project);
}

QZStPackageListListViewItem::QZStPackageListListViewItem(QZStProject* project, QTreeWidget* parent,
                                                         QTreeWidgetItem* after, QZStData* data,
                                                         const QList<QZStData*>& list, const QString& name)
    : QZStDataListListViewItem(parent, after, data, list, name)
{
    init(project);
}

void QZStPackageListListViewItem::init(QZStProject* project)
{
    // Held as a QPointer, so it turns null by itself if the project is deleted before the folder.
    _project = project;
}

QZStProject* QZStPackageListListViewItem::project() const
{
    return _project;
}

QMap<QString, QList<QZStData*>> QZStPackageListListViewItem::mergePackage(const QList<QZStData*>& packages)
{
    QMap<QString, QList<QZStData*>> merged;
    StudioInterface* host = QZStData::studioIFace();
    if (host)
        host->startProgress(packages.size(),
                            QCoreApplication::translate("QZStPackageListListViewItem",
                                                        "Retrieving Package Information..."),
                            QCoreApplication::translate("QZStPackageListListViewItem", "&Abort"), this, true);
    int steps = 0;
    for (QZStData* object : packages) {
        if (!object)
            continue;
        if (host && host->progressAborted())
            host->endProgress();
        const auto* tag = qobject_cast<QZStATag*>(object);
        // The body bit first: the language comes from the file's name patterns.
        if (tag && (tag->qualifier() & 0x100) && tag->language() == 4)
            continue;
        // operator[] creates the entry, so a package without members still gets its key. Two tags
        // named Pkg with 2 and 3 members give one key with 5 members, those of the tag listed
        // first in front.
        QList<QZStData*>& members = merged[object->name()];
        members += object->childrenOfClass(nullptr, false);
        ++steps;
        if (host)
            host->setProgress(steps);
    }
    if (host)
        host->endProgress();
    return merged;
}

QHash<QString, QZStData*> QZStPackageListListViewItem::packageIndex() const
{
    QHash<QString, QZStData*> index;
    QZStRootFolder* root = _project ? _project->rootFolder() : nullptr;
    if (!root)
        return index;
    const char* packageClass = QZStAPackageTag::staticMetaObject.className();
    const QList<QZStData*> packages = root->childrenOfClass(packageClass, true);
    for (QZStData* object : packages) {
        // Exact class only: an object of a derived class has another class name and is passed
        // over.
        if (std::strcmp(object->metaObject()->className(), packageClass) != 0)
            continue;
        const QString name = object->name();
        // QHash::insert replaces an existing value, so without this test the last package of a
        // name would win instead of the first.
        if (!index.contains(name))
            index.insert(name, object);
    }
    return index;
}

void QZStPackageListListViewItem::setOpen(bool open)
{
    if (!open) {
        QZStDataListListViewItem::setOpen(false);
        return;
    }
    if (_data)
        _data->setOpen(true);
    updateExpandable();
    _populated = true;
    {
        QZStWaitCursor wait;
        const QMap<QString, QList<QZStData*>> merged = mergePackage(list());
        const QHash<QString, QZStData*> index = packageIndex();
        // Each item is placed after the one before it, which keeps the map's order: Zeta comes
        // before alpha, as 'Z' (90) is below 'a' (97).
        QTreeWidgetItem* after = nullptr;
        for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
            QZStData* package = index.value(it.key());
            // A name that the project walk did not find has no object to stand for it and gets no
            // item.
            if (!package)
                continue;
            auto* item = new QZStDataListListViewItem(this, after, package, it.value(), QString());
            after = item;
            item->updateExpandable();
            item->setAlphabeticallySorted(isAlphabeticallySorted());
        }
        if (isAlphabeticallySorted())
            QTreeWidgetItem::sortChildren(0, Qt::AscendingOrder);
    }
    showOpen(true);
}
