// The deployment table, frame and dialog used as a user uses them (offscreen): typing with
// Return, combo picks, Add/Copy/Remove, Advanced Options and the rendezvous editor. After each
// step row i shows record i of the node, and only real changes mark the node modified.

#include "modalanswer.h"
#include "qzstdeploymentdata.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodevirtualtester.h"
#include "qzstproject.h"
#include "qzstvirtualtesterdeploymentdialog.h"
#include "qzstvirtualtesterdeploymentframe.h"
#include "qzstvtesterdeploytbl.h"
#include "resourcetext.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

// Declares two instances that meet twice, first at "up" and then at "down". The expected instance
// list (client, server) and the rendezvous editor's two rows, with "up" in row 0, both come from
// this text, so a change here changes those expectations too.
const char* const kScript =
    "INSTANCE client, server\n"
    "SCENARIO meet\n"
    "  INSTANCE client\n"
    "    RENDEZVOUS up\n"
    "    RENDEZVOUS down\n"
    "  END\n"
    "  INSTANCE server\n"
    "    RENDEZVOUS up\n"
    "    RENDEZVOUS down\n"
    "  END\n"
    "END\n";

} // namespace

// Each test gets a fresh project with one analysed script and two testers. A test either appends
// records to the node and then opens the frame on them, or opens the frame first and adds rows
// through its buttons. Afterwards it compares the table with the node's records and reads the
// node's modified flag. openFrame() must come before typeInto() and checkRowsShowRecords(), since
// it sets the table they use.
class TestQZStVTesterDeployTbl : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnTheNodesRecords();
    void newRowsAndTypedValues_data();
    void newRowsAndTypedValues();
    void hostNamesAreOfferedOnce();
    void driverInstanceLocksTheCell();
    void storedValuesThatAreNoEntry();
    void instancesWithoutAnalysis();
    void addCopyRemove();
    void advancedOptions();
    void rendezvousEditor();
    void closeWhileTypingStoresTheText();
    void menuOpensTheDialog();

private:
    void checkRowsShowRecords();
    void typeInto(int row, int column, const QString& text);
    void openFrame();

    // Set anew by init() for each test. This class deletes neither node; cleanup() only clears the
    // pointers before it closes the project.
    QZStNodeSystemTesting* _system = nullptr;
    QZStNodeSystemTestingScript* _script = nullptr;
    // The test owns the frame and drops it in cleanup() before the project closes, so the frame
    // does not outlive the node it was initialised with.
    std::unique_ptr<QZStVirtualTesterDeploymentFrame> _frame;
    // Borrowed from the frame: null until openFrame() and valid only while _frame lives.
    QZStVirtualTesterDeploymentTable* _table = nullptr;
};

