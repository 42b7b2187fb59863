// Java test-script nodes: compiled with "Source.pl" whatever the project file names, and their
// three-level element.

#include "qzstdatafactory.h"
#include "qzstnodejavatestingscript.h"
#include "qzstproject.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDomDocument>
#include <QtTest>

// Writes a script node out as XML, reads it back and compares the result with the node it came
// from. One test goes through the data factory with a well-formed element, the other hands the
// constructor an element whose outer tag was renamed. Both work on a project that is opened before
// each test and closed after it.
class TestQZStNodeJavaTestingScript : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init() { openProject(QStringLiteral("proj")); }
    void cleanup() { closeProject(); }

    void elementNestsThreeLevelsAndKeepsSourcePl();
    void otherTagIsReported();
};

void TestQZStNodeJavaTestingScript::elementNestsThreeLevelsAndKeepsSourcePl()
{
    auto* node = new QZStNodeJavaTestingScript(_project->addFile(QStringLiteral("./CalcTest.java")), _project, nullptr);
    QCOMPARE(node->perlScriptAfterChild(), QStringLiteral("Source.pl"));
    QCOMPARE(node->settingsMask(), 0x4000u);
    // A name other than the default is needed here: with "Source.pl" in the element, the check
    // after reading would pass even if the reader took the name from the file.
    node->setPerlScriptAfterChild(QStringLiteral("TestScript.pl"));
    QString text;
    QTextStream stream(&text);
    node->write(stream, 1);
    stream.flush();
    QVERIFY2(text.startsWith("  <javatesting_script>\n    <test_script>\n") && text.endsWith("  </javatesting_script>\n"),
             qPrintable(text));

    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    const QDomElement top = doc.documentElement();
    const QDomElement ref = top.firstChildElement(QStringLiteral("test_script")).firstChildElement(QStringLiteral("nodefile_ref"));
    QVERIFY2(!ref.isNull(), qPrintable(text));
    QVERIFY(!ref.firstChildElement(QStringLiteral("node")).isNull());
    QVERIFY2(text.contains(QStringLiteral("CalcTest.java")), qPrintable(text));
    // The file named "TestScript.pl": read back, the node compiles with "Source.pl" again.
    QVERIFY(text.contains(QStringLiteral("TestScript.pl")));
    auto* read = qobject_cast<QZStNodeJavaTestingScript*>(QZStDataFactory::create(top, 1, _project, nullptr));
    QVERIFY(read);
    QCOMPARE(read->perlScriptAfterChild(), QStringLiteral("Source.pl"));
    QCOMPARE(read->fileKey(), node->fileKey());
    QString again;
    QTextStream second(&again);
    // Writing again checks the element as well as the getter: the name that was read must not come
    // back in the output.
    read->write(second, 1);
    second.flush();
    QVERIFY2(again.contains(QStringLiteral("Source.pl")) && !again.contains(QStringLiteral("TestScript.pl")),
             qPrintable(again));
}

void TestQZStNodeJavaTestingScript::otherTagIsReported()
{
    auto* node = new QZStNodeJavaTestingScript(_project->addFile(QStringLiteral("./A.java")), _project, nullptr);
    QString text;
    QTextStream stream(&text);
    node->write(stream, 0);
    stream.flush();
    // The pattern ends in ">" and has no "<", so it renames the opening and the closing tag alike
    // and the text still parses.
    text.replace(QStringLiteral("javatesting_script>"), QStringLiteral("other_script>"));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    // The error string is static, so a message left from earlier could otherwise satisfy the check
    // below.
    QZStData::_lastErrorString.clear();
    QZStNodeJavaTestingScript read(doc.documentElement(), 1, _project, nullptr);
    QVERIFY2(QZStData::_lastErrorString.contains(QStringLiteral("Wait for tag javatesting_script and read other_script")),
             qPrintable(QZStData::_lastErrorString));
    // The wrong tag is reported but does not stop the reading: the levels inside still give the
    // file key.
    QCOMPARE(read.fileKey(), node->fileKey());
    QCOMPARE(read.perlScriptAfterChild(), QStringLiteral("Source.pl"));
}

QTEST_MAIN(TestQZStNodeJavaTestingScript)
#include "tst_qzstnodejavatestingscript.moc"
