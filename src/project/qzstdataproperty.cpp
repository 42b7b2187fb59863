/*
 * Shows the properties of one project object at a time in a table that fills the widget. setData()
 * unhooks the previous object, deletes its group and hooks up the next one. clear() and the
 * object's removed signal lead to setData(nullptr), while its destruction goes through
 * dataDestroyed().
 */
#include "qzstdataproperty.h"

#include "qzproperty.h"
#include "qzpropertytable.h"
#include "qzstdata.h"

#include <QVBoxLayout>

QZStDataProperty::QZStDataProperty(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _table = new QZPropertyTable(this);
    layout->addWidget(_table);
}

QZStDataProperty::~QZStDataProperty()
{
    // The table goes with the children; the group is ours.
    QZPropertyGroup* group = _table->propertyGroup();
    _table->clear();
    delete group;
}

void QZStDataProperty::setData(QZStData* data)
{
    if (_data) {
        disconnect(_table, &QZPropertyTable::propertyChanged, _data.data(), &QZStData::propertyModified);
        disconnect(_data.data(), &QZStData::removed, this, &QZStDataProperty::clear);
        disconnect(_data.data(), &QObject::destroyed, this, &QZStDataProperty::dataDestroyed);
    }
    _data = data;
    // The old group goes before the null test, so that setData(nullptr) empties the table too.
    dropGroup();
    if (!data)
        return;
    setWindowTitle(tr("%1 Property", "Property Dialog Caption, %1 is the node name").arg(data->name()));
    connect(_table, &QZPropertyTable::propertyChanged, data, &QZStData::propertyModified);
    connect(data, &QZStData::removed, this, &QZStDataProperty::clear);
    connect(data, &QObject::destroyed, this, &QZStDataProperty::dataDestroyed);
    _table->setPropertyGroup(data->propertyGroup());
}

void QZStDataProperty::clear()
{
    setData(nullptr);
}

void QZStDataProperty::dataDestroyed()
{
    // Qt drops the destroyed object's connections itself; only the group is left to go.
    _data = nullptr;
    dropGroup();
}

void QZStDataProperty::dropGroup()
{
    // The group is fetched before clear() and deleted after it, so that the table is not left
    // showing a deleted group.
    QZPropertyGroup* group = _table->propertyGroup();
    _table->clear();
    delete group;
}
