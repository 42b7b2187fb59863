// The output splitters beside a mawk router with the same code table writing the same files:
// - a generated 1M-line .zrt (70% trace, the other tools and lines without a code mixed in)
//   through QZSTSplitSurvey::splitExistingLines;
// - the same splitter following a file that the file-writer program grows by 64 KB pieces, woken
//   by the file's changes (woken:1) beside the poll every 250 ms alone (woken:0): lines/s and the
//   lag from the last write to the last line in the result files (counters lines_per_s, lag_ms,
//   max_lag_ms, p99_lag_ms over the iterations; the writer reads its clock after the 10 ms pause
//   that follows its last piece, so every lag reads 10 ms short);
// - a generated 500k-line .zjt through QZSTSplitJavaPSurvey::splitExistingLines.
// Files go to a temporary directory under GRAVIK_BENCH_DIR (default /tmp). Developer traces are
// off unless GRAVIK_BENCH_TRACES is set (they then go to a handler that drops them).

#include "benchmain.h"
#include "qzfilesurvey.h"
#include "qzstsplitjavapsurvey.h"
#include "qzstsplitsurvey.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// The position in this list is the tool number: ZrtFixture::expected counts lines under the same
// index, and linesAsExpected() pairs the two arrays by position. Reordering the names, or adding
// one, means changing expected, noCodeTools and the literal 6 passed by the callers as well.
const char* const zrtResults[] = { "kxlout.zri", "memvanelt.zmf", "perfvanelt.zpf",
                                   "korvexcov.zcr", "tracer.zdf", "kxlendtest.txt" };
// Index 0 takes the trace lines and index 1 the memory records, the order in which
// ZjtFixture::expected counts them.
const char* const zjtResults[] = { "kxl_jdb.zsf", "memvanejlt.zmf" };

// The fixture books a line with one of these codes under index 4, tracer.zdf, without asking the
// splitter's table. The list therefore has to agree with t4 in zrtRouter, or the line check fails.
const char* const traceCodes[] = { "SF", "CS", "CI", "LK", "ST", "NO", "NI", "DI", "ME", "MR", "MC", "SY",
                                   "SA", "AC", "LS", "LE", "TM", "TS", "TU", "OT", "US", "IN", "MS", "TX",
                                   "SO", "SI", "HS", "TI", "ID", "DB", "ED", "BA", "EA", "GL" };
// These codes are spread over three result files, so the fixture asks getToolFromOpcode() where
// each line belongs. The router rewrites some PT, QD and DT lines with a stamp, but one line stays
// one line and the counts hold.
const char* const otherCodes[] = { "PU", "PT", "PS", "PY", "PE", "PB", "PF", "PO", "PX", "QU", "QT", "QD", "QS",
                                   "QF", "NT", "DT", "CO", "FT", "DC", "TP", "TA", "TB", "TE", "EI" };
// Lines that the code table does not place. In the router "ta 1 2" and "t 3" go to the end-test
// file, because the character after the t sorts no higher than d; "test ended" misses that rule by
// its e and goes to kxlout.zri. "ZZ 9" has the form of a code but no table entry, so it goes to
// kxlout.zri too.
const char* const noCodes[] = { "ta 1 2", "t 3", "test ended", "pu 1", "Xy 4", "ZZ 9", "warning: x", "12 3" };
// Tool number for the entry at the same position in noCodes: 5 is kxlendtest.txt, 0 is kxlout.zri.
const int noCodeTools[] = { 5, 5, 0, 0, 0, 0, 0, 0 };

