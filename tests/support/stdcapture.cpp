/*
 * Holds three scope guards that change process-wide state and put it back: a redirected output
 * descriptor, the Qt message handler and an environment variable. Each saves the old state on
 * construction, so nested guards must end in reverse order.
 */
#include "stdcapture.h"

#include <QMutex>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

StdCapture::StdCapture(int fd, Mode mode) : _fd(fd)
{
    // Text still buffered from earlier goes to the old target, not into the capture.
    std::fflush(fd == 1 ? stdout : stderr);
    char name[] = "/tmp/gravik-capture-XXXXXX";
    _file = mode == Discard ? ::open("/dev/null", O_WRONLY) : ::mkstemp(name);
    // _saved stays -1 here, so restore() does nothing and text() is empty.
    if (_file < 0)
        return;
    // The unlinked file lives on until its descriptor is closed, so none is left behind.
    if (mode == Keep)
        ::unlink(name);
    _saved = ::dup(fd);
    ::dup2(_file, fd);
}

StdCapture::~StdCapture()
{
    restore();
}

void StdCapture::restore()
{
    // Makes later calls harmless, such as the destructor after text().
    if (_saved < 0)
        return;
    // Must precede dup2(), or buffered output would miss the capture.
    std::fflush(_fd == 1 ? stdout : stderr);
    ::dup2(_saved, _fd);
    ::close(_saved);
    _saved = -1;
    // A descriptor open for writing only (Discard) reads nothing.
    ::lseek(_file, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(_file, buf, sizeof buf)) > 0)
        _text.append(buf, n);
    ::close(_file);
    _file = -1;
}

QByteArray StdCapture::text()
{
    restore();
    return _text;
}

namespace {
QMutex _warningMutex;
QStringList _warnings;

// Takes messages of every type; the lock is needed because any thread may log.
void _collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&_warningMutex);
    _warnings << message;
}
} // namespace

WarningCapture::WarningCapture()
{
    QMutexLocker lock(&_warningMutex);
    // The list is shared by all instances, so a new capture starts it empty.
    _warnings.clear();
    _previous = qInstallMessageHandler(_collect);
}

WarningCapture::~WarningCapture()
{
    qInstallMessageHandler(_previous);
}

QStringList WarningCapture::messages() const
{
    QMutexLocker lock(&_warningMutex);
    return _warnings;
}

EnvGuard::EnvGuard(const char* name)
    : _name(name), _wasSet(qEnvironmentVariableIsSet(name)), _old(qgetenv(name))
{
}

EnvGuard::EnvGuard(const char* name, const QByteArray& value) : EnvGuard(name)
{
    set(value);
}

EnvGuard::~EnvGuard()
{
    // qgetenv() returns an empty array for both an unset and an empty variable; _wasSet tells them
    // apart.
    if (_wasSet)
        qputenv(_name.constData(), _old);
    else
        qunsetenv(_name.constData());
}

void EnvGuard::set(const QByteArray& value)
{
    qputenv(_name.constData(), value);
}

void EnvGuard::unset()
{
    qunsetenv(_name.constData());
}
