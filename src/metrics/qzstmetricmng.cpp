/*
 * Runs a metrics script for one source file after another and collects the metric files each run
 * reports. start() enters runFiles(), which calls executeNextFile(); the script's end arrives in
 * nextFileToCompute(), which records the result through fileEnded() and moves on through
 * continueRun(). Both a finished list and stop() end in terminate(). _executing and _endedInside
 * turn a file that ends within its own start into another loop pass instead of a recursion, and
 * _run tells an interrupted start that its run is over.
 */
#include "qzstmetricmng.h"

#include "qzlogging.h"
#include "qzprocess.h"
#include "qzstperlgen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProgressDialog>
#include <QTextStream>

QZStMetricManager::QZStMetricManager(QZStNode* context)
    : QZStNode(QString(), QPixmap(), nullptr, nullptr), _context(context)
{
}

QZStMetricManager::QZStMetricManager(const QStringList& files, QZStNode* context, bool cancelEnabled,
                                     bool autoDelete)
    : QZStNode(QString(), QPixmap(), nullptr, nullptr), _autoDelete(autoDelete), _cancelEnabled(cancelEnabled),
      _files(files), _context(context)
{
}

QZStMetricManager::~QZStMetricManager()
{
    qCDebug(gravikMetricsLog, "QZStMetricManager::~QZStMetricManager");
    if (_inProgress)
        stop();
    // Nothing will receive the end of a script still running: it is killed with what it
    // started, and its environment file goes.
    if (_process) {
        _process->kill();
        QFile::remove(environmentFileName());
    }
    // The dialog is a child of the main window and may have gone with it; the QPointer is then
    // null and the delete does nothing.
    delete _progress;
}

void QZStMetricManager::setFileList(const QStringList& files)
{
    // The list must not change during a run, since _position is an index into it.
    if (!_inProgress)
        _files = files;
}

void QZStMetricManager::setCancelEnabled(bool on)
{
    if (!_inProgress)
        _cancelEnabled = on;
}

void QZStMetricManager::setAutoDeleteEnabled(bool on)
{
    if (!_inProgress)
        _autoDelete = on;
}

QString QZStMetricManager::directory()
{
    return _runDirectory.isEmpty() ? QDir::currentPath() : _runDirectory;
}

QString QZStMetricManager::environmentFileName()
{
    return directory() + QDir::separator() + QStringLiteral("environment_node") + QString::number(quid())
        + QStringLiteral(".pl");
}

QMenu* QZStMetricManager::popupMenu(QWidget*) { return nullptr; }
QMenu* QZStMetricManager::addChildPopupMenu(QWidget*) { return nullptr; }
QMenu* QZStMetricManager::addNextPopupMenu(QWidget*) { return nullptr; }
QMenu* QZStMetricManager::viewPopupMenu(QWidget*) { return nullptr; }
void QZStMetricManager::localActionMenuItems(QMenu*) {}
QStringList QZStMetricManager::vcsItems() { return QStringList(); }
void QZStMetricManager::doubleClickAction() {}

void QZStMetricManager::start()
{
    if (_inProgress || !_context || _files.isEmpty())
        return;
    _runDirectory = QDir::currentPath();
    if (_cancelEnabled) {
        delete _progress;
        _progress = new QProgressDialog(tr("Computing Metric in progress"), tr("Abort"), 0, int(_files.size()),
                                        QZStData::mainWindow());
        _progress->setModal(true);
        // The dialog stays until the run ends, also while the last file runs.
        _progress->setAutoReset(false);
        _progress->setAutoClose(false);
        _progress->setMinimumDuration(0);
        _progress->setValue(0);
        _progress->show();
        connect(_progress, &QProgressDialog::canceled, this, &QZStMetricManager::stop);
    }
    // The state is set before the signal, so a receiver may already call stop(); the check after
    // the signal then keeps the first file from starting.
    _inProgress = true;
    ++_run;
    emit computeMetricStarted();
    if (!_inProgress)
        return;
    qCDebug(gravikMetricsLog, " _itFile begin = %s", qPrintable(_files.first()));
    _position = 0;
    runFiles();
}

void QZStMetricManager::runFiles()
{
    for (;;) {
        // Starting a file may run the event loop, where the manager can be deleted; no member may
        // be touched after that.
        QPointer<QZStMetricManager> self(this);
        _executing = true;
        _endedInside = false;
        executeNextFile();
        if (!self)
            return;
        _executing = false;
        // Without _endedInside the script is running in the background and nextFileToCompute()
        // will resume the run. With it the file has already ended, and the loop takes the next one
        // on the same stack frame.
        if (!_inProgress || !_endedInside)
            return;
        if (_position >= _files.size()) {
            qCDebug(gravikMetricsLog, "QZStMetricManager::nextFileToCompute -The End-");
            terminate();
            return;
        }
        qCDebug(gravikMetricsLog, "QZStMetricManager::nextFileToCompute -Execute Next-");
    }
}

