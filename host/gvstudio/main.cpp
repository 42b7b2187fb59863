// gvstudio: the test studio. It opens a project in a main window with the explorer, the
// workspace of report viewers and editors, and the Output, Messages and Properties tabs; a user
// builds, runs, stops, reads the reports and saves from there.
//
//     gvstudio [--installation DIR] [--perl PROGRAM] [--script FILE] [--screenshots DIR]
//              [--console-log FILE] [--answer-default] [--no-probe] [Qt options] [PROJECT.gvp]
//
// The project is opened in place; its folder becomes the working directory. Without a display,
// run it under `xvfb-run -a`, with `-platform offscreen` and a script, or with `-platform vnc`.
// Exit codes: 0; 1 an expectation of the script failed; 2 bad usage, no installation, an
// unreadable project or script; 3 a script's wait or modal box timed out; 128 + N when SIGINT
// or SIGTERM (N) ended it, at any moment, start-up included.

#include "gvpluginhost.h"
#include "gvscript.h"
#include "gvstudio.h"
#include "hostdialoganswerer.h"
#include "hostinstallation.h"
#include "hostmessages.h"
#include "qgpluginmanager.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kUsage =
    "usage: gvstudio [--installation DIR] [--perl PROGRAM] [--script FILE] [--screenshots DIR]\n"
    "                [--console-log FILE] [--answer-default] [--no-probe] [Qt options] [PROJECT.gvp]\n"
    "  --installation DIR  the installation (default: ../installation beside the program)\n"
    "  --perl PROGRAM      the Perl that runs the installation's scripts (default: the installation's bin/Gravikperl)\n"
    "  --script FILE       a .gvui script run on the window; the program ends with it\n"
    "  --screenshots DIR   where the script's shots go (default: the working directory)\n"
    "  --console-log FILE  both consoles' text written there at exit\n"
    "  --answer-default    message boxes answered with their default button\n"
    "  --no-probe          the plug-ins loaded without vetting them in a child first\n";

int usage(const char* message)
{
    if (message)
        std::fprintf(stderr, "gvstudio: %s\n", message);
    std::fputs(kUsage, stderr);
    return 2;
}

