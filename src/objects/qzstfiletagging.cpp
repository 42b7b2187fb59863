// The tagging run of a source file: the script, the reading of the tags file and tag creation.

#include "qzstfile.h"

#include "qfeaturelistinterface.h"
#include "qzlogging.h"
#include "qzstaclasstag.h"
#include "qzstafunctiontag.h"
#include "qzstamethodtag.h"
#include "qzstapackagetag.h"
#include "qzstastructtag.h"
#include "qzstfolder.h"
#include "qzstnodeplugincenter.h"
#include "qzstperlgen.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzsttaginterface.h"
#include "qzsttagscanner.h"
#include "studiointerface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

namespace {

// Set by stopFileInformationProcess(); defined beside the slots that clear it.
extern bool& stopFlag();

// The one tagging script of the program and the requests waiting for it.
QPointer<QZStFile> s_running;
QList<QPointer<QZStFile>> s_waiting;
// When the running script started.
QDateTime s_runStart;

// The tags file the library names to tags.pl ($TAGSFILE), in the project directory. A script
// that ignores it leaves "tags" there, which may be the user's own index: read only when
// written during the run, never removed.
const char kTagsFile[] = ".gravik-tags";
const char kScriptTagsFile[] = "tags";

const QUuid kTagInterface(QStringLiteral("{979efb3b-5bdc-48d7-a2a1-419f2e1bd111}"));

enum KindClass { PackageKind, ClassKind, StructKind, FunctionKind, IconKind, OtherKind };

struct KindRow
{
    int bits;
    KindClass kind;
    const char* icon;
};

const QHash<QString, KindRow>& kindTable()
{
    static const QHash<QString, KindRow> table = [] {
        QHash<QString, KindRow> t;
        auto add = [&t](const char* word, int bits, KindClass kind, const char* icon = nullptr) {
            t.insert(QLatin1String(word), KindRow{bits, kind, icon});
        };
        add("protected_body", 0x100, PackageKind);
        add("protected_type", 0x80, PackageKind);
        add("protected_spec", 0x80, PackageKind);
        add("task_body", 0x100, PackageKind);
        add("task_type", 0x80, PackageKind);
        add("task_spec", 0x80, PackageKind);
        add("package_spec", 0x80, PackageKind);
        add("package_body", 0x100, PackageKind);
        add("package_body_is_separate", 0x80, PackageKind);
        add("package_renames", 0x80, PackageKind);
        add("generic_package", 0x90, PackageKind);
        add("generic_package_renames", 0x90, PackageKind);
        add("generic_package_instanciation", 0x110, PackageKind);
        add("namespace", 0x800, PackageKind);
        add("package", 0x20000, PackageKind);
        add("class", 0x80, ClassKind);
        add("struct", 0x80, StructKind);
        add("prototype", 0x80, FunctionKind);
        add("function", 0x100, FunctionKind);
        add("function_decl", 0x80, FunctionKind);
        add("function_body", 0x100, FunctionKind);
        add("function_is_separate", 0x80, FunctionKind);
        add("function_renames", 0x80, FunctionKind);
        add("generic_function", 0x90, FunctionKind);
        add("generic_function_renames", 0x90, FunctionKind);
        add("generic_function_instanciation", 0x90, FunctionKind);
        add("procedure_decl", 0x80, FunctionKind);
        add("procedure_body", 0x100, FunctionKind);
        add("procedure_is_separate", 0x80, FunctionKind);
        add("procedure_renames", 0x80, FunctionKind);
        add("entry_decl", 0x80, FunctionKind);
        add("entry_body", 0x100, FunctionKind);
        add("generic_procedure", 0x90, FunctionKind);
        add("generic_procedure_renames", 0x90, FunctionKind);
        add("generic_procedure_instanciation", 0x90, FunctionKind);
        add("method", 0x80, FunctionKind);
        add("kxu_service", 0x1000, IconKind, "kxu_service.xpm");
        add("kxu_test", 0x4000, IconKind, "kxu_test.xpm");
        add("kot_class", 0x2000, IconKind, "kot_class.xpm");
        add("kot_test_class", 0x2000, IconKind, "kot_test_class.xpm");
        add("kot_test_suite", 0x8000, IconKind, "kot_test_suite.xpm");
        add("kot_test_case", 0x4000, IconKind, "kot_test_case.xpm");
        add("kot_procedure", 0, IconKind, "kot_procedure.xpm");
        add("kot_property", 0, IconKind, "kot_property.xpm");
        add("kot_stub", 0, IconKind, "kot_property.xpm");
        add("kot_native", 0, IconKind, "kot_property.xpm");
        add("kot_run", 0, IconKind, "kot_run.xpm");
        add("kot_epilogue", 0, IconKind, "kot_epilogue.xpm");
        add("kot_prologue", 0, IconKind, "kot_prologue.xpm");
        add("interface", 0x40000, IconKind, "interface.xpm");
        return t;
    }();
    return table;
}

int accessBits(const QByteArray& word)
{
    if (word == "public")
        return 0x1;
    if (word == "protected")
        return 0x2;
    if (word == "private")
        return 0x4;
    if (word == "pure virtual" || word == "abstract")
        return 0x20;
    if (word == "virtual")
        return 0x40;
    return 0;
}

bool isKeyword(int token)
{
    return token >= QZStTagScanner::TK_FILE && token <= QZStTagScanner::TK_IMPLEMENTATION;
}

} // namespace

// --- The fields of a line ---

// The fields of one tags-file line, as the reading collects them. A plugin's tag kind receives
// them as the map of createTag(): "Name", "File", "Line", "Kind" and "Qualifier", with
// "Complete Name", "Signature" and "Separate" when the line gives them, and every other key the
// line names with its value.
struct QZStFile::TagLine
{
    enum Given { GivenComplete = 0x1, GivenSignature = 0x2, GivenSeparate = 0x4 };

    QString name;
    QString file;
    QString kind;
    QString complete;
    QString signature;
    int line = 0;
    int qualifier = 0;
    bool separate = false;
    int given = 0;
    QList<std::pair<QString, QVariant>> others;

