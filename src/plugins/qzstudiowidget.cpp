/*
 * Gives document widgets their shared defaults; find() without arguments runs the derived class's
 * search with a null string.
 */
#include "qzstudiowidget.h"

QZStudioWidget::QZStudioWidget(QWidget* parent, const char* name, int flags)
    : QWidget(parent, Qt::WindowFlags(flags))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

QString QZStudioWidget::macro(const QString& text)
{
    return text;
}

void QZStudioWidget::find()
{
    find(QString());
}
