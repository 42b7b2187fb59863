#include "qzstpropertymisra.h"

#include "qzstsettingsloader.h"

QString QZStPropertyMisra2::basePath() const
{
    return _projectPath(qzPropertyStoreOf(this));
}
