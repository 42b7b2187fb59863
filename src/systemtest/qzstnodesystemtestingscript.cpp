/*
 * Runs the Perl scripts of a script node one at a time and keeps the tree its analysis yields,
 * from which the virtual testers below the node are updated. A job passes canStartScript(), writes
 * an environment file, connects its own handler to perlScriptTerminated and answers by a signal:
 * generateNew, analyseHeader or tagUpdated. startTag() starts the analysis when there is no tree
 * yet or a file is newer than _stamp, and the end handler puts the new tree in _result. The tester
 * configuration waits for tagUpdated before it opens its dialog. Testers are found, added, copied
 * and removed by name.
 */
#include "qzstnodesystemtestingscript.h"
#include "qzstsystemtestingvirtualtesterdialog.h"

#include "qzfileutil.h"
#include "qzmessagebox.h"
#include "qzres.h"
#include "qzstfile.h"
#include "qzstnodemenu.h"
#include "qzstnodepreparation.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodevirtualtester.h"
#include "qzstproject.h"
#include "studiointerface.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QTextStream>

#include <cstring>

namespace {

// A missing file gives an invalid time. The callers test isValid() before they compare, so a
// missing file never counts as a newer one.
QDateTime lastModified(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

// Decimal only: "42" gives 42 and "010" gives 10, while text that is no number gives -1 instead of
// a 0 that would look like a value.
int lineNumber(const QString& field)
{
    bool ok = false;
    const int n = field.toInt(&ok, 10);
    return ok ? n : -1;
}

} // namespace

QZStNodeSystemTestingScript::QZStNodeSystemTestingScript(QZStFile* file, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(file, parent, after)
{
    initGlobal();
}

// The base reads the first child element, which is why write() must put the lines of the base
// before "filepath" and the tester list.
QZStNodeSystemTestingScript::QZStNodeSystemTestingScript(const QDomElement& element, int version, QZStData* parent,
                                                         QZStData* after)
    : QZStNodeTestScript(element.firstChildElement(), version, parent, after)
{
    init(element, version);
    initGlobal();
}

QZStNodeSystemTestingScript::QZStNodeSystemTestingScript(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(resource, parent, after)
{
    initGlobal();
}

// The node owns the analysis tree, whether it came from its own analysis or through
// setTaggedData().
QZStNodeSystemTestingScript::~QZStNodeSystemTestingScript()
{
    delete _result;
}

void QZStNodeSystemTestingScript::initGlobal()
{
    setPerlScriptAfterChild(QString());
}

unsigned int QZStNodeSystemTestingScript::settingsMask() const
{
    return 0x20000;
}

// --- Project file ---

void QZStNodeSystemTestingScript::init(const QDomElement& element, int version)
{
    if (!CHECK_TAG(element, "systemtesting_script"))
        return;
    const QDomElement path = element.namedItem(QStringLiteral("filepath")).toElement();
    if (!CHECK_TAG(path, "filepath"))
        return;
    // Also sets _stamp to the file's present time, so the key must be set before anything compares
    // file times.
    setFileKey(xmlValueToString(path.text()));
    // Setting the key while loading is no change by the user.
    setModified(false);
    // The search covers all descendants, not just direct children, and takes the first match in
    // document order. Without a list the node stays valid and has no testers.
    const QDomElement list = element.elementsByTagName(QStringLiteral("virtual_tester_list")).item(0).toElement();
    if (list.isNull())
        return;
    initChildren(list, version, {QStringLiteral("QZStNodeVirtualTester"), QStringLiteral("QZStNodeUser")});
}

void QZStNodeSystemTestingScript::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<systemtesting_script>\n";
    // Has to be the first element inside the tag: the constructor hands firstChildElement() to the
    // base.
    QZStNodeTestScript::write(stream, indent + 2);
    toStream(stream, "filepath", stringToXMLValue(fileKey()), indent + 1);
    indentXML(stream, indent + 1);
    stream << "<virtual_tester_list>\n";
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        c->write(stream, indent + 2);
    indentXML(stream, indent + 1);
    stream << "</virtual_tester_list>\n";
    indentXML(stream, indent);
    stream << "</systemtesting_script>\n";
}

// The time stamp belongs to the file behind the key, so a new key restarts it. If the file does
// not exist the stamp is invalid, and isTaggingNeeded() then takes the first existing file as
// newer.
void QZStNodeSystemTestingScript::setFileKey(const QString& key)
{
    QZStNodeTestScript::setFileKey(key);
    _stamp = lastModified(absolutePath());
}

// Calls QZStData directly and so passes over whatever the classes in between would do with a
// child.
void QZStNodeSystemTestingScript::addChild(QZStData* child, QZStData* after)
{
    QZStData::addChild(child, after);
}

// --- Environment and build ---

void QZStNodeSystemTestingScript::generateEnv(QTextStream& stream)
{
    QZStNodeTestScript::generateEnv(stream);
    // A script node dropped under another kind of node gets no rendezvous lines.
    if (auto* system = qobject_cast<QZStNodeSystemTesting*>(parent()))
        system->generateVtRdvConfEnv(stream);
}

// The children alone decide, and the first one that needs a rebuild ends the search; without
// children the answer is false. A changed script file is the concern of isTaggingNeeded(), not of
// this method.
bool QZStNodeSystemTestingScript::mustRebuilt()
{
    for (QZStNode* child : children())
        if (child->mustRebuilt())
            return true;
    return false;
}

// With an output view set, the text goes there and not to the base as well, so it is not shown
// twice.
void QZStNodeSystemTestingScript::charReceived(const QString& text)
{
    if (outputView) {
        outputView->append(text);
        return;
    }
    QZStNodeTestScript::charReceived(text);
}

// Error text is collected only while the script analysis runs, for the warning at its end; the
// base gets it in every case.
void QZStNodeSystemTestingScript::charErrorReceived(const QString& text)
{
    if (_analysing)
        _analysisErrors += text;
    QZStNodeTestScript::charErrorReceived(text);
}

void QZStNodeSystemTestingScript::warn(const QString& text)
{
    StudioInterface* host = studioIFace();
    QZMessageBox::warning(mainWindow(), !QZStProject::modeBatch(), host ? host->caption() : QString(), text);
}

// The script jobs of the node share _process and the perlScriptTerminated signal. A second script
// started meanwhile would have its end taken for that of the first, so it is refused with a
// console line.
bool QZStNodeSystemTestingScript::canStartScript()
{
    if (!_process)
        return true;
    displayMessage(SecondConsole, tr("%1: a script of the node is running\n", "Error Message Text").arg(name()),
                   NormalText);
    return false;
}

// Only the last suffix is replaced: "dir/a.b.zsy" becomes "a.b.zsg", and a name without a dot just
// gets ".zsg" added. The directory of the key is dropped before determineAbsolutePathFile() places
// the name.
QString QZStNodeSystemTestingScript::zsgFileName()
{
    QString base = QFileInfo(fileKey()).fileName();
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    return determineAbsolutePathFile(base + QStringLiteral(".zsg"));
}

QString QZStNodeSystemTestingScript::typedefFileName()
{
    return determineAbsolutePathFile(QStringLiteral("typedeftags"));
}

// --- Generation of a new script ---

void QZStNodeSystemTestingScript::startGenerateNew(const QString& type, const QString& apiBaseName,
                                                   const QString& apiPath, QStringList& userApiFiles, bool withInstance)
{
    QTextStream stream;
    // A refused start still emits generateNew, before this method returns, so a listener has to be
    // connected before the call.
    if (!canStartScript() || !createEnvironmentFile(stream)) {
        // The status of an earlier job must not pass for this generation's.
        setExecutionResult(1);
        emit generateNew();
        return;
    }
    using QZStNodePreparation::quoted;
    stream << "$GENERATENEWSCRIPT_TYPE=" << quoted(type) << ";\n";
    stream << "$GENERATENEWSCRIPT_APIBN=" << quoted(apiBaseName) << ";\n";
    stream << "$GENERATENEWSCRIPT_APIPATH=" << quoted(apiPath) << ";\n";
    stream << "$GENERATENEWSCRIPT_WINSTANCE=" << (withInstance ? 1 : 0) << ";\n";
    // The list variable is written only together with its flag. Two files give one Perl list of
    // two quoted items separated by a comma.
    if (!userApiFiles.isEmpty()) {
        stream << "$GENERATENEWSCRIPT_USERAPI='1';\n";
        QStringList items;
        for (const QString& f : std::as_const(userApiFiles))
            items << quoted(f);
        stream << "@GENERATENEWSCRIPT_TYPEAPI_LIST=(" << items.join(QStringLiteral(", ")) << ");\n";
    }
    generateEnv(stream);
    // Connected before the script starts, so that its end cannot be missed.
    connect(this, &QZStData::perlScriptTerminated, this, &QZStNodeSystemTestingScript::generateNewTerminated);
    executePerlScript(QStringLiteral("StartSystemTesting.pl"), directory(), &stream, true, OutputConsole);
}

void QZStNodeSystemTestingScript::generateNewTerminated()
{
    // The signal is shared by the node's script jobs: a handler left connected would also answer
    // the end of the next script, whatever that was. The other two end handlers disconnect first
    // for the same reason.
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStNodeSystemTestingScript::generateNewTerminated);
    emit generateNew();
}

// --- Header analysis ---

TypedefNodeList QZStNodeSystemTestingScript::readTypedefs(QIODevice* device)
{
    TypedefNodeList list;
    while (device && !device->atEnd()) {
        QString line = QString::fromLocal8Bit(device->readLine());
        // Strips both "\n" and "\r\n", as the line end would otherwise stay in the last field.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Empty fields vanish before the count, so "T,f.h,12,15" yields an entry with 12 and 15,
        // but "T,,12,15" has three fields left and is skipped. Fields after the fourth are
        // ignored.
        const QStringList fields = line.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (fields.size() < 4)
            continue;
        list.append(TypedefNode{fields.at(0), fields.at(1), lineNumber(fields.at(2)), lineNumber(fields.at(3))});
    }
    return list;
}

// Answers every call with analyseHeader, with an empty list on failure; a listener cannot tell
// that from headers without typedefs. _result and _stamp are not touched.
void QZStNodeSystemTestingScript::startAnalyseHeader()
{
    QTextStream stream;
    if (!canStartScript() || !createEnvironmentFile(stream)) {
        emit analyseHeader(TypedefNodeList());
        return;
    }
    // An old list must not pass for the result of this run.
    QFile::remove(typedefFileName());
    generateEnv(stream);
    connect(this, &QZStData::perlScriptTerminated, this, &QZStNodeSystemTestingScript::analyseHeaderTerminated);
    executePerlScript(QStringLiteral("typedefsList.pl"), directory(), &stream, true, OutputConsole);
}

void QZStNodeSystemTestingScript::analyseHeaderTerminated()
{
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStNodeSystemTestingScript::analyseHeaderTerminated);
    const int status = executionResult();
    // Both values count as an abnormal end. With any other status the existence of the file
    // decides.
    if (status == 1 || status == 2) {
        warn(tr("%1\nAbnormally terminated header files analysis.\n", "Message Box Critical Text, %1 is the node name")
                 .arg(name()));
        emit analyseHeader(TypedefNodeList());
        return;
    }
    QFile file(typedefFileName());
    if (!file.exists()) {
        warn(tr("%1\nNo analysis result\n", "Message Box Critical Text, %1 is the node name").arg(name()));
        emit analyseHeader(TypedefNodeList());
        return;
    }
    TypedefNodeList list;
    if (file.open(QIODevice::ReadOnly))
        list = readTypedefs(&file);
    emit analyseHeader(list);
}

