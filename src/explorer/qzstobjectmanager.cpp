/*
 * Builds a tree of a project and its sub-projects in one of three arrangements, and rebuilds it
 * when the project or its analysis changes. sortModified is the common entry: it drops the
 * analysis connections of the former arrangement and runs one builder, which clears the view
 * through beginArrangement and adds a top-level row for each shown project. By File relies on data
 * rows that follow their objects, while the other two are rebuilt whole after an analysis. The
 * current row's object is reported through dataChanged, and the folder commands act on the
 * selected row.
 */
#include "qzstobjectmanager.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstaclasstag.h"
#include "qzstapackagetag.h"
#include "qzstdatalistlistviewitem.h"
#include "qzstdatalistviewitem.h"
#include "qzstfile.h"
#include "qzstpackagelistlistviewitem.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzstsubproject.h"
#include "studiointerface.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMap>
#include <cstring>

namespace {

// Single bits, tested with & because a qualifier can carry several. The first is looked up in a
// file's qualifier, the other two in a tag's.
constexpr int javaTestScriptFile = 0x10000;
constexpr int packageKind = 0x20000;
constexpr int interfaceKind = 0x40000;

// Matches the runtime class alone, so objects of derived classes fail here although they would
// pass inherits or qobject_cast.
bool isExactly(const QObject* object, const char* className)
{
    return std::strcmp(object->metaObject()->className(), className) == 0;
}

// A tag without a file counts as not belonging to a test script.
bool ofTestScriptFile(const QZStATag* tag)
{
    const QZStFile* file = tag->file();
    return file && (file->qualifier() & javaTestScriptFile);
}

QChar separator()
{
    return QDir::separator();
}

} // namespace

QZStObjectManager::QZStObjectManager(QWidget* parent) : QZStDataListView(parent)
{
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Items")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Rows are placed by hand after a given sibling; sorting by the view would override that
    // order.
    setSortingEnabled(false);
    sortByColumn(-1, Qt::AscendingOrder);
    header()->hide();
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { selectChanged(current); });
}

QZStObjectManager::~QZStObjectManager()
{
    disconnectProject(_project);
}

QZStProject* QZStObjectManager::project() const
{
    return _project;
}

// A project whose root folder does not exist yet leaves the view empty here; its `loaded` signal
// then fills it through refresh.
void QZStObjectManager::setProject(QZStProject* project)
{
    disconnectProject(_project);
    _project = project;
    clear();
    if (!project)
        return;
    connectProject(project);
    sortModified(project->sortMethod());
}

void QZStObjectManager::connectProject(QZStProject* project)
{
    if (!project)
        return;
    connect(project, &QZStProject::loaded, this, &QZStObjectManager::refresh);
    connect(project, &QZStProject::unloaded, this, &QZStObjectManager::refresh);
}

void QZStObjectManager::disconnectProject(QZStProject* project)
{
    if (!project)
        return;
    disconnect(project, &QZStProject::loaded, this, &QZStObjectManager::refresh);
    disconnect(project, &QZStProject::unloaded, this, &QZStObjectManager::refresh);
    disconnectTagging(project->rootFolder());
}

void QZStObjectManager::disconnectTagging(QZStRootFolder* root)
{
    if (!root)
        return;
    // A null receiver removes the connections of all listeners to these signals, not just this
    // view's. Another object that needs them has to connect again afterwards.
    QObject::disconnect(root, &QZStFolder::taggingStarted, nullptr, nullptr);
    QObject::disconnect(root, &QZStFolder::taggingTerminated, nullptr, nullptr);
}

void QZStObjectManager::followTagging(QZStRootFolder* root, void (QZStObjectManager::*rebuild)())
{
    // The builders call this on each rebuild, so the old connections must go first; otherwise they
    // would pile up and one analysis would rebuild the view several times.
    disconnectTagging(root);
    connect(root, &QZStFolder::taggingStarted, this, &QZStObjectManager::tagStarted);
    connect(root, &QZStFolder::taggingTerminated, this, rebuild);
}

