// Property editor widgets, used as a user uses them: typing and choosing in the input widget,
// the "..." dialogs (answered by ModalAnswer) and the reset button; the store and modified()
// show what was written, and showing a value never writes it back.

#include "modalanswer.h"
#include "qzlistbox.h"
#include "qzpathbox.h"
#include "qzpathitem.h"
#include "qzpropertymap.h"
#include "qzpropertystore.h"
#include "qzpropertywidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Stands in for a store with a parent: a property with no value of its own here takes the one in
// parentStore. In resetButton() the base holds 10 and the widget shows 10, while this store has no
// entry for "n".
class Inheriting : public QZPropertyStore
{
public:
    // Not owned, and null until Fixture sets it; the store pointed to has to outlive this one.
    QZPropertyStore* parentStore = nullptr;
    QZPropertyStore* inheritOf() const override { return parentStore; }
};

// Lets a test choose the base path that paths are stored relative to. basePath() returns the
// member as it is at the time of the call, so nothing is cached here.
class BasedPathBox : public QZPropertyMapPathBox
{
public:
    using QZPropertyMapPathBox::QZPropertyMapPathBox;
    // Empty means that there is no base path: absolute paths are then stored as typed.
    QString base;
    QString basePath() const override { return base; }
};

// The same arrangement for a property that holds a single path. Here the base is also changed
// while the editor exists.
class BasedPathItem : public QZPropertyMapPathItem
{
public:
    using QZPropertyMapPathItem::QZPropertyMapPathItem;
    QString base;
    QString basePath() const override { return base; }
};

