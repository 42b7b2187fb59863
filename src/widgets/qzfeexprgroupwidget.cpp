/*
 * Builds the form for editing one group of filter expressions: switches on top, and below them a
 * scrolled grid with one row per expression. The constructor sets up the controls and a first row;
 * fromObject fills the form from a group and updateObject writes it back, both pairing rows and
 * expressions by position and evening out the counts. Adding or removing a row through addQZFEExpr
 * or removeLastRow ends in svViewportResized, which sizes the grid by hand. Whether a text field
 * is enabled depends on the group's on/off box and on the type selected in its row.
 */
#include "qzfeexprgroupwidget.h"

#include "qzfilter.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

// ---- QZFEScrollView

QZFEScrollView::QZFEScrollView(QWidget* parent)
    : QScrollArea(parent)
{
}

bool QZFEScrollView::viewportEvent(QEvent* event)
{
    const bool result = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        emit viewportResized();
    return result;
}

// ---- QZFEComboBox

QZFEComboBox::QZFEComboBox(QWidget* parent, QWidget* left, QWidget* right, QScrollArea* v)
    : QComboBox(parent), leftWidget(left), rightWidget(right), view(v)
{
}

// Fills what the viewport leaves beside the neighbours, but never goes below the combo box's own
// hint. With a viewport of 400, a type list of 120 and a case button of 25 the rest is 255, which
// beats a hint of 90; with a viewport of 200 the rest is 55 and 90 stays.
QSize QZFEComboBox::sizeHint() const
{
    QSize hint = QComboBox::sizeHint();
    if (view) {
        int width = view->viewport()->width();
        if (leftWidget)
            width -= leftWidget->width();
        if (rightWidget)
            width -= rightWidget->width();
        hint.setWidth(qMax(hint.width(), width));
    }
    return hint;
}

// ---- QZFEExpr

QZFEExpr::QZFEExpr() = default;

// The widgets are children of the grid and may be gone before the row; the guarded pointers are
// null then and the deletes do nothing.
QZFEExpr::~QZFEExpr()
{
    delete typeCombo.data();
    delete textCombo.data();
    delete caseButton.data();
}

void QZFEExpr::showCase()
{
    if (!caseButton)
        return;
    caseButton->setIcon(caseSensitive ? QIcon(GETPIX("case_sensitive_xpm", case_sensitive_xpm))
                                      : QIcon(GETPIX("case_non_sensitive_xpm", case_non_sensitive_xpm)));
}

void QZFEExpr::tbCaseSensitiveClicked()
{
    if (!caseButton)
        return;
    caseSensitive = !caseSensitive;
    showCase();
}

// ---- QZFEExprGroupWidget

QZFEExprGroupWidget::QZFEExprGroupWidget(QWidget* parent, QZFilterExprGroup* g)
    : QWidget(parent), group(g)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);

    auto* first = new QHBoxLayout();
    layout->addLayout(first);
    if (group->haveDisable()) {
        enabledBox = new QCheckBox(tr("Activated"), this);
        first->addWidget(enabledBox);
    }
    invertBox = new QCheckBox(tr("Invert filter"), this);
    first->addWidget(invertBox);

    auto* second = new QHBoxLayout();
    second->setSpacing(10);
    layout->addLayout(second);
    allButton = new QRadioButton(tr("Match all"), this);
    anyButton = new QRadioButton(tr("Match any"), this);
    // The two are switched by their slots alone.
    allButton->setAutoExclusive(false);
    anyButton->setAutoExclusive(false);
    allButton->setChecked(true);
    moreButton = new QPushButton(tr("More..."), this);
    fewerButton = new QPushButton(tr("Fewer..."), this);
    second->addWidget(allButton);
    second->addWidget(anyButton);
    second->addWidget(moreButton);
    second->addWidget(fewerButton);

    if (enabledBox) {
        // Slots run in connection order, so the page's own controls are already switched when
        // enabledChanged goes out.
        connect(enabledBox, &QCheckBox::toggled, this, &QZFEExprGroupWidget::cbEnabledToggled);
        connect(enabledBox, &QCheckBox::toggled, this, &QZFEExprGroupWidget::enabledChanged);
    }
    connect(allButton, &QRadioButton::clicked, this, &QZFEExprGroupWidget::rbAllClicked);
    connect(anyButton, &QRadioButton::clicked, this, &QZFEExprGroupWidget::rbAnyClicked);
    connect(moreButton, &QPushButton::clicked, this, &QZFEExprGroupWidget::pbMore);
    connect(fewerButton, &QPushButton::clicked, this, &QZFEExprGroupWidget::pbFew);

    scrollView = new QZFEScrollView(this);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(scrollView);
    connect(scrollView, &QZFEScrollView::viewportResized, this, &QZFEExprGroupWidget::svViewportResized);

    // Made without a parent because setWidget hands the grid to the scroll area, which then owns
    // it; the layout has to be in place before that call.
    grid = new QWidget();
    _gridLayout = new QGridLayout(grid);
    _gridLayout->setContentsMargins(0, 0, 0, 0);
    _gridLayout->setSpacing(0);
    scrollView->setWidget(grid);

    addQZFEExpr();
    // The slot ignores its argument and reads the box. A new box is unchecked, so a page that has
    // one starts greyed out until it is ticked.
    cbEnabledToggled(false);
}

