/*
 * Shows chains of preference pages as a tree and passes the user's decision on to them. Selecting
 * a row is what creates a page's widget, and every way of changing the page goes through that
 * selection. _created and _widgets run in parallel, index by index, and only pages in _created
 * hear of OK or Cancel. _done makes sure that they hear of just one of the two.
 */
#include "gvpreferencedialog.h"

#include "preferenceitem.h"
#include "preferencepageinterface.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const int kPageRole = Qt::UserRole + 1;
}

GvPreferenceDialog::GvPreferenceDialog(const QList<PreferenceItem*>& roots, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("preferences"));
    setWindowTitle(tr("Preferences"));
    _tree = new QTreeWidget(this);
    _tree->setHeaderHidden(true);
    _tree->setColumnCount(1);
    _stack = new QStackedWidget(this);
    auto* split = new QSplitter(this);
    split->addWidget(_tree);
    split->addWidget(_stack);
    split->setStretchFactor(1, 1);
    auto* buttons = new QDialogButtonBox(this);
    _ok = buttons->addButton(QDialogButtonBox::Ok);
    _cancel = buttons->addButton(QDialogButtonBox::Cancel);
    _defaults = buttons->addButton(QDialogButtonBox::RestoreDefaults);
    _defaults->setText(tr("&Defaults"));
    _helpButton = buttons->addButton(QDialogButtonBox::Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);

    for (PreferenceItem* root : roots)
        addPages(root, nullptr);
    _tree->expandAll();

    // Connected before the first row is made current below, so that the first page gets its widget
    // in the same way as the others.
    connect(_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { select(item); });
    connect(_ok, &QPushButton::clicked, this, &GvPreferenceDialog::ok);
    connect(_cancel, &QPushButton::clicked, this, &GvPreferenceDialog::reject);
    // Hooked to the signal rather than the button, so Escape and closing the window cancel the
    // pages too.
    connect(this, &QDialog::rejected, this, &GvPreferenceDialog::cancelPages);
    connect(_defaults, &QPushButton::clicked, this, [this]() {
        if (PreferencePageInterface* page = currentPage()) {
            page->defaults();
            page->updateContents();
        }
    });
    connect(_helpButton, &QPushButton::clicked, this, [this]() {
        if (PreferencePageInterface* page = currentPage())
            emit helpRequested(page->helpTag());
    });
    if (_tree->topLevelItemCount() > 0)
        _tree->setCurrentItem(_tree->topLevelItem(0));
    resize(720, 480);
}

// A page whose widget is gone with the dialog keeps its settings: the pages guard their widgets.
GvPreferenceDialog::~GvPreferenceDialog() = default;

void GvPreferenceDialog::addPages(PreferencePageInterface* page, QTreeWidgetItem* parent)
{
    // Siblings are walked by the loop and sub-pages by recursion. Meeting a page already in the
    // tree ends that chain, so pages linked in a ring cannot loop forever.
    for (; page && !_pages.contains(page); page = page->next()) {
        _pages.append(page);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(_tree);
        item->setText(0, page->title());
        // Cast to the interface before void*, because the readers cast back from void* to exactly
        // that type.
        item->setData(0, kPageRole, QVariant::fromValue(static_cast<void*>(page)));
        addPages(page->child(), item);
    }
}

PreferencePageInterface* GvPreferenceDialog::currentPage() const
{
    QTreeWidgetItem* item = _tree->currentItem();
    return item ? static_cast<PreferencePageInterface*>(item->data(0, kPageRole).value<void*>()) : nullptr;
}

void GvPreferenceDialog::showPage(PreferencePageInterface* page)
{
    for (QTreeWidgetItemIterator it(_tree); *it; ++it)
        if ((*it)->data(0, kPageRole).value<void*>() == page) {
            // Making the row current triggers select(), which does the rest.
            _tree->setCurrentItem(*it);
            return;
        }
}

void GvPreferenceDialog::select(QTreeWidgetItem* item)
{
    auto* page = item ? static_cast<PreferencePageInterface*>(item->data(0, kPageRole).value<void*>()) : nullptr;
    if (!page)
        return;
    const int i = _created.indexOf(page);
    // A page that returned no widget is found here as well, with a null entry, so createWidget()
    // is not called on it again.
    if (i >= 0) {
        if (_widgets.at(i))
            _stack->setCurrentWidget(_widgets.at(i));
        return;
    }
    QWidget* widget = page->createWidget(_stack);
    _created.append(page);
    _widgets.append(widget);
    if (widget) {
        _stack->addWidget(widget);
        _stack->setCurrentWidget(widget);
    }
    page->updateContents();
}

void GvPreferenceDialog::ok()
{
    for (PreferencePageInterface* page : std::as_const(_created))
        page->apply();
    // Set before applied() is emitted, so that a rejection arriving from there on no longer
    // cancels pages that were applied.
    _done = true;
    emit applied();
    accept();
}

void GvPreferenceDialog::cancelPages()
{
    if (_done)
        return;
    _done = true;
    for (PreferencePageInterface* page : std::as_const(_created))
        page->cancel();
}
