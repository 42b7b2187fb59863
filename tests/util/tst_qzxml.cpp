// The value text codec: lines written into XML, read back through Qt's DOM and decoded.

#include "qzxml.h"

#include <QColor>
#include <QDomDocument>
#include <QtTest>

namespace {

// Writes the value as one element, parses the text with QDom and returns the element's text.
QString throughXml(const QVariant& value, QString* line = nullptr)
{
    QString text;
    QTextStream ts(&text);
    ts << "<root>\n";
    QZXML::toStream(ts, QStringLiteral("v"), value, 1);
    ts << "</root>\n";
    ts.flush();
    if (line)
        *line = text.section(QLatin1Char('\n'), 1, 1);
    QDomDocument doc;
    // The marker makes a test fail with a readable difference when the codec writes something that
    // is not well-formed XML.
    if (!doc.setContent(text))
        return QStringLiteral("<parse error>");
    return doc.documentElement().firstChildElement(QStringLiteral("v")).text();
}

} // namespace

class TestQZXML : public QObject
{
    Q_OBJECT
private slots:
    void writtenForm_data();
    void writtenForm();
    void stringsRoundTrip_data();
    void stringsRoundTrip();
    void lists();
    void maps();
    void scalars();
};

void TestQZXML::writtenForm_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("line");
    // Two layers are visible here. The codec turns "," into "#comma#" and "<" into "&lt;", then
    // the ampersand is escaped for XML, giving "&amp;lt;". The parser removes the XML layer and
    // toString() the other.
    QTest::newRow("markup and comma") << QVariant(QStringLiteral("a,b<c>&d"))
                                      << "  <v>a#comma#b&amp;lt;c&amp;gt;&amp;d</v>";
    QTest::newRow("plain") << QVariant(QStringLiteral("hello world")) << "  <v>hello world</v>";
    QTest::newRow("bool") << QVariant(true) << "  <v>true</v>";
    QTest::newRow("int") << QVariant(-12) << "  <v>-12</v>";
    // 4000000000 is above the largest int, 2147483647, so it would come out negative if it were
    // written through the signed path.
    QTest::newRow("uint") << QVariant(4000000000u) << "  <v>4000000000</v>";
    // A bare comma separates items, so a comma inside an item has to be encoded: "b,c" becomes
    // "b#comma#c".
    QTest::newRow("list") << QVariant(QStringList{"a", "b,c"}) << "  <v>a,b#comma#c</v>";
    // QVariantMap iterates in key order, so "a" is written before "k" although it was inserted
    // second.
    QTest::newRow("map") << QVariant(QVariantMap{{"k", "v"}, {"a", 1}}) << "  <v>a=1,k=v</v>";
    QTest::newRow("bytes") << QVariant(QByteArray("x<y")) << "  <v>x&amp;lt;y</v>";
    // Types the codec does not handle are written as the word null. Their value is lost, and
    // reading it back gives the plain string "null".
    QTest::newRow("double") << QVariant(1.5) << "  <v>null</v>";
    QTest::newRow("colour") << QVariant(QColor(Qt::red)) << "  <v>null</v>";
    QTest::newRow("invalid") << QVariant() << "  <v>null</v>";
    // A control character is written as "#c", its hex code without leading zeros, and "#": 0x19
    // gives "#c19#" and the carriage return 0x0d gives "#cd#".
    QTest::newRow("control character") << QVariant(QStringLiteral("\x19 }\r")) << "  <v>#c19# }#cd#</v>";
}

void TestQZXML::writtenForm()
{
    QFETCH(QVariant, value);
    QFETCH(QString, line);
    QString written;
    throughXml(value, &written);
    QCOMPARE(written, line);
}

void TestQZXML::stringsRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("markup") << "a,b<c>&d";
    QTest::newRow("literal comma escape") << "x#comma#y";
    QTest::newRow("literal lt escape") << "1 &lt; 2";
    QTest::newRow("literal gt escape") << "&gt;";
    QTest::newRow("own escapes") << "#hash# and #amp# and #comma#,";
    QTest::newRow("hashes") << "#1 ## #comma";
    // If only the comma were encoded, the text would become "#hash#comma#x", and a decoder would
    // find "#hash#" in it. The hash signs of the input therefore need escaping too; the next two
    // rows set the same trap for the other escapes.
    QTest::newRow("escape formed by encoding a comma") << "#hash,x";
    QTest::newRow("comma escape formed by a comma") << "#comma,";
    QTest::newRow("amp escape formed by a comma") << "#amp,&";
    QTest::newRow("line breaks") << "one\ntwo\n";
    QTest::newRow("equals") << "a=b=c";
    QTest::newRow("non-ascii") << QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
    // Characters XML cannot hold, or would not hand back as written.
    QTest::newRow("control character") << QStringLiteral("\x19 } ");
    // Builds the 31 characters 0x01 to 0x1F in one string. NUL has a row of its own, built from a
    // QChar because a plain literal would end there.
    QTest::newRow("every C0 control") << [] {
        QString s;
        for (char16_t c = 1; c < 0x20; ++c)
            s += QChar(c);
        return s;
    }();
    QTest::newRow("nul") << QString(QChar(char16_t(0)));
    // An XML parser turns "\r\n" and a lone "\r" into "\n", so a carriage return survives only if
    // it is encoded.
    QTest::newRow("carriage return") << "a\r\nb\r";
    QTest::newRow("non-characters") << QString(QChar(char16_t(0xfffe))) + QChar(char16_t(0xffff));
    // This input already looks like an encoded control character and has to come back as the same
    // text, not as 0x19.
    QTest::newRow("literal control escape") << "#c19# and #c1f";
    QTest::newRow("control beside an escape") << QStringLiteral("#c\x01#,");
}

