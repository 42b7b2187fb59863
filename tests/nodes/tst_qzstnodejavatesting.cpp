// Java-testing nodes: the preparation of the Java target package before the children (and none
// for a C configuration), its failure ending the build, the rebuild rule, the environment lines
// and the element.

#include "qzstconfiguration.h"
#include "qzstdatafactory.h"
#include "qzstfile.h"
#include "qzstnodejavatesting.h"
#include "qzstnodejavatestingscript.h"
#include "qzstnodesource.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDomDocument>
#include <QJsonObject>
#include <QtTest>

class TestQZStNodeJavaTesting : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void javaPreparationRunsBeforeTheChildrenAtEveryBuild();
    void cConfigurationHasNoPreparation();
    void failedPreparationEndsTheBuild();
    void environmentLines_data();
    void environmentLines();
    void elementAndFilters();

private:
    QZStConfiguration* conf() { return _project->currentConfiguration(); }
    void useJava();
    QString envText(QZStNode* n);

    QZStNodeJavaTesting* _jt = nullptr;
    QZStNodeJavaTestingScript* _script = nullptr;
};

void TestQZStNodeJavaTesting::init()
{
    openProject(QStringLiteral("proj"));
    conf()->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    conf()->setProperty(QStringLiteral("executionFlag"), 0x3F);
    _jt = new QZStNodeJavaTesting(QStringLiteral("JT"), _project, nullptr);
    _script = new QZStNodeJavaTestingScript(_project->addFile(QStringLiteral("./CalcTest.java")), _jt, nullptr);
}

void TestQZStNodeJavaTesting::cleanup()
{
    QZStTargetPackage::terminate(nullptr, nullptr);
    closeProject();
}

void TestQZStNodeJavaTesting::useJava()
{
    conf()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("JAVA"));
    conf()->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostJava"));
    conf()->setProperty(QStringLiteral("targetPathAsRelative"), false);
    QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));
}

QString TestQZStNodeJavaTesting::envText(QZStNode* n)
{
    QString text;
    QTextStream stream(&text);
    n->generateEnv(stream);
    stream.flush();
    return text;
}

void TestQZStNodeJavaTesting::javaPreparationRunsBeforeTheChildrenAtEveryBuild()
{
    useJava();
    QVERIFY(_jt->mustRebuilt());
    writeControl({{QStringLiteral("*"), QJsonObject{{QStringLiteral("exit"), 0}}}});
    const QStringList once{QStringLiteral("TSPBatchJava:JT"), QStringLiteral("Source:CalcTest.java")};
    // What runs before the node's own script.
    auto before = [this] {
        QStringList scripts = calledScripts();
        scripts.removeAll(QStringLiteral("JavaTesting:JT"));
        return scripts;
    };
    buildAndWait(_jt);
    QCOMPARE(before(), once);
    buildAndWait(_jt);
    QCOMPARE(before(), once + once);
    QVERIFY(_jt->mustRebuilt());
}

void TestQZStNodeJavaTesting::cConfigurationHasNoPreparation()
{
    conf()->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostC"));
    conf()->setProperty(QStringLiteral("targetPathAsRelative"), false);
    QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));
    writeControl({{QStringLiteral("*"), QJsonObject{{QStringLiteral("exit"), 0}}}});
    buildAndWait(_jt);
    QVERIFY2(!calledScripts().contains(QStringLiteral("TSPBatchJava:JT")), qPrintable(calledScripts().join(' ')));
    QVERIFY2(calledScripts().contains(QStringLiteral("Source:CalcTest.java")), qPrintable(_studio->consoleText()));
    // The node rule: the force flag, or a child that must rebuild.
    _script->setState(QZStNode::NoBuild);
    _jt->setForceRebuild(false);
    QCOMPARE(_jt->mustRebuilt(), false);
    _jt->setForceRebuild(true);
    QCOMPARE(_jt->mustRebuilt(), true);
}

void TestQZStNodeJavaTesting::failedPreparationEndsTheBuild()
{
    useJava();
    writeControl({{QStringLiteral("JT"), QJsonObject{{QStringLiteral("exit"), 1}}}});
    buildAndWait(_jt);
    QCOMPARE(_jt->executionResult(), 1);
    QCOMPARE(calledScripts(), QStringList{QStringLiteral("TSPBatchJava:JT")});
    QCOMPARE(_script->executionResult(), 5);
}

void TestQZStNodeJavaTesting::environmentLines_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("tail");
    QTest::newRow("coverage off") << 0x43F << "@TSFFILES=();\n";
    QTest::newRow("coverage on") << 0x23F << "@FDCFILES=();\n@TSFFILES=();\n";
}

void TestQZStNodeJavaTesting::environmentLines()
{
    QFETCH(int, flags);
    QFETCH(QString, tail);
    conf()->setProperty(QStringLiteral("executionFlag"), flags);
    const QString env = envText(_jt);
    QVERIFY2(env.endsWith(tail), qPrintable(env));
    // The common part lists them too; the node adds its own line only with coverage.
    QCOMPARE(env.count(QStringLiteral("@FDCFILES=(")), (flags & 0x200) ? 2 : 1);
    // A test class below: the test-script lines, no object-information files.
    const QString script = envText(_script);
    QVERIFY2(script.contains(QStringLiteral("@VT_ITEM_SELECTION=();\n@VT_FAM_SELECTION=();\n")), qPrintable(script));
    QVERIFY2(!script.contains(QStringLiteral("@OTIFILES")), qPrintable(script));
}

void TestQZStNodeJavaTesting::elementAndFilters()
{
    _jt->setPerlScriptAfterChild(QStringLiteral("Other.pl"));
    QString text;
    QTextStream stream(&text);
    _jt->write(stream, 0);
    stream.flush();
    QVERIFY2(text.startsWith("<java_testing>\n  <test>\n") && text.endsWith("</java_testing>\n"), qPrintable(text));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    auto* node = qobject_cast<QZStNodeJavaTesting*>(QZStDataFactory::create(doc.documentElement(), 1, _project, nullptr));
    QVERIFY(node);
    QCOMPARE(node->name(), QStringLiteral("JT"));
    QCOMPARE(node->perlScriptAfterChild(), QStringLiteral("JavaTesting.pl"));
    QCOMPARE(node->settingsMask(), 0x400000u);
    const QList<QZStData*> scripts = node->childrenOfClass("QZStNodeJavaTestingScript", false);
    QCOMPARE(scripts.size(), 1);
    QCOMPARE(static_cast<QZStNode*>(scripts.first())->perlScriptAfterChild(), QStringLiteral("Source.pl"));
    QCOMPARE(_jt->fileFilters(),
             QZStFile::fileTypeFilter(QZStFile::JavaFiles) + QZStFile::fileTypeFilter(QZStFile::NoKnownType));
}

QTEST_MAIN(TestQZStNodeJavaTesting)
#include "tst_qzstnodejavatesting.moc"
