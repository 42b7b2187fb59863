// The property editor: the tree of sub-groups, the table of the selected group, the help label,
// the page kept by label, and the chain of change signals.

#include "qzpropertyeditor.h"
#include "qzpropertymap.h"
#include "qzpropertystore.h"
#include "qzpropertytable.h"
#include "qzpropertywidget.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A store whose parent can be set by the test. The bold labels in changeChain() depend on it: the
// edit lands in this store while another one lies beneath it.
class Inheriting : public QZPropertyStore
{
public:
    QZPropertyStore* parentStore = nullptr;
    QZPropertyStore* inheritOf() const override { return parentStore; }
};

// With a parent the group belongs to that parent; with nullptr the caller owns the result. The
// label equals the name, so tests can look up tree items, which show labels, by the same word.
QZPropertyMapGroup* group(QZPropertyGroup* parent, const QString& name)
{
    auto* g = new QZPropertyMapGroup(name);
    g->setLabel(name);
    if (parent)
        parent->addChild(g);
    return g;
}

QZPropertyMapLineEdit* line(QZPropertyGroup* parent, const QString& name, const QString& help = QString())
{
    auto* p = new QZPropertyMapLineEdit(name);
    p->setLabel(name);
    p->setWhatThis(help);
    parent->addChild(p);
    return p;
}

// root (rootProp) -> G1 (g1Prop) -> G11 (deep, deep2); root -> G2 -> G21, G22 (g22Prop)
struct Tree
{
    // Members are destroyed in reverse order of declaration, so root, declared after both stores,
    // goes first and never outlives the stores it is bound to. Keep the stores above it.
    QZPropertyStore base;
    Inheriting store;
    std::unique_ptr<QZPropertyMapGroup> root{group(nullptr, "root")};
    QZPropertyMapGroup *g1, *g11, *g2, *g21, *g22;
    QZPropertyMapLineEdit* deep;
    Tree()
    {
        store.parentStore = &base;
        line(root.get(), "rootProp");
        g1 = group(root.get(), "G1");
        line(g1, "g1Prop");
        g11 = group(g1, "G11");
        deep = line(g11, "deep", "<b>Deep</b> help");
        line(g11, "deep2");
        g2 = group(root.get(), "G2");
        g21 = group(g2, "G21");
        g22 = group(g2, "G22");
        line(g22, "g22Prop");
        // Binding comes last, once the whole tree hangs together, so that one call on the root
        // reaches the groups and lines at every depth.
        root->setPropertyStore(&store);
    }
};

// The editor is really shown and the constructor waits until it is exposed, because click() works
// with the geometry of visible items.
struct View
{
    QZPropertyEditor editor;
    explicit View(bool withTree) : editor(withTree)
    {
        editor.resize(600, 400);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
    }
    QStringList rows() const
    {
        QStringList out;
        QZPropertyTable* t = editor.table();
        for (int r = 0; r < t->rowCount(); ++r)
            out << (t->item(r, 0) ? t->item(r, 0)->text() : QString("-"));
        return out;
    }
    QTreeWidgetItem* item(const QString& label) const
    {
        // Without the recursive flag findItems() looks at top-level items only, and here that is
        // just the root. Labels should be unique in a test tree, since the first match is taken.
        const auto found = editor.tree()->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void click(QTreeWidgetItem* i)
    {
        // visualItemRect() answers in viewport coordinates, so the event goes to the viewport and
        // not to the tree. An item under a collapsed parent has no visible rectangle; open its
        // parents before clicking it.
        QTest::mouseClick(editor.tree()->viewport(), Qt::LeftButton, {},
                          editor.tree()->visualItemRect(i).center());
    }
};

} // namespace

class TestQZPropertyEditor : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void showsTheDeepestFirstSubGroup();
    void rootWithoutSubGroups();
    void masks();
    void clickingOpensAndSelects();
    void editingPropertyGroupByLabel();
    void helpLabelFollowsTheCurrentRow();
    void changeChain();
};

void TestQZPropertyEditor::layout()
{
    View withTree(true);
    QVERIFY(withTree.editor.tree());
    QCOMPARE(withTree.editor.splitter()->count(), 2);
    QCOMPARE(withTree.editor.tree()->headerItem()->text(0), QStringLiteral("Content"));
    QVERIFY(withTree.editor.tree()->isHeaderHidden());
    QCOMPARE(withTree.editor.label()->frameShape(), QFrame::Box);
    QCOMPARE(withTree.editor.label()->textFormat(), Qt::RichText);
    View without(false);
    QVERIFY(!without.editor.tree());
    QCOMPARE(without.editor.splitter()->count(), 1);
}

