// Unit-testing script nodes: families and services taken from an analysis result, the real tag
// tool before a build and before the selection dialog, its failures (box or console, lists
// unchanged), one analysis at a time per directory, and the dialog's changes marking the node.

#include "modalanswer.h"
#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzstnodeunittestingscript.h"
#include "qzstproject.h"
#include "qzstunittestingvirtualtesterdialog.h"
#include "qzstunittestingvirtualtesterframe.h"
#include "qzstunittestingvirtualtestertab.h"
#include "qzstvirtualtesterqlvtab.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QDomDocument>
#include <QMenu>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The family "robust" is not declared at the top but only named inside test big, and the analysis
// is still expected to list it. The full result is the families nominal and robust and the tests
// add.small, add.big and mul.twice.
const char* const Script = "FAMILY nominal\n"
                           "SERVICE add\n"
                           "  TEST small\n    FAMILY nominal\n    VAR r : int INIT 0 EXPECTED 5\n"
                           "    ELEMENT\n      r = 5;\n    END ELEMENT\n  END TEST\n"
                           "  TEST big\n    FAMILY robust\n    ELEMENT\n    END ELEMENT\n  END TEST\n"
                           "END SERVICE\n"
                           "SERVICE mul\n"
                           "  TEST twice\n    ELEMENT\n    END ELEMENT\n  END TEST\n"
                           "END SERVICE\n";

// Creates the directory first and returns true only if the file opened and took every byte. An
// existing file is overwritten, which the failure tests use to plant an old analysis result.
bool writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

// The node is tested at three levels: with hand-written results passed straight to
// updateFamilyAndService(), with the real tag tool, and with small shell scripts in its place that
// are slow or fail. Interactive requests call the testerConfiguration slot by name, as a menu
// entry would trigger it.
class TestQZStNodeUnitTestingScript : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void updateFamilyAndService_data();
    void updateFamilyAndService();
    void elementRoundTripAndMenu();
    void buildAnalysesTheScript();
    void analysisFailures_data();
    void analysisFailures();
    void testSelectionOpensTheDialog();
    void dialogChangesMarkTheNode_data();
    void dialogChangesMarkTheNode();
    void interactiveFailureBox();
    void twoQuickRequests();
    void unansweredSecondDialogCannotHang();
    void selectionRefusedDuringABuildsAnalysis();
    void buildRefusedDuringAnAnalysis();
    void keyWithAMacroIsAnalysed();

private:
    QZStNodeUnitTestingScript* scriptNode(const QByteArray& text = Script,
                                          const QString& key = QStringLiteral("./tests/s.zut"));
    // A tag tool that waits a second, then runs the real one: its analysis is still running
    // when the next request comes.
    void slowTool();
    // A tag tool of its own in a directory that becomes the host's binaries directory.
    void fakeTool(const QByteArray& shell);
    // One directory serves all tests of this object, so a tool written by one test is still there
    // in the next. Tests that need a missing tool therefore point to the subdirectory "none",
    // which nothing here creates.
    QTemporaryDir _bin;
};

void TestQZStNodeUnitTestingScript::init()
{
    openProject(QStringLiteral("proj"));
    _project->currentConfiguration()->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x3F);
}

void TestQZStNodeUnitTestingScript::cleanup()
{
    closeProject();
}

// Writes the script, then makes a node for it directly under the project. A failed write is not
// reported here and would only show in the checks of the calling test.
QZStNodeUnitTestingScript* TestQZStNodeUnitTestingScript::scriptNode(const QByteArray& text, const QString& key)
{
    writeText(_projectDir + QLatin1Char('/') + key, text);
    auto* s = new QZStNodeUnitTestingScript(_project->addFile(key), _project, nullptr);
    // Makes the next build process the node whatever its state on disk. dialogChangesMarkTheNode()
    // clears the flag again to see whether the dialog sets it.
    s->setForceRebuild(true);
    return s;
}

void TestQZStNodeUnitTestingScript::fakeTool(const QByteArray& shell)
{
    const QString tool = _bin.path() + QStringLiteral("/uttags");
    QVERIFY(writeText(tool, "#!/bin/sh\n" + shell + "\n"));
    // A newly written file is not executable, so without this the tool could not be started. The
    // owner keeps write permission because a later test overwrites the same file.
    QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    _studio->binaryDirectory = _bin.path();
}