// A tree bound to a store that inherits from `base`, so that every property can be reset.
struct Fixture
{
    // The order of the members matters. They are destroyed from last to first, so the window goes
    // first, then the root, and the stores last, after everything that is bound to them.
    QZPropertyStore base;
    Inheriting store;
    QZPropertyMapGroup root{"root"};
    QWidget window;
    Fixture()
    {
        // Linked before any property is added, so the first editor already shows inherited values.
        store.parentStore = &base;
        window.resize(400, 100);
    }
    template <class P>
    P* add(P* p)
    {
        // The child goes in first and the root is bound afterwards, on every call, so that p is
        // part of the tree when the store is set. The concrete type is returned so that the caller
        // can go on with its own setters.
        root.addChild(p);
        root.setPropertyStore(&store);
        return p;
    }
    template <class W>
    W* editor(QZProperty* p)
    {
        // The cast gives null when createEditor() makes another class of widget, so W has to match
        // the property type; the callers use the result directly.
        auto* w = qobject_cast<W*>(p->createEditor(&window));
        if (w)
            w->resize(380, 30);
        // Shown after the editor is made: a child added to a window that is already visible stays
        // hidden until it is shown itself.
        window.show();
        return w;
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot of the same name. There are no data members: what a test needs it builds
// as locals, so no values pass from one test to the next.
class TestQZPropertyWidget : public QObject
{
    Q_OBJECT
private slots:
    void resetButton();
    void intSpinBox();
    void boolAndYesNo_data();
    void boolAndYesNo();
    void comboIntKeepsSelectionWithoutMatch();
    void comboString();
    void lineEditTyping();
    void lineEditDialogValidator();
    void lineEditDialogAccepted();
    void listBoxTyping();
    void listBoxDialogKeepsCommas();
    void pathBoxRelativePaths_data();
    void pathBoxRelativePaths();
    void pathBoxDialog();
    void pathItemRelative();
    void nullPropertyLeavesBoxEmpty();
};

// Takes the button through its states: absent without a parent store, disabled while the value is
// inherited, enabled once the store has its own value, and disabled again after the reset.
void TestQZPropertyWidget::resetButton()
{
    // Not resetable: no button at all.
    {
        QZPropertyStore plain;
        QZPropertyMapGroup root("root");
        auto* p = new QZPropertyMapInt("n");
        root.addChild(p);
        root.setPropertyStore(&plain);
        // Even a value of its own does not bring the button; what counts is whether there is
        // something to fall back to.
        plain.setProperty("n", 1);
        std::unique_ptr<QWidget> w(p->createEditor(nullptr));
        QVERIFY(!static_cast<QZPropertyWidget*>(w.get())->resetButton());
    }
    Fixture f;
    auto* p = f.add(new QZPropertyMapInt("n"));
    p->setMax(100);
    p->setStep(1);
    // Set in the base only, which is why the button starts disabled although the box shows 10.
    f.base.setProperty("n", 10);
    auto* w = f.editor<QZPropertyIntWidget>(p);
    QToolButton* reset = w->resetButton();
    QVERIFY(reset);
    QVERIFY(!reset->isEnabled());
    QCOMPARE(reset->toolTip(), QStringLiteral("Reset"));
    QCOMPARE(w->spinBox()->value(), 10);

    // Created after the editor, so signals sent while it was being built are not counted.
    QSignalSpy modified(w, &QZPropertyWidget::modified);
    // One step up from the inherited 10 gives 11, which is written to the store and not to the
    // base.
    QTest::keyClick(w->spinBox(), Qt::Key_Up);
    QCOMPARE(f.store.property("n"), QVariant(11));
    QVERIFY(reset->isEnabled());
    QCOMPARE(modified.count(), 1);

    // The spy's count is cumulative: one signal for the key press and one for this click.
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(modified.count(), 2);                 // reset emits exactly once
    QVERIFY(!f.store.hasProperty("n"));            // showing the inherited value wrote nothing
    QCOMPARE(w->spinBox()->value(), 10);
    QVERIFY(!reset->isEnabled());
}

// Checks that the property's settings reach the spin box, and that a key press starts from the
// number shown and not from the one stored.
void TestQZPropertyWidget::intSpinBox()
{
    Fixture f;
    auto* p = f.add(new QZPropertyMapInt("n"));
    p->setMin(0);
    p->setMax(-1);       // below the minimum: the loader's "no maximum"
    p->setStep(5);
    p->setSuffix(" KB");
    f.store.setProperty("n", 100);
    auto* w = f.editor<QZPropertyIntWidget>(p);
    // A spin box limits its value to its range, so 100 could not be shown if -1 had been applied
    // as the maximum.
    QCOMPARE(w->spinBox()->value(), 100);
    QCOMPARE(w->spinBox()->suffix(), QStringLiteral(" KB"));
    QCOMPARE(w->spinBox()->singleStep(), 5);
    QSignalSpy modified(w, &QZPropertyWidget::modified);
    // Changes the display only. The box now shows 7 while the store still holds 100; the next key
    // press works from the 7, and 7 - 5 = 2 is stored.
    w->update(QVariant(7));
    QCOMPARE(modified.count(), 0);
    QCOMPARE(f.store.property("n"), QVariant(100));
    QTest::keyClick(w->spinBox(), Qt::Key_Down);
    QCOMPARE(f.store.property("n"), QVariant(2));   // one step down from the shown 7
    QCOMPARE(modified.count(), 1);
    // The signal carries the property, so a receiver connected to several widgets can tell which
    // value changed.
    QCOMPARE(modified.at(0).at(0).value<QZProperty*>(), p);
}

void TestQZPropertyWidget::boolAndYesNo_data()
{
    QTest::addColumn<bool>("yesNo");
    QTest::addColumn<QString>("falseText");
    QTest::addColumn<QString>("trueText");
    QTest::newRow("bool") << false << "False" << "True";
    QTest::newRow("yesno") << true << "No" << "Yes";
}

// Both property classes are edited by the same widget class and differ only in their texts. False
// has to be item 0 and true item 1, because the index chosen decides the value stored.
void TestQZPropertyWidget::boolAndYesNo()
{
    QFETCH(bool, yesNo);
    QFETCH(QString, falseText);
    QFETCH(QString, trueText);
    Fixture f;
    // One branch is cast to the base class because the conditional operator needs a common type,
    // and the two property classes do not convert to each other.
    QZProperty* p = yesNo ? static_cast<QZProperty*>(f.add(new QZPropertyMapYesNo("b")))
                          : f.add(new QZPropertyMapBool("b"));
    auto* w = f.editor<QZPropertyBoolWidget>(p);
    QComboBox* c = w->comboBox();
    QCOMPARE(c->itemText(0), falseText);
    QCOMPARE(c->itemText(1), trueText);
    QCOMPARE(c->currentIndex(), 0);               // invalid value: the first item
    QVERIFY(!f.store.hasProperty("b"));

    // The first item is shown while nothing is stored, so showing False is not the same as having
    // false stored. Only the move to index 1 makes an entry.
    QTest::keyClick(c, Qt::Key_Down);
    QCOMPARE(f.store.property("b"), QVariant(true));   // the integer 1, stored as a Bool
    QTest::keyClick(c, Qt::Key_Up);
    QCOMPARE(f.store.property("b"), QVariant(false));
}

// The choices have the values 1 and 3. Asked to show 2, which matches neither, the box stays on
// High instead of going blank or to the first item.
void TestQZPropertyWidget::comboIntKeepsSelectionWithoutMatch()
{
    Fixture f;
    auto* p = f.add(new QZPropertyMapComboInt("level"));
    p->addChoice("Low", 1);
    p->addChoice("High", 3);
    f.store.setProperty("level", 3);
    auto* w = f.editor<QZPropertyComboIntWidget>(p);
    QComboBox* c = w->comboBox();
    QCOMPARE(c->count(), 2);
    QCOMPARE(c->currentText(), QStringLiteral("High"));
    w->update(QVariant(2));
    QCOMPARE(c->currentText(), QStringLiteral("High"));
    w->update(QVariant(1));
    QCOMPARE(c->currentText(), QStringLiteral("Low"));
    QCOMPARE(f.store.property("level"), QVariant(3));   // shown, not written
    // Low to High gives 3, which the store held already, so the Up that follows, ending at 1, is
    // the step that proves a write.
    QTest::keyClick(c, Qt::Key_Down);
    QCOMPARE(f.store.property("level"), QVariant(3));
    QTest::keyClick(c, Qt::Key_Up);
    QCOMPARE(f.store.property("level"), QVariant(1));
}

// The first argument of insertItem() is the text shown and the second the value stored, so "ADA"
// appears as Ada. The items keep the order of insertion, and Up therefore goes from Ada to C++.
void TestQZPropertyWidget::comboString()
{
    Fixture f;
    auto* p = f.add(new QZPropertyMapComboString("lang"));
    p->insertItem("C++", "CPP");
    p->insertItem("Ada", "ADA");
    f.store.setProperty("lang", QStringLiteral("ADA"));
    auto* w = f.editor<QZPropertyComboStringWidget>(p);
    QCOMPARE(w->comboBox()->currentText(), QStringLiteral("Ada"));
    QSignalSpy modified(w, &QZPropertyWidget::modified);
    QTest::keyClick(w->comboBox(), Qt::Key_Up);
    QCOMPARE(f.store.property("lang"), QVariant(QStringLiteral("CPP")));
    QCOMPARE(modified.count(), 1);
}

// Each change of the text is written at once, without waiting for Return or for the focus to
// leave.
void TestQZPropertyWidget::lineEditTyping()
{
    Fixture f;
    auto* p = f.add(new QZPropertyMapLineEdit("t"));
    f.base.setProperty("t", QStringLiteral("inherited"));
    auto* w = f.editor<QZPropertyLineEditWidget>(p);
    QVERIFY(w->editButton());
    QCOMPARE(w->editButton()->text(), QStringLiteral("..."));
    QCOMPARE(w->lineEdit()->text(), QStringLiteral("inherited"));
    QVERIFY(!f.store.hasProperty("t"));            // construction wrote nothing
    QSignalSpy modified(w, &QZPropertyWidget::modified);
    // This counts as a change because the box held the inherited text; a line edit sends no signal
    // when its text stays the same. The box then stays empty and does not fall back to the
    // inherited value, so the typing gives "ab".
    w->lineEdit()->clear();
    QTest::keyClicks(w->lineEdit(), "ab");
    QCOMPARE(f.store.property("t"), QVariant(QStringLiteral("ab")));
    QCOMPARE(modified.count(), 3);                 // clear, a, b
}

// Runs through three dialogs: the editor, the warning and the editor again. Each answer is set up
// inside the one before it, ahead of the click that brings up the next dialog, because
// mouseClick() does not return until the last one has closed.
void TestQZPropertyWidget::lineEditDialogValidator()
{
    Fixture f;
    auto* p = f.add(new QZPropertyMapLineEdit("t"));
    // Matches digits or an empty text, so "12x" is refused because of its last character.
    QRegularExpressionValidator digits(QRegularExpression("[0-9]*"));
    p->setValidator(&digits);
    p->setLabel("Digits");
    f.store.setProperty("t", QStringLiteral("12"));
    auto* w = f.editor<QZPropertyLineEditWidget>(p);
    w->lineEdit()->setText("1");                   // what the user left in the line edit
    QCOMPARE(f.store.property("t"), QVariant(QStringLiteral("1")));
    QSignalSpy modified(w, &QZPropertyWidget::modified);

    // Enter a bad text and accept; the warning is answered; the dialog comes back with the text
    // as the user left it, and is cancelled.
    QString warning, again, title;
    // Declared outside the handlers because they must live on after the handler that creates them,
    // and are examined once the click has returned.
    std::unique_ptr<ModalAnswer> second, third;
    ModalAnswer first([&](QWidget* d) {
        title = d->windowTitle();
        d->findChild<QTextEdit*>()->setPlainText("12x");
        second.reset(new ModalAnswer([&](QWidget* box) {
            // Any dialog other than a message box leaves the text empty, and the comparison below
            // then fails.
            warning = qobject_cast<QMessageBox*>(box) ? box->windowTitle() + ": " + qobject_cast<QMessageBox*>(box)->text() : QString();
            third.reset(new ModalAnswer([&](QWidget* d2) {
                again = d2->findChild<QTextEdit*>()->toPlainText();
                ModalAnswer::clickButtonText("Cancel")(d2);
            }));
            ModalAnswer::clickButton(QMessageBox::Ok)(box);
        }));
        ModalAnswer::clickButtonText("Ok")(d);
    });
    QTest::mouseClick(w->editButton(), Qt::LeftButton);
    // The second and third answers exist only if the handler before them ran, so each pointer is
    // tested before it is used.
    QVERIFY(first.answered() && second && second->answered() && third && third->answered());
    QVERIFY(!first.timedOut() && !second->timedOut() && !third->timedOut());
    // The dialog takes its title from the property's label.
    QCOMPARE(title, QStringLiteral("Digits"));
    QCOMPARE(warning, QStringLiteral("Text error: Illegal entered character"));
    QCOMPARE(again, QStringLiteral("12x"));
    // Cancelled: nothing committed; the line edit is refilled from the stored value, and that
    // refill (signals not blocked) writes the shown text back once.
    QCOMPARE(f.store.property("t"), QVariant(QStringLiteral("1")));
    QCOMPARE(w->lineEdit()->text(), QStringLiteral("1"));
    QCOMPARE(modified.count(), 0);
}

// Line breaks cannot stay in a single-line value. The ends are trimmed and the inner newline with
// its two spaces shrinks to one space, so the text becomes "two lines" in the store and in the
// line edit alike.
void TestQZPropertyWidget::lineEditDialogAccepted()
{
    Fixture f;
    auto* p = f.add(new QZPropertyMapLineEdit("t"));
    auto* w = f.editor<QZPropertyLineEditWidget>(p);
    QSignalSpy modified(w, &QZPropertyWidget::modified);
    ModalAnswer answer([](QWidget* d) {
        d->findChild<QTextEdit*>()->setPlainText("  two\n  lines ");
        ModalAnswer::clickButtonText("Ok")(d);
    });
    QTest::mouseClick(w->editButton(), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(f.store.property("t"), QVariant(QStringLiteral("two lines")));
    QCOMPARE(w->lineEdit()->text(), QStringLiteral("two lines"));
    QVERIFY(modified.count() >= 1);
}

// The text is split at commas and empty parts are dropped: "a,,b" gives the two items a and b.
void TestQZPropertyWidget::listBoxTyping()
{
    Fixture f;
    auto* p = f.add(new QZPropertyMapListBox("l"));
    f.base.setProperty("l", QStringList{"x", "y"});
    auto* w = f.editor<QZPropertyListBoxWidget>(p);
    QCOMPARE(w->lineEdit()->text(), QStringLiteral("x,y"));
    QVERIFY(!f.store.hasProperty("l"));
    w->lineEdit()->clear();
    QTest::keyClicks(w->lineEdit(), "a,,b");
    QCOMPARE(f.store.property("l"), QVariant(QStringList{"a", "b"}));
    // An invalid value makes the widget show what the property holds, so the typed "a,,b" is
    // replaced by the joined list "a,b".
    w->update(QVariant());
    QCOMPARE(w->lineEdit()->text(), QStringLiteral("a,b"));
}

// The dialog receives and returns a real list, not the joined text, which is the only way to enter
// an item that contains a comma.
void TestQZPropertyWidget::listBoxDialogKeepsCommas()
{
    Fixture f;
    auto* p = f.add(new QZPropertyMapListBox("l"));
    f.store.setProperty("l", QStringList{"old"});
    auto* w = f.editor<QZPropertyListBoxWidget>(p);
    QSignalSpy modified(w, &QZPropertyWidget::modified);
    QStringList shown;
    ModalAnswer answer([&](QWidget* d) {
        auto* box = d->findChild<QZListBox*>();
        shown = box->getList();
        box->setList({"a,b", "c"});
        ModalAnswer::clickButtonText("Ok")(d);
    });
    QTest::mouseClick(w->editButton(), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(shown, QStringList{"old"});
    // The item holding a comma stays one item: the refill does not write the joined text back.
    QCOMPARE(f.store.property("l"), QVariant(QStringList{"a,b", "c"}));
    // Split again, this text would give three items, a, b and c, instead of the two stored.
    QCOMPARE(w->lineEdit()->text(), QStringLiteral("a,b,c"));
    QCOMPARE(modified.count(), 1);

    // Cancelling sends no signal, so the count stays at the 1 from the accepted dialog.
    ModalAnswer cancel(ModalAnswer::clickButtonText("Cancel"));
    QTest::mouseClick(w->editButton(), Qt::LeftButton);
    QVERIFY(cancel.answered());
    QCOMPARE(modified.count(), 1);
}

// In the second row the empty part is dropped and the leading /base becomes a dot: /base/b/c is
// stored as ./b/c. A path outside the base keeps its absolute form, and one list may hold both
// kinds.
void TestQZPropertyWidget::pathBoxRelativePaths_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("no base path") << "" << "/base/a,/base/b" << QStringList{"/base/a", "/base/b"};
    QTest::newRow("every path relative") << "/base" << "/base/a,,/base/b/c" << QStringList{"./a", "./b/c"};
    QTest::newRow("other root kept") << "/base" << "/other/x,/base/y" << QStringList{"/other/x", "./y"};
}

void TestQZPropertyWidget::pathBoxRelativePaths()
{
    QFETCH(QString, base);
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    Fixture f;
    auto* p = f.add(new BasedPathBox("paths"));
    p->base = base;
    auto* w = f.editor<QZPropertyPathBoxWidget>(p);
    QVERIFY(w->editButton() && w->resetButton());
    w->lineEdit()->setText(typed);        // as the user's last keystroke leaves it
    QCOMPARE(f.store.property("paths"), QVariant(stored));
}

// Paths from the dialog are made relative in the same way as typed ones, but item by item, so the
// comma in "/base/x,1" does not split it.
void TestQZPropertyWidget::pathBoxDialog()
{
    Fixture f;
    auto* p = f.add(new BasedPathBox("paths"));
    p->base = "/base";
    p->setButtonsMode(QZPathBox::MultiWithMoves);
    p->setExtensions({"*.c"});
    f.store.setProperty("paths", QStringList{"./kept"});
    auto* w = f.editor<QZPropertyPathBoxWidget>(p);
    QSignalSpy modified(w, &QZPropertyWidget::modified);
    // Starts at a value other than the expected one, so the comparison cannot pass unless the
    // handler has read the mode from the box.
    QZPathBox::ButtonsMode mode = QZPathBox::NoButton;
    ModalAnswer answer([&](QWidget* d) {
        auto* box = d->findChild<QZPathBox*>();
        mode = box->buttonsMode();
        box->setList({"/base/x,1", "/other/y"});
        ModalAnswer::clickButtonText("Ok")(d);
    });
    QTest::mouseClick(w->editButton(), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(mode, QZPathBox::MultiWithMoves);
    QCOMPARE(f.store.property("paths"), QVariant(QStringList{"./x,1", "/other/y"}));
    QCOMPARE(modified.count(), 1);
    // Typed by hand, this text would make three paths. The store still holds two after the refill,
    // so the refill did not write it back.
    QCOMPARE(w->lineEdit()->text(), QStringLiteral("./x,1,/other/y"));
}

// Conversion happens on an edit, not on display: the stored "src/a.c" is shown and kept without a
// leading "./", while the absolute path set next is stored as "./inc/b.h".
void TestQZPropertyWidget::pathItemRelative()
{
    Fixture f;
    auto* p = f.add(new BasedPathItem("file"));
    p->base = "/work/project";
    p->setFileDialogMode(QZFileDialogMode::Directory);
    f.store.setProperty("file", QStringLiteral("src/a.c"));
    auto* w = f.editor<QZPropertyPathItemWidget>(p);
    QCOMPARE(w->pathItem()->mode(), QZFileDialogMode::Directory);
    QCOMPARE(w->pathItem()->lineEdit()->text(), QStringLiteral("src/a.c"));
    QCOMPARE(f.store.property("file"), QVariant(QStringLiteral("src/a.c")));
    w->pathItem()->lineEdit()->setText("/work/project/inc/b.h");
    QCOMPARE(f.store.property("file"), QVariant(QStringLiteral("./inc/b.h")));
    // Without a base the path is stored exactly as entered.
    p->base.clear();
    w->pathItem()->lineEdit()->setText("/abs/c.h");
    QCOMPARE(f.store.property("file"), QVariant(QStringLiteral("/abs/c.h")));
}

// Without a property the widget has no line edit and no buttons. The three calls at the end have
// nothing to compare; the test passes if they return.
void TestQZPropertyWidget::nullPropertyLeavesBoxEmpty()
{
    QZPropertyLineEditWidget w(nullptr);
    QVERIFY(!w.lineEdit() && !w.editButton() && !w.resetButton());
    w.reset();
    w.edit();
    w.update(QVariant(1));
}

// Creates a QApplication, which has to exist before any widget is built.
QTEST_MAIN(TestQZPropertyWidget)
#include "tst_qzpropertywidget.moc"
