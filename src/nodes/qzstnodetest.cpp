/*
 * Runs a test once its children are done and turns the outcome into recorded files, a verdict and
 * viewer windows. executeAfterChildren discards the previous splitter, opens the live viewers,
 * writes the environment and starts the script. testerNodeTerminated takes over on the script's
 * end signal: it drains the splitter, records the results and reads the report. The two share
 * _onTheFlySurvey, _savedWorkingDir and _traceFiles, so the second relies on what the first left
 * there. The rest covers the <test> element, the rebuild rule and the context menus.
 */
#include "qzstnodetest.h"

#include "qunknowninterface.h"
#include "qzfileutil.h"
#include "qzlogging.h"
#include "qzmessagebox.h"
#include "qzstconfiguration.h"
#include "qzstnodefileref.h"
#include "qzstnodemenu.h"
#include "qzstobjectmenu.h"
#include "qzstoutputwidget.h"
#include "qzstpluginids.h"
#include "qzstproject.h"
#include "qzstsplitjavapsurvey.h"
#include "qzstsplitsurvey.h"
#include "qzstviewerinterface.h"
#include "qzstviewerwindow.h"
#include "studiointerface.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTextStream>

using QZStObjectMenu::addCommand;

namespace {

constexpr int kJavaTesting = 0x400000;
constexpr int kLanguageAda = 4;
constexpr int kLanguageJava = 8;

QString menuText(const char* text)
{
    return QZStNodeTest::tr(text, "Menu Item Text");
}

// The verdict element: the first element named `tag` in document order, from `element` on.
QDomElement _searchChildElement(const QDomElement& element, const QString& tag)
{
    // Walks without recursion and never leaves the subtree of the start element, whose own
    // siblings are not visited. In <a><b><c/></b><d/></a>, starting from a, the order is a, b, c,
    // d.
    QDomElement e = element;
    while (!e.isNull()) {
        if (e.nodeName() == tag)
            return e;
        // The next element in document order below `element`: a first child, else the next
        // sibling of the nearest element on the way up that has one.
        QDomElement next = e.firstChildElement();
        // From c in that example the climb tries c's sibling, then b's, and finds d. From d it
        // climbs to a and stops there with a null element, which ends the outer loop.
        for (QDomElement up = e; next.isNull() && up != element; up = up.parentNode().toElement())
            next = up.nextSiblingElement();
        e = next;
    }
    return QDomElement();
}

} // namespace

// --- Construction and the <test> element ---

QZStNodeTest::QZStNodeTest(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after)
    : QZStNodeContainer(name, icon, parent, after)
{
    initGlobal();
}

