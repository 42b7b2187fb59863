// The installed-package list: scan order over the installation's and the fixture packages,
// lookups, broken TSP directories and descriptions with their messages on the host's log
// monitor, and the installed list's life from initialize to terminate.

#include "qzilogmonitor.h"
#include "qzres.h"
#include "qzstdata.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <memory>

namespace {

QString installedTargets() { return QStringLiteral(GRAVIK_INSTALLATION_DIR "/targets"); }
QString fixtureTargets() { return QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/installation/fixtures/targets"); }

// Listed in the order the scan yields them, since the tests compare whole id lists and address
// packages by index. With the extra C description of HostCpp, the indexes run HostAda 0, HostC 1,
// HostCpp 2 and 3, HostDemo 4, HostJava 5.
const QStringList kInstalled = {"HostAda", "HostC", "HostCpp", "HostDemo", "HostJava"};

// Creates the missing parent directories first, so a test can name a package file in a tree that
// doesn't exist yet. A failed mkpath shows up as a failed open, and a short write also returns
// false.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// Names a package by its directory name and description file, without the root it was found in.
// Packages of the same name from two roots therefore give the same id, and only the position or
// fullPath tells them apart.
QStringList ids(const QZStTargetPackageList& list)
{
    QStringList out;
    for (const QZStTargetPackage* p : list)
        out << p->path + "/" + p->iniFileName;
    return out;
}

// HostDemo is the one installed package whose description is called host.ini instead of tp.ini.
QStringList withIni(const QStringList& dirs)
{
    QStringList out;
    for (const QString& d : dirs)
        out << d + (d == "HostDemo" ? "/host.ini" : "/tp.ini");
    return out;
}

// The installed descriptions in scan order: Host C++ also describes its C sources.
QStringList installedIds()
{
    QStringList out = withIni(kInstalled);
    // HostCpp/tp.ini is at index 2, so the C description goes in at 3. If that entry were ever
    // renamed, indexOf would give -1 and the insertion would land at the front.
    out.insert(out.indexOf("HostCpp/tp.ini") + 1, "HostCpp/tp_c.ini");
    return out;
}

// Filled by recordingHandler, which is a plain function and can't reach a test object. It keeps
// its content between tests, so a test must clear it before use.
QStringList _handled;
void recordingHandler(const char*, int, int, const QString& message)
{
    _handled << message;
}

} // namespace

// Before each test, init installs a list over the fixture packages with _host as its host. Tests
// of the installed list change _host.targetDirectory and initialize again; the others build a list
// of their own, whose messages still reach _host through that initialize.
class TestQZStTargetPackageList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void scanOrderAndLookup();
    void sameDirectoryTwice();
    void severalDescriptionsInOnePackage();
    void noDirectoriesScansInstallation();
    void brokenDirectory_data();
    void brokenDirectory();
    void skippedEntriesAndSyntaxErrors();
    void initializeReplacesAndTerminate();
    void initializeWithoutPackages_data();
    void initializeWithoutPackages();
    void userCopyComesFirstAndSearch();

private:
    TestStudio _host;
    std::unique_ptr<QTemporaryDir> _tmp;
    std::unique_ptr<EnvGuard> _home;
    std::unique_ptr<EnvGuard> _gravik;
};

void TestQZStTargetPackageList::initTestCase()
{
    // Stays set for the whole run. The scan without directories and the fallback of search() are
    // both expected to end up in this installation's targets directory.
    _gravik = std::make_unique<EnvGuard>("GRAVIKDIR", QFile::encodeName(GRAVIK_INSTALLATION_DIR));
    QZStData::initialize(&_host, nullptr);
}

void TestQZStTargetPackageList::init()
{
    // init runs before each data row too, so no row sees files left by another.
    _tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(_tmp->isValid());
    // The home directory is only named here, not created. A test therefore starts without a user's
    // copy of the targets directory, unless it writes one itself.
    _home = std::make_unique<EnvGuard>("HOME", QFile::encodeName(_tmp->filePath("home")));
    // Scans report to the host of the last initialize.
    _host.targetDirectory = fixtureTargets();
    QVERIFY(QZStTargetPackage::initialize(&_host, nullptr));
    // Must come after initialize, so that the exact error counts and texts compared in the tests
    // start from nothing.
    _host.clearMonitor();
}

