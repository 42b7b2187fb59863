// The filter model: evaluation, ownership, look-ups and the filter-file frame.

#include "qzfilter.h"
#include "qzfiltersmgr.h"
#include "testfilters.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An expression with a fixed answer that records how it was asked.
class FixedExpr : public QZFilterExpr
{
public:
    explicit FixedExpr(bool answer) : answer(answer) {}
    // The two pointers are ignored, so tests built on this class can pass nullptr for the item.
    // Only the latest wildcard value is kept, while the calls add up.
    bool match(void*, void*, bool w) override
    {
        ++calls;
        wildcard = w;
        return answer;
    }
    bool answer;
    // Not reset between evaluations, so a count has to be read before the group is matched again.
    int calls = 0;
    // Starts as false, so a true value proves that the expression was asked and that the flag was
    // passed on.
    bool wildcard = false;
};

// A group of fixed expressions from a text such as "TFT".
QZFilterExprGroup* fixedGroup(const QString& answers, bool all, bool invert)
{
    // Any character other than T gives an expression that answers false, and an empty text gives a
    // group without expressions. The group comes from new and belongs to whoever receives it; in
    // these tests that is a filter or a unique_ptr.
    auto* g = new QZFilterExprGroup();
    g->all = all;
    g->invert = invert;
    for (QChar c : answers)
        g->exprs.append(new FixedExpr(c == QLatin1Char('T')));
    return g;
}

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened reads as empty, so comparing with non-empty content fails in
    // that case too.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestQZFilter : public QObject
{
    Q_OBJECT
private slots:
    void groupCombination_data();
    void groupCombination();
    void filterJoinsGroupsByOr();
    void managerJoinsEnabledFilters();
    void groupOwnership();
    void removeAndLookUp();
    void hasModification();
    void baseGroupVocabulary();
    void familyPatterns_data();
    void familyPatterns();
    void loadFilters_data();
    void loadFilters();
    void importFileErrors();
    void exportDocumentFrame();
    void exportImportRoundTrip();
    void writeFailureLeavesFileAlone();
};

// answers: the expressions' results in order; calls: how many of them were asked.
void TestQZFilter::groupCombination_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("calls");

    // With nothing to ask, "all" yields true and "any" yields false, and inversion then flips that
    // result. The four rows cover each combination.
    QTest::newRow("empty, all") << "" << true << false << true << 0;
    QTest::newRow("empty, any") << "" << false << false << false << 0;
    QTest::newRow("empty, all, inverted") << "" << true << true << false << 0;
    QTest::newRow("empty, any, inverted") << "" << false << true << true << 0;
    QTest::newRow("all match") << "TTT" << true << false << true << 3;
    // The first T keeps the evaluation going, the F settles it, and the third expression is not
    // asked, hence 2 calls.
    QTest::newRow("all: first failure ends") << "TFT" << true << false << false << 2;
    // Inversion applies to the joined result and not to each expression: TFT still stops at the F
    // after 2 calls with false, which then becomes true.
    QTest::newRow("all inverted: one failure passes") << "TFT" << true << true << true << 2;
    QTest::newRow("all inverted: every match fails") << "TTT" << true << true << false << 3;
    QTest::newRow("any: first match ends") << "FTT" << false << false << true << 2;
    QTest::newRow("any: none") << "FFF" << false << false << false << 3;
    // The T at the second place ends the search with true, and inversion makes that false; the
    // last F is not reached, so 2 calls.
    QTest::newRow("any inverted: a match fails") << "FTF" << false << true << false << 2;
    QTest::newRow("any inverted: none passes") << "FF" << false << true << true << 2;
}

void TestQZFilter::groupCombination()
{
    QFETCH(QString, answers);
    QFETCH(bool, all);
    QFETCH(bool, invert);
    QFETCH(bool, expected);
    QFETCH(int, calls);

    std::unique_ptr<QZFilterExprGroup> g(fixedGroup(answers, all, invert));
    QCOMPARE(g->match(nullptr, nullptr, false), expected);
    int asked = 0;
    // The cast holds because fixedGroup() puts nothing but FixedExpr into a group. The sum is
    // taken before the second match() below, which would add to the same counters.
    for (QZFilterExpr* e : g->exprs)
        asked += static_cast<FixedExpr*>(e)->calls;
    QCOMPARE(asked, calls);
    // The group's own switch is not part of the base evaluation.
    g->enabled = false;
    QCOMPARE(g->match(nullptr, nullptr, false), expected);
}

