/*
 * Drives the list box the way a user does, with mouse clicks and answered modal dialogs, and
 * checks that the list it reports agrees with the rows its tree shows. Helpers turn layouts and
 * rows into string lists, so that a whole arrangement is compared in one step. The tests share no
 * state, since each builds its own box. A box has to be shown before its rows are clicked, because
 * the click positions come from the laid out view.
 */
#include "qzlistbox.h"

#include "modalanswer.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

// The test data table stores its cells by meta type; these declarations let the two enums serve as
// column types.
Q_DECLARE_METATYPE(QZListBox::SelectorMode)
Q_DECLARE_METATYPE(QZListBox::ButtonMode)

namespace {

// A layout's entries: "space:<n>", "stretch", a button's text, "label:<text>", "list", "column".
QStringList entries(QLayout* layout)
{
    QStringList out;
    // Items are taken in layout order. A widget of a class not tested for below adds no entry, so
    // it would show up only as a missing one.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* it = layout->itemAt(i);
        if (QSpacerItem* s = it->spacerItem()) {
            // A stretch can grow in some direction, while a fixed spacing has no expanding
            // direction at all.
            const bool stretch = s->expandingDirections() != Qt::Orientations();
            const QSize h = s->sizeHint();
            // A fixed spacing has its extent along the layout and zero across it, so the larger
            // side is the amount in rows and columns alike: 10 by 0 in a row and 0 by 10 in a
            // column both give "space:10".
            out << (stretch ? QStringLiteral("stretch") : QStringLiteral("space:%1").arg(qMax(h.width(), h.height())));
        } else if (auto* b = qobject_cast<QPushButton*>(it->widget())) {
            out << b->text();
        } else if (auto* l = qobject_cast<QLabel*>(it->widget())) {
            out << QStringLiteral("label:") + l->text();
        } else if (qobject_cast<QTreeWidget*>(it->widget())) {
            out << QStringLiteral("list");
        } else if (it->layout()) {
            // A nested layout is only marked here; the caller runs entries() on it again to see
            // its contents.
            out << QStringLiteral("column");
        }
    }
    return out;
}

// The horizontal row is the first entry of the box's outer layout. The result is null if that
// entry is a layout of another kind, so construction() verifies it before use.
QHBoxLayout* row(const QZListBox& box)
{
    return qobject_cast<QHBoxLayout*>(box.layout()->itemAt(0)->layout());
}

// Reads the texts from the tree itself, top to bottom, so that comparing them with getList()
// reveals a row and a list entry that have drifted apart.
QStringList rowTexts(const QZListBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.listView()->topLevelItemCount(); ++i)
        texts << box.listView()->topLevelItem(i)->text(0);
    return texts;
}

// The click goes to the viewport because that widget receives the mouse events of a scroll area
// and visualItemRect() is in its coordinates. The centre of the row lies away from the check box
// at the left, so the click selects the row instead of toggling it.
void clickRow(const QZListBox& box, int index)
{
    QTreeWidget* view = box.listView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(index)).center());
}

} // namespace

// QtTest runs the private slots as tests in the order declared; the one ending in _data feeds the
// slot of the same name instead.
class TestQZListBox : public QObject
{
    Q_OBJECT
private slots:
    void construction_data();
    void construction();
    void uniqueTexts();
    void addByName();
    void removeCurrentSelectedRow();
    void movingKeepsItemsInStep();
    void checking();
};

// Lists the expected right column for each combination of selector and buttons. The column begins
// with a space of 30 and ends in a stretch even when it has no buttons; spaces of 10 stand only
// between two buttons.
void TestQZListBox::construction_data()
{
    QTest::addColumn<QZListBox::SelectorMode>("selector");
    QTest::addColumn<QZListBox::ButtonMode>("buttons");
    QTest::addColumn<QStringList>("right");

    const QString s10 = QStringLiteral("space:10");
    QTest::newRow("check, all buttons") << QZListBox::CheckRowsWithButtons << QZListBox::AllButtons
        << QStringList{"space:30", "Add...", s10, "Select All", s10, "Select None", s10, "Remove", s10, "Up", s10, "Down", "stretch"};
    // Select All and Select None need both their button bit and the CheckRowsWithButtons selector.
    // Without the latter the pair disappears together with its spacings, leaving no double gap
    // between Add and Remove.
    QTest::newRow("selector 2 has no select buttons") << QZListBox::CheckRows << QZListBox::AllButtons
        << QStringList{"space:30", "Add...", s10, "Remove", s10, "Up", s10, "Down", "stretch"};
    QTest::newRow("plain, add and moves") << QZListBox::PlainRows << QZListBox::ButtonMode(5)
        << QStringList{"space:30", "Add...", s10, "Remove", s10, "Up", s10, "Down", "stretch"};
    // The select bit has no effect on plain rows and no other button is asked for, so just the
    // fixed space and the stretch remain.
    QTest::newRow("select bit without its selector") << QZListBox::PlainRows << QZListBox::SelectButtons
        << QStringList{"space:30", "stretch"};
    QTest::newRow("no buttons") << QZListBox::CheckRowsWithButtons << QZListBox::NoButtons
        << QStringList{"space:30", "stretch"};
}