void TestQZPropertyEditor::showsTheDeepestFirstSubGroup()
{
    Tree t;
    View v(true);
    v.editor.setPropertyGroup(t.root.get());
    QTreeWidgetItem* root = v.editor.tree()->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("root"));
    // The type value is what marks an item as a QZPropertyEditorListViewItem; changeChain() relies
    // on that class for its static_casts.
    QCOMPARE(root->type(), int(QZPropertyEditorListViewItem::Rtti));
    QCOMPARE(root->childCount(), 2);                          // groups only, in list order
    QCOMPARE(root->child(0)->text(0), QStringLiteral("G1"));
    QCOMPARE(root->child(1)->text(0), QStringLiteral("G2"));
    QVERIFY(root->isExpanded() && v.item("G1")->isExpanded());
    // The editor starts at the root and takes the first sub-group as long as there is one: root,
    // G1, G11. G11 has none, so it becomes current and its two lines fill the table.
    QCOMPARE(v.editor.tree()->currentItem(), v.item("G11"));
    QCOMPARE(v.editor.editingPropertyGroup(), QStringLiteral("G11"));
    QCOMPARE(v.rows(), (QStringList{"deep", "deep2"}));
    QVERIFY(!root->icon(0).isNull());                         // has sub-groups: folder pixmap
    QVERIFY(v.item("G11")->icon(0).isNull());
    // The folder shows open while the item is expanded, closed while it is collapsed.
    auto shows = [](QTreeWidgetItem* item, const QPixmap& pixmap) {
        // Icons cannot be compared directly, so the lambda compares the images they draw. Asking
        // for a size the icon itself offers avoids scaling, which would change the pixels; an icon
        // without sizes counts as no match.
        const QIcon icon = item->icon(0);
        return !icon.availableSizes().isEmpty()
            && icon.pixmap(icon.availableSizes().first()).toImage() == pixmap.toImage();
    };
    // If both pixmaps were alike, the checks on the open and closed folder below would pass
    // whatever the item showed.
    QVERIFY(t.root->openedPixmap().toImage() != t.root->closedPixmap().toImage());
    QVERIFY(shows(root, t.root->openedPixmap()));
    root->setExpanded(false);
    QVERIFY(shows(root, t.root->closedPixmap()));
    root->setExpanded(true);
    QVERIFY(shows(root, t.root->openedPixmap()));

    // The root's own properties show only when the user selects the root.
    v.click(root);
    QCOMPARE(v.rows(), (QStringList{"rootProp"}));
    QCOMPARE(v.editor.editingPropertyGroup(), QStringLiteral("root"));
}

void TestQZPropertyEditor::rootWithoutSubGroups()
{
    QZPropertyStore store;
    std::unique_ptr<QZPropertyMapGroup> flat(group(nullptr, "flat"));
    line(flat.get(), "a");
    line(flat.get(), "b");
    flat->setPropertyStore(&store);

    View tree(true);
    tree.editor.setPropertyGroup(flat.get());
    QCOMPARE(tree.editor.tree()->topLevelItemCount(), 1);
    // With a tree, only a sub-group is selected automatically, and a flat root has none: its item
    // is there, but nothing is selected and the table stays empty. The view without a tree,
    // further down, shows the root's own lines at once.
    QVERIFY(tree.editor.tree()->selectedItems().isEmpty());
    QCOMPARE(tree.editor.table()->rowCount(), 0);
    QVERIFY(tree.editor.editingPropertyGroup().isNull());

    View table(false);
    table.editor.setPropertyGroup(flat.get());
    QCOMPARE(table.rows(), (QStringList{"a", "b"}));
}

void TestQZPropertyEditor::masks()
{
    Tree t;
    View v(true);
    // Mask 0 works the other way round here than in QZProperty::passes(), where a view of 0 lets
    // everything through. The editor asks for a shared bit, and nothing shares one with 0, so the
    // tree is empty although the group is kept.
    v.editor.setMask(0);                        // no root shares a bit with 0
    v.editor.setPropertyGroup(t.root.get());
    QCOMPARE(v.editor.tree()->topLevelItemCount(), 0);
    QCOMPARE(v.editor.propertyGroup(), t.root.get());

    t.root->setMask(0x2);
    t.g1->setMask(0x3);
    // The root has 0x2 and the view 0x1, so they share nothing. The root is tested before its
    // children: G1 carries the view's bit with 0x3 but is not shown either.
    v.editor.setMask(0x1);                      // root shares no bit: empty
    v.editor.setPropertyGroup(t.root.get());
    QCOMPARE(v.editor.tree()->topLevelItemCount(), 0);

    t.root->setMask(0x3);
    t.g2->setMask(0x2);                         // lacks the view's bit: no tree item
    v.editor.setPropertyGroup(t.root.get());
    QCOMPARE(v.editor.tree()->topLevelItem(0)->childCount(), 1);
    QVERIFY(!v.item("G2"));
}

