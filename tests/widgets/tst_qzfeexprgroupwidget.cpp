// The expression group page, driven through its widgets.

#include "qzfeexprgroupwidget.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "testfilters.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// QImage comparison also looks at the pixel format, so this and xpmImage() convert to the same
// one; otherwise equal pictures could compare as different.
QImage iconImage(const QToolButton* b)
{
    return b->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage xpmImage(bool caseSensitive)
{
    const QPixmap p = caseSensitive ? GETPIX("case_sensitive_xpm", case_sensitive_xpm)
                                    : GETPIX("case_non_sensitive_xpm", case_non_sensitive_xpm);
    return p.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Check boxes and radio buttons take clicks on their indicator and label only.
void click(QAbstractButton* b)
{
    // A null QPoint makes QTest click the centre of the widget, which is enough for push and tool
    // buttons. For the other two, 6 pixels from the left edge at half height lands on the
    // indicator.
    const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, indicator ? QPoint(6, b->height() / 2) : QPoint());
}

// Replaces what the group held by n expressions of one type with numbered texts: n = 3 gives t0,
// t1 and t2, and n = 0 leaves the group empty.
void setExprs(QZFilterExprGroup* g, int n, unsigned type)
{
    g->exprs.clear();
    for (int i = 0; i < n; ++i)
        TestFilter::addExpr(g, type, QStringLiteral("t%1").arg(i));
}

} // namespace

class TestQZFEExprGroupWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutFollowsGroupKind();
    void activatedSwitch();
    // QTest fills the table from the _data slot, then runs the slot of the same name once per row,
    // with init() and cleanup() around each row. Rows therefore cannot influence each other.
    void rowCountFollowsGroup_data();
    void rowCountFollowsGroup();
    void fromObjectShowsExpressions();
    void updateObjectResizesGroup_data();
    void updateObjectResizesGroup();
    void textHistory();
    void typeChoiceEnablesOnlyThatRow();
    void matchAllAny();
    void caseSwitch();

private:
    // The page for the vocabulary group of `proto`; a second filter supplies the values.
    QZFEExprGroupWidget* makePage(QZFilterExprGroup* vocabulary);

    // The filters are declared before the page, so member destruction also takes the page first,
    // the order that cleanup() follows.
    std::unique_ptr<TestFilter> proto;
    std::unique_ptr<TestFilter> values;
    std::unique_ptr<QZFEExprGroupWidget> page;
};

void TestQZFEExprGroupWidget::init()
{
    // New filters for each run: the tests change switches and expressions of the groups, and those
    // changes must not reach the next test or data row.
    proto.reset(new TestFilter());
    values.reset(new TestFilter());
}

void TestQZFEExprGroupWidget::cleanup()
{
    // The page goes first because it was built on a group that belongs to proto.
    page.reset();
    values.reset();
    proto.reset();
}

QZFEExprGroupWidget* TestQZFEExprGroupWidget::makePage(QZFilterExprGroup* vocabulary)
{
    // A second call in one test builds the new page and then deletes the earlier one. Page and row
    // pointers taken before the call are dangling afterwards and have to be fetched again.
    page.reset(new QZFEExprGroupWidget(nullptr, vocabulary));
    page->resize(400, 300);
    page->show();
    // QVERIFY returns without a value and so cannot be used in a function that has a result. A
    // page that does not show up is therefore only reported, and the test goes on.
    if (!QTest::qWaitForWindowExposed(page.get()))
        qWarning("page not exposed");
    return page.get();
}

