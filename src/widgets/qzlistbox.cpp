/*
 * Shows a list of distinct texts, with optional check boxes, beside a column of buttons. _items
 * holds the row texts in view order and serves the duplicate tests and the button states, so code
 * that adds, removes or moves a row has to change the view and _items together. Remove, Up and
 * Down act on the current row. Check marks are a state apart from row selection.
 */
#include "qzlistbox.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A row that was never given a check state holds no data for this role; checkState alone would
// report Unchecked for it too.
bool isCheckRow(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::CheckStateRole).isValid();
}

} // namespace

QZListBox::QZListBox(const QString& label, SelectorMode selector, ButtonMode buttons, QWidget* parent,
                     const char* name)
    : QWidget(parent), _selectorMode(selector)
{
    if (name)
        setObjectName(QString::fromLatin1(name));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);

    _listView = new QTreeWidget(this);
    _listView->setColumnCount(1);
    _listView->setHeaderLabels({tr("Items")});
    _listView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    _listView->setHeaderHidden(true);
    _listView->setSortingEnabled(false);
    _listView->setRootIsDecorated(false);

    row->addSpacing(10);
    auto* left = new QVBoxLayout;
    auto* title = new QLabel(label, this);
    title->setBuddy(_listView);
    left->addWidget(title);
    left->addSpacing(5);
    left->addWidget(_listView);
    left->addSpacing(5);
    row->addLayout(left);
    row->addSpacing(20);
    auto* right = new QVBoxLayout;
    right->addSpacing(30);
    row->addLayout(right);

    // The buttons stand in the order of the calls below. Those not asked for are not created,
    // hence the pointer tests in updateButtonState.
    auto addButton = [this, right](const QString& text, const QPixmap& pixmap, bool spaceAfter) {
        auto* b = new QPushButton(text, this);
        if (!pixmap.isNull())
            b->setIcon(QIcon(pixmap));
        right->addWidget(b);
        if (spaceAfter)
            right->addSpacing(10);
        return b;
    };

    if (buttons & AddRemove) {
        _addIcon = GETPIX("new_xpm", new_xpm);
        _addButton = addButton(tr("Add..."), _addIcon, true);
        connect(_addButton, &QPushButton::clicked, this, &QZListBox::add);
    }
    if (selector == CheckRowsWithButtons && (buttons & SelectButtons)) {
        _selectAllButton = addButton(tr("Select All"), QPixmap(), true);
        _selectAllButton->setEnabled(false);
        connect(_selectAllButton, &QPushButton::clicked, this, &QZListBox::selectAll);
        _selectNoneButton = addButton(tr("Select None"), QPixmap(), true);
        _selectNoneButton->setEnabled(false);
        connect(_selectNoneButton, &QPushButton::clicked, this, &QZListBox::selectNone);
    }
    if (buttons & AddRemove) {
        _removeButton = addButton(tr("Remove"), GETPIX("delete_xpm", delete_xpm), true);
        connect(_removeButton, &QPushButton::clicked, this, &QZListBox::remove);
    }
    if (buttons & Moves) {
        _upButton = addButton(tr("Up"), GETPIX("uparrow", uparrow_xpm), true);
        connect(_upButton, &QPushButton::clicked, this, &QZListBox::moveup);
        _downButton = addButton(tr("Down"), GETPIX("downarrow", downarrow_xpm), false);
        connect(_downButton, &QPushButton::clicked, this, &QZListBox::movedown);
    }
    right->addStretch();
    updateButtonState();
}

// Appends to the view and to _items in step. It does not look for duplicates itself, so its
// callers test _items first. Without check no check state is set, which is how isCheckRow
// recognises a plain row.
QTreeWidgetItem* QZListBox::newRow(const QString& text, bool check, bool on)
{
    auto* item = new QTreeWidgetItem(_listView);
    item->setText(0, text);
    if (check) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    _items.append(text);
    return item;
}

QTreeWidget* QZListBox::additem(const QStringList& texts)
{
    for (const QString& text : texts) {
        // _items grows during the loop, so repeats within texts are caught as well: a, b, a gives
        // two rows.
        if (_items.contains(text))
            continue;
        newRow(text, _selectorMode != PlainRows, false);
    }
    updateButtonState();
    return _listView;
}

void QZListBox::setList(const QStringList& texts)
{
    // Both are emptied together; texts left in _items would make additem skip them. Earlier check
    // marks are lost.
    _listView->clear();
    _items.clear();
    additem(texts);
}

