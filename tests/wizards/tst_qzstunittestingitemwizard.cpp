// The component testing item wizard on a work copy of the calc example, offscreen, clicked as a
// user does: run through the test action of calc_add, the proposed names, the include directory,
// the summary's rich text, StartUnitTesting.pl on page 3, Finish and the test node it announces,
// built and run with a verdict; a C++ method and a Java class likewise. Also the name refusals,
// the Back question, the language change through "Test Settings...", the Java harness
// directories and Cancel on every page.

#include "calcwizardtest.h"
#include "modalanswer.h"
#include "propertyeditoredit.h"
#include "qzcommonwizardpages.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstfileanalyse.h"
#include "qzstnodejavatesting.h"
#include "qzstnodeobjecttesting.h"
#include "qzstnodeunittesting.h"
#include "qzstnodeunittestingscript.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstprojectprefgeneral.h"
#include "qzststartconfiguration.h"
#include "qzststartjavatesting.h"
#include "qzststartobjecttesting.h"
#include "qzststartsettingspage.h"
#include "qzststartunittesting.h"
#include "qzsttargetpackage.h"
#include "qzsttestedtag.h"
#include "qzstunittestingitemwizard.h"
#include "screenshot.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// Drives the component testing wizard on a temporary calc project and checks what it leaves
// behind: the test node, its configuration, the generated script and the verdict of a build. Each
// test gets an analysed tag from element(), opens the wizard on it with openWizard() or through
// the tag's own test action, then clicks its buttons. A message box blocks the click that opens
// it, so a ModalAnswer has to exist before that click. The tests share one project: init() records
// its top children and cleanup() undoes additions and configuration changes. The project's
// language has to be set before a wizard is opened, because the wizard picks its node type from
// it.
class TestQZStUnitTestingItemWizard : public CalcWizardTest
{
    Q_OBJECT

    using Wizard = std::unique_ptr<QZStUnitTestingItemWizard>;

