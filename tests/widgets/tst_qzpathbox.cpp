/*
 * Drives a QZPathBox through real mouse, key and context menu events and checks its rows, buttons,
 * signals and dialogs. Small helpers turn the widget tree into string lists, so that a whole
 * button row or list can be compared at once. Steps that open a dialog or menu first create a
 * ModalAnswer, because the triggering call comes back only when the popup has been dealt with;
 * answered() then tells whether one appeared. Boxes are built locally in each test, so no state
 * passes between tests, but the steps within a test build on the rows and selection left by
 * earlier ones.
 */
#include "qzpathbox.h"

#include "modalanswer.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// QTest keeps data columns as QVariant values, so these enums must be known as metatypes before
// addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(QZPathBox::ButtonsMode)
Q_DECLARE_METATYPE(QZPathBox::SelectorMode)
Q_DECLARE_METATYPE(QZFileDialogMode)

namespace {

// Reads the labels as shown, which differ from getList() in file-name mode: "/d1/main.c" is shown
// as "main.c" while getList() still returns the full path.
QStringList rowTexts(const QZPathBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.listView()->topLevelItemCount(); ++i)
        texts << box.listView()->topLevelItem(i)->text(0);
    return texts;
}

// The widgets of the top row, in layout order: "label:<text>", "stretch", "space:<n>" or a
// button's tool tip.
QStringList topRow(const QZPathBox& box)
{
    auto* outer = qobject_cast<QVBoxLayout*>(box.layout());
    // Both casts give null for another kind of layout. The fixed text returned in that case makes
    // the caller's comparison fail readably instead of crashing on a null pointer.
    auto* top = outer ? qobject_cast<QHBoxLayout*>(outer->itemAt(0)->layout()) : nullptr;
    QStringList row;
    if (!top)
        return {QStringLiteral("no top row")};
    for (int i = 0; i < top->count(); ++i) {
        QLayoutItem* it = top->itemAt(i);
        // widget() is null for a spacer, and qobject_cast passes null through, so spacers fall to
        // the last branch. An item that is neither label, tool button nor spacer adds no entry.
        if (auto* l = qobject_cast<QLabel*>(it->widget()))
            row << QStringLiteral("label:") + l->text();
        else if (auto* b = qobject_cast<QToolButton*>(it->widget()))
            row << b->toolTip();
        else if (QSpacerItem* s = it->spacerItem())
            row << (s->expandingDirections() & Qt::Horizontal ? QStringLiteral("stretch")
                                                               : QStringLiteral("space:%1").arg(s->sizeHint().width()));
    }
    return row;
}

// Finds a button at any depth by its exact tool tip and returns null when none matches. The
// construction test relies on that null to skip entries such as "stretch" and "space:5".
QToolButton* button(const QZPathBox& box, const QString& tip)
{
    const auto buttons = box.findChildren<QToolButton*>();
    for (QToolButton* b : buttons) {
        if (b->toolTip() == tip)
            return b;
    }
    return nullptr;
}