void TestQZListBox::construction()
{
    QFETCH(QZListBox::SelectorMode, selector);
    QFETCH(QZListBox::ButtonMode, buttons);
    QFETCH(QStringList, right);

    QZListBox box("Libraries:", selector, buttons, nullptr, "libs");
    QCOMPARE(box.objectName(), QStringLiteral("libs"));
    QCOMPARE(box.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    QHBoxLayout* r = row(box);
    QVERIFY(r);
    // A space precedes each of the two columns, so the columns are at indexes 1 and 3: label and
    // list on the left, buttons on the right.
    QCOMPARE(entries(r), (QStringList{"space:10", "column", "space:20", "column"}));
    QCOMPARE(entries(r->itemAt(1)->layout()), (QStringList{"label:Libraries:", "space:5", "list", "space:5"}));
    QCOMPARE(entries(r->itemAt(3)->layout()), right);

    auto* label = box.findChild<QLabel*>();
    // The buddy is the widget that gets the focus when a mnemonic in the label is pressed.
    QCOMPARE(label->buddy(), box.listView());
    QCOMPARE(box.listView()->columnCount(), 1);
    QCOMPARE(box.listView()->headerItem()->text(0), QStringLiteral("Items"));
    QVERIFY(box.listView()->isHeaderHidden());
    // A sorting view would place the rows by itself, and the order made with Up and Down would be
    // lost.
    QVERIFY(!box.listView()->isSortingEnabled());

    // Every button but Add starts disabled on an empty list; Add, Remove, Up and Down have icons.
    for (QPushButton* b : box.findChildren<QPushButton*>()) {
        // The expectation is worked out from the button's own text, so the loop fits every data
        // row, including those that create no buttons, where it checks nothing.
        QCOMPARE(b->isEnabled(), b->text() == "Add...");
        QCOMPARE(b->icon().isNull(), b->text().startsWith("Select"));
    }
}

// setList() replaces the content and additem() appends to it; both skip a text already in the
// list, so the first occurrence keeps its place. Here x, y, x becomes x, y, and adding y, z then
// appends just z.
void TestQZListBox::uniqueTexts()
{
    QZListBox box("L", QZListBox::PlainRows);
    box.setList({"x", "y", "x"});
    QCOMPARE(rowTexts(box), (QStringList{"x", "y"}));
    QCOMPARE(box.getList(), (QStringList{"x", "y"}));
    QCOMPARE(box.additem({"y", "z"}), box.listView());
    QCOMPARE(box.getList(), (QStringList{"x", "y", "z"}));
    QCOMPARE(box.last()->text(0), QStringLiteral("z"));
    // An unset role gives an invalid variant, whereas an unchecked box gives a valid
    // Qt::Unchecked; this tells a row without a check box from one that is merely unchecked.
    QVERIFY(!box.last()->data(0, Qt::CheckStateRole).isValid());  // plain rows
    QVERIFY(box.removeButton()->isEnabled());
    QVERIFY(box.upButton()->isEnabled());
    box.setList({"only"});
    QCOMPARE(box.getList(), QStringList{"only"});
    // A single row has nowhere to move, so Up is disabled although the list is not empty.
    QVERIFY(!box.upButton()->isEnabled());
    box.setList({});
    // An empty list has no last row, and last() then returns null, so callers have to test it.
    QVERIFY(!box.last());
    QVERIFY(!box.removeButton()->isEnabled());
}

void TestQZListBox::addByName()
{
    QZListBox box("L", QZListBox::CheckRowsWithButtons);
    box.show();
    box.setList({"first"});
    {
        // The helper has to exist before the click, because the click does not return until the
        // dialog it opens has been closed.
        ModalAnswer answer(ModalAnswer::inputText("second"));
        QTest::mouseClick(box.addButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Enter a Name"));
    }
    QCOMPARE(box.getList(), (QStringList{"first", "second"}));
    QCOMPARE(rowTexts(box), box.getList());
    QCOMPARE(box.listView()->currentItem(), box.last());
    QCOMPARE(box.last()->checkState(0), Qt::Checked);  // added rows come checked
    QCOMPARE(box.listView()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QVERIFY(box.upButton()->isEnabled());

    // Three answers must leave the list unchanged: a name already in it, a cancelled dialog and an
    // empty name. The dialog still appears each time, which answered() confirms.
    for (const ModalAnswer::Action& action : {ModalAnswer::inputText("first"), ModalAnswer::reject(),
                                              ModalAnswer::inputText("")}) {
        ModalAnswer answer(action);
        QTest::mouseClick(box.addButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QCOMPARE(box.getList(), (QStringList{"first", "second"}));
    }
}

// Remove acts on a row that is both current and selected, then makes a neighbour current and
// selected. From a, b, c, removing b moves on to c, removing c falls back to a, and removing a
// empties the list and disables the button.
void TestQZListBox::removeCurrentSelectedRow()
{
    QZListBox box("L", QZListBox::PlainRows);
    box.show();
    box.setList({"a", "b", "c"});

    // Current but not selected: nothing.
    box.listView()->setCurrentItem(box.listView()->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
    // NoUpdate moves the current row without selecting it, and this call drops any selection
    // already there, so the row is current and nothing more.
    box.listView()->clearSelection();
    QTest::mouseClick(box.removeButton(), Qt::LeftButton);
    QCOMPARE(box.getList().size(), 3);

    clickRow(box, 1);
    QTest::mouseClick(box.removeButton(), Qt::LeftButton);
    QCOMPARE(box.getList(), (QStringList{"a", "c"}));
    QCOMPARE(rowTexts(box), box.getList());
    QCOMPARE(box.listView()->currentItem()->text(0), QStringLiteral("c"));  // the row below
    QVERIFY(box.listView()->currentItem()->isSelected());
    // No row is clicked in between: the removal of b left c selected, which is what lets Remove
    // work again at once.
    QTest::mouseClick(box.removeButton(), Qt::LeftButton);
    QCOMPARE(box.listView()->currentItem()->text(0), QStringLiteral("a"));  // none below: above
    QVERIFY(!box.upButton()->isEnabled());
    QTest::mouseClick(box.removeButton(), Qt::LeftButton);
    QVERIFY(box.getList().isEmpty());
    QVERIFY(!box.removeButton()->isEnabled());
}

void TestQZListBox::movingKeepsItemsInStep()
{
    QZListBox box("L", QZListBox::CheckRows);
    box.show();
    // These texts contain characters with a meaning in regular expressions. A lookup that took
    // them as patterns could move the wrong entry, since ".*" matches any text.
    box.setList({"a+b", "(c)", ".*", "d"});
    clickRow(box, 0);
    // The two clicks carry "a+b" from row 0 to row 2, which works only if the moved row stays
    // current after the first.
    QTest::mouseClick(box.downButton(), Qt::LeftButton);
    QTest::mouseClick(box.downButton(), Qt::LeftButton);
    QCOMPARE(box.getList(), (QStringList{"(c)", ".*", "a+b", "d"}));
    QCOMPARE(rowTexts(box), box.getList());
    // Row 1 now holds ".*". The first Up takes it to the top and the second must change neither
    // the list nor the current row.
    clickRow(box, 1);
    QTest::mouseClick(box.upButton(), Qt::LeftButton);
    QTest::mouseClick(box.upButton(), Qt::LeftButton);  // already first
    QCOMPARE(box.getList(), (QStringList{".*", "(c)", "a+b", "d"}));
    QCOMPARE(rowTexts(box), box.getList());
    QCOMPARE(box.listView()->currentItem()->text(0), QStringLiteral(".*"));
    clickRow(box, 3);
    QTest::mouseClick(box.downButton(), Qt::LeftButton);  // already last
    QCOMPARE(rowTexts(box), box.getList());
    QCOMPARE(box.getList().last(), QStringLiteral("d"));
}

void TestQZListBox::checking()
{
    QZListBox box("L", QZListBox::CheckRowsWithButtons);
    box.show();
    QCOMPARE(box.getchecked(), QStringList{});  // empty list
    box.setList({"a", "b", "c"});
    // Rows made by setList() start unchecked, unlike those added through the button.
    QCOMPARE(box.getchecked(), QStringList{});
    QVERIFY(box.selectAllButton()->isEnabled());

    // setChecked() checks the rows it names and appends an unknown name as a new checked row.
    // getchecked() answers in row order, not in the order given, so c, new, a comes back as a, c,
    // new.
    box.setChecked({"c", "new", "a"});
    QCOMPARE(box.getList(), (QStringList{"a", "b", "c", "new"}));
    QCOMPARE(box.getchecked(), (QStringList{"a", "c", "new"}));

    QTest::mouseClick(box.selectNoneButton(), Qt::LeftButton);
    QCOMPARE(box.getchecked(), QStringList{});
    QTest::mouseClick(box.selectAllButton(), Qt::LeftButton);
    QCOMPARE(box.getchecked(), (QStringList{"a", "b", "c", "new"}));

    // The user's click on a check box counts.
    QTreeWidget* view = box.listView();
    const QRect r = view->visualItemRect(view->topLevelItem(1));
    // Eight pixels from the left edge of the row falls on the check box. Row 1 is "b", checked by
    // Select All just before, so the click unchecks it and it drops out of the result.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    QCOMPARE(box.getchecked(), (QStringList{"a", "c", "new"}));

    // Plain rows are never reported as checked.
    QZListBox plain("P", QZListBox::PlainRows);
    plain.setList({"p"});
    plain.setChecked({"p"});
    QCOMPARE(plain.getchecked(), QStringList{});
}

// QTEST_MAIN supplies main() with the application object that widgets need. The moc file is
// included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestQZListBox)
#include "tst_qzlistbox.moc"