QList<QZStProject*> QZStObjectManager::subProjects() const
{
    QList<QZStProject*> projects;
    if (!_project)
        return projects;
    for (QZStData* child : _project->childrenOfClass("QZStSubProject", true))
        projects.append(static_cast<QZStProject*>(child));
    return projects;
}

// The builders use rootFolder() of these projects unchecked, so a project without one must stay
// out of the list. If the main project has none, the list is empty even when sub-projects do.
QList<QZStProject*> QZStObjectManager::shownProjects() const
{
    QList<QZStProject*> projects;
    if (!_project || !_project->rootFolder())
        return projects;
    projects.append(_project);
    for (QZStProject* sub : subProjects())
        if (sub->rootFolder())
            projects.append(sub);
    return projects;
}

void QZStObjectManager::sortModified(int arrangement)
{
    if (!_project || !_project->rootFolder())
        return;
    // Needed before a change to By File, which does not follow the analysis: a connection left
    // over from another arrangement would replace the file tree with the old arrangement at the
    // next analysis end.
    disconnectTagging(_project->rootFolder());
    for (QZStProject* sub : subProjects())
        disconnectTagging(sub->rootFolder());
    if (arrangement == QZStProject::ByType)
        sortByType();
    else if (arrangement == QZStProject::Alphabetically)
        sortAlpha();
    else
        sortByFile();
}

// processTerminated answers the processStarted of tagStarted when a builder runs at the end of an
// analysis. It is also emitted on plain rebuilds, so a listener can get it without a start before
// it. The arrangement is reported even when false is returned.
bool QZStObjectManager::beginArrangement(int arrangement)
{
    emit processTerminated();
    clear();
    emit extSortModified(arrangement);
    return _project && _project->rootFolder();
}

// A plain row, not a data row: its type differs from QZStDataListViewItem::RTTI, so selecting it
// emits no dataChanged and gives no selected folder or tag.
QTreeWidgetItem* QZStObjectManager::makeProjectItem(QZStProject* project, QTreeWidgetItem* after)
{
    auto* item = new QZListViewItem(this, after, project->name(), QTreeWidgetItem::Type);
    item->setIcon(0, QIcon(QZStData::pixmap(QStringLiteral("project_xpm"))));
    item->setExpanded(true);
    return item;
}

void QZStObjectManager::sortByFile()
{
    if (!beginArrangement(QZStProject::ByFile))
        return;
    QTreeWidgetItem* after = nullptr;
    for (QZStProject* project : shownProjects()) {
        auto* item = new QZStDataListViewItem(this, after, project->rootFolder());
        // Opening the row is what creates the rows of the folder's children.
        item->setOpen(true);
        after = item;
    }
}

void QZStObjectManager::sortByType()
{
    if (!beginArrangement(QZStProject::ByType))
        return;
    QTreeWidgetItem* after = nullptr;
    for (QZStProject* project : shownProjects()) {
        followTagging(project->rootFolder(), &QZStObjectManager::sortByType);
        QTreeWidgetItem* item = makeProjectItem(project, after);
        buildObjectFolders(project, item);
        after = item;
    }
}

