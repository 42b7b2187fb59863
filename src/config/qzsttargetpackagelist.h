#ifndef QZSTTARGETPACKAGELIST_H
#define QZSTTARGETPACKAGELIST_H

#include "gravik_export.h"
#include "qzsttargetpackage.h"

#include <QList>
#include <QString>
#include <QStringList>

// The target packages found in TSP directories: one record per description file of each
// sub-directory, in scan order (directories as given, then sub-directories and files by name
// without regard to case). Nothing is de-duplicated; lookups take the first match. The list owns
// its records.
//
// One list is installed for the whole program by QZStTargetPackage::initialize; a record of it
// is valid until the next initialize or terminate, so users keep a package's `path` or `name`
// and look the record up again.
class GRAVIK_EXPORT QZStTargetPackageList
{
public:
    // Scans `directories`, or the installation's "targets" directory when none is given.
    explicit QZStTargetPackageList(const QStringList& directories);
    virtual ~QZStTargetPackageList();
    QZStTargetPackageList(const QZStTargetPackageList&) = delete;
    QZStTargetPackageList& operator=(const QZStTargetPackageList&) = delete;

    // Appends one record per description file found below `directories`. A directory that is
    // missing, unreadable or cannot be listed is reported to the host of the last initialize
    // and skipped; syntax errors of descriptions go to that host's log monitor as well.
    virtual void scan(const QStringList& directories);

    // The first record whose directory identifier is exactly `path`, or null.
    QZStTargetPackage* targetPackage(const QString& path) const;

    int count() const { return _records.count(); }
    bool isEmpty() const { return _records.isEmpty(); }
    QZStTargetPackage* at(int i) const { return _records.at(i); }
    QList<QZStTargetPackage*>::const_iterator begin() const { return _records.cbegin(); }
    QList<QZStTargetPackage*>::const_iterator end() const { return _records.cend(); }

    // The installed list, or null before the first initialize and after terminate.
    static QZStTargetPackageList* installTargetPackages();
    // The first TSP directory that holds an entry `name`, else the installation's "targets"
    // directory. The installed list is not consulted.
    static QString search(const QString& name);
    // The first installed record whose `language` and `path` are exactly the arguments, or null.
    static QZStTargetPackage* searchAssociated(const QString& path, const QString& language);

private:
    QList<QZStTargetPackage*> _records;
};

// The resource reader's error handler while a scan reads descriptions.
GRAVIK_EXPORT void QZStTargetPackageList__QZResErrorHandler(const char* file, int line, int column,
                                                            const QString& message);

#endif
