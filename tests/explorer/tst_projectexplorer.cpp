// The project explorer in TestStudio's main window (which has four menus of its own) on a work
// copy of examples/calc built by gcc: its menus in the menu bar, the tool bar and status bar,
// the menus' enabling, the accelerators, the edit commands by tab, the build log, and the
// view without a host.

#include "modalanswer.h"
#include "qzprocess.h"
#include "qzstconfiguration.h"
#include "qzstdatalistviewitem.h"
#include "qzstfolder.h"
#include "qzstmwbuildtoolbar.h"
#include "qzstobjectmanager.h"
#include "qzstoutputwidget.h"
#include "qzstproject.h"
#include "qzstresultlistviewitem.h"
#include "qzstprojectstatusbar.h"
#include "qzstprojectview.h"
#include "qzsttargetpackage.h"
#include "qzsttestmanager.h"
#include "installationhost.h"
#include "teststudio.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// The texts keep their ampersands and the order of the bar, so a comparison checks mnemonics and
// placement as well.
QStringList barTexts(const QMenuBar* bar)
{
    QStringList texts;
    for (const QAction* a : bar->actions())
        texts << a->text();
    return texts;
}

// The text must match exactly, ampersand included; null means there is no such entry. For a
// submenu the result is the action that carries it, and its menu() leads on to the submenu.
QAction* entry(const QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The entries of a menu as "text" with "(off)" when disabled and "(on)" when checked.
QStringList entries(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions()) {
        // Separators are left out, so positions count commands only: mid(0, 8) of the build menu
        // gives its first eight commands.
        if (a->isSeparator())
            continue;
        out << a->text() + (a->isEnabled() ? QString() : QStringLiteral("(off)")) +
                   (a->isChecked() ? QStringLiteral("(on)") : QString());
    }
    return out;
}

// Counts the focus events an object receives.
class FocusCounter : public QObject
{
public:
    int in = 0;
    int out = 0;
    // Returning false lets the event go on to the watched object, so counting does not change how
    // it behaves.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            ++in;
        else if (e->type() == QEvent::FocusOut)
            ++out;
        return false;
    }
};

} // namespace

// One project and one view, both set up in initTestCase(), serve all the tests, which run in the
// order of their declarations. A typical test selects a row with select(), calls showMenu() to
// bring a menu up to date without opening it, triggers an entry or a key and waits in
// waitForTheEnd(). Some tests build on earlier ones: macroAndReturnFollowTheSelection() needs a
// result row from the runs before it. A test that changes the tab, the sort method or the host
// therefore has to leave a state the following ones can use, and deletingRemovesEverything() must
// stay last because it deletes the view.
class TestProjectView : public QObject
{
    Q_OBJECT

    TestStudio host;
    QTemporaryDir dir;
    QString startDir;
    QZStProject* project = nullptr;
    QZStProjectView* view = nullptr;

    QZStNode* node(const QString& name)
    {
        for (QZStData* d : project->childrenOfClass("QZStNode", true))
            if (d->name() == name)
                return QZStNode::toNode(d);
        return nullptr;
    }
    // Makes the row current directly, without a mouse click, after switching to the Project
    // Browser tab. If there is no row, QFAIL marks the test as failed but returns from this helper
    // only.
    void select(QZStData* d)
    {
        view->tabWidget()->setCurrentIndex(0);
        for (QTreeWidgetItemIterator it(view->testManager()); *it; ++it)
            if ((*it)->type() == 1001 && static_cast<QZStDataListViewItem*>(*it)->data() == d) {
                view->testManager()->setCurrentItem(*it);
                return;
            }
        QFAIL("no row");
    }
    // Emits the menu's signal by name. The connected handlers run before this returns, and no
    // popup opens that would take over the input.
    void showMenu(QMenu* menu) { QMetaObject::invokeMethod(menu, "aboutToShow"); }
    void waitForTheEnd()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!project->isRunning() && !project->isInChain(), 60000);
        // A short further turn of the event loop lets work that was queued at the end of the run
        // finish before the next step.
        QTest::qWait(50);
    }

