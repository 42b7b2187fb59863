/*
 * Declares a concrete host whose state is public, so a test sets the answers directly and reads
 * the log without accessors. The overrides share one private helper that writes the log, which
 * keeps the entry format the same for all of them.
 */
#ifndef TESTSTUDIOSTUB_H
#define TESTSTUDIOSTUB_H

#include "studiointerface.h"

#include <QPixmap>
#include <QStringList>

// A small host for tests: records each call (its name, then its arguments joined by "|") and
// answers from public fields. Consoles and main window are whatever the test sets.
class TestStudioStub : public StudioInterface
{
public:
    TestStudioStub();
    ~TestStudioStub() override;

    // Entries stay in call order and the class never removes any; a test interested in a later
    // phase has to clear the list itself.
    QStringList calls;
    // Being a QPixmap member, it is constructed with the stub, so a QGuiApplication must exist
    // before the stub does.
    QPixmap icon;
    QString captionText = QStringLiteral("Test Studio");
    // This pointer and the three below are borrowed: the destructor does not delete them, so the
    // test keeps the objects alive while the stub may hand them out. Left unset, they are returned
    // as null.
    QMainWindow* window = nullptr;
    QZStOutputWidget* console = nullptr;
    QZStOutputWidget* console2 = nullptr;
    QZILogMonitor* monitor = nullptr;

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
    // The default argument serves the calls that have nothing to log but their name.
    void record(const QString& name, const QStringList& args = QStringList());
};

#endif
