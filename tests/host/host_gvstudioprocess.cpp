// The gvstudio program on a work copy of the example calc, run by .gvui scripts on the
// platform of GVSTUDIO_TEST_PLATFORM (offscreen unless it names another, such as xcb under
// xvfb-run): the smoke script builds with F8 and opens the reports, the shots it takes are real
// pictures of the window, the bad inputs end with their exit codes, and every example opens.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

QString platform()
{
    const QString p = qEnvironmentVariable("GVSTUDIO_TEST_PLATFORM");
    return p.isEmpty() ? QStringLiteral("offscreen") : p;
}

struct Run
{
    int code = -1;
    QString out;
    QString log;
};

} // namespace

class TestGvStudioProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QString _calc;
    QString _shots;

    Run run(const QStringList& args, const QString& workDir, int timeoutMs = 240000, const QString& cache = QString())
    {
        Run r;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), _dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.isEmpty() ? _dir.filePath(QStringLiteral("cache")) : cache);
        // Under AddressSanitizer a crash stays a signal, as in a plain build.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":handle_segv=0"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(workDir);
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString log = _dir.filePath(QStringLiteral("console-%1.log").arg(qHash(args.join(QLatin1Char(' ')))));
        QFile::remove(log);
        p.start(QStringLiteral(GVSTUDIO_PATH),
                QStringList{QStringLiteral("-platform"), platform(), QStringLiteral("--console-log"), log} + args);
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAll());
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            r.log = QString::fromUtf8(f.readAll());
        return r;
    }

    // A copy of examples/EXAMPLE as work-NAME (NAME defaults to the example), made once.
    QString copyOf(const QString& example, const QString& name = QString())
    {
        const QString work = _dir.filePath(QStringLiteral("work-") + (name.isEmpty() ? example : name));
        if (!QFile::exists(work))
            [&] {
                QCOMPARE(QProcess::execute(QStringLiteral("cp"),
                                           {QStringLiteral("-r"), QStringLiteral(GRAVIK_SOURCE_DIR "/examples/") + example, work}),
                         0);
            }();
        return work;
    }

    QString script(const QString& name, const QString& text)
    {
        const QString path = _dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
        return path;
    }

    // The installation with one more module of the test plug-ins in its plugins folder, made
    // of links under _dir.
    QString installationWith(const QString& module)
    {
        const QString inst = _dir.filePath(QStringLiteral("installation-") + module);
        if (QFileInfo::exists(inst))
            return inst;
        if (!QDir().mkpath(inst + QStringLiteral("/plugins")))
            return QString();
        const QDir real(QStringLiteral(GRAVIK_INSTALLATION_DIR));
        for (const QFileInfo& e : real.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (e.fileName() != QLatin1String("plugins") && !QFile::link(e.absoluteFilePath(), inst + QLatin1Char('/') + e.fileName()))
                return QString();
        for (const QFileInfo& m : QDir(real.filePath(QStringLiteral("plugins"))).entryInfoList(QDir::Files))
            if (!QFile::link(m.absoluteFilePath(), inst + QStringLiteral("/plugins/") + m.fileName()))
                return QString();
        const QString file = QStringLiteral("lib%1.so").arg(module);
        if (!QFile::link(QStringLiteral(GRAVIK_TEST_PLUGIN_DIR "/") + file, inst + QStringLiteral("/plugins/") + file))
            return QString();
        return inst;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        _calc = copyOf(QStringLiteral("calc"));
        _shots = QStringLiteral(GVSTUDIO_SHOTS "/") + platform();
        QDir(_shots).removeRecursively();
        QVERIFY(QDir().mkpath(_shots));
    }

    // F8 builds calc with gcc to "Done"; the Results row opens the test and coverage reports.
    void smokeBuildsAndShowsReports()
    {
        // The window starts at its default size: no geometry from an earlier run.
        QFile::remove(_dir.filePath(QStringLiteral("config/gvstudio/geometry")));
        const Run r = run({QStringLiteral("--script"), QStringLiteral("smoke.gvui"), QStringLiteral("--screenshots"), _shots,
                           QStringLiteral("calc.gvp")},
                          _calc);
        QVERIFY2(r.code == 0, qPrintable(r.out.right(3000)));
        QVERIFY(r.log.contains(QLatin1String("\nDone")));
        QVERIFY(r.log.contains(QLatin1String("PASS add")));

        const QStringList shots = QDir(_shots).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        QVERIFY2(shots.contains(QLatin1String("01-opened.png")) && shots.contains(QLatin1String("02-after-build.png")),
                 qPrintable(shots.join(QLatin1Char(' '))));
        for (const QString& name : {QStringLiteral("01-opened.png"), QStringLiteral("02-after-build.png")}) {
            QImage image;
            QVERIFY2(image.load(QDir(_shots).filePath(name)), qPrintable(name));
            // The main window's grab: its default size, and more than one colour.
            QCOMPARE(image.size() / image.devicePixelRatio(), QSize(1200, 800));
            const QRgb first = image.pixel(0, 0);
            bool varied = false;
            for (int y = 0; y < image.height() && !varied; y += 7)
                for (int x = 0; x < image.width() && !varied; x += 7)
                    varied = image.pixel(x, y) != first;
            QVERIFY2(varied, qPrintable(name));
        }
    }

    // examples/newproject.gvui: Activities → New Project... makes "demo" with a configuration per
    // installed package; the open project's change is discarded at the save question, and the
    // new project is saved and shown with its Activities page.
    void newProjectScript()
    {
        const QString work = copyOf(QStringLiteral("calc"), QStringLiteral("newproject"));
        const QString shots = _shots + QStringLiteral("/newproject");
        const Run r = run({QStringLiteral("--script"), QStringLiteral(GRAVIK_SOURCE_DIR "/examples/newproject.gvui"),
                           QStringLiteral("--screenshots"), shots, QStringLiteral("calc.gvp")},
                          work);
        QVERIFY2(r.code == 0, qPrintable(r.out.right(3000)));
        QVERIFY2(r.out.contains(QLatin1String("-> Discard")), qPrintable(r.out.right(3000)));
        QFile made(work + QStringLiteral("/demo/demo.gvp"));
        QVERIFY(made.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(made.readAll());
        for (const char* package : {"Host C (gcc)", "Host Ada (gnatmake)"})
            QVERIFY2(text.contains(QStringLiteral("<name>%1</name>").arg(QLatin1String(package))), package);
        // calc itself is as it was: its change was discarded.
        QCOMPARE(QProcess::execute(QStringLiteral("cmp"), {QStringLiteral("-s"), work + QStringLiteral("/calc.gvp"),
                                                           QStringLiteral(GRAVIK_SOURCE_DIR "/examples/calc/calc.gvp")}),
                 0);
        for (const char* name : {"01-newproject-name.png", "02-newproject-packages.png", "03-newproject-opened.png"}) {
            QImage image;
            QVERIFY2(image.load(shots + QLatin1Char('/') + QLatin1String(name)), name);
            QVERIFY(image.width() >= 400 && image.height() >= 300);
        }
    }

    // An example's ctw.gvui: Activities → Component Testing... with the metrics computed and one
    // component checked; Finish adds "Test", whose build alone gives the verdict ok.
    void componentTestingScript_data()
    {
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("metrics"); // the metric file of the source under test
        QTest::addColumn<QString>("report");  // the new node's report
        QTest::addColumn<QString>("test");    // a test of the report, passed
        QTest::addColumn<QString>("unbuilt"); // a node of the example the build leaves alone, or its output
        QTest::addColumn<QString>("unchecked"); // a component left unchecked: not in the report
        QTest::newRow("calc, calc_add of calc.c") << "calc" << "calc.gvp" << "calc.c.*.met" << "HostDemo/Test.zrd"
                                                  << "calc_add.nominal" << "CalcUnit" << "calc_mul";
        QTest::newRow("objects, the class Counter") << "objects" << "counter.gvp" << "counter.h.*.met"
                                                    << "HostCpp/Test.zrd" << "TestDriver.increment_1" << "CounterTest" << "";
        QTest::newRow("java, the class Calc") << "java" << "calc.gvp" << "Calc.java.*.met" << "HostJava/Test.zrd"
                                              << "TestDriver.test_TestCalc_testAdd" << "CalcJava:" << "";
        QTest::newRow("ada, the package Account") << "ada" << "account.gvp" << "account.adb.*.met" << "HostAda/Test.zrd"
                                                  << "Withdraw.nominal" << "Account.a" << "";
    }

    void componentTestingScript()
    {
        QFETCH(QString, example);
        QFETCH(QString, project);
        QFETCH(QString, metrics);
        QFETCH(QString, report);
        QFETCH(QString, test);
        QFETCH(QString, unbuilt);
        QFETCH(QString, unchecked);
        const QString work = copyOf(example, QStringLiteral("ctw-") + example);
        const QString shots = _shots + QStringLiteral("/ctw-") + example;
        const Run r = run({QStringLiteral("--script"), QStringLiteral("ctw.gvui"), QStringLiteral("--screenshots"), shots, project}, work);
        QVERIFY2(r.code == 0, qPrintable(r.out.right(3000)));
        // The metrics were computed, and only the new node was built.
        QVERIFY(!QDir(work + QStringLiteral("/metrics")).entryList({metrics}, QDir::Files).isEmpty());
        QVERIFY2(r.log.contains(QLatin1String("\nTest: ok\n")), qPrintable(r.log));
        QVERIFY2(!r.log.contains(unbuilt), qPrintable(r.log));
        QFile zrd(work + QLatin1Char('/') + report);
        QVERIFY(zrd.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(zrd.readAll());
        QVERIFY2(text.contains(QStringLiteral("<ZROD:TEST name=\"%1\" state=\"ok\"").arg(test)), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("state=\"failed\"")), qPrintable(text));
        QVERIFY2(unchecked.isEmpty() || !text.contains(unchecked), qPrintable(text));
        // The project's change was discarded at the end: the project file is the example's.
        QCOMPARE(QProcess::execute(QStringLiteral("cmp"), {QStringLiteral("-s"), work + QLatin1Char('/') + project,
                                                           QStringLiteral(GRAVIK_SOURCE_DIR "/examples/") + example + QLatin1Char('/') + project}),
                 0);
        for (const char* name : {"01-ctw-files.png", "02-ctw-components.png", "05-ctw-generated.png", "06-ctw-built.png"}) {
            QImage image;
            QVERIFY2(image.load(shots + QLatin1Char('/') + QLatin1String(name)), name);
            QVERIFY(image.width() >= 400 && image.height() >= 300);
        }
    }

    // examples/calc/raw.gvui: Activities → Runtime Analysis... with the proposed files and calc_add
    // and calc_mul unchecked makes "Traced", one instrumented source node per source file; its
    // build alone, with Runtime Tracing and Code Coverage ticked in the Build menu's options, runs
    // to the verdict ok, its trace names main and none of the functions left out, and its coverage
    // window shows one row per source, gcov's lines and decisions of calc.c beside its functions
    // entered (the script checks the rows).
    void runtimeAnalysisScript()
    {
        const QString work = copyOf(QStringLiteral("calc"), QStringLiteral("raw"));
        const QString shots = _shots + QStringLiteral("/raw");
        const Run r = run({QStringLiteral("--script"), QStringLiteral("raw.gvui"), QStringLiteral("--screenshots"), shots,
                           QStringLiteral("calc.gvp")},
                          work);
        QVERIFY2(r.code == 0, qPrintable(r.out.right(3000)));
        QVERIFY2(r.log.contains(QLatin1String("\nTraced: ok")), qPrintable(r.log));
        QVERIFY2(!r.log.contains(QLatin1String("CalcUnit")), qPrintable(r.log));
        QVERIFY(QFileInfo::exists(work + QStringLiteral("/HostDemo/calc.o")));
        QVERIFY(QFileInfo::exists(work + QStringLiteral("/HostDemo/test_calc.o")));
        QByteArray trace;
        QDirIterator it(work, {QStringLiteral("Traced.zrt"), QStringLiteral("*.zdf")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            trace += f.readAll();
        }
        QVERIFY2(trace.contains("CI main "), qPrintable(r.log.right(3000)));
        QVERIFY2(!trace.contains("CI calc_add ") && !trace.contains("CI calc_mul "), trace.constData());
        QCOMPARE(QProcess::execute(QStringLiteral("cmp"), {QStringLiteral("-s"), work + QStringLiteral("/calc.gvp"),
                                                           QStringLiteral(GRAVIK_SOURCE_DIR "/examples/calc/calc.gvp")}),
                 0);
        for (const char* name : {"01-raw-files.png", "02-raw-selection.png", "04-raw-summary.png", "05-raw-built.png",
                                 "06-raw-coverage.png"}) {
            QImage image;
            QVERIFY2(image.load(shots + QLatin1Char('/') + QLatin1String(name)), name);
            QVERIFY(image.width() >= 400 && image.height() >= 300);
        }
    }

    // examples/system/stw.gvui: Activities → System Testing... on a copy of the system example
    // makes the node "Request" with a new script over api/message.h, its API and its default
    // tester; the node builds to an ok verdict and is saved with the project.
    void systemTestingScript()
    {
        const QString work = copyOf(QStringLiteral("system"), QStringLiteral("stw"));
        const QString shots = _shots + QStringLiteral("/stw");
        const Run r = run({QStringLiteral("--script"), QStringLiteral("stw.gvui"), QStringLiteral("--screenshots"), shots,
                           QStringLiteral("system.gvp")},
                          work);
        QVERIFY2(r.code == 0, qPrintable(r.out.right(3000) + r.log.right(3000)));
        for (const char* file : {"testscript.zsy", "testscript_api.c", "testscript_api.h"})
            QVERIFY2(QFile::exists(work + QLatin1Char('/') + QLatin1String(file)), file);
        QFile saved(work + QStringLiteral("/system.gvp"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        QVERIFY(text.contains(QLatin1String("<name>Request</name>")));
        QVERIFY(text.contains(QLatin1String("testscript.zsy</filepath>")));
        for (const char* name : {"01-stw-script.png", "02-stw-message.png", "03-stw-testers.png", "04-stw-summary.png",
                                 "05-stw-built.png"}) {
            QImage image;
            QVERIFY2(image.load(shots + QLatin1Char('/') + QLatin1String(name)), name);
            QVERIFY(image.width() >= 400 && image.height() >= 300);
        }
    }

    // A plug-in that crashes gvstudio inside a call leaves the marker; the next start disables
    // it with its line, and the rest of the program goes on.
    void crashInACallDisablesThePlugin()
    {
        const QString inst = installationWith(QStringLiteral("callcrash"));
        QVERIFY(!inst.isEmpty());
        const QString cache = _dir.filePath(QStringLiteral("cache-callcrash"));
        const QString work = copyOf(QStringLiteral("calc"));
        const QStringList installation{QStringLiteral("--installation"), inst};

        const Run crashed = run(installation + QStringList{QStringLiteral("--script"),
                                                            script(QStringLiteral("crash.gvui"), QStringLiteral("expect-plugins-ok\nactivity crash\nwait-idle 30\nquit\n")),
                                                            QStringLiteral("calc.gvp")},
                                work, 90000, cache);
        QVERIFY2(crashed.code != 0, qPrintable(crashed.out.right(2000)));
        QVERIFY(QFile::exists(cache + QStringLiteral("/gvstudio/marker")));

        const QString line = QStringLiteral("plug-in libcallcrash.so: ended gvstudio during start last time; disabled");
        const Run next = run(installation + QStringList{QStringLiteral("--script"),
                                                         script(QStringLiteral("after-crash.gvui"),
                                                                QStringLiteral("expect-console 1 \"%1\"\nquit\n").arg(line)),
                                                         QStringLiteral("calc.gvp")},
                             work, 90000, cache);
        QVERIFY2(next.code == 0, qPrintable(next.out.right(2000)));
        QVERIFY(next.out.contains(line));
        QVERIFY(!QFile::exists(cache + QStringLiteral("/gvstudio/marker")));
        // Disabled, it offers no entry any more.
        const Run without = run(installation + QStringList{QStringLiteral("--script"),
                                                            script(QStringLiteral("no-crash.gvui"), QStringLiteral("activity crash\nquit\n")),
                                                            QStringLiteral("calc.gvp")},
                                work, 90000, cache);
        QVERIFY2(without.code == 1 && without.out.contains(QLatin1String("no menu entry Activities/crash")),
                 qPrintable(without.out.right(2000)));
    }

    // A module the registry skips is named on the warning output, and the library's developer
    // traces are not: they come with GVSTUDIO_TRACES. Without the probe the registry of gvstudio's
    // own process meets the module whose initialize() throws.
    void skippedModuleIsShownWithoutTraces()
    {
        const QString inst = installationWith(QStringLiteral("initthrow"));
        QVERIFY(!inst.isEmpty());
        const QString work = copyOf(QStringLiteral("calc"), QStringLiteral("initthrow"));
        const QStringList args{QStringLiteral("--installation"), inst, QStringLiteral("--no-probe"), QStringLiteral("--script"),
                               script(QStringLiteral("initthrow.gvui"), QStringLiteral("quit\n")), QStringLiteral("calc.gvp")};
        const QRegularExpression skipped(QStringLiteral("(^|\n)gravik\\.plugins: plug-in \\S*/libinitthrow\\.so: skipped: initialize\\(\\) "
                                                        "of node kind initthrow threw the sample node kind throws\n"));
        qunsetenv("GVSTUDIO_TRACES");
        const Run quiet = run(args, work, 90000, _dir.filePath(QStringLiteral("cache-initthrow")));
        QVERIFY2(quiet.code == 0, qPrintable(quiet.out.right(2000)));
        QVERIFY2(skipped.match(quiet.out).hasMatch(), qPrintable(quiet.out.right(2000)));
        QVERIFY2(!quiet.out.contains(QLatin1String("initialising node kind")), qPrintable(quiet.out.right(2000)));
        QVERIFY2(!quiet.out.contains(QLatin1String("Read XML file = ")), qPrintable(quiet.out.right(2000)));

        qputenv("GVSTUDIO_TRACES", "1");
        const Run traced = run(args, work, 90000, _dir.filePath(QStringLiteral("cache-initthrow")));
        qunsetenv("GVSTUDIO_TRACES");
        QVERIFY2(traced.code == 0, qPrintable(traced.out.right(2000)));
        QVERIFY2(skipped.match(traced.out).hasMatch(), qPrintable(traced.out.right(2000)));
        QVERIFY2(traced.out.contains(QLatin1String("gravik.plugins: initialising node kind initthrow of ")),
                 qPrintable(traced.out.right(2000)));
        QVERIFY2(traced.out.contains(QLatin1String("gravik.document: Read XML file = ")), qPrintable(traced.out.right(2000)));
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing project") << QStringList{QStringLiteral("nothing.gvp")} << QStringLiteral("quit\n") << 2
                                         << QStringLiteral("cannot be opened");
        QTest::newRow("broken project") << QStringList{QStringLiteral("broken.gvp")} << QStringLiteral("quit\n") << 2
                                        << QStringLiteral("cannot be opened");
        QTest::newRow("bad script line") << QStringList{QStringLiteral("calc.gvp")} << QStringLiteral("fly away\n") << 2
                                         << QStringLiteral(":1: unknown command fly");
        QTest::newRow("missing installation")
            << QStringList{QStringLiteral("--installation"), QStringLiteral("/nonexistent"), QStringLiteral("calc.gvp")}
            << QStringLiteral("quit\n") << 2 << QStringLiteral("no installation");
        QTest::newRow("failed expectation") << QStringList{QStringLiteral("calc.gvp")}
                                            << QStringLiteral("expect-status Demo 0\n") << 1
                                            << QStringLiteral("Demo has the run status 5, not 0");
        QTest::newRow("unanswered box") << QStringList{QStringLiteral("calc.gvp")}
                                        << QStringLiteral("menu \"Help/About gvstudio\"\nwait-idle 60\n") << 3
                                        << QStringLiteral("a modal box nobody answered");
        // The project's name selects its root, which has no parent to build.
        QTest::newRow("entry disabled for the selection")
            << QStringList{QStringLiteral("calc.gvp")} << QStringLiteral("select calc\nmenu \"Build/Build Parent\"\n") << 1
            << QStringLiteral("the menu entry Build/Build Parent is disabled for calc");
        // A link takes no child: the submenu on the way is the disabled entry.
        QTest::newRow("submenu disabled for the selection")
            << QStringList{QStringLiteral("calc.gvp")}
            << QStringLiteral("select calc.Demo.CalcTest.Calc(library)\nmenu \"Project/Add to Current Project/Add Child/Group...\"\n") << 1
            << QStringLiteral("the menu entry Project/Add to Current Project/Add Child is disabled for Demo.CalcTest.Calc(library)");
        QTest::newRow("usage") << QStringList{QStringLiteral("--bogus")} << QString() << 2
                               << QStringLiteral("unknown option --bogus");
    }

    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, script);
        QFETCH(int, code);
        QFETCH(QString, says);
        const QString work = copyOf(QStringLiteral("calc"));
        QFile broken(QDir(work).filePath(QStringLiteral("broken.gvp")));
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("<project><node>");
        broken.close();
        if (!script.isEmpty())
            args = QStringList{QStringLiteral("--script"), this->script(QStringLiteral("bad.gvui"), script)} + args;
        // The box waits 30 s before the script gives up.
        const Run r = run(args, work, 90000);
        QVERIFY2(r.code == code, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(r.out.right(2000))));
        QVERIFY2(r.out.contains(says), qPrintable(r.out.right(2000)));
    }

    // SIGTERM and SIGINT end gvstudio with 128 + the signal at any moment: while the box of
    // start-up about the missing object-information file waits (no loop runs the program yet),
    // and in a script's own modal box.
    void signalsEndIt_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("scripted");
        QTest::newRow("SIGTERM, start-up box") << int(SIGTERM) << false;
        QTest::newRow("SIGINT, start-up box") << int(SIGINT) << false;
        QTest::newRow("SIGTERM, a script's box") << int(SIGTERM) << true;
    }

    void signalsEndIt()
    {
        QFETCH(int, signal);
        QFETCH(bool, scripted);
        const QString work = copyOf(QStringLiteral("calc"), QStringLiteral("signal-%1-%2").arg(signal).arg(scripted));
        QFile::remove(QDir(work).filePath(QStringLiteral("calc.inf")));
        QStringList args{QStringLiteral("-platform"), platform()};
        if (scripted)
            args << QStringLiteral("--script")
                 << script(QStringLiteral("box.gvui"), QStringLiteral("menu \"Help/About gvstudio\"\nwait-idle 60\n"));
        args << QStringLiteral("calc.gvp");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), _dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), _dir.filePath(QStringLiteral("cache")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(GVSTUDIO_PATH), args);
        QVERIFY(p.waitForStarted());
        // Time for the box to show; a signal that comes sooner must end the program as well.
        QTest::qWait(3000);
        QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
        const bool ended = p.waitForFinished(30000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY2(ended, "the signal was lost");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + signal);
    }

    // Each example opens, and every plug-in of the installation passes its probe.
    void everyExampleOpens()
    {
        const QString quit = script(QStringLiteral("open.gvui"), QStringLiteral("expect-plugins-ok\nquit\n"));
        QDirIterator it(QStringLiteral(GRAVIK_SOURCE_DIR "/examples"), {QStringLiteral("*.gvp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        int opened = 0;
        while (it.hasNext()) {
            const QFileInfo gvp(it.next());
            // The example plug-ins' project needs them installed: examples_installed opens it.
            if (gvp.dir().dirName() == QLatin1String("plugins"))
                continue;
            const QString work = copyOf(gvp.dir().dirName());
            const Run r = run({QStringLiteral("--answer-default"), QStringLiteral("--script"), quit, gvp.fileName()}, work);
            QVERIFY2(r.code == 0, qPrintable(gvp.filePath() + QLatin1String(": ") + r.out.right(2000)));
            ++opened;
        }
        QVERIFY(opened > 0);
    }
};

QTEST_GUILESS_MAIN(TestGvStudioProcess)
#include "host_gvstudioprocess.moc"
