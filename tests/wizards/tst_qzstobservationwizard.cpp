// The Runtime Analysis Wizard on a work copy of the calc example, offscreen, clicked as a user
// does: the candidate files, the real tagging, the selector's rows, two functions unchecked and
// kept in "zsf_selective_class" over Back and Next, the name checks, the summary's rich text and
// Finish; the application it made is built and run with tracing on, and its trace names the kept
// functions only. Also the Java page and the main class, Cancel, and a project without a
// current configuration.

#include "calcwizardtest.h"
#include "modalanswer.h"
#include "qzcommonwizardpages.h"
#include "qzpathbox.h"
#include "qzmultipathitem.h"
#include "qzstconfiguration.h"
#include "qzstfileanalyse.h"
#include "qzstfile.h"
#include "qzstnodeapplication.h"
#include "qzstnodesource.h"
#include "qzstobservationwizard.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstprojectprefgeneral.h"
#include "qzsttagselector.h"
#include "qzsttargetpackage.h"
#include "qzsttestedtagitem.h"
#include "screenshot.h"
#include "teststudio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

// The slots share one calc project, opened once in initTestCase, and the work directory around it,
// so what a test changes there could reach the next one. init and cleanup bracket each test and
// each data row: the first records the top-level nodes and turns automatic tagging on, the second
// drops what was added and unsets the configuration properties the tests write. Most tests then
// open a wizard of their own, take it to the selection page with toSelection and read the selector
// through rows, row and rowNames.
class TestQZStObservationWizard : public CalcWizardTest
{
    Q_OBJECT

    using Wizard = std::unique_ptr<QZStObservationWizard>;

