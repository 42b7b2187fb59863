// The viewer and editor window bases: the geometry in the workspace, the files they survey, and
// the reloads they ask for, with real files and the surveys' real timers.

#include "qzfilesurvey.h"
#include "qzsteditorwindow.h"
#include "qzstinertwindow.h"
#include "qzstviewerwindow.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Gives the tests a view of the window's surveys, which they use to check whether watching is on
// and to follow a single survey's lifetime.
class Viewer : public QZStInertWindow<QZStViewerWindow>
{
public:
    using QZStInertWindow<QZStViewerWindow>::QZStInertWindow;
    bool isSurveying() const
    {
        // No surveys counts as not surveying; without this check the loop would find nothing
        // inactive and answer true for an empty list.
        if (surveys().isEmpty())
            return false;
        for (QZFileSurvey* s : surveys())
            if (!s->isActive())
                return false;
        return true;
    }
    // value(0) yields a null pointer when there are no surveys, where at(0) would assert.
    QZFileSurvey* firstSurvey() const { return surveys().value(0); }
};

class Editor : public QZStInertEditorWindow<QZStEditorWindow>
{
public:
    using QZStInertEditorWindow<QZStEditorWindow>::QZStInertEditorWindow;
};

// Writes `text` and moves the modification time on by `seconds`, so that the change is seen
// whatever the clock's second.
void change(const QString& path, const QByteArray& text, int seconds)
{
    // A failing QVERIFY in this helper returns from the helper only, so the calling test carries
    // on to its next line even though it is marked as failed.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write(text);
    f.close();
    // The text is flushed by the close before the time is set, so that no later write replaces the
    // chosen time. setFileTime needs an open file, hence the second open.
    QVERIFY(f.open(QIODevice::ReadWrite));
    // The time is counted from now, so successive changes to one file need rising values, such as
    // 10, 20 and 30, to be sure of moving forward.
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
}

// Long enough for a poll (1 s) and the settle time (0.5 s) to pass twice.
constexpr int quiet = 3200;

} // namespace

class TestQZStViewerWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void geometry_data();
    void geometry();
    void setFilesSurveysEachPathOnce();
    void inactiveChangeReloadsAtActivation_data();
    void inactiveChangeReloadsAtActivation();
    void noSecondReloadWhileReloading();
    void reloadHandlerSurveysAgain();
    void windowClosedByItsSurvey();
    void listSurvey();
    void keepsWhatTheNodeHands();
    void editorReloads();
    void editorReloadsOneAtATime();

private:
    QString file(const QString& name);
    std::unique_ptr<QTemporaryDir> _dir;
};

void TestQZStViewerWindow::init()
{
    // QtTest calls init before each test function and each data row, so every run begins with an
    // empty directory, and replacing the pointer removes the previous one.
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
}

QString TestQZStViewerWindow::file(const QString& name)
{
    const QString path = _dir->filePath(name);
    QFile f(path);
    // Only a missing file is written, so asking again for the same name returns the path and
    // leaves the content alone. After a removal, another call would create the file again.
    if (!f.exists() && f.open(QIODevice::WriteOnly))
        f.write("first\n");
    return path;
}

void TestQZStViewerWindow::geometry_data()
{
    QTest::addColumn<QSize>("workspace");
    QTest::addColumn<bool>("activeWindow");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<QSize>("hint");
    // The hint is 70% of the workspace: 1000 x 800 gives 700 x 560. The expected width and height
    // also include the offset, so with an offset of 2 they are 702 and 562.
    QTest::newRow("empty workspace") << QSize(1000, 800) << false << QRect(2, 2, 702, 562) << QSize(700, 560);
    // The active window at 10,10 moves the placement to 35,35, that is 25 further each way, and
    // the size grows by the same 35: 735 x 595.
    QTest::newRow("active window at 10,10") << QSize(1000, 800) << true << QRect(35, 35, 735, 595) << QSize(700, 560);
    // 489 rather than 490: in double arithmetic 700 * 0.7 falls just below 490, and truncation
    // drops the fraction. The height is then 489 + 2 = 491.
    QTest::newRow("700 high") << QSize(1000, 700) << false << QRect(2, 2, 702, 491) << QSize(700, 489);
    // 70 + 35 would be 105, more than the workspace has, so the size stops at 100 while the
    // position stays at 35.
    QTest::newRow("too small for the offset") << QSize(100, 100) << true << QRect(35, 35, 100, 100) << QSize(70, 70);
    // The default QSize is invalid, which the test takes as the sign to use a plain widget as
    // parent instead of a QMdiArea.
    QTest::newRow("no workspace") << QSize() << false << QRect(0, 0, 300, 400) << QSize(400, 300);
}