void TestQZStNodeUnitTestingScript::slowTool()
{
    // The path has to be read before fakeTool() moves binaryDirectory to the temporary directory.
    // Read afterwards, it would name the new script, which would then run itself over and over.
    const QString real = _studio->binaryDirectory + QStringLiteral("/uttags");
    QVERIFY(QFileInfo(real).isExecutable());
    // exec replaces the shell with the real tool, so the caller gets the tool's own exit status.
    // "$@" passes the arguments on unchanged, even those with spaces.
    fakeTool("sleep 1\nexec '" + QFile::encodeName(real) + "' \"$@\"");
}

void TestQZStNodeUnitTestingScript::updateFamilyAndService_data()
{
    QTest::addColumn<QStringList>("famAll");
    QTest::addColumn<QStringList>("famSelection");
    QTest::addColumn<QStringList>("casSelection");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QStringList>("expectedFamAll");
    QTest::addColumn<QStringList>("expectedFamSelection");
    QTest::addColumn<QStringList>("expectedCasAll");
    QTest::addColumn<QStringList>("expectedCasSelection");

    // A list that follows a name holds the tests of that service: "s1" with ("t1", "t2") becomes
    // s1.t1 and s1.t2. The names without a list, s2 and s3, stand for themselves.
    const QByteArray tree = "SERVICE_TREE = (\"s1\", (\"t1\", \"t2\"), \"s2\", \"s3\");";
    QTest::newRow("first analysis selects every family")
        << QStringList() << QStringList() << QStringList()
        << "ZSG_FILE = { FAMILY_LIST = (\"f1\", \"f2\"); " + tree + " }"
        << QStringList{"f1", "f2"} << QStringList{"f1", "f2"} << QStringList{"s1.t1", "s1.t2", "s2", "s3"}
        << QStringList();
    // Only names that were not in the old family list are selected automatically. f3 is new and
    // joins f2, while f1 was already known and deselected, so it stays out.
    QTest::newRow("a new family is selected, a deselected one stays so")
        << QStringList{"f1", "f2"} << QStringList{"f2"} << QStringList()
        << QByteArray("ZSG_FILE = { FAMILY_LIST = (\"f1\", \"f2\", \"f3\"); }")
        << QStringList{"f1", "f2", "f3"} << QStringList{"f2", "f3"} << QStringList() << QStringList();
    // f2 is no longer listed, so both of its entries leave the selection. The empty name and the
    // number 7 are not taken as families.
    QTest::newRow("a family gone leaves the selection")
        << QStringList{"f1", "f2", "f3"} << QStringList{"f2", "f3", "f2"} << QStringList()
        << QByteArray("ZSG_FILE = { FAMILY_LIST = (\"f1\", \"\", 7, \"f3\"); }")
        << QStringList{"f1", "f3"} << QStringList{"f3"} << QStringList() << QStringList();
    // With an empty family list and an empty selection, the first row selects everything. Here a
    // selection already exists, so f2 is not added to it although it is new to the list.
    QTest::newRow("a selection without family list is kept")
        << QStringList() << QStringList{"f1"} << QStringList()
        << QByteArray("ZSG_FILE = { FAMILY_LIST = (\"f1\", \"f2\"); }")
        << QStringList{"f1", "f2"} << QStringList{"f1"} << QStringList() << QStringList();
    // A missing FAMILY_LIST leaves the families alone, while the services are still renewed from
    // the tree.
    QTest::newRow("no family list: families unchanged")
        << QStringList{"f1"} << QStringList{"f1"} << QStringList{"s2"}
        << "ZSG_FILE = { " + tree + " }"
        << QStringList{"f1"} << QStringList{"f1"} << QStringList{"s1.t1", "s1.t2", "s2", "s3"} << QStringList{"s2"};
    // A selected entry may be a whole service or a single test. s1 is kept although only s1.t1 and
    // s1.t2 appear in cas_all, and s9 leaves because nothing in the tree has that name.
    QTest::newRow("services: unknown names leave, none is added")
        << QStringList() << QStringList() << QStringList{"s9", "s1", "s1.t2"}
        << "ZSG_FILE = { FAMILY_LIST = (); " + tree + " }"
        << QStringList() << QStringList() << QStringList{"s1.t1", "s1.t2", "s2", "s3"} << QStringList{"s1", "s1.t2"};
    // A missing SERVICE_TREE is treated differently from a missing FAMILY_LIST: it clears both the
    // list of tests and their selection.
    QTest::newRow("no service tree empties the services")
        << QStringList() << QStringList() << QStringList{"s1"}
        << QByteArray("ZSG_FILE = { FAMILY_LIST = (); }")
        << QStringList() << QStringList() << QStringList() << QStringList();
    // The leading list has no service name before it, so its test becomes ".x". "s" takes the list
    // after it and gives s.t, with the nested ("deep") and the 3 skipped. The 4 is skipped too,
    // and "last" has no list and stands alone.
    QTest::newRow("deeper levels and other items are skipped")
        << QStringList() << QStringList() << QStringList()
        << QByteArray("ZSG_FILE = { SERVICE_TREE = ((\"x\"), \"s\", (\"t\", (\"deep\"), 3), 4, \"last\"); }")
        << QStringList() << QStringList() << QStringList{".x", "s.t", "last"} << QStringList();
}

