#include "qzstprojectprefdir.h"

QZStProjectPrefDir::QZStProjectPrefDir(const QString& title, const QString& tag, const QString& helpTag)
    : PreferenceItem(title, tag, helpTag)
{
    defaults();
}

void QZStProjectPrefDir::defaults()
{
    _useDefaultTspDir = true;
    _tspDirList.clear();
}