    // The project's entry of the file, analysed.
    QZStFile* tagged(const QString& path)
    {
        // One path must give exactly one entry. An empty or longer list makes the helper return
        // null, which element() passes on to its caller.
        const QList<QZStFile*> files = project->addFiles(QStringList{path});
        if (files.size() != 1)
            return nullptr;
        QZStFileAnalyse analyse(files, false, false, true);
        QSignalSpy done(&analyse, &QZStFileAnalyse::analyseFinished);
        // The spy is connected before start(), so an analysis that ends inside start() is still
        // recorded.
        analyse.start();
        // The spy is looked at before waiting: QSignalSpy::wait() only returns true for a further
        // emission, so waiting after the signal had already come would last the full 60 seconds
        // and then report a failure.
        if (done.isEmpty() && !done.wait(60000))
            return nullptr;
        return files.first();
    }
    // An empty name asks for the file's own tag. Otherwise functions are searched before classes
    // and the first exact match wins, so a function hides a class of the same name. Null means
    // that the file could not be analysed or holds no such name.
    QZStATag* element(const QString& file, const QString& name)
    {
        QZStFile* f = tagged(src(file));
        if (!f)
            return nullptr;
        if (name.isEmpty())
            return f;
        // The file is analysed again on each call, so a tag is best fetched close to its use and
        // not kept across another call for the same file.
        QList<QZStATag*> all = f->functions(true);
        all << f->classes(true, true);
        for (QZStATag* t : all)
            if (t->name() == name)
                return t;
        return nullptr;
    }
    // The caller owns the wizard through the unique_ptr, and an early return from a failed check
    // destroys it too. Null means that the window was not exposed in time, so callers check the
    // result before using it.
    Wizard openWizard(QZStATag* tag)
    {
        Wizard w(new QZStUnitTestingItemWizard(tag, nullptr, "UT Item Wizard"));
        // Shown without modality, so that the only modal widgets are the boxes it opens.
        w->setModal(false);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }
    // Asks the project each time instead of keeping a pointer, so the helpers work on whichever
    // configuration is current at the call.
    QZStConfiguration* projectConfiguration() const { return project->currentConfiguration(); }
    // The project's language (and target package) for the wizards made after it.
    void setProjectLanguage(const QString& language, const QString& target)
    {
        // The values go into the project's own configuration and would reach later tests;
        // cleanup() unsets these three properties again.
        QZStConfiguration* c = projectConfiguration();
        c->setProperty(QStringLiteral("sourceLanguage"), language);
        c->setProperty(QStringLiteral("targetPath"), target);
        c->setProperty(QStringLiteral("targetPathAsRelative"), false);
    }
    // "Test Settings..." of page 1 accepted after the test node's configuration took `language`.
    void changeLanguage(QZStUnitTestingItemWizard* w, const QString& language, const QString& target)
    {
        QZStConfiguration* c = w->node()->currentConfiguration();
        c->setProperty(QStringLiteral("sourceLanguage"), language);
        c->setProperty(QStringLiteral("targetPath"), target);
        c->setProperty(QStringLiteral("targetPathAsRelative"), false);
        ModalAnswer answer(ModalAnswer::accept());
        click(w->page1TestSettingsButton());
        // A failed QVERIFY in a helper returns from the helper only. The calling test runs on,
        // although the failure is recorded.
        QVERIFY(answer.answered());
    }
    // Reads the list as the node's configuration gives it, which includes what the project's
    // configuration lists. A property that is not set reads as an empty list.
    QStringList incdirs(QZStNode* n) const
    {
        return n->currentConfiguration()->property(QStringLiteral("ge_user_incdir")).toStringList();
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void testActionBuildsAndRunsWithAVerdict();
    void proposedNames_data();
    void proposedNames();
    void includeDirectoryOnce_data();
    void includeDirectoryOnce();
    void nameRefusals_data();
    void nameRefusals();
    void backQuestion_data();
    void backQuestion();
    void languageChangeReplacesNodeAndActivity();
    void summary_data();
    void summary();
    void cppMethodBuilds();
    void javaClassBuilds();
    void javaHarnessDirectory_data();
    void javaHarnessDirectory();
    void cancelOnEachPage_data();
    void cancelOnEachPage();
    void failedGenerationKeepsFinishOff();
};

// Runs once, before any data function. The example files are copied into the work copy before the
// project is opened: the counter files serve the C++ test, Calc.java the Java tests and the
// account files the proposal of a name from a file.
void TestQZStUnitTestingItemWizard::initTestCase()
{
    startCalc();
    for (const char* name : {"counter.h", "counter.cpp"})
        copyExample("objects", name);
    copyExample("java", "Calc.java");
    for (const char* name : {"account.ads", "account.adb"})
        copyExample("ada", name);
    openCalc();
}

void TestQZStUnitTestingItemWizard::cleanupTestCase()
{
    closeCalc();
}

// Runs before every data row. The list of top children is the reference for what a test added, and
// autotag is switched on so that cancelOnEachPage() can check that the wizard leaves it on.
void TestQZStUnitTestingItemWizard::init()
{
    before = topChildren();
    QZStData::preferences()->generalPage()->setAutotag(true);
}

// Also runs after a failed test, so one failure does not pass its nodes or language on to the next
// row. Unsetting a property that the test never set is part of the normal path here.
void TestQZStUnitTestingItemWizard::cleanup()
{
    dropAdded();
    QZStConfiguration* c = projectConfiguration();
    for (const char* name : {"sourceLanguage", "targetPath", "targetPathAsRelative", "ge_user_incdir"})
        c->unsetProperty(QLatin1String(name));
}

// The object view's test action on calc_add runs the wizard modally: the proposed name, the
// include directory, the summary, the generation, Finish; the node then builds with a verdict.
void TestQZStUnitTestingItemWizard::testActionBuildsAndRunsWithAVerdict()
{
    // A missing element gives null, which qobject_cast passes through, so the next check covers
    // both a missing tag and one of the wrong type.
    auto* add = qobject_cast<QZStTestedTag*>(element(QStringLiteral("calc.c"), QStringLiteral("calc_add")));
    QVERIFY(add);
    QVERIFY(add->isDirectlyTestable());
    // The checks in the lambda return from the lambda only. This flag is set just before Finish is
    // clicked, so it stays false when one of the earlier checks fails.
    bool driven = false;
    QStringList pages;
    ModalAnswer run(
        [&](QWidget* modal) {
            auto* w = qobject_cast<QZStUnitTestingItemWizard*>(modal);
            QVERIFY(w);
            QCOMPARE(w->objectName(), QStringLiteral("UT Item Wizard"));
            QCOMPARE(w->windowTitle(), QStringLiteral("Component Testing Wizard"));
            QCOMPARE(w->pageCount(), 3);
            QCOMPARE(w->languageType(), 1u);
            QCOMPARE(w->mask(), 0x400u);
            QCOMPARE(w->settings1Page()->getNodeName(), QStringLiteral("calc_add"));
            QVERIFY(qobject_cast<QZStNodeUnitTesting*>(w->node()));
            // The node is already a child of the project while the wizard is open, but childAdded
            // is not emitted for it until Finish.
            QCOMPARE(w->node()->parent(), static_cast<QZStData*>(project));
            QVERIFY(qobject_cast<QZStStartUnitTesting*>(w->activity()));
            pages << w->title(w->currentPage());
            click(w->nextButton());
            QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->summary2Page()));
            pages << w->title(w->currentPage());
            QVERIFY2(w->summaryHtml().startsWith(
                         QStringLiteral("<HTML><body><p><center><font face=Comic Sans MS color=#001681><b>Tested "
                                        "component: </b></font>calc_add</center></p>")),
                     qPrintable(w->summaryHtml()));
            QVERIFY(w->summaryHtml().contains(QStringLiteral("calc.c")));
            QVERIFY(!w->summaryHtml().contains(QStringLiteral("<hr")));
            // The project lists no include directory here, so the list holds just the directory of
            // calc.c, written relative to the project.
            QCOMPARE(incdirs(w->node()), QStringList{QStringLiteral("./src")});
            // Back and Next again: the directory is listed once.
            {
                // Back from page 2 asks for confirmation. The answer lives in its own block so
                // that it is gone before Next is clicked, which is expected to open no box.
                ModalAnswer ok(ModalAnswer::clickButton(QMessageBox::Ok));
                click(w->backButton());
                QVERIFY(ok.answered());
            }
            click(w->nextButton());
            QCOMPARE(incdirs(w->node()), QStringList{QStringLiteral("./src")});
            // Leaving page 2 generates the script within the click, so the status and the log can
            // be read straight after it.
            click(w->nextButton());
            QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->result3Page()));
            pages << w->title(w->currentPage());
            QCOMPARE(w->result3Page()->statusText->text(), QStringLiteral("Script generation passed"));
            QVERIFY(w->result3Page()->logText->toPlainText().contains(QStringLiteral("StartUnitTesting.pl")));
            QVERIFY(w->finishButton()->isEnabled());
            saveScreenshot(w, QStringLiteral("item-wizard-page-3-passed"));
            // Finish ends the modal run, so everything that needs the wizard, the screenshot
            // included, comes before this point.
            driven = true;
            click(w->finishButton());
        },
        300000);
    // Connected before the action starts, so the single announcement counted below covers the
    // whole life of the wizard, from opening to Finish.
    QSignalSpy added(project, &QZStData::childAdded);
    // Returns once the modal wizard has closed; the lambda above runs inside this call.
    add->test();
    QVERIFY(run.answered());
    QVERIFY(driven);
    QVERIFY(!run.timedOut());
    QCOMPARE(pages, (QStringList{" Test Script Generation Settings - Step 1 / 3", " Summary - Step 2 / 3",
                                 " Test Generation Result - Step 3 / 3"}));
    QCOMPARE(added.count(), 1);
    // The first argument of the first emission is the announced node.
    auto* node = qobject_cast<QZStNodeUnitTesting*>(added.first().first().value<QZStData*>());
    QVERIFY(node);
    QCOMPARE(node->name(), QStringLiteral("calc_add"));
    QCOMPARE(node->parent(), static_cast<QZStData*>(project));
    auto* script = qobject_cast<QZStNodeUnitTestingScript*>(node->firstChild());
    QVERIFY(script);
    QVERIFY(script->absolutePath().endsWith(QLatin1String(".zut")));
    QVERIFY(buildAndWait(node));
    QVERIFY2(readFile(node->outFileName(QStringLiteral("ZRD"))).contains("state=\"ok\" kind=\"unittest\""),
             qPrintable(host.consoleText()));
    // A wrong expected value gives the failed verdict of the test case.
    QByteArray zut = readFile(script->absolutePath());
    // Makes sure that there is something to replace. Without this check a script with another
    // value would be left unchanged, and the failure would only show up in the verdict below.
    QVERIFY(zut.contains("EXPECTED 3"));
    writeFile(script->absolutePath(), zut.replace("EXPECTED 3", "EXPECTED 4"));
    // A failed verdict still counts as a completed build, so buildAndWait() returns true here as
    // well and only the result file tells the two runs apart.
    QVERIFY(buildAndWait(node));
    QVERIFY(readFile(node->outFileName(QStringLiteral("ZRD"))).contains("name=\"calc_add.nominal\" state=\"failed\""));
}