void TestQZXML::stringsRoundTrip()
{
    QFETCH(QString, value);
    QCOMPARE(QZXML::toString(throughXml(value)), value);
}

void TestQZXML::lists()
{
    const QStringList list{"a", "b,c", "<x>", "&", "#comma#", "\x01,\x02"};
    // The items cover the separator, the markup characters, a literal escape and control
    // characters around a comma. None may split an item or change its neighbour.
    QCOMPARE(QZXML::toStringList(throughXml(list)), list);
    // Empty items cannot be written, so they are lost.
    QCOMPARE(QZXML::toStringList(throughXml(QStringList{"a", "", "b"})), (QStringList{"a", "b"}));
    // A list holding one empty string reads back as an empty list, so the two cannot be told apart
    // after a round trip.
    QCOMPARE(QZXML::toStringList(throughXml(QStringList{""})), QStringList());
    QCOMPARE(QZXML::fromStringList(QStringList()), QString());
    QVERIFY(QZXML::toStringList(QString()).isEmpty());
}

void TestQZXML::maps()
{
    // Values holding "=" are split at the first "=" only.
    QVariantMap m{{"k", QStringLiteral("a=b")}, {"x,y", QStringLiteral("<1>")}, {"n", 5}};
    const QVariantMap back = QZXML::toMap(throughXml(m));
    QCOMPARE(back.value("k").toString(), QStringLiteral("a=b"));
    // The key holds a comma as well, so keys have to be encoded just like values.
    QCOMPARE(back.value("x,y").toString(), QStringLiteral("<1>"));
    QCOMPARE(back.value("n").toString(), QStringLiteral("5"));
    // Types do not survive: the int 5 comes back as the string "5", and the reader has to convert
    // it.
    QCOMPARE(back.value("n").typeId(), int(QMetaType::QString));

    // Nested lists and maps keep their commas inside the item.
    QVariantMap nested{{"list", QStringList{"a", "b,c"}}, {"map", QVariantMap{{"p", "1"}, {"q", "2"}}}};
    const QVariantMap nb = QZXML::toMap(throughXml(nested));
    QCOMPARE(nb.size(), 2);
    // toMap() undoes only the outer encoding. The nested value is still an encoded string such as
    // "a,b#comma#c" and needs its own toStringList() or toMap() call.
    QCOMPARE(QZXML::toStringList(nb.value("list").toString()), (QStringList{"a", "b,c"}));
    QCOMPARE(QZXML::toMap(nb.value("map").toString()).value("q").toString(), QStringLiteral("2"));

    // A later item replaces an earlier one; pieces without a key are skipped.
    const QVariantMap dup = QZXML::toMap(QStringLiteral("a=1,=x,a=2,b="));
    QCOMPARE(dup.value("a").toString(), QStringLiteral("2"));
    QCOMPARE(dup.value("b").toString(), QString());
    QVERIFY(!dup.contains(QString()));
    QCOMPARE(QZXML::fromMap(QVariantMap()), QString());
    QVERIFY(QZXML::toMap(QString()).isEmpty());
}

void TestQZXML::scalars()
{
    QCOMPARE(QZXML::toBool(QStringLiteral("true")), true);
    // Only the exact lower-case word counts as true; other spellings and "1" give false.
    QCOMPARE(QZXML::toBool(QStringLiteral("True")), false);
    QCOMPARE(QZXML::toBool(QStringLiteral("1")), false);
    // The whole text must be a decimal number. "12abc" gives 0 and not 12, and "0x10" is not read
    // as hex.
    QCOMPARE(QZXML::toInt(QStringLiteral("12abc")), 0);
    QCOMPARE(QZXML::toInt(QStringLiteral("-7")), -7);
    // A negative number gives 0 and does not wrap round to 4294967295.
    QCOMPARE(QZXML::toUInt(QStringLiteral("-1")), 0u);
    QCOMPARE(QZXML::toUInt(QStringLiteral("4000000000")), 4000000000u);
    QCOMPARE(QZXML::toInt(QStringLiteral("0x10")), 0);
    QCOMPARE(QZXML::toString(QStringLiteral("null")), QStringLiteral("null"));
    QString t;
    QTextStream ts(&t);
    QZXML::indent(ts, 0);
    // Depths of zero and below write nothing, so the output starts with just the four spaces of
    // depth 2.
    QZXML::indent(ts, -3);
    // Passing a QString picks the overload that writes its text as it is: "a<b" stays unescaped,
    // unlike a QVariant value. The caller has to encode it first.
    QZXML::toStream(ts, QStringLiteral("raw"), QStringLiteral("a<b"), 2);
    ts.flush();
    QCOMPARE(t, QStringLiteral("    <raw>a<b</raw>\n"));
}

QTEST_GUILESS_MAIN(TestQZXML)
#include "tst_qzxml.moc"
