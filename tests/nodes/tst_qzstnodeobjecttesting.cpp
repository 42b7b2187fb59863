// Object-testing nodes: where a new contract script, driver script or C++ source lands among
// the children, the element and the file filters.

#include "qzstconfiguration.h"
#include "qzstdatafactory.h"
#include "qzstfile.h"
#include "qzstnodeobjecttesting.h"
#include "qzstnodesource.h"
#include "qzstnodetestscript.h"
#include "qzstproject.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QtTest>

class TestQZStNodeObjectTesting : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void childOrder_data();
    void childOrder();
    void elementAndFilters();

private:
    // A script node for ".zoc"/".zod" names, a source node otherwise, made under the node.
    QZStData* makeChild(const QString& name, QZStData* after);
    QStringList childNames() const;

    QZStNodeObjectTesting* _ot = nullptr;
};

void TestQZStNodeObjectTesting::init()
{
    openProject(QStringLiteral("proj"));
    _ot = new QZStNodeObjectTesting(QStringLiteral("OT"), _project, nullptr);
}

void TestQZStNodeObjectTesting::cleanup()
{
    closeProject();
}

QZStData* TestQZStNodeObjectTesting::makeChild(const QString& name, QZStData* after)
{
    QZStFile* file = _project->addFile(QStringLiteral("./") + name);
    const QString ext = QFileInfo(name).suffix().toLower();
    if (ext == QLatin1String("zoc") || ext == QLatin1String("zod"))
        return new QZStNodeTestScript(file, _ot, after);
    return new QZStNodeSource(file, _ot, after);
}

QStringList TestQZStNodeObjectTesting::childNames() const
{
    QStringList names;
    for (QZStData* d = _ot->firstChild(); d; d = d->nextSibling())
        names << QFileInfo(static_cast<QZStNodeFileRef*>(d)->fileKey()).fileName();
    return names;
}

void TestQZStNodeObjectTesting::childOrder_data()
{
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QString>("added");
    // The sibling the caller asks the new child to follow; empty for none.
    QTest::addColumn<QString>("after");
    // Made as the node's last child before it is added (otherwise first, as the file commands do).
    QTest::addColumn<bool>("madeLast");
    QTest::addColumn<QStringList>("expected");

    const QStringList ad{"A.zoc", "D.zod"};
    QTest::newRow("contract after a driver goes first") << ad << "B.zoc" << "D.zod" << false
                                                        << QStringList{"B.zoc", "A.zoc", "D.zod"};
    QTest::newRow("contract after a contract stays") << ad << "B.zoc" << "A.zoc" << false
                                                     << QStringList{"A.zoc", "B.zoc", "D.zod"};
    QTest::newRow("driver follows the leading contracts")
        << QStringList{"A.zoc", "B.zoc", "D.zod"} << "E.zod" << "" << false
        << QStringList{"A.zoc", "B.zoc", "E.zod", "D.zod"};
    QTest::newRow("driver without leading contracts keeps after")
        << QStringList{"D.zod"} << "E.zod" << "D.zod" << false << QStringList{"D.zod", "E.zod"};
    QTest::newRow("c++ source is appended") << ad << "x.cpp" << "" << false
                                            << QStringList{"A.zoc", "D.zod", "x.cpp"};
    QTest::newRow("header after a script is appended") << ad << "x.h" << "A.zoc" << false
                                                       << QStringList{"A.zoc", "D.zod", "x.h"};
    QTest::newRow("header follows a source") << QStringList{"A.zoc", "s.cpp", "t.cpp"} << "x.h" << "s.cpp" << false
                                             << QStringList{"A.zoc", "s.cpp", "x.h", "t.cpp"};
    QTest::newRow("c source keeps the place") << ad << "c.c" << "A.zoc" << false
                                              << QStringList{"A.zoc", "c.c", "D.zod"};
    QTest::newRow("capital contract") << ad << "B.ZOC" << "D.zod" << false << QStringList{"B.ZOC", "A.zoc", "D.zod"};
    QTest::newRow("capital driver") << QStringList{"A.ZOC", "D.zod"} << "E.ZoD" << "" << false
                                    << QStringList{"A.ZOC", "E.ZoD", "D.zod"};
    QTest::newRow("last c++ source stays last") << ad << "x.cpp" << "" << true
                                                << QStringList{"A.zoc", "D.zod", "x.cpp"};
    QTest::newRow("last c++ source after a script stays last") << ad << "x.cpp" << "A.zoc" << true
                                                               << QStringList{"A.zoc", "D.zod", "x.cpp"};
}

void TestQZStNodeObjectTesting::childOrder()
{
    QFETCH(QStringList, children);
    QFETCH(QString, added);
    QFETCH(QString, after);
    QFETCH(bool, madeLast);
    QFETCH(QStringList, expected);

    QZStData* previous = nullptr;
    QZStData* afterNode = nullptr;
    for (const QString& name : children) {
        previous = makeChild(name, previous);
        if (name == after)
            afterNode = previous;
    }
    QZStData* data = makeChild(added, madeLast ? _ot->last() : nullptr);
    _ot->addChild(data, afterNode);
    QCOMPARE(childNames(), expected);
    QCOMPARE(data->parent(), static_cast<QZStData*>(_ot));
}

void TestQZStNodeObjectTesting::elementAndFilters()
{
    makeChild(QStringLiteral("a.zoc"), nullptr);
    _ot->setPerlScriptAfterChild(QStringLiteral("Other.pl"));
    QString text;
    QTextStream stream(&text);
    _ot->write(stream, 0);
    stream.flush();
    QVERIFY2(text.startsWith("<object_testing>\n  <test>\n") && text.endsWith("</object_testing>\n"),
             qPrintable(text));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    auto* node =
        qobject_cast<QZStNodeObjectTesting*>(QZStDataFactory::create(doc.documentElement(), 1, _project, nullptr));
    QVERIFY(node);
    QCOMPARE(node->name(), QStringLiteral("OT"));
    QCOMPARE(node->perlScriptAfterChild(), QStringLiteral("Kestrix.pl"));
    QCOMPARE(node->settingsMask(), 0x800u);
    QCOMPARE(node->childrenOfClass("QZStNodeTestScript", false).size(), 1);

    QStringList expected;
    for (QZStFile::FileType type : {QZStFile::CppFiles, QZStFile::CppTestScripts, QZStFile::HeaderFiles,
                                    QZStFile::DataFiles, QZStFile::UserSourceFiles, QZStFile::NoKnownType})
        expected += QZStFile::fileTypeFilter(type);
    QCOMPARE(_ot->fileFilters(), expected);
}

QTEST_MAIN(TestQZStNodeObjectTesting)
#include "tst_qzstnodeobjecttesting.moc"
