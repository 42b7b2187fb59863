#ifndef EXPLORERICONS_H
#define EXPLORERICONS_H

#include "qzsttestmanageritem.h"

#include <QIcon>
#include <QTreeWidgetItem>

// The name of the browser's table image that a column of a row shows: "good", "bad", "stopped",
// "waiting", "white", "ko" (verdict not ok), "build", "nobuild", "report"; "none" without an
// icon, "other" for any other image.
inline QString iconName(QTreeWidgetItem* item, int column)
{
    const QIcon icon = item->icon(column);
    if (icon.isNull())
        return QStringLiteral("none");
    const QImage image = icon.pixmap(icon.availableSizes().value(0)).toImage();
    const QList<QPair<QString, QPixmap>> table = {
        {"good", QZStTestManagerItem::runStatusPixmap(0)},    {"bad", QZStTestManagerItem::runStatusPixmap(1)},
        {"stopped", QZStTestManagerItem::runStatusPixmap(2)}, {"waiting", QZStTestManagerItem::runStatusPixmap(3)},
        {"white", QZStTestManagerItem::runStatusPixmap(5)},   {"ko", QZStTestManagerItem::runStatusPixmap(6)},
        {"build", QZStTestManagerItem::buildStatePixmap(0)},  {"nobuild", QZStTestManagerItem::buildStatePixmap(1)},
        {"report", QZStTestManagerItem::buildStatePixmap(2)}};
    for (const auto& entry : table)
        if (entry.second.toImage() == image)
            return entry.first;
    return QStringLiteral("other");
}

#endif