    void setComplete(const QString& v)
    {
        complete = v;
        given |= GivenComplete;
    }
    void setSignature(const QString& v)
    {
        signature = v;
        given |= GivenSignature;
    }
    void setSeparate(bool v)
    {
        separate = v;
        given |= GivenSeparate;
    }

    // A key and its value as a map would take them: a known key replaces its field.
    void set(const QString& key, const QVariant& v)
    {
        if (key == QLatin1String("Name"))
            name = v.toString();
        else if (key == QLatin1String("File"))
            file = v.toString();
        else if (key == QLatin1String("Line"))
            line = v.toInt();
        else if (key == QLatin1String("Kind"))
            kind = v.toString();
        else if (key == QLatin1String("Qualifier"))
            qualifier = v.toInt();
        else if (key == QLatin1String("Complete Name"))
            setComplete(v.toString());
        else if (key == QLatin1String("Signature"))
            setSignature(v.toString());
        else if (key == QLatin1String("Separate"))
            setSeparate(v.toBool());
        else {
            for (auto& other : others)
                if (other.first == key) {
                    other.second = v;
                    return;
                }
            others.emplace_back(key, v);
        }
    }

    static TagLine fromMap(const QMap<QString, QVariant>& map)
    {
        TagLine t;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            t.set(it.key(), it.value());
        return t;
    }

    QMap<QString, QVariant> toMap() const
    {
        QMap<QString, QVariant> map;
        for (const auto& other : others)
            map.insert(other.first, other.second);
        map.insert(QStringLiteral("Name"), name);
        map.insert(QStringLiteral("File"), file);
        map.insert(QStringLiteral("Line"), line);
        map.insert(QStringLiteral("Kind"), kind);
        map.insert(QStringLiteral("Qualifier"), qualifier);
        if (given & GivenComplete)
            map.insert(QStringLiteral("Complete Name"), complete);
        if (given & GivenSignature)
            map.insert(QStringLiteral("Signature"), signature);
        if (given & GivenSeparate)
            map.insert(QStringLiteral("Separate"), separate ? 1 : 0);
        return map;
    }
};

// --- The state of one reading ---

// Names by open addressing over part of each name's hash, so that a probe reads a name only
// when that part matches. A node holds the name, its hash and what the name stands for.
namespace {

// The per-process seed: a tags file cannot choose names that collide.
// The low half picks the slot, the high half is compared.
quint64 nameHash(const QString& name)
{
    const quint64 h = qHash(name, QHashSeed::globalSeed());
    return sizeof(size_t) >= 8 ? h : h | ((h * 0x9E3779B97F4A7C15ull) & 0xFFFFFFFF00000000ull);
}

template <class Node>
class NameTable
{
public:
    void reserve(qsizetype n)
    {
        _nodes.reserve(size_t(n));
        if (size_t(n) * 2 > _slots.size())
            rehash(size_t(n));
    }

    const std::vector<Node>& nodes() const { return _nodes; }

    // The node of `name`, whose hash is `h`; null when none.
    const Node* find(quint64 h, const QString& name) const
    {
        if (_slots.empty())
            return nullptr;
        const size_t mask = _slots.size() - 1;
        for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
            const Slot& s = _slots[i];
            if (!s.node)
                return nullptr;
            const Node& n = _nodes[s.node - 1];
            if (s.hash == quint32(h >> 32) && n.hash == h && n.name == name)
                return &n;
        }
    }

    // The node of `name`, whose hash is `h`, added when new with the rest of it empty.
    Node& findOrAdd(quint64 h, const QString& name)
    {
        if ((_nodes.size() + 1) * 2 > _slots.size())
            rehash(std::max<size_t>(_nodes.size() * 2, 8));
        const size_t mask = _slots.size() - 1;
        for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
            Slot& s = _slots[i];
            if (!s.node) {
                _nodes.push_back(Node{h, name});
                s.hash = quint32(h >> 32);
                s.node = quint32(_nodes.size());
                return _nodes.back();
            }
            Node& n = _nodes[s.node - 1];
            if (s.hash == quint32(h >> 32) && n.hash == h && n.name == name)
                return n;
        }
    }

private:
    struct Slot
    {
        quint32 hash = 0;
        quint32 node = 0; // its index + 1, 0 when free
    };

    // Room for `n` names at half load at most.
    void rehash(size_t n)
    {
        size_t size = 16;
        while (size < n * 2)
            size *= 2;
        _slots.assign(size, Slot());
        const size_t mask = size - 1;
        for (size_t k = 0; k < _nodes.size(); ++k) {
            const quint64 h = _nodes[k].hash;
            size_t i = size_t(h) & mask;
            while (_slots[i].node)
                i = (i + 1) & mask;
            _slots[i].hash = quint32(h >> 32);
            _slots[i].node = quint32(k + 1);
        }
    }

    std::vector<Slot> _slots;
    std::vector<Node> _nodes;
};

// Tags by qualified name.
class TagNames
{
public:
    void reserve(qsizetype n) { _table.reserve(n); }

    // The tag kept under `name` of hash `h`, or null.
    QZStATag* value(quint64 h, const QString& name) const
    {
        const Node* n = _table.find(h, name);
        return n ? n->tag : nullptr;
    }

    // The tag kept under `name` of hash `h`, null when new: the caller stores a tag of that
    // name there.
    QZStATag*& at(quint64 h, const QString& name)
    {
        return _table.findOrAdd(h, name).tag;
    }

private:
    struct Node
    {
        quint64 hash;
        QString name;
        QZStATag* tag = nullptr;
    };
    NameTable<Node> _table;
};

// A set of names.
class NameSet
{
public:
    bool contains(quint64 h, const QString& name) const
    {
        return _table.find(h, name);
    }

    void insert(quint64 h, const QString& name)
    {
        _table.findOrAdd(h, name);
    }

    QStringList names() const
    {
        QStringList out;
        out.reserve(qsizetype(_table.nodes().size()));
        for (const Node& n : _table.nodes())
            out << n.name;
        return out;
    }

private:
    struct Node
    {
        quint64 hash;
        QString name;
    };
    NameTable<Node> _table;
};

} // namespace

