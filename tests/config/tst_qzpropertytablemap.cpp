// The table-map setting: its value in a configuration chain, its editor with the table dialog,
// and the map selector and its table.

#include "modalanswer.h"
#include "qzsttestnode.h"
#include "settingsfixture.h"

#include "qzmaptable.h"
#include "qzpropertymap.h"
#include "qzpropertytablemap.h"
#include "qzpropertytablemapwidget.h"
#include "qzstmapselector.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidgetItem>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

using Texts = QMap<QString, QString>;

// A group holding the map "env", bound to the leaf configuration of a project "Debug".
struct Bound
{
    TempProject project{{QStringLiteral("Debug")}};
    QZStTestNode* node = new QZStTestNode(QStringLiteral("N"), project.project.get());
    QZPropertyMapGroup group{QStringLiteral("g")};
    QZPropertyTableMap* map = new QZPropertyTableMap(QStringLiteral("env"));
    Bound()
    {
        group.addChild(map);
        group.setPropertyStore(leaf());
    }
    QZStConfiguration* leaf() const { return node->configuration(QStringLiteral("Debug")); }
    QZStConfiguration* parent() const { return project.project->configuration(QStringLiteral("Debug")); }
};

QString cell(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// Types `text` into a cell the way a user does: a click makes it current, F2 opens its editor.
void typeInto(QTableWidget* table, int row, int column, const QString& text)
{
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
    QCOMPARE(table->currentIndex(), index);
    QTest::keyClick(table, Qt::Key_F2);
    QLineEdit* line = nullptr;
    for (QLineEdit* l : table->viewport()->findChildren<QLineEdit*>())
        if (l->isVisible())
            line = l;
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, text);
    const QPointer<QLineEdit> editor(line);
    QTest::keyClick(line, Qt::Key_Return);
    // The delegate commits a Return through the event queue: the value is in the cell once the
    // editor has closed.
    QTRY_VERIFY(!editor || !editor->isVisible());
    QCOMPARE(table->model()->data(index).toString(), text);
}

} // namespace

class TestQZPropertyTableMap : public QObject
{
    Q_OBJECT
private slots:
    void init() { _world.start(); }
    void cleanup() { _world.stop(); }

    void valueThroughTheChain();
    void displayValue_data();
    void displayValue();
    void commitEntries_data();
    void commitEntries();
    void tableDialog();
    void selectorRows();
    void selectorMoves();
    void tableSharesWidthChanges();

private:
    SettingsWorld _world;
};

// Unbound nothing; bound, the inherited map shows until a local one is set; values are
// stored as texts; reset brings the inherited one back.
void TestQZPropertyTableMap::valueThroughTheChain()
{
    QZPropertyTableMap loose(QStringLiteral("env"));
    QVERIFY(!loose.value().isValid());
    QCOMPARE(loose.displayValue(), QString());
    loose.setValue(QVariantMap{{QStringLiteral("a"), 1}});
    loose.reset();
    QVERIFY(!loose.isOverriden() && !loose.isResetable());
    QCOMPARE(loose.type(), QMetaType::QVariantMap);

    Bound b;
    b.parent()->setProperty(QStringLiteral("env"), QVariantMap{{QStringLiteral("PATH"), QStringLiteral("/bin")}});
    QCOMPARE(b.map->displayValue(), QStringLiteral("PATH=/bin"));
    QVERIFY(b.map->isResetable() && !b.map->isOverriden());
    b.map->setValue(QVariantMap{{QStringLiteral("N"), 12}, {QStringLiteral("B"), true}});
    QVERIFY(b.map->isOverriden());
    const QVariantMap stored = b.leaf()->property(QStringLiteral("env")).toMap();
    QCOMPARE(stored.value(QStringLiteral("N")).typeId(), QMetaType::QString);
    QCOMPARE(stored.value(QStringLiteral("N")).toString(), QStringLiteral("12"));
    QCOMPARE(stored.value(QStringLiteral("B")).toString(), QStringLiteral("true"));
    b.map->reset();
    QCOMPARE(b.map->displayValue(), QStringLiteral("PATH=/bin"));
}