// The mawk peer of QZSTSplitSurvey: the same table, stamps and files.
const char* const zrtRouter = R"AWK(
BEGIN {
  split("PU PT PS PY PE PB PF PO PX", t1, " "); for (i in t1) tool[t1[i]] = dir "/memvanelt.zmf"
  split("QU QT QD QS QF", t2, " "); for (i in t2) tool[t2[i]] = dir "/perfvanelt.zpf"
  split("NT DT CO FT DC TP TA TB TE EI", t3, " "); for (i in t3) tool[t3[i]] = dir "/korvexcov.zcr"
  split("SF CS CI LK ST NO NI DI ME MR MC SY SA AC LS LE TM TS" \
        " TU OT US IN MS TX SO SI HS TI ID DB ED BA EA GL", t4, " ")
  for (i in t4) tool[t4[i]] = dir "/tracer.zdf"
  other = dir "/kxlout.zri"; endtest = dir "/kxlendtest.txt"
}
{
  c = substr($0, 1, 2)
  if (c ~ /^[A-Z][A-Z]$/) {
    f = (c in tool) ? tool[c] : other
    if (c == "PT") {
      s = strftime("%a %b %e %H:%M:%S %Y")
      if (length($0) == 2) $0 = "PT \"\" \"" s "\""; else $0 = $0 " \"" s "\""
    } else if (c == "QD") {
      $0 = "QD \"" strftime("%a %b %e %H:%M:%S %Y") "\""
    } else if (c == "DT") {
      v = substr($0, 3); if (substr(v, 1, 1) == " ") sub(/^ +/, "", v)
      if (substr(v, 1, 1) == "0" || substr(v, 2, 1) == "\"") $0 = "DT \"" strftime("%a %b %e %H:%M:%S %Y") "\""
    }
  } else if (substr($0, 1, 1) == "t" && substr($0, 2, 1) <= "d") f = endtest
  else f = other
  print > f
}
)AWK";

// The mawk peer of QZSTSplitJavaPSurvey: blocks with their sources looked up, memory records.
const char* const zjtRouter = R"AWK(
BEGIN { n = split(dirs, d, ":"); trace = out "/kxl_jdb.zsf"; memory = out "/memvanejlt.zmf" }
function flush(   i, so) {
  so = 0
  for (i = 1; i <= nb; i++) {
    if (!so && substr(b[i], 1, 2) == "SO") {
      so = 1; if (i == 1) print "DB \"Kestrix-Tracer\"" >> trace
      print "SO \"" file "\" 0 \"txt\"" >> trace
    } else print b[i] >> trace
  }
  nb = 0; close(trace)
}
{
  c = substr($0, 1, 2)
  if (c == "DB") { file = ""; fseen = cseen = found = 0; b[++nb] = $0 }
  else if (c == "ED") { b[++nb] = $0; flush() }
  else if (c == "IN") {
    if (!fseen && index($0, "IN \"File\"") == 1) { split($0, q, "\""); file = q[4]; fseen = 1 }
    else if (fseen && !cseen && index($0, "IN \"Class\"") == 1) {
      split($0, q, "\""); cls = q[4]; gsub(/\./, "/", cls)
      if (match(cls, /.*\//)) file = substr(cls, 1, RLENGTH) file
      for (i = 1; i <= n; i++) {
        cand = d[i] "/" file
        if ((getline line < cand) >= 0) { close(cand); file = cand; found = 1; break }
      }
      cseen = 1
    }
    b[++nb] = $0
  }
  else if (c == "LK") { if (cseen && !found) b[++nb] = "LK 0"; else if (cseen) b[++nb] = "LK 1"; else b[++nb] = $0 }
  else if (c == "MS" || c == "SO" || c == "SI" || c == "ID") b[++nb] = $0
  else if (c == "PC" || c == "PD" || c == "PG" || c == "PU" || c == "PV" || c == "PP") {
    print >> memory; close(memory)
  }
}
)AWK";

// The message text is already built when Qt calls the handler, so with this handler the benchmark
// pays for formatting the traces but not for writing them.
void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Both fixture constructors call this first, before a splitter exists, so that no trace of the
// setup or of the timed loops reaches the terminal.
void quietTraces()
{
    if (qEnvironmentVariableIsSet("GRAVIK_BENCH_TRACES"))
        qInstallMessageHandler(dropMessages);
    else
        QLoggingCategory::setFilterRules(QStringLiteral("gravik.survey.warning=false"));
}

// QTemporaryDir replaces the six X's with a unique suffix, so parallel runs do not share files.
// The /tmp default applies when the variable is unset.
QString benchDir()
{
    return qEnvironmentVariable("GRAVIK_BENCH_DIR", QStringLiteral("/tmp")) + QStringLiteral("/gravik-bench-XXXXXX");
}

// Replaces the file's content. A failed open and a short write both give false, which the fixtures
// collect in their ok flag.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Counts newline characters, so a last line without one is not counted. A file that cannot be
// opened counts as 0 lines, the same as an empty one.
qsizetype linesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
}

