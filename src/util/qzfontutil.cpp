/*
 * Reads the default family once, at construction; later changes are not followed.
 */
#include "qzfontutil.h"

#include <QFont>
#include <QGuiApplication>

QZFontUtil::QZFontUtil() : family(QGuiApplication::font().family()), size(10)
{
}
