/*
 * Classifies file names by wildcard tables and keeps a project's file entry in step with its test
 * nodes, the disk and the saved project. Test nodes are tied to an entry by key alone, so a key
 * change first collects the nodes that match the old key, then re-keys the entry, then tells the
 * nodes. The tags below the entry are picked by class name and qualifier bits, and the links
 * between function declarations and bodies lead to the related headers and sources. The kind of a
 * file steers its language, those related files and its menu. A time stamp held to the second
 * tells whether the file must be analysed again.
 */
#include "qzstfile.h"

#include "qzfileutil.h"
#include "qzfontmenuitem.h"
#include "qzmessagebox.h"
#include "qzpropertyattrlineedit.h"
#include "qzproperty.h"
#include "qzres.h"
#include "qzstafunctiontag.h"
#include "qzstfolder.h"
#include "qzstnodefileref.h"
#include "qzstobjectmenu.h"
#include "qzstprjmacroanalyse.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstrootfolder.h"
#include "studiointerface.h"

#include <QDir>
#include <QDomElement>
#include <QFileInfo>
#include <QIcon>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <functional>

using namespace QZStObjectMenu;

namespace {

// A row has no number of its own: its position in tables() is its FileType value.
struct Table
{
    const char* label;
    QList<const char*> patterns;
};

// The label and the wildcard patterns of each fixed kind, by value.
const QList<Table>& tables()
{
    // The rows must stay in the order of the FileType enumerators, because fileType() and
    // fileTypeFilter() use the enumerator as index. Row 10 is CFiles, for example; a row inserted
    // before it would make every later kind answer with its neighbour's patterns.
    static const QList<Table> t = {
        {"Project", {"*.gvp"}},
        {"IDE Project", {"*.dsp"}},
        {"Workspace", {"*.gvw"}},
        {"All Test Scripts", {"*.zod", "*.zoc", "*.zdl", "*.zsb", "*.zut", "*.zsy"}},
        {"Test Reports", {"*.zrd"}},
        {"C and Ada Test Scripts", {"*.zut"}},
        {"System Testing Scripts", {"*.zsy"}},
        {"System Testing Supervision Scripts", {"*.zsv"}},
        {"C++ Test Scripts", {"*.zod", "*.zoc", "*.zdl", "*.zsb"}},
        {"Header Files", {"*.h", "*.hh", "*.hpp", "*.hxx", "*.H"}},
        {"All C Files", {"*.c"}},
        {"All C and Header Files", {"*.c", "*.h", "*.hh", "*.hpp", "*.hxx", "*.H"}},
        {"All C++ Files", {"*.cpp", "*.cxx", "*.cc", "*.CC", "*.C", "*.c"}},
        {"All C++ and Header Files", {"*.cpp", "*.cxx", "*.cc", "*.CC", "*.C", "*.c", "*.h", "*.hh", "*.hpp", "*.hxx", "*.H"}},
        {"All Ada Files", {"*.ada", "*.adb", "*.ads"}},
        {"All Java Files", {"*.java"}},
        {"Matlab Files", {"*.mat", "*.mdl"}},
        {"Makefile", {"Makefile*", "makefile*", "*.mak", "*.mk"}},
        {"System Testing Supervision Scripts", {"*.zsv"}},
        {"Runtime Tracing Results", {"*.zsf", "*.zdf"}},
        {"Code Coverage Results", {"*.zcs", "*.zcr"}},
        {"Memory Profiling Results", {"*.zsf", "*.zxf", "*.zmf"}},
        {"Performance Profiling Results", {"*.zsf", "*.zpf"}},
        {"Graphic Files", {"*.gvx"}},
        {"Runtime Analysis Results", {"*.zrt"}},
        {"Data Files", {"*.csv"}},
    };
    return t;
}

// The order in which the fixed tables are tried.
const int kTypeOrder[] = {4, 5, 6, 7, 8, 3, 19, 20, 21, 22, 23, 24, 0, 1, 2, 10, 12, 15, 16, 14, 9, 17, 18, 25};

// Case matters to the kinds: "a.c" is a C file, while "a.C" matches no C pattern and falls to the
// C++ table. The expression has to cover the whole name itself, since matchesAny() accepts a hit
// anywhere in it.
QRegularExpression wholeName(const QString& pattern)
{
    return QZFileUtil::wildcardToRegularExpression(pattern, Qt::CaseSensitive, true);
}

// The patterns of every fixed table, compiled once.
const QList<QList<QRegularExpression>>& compiledTables()
{
    // Built on the first call and kept for the life of the program. The outer list runs parallel
    // to tables(), so the same FileType index fits both.
    static const QList<QList<QRegularExpression>> compiled = []() {
        QList<QList<QRegularExpression>> out;
        for (const Table& t : tables()) {
            QList<QRegularExpression> res;
            for (const char* p : t.patterns)
                res << wholeName(QLatin1String(p));
            out << res;
        }
        return out;
    }();
    return compiled;
}

bool matchesAny(const QList<QRegularExpression>& patterns, const QString& name)
{
    for (const QRegularExpression& re : patterns)
        if (re.match(name).hasMatch())
            return true;
    return false;
}

// The Matlab row, for example, becomes "Matlab Files (*.mat;*.mdl)".
QString filterOf(const Table& table)
{
    QStringList patterns;
    for (const char* p : table.patterns)
        patterns << QLatin1String(p);
    return QLatin1String(table.label) + QStringLiteral(" (") + patterns.join(QLatin1Char(';')) + QLatin1Char(')');
}

// The user's types of the project preferences: patterns (";"-separated) to label.
QMap<QString, QString> userTypes()
{
    QZStProjectPref* prefs = QZStData::preferences();
    // Without preferences there are simply no user types, and fileType() then ends at NoKnownType.
    return prefs ? prefs->fileTypes() : QMap<QString, QString>();
}

// The patterns of the user's types, compiled again only when the preferences change.
const QList<QRegularExpression>& compiledUserTypes()
{
    // These statics outlive the call, and the caller gets a reference to the list itself. A later
    // call may refill it in place, so use the result at once and do not keep it.
    static QMap<QString, QString> source;
    static QList<QRegularExpression> compiled;
    static bool made = false;
    const QMap<QString, QString> types = userTypes();
    // The whole map is compared, labels included, so a mere change of label also compiles the
    // patterns anew.
    if (!made || types != source) {
        compiled.clear();
        // One key can hold several patterns: "*.foo;*.bar;" yields two expressions, and the empty
        // part after the last semicolon is dropped.
        for (auto it = types.cbegin(); it != types.cend(); ++it)
            for (const QString& p : it.key().split(QLatin1Char(';'), Qt::SkipEmptyParts))
                compiled << wholeName(p);
        source = types;
        made = true;
    }
    return compiled;
}

// The entries of a group of the older resource format; null when it is no group.
QZRes* groupEntries(QZRes* res)
{
    QZResGroup* group = res ? res->toResGroup() : nullptr;
    return group ? group->child() : nullptr;
}

// An analysis stamp as the view file stores it: local time with its offset from UTC
// (2026-12-29T06:24:53+09:00), so that another time zone reads the same instant; empty when
// unset. A stored stamp without offset is read as local time.
QString stampText(const QDateTime& time)
{
    if (!time.isValid())
        return QString();
    const int offset = time.offsetFromUtc();
    // The sign is written separately from the offset, because the hours alone can lose it: -1800
    // seconds gives 30 minutes, hence 0 hours and "-00:30". An offset of -12600 seconds gives 210
    // minutes and "-03:30".
    const int minutes = qAbs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char(offset < 0 ? '-' : '+')
        + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// A modification time to the second, as the analysis stamps hold it.
QDateTime toSeconds(const QDateTime& time)
{
    // The stored text has no fraction of a second. Without this cut, a file modified at
    // 12:00:00.700 would look newer than its own stamp of 12:00:00 once the project is read back.
    // The result is in local time, whatever offset the input had.
    return time.isValid() ? QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch()) : QDateTime();
}

QString menuText(const char* text)
{
    return QZStFile::tr(text, "Menu Item Text");
}

// The counterpart of a function tag (0x80 its declaration, 0x100 its body).
QZStATag* counterpart(QZStATag* tag, int bit)
{
    // The cast is unchecked, so the tag must be a function tag; counterpartFiles() takes its tags
    // from functions(), which asks for that class. Any bit other than 0x80 selects the body.
    auto* function = static_cast<QZStAFunctionTag*>(tag);
    return bit == 0x80 ? function->declaration() : function->implementation();
}

// The files of the counterparts (declarations for 0x80, bodies for 0x100) of the file's
// functions that are none themselves, each once, those that `take` accepts.
QStringList counterpartFiles(QZStFile* file, int bit, const std::function<bool(QZStFile*)>& take)
{
    QStringList out;
    for (QZStATag* t : file->functions(true)) {
        // A tag that already is of the wanted sort has nothing to contribute: when declarations
        // are sought, only tags without the 0x80 bit are followed to theirs.
        if (t->qualifier() & bit)
            continue;
        QZStATag* other = counterpart(t, bit);
        QZStFile* where = other ? other->file() : nullptr;
        // Functions without a counterpart, or whose counterpart belongs to no file, are passed
        // over.
        if (!where || !take(where))
            continue;
        const QString path = where->absolutePath();
        if (!out.contains(path))
            out << path;
    }
    return out;
}

// The class name is the only guard for the cast: it must name T or a class derived from it.
template <class T>
QList<T*> tagsOf(const QZStFile* file, const char* className, bool recursive)
{
    QList<T*> out;
    for (QZStData* d : file->childrenOfClass(className, recursive))
        out << static_cast<T*>(d);
    return out;
}

// Shows the key resolved against the entry's project: macros expanded, made absolute.
class FullPathProperty : public QZPropertyAttrLineEdit
{
public:
    // The node is borrowed, not owned, and must outlive the property.
    FullPathProperty(QZStData* node, const QString& name, QZStAttribute<QString>* attribute)
        : QZPropertyAttrLineEdit(name, attribute), _node(node)
    {
    }
    QString displayValue() override
    {
        // Worked out anew at each display, so the attribute itself keeps the raw key with its
        // macros.
        QZStPrjMacroAnalyse macros(_node);
        return _node->determineAbsolutePathFile(macros.analyse(value().toString(), QString(), nullptr));
    }

private:
    QZStData* _node;
};

} // namespace