// Files that do not exist are passed over. The removal matters for the repeated runs: zjtRouter
// appends with >>, so leftovers of the previous iteration would double its line counts.
void removeResults(const QString& dir, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        QFile::remove(dir + '/' + names[i]);
}

// Whether each result file in `dir` holds the expected number of lines.
bool linesAsExpected(const QString& dir, const char* const* names, const qsizetype* expected, int count)
{
    // Compares by position and stops at the first difference; count must not exceed the length of
    // either array.
    for (int i = 0; i < count; ++i)
        if (linesOf(dir + '/' + names[i]) != expected[i])
            return false;
    return true;
}

// mawk with its variables (name=value), the program and its input.
bool runMawk(const char* program, const QStringList& variables, const QString& input)
{
    // Every variable gets its own -v in front of it; the program text and the input file follow.
    // No shell is involved, so the quotes and dollar signs of the program need no escaping.
    QStringList arguments;
    for (const QString& v : variables)
        arguments << QStringLiteral("-v") << v;
    QProcess mawk;
    mawk.start(QStringLiteral("mawk"), arguments << QString::fromLatin1(program) << input);
    // There is no time limit here. A mawk that is not installed makes waitForFinished() return
    // false, so it is reported as a failure like a non-zero exit code.
    return mawk.waitForFinished(-1) && mawk.exitStatus() == QProcess::NormalExit && mawk.exitCode() == 0;
}

// The monotonic clock is common to the processes of one machine and is not moved by changes of the
// date. The live run relies on that when it subtracts the writer's time from its own. The seconds
// are widened before the multiplication: 5 s and 250 ns give 5000000250.
qint64 monotonicNs()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Input shared by the .zrt benchmarks. The expected counts are gathered while the lines are
// generated, so a run is judged by what was put in and not by a second reading of the split file.
struct ZrtFixture
{
    static constexpr int lineCount = 1000000;
    ZrtFixture() : dir(benchDir())
    {
        quietTraces();
        split = dir.filePath(QStringLiteral("run.zrt"));
        initializeOpCodes();
        // The fixed seed gives the same lines in each run, which keeps timings from different runs
        // comparable.
        QRandomGenerator random(1);
        QByteArray bytes;
        // A generated line averages about 36 bytes, so 40 per line spares the array from growing
        // in the loop.
        bytes.reserve(lineCount * 40);
        for (int i = 0; i < lineCount; ++i) {
            // r runs from 0 to 99: below 70 is a trace line, 70 to 89 a code of another tool, 90
            // to 99 a line without a table entry.
            const quint32 r = random.bounded(100);
            if (r < 70) {
                bytes += traceCodes[random.bounded(int(std::size(traceCodes)))];
                ++expected[4];
            } else if (r < 90) {
                const char* code = otherCodes[random.bounded(int(std::size(otherCodes)))];
                bytes += code;
                // The count comes from the table function while the mawk run is checked against
                // the same counts, so a code that zrtRouter files differently shows up as lost
                // lines.
                ++expected[getToolFromOpcode(recordCode(code))];
            } else {
                const int k = int(random.bounded(int(std::size(noCodes))));
                bytes += noCodes[k];
                ++expected[noCodeTools[k]];
            }
            bytes += ' ';
            bytes += QByteArray::number(i);
            bytes += " \"";
            bytes += QByteArray(int(random.bounded(40)), 'a' + char(i % 26));
            bytes += "\" 17\n";
        }
        ok = writeFile(split, bytes);
        // A quarter of it for the live run; its result size, from one split, tells when it is done.
        live = dir.filePath(QStringLiteral("live.zrt"));
        liveSource = dir.filePath(QStringLiteral("live-source.zrt"));
        // cut moves to the start of the next line in each round, so after 250,000 rounds
        // bytes.left(cut) holds exactly that many whole lines. The data must have at least
        // liveLines newlines, otherwise indexOf() returns -1 and the search starts again at 0.
        qsizetype cut = 0;
        for (int n = 0; n < liveLines; ++n)
            cut = bytes.indexOf('\n', cut) + 1;
        ok = ok && writeFile(liveSource, bytes.left(cut));
        QDir().mkpath(dir.filePath(QStringLiteral("sized")));
        // The trial split gets a subdirectory of its own, because the splitter puts its result
        // files beside its input and they would mix with those of the benchmarks.
        const QString sized = dir.filePath(QStringLiteral("sized/live.zrt"));
        ok = ok && writeFile(sized, bytes.left(cut));
        {
            // The inner scope ends the splitter before the result sizes are added up below.
            QZSTSplitSurvey s(sized, QString(), QString(), QString(), QString());
            s.splitExistingLines();
        }
        for (const char* r : zrtResults)
            liveResultBytes += QFileInfo(dir.filePath(QStringLiteral("sized/") + r)).size();
    }
    // Removes the directory with the split files and results when the fixture is destroyed.
    QTemporaryDir dir;
    QString split;
    QString live;
    QString liveSource;
    qsizetype expected[6] = {};   // lines by tool
    // Finish mark of the live run: the bytes of the six result files together. It works as long as
    // two splits of the same lines give the same number of bytes, so a stamp of varying length
    // would upset it.
    qint64 liveResultBytes = 0;
    static constexpr int liveLines = lineCount / 4;
    bool ok = false;
};