void TestQZFEExprGroupWidget::layoutFollowsGroupKind()
{
    // A switchable group without case switch: two columns, "Activated", everything off.
    QZFEExprGroupWidget* p = makePage(proto->nameGroup());
    QVERIFY(p->enabledBox && !p->enabledBox->isChecked());
    QCOMPARE(static_cast<QGridLayout*>(p->grid->layout())->columnCount(), 2);
    QCOMPARE(p->rows.size(), 1);
    QZFEExpr* row = p->rows.first();
    QVERIFY(!row->caseButton);
    // Without a case button the user cannot change this flag, yet updateObject() writes it into
    // the expressions, so its starting value is what the group ends up with.
    QVERIFY(row->caseSensitive);
    QCOMPARE(row->typeCombo->count(), 3);
    QCOMPARE(row->typeCombo->itemText(0), QStringLiteral("Name is"));
    QCOMPARE(row->typeCombo->itemText(2), QStringLiteral("Name is empty"));
    QCOMPARE(row->typeCombo->currentIndex(), 0);
    // The casts give the list one element type, which the loop needs to deduce it. On failure the
    // message names the class of the widget that was enabled.
    for (QWidget* w : {static_cast<QWidget*>(p->invertBox), static_cast<QWidget*>(p->allButton),
                       static_cast<QWidget*>(p->anyButton), static_cast<QWidget*>(p->moreButton),
                       static_cast<QWidget*>(p->fewerButton), static_cast<QWidget*>(row->typeCombo),
                       static_cast<QWidget*>(row->textCombo)})
        QVERIFY2(!w->isEnabled(), qPrintable(w->metaObject()->className()));
    QVERIFY(p->allButton->isChecked() && !p->anyButton->isChecked());
    // The text field takes the width that the type list leaves.
    QVERIFY(row->textCombo->width() > row->typeCombo->width());

    // A group with case switch and no "Activated": three columns, square case buttons.
    p = makePage(proto->textGroup());
    QVERIFY(!p->enabledBox);
    QCOMPARE(static_cast<QGridLayout*>(p->grid->layout())->columnCount(), 3);
    row = p->rows.first();
    QVERIFY(row->caseButton);
    QCOMPARE(row->caseButton->width(), row->typeCombo->height());
    QCOMPARE(row->caseButton->height(), row->typeCombo->height());
    QCOMPARE(iconImage(row->caseButton), xpmImage(true));
    QVERIFY(row->typeCombo->isEnabled() && row->textCombo->isEnabled() && row->caseButton->isEnabled());
    // Construction leaves "Fewer..." on; fromObject applies the rule.
    QVERIFY(p->fewerButton->isEnabled());
    // This group has no expressions yet, but the page keeps one row all the same, and with a
    // single row there is nothing left to take off.
    p->fromObject(values->textGroup());
    QVERIFY(!p->fewerButton->isEnabled());
}

void TestQZFEExprGroupWidget::activatedSwitch()
{
    QZFEExprGroupWidget* p = makePage(proto->nameGroup());
    // Attached after the page is built, so signals from construction are not counted. The count
    // then rises once per real change: 0 after showing a group that is off, 1 and 2 after the two
    // clicks, 3 after showing the group switched on.
    QSignalSpy spy(p, &QZFEExprGroupWidget::enabledChanged);
    QZFilterExprGroup* g = values->nameGroup();
    // Set to the state the box already has, so that fromObject() has nothing to toggle and the spy
    // stays at 0.
    g->enabled = false;
    TestFilter::addExpr(g, TestFilterExpr::NameIs, QStringLiteral("a*"));
    TestFilter::addExpr(g, TestFilterExpr::NameEmpty);
    p->fromObject(g);
    QCOMPARE(spy.count(), 0);  // the box was off already
    QCOMPARE(p->rows.size(), 2);
    for (QZFEExpr* row : p->rows)
        QVERIFY(!row->typeCombo->isEnabled() && !row->textCombo->isEnabled());
    QVERIFY(!p->moreButton->isEnabled() && !p->fewerButton->isEnabled());

    click(p->enabledBox);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toBool(), true);
    QVERIFY(p->invertBox->isEnabled() && p->allButton->isEnabled() && p->anyButton->isEnabled());
    QVERIFY(p->moreButton->isEnabled() && p->fewerButton->isEnabled());
    QVERIFY(p->rows.at(0)->typeCombo->isEnabled() && p->rows.at(0)->textCombo->isEnabled());
    // "Name is empty" takes no text.
    QVERIFY(p->rows.at(1)->typeCombo->isEnabled() && !p->rows.at(1)->textCombo->isEnabled());

    // Going from two rows to one must also switch the button itself off, and going back to two
    // must switch it on again; its state depends on both the row count and the "Activated" box.
    click(p->fewerButton);
    QCOMPARE(p->rows.size(), 1);
    QVERIFY(!p->fewerButton->isEnabled());
    click(p->moreButton);
    QCOMPARE(p->rows.size(), 2);
    QVERIFY(p->fewerButton->isEnabled());

    click(p->enabledBox);
    QCOMPARE(spy.count(), 2);
    QVERIFY(!p->moreButton->isEnabled() && !p->fewerButton->isEnabled() && !p->invertBox->isEnabled());
    for (QZFEExpr* row : p->rows)
        QVERIFY(!row->typeCombo->isEnabled() && !row->textCombo->isEnabled());

    // Showing a group that is on switches the box through the same path.
    g->enabled = true;
    p->fromObject(g);
    QCOMPARE(spy.count(), 3);
    QVERIFY(p->moreButton->isEnabled());
}