void TestQZFilter::filterJoinsGroupsByOr()
{
    // A filter without groups matches nothing, unlike an empty "all" group, which matches
    // everything it is given.
    QZFilter none(QStringLiteral("none"), true);
    QVERIFY(!none.match(nullptr, nullptr));

    QZFilter f(QStringLiteral("f"), true);
    f.wildcard = true;
    // The first group fails on its F. The second accepts any match and so passes on its T after
    // asking both expressions, and that settles the filter before the third.
    f.groups.append(fixedGroup(QStringLiteral("F"), true, false));
    f.groups.append(fixedGroup(QStringLiteral("FT"), false, false));
    f.groups.append(fixedGroup(QStringLiteral("T"), true, false));
    QVERIFY(f.match(nullptr, nullptr));
    // The third group is not asked once the second has matched.
    QCOMPARE(static_cast<FixedExpr*>(f.groups.at(2)->exprs.at(0))->calls, 0);
    // The filter's wildcard flag reaches every expression that was tested.
    for (int g = 0; g < 2; ++g) {
        for (QZFilterExpr* e : f.groups.at(g)->exprs)
            QVERIFY(static_cast<FixedExpr*>(e)->wildcard);
    }
    f.wildcard = false;
    // With the matching group gone, the former third group moves to index 1. The filter can now
    // match through that group alone, so the flag it recorded comes from this second evaluation.
    f.groups.removeItem(1);
    QVERIFY(f.match(nullptr, nullptr));
    QVERIFY(!static_cast<FixedExpr*>(f.groups.at(1)->exprs.at(0))->wildcard);
}

void TestQZFilter::managerJoinsEnabledFilters()
{
    QZFiltersMgr mgr;
    // Without filters the manager is inactive and matches nothing. A false from match() alone does
    // not tell "no filter in use" from "item rejected"; filterActive() does.
    QVERIFY(!mgr.filterActive());
    QVERIFY(!mgr.match(nullptr, nullptr));

    auto* passing = new QZFilter(QStringLiteral("passing"), false);
    passing->groups.append(fixedGroup(QStringLiteral("T"), true, false));
    auto* failing = new QZFilter(QStringLiteral("failing"), true);
    failing->groups.append(fixedGroup(QStringLiteral("F"), true, false));
    mgr.filters.append(failing);
    mgr.filters.append(passing);

    // The passing filter is disabled, so it is skipped.
    QVERIFY(mgr.filterActive());
    // The enabled filter is asked and fails, and the disabled one must not make up for it. The
    // call count of 0 shows that it was skipped, not asked and then ignored.
    QVERIFY(!mgr.match(nullptr, nullptr));
    QCOMPARE(static_cast<FixedExpr*>(passing->groups.at(0)->exprs.at(0))->calls, 0);

    // One enabled match is enough, even though the failing filter comes first in the list and is
    // still enabled.
    passing->enabled = true;
    QVERIFY(mgr.match(nullptr, nullptr));
    failing->enabled = false;
    passing->enabled = false;
    QVERIFY(!mgr.filterActive());
    QVERIFY(!mgr.match(nullptr, nullptr));
}

