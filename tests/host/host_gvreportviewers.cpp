// The report viewers: each module loaded from the installation as the host loads it, its
// windows over real result files, their reload, and what they show of broken files.

#include "gvreportmodel.h"
#include "gvreportwindow.h"
#include "gvtrendwindow.h"
#include "gvmetricparser.h"
#include "gvrecordparsers.h"
#include "gvzrdparser.h"
#include "qgplugin.h"
#include "qcomponentinformationinterface.h"
#include "qunknowninterface.h"
#include "qzstpluginids.h"
#include "qzstviewerinterface.h"
#include "qzstdata.h"
#include "viewermodule.h"
#include "teststudio.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QPluginLoader>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeView>
#include <QHeaderView>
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

// Replaces the file's content and, unless secondsAhead is 0, moves its modification time that far
// from now; negative values make it older. A failed QVERIFY in here marks the test as failed but
// returns from this helper alone, so the caller goes on.
void write(const QString& path, const QByteArray& bytes, int secondsAhead = 0)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    // The bytes must be on their way to the system before the time is set, as a later write at
    // closing would stamp the file with the present time again.
    f.flush();
    if (secondsAhead)
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(secondsAhead), QFileDevice::FileModificationTime));
}

} // namespace

// Some tests load a module through ViewerModule and so go through its interfaces, others build the
// window class directly with a parser and its headers. What they share is the folder in _dir.
class TestGvReportViewers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void reporterModule();
    void zrdBadInput_data();
    void zrdBadInput();
    void reloadsOnChange();
    void modules_data();
    void modules();
    void recordsBadInput_data();
    void recordsBadInput();
    void metricColumnsSortAsNumbers();
    void metricNamedLikeAColumn();
    void liveTrace();
    void reviewOpensTheSource();
    void trendOfRuns();
    void trendHistoryKept();

private:
    // Replaced by init() before each test function and each data row, which deletes the previous
    // folder with its reports and histories. Paths built from it hold for one row.
    std::unique_ptr<QTemporaryDir> _dir;
};

void TestGvReportViewers::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
}

void TestGvReportViewers::reporterModule()
{
    // Declared before the windows and therefore destroyed after them: the windows it made are gone
    // before the module object is.
    ViewerModule m(QStringLiteral("libgvreporter.so"));
    QVERIFY2(m.viewer, qPrintable(m.loader.errorString()));
    QCOMPARE(m.viewer->accept(), QStringList{"*.zrd"});
    const QString path = _dir->filePath("calc.zrd");
    write(path, goodZrd);

    QMdiArea area;
    area.resize(1000, 800);
    QStringList files{path};
    // A guarded pointer, since the window has a parent that could delete it; the test deletes it
    // by hand further down to see it leave the lookup.
    QPointer<QZStViewerWindow> shown = m.viewer->create(files, &area, "report");
    QVERIFY(shown);
    QCOMPARE(shown->geometry(), QRect(2, 2, 702, 562));
    QCOMPARE(m.viewer->openedWindow(path), shown.data());
    QCOMPARE(m.viewer->openedWindow(_dir->filePath("other.zrd")), nullptr);
    auto* window = qobject_cast<GvReportWindow*>(shown.data());
    QVERIFY(window);
    // Each level is indented by two spaces and the cells are joined by bars. The obtained value
    // comes before the expected one, the reverse of the attributes in the file: div's variable has
    // expected 2 and obtained 0 and reads "0 | 2". The total is a child row of the node, after its
    // tests.
    QCOMPARE(window->rowTexts(), (QStringList{
                                     "calc | failed |  |  | unittest",
                                     "  add | ok |  |  | ",
                                     "    r | ok | 3 | 3 | ",
                                     "  div | failed |  |  | ",
                                     "    r | failed | 0 | 2 | ",
                                     "  Total | 2 tests, 1 failed |  |  | ",
                                 }));
    QVERIFY(window->errors().isEmpty());
    saveScreenshot(window, QStringLiteral("Reporter"));
    // Rows count from 0 below their parent, so row 1 under calc is div. A failed row is red, while
    // the passed one, add, has no colour of its own and gives an invalid variant.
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
    // Handing over the files loads them at once, with no event loop between the two counts. From
    // here two windows show the same report.
    batch->setFiles(&files, nullptr, QZStViewerWindow::BatchReport);
    QCOMPARE(batch->loads(), 1);
    QCOMPARE(batch->rowTexts().size(), 6);
    QCOMPARE(batch->mode(), QZStViewerWindow::BatchReport);

    const QString html = _dir->filePath("report.html");
    // The title holds angle brackets to see them escaped; the failed rows carry their red as a
    // style, as in the window.
    window->exportHTML(html, QStringLiteral("calc <report>"), nullptr, nullptr);
    QFile f(html);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.contains("<title>calc &lt;report&gt;</title>"));
    QVERIFY(text.contains("<tr style=\"color:red\">"));
    // With both windows on the same path, the lookup must pass to the remaining one when the first
    // is deleted, and to null when that goes too. A stale entry would hand out a dangling pointer.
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
    // The cut falls after the indentation of the sixth line, hence the error there. What was
    // complete before it stays: the node, the first test and its variable, but no total, as the
    // node never ended.
    QTest::newRow("truncated") << good.left(good.indexOf("<ZROD:TEST name=\"div\"")) << true
                               << QStringList{"calc | failed |  |  | unittest", "  add | ok |  |  | ",
                                              "    r | ok | 3 | 3 | "}
                               << ":6: Premature end of document.";
    QTest::newRow("malformed") << QByteArray("<ZROD:NODE xmlns:ZROD=\"urn:gravik:zrd:1\" name=\"n\" state=\"ok\">\n<a></b>\n")
                               << true << QStringList{"n | ok |  |  | "} << ":2: Opening and ending tag mismatch.";
    // The length is given because the bytes include zeros, at which a plain C string would end.
    // The literal is split after 7f since the E that follows is a hexadecimal digit and would be
    // taken into the escape.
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
    // The window is never shown, so isVisible() would be false whatever its state; isVisibleTo()
    // tells whether the error list would appear along with the window.
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("errors"))->isVisibleTo(&window));
}

