// Test-script nodes: the element with its selections, the environment lines, the rebuild rule,
// the forced rebuild of the instrumented sources after a compiled object-testing script, the
// refusals of a supervision run, and a real run of TestScript.pl.

#include "qzstconfiguration.h"
#include "qzstnodeapplication.h"
#include "qzstnodesource.h"
#include "qzres.h"
#include "qzstnodetestscript.h"
#include "qzstproject.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <utime.h>

// The nodes here take their settings from the configuration of the project, which init() fills for
// each test, so a test changes the flag there and not in the node.
class TestQZStNodeTestScript : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newNodeElementAndEnvironment();
    void selectionsRoundTrip();
    void readStopsAtAMissingList();
    void legacyResource();
    void rebuildOnlyWithCompilation();
    void newerZoiForcesInstrumentedSourcesAfter();
    void supervisionRefusals();
    void selectionsReachTheScript();

private:
    // Returns the environment lines of a node without running a script, so the text can be
    // compared directly.
    QString envText(QZStNode* n);
    void touch(const QString& path, int secondsAgo);
};

void TestQZStNodeTestScript::init()
{
    openProject(QStringLiteral("proj"));
    _project->currentConfiguration()->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    // Holds the low bits that stand for compilation as well as 0x30. rebuildOnlyWithCompilation()
    // takes those low bits away again.
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x3F);
}

void TestQZStNodeTestScript::cleanup()
{
    closeProject();
}

QString TestQZStNodeTestScript::envText(QZStNode* n)
{
    QString text;
    QTextStream stream(&text);
    n->generateEnv(stream);
    // The stream buffers its output; without the flush the string could still be empty or cut
    // short when it is returned.
    stream.flush();
    return text;
}

void TestQZStNodeTestScript::touch(const QString& path, int secondsAgo)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    // Content is written just for a new file, so an object-information file from a script is not
    // overwritten when its time is changed. It is closed first, because a late write would move
    // the time again.
    if (!f.exists()) {
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x\n");
        f.close();
    }
    const time_t t = time(nullptr) - secondsAgo;
    // Sets access and modification time alike, in whole seconds. The tests therefore use gaps of
    // 100 seconds, which rounding cannot hide.
    struct utimbuf times = {t, t};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

void TestQZStNodeTestScript::newNodeElementAndEnvironment()
{
    auto* app = new QZStNodeApplication(QStringLiteral("App"), _project, nullptr);
    auto* s = new QZStNodeTestScript(_project->addFile(QStringLiteral("./tests/s.zoc")), app, nullptr);
    QCOMPARE(s->perlScriptAfterChild(), QStringLiteral("TestScript.pl"));
    QCOMPARE(s->settingsMask(), 0x8000u);
    const QString text = s->toString();
    // The four lists are written even when they are empty, because the reader stops at the first
    // one it does not find; see readStopsAtAMissingList().
    QVERIFY2(text.contains(QStringLiteral("</nodefile_ref>\n  <cas_all>\n  </cas_all>\n  <fam_all>\n  </fam_all>\n"
                                          "  <cas_selection>\n  </cas_selection>\n  <fam_selection>\n  </fam_selection>\n")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("<use_vtselection>true</use_vtselection>\n")));
    QVERIFY(text.contains(QStringLiteral("<use_vtfamselection>true</use_vtfamselection>\n")));
    const QString env = envText(s);
    // With both switches on, empty selections still give two lines, each with an empty Perl list.
    QVERIFY(env.endsWith(QStringLiteral("@VT_ITEM_SELECTION=();\n@VT_FAM_SELECTION=();\n")));
    // Not under an object-testing node: no object-information line.
    QVERIFY(!env.contains(QStringLiteral("@OTIFILES")));
    s->use_vtselection = false;
    s->cas_selection = QStringList{QStringLiteral("A.b")};
    // The quote would end a single-quoted Perl string, so it must come out with a backslash: it's
    // becomes 'it\'s'.
    s->fam_selection = QStringList{QStringLiteral("it's")};
    QVERIFY(envText(s).endsWith(QStringLiteral(";\n@VT_FAM_SELECTION=('it\\'s');\n")));
}

