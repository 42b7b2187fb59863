/*
 * Implements the node of the project tree, linked to its siblings and identified in project files
 * by a number, the quid. A node is read from XML or a preference resource, written by write(), and
 * announces tree changes through event hooks and signals. To run a script, createEnvironmentFile()
 * opens a file, generateEnv() fills it, executePerlScript() closes it and starts the process, and
 * processTerminated() records the result. In _executionResult 3 and 4 count as running, 2 as
 * stopped, 0 as success and 1 as failure. Host, preferences, error text and quid tables are shared
 * by the nodes.
 */
#include "qzstdata.h"

#include "qzlogging.h"
#include "qzpropertyattrlineedit.h"
#include "qzpropertystore.h"
#include "qzres.h"
#include "qzfileutil.h"
#include "qzmessagebox.h"
#include "qzprocess.h"
#include "qzstdatafactory.h"
#include "qzstconfigurationenvinterface.h"
#include "qzstnodeplugincenter.h"
#include "qzstperlgen.h"
#include "qzstproject.h"
#include "qzstoutputwidget.h"
#include "qzstprojectpref.h"
#include "studiointerface.h"

#include <QDateTime>
#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QHash>
#include <QTextStream>
#include <QUuid>

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Set by initialize() and null without a host; the accessors below then answer with an empty
// value, null or -1.
StudioInterface* _studio = nullptr;

// Quids. A new quid is the seconds since 2000-01-01 00:00:00 plus a per-run counter, raised
// above every quid issued or read in this run, so that an object made now never takes the quid
// of one read from a file. Should the mark ever reach the top of the range, new quids are
// searched among those no live object holds.
unsigned _counter = 0;
unsigned _highWater = 0;
// Built on first use, so nodes made during static initialization find the table ready.
QHash<unsigned, int>& liveQuids()
{
    static QHash<unsigned, int> quids; // quid -> number of live objects holding it
    return quids;
}

// The quids issued on the rising mark come in increasing order, each once: one bit per quid
// from the first of them on tells whether a live object holds it. The table above counts the
// holders of every other quid, and the further holders of an issued one (a file read later may
// hold it too). Past kFreshLimit bits a quid goes to the table.
constexpr quint64 kFreshLimit = quint64(1) << 26;
// The quid that bit 0 stands for; it has a meaning only once freshBits() is not empty.
unsigned _freshBase = 0;
std::vector<quint64>& freshBits()
{
    static std::vector<quint64> bits;
    return bits;
}

// Finds the word and the bit of a quid, or returns false when it has none. With base 1000, quid
// 1130 has index 130: word 2, bit 2. The pointer goes stale when holdFreshQuid() enlarges the
// vector.
bool freshBit(unsigned quid, quint64*& word, quint64& mask)
{
    std::vector<quint64>& bits = freshBits();
    if (bits.empty() || quid < _freshBase)
        return false;
    const quint64 index = quid - _freshBase;
    if (index / 64 >= bits.size())
        return false;
    word = &bits[size_t(index / 64)];
    mask = quint64(1) << (index % 64);
    return true;
}

// Two nodes read from files with the same quid give a count of 2, so the quid stays held until
// both are gone.
void holdQuid(unsigned quid)
{
    ++liveQuids()[quid];
}

// Holds a quid issued on the rising mark: above every quid issued before.
void holdFreshQuid(unsigned quid)
{
    std::vector<quint64>& bits = freshBits();
    if (bits.empty())
        _freshBase = quid;
    const quint64 index = quid - _freshBase;
    // The limit keeps the bits within 8 MiB. A file with a very high quid raises the mark far
    // above the base; the quids issued after it are then counted in the table.
    if (index >= kFreshLimit) {
        holdQuid(quid);
        return;
    }
    // The words skipped are filled with zeros: the quids in a gap were never issued here and have
    // no holder on record.
    if (index / 64 >= bits.size())
        bits.resize(size_t(index / 64 + 1), 0);
    bits[size_t(index / 64)] |= quint64(1) << (index % 64);
}

// The table comes first because it counts the further holders of an issued quid. If a node made
// now and one read later share a quid, the first drop erases the table entry and the second clears
// the bit.
void dropQuid(unsigned quid)
{
    QHash<unsigned, int>& table = liveQuids();
    if (!table.isEmpty()) {
        auto it = table.find(quid);
        if (it != table.end()) {
            if (--it.value() <= 0)
                table.erase(it);
            return;
        }
    }
    quint64* word = nullptr;
    quint64 mask = 0;
    if (freshBit(quid, word, mask))
        *word &= ~mask;
}

bool quidHeld(unsigned quid)
{
    quint64* word = nullptr;
    quint64 mask = 0;
    return (freshBit(quid, word, mask) && (*word & mask)) || liveQuids().contains(quid);
}

// Keeps new quids above those read: after quid 900 is read with the mark at 800, the next one
// issued is at least 901.
void noteQuid(unsigned quid)
{
    if (quid > _highWater)
        _highWater = quid;
}

// A new quid, held.
unsigned issueQuid()
{
    // The counter separates quids issued within the same second.
    ++_counter;
    // Local time of the epoch converted once: a conversion rereads the time zone.
    static const qint64 epoch = QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)).toSecsSinceEpoch();
    qint64 seconds = epoch - QDateTime::currentSecsSinceEpoch();
    // A clock set before 2000 still gives a count that is not negative.
    if (seconds < 0)
        seconds = -seconds;
    quint64 id = quint64(seconds) + _counter;
    // Keeps the quids rising when the clock alone would not: with the mark at 5000 and an id of
    // 4990, the new quid is 5001.
    if (id <= _highWater)
        id = quint64(_highWater) + 1;
    // Once the mark is UINT_MAX the sum is one above it, and this branch is no longer taken.
    if (id <= UINT_MAX) {
        _highWater = unsigned(id);
        holdFreshQuid(_highWater);
        return _highWater;
    }
    // The remainder plus one lies between 1 and UINT_MAX, and the search wraps from UINT_MAX to 1,
    // so 0 is not issued. The loop ends at the first quid without a holder.
    unsigned candidate = unsigned(quint64(seconds) % UINT_MAX) + 1;
    while (quidHeld(candidate))
        candidate = candidate == UINT_MAX ? 1 : candidate + 1;
    // A quid found by search does not lie on the rising mark, so it is counted in the table
    // instead of the bits.
    holdQuid(candidate);
    return candidate;
}

