// The output splitter: routing by record code, date stamps, result files, and the split file
// followed while the file-writer program appends to it; and the escape-aware split used to turn
// comma-separated settings into Perl lists.

#include "filewriter.h"
#include "qzfilesurvey.h"
#include "qzstsplitsurvey.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

namespace {

const char* const defaultNames[6] = { "kxlout.zri", "memvanelt.zmf", "perfvanelt.zpf",
                                      "korvexcov.zcr", "tracer.zdf", "kxlendtest.txt" };

// The ctime stamps of every second from `from` to now.
QList<QByteArray> stampsSince(time_t from)
{
    QList<QByteArray> stamps;
    for (time_t t = from; t <= std::time(nullptr); ++t) {
        char text[32];
        ctime_r(&t, text);
        stamps << QByteArray(text, 24);
    }
    return stamps;
}

// Whether `actual` is `expected` with "STAMP" standing for one of `stamps`.
bool matchesStamped(const QByteArray& actual, const QByteArray& expected, const QList<QByteArray>& stamps)
{
    for (const QByteArray& s : stamps)
        if (QByteArray(expected).replace("STAMP", s) == actual)
            return true;
    return false;
}

QStringList traces;

void keepTraces(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (context.category && qstrcmp(context.category, "gravik.survey") == 0)
        traces << text;
}

} // namespace