// The unit is the name passed to element(), empty for the file itself, and taken lists the nodes
// to create first. The number starts at 2 and rises until the name is free: with calc_add and
// calc_add2 taken, calc_add3 is proposed.
void TestQZStUnitTestingItemWizard::proposedNames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("function") << "calc.c" << "calc_add" << QStringList() << "calc_add";
    QTest::newRow("function, taken") << "calc.c" << "calc_add" << QStringList{"calc_add"} << "calc_add2";
    QTest::newRow("function, taken twice") << "calc.c" << "calc_add" << QStringList{"calc_add", "calc_add2"}
                                           << "calc_add3";
    QTest::newRow("file up to its first dot") << "account.adb" << "" << QStringList() << "account";
}

void TestQZStUnitTestingItemWizard::proposedNames()
{
    QFETCH(QString, file);
    QFETCH(QString, unit);
    QFETCH(QStringList, taken);
    QFETCH(QString, proposed);
    // The names have to be taken before the wizard is opened, because it chooses its proposal when
    // it is constructed.
    for (const QString& name : taken)
        project->addChild(new QZStNodeUnitTesting(name, project, nullptr), nullptr);
    QZStATag* tag = element(file, unit);
    QVERIFY(tag);
    Wizard w = openWizard(tag);
    QVERIFY(w);
    QCOMPARE(w->proposedName(), proposed);
    QCOMPARE(w->node()->name(), proposed);
    QCOMPARE(w->settings1Page()->getNodeName(), proposed);
    // The proposed name is accepted although the test node itself bears it.
    click(w->nextButton());
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->summary2Page()));
    QCOMPARE(w->node()->name(), proposed);
}

