/*
 * Ties a tree node to one file through its key, the absolute path computed from it, and the key
 * last agreed with the project's entry. A user's edit goes through setFileKey(), which finds the
 * entry by the old key and then tells it of the new one; a change coming from the entry uses
 * changeFileKey() alone. A plain relative key turns absolute when the node leaves its tree, and
 * normalizeKey() makes it relative again when it joins one. For a build, mustRebuilt() compares
 * the times of the recorded outputs with those of the file and its dependencies.
 */
#include "qzstnodefileref.h"

#include "qzfilestamp.h"
#include "qzfontmenuitem.h"
#include "qzlogging.h"
#include "qzpropertyattrpathitem.h"
#include "qzres.h"
#include "qzstfile.h"
#include "qzstnodemenu.h"
#include "qzstobjectmenu.h"
#include "qzstprjmacroanalyse.h"
#include "qzstproject.h"
#include "qzstpropertyfullpath.h"
#include "studiointerface.h"

#include <QDir>
#include <QFile>
#include <QDomElement>
#include <QFileInfo>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QTextStream>

#include <sys/stat.h>

using QZStObjectMenu::addCommand;
using QZStObjectMenu::addOpenWith;

namespace {

QString menuText(const char* text)
{
    return QZStNodeFileRef::tr(text, "Menu Item Text");
}

// The modification time of `path` in nanoseconds, -1 when there is no such file: one stat.
qint64 modified(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // Seconds are scaled before the nanoseconds are added: 2 s and 5 ns give 2000000005, so two
    // writes within one second can still be told apart.
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace

// The prerequisites of a dependency file in make's format, as the compiler writes it with
// -MMD: "target: first second \" lines; "\ " is a space of a name, "$$" a "$".
QStringList QZStNodeFileRef::dependencyFileInputs(const QByteArray& text)
{
    QStringList inputs;
    QByteArray word;
    bool afterColon = false;
    const auto flush = [&]() {
        if (!word.isEmpty() && afterColon)
            inputs << QFile::decodeName(word);
        word.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        const char next = i + 1 < text.size() ? text.at(i + 1) : '\0';
        // A backslash before a line end continues the rule. The line end is skipped with it, one
        // byte for "\n" and two for "\r\n"; otherwise the newline branch would end the rule here.
        if (c == '\\' && (next == '\n' || (next == '\r' && i + 2 < text.size() && text.at(i + 2) == '\n'))) {
            flush();
            i += next == '\r' ? 2 : 1;
        } else if (c == '\\' && (next == ' ' || next == '#')) {
            word += next;
            ++i;
        } else if (c == '$' && next == '$') {
            word += '$';
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            flush();
        } else if (c == '\n') {
            // A line end before the colon, such as a leading blank line, only clears the word and
            // the search for the rule goes on.
            flush();
            // Each rule names its target again; the first rule is the object's.
            if (afterColon)
                break;
        } else if (c == ':' && !afterColon && (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '\0')) {
            // The colon counts only before white space or the end of the text, so in "C:/x.o: x.c"
            // the first one stays part of the target's name. The target itself is no prerequisite
            // and is dropped.
            word.clear();
            afterColon = true;
        } else {
            word += c;
        }
    }
    // The text may end without a newline; the last word is still pending then.
    flush();
    return inputs;
}

// Every up-to-date check of a build asks each source's list again.
QStringList QZStNodeFileRef::dependencyFileInputsOf(const QString& path, const QString& dir)
{
    struct Known
    {
        QZFileStamp stamp;
        QStringList inputs;
    };
    // One cache for all nodes, which lives as long as the process.
    static QHash<QString, Known> known;
    // Relative names are resolved against `dir`, so one dependency file asked for from two
    // directories needs two entries.
    const QString key = path + QLatin1Char('\n') + dir;
    // Taken before the file is read: if the file is written in between, the entry holds the older
    // stamp, and the next call sees a difference and reads again.
    const QZFileStamp stamp = QZFileStamp::of(path);
    if (!stamp.exists()) {
        known.remove(key);
        return {};
    }
    auto it = known.find(key);
    if (it != known.end() && it->stamp == stamp)
        return it->inputs;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList inputs;
    for (const QString& d : dependencyFileInputs(file.readAll()))
        inputs << (QFileInfo(d).isAbsolute() ? d : QDir(dir).absoluteFilePath(d));
    // A file written again within the stamp's resolution would look unchanged: kept settled only.
    if (stamp.settled())
        known.insert(key, {stamp, inputs});
    else
        known.remove(key);
    return inputs;
}

namespace {

} // namespace

// --- Construction ---

QZStNodeFileRef::QZStNodeFileRef(QZStFile* file, const QPixmap& icon, QZStData* parent, QZStData* after)
    : QZStNode(file ? file->name() : QString(), icon, parent, after)
{
    initGlobal();
    // The key is taken just as the entry holds it, without normalizeKey(). A null file leaves the
    // node with an empty name, no key and no full path.
    if (file) {
        _fileKey = file->fileKey();
        _previousKey = _fileKey.value();
        _fullPath = file->absolutePath();
    }
}

QZStNodeFileRef::QZStNodeFileRef(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNode(element.firstChildElement(), version, parent, after)
{
    initGlobal();
    init(element, version);
    // Runs after init(), because the full path and the previous key are both derived from the key
    // just read.
    normalizeKey();
}

QZStNodeFileRef::QZStNodeFileRef(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNode(resource, parent, after)
{
    initGlobal();
    init(resource);
    normalizeKey();
}

void QZStNodeFileRef::initGlobal()
{
    // The name follows the key; changeFileKey() lifts this lock for its own rename.
    setRenameable(false);
}

void QZStNodeFileRef::normalizeKey()
{
    const QString key = _fileKey.value();
    // A key that starts with a macro has no leading slash and so counts as relative: its text
    // stays as it is, and only the full path gets the expansion. An absolute key becomes the full
    // path first and is then replaced by its relative form.
    if (QFileInfo(key).isRelative()) {
        _fullPath = absolutePath();
    } else {
        _fullPath = key;
        _fileKey = determineRelativePathFile(key);
    }
    _previousKey = _fileKey.value();
}

// --- The <nodefile_ref> element ---

void QZStNodeFileRef::init(const QDomElement& element, int version)
{
    Q_UNUSED(version);
    if (!CHECK_TAG(element, "nodefile_ref"))
        return;
    const QDomNode key = element.namedItem(QStringLiteral("filepath"));
    if (CHECK_TAG(key, "filepath"))
        _fileKey = QZStFile::normalizedKey(xmlValueToString(key.toElement().text()));
}

void QZStNodeFileRef::init(QZRes* resource)
{
    QZResGroup* group = resource ? resource->toResGroup() : nullptr;
    if (!group)
        return;
    QZStAttribute<QString> key;
    readStrVal(group->child(), "key", key);
    if (key.isSet())
        _fileKey = QZStFile::normalizedKey(key.value());
}

void QZStNodeFileRef::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<nodefile_ref>\n";
    QZStNode::write(stream, indent + 1);
    toStream(stream, "filepath", stringToXMLValue(_fileKey.value()), indent + 1);
    indentXML(stream, indent);
    stream << "</nodefile_ref>\n";
}

// --- Key and paths ---

void QZStNodeFileRef::setFileKey(const QString& key)
{
    // The property editor has already written the new text into the attribute.
    _fileKey = _previousKey;
    // file() searches by the path that _fileKey gives, so the lookup must come before
    // changeFileKey(); afterwards it would search for the new path and miss the entry to be told.
    QZStFile* entry = file();
    changeFileKey(key);
    if (entry)
        entry->referenceFileKeyChanged(this);
}

void QZStNodeFileRef::changeFileKey(const QString& key)
{
    _fileKey = key;
    _previousKey = key;
    _fullPath = determineAbsolutePathFile(key);
    // Renaming is allowed for just this one call, so that the name cannot drift from the key's
    // file name.
    setRenameable(true);
    setName(QFileInfo(key).fileName());
    setRenameable(false);
}

void QZStNodeFileRef::relocateFileKey(const QString& key, const QString& fullPath)
{
    changeFileKey(key);
    // Must follow changeFileKey(), which computes the full path from the node's present directory
    // and would overwrite the one given.
    _fullPath = fullPath;
}

void QZStNodeFileRef::restoreFileKey(const QString& key)
{
    // changeKeyToAbsoluteFilePath() alters only the attribute, so the full path and the previous
    // key need no restoring.
    _fileKey = key;
}

void QZStNodeFileRef::referencedFileKeyChanged(QZStFile* file)
{
    // Not setFileKey(), which would report the change back to the entry it came from.
    if (file)
        changeFileKey(file->fileKey());
}

QString QZStNodeFileRef::absolutePath()
{
    QZStPrjMacroAnalyse macros(this);
    return determineAbsolutePathFile(macros.analyse(_fileKey.value(), QString(), nullptr));
}

QString QZStNodeFileRef::relativePath()
{
    QZStPrjMacroAnalyse macros(this);
    return determineRelativePathFile(macros.analyse(_fileKey.value(), QString(), nullptr));
}

QZStFile* QZStNodeFileRef::file()
{
    QZStProject* p = project();
    return p ? p->file(absolutePath()) : nullptr;
}

QString QZStNodeFileRef::fileType() const
{
    // "a.tar.gz" gives "TAR.GZ", and a name without a dot gives an empty string.
    return QFileInfo(_fileKey.value()).completeSuffix().toUpper();
}

int QZStNodeFileRef::languageType() const
{
    return QZStFile::languageType(_fileKey.value());
}

// Macros are expanded, so that a copy names the same file wherever it is pasted.
void QZStNodeFileRef::changeKeyToAbsoluteFilePath()
{
    _fileKey = absolutePath();
}

void QZStNodeFileRef::changeKeyToRelativeFilePath()
{
    _fileKey = determineRelativePathFile(_fileKey.value());
}

// --- Re-parenting ---

void QZStNodeFileRef::parentRemoved(QZStData* parent)
{
    Q_UNUSED(parent);
    // Uses the stored full path instead of resolving the key again, so the result does not depend
    // on the directory the node has now.
    _fileKey = _fullPath;
}

void QZStNodeFileRef::parentAdded(QZStData* parent)
{
    Q_UNUSED(parent);
    // The key is derived from the full path, and then the full path again from the new key, so
    // that the two agree in the new place.
    _fileKey = determineRelativePathFile(_fullPath);
    _fullPath = determineAbsolutePathFile(_fileKey.value());
}

void QZStNodeFileRef::addedInto()
{
    qCDebug(gravikBuildLog, "QZStNodeFileRef::added called");
    qCDebug(gravikBuildLog, "_fullPath = %s", _fullPath.toLocal8Bit().constData());
    parentAdded(parent());
    qCDebug(gravikBuildLog, "_fileKey = %s", _fileKey.value().toLocal8Bit().constData());
}

void QZStNodeFileRef::takeAbsoluteKey()
{
    const QString key = _fileKey.value();
    // Without a project there is no place to resolve against, an absolute key needs no change, and
    // a key with "$$" keeps its macro instead of being frozen to one expansion.
    if (!project() || !QFileInfo(key).isRelative() || key.contains(QLatin1String("$$")))
        return;
    _fullPath = determineAbsolutePathFile(key);
    _fileKey = _fullPath;
    _previousKey = _fullPath;
}

void QZStNodeFileRef::addEvent()
{
    QZStNode::addEvent();
    // After the base has handled the event, so that the key is made relative to the new place. A
    // key "./a.c" that left "/p/x" as "/p/x/a.c" can become "../x/a.c" in "/p/y".
    normalizeKey();
}

void QZStNodeFileRef::removeEvent()
{
    // Before the base handles the removal, because resolving the key needs the project and the old
    // directory.
    takeAbsoluteKey();
    QZStNode::removeEvent();
}

void QZStNodeFileRef::parentAddEvent(QZStData* added)
{
    QZStNode::parentAddEvent(added);
    normalizeKey();
}

void QZStNodeFileRef::parentRemoveEvent(QZStData* removed)
{
    takeAbsoluteKey();
    QZStNode::parentRemoveEvent(removed);
}

// --- Copy, drag and drop, children ---

void QZStNodeFileRef::copy()
{
    // The key is swapped for the absolute path only while the base copies the node. Assigning the
    // attribute directly avoids the rename that changeFileKey() does, and the node ends with the
    // key it had.
    const QString key = _fileKey.value();
    _fileKey = absolutePath();
    QZStData::copy();
    _fileKey = key;
}

QMimeData* QZStNodeFileRef::dragObject(bool copy, QWidget* source)
{
    const QString key = _fileKey.value();
    // The same swap as in copy(): the base has to build the drag data before the key is put back.
    _fileKey = absolutePath();
    QMimeData* drag = QZStData::dragObject(copy, source);
    _fileKey = key;
    return drag;
}

bool QZStNodeFileRef::acceptDrop(QZStData* data) const
{
    if (!data || data == this)
        return false;
    if (data->inherits("QZStNodeUser"))
        return true;
    // Matches what addChild() can place: an external command below this node, another file
    // reference beside it.
    return data->inherits("QZStNodeFileRef") && !data->inherits("QZStNodeVirtualTester");
}

void QZStNodeFileRef::addChild(QZStData* child, QZStData* after)
{
    if (!child || child == this)
        return;
    if (child->inherits("QZStNodeUser")) {
        QZStData::addChild(child, after);
        return;
    }
    if (child->inherits("QZStNodeFileRef")) {
        // `after` belongs to this node's children and means nothing in the parent's list, so the
        // reference goes right after this node. Without a parent it is added nowhere.
        if (QZStData* p = parent())
            p->addChild(child, this);
    }
}

void QZStNodeFileRef::remove()
{
    qCDebug(gravikBuildLog, "QZStNodeFileRef::remove called");
    qCDebug(gravikBuildLog, "_fullPath = %s", _fullPath.toLocal8Bit().constData());
    QZStData::remove();
}

// --- Build ---

bool QZStNodeFileRef::isNodeExecutable()
{
    return false;
}

bool QZStNodeFileRef::mustRebuilt()
{
    // The node's own rule comes first, since it can settle the matter without looking at any file.
    if (QZStNode::mustRebuilt())
        return true;
    QStringList outputs;
    outFileNamesOutOf(QStringLiteral("DUM"), outputs);
    // With no output recorded there is nothing to compare, so the node counts as not built.
    if (outputs.isEmpty())
        return true;

    QStringList inputs{absolutePath()};
    QZStProject* p = project();
    // The file itself is always the first input, even without a project or an entry; an entry adds
    // the dependencies it knows.
    if (QZStFile* entry = p ? p->file(inputs.first()) : nullptr)
        for (const QString& d : entry->dependencies())
            inputs << determineAbsolutePathFile(d);
    // The compiler's own list of the last compile, whether or not the object view knows the file.
    QStringList dependencyFiles;
    // Names in these files are resolved against the node's directory, and paths already listed are
    // left out, so that a header known to both sources is not checked twice.
    outFileNames(QStringLiteral("DEP"), dependencyFiles);
    for (const QString& f : std::as_const(dependencyFiles))
        for (const QString& path : dependencyFileInputsOf(determineAbsolutePathFile(f), directory()))
            if (!inputs.contains(path))
                inputs << path;
    QList<qint64> inputTimes;
    // Read once before the loop, since every output is compared with every input. The list runs
    // parallel to `inputs`, index by index.
    inputTimes.reserve(inputs.size());
    for (const QString& in : std::as_const(inputs))
        inputTimes << modified(in);

    for (const QString& out : std::as_const(outputs)) {
        const QString output = determineAbsolutePathFile(out);
        const qint64 outTime = modified(output);
        for (int i = 0; i < inputs.size(); ++i) {
            // Equal times count as up to date: an output at 100 passes an input at 100 but not one
            // at 101. A missing output (-1) fails against the first input that exists; if no input
            // exists, no output is found older.
            const qint64 inTime = inputTimes.at(i);
            // A missing input makes no output older; a missing output is older than any input.
            if (inTime < 0 || (outTime >= 0 && outTime >= inTime))
                continue;
            qCDebug(gravikBuildLog, "QZStNodeFileRef::mustRebuilt %s < %s", output.toLocal8Bit().constData(),
                    inputs.at(i).toLocal8Bit().constData());
            return true;
        }
    }
    return false;
}

// --- Property panel ---

QZPropertyGroup* QZStNodeFileRef::propertyGroup()
{
    QZPropertyGroup* group = QZStNode::propertyGroup();
    // Both items work on the same attribute; the full path is read-only and depends on the key
    // item, so it follows an edit of the key.
    auto* key = new QZPropertyAttrPathItem(QStringLiteral("fileKey"), &_fileKey);
    key->setLabel(tr("Relative path", "Property Name"));
    key->setFileDialogMode(QZFileDialogMode::ExistingFile);
    group->addChild(key);
    auto* full = new QZStPropertyFullPath(this, QStringLiteral("fullPath"), &_fileKey);
    full->setLabel(tr("Full path", "Property Name"));
    full->setReadOnly(true);
    full->setDependsOn(key);
    group->addChild(full);
    return group;
}

void QZStNodeFileRef::propertyModified(QZProperty* property)
{
    if (property && property->name() == QLatin1String("fileKey")) {
        // The edit goes through setFileKey(), so that the project's entry and its other references
        // follow; the base handles the remaining properties only.
        setFileKey(property->value().toString());
        setModified(true);
        return;
    }
    QZStNode::propertyModified(property);
}

// --- Actions and menus ---

void QZStNodeFileRef::edit()
{
    editFile(absolutePath(), 0);
}

void QZStNodeFileRef::doubleClickAction()
{
    edit();
}

QStringList QZStNodeFileRef::vcsItems()
{
    return QStringList{absolutePath()};
}

QMenu* QZStNodeFileRef::popupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // Both submenus are built first with the menu as parent, so deleting the menu below frees
    // whichever was made.
    QMenu* child = addChildPopupMenu(menu);
    QMenu* next = addNextPopupMenu(menu);
    // Both calls are virtual, and an override may return null; the node then has no context menu
    // at all.
    if (!child || !next) {
        delete menu;
        return nullptr;
    }

    QFont bold = menu->font();
    bold.setWeight(QFont::Bold);
    auto* open = new QZFontMenuItem(menuText("&Open"), bold, menu);
    connect(open, SIGNAL(triggered()), this, SLOT(edit()));
    menu->addAction(open);
    addOpenWith(menu, absolutePath(), menuText("Open &with"));
    menu->addSeparator();

    localActionMenuItems(menu);
    addCommand(menu, QIcon(), menuText("&Settings..."), this, SLOT(settings()));
    menu->addSeparator();

    QZStProject* top = rootProject();
    // While the root project runs, the submenus that add nodes stay visible but disabled.
    const bool projectRuns = top && top->isRunning();
    child->setTitle(menuText("&Add Child"));
    menu->addMenu(child)->setEnabled(!projectRuns);
    next->setTitle(menuText("A&ppend"));
    menu->addMenu(next)->setEnabled(!projectRuns);
    QZStNodeMenu::addTail(menu, this, projectRuns);
    return menu;
}

QMenu* QZStNodeFileRef::addChildPopupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    addCommand(menu, QIcon(), menuText("External command..."), this, SLOT(addUserNode()));
    return menu;
}

QMenu* QZStNodeFileRef::addNextPopupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    addCommand(menu, QIcon(), menuText("Files..."), this, SLOT(appendFiles()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("External command..."), this, SLOT(appendUserNode()));
    return menu;
}

QMenu* QZStNodeFileRef::viewPopupMenu(QWidget*)
{
    return nullptr;
}

void QZStNodeFileRef::localActionMenuItems(QMenu* menu)
{
    if (!menu)
        return;
    // Here the node's own running state decides, not the project's as in popupMenu().
    const bool running = isRunning();
    QAction* compile = addCommand(menu, QIcon(pixmap(QStringLiteral("make_xpm"))),
                                  tr("Co&mpile %1", "Menu Item Text, %1 is the node name").arg(name()), this,
                                  SLOT(rebuild()));
    compile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    compile->setEnabled(!running);
    addCommand(menu, QIcon(pixmap(QStringLiteral("clean_xpm"))), menuText("&Clean"), this, SLOT(clean()))
        ->setEnabled(!running);
    menu->addSeparator();
}
