/*
 * Implements a test host in which each interface method first passes its name, and the arguments
 * that can be written as text, to one shared helper, then returns its answer. The helper appends
 * to the public call list, so the list shows the order in which the code under test used the host.
 * Answers come from fields the test fills in or are fixed here. No method depends on an earlier
 * one: starting progress, for example, does not change what the progress queries say.
 */
#include "teststudiostub.h"

TestStudioStub::TestStudioStub() = default;
TestStudioStub::~TestStudioStub() = default;

// An empty list gives the bare name, so endProgress() is logged as "endProgress" and
// setProgress(3) as "setProgress|3". An argument that is itself empty still gets its separator:
// pixmap("") becomes "pixmap|". Separators inside arguments are not escaped.
void TestStudioStub::record(const QString& name, const QStringList& args)
{
    calls << (args.isEmpty() ? name : name + QLatin1Char('|') + args.join(QLatin1Char('|')));
}

void TestStudioStub::queryFeatureInterface(const QString& feature, const QUuid& iid, QUnknownInterface** out)
{
    record(QStringLiteral("queryFeatureInterface"), {feature, iid.toString()});
    // A caller may pass null for out; otherwise its pointer is cleared, so it never keeps an old
    // value that looks like a found interface.
    if (out)
        *out = nullptr;
}

QStringList TestStudioStub::featureList(const QUuid& iid)
{
    record(QStringLiteral("featureList"), {iid.toString()});
    return {};
}

QUnknownInterface* TestStudioStub::projectInterface() { record(QStringLiteral("projectInterface")); return nullptr; }
QMainWindow* TestStudioStub::mainWindow() { record(QStringLiteral("mainWindow")); return window; }
QWidget* TestStudioStub::workspace() { record(QStringLiteral("workspace")); return nullptr; }
// The window is neither stored nor logged, so the stub takes no ownership and a test sees just
// that the call happened.
void TestStudioStub::addWindow(QZStViewerWindow*) { record(QStringLiteral("addWindow")); }
QZILogMonitor* TestStudioStub::logMonitor() { record(QStringLiteral("logMonitor")); return monitor; }
QZStOutputWidget* TestStudioStub::outputConsole() { record(QStringLiteral("outputConsole")); return console; }
QZStOutputWidget* TestStudioStub::secondConsole() { record(QStringLiteral("secondConsole")); return console2; }

void TestStudioStub::addMessageTab(QWidget*, const QString& title, int index)
{
    // The page pointer is left out of the entry because its value differs between runs: title
    // "Log" at index 2 gives "addMessageTab|Log|2".
    record(QStringLiteral("addMessageTab"), {title, QString::number(index)});
}

void TestStudioStub::raiseWidget(QWidget*) { record(QStringLiteral("raiseWidget")); }
// The directory getters answer with a null string, so a path built as installDir() + "/x" becomes
// "/x".
QString TestStudioStub::installDir() { record(QStringLiteral("installDir")); return QString(); }
QString TestStudioStub::scriptsDir() { record(QStringLiteral("scriptsDir")); return QString(); }
QString TestStudioStub::rootDir() { record(QStringLiteral("rootDir")); return QString(); }
QString TestStudioStub::binaryDir() { record(QStringLiteral("binaryDir")); return QString(); }
QString TestStudioStub::helpDir() { record(QStringLiteral("helpDir")); return QString(); }
QString TestStudioStub::targetDir() { record(QStringLiteral("targetDir")); return QString(); }
QStringList TestStudioStub::perlCommand() { record(QStringLiteral("perlCommand")); return {QStringLiteral("perl")}; }
QString TestStudioStub::userName() { record(QStringLiteral("userName")); return QStringLiteral("tester"); }
int TestStudioStub::port() { record(QStringLiteral("port")); return 4711; }

void TestStudioStub::startProgress(int steps, const QString& title, const QString& abortLabel, QObject*, bool modal)
{
    // The flag is written as a number: 5 steps, "Build", "Stop" and modal true give
    // "startProgress|5|Build|Stop|1".
    record(QStringLiteral("startProgress"), {QString::number(steps), title, abortLabel, QString::number(modal)});
}

void TestStudioStub::setProgress(int step) { record(QStringLiteral("setProgress"), {QString::number(step)}); }
void TestStudioStub::endProgress() { record(QStringLiteral("endProgress")); }
bool TestStudioStub::progressRunning() { record(QStringLiteral("progressRunning")); return false; }
bool TestStudioStub::progressAborted() { record(QStringLiteral("progressAborted")); return false; }

void TestStudioStub::openUrl(const QString& url, int kind, int mode)
{
    record(QStringLiteral("openUrl"), {url, QString::number(kind), QString::number(mode)});
}

void TestStudioStub::addPreferenceItem(PreferenceItem*) { record(QStringLiteral("addPreferenceItem")); }

void TestStudioStub::setWorkspaceUpdates(bool enable)
{
    record(QStringLiteral("setWorkspaceUpdates"), {QString::number(enable)});
}

QString TestStudioStub::caption() { record(QStringLiteral("caption")); return captionText; }
QPixmap TestStudioStub::windowIcon() { record(QStringLiteral("windowIcon")); return icon; }
QPixmap TestStudioStub::pixmap(const QString& name) { record(QStringLiteral("pixmap"), {name}); return QPixmap(); }
// The id is an output, so it is not logged; it is set to -1 along with the false result.
bool TestStudioStub::openTraceChannel(int& id) { record(QStringLiteral("openTraceChannel")); id = -1; return false; }

bool TestStudioStub::connectTraceChannel(int id, QObject*, const char* member)
{
    // The member string is logged as passed, including the leading digit that Qt's SIGNAL and SLOT
    // macros add. A null one ends the entry in a bare separator.
    record(QStringLiteral("connectTraceChannel"), {QString::number(id), QString::fromLatin1(member)});
    return false;
}

void TestStudioStub::closeTraceChannel(int id) { record(QStringLiteral("closeTraceChannel"), {QString::number(id)}); }
QString TestStudioStub::sourceControlName() { record(QStringLiteral("sourceControlName")); return QString(); }

QMenu* TestStudioStub::sourceControlMenu(QWidget*, const QString& name)
{
    record(QStringLiteral("sourceControlMenu"), {name});
    return nullptr;
}

QMenu* TestStudioStub::openWithMenu(QWidget*) { record(QStringLiteral("openWithMenu")); return nullptr; }
void TestStudioStub::buildStarting() { record(QStringLiteral("buildStarting")); }
// The three separators differ from one another, so 1,234.5 stays in one field when fields are
// split at ";".
QString TestStudioStub::csvSeparator() { record(QStringLiteral("csvSeparator")); return QStringLiteral(";"); }
QString TestStudioStub::csvDecimalSeparator() { record(QStringLiteral("csvDecimalSeparator")); return QStringLiteral("."); }
QString TestStudioStub::csvThousandSeparator() { record(QStringLiteral("csvThousandSeparator")); return QStringLiteral(","); }
