// The output files of a node: the table by configuration and report kind, the log file that the
// scripts write, the default result files and the opening of report viewers.

#include "qzfileutil.h"
#include "qzlogging.h"
#include "qzmessagebox.h"
#include "qzstconfiguration.h"
#include "qzstnode.h"
#include "qzstperlgen.h"
#include "qzstproject.h"
#include "qzstviewerinterface.h"
#include "qzstviewerwindow.h"
#include "studiointerface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <cstring>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The text that stands for a configuration name in the keys of the output-file table. The last
// name is remembered: the nodes of a tree, asked one after the other, ask for the same one.
QString _hashCode(const QString& s)
{
    thread_local QString lastName;
    thread_local QString lastCode;
    if (!lastCode.isEmpty() && s == lastName)
        return lastCode;
    const QString upper = s.toUpper();
    quint32 value = 0x4A4A4A4Au;
    for (int i = 0; i < upper.size(); ++i) {
        const ushort u = upper.at(i).unicode();
        const quint32 code = u > 255 ? 0 : u;
        value ^= code << (8 * (i % 4));
    }
    lastName = s;
    lastCode = QString::number(value);
    return lastCode;
}

// The prefix of every key of one configuration; the "_" keeps "12_" from taking "123_".
QString configurationPrefix(const QString& configuration)
{
    return _hashCode(configuration) + QLatin1Char('_');
}

// Appends paths to a list that must hold each once, keeping the order: a set answers whether a
// path is already there. The nested calls that fill one list (a node asking its child nodes, a
// link asking its target) share one set; what other code appended to the list in between is
// taken into the set before the next test.
class PathList
{
public:
    explicit PathList(QStringList& list) : _list(list)
    {
        for (Shared* s : std::as_const(active()))
            if (s->list == &list)
                _shared = s;
        if (!_shared) {
            _own = std::make_unique<Shared>();
            _own->list = &list;
            _shared = _own.get();
            active().append(_shared);
        }
    }
    ~PathList()
    {
        if (_own)
            active().removeOne(_shared);
    }
    PathList(const PathList&) = delete;
    PathList& operator=(const PathList&) = delete;

    // Room in the set for `count` paths, made when the first path comes: a list that grows
    // large is not rehashed at each doubling, one that stays empty costs nothing.
    void expect(qsizetype count) { _shared->expected = qMax(_shared->expected, count); }

    void append(const QString& path)
    {
        Shared& s = *_shared;
        if (s.expected) {
            s.seen.reserve(s.expected + s.seen.size());
            s.expected = 0;
        }
        if (_list.size() < s.indexed) {
            s.seen.clear();
            s.indexed = 0;
        }
        for (; s.indexed < _list.size(); ++s.indexed)
            s.seen.insert(_list.at(s.indexed));
        if (s.seen.contains(path))
            return;
        s.seen.insert(path);
        _list.append(path);
        ++s.indexed;
    }

private:
    struct Shared
    {
        QStringList* list = nullptr;
        QSet<QString> seen;
        qsizetype indexed = 0;   // _list[0, indexed) is in `seen`
        qsizetype expected = 0;
    };
    static QList<Shared*>& active()
    {
        static QList<Shared*> lists;
        return lists;
    }

    QStringList& _list;
    Shared* _shared = nullptr;
    std::unique_ptr<Shared> _own;
};

// Keys of the output-file table and configuration names: most share one text, compared
// without reading it.
bool sameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

const QUuid& viewerIid()
{
    return IID_QZStViewer;
}

} // namespace

// The lists of one outFileNamesOfKinds walk, each holding a path once, and the table keys of
// the kinds for the configuration last asked (the nodes of a tree share theirs).
struct QZStOutFileWalk
{
    explicit QZStOutFileWalk(QList<QStringList>& out)
    {
        lists.reserve(size_t(out.size()));
        for (QStringList& list : out)
            lists.push_back(std::make_unique<PathList>(list));
    }
    explicit QZStOutFileWalk(QStringList& out) { lists.push_back(std::make_unique<PathList>(out)); }

