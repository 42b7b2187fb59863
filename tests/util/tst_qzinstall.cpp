// Installation and per-user directories, from the environment and from the program's place.

#include "qzinstall.h"
#include "stdcapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates missing parent directories first, because opening a file for writing does not. A failed
// QVERIFY returns from this helper only, not from the calling test.
void makeProgram(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// Checks the directories QZInstall derives from GRAVIKDIR, KORVEXHOME, HOME and the program's own
// path. The guards are renewed around each test function and data row, and the first two variables
// start out unset, so the settings of the machine running the test do not decide the results. HOME
// keeps its value until applicationData() changes it.
class TestQZInstall : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void installRoot_data();
    void installRoot();
    void programTwoLevelsBelowRoot();
    void layout();
    void pluginsDirList();
    void localeDirIsRemembered();
    void temporaryDir();
    void applicationData();

private:
    EnvGuard* _gravik = nullptr;
    EnvGuard* _korvex = nullptr;
    EnvGuard* _home = nullptr;
};

void TestQZInstall::init()
{
    _gravik = new EnvGuard("GRAVIKDIR");
    _korvex = new EnvGuard("KORVEXHOME");
    _home = new EnvGuard("HOME");
    _gravik->unset();
    _korvex->unset();
}

// QtTest calls this after a failed check too, so the guards are released before the next init()
// overwrites the pointers.
void TestQZInstall::cleanup()
{
    delete _gravik;
    delete _korvex;
    delete _home;
}

void TestQZInstall::installRoot_data()
{
    QTest::addColumn<QString>("gravikdir");   // "<unset>" or the value
    QTest::addColumn<QString>("korvexhome");
    QTest::addColumn<QString>("root");        // @ = the tree's root, "<null>"

    // The program lies in R/bin/x/y, so the root is three levels above its directory.
    QTest::newRow("from the program's place") << "<unset>" << "<unset>" << "@";
    QTest::newRow("GRAVIKDIR wins") << "/opt/g" << "/opt/k" << "/opt/g";
    QTest::newRow("KORVEXHOME") << "<unset>" << "/opt/k" << "/opt/k";
    // Being set is what counts, not having text: the empty value still hides /opt/k.
    QTest::newRow("empty GRAVIKDIR still wins") << "" << "/opt/k" << "";
    QTest::newRow("value unchanged") << "/opt/g/../x/" << "<unset>" << "/opt/g/../x/";
}

void TestQZInstall::installRoot()
{
    QFETCH(QString, gravikdir);
    QFETCH(QString, korvexhome);
    QFETCH(QString, root);

    QTemporaryDir tmp;
    const QString r = tmp.path() + "/R";
    const QString program = r + "/bin/x/y/gvprog";
    makeProgram(program);
    // The marker leaves the variable as init() left it, which differs from setting it to an empty
    // string.
    if (gravikdir != QLatin1String("<unset>"))
        _gravik->set(gravikdir.toLocal8Bit());
    if (korvexhome != QLatin1String("<unset>"))
        _korvex->set(korvexhome.toLocal8Bit());

    const QString result = QZInstall::installDir(program);
    QCOMPARE(result, QString(root).replace('@', r));
    // Needed besides the comparison, which would accept null for the empty root expected in the
    // "empty GRAVIKDIR still wins" row.
    QVERIFY(!result.isNull());
    QCOMPARE(QZInstall::binaryDir(program), r + "/bin/x/y");
    // Both binary paths follow the program's place in every row, even when a variable moves the
    // root to /opt/g or /opt/k.
    QCOMPARE(QZInstall::binarySubDir(program), QStringLiteral("bin/x/y"));
}

void TestQZInstall::programTwoLevelsBelowRoot()
{
    // The explicit template puts the directory straight under /tmp. Only two levels lie above the
    // program, so the climb ends at / instead of a third parent.
    QTemporaryDir tmp(QStringLiteral("/tmp/gvinstXXXXXX"));
    const QString program = tmp.path() + "/gvprog";
    makeProgram(program);
    QCOMPARE(QZInstall::installDir(program), QStringLiteral("/"));
    // The part below / is the path without its leading slash, such as tmp/gvinstAb12Cd.
    QCOMPARE(QZInstall::binarySubDir(program), tmp.path().mid(1));

    // No root at all: the paths are formed on an empty root.
    WarningCapture warnings;
    QVERIFY(QZInstall::installDir("gravik-no-such-program").isNull());
    QCOMPARE(QZInstall::helpDir("gravik-no-such-program"), QStringLiteral("/doc"));
    QVERIFY(warnings.messages().contains("FATAL ERROR: unable to find directory of binary"));
}