void TestGvReportViewers::reloadsOnChange()
{
    const QString path = _dir->filePath("calc.zrd");
    write(path, "<ZROD:NODE xmlns:ZROD=\"urn:gravik:zrd:1\" name=\"calc\" state=\"ok\"/>");
    GvReportWindow window(gvParseZrd, gvZrdHeaders);
    window.setFile(path);
    QCOMPARE(window.rowTexts(), QStringList{"calc | ok |  |  | "});
    // An active window reloads by itself when its file changes. The new version is dated 10
    // seconds ahead so that its time differs from the first one's even on a file system with
    // coarse timestamps.
    window.activated();
    write(path, goodZrd, 10);
    QTRY_COMPARE_WITH_TIMEOUT(window.loads(), 2, 4000);
    QCOMPARE(window.rowTexts().size(), 6);
    QVERIFY(window.errors().isEmpty());
    // Deactivated before the file goes, so the change is merely noted: the load count stays at 2
    // until the next activation, which makes it 3 at once. By then the file is missing, so the old
    // rows are dropped and one error remains.
    window.desactivated();
    QVERIFY(QFile::remove(path));
    QTRY_VERIFY_WITH_TIMEOUT(window.isReloadPending(), 4000);
    QCOMPARE(window.loads(), 2);
    window.activated();
    QCOMPARE(window.loads(), 3);
    QVERIFY(window.rowTexts().isEmpty());
    QCOMPARE(window.errors().size(), 1);
}

using Files = QList<QPair<QString, QByteArray>>;
// The alias is needed because the macro would take the comma inside the pair's type as the end of
// its argument.
Q_DECLARE_METATYPE(Files)