    std::vector<std::unique_ptr<PathList>> lists;
    QString configuration;
    QStringList keys;
    bool keyed = false;
    // The nodes a walk of one kind has entered, when its caller asks each of several nodes.
    QSet<const QZStNode*>* entered = nullptr;

    // The project directory, asked once for the nodes of one project. While a node is visited
    // (`current`), a known directory is its project's; so is it for the node's children and
    // for the siblings of the node that asked it (`directoryParent`).
    const QZStData* current = nullptr;
    const QZStData* directoryParent = nullptr;
    QString directory;
    bool directoryClean = false;   // QZFileUtil::isCleanPath(directory)
    bool directoryKnown = false;

    QString absolutePath(QZStNode* node, const QString& path)
    {
        if (!directoryKnown) {
            directory = node->directory();
            directoryClean = QZFileUtil::isCleanPath(directory);
            directoryParent = node->parent();
            directoryKnown = true;
        }
        return QZStData::absolutePathIn(directory, path, directoryClean);
    }

    // A walk of collectTree: the node asked for its own entries only (the walk goes on to its
    // children itself), the mask it would have gone on to them with, and per kind a list that
    // takes the paths as they come in place of the kind's list.
    const QZStNode* ownOnly = nullptr;
    quint64 onwards = 0;
    std::vector<QStringList*> raw;

    void add(qsizetype kind, QZStNode* node, const QString& path)
    {
        if (size_t(kind) < raw.size() && raw[size_t(kind)])
            raw[size_t(kind)]->append(absolutePath(node, path));
        else
            lists[size_t(kind)]->append(absolutePath(node, path));
    }
};

namespace {

// A node's visit within a walk: the directory stays known only for a node of the same project
// as the one visited before, and the visited node's state comes back at its end.
class Visit
{
public:
    Visit(QZStOutFileWalk& walk, const QZStNode* node) : _walk(walk), _outer(walk.current)
    {
        const QZStData* up = node->parent();
        const bool sameProject = (walk.current && up == walk.current) || (walk.directoryKnown && up == walk.directoryParent);
        if (!sameProject) {
            // Reached through a link or asked by the caller: the visit before ours gets its
            // directory back.
            _restore = walk.current != nullptr;
            _known = walk.directoryKnown;
            _directory = walk.directory;
            _clean = walk.directoryClean;
            _directoryParent = walk.directoryParent;
            walk.directoryKnown = false;
        }
        walk.current = node;
    }
    ~Visit()
    {
        _walk.current = _outer;
        if (_restore) {
            _walk.directory = _directory;
            _walk.directoryClean = _clean;
            _walk.directoryParent = _directoryParent;
            _walk.directoryKnown = _known;
        }
    }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

private:
    QZStOutFileWalk& _walk;
    const QZStData* _outer;
    bool _restore = false;
    bool _known = false;
    QString _directory;
    bool _clean = false;
    const QZStData* _directoryParent = nullptr;
};

} // namespace

QString QZStNode::outFileNameKey(const QString& kind) const
{
    return sharedOutFileNameKey(_hashCode(_currentConfiguration) + QLatin1Char('_') + kind.toUpper());
}

QString QZStNode::sharedOutFileNameKey(const QString& key)
{
    // A table of kinds that scripts name: a few dozen keys; past the bound, keys are not shared.
    thread_local QSet<QString> keys;
    const auto it = keys.constFind(key);
    if (it != keys.constEnd())
        return *it;
    if (keys.size() < 4096)
        keys.insert(key);
    return key;
}

void QZStNode::addOutFileName(const QString& kind, const QString& file)
{
    QStringList& entry = _outFilenames[outFileNameKey(kind)];
    const QString path = determineRelativePathFile(file);
    if (!entry.contains(path))
        entry.append(path);
}

void QZStNode::addOutFileName(const QString& kind, const QStringList& files)
{
    QStringList& entry = _outFilenames[outFileNameKey(kind)];
    PathList paths(entry);
    for (const QString& f : files)
        paths.append(determineRelativePathFile(f));
}

void QZStNode::removeOutFileName(const QString& kind, const QString& file)
{
    _outFilenames[outFileNameKey(kind)].removeAll(determineRelativePathFile(file));
}

