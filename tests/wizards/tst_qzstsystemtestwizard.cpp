// The System Testing Wizard's pages and its index-based Next and Back through the branches of
// an existing script, a new script and neither, with step 1's enabling, its overwrite question
// and the name of a new system-testing node.

#include "modalanswer.h"
#include "qzpathbox.h"
#include "qzpathitem.h"
#include "qzcommonwizardpages.h"
#include "qzstconfiguration.h"
#include "qzstnodefileref.h"
#include "qzstdata.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzprocess.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "qzstsystemtestwizard.h"
#include "qzstnodevirtualtester.h"
#include "qzstsystemtestingvirtualtesterframe.h"
#include "qzstvirtualtesterdeploymentframe.h"
#include "qzstvtesterdeploytbl.h"
#include "qzwizardpage.h"
#include "screenshot.h"
#include "teststudio.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QComboBox>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Drives the wizard through its own widgets: a test fills step 1, clicks Next and Back, and
// compares the current page's index with the expected one. An index is a page's place in creation
// order, so an existing script goes 0, 1, 2, 3, 6 and a new script 0, 1, 4, 5, 2, 3, 6. Analysis
// and generation run in the background, so results are read after waitForJob() or a timed check.
// Modal dialogs block their caller, so a ModalAnswer is armed before the action that opens one.
// init() and cleanup() give the tests a fresh directory, project and node.
class TestQZStSystemTestWizard : public QObject
{
    Q_OBJECT

    TestStudio _host;
    // Not reset in cleanup(), so the files outlive the project and its processes; the next init()
    // replaces the object, and that removes the old directory.
    std::unique_ptr<QTemporaryDir> _dir;
    // Made by init(), replaced by openSystemExample() and reset by cleanup().
    std::unique_ptr<QZStProject> _project;
    // Made with the project from init() and not deleted here. openSystemExample() puts another
    // project in place, so the tests that call it work on the node made by start() and leave this
    // pointer alone.
    QZStNodeSystemTesting* _node = nullptr;