void TestQZStViewerWindow::geometry()
{
    QFETCH(QSize, workspace);
    QFETCH(bool, activeWindow);
    QFETCH(QRect, expected);
    QFETCH(QSize, hint);

    // Order matters: the viewer is declared last and so destroyed first, before the widgets that
    // are its parents could delete it themselves.
    QWidget top;
    QMdiArea area(&top);
    std::unique_ptr<Viewer> viewer;
    if (!workspace.isValid()) {
        viewer = std::make_unique<Viewer>(&top);
    } else {
        area.resize(workspace);
        if (activeWindow) {
            QMdiSubWindow* other = area.addSubWindow(new QLabel(QStringLiteral("other")));
            other->setGeometry(10, 10, 50, 40);
            area.setActiveSubWindow(other);
            // The active window the placement starts from, seen by the window's traces.
            QLoggingCategory::setFilterRules(QStringLiteral("gravik.plugins.debug=true"));
            // ignoreMessage also acts as a check, because QtTest fails the test if the announced
            // message never arrives. The three must therefore be registered before the viewer is
            // built.
            QTest::ignoreMessage(QtDebugMsg, "geometry x=10, y=10, w=50, h=40");
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^frameGeometry x=10, y=10, "));
            // The first value is matched as any hexadecimal number because it differs from run to
            // run; only the position is fixed.
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^w=[0-9a-f]+, pos.x=10, pos.y=10$"));
        }
        viewer = std::make_unique<Viewer>(&area, "viewer");
    }
    QCOMPARE(viewer->geometry(), expected);
    QCOMPARE(viewer->sizeHint(), hint);
    QVERIFY(!viewer->isActivated());
}

void TestQZStViewerWindow::setFilesSurveysEachPathOnce()
{
    Viewer viewer;
    QStringList files{file("a.zdf"), file("b.zdf")};
    // Two of these paths are already in files and one does not exist. The duplicates are dropped
    // and the absent path kept, so the result is a, b, absent, in order of first appearance.
    QStringList more{file("b.zdf"), _dir->filePath("absent.zsf"), file("a.zdf")};
    viewer.setFiles(&files, &more, QZStViewerWindow::FollowTrace);
    QCOMPARE(viewer.surveyedFiles(), (QStringList{files[0], files[1], more[1]}));
    QCOMPARE(viewer.mode(), QZStViewerWindow::FollowTrace);
    QVERIFY(viewer.isSurveying());
    // A null list is accepted, and the call replaces the earlier surveys instead of adding to
    // them: the order is now that of more alone.
    viewer.setFiles(nullptr, &more, QZStViewerWindow::ReplaceFiles);
    QCOMPARE(viewer.surveyedFiles(), (QStringList{more[0], more[1], more[2]}));
    viewer.setFile(file("c.zrd"));
    QCOMPARE(viewer.surveyedFiles(), QStringList{file("c.zrd")});
    QCOMPARE(viewer.mode(), QZStViewerWindow::ReplaceFiles);

    Viewer off;
    // With auto-reload off before the files are handed over, no survey is made, yet the mode is
    // still stored.
    off.setAutoReload(false);
    off.setFiles(&files, &more, QZStViewerWindow::BatchReport);
    QVERIFY(off.surveyedFiles().isEmpty());
    QCOMPARE(off.mode(), QZStViewerWindow::BatchReport);
}

void TestQZStViewerWindow::inactiveChangeReloadsAtActivation_data()
{
    QTest::addColumn<bool>("autoReload");
    QTest::addColumn<bool>("disappear");
    QTest::newRow("changed") << true << false;
    QTest::newRow("deleted") << true << true;
    QTest::newRow("auto-reload off") << false << false;
}

