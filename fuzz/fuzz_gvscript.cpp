// Reads arbitrary bytes as a gvstudio .gvui script. Reading never fails hard: a script is taken
// with no error, or refused with one "NAME:LINE: reason", and the same text is read the same way
// twice.

#include "gvscript.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    GvScript script(nullptr, QString());
    QString error;
    const bool ok = script.parse(text, QStringLiteral("fuzz.gvui"), error);
    if (ok != error.isEmpty())
        std::abort();
    if (!ok && !error.startsWith(QLatin1String("fuzz.gvui:")))
        std::abort();
    QString again;
    if (script.parse(text, QStringLiteral("fuzz.gvui"), again) != ok || again != error)
        std::abort();
    return 0;
}