    QString path(const QString& name) const { return _dir->path() + QLatin1Char('/') + name; }
    // Writes a small file and returns its path; an existing file is truncated. The default text
    // holds one typedef, so a header made without a text of its own gives the header analysis
    // exactly one type to find.
    QString touch(const QString& name, const QByteArray& text = "typedef int msg_t;\n")
    {
        // Lets nested names such as "a/b/x.h" work, since opening a file for writing does not
        // create its folders.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        // The local QFile closes, and so flushes, as the function returns; the caller can hand the
        // path to another process at once.
        return path(name);
    }
    // A copy of the system example, opened with the installed target packages.
    QString openSystemExample()
    {
        // GRAVIK_SOURCE_DIR has to be a string literal supplied by the build, because it is joined
        // to the next literal at compile time.
        const QString example = QStringLiteral(GRAVIK_SOURCE_DIR "/examples/system");
        const QString copy = path("system");
        // The folders come first: QFile::copy() does not create them and the copy of "api/order.c"
        // would fail.
        for (const char* dir : {"api", "tests"})
            QDir().mkpath(copy + QLatin1Char('/') + QLatin1String(dir));
        // One failed copy ends the helper with a null string, which the callers catch with
        // isEmpty() before they start the wizard.
        for (const char* file :
             {"system.gvp", "system.inf", "api/order.c", "api/order.h", "api/message.h", "tests/order.zsy"})
            if (!QFile::copy(example + QLatin1Char('/') + QLatin1String(file), copy + QLatin1Char('/') + QLatin1String(file)))
                return QString();
        // Paired with the terminate() in buildToVerdict(), which a test using this helper must
        // therefore reach. The packages are in place before the project is opened.
        if (!QZStTargetPackage::initialize(&_host, nullptr))
            return QString();
        // Destroys the project made by init(), so nothing from that project may be used from here
        // on.
        _project = std::make_unique<QZStProject>();
        _project->open(copy + QStringLiteral("/system.gvp"));
        return _project->isLoaded() ? copy : QString();
    }
    // Builds the node named `name`; its result, and the verdict of its report.
    void buildToVerdict(const QString& copy, const QString& name)
    {
        // A QVERIFY that fails in this helper marks the test as failed but returns from the helper
        // alone. Both callers make it their last statement, so nothing runs on after a failure.
        QZStNode* node = nullptr;
        for (QZStData* d : _project->childrenOfClass("QZStNodeSystemTesting", true))
            if (d->name() == name)
                node = qobject_cast<QZStNode*>(d);
        QVERIFY(node);
        // The spy is connected before build(), so that a finish reported from within that call is
        // recorded too.
        QSignalSpy built(node, &QZStNode::buildExecuteFinished);
        node->build();
        // QSignalSpy::wait() answers for signals that arrive while it waits; the count covers one
        // that had already come during build().
        QVERIFY(built.wait(120000) || built.count() == 1);
        // The finish signal is not taken as the end by itself: the target packages are terminated
        // only after the node has left its chain.
        QTRY_VERIFY_WITH_TIMEOUT(!node->isInChain(), 10000);
        // Comes before the checks on the result, so that a bad verdict does not leave the packages
        // initialized for the next test.
        QZStTargetPackage::terminate(&_host, nullptr);
        QCOMPARE(node->executionResult(), 0);
        QStringList verdicts;
        // The report is looked up by its name, node name plus ".zrd", in the whole copy, so the
        // test does not depend on the output folder's layout.
        QDirIterator reports(copy, {name + QStringLiteral(".zrd")}, QDir::Files, QDirIterator::Subdirectories);
        while (reports.hasNext()) {
            QFile f(reports.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            verdicts << QString::fromUtf8(f.readAll());
        }
        // The list holds whole report files, not only verdicts. Exactly one is required, since
        // with two it would be unclear which run is being judged.
        QCOMPARE(verdicts.size(), 1);
        // On failure the full report text is printed, which shows the step that went wrong.
        QVERIFY2(verdicts.first().contains(QLatin1String("state=\"ok\"")), qPrintable(verdicts.first()));
    }
    // Waits for the end of the job that the last Next started.
    static bool waitForJob(QZStSystemTestWizard& w)
    {
        // The wizard disables Next while a job runs, so an enabled Next marks its end. qWaitFor()
        // processes events, which the job needs to advance. True means ended, not succeeded, and
        // comes at once if no job is running; false means 30 seconds went by.
        return QTest::qWaitFor([&w] { return w.nextButton()->isEnabled(); }, 30000);
    }
    // Creation index, not the step number in the title: index 4 is the page titled "Step 3/7".
    int index(QZStSystemTestWizard& w) const { return w.indexOf(w.currentPage()); }
    // Lists the header through the interface box's own Add button and file dialog.
    void addInterface(QZStSystemTestWizard& w, const QString& header)
    {
        // Armed before the click, because click() does not return until the file dialog has been
        // closed.
        ModalAnswer answer(ModalAnswer::fileDialogs({header}));
        QVERIFY(w.interfaceBox->addButton());
        w.interfaceBox->addButton()->click();
        QVERIFY(answer.answered());
    }

private slots:
    void initTestCase()
    {
        // The message box tests compare their dialog title with this caption.
        _host.captionText = QStringLiteral("Test Studio");
        // The host is handed over once, before init() creates the first project.
        QZStData::initialize(&_host, nullptr);
    }
    // Runs after the last test while _host still exists, so QZStData is not left holding a pointer
    // to a destroyed member.
    void cleanupTestCase() { QZStData::initialize(nullptr, nullptr); }
    void init()
    {
        // Replacing the pointer deletes the previous test's directory; cleanup() has by then
        // dropped the project and killed the processes that used it.
        _dir = std::make_unique<QTemporaryDir>();
        _project = std::make_unique<QZStProject>();
        // The wizard's default script path is expected in this same directory, as
        // "testscript.zsy".
        _project->create(path("P.gvp"));
        // The configuration has to exist before it can be made the current one.
        _project->addConfiguration(QStringLiteral("Debug"));
        _project->setCurrentConfiguration(QStringLiteral("Debug"));
        // The script node's own failure boxes go to the console; the wizard's are answered.
        QZStProject::setModeBatch(true);
        // The name matters: uniqueNames() and the start() tests count on "sys" being taken.
        _node = new QZStNodeSystemTesting(QStringLiteral("sys"), _project.get(), nullptr);
    }
    void cleanup()
    {
        // A check that fails leaves its test early and may leave a dialog open. Dialogs are closed
        // before the project goes, since a wizard still open would refer to its nodes.
        ModalAnswer::closeAllModal();
        _project.reset();
        // Stops jobs that a test left running, so that none goes on into the next test.
        QZProcess::killAll();
        // Batch mode is a static setting, not part of the project, so destroying the project does
        // not undo it.
        QZStProject::setModeBatch(false);
    }

    // Qt Test runs these slots in the order declared here. One ending in _data supplies the rows
    // for the slot of the same name without that ending and is not a test itself.
    void pagesInOrder();
    void uniqueNames_data();
    void uniqueNames();
    void cancelledNameMakesNothing();
    void startNamesTheNodeAndCancelTakesItOut_data();
    void startNamesTheNodeAndCancelTakesItOut();
    void stepOneEnabling();
    void overwriteQuestion();
    void existingScriptRoad();
    void newScriptRoad();
    void neitherGoesToTheSummary();
    void scriptThatCannotBeMadeKeepsStepTwo();
    void format_data();
    void format();
    void typeDescription();
    void tickingNewOverAnExistingFileAsks();
    void headersWithoutTypedef();
    void secondPassReplacesTheScriptNode();
    void generationThatCannotStartFails();
    void apiNamesReachTheGenerationAsTyped();
    void startBindsTheCDescription();
    void newScriptOnTheSystemExample();
    void existingScriptOnTheSystemExample();
    void scriptWithASyntaxError();
    void cancelWhileTheAnalysisRuns();
};

// Fixes what a new wizard looks like before any input: page order, titles, default path, filters
// and disabled controls. The other tests rely on this page order through index().
void TestQZStSystemTestWizard::pagesInOrder()
{
    QZStSystemTestWizard w(_node);
    const QStringList names{"page_TestScript", "page_IncDir", "page_VT", "page_Deploy", "page_GenerateNew",
                            "page_GenerateNewResult", "page_End"};
    // Listed by page index, so the step numbers read 1, 2, 5, 6, 3, 4, 7.
    const QStringList titles{"Test Script Selection - Step 1/7", "Include Directories List - Step 2/7",
                             "Virtual Tester Driver Creation - Step 5/7", "Deployment Configuration - Step 6/7",
                             "Select Message and API - Step 3/7", "Generating New Test Script - Step 4/7",
                             "Test Generation Summary - Step 7/7"};
    QCOMPARE(w.pageCount(), 7);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(w.page(i)->objectName(), names.at(i));
        QCOMPARE(w.title(w.page(i)), titles.at(i));
    }
    QCOMPARE(w.windowTitle(), QString("System Testing Wizard"));
    QCOMPARE(w.objectName(), QString("System Testing Wizard"));
    QCOMPARE(w.defaultScriptPath(), path("testscript.zsy"));
    // Without a node to ask, the filter string is empty.
    QCOMPARE(QZStSystemTestWizard::_buildFilterString(nullptr), QString());
    QCOMPARE(w.scriptPathItem->filters(), (QStringList{"Test Script file (*.zsy)", "All files (*)"}));
    w.show();
    // No script and no header yet, so step 1 can neither list headers nor be left.
    QVERIFY(!w.nextButton()->isEnabled());
    QVERIFY(!w.interfaceGroupBox->isEnabled());
    // Drops the calls recorded so far, so that the arguments read below come from the Help click.
    _host.clearCalls();
    w.helpButton()->click();
    QCOMPARE(_host.lastArguments("openUrl"), (QStringList{"help://#activity-system-testing", "3", "1"}));
}

// The rows add to the node "sys" from init(), which is present in all of them.
void TestQZStSystemTestWizard::uniqueNames_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList{} << "other" << "other";
    // "sys" is taken by init() alone, and the numbering starts at 2, not 1.
    QTest::newRow("sys taken") << QStringList{} << "sys" << "sys2";
    QTest::newRow("sys and sys2 taken") << QStringList{"sys2"} << "sys" << "sys3";
    // Created out of order on purpose: sys, sys2 and sys3 are taken in whatever order they were
    // made, so the next free name is sys4.
    QTest::newRow("sys2 after sys3") << QStringList{"sys3", "sys2"} << "sys" << "sys4";
}

void TestQZStSystemTestWizard::uniqueNames()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, entered);
    QFETCH(QString, expected);
    // Constructing a node with the project has to be enough to register it there; uniqueNodeName()
    // is given nothing but the project.
    for (const QString& n : existing)
        new QZStNodeSystemTesting(n, _project.get(), nullptr);
    QCOMPARE(QZStSystemTestWizard::uniqueNodeName(_project.get(), entered), expected);
}