// Descendant searches by qualified name. Every file that receives tags in a reading is emptied
// in it (its old tags taken over or removed at the end), so its tags are those made or taken
// over since, and an index of them gives the answers of a search over the file as the reading
// leaves it. A tag goes after its parent's children of this reading, so siblings follow the
// order they were placed in, which picks the last of several candidates in tree order.
struct QZStFile::Reading
{
    enum Search { Packages, AllTags, TestedTags, Namespaces, SearchCount };

    // The tags made in a file, and for each search asked so far the last tag in tree order of
    // each qualified name: a search is indexed at its first use, then kept in step as tags are
    // made.
    struct FileIndex
    {
        QList<QZStATag*> made;
        TagNames names[SearchCount];
        int searched = 0;
        bool exact = true;
        // While every search asks a name that the file's last reading asked, the tags of those
        // names alone are indexed, for every search from the start.
        NameSet expectedNames;
        bool narrowed = false;
        // The names asked so far, for the next reading.
        NameSet asked;

        explicit FileIndex(const QZStFile* file = nullptr)
        {
            if (!file || file->_searchedNames.isEmpty())
                return;
            for (const QString& name : file->_searchedNames)
                expectedNames.insert(nameHash(name), name);
            narrowed = true;
        }
    };

    QZStFile* tagged = nullptr;
    QZStProject* project = nullptr;
    QZStTagScanner scanner;
    StudioInterface* host = nullptr;
    QZStFile* current = nullptr;
    QList<QPointer<QZStFile>> touched;
    // The stamps of the touched files when first met, and whether tags were removed or made.
    QHash<QZStFile*, QDateTime> stamps;
    bool changed = false;
    QSet<QZStFile*> cleared;
    // Files up to date when first met: none of their lines makes a tag.
    QSet<QZStFile*> kept;
    QString package;
    TagLine tag;
    // The last line's file field, its key and the file it chose: lines of one file follow
    // each other.
    QByteArray lastFileField;
    QString lastKey;
    QZStFile* lastChosen = nullptr;
    bool sameField = false;
    // The kind words met, converted once per reading, and whether a line of that kind makes
    // nothing: no kind of the library's nor of a plugin's.
    struct KindWord
    {
        QString text;
        bool idle = false;
    };
    QHash<QByteArray, KindWord> kinds;
    QByteArray signatureBytes;
    // The line's name, converted once its kind makes something.
    QByteArray nameBytes;
    // The fields of an idle line are read for their syntax alone.
    bool idle = false;
    int token = 0;
    QHash<QZStFile*, FileIndex> index;
    // The number of tags made or taken over so far: each keeps its place in that order.
    int placed = 0;
    // The tags the tagged file may receive, guessed from the size of the tags file: an index
    // of all its tags is sized once for them.
    qsizetype expected = 0;
    // Whether each file met needs its tags, decided when first met.
    QHash<QZStFile*, bool> updates;
    // Declarations of a dependency's functions by name, in the file's order.
    QHash<QZStFile*, QHash<QString, QList<QPointer<QZStATag>>>> declarations;
    // The method bodies made, paired at the end of the reading.
    QList<QPointer<QZStATag>> bodies;
    // The old tags of the emptied files stay until the end of the reading: a line that would
    // make a tag equal to the next old child of its parent takes that child over. For each
    // parent holding old children, the first of them not taken: the children before it are
    // this reading's, those from it on go at the end.
    QHash<QZStData*, QZStData*> old;
    QList<QZStATag*> takenOver;
    // Old children passed over for the one after them: they go at the end too.
    QList<QPointer<QZStData>> passed;

    // Where a new tag under `parent` goes: after this reading's children.
    QZStData* after(QZStData* parent) const
    {
        const QZStData* first = old.value(parent);
        return first ? first->previousSibling() : parent->last();
    }

    // The next old child of `parent` when it equals the tag the line would make, else null.
    // The one after it may be taken instead: the next old child was removed or changed.
    QZStATag* takeOver(QZStData* parent, const QMetaObject* type, const TagLine& line, int qualifier,
                       bool withSignature, const QString& qualifiedName, const QString& icon)
    {
        auto it = old.find(parent);
        if (it == old.end() || !*it)
            return nullptr;
        QZStData* next = *it;
        QZStATag* tag = takeOverOne(next, type, line, qualifier, withSignature, qualifiedName, icon);
        if (!tag && next->nextSibling()) {
            tag = takeOverOne(next->nextSibling(), type, line, qualifier, withSignature, qualifiedName, icon);
            if (tag)
                passed << next;
        }
        if (!tag)
            return nullptr;
        *it = tag->nextSibling();
        if (QZStData* first = tag->firstChild())
            old.insert(tag, first);
        takenOver << tag;
        return tag;
    }

    QZStATag* takeOverOne(QZStData* candidate, const QMetaObject* type, const TagLine& line, int qualifier,
                       bool withSignature, const QString& qualifiedName, const QString& icon)
    {
        if (candidate->metaObject() != type)
            return nullptr;
        auto* tag = static_cast<QZStATag*>(candidate);
        // A method's name may have been given by the pairing of an earlier reading: it is made
        // again as a new method's.
        const bool method = type == &QZStAMethodTag::staticMetaObject;
        if (!tag->takeOver(line.name, line.line, qualifier, withSignature ? line.signature : QString(), withSignature,
                           method ? tag->qualifiedName() : qualifiedName, icon))
            return nullptr;
        if (method) {
            const QString made = line.complete + static_cast<QZStAMethodTag*>(tag)->separator() + line.name;
            if (tag->qualifiedName() != made)
                tag->setQualifiedName(made);
        }
        return tag;
    }

    static const QZStData* fileOf(const QZStData* d)
    {
        return d->inherits("QZStFile") ? d : d->parentOfClass("QZStFile");
    }

