#include "qzprocess.h"

#include "qzlogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

QList<QZProcess*> _listOfProcess;

void _endGroup(qint64 group);

// Holds the child objects of restarted or destroyed QZProcess objects: their programs keep
// running unwatched, and each object is deleted once its child has ended (which reaps it).
// The keeper is never destroyed, so a child still running at exit is not killed.
class ProcessKeeper : public QObject
{
public:
    static ProcessKeeper* instance()
    {
        static ProcessKeeper* keeper = new ProcessKeeper;
        return keeper;
    }

    void adopt(QProcess* process)
    {
        process->disconnect();
        if (process->state() == QProcess::NotRunning) {
            delete process;
            return;
        }
        process->setParent(this);
        const qint64 group = process->processId();
        connect(process, &QProcess::finished, process, [process, group] {
            _endGroup(group);
            process->deleteLater();
        });
    }

    QList<QProcess*> children() const { return findChildren<QProcess*>(Qt::FindDirectChildrenOnly); }
};

void _signalGroup(QProcess* process, int sig)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    const qint64 pid = process->processId();
    if (pid <= 0)
        return;
    // The child made itself a process group leader before exec; reach the whole group, and
    // the child itself in case the group was not made yet.
    ::kill(pid_t(-pid), sig);
    ::kill(pid_t(pid), sig);
}

// How long what a child left in its process group has between SIGTERM and SIGKILL.
constexpr int kGroupGraceMs = 1000;

// Ends what the child that led the process group `group` left in it once the child has ended:
// SIGTERM now, SIGKILL after a grace.
void _endGroup(qint64 group)
{
    if (group <= 0 || ::kill(pid_t(-group), SIGTERM) != 0)
        return;   // nothing is left in the group
    QTimer::singleShot(kGroupGraceMs, ProcessKeeper::instance(), [group] { ::kill(pid_t(-group), SIGKILL); });
}

// The descriptors open in this process, in ascending order; none where /proc/self/fd cannot be read.
std::vector<int> _openDescriptors()
{
    std::vector<int> fds;
    DIR* d = ::opendir("/proc/self/fd");
    if (!d)
        return fds;
    const int own = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end != e->d_name && *end == '\0' && fd != own)
            fds.push_back(int(fd));
    }
    ::closedir(d);
    std::sort(fds.begin(), fds.end());
    return fds;
}

// When the program cannot be executed, Qt 6.4's QProcess leaves the write end of its start
// notification pipe open (the child that held the read end has gone). Each failed start would
// leave one more descriptor for every later fork to copy. Closes the descriptors opened since
// `before` that are write ends of pipes nobody can read any more.
void _closeStrayPipes(const std::vector<int>& before)
{
    for (const int fd : _openDescriptors()) {
        if (std::binary_search(before.begin(), before.end(), fd))
            continue;
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode))
            continue;
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) != O_WRONLY)
            continue;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 0) == 1 && (p.revents & POLLERR))
            ::close(fd);
    }
}

// Line-delivery form of a batch: CR LF endings become LF.
void _dropCarriageReturns(QByteArray& batch)
{
    if (std::memchr(batch.constData(), '\r', size_t(batch.size())))
        batch.replace("\r\n", "\n");
}

} // namespace

QZProcess::QZProcess(QObject* parent, const char* name) : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setDecoder(QStringConverter::System);
}

QZProcess::~QZProcess()
{
    _listOfProcess.removeAll(this);
    releaseChild();
}

void QZProcess::releaseChild()
{
    if (!_child)
        return;
    QProcess* child = _child;
    _child = nullptr;
    _group = -1;
    ProcessKeeper::instance()->adopt(child);
}

void QZProcess::setDecoder(QStringConverter::Encoding encoding)
{
    _encoding = encoding;
    for (Stream& s : _streams)
        s.decoder = QStringDecoder(encoding);
}

void QZProcess::setTextCodec(QStringConverter::Encoding encoding)
{
    setDecoder(encoding);
}

