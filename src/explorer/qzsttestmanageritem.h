#ifndef QZSTTESTMANAGERITEM_H
#define QZSTTESTMANAGERITEM_H

#include "gravik_export.h"
#include "qzstdatalistviewitem.h"
#include "qzstnode.h"

class QZStSettingsDialog;

// The row of a node in the Project Browser: column 1 shows the node's run status, column 2 its
// build selection, both following the node's build and run signals.
class GRAVIK_EXPORT QZStTestManagerItem : public QZStDataListViewItem
{
    Q_OBJECT
public:
    QZStTestManagerItem(QTreeWidget* parent, QZStNode* node);
    QZStTestManagerItem(QTreeWidget* parent, QTreeWidgetItem* after, QZStNode* node);
    QZStTestManagerItem(QTreeWidgetItem* parent, QZStNode* node);
    QZStTestManagerItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QZStNode* node);

    // The node shown; null once it is destroyed.
    QZStNode* node() const;

    // After the children, a test node shows its "Results" row first when the project
    // preference asks for result rows.
    void setOpen(bool open) override;
    // Rows of child nodes; without `after`, below the "Results" row when there is one.
    QTreeWidgetItem* createItem(QTreeWidgetItem* after, QZStData* data) override;

    // The image of a run status, null for a value outside the table (the icon then stays).
    static QPixmap runStatusPixmap(int status);
    // The image of a build selection.
    static QPixmap buildStatePixmap(int state);

    // The one settings dialog of the library, null when none is open.
    static QZStSettingsDialog* settingsDialog();
    // Empties, closes and deletes the settings dialog, when there is one.
    static void closeSettingsDialog();

public slots:
    // Opens the shared settings dialog (made when none is open) on this row's node.
    void openSettings();
    // A plain white run status on this row and on every existing row below it.
    void clearBuildState();

private slots:
    void startBuildExecution();
    void terminateBuildExecution();
    void excludeFromBuild(QZStNode::State state);

private:
    void setUpNode(QZStNode* node);
    void setRunStatusIcon();
};

#endif