void TestQZStViewerWindow::inactiveChangeReloadsAtActivation()
{
    QFETCH(bool, autoReload);
    QFETCH(bool, disappear);
    const QString path = file("run.zrd");
    Viewer viewer;
    QSignalSpy reloads(&viewer, &QZStViewerWindow::reloadFile);
    viewer.setFile(path);
    // This has to follow setFile: a viewer with auto-reload already off would survey nothing, and
    // the third row would never see a pending reload.
    viewer.setAutoReload(autoReload);
    if (disappear)
        QVERIFY(QFile::remove(path));
    else
        change(path, "second\n", 10);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.isReloadPending(), quiet);
    // Longer than one poll, so a reload sent wrongly to the inactive window would have shown up by
    // now.
    QTest::qWait(1200);
    QCOMPARE(reloads.count(), 0);
    viewer.activated();
    QCOMPARE(reloads.count(), autoReload ? 1 : 0);
    // A reload held back until activation carries a null path instead of the name of the changed
    // file.
    if (autoReload)
        QVERIFY(reloads.first().first().toString().isNull());
    // With auto-reload off, activation sends nothing and the change stays pending. With it on, the
    // request is used up, so the second activation below adds no reload.
    QCOMPARE(viewer.isReloadPending(), !autoReload);
    viewer.activated();
    QCOMPARE(reloads.count(), autoReload ? 1 : 0);
}

void TestQZStViewerWindow::noSecondReloadWhileReloading()
{
    const QString path = file("run.zdf");
    Viewer viewer;
    viewer.setFile(path);
    viewer.activated();
    QStringList seen;
    // The handler raises this to 30 before its write, so the file ends up with a later time than
    // the +10 change that set off the reload.
    int step = 20;
    connect(&viewer, &QZStViewerWindow::reloadFile, this, [&](const QString& p) {
        seen << p;
        // The surveys must be stopped while the handler runs and be active again once it has
        // returned, as checked after the first reload.
        QVERIFY(!viewer.isSurveying());
        change(path, "written while reloading\n", step += 10); // the reload touches its own file
    });
    change(path, "second\n", 10);
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, quiet);
    QCOMPARE(seen.first(), path);
    QVERIFY(viewer.isSurveying());
    // Covers two full poll and settle cycles, enough for the handler's own write to be reported if
    // it were taken for a new change.
    QTest::qWait(quiet);
    QCOMPARE(seen.size(), 1);
}

// A window that loads its files again in its reload handler by handing them to setFiles: the
// survey that is signalling is replaced while it emits, and the new surveys go on watching.
void TestQZStViewerWindow::reloadHandlerSurveysAgain()
{
    const QString path = file("run.zcr");
    Viewer viewer;
    viewer.setFile(path);
    viewer.activated();
    // Follows the original survey, so the test can see that it is released after setFile has
    // replaced it.
    QPointer<QZFileSurvey> first = viewer.firstSurvey();
    int reloads = 0;
    connect(&viewer, &QZStViewerWindow::reloadFile, this, [&](const QString&) {
        ++reloads;
        viewer.setFile(path);
    });
    change(path, "second\n", 10);
    QTRY_COMPARE_WITH_TIMEOUT(reloads, 1, quiet);
    QVERIFY(viewer.isSurveying());
    QTRY_VERIFY(!first); // released once its signal has returned
    change(path, "third\n", 20);
    QTRY_COMPARE_WITH_TIMEOUT(reloads, 2, quiet);
    QTest::qWait(quiet);
    QCOMPARE(reloads, 2);
}

void TestQZStViewerWindow::windowClosedByItsSurvey()
{
    const QString path = file("run.zmf");
    QPointer<Viewer> viewer = new Viewer;
    viewer->setFile(path);
    viewer->activated();
    // The handler deletes the window that is emitting, so neither the survey nor the window may
    // touch its members after the signal returns.
    connect(viewer.data(), &QZStViewerWindow::reloadFile, viewer.data(), [&viewer] { delete viewer.data(); });
    QVERIFY(QFile::remove(path));
    QTRY_VERIFY_WITH_TIMEOUT(!viewer, quiet);
    // Keeps the event loop running for more than a poll after the deletion, so that anything still
    // aimed at the dead window would have its chance to fire.
    QTest::qWait(1200);
}

void TestQZStViewerWindow::listSurvey()
{
    Viewer viewer;
    QVERIFY(viewer.isListSurveyEnabled());
    // Switched off, the list survey keeps setFile from registering anything; setFileToSurvey below
    // hands the paths over directly.
    viewer.setListSurveyEnabled(false);
    viewer.setFile(file("a.zdf"));
    QVERIFY(viewer.surveyedFiles().isEmpty());
    viewer.setListSurveyEnabled(true);
    viewer.setFileToSurvey({file("a.zdf")});
    QVERIFY(viewer.isSurveying());
    viewer.setListSurveyEnabled(false);
    QVERIFY(!viewer.isSurveying());
    // An explicit startSurvey resumes watching even though the list survey is still disabled.
    viewer.startSurvey();
    QVERIFY(viewer.isSurveying());
    viewer.stopSurvey();
    QVERIFY(!viewer.isSurveying());
}