void QZProcess::setTextCodec(const char* name)
{
    if (!name)
        return;
    const std::optional<QStringConverter::Encoding> e = QStringConverter::encodingForName(name);
    if (e)
        setDecoder(*e);
}

bool QZProcess::start(const QStringList& args, const QDir& dir, bool& normalExit, int& exitStatus,
                      QStringList* environment, bool async)
{
    if (args.isEmpty())
        return false;

    _finished = false;
    _endSeen = false;
    _deliveringEnd = false;
    releaseChild();
    for (Stream& s : _streams) {
        s.pending.clear();
        s.decoder = QStringDecoder(_encoding);
    }

    QProcess* child = new QProcess(this);
    _child = child;
    child->setProgram(args.first());
    child->setArguments(args.mid(1));
    child->setWorkingDirectory(dir.path());
    child->setStandardInputFile(QProcess::nullDevice());
    if (environment)
        child->setEnvironment(*environment);
    child->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(child, &QProcess::readyReadStandardError, this, &QZProcess::stderrRead);
    connect(child, &QProcess::readyReadStandardOutput, this, &QZProcess::stdoutRead);
    connect(child, &QProcess::finished, this, &QZProcess::terminated);

    const std::vector<int> descriptors = _openDescriptors();
    child->start(QIODevice::ReadOnly);
    if (!child->waitForStarted(-1)) {
        qCWarning(gravikUtilLog, "%s: unable to start the command", args.first().toLatin1().constData());
        _child = nullptr;
        child->disconnect(this);
        delete child;
        _closeStrayPipes(descriptors);
        _finished = true;
        return false;
    }

    _group = child->processId();
    _listOfProcess.append(this);
    if (async)
        return true;

    QPointer<QZProcess> self(this);
    if (!_finished) {
        QEventLoop loop;
        connect(this, &QZProcess::exited, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!self)
        return true;
    normalExit = _normalExit;
    exitStatus = _exitStatus;
    return true;
}

namespace {

struct Word
{
    QString text;
    bool background = false;   // an unquoted "&" ended it (or it was a lone "&")
    bool lone = false;          // the word was a lone unquoted "&"
};

// End of a quoted part that opens at `open`: the first quote not preceded by a backslash;
// failing that, the last quote of the rest (a quote after a backslash may stand inside).
// -1 when the quote is unpaired.
int _closingQuote(const QString& text, int open)
{
    const QChar q = text.at(open);
    const int n = int(text.size());
    int last = -1;
    for (int j = open + 1; j < n; ++j) {
        if (text.at(j) != q)
            continue;
        if (text.at(j - 1) != QLatin1Char('\\') || j == open + 1)
            return j;
        last = j;
    }
    return last;
}

QList<Word> _splitWords(const QString& line)
{
    QList<Word> words;
    const int n = int(line.size());
    int i = 0;
    while (i < n) {
        while (i < n && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
            ++i;
        if (i >= n)
            break;
        Word w;
        bool lastUnquotedAmp = false;
        int unquotedChars = 0;
        int quotedParts = 0;
        while (i < n && line.at(i) != QLatin1Char(' ') && line.at(i) != QLatin1Char('\t')) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const int close = _closingQuote(line, i);
                if (close > i) {
                    w.text += QStringView(line).mid(i + 1, close - i - 1);
                    i = close + 1;
                    ++quotedParts;
                    lastUnquotedAmp = false;
                    continue;
                }
            }
            const bool amp = c == QLatin1Char('&');
            // An "&" ends the word as "background" only when it is one "&", not a pair.
            w.background = amp && !lastUnquotedAmp;
            lastUnquotedAmp = amp;
            w.text += c;
            ++unquotedChars;
            ++i;
        }
        if (!lastUnquotedAmp)
            w.background = false;
        w.lone = w.background && unquotedChars == 1 && quotedParts == 0;
        words.append(w);
    }
    return words;
}

} // namespace

void QZProcess::commandLineToArgs(const QString& commandLine, QStringList& args)
{
    args.clear();
    const QList<Word> words = _splitWords(commandLine);
    args.reserve(words.size());
    for (const Word& w : words)
        args.append(w.text);
}

