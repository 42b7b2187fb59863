#ifndef QZSTTESTMANAGER_H
#define QZSTTESTMANAGER_H

#include "gravik_export.h"
#include "qzstdatalistview.h"

#include <QPointer>

class QZStNode;
class QZStProject;

// The Project Browser: the project as the tree of nodes that are built and run, with the build
// commands on the selected node, on its parent or on the whole project.
class GRAVIK_EXPORT QZStTestManager : public QZStDataListView
{
    Q_OBJECT
public:
    explicit QZStTestManager(QWidget* parent = nullptr);
    ~QZStTestManager() override;

    // Shows `project` (null empties the view): its row on top, open and selected.
    void setProject(QZStProject* project);
    QZStProject* project() const;
    // The node of the selected visible row: a node row's node, or the node of a Results or
    // report-kind row; else null.
    QZStNode* selectedNode() const;

    void cut() override;
    void copy() override;
    void paste() override;
    void del() override;
    void undo() override;
    void redo() override;

public slots:
    void build();
    void rebuild();
    void clean();
    void buildAll();
    void rebuildAll();
    void cleanAll();
    void executeAll();
    void buildParent();
    void rebuildParent();
    void cleanParent();
    void executeParent();
    // Stops whatever runs in the project.
    void stop();
    void showSettings();
    void showBuildOption();
    void closeSettings();
    void showConfigurationManager();
    void showInstalledTSP();
    void viewPopupMenu(QTreeWidgetItem* item, const QPoint& point, int column) override;
    void doubleClickAction(QTreeWidgetItem* item);

protected slots:
    void selectItem(QTreeWidgetItem* item);
    void updateTestNode();
    void selectChanged(QTreeWidgetItem* item);
    void loadProject(QZStProject* project);
    void unloadProject(QZStProject* project);

signals:
    void nodeChanged(QZStNode* node);

protected:
    // A left press on the build-selection icon of a node row (x 26 to 34) cycles the node's build
    // selection and goes no further; every other press is the data view's.
    void mousePressEvent(QMouseEvent* e) override;

private:
    QZStNode* selectedParent() const;
    QTreeWidgetItem* projectItem(QZStProject* project);

    QPointer<QZStProject> _project;
};

#endif
