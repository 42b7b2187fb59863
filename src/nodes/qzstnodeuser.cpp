#include "qzstnodeuser.h"

#include <QDomElement>
#include <QTextStream>

QZStNodeUser::QZStNodeUser(const QString& name, QZStData* parent, QZStData* after)
    : QZStNode(name, pixmap(QStringLiteral("user_xpm")), parent, after)
{
}

QZStNodeUser::QZStNodeUser(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNode(element.firstChildElement(), version, parent, after)
{
    CHECK_TAG(element, "user");
}

bool QZStNodeUser::mustRebuilt()
{
    return true;
}

void QZStNodeUser::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<user>\n";
    QZStNode::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</user>\n";
}

QMenu* QZStNodeUser::popupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeUser::addChildPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeUser::addNextPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeUser::viewPopupMenu(QWidget*)
{
    return nullptr;
}

void QZStNodeUser::localActionMenuItems(QMenu*) {}

QStringList QZStNodeUser::vcsItems()
{
    return QStringList();
}

void QZStNodeUser::doubleClickAction() {}