// --- Construction ---

QZStFile::QZStFile(const QString& path, QZStData* parent, QZStData* after)
    : QZStTestedTag(QFileInfo(normalizedKey(path)).fileName(), QZStData::pixmap(QStringLiteral("referencefile_xpm")),
                    normalizedKey(path), 1, parent, after)
{
    _deletable = true;
    // The base was given the same normalised path, so name and key agree: "src\a.c" gives the key
    // "src/a.c" and the name "a.c". The stamp stays unset, which makes needUpdate() true as soon
    // as the file exists.
    _fileKey = normalizedKey(path);
    _appliedKey = _fileKey.value();
    initGlobal();
}

QZStFile::QZStFile(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStTestedTag(element.firstChildElement(), version, parent, after)
{
    _deletable = true;
    _pixmap = pixmap(QStringLiteral("referencefile_xpm"));
    init(element, version);
    // A project file may hold an absolute path. It is converted before the key is remembered and
    // indexed, so that both see the final form.
    if (!QFileInfo(_fileKey.value()).isRelative())
        _fileKey = determineRelativePathFile(_fileKey.value());
    _appliedKey = _fileKey.value();
    initGlobal();
}

QZStFile::QZStFile(QZRes* group, QZStData* parent, QZStData* after) : QZStTestedTag(group, parent, after)
{
    _deletable = true;
    _pixmap = pixmap(QStringLiteral("referencefile_xpm"));
    // If the resource is no group, the key stays empty and the stamp unset.
    if (QZRes* entries = groupEntries(group)) {
        QZStAttribute<QString> key;
        readStrVal(entries, "key", key);
        _fileKey = normalizedKey(key.value());
        init(group);
        if (!QFileInfo(_fileKey.value()).isRelative())
            _fileKey = determineRelativePathFile(_fileKey.value());
        _appliedKey = _fileKey.value();
        // Stamped from the disk as it is now, once the key is settled, so the entry counts as up
        // to date until the file changes.
        setTimeStamp();
    }
    initGlobal();
}

QZStFile::~QZStFile() = default;

void QZStFile::initGlobal()
{
    _tagging = false;
    indexKey();
}

QZStRootFolder* QZStFile::rootFolder() const
{
    return static_cast<QZStRootFolder*>(parentOfClass("QZStRootFolder"));
}

void QZStFile::indexKey()
{
    // An entry outside a root folder is not indexed.
    if (QZStRootFolder* root = rootFolder())
        root->indexFile(this);
}

// --- File kinds ---

QZStFile::FileType QZStFile::fileType(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const QList<QList<QRegularExpression>>& compiled = compiledTables();
    // The order settles names that several tables match. "a.c" is in the C and the C++ table, but
    // 10 comes before 12, so it is CFiles; "a.zsf" is TracingResults, as 19 precedes 21 and 22.
    // Kinds 11 and 13 are not tried at all, and 3 and 18 cannot win because earlier tables hold
    // all their patterns.
    for (int type : kTypeOrder)
        if (matchesAny(compiled.at(type), name))
            return FileType(type);
    // Tried last, so a user type cannot take a name away from a fixed kind.
    if (matchesAny(compiledUserTypes(), name))
        return UserSourceFiles;
    return NoKnownType;
}

QStringList QZStFile::fileTypeFilter(FileType type)
{
    // The user kind has no row in tables(); each user type gives a filter of its own, ordered by
    // pattern text as the map sorts its keys.
    if (type == UserSourceFiles) {
        QStringList out;
        const QMap<QString, QString> user = userTypes();
        for (auto it = user.cbegin(); it != user.cend(); ++it)
            out << it.value() + QStringLiteral(" (") + it.key() + QLatin1Char(')');
        return out;
    }
    // The workspace and the runtime-analysis results have tables of their own, as fileType() has.
    if (type < 0 || type > UserSourceFiles)
        return QStringList{QStringLiteral("All Files (*)")};
    // The type is a valid row here, 0 to 25. That includes the combined kinds 11 and 13, which
    // serve as filters though fileType() does not return them.
    return QStringList{filterOf(tables().at(type))};
}

int QZStFile::languageType(const QString& path)
{
    // Only the fixed tables decide a language: the answer for a path never changes.
    thread_local QHash<QString, int> known;
    // The cache survives a change of the preferences: a user type can turn a name from NoKnownType
    // into UserSourceFiles, but both give 0.
    const auto it = known.constFind(path);
    if (it != known.constEnd())
        return *it;
    int language = 0;
    switch (fileType(path)) {
    case CFiles:
        language = 1;
        break;
    case CppFiles:
        language = 2;
        break;
    case AdaFiles:
        language = 4;
        break;
    case JavaFiles:
        language = 8;
        break;
    // Headers end here too: their language is 0, so callers that care about them must ask
    // fileType().
    default:
        break;
    }
    known.insert(path, language);
    return language;
}

// Purely textual: "src/./a.c" equals "src/a.c", but a relative key does not equal the absolute
// path of the same file.
bool QZStFile::isEqualKeys(const QString& a, const QString& b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// --- Key, time stamp, dependencies ---

QString QZStFile::normalizedKey(const QString& key)
{
    QString k = storableText(key);
    return k.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void QZStFile::changeFileKey(const QString& key)
{
    _fileKey = normalizedKey(key);
    _appliedKey = _fileKey.value();
    indexKey();
    // The entry's own setting is lifted for the rename and then put back, so a key change renames
    // even an entry that is marked as not renameable.
    const bool renameable = isRenameable();
    setRenameable(true);
    setName(QFileInfo(_fileKey.value()).fileName());
    setRenameable(renameable);
    // The old stamp belonged to another file; unset, it makes needUpdate() ask for an analysis if
    // the new file exists.
    _timeStamp = QDateTime();
}

void QZStFile::setFileKey(const QString& key)
{
    // The references still hold the key they knew the entry by.
    _fileKey = _appliedKey;
    // Must come before changeFileKey(): references() compares with the current key, and the nodes
    // still carry the old one.
    const QList<QZStNodeFileRef*> refs = references();
    changeFileKey(key);
    for (QZStNodeFileRef* r : refs)
        r->referencedFileKeyChanged(this);
}

void QZStFile::referenceFileKeyChanged(QZStNodeFileRef* reference)
{
    if (!reference)
        return;
    // The reference that started the change already has the new key, while this entry still has
    // the old one, so the search finds the others.
    const QList<QZStNodeFileRef*> refs = references();
    changeFileKey(reference->fileKey());
    // The originator is skipped in case both spellings are equal after cleaning, so the change is
    // not sent back to it.
    for (QZStNodeFileRef* r : refs)
        if (r != reference)
            r->referencedFileKeyChanged(this);
}

QList<QZStNodeFileRef*> QZStFile::references()
{
    QList<QZStNodeFileRef*> out;
    QZStProject* p = project();
    if (!p)
        return out;
    const QString key = fileKey();
    // Walks the whole project tree at each call; nothing is cached.
    for (QZStData* d : p->childrenOfClass("QZStNodeFileRef", true)) {
        auto* ref = static_cast<QZStNodeFileRef*>(d);
        if (isEqualKeys(ref->fileKey(), key))
            out << ref;
    }
    return out;
}

bool QZStFile::needUpdate()
{
    const QFileInfo info(absolutePath());
    if (!info.exists())
        return false;
    const QDateTime modified = toSeconds(info.lastModified());
    // Only a newer file counts: one replaced by an older copy keeps its stamp and is not reported.
    return !_timeStamp.isValid() || _timeStamp < modified;
}

void QZStFile::setTimeStamp()
{
    _timeStamp = toSeconds(QFileInfo(absolutePath()).lastModified());
}

void QZStFile::clearDependencies()
{
    _dependencies.clear();
}

void QZStFile::addDependency(const QString& path)
{
    // Cleaning first makes different spellings meet: "src/../inc/a.h" and "inc/a.h" are kept as
    // one entry.
    QString p = determineRelativePathFile(normalizedKey(QDir::cleanPath(path)));
    if (!_dependencies.contains(p))
        _dependencies << p;
}

void QZStFile::addedInto() {}

// --- Tags of the file ---

QList<QZStTestedTag*> QZStFile::components(bool recursive) const
{
    return tagsOf<QZStTestedTag>(this, "QZStTestedTag", recursive);
}

QList<QZStATag*> QZStFile::namespaces(bool recursive) const
{
    QList<QZStATag*> out;
    for (QZStATag* t : tagsOf<QZStATag>(this, "QZStATag", recursive))
        if (t->qualifier() & 0x800)
            out << t;
    return out;
}

QList<QZStATag*> QZStFile::classes(bool recursive, bool withNamespaces) const
{
    QList<QZStATag*> out = tagsOf<QZStATag>(this, "QZStAClassTag", recursive);
    if (!withNamespaces)
        return out;
    // A recursive search may already have found the classes inside the namespaces, so each is
    // checked against the list before it is added.
    for (QZStATag* ns : namespaces(false))
        for (QZStData* d : ns->childrenOfClass("QZStAClassTag", recursive))
            if (!out.contains(static_cast<QZStATag*>(d)))
                out << static_cast<QZStATag*>(d);
    return out;
}

QList<QZStATag*> QZStFile::structures(bool recursive) const
{
    return tagsOf<QZStATag>(this, "QZStAStructTag", recursive);
}

QList<QZStATag*> QZStFile::functions(bool recursive) const
{
    return tagsOf<QZStATag>(this, "QZStAFunctionTag", recursive);
}

QList<QZStATag*> QZStFile::packages(bool recursive) const
{
    return tagsOf<QZStATag>(this, "QZStAPackageTag", recursive);
}

// --- Related files ---

QStringList QZStFile::headerFiles()
{
    const int lang = language();
    // For Java no headers are looked for.
    if (lang == 8)
        return QStringList();
    // For C and C++ a declaration found in another source file is dropped. Ada has no header kind,
    // its files being all AdaFiles, so each declaring file is accepted.
    return counterpartFiles(this, 0x80,
                            [lang](QZStFile* d) { return lang == 4 || fileType(d->fileKey()) == HeaderFiles; });
}

QStringList QZStFile::sourceFiles()
{
    // The kind is tested as well as the language, because a header has language 0.
    if (fileType(fileKey()) != HeaderFiles && language() != 4)
        return QStringList();
    return counterpartFiles(this, 0x100, [](QZStFile*) { return true; });
}

QStringList QZStFile::stubbableFiles()
{
    QStringList out = QZStATag::stubbableFiles();
    out.removeAll(absolutePath());
    // C++ keeps headers in the list; for every other language, and for headers themselves with
    // language 0, they are filtered out below.
    if (language() == 2)
        return out;
    QStringList noHeaders;
    for (const QString& f : std::as_const(out))
        if (fileType(f) != HeaderFiles)
            noHeaders << f;
    return noHeaders;
}

// --- Item ---

QZPropertyGroup* QZStFile::propertyGroup()
{
    QZPropertyGroup* group = QZStATag::propertyGroup();
    auto* key = new QZPropertyAttrLineEdit(QStringLiteral("fileKey"), &_fileKey);
    key->setLabel(tr("Relative path", "Property Name"));
    group->addChild(key);
    // Both lines work on the same attribute: the first edits the raw key, this one shows the path
    // it leads to.
    auto* full = new FullPathProperty(this, QStringLiteral("fullPath"), &_fileKey);
    full->setLabel(tr("Full path", "Property Name"));
    full->setReadOnly(true);
    full->setDependsOn(key);
    group->addChild(full);
    return group;
}

void QZStFile::propertyModified(QZProperty* property)
{
    // The name must match the one given in propertyGroup(). The key takes its own route through
    // setFileKey() so that the references follow, and the base class is not told.
    if (property && property->name() == QLatin1String("fileKey")) {
        setFileKey(property->value().toString());
        return;
    }
    QZStTestedTag::propertyModified(property);
}

QMenu* QZStFile::popupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    StudioInterface* host = studioIFace();
    QFont bold = menu->font();
    bold.setWeight(QFont::Bold);
    auto* open = new QZFontMenuItem(menuText("&Open"), bold, menu);
    connect(open, SIGNAL(triggered()), this, SLOT(edit()));
    menu->addAction(open);

    addOpenWith(menu, absolutePath(), menuText("Open &with"));
    menu->addSeparator();

    QAction* refresh = addCommand(menu, QIcon(), menuText("&Refresh Information"), this, SLOT(taggingInformation()));
    refresh->setEnabled(!QZStFolder::taggingInProgress());

    const QString tool = host ? host->sourceControlName() : QString();
    // No host, no tool name or no menu from the host all lead to the same disabled entry.
    QMenu* control = tool.isEmpty() ? nullptr : host->sourceControlMenu(menu, tool);
    if (control) {
        control->setTitle(menuText("&Source Control"));
        menu->addMenu(control);
    } else {
        menu->addAction(menuText("&Source Control"))->setEnabled(false);
    }
    menu->addSeparator();

    addCommand(menu, QIcon(pixmap(QStringLiteral("delete_xpm"))), tr("Delete"), this, SLOT(del()));
    menu->addSeparator();

    addSortEntry(menu, this, menuText("Sort Alphabetically"))->setEnabled(firstChild() != nullptr);

    switch (fileType(fileKey())) {
    case CFiles:
    case AdaFiles:
    case CppFiles:
    case JavaFiles:
    case HeaderFiles:
        // The test command needs one of the kinds above and a qualifier other than exactly
        // 0x10000; this is a comparison of the whole value, not of a bit.
        if (qualifier() != 0x10000) {
            menu->addSeparator();
            addCommand(menu, QIcon(), menuText("Test..."), this, SLOT(test()));
        }
        break;
    default:
        break;
    }
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("Proper&ties"), this, SLOT(properties()));
    return menu;
}

QStringList QZStFile::vcsItems()
{
    return QStringList{absolutePath()};
}

void QZStFile::doubleClickAction()
{
    edit();
}

void QZStFile::del()
{
    // Test nodes find the entry by its key, so removing it would leave them naming nothing. An
    // entry without a project has no references and goes straight to the base class.
    if (!references().isEmpty()) {
        QZMessageBox::warning(mainWindow(), !QZStProject::modeBatch(), hostCaption(),
                              tr("Unable to remove this file because is referenced in the Tests browser.\n",
                                 "Message Box Warning Text"),
                              QZMessageBox::Ok | QZMessageBox::Default);
        return;
    }
    QZStTestedTag::del();
}

// --- XML ---

void QZStFile::init(const QDomElement& element, int version)
{
    Q_UNUSED(version);
    // A wrong element, or one without a path, leaves key, stamp and dependencies as they were.
    if (!CHECK_TAG(element, "file"))
        return;
    const QDomElement key = element.firstChildElement(QStringLiteral("filepath"));
    if (!CHECK_TAG(key, "filepath"))
        return;
    _fileKey = normalizedKey(xmlValueToString(key.text()));
    const QDomElement stamp = element.firstChildElement(QStringLiteral("last_modification"));
    // A stamp that is present but unreadable leaves the entry unset and thus due for analysis,
    // whereas a missing element takes the time from the disk and counts as up to date.
    if (!stamp.isNull())
        _timeStamp = toSeconds(QDateTime::fromString(xmlValueToString(stamp.text()), Qt::ISODate));
    else
        setTimeStamp();
    const QDomElement dependencies = element.firstChildElement(QStringLiteral("dependencies"));
    // Sent through addDependency(), so stored duplicates and absolute paths are tidied on reading.
    if (!dependencies.isNull())
        for (const QString& d : xmlValueToStringList(dependencies.text()))
            addDependency(d);
}

void QZStFile::init(QZRes* group)
{
    QZRes* entries = groupEntries(group);
    QZRes* list = entries ? entries->search("dependencies") : nullptr;
    // Entries that are no strings are skipped; a missing list ends the loop at once.
    for (QZRes* d = groupEntries(list); d; d = d->next())
        if (QZResString* s = d->toResString())
            addDependency(s->value());
}

void QZStFile::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<file>\n";
    // The base element must come first: the reading constructor hands the first child element to
    // the base class.
    QZStTestedTag::write(stream, indent + 1);
    toStream(stream, "filepath", stringToXMLValue(fileKey()), indent + 1);
    // Written even when the stamp is unset, because init() would stamp an entry without this
    // element from the disk and take it as analysed.
    toStream(stream, "last_modification", stringToXMLValue(stampText(_timeStamp)), indent + 1);
    if (!_dependencies.isEmpty())
        toStream(stream, "dependencies", stringListToXMLValue(_dependencies), indent + 1);
    indentXML(stream, indent);
    stream << "</file>\n";
}