void TestQZFilter::groupOwnership()
{
    // A labelled filter owns its groups; a group owns its expressions.
    auto* owner = new QZFilter(QStringLiteral("owner"), true);
    QVERIFY(owner->groups.autoDelete());
    // QPointer turns null when its object is destroyed, which is how this test sees who deletes
    // what.
    QPointer<QZFilterExprGroup> g1 = fixedGroup(QStringLiteral("T"), true, false);
    QPointer<QZFilterExprGroup> g2 = fixedGroup(QStringLiteral("F"), true, false);
    QPointer<QZFilterExpr> e1 = g1->exprs.at(0);
    owner->groups.append(g1);
    owner->groups.append(g2);

    // A copy shares the groups without owning them.
    auto* copy = new QZFilter(*owner);
    QCOMPARE(copy->name, owner->name);
    QCOMPARE(copy->enabled, true);
    // If the copy owned the groups as well, deleting both filters would delete each group twice.
    QVERIFY(!copy->groups.autoDelete());
    QCOMPARE(copy->groups.at(0), g1.data());
    delete copy;
    QVERIFY(g1 && g2);

    // A copied group keeps the switches and starts without expressions.
    g1->all = false;
    g1->invert = true;
    g1->enabled = false;
    QZFilterExprGroup groupCopy(*g1);
    QCOMPARE(groupCopy.all, false);
    QCOMPARE(groupCopy.invert, true);
    QCOMPARE(groupCopy.enabled, false);
    // The expressions belong to the original group, so a copy that listed the same pointers would
    // have them deleted twice.
    QVERIFY(groupCopy.exprs.isEmpty());
    QVERIFY(e1);

    // Removing a group from an owning list deletes it, and its expressions with it.
    QVERIFY(owner->groups.removeItem(0));
    QVERIFY(!g1 && !e1);
    // After the removal only g2 is left, at index 0, so index 1 is out of range and the call
    // returns false without touching anything.
    QVERIFY(!owner->groups.removeItem(1));
    delete owner;
    QVERIFY(!g2);

    // A default filter does not own what it lists.
    QZFilterExprGroup outside;
    {
        QZFilter plain;
        QVERIFY(plain.objectName().isEmpty() && plain.name.isNull());
        QVERIFY(!plain.enabled && !plain.modified && !plain.wildcard);
        // This group lives on the stack, so a filter that deleted it would free memory that never
        // came from new. Using the group after the block shows that it is still alive.
        plain.groups.append(&outside);
    }
    QCOMPARE(outside.groupTag(), QStringLiteral("group"));

    // Expressions: the copy keeps type, text and case switch.
    QZFilterExpr expr(7, QStringLiteral("a*"), true);
    QZFilterExpr exprCopy(expr);
    QCOMPARE(exprCopy.type, 7u);
    QCOMPARE(exprCopy.text, QStringLiteral("a*"));
    QVERIFY(exprCopy.caseSensitive);
    // The base expression answers false even with a type and a text set; real matching comes from
    // subclasses.
    QVERIFY(!exprCopy.match(nullptr, nullptr, true));
}

void TestQZFilter::removeAndLookUp()
{
    QZFiltersMgr mgr;
    QCOMPARE(mgr.fromName(QStringLiteral("filter1")), nullptr);
    QPointer<QZFilter> a = new QZFilter(QStringLiteral("Label A"), true);
    a->setObjectName(QStringLiteral("filter1"));
    QPointer<QZFilter> b = new QZFilter(QStringLiteral("Label B"), true);
    b->setObjectName(QStringLiteral("filter2"));
    mgr.filters.append(a);
    mgr.filters.append(b);

    QCOMPARE(mgr.fromName(QStringLiteral("filter2")), b.data());
    // The look-up goes by object name, which is also the id in a filter file, and not by the label
    // the user sees.
    QCOMPARE(mgr.fromName(QStringLiteral("Label B")), nullptr);

    // Valid positions run from 0 to size - 1, so with two filters both -1 and 2 are refused and
    // the list keeps its size.
    QVERIFY(!mgr.remove(-1));
    QVERIFY(!mgr.remove(2));
    QCOMPARE(mgr.filters.size(), 2);
    QVERIFY(mgr.remove(0));
    QVERIFY(!a);
    QCOMPARE(mgr.filters.size(), 1);
    QCOMPARE(mgr.filters.first(), b.data());
    // Removing a filter does not mark the manager as modified, so hasModification() does not
    // report a removal by itself.
    QVERIFY(!mgr.modified);
}

void TestQZFilter::hasModification()
{
    QZFiltersMgr mgr;
    QVERIFY(!mgr.hasModification());
    auto* f = new QZFilter(QStringLiteral("f"), true);
    // A clean filter is placed in front of f, so the answer has to come from looking beyond the
    // first entry.
    mgr.filters.append(new QZFilter(QStringLiteral("e"), true));
    mgr.filters.append(f);
    QVERIFY(!mgr.hasModification());
    f->modified = true;
    QVERIFY(mgr.hasModification());
    // Cleared again so that the manager's own flag is the sole reason for the next true.
    f->modified = false;
    mgr.modified = true;
    QVERIFY(mgr.hasModification());
}

