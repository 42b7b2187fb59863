/*
 * Keeps a project's tree of folders and files in step with its object-information file, and finds
 * files and function tags by key through hash indexes. Opening checks the XML document before the
 * old tree is deleted and read anew; saving writes to a pending file first and then commits it
 * over the target. Adding or removing an item passes through the child events, which update the
 * indexes, except while the bulk flag is set, when the indexes are emptied as a whole. The file
 * index is kept up from the start, while the function index is built at the first lookup. Where
 * several items share a key, tree order decides which one is returned.
 */
#include "qzstrootfolder.h"

#include "qzfileutil.h"
#include "qzmessagebox.h"
#include "qzstafunctiontag.h"
#include "qzstfile.h"
#include "qzstnodefileref.h"
#include "qzstobjectmenu.h"
#include "qzstproject.h"
#include "studiointerface.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QSaveFile>
#include <QTextStream>

using namespace QZStObjectMenu;

namespace {

// The translation is looked up under the QZStRootFolder context with "Menu Item Text" as
// disambiguation, so a catalogue entry must carry both to be found.
QString menuText(const char* text)
{
    return QZStRootFolder::tr(text, "Menu Item Text");
}

// The ancestors of `d` up to (not including) `top`, nearest last: the path from `top` down.
QList<const QZStData*> pathFrom(const QZStData* top, const QZStData* d)
{
    QList<const QZStData*> path;
    // Root items report the project as their parent, so the climb has to stop at `top`. With `d`
    // equal to `top` the path is empty; when `top` is not an ancestor, the path runs up to the
    // item without a parent.
    for (const QZStData* p = d; p && p != top; p = p->parent())
        path.prepend(p);
    return path;
}

// True when `a` comes before `b` in the depth-first order below `top` (an item before its
// children, then its next sibling).
bool precedes(const QZStData* top, const QZStData* a, const QZStData* b)
{
    const QList<const QZStData*> pa = pathFrom(top, a);
    const QList<const QZStData*> pb = pathFrom(top, b);
    qsizetype i = 0;
    // Skips the common ancestors. For paths [Sources, a.c] and [Sources, b.c] it stops at 1, and
    // the siblings a.c and b.c then decide.
    while (i < pa.size() && i < pb.size() && pa.at(i) == pb.at(i))
        ++i;
    // The whole path of `a` is a prefix of that of `b`: `a` is an ancestor of `b`, or the same
    // item, which also counts as preceding. [Sources] therefore comes before [Sources, a.c].
    if (i == pa.size())
        return true;
    if (i == pb.size())
        return false;
    // Both items now hang below different children of one parent, so `a` comes first exactly when
    // the branch of `b` is found among the later siblings.
    for (const QZStData* s = pa.at(i)->nextSibling(); s; s = s->nextSibling())
        if (s == pb.at(i))
            return true;
    return false;
}

// The first name among "<path>.bak", "<path>.bak1", "<path>.bak2"… that no file has.
QString freeBackupName(const QString& path)
{
    const QString base = path + QStringLiteral(".bak");
    if (!QFileInfo::exists(base))
        return base;
    for (int i = 1;; ++i) {
        const QString name = base + QString::number(i);
        if (!QFileInfo::exists(name))
            return name;
    }
}

} // namespace

// --- Construction ---

QZStRootFolder::QZStRootFolder(QZStProject* project)
    : QZStFolder(project ? project->name() : QString(), QZStData::pixmap(QStringLiteral("project_xpm")), nullptr,
                 nullptr),
      _project(project)
{
    // The base class gets a null parent, so the view is not made a child item of the project;
    // parent() supplies that link instead.
    initGlobal();
    // The fixed folders are no change of the view.
    clearModifiedFlags();
}

// The bulk flag stays set from here on, so no child event of this class touches the emptied
// indexes during destruction.
QZStRootFolder::~QZStRootFolder()
{
    _bulk = true;
    clearIndex();
}

// Makes whichever fixed folders are missing. Clearing `_opened` makes close() do nothing until
// open() has succeeded.
void QZStRootFolder::initGlobal()
{
    dependencyFolder();
    sourceFolder();
    scriptFolder();
    _opened = false;
}

// --- The fixed folders ---

