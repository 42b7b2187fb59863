#ifndef PREFERENCEITEM_H
#define PREFERENCEITEM_H

#include "gravik_export.h"

#include <QString>
#include <QStringList>

// An entry of the host's preference dialog: a title and the names of its pages. The host takes
// it with addPreferenceItem and never deletes it.
class GRAVIK_EXPORT PreferenceItem
{
public:
    virtual ~PreferenceItem() = default;

    virtual QString preferenceTitle() const = 0;
    virtual QStringList preferencePages() const = 0;
};

#endif
