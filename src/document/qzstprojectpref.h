#ifndef QZSTPROJECTPREF_H
#define QZSTPROJECTPREF_H

#include "gravik_export.h"
#include "preferenceproviderinterface.h"

#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

class PreferenceItem;
class QZRes;
class QZStProjectPrefDir;
class QZStProjectPrefFileTypes;
class QZStProjectPrefGeneral;

// The user's project preferences, one object for the whole library (QZStData::preferences()).
// They persist in the host's preference file as the group "gravik_project"; the host shows
// them as the page "Project" with the sub-pages "TSP Directories" and "Source File Types".
// The pages hold the settings themselves; the accessors below read and write them there.
class GRAVIK_EXPORT QZStProjectPref : public QObject, public PreferenceProviderInterface
{
    Q_OBJECT
public:
    QZStProjectPref();
    ~QZStProjectPref() override;

    // The root of the page tree, for the host's preference dialog.
    PreferenceItem* preferenceSettings();
    QZStProjectPrefGeneral* generalPage() const { return _general; }
    QZStProjectPrefDir* directoriesPage() const { return _directories; }
    QZStProjectPrefFileTypes* fileTypesPage() const { return _fileTypes; }

    // A new "gravik_project" group holding every setting; the caller owns it. The argument
    // is not used.
    QZRes* toResources(const char* name) override;
    // Reads a "gravik_project" group: each known key of its own kind; others are skipped and a
    // key given twice is taken twice.
    void fromResources(QZRes* res);

    // The directories searched for target support packages: the default search path when the
    // default is in use, otherwise the user's list.
    QStringList tspDirectories() const;
    QStringList tspDirList() const;
    void setTspDirList(const QStringList& list);

    // "Project" page.
    bool autoTag() const;
    void setAutoTag(bool on);
    bool calcMet() const;
    void setCalcMet(bool on);
    bool verbose() const;
    void setVerbose(bool on);
    bool testNode() const;
    void setTestNode(bool on);
    bool useRelativePath() const;
    void setUseRelativePath(bool on);
    bool useKeepExecution() const;
    void setUseKeepExecution(bool on);
    // "TSP Directories" page.
    bool useDefaultTspDir() const;
    void setUseDefaultTspDir(bool on);
    // "Source File Types" page.
    QMap<QString, QString> fileTypes() const;
    void setFileTypes(const QMap<QString, QString>& types);

    // Placement values, stored and given back only.
    int place() const { return _place; }
    int dock() const { return _dock; }
    QRect geometry() const { return _geometry; }

signals:
    // The preferences were accepted in the host's dialog.
    void updated();

private slots:
    void prefDialogAccepted();
    void prefDialogRejected();

private:
    int _place = 0;
    int _dock = 4;
    QRect _geometry{0, 0, -1, -1};
    QZStProjectPrefGeneral* _general = nullptr;
    QZStProjectPrefDir* _directories = nullptr;
    QZStProjectPrefFileTypes* _fileTypes = nullptr;
};

// The default TSP search path: the per-user copy of the targets directory when it exists, then
// the host's targets directory.
GRAVIK_EXPORT QStringList _defaultTSPSearchPath();

#endif