// --- Script analysis ---

bool QZStNodeSystemTestingScript::isTaggingNeeded()
{
    // The script itself and its known dependencies count alike.
    QStringList paths{absolutePath()};
    if (QZStFile* entry = file())
        for (const QString& d : entry->dependencies())
            paths << determineAbsolutePathFile(d);
    if (!_result) {
        // The analysis about to run sees the files as they are now.
        for (const QString& p : std::as_const(paths)) {
            const QDateTime t = lastModified(p);
            if (t.isValid() && (!_stamp.isValid() || t > _stamp))
                _stamp = t;
        }
        return true;
    }
    // Stops at the first newer file. With _stamp at 10:00, a script from 9:50 and a dependency
    // from 10:05, the script is passed over, the dependency moves _stamp to 10:05 and the answer
    // is true. Asking thus changes the state: a second call with the same files would return
    // false.
    for (const QString& p : std::as_const(paths)) {
        const QDateTime t = lastModified(p);
        if (t.isValid() && (!_stamp.isValid() || t > _stamp)) {
            _stamp = t;
            return true;
        }
    }
    return false;
}

// Callers connect to tagUpdated first, since it may be emitted before this returns. The signal
// carries no status; a null _result tells that there is no analysis.
void QZStNodeSystemTestingScript::startTag()
{
    // The running analysis's tagUpdated() answers this caller too.
    if (_analysing)
        return;
    if (!isTaggingNeeded()) {
        emit tagUpdated();
        return;
    }
    // Tested before _result is deleted, so a refused start leaves the previous tree in place.
    if (!canStartScript()) {
        emit tagUpdated();
        return;
    }
    // From here until a successful end there is no tree. If the run fails, _result stays null and
    // the next startTag() analyses again, whatever the file times are.
    delete _result;
    _result = nullptr;
    // An old result must not pass for the result of this run.
    QFile::remove(zsgFileName());
    QTextStream stream;
    if (!createEnvironmentFile(stream)) {
        emit tagUpdated();
        return;
    }
    generateEnv(stream);
    // Set before the script starts, so that its error text is collected from the beginning and
    // further startTag() calls join this run.
    _analysing = true;
    _analysisErrors.clear();
    // Kept to tell dependencies that were already there in their present state from those saved
    // during the run.
    _analysisStart = QDateTime::currentDateTime();
    connect(this, &QZStData::perlScriptTerminated, this, &QZStNodeSystemTestingScript::testScriptAnalyseTerminated);
    executePerlScript(QStringLiteral("PreproTagSystemTest.pl"), directory(), &stream, true, OutputConsole);
}

