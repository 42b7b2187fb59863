/*
 * Lets the user edit a string map as table rows, the table itself being the sole store. setMap()
 * writes entries into cells and getMap() builds a fresh map from them, so no copy of the map has
 * to be kept in step. Rows may share a name or be empty while editing; such cases are settled when
 * the map is read.
 */
#include "qzstmapselector.h"

#include "qzmaptable.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QTableWidgetItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A row made by add() has no items until a cell is filled, so a missing item reads as an empty
// text.
QString cellText(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

QZStMapSelector::QZStMapSelector(const QString& keyTitle, const QString& valueTitle, QWidget* parent,
                                 const char* name)
    : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    build(keyTitle, valueTitle);
}

// Delegates first, because setMap() needs the table and the Remove button that build() creates.
QZStMapSelector::QZStMapSelector(const QString& keyTitle, const QString& valueTitle,
                                 const QMap<QString, QString>& map, QWidget* parent, const char* name)
    : QZStMapSelector(keyTitle, valueTitle, parent, name)
{
    setMap(map);
}

void QZStMapSelector::build(const QString& keyTitle, const QString& valueTitle)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch();
    _add = new QToolButton(this);
    _add->setIcon(GETPIX("new_xpm", new_xpm));
    _add->setText(tr("Add", "Menu Item Text"));
    _add->setToolTip(_add->text());
    row->addWidget(_add);
    row->addSpacing(5);
    _remove = new QToolButton(this);
    _remove->setIcon(GETPIX("delete_xpm", delete_xpm));
    _remove->setText(tr("Remove", "Menu Item Text"));
    _remove->setToolTip(_remove->text());
    _remove->setEnabled(false);
    row->addWidget(_remove);
    row->addSpacing(5);
    layout->addLayout(row);
    layout->addSpacing(2);
    _table = new QZMapTable(this);
    _table->setSelectionMode(QAbstractItemView::SingleSelection);
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setHorizontalHeaderLabels({keyTitle, valueTitle});
    layout->addWidget(_table);
    connect(_add, &QToolButton::clicked, this, &QZStMapSelector::add);
    connect(_remove, &QToolButton::clicked, this, &QZStMapSelector::remove);
}

void QZStMapSelector::setMap(const QMap<QString, QString>& map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // The row has to exist before items can be set in it; r is the old count, hence the index
        // of the new last row.
        const int r = _table->rowCount();
        _table->insertRow(r);
        _table->setItem(r, 0, new QTableWidgetItem(it.key()));
        _table->setItem(r, 1, new QTableWidgetItem(it.value()));
    }
    _remove->setEnabled(_table->rowCount() > 0);
}

// Rows (a, 1), (b, 2), (a, 3) give a=3 and b=2. The result is sorted by name, so the order of rows
// matters just for deciding between equal names.
QMap<QString, QString> QZStMapSelector::getMap() const
{
    QMap<QString, QString> map;
    for (int r = 0; r < _table->rowCount(); ++r)
        map.insert(cellText(_table, r, 0), cellText(_table, r, 1));
    return map;
}

void QZStMapSelector::clear()
{
    while (_table->rowCount() > 0)
        _table->removeRow(0);
}

void QZStMapSelector::add()
{
    _table->insertRow(_table->rowCount());
    _remove->setEnabled(true);
}

void QZStMapSelector::remove()
{
    // The current row is -1 when there is none; nothing is removed then, but the button is still
    // brought in line with the table.
    const int r = _table->currentRow();
    if (r >= 0)
        _table->removeRow(r);
    _remove->setEnabled(_table->rowCount() > 0);
}

void QZStMapSelector::moveup()
{
    move(-1);
}

void QZStMapSelector::movedown()
{
    move(1);
}

// Goes by the selection, not by the current row as remove() does. A step past either end is
// ignored: from row 0, -1 leads to -1 and returns.
void QZStMapSelector::move(int step)
{
    if (_table->rowCount() < 2)
        return;
    const QModelIndexList selected = _table->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int from = selected.first().row();
    const int to = from + step;
    if (to < 0 || to >= _table->rowCount())
        return;
    // Both items are taken out before either is put back, since setItem() deletes an item it
    // replaces, while takeItem() hands over ownership. A cell never filled yields null and leaves
    // its new place empty.
    for (int c = 0; c < 2; ++c) {
        QTableWidgetItem* a = _table->takeItem(from, c);
        QTableWidgetItem* b = _table->takeItem(to, c);
        _table->setItem(from, c, b);
        _table->setItem(to, c, a);
    }
    _table->selectRow(to);
}
