#include "demosignals.h"

#include "qzprocess.h"
#include "qzstdata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous_[3];

// Read end and write end; the handler writes the signal number as one byte.
int pipe_[2] = {-1, -1};

void onSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (::write(pipe_[1], &byte, 1) < 0) {
        // Full pipe: a signal is waiting to be acted on already.
    }
    errno = saved;
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

// How long the killed children may take to end before the program exits anyway.
const int kReapMs = 5000;

} // namespace

DemoSignals::DemoSignals()
{
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("gvdemo: signal pipe");
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    _notifier = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, [this]() {
        if (const int signal = takeSignal())
            stopAndExit(signal);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &action, &previous_[i]);
}

DemoSignals::~DemoSignals()
{
    if (pipe_[0] < 0)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &previous_[i], nullptr);
    delete _notifier;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
    pipe_[0] = pipe_[1] = -1;
}

int DemoSignals::takeSignal()
{
    unsigned char byte = 0;
    if (pipe_[0] < 0 || ::read(pipe_[0], &byte, 1) != 1)
        return 0;
    return byte;
}

int DemoSignals::exitCode(int code)
{
    const int signal = takeSignal();
    if (!signal)
        return code;
    std::fprintf(stderr, "gvdemo: stopped by %s\n", signalName(signal));
    return 128 + signal;
}

void DemoSignals::stopAndExit(int signal)
{
    if (_stopping)
        return;
    _stopping = true;
    _notifier->setEnabled(false);
    std::fflush(stdout);
    std::fprintf(stderr, "gvdemo: %s: stopping the running scripts\n", signalName(signal));

    // A killed script whose node holds the stop status ends its chain: no next step starts.
    // What a chain still starts meanwhile is killed at the next round.
    QList<QPointer<QZProcess>> killed;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QList<QZProcess*> running = QZProcess::runningProcesses();
        for (QZProcess* p : running) {
            killed << p;
            if (auto* node = qobject_cast<QZStData*>(p->parent()))
                if (node->executionResult() == 3 || node->executionResult() == 4)
                    node->setExecutionResult(2);
        }
        QZProcess::killAll();
        bool alive = false;
        for (const QPointer<QZProcess>& p : std::as_const(killed))
            alive = alive || (p && p->pid() > 0);
        if (!alive || clock.elapsed() > kReapMs)
            break;
        // The ends of the killed children are seen, and the children reaped, in the event loop.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    std::fprintf(stderr, "gvdemo: stopped by %s\n", signalName(signal));
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(128 + signal);
}