    // Deletes the old children not taken over, of every parent or of those in `file`.
    void dropOld(const QZStFile* file = nullptr)
    {
        for (auto it = old.begin(); it != old.end();) {
            QZStData* parent = it.key();
            if (file && fileOf(parent) != file) {
                ++it;
                continue;
            }
            const bool blocked = parent->blockSignals(true);
            for (QZStData* c = it.value(); c;) {
                QZStData* next = c->nextSibling();
                delete c;
                c = next;
            }
            parent->blockSignals(blocked);
            it = old.erase(it);
        }
        for (qsizetype i = 0; i < passed.size();) {
            QZStData* c = passed.at(i);
            if (c && file && fileOf(c) != file) {
                ++i;
                continue;
            }
            passed.removeAt(i);
            if (!c)
                continue;
            QZStData* parent = c->parent();
            const bool blocked = parent && parent->blockSignals(true);
            delete c;
            if (parent)
                parent->blockSignals(blocked);
        }
        // A new tag is not modified by the removals below it.
        for (QZStATag* tag : std::as_const(takenOver))
            tag->setModified(tag->hasIconFileName());
    }

    // A file that receives this reading's tags: its old ones are taken over or dropped. Its
    // view is modified as by their removal.
    void clear(QZStFile* file)
    {
        if (!file->firstChild())
            return;
        changed = true;
        for (QZStData* a = file; a; a = a->parent())
            a->setModified(true);
        old.insert(file, file->firstChild());
    }

    int next()
    {
        token = scanner.yylex();
        return token;
    }
    QString text() const { return QString::fromLocal8Bit(scanner.yytext(), scanner.yyleng()); }
    QByteArray bytes() const { return QByteArray::fromRawData(scanner.yytext(), scanner.yyleng()); }
    // The number of a TK_NUMBER token, which holds digits only; 0 when it does not fit an int.
    int lineNumber() const
    {
        const char* p = scanner.yytext();
        qint64 n = 0;
        for (int i = 0; i < scanner.yyleng(); ++i) {
            n = n * 10 + (p[i] - '0');
            if (n > INT_MAX)
                return 0;
        }
        return int(n);
    }
    bool lineEnded() const { return token == QZStTagScanner::TK_EOL || token == QZStTagScanner::TK_END; }

    void error(const char* message)
    {
        const QString text = QCoreApplication::translate("qzstfile_display", "Syntax error: %1 in file ./ctags: line %2",
                                                         "%1 is the message, %2 is the line number")
                                 .arg(QZStFile::tr(message))
                                 .arg(scanner.yyline());
        QZStData::displayMessage(QZStData::SecondConsole, text, QZStData::NormalText);
        // The token at fault ends the recovery when it is itself the line's end.
        dropLine();
    }
    void dropLine()
    {
        while (!lineEnded())
            next();
    }

    static const char* className(Search s)
    {
        static const char* const names[] = {"QZStAPackageTag", "QZStATag", "QZStTestedTag", "QZStATag"};
        return names[s];
    }

    // The last tag of `s` in the current file whose qualified name is `name`, or null.
    QZStATag* search(Search s, const QString& name)
    {
        if (!current)
            return nullptr;
        auto it = index.find(current);
        if (it != index.end() && it->exact) {
            const quint64 hash = nameHash(name);
            it->asked.insert(hash, name);
            if (it->narrowed) {
                if (it->expectedNames.contains(hash, name))
                    return it->names[s].value(hash, name);
                // A name the last reading did not ask: every tag is indexed from now on.
                it->narrowed = false;
                for (TagNames& names : it->names)
                    names = TagNames();
            }
            if (!(it->searched & (1 << s))) {
                it->searched |= 1 << s;
                const qsizetype guess = s == AllTags && current == tagged ? expected : 0;
                it->names[s].reserve(std::max(it->made.size(), guess));
                for (QZStATag* tag : std::as_const(it->made))
                    if (matches(s, tag)) {
                        const QString qualified = tag->qualifiedName();
                        keep(it->names[s], nameHash(qualified), qualified, tag);
                    }
            }
            return it->names[s].value(hash, name);
        }
        QZStATag* last = nullptr;
        for (QZStData* d : current->childrenOfClass(className(s), true)) {
            auto* t = static_cast<QZStATag*>(d);
            if (s == Namespaces && !(t->qualifier() & 0x800))
                continue;
            if (t->qualifiedName() == name)
                last = t;
        }
        return last;
    }

    static int readingOrder(const QZStData* d)
    {
        const auto* tag = qobject_cast<const QZStATag*>(d);
        return tag ? tag->readingOrder() : 0;
    }

    // Whether `a` precedes `b` in depth-first order; both tags of this reading in one file.
    bool before(const QZStData* a, const QZStData* b) const
    {
        auto depth = [](const QZStData* d) {
            int n = 0;
            for (; d; d = d->parent())
                ++n;
            return n;
        };
        int da = depth(a);
        int db = depth(b);
        const QZStData* x = a;
        const QZStData* y = b;
        for (; da > db; --da)
            x = x->parent();
        for (; db > da; --db)
            y = y->parent();
        // An ancestor comes before its descendants.
        if (x == y)
            return x == a;
        while (x->parent() != y->parent()) {
            x = x->parent();
            y = y->parent();
        }
        return readingOrder(x) < readingOrder(y);
    }

    void keep(TagNames& names, quint64 hash, const QString& name, QZStATag* tag)
    {
        QZStATag*& last = names.at(hash, name);
        if (!last || before(last, tag))
            last = tag;
    }

    static bool matches(Search s, const QZStATag* tag)
    {
        return s == Namespaces ? (tag->qualifier() & 0x800) != 0 : tag->inherits(className(s));
    }

    void indexTag(QZStFile* file, QZStData* made)
    {
        auto* tag = qobject_cast<QZStATag*>(made);
        if (tag)
            tag->setReadingOrder(++placed);
        auto it = index.find(file);
        if (it == index.end() || !it->exact)
            return;
        // A tag taken over still holds its old children: none of them is this reading's.
        if (!tag || (tag->firstChild() && !(takenOver.size() && takenOver.last() == tag))) {
            it->exact = false;
            // A search now walks the file: its old tags go first.
            dropOld(file);
            return;
        }
        it->made << tag;
        if (it->narrowed) {
            const QString name = tag->qualifiedName();
            const quint64 hash = nameHash(name);
            if (!it->expectedNames.contains(hash, name))
                return;
            for (int s = 0; s < SearchCount; ++s)
                if (matches(Search(s), tag))
                    keep(it->names[s], hash, name, tag);
            return;
        }
        if (!it->searched)
            return;
        QString name;
        quint64 hash = 0;
        for (int s = 0; s < SearchCount; ++s) {
            if (!(it->searched & (1 << s)) || !matches(Search(s), tag))
                continue;
            if (name.isNull()) {
                name = tag->qualifiedName();
                hash = nameHash(name);
            }
            keep(it->names[s], hash, name, tag);
        }
    }

