// Matching 10^6 string items against 3 filters of 2 groups and 3 expressions each, through the
// filter manager, beside the same tests written directly as QRegularExpression matches.

#include "qzfileutil.h"
#include "qzfiltersmgr.h"
#include "testfilters.h"

#include <QRegularExpression>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Counts how many generated paths pass a set of filters, once through the filter manager and once
// through plain regular expressions built from the same table. The table defs feeds both sides:
// makeManager() turns it into filter objects, makeDirect() into a flat list of expression groups.
// Both counts walk the same item list, and the manager benchmark first demands that they agree, so
// the two timings stand for equal work.
constexpr int itemCount = 1000000;

const QStringList& items()
{
    // Built once and shared by all counts. The parts cycle at different lengths, which mixes the
    // combinations: item 1234 has root 1, module 4, file 234 and extension (1234 / 7) % 6 = 2,
    // giving "lib/module4/file234.cpp".
    static const QStringList list = [] {
        const char* const exts[] = {"c", "h", "cpp", "java", "adb", "H"};
        const char* const roots[] = {"src", "lib", "test"};
        QStringList l;
        l.reserve(itemCount);
        for (int i = 0; i < itemCount; ++i)
            l << QStringLiteral("%1/module%2/file%3.%4")
                     .arg(QLatin1String(roots[i % 3]))
                     .arg(i % 10)
                     .arg(i % 1000)
                     .arg(QLatin1String(exts[(i / 7) % 6]));
        return l;
    }();
    return list;
}

// One expression of the table. The text is read as a wildcard or as a regular expression depending
// on the filter that holds it, and is converted as Latin-1.
struct ExprDef
{
    unsigned type;
    const char* text;
    bool caseSensitive;
};

// With all set, the three expressions must all match, otherwise one is enough; invert then
// reverses the outcome.
struct GroupDef
{
    bool all;
    bool invert;
    ExprDef exprs[3];
};

// The wildcard flag covers both groups, so the syntax of all six expressions must fit it.
struct FilterDef
{
    bool wildcard;
    GroupDef name;
    GroupDef text;
};

const FilterDef defs[3] = {
    {true,
     {true, false, {{TestFilterExpr::NameIs, "src/*", true}, {TestFilterExpr::NameContains, "module1", true},
                    {TestFilterExpr::NameContains, "file?7", true}}},
     {true, false, {{TestFilterExpr::Matches, "*.H", false}, {TestFilterExpr::Matches, "test/*", true},
                    {TestFilterExpr::Matches, "*file*", true}}}},
    {false,
     {false, false, {{TestFilterExpr::NameIs, "src/module[0-4]/.*", true},
                     {TestFilterExpr::NameContains, "file1[0-9]{2}\\.", true},
                     {TestFilterExpr::NameContains, "^lib/module7", true}}},
     {true, false, {{TestFilterExpr::Matches, ".*\\.c(pp)?", true}, {TestFilterExpr::Matches, "test/.*", true},
                    {TestFilterExpr::Matches, ".*file\\d+\\..*", true}}}},
    {true,
     {false, true, {{TestFilterExpr::NameContains, "module", true}, {TestFilterExpr::NameIs, "*.java", true},
                    {TestFilterExpr::NameContains, "9", true}}},
     {false, false, {{TestFilterExpr::Matches, "*/file1??.*", true}, {TestFilterExpr::Matches, "LIB/MODULE3/*", false},
                     {TestFilterExpr::Matches, "*.cpp", true}}}},
};

// Expects an empty group, since it adds the three expressions to whatever is there.
void fillGroup(QZFilterExprGroup* g, const GroupDef& def)
{
    g->all = def.all;
    g->invert = def.invert;
    for (const ExprDef& e : def.exprs)
        TestFilter::addExpr(g, e.type, QString::fromLatin1(e.text), e.caseSensitive);
}

// The caller takes over the returned manager; the benchmark holds it in a unique_ptr.
TestFiltersMgr* makeManager()
{
    auto* mgr = new TestFiltersMgr();
    for (const FilterDef& def : defs) {
        auto* f = new TestFilter(QStringLiteral("f"), true);
        f->wildcard = def.wildcard;
        fillGroup(f->nameGroup(), def.name);
        fillGroup(f->textGroup(), def.text);
        mgr->filters.append(f);
    }
    return mgr;
}