// Rejecting the name dialog must end start() before a node exists. The node from init() is in the
// count, hence the comparison with the number before the call rather than with zero.
void TestQZStSystemTestWizard::cancelledNameMakesNothing()
{
    const int before = _project->childrenOfClass("QZStNode", true).size();
    ModalAnswer answer(ModalAnswer::reject());
    QZStSystemTestWizard::start(_project.get(), nullptr, "stw", true);
    QVERIFY(answer.answered());
    QCOMPARE(_project->childrenOfClass("QZStNode", true).size(), before);
}

// "steps" is the number of Next clicks before the wizard is closed. Two clicks lead from index 0
// over 1 to 2, the page titled step 5, where a script node exists.
void TestQZStSystemTestWizard::startNamesTheNodeAndCancelTakesItOut_data()
{
    QTest::addColumn<bool>("finish");
    QTest::addColumn<int>("steps");
    QTest::newRow("cancel on step 1") << false << 0;
    QTest::newRow("cancel on step 5 with a script node") << false << 2;
    QTest::newRow("finish") << true << 0;
}

// The name dialog and then the wizard, each answered as the user does.
void TestQZStSystemTestWizard::startNamesTheNodeAndCancelTakesItOut()
{
    QFETCH(bool, finish);
    QFETCH(int, steps);
    // With "sys" from init() and this "sys2" taken, the entered "sys" has to become "sys3".
    new QZStNodeSystemTesting(QStringLiteral("sys2"), _project.get(), nullptr);
    const QString script = touch("s.zsy");
    const QString header = touch("h.h");
    // Declared out here because the wizard opens after the name dialog's callback has returned; an
    // answer local to that callback would be gone by then.
    std::unique_ptr<ModalAnswer> wizardAnswer;
    QString seenName;
    bool seenInProject = false;
    // The wizard's answer is armed inside this callback, so that it does not wait alongside the
    // name dialog's answer and meet the wrong dialog. Capturing by reference works because start()
    // returns only after both dialogs.
    ModalAnswer nameAnswer([&](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        QVERIFY(input);
        QCOMPARE(input->windowTitle(), QString("Create System Testing Node"));
        QCOMPARE(input->labelText(), QString("Name of the node:"));
        wizardAnswer = std::make_unique<ModalAnswer>([&, finish, steps](QWidget* shown) {
            auto* wizard = qobject_cast<QZStSystemTestWizard*>(shown);
            QVERIFY(wizard);
            // Fills the list directly, which avoids a third modal dialog inside the wizard.
            wizard->interfaceBox->additem({header}, true);
            wizard->scriptPathItem->lineEdit()->setText(script);
            for (int i = 0; i < steps; ++i)
                wizard->nextButton()->click();
            // Makes sure the second row really cancels with a script node in place; otherwise it
            // would test the same as the first row.
            if (steps == 2)
                QVERIFY(wizard->testScriptNode());
            // Name and membership are read now, because a cancel takes the node out of the
            // project.
            seenName = wizard->systemTestingNode()->name();
            seenInProject = _project->childrenOfClass("QZStNode", true).contains(wizard->systemTestingNode());
            // accept() is called directly, since the "finish" row is still on step 1 and not on
            // the page where Finish is shown.
            if (finish)
                wizard->accept();
            else
                wizard->reject();
        });
        // The text is entered last but one and accept() comes last, as that lets start() go on to
        // the wizard.
        input->setTextValue(QStringLiteral("sys"));
        input->accept();
    });
    QZStSystemTestWizard::start(_project.get(), nullptr, "stw", true);
    QVERIFY(nameAnswer.answered());
    QVERIFY(wizardAnswer && wizardAnswer->answered());
    QCOMPARE(seenName, QString("sys3"));
    QVERIFY(seenInProject);
    QStringList names;
    for (QZStData* n : _project->childrenOfClass("QZStNode", true))
        names << n->name();
    // One check covers both outcomes: after accept() the new node must be present, after reject()
    // it must be absent.
    QCOMPARE(names.contains("sys3"), finish);
    // A cancel removes the wizard's own node and leaves the neighbours alone.
    QVERIFY(names.contains("sys2"));
}

// Step 1 has two gates. An existing script file opens the header list; Next also needs a header in
// that list.
void TestQZStSystemTestWizard::stepOneEnabling()
{
    // Placed in a subfolder so that "scripts" can serve below as a path that exists but is a
    // directory.
    const QString script = touch("scripts/s.zsy");
    const QString header = touch("inc/a.h");
    QZStSystemTestWizard w(_node);
    w.show();
    QLineEdit* field = w.scriptPathItem->lineEdit();
    // Existing-script mode: a missing file or a directory keeps the list and Next disabled.
    field->setText(path("missing.zsy"));
    QVERIFY(!w.interfaceGroupBox->isEnabled());
    field->setText(path("scripts"));
    QVERIFY(!w.interfaceGroupBox->isEnabled());
    field->setText(script);
    QVERIFY(w.isUseExistingScript());
    QVERIFY(w.interfaceGroupBox->isEnabled());
    // The script alone is not enough, since the header list is still empty.
    QVERIFY(!w.nextButton()->isEnabled());
    addInterface(w, header);
    QVERIFY(w.nextButton()->isEnabled());
    // The header stays listed, so this shows that Next goes off for the missing script alone.
    field->clear();
    QVERIFY(!w.nextButton()->isEnabled());
    QVERIFY(!w.isUseExistingScript());
    // A new script fills the empty field with the default path.
    w.createNewCheckBox->setChecked(true);
    // The default file does not exist in the fresh directory, so no overwrite question comes up
    // here.
    QCOMPARE(field->text(), path("testscript.zsy"));
    QVERIFY(w.isCreateNewScript());
    QVERIFY(!w.isUseExistingScript());
    // Enabled at once: the header added earlier still counts, and a new script's file need not
    // exist.
    QVERIFY(w.nextButton()->isEnabled());
}

// In new-script mode, typing the path of an existing file asks first. No empties the field; Yes
// keeps the path, which then also becomes the default.
void TestQZStSystemTestWizard::overwriteQuestion()
{
    const QString script = touch("old.zsy");
    QZStSystemTestWizard w(_node);
    // Ticked before the path is typed. It fills in "testscript.zsy", which does not exist, so the
    // question comes from the typed path below.
    w.createNewCheckBox->setChecked(true);
    {
        // The braces end this answer's life before the next one is armed for the same question.
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::No));
        w.scriptPathItem->lineEdit()->setText(script);
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QString("Test Studio"));
        QCOMPARE(answer.dialogText(), QString("A Document with this Name already exists.\nDo you want to overwrite it?"));
    }
    QVERIFY(w.scriptPathItem->lineEdit()->text().isEmpty());
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Yes));
        w.scriptPathItem->lineEdit()->setText(script);
        QVERIFY(answer.answered());
    }
    QCOMPARE(w.scriptPathItem->lineEdit()->text(), script);
    QCOMPARE(w.defaultScriptPath(), script);
}

