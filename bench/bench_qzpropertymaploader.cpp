// Loading a property description of 2,000 properties in 100 groups, beside the same
// description as JSON parsed with QJsonDocument and built into the same tree.

#include "qzlogconsole.h"
#include "qzpropertymap.h"
#include "qzpropertymaploader.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace {

// Compares loading a property tree through QZPropertyMapLoader with building the same tree from
// JSON. On first use description() generates both input files from one pair of loops, so any
// change to a property has to be made in both notations. Each benchmark reads its file, builds the
// tree and deletes it inside the timed loop. The JSON side collects all entries first and links
// children to parents in a second pass.
const char* const kTypes[] = {"Int", "Bool", "LineEdit", "ComboString", "PathBox"};

struct Description
{
    QString resPath;
    QString jsonPath;
};

// The files are written once, on the first call, and reused by later runs.
const Description& description()
{
    static Description d = [] {
        Description out;
        // Static, so that the directory outlives the lambda; as a plain local it would be deleted
        // on return and the paths would lead nowhere.
        static QTemporaryDir dir;
        out.resPath = dir.filePath(QStringLiteral("bench.properties"));
        QByteArray res = "properties = {\n  property = { path = \"root\"; type = \"Group\"; name = \"Root\"; }\n";
        QJsonArray entries;
        // Root must come before the other groups, because buildFromJson() takes the first group it
        // meets as the root.
        entries.append(QJsonObject{{"path", "root"}, {"type", "Group"}, {"name", "Root"}});
        for (int g = 0; g < 100; ++g) {
            const QByteArray gp = "root/group" + QByteArray::number(g);
            res += "  property = { path = \"" + gp + "\"; type = \"Group\"; name = \"Group " + QByteArray::number(g) + "\"; }\n";
            entries.append(QJsonObject{{"path", QString::fromLatin1(gp)}, {"type", "Group"},
                                       {"name", QStringLiteral("Group %1").arg(g)}});
            for (int p = 0; p < 20; ++p) {
                const QByteArray path = gp + "/prop" + QByteArray::number(p);
                // The five types take turns, which gives four properties of each type per group.
                const char* type = kTypes[p % 5];
                res += "  property = { path = \"" + path + "\"; type = \"" + type + "\"; name = \"Property "
                       + QByteArray::number(p) + "\"; whatThis = \"Help text of the property.\"; perlVarName = \"VAR_"
                       + QByteArray::number(g) + "_" + QByteArray::number(p) + "\"; apply = ( \"C\", \"C++\" ); ";
                QJsonObject o{{"path", QString::fromLatin1(path)}, {"type", type},
                              {"name", QStringLiteral("Property %1").arg(p)},
                              {"whatThis", "Help text of the property."},
                              {"perlVarName", QStringLiteral("VAR_%1_%2").arg(g).arg(p)},
                              {"apply", QJsonArray{"C", "C++"}}};
                // Remainders 0 and 3 are the positions of Int and ComboString in kTypes, so
                // reordering that array would put these extra keys on the wrong types.
                if (p % 5 == 0) {
                    res += "min = 0; max = 100; value = 5; ";
                    o.insert("min", 0);
                    o.insert("max", 100);
                    o.insert("value", 5);
                } else if (p % 5 == 3) {
                    res += "content = ( \"One\", \"1\", \"Two\", \"2\" ); ";
                    o.insert("content", QJsonArray{"One", "1", "Two", "2"});
                }
                res += "}\n";
                entries.append(o);
            }
        }
        res += "}\n";
        QFile f(out.resPath);
        // Both files are closed by their destructors when the lambda ends, so the data is complete
        // before a benchmark opens them.
        if (f.open(QIODevice::WriteOnly))
            f.write(res);
        out.jsonPath = dir.filePath(QStringLiteral("bench.json"));
        QFile j(out.jsonPath);
        if (j.open(QIODevice::WriteOnly))
            j.write(QJsonDocument(QJsonObject{{"properties", entries}}).toJson(QJsonDocument::Indented));
        return out;
    }();
    return d;
}

// Maps the names used in "apply" to mask bits.
const QMap<QString, int> kFilters{{"C", 0x1}, {"C++", 0x2}, {"ADA", 0x4}, {"JAVA", 0x8}};
// Bit ranges that are restricted independently of one another; the four filter bits all lie in the
// first, 0xF.
const QList<unsigned> kGroups{0xFu, 0xFFFF00u, 0x70000000u};