    // Hands over a shown, non-modal wizard, or null when its window is not exposed in time. The
    // check is a plain if because QVERIFY returns without a value and cannot stand in a function
    // with a result, so callers must verify the pointer before using it.
    Wizard openWizard()
    {
        Wizard w(new QZStObservationWizard(project, nullptr, "raw"));
        w->setModal(false);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }
    // Puts the files in the list directly and enables Next by hand, so the click does not depend
    // on the button following the list. The analysis goes on after the click returns, hence the
    // wait of up to 60 seconds. A timeout marks the test as failed but returns from this helper
    // only: the caller continues with the wizard on another page.
    void toSelection(QZStObservationWizard* w, const QStringList& files)
    {
        w->filesPathBox()->setList(files);
        w->nextEnabled(true);
        click(w->nextButton());
        QTRY_VERIFY_WITH_TIMEOUT(w->currentPage() == w->selectionPage(), 60000);
    }
    // Every row of the selector, at any depth.
    QList<QZStCheckTestedTagItem*> rows(QZStObservationWizard* w)
    {
        // Collects depth first, each parent before its children. The invisible root is walked but
        // not added, since only children are appended. The lambda sits in a std::function so that
        // it can call itself by name. The cast is unchecked: each item in the tree has to be a
        // QZStCheckTestedTagItem.
        QList<QZStCheckTestedTagItem*> out;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            for (int i = 0; i < item->childCount(); ++i) {
                out << static_cast<QZStCheckTestedTagItem*>(item->child(i));
                walk(item->child(i));
            }
        };
        walk(w->selector()->listView()->invisibleRootItem());
        return out;
    }
    // Gives the first row in tree order whose tag has this name, or null, so a test that uses the
    // result at once relies on the function being listed. The pointer belongs to the tree: look
    // the row up again after the selector has been rebuilt.
    QZStCheckTestedTagItem* row(QZStObservationWizard* w, const QString& name)
    {
        for (QZStCheckTestedTagItem* r : rows(w))
            if (r->tag && r->tag->name() == name)
                return r;
        return nullptr;
    }
    // Duplicates are kept on purpose: tests count a name in this list to show that a function is
    // listed exactly once. Rows without a tag are left out.
    QStringList rowNames(QZStObservationWizard* w)
    {
        QStringList out;
        for (QZStCheckTestedTagItem* r : rows(w))
            if (r->tag)
                out << r->tag->name();
        return out;
    }
    // Clears the field first, because key clicks add to the text already there. Sending keys
    // instead of setting the text lets the page react as it does to a user, which is what enables
    // Next.
    void typeName(QZStObservationWizard* w, const QString& name)
    {
        w->namePage()->nameEdit->clear();
        QTest::keyClicks(w->namePage()->nameEdit, name);
    }
    // Reads the names stored on the wizard's own node, not on the project. The property holds the
    // functions that were unchecked, so an empty list means that all of them are kept.
    QStringList selective(QZStObservationWizard* w) const
    {
        return w->node()->currentConfiguration()->property(QStringLiteral("zsf_selective_class")).toStringList();
    }
    // Writes to the shared project's configuration. Call it before openWizard, which takes the
    // language from there when the wizard is made; cleanup unsets the three properties again.
    void setProjectLanguage(const QString& language, const QString& target)
    {
        QZStConfiguration* c = project->currentConfiguration();
        c->setProperty(QStringLiteral("sourceLanguage"), language);
        c->setProperty(QStringLiteral("targetPath"), target);
        c->setProperty(QStringLiteral("targetPathAsRelative"), false);
    }
    // A preference of the whole program, not of one wizard. It is off while an analysis runs, so
    // tests read it afterwards to see that it came back on.
    bool autotag() const { return QZStData::preferences()->generalPage()->autotag(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void endToEndTracesTheKeptFunctionsOnly();
    void candidates_data();
    void candidates();
    void languageChangeReplacesTheList();
    void nameChecks_data();
    void nameChecks();
    void backFromSelectionAsks_data();
    void backFromSelectionAsks();
    void summaryEscapesAndEmptyLists();
    void javaPageAndMainClass();
    void listedTags_data();
    void listedTags();
    void abortedAnalysisListsWhatWasTagged();
    void mainClassMatch_data();
    void mainClassMatch();
    void cancelOnEachPage_data();
    void cancelOnEachPage();
    void noConfiguration();
};

void TestQZStObservationWizard::initTestCase()
{
    startCalc();
    for (const char* name : {"counter.h", "counter.cpp"})
        copyExample("objects", name);
    QVERIFY(QDir().mkpath(work + QStringLiteral("/java")));
    copyExample("java", "Calc.java", work + QStringLiteral("/java/Calc.java"));
    // App has no main method, and its name is also a piece of the name MyApplication. A main class
    // search by substring would pick this file, which javaPageAndMainClass rules out.
    writeFile(work + QStringLiteral("/java/App.java"), "public class App {\n    public static int one() { return 1; }\n}\n");
    writeFile(work + QStringLiteral("/java/MyApplication.java"),
              "public class MyApplication {\n    public static void main(String[] args) { }\n}\n");
    QVERIFY(QDir().mkpath(work + QStringLiteral("/other")));
    // The ampersand in the file name is there for the summary, which has to escape it in its
    // markup.
    writeFile(work + QStringLiteral("/other/R&D.c"), "int rd(int x) { return x; }\n");
    // A header defining a function, included by a C file that declares another.
    writeFile(work + QStringLiteral("/other/s.h"), "static int shared(int x)\n{\n    return x - 1;\n}\n");
    // One function calls another that is defined in the included header and a third that is only
    // declared. listedTags uses this to tell the two cases apart.
    writeFile(work + QStringLiteral("/other/c1.c"),
              "#include \"s.h\"\nint declared(int x);\nint one(int x) { return shared(x) + declared(x); }\n");
    for (const char* name : {"account.ads", "account.adb"})
        copyExample("ada", name, work + QStringLiteral("/other/") + QLatin1String(name));
    openCalc();
}

void TestQZStObservationWizard::cleanupTestCase()
{
    closeCalc();
}

void TestQZStObservationWizard::init()
{
    // Taken before the test opens a wizard, since the wizard puts its node in the project as soon
    // as it opens. cancelOnEachPage compares against this list.
    before = topChildren();
    // Starting from a known value gives the later autotag checks a meaning: when they find it on,
    // the wizard has restored it, whatever an earlier test left behind.
    QZStData::preferences()->generalPage()->setAutotag(true);
}

void TestQZStObservationWizard::cleanup()
{
    // QTest runs this after a failed test too, so a failure half way does not leave the project in
    // Java or with an excluded directory for the tests that follow.
    dropAdded();
    QZStConfiguration* c = project->currentConfiguration();
    for (const char* name : {"sourceLanguage", "targetPath", "targetPathAsRelative", "exclude_dir"})
        c->unsetProperty(QLatin1String(name));
}

void TestQZStObservationWizard::endToEndTracesTheKeptFunctionsOnly()
{
    Wizard w = openWizard();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Runtime Analysis Wizard"));
    QCOMPARE(w->languageType(), 1u);
    QCOMPARE(w->pageCount(), 5);
    QVERIFY(!w->generateButton()->isVisible());
    const QStringList files = w->filesPathBox()->getList();
    QVERIFY(files.contains(src(QStringLiteral("calc.c"))));
    // calc.h is no file of the project yet: the user adds it.
    QVERIFY(files.contains(src(QStringLiteral("test_calc.c"))));
    saveScreenshot(w.get(), QStringLiteral("runtime-analysis-page-1"));

    const QStringList chosen{src(QStringLiteral("calc.c")), src(QStringLiteral("calc.h")), src(QStringLiteral("test_calc.c"))};
    toSelection(w.get(), chosen);
    QVERIFY(autotag());
    // The count was five on the first page. For C, four pages are left once the selection is
    // reached: files, selection, name and summary. The Java test finds its extra page at index 2.
    QCOMPARE(w->pageCount(), 4);
    // The header is analysed but gets no source node; calc.h only declares its functions.
    QStringList sources;
    // Walks the children of the new node in order. A child that is no source node makes the cast
    // null and fails the test before its mode is read.
    for (QZStData* d = w->node()->firstChild(); d; d = d->nextSibling()) {
        auto* s = qobject_cast<QZStNodeSource*>(d);
        QVERIFY(s);
        QCOMPARE(s->mode(), QZStNodeSource::Instrumented);
        sources << d->name();
    }
    QCOMPARE(sources, (QStringList{"calc.c", "test_calc.c"}));
    const QStringList names = rowNames(w.get());
    QVERIFY2(names.contains(QStringLiteral("calc_add")) && names.contains(QStringLiteral("main")),
             qPrintable(names.join(',')));
    // calc_add is declared in calc.h and defined in calc.c, both of them chosen, yet it may have
    // one row only.
    QCOMPARE(names.count(QStringLiteral("calc_add")), 1);
    for (QZStCheckTestedTagItem* r : rows(w.get()))
        QVERIFY(r->isOn());
    saveScreenshot(w.get(), QStringLiteral("runtime-analysis-page-2"));

    // The rows all start checked, as just verified, so these clicks uncheck. Next then stores the
    // two names, and the property is read once the name page is up.
    check(w->selector()->listView(), row(w.get(), QStringLiteral("calc_add")));
    check(w->selector()->listView(), row(w.get(), QStringLiteral("calc_mul")));
    click(w->nextButton());
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->namePage()));
    QCOMPARE(selective(w.get()), (QStringList{"calc_add", "calc_mul"}));
    // Back to the files and on again: the selector is rebuilt with the stored rows unchecked.
    click(w->backButton());
    {
        // The answer has to be in place before the click, because the click does not return while
        // the message box is open. The inner block ends its life before the next step.
        ModalAnswer ok(ModalAnswer::clickButton(QMessageBox::Ok));
        click(w->backButton());
        QVERIFY(ok.answered());
    }
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->filesPage()));
    // The list still holds the three chosen files, so Next is clicked without setting it again.
    // This starts a new pass, which needs its own wait.
    click(w->nextButton());
    QTRY_VERIFY_WITH_TIMEOUT(w->currentPage() == w->selectionPage(), 60000);
    // The rows are looked up again because the selector was rebuilt; pointers from the first pass
    // must not be used here. That main is still checked shows that the stored names alone were
    // unchecked.
    QVERIFY(!row(w.get(), QStringLiteral("calc_add"))->isOn());
    QVERIFY(!row(w.get(), QStringLiteral("calc_mul"))->isOn());
    QVERIFY(row(w.get(), QStringLiteral("main"))->isOn());
    click(w->nextButton());
    QCOMPARE(selective(w.get()), (QStringList{"calc_add", "calc_mul"}));

    QVERIFY(!w->nextButton()->isEnabled());
    typeName(w.get(), QStringLiteral("Traced"));
    QVERIFY(w->nextButton()->isEnabled());
    saveScreenshot(w.get(), QStringLiteral("runtime-analysis-page-4"));
    click(w->nextButton());
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->summaryPage()));
    const QString html = w->summaryHtml();
    // Compared as exact markup, so a changed space, tag or file order fails here. The paths are
    // shown relative to the work directory: src/calc.c below it becomes ./src/calc.c. Only the
    // start and the end of the text are compared, which leaves the settings in between free to
    // change.
    QVERIFY2(html.startsWith(QStringLiteral("<HTML><body><p><font face=Comic Sans MS color=#001681><b>Application "
                                            "files:</b></font><p><dd>./src/calc.c<br><dd>./src/calc.h<br><dd>./src/"
                                            "test_calc.c<br></body></HTML>")),
             qPrintable(html));
    QVERIFY2(html.endsWith(QStringLiteral("<b>Functions excluded from instrumentation:</font><p><dd>calc_add<br>"
                                          "<dd>calc_mul<br></body></HTML>")),
             qPrintable(html));
    // This heading belongs to the Java summary, where javaPageAndMainClass expects it.
    QVERIFY(!html.contains(QStringLiteral("Classes excluded")));
    saveScreenshot(w.get(), QStringLiteral("runtime-analysis-page-5"));

    // The node has been the project's first child since the wizard opened, but without a
    // childAdded signal. The spy is set up just before Finish to show that the signal comes now,
    // once, and carries this node.
    QSignalSpy added(project, &QZStData::childAdded);
    // Fetched while the wizard exists. After Finish the node stays in the project, so the pointer
    // is still good when the wizard has been deleted.
    QZStNodeApplication* app = w->node();
    QVERIFY(w->finishButton()->isEnabled());
    click(w->finishButton());
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.first().first().value<QZStData*>(), static_cast<QZStData*>(app));
    QCOMPARE(project->firstChild(), static_cast<QZStData*>(app));
    QCOMPARE(app->name(), QStringLiteral("Traced"));
    // The wizard is destroyed first, so the check also covers what its destructor does to the
    // preference.
    w.reset();
    QVERIFY(autotag());

    // Built and executed with tracing on: the trace names the kept functions only.
    QZStConfiguration* c = app->currentConfiguration();
    // Set on the new application's own configuration and before the build, so that both the build
    // and the run see it.
    c->setProperty(QStringLiteral("executionFlag"), 0x3f | 0x400);
    QVERIFY(buildAndWait(app));
    QByteArray trace;
    // The run's records (split by the library when it follows the run, else into the trace file).
    QDirIterator it(work, {QStringLiteral("Traced.zrt"), QStringLiteral("*.zdf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // All matching files are joined into one text. Their order does not matter, as the checks only
    // ask whether a record occurs somewhere.
    while (it.hasNext())
        trace += readFile(it.next());
    // This check has to come with the next one: an empty trace would also lack the two excluded
    // functions. The blank after each name makes it match as a whole, so a longer name starting
    // with calc_add would not count.
    QVERIFY2(trace.contains("CI main "), qPrintable(host.consoleText()));
    QVERIFY2(!trace.contains("CI calc_add ") && !trace.contains("CI calc_mul "), trace.constData());
}

void TestQZStObservationWizard::candidates_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("excluded");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("notOffered");
    // The two lists are samples, not the full content: each name in the first must be shown and
    // each in the second must not, and other files may appear as well. The row with src excluded
    // still expects R&D.c, which lies in the directory beside it.
    QTest::newRow("C") << "C" << "" << QStringList{"calc.c", "counter.h"} << QStringList{"counter.cpp"};
    QTest::newRow("C, src excluded") << "C" << "src" << QStringList{"R&D.c"} << QStringList{"calc.c", "counter.h"};
    QTest::newRow("C++ takes C files") << "CPP" << "" << QStringList{"counter.cpp", "calc.c", "counter.h"}
                                       << QStringList{"Calc.java"};
    QTest::newRow("Java") << "Java" << "" << QStringList{"Calc.java", "App.java", "counter.h"}
                          << QStringList{"calc.c", "counter.cpp"};
}

void TestQZStObservationWizard::candidates()
{
    QFETCH(QString, language);
    QFETCH(QString, excluded);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, notOffered);
    project->addFiles(QStringList{src(QStringLiteral("counter.cpp")), src(QStringLiteral("counter.h")),
                                  work + QStringLiteral("/java/Calc.java"), work + QStringLiteral("/java/App.java"),
                                  work + QStringLiteral("/other/R&D.c")});
    // The C rows set nothing and use the project as it is. Language and exclusion both have to be
    // in place before the wizard opens, because its list is filled by then.
    if (language == QLatin1String("CPP"))
        setProjectLanguage(language, QStringLiteral("HostCpp"));
    else if (language == QLatin1String("Java"))
        setProjectLanguage(language, QStringLiteral("HostJava"));
    if (!excluded.isEmpty())
        project->currentConfiguration()->setProperty(QStringLiteral("exclude_dir"),
                                                     QStringList{work + QLatin1Char('/') + excluded});
    Wizard w = openWizard();
    QVERIFY(w);
    QStringList shown;
    // Reduced to bare file names, so the rows can name files without knowing the work directory.
    for (const QString& p : w->filesPathBox()->getList())
        shown << QFileInfo(p).fileName();
    for (const QString& f : offered)
        QVERIFY2(shown.contains(f), qPrintable(f + QStringLiteral(" not in ") + shown.join(',')));
    for (const QString& f : notOffered)
        QVERIFY2(!shown.contains(f), qPrintable(f + QStringLiteral(" in ") + shown.join(',')));
    QVERIFY(w->nextButton()->isEnabled());
    const bool sourcesOnly = language == QLatin1String("Java");
    QCOMPARE(w->filesPage()->descriptionLabel()->text().startsWith(QLatin1String("Specify the source files")), sourcesOnly);
}

