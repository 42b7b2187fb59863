/*
 * Builds the explorer panel, two tabs with a tree each, and turns menu and key input into calls on
 * the tree in front or on the project. The view holds the keyboard focus for the trees and
 * forwards keys and focus events to the visible one. setProject() swaps the project in both trees,
 * and a node change in the first tree refreshes the tool bar and the Build menu. Both menus are
 * emptied and rebuilt on each showing, so their actions and submenus are tracked in lists and
 * deleted by hand. Without a main window there are no menus and no tool bar.
 */
#include "qzstprojectview.h"

#include "qzfileutil.h"
#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstdataproperty.h"
#include "qzstdataundo.h"
#include "qzstfolder.h"
#include "qzstmwbuildtoolbar.h"
#include "qzstnode.h"
#include "qzstobjectmanager.h"
#include "qzstoutputwidget.h"
#include "qzstprjmacroanalyse.h"
#include "qzstproject.h"
#include "qzstprojectstatusbar.h"
#include "qzsttestmanager.h"
#include "studiointerface.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSaveFile>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QMainWindow* hostWindow()
{
    StudioInterface* host = QZStData::studioIFace();
    return host ? host->mainWindow() : nullptr;
}

// Puts `menu` into the bar before the entry at `index`, or last when there is none.
void insertMenuAt(QMenuBar* bar, int index, QMenu* menu)
{
    const QList<QAction*> entries = bar->actions();
    // With 6 entries, index 4 puts the menu before the fifth one; with 3 entries it goes last. The
    // constructor asks for 4 and then 5, so the Build menu lands right behind the Project menu in
    // either case.
    if (index < entries.size())
        bar->insertMenu(entries.at(index), menu);
    else
        bar->addMenu(menu);
}

