#include "qzstprojectpreffiletypes.h"

QZStProjectPrefFileTypes::QZStProjectPrefFileTypes(const QString& title, const QString& tag, const QString& helpTag)
    : PreferenceItem(title, tag, helpTag)
{
}

void QZStProjectPrefFileTypes::defaults()
{
    _fileTypes.clear();
}
