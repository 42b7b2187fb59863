/*
 * Holds what a test script plays (item and family lists, two switches, an instance name), loads it
 * from XML or a resource group, and hands the selections to Perl as array assignments. Each
 * constructor lets the file-reference base load first, then reads the node's own values where
 * there are any, and last sets the script name. During a build generateEnv fills the environment
 * stream, and buildFinishEvent can pass a rebuild on to later siblings. executeZSV is a separate
 * path: it starts the script for a system-testing parent, and zsvExecutionTerminated ends that
 * run.
 */
#include "qzstnodetestscript.h"

#include "qzlogging.h"
#include "qzres.h"
#include "qzstnodepreparation.h"
#include "qzstnodesource.h"
#include "qzstconfiguration.h"
#include "qzstnodesystemtesting.h"

#include <QDomElement>
#include <QFileInfo>
#include <QPointer>
#include <QTextStream>

#include <sys/stat.h>

namespace {

// An empty list still gets its opening and closing tags. The XML init needs them, because it stops
// reading at the first list element that fails its tag check.
void writeList(QTextStream& stream, const char* list, const char* item, const QStringList& values, int indent)
{
    QZStData::indentXML(stream, indent);
    stream << '<' << list << ">\n";
    for (const QString& v : values)
        QZStData::toStream(stream, item, QZStData::stringToXMLValue(v), indent + 1);
    QZStData::indentXML(stream, indent);
    stream << "</" << list << ">\n";
}

// The items of a list element up to the first element of another tag.
void readList(const QDomElement& list, const QString& item, QStringList& values)
{
    for (QDomNode n = list.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // Text and comment nodes between the items are skipped; they do not end the list.
        if (!n.isElement())
            continue;
        const QDomElement e = n.toElement();
        if (e.tagName() != item)
            break;
        values << QZStData::xmlValueToString(e.text());
    }
}

// The head brings the opening parenthesis and this function closes it. An empty selection gives
// "@VT_ITEM_SELECTION=();", an array defined as empty, not a missing line.
void selectionLine(QTextStream& stream, const char* head, const QStringList& values)
{
    QStringList items;
    for (const QString& v : values)
        items << QZStNodePreparation::quoted(v);
    stream << head << items.join(QStringLiteral(", ")) << ");\n";
}

// Modification time in nanoseconds; -1 when the file is missing.
qint64 modified(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // Seconds are widened before the multiplication so that the product is 64-bit: 2 s and 5 ns
    // give 2000000005. Nanoseconds keep two files written within the same second apart.
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

QZStNodeTestScript::QZStNodeTestScript(QZStFile* file, QZStData* parent, QZStData* after)
    : QZStNodeFileRef(file, pixmap(QStringLiteral("testscript_xpm")), parent, after)
{
    initGlobal();
}

// The base gets the first child element because write() nests the base's element first inside
// <test_script>; init() then gets the outer element.
QZStNodeTestScript::QZStNodeTestScript(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeFileRef(element.firstChildElement(), version, parent, after)
{
    _pixmap = pixmap(QStringLiteral("testscript_xpm"));
    init(element, version);
    initGlobal();
}

QZStNodeTestScript::QZStNodeTestScript(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNodeFileRef(resource, parent, after)
{
    _pixmap = pixmap(QStringLiteral("testscript_xpm"));
    init(resource);
    initGlobal();
}

void QZStNodeTestScript::initGlobal()
{
    setPerlScriptAfterChild(QStringLiteral("TestScript.pl"));
}

void QZStNodeTestScript::init(const QDomElement& element, int)
{
    // An element with another tag leaves all members at their defaults.
    if (!CHECK_TAG(element, "test_script"))
        return;
    const struct { const char* list; const char* item; QStringList* values; } lists[] = {
        {"cas_all", "cas", &cas_all},
        {"fam_all", "fam", &fam_all},
        {"cas_selection", "cas", &cas_selection},
        {"fam_selection", "fam", &fam_selection},
    };
    for (const auto& l : lists) {
        const QDomElement e = element.namedItem(QString::fromLatin1(l.list)).toElement();
        // A list that fails the check ends the whole reading: the lists after it, the switches and
        // the instance keep their defaults.
        if (!CHECK_TAG(e, l.list))
            return;
        readList(e, QString::fromLatin1(l.item), *l.values);
    }
    // From here each value is checked by itself, so a missing switch stays true and the values
    // after it are still read.
    QDomElement e = element.namedItem(QStringLiteral("use_vtselection")).toElement();
    if (CHECK_TAG(e, "use_vtselection"))
        use_vtselection = xmlValueToBool(e.text());
    e = element.namedItem(QStringLiteral("use_vtfamselection")).toElement();
    if (CHECK_TAG(e, "use_vtfamselection"))
        use_vtfamselection = xmlValueToBool(e.text());
    e = element.namedItem(QStringLiteral("instance")).toElement();
    if (CHECK_TAG(e, "instance"))
        instance = xmlValueToString(e.text());
}

void QZStNodeTestScript::init(QZRes* resource)
{
    QZResGroup* group = resource ? resource->toResGroup() : nullptr;
    if (!group)
        return;
    // Each list's strings in order, up to its first item of another type.
    const struct { const char* name; QStringList* values; } lists[] = {
        {"cas_all", &cas_all},
        {"fam_all", &fam_all},
        {"cas_selection", &cas_selection},
        {"fam_selection", &fam_selection},
    };
    for (const auto& l : lists) {
        QZRes* found = group->child() ? group->child()->search(l.name) : nullptr;
        QZResList* list = found ? found->toResList() : nullptr;
        // Unlike in the XML reading, a missing list is passed over and the next ones are still
        // read.
        if (!list)
            continue;
        for (QZRes* item = list->child(); item; item = item->next()) {
            QZResString* text = item->toResString();
            if (!text)
                break;
            *l.values << text->value();
        }
    }
    // The attribute tells an absent entry from one that says false; an absent one leaves the
    // switch at its default, true.
    QZStAttribute<bool> flag;
    readBoolVal(group->child(), "use_vtselection", flag);
    if (flag.isSet())
        use_vtselection = flag.value();
    QZStAttribute<bool> famFlag;
    readBoolVal(group->child(), "use_vtfamselection", famFlag);
    if (famFlag.isSet())
        use_vtfamselection = famFlag.value();
}

void QZStNodeTestScript::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<test_script>\n";
    // The base must be written first: the element constructor hands the first child element to it.
    QZStNodeFileRef::write(stream, indent + 1);
    writeList(stream, "cas_all", "cas", cas_all, indent + 1);
    writeList(stream, "fam_all", "fam", fam_all, indent + 1);
    writeList(stream, "cas_selection", "cas", cas_selection, indent + 1);
    writeList(stream, "fam_selection", "fam", fam_selection, indent + 1);
    toStream(stream, "instance", stringToXMLValue(instance), indent + 1);
    toStream(stream, "use_vtselection", boolToXMLValue(use_vtselection), indent + 1);
    toStream(stream, "use_vtfamselection", boolToXMLValue(use_vtfamselection), indent + 1);
    indentXML(stream, indent);
    stream << "</test_script>\n";
}

void QZStNodeTestScript::generateEnv(QTextStream& stream)
{
    QZStData::generateEnv(stream);
    QZStData* p = parent();
    if (p && p->inherits("QZStNodeObjectTesting")) {
        QStringList files;
        // Only the other scripts' ZOI files are collected; the node's own are left out. The cast
        // is unchecked and relies on the class name filter.
        for (QZStData* d : p->childrenOfClass("QZStNodeTestScript", true))
            if (d != this)
                static_cast<QZStNode*>(d)->outFileNames(QStringLiteral("ZOI"), files);
        determineRelativePathFiles(files);
        if (!files.isEmpty()) {
            QStringList items;
            for (const QString& f : std::as_const(files))
                items << QZStNodePreparation::quoted(f);
            stream << "@OTIFILES=(" << items.join(QLatin1Char(',')) << ");\n";
        }
    }
    writeSelections(stream);
}

void QZStNodeTestScript::writeSelections(QTextStream& stream) const
{
    // A switch that is off leaves its line out altogether, which differs from a switch that is on
    // with nothing selected: that writes an empty array.
    if (use_vtselection)
        selectionLine(stream, "@VT_ITEM_SELECTION=(", cas_selection);
    if (use_vtfamselection)
        selectionLine(stream, "@VT_FAM_SELECTION=(", fam_selection);
}

unsigned int QZStNodeTestScript::settingsMask() const
{
    return 0x8000;
}

bool QZStNodeTestScript::mustRebuilt()
{
    // With a flag of 0x10 alone the mask gives 0 and no rebuild is asked for; with 0x12 the base
    // decides.
    if (!(executionFlag() & (0x2 | 0x4)))
        return false;
    return QZStNodeFileRef::mustRebuilt();
}

void QZStNodeTestScript::buildFinishEvent()
{
    QZStNodeFileRef::buildFinishEvent();
    const QString type = fileType();
    if (type != QLatin1String("ZOC") && type != QLatin1String("ZOD"))
        return;
    QStringList files;
    outFileNames(QStringLiteral("ZOI"), files);
    // A missing script gives -1, so an existing ZOI file then counts as newer.
    const qint64 script = modified(absolutePath());
    for (const QString& f : std::as_const(files)) {
        // A missing ZOI file gives -1 and can never be newer than the script; equal times do not
        // count as newer either.
        if (modified(f) <= script)
            continue;
        for (QZStData* d = nextSibling(); d; d = d->nextSibling()) {
            auto* source = qobject_cast<QZStNodeSource*>(d);
            if (source && source->mode() == QZStNodeSource::Instrumented)
                source->setForceRebuild(true);
        }
        // One newer file is enough, since a further one would only mark the same siblings again.
        return;
    }
}

void QZStNodeTestScript::executeZSV()
{
    qCDebug(gravikBuildLog, "QZStNodeTestScript::executeZSV [%s]", name().toLatin1().constData());
    // The run itself belongs to a system-testing parent; anything else ends at once.
    auto* system = qobject_cast<QZStNodeSystemTesting*>(parent());
    if (fileType() != QLatin1String("ZSV") || !system) {
        abortBuildExecute();
        return;
    }
    const int flag = executionFlag();
    // This exit comes before the result is set to 5, so the earlier execution result stays.
    if ((flag & 0x10) && !system->execDynamicFollow()) {
        abortBuildExecute();
        return;
    }
    // Set ahead of the remaining checks, so 5 is what stays when no execute step is selected or
    // when the script or configuration is missing.
    setExecutionResult(5);
    if (!(flag & 0x10)) {
        displayMessage(OutputConsole, tr("%1: no execute step is selected\n", "Error Message Build Text, %1 is the node name").arg(name()), NormalText);
        abortBuildExecute();
        return;
    }
    const QString script = perlScriptAfterChild();
    QZStConfiguration* c = currentConfiguration();
    if (script.isEmpty() || !c) {
        abortBuildExecute();
        return;
    }
    emit buildExecuteStarted();
    QTextStream stream;
    if (!createEnvironmentFile(stream)) {
        setExecutionResult(1);
        abortBuildExecute();
        return;
    }
    // Only the execution: no compilation, link or report for this run.
    const QString flagKey = QStringLiteral("executionFlag");
    // Remembers whether the property was there before, so that the end of this method can either
    // put the value back or remove the property again.
    const bool ownFlag = c->hasProperty(flagKey);
    // The mask clears 0x01, 0x02, 0x04, 0x08 and 0x20 and keeps 0x10: a flag of 0x3F becomes 0x10.
    // It is set before generateEnv and the script start so that both work under the reduced flag.
    c->setProperty(flagKey, flag & ~0x2F);
    generateEnv(stream);
    // Connected before the start, so that a script that ends at once is still noticed.
    connect(this, &QZStData::perlScriptTerminated, this, &QZStNodeTestScript::zsvExecutionTerminated);
    // The node may be destroyed while executePerlScript runs; the guarded pointer then turns null
    // and no member is touched afterwards.
    QPointer<QZStNodeTestScript> guard(this);
    executePerlScript(script, directory(), &stream, true, OutputConsole, nullptr, true);
    if (!guard)
        return;
    if (ownFlag)
        c->setProperty(flagKey, flag);
    else
        c->unsetProperty(flagKey);
}

void QZStNodeTestScript::zsvExecutionTerminated()
{
    // The connection is made anew for each run; left in place, it would call this slot twice after
    // the next one.
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStNodeTestScript::zsvExecutionTerminated);
    // The log is read only after a result of 0; another result stands as it is.
    if (executionResult() == 0)
        readLogFile();
    qCDebug(gravikBuildLog, "QZStNodeTestScript::zsvExecutionTerminated [%s]", name().toLatin1().constData());
    // Also the normal end of a successful run, not only of a failed one.
    abortBuildExecute();
}

void QZStNodeTestScript::testerConfiguration() {}
