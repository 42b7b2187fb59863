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

    Run run(const QStringList& args, const QString& workDir, int timeoutMs = 240000)
    {
        Run r;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), _dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), _dir.filePath(QStringLiteral("cache")));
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

    QString copyOf(const QString& example)
    {
        const QString work = _dir.filePath(QStringLiteral("work-") + example);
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

    // Each example opens, and every plug-in of the installation passes its probe.
    void everyExampleOpens()
    {
        const QString quit = script(QStringLiteral("open.gvui"), QStringLiteral("expect-plugins-ok\nquit\n"));
        QDirIterator it(QStringLiteral(GRAVIK_SOURCE_DIR "/examples"), {QStringLiteral("*.gvp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        int opened = 0;
        while (it.hasNext()) {
            const QFileInfo gvp(it.next());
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