QZStFolder* QZStRootFolder::scriptFolder()
{
    // Looked up by title and made only when absent, so the call can be repeated, and a folder read
    // from the file is used instead of a second one. The other two fixed folders work the same
    // way.
    if (QZStData* found = searchChildOfClass(tr("Scripts", "Search Title"), "QZStFolder", true))
        return static_cast<QZStFolder*>(found);
    auto* folder = new QZStFolder(tr("Scripts", "Folder Title"), this, nullptr);
    folder->setFilters(QStringLiteral("*.zut;*.zsy;*.zod;*.zoc;*.zdl;*.zsb;*.zsv"));
    addChild(folder, nullptr);
    return folder;
}

QZStFolder* QZStRootFolder::sourceFolder()
{
    if (QZStData* found = searchChildOfClass(tr("Sources", "Search Title"), "QZStFolder", true))
        return static_cast<QZStFolder*>(found);
    // Fetched first because the new folder is constructed with the script folder as its `after`
    // item, which must exist by then.
    QZStFolder* scripts = scriptFolder();
    auto* folder = new QZStFolder(tr("Sources", "Folder Title"), this, scripts);
    // The final "*" matches any key, so this folder takes whatever it is asked about. accept()
    // asks sub-folders in child order, so a folder placed behind this one is not reached.
    folder->setFilters(
        QStringLiteral("*.h;*.hxx;*.c;*.cpp;*.cxx;*.cc;*.java;*.ada;*.adb;*.ads;*.zsv;*.mat;*.mdl;*.rc;*"));
    addChild(folder, nullptr);
    return folder;
}

QZStFolder* QZStRootFolder::dependencyFolder()
{
    if (QZStData* found = searchChildOfClass(tr("Dependencies", "Search Title"), "QZStFolder", true))
        return static_cast<QZStFolder*>(found);
    // Gets no filters here, and can be neither renamed nor deleted by the user.
    auto* folder = new QZStFolder(tr("Dependencies", "Folder Title"), this, last());
    folder->setRenameable(false);
    folder->setDeletable(false);
    addChild(folder, nullptr);
    return folder;
}

// --- The object-information file ---

void QZStRootFolder::readFailed(const QString& path)
{
    displayMessage(SecondConsole,
                   tr("Unable to read the project\n%1", "Error Message Text, %1 is the project path").arg(path),
                   NormalText);
    // Only an existing file is remembered, in absolute cleaned form, so that commitInformation()
    // can recognise it and move it to a backup name. A missing path leaves nothing to preserve.
    if (QFileInfo(path).isFile())
        _unreadPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void QZStRootFolder::open(const QString& path)
{
    _opened = false;
    // Read and checked whole before anything of the view goes: a file that cannot be read
    // leaves the view as it was.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        readFailed(path);
        return;
    }
    QDomDocument document(QFileInfo(path).fileName());
    const bool parsed = bool(document.setContent(&f));
    f.close();
    const QDomElement objects = document.documentElement();
    // The folder must be the first child element, since init() takes it by position; the version
    // element is found by name and may stand anywhere among the children.
    if (!parsed || !CHECK_TAG(objects, "objects")
        || !CHECK_TAG(objects.firstChildElement(QStringLiteral("version_file")), "version_file")
        || !CHECK_TAG(objects.firstChildElement(), "folder")) {
        readFailed(path);
        return;
    }
    // The analysis works on the files that deleteAll() is about to destroy, so it has to end
    // first.
    stopTaggingInformation();
    deleteAll();
    init(objects);
    _opened = true;
    _unreadPath.clear();
    // Reading the items in is not a change by the user, so the view starts unmodified.
    clearModifiedFlags();
}

void QZStRootFolder::init(const QDomElement& element)
{
    if (!CHECK_TAG(element, "objects"))
        return;
    const QDomElement versionElement = element.firstChildElement(QStringLiteral("version_file"));
    if (!CHECK_TAG(versionElement, "version_file"))
        return;
    const int version = xmlValueToInt(versionElement.text());
    const QDomElement folder = element.firstChildElement();
    if (folder.tagName() != QLatin1String("folder"))
        return;
    // The view keeps its project's name, icon and flags; its identity and view state come from
    // the file, so that a file read and written again is the same.
    const QString name = this->name();
    const QPixmap icon = _pixmap;
    const QZStAttribute<QString> iconFile = _iconFileName;
    const bool renameable = _renameable;
    const bool deletable = _deletable;
    // The <data> element would overwrite the name, icon and flags, hence the copies taken above
    // and put back right after. The folder part is read last, from the <folder> element itself.
    QZStData::init(folder.firstChildElement(), version);
    _name = name;
    _pixmap = icon;
    _iconFileName = iconFile;
    _renameable = renameable;
    _deletable = deletable;
    QZStFolder::init(folder, version);
}