void TestQZStVTesterDeployTbl::initTestCase()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The script is written to disk before it is added and analysed, because the instance names the
// tests expect come from the tagged data of that analysis.
void TestQZStVTesterDeployTbl::init()
{
    openProject(QStringLiteral("proj"));
    _system = new QZStNodeSystemTesting(QStringLiteral("System"), _project, nullptr);
    QFile f(_projectDir + QStringLiteral("/run.zsy"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kScript);
    f.close();
    _script = new QZStNodeSystemTestingScript(_project->addFile(QStringLiteral("./run.zsy")), _system, nullptr);
    // The spy has to exist before startTag(), or a signal sent during that call would be missed.
    QSignalSpy updated(_script, &QZStNodeSystemTestingScript::tagUpdated);
    _script->startTag();
    // wait() reacts only to signals that arrive after it starts, so the count is looked at first
    // for an analysis that has already reported. Otherwise the test waits up to 15 seconds.
    QVERIFY(updated.count() || updated.wait(15000));
    QVERIFY(_script->getTaggedData());
    // Creation order matters: clientVT is driver entry 0 and anyVT entry 1 in the table's combo
    // boxes. One is bound to a declared instance, the other to "<all>", which gives the locked and
    // the free case.
    QZStNodeVirtualTester* client = _script->appendVT(QStringLiteral("clientVT"));
    client->instance = QStringLiteral("client");
    QZStNodeVirtualTester* any = _script->appendVT(QStringLiteral("anyVT"));
    any->instance = QStringLiteral("<all>");
    // The setup may itself leave nodes marked, so the flags are cleared and a later isModified()
    // speaks only for the test's own steps. The casts give the braced list the single element type
    // that the loop needs.
    for (QZStData* d : {static_cast<QZStData*>(_system), static_cast<QZStData*>(_script), static_cast<QZStData*>(client),
                        static_cast<QZStData*>(any)})
        d->setModified(false);
}

void TestQZStVTesterDeployTbl::cleanup()
{
    // The widgets go first, while the node and the project they were opened on still exist.
    _frame.reset();
    _table = nullptr;
    _system = nullptr;
    _script = nullptr;
    closeProject();
}

void TestQZStVTesterDeployTbl::openFrame()
{
    // A frame without data stays disabled; initialize() is what makes it usable.
    _frame = std::make_unique<QZStVirtualTesterDeploymentFrame>(nullptr, "frame");
    QVERIFY(!_frame->isEnabled());
    // A local list, so its address is good only until this method returns.
    QList<QZStNodeVirtualTester*> testers = _system->getVTList();
    _frame->initialize(_system, _script->getTaggedData(), &testers);
    _table = _frame->table();
    _frame->show();
    _frame->activateWindow();
    // Without an active window QApplication::focusWidget() is null, and typeInto() finds the cell
    // editor through it.
    QVERIFY(QTest::qWaitForWindowActive(_frame.get()));
}

// Row i shows record i, every column.
void TestQZStVTesterDeployTbl::checkRowsShowRecords()
{
    const QList<QZStDeploymentData*>& list = _system->deploymentList();
    // The sizes come first because the loop reads a table row for each index of the list. A failed
    // check leaves this helper only; the calling test runs on but is still reported as failed.
    QCOMPARE(_table->rowCount(), list.size());
    for (int i = 0; i < list.size(); ++i) {
        const QZStDeploymentData* d = list.at(i);
        // Column order is occurrences, driver, instance, host, agent port, delay, first
        // occurrence, start routine. The stored list below must keep the same order. Columns 4 to
        // 7 are compared even while they are hidden.
        const QStringList shown{_table->cellText(i, 0), _table->cellText(i, 1), _table->cellText(i, 2), _table->cellText(i, 3),
                                _table->cellText(i, 4), _table->cellText(i, 5), _table->cellText(i, 6), _table->cellText(i, 7)};
        const QStringList stored{QString::number(d->number), d->vtNodeName, d->instance, d->hostIp,
                                 QString::number(d->portAgent), QString::number(d->delay), QString::number(d->occId),
                                 d->startRoutine};
        // Comparing whole lists makes a failure name the first differing index, which is the
        // column.
        QCOMPARE(shown, stored);
    }
}

// Types into a text cell as a user does: select it, type, Return.
void TestQZStVTesterDeployTbl::typeInto(int row, int column, const QString& text)
{
    // The text needs at least one character, since text.at(0) is the key that opens the editor.
    // For "12000" the table receives "1" and the editor the remaining "2000".
    _table->setFocus();
    _table->setCurrentCell(row, column);
    // The first key opens the cell's editor, which then has the focus.
    QTest::keyClick(_table, text.at(0).toLatin1());
    // Looked up only after the first key, as no editor exists before it. The check below stops the
    // helper if the focus is anywhere outside the table.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && _table->isAncestorOf(editor));
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits on Return through a queued call.
    QTRY_VERIFY(!_table->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == _table);
}

// An empty deployment opens an empty, enabled table and stores the default machine; opening
// alone marks nothing.
void TestQZStVTesterDeployTbl::opensOnTheNodesRecords()
{
    // Number, driver, instance, port and start routine all differ from what a new row gets (1,
    // clientVT, client, 10000, empty), so a row filled with defaults instead of the record would
    // fail.
    auto* stored = new QZStDeploymentData;
    stored->number = 2;
    stored->vtNodeName = QStringLiteral("anyVT");
    stored->instance = QStringLiteral("server");
    stored->hostIp = QStringLiteral("127.0.0.1");
    stored->portAgent = 10001;
    stored->startRoutine = QStringLiteral("start.zri");
    // The record must be in the list before openFrame(), because the table builds its rows when it
    // is initialised.
    _system->deploymentList().append(stored);
    openFrame();
    QVERIFY(_frame->isEnabled());
    QVERIFY(_table->isEnabled());
    QCOMPARE(_table->columnCount(), 8);
    // The default machine is stored on the node although nobody typed it, and the last check of
    // this test shows that this does not count as a change.
    QCOMPARE(_system->machineList(), QStringList{QStringLiteral("127.0.0.1")});
    // Instances follow the script's INSTANCE line, drivers the order in which init() appended the
    // testers.
    QCOMPARE(_table->instanceNames(), (QStringList{"client", "server"}));
    QCOMPARE(_table->driverNames(), (QStringList{"clientVT", "anyVT"}));
    QCOMPARE(_table->horizontalHeaderItem(0)->text(), QStringLiteral("Number of Occurences"));
    // These are the advanced columns: agent port, delay, first occurrence and start routine.
    for (int c = 4; c < 8; ++c)
        QVERIFY(_table->isColumnHidden(c));
    checkRowsShowRecords();
    QVERIFY(_frame->copyButton()->isEnabled());
    QVERIFY(!_system->isModified());
}

// A new row holds the defaults and its record the same values; typed integers are stored,
// text that is no integer is stored as 0 and shown as "0", a negative value stays.
void TestQZStVTesterDeployTbl::newRowsAndTypedValues_data()
{
    // Each row gives a column, the text typed there and the text the cell must show afterwards.
    // The record is checked against the cell, so "shown" stands for the stored value as well.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("occurrences") << 0 << "3" << "3";
    QTest::newRow("occurrences no integer") << 0 << "many" << "0";
    QTest::newRow("delay no integer") << 5 << "soon" << "0";
    QTest::newRow("delay negative") << 5 << "-4" << "-4";
    QTest::newRow("port") << 4 << "12000" << "12000";
    QTest::newRow("first occurrence") << 6 << "7" << "7";
    QTest::newRow("zri file") << 7 << "go.zri" << "go.zri";
}

void TestQZStVTesterDeployTbl::newRowsAndTypedValues()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    openFrame();
    // Port, delay, first occurrence and start routine start hidden, and a user can type only into
    // a column that is shown.
    _frame->advancedButton()->click();
    QTest::mouseClick(_frame->addButton(), Qt::LeftButton);
    QCOMPARE(_system->deploymentList().size(), 1);
    const QZStDeploymentData* d = _system->deploymentList().first();
    // These are the defaults of an added row. The outer parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    QCOMPARE((QStringList{QString::number(d->number), d->vtNodeName, d->instance, d->hostIp, QString::number(d->portAgent),
                          QString::number(d->delay), QString::number(d->occId), d->startRoutine}),
             (QStringList{"1", "clientVT", "client", "127.0.0.1", "10000", "0", "0", ""}));
    QVERIFY(_system->isModified());
    // Adding the row has marked the node, so the flag is cleared to let the last check judge the
    // typing alone.
    _system->setModified(false);

    typeInto(0, column, typed);
    QCOMPARE(_table->cellText(0, column), shown);
    checkRowsShowRecords();
    // The delay starts at 0, so "soon", stored as 0, changes nothing and leaves the node unmarked.
    // "many" also becomes 0, but there the occurrences go from 1 to 0, which is a real change.
    QCOMPARE(_system->isModified(), !(column == 5 && shown == QLatin1String("0")));
}