// Page 1's "Test Settings...": a dialog left with Cancel keeps the list, also a path added by
// hand; a new language replaces the whole list and the filters, and keeps the description.
void TestQZStObservationWizard::languageChangeReplacesTheList()
{
    project->addFiles(QStringList{src(QStringLiteral("counter.cpp"))});
    Wizard w = openWizard();
    QVERIFY(w);
    QCOMPARE(w->filters(), QZStFile::fileTypeFilter(QZStFile::CAndHeaderFiles)
                               + QZStFile::fileTypeFilter(QZStFile::NoKnownType));
    const QString description = w->filesPage()->descriptionLabel()->text();
    // The list gets one path that the wizard did not offer. It must survive a cancelled dialog,
    // which shows that Cancel does not rebuild the list.
    QStringList list = w->filesPathBox()->getList();
    list << work + QStringLiteral("/other/R&D.c");
    w->filesPathBox()->setList(list);
    {
        ModalAnswer answer(ModalAnswer::reject());
        click(w->page1TestSettingsButton());
        QVERIFY(answer.answered());
    }
    QCOMPARE(w->filesPathBox()->getList(), list);
    QZStConfiguration* c = w->node()->currentConfiguration();
    // The test does not work the dialog's fields. It writes the new language to the node's
    // configuration and then accepts the dialog, after which the wizard has to notice the change
    // and refresh its list and filters.
    c->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("CPP"));
    c->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostCpp"));
    c->setProperty(QStringLiteral("targetPathAsRelative"), false);
    {
        ModalAnswer answer(ModalAnswer::accept());
        click(w->page1TestSettingsButton());
        QVERIFY(answer.answered());
    }
    QCOMPARE(w->languageType(), 2u);
    QCOMPARE(w->filters(), QZStFile::fileTypeFilter(QZStFile::CppAndHeaderFiles)
                               + QZStFile::fileTypeFilter(QZStFile::NoKnownType));
    const QStringList now = w->filesPathBox()->getList();
    QVERIFY(now.contains(src(QStringLiteral("counter.cpp"))));
    QVERIFY(now.contains(src(QStringLiteral("calc.c"))));
    // The candidates of the new language, and nothing else.
    QCOMPARE(now, w->projectFiles());
    QCOMPARE(w->filesPage()->descriptionLabel()->text(), description);
    QVERIFY(w->nextButton()->isEnabled());
}

