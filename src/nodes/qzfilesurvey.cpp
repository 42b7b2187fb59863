/*
 * Polls a file by timer and signals when it appears, grows, shrinks, disappears or has settled
 * after a change. Each survey() opens the file anew, seeks to m_offset, lets readToEnd() deliver
 * the complete lines and then compares the size. The text of an unfinished line waits in m_buffer
 * for the next poll, and m_lineStart marks where that line begins. Receivers may delete or restart
 * the watcher from within a signal, so a QPointer guard and m_generation tell the reading code
 * when to stop.
 */
#include "qzfilesurvey.h"

#include "qzfileutil.h"

#include <QMetaMethod>
#include <QTimer>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(gravikSurveyLog, "gravik.survey", QtWarningMsg)

QZFileSurvey::QZFileSurvey(const QString& path, int delay, bool snapshot, QObject* parent, const char* name)
    : QObject(parent), m_path(path), m_delay(delay)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // The timer is only prepared here; polling begins with start() or restart().
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("f-survey"));
    m_timer->setInterval(m_delay);
    connect(m_timer, &QTimer::timeout, this, &QZFileSurvey::survey);
    if (snapshot)
        snapShot();
}

QZFileSurvey::~QZFileSurvey()
{
    delete m_timer;
}

void QZFileSurvey::snapShot()
{
    FILE* f = QZFileUtil::fopen(m_path, "rb");
    if (!f) {
        m_exists = false;
        return;
    }
    if (fseeko(f, 0, SEEK_END) == 0) {
        // Existing content is skipped: for a file of 120 bytes reading begins at offset 120, and
        // that point counts as the start of a line. With m_exists set, the first poll does not
        // report the file as new.
        m_offset = ftello(f);
        m_lineStart = m_offset;
        m_exists = true;
    }
    noteModificationTime(f, false);
    std::fclose(f);
}

void QZFileSurvey::start()
{
    m_timer->start(m_delay);
}

void QZFileSurvey::stop()
{
    m_timer->stop();
}

bool QZFileSurvey::isActive() const
{
    return m_timer && m_timer->isActive();
}

void QZFileSurvey::restart(bool snapshot)
{
    m_timer->stop();
    // A new generation makes a readToEnd() further up the stack stop after its current signal,
    // before it overwrites the state reset here.
    ++m_generation;
    m_buffer.clear();
    m_cut = false;
    m_offset = 0;
    m_lineStart = 0;
    m_exists = false;
    m_modificationTime = 0;
    m_modificationKnown = false;
    if (snapshot)
        snapShot();
    m_timer->start(m_delay);
}

void QZFileSurvey::setDelay(int delay)
{
    m_delay = delay;
    m_timer->setInterval(delay);
}

bool QZFileSurvey::shrinking()
{
    switch (reactionToShrinking) {
    case 0:
        emit fileShrink();
        return false;
    case 1:
        m_timer->stop();
        emit fileShrink();
        return true;
    case 2: {
        m_timer->stop();
        QPointer<QZFileSurvey> guard(this);
        emit fileShrink();
        // restart() sets the offset to 0 and clears m_exists, so the next poll reports the file as
        // appearing and delivers it from its first line. The guard covers a receiver that deletes
        // the watcher.
        if (guard)
            restart(false);
        return true;
    }
    default:
        return true;
    }
}

bool QZFileSurvey::disappearing()
{
    switch (reactionToDisappearance) {
    case 0:
        // Cleared before the signal, so the loss is reported once and a file that comes back is
        // reported as appearing.
        m_exists = false;
        emit fileDisappear();
        return false;
    case 1:
        // survey() does not restart the timer when the file cannot be opened, so polling rests
        // until start() or restart().
        m_timer->stop();
        m_exists = false;
        emit fileDisappear();
        return true;
    case 2: {
        m_timer->stop();
        QPointer<QZFileSurvey> guard(this);
        emit fileDisappear();
        if (guard)
            restart(false);
        return true;
    }
    default:
        return true;
    }
}

// With `settle` false the time is only recorded as the baseline. Otherwise a changed time starts
// the one-shot settle timer, and a further change starts it over, so modificationFinished() runs
// once no change has been noticed for m_settleDelay. A first time with no known baseline starts
// nothing.
void QZFileSurvey::noteModificationTime(FILE* f, bool settle)
{
    struct stat st;
    if (fstat(fileno(f), &st) != 0)
        return;
    const qint64 time = qint64(st.st_mtime);
    if (!settle) {
        m_modificationTime = time;
        m_modificationKnown = true;
        return;
    }
    if (time == m_modificationTime)
        return;
    m_modificationTime = time;
    if (m_modificationKnown) {
        if (!m_settleTimer) {
            m_settleTimer = new QTimer(this);
            m_settleTimer->setObjectName(QStringLiteral("f-survey"));
            m_settleTimer->setSingleShot(true);
            m_settleTimer->setTimerType(Qt::PreciseTimer);
            connect(m_settleTimer, &QTimer::timeout, this, &QZFileSurvey::modificationFinished);
        }
        m_settleTimer->start(m_settleDelay);
    }
    m_modificationKnown = true;
}

void QZFileSurvey::appendToLine(const char* bytes, qsizetype count)
{
    // With a limit of 100 and 90 bytes buffered, a piece of 25 adds its first 10. m_cut stays set
    // until the line ends, so each long line is warned about once.
    const qsizetype room = maxLineLength() - m_buffer.size();
    if (count > room) {
        if (!m_cut)
            qCWarning(gravikSurveyLog, "%s: a line longer than %lld bytes is cut", qPrintable(m_path),
                      static_cast<long long>(maxLineLength()));
        m_cut = true;
        count = room;
    }
    if (count > 0)
        m_buffer.append(bytes, count);
}

