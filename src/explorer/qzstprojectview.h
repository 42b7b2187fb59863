#ifndef QZSTPROJECTVIEW_H
#define QZSTPROJECTVIEW_H

#include "qzstudiowidget.h"

#include <QList>
#include <QPointer>

class QAction;
class QComboBox;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeWidgetItem;
class QZStData;
class QZStDataListView;
class QZStMWBuildToolBar;
class QZStNode;
class QZStObjectManager;
class QZStProject;
class QZStTestManager;

// The project explorer: the Project Browser and the Asset Browser as two tabs. With a host it
// puts "&Project" and "&Build" into the host's menu bar, docks the build tool bar and makes the
// status bar's watch and LED; the host's document commands act on the list of the current tab.
class GRAVIK_EXPORT QZStProjectView : public QZStudioWidget
{
    Q_OBJECT
public:
    explicit QZStProjectView(QWidget* parent = nullptr, const char* name = nullptr, int flags = 0);
    ~QZStProjectView() override;

    bool isSaveEnabled() override { return false; }
    bool isSaveAsEnabled() override { return false; }
    bool isPrintEnabled() override { return false; }
    bool isCopyEnabled() override;
    bool isPasteEnabled() override;
    bool isCutEnabled() override;
    bool isUndoEnabled() override;
    bool isRedoEnabled() override;
    bool isDelEnabled() override;
    bool isSelectAllEnabled() override { return false; }
    bool isFindEnabled() override { return true; }
    bool isReplaceEnabled() override { return false; }
    bool isGoToEnabled() override { return false; }
    bool isReloadEnabled() override { return false; }
    bool isResetEnabled() override { return false; }
    bool isExportDocEnabled() override { return false; }
    QString macro(const QString& text) override;

    virtual void setProject(QZStProject* project);
    virtual void projectMenu(QMenu* menu);
    virtual void buildMenu(QMenu* menu);

    QZStData* selectedData() const;
    QZStDataListView* activeListView() const;

    // The parts, for the host and for tests.
    QZStTestManager* testManager() const { return _testManager; }
    QZStObjectManager* objectManager() const { return _objectManager; }
    QTabWidget* tabWidget() const { return _tabs; }
    QComboBox* sortCombo() const { return _sortCombo; }
    QToolButton* sortButton() const { return _sortButton; }
    QMenu* projectPopup() const { return _projectMenu; }
    QMenu* buildPopup() const { return _buildMenu; }
    QZStMWBuildToolBar* buildToolBar() const { return _toolBar; }
    QZStProject* project() const { return _project; }

public slots:
    void setSortMethod(int method);
    void sortChildren(QZStData* data);
    void sortAlphabeticalFromMenu();
    void sortAlphabetical();
    void save() override {}
    void saveAs() override {}
    void print() override {}
    void copy() override;
    void paste() override;
    void cut() override;
    void undo() override;
    void redo() override;
    void del() override;
    void selectAll() override {}
    void find(const QString& text) override;
    void replace() override {}
    void goTo() override {}
    void reload() override {}
    void reset() override {}
    void exportDoc() override {}
    void testTrendMonitor();
    void setFocus();
    void defaultAction(QTreeWidgetItem* item);

protected slots:
    void selectNode(QZStNode* node);
    void unloadProject(QZStProject* project);
    void changeNode(QZStNode* node);
    void showProperties();
    void rebuildProjectFile();
    void objectManagerBusy();
    void objectManagerReady();

private slots:
    void projectMenuAboutToShow();
    void buildMenuAboutToShow();
    void saveBuildLog();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // Return in a list reaches defaultAction (the lists have no signal of their own for it).
    bool eventFilter(QObject* watched, QEvent* event) override;
    QAction* newAction(QObject* parent, const QString& name, const QString& text);

    QPointer<QAction> _refreshInformation;
    QPointer<QAction> _stopInformation;
    QPointer<QAction> _saveBuildLog;
    QZStTestManager* _testManager = nullptr;
    QZStObjectManager* _objectManager = nullptr;
    QPointer<QZStProject> _project;
    QComboBox* _sortCombo = nullptr;
    QToolButton* _sortButton = nullptr;
    QPointer<QMenu> _projectMenu;
    QPointer<QMenu> _buildMenu;
    QPointer<QZStMWBuildToolBar> _toolBar;
    QTabWidget* _tabs = nullptr;
    // The actions of the menus last built: a rebuild deletes them, so that no accelerator is
    // held twice (an ambiguous shortcut fires neither).
    QList<QPointer<QAction>> _projectActions;
    QList<QPointer<QAction>> _buildActions;
    QList<QPointer<QMenu>> _projectSubmenus;
    QList<QPointer<QMenu>> _buildSubmenus;
    bool _forwardingKey = false;
};

#endif