void TestQZFilter::baseGroupVocabulary()
{
    QZFilterExprGroup g;
    QVERIFY(g.all && g.enabled && !g.invert);
    QVERIFY(g.groupName().isNull());
    QVERIFY(g.strType(1).isNull());
    QCOMPARE(g.typeName(1), QStringLiteral("<unknown>"));
    // The ok pointer may be null. As 0 is also the result for an unknown name, a caller that needs
    // to know must pass ok, as the next check does.
    QCOMPARE(g.toType(QStringLiteral("x"), nullptr), 0u);
    bool ok = true;
    QCOMPARE(g.toType(QStringLiteral("x"), &ok), 0u);
    QVERIFY(!ok);
    QCOMPARE(g.exprCount(), 0u);
    QVERIFY(!g.haveDisable() && !g.haveCaseSensitive() && !g.canHandle(0));
    // The caller owns the new expression until it is put into a group, hence the unique_ptr.
    std::unique_ptr<QZFilterExpr> e(g.createExpr());
    QCOMPARE(e->type, 0u);
    QVERIFY(e->text.isNull() && !e->caseSensitive);

    QZFilter f;
    QCOMPARE(f.xmlTag(), QStringLiteral("filter"));
    QDomDocument doc;
    QDomElement el = doc.createElement(QStringLiteral("filter"));
    // Loading is left to subclasses: the base refuses even an element that carries its own tag.
    QVERIFY(!f.xmlLoad(doc, el));
}

// The test family's patterns: wildcards through the library's one converter ("*" also
// crosses "/"), regular expressions anchored for a whole-item match.
void TestQZFilter::familyPatterns_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("wildcard");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("expected");

    QTest::newRow("wildcard star crosses /") << uint(TestFilterExpr::NameIs) << "src*.c" << true << true << "src/util/a.c" << true;
    // The ? takes b and c takes c, but the d is left over, and a wildcard must cover the whole
    // item.
    QTest::newRow("wildcard is whole") << uint(TestFilterExpr::NameIs) << "a?c" << true << true << "abcd" << false;
    QTest::newRow("wildcard dot literal") << uint(TestFilterExpr::NameIs) << "a.c" << true << true << "abc" << false;
    // The expression a.c would be found inside xabc, but "is" demands that it span the whole item.
    // The next row shows "contains", where such a find is enough.
    QTest::newRow("regexp is whole") << uint(TestFilterExpr::NameIs) << "a.c" << false << true << "xabc" << false;
    QTest::newRow("regexp contains") << uint(TestFilterExpr::NameContains) << "a.c" << false << true << "xabcx" << true;
    QTest::newRow("wildcard contains") << uint(TestFilterExpr::NameContains) << "b*d" << true << true << "abcde" << true;
    QTest::newRow("matches, case off") << uint(TestFilterExpr::Matches) << "MAIN*" << true << false << "main.cpp" << true;
    QTest::newRow("matches, case on") << uint(TestFilterExpr::Matches) << "MAIN*" << true << true << "main.cpp" << false;
    QTest::newRow("starts, case off") << uint(TestFilterExpr::StartsWith) << "Te" << false << false << "test" << true;
}

void TestQZFilter::familyPatterns()
{
    QFETCH(uint, type);
    QFETCH(QString, pattern);
    QFETCH(bool, wildcard);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, item);
    QFETCH(bool, expected);

    TestFilter f(QStringLiteral("f"), true);
    f.wildcard = wildcard;
    // The type number selects the group: types below 10 go to the name group, others to the text
    // group. The cast gives both branches the same pointer type.
    QZFilterExprGroup* g = type < 10 ? static_cast<QZFilterExprGroup*>(f.nameGroup()) : f.textGroup();
    TestFilter::addExpr(g, type, pattern, caseSensitive);
    // The item travels as a void pointer, so the compiler cannot check its type; this family has
    // to be given the address of a QString.
    QCOMPARE(f.match(&item, nullptr), expected);
    // A changed text takes effect at once.
    g->exprs.first()->setText(QStringLiteral("nothing"));
    QVERIFY(!f.match(&item, nullptr));
}

