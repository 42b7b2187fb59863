// The metric queries over 200 generated metric files (each: 5 classes of 10 methods, two of
// them defined outside their class, and 20 functions; 10 metrics a unit): building a query
// (parse, build, completion, Stroud number) beside the bare DOM parse of the same files
// (QDomDocument::setContent) and xmllint --noout on them, and 20,000 getVgValue lookups beside
// a QHash of (file, line). The query's texts are checked against a golden file first.

#include "benchmain.h"
#include "benchxml.h"
#include "qmetelement.h"
#include "qmetquery.h"
#include "qmettree.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>

namespace {

// Writes a repeatable set of metric files and times QMetQuery on them against plainer ways of
// reading or looking up the same data. The Fixture records the source file and line of each unit
// while it writes, and that list later drives both the text comparison and the lookups. Before a
// build is timed, goldenTexts() compares what the query answers with a stored file, so a fast but
// wrong query gives an error and not a time. Both lookup benchmarks draw the same keys in the same
// order, because each draw starts from the same seed.
const int kFiles = 200;
const int kClasses = 5;
const int kMethods = 10;
// The last two methods of a class, 8 and 9, are the ones written outside it.
const int kOutside = 2;
const int kFunctions = 20;
const int kLookups = 20000;
const char* const kUnitKeys[] = {"VG", "Statements", "NestedLevel", "EXTCOMPCALL", "EXTVARUSE",
                                 "UnitLines", "n1", "n2", "N1", "N2"};
// The first four are written as whole numbers, so the order matters to the test on k in the
// Fixture.
const char* const kFileKeys[] = {"Lines", "Src1", "Src2", "Blank", "N1", "N2", "n1", "n2", "N1_N2", "Volume",
                                 "Difficulty", "Effort"};

// A fixed pseudo-random sequence, so that every run measures the same files.
struct Sequence
{
    quint32 state = 12345;
    // A linear congruential step modulo 2^32; the shift drops the low bits, which repeat soonest.
    // bound must not be 0. From the seed 12345 the state becomes 3554416254, shifted 13884438, so
    // next(5000) gives 4438 and the Lines value of mod0.cpp is 100 + 4438 = 4538.
    quint32 next(quint32 bound)
    {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    }
};

QByteArray metric(const char* key, const QByteArray& value)
{
    return QByteArray("<METRIC Key=\"") + key + "\" Value=\"" + value + "\"/>";
}

QByteArray unitMetrics(Sequence& s)
{
    QByteArray out = "<METRICS>";
    // Values from 1 to 40, never 0.
    for (const char* key : kUnitKeys)
        out += metric(key, QByteArray::number(1 + s.next(40)));
    return out + "</METRICS>";
}

struct Fixture
{
    std::unique_ptr<QTemporaryDir> dir;
    QStringList files;
    // 5 * 10 methods and 20 functions make 70 units a file, 14,000 in all. The classes themselves
    // are not in the list.
    QList<QPair<QString, int>> units; // source file and unit line of every unit
    qint64 bytes = 0;