// The JSON peer: the same tree out of the same kinds, with the same keys applied.
QZPropertyMapGroup* buildFromJson(const QByteArray& json)
{
    // Input that does not parse ends up as an empty array, and the function then returns null.
    const QJsonArray entries = QJsonDocument::fromJson(json).object().value("properties").toArray();
    QZPropertyMapGroup* root = nullptr;
    QHash<QString, QZPropertyGroup*> groups;
    QList<QPair<QString, QZProperty*>> pending;
    for (const QJsonValue& v : entries) {
        const QJsonObject o = v.toObject();
        const QString path = o.value("path").toString();
        const QString type = o.value("type").toString();
        const QString name = path.section('/', -1);
        QZProperty* p = nullptr;
        if (type == "Group") {
            auto* g = new QZPropertyMapGroup(name);
            groups.insert(path, g);
            if (!root)
                root = g;
            p = g;
        } else if (type == "Int") {
            auto* i = new QZPropertyMapInt(name);
            i->setMin(o.value("min").toInt());
            // A missing maximum becomes -1, while a missing minimum becomes 0.
            i->setMax(o.value("max").toInt(-1));
            p = i;
        } else if (type == "Bool") {
            p = new QZPropertyMapBool(name);
        } else if (type == "LineEdit") {
            p = new QZPropertyMapLineEdit(name);
        } else if (type == "ComboString") {
            auto* c = new QZPropertyMapComboString(name);
            const QJsonArray content = o.value("content").toArray();
            // Items come in pairs, and a last one without a partner is left out. The content One,
            // 1, Two, 2 gives two insertItem() calls.
            for (int k = 0; k + 1 < content.size(); k += 2)
                c->insertItem(content.at(k).toString(), content.at(k + 1).toString());
            p = c;
        } else {
            p = new QZPropertyMapPathBox(name);
        }
        p->setLabel(o.value("name").toString());
        p->setWhatThis(o.value("whatThis").toString());
        p->setPerlVarName(o.value("perlVarName").toString());
        // Only groups that share a bit with "apply" are narrowed. C and C++ give bits 0x3, which
        // touch 0xF alone, so a mask of 0xFFFFFFFF becomes 0xFFFFFFF3 and the other two ranges
        // stay as they were. An unknown name adds no bit, and with no bits at all the mask is not
        // touched.
        uint bits = 0;
        for (const QJsonValue& a : o.value("apply").toArray())
            bits |= uint(kFilters.value(a.toString()));
        if (bits) {
            uint mask = p->mask();
            for (unsigned g : kGroups) {
                if (g & bits)
                    mask = (mask & ~g) | bits;
            }
            p->setMask(mask);
        }
        // Without the key the property keeps the default it was constructed with.
        if (o.contains("value"))
            p->setDefaultValue(o.value("value").toVariant());
        // Remembers the parent path, "root/group3" for "root/group3/prop4". Linking waits until
        // all entries are read, so a child may be listed before its group.
        if (p != root)
            pending.append({path.section('/', 0, -2), p});
    }
    // Every parent path must belong to an entry of type Group, as the lookup yields a null pointer
    // for an unknown one.
    for (const auto& e : pending)
        groups.value(e.first)->addChild(e.second);
    return root;
}

void BM_LoaderDescription(benchmark::State& state)
{
    const Description& d = description();
    QString sink;
    QTextStream out(&sink);
    QZLogConsole monitor(&out, &out);
    QZPropertyMapLoader loader;
    for (auto _ : state) {
        QZPropertyMapGroup* root = loader.load(d.resPath, kFilters, kGroups, &monitor);
        if (!root || monitor.errorCount())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(root);
        // The tree belongs to the caller. Its deletion is timed, here and in the JSON benchmark
        // alike.
        delete root;
    }
    // Counts the 100 x 20 properties; the root and the 100 groups are left out.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_LoaderDescription)->Unit(benchmark::kMillisecond);

void BM_JsonDescription(benchmark::State& state)
{
    const Description& d = description();
    for (auto _ : state) {
        // Opening and reading are timed as well, because the loader is also given just a path.
        QFile f(d.jsonPath);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("no JSON file");
        QZPropertyMapGroup* root = buildFromJson(f.readAll());
        benchmark::DoNotOptimize(root);
        delete root;
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_JsonDescription)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