void TestQZStNodeUnitTestingScript::updateFamilyAndService()
{
    QFETCH(QStringList, famAll);
    QFETCH(QStringList, famSelection);
    QFETCH(QStringList, casSelection);
    QFETCH(QByteArray, result);
    auto* s = scriptNode();
    s->fam_all = famAll;
    s->fam_selection = famSelection;
    s->cas_selection = casSelection;
    // Set to false so that the last check can show that taking over an analysis result does not
    // switch it on.
    s->use_vtselection = false;
    const QString path = _projectDir + QStringLiteral("/zsgtags");
    QVERIFY(writeText(path, result));
    // The test owns the parsed result, and the node only gets a pointer to it for the length of
    // the call. The lists must therefore hold their own copies of the names.
    std::unique_ptr<QZRes> read(QZRes::read(QFile::encodeName(path).constData(), false));
    QVERIFY(read);
    s->updateFamilyAndService(read.get());
    QTEST(s->fam_all, "expectedFamAll");
    QTEST(s->fam_selection, "expectedFamSelection");
    QTEST(s->cas_all, "expectedCasAll");
    QTEST(s->cas_selection, "expectedCasSelection");
    QVERIFY(!s->use_vtselection);
}

void TestQZStNodeUnitTestingScript::elementRoundTripAndMenu()
{
    auto* s = scriptNode();
    s->cas_all = QStringList{"add.small"};
    s->cas_selection = QStringList{"add.small"};
    QString text;
    QTextStream stream(&text);
    s->write(stream, 0);
    stream.flush();
    QVERIFY2(text.startsWith("<unittesting_script>\n") && text.endsWith("</unittesting_script>\n"), qPrintable(text));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    auto* back = new QZStNodeUnitTestingScript(doc.documentElement(), 1, _project, nullptr);
    QCOMPARE(back->cas_selection, s->cas_selection);
    QCOMPARE(back->fileKey(), s->fileKey());
    QCOMPARE(back->settingsMask(), 0x10000u);

    QMenu menu;
    s->localActionMenuItems(&menu);
    QStringList entries;
    // Separators are written as "-", so that one string shows the entries with their order and
    // grouping. Only the end is compared, which leaves the entries in front of it open.
    for (QAction* a : menu.actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QVERIFY2(entries.join('|').endsWith("-|&Test Selection...|&Update|-"), qPrintable(entries.join('|')));
}

void TestQZStNodeUnitTestingScript::buildAnalysesTheScript()
{
    auto* s = scriptNode();
    // "mul" names a service of the script and survives the analysis. "gone.test" matches nothing
    // in it and must have left before the node's own step gets the selection.
    s->cas_selection = QStringList{"mul", "gone.test"};
    buildAndWait(s);
    QVERIFY2(s->executionResult() == 0, qPrintable(_studio->consoleText()));
    QCOMPARE(s->fam_all, (QStringList{"nominal", "robust"}));
    QCOMPARE(s->fam_selection, (QStringList{"nominal", "robust"}));
    QCOMPARE(s->cas_all, (QStringList{"add.small", "add.big", "mul.twice"}));
    QCOMPARE(s->cas_selection, (QStringList{"mul"}));
    QVERIFY(QFileInfo::exists(_projectDir + QStringLiteral("/zsgtags")));
    // The build went on with the script's own step, which got the new selections.
    QFile zoi(_projectDir + QStringLiteral("/obj/s.zoi"));
    QVERIFY(zoi.open(QIODevice::ReadOnly));
    // The file of the script's own step shows the order of the work: it contains "mul" but no
    // trace of "gone", so the selection was cleaned up before the step received it.
    const QByteArray written = zoi.readAll();
    QVERIFY2(written.contains("<item>mul</item>") && !written.contains("gone"), written.constData());
}

void TestQZStNodeUnitTestingScript::analysisFailures_data()
{
    // An empty tool means that no program is found, "real" keeps the configured one, and any other
    // text becomes the body of a shell script. Each message is only part of the console text.
    QTest::addColumn<QByteArray>("tool");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("message");

    QTest::newRow("tool missing") << QByteArray() << QByteArray(Script) << QStringLiteral("uttags -sspgtags ./tests/s.zut\nUnable to run command");
    QTest::newRow("syntax error") << QByteArray("real") << QByteArray("SERVICE s\n  TEST t\n  CALL x\n")
                                  << QStringLiteral("Abnormally terminated script analysis.");
    // A result left by an earlier analysis must not be taken for this one's.
    QTest::newRow("exit 0 without a result") << QByteArray("exit 0") << QByteArray(Script)
                                             << QStringLiteral("No analysis result");
    // The tool succeeds here but leaves a text that breaks off inside a list, so the failure has
    // to be noticed while the result is read and not from the exit status.
    QTest::newRow("unreadable result") << QByteArray("echo 'ZSG_FILE = { (' > zsgtags") << QByteArray(Script)
                                       << QStringLiteral("Bad analysis result");
}

void TestQZStNodeUnitTestingScript::analysisFailures()
{
    QFETCH(QByteArray, tool);
    QFETCH(QByteArray, script);
    QFETCH(QString, message);
    if (tool.isEmpty())
        _studio->binaryDirectory = _bin.path() + QStringLiteral("/none");
    else if (tool != "real")
        fakeTool(tool);
    // A readable result is planted in every row. If the node took it for its own, "stale" would
    // turn up in fam_all.
    QVERIFY(writeText(_projectDir + QStringLiteral("/zsgtags"), "ZSG_FILE = { FAMILY_LIST = (\"stale\"); }\n"));
    auto* s = scriptNode(script);
    // These names do not occur in the script, so any update of the lists, even a partial one,
    // would be visible in the comparisons below.
    s->fam_all = QStringList{"f"};
    s->cas_all = QStringList{"a.b"};
    s->cas_selection = QStringList{"a.b"};
    buildAndWait(s);
    QCOMPARE(s->executionResult(), 1);
    const QString console = _studio->consoleText();
    QVERIFY2(console.contains(message), qPrintable(console));
    QCOMPARE(s->fam_all, QStringList{"f"});
    QCOMPARE(s->cas_all, QStringList{"a.b"});
    QCOMPARE(s->cas_selection, QStringList{"a.b"});
    // The build stops at the failed analysis, so the script's own step must not have written its
    // file.
    QVERIFY(!QFileInfo::exists(_projectDir + QStringLiteral("/obj/s.zoi")));
}

void TestQZStNodeUnitTestingScript::testSelectionOpensTheDialog()
{
    auto* s = scriptNode();
    QStringList services;
    QStringList families;
    // The function runs while the dialog is open and collects what the trees show. The checks wait
    // until it is over, because a failed QVERIFY inside it would leave only the lambda. The
    // captured lists outlive the answer object, as they are declared before it.
    ModalAnswer answer([&](QWidget* w) {
        auto* dialog = qobject_cast<QZStUnitTestingVirtualTesterDialog*>(w);
        if (!dialog)
            return;
        QTreeWidget* tree = dialog->frame()->tab()->serviceTab()->tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* service = tree->topLevelItem(i);
            for (int j = 0; j < service->childCount(); ++j)
                services << service->text(0) + "." + service->child(j)->text(0);
        }
        QTreeWidget* familyTree = dialog->frame()->tab()->familyTab()->tree();
        for (int i = 0; i < familyTree->topLevelItemCount(); ++i)
            families << familyTree->topLevelItem(i)->text(0);
        dialog->accept();
    });
    // The call returns while the tag tool is still running, and the dialog opens only after the
    // analysis. That is why the next line waits for the answer with a limit.
    QMetaObject::invokeMethod(s, "testerConfiguration");
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 10000);
    QVERIFY(!answer.timedOut());
    QCOMPARE(services, (QStringList{"add.small", "add.big", "mul.twice"}));
    QCOMPARE(families, (QStringList{"nominal", "robust"}));
    QVERIFY(!s->isAnalysing());
}

