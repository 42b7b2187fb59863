/*
 * Tags a list of files strictly one at a time. start() copies the list and enters analyseFiles(),
 * which asks the file at _position for its tagging and returns to the caller if no answer comes
 * during that call. A later taggingTerminated, or the file's destruction, reaches fileEnded(),
 * which moves _position on and re-enters the loop. Both the end of the list and stop() finish in
 * terminate(), which resets the run before announcing its end.
 */
#include "qzstfileanalyse.h"

#include "qzstdata.h"
#include "qzstfile.h"

#include <QMainWindow>
#include <QProgressDialog>

namespace {

// Deleted files turn into null entries instead of dangling pointers and keep their place, so
// _position stays valid.
QList<QPointer<QZStFile>> guarded(const QList<QZStFile*>& files)
{
    QList<QPointer<QZStFile>> out;
    out.reserve(files.size());
    for (QZStFile* f : files)
        out << QPointer<QZStFile>(f);
    return out;
}

} // namespace

QZStFileAnalyse::QZStFileAnalyse(QObject* parent, const char* name) : QObject(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    _showTimer.setSingleShot(true);
    connect(&_showTimer, &QTimer::timeout, this, &QZStFileAnalyse::displayProgress);
}

QZStFileAnalyse::QZStFileAnalyse(const QList<QZStFile*>& files, bool cancelEnabled, bool autoDelete, bool force,
                                 QObject* parent, const char* name)
    : QZStFileAnalyse(parent, name)
{
    _fileList = guarded(files);
    _cancelEnabled = cancelEnabled;
    _autoDeleteEnabled = autoDelete;
    _forceTagging = force;
}

QZStFileAnalyse::~QZStFileAnalyse()
{
    if (_running)
        stop();
}

void QZStFileAnalyse::setFileList(const QList<QZStFile*>& files)
{
    if (!_running)
        _fileList = guarded(files);
}

void QZStFileAnalyse::setCancelEnabled(bool on)
{
    if (!_running)
        _cancelEnabled = on;
}

void QZStFileAnalyse::setAutoDeleteEnabled(bool on)
{
    if (!_running)
        _autoDeleteEnabled = on;
}

QList<QZStFile*> QZStFileAnalyse::unfinishedFiles() const
{
    QList<QZStFile*> out;
    if (!_running)
        return out;
    for (int i = _position; i < _runList.size(); ++i)
        if (_runList.at(i))
            out << _runList.at(i).data();
    return out;
}

void QZStFileAnalyse::start()
{
    if (_running)
        return;
    if (!_progressDialog && _cancelEnabled) {
        _progressDialog = new QProgressDialog(tr("Analysing file in progress"), tr("Abort"), 0,
                                              int(_fileList.size()), QZStData::mainWindow());
        _progressDialog->setModal(true);
        // The value goes up as a file starts, not as it ends: with 3 files it reaches 3 while the
        // third is still being tagged, and an automatic reset would hide the dialog then.
        _progressDialog->setAutoClose(false);
        _progressDialog->setAutoReset(false);
        // Shown by the timer alone.
        _progressDialog->setMinimumDuration(24 * 3600 * 1000);
        _progressDialog->setValue(0);
        _progressDialog->hide();
        _showTimer.start(1000);
        connect(_progressDialog.data(), &QProgressDialog::canceled, this, &QZStFileAnalyse::stop);
    }
    // Emitted before the list is copied and _running is set, so a slot can still replace the files
    // of this run.
    emit analyseStart();
    // The run walks its own copy: terminate() empties _fileList after analyseFinished, which would
    // otherwise take the files from a run started by a slot of that signal.
    _runList = _fileList;
    _position = 0;
    _running = true;
    analyseFiles();
}

void QZStFileAnalyse::analyseFiles()
{
    QPointer<QZStFileAnalyse> self(this);
    while (_running) {
        if (_position >= _runList.size()) {
            terminate();
            return;
        }
        QZStFile* file = _runList.at(_position);
        // A file without a project returns from taggingInformation() without emitting
        // taggingTerminated, so waiting for it would stall the run.
        if (!file || !file->project()) {
            ++_position;
            continue;
        }
        // Connected before the call because an up-to-date file, when tagging is not forced,
        // answers inside it.
        connect(file, &QZStFile::taggingTerminated, this, &QZStFileAnalyse::taggingNextFileInformation,
                Qt::UniqueConnection);
        connect(file, &QObject::destroyed, this, &QZStFileAnalyse::currentFileDestroyed, Qt::UniqueConnection);
        if (_progressDialog && _cancelEnabled) {
            _progressDialog->setLabelText(tr("Analysing File:%1").arg(file->name()));
            _progressDialog->setValue(_progressDialog->value() + 1);
        }
        // If files 0 and 1 answer inside their calls, fileEnded() only raises _position to 1, then
        // 2, and this loop starts file 2 without deeper recursion.
        _inFileCall = true;
        _answeredInCall = false;
        file->taggingInformation(_forceTagging);
        // Slots run during the call may have deleted this object; no member may be touched then.
        if (!self)
            return;
        _inFileCall = false;
        if (!_answeredInCall)
            return;
    }
}

void QZStFileAnalyse::taggingNextFileInformation()
{
    if (!_running)
        return;
    if (QZStFile* file = _runList.value(_position)) {
        disconnect(file, &QZStFile::taggingTerminated, this, &QZStFileAnalyse::taggingNextFileInformation);
        disconnect(file, &QObject::destroyed, this, &QZStFileAnalyse::currentFileDestroyed);
    }
    fileEnded();
}

// The file under way was deleted: it will not answer, so the run goes on without it.
void QZStFileAnalyse::currentFileDestroyed()
{
    if (_running)
        fileEnded();
}

void QZStFileAnalyse::fileEnded()
{
    ++_position;
    // A file that answered inside its own call: analyseFiles() goes on with the next one.
    if (_inFileCall) {
        _answeredInCall = true;
        return;
    }
    analyseFiles();
}

void QZStFileAnalyse::stop()
{
    if (!_running)
        return;
    QZStFile* file = _runList.value(_position);
    if (file) {
        // Disconnected first, so that an end signalled while the file stops cannot start the next
        // one.
        disconnect(file, &QZStFile::taggingTerminated, this, &QZStFileAnalyse::taggingNextFileInformation);
        disconnect(file, &QObject::destroyed, this, &QZStFileAnalyse::currentFileDestroyed);
        file->stop();
    }
    terminate();
}

void QZStFileAnalyse::terminate()
{
    _running = false;
    _inFileCall = false;
    _runList.clear();
    _position = 0;
    if (_cancelEnabled && _progressDialog) {
        disconnect(_progressDialog.data(), &QProgressDialog::canceled, this, &QZStFileAnalyse::stop);
        delete _progressDialog.data();
        _progressDialog = nullptr;
        _showTimer.stop();
    }
    emit analyseFinished();
    _fileList.clear();
    // Deferred because analyseFiles() or a slot of this object may still be on the stack.
    if (_autoDeleteEnabled)
        deleteLater();
}

void QZStFileAnalyse::displayProgress()
{
    if (_progressDialog)
        _progressDialog->show();
}