// Built at the first call and kept until the program ends. The benchmarks call it ahead of their
// timed loop, so generating a million lines is not measured.
ZrtFixture& zrt()
{
    static ZrtFixture f;
    return f;
}

void BM_QZSTSplitSurveyExistingLines(benchmark::State& state)
{
    ZrtFixture& f = zrt();
    if (!f.ok) {
        state.SkipWithError("cannot write the split file");
        return;
    }
    const QString dir = f.dir.path();
    for (auto _ : state) {
        // Deleting the old results is kept out of the time. Creating the splitter, splitting and
        // destroying it are inside.
        state.PauseTiming();
        removeResults(dir, zrtResults, 6);
        state.ResumeTiming();
        QZSTSplitSurvey s(f.split, QString(), QString(), QString(), QString());
        s.splitExistingLines();
    }
    // Each iteration deletes the files of the one before, so this checks the results of the last
    // iteration.
    if (!linesAsExpected(dir, zrtResults, f.expected, 6))
        state.SkipWithError("lines lost");
    state.SetItemsProcessed(state.iterations() * ZrtFixture::lineCount);
    state.SetBytesProcessed(state.iterations() * QFileInfo(f.split).size());
}

void BM_MawkRouterZrt(benchmark::State& state)
{
    ZrtFixture& f = zrt();
    // A separate directory keeps mawk's files, which have the same names, apart from the
    // splitter's.
    const QString out = f.dir.filePath(QStringLiteral("mawk"));
    QDir().mkpath(out);
    bool ok = f.ok;
    for (auto _ : state) {
        state.PauseTiming();
        removeResults(out, zrtResults, 6);
        state.ResumeTiming();
        // runMawk() stands left of && so that it runs even after an earlier failure; ok then stays
        // false. The time includes starting the mawk process.
        ok = runMawk(zrtRouter, { "dir=" + out }, f.split) && ok;
    }
    if (!ok || !linesAsExpected(out, zrtResults, f.expected, 6))
        state.SkipWithError("mawk failed or lost lines");
    state.SetItemsProcessed(state.iterations() * ZrtFixture::lineCount);
    state.SetBytesProcessed(state.iterations() * QFileInfo(f.split).size());
}

