#ifndef QZPROPERTYTABLEMAPWIDGET_H
#define QZPROPERTYTABLEMAPWIDGET_H

#include "gravik_export.h"
#include "qzpropertywidget.h"

#include <QMap>
#include <QVariant>

class QLineEdit;
class QZPropertyTableMap;

// The editor of a table-map setting: a read-only line showing the pairs, a "..." button that
// opens the two-column table and the reset button. The value changes only through the table
// and the reset button.
class GRAVIK_EXPORT QZPropertyTableMapWidget : public QZPropertyWidget
{
    Q_OBJECT
public:
    QZPropertyTableMapWidget(QZPropertyTableMap* property, QWidget* parent = nullptr, const char* name = nullptr);

    QLineEdit* lineEdit() const { return _lineEdit; }

public slots:
    void update(const QVariant& value) override;
    void commit(const QMap<QString, QVariant>& map);
    // Entries "name=value"; a later name replaces an earlier one.
    void commit(const QStringList& entries);
    // Entries separated by ",".
    void commit(const QString& text);
    void edit() override;

private:
    QLineEdit* _lineEdit = nullptr;
};

#endif
