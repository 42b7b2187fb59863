#ifndef PROPERTYEDITOREDIT_H
#define PROPERTYEDITOREDIT_H

// Edits of a property editor's table as a user makes them: click a value cell, use its editor.

#include "qzpropertyeditor.h"
#include "qzpropertytable.h"
#include "qzpropertywidget.h"

#include <QComboBox>
#include <QStringList>
#include <QtTest>

// The labels of the table's rows, in order.
inline QStringList rows(QZPropertyEditor* e)
{
    QStringList out;
    QZPropertyTable* t = e->table();
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, 0)->text();
    return out;
}

// Clicks the value cell of the row and gives back its editor, null when none opens.
template <class W>
W* open(QZPropertyEditor* e, const QString& group, const QString& label)
{
    e->setEditingPropertyGroup(group);
    QZPropertyTable* t = e->table();
    const int r = rows(e).indexOf(label);
    if (r < 0)
        return nullptr;
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(r, 1)).center());
    for (QZPropertyWidget* w : t->findChildren<QZPropertyWidget*>())
        if (w->property() && w->property()->label() == label && w->isVisible())
            return qobject_cast<W*>(w);
    return nullptr;
}

// Chooses the other entry of a two-entry combo row (Typical/Expert, Single/Multiple).
inline bool toggle(QZPropertyEditor* e, const QString& label)
{
    auto* w = open<QZPropertyComboIntWidget>(e, QStringLiteral("General"), label);
    if (!w)
        return false;
    QTest::keyClick(w->comboBox(), w->comboBox()->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    return true;
}

#endif