// The row must exist, and the tests show the box first so that the view has a real geometry. The
// rectangle is in viewport coordinates, hence the click goes to the viewport and not to the view.
// Its centre lies away from the check box at the left edge, which the tests of the check modes
// depend on.
void clickRow(QZPathBox& box, int row)
{
    QTreeWidget* view = box.listView();
    const QRect r = view->visualItemRect(view->topLevelItem(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

// sendEvent delivers the event synchronously, so whatever the box does in its handler, including
// running a menu, is over when this returns. Callers must therefore have their ModalAnswer in
// place beforehand.
void contextMenu(QZPathBox& box)
{
    QWidget* vp = box.listView()->viewport();
    const QPoint pos(5, 5);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, pos, vp->mapToGlobal(pos));
    QApplication::sendEvent(vp, &ev);
}

// Creates a small file so that an existing-file dialog will accept its name. Returns the full
// path, or an empty string if the file can't be opened; the QFile destructor flushes and closes
// it.
QString makeFile(const QString& dir, const QString& name)
{
    QFile f(dir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write("x\n");
    return f.fileName();
}

} // namespace

// QTest runs the private slots in the order declared here and calls a slot ending in _data first
// to supply the rows for the test of the same name.
class TestQZPathBox : public QObject
{
    Q_OBJECT
private slots:
    void construction_data();
    void construction();
    void addingPaths();
    void addDialogs();
    void addDirectoryStripsSeparator_data();
    void addDirectoryStripsSeparator();
    void removeKeepsSelectionNearby();
    void deleteKeyActsOnFocusedBox();
    void moving();
    void checkRows();
    void exclusiveClicks();
    void contextMenuAndDisplayMode();
    void contextMenuRefused_data();
    void contextMenuRefused();
    void renameOpensOnFullPath();
};

// Each row pairs constructor arguments with the top row they must produce, in topRow()'s notation.
// The check buttons are expected only for CheckItems, and only where the mode has buttons at all.
void TestQZPathBox::construction_data()
{
    QTest::addColumn<QZPathBox::ButtonsMode>("buttons");
    QTest::addColumn<QZPathBox::SelectorMode>("selector");
    QTest::addColumn<QZFileDialogMode>("mode");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QList<int>>("iconWidths");  // of the buttons, in row order

    // Matches the text topRow() builds for a fixed spacer 5 pixels wide.
    const QString sp = QStringLiteral("space:5");
    QTest::newRow("single files") << QZPathBox::Single << QZPathBox::PlainItems << QZFileDialogMode::ExistingFiles
                                  << "Sources:"
                                  << QStringList{"label:Sources:", "stretch", "Add", sp, "Remove", sp, "Move Up", sp, "Move Down"}
                                  << QList<int>{16, 16, 16, 20};
    // An empty label must leave out the label widget altogether, so the row starts with the
    // stretch. The Add icon is 14 wide here but 16 in the row above, because the dialog mode picks
    // directories instead of files.
    QTest::newRow("single directories") << QZPathBox::Single << QZPathBox::PlainItems << QZFileDialogMode::DirectoryOnly
                                        << QString()
                                        << QStringList{"stretch", "Add", sp, "Remove", sp, "Move Up", sp, "Move Down"}
                                        << QList<int>{14, 16, 16, 20};
    QTest::newRow("multi check") << QZPathBox::Multi << QZPathBox::CheckItems << QZFileDialogMode::ExistingFiles
                                 << QString()
                                 << QStringList{"stretch", "Add Files", sp, "Add Directories", sp, "Select All", sp,
                                                "Clear Selection", sp, "Remove"}
                                 << QList<int>{16, 14, 16, 16, 16};
    // Exclusive rows have check boxes but no Select All or Clear Selection, since at most one row
    // may be on at a time.
    QTest::newRow("multi moves exclusive") << QZPathBox::MultiWithMoves << QZPathBox::ExclusiveCheckItems
                                           << QZFileDialogMode::AnyFile << "L"
                                           << QStringList{"label:L", "stretch", "Add Files", sp, "Add Directories", sp,
                                                          "Remove", sp, "Move Up", sp, "Move Down"}
                                           << QList<int>{16, 14, 16, 16, 20};
    QTest::newRow("without moves") << QZPathBox::SingleWithoutMoves << QZPathBox::CheckItems
                                   << QZFileDialogMode::Directory << QString()
                                   << QStringList{"stretch", "Add", sp, "Select All", sp, "Clear Selection", sp, "Remove"}
                                   << QList<int>{14, 16, 16, 16};
    // Without buttons the stretch goes too: the label is the only item left, and CheckItems brings
    // no check buttons back.
    QTest::newRow("no buttons") << QZPathBox::NoButton << QZPathBox::CheckItems << QZFileDialogMode::ExistingFiles
                                << "Title" << QStringList{"label:Title"} << QList<int>{};
}

void TestQZPathBox::construction()
{
    QFETCH(QZPathBox::ButtonsMode, buttons);
    QFETCH(QZPathBox::SelectorMode, selector);
    QFETCH(QZFileDialogMode, mode);
    QFETCH(QString, label);
    QFETCH(QStringList, row);
    QFETCH(QList<int>, iconWidths);

    // The parent on the stack owns the box, so the box is deleted even when a failing check leaves
    // the function early.
    QWidget parent;
    auto* box = new QZPathBox(buttons, selector, label, &parent, "paths", mode);
    QCOMPARE(box->objectName(), QStringLiteral("paths"));
    QCOMPARE(box->directory(), QDir::currentPath());
    QCOMPARE(box->displayMode(), QZPathBox::FullPath);
    QCOMPARE(topRow(*box), row);

    // Layout: margin 0, top row, 2 pixels, the list view.
    auto* outer = qobject_cast<QVBoxLayout*>(box->layout());
    // A failing QVERIFY returns from the test, which keeps the dereferences below from running on
    // a null layout.
    QVERIFY(outer);
    QCOMPARE(outer->contentsMargins(), QMargins(0, 0, 0, 0));
    // Checked before items 1 and 2 are used, because itemAt() returns null beyond the end.
    QCOMPARE(outer->count(), 3);
    QCOMPARE(outer->itemAt(1)->spacerItem()->sizeHint().height(), 2);
    QCOMPARE(outer->itemAt(2)->widget(), box->listView());
    QCOMPARE(box->listView()->columnCount(), 1);
    QVERIFY(box->listView()->isHeaderHidden());
    QCOMPARE(box->listView()->headerItem()->text(0), QStringLiteral("Items"));
    QVERIFY(!box->listView()->isSortingEnabled());

    QList<int> widths;
    // Only entries that are tool tips find a button; labels, stretch and spaces are passed over.
    // For "single files" the nine entries yield the four widths 16, 16, 16, 20.
    for (const QString& entry : row) {
        if (QToolButton* b = button(*box, entry)) {
            QVERIFY2(!b->icon().isNull(), qPrintable(entry));
            widths << b->iconSize().width();
            // Add buttons and moves start enabled; Remove and the check buttons disabled.
            const bool startsEnabled = !(entry == "Remove" || entry == "Select All" || entry == "Clear Selection");
            QCOMPARE(b->isEnabled(), startsEnabled);
        }
    }
    QCOMPARE(widths, iconWidths);
    // The delete action must exist exactly when the bit of value 2 is set in the buttons mode, so
    // the enum's numeric values matter here and can't be renumbered freely.
    QCOMPARE(box->deleteAction() != nullptr, bool(buttons & 2));
    // The loop looks only for expected buttons. Counting the tool buttons inside the box catches
    // one that was created but doesn't belong in the row.
    QCOMPARE(box->findChildren<QToolButton*>().size(), iconWidths.size());
}

// Covers filling the list from code: how duplicates are treated, what last() and getAddedList()
// report, and that none of it emits itemChanged.
void TestQZPathBox::addingPaths()
{
    QZPathBox box(QZPathBox::Single, QZPathBox::PlainItems);
    QSignalSpy changed(&box, &QZPathBox::itemChanged);

    // Read once per call: a path given twice in one call is listed twice.
    box.setList({"/a/x.c", "/b/x.c", "/a/x.c"});
    QCOMPARE(box.getList(), (QStringList{"/a/x.c", "/b/x.c", "/a/x.c"}));
    box.additem({"/a/x.c", "/c/y.c"}, true);
    // "/a/x.c" was listed before the second call and is dropped, so three rows become four and not
    // five. getAddedList() names just the path that was really appended.
    QCOMPARE(box.getList(), (QStringList{"/a/x.c", "/b/x.c", "/a/x.c", "/c/y.c"}));
    QCOMPARE(box.getAddedList(), QStringList{"/c/y.c"});
    QCOMPARE(box.last()->text(0), QStringLiteral("/c/y.c"));
    QCOMPARE(box.last()->type(), 1001);
    // The cast to the row class rests on the type number checked in the line before; a mismatch
    // there ends the test first.
    QCOMPARE(static_cast<QZPathBoxRow*>(box.last())->rtti(), 1001);
    // Rows are created read-only, which is why the rename test has to set the editable flag
    // itself.
    QVERIFY(!(box.last()->flags() & Qt::ItemIsEditable));
    QVERIFY(box.moveUpButton()->isEnabled());
    QVERIFY(box.removeButton()->isEnabled());

    box.setList({});
    QVERIFY(box.getList().isEmpty());
    // last() gives null on an empty list, so callers need to test it before use.
    QVERIFY(!box.last());
    QVERIFY(!box.removeButton()->isEnabled());
    QCOMPARE(changed.count(), 0);  // only the dialogs and removing signal

    // A selector mode outside the three creates no rows at all.
    QZPathBox odd(QZPathBox::Single, QZPathBox::SelectorMode(3));
    odd.setList({"/a"});
    QVERIFY(odd.getList().isEmpty());
}

// Goes through four cases in turn on the add path: new files, a file already listed, a cancelled
// dialog and an unknown mode. The signal counts are cumulative across the first three.
void TestQZPathBox::addDialogs()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The files have to exist, since a file dialog in an existing-file mode refuses names it can't
    // find.
    const QString f1 = makeFile(tmp.path(), "one.c");
    const QString f2 = makeFile(tmp.path(), "two.c");

    QZPathBox box(QZPathBox::Single, QZPathBox::PlainItems, "Files", nullptr, nullptr, QZFileDialogMode::ExistingFile);
    box.setDirectory(tmp.path());
    box.setFilters({"C files (*.c)", "All (*)"});
    box.show();
    QSignalSpy changed(&box, &QZPathBox::itemChanged);

    {
        // Several files even in ExistingFile mode.
        ModalAnswer answer(ModalAnswer::fileDialogs({f1, f2}));
        QTest::mouseClick(box.addButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QVERIFY(!answer.timedOut());
        QCOMPARE(answer.dialogClass(), QStringLiteral("QFileDialog"));
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Select Files"));
    }
    // The rows come in the dialog's order; the next dialog opens on the first.
    QStringList listed = box.getList();
    QCOMPARE(box.getAddedList(), listed);
    // Sorted only after the comparison with getAddedList(), which is meant to see the original
    // order. f1 and f2 are already in sorted order, "one.c" before "two.c".
    listed.sort();
    QCOMPARE(listed, (QStringList{f1, f2}));
    QCOMPARE(changed.count(), 1);
    // The argument is true when paths were added; removing emits false.
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    // directory() now holds the path of a file, not of its folder, so code that reads it can't
    // assume a directory.
    QCOMPARE(box.directory(), QFileInfo(box.getList().first()).absoluteFilePath());

    {
        // Only listed paths: the signal still comes, nothing is appended.
        ModalAnswer answer(ModalAnswer::fileDialog(f2));
        QTest::mouseClick(box.addButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
    }
    QCOMPARE(box.getList().size(), 2);
    QCOMPARE(changed.count(), 2);

    {
        ModalAnswer answer(ModalAnswer::reject());
        QTest::mouseClick(box.addButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
    }
    // Cancelling leaves both numbers where they were, two rows and two signals, unlike accepting a
    // path that is already listed.
    QCOMPARE(box.getList().size(), 2);
    QCOMPARE(changed.count(), 2);

    // A mode outside 0-4 opens nothing.
    QZPathBox none(QZPathBox::Single, QZPathBox::PlainItems, QString(), nullptr, nullptr, QZFileDialogMode(9));
    ModalAnswer answer(ModalAnswer::reject(), 300);
    // add() is called directly, as the box is never shown. With no dialog to meet, the answer has
    // to remain unused.
    none.add();
    QVERIFY(!answer.answered());
}

void TestQZPathBox::addDirectoryStripsSeparator_data()
{
    QTest::addColumn<QString>("typed");     // relative to the temporary directory unless absolute
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing separator") << "inc/" << "inc";
    QTest::newRow("plain") << "inc" << "inc";
    // Stripping blindly would turn "/" into an empty string, so the root is the one path whose
    // separator has to survive.
    QTest::newRow("root keeps its separator") << "/" << "/";
}

void TestQZPathBox::addDirectoryStripsSeparator()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The dialog accepts only a directory that exists, so "inc" is made before it is typed.
    QVERIFY(QDir(tmp.path()).mkdir("inc"));
    // Relative names get the temporary directory in front: with a directory of "/tmp/t", "inc/" is
    // typed as "/tmp/t/inc/" and "/tmp/t/inc" is expected. The root row starts with a slash and is
    // left as it is.
    if (!typed.startsWith('/'))
        typed = tmp.path() + '/' + typed;
    if (!expected.startsWith('/'))
        expected = tmp.path() + '/' + expected;

    // The Multi mode has a separate button for directories, so the directory dialog is reached
    // without choosing a directory mode for the box.
    QZPathBox box(QZPathBox::Multi, QZPathBox::PlainItems);
    box.setDirectory(tmp.path());
    box.show();
    QSignalSpy changed(&box, &QZPathBox::itemChanged);
    {
        // Runs while the dialog is open. The captured locals outlive the answer object, so
        // capturing by reference holds. A failing QVERIFY in here returns only from the lambda,
        // not from the test, so the results are checked again outside.
        ModalAnswer answer([&](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            QVERIFY(fd);
            QVERIFY(fd->testOption(QFileDialog::ShowDirsOnly));
            fd->setDirectory(tmp.path());
            // Typed as the user would, with a trailing separator.
            fd->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            // accept() is a protected slot of QFileDialog, so it is reached by name through the
            // meta-object. The direct connection runs it at once, inside this callback.
            QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
        });
        QTest::mouseClick(box.addDirButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Select a Directory"));
    }
    QCOMPARE(box.getList(), QStringList{expected});
    QCOMPARE(changed.count(), 1);
    // The added directory itself becomes the start of the next dialog, not its parent.
    QCOMPARE(box.directory(), QFileInfo(expected).absoluteFilePath());
}

// Checks which row is selected after a removal. That choice lets a user press Remove repeatedly
// without clicking a row again.
void TestQZPathBox::removeKeepsSelectionNearby()
{
    QZPathBox box(QZPathBox::Single, QZPathBox::PlainItems);
    box.show();
    box.setList({"/r/a", "/r/b", "/r/c"});
    QSignalSpy changed(&box, &QZPathBox::itemChanged);

    // No selection: nothing removed, no signal.
    box.listView()->clearSelection();
    // The button is enabled because rows exist, not because one is selected, so the click does
    // reach the handler and the handler must cope with an empty selection.
    QTest::mouseClick(box.removeButton(), Qt::LeftButton);
    QCOMPARE(box.getList().size(), 3);
    QCOMPARE(changed.count(), 0);

    // Removing index 1 moves "/r/c" from index 2 up to 1, and the selection lands there.
    clickRow(box, 1);
    QCOMPARE(box.getSelected(), QStringList{"/r/b"});
    QTest::mouseClick(box.removeButton(), Qt::LeftButton);
    QCOMPARE(box.getList(), (QStringList{"/r/a", "/r/c"}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), false);
    QCOMPARE(box.getSelected(), QStringList{"/r/c"});  // the row below

    // No new click on a row: this acts on "/r/c", selected by the previous removal. Nothing lies
    // below it, so the selection falls back to "/r/a".
    QTest::mouseClick(box.removeButton(), Qt::LeftButton);
    QCOMPARE(box.getSelected(), QStringList{"/r/a"});  // the last row: the one above
    QTest::mouseClick(box.removeButton(), Qt::LeftButton);
    QVERIFY(box.getList().isEmpty());
    QVERIFY(!box.removeButton()->isEnabled());
    // Three removals took effect; the click without a selection added nothing to the count.
    QCOMPARE(changed.count(), 3);
}

// Two boxes in one window both react to Delete. Were the key bound window-wide in both, Qt would
// treat it as ambiguous and trigger neither, so the binding has to follow the focus.
void TestQZPathBox::deleteKeyActsOnFocusedBox()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* left = new QZPathBox(QZPathBox::Single, QZPathBox::PlainItems, "Left", &window);
    auto* right = new QZPathBox(QZPathBox::Single, QZPathBox::PlainItems, "Right", &window);
    layout->addWidget(left);
    layout->addWidget(right);
    left->setList({"/l/1", "/l/2"});
    right->setList({"/r/1", "/r/2"});
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus is only real in the active window. Without this wait hasFocus() below could
    // fail merely because of timing.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Both boxes end up with a selected row. The left one could therefore lose "/l/1" if the key
    // reached it, which gives the later check its meaning.
    clickRow(*left, 0);
    clickRow(*right, 0);  // the right box now has the focus
    QVERIFY(right->listView()->hasFocus());
    QSignalSpy leftChanged(left, &QZPathBox::itemChanged);
    QSignalSpy rightChanged(right, &QZPathBox::itemChanged);

    QTest::keyClick(right->listView(), Qt::Key_Delete);
    QCOMPARE(right->getList(), QStringList{"/r/2"});
    QCOMPARE(left->getList(), (QStringList{"/l/1", "/l/2"}));
    QCOMPARE(rightChanged.count(), 1);
    QCOMPARE(leftChanged.count(), 0);

    // Focus moves without a click, so the row to be deleted is still "/l/1" from the click at the
    // start.
    left->listView()->setFocus();
    QTest::keyClick(left->listView(), Qt::Key_Delete);
    QCOMPARE(left->getList(), QStringList{"/l/2"});
    QCOMPARE(right->getList(), QStringList{"/r/2"});
    // The row below took the selection, so Delete goes on.
    QTest::keyClick(left->listView(), Qt::Key_Delete);
    QVERIFY(left->getList().isEmpty());
    QCOMPARE(leftChanged.count(), 2);
}

// Moves act on the selected row and swap it with a neighbour. At either end they must do nothing,
// and they never emit itemChanged, not even when the order really changes.
void TestQZPathBox::moving()
{
    QZPathBox box(QZPathBox::Single, QZPathBox::PlainItems);
    box.show();
    QSignalSpy changed(&box, &QZPathBox::itemChanged);
    box.setList({"/m/a"});
    // A single row has nothing to change places with, so both buttons stay off until more rows
    // arrive.
    QVERIFY(!box.moveUpButton()->isEnabled());
    QVERIFY(!box.moveDownButton()->isEnabled());
    box.additem({"/m/b", "/m/c"}, false);
    QVERIFY(box.moveUpButton()->isEnabled());
    QVERIFY(box.moveDownButton()->isEnabled());

    clickRow(box, 0);
    // The moved row stays selected, so the next click moves the same one again: a b c becomes b a
    // c, then b c a.
    QTest::mouseClick(box.moveDownButton(), Qt::LeftButton);
    QCOMPARE(box.getList(), (QStringList{"/m/b", "/m/a", "/m/c"}));
    QTest::mouseClick(box.moveDownButton(), Qt::LeftButton);
    QCOMPARE(box.getList(), (QStringList{"/m/b", "/m/c", "/m/a"}));
    QTest::mouseClick(box.moveDownButton(), Qt::LeftButton);  // already last
    QCOMPARE(box.getList(), (QStringList{"/m/b", "/m/c", "/m/a"}));
    QCOMPARE(box.getSelected(), QStringList{"/m/a"});

    QTest::mouseClick(box.moveUpButton(), Qt::LeftButton);
    QCOMPARE(box.getList(), (QStringList{"/m/b", "/m/a", "/m/c"}));
    // Selects "/m/b", which is at the top by now, to try the upper end.
    clickRow(box, 0);
    QTest::mouseClick(box.moveUpButton(), Qt::LeftButton);  // already first
    QCOMPARE(box.getList(), (QStringList{"/m/b", "/m/a", "/m/c"}));
    QCOMPARE(changed.count(), 0);
}

// Covers reading and setting check states in the non-exclusive mode, including a list that mixes
// check rows with a plain one.
void TestQZPathBox::checkRows()
{
    QZPathBox box(QZPathBox::Multi, QZPathBox::CheckItems);
    box.show();
    box.setList({"/k/a", "/k/b", "/k/c"});
    // Check rows report type 1002, plain rows 1001. The number is what tells them apart, so the
    // two values must stay distinct.
    QCOMPARE(box.last()->type(), 1002);
    QCOMPARE(box.getchecked(true), QStringList{});
    QCOMPARE(box.getchecked(false), (QStringList{"/k/a", "/k/b", "/k/c"}));
    QVERIFY(box.selectAllButton()->isEnabled());

    // "/k/none" is not in the list: it is ignored, neither added as a row nor treated as an error.
    box.setOn({"/k/b", "/k/none"}, true);
    QCOMPARE(box.getchecked(true), QStringList{"/k/b"});
    // A plain row among check rows never counts as checked or unchecked.
    new QZPathBoxItem(box.listView(), &box, "/k/plain", false);
    // Four rows are listed, yet the unchecked ones are only "/k/a" and "/k/c": "/k/b" is on and
    // the plain row is left out. getchecked(true) and getchecked(false) together need not cover
    // getList().
    QCOMPARE(box.getchecked(false), (QStringList{"/k/a", "/k/c"}));
    QCOMPARE(box.getList().size(), 4);

    QTest::mouseClick(box.selectAllButton(), Qt::LeftButton);
    QCOMPARE(box.getchecked(true), (QStringList{"/k/a", "/k/b", "/k/c"}));
    QTest::mouseClick(box.selectNoneButton(), Qt::LeftButton);
    QCOMPARE(box.getchecked(true), QStringList{});

    // In plain check mode a click on a row's text does not check it.
    clickRow(box, 0);
    QCOMPARE(box.getchecked(true), QStringList{});
}

// In exclusive mode a click anywhere on a row checks it and switches the others off, while in
// plain check mode a click on the text does nothing to the check state.
void TestQZPathBox::exclusiveClicks()
{
    QZPathBox box(QZPathBox::Single, QZPathBox::ExclusiveCheckItems);
    // Tall enough to leave empty space under three rows, which the last click needs.
    box.resize(300, 300);
    box.show();
    box.setList({"/e/a", "/e/b", "/e/c"});
    clickRow(box, 0);
    QCOMPARE(box.getchecked(true), QStringList{"/e/a"});
    clickRow(box, 2);
    QCOMPARE(box.getchecked(true), QStringList{"/e/c"});

    // The check box itself: still exactly the clicked one.
    QTreeWidget* view = box.listView();
    // Eight pixels from the left edge is on the check box instead of the text. Qt's item delegate
    // may toggle the state there by itself, so a second toggle by the box would switch the row off
    // again; "/e/b" has to end up on.
    const QRect r = view->visualItemRect(view->topLevelItem(1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    QCOMPARE(box.getchecked(true), QStringList{"/e/b"});

    // A click below all rows leaves every row off.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, view->viewport()->height() - 5));
    QCOMPARE(box.getchecked(true), QStringList{});
}

// Opens the menu three times on one box, then once on a plain box. The display mode and the rows
// carry over between the first three, so their order matters.
void TestQZPathBox::contextMenuAndDisplayMode()
{
    QZPathBox box(QZPathBox::Multi, QZPathBox::CheckItems);
    box.show();
    box.setList({"/d1/main.c", "/d2/main.c"});

    QStringList entries;
    // Starts as true so that the later check for false also proves that the callback read the
    // action.
    bool checked = true;
    {
        // The menu can be inspected only while it is open, so texts and state are copied out
        // before the entry is triggered, which closes it.
        ModalAnswer answer([&](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            QVERIFY(menu);
            for (QAction* a : menu->actions())
                entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
            // Read before triggering, so it shows the mode that was in force when the menu opened:
            // off the first time, on the second.
            checked = menu->actions().first()->isChecked();
            ModalAnswer::menuEntry("Display Only File Name")(w);
        });
        contextMenu(box);
        QVERIFY(answer.answered());
    }
    QCOMPARE(entries, (QStringList{"Display Only File Name", "-", "Select All", "Clear Selection"}));
    QVERIFY(!checked);
    QCOMPARE(box.displayMode(), QZPathBox::FileNameOnly);
    QCOMPARE(rowTexts(box), (QStringList{"main.c", "main.c"}));
    // Only the labels were shortened. The paths behind two identical "main.c" rows stay distinct.
    QCOMPARE(box.getList(), (QStringList{"/d1/main.c", "/d2/main.c"}));
    box.additem({"/d3/util.c"}, false);  // new rows take the mode
    QCOMPARE(box.last()->text(0), QStringLiteral("util.c"));

    {
        ModalAnswer answer([&](QWidget* w) {
            checked = qobject_cast<QMenu*>(w)->actions().first()->isChecked();
            ModalAnswer::menuEntry("Display Only File Name")(w);
        });
        contextMenu(box);
        QVERIFY(answer.answered());
    }
    QVERIFY(checked);
    QCOMPARE(rowTexts(box), (QStringList{"/d1/main.c", "/d2/main.c", "/d3/util.c"}));

    {
        ModalAnswer answer(ModalAnswer::menuEntry("Select All"));
        contextMenu(box);
        QVERIFY(answer.answered());
    }
    // Three, because the row added in file-name mode is included.
    QCOMPARE(box.getchecked(true).size(), 3);

    // Plain rows: only the display entry.
    QZPathBox plain(QZPathBox::Single, QZPathBox::PlainItems);
    plain.show();
    plain.setList({"/p/a"});
    entries.clear();
    {
        ModalAnswer answer([&](QWidget* w) {
            // A separator has empty text and would show up here as an extra entry, so the
            // comparison also proves that there is none.
            for (QAction* a : qobject_cast<QMenu*>(w)->actions())
                entries << a->text();
            ModalAnswer::reject()(w);
        });
        contextMenu(plain);
        QVERIFY(answer.answered());
    }
    QCOMPARE(entries, QStringList{"Display Only File Name"});
}

void TestQZPathBox::contextMenuRefused_data()
{
    QTest::addColumn<QZFileDialogMode>("mode");
    // Also selects the expected result: the rows with true are the directory modes, the one with
    // false is a file mode.
    QTest::addColumn<bool>("rows");
    QTest::newRow("empty list") << QZFileDialogMode::ExistingFiles << false;
    QTest::newRow("Directory") << QZFileDialogMode::Directory << true;
    QTest::newRow("DirectoryOnly") << QZFileDialogMode::DirectoryOnly << true;
}

// An empty list and the directory modes both suppress the menu, but only the directory modes also
// refuse switchMode().
void TestQZPathBox::contextMenuRefused()
{
    QFETCH(QZFileDialogMode, mode);
    QFETCH(bool, rows);
    QZPathBox box(QZPathBox::Single, QZPathBox::PlainItems, QString(), nullptr, nullptr, mode);
    box.show();
    if (rows)
        box.setList({"/x/a.c"});
    ModalAnswer answer(ModalAnswer::reject(), 300);
    contextMenu(box);
    // Gives a menu opened through a queued event its chance to appear before the answer is
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(!answer.answered());
    // Switching is refused in directory modes as well.
    box.switchMode();
    // The empty box in a file mode does switch to FileNameOnly, although it has no row to relabel
    // and shows no menu. The directory modes stay at FullPath.
    QCOMPARE(box.displayMode(), rows ? QZPathBox::FullPath : QZPathBox::FileNameOnly);
}

// Editing works on the full path even though the row shows a file name. The row's text is swapped
// to the path for the duration of the edit and must be shortened again on both commit and cancel.
void TestQZPathBox::renameOpensOnFullPath()
{
    QZPathBox box(QZPathBox::Single, QZPathBox::PlainItems);
    box.show();
    box.setList({"/src/old.c", "/src/keep.c"});
    // Needed so that label and path differ; in full-path mode the test couldn't tell which one the
    // editor received.
    box.setDisplayMode(QZPathBox::FileNameOnly);
    QTreeWidgetItem* row = box.listView()->topLevelItem(0);
    row->setFlags(row->flags() | Qt::ItemIsEditable);

    box.listView()->editItem(row, 0);
    // Item views parent their editors to the viewport, so this finds the line edit that was just
    // opened.
    auto* editor = box.listView()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("/src/old.c"));
    // Makes the typed text replace the old path instead of being inserted into it.
    editor->selectAll();
    QTest::keyClicks(editor, "/lib/new.c");
    QTest::keyClick(editor, Qt::Key_Return);  // the delegate commits in a queued call
    QTRY_COMPARE(box.getList(), (QStringList{"/lib/new.c", "/src/keep.c"}));
    QCOMPARE(row->text(0), QStringLiteral("new.c"));

    // Escape restores the file-name label and keeps the path.
    box.listView()->editItem(row, 0);
    // Fetched again, because the earlier editor was given up with the commit and a new one belongs
    // to this edit.
    editor = box.listView()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(row->text(0), QStringLiteral("/lib/new.c"));
    QTest::keyClicks(editor, "zzz");
    QTest::keyClick(editor, Qt::Key_Escape);
    // The editor closes asynchronously here too, so the check polls while events are processed. A
    // plain QCOMPARE might still see "/lib/new.c".
    QTRY_COMPARE(row->text(0), QStringLiteral("new.c"));
    QCOMPARE(box.getList().first(), QStringLiteral("/lib/new.c"));

    // Rows that are not editable never open an editor.
    box.listView()->editItem(box.listView()->topLevelItem(1), 0);
    // Had editing begun, the text would have changed to "/src/keep.c", as it did for the first
    // row.
    QCOMPARE(box.listView()->topLevelItem(1)->text(0), QStringLiteral("keep.c"));
}

// QTEST_MAIN supplies main() with a QApplication, which widgets require. The moc include below it
// is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestQZPathBox)
#include "tst_qzpathbox.moc"