// Each module over files as an instrumented run and a code review write them.
void TestGvReportViewers::modules_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QStringList>("accept");
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("rows");
    // Entries join the functions by name: add was entered twice, div and +0x1a never, so 1 of 3 is
    // covered. main belongs to no listed source and goes under the result file, whose count of 1
    // is the number of such functions and not of entries.
    QTest::newRow("Covview") << "libgvcovview.so" << "Covview" << QStringList{"*.zcs;*.zcr", "*.zcs"}
                             << Files{{"calc.zcs", "SRC /p/calc.c\nFN add T\nFN div T\nFN +0x1a t\n"},
                                      {"calc.zcr", "DT 0 2026-12-28 09:00:00\nFT add\nFT main\nFT add\n"}}
                             << QStringList{"/p/calc.c | 1/3 | 33.3%", "  add | 2 | yes", "  div | 0 | no",
                                            "  +0x1a | 0 | no", "%DIR%/calc.zcr | 1 | ", "  main | 1 | yes"};
    // Matching is done on the symbols and the readable names are for display. Two of three were
    // entered, which gives 66.7%. "_Zbroken" cannot be demangled and stays as written, beside main
    // under the result file.
    QTest::newRow("Covview: C++ names demangled, joined by their symbols")
        << "libgvcovview.so" << "Covview" << QStringList{"*.zcs;*.zcr", "*.zcs"}
        << Files{{"bloom.zcs", "SRC /p/bloom.cpp\nFN _ZN9BloomLike3addEPKc T\nFN _ZL5twicei t\nFN _ZN12_GLOBAL__N_14halfEi t\n"},
                 {"bloom.zcr", "DT 0\nFT _ZN9BloomLike3addEPKc\nFT main\nFT _ZN12_GLOBAL__N_14halfEi\nFT _Zbroken\n"}}
        << QStringList{"/p/bloom.cpp | 2/3 | 66.7%", "  BloomLike::add(char const*) | 1 | yes", "  twice(int) | 0 | no",
                       "  (anonymous namespace)::half(int) | 1 | yes", "%DIR%/bloom.zcr | 2 | ", "  main | 1 | yes",
                       "  _Zbroken | 1 | yes"};
    QTest::newRow("Covview: lines and decisions from gcov")
        << "libgvcovview.so" << "Covview" << QStringList{"*.zcs;*.zcr", "*.zcs"}
        << Files{{"calc.zcr", "DT 0\nFT main\nCO \"/p/calc.c\"\nFT \"_ZL5twicei\" 2 0 3\nFT \"main\" 4 1 7\n"
                              "TB 2 0\nTB 3 0\nTB 4 1\nTB 5 1\nDC 5 1 2\nTB 7 1\nEI\n"}}
        << QStringList{"/p/calc.c | lines 3/5, decisions 1/2 | 60.0% lines, 50.0% decisions",
                       "  twice(int) | 0 | 0.0% lines, - decisions", "    line 2 | 0 | no", "    line 3 | 0 | no",
                       "  main | 1 | 100.0% lines, 50.0% decisions", "    line 4 | 1 | yes", "    line 5 | 1 | decisions 1/2",
                       "    line 7 | 1 | yes", "%DIR%/calc.zcr | 1 | ", "  main | 1 | yes"};
    // One row per source, its path cleaned: the functions entered beside gcov's lines and
    // decisions; a source of one kind only keeps its own figures.
    QTest::newRow("Covview: a source of both kinds in one row")
        << "libgvcovview.so" << "Covview" << QStringList{"*.zcs;*.zcr", "*.zcs"}
        << Files{{"calc.zcs", "SRC /p/./calc.c\nFN add T\nFN div T\nFN helper t\n"},
                 {"util.zcs", "SRC /p/util.c\nFN u T\n"},
                 {"calc.zcr", "DT 0\nFT main\nFT add\nCO \"/p/calc.c\"\nFT \"add\" 2 3 3\nFT \"div\" 5 0 6\n"
                              "FT \"mul\" 8 1 8\nTB 2 3\nTB 3 3\nTB 5 0\nTB 6 0\nDC 6 0 2\nTB 8 1\nEI\n"}}
        << QStringList{"/p/calc.c | functions 1/3, lines 3/5, decisions 0/2 | 33.3% functions, 60.0% lines, 0.0% decisions",
                       "  add | 3 | entered, 100.0% lines, - decisions", "    line 2 | 3 | yes", "    line 3 | 3 | yes",
                       "  div | 0 | not entered, 0.0% lines, 0.0% decisions", "    line 5 | 0 | no", "    line 6 | 0 | no",
                       "  mul | 1 | 100.0% lines, - decisions", "    line 8 | 1 | yes", "  helper | 0 | no",
                       "/p/util.c | 0/1 | 0.0%", "  u | 0 | no", "%DIR%/calc.zcr | 1 | ", "  main | 1 | yes"};
    // The depth starts at 0 here and at 1 in the next row; the nesting comes out the same.
    QTest::newRow("Tracer: C++ names demangled")
        << "libgvtracer.so" << "Tracer" << QStringList{"*.zsf;*.zdf", "*.zdf", "*.zsd"}
        << Files{{"bloom.zdf", "CI main 0 0x1\nCI _ZN9BloomLike3addEPKc 1 0x2\nMR _ZN9BloomLike3addEPKc 1\nMR main 0\n"}}
        << QStringList{"%DIR%/bloom.zdf | 1 | ", "  main | 1 | ", "    BloomLike::add(char const*) | 1 | "};
    // Repeated calls from one caller share a row: add is called twice and shows 2. The file's own
    // 2 counts the outermost calls, main and exit, and not the four calls in total. The ID record
    // falls between main's call and its return, so it is listed below main.
    QTest::newRow("Tracer") << "libgvtracer.so" << "Tracer" << QStringList{"*.zsf;*.zdf", "*.zdf", "*.zsd"}
                            << Files{{"calc.zdf", "ST 42\nCI main 1 0x1\nCI add 2 0x2\nMR add 2\nCI add 2 0x2\n"
                                                  "MR add 2\nID t1\nMR main 1\nCI exit 1 0x3\n"}}
                            << QStringList{"%DIR%/calc.zdf | 2 | ", "  main | 1 | ", "    add | 2 | ",
                                           "    ID |  | t1", "  exit | 1 | "};
    // Both blocks are live before the first free, so the peak equals the 24 bytes allocated.
    // Freeing the unknown 3000 still counts among the two frees and is reported as well, with its
    // line; block 2000 is never freed and is the leak.
    QTest::newRow("Memview") << "libgvmemview.so" << "Memview" << QStringList{"*.zxf;*.zmf;*.zjt", "*.zmf"}
                             << Files{{"calc.zmf", "PT 2026-12-28\nPU 1000 16\nPU 2000 8\nPF 1000\nPF 3000\n"
                                                   "PE 99\nPX 2 2\n"}}
                             << QStringList{"%DIR%/calc.zmf |  | ", "  Allocations | 2 | ", "  Frees | 2 | ",
                                            "  Bytes allocated | 24 | ", "  Peak bytes | 24 | ", "  At exit | 2 2 | ",
                                            "Leaks | 1 | 8 bytes", "  0x2000 | 8 | ", "Errors | 2 | ",
                                            "  line 5 |  | free of an unknown block 3000",
                                            "  line 6 |  | allocation of 99 bytes failed"};
    // Here the leaks come from the PO records and not from the traced calls: 0x40 is listed
    // although no PU names it, and 16 + 5 gives 21 bytes. The peak is computed with the frees in
    // order: the 8 bytes are gone before the 4096 arrive, so it is 16 + 4096 = 4112, while the
    // allocated sum is 4120.
    QTest::newRow("Memview: the runtime's errors and list at exit")
        << "libgvmemview.so" << "Memview" << QStringList{"*.zxf;*.zmf;*.zjt", "*.zmf"}
        << Files{{"heap.zmf", "PT \"\" \"Mon Dec 28 05:42:25 2026\"\nPU 0x10 16 \"table\"\nPU 0x20 8 \"main\"\n"
                              "PF 0x20 8 \"grow\"\nPU 0x30 4096 \"BloomLike::add(char const*)\"\nPF 0x30 4096 \"main\"\n"
                              "PE FFM 0x30 \"main\"\nPE FUM 0x99 \"Ns::free_it(void*)\"\n"
                              "PO 0x10 16 \"calloc\" \"table\"\nPO 0x40 5 \"realloc\" \"main\"\nPS 4 2 21 4112\n"}}
        << QStringList{"%DIR%/heap.zmf |  | ", "  Allocations | 3 | ", "  Frees | 2 | ", "  Bytes allocated | 4120 | ",
                       "  Peak bytes | 4112 | ", "  At exit | 4 allocations, 2 frees, 21 bytes in use, 4112 at most | ",
                       "Leaks | 2 | 21 bytes", "  0x10 | 16 | calloc in table", "  0x40 | 5 | realloc in main",
                       "Errors | 2 | ", "  line 7 |  | block freed twice 0x30 in main",
                       "  line 8 |  | free of unknown memory 0x99 in Ns::free_it(void*)"};
    // The cells are calls, total, longest call and share of the sum. add has 100 + 200 = 300 with
    // 200 as its longest, out of 1000 in all. main has the larger total and comes first, though
    // add was recorded before it.
    QTest::newRow("Timeview") << "libgvtimeview.so" << "Timeview" << QStringList{"*.zpf"}
                              << Files{{"calc.zpf", "QD 2026\nQF add 100\nQF main 700\nQF add 200\n"}}
                              << QStringList{"main | 1 | 700 | 700 | 70.0%", "add | 2 | 300 | 200 | 30.0%"};
    // The columns are the keys found anywhere in the file, so an element without a key has an
    // empty cell there: the file has no VG and the function no Src1.
    QTest::newRow("Metview") << "libgvmetview.so" << "Metview" << QStringList{"*.met"}
                             << Files{{"calc.met", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                   "<FILE Name=\"calc.c\" Dir=\"/p\" Line=\"1\"><METRICS>"
                                                   "<METRIC Key=\"Src1\" Value=\"40\"/></METRICS><ITEMS>"
                                                   "<FUNCTION Name=\"add\" Line=\"3\"><METRICS>"
                                                   "<METRIC Key=\"VG\" Value=\"2\"/></METRICS></FUNCTION>"
                                                   "</ITEMS></FILE>\n"}}
                             << QStringList{"calc.c | FILE | 1 |  | 40", "  add | FUNCTION | 3 | 2 | "};
    // The row for the source goes with the two # lines; findings without them stand at the top, as
    // reviewOpensTheSource relies on. The position keeps the line and drops the column. The
    // message "unused: x" contains a separator of its own and must stay whole.
    QTest::newRow("CRC") << "libgvcrc.so" << "CRC" << QStringList{"*.crc"}
                         << Files{{"calc.crc", "# Code Review of /p/calc.c against r.xml\n"
                                               "/p/calc.c:12:5: Error: R1: division by zero [zerodiv]\n"
                                               "/p/calc.c:30:1: Warning: R7: unused: x [unusedVariable]\n"
                                               "# 1 error(s), 1 warning(s)\n"}}
                         << QStringList{"/p/calc.c |  |  | 1 error(s), 1 warning(s)",
                                        "  /p/calc.c:12 | Error | R1 | division by zero [zerodiv]",
                                        "  /p/calc.c:30 | Warning | R7 | unused: x [unusedVariable]"};
}

