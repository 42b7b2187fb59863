/*
 * Manages a list of paths shown as rows, with optional buttons, a context menu and in-place
 * renaming. Each row stores its path apart from the displayed text, which may be just the file
 * name, so the list queries read path() and not the cell. Paths from setList() and from the file
 * dialogs both go through additem(), which skips known ones and creates the row kind for the
 * selector mode. itemChanged() carries true after a dialog has added paths and false after rows
 * were deleted; setList() does not emit it.
 */
#include "qzpathbox.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The type number given at construction decides whether the cast is valid; null and items of other
// types give null.
QZPathBoxRow* asRow(QTreeWidgetItem* item)
{
    if (item && (item->type() == QZPathBox::PlainRtti || item->type() == QZPathBox::CheckRtti))
        return static_cast<QZPathBoxRow*>(item);
    return nullptr;
}

// Plain rows give null here, so the check operations pass over them.
QZPathBoxCheckItem* asCheckRow(QTreeWidgetItem* item)
{
    if (item && item->type() == QZPathBox::CheckRtti)
        return static_cast<QZPathBoxCheckItem*>(item);
    return nullptr;
}

// Routes the list view's in-place editing through the rows' rename operations.
class PathBoxDelegate : public QStyledItemDelegate
{
public:
    PathBoxDelegate(QTreeWidget* view) : QStyledItemDelegate(view), _view(view) {}

    // The view fills the editor from the cell after this call. startRename() therefore puts the
    // full path into the cell first, and the user edits that even when only the file name is
    // displayed.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        if (QZPathBoxRow* row = asRow(_view->itemFromIndex(index))) {
            row->startRename(index.column());
            // Marks this cell as having an uncommitted edit until setModelData() or
            // destroyEditor() clears it.
            _open = index;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The base class must write the typed text into the cell first, because okRename() reads
        // it from there.
        QStyledItemDelegate::setModelData(editor, model, index);
        if (QZPathBoxRow* row = asRow(_view->itemFromIndex(index)))
            row->okRename(index.column());
        // Marks the edit as committed, so destroyEditor() does not treat it as cancelled.
        _open = QPersistentModelIndex();
    }

    // After a commit _open is already cleared, and if the row was deleted during the edit it has
    // become invalid; in both cases no row is touched.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // An editor closed without committing was cancelled.
        if (_open.isValid() && _open == index) {
            _open = QPersistentModelIndex();
            if (QZPathBoxRow* row = asRow(_view->itemFromIndex(index)))
                row->cancelRename(index.column());
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    QTreeWidget* _view;
    // Persistent, so it follows the row when others are inserted or removed; mutable, because the
    // delegate overrides that set it are const.
    mutable QPersistentModelIndex _open;
};

} // namespace

// Writes the display form of a path into the cell: in FileNameOnly mode "/tmp/a.txt" shows as
// "a.txt". The path stored in the row is not changed.
void _changeItemText(QTreeWidgetItem* item, const QString& path, QZPathBox::DisplayMode mode)
{
    if (!item)
        return;
    if (mode == QZPathBox::FileNameOnly)
        item->setText(0, QFileInfo(path).fileName());
    else if (mode == QZPathBox::FullPath)
        item->setText(0, path);
}

// --- rows -------------------------------------------------------------------------------------

QZPathBoxRow::QZPathBoxRow(QTreeWidget* view, const QString& path, QZPathBox::DisplayMode mode,
                           bool added, int type)
    : QTreeWidgetItem(view, type), _path(path), _displayMode(mode), _added(added)
{
}

void QZPathBoxRow::setDisplayMode(QZPathBox::DisplayMode mode)
{
    _displayMode = mode;
    _changeItemText(this, _path, mode);
}

// Swaps the display form for the stored path. Read-only rows and other columns are left alone, and
// cancelRename() makes the same tests.
void QZPathBoxRow::startRename(int col)
{
    if (col == 0 && (flags() & Qt::ItemIsEditable))
        setText(0, _path);
}

void QZPathBoxRow::okRename(int col)
{
    // While this is set cancelRename() returns at once, so a cancel set off by the text change
    // below has no effect.
    _renaming = true;
    if (col == 0) {
        // The typed text becomes the path, and the cell then returns to its display form:
        // "/a/b.txt" is stored, but "b.txt" is shown in FileNameOnly mode.
        _path = text(0);
        _changeItemText(this, _path, _displayMode);
    }
    _renaming = false;
}

