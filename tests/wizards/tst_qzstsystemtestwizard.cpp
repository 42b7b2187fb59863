// The System Testing Wizard's pages and its index-based Next and Back through the branches of
// an existing script, a new script and neither, with step 1's enabling, its overwrite question
// and the name of a new system-testing node.

#include "modalanswer.h"
#include "qzpathbox.h"
#include "qzpathitem.h"
#include "qzstdata.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstproject.h"
#include "qzstsystemtestwizard.h"
#include "qzstvirtualtesterdeploymentframe.h"
#include "qzwizardpage.h"
#include "screenshot.h"
#include "teststudio.h"

#include <QCheckBox>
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

class TestQZStSystemTestWizard : public QObject
{
    Q_OBJECT

    TestStudio _host;
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<QZStProject> _project;
    QZStNodeSystemTesting* _node = nullptr;

    QString path(const QString& name) const { return _dir->path() + QLatin1Char('/') + name; }
    QString touch(const QString& name)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write("typedef int msg_t;\n");
        return path(name);
    }
    int index(QZStSystemTestWizard& w) const { return w.indexOf(w.currentPage()); }
    // Lists the header through the interface box's own Add button and file dialog.
    void addInterface(QZStSystemTestWizard& w, const QString& header)
    {
        ModalAnswer answer(ModalAnswer::fileDialogs({header}));
        QVERIFY(w.interfaceBox->addButton());
        w.interfaceBox->addButton()->click();
        QVERIFY(answer.answered());
    }

private slots:
    void initTestCase()
    {
        _host.captionText = QStringLiteral("Test Studio");
        QZStData::initialize(&_host, nullptr);
    }
    void cleanupTestCase() { QZStData::initialize(nullptr, nullptr); }
    void init()
    {
        _dir = std::make_unique<QTemporaryDir>();
        _project = std::make_unique<QZStProject>();
        _project->create(path("P.gvp"));
        _node = new QZStNodeSystemTesting(QStringLiteral("sys"), _project.get(), nullptr);
    }
    void cleanup()
    {
        ModalAnswer::closeAllModal();
        _project.reset();
    }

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
};

void TestQZStSystemTestWizard::pagesInOrder()
{
    QZStSystemTestWizard w(_node);
    const QStringList names{"page_TestScript", "page_IncDir", "page_VT", "page_Deploy", "page_GenerateNew",
                            "page_GenerateNewResult", "page_End"};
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
    QCOMPARE(QZStSystemTestWizard::_buildFilterString(nullptr), QString());
    QCOMPARE(w.scriptPathItem->filters(), (QStringList{"Test Script file (*.zsy)", "All files (*)"}));
    w.show();
    QVERIFY(!w.nextButton()->isEnabled());
    QVERIFY(!w.interfaceGroupBox->isEnabled());
    _host.clearCalls();
    w.helpButton()->click();
    QCOMPARE(_host.lastArguments("openUrl"), (QStringList{"help://#activity-system-testing", "3", "1"}));
}

void TestQZStSystemTestWizard::uniqueNames_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList{} << "other" << "other";
    QTest::newRow("sys taken") << QStringList{} << "sys" << "sys2";
    QTest::newRow("sys and sys2 taken") << QStringList{"sys2"} << "sys" << "sys3";
    QTest::newRow("sys2 after sys3") << QStringList{"sys3", "sys2"} << "sys" << "sys4";
}

void TestQZStSystemTestWizard::uniqueNames()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, entered);
    QFETCH(QString, expected);
    for (const QString& n : existing)
        new QZStNodeSystemTesting(n, _project.get(), nullptr);
    QCOMPARE(QZStSystemTestWizard::uniqueNodeName(_project.get(), entered), expected);
}

