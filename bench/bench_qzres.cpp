// Reading (from files) and writing resource files of 100 KB to 10 MB, beside QSettings (IniFormat)
// and QJsonDocument on the same content; path search beside a QJsonObject lookup chain.

#include "benchmain.h"
#include "qzres.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <sstream>

namespace {

// Groups of entries with ints, floats, strings, identifiers, colours and lists, about `bytes` long.
struct Content
{
    // The resource and JSON texts are held in memory as well as on disk, because the write
    // benchmarks parse from memory and the rates need the lengths. For the INI form just the path
    // is kept.
    QByteArray res;
    QByteArray json;
    QString ini;
    QByteArray resPath;
    QString jsonPath;
};

// Appends whole groups to the three forms in step until the resource text reaches the requested
// length, so it overshoots by less than one group. The JSON and INI files hold the same values but
// come out at other sizes, which is why each benchmark computes its byte rate from the size of its
// own format.
Content makeContent(size_t bytes)
{
    Content c;
    QJsonObject root;
    // The destructor of QTemporaryDir would remove the directory along with the three files that
    // the returned paths name.
    QTemporaryDir* dir = new QTemporaryDir; // kept for the process
    c.ini = dir->filePath(QStringLiteral("bench.ini"));
    QSettings ini(c.ini, QSettings::IniFormat);
    int g = 0;
    while (size_t(c.res.size()) < bytes) {
        const QString gname = QStringLiteral("group%1").arg(g);
        c.res += "group" + QByteArray::number(g) + " = {\n";
        QJsonObject jg;
        ini.beginGroup(gname);
        for (int e = 0; e < 20; ++e) {
            const QByteArray k = "entry" + QByteArray::number(e);
            // With 20 entries a group, each of the five kinds occurs four times. In group 3,
            // entry5 takes case 0 and gets 3 * 100 + 5 = 305 in all three forms.
            switch (e % 5) {
            case 0:
                c.res += "  " + k + " = " + QByteArray::number(g * 100 + e) + ";\n";
                jg.insert(QString::fromLatin1(k), g * 100 + e);
                ini.setValue(QString::fromLatin1(k), g * 100 + e);
                break;
            case 1:
                c.res += "  " + k + " = 3.25;\n";
                jg.insert(QString::fromLatin1(k), 3.25);
                ini.setValue(QString::fromLatin1(k), 3.25);
                break;
            case 2:
                c.res += "  " + k + " = \"some text value number " + QByteArray::number(e) + "\";\n";
                jg.insert(QString::fromLatin1(k), QStringLiteral("some text value number %1").arg(e));
                ini.setValue(QString::fromLatin1(k), QStringLiteral("some text value number %1").arg(e));
                break;
            case 3:
                c.res += "  " + k + " = ( 1, 2, 3, 4 );\n";
                jg.insert(QString::fromLatin1(k), QJsonArray{1, 2, 3, 4});
                ini.setValue(QString::fromLatin1(k), QVariantList{1, 2, 3, 4});
                break;
            // A bare word in the resource text; JSON and INI have no such type, so they store it
            // as a string.
            default:
                c.res += "  " + k + " = identifier_value;\n";
                jg.insert(QString::fromLatin1(k), QStringLiteral("identifier_value"));
                ini.setValue(QString::fromLatin1(k), QStringLiteral("identifier_value"));
            }
        }
        ini.endGroup();
        c.res += "}\n";
        root.insert(gname, jg);
        ++g;
    }
    ini.sync();
    c.json = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // Kept as encoded bytes because QZRes::read is given a char pointer, while QFile takes the
    // QString form.
    c.resPath = QFile::encodeName(dir->filePath(QStringLiteral("bench.res")));
    c.jsonPath = dir->filePath(QStringLiteral("bench.json"));
    // Both files are flushed and closed by their destructors when the function returns, before a
    // benchmark opens them.
    QFile r(QString::fromLocal8Bit(c.resPath));
    r.open(QIODevice::WriteOnly);
    r.write(c.res);
    QFile j(c.jsonPath);
    j.open(QIODevice::WriteOnly);
    j.write(c.json);
    return c;
}

// Builds the content for a size at the first request and shares it afterwards. The benchmarks call
// it ahead of their timed loops, so generation is not measured. References stay valid when other
// sizes are added, since std::map does not move its elements.
const Content& content(size_t bytes)
{
    static std::map<size_t, Content> cache;
    auto it = cache.find(bytes);
    if (it == cache.end())
        it = cache.emplace(bytes, makeContent(bytes)).first;
    return it->second;
}

// The high-water mark of the whole process, in kilobytes on Linux. It never falls, so the figure
// for one benchmark includes the peaks of those that ran before it; order and filters affect how
// it reads.
long peakRssKb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void quiet(const char*, int, int, const QString&) {}

void BM_QZResRead(benchmark::State& state)
{
    const Content& c = content(size_t(state.range(0)));
    QZRes::setErrorHandler(quiet);
    // One pass covers opening the file, parsing it and deleting the result.
    for (auto _ : state) {
        QZRes* r = QZRes::read(c.resPath.constData(), false);
        benchmark::DoNotOptimize(r);
        delete r;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * c.res.size());
    state.counters["peakRSS_MB"] = double(peakRssKb()) / 1024.0;
}

void BM_QZResWrite(benchmark::State& state)
{
    const Content& c = content(size_t(state.range(0)));
    // The const_cast only satisfies the signature of fmemopen: mode "r" never writes to the cached
    // text. The tree is parsed once here, outside the timing, and the stream can be closed as soon
    // as read has returned.
    FILE* f = fmemopen(const_cast<char*>(c.res.constData()), size_t(c.res.size()), "r");
    QZRes* r = QZRes::read(f, "bench.res", false);
    std::fclose(f);
    for (auto _ : state) {
        // A new stream for each pass keeps the output from piling up. The str() call copies the
        // text, and that copy is part of the measured time.
        std::ostringstream os;
        QZRes::writeChain(os, r);
        benchmark::DoNotOptimize(os.str().size());
    }
    delete r;
    // The rate counts the length of the source text, not of the text written.
    state.SetBytesProcessed(int64_t(state.iterations()) * c.res.size());
}

void BM_JsonRead(benchmark::State& state)
{
    const Content& c = content(size_t(state.range(0)));
    for (auto _ : state) {
        // Opening and reading the file belong to the timed pass, to match QZRes::read, which is
        // given a path.
        QFile f(c.jsonPath);
        f.open(QIODevice::ReadOnly);
        QJsonDocument d = QJsonDocument::fromJson(f.readAll());
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * c.json.size());
    state.counters["peakRSS_MB"] = double(peakRssKb()) / 1024.0;
}

void BM_JsonWrite(benchmark::State& state)
{
    const Content& c = content(size_t(state.range(0)));
    const QJsonDocument d = QJsonDocument::fromJson(c.json);
    // Writes the indented form, while the byte rate below is based on the compact text that was
    // parsed.
    for (auto _ : state)
        benchmark::DoNotOptimize(d.toJson(QJsonDocument::Indented));
    state.SetBytesProcessed(int64_t(state.iterations()) * c.json.size());
}

void BM_QSettingsIniRead(benchmark::State& state)
{
    const Content& c = content(size_t(state.range(0)));
    const qint64 size = QFileInfo(c.ini).size();
    for (auto _ : state) {
        QSettings s(c.ini, QSettings::IniFormat);
        benchmark::DoNotOptimize(s.childGroups().size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

// Path search: group g holding n entries; the last one is looked up.
void BM_QZResSearch(benchmark::State& state)
{
    const int n = int(state.range(0));
    QByteArray text = "top = {\n inner = {\n";
    for (int i = 0; i < n; ++i)
        text += "  e" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
    text += " }\n}\n";
    FILE* f = fmemopen(text.data(), size_t(text.size()), "r");
    QZRes* r = QZRes::read(f, "s.res", false);
    std::fclose(f);
    // For n = 10 the entries are e0 to e9 and the path is "top.inner.e9". It is built before the
    // loop, so string building is not timed.
    const QByteArray path = "top.inner.e" + QByteArray::number(n - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(r->search(path.constData()));
    delete r;
}

// Looks up the same last entry as BM_QZResSearch in objects nested the same way, one value() call
// per level. The key is prepared beforehand, as the search path is there.
void BM_JsonLookup(benchmark::State& state)
{
    const int n = int(state.range(0));
    QJsonObject inner;
    for (int i = 0; i < n; ++i)
        inner.insert(QStringLiteral("e%1").arg(i), i);
    QJsonObject top{{QStringLiteral("inner"), inner}};
    QJsonObject root{{QStringLiteral("top"), top}};
    const QString key = QStringLiteral("e%1").arg(n - 1);
    for (auto _ : state) {
        const QJsonValue v = root.value(QLatin1String("top")).toObject().value(QLatin1String("inner")).toObject().value(key);
        benchmark::DoNotOptimize(v);
    }
}

} // namespace

// The arguments are byte counts: 100 << 10 is 102,400, 1 << 20 is 1,048,576 and 10 << 20 is
// 10,485,760. The five benchmarks in this group must use the same sizes to share the cached
// content and stay comparable.
BENCHMARK(BM_QZResRead)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonRead)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSettingsIniRead)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QZResWrite)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonWrite)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
// Here the argument is the number of entries in the inner group, raised tenfold each time to show
// how lookup cost grows with it.
BENCHMARK(BM_QZResSearch)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_JsonLookup)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

GRAVIK_BENCHMARK_MAIN(QCoreApplication)
