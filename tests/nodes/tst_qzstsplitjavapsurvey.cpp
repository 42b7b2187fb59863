// The Java output splitter: trace blocks with their sources looked up, memory-profiling records,
// and the snapshot and end signals counted on real ticks while the file-writer program appends.

#include "filewriter.h"
#include "qzfilesurvey.h"
#include "qzstsplitjavapsurvey.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// Feeds a splitter with the lines of one split file and checks the trace file and the memory file
// it writes from them. Some tests put the lines there first and have splitExistingLines() read
// them at the start; others let the file writer append while the splitter's timer and file watcher
// run, and poll for the outcome. The signals for a finished snapshot and for the end of output are
// counted in the same way. init() gives each test row a new directory with two source directories,
// of which the second alone holds a/b/C.java.
class TestQZStSplitJavaPSurvey : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_split;
    QString m_src1;
    QString m_src2;
    // Splitters get a pointer to this list, so it has to outlive them. A test wanting other
    // directories changes it before making its splitter.
    QStringList m_sources;

    // This name and the next are the ones the splitter picks itself, beside the split file, when
    // it is given no others; construction() checks both.
    QString trace() const { return m_dir->filePath(QStringLiteral("kxl_jdb.zsf")); }
    QString memory() const { return m_dir->filePath(QStringLiteral("memvanejlt.zmf")); }
    std::unique_ptr<QZSTSplitJavaPSurvey> splitter(bool links = true, bool startWatching = false,
                                                   const QString& memoryFile = QString())
    {
        return std::make_unique<QZSTSplitJavaPSurvey>(&m_sources, m_split, memoryFile, QString(), false, links,
                                                      startWatching);
    }
    // Splits `bytes` as the lines the split file holds at the start; the splitter then ends.
    void splitAtStart(const QByteArray& bytes, bool links = true)
    {
        QVERIFY(writeBytes(m_split, bytes));
        QVERIFY(!splitter(links)->splitExistingLines());
    }

