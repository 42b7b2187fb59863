// Library start-up and host access: initialize with and without the test host and with
// preference trees read by the resource reader; the host wrappers, consoles and report-viewer
// numbers; what the preferences change in the written <data> element.

#include "preferenceitem.h"
#include "qzres.h"
#include "qzstdata.h"
#include "qzstoutputwidget.h"
#include "qzstpluginids.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzsttestnode.h"
#include "teststudio.h"

#include <QDomDocument>
#include <QMainWindow>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// Checks the static start-up and access functions of the library, with a test host, without one,
// and with preference trees parsed from text or from the installed file. The host pointer and the
// preferences object are shared by the whole run: initialize() replaces the host, while the
// preferences object is made once and stays. Tests therefore set the flags they depend on, and
// those with a local host end by calling initialize() with null, before that host is destroyed.
// Small data objects made here show how the preferences and the host affect the written element,
// the consoles and the icons.
class Item : public QZStTestData
{
public:
    explicit Item(const QString& name) : QZStTestData(name, QPixmap(), nullptr, nullptr) {}
    Item(const QDomElement& e) : QZStTestData(e, 1, nullptr, nullptr) {}
    // Reads the inherited member directly instead of asking isModified().
    bool ownModified() const { return _modified; }
};

// A tree returned by the reader belongs to the test and is deleted when its ResPtr goes out of
// scope.
struct ResDeleter
{
    void operator()(QZRes* r) const { delete r; }
};
using ResPtr = std::unique_ptr<QZRes, ResDeleter>;

ResPtr readRes(const QByteArray& text)
{
    // The stream reads straight from the bytes of text, so these must outlive it. Mode "r" never
    // writes to them, which is what makes the const_cast acceptable.
    FILE* f = fmemopen(const_cast<char*>(text.constData()), size_t(text.size()), "r");
    QZRes* r = QZRes::read(f, "prefs.res", false);
    // The stream is closed before the tree is used, so the tree must not depend on it any more.
    std::fclose(f);
    return ResPtr(r);
}

} // namespace

// Qt Test runs the slots in the order they are declared, and that matters here: the first one
// needs a library that has never had a host.
class TestQZStDataStartup : public QObject
{
    Q_OBJECT
private slots:
    void withoutHostEverythingDegrades();
    void hostCreatesAndRegistersPreferences();
    void viewerMenuNumbers();
    void hostWrappersAskTheHost();
    void consoles();
    void preferenceTrees_data();
    void preferenceTrees();
    void installationPreferences();
    void executionResultKeptByPreference_data();
    void executionResultKeptByPreference();
    void iconsComeFromTheHost();
    void cleanupTestCase();
};

// Runs first: nothing has given the library a host yet.
void TestQZStDataStartup::withoutHostEverythingDegrades()
{
    // The preferences exist without a host as well, read from the tree given.
    ResPtr tree = readRes("gravik_project = { use_keep_execution = false; }\n");
    // A null host does not stop the tree from being read: the flag checked below comes from it.
    QZStData::initialize(nullptr, tree.get());
    QCOMPARE(QZStData::studioIFace(), nullptr);
    QZStProjectPref* prefs = QZStData::preferences();
    QVERIFY(prefs);
    QVERIFY(!prefs->useKeepExecution());
    QZStData::initialize(nullptr, nullptr);
    // The second call passes no tree and must keep the object, since callers may hold the pointer.
    QCOMPARE(QZStData::preferences(), prefs);

    // A list with one empty string, not an empty list, so code that takes the first element still
    // finds one.
    QCOMPARE(QZStData::perlCommand(), QStringList{QString()});
    for (const QString& dir : {QZStData::scriptsDir(), QZStData::installDir(), QZStData::binaryDir(),
                               QZStData::helpDir(), QZStData::targetDir(), QZStData::userName()}) {
        QVERIFY(dir.isEmpty());
        // An empty QString and a null one differ. Without a host the directories and the user name
        // are empty but not null.
        QVERIFY(!dir.isNull());
    }
    // Not 0, because a host may report port 0, as hostWrappersAskTheHost() does.
    QCOMPARE(QZStData::port(), -1);
    QVERIFY(QZStData::pixmap(QStringLiteral("new_xpm")).isNull());
    QCOMPARE(QZStData::mainWindow(), nullptr);
    QCOMPARE(QZStData::getViewerIdByName(QStringLiteral("All_Report")), -1);

    // An expected message has to be announced before the call that prints it, and the test fails
    // if it never comes. Without a host both consoles, for normal and error text alike, end up as
    // Qt warnings.
    QTest::ignoreMessage(QtWarningMsg, "build line");
    QZStData::displayMessage(QZStData::OutputConsole, QStringLiteral("build line"), QZStData::NormalText);
    QTest::ignoreMessage(QtWarningMsg, "tool error");
    QZStData::displayMessage(QZStData::SecondConsole, QStringLiteral("tool error"), QZStData::ErrorText);
    QZStData::clearMessage(QZStData::OutputConsole);

    // With execution results not kept, a finished status is written as not run.
    Item item(QStringLiteral("n"));
    // Status 0 goes in and 5 is written.
    item.setExecutionResult(0);
    QVERIFY(item.toString().contains("<executionResult>5</executionResult>"));
}

