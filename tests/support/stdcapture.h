#ifndef STDCAPTURE_H
#define STDCAPTURE_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Redirects a file descriptor (1 or 2) of this process into a temporary file until text() or
// the destructor restores it.
//
//     StdCapture err(2);
//     codeThatWritesToStderr();
//     QCOMPARE(err.text(), QByteArray("Warning:abc\n"));
//
// With Discard the output goes to /dev/null and text() stays empty (benchmarks silencing
// traces without paying for a file).
class StdCapture
{
public:
    enum Mode { Keep, Discard };
    explicit StdCapture(int fd, Mode mode = Keep);
    ~StdCapture();
    StdCapture(const StdCapture&) = delete;
    StdCapture& operator=(const StdCapture&) = delete;

    // Restores the descriptor (on the first call) and returns everything written meanwhile.
    QByteArray text();

private:
    void restore();

    int _fd;
    int _saved = -1;
    int _file = -1;
    QByteArray _text;
};

// Collects the messages of the toolkit's message channel (qWarning and friends) while it lives;
// they are not printed.
class WarningCapture
{
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    QStringList messages() const;

private:
    QtMessageHandler _previous;
};

// Sets or unsets an environment variable for its lifetime and then restores the old state.
class EnvGuard
{
public:
    explicit EnvGuard(const char* name);                       // saves only
    EnvGuard(const char* name, const QByteArray& value);       // saves and sets
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void set(const QByteArray& value);
    void unset();

private:
    QByteArray _name;
    bool _wasSet;
    QByteArray _old;
};

#endif
