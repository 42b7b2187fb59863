// The calc example's instrumented run, made once for the whole binary: gvdemo builds it, computes
// its metrics and runs it with every runtime-analysis tool on, and CodeReview.pl reviews its
// sources. A small host loads the installation's viewer modules and opens each result of the
// run in its viewer, in an MDI workspace; the rows are read back and a screenshot of each is
// kept. A second run gives every open window one reload, at its activation.

#include "gvreportwindow.h"
#include "gvtrendwindow.h"
#include "viewermodule.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

namespace {

// The host: a main window whose workspace holds the viewers' windows. The window it makes active
// is told so (activated()), the one it leaves desactivated().
class CalcHost : public QMainWindow
{
public:
    CalcHost()
    {
        area = new QMdiArea(this);
        setCentralWidget(area);
        resize(1000, 800);
        QObject::connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (_active)
                _active->desactivated();
            _active = sub ? qobject_cast<QZStViewerWindow*>(sub->widget()) : nullptr;
            if (_active)
                _active->activated();
        });
    }

    // The workspace, closing its windows, activates others: no longer followed here.
    ~CalcHost() override { area->disconnect(this); }

    // Opens the files in the viewer of the feature, through its module.
    GvReportWindow* open(const QString& feature, QStringList files)
    {
        std::unique_ptr<ViewerModule>& m = modules[feature];
        if (!m)
            m = std::make_unique<ViewerModule>(QStringLiteral("libgv%1.so").arg(feature.toLower()));
        if (!m->viewer)
            return nullptr;
        auto* window = qobject_cast<GvReportWindow*>(m->viewer->create(files, area, feature.toLatin1().constData()));
        if (!window)
            return nullptr;
        area->addSubWindow(window)->resize(800, 500);
        window->show();
        return window;
    }

    QMdiArea* area;
    std::map<QString, std::unique_ptr<ViewerModule>> modules;

private:
    QPointer<QZStViewerWindow> _active;
};

} // namespace

class TestGvCalcRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void viewers_data();
    void viewers();
    void secondRunReloadsTheOpenWindows();

private:
    // The run: gvdemo's main job on the example, then the review of its two sources.
    void run();
    QString result(const QString& name) const { return _work + QStringLiteral("/HostDemo/") + name; }

    QTemporaryDir _dir;
    QString _work;
    std::unique_ptr<CalcHost> _host;
    std::map<QString, QPointer<GvReportWindow>> _windows;
};

void TestGvCalcRun::run()
{
    QProcess gvdemo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), _dir.path()); // the work copy goes under the test's folder
    env.insert(QStringLiteral("USER"), QStringLiteral("gvtest"));
    env.remove(QStringLiteral("GVDEMO_TRACES"));
    gvdemo.setProcessEnvironment(env);
    gvdemo.setWorkingDirectory(_dir.path());
    gvdemo.start(QStringLiteral(GVDEMO_PATH), {QStringLiteral("--batch"), QStringLiteral("--script"),
                                                QStringLiteral(GRAVIK_SOURCE_DIR "/examples/calc/main.gvs"),
                                                QStringLiteral(GRAVIK_SOURCE_DIR "/examples/calc/calc.gvp")});
    QVERIFY(gvdemo.waitForFinished(120000));
    QVERIFY2(gvdemo.exitCode() == 0, gvdemo.readAllStandardError().constData());
    _work = _dir.filePath(QStringLiteral("gvdemo-gvtest/calc"));

    // The Code Review step of each source, with the installation's rule file.
    QFile env_(_work + QStringLiteral("/review-env.pl"));
    QVERIFY(env_.open(QIODevice::WriteOnly));
    env_.write(QStringLiteral("$PROJECT_PATH='%1';\n$MISRA_CONF='%2';\n$INTDIR='HostDemo';\n"
                              "$LOGFILENAME='%1/review.log';\n$TSP_LANGUAGE='C';\n1;\n")
                   .arg(_work, QStringLiteral(GRAVIK_INSTALLATION_DIR "/Common/lib/confrule.xml"))
                   .toUtf8());
    env_.close();
    for (const char* source : {"src/calc.c", "src/test_calc.c"}) {
        QProcess review;
        review.setWorkingDirectory(_work);
        review.start(QStringLiteral("/usr/bin/perl"), {QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/CodeReview.pl"),
                                                       env_.fileName(), QString::fromLatin1(source)});
        QVERIFY(review.waitForFinished(60000));
        QVERIFY2(review.exitCode() == 0, review.readAllStandardError().constData());
    }
}

void TestGvCalcRun::initTestCase()
{
    QVERIFY(_dir.isValid());
    run();
    _host = std::make_unique<CalcHost>();
    _host->show();
    QVERIFY(QTest::qWaitForWindowExposed(_host.get()));
}

void TestGvCalcRun::cleanupTestCase()
{
    _windows.clear();
    _host.reset(); // the workspace closes its windows
}

