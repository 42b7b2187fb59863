// Text to and from unsigned 64-bit integers, with overflow reported.

#include "int64.h"

#include <QtTest>

class TestInt64 : public QObject
{
    Q_OBJECT
private slots:
    void decimal_data();
    void decimal();
    void hexadecimal_data();
    void hexadecimal();
    void toStringAndDouble();
};

void TestInt64::decimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<bool>("ok");

    QTest::newRow("empty") << "" << quint64(0) << true;
    QTest::newRow("digits then letters") << "42ab" << quint64(42) << true;
    QTest::newRow("letters then digits") << "ab42" << quint64(0) << false;
    QTest::newRow("leading blank") << " 1" << quint64(0) << false;
    QTest::newRow("sign is no digit") << "-1" << quint64(0) << false;
    QTest::newRow("largest") << "18446744073709551615" << quint64(18446744073709551615ULL) << true;
    QTest::newRow("2^64 overflows and wraps") << "18446744073709551616" << quint64(0) << false;
    // 10^23 mod 2^64
    QTest::newRow("far beyond") << "100000000000000000000000" << quint64(200376420520689664ULL) << false;
    QTest::newRow("leading zeros") << "000000000000000000000000007" << quint64(7) << true;
    QTest::newRow("Arabic-Indic digits") << "\u0661\u0662\u0663" << quint64(123) << true;
    QTest::newRow("superscript is not a decimal digit") << "1\u00b2" << quint64(1) << true;
}

void TestInt64::decimal()
{
    QFETCH(QString, text);
    QFETCH(quint64, value);
    QFETCH(bool, ok);
    bool flag = !ok;
    const unsigned long long result = Int64::toUInt64(text, &flag);
    QCOMPARE(flag, ok);
    QCOMPARE(quint64(result), value);
    Int64::toUInt64(text, nullptr);   // a null flag pointer is allowed
}

void TestInt64::hexadecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<bool>("ok");

    QTest::newRow("empty") << "" << quint64(0) << false;
    QTest::newRow("mixed case") << "aBcD" << quint64(0xabcd) << true;
    QTest::newRow("stops at the first other character") << "12g4" << quint64(0x12) << true;
    QTest::newRow("no prefix") << "0x1f" << quint64(0) << true;
    QTest::newRow("not a digit") << "g" << quint64(0) << false;
    QTest::newRow("sixteen digits") << "ffffffffffffffff" << quint64(~0ULL) << true;
    QTest::newRow("sixteen digits then text") << "ffffffffffffffffz" << quint64(~0ULL) << true;
    QTest::newRow("seventeen digits: too many") << "fffffffffffffffff" << quint64(~0ULL) << false;
    QTest::newRow("fullwidth letter is no digit") << "\uff21" << quint64(0) << false;
}

void TestInt64::hexadecimal()
{
    QFETCH(QString, text);
    QFETCH(quint64, value);
    QFETCH(bool, ok);
    bool flag = !ok;
    QCOMPARE(quint64(Int64::toUInt64Hex(text, &flag)), value);
    QCOMPARE(flag, ok);
}

void TestInt64::toStringAndDouble()
{
    QCOMPARE(Int64::toString(0), QStringLiteral("0"));
    QCOMPARE(Int64::toString(~0ULL), QStringLiteral("18446744073709551615"));
    QCOMPARE(Int64::toString(1000000ULL), QStringLiteral("1000000"));
    for (unsigned long long v : { 0ULL, 1ULL, 4294967296ULL, 123456789012345ULL, ~0ULL }) {
        bool ok = false;
        QCOMPARE(quint64(Int64::toUInt64(Int64::toString(v), &ok)), quint64(v));
        QVERIFY(ok);
    }
    QCOMPARE(Int64::toDouble(4294967296ULL), 4294967296.0);
    QCOMPARE(Int64::toDouble(~0ULL), 18446744073709551616.0);
}

QTEST_GUILESS_MAIN(TestInt64)
#include "tst_int64.moc"