class TestQZStSplitSurvey : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir* m_dir = nullptr;
    QString m_split;

    QString result(int tool) const { return QFileInfo(m_split).absolutePath() + '/' + defaultNames[tool]; }
    QByteArray resultBytes(int tool) const { return fileBytes(result(tool)); }
    // Appends to the split file here, with no event loop running meanwhile.
    bool appendToSplit(const QByteArray& bytes) const
    {
        QFile f(m_split);
        return f.open(QIODevice::Append) && f.write(bytes) == bytes.size();
    }
    // Splits `bytes` as the lines the split file holds at the start.
    void splitAtStart(const QByteArray& bytes)
    {
        QVERIFY(writeBytes(m_split, bytes));
        QZSTSplitSurvey s(m_split, QString(), QString(), QString(), QString());
        QVERIFY(!s.splitExistingLines());
    }

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("gravik.survey.warning=false")); }
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_split = m_dir->filePath(QStringLiteral("run.zrt"));
    }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void codeTable()
    {
        initializeOpCodes();
        int codes = 0;
        for (char a = 'A'; a <= 'Z'; ++a)
            for (char b = 'A'; b <= 'Z'; ++b)
                if (getToolFromOpcode(a * 256 + b) != 0)
                    ++codes;
        QCOMPARE(codes, 58);
        QCOMPARE(getToolFromOpcode(0x5054), 1);
        QCOMPARE(getToolFromOpcode(0), 0);
        QCOMPARE(recordCode("PT\n"), 0x5054);
        QCOMPARE(recordCode("Pt"), 0);
        QCOMPARE(recordCode(""), 0);
        QCOMPARE(recordCode(nullptr), 0);
    }

    void routing_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("tool");
        const char* const table[] = {
            nullptr,
            "PU PT PS PY PE PB PF PO PX",
            "QU QT QD QS QF",
            "NT DT CO FT DC TP TA TB TE EI",
            "SF CS CI LK ST NO NI DI ME MR MC SY SA AC LS LE TM TS TU OT US IN MS TX SO SI HS TI ID DB ED BA EA GL",
        };
        for (int tool = 1; tool <= 4; ++tool)
            for (const QByteArray& code : QByteArray(table[tool]).split(' '))
                QTest::newRow(code.constData()) << QByteArray(code + " 12 \"a\"\n") << tool;
        QTest::newRow("code not in the table") << QByteArray("ZZ 1\n") << 0;
        QTest::newRow("lower case") << QByteArray("pu 1\n") << 0;
        QTest::newRow("second lower case") << QByteArray("Pu 1\n") << 0;
        QTest::newRow("one letter") << QByteArray("P\n") << 0;
        QTest::newRow("empty line") << QByteArray("\n") << 0;
        QTest::newRow("byte 0x80 first") << QByteArray("\x80P 1\n") << 0;
        QTest::newRow("byte 0xc9 second") << QByteArray("P\xc9 1\n") << 0;
        QTest::newRow("te") << QByteArray("test ended\n") << 0;
        QTest::newRow("tz") << QByteArray("tz\n") << 0;
        QTest::newRow("T and a blank") << QByteArray("T 1\n") << 0;
        QTest::newRow("ta") << QByteArray("ta 1\n") << 5;
        QTest::newRow("tb") << QByteArray("tb\n") << 5;
        QTest::newRow("tc") << QByteArray("tc\n") << 5;
        QTest::newRow("td") << QByteArray("td 3\n") << 5;
        QTest::newRow("t and a blank") << QByteArray("t 1\n") << 5;
        QTest::newRow("t alone") << QByteArray("t\n") << 5;
        QTest::newRow("t and a digit") << QByteArray("t0\n") << 5;
        QTest::newRow("t and a capital") << QByteArray("tA\n") << 5;
        QTest::newRow("t and a tab") << QByteArray("t\t\n") << 5;
        QTest::newRow("t and byte 0x80") << QByteArray("t\x80\n") << 5;
        QTest::newRow("t and byte 0xff") << QByteArray("t\xff\n") << 5;
    }
    // Each line goes to the file of its tool, and only there; lines that are not stamped pass
    // unchanged.
    void routing()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, tool);
        splitAtStart(line);
        for (int t = 0; t < 6; ++t)
            QCOMPARE(QFile::exists(result(t)), t == tool);
        const QByteArray written = resultBytes(tool);
        QCOMPARE(written.count('\n'), 1);
        QVERIFY(written.startsWith(line.left(2)));
        if (!line.startsWith("PT") && !line.startsWith("QD"))
            QCOMPARE(written, line);
    }

    void stamps_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("PT alone") << QByteArray("PT\n") << QByteArray("PT \"\" \"STAMP\"\n");
        QTest::newRow("PT with data") << QByteArray("PT 12 ab\n") << QByteArray("PT 12 ab \"STAMP\"\n");
        QTest::newRow("PT of 5000 characters")
            << QByteArray("PT " + QByteArray(4996, 'p') + "\n")
            << QByteArray("PT " + QByteArray(4996, 'p') + " \"STAMP\"\n");
        QTest::newRow("PU passes") << QByteArray("PU 1\n") << QByteArray("PU 1\n");
        QTest::newRow("QD with data") << QByteArray("QD 5 6\n") << QByteArray("QD \"STAMP\"\n");
        QTest::newRow("QD alone") << QByteArray("QD\n") << QByteArray("QD \"STAMP\"\n");
        QTest::newRow("QT passes") << QByteArray("QT 1\n") << QByteArray("QT 1\n");
        QTest::newRow("DT 0") << QByteArray("DT 0\n") << QByteArray("DT \"STAMP\"\n");
        QTest::newRow("DT blanks 0") << QByteArray("DT     0 1\n") << QByteArray("DT \"STAMP\"\n");
        QTest::newRow("DT empty string") << QByteArray("DT \"\"\n") << QByteArray("DT \"STAMP\"\n");
        QTest::newRow("DT blanks empty string") << QByteArray("DT   \"\" 2\n") << QByteArray("DT \"STAMP\"\n");
        QTest::newRow("DT0") << QByteArray("DT0\n") << QByteArray("DT \"STAMP\"\n");
        QTest::newRow("DT 12 passes") << QByteArray("DT 12\n") << QByteArray("DT 12\n");
        QTest::newRow("DT string passes") << QByteArray("DT \"x\"\n") << QByteArray("DT \"x\"\n");
        QTest::newRow("DT alone passes") << QByteArray("DT\n") << QByteArray("DT\n");
        QTest::newRow("DT tab 0 passes") << QByteArray("DT\t0\n") << QByteArray("DT\t0\n");
        QTest::newRow("CO passes") << QByteArray("CO 0\n") << QByteArray("CO 0\n");
    }
    void stamps()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, expected);
        const time_t before = std::time(nullptr);
        splitAtStart(line);
        const int tool = getToolFromOpcode(recordCode(line));
        QVERIFY2(matchesStamped(resultBytes(tool), expected, stampsSince(before)), resultBytes(tool).left(200));
    }

    void resultFiles()
    {
        {
            QZSTSplitSurvey s(m_split, QString(), QString(), QString(), QString());
            for (int t = 0; t < 6; ++t)
                QCOMPARE(s.resultFile(t), result(t));
            QCOMPARE(s.resultFile(6), QString());
        }
        const QString other = m_dir->filePath(QStringLiteral("given"));
        QVERIFY(QDir().mkpath(other));
        const QString coverage = other + "/c.zcr", trace = other + "/t.zdf", memory = other + "/m.zmf",
                      performance = other + "/p.zpf";
        QVERIFY(writeBytes(m_split, "CO 1\nSF 2\nPU 3\nQT 4\nend\ntd\n"));
        {
            QZSTSplitSurvey s(m_split, coverage, trace, memory, performance, nullptr, nullptr, "splitter");
            QCOMPARE(s.objectName(), QStringLiteral("splitter"));
            QVERIFY(!s.splitExistingLines());
        }
        QCOMPARE(fileBytes(coverage), QByteArray("CO 1\n"));
        QCOMPARE(fileBytes(trace), QByteArray("SF 2\n"));
        QCOMPARE(fileBytes(memory), QByteArray("PU 3\n"));
        QCOMPARE(fileBytes(performance), QByteArray("QT 4\n"));
        QCOMPARE(resultBytes(0), QByteArray("end\n"));
        QCOMPARE(resultBytes(5), QByteArray("td\n"));
        for (int t = 1; t <= 4; ++t)
            QVERIFY(!QFile::exists(result(t)));
    }

    // Lines alternating between tools reach each file in the order of the split file, and the
    // result files are appended to, never emptied.
    void alternatingTools()
    {
        QVERIFY(writeBytes(result(1), "PU 0\n"));
        splitAtStart("PU 1\nCO 1\nPU 2\nCO 2\nx\nPU 3\nCO 3\n");
        QCOMPARE(resultBytes(1), QByteArray("PU 0\nPU 1\nPU 2\nPU 3\n"));
        QCOMPARE(resultBytes(3), QByteArray("CO 1\nCO 2\nCO 3\n"));
        QCOMPARE(resultBytes(0), QByteArray("x\n"));
    }

    void unopenableResultFile()
    {
        QVERIFY(writeBytes(m_split, "CO 1\nPU 1\nCO 2\nPU 2\n"));
        const QString coverage = m_dir->filePath(QStringLiteral("missing/c.zcr"));
        {
            QZSTSplitSurvey s(m_split, coverage, QString(), QString(), QString());
            QVERIFY(!s.splitExistingLines());
        }
        QVERIFY(!QFile::exists(coverage));
        QCOMPARE(resultBytes(1), QByteArray("PU 1\nPU 2\n"));
    }

    void developerTrace()
    {
        QVERIFY(writeBytes(m_split, "PU 1\n"));
        QZSTSplitSurvey s(m_split, QString(), QString(), QString(), QString());
        QLoggingCategory::setFilterRules(QStringLiteral("gravik.survey.debug=true"));
        traces.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepTraces);
        s.splitExistingLines();
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QStringLiteral("gravik.survey.warning=false"));
        const QString address = QString::number(reinterpret_cast<quintptr>(&s), 16).toUpper();
        QCOMPARE(traces, QStringList{ QStringLiteral("QZSTSplitSurvey[%1]::splitOneLine(\"PU 1\n\")").arg(address) });
    }

    // The whole lines at the start go out without their carriage returns, a long line is not
    // cut into pieces, and the unfinished last line comes once, whole, through the watcher.
    void linesAtStartThenLive()
    {
        const QByteArray qt = "QT " + QByteArray(3000, 'q');
        QVERIFY(writeBytes(m_split, qt + "\r\nCO 1\r\nPU 1"));
        QZSTSplitSurvey s(m_split, QString(), QString(), QString(), QString());
        auto* watcher = s.findChild<QZFileSurvey*>(QStringLiteral("qzstsplit-survey"));
        QVERIFY(watcher);
        QCOMPARE(watcher->delay(), 250);
        QVERIFY(!watcher->isActive());
        QVERIFY(!s.splitExistingLines());
        QVERIFY(watcher->isActive());
        QCOMPARE(resultBytes(2), qt + "\n");
        QCOMPARE(resultBytes(3), QByteArray("CO 1\n"));
        QVERIFY(!QFile::exists(result(1)));
        QVERIFY(FileWriter::run({ "file", m_split, "raw", " 2\\r\\n", "raw", "SF 7\\0\\n" }));
        QTRY_COMPARE_WITH_TIMEOUT(resultBytes(4), QByteArray("SF 7\n"), 10000);
        QCOMPARE(resultBytes(1), QByteArray("PU 1 2\n"));
        QCOMPARE(resultBytes(2), qt + "\n");
        QCOMPARE(resultBytes(3), QByteArray("CO 1\n"));
    }

    // What the run wrote after the last poll is split by drain() and by the destructor, not lost.
    void restIsSplitAtTheEnd_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("drain") << false;
        QTest::newRow("destructor") << true;
    }
    void restIsSplitAtTheEnd()
    {
        QFETCH(bool, destroy);
        QVERIFY(writeBytes(m_split, "PU 1\n"));
        auto* s = new QZSTSplitSurvey(m_split, QString(), QString(), QString(), QString());
        QVERIFY(!s->splitExistingLines());
        QByteArray rest;
        for (int i = 0; i < 2000; ++i)
            rest += "SF " + QByteArray::number(i) + "\n";
        QVERIFY(appendToSplit(rest + "CO 1\n"));   // no poll can take it
        if (destroy)
            delete s;
        else
            s->drain();
        QCOMPARE(resultBytes(1), QByteArray("PU 1\n"));
        QCOMPARE(resultBytes(4), rest);
        QCOMPARE(resultBytes(3), QByteArray("CO 1\n"));
        if (!destroy)
            delete s;
    }

    // A change of the split file wakes the splitter: with the poll an hour away the lines still
    // come, again and again, also when the file appears later.
    void changeWakesTheSplitter_data()
    {
        QTest::addColumn<bool>("existsAtStart");
        QTest::newRow("file there") << true;
        QTest::newRow("file appears later") << false;
    }
    void changeWakesTheSplitter()
    {
        QFETCH(bool, existsAtStart);
        if (existsAtStart)
            QVERIFY(writeBytes(m_split, "PU 1\n"));
        QZSTSplitSurvey s(m_split, QString(), QString(), QString(), QString());
        s.splitExistingLines();
        auto* watcher = s.findChild<QZFileSurvey*>(QStringLiteral("qzstsplit-survey"));
        QVERIFY(watcher);
        watcher->setDelay(3600 * 1000);
        QVERIFY(watcher->isActive());
        QVERIFY(appendToSplit("CO 1\n"));
        QTRY_COMPARE_WITH_TIMEOUT(resultBytes(3), QByteArray("CO 1\n"), 5000);
        QVERIFY(appendToSplit("CO 2\n"));
        QTRY_COMPARE_WITH_TIMEOUT(resultBytes(3), QByteArray("CO 1\nCO 2\n"), 5000);
        QCOMPARE(resultBytes(1), existsAtStart ? QByteArray("PU 1\n") : QByteArray());
    }

    void splitFileAppearsLater()
    {
        QZSTSplitSurvey s(m_split, QString(), QString(), QString(), QString());
        QVERIFY(s.splitExistingLines());
        QVERIFY(FileWriter::run({ "file", m_split, "sleep", "300", "line", "PU 1", "line", "tb" }));
        QTRY_COMPARE_WITH_TIMEOUT(resultBytes(5), QByteArray("tb\n"), 10000);
        QCOMPARE(resultBytes(1), QByteArray("PU 1\n"));
    }

    // A split file cut during the run is split again from its beginning.
    void truncatedSplitFileIsSplitAgain()
    {
        QVERIFY(writeBytes(m_split, "PU 1\nPU 2\n"));
        QZSTSplitSurvey s(m_split, QString(), QString(), QString(), QString());
        QVERIFY(!s.splitExistingLines());
        QVERIFY(FileWriter::run({ "file", m_split, "truncate", "0", "sleep", "800", "line", "PU 1", "line", "PU 2",
                                  "line", "PU 3" }));
        QTRY_COMPARE_WITH_TIMEOUT(resultBytes(1), QByteArray("PU 1\nPU 2\nPU 1\nPU 2\nPU 3\n"), 10000);
    }

    // NUL bytes are dropped, a line of megabytes keeps its first MiB and its newline.
    void nulBytesAndLongLines()
    {
        const QByteArray big = "QT " + QByteArray(3 << 20, 'q') + "\n";
        splitAtStart(QByteArray("PU 1\0x\nPU 2\n", 12) + big + "CO 1\n");
        QCOMPARE(resultBytes(1), QByteArray("PU 1x\nPU 2\n"));
        QCOMPARE(resultBytes(2), big.left(QZFileSurvey::maxLineLength()) + "\n");
        QCOMPARE(resultBytes(3), QByteArray("CO 1\n"));
    }

    // Binary garbage: every complete line lands in exactly one result file.
    void binaryGarbage()
    {
        QByteArray bytes(200000, Qt::Uninitialized);
        QRandomGenerator random(23);
        for (char& c : bytes) {
            const quint32 r = random.bounded(256);
            c = r < 12 ? '\n' : r < 40 ? char('A' + r % 26) : char(r);
        }
        splitAtStart(bytes);
        qsizetype lines = 0;
        for (int t = 0; t < 6; ++t)
            lines += resultBytes(t).count('\n');
        QCOMPARE(lines, bytes.count('\n'));
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("plain") << "a,b,c" << QStringList{"a", "b", "c"};
        QTest::newRow("empty text") << "" << QStringList();
        QTest::newRow("no separator") << "abc" << QStringList{"abc"};
        QTest::newRow("adjacent separators") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("leading separator") << ",a" << QStringList{"", "a"};
        QTest::newRow("trailing separator") << "a," << QStringList{"a"};
        QTest::newRow("only separators") << ",," << QStringList{"", ""};
        QTest::newRow("escaped separator") << "a\\,b,c" << QStringList{"a,b", "c"};
        QTest::newRow("escaped at start") << "\\,a" << QStringList{",a"};
        QTest::newRow("escaped at end") << "a\\," << QStringList{"a,"};
        QTest::newRow("two escapes in a row") << "a\\,\\,b" << QStringList{"a,,b"};
        QTest::newRow("other backslashes stay") << "c:\\x,\\\\,y" << QStringList{"c:\\x", "\\,y"};
        QTest::newRow("blanks kept") << " a , b " << QStringList{" a ", " b "};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(splitWithEscapeSequence(QStringLiteral(","), text), pieces);
    }
    void otherSeparators()
    {
        QCOMPARE(splitWithEscapeSequence(QStringLiteral(";"), QStringLiteral("a;b\\;c")), (QStringList{"a", "b;c"}));
        QCOMPARE(splitWithEscapeSequence(QString(), QStringLiteral("a,b")), QStringList{"a,b"});
    }
};

QTEST_GUILESS_MAIN(TestQZStSplitSurvey)
#include "tst_qzstsplitsurvey.moc"
