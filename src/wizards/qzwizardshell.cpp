/*
 * Keeps an ordered list of pages with their flags beside a widget stack and derives title, button
 * states and button row from the current page. Navigation, removal and the first show go through
 * showPage(), which sets _current before applyFlags() and layOut() read it. applyFlags() decides
 * which buttons are enabled, while layOut() rebuilds the row and decides which are visible.
 * Changes to the list or to the flags refresh these parts only once a page is current.
 */
#include "qzwizardshell.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

// The buttons must exist before layOut() places them. Virtual calls made here reach only this
// class's versions, so a subclass's row layout first runs at a later layOut().
QZWizardShell::QZWizardShell(QWidget* parent, const char* name, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setSizeGripEnabled(true);
    _titleFont = font();

    _layout = new QVBoxLayout(this);
    _titleRow = new QHBoxLayout;
    _layout->addLayout(_titleRow);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("title label"));
    _title->setFont(_titleFont);
    _stack = new QStackedWidget(this);
    _stack->setObjectName(QStringLiteral("page stack"));
    _layout->addWidget(_stack, 1);
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    _layout->addWidget(line);
    _buttonRow = new QHBoxLayout;
    _layout->addLayout(_buttonRow);

    auto button = [this](const QString& text, const char* objectName) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(objectName));
        // Without this, a focused button in a dialog would take over Return from the default
        // button chosen in layOut().
        b->setAutoDefault(false);
        return b;
    };
    _back = button(tr("< &Back"), "back");
    _next = button(tr("&Next >"), "next");
    _finish = button(tr("&Finish"), "finish");
    _cancel = button(tr("&Cancel"), "cancel");
    _help = button(tr("&Help"), "help");
    // The lambdas call the virtual methods, so a subclass's override runs on a click.
    connect(_back, &QPushButton::clicked, this, [this] { back(); });
    connect(_next, &QPushButton::clicked, this, [this] { next(); });
    connect(_finish, &QPushButton::clicked, this, [this] { accept(); });
    connect(_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(_help, &QPushButton::clicked, this, [this] { help(); });
    layOutTitleRow(_titleRow, QString());
    layOut();
}

QZWizardShell::~QZWizardShell() = default;

// The pointer refers into _pages and must not be kept across an insertion or removal. Null and
// unknown pages give null, on which the setters rely to ignore them.
QZWizardShell::Page* QZWizardShell::info(QWidget* page)
{
    for (Page& p : _pages)
        if (p.widget == page)
            return &p;
    return nullptr;
}

const QZWizardShell::Page* QZWizardShell::info(QWidget* page) const
{
    for (const Page& p : _pages)
        if (p.widget == page)
            return &p;
    return nullptr;
}

void QZWizardShell::addPage(QWidget* page, const QString& title)
{
    insertPage(page, title, -1);
}

// Null and pages already in the list are ignored. With three pages, the indexes -1, 3 and 7 all
// append at 3.
void QZWizardShell::insertPage(QWidget* page, const QString& title, int index)
{
    if (!page || info(page))
        return;
    if (index < 0 || index > _pages.count())
        index = _pages.count();
    Page p;
    p.widget = page;
    p.title = title;
    _pages.insert(index, p);
    _stack->insertWidget(index, page);
    // A new page can change whether Back has a target and which page is the last, so both states
    // and row are refreshed.
    if (_current) {
        applyFlags();
        layOut();
    }
}

// A replacement is sought forward first, then backward from the nearest page. With A, B, C and B
// current, C is shown if appropriate, else A if appropriate, else no page is current.
void QZWizardShell::removePage(QWidget* page)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    if (page == _current) {
        QWidget* other = nullptr;
        for (int i = index + 1; i < _pages.count() && !other; ++i)
            if (appropriate(_pages.at(i).widget))
                other = _pages.at(i).widget;
        for (int i = index - 1; i >= 0 && !other; --i)
            if (appropriate(_pages.at(i).widget))
                other = _pages.at(i).widget;
        // The page leaves the list before showPage(), so that flags and row are worked out from
        // the remaining pages.
        _pages.removeAt(index);
        _stack->removeWidget(page);
        _current = nullptr;
        if (other)
            showPage(other);
        else
            layOut();
    } else {
        _pages.removeAt(index);
        _stack->removeWidget(page);
        if (_current) {
            applyFlags();
            layOut();
        }
    }
    // Still owned by the dialog, out of sight.
    page->setParent(this);
    page->hide();
}

