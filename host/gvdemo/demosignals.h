#ifndef DEMOSIGNALS_H
#define DEMOSIGNALS_H

#include <QObject>

class QSocketNotifier;

// Ends the demo cleanly on SIGINT, SIGTERM and SIGHUP. The scripts run in process groups of
// their own, so a signal from the terminal reaches this program alone: when one arrives, the
// node of every running script takes the stop (its chain ends instead of going on with the next
// step), every child process is killed and reaped, and the program exits with 128 + the signal
// number. The handler only writes the signal into a pipe; the rest runs from the event loop.
class DemoSignals : public QObject
{
public:
    DemoSignals();
    ~DemoSignals() override;

    // `code`, or 128 + the signal when one arrived that the event loop has not acted on yet.
    int exitCode(int code);

private:
    // The signal read from the pipe; 0 when none is there.
    int takeSignal();
    // Stops the chains, kills and reaps every child, and exits with 128 + `signal`.
    void stopAndExit(int signal);

    QSocketNotifier* _notifier = nullptr;
    bool _stopping = false;
};

#endif