void TestQZFilter::loadFilters_data()
{
    QTest::addColumn<bool>("baseManager");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("filters");

    // The well-formed sample that further rows are derived from. Its single wildcard expression
    // also lets loadFilters() check that a loaded filter works.
    const QByteArray good = "<!DOCTYPE Gravik-Filters>\n<filters>\n"
                            " <testfilter id=\"filter4\" name=\"C files\" enabled=\"1\" wildcard=\"1\">\n"
                            "  <group tag=\"name\" all=\"1\" invert=\"0\" enabled=\"1\">\n"
                            "   <expr type=\"is\" case=\"1\">*.c</expr>\n"
                            "  </group>\n"
                            " </testfilter>\n"
                            "</filters>\n";
    QTest::newRow("one filter") << false << good << int(QZFiltersMgr::Loaded) << 1;
    // The document type is optional, and a list without filters counts as loaded, so the result is
    // Loaded with 0 filters.
    QTest::newRow("no document type") << false << QByteArray("<filters/>") << int(QZFiltersMgr::Loaded) << 0;
    QTest::newRow("base manager refuses") << true << good << int(QZFiltersMgr::CannotLoadFilters) << 0;
    QTest::newRow("not XML") << false << QByteArray("<filters><testfilter>") << int(QZFiltersMgr::CannotParse) << 0;
    QTest::newRow("empty file") << false << QByteArray() << int(QZFiltersMgr::CannotParse) << 0;
    // Well-formed and with the right document type, but the root element is another one, which is
    // reported apart from a parse error.
    QTest::newRow("foreign element") << false << QByteArray("<!DOCTYPE Gravik-Filters><filter/>")
                                     << int(QZFiltersMgr::NoFiltersElement) << 0;
    // QByteArray copies on write, so the replacement changes this copy and leaves the sample
    // intact for the other rows.
    QByteArray badType = good;
    badType.replace("type=\"is\"", "type=\"starts\"");  // a type of the other group
    QTest::newRow("unknown type") << false << badType << int(QZFiltersMgr::CannotLoadFilters) << 0;
    // The first filter could be loaded by itself, but the one after it is refused, so the manager
    // must end up with 0 filters and not with 1.
    QByteArray second = good;
    second.replace("</filters>", "<testfilter id=\"x\" name=\"x\" enabled=\"2\" wildcard=\"0\"/></filters>");
    QTest::newRow("all or nothing") << false << second << int(QZFiltersMgr::CannotLoadFilters) << 0;
}

void TestQZFilter::loadFilters()
{
    QFETCH(bool, baseManager);
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QFETCH(int, filters);

    std::unique_ptr<QZFiltersMgr> mgr(baseManager ? new QZFiltersMgr() : new TestFiltersMgr());
    // The table stores results as int, which QTest can hold and print without the enum being
    // registered as a metatype.
    QCOMPARE(int(mgr->loadFilters(content)), result);
    QCOMPARE(mgr->filters.size(), filters);
    if (filters == 1) {
        QZFilter* f = mgr->fromName(QStringLiteral("filter4"));
        QVERIFY(f);
        QCOMPARE(f->name, QStringLiteral("C files"));
        // Plain variables and not temporaries, because match() takes their addresses. The pattern
        // *.c has to accept the path with its slash, and the .h name shows that not everything
        // passes.
        QString c = QStringLiteral("lib/x.c");
        QString h = QStringLiteral("lib/x.h");
        QVERIFY(mgr->match(&c, nullptr));
        QVERIFY(!mgr->match(&h, nullptr));
    }
}

void TestQZFilter::importFileErrors()
{
    QTemporaryDir dir;
    TestFiltersMgr mgr;
    // Failing to open is reported apart from CannotParse, which is what an empty but readable
    // content gives.
    QCOMPARE(mgr.importFile(dir.filePath(QStringLiteral("missing.xfl"))), QZFiltersMgr::CannotOpen);
    // A directory is not a filter file.
    QCOMPARE(mgr.importFile(dir.path()), QZFiltersMgr::CannotOpen);
}