// Each result of the run in its viewer: what it shows of calc.
void TestGvCalcRun::viewers_data()
{
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("rows"); // rows that must be shown, each a regular expression
    QTest::newRow("Reporter") << "Reporter" << QStringList{"CalcTest.zrd", "CalcUnit.zrd"}
                              << QStringList{"^CalcTest \\| ok \\|", "^CalcUnit \\| ok \\|", "^  calc_add",
                                             "^  Total \\| \\d+ tests, 0 failed"};
    QTest::newRow("Covview") << "Covview" << QStringList{"calc.zcs", "test_calc.zcs", "CalcTest.zcr"}
                             << QStringList{"/src/calc\\.c \\| functions 2/2, lines 4/4, decisions 0/0 \\| 100\\.0% functions, "
                                            "100\\.0% lines, - decisions$",
                                            "^  calc_add \\| [1-9]\\d* \\| entered, 100\\.0% lines, - decisions$",
                                            "^  calc_mul \\| [1-9]\\d* \\| entered, 100\\.0% lines, - decisions$",
                                            "^  main \\| 1 \\| entered, "};
    QTest::newRow("Tracer") << "Tracer" << QStringList{"calc.zsf", "test_calc.zsf", "CalcTest.zdf"}
                            << QStringList{"CalcTest\\.zdf \\|", "^  main \\| 1 \\| ", "^      calc_add \\| [1-9]"};
    QTest::newRow("Memview") << "Memview" << QStringList{"CalcTest.zmf"}
                             << QStringList{"CalcTest\\.zmf \\|", "^  Allocations \\| \\d+"};
    QTest::newRow("Timeview") << "Timeview" << QStringList{"CalcTest.zpf"}
                              << QStringList{"^calc_add \\| [1-9]\\d* \\| \\d+ \\| \\d+ \\| [\\d.]+%$",
                                             "^calc_mul \\| [1-9]\\d* \\| "};
    QTest::newRow("Metview") << "Metview" << QStringList{"../metrics/*.met"}
                             << QStringList{"^calc\\.c \\| FILE \\| ", "^  calc_add \\| FUNCTION \\| 4 \\|",
                                            "^test_calc\\.c \\| FILE \\| "};
    QTest::newRow("CRC") << "CRC" << QStringList{"calc.crc", "test_calc.crc"}
                         << QStringList{"/src/calc\\.c \\|  \\|  \\| 0 error\\(s\\), 0 warning\\(s\\)$",
                                        "/src/test_calc\\.c \\|  \\|  \\| 0 error"};
    QTest::newRow("Zez") << "Zez" << QStringList() << QStringList{"^CalcTest \\| ok \\| $", "^CalcUnit \\|  \\| ok$"};
}

void TestGvCalcRun::viewers()
{
    QFETCH(QString, feature);
    QFETCH(QStringList, files);
    QFETCH(QStringList, rows);
    QStringList paths;
    for (const QString& f : files) {
        if (f.contains(QLatin1Char('*'))) {
            const QFileInfo pattern(result(f));
            for (const QString& m : QDir(pattern.absolutePath()).entryList({pattern.fileName()}, QDir::Files, QDir::Name))
                paths << pattern.absoluteDir().filePath(m);
        } else {
            paths << result(f);
        }
    }
    GvReportWindow* window = _host->open(feature, paths);
    QVERIFY2(window, qPrintable(feature));
    if (auto* trend = qobject_cast<GvTrendWindow*>(window)) {
        // Made without files it watches the project; the history stays beside the work copy,
        // which the next run replaces.
        trend->setProjectDirectory(_dir.path());
        trend->reload();
        QCOMPARE(trend->reports().size(), 2);
    }
    _windows[feature] = window;
    QVERIFY2(window->errors().isEmpty(), qPrintable(window->errors().join('\n')));
    const QStringList shown = window->rowTexts();
    for (const QString& row : rows)
        QVERIFY2(!shown.filter(QRegularExpression(row)).isEmpty(), qPrintable(row + "\nnot in:\n" + shown.join('\n')));
    _host->area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    QVERIFY(window->isActivated());
    saveScreenshot(window, QStringLiteral("calc-") + feature);
}

// The next run replaces every result: each window, left inactive, reloads once when it is made
// active again, and shows the new results.
void TestGvCalcRun::secondRunReloadsTheOpenWindows()
{
    QCOMPARE(_windows.size(), size_t(8));
    _host->area->setActiveSubWindow(nullptr);
    std::map<QString, int> loads;
    for (auto& w : _windows) {
        QVERIFY(w.second);
        QVERIFY(!w.second->isActivated());
        loads[w.first] = w.second->loads();
    }
    run();
    for (auto& w : _windows) {
        QTRY_VERIFY2_WITH_TIMEOUT(w.second->isReloadPending(), qPrintable(w.first), 10000);
        QCOMPARE(w.second->loads(), loads[w.first]);
    }
    for (auto& w : _windows) {
        _host->area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w.second->parentWidget()));
        QVERIFY(w.second->isActivated());
        QVERIFY2(w.second->loads() == loads[w.first] + 1, qPrintable(w.first));
        QVERIFY2(w.second->errors().isEmpty(), qPrintable(w.first + ": " + w.second->errors().join('\n')));
        QVERIFY(!w.second->rowTexts().isEmpty());
    }
    // Each report is a run: two of each test node in the trend.
    QCOMPARE(_windows["Zez"]->rowTexts(), (QStringList{"CalcTest | ok |  | ok | ", "CalcUnit |  | ok |  | ok"}));
}

QTEST_MAIN(TestGvCalcRun)
#include "host_gvcalcrun.moc"
