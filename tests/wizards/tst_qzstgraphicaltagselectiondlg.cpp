// The metrics graph dialog and its options dialog used as a user does: the axis buttons by mode
// and language, the steps typed, OK, Cancel and Help, and the options round trip over the graph.

#include "modalanswer.h"
#include "qzstafunctiontag.h"
#include "qzstdata.h"
#include "qzstfile.h"
#include "qzstgraphicaltagcontainer.h"
#include "qzstgraphicaltagoptionsdlg.h"
#include "qzstgraphicaltagselectiondlg.h"
#include "qzstgraphicaltagselector.h"
#include "qzstgraphicaltagview.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzsttestedtagitem.h"
#include "screenshot.h"
#include "teststudio.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The texts come back in the order of QButtonGroup::buttons(), and callers compare whole lists, so
// a swapped pair of buttons fails as surely as a missing one.
QStringList buttonTexts(QButtonGroup* group)
{
    QStringList out;
    for (QAbstractButton* b : group->buttons())
        out << b->text();
    return out;
}

// A group with nothing checked gives an empty string rather than a null dereference, so the
// comparison in the caller fails with a readable message.
QString checkedText(QButtonGroup* group)
{
    return group->checkedButton() ? group->checkedButton()->text() : QString();
}

// Looks the button up by object name, not by its text. QVERIFY returns from this helper alone: a
// missing button is recorded as a failure and the calling test function runs on. That return is
// also why the helper must be void.
void click(QWidget* dialog, const char* name)
{
    auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Qt Test calls the private slots in the order of declaration and feeds each slot the rows of the
// slot with the same name plus _data, where there is one. The tests share one TestStudio, which
// records the calls made to it. A test that checks a call therefore clears the record first.
class TestQZStGraphicalTagSelectionDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QZStData::initialize(&_host, nullptr); }
    // The host is a member of this object and is destroyed with it, so null is handed over first
    // and no pointer to it is left registered.
    void cleanupTestCase() { QZStData::initialize(nullptr, nullptr); }
    void axisButtons_data();
    void axisButtons();
    void steps_data();
    void steps();
    void cancelKeepsEverything();
    void help();
    void optionsRoundTrip();
    void screenshots();

private:
    TestStudio _host;
};

// File selection offers the same five metrics for C and Java. Unit selection depends on the
// language: C and Ada get three metrics, C++ and Java get five.
void TestQZStGraphicalTagSelectionDlg::axisButtons_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    const QStringList files{QStringLiteral("Source Lines"), QStringLiteral("Halstead Metric - Size -"),
                            QStringLiteral("Halstead Metric - Difficulty -"), QStringLiteral("Total Statement"),
                            QStringLiteral("Sum of V(g)")};
    const QStringList units{QStringLiteral("Cyclomatic Complexity Number"), QStringLiteral("Number of statements"),
                            QStringLiteral("Nested Level")};
    // The two extra metrics go at the end, so the first three keep the same button numbers, and
    // thus the same metric indexes, in both lists.
    const QStringList objectUnits =
        units + QStringList{QStringLiteral("Calls to components"), QStringLiteral("Utilization of variables")};
    QTest::newRow("files C") << 0 << 1 << files;
    QTest::newRow("files Java") << 0 << 8 << files;
    QTest::newRow("units C") << 1 << 1 << units;
    QTest::newRow("units Ada") << 1 << 4 << units;
    QTest::newRow("units C++") << 1 << 2 << objectUnits;
    QTest::newRow("units Java") << 1 << 8 << objectUnits;
}