void TestQZStTargetPackageList::cleanup()
{
    // Runs after failed tests and after tests that have already terminated the list, so terminate
    // has to bear being called twice. The HOME guard is then released before the directory it
    // points into is removed.
    QZStTargetPackage::terminate(&_host, nullptr);
    _home.reset();
    _tmp.reset();
}

void TestQZStTargetPackageList::cleanupTestCase()
{
    // Withdraws the pointer to _host, a member that is destroyed together with this test object.
    QZStData::initialize(nullptr, nullptr);
    _gravik.reset();
}

void TestQZStTargetPackageList::scanOrderAndLookup()
{
    const QZStTargetPackageList list({installedTargets(), fixtureTargets()});
    // Six installed descriptions come first, so the fixture's HostC is at index 6 and
    // HostRestricted at 7.
    QCOMPARE(ids(list), installedIds() + QStringList({"HostC/tp.ini", "HostRestricted/tp.ini"}));
    QCOMPARE(list.at(6)->fullPath, QDir::toNativeSeparators(fixtureTargets() + "/HostC"));
    // Host C++ and its C description: the identifier names the first.
    QCOMPARE(list.targetPackage("HostCpp")->language, QStringLiteral("CPP"));
    QCOMPARE(list.at(3)->language, QStringLiteral("C"));

    // Two packages of the same identifier: the one of the directory named first.
    QZStTargetPackage* hostC = list.targetPackage("HostC");
    QVERIFY(hostC);
    // Compares pointers: the lookup hands out the list's own record, not an equal one.
    QCOMPARE(hostC, list.at(1));
    QCOMPARE(hostC->cflags, QStringLiteral("-g -Wall"));
    QCOMPARE(list.at(6)->cflags, QStringLiteral("-g -DDUPLICATE"));
    // The names are equal as well, so the flags compared above are what proves which of the two
    // was found.
    QCOMPARE(list.at(6)->name, hostC->name);

    QCOMPARE(list.targetPackage("HostRestricted")->modes, 0x1600);
    // Identifiers are matched with regard to case: HostC is in the list twice, yet "hostc" finds
    // neither.
    QCOMPARE(list.targetPackage("hostc"), nullptr);
    QCOMPARE(list.targetPackage("Host C (gcc)"), nullptr); // the name is no identifier
    QCOMPARE(list.targetPackage(QString()), nullptr);
    // A duplicate identifier is accepted silently and isn't logged as an error.
    QCOMPARE(_host.monitorErrors(), QString());
}

void TestQZStTargetPackageList::sameDirectoryTwice()
{
    // A directory named twice is scanned twice. The second pass adds separate records, and lookup
    // still answers with those of the first.
    const QZStTargetPackageList list({fixtureTargets(), fixtureTargets()});
    QCOMPARE(ids(list), (QStringList{"HostC/tp.ini", "HostRestricted/tp.ini", "HostC/tp.ini", "HostRestricted/tp.ini"}));
    QCOMPARE(list.targetPackage("HostRestricted"), list.at(1));
    QVERIFY(list.at(1) != list.at(3));
}

