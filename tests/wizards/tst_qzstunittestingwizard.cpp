// The Component Testing Wizard on a work copy of the calc example, offscreen, clicked as a user
// does: the step-1 candidates, the real tagging and Metrics.pl, the units of step 2, the
// settings, the summary, StartUnitTesting.pl on step 5, Finish and the test node it adds, built
// and run with a verdict. Also the Generate button, the node names of both modes, the questions
// and refusals, a failing activity, Cancel at every step, the summary's rich text, the test
// harness directories, and each activity deleted once however the modes went.

#include "calcwizardtest.h"
#include "modalanswer.h"
#include "propertyeditoredit.h"
#include "qzcommonwizardpages.h"
#include "qzstafunctiontag.h"
#include "qzpathbox.h"
#include "qzstcheckchildtestedtagitem.h"
#include "qzstcomponentselectionpage.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodegroup.h"
#include "qzstnodesource.h"
#include "qzstnodeunittesting.h"
#include "qzstnodeunittestingscript.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstprojectprefgeneral.h"
#include "qzststartconfiguration.h"
#include "qzststartsettingspage.h"
#include "qzststartunittesting.h"
#include "qzsttargetpackage.h"
#include "qzsttestedtagitem.h"
#include "qzstunittestingwizard.h"
#include "screenshot.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Drives one wizard instance per test through its own buttons, lists and property editor, then
// reads the project tree, the generated files and the build reports to judge the result. A typical
// test goes openWizard(), toStep2(), checkUnits(), then either Next through settings and summary
// or Generate straight to the result page. The tests share the project, its directory on disk and
// the global preferences, so init() puts the preferences and control files in a known state and
// records the top-level nodes, and cleanup() drops what was added. Where a test looks at what
// Finish or Cancel left behind, it destroys the wizard first, so that nodes the wizard still owned
// cannot be mistaken for results.
class TestQZStUnitTestingWizard : public CalcWizardTest
{
    Q_OBJECT

    using Wizard = std::unique_ptr<QZStUnitTestingWizard>;

    // Follows the sibling chain, so the names come in tree order and a node without children gives
    // an empty list. The tests compare whole lists, which checks the order and the absence of
    // extra nodes at once.
    QStringList names(QZStData* parent) const
    {
        QStringList out;
        for (QZStData* d = parent->firstChild(); d; d = d->nextSibling())
            out << d->name();
        return out;
    }
    // Returns null when the wizard is not modal as constructed or never reaches the screen, and
    // the unique_ptr then deletes it. Callers must test the result before using it. The modality
    // check sits here because the next step switches modality off, after which no test could see
    // it.
    Wizard openWizard()
    {
        Wizard w(new QZStUnitTestingWizard(project, nullptr, "ctw"));
        // Shown without modality, so that the only modal widgets are the boxes it opens.
        if (!w->isModal())
            return nullptr;
        // Has to come before show(): Qt takes a change of modality into account when a window is
        // shown, not while it is visible.
        w->setModal(false);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }
    // Step 1 with these files, then Next: the tagging (and the metrics), then step 2.
    void toStep2(QZStUnitTestingWizard* w, const QStringList& files, bool metrics)
    {
        // Takes the place of the candidates step 1 found by itself, so a test analyses just the
        // files it names.
        w->filesPathBox()->setList(files);
        w->metricsBox()->setChecked(metrics);
        // Next may be off here, as in candidatesAndIncludeDirectory(), which has emptied the list
        // just before. A click on a disabled button does nothing, and the wait below would then
        // run to its end.
        w->setNextEnabled(w->filesPage(), true);
        click(w->nextButton());
        // The analysis goes on after the click has returned, so the page change is polled for with
        // the event loop running. On failure the macro returns from this helper, which is why it
        // is void; the calling test goes on to its next statement.
        QTRY_VERIFY_WITH_TIMEOUT(w->currentPage() == w->selectionPage(), 60000);
    }
    // Finds a row by the name of its tag, not by its text, and returns the first match or null.
    // Where two files can bring the same name, such as an Ada declaration and its body, the tests
    // go by the file name in column 1 instead.
    QZStCheckTestedTagItem* unitRow(QZStUnitTestingWizard* w, const QString& name)
    {
        QTreeWidget* view = w->selectionPage()->unitListView;
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            // The cast is unchecked: it relies on the unit list holding QZStCheckTestedTagItem
            // rows at its top level. A row may still have no tag, hence the test before the name
            // is read.
            auto* row = static_cast<QZStCheckTestedTagItem*>(view->topLevelItem(i));
            if (row->tag && row->tag->name() == name)
                return row;
        }
        return nullptr;
    }
    // Clicks the row's check box.
    void checkUnits(QZStUnitTestingWizard* w, const QStringList& units)
    {
        // Each name must be in the list already, since a missing one makes unitRow() return null
        // and that null is handed to check(). Use it after toStep2(), when the rows exist.
        for (const QString& u : units)
            check(w->selectionPage()->unitListView, unitRow(w, u));
    }
    // init() turns this preference on, so a test that reads false after the wizard has gone knows
    // that the wizard switched it off and did not restore it.
    bool autotag() const { return QZStData::preferences()->generalPage()->autotag(); }
    // A generation that passed, then Finish: the unit-testing node it added (null otherwise).
    QZStNodeUnitTesting* finishToOneNode(Wizard& w)
    {
        // The log is printed before giving up, because the caller sees just a null node and could
        // not tell a failed generation from a wrong kind of node.
        if (w->resultPage()->statusText->text() != QStringLiteral("Script generation passed")) {
            qWarning("%s", qPrintable(w->resultPage()->logText->toPlainText()));
            return nullptr;
        }
        // The wizard is taken by reference since it is destroyed here: after the call the caller's
        // pointer is null. The node is looked up last, so it must have outlived the wizard. The
        // cast gives null if a group node stands first, as happens when several activities were
        // generated.
        click(w->finishButton());
        w.reset();
        return qobject_cast<QZStNodeUnitTesting*>(project->firstChild());
    }
    // Gives the wizard's group node another language (and target package) as step 1's settings
    // would, then rebuilds step 1.
    void setLanguage(QZStUnitTestingWizard* w, const QString& language, const QString& target = QString())
    {
        // The changes go to the configuration seen from the wizard's group node. Call this before
        // toStep2(), because the candidates of step 1 are rebuilt at the end and would replace a
        // list set earlier.
        QZStConfiguration* c = w->group()->currentConfiguration();
        c->setProperty(QStringLiteral("sourceLanguage"), language);
        if (!target.isEmpty()) {
            c->setProperty(QStringLiteral("targetPath"), target);
            c->setProperty(QStringLiteral("targetPathAsRelative"), false);
        }
        // The environment comes first, as it takes in the changed properties; the page is then
        // filled for the new language. Tests read languageType() and mask() right after this call.
        w->setupEnvironment();
        w->updatePage1();
    }

private slots:
    // Qt Test finds these slots by name and runs the tests in the order declared. init() and
    // cleanup() surround each data row as well as each plain test, so no row may count on what the
    // row before it left in the project.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void endToEndBuildsAndRunsWithAVerdict();
    void candidatesAndIncludeDirectory();
    void generateButtonSkipsStepsThreeAndFour();
    void nodeNames_data();
    void nodeNames();
    void secondOfThreeFails();
    void nothingPassedKeepsFinishOff();
    void backQuestions_data();
    void backQuestions();
    void metricsWarning_data();
    void metricsWarning();
    void nameRefusals_data();
    void nameRefusals();
    void eachActivityDeletedOnce();
    void multipleModeFinishKeepsTheChosenNodes();
    void harnessDirectory_data();
    void harnessDirectory();
    void summary_data();
    void summary();
    void cancelAtEachStep_data();
    void cancelAtEachStep();
    void noConfiguration();
    void cppSingleModeBuilds();
    void javaMultipleModeBuilds();
    void adaGenerateAfterExpertVisit();
    void candidatesPerLanguage_data();
    void candidatesPerLanguage();
    void sharedHeaderFunctionListedOnce();
    void j2meFlag_data();
    void j2meFlag();
    void separatorInAComponentName();
    void helpAndGenerateVisibility();
    void pointerParametersRunWithoutHandEdits();
    void sourcesMissingFromTheObjectViewAreAnalysedOnStep1();
    void adaChildPackageRunsWithProbedChecks();
    void testFolderHoldsTheScriptsAndTheProjectMoves();
    void nothingToListSaysWhy();
};