QWidget* QZWizardShell::page(int index) const
{
    return index >= 0 && index < _pages.count() ? _pages.at(index).widget : nullptr;
}

int QZWizardShell::indexOf(QWidget* page) const
{
    for (int i = 0; i < _pages.count(); ++i)
        if (_pages.at(i).widget == page)
            return i;
    return -1;
}

QString QZWizardShell::title(QWidget* page) const
{
    const Page* p = info(page);
    return p ? p->title : QString();
}

void QZWizardShell::setTitle(QWidget* page, const QString& title)
{
    Page* p = info(page);
    if (!p)
        return;
    p->title = title;
    if (page == _current)
        _title->setText(title);
}

// next(), back(), removePage() and applyFlags() all ask this virtual method, so an override steers
// navigation without touching the stored flag. An unknown page is not appropriate.
bool QZWizardShell::appropriate(QWidget* page) const
{
    const Page* p = info(page);
    return p && p->appropriate;
}

// Only Back's state depends on this, so the row is not rebuilt. The current page stays shown even
// when it becomes inappropriate.
void QZWizardShell::setAppropriate(QWidget* page, bool appropriate)
{
    if (Page* p = info(page)) {
        p->appropriate = appropriate;
        if (_current)
            applyFlags();
    }
}

void QZWizardShell::setTitleFont(const QFont& font)
{
    _titleFont = font;
    _title->setFont(font);
}

// Does not ask appropriate(), so a caller can show a skipped page directly.
void QZWizardShell::showPage(QWidget* page)
{
    if (!info(page))
        return;
    _current = page;
    _stack->setCurrentWidget(page);
    const QString text = title(page);
    _title->setText(text);
    applyFlags();
    layOut();
    // Emitted last, so that slots find the new page, title and buttons in place.
    emit selected(text);
}

// From page 0 with page 1 inappropriate, this shows page 2. Without a current page indexOf() gives
// -1 and the search starts at 0; without a target nothing changes.
void QZWizardShell::next()
{
    for (int i = indexOf(_current) + 1; i < _pages.count(); ++i)
        if (appropriate(_pages.at(i).widget)) {
            showPage(_pages.at(i).widget);
            return;
        }
}

void QZWizardShell::back()
{
    for (int i = indexOf(_current) - 1; i >= 0; --i)
        if (appropriate(_pages.at(i).widget)) {
            showPage(_pages.at(i).widget);
            return;
        }
}

void QZWizardShell::help()
{
    emit helpClicked();
}

// Back and Next flags matter only while their page is current and never move a button, so no new
// layout is needed.
void QZWizardShell::setBackEnabled(QWidget* page, bool enable)
{
    if (Page* p = info(page)) {
        p->back = enable;
        if (page == _current)
            applyFlags();
    }
}

void QZWizardShell::setNextEnabled(QWidget* page, bool enable)
{
    if (Page* p = info(page)) {
        p->next = enable;
        if (page == _current)
            applyFlags();
    }
}

void QZWizardShell::setFinishEnabled(QWidget* page, bool enable)
{
    if (Page* p = info(page)) {
        // Rebuilding the row is skipped when the flag keeps its value.
        const bool changed = p->finish != enable;
        p->finish = enable;
        if (_current && changed) {
            // Where Finish stands depends on the flags of every page.
            applyFlags();
            layOut();
        }
    }
}

