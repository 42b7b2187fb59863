// The property table: rows for the visible properties of one group, the property's own editor
// in a value cell, refreshes of dependent rows, bold overridden rows and the column sizing.

#include "qzpropertymap.h"
#include "qzpropertystore.h"
#include "qzpropertytable.h"
#include "qzpropertywidget.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Without a store to inherit from, the table shows no row in bold, so the fixture needs this class
// for its store.
class Inheriting : public QZPropertyStore
{
public:
    QZPropertyStore* parentStore = nullptr;
    QZPropertyStore* inheritOf() const override { return parentStore; }
};

// A line edit whose shown value is another property's value with a prefix.
class Derived : public QZPropertyMapLineEdit
{
public:
    using QZPropertyMapLineEdit::QZPropertyMapLineEdit;
    // Computed anew on each call and not stored, so its row goes out of date when the other
    // property changes. Needs setDependsOn() first; with key at k0 it gives full/k0.
    QString displayValue() override { return "full/" + dependsOn()->displayValue(); }
};

// Members are destroyed in reverse order: first the table, then the tree it shows, and last the
// stores that the tree reads.
struct Fixture
{
    QZPropertyStore base;
    Inheriting store;
    QZPropertyMapGroup root{"root"};
    QZPropertyMapLineEdit* key = new QZPropertyMapLineEdit("key");
    Derived* full = new Derived("full");
    QZPropertyMapInt* hidden = new QZPropertyMapInt("hidden");
    QZPropertyMapBool* locked = new QZPropertyMapBool("locked");
    QZPropertyTable table;
    Fixture()
    {
        store.parentStore = &base;
        key->setLabel("Key");
        full->setLabel("Full");
        full->setDependsOn(key);
        hidden->setLabel("Hidden");
        // Only bit 0 is set. The other properties keep their default mask, which passes each view
        // mask used in these tests.
        hidden->setMask(0x1);
        locked->setLabel("Locked");
        locked->setReadOnly(true);
        root.addChild(key);
        auto* sub = new QZPropertyMapGroup("sub");
        // Sits one group deeper, to show that the table lists only the direct properties of its
        // group.
        sub->addChild(new QZPropertyMapInt("inSub"));
        root.addChild(sub);
        root.addChild(hidden);
        root.addChild(full);
        root.addChild(locked);
        root.setPropertyStore(&store);
        // Set in base and not in store, so key starts out inherited: it has a value but no
        // override.
        base.setProperty("key", QStringLiteral("k0"));
        table.resize(400, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
    }
    QStringList names() const
    {
        QStringList out;
        // A row without an item shows as "-", which tells it apart from a row with an empty label.
        for (int r = 0; r < table.rowCount(); ++r)
            out << (table.item(r, 0) ? table.item(r, 0)->text() : QString("-"));
        return out;
    }
    // The click goes to the viewport because visualRect() gives viewport coordinates and the cells
    // are drawn there.
    void clickCell(int row, int col)
    {
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                          table.visualRect(table.model()->index(row, col)).center());
    }
    // Null when no editor is open. An item view deletes a closed editor through the event loop, so
    // it can still be found for a moment; checks that it has gone therefore use QTRY_VERIFY.
    QZPropertyWidget* openEditor() const { return table.findChild<QZPropertyWidget*>(); }
};

// A cell without a font of its own yields a default QFont and so counts as not bold. The item must
// not be null.
bool bold(QTableWidgetItem* item)
{
    return item->data(Qt::FontRole).value<QFont>().bold();
}

} // namespace

// Each test that needs a tree builds its own Fixture, so edits do not carry over to the next one.
class TestQZPropertyTable : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void rowsFollowTheMask_data();
    void rowsFollowTheMask();
    void readOnlyRowHasNoEditor();
    void editingWritesAndRefreshesDependents();
    void boldWhenOverriddenAndResetable();
    void columnsFollowTheWidth();
    void clearAndUpdateProperty();
};

