/*
 * Implements a folder node of a project tree that sorts files into itself or its sub folders by
 * wildcard filters and keeps their information up to date. Added paths are turned into keys,
 * checked against the whole project, then handed to the deepest folder whose filter matches. A
 * timer per folder looks for changed files and starts an analysis; the analysis object is shared
 * by all folders, so one folder's run holds off the others. XML reading and writing mirror each
 * other and recurse through the children.
 */
#include "qzstfolder.h"

#include "qzfileutil.h"
#include "qzmessagebox.h"
#include "qzpropertyattrlineedit.h"
#include "qzproperty.h"
#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstfileanalyse.h"
#include "qzstfolderdialog.h"
#include "qzstobjectmenu.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstrootfolder.h"
#include "studiointerface.h"

#include <QDir>
#include <QDomElement>
#include <QDropEvent>
#include <QFileDialog>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTextStream>
#include <QTimerEvent>

// Static, so there is one slot for the whole program. As a QPointer it turns null by itself when
// the analysis object is deleted, and that is how taggingInProgress() learns that the slot is free
// again.
QPointer<QObject> QZStFolder::_fileAnalyse;

using namespace QZStObjectMenu;

namespace {

// Where the "Add files" dialog starts and the filter chosen last, kept for the program run.
QString _startPath;
QString _selectedFilter;

// Looks the text up in the translation context of QZStFolder with the fixed disambiguation "Menu
// Item Text"; a translation entry must carry both to be found.
QString menuText(const char* text)
{
    return QZStFolder::tr(text, "Menu Item Text");
}

// The files of a subtree that lie in no other file, which deletes them with itself.
void outerFiles(const QZStData* parent, QList<QZStFile*>& out)
{
    for (QZStData* c = parent->firstChild(); c; c = c->nextSibling()) {
        // The walk does not go below a file. If file A contains file B, the list gets A alone;
        // listing B too would make deleteAllFiles() delete it a second time.
        if (auto* f = qobject_cast<QZStFile*>(c))
            out << f;
        else
            outerFiles(c, out);
    }
}

} // namespace

// --- Construction ---

QZStFolder::QZStFolder(const QString& name, QZStData* parent, QZStData* after)
    : QZStData(name, pixmap(QStringLiteral("folder_xpm")), parent, after)
{
    initGlobal();
}

QZStFolder::QZStFolder(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after)
    : QZStData(name, icon, parent, after)
{
    initGlobal();
}

