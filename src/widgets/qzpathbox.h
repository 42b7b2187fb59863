#ifndef QZPATHBOX_H
#define QZPATHBOX_H

#include "gravik_export.h"
#include "qzfiledialogmode.h"

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QWidget>

class QAction;
class QPoint;
class QToolButton;
class QTreeWidget;
class QZPathBox;

// An editable list of file and directory paths: an optional title, a row of tool buttons chosen
// at construction and a one-column list with one row per path. A path already listed is refused.
class GRAVIK_EXPORT QZPathBox : public QWidget
{
    Q_OBJECT
public:
    // Bit mask: any non-zero value gives the add button(s); 1 makes them "Add Files" and
    // "Add Directories"; 2 adds "Remove" and the Delete key; 4 adds "Move Up" and "Move Down".
    enum ButtonsMode { NoButton = 0, SingleWithoutMoves = 2, Single = 6, Multi = 3, MultiWithMoves = 7 };
    enum SelectorMode { PlainItems = 1, CheckItems = 2, ExclusiveCheckItems = 4 };
    enum DisplayMode { FileNameOnly = 0, FullPath = 1 };
    // Row types (QTreeWidgetItem::type()).
    enum { PlainRtti = 1001, CheckRtti = 1002 };

    explicit QZPathBox(ButtonsMode buttons = Single, SelectorMode selector = PlainItems,
                       const QString& label = QString(), QWidget* parent = nullptr,
                       const char* name = nullptr,
                       QZFileDialogMode mode = QZFileDialogMode::ExistingFiles);

    void setFilters(const QStringList& filters) { _filters = filters; }
    void setDirectory(const QString& dir) { _directory = dir; }
    QString directory() const { return _directory; }

    void additem(const QStringList& paths, bool added);
    void setList(const QStringList& paths);
    QStringList getList() const;
    QStringList getchecked(bool on) const;
    QStringList getAddedList() const;
    QStringList getSelected() const;
    void setOn(const QStringList& paths, bool on);
    QTreeWidgetItem* last() const;
    void remove(const QList<QTreeWidgetItem*>& items);
    void setDisplayMode(DisplayMode mode);
    DisplayMode displayMode() const { return _displayMode; }
    void updateStateButton();

    ButtonsMode buttonsMode() const { return _buttonsMode; }
    SelectorMode selectorMode() const { return _selectorMode; }
    QZFileDialogMode dialogMode() const { return _dialogMode; }
    bool itemsRenameable() const { return _itemsRenameable; }

    QTreeWidget* listView() const { return _listView; }
    QToolButton* addButton() const { return _addButton; }
    QToolButton* addFilesButton() const { return _addFilesButton; }
    QToolButton* addDirButton() const { return _addDirButton; }
    QToolButton* removeButton() const { return _removeButton; }
    QToolButton* selectAllButton() const { return _selectAllButton; }
    QToolButton* selectNoneButton() const { return _selectNoneButton; }
    QToolButton* moveUpButton() const { return _moveUpButton; }
    QToolButton* moveDownButton() const { return _moveDownButton; }
    // The Delete key; it acts on the box that holds the keyboard focus.
    QAction* deleteAction() const { return _deleteAction; }

public slots:
    void add();
    void add_file();
    void add_dir();
    void selectAll();
    void selectNone();
    void remove();
    void movedown();
    void moveup();
    void updateCheck(QTreeWidgetItem* item);
    void openContextMenu(QTreeWidgetItem* item, const QPoint& globalPos, int column);
    void switchMode();

signals:
    // true after an add dialog returned paths, false after rows were removed.
    void itemChanged(bool added);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addToolButton(const QString& text, const QPixmap& pixmap);

    ButtonsMode _buttonsMode;
    SelectorMode _selectorMode;
    bool _itemsRenameable = false;
    QToolButton* _addButton = nullptr;
    QToolButton* _addFilesButton = nullptr;
    QToolButton* _addDirButton = nullptr;
    QToolButton* _removeButton = nullptr;
    QToolButton* _selectAllButton = nullptr;
    QToolButton* _selectNoneButton = nullptr;
    QToolButton* _moveUpButton = nullptr;
    QToolButton* _moveDownButton = nullptr;
    QAction* _deleteAction = nullptr;
    QTreeWidget* _listView = nullptr;
    QPixmap _addIcon;
    QStringList _filters;
    QZFileDialogMode _dialogMode;
    QString _caption;
    QString _directory;
    DisplayMode _displayMode = FullPath;
};

// Sets column 0 of item to the file name of path (FileNameOnly) or to path (FullPath);
// any other mode leaves it unchanged.
GRAVIK_EXPORT void _changeItemText(QTreeWidgetItem* item, const QString& path, QZPathBox::DisplayMode mode);

// What both kinds of path-box rows carry: the stored full path, the display mode, and whether
// the row came in through the box's add dialogs or an additem(..., true).
class GRAVIK_EXPORT QZPathBoxRow : public QTreeWidgetItem
{
public:
    QString path() const { return _path; }
    void setPath(const QString& path) { _path = path; }
    QZPathBox::DisplayMode displayMode() const { return _displayMode; }
    void setDisplayMode(QZPathBox::DisplayMode mode);
    bool isAdded() const { return _added; }
    bool isRenaming() const { return _renaming; }
    int rtti() const { return type(); }

    // In-place renaming of column 0 (only for rows flagged editable): the editor opens on the
    // full path, and the accepted text becomes the path.
    virtual void startRename(int col);
    virtual void okRename(int col);
    virtual void cancelRename(int col);

protected:
    QZPathBoxRow(QTreeWidget* view, const QString& path, QZPathBox::DisplayMode mode, bool added, int type);

private:
    QString _path;
    QZPathBox::DisplayMode _displayMode;
    bool _renaming = false;
    bool _added;
};

// A plain path row (type 1001).
class GRAVIK_EXPORT QZPathBoxItem : public QZPathBoxRow
{
public:
    QZPathBoxItem(QTreeWidget* view, QZPathBox* box, const QString& path, bool added);
};

// A check-box path row (type 1002), created unchecked.
class GRAVIK_EXPORT QZPathBoxCheckItem : public QZPathBoxRow
{
public:
    QZPathBoxCheckItem(QTreeWidget* view, QZPathBox* box, const QString& path, bool added);
    bool isOn() const { return checkState(0) == Qt::Checked; }
    void setOn(bool on) { setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
};

#endif
