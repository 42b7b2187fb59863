// The filter editor: label, pattern kind, tabs paired by group tag, bold tab labels, and the
// prototype that keeps the tabs' vocabulary alive.

#include "qzfeexprgroupwidget.h"
#include "qzfiltereditor.h"
#include "testfilters.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// A group kind that no other filter of the tests has.
class OtherGroup : public QZFilterExprGroup
{
public:
    // The tag gives both results: "third" makes the group tag "third" and the tab label "Other
    // third".
    explicit OtherGroup(const QString& tag) : _tag(tag) {}
    QString groupName() const override { return QStringLiteral("Other ") + _tag; }
    QString groupTag() const override { return _tag; }

private:
    QString _tag;
};

// Clicks as a mouse would, so that the button's own press and release handling runs.
void click(QAbstractButton* b)
{
    // A check box or radio button reacts only over its indicator and text. The middle of a wide
    // one can lie outside that area, so the click goes 6 pixels in from the left edge. For other
    // buttons the null point makes QTest click the centre.
    const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, indicator ? QPoint(6, b->height() / 2) : QPoint());
}

} // namespace

// Each test function and each data row gets a fresh editor, because QTest runs init() before it
// and cleanup() after it. Tabs or a prototype left by one test therefore cannot reach the next.
class TestQZFilterEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void okFollowsLabel();
    void patternKindPresses_data();
    void patternKindPresses();
    void firstFilterBuildsTabs();
    void reusedEditorPairsByTag();
    void boldTabLabels();
    void prototypeOutlivesFirstFilter();
    void withoutPrototypeFirstFilterGivesVocabulary();

private:
    // A test may reset this early to control when the editor is destroyed; the reset in cleanup()
    // then does nothing.
    std::unique_ptr<QZFilterEditor> editor;
};

void TestQZFilterEditor::init()
{
    editor.reset(new QZFilterEditor(nullptr, "editor"));
    editor->resize(500, 400);
    // Set before show(), since a change of modality takes effect only when a window is next shown.
    editor->setWindowModality(Qt::NonModal);
    editor->show();
    // Waits until the window is on screen, so that the clicks and keys of the tests reach laid-out
    // widgets.
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
}

void TestQZFilterEditor::cleanup()
{
    editor.reset();
}

void TestQZFilterEditor::okFollowsLabel()
{
    QCOMPARE(editor->objectName(), QStringLiteral("editor"));
    QCOMPARE(editor->okButton->objectName(), QStringLiteral("dfltr-ok"));
    QCOMPARE(editor->cancelButton->objectName(), QStringLiteral("dfltr-cl"));
    QCOMPARE(editor->helpButton->objectName(), QStringLiteral("dfltr-hlp"));
    QCOMPARE(editor->tabWidget->count(), 0);

    TestFilter named(QStringLiteral("named"));
    editor->fromFilter(&named);
    QVERIFY(editor->okButton->isEnabled());
    // The whole label comes up selected, so typing replaces it. Tests that want to append must
    // first drop the selection.
    QCOMPARE(editor->nameEdit->selectedText(), QStringLiteral("named"));

    TestFilter unnamed;
    editor->fromFilter(&unnamed);
    QVERIFY(!editor->okButton->isEnabled());
    // The button has to react to each change of the text: empty, "x", empty again gives off, on,
    // off.
    QTest::keyClicks(editor->nameEdit, QStringLiteral("x"));
    QVERIFY(editor->okButton->isEnabled());
    QTest::keyClick(editor->nameEdit, Qt::Key_Backspace);
    QVERIFY(!editor->okButton->isEnabled());
    // Help does nothing in the base editor, and the dialog stays.
    click(editor->helpButton);
    QVERIFY(editor->isVisible());
}

// presses: "w" for "Use wildcard", "r" for "Use regular expressions".
void TestQZFilterEditor::patternKindPresses_data()
{
    QTest::addColumn<bool>("wildcard");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<bool>("wildcardAfter");

    // Each press flips the kind, whichever of the two buttons is hit. From wildcard, "r" gives
    // regexp, and so does "w" on the button that is already on. From regexp, "wrw" makes three
    // flips and ends on wildcard; from wildcard, "ww" makes two and ends where it began.
    QTest::newRow("press the other") << true << "r" << false;
    QTest::newRow("press the one that is on") << true << "w" << false;
    QTest::newRow("regexp on, press it") << false << "r" << true;
    QTest::newRow("back and forth") << false << "wrw" << true;
    QTest::newRow("twice the same") << true << "ww" << true;
}