    Fixture()
    {
        dir = std::make_unique<QTemporaryDir>();
        Sequence s;
        for (int f = 0; f < kFiles; ++f) {
            const QByteArray name = "mod" + QByteArray::number(f) + ".cpp";
            QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FILE Name=\"" + name
                + "\" Dir=\"/bench/src\" Line=\"1\">\n <METRICS>";
            for (int k = 0; k < int(std::size(kFileKeys)); ++k) {
                // Line counts are whole numbers, the others decimals.
                QByteArray value = QByteArray::number(100 + s.next(5000));
                if (k >= 4)
                    value += "." + QByteArray::number(s.next(100));
                text += metric(kFileKeys[k], value);
            }
            text += "</METRICS>\n <ITEMS>\n";
            int line = 10;
            QByteArray outside;
            for (int c = 0; c < kClasses; ++c) {
                const QByteArray klass = "Class" + QByteArray::number(f) + "_" + QByteArray::number(c);
                text += "  <CLASS Name=\"" + klass + "\" Line=\"" + QByteArray::number(line++) + "\">\n   <ITEMS>\n";
                for (int m = 0; m < kMethods; ++m) {
                    const QByteArray element = "<METHOD Name=\"method" + QByteArray::number(m) + "\" Line=\"";
                    // Methods written outside get 5000 added, which keeps them clear of all the
                    // other lines: method8 of class 0 is at 5000 + 67 = 5067.
                    const int at = m < kMethods - kOutside ? line : 5000 + line;
                    // The Class attribute names the owner, and for a method outside the CLASS
                    // element it is the only link to it.
                    const QByteArray unit = element + QByteArray::number(at) + "\" Class=\"" + klass + "\">"
                        + unitMetrics(s) + "</METHOD>\n";
                    if (m < kMethods - kOutside)
                        text += "    " + unit;
                    else
                        outside += "  " + unit;
                    units << qMakePair(QString::fromLatin1(name), at);
                    line += 7;
                }
                text += "   </ITEMS>\n  </CLASS>\n";
            }
            // After the last class element, so these methods are direct children of the file.
            text += outside;
            for (int u = 0; u < kFunctions; ++u) {
                text += "  <FUNCTION Name=\"function" + QByteArray::number(u) + "\" Line=\"" + QByteArray::number(line)
                    + "\">" + unitMetrics(s) + "</FUNCTION>\n";
                units << qMakePair(QString::fromLatin1(name), line);
                line += 9;
            }
            text += " </ITEMS>\n</FILE>\n";
            const QString path = dir->filePath(QString::fromLatin1(name) + QStringLiteral(".met"));
            QFile out(path);
            // The file is closed when out leaves scope at the end of this round, before a query
            // reads it.
            out.open(QIODevice::WriteOnly);
            out.write(text);
            bytes += text.size();
            files << path;
        }
    }