// Sorts the top-level tags of one project into four folders. A class tag from a test script file
// goes to Test Items and not to Classes; the same split applies to packages, unless the kind bits
// below keep the tag out of Test Items.
void QZStObjectManager::buildObjectFolders(QZStProject* project, QTreeWidgetItem* projectItem)
{
    QZStRootFolder* root = project->rootFolder();
    QList<QZStData*> testItems, classes, functions, packages;
    for (QZStData* object : listObject(root, "QZStATag")) {
        const auto* tag = static_cast<QZStATag*>(object);
        if (!tag->file())
            continue;
        // Keeps plain tags from any file, and tags of derived classes just when their file is a
        // test script.
        if (!isExactly(tag, "QZStATag") && !ofTestScriptFile(tag))
            continue;
        if (tag->qualifier() & (interfaceKind | packageKind))
            continue;
        testItems.append(object);
    }
    for (QZStData* object : listObject(root, "QZStAClassTag"))
        if (!ofTestScriptFile(static_cast<QZStATag*>(object)))
            classes.append(object);
    for (QZStData* object : listObject(root, "QZStAFunctionTag"))
        if (!isExactly(object, "QZStAMethodTag"))
            functions.append(object);
    for (QZStData* object : listObject(root, "QZStAPackageTag"))
        if (!ofTestScriptFile(static_cast<QZStATag*>(object)))
            packages.append(object);

    // Read from the main project, so sub-projects share its setting.
    const bool sorted = _project->isAlphabeticallySorted();
    auto* tests = new QZStDataListListViewItem(projectItem, nullptr, nullptr, testItems,
                                               tr("Test Items", "List View Item Text"));
    auto* classFolder =
        new QZStDataListListViewItem(projectItem, tests, nullptr, classes, tr("Classes", "List View Item Text"));
    auto* functionFolder = new QZStDataListListViewItem(projectItem, classFolder, nullptr, functions,
                                                        tr("Functions", "List View Item Text"));
    auto* packageFolder = new QZStPackageListListViewItem(project, projectItem, functionFolder, nullptr, packages,
                                                          tr("Packages", "List View Item Text"));
    // The cast gives the braced list a single element type, which the loop needs to deduce it.
    for (QZStDataListListViewItem* folder : {tests, classFolder, functionFolder,
                                             static_cast<QZStDataListListViewItem*>(packageFolder)}) {
        folder->setAlphabeticallySorted(sorted);
        folder->updateExpandable();
    }
    classFolder->setOpen(true);
}

void QZStObjectManager::sortAlpha()
{
    if (!beginArrangement(QZStProject::Alphabetically))
        return;
    QTreeWidgetItem* after = nullptr;
    for (QZStProject* project : shownProjects()) {
        QZStRootFolder* root = project->rootFolder();
        followTagging(root, &QZStObjectManager::sortAlpha);
        QTreeWidgetItem* item = makeProjectItem(project, after);
        QList<TempFileEntry> entries;
        for (QZStData* object : root->childrenOfClass("QZStFile", true)) {
            auto* file = static_cast<QZStFile*>(object);
            entries.append({file->absolutePath(), file});
        }
        // The order matters: generatePackage turns each remaining path part into a folder row, so
        // shared leading directories have to be cut off first.
        removeCommonDirs(entries);
        generatePackage(item, entries);
        if (_project->isAlphabeticallySorted())
            item->sortChildren(0, Qt::AscendingOrder);
        after = item;
    }
}

// The search starts at 1 so that a leading separator stays with the first part: "/home/a/x.c"
// gives "/home". A path without a further separator gives a null string, which removeCommonDirs
// takes as its end mark.
QString QZStObjectManager::extractRoot(const QString& path)
{
    const int at = path.indexOf(separator(), 1);
    return at < 0 ? QString() : path.left(at);
}

// The counterpart of extractRoot: "/home/a/x.c" gives "a/x.c", and "x.c" comes back unchanged.
QString QZStObjectManager::extractPath(const QString& path)
{
    const int at = path.indexOf(separator(), 1);
    return at < 0 ? path : path.mid(at + 1);
}

// Returns the name of the directory that holds the last path part: "/home/a/x.c" gives "a". The
// search starts before the last character, so a trailing separator is not taken for the dividing
// one: "/home/a/" gives "home".
QString QZStObjectManager::extractDirectory(const QString& path)
{
    if (path.size() < 2)
        return QString();
    const int last = path.lastIndexOf(separator(), path.size() - 2);
    if (last < 0)
        return QString();
    // With `last` at 0 the start position would be -1, which lastIndexOf reads as the end of the
    // string, and the same separator would be found again.
    const int before = last > 0 ? path.lastIndexOf(separator(), last - 1) : -1;
    return path.mid(before + 1, last - before - 1);
}