// The value text codec of project files. The XML parser turns "&amp;" back into "&", so
// decoding has no ampersand step.
QString _encode(const QString& text)
{
    QString s = text;
    // The comma separates the entries of lists and maps, so one inside a text must not be written
    // as it stands: "a,b" becomes "a#comma#b".
    s.replace(QLatin1Char(','), QLatin1String("#comma#"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // Comes after the two steps above, so their ampersands are escaped once more: "a<b" is written
    // as "a&amp;lt;b", the parser returns "a&lt;b", and _decode() restores "a<b".
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s = QZStData::storableText(s);
    // A reader drops text of white space alone; a CDATA section keeps it.
    if (!s.isEmpty() && s.trimmed().isEmpty())
        return QLatin1String("<![CDATA[") + s + QLatin1String("]]>");
    return s;
}

// Lists and maps are split before their pieces come here; a comma restored earlier would be taken
// for a separator.
QString _decode(const QString& text)
{
    QString s = text;
    s.replace(QLatin1String("#comma#"), QLatin1String(","));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    return s;
}

// An entry of the host's preference tree: the node itself or one of its following siblings
// (the top level of a file as the reader returns it), else a member of the node's group.
QZRes* preferenceEntry(QZRes* tree, const char* name)
{
    if (QZRes* r = tree->search(name))
        return r;
    QZResGroup* group = tree->toResGroup();
    return group && group->child() ? group->child()->search(name) : nullptr;
}

QZRes* findValue(QZRes* res, const char* path)
{
    return res && path ? res->search(path) : nullptr;
}

} // namespace

QZStProjectPref* QZStData::_projectpref = nullptr;
QMap<QString, int> QZStData::_menuMap;
QZStData* QZStData::_dataRunning = nullptr;
QString QZStData::_lastErrorString;

// --- Construction ---

QZStData::QZStData(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after)
    : QObject(nullptr)
{
    // Attaching sends no tree events and does not mark the parent as modified; addChild() on the
    // attached node does both.
    privAttach(parent, after);
    _name = name;
    _pixmap = icon;
    _quid = issueQuid();
    initGlobal();
}

QZStData::QZStData(QZRes* res, QZStData* parent, QZStData* after) : QObject(nullptr)
{
    // A resource carries no quid that init() would read, so the one issued here stays.
    _quid = issueQuid();
    privAttach(parent, after);
    initGlobal();
    init(res);
}

QZStData::QZStData(const QDomElement& data, int version, QZStData* parent, QZStData* after) : QObject(nullptr)
{
    // init() drops the present quid before it takes another, so the initial value needs a holder
    // to drop.
    holdQuid(_quid); // init() replaces it
    privAttach(parent, after);
    // Must run before init(), which replaces the sort flag and the execution result with those of
    // the file.
    initGlobal();
    init(data, version);
}

QZStData::~QZStData()
{
    // Leaves the parent while the children are still linked, so the descendants receive
    // parentRemoveEvent(). The derived part is already destroyed, so a derived removeEvent() is
    // not reached; a node that needs it has to be removed before it is deleted.
    QZStData::remove();
    // The children are also QObject children. Left to the QObject destructor they would be deleted
    // after this class's part is gone, and their own remove() would work on a dead parent.
    deleteChildren();
    dropQuid(_quid);
}

// Sets the state that the three constructors share. The links are left alone, because privAttach()
// has already set them.
void QZStData::initGlobal()
{
    _console = OutputConsole;
    _executionResult = 5;
    _process = nullptr;
    _valid = true;
    _modified = false;
    _alphabeticallySorted = false;
}

// The environment file is named after the quid, so a node must not change it while its script
// runs: processTerminated() would look for the file under the new name.
void QZStData::renewQuid(bool recursive)
{
    dropQuid(_quid);
    _quid = issueQuid();
    if (recursive)
        for (QZStData* c = _first; c; c = c->_next)
            c->renewQuid(true);
}

// --- Start-up and host access ---

void QZStData::initialize(StudioInterface* host, QZRes* preferences)
{
    _studio = host;
    if (host) {
        const QStringList viewers = host->featureList(IID_QZStViewer);
        // Rebuilds the ids from the host's list. All reports have id 1000 and the viewers follow
        // in list order: the first gets 1001, the second 1002.
        _menuMap.clear();
        _menuMap.insert(QStringLiteral("All_Report"), 1000);
        for (int i = 0; i < viewers.size(); ++i)
            _menuMap.insert(viewers.at(i), 1001 + i);
    }
    // The preferences exist with or without a host: the target package scan and the other
    // readers rely on them. Only a host gets them registered.
    if (!_projectpref)
        _projectpref = new QZStProjectPref;
    if (host)
        host->addPreferenceItem(_projectpref->preferenceSettings());
    // Automatic tagging is switched on when there is no preference group. With a group, a missing
    // or non-boolean entry leaves the setting unchanged.
    if (preferences && preferences->toResGroup()) {
        if (QZRes* group = preferenceEntry(preferences, "gravik_project"))
            _projectpref->fromResources(group);
        QZRes* browsing = preferenceEntry(preferences, "automatic_source_browsing");
        if (QZResBoolean* b = browsing ? browsing->toResBoolean() : nullptr)
            _projectpref->setAutoTag(b->value());
    } else {
        _projectpref->setAutoTag(true);
    }
}

StudioInterface* QZStData::studioIFace()
{
    return _studio;
}

QZStProjectPref* QZStData::preferences()
{
    return _projectpref;
}

// Gives -1 for a name that initialize() did not register.
int QZStData::getViewerIdByName(const QString& name)
{
    return _menuMap.value(name, -1);
}

QString QZStData::getViewerNameById(int id)
{
    for (auto it = _menuMap.constBegin(); it != _menuMap.constEnd(); ++it)
        if (it.value() == id)
            return it.key();
    return QString();
}

QStringList QZStData::perlCommand()
{
    // Without a host the list still has one entry, because executePerlScript() appends its
    // arguments and then tests the first entry.
    return _studio ? _studio->perlCommand() : QStringList(QLatin1String(""));
}

QString QZStData::scriptsDir()
{
    return _studio ? _studio->scriptsDir() : QLatin1String("");
}

QString QZStData::installDir()
{
    return _studio ? _studio->installDir() : QLatin1String("");
}

QString QZStData::binaryDir()
{
    return _studio ? _studio->binaryDir() : QLatin1String("");
}

QString QZStData::helpDir()
{
    return _studio ? _studio->helpDir() : QLatin1String("");
}

QString QZStData::targetDir()
{
    return _studio ? _studio->targetDir() : QLatin1String("");
}

QString QZStData::userName()
{
    return _studio ? _studio->userName() : QLatin1String("");
}

int QZStData::port()
{
    return _studio ? _studio->port() : -1;
}

QPixmap QZStData::pixmap(const QString& name)
{
    return _studio ? _studio->pixmap(name) : QPixmap();
}

QMainWindow* QZStData::mainWindow()
{
    return _studio ? _studio->mainWindow() : nullptr;
}

void QZStData::displayMessage(Console console, const QString& text, StreamType type)
{
    QZStOutputWidget* widget = nullptr;
    // A console other than OutputConsole counts as the second one here, whereas clearMessage()
    // tests for each by name.
    if (_studio)
        widget = console == OutputConsole ? _studio->outputConsole() : _studio->secondConsole();
    // Without a host, or without the console widget, the text goes to the log as a warning,
    // whatever its type.
    if (!widget) {
        qCWarning(gravikProjectLog, "%s", text.toLocal8Bit().constData());
        return;
    }
    if (type == NormalText)
        widget->log(text);
    else
        widget->error(text);
}

void QZStData::clearMessage(Console console)
{
    if (!_studio)
        return;
    QZStOutputWidget* widget = nullptr;
    if (console == OutputConsole)
        widget = _studio->outputConsole();
    else if (console == SecondConsole)
        widget = _studio->secondConsole();
    if (widget)
        widget->clear();
}

// --- XML protocol and value codec ---

void QZStData::indentXML(QTextStream& stream, int level)
{
    for (int i = 0; i < level; ++i)
        stream << "  ";
}

// Writes the value as it stands, so the caller must encode it first, as write() does with the
// ...ToXMLValue() functions.
void QZStData::toStream(QTextStream& stream, const char* tag, const QString& value, int level)
{
    indentXML(stream, level);
    stream << '<' << tag << '>' << value << "</" << tag << ">\n";
}

QString QZStData::stringToXMLValue(const QString& value)
{
    return _encode(value);
}

// Replaces characters that XML 1.0 cannot hold, such as the control code 0x01, with U+FFFD. Tab
// and line feed stay, a carriage return is replaced too. One character stands for one, so the
// length does not change.
QString QZStData::storableText(const QString& text)
{
    QString s = text;
    for (QChar& c : s) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF)
            c = QChar(QChar::ReplacementCharacter);
    }
    return s;
}