void QZStNode::clearOutFileNames()
{
    _outFilenames.clear();
}

void QZStNode::prefetchTable(int step) const
{
    switch (step) {
    case 0:
        __builtin_prefetch(this);
        __builtin_prefetch(&_state);
        __builtin_prefetch(&_currentConfiguration);
        __builtin_prefetch(&_outFilenames);
        __builtin_prefetch(&_parent);
        break;
    case 1: {
        // A map holds only its shared data's address; a prefetch of any address is harmless.
        static_assert(sizeof(_outFilenames) == sizeof(void*));
        const char* data = nullptr;
        std::memcpy(&data, &_outFilenames, sizeof data);
        if (data) {
            __builtin_prefetch(data);
            __builtin_prefetch(data + 40);
        }
        break;
    }
    case 2:
        if (!_outFilenames.isEmpty())
            __builtin_prefetch(&_outFilenames.constBegin().key());
        break;
    case 3:
        if (!_outFilenames.isEmpty() && !_outFilenames.constBegin()->isEmpty())
            __builtin_prefetch(_outFilenames.constBegin()->constData());
        break;
    case 4:
        if (!_outFilenames.isEmpty() && !_outFilenames.constBegin()->isEmpty())
            __builtin_prefetch(_outFilenames.constBegin()->constFirst().constData());
        break;
    default:
        break;
    }
}

bool QZStNode::answersOutFiles() const
{
    return state() == Build || state() == ReportOnly;
}

void QZStNode::outFileNames(const QString& kind, QStringList& out)
{
    if (!answersOutFiles())
        return;
    PathList paths(out);
    const QStringList stored = _outFilenames.value(outFileNameKey(kind));
    for (const QString& p : stored)
        paths.append(determineAbsolutePathFile(p));
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        if (QZStNode* child = toNode(c))
            child->outFileNames(kind, out);
}

void QZStNode::outFileNamesOfKinds(const QStringList& kinds, QList<QStringList>& out)
{
    out.resize(kinds.size());
    if (kinds.size() > 64) {
        for (qsizetype i = 0; i < kinds.size(); ++i)
            outFileNames(kinds.at(i), out[i]);
        return;
    }
    QZStOutFileWalk walk(out);
    collectOutFileNames(kinds, kinds.size() == 64 ? ~quint64(0) : (quint64(1) << kinds.size()) - 1, walk);
}

void QZStNode::outFileNamesOfEach(const QList<QZStNode*>& nodes, const QString& kind, QStringList& out)
{
    // A node entered by the walk of an earlier one (its node ancestor or a link's target) would
    // only answer again what the list holds: it is not asked.
    QZStOutFileWalk walk(out);
    QSet<const QZStNode*> entered;
    entered.reserve(nodes.size());
    walk.entered = &entered;
    const QStringList kinds{kind};
    for (QZStNode* n : nodes)
        if (!entered.contains(n))
            n->collectOutFileNames(kinds, 1, walk);
}

void QZStNode::descendantsOutFileNames(const QString& kind, QStringList& out)
{
    QList<QZStNode*> nodes;
    const auto take = [&](const auto& self, QZStData* parent) -> void {
        for (QZStData* c = parent->firstChild(); c; c = c->nextSibling()) {
            if (QZStNode* n = toNode(c))
                nodes << n;
            self(self, c);
        }
    };
    take(take, this);
    outFileNamesOfEach(nodes, kind, out);
}

