/*
 * Pins down a modal string chooser from the outside: how it is built, what it returns when
 * accepted with nothing chosen, and what it remembers after Cancel. Checks of the finished dialog
 * read its public widgets directly. The modal runs install a ModalAnswer before exec(), because
 * exec() blocks and the answer has to act from inside that call. The chosen text is then read with
 * getSelectedItem() after exec() has returned.
 */
#include "qzstringselection.h"

#include "modalanswer.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

class TestQZStringSelection : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void acceptBeforeAnyChoiceIsNull();
    void lastCurrentSurvivesCancel();
};

void TestQZStringSelection::construction()
{
    QZStringSelection dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("QZStringSelection"));
    QCOMPARE(QZStringSelection(nullptr, "named").objectName(), QStringLiteral("named"));
    QCOMPARE(dialog.size(), QSize(352, 455));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("StringSelection"));
    QVERIFY(dialog.isSizeGripEnabled());

    QLayout* outer = dialog.layout();
    QCOMPARE(outer->objectName(), QStringLiteral("QZStringSelectionLayout"));
    QCOMPARE(outer->contentsMargins(), QMargins(11, 11, 11, 11));
    QCOMPARE(outer->spacing(), 6);
    // The item index fixes the visual order: Layout2 with the list comes first, the button row
    // Layout1 second. layout() gives null for an item that is a widget or spacer, so a changed
    // order shows up here first.
    QLayout* l2 = outer->itemAt(0)->layout();
    QLayout* l1 = outer->itemAt(1)->layout();
    QCOMPARE(l2->objectName(), QStringLiteral("Layout2"));
    QCOMPARE(l1->objectName(), QStringLiteral("Layout1"));
    for (QLayout* l : {l1, l2}) {
        QCOMPARE(l->contentsMargins(), QMargins(6, 6, 6, 6));
        QCOMPARE(l->spacing(), 6);
    }
    QCOMPARE(l2->itemAt(0)->widget(), dialog.findChild<QLabel*>("ListLabel"));
    QCOMPARE(l2->itemAt(1)->widget(), dialog.findChild<QListWidget*>("ListView"));
    QCOMPARE(dialog.ListLabel->text(), QStringLiteral("Select Item"));

    QCOMPARE(l1->itemAt(0)->widget()->objectName(), QStringLiteral("buttonHelp"));
    QSpacerItem* spacer = l1->itemAt(1)->spacerItem();
    // spacerItem() is null if a widget sits between Help and OK, so this check has to come before
    // the pointer is used.
    QVERIFY(spacer);
    QCOMPARE(spacer->sizeHint(), QSize(20, 20));
    QVERIFY(spacer->expandingDirections() & Qt::Horizontal);
    QCOMPARE(l1->itemAt(2)->widget()->objectName(), QStringLiteral("buttonOk"));
    QCOMPARE(l1->itemAt(3)->widget()->objectName(), QStringLiteral("buttonCancel"));
    QCOMPARE(dialog.buttonHelp->text(), QStringLiteral("&Help"));
    // Setting a text with an ampersand installs its own shortcut, here Alt+H, over an earlier one.
    // F1 therefore survives only if it is set after the text.
    QCOMPARE(dialog.buttonHelp->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(dialog.buttonOk->text(), QStringLiteral("&OK"));
    QCOMPARE(dialog.buttonCancel->text(), QStringLiteral("&Cancel"));
    QVERIFY(dialog.buttonOk->isDefault());
    for (QPushButton* b : {dialog.buttonHelp, dialog.buttonOk, dialog.buttonCancel})
        QVERIFY(b->autoDefault());

    QListWidget* list = dialog.ListView;
    QCOMPARE(list->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->spacing(), 6);
    QCOMPARE(list->flow(), QListView::TopToBottom);
    QCOMPARE(list->movement(), QListView::Static);
}

void TestQZStringSelection::acceptBeforeAnyChoiceIsNull()
{
    QZStringSelection dialog;
    dialog.addElement("alpha", GETPIX("new_xpm", new_xpm));
    dialog.addElement("beta", GETPIX("open_xpm", open_xpm));
    QCOMPARE(dialog.ListView->count(), 2);
    QCOMPARE(dialog.ListView->item(1)->text(), QStringLiteral("beta"));
    QVERIFY(!dialog.ListView->item(1)->icon().isNull());
    // isNull() is stricter than isEmpty(): an empty but non-null string would fail, so callers can
    // tell "nothing chosen" from an item with empty text.
    QVERIFY(dialog.getSelectedItem().isNull());  // adding makes nothing current

    QZStringSelection empty;
    ModalAnswer answer(ModalAnswer::clickButtonText("OK"));
    QCOMPARE(empty.exec(), int(QDialog::Accepted));
    QVERIFY(answer.answered());
    QVERIFY(empty.getSelectedItem().isNull());
}

void TestQZStringSelection::lastCurrentSurvivesCancel()
{
    QZStringSelection dialog;
    for (const char* t : {"one", "two", "three"})
        dialog.addElement(QString::fromLatin1(t), GETPIX("new_xpm", new_xpm));
    ModalAnswer answer([](QWidget* w) {
        auto* d = qobject_cast<QZStringSelection*>(w);
        QVERIFY(d);
        QListWidget* list = d->ListView;
        // Row 0 becomes current by mouse, then two Down keys move it 0 to 1 to 2, so "three" is
        // reached by keyboard alone.
        const QRect r = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::mouseClick(d->buttonCancel, Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(answer.answered());
    // The text follows the current item and is not dropped on Cancel, so a caller has to look at
    // the result of exec() before using it.
    QCOMPARE(dialog.getSelectedItem(), QStringLiteral("three"));
    // Help does nothing.
    dialog.show();
    QTest::mouseClick(dialog.buttonHelp, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestQZStringSelection)
#include "tst_qzstringselection.moc"