    bool counterpartExists(const QZStATag* tag, int bit)
    {
        QZStRootFolder* root = project ? project->rootFolder() : nullptr;
        return root && root->function(tag->qualifiedName(), bit);
    }

    bool needsUpdate(QZStFile* file)
    {
        auto it = updates.find(file);
        if (it == updates.end())
            it = updates.insert(file, file->needUpdate());
        return *it;
    }

    const QList<QPointer<QZStATag>> declarationsNamed(QZStFile* file, const QString& name)
    {
        auto it = declarations.find(file);
        if (it == declarations.end()) {
            it = declarations.insert(file, {});
            for (QZStATag* f : file->functions(true))
                if (f->qualifier() & 0x80)
                    (*it)[f->name()] << QPointer<QZStATag>(f);
        }
        return it->value(name);
    }

    // Each file given tags remembers the names its searches asked.
    void keepSearchedNames()
    {
        for (const QPointer<QZStFile>& f : std::as_const(touched)) {
            const auto it = f ? index.constFind(f.data()) : index.constEnd();
            if (it != index.constEnd())
                f->_searchedNames = it->asked.names();
        }
    }

    // The file that receives the line's tags; false drops the line.
    bool chooseFile(const QString& name)
    {
        // The file of the previous line again: its key matched.
        if (sameField && current && current == lastChosen)
            return !kept.contains(current) && needsUpdate(current);
        lastChosen = nullptr;
        const bool chosen = choose(name);
        lastChosen = current;
        return chosen;
    }

    bool choose(const QString& name)
    {
        const QString key = QZStFile::normalizedKey(name);
        if (current && QZStFile::isEqualKeys(key, current->fileKey()))
            return !kept.contains(current) && needsUpdate(current);
        if (!QZStFile::isEqualKeys(key, tagged->fileKey()))
            tagged->addDependency(key);
        QZStFile* file = project->file(key);
        if (!file) {
            QZStRootFolder* root = project->rootFolder();
            file = root ? root->dependencyFolder()->addFile(key, true) : nullptr;
        }
        current = file;
        if (!file)
            return false;
        for (const QPointer<QZStFile>& t : std::as_const(touched))
            if (t == file)
                return !kept.contains(file);
        touched << QPointer<QZStFile>(file);
        stamps.insert(file, file->timeStamp());
        if (!needsUpdate(file)) {
            kept.insert(file);
            return false;
        }
        clear(file);
        cleared.insert(file);
        index.insert(file, FileIndex(file));
        return true;
    }

    // Reads the value of a keyword; false (after the error) when none follows.
    bool value(QString& v, const char* message)
    {
        next();
        if (token == QZStTagScanner::TK_IDENT) {
            if (!idle)
                v = text();
            return true;
        }
        error(message);
        return false;
    }

    // The fields of a line, up to its end; the parent they choose. An idle line's fields are
    // only read through.
    void fields(QZStATag*& parent)
    {
        using S = QZStTagScanner;
        QString pending;
        // An identifier ending with its colon names a key: the next token is its value.
        bool keyed = false;
        bool again = false;
        for (;;) {
            if (!again)
                next();
            again = false;
            if (lineEnded() || stopFlag())
                return;
            if (keyed) {
                keyed = false;
                if (token == S::TK_TAB) {
                    pending.clear();
                    continue;
                }
                // A pending key takes the next token as its value, a keyword with its identifier.
                QString v = idle ? QString() : text();
                if (isKeyword(token)) {
                    next();
                    if (token == S::TK_IDENT) {
                        if (!idle)
                            v += text();
                    } else {
                        again = true;
                    }
                }
                if (!idle) {
                    tag.set(pending, v);
                    qCDebug(gravikObjectsLog, "[Key,Data] = [%s,%s]", qPrintable(pending), qPrintable(v));
                }
                pending.clear();
                continue;
            }
            QString v;
            switch (token) {
            case S::TK_NAMESPACE:
                if (!value(v, "expecting an implementation name"))
                    return;
                if (idle)
                    break;
                tag.setComplete(v);
                qCDebug(gravikObjectsLog, "Search namespace = %s", qPrintable(v));
                if (QZStATag* t = search(Namespaces, v))
                    parent = t;
                break;
            case S::TK_CLASS:
            case S::TK_INTERFACE: {
                const bool isClass = token == S::TK_CLASS;
                if (!value(v, "expecting an implementation name"))
                    return;
                if (idle)
                    break;
                if (!package.isEmpty())
                    v = package + QLatin1Char('.') + v;
                qCDebug(gravikObjectsLog, isClass ? "Search class = %s" : "Search interface = %s", qPrintable(v));
                tag.setComplete(v);
                // Either scope is any tag of that qualified name: a class, a struct, a union.
                if (QZStATag* t = search(AllTags, v))
                    parent = t;
                break;
            }
            case S::TK_INHERITS:
                do
                    next();
                while (token == S::TK_IDENT || token == S::TK_COMMA);
                again = true;
                break;
            case S::TK_OUTER:
                if (!value(v, "expecting an implementation name"))
                    return;
                if (!idle) {
                    qCDebug(gravikObjectsLog, "Search ada outer = %s", qPrintable(v));
                    if (QZStATag* t = search(TestedTags, v))
                        parent = t;
                }
                next();
                if (token == S::TK_COMMA)
                    next();
                if (lineEnded())
                    return;
                break;
            case S::TK_FROM:
                if (!value(v, "expecting an implementation name"))
                    return;
                if (idle)
                    break;
                if (QZStATag* t = search(AllTags, v))
                    parent = t;
                break;
            case S::TK_PARENT:
                if (!value(v, "expecting a parent name"))
                    return;
                if (!idle)
                    tag.name = v + QLatin1Char('.') + tag.name;
                break;
            case S::TK_SEPARATE:
                if (!value(v, "expecting an implementation name"))
                    return;
                if (idle)
                    break;
                qCDebug(gravikObjectsLog, "Search ada separate = %s", qPrintable(v));
                tag.setComplete(v + QLatin1Char('.') + tag.name);
                tag.setSeparate(true);
                break;
            case S::TK_ACCESS:
            case S::TK_IMPLEMENTATION:
                if (next() != S::TK_IDENT)
                    return error("expecting an identifier");
                tag.qualifier += accessBits(bytes());
                break;
            case S::TK_SIGNATURE: {
                if (next() != S::TK_IDENT)
                    return error("expecting a signature");
                // The tokens' bytes gathered in a buffer kept from line to line, converted once.
                signatureBytes.resize(0);
                signatureBytes.append(scanner.yytext(), scanner.yyleng());
                for (next(); token == S::TK_IDENT || token == S::TK_COMMA; next())
                    if (!idle)
                        signatureBytes.append(scanner.yytext(), scanner.yyleng());
                if (!idle)
                    tag.setSignature(QString::fromLocal8Bit(signatureBytes));
                if (lineEnded())
                    return;
                break;
            }
            case S::TK_IDENT:
                if (bytes().endsWith(':')) {
                    if (!idle)
                        pending = text().chopped(1);
                    keyed = true;
                }
                break;
            default:
                break;
            }
        }
    }