void TestQZPropertyTableMap::displayValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("name order") << QVariant(QVariantMap{{"b", "2"}, {"a", "1"}}) << "a=1,b=2";
    QTest::newRow("empty map") << QVariant(QVariantMap()) << "";
    QTest::newRow("empty value") << QVariant(QVariantMap{{"X", ""}}) << "X=";
    QTest::newRow("a text") << QVariant(QStringLiteral("a=1")) << "";
    QTest::newRow("a list") << QVariant(QStringList{"a=1"}) << "";
}

void TestQZPropertyTableMap::displayValue()
{
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    Bound b;
    b.leaf()->setProperty(QStringLiteral("env"), value);
    QCOMPARE(b.map->displayValue(), shown);
    QCOMPARE(b.map->value().isValid(), value.typeId() == QMetaType::QVariantMap);
}

void TestQZPropertyTableMap::commitEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("pairs") << "B=2,A=1" << "A=1,B=2";
    QTest::newRow("later name wins") << "A=1,A=2" << "A=2";
    QTest::newRow("no value") << "A" << "A=";
    QTest::newRow("more pieces") << "A=1=2" << "A=1";
    QTest::newRow("empty pieces") << "A==1,,B=" << "A=1,B=";
    QTest::newRow("only separators") << "=" << "=";
}

// The widget's text form: entries split at ",", each at "=" with empty pieces dropped.
void TestQZPropertyTableMap::commitEntries()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Bound b;
    QZPropertyTableMapWidget widget(b.map);
    QSignalSpy modified(&widget, &QZPropertyWidget::modified);
    widget.commit(text);
    QCOMPARE(b.map->displayValue(), shown);
    QCOMPARE(modified.count(), 1);
    QVERIFY(widget.resetButton()->isEnabled());
}

// The "..." dialog: rows edited in place, a row added and never filled, two rows of one name
// (the lower one wins); Cancel changes nothing; the reset button follows.
void TestQZPropertyTableMap::tableDialog()
{
    Bound b;
    b.leaf()->setProperty(QStringLiteral("env"), QVariantMap{{QStringLiteral("A"), QStringLiteral("1")}});
    QZPropertyTableMapWidget widget(b.map);
    widget.show();
    QVERIFY(widget.lineEdit()->isReadOnly());
    QCOMPARE(widget.lineEdit()->text(), QStringLiteral("A=1"));
    QVERIFY(widget.resetButton() && widget.resetButton()->isEnabled());
    QTest::keyClicks(widget.lineEdit(), QStringLiteral("X=9"));
    QCOMPARE(b.map->displayValue(), QStringLiteral("A=1"));

    {
        ModalAnswer answer([](QWidget* w) {
            auto* selector = w->findChild<QZStMapSelector*>();
            QZMapTable* table = selector->table();
            QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Variable"));
            QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
            QCOMPARE(cell(table, 0, 0), QStringLiteral("A"));
            QTest::mouseClick(selector->addButton(), Qt::LeftButton);
            QTest::mouseClick(selector->addButton(), Qt::LeftButton);
            typeInto(table, 1, 0, QStringLiteral("A"));
            typeInto(table, 1, 1, QStringLiteral("lower"));
            ModalAnswer::clickButtonText(QStringLiteral("Ok"))(w);
        });
        QTest::mouseClick(widget.editButton(), Qt::LeftButton);
        QVERIFY(answer.answered() && !answer.timedOut());
    }
    // The row never filled gives an empty name with an empty value.
    QCOMPARE(b.map->displayValue(), QStringLiteral("=,A=lower"));
    QCOMPARE(widget.lineEdit()->text(), QStringLiteral("=,A=lower"));

    {
        ModalAnswer answer([](QWidget* w) {
            auto* selector = w->findChild<QZStMapSelector*>();
            QTest::mouseClick(selector->addButton(), Qt::LeftButton);
            typeInto(selector->table(), 2, 0, QStringLiteral("Z"));
            ModalAnswer::clickButtonText(QStringLiteral("Cancel"))(w);
        });
        QTest::mouseClick(widget.editButton(), Qt::LeftButton);
        QVERIFY(answer.answered() && !answer.timedOut());
    }
    QCOMPARE(b.map->displayValue(), QStringLiteral("=,A=lower"));

    QTest::mouseClick(widget.resetButton(), Qt::LeftButton);
    QVERIFY(!b.leaf()->hasProperty(QStringLiteral("env")));
    QVERIFY(!widget.resetButton()->isEnabled());
}

