/*
 * Gives tree items typed access to the attributes of a DOM element. Copies of a QDomElement share
 * one underlying node, so a setter here changes the document the element came from and nothing has
 * to be written back later.
 */
#include "qzstruleitem.h"

#include <QCoreApplication>

QZStRuleItem::QZStRuleItem(QTreeWidget* parent, bool isGroup, const QDomElement& element)
    : QTreeWidgetItem(parent, Rtti), _isGroup(isGroup), _element(element)
{
}

QZStRuleItem::QZStRuleItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, bool isGroup, const QDomElement& element)
    : QTreeWidgetItem(parent, after, Rtti), _isGroup(isGroup), _element(element)
{
}

bool QZStRuleItem::isRule() const
{
    return _element.tagName() == QLatin1String("rule");
}

int QZStRuleItem::severity() const
{
    if (!isRule())
        return -1;
    // Text such as "high" fails the conversion and reads as 0, which stays distinct from the -1 of
    // an element that is no rule.
    bool ok = false;
    const int value = _element.attribute(QStringLiteral("severity"), QStringLiteral("0")).toInt(&ok);
    return ok ? value : 0;
}

bool QZStRuleItem::repeat() const
{
    if (!isRule())
        return false;
    return _element.attribute(QStringLiteral("repeat"), QStringLiteral("0")).toInt() != 0;
}

QString QZStRuleItem::param() const
{
    if (!isRule() || !_element.hasAttribute(QStringLiteral("param")))
        return QString();
    // A null result is reserved for a missing attribute, so an attribute that is present but empty
    // must come back as a non-null string.
    const QString value = _element.attribute(QStringLiteral("param"));
    return value.isNull() ? QStringLiteral("") : value;
}

QString QZStRuleItem::errMsg() const
{
    return isRule() ? _element.attribute(QStringLiteral("errMsg")) : QString();
}

void QZStRuleItem::setSeverity(int severity)
{
    if (isRule())
        _element.setAttribute(QStringLiteral("severity"), QString::number(severity));
    // For an element that is no rule the number lives only in this text: label "Naming" with 2
    // shows "Naming (2)".
    setText(0, itemName(labelOf(_element), severity));
}

void QZStRuleItem::setRepeat(bool on)
{
    if (isRule())
        _element.setAttribute(QStringLiteral("repeat"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void QZStRuleItem::setParam(const QString& param)
{
    if (isRule())
        _element.setAttribute(QStringLiteral("param"), param);
}

QString QZStRuleItem::labelOf(const QDomElement& element)
{
    return element.hasAttribute(QStringLiteral("label")) ? element.attribute(QStringLiteral("label"))
                                                         : QCoreApplication::translate("QZStMisraConfEditor", "no label");
}

QString QZStRuleItem::itemName(const QString& label, int severity)
{
    return label + QStringLiteral(" (") + QString::number(severity) + QLatin1Char(')');
}