QString QZStData::boolToXMLValue(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString QZStData::intToXMLValue(int value)
{
    return QString::number(value);
}

QString QZStData::uintToXMLValue(unsigned value)
{
    return QString::number(value);
}

// Each item is encoded before the join, so the commas left in the result are separators: the items
// "a,b" and "c" give "a#comma#b,c".
QString QZStData::stringListToXMLValue(const QStringList& list)
{
    QStringList items;
    items.reserve(list.size());
    for (const QString& s : list)
        items << _encode(s);
    return items.join(QLatin1Char(','));
}

QString QZStData::stringMapToXMLValue(const QMap<QString, QString>& map)
{
    QStringList items;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        items << _encode(it.key()) + QLatin1Char('=') + _encode(it.value());
    return items.join(QLatin1Char(','));
}

QString QZStData::xmlValueToString(const QString& text)
{
    return _decode(text);
}

// Accepts exactly "true"; "TRUE", "1" and an empty element read as false.
bool QZStData::xmlValueToBool(const QString& text)
{
    return text == QLatin1String("true");
}

// A text that is no decimal number, or one out of range, gives 0.
int QZStData::xmlValueToInt(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

unsigned QZStData::xmlValueToUInt(const QString& text)
{
    bool ok = false;
    const unsigned v = text.toUInt(&ok, 10);
    return ok ? v : 0;
}

QStringList QZStData::xmlValueToStringList(const QString& text)
{
    QStringList out;
    // Empty pieces are skipped, so an empty text gives an empty list and not a list with one empty
    // item.
    const QStringList pieces = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& p : pieces)
        out << _decode(p);
    return out;
}

QMap<QString, QString> QZStData::xmlValueToStringMap(const QString& text)
{
    QMap<QString, QString> map;
    const QStringList entries = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& e : entries) {
        const QStringList pieces = e.split(QLatin1Char('='), Qt::SkipEmptyParts);
        if (pieces.isEmpty())
            continue;
        // A key without a value is kept with an empty one: both "k" and "k=" give k an empty text.
        // Of two entries with the same key the later one stays.
        map.insert(_decode(pieces.at(0)), pieces.size() > 1 ? _decode(pieces.at(1)) : QString(QLatin1String("")));
    }
    return map;
}

// Each failure adds a line to _lastErrorString, which is shared by the nodes and is not cleared
// here, so the messages of one reading add up. The caller decides whether a failure ends its
// reading.
bool QZStData::CHECK_TAG(const QDomNode& node, const char* tag)
{
    if (node.isNull()) {
        _lastErrorString += tr("Unable to find tag %1\n", "%1 is the tag name").arg(QString::fromLatin1(tag));
        return false;
    }
    if (!node.isElement()) {
        _lastErrorString += tr("The xml tag %1 is not an element\n", "%1 is the tag name").arg(node.nodeName());
        return false;
    }
    const QString name = node.toElement().tagName();
    if (name == QLatin1String(tag))
        return true;
    _lastErrorString += tr("Wait for tag %1 and read %2\n", "%1 is the tag name, %2 is the element name")
                            .arg(QString::fromLatin1(tag), name);
    return false;
}

// The readers below share one rule: an entry that is missing or of another type leaves the
// attribute untouched, so an unset attribute keeps falling back on its link.
void QZStData::readStrVal(QZRes* res, const char* path, QZStAttribute<QString>& attribute)
{
    QZRes* r = findValue(res, path);
    if (QZResString* s = r ? r->toResString() : nullptr) {
        const QString v = s->value();
        // A null string is stored as an empty one and the flag is set, so an entry without text
        // still counts as given.
        attribute.init(v.isNull() ? QString(QLatin1String("")) : v, true);
    }
}

void QZStData::readBoolVal(QZRes* res, const char* path, QZStAttribute<bool>& attribute)
{
    QZRes* r = findValue(res, path);
    if (QZResBoolean* b = r ? r->toResBoolean() : nullptr)
        attribute.init(b->value(), true);
}

void QZStData::readIntVal(QZRes* res, const char* path, QZStAttribute<int>& attribute)
{
    QZRes* r = findValue(res, path);
    if (QZResInt* i = r ? r->toResInt() : nullptr)
        attribute.init(i->value(), true);
}

void QZStData::readStrListVal(QZRes* res, const char* path, QZStAttribute<QStringList>& attribute)
{
    QZRes* r = findValue(res, path);
    QZResList* l = r ? r->toResList() : nullptr;
    // This test is what allows the loop to use toResString() on the items without a null check.
    if (!l || !l->isListOf(QZRes::String))
        return;
    QStringList items;
    for (QZRes* item = l->child(); item; item = item->next())
        items << item->toResString()->value();
    attribute.init(items, true);
}

