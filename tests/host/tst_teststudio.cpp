// The test host itself: its widgets are real, its answers follow the per-test fields, and the
// calls are recorded in order with their arguments.

#include "qzstviewerinterface.h"
#include "qzstviewerwindow.h"
#include "qzstoutputwidget.h"
#include "qzstpluginids.h"
#include "teststudio.h"
#include "teststudiotracechannel.h"
#include "teststudioviewer.h"

#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

// Each slot builds its own TestStudio, so host state such as recorded calls, open channels and
// viewers does not carry over between tests. Within a slot the order matters: public fields like
// sourceControl or abortRequested are set before the call whose answer they steer, and recorded
// counts and names include the calls made earlier in that slot. The later slots check viewer
// windows through the log of calls that each recording window keeps.
class TestTestStudio : public QObject
{
    Q_OBJECT
private slots:
    void widgetsAndTabs();
    void answersAndRecord();
    void progressAndTraceChannels();
    void traceChannelDeliversBytes();
    void recordingViewers();
};

void TestTestStudio::widgetsAndTabs()
{
    TestStudio host;
    QVERIFY(host.mainWindow());
    // window() climbs to the top-level ancestor, so equality shows that the workspace sits inside
    // the main window and is no window of its own.
    QCOMPARE(host.workspace()->window(), static_cast<QWidget*>(host.mainWindow()));
    QCOMPARE(host.outputConsole()->window(), static_cast<QWidget*>(host.mainWindow()));
    QVERIFY(host.outputConsole() != host.secondConsole());

    host.outputConsole()->log(QStringLiteral("one\n"));
    host.outputConsole()->error(QStringLiteral("two\n"));
    // log() and error() share one text, which comes back without the final newline; only error()
    // raises the count, hence 1 after two calls.
    QCOMPARE(host.consoleText(), QStringLiteral("one\ntwo"));
    QCOMPARE(host.outputConsole()->errorCount(), 1);

    auto* page = new QWidget;
    host.addMessageTab(page, QStringLiteral("Properties"), 2);
    // Index 2 can only hold if two tabs already stood before the page. The tab widget owns the
    // page from then on, so the test does not delete it.
    QCOMPARE(host.messageTabs()->indexOf(page), 2);
    QCOMPARE(host.messageTabs()->tabText(2), QStringLiteral("Properties"));
    host.raiseWidget(host.secondConsole());
    QCOMPARE(host.messageTabs()->currentWidget(), static_cast<QWidget*>(host.secondConsole()));
    // The second console is in front by now, so this raise has to switch tabs for the next check
    // to pass.
    host.raiseWidget(host.outputConsole());
    QCOMPARE(host.messageTabs()->currentWidget(), static_cast<QWidget*>(host.outputConsole()));

    host.setWorkspaceUpdates(false);
    QVERIFY(!host.workspaceWidget()->updatesEnabled());
    host.setWorkspaceUpdates(true);
    QVERIFY(host.workspaceWidget()->updatesEnabled());

    host.logMonitor()->log(QStringLiteral("loading\n"));
    host.logMonitor()->error(QStringLiteral("bad line\n"));
    // Unlike the console, the monitor keeps log and error text apart, with their trailing
    // newlines.
    QCOMPARE(host.monitorLog(), QStringLiteral("loading\n"));
    QCOMPARE(host.monitorErrors(), QStringLiteral("bad line\n"));
    QCOMPARE(host.logMonitor()->errorCount(), 1);
    // Cleared, the monitor starts afresh and keeps recording.
    host.clearMonitor();
    QCOMPARE(host.monitorLog(), QString());
    QCOMPARE(host.monitorErrors(), QString());
    QCOMPARE(host.logMonitor()->errorCount(), 0);
    host.logMonitor()->error(QStringLiteral("next\n"));
    QCOMPARE(host.monitorErrors(), QStringLiteral("next\n"));
    // The count is 1 and not 2, because clearMonitor() reset it along with the texts.
    QCOMPARE(host.logMonitor()->errorCount(), 1);
}