// A host typed into "Network Node" and confirmed is added to the node's machines once.
void TestQZStVTesterDeployTbl::hostNamesAreOfferedOnce()
{
    openFrame();
    _frame->addButton()->click();
    _system->setModified(false);
    QComboBox* host = _table->comboBox(0, 3);
    QVERIFY(host && host->isEditable());
    host->setFocus();
    host->lineEdit()->selectAll();
    QTest::keyClicks(host->lineEdit(), QStringLiteral("lab-2"));
    QTest::keyClick(host->lineEdit(), Qt::Key_Return);
    QCOMPARE(_system->deploymentList().first()->hostIp, QStringLiteral("lab-2"));
    QCOMPARE(_system->machineList(), (QStringList{"127.0.0.1", "lab-2"}));
    QVERIFY(_system->isModified());
    // The same name is confirmed a second time, and the machine list must stay at two entries.
    host->lineEdit()->selectAll();
    QTest::keyClicks(host->lineEdit(), QStringLiteral("lab-2"));
    QTest::keyClick(host->lineEdit(), Qt::Key_Return);
    QCOMPARE(_system->machineList(), (QStringList{"127.0.0.1", "lab-2"}));
    // A later row offers it.
    _frame->addButton()->click();
    // The boxes of a later row are filled from the grown list; findText() returns -1 for a name
    // that is not offered.
    QVERIFY(_table->comboBox(1, 3)->findText(QStringLiteral("lab-2")) >= 0);
    checkRowsShowRecords();
}