void TestQZStDataStartup::hostCreatesAndRegistersPreferences()
{
    TestStudio host;
    QZStData::initialize(&host, nullptr);
    QCOMPARE(QZStData::studioIFace(), &host);
    QZStProjectPref* prefs = QZStData::preferences();
    QVERIFY(prefs);
    QVERIFY(prefs->autoTag());
    // The exact order counts: the viewers are asked for before the page is registered, and each
    // happens once per initialize().
    QCOMPARE(host.callNames(), (QStringList{"featureList", "addPreferenceItem"}));
    QCOMPARE(host.lastArguments("featureList"), QStringList{QStringLiteral(QZST_VIEWER_IID)});
    // The host takes the root of the page tree: "Project" over "TSP Directories" and "Source File Types".
    PreferenceItem* page = prefs->preferenceSettings();
    QCOMPARE(host.preferenceItems(), QList<PreferenceItem*>{page});
    QCOMPARE(page->title(), QStringLiteral("Project"));
    // child() leads one level down and next() to the following sibling. The root has no sibling,
    // and the two pages below it are siblings of each other.
    QVERIFY(page->child() && !page->next());
    QCOMPARE(page->child()->title(), QStringLiteral("TSP Directories"));
    QVERIFY(page->child()->next() && !page->child()->child());
    QCOMPARE(page->child()->next()->title(), QStringLiteral("Source File Types"));

    // Again: the same object, registered once more.
    prefs->setAutoTag(false);
    // Automatic tagging was just switched off, so finding it on afterwards shows that initialize()
    // sets it even without a tree.
    QZStData::initialize(&host, nullptr);
    QCOMPARE(QZStData::preferences(), prefs);
    // The call log has not been cleared, so 2 is the first registration plus this one.
    QCOMPARE(host.callCount("addPreferenceItem"), 2);
    QVERIFY(prefs->autoTag()); // no tree: automatic tagging on

    // Without a host later on: the preferences stay, the host is gone.
    QZStData::initialize(nullptr, nullptr);
    QCOMPARE(QZStData::preferences(), prefs);
    QCOMPARE(QZStData::studioIFace(), nullptr);
}