private slots:
    void initTestCase()
    {
        startDir = QDir::currentPath();
        QVERIFY(startOnInstallation(host));

        const QString work = dir.filePath(QStringLiteral("calc"));
        QCOMPARE(QProcess::execute(QStringLiteral("cp"),
                                   {QStringLiteral("-r"), QStringLiteral(GRAVIK_SOURCE_DIR "/examples/calc"), work}),
                 0);
        project = new QZStProject;
        project->open(work + QStringLiteral("/calc.gvp"));
        QVERIFY(project->isLoaded());
        QMainWindow* window = host.window();
        // The later counts and lists of the menu bar start from these four menus; the view adds
        // two, which makes six.
        QCOMPARE(window->menuBar()->actions().size(), 4);
        view = new QZStProjectView(window->centralWidget());
        window->setCentralWidget(view);
        view->setProject(project);
        window->resize(900, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Shortcuts and focus changes work only in an active window, so the key tests depend on
        // this.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void cleanupTestCase()
    {
        ModalAnswer::closeAllModal();
        // The view is already null here if deletingRemovesEverything() ran, and deleting null does
        // nothing. It goes before the project it shows.
        delete view;
        delete project;
        QZProcess::killAll();
        QZStProject::setModeBatch(false);
        QZStTargetPackage::terminate(&host, nullptr);
        QZStConfiguration::terminate(&host, nullptr);
        QZStData::initialize(nullptr, nullptr);
        QDir::setCurrent(startDir);
    }

    void placedInTheHost();
    void buildMenuEnabling();
    void projectMenuEnabling();
    void acceleratorsActOnce();
    void editCommandsFollowTheTab();
    void macroAndReturnFollowTheSelection();
    void sortMenuArrangesTheAssetBrowser();
    void sortControlsDuringAnAnalysis();
    void buildLog();
    void nullProjectForgetsIt();
    void withoutAHost();
    void deletingRemovesEverything();
};

void TestProjectView::placedInTheHost()
{
    QMainWindow* window = host.window();
    QCOMPARE(barTexts(window->menuBar()),
             (QStringList{"&File", "&Edit", "&View", "&Window", "&Project", "&Build"}));
    QZStMWBuildToolBar* bar = view->buildToolBar();
    QVERIFY(bar);
    QCOMPARE(window->toolBarArea(bar), Qt::TopToolBarArea);
    QCOMPARE(bar->windowTitle(), QStringLiteral("Build Operations"));
    QVERIFY(QZStProjectStatusBar::projectStatusBar());
    QCOMPARE(view->tabWidget()->tabText(0), QStringLiteral("Project Browser"));
    QCOMPARE(view->tabWidget()->tabText(1), QStringLiteral("Asset Browser"));
    QCOMPARE(view->tabWidget()->tabPosition(), QTabWidget::South);
    // The position in the combo box and the number of the sort method are the same value; later
    // tests rely on that too.
    QCOMPARE(view->sortCombo()->currentIndex(), int(project->sortMethod()));
}

void TestProjectView::buildMenuEnabling()
{
    QMenu* menu = view->buildPopup();
    // With the project itself selected there is no parent to build, so the four parent commands
    // must be off.
    select(project);
    showMenu(menu);
    QCOMPARE(entries(menu).mid(0, 8),
             (QStringList{"Build &Project", "Rebu&ild Project", "Clea&n Project", "Execu&te Project",
                          "B&uild Parent(off)", "Rebui&ld Parent(off)", "Cle&an Parent(off)", "E&xecute Parent(off)"}));
    QVERIFY(entry(menu, QStringLiteral("&Stop"))->isEnabled());
    QCOMPARE(entry(menu, QStringLiteral("Build &Project"))->shortcut(), QKeySequence(Qt::Key_F8));

    QZStNode* calc = node(QStringLiteral("Calc"));
    select(calc);
    showMenu(menu);
    QVERIFY(entry(menu, QStringLiteral("B&uild Parent"))->isEnabled());
    QVERIFY(entry(menu, QStringLiteral("&Options"))->isEnabled());
    // A file reference has no build options.
    QZStData* fileRef = nullptr;
    // Keeps the first file reference and ignores the others.
    for (QZStData* d : project->childrenOfClass("QZStNodeFileRef", true))
        fileRef = fileRef ? fileRef : d;
    QVERIFY(fileRef);
    // The parent's row is opened first, so that the reference has a row of its own when select()
    // looks for it.
    select(fileRef->parent());
    static_cast<QZStDataListViewItem*>(view->testManager()->currentItem())->setOpen(true);
    select(fileRef);
    showMenu(menu);
    QVERIFY(!entry(menu, QStringLiteral("&Options"))->isEnabled());

    // While the project runs the eight are off and Stop stays on.
    select(calc);
    QStringList during;
    // Takes one snapshot, on the first tick that finds the project running. If no tick does, the
    // list stays empty and the comparison at the end fails.
    const auto look = [&] {
        if (during.isEmpty() && project->isRunning()) {
            showMenu(menu);
            during = entries(menu).mid(0, 8);
            during << (entry(menu, QStringLiteral("&Stop"))->isEnabled() ? "stop on" : "stop off");
        }
    };
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, look);
    // The run advances in the event loop of waitForTheEnd(), where this timer fires as well; one
    // millisecond keeps the chance of missing a short run low.
    poll.start(1);
    project->execute();
    waitForTheEnd();
    poll.stop();
    QCOMPARE(during, (QStringList{"Build &Project(off)", "Rebu&ild Project(off)", "Clea&n Project(off)",
                                  "Execu&te Project(off)", "B&uild Parent(off)", "Rebui&ld Parent(off)",
                                  "Cle&an Parent(off)", "E&xecute Parent(off)", "stop on"}));
}