// A driver with a fixed INSTANCE forces and locks the row's INSTANCE; one with "<all>" frees it.
void TestQZStVTesterDeployTbl::driverInstanceLocksTheCell()
{
    openFrame();
    _frame->addButton()->click();
    QComboBox* driver = _table->comboBox(0, 1);
    QComboBox* instance = _table->comboBox(0, 2);
    // The new row starts on clientVT, which is bound to "client", so the instance is locked before
    // anyone picks a driver.
    QVERIFY(!instance->isEnabled());
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user.
    // The test therefore sends the signal itself after each index change.
    driver->setCurrentIndex(1);
    emit driver->activated(1);
    QCOMPARE(_system->deploymentList().first()->vtNodeName, QStringLiteral("anyVT"));
    QVERIFY(instance->isEnabled());
    instance->setCurrentIndex(1);
    emit instance->activated(1);
    QCOMPARE(_system->deploymentList().first()->instance, QStringLiteral("server"));
    checkRowsShowRecords();
    // Going back to the bound driver must also overwrite the "server" just stored; locking the
    // cell alone would leave the record at odds with its driver.
    driver->setCurrentIndex(0);
    emit driver->activated(0);
    QVERIFY(!instance->isEnabled());
    QCOMPARE(_system->deploymentList().first()->instance, QStringLiteral("client"));
    checkRowsShowRecords();
}

// A stored driver that is gone, or an instance no longer declared, shows as it is and the
// record keeps it.
void TestQZStVTesterDeployTbl::storedValuesThatAreNoEntry()
{
    // None of the three values is on offer: no tester is called removedVT, the script declares no
    // "old", and the host is not the default machine.
    auto* stored = new QZStDeploymentData;
    stored->vtNodeName = QStringLiteral("removedVT");
    stored->instance = QStringLiteral("old");
    stored->hostIp = QStringLiteral("10.0.0.9");
    _system->deploymentList().append(stored);
    openFrame();
    QCOMPARE(_table->cellText(0, 1), QStringLiteral("removedVT"));
    QCOMPARE(_table->cellText(0, 2), QStringLiteral("old"));
    QCOMPARE(_table->cellText(0, 3), QStringLiteral("10.0.0.9"));
    QVERIFY(_table->comboBox(0, 2)->isEnabled()); // no tester of that name: free
    checkRowsShowRecords();
    QVERIFY(!_system->isModified());
    // Showing the lost driver must not turn it into an entry that other rows could pick.
    QCOMPARE(_table->driverNames(), (QStringList{"clientVT", "anyVT"}));
}

void TestQZStVTesterDeployTbl::instancesWithoutAnalysis()
{
    // No node and no frame here: the table stands alone, and only the way it derives its instance
    // names is tried.
    QZStVirtualTesterDeploymentTable table(nullptr, "t");
    // A resource without INSTANCE_LIST falls back to the single name "<default>".
    std::unique_ptr<QZRes> noList(parseResource("ZSG_FILE = { FAMILY_LIST = (\"F\"); };\n"));
    QVERIFY(noList);
    table.initInstanceList(noList.get());
    QCOMPARE(table.instanceNames(), QStringList{QStringLiteral("<default>")});
    // The 3 is not a string and is skipped, so the names are a and b. They also replace the
    // earlier "<default>" instead of joining it.
    std::unique_ptr<QZRes> mixed(parseResource("ZSG_FILE = { INSTANCE_LIST = (\"a\", 3, \"b\"); };\n"));
    QVERIFY(mixed);
    table.initInstanceList(mixed.get());
    QCOMPARE(table.instanceNames(), (QStringList{"a", "b"}));
    // A null resource is allowed and drops a and b for the fallback again.
    table.initInstanceList(nullptr);
    QCOMPARE(table.instanceNames(), QStringList{QStringLiteral("<default>")});
    QStringList list{"x"};
    // The result tells whether the list grew: false for the duplicate "x", true for the new "y".
    QVERIFY(!addStringInQsl(&list, QStringLiteral("x")));
    QVERIFY(addStringInQsl(&list, QStringLiteral("y")));
    QCOMPARE(list, (QStringList{"x", "y"}));
}