void TestGvReportViewers::modules()
{
    QFETCH(QString, module);
    QFETCH(QString, feature);
    QFETCH(QStringList, accept);
    QFETCH(Files, files);
    QFETCH(QStringList, rows);
    ViewerModule m(module);
    QVERIFY2(m.viewer, qPrintable(m.loader.errorString()));
    QCOMPARE(m.viewer->accept(), accept);
    QStringList paths;
    for (const auto& f : files) {
        paths << _dir->filePath(f.first);
        write(paths.last(), f.second);
    }
    // Created with its files, the window has loaded them by the time create returns, so its rows
    // can be compared without waiting. The errors are checked first because they explain missing
    // rows better than the comparison does.
    std::unique_ptr<QZStViewerWindow> shown(m.viewer->create(paths, nullptr, nullptr));
    auto* window = qobject_cast<GvReportWindow*>(shown.get());
    QVERIFY(window);
    QVERIFY2(window->errors().isEmpty(), qPrintable(window->errors().join('\n')));
    // The data function runs before the test's folder is known, so the expected rows carry %DIR%
    // for it.
    QCOMPARE(window->rowTexts(), rows.replaceInStrings(QStringLiteral("%DIR%"), _dir->path()));
    saveScreenshot(window, feature);
    QUnknownInterface* info = nullptr;
    // A result of 0 means success and hands over a reference, which the release() below gives
    // back. The cast is valid because the pointer is the interface that was asked for.
    QCOMPARE(m.unknown->queryInterface(IID_QComponentInformation, &info), 0ul);
    QCOMPARE(static_cast<QComponentInformationInterface*>(info)->name(), feature);
    info->release();
}

