// Quids once the rising mark has reached the top of the range: a new quid is searched among
// those no live object holds. Its own binary: the mark stays at the top for the rest of a run.

#include "qzstdata.h"
#include "qzsttestnode.h"

#include <QDomDocument>
#include <QSet>
#include <QtTest>

#include <climits>
#include <memory>
#include <vector>

class Item : public QZStTestData
{
    Q_OBJECT
public:
    explicit Item(const QString& name) : QZStTestData(name, QPixmap(), nullptr, nullptr) {}
    explicit Item(const QDomElement& e) : QZStTestData(e, 1, nullptr, nullptr) {}
};

namespace {

std::unique_ptr<Item> readItem(unsigned quid)
{
    QDomDocument doc;
    doc.setContent(QStringLiteral("<data><name>r</name><quid>%1</quid><sorted>false</sorted>"
                                  "<executionResult>5</executionResult></data>")
                       .arg(quid));
    return std::make_unique<Item>(doc.documentElement());
}

} // namespace

class TestQZStDataQuids : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QZStData::initialize(nullptr, nullptr); }
    void newQuidsAfterTheTopAvoidLiveOnes();
};

// Objects made on the rising mark, one of them also held by an object read and then deleted,
// and one of them deleted; then the mark is pushed to the top. The search starts below the
// objects made, so it walks through their quids: it takes only those nobody holds.
void TestQZStDataQuids::newQuidsAfterTheTopAvoidLiveOnes()
{
    std::vector<std::unique_ptr<Item>> made;
    for (int i = 0; i < 100; ++i)
        made.push_back(std::make_unique<Item>(QStringLiteral("m")));
    const unsigned freed = made.at(10)->quid();
    readItem(made.at(50)->quid()); // held twice, then once again
    auto shared = readItem(made.at(60)->quid());
    made.at(10).reset();
    auto top = readItem(UINT_MAX);
    QCOMPARE(top->quid(), UINT_MAX);

    QSet<unsigned> live{top->quid()};
    for (const auto& m : made)
        if (m)
            live.insert(m->quid());
    made.at(60).reset(); // the object read still holds it
    std::vector<std::unique_ptr<Item>> after;
    bool freedTaken = false;
    for (int i = 0; i < 150; ++i) {
        after.push_back(std::make_unique<Item>(QStringLiteral("n")));
        const unsigned q = after.back()->quid();
        QVERIFY2(!live.contains(q), qPrintable(QStringLiteral("quid %1 is held").arg(q)));
        live.insert(q);
        freedTaken = freedTaken || q == freed;
    }
    // Unless the clock passed the freed quid before the search began.
    if (!freedTaken)
        QVERIFY(after.front()->quid() > freed);
}

QTEST_MAIN(TestQZStDataQuids)
#include "tst_qzstdataquids.moc"