void QZStObjectManager::removeCommonDirs(QList<TempFileEntry>& entries)
{
    if (entries.isEmpty())
        return;
    // Read before the loop shortens the paths, since the name is put back in front at the end.
    const QString directory = extractDirectory(entries.first().path);
    if (entries.size() == 1) {
        TempFileEntry& only = entries.first();
        only.path = directory + separator() + QFileInfo(only.path).fileName();
        return;
    }
    // Each pass removes one leading part shared by all entries. "/p/src/a.c" and "/p/lib/b.c" lose
    // "/p" and stop at "src/a.c" and "lib/b.c". "/p/src/a.c" and "/p/src/b.c" shrink to bare
    // names, then get "src" back. The loop ends because each pass shortens the first path.
    for (;;) {
        const QString root = extractRoot(entries.first().path);
        if (root.isNull()) {
            for (TempFileEntry& entry : entries)
                entry.path = directory + separator() + entry.path;
            return;
        }
        for (const TempFileEntry& entry : entries)
            if (extractRoot(entry.path) != root)
                return;
        for (TempFileEntry& entry : entries)
            entry.path = extractPath(entry.path);
    }
}

// Works one path level per call: an entry without a separator becomes a file row, the others are
// grouped by their first part and passed down without it. "src/ui/a.c" makes the folder "src",
// then "ui" inside it, then the row of the file.
void QZStObjectManager::generatePackage(QTreeWidgetItem* parent, QList<TempFileEntry>& entries)
{
    QMap<QString, QList<TempFileEntry>> groups;
    for (TempFileEntry& entry : entries) {
        const int at = entry.path.indexOf(separator(), 1);
        if (at < 0) {
            auto* item = new QZStDataListViewItem(parent, nullptr, entry.file);
            // The rows below a file do not exist until it is opened, so the view cannot tell by
            // itself that there is something to expand.
            item->setChildIndicatorPolicy(entry.file->firstChild() ? QTreeWidgetItem::ShowIndicator
                                                                   : QTreeWidgetItem::DontShowIndicatorWhenChildless);
            continue;
        }
        groups[entry.path.left(at)].append({entry.path.mid(at + 1), entry.file});
    }
    const QIcon folder(GETPIX("folderclosed_xpm", folderclosed_xpm));
    QTreeWidgetItem* after = nullptr;
    // QMap iterates by key, so the folders of one level come out in name order whatever the order
    // of the entries.
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        auto* item = new QZListViewItem(parent, after, it.key(), QTreeWidgetItem::Type);
        item->setIcon(0, folder);
        generatePackage(item, it.value());
        after = item;
    }
}

QList<QZStData*> QZStObjectManager::listObject(QZStData* root, const char* className)
{
    QList<QZStData*> found;
    if (!root)
        return found;
    for (QZStData* object : root->childrenOfClass(className, true)) {
        auto* tag = qobject_cast<QZStATag*>(object);
        if (tag && tag->isARootItem())
            found.append(object);
    }
    return found;
}

void QZStObjectManager::refresh()
{
    if (_project)
        sortModified(_project->sortMethod());
}

// Empties the view for the duration of the analysis; the builder connected in followTagging fills
// it again at the end.
void QZStObjectManager::tagStarted()
{
    emit processStarted();
    clear();
}

// Finds existing rows only: an object below a closed data row has none, and the result is null, as
// it is for a null object.
QTreeWidgetItem* QZStObjectManager::dataItemOf(QZStData* object) const
{
    if (!object)
        return nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found =
                const_cast<QZStObjectManager*>(this)->searchBranch(topLevelItem(i), object))
            return found;
    return nullptr;
}