void TestQZStObservationWizard::nameChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    // Both refused names belong to nodes: CalcTest is in the project already, and calc.c is the
    // source node that the selection step has just made below the new application. The project's
    // own name is no such clash, so calc is accepted.
    QTest::newRow("an existing node") << "CalcTest" << false;
    QTest::newRow("one of its own source nodes") << "calc.c" << false;
    QTest::newRow("the project's name") << "calc" << true;
    QTest::newRow("blanks and punctuation") << "my app, v2!" << true;
}

void TestQZStObservationWizard::nameChecks()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    Wizard w = openWizard();
    QVERIFY(w);
    toSelection(w.get(), {src(QStringLiteral("calc.c"))});
    click(w->nextButton());
    typeName(w.get(), name);
    // An accepted name reaches the node with the click on Next. The early return keeps the refusal
    // checks below for the other rows.
    if (accepted) {
        click(w->nextButton());
        QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->summaryPage()));
        QCOMPARE(w->node()->name(), name);
        return;
    }
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    click(w->nextButton());
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogText(), name + QStringLiteral("\nA node already exists with this name in your project "
                                                        "\"calc\".\nPlease enter another name."));
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Test Studio"));
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->namePage()));
    // The name is stored only after the check has passed, so a refused one leaves the node unnamed
    // and the wizard on the same page.
    QCOMPARE(w->node()->name(), QString());
}