void TestProjectView::projectMenuEnabling()
{
    QMenu* menu = view->projectPopup();
    select(node(QStringLiteral("Calc")));
    showMenu(menu);
    QMenu* addTo = entry(menu, QStringLiteral("&Add to Current Project"))->menu();
    QVERIFY(addTo);
    // On the Project Browser: the folder commands off, the node's submenus there.
    QCOMPARE(entries(addTo).mid(0, 2), (QStringList{"Ne&w Folder...(off)", "New &File...(off)"}));
    QAction* addChild = entry(addTo, QStringLiteral("&Add Child"));
    QAction* append = entry(addTo, QStringLiteral("A&ppend"));
    QVERIFY(addChild && append && addChild->menu() && append->menu());
    QVERIFY(addChild->isEnabled());
    QVERIFY(!addChild->menu()->isEmpty());
    QVERIFY(entry(menu, QStringLiteral("Refresh Files &Information"))->isEnabled());
    QVERIFY(!entry(menu, QStringLiteral("Stop Files &Information"))->isEnabled());
    QMenu* sort = entry(menu, QStringLiteral("S&ort Asset Browser"))->menu();
    // The sort method serves as an index into the entries: method 0 expects "By File" to be
    // marked. value() yields an empty string for an index out of range, so the check fails instead
    // of crashing.
    QCOMPARE(entries(sort).value(int(project->sortMethod())).endsWith("(on)"), true);

    // On the Asset Browser with a folder selected: the folder commands on, the node's off.
    view->tabWidget()->setCurrentIndex(1);
    // Arranges the tree by file before its first top-level row is taken as the folder to select.
    view->objectManager()->sortByFile();
    QTreeWidgetItem* root = view->objectManager()->topLevelItem(0);
    QVERIFY(root);
    view->objectManager()->setCurrentItem(root);
    QVERIFY(view->objectManager()->selectedFolder());
    showMenu(menu);
    // The submenu is fetched again because a rebuild may have replaced the one that the pointer
    // referred to.
    addTo = entry(menu, QStringLiteral("&Add to Current Project"))->menu();
    QCOMPARE(entries(addTo),
             (QStringList{"Ne&w Folder...", "New &File...", "&Add Child(off)", "A&ppend(off)"}));
    // A rebuilt menu holds each command once.
    showMenu(menu);
    // Counts direct children of the menu, so submenus left behind by a rebuild would raise the
    // number above 2 even if no entry shows them.
    QCOMPARE(menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    view->tabWidget()->setCurrentIndex(0);
}

// The four build accelerators in the main window, with the menus rebuilt many times before and
// never opened: each command runs once.
void TestProjectView::acceleratorsActOnce()
{
    QZStNode* calc = node(QStringLiteral("Calc"));
    select(node(QStringLiteral("Demo")));
    select(calc);
    showMenu(view->buildPopup());
    showMenu(view->projectPopup());
    QCOMPARE(view->buildPopup()->isVisible(), false);
    QMainWindow* window = host.window();

    // The count is read right after the key, without waiting. A second action with the same key
    // would show: Qt treats the shortcut as ambiguous and triggers neither, which leaves 0.
    QSignalSpy projectBuild(project, &QZStNode::buildExecuteInvoked);
    QTest::keyClick(window, Qt::Key_F8);
    QCOMPARE(projectBuild.count(), 1);
    waitForTheEnd();
    QCOMPARE(project->executionResult(), 0);

    // Created before the key is sent, so that a clean finishing at once is still counted.
    QSignalSpy cleaned(project, &QZStNode::nodeCleaned);
    QTest::keyClick(window, Qt::Key_F11);
    QTRY_COMPARE(cleaned.count(), 1);
    waitForTheEnd();

    QZStNode* parent = QZStNode::toNode(calc->parent());
    QVERIFY(parent);
    QSignalSpy parentBuild(parent, &QZStNode::buildExecuteInvoked);
    QTest::keyClick(window, Qt::Key_F5);
    QCOMPARE(parentBuild.count(), 1);
    QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
    waitForTheEnd();
    // If Calc's parent is the project itself, F5 sends a second request to the same node and the
    // total is 2; otherwise it stays at 1.
    QCOMPARE(projectBuild.count(), 1 + (parent == project ? 1 : 0));
}

void TestProjectView::editCommandsFollowTheTab()
{
    select(node(QStringLiteral("Calc")));
    QVERIFY(view->isCopyEnabled() && view->isCutEnabled() && view->isPasteEnabled());
    QCOMPARE(view->activeListView(), static_cast<QZStDataListView*>(view->testManager()));
    QCOMPARE(view->selectedData(), static_cast<QZStData*>(node(QStringLiteral("Calc"))));
    // Counts from here on, so the one signal expected belongs to copy() and not to the selection
    // made before.
    QSignalSpy changed(view, &QZStudioWidget::stateChanged);
    view->copy();
    QCOMPARE(changed.count(), 1);
    // Keys reaching the view go to the list of the current tab; one the list ignores comes
    // back to the view once, without looping.
    select(project);
    QTreeWidgetItem* first = view->testManager()->currentItem();
    QTest::keyClick(view, Qt::Key_Down);
    QVERIFY(view->testManager()->currentItem() != first);
    // Nothing is compared after this key. A key passed back and forth between view and list would
    // never return from this call.
    QTest::keyClick(view, Qt::Key_F20);
    // Focus events of the view reach the list of the current tab.
    FocusCounter counter;
    view->objectManager()->installEventFilter(&counter);
    view->tabWidget()->setCurrentIndex(1);
    // The events are built by hand and sent directly, so the counts do not depend on where the
    // real focus is.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    // Reset after the tab change, which may have moved the focus and been counted.
    counter.in = counter.out = 0;
    QApplication::sendEvent(view, &focusIn);
    QApplication::sendEvent(view, &focusOut);
    QCOMPARE(counter.in, 1);
    QCOMPARE(counter.out, 1);
    view->objectManager()->removeEventFilter(&counter);
    view->tabWidget()->setCurrentIndex(0);

    view->tabWidget()->setCurrentIndex(1);
    // Without a current row the commands that need a selection go off, while Find stays on and
    // Undo depends on the data alone.
    view->objectManager()->setCurrentItem(nullptr);
    QCOMPARE(view->activeListView(), static_cast<QZStDataListView*>(view->objectManager()));
    QVERIFY(!view->isCopyEnabled() && !view->isCutEnabled() && !view->isPasteEnabled() && !view->isDelEnabled());
    QVERIFY(view->isFindEnabled());
    QCOMPARE(view->isUndoEnabled(), QZStData::isUndoAvailable());
    QCOMPARE(view->macro(QStringLiteral("plain text")), QStringLiteral("plain text"));
    view->tabWidget()->setCurrentIndex(0);
}

// macro() expands against the row selected in the current tab, and Return on a node row runs
// its double-click action (a file reference opens its file in the host) once.
void TestProjectView::macroAndReturnFollowTheSelection()
{
    QZStNode* calc = node(QStringLiteral("Calc"));
    QVERIFY(calc && calc->currentConfiguration());
    // The property cflags answers to the macro $$CFLAGS, so "cc $$CFLAGS" becomes "cc -O1
    // -DMACRO". The value is not reset and stays set for the tests that follow.
    calc->currentConfiguration()->setProperty(QStringLiteral("cflags"), QStringLiteral("-O1 -DMACRO"));
    select(calc);
    QCOMPARE(view->macro(QStringLiteral("cc $$CFLAGS")), QStringLiteral("cc -O1 -DMACRO"));

    QZStNode* ref = node(QStringLiteral("calc.c"));
    QVERIFY(ref);
    select(ref);
    // Clears the recorded calls, so that the counts below start at zero.
    host.clearCalls();
    QTest::keyClick(view->testManager(), Qt::Key_Return);
    QCOMPARE(host.callCount(QStringLiteral("openUrl")), 1);
    QVERIFY(host.lastArguments(QStringLiteral("openUrl")).value(0).contains(QStringLiteral("calc.c:0")));
    // This key goes to the view, not to the list. The calls were not cleared in between, so the
    // total must rise from 1 to 2.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(host.callCount(QStringLiteral("openUrl")), 2);

    // A result row (calc was built and run above) takes the focus back, nothing more.
    QTreeWidgetItem* result = nullptr;
    // The second loop condition ends the search at the first result row.
    for (QTreeWidgetItemIterator it(view->testManager()); *it && !result; ++it)
        if ((*it)->type() == QZStResultListViewItem::RTTI)
            result = *it;
    QVERIFY(result);
    view->testManager()->setCurrentItem(result);
    // The list gets the focus first; otherwise the view might already have it and the check at the
    // end would prove nothing.
    view->testManager()->setFocus();
    host.clearCalls();
    QTest::keyClick(view->testManager(), Qt::Key_Return);
    QVERIFY2(host.calls().isEmpty(), qPrintable(host.callNames().join(QLatin1Char(','))));
    QTRY_VERIFY(view->hasFocus());
    view->tabWidget()->setCurrentIndex(0);
}

// The entries of "S&ort Asset Browser" set the arrangement and the alphabetical order, and the
// menu shows them marked when it is rebuilt.
void TestProjectView::sortMenuArrangesTheAssetBrowser()
{
    // Rebuilds the menu and looks the submenu up on each use, so no pointer is kept across a
    // rebuild.
    const auto sortMenu = [this] {
        QMenu* menu = view->projectPopup();
        showMenu(menu);
        return entry(menu, QStringLiteral("S&ort Asset Browser"))->menu();
    };
    // Both settings are noted and put back at the end, as the later tests use the same project.
    const QZStProject::Method start = project->sortMethod();
    const bool alphabetical = project->isAlphabeticallySorted();
    const QStringList names{QStringLiteral("By File"), QStringLiteral("By Object"), QStringLiteral("By Directory")};
    for (int i = 0; i < names.size(); ++i) {
        entry(sortMenu(), names[i])->trigger();
        // The method may change only after trigger() has returned, so the comparison is repeated
        // until it holds or times out.
        QTRY_COMPARE(int(project->sortMethod()), i);
        QVERIFY(entry(sortMenu(), names[i])->isChecked());
        // One arrangement at a time is marked, plus "Alphabetically" if that flag is on: 2 entries
        // with it, 1 without.
        QCOMPARE(entries(sortMenu()).filter(QStringLiteral("(on)")).size(), alphabetical ? 2 : 1);
    }
    entry(sortMenu(), QStringLiteral("Alphabetically"))->trigger();
    QCOMPARE(project->isAlphabeticallySorted(), !alphabetical);
    QCOMPARE(entry(sortMenu(), QStringLiteral("Alphabetically"))->isChecked(), !alphabetical);
    entry(sortMenu(), QStringLiteral("Alphabetically"))->trigger();
    QCOMPARE(project->isAlphabeticallySorted(), alphabetical);
    entry(sortMenu(), names[int(start)])->trigger();
    QTRY_COMPARE(project->sortMethod(), start);
}

void TestProjectView::sortControlsDuringAnAnalysis()
{
    // A timed re-tagging still under way would make the analysis below a no-op.
    QTRY_VERIFY_WITH_TIMEOUT(!QZStFolder::taggingInProgress(), 15000);
    QSignalSpy terminated(view->objectManager(), &QZStObjectManager::processTerminated);
    view->objectManager()->sortModified(QZStProject::ByType);
    // Sorting may already have ended a process of its own; clearing the spy makes the count of 1
    // below belong to the analysis.
    terminated.clear();
    QVERIFY(view->objectManager()->project() && view->objectManager()->project()->rootFolder());
    view->objectManager()->startTaggingInformation();
    // Checked without an event loop turn, so the controls must be locked before
    // startTaggingInformation() returns.
    QVERIFY(!view->sortCombo()->isEnabled());
    QVERIFY(!view->sortButton()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(terminated.count(), 1, 60000);
    QVERIFY(view->sortCombo()->isEnabled() && view->sortButton()->isEnabled());
    // Position 1 is the arrangement requested above with ByType; the menu lists it as "By Object".
    QCOMPARE(view->sortCombo()->currentIndex(), 1);
    QCOMPARE(int(project->sortMethod()), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!QZStFolder::taggingInProgress(), 15000);
}

// ".txt" appended, the replace question, the plain text of the console, and a write that
// fails after the open gives the warning, never the success box.
void TestProjectView::buildLog()
{
    QZStOutputWidget* console = host.outputConsole();
    console->clear();
    console->log(QStringLiteral("first line"));
    // The angle brackets show whether the text is handled literally: a log written as markup, or
    // with the word taken for a tag, would differ from the plain text.
    console->error(QStringLiteral("an <error> line"));
    // Brings pending lines into the console before its text is read as the expected content.
    console->flush();
    const QString plain = console->toPlainText();
    const QString base = dir.filePath(QStringLiteral("buildlog"));
    QMenu* menu = view->projectPopup();
    showMenu(menu);
    QAction* save = entry(menu, QStringLiteral("&Save build Log..."));
    QVERIFY(save);

    QString proposed;
    {
        // trigger() does not return while a dialog is open, so the answers are lined up beforehand
        // and used in order. The first one notes the proposed file, then hands the dialog on to
        // the usual file answer.
        ModalAnswerChain answers({[&](QWidget* w) {
                                      auto* d = qobject_cast<QFileDialog*>(w);
                                      QVERIFY(d);
                                      proposed = d->selectedFiles().value(0);
                                      ModalAnswer::fileDialog(base)(w);
                                  },
                                  ModalAnswer::clickButton(QMessageBox::Ok)});
        save->trigger();
        QCOMPARE(answers.answered(), 2);
        QVERIFY(answers.seen().value(1).contains("is generated with success"));
    }
    QZStConfiguration* configuration = project->currentConfiguration();
    const QString intdir = configuration ? configuration->property(QStringLiteral("intdir")).toString() : QString();
    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("buildlog"));
    QVERIFY(!intdir.isEmpty());
    // A relative intdir is resolved against the project's directory; absoluteFilePath() leaves an
    // absolute one as it is.
    QCOMPARE(QFileInfo(proposed).absolutePath(), QDir(project->directory()).absoluteFilePath(intdir));
    // The dialog was answered with "buildlog", so the log is expected in "buildlog.txt".
    QFile written(base + QStringLiteral(".txt"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), plain);
    written.close();

    // No to the replace question writes nothing.
    console->log(QStringLiteral("more"));
    {
        ModalAnswerChain answers({ModalAnswer::fileDialog(base + QStringLiteral(".txt")),
                                  ModalAnswer::clickButton(QMessageBox::No)});
        save->trigger();
        QCOMPARE(answers.answered(), 2);
        QVERIFY(answers.seen().value(1).contains("already exists"));
    }
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), plain);
    written.close();

    // A full device behind the chosen name: the warning, and the device stays a device.
    const QString full = dir.filePath(QStringLiteral("full.txt"));
    // On Linux /dev/full can be opened for writing, but writes to it fail as if the disk were
    // full. The link already exists under the chosen name, so the replace question comes as well
    // and three dialogs are answered.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), full));
    {
        ModalAnswerChain answers({ModalAnswer::fileDialog(full), ModalAnswer::clickButton(QMessageBox::Yes),
                                  ModalAnswer::clickButton(QMessageBox::Ok)});
        save->trigger();
        QCOMPARE(answers.answered(), 3);
        QVERIFY2(answers.seen().value(2).contains("The file could not be save."), qPrintable(answers.seen().join('|')));
    }
    // The result would be true if saving had put an ordinary file in place of the device.
    QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
}