void TestQZStSystemTestWizard::cancelledNameMakesNothing()
{
    const int before = _project->childrenOfClass("QZStNode", true).size();
    ModalAnswer answer(ModalAnswer::reject());
    QZStSystemTestWizard::start(_project.get(), nullptr, "stw", true);
    QVERIFY(answer.answered());
    QCOMPARE(_project->childrenOfClass("QZStNode", true).size(), before);
}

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
    new QZStNodeSystemTesting(QStringLiteral("sys2"), _project.get(), nullptr);
    const QString script = touch("s.zsy");
    const QString header = touch("h.h");
    std::unique_ptr<ModalAnswer> wizardAnswer;
    QString seenName;
    bool seenInProject = false;
    ModalAnswer nameAnswer([&](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        QVERIFY(input);
        QCOMPARE(input->windowTitle(), QString("Create System Testing Node"));
        QCOMPARE(input->labelText(), QString("Name of the node:"));
        wizardAnswer = std::make_unique<ModalAnswer>([&, finish, steps](QWidget* shown) {
            auto* wizard = qobject_cast<QZStSystemTestWizard*>(shown);
            QVERIFY(wizard);
            wizard->interfaceBox->additem({header}, true);
            wizard->scriptPathItem->lineEdit()->setText(script);
            for (int i = 0; i < steps; ++i)
                wizard->nextButton()->click();
            if (steps == 2)
                QVERIFY(wizard->testScriptNode());
            seenName = wizard->systemTestingNode()->name();
            seenInProject = _project->childrenOfClass("QZStNode", true).contains(wizard->systemTestingNode());
            if (finish)
                wizard->accept();
            else
                wizard->reject();
        });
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
    QCOMPARE(names.contains("sys3"), finish);
    QVERIFY(names.contains("sys2"));
}

void TestQZStSystemTestWizard::stepOneEnabling()
{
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
    QVERIFY(!w.nextButton()->isEnabled());
    addInterface(w, header);
    QVERIFY(w.nextButton()->isEnabled());
    field->clear();
    QVERIFY(!w.nextButton()->isEnabled());
    QVERIFY(!w.isUseExistingScript());
    // A new script fills the empty field with the default path.
    w.createNewCheckBox->setChecked(true);
    QCOMPARE(field->text(), path("testscript.zsy"));
    QVERIFY(w.isCreateNewScript());
    QVERIFY(!w.isUseExistingScript());
    QVERIFY(w.nextButton()->isEnabled());
}

void TestQZStSystemTestWizard::overwriteQuestion()
{
    const QString script = touch("old.zsy");
    QZStSystemTestWizard w(_node);
    w.createNewCheckBox->setChecked(true);
    {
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

void TestQZStSystemTestWizard::existingScriptRoad()
{
    const QString script = touch("s.zsy");
    const QString a = touch("a/b/x.h");
    const QString b = touch("a/c/y.h");
    QZStSystemTestWizard w(_node);
    w.incDirBox->setList({path("inc"), path("a/b")});
    w.show();
    w.scriptPathItem->lineEdit()->setText(script);
    addInterface(w, a);
    addInterface(w, b);
    saveScreenshot(&w, QStringLiteral("systemtestwizard_step1"));
    w.nextButton()->click();
    QCOMPARE(index(w), 1);
    QCOMPARE(w.incDirBox->getList(), (QStringList{path("inc"), path("a/b"), path("a/c")}));
    QVERIFY(w.backButton()->isEnabled());
    saveScreenshot(&w, QStringLiteral("systemtestwizard_step2"));
    w.nextButton()->click();
    QCOMPARE(index(w), 2);
    QVERIFY(!w.deployFrame);
    w.nextButton()->click();
    QCOMPARE(index(w), 3);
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
    QCOMPARE(index(w), 6);
    QVERIFY(w.finishButton()->isVisible());
    QVERIFY(w.summaryText->toPlainText().contains("Virtual testers:"));
    QVERIFY(w.summaryText->toPlainText().contains(path("a/c")));
    saveScreenshot(&w, QStringLiteral("systemtestwizard_step7"));
    const QList<int> backs{3, 2, 1, 0};
    for (int expected : backs) {
        w.backButton()->click();
        QCOMPARE(index(w), expected);
    }
    QVERIFY(!w.backButton()->isEnabled());
    QVERIFY(w.nextButton()->isEnabled());
}

void TestQZStSystemTestWizard::newScriptRoad()
{
    const QString header = touch("x.h");
    QZStSystemTestWizard w(_node);
    w.show();
    w.createNewCheckBox->setChecked(true);
    addInterface(w, header);
    w.scriptPathItem->lineEdit()->setText(path("fresh"));
    w.nextButton()->click();
    QCOMPARE(index(w), 1);
    QCOMPARE(w.scriptPathItem->lineEdit()->text(), path("fresh.zsy"));
    w.nextButton()->click();
    QCOMPARE(index(w), 4);
    saveScreenshot(&w, QStringLiteral("systemtestwizard_step3"));
    w.nextButton()->click();
    QCOMPARE(index(w), 5);
    saveScreenshot(&w, QStringLiteral("systemtestwizard_step4"));
    // A failed generation leads to the summary, and Back from it to step 4.
    QVERIFY(!w.isGenerationPassed());
    w.nextButton()->click();
    QCOMPARE(index(w), 6);
    QVERIFY(w.summaryText->toPlainText().contains("Virtual testers:"));
    w.backButton()->click();
    QCOMPARE(index(w), 5);
    w.backButton()->click();
    QCOMPARE(index(w), 4);
    w.backButton()->click();
    QCOMPARE(index(w), 1);
}

void TestQZStSystemTestWizard::neitherGoesToTheSummary()
{
    QZStSystemTestWizard w(_node);
    w.show();
    w.showPage(w.pageIncDir);
    w.nextButton()->click();
    QCOMPARE(index(w), 6);
    QVERIFY(w.summaryText->toPlainText().contains("Included directories:"));
    QVERIFY(!w.summaryText->toPlainText().contains("Virtual testers:"));
    w.backButton()->click();
    QCOMPARE(index(w), 1);
}

void TestQZStSystemTestWizard::scriptThatCannotBeMadeKeepsStepTwo()
{
    const QString header = touch("x.h");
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
    QVERIFY(QFile::exists(path("good.zsy")));
    QCOMPARE(w.testScriptNode()->parent(), _node);
}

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
    QVERIFY(!w.isUseExistingScript());
    QVERIFY(QFile::exists(script));
}

void TestQZStSystemTestWizard::format_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << 0 << "";
    QTest::newRow("three") << 3 << "l1\nl2\nl3\n";
    QTest::newRow("ten kept whole") << 10 << "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\n";
    QTest::newRow("eleven") << 11 << "l1\nl2\nl3\nl4\n...\nl7\nl8\nl9\nl10\nl11\n";
    QTest::newRow("thirty") << 30 << "l1\nl2\nl3\nl4\n...\nl26\nl27\nl28\nl29\nl30\n";
}

void TestQZStSystemTestWizard::format()
{
    QFETCH(int, count);
    QFETCH(QString, expected);
    QStringList lines;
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
    w.typedefList = {TypedefNode{QStringLiteral("gone_t"), path("nothere.h"), 1, 2},
                     TypedefNode{QStringLiteral("msg_t"), path("m.h"), 3, 5}};
    w.typeSelected(QStringLiteral("msg_t"));
    QCOMPARE(w.typeLabelDesc->text(), QString("typedef struct {\n  int id;\n} msg_t;\n"));
    w.typeSelected(QStringLiteral("gone_t"));
    QCOMPARE(w.typeLabelDesc->text(), QString("Type Description...\n"));
    // The adaptation layer has no INSTANCE blocks.
    w.apiSelected(1);
    QVERIFY(!w.checkBoxInstance->isEnabled());
    QCOMPARE(w.apiStack->currentWidget(), w.apiAdaptationBox);
    w.apiSelected(0);
    QVERIFY(w.checkBoxInstance->isEnabled());
    QCOMPARE(w.apiStack->currentWidget(), w.apiGeneratedBox);
}

QTEST_MAIN(TestQZStSystemTestWizard)
#include "tst_qzstsystemtestwizard.moc"