// The stored path was not touched by startRename(), so showing it again in the display mode undoes
// the edit.
void QZPathBoxRow::cancelRename(int col)
{
    if (_renaming || col != 0 || !(flags() & Qt::ItemIsEditable))
        return;
    _changeItemText(this, _path, _displayMode);
}

// Without a box to ask for its display mode, the row shows the full path.
QZPathBoxItem::QZPathBoxItem(QTreeWidget* view, QZPathBox* box, const QString& path, bool added)
    : QZPathBoxRow(view, path, box ? box->displayMode() : QZPathBox::FullPath, added, QZPathBox::PlainRtti)
{
}

QZPathBoxCheckItem::QZPathBoxCheckItem(QTreeWidget* view, QZPathBox* box, const QString& path, bool added)
    : QZPathBoxRow(view, path, box ? box->displayMode() : QZPathBox::FullPath, added, QZPathBox::CheckRtti)
{
    setFlags(flags() | Qt::ItemIsUserCheckable);
    // The cell shows a check box only once it has a check state, so an initial one is set.
    setCheckState(0, Qt::Unchecked);
}

// --- the box ----------------------------------------------------------------------------------

QZPathBox::QZPathBox(ButtonsMode buttons, SelectorMode selector, const QString& label, QWidget* parent,
                     const char* name, QZFileDialogMode mode)
    : QWidget(parent), _buttonsMode(buttons), _selectorMode(selector), _dialogMode(mode),
      _directory(QDir::currentPath())
{
    if (name)
        setObjectName(QString::fromLatin1(name));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    outer->addSpacing(2);

    if (!label.isEmpty())
        top->addWidget(new QLabel(label, this));

    if (buttons != NoButton) {
        top->addStretch();
        // Bit 1 gives separate buttons for files and directories. Without it, a single Add button
        // takes its icon and caption from the dialog mode.
        if (buttons & 1) {
            _addFilesButton = addToolButton(tr("Add Files"), GETPIX("new_xpm", new_xpm));
            connect(_addFilesButton, &QToolButton::clicked, this, &QZPathBox::add_file);
            top->addWidget(_addFilesButton);
            top->addSpacing(5);
            _addDirButton = addToolButton(tr("Add Directories"), GETPIX("icon2", icon2_xpm));
            connect(_addDirButton, &QToolButton::clicked, this, &QZPathBox::add_dir);
            top->addWidget(_addDirButton);
        } else {
            if (qzIsDirectoryMode(mode)) {
                _addIcon = GETPIX("icon2_xpm", icon2_xpm);
                _caption = tr("Select a Directory");
            } else {
                _addIcon = GETPIX("new_xpm", new_xpm);
                _caption = tr("Select Files");
            }
            _addButton = addToolButton(tr("Add"), _addIcon);
            connect(_addButton, &QToolButton::clicked, this, &QZPathBox::add);
            top->addWidget(_addButton);
        }
        // These two buttons need both CheckItems and a button mode other than NoButton.
        if (selector == CheckItems) {
            top->addSpacing(5);
            _selectAllButton = addToolButton(tr("Select All"), GETPIX("selectall_xpm", selectall_xpm));
            // Stays disabled while the list is empty; updateStateButton() enables it once there
            // are rows.
            _selectAllButton->setEnabled(false);
            connect(_selectAllButton, &QToolButton::clicked, this, &QZPathBox::selectAll);
            top->addWidget(_selectAllButton);
            top->addSpacing(5);
            _selectNoneButton = addToolButton(tr("Clear Selection"), GETPIX("unselectall_xpm", unselectall_xpm));
            _selectNoneButton->setEnabled(false);
            connect(_selectNoneButton, &QToolButton::clicked, this, &QZPathBox::selectNone);
            top->addWidget(_selectNoneButton);
        }
    }
    if (buttons & 2) {
        top->addSpacing(5);
        _removeButton = addToolButton(tr("Remove"), GETPIX("delete_xpm", delete_xpm));
        _removeButton->setEnabled(false);
        // remove() is overloaded, so the version without arguments has to be picked explicitly.
        connect(_removeButton, &QToolButton::clicked, this, qOverload<>(&QZPathBox::remove));
        top->addWidget(_removeButton);
        // With the window-wide context two boxes in one window would make Delete ambiguous,
        // so it acts on the box that holds the focus.
        _deleteAction = new QAction(this);
        _deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
        _deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(_deleteAction, &QAction::triggered, this, qOverload<>(&QZPathBox::remove));
        // The shortcut takes effect only once the action is attached to a widget.
        addAction(_deleteAction);
    }
    if (buttons & 4) {
        top->addSpacing(5);
        _moveUpButton = addToolButton(tr("Move Up"), GETPIX("uparrow", uparrow_xpm));
        connect(_moveUpButton, &QToolButton::clicked, this, &QZPathBox::moveup);
        top->addWidget(_moveUpButton);
        top->addSpacing(5);
        _moveDownButton = addToolButton(tr("Move Down"), GETPIX("downarrow", downarrow_xpm));
        connect(_moveDownButton, &QToolButton::clicked, this, &QZPathBox::movedown);
        top->addWidget(_moveDownButton);
    }

    _listView = new QTreeWidget(this);
    _listView->setColumnCount(1);
    _listView->setHeaderLabels({tr("Items")});
    _listView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    _listView->setHeaderHidden(true);
    // Rows stay in the order in which they were added or moved; sorting would override the move
    // buttons.
    _listView->setSortingEnabled(false);
    _listView->setRootIsDecorated(false);
    _listView->setItemDelegate(new PathBoxDelegate(_listView));
    _listView->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events arrive at the viewport, not at the tree widget itself, so the filter has to sit
    // there.
    _listView->viewport()->installEventFilter(this);
    outer->addWidget(_listView);

    connect(_listView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { updateCheck(item); });
    connect(_listView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        openContextMenu(_listView->itemAt(pos), _listView->viewport()->mapToGlobal(pos), 0);
    });
}