// setMap appends in name order and sets Remove from the row count; clear keeps Remove as it
// was; Remove takes the current row.
void TestQZPropertyTableMap::selectorRows()
{
    QZStMapSelector selector(QStringLiteral("Extension"), QStringLiteral("Type"),
                             Texts{{QStringLiteral("h"), QStringLiteral("header")}, {QStringLiteral("c"), QStringLiteral("source")}});
    selector.show();
    QCOMPARE(selector.table()->rowCount(), 2);
    QCOMPARE(cell(selector.table(), 0, 0), QStringLiteral("c"));
    QCOMPARE(selector.getMap(), (Texts{{"c", "source"}, {"h", "header"}}));
    QVERIFY(selector.removeButton()->isEnabled());

    selector.clear();
    QCOMPARE(selector.table()->rowCount(), 0);
    QVERIFY(selector.removeButton()->isEnabled());
    selector.setMap(Texts());
    QVERIFY(!selector.removeButton()->isEnabled());

    selector.setMap(Texts{{QStringLiteral("a"), QStringLiteral("1")}});
    selector.setMap(Texts{{QStringLiteral("b"), QStringLiteral("2")}});
    QCOMPARE(selector.table()->rowCount(), 2);
    selector.table()->setCurrentCell(0, 0);
    QTest::mouseClick(selector.removeButton(), Qt::LeftButton);
    QCOMPARE(selector.getMap(), (Texts{{"b", "2"}}));
    QVERIFY(selector.removeButton()->isEnabled());
    selector.table()->setCurrentCell(0, 0);
    QTest::mouseClick(selector.removeButton(), Qt::LeftButton);
    QCOMPARE(selector.table()->rowCount(), 0);
    QVERIFY(!selector.removeButton()->isEnabled());
}

// Moving rows: the selected row changes place with its neighbour and stays selected; nothing
// at the ends, without a selection or with fewer than two rows.
void TestQZPropertyTableMap::selectorMoves()
{
    QZStMapSelector selector(QStringLiteral("K"), QStringLiteral("V"),
                             Texts{{"a", "1"}, {"b", "2"}, {"c", "3"}});
    auto names = [&] {
        QStringList out;
        for (int r = 0; r < selector.table()->rowCount(); ++r)
            out << cell(selector.table(), r, 0);
        return out;
    };
    QMetaObject::invokeMethod(&selector, "moveup");
    QCOMPARE(names(), QStringList({"a", "b", "c"}));
    selector.table()->selectRow(1);
    QMetaObject::invokeMethod(&selector, "moveup");
    QCOMPARE(names(), QStringList({"b", "a", "c"}));
    QCOMPARE(selector.table()->selectionModel()->selectedRows().value(0).row(), 0);
    QMetaObject::invokeMethod(&selector, "moveup");
    QCOMPARE(names(), QStringList({"b", "a", "c"}));
    selector.table()->selectRow(2);
    QMetaObject::invokeMethod(&selector, "movedown");
    QCOMPARE(names(), QStringList({"b", "a", "c"}));
    selector.table()->selectRow(1);
    QMetaObject::invokeMethod(&selector, "movedown");
    QCOMPARE(names(), QStringList({"b", "c", "a"}));
    QCOMPARE(cell(selector.table(), 2, 1), QStringLiteral("1"));
}

// The columns share every change of the width: half, rounded toward zero, to the first, the
// rest (the odd pixel) to the second.
void TestQZPropertyTableMap::tableSharesWidthChanges()
{
    QZMapTable table;
    QCOMPARE(table.sizeHint(), QSize(-1, 50));
    table.resize(300, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const int first = table.columnWidth(0);
    const int second = table.columnWidth(1);
    table.resize(table.width() + 11, 200);
    QTRY_COMPARE(table.columnWidth(0), first + 5);
    QCOMPARE(table.columnWidth(1), second + 6);
    table.resize(table.width() - 7, 200);
    QTRY_COMPARE(table.columnWidth(0), first + 5 - 3);
    QCOMPARE(table.columnWidth(1), second + 6 - 4);
}

QTEST_MAIN(TestQZPropertyTableMap)
#include "tst_qzpropertytablemap.moc"