void TestQZStUnitTestingWizard::initTestCase()
{
    // Comes before the sources are written, as src() and the copies need the work directory.
    // openCalc() stands at the end, so the project is opened with the extra files already on disk.
    startCalc();
    // Small sources of the naming cases and a file ctags and Metrics.pl do not know.
    writeFile(src(QStringLiteral("a.c")), "int f(int x) { return x + 1; }\nint g(int x) { return x + 2; }\n"
                                          "int a(int x) { return x + 3; }\n");
    // Together with a.c this gives functions from two files for one run. Function a in a.c is
    // named like its own file, which is the collision nodeNames() expects to be settled as a2.
    writeFile(src(QStringLiteral("b.c")), "int h(int x) { return x * 2; }\n");
    writeFile(src(QStringLiteral("notes.txt")), "not a source\n");
    // Gives javaMultipleModeBuilds() a second class to check beside Calc, so that two activities
    // share one harness directory.
    writeFile(src(QStringLiteral("Twice.java")),
              "/** A second class under test. */\npublic class Twice {\n"
              "    public static int twice(int a) {\n        return 2 * a;\n    }\n}\n");
    for (const char* name : {"counter.h", "counter.cpp"})
        copyExample("objects", name);
    copyExample("java", "Calc.java");
    // The function is defined in the header and both c1.c and c2.c include it, so analysing the
    // two files meets shared() twice. sharedHeaderFunctionListedOnce() wants a single row for it.
    writeFile(src(QStringLiteral("s.h")), "static int shared(int x)\n{\n    return x - 1;\n}\n");
    writeFile(src(QStringLiteral("c1.c")), "#include \"s.h\"\nint one(int x) { return shared(x); }\n");
    writeFile(src(QStringLiteral("c2.c")), "#include \"s.h\"\nint two(int x) { return shared(x) * 2; }\n");
    for (const char* name : {"account.ads", "account.adb"})
        copyExample("ada", name);
    // Functions that dereference their pointers, declared in a header named unlike the source.
    writeFile(src(QStringLiteral("codec.h")),
              "#include <stddef.h>\nstruct state { int count; unsigned sum; };\n"
              "int st_feed(struct state *s, int v);\nsize_t cd_count(const char *s, size_t len);\n"
              "unsigned cd_sum(const void *buf, size_t n);\n");
    // The results depend on what the pointers refer to, so a test passing NULL could not run.
    // cd_count() over "abc" with length 3 returns 1, for the one 'b'. cd_sum() adds the length to
    // the bytes, so three zero bytes give 3 and a length that was lost would show. The file name
    // differs from codec.h on purpose of the test: the header has to come from the include line.
    writeFile(src(QStringLiteral("codec-impl.c")),
              "#include \"codec.h\"\n"
              "int st_feed(struct state *s, int v) { s->count += 10; s->sum += (unsigned)v; return s->count; }\n"
              "size_t cd_count(const char *s, size_t len) { size_t n = 0; for (size_t i = 0; i < len; i++) n += s[i] == 'b'; return n; }\n"
              "unsigned cd_sum(const void *buf, size_t n) { const unsigned char *b = buf; unsigned t = 0; "
              "for (size_t i = 0; i < n; i++) t += b[i]; return t + (unsigned)n; }\n");
    // A child package whose subprograms take its parent's types.
    writeFile(src(QStringLiteral("shapes.ads")),
              "--  Types the child package's subprograms take.\n"
              "package Shapes is\n"
              "   type Length is range 0 .. 1000;\n"
              "   type Colour is (Red, Green, Blue);\n"
              "   type Point is record\n"
              "      X, Y : Integer;\n"
              "   end record;\n"
              "   type Lengths is array (Positive range <>) of Length;\n"
              "   type Length_Access is access Length;\n"
              "end Shapes;\n");
    // Free is an instance of a generic and so has no body in the .adb file, yet it has to be
    // listed and tested like the written subprograms. Times has a default, and Label returns a
    // String whose length is known only at run time.
    writeFile(src(QStringLiteral("shapes-sizes.ads")),
              "with Ada.Unchecked_Deallocation;\n"
              "package Shapes.Sizes is\n"
              "   function Total (Parts : Lengths) return Length;\n"
              "   procedure Scale (P : in out Point; By : Length; Area : out Natural);\n"
              "   function Next (C : Colour) return Colour;\n"
              "   function Label (Name : String; Times : Positive := 2) return String;\n"
              "   function Ratio (A, B : Length) return Length;\n"
              "   function Peek (P : Length_Access) return Length;\n"
              "   procedure Free is new Ada.Unchecked_Deallocation (Length, Length_Access);\n"
              "end Shapes.Sizes;\n");
    // Results differ from the inputs, so a check that merely echoed an initial value would fail.
    // Total over three zeros is 3, one for each element. Scale on a point (0, 0) makes X 1 and Y
    // 2, so Area is 2. Next turns Red into Green. Label with "abc" and 2 calls itself once and
    // gives "abc-abc". Ratio divides by B - 2, so B = 2 raises Constraint_Error; this is the case
    // that must be reported as raised.
    writeFile(src(QStringLiteral("shapes-sizes.adb")),
              "package body Shapes.Sizes is\n"
              "   function Total (Parts : Lengths) return Length is\n"
              "      Sum : Length := 0;\n"
              "   begin\n"
              "      for I in Parts'Range loop\n"
              "         Sum := Sum + Parts (I) + 1;\n"
              "      end loop;\n"
              "      return Sum;\n"
              "   end Total;\n"
              "\n"
              "   procedure Scale (P : in out Point; By : Length; Area : out Natural) is\n"
              "   begin\n"
              "      P.X := P.X * Integer (By) + 1;\n"
              "      P.Y := P.Y * Integer (By) + 2;\n"
              "      Area := P.X * P.Y;\n"
              "   end Scale;\n"
              "\n"
              "   function Next (C : Colour) return Colour is\n"
              "   begin\n"
              "      return Colour'Succ (C);\n"
              "   end Next;\n"
              "\n"
              "   function Label (Name : String; Times : Positive := 2) return String is\n"
              "   begin\n"
              "      if Times = 1 then\n"
              "         return Name;\n"
              "      end if;\n"
              "      return Name & \"-\" & Label (Name, Times - 1);\n"
              "   end Label;\n"
              "\n"
              "   function Ratio (A, B : Length) return Length is\n"
              "   begin\n"
              "      return A / (B - 2);\n"
              "   end Ratio;\n"
              "\n"
              "   function Peek (P : Length_Access) return Length is\n"
              "   begin\n"
              "      return P.all + 5;\n"
              "   end Peek;\n"
              "end Shapes.Sizes;\n");
    // From here on the project is open and shared by the tests; sources added later, like fresh.c,
    // are unknown to it until something brings them in.
    openCalc();
}

void TestQZStUnitTestingWizard::cleanupTestCase()
{
    closeCalc();
}

void TestQZStUnitTestingWizard::init()
{
    // The snapshot of the top-level nodes is what the Cancel tests compare with afterwards, so it
    // must be taken before a wizard adds its group.
    before = topChildren();
    // A leftover control file would make a later generation fail on command, and a leftover call
    // log would let calledNodes() report nodes of an earlier test.
    QFile::remove(work + QStringLiteral("/standin-control.json"));
    QFile::remove(work + QStringLiteral("/standin-calls.jsonl"));
    // Both preferences outlive a wizard. Finish stores the metrics choice, so
    // generateButtonSkipsStepsThreeAndFour() leaves it off, and without this reset the tests after
    // it would start differently.
    QZStData::preferences()->generalPage()->setAutotag(true);
    QZStData::preferences()->generalPage()->setCalcmet(true);
}

void TestQZStUnitTestingWizard::cleanup()
{
    // Qt Test calls cleanup() after a failed test too, so nodes left by a test that stopped
    // halfway do not reach the next one.
    dropAdded();
    QFile::remove(work + QStringLiteral("/standin-control.json"));
}

// Takes the whole path with one unit and then proves the verdict means something: the node is
// built once as generated and once with a wrong expected value, and the report must change from ok
// to failed.
void TestQZStUnitTestingWizard::endToEndBuildsAndRunsWithAVerdict()
{
    Wizard w = openWizard();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Component Testing Wizard"));
    QCOMPARE(w->pageCount(), 5);
    QCOMPARE(w->group()->name(), QStringLiteral("Test"));
    QVERIFY(w->filesPathBox()->getList().contains(src(QStringLiteral("calc.c"))));

    toStep2(w.get(), {src(QStringLiteral("calc.c"))}, true);
    // calc.c's functions with their metrics (Metrics.pl ran: no padded dash under V(g)).
    QZStCheckTestedTagItem* add = unitRow(w.get(), QStringLiteral("calc_add"));
    // The console text goes into the message because a missing row mostly tells of trouble in the
    // analysis, and that is where its output is found.
    QVERIFY2(add, qPrintable(host.console2Text()));
    QVERIFY(unitRow(w.get(), QStringLiteral("calc_mul")));
    QCOMPARE(add->text(1), QStringLiteral("calc.c"));
    QVERIFY(!add->text(2).trimmed().isEmpty());
    QVERIFY2(add->text(2) != QZStComponentSelectionPage::paddedDash(), qPrintable(host.console2Text()));
    QVERIFY(w->metrics());
    // With no unit checked there is nothing to generate, so both ways forward are off. One checked
    // row turns both on, as the lines after checkUnits() verify.
    QVERIFY(!w->nextButton()->isEnabled());
    QVERIFY(w->generateButton()->isVisible());
    QVERIFY(!w->generateButton()->isEnabled());
    QVERIFY(autotag());

    checkUnits(w.get(), {QStringLiteral("calc_add")});
    QVERIFY(w->nextButton()->isEnabled());
    QVERIFY(w->generateButton()->isEnabled());
    click(w->nextButton());
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->settingsPage()));
    QCOMPARE(w->settingsPage()->getNodeName(), QStringLiteral("Test"));
    // Generate is the short cut out of step 2; on the settings page it has no place, and on step 1
    // helpAndGenerateVisibility() expects it hidden as well.
    QVERIFY(!w->generateButton()->isVisible());
    click(w->nextButton());
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->summaryPage()));
    QVERIFY(w->summaryHtml().contains(QStringLiteral("calc_add")));
    QVERIFY(w->summaryHtml().contains(QStringLiteral("calc.c")));
    // This Next leaves the summary and runs the generation. The result page is already current
    // with its final status when the click returns, so no waiting is needed.
    click(w->nextButton());
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->resultPage()));
    QCOMPARE(w->resultPage()->statusText->text(), QStringLiteral("Script generation passed"));
    QVERIFY(w->resultPage()->logText->toPlainText().contains(QStringLiteral("StartUnitTesting.pl")));

    click(w->finishButton());
    QVERIFY(!w->isVisible());
    // Destroying the wizard before looking shows that the node now belongs to the project and does
    // not go away with the dialog.
    w.reset();
    // One activity: the test node itself, named after the group, first in the project.
    auto* node = qobject_cast<QZStNodeUnitTesting*>(project->firstChild());
    QVERIFY(node);
    QCOMPARE(node->name(), QStringLiteral("Test"));
    QStringList children = names(node);
    QVERIFY2(children.contains(QStringLiteral("calc.c")), qPrintable(children.join(',')));
    auto* scriptNode = qobject_cast<QZStNodeUnitTestingScript*>(node->firstChild());
    QVERIFY(scriptNode);
    // The script must be a new file with its own name and not tests/calc.zut, so that a script of
    // that name is not the one edited further down.
    const QString zut = scriptNode->absolutePath();
    QVERIFY2(zut.endsWith(QLatin1String(".zut")) && zut != work + QStringLiteral("/tests/calc.zut"), qPrintable(zut));
    // With a single activity the node takes the group's name and place, so no group called Test
    // may remain beside it.
    for (QZStData* d : project->childrenOfClass("QZStNodeGroup", false))
        QVERIFY(d->name() != QStringLiteral("Test"));

    // True says that the build came to its end, not that the test passed: the same check holds
    // further down for a failing script. The verdict has to be read from the ZRD report.
    QVERIFY(buildAndWait(node));
    const QString zrd = node->outFileName(QStringLiteral("ZRD"));
    QVERIFY2(readFile(zrd).contains("state=\"ok\" kind=\"unittest\""), qPrintable(host.consoleText()));

    // An expected value made wrong: the test fails and names itself.
    QByteArray script = readFile(zut);
    // Asserted before the replacement, because replacing text that is not there changes nothing
    // and the second build would then pass for the wrong reason.
    QVERIFY(script.contains("EXPECTED 3"));
    script.replace("EXPECTED 3", "EXPECTED 4");
    writeFile(zut, script);
    QVERIFY(buildAndWait(node));
    const QByteArray report = readFile(zrd);
    QVERIFY2(report.contains("<ZROD:TEST name=\"calc_add.nominal\" state=\"failed\""), report.constData());
}