void TestTestStudio::answersAndRecord()
{
    TestStudio host;
    QVERIFY(QFileInfo(host.scriptsDir() + "/Step.pl").isFile());
    QCOMPARE(host.rootDir(), host.installDir());
    QCOMPARE(host.targetDir(), host.installDir() + "/targets");
    QCOMPARE(host.binaryDir(), host.installDir() + "/bin");
    QCOMPARE(host.perlCommand(), QStringList{"/usr/bin/perl"});
    QVERIFY(QCoreApplication::libraryPaths().contains(host.installDir() + "/plugins"));
    host.csvSeparatorText = QStringLiteral("\t");
    QCOMPARE(host.csvSeparator(), QStringLiteral("\t"));
    // Only the list separator field was changed; the decimal and thousand separators keep their
    // own values.
    QCOMPARE(host.csvDecimalSeparator(), QStringLiteral("."));
    QCOMPARE(host.csvThousandSeparator(), QStringLiteral(","));

    TestStudioViewer* viewer = host.addReportViewer(QStringLiteral("Coverage"), {"*.zcs"});
    QUnknownInterface* out = nullptr;
    host.queryFeatureInterface(QStringLiteral("Coverage"), IID_QZStViewer, &out);
    QVERIFY(out);
    // The cast is unchecked and is valid only because the query asked for IID_QZStViewer.
    QCOMPARE(static_cast<QZStViewerInterface*>(out)->accept(), QStringList{"*.zcs"});
    // A successful query leaves the caller holding one reference, which release() gives back.
    QCOMPARE(host.referencesHeld(QStringLiteral("Coverage")), 1);
    out->release();
    QCOMPARE(host.referencesHeld(QStringLiteral("Coverage")), 0);
    // The pointer still holds the released viewer here, so the null check after it passes only if
    // a failed query clears the output.
    host.queryFeatureInterface(QStringLiteral("Coverage"), IID_QZStEditor, &out);
    QCOMPARE(out, nullptr);
    host.queryFeatureInterface(QStringLiteral("Trace"), IID_QZStViewer, &out);
    QCOMPARE(out, nullptr);
    // A null output pointer is tolerated and takes no reference.
    host.queryFeatureInterface(QStringLiteral("Coverage"), IID_QZStViewer, nullptr);
    QCOMPARE(host.referencesHeld(QStringLiteral("Coverage")), 0);
    // -1 stands for a name with no viewer, whereas 0 means a known viewer that nobody holds.
    QCOMPARE(host.referencesHeld(QStringLiteral("Trace")), -1);
    QCOMPARE(host.featureList(IID_QZStViewer), QStringList{"Coverage"});
    QVERIFY(host.featureList(IID_QZStTestNode).isEmpty());
    QStringList files{"a.zcs"};
    std::unique_ptr<QZStViewerWindow> window(viewer->create(files, nullptr, "cov"));
    QCOMPARE(qobject_cast<TestStudioViewerWindow*>(window.get())->files(), files);
    // Each create() call adds one flag; the overload without a bool records true.
    QCOMPARE(viewer->flags, QList<bool>{true});

    QVERIFY(!host.pixmap(QStringLiteral("new_xpm")).isNull());
    QVERIFY(host.pixmap(QStringLiteral("no_such_xpm")).isNull());
    host.openUrl(QStringLiteral("a.c:12"), 0, 1);
    QCOMPARE(host.lastArguments("openUrl"), (QStringList{"a.c:12", "0", "1"}));
    // Failed queries count too: one match, one wrong interface, one unknown name and one null
    // output make 4.
    QCOMPARE(host.callCount("queryFeatureInterface"), 4);

    QVERIFY(!host.sourceControlMenu(nullptr, QStringLiteral("a.c")));
    host.sourceControl = QStringLiteral("svn");
    std::unique_ptr<QMenu> menu(host.sourceControlMenu(nullptr, QStringLiteral("a.c")));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("svn"));
    QCOMPARE(host.sourceControlName(), QStringLiteral("svn"));
    // Reading the name is itself a recorded call, so it is the latest entry.
    QCOMPARE(host.callNames().last(), QStringLiteral("sourceControlName"));
}

void TestTestStudio::progressAndTraceChannels()
{
    TestStudio host;
    QVERIFY(!host.progressRunning());
    host.abortRequested = true;
    QVERIFY(!host.progressAborted()); // nothing runs
    host.startProgress(10, QStringLiteral("Tagging"), QStringLiteral("Abort"), this, true);
    host.setProgress(4);
    QVERIFY(host.progressRunning());
    // The same abortRequested value now counts, since a progress is running.
    QVERIFY(host.progressAborted());
    QCOMPARE(host.progressValue(), 4);
    QCOMPARE(host.progressSteps(), 10);
    host.endProgress();
    QVERIFY(!host.progressRunning());

    int a = 0, b = 0;
    QVERIFY(host.openTraceChannel(a));
    QVERIFY(host.openTraceChannel(b));
    QVERIFY(a != b);
    // deleteLater() merely serves as a slot that any QObject has; nothing is written to this
    // channel, so it is not triggered.
    QVERIFY(host.connectTraceChannel(a, this, SLOT(deleteLater())));
    QVERIFY(!host.connectTraceChannel(b + 100, this, SLOT(deleteLater())));
    QCOMPARE(host.traceReceivers(a).size(), 1);
    host.closeTraceChannel(a);
    QVERIFY(!host.isTraceChannelOpen(a));
    QVERIFY(!host.connectTraceChannel(a, this, SLOT(deleteLater())));
}

