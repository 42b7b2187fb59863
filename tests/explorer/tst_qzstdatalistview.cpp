// The data tree view with real project objects, offscreen: lazy branches that follow the
// objects, open flags, double clicks, the branch keys, the clipboard guards and destroyed objects.

#include "qzstdata.h"
#include "qzstdatalistview.h"
#include "qzstdatalistviewitem.h"
#include "qzsttestnode.h"
#include "qzstdataproperty.h"
#include "qzstdataundo.h"
#include "qzviewerfinddialog.h"
#include "teststudio.h"
#include "modalanswer.h"

#include <QComboBox>
#include <QDrag>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {
// Log shared by the objects and the tests. Each override below appends "name:verb", so a
// comparison with a full list checks which object was asked, in what order and how often. init()
// clears it before every test.
QStringList g_calls;
}

// A project object that records what the view asks of it.
class Obj : public QZStTestData
{
    Q_OBJECT
public:
    // The last argument is the sibling the new object is placed after: b is created with a there
    // and becomes the second child of root.
    explicit Obj(const QString& name, QZStData* parent = nullptr, QZStData* after = nullptr)
        : QZStTestData(name, QPixmap(), parent, after)
    {
    }
    QMenu* popupMenu(QWidget*) override
    {
        g_calls << name() + ":menu";
        // The request is only recorded. The caller gets a null menu, so no test has to close a
        // popup.
        return nullptr;
    }
    void doubleClickAction() override { g_calls << name() + ":action"; }
    void cut() override { g_calls << name() + ":cut"; }
    void copy() override { g_calls << name() + ":copy"; }
    void paste() override { g_calls << name() + ":paste"; }
    void del() override { g_calls << name() + ":del"; }
    bool acceptDrop(QZStData*) const override { return !refuse; }
    void drop(QDropEvent* e) override
    {
        // Logged before the base class looks at the data, so a drop that changes nothing still
        // leaves its entry; foreignDropsChangeNothing() relies on that.
        g_calls << name() + ":drop";
        QZStTestData::drop(e);
    }
    // Set by a test before it starts dragging. The objects are rebuilt for every test, so it needs
    // no reset.
    bool refuse = false;
};

// QtTest runs init(), one test and cleanup() in turn, so every test starts from the same tree in a
// new view. Only the host and the library's registration with it last for the whole run. The
// helpers that stand among the private slots are not run as tests, because QtTest calls only slots
// that return void and take no parameters.
class TestDataListView : public QObject
{
    Q_OBJECT

    TestStudio host;
    // root { a { a1, a2 { x } }, b }, every object closed but the root.
    std::unique_ptr<Obj> root;
    // Plain pointers into the tree under root, set again by init(). Once a test has deleted an
    // object, its pointer must not be used for the rest of that test.
    Obj *a = nullptr, *a1 = nullptr, *a2 = nullptr, *x = nullptr, *b = nullptr;
    // Declared after root, so that it is also destroyed before root if cleanup() does not run.
    std::unique_ptr<QZStDataListView> view;
    // The row of root. The tree widget owns it, so it goes with the view and is never deleted
    // here.
    QZStDataListViewItem* top = nullptr;