// Checks step 1 in three stages: what it offers for C, that emptying the list turns Next off, and
// that going through the analysis twice does not pile up include directories.
void TestQZStUnitTestingWizard::candidatesAndIncludeDirectory()
{
    Wizard w = openWizard();
    QVERIFY(w);
    // The language codes used in these tests are 1 for C, 2 for C++, 4 for Ada and 8 for Java.
    // Other tests write them straight into the wizard's language member.
    QCOMPARE(w->languageType(), 1u);
    QCOMPARE(w->mask(), 0x10000400u);
    // The filters are the C ones followed by the one for unknown types, and the comparison is on
    // the order too: the specific filter has to come first.
    QCOMPARE(w->filters(), QZStFile::fileTypeFilter(QZStFile::CAndHeaderFiles)
                               + QZStFile::fileTypeFilter(QZStFile::NoKnownType));
    // The C sources and headers of the project, nothing else.
    const QStringList candidates = w->filesPathBox()->getList();
    QVERIFY(candidates.contains(src(QStringLiteral("calc.c"))));
    QVERIFY(candidates.contains(src(QStringLiteral("calc.h"))));
    for (const QString& c : candidates)
        QVERIFY2(c.endsWith(QLatin1String(".c")) || c.endsWith(QLatin1String(".h")), qPrintable(c));
    QVERIFY(w->nextButton()->isEnabled());
    // Emptied, Next is off.
    QTreeWidget* list = w->filesPathBox()->listView();
    // Rows are removed as a user would do it. Row 0 is taken each time since the rest move up; it
    // is clicked first because Remove needs a selected row. The loop ends when the count reaches
    // 0, and a row that stayed would be seen by the checks after it.
    while (list->topLevelItemCount() > 0) {
        QTreeWidgetItem* row = list->topLevelItem(0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
        QVERIFY(w->filesPathBox()->removeButton()->isEnabled());
        QTest::mouseClick(w->filesPathBox()->removeButton(), Qt::LeftButton);
    }
    QVERIFY(w->filesPathBox()->getList().isEmpty());
    QVERIFY(!w->nextButton()->isEnabled());

    // The directory of calc.c joins the include directories once, over two passes.
    toStep2(w.get(), {src(QStringLiteral("calc.c")), src(QStringLiteral("b.c"))}, false);
    {
        // The answer has to be set up before the click: the question box runs its own event loop,
        // so click() does not return until the box has been closed. The block limits the answer's
        // life to this one question.
        ModalAnswer ok(ModalAnswer::clickButton(QMessageBox::Ok));
        click(w->backButton());
        QVERIFY(ok.answered());
    }
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->filesPage()));
    toStep2(w.get(), {src(QStringLiteral("calc.c"))}, false);
    const QStringList incdirs =
        w->group()->currentConfiguration()->property(QStringLiteral("ge_user_incdir")).toStringList();
    // Two files in the first pass and one in the second all lie in src, so a plain append would
    // give three entries. One is expected.
    QCOMPARE(incdirs.size(), 1);
    QVERIFY2(incdirs.first().endsWith(QLatin1String("src")), qPrintable(incdirs.join(',')));
    // Without metrics, no manager and no metric column.
    QVERIFY(!w->metrics());
    // The two columns left are the unit's name and its file; the metric values would start at
    // column 2.
    QCOMPARE(w->selectionPage()->unitListView->columnCount(), 2);
}

// Generate creates one activity per checked unit, unlike the mode step 3 starts in, which makes
// one per C file. With three units from a.c that is three activities, three logs and three nodes.
void TestQZStUnitTestingWizard::generateButtonSkipsStepsThreeAndFour()
{
    Wizard w = openWizard();
    QVERIFY(w);
    toStep2(w.get(), {src(QStringLiteral("a.c"))}, false);
    checkUnits(w.get(), {QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("a")});
    click(w->generateButton());
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->resultPage()));
    // An index of -1 means the page is not part of the wizard at the moment. Skipped steps are
    // taken out, not just passed over, so Back from the result cannot land on a settings page
    // nobody has seen.
    QCOMPARE(w->indexOf(w->settingsPage()), -1);
    QCOMPARE(w->indexOf(w->summaryPage()), -1);
    QCOMPARE(w->resultPage()->statusText->text(), QStringLiteral("Script generation passed"));
    QCOMPARE(w->activities().size(), 3);
    QStringList order;
    for (QZStStartComponentTesting* a : w->activities())
        order << a->testNode->name();
    // The activities follow the order of the functions in the file, f, g, a, and not the alphabet.
    // The nodes in the project are expected in the same order below.
    QCOMPARE(order, (QStringList{"f", "g", "a"}));
    // The three logs, with a horizontal rule between two of them.
    int rules = 0;
    // Qt keeps a horizontal rule as a property of a text block, not as a character, so it cannot
    // be found in the plain text and the blocks are walked instead. Three logs give two rules, as
    // none follows the last.
    for (QTextBlock b = w->resultPage()->logText->document()->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            ++rules;
    QCOMPARE(rules, 2);

    // The metrics box was left unchecked by toStep2(), so the stored preference must go from the
    // true set in init() to false.
    click(w->finishButton());
    // Finish keeps the metrics choice for the next run.
    QVERIFY(!QZStData::preferences()->generalPage()->calcmet());
    w.reset();
    QVERIFY(autotag());
    QZStData* group = project->firstChild();
    QVERIFY(qobject_cast<QZStNodeGroup*>(group));
    QCOMPARE(group->name(), QStringLiteral("Test"));
    QCOMPARE(names(group), (QStringList{"f", "g", "a"}));
    // Each node must have its script as first child, which shows that the three generations each
    // filled their own node.
    for (QZStData* t = group->firstChild(); t; t = t->nextSibling())
        QVERIFY(qobject_cast<QZStNodeUnitTestingScript*>(t->firstChild()));
}

void TestQZStUnitTestingWizard::nodeNames_data()
{
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QStringList>("nodes");
    // Both modes have their nodes in the group at once: a and b for the two files in Single Mode,
    // then f, g and h for the units in Multiple Mode.
    QTest::newRow("f g h") << QStringList{"f", "g", "h"} << QStringList{"a", "b", "f", "g", "h"};
    // The file a.c claims the name a first, so the node for function a becomes a2. Names have to
    // be unique across both modes, as the nodes are siblings.
    QTest::newRow("a") << QStringList{"a"} << QStringList{"a", "a2"};
}

void TestQZStUnitTestingWizard::nodeNames()
{
    QFETCH(QStringList, units);
    QFETCH(QStringList, nodes);
    Wizard w = openWizard();
    QVERIFY(w);
    toStep2(w.get(), {src(QStringLiteral("a.c")), src(QStringLiteral("b.c"))}, false);
    checkUnits(w.get(), units);
    click(w->nextButton());
    // Read right after entering step 3, before a mode has been chosen. The nodes that the final
    // mode does not need are dropped later, as multipleModeFinishKeepsTheChosenNodes() checks.
    QCOMPARE(names(w->group()), nodes);
    // Single Mode for C: one activity per file, over its checked units in row order.
    const QZStStartComponentTestingList single = w->settingsPage()->singleList();
    // True for the "f g h" row alone. The size is compared before at(0), as a failed QCOMPARE
    // leaves the test and so the access never goes out of range. The services of node a are f and
    // g; h belongs to b.c.
    if (units.size() == 3) {
        QCOMPARE(single.size(), 2);
        QCOMPARE(single.at(0)->testNode->name(), QStringLiteral("a"));
        QCOMPARE(single.at(0)->services.value(), (QStringList{"f", "g"}));
        QCOMPARE(w->settingsPage()->multipleList().size(), 3);
        QCOMPARE(w->tags().size(), 5);
    }
}

// Generation stops at the first failure but keeps what was done. Of f, g and a, the first passes,
// the second is made to fail and the third is never started, yet Finish stays available for the
// one that passed.
void TestQZStUnitTestingWizard::secondOfThreeFails()
{
    Wizard w = openWizard();
    QVERIFY(w);
    // The key names one activity, so only g ends with exit code 1. The file must be in place
    // before Generate is clicked, since it is read while the generation runs.
    QVERIFY(StandInFiles::writeControl(work, QJsonObject{{"start for g", QJsonObject{{"exit", 1}}}}));
    toStep2(w.get(), {src(QStringLiteral("a.c"))}, false);
    checkUnits(w.get(), {QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("a")});
    click(w->generateButton());
    QCOMPARE(w->resultPage()->statusText->text(), QStringLiteral("Script generation failed"));
    // The third was not run.
    const QStringList called = StandInFiles::calledNodes(work);
    QVERIFY2(called.contains(QStringLiteral("start for g")), qPrintable(called.join(',')));
    QVERIFY2(!called.contains(QStringLiteral("start for a")), qPrintable(called.join(',')));
    // The flag is per activity. It separates f, which has results to keep, from g, which ran and
    // failed, and from a, which did not run.
    QVERIFY(w->activities().at(0)->generated);
    QVERIFY(!w->activities().at(1)->generated);
    QVERIFY(!w->activities().at(2)->generated);
    QVERIFY(w->finishButton()->isEnabled());
    click(w->finishButton());
    w.reset();
    QZStData* group = project->firstChild();
    // All three nodes are added so that the user can take up the two unfinished ones, but children
    // appear only below f.
    QCOMPARE(names(group), (QStringList{"f", "g", "a"}));
    QVERIFY(!names(group->firstChild()).isEmpty());
    QVERIFY(names(group->firstChild()->nextSibling()).isEmpty());
    QVERIFY(names(group->firstChild()->nextSibling()->nextSibling()).isEmpty());
}

// When the only activity fails, there is nothing to add: Finish stays off.
void TestQZStUnitTestingWizard::nothingPassedKeepsFinishOff()
{
    Wizard w = openWizard();
    QVERIFY(w);
    // The same forced failure as in secondOfThreeFails(), now on the sole activity, so not one has
    // passed and the condition for Finish is not met.
    QVERIFY(StandInFiles::writeControl(work, QJsonObject{{"start for f", QJsonObject{{"exit", 1}}}}));
    toStep2(w.get(), {src(QStringLiteral("a.c"))}, false);
    checkUnits(w.get(), {QStringLiteral("f")});
    click(w->generateButton());
    QCOMPARE(w->resultPage()->statusText->text(), QStringLiteral("Script generation failed"));
    QVERIFY(!w->finishButton()->isEnabled());
    // Cancel has to stay on, or a run in which nothing passed could not be left by a button.
    QVERIFY(w->cancelButton()->isEnabled());
}

