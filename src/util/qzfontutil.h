#ifndef QZFONTUTIL_H
#define QZFONTUTIL_H

#include "gravik_export.h"

#include <QString>

// A default font description: the application's default family at 10 points.
class GRAVIK_EXPORT QZFontUtil
{
public:
    QZFontUtil();

    QString family;
    int size;
};

#endif