void TestQZStObservationWizard::backFromSelectionAsks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("back");
    // OK gives up the selection and shows the files page; Cancel leaves the wizard where it is.
    QTest::newRow("OK") << int(QMessageBox::Ok) << true;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
}

void TestQZStObservationWizard::backFromSelectionAsks()
{
    QFETCH(int, button);
    QFETCH(bool, back);
    Wizard w = openWizard();
    QVERIFY(w);
    toSelection(w.get(), {src(QStringLiteral("calc.c"))});
    ModalAnswer answer(ModalAnswer::clickButton(button));
    click(w->backButton());
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogText(),
             QStringLiteral("Going back on the previous page will remove this selection.\n Do you want to continue?"));
    QCOMPARE(w->currentPage(), back ? w->filesPage() : w->selectionPage());
}

// A path with "&" shows as it is; nothing unchecked gives the empty-list entry.
void TestQZStObservationWizard::summaryEscapesAndEmptyLists()
{
    Wizard w = openWizard();
    QVERIFY(w);
    toSelection(w.get(), {work + QStringLiteral("/other/R&D.c")});
    QVERIFY(row(w.get(), QStringLiteral("rd")));
    click(w->nextButton());
    // Nothing was unchecked, so nothing is stored. The summary then shows a fixed line in place of
    // an empty list.
    QCOMPARE(selective(w.get()), QStringList());
    typeName(w.get(), QStringLiteral("RD"));
    click(w->nextButton());
    const QString html = w->summaryHtml();
    QVERIFY2(html.contains(QStringLiteral("<dd>./other/R&amp;D.c<br>")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("<dd>No function selected.<br>")));
    // The markup holds the escaped form, while the text widget turns it back. Checking both shows
    // that the character is escaped once and that the user reads the real path.
    QVERIFY(w->summaryPage()->summaryText->toPlainText().contains(QStringLiteral("./other/R&D.c")));
}