bool QZProcess::start(const QString& commandLine, const QDir& dir, bool& normalExit, int& exitStatus,
                      QStringList* environment, bool async)
{
    const QList<Word> words = _splitWords(commandLine);
    QStringList args;
    args.reserve(words.size());
    for (const Word& w : words)
        args.append(w.text);
    if (!words.isEmpty() && words.last().background) {
        async = true;
        if (words.last().lone)
            args.removeLast();
        else
            args.last().chop(1);
    }
    return start(args, dir, normalExit, exitStatus, environment, async);
}

void QZProcess::killAll()
{
    const QList<QZProcess*> list = _listOfProcess;
    _listOfProcess.clear();
    for (QZProcess* p : list)
        p->kill();
    for (QProcess* orphan : ProcessKeeper::instance()->children())
        _signalGroup(orphan, SIGKILL);
}

QList<QZProcess*> QZProcess::runningProcesses()
{
    return _listOfProcess;
}

int QZProcess::pid() const
{
    return _child ? int(_child->processId()) : -1;
}

void QZProcess::tryTerminate()
{
    _signalGroup(_child, SIGTERM);
}

void QZProcess::kill()
{
    _signalGroup(_child, SIGKILL);
}

void QZProcess::stdoutRead()
{
    readStream(QProcess::StandardOutput, false);
}

void QZProcess::stderrRead()
{
    readStream(QProcess::StandardError, false);
}

void QZProcess::readStream(int channel, bool flushTail)
{
    Stream& s = _streams[channel];
    if (s.busy)
        return;   // delivered after the running emission returns
    s.busy = true;
    QPointer<QZProcess> self(this);
    for (;;) {
        if (_child) {
            QByteArray data = channel == QProcess::StandardOutput ? _child->readAllStandardOutput()
                                                                  : _child->readAllStandardError();
            if (s.pending.isEmpty())
                s.pending.swap(data);
            else
                s.pending += data;
        }
        QByteArray batch;
        const qsizetype end = s.pending.lastIndexOf('\n');
        if (end >= 0) {
            // Only the incomplete tail is copied.
            batch.swap(s.pending);
            if (end + 1 < batch.size()) {
                s.pending = batch.mid(end + 1);
                batch.truncate(end + 1);
            }
        }
        if (flushTail && !s.pending.isEmpty()) {
            batch += s.pending;
            batch += '\n';
            s.pending.clear();
        }
        if (batch.isEmpty())
            break;
        _dropCarriageReturns(batch);
        const QString text = s.decoder.decode(batch);
        if (channel == QProcess::StandardOutput)
            emit stdoutReceived(text);
        else
            emit stderrReceived(text);
        if (!self)
            return;
    }
    s.busy = false;
    // The child ended while this stream was being delivered.
    if (_endSeen)
        deliverEnd();
}

void QZProcess::terminated()
{
    if (!_child)
        return;
    _endGroup(_group);
    _group = -1;
    _endSeen = true;
    deliverEnd();
}

void QZProcess::deliverEnd()
{
    if (!_endSeen || _deliveringEnd || _streams[0].busy || _streams[1].busy)
        return;   // again when the running delivery returns
    QProcess* child = _child;
    if (!child)
        return;
    QPointer<QZProcess> self(this);
    _deliveringEnd = true;
    readStream(QProcess::StandardOutput, true);
    if (self)
        readStream(QProcess::StandardError, true);
    if (!self)
        return;
    _deliveringEnd = false;
    if (_child != child || !_endSeen)
        return;   // restarted by a receiver of the last lines
    _endSeen = false;
    _normalExit = child->exitStatus() == QProcess::NormalExit;
    _exitStatus = child->exitCode();   // the signal number when the child was killed
    _finished = true;
    emit exited(_normalExit, _exitStatus);
    if (self && !_listOfProcess.isEmpty())
        _listOfProcess.removeOne(this);
}