// Writes the log; true only when every byte reached the file. A regular file (or a new one) is
// replaced whole when complete, so a failed write keeps the old one; another kind of file (a
// device) is written in place, never replaced.
bool writeLog(const QString& fileName, const QString& text)
{
    QFileInfo target(fileName);
    // Follows a chain of links to learn what kind of file stands at its end. The limit of 64 steps
    // ends the loop when links point at each other in a circle.
    for (int depth = 0; depth < 64 && target.isSymLink(); ++depth)
        target.setFile(target.symLinkTarget());
    if (!target.exists() || target.isFile()) {
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        QTextStream stream(&file);
        stream << text;
        stream.flush();
        if (stream.status() != QTextStream::Ok) {
            file.cancelWriting();
            return false;
        }
        // The old file is untouched until this commit; the returns above leave it as it was.
        return QZFileUtil::commitSaveFile(file);
    }
    QFile file(target.filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QByteArray bytes = text.toUtf8();
    // A short write, a failed flush and an error reported at closing each make the result false;
    // the error is therefore read after close().
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

void deleteAll(QList<QPointer<QAction>>& actions)
{
    // The pointers go null when a menu or window has already deleted its action, so nothing is
    // deleted twice.
    for (const QPointer<QAction>& action : actions)
        delete action.data();
    actions.clear();
}

} // namespace

QZStProjectView::QZStProjectView(QWidget* parent, const char* name, int flags)
    : QZStudioWidget(parent, name, flags)
{
    setWhatsThis(
        tr("The Project Explorer allows you to navigate, construct and execute the components of your project. "
           "The Project Explorer organizes your workspace from two viewpoints:\n\nProject Browser: This tab "
           "displays your project as a tree view, as it is to be executed.\n\nAsset Browser: Source code and test "
           "script components are displayed on an object or elementary level.\n\nTo change views, select the "
           "corresponding tab in the lower section of the Project Explorer window."));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _tabs = new QTabWidget(this);
    _tabs->setTabPosition(QTabWidget::South);
    layout->addWidget(_tabs);

    auto* browserPage = new QWidget(_tabs);
    auto* browserLayout = new QVBoxLayout(browserPage);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    auto* browserRow = new QHBoxLayout;
    browserRow->setContentsMargins(2, 2, 2, 2);
    browserRow->setSpacing(2);
    auto* settings = new QToolButton(browserPage);
    settings->setIcon(QIcon(QZStData::pixmap(QStringLiteral("settings_xpm"))));
    browserRow->addWidget(settings);
    browserRow->addWidget(new QLabel(tr("Settings...", "Label"), browserPage));
    browserRow->addStretch(10);
    browserLayout->addLayout(browserRow);
    _testManager = new QZStTestManager(browserPage);
    // With the view as focus proxy, giving focus to the tree focuses the view, whose
    // keyPressEvent() and focus handlers pass events back down to the tree.
    _testManager->setFocusProxy(this);
    browserLayout->addWidget(_testManager);
    connect(settings, &QToolButton::clicked, _testManager, &QZStTestManager::showSettings);
    connect(_testManager, &QZStTestManager::nodeChanged, this, &QZStProjectView::selectNode);

    auto* assetPage = new QWidget(_tabs);
    auto* assetLayout = new QVBoxLayout(assetPage);
    assetLayout->setContentsMargins(0, 0, 0, 0);
    auto* assetRow = new QHBoxLayout;
    assetRow->setContentsMargins(2, 2, 2, 2);
    assetRow->setSpacing(2);
    assetRow->addWidget(new QLabel(tr("Sort Method:", "Label"), assetPage));
    _sortCombo = new QComboBox(assetPage);
    _sortCombo->setEditable(false);
    _sortCombo->addItems({tr("By File", "Combo Box Item"), tr("By Object", "Combo Box Item"),
                          tr("By Directory", "Combo Box Item")});
    assetRow->addWidget(_sortCombo);
    assetRow->addSpacing(10);
    _sortButton = new QToolButton(assetPage);
    _sortButton->setObjectName(tr("Alphabetical Sorting Button", "Tool Button Name"));
    _sortButton->setIcon(QIcon(QZStData::pixmap(QStringLiteral("sort_asc_xpm"))));
    _sortButton->setText(tr("Sort Alphabetically", "Tool Button Text Label"));
    _sortButton->setToolTip(_sortButton->text());
    _sortButton->setCheckable(true);
    assetRow->addWidget(_sortButton);
    assetRow->addStretch();
    assetLayout->addLayout(assetRow);
    _objectManager = new QZStObjectManager(assetPage);
    _objectManager->setFocusProxy(this);
    assetLayout->addWidget(_objectManager);
    // activated() fires on the user's choice only, so setSortMethod() can move the combo box
    // without starting another sort.
    connect(_sortCombo, qOverload<int>(&QComboBox::activated), _objectManager, &QZStObjectManager::sortModified);
    connect(_sortButton, &QToolButton::released, this, &QZStProjectView::sortAlphabetical);
    connect(_objectManager, &QZStObjectManager::extSortModified, this, &QZStProjectView::setSortMethod);
    connect(_objectManager, &QZStObjectManager::processStarted, this, &QZStProjectView::objectManagerBusy);
    connect(_objectManager, &QZStObjectManager::processTerminated, this, &QZStProjectView::objectManagerReady);

    // The page order fixes tab index 0 as the Project Browser and 1 as the Asset Browser, which
    // activeListView() and both menu builders rely on.
    _tabs->addTab(browserPage, QIcon(QZStData::pixmap(QStringLiteral("test_xpm"))),
                  tr("Project Browser", "Tab Bar Text"));
    _tabs->addTab(assetPage, QIcon(QZStData::pixmap(QStringLiteral("file_xpm"))),
                  tr("Asset Browser", "Tab Bar Text"));
    _testManager->installEventFilter(this);
    _objectManager->installEventFilter(this);

    // Everything below needs the main window. Without one the pointers to the menus and the tool
    // bar stay null, which projectMenu(), buildMenu() and changeNode() test for.
    QMainWindow* window = hostWindow();
    if (!window)
        return;
    _projectMenu = new QMenu(tr("&Project", "Project Menu Bar Item Text"), window);
    insertMenuAt(window->menuBar(), 4, _projectMenu);
    connect(_projectMenu, &QMenu::aboutToShow, this, &QZStProjectView::projectMenuAboutToShow);

    _toolBar = new QZStMWBuildToolBar(window);
    _toolBar->setWindowTitle(tr("Build Operations", "Build ToolBar Text"));
    _toolBar->setAllowedAreas(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, _toolBar);

    _buildMenu = new QMenu(tr("&Build", "Build Menu Bar Item Text"), window);
    insertMenuAt(window->menuBar(), 5, _buildMenu);
    connect(_buildMenu, &QMenu::aboutToShow, this, &QZStProjectView::buildMenuAboutToShow);
    // Built now and not just when the menu opens: the actions are also attached to the window, and
    // F8 or F11 would otherwise do nothing until the menu had been shown once.
    buildMenu(_buildMenu);

    connect(_testManager, &QZStTestManager::nodeChanged, this, &QZStProjectView::changeNode);
    if (!QZStProjectStatusBar::projectStatusBar())
        new QZStProjectStatusBar(window->statusBar());
}

QZStProjectView::~QZStProjectView()
{
    QZStDataListView::closeProperties();
    deleteAll(_projectActions);
    // The Build actions belong to the main window and would outlive the view with their shortcuts
    // still active, so they are deleted here. The menus and the tool bar also have the window as
    // parent; if it went first, the pointers are null and the deletes do nothing.
    deleteAll(_buildActions);
    delete _projectMenu.data();
    delete _buildMenu.data();
    delete _toolBar.data();
    delete QZStProjectStatusBar::projectStatusBar();
    _project = nullptr;
}

QAction* QZStProjectView::newAction(QObject* parent, const QString& name, const QString& text)
{
    // The parent passed in owns the action. projectMenu() passes the view, so QMenu::clear()
    // leaves the action alive and deleteAll() has to free it.
    auto* action = new QAction(text, parent);
    action->setIconText(name);
    return action;
}

// --- The document commands ---

QZStDataListView* QZStProjectView::activeListView() const
{
    // Decides which tree the document commands act on. With null the commands do nothing, macro()
    // returns its text unchanged and the key and focus handlers fall back to the base class.
    switch (_tabs->currentIndex()) {
    case 0:
        return _testManager;
    case 1:
        return _objectManager;
    default:
        return nullptr;
    }
}

QZStData* QZStProjectView::selectedData() const
{
    QZStDataListView* list = activeListView();
    return list ? list->selectedData() : nullptr;
}

bool QZStProjectView::isCopyEnabled()
{
    return selectedData() != nullptr;
}

bool QZStProjectView::isPasteEnabled()
{
    return selectedData() != nullptr;
}

bool QZStProjectView::isCutEnabled()
{
    return selectedData() != nullptr;
}

bool QZStProjectView::isUndoEnabled()
{
    return QZStData::isUndoAvailable();
}

bool QZStProjectView::isRedoEnabled()
{
    return QZStData::isRedoAvailable();
}

bool QZStProjectView::isDelEnabled()
{
    QZStData* data = selectedData();
    return data && data->isDeletable();
}

void QZStProjectView::copy()
{
    if (QZStDataListView* list = activeListView()) {
        list->copy();
        emit stateChanged();
    }
}

void QZStProjectView::paste()
{
    if (QZStDataListView* list = activeListView()) {
        list->paste();
        emit stateChanged();
    }
}

void QZStProjectView::cut()
{
    if (QZStDataListView* list = activeListView()) {
        list->cut();
        emit stateChanged();
    }
}

void QZStProjectView::undo()
{
    if (QZStDataListView* list = activeListView()) {
        list->undo();
        emit stateChanged();
    }
}

void QZStProjectView::redo()
{
    if (QZStDataListView* list = activeListView()) {
        list->redo();
        emit stateChanged();
    }
}

void QZStProjectView::del()
{
    if (QZStDataListView* list = activeListView()) {
        list->del();
        emit stateChanged();
    }
}

void QZStProjectView::find(const QString& text)
{
    if (QZStDataListView* list = activeListView())
        list->find(text);
}

QString QZStProjectView::macro(const QString& text)
{
    QZStDataListView* list = activeListView();
    if (!list)
        return text;
    if (QZStData* data = list->selectedData()) {
        QZStPrjMacroAnalyse analyse(data);
        return analyse.analyse(text, QString(), nullptr);
    }
    QZStPrjMacroAnalyse analyse(list->selectedItem());
    return analyse.analyse(text, QString(), nullptr);
}

// --- The project ---

void QZStProjectView::setProject(QZStProject* project)
{
    // The trees and the undo history are emptied before the project changes, so nothing shown or
    // undoable still refers to the former project.
    _testManager->clear();
    _objectManager->clear();
    QZStData::undoManager()->clear();
    // Without this disconnect, a project that is set, replaced and set again would be connected
    // twice and call unloadProject() twice.
    if (_project)
        disconnect(_project, &QZStProject::unloaded, this, &QZStProjectView::unloadProject);
    if (!project) {
        QZStDataListView::closeProperties();
        _project = nullptr;
        // The browsers forget the project too: it may be deleted next.
        _testManager->setProject(nullptr);
        _objectManager->setProject(nullptr);
        emit stateChanged();
        return;
    }
    // Must be set before setSortMethod(), which writes the method into _project: with the old
    // pointer still there, the former project would take over the new one's method. Here the new
    // project just gets its own method back.
    _project = project;
    connect(project, &QZStProject::unloaded, this, &QZStProjectView::unloadProject);
    setSortMethod(project->sortMethod());
    // setChecked() does not emit released(), so sortAlphabetical() is not run from here and no
    // sort starts before the trees have their project.
    _sortButton->setChecked(project->isAlphabeticallySorted());
    if (!hasFocus())
        QWidget::setFocus();
    _testManager->setProject(project);
    _objectManager->setProject(project);
    emit stateChanged();
}

void QZStProjectView::setSortMethod(int method)
{
    _sortCombo->setCurrentIndex(method);
    if (_project)
        _project->setSortMethod(QZStProject::Method(method));
}

void QZStProjectView::sortAlphabetical()
{
    // A checkable button toggles before it emits released(), so isChecked() is already the new
    // state. Here the button leads and the project follows; sortAlphabeticalFromMenu() flips the
    // project's flag and lets the button follow.
    if (_project)
        _project->setAlphabeticallySorted(_sortButton->isChecked(), true);
    _objectManager->sortModified(_sortCombo->currentIndex());
}

void QZStProjectView::sortAlphabeticalFromMenu()
{
    if (_project) {
        _project->setAlphabeticallySorted(!_project->isAlphabeticallySorted(), true);
        _sortButton->setChecked(_project->isAlphabeticallySorted());
    }
    _objectManager->sortModified(_sortCombo->currentIndex());
}

void QZStProjectView::sortChildren(QZStData* data)
{
    if (!data)
        return;
    data->setAlphabeticallySorted(!data->isAlphabeticallySorted(), true);
    // Collapsing and expanding makes the tree go through the opening again after the order has
    // changed. The item is the current one of the Asset Browser, so data is expected to be the
    // object of that item.
    if (QTreeWidgetItem* item = _objectManager->currentItem()) {
        item->setExpanded(false);
        item->setExpanded(true);
    }
}

void QZStProjectView::rebuildProjectFile()
{
    _objectManager->rebuild();
    // Index 0, By File, gets no second pass. Any other method, such as By Directory at index 2, is
    // applied again after the rebuild.
    if (_sortCombo->currentIndex() != 0)
        _objectManager->sortModified(_sortCombo->currentIndex());
}

void QZStProjectView::objectManagerBusy()
{
    _sortCombo->setEnabled(false);
    _sortButton->setEnabled(false);
}

void QZStProjectView::objectManagerReady()
{
    _sortCombo->setEnabled(true);
    _sortButton->setEnabled(true);
}

void QZStProjectView::selectNode(QZStNode*) {}

void QZStProjectView::unloadProject(QZStProject* project)
{
    if (project && project == _project)
        QZStDataListView::closeProperties();
}

void QZStProjectView::changeNode(QZStNode* node)
{
    emit stateChanged();
    if (_toolBar)
        _toolBar->setNode(node);
    // The Build shortcuts work without opening the menu, so their enabled state must follow the
    // node at once. When a node without a parent is chosen, F5 (Build Parent) is switched off here
    // and not at the next opening.
    buildMenu(_buildMenu);
}

void QZStProjectView::showProperties()
{
    QZStDataProperty* panel = QZStDataListView::propertyDialog();
    if (StudioInterface* host = QZStData::studioIFace())
        host->raiseWidget(panel);
    panel->setData(selectedData());
}

void QZStProjectView::testTrendMonitor()
{
    QZStData* data = selectedData();
    if (QZStProject* project = data ? data->project() : nullptr)
        project->testTrendMonitor();
}

void QZStProjectView::setFocus()
{
    QWidget::setFocus();
}

void QZStProjectView::defaultAction(QTreeWidgetItem* item)
{
    if (item && item->type() == 1001) {
        QZStDataListView* list = qobject_cast<QZStDataListView*>(item->treeWidget());
        // selectedData() speaks for the list's selection, not for a given item, so the action runs
        // only when the item is the current one.
        QZStData* data = list && list->currentItem() == item ? list->selectedData() : nullptr;
        if (data)
            data->doubleClickAction();
    }
    QWidget::setFocus();
}

// --- Keys and focus ---

bool QZStProjectView::eventFilter(QObject* watched, QEvent* event)
{
    // Keys reach the tree through keyPressEvent(), which passes them on with sendEvent(), so this
    // filter sees them as well. Return and the keypad's Enter are taken here, and the tree's own
    // handling of them does not run.
    if (event->type() == QEvent::KeyPress && (watched == _testManager || watched == _objectManager)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            defaultAction(static_cast<QTreeWidget*>(watched)->currentItem());
            return true;
        }
    }
    return QZStudioWidget::eventFilter(watched, event);
}