// Only sets check marks; rows not named keep their state. A text not yet listed is appended as a
// checked row, while a listed plain row is left as it is.
void QZListBox::setChecked(const QStringList& texts)
{
    for (const QString& text : texts) {
        if (_items.contains(text)) {
            const auto found = _listView->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive, 0);
            if (!found.isEmpty() && isCheckRow(found.first()))
                found.first()->setCheckState(0, Qt::Checked);
        } else {
            newRow(text, true, true);
        }
    }
}

QStringList QZListBox::getchecked() const
{
    QStringList checked;
    for (int i = 0; i < _listView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = _listView->topLevelItem(i);
        if (isCheckRow(item) && item->checkState(0) == Qt::Checked)
            checked << item->text(0);
    }
    return checked;
}

QTreeWidgetItem* QZListBox::last() const
{
    const int n = _listView->topLevelItemCount();
    return n > 0 ? _listView->topLevelItem(n - 1) : nullptr;
}

void QZListBox::updateButtonState()
{
    // Removing needs one row, moving needs two: with a single row Remove is enabled while Up and
    // Down are not.
    const int n = _items.size();
    if (_removeButton)
        _removeButton->setEnabled(n > 0);
    if (_selectorMode == CheckRowsWithButtons) {
        if (_selectAllButton)
            _selectAllButton->setEnabled(n > 0);
        if (_selectNoneButton)
            _selectNoneButton->setEnabled(n > 0);
    }
    if (_upButton)
        _upButton->setEnabled(n > 1);
    if (_downButton)
        _downButton->setEnabled(n > 1);
}

void QZListBox::add()
{
    const QString text = QInputDialog::getText(this, tr("Enter a Name"), QString(), QLineEdit::Normal, QString());
    // A cancelled dialog returns an empty text, so cancel, empty input and a text already listed
    // all leave the list unchanged. Check rows added here start checked, those from additem
    // unchecked.
    if (!text.isEmpty() && !_items.contains(text)) {
        QTreeWidgetItem* item = newRow(text, _selectorMode != PlainRows, true);
        _listView->setCurrentItem(item);
    }
    updateButtonState();
}

void QZListBox::remove()
{
    QTreeWidgetItem* current = _listView->currentItem();
    if (!current || !current->isSelected())
        return;
    const int index = _listView->indexOfTopLevelItem(current);
    if (index < 0)
        return;
    // Texts in _items are unique, so the first match is this row's entry. It is looked up while
    // the row still exists to supply its text.
    _items.removeAt(_items.indexOf(current->text(0)));
    delete current;
    // The row that moved into the gap becomes current, or else the new last row: of A, B, C,
    // removing B leads to C and removing C leads to B.
    const int n = _listView->topLevelItemCount();
    if (index < n)
        _listView->setCurrentItem(_listView->topLevelItem(index));
    else if (index > 0)
        _listView->setCurrentItem(_listView->topLevelItem(index - 1));
    updateButtonState();
}

// Exchanges the rows at upper and upper + 1, in the view and in the items list.
void QZListBox::swapRows(int upper)
{
    // Taking a row out can change the current row and its selection, so both are noted here and
    // restored at the end. Row upper + 1 must exist. With A, B, C and upper 1, B is taken and put
    // back at 2, giving A, C, B.
    QTreeWidgetItem* current = _listView->currentItem();
    const bool selected = current && current->isSelected();
    _items.swapItemsAt(upper, upper + 1);
    QTreeWidgetItem* row = _listView->takeTopLevelItem(upper);
    _listView->insertTopLevelItem(upper + 1, row);
    if (current) {
        _listView->setCurrentItem(current);
        current->setSelected(selected);
    }
}

void QZListBox::moveup()
{
    // Without a current row the index is -1, and the first row has 0; neither is moved.
    const int index = _listView->indexOfTopLevelItem(_listView->currentItem());
    if (index > 0)
        swapRows(index - 1);
}

void QZListBox::movedown()
{
    const int index = _listView->indexOfTopLevelItem(_listView->currentItem());
    if (index >= 0 && index + 1 < _listView->topLevelItemCount())
        swapRows(index);
}

// Sets check marks, not the row selection; plain rows are skipped.
void QZListBox::selectAll()
{
    for (int i = 0; i < _listView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = _listView->topLevelItem(i);
        if (isCheckRow(item))
            item->setCheckState(0, Qt::Checked);
    }
}

void QZListBox::selectNone()
{
    for (int i = 0; i < _listView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = _listView->topLevelItem(i);
        if (isCheckRow(item))
            item->setCheckState(0, Qt::Unchecked);
    }
}