// Writing and committing are separate steps: a failure in the first leaves the existing file
// untouched, because QSaveFile replaces its target only on commit.
bool QZStRootFolder::save(const QString& path)
{
    QSaveFile f(path);
    QString reason;
    if (!writeInformation(f, &reason) || !commitInformation(f, &reason)) {
        displayMessage(SecondConsole,
                       tr("Unable to write file information\n%1", "Error Message Text, %1 is the project path")
                               .arg(path)
                           + QLatin1Char('\n') + reason + QLatin1Char('\n'),
                       NormalText);
        return false;
    }
    return true;
}

bool QZStRootFolder::writeInformation(QSaveFile& file, QString* error)
{
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    write(stream, 1);
    // QTextStream buffers its output, so it must be flushed before the file is, and before its
    // status can tell whether all the text was written.
    stream.flush();
    return QZFileUtil::flushSaveFile(file, error, stream.status() == QTextStream::Ok);
}

bool QZStRootFolder::commitInformation(QSaveFile& file, QString* error)
{
    const QString path = file.fileName();
    // A file that open() could not read goes aside, not under.
    QString backup;
    // Applies only when the target is the very file that open() failed on and it still exists; for
    // other paths the commit simply replaces the target.
    if (!_unreadPath.isEmpty() && QDir::cleanPath(QFileInfo(path).absoluteFilePath()) == _unreadPath
        && QFileInfo(path).isFile()) {
        backup = freeBackupName(path);
        QFile aside(path);
        // The rename comes before the commit, which would otherwise replace the unread content. If
        // it fails, the pending write is cancelled and the old file stays where it was.
        if (!aside.rename(backup)) {
            if (error)
                *error = aside.errorString();
            file.cancelWriting();
            return false;
        }
    }
    // When the commit fails after the rename, the backup is moved back, and `_unreadPath` stays
    // set so that a later attempt makes a backup again.
    if (!QZFileUtil::commitSaveFile(file, error)) {
        if (!backup.isEmpty())
            QFile::rename(backup, path);
        return false;
    }
    // The unread content now lives under the backup name, so the next save to this path needs no
    // further backup.
    if (!backup.isEmpty())
        _unreadPath.clear();
    clearModifiedFlags();
    return true;
}

void QZStRootFolder::write(QTextStream& stream, int indent)
{
    Q_UNUSED(indent);
    stream << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    stream << "<!DOCTYPE objects SYSTEM \"" << installDir() << QDir::separator() << "lib" << QDir::separator()
           << "project.dtd\" >\n";
    stream << "<objects>\n";
    // The folder has to be written before the version element, because open() rejects a document
    // whose first child element is not a folder.
    QZStFolder::write(stream, 1);
    toStream(stream, "version_file", QStringLiteral("1"), 1);
    stream << "</objects>\n";
}

void QZStRootFolder::close()
{
    if (!_opened)
        return;
    stopTaggingInformation();
    // Leaves an empty view; initGlobal() then puts the fixed folders back and clears `_opened`, so
    // a second close() returns at once.
    deleteAll();
    initGlobal();
}

void QZStRootFolder::deleteAll()
{
    // With the flag set, childRemoveEvent() skips the walk for each deleted item. The indexes are
    // emptied before the deletion, so they hold no pointers to destroyed items.
    _bulk = true;
    clearIndex();
    deleteChildren();
    _bulk = false;
}

void QZStRootFolder::clearModifiedFlags()
{
    for (QZStData* d : childrenOfClass(nullptr, true))
        d->setModified(false);
    setModified(false);
}

// --- Rebuilding the file list ---

