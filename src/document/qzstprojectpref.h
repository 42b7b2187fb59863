#ifndef QZSTPROJECTPREF_H
#define QZSTPROJECTPREF_H

#include "gravik_export.h"
#include "preferenceitem.h"

#include <QString>
#include <QStringList>

class QZRes;

// The project preferences: one object for the library, created by QZStData::initialize when a
// host is given and registered with the host's preference dialog. Pages "Project",
// "TSP Directories" and "Source File Types".
class GRAVIK_EXPORT QZStProjectPref : public PreferenceItem
{
public:
    QZStProjectPref();
    ~QZStProjectPref() override;

    QString preferenceTitle() const override;
    QStringList preferencePages() const override;

    // Reads the entries of the preference group; missing entries, and entries of another kind,
    // keep their values.
    void fromResources(QZRes* group);

    // "Project" page.
    bool autoTag() const { return _autoTag; } // "autotag"
    void setAutoTag(bool on) { _autoTag = on; }
    bool calcMet() const { return _calcMet; } // "calcmet"
    void setCalcMet(bool on) { _calcMet = on; }
    bool verbose() const { return _verbose; } // "verbose"
    void setVerbose(bool on) { _verbose = on; }
    bool testNode() const { return _testNode; } // "testnode"
    void setTestNode(bool on) { _testNode = on; }
    bool autoRel() const { return _autoRel; } // "autorel"
    void setAutoRel(bool on) { _autoRel = on; }
    bool useRelativePath() const { return _useRelativePath; } // "use_relative_path"
    void setUseRelativePath(bool on) { _useRelativePath = on; }
    bool useKeepExecution() const { return _useKeepExecution; } // "use_keep_execution"
    void setUseKeepExecution(bool on) { _useKeepExecution = on; }

    // "TSP Directories" page.
    bool useDefaultTspDir() const { return _useDefaultTspDir; } // "use_default_tsp_dir"
    void setUseDefaultTspDir(bool on) { _useDefaultTspDir = on; }
    QStringList tspDirectories() const { return _tspDirectories; } // "tspDirectories"
    void setTspDirectories(const QStringList& dirs) { _tspDirectories = dirs; }

    // "Source File Types" page: the user's source-file types, one text each.
    QStringList fileTypes() const { return _fileTypes; } // "fileTypes"
    void setFileTypes(const QStringList& types) { _fileTypes = types; }

private:
    bool _autoTag = true;
    bool _calcMet = false;
    bool _verbose = false;
    bool _testNode = false;
    bool _autoRel = false;
    bool _useRelativePath = true;
    bool _useKeepExecution = false;
    bool _useDefaultTspDir = true;
    QStringList _tspDirectories;
    QStringList _fileTypes;
};

#endif