void TestQZStDataStartup::viewerMenuNumbers()
{
    TestStudio host;
    QZStData::initialize(&host, nullptr);
    // All_Report has number 1000 even when the host reports no viewers, and an unknown name gives
    // -1.
    QCOMPARE(QZStData::getViewerIdByName(QStringLiteral("All_Report")), 1000);
    QCOMPARE(QZStData::getViewerIdByName(QStringLiteral("Coverage")), -1);
    QVERIFY(QZStData::getViewerNameById(1001).isNull());

    host.setReportViewers({"Coverage", "Trace", "Coverage", "Memory"});
    // A new viewer list takes effect at the next initialize(), which builds the numbers afresh.
    QZStData::initialize(&host, nullptr);
    // Viewers are numbered from 1001 in list order: Coverage 1001, Trace 1002, Coverage again
    // 1003, Memory 1004. A repeated name moves to its later number, and 1001 is left without a
    // name.
    QCOMPARE(QZStData::getViewerIdByName(QStringLiteral("Trace")), 1002);
    QCOMPARE(QZStData::getViewerIdByName(QStringLiteral("Coverage")), 1003); // its last place
    QCOMPARE(QZStData::getViewerIdByName(QStringLiteral("Memory")), 1004);
    QCOMPARE(QZStData::getViewerNameById(1000), QStringLiteral("All_Report"));
    QCOMPARE(QZStData::getViewerNameById(1003), QStringLiteral("Coverage"));
    QVERIFY(QZStData::getViewerNameById(1001).isNull());

    host.setReportViewers({"A", "All_Report"});
    QZStData::initialize(&host, nullptr);
    // A is 1001 and All_Report 1002. The reported entry displaces the built-in one, so 1000 no
    // longer has a name, and Trace from the earlier list is gone.
    QCOMPARE(QZStData::getViewerIdByName(QStringLiteral("All_Report")), 1002);
    QCOMPARE(QZStData::getViewerIdByName(QStringLiteral("Trace")), -1);
    QVERIFY(QZStData::getViewerNameById(1000).isNull());
    QZStData::initialize(nullptr, nullptr);
}

void TestQZStDataStartup::hostWrappersAskTheHost()
{
    TestStudio host;
    host.perl = QStringList{"/usr/bin/perl", "-w"};
    // Zero is passed on as it is and must not be mistaken for the -1 of a missing host.
    host.portNumber = 0;
    host.user = QStringLiteral("alice");
    QZStData::initialize(&host, nullptr);
    // Drops the calls made by initialize(), so that the log compared below holds just those of the
    // wrappers.
    host.clearCalls();
    QCOMPARE(QZStData::perlCommand(), (QStringList{"/usr/bin/perl", "-w"}));
    QCOMPARE(QZStData::scriptsDir(), host.scriptsDirectory);
    // Asks for the directory a second time, which is why scriptsDir appears twice in the log
    // below.
    QVERIFY(QFileInfo(QZStData::scriptsDir() + "/Step.pl").isFile());
    QCOMPARE(QZStData::installDir(), host.installDirectory);
    QCOMPARE(QZStData::binaryDir(), host.binaryDirectory);
    QCOMPARE(QZStData::helpDir(), host.helpDirectory);
    QCOMPARE(QZStData::targetDir(), host.targetDirectory);
    QCOMPARE(QZStData::userName(), QStringLiteral("alice"));
    QCOMPARE(QZStData::port(), 0);
    QCOMPARE(QZStData::mainWindow(), host.window());
    // Without this, the comparison before it would also hold for two null pointers.
    QVERIFY(host.window());
    // One host call for each wrapper call, in the same order: nothing is cached on the way.
    QCOMPARE(host.callNames(), (QStringList{"perlCommand", "scriptsDir", "scriptsDir", "installDir", "binaryDir",
                                            "helpDir", "targetDir", "userName", "port", "mainWindow"}));
    QZStData::initialize(nullptr, nullptr);
}