// setProject(null) closes the property panel and hands null to both browsers, so that a deleted
// project is never reached.
void TestProjectView::nullProjectForgetsIt()
{
    auto* other = new QZStProject;
    other->create(dir.filePath(QStringLiteral("other/Other.gvp")));
    view->setProject(other);
    QCOMPARE(view->objectManager()->project(), other);
    view->setProject(nullptr);
    QVERIFY(!view->objectManager()->project());
    QVERIFY(!view->testManager()->project());
    // Deleted while the view lives on, so that any use of a project pointer it kept would hit
    // freed memory in the steps below.
    delete other;
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(view->sortCombo(), "activated", Q_ARG(int, i));
    QMenu* menu = view->projectPopup();
    showMenu(menu);
    // No answers are lined up here, so none of these commands may open a modal dialog without a
    // project; the test would block in it.
    for (const char* text : {"Refresh Files &Information", "Remove all &Dependencies", "Rebuild Project File &List",
                             "&Save build Log..."})
        entry(menu, QString::fromLatin1(text))->trigger();
    QCOMPARE(view->objectManager()->topLevelItemCount(), 0);
    QCOMPARE(view->testManager()->topLevelItemCount(), 0);
    // A project stored By Directory with the alphabetical flag shows so in the controls.
    project->setSortMethod(QZStProject::Alphabetically);
    project->setAlphabeticallySorted(true, false);
    // Gives the shared project back to the view, which the remaining tests expect.
    view->setProject(project);
    QCOMPARE(view->testManager()->project(), project);
    QCOMPARE(view->sortCombo()->currentText(), QStringLiteral("By Directory"));
    QVERIFY(view->sortButton()->isChecked());
    project->setAlphabeticallySorted(false, false);
}