// The base class reads the first child element, which is where write() puts the base data, while
// init() gets the whole folder element. The icon is not part of what is read here, so it is set by
// hand.
QZStFolder::QZStFolder(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStData(element.firstChildElement(), version, parent, after)
{
    _pixmap = pixmap(QStringLiteral("folder_xpm"));
    init(element, version);
    initGlobal();
}

QZStFolder::QZStFolder(QZRes* res, QZStData* parent, QZStData* after) : QZStData(res, parent, after)
{
    _pixmap = pixmap(QStringLiteral("folder_xpm"));
    init(res);
    initGlobal();
}

QZStFolder::~QZStFolder()
{
    // The running analysis may end while the children are deleted below: it must not reach a
    // folder that is no longer one.
    if (_fileAnalyse)
        _fileAnalyse->disconnect(this);
}

// Common end of all four constructors. The timer started here drives timerEvent(), and its id is
// kept because it is compared there and killed when this folder starts an analysis.
void QZStFolder::initGlobal()
{
    _open = true;
    _automatic = true;
    _timerId = startTimer(5000);
    // Made in place under a folder without addChild(): that folder looks at its children again.
    if (auto* parentFolder = qobject_cast<QZStFolder*>(QZStData::parent()))
        parentFolder->_subFoldersKnown = false;
}

// Direct child folders, listed on first use and again after _subFoldersKnown was cleared. The
// result is a reference to the cache itself, so a caller must not add or remove sub folders of
// this folder while looping over it. Stale pointers may stay in the list after a removal, but it
// is cleared here before anything reads through them.
const QList<QZStData*>& QZStFolder::subFolders() const
{
    if (!_subFoldersKnown) {
        _subFolders.clear();
        for (QZStData* c = firstChild(); c; c = c->nextSibling())
            if (auto* sub = qobject_cast<QZStFolder*>(c))
                _subFolders << sub;
        _subFoldersKnown = true;
    }
    return _subFolders;
}

// A file, or an item whose parent is another folder, leaves the list as valid as it was, so the
// flag is cleared just for a direct sub folder.
void QZStFolder::childAddEvent(QZStData* added)
{
    QZStData::childAddEvent(added);
    if (added && added->parent() == this && qobject_cast<QZStFolder*>(added))
        _subFoldersKnown = false;
}

// `removed` may already be in its destructor: it is only compared.
void QZStFolder::childRemoveEvent(QZStData* removed)
{
    QZStData::childRemoveEvent(removed);
    // A folder added since the last listing is not found here, which does no harm: childAddEvent()
    // or initGlobal() has already cleared the flag.
    if (_subFolders.contains(removed))
        _subFoldersKnown = false;
}

// --- Filters and files ---

void QZStFolder::setFilters(const QString& filters)
{
    _filter = filters;
}

const QList<QRegularExpression>& QZStFolder::patterns() const
{
    const QString& filter = _filter.value();
    // The text is compared instead of relying on setFilters() to reset a flag, since the property
    // editor holds a pointer to _filter and init() also writes it directly.
    if (!_compiled || filter != _compiledFilter) {
        _patterns.clear();
        // Matched against the key without its leading "./"; a piece without "/" also takes the
        // file name in any directory.
        for (QString piece : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            while (piece.startsWith(QLatin1String("./")))
                piece.remove(0, 2);
            if (piece.isEmpty())
                continue;
            _patterns << QZFileUtil::wildcardToRegularExpression(piece, Qt::CaseInsensitive, true);
            if (!piece.contains(QLatin1Char('/')))
                _patterns << QZFileUtil::wildcardToRegularExpression(QStringLiteral("*/") + piece,
                                                                     Qt::CaseInsensitive, true);
        }
        _compiledFilter = filter;
        _compiled = true;
    }
    return _patterns;
}

// Depth first: sub folders are asked before this folder, in child order, and the first match wins.
// With "*.c" here and "test_*.c" in a sub folder, "./test_a.c" goes to the sub folder and
// "./main.c" stays here. Null means that no filter in the subtree matches; addFiles() then falls
// back to the folder it was called on.
QZStFolder* QZStFolder::accept(const QString& name)
{
    for (QZStData* sub : subFolders())
        if (QZStFolder* taker = static_cast<QZStFolder*>(sub)->accept(name))
            return taker;
    QStringView key(name);
    while (key.startsWith(QLatin1String("./")))
        key = key.mid(2);
    for (const QRegularExpression& re : patterns())
        if (re.match(key).hasMatch())
            return this;
    return nullptr;
}

QList<QZStFile*> QZStFolder::files() const
{
    QList<QZStFile*> out;
    for (QZStData* d : childrenOfClass("QZStFile", true))
        out << static_cast<QZStFile*>(d);
    return out;
}

// Direct sub folders, not the whole subtree. The cast is valid because subFolders() lists nothing
// that failed the qobject_cast.
QList<QZStFolder*> QZStFolder::folders() const
{
    QList<QZStFolder*> out;
    for (QZStData* sub : subFolders())
        out << static_cast<QZStFolder*>(sub);
    return out;
}

// Finds a file by key in one of three ways: the root folder asks its own index, a folder below a
// root asks that index and passes itself along, and a folder with no root above it compares the
// keys one by one with isEqualKeys(). A folder without children answers null at once.
QZStFile* QZStFolder::isIn(const QString& key) const
{
    if (!firstChild())
        return nullptr;
    const QZStRootFolder* root = qobject_cast<const QZStRootFolder*>(this);
    if (root)
        return root->indexedFile(key, nullptr);
    if ((root = static_cast<QZStRootFolder*>(parentOfClass("QZStRootFolder"))))
        return root->indexedFile(key, this);
    for (QZStData* d : childrenOfClass("QZStFile", true))
        if (QZStFile::isEqualKeys(static_cast<QZStFile*>(d)->fileKey(), key))
            return static_cast<QZStFile*>(d);
    return nullptr;
}

// Returns the files already known, each once, followed by the new ones, so the order may differ
// from that of the paths. For a.c and b.c with b.c known, the result is b.c, a.c. Empty paths are
// skipped.
QList<QZStFile*> QZStFolder::addFiles(const QStringList& paths, bool quiet)
{
    QList<QZStFile*> existing;
    QList<QZStFile*> created;
    QSet<QZStFile*> listed;
    QStringList duplicates;
    QZStProject* p = project();
    // Searching from the root folder makes a file count as a duplicate wherever it sits in the
    // project, not just below this folder.
    const QZStFolder* view = p && p->rootFolder() ? p->rootFolder() : this;
    // The last child of each folder that received a file, so that appending stays cheap.
    QHash<QZStFolder*, QZStFile*> lastAdded;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        const QString key = QZStFile::normalizedKey(determineRelativePathFile(path));
        if (QZStFile* known = view->isIn(key)) {
            duplicates << key;
            if (!listed.contains(known)) {
                listed.insert(known);
                existing << known;
            }
            continue;
        }
        QZStFolder* target = accept(key);
        if (!target)
            target = this;
        // The remembered file serves as the insertion point while it is still the last child of
        // the target. If it was moved or something now follows it, the end is looked up again.
        QZStData* after = lastAdded.value(target);
        if (!after || after->parent() != target || after->nextSibling())
            after = target->last();
        auto* f = new QZStFile(key, target, after);
        // The constructor was already given the parent and the position; passing the current
        // previous sibling asks addChild() for that same place.
        target->addChild(f, f->previousSibling());
        if (f->parent() == target)
            lastAdded.insert(target, f);
        // Entered as well so that a path repeated in the same call, once found by isIn(), is not
        // returned a second time among the existing files.
        listed.insert(f);
        created << f;
    }
    if (!quiet && !duplicates.isEmpty())
        QZMessageBox::warning(mainWindow(), !QZStProject::modeBatch(), hostCaption(),
                              tr("%1\nThese files already exist.\nThey cannot be added.",
                                 "Message Box Warning Text, %1 is the files names list")
                                  .arg(duplicates.join(QLatin1Char('\n'))));
    return existing + created;
}