void QZStRootFolder::normalize()
{
    QZStProject* p = _project;
    if (!p)
        return;
    deleteAllFiles();
    QZStFolder* sources = nullptr;
    QZStFolder* scripts = nullptr;
    QHash<QZStFolder*, QZStFile*> lastAdded;
    for (QZStData* d : p->childrenOfClass("QZStNodeFileRef", true)) {
        auto* ref = static_cast<QZStNodeFileRef*>(d);
        // The recursive search can also meet references that belong to another project; their
        // files are left out.
        if (ref->project() != p)
            continue;
        const QString key = ref->fileKey();
        // Several references may name one file: the first adds it, and the later ones find it here
        // and are skipped.
        if (isIn(key))
            continue;
        QZStFolder* target = nullptr;
        if (!ref->inherits("QZStNodeTestScript")) {
            if (!sources)
                sources = sourceFolder();
            // A reference that is not a test script falls back to the root when no source folder
            // takes its key; a test script falls back to the script folder.
            target = sources->accept(key);
            if (!target)
                target = this;
        } else {
            if (!scripts)
                scripts = scriptFolder();
            target = scripts->accept(key);
            if (!target)
                target = scripts;
        }
        QZStData* after = lastAdded.value(target);
        // The remembered file is a shortcut for last(). It holds only while that file is still a
        // child of the target with no sibling behind it; otherwise last() is asked again.
        if (!after || after->parent() != target || after->nextSibling())
            after = target->last();
        auto* file = new QZStFile(key, target, after);
        if (ref->inherits("QZStNodeJavaTestingScript"))
            file->setQualifier(0x10000);
        target->addChild(file, file->previousSibling());
        if (file->parent() == target)
            lastAdded.insert(target, file);
    }
}

void QZStRootFolder::rebuildFromProject()
{
    const int answer = QZMessageBox::information(
        mainWindow(), !QZStProject::modeBatch(), hostCaption(),
        tr("Project %1\nThis process deletes the files that are not yet referenced in the test.\nDo you want to "
           "continue?",
           "Message Box Information Text, %1 is the root folder name")
            .arg(name()),
        QZMessageBox::Yes | QZMessageBox::Default, QZMessageBox::No | QZMessageBox::Escape);
    // The answer can carry the Default or Escape flag along with the button, so it is masked
    // before the comparison. Any answer but Yes leaves the list alone.
    if ((answer & QZMessageBox::ButtonMask) == QZMessageBox::Yes)
        normalize();
}

void QZStRootFolder::clearDependency()
{
    dependencyFolder()->deleteAllFiles();
}

// --- The index of files by key ---

void QZStRootFolder::indexFile(QZStFile* file)
{
    const QZStData* d = file;
    // Keys are cleaned here and in indexedFile() alike, so "src/./a.c" and "src/a.c" meet in one
    // entry.
    const QString key = QDir::cleanPath(file->fileKey());
    const auto known = _keyOf.constFind(d);
    if (known != _keyOf.constEnd()) {
        // Indexing a file again under the same key changes nothing, which keeps its pointer from
        // being listed twice. Under a new key it first leaves the old list, and a list that
        // becomes empty is erased.
        if (known.value() == key)
            return;
        const QString old = known.value();
        auto it = _byKey.find(old);
        if (it != _byKey.end()) {
            it->removeOne(d);
            if (it->isEmpty())
                _byKey.erase(it);
        }
    }
    _keyOf.insert(d, key);
    _byKey[key].append(const_cast<QZStData*>(d));
}

// An added item may bring a whole subtree, so its descendants are indexed too. Function tags are
// passed over until function() has built their index, which then collects them itself.
void QZStRootFolder::indexTree(QZStData* top)
{
    if (auto* f = qobject_cast<QZStFile*>(top))
        indexFile(f);
    else if (_functionsKnown && qobject_cast<QZStAFunctionTag*>(top))
        indexFunction(top, static_cast<QZStATag*>(top)->qualifiedName());
    for (QZStData* c = top->firstChild(); c; c = c->nextSibling())
        indexTree(c);
}

namespace {

// Drops `d` from an index and from its reverse map (what `d` is indexed under).
void unindexOne(QHash<QString, QList<QZStData*>>& index, QHash<const QZStData*, QString>& keyOf, const QZStData* d)
{
    // The reverse map supplies the key, because an item being destroyed can no longer be asked for
    // its own. It is erased last, since its value is still needed to find the list.
    const auto known = keyOf.constFind(d);
    if (known == keyOf.constEnd())
        return;
    auto it = index.find(known.value());
    if (it != index.end()) {
        it->removeOne(const_cast<QZStData*>(d));
        if (it->isEmpty())
            index.erase(it);
    }
    keyOf.erase(known);
}

} // namespace

// Only pointers are compared here: `top` may already be in its destructor.
void QZStRootFolder::unindexTree(const QZStData* top)
{
    if (_keyOf.isEmpty() && _functionNameOf.isEmpty())
        return;
    unindexOne(_functions, _functionNameOf, top);
    unindexOne(_byKey, _keyOf, top);
    for (const QZStData* c = top->firstChild(); c; c = c->nextSibling())
        unindexTree(c);
}

void QZStRootFolder::clearIndex()
{
    _byKey.clear();
    _keyOf.clear();
    _functionsKnown = false;
    _functions.clear();
    _functionNameOf.clear();
}

