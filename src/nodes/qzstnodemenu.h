#ifndef QZSTNODEMENU_H
#define QZSTNODEMENU_H

#include "qzstdata.h"
#include "qzstobjectmenu.h"
#include "studiointerface.h"

#include <QCoreApplication>
#include <QMenu>

// What the context menus of the file and test nodes share.
namespace QZStNodeMenu {

inline QString menuText(const char* text)
{
    return QCoreApplication::translate("QZStNodeMenu", text, "Menu Item Text");
}

// The end of a node's context menu: "Move Up" and "Move Down" (enabled where there is a sibling
// that way and the tree is not busy), the host's source-control submenu (a disabled item
// without a tool), "Delete" and "Properties", with their separators.
inline void addTail(QMenu* menu, QZStData* node, bool treeBusy)
{
    using QZStObjectMenu::addCommand;
    const bool placed = node->parent() != nullptr;
    addCommand(menu, QIcon(), menuText("Move &Up"), node, SLOT(moveUp()))
        ->setEnabled(placed && node->previousSibling() && !treeBusy);
    addCommand(menu, QIcon(), menuText("Move &Down"), node, SLOT(moveDown()))
        ->setEnabled(placed && node->nextSibling() && !treeBusy);
    menu->addSeparator();

    StudioInterface* host = QZStData::studioIFace();
    const QString tool = host ? host->sourceControlName() : QString();
    QMenu* control = tool.isEmpty() ? nullptr : host->sourceControlMenu(menu, tool);
    if (control) {
        control->setTitle(menuText("S&ource Control"));
        menu->addMenu(control);
    } else {
        menu->addAction(menuText("S&ource Control"))->setEnabled(false);
    }
    menu->addSeparator();
    addCommand(menu, QIcon(QZStData::pixmap(QStringLiteral("delete_xpm"))),
               QCoreApplication::translate("QZStNodeMenu", "Delete"), node, SLOT(del()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("Proper&ties"), node, SLOT(properties()));
}

} // namespace QZStNodeMenu

#endif
