#ifndef QZLISTBOX_H
#define QZLISTBOX_H

#include "gravik_export.h"

#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// A labelled, editable list of unique strings with push buttons to add by name, remove, move
// and check all. The items list mirrors the rows' texts in row order.
class GRAVIK_EXPORT QZListBox : public QWidget
{
    Q_OBJECT
public:
    // 0: plain rows; any other value: check rows; 1 also allows "Select All" / "Select None".
    enum SelectorMode { PlainRows = 0, CheckRowsWithButtons = 1, CheckRows = 2 };
    // Bit mask: 1 "Add..." and "Remove"; 4 "Up" and "Down"; 16 "Select All" and "Select None"
    // (selector mode 1 only).
    enum ButtonMode { NoButtons = 0, AddRemove = 1, Moves = 4, SelectButtons = 16, AllButtons = 31 };

    explicit QZListBox(const QString& label = QString(), SelectorMode selector = PlainRows,
                       ButtonMode buttons = AllButtons, QWidget* parent = nullptr, const char* name = nullptr);

    QTreeWidget* additem(const QStringList& texts);
    void setList(const QStringList& texts);
    void setChecked(const QStringList& texts);
    QStringList getchecked() const;
    QStringList getList() const { return _items; }
    QTreeWidgetItem* last() const;
    void updateButtonState();

    QTreeWidget* listView() const { return _listView; }
    SelectorMode selectorMode() const { return _selectorMode; }
    QPushButton* addButton() const { return _addButton; }
    QPushButton* removeButton() const { return _removeButton; }
    QPushButton* upButton() const { return _upButton; }
    QPushButton* downButton() const { return _downButton; }
    QPushButton* selectAllButton() const { return _selectAllButton; }
    QPushButton* selectNoneButton() const { return _selectNoneButton; }

protected slots:
    void add();
    void remove();
    void movedown();
    void moveup();
    void selectAll();
    void selectNone();

private:
    QTreeWidgetItem* newRow(const QString& text, bool check, bool on);
    void swapRows(int upper);

    QPushButton* _addButton = nullptr;
    QPushButton* _removeButton = nullptr;
    QPushButton* _upButton = nullptr;
    QPushButton* _downButton = nullptr;
    QPushButton* _selectAllButton = nullptr;
    QPushButton* _selectNoneButton = nullptr;
    QTreeWidget* _listView = nullptr;
    QPixmap _addIcon;
    SelectorMode _selectorMode;
    QStringList _items;
};

#endif