// Every branch ends in tagUpdated, but only a readable tree sets _result. The status is checked
// first, so a file left by an aborted run is not read.
void QZStNodeSystemTestingScript::testScriptAnalyseTerminated()
{
    disconnect(this, &QZStData::perlScriptTerminated, this,
               &QZStNodeSystemTestingScript::testScriptAnalyseTerminated);
    _analysing = false;
    const int status = executionResult();
    const QString path = zsgFileName();
    if (status == 1 || status == 2) {
        warn(tr("%1\nAbnormally terminated script analysis.\n", "Message Box Critical Text, %1 is the node name")
                 .arg(name())
             + _analysisErrors);
    } else if (!QFileInfo::exists(path)) {
        warn(tr("%1\nNo analysis result\n", "Message Box Critical Text, %1 is the node name").arg(name()));
    } else if (QZRes* tree = QZRes::read(QFile::encodeName(path).constData(), false)) {
        _result = tree;
        // The names are not needed here, but the list is allocated for the caller, who has to
        // delete it.
        delete updateVirtualTesters(tree);
        // The files just included were read by this analysis.
        if (QZStFile* entry = file())
            for (const QString& d : entry->dependencies()) {
                const QDateTime t = lastModified(determineAbsolutePathFile(d));
                // A file saved during the run must not raise the stamp. With a start at 10:00, a
                // dependency from 9:58 is covered, while one saved at 10:03 stays newer than
                // _stamp and makes the next startTag() analyse again.
                if (t.isValid() && t <= _analysisStart && (!_stamp.isValid() || t > _stamp))
                    _stamp = t;
            }
    } else {
        warn(tr("%1\nBad analysis result\n", "Message Box Critical Text, %1 is the node name").arg(name()));
    }
    emit tagUpdated();
}