#ifdef GRAVIK_HELPER_FILEWRITER
// The file-writer program grows the split file by 64 KB every 10 ms while the splitter follows
// it; cpu_share is the splitter process's processor time over the wall time.
void BM_QZSTSplitSurveyLive(benchmark::State& state)
{
    ZrtFixture& f = zrt();
    if (!f.ok) {
        state.SkipWithError("cannot write the split file");
        return;
    }
    const QString dir = f.dir.path();
    double lagTotal = 0, lagMax = 0, seconds = 0, cpu = 0;
    std::vector<double> lags;
    bool ok = true;
    for (auto _ : state) {
        removeResults(dir, zrtResults, 6);
        // The splitter starts before the file exists and has to notice its creation as well as its
        // growth.
        QFile::remove(f.live);
        QZSTSplitSurvey s(f.live, QString(), QString(), QString(), QString());
        s.splitExistingLines();
        // The survey object is found by its object name, so renaming it in the splitter needs the
        // same change here.
        auto* watcher = s.findChild<QZFileSurvey*>(QStringLiteral("qzstsplit-survey"));
        // woken 0: the poll alone, the splitter's file-system watch silenced.
        if (!state.range(0))
            for (QFileSystemWatcher* w : s.findChildren<QFileSystemWatcher*>())
                w->blockSignals(true);
        QEventLoop loop;
        // 0 means not finished; it is still 0 after a timeout.
        qint64 doneAt = 0;
        // After each survey round the result sizes are added up and compared with the finish mark.
        // The first round that reaches it sets the time, and !doneAt keeps later rounds from
        // moving it. The loop as context object ends the connection before the captured locals are
        // gone.
        QObject::connect(watcher, &QZFileSurvey::surveyDone, &loop, [&] {
            qint64 size = 0;
            for (const char* r : zrtResults)
                size += QFileInfo(dir + '/' + r).size();
            if (size >= f.liveResultBytes && !doneAt) {
                doneAt = monotonicNs();
                loop.quit();
            }
        });
        QProcess writer;
        const qint64 started = monotonicNs();
        // std::clock() counts the processor time of this process, so the writer's work is not part
        // of cpu_share.
        const std::clock_t cpuStarted = std::clock();
        // The writer sets the pace: 250,000 lines are roughly 8.8 MB, or 135 pieces at 10 ms, so a
        // run takes at least about 1.35 s and lines_per_s cannot rise above some 185,000 however
        // fast the splitter is.
        writer.start(QString::fromLocal8Bit(GRAVIK_HELPER_FILEWRITER),
                     { "file", f.live, "chunk", "65536", "pause", "10", "copy", f.liveSource, "clock", "-" });
        // Gives up after two minutes. The timer call is tied to loop and disappears with it when
        // the splitter was faster.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += double(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
        writer.waitForFinished(-1);
        const qint64 lastWrite = writer.readAllStandardOutput().trimmed().toLongLong();
        // Output that is not a number converts to 0, so a writer that failed to report its clock
        // is caught here together with a timeout.
        if (!doneAt || !lastWrite) {
            ok = false;
            break;
        }
        const double lag = double(doneAt - lastWrite) / 1e6;
        lagTotal += lag;
        lagMax = qMax(lagMax, lag);
        lags.push_back(lag);
        seconds += double(doneAt - started) / 1e9;
        // The registration uses manual time, so this value, from the start of the writer to the
        // last result line, is what the library reports.
        state.SetIterationTime(double(doneAt - started) / 1e9);
    }
    if (!ok) {
        state.SkipWithError("the splitter did not catch up with the writer");
        return;
    }
    state.counters["lines_per_s"] = double(f.liveLines) * double(state.iterations()) / seconds;
    state.counters["lag_ms"] = lagTotal / double(state.iterations());
    state.counters["max_lag_ms"] = lagMax;
    std::sort(lags.begin(), lags.end());
    // Nearest-rank percentile on the sorted lags. With 20 iterations ceil(19.8) is 20, which gives
    // index 19, so p99_lag_ms equals max_lag_ms; they part from 101 iterations on.
    state.counters["p99_lag_ms"] = lags[size_t(std::ceil(0.99 * double(lags.size()))) - 1];
    state.counters["cpu_share"] = cpu / seconds;
    state.SetItemsProcessed(state.iterations() * f.liveLines);
}
#endif