// Reads from the current position to the end and emits each complete line. Returns false when a
// receiver has deleted or reset the watcher; the caller must then not rely on the offsets, and
// must check the guard before touching a member.
bool QZFileSurvey::readToEnd(FILE* f, bool emitGrow, const QPointer<QZFileSurvey>& guard)
{
    const quint64 generation = m_generation;
    const auto overtaken = [&] { return guard.isNull() || generation != m_generation; };
    const auto grow = [&](size_t count) {
        for (size_t k = 0; k < count; ++k) {
            emit fileGrow();
            if (overtaken())
                return false;
        }
        return true;
    };
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Offsets are counted from the start of the chunk: with base 1000 and a newline at index
        // 4, run becomes 5 and m_offset 1005.
        const qint64 base = m_offset;
        size_t run = 0;
        for (size_t i = 0; i < n; ++i) {
            const char c = chunk[i];
            // Carriage returns and null bytes end a run but are not copied, so "ab\r\n" is
            // delivered as "ab\n". A null byte kept in the buffer would end the C string early for
            // receivers.
            if (c != '\n' && c != '\r' && c != '\0')
                continue;
            // The terminator is included, so fileGrow() is emitted once for each byte read.
            if (emitGrow && !grow(i + 1 - run))
                return false;
            appendToLine(chunk + run, qsizetype(i - run));
            run = i + 1;
            m_offset = base + qint64(run);
            if (c != '\n')
                continue;
            m_buffer.append('\n');
            m_cut = false;
            m_lineStart = m_offset;
            // The line is delivered from a buffer of its own, so that a receiver that restarts
            // the watcher does not pull it from under the receivers after it.
            m_line.swap(m_buffer);
            // After the swap m_buffer holds the previous line, which must go before receivers run
            // or the next line is appended.
            m_buffer.resize(0);
            emit hasNewLine(m_line.constData());
            if (overtaken())
                return false;
        }
        if (emitGrow && !grow(n - run))
            return false;
        appendToLine(chunk + run, qsizetype(n - run));
        m_offset = base + qint64(n);
    }
    return true;
}

void QZFileSurvey::survey()
{
    // A receiver that runs the event loop or calls survey() during a read must not start a second
    // read over the same buffer.
    if (m_reading)
        return;
    QPointer<QZFileSurvey> guard(this);
    FILE* f = QZFileUtil::fopen(m_path, "rb");
    if (!f) {
        if (m_exists) {
            disappearing();
            if (!guard)
                return;
        }
        emit surveyDone();
        return;
    }
    if (!m_exists) {
        emit fileAppear();
        if (!guard) {
            std::fclose(f);
            return;
        }
    }
    m_exists = true;
    noteModificationTime(f, true);
    if (fseeko(f, m_offset, SEEK_SET) != 0) {
        std::fclose(f);
        emit surveyDone();
        return;
    }
    // The timer rests during delivery and starts afresh afterwards, so the delay does not include
    // the time receivers take.
    m_timer->stop();
    qCDebug(gravikSurveyLog, "check for new Line for %s (delay = %d)", qPrintable(m_path), m_delay);
    m_reading = true;
    // The signal goes out per byte, so the loop is skipped when nobody is connected.
    const bool emitGrow = isSignalConnected(QMetaMethod::fromSignal(&QZFileSurvey::fileGrow));
    const bool complete = readToEnd(f, emitGrow, guard);
    if (!guard) {
        std::fclose(f);
        return;
    }
    m_reading = false;
    // After an interrupted read m_offset belongs to the new state, so the size is compared only
    // after a complete one.
    if (complete && fseeko(f, 0, SEEK_END) == 0) {
        const qint64 size = ftello(f);
        if (size >= 0 && size < m_offset) {
            // From offset 500 and a size of 300, reading continues at 300; the line start is
            // pulled back only if it lies beyond that.
            m_offset = size;
            m_lineStart = qMin(m_lineStart, size);
            shrinking();
            if (!guard) {
                std::fclose(f);
                return;
            }
        }
    }
    m_timer->start(m_delay);
    std::fclose(f);
    emit surveyDone();
}

bool QZFileSurvey::readExistingLines(bool startPolling)
{
    FILE* f = QZFileUtil::fopen(m_path, "rb");
    if (!f)
        return false;
    QPointer<QZFileSurvey> guard(this);
    // When called from a receiver of hasNewLine(), this ends the outer read, whose offsets are
    // replaced here.
    ++m_generation;
    m_buffer.clear();
    m_cut = false;
    m_offset = 0;
    m_lineStart = 0;
    m_exists = true;
    noteModificationTime(f, false);
    // The old flag is restored afterwards, since a survey() further up the stack may still be
    // reading.
    const bool reading = m_reading;
    m_reading = true;
    const bool complete = readToEnd(f, false, guard);
    std::fclose(f);
    if (!guard)
        return true;
    m_reading = reading;
    if (complete) {
        // The unfinished last line is read again, whole, by the next poll.
        m_offset = m_lineStart;
        m_buffer.clear();
        m_cut = false;
        if (startPolling)
            start();
    }
    // True means the file could be opened, even if a receiver cut the reading short.
    return true;
}

void QZFileSurvey::modificationFinished()
{
    if (m_settleTimer) {
        m_settleTimer->stop();
        // This runs from the timer's own timeout signal, so the timer is deleted later; the null
        // pointer lets the next change create a new one.
        m_settleTimer->deleteLater();
        m_settleTimer = nullptr;
    }
    QPointer<QZFileSurvey> guard(this);
    emit fileModified();
    if (guard)
        emit modified(m_path);
}
