#ifndef GVSTUDIO_H
#define GVSTUDIO_H

#include "gvhelpbrowser.h"
#include "studiointerface.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

class GvConsoleMonitor;
class GvHostUnknown;
class GvPluginHost;
class GvPreferenceDialog;
class GvStudioPreferences;
class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class QTabWidget;
class QZILogMonitor;
class QZRes;
class QZStProject;
class QZStProjectView;
class QZStudioWidget;
class QZStudioWindow;
class TestStudioTraceChannel;

#include <map>
#include <memory>

// The main window of gvstudio and the library's host: the menus File, Edit, View, Activities,
// the explorer's Project and Build, Window and Help; the explorer dock, the workspace of viewer
// and editor windows, the Output, Messages and Properties tabs, and the status bar with the
// progress bar and its Abort button.
class GvStudio : public QMainWindow, public StudioInterface
{
    Q_OBJECT
public:
    struct Options
    {
        QString installation;  // the installation folder
        QString perl;          // empty: perl on PATH
        QString stateDir;      // the user's gvstudio folder (preferences, plug-in state)
    };

    GvStudio(const Options& options, GvPluginHost* plugins, QWidget* parent = nullptr);
    ~GvStudio() override;

    // Reads the installation's preferences and then the user's (later wins); false with the
    // message in `error` when the installation's file is missing or broken.
    bool readPreferences(QString& error);
    // The library starts with this host: data, configuration, target packages, and the host
    // plug-ins' preference pages. False when the installation is incomplete.
    bool startLibrary(QString& error);
    // Opens the project file; its folder becomes the working directory and the explorer shows it.
    // False, with the window left empty, when the project cannot be read.
    bool openProject(const QString& file);
    // Asks about a running build and unsaved changes; false when the user cancels. `exiting`
    // chooses the running question's words: the program ends, or only the project closes.
    bool confirmClose(bool exiting = true);
    // Stops the running builds, waiting up to 5 s for them to end.
    void stopRuns();
    // Deletes the explorer and the project, ends the plug-ins and every child process.
    void shutdown();

    // --- What the window holds, for the script runner and the tests ---
    QZStProject* project() const { return _project; }
    QZStProjectView* explorer() const { return _explorer; }
    QMdiArea* mdiArea() const { return _mdi; }
    QTabWidget* messageTabs() const { return _tabs; }
    QProgressBar* progressBar() const { return _progressBar; }
    QPushButton* abortButton() const { return _abortButton; }
    GvPluginHost* pluginHost() const { return _plugins; }
    QString consoleText(int console) const;
    // The action of the Edit menu with that text (without "&" and "..."), or null.
    QAction* editAction(const QString& text) const;
    // The document that the Edit menu acts on: the explorer, or the active viewer window.
    QObject* activeDocument() const;
    GvPreferenceDialog* openPreferences();
    GvHelpBrowser* helpBrowser() const { return _help; }
    QString userPreferencesPath() const;
    QList<PreferenceItem*> preferenceItems() const { return _preferenceItems; }
    // The host unknown the plug-ins' calls get: the unknown id and GvHostInterface.
    QUnknownInterface* hostUnknown() const;
    // Writes both consoles into `path`.
    bool writeConsoleLog(const QString& path) const;