// Takes ownership of the tree and deletes the previous one, so pointers into the old tree end
// here. Passing the present tree again must do nothing, or it would be deleted while still in use.
void QZStNodeSystemTestingScript::setTaggedData(QZRes* result)
{
    if (result == _result)
        return;
    delete _result;
    _result = result;
}

QStringList* QZStNodeSystemTestingScript::updateVirtualTesters(QZRes* result)
{
    // Gives null when the tree, the path or the list is missing; the testers are then called with
    // null for that list.
    auto list = [result](const char* path) -> QZResList* {
        QZRes* r = result ? result->search(path) : nullptr;
        return r ? r->toResList() : nullptr;
    };
    QZResList* instances = list("ZSG_FILE.INSTANCE_LIST");
    QZResList* families = list("ZSG_FILE.FAMILY_LIST");
    QZResList* scenarios = list("ZSG_FILE.SCENARIO_TREE");
    QZResList* files = list("ZSG_FILE.ZHL_FILE_LIST");
    auto* names = new QStringList;
    for (QZStData* c = firstChild(); c; c = c->nextSibling()) {
        // Compares the exact class name, so external commands and derived classes are passed over,
        // and the cast below holds.
        if (std::strcmp(c->metaObject()->className(), "QZStNodeVirtualTester") != 0)
            continue;
        auto* tester = static_cast<QZStNodeVirtualTester*>(c);
        tester->controlInstance(instances);
        tester->controlFamily(families);
        tester->controlScenario(scenarios);
        tester->controlIncludeFiles(files);
        names->append(tester->name());
    }
    return names;
}