// Follows an existing script forward through indexes 0, 1, 2, 3, 6 and back again, including the
// deployment editor's removal and rebuilding.
void TestQZStSystemTestWizard::existingScriptRoad()
{
    // A real script and not the default typedef text, because step 5 analyses it.
    const QString script = touch("s.zsy", "INSTANCE a\nSCENARIO s\n  INSTANCE a\n  END\nEND\n");
    const QString a = touch("a/b/x.h");
    const QString b = touch("a/c/y.h");
    QZStSystemTestWizard w(_node);
    // "a/b" is already listed and is also the folder of the first header, which sets up the
    // duplicate check after Next.
    w.incDirBox->setList({path("inc"), path("a/b")});
    w.show();
    w.scriptPathItem->lineEdit()->setText(script);
    addInterface(w, a);
    addInterface(w, b);
    saveScreenshot(&w, QStringLiteral("systemtestwizard_step1"));
    w.nextButton()->click();
    QCOMPARE(index(w), 1);
    // The headers' folders are a/b and a/c. The first is already in the list, so just a/c is
    // appended and two entries become three.
    QCOMPARE(w.incDirBox->getList(), (QStringList{path("inc"), path("a/b"), path("a/c")}));
    QVERIFY(w.backButton()->isEnabled());
    saveScreenshot(&w, QStringLiteral("systemtestwizard_step2"));
    w.nextButton()->click();
    QCOMPARE(index(w), 2);
    // Checked before waiting: the analysis has started and holds Next back.
    QVERIFY(!w.nextButton()->isEnabled());
    QVERIFY(waitForJob(w));
    QVERIFY(!w.deployFrame);
    // The analysed script is handed to the tester editor; an existing script gets no tester.
    QVERIFY(w.vtFrame);
    QCOMPARE(w.vtStack->currentWidget(), w.vtFrame);
    QCOMPARE(w.vtFrame->driverList()->topLevelItemCount(), 0);
    // The node lets go of the output box once the job is over.
    QVERIFY(!w.testScriptNode()->outputView);
    saveScreenshot(&w, QStringLiteral("systemtestwizard_step5"));
    w.nextButton()->click();
    QCOMPARE(index(w), 3);
    // A QPointer turns null when the frame is destroyed, which is how the check after Back can
    // tell deletion from mere hiding.
    QPointer<QZStVirtualTesterDeploymentFrame> frame(w.deployFrame);
    QVERIFY(frame);
    QVERIFY(frame->isEnabled());
    // Back from step 6 drops the editor; the next visit builds it again.
    w.backButton()->click();
    QCOMPARE(index(w), 2);
    QVERIFY(frame.isNull());
    QVERIFY(!w.deployFrame);
    w.nextButton()->click();
    QVERIFY(w.deployFrame);
    saveScreenshot(&w, QStringLiteral("systemtestwizard_step6"));
    w.nextButton()->click();
    // Index 3 is followed by 6, since pages 4 and 5 belong to a new script.
    QCOMPARE(index(w), 6);
    QVERIFY(w.finishButton()->isVisible());
    QVERIFY(w.summaryText->toPlainText().contains("Virtual testers:"));
    QVERIFY(w.summaryText->toPlainText().contains(path("a/c")));
    saveScreenshot(&w, QStringLiteral("systemtestwizard_step7"));
    // Back retraces the road taken, so from 6 it goes to 3 and not to the neighbouring index 5.
    const QList<int> backs{3, 2, 1, 0};
    for (int expected : backs) {
        w.backButton()->click();
        QCOMPARE(index(w), expected);
    }
    QVERIFY(!w.backButton()->isEnabled());
    QVERIFY(w.nextButton()->isEnabled());
}