// The rows show that entries are compared as directories and not as text: src, ./src/ and the
// absolute path each count as ./src already being listed, and the entry keeps its spelling. Only a
// different directory such as inc gets ./src appended after it.
void TestQZStUnitTestingItemWizard::includeDirectoryOnce_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("after");
    // Data functions run after initTestCase(), so the current directory is read once the project
    // is open. The row with the absolute path depends on it being the project's directory.
    const QString abs = QDir::cleanPath(QDir::currentPath() + QStringLiteral("/src"));
    // The relative form is the project's: "./src".
    QTest::newRow("none") << QStringList() << QStringList{"./src"};
    QTest::newRow("another") << QStringList{"inc"} << QStringList{"inc", "./src"};
    QTest::newRow("relative, clean") << QStringList{"src"} << QStringList{"src"};
    QTest::newRow("relative, not clean") << QStringList{"./src/"} << QStringList{"./src/"};
    QTest::newRow("absolute") << QStringList{abs} << QStringList{abs};
}

void TestQZStUnitTestingItemWizard::includeDirectoryOnce()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, after);
    QZStATag* tag = element(QStringLiteral("calc.c"), QStringLiteral("calc_mul"));
    QVERIFY(tag);
    // The first row leaves the property unset instead of storing an empty list. The others put it
    // on the project, from where the test node's configuration takes it over.
    if (!listed.isEmpty())
        projectConfiguration()->setProperty(QStringLiteral("ge_user_incdir"), listed);
    Wizard w = openWizard(tag);
    QVERIFY(w);
    click(w->nextButton());
    QCOMPARE(incdirs(w->node()), after);
}

// An empty message marks a name that is accepted. The rows show that the rules depend on the
// language: a blank passes in C but not in Java.
void TestQZStUnitTestingItemWizard::nameRefusals_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString chars = QStringLiteral("The name of the created node cannot contain one of the following "
                                         "characters:\n\n\t");
    const QString cList = chars + QStringLiteral("[\\ / . ..]");
    const QString javaList = chars + QStringLiteral("[\\ /+*?~|, :\"'`]");
    // The %1 is filled with the refused name by the row that uses it.
    const QString exists = QStringLiteral("%1\n\nA node already exists with this name in your project \"calc\".\n"
                                          "Please enter another name.");
    QTest::newRow("C, blanks accepted") << "C" << "my test" << QString();
    QTest::newRow("C, ..") << "C" << ".." << cList;
    QTest::newRow("C, .") << "C" << "." << cList;
    QTest::newRow("C, a/b") << "C" << "a/b" << cList;
    QTest::newRow("C, a\\b") << "C" << "a\\b" << cList;
    QTest::newRow("C++, ..") << "CPP" << ".." << cList;
    // CalcTest is a node of the calc project itself, so no setup is needed for this row. The next
    // row differs in case only and is accepted, so the comparison is case-sensitive.
    QTest::newRow("C, an existing node") << "C" << "CalcTest" << exists.arg("CalcTest");
    QTest::newRow("C, case differs") << "C" << "calctest" << QString();
    QTest::newRow("Java, blank") << "Java" << "my test" << javaList;
    QTest::newRow("Java, backslash") << "Java" << "a\\b" << javaList;
    QTest::newRow("Java, ..") << "Java" << ".." << javaList;
    QTest::newRow("Java, plain") << "Java" << "CalcTest2" << QString();
}

