// The project preferences: their defaults, the "gravik_project" group written and read back,
// the reader's tolerance of odd groups, the search path of the target packages with and without
// the user's copy and without a host, and automatic source browsing at start-up.

#include "preferenceitem.h"
#include "qzres.h"
#include "qzstdata.h"
#include "qzstprojectpref.h"
#include "qzstprojectprefdir.h"
#include "qzstprojectpreffiletypes.h"
#include "qzstprojectprefgeneral.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sstream>

namespace {

using ResPtr = std::unique_ptr<QZRes>;

// Puts the text through a real file, because QZRes::read takes a path. The temporary directory is
// removed on return, so only the tree is left, owned by the caller. Gives null when the file can't
// be opened for writing.
ResPtr readRes(const QByteArray& text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return nullptr;
    f.write(text);
    // Closing flushes the buffered text; the reader opens the same path by name and could
    // otherwise find it incomplete.
    f.close();
    return ResPtr(QZRes::read(QFile::encodeName(path).constData(), false));
}

// Every setting as text, for comparing two states.
QString settings(const QZStProjectPref& p)
{
    QStringList types;
    // QMap iterates in key order, so the text doesn't depend on the order in which the types were
    // set.
    const QMap<QString, QString> map = p.fileTypes();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        types << it.key() + QLatin1Char('=') + it.value();
    const QRect g = p.geometry();
    // Each arg() fills the lowest marker left, so the calls must stay in the order of the
    // settings. Flags come out as 0 or 1. Directories and types go in by one call, so a "%9"
    // inside a directory isn't taken for the marker of the types.
    return QStringLiteral("autotag=%1 calcmet=%2 verbose=%3 testnode=%4 default=%5 relative=%6 keep=%7 dirs=[%8] "
                          "types=[%9] place=%10 dock=%11 geometry=%12,%13,%14,%15")
        .arg(p.autoTag())
        .arg(p.calcMet())
        .arg(p.verbose())
        .arg(p.testNode())
        .arg(p.useDefaultTspDir())
        .arg(p.useRelativePath())
        .arg(p.useKeepExecution())
        .arg(p.tspDirList().join(QLatin1Char('|')), types.join(QLatin1Char('|')))
        .arg(p.place())
        .arg(p.dock())
        .arg(g.left())
        .arg(g.top())
        .arg(g.width())
        .arg(g.height());
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every row gets
// its own temporary directory and HOME.
class TestQZStProjectPref : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void defaultsAndPages();
    void writtenGroup();
    void roundTrip();
    void readerTolerance_data();
    void readerTolerance();
    void defaultSearchPath();
    void withoutAHostThePackagesAreFound();
    void automaticSourceBrowsing_data();
    void automaticSourceBrowsing();
    void registeredWithTheHost();

private:
    std::unique_ptr<QTemporaryDir> _tmp;
    std::unique_ptr<EnvGuard> _home;
};

void TestQZStProjectPref::init()
{
    _tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(_tmp->isValid());
    // The "home" directory isn't created here, so no user's copy of the targets exists until a
    // test makes one.
    _home = std::make_unique<EnvGuard>("HOME", QFile::encodeName(_tmp->filePath(QStringLiteral("home"))));
}

void TestQZStProjectPref::cleanup()
{
    // Runs after every test, including those that never initialized the target packages.
    QZStTargetPackage::terminate(nullptr, nullptr);
    // Tests hand over the address of a local TestStudio, which no longer exists once the test
    // function has returned; this call puts null in its place.
    QZStData::initialize(nullptr, nullptr);
    // The HOME guard is dropped before the directory that HOME points into.
    _home.reset();
    _tmp.reset();
}

void TestQZStProjectPref::defaultsAndPages()
{
    QZStProjectPref p;
    QCOMPARE(settings(p), QStringLiteral("autotag=1 calcmet=1 verbose=0 testnode=1 default=1 relative=0 keep=1 dirs=[] "
                                         "types=[] place=0 dock=4 geometry=0,0,-1,-1"));
    // The right edge is left + width - 1, here 0 - 1 - 1 = -2. This tells the default width of -1
    // from a default-constructed QRect, whose width is 0 and right edge -1.
    QCOMPARE(p.geometry().right(), -2);
    PreferenceItem* general = p.preferenceSettings();
    QCOMPARE(general, p.generalPage());
    QCOMPARE(general->title(), QStringLiteral("Project"));
    QCOMPARE(general->tag(), QStringLiteral("pref-project"));
    QCOMPARE(general->helpTag(), QStringLiteral("pref-project"));
    // The pages form a tree: the general page is the single root, and the other two are siblings
    // below it, linked by next().
    QCOMPARE(general->child(), p.directoriesPage());
    QCOMPARE(general->next(), nullptr);
    QCOMPARE(p.directoriesPage()->title(), QStringLiteral("TSP Directories"));
    QCOMPARE(p.directoriesPage()->next(), p.fileTypesPage());
    QCOMPARE(p.fileTypesPage()->title(), QStringLiteral("Source File Types"));
    QCOMPARE(p.fileTypesPage()->next(), nullptr);

    // The pages' own defaults put the values back.
    p.setVerbose(true);
    p.setAutoTag(false);
    p.setTspDirList({QStringLiteral("/a")});
    p.setUseDefaultTspDir(false);
    p.setFileTypes({{QStringLiteral("*.x"), QStringLiteral("X")}});
    p.generalPage()->defaults();
    p.directoriesPage()->defaults();
    p.fileTypesPage()->defaults();
    // Compared only after all three pages have reset their values, so a failure here doesn't tell
    // which page left one behind.
    QCOMPARE(settings(p), settings(QZStProjectPref()));
}

void TestQZStProjectPref::writtenGroup()
{
    QZStProjectPref p;
    p.setTspDirList({QStringLiteral("/a"), QStringLiteral("/b c")});
    p.setFileTypes({{QStringLiteral("*.inc;*.def"), QStringLiteral("Includes")}, {QStringLiteral("*.asm"), QString()}});
    // The tag passed in has no effect: the group is still named "gravik_project". The caller owns
    // the returned tree.
    ResPtr group(p.toResources("ignored"));
    QVERIFY(group && group->isTag("gravik_project") && group->toResGroup());
    QStringList entries;
    // The joined text checks the order of the entries as well as their names and kinds.
    for (QZRes* e = group->toResGroup()->child(); e; e = e->next())
        entries << QString::fromLatin1(e->tag()) + QLatin1Char(':') + QString::fromLatin1(QZRes::typeString(e->type()));
    QCOMPARE(entries.join(QLatin1Char(' ')),
             QStringLiteral("autotag:Boolean calcmet:Boolean verbose:Boolean testnode:Boolean autorel:Boolean "
                            "use_default_tsp_dir:Boolean use_relative_path:Boolean use_keep_execution:Boolean "
                            "tspDirectories:String fileTypes:List place:Int dock:Int x:Int y:Int width:Int height:Int"));
    QCOMPARE(group->search("gravik_project.tspDirectories")->toResString()->value(), QStringLiteral("/a ; /b c"));
    QStringList types;
    for (QZRes* t = group->search("gravik_project.fileTypes")->toResList()->child(); t; t = t->next())
        types << t->toResString()->value();
    // The map is written as a flat list of pattern and name in turn, by key, so "*.asm" precedes
    // "*.inc;*.def" although it was set second. An empty name is still written; without it the
    // following pairs would shift by one.
    QCOMPARE(types, (QStringList{"*.asm", "", "*.inc;*.def", "Includes"}));
    // autorel is written as true although no setting here supplies it; the reader ignores the key,
    // as a row of readerTolerance() shows.
    QVERIFY(group->search("gravik_project.autorel")->toResBoolean()->value());
    QCOMPARE(group->search("gravik_project.width")->toResInt()->value(), -1);
}

// A group written and read back gives the same settings, through the resource language as well.
void TestQZStProjectPref::roundTrip()
{
    // Every flag is set to the opposite of its default, so one that is lost in writing or reading
    // shows up as a difference.
    QZStProjectPref p;
    p.setAutoTag(false);
    p.setCalcMet(false);
    p.setVerbose(true);
    p.setTestNode(false);
    p.setUseDefaultTspDir(false);
    p.setUseRelativePath(true);
    p.setUseKeepExecution(false);
    p.setTspDirList({QStringLiteral("/opt/tsp"), QStringLiteral("relative/dir")});
    p.setFileTypes({{QStringLiteral("*.s"), QStringLiteral("Assembler")}});
    // Place, dock and the rectangle are set by reading a group, with values that all differ from
    // the defaults.
    ResPtr empty(readRes("gravik_project = { x = 10; y = 20; width = 100; height = 50; place = 2; dock = 1; }\n"));
    p.fromResources(empty.get());
    QCOMPARE(p.geometry(), QRect(10, 20, 100, 50));

    ResPtr written(p.toResources(nullptr));
    std::ostringstream text;
    // Writing the tree as text and parsing it again brings quoting, list syntax and number formats
    // into the comparison.
    QZRes::writeChain(text, written.get());
    ResPtr read = readRes(QByteArray::fromStdString(text.str()));
    QVERIFY(read);
    QZStProjectPref back;
    back.fromResources(read.get());
    QCOMPARE(settings(back), settings(p));
}

void TestQZStProjectPref::readerTolerance_data()
{
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<QString>("expected"); // changes from the defaults, empty for none
    QTest::newRow("empty group") << QByteArray("gravik_project = { }\n") << QString();
    QTest::newRow("other tag") << QByteArray("other_project = { verbose = true; }\n") << QString();
    QTest::newRow("not a group") << QByteArray("gravik_project = true;\n") << QString();
    // A number for a flag and a string for a number are skipped, not converted: autotag stays 1
    // and dock stays 4.
    QTest::newRow("key of another kind") << QByteArray("gravik_project = { autotag = 0; dock = \"1\"; }\n") << QString();
    QTest::newRow("unknown key") << QByteArray("gravik_project = { colour = true; }\n") << QString();
    QTest::newRow("autorel is dropped") << QByteArray("gravik_project = { autorel = false; }\n") << QString();
    // The first verbose doesn't win, or the result would hold verbose=1. The dock entry after the
    // repeated key is still read.
    QTest::newRow("a key twice") << QByteArray("gravik_project = { verbose = true; verbose = false; dock = 7; }\n")
                                 << "dock=7";
    // The trailing separator doesn't add an empty third directory.
    QTest::newRow("separator at the end") << QByteArray("gravik_project = { tspDirectories = \"/a ; /b ; \"; }\n")
                                          << "dirs=[/a|/b]";
    QTest::newRow("empty directories") << QByteArray("gravik_project = { tspDirectories = \"\"; }\n") << QString();
    // With an odd number of strings the last one is a pattern with an empty name.
    QTest::newRow("three file-type strings")
        << QByteArray("gravik_project = { fileTypes = ( \"*.a;*.b\", \"AB\", \"*.c\" ); }\n") << "types=[*.a;*.b=AB|*.c=]";
    // The numbers leave an entry with empty pattern and name, shown as "=". "*.d" still counts as
    // a pattern, and the 2 after it gives it no name. "*.e" comes twice and the later name, E2,
    // replaces E.
    QTest::newRow("file types of other kinds")
        << QByteArray("gravik_project = { fileTypes = ( 1, \"*.d\", 2, \"*.e\", \"E\", \"*.e\", \"E2\" ); }\n")
        << "types=[=|*.d=|*.e=E2]";
    // Missing keys keep top 0 and height -1. The order of applying matters with QRect: setLeft()
    // keeps the right edge, so setting x = 10 after a width of 100 would leave a width of 90.
    QTest::newRow("left edge and width") << QByteArray("gravik_project = { x = 10; width = 100; }\n")
                                         << "geometry=10,0,100,-1";
}

void TestQZStProjectPref::readerTolerance()
{
    QFETCH(QByteArray, group);
    QFETCH(QString, expected);
    // Each row has to parse, even one with a wrong tag or kind; what is tolerated is decided in
    // fromResources().
    ResPtr res = readRes(group);
    QVERIFY(res);
    QZStProjectPref p;
    p.fromResources(res.get());
    // The expected text is the default text with one setting replaced, so each row also checks
    // that nothing else changed.
    QString want = settings(QZStProjectPref());
    if (!expected.isEmpty()) {
        const QString key = expected.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        // The leading blank makes the key match only at the start of a setting. For the first
        // setting, which has no blank before it, indexOf() gives -1 and the sum is 0, the right
        // position.
        const int at = int(want.indexOf(QLatin1Char(' ') + key)) + 1;
        // The default values contain no blanks, so the next blank ends the setting: for "dock=7"
        // the range covers "dock=4". For geometry, the last setting, there is none and the range
        // runs to the end.
        const int end = int(want.indexOf(QLatin1Char(' '), at + int(key.size()) + 1));
        want.replace(at, (end < 0 ? int(want.size()) : end) - at, expected);
    }
    QCOMPARE(settings(p), want);
}

// With the default in use: the user's copy of the targets directory first when it exists, then
// the host's targets directory; otherwise the user's own list.
void TestQZStProjectPref::defaultSearchPath()
{
    TestStudio host;
    host.targetDirectory = _tmp->filePath(QStringLiteral("install/targets"));
    QZStData::initialize(&host, nullptr);
    QZStProjectPref* p = QZStData::preferences();
    p->setUseDefaultTspDir(true);
    p->setTspDirList({QStringLiteral("/mine")});
    // The user's copy doesn't exist yet and is left out of the path; "/mine" isn't used while the
    // default is on.
    QCOMPARE(p->tspDirectories(), QStringList{host.targetDirectory});
    const QString copy = _tmp->filePath(QStringLiteral("home/.GravikSuite/1.0.0.0/targets"));
    QVERIFY(QDir().mkpath(copy));
    // The new directory is found without another initialize(), so its existence is looked up when
    // the path is asked for.
    QCOMPARE(p->tspDirectories(), (QStringList{copy, host.targetDirectory}));
    p->setUseDefaultTspDir(false);
    QCOMPARE(p->tspDirectories(), QStringList{"/mine"});
    // The object comes from QZStData and isn't local to this test, so the two settings return to
    // their defaults.
    p->setUseDefaultTspDir(true);
    p->setTspDirList({});
}

// Without a host the preferences exist all the same, and the default path is the
// installation's targets directory: the scan finds its packages.
void TestQZStProjectPref::withoutAHostThePackagesAreFound()
{
    // Must be set before the calls below, since the expected path is this directory plus
    // "/targets".
    EnvGuard installation("GRAVIKDIR", QFile::encodeName(QStringLiteral(GRAVIK_INSTALLATION_DIR)));
    QZStData::initialize(nullptr, nullptr);
    QZStProjectPref* p = QZStData::preferences();
    QVERIFY(p);
    QCOMPARE(p->tspDirectories(), QStringList{GRAVIK_INSTALLATION_DIR "/targets"});
    QVERIFY(QZStTargetPackage::initialize(nullptr, nullptr));
    QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages();
    QVERIFY(list && list->targetPackage(QStringLiteral("HostDemo")));
}

void TestQZStProjectPref::automaticSourceBrowsing_data()
{
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<bool>("autotag");
    QTest::newRow("browsing off over autotag on")
        << QByteArray("gravik_project = { autotag = true; verbose = true; }\nautomatic_source_browsing = false;\n") << false;
    QTest::newRow("browsing on over autotag off")
        << QByteArray("gravik_project = { autotag = false; }\nautomatic_source_browsing = true;\n") << true;
    // With no separate browsing entry, the group's own autotag stands.
    QTest::newRow("no browsing entry") << QByteArray("gravik_project = { autotag = false; }\n") << false;
    // An empty text stands for a null tree, which has to give the default, true.
    QTest::newRow("no tree") << QByteArray() << true;
}

void TestQZStProjectPref::automaticSourceBrowsing()
{
    QFETCH(QByteArray, tree);
    QFETCH(bool, autotag);
    TestStudio host;
    QZStData::initialize(&host, nullptr);
    // Starts from the opposite of the expected value, so the row can't pass on a value left
    // unchanged by the second initialize().
    QZStData::preferences()->setAutoTag(!autotag);
    ResPtr res = tree.isEmpty() ? nullptr : readRes(tree);
    QZStData::initialize(&host, res.get());
    QCOMPARE(QZStData::preferences()->autoTag(), autotag);
    // The browsing entry overrides autotag alone; the rest of the group is still read.
    if (tree.contains("verbose"))
        QVERIFY(QZStData::preferences()->verbose());
    QZStData::preferences()->setVerbose(false);
}

// The host takes the page tree; it reaches the group for its file through preferences().
void TestQZStProjectPref::registeredWithTheHost()
{
    TestStudio host;
    QZStData::initialize(&host, nullptr);
    QZStProjectPref* p = QZStData::preferences();
    // Only the root page is registered; the other pages are reached through its child().
    QCOMPARE(host.preferenceItems(), QList<PreferenceItem*>{p->preferenceSettings()});
    PreferenceProviderInterface* provider = p;
    ResPtr group(provider->toResources("gravik_project"));
    QVERIFY(group && group->isTag("gravik_project"));
    QSignalSpy updated(p, &QZStProjectPref::updated);
    // invokeMethod() finds the slots by name and returns false if one is missing. In the same
    // thread it calls them directly, so the signal count can be checked at once; the two calls
    // together emit updated() once.
    QVERIFY(QMetaObject::invokeMethod(p, "prefDialogAccepted"));
    QVERIFY(QMetaObject::invokeMethod(p, "prefDialogRejected"));
    QCOMPARE(updated.count(), 1);
}

QTEST_MAIN(TestQZStProjectPref)
#include "tst_qzstprojectpref.moc"