// Add enables Copy and Remove; Copy takes the current row; removing the second of three
// relabels the rows; removing the last disables both again. Each step marks the node.
void TestQZStVTesterDeployTbl::addCopyRemove()
{
    openFrame();
    QVERIFY(!_frame->copyButton()->isEnabled());
    QVERIFY(!_frame->removeButton()->isEnabled());
    _frame->addButton()->click();
    QVERIFY(_frame->copyButton()->isEnabled());
    QVERIFY(_frame->removeButton()->isEnabled());
    // With 5 in the first row, a copy can be told from an added row, which starts with 1.
    typeInto(0, 0, QStringLiteral("5"));
    // Copy works on the current row, so it is set again after the editing.
    _table->setCurrentCell(0, 0);
    _frame->copyButton()->click();
    _frame->addButton()->click();
    QCOMPARE(_table->rowCount(), 3);
    QCOMPARE(_system->deploymentList().at(1)->number, 5);
    checkRowsShowRecords();

    // Past the last row: nothing.
    _table->copyRow(3, 3);
    // With three rows the valid indexes are 0 to 2, so 3 is the first one outside.
    QCOMPARE(_table->rowCount(), 3);

    // Keeping the pointer lets the test see that the same record moves from index 2 to 1, not an
    // equal copy of it.
    QZStDeploymentData* third = _system->deploymentList().at(2);
    _system->setModified(false);
    _table->setCurrentCell(1, 0);
    _frame->removeButton()->click();
    QVERIFY(_system->isModified());
    QCOMPARE(_system->deploymentList().size(), 2);
    QCOMPARE(_system->deploymentList().at(1), third);
    // Row labels count from 1, so the former third row, now at index 1, must change its label from
    // "3" to "2".
    QCOMPARE(_table->verticalHeaderItem(1)->text(), QStringLiteral("2"));
    // After row 1 is removed, the row above it becomes current.
    QCOMPARE(_table->currentRow(), 0);
    checkRowsShowRecords();

    // No row is selected between the two clicks, so the first removal has to leave a current row
    // for the second to act on.
    _frame->removeButton()->click();
    _frame->removeButton()->click();
    QCOMPARE(_table->rowCount(), 0);
    QVERIFY(_system->deploymentList().isEmpty());
    QVERIFY(!_frame->copyButton()->isEnabled());
    QVERIFY(!_frame->removeButton()->isEnabled());
}