void QZStNode::collectTree(const TreeQuery& query)
{
    // The kinds of the walk: the rooted ones, then the one asked of each descendant, then the
    // holders' one. Each node is asked once, for its own entries, with the bits of the answers
    // it takes part in; where it would go on to its children, they are asked with those bits.
    // A node asked of each descendant or as a holder that is not reached so starts a list of
    // its own: those lists follow one another in tree order (before the holders of group 2),
    // as the nodes asked in turn give them (a node reached again only repeats paths).
    QStringList kinds = query.rootedKinds;
    const qsizetype rootedCount = kinds.size();
    const qsizetype eachIndex = query.each ? kinds.size() : -1;
    if (query.each)
        kinds << query.eachKind;
    const qsizetype heldIndex = query.held ? kinds.size() : -1;
    if (query.held)
        kinds << query.heldKind;
    if (kinds.size() > 64 || (rootedCount && !query.rooted)) {
        // Beyond the mask's bits, each answer on its own.
        if (query.visit) {
            const auto visitAll = [&](const auto& self, QZStData* parent) -> void {
                for (QZStData* c = parent->firstChild(); c; c = c->nextSibling()) {
                    query.visit(c);
                    self(self, c);
                }
            };
            visitAll(visitAll, this);
        }
        if (query.rooted)
            outFileNamesOfKinds(query.rootedKinds, *query.rooted);
        if (query.each)
            descendantsOutFileNames(query.eachKind, *query.each);
        if (query.held) {
            QList<QZStNode*> groups[2];
            const auto take = [&](const auto& self, QZStData* parent) -> void {
                for (QZStData* c = parent->firstChild(); c; c = c->nextSibling()) {
                    if (QZStNode* n = toNode(c)) {
                        const int group = query.holder ? query.holder(n) : 0;
                        if (group == 1 || group == 2)
                            groups[group - 1] << n;
                    }
                    self(self, c);
                }
            };
            take(take, this);
            outFileNamesOfEach(groups[0] + groups[1], query.heldKind, *query.held);
        }
        return;
    }
    QList<QStringList> unused;
    QList<QStringList>& rooted = query.rooted ? *query.rooted : unused;
    rooted.resize(rootedCount);
    QZStOutFileWalk walk(rooted);
    walk.lists.resize(size_t(kinds.size()));
    walk.raw.assign(size_t(kinds.size()), nullptr);
    const quint64 rootedBits = rootedCount == 64 ? ~quint64(0) : (quint64(1) << rootedCount) - 1;
    const quint64 eachBit = eachIndex >= 0 ? quint64(1) << eachIndex : 0;
    const quint64 heldBit = heldIndex >= 0 ? quint64(1) << heldIndex : 0;
    std::deque<QStringList> eachLists;
    std::deque<QStringList> heldLists;
    QList<QZStNode*> secondHolders;

    // Each visit starts the loads of the nodes a few visits ahead, in the order the walk takes
    // them: on a large tree the chain of each node's table would otherwise leave the cache one
    // load after the other. The tree is listed first for that order; the caller's visit of each
    // object joins the walk of the tables, which loads the object anyway.
    std::vector<const QZStNode*> order;
    const auto listNodes = [&](const auto& self, QZStData* parent) -> void {
        constexpr qsizetype kListAhead = 8;
        for (qsizetype i = 0; i < kListAhead; ++i)
            parent->prefetchChild(i);
        qsizetype index = 0;
        for (QZStData* c = parent->firstChild(); c; c = c->nextSibling()) {
            parent->prefetchChild(kListAhead + index++);
            if (const QZStNode* n = toNode(c))
                order.push_back(n);
            self(self, c);
        }
    };
    listNodes(listNodes, this);
    for (qsizetype i = 0; i < rootedCount; ++i)
        walk.lists[size_t(i)]->expect(qsizetype(order.size()));
    quint64 onwards = 0;
    if (rootedBits) {
        walk.ownOnly = this;
        collectOutFileNames(kinds, rootedBits, walk);
        onwards = walk.onwards & rootedBits;
        walk.ownOnly = nullptr;
        walk.onwards = 0;
    }
    size_t visited = 0;
    const auto ahead = [&]() {
        constexpr size_t distance[] = {10, 8, 6, 4, 2};
        for (int step = 0; step < 5; ++step)
            if (visited + distance[step] < order.size())
                order[visited + distance[step]]->prefetchTable(step);
        ++visited;
    };
    const auto below = [&](const auto& self, QZStData* parent, quint64 reached, QStringList* eachList,
                           QStringList* heldList) -> void {
        QZStNode* parentNode = toNode(parent);
        for (QZStData* c = parent->firstChild(); c; c = c->nextSibling()) {
            QZStNode* n = toNode(c);
            if (n)
                ahead();
            if (query.visit)
                query.visit(c);
            if (!n) {
                // Nodes below another kind of object may belong to another project.
                walk.directoryKnown = false;
                self(self, c, 0, nullptr, nullptr);
                walk.directoryKnown = false;
                continue;
            }
            quint64 mask = reached;
            QStringList* ownEach = (mask & eachBit) ? eachList : nullptr;
            if (eachBit && !ownEach) {
                eachLists.emplace_back();
                ownEach = &eachLists.back();
                mask |= eachBit;
            }
            const int group = query.holder && heldBit ? query.holder(n) : 0;
            QStringList* ownHeld = (mask & heldBit) ? heldList : nullptr;
            if (group == 1 && !ownHeld) {
                heldLists.emplace_back();
                ownHeld = &heldLists.back();
                mask |= heldBit;
            } else if (group == 2) {
                secondHolders << n;
            }
            quint64 next = 0;
            if (mask) {
                if (eachIndex >= 0)
                    walk.raw[size_t(eachIndex)] = ownEach;
                if (heldIndex >= 0)
                    walk.raw[size_t(heldIndex)] = ownHeld;
                walk.ownOnly = n;
                walk.onwards = 0;
                walk.current = parentNode;
                n->collectOutFileNames(kinds, mask, walk);
                next = walk.onwards & mask;
                walk.ownOnly = nullptr;
                walk.current = nullptr;
            }
            self(self, n, next, (next & eachBit) ? ownEach : nullptr, (next & heldBit) ? ownHeld : nullptr);
        }
    };
    below(below, this, onwards, nullptr, nullptr);
    for (QZStNode* n : std::as_const(secondHolders)) {
        heldLists.emplace_back();
        walk.raw[size_t(heldIndex)] = &heldLists.back();
        n->collectOutFileNames(kinds, heldBit, walk);
    }
    walk.raw.clear();
    walk.lists.clear();
    const auto total = [](const std::deque<QStringList>& lists) {
        qsizetype n = 0;
        for (const QStringList& list : lists)
            n += list.size();
        return n;
    };
    if (query.each) {
        PathList paths(*query.each);
        paths.expect(total(eachLists));
        for (const QStringList& list : eachLists)
            for (const QString& p : list)
                paths.append(p);
    }
    if (query.held) {
        PathList paths(*query.held);
        paths.expect(total(heldLists));
        for (const QStringList& list : heldLists)
            for (const QString& p : list)
                paths.append(p);
    }
}