void TestQZStNodeTestScript::selectionsRoundTrip()
{
    auto* s = new QZStNodeTestScript(_project->addFile(QStringLiteral("./tests/s.zut")), _project, nullptr);
    // The angle brackets have to be escaped in the element and come back unchanged.
    s->cas_all = QStringList{QStringLiteral("S.a"), QStringLiteral("S.b <x>")};
    s->fam_all = QStringList{QStringLiteral("F")};
    s->cas_selection = QStringList{QStringLiteral("S.b <x>")};
    s->instance = QStringLiteral("inst");
    // Just one of the two switches is turned off, so a reader that mixed them up would fail the
    // checks below.
    s->use_vtfamselection = false;
    QDomDocument doc;
    QVERIFY(doc.setContent(s->toString()));
    // A stored script name does not survive.
    std::unique_ptr<QZStNodeTestScript> back(new QZStNodeTestScript(doc.documentElement(), 1, nullptr, nullptr));
    QCOMPARE(back->cas_all, s->cas_all);
    QCOMPARE(back->fam_all, s->fam_all);
    QCOMPARE(back->cas_selection, s->cas_selection);
    QVERIFY(back->fam_selection.isEmpty());
    QCOMPARE(back->instance, QStringLiteral("inst"));
    QVERIFY(back->use_vtselection);
    QVERIFY(!back->use_vtfamselection);
    QCOMPARE(back->fileKey(), s->fileKey());
}

void TestQZStNodeTestScript::readStopsAtAMissingList()
{
    const QString text = QStringLiteral(
        "<test_script><nodefile_ref><node><data><name>s.zut</name></data></node><filepath>./s.zut</filepath>"
        "</nodefile_ref><cas_all><cas>a</cas><other/><cas>b</cas></cas_all>"
        "<cas_selection><cas>c</cas></cas_selection><use_vtselection>false</use_vtselection></test_script>");
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    QZStData::_lastErrorString.clear();
    std::unique_ptr<QZStNodeTestScript> s(new QZStNodeTestScript(doc.documentElement(), 1, nullptr, nullptr));
    // The list ends at the first element that is not <cas>: "a" is kept, and "b" behind <other/>
    // is lost.
    QCOMPARE(s->cas_all, QStringList{QStringLiteral("a")});
    QVERIFY(s->cas_selection.isEmpty());
    // The text says false, but the switch comes after the missing fam_all, where reading has
    // already stopped, so the default true remains. The selection is empty for the same reason.
    QVERIFY(s->use_vtselection);
    QVERIFY(QZStData::_lastErrorString.contains(QStringLiteral("Unable to find tag fam_all\n")));
}

void TestQZStNodeTestScript::rebuildOnlyWithCompilation()
{
    touch(_projectDir + QStringLiteral("/tests/s.zut"), 0);
    auto* s = new QZStNodeTestScript(_project->addFile(QStringLiteral("./tests/s.zut")), _project, nullptr);
    // The script file is new and its object information 100 seconds old, so the node is stale.
    touch(_projectDir + QStringLiteral("/obj/s.zoi"), 100);
    s->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/s.zoi"));
    QVERIFY(s->mustRebuilt());
    // 0x3F without the low four bits is 0x30. The files are as stale as before, but with no
    // compilation selected there is nothing to rebuild.
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x30);
    QVERIFY(!s->mustRebuilt());
}

// Instrumented sources after the script are forced, the integrated one and one before it not.
void TestQZStNodeTestScript::newerZoiForcesInstrumentedSourcesAfter()
{
    auto* app = new QZStNodeApplication(QStringLiteral("App"), _project, nullptr);
    auto* before = new QZStNodeSource(_project->addFile(QStringLiteral("./src/before.c")), app, nullptr);
    // The last argument is the node to come after, which gives the order before.c, s.zoc, a.c,
    // b.c, c.c. The test depends on that order.
    auto* s = new QZStNodeTestScript(_project->addFile(QStringLiteral("./tests/s.zoc")), app, before);
    auto* first = new QZStNodeSource(_project->addFile(QStringLiteral("./src/a.c")), app, s);
    auto* integrated = new QZStNodeSource(_project->addFile(QStringLiteral("./src/b.c")), app, first);
    integrated->setMode(QZStNodeSource::Integrated);
    auto* last = new QZStNodeSource(_project->addFile(QStringLiteral("./src/c.c")), app, integrated);
    touch(_projectDir + QStringLiteral("/tests/s.zoc"), 100);
    // The script is told to end at once: the recorded file keeps the times set here.
    writeControl({{"s.zoc", QJsonObject{{"exit", 0}}}});
    // The object information is now newer than the script, which is 100 seconds old; that is the
    // case in which the sources behind it must be rebuilt.
    touch(_projectDir + QStringLiteral("/obj/s.zoi"), 0);
    s->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/s.zoi"));
    // Makes sure the script runs whatever the file times say, since the forcing happens after its
    // run.
    s->setForceRebuild(true);
    buildAndWait(s);
    QVERIFY(first->forceRebuild());
    QVERIFY(!integrated->forceRebuild());
    QVERIFY(last->forceRebuild());
    // The source in front of the script was handled before it, so a new result does not concern
    // it.
    QVERIFY(!before->forceRebuild());

    // An older file forces nothing.
    first->setForceRebuild(false);
    last->setForceRebuild(false);
    // Now 200 seconds old against 100 for the script. The marks of the first build were taken off
    // above, so any that show up come from this one.
    touch(_projectDir + QStringLiteral("/obj/s.zoi"), 200);
    s->setForceRebuild(true);
    buildAndWait(s);
    QVERIFY(!first->forceRebuild());
    QVERIFY(!last->forceRebuild());
}