void TestQZStGraphicalTagSelectionDlg::axisButtons()
{
    QFETCH(int, mode);
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    // Each group checks the button of its metric: number = metric index - mode - 1.
    QZStGraphicalTagOptionsDlg dialog(mode + 2, mode + 1, 5, 10, false, language, ComponentSelectionMode(mode));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Testability Metrics Graph Options"));
    QCOMPARE(buttonTexts(dialog.horizontalGroup()), texts);
    QCOMPARE(buttonTexts(dialog.verticalGroup()), texts);
    // The dialog was built with horizontal metric mode + 2 and vertical metric mode + 1. For
    // units, mode 1, that is 3 - 1 - 1 = button 1, "Number of statements", and 2 - 1 - 1 = button
    // 0, "Cyclomatic Complexity Number".
    QCOMPARE(checkedText(dialog.horizontalGroup()), texts[1]);
    QCOMPARE(checkedText(dialog.verticalGroup()), texts[0]);
    // The last button of each group gives the last metric index of the mode.
    dialog.show();
    dialog.horizontalGroup()->buttons().last()->click();
    dialog.verticalGroup()->buttons().last()->click();
    click(&dialog, "ok");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The last button has number size - 1, and adding mode + 1 turns it back into a metric index:
    // 0 + 5 = 5 for files, 1 + 3 = 4 for units in C, 1 + 5 = 6 for units in Java.
    QCOMPARE(dialog.horizontalMetric, mode + int(texts.size()));
    QCOMPARE(dialog.verticalMetric, mode + int(texts.size()));
}

// The dialog starts with both steps at 5, so an expected 5 means that the typed text was dropped
// and the earlier step kept. The 7 shows that a positive number does get through.
void TestQZStGraphicalTagSelectionDlg::steps_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("step");
    QTest::newRow("7 taken") << QStringLiteral("7") << 7;
    QTest::newRow("0 ignored") << QStringLiteral("0") << 5;
    QTest::newRow("negative ignored") << QStringLiteral("-3") << 5;
    QTest::newRow("letters ignored") << QStringLiteral("x") << 5;
    // A null string types nothing, so the field is still empty from the Delete key when OK is
    // clicked.
    QTest::newRow("empty ignored") << QString() << 5;
}

void TestQZStGraphicalTagSelectionDlg::steps()
{
    QFETCH(QString, typed);
    QFETCH(int, step);
    QZStGraphicalTagOptionsDlg dialog(2, 1, 5, 5, false, 1, FileSelection);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.horizontalStepEdit()->text(), QStringLiteral("5"));
    // Selecting and deleting first matters: otherwise the typed text would join the 5 already in
    // the field. The text is sent as key events, because setText would bypass a validator or input
    // mask.
    for (QLineEdit* edit : {dialog.horizontalStepEdit(), dialog.verticalStepEdit()}) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
    }
    // QTest clicks the centre of a widget by default, which can miss a check box that is wider
    // than its text. Six pixels from the left, at half height, lands on the indicator.
    QTest::mouseClick(dialog.unitNamesBox(), Qt::LeftButton, {}, QPoint(6, dialog.unitNamesBox()->height() / 2));
    click(&dialog, "ok");
    QCOMPARE(dialog.horizontalStep, step);
    QCOMPARE(dialog.verticalStep, step);
    QVERIFY(dialog.displayUnitNames);
    // The axis buttons were not touched, so OK must write back the metrics that the dialog was
    // built with.
    QCOMPARE(dialog.horizontalMetric, 2);
    QCOMPARE(dialog.verticalMetric, 1);
}

// Changes a metric, a step and the names box, then cancels. The result fields must still hold the
// constructor's values. The two steps differ, 5 and 6, so mixing them up would show as well.
void TestQZStGraphicalTagSelectionDlg::cancelKeepsEverything()
{
    QZStGraphicalTagOptionsDlg dialog(2, 1, 5, 6, true, 1, FileSelection);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.horizontalGroup()->buttons().last()->click();
    dialog.horizontalStepEdit()->setText(QStringLiteral("9"));
    // The box starts ticked, so this click clears it, and displayUnitNames staying true shows that
    // the change was discarded.
    QTest::mouseClick(dialog.unitNamesBox(), Qt::LeftButton, {}, QPoint(6, dialog.unitNamesBox()->height() / 2));
    click(&dialog, "cancel");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.horizontalMetric, 2);
    QCOMPARE(dialog.verticalMetric, 1);
    QCOMPARE(dialog.horizontalStep, 5);
    QCOMPARE(dialog.verticalStep, 6);
    QVERIFY(dialog.displayUnitNames);
}