// A channel is a loopback listener on the port of its id; what a writer sends reaches the
// connected window, and a closed channel refuses the next writer.
void TestTestStudio::traceChannelDeliversBytes()
{
    TestStudio host;
    host.installRecordingViewers();
    QStringList none;
    std::unique_ptr<QZStViewerWindow> window(host.recordingViewer(QStringLiteral("Tracer"))->create(none, nullptr, "t"));
    auto* recorder = qobject_cast<TestStudioViewerWindow*>(window.get());
    int id = 0;
    QVERIFY(host.openTraceChannel(id));
    // The range check ensures that the cast to quint16 below leaves the port unchanged.
    QVERIFY(id > 0 && id < 65536);
    QVERIFY(host.connectTraceChannel(id, window.get(), SLOT(streamCharReceived(const char*))));

    QTcpSocket writer;
    writer.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(id));
    QVERIFY(writer.waitForConnected(5000));
    writer.write("CI client 1\n");
    QVERIFY(writer.waitForBytesWritten(5000));
    // waitForBytesWritten() only tells that the bytes left the writer, so this check retries while
    // the event loop lets the host read and deliver them.
    QTRY_COMPARE(recorder->calls(), QStringList{QStringLiteral("stream CI client 1\n")});
    QCOMPARE(host.traceChannel(id)->received(), QByteArray("CI client 1\n"));
    writer.close();

    host.closeTraceChannel(id);
    // The channel object is gone after closing, so received() has to be read before.
    QVERIFY(!host.traceChannel(id));
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(id));
    QVERIFY(!late.waitForConnected(2000));
}

// One recording viewer per viewer the library knows; their windows record what they are told and
// whether they were shown or got the focus; a viewer can be made to create no window.
void TestTestStudio::recordingViewers()
{
    TestStudio host;
    host.installRecordingViewers();
    QCOMPARE(host.featureList(IID_QZStViewer), (QStringList{"Reporter", "Covview", "Tracer", "Memview", "Timeview",
                                                            "Metview", "CRC", "Gvx", "Zez"}));
    TestStudioViewer* tracer = host.recordingViewer(QStringLiteral("Tracer"));
    QVERIFY(tracer);
    // The first entry holds two patterns joined by a semicolon, which gives three entries and not
    // four.
    QCOMPARE(tracer->accept(), (QStringList{"*.zsf;*.zdf", "*.zdf", "*.zsd"}));
    QStringList none;
    std::unique_ptr<QZStViewerWindow> window(tracer->create(none, nullptr, "t"));
    auto* recorder = qobject_cast<TestStudioViewerWindow*>(window.get());
    QVERIFY(recorder);
    QStringList files{"a.zsf"};
    QStringList more{"a.zdf", "b.zdf"};
    window->setNode(nodeData{0, QStringLiteral("P.T")});
    window->setFiles(&files, &more, QZStViewerWindow::FollowTrace);
    window->setMode(QZStViewerWindow::FollowTrace);
    window->setChannel(7);
    QMetaObject::invokeMethod(window.get(), "streamCharReceived", Q_ARG(const char*, "CI 1"));
    window->show();
    window->activateWindow();
    window->setFocus();
    // Focus arrives through the event loop after activation, so it is awaited.
    QTRY_VERIFY(recorder->calls().contains(QStringLiteral("focus")));
    // Only the first six entries are compared, as what follows "show" depends on window events.
    // Lists are recorded with commas inside and a bar between, and FollowTrace as 2.
    QCOMPARE(recorder->calls().mid(0, 6),
             (QStringList{"setNode 0 P.T", "setFiles a.zsf | a.zdf,b.zdf 2", "setMode 2", "setChannel 7",
                          "stream CI 1", "show"}));
    QCOMPARE(window->channel(), 7);
    // Destroying the window leaves recorder dangling. The viewer's guarded pointer turns null, but
    // its call log outlives the window and stays readable.
    window.reset();
    QVERIFY(tracer->windows.first().isNull());
    QCOMPARE(tracer->windowCalls.first()->first(), QStringLiteral("setNode 0 P.T"));

    host.recordingViewer(QStringLiteral("Reporter"))->fail = true;
    QVERIFY(!host.recordingViewer(QStringLiteral("Reporter"))->create(none, false, nullptr, nullptr));
    // The flag is recorded even when create() fails.
    QCOMPARE(host.recordingViewer(QStringLiteral("Reporter"))->flags, QList<bool>{false});
    QVERIFY(!host.recordingViewer(QStringLiteral("Nothing")));
}

// The widgets need a QApplication, which this macro creates before the slots run.
QTEST_MAIN(TestTestStudio)
#include "tst_teststudio.moc"
