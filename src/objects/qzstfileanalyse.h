#ifndef QZSTFILEANALYSE_H
#define QZSTFILEANALYSE_H

#include "gravik_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

class QZStFile;

// Analyses a list of source files one after the other: each file's tagging is started when the
// one before it has ended. With cancel enabled a modal progress dialog, shown one second after
// the start, offers "Abort". Files that are gone, or belong to no project, are passed over; a file
// that answers at once does not nest the next one's start inside its own.
class GRAVIK_EXPORT QZStFileAnalyse : public QObject
{
    Q_OBJECT
public:
    explicit QZStFileAnalyse(QObject* parent = nullptr, const char* name = nullptr);
    QZStFileAnalyse(const QList<QZStFile*>& files, bool cancelEnabled, bool autoDelete, bool force,
                    QObject* parent = nullptr, const char* name = nullptr);
    ~QZStFileAnalyse() override;

    // Ignored while a run is in progress.
    void setFileList(const QList<QZStFile*>& files);
    void setCancelEnabled(bool on);
    void setAutoDeleteEnabled(bool on);
    bool inProgress() const { return _running; }
    // The files of the run that have not ended yet: the current one and those not reached.
    QList<QZStFile*> unfinishedFiles() const;
    QProgressDialog* progressDialog() const { return _progressDialog; }

public slots:
    void start();
    void stop();

signals:
    void analyseStart();
    void analyseFinished();

private slots:
    void taggingNextFileInformation();
    void displayProgress();
    void currentFileDestroyed();

private:
    // Starts the file at the current position and those after it that answer at once.
    void analyseFiles();
    void terminate();
    // The current file's tagging is over: on to the next file.
    void fileEnded();

    QList<QPointer<QZStFile>> _fileList;
    QList<QPointer<QZStFile>> _runList;
    int _position = 0;
    bool _running = false;
    // Inside a file's taggingInformation() call, and whether the file answered in it.
    bool _inFileCall = false;
    bool _answeredInCall = false;
    QPointer<QProgressDialog> _progressDialog;
    QTimer _showTimer;
    bool _cancelEnabled = false;
    bool _autoDeleteEnabled = false;
    bool _forceTagging = true;
};

#endif