void TestQZStViewerWindow::keepsWhatTheNodeHands()
{
    Viewer viewer(nullptr, "Tracer");
    QCOMPARE(viewer.objectName(), QStringLiteral("Tracer"));
    QCOMPARE(viewer.mode(), QZStViewerWindow::ReplaceFiles);
    QVERIFY(viewer.autoReload());
    QVERIFY(viewer.isActivatedDisplay());
    QVERIFY(!viewer.canReload());
    viewer.setNode(nodeData{0, QStringLiteral("Project.Group.Node")});
    viewer.setMode(QZStViewerWindow::LiveSequenceDiagram);
    viewer.setChannel(7);
    viewer.setRootName(QStringLiteral("calc"));
    viewer.setActivateDisplay(false);
    QCOMPARE(viewer.node().path, QStringLiteral("Project.Group.Node"));
    QCOMPARE(viewer.mode(), QZStViewerWindow::LiveSequenceDiagram);
    QCOMPARE(viewer.channel(), 7);
    QCOMPARE(viewer.rootName(), QStringLiteral("calc"));
    QVERIFY(!viewer.isActivatedDisplay());
    QSignalSpy state(&viewer, &QZStudioWindow::stateChanged);
    // The window was never shown, so the one stateChanged comes from the call itself and not from
    // a real change of focus.
    viewer.setFocus();
    QCOMPARE(state.count(), 1);
}

void TestQZStViewerWindow::editorReloads()
{
    const QString path = file("notes.txt");
    QMdiArea area;
    area.resize(1000, 800);
    Editor editor(&area, "editor");
    // An invalid size means no preference: the editor does not take the 70% hint that the viewer
    // derives from its workspace.
    QCOMPARE(editor.sizeHint(), QSize(-1, -1));
    QVERIFY(editor.surveyedFiles().isEmpty());
    QSignalSpy reloads(&editor, &QZStEditorWindow::reloadFile);
    editor.setFileToSurvey({path});
    QTest::qWait(1300); // without a snapshot, the first poll learns the file as it is
    change(path, "edited outside\n", 10);
    QTRY_VERIFY_WITH_TIMEOUT(editor.isReloadPending(), quiet);
    QCOMPARE(reloads.count(), 0);
    editor.activated();
    QCOMPARE(reloads.count(), 1);
    // takeFirst also empties the spy, so the count of 1 awaited below belongs to the next change
    // alone.
    QVERIFY(reloads.takeFirst().first().toString().isNull());
    change(path, "again\n", 20);
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 1, quiet);
    // The editor is active now, so the reload comes straight from the survey and names the file,
    // unlike the null path sent at activation.
    QCOMPARE(reloads.first().first().toString(), path);
    editor.desactivated();
    // Turned off while the survey is running: the change is still noticed and marked pending, but
    // activation no longer asks for a reload, so the count stays at 1.
    editor.setAutoReload(false);
    change(path, "and again\n", 30);
    QTRY_VERIFY_WITH_TIMEOUT(editor.isReloadPending(), quiet);
    editor.activated();
    QCOMPARE(reloads.count(), 1);
}

void TestQZStViewerWindow::editorReloadsOneAtATime()
{
    Editor first;
    Editor second;
    first.activated();
    second.activated();
    QSignalSpy secondReloads(&second, &QZStEditorWindow::reloadFile);
    bool reloading = false;
    connect(&first, &QZStEditorWindow::reloadFile, this, [&] {
        // isReloading is static, so the state is shared by all editors and is true while any one
        // of them is in its reload handler.
        reloading = QZStEditorWindow::isReloading();
        // The call succeeds because the slot exists and runs; that says nothing about whether the
        // request was honoured.
        QVERIFY(QMetaObject::invokeMethod(&second, "reloadRequest", Q_ARG(QString, QStringLiteral("b.txt"))));
    });
    QVERIFY(QMetaObject::invokeMethod(&first, "reloadRequest", Q_ARG(QString, QStringLiteral("a.txt"))));
    QVERIFY(reloading);
    QVERIFY(!QZStEditorWindow::isReloading());
    // The request made during the first editor's reload was dropped, not replayed when that reload
    // ended. The same request goes through once the flag is clear.
    QCOMPARE(secondReloads.count(), 0);
    QVERIFY(QMetaObject::invokeMethod(&second, "reloadRequest", Q_ARG(QString, QStringLiteral("b.txt"))));
    QCOMPARE(secondReloads.count(), 1);
}

QTEST_MAIN(TestQZStViewerWindow)
#include "tst_qzstviewerwindow.moc"
