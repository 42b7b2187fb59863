#ifndef QZUSERLIBRARY_H
#define QZUSERLIBRARY_H

#include "gravik_export.h"

#include <QDir>
#include <QObject>
#include <QString>

class QZILogMonitor;
class QZIProgressMonitor;

// The per-user copy of the installation's examples and target descriptions.
class GRAVIK_EXPORT QZUserLibrary : public QObject
{
    Q_OBJECT
public:
    // Installs each part of the per-user library whose directory is missing, under a modal
    // progress dialog with the given caption; problems go to `log` (may be null). A file the
    // user already has is never replaced. Returns true.
    static bool checkAndInstall(const QString& caption, QZILogMonitor* log);

private:
    QZUserLibrary() = delete;
};

// One installation run: copies the examples and the target descriptions whose destination
// directory is missing. Links to directories are never entered; existing files are kept.
class GRAVIK_EXPORT InstallUserLibraryJob
{
public:
    InstallUserLibraryJob(const QString& caption, const QDir& examples, const QDir& targets,
                          QZILogMonitor* log);
    virtual ~InstallUserLibraryJob() = default;

    virtual void run();

private:
    QDir _examples;
    QDir _targets;
    QZILogMonitor* _log;
    QString _caption;
    QDir _examplesSource;
    QDir _targetsSource;
};

#endif
