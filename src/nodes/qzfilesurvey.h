#ifndef QZFILESURVEY_H
#define QZFILESURVEY_H

#include "gravik_export.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdio>

class QTimer;

// The file watcher and the output splitters: developer traces at debug level (off by default),
// a line cut short a warning (on).
GRAVIK_EXPORT const QLoggingCategory& gravikSurveyLog();

// Watches one file by polling it on a Qt timer ("f-survey"). Reports the file appearing,
// vanishing, growing and shrinking, reports a modification 500 ms after the last change of its
// modification time (whole seconds) seen, and hands over what is appended to the file one
// complete line at a time: the bytes up to and including a newline, without the carriage
// returns and NUL bytes, which are dropped. Bytes after the last newline wait in the line buffer
// for their newline. A line keeps at most maxLineLength() bytes; the rest of it is dropped up to
// its newline (one developer trace per such line). The text given to hasNewLine() is valid
// while the signal is emitted; the poll timer is stopped meanwhile, so polls never overlap.
//
// The reactions to shrinking and to disappearance are 0 (report only), 1 (also stop the poll
// timer) or 2 (also start over from the beginning of the file).
class GRAVIK_EXPORT QZFileSurvey : public QObject
{
    Q_OBJECT
public:
    QZFileSurvey(const QString& path, int delay, bool snapshot = false, QObject* parent = nullptr,
                 const char* name = nullptr);
    ~QZFileSurvey() override;

    // Takes the present end of the file as the read offset (an absent file counts as absent),
    // and its modification time as known: what the file holds now is never delivered.
    void snapShot();
    void start();
    void stop();
    bool isActive() const;
    // Stops polling, forgets the line buffer, the offset, the existence and the modification
    // time, takes a snapshot when asked, and starts polling.
    void restart(bool snapshot);
    void setDelay(int delay);

    // Reads the file now from its beginning and hands over each complete line through
    // hasNewLine(), as a poll does (no other signal is emitted). Polling then goes on right
    // after the last complete line, with an empty line buffer, the file known to exist and its
    // modification time known; the poll timer is started when `startPolling` is true and left as
    // it is otherwise. False, with nothing changed, when the file cannot be opened.
    bool readExistingLines(bool startPolling);

    // The reactions described above the class, set directly by users.
    int reactionToShrinking = 1;
    int reactionToDisappearance = 0;

    bool shrinking();
    bool disappearing();

    QString path() const { return m_path; }
    int delay() const { return m_delay; }
    // The offset up to which the file has been read, and the bytes of the unfinished line.
    qint64 readOffset() const { return m_offset; }
    qsizetype bufferedLength() const { return m_buffer.size(); }
    static constexpr qsizetype maxLineLength() { return qsizetype(1) << 20; }

signals:
    void fileAppear();
    void fileDisappear();
    void fileShrink();
    void fileGrow();
    void hasNewLine(const char* line);
    void fileModified();
    void modified(const QString& path);
    void surveyDone();

public slots:
    void survey();

private slots:
    void modificationFinished();

private:
    // Reads `f` from the read offset to its end, handing over the complete lines; false when the
    // watcher was restarted or destroyed by a receiver (then nothing of it may be touched).
    bool readToEnd(FILE* f, bool emitGrow, const QPointer<QZFileSurvey>& guard);
    void appendToLine(const char* bytes, qsizetype count);
    void noteModificationTime(FILE* f, bool settle);

    QString m_path;
    QTimer* m_timer = nullptr;
    QByteArray m_buffer;
    QByteArray m_line;          // the line being delivered
    bool m_cut = false;         // the line in the buffer has lost bytes beyond the maximum length
    qint64 m_offset = 0;
    qint64 m_lineStart = 0;     // offset of the first byte of the line in the buffer
    bool m_exists = false;
    int m_delay;
    qint64 m_modificationTime = 0;
    bool m_modificationKnown = false;
    int m_settleDelay = 500;
    QTimer* m_settleTimer = nullptr;
    quint64 m_generation = 0;   // counts restarts, so that a read can tell it was overtaken
    bool m_reading = false;
};

#endif