QToolButton* QZPathBox::addToolButton(const QString& text, const QPixmap& pixmap)
{
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setToolTip(text);
    b->setIcon(QIcon(pixmap));
    // Shows the pixmap at its own size; a null pixmap keeps the style's default.
    if (!pixmap.isNull())
        b->setIconSize(pixmap.size());
    return b;
}

bool QZPathBox::eventFilter(QObject* watched, QEvent* event)
{
    // A click beside all rows is a click on no row (the list view reports only clicks on rows).
    if (watched == _listView->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // In ExclusiveCheckItems mode this leaves no row checked; in other modes updateCheck()
        // does nothing.
        if (me->button() == Qt::LeftButton && !_listView->itemAt(me->position().toPoint()))
            updateCheck(nullptr);
    }
    return QWidget::eventFilter(watched, event);
}

// Appends a row for each path not yet listed and refreshes the buttons. The added flag is stored
// in the row and later selects it for getAddedList().
void QZPathBox::additem(const QStringList& paths, bool added)
{
    const QStringList current = getList();
    for (const QString& given : paths) {
        if (current.contains(given))
            continue;
        const QString path = QDir::toNativeSeparators(given);
        // The native form is tested as well: on Windows "C:/a" becomes "C:\a" and is skipped if
        // that row was already there.
        if (path != given && current.contains(path))
            continue;
        QZPathBoxRow* row = nullptr;
        if (_selectorMode == PlainItems)
            row = new QZPathBoxItem(_listView, this, path, added);
        else if (_selectorMode == CheckItems || _selectorMode == ExclusiveCheckItems)
            row = new QZPathBoxCheckItem(_listView, this, path, added);
        // A selector mode other than the three handled above creates no row.
        if (!row)
            continue;
        // The row's constructor only stores the path, so the cell stays empty until this call.
        _changeItemText(row, path, _displayMode);
        if (_itemsRenameable)
            row->setFlags(row->flags() | Qt::ItemIsEditable);
        else
            row->setFlags(row->flags() & ~Qt::ItemIsEditable);
    }
    updateStateButton();
}

void QZPathBox::setList(const QStringList& paths)
{
    // Deletes the old rows along with their check marks and added flags; the new rows count as not
    // added.
    _listView->clear();
    additem(paths, false);
}

QStringList QZPathBox::getList() const
{
    QStringList list;
    for (int i = 0; i < _listView->topLevelItemCount(); ++i) {
        if (QZPathBoxRow* row = asRow(_listView->topLevelItem(i)))
            list << row->path();
    }
    return list;
}

// Returns the check rows whose state equals on, in row order. Plain rows appear in neither the
// checked nor the unchecked list.
QStringList QZPathBox::getchecked(bool on) const
{
    QStringList list;
    for (int i = 0; i < _listView->topLevelItemCount(); ++i) {
        QZPathBoxCheckItem* row = asCheckRow(_listView->topLevelItem(i));
        if (row && row->isOn() == on)
            list << row->path();
    }
    return list;
}

