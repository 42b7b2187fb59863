#ifndef QZSTMETRICMNG_H
#define QZSTMETRICMNG_H

#include "gravik_export.h"
#include "qzstnode.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

class QProgressDialog;

// Computes the static metrics of a list of source files: for each file in turn it writes an
// environment file (the context node's environment, then METDIR, FILENAME and LOGFILENAME2) and
// runs the installation's "Metrics.pl" in a child process, then records the metric files the
// script's log lists ("MET" lines). One file at a time, asynchronously; the end of the run is
// computeMetricFinished(). With cancelling enabled a modal progress dialog on the host's main
// window offers Abort.
//
// The manager is a node outside every project. Its directory, which holds its environment file,
// its log and METDIR, is the process's current directory taken once when a run starts, so a
// build that changes the current directory meanwhile does not move them.
class GRAVIK_EXPORT QZStMetricManager : public QZStNode
{
    Q_OBJECT
public:
    explicit QZStMetricManager(QZStNode* context);
    QZStMetricManager(const QStringList& files, QZStNode* context, bool cancelEnabled, bool autoDelete);
    // A running manager stops its script first and emits computeMetricFinished().
    ~QZStMetricManager() override;

    // Ignored while a run is in progress.
    void setFileList(const QStringList& files);
    void setCancelEnabled(bool on);
    void setAutoDeleteEnabled(bool on);

    bool inProgress() const { return _inProgress; }
    // For each file-list entry whose run succeeded, the absolute paths of its metric files.
    QMap<QString, QStringList> metricFilesMap() const { return _metricFiles; }

    // The directory taken at the start of the last run; before any run the current directory.
    QString directory() override;
    QString environmentFileName() override;

    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;

    // Cleared when a file's run fails, is stopped, or its environment file cannot be written.
    bool allComputed = true;

public slots:
    // Does nothing while running, without a context node or with an empty list.
    void start();
    // Aborts the run at once: the running script is stopped, the files after it are skipped.
    void stop() override;

signals:
    void computeMetricStarted();
    void computeMetricFinished();

private slots:
    void nextFileToCompute();

private:
    void executeNextFile();
    void terminate();
    // The run status of the current file's run: the map entry, the position.
    void fileEnded(int status);
    // After a file has ended: the next file, or the end of the run.
    void continueRun();
    // Runs files until one's script runs in the background or the run ends; a file that ends
    // inside its own start does not nest a further start.
    void runFiles();

    bool _autoDelete = false;
    bool _cancelEnabled = false;
    bool _inProgress = false;
    QStringList _files;
    qsizetype _position = 0;
    QPointer<QProgressDialog> _progress;
    QMap<QString, QStringList> _metricFiles;
    QPointer<QZStNode> _context;
    QString _runDirectory;
    // Counts the runs, so that a file's start interrupted by the end of its run can tell.
    unsigned _run = 0;
    bool _executing = false;
    bool _endedInside = false;
};

#endif
