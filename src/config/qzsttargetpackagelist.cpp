/*
 * Scans directories for target packages and keeps the one list installed for the program.
 * QZStTargetPackage::initialize sets the reporting host and then builds the list, whose
 * constructor runs the scan; problems flow through _report to the host's log monitor. The
 * installed list and the host are file-level pointers, so initialize and terminate change what the
 * static lookups see and end the life of the records these returned earlier.
 */
#include "qzsttargetpackagelist.h"

#include "qzilogmonitor.h"
#include "qzinstall.h"
#include "qzlogging.h"
#include "qzres.h"
#include "qzstdata.h"
#include "qzstprojectpref.h"
#include "studiointerface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

#include <memory>

namespace {

// The installed list, and the host of the last initialize, through which scans report.
QZStTargetPackageList* _listOfTargetPackage = nullptr;
StudioInterface* _errorIFace = nullptr;

QString _tr(const char* text)
{
    return QCoreApplication::translate("TargetPackage", text);
}

QString _program()
{
    const QStringList args = QCoreApplication::arguments();
    return args.isEmpty() ? QString() : args.first();
}

QZILogMonitor* _monitor()
{
    return _errorIFace ? _errorIFace->logMonitor() : nullptr;
}

// Without a host or a log monitor the text is dropped, so callers need not check for either.
void _report(const QString& text)
{
    if (QZILogMonitor* monitor = _monitor())
        monitor->error(text + QLatin1Char('\n'));
}

// Tries a real listing, because QDir::entryInfoList returns an empty list both for an empty
// directory and for one it cannot read.
bool _canList(const QString& dir)
{
    DIR* d = ::opendir(QFile::encodeName(dir).constData());
    if (!d)
        return false;
    ::closedir(d);
    return true;
}

// The TSP directories of the project preferences; none before the library's start-up.
QStringList _tspDirectories()
{
    QZStProjectPref* prefs = QZStData::preferences();
    return prefs ? prefs->tspDirectories() : QStringList();
}

// Holds the scan's error handler of the resource reader and puts the previous one back.
class ErrorHandlerScope
{
public:
    // The initializer saves the current handler before the body replaces it; in the reverse order
    // the destructor would have nothing to go back to.
    ErrorHandlerScope() : _previous(QZRes::error_) { QZRes::setErrorHandler(QZStTargetPackageList__QZResErrorHandler); }
    ~ErrorHandlerScope() { QZRes::setErrorHandler(_previous); }
    ErrorHandlerScope(const ErrorHandlerScope&) = delete;
    ErrorHandlerScope& operator=(const ErrorHandlerScope&) = delete;

private:
    QZRes::ErrorHandler _previous;
};

} // namespace

void QZStTargetPackageList__QZResErrorHandler(const char* file, int line, int column, const QString& message)
{
    // Gives, for example, a.ini:3:7: followed by the message. The message is appended after both
    // arg calls, so a %1 inside it stays as written.
    _report(QString::fromLocal8Bit(file ? file : "<?>")
            + QStringLiteral(":%1:%2: ").arg(line).arg(column) + message);
}

QZStTargetPackageList::QZStTargetPackageList(const QStringList& directories)
{
    // Only an empty argument selects the installation's directory; given directories that all
    // prove unusable leave the list empty.
    if (directories.isEmpty())
        scan(QStringList(QZInstall::targetDir(_program())));
    else
        scan(directories);
}

QZStTargetPackageList::~QZStTargetPackageList()
{
    qDeleteAll(_records);
}

void QZStTargetPackageList::scan(const QStringList& directories)
{
    std::unique_ptr<ErrorHandlerScope> handler;
    for (const QString& dir : directories) {
        const QFileInfo info(dir);
        if (!info.exists() || !info.isReadable()) {
            _report(_tr("The Target Package %1 directory doesn't exist or it is not readable").arg(dir));
            qCWarning(gravikConfigLog, "%s directory doesn't exists", qPrintable(dir));
            continue;
        }
        if (!info.isDir() || !_canList(dir)) {
            _report(_tr("The Target Package %1 directory is empty").arg(dir));
            qCWarning(gravikConfigLog, "This directory isn't readable");
            continue;
        }
        // Set up once, at the first usable directory, and kept until scan returns, when its
        // destructor brings the previous handler back.
        if (!handler)
            handler.reset(new ErrorHandlerScope);
        const QFileInfoList entries = QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                              QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            qCDebug(gravikConfigLog, "scan %s", qPrintable(entry.filePath()));
            // Descriptions are looked for exactly one level down; files lying directly in dir are
            // passed over.
            if (!entry.isDir())
                continue;
            for (const QString& file : QZStTargetPackage::descriptionFiles(entry.filePath())) {
                std::unique_ptr<QZRes> res(QZRes::read(QFile::encodeName(file).constData(), true));
                if (!res)
                    continue;
                // Two description files in one sub-directory give two records with the same path,
                // which searchAssociated can tell apart by language while targetPackage returns
                // the first.
                auto* record = new QZStTargetPackage;
                record->read(res.get(), entry.fileName(), QFileInfo(file).fileName());
                _records.append(record);
            }
        }
    }
}

QZStTargetPackage* QZStTargetPackageList::targetPackage(const QString& path) const
{
    for (QZStTargetPackage* record : _records) {
        if (record->path == path)
            return record;
    }
    return nullptr;
}

QZStTargetPackageList* QZStTargetPackageList::installTargetPackages()
{
    return _listOfTargetPackage;
}

QString QZStTargetPackageList::search(const QString& name)
{
    for (const QString& dir : _tspDirectories()) {
        // The entry may be a file or a directory. The fallback after the loop is returned without
        // a check that it holds such an entry.
        if (QFileInfo(dir).isDir() && QFileInfo::exists(dir + QDir::separator() + name))
            return dir;
    }
    return QZInstall::targetDir(_program());
}

QZStTargetPackage* QZStTargetPackageList::searchAssociated(const QString& path, const QString& language)
{
    if (!_listOfTargetPackage)
        return nullptr;
    for (QZStTargetPackage* record : *_listOfTargetPackage) {
        if (record->language == language && record->path == path)
            return record;
    }
    return nullptr;
}

// The installed list belongs to this file, so the record's two start-up operations live here.
bool QZStTargetPackage::initialize(StudioInterface* host, QZRes* preferences)
{
    Q_UNUSED(preferences);
    delete _listOfTargetPackage;
    _listOfTargetPackage = nullptr;
    // Must be set before the list is built, as the scan in the constructor already reports through
    // it.
    _errorIFace = host;
    _listOfTargetPackage = new QZStTargetPackageList(_tspDirectories());
    // An empty list stays installed although the result is false, so installTargetPackages then
    // returns a list without records, not null.
    if (_listOfTargetPackage->isEmpty()) {
        _report(_tr("Error when initializing Target Package List, see the reason above"));
        return false;
    }
    return true;
}

void QZStTargetPackage::terminate(StudioInterface* host, QZRes* preferences)
{
    Q_UNUSED(host);
    Q_UNUSED(preferences);
    delete _listOfTargetPackage;
    _listOfTargetPackage = nullptr;
    // The host may go away after this; later scans report nowhere.
    _errorIFace = nullptr;
}