void QZStData::readStrMapVal(QZRes* res, const char* path, QZStAttribute<QMap<QString, QString>>& attribute)
{
    QZRes* r = findValue(res, path);
    QZResList* l = r ? r->toResList() : nullptr;
    if (!l || !l->isListOf(QZRes::String))
        return;
    QMap<QString, QString> map;
    for (QZRes* item = l->child(); item; item = item->next()) {
        const QStringList pieces = item->toResString()->value().split(QLatin1Char('='), Qt::SkipEmptyParts);
        if (!pieces.isEmpty())
            map.insert(pieces.at(0), pieces.size() > 1 ? pieces.at(1) : QString(QLatin1String("")));
    }
    attribute.init(map, true);
}

QString QZStData::toString()
{
    QString text;
    QTextStream stream(&text, QIODevice::WriteOnly);
    write(stream, 0);
    stream.flush();
    return text;
}

// Writes the node's own data block and not its children. The quid and the state are written in
// every case, the icon only when its file name was set.
void QZStData::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<data>\n";
    const int level = indent + 1;
    toStream(stream, "name", stringToXMLValue(name()), level);
    toStream(stream, "quid", uintToXMLValue(_quid), level);
    if (_iconFileName.isSet())
        toStream(stream, "icon", stringToXMLValue(_iconFileName.value()), level);
    toStream(stream, "renameable", boolToXMLValue(_renameable), level);
    toStream(stream, "deletable", boolToXMLValue(_deletable), level);
    toStream(stream, "open", boolToXMLValue(_open), level);
    toStream(stream, "sorted", boolToXMLValue(_alphabeticallySorted), level);
    // A result is kept only if the preferences ask for it and it is one of the listed values. A
    // running step, 3 or 4, is stored as 5, so a project saved during a run does not come back as
    // running.
    int result = 5;
    const int r = _executionResult;
    if (_projectpref && _projectpref->useKeepExecution() && (r == 0 || r == 1 || r == 2 || r == 5 || r == 6))
        result = r;
    toStream(stream, "executionResult", intToXMLValue(result), level);
    indentXML(stream, indent);
    stream << "</data>\n";
}

void QZStData::init(const QDomElement& data, int version)
{
    Q_UNUSED(version);
    // Replaces the quid held now with a new one. It is used where the file gives none, so the node
    // never stays on the initial value its constructor held.
    const auto freshQuid = [this]() {
        dropQuid(_quid);
        _quid = issueQuid();
    };
    // Without a proper data element or a name the rest is not read; the node keeps its defaults
    // and gets a new quid.
    if (!CHECK_TAG(data, "data")) {
        freshQuid();
        return;
    }
    const QDomNode nameNode = data.namedItem(QStringLiteral("name"));
    if (!CHECK_TAG(nameNode, "name")) {
        freshQuid();
        return;
    }
    _name = xmlValueToString(nameNode.toElement().text());

    const QDomNode quidNode = data.namedItem(QStringLiteral("quid"));
    if (CHECK_TAG(quidNode, "quid")) {
        // The old quid loses its holder first. The one read then raises the mark, so that no later
        // issue repeats it, and is counted in the table, where another node may already hold it.
        dropQuid(_quid);
        _quid = xmlValueToUInt(quidNode.toElement().text());
        noteQuid(_quid);
        holdQuid(_quid);
    } else {
        freshQuid();
    }

    const QDomNode iconNode = data.namedItem(QStringLiteral("icon"));
    if (iconNode.isElement()) {
        // Reading restores the icon; it is no change of the object.
        const bool modified = _modified;
        setIconByFileName(xmlValueToString(iconNode.toElement().text()));
        _modified = modified;
    }
    // The next three elements are optional: when one is missing the default stays and nothing is
    // reported. A missing sort flag or execution result below also keeps its value but adds to the
    // error text.
    const QDomNode renameable = data.namedItem(QStringLiteral("renameable"));
    if (renameable.isElement())
        _renameable = xmlValueToBool(renameable.toElement().text());
    const QDomNode deletable = data.namedItem(QStringLiteral("deletable"));
    if (deletable.isElement())
        _deletable = xmlValueToBool(deletable.toElement().text());
    const QDomNode open = data.namedItem(QStringLiteral("open"));
    if (open.isElement())
        _open = xmlValueToBool(open.toElement().text());

    const QDomNode sorted = data.namedItem(QStringLiteral("sorted"));
    if (CHECK_TAG(sorted, "sorted"))
        _alphabeticallySorted = xmlValueToBool(sorted.toElement().text());
    const QDomNode result = data.namedItem(QStringLiteral("executionResult"));
    if (CHECK_TAG(result, "executionResult"))
        _executionResult = xmlValueToInt(result.toElement().text());
}

// Reads the resource form: a group whose members carry the settings. A null resource, another kind
// of resource or an empty group changes nothing, and so does a member of the wrong type. The open
// flag is called "expanded" in this form.
void QZStData::init(QZRes* res)
{
    QZResGroup* group = res ? res->toResGroup() : nullptr;
    QZRes* first = group ? group->child() : nullptr;
    if (!first)
        return;
    if (QZRes* r = first->search("name"))
        if (QZResString* s = r->toResString())
            _name = s->value();
    if (QZRes* r = first->search("renameable"))
        if (QZResBoolean* b = r->toResBoolean())
            _renameable = b->value();
    if (QZRes* r = first->search("expanded"))
        if (QZResBoolean* b = r->toResBoolean())
            _open = b->value();
}

// The factory gets this node as parent and the last accepted child as predecessor, so the children
// keep the order of the file. A child that cannot be used makes this node invalid but does not
// stop the reading.
void QZStData::initChildren(const QDomElement& element, int version, const QStringList& allowed)
{
    QZStData* after = nullptr;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        const QDomElement child = n.toElement();
        const QString tag = child.tagName();
        QZStData* object = QZStDataFactory::create(child, version, this, after);
        if (!object) {
            _valid = false;
            _lastErrorString += tr("No plugin found for feature \"%1\"\n", "%1 is the feature name").arg(tag);
            displayMessage(SecondConsole, tr("Tag ignored in the group: %1", "%1 is the tag name").arg(tag),
                           NormalText);
            continue;
        }
        bool accepted = false;
        // inherits() also accepts classes derived from the allowed ones. An empty list of allowed
        // classes accepts nothing.
        for (const QString& className : allowed)
            accepted = accepted || object->inherits(className.toLatin1().constData());
        if (accepted && object->_parent == this) {
            after = object;
            continue;
        }
        // The destructor takes the object out of the sibling list. `after` still names the last
        // accepted child, so the next one follows that.
        delete object;
        _valid = false;
        _lastErrorString += tr("%1 bad place\n", "%1 is the tag name").arg(tag);
        displayMessage(SecondConsole, tr("Tag ignored in the group: %1", "%1 is the tag name").arg(tag),
                       NormalText);
    }
}