// The new-script road for real: header analysis, generation of the script and its API, the
// script analysis with its default tester, one default deployment row; a second generation
// over the script now written fails and leads to the summary.
void TestQZStSystemTestWizard::newScriptRoad()
{
    const QString header = touch("msg.h", "/* messages */\ntypedef struct {\n    int id;\n} order_msg;\n");
    const QString dir = QFileInfo(header).absolutePath();
    QZStSystemTestWizard w(_node);
    w.show();
    w.createNewCheckBox->setChecked(true);
    addInterface(w, header);
    // Entered without an extension; after Next the field reads "fresh.zsy".
    w.scriptPathItem->lineEdit()->setText(path("fresh"));
    w.nextButton()->click();
    QCOMPARE(index(w), 1);
    QCOMPARE(w.scriptPathItem->lineEdit()->text(), path("fresh.zsy"));
    w.nextButton()->click();
    QCOMPARE(index(w), 4);
    QVERIFY(!w.nextButton()->isEnabled());
    QVERIFY(waitForJob(w));
    QZStNodeSystemTestingScript* script = w.testScriptNode();
    QVERIFY(script);
    // After a successful analysis the form replaces the job's output; headersWithoutTypedef()
    // covers the opposite case.
    QCOMPARE(w.generateStack->currentWidget(), w.groupBoxAttr);
    QCOMPARE(w.comboBoxType->count(), 1);
    QCOMPARE(w.comboBoxType->currentText(), QString("order_msg"));
    QCOMPARE(w.typeLabelDesc->text(), QString("typedef struct {\n    int id;\n} order_msg;\n"));
    // Built from the script's base name: "fresh.zsy" gives "fresh" and then "fresh_api".
    QCOMPARE(w.lineEditApiBN->text(), QString("fresh_api"));
    QCOMPARE(w.lineEditApiPath->text(), dir);
    QZStConfiguration* configuration = script->currentConfiguration();
    QVERIFY(configuration);
    QCOMPARE(configuration->property("st_interface_files").toStringList(), QStringList{header});
    QCOMPARE(configuration->property("ge_user_incdir").toStringList(), QStringList{dir});
    saveScreenshot(&w, QStringLiteral("systemtestwizard_step3"));

    w.checkBoxInstance->setChecked(true);
    w.nextButton()->click();
    QCOMPARE(index(w), 5);
    QVERIFY(waitForJob(w));
    QVERIFY(w.isGenerationPassed());
    QCOMPARE(w.pageGenerateNewResult->statusText->text(), QString("Script generation passed"));
    QVERIFY(w.pageGenerateNewResult->testSettingsButton->isEnabled());
    QVERIFY(w.pageGenerateNewResult->logText->toPlainText().contains(path("fresh_api.c")));
    QVERIFY(QFile::exists(path("fresh_api.h")));
    // The generation appends the API directory without looking for duplicates. It is the header's
    // folder here, so the same path appears twice.
    QCOMPARE(configuration->property("ge_user_incdir").toStringList(), (QStringList{dir, dir}));
    saveScreenshot(&w, QStringLiteral("systemtestwizard_step4"));

    w.nextButton()->click();
    // From index 5 the road goes back to the lower index 2, the page titled step 5, and the
    // generated script is analysed there.
    QCOMPARE(index(w), 2);
    QVERIFY(waitForJob(w));
    QVERIFY(w.vtFrame);
    // A new script gets one default tester, named after the script, whereas existingScriptRoad()
    // finds none.
    QCOMPARE(w.vtFrame->driverList()->topLevelItemCount(), 1);
    QZStNodeVirtualTester* tester = script->getVT(QStringLiteral("fresh"));
    QVERIFY(tester);
    auto* api = qobject_cast<QZStNodeFileRef*>(tester->firstChild());
    QVERIFY(api);
    QCOMPARE(api->absolutePath(), path("fresh_api.c"));

    // One default deployment row, once.
    w.nextButton()->click();
    QCOMPARE(index(w), 3);
    QCOMPARE(w.deployFrame->table()->rowCount(), 1);
    // Back destroys the deployment editor and Next builds another, so this would show two rows if
    // the default were added on each visit.
    w.backButton()->click();
    w.nextButton()->click();
    QCOMPARE(w.deployFrame->table()->rowCount(), 1);
    w.nextButton()->click();
    QCOMPARE(index(w), 6);
    // Each summary section is a complete HTML fragment with its own opening and closing tags, so
    // this opening recurs four times in the expected text.
    const QString open = "<HTML><body><P><font face=Comic Sans MS color=#001681><b>";
    // The include directory is listed once although the configuration's property holds it twice by
    // now.
    QCOMPARE(w.summaryHtml, open + "Test script file:</b></font><P><dd>" + script->fileKey() + "<br></body></HTML>" + open +
                                "Interfaces files:</b></font><P><dd>" + header + "<br></body></HTML>" + open +
                                "Included directories:</b></font><P><dd>" + dir + "<br></body></HTML>" + open +
                                "Virtual testers:</b></font><P><dd>fresh<br></body></HTML>");

    // Back to step 4 and Next again: the script is no longer empty, the generation fails, the
    // include list grows once more and Next leads to the summary.
    w.backButton()->click();
    w.backButton()->click();
    w.backButton()->click();
    // Three Backs from 6 lead to 3, 2 and then 5: for a new script, index 5 comes before index 2.
    QCOMPARE(index(w), 5);
    w.backButton()->click();
    QCOMPARE(index(w), 4);
    w.nextButton()->click();
    QVERIFY(waitForJob(w));
    QVERIFY(!w.isGenerationPassed());
    QCOMPARE(w.pageGenerateNewResult->statusText->text(), QString("Script generation failed"));
    // The directory is appended even when the generation then fails, so the list grows with the
    // attempt and not with the success.
    QCOMPARE(configuration->property("ge_user_incdir").toStringList(), (QStringList{dir, dir, dir}));
    w.nextButton()->click();
    // A failed generation skips the tester and deployment pages: 5 is followed by 6, and Back
    // returns to 5.
    QCOMPARE(index(w), 6);
    QVERIFY(w.summaryHtml.contains("Virtual testers:</b></font><P><dd>fresh<br>"));
    w.backButton()->click();
    QCOMPARE(index(w), 5);
    // The tester from the first pass is still there and was not added a second time.
    QCOMPARE(_node->getVTList().size(), 1);

    // Test Settings accepted on step 4: the log is cleared and the generation runs again.
    {
        // The close is queued, so this callback returns before the dialog shuts. accept is called
        // by name because the callback sees a plain QWidget.
        ModalAnswer answer([](QWidget* d) { QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection); });
        w.pageGenerateNewResult->testSettingsButton->click();
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogClass(), QString("QZStSettingsDialog"));
    }
    QVERIFY(waitForJob(w));
    QVERIFY(!w.pageGenerateNewResult->logText->toPlainText().contains(path("fresh_api.c")));
    // Four entries in all: one from the header analysis and one from each of the three
    // generations.
    QCOMPARE(configuration->property("ge_user_incdir").toStringList(), (QStringList{dir, dir, dir, dir}));
}

// With a directory where the script node's environment file goes, the generation cannot start:
// it does not pass for a success on the status of the header analysis before it, and Next stays
// enabled.
void TestQZStSystemTestWizard::generationThatCannotStartFails()
{
    QZStSystemTestWizard w(_node);
    w.show();
    w.createNewCheckBox->setChecked(true);
    addInterface(w, touch("msg.h"));
    w.scriptPathItem->lineEdit()->setText(path("blocked.zsy"));
    w.nextButton()->click();
    QCOMPARE(index(w), 1);
    // The header analysis runs, then the environment file is blocked.
    w.nextButton()->click();
    QVERIFY(waitForJob(w));
    // One type found shows that the header analysis succeeded, so its status is the zero checked
    // next.
    QCOMPARE(w.comboBoxType->count(), 1);
    QZStNodeSystemTestingScript* script = w.testScriptNode();
    QCOMPARE(script->executionResult(), 0);
    // Creates a directory under the file's own name, so it cannot be opened as a file for writing.
    QVERIFY(QDir().mkpath(script->environmentFileName()));
    w.nextButton()->click();
    QCOMPARE(index(w), 5);
    // No waiting here: the failure must already be known when click() returns, as no job was
    // started that could enable Next later.
    QVERIFY(w.nextButton()->isEnabled());
    QVERIFY(!w.isGenerationPassed());
    QCOMPARE(w.pageGenerateNewResult->statusText->text(), QString("Script generation failed"));
    QVERIFY(w.pageGenerateNewResult->testSettingsButton->isEnabled());
    // Next then leads to the summary.
    w.nextButton()->click();
    QCOMPARE(index(w), 6);
}