void TestQZStTargetPackageList::severalDescriptionsInOnePackage()
{
    // "a.ini" sorts before "B.ini" only without regard to case.
    const QString targets = _tmp->filePath("targets");
    // By character code "B" (66) comes before "a" (97), so a case-sensitive sort would put B.ini
    // first and make "Multi" name the C description.
    QVERIFY(writeFile(targets + "/Multi/a.ini", "NAME = \"Multi C++\"\nLANGUAGE = \"CPP\"\n"));
    QVERIFY(writeFile(targets + "/Multi/B.ini", "NAME = \"Multi C\"\nLANGUAGE = \"C\"\n"));
    QVERIFY(writeFile(targets + "/Other/tp.ini", "NAME = \"Other\"\nLANGUAGE = \"CPP\"\n"));
    _host.targetDirectory = targets;
    QVERIFY(QZStTargetPackage::initialize(&_host, nullptr));

    const QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages();
    QVERIFY(list);
    QCOMPARE(ids(*list), (QStringList{"Multi/a.ini", "Multi/B.ini", "Other/tp.ini"}));
    QCOMPARE(list->targetPackage("Multi")->name, QStringLiteral("Multi C++"));
    // Both descriptions share the identifier "Multi", so the language picks between them. It has
    // to match exactly: "c" finds nothing, and neither does "C" for Other, which has only a CPP
    // description.
    QCOMPARE(QZStTargetPackageList::searchAssociated("Multi", "C"), list->at(1));
    QCOMPARE(QZStTargetPackageList::searchAssociated("Multi", "CPP"), list->at(0));
    QCOMPARE(QZStTargetPackageList::searchAssociated("Multi", "c"), nullptr);
    QCOMPARE(QZStTargetPackageList::searchAssociated("Other", "C"), nullptr);

    QZStTargetPackage::terminate(&_host, nullptr);
    // With no list installed the search answers null.
    QCOMPARE(QZStTargetPackageList::searchAssociated("Multi", "C"), nullptr);
}

void TestQZStTargetPackageList::noDirectoriesScansInstallation()
{
    // init has pointed the host at the fixtures, yet HostRestricted doesn't appear: an empty
    // directory list means the installation's targets, not the host's directory.
    const QZStTargetPackageList list({});
    QCOMPARE(ids(list), installedIds());
}

// QtTest calls this before init, when _tmp holds no directory. The rows therefore carry %1 in
// place of the path, and the test fills it in.
void TestQZStTargetPackageList::brokenDirectory_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("warning");
    const QString missing = "The Target Package %1 directory doesn't exist or it is not readable\n";
    QTest::newRow("missing") << "missing" << missing << "%1 directory doesn't exists";
    QTest::newRow("unreadable") << "unreadable" << missing << "%1 directory doesn't exists";
    QTest::newRow("plain file") << "file"
                                << "The Target Package %1 directory is empty\n"
                                << "This directory isn't readable";
    // A directory that is there but has no entries is no error, while the plain file above is the
    // case reported as empty.
    QTest::newRow("empty directory") << "empty" << QString() << QString();
}

void TestQZStTargetPackageList::brokenDirectory()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, warning);
    const QString bad = _tmp->filePath("bad");
    if (kind == "file") {
        QVERIFY(writeFile(bad, "NAME = \"F\"\n"));
    } else if (kind == "empty") {
        QVERIFY(QDir().mkpath(bad));
    } else if (kind == "unreadable") {
        // Permission bits don't stop root, so the directory would be read and the row would fail
        // for no good reason.
        if (::geteuid() == 0)
            QSKIP("root reads every directory");
        // The package has to be written before the permissions are taken away. Its absence from
        // the result then shows that the directory couldn't be read, not that it had nothing to
        // offer.
        QVERIFY(writeFile(bad + "/Pkg/tp.ini", "NAME = \"U\"\n"));
        QVERIFY(QFile::setPermissions(bad, QFileDevice::WriteOwner));
    }

    QStringList warnings;
    std::unique_ptr<QZStTargetPackageList> list;
    {
        // The block limits the capture to the scan; the list and the warnings are declared outside
        // because the checks below need them.
        WarningCapture capture;
        list = std::make_unique<QZStTargetPackageList>(QStringList{bad, fixtureTargets()});
        warnings = capture.messages();
    }
    // Gives the rights back so that QTemporaryDir can remove the tree. This comes before the
    // comparisons because a failing QCOMPARE returns from the function at once.
    if (kind == "unreadable")
        QFile::setPermissions(bad, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The bad directory is reported once, and the scan goes on with the next one.
    QCOMPARE(ids(*list), (QStringList{"HostC/tp.ini", "HostRestricted/tp.ini"}));
    QCOMPARE(_host.monitorErrors(), message.isEmpty() ? QString() : message.arg(bad));
    QCOMPARE(_host.monitor()->errorCount(), message.isEmpty() ? 0 : 1);
    if (!warning.isEmpty()) {
        // arg() on a text without a placeholder would itself print a Qt warning, so it is applied
        // only where %1 occurs.
        const QString expected = warning.contains("%1") ? warning.arg(bad) : warning;
        QVERIFY2(warnings.contains(expected), qPrintable(warnings.join(" | ")));
    }
}

