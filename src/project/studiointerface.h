#ifndef STUDIOINTERFACE_H
#define STUDIOINTERFACE_H

#include "gravik_export.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QUuid>

class QMainWindow;
class QMenu;
class QObject;
class QWidget;
class QUnknownInterface;
class QZILogMonitor;
class QZStOutputWidget;
class QZStViewerWindow;
class PreferenceItem;

// The host application's side of the library. The host implements every operation and hands
// itself to QZStData::initialize; the library reaches it through QZStData::studioIFace(), which is
// null without a host, so every caller tests it first.
class GRAVIK_EXPORT StudioInterface
{
public:
    virtual ~StudioInterface() = default;

    // Plug-ins: *out receives the interface that offers the feature, or null.
    virtual void queryFeatureInterface(const QString& feature, const QUuid& iid, QUnknownInterface** out) = 0;
    virtual QStringList featureList(const QUuid& iid) = 0;
    virtual QUnknownInterface* projectInterface() = 0;

    // Windows.
    virtual QMainWindow* mainWindow() = 0;
    virtual QWidget* workspace() = 0;
    virtual void addWindow(QZStViewerWindow* window) = 0;
    virtual QZILogMonitor* logMonitor() = 0;
    virtual QZStOutputWidget* outputConsole() = 0;
    virtual QZStOutputWidget* secondConsole() = 0;
    virtual void addMessageTab(QWidget* page, const QString& title, int index) = 0;
    virtual void raiseWidget(QWidget* widget) = 0;

    // Installation.
    virtual QString installDir() = 0;
    virtual QString scriptsDir() = 0;
    virtual QString rootDir() = 0;
    virtual QString binaryDir() = 0;
    virtual QString helpDir() = 0;
    virtual QString targetDir() = 0;
    virtual QStringList perlCommand() = 0;
    virtual QString userName() = 0;
    virtual int port() = 0;

    // Progress with an Abort button.
    virtual void startProgress(int steps, const QString& title, const QString& abortLabel, QObject* receiver,
                               bool modal) = 0;
    virtual void setProgress(int step) = 0;
    virtual void endProgress() = 0;
    virtual bool progressRunning() = 0;
    virtual bool progressAborted() = 0;

    virtual void openUrl(const QString& url, int kind, int mode) = 0;
    virtual void addPreferenceItem(PreferenceItem* item) = 0;
    virtual void setWorkspaceUpdates(bool enable) = 0;
    virtual QString caption() = 0;
    virtual QPixmap windowIcon() = 0;
    virtual QPixmap pixmap(const QString& name) = 0;

    // Live trace data.
    virtual bool openTraceChannel(int& id) = 0;
    virtual bool connectTraceChannel(int id, QObject* receiver, const char* member) = 0;
    virtual void closeTraceChannel(int id) = 0;

    // Menus.
    virtual QString sourceControlName() = 0;
    virtual QMenu* sourceControlMenu(QWidget* parent, const QString& name) = 0;
    // `parent` is the menu of the object the submenu is for; its property openWithFileProperty
    // holds the absolute path of that object's file. A host that offers nothing for it returns
    // null or an empty menu, and the library shows its entry disabled.
    virtual QMenu* openWithMenu(QWidget* parent) = 0;
    static constexpr const char* openWithFileProperty = "gravikFilePath";

    virtual void buildStarting() = 0;

    // Defaults of the CSV export settings.
    virtual QString csvSeparator() = 0;
    virtual QString csvDecimalSeparator() = 0;
    virtual QString csvThousandSeparator() = 0;
};

#endif
