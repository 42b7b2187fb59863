#ifndef QZSTOBJECTMENU_H
#define QZSTOBJECTMENU_H

#include "qzstdata.h"
#include "studiointerface.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QString>

// What the context menus and message boxes of the object view's items share.
namespace QZStObjectMenu {

// An entry that runs the receiver's slot `member` (SLOT() form).
inline QAction* addCommand(QMenu* menu, const QIcon& icon, const QString& text, QObject* receiver,
                           const char* member)
{
    QAction* action = menu->addAction(icon, text);
    QObject::connect(action, SIGNAL(triggered()), receiver, member);
    return action;
}

// The item's "Sort Alphabetically" entry, checked while the item is sorted.
inline QAction* addSortEntry(QMenu* menu, QZStData* item, const QString& text)
{
    QAction* sort = addCommand(menu, QIcon(QZStData::pixmap(QStringLiteral("sort_asc_xpm"))), text, item,
                               SLOT(sortChildren()));
    sort->setCheckable(true);
    sort->setChecked(item->isAlphabeticallySorted());
    return sort;
}

// The host's open-with submenu for the file at `path`, titled `title`; a disabled entry of
// that title when the host offers nothing.
inline void addOpenWith(QMenu* menu, const QString& path, const QString& title)
{
    StudioInterface* host = QZStData::studioIFace();
    menu->setProperty(StudioInterface::openWithFileProperty, path);
    QMenu* with = host ? host->openWithMenu(menu) : nullptr;
    if (with && !with->actions().isEmpty()) {
        with->setTitle(title);
        menu->addMenu(with);
    } else {
        delete with;
        menu->addAction(title)->setEnabled(false);
    }
}

// The caption of the library's message boxes: the host's, empty without a host.
inline QString hostCaption()
{
    StudioInterface* host = QZStData::studioIFace();
    return host ? host->caption() : QString();
}

} // namespace QZStObjectMenu

#endif