// Java: the page comes in at index 2, its fields are loaded and stored, Back asks only after a
// change, and at Finish the main class's node comes first and is the only one built.
void TestQZStObservationWizard::javaPageAndMainClass()
{
    setProjectLanguage(QStringLiteral("Java"), QStringLiteral("HostJava"));
    Wizard w = openWizard();
    QVERIFY(w);
    QCOMPARE(w->languageType(), 8u);
    QCOMPARE(w->pageCount(), 5);
    toSelection(w.get(), {work + QStringLiteral("/java/App.java"), work + QStringLiteral("/java/Calc.java"),
                          work + QStringLiteral("/java/MyApplication.java")});
    QCOMPARE(w->indexOf(w->javaPage()), 2);
    // The entries are read while the selection page is still showing, so the list of main classes
    // must be filled by the end of the analysis and not on entering the Java page. App is expected
    // in it although it has no main method.
    QComboBox* mainClass = w->javaPage()->mainClass;
    QStringList entries;
    for (int i = 0; i < mainClass->count(); ++i)
        entries << mainClass->itemText(i);
    QVERIFY2(entries.contains(QStringLiteral("MyApplication")) && entries.contains(QStringLiteral("App")),
             qPrintable(entries.join(',')));
    // Set just before Next, so the page can only show this path if it loads its fields on entry.
    w->node()->currentConfiguration()->setProperty(QStringLiteral("javaClasspath"), QStringList{"lib/a.jar"});
    click(w->nextButton());
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->javaPage()));
    QCOMPARE(w->javaPage()->classPath->paths(), QStringList{"lib/a.jar"});
    // Filling the fields must not count as a change by the user, or the Back click below would ask
    // a question that nobody answers here.
    QVERIFY(!w->javaPage()->modified);
    saveScreenshot(w.get(), QStringLiteral("runtime-analysis-page-3-java"));
    // Unchanged: Back goes at once.
    click(w->backButton());
    QCOMPARE(w->currentPage(), w->selectionPage());
    click(w->nextButton());
    // A change: Back asks; Cancel stays.
    mainClass->setEditText(QStringLiteral("com.x.MyApplication"));
    // Called directly so that the page counts as changed whether or not setting the text from code
    // reports an edit.
    w->javaPage()->settingsModified();
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Cancel));
        click(w->backButton());
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogText(), QStringLiteral("Going back on the previous page will remove your "
                                                     "selection.\n Do you want to continue?"));
    }
    QCOMPARE(w->currentPage(), static_cast<QWidget*>(w->javaPage()));
    // Changed after the cancelled Back, so the Next click has to store both the class typed
    // earlier and this path. The class is free text and need not be one of the entries.
    w->javaPage()->classPath->setPaths({QStringLiteral("lib/b.jar")});
    click(w->nextButton());
    QZStConfiguration* c = w->node()->currentConfiguration();
    QCOMPARE(c->property(QStringLiteral("javaMainClass")).toString(), QStringLiteral("com.x.MyApplication"));
    QCOMPARE(c->property(QStringLiteral("javaClasspath")).toStringList(), QStringList{"lib/b.jar"});
    typeName(w.get(), QStringLiteral("JavaApp"));
    click(w->nextButton());
    QVERIFY(w->summaryHtml().contains(QStringLiteral("Classes excluded from instrumentation:")));
    QVERIFY(w->summaryHtml().contains(QStringLiteral("<dd>No method selected.<br>")));
    QZStNodeApplication* app = w->node();
    click(w->finishButton());
    // App is no part of com.x.MyApplication: the MyApplication file comes first, alone built.
    QStringList order;
    QList<int> states;
    // The files were chosen as App, Calc, MyApplication. The stored main class ends in the whole
    // part MyApplication, so that file moves to the front and gets state 0; App and Calc keep
    // their order behind it with state 1.
    for (QZStData* d = app->firstChild(); d; d = d->nextSibling()) {
        order << d->name();
        states << int(static_cast<QZStNode*>(d)->state());
    }
    QCOMPARE(order, (QStringList{"MyApplication.java", "App.java", "Calc.java"}));
    QCOMPARE(states, (QList<int>{0, 1, 1}));
}

