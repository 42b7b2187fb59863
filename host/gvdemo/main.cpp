// gvdemo: the demo program. It opens a project file in a work copy of its folder, runs the
// build, execution and editing commands of a script on it with the installation's real Perl
// scripts and prints each node's run status; the project is written only when the script says
// "save" or "save-as".
//
//     gvdemo [--batch] [--in-place] [--perl PROGRAM] [--control FILE] [--script FILE] PROJECT.gvp
//
// Exit codes: 0 the last build, execution or stop command's node ended with run status 0, or
// its build found it up to date (or the script ran no such command); 1 it ended otherwise, a
// build or execution command was refused (a build or a command still running), or a
// metrics command did not compute every file; 2
// bad usage, a project the library refuses to open, a bad script, a command that could not
// run (a save that failed among them) or a folder that another run uses; 128 + N stopped by the signal N (SIGINT, SIGTERM,
// SIGHUP), the running scripts killed.

#include "demorunner.h"
#include "demosignals.h"
#include "demostudio.h"
#include "hostmessages.h"
#include "qzprocess.h"
#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"

#include <QApplication>
#include <QFile>
#include <QtPlugin>

#include <cstdio>
#include <cstring>
#include <memory>

Q_IMPORT_PLUGIN(DemoStepPlugin)

namespace {

const char* const kUsage =
    "usage: gvdemo [--batch] [--in-place] [--perl PROGRAM] [--control FILE] [--script FILE] PROJECT.gvp\n"
    "  --batch           run as the library runs without a user interface (script output on\n"
    "                    standard error, no questions)\n"
    "  --in-place        build the project where it lies, without a work copy; with no script:\n"
    "                    build the whole project (its root), then save it\n"
    "  --perl PROGRAM    the Perl that runs the installation's scripts (default: the installation's bin/Gravikperl)\n"
    "  --control FILE    the behaviour of the stand-in scripts, in place of the project folder's\n"
    "                    standin-control.json\n"
    "  --script FILE     commands to run, one a line (default: build TOP)\n"
    "  PROJECT.gvp       the project file; its folder is copied to a fresh work copy\n"
    "                    (unless --in-place); one run at a time uses a folder\n"
    "script commands (PATH: dotted node path such as Demo.Tests.T1; the project's name\n"
    "names its root, as in calc or calc.Demo):\n"
    "  build|rebuild|execute|debug PATH [&]   run the chain, waiting for its end unless \"&\"\n"
    "  clean PATH                             delete the node's output files\n"
    "  stop-after SECONDS PATH                wait, stop PATH, wait for the running commands\n"
    "  delete PATH | copy PATH | paste PATH | move PATH ONTO | undo | redo\n"
    "  add-steps N PATH                       N new steps as PATH's last children\n"
    "  set PATH KEY VALUE                     a setting of PATH's current configuration\n"
    "  save | save-as FILE                    write the project file, in place or as FILE\n"
    "  metrics [PATH]                         the static metrics of PATH's sources (default: TOP)\n";

int usage(const char* message = nullptr)
{
    if (message)
        std::fprintf(stderr, "gvdemo: %s\n", message);
    std::fputs(kUsage, stderr);
    return DemoRunner::Usage;
}

} // namespace

int main(int argc, char** argv)
{
    DemoRunner::Options options;
    QStringList positional;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const auto value = [&](QString& into) {
            if (i + 1 >= argc)
                return false;
            into = QString::fromLocal8Bit(argv[++i]);
            return !into.isEmpty();
        };
        if (std::strcmp(a, "--batch") == 0) {
            options.batch = true;
        } else if (std::strcmp(a, "--in-place") == 0) {
            options.inPlace = true;
        } else if (std::strcmp(a, "--perl") == 0) {
            if (!value(options.perl))
                return usage("--perl needs a program");
        } else if (std::strcmp(a, "--control") == 0) {
            if (!value(options.control))
                return usage("--control needs a file");
        } else if (std::strcmp(a, "--script") == 0) {
            if (!value(options.script))
                return usage("--script needs a file");
        } else if (std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0) {
            std::fputs(kUsage, stdout);
            return DemoRunner::Success;
        } else if (a[0] == '-' && a[1] != '\0') {
            std::fprintf(stderr, "gvdemo: unknown option %s\n", a);
            return usage();
        } else {
            positional << QString::fromLocal8Bit(a);
        }
    }
    if (positional.size() != 1)
        return usage(positional.isEmpty() ? "no project file given" : "too many arguments");
    options.project = positional.at(0);
    // The control file is copied into the work folder: never into the user's own.
    if (options.inPlace && !options.control.isEmpty())
        return usage("--control needs a work copy, not --in-place");

    // The library's warnings go to the warning output; its developer traces and Qt's notes only
    // when GVDEMO_TRACES is set, so that the demo's own lines and the scripts' output stand out.
    HostMessages::install("GVDEMO_TRACES");
    // Consoles and message boxes are widgets; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Ctrl-C, SIGTERM and SIGHUP stop the scripts before the program ends.
    DemoSignals signalStop;

    const QString installation = DemoStudio::findInstallation(QCoreApplication::applicationDirPath(),
                                                              QStringLiteral(GRAVIK_BUILD_INSTALLATION_DIR));
    // Plug-in modules installed beside the demo's own static one.
    QCoreApplication::addLibraryPath(installation + QStringLiteral("/plugins"));
    const QString prefsPath = installation + QStringLiteral("/etc/preferences");
    if (!QFile::exists(prefsPath)) {
        std::fprintf(stderr, "gvdemo: no installation: %s does not exist\n", qPrintable(prefsPath));
        return DemoRunner::Usage;
    }
    std::unique_ptr<QZRes> prefs(QZRes::read(QFile::encodeName(prefsPath).constData(), false));
    if (QZRes::errorCount() > 0) {
        std::fprintf(stderr, "gvdemo: %d error(s) in %s\n", QZRes::errorCount(), qPrintable(prefsPath));
        return DemoRunner::Usage;
    }

    int code = DemoRunner::Usage;
    {
        DemoStudio studio(installation, options.perl);
        QZStData::initialize(&studio, prefs.get());
        const bool described = QZStConfiguration::initialize(&studio, prefs.get());
        const bool packages = QZStTargetPackage::initialize(&studio, prefs.get());
        QZStProject::setModeBatch(options.batch);
        if (!described || !packages) {
            std::fprintf(stderr, "gvdemo: the installation %s is incomplete (%s)\n", qPrintable(installation),
                         described ? "no target package" : "no settings description");
        } else {
            DemoRunner runner(options);
            code = runner.run(&studio);
        }
        QZProcess::killAll();
        QZStTargetPackage::terminate(&studio, prefs.get());
        QZStConfiguration::terminate(&studio, prefs.get());
        QZStData::initialize(nullptr, nullptr);
    }
    return signalStop.exitCode(code);
}
