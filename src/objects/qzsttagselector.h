#ifndef QZSTTAGSELECTOR_H
#define QZSTTAGSELECTOR_H

#include "gravik_export.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

class QPoint;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QZStCheckTestedTagItem;
class QZStFile;
class QZStTestedTag;

// Tested tags ticked with check boxes: four tool buttons above a two-column tree. Each
// top-level row is a tag given to the selector, with its file key in column 1, and below it
// the rows of the tag's instrumentable child tags. The check boxes are the selection.
class GRAVIK_EXPORT QZStTagSelector : public QWidget
{
    Q_OBJECT
public:
    explicit QZStTagSelector(QWidget* parent = nullptr, const char* name = nullptr);
    QZStTagSelector(const QList<QZStTestedTag*>& tags, bool on, QWidget* parent, const char* name);

    // append(tag, on) for each tag, in list order.
    void setList(const QList<QZStTestedTag*>& tags, bool on);
    // A top-level row for the tag, checked when `on`, with child rows built checked; nothing
    // when the tag already has a row anywhere in the tree.
    void append(QZStTestedTag* tag, bool on);

    // Appends the tag of every row in state `on`, each row before its children.
    void getItems(QList<QZStTestedTag*>& tags, bool on);
    // The same tags' qualified names, each appended unless `names` holds it already.
    void getItems(QStringList& names, bool on);
    // The files all of whose top-level rows are in state `on`.
    void getFiles(QList<QZStFile*>& files, bool on);
    void getFiles(QStringList& paths, bool on);

    void setOnItems(bool on);
    void setOnItems(QList<QZStTestedTag*>& tags, bool on);
    void setOnItems(QStringList names, bool on);
    // Top-level rows whose tag's absolute path is listed; their children keep their state.
    void setOnFiles(QStringList paths, bool on);

    QTreeWidget* listView() const { return _list; }
    // The tool buttons, 0 to 3 from the left.
    QToolButton* button(int index) const { return _buttons.value(index); }

protected slots:
    void selectFile();
    void unselectFile();
    void selectAll();
    void selectNone();
    void openContextMenu(QTreeWidgetItem* item, const QPoint& point, int column);
    void updateButtonState(QTreeWidgetItem* current);

private:
    void init();
    void setOnFile(bool on);
    void rebuildListed();

    QTreeWidget* _list = nullptr;
    QList<QToolButton*> _buttons;
    // The tags that have a row, for the duplicate test of append(); rebuilt after rows go.
    QSet<QZStTestedTag*> _listed;
    bool _listedStale = false;
};

#endif