    // The stop flag, also raised when the user aborted the host's progress of the reading.
    bool stopped()
    {
        if (!stopFlag() && host && host->progressAborted())
            stopFlag() = true;
        return stopFlag();
    }

    // The reading loop; false when the stop flag cut it short.
    bool run()
    {
        using S = QZStTagScanner;
        next();
        for (;;) {
            if (token == S::TK_END)
                return true;
            if (stopped())
                return false;
            tag = TagLine();
            while (token == S::TK_EOL)
                if (next() == S::TK_END)
                    return true;
            if (host)
                host->setProgress(int(scanner.offset()));
            line();
            if (token == S::TK_END)
                return !stopFlag();
            next();
        }
    }

    // The kind word of the line, converted once per reading.
    const KindWord& kindWord()
    {
        const QByteArray word = bytes();
        auto it = kinds.constFind(word);
        if (it == kinds.constEnd()) {
            KindWord k;
            k.text = text();
            k.idle = !kindTable().contains(k.text)
                && !QZStNodePluginCenter::nodePluginCenter()->featureList(kTagInterface).contains(k.text);
            it = kinds.insert(QByteArray(word.constData(), word.size()), k);
        }
        return *it;
    }

    // The key of the line's file field.
    const QString& fileKey()
    {
        const QByteArray field = bytes();
        sameField = !lastFileField.isNull() && field == lastFileField;
        if (!sameField) {
            lastChosen = nullptr;
            lastKey = tagged->determineRelativePathFile(text());
            lastFileField = QByteArray(field.constData(), field.size());
        }
        return lastKey;
    }

    void line()
    {
        using S = QZStTagScanner;
        if (token != S::TK_IDENT && token != S::TK_NUMBER)
            return error("expecting an identifier");
        nameBytes.resize(0);
        nameBytes.append(scanner.yytext(), scanner.yyleng());
        qCDebug(gravikObjectsLog, "tag name = %s", nameBytes.constData());
        if (next() != S::TK_TAB)
            return error("expecting a tab");
        if (next() != S::TK_IDENT)
            return error("expecting a file");
        tag.file = fileKey();
        if (next() != S::TK_TAB)
            return error("expecting a tab");
        if (next() != S::TK_NUMBER)
            return error("expecting a line number");
        tag.line = lineNumber();
        if (!chooseFile(tag.file)) {
            next();
            return dropLine();
        }
        if (next() == S::TK_EOL)
            return;
        if (token != S::TK_EXTSEP)
            return error("expecting the extension separator");
        if (next() != S::TK_TAB)
            return error("expecting a tab");
        if (next() != S::TK_IDENT)
            return error("expecting a kind");
        const KindWord& kind = kindWord();
        tag.kind = kind.text;
        // Traced lines are read in full.
        idle = kind.idle && !gravikObjectsLog().isDebugEnabled();
        if (idle) {
            QZStATag* parent = nullptr;
            fields(parent);
            return;
        }
        tag.name = QString::fromLocal8Bit(nameBytes);
        QZStATag* parent = current;
        if (tag.kind == QLatin1String("package"))
            package = tag.name;
        else if (tag.kind == QLatin1String("class") || tag.kind == QLatin1String("interface"))
            if (QZStATag* p = search(Packages, package))
                parent = p;
        fields(parent);
        QZStFile* file = current;
        QZStData* made = tagged->makeTag(tag, nullptr, file, parent);
        if (made) {
            changed = true;
            indexTag(file, made);
        }
    }
};

// --- Requests and runs ---

namespace {
bool& stopFlag()
{
    static bool flag = false;
    return flag;
}
} // namespace

void QZStFile::taggingInformation()
{
    taggingInformation(true);
}

void QZStFile::taggingInformation(bool force)
{
    stopFlag() = false;
    parse(force);
}

void QZStFile::stopFileInformationProcess()
{
    stopFlag() = true;
}

bool QZStFile::isFileInformationProcessing()
{
    return !stopFlag();
}

bool QZStFile::taggingRunning()
{
    if (s_running)
        return true;
    for (const QPointer<QZStFile>& f : std::as_const(s_waiting))
        if (f)
            return true;
    return false;
}

void QZStFile::holdBackUntilChanged()
{
    _heldBackUntil = QFileInfo(absolutePath()).lastModified();
}

bool QZStFile::heldBack() const
{
    if (!_heldBackUntil.isValid())
        return false;
    return QFileInfo(const_cast<QZStFile*>(this)->absolutePath()).lastModified() <= _heldBackUntil;
}