// --- Tree ---

void QZStData::privAttach(QZStData* parent, QZStData* after)
{
    // Links the node and nothing more: events, signals and the modified mark are left to
    // addChild(). The node must be detached, because an old place in a sibling list is not undone
    // here.
    if (!parent)
        return;
    _parent = parent;
    // Configurations inherit along the tree.
    QZPropertyStore::chainsChanged();
    // An `after` that is not (or no longer) a child of `parent` places the object first.
    if (after && after != parent && after != this && after->_parent == parent) {
        // With children A and C, attaching B after A gives A, B, C; both neighbours must be
        // corrected, or a walk in one direction would miss the node.
        _previous = after;
        _next = after->_next;
        if (_next)
            _next->_previous = this;
        after->_next = this;
    } else {
        _next = parent->_first;
        if (_next)
            _next->_previous = this;
        _previous = nullptr;
        parent->_first = this;
    }
    if (!_next)
        parent->_last = this;
    // The tree tells its changes through its own events and signals: Qt's child events, sent
    // for each object of a reading, have no receiver.
    d_ptr->sendChildEvents = false;
    // Gives the parent QObject ownership. QObject's child list follows the order of attachment,
    // which can differ from the order of the sibling links.
    QObject::setParent(parent);
}

// Loads a child's memory ahead of a walk; it is a hint and changes no result. The index counts in
// QObject's list, which may also hold other objects, such as the process of executePerlScript().
// The computed address then means nothing, but a prefetch does not fault on it.
void QZStData::prefetchChild(qsizetype index) const
{
    const QObjectList& kids = children();
    if (index < 0 || index >= kids.size())
        return;
    // The link to the next sibling sits at the same offset in every object of the tree.
    const char* kid = reinterpret_cast<const char*>(kids.at(index));
    const char* self = reinterpret_cast<const char*>(static_cast<const QObject*>(this));
    __builtin_prefetch(kid);
    __builtin_prefetch(kid + (reinterpret_cast<const char*>(&_next) - self));
}

void QZStData::addChild(QZStData* child, QZStData* after)
{
    if (!child)
        return;
    // Walks from this node up to the root. Finding the child there means it is this node or an
    // ancestor, and attaching it would close a loop that walks of the tree never leave.
    for (const QZStData* a = this; a; a = a->_parent) {
        if (a == child) {
            qCWarning(gravikProjectLog, "QZStData::addChild: %s cannot become a child of its own subtree", qPrintable(child->name()));
            return;
        }
    }
    // A node constructed with this parent already has its place. It is not moved, but its events
    // and signals still have to be sent. Without `after`, any present position will do.
    const bool inPlace = child->_parent == this && (!after || after == child->_previous);
    if (!inPlace) {
        child->remove();
        child->privAttach(this, after);
    }
    child->addEvent();
    setModified(true);
    // The lists are collected before the hooks run, so a hook must not delete a node of the lists.
    // The order is the child itself, its descendants, its ancestors from this node upwards, then
    // the signals.
    const QList<QZStData*> descendants = child->childrenOfClass(nullptr, true);
    for (QZStData* d : descendants)
        d->parentAddEvent(child);
    const QList<QZStData*> ancestors = child->parentsOfClass(nullptr);
    for (QZStData* a : ancestors)
        a->childAddEvent(child);
    emit childAdded(child);
    emit added();
}

// Detaches the node without deleting it; from then on no parent owns it. A node without a parent
// is left as it is and sends no event.
void QZStData::remove()
{
    if (!_parent)
        return;
    // The ancestors must be collected now, because the way up is lost once _parent is cleared.
    const QList<QZStData*> descendants = childrenOfClass(nullptr, true);
    const QList<QZStData*> ancestors = parentsOfClass(nullptr);
    // removeEvent() and the two signals come while the node is still linked, so receivers can ask
    // for its parent and siblings. The hooks of the descendants and ancestors come after the
    // unlinking.
    removeEvent();
    QZStData* parent = _parent;
    emit parent->childRemoved(this);
    emit removed();
    QObject::setParent(nullptr);
    if (parent->_last == this)
        parent->_last = _previous;
    if (parent->_first == this) {
        parent->_first = _next;
        if (_next)
            _next->_previous = nullptr;
    } else {
        if (_previous)
            _previous->_next = _next;
        if (_next)
            _next->_previous = _previous;
    }
    _parent = nullptr;
    // The node no longer inherits configurations from its former ancestors.
    QZPropertyStore::chainsChanged();
    _previous = nullptr;
    for (QZStData* d : descendants)
        d->parentRemoveEvent(this);
    for (QZStData* a : ancestors)
        a->childRemoveEvent(this);
}

void QZStData::deleteChildren()
{
    // Blocks this node's own signals, childRemoved() among them. Each child still emits removed(),
    // and childRemoveEvent() is still called.
    const bool blocked = blockSignals(true);
    for (QZStData* c = _first; c;) {
        // Taken before the delete, because the child's link dies with it.
        QZStData* next = c->_next;
        delete c;
        c = next;
    }
    _first = nullptr;
    _last = nullptr;
    blockSignals(blocked);
}

QZStData* QZStData::last() const
{
    return _last;
}

// One invalid descendant makes the whole subtree invalid, such as a group in which initChildren()
// ignored an element.
bool QZStData::isValid() const
{
    if (!_valid)
        return false;
    for (QZStData* c = _first; c; c = c->_next)
        if (!c->isValid())
            return false;
    return true;
}

// Finds the nearest project, starting with the node itself, whereas rootProject() considers only
// the top of the tree. In a project nested in another, project() gives the inner one and
// rootProject() the outer one.
QZStProject* QZStData::project()
{
    if (inherits("QZStProject"))
        return static_cast<QZStProject*>(this);
    return static_cast<QZStProject*>(parentOfClass("QZStProject"));
}

// A null class name stands for any class, so the direct parent is returned.
QZStData* QZStData::parentOfClass(const char* className) const
{
    if (!className)
        return parent();
    for (QZStData* p = parent(); p; p = p->parent())
        if (p->inherits(className))
            return p;
    return nullptr;
}

QList<QZStData*> QZStData::parentsOfClass(const char* className) const
{
    QList<QZStData*> out;
    for (QZStData* p = parent(); p; p = p->parent())
        if (!className || p->inherits(className))
            out << p;
    return out;
}