void TestQZStNodeUnitTestingScript::dialogChangesMarkTheNode_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("change");
    QTest::newRow("accepted with a change") << true << true;
    QTest::newRow("rejected with a change") << false << true;
    QTest::newRow("accepted without change") << true << false;
}

// The expected values depend on change alone and not on accept: a selection made in the dialog
// takes effect at once, and closing with reject does not take it back.
void TestQZStNodeUnitTestingScript::dialogChangesMarkTheNode()
{
    QFETCH(bool, accept);
    QFETCH(bool, change);
    auto* s = scriptNode();
    // This first build fills the lists. The analysis before the dialog then finds nothing new, so
    // any mark seen later comes from the key presses.
    buildAndWait(s);
    s->setModified(false);
    s->setForceRebuild(false);
    ModalAnswer answer([&](QWidget* w) {
        auto* dialog = qobject_cast<QZStUnitTestingVirtualTesterDialog*>(w);
        if (!dialog)
            return;
        if (change) {
            // Space on an item, as the user presses it.
            auto press = [](QZStVirtualTesterQLVTab* tab, QTreeWidgetItem* item) {
                // The item is made visible, focused and current before the key is sent, because
                // Space acts on the current item of the tree.
                tab->tree()->expandAll();
                tab->tree()->setFocus();
                tab->tree()->setCurrentItem(item);
                QTest::keyClick(tab->tree(), Qt::Key_Space);
            };
            QZStUnitTestingVirtualTesterTab* tabs = dialog->frame()->tab();
            // The second service is mul and its first child is twice, so this selects mul.twice.
            // The first family below is nominal, which was selected, so Space deselects it and
            // leaves robust.
            press(tabs->serviceTab(), tabs->serviceTab()->tree()->topLevelItem(1)->child(0));
            // The family tab has to be the current page first, since a tree on a hidden page
            // cannot take the focus.
            tabs->setCurrentWidget(tabs->familyTab());
            press(tabs->familyTab(), tabs->familyTab()->tree()->topLevelItem(0));
        }
        accept ? dialog->accept() : dialog->reject();
    });
    QMetaObject::invokeMethod(s, "testerConfiguration");
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 10000);
    QCOMPARE(s->cas_selection, change ? QStringList{"mul.twice"} : QStringList());
    QCOMPARE(s->fam_selection, change ? QStringList{"robust"} : (QStringList{"nominal", "robust"}));
    QCOMPARE(s->isModified(), change);
    QCOMPARE(s->forceRebuild(), change);
}

