#ifndef QZSTDATAPROPERTY_H
#define QZSTDATAPROPERTY_H

#include "gravik_export.h"

#include <QPointer>
#include <QWidget>

class QZPropertyTable;
class QZStData;

// The property panel: the property group of one project object in a property table. Edits go
// to the object through the properties' bindings and its propertyModified slot. The panel owns
// the group it shows and empties itself when the object leaves the tree or is destroyed.
class GRAVIK_EXPORT QZStDataProperty : public QWidget
{
    Q_OBJECT
public:
    explicit QZStDataProperty(QWidget* parent = nullptr, const char* name = nullptr,
                              Qt::WindowFlags flags = Qt::WindowFlags());
    ~QZStDataProperty() override;

    // The object shown; null when the panel is empty.
    QZStData* data() const { return _data; }
    QZPropertyTable* table() const { return _table; }

public slots:
    // Shows a new group of `data`, or nothing when it is null.
    void setData(QZStData* data);
    void clear();

private slots:
    // The shown object is being destroyed: its group is bound to settings that are gone.
    void dataDestroyed();

private:
    void dropGroup();

    QPointer<QZStData> _data;
    QZPropertyTable* _table;
};

#endif