void TestQZStDataStartup::consoles()
{
    TestStudio host;
    QZStData::initialize(&host, nullptr);
    QZStData::displayMessage(QZStData::OutputConsole, QStringLiteral("compiling a.c\n"), QZStData::NormalText);
    QZStData::displayMessage(QZStData::OutputConsole, QStringLiteral("a.c:3: error\n"), QZStData::ErrorText);
    QZStData::displayMessage(QZStData::SecondConsole, QStringLiteral("Tag ignored in the group: x"),
                             QZStData::NormalText);
    // A value outside the named consoles: its text goes to the second console, while
    // clearMessage() with the same value clears neither.
    QZStData::displayMessage(static_cast<QZStData::Console>(5), QStringLiteral("elsewhere"), QZStData::NormalText);
    // The newline that ends a message does not add a blank line, and a message without one still
    // gets a line of its own, as the second console shows.
    QCOMPARE(host.consoleText(), QStringLiteral("compiling a.c\na.c:3: error"));
    QCOMPARE(host.console()->errorCount(), 1);
    QCOMPARE(host.console2Text(), QStringLiteral("Tag ignored in the group: x\nelsewhere"));
    QCOMPARE(host.console2()->errorCount(), 0);

    QZStData::clearMessage(static_cast<QZStData::Console>(5)); // neither console
    QCOMPARE(host.console2Text(), QStringLiteral("Tag ignored in the group: x\nelsewhere"));
    QZStData::clearMessage(QZStData::OutputConsole);
    QVERIFY(host.consoleText().isEmpty());
    QVERIFY(!host.console2Text().isEmpty());
    QZStData::clearMessage(QZStData::SecondConsole);
    QVERIFY(host.console2Text().isEmpty());

    // The script output slots of an object go to its console.
    Item item(QStringLiteral("n"));
    item.charReceived(QStringLiteral("out line"));
    item.charErrorReceived(QStringLiteral("err line"));
    QCOMPARE(host.consoleText(), QStringLiteral("out line\nerr line"));
    // The error counted before the console was cleared still counts: 1 from then plus 1 for "err
    // line". Clearing removes the text, not the count.
    QCOMPARE(host.console()->errorCount(), 2);
    QZStData::initialize(nullptr, nullptr);
}

// Preference trees as the resource reader returns them: the automatic-tagging flag and the
// keep-execution flag that initialize leaves.
void TestQZStDataStartup::preferenceTrees_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("autotag");
    QTest::addColumn<bool>("keep");
    QTest::newRow("group, no browsing entry: value of the group")
        << QByteArray("gravik_project = { autotag = false; use_keep_execution = true; }\n") << false << true;
    // The group says false and the entry beside it true: the entry wins. The group has no
    // keep-execution flag, so that stays at the false set by the test.
    QTest::newRow("browsing entry beside the group overrides")
        << QByteArray("gravik_project = { autotag = false; }\nautomatic_source_browsing = true;\n") << true << false;
    QTest::newRow("browsing entry off")
        << QByteArray("gravik_project = { autotag = true; }\nautomatic_source_browsing = false;\n") << false
        << false;
    // A string is no boolean, so the entry does not override and the group's false stands.
    QTest::newRow("browsing entry of another kind is ignored")
        << QByteArray("gravik_project = { autotag = false; }\nautomatic_source_browsing = \"yes\";\n") << false
        << false;
    // A single outer group is looked through: both the project group and the browsing entry are
    // found inside it.
    QTest::newRow("wrapped in one group")
        << QByteArray("prefs = { gravik_project = { use_keep_execution = true; }; automatic_source_browsing = "
                      "false; }\n")
        << false << true;
    // The one entry is no group, so its false is not used.
    QTest::newRow("not a group: tagging on") << QByteArray("automatic_source_browsing = false;\n") << true
                                             << false;
    // The number 0 and the string "true" are not converted to booleans. The flags keep the true
    // and false they had before the tree was read.
    QTest::newRow("entries of the wrong kind keep their values")
        << QByteArray("gravik_project = { autotag = 0; use_keep_execution = \"true\"; }\n") << true << false;
}

void TestQZStDataStartup::preferenceTrees()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, autotag);
    QFETCH(bool, keep);
    TestStudio host;
    QZStData::initialize(&host, nullptr);
    QZStProjectPref* prefs = QZStData::preferences();
    // Known starting values, because the preferences object still carries what earlier rows left
    // in it. The expected columns are to be read against true for tagging and false for keeping.
    prefs->setAutoTag(true);
    prefs->setUseKeepExecution(false);
    ResPtr tree = readRes(text);
    QVERIFY(tree);
    // Makes sure the text parsed without errors, so that an unchanged flag is not simply the
    // result of a tree that could not be read.
    QCOMPARE(QZRes::errorCount(), 0);
    QZStData::initialize(&host, tree.get());
    QCOMPARE(prefs->autoTag(), autotag);
    QCOMPARE(prefs->useKeepExecution(), keep);
    QZStData::initialize(nullptr, nullptr);
}

