#ifndef QZSTPROJECTPREFDIR_H
#define QZSTPROJECTPREFDIR_H

#include "gravik_export.h"
#include "preferenceitem.h"

#include <QStringList>

// The "TSP Directories" page of the project preferences: whether the default search path of
// the target support packages is used, and the user's own list of directories.
class GRAVIK_EXPORT QZStProjectPrefDir : public PreferenceItem
{
    Q_OBJECT
public:
    QZStProjectPrefDir(const QString& title, const QString& tag, const QString& helpTag);

    // The default path in use, the user's list empty.
    void defaults();

    bool useDefaultTspDir() const { return _useDefaultTspDir; }
    void setUseDefaultTspDir(bool on) { _useDefaultTspDir = on; }
    QStringList tspDirList() const { return _tspDirList; }
    void setTspDirList(const QStringList& list) { _tspDirList = list; }

private:
    bool _useDefaultTspDir = true;
    QStringList _tspDirList;
};

#endif