void TestQZStUnitTestingItemWizard::nameRefusals()
{
    QFETCH(QString, language);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QZStATag* tag = element(QStringLiteral("calc.c"), QStringLiteral("calc_add"));
    QVERIFY(tag);
    Wizard w = openWizard(tag);
    QVERIFY(w);
    if (language == QLatin1String("CPP"))
        changeLanguage(w.get(), language, QStringLiteral("HostCpp"));
    else if (language == QLatin1String("Java"))
        changeLanguage(w.get(), language, QStringLiteral("HostJava"));
    // The name is typed after the language change, since the change rebuilds the settings page
    // with the proposed name and would discard an earlier entry.
    setTestName(w->settings1Page(), name);
    if (message.isEmpty()) {
        click(w->nextButton());
        QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->summary2Page()));
        QCOMPARE(w->node()->name(), name);
        return;
    }
    // Created only for the refused names; the accepted ones have returned above without any box
    // being expected.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    click(w->nextButton());
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogText(), message);
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Test Studio"));
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->settings1Page()));
    // A refused name stays in the edit field at most: the node keeps the name it was given at
    // construction.
    QCOMPARE(w->node()->name(), w->proposedName());
}

void TestQZStUnitTestingItemWizard::backQuestion_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("back");
    QTest::newRow("OK") << int(QMessageBox::Ok) << true;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
}

// Back is disabled on page 1, so the question can first come up on page 2. OK leads to page 1,
// while Cancel stays on page 2.
void TestQZStUnitTestingItemWizard::backQuestion()
{
    QFETCH(int, button);
    QFETCH(bool, back);
    Wizard w = openWizard(element(QStringLiteral("calc.c"), QStringLiteral("calc_add")));
    QVERIFY(w);
    QVERIFY(!w->backButton()->isEnabled());
    click(w->nextButton());
    ModalAnswer answer(ModalAnswer::clickButton(button));
    click(w->backButton());
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogText(),
             QStringLiteral("Going back on the previous page will remove your selection.\n Do you want to continue?"));
    // The cast gives both branches the common type QWidget*, as the two pages are of different
    // classes.
    QCOMPARE(w->currentPage(), back ? static_cast<QWidget*>(w->settings1Page()) : w->summary2Page());
}

// "Test Settings..." of page 1: a new language replaces the test node and the activity; a
// dialog left with Cancel, or accepted without a change, keeps them.
void TestQZStUnitTestingItemWizard::languageChangeReplacesNodeAndActivity()
{
    Wizard w = openWizard(element(QStringLiteral("calc.c"), QStringLiteral("calc_add")));
    QVERIFY(w);
    // A QPointer turns null when its object is deleted, which is how the test later sees that the
    // old node is really gone and not merely detached.
    QPointer<QZStNodeTest> first = w->node();
    // A plain pointer is enough here, because it is only compared before the language changes and
    // is never dereferenced.
    QZStStartComponentTesting* firstActivity = w->activity();
    {
        ModalAnswer answer(ModalAnswer::reject());
        click(w->page1TestSettingsButton());
        QVERIFY(answer.answered());
    }
    {
        ModalAnswer answer(ModalAnswer::accept());
        click(w->page1TestSettingsButton());
        QVERIFY(answer.answered());
    }
    QCOMPARE(w->node(), first.data());
    QCOMPARE(w->activity(), firstActivity);
    // Typed in before the change to show that the replacement node does not take over an edited
    // name.
    setTestName(w->settings1Page(), QStringLiteral("edited"));
    changeLanguage(w.get(), QStringLiteral("CPP"), QStringLiteral("HostCpp"));
    QVERIFY(!first);
    QCOMPARE(w->languageType(), 2u);
    QCOMPARE(w->mask(), 0x800u);
    QVERIFY(qobject_cast<QZStNodeObjectTesting*>(w->node()));
    QVERIFY(qobject_cast<QZStStartObjectTesting*>(w->activity()));
    // Named as proposed at construction, the settings page rebuilt on it.
    QCOMPARE(w->node()->name(), QStringLiteral("calc_add"));
    QCOMPARE(w->settings1Page()->getNodeName(), QStringLiteral("calc_add"));
    QCOMPARE(w->node()->parent(), static_cast<QZStData*>(project));
    // Counts only test nodes that init() did not record. A result of 1 means that the replacement
    // is there and that the first node did not stay behind beside it.
    int testNodes = 0;
    for (QZStData* d : topChildren())
        testNodes += d->inherits("QZStNodeTest") && !before.contains(d);
    QCOMPARE(testNodes, 1);
}

