// minihost: a host of the library with no window shown. It opens a project, builds one node,
// waits for the build's end and prints the node's run status.
//
//     minihost [--installation DIR] PROJECT.gvp NODE.PATH
//
// Exit codes: 0 the node ended with status 0, 1 it ended otherwise, 2 bad usage, no
// installation, or a project or node that cannot be found.

#include <gravik/qgpluginmanager.h>
#include <gravik/qzilogmonitor.h>
#include <gravik/qzprocess.h>
#include <gravik/qzres.h>
#include <gravik/qzstconfiguration.h>
#include <gravik/qzstdata.h>
#include <gravik/qzstnode.h>
#include <gravik/qzstnodeplugincenter.h>
#include <gravik/qzstoutputwidget.h>
#include <gravik/qzstproject.h>
#include <gravik/qzsttargetpackage.h>
#include <gravik/studiointerface.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

void writeOut(const QString& text)
{
    std::fputs(qPrintable(text), stdout);
    std::fflush(stdout);
}

// The consoles: what the scripts print and the library's messages go to standard output.
class PrintingConsole : public QZStOutputWidget
{
public:
    using QZStOutputWidget::QZStOutputWidget;
    void log(const QString& text) override
    {
        writeOut(text);
        QZStOutputWidget::log(text);
    }
    void error(const QString& text) override
    {
        writeOut(text);
        QZStOutputWidget::error(text);
    }
};

class PrintingMonitor : public QZILogMonitor
{
public:
    void log(const QString& text) override { writeOut(text); }
    void error(const QString& text) override
    {
        ++_errors;
        writeOut(QStringLiteral("error: ") + text);
    }
    int errorCount() const override { return _errors; }
    void resetError() override { _errors = 0; }

private:
    int _errors = 0;
};

// The host's side of the library. Every operation has an answer; this host offers no viewer,
// editor or project plug-ins, no live trace channels, no progress dialog and no source control.
class MiniStudio : public StudioInterface
{
public:
    explicit MiniStudio(const QString& installation) : _dir(installation)
    {
        _workspace = new QMdiArea(&_window);
        _window.setCentralWidget(_workspace);
        _out = new PrintingConsole(&_window, "outputConsole");
        _second = new PrintingConsole(&_window, "secondConsole");
        const QString perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
        _perl = QStringList{perl.isEmpty() ? QStringLiteral("perl") : perl};
    }

    void queryFeatureInterface(const QString&, const QUuid&, QUnknownInterface** out) override
    {
        if (out)
            *out = nullptr;
    }
    QStringList featureList(const QUuid&) override { return {}; }
    QUnknownInterface* projectInterface() override { return nullptr; }

    QMainWindow* mainWindow() override { return &_window; }
    QWidget* workspace() override { return _workspace; }
    void addWindow(QZStViewerWindow*) override {}
    QZILogMonitor* logMonitor() override { return &_monitor; }
    QZStOutputWidget* outputConsole() override { return _out; }
    QZStOutputWidget* secondConsole() override { return _second; }
    void addMessageTab(QWidget*, const QString&, int) override {}
    void raiseWidget(QWidget*) override {}

    QString installDir() override { return _dir; }
    QString scriptsDir() override { return _dir + QStringLiteral("/scripts"); }
    QString rootDir() override { return _dir; }
    QString binaryDir() override { return _dir + QStringLiteral("/bin"); }
    QString helpDir() override { return _dir + QStringLiteral("/help"); }
    QString targetDir() override { return _dir + QStringLiteral("/targets"); }
    QStringList perlCommand() override { return _perl; }
    QString userName() override { return qEnvironmentVariable("USER"); }
    int port() override { return 0; }

    void startProgress(int, const QString&, const QString&, QObject*, bool) override {}
    void setProgress(int) override {}
    void endProgress() override {}
    bool progressRunning() override { return false; }
    bool progressAborted() override { return false; }

    void openUrl(const QString&, int, int) override {}
    void addPreferenceItem(PreferenceItem*) override {}
    void setWorkspaceUpdates(bool) override {}
    QString caption() override { return QStringLiteral("minihost"); }
    QPixmap windowIcon() override { return QPixmap(); }
    QPixmap pixmap(const QString&) override { return QPixmap(); }

    bool openTraceChannel(int& id) override
    {
        id = -1;
        return false;
    }
    bool connectTraceChannel(int, QObject*, const char*) override { return false; }
    void closeTraceChannel(int) override {}

    QString sourceControlName() override { return QString(); }
    QMenu* sourceControlMenu(QWidget*, const QString&) override { return nullptr; }
    QMenu* openWithMenu(QWidget*) override { return nullptr; }