void TestQZPropertyEditor::clickingOpensAndSelects()
{
    Tree t;
    View v(true);
    v.editor.setPropertyGroup(t.root.get());
    QTreeWidgetItem* g2 = v.item("G2");
    // Only the way down to G11 was opened at the start, so G2 is still collapsed and the click has
    // something to open.
    QVERIFY(!g2->isExpanded());
    v.click(g2);
    QVERIFY(g2->isExpanded());
    QCOMPARE(v.rows(), QStringList());          // G2 holds only groups
    QTreeWidgetItem* g22 = v.item("G22");
    v.click(g22);
    // G22 has no sub-groups, so the click selects it without expanding it.
    QVERIFY(!g22->isExpanded());
    QCOMPARE(v.editor.tree()->currentItem(), g22);
    QCOMPARE(v.rows(), QStringList{"g22Prop"});
}

void TestQZPropertyEditor::editingPropertyGroupByLabel()
{
    Tree t;
    View v(true);
    v.editor.setPropertyGroup(t.root.get());
    v.editor.setEditingPropertyGroup("G22");
    QVERIFY(v.item("G2")->isExpanded());
    QCOMPARE(v.editor.editingPropertyGroup(), QStringLiteral("G22"));
    QCOMPARE(v.rows(), QStringList{"g22Prop"});
    // A label that matches no item leaves the current page as it was; both failed calls still end
    // on G22.
    v.editor.setEditingPropertyGroup("g22");    // case-sensitive: no item
    v.editor.setEditingPropertyGroup("nothing");
    QCOMPARE(v.editor.editingPropertyGroup(), QStringLiteral("G22"));

    // After a re-bind the owner shows the tree again and returns to the page.
    QZPropertyStore other;
    t.root->setPropertyStore(&other);
    v.editor.setPropertyGroup(t.root.get());
    v.editor.setEditingPropertyGroup("G22");
    QCOMPARE(v.editor.editingPropertyGroup(), QStringLiteral("G22"));
    v.editor.clear();
    QVERIFY(v.editor.editingPropertyGroup().isNull());
    QCOMPARE(v.editor.tree()->topLevelItemCount(), 0);
}

void TestQZPropertyEditor::helpLabelFollowsTheCurrentRow()
{
    Tree t;
    View v(true);
    v.editor.setPropertyGroup(t.root.get());
    QCOMPARE(v.editor.label()->text(), QStringLiteral("<b>Deep</b> help"));
    // Row 1 is "deep2", which was made without help. The label has to become empty, not keep the
    // text of the row before.
    v.editor.table()->setCurrentCell(1, 0);
    QVERIFY(v.editor.label()->text().isEmpty());
}

void TestQZPropertyEditor::changeChain()
{
    Tree t;
    View v(true);
    v.editor.setPropertyGroup(t.root.get());
    auto* g11 = static_cast<QZPropertyEditorListViewItem*>(v.item("G11"));
    auto* root = static_cast<QZPropertyEditorListViewItem*>(v.editor.tree()->topLevelItem(0));
    QVERIFY(!g11->data(0, Qt::FontRole).value<QFont>().bold());

    QSignalSpy fromTable(v.editor.table(), &QZPropertyTable::propertyChanged);
    QSignalSpy fromEditor(&v.editor, &QZPropertyEditor::propertyChanged);
    QZPropertyTable* table = v.editor.table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 1)).center());
    auto* w = qobject_cast<QZPropertyLineEditWidget*>(table->findChild<QZPropertyWidget*>());
    QVERIFY(w);
    // One key press makes one write to the store and one signal at each stage, so a count of 2
    // would mean that a stage emits twice or is connected twice.
    QTest::keyClick(w->lineEdit(), Qt::Key_X);
    QCOMPARE(t.store.property("deep"), QVariant(QStringLiteral("x")));
    QCOMPARE(fromTable.count(), 1);
    QCOMPARE(fromEditor.count(), 1);
    // The signal carries the property as a QZProperty pointer, so the variant is read as that type
    // and the line edit pointer is cast to it for the comparison.
    QCOMPARE(fromEditor.at(0).at(0).value<QZProperty*>(), static_cast<QZProperty*>(t.deep));
    // Overridden below: the group's and its ancestors' labels are bold.
    QVERIFY(g11->data(0, Qt::FontRole).value<QFont>().bold());
    QVERIFY(root->data(0, Qt::FontRole).value<QFont>().bold());
    // Bold runs upwards from the edited line to its ancestors. G2 is a branch beside them and must
    // keep its normal font.
    QVERIFY(!v.item("G2")->data(0, Qt::FontRole).value<QFont>().bold());
}

// These tests build widgets, so they need the full main and not the guiless one that the other
// test programs use.
QTEST_MAIN(TestQZPropertyEditor)
#include "tst_qzpropertyeditor.moc"
