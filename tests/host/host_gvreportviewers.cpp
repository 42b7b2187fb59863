// The report viewers: each module loaded from the installation as the host loads it, its
// windows over real result files, their reload, and what they show of broken files.

#include "gvreportmodel.h"
#include "gvreportwindow.h"
#include "gvzrdparser.h"
#include "qgplugin.h"
#include "qunknowninterface.h"
#include "qzstpluginids.h"
#include "qzstviewerinterface.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QPluginLoader>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

const char* const goodZrd = R"(<?xml version="1.0" encoding="UTF-8"?>
<ZROD:NODE xmlns:ZROD="urn:gravik:zrd:1" state="failed" kind="unittest" name="calc">
  <ZROD:TEST name="add" state="ok">
    <ZROD:VAR name="r" expected="3" obtained="3" state="ok"/>
  </ZROD:TEST>
  <ZROD:TEST name="div" state="failed">
    <ZROD:VAR name="r" expected="2" obtained="0" state="failed"/>
  </ZROD:TEST>
</ZROD:NODE>
)";

void write(const QString& path, const QByteArray& bytes, int secondsAhead = 0)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.flush();
    if (secondsAhead)
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(secondsAhead), QFileDevice::FileModificationTime));
}

// One viewer module loaded through QPluginLoader, holding its viewer interface.
struct Module
{
    explicit Module(const QString& file) : loader(QDir(GRAVIK_INSTALLATION_DIR "/plugins").filePath(file))
    {
        auto* root = qobject_cast<QGPlugin*>(loader.instance());
        if (root && root->iface()->queryInterface(IID_QZStViewer, reinterpret_cast<QUnknownInterface**>(&viewer)) != 0)
            viewer = nullptr;
    }
    ~Module()
    {
        if (viewer)
            viewer->release();
    }
    QPluginLoader loader;
    QZStViewerInterface* viewer = nullptr;
};

} // namespace

class TestGvReportViewers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void reporterModule();
    void zrdBadInput_data();
    void zrdBadInput();
    void reloadsOnChange();

private:
    std::unique_ptr<QTemporaryDir> _dir;
};

void TestGvReportViewers::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
}

void TestGvReportViewers::reporterModule()
{
    Module m(QStringLiteral("libgvreporter.so"));
    QVERIFY2(m.viewer, qPrintable(m.loader.errorString()));
    QCOMPARE(m.viewer->accept(), QStringList{"*.zrd"});
    const QString path = _dir->filePath("calc.zrd");
    write(path, goodZrd);

    QMdiArea area;
    area.resize(1000, 800);
    QStringList files{path};
    QPointer<QZStViewerWindow> shown = m.viewer->create(files, &area, "report");
    QVERIFY(shown);
    QCOMPARE(shown->geometry(), QRect(2, 2, 702, 562));
    QCOMPARE(m.viewer->openedWindow(path), shown.data());
    QCOMPARE(m.viewer->openedWindow(_dir->filePath("other.zrd")), nullptr);
    auto* window = qobject_cast<GvReportWindow*>(shown.data());
    QVERIFY(window);
    QCOMPARE(window->rowTexts(), (QStringList{
                                     "calc | failed |  |  | unittest",
                                     "  add | ok |  |  | ",
                                     "    r | ok | 3 | 3 | ",
                                     "  div | failed |  |  | ",
                                     "    r | failed | 0 | 2 | ",
                                     "  Total | 2 tests, 1 failed |  |  | ",
                                 }));
    QVERIFY(window->errors().isEmpty());
    const QModelIndex div = window->model()->index(1, 0, window->model()->index(0, 0));
    QCOMPARE(div.data().toString(), QStringLiteral("div"));
    QCOMPARE(div.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QVERIFY(!window->model()->index(0, 0, window->model()->index(0, 0)).data(Qt::ForegroundRole).isValid());

    // A run's reporter waits for its files.
    QStringList none;
    std::unique_ptr<QZStViewerWindow> reporter(m.viewer->create(none, false, nullptr, nullptr));
    auto* batch = qobject_cast<GvReportWindow*>(reporter.get());
    QVERIFY(batch);
    QCOMPARE(batch->loads(), 0);
    batch->setFiles(&files, nullptr, QZStViewerWindow::BatchReport);
    QCOMPARE(batch->loads(), 1);
    QCOMPARE(batch->rowTexts().size(), 6);
    QCOMPARE(batch->mode(), QZStViewerWindow::BatchReport);

    const QString html = _dir->filePath("report.html");
    window->exportHTML(html, QStringLiteral("calc <report>"), nullptr, nullptr);
    QFile f(html);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.contains("<title>calc &lt;report&gt;</title>"));
    QVERIFY(text.contains("<tr style=\"color:red\">"));
    delete shown.data();
    QCOMPARE(m.viewer->openedWindow(path), reporter.get());
    reporter.reset();
    QCOMPARE(m.viewer->openedWindow(path), nullptr);
}

void TestGvReportViewers::zrdBadInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("error");
    const QByteArray good(goodZrd);
    QTest::newRow("missing") << QByteArray() << false << QStringList() << ":0: ";
    QTest::newRow("empty") << QByteArray() << true << QStringList() << ":1: Premature end of document.";
    QTest::newRow("truncated") << good.left(good.indexOf("<ZROD:TEST name=\"div\"")) << true
                               << QStringList{"calc | failed |  |  | unittest", "  add | ok |  |  | ",
                                              "    r | ok | 3 | 3 | "}
                               << ":6: Premature end of document.";
    QTest::newRow("malformed") << QByteArray("<ZROD:NODE xmlns:ZROD=\"urn:gravik:zrd:1\" name=\"n\" state=\"ok\">\n<a></b>\n")
                               << true << QStringList{"n | ok |  |  | "} << ":2: Opening and ending tag mismatch.";
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00\xff\xfe", 11) << true << QStringList()
                            << ":1: ";
}

void TestGvReportViewers::zrdBadInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, present);
    QFETCH(QStringList, rows);
    QFETCH(QString, error);
    const QString path = _dir->filePath("bad.zrd");
    if (present)
        write(path, bytes);
    GvReportWindow window(gvParseZrd, gvZrdHeaders);
    window.setFile(path);
    QCOMPARE(window.rowTexts(), rows);
    QCOMPARE(window.errors().size(), 1);
    QVERIFY2(window.errors().first().startsWith(path + error), qPrintable(window.errors().first()));
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("errors"))->isVisibleTo(&window));
}

void TestGvReportViewers::reloadsOnChange()
{
    const QString path = _dir->filePath("calc.zrd");
    write(path, "<ZROD:NODE xmlns:ZROD=\"urn:gravik:zrd:1\" name=\"calc\" state=\"ok\"/>");
    GvReportWindow window(gvParseZrd, gvZrdHeaders);
    window.setFile(path);
    QCOMPARE(window.rowTexts(), QStringList{"calc | ok |  |  | "});
    window.activated();
    write(path, goodZrd, 10);
    QTRY_COMPARE_WITH_TIMEOUT(window.loads(), 2, 4000);
    QCOMPARE(window.rowTexts().size(), 6);
    QVERIFY(window.errors().isEmpty());
    window.desactivated();
    QVERIFY(QFile::remove(path));
    QTRY_VERIFY_WITH_TIMEOUT(window.isReloadPending(), 4000);
    QCOMPARE(window.loads(), 2);
    window.activated();
    QCOMPARE(window.loads(), 3);
    QVERIFY(window.rowTexts().isEmpty());
    QCOMPARE(window.errors().size(), 1);
}

QTEST_MAIN(TestGvReportViewers)
#include "host_gvreportviewers.moc"