    void buildStarting() override {}

    QString csvSeparator() override { return QStringLiteral(";"); }
    QString csvDecimalSeparator() override { return QStringLiteral("."); }
    QString csvThousandSeparator() override { return QStringLiteral(","); }

private:
    QString _dir;
    QStringList _perl;
    QMainWindow _window;
    QMdiArea* _workspace;
    PrintingConsole* _out;
    PrintingConsole* _second;
    PrintingMonitor _monitor;
};

// Builds the node and runs the event loop until its chain ends; false when the build was
// refused (the node, or one it depends on, is already running).
bool buildAndWait(QZStNode* node)
{
    bool finished = false;
    QObject::connect(node, &QZStNode::buildExecuteFinished, node, [&finished]() { finished = true; });
    node->build();
    if (finished || !node->isInChain())
        return finished || node->executionResult() != 4;
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
        if (finished && !node->isInChain())
            loop.quit();
    });
    tick.start(20);
    loop.exec();
    return true;
}

int usage()
{
    std::fputs("usage: minihost [--installation DIR] PROJECT.gvp NODE.PATH\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The library's consoles and message boxes are widgets; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString installation = QStringLiteral(MINIHOST_INSTALLATION_DIR);
    if (args.size() >= 2 && args.first() == QLatin1String("--installation")) {
        installation = args.at(1);
        args = args.mid(2);
    }
    if (args.size() != 2)
        return usage();

    // 1. The installation: its preferences, and its plug-ins folder on the library paths,
    //    where the registry looks for node kinds.
    const QString prefsPath = installation + QStringLiteral("/etc/preferences");
    std::unique_ptr<QZRes> prefs(QFile::exists(prefsPath) ? QZRes::read(QFile::encodeName(prefsPath).constData(), false)
                                                          : nullptr);
    if (!prefs || QZRes::errorCount() > 0) {
        std::fprintf(stderr, "minihost: no usable installation in %s\n", qPrintable(installation));
        return 2;
    }
    QCoreApplication::addLibraryPath(installation + QStringLiteral("/plugins"));

    int code = 2;
    {
        // 2. The host, handed to the library; then the settings description and the target
        //    packages of the installation.
        MiniStudio studio(installation);
        QZStData::initialize(&studio, prefs.get());
        const bool described = QZStConfiguration::initialize(&studio, prefs.get());
        const bool packages = QZStTargetPackage::initialize(&studio, prefs.get());
        QZStProject::setModeBatch(true);

        // 3. The registry of node kinds, made now so that what it refused is shown before the
        //    project: a module of another library version, one whose initialize() threw.
        QZStNodePluginCenter::nodePluginCenter();
        for (const QString& line : QGPluginManager::report())
            writeOut(QStringLiteral("minihost: %1\n").arg(line));

        if (!described || !packages) {
            std::fprintf(stderr, "minihost: the installation %s is incomplete\n", qPrintable(installation));
        } else {
            // 4. The project, then the node by its dotted path.
            auto* project = new QZStProject;
            project->open(QDir(args.at(0)).absolutePath());
            // The path's names are those below the project's own top node (the project itself).
            QString path = args.at(1);
            if (path.startsWith(project->name() + QLatin1Char('.')))
                path = path.mid(project->name().size() + 1);
            QZStNode* node = project->isLoaded() ? QZStNode::toNode(project->findNode(path)) : nullptr;
            if (!project->isLoaded()) {
                std::fprintf(stderr, "minihost: %s cannot be opened\n", qPrintable(args.at(0)));
            } else if (!node) {
                std::fprintf(stderr, "minihost: no node %s\n", qPrintable(args.at(1)));
            } else if (!buildAndWait(node)) {
                std::fprintf(stderr, "minihost: %s is already running\n", qPrintable(args.at(1)));
            } else {
                // 5. The verdict: the node's run status (0 passed, 1 failed, 2 stopped, 6 the
                //    test report's verdict is not "ok").
                const int status = node->executionResult();
                writeOut(QStringLiteral("minihost: %1: status %2\n").arg(args.at(1)).arg(status));
                code = status == 0 ? 0 : 1;
            }
            delete project;
        }
        // 6. The end: what still runs is killed, then the library lets go of the host.
        QZProcess::killAll();
        QZStTargetPackage::terminate(&studio, prefs.get());
        QZStConfiguration::terminate(&studio, prefs.get());
        QZStData::initialize(nullptr, nullptr);
    }
    return code;
}