// Columns are the step where Back is clicked, the button answered and the step shown afterwards.
// OK goes one step back, Cancel stays: from step 3 these give 2 and 3.
void TestQZStUnitTestingWizard::backQuestions_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("shown");
    QTest::newRow("step 2 OK") << 2 << int(QMessageBox::Ok) << 1;
    QTest::newRow("step 2 Cancel") << 2 << int(QMessageBox::Cancel) << 2;
    QTest::newRow("step 3 OK") << 3 << int(QMessageBox::Ok) << 2;
    QTest::newRow("step 3 Cancel") << 3 << int(QMessageBox::Cancel) << 3;
}

void TestQZStUnitTestingWizard::backQuestions()
{
    QFETCH(int, step);
    QFETCH(int, button);
    QFETCH(int, shown);
    Wizard w = openWizard();
    QVERIFY(w);
    toStep2(w.get(), {src(QStringLiteral("calc.c"))}, false);
    if (step == 3) {
        checkUnits(w.get(), {QStringLiteral("calc_add")});
        click(w->nextButton());
    }
    // Set up ahead of the click, which returns only once the question has been answered.
    ModalAnswer answer(ModalAnswer::clickButton(button));
    click(w->backButton());
    QVERIFY(answer.answered());
    // The two questions differ in one word: leaving step 2 removes the units found, leaving step 3
    // clears the settings. Matching that word shows that the right question was asked.
    QVERIFY(answer.dialogText().startsWith(step == 2 ? QStringLiteral("Going back on the previous page will remove")
                                                     : QStringLiteral("Going back on the previous page will clear")));
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Test Studio"));
    // Index 0 is a filler, so the step numbers of the data rows can be used as indexes directly.
    QWidget* pages[] = {nullptr, w->filesPage(), w->selectionPage(), w->settingsPage()};
    QCOMPARE(w->currentPage(), pages[shown]);
}

// An empty inMessage means the warning is answered at once. Otherwise "Display message" opens a
// second box, and its Continue and Correct lead to the same places as OK and Correct in the first.
void TestQZStUnitTestingWizard::metricsWarning_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("inMessage");
    QTest::addColumn<bool>("toStep2");
    QTest::newRow("OK") << "OK" << QString() << true;
    QTest::newRow("Correct") << "Correct" << QString() << false;
    QTest::newRow("Display message, Continue") << "Display message" << "Continue" << true;
    QTest::newRow("Display message, Correct") << "Display message" << "Correct" << false;
}

// The steps are written out here instead of calling toStep2(), which waits for step 2 and would
// time out in the rows where Correct leads back to step 1. The fetched flag toStep2 also hides the
// helper of that name inside this test.
void TestQZStUnitTestingWizard::metricsWarning()
{
    QFETCH(QString, answer);
    QFETCH(QString, inMessage);
    QFETCH(bool, toStep2);
    Wizard w = openWizard();
    QVERIFY(w);
    w->filesPathBox()->setList({src(QStringLiteral("calc.c")), src(QStringLiteral("notes.txt"))});
    w->metricsBox()->setChecked(true);
    std::unique_ptr<ModalAnswer> first, second;
    // The texts are copied out while the boxes are open, since the box objects cannot be counted
    // on once they have been answered.
    QString messageTitle, boxText;
    // The progress dialogs of the tagging and of the metrics are modal too: the answer is made
    // once the warning is the modal widget in front.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(ModalAnswer::currentModal());
        if (!box || first)
            return;
        // The timer stops at the first warning found; together with the check on first it keeps a
        // later box, such as the message, from being answered as if it were the warning.
        poll.stop();
        first = std::make_unique<ModalAnswer>([&](QWidget* w) {
            boxText = static_cast<QMessageBox*>(w)->text();
            // The second answer must exist before the button below is clicked: that click opens
            // the message box and does not come back until the box is closed.
            if (!inMessage.isEmpty())
                second = std::make_unique<ModalAnswer>([&](QWidget* message) {
                    messageTitle = message->windowTitle();
                    ModalAnswer::clickButtonText(inMessage)(message);
                });
            ModalAnswer::clickButtonText(answer)(w);
        });
    });
    poll.start(20);
    click(w->nextButton());
    // The long limit covers the analysis and the metrics run, which both come before the warning.
    QTRY_VERIFY_WITH_TIMEOUT(first && first->answered(), 60000);
    QVERIFY2(boxText.startsWith(QStringLiteral("At least one static metric value was badly generated.")),
             qPrintable(boxText));
    if (!inMessage.isEmpty()) {
        QTRY_VERIFY(second && second->answered());
        QCOMPARE(messageTitle, QStringLiteral("Message"));
    }
    // Answered, not closed by the watchdog.
    QVERIFY(!first->timedOut());
    // second stays null in the rows without a message box, which is not a failure.
    QVERIFY(!second || !second->timedOut());
    QTRY_COMPARE(w->currentPage(), toStep2 ? static_cast<QWidget*>(w->selectionPage()) : w->filesPage());
    // The buttons are off during a run, so whichever way the question was answered they must be
    // usable again.
    QVERIFY(w->buttonsEnabled());
    if (toStep2) {
        // The file ctags cannot parse has its file row and no units; calc.c has its values.
        QCOMPARE(w->selectionPage()->fileListView->topLevelItemCount(), 2);
        // notes.txt spoils the metrics only for itself: calc_add must still show a real value and
        // not the dash.
        QZStCheckTestedTagItem* add = unitRow(w.get(), QStringLiteral("calc_add"));
        QVERIFY(add);
        QVERIFY(add->text(2) != QZStComponentSelectionPage::paddedDash());
        for (int i = 0; i < w->selectionPage()->unitListView->topLevelItemCount(); ++i)
            QCOMPARE(w->selectionPage()->unitListView->topLevelItem(i)->text(1), QStringLiteral("calc.c"));
    } else {
        // Correct goes back with both files still listed, so that the user can take out the one at
        // fault.
        QCOMPARE(w->filesPathBox()->getList().size(), 2);
    }
}

// An empty message marks a name that must be accepted. The others are compared as a prefix, so
// most rows give just the first sentence; the Java blank row spells out the set of characters as
// well.
void TestQZStUnitTestingWizard::nameRefusals_data()
{
    QTest::addColumn<unsigned>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString chars = QStringLiteral("The name of the created node cannot contain one of the following characters:");
    // The blank separates the languages: "a b" passes with code 1 and is refused with code 8,
    // whose set of characters contains a space.
    QTest::newRow("C blank accepted") << 1u << "a b" << QString();
    QTest::newRow("C dot dot") << 1u << ".." << chars;
    QTest::newRow("C dot") << 1u << "." << chars;
    QTest::newRow("C slash") << 1u << "a/b" << chars;
    QTest::newRow("Java blank") << 8u << "a b" << chars + QStringLiteral("\n\n\t[\\ /+*?~|, :\"'`]");
    QTest::newRow("Java backslash") << 8u << "a\\b" << chars;
    // Here the characters are fine and the clash is with a node the project already holds, so this
    // message starts with the name itself.
    QTest::newRow("existing node") << 1u << "CalcUnit"
                                   << "CalcUnit\n\nA node already exists with this name in your project \"calc\".\n"
                                      "Please enter another name.";
}

void TestQZStUnitTestingWizard::nameRefusals()
{
    QFETCH(unsigned, language);
    QFETCH(QString, name);
    QFETCH(QString, message);
    Wizard w = openWizard();
    QVERIFY(w);
    toStep2(w.get(), {src(QStringLiteral("calc.c"))}, false);
    checkUnits(w.get(), {QStringLiteral("calc_add")});
    click(w->nextButton());
    // The language is changed after the units were analysed as C, so the data rows differ in
    // nothing but the rule applied to the name. No Java sources are needed.
    w->language = language;
    setTestName(w->settingsPage(), name);
    // The group takes the new name when Next accepts it. The return is needed because no box opens
    // for these rows, so waiting for an answer would fail.
    if (message.isEmpty()) {
        click(w->nextButton());
        QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->summaryPage()));
        QCOMPARE(w->group()->name(), name);
        return;
    }
    ModalAnswer ok(ModalAnswer::clickButton(QMessageBox::Ok));
    click(w->nextButton());
    QVERIFY(ok.answered());
    QVERIFY2(ok.dialogText().startsWith(message), qPrintable(ok.dialogText()));
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->settingsPage()));
    // A refusal leaves everything as it was: still step 3, and the group still under its old name.
    QCOMPARE(w->group()->name(), QStringLiteral("Test"));
}

// Activities are made for both modes on entering step 3, but only one mode is used, so ownership
// is where a leak or a double deletion would appear. The test counts the destructions over a
// repeated pass, a change of mode, Cancel and the wizard's own end.
void TestQZStUnitTestingWizard::eachActivityDeletedOnce()
{
    Wizard w = openWizard();
    QVERIFY(w);
    // Destructions per activity, by the order in which the activities were watched (an address
    // may come back for a later activity).
    auto destroyed = std::make_shared<QList<int>>();
    // Gives each current activity a number and a counter that its destroyed signal raises. The
    // slots hold the shared pointer by value, so the counters still exist if the wizard, declared
    // earlier and so destroyed later, deletes an activity while the test function is being left.
    const auto watch = [&] {
        QList<int> ids;
        for (QZStStartComponentTesting* a : w->_passActivities) {
            const int id = destroyed->size();
            destroyed->append(0);
            ids << id;
            connect(a, &QObject::destroyed, this, [destroyed, id] { ++(*destroyed)[id]; });
        }
        return ids;
    };
    // Exactly 1 is asked for: 0 would be a leak and 2 a double deletion. An empty list would also
    // give true, which is why the sizes are compared separately.
    const auto each = [&](const QList<int>& ids) {
        for (int id : ids)
            if (destroyed->at(id) != 1)
                return false;
        return true;
    };
    toStep2(w.get(), {src(QStringLiteral("calc.c"))}, false);
    checkUnits(w.get(), {QStringLiteral("calc_add"), QStringLiteral("calc_mul")});
    click(w->nextButton());
    // One activity for calc.c in Single Mode and one for each of the two functions in Multiple
    // Mode make three.
    QCOMPARE(w->_passActivities.size(), 3);
    const QList<int> firstPass = watch();
    // A second pass: the first one's activities are gone, each once.
    {
        ModalAnswer ok(ModalAnswer::clickButton(QMessageBox::Ok));
        click(w->backButton());
        QVERIFY(ok.answered());
    }
    click(w->nextButton());
    // By the time step 3 is shown again the earlier three must be gone, replaced by three new
    // ones.
    QVERIFY(each(firstPass));
    const QList<int> secondPass = watch();
    QCOMPARE(secondPass.size(), 3);
    // Step 4 in Single Mode, Back, Multiple Mode, Cancel.
    click(w->nextButton());
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->summaryPage()));
    // Single Mode uses one activity for both functions, as they share a file. The other two wait
    // unused and still have to be deleted in the end.
    QCOMPARE(w->activities().size(), 1);
    click(w->backButton());
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->settingsPage()));
    QVERIFY(toggle(w->settingsPage()->propertyEditor(), QStringLiteral("Node Creation Mode")));
    // In this property 0 is Single Mode, the starting value, and 1 is Multiple Mode.
    QCOMPARE(w->settingsPage()->generalData()->nodeCreationMode.value(), 1);
    click(w->cancelButton());
    QVERIFY(!w->isVisible());
    // Checked before the wizard is destroyed, so Cancel itself must delete the activities of both
    // modes and not leave them to the destructor.
    QVERIFY(each(secondPass));
    w.reset();
    QCOMPARE(topChildren(), before);
    // Repeated after the destructor has run: a counter that went from 1 to 2 in between would
    // reveal a second deletion.
    QVERIFY(each(firstPass));
    QVERIFY(each(secondPass));
}