QStringList QZPathBox::getAddedList() const
{
    QStringList list;
    for (int i = 0; i < _listView->topLevelItemCount(); ++i) {
        QZPathBoxRow* row = asRow(_listView->topLevelItem(i));
        if (row && row->isAdded())
            list << row->path();
    }
    return list;
}

// Goes by the highlighted selection, which is independent of the check marks.
QStringList QZPathBox::getSelected() const
{
    QStringList list;
    for (int i = 0; i < _listView->topLevelItemCount(); ++i) {
        QZPathBoxRow* row = asRow(_listView->topLevelItem(i));
        if (row && row->isSelected())
            list << row->path();
    }
    return list;
}

// Rows whose path is not in the list keep their state. The match is on the exact stored path, not
// on the displayed text.
void QZPathBox::setOn(const QStringList& paths, bool on)
{
    for (int i = 0; i < _listView->topLevelItemCount(); ++i) {
        QZPathBoxCheckItem* row = asCheckRow(_listView->topLevelItem(i));
        if (row && paths.contains(row->path()))
            row->setOn(on);
    }
}

QTreeWidgetItem* QZPathBox::last() const
{
    const int n = _listView->topLevelItemCount();
    return n > 0 ? _listView->topLevelItem(n - 1) : nullptr;
}

// Deletes the given rows, then makes a neighbour current: the row below the last one deleted or,
// at the end of the list, the one above. Removing B and C from A, B, C, D makes D current;
// removing D alone makes C current.
void QZPathBox::remove(const QList<QTreeWidgetItem*>& items)
{
    QTreeWidgetItem* below = nullptr;
    QTreeWidgetItem* above = nullptr;
    bool deleted = false;
    for (QTreeWidgetItem* item : items) {
        const int index = _listView->indexOfTopLevelItem(item);
        // Skips anything that is not a top-level row of this list.
        if (index < 0)
            continue;
        // Both neighbours are looked up again before each deletion, so after the loop neither
        // points to a deleted row.
        below = _listView->topLevelItem(index + 1);
        above = index > 0 ? _listView->topLevelItem(index - 1) : nullptr;
        // Deleting an item also takes it out of its view.
        delete item;
        deleted = true;
    }
    if (!deleted)
        return;
    emit itemChanged(false);
    if (QTreeWidgetItem* next = below ? below : above)
        _listView->setCurrentItem(next);
}

void QZPathBox::remove()
{
    // The rows are gathered before any is deleted, since deleting inside this loop would shift the
    // indexes it runs over.
    QList<QTreeWidgetItem*> selected;
    for (int i = 0; i < _listView->topLevelItemCount(); ++i) {
        if (_listView->topLevelItem(i)->isSelected())
            selected << _listView->topLevelItem(i);
    }
    remove(selected);
    updateStateButton();
}

// The mode is kept for rows added later and passed to the present ones, each of which holds its
// own copy for renaming.
void QZPathBox::setDisplayMode(DisplayMode mode)
{
    _displayMode = mode;
    for (int i = 0; i < _listView->topLevelItemCount(); ++i) {
        if (QZPathBoxRow* row = asRow(_listView->topLevelItem(i)))
            row->setDisplayMode(mode);
    }
}

// Removing and checking need at least one row, moving at least two. A button that the mode left
// out is a null pointer, hence the tests.
void QZPathBox::updateStateButton()
{
    const int rows = _listView->topLevelItemCount();
    if (_removeButton)
        _removeButton->setEnabled(rows >= 1);
    if (_selectorMode == CheckItems) {
        if (_selectAllButton)
            _selectAllButton->setEnabled(rows >= 1);
        if (_selectNoneButton)
            _selectNoneButton->setEnabled(rows >= 1);
    }
    if (_moveUpButton)
        _moveUpButton->setEnabled(rows >= 2);
    if (_moveDownButton)
        _moveDownButton->setEnabled(rows >= 2);
}

void QZPathBox::add()
{
    if (qzIsFileMode(_dialogMode))
        add_file();
    else if (qzIsDirectoryMode(_dialogMode))
        add_dir();
    updateStateButton();
}

void QZPathBox::add_file()
{
    _caption = tr("Select Files");
    // Qt expects several filters in one string separated by ";;".
    const QStringList files = QFileDialog::getOpenFileNames(this, _caption, _directory,
                                                            _filters.join(QStringLiteral(";;")), nullptr,
                                                            QFileDialog::DontUseNativeDialog);
    // An empty list means the dialog was cancelled; nothing changes and no signal is sent.
    if (files.isEmpty())
        return;
    // This is the path of the first chosen file; given it as a start, the dialog opens in that
    // file's folder next time.
    _directory = QFileInfo(files.first()).absoluteFilePath();
    additem(files, true);
    emit itemChanged(true);
    updateStateButton();
}