void TestQZInstall::layout()
{
    QTemporaryDir tmp;
    const QString program = tmp.path() + "/R/bin/a/b/gvprog";
    makeProgram(program);
    // Differs from the program's own tree, so each result shows whether it was built on the root
    // or on the program's place.
    _gravik->set("/inst");
    QCOMPARE(QZInstall::helpDir(program), QStringLiteral("/inst/doc"));
    QCOMPARE(QZInstall::targetDir(program), QStringLiteral("/inst/targets"));
    QCOMPARE(QZInstall::pluginsDir(program), QStringLiteral("/inst/plugins"));
    QCOMPARE(QZInstall::libraryDir(program), QStringLiteral("/inst/lib"));
    QCOMPARE(QZInstall::perlDir(program), QStringLiteral("/inst/lib/perl"));
    QCOMPARE(QZInstall::exampleDir(program), QStringLiteral("/inst/examples"));
    // The Perl wrapper lies beside the program, whatever the root says.
    QCOMPARE(QZInstall::perlCommand(program),
             QStringList({ tmp.path() + "/R/bin/a/b/Gravikperl", "-I/inst/lib/perl" }));
}

void TestQZInstall::pluginsDirList()
{
    QTemporaryDir tmp;
    const QString p = tmp.path() + "/plugins";
    // Created out of order and with a hidden name: the result has to be sorted and leave out
    // .hidden as well as the plain file made below.
    for (const char* d : { "beta", "Alpha", ".hidden", "gamma" })
        QDir().mkpath(p + "/" + d);
    QFile f(p + "/file");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // A link to a directory is listed like a directory, under its own name.
    QFile::link(p + "/gamma", p + "/linked");
    _gravik->set(QFile::encodeName(tmp.path()));
    QCOMPARE(QZInstall::pluginsDirList("x"),
             QStringList({ p + "/Alpha", p + "/beta", p + "/gamma", p + "/linked" }));
    // A missing plugins directory gives an empty list.
    _gravik->set(QFile::encodeName(tmp.path() + "/none"));
    QCOMPARE(QZInstall::pluginsDirList("x"), QStringList());
}

// The first answer of localeDir() is kept for the whole process, whatever program or root comes
// later. It has to be asked for first here, since an earlier call in another test would fix a
// different path.
void TestQZInstall::localeDirIsRemembered()
{
    _gravik->set("/first");
    QCOMPARE(QZInstall::localeDir("one"), QStringLiteral("/first/lib/locale"));
    _gravik->set("/second");
    QCOMPARE(QZInstall::localeDir("two"), QStringLiteral("/first/lib/locale"));
    // Only the locale directory is remembered; the root itself is read again.
    QCOMPARE(QZInstall::libraryDir("two"), QStringLiteral("/second/lib"));
}

void TestQZInstall::temporaryDir()
{
    // /tmp always exists here, so TEMP is never consulted.
    EnvGuard temp("TEMP", "/somewhere/else");
    QCOMPARE(QZInstall::temporaryDir(), QStringLiteral("/tmp"));
}

void TestQZInstall::applicationData()
{
    QTemporaryDir tmp;
    _home->set(QFile::encodeName(tmp.path()));
    const QString expected = tmp.path() + "/.GravikSuite/1.0.0.0";
    // Shows that the directory found afterwards was created by the call.
    QVERIFY(!QFileInfo::exists(tmp.path() + "/.GravikSuite"));
    QCOMPARE(QZInstall::applicationData("a"), expected);
    QVERIFY(QFileInfo(expected).isDir());
    // The second call meets an existing directory and returns the same path, whatever the
    // program's name.
    QCOMPARE(QZInstall::applicationData("b"), expected);

    _home->unset();
    QVERIFY(QZInstall::applicationData("a").isNull());
    _home->set("");   // an empty HOME would place it at the file-system root
    // Compared with the state afterwards rather than with false, so a machine that already has
    // this directory does not fail the test.
    const bool existedAtRoot = QFileInfo::exists("/.GravikSuite");
    QVERIFY(QZInstall::applicationData("a").isNull());
    QCOMPARE(QFileInfo::exists("/.GravikSuite"), existedAtRoot);
}

QTEST_GUILESS_MAIN(TestQZInstall)
#include "tst_qzinstall.moc"