// Gives the known file when the path is already in the project, otherwise the new one; null comes
// from an empty path. One path yields at most one entry, so first() is unambiguous.
QZStFile* QZStFolder::addFile(const QString& path, bool quiet)
{
    const QList<QZStFile*> files = addFiles(QStringList{path}, quiet);
    return files.isEmpty() ? nullptr : files.first();
}

void QZStFolder::deleteAllFiles()
{
    // The running analysis still refers to its files.
    stopTaggingInformation();
    // Collected before deleting, because deleting a child during the walk would take its
    // nextSibling() link away. Sub folders stay, emptied of their files.
    QList<QZStFile*> doomed;
    outerFiles(this, doomed);
    qDeleteAll(doomed);
}

// --- Analysis ---

bool QZStFolder::automaticFileInformation() const
{
    QZStProjectPref* prefs = preferences();
    return prefs ? _automatic && prefs->autoTag() : _automatic;
}

bool QZStFolder::taggingInProgress()
{
    return !_fileAnalyse.isNull() || QZStFile::taggingRunning();
}

// Stops the shared analysis, whichever folder started it. The unfinished files are held back
// before stop(); since they still need an update, the next timer tick would otherwise start on
// them again.
void QZStFolder::stopTaggingInformation()
{
    auto* analysis = qobject_cast<QZStFileAnalyse*>(_fileAnalyse.data());
    if (!analysis)
        return;
    for (QZStFile* f : analysis->unfinishedFiles())
        f->holdBackUntilChanged();
    analysis->stop();
}

void QZStFolder::taggingInformation()
{
    taggingInformationFileList(files(), true, true);
}

// Does nothing while another analysis runs; the request is not queued. The folder's timer is
// killed for the duration and started again by taggingInformationTerminated(). The connections are
// made before start(), so that signals sent early are not missed.
void QZStFolder::taggingInformationFileList(const QList<QZStFile*>& files, bool cancelEnabled, bool force)
{
    if (taggingInProgress())
        return;
    if (_timerId)
        killTimer(_timerId);
    auto* analysis = new QZStFileAnalyse(files, cancelEnabled, true, force);
    _fileAnalyse = analysis;
    connect(analysis, &QZStFileAnalyse::analyseFinished, this, &QZStFolder::taggingInformationTerminated);
    connect(analysis, &QZStFileAnalyse::analyseStart, this, &QZStFolder::taggingStarted);
    QZStProject* p = project();
    QZStRootFolder* root = p ? p->rootFolder() : nullptr;
    // The root folder repeats the signals of an analysis started further down, for listeners
    // attached to the root alone. Its taggingTerminated signal is connected, not its slot, because
    // its own timer was not stopped. When this folder is the root, a second connection would send
    // the start signal twice.
    if (!inherits("QZStRootFolder") && root) {
        connect(analysis, &QZStFileAnalyse::analyseStart, root, &QZStFolder::taggingStarted);
        connect(analysis, &QZStFileAnalyse::analyseFinished, root, &QZStFolder::taggingTerminated);
    }
    analysis->start();
}

// The new timer makes the next check fall a full 5000 ms after the end of the analysis, however
// long it took.
void QZStFolder::taggingInformationTerminated()
{
    emit taggingTerminated();
    _timerId = startTimer(5000);
}

