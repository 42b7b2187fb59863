#ifndef FUZZFILES_H
#define FUZZFILES_H

// What the fuzz targets share: a message handler that drops Qt's messages, whole-file reading
// and writing, and silencing standard error.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

inline void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

inline QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes or ends the target: a fixture that cannot be written is no input to judge.
inline void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

// Standard error goes to /dev/null while it lives, unless GRAVIK_FUZZ_STDERR is set.
class Silence
{
public:
    Silence()
    {
        if (!qEnvironmentVariableIsEmpty("GRAVIK_FUZZ_STDERR"))
            return;
        std::fflush(stderr);
        _saved = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(null);
    }
    ~Silence()
    {
        if (_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(_saved, 2);
        ::close(_saved);
    }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    int _saved = -1;
};

#endif