void TestQZStObservationWizard::listedTags_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("notListed");
    QTest::addColumn<QStringList>("sources");
    // The included header's function is listed for C; a function only declared is not.
    QTest::newRow("C, an included file") << "C" << QStringList{"c1.c"} << QStringList{"one", "shared"}
                                         << QStringList{"declared"} << QStringList{"c1.c"};
    // The package's declaration (.ads) is listed, its body not; the body file still gets its node.
    QTest::newRow("Ada, a body") << "Ada" << QStringList{"account.ads", "account.adb"} << QStringList{"Account"}
                                 << QStringList() << QStringList{"account.ads", "account.adb"};
}

void TestQZStObservationWizard::listedTags()
{
    QFETCH(QString, language);
    QFETCH(QStringList, files);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, notListed);
    QFETCH(QStringList, sources);
    if (language == QLatin1String("Ada"))
        setProjectLanguage(language, QStringLiteral("HostAda"));
    Wizard w = openWizard();
    QVERIFY(w);
    QStringList paths;
    for (const QString& f : files)
        paths << work + QStringLiteral("/other/") + f;
    toSelection(w.get(), paths);
    const QStringList names = rowNames(w.get());
    // Exactly one row is required, so a function reached both through its own file and through an
    // include would fail here if it were listed twice.
    for (const QString& n : listed)
        QVERIFY2(names.count(n) == 1, qPrintable(n + QStringLiteral(" in ") + names.join(',')));
    for (const QString& n : notListed)
        QVERIFY2(!names.contains(n), qPrintable(n + QStringLiteral(" in ") + names.join(',')));
    // Declaration and body share the name Account, so the name check cannot tell which of them is
    // listed. This loop finds the package rows by the class of their tag, looks at the qualifier
    // and requires a single one.
    if (language == QLatin1String("Ada")) {
        int packages = 0;
        for (QZStCheckTestedTagItem* r : rows(w.get()))
            if (r->tag && r->tag->inherits("QZStAPackageTag")) {
                ++packages;
                QVERIFY(!(r->tag->qualifier() & 0x100));
            }
        QCOMPARE(packages, 1);
    }
    // The nodes are compared with their own column because rows and nodes differ: s.h contributes
    // a function but gets no node, and account.adb gets a node though its body is not listed.
    QStringList made;
    for (QZStData* d = w->node()->firstChild(); d; d = d->nextSibling())
        made << d->name();
    QCOMPARE(made, sources);
}

