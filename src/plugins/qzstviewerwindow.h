#ifndef QZSTVIEWERWINDOW_H
#define QZSTVIEWERWINDOW_H

#include "gravik_export.h"
#include "qzfilesurveylist.h"
#include "qzstudiowindow.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class QZFileSurvey;

// What a node hands to the report viewer that shows its files: a number and the node's dotted
// path from the root ("Project.Group.Node").
struct GRAVIK_EXPORT nodeData
{
    int number = 0;
    QString path;
};

// The base of a report viewer's window in the host's workspace (a QMdiArea). It watches the
// files it was given and asks the derived window to load them again (reloadFile()) when one
// changes on disk; while the window is not the active one the reload waits for its activation.
// It keeps what the library hands to a viewer: the node, the channel, the mode, the root name
// and icon. Loading, drawing and the commands are the derived window's.
class GRAVIK_EXPORT QZStViewerWindow : public QZStudioWindow
{
    Q_OBJECT
public:
    // The modes the nodes pass, stored and handed back to the derived window: 0 replaces the
    // files shown, 1 adds to them; the others ask to follow a trace as it is written, to show a
    // memory profile beside other runtime analysis, to draw a live sequence diagram, or to
    // process a test report at the end of a batch run.
    enum ViewerMode {
        ReplaceFiles = 0,
        AddFiles = 1,
        FollowTrace = 2,
        MemoryProfile = 3,
        LiveSequenceDiagram = 4,
        BatchReport = 5
    };

    QZStViewerWindow(QWidget* parent = nullptr, const char* name = nullptr, int flags = 0);
    ~QZStViewerWindow() override;

    // With auto-reload on, surveys the paths of `files` then those of `more` (either may be
    // null), each once. The mode is stored in every case.
    virtual void setFiles(QStringList* files, QStringList* more, ViewerMode mode);
    virtual void setMode(ViewerMode mode);
    virtual void setNode(const nodeData& data);
    virtual void setChannel(int channel);
    virtual void scrollToTag(const QString& tag, int line, int column);

    QSize sizeHint() const override;
    void setFile(const QString& path) override;
    void exportHTML(const QString& first, const QString& second, QZIProgressMonitor* progress,
                    QZILogMonitor* log) override;
    bool canReload() override;

    void setFileToSurvey(const QStringList& paths);
    void startSurvey();
    void stopSurvey();
    void setListSurveyEnabled(bool on);
    void setActivateDisplay(bool on);

    ViewerMode mode() const { return _mode; }
    const nodeData& node() const { return _node; }
    int channel() const { return _channel; }
    bool autoReload() const { return _autoReload; }
    bool isReloadPending() const { return _reloadPending; }
    QString rootName() const { return _rootName; }
    QPixmap rootIcon() const { return _rootIcon; }
    bool isActivatedDisplay() const { return _activateDisplay; }
    bool isListSurveyEnabled() const { return _listSurvey; }
    // The paths surveyed, in order.
    QStringList surveyedFiles() const;

public slots:
    void activated() override;
    virtual void setRootName(const QString& name);
    virtual void setRootIcon(const QPixmap& icon);
    virtual void setAutoReload(bool on);
    void reload() override;
    void reset() override;
    // Text of the live data channel the viewer follows; the base ignores it.
    virtual void streamCharReceived(const char* text);
    void setFocus();

signals:
    void reloadFile(const QString& path);

protected:
    // Derived windows set it to hold every reload back; the base never does.
    bool _reloadSuppressed = false;
    const QList<QZFileSurvey*>& surveys() const { return _surveys.surveys(); }

private slots:
    void fileModified();

private:
    void reloadRequest(const QString& path);

    ViewerMode _mode = ReplaceFiles;
    nodeData _node;
    bool _autoReload = true;
    bool _reloadPending = false;
    QString _rootName;
    QPixmap _rootIcon;
    bool _listSurvey = true;
    QZFileSurveyList _surveys;
    int _channel = -1;
    bool _activateDisplay = true;
};

#endif
