// The escape-aware split used to turn comma-separated settings into Perl lists.

#include "qzstsplitsurvey.h"

#include <QtTest>

class TestQZStSplitSurvey : public QObject
{
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("plain") << "a,b,c" << QStringList{"a", "b", "c"};
        QTest::newRow("empty text") << "" << QStringList();
        QTest::newRow("no separator") << "abc" << QStringList{"abc"};
        QTest::newRow("adjacent separators") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("leading separator") << ",a" << QStringList{"", "a"};
        QTest::newRow("trailing separator") << "a," << QStringList{"a"};
        QTest::newRow("only separators") << ",," << QStringList{"", ""};
        QTest::newRow("escaped separator") << "a\\,b,c" << QStringList{"a,b", "c"};
        QTest::newRow("escaped at start") << "\\,a" << QStringList{",a"};
        QTest::newRow("escaped at end") << "a\\," << QStringList{"a,"};
        QTest::newRow("two escapes in a row") << "a\\,\\,b" << QStringList{"a,,b"};
        QTest::newRow("other backslashes stay") << "c:\\x,\\\\,y" << QStringList{"c:\\x", "\\,y"};
        QTest::newRow("blanks kept") << " a , b " << QStringList{" a ", " b "};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(splitWithEscapeSequence(QStringLiteral(","), text), pieces);
    }
    void otherSeparators()
    {
        QCOMPARE(splitWithEscapeSequence(QStringLiteral(";"), QStringLiteral("a;b\\;c")), (QStringList{"a", "b;c"}));
        QCOMPARE(splitWithEscapeSequence(QString(), QStringLiteral("a,b")), QStringList{"a,b"});
    }
};

QTEST_GUILESS_MAIN(TestQZStSplitSurvey)
#include "tst_qzstsplitsurvey.moc"