void TestQZFEExprGroupWidget::rowCountFollowsGroup_data()
{
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<int>("exprs");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<bool>("fewer");

    // The expected row count is the number of expressions, but at least 1, so three rows and no
    // expression still leave one. The last column is true just where more than one row remains.
    QTest::newRow("one row, three expressions") << 1 << 3 << 3 << true;
    QTest::newRow("three rows, one expression") << 3 << 1 << 1 << false;
    QTest::newRow("three rows, no expression") << 3 << 0 << 1 << false;
    QTest::newRow("one row, no expression") << 1 << 0 << 1 << false;
}

void TestQZFEExprGroupWidget::rowCountFollowsGroup()
{
    QFETCH(int, rowsBefore);
    QFETCH(int, exprs);
    QFETCH(int, rowsAfter);
    QFETCH(bool, fewer);

    QZFEExprGroupWidget* p = makePage(proto->textGroup());
    // Counting starts at 1 because a new page already has one row: for rowsBefore = 3 the button
    // is clicked twice.
    for (int i = 1; i < rowsBefore; ++i)
        click(p->moreButton);
    QCOMPARE(p->rows.size(), rowsBefore);
    // A QPointer turns null when its widget is destroyed, which shows which rows went. With three
    // rows and one expression, index 0 stays alive and 1 and 2 become null. No event loop runs
    // before the check, so rows have to be deleted at once and not through deleteLater().
    QList<QPointer<QComboBox>> combos;
    for (QZFEExpr* row : p->rows)
        combos << row->typeCombo.data();

    setExprs(values->textGroup(), exprs, TestFilterExpr::EndsWith);
    p->fromObject(values->textGroup());
    QCOMPARE(p->rows.size(), rowsAfter);
    QCOMPARE(p->fewerButton->isEnabled(), fewer);
    // Rows taken off went with their widgets.
    for (int i = 0; i < combos.size(); ++i)
        QCOMPARE(!combos.at(i).isNull(), i < rowsAfter);
    // The grid holds exactly the rows that are left.
    QCOMPARE(p->grid->findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly).size(), 2 * rowsAfter);
}

