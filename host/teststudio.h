#ifndef TESTSTUDIO_H
#define TESTSTUDIO_H

#include "studiointerface.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <map>
#include <memory>

class PreferencePageInterface;

class QGPlugin;
class QTabWidget;
class QTextStream;
class QZLogConsole;
class TestStudioTraceChannel;
class TestStudioViewer;

// The host that the test suites run against. It owns a main window with a workspace widget and a
// tab area holding the two output consoles (and any page given to addMessageTab), and a log
// monitor whose lines the test reads back. Every call is recorded with its arguments, and every
// value the library asks for comes from the public fields below, which each test may change.
// The entries of its submenus record their triggers too: "sourceControlTriggered" with the
// entry's text and the name the menu was made for, "openWithTriggered" with the entry's text
// and the file its parent menu names (StudioInterface::openWithFileProperty).
//
// The widgets need a QApplication; in a program without one they are null, and the library
// falls back as it does for a host without consoles.
//
// Its construction puts the installation's "plugins" folder on the application's library paths.
class TestStudio : public StudioInterface
{
public:
    TestStudio();
    ~TestStudio() override;

    struct Call
    {
        QString name;
        QStringList arguments;
    };

    // --- The record of calls ---
    const QList<Call>& calls() const { return _calls; }
    QStringList callNames() const;
    int callCount(const QString& name) const;
    // The arguments of the last call of that name; empty when there was none.
    QStringList lastArguments(const QString& name) const;
    void clearCalls() { _calls.clear(); }

    // --- Answers ---
    QString installDirectory;
    QString scriptsDirectory;
    QString rootDirectory;
    QString binaryDirectory;
    QString helpDirectory;
    QString targetDirectory;
    QStringList perl;
    QString user;
    int portNumber = 4711;
    QString csvSeparatorText;
    QString csvDecimalSeparatorText;
    QString csvThousandSeparatorText;
    QString captionText;
    QPixmap windowIconPixmap;
    QString sourceControl; // empty: no source control
    bool abortRequested = false; // what progressAborted() answers while progress runs
    // Pixmaps by name; names not listed fall back to the library's built-in images.
    QHash<QString, QPixmap> pixmaps;

    // Features of host plug-ins by interface id (the report viewers under the viewer id).
    void setFeatures(const QUuid& iid, const QStringList& features) { _features.insert(iid, features); }
    void setReportViewers(const QStringList& viewers);
    // The plug-in whose interfaces queryFeatureInterface hands out for the feature, whatever
    // the id. The host takes a reference to it, and so its ownership, until it is destroyed.
    void addPlugin(const QString& feature, QGPlugin* plugin);
    // A recording report viewer added as the feature's plug-in and appended to the viewer
    // features; it belongs to the host.
    TestStudioViewer* addReportViewer(const QString& feature, const QStringList& patterns = QStringList());
    // A recording report viewer for each viewer the library knows, with the patterns of its
    // files: Reporter, Covview, Tracer, Memview, Timeview, Metview, CRC, Gvx, Zez.
    void installRecordingViewers();
    // The recording viewer added for the feature; null when there is none.
    TestStudioViewer* recordingViewer(const QString& feature) const { return _recordingViewers.value(feature); }
    // The references to the feature's plug-in held outside the host; -1 for an unknown feature.
    long referencesHeld(const QString& feature) const;

    // --- What the host holds ---
    QMainWindow* window() const { return _window.get(); }
    QWidget* workspaceWidget() const { return _workspace; }
    QTabWidget* messageTabs() const { return _tabs; }
    QZStOutputWidget* console() const { return _console; }
    QZStOutputWidget* console2() const { return _console2; }
    // Text of both consoles (queued lines written first).
    QString consoleText() const;
    QString console2Text() const;
    QZILogMonitor* monitor() const;
    QString monitorLog() const;
    QString monitorErrors() const;
    // Empties both texts of the monitor and resets its error count.
    void clearMonitor();

    const QList<PreferenceItem*>& preferenceItems() const { return _preferenceItems; }

    // The host's preference dialog: every page of the trees registered with addPreferenceItem
    // (or of `root` when given), in tree order (a page, its children, then the next page),
    // gets its widget in one dialog (shown offscreen, not modal) and then updateContents().
    // Accept applies and Reject cancels every page, then deletes the dialog with the widgets;
    // Defaults calls defaults() and then updateContents() on every page.
    QDialog* openPreferenceDialog(PreferencePageInterface* root = nullptr);
    QDialog* preferenceDialog() const { return _preferenceDialog; }
    QList<PreferencePageInterface*> preferencePages() const { return _preferencePages; }
    // The widget a page made in the open dialog, or null.
    QWidget* preferenceWidget(PreferencePageInterface* page) const;
    void acceptPreferenceDialog();
    void rejectPreferenceDialog();
    void defaultsPreferenceDialog();
    const QList<QZStViewerWindow*>& windows() const { return _windows; }
    bool workspaceUpdates() const { return _workspaceUpdates; }
    int progressSteps() const { return _progressSteps; }
    int progressValue() const { return _progressValue; }
    // A trace channel is a loopback TCP listener whose port is its id: the bytes a writer sends
    // reach the connected receivers while the event loop runs.
    // Receivers connected to an open trace channel, as (object, member).
    QList<QPair<QPointer<QObject>, QByteArray>> traceReceivers(int id) const;
    bool isTraceChannelOpen(int id) const { return _traceChannels.count(id) != 0; }
    // The open channel of that id, or null.
    TestStudioTraceChannel* traceChannel(int id) const;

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

private:
    void record(const char* name, const QStringList& arguments = QStringList());
    static QString pointerText(const void* p);

    QList<Call> _calls;
    QHash<QUuid, QStringList> _features;
    QHash<QString, QUnknownInterface*> _plugins; // feature -> the root's unknown interface
    QHash<QString, TestStudioViewer*> _recordingViewers;

    std::unique_ptr<QMainWindow> _window;
    QWidget* _workspace = nullptr;
    QTabWidget* _tabs = nullptr;
    QZStOutputWidget* _console = nullptr;
    QZStOutputWidget* _console2 = nullptr;

    QString _monitorLog;
    QString _monitorErrors;
    std::unique_ptr<QTextStream> _monitorOut;
    std::unique_ptr<QTextStream> _monitorErr;
    std::unique_ptr<QZLogConsole> _monitor;

    QList<PreferenceItem*> _preferenceItems;
    QPointer<QDialog> _preferenceDialog;
    QList<PreferencePageInterface*> _preferencePages;
    QList<QPointer<QWidget>> _preferenceWidgets;
    QList<QZStViewerWindow*> _windows;
    bool _workspaceUpdates = true;
    int _progressSteps = 0;
    int _progressValue = 0;
    bool _progressRunning = false;
    QPointer<QObject> _progressReceiver;
    std::map<int, std::unique_ptr<TestStudioTraceChannel>> _traceChannels;
};

#endif