// Whatever a result file holds, the window shows what it could read and says where the rest is.
void TestGvReportViewers::recordsBadInput_data()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QStringList>("errors");
    // The errors are listed without the path, which recordsBadInput puts in front. The one good
    // record still gives two rows, the file and its function.
    QTest::newRow("coverage: no record") << "coverage" << QByteArray("FT a\nhello\nFN\n") << 2
                                         << QStringList{":2: not a result record", ":3: bad FN record"};
    // "DC 1 3 2" is well formed but claims three of two decisions taken, and so is refused like
    // the others. The source's row stays although nothing in it could be read.
    QTest::newRow("coverage: bad gcov records") << "coverage" << QByteArray("CO \"a.c\"\nFT \"f\" x 1\nTB 1\nDC 1 3 2\nEI\n") << 1
                                                << QStringList{":2: bad FT record", ":3: bad TB record", ":4: bad DC record"};
    // A last line without its line break is taken as still being written: b is neither shown nor
    // reported, and the rows are the file and a.
    QTest::newRow("coverage: last line being written") << "coverage" << QByteArray("FT a\nFT b") << 2 << QStringList();
    QTest::newRow("trace: bad depth") << "trace" << QByteArray("CI a x 0\nCI b 1 0\nMR\n") << 2
                                      << QStringList{":1: bad CI record", ":3: bad MR record"};
    // Returns with no open call are ignored without an error, and must not upset the depth: b
    // still becomes an outermost call below the file's row.
    QTest::newRow("trace: returns past the top") << "trace" << QByteArray("MR a 1\nMR a 1\nCI b 1 0\n") << 2
                                                 << QStringList();
    // None of the five records can be read, yet seven rows appear, so the summary does not depend
    // on a good record. A negative size is refused like an address that is not hexadecimal.
    QTest::newRow("memory: bad address") << "memory" << QByteArray("PU zz 1\nPU 10 -4\nPF\nPE FFM zz \"f\"\nPO 1\n") << 7
                                         << QStringList{":1: bad PU record", ":2: bad PU record", ":3: bad PF record",
                                                        ":4: bad PE record", ":5: bad PO record"};
    QTest::newRow("performance: bad time") << "performance" << QByteArray("QF a\nQF b -1\nQF c 5\n") << 1
                                           << QStringList{":1: bad QF record", ":2: bad QF record"};
    QTest::newRow("review: no finding") << "review" << QByteArray("a.c:1:1: Error: R: m\nbroken\n") << 1
                                        << QStringList{":2: not a finding"};
    // Unlike a truncated ZRD report, which keeps the rows read so far, a truncated metric file
    // shows no row at all.
    QTest::newRow("metrics: truncated") << "metrics" << QByteArray("<FILE Name=\"a.c\" Line=\"1\">\n<ITEMS>\n") << 0
                                        << QStringList{":3: Premature end of document."};
    // As 37 is odd, the product modulo 256 runs through all byte values before it repeats, zeros
    // and line breaks included. The data is the same on each run, so a failure can be repeated.
    QByteArray binary;
    for (int i = 0; i < 4000; ++i)
        binary += char(i * 37 % 256);
    QTest::newRow("binary") << "coverage" << binary << 0 << QStringList();
}

void TestGvReportViewers::recordsBadInput()
{
    QFETCH(QString, parser);
    QFETCH(QByteArray, bytes);
    QFETCH(int, rowCount);
    QFETCH(QStringList, errors);
    const QMap<QString, QPair<GvParser, QStringList>> parsers{
        {"coverage", {gvParseCoverage, gvCoverageHeaders}},
        {"trace", {gvParseTrace, gvTraceHeaders}},
        {"memory", {gvParseMemory, gvMemoryHeaders}},
        {"performance", {gvParsePerformance, gvPerformanceHeaders}},
        {"review", {gvParseCodeReview, gvCodeReviewHeaders}},
        {"metrics", {gvParseMetrics, gvMetricHeaders}},
    };
    const QString path = _dir->filePath("result");
    write(path, bytes);
    // Looking up a name that is not in the constant map gives a default-made pair without
    // complaint, so a new data row must use one of the six names above.
    GvReportWindow window(parsers[parser].first, parsers[parser].second);
    window.setFile(path);
    QCOMPARE(window.rowTexts().size(), rowCount);
    // For this row the number of messages is not fixed, so it is told by its tag and checked for
    // bounds alone: at least one error, and no more than 51 however much cannot be read.
    if (QByteArray(QTest::currentDataTag()) == "binary") {
        QVERIFY(!window.errors().isEmpty());
        QVERIFY(window.errors().size() <= 51);
        return;
    }
    QStringList expected;
    for (const QString& e : errors)
        expected << path + e;
    QCOMPARE(window.errors(), expected);
}