QString QZStFile::logFilename()
{
    return directory() + QDir::separator() + QStringLiteral("intermediates_files") + QString::number(quid())
        + QStringLiteral(".log");
}

void QZStFile::parse(bool force)
{
    if (!project() || _tagging)
        return;
    if (!force && !needUpdate()) {
        displayMessage(SecondConsole,
                       tr("%1: is up-to-date", "%1 is the file name").arg(QFileInfo(fileKey()).fileName()),
                       NormalText);
        emit taggingTerminated();
        return;
    }
    _tagging = true;
    if (taggingRunning()) {
        s_waiting << QPointer<QZStFile>(this);
        return;
    }
    startRun();
}

void QZStFile::startRun()
{
    _timeStamp = QDateTime();
    QZStProject* p = project();
    QTextStream stream;
    if (!p || !createEnvironmentFile(stream)) {
        _tagging = false;
        QPointer<QZStFile> self(this);
        emit taggingTerminated();
        startNextRequest();
        return;
    }
    p->generateEnv(stream);
    // Every backslash doubled and every quote escaped: the script reads the key back exactly.
    stream << "$FILENAME='" << QZStPerlGen::safePath(fileKey(), nullptr) << "';\n";
    stream << "$TAGSFILE='" << kTagsFile << "';\n";
    const QString dir = p->directory();
    qCDebug(gravikObjectsLog, "Execution of perl script in Wdir = %s", qPrintable(dir));
    s_running = this;
    emit taggingStarted();
    connect(this, &QZStData::perlScriptTerminated, this, &QZStFile::taggingInformationTerminated,
            Qt::UniqueConnection);
    // The tags file is shared by every run of the project: a script that writes none must not
    // leave the reading an older run's file.
    QFile::remove(dir + QDir::separator() + QLatin1String(kTagsFile));
    s_runStart = QDateTime::currentDateTime();
    executePerlScript(QStringLiteral("tags.pl"), dir, &stream, true, SecondConsole, nullptr);
}

void QZStFile::taggingInformationTerminated()
{
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStFile::taggingInformationTerminated);
    const int status = executionResult();
    QZStProject* p = project();
    if (status != 0 || !p) {
        displayMessage(SecondConsole,
                       tr("%1: file analysing failed.", "%1 is the file name").arg(QFileInfo(fileKey()).fileName()),
                       NormalText);
        // A stopped script leaves the file out of date; a failed one counts as analysed.
        endRun(status != 2);
        return;
    }
    QString tags = p->directory() + QDir::separator() + QLatin1String(kTagsFile);
    if (!QFileInfo::exists(tags)) {
        const QFileInfo left(p->directory() + QDir::separator() + QLatin1String(kScriptTagsFile));
        if (left.isFile() && left.lastModified() >= s_runStart)
            tags = left.filePath();
    }
    if (readTags(tags) == NotOpened) {
        endRun(true);
        return;
    }
    stopFlag() = false;
    s_running = nullptr;
    QPointer<QZStFile> self(this);
    emit taggingTerminated();
    if (self)
        _tagging = false;
    startNextRequest();
}

void QZStFile::launchStopProcess(int pid)
{
    Q_UNUSED(pid);
    executeAfterStopProcess();
}

void QZStFile::endRun(bool stamp)
{
    stopFlag() = false;
    s_running = nullptr;
    QPointer<QZStFile> self(this);
    emit taggingTerminated();
    if (self) {
        _tagging = false;
        if (stamp)
            setTimeStamp();
    }
    startNextRequest();
}

void QZStFile::startNextRequest()
{
    if (s_waiting.isEmpty())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        while (!s_running && !s_waiting.isEmpty()) {
            QPointer<QZStFile> f = s_waiting.takeFirst();
            if (!f)
                continue;
            if (f->project()) {
                f->startRun();
            } else {
                f->_tagging = false;
                emit f->taggingTerminated();
            }
        }
    });
}

// --- Reading ---

QZStFile::ReadResult QZStFile::readTags(const QString& path)
{
    FILE* fp = std::fopen(QFile::encodeName(path).constData(), "r");
    if (!fp) {
        displayMessage(SecondConsole, tr("Can't open tag file.", "Displayed Message"), NormalText);
        return NotOpened;
    }
    QZStRootFolder* root = rootFolder();
    Reading r;
    r.changed = firstChild() != nullptr;
    r.stamps.insert(this, _timeStamp);
    r.clear(this);
    _timeStamp = QDateTime();

    r.tagged = this;
    r.project = project();
    r.current = this;
    r.touched << QPointer<QZStFile>(this);
    r.cleared.insert(this);
    r.index.insert(this, Reading::FileIndex(this));
    r.host = studioIFace();
    const qint64 size = QFileInfo(path).size();
    // A line that makes a tag is seldom shorter than 50 bytes, and not every line makes one.
    r.expected = qsizetype(size / 100);
    r.scanner.restart(fp, 1);
    if (r.host)
        r.host->startProgress(int(size), tr("Analyzing file"), tr("&Abort"), this, true);
    bool complete = true;
    if (r.project) {
        _reading = &r;
        complete = r.run();
        r.keepSearchedNames();
        // The pairing looks at the view as this reading leaves it.
        r.dropOld();
        for (const QPointer<QZStATag>& body : std::as_const(r.bodies))
            if (body)
                pairBody(body);
        _reading = nullptr;
    } else {
        r.dropOld();
    }
    std::fclose(fp);
    for (const QPointer<QZStFile>& f : std::as_const(r.touched)) {
        if (!f)
            continue;
        // A cut reading leaves the files it emptied out of date.
        if (complete || !r.cleared.contains(f.data()))
            f->setTimeStamp();
        if (f->timeStamp() != r.stamps.value(f.data()))
            r.changed = true;
        emit f->updated();
    }
    // The view no longer matches its file: the project is saved with the new analysis.
    if (r.changed && (root = rootFolder()))
        root->setModified(true);
    if (r.host)
        r.host->endProgress();
    return complete ? Read : Stopped;
}

// --- Tag creation ---