// A null component keeps what the wizard collected itself. A component that is not null, even if
// empty, replaces both the component and the services, so the services column matters only in
// those rows.
void TestQZStUnitTestingItemWizard::summary_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QStringList>("services");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    const QString comp = QStringLiteral("<b>Tested component: </b></font>%1</center>");
    const QString noFile = QStringLiteral("No file selected.");
    QTest::newRow("C function") << "calc.c" << "calc_add" << QString() << QStringList()
                                << QStringList{comp.arg("calc_add"), "Tested files: </font>calc.c", noFile}
                                << QStringList{"<hr", "Tested file: "};
    // With an empty component the heading stays empty: the name of a service, here calc_mul, must
    // not take its place.
    QTest::newRow("C, no component but services") << "calc.c" << "calc_add" << "" << QStringList{"calc_mul"}
                                                  << QStringList{comp.arg("")} << QStringList{"calc_mul</center>"};
    // The expected text holds the escaped form, R&amp;D&lt;x&gt;, and the raw R&D must not appear
    // anywhere in the summary.
    QTest::newRow("C, names escaped") << "calc.c" << "calc_add" << "R&D<x>" << QStringList()
                                      << QStringList{comp.arg("R&amp;D&lt;x&gt;")} << QStringList{"R&D"};
    // A file as the tested unit is named in the heading, as Tested file, and the list headed
    // Tested files is left out. For a function it is the other way round.
    QTest::newRow("file") << "calc.c" << "" << QString() << QStringList()
                          << QStringList{"<b>Tested file: </b></font>calc.c</center>"}
                          << QStringList{"Tested files: ", "<hr"};
}

void TestQZStUnitTestingItemWizard::summary()
{
    QFETCH(QString, file);
    QFETCH(QString, unit);
    QFETCH(QString, component);
    QFETCH(QStringList, services);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    Wizard w = openWizard(element(file, unit));
    QVERIFY(w);
    click(w->nextButton());
    // Next has already filled the page from the activity, so after changing the activity the page
    // must be filled again for the new values to show.
    if (!component.isNull()) {
        w->activity()->testedComponent = component;
        w->activity()->services = services;
        w->fillSummaryPage();
    }
    const QString html = w->summaryHtml();
    QVERIFY(html.startsWith(QLatin1String("<HTML><body><p><center>")));
    QVERIFY2(html.endsWith(QLatin1String("</p></body></HTML>")), qPrintable(html));
    for (const QString& e : expected)
        QVERIFY2(html.contains(e), qPrintable(e + QStringLiteral(" in ") + html));
    for (const QString& a : absent)
        QVERIFY2(!html.contains(a), qPrintable(a + QStringLiteral(" in ") + html));
    QCOMPARE(w->summary2Page()->summaryText->toHtml().isEmpty(), false);
}

// A method of the C++ example: an object-testing node whose script builds with a verdict.
void TestQZStUnitTestingItemWizard::cppMethodBuilds()
{
    // Set before the wizard is opened, so that it starts with an object testing node and no
    // language change is needed.
    setProjectLanguage(QStringLiteral("CPP"), QStringLiteral("HostCpp"));
    QVERIFY(tagged(src(QStringLiteral("counter.cpp"))));
    // A method defined in the class's header, which holds the class the generator looks for.
    QZStATag* method = element(QStringLiteral("counter.h"), QStringLiteral("reset"));
    QVERIFY(method);
    // What the test action gives the wizard: the method, or its testable class.
    QZStATag* target = method->isDirectlyTestable() ? method : method->directlyTestableParent();
    QVERIFY(target);
    Wizard w = openWizard(target);
    QVERIFY(w);
    QCOMPARE(w->languageType(), 2u);
    QVERIFY(qobject_cast<QZStNodeObjectTesting*>(w->node()));
    QVERIFY(qobject_cast<QZStStartObjectTesting*>(w->activity()));
    click(w->nextButton());
    QVERIFY(w->summaryHtml().contains(QStringLiteral("Counter")));
    click(w->nextButton());
    // On failure the message names the class and name of the tag that was used, since the target
    // may be either the method or its class.
    QVERIFY2(w->result3Page()->statusText->text() == QStringLiteral("Script generation passed"),
             qPrintable(target->metaObject()->className() + QStringLiteral(" ") + target->name() + QStringLiteral(": ")
                        + w->result3Page()->logText->toPlainText() + host.consoleText()));
    QSignalSpy added(project, &QZStData::childAdded);
    click(w->finishButton());
    QCOMPARE(added.count(), 1);
    // The node is fetched before the wizard is destroyed. After Finish it belongs to the project,
    // so it can still be used and built once the wizard is gone.
    QZStNodeTest* node = w->node();
    w.reset();
    QVERIFY(node->firstChild());
    QVERIFY(buildAndWait(node));
    QVERIFY2(readFile(node->outFileName(QStringLiteral("ZRD"))).contains("state=\"ok\" kind=\"objecttest\""),
             qPrintable(host.consoleText()));
}

