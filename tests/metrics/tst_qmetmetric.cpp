// Metric records and the parser of metric values.

#include "qmetmetric.h"

#include <QDomDocument>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

// Checks QMetMetric::stringToFloat() bit for bit, then the fields of metric records. Chosen texts
// cover signs, separators and broken input, huge exponents cover the limits of the parser, and
// 20000 generated texts are compared with plainLoop(), a slow model of the same arithmetic.
// sameBits() compares memory instead of using ==, because 0.0 and -0.0 are equal by value and the
// sign of a zero result is part of what is checked.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The parser without its limits: every exponent digit and every multiplication.
float plainLoop(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    // Only '0' to '9' count, so digits of other scripts end a number. The bound is tested first,
    // which lets each loop below stop at the end of the text.
    auto digit = [&](int at) { return at < n && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); };
    float sign = 1.0f;
    if (i < n && text[i] == QLatin1Char('-')) {
        sign = -1.0f;
        ++i;
    } else if (i < n && text[i] == QLatin1Char('+')) {
        ++i;
    }
    float value = 0.0f;
    for (; digit(i); ++i)
        value = 10.0f * value + float(text[i].unicode() - '0');
    if (i < n && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(','))) {
        ++i;
        // 0.1 has no exact float, so the rounding error grows with each multiplication. The
        // results match only if the parser rounds in these same steps.
        float factor = 0.1f;
        for (; digit(i); ++i) {
            value = value + factor * float(text[i].unicode() - '0');
            factor = factor * 0.1f;
        }
    }
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool negative = false;
        if (i < n && text[i] == QLatin1Char('-')) {
            negative = true;
            ++i;
        } else if (i < n && text[i] == QLatin1Char('+')) {
            ++i;
        }
        int exponent = 0;
        // An 'e' without digits leaves the exponent at 0. This int has no overflow check, so the
        // function is only for short exponents such as those generated below.
        for (; digit(i); ++i)
            exponent = exponent * 10 + (text[i].unicode() - '0');
        // One multiplication per step instead of a power function, which would round differently.
        for (int k = 0; k < exponent; ++k)
            value = value * (negative ? 0.1f : 10.0f);
    }
    // The sign comes last, so "-" alone gives -0.0.
    return sign * value;
}

} // namespace

class TestQMetMetric : public QObject
{
    Q_OBJECT
private slots:
    void stringToFloat_data();
    void stringToFloat();
    void hugeExponents_data();
    void hugeExponents();
    void sameBitsAsThePlainLoop();
    void records();
};

// Rows show that parsing stops at the first character that does not fit and keeps what was read
// until then; text without a number gives 0.
void TestQMetMetric::stringToFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("expected");
    QTest::newRow("12") << "12" << 12.0f;
    QTest::newRow("-3.5") << "-3.5" << -3.5f;
    QTest::newRow("+7") << "+7" << 7.0f;
    QTest::newRow("2,25") << "2,25" << 2.25f;
    QTest::newRow("1.5E2") << "1.5E2" << 150.0f;
    // Written as a product because that is how the parser reaches it.
    QTest::newRow("2e-1") << "2e-1" << 2.0f * 0.1f;
    // The second point ends the number, so ".3" is ignored.
    QTest::newRow("1.2.3") << "1.2.3" << (1.0f + 0.1f * 2.0f);
    QTest::newRow("3x") << "3x" << 3.0f;
    QTest::newRow("1e") << "1e" << 1.0f;
    QTest::newRow("abc") << "abc" << 0.0f;
    QTest::newRow("empty") << "" << 0.0f;
    QTest::newRow("null") << QString() << 0.0f;
    QTest::newRow("lone minus") << "-" << -0.0f;
    QTest::newRow("blank first") << " 5" << 0.0f;
    QTest::newRow("non-Latin-1 digit") << QString::fromUtf8("\u0663") << 0.0f;
    QTest::newRow("digit after a non-Latin-1 one") << QString::fromUtf8("4\u0663") << 4.0f;
    // The value shrinks to zero but keeps its sign.
    QTest::newRow("-1e-99999") << "-1e-99999" << -0.0f;
    // Zero stays zero however large the exponent is.
    QTest::newRow("0e999999999") << "0e999999999" << 0.0f;
}

