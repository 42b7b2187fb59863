/*
 * Stands in for the studio that the library expects to run in: nearly every StudioInterface call
 * first goes into one shared list of calls, then is answered from a field or object that a test
 * can set up beforehand. Tests read back that list, the console and monitor texts and the stored
 * state through methods that add no record themselves. Plug-ins are kept by feature name as
 * counted interfaces, and trace channels by their port. The widgets exist only if a QApplication
 * was there at construction, so each use of them copes with null.
 */
#include "teststudio.h"

#include "preferenceitem.h"
#include "qunknowninterface.h"
#include "qzlogconsole.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstdata.h"
#include "qzstoutputwidget.h"
#include "qgplugin.h"
#include "teststudiotracechannel.h"
#include "teststudioviewer.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QTabWidget>
#include <QIODevice>
#include <QTextStream>

#include <cstring>

namespace {

// Pairs a pixmap name with its XPM data. Both pointers refer to static data, so an entry owns
// nothing.
struct BuiltIn
{
    const char* name;
    const char* const* xpm;
};

// Searched from the top by pixmap() once the test's own pixmaps have no entry for the name. A
// built-in image missing here is answered with a null pixmap.
const BuiltIn kBuiltIns[] = {
    {"new_xpm", new_xpm},
    {"delete_xpm", delete_xpm},
    {"open_xpm", open_xpm},
    {"save_xpm", save_xpm},
    {"edit_xpm", edit_xpm},
    {"folderclosed_xpm", folderclosed_xpm},
    {"folderopened_xpm", folderopened_xpm},
    {"nobuild_xpm", nobuild_xpm},
    {"icon2_xpm", icon2_xpm},
    {"ledgreen_xpm", ledgreen_xpm},
    {"ledoff_xpm", ledoff_xpm},
};

// The cast gives null both when no application object exists and when it is a plain
// QCoreApplication. In either case Qt does not allow widgets to be created.
bool haveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

// Fills in the default answers and builds the monitor in any program, but the window and its
// widgets only under a QApplication.
TestStudio::TestStudio()
{
    // QStringLiteral needs the macro to expand to a string literal, not to an expression.
    const QString inst = QStringLiteral(GRAVIK_INSTALLATION_DIR_HOST);
    installDirectory = inst;
    scriptsDirectory = inst + QStringLiteral("/scripts");
    rootDirectory = inst;
    binaryDirectory = inst + QStringLiteral("/bin");
    helpDirectory = inst + QStringLiteral("/help");
    targetDirectory = inst + QStringLiteral("/targets");
    perl = QStringList{QStringLiteral("/usr/bin/perl")};
    user = QStringLiteral("tester");
    csvSeparatorText = QStringLiteral(";");
    csvDecimalSeparatorText = QStringLiteral(".");
    csvThousandSeparatorText = QStringLiteral(",");
    captionText = QStringLiteral("Test Studio");
    QCoreApplication::addLibraryPath(inst + QStringLiteral("/plugins"));

    // The streams write straight into the two string members and the monitor writes to the
    // streams. The members are declared as strings, streams, monitor, so destruction runs the
    // other way and none outlives what it points to.
    _monitorOut = std::make_unique<QTextStream>(&_monitorLog, QIODevice::WriteOnly);
    _monitorErr = std::make_unique<QTextStream>(&_monitorErrors, QIODevice::WriteOnly);
    _monitor = std::make_unique<QZLogConsole>(_monitorOut.get(), _monitorErr.get());

    // Leaving here keeps the window, workspace, tabs and consoles null, which later methods test
    // for.
    if (!haveWidgets())
        return;
    _window = std::make_unique<QMainWindow>();
    _window->setWindowTitle(captionText);
    _workspace = new QWidget(_window.get());
    _workspace->setObjectName(QStringLiteral("workspace"));
    _window->setCentralWidget(_workspace);
    auto* dock = new QDockWidget(QStringLiteral("Messages"), _window.get());
    // The tabs belong to the dock and the dock to the window. The raw pointers to them are
    // therefore valid just as long as _window lives and must not be deleted separately.
    _tabs = new QTabWidget(dock);
    dock->setWidget(_tabs);
    _window->addDockWidget(Qt::BottomDockWidgetArea, dock);
    _console = new QZStOutputWidget(_tabs, "outputConsole");
    _console2 = new QZStOutputWidget(_tabs, "secondConsole");
    _tabs->addTab(_console, QStringLiteral("Output"));
    _tabs->addTab(_console2, QStringLiteral("Messages"));
    // The host's own menus, before those a document adds at index 4 and later.
    for (const char* title : {"&File", "&Edit", "&View", "&Window"})
        _window->menuBar()->addMenu(QString::fromLatin1(title));
}

// A test that forgets to detach its host leaves no dangling pointer in the library.
TestStudio::~TestStudio()
{
    // Detaches only if this host is still the registered one, so destroying an old host does not
    // unhook a newer one.
    if (QZStData::studioIFace() == this)
        QZStData::initialize(nullptr, nullptr);
    // Gives back one reference for each map entry. This runs before the members are destroyed, so
    // a plug-in that goes away here still finds the window and consoles alive.
    for (QUnknownInterface* unknown : std::as_const(_plugins))
        unknown->release();
}

// --- Record ---

void TestStudio::record(const char* name, const QStringList& arguments)
{
    _calls.append({QString::fromLatin1(name), arguments});
}

// Turns an address into text that can be compared with a recorded argument: address 255 becomes
// "0xff", a null pointer "null".
QString TestStudio::pointerText(const void* p)
{
    return p ? QStringLiteral("0x%1").arg(quintptr(p), 0, 16) : QStringLiteral("null");
}

QStringList TestStudio::callNames() const
{
    QStringList names;
    for (const Call& c : _calls)
        names << c.name;
    return names;
}

int TestStudio::callCount(const QString& name) const
{
    int n = 0;
    for (const Call& c : _calls)
        n += c.name == name ? 1 : 0;
    return n;
}

// Searches backwards, so the newest call wins. A call recorded without arguments also gives an
// empty list; callCount() tells that case from no call at all.
QStringList TestStudio::lastArguments(const QString& name) const
{
    for (auto it = _calls.crbegin(); it != _calls.crend(); ++it)
        if (it->name == name)
            return it->arguments;
    return QStringList();
}

// --- Answers and state ---

void TestStudio::setReportViewers(const QStringList& viewers)
{
    setFeatures(IID_QZStViewer, viewers);
}

// Replaces the feature's plug-in: the old entry is taken out and its reference released before the
// new one goes in. A null plug-in just removes the entry. The feature lists are left as they are,
// so the feature may still be announced by featureList().
void TestStudio::addPlugin(const QString& feature, QGPlugin* plugin)
{
    QUnknownInterface* unknown = plugin ? plugin->iface() : nullptr;
    _recordingViewers.remove(feature);
    if (QUnknownInterface* old = _plugins.take(feature))
        old->release();
    if (unknown)
        _plugins.insert(feature, unknown);
}

TestStudioViewer* TestStudio::addReportViewer(const QString& feature, const QStringList& patterns)
{
    auto* viewer = new TestStudioViewer(feature);
    viewer->patterns = patterns;
    addPlugin(feature, viewer);
    QStringList& viewers = _features[IID_QZStViewer];
    if (!viewers.contains(feature))
        viewers << feature;
    // Must come after addPlugin(), which drops the feature's entry from this map.
    _recordingViewers.insert(feature, viewer);
    return viewer;
}

// Calling this again replaces each viewer but adds no second feature name. Pointers to the earlier
// viewers should then be fetched anew with recordingViewer().
void TestStudio::installRecordingViewers()
{
    const QList<QPair<const char*, QStringList>> viewers = {
        {"Reporter", {QStringLiteral("*.zrd")}},
        {"Covview", {QStringLiteral("*.zcs;*.zcr"), QStringLiteral("*.zcs")}},
        {"Tracer", {QStringLiteral("*.zsf;*.zdf"), QStringLiteral("*.zdf"), QStringLiteral("*.zsd")}},
        {"Memview", {QStringLiteral("*.zxf;*.zmf;*.zjt"), QStringLiteral("*.zmf")}},
        {"Timeview", {QStringLiteral("*.zpf")}},
        {"Metview", {QStringLiteral("*.met")}},
        {"CRC", {QStringLiteral("*.crc")}},
        {"Gvx", {QStringLiteral("*.gvx")}},
        {"Zez", {QStringLiteral("*.zrd")}},
    };
    for (const auto& v : viewers)
        addReportViewer(QString::fromLatin1(v.first), v.second);
}

long TestStudio::referencesHeld(const QString& feature) const
{
    QUnknownInterface* unknown = _plugins.value(feature);
    if (!unknown)
        return -1;
    // The count can be learned only by taking a reference; the release right after balances it, so
    // asking leaves the plug-in's count as it was.
    const unsigned long count = unknown->addRef();
    unknown->release();
    return long(count) - 1;
}

QString TestStudio::consoleText() const
{
    if (!_console)
        return QString();
    _console->flush();
    return _console->toPlainText();
}

QString TestStudio::console2Text() const
{
    if (!_console2)
        return QString();
    _console2->flush();
    return _console2->toPlainText();
}

// Same object as logMonitor() returns, but without a record, so a test's own look at the monitor
// does not show up among the library's calls.
QZILogMonitor* TestStudio::monitor() const
{
    return _monitor.get();
}

QString TestStudio::monitorLog() const
{
    _monitorOut->flush();
    return _monitorLog;
}

QString TestStudio::monitorErrors() const
{
    _monitorErr->flush();
    return _monitorErrors;
}

void TestStudio::clearMonitor()
{
    // Flushing first moves whatever the streams still hold into the strings, to be emptied with
    // them. The streams stay attached to the same strings and go on appending there.
    _monitorOut->flush();
    _monitorErr->flush();
    _monitorLog.clear();
    _monitorErrors.clear();
    _monitor->resetError();
}

// --- StudioInterface, in its order ---

void TestStudio::queryFeatureInterface(const QString& feature, const QUuid& iid, QUnknownInterface** out)
{
    record("queryFeatureInterface", {feature, iid.toString()});
    if (!out)
        return;
    *out = nullptr;
    // With the result already set to null, an unknown feature leaves the caller a null pointer
    // rather than an old value.
    if (QUnknownInterface* unknown = _plugins.value(feature))
        unknown->queryInterface(iid, out);
}

// An interface id that was never given features yields an empty list.
QStringList TestStudio::featureList(const QUuid& iid)
{
    record("featureList", {iid.toString()});
    return _features.value(iid);
}

QUnknownInterface* TestStudio::projectInterface()
{
    record("projectInterface");
    return nullptr;
}

QMainWindow* TestStudio::mainWindow()
{
    record("mainWindow");
    return _window.get();
}

QWidget* TestStudio::workspace()
{
    record("workspace");
    return _workspace;
}

// A null window is recorded but not kept. The list does not own its windows, and one added twice
// is listed twice.
void TestStudio::addWindow(QZStViewerWindow* window)
{
    record("addWindow", {pointerText(window)});
    if (window)
        _windows.append(window);
}

QZILogMonitor* TestStudio::logMonitor()
{
    record("logMonitor");
    return _monitor.get();
}

QZStOutputWidget* TestStudio::outputConsole()
{
    record("outputConsole");
    return _console;
}

QZStOutputWidget* TestStudio::secondConsole()
{
    record("secondConsole");
    return _console2;
}

void TestStudio::addMessageTab(QWidget* page, const QString& title, int index)
{
    record("addMessageTab", {pointerText(page), title, QString::number(index)});
    // insertTab makes the tab widget the page's parent and appends when the index is out of range.
    // With just the two consoles present, index 1 puts the page between them, while -1 or 9 puts
    // it last.
    if (_tabs && page)
        _tabs->insertTab(index, page, title);
}

void TestStudio::raiseWidget(QWidget* widget)
{
    record("raiseWidget", {pointerText(widget)});
    // Only a page of the tab area can be raised; for other widgets the call is just recorded.
    if (_tabs && widget && _tabs->indexOf(widget) >= 0)
        _tabs->setCurrentWidget(widget);
}

QString TestStudio::installDir()
{
    record("installDir");
    return installDirectory;
}

QString TestStudio::scriptsDir()
{
    record("scriptsDir");
    return scriptsDirectory;
}

QString TestStudio::rootDir()
{
    record("rootDir");
    return rootDirectory;
}

QString TestStudio::binaryDir()
{
    record("binaryDir");
    return binaryDirectory;
}

QString TestStudio::helpDir()
{
    record("helpDir");
    return helpDirectory;
}

QString TestStudio::targetDir()
{
    record("targetDir");
    return targetDirectory;
}

QStringList TestStudio::perlCommand()
{
    record("perlCommand");
    return perl;
}

QString TestStudio::userName()
{
    record("userName");
    return user;
}

int TestStudio::port()
{
    record("port");
    return portNumber;
}

// Shows nothing on screen. Title, label and modality survive only in the record, and a start
// during a running progress simply begins anew at 0.
void TestStudio::startProgress(int steps, const QString& title, const QString& abortLabel, QObject* receiver,
                               bool modal)
{
    record("startProgress", {QString::number(steps), title, abortLabel, pointerText(receiver),
                             QString::number(int(modal))});
    _progressSteps = steps;
    _progressValue = 0;
    _progressRunning = true;
    _progressReceiver = receiver;
}

void TestStudio::setProgress(int step)
{
    record("setProgress", {QString::number(step)});
    // Stored as given, without a limit: step 12 of 10 reads back as 12.
    _progressValue = step;
}

// Steps and value keep their last numbers, so a test can still check them afterwards.
void TestStudio::endProgress()
{
    record("endProgress");
    _progressRunning = false;
    _progressReceiver = nullptr;
}

bool TestStudio::progressRunning()
{
    record("progressRunning");
    return _progressRunning;
}

// The request counts only while progress runs. Neither start nor end resets abortRequested, so a
// flag left true aborts the next progress as well.
bool TestStudio::progressAborted()
{
    record("progressAborted");
    return _progressRunning && abortRequested;
}

void TestStudio::openUrl(const QString& url, int kind, int mode)
{
    record("openUrl", {url, QString::number(kind), QString::number(mode)});
}

void TestStudio::addPreferenceItem(PreferenceItem* item)
{
    record("addPreferenceItem", {pointerText(item)});
    if (item && !_preferenceItems.contains(item))
        _preferenceItems.append(item);
}

namespace {

// Goes along the siblings in the loop and down to the children by recursion. For a page A with
// child B and next page C the order is A, B, C. The chain stops at a page already in the list,
// which ends cycles and keeps each page unique.
void _walkPages(PreferencePageInterface* page, QList<PreferencePageInterface*>& out)
{
    for (; page && !out.contains(page); page = page->next()) {
        out.append(page);
        _walkPages(page->child(), out);
    }
}

} // namespace

QDialog* TestStudio::openPreferenceDialog(PreferencePageInterface* root)
{
    record("openPreferenceDialog");
    // Deletes the previous dialog together with its page widgets; on the first call the pointer is
    // null and nothing happens.
    delete _preferenceDialog;
    _preferencePages.clear();
    _preferenceWidgets.clear();
    // All registered items share one output list, so a page reachable from two of them gets a
    // single widget.
    if (root)
        _walkPages(root, _preferencePages);
    else
        for (PreferenceItem* item : std::as_const(_preferenceItems))
            _walkPages(item, _preferencePages);
    auto* dialog = new QDialog(_window.get());
    dialog->setWindowTitle(QStringLiteral("Preferences"));
    auto* tabs = new QTabWidget(dialog);
    for (PreferencePageInterface* page : std::as_const(_preferencePages)) {
        QWidget* widget = page->createWidget(tabs);
        // Appended even when null, because preferenceWidget() finds a widget by its page's index
        // and both lists must stay in step.
        _preferenceWidgets.append(widget);
        if (widget)
            tabs->addTab(widget, page->title());
        page->updateContents();
    }
    dialog->resize(600, 400);
    dialog->show();
    _preferenceDialog = dialog;
    return dialog;
}

// The page lists outlive the dialog, hence the test for an open one. The guarded pointer also
// gives null for a widget that was destroyed on its own.
QWidget* TestStudio::preferenceWidget(PreferencePageInterface* page) const
{
    const int i = _preferencePages.indexOf(page);
    return i < 0 || !_preferenceDialog ? nullptr : _preferenceWidgets.value(i).data();
}

// Every page applies while its widget still exists; deleting the dialog first would take away the
// widgets that hold the input.
void TestStudio::acceptPreferenceDialog()
{
    record("acceptPreferenceDialog");
    for (PreferencePageInterface* page : std::as_const(_preferencePages))
        page->apply();
    delete _preferenceDialog;
}

void TestStudio::rejectPreferenceDialog()
{
    record("rejectPreferenceDialog");
    for (PreferencePageInterface* page : std::as_const(_preferencePages))
        page->cancel();
    delete _preferenceDialog;
}

// Leaves the dialog open and applies nothing, so accept or reject still has to follow.
void TestStudio::defaultsPreferenceDialog()
{
    record("defaultsPreferenceDialog");
    for (PreferencePageInterface* page : std::as_const(_preferencePages)) {
        page->defaults();
        page->updateContents();
    }
}

void TestStudio::setWorkspaceUpdates(bool enable)
{
    record("setWorkspaceUpdates", {enable ? QStringLiteral("true") : QStringLiteral("false")});
    // Kept apart from the widget, so that the last setting can be read even without a workspace.
    _workspaceUpdates = enable;
    if (_workspace)
        _workspace->setUpdatesEnabled(enable);
}

QString TestStudio::caption()
{
    record("caption");
    return captionText;
}

QPixmap TestStudio::windowIcon()
{
    record("windowIcon");
    return windowIconPixmap;
}

QPixmap TestStudio::pixmap(const QString& name)
{
    record("pixmap", {name});
    // Looks for the entry rather than its value, so a null pixmap set by a test counts as an
    // answer and hides the built-in image.
    const auto it = pixmaps.constFind(name);
    if (it != pixmaps.constEnd())
        return it.value();
    if (!haveWidgets())
        return QPixmap();
    const QByteArray key = name.toLatin1();
    for (const BuiltIn& b : kBuiltIns)
        if (std::strcmp(b.name, key.constData()) == 0)
            return GETPIX(b.name, b.xpm);
    return QPixmap();
}

// The channel's port becomes its id. On failure the caller's id stays unchanged and the record
// holds an empty argument; the record is written last because the id is not known earlier.
bool TestStudio::openTraceChannel(int& id)
{
    auto channel = std::make_unique<TestStudioTraceChannel>();
    if (!channel->isListening()) {
        record("openTraceChannel", {QString()});
        return false;
    }
    id = channel->port();
    _traceChannels[id] = std::move(channel);
    record("openTraceChannel", {QString::number(id)});
    return true;
}

bool TestStudio::connectTraceChannel(int id, QObject* receiver, const char* member)
{
    // A null member becomes an empty one, which is recorded and then refused like an unknown
    // channel or a null receiver.
    const QByteArray m(member ? member : "");
    record("connectTraceChannel", {QString::number(id), pointerText(receiver), QString::fromLatin1(m)});
    TestStudioTraceChannel* channel = traceChannel(id);
    if (!channel || !receiver || m.isEmpty())
        return false;
    channel->connectReceiver(receiver, m);
    return true;
}

void TestStudio::closeTraceChannel(int id)
{
    record("closeTraceChannel", {QString::number(id)});
    // Erasing the entry destroys the channel; an id that is not open changes nothing.
    _traceChannels.erase(id);
}

TestStudioTraceChannel* TestStudio::traceChannel(int id) const
{
    const auto it = _traceChannels.find(id);
    return it == _traceChannels.end() ? nullptr : it->second.get();
}

// Returns an empty list for a channel that is not open. The guarded pointers turn null when a
// receiver is destroyed.
QList<QPair<QPointer<QObject>, QByteArray>> TestStudio::traceReceivers(int id) const
{
    TestStudioTraceChannel* channel = traceChannel(id);
    return channel ? channel->receivers() : QList<QPair<QPointer<QObject>, QByteArray>>();
}

QString TestStudio::sourceControlName()
{
    record("sourceControlName");
    return sourceControl;
}

QMenu* TestStudio::sourceControlMenu(QWidget* parent, const QString& name)
{
    record("sourceControlMenu", {pointerText(parent), name});
    if (sourceControl.isEmpty() || !haveWidgets())
        return nullptr;
    auto* menu = new QMenu(sourceControl, parent);
    // For the name "a.c" the entries read "Check In a.c" and "Check Out a.c". The texts are
    // captured by value, as they must last until the trigger. The menu is the connection's
    // context, so the connection ends with it, but the host must outlive the menu.
    for (const QString& text : {QStringLiteral("Check In %1").arg(name), QStringLiteral("Check Out %1").arg(name)})
        menu->addAction(text, menu, [this, text, name]() { record("sourceControlTriggered", {text, name}); });
    return menu;
}

QMenu* TestStudio::openWithMenu(QWidget* parent)
{
    record("openWithMenu", {pointerText(parent)});
    if (!haveWidgets())
        return nullptr;
    // Read once, when the menu is made: a later change of the property does not reach the entry.
    // Without a parent or the property, the recorded file is empty.
    const QString file = parent ? parent->property(openWithFileProperty).toString() : QString();
    auto* menu = new QMenu(QStringLiteral("Open With"), parent);
    const QString text = QStringLiteral("Text Editor");
    menu->addAction(text, menu, [this, text, file]() { record("openWithTriggered", {text, file}); });
    return menu;
}

void TestStudio::buildStarting()
{
    record("buildStarting");
}

// The three separators are independent fields; changing one does not adjust the others.
QString TestStudio::csvSeparator()
{
    record("csvSeparator");
    return csvSeparatorText;
}

QString TestStudio::csvDecimalSeparator()
{
    record("csvDecimalSeparator");
    return csvDecimalSeparatorText;
}

QString TestStudio::csvThousandSeparator()
{
    record("csvThousandSeparator");
    return csvThousandSeparatorText;
}
