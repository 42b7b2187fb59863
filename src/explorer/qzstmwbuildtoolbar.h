#ifndef QZSTMWBUILDTOOLBAR_H
#define QZSTMWBUILDTOOLBAR_H

#include "gravik_export.h"

#include <QPointer>
#include <QToolBar>

class QAction;
class QComboBox;
class QMainWindow;
class QMenu;
class QToolButton;
class QZStNode;

// "Build Operations": the configuration of the followed node's project, and Build, Stop, Clean,
// Execute and Debug of that node, enabled after its running state. Starts and stops the
// status bar's watch with the node's runs.
class GRAVIK_EXPORT QZStMWBuildToolBar : public QToolBar
{
    Q_OBJECT
public:
    QZStMWBuildToolBar(QMainWindow* parent, const char* name = nullptr);
    ~QZStMWBuildToolBar() override;

    // The "&Options" menu of the build options of the node's current configuration, child of
    // `parent`; empty without a node or a current configuration.
    QMenu* getOptionsMenu(QWidget* parent);

    QZStNode* node() const;
    QComboBox* configurationCombo() const { return _combo; }
    QToolButton* buildButton() const { return _build; }
    QAction* stopAction() const { return _stop; }
    QAction* cleanAction() const { return _clean; }
    QAction* executeAction() const { return _execute; }
    QAction* debugAction() const { return _debug; }

public slots:
    void setNode(QZStNode* node);
    // Stores `flag` as the option bits of the node's current configuration; bits that no option
    // entry shows keep their value.
    void setExtExecFlag(int flag);

private slots:
    void configurationChanged(const QString& name);
    void refreshConfigurationList();
    void buildClicked();
    void stopClicked();
    void cleanClicked();
    void executeClicked();
    void debugClicked();
    void executionStart();
    void executionStop();

private:
    void enable(bool running, bool rootRunning);
    void enableForNode();

    QPointer<QZStNode> _node;
    QComboBox* _combo;
    QToolButton* _build;
    QAction* _stop;
    QAction* _clean;
    QAction* _execute;
    QAction* _debug;
};

#endif