// The same missing tool as in analysisFailures(), but asked for by the user: the message comes in
// a box and not on the console, and the known tests stay as they were.
void TestQZStNodeUnitTestingScript::interactiveFailureBox()
{
    _studio->binaryDirectory = _bin.path() + QStringLiteral("/none");
    auto* s = scriptNode();
    s->cas_all = QStringList{"a.b"};
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    QMetaObject::invokeMethod(s, "testerConfiguration");
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 10000);
    QCOMPARE(answer.dialogText(), _bin.path() + QStringLiteral("/none/uttags -sspgtags ./tests/s.zut\nUnable to run command"));
    QCOMPARE(s->cas_all, QStringList{"a.b"});
}

// The second request is refused while the first analysis runs; the first one opens the dialog.
void TestQZStNodeUnitTestingScript::twoQuickRequests()
{
    slowTool();
    auto* s = scriptNode();
    // The order of the answers matters: the refusal box comes first, while the tool still sleeps,
    // and the selection dialog follows when the first analysis ends.
    ModalAnswerChain answers({ModalAnswer::clickButton(QMessageBox::Ok), ModalAnswer::accept()});
    QMetaObject::invokeMethod(s, "testerConfiguration");
    QVERIFY(s->isAnalysing());
    QMetaObject::invokeMethod(s, "testerConfiguration");
    QTRY_COMPARE_WITH_TIMEOUT(answers.answered(), 2, 15000);
    QVERIFY(!answers.timedOut());
    // Each entry holds the window's class, its title and its text, joined by "|". The comparison
    // therefore also proves that the refusal was a message box with the application's caption.
    QCOMPARE(answers.seen().value(0), QStringLiteral("QMessageBox|") + _studio->caption() + QStringLiteral("|s.zut: an analysis is already running"));
    QVERIFY2(answers.seen().value(1).startsWith(QStringLiteral("QZStUnitTestingVirtualTesterDialog|")),
             qPrintable(answers.seen().join('\n')));
    QCOMPARE(s->cas_all, (QStringList{"add.small", "add.big", "mul.twice"}));
    QVERIFY(!s->isAnalysing());
}