// The peer: every expression as a ready QRegularExpression, combined the same way.
struct DirectGroup
{
    bool all;
    bool invert;
    std::vector<QRegularExpression> rx;

    // Stops at the first expression that settles the result: a miss when all are required, a hit
    // when one is enough. In the third filter's name group (any, inverted) every item contains
    // "module", so the first expression hits and the result is !invert, false. With no
    // expressions, an "all" group counts as matched and an "any" group as unmatched, before
    // inversion.
    bool match(const QString& s) const
    {
        for (const QRegularExpression& r : rx) {
            const bool m = r.match(s).hasMatch();
            if (all && !m)
                return invert;
            if (!all && m)
                return !invert;
        }
        return all ? !invert : invert;
    }
};

std::vector<DirectGroup> makeDirect()
{
    std::vector<DirectGroup> groups;
    for (const FilterDef& def : defs) {
        // Name and text groups go into the list as equals, six in total, because an item passes as
        // soon as one group accepts it.
        for (const GroupDef* g : {&def.name, &def.text}) {
            DirectGroup d{g->all, g->invert, {}};
            for (const ExprDef& e : g->exprs) {
                const QString text = QString::fromLatin1(e.text);
                const Qt::CaseSensitivity cs = e.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
                // NameContains may match anywhere in the string; the other types must cover all of
                // it.
                const bool anchored = e.type != TestFilterExpr::NameContains;
                QRegularExpression rx;
                if (def.wildcard) {
                    rx = QZFileUtil::wildcardToRegularExpression(text, cs, anchored);
                } else {
                    // The non-capturing group keeps an alternation inside both anchors. Without
                    // it, a|b would become \Aa|b\z, where each anchor binds to one branch only.
                    rx.setPattern(anchored ? QStringLiteral("\\A(?:%1)\\z").arg(text) : text);
                    if (cs == Qt::CaseInsensitive)
                        rx.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
                }
                // Compiles the pattern now, so that the first match does not carry that cost.
                rx.optimize();
                d.rx.push_back(rx);
            }
            groups.push_back(d);
        }
    }
    return groups;
}

int directCount(const std::vector<DirectGroup>& groups)
{
    int passed = 0;
    for (const QString& s : items()) {
        for (const DirectGroup& g : groups) {
            if (g.match(s)) {
                ++passed;
                // An item accepted by several groups is still counted once.
                break;
            }
        }
    }
    return passed;
}

int managerCount(QZFiltersMgr* mgr)
{
    int passed = 0;
    for (const QString& s : items()) {
        // match() takes a pointer to a non-const string, but the list is shared by all counts, so
        // the call must leave the text unchanged.
        if (mgr->match(const_cast<QString*>(&s), nullptr))
            ++passed;
    }
    return passed;
}

void BM_FiltersMgrMatch(benchmark::State& state)
{
    std::unique_ptr<TestFiltersMgr> mgr(makeManager());
    // Runs before the timing loop, which also means that the item list is already built when
    // timing starts. A mismatch ends the whole program, since comparing times of different results
    // would mean nothing.
    const int expected = directCount(makeDirect());
    if (managerCount(mgr.get()) != expected) {
        std::fprintf(stderr, "filter manager and direct matching disagree\n");
        std::abort();
    }
    int passed = 0;
    for (auto _ : state) {
        passed = managerCount(mgr.get());
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
    state.counters["passed"] = passed;
}
BENCHMARK(BM_FiltersMgrMatch)->Unit(benchmark::kMillisecond);

void BM_DirectRegularExpressions(benchmark::State& state)
{
    // Patterns are built outside the loop, so that only matching is timed.
    const std::vector<DirectGroup> groups = makeDirect();
    int passed = 0;
    for (auto _ : state) {
        passed = directCount(groups);
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
    state.counters["passed"] = passed;
}
BENCHMARK(BM_DirectRegularExpressions)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
