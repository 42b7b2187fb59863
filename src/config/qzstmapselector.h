#ifndef QZSTMAPSELECTOR_H
#define QZSTMAPSELECTOR_H

#include "gravik_export.h"

#include <QMap>
#include <QString>
#include <QWidget>

class QToolButton;
class QZMapTable;

// Edits a map of texts as rows of a two-column table (name, value), edited in place, with
// Add and Remove buttons at the right end of a row above the table.
class GRAVIK_EXPORT QZStMapSelector : public QWidget
{
    Q_OBJECT
public:
    QZStMapSelector(const QString& keyTitle, const QString& valueTitle, QWidget* parent = nullptr,
                    const char* name = nullptr);
    QZStMapSelector(const QString& keyTitle, const QString& valueTitle, const QMap<QString, QString>& map,
                    QWidget* parent = nullptr, const char* name = nullptr);

    // Appends one row per entry in name order (the rows already there stay); Remove is then
    // enabled exactly when the table has rows.
    void setMap(const QMap<QString, QString>& map);
    // The rows from top to bottom; a later row replaces an earlier one of the same name, and a
    // row never filled gives an empty name with an empty value.
    QMap<QString, QString> getMap() const;
    // Removes every row; the Remove button keeps its state.
    void clear();

    QZMapTable* table() const { return _table; }
    QToolButton* addButton() const { return _add; }
    QToolButton* removeButton() const { return _remove; }

protected slots:
    void add();
    void remove();
    void moveup();
    void movedown();

private:
    void build(const QString& keyTitle, const QString& valueTitle);
    // Exchanges the selected row with the one `step` rows away and selects it there.
    void move(int step);

    QToolButton* _add = nullptr;
    QToolButton* _remove = nullptr;
    QZMapTable* _table = nullptr;
};

#endif