// An analysis stopped by the user still ends in the selector, with what was tagged before.
void TestQZStObservationWizard::abortedAnalysisListsWhatWasTagged()
{
    Wizard w = openWizard();
    QVERIFY(w);
    // calc.c tagged by a first pass.
    toSelection(w.get(), {src(QStringLiteral("calc.c"))});
    {
        ModalAnswer ok(ModalAnswer::clickButton(QMessageBox::Ok));
        click(w->backButton());
        QVERIFY(ok.answered());
    }
    // test_calc.c changed since: the second pass analyses it again, and is stopped meanwhile.
    {
        // Only the modification time changes, not the content. Five seconds ahead makes the file
        // clearly newer than the last pass, even where file times are coarse. The file has to be
        // open for its time to be set.
        QFile f(src(QStringLiteral("test_calc.c")));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    // Does by hand what toSelection does, because that helper waits for the end and the analysis
    // has to be caught while it runs.
    w->filesPathBox()->setList({src(QStringLiteral("calc.c")), src(QStringLiteral("test_calc.c"))});
    w->nextEnabled(true);
    click(w->nextButton());
    QVERIFY(w->analysis());
    // While the analysis runs, the buttons are disabled and automatic tagging is off. Both must
    // come back after a stop just as after a normal end, which is checked below.
    QVERIFY(!w->buttonsEnabled());
    QVERIFY(!QZStData::preferences()->generalPage()->autotag());
    w->analysis()->stop();
    QTRY_VERIFY_WITH_TIMEOUT(w->currentPage() == w->selectionPage(), 60000);
    QVERIFY(w->buttonsEnabled());
    QVERIFY(autotag());
    // calc.c was tagged in the first pass, so its function has to be listed although the second
    // pass was stopped, and only once.
    QCOMPARE(rowNames(w.get()).count(QStringLiteral("calc_add")), 1);
}

void TestQZStObservationWizard::mainClassMatch_data()
{
    QTest::addColumn<QString>("qualified");
    QTest::addColumn<QString>("mainClass");
    QTest::addColumn<bool>("match");
    // A name matches when it equals the main class or is a tail of it that starts right after a
    // dot. For com.x.MyApplication, both MyApplication and x.MyApplication fit; App is only a
    // piece of the last part, and com.x stands at the wrong end. Case counts, and an empty name,
    // though formally a tail of any text, must not match.
    QTest::newRow("same name") << "Calc" << "Calc" << true;
    QTest::newRow("the last part") << "MyApplication" << "com.x.MyApplication" << true;
    QTest::newRow("a qualified tail") << "x.MyApplication" << "com.x.MyApplication" << true;
    QTest::newRow("a part of another name") << "App" << "com.x.MyApplication" << false;
    QTest::newRow("a prefix") << "com.x" << "com.x.MyApplication" << false;
    QTest::newRow("case differs") << "calc" << "Calc" << false;
    QTest::newRow("empty") << "" << "Calc" << false;
}

void TestQZStObservationWizard::mainClassMatch()
{
    QFETCH(QString, qualified);
    QFETCH(QString, mainClass);
    QFETCH(bool, match);
    QCOMPARE(QZStObservationWizard::isMainClass(qualified, mainClass), match);
}

void TestQZStObservationWizard::cancelOnEachPage_data()
{
    QTest::addColumn<int>("page");
    // The numbers count the pages a C project passes through: 1 is the file list, 2 the selection
    // and 3 the name.
    QTest::newRow("page 1") << 1;
    QTest::newRow("page 2") << 2;
    QTest::newRow("page 3") << 3;
}

// Cancel leaves no node in the project and automatic tagging as it was.
void TestQZStObservationWizard::cancelOnEachPage()
{
    QFETCH(int, page);
    Wizard w = openWizard();
    QVERIFY(w);
    // A QPointer turns null when its object is deleted, so the test can ask about the node after
    // Cancel without touching freed memory.
    QPointer<QZStNodeApplication> node = w->node();
    QCOMPARE(project->firstChild(), static_cast<QZStData*>(node.data()));
    if (page >= 2)
        toSelection(w.get(), {src(QStringLiteral("calc.c"))});
    if (page >= 3)
        click(w->nextButton());
    QSignalSpy added(project, &QZStData::childAdded);
    click(w->cancelButton());
    // Checked before the wizard itself is deleted: the click on Cancel has to remove the node, not
    // the destructor. No childAdded may have been sent either, so to listeners the node never
    // existed.
    QVERIFY(!node);
    QCOMPARE(topChildren(), before);
    QCOMPARE(added.count(), 0);
    w.reset();
    QVERIFY(autotag());
}

// Without a current configuration the wizard has no pages, and leaves the project as it was.
void TestQZStObservationWizard::noConfiguration()
{
    // Declared before the wizard, so the project outlives it whichever way the test ends.
    QZStProject bare;
    auto w = std::make_unique<QZStObservationWizard>(&bare, nullptr, "raw");
    QCOMPARE(w->pageCount(), 0);
    // With no pages made, the page accessor gives null, so code working with such a wizard has to
    // check before using a page.
    QVERIFY(!w->filesPage());
    w.reset();
    QVERIFY(!bare.firstChild());
    QVERIFY(autotag());
}

QTEST_MAIN(TestQZStObservationWizard)
#include "tst_qzstobservationwizard.moc"