// Looks at direct child files alone, since each sub folder has its own timer for its files. Held
// back files are left out, which keeps a stopped analysis from resuming by itself.
QList<QZStFile*> QZStFolder::changedFiles() const
{
    QList<QZStFile*> out;
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        if (auto* f = qobject_cast<QZStFile*>(c); f && f->needUpdate() && !f->heldBack())
            out << f;
    return out;
}

// A tick that meets a running analysis is simply dropped. If two folders have changed files, the
// first to tick starts and the other tries again on its later ticks, once the slot is free.
void QZStFolder::timerEvent(QTimerEvent* event)
{
    if (taggingInProgress() || event->timerId() != _timerId || !automaticFileInformation())
        return;
    const QList<QZStFile*> changed = changedFiles();
    if (!changed.isEmpty())
        taggingInformationFileList(changed, false, true);
}

// --- Dialogs ---

void QZStFolder::addFiles()
{
    QZStProject* p = project();
    if (!p)
        return;
    // Each row puts one language first and the other three after it. Language types 1, 2, 4 and 8
    // choose rows 0 to 3; with another value, or without a configuration, just the three general
    // entries added below are offered.
    static const QList<QList<QZStFile::FileType>> byLanguage = {
        {QZStFile::CFiles, QZStFile::CppFiles, QZStFile::JavaFiles, QZStFile::AdaFiles},
        {QZStFile::CppFiles, QZStFile::CFiles, QZStFile::JavaFiles, QZStFile::AdaFiles},
        {QZStFile::AdaFiles, QZStFile::CFiles, QZStFile::CppFiles, QZStFile::JavaFiles},
        {QZStFile::JavaFiles, QZStFile::CFiles, QZStFile::CppFiles, QZStFile::AdaFiles},
    };
    QList<QZStFile::FileType> types;
    if (QZStConfiguration* c = p->currentConfiguration()) {
        switch (c->languageType()) {
        case 1:
            types = byLanguage.at(0);
            break;
        case 2:
            types = byLanguage.at(1);
            break;
        case 4:
            types = byLanguage.at(2);
            break;
        case 8:
            types = byLanguage.at(3);
            break;
        default:
            break;
        }
    }
    types << QZStFile::MatlabFiles << QZStFile::AllTestScripts << QZStFile::NoKnownType;
    QStringList filters;
    for (QZStFile::FileType t : std::as_const(types))
        filters += QZStFile::fileTypeFilter(t);

    if (_startPath.isEmpty())
        _startPath = QDir::currentPath();
    const QStringList chosen =
        QFileDialog::getOpenFileNames(mainWindow(), tr("Add files", "File Dialog Title"), _startPath,
                                      filters.join(QStringLiteral(";;")), &_selectedFilter);
    if (chosen.isEmpty())
        return;
    // This is a file path, not a directory; the Qt dialog accepts that and opens in the directory
    // of the file. A cancelled dialog returns earlier and keeps the previous start.
    _startPath = chosen.first();
    // Quiet, so files already in the project are passed over without a warning.
    addFiles(chosen, true);
}

void QZStFolder::addFolder()
{
    QZStProject* p = project();
    if (!p)
        return;
    QZStFolderDialog dialog(mainWindow());
    dialog.nameLine->clear();
    dialog.filtersLine->clear();
    dialog.okButton->setEnabled(false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.nameLine->text();
    // The name is searched from the root folder when there is one, and from this folder otherwise,
    // so the check is not tied to the place where the folder would go.
    const QZStData* view = p->rootFolder() ? static_cast<const QZStData*>(p->rootFolder()) : this;
    if (view->searchChildOfClass(name, "QZStFolder", true)) {
        const QString text = name + tr("\nThis folder already exists.\nIt cannot be added.", "Message Box Warning Text");
        QZMessageBox::warning(mainWindow(), !QZStProject::modeBatch(), hostCaption(), text);
        return;
    }
    auto* folder = new QZStFolder(name, this, nullptr);
    folder->setFilters(dialog.filtersLine->text());
    addChild(folder, nullptr);
}

// --- Item ---

QZPropertyGroup* QZStFolder::propertyGroup()
{
    QZPropertyGroup* group = QZStData::propertyGroup();
    // The editor works on _filter through its address and bypasses setFilters(); patterns()
    // notices the new text at its next call.
    auto* filter = new QZPropertyAttrLineEdit(QStringLiteral("filter"), &_filter);
    filter->setLabel(tr("Filters", "Property Text"));
    group->addChild(filter);
    return group;
}

bool QZStFolder::acceptDrop(QZStData* item) const
{
    if (!item)
        return false;
    if (item->inherits("QZStFile"))
        return true;
    // The root folder also inherits QZStFolder, so its exact class name has to be ruled out
    // separately.
    return item->inherits("QZStFolder") && qstrcmp(item->metaObject()->className(), "QZStRootFolder") != 0;
}

void QZStFolder::drop(QDropEvent* event)
{
    const QMimeData* mime = event ? event->mimeData() : nullptr;
    // Looks at the first format alone; value(0) gives an empty string when there is none, and the
    // drop then goes on to the base class.
    if (mime && mime->formats().value(0).contains(QLatin1String("item-copy-data")))
        return;
    QZStData::drop(event);
}

QMenu* QZStFolder::popupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    addCommand(menu, QIcon(pixmap(QStringLiteral("folder_xpm"))), menuText("Ne&w Folder..."), this, SLOT(addFolder()));
    addCommand(menu, QIcon(), menuText("Add &Files to Folder..."), this, SLOT(addFiles()));
    menu->addSeparator();
    QAction* refresh = addCommand(menu, QIcon(), menuText("&Refresh Information"), this, SLOT(taggingInformation()));
    // Evaluated once, when the menu is built. During an analysis the command would return without
    // effect.
    refresh->setEnabled(!taggingInProgress());
    menu->addSeparator();
    addSortEntry(menu, this, menuText("Sort Alphabetically"));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("Proper&ties"), this, SLOT(properties()));
    return menu;
}