// Lists a node before its own descendants and these before its next sibling. Descendants are
// searched even when the node itself does not match.
void QZStData::collectChildren(const char* className, bool recursive, QList<QZStData*>& out) const
{
    for (QZStData* c = _first; c; c = c->_next) {
        if (!className || c->inherits(className))
            out << c;
        if (recursive)
            c->collectChildren(className, true, out);
    }
}

QList<QZStData*> QZStData::childrenOfClass(const char* className, bool recursive) const
{
    QList<QZStData*> out;
    collectChildren(className, recursive, out);
    return out;
}

QZStData* QZStData::searchChildOfClass(const QString& name, const char* className, bool recursive) const
{
    for (QZStData* c = _first; c; c = c->_next) {
        // Compares the exact class name, unlike childrenOfClass(): a derived class does not match.
        // The search goes down before it goes on, so a match deep under the first child wins over
        // the second child itself.
        if (c->name() == name && (!className || std::strcmp(c->metaObject()->className(), className) == 0))
            return c;
        if (recursive)
            if (QZStData* found = c->searchChildOfClass(name, className, true))
                return found;
    }
    return nullptr;
}

// Follows one name per level: "Group.Node" looks for the child Group and then searches for Node
// under it. Where siblings share a name, only the first one is followed.
QZStData* QZStData::findNode(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    const int dot = path.indexOf(QLatin1Char('.'));
    QZStData* child = searchChildOfClass(dot < 0 ? path : path.left(dot), nullptr, false);
    if (!child || dot < 0)
        return child;
    return child->findNode(path.mid(dot + 1));
}

// Accepts a path with or without this node's own name in front. Called on Project,
// "Project.Group.Node" is not found as a child path, loses its first part and is then searched as
// "Group.Node".
QZStData* QZStData::findNodeFromRoot(const QString& path) const
{
    if (QZStData* d = findNode(path))
        return d;
    const QString own = name();
    if (path == own)
        return const_cast<QZStData*>(this);
    if (path.startsWith(own + QLatin1Char('.')))
        return findNode(path.mid(own.size() + 1));
    return nullptr;
}

QObject* QZStData::object() const
{
    return const_cast<QZStData*>(this);
}

QString QZStData::name() const
{
    return _name.value();
}

QString QZStData::displayName() const
{
    return name();
}

QPixmap QZStData::icon() const
{
    return _pixmap;
}

QZStProject* QZStData::rootProject()
{
    if (_parent)
        return _parent->rootProject();
    return inherits("QZStProject") ? static_cast<QZStProject*>(this) : nullptr;
}

QZStData* QZStData::root()
{
    return _parent ? _parent->root() : this;
}

QZStData* QZStData::parent() const
{
    return _parent;
}

// Makes a new group on each call. The name property borrows the address of _name, so the group
// must not be used after the node is gone.
QZPropertyGroup* QZStData::propertyGroup()
{
    auto* group = new QZPropertyGroup(QStringLiteral("properties"));
    // An edit writes straight into _name and bypasses setName(). The editor has to report it to
    // propertyModified(), which sets the modified mark and emits renamed().
    auto* nameProperty = new QZPropertyAttrLineEdit(QStringLiteral("name"), &_name);
    nameProperty->setLabel(tr("Name", "Property Label"));
    nameProperty->setReadOnly(!_renameable);
    group->addChild(nameProperty);
    return group;
}

// A pixmap set here is not saved: write() stores only the file name that setIconByFileName()
// records.
void QZStData::setIcon(const QPixmap& pixmap)
{
    _pixmap = pixmap;
    emit iconChanged(pixmap);
}

void QZStData::setIconByFileName(const QString& name)
{
    setIcon(QZStData::pixmap(name));
    _iconFileName = name;
    _modified = true;
}

// Looks at the whole subtree and stops at the first modified node.
bool QZStData::isModified() const
{
    if (_modified) {
        qCDebug(gravikProjectLog, "QZStData::isModified %s", qPrintable(name()));
        return true;
    }
    for (QZStData* c = _first; c; c = c->_next)
        if (c->isModified())
            return true;
    return false;
}

void QZStData::setAlphabeticallySorted(bool sorted, bool recursive)
{
    _alphabeticallySorted = sorted;
    if (recursive)
        for (QZStData* c = _first; c; c = c->_next)
            c->setAlphabeticallySorted(sorted, true);
}

void QZStData::setRenameable(bool on)
{
    _renameable = on;
}

void QZStData::setDuplicable(bool on)
{
    _duplicable = on;
}

void QZStData::setDeletable(bool on)
{
    _deletable = on;
}

// Without a project above the node, the current directory of the process takes its place.
QString QZStData::directory()
{
    if (QZStProject* p = project())
        return p->directoryAttribute().value();
    return QDir::currentPath();
}

// The quid keeps the files of different nodes apart: quid 42 gives "environment_node42.pl". The
// path is computed anew on each call, so project directory and quid must stay the same from
// writing the file to removing it.
QString QZStData::environmentFileName()
{
    const QString file = QStringLiteral("environment_node") + QString::number(_quid) + QStringLiteral(".pl");
    if (QZStProject* p = project())
        return p->directoryAttribute().value() + QDir::separator() + file;
    return QFileInfo(file).absoluteFilePath();
}

// True as well when only a descendant runs.
bool QZStData::isRunning()
{
    if (_executionResult == 3 || _executionResult == 4)
        return true;
    const QList<QZStData*> all = childrenOfClass("QZStData", true);
    for (QZStData* d : all)
        if (d->_executionResult == 3 || d->_executionResult == 4)
            return true;
    return false;
}

void QZStData::generateEnv(QTextStream& stream)
{
    // A failure does not stop the writing. It is remembered in the flag, and executePerlScript()
    // refuses the run when it finds it set.
    _environmentIncomplete = !QZStPerlGen::generateEnv(stream, this);
    generateBlocksEnv(stream);
}

void QZStData::generateBlocksEnv(QTextStream& stream)
{
    QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
    for (const QString& block : center->featureList(IID_QZStConfigurationBlock)) {
        QUnknownInterface* unknown = nullptr;
        center->queryComponentInterface(block, IID_QZStConfigurationEnv, &unknown);
        // A block that does not offer the environment interface is passed over. A pointer that was
        // obtained carries a reference, hence the release after use.
        if (!unknown)
            continue;
        static_cast<QZStConfigurationEnvInterface*>(unknown)->generateEnv(block, this, stream);
        unknown->release();
    }
}

