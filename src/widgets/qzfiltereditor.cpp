/*
 * Implements the dialog that edits a filter's name, its pattern kind and its groups, with one tab
 * per group. fromFilter loads the dialog and builds the tabs on its first call; updateFilter
 * writes the values back into a filter. Pages and groups are matched by groupTag(), so a filter
 * can be edited through pages made from a prototype's groups. A prototype has to be set before the
 * first fromFilter. The tab bar looks into the pages to draw the labels of switched-on groups in
 * bold, and a page's enabledChanged signal makes it repaint.
 */
#include "qzfiltereditor.h"

#include "qzfeexprgroupwidget.h"
#include "qzfilter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QVBoxLayout>

// ---- QZFilterEditorAbstract

QZFilterEditorAbstract::QZFilterEditorAbstract(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    setObjectName(QString::fromLatin1(name));
    setModal(true);
}

void QZFilterEditorAbstract::fromFilter(QZFilter*)
{
}

void QZFilterEditorAbstract::updateFilter(QZFilter*)
{
}

// ---- QZFETabBar

QZFETabBar::QZFETabBar(QWidget* parent)
    : QTabBar(parent)
{
}

// Works only while the bar's parent is the tab widget, as it is after setTabBar. Otherwise, or for
// a widget of another class, it returns null, which callers must check.
QZFEExprGroupWidget* QZFETabBar::page(int index) const
{
    auto* tabs = qobject_cast<QTabWidget*>(parentWidget());
    return tabs ? qobject_cast<QZFEExprGroupWidget*>(tabs->widget(index)) : nullptr;
}

bool QZFETabBar::isLabelBold(int index) const
{
    const QZFEExprGroupWidget* p = page(index);
    return p && p->enabledBox && p->enabledBox->isChecked() && p->group->haveDisable();
}

// Room for the bold label is reserved whether or not the box is ticked, so toggling it needs a
// repaint but no new layout. If the text takes 60 in the normal font and 66 in bold, the tab grows
// by 6, along its height when the tabs stand at the side.
QSize QZFETabBar::tabSizeHint(int index) const
{
    QSize hint = QTabBar::tabSizeHint(index);
    const QZFEExprGroupWidget* p = page(index);
    if (p && p->enabledBox && p->group->haveDisable()) {
        QFont bold = font();
        bold.setWeight(QFont::Bold);
        const QString text = tabText(index);
        const int extra = QFontMetrics(bold).horizontalAdvance(text) - fontMetrics().horizontalAdvance(text);
        if (extra > 0) {
            const bool vertical = shape() == RoundedWest || shape() == RoundedEast
                || shape() == TriangularWest || shape() == TriangularEast;
            if (vertical)
                hint.rheight() += extra;
            else
                hint.rwidth() += extra;
        }
    }
    return hint;
}

void QZFETabBar::paintEvent(QPaintEvent* event)
{
    QStylePainter p(this);
    const int current = currentIndex();
    auto paintTab = [&](int index) {
        QStyleOptionTab opt;
        initStyleOption(&opt, index);
        if (!event->rect().intersects(opt.rect))
            return;
        p.drawControl(QStyle::CE_TabBarTabShape, opt);
        paintLabel(&p, opt.rect, index, hasFocus() && index == current);
    };
    // The current tab last, over its neighbours.
    for (int i = 0; i < count(); ++i) {
        if (i != current)
            paintTab(i);
    }
    if (current >= 0)
        paintTab(current);
}

// The style draws the label with the painter's font, so bold is set there, between save and
// restore to keep it from the next tab. The focus flag is set or cleared explicitly because
// initStyleOption may have chosen otherwise.
void QZFETabBar::paintLabel(QPainter* p, const QRect& r, int index, bool hasFocus)
{
    QStyleOptionTab opt;
    initStyleOption(&opt, index);
    opt.rect = r;
    if (hasFocus)
        opt.state |= QStyle::State_HasFocus;
    else
        opt.state &= ~QStyle::State_HasFocus;
    p->save();
    if (isLabelBold(index)) {
        QFont f = p->font();
        f.setWeight(QFont::Bold);
        p->setFont(f);
    }
    style()->drawControl(QStyle::CE_TabBarTabLabel, &opt, p, this);
    p->restore();
}

// ---- QZFETabWidget

QZFETabWidget::QZFETabWidget(QWidget* parent)
    : QTabWidget(parent), _bar(new QZFETabBar(this))
{
    // Has to happen before the first tab is added, since QTabWidget expects its bar to be replaced
    // while it is empty.
    setTabBar(_bar);
}

void QZFETabWidget::updateBar()
{
    _bar->update();
}

// ---- QZFilterEditor

