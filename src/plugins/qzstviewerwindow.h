#ifndef QZSTVIEWERWINDOW_H
#define QZSTVIEWERWINDOW_H

#include "gravik_export.h"

#include <QString>
#include <QStringList>
#include <QWidget>

// What a node hands to the report viewer that shows its files: a number and the node's dotted
// path from the root ("Project.Group.Node").
struct GRAVIK_EXPORT nodeData
{
    int number = 0;
    QString path;
};

// A report viewer's window in the host's workspace. Viewer plug-ins derive their windows from
// it; the base keeps the files it shows and the node they came from.
class GRAVIK_EXPORT QZStViewerWindow : public QWidget
{
    Q_OBJECT
public:
    // 0 and 1 say how setFiles() treats the files shown so far; the other values are what the
    // viewer is asked to do with the files (all of them replace the files shown so far): follow
    // a trace as it is written, show a memory profile beside other runtime analysis, draw a live
    // sequence diagram, or process a test report at the end of a batch run.
    enum ViewerMode {
        ReplaceFiles = 0,
        AddFiles = 1,
        FollowTrace = 2,
        MemoryProfile = 3,
        LiveSequenceDiagram = 4,
        BatchReport = 5
    };

    explicit QZStViewerWindow(QWidget* parent = nullptr, const QString& name = QString());
    ~QZStViewerWindow() override;

    // A new list of files; `moreFiles` may be null. ReplaceFiles drops the files shown so far,
    // AddFiles appends those not shown yet.
    virtual void setFiles(QStringList* files, QStringList* moreFiles, ViewerMode mode);
    virtual void setNode(const nodeData& data);
    // What the viewer does with its files; setFiles() sets it too.
    virtual void setMode(ViewerMode mode);
    // The number of the host's data channel the viewer follows.
    virtual void setChannel(int channel);

    QStringList files() const { return _files; }
    QStringList moreFiles() const { return _moreFiles; }
    const nodeData& node() const { return _node; }
    ViewerMode mode() const { return _mode; }
    int channel() const { return _channel; }

public slots:
    // Text of the data stream of the channel the viewer follows; the base ignores it.
    virtual void streamCharReceived(const char* text);

signals:
    void filesChanged();

private:
    QStringList _files;
    QStringList _moreFiles;
    nodeData _node;
    ViewerMode _mode = ReplaceFiles;
    int _channel = -1;
};

#endif