// Also moves a tag already indexed under another name. Does nothing before the function index
// exists or during a bulk deletion.
void QZStRootFolder::indexFunction(QZStData* tag, const QString& name)
{
    if (!_functionsKnown || _bulk)
        return;
    const auto known = _functionNameOf.constFind(tag);
    if (known != _functionNameOf.constEnd()) {
        if (known.value() == name)
            return;
        auto it = _functions.find(known.value());
        if (it != _functions.end()) {
            it->removeOne(tag);
            if (it->isEmpty())
                _functions.erase(it);
        }
    }
    _functionNameOf.insert(tag, name);
    _functions[name].append(tag);
}

QZStATag* QZStRootFolder::function(const QString& qualified, int bits)
{
    if (!_functionsKnown && !_bulk) {
        // Must be set before the loop, because indexFunction() returns at once while it is false.
        _functionsKnown = true;
        for (QZStData* d : childrenOfClass("QZStAFunctionTag", true))
            indexFunction(d, static_cast<QZStATag*>(d)->qualifiedName());
    }
    // Reached only during a bulk deletion, when no index may be built: the tree is searched
    // directly instead.
    if (!_functionsKnown) {
        for (QZStData* d : childrenOfClass("QZStAFunctionTag", true)) {
            auto* t = static_cast<QZStATag*>(d);
            if ((t->qualifier() & bits) && t->qualifiedName() == qualified)
                return t;
        }
        return nullptr;
    }
    QZStData* best = nullptr;
    for (QZStData* d : _functions.value(qualified)) {
        auto* t = static_cast<QZStATag*>(d);
        // One common bit is enough: a qualifier of 0x2 passes for bits 0x3, and bits of 0 match
        // nothing. The name is compared with the tag's current one, so an entry filed under an
        // outdated name is not returned. The lists are in order of insertion, so precedes() picks
        // the first in the tree.
        if ((t->qualifier() & bits) && t->qualifiedName() == qualified && (!best || precedes(this, d, best)))
            best = d;
    }
    return static_cast<QZStATag*>(best);
}

QZStFile* QZStRootFolder::indexedFile(const QString& key, const QZStData* within) const
{
    const auto it = _byKey.constFind(QDir::cleanPath(key));
    if (it == _byKey.constEnd())
        return nullptr;
    QZStData* best = nullptr;
    for (QZStData* f : it.value()) {
        if (within) {
            const QZStData* p = f->parent();
            // Climbs from the file until it meets `within` or this root; stopping at the root
            // keeps the climb from going on into the project. A file outside `within` is skipped,
            // and a null `within` accepts the whole view.
            while (p && p != within && p != this)
                p = p->parent();
            if (p != within)
                continue;
        }
        if (!best || precedes(this, f, best))
            best = f;
    }
    return static_cast<QZStFile*>(best);
}

void QZStRootFolder::childAddEvent(QZStData* added)
{
    QZStFolder::childAddEvent(added);
    if (!_bulk && added)
        indexTree(added);
}

void QZStRootFolder::childRemoveEvent(QZStData* removed)
{
    // The subtree is unindexed while its child links can still be followed, so the items below
    // `removed` leave the indexes as well.
    QZStFolder::childRemoveEvent(removed);
    if (!_bulk && removed)
        unindexTree(removed);
}

// --- Item ---

QZStProject* QZStRootFolder::rootProject()
{
    return _project ? _project->rootProject() : nullptr;
}

QZStData* QZStRootFolder::root()
{
    return _project ? _project->root() : nullptr;
}

// Overridden because the base was constructed without a parent: climbing from an item of the view
// continues into the project, and gives null when there is none.
QZStData* QZStRootFolder::parent() const
{
    return _project.data();
}

QMenu* QZStRootFolder::popupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The slots are named as strings and matched at run time, so renaming one without changing its
    // entry here still compiles but leaves the entry without effect.
    addCommand(menu, QIcon(pixmap(QStringLiteral("folder_xpm"))), menuText("Ne&w Folder..."), this, SLOT(addFolder()));
    addCommand(menu, QIcon(), menuText("Add &Files to Folder..."), this, SLOT(addFiles()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("&Refresh Information"), this, SLOT(taggingInformation()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("Clear Dependency Files"), this, SLOT(clearDependency()));
    addCommand(menu, QIcon(), menuText("Rebuild the Project File List"), this, SLOT(rebuildFromProject()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("Proper&ties"), this, SLOT(properties()));
    return menu;
}