// A column per metric key, the units' and files' leading ones first; a click on a header
// orders the rows by its numbers (10 after 9), a second click the other way.
// A metric keyed like a fixed column gets a column of its own (found by fuzzing: "Line" twice).
void TestGvReportViewers::metricNamedLikeAColumn()
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FILE Name=\"m.c\" Dir=\"/p\" Line=\"1\">"
                           "<METRICS><METRIC Key=\"Line\" Value=\"40\"/><METRIC Key=\"Kind\" Value=\"2\"/>"
                           "</METRICS><ITEMS></ITEMS></FILE>\n";
    const QString path = _dir->filePath("named.met");
    write(path, xml);
    GvReport report;
    gvParseMetrics({GvInput{path, xml}}, report);
    QCOMPARE(report.headers, QStringList({"Element", "Kind", "Line", "Kind (metric)", "Line (metric)"}));
    // The file's element is at index 1 of the rows, not 0. value() gives an empty row when the
    // index is out of range, so a missing row fails the comparison instead of crashing.
    QCOMPARE(report.rows.value(1).cells, QStringList({"m.c", "FILE", "1", "2", "40"}));
}

void TestGvReportViewers::metricColumnsSortAsNumbers()
{
    // The values are chosen so that text and number order differ: by text, 10 would come before 2
    // and 9. The statements are 20 minus VG, thus 10, 11 and 18, which reverses the order when
    // sorted by that column.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FILE Name=\"m.c\" Dir=\"/p\" Line=\"1\"><METRICS>"
                     "<METRIC Key=\"Lines\" Value=\"30\"/><METRIC Key=\"Src1\" Value=\"28\"/></METRICS><ITEMS>";
    const QList<QPair<QByteArray, int>> units{{"ten", 10}, {"nine", 9}, {"two", 2}};
    int line = 1;
    for (const auto& u : units)
        xml += "<FUNCTION Name=\"" + u.first + "\" Line=\"" + QByteArray::number(line += 2) + "\"><METRICS>"
               "<METRIC Key=\"EXTCOMPCALL\" Value=\"0\"/><METRIC Key=\"NestedLevel\" Value=\"1\"/>"
               "<METRIC Key=\"Statements\" Value=\"" + QByteArray::number(20 - u.second) + "\"/>"
               "<METRIC Key=\"VG\" Value=\"" + QByteArray::number(u.second) + "\"/></METRICS></FUNCTION>";
    xml += "</ITEMS></FILE>\n";
    const QString path = _dir->filePath("m.met");
    write(path, xml);
    GvReportWindow window(gvParseMetrics, gvMetricHeaders);
    window.setFile(path);
    QVERIFY2(window.errors().isEmpty(), qPrintable(window.errors().join('\n')));
    // This is the model the view sorts, so its row order is what the user sees. The pointer is
    // kept for the whole test, also after reload(), which therefore has to refill the same model
    // and not put another in its place.
    QAbstractItemModel* model = window.view()->model();
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    // VG, Statements, NestedLevel and Lines lead in that fixed order although the file names them
    // differently; the remaining keys follow alphabetically, EXTCOMPCALL before Src1.
    QCOMPARE(headers, QStringList({"Element", "Kind", "Line", "VG", "Statements", "NestedLevel", "Lines",
                                   "EXTCOMPCALL", "Src1"}));
    QCOMPARE(window.rowTexts(), QStringList({"m.c | FILE | 1 |  |  |  | 30 |  | 28",
                                             "  ten | FUNCTION | 3 | 10 | 10 | 1 |  | 0 | ",
                                             "  nine | FUNCTION | 5 | 9 | 11 | 1 |  | 0 | ",
                                             "  two | FUNCTION | 7 | 2 | 18 | 1 |  | 0 | "}));
    const auto unitsInOrder = [&]() {
        QStringList names;
        const QModelIndex file = model->index(0, 0);
        for (int r = 0; r < model->rowCount(file); ++r)
            names << model->index(r, 0, file).data().toString();
        return names;
    };
    window.resize(900, 400);
    // The header has its final geometry and takes mouse events once the window is on screen, so
    // the click position is worked out after this.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QHeaderView* header = window.view()->header();
    const QPoint vgHeader(header->sectionViewportPosition(3) + header->sectionSize(3) / 2, header->height() / 2);
    const QStringList byVg{"two", "nine", "ten"};
    const QStringList byVgDown{"ten", "nine", "two"};
    // The expected order follows the header's own indicator, so the test does not fix which
    // direction the first click takes, but the indicator and the rows must agree after each.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, vgHeader);
        QCOMPARE(header->sortIndicatorSection(), 3);
        QCOMPARE(unitsInOrder(), header->sortIndicatorOrder() == Qt::AscendingOrder ? byVg : byVgDown);
    }
    // By statements (the other way round), then by name as text.
    window.view()->sortByColumn(4, Qt::AscendingOrder);
    QCOMPARE(unitsInOrder(), QStringList({"ten", "nine", "two"}));
    window.view()->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(unitsInOrder(), QStringList({"nine", "ten", "two"}));
    // A reload keeps the chosen order.
    window.reload();
    QCOMPARE(unitsInOrder(), QStringList({"nine", "ten", "two"}));
}