void TestQZPropertyTable::construction()
{
    QZPropertyTable t;
    QCOMPARE(t.columnCount(), 2);
    QCOMPARE(t.horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
    QCOMPARE(t.horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
    QVERIFY(t.verticalHeader()->isHidden());
    QCOMPARE(t.selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(t.mask(), 0xFFFFFFFFu);
    QCOMPARE(t.sizeHint(), QSize(-1, 100));
    const int w = t.viewport()->width();
    // Both widths are truncated, so together they can fall a pixel short: a viewport of 98 gives
    // 39 and 58.
    QCOMPARE(t.columnWidth(0), int(w * 0.4));
    QCOMPARE(t.columnWidth(1), int(w * 0.6));
    // Shown, the names' header sits above the rows, as tall as it asks.
    QVERIFY(!t.horizontalHeader()->isHidden());
    // The heights and positions below are compared once the window is exposed, when the layout has
    // been done.
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    QVERIFY(t.horizontalHeader()->isVisible());
    QVERIFY(t.horizontalHeader()->height() > 0);
    QCOMPARE(t.horizontalHeader()->height(), t.horizontalHeader()->sizeHint().height());
    // QRect::bottom() is the last row of pixels inside the rectangle, so the next one down is
    // bottom() + 1.
    QCOMPARE(t.viewport()->geometry().top(), t.horizontalHeader()->geometry().bottom() + 1);
}

// A property is shown if it has every bit of the view mask. For hidden, with mask 0x1: view 0x1
// matches, view 0x2 leaves 0x1 & 0x2 = 0 and hides it, and view 0 asks for no bits and so shows
// everything.
void TestQZPropertyTable::rowsFollowTheMask_data()
{
    QTest::addColumn<uint>("mask");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("full view mask: hidden lacks bits") << 0xFFFFFFFFu << QStringList{"Key", "Full", "Locked"};
    QTest::newRow("view mask 0 shows every property") << 0u << QStringList{"Key", "Hidden", "Full", "Locked"};
    QTest::newRow("bit of the hidden one") << 0x1u << QStringList{"Key", "Hidden", "Full", "Locked"};
    QTest::newRow("a bit it lacks") << 0x2u << QStringList{"Key", "Full", "Locked"};
}

void TestQZPropertyTable::rowsFollowTheMask()
{
    QFETCH(uint, mask);
    QFETCH(QStringList, rows);
    Fixture f;
    f.table.setPropertyGroup(&f.root);
    f.table.setMask(mask);                    // shows the group again
    QCOMPARE(f.names(), rows);                // the sub-group gets no row
    QCOMPARE(f.table.item(0, 1)->text(), QStringLiteral("k0"));
    QCOMPARE(f.table.currentRow(), 0);
    QCOMPARE(f.table.currentColumn(), 0);
    QVERIFY(!f.openEditor());                 // the Name cell is not edited
}

void TestQZPropertyTable::readOnlyRowHasNoEditor()
{
    Fixture f;
    f.table.setPropertyGroup(&f.root);
    // Looked up by label, since the row number depends on which properties the mask lets through.
    const int r = f.names().indexOf("Locked");
    QVERIFY(!(f.table.item(r, 0)->flags() & Qt::ItemIsEnabled));
    QVERIFY(!(f.table.item(r, 1)->flags() & Qt::ItemIsEnabled));
    f.clickCell(r, 1);
    QVERIFY(!f.openEditor());
    // The same click on a writable row does open an editor, which shows that the missing one above
    // is due to the read-only property and not to the click.
    f.clickCell(0, 1);
    QVERIFY(f.openEditor());
    QVERIFY(!(f.table.item(0, 0)->flags() & Qt::ItemIsEditable));
}

// A keystroke goes from the editor through the property into the store, then the table emits
// propertyChanged and refreshes the rows that depend on the property.
void TestQZPropertyTable::editingWritesAndRefreshesDependents()
{
    Fixture f;
    f.table.setPropertyGroup(&f.root);
    QSignalSpy changed(&f.table, &QZPropertyTable::propertyChanged);
    const int fullRow = f.names().indexOf("Full");
    QCOMPARE(f.table.item(fullRow, 1)->text(), QStringLiteral("full/k0"));

    f.clickCell(0, 1);
    auto* editor = qobject_cast<QZPropertyLineEditWidget*>(f.openEditor());
    QVERIFY(editor);
    // The casts give both sides the same pointer type, which QCOMPARE requires.
    QCOMPARE(editor->property(), static_cast<QZProperty*>(f.key));
    QCOMPARE(editor->lineEdit()->text(), QStringLiteral("k0"));
    // With k0 selected, the single key replaces it, so there is exactly one change to count.
    editor->lineEdit()->selectAll();
    QTest::keyClicks(editor->lineEdit(), "K");
    // The edit lands in the fixture's own store and from now on hides the k0 inherited from base.
    QCOMPARE(f.store.property("key"), QVariant(QStringLiteral("K")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QZProperty*>(), static_cast<QZProperty*>(f.key));
    // The dependent row at once; the edited cell when its editing ends.
    QCOMPARE(f.table.item(fullRow, 1)->text(), QStringLiteral("full/K"));
    QCOMPARE(f.table.item(0, 1)->text(), QStringLiteral("k0"));
    // A click on a Name cell ends the editing without opening another editor.
    f.clickCell(fullRow, 0);
    QTRY_VERIFY(!f.openEditor());
    QCOMPARE(f.table.item(0, 1)->text(), QStringLiteral("K"));
    // Closing the editor must not report the same change again.
    QCOMPARE(changed.count(), 1);
}

void TestQZPropertyTable::boldWhenOverriddenAndResetable()
{
    Fixture f;
    // With view mask 0 hidden gets row 1, and with a local value in a store that inherits it is
    // the overridden row.
    f.store.setProperty("hidden", 3);
    f.table.setMask(0);
    f.table.setPropertyGroup(&f.root);
    QVERIFY(!bold(f.table.item(0, 0)));          // key: inherited only
    QVERIFY(bold(f.table.item(1, 0)) && bold(f.table.item(1, 1)));
    QCOMPARE(f.table.item(1, 1)->data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft,
             Qt::AlignLeft);

    QZPropertyStore plain;                        // no inheritance: never bold
    plain.setProperty("hidden", 3);
    // Giving the tree another store is enough to update the rows; the group is not set on the
    // table again.
    f.root.setPropertyStore(&plain);
    QVERIFY(!bold(f.table.item(1, 0)) && !bold(f.table.item(1, 1)));
}

void TestQZPropertyTable::columnsFollowTheWidth()
{
    Fixture f;
    f.table.setPropertyGroup(&f.root);
    f.table.setColumnWidth(0, 120);
    f.table.setColumnWidth(1, 200);
    // The 7 extra pixels are split into 3.5 for each column and the sums truncated: 120 + 3.5
    // gives 123, and 200 + 3.5 gives 203.
    f.table.resize(f.table.width() + 7, f.table.height());
    QCOMPARE(f.table.columnWidth(0), 123);
    QCOMPARE(f.table.columnWidth(1), 203);
    f.table.setColumnWidth(0, 40);
    f.table.resize(f.table.width() - 7, f.table.height());
    QCOMPARE(f.table.columnWidth(0), 40);         // 50 pixels or less: kept
    QCOMPARE(f.table.columnWidth(1), 199);        // 203 - 3.5, truncated
}

void TestQZPropertyTable::clearAndUpdateProperty()
{
    Fixture f;
    f.table.setPropertyGroup(&f.root);
    f.clickCell(0, 1);
    QVERIFY(f.openEditor());
    // Writing to the store directly bypasses the editor. The updateProperty() call below then
    // refreshes both cells of the row, even while its editor is open.
    f.store.setProperty("key", QStringLiteral("direct"));
    f.key->setLabel("Key 2");
    f.table.updateProperty(f.key);
    QCOMPARE(f.table.item(0, 0)->text(), QStringLiteral("Key 2"));
    QCOMPARE(f.table.item(0, 1)->text(), QStringLiteral("direct"));
    f.table.updateProperty(f.hidden);             // not shown: nothing

    // Drops the group and the items but keeps the three empty rows, so code that reads a cell
    // after this has to expect a null item.
    f.table.clear();
    QVERIFY(!f.table.propertyGroup());
    QCOMPARE(f.table.rowCount(), 3);
    QVERIFY(!f.table.item(0, 0) && !f.table.item(0, 1));
    QTRY_VERIFY(!f.openEditor());
    // The table no longer has a group, so the property is not found and the cell stays empty.
    f.table.updateProperty(f.key);
    QVERIFY(!f.table.item(0, 1));
    // A null group is accepted and leaves the row count as it is.
    f.table.setPropertyGroup(nullptr);
    QCOMPARE(f.table.rowCount(), 3);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestQZPropertyTable)
#include "tst_qzpropertytable.moc"
