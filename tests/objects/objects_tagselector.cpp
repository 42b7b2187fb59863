// The rows of tested tags, the tag selector used with the mouse, and the sortable explorer row.

#include "objectfiles.h"

#include "modalanswer.h"
#include "qzstaclasstag.h"
#include "qzstafunctiontag.h"
#include "qzstamethodtag.h"
#include "qzstapackagetag.h"
#include "qzstfile.h"
#include "qzstproject.h"
#include "qzstsortablelistviewitem.h"
#include "qzsttagselector.h"
#include "qzsttestedtagitem.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// The parent's last child is passed along as the final argument, so parent must not be null. The
// tests compare lists in the order the tags were created.
QZStAClassTag* klass(const QString& name, QZStData* parent)
{
    return new QZStAClassTag(name, QString(), 1, parent, parent->last());
}

// The parent's name goes in as the class name, so the parent must be the class tag itself. A
// method made here under Stream is later expected as "Stream::open".
QZStAMethodTag* method(const QString& name, QZStData* parent)
{
    return new QZStAMethodTag(name, parent->name(), QString(), 2, parent, parent->last());
}

QZStAFunctionTag* function(const QString& name, QZStData* parent)
{
    return new QZStAFunctionTag(name, QString(), 3, parent, parent->last());
}

QStringList names(const QList<QZStTestedTag*>& tags)
{
    QStringList out;
    // A null entry becomes readable text, so a wrong list fails its comparison with a message
    // instead of crashing the test.
    for (QZStTestedTag* t : tags)
        out << (t ? t->qualifiedName() : QStringLiteral("<null>"));
    return out;
}

// Gives the qualified names of the rows whose box is ticked (on) or not ticked (off). The callers
// compare the order too: a class stands before its methods, which follow in creation order.
QStringList checked(QZStTagSelector& selector, bool on)
{
    QList<QZStTestedTag*> tags;
    selector.getItems(tags, on);
    return names(tags);
}

// The row of the tag, searched in the whole tree.
QTreeWidgetItem* rowOf(QZStTagSelector& selector, QZStTestedTag* tag)
{
    QTreeWidget* list = selector.listView();
    // The iterator also reaches rows under collapsed parents. The dynamic_cast passes over rows of
    // another type, and the first row with this very tag wins. Without a match the result is null,
    // which the callers do not check before using it.
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        if (auto* row = dynamic_cast<QZStCheckTestedTagItem*>(*it); row && row->tag == tag)
            return row;
    return nullptr;
}

// A click where the user sees the row's check box.
void clickCheckBox(QTreeWidget* list, QTreeWidgetItem* item)
{
    // The position is only usable for a row inside the viewport, so the row is scrolled into view
    // before its rectangle is read.
    list->scrollToItem(item);
    const QRect rect = list->visualItemRect(item);
    const int indent = list->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 2;
    // The check box stands after the indentation and the branch mark.
    QPoint at(rect.left() + indent, rect.center().y());
    // Where the box begins depends on the style, so the row is clicked pixel by pixel from its
    // left edge. The state is read again before every click, and the search ends at the first
    // click that changes it, so the box is toggled exactly once.
    for (int x = rect.left(); x < rect.left() + 60; ++x) {
        const Qt::CheckState before = item->checkState(0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, at.y()));
        if (item->checkState(0) != before)
            return;
    }
    // QFAIL leaves only this helper. The calling test runs on to its own next check.
    QFAIL("no check box under the row");
}

// Stands in for a real explorer row: it counts how often the sort is asked for, so that
// sortableRow() can tell a sort started from the menu from a mere change of the sorted flag.
class SortableRow : public QZStSortableListViewItem
{
public:
    using QZStSortableListViewItem::QZStSortableListViewItem;
    void sortChildren() override
    {
        ++sorted;
        setAlphabeticallySorted(true);
        // The qualified call is needed, because the override without parameters hides the base
        // function with two.
        QTreeWidgetItem::sortChildren(0, Qt::AscendingOrder);
    }
    int sorted = 0;
};

} // namespace