void QZStProjectView::keyPressEvent(QKeyEvent* e)
{
    // An event the list ignores climbs back to this view through the list's parents.
    QZStDataListView* list = _forwardingKey ? nullptr : activeListView();
    if (list) {
        // Raised for the length of the send. A key that climbs back finds it set, takes no list
        // and goes straight to the base class; otherwise view and tree would pass the same event
        // to each other without end.
        _forwardingKey = true;
        e->ignore();
        QApplication::sendEvent(list, e);
        _forwardingKey = false;
        if (e->isAccepted())
            return;
    }
    QZStudioWidget::keyPressEvent(e);
}

void QZStProjectView::focusInEvent(QFocusEvent* e)
{
    QZStDataListView* list = activeListView();
    if (!list) {
        QZStudioWidget::focusInEvent(e);
        return;
    }
    QFocusEvent forwarded(QEvent::FocusIn, e->reason());
    QApplication::sendEvent(list, &forwarded);
}

void QZStProjectView::focusOutEvent(QFocusEvent* e)
{
    QZStDataListView* list = activeListView();
    if (!list) {
        QZStudioWidget::focusOutEvent(e);
        return;
    }
    QFocusEvent forwarded(QEvent::FocusOut, e->reason());
    QApplication::sendEvent(list, &forwarded);
}