void TestQZStGraphicalTagSelectionDlg::help()
{
    QZStGraphicalTagOptionsDlg options(2, 1, 5, 6, true, 1, FileSelection);
    options.show();
    // Forgets whatever was recorded earlier, so that the arguments read below can only come from
    // the click on Help.
    _host.clearCalls();
    click(&options, "help");
    QCOMPARE(_host.lastArguments(QStringLiteral("openUrl")),
             (QStringList{QStringLiteral("help://#graph-metrics-options"), QStringLiteral("3"), QStringLiteral("1")}));
    // Help must leave the dialog open, unlike OK and Cancel, so that the user can go on editing.
    QVERIFY(options.isVisible());

    QZStGraphicalTagSelectionDlg graph(1, UnitSelection);
    QCOMPARE(graph.windowTitle(), QStringLiteral("Testability Metrics Graph [Unit Selection]"));
    QCOMPARE(QZStGraphicalTagSelectionDlg(1, FileSelection).windowTitle(),
             QStringLiteral("Testability Metrics Graph [File Selection]"));
    graph.show();
    _host.clearCalls();
    click(&graph, "help");
    QCOMPARE(_host.callCount(QStringLiteral("openUrl")), 1);
    QCOMPARE(_host.lastArguments(QStringLiteral("openUrl")),
             (QStringList{QStringLiteral("help://#graph-metrics"), QStringLiteral("3"), QStringLiteral("1")}));
    QVERIFY(graph.isVisible());
}

