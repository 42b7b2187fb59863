// One's own code through gvdemo: makefiles imported by the installation's ImportMakefile.pl
// into projects that build with gcc, the in-place mode's incremental builds and verdicts, a
// header change in a project whose object view was never refreshed, the lock that keeps two
// runs out of one folder, and the project's name as the root of a node path.

#include "gvdemoprocess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/time.h>
#include <unistd.h>

namespace {

using Run = GvdemoRun;

QString importFixtures()
{
    return QStringLiteral(GRAVIK_SOURCE_DIR "/tests/installation/fixtures/import");
}

QString ownFixture()
{
    return QStringLiteral(GRAVIK_SOURCE_DIR "/tests/host/fixtures/own");
}

bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
            return false;
    }
    return true;
}

// Every file below `dir` made two minutes old, then `path` touched now: newer than all that
// the last build made, on any timestamp resolution.
bool touchAfterBuild(const QString& dir, const QString& path)
{
    struct timeval now;
    ::gettimeofday(&now, nullptr);
    struct timeval old[2] = {now, now};
    old[0].tv_sec -= 120;
    old[1].tv_sec -= 120;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (::utimes(QFile::encodeName(it.next()).constData(), old) != 0)
            return false;
    return ::utimes(QFile::encodeName(path).constData(), nullptr) == 0;
}

// The sources the run compiled (Source.pl prints each command), by file name.
QStringList compiled(const Run& r)
{
    QStringList files;
    static const QRegularExpression re(QStringLiteral(" -c (\\S+\\.c) -o "));
    for (auto it = re.globalMatch(r.err + r.out); it.hasNext();)
        files << QFileInfo(it.next().captured(1)).fileName();
    files.sort();
    return files;
}

int status(const Run& r, const QString& path)
{
    const QRegularExpression re(QStringLiteral("^  %1: (\\d+) ").arg(QRegularExpression::escape(path)),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(r.out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class TestGvdemoInPlace : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void importedMakefilesBuild_data();
    void importedMakefilesBuild();
    void headerChangeRebuildsItsIncluders();
    void inPlaceBuildsIncrementally();
    void secondRunIsRefused_data();
    void secondRunIsRefused();
    void rootByTheProjectName_data();
    void rootByTheProjectName();
    void subProjectByItsName();

private:
    Run gvdemo(const QStringList& args, int timeoutMs = 120000);
    // The fixture's folder copied under the test's folder and imported as the project "Mine";
    // the project file's path, or nothing after a failure.
    QString imported(const QString& fixture);

    std::unique_ptr<QTemporaryDir> _dir;
};

void TestGvdemoInPlace::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
}

Run TestGvdemoInPlace::gvdemo(const QStringList& args, int timeoutMs)
{
    return runGvdemo(_dir->path(), args, timeoutMs);
}

QString TestGvdemoInPlace::imported(const QString& fixture)
{
    const QString dir = _dir->filePath(QFileInfo(fixture).fileName());
    if (!copyTree(fixture, dir))
        return QString();
    // The environment file as the library writes it for Import... of a makefile, on Host C.
    QFile env(dir + QStringLiteral("/environment_import.pl"));
    if (!env.open(QIODevice::WriteOnly))
        return QString();
    env.write(QStringLiteral("$IMPORTFILE='%1/Makefile';\n$PROJECTNAME='Mine';\n$TSPNAME='Host C (gcc)';\n"
                             "$TARGETPATH='HostC';\n$INIFILE='tp.ini';\n$OBJEXT='o';\n$TSP_LANGUAGE='C';\n"
                             "$KORVEXHOME='%2';\n1;\n")
                  .arg(dir, QStringLiteral(GRAVIK_INSTALLATION_DIR))
                  .toUtf8());
    env.close();
    QProcess perl;
    perl.setWorkingDirectory(dir);
    perl.start(QStringLiteral("perl"), {QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/ImportMakefile.pl"),
                                        env.fileName()});
    if (!perl.waitForFinished(60000) || perl.exitCode() != 0) {
        qWarning("%s", perl.readAllStandardError().constData());
        return QString();
    }
    return dir + QStringLiteral("/Mine.gvp");
}

// Each makefile style imports into nodes that gcc builds: the library's archive or shared
// object, the program linked with it and run.
void TestGvdemoInPlace::importedMakefilesBuild_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("products");

    QTest::newRow("objects in OBJ, system conditional, shared object")
        << QStringLiteral("make-obj") << QStringList{QStringLiteral("Parse"), QStringLiteral("Demo")}
        << QStringList{QStringLiteral("demo.c"), QStringLiteral("parse.c"), QStringLiteral("util.c")}
        << QStringList{QStringLiteral("Parse.so"), QStringLiteral("Demo")};
    QTest::newRow("wildcard and substitution reference, archive")
        << QStringLiteral("make-wildcard") << QStringList{QStringLiteral("Count"), QStringLiteral("Counter")}
        << QStringList{QStringLiteral("down.c"), QStringLiteral("main.c"), QStringLiteral("up.c")}
        << QStringList{QStringLiteral("Count.a"), QStringLiteral("Counter")};
    QTest::newRow("sources only as prerequisites")
        << QStringLiteral("make-prereq") << QStringList{QStringLiteral("Prog")}
        << QStringList{QStringLiteral("prog.c"), QStringLiteral("util.c")} << QStringList{QStringLiteral("Prog")};
}

