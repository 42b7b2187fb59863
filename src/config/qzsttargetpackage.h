#ifndef QZSTTARGETPACKAGE_H
#define QZSTTARGETPACKAGE_H

#include "gravik_export.h"

#include <QMap>
#include <QString>
#include <QStringList>

class QZRes;
class StudioInterface;

// One description of a target support package (TSP): a "*.ini" file of the package's directory,
// read in the resource-file language with a line break ending each entry. Only top-level string
// entries count; keys are compared exactly. A plain value: copies are independent.
class GRAVIK_EXPORT QZStTargetPackage
{
public:
    // Runtime-analysis tools, the same bits as those of a configuration's "executionFlag".
    enum Tool {
        CodeCoverage = 0x200,
        RuntimeTracing = 0x400,
        MemoryProfiling = 0x800,
        PerformanceProfiling = 0x1000,
        AllTools = 0x1E00
    };

    QZStTargetPackage();

    // Fills the record from the top-level entries starting at `first` (owned by the caller).
    // Only the fields the entries name change, except j2meRestriction, which is reset first.
    void read(QZRes* first, const QString& path, const QString& iniFileName);
    // Reads every "*.ini" regular file of `directory`, in name order without regard to case,
    // into this one record. A directory without a readable description changes nothing.
    void read(const QString& directory);
    // The paths of the description files of `directory`: its "*.ini" entries (case-sensitive,
    // hidden ones excluded) that are regular files, by name without regard to case.
    static QStringList descriptionFiles(const QString& directory);

    // The tools of AllTools that the package does not support.
    int deniedTools() const { return AllTools & ~modes; }
    bool allowsTool(int tool) const { return (tool & deniedTools()) == 0; }
    // `executionFlag` with the tools the package does not support cleared; no bit is set.
    int restrictTools(int executionFlag) const { return executionFlag & ~deniedTools(); }

    // The installed list (see QZStTargetPackageList): initialize replaces it by a new scan and
    // is true when the scan found a package; terminate destroys it. Neither reads `preferences`.
    static bool initialize(StudioInterface* host, QZRes* preferences);
    static void terminate(StudioInterface* host, QZRes* preferences);

    QString name;
    QString path;
    QString fullPath;
    QString iniFileName;
    QString language;
    QString objectExt;
    QString libraryStaticExt;
    QString libraryDynamicExt;
    QString binaryExt;
    QString sourceExt;
    QString cppFlags;
    QString cflags;
    QString tcflags;
    QString ldflags;
    QString libraries;
    QStringList includePaths;
    QStringList libraryPaths;
    QStringList bootClassPath;
    bool j2meRestriction = false;
    QMap<QString, QString> defaultValues;
    int modes = AllTools;
};

#endif
