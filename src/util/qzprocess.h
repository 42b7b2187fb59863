#ifndef QZPROCESS_H
#define QZPROCESS_H

#include "gravik_export.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>

class QDir;
class QProcess;

// Runs one external program as a child process, waiting for it (while the event loop runs) or
// in the background, and turns its standard output and error into text signals: each signal
// carries every complete line then available, each ending with "\n" (a CR LF ending arrives as
// LF); when the child ends, a last line without a line end is delivered with "\n" appended,
// before exited() is emitted. A receiver that runs the event loop while it takes a signal gets
// the rest afterwards: exited() comes only when both streams have been delivered to the end.
//
// The child runs in a process group of its own; tryTerminate() and kill() reach the whole group,
// and what the child left in it is ended when the child ends (SIGTERM, then SIGKILL after a
// grace), however it ended.
// Restarting or destroying the object leaves a running child running: it is handed to a keeper
// that reaps it when it ends, and killAll() still reaches it.
class GRAVIK_EXPORT QZProcess : public QObject
{
    Q_OBJECT
public:
    explicit QZProcess(QObject* parent = nullptr, const char* name = nullptr);
    ~QZProcess() override;

    // Runs args[0] with the other elements as its arguments in `dir`. A null environment
    // inherits the caller's; otherwise the child gets exactly the "NAME=value" strings given.
    // Returns whether the child was started; a waiting start returns when the child has ended
    // (exited() has been emitted) and fills normalExit and exitStatus.
    bool start(const QStringList& args, const QDir& dir, bool& normalExit, int& exitStatus,
               QStringList* environment = nullptr, bool async = false);
    // The same with a command line split by commandLineToArgs(). An unquoted lone "&" as the
    // last word, or one "&" ending the last unquoted word, means "in the background": that
    // token or character is removed and the start is asynchronous whatever `async` says.
    bool start(const QString& commandLine, const QDir& dir, bool& normalExit, int& exitStatus,
               QStringList* environment = nullptr, bool async = false);

    // Splits a command line into arguments (replacing the content of `args`). Words are
    // separated by blanks and tabs only; "..." and '...' parts lose their outer quotes and may
    // join the unquoted text around them into one word; inside quotes a backslash stays and may
    // protect the quote character; an unpaired quote is an ordinary character.
    static void commandLineToArgs(const QString& commandLine, QStringList& args);

    // Stops every live child started by any QZProcess, also those whose object was restarted
    // or destroyed, and empties the list of running objects.
    static void killAll();

    // Decoder of the child's output bytes (initially the locale's 8-bit encoding).
    void setTextCodec(QStringConverter::Encoding encoding);
    // The same by encoding name; a null or unknown name keeps the current decoder.
    void setTextCodec(const char* name);

    // The child's process identifier; -1 when there is no child object.
    int pid() const;

    // Objects whose child was started and whose end has not been seen yet (an object restarted
    // while running may stand twice).
    static QList<QZProcess*> runningProcesses();

signals:
    void stdoutReceived(const QString& text);
    void stderrReceived(const QString& text);
    void exited(bool normalExit, int exitStatus);

public slots:
    // SIGTERM to the child's process group; nothing when there is no child object.
    void tryTerminate();
    // SIGKILL to the child's process group; nothing when there is no child object.
    void kill();

private slots:
    void stdoutRead();
    void stderrRead();
    void terminated();

private:
    struct Stream
    {
        QByteArray pending;    // bytes after the last complete line
        QStringDecoder decoder;
        bool busy = false;     // a signal of this stream is being delivered
    };

    void readStream(int channel, bool flushTail);
    // Delivers the end of the child once neither stream is being delivered: the last lines of
    // both streams, then exited().
    void deliverEnd();
    void releaseChild();
    void setDecoder(QStringConverter::Encoding encoding);

    QProcess* _child = nullptr;
    qint64 _group = -1;         // the process group the child leads, ended with it
    bool _finished = false;
    bool _endSeen = false;      // the child has ended; its end is not delivered yet
    bool _deliveringEnd = false;
    bool _normalExit = false;
    int _exitStatus = 0;
    QStringConverter::Encoding _encoding = QStringConverter::System;
    Stream _streams[2];
};

#endif