void TestQZFEExprGroupWidget::fromObjectShowsExpressions()
{
    QZFEExprGroupWidget* p = makePage(proto->textGroup());
    QZFilterExprGroup* g = values->textGroup();
    // Both switches are set against their defaults, and the first expression has its case flag
    // off, so a page that ignored the group would fail the checks below.
    g->invert = true;
    g->all = false;
    TestFilter::addExpr(g, TestFilterExpr::Matches, QStringLiteral("*.cpp"), false);
    TestFilter::addExpr(g, TestFilterExpr::IsLong);
    p->fromObject(g);
    QVERIFY(p->invertBox->isChecked());
    QVERIFY(!p->allButton->isChecked() && p->anyButton->isChecked());
    // This pointer stays valid through the second fromObject(): going from two expressions to one
    // removes the last row and reuses the first.
    QZFEExpr* r0 = p->rows.at(0);
    QCOMPARE(r0->typeCombo->currentText(), QStringLiteral("Matches"));
    QCOMPARE(r0->textCombo->lineEdit()->text(), QStringLiteral("*.cpp"));
    // The text goes into the field and also to the top of its history list.
    QCOMPARE(r0->textCombo->itemText(0), QStringLiteral("*.cpp"));
    QVERIFY(r0->textCombo->isEnabled());
    QVERIFY(!r0->caseSensitive);
    QCOMPARE(iconImage(r0->caseButton), xpmImage(false));
    QCOMPARE(p->rows.at(1)->typeCombo->currentText(), QStringLiteral("Is long"));

    // A type the group does not offer keeps the entry; an empty text keeps the field.
    g->exprs.clear();
    // NameIs belongs to the name group, so the type list of this page has no entry for it, and the
    // null text is the empty case.
    TestFilter::addExpr(g, TestFilterExpr::NameIs, QString(), true);
    p->fromObject(g);
    QCOMPARE(p->rows.size(), 1);
    QCOMPARE(r0->typeCombo->currentText(), QStringLiteral("Matches"));
    QCOMPARE(r0->textCombo->lineEdit()->text(), QStringLiteral("*.cpp"));
    // The case flag is taken over even though type and text were both passed over. It was false
    // after the first call, so true can only come from this one.
    QVERIFY(r0->caseSensitive);
    QCOMPARE(iconImage(r0->caseButton), xpmImage(true));
}

void TestQZFEExprGroupWidget::updateObjectResizesGroup_data()
{
    QTest::addColumn<bool>("textGroup");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("exprs");

    QTest::newRow("two rows, five expressions") << true << 2 << 5;
    QTest::newRow("five rows, two expressions") << true << 5 << 2;
    QTest::newRow("no case switch") << false << 3 << 1;
}

void TestQZFEExprGroupWidget::updateObjectResizesGroup()
{
    QFETCH(bool, textGroup);
    QFETCH(int, rows);
    QFETCH(int, exprs);

    // The two groups have different classes, so one branch is cast to the base to give the
    // conditional a common type. The page takes its types from proto while the result goes into
    // the group from values.
    QZFilterExprGroup* vocabulary = textGroup ? static_cast<QZFilterExprGroup*>(proto->textGroup()) : proto->nameGroup();
    QZFilterExprGroup* g = textGroup ? static_cast<QZFilterExprGroup*>(values->textGroup()) : values->nameGroup();
    QZFEExprGroupWidget* p = makePage(vocabulary);
    // A page with this box starts switched off, and disabled widgets ignore clicks and keys, so it
    // has to be switched on before rows are added or filled.
    if (p->enabledBox)
        click(p->enabledBox);
    for (int i = 1; i < rows; ++i)
        click(p->moreButton);
    for (int i = 0; i < rows; ++i) {
        QZFEExpr* row = p->rows.at(i);
        QTest::keyClick(row->typeCombo, Qt::Key_Down);  // the second type
        QTest::keyClicks(row->textCombo->lineEdit(), QStringLiteral("p%1").arg(i));
        // Odd rows are switched to case-insensitive: with five rows those are rows 1 and 3, while
        // 0, 2 and 4 stay as they were.
        if (row->caseButton && i % 2)
            click(row->caseButton);
    }
    click(p->invertBox);
    click(p->anyButton);

    // The old texts start with t and the rows hold p0, p1 and so on, so a text that was not
    // written back is noticed below.
    setExprs(g, exprs, 0);
    // Shows which expressions outlive the update. With two rows and five expressions the first two
    // survive and the other three are deleted; with five rows and two expressions both survive and
    // three are added.
    QList<QPointer<QZFilterExpr>> before;
    for (QZFilterExpr* e : g->exprs)
        before << e;
    p->updateObject(g);

    QCOMPARE(g->exprs.size(), rows);
    QVERIFY(g->invert && !g->all && g->enabled);
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(!before.at(i).isNull(), i < rows);
    for (int i = 0; i < rows; ++i) {
        QZFilterExpr* e = g->exprs.at(i);
        // Expressions that already have a row are updated in place, so the pointer itself must be
        // the same, not just the content.
        if (i < exprs)
            QCOMPARE(e, before.at(i).data());
        else
            QVERIFY(dynamic_cast<TestFilterExpr*>(e));  // made by the group's createExpr
        // One press of the Down key moved each type list from entry 0 to entry 1, hence the
        // group's type at index 1.
        QCOMPARE(e->type, vocabulary->exprTypeAt(1));
        QCOMPARE(e->text, QStringLiteral("p%1").arg(i));
        // Without a case switch the rows stay case-sensitive.
        QCOMPARE(e->caseSensitive, !(textGroup && i % 2));
    }
}