void say(const QString& line)
{
    const QByteArray bytes = (line.endsWith(QLatin1Char('\n')) ? line : line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int signalPipe[2] = {-1, -1};
// The last SIGINT or SIGTERM, kept for the start-up steps that run no event loop.
volatile std::sig_atomic_t caughtSignal = 0;

void onSignal(int signal)
{
    caughtSignal = signal;
    const char c = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &c, 1);
}

// 128 + the signal caught, or 0.
int signalExitCode()
{
    return caughtSignal ? 128 + int(caughtSignal) : 0;
}

// Once a signal came, every box and popup is closed and every event loop ended, the ones that
// start later too: start-up goes on to its end without waiting for anybody.
void endLoops()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        if (!popup->close())
            break;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            dialog->reject();
    QCoreApplication::exit(signalExitCode());
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--probe-plugin") == 0) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            QApplication probeApp(argc, argv);
            return GvPluginHost::probe(QString::fromLocal8Bit(argv[i + 1]));
        }

    // The library's warnings are shown; its traces and Qt's notes when GVSTUDIO_TRACES is set.
    HostMessages::install("GVSTUDIO_TRACES");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gvstudio"));
    QStringList args = app.arguments();
    args.removeFirst();

    GvStudio::Options options;
    QString script, shots, consoleLog, projectFile;
    bool answerDefault = false, noProbe = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const auto value = [&](QString& into) {
            if (i + 1 >= args.size())
                return false;
            into = args.at(++i);
            return !into.isEmpty();
        };
        if (a == QLatin1String("--installation")) {
            if (!value(options.installation))
                return usage("--installation needs a folder");
        } else if (a == QLatin1String("--perl")) {
            if (!value(options.perl))
                return usage("--perl needs a program");
        } else if (a == QLatin1String("--script")) {
            if (!value(script))
                return usage("--script needs a file");
        } else if (a == QLatin1String("--screenshots")) {
            if (!value(shots))
                return usage("--screenshots needs a folder");
        } else if (a == QLatin1String("--console-log")) {
            if (!value(consoleLog))
                return usage("--console-log needs a file");
        } else if (a == QLatin1String("--answer-default")) {
            answerDefault = true;
        } else if (a == QLatin1String("--no-probe")) {
            noProbe = true;
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "gvstudio: unknown option %s\n", qPrintable(a));
            return usage(nullptr);
        } else if (!projectFile.isEmpty()) {
            return usage("too many arguments");
        } else {
            projectFile = a;
        }
    }

    if (options.installation.isEmpty())
        options.installation = HostInstallation::find(QCoreApplication::applicationDirPath(),
                                                      QStringLiteral(GRAVIK_BUILD_INSTALLATION_DIR));
    options.installation = QDir::cleanPath(QFileInfo(options.installation).absoluteFilePath());
    if (!HostInstallation::isInstallation(options.installation)) {
        std::fprintf(stderr, "gvstudio: no installation: %s/etc/preferences does not exist\n",
                     qPrintable(options.installation));
        return 2;
    }
    options.stateDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/gvstudio");
    const QString cacheDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/gvstudio");
    // Relative paths of the command line are the caller's, not the project's folder.
    const auto absolute = [](QString& path) {
        if (!path.isEmpty())
            path = QFileInfo(path).absoluteFilePath();
    };
    absolute(script);
    absolute(shots);
    absolute(consoleLog);
    absolute(projectFile);
    if (shots.isEmpty() && !script.isEmpty())
        shots = QDir::currentPath();

    // SIGINT and SIGTERM end the program from the event loop, without asking (see endLoops()).
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    QSocketNotifier notifier(signalPipe[1], QSocketNotifier::Read);

    GvPluginHost plugins(options.installation + QStringLiteral("/plugins"), cacheDir);
    if (!noProbe)
        plugins.setProbeProgram(QCoreApplication::applicationFilePath());
    QObject::connect(&plugins, &GvPluginHost::reported, [](const QString& line) {
        // The registry's own lines are on the warning output already (gravik.plugins).
        if (!QGPluginManager::report().contains(line))
            std::fprintf(stderr, "gvstudio: %s\n", qPrintable(line));
    });
    QCoreApplication::addLibraryPath(plugins.vet());

    // Nobody sits at a scripted run while it starts: the boxes of start-up are answered.
    HostDialogAnswerer answerer(say);
    if (answerDefault || !script.isEmpty())
        answerer.start();

    int code = 0;
    {
        GvStudio studio(options, &plugins);
        QTimer ending;
        ending.setInterval(20);
        QObject::connect(&ending, &QTimer::timeout, &endLoops);
        QObject::connect(&notifier, &QSocketNotifier::activated, &studio, [&studio, &ending]() {
            char c = 0;
            [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &c, 1);
            if (!caughtSignal)
                caughtSignal = c;
            // A signal asks nobody: the builds stop, nothing is saved, and the program ends.
            studio.stopRuns();
            endLoops();
            ending.start();
        });
        QString error;
        if (!studio.readPreferences(error) || !studio.startLibrary(error)) {
            if (signalExitCode())
                return signalExitCode();
            std::fprintf(stderr, "gvstudio: %s\n", qPrintable(error));
            return 2;
        }
        bool opened = true;
        if (!projectFile.isEmpty() && !signalExitCode())
            opened = studio.openProject(projectFile);
        if (!signalExitCode())
            studio.show();

        GvScript runner(&studio, shots);
        QObject::connect(&runner, &GvScript::message, [](const QString& line) { say(QStringLiteral("gvstudio: ") + line); });
        if (signalExitCode()) {
            // Ended during start-up: the main loop is not entered.
            studio.stopRuns();
        } else if (!script.isEmpty()) {
            if (!opened) {
                std::fprintf(stderr, "gvstudio: %s cannot be opened\n", qPrintable(projectFile));
                code = 2;
            } else if (!runner.load(script, error)) {
                std::fprintf(stderr, "gvstudio: %s\n", qPrintable(error));
                code = 2;
            } else {
                if (!answerDefault)
                    answerer.stop();
                QObject::connect(&runner, &GvScript::finished, &studio, [&](int result, bool quit) {
                    code = result;
                    // File → Exit may ask first; a cancelled exit fails the script.
                    if (quit && !studio.close())
                        code = GvScript::Failed;
                    QCoreApplication::exit(code);
                });
                runner.start();
                const int loopCode = app.exec();
                if (code == 0)
                    code = loopCode;
            }
        } else {
            code = app.exec();
        }
        if (signalExitCode())
            code = signalExitCode();
        if (!consoleLog.isEmpty())
            studio.writeConsoleLog(consoleLog);
        studio.shutdown();
    }
    return code;
}