// --- Virtual testers by name ---

QZStNodeVirtualTester* QZStNodeSystemTestingScript::getVT(const QString& name)
{
    // The cast relies on the search being limited to this class. The callers take null as "no such
    // tester".
    return static_cast<QZStNodeVirtualTester*>(searchChildOfClass(name, "QZStNodeVirtualTester", false));
}

void QZStNodeSystemTestingScript::buildBeforeChildren(bool debug)
{
    Q_UNUSED(debug)
}

void QZStNodeSystemTestingScript::buildAfterChildren(bool debug)
{
    Q_UNUSED(debug)
}

// Renaming is open just for setName() and closed again, so the tester keeps this name. It is set
// before addChild(), which therefore gets the tester under its final name.
QZStNodeVirtualTester* QZStNodeSystemTestingScript::announce(QZStNodeVirtualTester* tester, const QString& name)
{
    tester->setRenameable(true);
    tester->setName(name);
    tester->setRenameable(false);
    addChild(tester, nullptr);
    return tester;
}

// The tester is based on the project's entry for this node's own script file; without a project
// there is none, and the result is null.
QZStNodeVirtualTester* QZStNodeSystemTestingScript::appendVT(const QString& name)
{
    QZStProject* p = project();
    if (!p)
        return nullptr;
    QZStFile* entry = p->addFile(fileKey());
    return announce(new QZStNodeVirtualTester(entry, this, last()), name);
}