    // Every text the query gives for the files and the units, one line each.
    QByteArray texts(QMetQuery& q) const
    {
        QByteArray out;
        for (int f = 0; f < kFiles; ++f) {
            const QString name = QStringLiteral("mod%1.cpp").arg(f);
            out += QStringLiteral("%1|%2|%3|%4|%5|%6\n")
                       .arg(name, q.getSourceLinesValue(name), q.getSizeValue(name), q.getDifficultyValue(name),
                            q.getTotalStatementsValue(name), q.getVgSumValue(name))
                       .toUtf8();
        }
        // The class lines, whose values are complete-class sums.
        for (const QMetElement* file : std::as_const(*q.tree->root->childElements))
            for (const QMetElement* e : std::as_const(*file->childElements))
                if (e->kind == QLatin1String("CLASS"))
                    out += QStringLiteral("%1:%2|%3|%4|%5\n")
                               .arg(file->name, e->line, q.getVgValue(file->name, e->line.toInt()),
                                    q.getStatementsValue(file->name, e->line.toInt()),
                                    q.getNestedValue(file->name, e->line.toInt()))
                               .toUtf8();
        for (const auto& [file, line] : units)
            out += QStringLiteral("%1:%2|%3|%4|%5|%6|%7\n")
                       .arg(file)
                       .arg(line)
                       .arg(q.getVgValue(file, line), q.getStatementsValue(file, line), q.getNestedValue(file, line),
                            q.getExtCompCallValue(file, line), q.getExtVarUseValue(file, line))
                       .toUtf8();
        return out;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The golden file holds the texts of the first files and a hash of all texts; with
// GRAVIK_WRITE_GOLDEN set it is written instead.
bool goldenTexts(QString& why)
{
    Fixture& f = fixture();
    // A query of its own, so the comparison leaves nothing behind in the one that is timed.
    QMetQuery q(f.files);
    const QByteArray all = f.texts(q);
    QByteArray golden;
    // Matches mod0.cpp to mod4.cpp but not mod10.cpp, as one digit must be followed by .cpp. A |
    // follows the name in a file's line and a : in the line of a class or unit.
    static const QRegularExpression firstFiles(QStringLiteral("^mod[0-4]\\.cpp[|:]"));
    for (const QByteArray& line : all.split('\n'))
        if (firstFiles.match(QString::fromUtf8(line)).hasMatch())
            golden += line + '\n';
    // Covers the other 195 files too: a change in mod150.cpp alters only this line, while one in
    // mod3.cpp also shows in readable text.
    golden += "sha256 " + QCryptographicHash::hash(all, QCryptographicHash::Sha256).toHex() + '\n';
    const QString path = QStringLiteral(GRAVIK_SOURCE_DIR "/bench/golden/bench_qmetquery.txt");
    QFile file(path);
    // Writing replaces the comparison, so such a run passes whatever the texts are.
    if (!qEnvironmentVariableIsEmpty("GRAVIK_WRITE_GOLDEN")) {
        file.open(QIODevice::WriteOnly);
        file.write(golden);
        return true;
    }
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != golden) {
        why = QStringLiteral("the query texts differ from %1").arg(path);
        return false;
    }
    return true;
}

void counters(benchmark::State& state)
{
    state.counters["files"] = kFiles;
    state.counters["units"] = double(fixture().units.size());
    state.counters["bytes"] = double(fixture().bytes);
}

void BM_QMetQueryBuild(benchmark::State& state)
{
    Fixture& f = fixture();
    QString why;
    // Checked before the loop, so the comparison is not part of the time.
    if (!goldenTexts(why)) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    for (auto _ : state) {
        auto query = std::make_unique<QMetQuery>(f.files);
        benchmark::DoNotOptimize(query->tree->root);
        // Destroying the tree is kept out of the time; the loop measures construction alone.
        state.PauseTiming();
        query.reset();
        state.ResumeTiming();
    }
    counters(state);
}

void BM_DomSetContent(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const QString& path : std::as_const(f.files)) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            QDomDocument doc;
            benchmark::DoNotOptimize(doc.setContent(&file));
        }
    }
    counters(state);
}

void BM_XmllintNoout(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        if (!xmllintNoout(f.files))
            state.SkipWithError("xmllint failed");
    counters(state);
}

QList<QPair<QString, int>> lookups()
{
    Fixture& f = fixture();
    Sequence s;
    QList<QPair<QString, int>> out;
    for (int i = 0; i < kLookups; ++i)
        out << f.units.at(int(s.next(quint32(f.units.size()))));
    return out;
}

void BM_GetVgValue(benchmark::State& state)
{
    // Built once before the loop; an iteration is all 20,000 lookups, not one.
    QMetQuery query(fixture().files);
    const QList<QPair<QString, int>> keys = lookups();
    for (auto _ : state)
        for (const auto& [file, line] : keys)
            benchmark::DoNotOptimize(query.getVgValue(file, line));
    state.counters["lookups"] = kLookups;
}

// The peer: the same texts from a hash of (file, line).
void BM_QHashFileLine(benchmark::State& state)
{
    QMetQuery query(fixture().files);
    QHash<QPair<QString, int>, QString> table;
    for (const auto& unit : std::as_const(fixture().units))
        table.insert(unit, query.getVgValue(unit.first, unit.second));
    const QList<QPair<QString, int>> keys = lookups();
    for (auto _ : state)
        for (const auto& key : keys)
            benchmark::DoNotOptimize(table.value(key));
    state.counters["lookups"] = kLookups;
}

BENCHMARK(BM_QMetQueryBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DomSetContent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmllintNoout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetVgValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QHashFileLine)->Unit(benchmark::kMillisecond);

} // namespace

GRAVIK_BENCHMARK_MAIN(QCoreApplication)