// Help is shown on all pages as soon as one page enables it, so a change on another page can alter
// the row too.
void QZWizardShell::setHelpEnabled(QWidget* page, bool enable)
{
    if (Page* p = info(page)) {
        const bool changed = p->help != enable;
        p->help = enable;
        if (_current && changed) {
            applyFlags();
            layOut();
        }
    }
}

void QZWizardShell::setBackEnabled(bool enable)
{
    _back->setEnabled(enable);
}

void QZWizardShell::setNextEnabled(bool enable)
{
    _next->setEnabled(enable);
}

void QZWizardShell::setFinishEnabled(bool enable)
{
    _finish->setEnabled(enable);
}

void QZWizardShell::setHelpEnabled(bool enable)
{
    _help->setEnabled(enable);
}

// Back needs both its flag and an appropriate page earlier in the list; the others follow their
// flags alone. The states go through the virtual setters, so overrides see them.
void QZWizardShell::applyFlags()
{
    const Page* p = info(_current);
    if (!p)
        return;
    bool before = false;
    for (int i = indexOf(_current) - 1; i >= 0 && !before; --i)
        before = appropriate(_pages.at(i).widget);
    setBackEnabled(p->back && before);
    setNextEnabled(p->next);
    setFinishEnabled(p->finish);
    setHelpEnabled(p->help);
}

// takeAt() hands each item to the caller, which must delete it. Deleting a widget's layout item
// leaves the widget alive.
void QZWizardShell::clearLayout(QHBoxLayout* row)
{
    // Inner boxes go; the buttons stay children of the dialog.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QLayout* inner = item->layout()) {
            while (QLayoutItem* child = inner->takeAt(0))
                delete child;
        }
        delete item;
    }
}

// Rebuilds the row from nothing at each call. isHidden() is used because isVisible() would be
// false for every button while the dialog itself is not shown.
void QZWizardShell::layOut()
{
    clearLayout(_buttonRow);
    layOutButtonRow(_buttonRow);
    // The default button is the one Return presses.
    const bool nextShown = !_next->isHidden();
    _next->setDefault(nextShown);
    _finish->setDefault(!nextShown);
}

// Decides visibility only. With three pages and finish set on page 1, pages 0 and 1 show Next and
// Finish, though Finish is disabled on page 0; page 2 shows Finish alone. With no finish set,
// Finish appears only on page 2. An empty list counts as the last page.
void QZWizardShell::layOutButtonRow(QHBoxLayout* row)
{
    bool anyHelp = false;
    bool earlyFinish = false;
    for (int i = 0; i < _pages.count(); ++i) {
        anyHelp = anyHelp || _pages.at(i).help;
        if (i + 1 < _pages.count() && _pages.at(i).finish)
            earlyFinish = true;
    }
    const Page* p = info(_current);
    const bool last = _pages.isEmpty() || (_current && _current == _pages.last().widget);
    bool showNext = true;
    bool showFinish = false;
    if (earlyFinish && !last) {
        showFinish = true;
    } else if (last || (p && p->finish)) {
        showNext = false;
        showFinish = true;
    }

    // QZWizard inserts its button into this box by position, so the order of the first items
    // matters.
    auto* box = new QHBoxLayout;
    row->addLayout(box);
    box->addWidget(_help);
    _help->setVisible(anyHelp);
    box->addStretch(42);
    box->addWidget(_back);
    box->addSpacing(6);
    box->addWidget(_next);
    _next->setVisible(showNext);
    box->addSpacing(12);
    box->addWidget(_finish);
    _finish->setVisible(showFinish);
    box->addSpacing(12);
    box->addWidget(_cancel);
}

// Called once, from the constructor; later titles only replace the label's text.
void QZWizardShell::layOutTitleRow(QHBoxLayout* row, const QString& title)
{
    row->addWidget(_title);
    _title->setText(title);
}

// Page 0 is taken even if it is not appropriate. A dialog shown again keeps the page it was on.
void QZWizardShell::showEvent(QShowEvent* event)
{
    if (!_current && !_pages.isEmpty())
        showPage(_pages.first().widget);
    QDialog::showEvent(event);
}
