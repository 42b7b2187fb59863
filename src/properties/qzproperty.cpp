/*
 * Implements a tree of properties: groups own their children, and the other types turn a value
 * into display text and create the matching editor widget. addChild() and removeChild() keep a
 * child's _parent and the group's _children in step, which the cycle check and the destructor rely
 * on. Combo properties store a value but show its label, so their displayValue() searches the
 * label map by value.
 */
#include "qzproperty.h"

#include "qzlogging.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzpropertywidget.h"

#include <QCoreApplication>

namespace {

QString unableDisplay()
{
    return QCoreApplication::translate("Properties", "<unable display value>");
}

} // namespace

QZProperty::QZProperty(const QString& name) : _name(name) {}

QZProperty::~QZProperty() = default;

QZPropertyGroup::QZPropertyGroup(const QString& name) : QZProperty(name) {}

// Children are detached before they are deleted, so code run by a child's destructor sees no
// parent and an already empty group. Deleting a subgroup deletes its own children in the same way.
QZPropertyGroup::~QZPropertyGroup()
{
    const QList<QZProperty*> children = _children;
    _children.clear();
    for (QZProperty* c : children) {
        c->_parent = nullptr;
        delete c;
    }
}

// Searches subgroups too, through the child's own isOverriden(), and stops at the first hit; an
// empty group gives false.
bool QZPropertyGroup::isOverriden() const
{
    for (const QZProperty* c : _children) {
        if (c->isOverriden())
            return true;
    }
    return false;
}

// On success the group takes ownership. A refused child is left untouched and stays with the
// caller; to move one between groups, call removeChild() on the old group first.
void QZPropertyGroup::addChild(QZProperty* child)
{
    if (!child)
        return;
    if (child->_parent || _children.contains(child)) {
        qCWarning(gravikPropertiesLog, "QZPropertyGroup::addChild: property '%s' already belongs to a group",
                  qPrintable(child->name()));
        return;
    }
    // Walks from this group up to the root. If A holds B, B.addChild(A) passes the parent test
    // because A has no parent, but the walk goes B, A and stops it. Such a ring could make
    // isOverriden() recurse without end.
    for (const QZProperty* g = this; g; g = g->_parent) {
        if (g == child) {
            qCWarning(gravikPropertiesLog, "QZPropertyGroup::addChild: group '%s' cannot hold itself",
                      qPrintable(child->name()));
            return;
        }
    }
    _children.append(child);
    child->_parent = this;
}

// Does not delete the child: ownership returns to the caller. A property that is not a direct
// child is ignored.
void QZPropertyGroup::removeChild(QZProperty* child)
{
    if (!child || !_children.removeOne(child))
        return;
    child->_parent = nullptr;
}

// Counts direct children only, not groups inside subgroups.
int QZPropertyGroup::nbGroup() const
{
    int n = 0;
    for (const QZProperty* c : _children) {
        if (c->isGroup())
            ++n;
    }
    return n;
}

// Looks at direct children only. addChild() accepts equal names, and then the first one added is
// returned.
QZProperty* QZPropertyGroup::property(const QString& name) const
{
    for (QZProperty* c : _children) {
        if (c->name() == name)
            return c;
    }
    return nullptr;
}

// A pixmap that is set but null counts as unset and gives the default folder.
QPixmap QZPropertyGroup::openedPixmap() const
{
    if (_opened && !_opened->isNull())
        return *_opened;
    return GETPIX("folderopened_xpm", folderopened_xpm);
}

QPixmap QZPropertyGroup::closedPixmap() const
{
    if (_closed && !_closed->isNull())
        return *_closed;
    return GETPIX("folderclosed_xpm", folderclosed_xpm);
}

// The suffix is for display only: 5 with the suffix " ms" shows as 5 ms, while value() stays 5.
QString QZPropertyInt::displayValue()
{
    return value().toString() + _suffix;
}

QWidget* QZPropertyInt::createEditor(QWidget* parent)
{
    return new QZPropertyIntWidget(this, parent);
}

// The map runs in label order, so if Low and Default both stand for 0, Default is shown. A value
// that does not convert to a number is looked up as 0.
QString QZPropertyComboInt::displayValue()
{
    const int v = value().toInt();
    const QMap<QString, int> map = content();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.value() == v)
            return it.key();
    }
    return unableDisplay();
}

QWidget* QZPropertyComboInt::createEditor(QWidget* parent)
{
    return new QZPropertyComboIntWidget(this, parent);
}

// The map sorts its labels, so _originalList is what keeps the order in which they were added.
void QZPropertyComboInt::addChoice(const QString& label, int value)
{
    _content[label] = value;
    _originalList.append(label);
}

QString QZPropertyBool::displayValue()
{
    return text(value().toBool());
}

QWidget* QZPropertyBool::createEditor(QWidget* parent)
{
    return new QZPropertyBoolWidget(this, parent);
}

QString QZPropertyBool::text(bool value) const
{
    return value ? QCoreApplication::translate("Properties", "True")
                 : QCoreApplication::translate("Properties", "False");
}

QString QZPropertyYesNo::text(bool value) const
{
    return value ? QCoreApplication::translate("Properties", "Yes")
                 : QCoreApplication::translate("Properties", "No");
}

QString QZPropertyLineEdit::displayValue()
{
    return value().toString();
}

QWidget* QZPropertyLineEdit::createEditor(QWidget* parent)
{
    return new QZPropertyLineEditWidget(this, parent);
}

// Matches the stored string exactly, including case; a value without a label shows the placeholder
// text.
QString QZPropertyComboString::displayValue()
{
    const QString v = value().toString();
    const QMap<QString, QString> map = content();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.value() == v)
            return it.key();
    }
    return unableDisplay();
}

QWidget* QZPropertyComboString::createEditor(QWidget* parent)
{
    return new QZPropertyComboStringWidget(this, parent);
}

void QZPropertyComboString::insertItem(const QString& label, const QString& value)
{
    _content[label] = value;
    _originalList.append(label);
}

QString QZPropertyPathItem::displayValue()
{
    return value().toString();
}

QWidget* QZPropertyPathItem::createEditor(QWidget* parent)
{
    return new QZPropertyPathItemWidget(this, parent);
}

// An entry that itself contains a comma looks like two here, so this text cannot be split back
// into the list.
QString QZPropertyListBox::displayValue()
{
    return value().toStringList().join(QLatin1Char(','));
}

QWidget* QZPropertyListBox::createEditor(QWidget* parent)
{
    return new QZPropertyListBoxWidget(this, parent);
}

QString QZPropertyPathBox::displayValue()
{
    return value().toStringList().join(QLatin1Char(','));
}

QWidget* QZPropertyPathBox::createEditor(QWidget* parent)
{
    return new QZPropertyPathBoxWidget(this, parent);
}