void QZPathBox::add_dir()
{
    _caption = tr("Select a Directory");
    QString dir = QFileDialog::getExistingDirectory(this, _caption, _directory,
                                                    QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (dir.isEmpty())
        return;
    _directory = QFileInfo(dir).absoluteFilePath();
    // The root keeps its separator: it is the whole path.
    if (dir.size() > 1 && dir.endsWith(QDir::separator()))
        dir.chop(1);
    // additem() compares plain strings, so "/a/b/" has to arrive as "/a/b" to match a row that
    // already holds it.
    additem({dir}, true);
    emit itemChanged(true);
    updateStateButton();
}

void QZPathBox::selectAll()
{
    for (int i = 0; i < _listView->topLevelItemCount(); ++i) {
        if (QZPathBoxCheckItem* row = asCheckRow(_listView->topLevelItem(i)))
            row->setOn(true);
    }
}

void QZPathBox::selectNone()
{
    for (int i = 0; i < _listView->topLevelItemCount(); ++i) {
        if (QZPathBoxCheckItem* row = asCheckRow(_listView->topLevelItem(i)))
            row->setOn(false);
    }
}

// Moves the current row up by shifting its upper neighbour: with B current in A, B, C, A is taken
// out and put back at index 1, giving B, A, C. The current row never leaves the view, so it stays
// current.
void QZPathBox::moveup()
{
    QTreeWidgetItem* current = _listView->currentItem();
    const int index = _listView->indexOfTopLevelItem(current);
    // Covers the first row as well as an index of -1 when there is no current row.
    if (index <= 0)
        return;
    // The row above goes behind the current row.
    QTreeWidgetItem* above = _listView->takeTopLevelItem(index - 1);
    _listView->insertTopLevelItem(index, above);
}

void QZPathBox::movedown()
{
    QTreeWidgetItem* current = _listView->currentItem();
    const int index = _listView->indexOfTopLevelItem(current);
    if (index < 0 || index + 1 >= _listView->topLevelItemCount())
        return;
    // Here the current row itself is taken out, which loses its selection, so the state is saved
    // first. With B current in A, B, C, taking it leaves A, C and inserting at index 2 gives A, C,
    // B.
    const bool selected = current->isSelected();
    _listView->takeTopLevelItem(index);
    _listView->insertTopLevelItem(index + 1, current);
    _listView->setCurrentItem(current);
    // setCurrentItem() also selects the row, so a row that was not selected before is deselected
    // again.
    current->setSelected(selected);
}

void QZPathBox::updateCheck(QTreeWidgetItem* item)
{
    if (_selectorMode != ExclusiveCheckItems)
        return;
    // Clearing every row first keeps at most one checked. A click on the row already checked
    // leaves it checked, and a null item leaves none.
    selectNone();
    if (QZPathBoxCheckItem* row = asCheckRow(item))
        row->setOn(true);
}

void QZPathBox::openContextMenu(QTreeWidgetItem*, const QPoint& globalPos, int)
{
    // An empty list gets no menu, and neither does a directory mode, in which switchMode() refuses
    // to change the display.
    if (_listView->topLevelItemCount() < 1 || qzIsDirectoryMode(_dialogMode))
        return;
    QMenu menu(this);
    QAction* fileNames = menu.addAction(tr("Display Only File Name"));
    fileNames->setCheckable(true);
    fileNames->setChecked(_displayMode == FileNameOnly);
    connect(fileNames, &QAction::triggered, this, &QZPathBox::switchMode);
    if (_selectorMode == CheckItems) {
        menu.addSeparator();
        connect(menu.addAction(tr("Select All")), &QAction::triggered, this, &QZPathBox::selectAll);
        connect(menu.addAction(tr("Clear Selection")), &QAction::triggered, this, &QZPathBox::selectNone);
    }
    // Runs until the menu closes, so the menu can live on the stack.
    menu.exec(globalPos);
}

void QZPathBox::switchMode()
{
    if (qzIsDirectoryMode(_dialogMode))
        return;
    // Any mode other than FullPath switches back to FullPath.
    setDisplayMode(_displayMode == FullPath ? FileNameOnly : FullPath);
}