private slots:
    // The filter rules hold for the whole process, so they are set once.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("gravik.survey.warning=false")); }
    void init()
    {
        // Replacing the pointer deletes the previous directory with the files of the earlier row.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_split = m_dir->filePath(QStringLiteral("run.zjt"));
        m_src1 = m_dir->filePath(QStringLiteral("src1"));
        m_src2 = m_dir->filePath(QStringLiteral("src2"));
        // The first source directory has the package's outer folder but no C.java, so a lookup
        // must go on to the second.
        QVERIFY(QDir().mkpath(m_src1 + "/a"));
        QVERIFY(QDir().mkpath(m_src2 + "/a/b"));
        QVERIFY(writeBytes(m_src2 + "/a/b/C.java", "class C {}\n"));
        m_sources = QStringList{ m_src1, m_src2 };
    }

    void construction_data()
    {
        QTest::addColumn<bool>("startWatching");
        QTest::newRow("watching at once") << true;
        QTest::newRow("watching later") << false;
    }
    void construction()
    {
        QFETCH(bool, startWatching);
        QVERIFY(writeBytes(m_split, "PU 0\n"));
        QZSTSplitJavaPSurvey s(nullptr, m_split, QString(), QString(), true, false, startWatching, nullptr, "java");
        QCOMPARE(s.objectName(), QStringLiteral("java"));
        // The fifth argument is true here and empties a split file left from before. splitter()
        // passes false, which is why lines written beforehand survive there.
        QCOMPARE(QFileInfo(m_split).size(), qint64(0));
        QCOMPARE(s.traceFile(), trace());
        QCOMPARE(s.memoryFile(), memory());
        auto* tick = s.findChild<QTimer*>(QStringLiteral("Timer_javaj_split"));
        QVERIFY(tick);
        // The timer runs in both rows while the watcher is active in just one: without an early
        // start it is a later tick that starts the watcher.
        QVERIFY(tick->isActive());
        QCOMPARE(tick->interval(), 250);
        auto* watcher = s.findChild<QZFileSurvey*>(QStringLiteral("qzstsplit-javasurvey"));
        QVERIFY(watcher);
        QCOMPARE(watcher->delay(), 200);
        QCOMPARE(watcher->isActive(), startWatching);
        // Both conversions leave a path with mixed separators as it is.
        QCOMPARE(s.resetpathseparator(QStringLiteral("a\\b/c")), QStringLiteral("a\\b/c"));
        QCOMPARE(s.resetpathforstudio(QStringLiteral("a\\b/c")), QStringLiteral("a\\b/c"));
    }

    void traceBlock_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("links");
        QTest::addColumn<QByteArray>("expected");
        // The path is built from both records: the class a.b.C gives the folders a/b, the file
        // record gives C.java, and a/b/C.java is then sought in the source directories in order.
        // SO stands before these records, so its line can be completed only after they have been
        // read.
        const QByteArray found = "IN \"File\" \"C.java\"\nIN \"Class\" \"a.b.C\"\n";
        // With links on, LK 3 4 is replaced by LK 1 for a source that was found. The next row has
        // links off and keeps LK as it came, though SO is still rewritten.
        QTest::newRow("found in the second directory")
            << "DB \"x\"\nSO \"C.java\" 1\n" + found + "LK 3 4\nMS 1\nED\n" << true
            << "DB \"x\"\nSO \"SRC2/a/b/C.java\" 0 \"txt\"\n" + found + "LK 1\nMS 1\nED\n";
        QTest::newRow("found, no source links")
            << "DB \"x\"\nSO \"C.java\" 1\n" + found + "LK 3 4\nED\n" << false
            << "DB \"x\"\nSO \"SRC2/a/b/C.java\" 0 \"txt\"\n" + found + "LK 3 4\nED\n";
        QTest::newRow("class with slashes")
            << QByteArray("DB\nSO\nIN \"File\" \"C.java\"\nIN \"Class\" \"a/b/C\"\nLK\nED\n") << true
            << QByteArray("DB\nSO \"SRC2/a/b/C.java\" 0 \"txt\"\n"
                          "IN \"File\" \"C.java\"\nIN \"Class\" \"a/b/C\"\nLK 1\nED\n");
        // Without a match the relative path a/b/D.java is written in place of a full one, and LK
        // becomes 0.
        QTest::newRow("not found")
            << QByteArray("DB\nSO\nIN \"File\" \"D.java\"\nIN \"Class\" \"a.b.D\"\nLK 3\nED\n") << true
            << QByteArray("DB\nSO \"a/b/D.java\" 0 \"txt\"\n"
                          "IN \"File\" \"D.java\"\nIN \"Class\" \"a.b.D\"\nLK 0\nED\n");
        QTest::newRow("no package, not found")
            << QByteArray("DB\nSO\nIN \"File\" \"C.java\"\nIN \"Class\" \"C\"\nLK 3\nED\n") << true
            << QByteArray("DB\nSO \"C.java\" 0 \"txt\"\nIN \"File\" \"C.java\"\nIN \"Class\" \"C\"\nLK 0\nED\n");
        // A block may start without its DB line; one is then put in front.
        QTest::newRow("block starting with SO")
            << "SO \"C.java\"\n" + found + "ED\n" << true
            << "DB \"Kestrix-Tracer\"\nSO \"SRC2/a/b/C.java\" 0 \"txt\"\n" + found + "ED\n";
        // The second SO passes unchanged. Lines with an unknown keyword, such as ZZ, or in lower
        // case are left out.
        QTest::newRow("only the first SO is rewritten, other records dropped")
            << "DB\nSO 1\n" + found + "SO 2\nZZ 1\nlower\nSI 1\nID 2\nED\n" << true
            << "DB\nSO \"SRC2/a/b/C.java\" 0 \"txt\"\n" + found + "SO 2\nSI 1\nID 2\nED\n";
        // Nothing carries over between blocks: the second has no file or class record and gets an
        // empty path, not that of the first.
        QTest::newRow("two blocks")
            << "DB\nSO\n" + found + "ED\nDB\nSO\nED\n" << true
            << "DB\nSO \"SRC2/a/b/C.java\" 0 \"txt\"\n" + found + "ED\nDB\nSO \"\" 0 \"txt\"\nED\n";
        // A value without its closing quote reaches to the end of the line, so the name is C.ja,
        // which is in neither directory.
        QTest::newRow("unbalanced quotes")
            << QByteArray("DB\nSO\nIN \"File\" \"C.ja\nIN \"Class\" \"a.b.C\nLK 1\nED\n") << true
            << QByteArray("DB\nSO \"a/b/C.ja\" 0 \"txt\"\nIN \"File\" \"C.ja\nIN \"Class\" \"a.b.C\nLK 0\nED\n");
        QTest::newRow("no quote after the keyword")
            << QByteArray("DB\nSO\nIN \"File\" C.java\nIN \"Class\" \"a.b.C\"\nLK 1\nED\n") << true
            << QByteArray("DB\nSO \"\" 0 \"txt\"\nIN \"File\" C.java\nIN \"Class\" \"a.b.C\"\nLK 1\nED\n");
    }
    void traceBlock()
    {
        QFETCH(QByteArray, lines);
        QFETCH(bool, links);
        QFETCH(QByteArray, expected);
        splitAtStart(lines, links);
        // SRC2 stands for the second source directory, whose path the data function cannot know
        // because it runs before init().
        QCOMPARE(fileBytes(trace()), expected.replace("SRC2", m_src2.toLocal8Bit()));
        // The memory file is not even created when no record for it turns up.
        QVERIFY(!QFile::exists(memory()));
    }

    // A source path of 2000 characters is written whole.
    void longSourcePath()
    {
        QString dir = m_dir->path();
        // The length is reached through folders of 200 characters, as file systems limit a single
        // name much more tightly than a path.
        while (dir.size() < 2000)
            dir += '/' + QString(200, QLatin1Char('d'));
        QVERIFY(QDir().mkpath(dir + "/a/b"));
        QVERIFY(writeBytes(dir + "/a/b/C.java", "class C {}\n"));
        m_sources = QStringList{ dir };
        splitAtStart("DB\nSO\nIN \"File\" \"C.java\"\nIN \"Class\" \"a.b.C\"\nED\n");
        const QList<QByteArray> written = fileBytes(trace()).split('\n');
        QCOMPARE(written.at(1), "SO \"" + dir.toLocal8Bit() + "/a/b/C.java\" 0 \"txt\"");
    }

    // Memory-profiling records go to their file; NUL bytes and carriage returns are dropped; an
    // unfinished last line comes once, whole, when the watcher reads it.
    void memoryRecords()
    {
        // The text holds a NUL byte after "PD 2". The array size less its terminator is passed on,
        // since a length taken from the C string would stop at that NUL.
        static const char start[] = "PC 1\r\nPD 2\0x\nPG\nPU\nPV\nPP 9\nZZ\nXX\nPU 3";
        QVERIFY(writeBytes(m_split, QByteArray(start, sizeof start - 1)));
        auto s = splitter(true, true);
        QVERIFY(!s->splitExistingLines());
        // "PU 3" is missing so far because its line has no end yet; ZZ and XX are not memory
        // records to be written.
        QCOMPARE(fileBytes(memory()), QByteArray("PC 1\nPD 2x\nPG\nPU\nPV\nPP 9\n"));
        // The writer turns the escaped \n into a line end, so " 4" completes the waiting line to
        // "PU 3 4".
        QVERIFY(FileWriter::run({ "file", m_split, "raw", " 4\\n" }));
        QTRY_COMPARE_WITH_TIMEOUT(fileBytes(memory()), QByteArray("PC 1\nPD 2x\nPG\nPU\nPV\nPP 9\nPU 3 4\n"), 10000);
        QVERIFY(!QFile::exists(trace()));
    }

    // Without starting at once, the lines read at the start are not read again by the watcher
    // that the ticks start.
    void existingLinesReadOnce()
    {
        QVERIFY(writeBytes(m_split, "PU 1\n"));
        auto s = splitter();
        QVERIFY(!s->splitExistingLines());
        // The line is added after 600 ms, more than two ticks of 250 ms, so ticks have come before
        // there is anything new to read.
        QVERIFY(FileWriter::run({ "file", m_split, "sleep", "600", "line", "PU 2" }));
        QTRY_COMPARE_WITH_TIMEOUT(fileBytes(memory()), QByteArray("PU 1\nPU 2\n"), 10000);
        // A second reading of the first line would come late, so the content is compared again
        // after a pause.
        QTest::qWait(500);
        QCOMPARE(fileBytes(memory()), QByteArray("PU 1\nPU 2\n"));
    }

    void splitFileAppearsLater()
    {
        auto s = splitter(true, true);
        // True tells that there was no split file to read yet; the watcher has to pick it up when
        // it appears.
        QVERIFY(s->splitExistingLines());
        QVERIFY(FileWriter::run({ "file", m_split, "sleep", "300", "line", "PU 1" }));
        QTRY_COMPARE_WITH_TIMEOUT(fileBytes(memory()), QByteArray("PU 1\n"), 10000);
    }

    void snapshotEndedByXX()
    {
        auto s = splitter(true, true);
        QSignalSpy snapshots(s.get(), &QZSTSplitJavaPSurvey::JAVA_Split_off_with_Snapshot);
        QSignalSpy ends(s.get(), &QZSTSplitJavaPSurvey::JAVA_Split_end);
        QVERIFY(FileWriter::run({ "file", m_split, "raw", "PC 1\\nPU 2\\nXX\\n" }));
        QTRY_COMPARE_WITH_TIMEOUT(snapshots.count(), 1, 10000);
        // The pause covers three ticks, time enough for a wrong second announcement or an end
        // signal to show.
        QTest::qWait(800);
        QCOMPARE(snapshots.count(), 1);
        QCOMPARE(ends.count(), 0);
        QCOMPARE(fileBytes(memory()), QByteArray("PC 1\nPU 2\n"));
    }

    // A snapshot still open at a tick without new lines is announced then; its XX later
    // announces nothing more.
    void snapshotEndedBySilence()
    {
        auto s = splitter(true, true);
        QSignalSpy snapshots(s.get(), &QZSTSplitJavaPSurvey::JAVA_Split_off_with_Snapshot);
        QVERIFY(FileWriter::run({ "file", m_split, "line", "PC 1" }));
        // The record must be seen in the file first, so that the XX sent later cannot arrive
        // together with it and close the snapshot itself.
        QTRY_COMPARE_WITH_TIMEOUT(fileBytes(memory()), QByteArray("PC 1\n"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(snapshots.count(), 1, 10000);
        QVERIFY(FileWriter::run({ "file", m_split, "line", "XX" }));
        QTest::qWait(800);
        QCOMPARE(snapshots.count(), 1);
        QCOMPARE(fileBytes(memory()), QByteArray("PC 1\n"));
    }

    // YY: the block it cuts is written, then a tick announces the snapshot and the end.
    void endOfOutput()
    {
        auto s = splitter(true, true);
        // Both signals add to one list, because separate counters could not show that the snapshot
        // comes before the end.
        QStringList seen;
        connect(s.get(), &QZSTSplitJavaPSurvey::JAVA_Split_off_with_Snapshot, this, [&] { seen << "snapshot"; });
        connect(s.get(), &QZSTSplitJavaPSurvey::JAVA_Split_end, this, [&] { seen << "end"; });
        QVERIFY(FileWriter::run({ "file", m_split, "raw", "DB\\nSO\\n", "raw",
                                  "IN \"File\" \"C.java\"\\nIN \"Class\" \"a.b.C\"\\n", "raw", "LK 9\\nYY\\n" }));
        QTRY_COMPARE_WITH_TIMEOUT(seen, (QStringList{ "snapshot", "end" }), 10000);
        QTest::qWait(600);
        QCOMPARE(seen, (QStringList{ "snapshot", "end" }));
        // The cut block still gets its source path and its LK 1, but no ED line is added and YY is
        // not copied.
        const QByteArray block = "DB\nSO \"" + m_src2.toLocal8Bit() + "/a/b/C.java\" 0 \"txt\"\n"
                                 "IN \"File\" \"C.java\"\nIN \"Class\" \"a.b.C\"\nLK 1\n";
        QCOMPARE(fileBytes(trace()), block);
        QVERIFY(!QFile::exists(memory()));
    }

    // A memory-profiling file that cannot be opened loses its lines, not the end signal.
    void endWithUnopenableMemoryFile()
    {
        // The folder does not exist, so opening the file fails; the splitter does not create the
        // folder.
        const QString missing = m_dir->filePath(QStringLiteral("missing/m.zmf"));
        auto s = splitter(true, true, missing);
        QSignalSpy ends(s.get(), &QZSTSplitJavaPSurvey::JAVA_Split_end);
        QVERIFY(FileWriter::run({ "file", m_split, "raw", "PU 1\\nYY\\n" }));
        QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 10000);
        QVERIFY(!QFile::exists(missing));
    }

    void pendingBlockWrittenAtDestruction()
    {
        // No ED closes this block. It must still be in the trace file once the splitter is gone,
        // with its lines unchanged.
        splitAtStart("DB\nMS 1\nSI 2\n");
        QCOMPARE(fileBytes(trace()), QByteArray("DB\nMS 1\nSI 2\n"));
    }

    // Binary garbage and long lines: no crash, and every memory record is written once.
    void badInput()
    {
        QByteArray bytes;
        for (int i = 0; i < 3000; ++i) {
            // The remainders run through all 251 values in a fixed order, as 251 is prime, so the
            // garbage is the same on every run and a failure can be repeated.
            const int r = (i * 7919) % 251;
            bytes += char(r);
            if (r % 13 == 0)
                bytes += '\n';
            if (r % 17 == 0)
                bytes += "IN \"File\" \"";
            if (r % 19 == 0)
                bytes += "\nSO \"";
        }
        // The leading line end closes whatever garbage came last, so the 2 MiB record starts on a
        // line of its own.
        bytes += "\nPU " + QByteArray(2 << 20, 'u') + "\nPU 2\n";
        splitAtStart(bytes);
        // The long line is cut at the watcher's limit. "PU " uses 3 of those bytes, hence the 3
        // taken off, and the short record after it must still arrive as its own line.
        QVERIFY(fileBytes(memory()).endsWith("PU " + QByteArray(QZFileSurvey::maxLineLength() - 3, 'u') + "\nPU 2\n"));
    }
};

// Timers and file watching need an event loop but no windows, so a core application is enough.
QTEST_GUILESS_MAIN(TestQZStSplitJavaPSurvey)
#include "tst_qzstsplitjavapsurvey.moc"