void TestQZStTargetPackageList::skippedEntriesAndSyntaxErrors()
{
    const QString dir = _tmp->filePath("tsps");
    QVERIFY(writeFile(dir + "/loose.ini", "NAME = \"Loose\"\n"));       // not in a package directory
    QVERIFY(QDir().mkpath(dir + "/NoDescription"));
    // The open parenthesis is never closed. The whole description is dropped although its NAME was
    // readable, and b.ini in the same package is still read.
    QVERIFY(writeFile(dir + "/Broken/a.ini", "NAME = \"A\"\nOBJEXT = (\n"));
    QVERIFY(writeFile(dir + "/Broken/b.ini", "NAME = \"Good\"\n"));
    // A description without entries yields no package. Like the hidden directory and the
    // upper-case extension below, it isn't an error: the count checked later is 1, for a.ini
    // alone.
    QVERIFY(writeFile(dir + "/Blank/tp.ini", "// no entry\n"));
    QVERIFY(writeFile(dir + "/.Hidden/tp.ini", "NAME = \"Hidden\"\n"));
    QVERIFY(writeFile(dir + "/Upper/tp.INI", "NAME = \"Upper\"\n"));

    // A handler installed by the caller is in force again after the scan.
    _handled.clear();
    QZRes::setErrorHandler(recordingHandler);
    QByteArray stderrText;
    std::unique_ptr<QZStTargetPackageList> list;
    {
        WarningCapture quiet;
        StdCapture err(2);
        list = std::make_unique<QZStTargetPackageList>(QStringList{dir});
        stderrText = err.text();
    }
    // Raised after the scan to see who receives it. _handled must hold just "after", which shows
    // both that the handler was put back and that the scan's syntax error didn't reach it.
    QZRes::error("x", 1, 1, "after");
    QZRes::setErrorHandler(nullptr);

    QCOMPARE(ids(*list), QStringList{"Broken/b.ini"});
    QCOMPARE(list->at(0)->name, QStringLiteral("Good"));
    QCOMPARE(_host.monitor()->errorCount(), 1);
    // The temporary path is escaped because it may contain characters with a meaning in a pattern,
    // such as the dot. Line and column are left open.
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(dir + "/Broken/a.ini") + ":\\d+:\\d+: .+\n$")
                 .match(_host.monitorErrors())
                 .hasMatch(),
             qPrintable(_host.monitorErrors()));
    QCOMPARE(stderrText, QByteArray());
    QCOMPARE(_handled, QStringList{"after"});

    // Without a host the messages go nowhere, not to standard error either.
    QZStTargetPackage::terminate(&_host, nullptr);
    // Emptied so that the last comparison would show anything logged by the scan below, which
    // meets both the syntax error and a missing directory.
    _host.clearMonitor();
    {
        WarningCapture quiet;
        StdCapture err(2);
        const QZStTargetPackageList again({dir, _tmp->filePath("missing")});
        QCOMPARE(again.count(), 1);
        stderrText = err.text();
    }
    QCOMPARE(stderrText, QByteArray());
    QCOMPARE(_host.monitorErrors(), QString());
}