QZFilterEditor::QZFilterEditor(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QZFilterEditorAbstract(parent, name, f)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);

    auto* nameRow = new QHBoxLayout();
    nameRow->setSpacing(5);
    layout->addLayout(nameRow);
    nameRow->addWidget(new QLabel(tr("Name:"), this));
    nameEdit = new QLineEdit(this);
    nameRow->addWidget(nameEdit);
    connect(nameEdit, &QLineEdit::textChanged, this, &QZFilterEditor::leNameChanged);
    nameEdit->setFocus();

    auto* kindRow = new QHBoxLayout();
    layout->addLayout(kindRow);
    wildcardButton = new QRadioButton(tr("Use wildcard"), this);
    regExpButton = new QRadioButton(tr("Use regular expressions"), this);
    // Not exclusive by themselves: pressing the one that is on switches to the other.
    wildcardButton->setAutoExclusive(false);
    regExpButton->setAutoExclusive(false);
    wildcardButton->setChecked(true);
    kindRow->addWidget(wildcardButton);
    kindRow->addWidget(regExpButton);
    // pressed comes before the button changes its own state, so the slot copies the old state to
    // the other button. If wildcard is on and is pressed, regExpButton goes on and the release
    // then turns wildcard off. setChecked in fromFilter emits no pressed, so loading does not run
    // these slots.
    connect(wildcardButton, &QRadioButton::pressed, this, &QZFilterEditor::rbWToggled);
    connect(regExpButton, &QRadioButton::pressed, this, &QZFilterEditor::rbEToggled);

    tabWidget = new QZFETabWidget(this);
    layout->addWidget(tabWidget, 1);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(5);
    layout->addLayout(buttons);
    buttons->addStretch();
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("dfltr-ok"));
    // Stays off until textChanged reports a name that is not empty.
    okButton->setEnabled(false);
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("dfltr-cl"));
    helpButton = new QPushButton(tr("Help"), this);
    helpButton->setObjectName(QStringLiteral("dfltr-hlp"));
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(helpButton);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, &QZFilterEditor::pbHelp);
}

QZFilterEditor::~QZFilterEditor()
{
    // The pages ask the prototype's groups for their vocabulary, so they go first.
    delete tabWidget;
    tabWidget = nullptr;
    groupWidgets.clear();
    delete _prototype;
}

// Takes ownership in every case. Once pages exist they point into the current prototype's groups,
// so a different one is deleted instead of installed, and the caller must not use it afterwards.
// Passing the current one again changes nothing.
void QZFilterEditor::setPrototype(QZFilter* prototype)
{
    if (!groupWidgets.isEmpty() || prototype == _prototype) {
        if (prototype != _prototype)
            delete prototype;
        return;
    }
    delete _prototype;
    _prototype = prototype;
}

void QZFilterEditor::fromFilter(QZFilter* filter)
{
    nameEdit->setText(filter->name);
    nameEdit->selectAll();
    wildcardButton->setChecked(filter->wildcard);
    regExpButton->setChecked(!filter->wildcard);

    // Pages are built once. A prototype with groups supplies them, and the values are then loaded
    // by tag below; otherwise they come from the filter's own groups, and that filter must outlive
    // the pages.
    if (groupWidgets.isEmpty()) {
        const bool fromPrototype = _prototype && !_prototype->groups.isEmpty();
        const QZFilterExprGroupList& source = fromPrototype ? _prototype->groups : filter->groups;
        for (QZFilterExprGroup* g : source) {
            auto* page = new QZFEExprGroupWidget(this, g);
            addGroupWidget(page);
            if (!fromPrototype)
                page->fromObject(g);
        }
        // Each page has already been loaded from its own group, so matching by tag is not needed.
        if (!fromPrototype)
            return;
    }
    // With prototype tags "a" and "b" and a filter that has only "b", the first call loads page
    // "b" and leaves page "a" in its initial state.
    for (QZFilterExprGroup* g : std::as_const(filter->groups)) {
        const QString tag = g->groupTag();
        for (QZFEExprGroupWidget* page : std::as_const(groupWidgets)) {
            if (page->group->groupTag() == tag)
                page->fromObject(g);
        }
    }
}

// Changes the filter's existing groups in place and neither adds nor removes any; a group whose
// tag has no page keeps its values.
void QZFilterEditor::updateFilter(QZFilter* filter)
{
    filter->name = nameEdit->text();
    filter->wildcard = wildcardButton->isChecked();
    for (QZFilterExprGroup* g : std::as_const(filter->groups)) {
        const QString tag = g->groupTag();
        for (QZFEExprGroupWidget* page : std::as_const(groupWidgets)) {
            if (page->group->groupTag() == tag)
                page->updateObject(g);
        }
    }
}

void QZFilterEditor::addGroupWidget(QZFEExprGroupWidget* page)
{
    // addTab makes the tab widget the owner of the page, which is why the destructor deletes only
    // tabWidget.
    tabWidget->addTab(page, page->group->groupName());
    connect(page, &QZFEExprGroupWidget::enabledChanged, tabWidget, &QZFETabWidget::updateBar);
    groupWidgets.append(page);
}

void QZFilterEditor::pbHelp()
{
}

void QZFilterEditor::leNameChanged(const QString& text)
{
    okButton->setEnabled(!text.isEmpty());
}

void QZFilterEditor::rbWToggled()
{
    regExpButton->setChecked(wildcardButton->isChecked());
}

void QZFilterEditor::rbEToggled()
{
    wildcardButton->setChecked(regExpButton->isChecked());
}