// --- The menus ---

void QZStProjectView::projectMenuAboutToShow()
{
    projectMenu(_projectMenu);
}

void QZStProjectView::buildMenuAboutToShow()
{
    buildMenu(_buildMenu);
}

void QZStProjectView::projectMenu(QMenu* menu)
{
    if (!menu || !hostWindow())
        return;
    // clear() deletes just the actions that the menu owns. Those made by newAction() belong to the
    // view, and a submenu owns its own entry, so both kinds are deleted here; otherwise each
    // opening of the menu would leave another set behind.
    menu->clear();
    deleteAll(_projectActions);
    for (const QPointer<QMenu>& submenu : std::as_const(_projectSubmenus))
        delete submenu.data();
    _projectSubmenus.clear();
    const bool assetShown = _tabs->currentIndex() == 1;
    const bool browserShown = _tabs->currentIndex() == 0;
    auto add = [&](QMenu* into, const QString& name, const QString& text, auto receiver, auto slot) {
        QAction* action = newAction(this, name, text);
        connect(action, &QAction::triggered, receiver, slot);
        into->addAction(action);
        _projectActions.append(action);
        return action;
    };

    auto* addTo = new QMenu(tr("&Add to Current Project"), menu);
    _projectSubmenus.append(addTo);
    menu->addMenu(addTo);
    const bool folder = assetShown && _objectManager->selectedFolder();
    // addFolder and addFiles are called by name at run time. Renaming either in the object manager
    // would still compile, but the entry would then do nothing.
    add(addTo, tr("New Folder..."), tr("Ne&w Folder..."), _objectManager,
        [this] { QMetaObject::invokeMethod(_objectManager, "addFolder"); })
        ->setEnabled(folder);
    add(addTo, tr("New File..."), tr("New &File..."), _objectManager,
        [this] { QMetaObject::invokeMethod(_objectManager, "addFiles"); })
        ->setEnabled(folder);
    addTo->addSeparator();
    // Child and append entries come from the selected node, so they are offered for the Project
    // Browser only; in other cases two empty, disabled submenus keep the menu's layout the same.
    QZStNode* node = browserShown ? _testManager->selectedNode() : nullptr;
    QMenu* child = node ? node->addChildPopupMenu(addTo) : nullptr;
    QMenu* next = node ? node->addNextPopupMenu(addTo) : nullptr;
    const bool running = _project && _project->isRunning();
    // setParent() without flags would turn the popup into a plain child widget, so its window
    // flags are passed along. With addTo as parent, both submenus are deleted together with it at
    // the next build.
    if (!child)
        child = new QMenu(addTo);
    else
        child->setParent(addTo, child->windowFlags());
    if (!next)
        next = new QMenu(addTo);
    else
        next->setParent(addTo, next->windowFlags());
    child->setTitle(tr("&Add Child"));
    next->setTitle(tr("A&ppend"));
    addTo->addMenu(child)->setEnabled(!child->isEmpty() && !running);
    addTo->addMenu(next)->setEnabled(!next->isEmpty() && !running);
    menu->addSeparator();

    add(menu, tr("Settings", "Menu Item Name"), tr("&Settings...", "Menu Item Text"), _testManager,
        &QZStTestManager::showSettings);
    add(menu, tr("Configuration", "Menu Item Name"), tr("&Configuration...", "Menu Item Text"), _testManager,
        &QZStTestManager::showConfigurationManager);
    add(menu, tr("TSP", "Menu Item Name"), tr("&Target Support Package...", "Menu Item Text"), _testManager,
        &QZStTestManager::showInstalledTSP);
    menu->addSeparator();
    _refreshInformation = add(menu, tr("Refresh Files &Information", "Menu Item Name"),
                              tr("Refresh Files &Information", "Menu Item text"), _objectManager,
                              &QZStObjectManager::startTaggingInformation);
    _stopInformation = add(menu, tr("Stop Files &Information", "Menu Item Name"),
                           tr("Stop Files &Information", "Menu Item text"), _objectManager,
                           &QZStObjectManager::stopTaggingInformation);
    add(menu, tr("Remove all Dependencies", "Menu Item Name"), tr("Remove all &Dependencies", "Menu Item text"),
        _objectManager, &QZStObjectManager::clearDependencies);
    add(menu, tr("Rebuild Project File List", "Menu Item Name"), tr("Rebuild Project File &List", "Menu Item Text"),
        this, &QZStProjectView::rebuildProjectFile);
    menu->addSeparator();

    auto* sort = new QMenu(tr("S&ort Asset Browser"), menu);
    _projectSubmenus.append(sort);
    // -1 matches none of the three entries, so without a project no method is ticked. Otherwise
    // the loop index must equal the method's number, which is also its index in the combo box: By
    // Object is 1 in both.
    const int method = _project ? int(_project->sortMethod()) : -1;
    const char* const names[] = {"By File", "By Object", "By Directory"};
    for (int i = 0; i < 3; ++i) {
        QAction* item = sort->addAction(tr(names[i]));
        item->setCheckable(true);
        item->setChecked(method == i);
        connect(item, &QAction::triggered, _objectManager, [this, i] {
            if (i == 0)
                _objectManager->sortByFile();
            else if (i == 1)
                _objectManager->sortByType();
            else
                _objectManager->sortAlpha();
        });
    }
    sort->addSeparator();
    QAction* alpha =
        sort->addAction(QIcon(QZStData::pixmap(QStringLiteral("sort_asc_xpm"))), tr("Alphabetically"));
    alpha->setCheckable(true);
    alpha->setChecked(_project && _project->isAlphabeticallySorted());
    connect(alpha, &QAction::triggered, this, &QZStProjectView::sortAlphabeticalFromMenu);
    QAction* sortEntry = menu->addMenu(sort);
    menu->addSeparator();

    QAction* trend = add(menu, tr("Test Trend Monitor", "Menu Item Name"), tr("Test Trend &Monitor", "Menu Item Text"),
                         this, &QZStProjectView::testTrendMonitor);
    trend->setIcon(QIcon(QZStData::pixmap(QStringLiteral("ttmmini_xpm"))));
    menu->addSeparator();
    _saveBuildLog = add(menu, tr("Save build log", "Action Name"), tr("&Save build Log...", "Action Text"), this,
                        &QZStProjectView::saveBuildLog);
    menu->addSeparator();
    add(menu, tr("Properties", "Action Name"), tr("&Properties", "Action Text"), this,
        &QZStProjectView::showProperties);

    // Refresh and Stop exclude each other: one is enabled while the other is not. Sorting from the
    // menu is blocked during the analysis, much as objectManagerBusy() blocks the combo box and
    // the button.
    const bool analysing = QZStFolder::taggingInProgress();
    _refreshInformation->setEnabled(!analysing);
    _stopInformation->setEnabled(analysing);
    sortEntry->setEnabled(!analysing);
}