// The class of the Java example: a Java testing node whose harness builds and runs with a verdict.
void TestQZStUnitTestingItemWizard::javaClassBuilds()
{
    setProjectLanguage(QStringLiteral("Java"), QStringLiteral("HostJava"));
    Wizard w = openWizard(element(QStringLiteral("Calc.java"), QStringLiteral("Calc")));
    QVERIFY(w);
    // A harness directory left by an earlier run would bring up the question whether to reuse it,
    // and this test has no answer ready for one.
    QDir(work + QStringLiteral("/test")).removeRecursively();
    click(w->nextButton());
    QVERIFY(w->summaryHtml().contains(QStringLiteral("Simulated files: </font>")));
    // The Java summary ends with the closed paragraph, unlike the C summaries checked in
    // summary(), which end with the closing body and HTML tags.
    QVERIFY(w->summaryHtml().endsWith(QStringLiteral("</p>")));
    click(w->nextButton());
    QVERIFY2(w->result3Page()->statusText->text() == QStringLiteral("Script generation passed"),
             qPrintable(w->result3Page()->logText->toPlainText()));
    QSignalSpy added(project, &QZStData::childAdded);
    click(w->finishButton());
    QCOMPARE(added.count(), 1);
    QZStNodeTest* node = w->node();
    w.reset();
    QVERIFY(qobject_cast<QZStNodeJavaTesting*>(node));
    // The wizard puts the tested class last among the node's children, and the step below relies
    // on that position.
    QVERIFY(node->last() && node->last()->name() == QLatin1String("Calc.java"));
    // The tested class is compiled with the driver, as the user marks it.
    static_cast<QZStNode*>(node->last())->setState(QZStNode::Build);
    QVERIFY(buildAndWait(node));
    QVERIFY2(readFile(node->outFileName(QStringLiteral("ZRD"))).contains("state=\"ok\" kind=\"javatest\""),
             qPrintable(host.consoleText()));
    // Leaves no harness behind for the tests that follow.
    QDir(work + QStringLiteral("/test")).removeRecursively();
}

// The first column tells what stands at the test directory beforehand: nothing, a harness
// directory with a user's file, or a plain file in its place. An answer of -1 means that no box is
// expected.
void TestQZStUnitTestingItemWizard::javaHarnessDirectory_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("generated");
    QTest::newRow("made by the run") << "" << -1 << true;
    QTest::newRow("the user's, Yes") << "user" << int(QMessageBox::Yes) << true;
    QTest::newRow("the user's, No") << "user" << int(QMessageBox::No) << false;
    QTest::newRow("cannot be made") << "file" << int(QMessageBox::Ok) << false;
}

// The Java class of the example: the test directory and the harness directory named after the
// test node; Back from page 3 purges only a directory this run made.
void TestQZStUnitTestingItemWizard::javaHarnessDirectory()
{
    // This local variable hides the inherited list of top children of the same name, which is
    // therefore out of reach in this test.
    QFETCH(QString, before);
    QFETCH(int, answer);
    QFETCH(bool, generated);
    setProjectLanguage(QStringLiteral("Java"), QStringLiteral("HostJava"));
    Wizard w = openWizard(element(QStringLiteral("Calc.java"), QStringLiteral("Calc")));
    QVERIFY(w);
    QCOMPARE(w->languageType(), 8u);
    QCOMPARE(w->mask(), 0x400000u);
    QVERIFY(qobject_cast<QZStNodeJavaTesting*>(w->node()));
    QVERIFY(qobject_cast<QZStStartJavaTesting*>(w->activity()));
    const QString testDir = work + QStringLiteral("/test");
    const QString harness = testDir + QStringLiteral("/") + w->node()->name();
    // Both calls are needed to start from nothing: the first removes a directory tree, the second
    // a plain file of that name.
    QDir(testDir).removeRecursively();
    QFile::remove(testDir);
    if (before == QLatin1String("user")) {
        QVERIFY(QDir().mkpath(harness));
        writeFile(harness + QStringLiteral("/user.txt"), "mine\n");
    } else if (before == QLatin1String("file")) {
        writeFile(testDir, "not a directory\n");
    }
    click(w->nextButton());
    {
        // The answer has to exist before the click, but only in rows that expect a box, hence the
        // pointer that may stay null.
        std::unique_ptr<ModalAnswer> box;
        if (answer >= 0)
            box = std::make_unique<ModalAnswer>(ModalAnswer::clickButton(answer));
        click(w->nextButton());
        if (box) {
            QVERIFY(box->answered());
            if (before == QLatin1String("file"))
                QCOMPARE(box->dialogText(), testDir + QStringLiteral("\n\nUnable to create this directory."));
            else
                QVERIFY(box->dialogText().contains(QStringLiteral("already exists")));
        }
    }
    // Without a harness directory, whether refused by the user or impossible to make, the wizard
    // stays on page 2 and generates nothing. What the row set up is removed before returning, be
    // it a file or a directory.
    if (!generated) {
        QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->summary2Page()));
        QFile::remove(testDir);
        QDir(testDir).removeRecursively();
        return;
    }
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->result3Page()));
    QCOMPARE(w->activity()->outputDirectory.value(), harness);
    QVERIFY2(w->result3Page()->statusText->text() == QStringLiteral("Script generation passed"),
             qPrintable(w->result3Page()->logText->toPlainText()));
    click(w->backButton());
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->summary2Page()));
    // A directory made by this run is purged on Back. One that was there before stays with the
    // user's file in it, even though the user agreed to its use.
    if (before.isEmpty())
        QVERIFY(!QFileInfo::exists(harness));
    else
        QVERIFY(QFileInfo::exists(harness + QStringLiteral("/user.txt")));
    // The purge stops at the harness directory; the test directory above it stays in both cases.
    QVERIFY(QFileInfo(testDir).isDir());
    QDir(testDir).removeRecursively();
}