// The base class is asked for the node part alone, taken from the first child element; the
// children are read afterwards by init.
QZStNodeTest::QZStNodeTest(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeContainer(NodePartOnly(), element.firstChildElement(), version, parent, after)
{
    initGlobal();
    init(element, version);
}

QZStNodeTest::QZStNodeTest(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNodeContainer(resource, parent, after)
{
    initGlobal();
}

QZStNodeTest::~QZStNodeTest()
{
    delete _onTheFlySurvey;
    delete _javaSurvey;
}

void QZStNodeTest::initGlobal()
{
    // Both pointers must be null before the first run, because executeAfterChildren and the
    // destructor delete them unconditionally.
    _onTheFlySurvey = nullptr;
    _javaSurvey = nullptr;
}

void QZStNodeTest::init(const QDomElement& element, int version)
{
    if (!CHECK_TAG(element, "test"))
        return;
    // elementsByTagName searches at every depth in document order. This node's own element opens
    // before those of tests nested inside it, so the first hit is the right one.
    const QDomNodeList found = element.elementsByTagName(QStringLiteral("test_child"));
    if (!found.isEmpty())
        initChildren(found.at(0).toElement(), version, QStringList{QStringLiteral("QZStNode")});
}

void QZStNodeTest::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<test>\n";
    // Calls QZStNode directly, past the container class, and writes the children itself in
    // "test_child", where init looks for them.
    QZStNode::write(stream, indent + 1);
    indentXML(stream, indent + 1);
    stream << "<test_child>\n";
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        c->write(stream, indent + 2);
    indentXML(stream, indent + 1);
    stream << "</test_child>\n";
    indentXML(stream, indent);
    stream << "</test>\n";
}

bool QZStNodeTest::acceptDrop(QZStData* data) const
{
    if (!data)
        return false;
    // Starts at this node and goes up to the root: dropping a node onto itself or onto one of its
    // descendants would make it its own ancestor.
    for (const QZStData* a = this; a; a = a->parent())
        if (a == data)
            return false;
    // Refused ahead of the list below, so the refusal holds whatever class this type derives from.
    if (data->inherits("QZStNodeVirtualTester"))
        return false;
    return data->inherits("QZStNodeFileRef") || data->inherits("QZStNodeUser") || data->inherits("QZStNodeGroup");
}

QStringList QZStNodeTest::vcsItems()
{
    QStringList files;
    for (const char* kind : {"ZSF", "ZXF", "ZDF", "ZMF", "ZPF", "ZCS", "ZCR", "MET", "ZRD", "CRC"})
        outFileNames(QString::fromLatin1(kind), files);
    return files;
}

// --- Program under test and rebuild rule ---

QString QZStNodeTest::binaryTester()
{
    // Without a configuration the path is empty. "<default>" builds the path from the intermediate
    // directory, the node name and the extension: "out", "t1" and "exe" give t1.exe inside out, as
    // long as generateFilename leaves the name unchanged. Any other value is taken as configured,
    // and no extension is added to it. Both forms are made absolute at the end.
    QZStConfiguration* c = currentConfiguration();
    if (!c)
        return QString();
    const QString intdir = c->property(QStringLiteral("intdir")).toString();
    const QString ext = c->property(QStringLiteral("binaryExt")).toString();
    const QString key = c->languageType() == kLanguageJava ? QStringLiteral("javaJarFileName")
                                                           : QStringLiteral("testProgram");
    QString path = c->property(key).toString();
    if (path == QLatin1String("<default>")) {
        path = intdir + QDir::separator() + QZFileUtil::generateFilename(name());
        if (!ext.isEmpty())
            path += QLatin1Char('.') + ext;
    }
    return determineAbsolutePathFile(path);
}

bool QZStNodeTest::mustRebuilt()
{
    if (QZStNode::mustRebuilt())
        return true;
    QStringList objects;
    outFileNames(QStringLiteral("OBJ"), objects);
    QZStConfiguration* c = currentConfiguration();
    const QString program = binaryTester();
    const QFileInfo info(program);
    // For Java a missing jar asks for a rebuild only when the configuration builds one; for the
    // other languages, and without a configuration, a missing program always does.
    if (c && c->languageType() == kLanguageJava) {
        if (c->property(QStringLiteral("javaBuildJarFile")).toBool() && !info.exists())
            return true;
    } else if (!info.exists()) {
        return true;
    }
    const QDateTime built = info.lastModified();
    bool stale = false;
    for (const QString& object : std::as_const(objects)) {
        // The comparison is strict: an object file with the same time stamp as the program does
        // not make it stale. One newer object is enough, so the loop stops there.
        if (built < QFileInfo(object).lastModified()) {
            stale = true;
            break;
        }
    }
    // An outdated program counts only when one of the six lowest flag bits is set, whereas a
    // missing one was reported above whatever the flag.
    return stale && (executionFlag() & 0x3F);
}

QList<QZStNode*> QZStNodeTest::childrenToExecute()
{
    return QList<QZStNode*>();
}

// --- The run ---

void QZStNodeTest::executeAfterChildren(bool debug)
{
    qCDebug(gravikBuildLog, "QZStNodeTest::executeAfterChildren");
    QZStConfiguration* c = currentConfiguration();
    // Must come before the viewers are opened: startOnTheFlySurvey keeps an existing splitter, so
    // one left from the previous run would be used again.
    stopOnTheFlySurvey();
    delete _javaSurvey;
    _javaSurvey = nullptr;

    const int flag = executionFlag();
    // One of these two bits is needed to go on. With 0x20 alone the script still runs, but the
    // block that opens the viewers is skipped.
    if (!(flag & (0x10 | 0x20))) {
        displayMessage(OutputConsole, tr("%1: no execution step is selected\n").arg(name()), NormalText);
        abortBuildExecute();
        return;
    }
    const bool javaTesting = settingsMask() & kJavaTesting;
    if (flag & 0x10) {
        // Coverage comes before the trace. The first of the two to get that far creates the
        // splitter, and the other finds it in place and shares it.
        if (c && c->property(QStringLiteral("kxc_onthefly")).toInt() > 0 && c->languageType() != kLanguageAda
            && ((flag & 0x200) || javaTesting)) {
            _coverageFiles.clear();
            coverageOnTheFly(_coverageFiles);
        }
        // This property is tested the other way round from the coverage one: the live trace opens
        // when it is false or not set.
        if (c && !c->property(QStringLiteral("kxt_on_fly")).toBool() && c->languageType() != kLanguageAda
            && ((flag & 0x400) || javaTesting)) {
            _traceFiles.clear();
            traceOnTheFly(_traceFiles);
        }
        if (c && c->languageType() == kLanguageJava && (flag & 0x800)) {
            QString zsf;
            QString zmf;
            memvaneJava(&zsf, &zmf);
        }
    }
    const QString script = perlScriptAfterChild();
    // An empty script name ends the run here without changing the execution result.
    if (script.isEmpty()) {
        abortBuildExecute();
        return;
    }
    // The flag of the run is set in the configuration itself: there must be one.
    if (!c) {
        setExecutionResult(1);
        displayMessage(OutputConsole, tr("%1: no configuration\n").arg(name()), NormalText);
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
    // The current directory belongs to the whole process, so it is remembered for
    // testerNodeTerminated to restore. This happens only after the environment file was created,
    // so the failure exit above has nothing to put back.
    _savedWorkingDir = QDir::currentPath();
    QDir::setCurrent(directory());

    const QString flagKey = QStringLiteral("executionFlag");
    // Remembered because the end of this method either writes the flag back or removes the
    // temporary entry, depending on whether there was one before.
    const bool ownFlag = c->hasProperty(flagKey);
    // The four lowest bits are dropped and 0x100 marks a debug run: 0x21F becomes 0x210, and 0x310
    // with debug. The value is set before generateEnv, so it holds while the environment is
    // written and during the script call.
    int runFlag = flag & ~0xF;
    if (debug)
        runFlag |= 0x100;
    c->setProperty(flagKey, runFlag);
    generateEnv(stream);
    // Tells the script whether a splitter follows the run's output, or it must split it itself.
    stream << "$KXL_ON_THE_FLY=" << (_onTheFlySurvey ? 1 : 0) << ";\n";

    // Connected before the script is started, since the signal may already arrive inside that
    // call. testerNodeTerminated removes the connection again.
    connect(this, &QZStData::perlScriptTerminated, this, &QZStNodeTest::testerNodeTerminated);
    // A script that cannot start ends the run inside the call, and whoever waits may then
    // delete the node.
    QPointer<QZStNodeTest> guard(this);
    executePerlScript(script, directory(), &stream, true, OutputConsole, nullptr, true);
    if (!guard)
        return;
    // Reached only while the node still exists. The configuration gets its flag back here, even if
    // the script is still running.
    if (ownFlag)
        c->setProperty(flagKey, flag);
    else
        c->unsetProperty(flagKey);
}

void QZStNodeTest::testerNodeTerminated()
{
    qCDebug(gravikBuildLog, "QZStNodeTest::testerNodeTerminated");
    if (!_savedWorkingDir.isEmpty())
        QDir::setCurrent(_savedWorkingDir);
    // Undoes the connection made for this run. If it stayed, the next run would add a second one
    // and this slot would be called twice.
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStNodeTest::testerNodeTerminated);
    QZStConfiguration* c = currentConfiguration();
    // The run has ended: the rest of its output is split before its files are recorded.
    if (_onTheFlySurvey)
        _onTheFlySurvey->drain();
    // A failed run records no result files and its report is not read, although the splitter has
    // already been drained above.
    if (executionResult() != 0) {
        abortBuildExecute();
        return;
    }
    readLogFile();
    // The result files the splitter filled (the script logs those it split itself).
    if (_onTheFlySurvey) {
        const struct
        {
            int tool;
            const char* kind;
        } results[] = { { 1, "ZMF" }, { 2, "ZPF" }, { 3, "ZCR" }, { 4, "ZDF" } };
        for (const auto& r : results) {
            // A missing file has size 0 as well, so a tool that produced nothing adds no entry:
            // with an empty coverage result, no "ZCR" file is recorded here.
            const QString file = _onTheFlySurvey->resultFile(r.tool);
            if (QFileInfo(file).size() > 0)
                addOutFileName(QString::fromLatin1(r.kind), file);
        }
    }
    if ((settingsMask() & kJavaTesting) && (executionFlag() & 0x400))
        splitJavaOutput();

    if ((executionResult() == 0 || background()) && c && !c->property(QStringLiteral("kxt_on_fly")).toBool()
        && c->languageType() != kLanguageAda
        && ((executionFlag() & 0x400) || (settingsMask() & kJavaTesting)) && !_traceFiles.isEmpty())
        addOutFileName(QStringLiteral("ZDF"), _traceFiles);

    // Read last, because the verdict in the report may still turn a run that ended with 0 into a
    // failed one.
    const QString report = outFileName(QStringLiteral("ZRD"));
    if (!report.isEmpty())
        readReport(report);
    abortBuildExecute();
}

int QZStNodeTest::reportVerdict(QIODevice* report)
{
    // Returns -1 when there is no device or its content is no valid XML, 6 when the verdict
    // element has a state other than "ok", and 0 otherwise. A valid report without a verdict
    // element therefore gives 0.
    QDomDocument doc;
    if (!report || !doc.setContent(report))
        return -1;
    const QDomElement verdict = _searchChildElement(doc.documentElement(), QStringLiteral("ZROD:NODE"));
    if (!verdict.isNull() && verdict.attribute(QStringLiteral("state"), QString()) != QLatin1String("ok"))
        return 6;
    return 0;
}

void QZStNodeTest::readReport(const QString& path)
{
    QFile file(path);
    // A report that was recorded but cannot be read is no pass.
    const int verdict = file.open(QIODevice::ReadOnly) ? reportVerdict(&file) : -1;
    if (verdict < 0) {
        // An unreadable report gives the same result as a failed verdict, but returns before
        // batchReport, so no viewer is given the file.
        setExecutionResult(6);
        displayMessage(OutputConsole, tr("%1: unable to read the test report %2\n").arg(name(), path), NormalText);
        return;
    }
    // Closed before batchReport hands the same path to a viewer.
    file.close();
    // A verdict of 0 leaves the present execution result as it is instead of resetting it. The
    // report is passed on in both cases.
    if (verdict == 6)
        setExecutionResult(6);
    batchReport(path);
}

void QZStNodeTest::batchReport(const QString& path)
{
    StudioInterface* host = studioIFace();
    // Does nothing outside batch mode, without a host or root project, or when the report file
    // does not exist.
    if (!host || !rootProject() || !QZStProject::modeBatch() || !QFileInfo::exists(path))
        return;
    QUnknownInterface* unknown = nullptr;
    host->queryFeatureInterface(QStringLiteral("Reporter"), IID_QZStViewer, &unknown);
    if (!unknown)
        return;
    auto* viewer = static_cast<QZStViewerInterface*>(unknown);
    QStringList none;
    QZStViewerWindow* window = viewer->create(none, false, nullptr, nullptr);
    // The interface is released as soon as create has returned, ahead of the null check, so both
    // paths below are covered. Only the window is used from here on.
    unknown->release();
    if (!window) {
        displayMessage(SecondConsole,
                       tr("%1: the viewer \"Reporter\" made no window; the report %2 is not processed\n")
                           .arg(name(), path),
                       NormalText);
        return;
    }
    window->setNode(viewerNodeData());
    QStringList files{path};
    window->setFiles(&files, nullptr, QZStViewerWindow::BatchReport);
    // Nobody shows the window: it has done its work once it has the report.
    window->deleteLater();
}

// --- Viewers that follow a run ---

namespace {

QString criticalTitle(const char* title)
{
    return QZStNodeTest::tr(title, "Message Box Critical Title");
}

void critical(const char* title, const char* text)
{
    StudioInterface* host = QZStData::studioIFace();
    QZMessageBox::critical(host ? host->mainWindow() : nullptr, !QZStProject::modeBatch(), criticalTitle(title),
                           QZStNodeTest::tr(text, "Message Box Critical Text"), QZMessageBox::Ok);
}

// Deletes a leftover of an earlier run; one that cannot be read stays.
void removeLeftover(const QString& path)
{
    QFile file(path);
    // Opening the file doubles as the test for its presence, so a missing one is passed over
    // silently. It is closed again before it is removed.
    if (!file.open(QIODevice::ReadOnly))
        return;
    file.close();
    qCDebug(gravikBuildLog, "Removing %s", path.toLocal8Bit().constData());
    file.remove();
}

} // namespace

// Null without a host or when the host has no such feature. A caller that gets an interface must
// release it on every path, including the early returns.
QZStViewerInterface* QZStNodeTest::viewerPlugin(const char* feature)
{
    StudioInterface* host = QZStData::studioIFace();
    QUnknownInterface* unknown = nullptr;
    if (host)
        host->queryFeatureInterface(QString::fromLatin1(feature), IID_QZStViewer, &unknown);
    return static_cast<QZStViewerInterface*>(unknown);
}

QString QZStNodeTest::runFilePath(const QString& suffix)
{
    // The suffix brings its own dot: ".zrt" for node "t1" with "out" as intermediate directory
    // gives t1.zrt inside out, made absolute, provided generateFilename keeps the name. Without a
    // configuration the result is empty.
    QZStConfiguration* c = currentConfiguration();
    if (!c)
        return QString();
    return determineAbsolutePathFile(c->property(QStringLiteral("intdir")).toString() + QDir::separator()
                                     + QZFileUtil::generateFilename(name()) + suffix);
}

void QZStNodeTest::coverageOnTheFly(QStringList& files)
{
    StudioInterface* host = studioIFace();
    if (!host)
        return;
    showOnTheFly(files, "Covview", "Coverage", "ZCS", "ZCR", zcrFile());
}

void QZStNodeTest::traceOnTheFly(QStringList& files)
{
    StudioInterface* host = studioIFace();
    if (!host)
        return;
    showOnTheFly(files, "Tracer", "Runtime Trace", "ZSF", "ZDF", zdfFile());
}

void QZStNodeTest::showOnTheFly(QStringList& files, const char* viewer, const char* title, const char* staticKind,
                                const char* resultKind, const QString& result)
{
    // The host is used below without a check; coverageOnTheFly and traceOnTheFly have already
    // returned if there is none.
    StudioInterface* host = studioIFace();
    const bool coverage = qstrcmp(viewer, "Covview") == 0;
    QZStViewerInterface* plugin = viewerPlugin(viewer);
    if (!plugin) {
        critical(title, "Unable to load this viewer.");
        return;
    }
    QStringList staticFiles;
    outFileNames(QString::fromLatin1(staticKind), staticFiles);
    qCDebug(gravikBuildLog, coverage ? "zcr file is %s" : "zdf file is %s", result.toLocal8Bit().constData());
    removeLeftover(result);
    // With a splitter the result path is listed although the file may not exist yet, because the
    // splitter will fill it during the run. Without one, the files already recorded for this kind
    // are shown.
    if (startOnTheFlySurvey())
        files << result;
    else
        outFileNames(QString::fromLatin1(resultKind), files);
    // Recorded names may be relative to the project, as the setOutFileNames calls in this class
    // store them, so both lists are made absolute before they go to the viewer.
    determineAbsolutePathFiles(staticFiles);
    determineAbsolutePathFiles(files);
    // The viewer needs both lists. When both are empty, the message names the static file.
    if (staticFiles.isEmpty() || files.isEmpty()) {
        plugin->release();
        if (coverage)
            critical(title,
                     staticFiles.isEmpty() ? "Cannot view coverage information. \nNo zcs file generated."
                                           : "Cannot view coverage information. \nNo zcr file generated.");
        else
            critical(title,
                     staticFiles.isEmpty() ? "Cannot view sequence diagram. \nNo zsf file generated."
                                           : "Cannot view sequence diagram. \nNo zdf file generated.");
        return;
    }
    const QString key = QString::fromLatin1(viewer);
    // Windows are kept by viewer name, so a later run fills the window of the earlier one instead
    // of opening another.
    QZStViewerWindow* window = _viewers.value(key);
    if (!window) {
        QStringList given;
        if (coverage)
            given = staticFiles + files;
        // A new coverage window gets its files at creation as well as through setFiles below; a
        // new trace window starts with an empty list.
        window = plugin->create(given, host->workspace(), nullptr);
    }
    plugin->release();
    if (!window) {
        critical(title, "Unable to create this viewer.");
        return;
    }
    if (coverage) {
        window->setFiles(&staticFiles, &files, QZStViewerWindow::ReplaceFiles);
        window->setNode(viewerNodeData());
    } else {
        window->setNode(viewerNodeData());
        window->setFiles(&staticFiles, &files, QZStViewerWindow::FollowTrace);
        window->setMode(QZStViewerWindow::FollowTrace);
    }
    _viewers.insert(key, window);
    host->addWindow(window);
    window->setFocus();
}

void QZStNodeTest::memvaneJava(QString* zsf, QString* zmf)
{
    StudioInterface* host = studioIFace();
    if (!host)
        return;
    QZStViewerInterface* plugin = viewerPlugin("Memview");
    if (!plugin) {
        critical("Memory Profile", "Unable to load this viewer.");
        return;
    }
    QZStConfiguration* c = currentConfiguration();
    if (!c) {
        plugin->release();
        return;
    }
    const QString intdir = c->property(QStringLiteral("intdir")).toString() + QDir::separator();
    const QString zjt = runFilePath(QStringLiteral(".zjt"));
    qCDebug(gravikBuildLog, "java split file is %s", zjt.toLocal8Bit().constData());
    removeLeftover(zjt);

    const QString defaultName = QStringLiteral("<default>");
    const QString zsfName = c->property(QStringLiteral("javaZsfFileName")).toString();
    // The default is the run file with ".zxf". A configured name such as "trace" becomes trace.zxf
    // in the intermediate directory; the extension is always added, so the property holds the bare
    // name.
    const QString traceFile = zsfName == defaultName ? runFilePath(QStringLiteral(".zxf"))
                                                     : determineAbsolutePathFile(intdir + zsfName + QStringLiteral(".zxf"));
    qCDebug(gravikBuildLog, "zsf file is %s", traceFile.toLocal8Bit().constData());
    const QString zmfName = c->property(QStringLiteral("javaZmfFileName")).toString();
    const QString memoryFile = determineAbsolutePathFile(
        zmfName != defaultName ? intdir + zmfName + QStringLiteral(".zmf") : zmfFile());
    qCDebug(gravikBuildLog, "zmf file is %s", memoryFile.toLocal8Bit().constData());
    // Either pointer may be null. The paths are handed out before the window is dealt with, so the
    // caller gets them even when none opens, but not after one of the early returns above.
    if (zsf)
        *zsf = traceFile;
    if (zmf)
        *zmf = memoryFile;
    const QStringList classPath = c->property(QStringLiteral("javaBootClasspath")).toStringList()
                                  + c->property(QStringLiteral("javaClasspath")).toStringList();

    const QString key = QStringLiteral("Memview");
    QZStViewerWindow* window = _viewers.value(key);
    // Without this property no window is created; one left from an earlier run is only switched to
    // ReplaceFiles.
    if (!c->property(QStringLiteral("javaHitKey")).toBool()) {
        plugin->release();
        if (window)
            window->setMode(QZStViewerWindow::ReplaceFiles);
        return;
    }
    // One flat list serves the viewer: the three files come first in fixed places, followed by a
    // class path of any length with its boot entries in front.
    QStringList files = QStringList{traceFile, memoryFile, zjt} + classPath;
    if (!window) {
        QStringList none;
        window = plugin->create(none, host->workspace(), nullptr);
    }
    plugin->release();
    if (!window) {
        critical("Memory Profile", "Unable to create this viewer.");
        return;
    }
    window->setFiles(&files, nullptr, QZStViewerWindow::ReplaceFiles);
    // Tells whether another analysis takes part in the run. Flag 0x810 alone selects FollowTrace,
    // while 0xC10 also has 0x400 set and selects MemoryProfile. The Java testing setting counts as
    // another tool too.
    const bool otherTool = (executionFlag() & (0x200 | 0x400 | 0x1000)) || (settingsMask() & kJavaTesting);
    window->setMode(otherTool ? QZStViewerWindow::MemoryProfile : QZStViewerWindow::FollowTrace);
    window->setChannel(c->property(QStringLiteral("javaStudioPortNb")).toInt());
    window->setNode(viewerNodeData());
    _viewers.insert(key, window);
    window->setFocus();
    host->addWindow(window);
}

void QZStNodeTest::splitJavaOutput()
{
    // The results of an earlier run never stand for this one.
    const QString trace = runFilePath(QStringLiteral(".zsf"));
    const QString memory = zmfFile();
    removeLeftover(trace);
    removeLeftover(memory);
    const QString traceKey = outFileNameKey(QStringLiteral("ZSF"));
    const QString memoryKey = outFileNameKey(QStringLiteral("ZMF"));
    // Cleared ahead of the check for the runtime output, so each early return below leaves the
    // node without recorded ZSF and ZMF files.
    setOutFileNames(traceKey, QStringList());
    setOutFileNames(memoryKey, QStringList());
    const QString zjt = outFileName(QStringLiteral("ZJT"));
    if (zjt.isEmpty() || !QFileInfo::exists(zjt))
        return;
    // The blocks' source files are looked up beside the node's Java files.
    QStringList sources;
    for (QZStData* d : childrenOfClass("QZStNodeFileRef", true)) {
        auto* ref = static_cast<QZStNodeFileRef*>(d);
        // Directories are gathered, not files: two Java files in the same directory give one
        // entry, and files of other languages give none.
        const QString dir = QFileInfo(ref->absolutePath()).absolutePath();
        if (ref->languageType() == 8 && !sources.contains(dir))
            sources << dir;
    }
    qCDebug(gravikBuildLog, "splitting %s", zjt.toLocal8Bit().constData());
    {
        // The run has ended: its whole output is split at once, a block cut short included.
        QZSTSplitJavaPSurvey splitter(&sources, zjt, memory, trace, false, true, false);
        // A true result means failure here. The splitter lives only in this block, so it is
        // destroyed before the result files are looked at below.
        if (splitter.splitExistingLines()) {
            displayMessage(OutputConsole, tr("%1: unable to read the Java runtime output %2\n").arg(name(), zjt),
                           NormalText);
            return;
        }
    }
    // Only a file that exists now is recorded. The old ones were removed above, so its presence
    // means that this split wrote it.
    if (QFileInfo::exists(trace))
        setOutFileNames(traceKey, QStringList{determineRelativePathFile(trace)});
    if (QFileInfo::exists(memory))
        setOutFileNames(memoryKey, QStringList{determineRelativePathFile(memory)});
}

bool QZStNodeTest::startOnTheFlySurvey()
{
    // The coverage and trace viewers of one run share a splitter. The second call must return
    // here, or it would delete the result files the first one is using.
    if (_onTheFlySurvey)
        return true;
    StudioInterface* host = studioIFace();
    if (!host || !currentConfiguration())
        return false;
    // The path the scripts write to, whatever an earlier run recorded.
    const QString zrt = runFilePath(QStringLiteral(".zrt"));
    qCDebug(gravikBuildLog, "split file is %s", zrt.toLocal8Bit().constData());
    removeLeftover(zrt);
    // Recorded under its kind before the script starts, as a relative path, and replacing whatever
    // that kind held.
    setOutFileNames(outFileNameKey(QStringLiteral("ZRT")), QStringList{determineRelativePathFile(zrt)});
    _onTheFlySurvey = new QZSTSplitSurvey(zrt, zcrFile(), zdfFile(), zmfFile(), zpfFile(), host->secondConsole());
    // A new run's results start empty, every tool's alike.
    for (int tool = 0; tool < 6; ++tool)
        removeLeftover(_onTheFlySurvey->resultFile(tool));
    // Comes after the loop that empties the results; called earlier, the files it writes could be
    // deleted again.
    _onTheFlySurvey->splitExistingLines();
    return true;
}

void QZStNodeTest::stopOnTheFlySurvey()
{
    delete _onTheFlySurvey;
    // Has to be reset, since startOnTheFlySurvey and the slot that ends the run take a non-null
    // pointer for a live splitter.
    _onTheFlySurvey = nullptr;
}

// --- Menus ---

QMenu* QZStNodeTest::popupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The three submenus are built before any entry is added, and each is inserted further down at
    // its place. The ones for viewing and appending may be null and are then left out with their
    // titles.
    QMenu* view = viewPopupMenu(menu);
    if (view)
        addExtendedViewer(view);
    QMenu* child = addChildPopupMenu(menu);
    QMenu* next = addNextPopupMenu(menu);

    if (view) {
        view->setTitle(menuText("&View Report"));
        menu->addMenu(view);
        menu->addSeparator();
    }
    localActionMenuItems(menu);
    addCommand(menu, QIcon(), menuText("&Settings..."), this, SLOT(settings()));
    menu->addSeparator();
    QZStProject* top = rootProject();
    // Two states are told apart: "Add Child" is disabled while this node runs, whereas "Append"
    // and the move commands are disabled while the whole project runs.
    const bool projectRuns = top && top->isRunning();
    if (child) {
        child->setTitle(menuText("&Add Child"));
        menu->addMenu(child)->setEnabled(!isRunning());
    }
    if (next) {
        next->setTitle(menuText("A&ppend"));
        menu->addMenu(next)->setEnabled(!projectRuns);
    }
    QZStNodeMenu::addTail(menu, this, projectRuns);
    return menu;
}