QMenu* QZStFolder::addChildPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStFolder::addNextPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStFolder::viewPopupMenu(QWidget*)
{
    return nullptr;
}

void QZStFolder::localActionMenuItems(QMenu*) {}

QStringList QZStFolder::vcsItems()
{
    QStringList out;
    for (QZStFile* f : files())
        out << f->absolutePath();
    return out;
}

void QZStFolder::doubleClickAction() {}

// --- XML ---

void QZStFolder::init(const QDomElement& element, int version)
{
    if (!CHECK_TAG(element, "folder"))
        return;
    const QDomElement filters = element.firstChildElement(QStringLiteral("filters"));
    // The filters element is required: without it reading stops here and the children are not
    // created either. A missing folder_child element is accepted and means no children.
    if (!CHECK_TAG(filters, "filters"))
        return;
    _filter = xmlValueToString(filters.text());
    const QDomElement children = element.firstChildElement(QStringLiteral("folder_child"));
    if (!children.isNull())
        initChildren(children, version, QStringList{QStringLiteral("QZStFolder"), QStringLiteral("QZStFile")});
}

// Takes over the filter alone and creates no children. If the group or its entries are absent, the
// filter keeps its initial value.
void QZStFolder::init(QZRes* res)
{
    QZResGroup* group = res ? res->toResGroup() : nullptr;
    if (QZRes* entries = group ? group->child() : nullptr)
        readStrVal(entries, "filter", _filter);
}

void QZStFolder::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<folder>\n";
    // The base data must come first, because the reading constructor hands the first child element
    // to the base class. At indent 0 the base data and filters go to level 1 and the children to
    // level 2.
    QZStData::write(stream, indent + 1);
    toStream(stream, "filters", stringToXMLValue(_filter.value()), indent + 1);
    indentXML(stream, indent + 1);
    stream << "<folder_child>\n";
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        c->write(stream, indent + 2);
    indentXML(stream, indent + 1);
    stream << "</folder_child>\n";
    indentXML(stream, indent);
    stream << "</folder>\n";
}

// Switches off automatic starts for the root and the folders below it and returns the earlier
// flags; an analysis already running goes on. The plain flag is saved, not
// automaticFileInformation(), whose answer also depends on the preferences and would be written
// back as the folder's own setting.
QZStFolder::FolderSwitches QZStFolder::suspendAutomaticFileInformation(QZStFolder* root)
{
    FolderSwitches out;
    if (!root)
        return out;
    out.append({root, root->automaticFileInformationFlag()});
    for (QZStData* d : root->childrenOfClass("QZStFolder", true)) {
        auto* f = static_cast<QZStFolder*>(d);
        out.append({f, f->automaticFileInformationFlag()});
    }
    for (const auto& f : std::as_const(out))
        f.first->setAutomaticFileInformation(false);
    return out;
}

// Expects the list returned by suspendAutomaticFileInformation(). Nested calls must be undone in
// reverse order: the inner list holds false for all its folders, and the outer one the original
// values. Folders created in between are not listed and keep their own flag.
void QZStFolder::restoreAutomaticFileInformation(const FolderSwitches& switches)
{
    for (const auto& f : switches)
        if (f.first)
            f.first->setAutomaticFileInformation(f.second);
}