// Text arrives in arbitrary pieces. What comes before the mode is set is dropped and not stored,
// which is why main counts 1 at the end and not 2. The piece ending in "CI a" shows nothing yet;
// the next one completes it to "CI add 2 0" and the rows are there at once.
void TestGvReportViewers::liveTrace()
{
    GvReportWindow window(gvParseTrace, gvTraceHeaders);
    window.streamCharReceived("CI main 1 0\n");
    QCOMPARE(window.loads(), 0); // only a live sequence diagram follows the channel
    window.setMode(QZStViewerWindow::LiveSequenceDiagram);
    window.streamCharReceived("CI main 1 0\nCI a");
    QCOMPARE(window.loads(), 0);
    window.streamCharReceived("dd 2 0\n");
    QCOMPARE(window.rowTexts(), (QStringList{"live | 1 | ", "  main | 1 | ", "    add | 1 | "}));
}

// A double click on a finding asks the host to open its source at the line.
void TestGvReportViewers::reviewOpensTheSource()
{
    TestStudio host;
    // The window reaches the host through this shared pointer, so it must be set before the double
    // click.
    QZStData::initialize(&host, nullptr);
    ViewerModule m(QStringLiteral("libgvcrc.so"));
    QVERIFY2(m.viewer, qPrintable(m.loader.errorString()));
    QStringList files{_dir->filePath("calc.crc")};
    write(files.first(), "/p/calc.c:12:5: Error: R1: division by zero [zerodiv]\n"
                         "/p/calc.c:30:1: Warning: R7: unused: x [unusedVariable]\n");
    std::unique_ptr<QZStViewerWindow> shown(m.viewer->create(files, nullptr, nullptr));
    auto* window = qobject_cast<GvReportWindow*>(shown.get());
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTreeView* view = window->view();
    const QRect second = view->visualRect(window->model()->index(1, 2));
    QVERIFY(second.isValid());
    // As a user's: a press, then the double click on the pressed row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QCOMPARE(host.callCount(QStringLiteral("openUrl")), 1);
    QCOMPARE(host.lastArguments(QStringLiteral("openUrl")), (QStringList{"/p/calc.c:30", "0", "1"}));
    // Near the bottom edge of the viewport, below the two rows, there is no finding to open and
    // the call count must stay at 1.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, view->viewport()->height() - 5));
    QCOMPARE(host.callCount(QStringLiteral("openUrl")), 1); // not on a row
    // The window goes first, then the shared pointer is cleared: host is a local object, and a
    // pointer left behind would dangle for the tests that follow.
    shown.reset();
    QZStData::initialize(nullptr, nullptr);
}

namespace {

QByteArray zrdNode(const char* name, const char* state)
{
    return QByteArray("<ZROD:NODE xmlns:ZROD=\"urn:gravik:zrd:1\" kind=\"unittest\" name=\"") + name + "\" state=\""
           + state + "\"><ZROD:TEST name=\"t\" state=\"" + state + "\"/></ZROD:NODE>\n";
}

// Splitting a file that ends with a line break gives an empty last element, so a history of two
// runs has size 3. A file that cannot be opened gives an empty list.
QList<QByteArray> lines(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
}

} // namespace