// By File can take a single new row. In the other arrangements the place depends on the grouping,
// so the whole view is rebuilt.
void QZStObjectManager::addNodeViewItem(QZStData* object)
{
    if (!_project || !_project->rootFolder())
        return;
    if (_project->sortMethod() != QZStProject::ByFile) {
        refresh();
        return;
    }
    if (!object || !object->parent() || (!object->inherits("QZStFolder") && !object->inherits("QZStFile")))
        return;
    QTreeWidgetItem* parentItem = dataItemOf(object->parent());
    if (!parentItem)
        return;
    auto* parentRow = static_cast<QZStDataListViewItem*>(parentItem);
    // Opening the parent creates the rows of its children, the new object's included, so adding
    // one here as well would show it twice.
    if (!parentRow->isOpen()) {
        parentRow->setOpen(true);
        return;
    }
    // With no previous sibling, or none that has a row under this parent, the new row goes first.
    QTreeWidgetItem* after = dataItemOf(object->previousSibling());
    if (after && after->parent() != parentItem)
        after = nullptr;
    auto* item = new QZStDataListViewItem(parentItem, after, object);
    item->setChildIndicatorPolicy(object->firstChild() ? QTreeWidgetItem::ShowIndicator
                                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (object->isOpen())
        item->setOpen(true);
}

void QZStObjectManager::removeNodeViewItem(QZStData* object)
{
    if (!_project || !_project->rootFolder())
        return;
    if (_project->sortMethod() != QZStProject::ByFile) {
        refresh();
        return;
    }
    QTreeWidgetItem* item = dataItemOf(object);
    if (!item)
        return;
    // Picks the row to become current while the item still has its place: the next sibling, else
    // the row above, else the first top-level row. If the item is the sole row, nothing is
    // selected.
    QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
    QTreeWidgetItem* next = parent ? parent->child(index + 1) : topLevelItem(index + 1);
    if (!next)
        next = itemAbove(item);
    if (!next && topLevelItem(0) != item)
        next = topLevelItem(0);
    if (next)
        setCurrentItem(next);
    delete item;
}

QZStATag* QZStObjectManager::selectedTag() const
{
    QTreeWidgetItem* item = currentItem();
    // The current row can be unselected or hidden, so both are checked. The type test must precede
    // the cast, because project and directory rows are not data rows.
    if (!item || item->isHidden() || !item->isSelected() || item->type() != QZStDataListViewItem::RTTI)
        return nullptr;
    return qobject_cast<QZStATag*>(static_cast<QZStDataListViewItem*>(item)->data());
}

QZStFolder* QZStObjectManager::selectedFolder() const
{
    QTreeWidgetItem* item = currentItem();
    if (!item || item->isHidden() || !item->isSelected() || item->type() != QZStDataListViewItem::RTTI)
        return nullptr;
    return qobject_cast<QZStFolder*>(static_cast<QZStDataListViewItem*>(item)->data());
}

void QZStObjectManager::selectChanged(QTreeWidgetItem* item)
{
    // Other rows, and an empty selection, emit nothing, so listeners keep the object they had. A
    // data row whose object was destroyed reports null.
    if (item && item->type() == QZStDataListViewItem::RTTI)
        emit dataChanged(static_cast<QZStDataListViewItem*>(item)->data());
}

void QZStObjectManager::startTaggingInformation()
{
    if (_project && _project->rootFolder())
        _project->taggingInformation();
}

void QZStObjectManager::stopTaggingInformation()
{
    // A static call, so it needs no project and is not limited to this view's.
    QZStFolder::stopTaggingInformation();
}

void QZStObjectManager::clearDependencies()
{
    if (!_project)
        return;
    if (QZStRootFolder* root = _project->rootFolder())
        root->clearDependency();
    // Goes through subProjects and not shownProjects, so sub-projects are cleared even when the
    // main project has no root folder.
    for (QZStProject* sub : subProjects())
        if (QZStRootFolder* root = sub->rootFolder())
            root->clearDependency();
}

// One progress step for the project and one for each sub-project: with two sub-projects the total
// is 3, reported as 1, 2 and 3. Without a host the lists are rebuilt with no progress shown.
void QZStObjectManager::rebuild()
{
    if (!_project)
        return;
    const QList<QZStProject*> subs = subProjects();
    StudioInterface* host = QZStData::studioIFace();
    if (host)
        host->startProgress(subs.size() + 1, tr("Rebuild File List in Progress", "Progress Bar Title"), tr("&Abort"),
                            this, true);
    QPointer<QZStProject> project = _project;
    project->rebuildFileList();
    if (host)
        host->setProgress(1);
    int step = 1;
    for (QZStProject* sub : subs) {
        sub->rebuildFileList();
        if (host)
            host->setProgress(++step);
    }
    if (host)
        host->endProgress();
}

void QZStObjectManager::addFolder()
{
    if (QZStFolder* folder = selectedFolder())
        folder->addFolder();
}

void QZStObjectManager::addFiles()
{
    if (QZStFolder* folder = selectedFolder())
        folder->addFiles();
}