// Copies by writing the source to XML and building a new tester from that text, so the copy holds
// what write() stores and nothing that lives only in memory. It returns null if a step fails.
QZStNodeVirtualTester* QZStNodeSystemTestingScript::copyVT(const QString& source, const QString& name)
{
    QZStNodeVirtualTester* from = getVT(source);
    if (!from)
        return nullptr;
    QDomDocument doc(this->name());
    if (!doc.setContent(from->toString())) {
        displayMessage(SecondConsole, tr("Unable to copy virtual tester", "Error Message Text") + QLatin1Char('\n'),
                       NormalText);
        return nullptr;
    }
    auto* copy = new QZStNodeVirtualTester(doc.documentElement(), 1, this, last());
    if (!copy->isValid()) {
        displayMessage(SecondConsole,
                       tr("Unable to initialize the virtual tester's copy", "Error Message Text") + QLatin1Char('\n'),
                       NormalText);
        // The copy was made with this node as parent, so a failed one must be deleted and not just
        // dropped.
        delete copy;
        return nullptr;
    }
    // The text carries the source's identities: the copy and all below it get their own.
    copy->renewQuid(true);
    return announce(copy, name);
}

// False means either that the tester does not exist or that it takes part in a running build; only
// the second prints a line.
bool QZStNodeSystemTestingScript::removeVT(const QString& name)
{
    QZStNodeVirtualTester* tester = getVT(name);
    if (!tester)
        return false;
    if (tester->isInRunningChain()) {
        displayMessage(OutputConsole, tr("%1: a build is running, stop it first", "Error Message Text").arg(name)
                                          + QLatin1Char('\n'),
                       NormalText);
        return false;
    }
    // Detached from the tree first, then deleted, so the tree holds no pointer to a deleted
    // tester.
    tester->remove();
    delete tester;
    return true;
}

// --- Tester configuration ---

void QZStNodeSystemTestingScript::testerConfiguration()
{
    // Connected before startTag(), which may answer at once. The unique connection keeps a second
    // click during a running analysis from opening the dialog twice.
    connect(this, &QZStNodeSystemTestingScript::tagUpdated, this, &QZStNodeSystemTestingScript::openTesterConfiguration,
            Qt::UniqueConnection);
    startTag();
}

void QZStNodeSystemTestingScript::openTesterConfiguration()
{
    // Without this, each later analysis, such as one started by a build, would open the dialog
    // again.
    disconnect(this, &QZStNodeSystemTestingScript::tagUpdated, this,
               &QZStNodeSystemTestingScript::openTesterConfiguration);
    if (!_result) {
        warn(QStringLiteral("Unable to open the virtual tester configuration dialog\n,because the test script analyse "
                            "has failed."));
        return;
    }
    QStringList names;
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        if (std::strcmp(c->metaObject()->className(), "QZStNodeVirtualTester") == 0)
            names << c->name();
    QZStSystemTestingVirtualTesterDialog dialog(studioIFace() ? mainWindow() : nullptr, nullptr, true);
    dialog.initialize(this, _result, &names);
    // Each change was marked when it was made; an accepted dialog marks the script as well.
    if (dialog.exec() == QDialog::Accepted)
        setModified(true);
}

// --- Menus ---

void QZStNodeSystemTestingScript::localActionMenuItems(QMenu* menu)
{
    if (!menu || !studioIFace())
        return;
    QZStNodeTestScript::localActionMenuItems(menu);
    QZStObjectMenu::addCommand(menu, QIcon(), QZStNodeMenu::menuText("&Virtual Tester Driver Configuration..."), this,
                               SLOT(testerConfiguration()));
    menu->addSeparator();
}

// The menu belongs to the given parent; with a null parent the caller has to delete it. The
// command uses addUserNode() here and appendUserNode() in the menu for the next node.
QMenu* QZStNodeSystemTestingScript::addChildPopupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QZStObjectMenu::addCommand(menu, QIcon(), QZStNodeMenu::menuText("External command..."), this,
                               SLOT(addUserNode()));
    return menu;
}

QMenu* QZStNodeSystemTestingScript::addNextPopupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QZStObjectMenu::addCommand(menu, QIcon(), QZStNodeMenu::menuText("External command..."), this,
                               SLOT(appendUserNode()));
    return menu;
}