// Zez made without files watches the project's reports: each new version of one is a run, a
// column, kept in the project's history.
void TestGvReportViewers::trendOfRuns()
{
    ViewerModule m(QStringLiteral("libgvzez.so"));
    QVERIFY2(m.viewer, qPrintable(m.loader.errorString()));
    QCOMPARE(m.viewer->accept(), QStringList{"*.zrd"});
    QStringList none;
    std::unique_ptr<QZStViewerWindow> made(m.viewer->create(none, nullptr, nullptr));
    auto* lonely = qobject_cast<GvTrendWindow*>(made.get());
    QVERIFY(lonely);
    QCOMPARE(lonely->errors(), QStringList{"trend:0: no project is open"});

    QVERIFY(QDir(_dir->path()).mkpath("a/b"));
    const QString calc = _dir->filePath("a/calc.zrd");
    const QString other = _dir->filePath("a/b/other.zrd");
    // calc is the older file, yet its run comes second: the first survey takes the reports in the
    // order of reports(), where a/b/other.zrd precedes a/calc.zrd. The model has the name column
    // and one column per run, so column 2 is calc's.
    write(calc, zrdNode("calc", "failed"), -20);
    write(other, zrdNode("other", "ok"), -10);
    lonely->setProjectDirectory(_dir->path());
    lonely->reload();
    QCOMPARE(lonely->reports(), (QStringList{other, calc}));
    QVERIFY2(lonely->errors().isEmpty(), qPrintable(lonely->errors().join('\n')));
    QCOMPARE(lonely->rowTexts(), (QStringList{"other | ok | ", "calc |  | failed"}));
    QCOMPARE(lonely->model()->columnCount(), 3);
    QVERIFY(lonely->model()->headerData(2, Qt::Horizontal).toString().startsWith("calc "));
    const QString history = _dir->filePath(".gravik/trend.tsv");
    QCOMPARE(lines(history).size(), 3); // two runs and the end

    // A new version of a report is a new run, seen at the window's activation; the same
    // version read again is none, in this window or another.
    lonely->activated();
    write(calc, zrdNode("calc", "ok"), 10);
    QTRY_COMPARE_WITH_TIMEOUT(lonely->rowTexts(), (QStringList{"other | ok |  | ", "calc |  | failed | ok"}), 5000);
    // The colour follows the latest state: calc failed in an earlier run but is ok now, so its row
    // is no longer marked.
    QVERIFY(!lonely->model()->index(1, 0).data(Qt::ForegroundRole).isValid());
    saveScreenshot(lonely, QStringLiteral("Zez"));
    // A second window on the same project takes its columns from the shared history. It finds the
    // same versions of the reports there and must not append them again: three runs and the end
    // make 4.
    GvTrendWindow again;
    again.setProjectDirectory(_dir->path());
    again.reload();
    QCOMPARE(again.rowTexts(), lonely->rowTexts());
    QCOMPARE(lines(history).size(), 4);

    // A report appearing in the project is watched too; one still being written adds no run.
    const QString third = _dir->filePath("third.zrd");
    // The first 40 bytes end inside the opening tag, as if another program were in the middle of
    // writing. The window reports the error, and the history keeps its size.
    write(third, zrdNode("third", "failed").left(40), 20);
    again.reload();
    QCOMPARE(again.errors().size(), 1);
    QVERIFY(again.errors().first().startsWith(third + ":1: "));
    QCOMPARE(lines(history).size(), 4);
    // The rewrite must wait until the first window has noticed the new file; its later time, 30
    // seconds ahead against 20, then marks a new version. The run gets a fourth column, so the row
    // has three empty cells before its state.
    QTRY_VERIFY_WITH_TIMEOUT(lonely->surveyedFiles().contains(third), 5000);
    write(third, zrdNode("third", "failed"), 30);
    QTRY_COMPARE_WITH_TIMEOUT(lonely->rowTexts().size(), 3, 5000);
    QCOMPARE(lonely->rowTexts().last(), QStringLiteral("third |  |  |  | failed"));
    QVERIFY(lonely->model()->index(2, 0).data(Qt::ForegroundRole).isValid());
}

// The history keeps every line it had, says which it cannot read, and is never written when it
// cannot be read; the fields keep tabs, new lines and backslashes.
void TestGvReportViewers::trendHistoryKept()
{
    const QString calc = _dir->filePath("calc.zrd");
    write(calc, zrdNode("calc", "ok"));
    QVERIFY(QDir(_dir->path()).mkpath(".gravik"));
    const QString history = _dir->filePath(".gravik/trend.tsv");
    // The second line lacks its line break on purpose: appending has to supply one, or the new run
    // would be glued to the old. Its fields are path, time, name and state, parted by tabs. Its
    // path differs from the current report's but the name is the same, and the runs share one row,
    // so rows go by name.
    write(history, "not a run\n/x/old.zrd\t2026-12-01T10:00:00.000\tcalc\tfailed");
    GvTrendWindow window;
    QStringList files{calc};
    window.setFiles(&files, nullptr, QZStViewerWindow::ReplaceFiles);
    QCOMPARE(window.historyFile(), history); // no project: the report's directory
    QCOMPARE(window.errors(), QStringList{history + ":1: bad run record"});
    QCOMPARE(window.rowTexts(), QStringList{"calc | failed | ok"});
    const QList<QByteArray> kept = lines(history);
    // The unreadable line, the old run, the new run and the empty rest after the last line break:
    // nothing was dropped or reordered.
    QCOMPARE(kept.size(), 4);
    QCOMPARE(kept[0], QByteArray("not a run"));
    QVERIFY(kept[2].startsWith(calc.toUtf8() + '\t'));

    QVERIFY(QFile::remove(history));
    QVERIFY(QDir().mkpath(history)); // a history that cannot be read is left alone
    write(calc, zrdNode("calc", "failed"), 10);
    window.reload();
    QCOMPARE(window.errors().size(), 1);
    QVERIFY(window.errors().first().startsWith(history + ":0: "));
    QCOMPARE(window.rowTexts(), QStringList{"calc | failed"});
    QVERIFY(QFileInfo(history).isDir());

    // The text holds a backslash followed by a t, a real tab, a real line break and a final
    // backslash. The first two must stay distinct after a round trip, and the last must not
    // swallow what follows; a raw tab or line break in the escaped form would break the history's
    // fields and lines.
    const QString odd = QStringLiteral("a\\tb\tc\nd\\");
    QCOMPARE(GvTrendWindow::escape(odd).count('\t') + GvTrendWindow::escape(odd).count('\n'), 0);
    QCOMPARE(GvTrendWindow::unescape(GvTrendWindow::escape(odd)), odd);
}

// These tests create widgets and screenshots and therefore need the full application object, not
// the guiless one.
QTEST_MAIN(TestGvReportViewers)
#include "host_gvreportviewers.moc"