void TestQZStVTesterDeployTbl::advancedOptions()
{
    openFrame();
    // The rendezvous button follows the advanced options, not the rows: the table is empty during
    // this whole test.
    QVERIFY(!_frame->rendezvousButton()->isEnabled());
    _frame->advancedButton()->click();
    QVERIFY(_frame->rendezvousButton()->isEnabled());
    for (int c = 4; c < 8; ++c)
        QVERIFY(!_table->isColumnHidden(c));
    // With all eight columns shown the user sets the widths; with only the first four they stretch
    // to fill the table.
    QCOMPARE(_table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    _frame->advancedButton()->click();
    QVERIFY(!_frame->rendezvousButton()->isEnabled());
    for (int c = 4; c < 8; ++c)
        QVERIFY(_table->isColumnHidden(c));
    QCOMPARE(_table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
}

// Counts entered with "AutoGenerate" off are stored on OK; with it on only the flag is set;
// Cancel changes nothing.
void TestQZStVTesterDeployTbl::rendezvousEditor()
{
    openFrame();
    // The count table can be edited only while automatic generation is off, so the flag is set
    // before the editor opens.
    _system->setRdvAutoGenerate(false);
    _frame->advancedButton()->click();
    {
        // The answer must be in place before the click, because the click does not return until
        // the modal dialog is closed.
        ModalAnswer answer([](QWidget* dialog) {
            auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("rdvtable"));
            QVERIFY(table);
            // One row per rendezvous of the script, in script order, each with a spin box in
            // column 0.
            QCOMPARE(table->rowCount(), 2);
            QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("up"));
            QVERIFY(table->isEnabled());
            qobject_cast<QSpinBox*>(table->cellWidget(0, 0))->setValue(2);
            qobject_cast<QSpinBox*>(table->cellWidget(1, 0))->setValue(4);
            dialog->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
        });
        _frame->rendezvousButton()->click();
        // Shows that a dialog really appeared; otherwise the checks in the handler would never
        // have run.
        QVERIFY(answer.answered());
    }
    QCOMPARE(_system->rdvList().size(), 2);
    QCOMPARE(_system->rdvList().at(0)->number, 2);
    QCOMPARE(_system->rdvList().at(1)->number, 4);
    QVERIFY(!_system->rdvAutoGenerate());
    QVERIFY(_system->isModified());

    // Cleared after the stored OK, so that the flag can show whether Cancel marks anything.
    _system->setModified(false);
    {
        ModalAnswer answer([](QWidget* dialog) {
            auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("rdvtable"));
            qobject_cast<QSpinBox*>(table->cellWidget(0, 0))->setValue(9);
            dialog->findChild<QPushButton*>(QStringLiteral("buttonCancel"))->click();
        });
        _table->configureRdv();
        QVERIFY(answer.answered());
    }
    // Still the 2 from the first round, not the 9 that was entered and cancelled.
    QCOMPARE(_system->rdvList().at(0)->number, 2);
    QVERIFY(!_system->isModified());

    {
        ModalAnswer answer([](QWidget* dialog) {
            auto* check = dialog->findChild<QCheckBox*>(QStringLiteral("rdvcheckbox"));
            check->setChecked(true);
            auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("rdvtable"));
            QVERIFY(!table->isEnabled());
            // A disabled spin box still takes a value set from code. It holds 7 when OK is
            // pressed, yet the stored count must remain 2.
            qobject_cast<QSpinBox*>(table->cellWidget(0, 0))->setValue(7);
            dialog->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
        });
        _table->configureRdv();
        QVERIFY(answer.answered());
    }
    QVERIFY(_system->rdvAutoGenerate());
    QCOMPARE(_system->rdvList().at(0)->number, 2);
}

// Close while a cell is being typed into stores the typed value.
void TestQZStVTesterDeployTbl::closeWhileTypingStoresTheText()
{
    auto* stored = new QZStDeploymentData;
    stored->number = 1;
    _system->deploymentList().append(stored);
    QZStVirtualTesterDeploymentDialog dialog(nullptr, "d", true);
    QVERIFY(!dialog.isEnabled());
    QList<QZStNodeVirtualTester*> testers = _system->getVTList();
    dialog.initialize(_system, _script->getTaggedData(), &testers);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Deployment Configuration"));
    // show() returns at once, unlike exec(), so the test can go on typing while the dialog is
    // open.
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QZStVirtualTesterDeploymentTable* table = dialog.frame()->table();
    table->setFocus();
    table->setCurrentCell(0, 0);
    QTest::keyClicks(table, QStringLiteral("8"));
    QVERIFY(table->isAncestorOf(QApplication::focusWidget())); // the cell editor is open
    // The text is still only in the editor, so the 8 found after the click must have been stored
    // by closing.
    QCOMPARE(stored->number, 1);
    // click() does not move the keyboard focus, so the editor is not ended by losing it; closing
    // has to commit the text.
    dialog.closeButton()->click();
    QCOMPARE(stored->number, 8);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(_system->isModified());
}

// "Deplo&yment Configuration..." analyses the script and opens the dialog on the node.
void TestQZStVTesterDeployTbl::menuOpensTheDialog()
{
    // Declared before the answer that refers to it, so it outlives the handler. The dialog is
    // examined inside the handler, while it is still open.
    bool opened = false;
    ModalAnswer answer([&opened](QWidget* dialog) {
        auto* d = qobject_cast<QZStVirtualTesterDeploymentDialog*>(dialog);
        opened = d && d->isEnabled() && d->frame()->table()->driverNames() == QStringList{"clientVT", "anyVT"};
        if (d)
            d->closeButton()->click();
    });
    // Called by name, as a menu entry would trigger it. The script is analysed first, so the
    // dialog may appear later and the test polls for the answer.
    QMetaObject::invokeMethod(_system, "deploymentConfiguration");
    QTRY_VERIFY(answer.answered());
    QVERIFY(opened);
}

QTEST_MAIN(TestQZStVTesterDeployTbl)
#include "tst_qzstvtesterdeploytbl.moc"