void QZStNode::generateEnvCollecting(QTextStream& stream, const TreeQuery& also)
{
    bool answered = false;
    _environmentIncomplete = !QZStPerlGen::generateEnv(stream, this, &also, &answered);
    generateBlocksEnv(stream);
    if (!answered)
        collectTree(also);
}

void QZStNode::collectOutFileNames(const QStringList& kinds, quint64 mask, QZStOutFileWalk& walk)
{
    if (walk.entered)
        walk.entered->insert(this);
    const bool ownOnly = walk.ownOnly == this;
    if (ownOnly)
        walk.ownOnly = nullptr;
    if (!answersOutFiles())
        return;
    const Visit visit(walk, this);
    if (!walk.keyed || !sameText(walk.configuration, _currentConfiguration)) {
        walk.keys.clear();
        for (const QString& kind : kinds)
            walk.keys << outFileNameKey(kind);
        walk.configuration = _currentConfiguration;
        walk.keyed = true;
    }
    // The table holds few entries: each is matched against the kinds' keys (an equality test
    // is cheaper than the ordering of a lookup).
    for (auto it = _outFilenames.constBegin(); it != _outFilenames.constEnd(); ++it) {
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            if (!(mask & (quint64(1) << i)) || !sameText(walk.keys.at(i), it.key()))
                continue;
            for (const QString& p : it.value())
                walk.add(i, this, p);
        }
    }
    if (ownOnly) {
        walk.onwards = mask;
        return;
    }
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        if (QZStNode* child = toNode(c))
            child->collectOutFileNames(kinds, mask, walk);
}

QString QZStNode::outFileName(const QString& kind)
{
    if (!answersOutFiles())
        return QString();
    const QStringList stored = _outFilenames.value(outFileNameKey(kind));
    if (!stored.isEmpty())
        return determineAbsolutePathFile(stored.first());
    for (QZStNode* child : children()) {
        const QString name = child->outFileName(kind);
        if (!name.isNull())
            return determineAbsolutePathFile(name);
    }
    return QString();
}

