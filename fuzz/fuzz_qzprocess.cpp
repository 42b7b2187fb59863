// Arbitrary bytes through QZProcess's two parsers of outside text: the output of a real child
// (cat of the bytes) cut into lines, and the bytes as a command line split into arguments.
// Each signal carries whole lines; together they hold every line end of the output, one more
// for a last line without one. A command line without quotes splits at its blanks and tabs.

#include "fuzzfiles.h"
#include "qzprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString line = QString::fromUtf8(bytes);
    QStringList args{QStringLiteral("stale")};
    QZProcess::commandLineToArgs(line, args);
    for (const QString& a : std::as_const(args))
        if (a.isEmpty() && !line.contains(QLatin1Char('"')) && !line.contains(QLatin1Char('\'')))
            std::abort();
    if (!line.contains(QLatin1Char('"')) && !line.contains(QLatin1Char('\''))
        && args != line.split(QRegularExpression(QStringLiteral("[ \t]+")), Qt::SkipEmptyParts))
        std::abort();

    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("output"));
    write(path, bytes);
    QZProcess process;
    process.setTextCodec(QStringConverter::Utf8);
    QString out;
    bool whole = true;
    QObject::connect(&process, &QZProcess::stdoutReceived, [&](const QString& text) {
        whole = whole && !text.isEmpty() && text.endsWith(QLatin1Char('\n'));
        out += text;
    });
    bool normalExit = false;
    int status = -1;
    if (!process.start(QStringList{QStringLiteral("cat"), path}, QDir(dir.path()), normalExit, status))
        std::abort();
    const qsizetype ends = bytes.count('\n') + (!bytes.isEmpty() && !bytes.endsWith('\n') ? 1 : 0);
    if (!whole || !normalExit || status != 0 || out.count(QLatin1Char('\n')) != ends)
        std::abort();
    return 0;
}