void TestQZStNodeTestScript::supervisionRefusals()
{
    for (const char* key : {"./tests/run.zsy", "./tests/run.zsv"}) {
        auto* s = new QZStNodeTestScript(_project->addFile(QString::fromLatin1(key)), _project, nullptr);
        // Starts from a known result, so the check after the call shows that a refusal does not
        // count as a failure.
        s->setExecutionResult(0);
        QSignalSpy finished(s, &QZStNode::buildExecuteFinished);
        s->executeZSV();
        // The refusal has to emit the signal inside the call, since nothing here waits for it; a
        // chain that waits for the node could not go on otherwise.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(s->executionResult(), 0);
        QVERIFY(calledScripts().isEmpty());
    }
}

// The real TestScript.pl writes the selections into the object-information file it logs.
void TestQZStNodeTestScript::selectionsReachTheScript()
{
    touch(_projectDir + QStringLiteral("/tests/s.zut"), 0);
    auto* s = new QZStNodeTestScript(_project->addFile(QStringLiteral("./tests/s.zut")), _project, nullptr);
    // The name with a quote passes through the Perl environment file and has to arrive in the
    // written file without the backslash.
    s->cas_selection = QStringList{QStringLiteral("S.a"), QStringLiteral("S.it's")};
    s->use_vtfamselection = false;
    s->setForceRebuild(true);
    buildAndWait(s);
    QVERIFY2(s->executionResult() == 0, qPrintable(_studio->consoleText()));
    QCOMPARE(s->outFileName(QStringLiteral("ZOI")), _projectDir + QStringLiteral("/obj/s.zoi"));
    QFile zoi(_projectDir + QStringLiteral("/obj/s.zoi"));
    QVERIFY(zoi.open(QIODevice::ReadOnly));
    const QByteArray text = zoi.readAll();
    QVERIFY2(text.contains("<item>S.a</item>\n    <item>S.it's</item>"), text.constData());
    // A switch that is off leaves the selection out altogether, instead of passing an empty one.
    QVERIFY(!text.contains("VT_FAM_SELECTION"));
}

// An old resource-format node: each list up to its first item that is not a string, each entry
// on its own, and lists or switches of the wrong type left at their defaults.
void TestQZStNodeTestScript::legacyResource()
{
    const QString path = _projectDir + QStringLiteral("/old.gvp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two entries in one file. In the first, cas_all ends at the number 3, so "c4" is lost
    // although it is a string. The text in fam_all is no list, and the 0 in use_vtfamselection is
    // a number and not a switch, so both keep their defaults.
    file.write("script = {\n  name = \"S\";\n  key = \"t.zsv\";\n"
               "  cas_all = (\"c1\", \"c2\", 3, \"c4\");\n  fam_all = \"not a list\";\n"
               "  fam_selection = (\"f1\");\n  use_vtselection = false;\n  use_vtfamselection = 0;\n};\n"
               "empty = { name = \"E\"; cas_selection = (1, \"late\"); };\n");
    file.close();
    std::unique_ptr<QZRes> res(QZRes::read(QFile::encodeName(path).constData(), false));
    QVERIFY(res);
    QZStNodeTestScript s(res.get(), nullptr, nullptr);
    QCOMPARE(s.cas_all, (QStringList{"c1", "c2"}));
    QCOMPARE(s.fam_all, QStringList());
    QCOMPARE(s.cas_selection, QStringList());
    QCOMPARE(s.fam_selection, QStringList{"f1"});
    QVERIFY(!s.use_vtselection);
    QVERIFY(s.use_vtfamselection);
    QCOMPARE(s.instance, QString());

    // Goes on to the second entry. Its list starts with a number, so "late" is never reached, and
    // the false of use_vtselection in the first entry does not carry over.
    QZStNodeTestScript e(res->next(), nullptr, nullptr);
    QCOMPARE(e.cas_selection, QStringList());
    QVERIFY(e.cas_all.isEmpty());
    QVERIFY(e.use_vtselection);
}

// Creates the application and runs the slots; the moc output is included below because the test
// class is declared in this source file.
QTEST_MAIN(TestQZStNodeTestScript)
#include "tst_qzstnodetestscript.moc"
