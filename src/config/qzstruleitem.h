#ifndef QZSTRULEITEM_H
#define QZSTRULEITEM_H

#include "gravik_export.h"

#include <QDomElement>
#include <QTreeWidgetItem>

// One item of the rule editor's tree, bound to one element of the editor's rule document:
// changes through the item change the document. Every accessor first checks that the element
// is a `rule`.
class GRAVIK_EXPORT QZStRuleItem : public QTreeWidgetItem
{
public:
    // The item type by which the editor recognises its items.
    enum { Rtti = 10000 };

    QZStRuleItem(QTreeWidget* parent, bool isGroup, const QDomElement& element);
    QZStRuleItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, bool isGroup, const QDomElement& element);

    int rtti() const { return Rtti; }
    bool isGroup() const { return _isGroup; }
    QDomElement element() const { return _element; }

    // -1 for another element; else the attribute read as a decimal integer (0 when absent or no number).
    int severity() const;
    // False for another element; else the attribute (default 0) is not 0.
    bool repeat() const;
    // Null for another element or a rule without the attribute; may be empty and not null.
    QString param() const;
    // Empty for another element or without the attribute.
    QString errMsg() const;

    // On a rule, stores the severity; on any element, shows it in the item's text.
    void setSeverity(int severity);
    void setRepeat(bool on);
    void setParam(const QString& param);

    // The element's label, or "no label".
    static QString labelOf(const QDomElement& element);
    // "LABEL (SEVERITY)".
    static QString itemName(const QString& label, int severity);

private:
    bool isRule() const;

    bool _isGroup;
    QDomElement _element;
};

#endif