void QZStMetricManager::executeNextFile()
{
    clearOutFileNames();
    if (!_context) {
        // The context node is gone: the file fails like a script that could not start.
        fileEnded(1);
        continueRun();
        return;
    }
    const QString file = _files.at(_position);
    QTextStream stream;
    if (!createEnvironmentFile(stream)) {
        fileEnded(1);
        continueRun();
        return;
    }
    // The device is detached before it is deleted, so that the stream's destructor does not reach
    // a dead object.
    auto release = [&stream]() {
        QIODevice* device = stream.device();
        stream.setDevice(nullptr);
        delete device;
    };
    // The dialog and the environment may run the event loop, where Abort ends this run.
    QPointer<QZStMetricManager> self(this);
    // _inProgress alone is not enough: if run 3 is aborted and run 4 started inside the event
    // loop, the flag is true again, but the numbers differ and the start belonging to run 3 gives
    // up.
    const unsigned run = _run;
    auto aborted = [&]() {
        if (self && _inProgress && _run == run)
            return false;
        release();
        if (self)
            QFile::remove(environmentFileName());
        return true;
    };
    if (_cancelEnabled && _progress) {
        _progress->setLabelText(tr("Compute Metric for File:%1").arg(QFileInfo(file).fileName()));
        // The bar counts files begun, not finished: with three files it shows 1, 2, 3, and is full
        // while the third still runs.
        _progress->setValue(_progress->value() + 1);
        if (aborted())
            return;
    }
    _context->generateEnv(stream);
    if (aborted())
        return;
    if (!_context) {
        release();
        QFile::remove(environmentFileName());
        fileEnded(1);
        continueRun();
        return;
    }
    // These assignments follow the context's environment, so in Perl they win over earlier ones to
    // the same variables.
    stream << "$METDIR='" << QZStPerlGen::safePath(directory(), nullptr) << "';\n";
    stream << "$FILENAME='" << QZStPerlGen::safePath(_context->determineAbsolutePathFile(file), nullptr) << "';\n";
    stream << "$LOGFILENAME2='" << QZStPerlGen::safePath(logFilename(), nullptr) << "';\n";
    // A log left by an earlier run must not pass for this run's.
    QFile::remove(logFilename());
    // Connected before the script is launched, because its end may be signalled from within the
    // call; continueRun() then only sets _endedInside.
    connect(this, &QZStData::perlScriptTerminated, this, &QZStMetricManager::nextFileToCompute,
            Qt::UniqueConnection);
    executePerlScript(QStringLiteral("Metrics.pl"), directory(), &stream, true, SecondConsole);
}

void QZStMetricManager::nextFileToCompute()
{
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStMetricManager::nextFileToCompute);
    if (!_inProgress)
        return;
    fileEnded(executionResult());
    continueRun();
}

void QZStMetricManager::fileEnded(int status)
{
    // Status 1 skips this file, 2 gives up the rest of the list, anything else counts as success.
    // At position 1 of 5 files, status 1 moves to 2 and status 2 moves to 5.
    if (status == 1) {
        qCDebug(gravikMetricsLog, "QZStMetricManager::nextFileToCompute -Failed-");
        allComputed = false;
        ++_position;
    } else if (status == 2) {
        qCDebug(gravikMetricsLog, "QZStMetricManager::nextFileToCompute -Stopped-");
        allComputed = false;
        _position = _files.size();
    } else {
        readLogFile();
        // The lookup creates the entry, so a successful file whose log lists no metric files still
        // appears, with an empty list. Clearing drops the names of an earlier run.
        QStringList& files = _metricFiles[_files.at(_position)];
        files.clear();
        outFileNames(QStringLiteral("MET"), files);
        ++_position;
    }
}

void QZStMetricManager::continueRun()
{
    // runFiles() is still on the stack and sees the flag when executeNextFile() returns; calling
    // it again here would nest one level for each file that fails at once.
    if (_executing) {
        _endedInside = true;
        return;
    }
    if (_position < _files.size()) {
        qCDebug(gravikMetricsLog, "QZStMetricManager::nextFileToCompute -Execute Next-");
        runFiles();
    } else {
        qCDebug(gravikMetricsLog, "QZStMetricManager::nextFileToCompute -The End-");
        terminate();
    }
}

void QZStMetricManager::stop()
{
    qCDebug(gravikMetricsLog, "QZStMetricManager::stop 1");
    if (!_inProgress)
        return;
    // Disconnected first, so that the end of the stopped script is not taken for a normal end that
    // starts the next file.
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStMetricManager::nextFileToCompute);
    qCDebug(gravikMetricsLog, "QZStMetricManager::stop 2");
    QZStData::stop();
    terminate();
}

void QZStMetricManager::terminate()
{
    qCDebug(gravikMetricsLog, "QZStMetricManager::terminate");
    _position = _files.size();
    if (_cancelEnabled && _progress) {
        // Closing a progress dialog emits canceled(), which would call stop() again while the run
        // still counts as in progress.
        disconnect(_progress, &QProgressDialog::canceled, this, &QZStMetricManager::stop);
        _progress->close();
    }
    // Cleared before the signal, so that a receiver can set a new list or start another run.
    _inProgress = false;
    _executing = false;
    emit computeMetricFinished();
    // Deletion is deferred because callers such as runFiles() still use the object after this
    // returns.
    if (_autoDelete)
        deleteLater();
}