void TestQMetMetric::stringToFloat()
{
    QFETCH(QString, text);
    QFETCH(float, expected);
    const float value = QMetMetric::stringToFloat(text);
    QVERIFY2(sameBits(value, expected), qPrintable(QStringLiteral("%1 gives %2").arg(text).arg(double(value))));
}

// Exponents that would take a billion steps, or overflow an int, end at once.
void TestQMetMetric::hugeExponents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("expected");
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("1e999999999") << "1e999999999" << inf;
    // This exponent does not fit into 64 bits either.
    QTest::newRow("1e99999999999999999999") << "1e99999999999999999999" << inf;
    QTest::newRow("-1e99999999999999999999") << "-1e99999999999999999999" << -inf;
    QTest::newRow("1e-99999999999999999999") << "1e-99999999999999999999" << 0.0f;
    // No exponent here: the digits alone go beyond the largest float, about 3.4e38.
    QTest::newRow("40 digits") << QString(40, QLatin1Char('9')) << inf;
    QTest::newRow("a million exponent digits") << QStringLiteral("5e") + QString(1000000, QLatin1Char('7')) << inf;
}

void TestQMetMetric::hugeExponents()
{
    QFETCH(QString, text);
    QFETCH(float, expected);
    QVERIFY(sameBits(QMetMetric::stringToFloat(text), expected));
}

// Generates texts of an optional sign, digits, fraction and exponent and expects the same bits
// from both parsers.
void TestQMetMetric::sameBitsAsThePlainLoop()
{
    // A fixed seed gives the same texts in each run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    const QString signs = QStringLiteral("+-");
    for (int n = 0; n < 20000; ++n) {
        QString text;
        if (random.bounded(3) == 0)
            text += signs[random.bounded(2)];
        // From 0 to 11 digits, so texts without an integer part such as ".5" or "e3" occur too.
        for (int d = random.bounded(12); d > 0; --d)
            text += QChar(u'0' + random.bounded(10));
        if (random.bounded(2)) {
            text += random.bounded(2) ? QLatin1Char('.') : QLatin1Char(',');
            for (int d = random.bounded(10); d > 0; --d)
                text += QChar(u'0' + random.bounded(10));
        }
        if (random.bounded(4)) {
            text += random.bounded(2) ? QLatin1Char('e') : QLatin1Char('E');
            if (random.bounded(3))
                text += signs[random.bounded(2)];
            // Exponents up to 400 pass both ends of the float range, yet keep plainLoop() short.
            text += QString::number(random.bounded(401));
        }
        const float expected = plainLoop(text);
        const float value = QMetMetric::stringToFloat(text);
        QVERIFY2(sameBits(value, expected), qPrintable(QStringLiteral("%1: %2 against %3")
                                                           .arg(text).arg(double(value)).arg(double(expected))));
    }
}

// Covers both ways to make a record: from a METRIC element and from given values.
void TestQMetMetric::records()
{
    QDomDocument document;
    QVERIFY(document.setContent(QByteArray(R"(<METRIC Key="VG" Value="2,5"/>)")));
    QDomElement e = document.documentElement();
    QMetMetric read(nullptr, e);
    QCOMPARE(read.key, QStringLiteral("VG"));
    // An element brings no description, so the key serves as one.
    QCOMPARE(read.description, QStringLiteral("VG"));
    QCOMPARE(read.value, 2.5f);
    QCOMPARE(read.domElement, e);
    QVERIFY(read.displayedValue().isNull());
    QVERIFY(!read.parent());
    QVERIFY(read.objectName().isEmpty());

    // Without attributes the key is empty and the value 0.
    QDomElement bare = document.createElement(QStringLiteral("METRIC"));
    const QMetMetric empty(nullptr, bare);
    QVERIFY(empty.key.isEmpty());
    QCOMPARE(empty.value, 0.0f);

    // A computed record keeps its own description and has a null DOM element.
    const QMetMetric derived(nullptr, QStringLiteral("VG_SUM"), QStringLiteral("Sum of VG"), 6.0f);
    QVERIFY(derived.domElement.isNull());
    QCOMPARE(derived.description, QStringLiteral("Sum of VG"));
    QCOMPARE(derived.value, 6.0f);
}

// Runs the slots without a GUI.
QTEST_GUILESS_MAIN(TestQMetMetric)
#include "tst_qmetmetric.moc"