void TestQZStUnitTestingWizard::multipleModeFinishKeepsTheChosenNodes()
{
    Wizard w = openWizard();
    QVERIFY(w);
    toStep2(w.get(), {src(QStringLiteral("calc.c"))}, false);
    checkUnits(w.get(), {QStringLiteral("calc_add"), QStringLiteral("calc_mul")});
    click(w->nextButton());
    // Before the choice the group holds calc for Single Mode and one node per function. After
    // Finish in Multiple Mode calc must be gone.
    QCOMPARE(names(w->group()), (QStringList{"calc", "calc_add", "calc_mul"}));
    QVERIFY(toggle(w->settingsPage()->propertyEditor(), QStringLiteral("Node Creation Mode")));
    click(w->nextButton());
    // The list follows the mode chosen on step 3: two units, two activities, while the node of the
    // unused mode no longer counts.
    QCOMPARE(w->activities().size(), 2);
    click(w->nextButton());
    QCOMPARE(w->resultPage()->statusText->text(), QStringLiteral("Script generation passed"));
    click(w->finishButton());
    w.reset();
    QZStData* group = project->firstChild();
    QCOMPARE(group->name(), QStringLiteral("Test"));
    QCOMPARE(names(group), (QStringList{"calc_add", "calc_mul"}));
}

// An answer of 0 means that no box is expected at all. In the last row a plain file called test
// stands where the directory should be, so making the harness below it must fail.
void TestQZStUnitTestingWizard::harnessDirectory_data()
{
    QTest::addColumn<QString>("existing");  // "", "dir" (with a file of the user), "file in place of test"
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("generated");
    QTest::newRow("made by the run") << QString() << 0 << true;
    QTest::newRow("the user's, Yes") << "dir" << int(QMessageBox::Yes) << true;
    QTest::newRow("the user's, No") << "dir" << int(QMessageBox::No) << false;
    QTest::newRow("cannot be made") << "file" << int(QMessageBox::Ok) << false;
}

// The test harness directories of a Java run, driven here over a C activity by giving the
// wizard the Java language code after step 2.
void TestQZStUnitTestingWizard::harnessDirectory()
{
    QFETCH(QString, existing);
    QFETCH(int, answer);
    QFETCH(bool, generated);
    const QString testDir = work + QStringLiteral("/test");
    const QString harness = testDir + QStringLiteral("/Test");
    // Both kinds of leftover are cleared, since an earlier row may have ended with test as a
    // directory or as a file.
    QDir(testDir).removeRecursively();
    QFile::remove(testDir);
    if (existing == QLatin1String("dir")) {
        QVERIFY(QDir().mkpath(harness));
        writeFile(harness + QStringLiteral("/user.txt"), "mine\n");
    } else if (existing == QLatin1String("file")) {
        writeFile(testDir, "in the way\n");
    }
    Wizard w = openWizard();
    QVERIFY(w);
    toStep2(w.get(), {src(QStringLiteral("calc.c"))}, false);
    checkUnits(w.get(), {QStringLiteral("calc_add")});
    click(w->nextButton());
    click(w->nextButton());
    w->language = 8;
    {
        std::unique_ptr<ModalAnswer> box;
        // An answer is set up only for rows that expect a box. Without one, a box that opened by
        // surprise would not be answered with a value that hides the mistake.
        if (answer)
            box = std::make_unique<ModalAnswer>(ModalAnswer::clickButton(answer));
        click(w->nextButton());
        if (box) {
            QVERIFY(box->answered());
            if (existing == QLatin1String("file"))
                QCOMPARE(box->dialogText(), testDir + QStringLiteral("\n\nUnable to create this directory."));
            else
                QVERIFY(box->dialogText().contains(QStringLiteral("already exists")));
        }
    }
    // A No and a failure to make the directory end alike: the wizard stays on the summary and
    // nothing is generated. What lies at test is then removed, be it file or directory.
    if (!generated) {
        QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->summaryPage()));
        QFile::remove(testDir);
        QDir(testDir).removeRecursively();
        return;
    }
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->resultPage()));
    // A single activity writes straight into the harness directory. With several, each gets a
    // directory of its own below it, as javaMultipleModeBuilds() shows.
    QCOMPARE(w->activities().first()->outputDirectory.value(), harness);
    QVERIFY(QFileInfo(harness).isDir());
    // Going back undoes the run, and that includes the directories the run created.
    click(w->backButton());
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->summaryPage()));
    // Only a directory this run made is purged.
    if (existing.isEmpty()) {
        QVERIFY(!QFileInfo::exists(harness));
    } else {
        QCOMPARE(readFile(harness + QStringLiteral("/user.txt")), QByteArray("mine\n"));
    }
    QDir(testDir).removeRecursively();
}

void TestQZStUnitTestingWizard::summary_data()
{
    QTest::addColumn<unsigned>("language");
    QTest::addColumn<bool>("fileElement");
    QTest::addColumn<QString>("expected");
    // %1 is filled in per row. Files are shown by name without their path, and a list that is not
    // empty ends with a full stop, so calc.c in the header is written without one but "extra.c."
    // with one.
    const QString comp = QStringLiteral(
        "<HTML><body><p><center><font face=Comic Sans MS color=#001681><b>Tested components: </b></font>%1</center></p>");
    const QString files = QStringLiteral(
        "<HTML><body><p><center><font face=Comic Sans MS color=#001681><b>Tested files: </b></font>%1</center></p>");
    const QString tested = QStringLiteral("<p><font face=Comic Sans MS color=#001681>Tested files: </font>%1</p>");
    const QString sim = QStringLiteral("<p><font face=Comic Sans MS color=#001681>Simulated files: </font>%1</p>");
    const QString add =
        QStringLiteral("<p><font face=Comic Sans MS color=#001681>Additional files: </font>%1</p></body></HTML>");
    // This piece is inserted into the %1 of the simulated files. It therefore begins by closing
    // that paragraph and opens a new one, which the closing tag of the outer text then ends.
    const QString integ = QStringLiteral("</p><p><font face=Comic Sans MS color=#001681>Integrated files: </font>");
    const QString hr = QStringLiteral("<HTML><body><hr width=\"50%\"></P></body></HTML>");
    // Every activity: classes A, Stack<int>; methods "A::operator<< 12"; tested file
    // /x/src/calc.c; tested files /d1/a.cpp, /d2/R&D.h; simulated none; integrated /i/i.c;
    // additional /p/extra.c; component calc_add.
    QTest::newRow("C") << 1u << false
                       << comp.arg("calc_add") + tested.arg("calc.c")
                              + sim.arg("No file selected." + integ + "i.c.") + add.arg("extra.c.") + hr;
    // For Ada the header shows the tested file with its full path where C shows the component; the
    // rest is the same as for C.
    QTest::newRow("Ada") << 4u << false
                         << comp.arg("/x/src/calc.c") + tested.arg("calc.c")
                                + sim.arg("No file selected." + integ + "i.c.") + add.arg("extra.c.") + hr;
    // Classes and methods share the header. "A::operator<< 12" loses its trailing number, and <
    // and & are escaped so that the rich text shows them literally. There is no simulated section,
    // and the additional files are taken from the integrated list, hence i.c.
    QTest::newRow("C++") << 2u << false
                         << comp.arg("A, Stack&lt;int&gt;, A::operator&lt;&lt;") + tested.arg("a.cpp, R&amp;D.h.")
                                + add.arg("i.c.") + hr;
    // Java has the same header and tested files as C++, then the simulated files, and no section
    // for additional ones.
    QTest::newRow("Java") << 8u << false
                          << comp.arg("A, Stack&lt;int&gt;, A::operator&lt;&lt;") + tested.arg("a.cpp, R&amp;D.h.")
                                 + sim.arg("No file selected.") + hr;
    // When the activity's element is a file and not a function, the header names the file and the
    // separate section of tested files is left out.
    QTest::newRow("C, file layout") << 1u << true
                                    << files.arg("calc.c") + sim.arg("No file selected." + integ + "i.c.")
                                           + add.arg("extra.c.") + hr;
}

void TestQZStUnitTestingWizard::summary()
{
    QFETCH(unsigned, language);
    QFETCH(bool, fileElement);
    QFETCH(QString, expected);
    Wizard w = openWizard();
    QVERIFY(w);
    QZStFile* calc = project->file(src(QStringLiteral("calc.c")));
    QVERIFY(calc);
    // Starts with the file and moves on to its calc_add tag unless the row asks for the file
    // layout. The kind of this element is what selects between the two C headers.
    QZStATag* element = calc;
    if (!fileElement)
        for (QZStATag* t : calc->children())
            if (t->name() == QLatin1String("calc_add"))
                element = t;
    // Node and activity live on the stack, declared after the wizard and in this order, so the
    // activity goes first, then its node, and the wizard's group, their parent, is still there
    // when they do.
    QZStNodeUnitTesting node(QStringLiteral("S"), w->group(), nullptr);
    QZStStartUnitTesting a(element, &node, nullptr);
    a.testedComponent = QStringLiteral("calc_add");
    a.testedFile = QStringLiteral("/x/src/calc.c");
    a.classes = QStringList{"A", "Stack<int>"};
    a.methods = QStringList{"A::operator<< 12"};
    a.testedFiles = QStringList{"/d1/a.cpp", "/d2/R&D.h"};
    // Left empty on purpose: the summary must then say "No file selected." instead of dropping the
    // section.
    a.simulatedFiles = QStringList();
    a.integratedFiles = QStringList{"/i/i.c"};
    a.additionalFiles = QStringList{"/p/extra.c"};
    w->language = language;
    w->startComponentTestingList = {&a};
    w->fillSummaryPage();
    QCOMPARE(w->summaryHtml(), expected);
    // Empty services too: no name in the header; services listed without a closing ".".
    if (language == 1 && !fileElement) {
        // With no component named, the header falls back on the services, joined as "f, g" and
        // without a final full stop.
        a.testedComponent = QString();
        a.services = QStringList{"f", "g"};
        w->fillSummaryPage();
        QVERIFY(w->summaryHtml().startsWith(
            QStringLiteral("<HTML><body><p><center><font face=Comic Sans MS color=#001681><b>Tested components: "
                           "</b></font>f, g</center></p>")));
    }
    // The list holds the address of a local object, so it has to be emptied before the test ends
    // and the wizard outlives that object. It also gives the last case: no activity, no text.
    w->startComponentTestingList.clear();
    w->fillSummaryPage();
    QCOMPARE(w->summaryHtml(), QString());
    QVERIFY(w->summaryPage()->summaryText->toPlainText().isEmpty());
}