void TestQZFEExprGroupWidget::textHistory()
{
    QZFEExprGroupWidget* p = makePage(proto->textGroup());
    QComboBox* text = p->rows.first()->textCombo;
    // New texts go to the top and a text already listed is neither added again nor moved: abc
    // gives [abc], def gives [def, abc], and the second abc changes nothing.
    for (const char* t : {"abc", "def", "abc"}) {
        // Key clicks insert into what is there, so the field is emptied first; Return is what
        // enters the text into the history.
        text->lineEdit()->clear();
        QTest::keyClicks(text->lineEdit(), QString::fromLatin1(t));
        QTest::keyClick(text->lineEdit(), Qt::Key_Return);
    }
    QCOMPARE(text->count(), 2);
    QCOMPARE(text->itemText(0), QStringLiteral("def"));
    QCOMPARE(text->itemText(1), QStringLiteral("abc"));

    // The history of a shown expression text follows the same rule.
    TestFilter::addExpr(values->textGroup(), TestFilterExpr::StartsWith, QStringLiteral("abc"));
    p->fromObject(values->textGroup());
    QCOMPARE(text->count(), 2);
    values->textGroup()->exprs.first()->setText(QStringLiteral("ghi"));
    p->fromObject(values->textGroup());
    QCOMPARE(text->count(), 3);
    QCOMPARE(text->itemText(0), QStringLiteral("ghi"));
}

void TestQZFEExprGroupWidget::typeChoiceEnablesOnlyThatRow()
{
    QZFEExprGroupWidget* p = makePage(proto->textGroup());
    click(p->moreButton);
    QZFEExpr* r0 = p->rows.at(0);
    QZFEExpr* r1 = p->rows.at(1);
    // End jumps to the last type, which takes no text, and Home goes back to the first, which
    // does. The second row is there to show that the change stays within its own row.
    QTest::keyClick(r0->typeCombo, Qt::Key_End);
    QCOMPARE(r0->typeCombo->currentText(), QStringLiteral("Is long"));
    QVERIFY(!r0->textCombo->isEnabled());
    QVERIFY(r1->textCombo->isEnabled());
    QVERIFY(r0->caseButton->isEnabled());  // the case button is left alone
    QTest::keyClick(r0->typeCombo, Qt::Key_Home);
    QVERIFY(r0->textCombo->isEnabled());
}

void TestQZFEExprGroupWidget::matchAllAny()
{
    QZFEExprGroupWidget* p = makePage(proto->textGroup());
    click(p->allButton);
    QVERIFY(p->allButton->isChecked() && !p->anyButton->isChecked());
    click(p->anyButton);
    QVERIFY(!p->allButton->isChecked() && p->anyButton->isChecked());
    // Clicking the button that is already checked must not clear it, as one of the two has to be
    // on at any time.
    click(p->anyButton);
    QVERIFY(!p->allButton->isChecked() && p->anyButton->isChecked());
    click(p->allButton);
    QVERIFY(p->allButton->isChecked() && !p->anyButton->isChecked());
}

void TestQZFEExprGroupWidget::caseSwitch()
{
    QZFEExprGroupWidget* p = makePage(proto->textGroup());
    QZFEExpr* row = p->rows.first();
    // Flag and icon are checked after each click because they are separate: the flag is what gets
    // stored in an expression, the icon is what the user sees.
    click(row->caseButton);
    QVERIFY(!row->caseSensitive);
    QCOMPARE(iconImage(row->caseButton), xpmImage(false));
    click(row->caseButton);
    QVERIFY(row->caseSensitive);
    QCOMPARE(iconImage(row->caseButton), xpmImage(true));
}

QTEST_MAIN(TestQZFEExprGroupWidget)
#include "tst_qzfeexprgroupwidget.moc"