// A node that may not be renamed ignores the call without a message and without the signal.
void QZStData::setName(const QString& name)
{
    if (!_renameable)
        return;
    _name = name;
    _modified = true;
    emit renamed(name);
}

// In a batch run the script's normal output goes to stderr too, just like its errors. The bytes
// are written with their length, so a percent sign in the text is not taken for a format.
void QZStData::charReceived(const QString& text)
{
    if (rootProject() && QZStProject::modeBatch()) {
        const QByteArray bytes = text.toLocal8Bit();
        fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        return;
    }
    displayMessage(_console, text, NormalText);
}

void QZStData::charErrorReceived(const QString& text)
{
    if (rootProject() && QZStProject::modeBatch()) {
        const QByteArray bytes = text.toLocal8Bit();
        fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        return;
    }
    displayMessage(_console, text, ErrorText);
}

// The descendants take over the new state of this node instead of each switching its own, so a
// mixed subtree becomes uniform.
void QZStData::sortChildren()
{
    setAlphabeticallySorted(!_alphabeticallySorted, true);
    emit sortChildrenRequired();
}

void QZStData::properties()
{
    emit editProperties();
}

// Called after an edit through a property, which has already stored the value; a null property
// only sets the modified mark.
void QZStData::propertyModified(QZProperty* property)
{
    _modified = true;
    if (property && property->name() == QLatin1String("name"))
        emit renamed(property->value().toString());
}

// A running node stops its own process and leaves its descendants alone. A node that is not
// running asks every running descendant that has a process.
void QZStData::stop()
{
    if (_executionResult == 3 || _executionResult == 4) {
        if (_process)
            launchStopProcess(_process->pid());
        return;
    }
    const QList<QZStData*> all = childrenOfClass("QZStData", true);
    for (QZStData* d : all)
        if ((d->_executionResult == 3 || d->_executionResult == 4) && d->_process)
            d->launchStopProcess(d->_process->pid());
}

void QZStData::addEvent() {}
void QZStData::removeEvent() {}
void QZStData::parentAddEvent(QZStData* added) { Q_UNUSED(added); }
void QZStData::parentRemoveEvent(QZStData* removed) { Q_UNUSED(removed); }

// Called on each ancestor of the added node, which marks the whole way up as modified. An override
// that does not call this version has to set the mark itself.
void QZStData::childAddEvent(QZStData* added)
{
    Q_UNUSED(added);
    _modified = true;
}

void QZStData::childRemoveEvent(QZStData* removed)
{
    Q_UNUSED(removed);
    _modified = true;
}