void TestQZFilter::exportDocumentFrame()
{
    // Base filters write nothing of their own.
    QZFilter a(QStringLiteral("a"), true);
    QZFilter b(QStringLiteral("b"), true);
    const QDomDocument doc = QZFiltersMgr::filterDocument({&a, &b});
    // Two filters go in and the root element still comes out empty, so the frame is all that the
    // manager itself contributes.
    QCOMPARE(doc.toString(), QStringLiteral("<!DOCTYPE Gravik-Filters>\n<filters/>\n"));
    QCOMPARE(doc.doctype().name(), QStringLiteral("Gravik-Filters"));
    QVERIFY(doc.doctype().publicId().isEmpty() && doc.doctype().systemId().isEmpty());
}

void TestQZFilter::exportImportRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("filters.xfl"));

    // Label, id, switches and texts differ from the defaults, so a value lost on the way shows up
    // after reading back. The label has a non-ASCII letter and one pattern has the characters that
    // XML must escape.
    TestFilter f(QString::fromUtf8("Ünits"), false);
    f.setObjectName(QStringLiteral("filter9"));
    f.wildcard = true;
    f.nameGroup()->enabled = false;
    f.nameGroup()->invert = true;
    TestFilter::addExpr(f.nameGroup(), TestFilterExpr::NameContains, QStringLiteral("<&\">"));
    f.textGroup()->all = false;
    TestFilter::addExpr(f.textGroup(), TestFilterExpr::StartsWith, QStringLiteral("tst_"), false);
    TestFilter::addExpr(f.textGroup(), TestFilterExpr::IsLong);

    const QDomDocument doc = QZFiltersMgr::filterDocument({&f});
    QVERIFY(QZFiltersMgr::writeFilterFile(path, doc));
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("<!DOCTYPE Gravik-Filters>\n<filters>\n <testfilter "));
    QVERIFY(!bytes.contains("<?xml"));
    // The file must hold exactly the document's text in the local 8-bit encoding, with nothing put
    // before or after it.
    QCOMPARE(bytes, doc.toString().toLocal8Bit());

    TestFiltersMgr mgr;
    QCOMPARE(mgr.importFile(path), QZFiltersMgr::Loaded);
    QCOMPARE(mgr.filters.size(), 1);
    // The cast relies on TestFiltersMgr creating TestFilter objects for the elements it reads.
    auto* back = static_cast<TestFilter*>(mgr.filters.first());
    QCOMPARE(back->objectName(), QStringLiteral("filter9"));
    QCOMPARE(back->name, f.name);
    QVERIFY(!back->enabled && back->wildcard);
    QVERIFY(!back->nameGroup()->enabled && back->nameGroup()->invert);
    QCOMPARE(back->nameGroup()->exprs.size(), 1);
    QCOMPARE(back->nameGroup()->exprs.first()->text, QStringLiteral("<&\">"));
    QVERIFY(!back->textGroup()->all);
    QCOMPARE(back->textGroup()->exprs.size(), 2);
    QVERIFY(!back->textGroup()->exprs.first()->caseSensitive);
    QCOMPARE(back->textGroup()->exprs.at(1)->type, uint(TestFilterExpr::IsLong));
    // Written again, the filter gives the same text.
    QCOMPARE(QZFiltersMgr::filterDocument({back}).toString(), doc.toString());
}

void TestQZFilter::writeFailureLeavesFileAlone()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("keep.xfl"));
    {
        // The block closes the file, so "old" is on disk before anything below reads or replaces
        // it.
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const QDomDocument doc = QZFiltersMgr::filterDocument({});
    // A regular file cannot hold a directory entry.
    QVERIFY(!QZFiltersMgr::writeFilterFile(existing + QStringLiteral("/sub.xfl"), doc));
    // An empty path is a failure as well. The content is compared after both failed calls, so
    // neither may have truncated or replaced the file.
    QVERIFY(!QZFiltersMgr::writeFilterFile(QString(), doc));
    QCOMPARE(readAll(existing), QByteArray("old"));
    // A successful write replaces the old content instead of adding to it.
    QVERIFY(QZFiltersMgr::writeFilterFile(existing, doc));
    QCOMPARE(readAll(existing), QByteArray("<!DOCTYPE Gravik-Filters>\n<filters/>\n"));
    // The listing shows that the three calls left no additional file next to the target, for
    // example a temporary one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.xfl")});
}

// This main creates a QCoreApplication without a GUI, so the tests here cannot use widgets or
// pixmaps.
QTEST_GUILESS_MAIN(TestQZFilter)
#include "tst_qzfilter.moc"