bool QZStNode::outFileNameContains(const QString& kind)
{
    return _outFilenames.contains(outFileNameKey(kind));
}

void QZStNode::outFileNamesOutOf(const QString& kind, QStringList& out)
{
    const QString prefix = configurationPrefix(_currentConfiguration);
    const QString key = outFileNameKey(kind);
    for (auto it = _outFilenames.constBegin(); it != _outFilenames.constEnd(); ++it)
        if (it.key().startsWith(prefix) && it.key() != key)
            out << it.value();
}

void QZStNode::listOutFileNames(QStringList& out)
{
    if (!answersOutFiles())
        return;
    const QString prefix = configurationPrefix(_currentConfiguration);
    const QString dummies = outFileNameKey(QStringLiteral("DUM"));
    PathList paths(out);
    for (auto it = _outFilenames.constBegin(); it != _outFilenames.constEnd(); ++it) {
        if (!it.key().startsWith(prefix) || it.key() == dummies)
            continue;
        for (const QString& p : it.value())
            paths.append(determineAbsolutePathFile(p));
    }
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        if (QZStNode* child = toNode(c))
            child->listOutFileNames(out);
}

void QZStNode::outFileNameForViewer(const QString& viewer, QStringList& files, QUnknownInterface** iface)
{
    StudioInterface* host = studioIFace();
    if (!host)
        return;
    QUnknownInterface* vi = nullptr;
    host->queryFeatureInterface(viewer, viewerIid(), &vi);
    if (iface)
        *iface = vi;
    if (!vi)
        return;
    auto* viewerInterface = static_cast<QZStViewerInterface*>(vi);
    const QStringList entries = viewerInterface->accept();
    QStringList candidates;
    listOutFileNames(candidates);
    for (const QString& entry : entries) {
        files.clear();
        const QStringList patterns = entry.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        bool everyPattern = true;
        for (const QString& pattern : patterns) {
            const QRegularExpression re = QZFileUtil::wildcardToRegularExpression(pattern, Qt::CaseInsensitive);
            const QStringList selected = candidates.filter(re);
            if (selected.isEmpty())
                everyPattern = false;
            else
                files << selected;
        }
        if (!files.isEmpty() && everyPattern)
            return;
    }
    files.clear();
}

QString QZStNode::logFilename()
{
    return directory() + QDir::separator() + QStringLiteral("intermediates_files") + QString::number(_quid)
        + QStringLiteral(".log");
}

QString QZStNode::resultFile(const char* kind, const char* key, const char* defaultName, bool anyAncestor)
{
    QZStConfiguration* c = currentConfiguration();
    if (!c)
        return QString::fromLatin1(defaultName);
    QString name = c->property(QString::fromLatin1(key)).toString();
    if (name == QLatin1String("<default>")) {
        bool testParent = false;
        if (anyAncestor)
            testParent = parentOfClass("QZStNodeTest") != nullptr;
        else
            testParent = _parent && _parent->inherits("QZStNodeTest");
        const QString nodeName = testParent && _parent ? _parent->name() : this->name();
        name = c->property(QStringLiteral("outdir")).toString() + QDir::separator()
            + QZFileUtil::generateFilename(nodeName);
    }
    const QString lower = QString::fromLatin1(kind).toLower();
    if (QFileInfo(name).suffix() != lower)
        name += QLatin1Char('.') + lower;
    return determineAbsolutePathFile(name);
}

QString QZStNode::zdfFile() { return resultFile("ZDF", "kxt_zdf_name", "tracer.zdf", true); }
QString QZStNode::zcrFile() { return resultFile("ZCR", "kxc_zcr_name", "korvexcov.zcr", true); }
QString QZStNode::zmfFile() { return resultFile("ZMF", "kxa_zmf_name", "memvanelt.zmf", false); }
QString QZStNode::zpfFile() { return resultFile("ZPF", "kxf_zpf_name", "perfvanelt.zpf", false); }