// A base name and a directory holding quotes and backslashes reach the generation as typed.
void TestQZStSystemTestWizard::apiNamesReachTheGenerationAsTyped()
{
    const QString header = touch("msg.h", "typedef struct { int id; } order_msg;\n");
    // The apostrophe, the space and the backslash are characters that a shell or a quoted script
    // string could alter on the way.
    const QString dir = path("it's \\api");
    QVERIFY(QDir().mkpath(dir));
    QZStSystemTestWizard w(_node);
    w.show();
    w.createNewCheckBox->setChecked(true);
    addInterface(w, header);
    w.scriptPathItem->lineEdit()->setText(path("q.zsy"));
    w.nextButton()->click();
    w.nextButton()->click();
    QVERIFY(waitForJob(w));
    QCOMPARE(w.comboBoxType->currentText(), QString("order_msg"));
    // The characters are a, backslash, apostrophe, b and double quote.
    const QString base = QStringLiteral("a\\'b\"");
    w.lineEditApiBN->setText(base);
    w.lineEditApiPath->setText(dir);
    w.nextButton()->click();
    QVERIFY(waitForJob(w));
    // A double quote cannot be included: the generation refuses the name and writes nothing.
    QVERIFY(!w.isGenerationPassed());
    QVERIFY(!QFile::exists(dir + "/" + base + ".h"));
    // The script file exists from step 2 but is still empty, so the refusal came before anything
    // was written to it.
    QCOMPARE(QFileInfo(path("q.zsy")).size(), 0);
    w.backButton()->click();
    // The same name without its double quote; the backslash and the apostrophe stay and must pass.
    w.lineEditApiBN->setText(QStringLiteral("a\\'b"));
    // The generation needs an empty script file, as newScriptRoad() shows with its second run.
    QFile::resize(path("q.zsy"), 0);
    w.nextButton()->click();
    QVERIFY(waitForJob(w));
    QVERIFY(w.isGenerationPassed());
    QVERIFY(QFileInfo(dir + "/a\\'b.h").size() > 0);
    QVERIFY(QFileInfo(dir + "/a\\'b.c").size() > 0);
}

// Back to step 2 and on again: the script node is replaced, the node keeps one script child.
void TestQZStSystemTestWizard::secondPassReplacesTheScriptNode()
{
    const QString script = touch("s.zsy", "SCENARIO s\nEND\n");
    QZStSystemTestWizard w(_node);
    w.show();
    w.scriptPathItem->lineEdit()->setText(script);
    addInterface(w, touch("h.h"));
    w.nextButton()->click();
    w.nextButton()->click();
    QVERIFY(waitForJob(w));
    // Held in a QPointer so that the second pass can show that the first node was destroyed, not
    // just detached.
    QPointer<QZStNodeSystemTestingScript> first(w.testScriptNode());
    QVERIFY(first);
    w.backButton()->click();
    QCOMPARE(index(w), 1);
    w.nextButton()->click();
    QVERIFY(waitForJob(w));
    QVERIFY(first.isNull());
    QVERIFY(w.testScriptNode());
    // The replacement is counted on the parent as well, since a leftover script child would stay
    // in the project.
    QCOMPARE(_node->childrenOfClass("QZStNodeSystemTestingScript", false).size(), 1);
}

// A C++ configuration of the new node is bound to the C description of its package.
void TestQZStSystemTestWizard::startBindsTheCDescription()
{
    // The packages are initialized here and terminated after start(), as this test does not use
    // the helpers that do so.
    QVERIFY(QZStTargetPackage::initialize(&_host, nullptr));
    QZStTargetPackageList* installed = QZStTargetPackageList::installTargetPackages();
    QVERIFY(installed && installed->targetPackage("HostCpp"));
    _project->currentConfiguration()->init(*installed->targetPackage("HostCpp"));
    // Establishes the starting point: if the project were not set to C++ already, the "C" found at
    // the end would prove nothing.
    QCOMPARE(_project->currentConfiguration()->property("sourceLanguage").toString(), QString("CPP"));
    // Filled while the wizard is open and compared after start(), because reject() removes the
    // node whose configuration is read.
    QString language;
    QString ini;
    QString target;
    ModalAnswer nameAnswer([&](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        QVERIFY(input);
        // Allocated on the heap because it must outlive this callback; it is given to the test
        // object as a child, which deletes it at the end.
        auto* wizardAnswer = new ModalAnswer([&](QWidget* shown) {
            auto* wizard = qobject_cast<QZStSystemTestWizard*>(shown);
            QVERIFY(wizard);
            QZStConfiguration* c = wizard->systemTestingNode()->currentConfiguration();
            language = c->property("sourceLanguage").toString();
            ini = c->property("iniFileName").toString();
            target = c->property("targetPath").toString();
            wizard->reject();
        });
        wizardAnswer->setParent(this);
        input->setTextValue(QStringLiteral("cnode"));
        input->accept();
    });
    QZStSystemTestWizard::start(_project.get(), nullptr, "stw", true);
    // Comes before the comparisons, so that one that fails does not skip it.
    QZStTargetPackage::terminate(&_host, nullptr);
    QCOMPARE(language, QString("C"));
    QCOMPARE(ini, QString("tp_c.ini"));
    // The target package remains the C++ one; the language and the ini file are what change.
    QCOMPARE(target, QString("HostCpp"));
    // The project's own configuration keeps its language.
    QCOMPARE(_project->currentConfiguration()->property("sourceLanguage").toString(), QString("CPP"));
}

// As a user clicks, on a copy of the system example: a new script over the example's message
// header, its API generated, the default tester and deployment row; Finish; the node then
// builds and runs to its verdict.
void TestQZStSystemTestWizard::newScriptOnTheSystemExample()
{
    const QString copy = openSystemExample();
    QVERIFY(!copy.isEmpty());
    // A check that fails inside a callback returns from that callback alone. This flag is set as
    // the last step, so the check after start() catches a walk that stopped halfway.
    bool finished = false;
    ModalAnswer nameAnswer([&](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        QVERIFY(input);
        auto* wizardAnswer = new ModalAnswer([&](QWidget* shown) {
            auto* w = qobject_cast<QZStSystemTestWizard*>(shown);
            QVERIFY(w);
            w->createNewCheckBox->setChecked(true);
            w->interfaceBox->additem({copy + QStringLiteral("/api/message.h")}, true);
            // The copied example has no request.zsy, so the path raises no overwrite question.
            w->scriptPathItem->lineEdit()->setText(copy + QStringLiteral("/tests/request.zsy"));
            w->nextButton()->click();
            w->nextButton()->click();
            QVERIFY(waitForJob(*w));
            QCOMPARE(w->comboBoxType->currentText(), QString("order_request"));
            w->checkBoxInstance->setChecked(true);
            w->nextButton()->click();
            QVERIFY(waitForJob(*w));
            QVERIFY(w->isGenerationPassed());
            w->nextButton()->click();
            QVERIFY(waitForJob(*w));
            QVERIFY(w->vtFrame);
            w->nextButton()->click();
            QCOMPARE(w->deployFrame->table()->rowCount(), 1);
            w->nextButton()->click();
            QCOMPARE(w->indexOf(w->currentPage()), 6);
            w->finishButton()->click();
            finished = true;
        }, 60000);
        wizardAnswer->setParent(this);
        input->setTextValue(QStringLiteral("Request"));
        input->accept();
    });
    QZStSystemTestWizard::start(_project.get(), nullptr, "stw", true);
    QVERIFY(finished);
    // The name entered in the dialog also names the report, so "Request" leads to Request.zrd.
    buildToVerdict(copy, QStringLiteral("Request"));
}