void QZStFile::createTag(QMap<QString, QVariant>& map, QZStFile* file, QZStATag* parent)
{
    if (!file || !parent)
        return;
    const TagLine line = TagLine::fromMap(map);
    const auto row = kindTable().constFind(line.kind);
    if (row != kindTable().constEnd())
        map[QStringLiteral("Qualifier")] = line.qualifier + row->bits;
    makeTag(line, &map, file, parent);
}

// The map of a line is given for a kind of a plugin: the plugin may change it.
QZStData* QZStFile::makeTag(const TagLine& line, QMap<QString, QVariant>* map, QZStFile* file, QZStATag* parent)
{
    if (!file || !parent)
        return nullptr;
    const QString& kind = line.kind;
    const QString& name = line.name;
    const QString& key = line.file;
    const QString& complete = line.complete;
    const auto row = kindTable().constFind(kind);
    Reading* r = _reading;

    if (row == kindTable().constEnd()) {
        QZStData* made = nullptr;
        QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
        QMap<QString, QVariant> own;
        const QStringList features = center->featureList(kTagInterface);
        for (const QString& feature : features) {
            if (feature != kind)
                continue;
            QUnknownInterface* iface = nullptr;
            center->queryComponentInterface(feature, kTagInterface, &iface);
            if (!iface)
                continue;
            if (!map) {
                own = line.toMap();
                map = &own;
            }
            // A plugin sees the file as a new reading leaves it.
            if (r)
                r->dropOld(file);
            auto* tags = static_cast<QZStTagInterface*>(iface);
            if (QZStData* t = tags->nodeTag(feature, *map, 0, parent, parent->last()))
                made = t;
            tags->release();
        }
        if (!made)
            qCDebug(gravikObjectsLog, "[info] TAGGING: %s is a kind of token not yet implemented", qPrintable(kind));
        return made;
    }

    const int qualifier = line.qualifier + row->bits;
    QZStData* after = r ? r->after(parent) : parent->last();
    auto takeOver = [&](const QMetaObject* type, bool withSignature, const QString& qualified = QString(),
                        const QString& icon = QString()) {
        return r ? r->takeOver(parent, type, line, qualifier, withSignature, qualified, icon) : nullptr;
    };
    switch (row->kind) {
    case PackageKind: {
        const bool separate = line.separate && !complete.isEmpty();
        if (QZStATag* t = takeOver(&QZStAPackageTag::staticMetaObject, false, separate ? complete : QString()))
            return t;
        auto* t = new QZStAPackageTag(name, key, line.line, parent, after);
        t->setQualifier(qualifier);
        if (separate) {
            qCDebug(gravikObjectsLog, "PACKAGE complete name of %s = %s", qPrintable(name), qPrintable(complete));
            t->setQualifiedName(complete);
        }
        return t;
    }
    case ClassKind: {
        if (QZStATag* t = takeOver(&QZStAClassTag::staticMetaObject, false))
            return t;
        auto* t = new QZStAClassTag(name, key, line.line, parent, after);
        t->setQualifier(qualifier);
        return t;
    }
    case StructKind: {
        if (QZStATag* t = takeOver(&QZStAStructTag::staticMetaObject, false))
            return t;
        auto* t = new QZStAStructTag(name, key, line.line, parent, after);
        t->setQualifier(qualifier);
        return t;
    }
    case FunctionKind:
        break;
    case IconKind: {
        const QString icon = QLatin1String(row->icon);
        if (QZStATag* t = takeOver(&QZStATag::staticMetaObject, false, QString(), icon))
            return t;
        auto* t = new QZStATag(name, QPixmap(), key, line.line, parent, after);
        t->setQualifier(qualifier);
        t->setIconByFileName(icon);
        return t;
    }
    case OtherKind:
        return nullptr;
    }

    if (complete.isEmpty()) {
        qCDebug(gravikObjectsLog, "FUNCTION dep name of %s = %s", qPrintable(name), qPrintable(parent->name()));
        if (QZStATag* t = takeOver(&QZStAFunctionTag::staticMetaObject, true))
            return t;
        auto* t = new QZStAFunctionTag(name, key, line.line, parent, after);
        t->setQualifier(qualifier);
        t->setSignature(line.signature);
        return t;
    }
    if (auto* c = qobject_cast<QZStAClassTag*>(parent); c && c->method(name)) {
        parent = file;
        after = r ? r->after(parent) : parent->last();
    }
    qCDebug(gravikObjectsLog, "METHOD dep name of %s = %s", qPrintable(name), qPrintable(parent->name()));
    QZStATag* t = takeOver(&QZStAMethodTag::staticMetaObject, true);
    if (!t) {
        t = new QZStAMethodTag(name, complete, key, line.line, parent, after);
        t->setQualifier(qualifier);
        t->setSignature(line.signature);
    }
    if (!(t->qualifier() & 0x100))
        return t;
    // A reading pairs its bodies once the whole tags file is read: the headers' lines may come
    // after the source's.
    if (r)
        r->bodies << QPointer<QZStATag>(t);
    else
        pairBody(t);
    return t;
}

// A body without declaration of its qualified name takes that of a declaration of its name
// without body in the dependencies (A::f declared in namespace ns: ns::A::f).
void QZStFile::pairBody(QZStATag* body)
{
    QZStProject* p = project();
    if (!p)
        return;
    Reading* r = _reading;
    const bool declared =
        r ? r->counterpartExists(body, 0x80) : static_cast<QZStAFunctionTag*>(body)->declaration() != nullptr;
    if (declared)
        return;
    for (const QString& dependency : std::as_const(_dependencies)) {
        // A key that names no file of the view (any more) has nothing to pair with.
        QZStFile* header = p->file(dependency);
        if (!header)
            continue;
        if (r) {
            for (const QPointer<QZStATag>& d : r->declarationsNamed(header, body->name()))
                if (d && !r->counterpartExists(d, 0x100))
                    body->setQualifiedName(d->qualifiedName());
            continue;
        }
        for (QZStATag* d : header->functions(true))
            if ((d->qualifier() & 0x80) && !static_cast<QZStAFunctionTag*>(d)->implementation()
                && d->name() == body->name())
                body->setQualifiedName(d->qualifiedName());
    }
}
