#include "qzstnodelink.h"

#include <QDomElement>
#include <QTextStream>

QZStNodeLink::QZStNodeLink(QZStNode* target, QZStData* parent, QZStData* after)
    : QZStNode(target ? tr("Link to ") + target->name() : tr("Link to "), pixmap(QStringLiteral("libraryref_xpm")),
               parent, after)
{
    if (target)
        _linkedNode = target->quid();
}

QZStNodeLink::QZStNodeLink(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNode(element.firstChildElement(), version, parent, after)
{
    _pixmap = pixmap(QStringLiteral("libraryref_xpm"));
    if (!CHECK_TAG(element, "link"))
        return;
    const QDomElement linked = element.firstChildElement(QStringLiteral("linked_node"));
    if (CHECK_TAG(linked, "linked_node"))
        _linkedNode = xmlValueToUInt(linked.text());
}

void QZStNodeLink::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<link>\n";
    QZStNode::write(stream, indent + 1);
    toStream(stream, "linked_node", uintToXMLValue(_linkedNode), indent + 1);
    indentXML(stream, indent);
    stream << "</link>\n";
}

void QZStNodeLink::del()
{
    QZStData::del();
}

QMenu* QZStNodeLink::popupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeLink::addChildPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeLink::addNextPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeLink::viewPopupMenu(QWidget*)
{
    return nullptr;
}

void QZStNodeLink::localActionMenuItems(QMenu*) {}

QStringList QZStNodeLink::vcsItems()
{
    return QStringList();
}

void QZStNodeLink::doubleClickAction() {}
