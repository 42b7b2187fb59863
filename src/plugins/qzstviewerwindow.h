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
    enum ViewerMode { ReplaceFiles = 0, AddFiles = 1 };

    explicit QZStViewerWindow(QWidget* parent = nullptr, const QString& name = QString());
    ~QZStViewerWindow() override;

    // A new list of files; `moreFiles` may be null. ReplaceFiles drops the files shown so far,
    // AddFiles appends those not shown yet.
    virtual void setFiles(QStringList* files, QStringList* moreFiles, ViewerMode mode);
    virtual void setNode(const nodeData& data);

    QStringList files() const { return _files; }
    QStringList moreFiles() const { return _moreFiles; }
    const nodeData& node() const { return _node; }

signals:
    void filesChanged();

private:
    QStringList _files;
    QStringList _moreFiles;
    nodeData _node;
};

#endif
