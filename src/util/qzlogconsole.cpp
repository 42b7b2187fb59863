/*
 * Sends messages to a given text stream or, where that is null, to standard output or standard
 * error, and counts the errors.
 */
#include "qzlogconsole.h"

#include <QTextStream>
#include <cstdio>

namespace {

void _write(QTextStream* stream, FILE* file, const QString& text)
{
    if (stream) {
        *stream << text;
        return;
    }
    // The C streams get local 8-bit bytes, flushed at once so that progress shows immediately.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    std::fflush(file);
}

} // namespace

QZLogConsole::QZLogConsole() = default;

QZLogConsole::QZLogConsole(QTextStream* out, QTextStream* err) : _out(out), _err(err)
{
}

void QZLogConsole::log(const QString& text)
{
    _write(_out, stdout, text);
}

void QZLogConsole::error(const QString& text)
{
    _write(_err, stderr, text);
    ++_errorCount;
}