void TestQZFilterEditor::patternKindPresses()
{
    QFETCH(bool, wildcard);
    QFETCH(QString, presses);
    QFETCH(bool, wildcardAfter);

    TestFilter f(QStringLiteral("f"));
    f.wildcard = wildcard;
    editor->fromFilter(&f);
    QCOMPARE(editor->wildcardButton->isChecked(), wildcard);
    QCOMPARE(editor->regExpButton->isChecked(), !wildcard);
    for (QChar c : presses) {
        click(c == QLatin1Char('w') ? editor->wildcardButton : editor->regExpButton);
        // Checked after each press, not just at the end, because the flips must never leave both
        // buttons on or both off.
        QVERIFY(editor->wildcardButton->isChecked() != editor->regExpButton->isChecked());
    }
    QCOMPARE(editor->wildcardButton->isChecked(), wildcardAfter);
    // The buttons change only the editor; the filter gets the new kind when updateFilter() writes
    // it back.
    editor->updateFilter(&f);
    QCOMPARE(f.wildcard, wildcardAfter);
}

void TestQZFilterEditor::firstFilterBuildsTabs()
{
    TestFilter f(QStringLiteral("three"));
    // A third group besides the name and text groups shows that the tabs follow the filter's group
    // list and not a fixed pair.
    f.groups.append(new OtherGroup(QStringLiteral("third")));
    f.nameGroup()->invert = true;
    TestFilter::addExpr(f.textGroup(), TestFilterExpr::EndsWith, QStringLiteral(".h"));
    TestFilter::addExpr(f.textGroup(), TestFilterExpr::IsLong);
    editor->fromFilter(&f);

    QCOMPARE(editor->tabWidget->count(), 3);
    QCOMPARE(editor->groupWidgets.size(), 3);
    const QStringList labels{QStringLiteral("Name"), QStringLiteral("Text"), QStringLiteral("Other third")};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(editor->tabWidget->tabText(i), labels.at(i));
        QCOMPARE(editor->tabWidget->widget(i), editor->groupWidgets.at(i));
        // With no prototype set, the page holds the filter's own group object, not a copy. Compare
        // prototypeOutlivesFirstFilter(), where it holds the prototype's.
        QCOMPARE(editor->groupWidgets.at(i)->group, f.groups.at(i));
    }
    // Each page shows its group.
    QVERIFY(editor->groupWidgets.at(0)->invertBox->isChecked());
    // One row for each expression: the two added to the text group above.
    QCOMPARE(editor->groupWidgets.at(1)->rows.size(), 2);
}

void TestQZFilterEditor::reusedEditorPairsByTag()
{
    TestFilter first(QStringLiteral("first"));
    first.nameGroup()->invert = true;
    editor->fromFilter(&first);
    // Kept to show later that the same page object is refilled instead of being replaced by a new
    // one.
    QZFEExprGroupWidget* namePage = editor->groupWidgets.at(0);

    // A filter of another kind: label and pattern kind only.
    QZFilter other(QStringLiteral("other"), true);
    other.wildcard = false;
    // This tag matches neither of the two open tabs, so the group finds no page and no third tab
    // is added for it.
    auto* g = new OtherGroup(QStringLiteral("name2"));
    g->invert = false;
    g->all = false;
    // The group gets values that an unwanted write from a page would change; they are checked
    // after updateFilter().
    g->exprs.append(new QZFilterExpr(3, QStringLiteral("x"), true));
    other.groups.append(g);
    editor->fromFilter(&other);
    QCOMPARE(editor->tabWidget->count(), 2);
    QCOMPARE(editor->nameEdit->text(), QStringLiteral("other"));
    QVERIFY(namePage->invertBox->isChecked());  // still the first filter's
    // End drops the selection of the whole label. Without it "!" would replace "other" instead of
    // giving "other!".
    QTest::keyClick(editor->nameEdit, Qt::Key_End);
    QTest::keyClicks(editor->nameEdit, QStringLiteral("!"));
    click(editor->wildcardButton);
    editor->updateFilter(&other);
    QCOMPARE(other.name, QStringLiteral("other!"));
    QVERIFY(other.wildcard);
    // Label and pattern kind were written back above, but a group without a page must come through
    // untouched.
    QVERIFY(!g->all);
    QCOMPARE(g->exprs.size(), 1);
    QCOMPARE(g->exprs.first()->text, QStringLiteral("x"));

    // A filter of the same kind is shown on the same pages.
    TestFilter second(QStringLiteral("second"));
    TestFilter::addExpr(second.textGroup(), TestFilterExpr::StartsWith, QStringLiteral("a"));
    TestFilter::addExpr(second.textGroup(), TestFilterExpr::StartsWith, QStringLiteral("b"));
    editor->fromFilter(&second);
    QCOMPARE(editor->tabWidget->count(), 2);
    // The first filter's tick is gone, so a matching group overwrites what its page showed before.
    QVERIFY(!namePage->invertBox->isChecked());
    QCOMPARE(editor->groupWidgets.at(1)->rows.size(), 2);
}