void TestQZStUnitTestingItemWizard::cancelOnEachPage_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("page 1") << 1;
    QTest::newRow("page 2") << 2;
    QTest::newRow("page 3") << 3;
}

// Cancel on any page leaves the project's children as they were; a screenshot of each page.
void TestQZStUnitTestingItemWizard::cancelOnEachPage()
{
    QFETCH(int, page);
    Wizard w = openWizard(element(QStringLiteral("calc.c"), QStringLiteral("calc_mul")));
    QVERIFY(w);
    // Watches the node, so that its deletion by Cancel can be checked without touching a dangling
    // pointer.
    QPointer<QZStNodeTest> node = w->node();
    QVERIFY(topChildren().contains(node.data()));
    // Page 1 is shown at the start, so page 3 takes two clicks. indexOf() counts from 0 and gives
    // 2 there.
    for (int i = 1; i < page; ++i)
        click(w->nextButton());
    QCOMPARE(w->indexOf(w->currentPage()), page - 1);
    QVERIFY(!saveScreenshot(w.get(), QStringLiteral("item-wizard-page-%1").arg(page)).isNull());
    QSignalSpy added(project, &QZStData::childAdded);
    click(w->cancelButton());
    QVERIFY(!w->isVisible());
    QVERIFY(!node);
    // The reference was taken before element() asked for calc.c. The lists being equal therefore
    // also shows that calc.c was already in the project and that no second entry was made for it.
    QCOMPARE(topChildren(), before);
    // A cancelled node is never announced, so listeners to the project do not hear of it.
    QCOMPARE(added.count(), 0);
    QVERIFY(QZStData::preferences()->generalPage()->autotag());
}

// A generation that fails shows its failure and leaves Finish off; page 3's "Test Settings..."
// accepted generates again.
void TestQZStUnitTestingItemWizard::failedGenerationKeepsFinishOff()
{
    Wizard w = openWizard(element(QStringLiteral("calc.c"), QStringLiteral("calc_add")));
    QVERIFY(w);
    click(w->nextButton());
    // The host is shared by the tests, so its scripts directory is saved here and put back below.
    const QString scripts = host.scriptsDirectory;
    host.scriptsDirectory = work + QStringLiteral("/no-scripts");
    click(w->nextButton());
    // Restored before the checks, because a failing check returns at once and would leave the
    // later tests without scripts. The generation is already over at this point, so restoring
    // cannot affect its result.
    host.scriptsDirectory = scripts;
    QCOMPARE(w->result3Page()->statusText->text(), QStringLiteral("Script generation failed"));
    QVERIFY(!w->finishButton()->isEnabled());
    // Back stays available after a failure, so the user can return to the earlier pages and is not
    // left with Cancel alone.
    QVERIFY(w->backButton()->isEnabled());
    ModalAnswer answer(ModalAnswer::accept());
    // The scripts directory is valid again, so the generation started by accepting the dialog
    // passes and turns Finish on, without leaving page 3.
    click(w->result3Page()->testSettingsButton);
    QVERIFY(answer.answered());
    QCOMPARE(w->result3Page()->statusText->text(), QStringLiteral("Script generation passed"));
    QVERIFY(w->finishButton()->isEnabled());
}

// Supplies main() with an application object for the widgets. The moc output is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestQZStUnitTestingItemWizard)
#include "tst_qzstunittestingitemwizard.moc"