QZFEExprGroupWidget::~QZFEExprGroupWidget()
{
    // The rows delete their widgets while the grid still exists.
    qDeleteAll(rows);
    rows.clear();
}

bool QZFEExprGroupWidget::groupOn() const
{
    return !enabledBox || enabledBox->isChecked();
}

QZFEExpr* QZFEExprGroupWidget::addQZFEExpr()
{
    auto* row = new QZFEExpr();
    const int line = int(rows.size());
    const bool on = groupOn();

    row->typeCombo = new QComboBox(grid);
    row->typeCombo->setEditable(false);
    row->typeCombo->setEnabled(on);
    for (unsigned i = 0; i < group->exprCount(); ++i)
        row->typeCombo->addItem(group->typeName(group->exprTypeAt(i)));
    if (row->typeCombo->count() > 0)
        row->typeCombo->setCurrentIndex(0);
    // The fixed size takes effect at once, before any layout pass, so height() is already right
    // for the square case button below and for the grid height in svViewportResized.
    row->typeCombo->setFixedSize(row->typeCombo->sizeHint());
    row->typeCombo->show();
    connect(row->typeCombo.data(), QOverload<int>::of(&QComboBox::activated), this,
            &QZFEExprGroupWidget::cbTypeActivated);
    _gridLayout->addWidget(row->typeCombo, line, 0);

    const unsigned type = typeFromIndex(row->typeCombo->currentIndex());
    row->textCombo = new QZFEComboBox(grid, row->typeCombo, nullptr, scrollView);
    row->textCombo->setEditable(true);
    row->textCombo->setInsertPolicy(QComboBox::InsertAtTop);
    row->textCombo->setDuplicatesEnabled(false);
    row->textCombo->setEnabled(on && group->exprNeedText(type));
    row->textCombo->show();
    _gridLayout->addWidget(row->textCombo, line, 1);

    if (group->haveCaseSensitive()) {
        row->caseButton = new QToolButton(grid);
        row->showCase();
        const int side = row->typeCombo->height();
        row->caseButton->setFixedSize(side, side);
        connect(row->caseButton.data(), &QToolButton::clicked, row, &QZFEExpr::tbCaseSensitiveClicked);
        row->textCombo->rightWidget = row->caseButton.data();
        // A row added while the group is switched off stays off like the rest of the page.
        row->caseButton->setEnabled(on && group->exprNeedCaseSensitive(type));
        row->caseButton->show();
        _gridLayout->addWidget(row->caseButton, line, 2);
    }
    rows.append(row);
    svViewportResized();
    return row;
}

void QZFEExprGroupWidget::removeLastRow()
{
    if (rows.isEmpty())
        return;
    delete rows.takeLast();
    svViewportResized();
}

// An empty type list has index -1; raising it to 0 keeps the unsigned conversion from giving a
// huge index, so exprTypeAt must accept 0 even when there are no types.
unsigned QZFEExprGroupWidget::typeFromIndex(int index)
{
    return group->exprTypeAt(unsigned(qMax(index, 0)));
}

int QZFEExprGroupWidget::indexFromType(unsigned type)
{
    for (unsigned i = 0; i < group->exprCount(); ++i) {
        if (group->exprTypeAt(i) == type)
            return int(i);
    }
    return -1;
}