void TestQZFilterEditor::boldTabLabels()
{
    TestFilter f(QStringLiteral("f"));
    // Starts with the name group off, so that both labels are plain in the reference image.
    f.nameGroup()->enabled = false;
    editor->fromFilter(&f);
    auto* bar = editor->tabWidget->feTabBar();
    QCOMPARE(editor->tabWidget->tabBar(), bar);
    QZFEExprGroupWidget* namePage = editor->groupWidgets.at(0);
    QCOMPARE(bar->page(0), namePage);
    QVERIFY(!bar->isLabelBold(0));
    QVERIFY(!bar->isLabelBold(1));
    // isLabelBold() reports only the state; comparing images shows that the tab bar really paints
    // it.
    const QImage off = bar->grab().toImage();

    click(namePage->enabledBox);
    QVERIFY(namePage->enabledBox->isChecked());
    QVERIFY(bar->isLabelBold(0));
    QVERIFY(!bar->isLabelBold(1));  // the text group cannot be switched off
    const QImage on = bar->grab().toImage();
    QVERIFY(on != off);
    // The tab has room for its bold label.
    QFont bold = bar->font();
    bold.setWeight(QFont::Bold);
    // A tab measured with the plain font could cut off the wider bold text.
    QVERIFY(bar->tabRect(0).width() > QFontMetrics(bold).horizontalAdvance(bar->tabText(0)));

    click(namePage->enabledBox);
    QVERIFY(!bar->isLabelBold(0));
    // Switching off again must restore the same picture, pixel for pixel.
    QCOMPARE(bar->grab().toImage(), off);
}

// The tabs' vocabulary comes from the prototype, so the first filter may go.
void TestQZFilterEditor::prototypeOutlivesFirstFilter()
{
    // The guarded pointer turns null when the prototype is deleted, which lets the test see when
    // its owner, the editor, destroys it.
    QPointer<QZFilter> proto = new TestFilter();
    editor->setPrototype(proto);
    QCOMPARE(editor->prototype(), proto.data());

    auto* first = new TestFilter(QStringLiteral("first"));
    TestFilter::addExpr(first->textGroup(), TestFilterExpr::Matches, QStringLiteral("x*"));
    editor->fromFilter(first);
    QCOMPARE(editor->groupWidgets.size(), 2);
    // The page is tied to the prototype's group, while its rows show the expressions of the filter
    // passed in.
    QCOMPARE(editor->groupWidgets.at(1)->group, proto->groups.at(1));
    QCOMPARE(editor->groupWidgets.at(1)->rows.first()->typeCombo->currentText(), QStringLiteral("Matches"));
    // From here on the pages must work without the filter they were first filled from.
    delete first;

    // A prototype set once tabs exist is not taken.
    QPointer<QZFilter> late = new TestFilter();
    editor->setPrototype(late);
    // The editor takes ownership even of a prototype it refuses, and deletes it at once. The
    // caller must not use that pointer after the call.
    QVERIFY(!late);
    QCOMPARE(editor->prototype(), proto.data());

    TestFilter second(QStringLiteral("second"));
    TestFilter::addExpr(second.textGroup(), TestFilterExpr::EndsWith, QStringLiteral(".c"));
    editor->fromFilter(&second);
    // The page must be the visible one before its button can be clicked.
    editor->tabWidget->setCurrentIndex(1);
    QZFEExprGroupWidget* textPage = editor->groupWidgets.at(1);
    click(textPage->moreButton);
    // One row for the ".c" expression and one added by the button.
    QCOMPARE(textPage->rows.size(), 2);
    QCOMPARE(textPage->rows.at(1)->typeCombo->count(), 4);
    // End picks the last of the four types, which the check below expects to be IsLong.
    QTest::keyClick(textPage->rows.at(1)->typeCombo, Qt::Key_End);
    editor->updateFilter(&second);
    QCOMPARE(second.textGroup()->exprs.size(), 2);
    QCOMPARE(second.textGroup()->exprs.at(1)->type, uint(TestFilterExpr::IsLong));

    editor.reset();
    QVERIFY(!proto);
}

void TestQZFilterEditor::withoutPrototypeFirstFilterGivesVocabulary()
{
    TestFilter first(QStringLiteral("first"));
    editor->fromFilter(&first);
    // Here the page points into the filter itself, so the filter has to outlive the editor. The
    // local filter dies when this function returns, before cleanup() runs, which is why the editor
    // is reset here.
    QCOMPARE(editor->groupWidgets.at(0)->group, first.groups.at(0));
    // Closing the editor before the filter goes keeps it safe.
    editor.reset();
}

// Supplies main() with a QApplication. The moc file is included after it because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestQZFilterEditor)
#include "tst_qzfiltereditor.moc"