// QtTest runs init() and cleanup() around every test function and every data row. Each run
// therefore starts with a.cpp holding Stream (open, close, flush) and main, and b.cpp holding f. A
// test may add tags of its own, as checkRows() does with io, without disturbing the next one.
class TestTagSelector : public ObjectViewTest
{
    Q_OBJECT
private slots:
    void initTestCase() { startLibrary(false); }
    void cleanupTestCase() { stopLibrary(); }
    void init()
    {
        // The project must exist before files are added to it, and the files before the tags that
        // take them as parent.
        newProject();
        _a = _project->addFile(QStringLiteral("a.cpp"));
        _b = _project->addFile(QStringLiteral("b.cpp"));
        QVERIFY(_a && _b);
        _stream = klass(QStringLiteral("Stream"), _a);
        _open = method(QStringLiteral("open"), _stream);
        _close = method(QStringLiteral("close"), _stream);
        _flush = method(QStringLiteral("flush"), _stream);
        _main = function(QStringLiteral("main"), _a);
        _f = function(QStringLiteral("f"), _b);
    }
    void cleanup() { dropProject(); }

    void checkRows();
    void appendedOnce_data();
    void appendedOnce();
    void files_data();
    void files();
    void selectionByNames();
    void mouseAndButtons();
    void fileButtonsFollowTheCurrentRow();
    void contextMenu();
    void emptyList();
    void namesReadWhole();
    void sortableRow();

private:
    // These pointers are set anew by init() and belong to the project of the current run, so
    // nothing may be kept from one run to the next.
    QZStFile* _a = nullptr;
    QZStFile* _b = nullptr;
    QZStAClassTag* _stream = nullptr;
    QZStAMethodTag* _open = nullptr;
    QZStAMethodTag* _close = nullptr;
    QZStAMethodTag* _flush = nullptr;
    QZStAFunctionTag* _main = nullptr;
    QZStAFunctionTag* _f = nullptr;
};

