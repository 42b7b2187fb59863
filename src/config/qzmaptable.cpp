/*
 * Lays out a two-column table whose columns fill the viewport. The constructor halves the starting
 * width, and resizeEvent hands out each later difference from the remembered _visibleWidth, so a
 * column the user has dragged wider keeps its lead.
 */
#include "qzmaptable.h"

#include <QHeaderView>
#include <QResizeEvent>

QZMapTable::QZMapTable(QWidget* parent, const char* name) : QTableWidget(0, 2, parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    verticalHeader()->hide();
    // The widths follow resizeEvent, not the header's own stretching.
    horizontalHeader()->setStretchLastSection(false);
    _visibleWidth = viewport()->width();
    setColumnWidth(0, _visibleWidth / 2);
    setColumnWidth(1, _visibleWidth / 2);
}

QSize QZMapTable::sizeHint() const
{
    return QSize(-1, 50);
}

void QZMapTable::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    const int width = viewport()->width();
    const int change = width - _visibleWidth;
    _visibleWidth = width;
    if (change == 0)
        return;
    // A change of 5 gives 2 and 3, a change of -5 gives -2 and -3; taking the remainder for the
    // second column keeps the sum exact.
    const int first = change / 2;
    setColumnWidth(0, columnWidth(0) + first);
    setColumnWidth(1, columnWidth(1) + change - first);
}