void TestQZStDataStartup::installationPreferences()
{
    // Kept in a named variable, because constData() points into it while the file is read.
    const QByteArray path = QFile::encodeName(QStringLiteral(GRAVIK_INSTALLATION_DIR "/etc/preferences"));
    ResPtr tree(QZRes::read(path.constData(), false));
    QVERIFY(tree);
    TestStudio host;
    QZStData::initialize(&host, nullptr);
    QZStProjectPref* prefs = QZStData::preferences();
    // The three flags are set to the opposite of what is expected below, so a file that was not
    // read cannot pass.
    prefs->setUseKeepExecution(false);
    prefs->setVerbose(true);
    prefs->setAutoTag(false);
    QZStData::initialize(&host, tree.get());
    QVERIFY(prefs->useKeepExecution());
    QVERIFY(!prefs->verbose());
    QVERIFY(prefs->autoTag());
    QVERIFY(prefs->useDefaultTspDir());
    QCOMPARE(prefs->tspDirList(), QStringList());
    QZStData::initialize(nullptr, nullptr);
}

void TestQZStDataStartup::executionResultKeptByPreference_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("written");
    QTest::newRow("kept failure") << true << 1 << 1;
    QTest::newRow("kept bad verdict") << true << 6 << 6;
    QTest::newRow("kept stop") << true << 2 << 2;
    // Statuses 3 and 4 describe something still going on, which makes no sense in a stored file:
    // they become 5 even when results are kept. 1, 2 and 6 are written unchanged.
    QTest::newRow("running is never kept") << true << 3 << 5;
    QTest::newRow("script running") << true << 4 << 5;
    QTest::newRow("flag off") << false << 0 << 5;
}

void TestQZStDataStartup::executionResultKeptByPreference()
{
    QFETCH(bool, keep);
    QFETCH(int, status);
    QFETCH(int, written);
    TestStudio host;
    QZStData::initialize(&host, nullptr);
    // Set after initialize() and on the shared object, so that the flag of an earlier row has no
    // effect.
    QZStData::preferences()->setUseKeepExecution(keep);
    Item item(QStringLiteral("n"));
    item.setExecutionResult(status);
    const QString text = item.toString();
    QVERIFY(text.contains(QStringLiteral("<executionResult>%1</executionResult>").arg(written)));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    Item back(doc.documentElement());
    QCOMPARE(back.executionResult(), written);
    // A second round changes nothing: the value read back is either one that is kept or already 5,
    // which is written as 5 again.
    QCOMPARE(back.toString(), text);
    QZStData::initialize(nullptr, nullptr);
}

void TestQZStDataStartup::iconsComeFromTheHost()
{
    TestStudio host;
    QZStData::initialize(&host, nullptr);
    Item item(QStringLiteral("n"));
    item.setIconByFileName(QStringLiteral("folderopened_xpm"));
    QVERIFY(!item.icon().isNull());
    // Choosing an icon counts as a change to the object, while reading one back from the element,
    // further down, does not.
    QVERIFY(item.ownModified());

    QDomDocument doc;
    QVERIFY(doc.setContent(item.toString()));
    Item back(doc.documentElement());
    QVERIFY(!back.icon().isNull());
    // Equal cache keys mean that both icons share the same data, not merely that they look alike.
    QCOMPARE(back.icon().cacheKey(), item.icon().cacheKey());
    QVERIFY(!back.isModified());
    // The element stores the name of the icon, and the object read back asks the host for the
    // picture by that name.
    QCOMPARE(host.lastArguments("pixmap"), QStringList{"folderopened_xpm"});
    QZStData::initialize(nullptr, nullptr);
}

// A failed check returns from its test before the closing initialize() there. This slot still runs
// and detaches the host.
void TestQZStDataStartup::cleanupTestCase()
{
    QZStData::initialize(nullptr, nullptr);
}

QTEST_MAIN(TestQZStDataStartup)
#include "tst_qzstdatastartup.moc"