void QZStProjectView::buildMenu(QMenu* menu)
{
    QMainWindow* window = hostWindow();
    if (!menu || !window)
        return;
    // The actions have the window as parent, so clear() only takes them out of the menu. Deleting
    // them also removes them from the window, which keeps F8 and the other shortcuts from being
    // registered twice and becoming ambiguous.
    menu->clear();
    deleteAll(_buildActions);
    struct Entry
    {
        const char* text;
        const char* name;
        const char* icon;
        QKeySequence key;
        const char* object;
        void (QZStTestManager::*slot)();
    };
    const Entry project[] = {
        {"Build &Project", "Build Project", nullptr, QKeySequence(Qt::Key_F8), "build_all", &QZStTestManager::buildAll},
        {"Rebu&ild Project", "Rebuild Project", nullptr, {}, "rebuild_all", &QZStTestManager::rebuildAll},
        {"Clea&n Project", "Clean Project", nullptr, QKeySequence(Qt::Key_F11), "clean_Project",
         &QZStTestManager::cleanAll},
        {"Execu&te Project", "Execute Project", nullptr, {}, "execute_all", &QZStTestManager::executeAll},
    };
    const Entry parent[] = {
        {"B&uild Parent", "Build Parent", "make_xpm", QKeySequence(Qt::Key_F5), "build_parent",
         &QZStTestManager::buildParent},
        {"Rebui&ld Parent", "Rebuild Parent", nullptr, {}, "rebuild_parent", &QZStTestManager::rebuildParent},
        {"Cle&an Parent", "Clean Parent", "clean_xpm", {}, "clean_Parent", &QZStTestManager::cleanParent},
        {"E&xecute Parent", "Execute Parent", nullptr, {}, "execute_Parent", &QZStTestManager::executeParent},
    };
    auto make = [&](const Entry& entry) {
        auto* action = new QAction(tr(entry.text, "Action Text"), window);
        action->setIconText(tr(entry.name, "Action Name"));
        action->setObjectName(QString::fromLatin1(entry.object));
        if (entry.icon)
            action->setIcon(QIcon(QZStData::pixmap(QString::fromLatin1(entry.icon))));
        action->setShortcut(entry.key);
        connect(action, &QAction::triggered, _testManager, entry.slot);
        menu->addAction(action);
        // Held by the main window too, so that the accelerator works while the menu is closed.
        window->addAction(action);
        _buildActions.append(action);
        return action;
    };
    const bool running = _project && _project->isRunning();
    for (const Entry& entry : project)
        make(entry)->setEnabled(!running);
    menu->addSeparator();
    QZStNode* node = _testManager->selectedNode();
    const bool hasParent = node && node->parent();
    for (const Entry& entry : parent)
        make(entry)->setEnabled(hasParent && !running);
    menu->addSeparator();
    if (node && _tabs->currentIndex() == 0) {
        // The actions present before the call are noted to tell which ones the node adds. Those it
        // adds with another parent than the menu go into _buildActions and are deleted at the next
        // build, so a node must not keep using them; those owned by the menu are left to clear().
        const QList<QAction*> before = menu->actions();
        node->localActionMenuItems(menu);
        for (QAction* action : menu->actions())
            if (!before.contains(action) && action->parent() != menu)
                _buildActions.append(action);
    }
    // Stop is enabled in every state, unlike the project and parent entries above, which are off
    // during a run.
    make({"&Stop", "Stop", "stop_xpm", QKeySequence(Qt::CTRL | Qt::Key_End), "stop", &QZStTestManager::stop})
        ->setEnabled(true);
    menu->addSeparator();
    // An Options menu owns its entry, so the clear() above did not delete it; the old one goes
    // before a new one is made.
    for (const QPointer<QMenu>& submenu : std::as_const(_buildSubmenus))
        delete submenu.data();
    _buildSubmenus.clear();
    QMenu* options = _toolBar ? _toolBar->getOptionsMenu(menu) : new QMenu(menu);
    _buildSubmenus.append(options);
    options->setTitle(tr("&Options", "build options item"));
    menu->addMenu(options)->setEnabled(node && !node->inherits("QZStNodeFileRef"));
}