// On success the stream is open and ready for generateEnv(). executePerlScript() later closes and
// deletes its device, so a device supplied by the caller must have been made with new.
bool QZStData::createEnvironmentFile(QTextStream& stream)
{
    const QString fileName = environmentFileName();
    // The running script still reads the file of this name.
    if (_process) {
        displayMessage(SecondConsole, tr("Unable to open the file: %1").arg(fileName) + QLatin1Char('\n'), NormalText);
        return false;
    }
    if (!stream.device())
        stream.setDevice(new QFile(fileName));
    stream.setEncoding(QStringConverter::System);
    if (stream.device()->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return true;
    displayMessage(SecondConsole, tr("Unable to open the file: %1").arg(fileName) + QLatin1Char('\n'), NormalText);
    // The stream is detached before the device is deleted, so the caller gets it back without a
    // dangling device.
    QIODevice* device = stream.device();
    stream.setDevice(nullptr);
    delete device;
    return false;
}

// Does nothing here; a derived class has to end the process, or stop() has no effect.
void QZStData::launchStopProcess(int pid) { Q_UNUSED(pid); }

// Chooses the nodes as stop() does: the running node itself, or else its running descendants.
void QZStData::executeAfterStopProcess()
{
    if (_executionResult == 3 || _executionResult == 4) {
        if (_process) {
            _process->kill();
            // The value 2 tells processTerminated() that the end was asked for, so it neither
            // reports the signal nor turns the result into a failure.
            _executionResult = 2;
        }
        return;
    }
    const QList<QZStData*> all = childrenOfClass("QZStData", true);
    for (QZStData* d : all) {
        if ((d->_executionResult == 3 || d->_executionResult == 4) && d->_process) {
            d->_process->kill();
            d->_executionResult = 2;
        }
    }
}

void QZStData::processTerminated(bool normalExit, int status)
{
    qCDebug(gravikBuildLog, "QZStData::(%d,%d) process = %p", int(normalExit), status, static_cast<void*>(_process));
    // The script has ended and no longer reads the file. A run without an environment file has
    // nothing to remove.
    QFile::remove(environmentFileName());
    // A script ended by a signal (not the user's stop) says so: its own output cannot.
    if (!normalExit && _executionResult != 2)
        displayMessage(_console, tr("%1: killed by signal %2\n").arg(QFileInfo(_processScript).fileName()).arg(status),
                       NormalText);
    // Success takes both a normal exit and status 0; a stop already recorded as 2 is kept.
    if (_executionResult != 2)
        _executionResult = normalExit && status == 0 ? 0 : 1;
    if (_process) {
        // This may run inside the process's own exited() signal, so the object must outlive the
        // call. _process is cleared before perlScriptTerminated(), and a receiver can start the
        // next script at once.
        _process->deleteLater();
        _process = nullptr;
    }
    emit perlScriptTerminated();
}

namespace {

// Ends the stream's hold on the environment file: the file is closed and released.
// Closes the environment file; false, with the system's reason, when not every byte reached it.
bool releaseEnvironment(QTextStream* environment, QString* error = nullptr)
{
    if (!environment)
        return true;
    // First moves the text from the stream's buffer to the device; file->flush() below then passes
    // it to the system, where a full disk shows up.
    environment->flush();
    bool written = environment->status() == QTextStream::Ok;
    if (QIODevice* device = environment->device()) {
        // flush() stands first in the condition so that it runs even when the stream has already
        // failed.
        if (auto* file = qobject_cast<QFileDevice*>(device))
            written = file->flush() && file->error() == QFileDevice::NoError && written;
        // Read before close(), which clears the device's error text.
        if (!written && error)
            *error = device->errorString();
        device->close();
        // The stream lets go of the device before it is deleted, or its next flush would write to
        // freed memory.
        environment->setDevice(nullptr);
        delete device;
    }
    return written;
}

} // namespace

// Accepts a bare file name such as "build.pl" and rejects "../build.pl" or "sub\build.pl". Both
// separators are tested on every platform, because a project file may come from another one.
bool QZStData::isPlainScriptName(const QString& script)
{
    if (script.isEmpty() || script == QLatin1String(".") || script == QLatin1String(".."))
        return false;
    return !script.contains(QLatin1Char('/')) && !script.contains(QLatin1Char('\\'))
        && !QFileInfo(script).isAbsolute();
}

// Runs one script for this node. The failures found before the start set the result to 1 and emit
// perlScriptTerminated() without perlScriptStarted(), so whoever waits for the end still hears of
// it. A synchronous run returns after the script has ended, an asynchronous one right after the
// start.
void QZStData::executePerlScript(const QString& script, const QString& workingDir, QTextStream* environment,
                                 bool async, Console console, QStringList* processEnvironment,
                                 bool scriptFromProjectFile)
{
    if (_process) {
        // Refused: the caller's file must not stay open.
        releaseEnvironment(environment);
        return;
    }
    if (script.isEmpty()) {
        _executionResult = 5;
        return;
    }
    if (scriptFromProjectFile && !isPlainScriptName(script)) {
        releaseEnvironment(environment);
        // The file was written for this run, and no processTerminated() will follow to remove it.
        if (environment)
            QFile::remove(environmentFileName());
        displayMessage(console, tr("%1: the script %2 is not a script of the installation\n").arg(name(), script),
                       NormalText);
        _executionResult = 1;
        emit perlScriptTerminated();
        return;
    }

    if (environment && _environmentIncomplete) {
        // The file lacks the node's settings (reported when it was written): the step fails.
        _environmentIncomplete = false;
        releaseEnvironment(environment);
        QFile::remove(environmentFileName());
        _executionResult = 1;
        emit perlScriptTerminated();
        return;
    }

    // The order is the Perl command, the script, the environment file if there is one, and the
    // node's name. A relative script is looked up in the scripts directory, an absolute one is
    // taken as it is.
    QStringList commandLine = perlCommand();
    if (QFileInfo(script).isRelative())
        commandLine << scriptsDir() + QDir::separator() + script;
    else
        commandLine << script;
    if (environment)
        commandLine << environmentFileName();
    commandLine << name();

    // Perl's require expects a file to end in a true value, hence the closing 1. The file must be
    // closed before the process starts, so that the script finds all of it on disk.
    if (environment) {
        *environment << "\n1;\n";
        QString reason;
        // A script never reads a cut file.
        if (!releaseEnvironment(environment, &reason)) {
            QFile::remove(environmentFileName());
            displayMessage(console,
                           tr("%1: unable to write the environment file %2: %3\n")
                               .arg(name(), environmentFileName(), reason),
                           ErrorText);
            _executionResult = 1;
            emit perlScriptTerminated();
            return;
        }
    }

    _process = new QZProcess(this);
    _processScript = script;
    _console = console;
    connect(_process, &QZProcess::stdoutReceived, this, &QZStData::charReceived);
    connect(_process, &QZProcess::stderrReceived, this, &QZStData::charErrorReceived);
    // A synchronous run calls processTerminated() itself further down; with this connection as
    // well it could run twice.
    if (async)
        connect(_process, &QZProcess::exited, this, &QZStData::processTerminated);

    // Set before start(), because a synchronous start returns only when the script is over, and
    // isRunning() and stop() must see the run in the meantime.
    _executionResult = 3;
    emit perlScriptStarted();

    bool normalExit = false;
    int exitStatus = 0;
    // Output and other events during a synchronous run may lead to code that ends or replaces the
    // process, so the one started here is compared with _process afterwards.
    QPointer<QZProcess> process = _process;
    const bool started = !commandLine.first().isEmpty()
        && _process->start(commandLine, QDir(workingDir), normalExit, exitStatus, processEnvironment, async);
    if (started) {
        if (!async && process == _process)
            processTerminated(normalExit, exitStatus);
        return;
    }
    displayMessage(console, tr("%1: unable to start the command\n").arg(commandLine.first()), NormalText);
    _executionResult = 1;
    // The process never ran and is not in the middle of a signal, so it is deleted directly. The
    // pointer is cleared before the signal, which leaves a receiver free to start another script.
    delete _process;
    _process = nullptr;
    if (environment)
        QFile::remove(environmentFileName());
    emit perlScriptTerminated();
}

// Without a project there is no directory to relate to, and the path is returned unchanged. The
// way to an absolute path has no such test, because directory() falls back on the current one.
QString QZStData::determineRelativePathFile(const QString& path)
{
    if (!project())
        return path;
    return relativePathIn(directory(), path);
}

QString QZStData::determineAbsolutePathFile(const QString& path)
{
    return absolutePathIn(directory(), path);
}

void QZStData::determineRelativePathFiles(QStringList& paths)
{
    if (!project())
        return;
    // Asked once for the whole list, since directory() climbs the tree to find the project.
    const QString dir = directory();
    for (QString& p : paths)
        p = relativePathIn(dir, p);
}

void QZStData::determineAbsolutePathFiles(QStringList& paths)
{
    const QString dir = directory();
    for (QString& p : paths)
        p = absolutePathIn(dir, p);
}

QString QZStData::relativePathIn(const QString& dir, const QString& path)
{
    const QString p = QDir::toNativeSeparators(QZFileUtil::cleanDirPath(path));
    if (QZFileUtil::isRelativePath(p)) {
        // A relative path keeps its meaning and only gets a uniform look: "src/a.c" becomes
        // "./src/a.c", while one that begins with ".." stays as it is.
        if (p.startsWith(QLatin1String("..")))
            return p;
        return QLatin1Char('.') + QDir::separator() + p;
    }
    return QZFileUtil::absPathToRelative(dir, p);
}

QString QZStData::absolutePathIn(const QString& dir, const QString& path)
{
    // The directory is looked at only for a relative path.
    return absolutePathIn(dir, path, QZFileUtil::isRelativePath(path) && QZFileUtil::isCleanPath(dir));
}

// Takes the answer about the directory from the caller, who can test it once and use it for many
// paths. It has no effect on an absolute path, which is only cleaned.
QString QZStData::absolutePathIn(const QString& dir, const QString& path, bool dirIsClean)
{
    if (QZFileUtil::isRelativePath(path))
        return QZFileUtil::joinCleanPath(dir, path, dirIsClean);
    return QZFileUtil::cleanDirPath(path);
}

void QZStData::editFile(const QString& path, int line)
{
    if (QFileInfo::exists(path)) {
        if (_studio)
            _studio->openUrl(path + QLatin1Char(':') + QString::number(line), 0, 1);
        return;
    }
    // Batch runs have nobody to close a dialog.
    QZMessageBox::warning(mainWindow(), !QZStProject::modeBatch(), _studio ? _studio->caption() : QString(),
                          tr("%1\n\nFile not found.").arg(path), QZMessageBox::Ok | QZMessageBox::Default);
}