    // --- StudioInterface ---
    void queryFeatureInterface(const QString& feature, const QUuid& iid, QUnknownInterface** out) override;
    QStringList featureList(const QUuid& iid) override;
    QUnknownInterface* projectInterface() override;
    QMainWindow* mainWindow() override;
    QWidget* workspace() override;
    void addWindow(QZStViewerWindow* window) override;
    QZILogMonitor* logMonitor() override;
    QZStOutputWidget* outputConsole() override;
    QZStOutputWidget* secondConsole() override;
    void addMessageTab(QWidget* page, const QString& title, int index) override;
    void raiseWidget(QWidget* widget) override;
    QString installDir() override;
    QString scriptsDir() override;
    QString rootDir() override;
    QString binaryDir() override;
    QString helpDir() override;
    QString targetDir() override;
    QStringList perlCommand() override;
    QString userName() override;
    int port() override;
    void startProgress(int steps, const QString& title, const QString& abortLabel, QObject* receiver,
                       bool modal) override;
    void setProgress(int step) override;
    void endProgress() override;
    bool progressRunning() override;
    bool progressAborted() override;
    void openUrl(const QString& url, int kind, int mode) override;
    void addPreferenceItem(PreferenceItem* item) override;
    void setWorkspaceUpdates(bool enable) override;
    QString caption() override;
    QPixmap windowIcon() override;
    QPixmap pixmap(const QString& name) override;
    bool openTraceChannel(int& id) override;
    bool connectTraceChannel(int id, QObject* receiver, const char* member) override;
    void closeTraceChannel(int id) override;
    QString sourceControlName() override;
    QMenu* sourceControlMenu(QWidget* parent, const QString& name) override;
    QMenu* openWithMenu(QWidget* parent) override;
    void buildStarting() override;
    QString csvSeparator() override;
    QString csvDecimalSeparator() override;
    QString csvThousandSeparator() override;

public slots:
    void refreshEdit();
    void showPlugins();
    void saveProject();
    void saveProjectAs();
    void closeProjectFromMenu();
    void openProjectFromMenu();
    // Activities → New Project...: the new-project wizard; the project it makes takes the place
    // of the current one (after the save question) and is saved.
    void newProject();
    // The Activities page in the workspace: the host's activities and the plug-ins' features.
    void showActivitiesPage();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildActivities(QMenu* menu);
    // Shows `project`, read from or made at `path`, in the explorer; its folder becomes the
    // working directory.
    void adoptProject(QZStProject* project, const QString& path);
    // Closes the viewers, the explorer and the project without asking.
    void dropProject();
    void startActivityFeature(const QString& feature);
    void fillWindowMenu();
    void pluginReport(const QString& line);
    void prefsAccepted();
    void runEdit(int command);
    QMdiSubWindow* addSubWindow(QWidget* widget, const QString& title);
    void setActiveDocumentFrom(QWidget* focus);
    void openLocation(const QString& path, int line);

    Options _options;
    GvPluginHost* _plugins;
    QZRes* _prefs = nullptr;
    bool _libraryStarted = false;
    QZStProject* _project = nullptr;
    QZStProjectView* _explorer = nullptr;
    QDockWidget* _explorerDock = nullptr;
    QDockWidget* _tabsDock = nullptr;
    QMdiArea* _mdi = nullptr;
    QTabWidget* _tabs = nullptr;
    QZStOutputWidget* _console = nullptr;
    QZStOutputWidget* _console2 = nullptr;
    std::unique_ptr<GvConsoleMonitor> _monitor;
    std::unique_ptr<GvHostUnknown> _hostUnknown;
    QLabel* _message = nullptr;
    QProgressBar* _progressBar = nullptr;
    QPushButton* _abortButton = nullptr;
    QPointer<QProgressDialog> _progressDialog;
    QPointer<QObject> _progressReceiver;
    bool _progressRunning = false;
    bool _aborted = false;
    QMenu* _editMenu = nullptr;
    QMenu* _windowMenu = nullptr;
    QList<QAction*> _editActions;
    QPointer<QZStudioWindow> _activeWindow;
    bool _windowActive = false;
    QList<PreferenceItem*> _preferenceItems;
    std::unique_ptr<GvStudioPreferences> _studioPage;
    QPointer<GvHelpBrowser> _help;
    std::map<int, std::unique_ptr<TestStudioTraceChannel>> _traceChannels;
    bool _shutDown = false;
    // While the new-project wizard runs, its request for the Activities page waits until the
    // new project is shown.
    bool _holdActivitiesPage = false;
    bool _activitiesPageAsked = false;
    // sourceControlName()'s answer for _sourceControlFolder.
    bool _sourceControlKnown = false;
    QString _sourceControlFolder;
    QString _sourceControl;
};

#endif