void TestQZStUnitTestingWizard::cancelAtEachStep_data()
{
    QTest::addColumn<int>("step");
    // The rows are called "step 1" to "step 5", and the number is also used in the name of the
    // screenshot.
    for (int i = 1; i <= 5; ++i)
        QTest::newRow(qPrintable(QStringLiteral("step %1").arg(i))) << i;
}

void TestQZStUnitTestingWizard::cancelAtEachStep()
{
    QFETCH(int, step);
    Wizard w = openWizard();
    QVERIFY(w);
    QZStNodeGroup* group = w->group();
    QVERIFY(group->parent() == project);
    // QPointer turns null when the object is deleted, so the group's end can be observed without
    // touching a dangling pointer.
    QPointer<QZStNodeGroup> watched(group);
    if (step >= 2) {
        toStep2(w.get(), {src(QStringLiteral("calc.c"))}, false);
        checkUnits(w.get(), {QStringLiteral("calc_add")});
    }
    // toStep2() has reached step 2, so step 5 takes three clicks, for i = 3, 4 and 5, the last of
    // which runs the generation. For steps 1 and 2 the loop does nothing.
    for (int i = 3; i <= step; ++i)
        click(w->nextButton());
    // Pages are counted from 0, steps from 1. This makes sure that Cancel is tried at the step the
    // row names.
    QCOMPARE(w->indexOf(w->currentPage()), step - 1);
    saveScreenshot(w.get(), QStringLiteral("component-testing-step-%1").arg(step));
    click(w->cancelButton());
    QVERIFY(!w->isVisible());
    // The group must be deleted by Cancel itself, while the wizard object still exists. The tree
    // is compared again after the destructor, which may neither bring anything back nor remove
    // more.
    QVERIFY(!watched);
    QCOMPARE(topChildren(), before);
    w.reset();
    QCOMPARE(topChildren(), before);
    QVERIFY(autotag());
}

// Without a configuration there is no language to work with, so the wizard has no pages. It still
// makes a group, which must not be left in the project after reject() or after the destructor; the
// project is checked after both.
void TestQZStUnitTestingWizard::noConfiguration()
{
    QZStProject empty;
    QVERIFY(!empty.currentConfiguration());
    auto* w = new QZStUnitTestingWizard(&empty, nullptr, "empty");
    QCOMPARE(w->pageCount(), 0);
    QVERIFY(w->group());
    w->show();
    w->reject();
    QVERIFY(!empty.firstChild());
    delete w;
    QVERIFY(!empty.firstChild());
}

void TestQZStUnitTestingWizard::helpAndGenerateVisibility()
{
    Wizard w = openWizard();
    QVERIFY(w);
    QVERIFY(!w->generateButton()->isVisible());
    // Earlier calls are cleared so that an openUrl from before cannot satisfy the check. If
    // several are recorded after the click, the last one decides.
    host.clearCalls();
    click(w->helpButton());
    bool opened = false;
    for (const TestStudio::Call& c : host.calls())
        if (c.name == QLatin1String("openUrl"))
            opened = c.arguments
                == QStringList{QStringLiteral("help://#activity-component-testing"), QStringLiteral("3"),
                               QStringLiteral("1")};
    QVERIFY(opened);
}

// Single Mode on the C++ example: one test node bearing the group's name, the default script
// names in the project's test folder (with _1 where the name is taken), built with a verdict.
void TestQZStUnitTestingWizard::cppSingleModeBuilds()
{
    // The group is switched to C++ before the analysis, and HostCpp is given with it because the
    // node is really built at the end.
    Wizard w = openWizard();
    QVERIFY(w);
    setLanguage(w.get(), QStringLiteral("CPP"), QStringLiteral("HostCpp"));
    QCOMPARE(w->languageType(), 2u);
    QCOMPARE(w->mask(), 0x10000800u);
    QVERIFY(QDir(work).mkpath(QStringLiteral("tests")));
    writeFile(work + QStringLiteral("/tests/Test.zod"), "taken\n");
    toStep2(w.get(), {src(QStringLiteral("counter.cpp")), src(QStringLiteral("counter.h"))}, false);
    QZStCheckTestedTagItem* counter = unitRow(w.get(), QStringLiteral("Counter"));
    QVERIFY(counter);
    // A class gets the kind of row that has checkable children, not the plain one used for
    // functions.
    QVERIFY(dynamic_cast<QZStCheckChildTestedTagItem*>(counter));
    check(w->selectionPage()->unitListView, counter);
    click(w->nextButton());
    click(w->nextButton());
    QCOMPARE(w->activities().size(), 1);
    QZStStartComponentTesting* a = w->activities().first();
    // Each file name is settled by itself: Test.zod was put there above, so that one gets _1,
    // while Test.zoc is free and keeps its plain name.
    QCOMPARE(a->zodName.value(), work + QStringLiteral("/tests/Test_1.zod"));
    QCOMPARE(a->zocName.value(), work + QStringLiteral("/tests/Test.zoc"));
    // Back from step 4 gives the defaults back; the next Next makes them again.
    click(w->backButton());
    QCOMPARE(a->zodName.value(), QStringLiteral("<default>"));
    click(w->nextButton());
    QCOMPARE(a->zodName.value(), work + QStringLiteral("/tests/Test_1.zod"));
    click(w->nextButton());
    QCOMPARE(w->resultPage()->statusText->text(), QStringLiteral("Script generation passed"));
    click(w->finishButton());
    w.reset();
    // The node's class is tested by name before the build. The cast to QZStNodeTest further down
    // relies on it.
    auto* node = qobject_cast<QZStNode*>(project->firstChild());
    QVERIFY(node && node->inherits("QZStNodeObjectTesting"));
    QCOMPARE(node->name(), QStringLiteral("Test"));
    QVERIFY(buildAndWait(node));
    QVERIFY2(readFile(static_cast<QZStNodeTest*>(node)->outFileName(QStringLiteral("ZRD")))
                 .contains("state=\"ok\" kind=\"objecttest\""),
             qPrintable(host.consoleText()));
    // Takes away the file that blocked the name, so later tests find the test folder without it.
    QFile::remove(work + QStringLiteral("/tests/Test.zod"));
}

// Multiple Mode on the Java example: the test directory, the harness directory named after the
// group (the user's, kept with its file after Yes and Back) and one sub-directory per test node.
void TestQZStUnitTestingWizard::javaMultipleModeBuilds()
{
    // The harness directory is made beforehand with a file of the user in it, which is what brings
    // up the question and lets the end of the test check that nothing of the user's was lost.
    const QString harness = work + QStringLiteral("/test/Test");
    QVERIFY(QDir().mkpath(harness));
    writeFile(harness + QStringLiteral("/user.txt"), "mine\n");
    Wizard w = openWizard();
    QVERIFY(w);
    setLanguage(w.get(), QStringLiteral("JAVA"), QStringLiteral("HostJava"));
    QCOMPARE(w->languageType(), 8u);
    QCOMPARE(w->mask(), 0x10400000u);
    toStep2(w.get(), {src(QStringLiteral("Calc.java")), src(QStringLiteral("Twice.java"))}, false);
    checkUnits(w.get(), {QStringLiteral("Calc"), QStringLiteral("Twice")});
    click(w->nextButton());
    QVERIFY(toggle(w->settingsPage()->propertyEditor(), QStringLiteral("Node Creation Mode")));
    click(w->nextButton());
    QCOMPARE(w->activities().size(), 2);
    {
        ModalAnswer yes(ModalAnswer::clickButton(QMessageBox::Yes));
        click(w->nextButton());
        QVERIFY(yes.answered());
        // The whole text is compared: the path in front must be the directory shared by the group,
        // not the one of a single node.
        QCOMPARE(yes.dialogText(), harness + QStringLiteral("\n\nThis directory for the generated test harness "
                                                            "already exists.\nDo you want to continue?"));
    }
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->resultPage()));
    QStringList dirs;
    for (QZStStartComponentTesting* a : w->activities())
        dirs << a->outputDirectory.value();
    // The directories carry the names of the test nodes, not of the classes, so class Calc, whose
    // node is called Calc2, writes into Calc2.
    QCOMPARE(dirs, (QStringList{harness + QStringLiteral("/Calc2"), harness + QStringLiteral("/Twice")}));
    for (const QString& d : dirs)
        QVERIFY(QFileInfo(d).isDir());
    QVERIFY2(w->resultPage()->statusText->text() == QStringLiteral("Script generation passed"),
             qPrintable(w->resultPage()->logText->toPlainText()));
    click(w->finishButton());
    w.reset();
    QZStData* group = project->firstChild();
    QCOMPARE(names(group), (QStringList{"Calc2", "Twice"}));
    auto* calcNode = qobject_cast<QZStNode*>(group->firstChild());
    // The order counts as well as the names: the next step takes last() to be Calc.java, the class
    // under test.
    QCOMPARE(names(calcNode), (QStringList{"TestDriver.java", "TestCalc.java", "Calc.java"}));
    // The tested class is compiled with the driver, as the user marks it.
    static_cast<QZStNode*>(calcNode->last())->setState(QZStNode::Build);
    QVERIFY(buildAndWait(calcNode));
    QVERIFY2(readFile(static_cast<QZStNodeTest*>(calcNode)->outFileName(QStringLiteral("ZRD")))
                 .contains("state=\"ok\" kind=\"javatest\""),
             qPrintable(host.consoleText()));
    // The file has come through the generation, Finish and the build.
    QCOMPARE(readFile(harness + QStringLiteral("/user.txt")), QByteArray("mine\n"));
    QDir(work + QStringLiteral("/test")).removeRecursively();
}