// The refusal answered, the selection dialog that follows unexpected: the answer's guard closes
// it and says so, where the test used to wait for it forever.
void TestQZStNodeUnitTestingScript::unansweredSecondDialogCannotHang()
{
    slowTool();
    auto* s = scriptNode();
    // The only answer is used up by the refusal box. Its guard then runs out after 1500 ms, while
    // the tool alone sleeps for a second before the dialog can come.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok), 1500);
    QMetaObject::invokeMethod(s, "testerConfiguration");
    QMetaObject::invokeMethod(s, "testerConfiguration");
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogText(), QStringLiteral("s.zut: an analysis is already running"));
    QTRY_VERIFY_WITH_TIMEOUT(answer.timedOut(), 15000);
    // Both conditions are needed: the analysis must be over, and the dialog closed by the guard
    // must really be gone, before the lists are compared.
    QTRY_VERIFY_WITH_TIMEOUT(!s->isAnalysing() && !ModalAnswer::currentModal(), 5000);
    QCOMPARE(s->cas_all, (QStringList{"add.small", "add.big", "mul.twice"}));
}

// "&Test Selection..." while the build analyses the script: refused, and the build finishes.
void TestQZStNodeUnitTestingScript::selectionRefusedDuringABuildsAnalysis()
{
    slowTool();
    auto* s = scriptNode();
    QSignalSpy finished(s, &QZStNode::buildExecuteFinished);
    s->build();
    // build() returns while its analysis is still running, which is the state this test needs.
    // With the fast tool the request below might come too late to be refused.
    QVERIFY(s->isAnalysing());
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    QMetaObject::invokeMethod(s, "testerConfiguration");
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogText(), QStringLiteral("s.zut: an analysis is already running"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QVERIFY2(s->executionResult() == 0, qPrintable(_studio->consoleText()));
    QCOMPARE(s->cas_all, (QStringList{"add.small", "add.big", "mul.twice"}));
    QVERIFY(QFileInfo::exists(_projectDir + QStringLiteral("/obj/s.zoi")));
}

// A build of another script of the same directory while an analysis runs: the console line,
// status 1, and the build ends; the running analysis goes on to its dialog.
void TestQZStNodeUnitTestingScript::buildRefusedDuringAnAnalysis()
{
    slowTool();
    auto* first = scriptNode();
    // The other script lies in the same directory. That is enough for the refusal, although the
    // two nodes have nothing else in common.
    auto* second = scriptNode(Script, QStringLiteral("./tests/t.zut"));
    ModalAnswer answer(ModalAnswer::accept(), 15000);
    QMetaObject::invokeMethod(first, "testerConfiguration");
    QVERIFY(first->isAnalysing());
    QSignalSpy finished(second, &QZStNode::buildExecuteFinished);
    second->build();
    // The count is checked without waiting: the refused build has already finished when build()
    // returns.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(second->executionResult(), 1);
    // The message names s.zut, the script whose analysis is running, and not t.zut, whose build
    // was refused.
    QVERIFY2(_studio->consoleText().contains(QStringLiteral("s.zut: an analysis is already running")),
             qPrintable(_studio->consoleText()));
    QVERIFY(second->cas_all.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 15000);
    QCOMPARE(answer.dialogClass(), QStringLiteral("QZStUnitTestingVirtualTesterDialog"));
    QCOMPARE(first->cas_all, (QStringList{"add.small", "add.big", "mul.twice"}));
}

// The tool knows nothing of the project's macros: it gets the key with them expanded.
void TestQZStNodeUnitTestingScript::keyWithAMacroIsAnalysed()
{
    auto* s = scriptNode();
    s->changeFileKey(QStringLiteral("$$PRJDIR/tests/s.zut"));
    QCOMPARE(s->fileKey(), QStringLiteral("$$PRJDIR/tests/s.zut"));
    // The node keeps the key as it was given, and only the command line gets the expanded form, in
    // which $$PRJDIR has become ".". The build below then shows that the tool finds the script
    // that way.
    QCOMPARE(s->tagCommand().last(), QStringLiteral("./tests/s.zut"));
    buildAndWait(s);
    QVERIFY2(s->executionResult() == 0, qPrintable(_studio->consoleText()));
    QCOMPARE(s->cas_all, (QStringList{"add.small", "add.big", "mul.twice"}));
}

// The generated main() sets up the application object that the dialogs and the event loop need.
// The .moc file is included after it because the test class is declared in this source file and
// not in a header.
QTEST_MAIN(TestQZStNodeUnitTestingScript)
#include "tst_qzstnodeunittestingscript.moc"
