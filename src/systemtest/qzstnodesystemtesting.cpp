/*
 * Implements the project-tree node that builds and runs a system test: it stores the deployment
 * rows, rendezvous counts and machines, and turns them into Perl variables for SystemTest.pl. The
 * data comes from a project XML element or an older resource tree and is saved as XML. Build and
 * deployment dialog both first have the script child analysed and continue in a slot when its
 * tagUpdated signal arrives; the analysed tree then supplies the rendezvous names and members.
 * Execution takes one of two routes: a supervision script that is to be built runs first and is
 * post-processed afterwards, otherwise the node deploys the testers itself, optionally with a live
 * sequence diagram.
 */
#include "qzstnodesystemtesting.h"

#include "qzlogging.h"
#include "qzmessagebox.h"
#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodemenu.h"
#include "qzstnodepreparation.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodevirtualtester.h"
#include "qzstproject.h"
#include "qzstviewerinterface.h"
#include "qzstviewerwindow.h"
#include "qzstvirtualtesterdeploymentdialog.h"
#include "studiointerface.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QTextStream>

#include <cstring>

#include <sys/stat.h>

namespace {

const char* const kIndent15 = "               ";
const char* const kIndent13 = "             ";

// Compares the class name itself, so subclasses are refused, unlike with qobject_cast. Callers
// rely on a true result before they static_cast the node.
bool isExactly(const QZStData* d, const char* className)
{
    return d && std::strcmp(d->metaObject()->className(), className) == 0;
}

void attribute(QTextStream& stream, const char* name, const QString& value)
{
    stream << name << "=\"" << value << "\" ";
}

// The next element child to read, or a null element when the walk ends here: a child of
// another tag ends it (recorded by CHECK_TAG).
QDomElement nextItem(QDomNode& n, const char* tag)
{
    // Text and comment nodes are skipped. The cursor n is moved past the element before it is
    // returned, so the caller's next call resumes at the following sibling.
    for (; !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        QDomElement e = n.toElement();
        n = n.nextSibling();
        if (!QZStData::CHECK_TAG(e, tag))
            return QDomElement();
        return e;
    }
    return QDomElement();
}

QString quotedOrEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("''") : QZStNodePreparation::quoted(text);
}

// Looks up a named member of a group. A null argument, a node that is no group and an empty group
// all give null, so callers can chain lookups without testing each step.
QZRes* entry(QZRes* group, const char* name)
{
    QZResGroup* g = group ? group->toResGroup() : nullptr;
    return g && g->child() ? g->child()->search(name) : nullptr;
}

// Tells whether a path still names the same, unmodified file. deploymentScript() compares the
// state before and after a run to see whether the script was really written.
struct FileIdentity
{
    bool exists = false;
    qint64 inode = 0;
    qint64 modified = 0;
    bool operator==(const FileIdentity& o) const
    {
        return exists == o.exists && inode == o.inode && modified == o.modified;
    }
};

FileIdentity identity(const QString& path)
{
    FileIdentity id;
    struct stat st;
    // A failed stat(), for whatever reason, counts as a file that does not exist.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.exists = true;
    id.inode = qint64(st.st_ino);
    // Seconds and nanoseconds are joined into one number, so 2 s and 5 ns give 2000000005. Two
    // writes within the same second can thus still be told apart.
    id.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

} // namespace

QZStNodeSystemTesting::QZStNodeSystemTesting(const QString& name, QZStData* parent, QZStData* after)
    : QZStNodeTest(name, pixmap(QStringLiteral("systemtest_xpm")), parent, after)
{
    // Each constructor calls initGlobal() before reading stored data, since init() may override
    // the defaults it sets.
    initGlobal();
}

QZStNodeSystemTesting::QZStNodeSystemTesting(const QDomElement& element, int version, QZStData* parent,
                                             QZStData* after)
    : QZStNodeTest(element.firstChildElement(), version, parent, after)
{
    // The base constructor used here takes no pixmap, so this node's icon is set afterwards.
    _pixmap = pixmap(QStringLiteral("systemtest_xpm"));
    initGlobal();
    init(element, version);
}