// Insertion by code is not covered by setDuplicatesEnabled(false), hence the search. It is exact
// and case-sensitive, so "Foo" and "foo" are both kept.
void QZFEExprGroupWidget::insertText(QComboBox* combo, const QString& text)
{
    if (text.isEmpty() || combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    combo->insertItem(0, text);
}

void QZFEExprGroupWidget::applyFewerRule()
{
    fewerButton->setEnabled(groupOn() && rows.size() > 1);
}

void QZFEExprGroupWidget::cbEnabledToggled(bool)
{
    if (!enabledBox)
        return;
    const bool on = enabledBox->isChecked();
    invertBox->setEnabled(on);
    allButton->setEnabled(on);
    anyButton->setEnabled(on);
    moreButton->setEnabled(on);
    fewerButton->setEnabled(on && rows.size() > 1);
    for (QZFEExpr* row : std::as_const(rows)) {
        row->typeCombo->setEnabled(on);
        row->textCombo->setEnabled(on && group->exprNeedText(typeFromIndex(row->typeCombo->currentIndex())));
        if (row->caseButton)
            row->caseButton->setEnabled(on);
    }
}

void QZFEExprGroupWidget::pbMore()
{
    addQZFEExpr();
    applyFewerRule();
}

void QZFEExprGroupWidget::pbFew()
{
    if (rows.isEmpty())
        return;
    removeLastRow();
    applyFewerRule();
}

// With auto-exclusion off, a click on the checked button has just unchecked it, so both states are
// set here. setChecked does not emit clicked, so the two slots do not trigger each other.
void QZFEExprGroupWidget::rbAllClicked()
{
    anyButton->setChecked(false);
    allButton->setChecked(true);
}

void QZFEExprGroupWidget::rbAnyClicked()
{
    anyButton->setChecked(true);
    allButton->setChecked(false);
}

// activated is emitted for choices by the user and not for setCurrentIndex, which is why
// fromObject enables text fields itself. The row is found through sender(), so a direct call would
// match none.
void QZFEExprGroupWidget::cbTypeActivated(int index)
{
    for (QZFEExpr* row : std::as_const(rows)) {
        if (row->typeCombo == sender()) {
            row->textCombo->setEnabled(groupOn() && group->exprNeedText(typeFromIndex(index)));
            return;
        }
    }
}

// The first row is the measure for all: 3 rows with a type list 25 high give a grid 75 high.
// Without rows there is no measure and the size is left alone.
void QZFEExprGroupWidget::svViewportResized()
{
    if (rows.isEmpty())
        return;
    grid->resize(scrollView->viewport()->width(), int(rows.size()) * rows.first()->typeCombo->height());
}

// The box is set first because the enabling of the text fields below depends on groupOn(). g may
// be another object than group, but its type codes are looked up in group's vocabulary.
void QZFEExprGroupWidget::fromObject(QZFilterExprGroup* g)
{
    if (enabledBox)
        enabledBox->setChecked(g->enabled);
    invertBox->setChecked(g->invert);
    allButton->setChecked(g->all);
    anyButton->setChecked(!g->all);

    int index = 0;
    for (QZFilterExpr* e : std::as_const(g->exprs)) {
        QZFEExpr* row = index < rows.size() ? rows.at(index) : addQZFEExpr();
        ++index;
        const int typeIndex = indexFromType(e->type);
        if (typeIndex >= 0)
            row->typeCombo->setCurrentIndex(typeIndex);
        if (!e->text.isEmpty()) {
            insertText(row->textCombo, e->text);
            row->textCombo->setEditText(e->text);
            // A group that is switched off keeps its text fields disabled.
            row->textCombo->setEnabled(groupOn() && group->exprNeedText(e->type));
        }
        row->caseSensitive = e->caseSensitive;
        row->showCase();
    }
    if (g->exprs.isEmpty() && rows.isEmpty())
        addQZFEExpr();
    // One row is kept even for a group without expressions, so there is a line to fill in: 3 rows
    // shrink to 1 for one expression and for none.
    const qsizetype keep = qMax<qsizetype>(g->exprs.size(), 1);
    while (rows.size() > keep)
        removeLastRow();
    applyFewerRule();
}

void QZFEExprGroupWidget::updateObject(QZFilterExprGroup* g)
{
    g->enabled = enabledBox ? enabledBox->isChecked() : true;
    g->invert = invertBox->isChecked();
    g->all = allButton->isChecked();

    // Existing expressions are reused. With 3 rows and 2 expressions the third comes from
    // g->createExpr(), so the group decides its class, and g owns it once appended. With 2 rows
    // and 4 expressions the last two are deleted below, explicitly, because takeLast only removes
    // the pointer.
    for (int i = 0; i < rows.size(); ++i) {
        QZFEExpr* row = rows.at(i);
        QZFilterExpr* e;
        if (i < g->exprs.size()) {
            e = g->exprs.at(i);
        } else {
            e = g->createExpr();
            g->exprs.append(e);
        }
        e->type = typeFromIndex(row->typeCombo->currentIndex());
        e->setText(row->textCombo->lineEdit()->text());
        e->caseSensitive = row->caseSensitive;
    }
    while (g->exprs.size() > rows.size())
        delete g->exprs.takeLast();
}