    // Lists the direct children only, in row order, so a comparison checks order and completeness
    // at once. A closed item gives an empty list, because its rows do not exist.
    static QStringList childTexts(QTreeWidgetItem* item)
    {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }
    // Finds the row that stands for an object below the given parent row. The cast is unchecked,
    // so the parent must be a row of this view and not null. The result is good only until the
    // branch is closed or refreshed, since both delete rows; that is why the tests ask again after
    // such steps.
    QZStDataListViewItem* itemOf(QTreeWidgetItem* parent, QZStData* data)
    {
        return static_cast<QZStDataListViewItem*>(parent)->findChildDataItem(data);
    }

private slots:
    void initTestCase()
    {
        // Set before the library gets the host. The search box is later expected to carry this
        // caption as its title.
        host.captionText = "Gravik";
        QZStData::initialize(&host, nullptr);
    }
    void cleanupTestCase()
    {
        // The property panel sits in the host's message tabs, so it is closed while the library
        // still knows the host.
        QZStDataListView::closeProperties();
        QZStData::initialize(nullptr, nullptr);
    }
    void init()
    {
        g_calls.clear();
        root = std::make_unique<Obj>("root");
        a = new Obj("a", root.get());
        b = new Obj("b", root.get(), a);
        a1 = new Obj("a1", a);
        a2 = new Obj("a2", a, a1);
        x = new Obj("x", a2);
        // The flags are cleared before any row exists, because opening a row restores its
        // children's branches from them. With a flag left set, a or a2 would start expanded and
        // the tests of closed branches would fail.
        for (QZStData* d : {static_cast<QZStData*>(a), static_cast<QZStData*>(a1), static_cast<QZStData*>(a2),
                            static_cast<QZStData*>(x), static_cast<QZStData*>(b)})
            d->setOpen(false);
        view = std::make_unique<QZStDataListView>();
        view->resize(400, 400);
        top = new QZStDataListViewItem(view.get(), root.get());
        // Creates the rows of a and b and nothing deeper, as the flags of both are closed.
        top->setOpen(true);
        view->show();
        // The mouse and drag tests take positions from visualItemRect(), which needs a view that
        // is shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    void cleanup()
    {
        // The rows refer to the objects, so the view goes first.
        view.reset();
        root.reset();
    }

    void branchesExistOnlyWhileOpen()
    {
        QCOMPARE(top->type(), 1001);
        QCOMPARE(childTexts(top), QStringList({"a", "b"}));
        QZStDataListViewItem* ia = itemOf(top, a);
        QCOMPARE(ia->childCount(), 0);
        // The closed row has no child rows, although a has two children. Without the forced
        // indicator the user would see nothing to expand. The row of b, which has no children,
        // does not get one.
        QCOMPARE(ia->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        QCOMPARE(itemOf(top, b)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);

        // Opened as the user does it: the children appear in the objects' order.
        view->expandItem(ia);
        QCOMPARE(childTexts(ia), QStringList({"a1", "a2"}));
        QVERIFY(a->isOpen());
        // Leaves a2 marked open, so that the steps below can tell its flag from that of its
        // parent.
        view->expandItem(itemOf(ia, a2));
        QVERIFY(a2->isOpen());

        // Closing deletes the rows and clears the item's own flag only.
        view->collapseItem(ia);
        QCOMPARE(ia->childCount(), 0);
        QVERIFY(!a->isOpen());
        QVERIFY(a2->isOpen());

        // Reopening restores each child's branch from its flag.
        view->expandItem(ia);
        // Looked up anew: the earlier row of a2 was deleted when its parent was collapsed.
        QZStDataListViewItem* ia2 = itemOf(ia, a2);
        QVERIFY(ia2->isExpanded());
        QCOMPARE(childTexts(ia2), QStringList({"x"}));
        QVERIFY(!itemOf(ia, a1)->isExpanded());
    }

    void rowsFollowTheObjects()
    {
        QZStDataListViewItem* ia = itemOf(top, a);
        // Added under a closed item: the item opens, the new child shown.
        auto* a3 = new Obj("a3");
        // The second argument is the previous sibling. All three children appear, not just the new
        // one, because opening the item builds the whole branch.
        a->addChild(a3, a2);
        QVERIFY(ia->isExpanded());
        QCOMPARE(childTexts(ia), QStringList({"a1", "a2", "a3"}));

        // Added under an open item: placed after the row of its previous sibling, no sorting.
        auto* c = new Obj("c");
        root->addChild(c, a);
        QCOMPARE(childTexts(top), QStringList({"a", "c", "b"}));
        auto* first = new Obj("zfirst");
        // A null previous sibling means the first place. The name would sort last, so its position
        // shows that the rows follow the objects and not the alphabet.
        root->addChild(first, nullptr);
        QCOMPARE(childTexts(top).first(), QString("zfirst"));

        // Renamed.
        a1->setName("renamed");
        QCOMPARE(itemOf(ia, a1)->text(0), QString("renamed"));

        // Removed under an open item; the last child gone takes the indicator away.
        view->expandItem(itemOf(ia, a2));
        // remove() takes the object out of the tree but does not destroy it; the caller deletes it
        // afterwards.
        x->remove();
        delete x;
        QZStDataListViewItem* ia2 = itemOf(ia, a2);
        QCOMPARE(ia2->childCount(), 0);
        QCOMPARE(ia2->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
        a3->remove();
        delete a3;
        QCOMPARE(childTexts(ia), QStringList({"renamed", "a2"}));

        // Removed under a closed item: nothing changes until it is opened again.
        view->collapseItem(ia);
        // There is no row for a1 at this point, so the removal has nothing to delete in the view.
        // The next expansion reads the children from the objects and finds a2 alone.
        a1->remove();
        delete a1;
        QCOMPARE(ia->childCount(), 0);
        view->expandItem(ia);
        QCOMPARE(childTexts(ia), QStringList({"a2"}));
    }

    void refreshKeepsOpenBranches()
    {
        QZStDataListViewItem* ia = itemOf(top, a);
        view->expandItem(ia);
        view->expandItem(itemOf(ia, a2));
        // The refresh replaces the rows below root, so the pointer in ia is stale after this line
        // and is fetched again. The open branches come back from the flags of a and a2.
        emit root->updated();
        ia = itemOf(top, a);
        QVERIFY(ia->isExpanded());
        QVERIFY(itemOf(ia, a2)->isExpanded());
        QCOMPARE(childTexts(itemOf(ia, a2)), QStringList({"x"}));
    }

    void controlAsteriskOpensEverything()
    {
        // The key works from the current item, so root's row is made current to reach the whole
        // tree.
        view->setCurrentItem(top);
        QTest::keyClick(view.get(), Qt::Key_Asterisk, Qt::ControlModifier);
        QZStDataListViewItem* ia = itemOf(top, a);
        QVERIFY(ia->isExpanded());
        QCOMPARE(childTexts(itemOf(ia, a2)), QStringList({"x"}));
        // Even an object without children gets its flag set; init() had cleared it.
        QVERIFY(x->isOpen());
    }

    // Runs the double click from both starting states, since a plain tree view would toggle the
    // branch and leave each in the opposite one.
    void doubleClickEndsAsItWasAndRunsTheAction_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("closed") << false;
        QTest::newRow("open") << true;
    }
    void doubleClickEndsAsItWasAndRunsTheAction()
    {
        QFETCH(bool, open);
        QZStDataListViewItem* ia = itemOf(top, a);
        if (open)
            view->expandItem(ia);
        // Taken after the optional expansion, in the viewport's coordinates. The mouse events
        // below go to the viewport for the same reason.
        const QPoint at = view->visualItemRect(ia).center();
        // A user's double click: press, release, double click, release.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        // Looked up again in case the clicks replaced the row.
        ia = itemOf(top, a);
        QCOMPARE(ia->isExpanded(), open);
        QCOMPARE(ia->childCount(), open ? 2 : 0);
        // The exact list also shows that the action ran once, not once for each press.
        QCOMPARE(g_calls, QStringList({"a:action"}));
    }

    void clipboardGoesToTheSelectedObject()
    {
        // Nothing selected: nothing happens.
        view->cut();
        view->copy();
        view->paste();
        view->del();
        QVERIFY(g_calls.isEmpty());

        QZStDataListViewItem* ib = itemOf(top, b);
        view->setCurrentItem(ib);
        // Making a row current also selects it, and the clipboard calls act on that selection.
        QCOMPARE(view->selectedData(), static_cast<QZStData*>(b));
        view->cut();
        view->copy();
        view->paste();
        view->del();
        QCOMPARE(g_calls, QStringList({"b:cut", "b:copy", "b:paste", "b:del"}));

        // The deletable flag guards cut and delete only.
        g_calls.clear();
        // Cut removes the object just as delete does, so both must be silent for b, while copy and
        // paste still reach it.
        b->setDeletable(false);
        view->cut();
        view->copy();
        view->paste();
        view->del();
        QCOMPARE(g_calls, QStringList({"b:copy", "b:paste"}));
    }

    void contextMenuAsksColumnZeroOfARow()
    {
        QZStDataListViewItem* ib = itemOf(top, b);
        // A click in another column or beside the rows must not ask any object for a menu. The
        // last call, on the same row in column 0, shows that the row itself can answer.
        view->viewPopupMenu(ib, QPoint(), 1);
        view->viewPopupMenu(nullptr, QPoint(), 0);
        QVERIFY(g_calls.isEmpty());
        view->viewPopupMenu(ib, QPoint(), 0);
        QCOMPARE(g_calls, QStringList({"b:menu"}));
    }

    // Gives a null string when nothing is selected, so a comparison with a name fails instead of
    // dereferencing a null item.
    QString selectedText() const
    {
        QTreeWidgetItem* item = view->selectedItem();
        return item ? item->text(0) : QString();
    }
    void searchOnce(const QString& pattern)
    {
        // Calls the slot by its name, as the find dialog's search would. In the same thread the
        // call is direct, so the selection is final on return. The result is not checked: a slot
        // name or argument type that no longer fits shows up only as a wrong selection in the
        // calling test.
        QMetaObject::invokeMethod(view.get(), "findDialogSearch", Q_ARG(QRegularExpression, QRegularExpression(pattern)));
    }

    void findOpensOnlyThePathToTheMatch()
    {
        // The name occurs once, three levels down, and every branch but the root's is closed. The
        // search has to look through the objects, since x has no row yet. It passes a1 before a2,
        // and a1 must stay closed.
        view->find("x");
        QCOMPARE(selectedText(), QString("x"));
        QZStDataListViewItem* ia = itemOf(top, a);
        QVERIFY(ia->isExpanded());
        QVERIFY(itemOf(ia, a2)->isExpanded());
        QVERIFY(!itemOf(ia, a1)->isExpanded());
        QCOMPARE(itemOf(top, b)->childCount(), 0);

        // From the match, nothing further: the box, and the selection stays.
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        // The answer is set up before this call, because the message box blocks inside find()
        // until something clicks its button.
        view->find("x");
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogText(), QString("Search finished."));
        QCOMPARE(answer.dialogTitle(), QString("Gravik"));
        QCOMPARE(selectedText(), QString("x"));
    }

    void findWithoutAMatch_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("no name matches") << "nothing";
        // An unbalanced parenthesis makes the regular expression invalid. It must end like a
        // search that finds nothing.
        QTest::newRow("invalid expression") << "(";
    }
    void findWithoutAMatch()
    {
        QFETCH(QString, pattern);
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        view->find(pattern);
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogText(), QString("Search finished."));
        // A failed search must not leave branches opened on the way.
        QVERIFY(!itemOf(top, a)->isExpanded());
        QVERIFY(!view->selectedItem());
    }

    void emptyTextSearchesAtOnceFromTheFirstRow()
    {
        // No selection and no last match: the first row itself can match.
        view->find(QString(""));
        QCOMPARE(selectedText(), QString("root"));
    }

    void nullTextRunsTheDialog()
    {
        QString name;
        // Runs while find() is still blocked in the dialog. The object name is copied out, so it
        // can be compared after the dialog has closed.
        ModalAnswer answer([&name](QWidget* w) {
            name = w->objectName();
            auto* dialog = qobject_cast<QZViewerFindDialog*>(w);
            QVERIFY(dialog);
            dialog->comboFind->setEditText("a2");
            // Next searches while the dialog stays open. Only the rejection that follows ends it
            // and lets find() return.
            dialog->buttonNext->click();
            dialog->reject();
        });
        view->find();
        QVERIFY(answer.answered());
        QCOMPARE(name, QString("testmanager-find-dlg"));
        QCOMPARE(selectedText(), QString("a2"));
    }

    // A refresh deletes the matched row between two searches of one dialog.
    void vanishedLastMatchStartsAgainFromTheSelection()
    {
        // With no selection the search starts at the top. "root" contains no "a", so the first
        // match is the object a.
        searchOnce("a");
        QCOMPARE(selectedText(), QString("a"));
        // Deletes the row remembered as the last match, so the next search must not continue from
        // that row.
        emit root->updated();
        searchOnce("^b$");
        QCOMPARE(selectedText(), QString("b"));
    }

    void onePropertyPanelForTheLibrary()
    {
        // The host is shared by all tests, so calls recorded earlier would spoil the counts below.
        host.clearCalls();
        emit a->editProperties();
        QZStDataProperty* panel = QZStDataListView::propertyDialog();
        QCOMPARE(panel->data(), static_cast<QZStData*>(a));
        QCOMPARE(host.callCount("addMessageTab"), 1);
        QCOMPARE(host.lastArguments("addMessageTab").mid(1), QStringList({"Properties", "2"}));
        QCOMPARE(host.messageTabs()->currentWidget(), panel);

        // Another object, and a selected row, use the same panel.
        emit b->editProperties();
        QCOMPARE(QZStDataListView::propertyDialog(), panel);
        QCOMPARE(panel->data(), static_cast<QZStData*>(b));
        QCOMPARE(host.callCount("addMessageTab"), 1);
        // Selecting a row is enough to show its object in a panel that already exists.
        view->setCurrentItem(itemOf(top, a));
        QCOMPARE(panel->data(), static_cast<QZStData*>(a));

        // Closed by the library, or deleted by the host: a new panel next time.
        QZStDataListView::closeProperties();
        // indexOf() only compares pointers, so the check holds even if the panel has already been
        // destroyed.
        QCOMPARE(host.messageTabs()->indexOf(panel), -1);
        view->setCurrentItem(itemOf(top, b));
        QZStDataProperty* again = QZStDataListView::propertyDialog();
        QCOMPARE(host.callCount("addMessageTab"), 2);
        // With no panel open, selecting b's row did not fill one. The panel made on request by
        // propertyDialog() therefore starts without an object.
        QVERIFY(!again->data());
        // Stands for the host deleting the tab page by itself. The library must notice, or the
        // next request would reach a dangling pointer; the third addMessageTab call shows that a
        // new panel was made.
        delete again;
        emit a->editProperties();
        QCOMPARE(host.callCount("addMessageTab"), 3);
        QCOMPARE(QZStDataListView::propertyDialog()->data(), static_cast<QZStData*>(a));
        // The panel outlives the view, so it is closed here to leave none for the next test.
        QZStDataListView::closeProperties();
    }

    static bool redAtCentre(const QPixmap& pixmap)
    {
        // Samples the centre of a 22-pixel square that sits in the middle at the top of the image.
        // For a width of 60, the square starts at (60 - 22) / 2 = 19 and the sampled column is 30,
        // in row 11.
        const QColor c = pixmap.toImage().pixelColor((pixmap.width() - 22) / 2 + 11, 11);
        return c.red() > 180 && c.green() < 80 && c.blue() < 80;
    }
    // Drag events reach the widget that accepted the drag's entry.
    void enter(QTreeWidgetItem* item, const QMimeData* mime)
    {
        QDragEnterEvent e(view->visualItemRect(item).center(), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton,
                          {});
        QCoreApplication::sendEvent(view->viewport(), &e);
    }
    // Sends the entry afresh before each move, so every call works on its own, whatever row came
    // before.
    void moveOver(QTreeWidgetItem* item, QDrag* drag)
    {
        enter(item, drag->mimeData());
        QDragMoveEvent move(view->visualItemRect(item).center(), Qt::CopyAction | Qt::MoveAction, drag->mimeData(),
                            Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &move);
    }
    // The event allows only the given action, so the caller decides between copy and move.
    void dropOn(QTreeWidgetItem* item, const QMimeData* mime, Qt::DropAction action)
    {
        enter(item, mime);
        QDropEvent drop(view->visualItemRect(item).center(), action, mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &drop);
    }

    void dragCarriesACopyOrTheObject_data()
    {
        QTest::addColumn<bool>("control");
        QTest::newRow("with Control: a copy") << true;
        QTest::newRow("without: a move") << false;
    }
    void dragCarriesACopyOrTheObject()
    {
        QFETCH(bool, control);
        QZStDataListViewItem* ia = itemOf(top, a);
        view->expandItem(ia);
        const QPoint at = view->visualItemRect(itemOf(ia, a1)).center();
        // dragObject() takes no argument, so the key held during the press is what selects copy or
        // move. The press also selects a1, the object to be dragged.
        QTest::mousePress(view->viewport(), Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier, at);
        QCOMPARE(view->selectedData(), static_cast<QZStData*>(a1));
        QDrag* drag = view->dragObject();
        QVERIFY(drag);
        // The two checks together require exactly one kind of data: with Control the copy cast
        // succeeds and the move cast gives null, and without it the other way round.
        QCOMPARE(dynamic_cast<QZStDataCopyDrag*>(drag->mimeData()) != nullptr, control);
        QCOMPARE(dynamic_cast<QZStDataMoveDrag*>(drag->mimeData()) != nullptr, !control);

        // Dropped on b: the object goes there on a move; a copy leaves it in place (the test
        // objects have no factory to rebuild a copy from its text).
        dropOn(itemOf(top, b), drag->mimeData(), control ? Qt::CopyAction : Qt::MoveAction);
        QCOMPARE(g_calls, QStringList({"b:drop"}));
        // b was closed and childless, yet the moved child is visible, because adding under a
        // closed item opens it.
        QCOMPARE(childTexts(itemOf(top, b)), control ? QStringList() : QStringList({"a1"}));
        QCOMPARE(childTexts(ia), control ? QStringList({"a1", "a2"}) : QStringList({"a2"}));
        // Ends the press from above, so the button does not stay down for later events.
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    }

    void dragImageShowsWhereTheDropIsRefused()
    {
        b->refuse = true;
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(itemOf(top, a)).center());
        QDrag* drag = view->dragObject();
        QVERIFY(drag);
        // Before any move there is nothing to refuse, so the image must be plain.
        QVERIFY(!redAtCentre(drag->pixmap()));

        moveOver(itemOf(top, b), drag);
        QVERIFY(redAtCentre(drag->pixmap()));
        QVERIFY(drag->pixmap().height() >= 22);
        moveOver(top, drag);
        QVERIFY(!redAtCentre(drag->pixmap()));

        // Below the rows: the image stays.
        moveOver(itemOf(top, b), drag);
        // Entering over root, which accepts, makes sure the move below is delivered. An entry
        // alone does not change the image, so it still shows the state from b.
        enter(top, drag->mimeData());
        // Five pixels above the lower edge of the viewport there is no row, as the three visible
        // rows fill only its top.
        QDragMoveEvent away(QPoint(10, view->viewport()->height() - 5), Qt::MoveAction, drag->mimeData(),
                            Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &away);
        QVERIFY(redAtCentre(drag->pixmap()));

        // A drop the object refuses moves nothing.
        dropOn(itemOf(top, b), drag->mimeData(), Qt::MoveAction);
        QCOMPARE(b->firstChild(), nullptr);
        QCOMPARE(childTexts(top), QStringList({"a", "b"}));
    }

    void foreignDropsChangeNothing()
    {
        QMimeData text;
        text.setText("<data>not ours</data>");
        QMimeData empty;
        dropOn(itemOf(top, b), &text, Qt::CopyAction);
        dropOn(itemOf(top, b), &empty, Qt::MoveAction);
        // Both drops reach the object, as it accepts every drag by default. Its base class then
        // finds nothing it can use.
        QCOMPARE(g_calls, QStringList({"b:drop", "b:drop"}));
        QCOMPARE(b->firstChild(), nullptr);
        // Nothing selected: no drag.
        view->clearSelection();
        // The current item is cleared as well as the selection, so neither can supply an object to
        // drag.
        view->setCurrentItem(nullptr);
        QVERIFY(!view->dragObject());
    }

    // Objects deleted with their parent's signals blocked leave their rows until the event loop
    // runs: those rows must no longer reach the objects.
    void rowsOfDestroyedObjectsForgetThem()
    {
        QZStDataListViewItem* ia = itemOf(top, a);
        view->expandItem(ia);
        QZStDataListViewItem* ia1 = itemOf(ia, a1);
        view->setCurrentItem(ia1);
        QCOMPARE(view->selectedData(), static_cast<QZStData*>(a1));
        a->deleteChildren();
        // Both rows are still there although their objects are gone. This is the state the
        // following calls must survive.
        QCOMPARE(ia->childCount(), 2);
        QCOMPARE(ia1->data(), nullptr);
        QCOMPARE(view->selectedData(), nullptr);
        // From here to the refresh, each call would use the destroyed object if the row still held
        // its pointer. None may crash or add to the log.
        view->viewPopupMenu(ia1, QPoint(), 0);
        view->executeItem(ia1);
        view->cut();
        view->del();
        emit ia1->refresh();
        QVERIFY(g_calls.isEmpty());
        // Lets the pending update run. The deferred deletions are then sent explicitly, because
        // processing events does not always carry out deleteLater() requests.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(ia->childCount(), 0);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestDataListView)
#include "tst_qzstdatalistview.moc"