// Generate after step 3 was left in Expert Mode: the activities are made in the Typical mode in
// which they run, so the package declaration (.ads) gets its body as additional file.
void TestQZStUnitTestingWizard::adaGenerateAfterExpertVisit()
{
    Wizard w = openWizard();
    QVERIFY(w);
    setLanguage(w.get(), QStringLiteral("ADA"));
    QCOMPARE(w->languageType(), 4u);
    QCOMPARE(w->mask(), 0x10000400u);
    // The generation is made to fail because only the input of the activity is of interest; no Ada
    // compiler is needed for this test.
    QVERIFY(StandInFiles::writeControl(work, QJsonObject{{"start for Account", QJsonObject{{"exit", 1}}}}));
    toStep2(w.get(), {src(QStringLiteral("account.ads")), src(QStringLiteral("account.adb"))}, false);
    QTreeWidget* units = w->selectionPage()->unitListView;
    QZStCheckTestedTagItem* declaration = nullptr;
    // Both files of the package may give a row with the same name, so the row is found by the file
    // in column 1.
    for (int i = 0; i < units->topLevelItemCount(); ++i)
        if (units->topLevelItem(i)->text(1) == QLatin1String("account.ads"))
            declaration = static_cast<QZStCheckTestedTagItem*>(units->topLevelItem(i));
    QVERIFY(declaration);
    check(units, declaration);
    click(w->nextButton());
    QVERIFY(toggle(w->settingsPage()->propertyEditor(), QStringLiteral("Test Mode")));
    // 1 is the Expert mode and 0 the Typical one. The visit to step 3 leaves the setting at 1,
    // which is the state Generate has to cope with.
    QCOMPARE(w->settingsPage()->generalData()->testMode.value(), 1);
    {
        ModalAnswer ok(ModalAnswer::clickButton(QMessageBox::Ok));
        click(w->backButton());
        QVERIFY(ok.answered());
    }
    // Step 3 is not shown this time, so the wizard has to put the mode back by itself before it
    // creates the activities. The check for 0 at the end proves it.
    click(w->generateButton());
    QCOMPARE(w->activities().size(), 1);
    // Testing account.ads alone would leave the package without its body, so account.adb is
    // expected here although the user never chose it.
    QCOMPARE(w->activities().first()->additionalFiles.value(), QStringList{src(QStringLiteral("account.adb"))});
    QCOMPARE(w->settingsPage()->generalData()->testMode.value(), 0);
}

void TestQZStUnitTestingWizard::candidatesPerLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("notListed");
    QTest::newRow("C") << "C" << QStringList{"calc.c", "calc.h"} << QStringList{"counter.cpp", "Calc.java", "account.ads"};
    QTest::newRow("C++") << "CPP" << QStringList{"counter.cpp", "counter.h"}
                         << QStringList{"calc.c", "calc.h", "Calc.java", "account.adb"};
    QTest::newRow("Ada") << "ADA" << QStringList{"account.ads", "account.adb"} << QStringList{"calc.c", "Calc.java"};
    QTest::newRow("Java") << "JAVA" << QStringList{"Calc.java"} << QStringList{"calc.c", "counter.cpp", "account.ads"};
}

// The project holds sources of every language, all analysed: each language lists its own, and
// headers by their classes.
void TestQZStUnitTestingWizard::candidatesPerLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, notListed);
    QStringList all;
    for (const char* name : {"calc.c", "calc.h", "counter.cpp", "counter.h", "Calc.java", "account.ads", "account.adb"})
        all << src(QLatin1String(name));
    // The files are analysed before the wizard opens, so that it can sort headers by content.
    // Files already up to date are skipped, because waiting for a signal from them could last
    // until the timeout.
    for (QZStFile* f : project->addFiles(all)) {
        if (!f->needUpdate())
            continue;
        // The spy has to exist before the analysis starts, which may end within the call or later.
        // The count covers the first case and wait() the second.
        QSignalSpy done(f, &QZStFile::taggingTerminated);
        f->taggingInformation();
        QVERIFY(done.count() == 1 || done.wait(60000));
    }
    Wizard w = openWizard();
    QVERIFY(w);
    setLanguage(w.get(), language);
    // Only the file names are kept, so the rows need no paths; the work directory is different on
    // each machine.
    QStringList shown;
    for (const QString& path : w->filesPathBox()->getList())
        shown << QFileInfo(path).fileName();
    for (const QString& name : listed)
        QVERIFY2(shown.contains(name), qPrintable(shown.join(',')));
    for (const QString& name : notListed)
        QVERIFY2(!shown.contains(name), qPrintable(shown.join(',')));
    // The Add dialog offers the language's files, then all files.
    QCOMPARE(w->filters().last(), QZStFile::fileTypeFilter(QZStFile::NoKnownType).last());
}

// Analysing c1.c and c2.c together meets the header's function through both. The list must show it
// once, attached to the first file, and still show one() and two().
void TestQZStUnitTestingWizard::sharedHeaderFunctionListedOnce()
{
    Wizard w = openWizard();
    QVERIFY(w);
    toStep2(w.get(), {src(QStringLiteral("c1.c")), src(QStringLiteral("c2.c"))}, false);
    QTreeWidget* units = w->selectionPage()->unitListView;
    QStringList rows;
    for (int i = 0; i < units->topLevelItemCount(); ++i)
        rows << static_cast<QZStCheckTestedTagItem*>(units->topLevelItem(i))->tag->name();
    QCOMPARE(rows.count(QStringLiteral("shared")), 1);
    QVERIFY2(rows.contains(QStringLiteral("one")) && rows.contains(QStringLiteral("two")), qPrintable(rows.join(',')));
    // Under the first file of the run.
    const auto map = w->unitItemMap;
    QZStFile* c1 = project->file(src(QStringLiteral("c1.c")));
    QVERIFY(c1);
    // The rows are looked up by the key of c1.c. If shared were filed under c2.c, the count above
    // would still be 1 and just this check would notice.
    bool underFirst = false;
    for (QZStCheckTestedTagItem* row : map.value(c1->fileKey()))
        underFirst = underFirst || row->tag->name() == QLatin1String("shared");
    QVERIFY(underFirst);
}

void TestQZStUnitTestingWizard::j2meFlag_data()
{
    QTest::addColumn<QVariant>("property");
    QTest::addColumn<bool>("restricted");
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("false") << QVariant(false) << false;
    // An invalid value stands for a property that is never set, which must count as false.
    QTest::newRow("unset") << QVariant() << false;
}

void TestQZStUnitTestingWizard::j2meFlag()
{
    QFETCH(QVariant, property);
    QFETCH(bool, restricted);
    Wizard w = openWizard();
    QVERIFY(w);
    QZStConfiguration* c = w->group()->currentConfiguration();
    c->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("JAVA"));
    if (property.isValid())
        c->setProperty(QStringLiteral("j2meRestriction"), property.toBool());
    // The page is not rebuilt here, as toStep2() sets the file list by itself; only the language
    // and the flag have to be taken in.
    w->setupEnvironment();
    toStep2(w.get(), {src(QStringLiteral("Calc.java"))}, false);
    // The "*" key applies to whichever node is generated, so the run fails at once. The flag is
    // set on the activity before the run, and that is all the test reads.
    QVERIFY(StandInFiles::writeControl(work, QJsonObject{{"*", QJsonObject{{"exit", 1}}}}));
    checkUnits(w.get(), {QStringLiteral("Calc")});
    const QString harness = work + QStringLiteral("/test");
    {
        // answered() is not checked, since the question comes up only if a harness directory is
        // already there. Should it appear, Yes lets the run go on.
        ModalAnswer yes(ModalAnswer::clickButton(QMessageBox::Yes));
        click(w->generateButton());
    }
    QCOMPARE(w->activities().size(), 1);
    QCOMPARE(w->activities().first()->j2meRestriction.value(), restricted);
    QDir(harness).removeRecursively();
}

// A component whose name holds a path separator (a C++ operator/, say) names its test node with
// "_" in its place: the name becomes a file name.
void TestQZStUnitTestingWizard::separatorInAComponentName()
{
    Wizard w = openWizard();
    QVERIFY(w);
    toStep2(w.get(), {src(QStringLiteral("b.c"))}, false);
    QVERIFY(StandInFiles::writeControl(work, QJsonObject{{"*", QJsonObject{{"exit", 1}}}}));
    QZStFile* b = project->file(src(QStringLiteral("b.c")));
    QVERIFY(b);
    // b.c is C and cannot define an operator, so the tag is made by hand below the file and given
    // a row of its own in the unit list. The rest of the wizard treats it like one found by the
    // analysis.
    auto tag = std::make_unique<QZStAFunctionTag>(QStringLiteral("operator/"), b->fileKey(), 1, b, b->last());
    QTreeWidget* units = w->selectionPage()->unitListView;
    auto* row = new QZStCheckTestedTagItem(units, tag.get(), false);
    check(units, row);
    click(w->generateButton());
    // The slash is replaced in the node's name only; left in, it would split the script's file
    // name into a directory and a file.
    QCOMPARE(names(w->group()), QStringList{QStringLiteral("operator_")});
    w->cancelButton()->click();
    // The wizard goes before the hand-made tag does. The row and the activity refer to that tag,
    // and leaving the order to the end of the scope would destroy the tag first, as it was
    // declared later.
    w.reset();
}

// The generated tests of functions taking a struct pointer, a string with its length and a
// buffer compile and pass as generated: no NULL dereferenced, the header found by its include.
void TestQZStUnitTestingWizard::pointerParametersRunWithoutHandEdits()
{
    Wizard w = openWizard();
    QVERIFY(w);
    toStep2(w.get(), {src(QStringLiteral("codec-impl.c"))}, false);
    const QStringList units{QStringLiteral("st_feed"), QStringLiteral("cd_count"), QStringLiteral("cd_sum")};
    checkUnits(w.get(), units);
    click(w->generateButton());
    QCOMPARE(w->resultPage()->statusText->text(), QStringLiteral("Script generation passed"));
    click(w->finishButton());
    w.reset();
    QZStData* group = project->firstChild();
    QCOMPARE(names(group), units);
    for (QZStData* d = group->firstChild(); d; d = d->nextSibling()) {
        auto* node = qobject_cast<QZStNodeUnitTesting*>(d);
        QVERIFY(node);
        auto* scriptNode = qobject_cast<QZStNodeUnitTestingScript*>(node->firstChild());
        QVERIFY(scriptNode);
        const QByteArray script = readFile(scriptNode->absolutePath());
        // The source is codec-impl.c, so a header guessed from its name would be wrong; codec.h
        // has to come from the include line. An EXPECTED must also be there, as a script without
        // checks would pass as well.
        QVERIFY2(script.contains("USE codec.h\n") && script.contains(" EXPECTED "), script.constData());
        QVERIFY(buildAndWait(node));
        const QByteArray report = readFile(node->outFileName(QStringLiteral("ZRD")));
        // The script is added to the console text, because a failure here is usually a matter of
        // which initial values were generated.
        QVERIFY2(report.contains("state=\"ok\" kind=\"unittest\""), qPrintable(host.consoleText() + script));
    }
}