unsigned int QZStNode::settingsMask() const
{
    return 0xFFFFFFFFu;
}

void QZStNode::readLogFile()
{
    const QString path = logFilename();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(gravikBuildLog, "cannot open file %s", path.toLocal8Bit().constData());
        return;
    }
    // The paths of each kind, in the order of the log, recorded together at the end.
    QStringList kinds;
    QHash<QString, QStringList> paths;
    while (!file.atEnd()) {
        // Whole lines: only the line end is taken off, a last line without one keeps its text.
        QByteArray line = file.readLine();
        if (line.isEmpty() && file.error() != QFileDevice::NoError) {
            StudioInterface* host = studioIFace();
            QZMessageBox::critical(mainWindow(), !QZStProject::modeBatch(), host ? host->caption() : QString(),
                                   tr("An error occured when trying to read log file %1").arg(path),
                                   QZMessageBox::Ok);
            break;
        }
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = QString::fromLocal8Bit(line);
        const QString kind = text.left(3).toUpper();
        const QString filePath = text.mid(4);
        if (filePath.isEmpty())
            continue;
        auto it = paths.find(kind);
        if (it == paths.end()) {
            kinds << kind;
            it = paths.insert(kind, QStringList());
        }
        it->append(QZFileUtil::longPath(filePath));
    }
    file.close();
    for (const QString& kind : std::as_const(kinds))
        addOutFileName(kind, paths.value(kind));
    setModified(true);
    QFile::remove(path);
}

QStringList QZStNode::disableViewerList() const
{
    return QStringList();
}

nodeData QZStNode::viewerNodeData() const
{
    nodeData data;
    QString path;
    QList<const QZStData*> chain;
    for (const QZStData* d = _parent; d; d = d->parent())
        chain.prepend(d);
    for (const QZStData* d : chain)
        path += d->name() + QLatin1Char('.');
    data.path = path + name();
    return data;
}

void QZStNode::openReportById(int id, bool showErrors)
{
    if (!studioIFace())
        return;
    const QString name = getViewerNameById(id);
    if (!name.isEmpty())
        openReportByName(name, showErrors);
}

void QZStNode::openReportByName(const QString& viewer, bool showErrors)
{
    StudioInterface* host = studioIFace();
    if (!host)
        return;
    if (disableViewerList().contains(viewer))
        return;
    if (viewer == QLatin1String("All_Report")) {
        host->setWorkspaceUpdates(false);
        const QStringList viewers = host->featureList(viewerIid());
        for (const QString& name : viewers)
            openReportByName(name, false);
        host->setWorkspaceUpdates(true);
        return;
    }
    const QString caption = tr("%1 Viewer", "Message Box Critical Title, %1 is the viewer name").arg(viewer);
    const bool gui = !QZStProject::modeBatch();
    QStringList files;
    QUnknownInterface* vi = nullptr;
    outFileNameForViewer(viewer, files, &vi);
    if (!vi) {
        QZMessageBox::critical(mainWindow(), gui, caption,
                               tr("Unable to access to the viewer interface.", "Message Box Critical Text"),
                               QZMessageBox::Ok);
        return;
    }
    if (files.isEmpty()) {
        vi->release();
        if (showErrors)
            QZMessageBox::critical(mainWindow(), gui, caption,
                                   tr("Cannot view this report. \nNo file generated.",
                                      "Message Box Critical Text, %1 is the pattern name"),
                                   QZMessageBox::Ok);
        return;
    }
    const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QZStViewerWindow* window = _viewers.value(viewer);
    if (window)
        window->setFiles(&files, nullptr, QZStViewerWindow::ReplaceFiles);
    else
        window = static_cast<QZStViewerInterface*>(vi)->create(files, host->workspace(), nullptr);
    if (cursor)
        QGuiApplication::restoreOverrideCursor();
    vi->release();
    if (!window) {
        QZMessageBox::critical(mainWindow(), gui, caption,
                               tr("Unable to create this viewer.", "Message Box Critical Text"), QZMessageBox::Ok);
        return;
    }
    window->setNode(viewerNodeData());
    _viewers.insert(viewer, window);
    host->addWindow(window);
    window->setFocus();
}