// Follows a choice through the three parts: the list loses a row, the options dialog is opened
// from the graph and accepted, the view takes over the new settings and the list's choice, and OK
// closes the graph with that same choice still in the list.
void TestQZStGraphicalTagSelectionDlg::optionsRoundTrip()
{
    QTemporaryDir dir;
    QZStProject project;
    project.create(dir.filePath(QStringLiteral("P.gvp")));
    const QString source = dir.filePath(QStringLiteral("calc.c"));
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("int x;\n");
    f.close();
    QZStFile* file = project.rootFolder()->addFile(source, true);
    QTreeWidget page;
    QList<QZStCheckTestedTagItem*> rows;
    const char* names[] = {"calc_add", "calc_avg", "calc_div"};
    for (int i = 0; i < 3; ++i) {
        auto* tag = new QZStAFunctionTag(QString::fromLatin1(names[i]), source, i + 1, file, nullptr);
        auto* row = new QZStCheckTestedTagItem(&page, tag, true);
        row->setText(0, tag->name());
        // Column c of row i holds (i + 1) * 10 * c, so with metrics 3 and 2 the points are (30,
        // 20), (60, 40) and (90, 60). They are distinct, which gives each row a place of its own
        // on the plot.
        for (int c = 2; c <= 6; ++c)
            row->setText(c, QString::number((i + 1) * 10 * c).rightJustified(10));
        rows << row;
    }
    // Language 2 is C++, which has five unit metrics. The answer below clicks button 3, which
    // would not exist among the three buttons for C.
    QZStGraphicalTagSelectionDlg graph(2, UnitSelection);
    QZStGraphicalTagView* view = graph.selector->view;
    QZStGraphicalTagContainer* container = graph.selector->container;
    view->setItems(rows, 3, 2);
    // All three rows were created checked, and the list has already learned of them through
    // setItems, before the dialog is shown.
    QCOMPARE(container->topLevelItemCount(), 3);
    graph.show();
    QVERIFY(QTest::qWaitForWindowExposed(&graph));
    // A row unchecked in the list keeps its point ticked until the options are accepted.
    static_cast<QZStCheckTestedTagItem*>(container->topLevelItem(1))->setOn(false);
    QVERIFY(view->items[1]->isChecked());

    QStringList seen;
    QString screenshotPath;
    // Must exist before "options" is clicked, since the modal dialog holds that call until it is
    // closed. Widgets of another type are left alone.
    ModalAnswer answer([&](QWidget* w) {
        auto* options = qobject_cast<QZStGraphicalTagOptionsDlg*>(w);
        if (!options)
            return;
        seen << checkedText(options->verticalGroup()) << checkedText(options->horizontalGroup());
        if (!screenshotPath.isEmpty())
            saveScreenshot(options, screenshotPath);
        options->horizontalGroup()->buttons().at(3)->click();
        options->horizontalStepEdit()->setText(QStringLiteral("7"));
        options->unitNamesBox()->setChecked(true);
        click(options, "ok");
    });
    // The lambda captures by reference, so it sees this path although it was built while the
    // string was empty.
    screenshotPath = QStringLiteral("metrics-graph-options");
    click(&graph, "options");
    QVERIFY(answer.answered());
    QCOMPARE(seen, (QStringList{QStringLiteral("Cyclomatic Complexity Number"), QStringLiteral("Number of statements")}));
    // Button 3 stands for metric 3 + 1 + 1 = 5. The vertical axis was not touched and stays at 2.
    QCOMPARE(view->horizontalMetric, 5);
    QCOMPARE(view->verticalMetric, 2);
    QCOMPARE(view->horizontalStep, 7);
    QVERIFY(view->displayUnitNames);
    // Accepting the options ticks the points anew from the list's checked rows, so the row
    // switched off earlier now loses its tick while its neighbours keep theirs.
    QVERIFY(!view->items[1]->isChecked());
    QVERIFY(view->items[0]->isChecked() && view->items[2]->isChecked());
    // The view names metric 5 differently from the options button, which reads "Calls to
    // components".
    QCOMPARE(view->text(view->horizontalMetric), QStringLiteral("External Components Calls"));
    QVERIFY(!saveScreenshot(&graph, QStringLiteral("metrics-graph-dialog")).isNull());

    // OK hands the list's checked rows back.
    click(&graph, "ok");
    QCOMPARE(graph.result(), int(QDialog::Accepted));
    QList<QZStTestedTag*> tags;
    container->getItems(tags, true);
    QCOMPARE(tags, (QList<QZStTestedTag*>{rows[0]->tag, rows[2]->tag}));
}

void TestQZStGraphicalTagSelectionDlg::screenshots()
{
    QZStGraphicalTagOptionsDlg options(3, 2, 2, 5, true, 2, UnitSelection);
    QVERIFY(!saveScreenshot(&options, QStringLiteral("metrics-graph-options-units")).isNull());
    QTreeWidget page;
    QList<QZStCheckTestedTagItem*> rows;
    // The last two pairs are equal, so two of the six files fall on the same point of the graph.
    const int values[][2] = {{120, 40}, {310, 180}, {260, 95}, {40, 12}, {180, 60}, {180, 60}};
    for (int i = 0; i < 6; ++i) {
        auto* row = new QZStCheckTestedTagItem(&page, nullptr, i % 2 == 0);
        row->setText(0, QStringLiteral("file%1.c").arg(i));
        row->setText(1, QString::number(values[i][0]).rightJustified(10));
        row->setText(2, QString::number(values[i][1]).rightJustified(10));
        rows << row;
    }
    QZStGraphicalTagSelectionDlg graph(1, FileSelection);
    // Horizontal metric 2 and vertical metric 1: the second number of each pair runs along the
    // horizontal axis and the first one up the vertical axis.
    graph.selector->view->setItems(rows, 2, 1);
    QVERIFY(!saveScreenshot(&graph, QStringLiteral("metrics-graph-dialog-files")).isNull());
}

// Supplies a main with a QApplication, which widgets need. The moc output is included below it
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestQZStGraphicalTagSelectionDlg)
#include "tst_qzstgraphicaltagselectiondlg.moc"