// Input shared by the two .zjt benchmarks: blocks from DB to ED mixed with memory snapshots, and a
// source tree for the file lookup.
struct ZjtFixture
{
    // A lower bound: whole blocks are added until it is reached, and the longest has 17 lines, so
    // the file may end up to 16 lines above it.
    static constexpr int lineCount = 500000;
    ZjtFixture() : dir(benchDir())
    {
        quietTraces();
        split = dir.filePath(QStringLiteral("run.zjt"));
        // The first directory stays empty, so a lookup has to fail there before it can succeed in
        // the second.
        sources = QStringList{ dir.filePath(QStringLiteral("src1")), dir.filePath(QStringLiteral("src2")) };
        ok = QDir().mkpath(sources.at(0)) && QDir().mkpath(sources.at(1) + "/com/acme");
        for (int c = 0; c < 20; ++c)
            ok = ok && writeFile(sources.at(1) + QStringLiteral("/com/acme/C%1.java").arg(c), "class C {}\n");
        QRandomGenerator random(2);
        QByteArray bytes;
        int lines = 0;
        while (lines < lineCount) {
            if (random.bounded(4) == 0) {
                // A memory snapshot.
                bytes += "PC 1 2\n";
                // 0 to 7 records, so a snapshot can consist of its PC line alone.
                const int n = int(random.bounded(8));
                for (int k = 0; k < n; ++k)
                    bytes += "PU " + QByteArray::number(k) + " 4096 \"java.lang.String\"\n";
                bytes += "XX\n";
                lines += n + 2;
                // The closing XX line goes to neither result file. With n = 3 the input grows by 5
                // lines and the memory file by 4.
                expected[1] += n + 1;
                continue;
            }
            // Files exist for C0 to C19 while c reaches 39. For c = 5 the router turns com.acme.C5
            // into com/acme/C5.java, finds it under src2 and writes LK 1; for c = 25 both
            // directories fail and it writes LK 0.
            const int c = int(random.bounded(40));   // half of the classes have a source
            bytes += "DB \"t\"\nSO \"C" + QByteArray::number(c) + ".java\" 1\nIN \"File\" \"C" + QByteArray::number(c) +
                     ".java\"\nIN \"Class\" \"com.acme.C" + QByteArray::number(c) + "\"\nLK 1 2\n";
            const int n = int(random.bounded(12));
            for (int k = 0; k < n; ++k)
                bytes += (k % 3 ? "MS " : "SI ") + QByteArray::number(k) + " \"m" + QByteArray::number(k) + "\"\n";
            bytes += "ED\n";
            lines += n + 6;
            // Five opening lines, n members and ED. The rewriting keeps the count: the router adds
            // a DB line when SO comes first in a block, and here DB does.
            expected[0] += n + 6;
        }
        ok = ok && writeFile(split, bytes);
    }
    QTemporaryDir dir;
    QString split;
    QStringList sources;
    qsizetype expected[2] = {};   // trace and memory-profiling lines
    bool ok = false;
};

ZjtFixture& zjt()
{
    static ZjtFixture f;
    return f;
}

void BM_QZSTSplitJavaPSurveyExistingLines(benchmark::State& state)
{
    ZjtFixture& f = zjt();
    const QString dir = f.dir.path();
    for (auto _ : state) {
        state.PauseTiming();
        removeResults(dir, zjtResults, 2);
        state.ResumeTiming();
        // The splitter gets a pointer to the source list; the list belongs to the fixture, which
        // outlives the splitter.
        QZSTSplitJavaPSurvey s(&f.sources, f.split, QString(), QString(), false, true, false);
        s.splitExistingLines();
    }
    if (!f.ok || !linesAsExpected(dir, zjtResults, f.expected, 2))
        state.SkipWithError("lines lost");
    state.SetItemsProcessed(state.iterations() * ZjtFixture::lineCount);
    state.SetBytesProcessed(state.iterations() * QFileInfo(f.split).size());
}

void BM_MawkRouterZjt(benchmark::State& state)
{
    ZjtFixture& f = zjt();
    const QString out = f.dir.filePath(QStringLiteral("mawk"));
    QDir().mkpath(out);
    bool ok = f.ok;
    for (auto _ : state) {
        state.PauseTiming();
        removeResults(out, zjtResults, 2);
        state.ResumeTiming();
        // The directories travel as one string that the router splits at the colons, so a source
        // path must not contain one.
        ok = runMawk(zjtRouter, { "out=" + out, "dirs=" + f.sources.join(':') }, f.split) && ok;
    }
    if (!ok || !linesAsExpected(out, zjtResults, f.expected, 2))
        state.SkipWithError("mawk failed or lost lines");
    state.SetItemsProcessed(state.iterations() * ZjtFixture::lineCount);
    state.SetBytesProcessed(state.iterations() * QFileInfo(f.split).size());
}

} // namespace

BENCHMARK(BM_QZSTSplitSurveyExistingLines)->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall-clock time is needed here: the work is done in the mawk process, and this process spends
// its time waiting.
BENCHMARK(BM_MawkRouterZrt)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef GRAVIK_HELPER_FILEWRITER
// The count is fixed at 20, and lag percentiles of the two variants rest on equally many samples.
BENCHMARK(BM_QZSTSplitSurveyLive)->ArgName("woken")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
#endif
BENCHMARK(BM_QZSTSplitJavaPSurveyExistingLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MawkRouterZjt)->Unit(benchmark::kMillisecond)->UseRealTime();

GRAVIK_BENCHMARK_MAIN(QCoreApplication)