// A source node whose file the object view does not hold: step 1 adds and tags it, then lists it.
void TestQZStUnitTestingWizard::sourcesMissingFromTheObjectViewAreAnalysedOnStep1()
{
    const QString fresh = src(QStringLiteral("fresh.c"));
    writeFile(fresh, "int fresh(int x) { return x - 4; }\n");
    // States the starting point: if the project knew the file already, the test would pass without
    // step 1 doing anything.
    QVERIFY(!project->file(fresh));
    auto* node = new QZStNodeSource(nullptr, project, project->last());
    node->changeFileKey(fresh);
    Wizard w = openWizard();
    QVERIFY(w);
    // The file is analysed after the wizard is already visible, so the list fills in later and has
    // to be polled.
    QTRY_VERIFY_WITH_TIMEOUT(w->filesPathBox()->getList().contains(fresh), 30000);
    QZStFile* file = project->file(fresh);
    QVERIFY(file);
    // Being listed is not enough: the analysis must have finished, or step 2 would have nothing to
    // show for the file.
    QVERIFY(!file->needUpdate());
    QVERIFY(w->nextButton()->isEnabled());
    // The label is found by its object name, "no source". It exists whether or not there is
    // something to list and is only shown in the second case.
    QVERIFY(!w->findChild<QLabel*>(QStringLiteral("no source"))->isVisible());
    click(w->cancelButton());
    w.reset();
}

// A project whose object view holds nothing to list: step 1 says so, and Next stays off.
void TestQZStUnitTestingWizard::nothingToListSaysWhy()
{
    // Declared first and so destroyed last: the directory is removed after the wizard and the
    // project that use it are gone.
    QTemporaryDir d;
    QZStProject empty;
    empty.create(d.filePath(QStringLiteral("E.gvp")));
    // The configuration makes this case different from noConfiguration(): the pages are built, and
    // it is step 1 that has to explain the empty list.
    QVERIFY(empty.addConfiguration(QStringLiteral("Host")));
    QVERIFY(empty.currentConfiguration());
    QZStUnitTestingWizard w(&empty, nullptr, "empty");
    w.setModal(false);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.filesPathBox()->getList().isEmpty());
    auto* why = w.findChild<QLabel*>(QStringLiteral("no source"));
    QVERIFY(why);
    QVERIFY(why->isVisible());
    QVERIFY(why->text().startsWith(QStringLiteral("No source file in the project's object view")));
    QVERIFY(!w.nextButton()->isEnabled());
    w.cancelButton()->click();
}

// An Ada child package whose subprograms take its parent's types (a range, an enumeration, a
// record, an unconstrained array, an access type), an out parameter, a default, an unconstrained
// result, a generic instance and a function that raises with the generated values: the script
// lands in the project's test folder, compiles with gnatmake and runs without a crash, the
// probe's values as its checks; the raising case is left to the user and fails saying so.
void TestQZStUnitTestingWizard::adaChildPackageRunsWithProbedChecks()
{
    // Skipped rather than failed where the Ada compiler is absent, since the script has to be
    // compiled and run for this test to say anything.
    if (QStandardPaths::findExecutable(QStringLiteral("gnatmake")).isEmpty())
        QSKIP("gnatmake is not installed");
    Wizard w = openWizard();
    QVERIFY(w);
    setLanguage(w.get(), QStringLiteral("ADA"), QStringLiteral("HostAda"));
    toStep2(w.get(), {src(QStringLiteral("shapes-sizes.ads")), src(QStringLiteral("shapes-sizes.adb"))}, false);
    QTreeWidget* units = w->selectionPage()->unitListView;
    QTreeWidgetItem* package = nullptr;
    // The declaration is wanted, not the body, and both may carry the same name, so the file in
    // column 1 decides.
    for (int i = 0; i < units->topLevelItemCount(); ++i)
        if (units->topLevelItem(i)->text(1) == QLatin1String("shapes-sizes.ads"))
            package = units->topLevelItem(i);
    QVERIFY(package);
    check(units, package);
    click(w->generateButton());
    QZStNodeUnitTesting* node = finishToOneNode(w);
    QVERIFY(node);
    auto* scriptNode = qobject_cast<QZStNodeUnitTestingScript*>(node->firstChild());
    QVERIFY(scriptNode);
    QCOMPARE(QFileInfo(scriptNode->absolutePath()).absolutePath(), work + QStringLiteral("/tests"));
    const QByteArray script = readFile(scriptNode->absolutePath());
    // The expected values come from running the code and not from the initial values: Area starts
    // at 3 and is expected as 2, because Scale turns the point (0, 0) into (1, 2). The parent
    // package is named before the child, and its types are used without a prefix.
    for (const char* line : {"USE Shapes\nUSE Shapes.Sizes\n", "VAR Parts : Lengths INIT (1 .. 3 => 0)\n",
                             "VAR Area : Natural INIT 3 EXPECTED 2\n", "EXPECTED GREEN\n", "EXPECTED \"abc-abc\"\n",
                             "VAR X : Length_Access INIT new Length'(1)\n"})
        QVERIFY2(script.contains(line), script.constData());
    QVERIFY(buildAndWait(node));
    const QByteArray report = readFile(node->outFileName(QStringLiteral("ZRD")));
    // Ratio is missing from this list because it raises an exception with the generated values.
    // The six others must pass as generated.
    for (const char* test : {"Total", "Scale", "Next", "Label", "Peek", "Free"})
        QVERIFY2(report.contains(QByteArray("<ZROD:TEST name=\"") + test + ".nominal\" state=\"ok\">"),
                 qPrintable(host.consoleText() + QString::fromUtf8(report)));
    QVERIFY2(report.contains("obtained=\"set an initial value: Ratio raised CONSTRAINT_ERROR\""), report.constData());
    // Not even the failed case of Ratio may carry a reason attribute; it has to appear as an
    // ordinary failed check with the text above.
    QVERIFY2(!report.contains("reason="), report.constData());
}

// The test folder of the settings (made when missing) holds the generated script, which names
// what it uses relative to the project: a copy of the saved project built elsewhere passes.
void TestQZStUnitTestingWizard::testFolderHoldsTheScriptsAndTheProjectMoves()
{
    // Two things are proved in turn: the folder typed on step 3 is where the script goes, and the
    // script holds no absolute path, so the project still builds after it has been copied.
    Wizard w = openWizard();
    QVERIFY(w);
    toStep2(w.get(), {src(QStringLiteral("calc.c"))}, false);
    checkUnits(w.get(), {QStringLiteral("calc_add")});
    click(w->nextButton());
    QCOMPARE(w->settingsPage()->generalData()->testFolder.value(), QStringLiteral("tests/"));
    auto* edit = open<QZPropertyLineEditWidget>(w->settingsPage()->propertyEditor(), QStringLiteral("General"),
                                                QStringLiteral("Test Folder"));
    QVERIFY(edit);
    // The default text is selected and deleted first, or the new folder would be added to
    // "tests/". Return then commits the value, which the next check reads back from the settings.
    edit->lineEdit()->selectAll();
    QTest::keyClick(edit->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(edit->lineEdit(), QStringLiteral("checks/unit"));
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    QCOMPARE(w->settingsPage()->generalData()->testFolder.value(), QStringLiteral("checks/unit"));
    click(w->nextButton());
    click(w->nextButton());
    QZStNodeUnitTesting* node = finishToOneNode(w);
    QVERIFY(node);
    auto* scriptNode = qobject_cast<QZStNodeUnitTestingScript*>(node->firstChild());
    QVERIFY(scriptNode);
    // Name and path are noted now, because the copy is a different project whose node has to be
    // found by name and whose script is compared by path.
    const QString name = node->name();
    const QString scriptPath = scriptNode->absolutePath();
    QCOMPARE(QFileInfo(scriptPath).absolutePath(), work + QStringLiteral("/checks/unit"));
    // A single mention of the work directory would tie the script to this place and make the
    // copied project use the original files.
    QVERIFY(!readFile(scriptPath).contains(work.toUtf8()));

    // Saved, copied elsewhere and opened there: the node builds from the copy.
    const QByteArray gvp = readFile(work + QStringLiteral("/calc.gvp"));
    // Saving writes the added node into calc.gvp. The bytes read just before are written back once
    // the copy has been made, so the shared project file does not keep a node that cleanup()
    // drops.
    QVERIFY(project->saveProcess());
    QTemporaryDir elsewhere;
    const QString moved = elsewhere.path() + QStringLiteral("/calc");
    QProcess cp;
    // The target does not exist yet, so cp creates it as the copy itself; were it there already,
    // the work directory would end up one level deeper.
    cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), work, moved});
    QVERIFY(cp.waitForFinished(30000) && cp.exitCode() == 0);
    writeFile(work + QStringLiteral("/calc.gvp"), gvp);
    // The original folder is removed before the copy is opened, so a script path that still
    // pointed to the old place could not be built.
    QDir(work + QStringLiteral("/checks")).removeRecursively();
    QZStProject copy;
    copy.open(moved + QStringLiteral("/calc.gvp"));
    QVERIFY(copy.isLoaded());
    QZStNodeUnitTesting* movedNode = nullptr;
    for (QZStData* d = copy.firstChild(); d; d = d->nextSibling())
        if (d->name() == name)
            movedNode = qobject_cast<QZStNodeUnitTesting*>(d);
    QVERIFY(movedNode);
    auto* movedScript = qobject_cast<QZStNodeUnitTestingScript*>(movedNode->firstChild());
    QVERIFY(movedScript);
    // The part after the work directory must be unchanged: a script below work in checks/unit is
    // expected below the copy in checks/unit, under the same file name.
    QCOMPARE(movedScript->absolutePath(), moved + scriptPath.mid(work.size()));
    QVERIFY(buildAndWait(movedNode));
    QVERIFY2(readFile(movedNode->outFileName(QStringLiteral("ZRD"))).contains("state=\"ok\" kind=\"unittest\""),
             qPrintable(host.consoleText()));
    // Closed while the temporary directory still exists; it was declared before the copy and so is
    // removed after it.
    QVERIFY(copy.close());
}

// Supplies main() with an application object, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestQZStUnitTestingWizard)
#include "tst_qzstunittestingwizard.moc"
