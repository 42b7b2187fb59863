/*
 * Fills the user's data directory with the examples and target descriptions that come with the
 * installation. checkAndInstall() works out the two destinations and starts a job if either is
 * missing; the job finds the sources, counts their files for the progress dialog and copies the
 * missing parts. The existence of a destination directory is the sole mark that a part is
 * installed. Copying runs in the calling thread and handles pending events between entries, so
 * other code of the application can run meanwhile.
 */
#include "qzuserlibrary.h"

#include "qzfileutil.h"
#include "qzilogmonitor.h"
#include "qzinstall.h"
#include "qzprogressdialog.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

QString _tr(const char* text)
{
    return QCoreApplication::translate("UserLibrary", text);
}

QString _program()
{
    const QStringList args = QCoreApplication::arguments();
    return args.isEmpty() ? QString() : args.first();
}

// Used for counting as well as copying, so that both see the same entries. Hidden ones are not
// listed.
const QDir::Filters _listing = QDir::AllEntries | QDir::NoDotAndDotDot;
const QDir::SortFlags _order = QDir::Name | QDir::IgnoreCase;

// lstat() looks at the link itself, so a link whose target is gone counts as existing and is not
// written through.
bool _exists(const QString& path)
{
    struct stat st;
    return ::lstat(path.toLocal8Bit().constData(), &st) == 0;
}

int _countFiles(const QDir& dir, bool recursive)
{
    int count = 0;
    const QFileInfoList entries = dir.entryInfoList(_listing, _order);
    for (const QFileInfo& fi : entries) {
        // A link to a file counts as a file. Links to directories are left out because one
        // pointing to its own parent would recurse without end.
        if (fi.isFile())
            ++count;
        else if (recursive && fi.isDir() && !fi.isSymLink())
            count += _countFiles(QDir(dir.absolutePath() + QLatin1Char('/') + fi.fileName()), true);
    }
    return count;
}

// Returns false only if this directory can't be created or has nothing to list. A failure on a
// file or in a subdirectory goes to the log, if there is one, and the remaining entries are still
// copied.
bool _copyDirectory(const QDir& source, const QString& extension, const QDir& destination, bool recursive,
                    QZILogMonitor* log, QZIProgressMonitor& progress, int& count)
{
    if (!destination.exists() && !QZFileUtil::mkdir(destination.absolutePath())) {
        if (log)
            log->error(_tr("Unable to create %1").arg(destination.absolutePath()));
        return false;
    }
    const QFileInfoList entries = source.exists() ? source.entryInfoList(_listing, _order) : QFileInfoList();
    if (entries.isEmpty()) {
        if (log)
            log->error(_tr("%1:\nDirectory doesn't exist or cannot read").arg(source.absolutePath()));
        return false;
    }
    for (const QFileInfo& fi : entries) {
        const QString name = fi.fileName();
        if (fi.isFile()) {
            // A link to a file is copied as the file.
            const QString target = destination.absolutePath() + QLatin1Char('/') + name;
            // A null extension admits any file. The complete suffix starts at the first dot: for
            // "ztx", "a.ztx" is copied and "a.b.ztx" is not.
            const bool wanted = extension.isNull() || extension == fi.completeSuffix();
            // A file the user already has is kept.
            if (wanted && !_exists(target) && !QZFileUtil::copyFile(fi.absoluteFilePath(), target) && log)
                log->error(_tr("Unable to copy the file %1 in %2").arg(fi.absoluteFilePath(), target));
        } else if (fi.isDir() && recursive && !fi.isSymLink()) {
            _copyDirectory(QDir(source.absolutePath() + QLatin1Char('/') + name), extension,
                           QDir(destination.absolutePath() + QLatin1Char('/') + name), recursive, log,
                           progress, count);
        }
        progress.setProgress(count);
        ++count;
        // Lets the dialog repaint during the copy.
        QCoreApplication::processEvents();
    }
    return true;
}

} // namespace

bool QZUserLibrary::checkAndInstall(const QString& caption, QZILogMonitor* log)
{
    const QString program = _program();
    const QString data = QZInstall::applicationData(program);
    if (data.isNull())
        return true;
    const QString examples = data + QLatin1String("/examples");
    // Takes the last part of the installation's target directory: if that is "/opt/app/targets",
    // the destination is "targets/xml" below the data directory.
    const QString targets = data + QLatin1Char('/') + QFileInfo(QZInstall::targetDir(program)).fileName()
        + QLatin1String("/xml");
    if (!QFileInfo(examples).isDir() || !QFileInfo(targets).isDir()) {
        InstallUserLibraryJob job(caption, QDir(examples), QDir(targets), log);
        job.run();
    }
    return true;
}

InstallUserLibraryJob::InstallUserLibraryJob(const QString& caption, const QDir& examples, const QDir& targets,
                                             QZILogMonitor* log)
    : _examples(examples), _targets(targets), _log(log), _caption(caption)
{
    const QString program = _program();
    _examplesSource = QDir(QZInstall::exampleDir(program));
    _targetsSource = QDir(QZInstall::targetDir(program) + QLatin1String("/xml"));
}

void InstallUserLibraryJob::run()
{
    // Only the parts whose destination is missing are installed.
    const bool examples = !QFileInfo(_examples.absolutePath()).isDir();
    const bool targets = !QFileInfo(_targets.absolutePath()).isDir();
    const int f1 = examples ? _countFiles(_examplesSource, true) : 0;
    const int f2 = targets ? _countFiles(_targetsSource, false) : 0;

    // Directories advance the count but aren't in the total. Two files beside two folders of three
    // files each give a total of 8 + 1 = 9, while the count ends at 10.
    QZProgressDialog dialog(_tr("Install Application Files, please wait..."), QString(), f1 + f2 + 1,
                            nullptr, "progress", true);
    dialog.setCancelButton(nullptr);
    // Skipped entries advance the count too, so it may pass the total: the dialog is closed here.
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setWindowTitle(_caption);

    int count = 0;
    if (examples)
        _copyDirectory(_examplesSource, QString(), _examples, true, _log, dialog, count);
    // Only files directly in the source directory are taken, matching the count made without
    // recursion.
    if (targets)
        _copyDirectory(_targetsSource, QStringLiteral("ztx"), _targets, false, _log, dialog, count);
    dialog.close();
}
