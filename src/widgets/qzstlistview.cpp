/*
 * Holds the single definition of the shared clipboard and names the view.
 */
#include "qzstlistview.h"

QStringList QZStListView::clipboard;

QZStListView::QZStListView(QWidget* parent, const char* name)
    : QTreeWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}