void TestProjectView::withoutAHost()
{
    // Takes the host away while the first view still exists, so that only the view created below
    // is built without one.
    QZStData::initialize(nullptr, nullptr);
    {
        QZStProjectView plain;
        QVERIFY(!plain.projectPopup() && !plain.buildPopup() && !plain.buildToolBar());
        QCOMPARE(plain.tabWidget()->count(), 2);
        // A null menu must be accepted, since without a host there is none to fill.
        plain.projectMenu(nullptr);
    }
    QZStData::initialize(&host, nullptr);
    // Four menus of the window plus two of the first view: creating and destroying the other view
    // must not have removed any.
    QCOMPARE(host.window()->menuBar()->actions().size(), 6);
}

void TestProjectView::deletingRemovesEverything()
{
    QMainWindow* window = host.window();
    // QPointer turns null when its object is destroyed, which makes the deletion of the bar
    // visible afterwards.
    QPointer<QZStMWBuildToolBar> bar = view->buildToolBar();
    delete view;
    // Set to null so that cleanupTestCase() does not delete the view a second time.
    view = nullptr;
    // Only the window's own four menus may be left, in their first order.
    QCOMPARE(barTexts(window->menuBar()), (QStringList{"&File", "&Edit", "&View", "&Window"}));
    QVERIFY(!bar);
    QVERIFY(!QZStProjectStatusBar::projectStatusBar());
    QVERIFY(window->findChildren<QToolBar*>().isEmpty());
}

QTEST_MAIN(TestProjectView)
#include "tst_projectexplorer.moc"
