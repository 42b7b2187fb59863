#ifndef FUZZFILES_H
#define FUZZFILES_H

// What the fuzz targets share: a message handler that drops Qt's messages, and whole-file
// reading and writing.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstdlib>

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

#endif