QMenu* QZStNodeTest::viewPopupMenu(QWidget* parent)
{
    QMenu* menu = QZStNodeContainer::viewPopupMenu(parent);
    StudioInterface* host = studioIFace();
    // Without a host the base menu is returned unchanged, as there is no one to ask for the
    // installed viewers.
    if (!menu || !host)
        return menu;
    const QStringList viewers = host->featureList(IID_QZStViewer);
    const auto addViewer = [this, menu](const char* viewer, const char* text, const char* kind) {
        QAction* item = menu->addAction(menuText(text));
        // The viewer's id travels in the action's data. The entry is shown for each viewer the
        // host offers but stays disabled until a file of its kind is recorded: "Runtime Trace"
        // needs a "ZDF" file.
        item->setData(getViewerIdByName(QString::fromLatin1(viewer)));
        QStringList files;
        outFileNames(QString::fromLatin1(kind), files);
        item->setEnabled(!files.isEmpty());
    };
    if (viewers.contains(QLatin1String("Tracer")))
        addViewer("Tracer", "Runtime Trace", "ZDF");
    if (viewers.contains(QLatin1String("Gvx")))
        addViewer("Gvx", "Graphic", "GVX");
    return menu;
}

QMenu* QZStNodeTest::addChildPopupMenu(QWidget* parent)
{
    // Handed back without a title; popupMenu sets it when it inserts the submenu.
    auto* menu = new QMenu(parent);
    addCommand(menu, QIcon(), menuText("Add a New File..."), this, SLOT(addNewFile()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("Group..."), this, SLOT(addGroupNode()));
    addCommand(menu, QIcon(), menuText("Files..."), this, SLOT(addFiles()));
    addCommand(menu, QIcon(), menuText("Reference..."), this, SLOT(addLibraryReference()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("External command..."), this, SLOT(addUserNode()));
    return menu;
}

QMenu* QZStNodeTest::addNextPopupMenu(QWidget* parent)
{
    // Null makes popupMenu leave out the "Append" entry.
    if (!studioIFace())
        return nullptr;
    return QZStNodeContainer::addNextPopupMenu(parent);
}

void QZStNodeTest::localActionMenuItems(QMenu* menu)
{
    if (!menu || !studioIFace())
        return;
    QZStNodeContainer::localActionMenuItems(menu);
    // The node name is put in after translation, so the translated text must keep its %1. The
    // entry is enabled only while this node runs.
    addCommand(menu, QIcon(pixmap(QStringLiteral("stop_xpm"))), tr("Stop %1", "Menu Item Text, %1 is the node name").arg(name()), this,
               SLOT(stop()))
        ->setEnabled(isRunning());
    menu->addSeparator();
}