void TestGvdemoInPlace::importedMakefilesBuild()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, nodes);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, products);
    const QString project = imported(importFixtures() + QLatin1Char('/') + fixture);
    QVERIFY(!project.isEmpty());
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--in-place"), project});
    const QString all = r.out + r.err;
    QVERIFY2(r.exitCode == 0, qPrintable(all));
    for (const QString& node : nodes)
        QVERIFY2(status(r, node) == 0, qPrintable(node + QLatin1Char('\n') + all));
    QCOMPARE(compiled(r), sources);
    // The outputs lie in the project's intermediate folder, the libraries with their extension.
    const QString out = QFileInfo(project).absolutePath() + QStringLiteral("/HostC/");
    for (const QString& built : products)
        QVERIFY2(QFileInfo::exists(out + built), qPrintable(out + built + QLatin1Char('\n') + all));
}

// touch of a header that three of five sources include compiles exactly those three; the next
// build compiles nothing. The imported project's object view was never refreshed.
void TestGvdemoInPlace::headerChangeRebuildsItsIncluders()
{
    const QString project = imported(ownFixture());
    QVERIFY(!project.isEmpty());
    const QStringList args{QStringLiteral("--batch"), QStringLiteral("--in-place"), project};
    Run r = gvdemo(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QCOMPARE(compiled(r).size(), 6);

    const QString dir = QFileInfo(project).absolutePath();
    QVERIFY(touchAfterBuild(dir, dir + QStringLiteral("/shared.h")));
    r = gvdemo(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QCOMPARE(compiled(r), (QStringList{QStringLiteral("a.c"), QStringLiteral("b.c"), QStringLiteral("c.c")}));

    r = gvdemo(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QCOMPARE(compiled(r), QStringList());
}

// In place: a second run compiles nothing, a touched source compiles once, a failing check
// program makes the exit code 1; the project file stays where it is, saved.
void TestGvdemoInPlace::inPlaceBuildsIncrementally()
{
    const QString project = imported(ownFixture());
    QVERIFY(!project.isEmpty());
    const QString dir = QFileInfo(project).absolutePath();
    const QStringList args{QStringLiteral("--batch"), QStringLiteral("--in-place"), project};
    Run r = gvdemo(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY(r.out.contains(QStringLiteral("gvdemo: in place %1\n").arg(dir)));
    QVERIFY(r.out.contains(QStringLiteral("gvdemo: saved %1").arg(project)));
    QVERIFY(!QDir(_dir->filePath(QStringLiteral("gvdemo-gvtest"))).exists());

    r = gvdemo(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QCOMPARE(compiled(r), QStringList());

    QVERIFY(touchAfterBuild(dir, dir + QStringLiteral("/d.c")));
    r = gvdemo(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QCOMPARE(compiled(r), QStringList{QStringLiteral("d.c")});

    // The check program now fails: the verdict is the exit code.
    QFile e(dir + QStringLiteral("/e.c"));
    QVERIFY(e.open(QIODevice::WriteOnly | QIODevice::Truncate));
    e.write("int e_value(void) { return 2; }\n");
    e.close();
    QVERIFY(touchAfterBuild(dir, dir + QStringLiteral("/e.c")));
    r = gvdemo(args);
    QVERIFY2(r.exitCode == 1, qPrintable(r.out + r.err));
    QCOMPARE(compiled(r), QStringList{QStringLiteral("e.c")});
    QVERIFY2(status(r, QStringLiteral("Check")) != 0, qPrintable(r.out));
}

// A run that another process holds the folder of is refused, in place and in the work copy.
void TestGvdemoInPlace::secondRunIsRefused_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("in place") << true;
    QTest::newRow("work copy") << false;
}

void TestGvdemoInPlace::secondRunIsRefused()
{
    QFETCH(bool, inPlace);
    const QString project = imported(importFixtures() + QStringLiteral("/make-prereq"));
    QVERIFY(!project.isEmpty());
    const QString dir = QFileInfo(project).absolutePath();
    const QString works = _dir->filePath(QStringLiteral("gvdemo-gvtest"));
    const QString folder = inPlace ? dir : works + QStringLiteral("/make-prereq");
    QVERIFY(QDir().mkpath(works));
    QVERIFY(QFile::setPermissions(works, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // This test process stands for the first run.
    QLockFile first(inPlace ? dir + QStringLiteral("/.gvdemo.lock") : folder + QStringLiteral(".lock"));
    QVERIFY(first.tryLock(0));
    QStringList args{QStringLiteral("--batch")};
    if (inPlace)
        args << QStringLiteral("--in-place");
    const Run r = gvdemo(args << project);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("another run uses %1 (pid %2)").arg(folder).arg(::getpid())),
             qPrintable(r.err));
    QCOMPARE(compiled(r), QStringList());

    // Once the first run has ended, the folder is free again.
    first.unlock();
    const Run again = gvdemo(args);
    QVERIFY2(again.exitCode == 0, qPrintable(again.out + again.err));
}

// The project's name names its root in a script's node paths, and leads a path below it.
void TestGvdemoInPlace::rootByTheProjectName_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("root") << QStringLiteral("build Mine\n");
    QTest::newRow("setting of the root") << QStringLiteral("set Mine cflags -O1\nbuild Mine\n");
    QTest::newRow("below the root") << QStringLiteral("build Mine.Prog\n");
}

void TestGvdemoInPlace::rootByTheProjectName()
{
    QFETCH(QString, script);
    const QString project = imported(importFixtures() + QStringLiteral("/make-prereq"));
    QVERIFY(!project.isEmpty());
    const QString file = _dir->filePath(QStringLiteral("root.gvs"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(script.toUtf8());
    f.close();
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"), file, project});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY2(!r.err.contains(QLatin1String("no node")), qPrintable(r.err));
    QCOMPARE(status(r, QStringLiteral("Prog")), 0);
    QCOMPARE(compiled(r), (QStringList{QStringLiteral("prog.c"), QStringLiteral("util.c")}));
}

// An imported project attached to another as a sub-project: its name names its root, after
// the top project's name or alone, and the summary's paths go through it.
void TestGvdemoInPlace::subProjectByItsName()
{
    const QString project = imported(importFixtures() + QStringLiteral("/make-prereq"));
    QVERIFY(!project.isEmpty());
    QFile mine(project);
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(mine.readAll());
    mine.close();
    // The same project file with the sub-project as its one top node.
    text.replace(text.indexOf(QLatin1String("<name>Mine</name>")), 17, QStringLiteral("<name>Top</name>"));
    const qsizetype from = text.indexOf(QLatin1String("<group_child>")) + 13;
    const qsizetype to = text.lastIndexOf(QLatin1String("</group_child>"));
    text.replace(from, to - from,
                 QStringLiteral("<sub_project><data><name>Mine</name><quid>77</quid></data>"
                                "<project_file>make-prereq/Mine.gvp</project_file><unload>false</unload></sub_project>"));
    text.replace(QLatin1String("Mine.inf"), QLatin1String("Top.inf"));
    const QString top = _dir->filePath(QStringLiteral("Top.gvp"));
    QFile f(top);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    f.close();
    const QString script = _dir->filePath(QStringLiteral("sub.gvs"));
    QFile s(script);
    QVERIFY(s.open(QIODevice::WriteOnly));
    s.write("build Top.Mine.Prog\nbuild Mine\nset Mine cflags -O1\nbuild Top\n");
    s.close();
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--in-place"), QStringLiteral("--script"), script, top});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QLatin1String("\nMine: is up-to-date\n")), qPrintable(r.out));
    // Compiled once, and again after the setting of the sub-project's root changed.
    QCOMPARE(compiled(r), (QStringList{QStringLiteral("prog.c"), QStringLiteral("prog.c"), QStringLiteral("util.c"),
                                       QStringLiteral("util.c")}));
    QCOMPARE(status(r, QStringLiteral("Mine.Prog")), 0);
    QCOMPARE(status(r, QStringLiteral("Mine.Prog.util.c")), 0);
}

QTEST_GUILESS_MAIN(TestGvdemoInPlace)
#include "host_gvdemoinplace.moc"