// The rows of one tag: the instrumentable subtree at once, namespaces left out with their
// contents, leaves not expandable.
void TestTagSelector::checkRows()
{
    // The package is added before any row is built, so a.cpp has three direct children when its
    // row is filled, yet the row must show only two.
    auto* ns = new QZStAPackageTag(QStringLiteral("io"), QString(), 4, _a, _a->last());
    ns->setQualifier(0x800);
    function(QStringLiteral("hidden"), ns);

    QTreeWidget view;
    // Rows created with new and the view as parent are owned by the view, which deletes them at
    // the end of the test.
    auto* plain = new QZStTestedTagItem(&view, _stream);
    QCOMPARE(plain->text(0), _stream->displayName());
    QCOMPARE(plain->tag, _stream);
    QVERIFY(plain->text(1).isEmpty());

    auto* fileRow = new QZStCheckTestedTagItem(&view, _a, true);
    // One call fills the levels below as well: the class row already has its three method rows
    // without a call of its own.
    fileRow->buildChilds(false);
    QCOMPARE(fileRow->childCount(), 2); // Stream and main; not io nor what it holds
    auto* classRow = static_cast<QZStCheckTestedTagItem*>(fileRow->child(0));
    QCOMPARE(classRow->tag, _stream);
    QCOMPARE(classRow->childCount(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(classRow->child(i)->checkState(0), Qt::Unchecked);
    QCOMPARE(classRow->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    // The row's own box follows the constructor argument (false), while the boxes below follow the
    // argument of buildChilds (true). Neither overrides the other.
    auto* built = new QZStCheckTestedTagItem(&view, _stream, false);
    built->buildChilds(true);
    QCOMPARE(built->checkState(0), Qt::Unchecked);
    QCOMPARE(built->childCount(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(built->child(i)->checkState(0), Qt::Checked);

    auto* leaf = new QZStCheckTestedTagItem(&view, _main, true);
    // main has no children, so asking the row to open leaves it closed. The same call opens the
    // class row below, which has three.
    leaf->setOpen(true);
    QVERIFY(!leaf->isExpanded());
    QCOMPARE(leaf->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    built->setOpen(true);
    QVERIFY(built->isExpanded());
    // Each row is a temporary that leaves the view again at the end of its statement. Even the
    // package, which gets no row under its file, answers true when given one directly.
    for (QZStTestedTag* t : QList<QZStTestedTag*>{_a, _stream, _open, _main, ns})
        QVERIFY(QZStCheckTestedTagItem(&view, t, false).isUnitUnderTest());
}

void TestTagSelector::appendedOnce_data()
{
    // second names the tag appended after Stream, empty for none. classOn is the state Stream is
    // first appended with, and on and off are the lists expected afterwards.
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("classOn");
    QTest::addColumn<QStringList>("on");
    QTest::addColumn<QStringList>("off");
    // The second append passes false, but Stream is already listed, so nothing is added and its
    // tick stays: four names on, none off.
    QTest::newRow("top-level row again") << "Stream" << true
        << QStringList{"Stream", "Stream::open", "Stream::close", "Stream::flush"} << QStringList();
    QTest::newRow("a child row") << "close" << true
        << QStringList{"Stream", "Stream::open", "Stream::close", "Stream::flush"} << QStringList();
    // The state given to append reaches only the class row. Its methods start ticked even when the
    // class does not.
    QTest::newRow("class unticked, methods ticked") << "" << false
        << QStringList{"Stream::open", "Stream::close", "Stream::flush"} << QStringList{"Stream"};
}

void TestTagSelector::appendedOnce()
{
    QFETCH(QString, second);
    QFETCH(bool, classOn);
    QFETCH(QStringList, on);
    QFETCH(QStringList, off);
    QZStTagSelector selector;
    selector.append(_stream, classOn);
    if (second == "Stream")
        selector.append(_stream, false);
    else if (second == "close")
        selector.append(_close, false);
    QCOMPARE(selector.listView()->topLevelItemCount(), 1);
    QCOMPARE(checked(selector, true), on);
    QCOMPARE(checked(selector, false), off);
    // Only a top-level row names its file in the second column; the method rows below leave it
    // empty.
    QCOMPARE(selector.listView()->topLevelItem(0)->text(1), _stream->fileKey());
    QVERIFY(selector.listView()->topLevelItem(0)->child(0)->text(1).isEmpty());

    // Rows taken away are no longer counted as listed.
    selector.listView()->clear();
    // Before the clear this append changed nothing, as close was listed under Stream. Now it makes
    // a row of its own, still with the qualified name.
    selector.append(_close, true);
    QCOMPARE(checked(selector, true), QStringList{"Stream::close"});
}

void TestTagSelector::files_data()
{
    QTest::addColumn<bool>("mainOn");
    QTest::addColumn<QStringList>("onFiles");
    QTest::addColumn<QStringList>("offFiles");
    // Stream is ticked and main is not, so a.cpp is mixed and appears in neither list. Only b.cpp,
    // whose single row is ticked, counts as on.
    QTest::newRow("one of a.cpp's rows ticked") << false << QStringList{"b.cpp"} << QStringList();
    QTest::newRow("both of a.cpp's rows ticked") << true << QStringList{"a.cpp", "b.cpp"} << QStringList();
}

// Two top-level rows of a.cpp (Stream ticked, main as given) and one of b.cpp (ticked).
void TestTagSelector::files()
{
    QFETCH(bool, mainOn);
    QFETCH(QStringList, onFiles);
    QFETCH(QStringList, offFiles);
    QZStTagSelector selector(QList<QZStTestedTag*>{_stream, _f}, true, nullptr, "s");
    selector.append(_main, mainOn);
    auto fileNames = [](const QList<QZStFile*>& files) {
        QStringList out;
        for (QZStFile* f : files)
            out << f->name();
        // Sorting makes the comparison independent of the order in which the files are returned.
        std::sort(out.begin(), out.end());
        return out;
    };
    QList<QZStFile*> on, off;
    selector.getFiles(on, true);
    selector.getFiles(off, false);
    QCOMPARE(fileNames(on), onFiles);
    QCOMPARE(fileNames(off), offFiles);
    QStringList paths;
    // This overload delivers absolute paths, the same form that setOnFiles() takes below.
    selector.getFiles(paths, true);
    QCOMPARE(paths.size(), onFiles.size());
    QVERIFY(paths.contains(_b->absolutePath()));

    // A file's top-level rows; their children keep their state.
    selector.setOnFiles(QStringList(), false);
    // An empty list of files matches no row, so the earlier state stands: main is off only if it
    // was appended that way.
    QCOMPARE(checked(selector, false), mainOn ? QStringList() : QStringList{"main"});
    selector.setOnFiles({_a->absolutePath()}, false);
    QVERIFY(!checked(selector, true).contains("Stream"));
    QVERIFY(checked(selector, true).contains("Stream::open"));
    QVERIFY(checked(selector, false).contains("main"));
}

void TestTagSelector::selectionByNames()
{
    // f in b.cpp and a top-level f in a.cpp share their qualified name.
    QZStAFunctionTag* otherF = function(QStringLiteral("f"), _a);
    QZStTagSelector selector;
    selector.setList({_stream, _f, otherF}, false);
    QStringList names{"f"};
    selector.getItems(names, false);
    // The list is extended, not replaced, and a name already in it is not repeated. Starting from
    // "f", the two unticked f rows add nothing and Stream is appended. The methods are missing
    // because they start ticked.
    QCOMPARE(names, (QStringList{"f", "Stream"}));

    selector.setOnItems(QStringList{"Stream::close", "f"}, false);
    QStringList off;
    selector.getItems(off, false);
    // A name reaches every row that bears it, so both f rows are off, yet "f" is listed once.
    QCOMPARE(off, (QStringList{"Stream", "Stream::close", "f"}));

    selector.setOnItems(true);
    QCOMPARE(checked(selector, false), QStringList());
    QList<QZStTestedTag*> tags{_f, _open};
    selector.setOnItems(tags, false);
    // Given by tag instead of by name, only the f of b.cpp is unticked, along with Stream::open.
    // The other f keeps its tick, which names alone could not show, hence the look at the rows.
    QCOMPARE(checked(selector, false).size(), 2);
    QVERIFY(rowOf(selector, _f)->checkState(0) == Qt::Unchecked);
    QVERIFY(rowOf(selector, otherF)->checkState(0) == Qt::Checked);
    QVERIFY(rowOf(selector, _open)->checkState(0) == Qt::Unchecked);
}

// Check boxes and the "Select All"/"Clear Selection" buttons clicked, results read back.
void TestTagSelector::mouseAndButtons()
{
    QZStTagSelector selector(QList<QZStTestedTag*>{_stream, _f}, true, nullptr, "s");
    selector.resize(500, 400);
    selector.show();
    // Row rectangles and mouse clicks need a window that is really shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QTreeWidget* list = selector.listView();
    QCOMPARE(list->objectName(), QStringLiteral("list view"));
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Classes & Functions"));
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("Filename"));
    QCOMPARE(list->header()->sortIndicatorSection(), 1);
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << selector.button(i)->text();
    QCOMPARE(texts, (QStringList{"Select File", "Clear File Selection", "Select All", "Clear Selection"}));
    // The file buttons need a current row to know which file is meant, and none has been chosen
    // yet.
    QVERIFY(!selector.button(0)->isEnabled() && !selector.button(1)->isEnabled());
    QVERIFY(selector.button(2)->isEnabled() && selector.button(3)->isEnabled());
    // Sorted by file: a.cpp's row first.
    QCOMPARE(static_cast<QZStCheckTestedTagItem*>(list->topLevelItem(0))->tag, _stream);

    // A method row under a collapsed class has no place on the screen and could not be clicked.
    list->expandAll();
    clickCheckBox(list, rowOf(selector, _close));
    // Unticking a method leaves the class row ticked; the boxes of parent and child are
    // independent.
    QCOMPARE(checked(selector, false), QStringList{"Stream::close"});
    clickCheckBox(list, rowOf(selector, _f));
    QCOMPARE(checked(selector, false), (QStringList{"Stream::close", "f"}));

    QTest::mouseClick(selector.button(3), Qt::LeftButton);
    QCOMPARE(checked(selector, true), QStringList());
    QTest::mouseClick(selector.button(2), Qt::LeftButton);
    QCOMPARE(checked(selector, false), QStringList());
}

void TestTagSelector::fileButtonsFollowTheCurrentRow()
{
    QZStTagSelector selector(QList<QZStTestedTag*>{_stream, _main, _f}, false, nullptr, "s");
    selector.resize(500, 400);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QTreeWidget* list = selector.listView();
    list->expandAll();
    // The constructor's false leaves the method rows ticked. Clearing them here makes sure that
    // the ticks found later come from the button.
    selector.setOnItems(false);

    // The current row moves to a method row by a click on its text.
    QTreeWidgetItem* close = rowOf(selector, _close);
    const QRect rect = list->visualItemRect(close);
    // The right end of the row is far from the check box, so the click makes the row current
    // without toggling it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 5, rect.center().y()));
    QCOMPARE(list->currentItem(), close);
    QVERIFY(selector.button(0)->isEnabled() && selector.button(1)->isEnabled());

    QTest::mouseClick(selector.button(0), Qt::LeftButton);
    // From a method row the button finds the file and ticks its rows at every level, main
    // included. setOnFiles(), by contrast, leaves the children as they are.
    QCOMPARE(checked(selector, true),
             (QStringList{"Stream", "Stream::open", "Stream::close", "Stream::flush", "main"}));
    QCOMPARE(checked(selector, false), QStringList{"f"});

    // Another row of the same file serves as well: with main current, Stream and its methods are
    // cleared too.
    list->setCurrentItem(rowOf(selector, _main));
    QTest::mouseClick(selector.button(1), Qt::LeftButton);
    QCOMPARE(checked(selector, true), QStringList());
}

void TestTagSelector::contextMenu()
{
    QZStTagSelector selector(QList<QZStTestedTag*>{_stream, _f}, true, nullptr, "s");
    selector.resize(500, 400);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QTreeWidget* list = selector.listView();
    list->setCurrentItem(rowOf(selector, _f));

    auto request = [&](const QString& entry) {
        QStringList seen;
        // The answer has to be in place before the event is sent, because the menu is handled
        // while sendEvent is still running. The entry texts are recorded before one is chosen.
        ModalAnswer answer([&seen, entry](QWidget* w) {
            if (auto* menu = qobject_cast<QMenu*>(w)) {
                for (QAction* a : menu->actions())
                    seen << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : "(off)"));
            }
            ModalAnswer::menuEntry(entry)(w);
        });
        // The request is made over Stream, the first row, while f stays the current one.
        const QPoint pos = list->visualItemRect(list->topLevelItem(0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list->viewport(), &event);
        return seen;
    };
    QCOMPARE(request("Clear Selection"),
             (QStringList{"Select File", "Clear File Selection", "-", "Select All", "Clear Selection"}));
    QCOMPARE(checked(selector, true), QStringList());
    // The file entries act on the current row, not on the row clicked.
    request("Select File");
    QCOMPARE(checked(selector, true), QStringList{"f"});
    request("Select All");
    QCOMPARE(checked(selector, false), QStringList());
}

// The list of the Runtime Analysis Wizard's size shows each signature whole, and as tooltip.
void TestTagSelector::namesReadWhole()
{
    QZStAFunctionTag* tag = function(QStringLiteral("compute_the_checksum_of(const unsigned char* data, int length)"), _a);
    QZStTagSelector selector;
    selector.append(tag, true);
    selector.resize(640, 480);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QTreeWidget* list = selector.listView();
    QTreeWidgetItem* row = list->topLevelItem(0);
    QVERIFY(row);
    QCOMPARE(row->toolTip(0), tag->displayName());
    const int needed = list->fontMetrics().horizontalAdvance(tag->displayName());
    // The column may get its width only once events are processed, so the check is repeated until
    // it holds or times out.
    QTRY_VERIFY2(list->header()->sectionSize(0) >= needed, qPrintable(QString::number(list->header()->sectionSize(0))));
    // The room for the long name must come from the column, not from a window that has grown.
    QCOMPARE(selector.size(), QSize(640, 480));
}

void TestTagSelector::emptyList()
{
    QZStTagSelector selector(QList<QZStTestedTag*>{_f}, true, nullptr, "s");
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QTreeWidget* list = selector.listView();
    // A current row is set first so that the buttons are enabled and their later change can be
    // seen.
    list->setCurrentItem(list->topLevelItem(0));
    QVERIFY(selector.button(0)->isEnabled());
    // The current row goes with the rows; the buttons follow that change.
    list->clear();
    QVERIFY(!selector.button(0)->isEnabled() && !selector.button(1)->isEnabled());

    // No menu opens: the request returns at once.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), list->viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(list->viewport(), &event);
    QVERIFY(!QApplication::activePopupWidget());
    QStringList names;
    selector.getItems(names, true);
    QList<QZStFile*> files;
    selector.getFiles(files, false);
    QVERIFY(names.isEmpty() && files.isEmpty());
}

void TestTagSelector::sortableRow()
{
    QTreeWidget view;
    // The row lives on the stack and must be declared after the view. It is then destroyed first
    // and takes itself out of the view, which would otherwise delete it.
    SortableRow top(&view, QStringLiteral("Sources"));
    QCOMPARE(top.rtti(), 1010);
    QCOMPARE(top.type(), 1010);
    QVERIFY(!top.isAlphabeticallySorted());

    // The caller owns the menu. Each call builds a new one showing the row's state at that moment,
    // so the test asks again after each change.
    std::unique_ptr<QMenu> menu(top.popupMenu(nullptr));
    QCOMPARE(menu->actions().size(), 1);
    QAction* sort = menu->actions().first();
    QCOMPARE(sort->text(), QStringLiteral("Sort Alphabetically"));
    // A row without children has nothing to sort, so the entry is disabled until the two rows
    // below are added.
    QVERIFY(!sort->isEnabled());
    QVERIFY(!sort->isChecked());
    QVERIFY(sort->shortcut().isEmpty());

    // The children are added as b, a, so that a real sort changes their order.
    new SortableRow(&top, QStringLiteral("b"));
    new SortableRow(&top, QStringLiteral("a"));
    top.setAlphabeticallySorted(true);
    menu.reset(top.popupMenu(nullptr));
    sort = menu->actions().first();
    QVERIFY(sort->isEnabled() && sort->isChecked());
    top.setAlphabeticallySorted(false);
    menu.reset(top.popupMenu(nullptr));
    // exec() blocks until the menu closes, so the answer must be prepared beforehand.
    ModalAnswer answer(ModalAnswer::menuEntry(QStringLiteral("Sort Alphabetically")));
    menu->exec(QPoint(20, 20));
    QVERIFY(answer.answered());
    // Exactly one sort: setting the flag twice above did not start any, only the menu entry did.
    QCOMPARE(top.sorted, 1);
    QCOMPARE(top.child(0)->text(0), QStringLiteral("a"));
    QVERIFY(top.isAlphabeticallySorted());
}

// The test class is declared in a source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestTagSelector)
#include "objects_tagselector.moc"
