#include "qzstprojectprefgeneral.h"

QZStProjectPrefGeneral::QZStProjectPrefGeneral(const QString& title, const QString& tag, const QString& helpTag)
    : PreferenceItem(title, tag, helpTag)
{
    defaults();
}

void QZStProjectPrefGeneral::defaults()
{
    _autotag = true;
    _calcmet = true;
    _verbose = false;
    _testnode = true;
    _useRelativePath = false;
    _useKeepExecution = true;
}