// --- The build log ---

void QZStProjectView::saveBuildLog()
{
    if (!_project)
        return;
    QString directory = QDir::homePath();
    if (QZStConfiguration* configuration = _project->currentConfiguration()) {
        // For a project in /home/p and an intdir of obj, the dialog proposes /home/p/obj/buildlog;
        // an absolute intdir such as /tmp/b is taken as it is, and an empty one leaves the home
        // directory.
        const QString intdir = configuration->property(QStringLiteral("intdir")).toString();
        // A relative directory is the project's, as for the build scripts that fill it.
        if (!intdir.isEmpty())
            directory = QDir(_project->directory()).absoluteFilePath(intdir);
    }
    QFileDialog dialog(this, QStringLiteral("Choose a filename to save the log window content"),
                       directory + QDir::separator() + QStringLiteral("buildlog"), tr("Text file (*.txt )"));
    dialog.setObjectName(QStringLiteral("save file dialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog would ask about the name as typed, before .txt is added below. The question is
    // therefore put further down, for the final name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString fileName = dialog.selectedFiles().constFirst();
    if (fileName.isEmpty())
        return;
    // buildlog becomes buildlog.txt, while buildlog.old keeps its ending, as any suffix counts.
    if (QFileInfo(fileName).completeSuffix().isEmpty())
        fileName += QStringLiteral(".txt");
    const QString caption = tr("Save Output Console content");
    if (QFileInfo::exists(fileName)) {
        QMessageBox question(QMessageBox::Warning, caption,
                             tr("%1\nalready exists.\nReplace existing file?\n", "%1 is a file name\n").arg(fileName),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setModal(true);
        if (question.exec() != QMessageBox::Yes)
            return;
    }
    StudioInterface* host = QZStData::studioIFace();
    QZStOutputWidget* console = host ? host->outputConsole() : nullptr;
    QString text;
    // The console is flushed before it is read, so that output it still holds back can be part of
    // the text. Without a console the text stays empty and an empty log is written.
    if (console) {
        console->flush();
        text = console->toPlainText();
    }
    if (!writeLog(fileName, text)) {
        QMessageBox::warning(this, caption, tr("The file could not be save.\nPlease check if you have write permission."),
                             QMessageBox::Ok);
        return;
    }
    QMessageBox::information(this, caption, tr("The file %1 is generated with success !").arg(fileName),
                             QMessageBox::Ok);
}
