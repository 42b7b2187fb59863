// Writing and reading back a store of 2,000 mixed properties: the serializer through Qt's DOM,
// beside a QJsonObject round trip and QSettings in INI format.

#include "qzpropertymap.h"
#include "qzpropertyserializer.h"
#include "qzpropertystore.h"

#include <QDomDocument>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace {

// Fills one property store and a matching property tree, then times three round trips of the
// values into a fresh store: through XML and Qt's DOM, through compact JSON, and through an INI
// file. The source store and tree are created once and shared by all runs, so a benchmark must
// leave them as it found them. Only the DOM benchmark uses the tree; the other two go by the names
// in the store.
struct Fixture
{
    QZPropertyMapGroup root{"root"};
    QZPropertyStore store;
    Fixture()
    {
        for (int g = 0; g < 100; ++g) {
            auto* group = new QZPropertyMapGroup(QStringLiteral("g%1").arg(g));
            root.addChild(group);
            for (int p = 0; p < 20; ++p) {
                // The group number is part of the name because the store is addressed by name
                // alone; "p1" to "p20" would collide between groups.
                const QString name = QStringLiteral("p%1_%2").arg(g).arg(p);
                // Four kinds in turn, which makes 500 properties of each.
                switch (p % 4) {
                case 0:
                    group->addChild(new QZPropertyMapInt(name));
                    // Differs for every Int property: group 12, property 4 holds 1204.
                    store.setProperty(name, g * 100 + p);
                    break;
                case 1:
                    group->addChild(new QZPropertyMapBool(name));
                    store.setProperty(name, p % 3 == 0);
                    break;
                case 2:
                    group->addChild(new QZPropertyMapLineEdit(name));
                    // Contains characters that XML must escape, and a comma, which QSettings has
                    // to quote so as not to read a list.
                    store.setProperty(name, QStringLiteral("text, with <markup> & more = %1").arg(p));
                    break;
                default:
                    group->addChild(new QZPropertyMapListBox(name));
                    // The comma inside the second item must not be mistaken for a separator
                    // between items.
                    store.setProperty(name, QStringList{"src/a.c", "src/b,c.c", "inc"});
                    break;
                }
            }
        }
        root.setPropertyStore(&store);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_SerializerDomRoundTrip(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QString text;
        QTextStream ts(&text);
        QZPropertySerializer().write(&f.store, &f.root, QStringLiteral("configuration"), ts, 0);
        // Moves anything the stream still buffers into the string before it is parsed.
        ts.flush();
        QDomDocument doc;
        doc.setContent(text);
        QZPropertyStore fresh;
        QZPropertySerializer().read(&fresh, &f.root, doc.documentElement());
        // The 2000 are the 100 x 20 leaf properties; a value that was not written or not read back
        // lowers the number.
        if (fresh.propertyNames().size() != 2000)
            state.SkipWithError("lost values");
        benchmark::DoNotOptimize(fresh);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_SerializerDomRoundTrip)->Unit(benchmark::kMillisecond);

void BM_JsonObjectRoundTrip(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QJsonObject o;
        // JSON has fewer types than QVariant: a string list is stored as an array and comes back
        // as a list of variants.
        for (const QString& n : f.store.propertyNames())
            o.insert(n, QJsonValue::fromVariant(f.store.property(n)));
        const QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Compact);
        const QJsonObject back = QJsonDocument::fromJson(bytes).object();
        QZPropertyStore fresh;
        for (auto it = back.constBegin(); it != back.constEnd(); ++it)
            fresh.setProperty(it.key(), it.value().toVariant());
        benchmark::DoNotOptimize(fresh);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_JsonObjectRoundTrip)->Unit(benchmark::kMillisecond);

void BM_SettingsIniRoundTrip(benchmark::State& state)
{
    Fixture& f = fixture();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ini"));
    for (auto _ : state) {
        {
            // The inner block destroys the writer, whose destructor writes out pending changes,
            // before the reader is opened on the same path.
            QSettings ini(path, QSettings::IniFormat);
            for (const QString& n : f.store.propertyNames())
                ini.setValue(n, f.store.property(n));
        }
        QSettings back(path, QSettings::IniFormat);
        QZPropertyStore fresh;
        for (const QString& k : back.allKeys())
            fresh.setProperty(k, back.value(k));
        benchmark::DoNotOptimize(fresh);
        // Lets the next iteration begin without a file, so that it does not merge into old values.
        QFile::remove(path);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_SettingsIniRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