// The example's own script through steps 1, 2, 5, 6 and 7: its two testers made on step 5 with
// the example's API, one deployment row each on step 6; Finish; the build meets at the
// rendezvous and gives an ok verdict.
void TestQZStSystemTestWizard::existingScriptOnTheSystemExample()
{
    const QString copy = openSystemExample();
    QVERIFY(!copy.isEmpty());
    bool finished = false;
    ModalAnswer nameAnswer([&](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        QVERIFY(input);
        auto* wizardAnswer = new ModalAnswer([&](QWidget* shown) {
            auto* w = qobject_cast<QZStSystemTestWizard*>(shown);
            QVERIFY(w);
            w->interfaceBox->additem({copy + QStringLiteral("/api/order.h")}, true);
            w->scriptPathItem->lineEdit()->setText(copy + QStringLiteral("/tests/order.zsy"));
            w->nextButton()->click();
            QCOMPARE(w->indexOf(w->currentPage()), 1);
            w->nextButton()->click();
            QCOMPARE(w->indexOf(w->currentPage()), 2);
            QVERIFY(waitForJob(*w));
            QVERIFY(w->vtFrame);
            QCOMPARE(w->vtFrame->driverList()->topLevelItemCount(), 0);
            // Set before the testers are added, so that both are made with the example's API
            // source.
            w->vtFrame->setDefaultApi({copy + QStringLiteral("/api/order.c")});
            for (const QString& name : {QStringLiteral("client"), QStringLiteral("server")}) {
                QVERIFY(w->vtFrame->addVT(name));
                QTreeWidget* list = w->vtFrame->driverList();
                const QList<QTreeWidgetItem*> rows = list->findItems(name, Qt::MatchExactly);
                QCOMPARE(rows.size(), 1);
                // setInstance() is given no tester, so the row just added is made current first.
                list->setCurrentItem(rows.first());
                w->vtFrame->setInstance(name);
            }
            w->nextButton()->click();
            QCOMPARE(w->indexOf(w->currentPage()), 3);
            QZStVirtualTesterDeploymentTable* table = w->deployFrame->table();
            // No default row appears here, unlike for a new script, so both rows are added below.
            QCOMPARE(table->rowCount(), 0);
            const QStringList names{QStringLiteral("client"), QStringLiteral("server")};
            for (int row = 0; row < 2; ++row) {
                QMetaObject::invokeMethod(w->deployFrame, "newvt");
                // The tester and its instance carry the same name, so one text is looked up in
                // both columns: "client" in row 0 and "server" in row 1.
                for (int column : {int(QZStVirtualTesterDeploymentTable::Driver),
                                   int(QZStVirtualTesterDeploymentTable::Instance)}) {
                    QComboBox* combo = table->comboBox(row, column);
                    QVERIFY(combo);
                    const int i = combo->findText(names.at(row));
                    QVERIFY2(i >= 0, qPrintable(names.at(row)));
                    combo->setCurrentIndex(i);
                    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice
                    // made by the user, so the signal is sent by hand.
                    emit combo->activated(i);
                }
            }
            QCOMPARE(table->cellText(1, QZStVirtualTesterDeploymentTable::Instance), QString("server"));
            w->nextButton()->click();
            QCOMPARE(w->indexOf(w->currentPage()), 6);
            QVERIFY(w->summaryHtml.contains("<dd>client<br><dd>server<br>"));
            w->finishButton()->click();
            finished = true;
        }, 60000);
        wizardAnswer->setParent(this);
        input->setTextValue(QStringLiteral("Orders"));
        input->accept();
    });
    QZStSystemTestWizard::start(_project.get(), nullptr, "stw", true);
    QVERIFY(finished);
    buildToVerdict(copy, QStringLiteral("Orders"));
}

// A header with a function and no typedef gives the analysis nothing to offer. The wizard reports
// it and stays on the page, and both Next and Back remain usable.
void TestQZStSystemTestWizard::headersWithoutTypedef()
{
    const QString header = touch("f.h", "int f(void);\n");
    QZStSystemTestWizard w(_node);
    w.show();
    w.createNewCheckBox->setChecked(true);
    addInterface(w, header);
    w.scriptPathItem->lineEdit()->setText(path("n.zsy"));
    w.nextButton()->click();
    // The box appears when the analysis ends, after click() has returned. The answer is therefore
    // given 30 seconds, and the check below polls instead of looking once.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok), 30000);
    w.nextButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
    QCOMPARE(answer.dialogText(), QString("Unable to analyse the header files"));
    QCOMPARE(answer.dialogTitle(), QString("Test Studio"));
    // The form stays usable: Next is there and the output is kept.
    QCOMPARE(index(w), 4);
    QVERIFY(w.nextButton()->isEnabled());
    QCOMPARE(w.comboBoxType->count(), 0);
    // The job's output stays in front of the form, so the user can read why nothing was found.
    QCOMPARE(w.generateStack->currentWidget(), w.generateOutput);
    w.backButton()->click();
    QCOMPARE(index(w), 1);
}

// A script that cannot be analysed is reported, yet it does not block the road: no tester editor
// is built, the output stays visible and Next still leads to step 6.
void TestQZStSystemTestWizard::scriptWithASyntaxError()
{
    const QString script = touch("bad.zsy", "SCENARIO\n  CALL\n");
    QZStSystemTestWizard w(_node);
    w.show();
    w.scriptPathItem->lineEdit()->setText(script);
    addInterface(w, touch("h.h"));
    w.nextButton()->click();
    // Armed before the click for a box that opens once the analysis has ended.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok), 30000);
    w.nextButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
    QCOMPARE(answer.dialogText(), "Unable to analyze the script file: " + w.testScriptNode()->fileKey() + "\n");
    QCOMPARE(index(w), 2);
    QVERIFY(w.nextButton()->isEnabled());
    QVERIFY(!w.vtFrame);
    QCOMPARE(w.vtStack->currentWidget(), w.vtOutput);
    // Next builds the deployment editor without an analysis.
    w.nextButton()->click();
    QCOMPARE(index(w), 3);
    QVERIFY(w.deployFrame);
}

