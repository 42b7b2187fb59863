/*
 * Takes the base directory for the path list from the bound store.
 */
#include "qzstpropertymappathbox.h"

#include "qzstsettingsloader.h"

QString QZStPropertyMapPathBox::basePath() const
{
    return _projectPath(qzPropertyStoreOf(this));
}