QZStNodeSystemTesting::QZStNodeSystemTesting(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNodeTest(resource, parent, after)
{
    _pixmap = pixmap(QStringLiteral("systemtest_xpm"));
    initGlobal();
    init(resource);
}

QZStNodeSystemTesting::~QZStNodeSystemTesting()
{
    // The rows are plain pointers owned by this node; the rendezvous records are shared pointers
    // and need no deletion here.
    qDeleteAll(_deployments);
}

void QZStNodeSystemTesting::initGlobal()
{
    setPerlScriptAfterChild(QStringLiteral("SystemTest.pl"));
    _rdvAutoGenerate = false;
    // -1 stands for no trace channel; connectedZDFChannel() reports the same value when there is
    // no diagram window.
    _traceChannel = -1;
}

unsigned int QZStNodeSystemTesting::settingsMask() const
{
    return 0x1000;
}

// --- Project file ---

QString QZStNodeSystemTesting::attributeValue(const QString& value)
{
    QString s = storableText(value);
    s.replace(QLatin1Char(','), QLatin1String("#comma#"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    s.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    s.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    return s;
}

void QZStNodeSystemTesting::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<system_testing>\n";
    // The base node's element has to come first: the XML constructor finds it as the first child
    // element.
    QZStNodeTest::write(stream, indent + 1);
    indentXML(stream, indent + 1);
    stream << "<deployment_table>\n";
    for (const QZStDeploymentData* d : std::as_const(_deployments)) {
        indentXML(stream, indent + 2);
        stream << "<deployment_data ";
        attribute(stream, "isActivated", boolToXMLValue(d->isActivated));
        attribute(stream, "vtNodeName", attributeValue(d->vtNodeName));
        attribute(stream, "instance", attributeValue(d->instance));
        attribute(stream, "delay", intToXMLValue(d->delay));
        attribute(stream, "number", intToXMLValue(d->number));
        attribute(stream, "occId", intToXMLValue(d->occId));
        attribute(stream, "hostIp", attributeValue(d->hostIp));
        attribute(stream, "portAgent", intToXMLValue(d->portAgent));
        attribute(stream, "startRoutine", attributeValue(d->startRoutine));
        stream << "/>\n";
    }
    indentXML(stream, indent + 1);
    stream << "</deployment_table>\n";
    indentXML(stream, indent + 1);
    stream << "<rendezvous_list ";
    attribute(stream, "autogenerate", boolToXMLValue(_rdvAutoGenerate));
    stream << ">\n";
    for (const QZStRDVMemberPtr& r : std::as_const(_rdvs)) {
        indentXML(stream, indent + 2);
        stream << "<rendezvous ";
        attribute(stream, "name", attributeValue(r->name));
        attribute(stream, "number", intToXMLValue(r->number));
        stream << "/>\n";
    }
    indentXML(stream, indent + 1);
    stream << "</rendezvous_list>\n";
    indentXML(stream, indent + 1);
    stream << "<machine_list>\n";
    for (const QString& m : std::as_const(_machines)) {
        indentXML(stream, indent + 2);
        stream << "<machine ";
        attribute(stream, "name", attributeValue(m));
        stream << "/>\n";
    }
    indentXML(stream, indent + 1);
    stream << "</machine_list>\n";
    indentXML(stream, indent);
    stream << "</system_testing>\n";
}

// Reads the three lists in a fixed sequence and stops at the first one whose tag check fails.
// Without an accepted deployment table the rendezvous and machine lists are therefore not read
// either, and their defaults stay.
void QZStNodeSystemTesting::init(const QDomElement& element, int)
{
    if (!CHECK_TAG(element, "system_testing"))
        return;
    const QDomElement table = element.namedItem(QStringLiteral("deployment_table")).toElement();
    if (!CHECK_TAG(table, "deployment_table"))
        return;
    // Missing attributes get the fallback, which goes through the same conversion as a stored
    // value.
    auto text = [](const QDomElement& e, const char* name, const QString& fallback = QString()) {
        return xmlValueToString(e.attribute(QString::fromLatin1(name), fallback));
    };
    auto number = [](const QDomElement& e, const char* name, const char* fallback) {
        return xmlValueToInt(e.attribute(QString::fromLatin1(name), QString::fromLatin1(fallback)));
    };
    QDomNode n = table.firstChild();
    for (QDomElement e = nextItem(n, "deployment_data"); !e.isNull(); e = nextItem(n, "deployment_data")) {
        auto* d = new QZStDeploymentData;
        // Appended before its fields are filled, so the node already owns the row while it is
        // being read.
        _deployments.append(d);
        d->isActivated = xmlValueToBool(e.attribute(QStringLiteral("isActivated"), QStringLiteral("true")));
        d->vtNodeName = text(e, "vtNodeName");
        d->instance = text(e, "instance");
        d->delay = number(e, "delay", "0");
        d->number = number(e, "number", "1");
        d->occId = number(e, "occId", "0");
        d->hostIp = text(e, "hostIp", QStringLiteral("127.0.0.1"));
        d->portAgent = number(e, "portAgent", "10000");
        d->startRoutine = text(e, "startRoutine");
    }

    const QDomElement rdvs = element.namedItem(QStringLiteral("rendezvous_list")).toElement();
    if (!CHECK_TAG(rdvs, "rendezvous_list"))
        return;
    // A list without the attribute switches automatic counting on, while a node that has no such
    // list keeps the false set by initGlobal().
    _rdvAutoGenerate = xmlValueToBool(rdvs.attribute(QStringLiteral("autogenerate"), QStringLiteral("true")));
    n = rdvs.firstChild();
    for (QDomElement e = nextItem(n, "rendezvous"); !e.isNull(); e = nextItem(n, "rendezvous")) {
        const QString name = text(e, "name");
        // Unnamed rendezvous are dropped, because the name is the key by which updateRdvList()
        // carries counts over.
        if (!name.isEmpty())
            _rdvs.append(QZStRDVMemberPtr::create(name, number(e, "number", "0")));
    }

    const QDomElement machines = element.namedItem(QStringLiteral("machine_list")).toElement();
    if (!CHECK_TAG(machines, "machine_list"))
        return;
    n = machines.firstChild();
    for (QDomElement e = nextItem(n, "machine"); !e.isNull(); e = nextItem(n, "machine")) {
        const QString name = text(e, "name");
        if (!name.isEmpty())
            _machines.append(name);
    }
}

// Reads the resource form of the same data. Unlike the XML reader it treats each part
// independently, so a missing deployment table does not keep the rendezvous or machines from being
// read.
void QZStNodeSystemTesting::init(QZRes* resource)
{
    if (!resource || !resource->toResGroup())
        return;
    if (QZResList* rows = entry(resource, "deployment_data") ? entry(resource, "deployment_data")->toResList() : nullptr) {
        // The walk ends at the first item that is not itself a list; rows read before it are kept.
        for (QZRes* item = rows->child(); item && item->toResList(); item = item->next()) {
            auto* d = new QZStDeploymentData;
            _deployments.append(d);
            QZRes* f = item->toResList()->child();
            // Fields are positional. A field of the wrong type is consumed but yields null, so its
            // member keeps the default and the following fields stay aligned: in (true, "VT1", 5,
            // 20) the 5 is skipped as instance and 20 becomes the delay.
            auto take = [&f](QZRes::Type type) {
                QZRes* r = f && f->type() == type ? f : nullptr;
                if (f)
                    f = f->next();
                return r;
            };
            // A row that ends early keeps the defaults for its remaining members; even an empty
            // row stays in the table.
            if (!f) continue;
            if (QZRes* r = take(QZRes::Boolean)) d->isActivated = r->toResBoolean()->value();
            if (!f) continue;
            if (QZRes* r = take(QZRes::String)) d->vtNodeName = r->toResString()->value();
            if (!f) continue;
            if (QZRes* r = take(QZRes::String)) d->instance = r->toResString()->value();
            if (!f) continue;
            if (QZRes* r = take(QZRes::Int)) d->delay = r->toResInt()->value();
            if (!f) continue;
            if (QZRes* r = take(QZRes::Int)) d->number = r->toResInt()->value();
            if (!f) continue;
            if (QZRes* r = take(QZRes::Int)) d->occId = r->toResInt()->value();
            if (!f) continue;
            if (QZRes* r = take(QZRes::String)) d->hostIp = r->toResString()->value();
            if (!f) continue;
            if (QZRes* r = take(QZRes::Int)) d->portAgent = r->toResInt()->value();
            if (!f) continue;
            if (QZRes* r = take(QZRes::String)) d->startRoutine = r->toResString()->value();
        }
    }
    if (QZRes* flag = entry(resource, "rendezvous_auto"))
        if (QZResBoolean* b = flag->toResBoolean())
            _rdvAutoGenerate = b->value();
    if (QZRes* list = entry(resource, "rendezvous_list"); list && list->toResGroup()) {
        for (QZRes* e = list->toResGroup()->child(); e && e->toResGroup(); e = e->next()) {
            QZRes* first = e->toResGroup()->child();
            // A record needs the rendezvous tag and two children; others are skipped without
            // ending the walk, whereas an item that is not a group ends it.
            if (!e->isTag("rendezvous") || !first)
                continue;
            QString name;
            if (first->isTagType("Name", QZRes::String))
                name = first->toResString()->value();
            QZRes* second = first->next();
            if (!second)
                continue;
            // A second child with another tag or type still gives a record, with a count of 0.
            const int count = second->isTagType("Number", QZRes::Int) ? second->toResInt()->value() : 0;
            _rdvs.append(QZStRDVMemberPtr::create(name, count));
        }
    }
    if (QZRes* m = entry(resource, "machines"); m && m->toResList())
        for (QZRes* item = m->toResList()->child(); item && item->toResString(); item = item->next())
            _machines.append(item->toResString()->value());
}

// --- Lookups ---

QZStVirtualTesterDeploymentFrame* QZStNodeSystemTesting::getDeploymentFrm(QWidget* parent)
{
    Q_UNUSED(parent)
    return nullptr;
}

// Returns the first script node that takes part in the build, passing over those in state NoBuild
// or ReportOnly. Null is a normal answer, and callers look the node up anew instead of storing it.
QZStNodeSystemTestingScript* QZStNodeSystemTesting::testScriptNode() const
{
    for (QZStData* d : childrenOfClass("QZStNodeSystemTestingScript", true)) {
        auto* script = static_cast<QZStNodeSystemTestingScript*>(d);
        if (script->state() != QZStNode::NoBuild && script->state() != QZStNode::ReportOnly)
            return script;
    }
    return nullptr;
}

// Returns the first direct child of type ZSV, subclasses of the script class included. The
// execution chain and mustRebuilt() use this lookup, whereas generateEnv() uses
// supervisionChild().
QZStNodeTestScript* QZStNodeSystemTesting::zsvNode() const
{
    for (QZStData* c = firstChild(); c; c = c->nextSibling()) {
        auto* script = qobject_cast<QZStNodeTestScript*>(c);
        if (script && script->fileType() == QLatin1String("ZSV"))
            return script;
    }
    return nullptr;
}

// Accepts only the exact class and lets later matches replace earlier ones, so with two ZSV
// children A and B it returns B where zsvNode() returns A.
QZStNodeTestScript* QZStNodeSystemTesting::supervisionChild() const
{
    QZStNodeTestScript* found = nullptr;
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        if (isExactly(c, "QZStNodeTestScript") && static_cast<QZStNodeTestScript*>(c)->fileType() == QLatin1String("ZSV"))
            found = static_cast<QZStNodeTestScript*>(c);
    return found;
}

QString QZStNodeSystemTesting::testScriptFilename() const
{
    const QList<QZStData*> scripts = childrenOfClass("QZStNodeTestScript", true);
    return scripts.isEmpty() ? QString() : static_cast<QZStNodeTestScript*>(scripts.first())->fileKey();
}

// Deployment is off without a usable script node, or when the sibling directly after it is a ZSV
// script. A ZSV script further along does not count here.
bool QZStNodeSystemTesting::enableDeployment() const
{
    QZStNodeSystemTestingScript* script = testScriptNode();
    if (!script)
        return false;
    QZStData* next = script->nextSibling();
    if (!next)
        return true;
    return !(isExactly(next, "QZStNodeTestScript") && static_cast<QZStNodeTestScript*>(next)->fileType() == QLatin1String("ZSV"));
}

// Lists the direct children of the script node that are exactly virtual testers, in tree order.
// The list is empty when there is no usable script node.
QList<QZStNodeVirtualTester*> QZStNodeSystemTesting::getVTList()
{
    QList<QZStNodeVirtualTester*> list;
    if (QZStNodeSystemTestingScript* script = testScriptNode())
        for (QZStData* c = script->firstChild(); c; c = c->nextSibling())
            if (isExactly(c, "QZStNodeVirtualTester"))
                list.append(static_cast<QZStNodeVirtualTester*>(c));
    return list;
}

// --- Rendezvous ---

void QZStNodeSystemTesting::updateRdvList()
{
    // Without an analysed script nothing is known about the rendezvous, so the current list is
    // left as it is rather than emptied.
    QZStNodeSystemTestingScript* script = testScriptNode();
    QZRes* result = script ? script->getTaggedData() : nullptr;
    if (!result || !result->toResGroup())
        return;
    // Keeps the old records alive while the list is rebuilt from the analysis. Fresh records start
    // at 0 and take over the old count by name: A=2, B=1 with a script now naming A and C gives
    // A=2, C=0.
    const QZStRDVMemberList kept = _rdvs;
    _rdvs.clear();
    QZRes* rdvList = result->search("ZSG_FILE.RDV_LIST");
    if (QZResGroup* group = rdvList ? rdvList->toResGroup() : nullptr) {
        for (QZRes* e = group->child(); e && e->toResGroup(); e = e->next()) {
            QZRes* name = entry(e, "RDV_NAME");
            QZRes* members = entry(e, "MEMBERS_LIST");
            // The first malformed entry ends the walk; names collected before it remain in the
            // list.
            if (!name || !name->toResString() || !members || !members->toResList())
                break;
            const QString n = name->toResString()->value();
            bool known = false;
            for (const QZStRDVMemberPtr& r : std::as_const(_rdvs))
                known = known || r->name == n;
            // Several entries may carry the same name, but they share one record;
            // countRendezvous() goes through all of them again.
            if (!known)
                _rdvs.append(QZStRDVMemberPtr::create(n, 0));
        }
    }
    for (const QZStRDVMemberPtr& r : std::as_const(_rdvs))
        for (const QZStRDVMemberPtr& old : kept)
            if (old->name == r->name)
                r->number = old->number;
}

QZStRDVMemberList QZStNodeSystemTesting::getRdvList()
{
    updateRdvList();
    return _rdvs;
}

// Recomputes each record's count from the deployment table. False means only that no analysis
// result is available; a script without rendezvous gives true, so generateEnv() still writes an
// empty configuration.
bool QZStNodeSystemTesting::countRendezvous()
{
    // Has to come first, so that the records match the names in the current analysis before they
    // are counted.
    updateRdvList();
    QZStNodeSystemTestingScript* script = testScriptNode();
    QZRes* result = script ? script->getTaggedData() : nullptr;
    if (!result || !result->toResGroup())
        return false;
    QZRes* rdvRes = result->search("ZSG_FILE.RDV_LIST");
    QZResGroup* rdvList = rdvRes ? rdvRes->toResGroup() : nullptr;
    if (!rdvList || _rdvs.isEmpty())
        return true;
    const QList<QZStNodeVirtualTester*> testers = getVTList();
    for (const QZStRDVMemberPtr& record : std::as_const(_rdvs)) {
        QStringList scenarios;
        QStringList members;
        for (QZRes* e = rdvList->child(); e && e->toResGroup(); e = e->next()) {
            QZRes* name = entry(e, "RDV_NAME");
            if (!name || !name->toResString())
                break;
            if (name->toResString()->value() != record->name)
                continue;
            // The scenario may be stored as a list of strings or as one string, so both shapes are
            // accepted.
            if (QZRes* s = entry(e, "SCENARIO")) {
                if (QZResList* l = s->toResList()) {
                    for (QZRes* i = l->child(); i && i->toResString(); i = i->next())
                        scenarios << i->toResString()->value();
                } else if (QZResString* one = s->toResString()) {
                    scenarios = QStringList{one->value()};
                }
            }
            if (QZRes* m = entry(e, "MEMBERS_LIST"); m && m->toResList())
                for (QZRes* i = m->toResList()->child(); i && i->toResString(); i = i->next())
                    members << i->toResString()->value();
        }
        int count = 0;
        // An activated row counts when its instance is a member and its tester has selected at
        // least one of the scenarios. Matching rows with numbers 3 and 2 give a count of 5.
        for (const QZStDeploymentData* row : std::as_const(_deployments)) {
            if (!row->isActivated || row->instance.isEmpty())
                continue;
            QStringList selection;
            // Testers are matched by name and the first match wins. A row whose tester is gone has
            // an empty selection and therefore adds nothing.
            for (QZStNodeVirtualTester* t : testers)
                if (t->name() == row->vtNodeName) {
                    selection = t->cas_selection;
                    break;
                }
            for (const QString& member : std::as_const(members)) {
                if (member != row->instance)
                    continue;
                bool common = false;
                for (const QString& s : std::as_const(scenarios))
                    common = common || selection.contains(s);
                if (common) {
                    count += row->number;
                    // A row is added once at most, even if its instance is listed several times
                    // among the members.
                    break;
                }
            }
        }
        record->number = count;
    }
    return true;
}

// --- Environment ---

void QZStNodeSystemTesting::generateEnv(QTextStream& stream)
{
    // The base class writes its variables first; this node's own are appended to the same stream.
    QZStData::generateEnv(stream);
    // Only a supervision script that is built runs the testers; otherwise the run deploys them.
    const QZStNodeTestScript* zsv = supervisionChild();
    if (zsv && zsv->state() == Build) {
        postProcessingLines(stream);
        return;
    }
    deploymentLines(stream);
    // With automatic generation the counts are refreshed here, just before they are written. If
    // that fails for lack of an analysis, no rendezvous configuration is written; without
    // automatic generation the stored counts are used.
    if (_rdvAutoGenerate && !countRendezvous())
        return;
    generateVtRdvConfEnv(stream);
}

// Writes the lists of ZRI and ZTC result files as Perl arrays, then sets the flag that goes with
// them. generateEnv() calls this in place of deploymentLines() when a supervision script is to be
// built.
void QZStNodeSystemTesting::postProcessingLines(QTextStream& stream)
{
    QStringList zri;
    outFileNames(QStringLiteral("ZRI"), zri);
    QStringList ztc;
    outFileNames(QStringLiteral("ZTC"), ztc);
    ztc.removeDuplicates();
    // The names are made absolute before writing, so the Perl script does not depend on the
    // directory they were stored relative to.
    determineAbsolutePathFiles(zri);
    determineAbsolutePathFiles(ztc);
    const struct { const char* head; const QStringList* files; } lists[] = {{"@ZRI_LIST=(\n", &zri}, {"@ZTC_LIST=(\n", &ztc}};
    for (const auto& l : lists) {
        stream << l.head;
        for (const QString& f : *l.files)
            stream << kIndent15 << QZStNodePreparation::quoted(f) << ",\n";
        // The closing '' takes no comma, so each file line above can end with one. An array
        // without files still holds this one empty element.
        stream << kIndent15 << "''\n" << "          );\n";
    }
    stream << "$KXS_POSTPRO_ONLY=1;\n";
}

// Writes one Perl array per deployed row. The eleven values have no keys, so their order is a
// contract with the script that reads them; a new value in the middle would shift the ones after
// it.
void QZStNodeSystemTesting::deploymentLines(QTextStream& stream)
{
    stream << "@VT_DEP_CONF=(\n";
    QZStNodeSystemTestingScript* script = testScriptNode();
    bool first = true;
    for (const QZStDeploymentData* row : std::as_const(_deployments)) {
        // Without a script node the testers cannot be looked up; the loop ends at once and an
        // empty but well-formed array is written.
        if (!script)
            break;
        // A deactivated row is not deployed, as the rendezvous counts leave it out.
        if (!row->isActivated)
            continue;
        QZStNodeVirtualTester* tester = script->getVT(row->vtNodeName);
        QZStConfiguration* c = tester ? tester->currentConfiguration() : nullptr;
        // Rows whose tester no longer exists or has no current configuration are left out, because
        // the directories below come from that configuration.
        if (!c)
            continue;
        // The separator goes before a row and only once one has been written, so skipped rows
        // leave no stray comma.
        if (!first)
            stream << ",\n";
        first = false;
        // Both spellings of the all-instances marker are written as an empty string.
        const bool all = row->instance == QLatin1String("<All>") || row->instance == QLatin1String("<all>");
        stream << kIndent13 << "[\n";
        stream << kIndent15 << QZStNodePreparation::quoted(row->vtNodeName) << ",\n";
        stream << kIndent15 << (all ? QStringLiteral("''") : QZStNodePreparation::quoted(row->instance)) << ",\n";
        stream << kIndent15 << row->delay << ",\n";
        stream << kIndent15 << row->number << ",\n";
        stream << kIndent15 << row->occId << ",\n";
        stream << kIndent15 << QZStNodePreparation::quoted(row->hostIp) << ",\n";
        stream << kIndent15 << row->portAgent << ",\n";
        // These three values come from the tester's configuration, not from the row; an unset one
        // is written as ''.
        for (const char* key : {"ge_host_workdir", "intdir", "outdir"})
            stream << kIndent15 << quotedOrEmpty(c->property(QString::fromLatin1(key)).toString()) << ",\n";
        stream << kIndent15 << quotedOrEmpty(row->startRoutine) << "\n";
        stream << kIndent13 << "]";
    }
    stream << "\n);\n";
}

// Writes a name and count pair for each rendezvous whose count is not 0.
void QZStNodeSystemTesting::generateVtRdvConfEnv(QTextStream& stream)
{
    stream << "@VT_RDV_CONF=(\n";
    bool previous = false;
    for (const QZStRDVMemberPtr& r : std::as_const(_rdvs)) {
        if (previous)
            stream << ",\n";
        // The comma for this record is already out when it turns out to be skipped, so clearing
        // previous keeps the next one from adding another. With A=2, B=0, C=3 only one comma lands
        // between A and C; a trailing comma after the last entry is valid in a Perl list.
        if (r->number == 0) {
            previous = false;
            continue;
        }
        stream << kIndent13 << "[\n";
        stream << kIndent15 << QZStNodePreparation::quoted(r->name) << ",\n";
        stream << kIndent15 << r->number << ",\n";
        stream << kIndent13 << "]\n";
        previous = true;
    }
    stream << "\n);\n";
}

// --- Commands ---

void QZStNodeSystemTesting::localActionMenuItems(QMenu* menu)
{
    if (!menu || !studioIFace())
        return;
    using QZStNodeMenu::menuText;
    using QZStObjectMenu::addCommand;
    // Read once while the menu is filled; the commands are then enabled or disabled together
    // according to it.
    const bool running = isRunning();
    QAction* build = addCommand(menu, QIcon(pixmap(QStringLiteral("make_xpm"))), menuText("&Build"), this, SLOT(build()));
    build->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    QAction* rebuild = addCommand(menu, QIcon(), menuText("&Rebuild"), this, SLOT(rebuild()));
    rebuild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction* clean = addCommand(menu, QIcon(pixmap(QStringLiteral("clean_xpm"))), menuText("&Clean"), this, SLOT(clean()));
    QAction* execute = addCommand(menu, QIcon(pixmap(QStringLiteral("execute_xpm"))),
                                  tr("&Execute %1", "Menu Item Text, %1 is the node name").arg(name()), this,
                                  SLOT(execute()));
    menu->addSeparator();
    QAction* deployment = addCommand(menu, QIcon(), menuText("Deplo&yment Configuration..."), this,
                                     SLOT(deploymentConfiguration()));
    QAction* script = addCommand(menu, QIcon(), menuText("&Generate Deployment Script..."), this,
                                 SLOT(deploymentScript()));
    menu->addSeparator();
    for (QAction* a : {build, rebuild, clean, execute, deployment, script})
        a->setEnabled(!running);
}

// The dialog needs an analysed script, so this only starts the analysis; openDeploymentDialog()
// continues when tagUpdated arrives.
void QZStNodeSystemTesting::deploymentConfiguration()
{
    QZStNodeSystemTestingScript* script = testScriptNode();
    if (!script)
        return;
    // Connected before startTag(), since an unchanged script may answer at once. The unique
    // connection keeps a repeated command from opening the dialog twice.
    connect(script, &QZStNodeSystemTestingScript::tagUpdated, this, &QZStNodeSystemTesting::openDeploymentDialog,
            Qt::UniqueConnection);
    script->startTag();
}

void QZStNodeSystemTesting::openDeploymentDialog()
{
    QZStNodeSystemTestingScript* script = testScriptNode();
    // Makes the connection one-shot; otherwise each later analysis, such as the one a build
    // starts, would open the dialog again.
    if (script)
        disconnect(script, &QZStNodeSystemTestingScript::tagUpdated, this, &QZStNodeSystemTesting::openDeploymentDialog);
    if (script && script->getTaggedData()) {
        QList<QZStNodeVirtualTester*> testers = getVTList();
        QZStVirtualTesterDeploymentDialog dialog(mainWindow(), "deploymentDialog", true);
        // The dialog is given a pointer to the local tester list, which stays valid because exec()
        // returns only after the dialog is closed.
        dialog.initialize(this, script->getTaggedData(), &testers);
        dialog.exec();
        return;
    }
    StudioInterface* host = studioIFace();
    QZMessageBox::warning(mainWindow(), !QZStProject::modeBatch(), host ? host->caption() : QString(),
                          QStringLiteral("Unable to open the deployment configuration dialog\n,because the test "
                                         "script analyse has failed."),
                          0, 0, 0);
}

// Asks for a name, has SystemTest.pl write a supervision script of that name from the current
// deployment, and adds the result to the project as a child of this node.
void QZStNodeSystemTesting::deploymentScript()
{
    QZStProject* p = project();
    if (!p)
        return;
    const QString caption = tr("Generate Deployment Script", "Message Box Critical Title");
    bool ok = false;
    QString name = QInputDialog::getText(mainWindow(), tr("Generate Deployment Script", "Input Dialog Title"),
                                         tr("Enter the name of the script:", "Input Dialog Text"), QLineEdit::Normal,
                                         QString(), &ok);
    if (!ok)
        return;
    // The extension is added before the name is checked, so the checks and the path see the final
    // name: "run" becomes "run.zsv", while "run.ZSV" stays as it is.
    if (!name.endsWith(QLatin1String(".zsv"), Qt::CaseInsensitive))
        name += QStringLiteral(".zsv");
    // The script stays in the project's directory.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String(".."))) {
        QZMessageBox::critical(mainWindow(), !QZStProject::modeBatch(), caption,
                               tr("The name of the script may not hold a directory.", "Message Box Critical Text"),
                               QZMessageBox::Ok);
        return;
    }
    const QString path = directory() + QDir::separator() + name;
    // No is the default answer, and anything other than Yes leaves the existing file alone.
    if (QFileInfo::exists(path)
        && QZMessageBox::question(mainWindow(), !QZStProject::modeBatch(), caption,
                                  tr("The file %1 exists.\nReplace it?", "Message Box Question Text").arg(path),
                                  QZMessageBox::Yes, QZMessageBox::No | QZMessageBox::Default)
               != QZMessageBox::Yes)
        return;
    QTextStream stream;
    if (!createEnvironmentFile(stream))
        return;
    // An old file of that name must not pass for the script of this run; it stays until the
    // script replaces it.
    const FileIdentity before = identity(path);
    generateEnv(stream);
    // These lines follow the regular environment and tell the Perl script to generate the
    // deployment script at the given path.
    stream << "$KXS_GENERATE_DEP=1;\n";
    stream << "$KXS_GENERATED_ZSV=" << QZStNodePreparation::quoted(path) << ";\n";
    executePerlScript(QStringLiteral("SystemTest.pl"), directory(), &stream, false, OutputConsole);
    const int status = executionResult();
    const FileIdentity after = identity(path);
    // Success needs more than a good status: the file must exist and differ from its earlier state
    // in inode or modification time. A leftover from an earlier run is thus reported as a failure.
    if (status == 1 || status == 2 || !after.exists || after == before) {
        QZMessageBox::critical(mainWindow(), !QZStProject::modeBatch(), caption,
                               tr("Cannot generate script.", "Message Box Critical Text"), QZMessageBox::Ok);
        return;
    }
    QZStFile* file = p->addFile(path);
    // If the project does not take the file, no node is created, but the generated script stays on
    // disk.
    if (!file)
        return;
    auto* node = new QZStNodeTestScript(file, this, last());
    addChild(node, nullptr);
}

// --- Build and execution chain ---

bool QZStNodeSystemTesting::mustRebuilt()
{
    const QZStNodeTestScript* zsv = zsvNode();
    const int flag = executionFlag();
    for (QZStNode* child : children()) {
        if (child->inherits("QZStNodeUser") || child->state() != Build || child == zsv)
            continue;
        if (child->mustRebuilt()) {
            qCDebug(gravikSystemTestLog, "QZStData::mustRebuilt %s", child->name().toLocal8Bit().constData());
            // The first outdated child decides the answer: true only if one of the low six bits of
            // the execution flag is set. With a flag of 0x40 the result is false even though a
            // child is outdated.
            return (flag & 0x3F) != 0;
        }
    }
    return false;
}

// Common exit for failures in the chain. The result is set to 1 before the abort, so it is already
// in place when the chain ends.
void QZStNodeSystemTesting::failChain(const QString& text)
{
    displayMessage(OutputConsole, text, NormalText);
    setExecutionResult(1);
    abortBuildExecute();
}

// Puts the script analysis in front of the base class's build: the children are built only from
// zsyAnalyseTerminated(), once tagged data exists.
void QZStNodeSystemTesting::buildFirstChild()
{
    QZStNodeSystemTestingScript* script = testScriptNode();
    if (!script) {
        displayMessage(OutputConsole, tr("Unable to find ZSY script node\nBuild by passed.\n", "Error Message Build"),
                       NormalText);
        // Unlike failChain(), this exit leaves the execution result as it was.
        abortBuildExecute();
        return;
    }
    // Asked every time: an edited script or include is analysed again, an unchanged one
    // answers at once.
    connect(script, &QZStNodeSystemTestingScript::tagUpdated, this, &QZStNodeSystemTesting::zsyAnalyseTerminated,
            Qt::UniqueConnection);
    script->startTag();
}

void QZStNodeSystemTesting::zsyAnalyseTerminated()
{
    // Disconnects the node that actually sent the signal, which need not be the one
    // testScriptNode() finds now.
    if (auto* sender = qobject_cast<QZStNodeSystemTestingScript*>(QObject::sender()))
        disconnect(sender, &QZStNodeSystemTestingScript::tagUpdated, this, &QZStNodeSystemTesting::zsyAnalyseTerminated);
    // Looked up again because the tree may have changed while the analysis ran.
    QZStNodeSystemTestingScript* script = testScriptNode();
    if (!script) {
        failChain(tr("%1: the system-testing script node is gone\n").arg(name()));
        return;
    }
    // Tagged data is the sign of a successful analysis; without it the chain stops here instead of
    // building from a script that was not understood.
    if (script->getTaggedData()) {
        QZStNodeTest::buildFirstChild();
        return;
    }
    failChain(tr("Unable to analyze the script file: %1\n", "Error Message Build, %1 is the test script name")
                  .arg(script->fileKey()));
}

// Chooses between the two routes. A supervision script to be built runs by itself and the chain
// resumes in zsvExecutionTerminated(); otherwise the base class runs the children, after the live
// diagram has been set up if the flag asks for it.
void QZStNodeSystemTesting::executeFirstChild()
{
    qCDebug(gravikSystemTestLog, "QZStNodeSystemTesting::executeFirstChild [%s]", name().toLatin1().constData());
    QZStNodeTestScript* zsv = zsvNode();
    if (zsv && zsv->state() == Build) {
        // Connected before the start, so that a run that ends immediately is not missed.
        connect(zsv, &QZStNode::buildExecuteFinished, this, &QZStNodeSystemTesting::zsvExecutionTerminated,
                Qt::UniqueConnection);
        zsv->executeZSV();
        return;
    }
    // With none of the low six bits set, the live diagram is skipped and the children run
    // directly.
    if (!(executionFlag() & 0x3F)) {
        QZStNodeTest::executeFirstChild();
        return;
    }
    // True also when the live diagram is switched off, so only a diagram that was wanted and could
    // not be opened stops the run.
    if (!execDynamicFollow()) {
        setExecutionResult(1);
        abortBuildExecute();
        return;
    }
    QZStNodeTest::executeFirstChild();
}

// Resumes the chain after the supervision script: its failure is passed on, otherwise the log is
// read and the post-processing started.
void QZStNodeSystemTesting::zsvExecutionTerminated()
{
    qCDebug(gravikSystemTestLog, "QZStNodeSystemTesting::zsvExecutionTerminated [%s]", name().toLatin1().constData());
    if (auto* sender = qobject_cast<QZStNode*>(QObject::sender()))
        disconnect(sender, &QZStNode::buildExecuteFinished, this, &QZStNodeSystemTesting::zsvExecutionTerminated);
    QZStNodeTestScript* zsv = zsvNode();
    if (!zsv) {
        failChain(tr("%1: the supervision script node is gone\n").arg(name()));
        return;
    }
    const int status = zsv->executionResult();
    // Statuses 1 and 2 count as failures and become this node's own result, so the distinction
    // between them is kept.
    if (status == 1 || status == 2) {
        setExecutionResult(status);
        abortBuildExecute();
        return;
    }
    QZStConfiguration* c = currentConfiguration();
    if (!c) {
        failChain(tr("%1: no configuration\n").arg(name()));
        return;
    }
    // Read before the property is overridden below, so the unmasked value is the one put back.
    const int flag = executionFlag();
    readLogFile();
    const QString flagKey = QStringLiteral("executionFlag");
    // Remembers whether the configuration already had the property, so that a temporary entry can
    // be removed afterwards instead of staying behind as a setting of its own.
    const bool ownFlag = c->hasProperty(flagKey);
    // SystemTest.pl post-processes what the supervision script ran.
    c->setProperty(flagKey, flag & ~0x10);
    // This node may be destroyed during executeAfterChildren(). The guard then turns null and the
    // function returns without touching members or the configuration.
    QPointer<QZStNodeSystemTesting> guard(this);
    executeAfterChildren(_debug);
    if (!guard)
        return;
    if (ownFlag)
        c->setProperty(flagKey, flag);
    else
        c->unsetProperty(flagKey);
}

// Deliberately without effect on the list: the caller's files are left unchanged.
void QZStNodeSystemTesting::traceOnTheFly(QStringList& files)
{
    Q_UNUSED(files)
}

QStringList QZStNodeSystemTesting::fileFilters()
{
    return QZStFile::fileTypeFilter(QZStFile::SystemTestingScripts)
           + QZStFile::fileTypeFilter(QZStFile::SupervisionScripts) + QZStFile::fileTypeFilter(QZStFile::NoKnownType);
}

// After the base class has read the log, the ZTA traces recorded on this node are handed to the
// virtual testers and refiled here under DUM. Without testers they stay under ZTA.
void QZStNodeSystemTesting::readLogFile()
{
    QZStNodeTest::readLogFile();
    const QString key = outFileNameKey(QStringLiteral("ZTA"));
    // A copy, so the loops below can change the node's file map while going through the names.
    QStringList traces = outFileNameMap().value(key);
    if (traces.isEmpty())
        return;
    const QList<QZStData*> testers = childrenOfClass("QZStNodeVirtualTester", true);
    if (testers.isEmpty())
        return;
    // Stored relative to this node's directory; a tester stores them relative to its own.
    determineAbsolutePathFiles(traces);
    // Each tester receives every trace, filed by its upper-case suffix: "run.zta" goes under ZTA.
    for (QZStData* d : testers) {
        auto* tester = static_cast<QZStNode*>(d);
        for (const QString& f : traces)
            tester->addOutFileName(QFileInfo(f).suffix().toUpper(), f);
    }
    for (const QString& f : traces) {
        removeOutFileName(QStringLiteral("ZTA"), f);
        addOutFileName(QStringLiteral("DUM"), f);
    }
}

// --- Live sequence diagram ---

bool QZStNodeSystemTesting::dynamicFollow()
{
    QZStConfiguration* c = currentConfiguration();
    return c && c->property(QStringLiteral("st_dynfol")).toBool();
}

// The channel number is reported only while a diagram window exists, even though _traceChannel
// itself may still hold the last one.
int QZStNodeSystemTesting::connectedZDFChannel() const
{
    return _sequenceDiagram ? _traceChannel : -1;
}

// Prepares the live diagram before the testers start. True means the run may go on, either because
// the feature is off or because the window is open and connected; false makes executeFirstChild()
// abort.
bool QZStNodeSystemTesting::execDynamicFollow()
{
    if (!dynamicFollow())
        return true;
    StudioInterface* host = studioIFace();
    if (!host)
        return false;
    // The channel of an earlier run is released first; on the first run this passes the initial
    // -1.
    host->closeTraceChannel(_traceChannel);
    if (!host->openTraceChannel(_traceChannel)) {
        displayMessage(SecondConsole,
                       tr("Error: No ZDF channel available for dynamic sequence diagram.\n", "Error Message Text"),
                       NormalText);
        return false;
    }
    if (!dynamicFollow()) {
        displayMessage(SecondConsole,
                       tr("Dynamic Follow Mode desactivated, a sequence diagram window can't open.\n",
                          "Error Message Text"),
                       NormalText);
        return false;
    }
    QStringList files;
    // The live view is drawn over static diagram files, so without a ZSD output there is nothing
    // to open.
    outFileNames(QStringLiteral("ZSD"), files);
    if (files.isEmpty()) {
        // In batch mode the text goes to standard error: nobody would answer a box.
        QZMessageBox::critical(mainWindow(), !QZStProject::modeBatch(), tr("UML/SD Viewer", "Message Box Critical Title"),
                               tr("Cannot view dynamic sequence diagram. \nNo static (.zsf) file generated.",
                                  "Message Box Critical Text"),
                               QZMessageBox::Ok);
        return false;
    }
    // At most one live window per node: the one from an earlier run is removed before a new one is
    // created.
    delete _sequenceDiagram.data();
    QZStViewerInterface* plugin = viewerPlugin("Tracer");
    if (!plugin)
        return false;
    _sequenceDiagram = plugin->create(files, host->workspace(), nullptr);
    // The plugin is needed only to create the window, so it is released before the result is
    // checked and no exit below has to do it.
    plugin->release();
    if (!_sequenceDiagram)
        return false;
    // The leading 1 is the code Qt's SLOT() macro puts before a signature. The slot is found by
    // this text at run time, so it has to match the viewer's declaration exactly.
    host->connectTraceChannel(_traceChannel, _sequenceDiagram, "1streamCharReceived(const char*)");
    QStringList more;
    _sequenceDiagram->setNode(viewerNodeData());
    _sequenceDiagram->setFiles(&files, &more, QZStViewerWindow::LiveSequenceDiagram);
    _sequenceDiagram->setMode(QZStViewerWindow::LiveSequenceDiagram);
    _sequenceDiagram->show();
    _sequenceDiagram->setFocus();
    return true;
}