// Cancel while the header analysis runs: the job resumes nothing and writes into no freed box.
void TestQZStSystemTestWizard::cancelWhileTheAnalysisRuns()
{
    const QString header = touch("msg.h");
    // Declared outside the block so that it can still be checked after the wizard has been
    // destroyed.
    QPointer<QZStNodeSystemTestingScript> script;
    {
        QZStSystemTestWizard w(_node);
        w.show();
        w.createNewCheckBox->setChecked(true);
        addInterface(w, header);
        w.scriptPathItem->lineEdit()->setText(path("c.zsy"));
        w.nextButton()->click();
        w.nextButton()->click();
        // Deliberately not followed by a wait: the cancel has to meet a job that is still running.
        QVERIFY(!w.nextButton()->isEnabled());
        script = w.testScriptNode();
        QVERIFY(script);
        QCOMPARE(script->outputView.data(), w.generateOutput);
        w.reject();
        // The node must let go of the output box on cancel, because the box is destroyed with the
        // wizard while the job writes on.
        QVERIFY(!script->outputView);
    }
    // Cancelling leaves the script node alive; the running job needs it to report its end.
    QVERIFY(script);
    // Waiting for this signal lets the job finish with the wizard gone, so a handler that still
    // touched the wizard would show up here.
    QSignalSpy ended(script.data(), &QZStNodeSystemTestingScript::analyseHeader);
    QVERIFY(ended.wait(30000));
}

// Opens step 2 directly with step 1 untouched, so neither an existing nor a new script is chosen
// and Next goes from index 1 straight to 6.
void TestQZStSystemTestWizard::neitherGoesToTheSummary()
{
    QZStSystemTestWizard w(_node);
    w.show();
    w.showPage(w.pageIncDir);
    w.nextButton()->click();
    QCOMPARE(index(w), 6);
    QVERIFY(w.summaryText->toPlainText().contains("Included directories:"));
    // The heading is missing altogether here, whereas existingScriptRoad() shows it even with no
    // tester listed.
    QVERIFY(!w.summaryText->toPlainText().contains("Virtual testers:"));
    w.backButton()->click();
    QCOMPARE(index(w), 1);
}

// The script file is made on leaving step 2, so a bad path passes step 1 and fails later. The
// wizard must then stay on step 2 without a script node and work again once the path is corrected.
void TestQZStSystemTestWizard::scriptThatCannotBeMadeKeepsStepTwo()
{
    const QString header = touch("x.h");
    // A regular file, so "blocker/s.zsy" asks for a folder that cannot exist.
    touch("blocker");
    QZStSystemTestWizard w(_node);
    w.show();
    w.createNewCheckBox->setChecked(true);
    addInterface(w, header);
    // Its folder is a file: the script cannot be made.
    const QString bad = path("blocker/s.zsy");
    w.scriptPathItem->lineEdit()->setText(bad);
    w.nextButton()->click();
    QCOMPARE(index(w), 1);
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        w.nextButton()->click();
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogText(), "Unable to create the test script " + bad);
    }
    QCOMPARE(index(w), 1);
    QVERIFY(!w.testScriptNode());
    w.backButton()->click();
    w.scriptPathItem->lineEdit()->setText(path("good.zsy"));
    w.nextButton()->click();
    w.nextButton()->click();
    QCOMPARE(index(w), 4);
    QVERIFY(w.testScriptNode());
    // The file was created by the Next from step 2; nothing in this test wrote it.
    QVERIFY(QFile::exists(path("good.zsy")));
    QVERIFY(waitForJob(w));
    QCOMPARE(w.testScriptNode()->parent(), _node);
}

// The reverse order of overwriteQuestion(): the path is there first and ticking the box raises the
// question. No empties the field but must leave the file on disk.
void TestQZStSystemTestWizard::tickingNewOverAnExistingFileAsks()
{
    const QString script = touch("demo.zsy");
    QZStSystemTestWizard w(_node);
    w.scriptPathItem->lineEdit()->setText(script);
    QVERIFY(w.isUseExistingScript());
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::No));
    w.createNewCheckBox->setChecked(true);
    QVERIFY(answer.answered());
    QVERIFY(w.scriptPathItem->lineEdit()->text().isEmpty());
    // With the path gone the wizard is not in existing-script mode either, although the file still
    // exists.
    QVERIFY(!w.isUseExistingScript());
    QVERIFY(QFile::exists(script));
}

void TestQZStSystemTestWizard::format_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << 0 << "";
    QTest::newRow("three") << 3 << "l1\nl2\nl3\n";
    // Ten is the largest count shown in full; one more line starts the shortening.
    QTest::newRow("ten kept whole") << 10 << "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\n";
    // The first four and the last five lines are kept around "...". For eleven lines this drops l5
    // and l6, so the output is ten lines long.
    QTest::newRow("eleven") << 11 << "l1\nl2\nl3\nl4\n...\nl7\nl8\nl9\nl10\nl11\n";
    QTest::newRow("thirty") << 30 << "l1\nl2\nl3\nl4\n...\nl26\nl27\nl28\nl29\nl30\n";
}

void TestQZStSystemTestWizard::format()
{
    QFETCH(int, count);
    QFETCH(QString, expected);
    QStringList lines;
    // The lines carry no line ends; format() adds one after each, including the last.
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("l%1").arg(i);
    QCOMPARE(QZStSystemTestWizard::format(lines), expected);
}

void TestQZStSystemTestWizard::typeDescription()
{
    QFile h(path("m.h"));
    QVERIFY(h.open(QIODevice::WriteOnly));
    h.write("#pragma once\n\ntypedef struct {\n  int id;\n} msg_t;\n");
    h.close();
    QZStSystemTestWizard w(_node);
    QCOMPARE(w.typeLabelDesc->text(), QString("Type Description...\n"));
    // Set directly, without an analysis. The two numbers are the first and last line of the type
    // in its file; the first entry names a file that does not exist.
    w.typedefList = {TypedefNode{QStringLiteral("gone_t"), path("nothere.h"), 1, 2},
                     TypedefNode{QStringLiteral("msg_t"), path("m.h"), 3, 5}};
    w.typeSelected(QStringLiteral("msg_t"));
    QCOMPARE(w.typeLabelDesc->text(), QString("typedef struct {\n  int id;\n} msg_t;\n"));
    w.typeSelected(QStringLiteral("gone_t"));
    // An unreadable file brings back the placeholder and not the text of the type chosen before.
    QCOMPARE(w.typeLabelDesc->text(), QString("Type Description...\n"));
    // The adaptation layer has no INSTANCE blocks.
    w.apiSelected(1);
    QVERIFY(!w.checkBoxInstance->isEnabled());
    QCOMPARE(w.apiStack->currentWidget(), w.apiAdaptationBox);
    w.apiSelected(0);
    QVERIFY(w.checkBoxInstance->isEnabled());
    QCOMPARE(w.apiStack->currentWidget(), w.apiGeneratedBox);
}

// Supplies main() with the application object that the widgets need. The moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestQZStSystemTestWizard)
#include "tst_qzstsystemtestwizard.moc"
