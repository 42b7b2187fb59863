/*
 * Takes the base directory for the single path from the bound store.
 */
#include "qzstpropertymappathitem.h"

#include "qzstsettingsloader.h"

QString QZStPropertyMapPathItem::basePath() const
{
    return _projectPath(qzPropertyStoreOf(this));
}