void TestQZStTargetPackageList::initializeReplacesAndTerminate()
{
    _host.targetDirectory = installedTargets();
    QVERIFY(QZStTargetPackage::initialize(&_host, nullptr));
    QVERIFY(QZStTargetPackageList::installTargetPackages());
    QCOMPARE(ids(*QZStTargetPackageList::installTargetPackages()), installedIds());

    // A second initialize replaces the list; nothing accumulates.
    QVERIFY(QZStTargetPackage::initialize(&_host, nullptr));
    QCOMPARE(ids(*QZStTargetPackageList::installTargetPackages()), installedIds());
    QCOMPARE(_host.monitorErrors(), QString());

    QZStTargetPackage::terminate(&_host, nullptr);
    QCOMPARE(QZStTargetPackageList::installTargetPackages(), nullptr);
    // Neither a null host nor a list that is already gone is a problem for terminate.
    QZStTargetPackage::terminate(nullptr, nullptr);
    QCOMPARE(QZStTargetPackageList::installTargetPackages(), nullptr);
}

void TestQZStTargetPackageList::initializeWithoutPackages_data()
{
    QTest::addColumn<QString>("targets");
    QTest::addColumn<bool>("withHost");
    QTest::addColumn<QStringList>("errors");
    // Logged after the specific reason, if there is one. The order counts, since the test compares
    // the joined text.
    const QString error = "Error when initializing Target Package List, see the reason above\n";
    QTest::newRow("missing targets directory")
        << "missing" << true
        << QStringList{"The Target Package %1 directory doesn't exist or it is not readable\n", error};
    QTest::newRow("no package in it") << "empty" << true << QStringList{error};
    QTest::newRow("no host") << "missing" << false << QStringList();
}

void TestQZStTargetPackageList::initializeWithoutPackages()
{
    QFETCH(QString, targets);
    QFETCH(bool, withHost);
    QFETCH(QStringList, errors);
    _host.targetDirectory = _tmp->filePath(targets);
    if (targets == "empty")
        QVERIFY(QDir().mkpath(_host.targetDirectory));

    WarningCapture quiet;
    // Finding no package makes initialize return false, even where the directory itself is fine.
    QCOMPARE(QZStTargetPackage::initialize(withHost ? &_host : nullptr, nullptr), false);
    // The list stays installed, empty.
    QVERIFY(QZStTargetPackageList::installTargetPackages());
    QVERIFY(QZStTargetPackageList::installTargetPackages()->isEmpty());
    QStringList expected;
    for (const QString& e : errors)
        expected << (e.contains("%1") ? e.arg(_host.targetDirectory) : e);
    QCOMPARE(_host.monitorErrors(), expected.join(QString()));
    // Two errors for the missing directory, one for the empty one, none without a host.
    QCOMPARE(_host.monitor()->errorCount(), int(expected.size()));
}

void TestQZStTargetPackageList::userCopyComesFirstAndSearch()
{
    // The user's copy of the targets directory lies in the per-user data directory under the
    // base name of the host's targets directory.
    const QString user = _tmp->filePath("home/.GravikSuite/1.0.0.0/targets");
    QVERIFY(writeFile(user + "/Mine/tp.ini", "NAME = \"Mine\"\n"));
    // A plain file, not a package: it must stay out of the list, but search() finds it by its
    // entry name.
    QVERIFY(writeFile(user + "/notes.txt", "x"));
    _host.targetDirectory = fixtureTargets();
    QVERIFY(QZStTargetPackage::initialize(&_host, nullptr));
    QCOMPARE(ids(*QZStTargetPackageList::installTargetPackages()),
             (QStringList{"Mine/tp.ini", "HostC/tp.ini", "HostRestricted/tp.ini"}));

    // The answer is the directory that holds the entry, not the path of the entry itself.
    QCOMPARE(QZStTargetPackageList::search("Mine"), QFileInfo(user).absoluteFilePath());
    QCOMPARE(QZStTargetPackageList::search("notes.txt"), QFileInfo(user).absoluteFilePath());
    QCOMPARE(QZStTargetPackageList::search("HostRestricted"), fixtureTargets());
    // Not found: the installation's targets directory, whatever the host's is.
    QCOMPARE(QZStTargetPackageList::search("HostJava"), installedTargets());
}

QTEST_GUILESS_MAIN(TestQZStTargetPackageList)
#include "tst_qzsttargetpackagelist.moc"
