/*
 * Builds the studio's main window and plays the host for the test library and the plug-ins, which
 * call back for consoles, progress, windows, menus and paths. The start order matters: the
 * constructor makes the widgets, readPreferences() fills the resource chain, startLibrary() hands
 * that chain to the library, and openProject() comes after that. A project enters through
 * adoptProject() and leaves through dropProject(), and the menu paths ask confirmClose() before
 * they drop one. The Edit menu acts on one active document, either the explorer or a workspace
 * window, which follows the keyboard focus. shutdown() takes everything down in dependency order
 * and runs once, from the destructor at the latest.
 */
#include "gvstudio.h"

#include "gvhelpbrowser.h"
#include "gvhostinterface.h"
#include "gvpluginhost.h"
#include "gvpreferencedialog.h"
#include "gvstudiopreferences.h"
#include "gvtextwindow.h"
#include "hostinstallation.h"
#include "preferenceitem.h"
#include "qlibraryinterface.h"
#include "qunknowninterface.h"
#include "qzfileutil.h"
#include "qzilogmonitor.h"
#include "qzmessagebox.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzprocess.h"
#include "qzres.h"
#include "qzstactivityinterface.h"
#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstdatalistview.h"
#include "qzstexportinterface.h"
#include "qzstimportinterface.h"
#include "qzstmwbuildtoolbar.h"
#include "qzstobservationwizard.h"
#include "qzstoutputwidget.h"
#include "qzstpluginids.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstprojectview.h"
#include "qzstprojectwizard.h"
#include "qzstsystemtestwizard.h"
#include "qzsttargetpackage.h"
#include "qzstudiowidget.h"
#include "qzstudiowindow.h"
#include "qzstunittestingwizard.h"
#include "qzstviewerwindow.h"
#include "teststudiotracechannel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>
#include <sstream>
#include <utility>

// The log monitor: progress to the Messages tab, errors there in red.
class GvConsoleMonitor : public QZILogMonitor
{
public:
    ~GvConsoleMonitor() override = default;
    explicit GvConsoleMonitor(QZStOutputWidget* console) : _console(console) {}
    void log(const QString& text) override
    {
        if (_console)
            _console->log(text);
    }
    void error(const QString& text) override
    {
        // Counted before the console is looked at, so errorCount() stays right even when the
        // console widget is already gone.
        ++_errors;
        if (_console)
            _console->error(text);
    }
    int errorCount() const override { return _errors; }
    void resetError() override { _errors = 0; }

private:
    // A guarded pointer: the tab widget owns the console, and the monitor may be called after the
    // console was destroyed.
    QPointer<QZStOutputWidget> _console;
    int _errors = 0;
};

// The reference-counted face of the studio that import, export and activity plug-ins receive. The
// window owns the object through a unique_ptr, so the count is bookkeeping: release() stops at 0
// and deletes nothing.
class GvHostUnknown : public GvHostInterface
{
public:
    explicit GvHostUnknown(GvStudio* studio) : _studio(studio) {}
    QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) override
    {
        if (!iface)
            return QE_NOINTERFACE;
        *iface = nullptr;
        // Two ids are answered, the base interface and the host interface, and both lead to this
        // same object. For another id the caller gets a null pointer along with the error.
        if (id != IID_QUnknown && id != IID_GvHost)
            return QE_NOINTERFACE;
        *iface = this;
        // The reference handed out belongs to the caller, who gives it back with release().
        addRef();
        return QS_OK;
    }
    unsigned long addRef() override { return _refs++; }
    unsigned long release() override { return _refs > 0 ? --_refs : 0; }
    StudioInterface* studio() override { return _studio; }
    QZStProject* project() override { return _studio->project(); }

private:
    GvStudio* _studio;
    unsigned long _refs = 1;
};

namespace {

// A pixmap compiled into the program, under the name by which pixmap() is asked for it.
struct BuiltIn
{
    const char* name;
    const char* const* xpm;
};

// The fallback of pixmap(): searched when the installation has no PNG file of the requested name.
const BuiltIn kBuiltIns[] = {
    {"new_xpm", new_xpm},       {"delete_xpm", delete_xpm},           {"open_xpm", open_xpm},
    {"save_xpm", save_xpm},     {"edit_xpm", edit_xpm},               {"folderclosed_xpm", folderclosed_xpm},
    {"folderopened_xpm", folderopened_xpm}, {"nobuild_xpm", nobuild_xpm}, {"icon2_xpm", icon2_xpm},
    {"ledgreen_xpm", ledgreen_xpm}, {"ledoff_xpm", ledoff_xpm},
};

// The Edit commands: text, shortcut, and the query and slot of either kind of document.
struct EditCommand
{
    const char* text;
    QKeySequence::StandardKey key;
    // Member pointers for the two document classes, which share no common base for these calls
    // here. refreshEdit() and runEdit() use the widget pair or the window pair, depending on which
    // cast of the active document succeeds.
    bool (QZStudioWidget::*widgetEnabled)();
    void (QZStudioWidget::*widgetRun)();
    bool (QZStudioWindow::*windowEnabled)();
    void (QZStudioWindow::*windowRun)();
};

// The row number ties three things together: this table, the action at the same index in
// _editActions, and the argument of runEdit(). A row that is inserted or moved shifts the rows
// after it, so kFind has to be kept in step.
const EditCommand kEdit[] = {
    {"&Undo", QKeySequence::Undo, &QZStudioWidget::isUndoEnabled, &QZStudioWidget::undo,
     &QZStudioWindow::isUndoEnabled, &QZStudioWindow::undo},
    {"&Redo", QKeySequence::Redo, &QZStudioWidget::isRedoEnabled, &QZStudioWidget::redo,
     &QZStudioWindow::isRedoEnabled, &QZStudioWindow::redo},
    {"Cu&t", QKeySequence::Cut, &QZStudioWidget::isCutEnabled, &QZStudioWidget::cut, &QZStudioWindow::isCutEnabled,
     &QZStudioWindow::cut},
    {"&Copy", QKeySequence::Copy, &QZStudioWidget::isCopyEnabled, &QZStudioWidget::copy,
     &QZStudioWindow::isCopyEnabled, &QZStudioWindow::copy},
    {"&Paste", QKeySequence::Paste, &QZStudioWidget::isPasteEnabled, &QZStudioWidget::paste,
     &QZStudioWindow::isPasteEnabled, &QZStudioWindow::paste},
    {"&Delete", QKeySequence::Delete, &QZStudioWidget::isDelEnabled, &QZStudioWidget::del,
     &QZStudioWindow::isDelEnabled, &QZStudioWindow::del},
    {"Select &All", QKeySequence::SelectAll, &QZStudioWidget::isSelectAllEnabled, &QZStudioWidget::selectAll,
     &QZStudioWindow::isSelectAllEnabled, &QZStudioWindow::selectAll},
    {"&Find...", QKeySequence::Find, &QZStudioWidget::isFindEnabled, nullptr, &QZStudioWindow::isFindEnabled,
     nullptr},
};
// The row of Find, counted from 0: Undo is 0, Select All is 6, Find is 7. Its run pointers are
// null because find() takes a text, so runEdit() must branch on this index before it would call
// through them.
const int kFind = 7;

// The host's own activities, in the order of the Activities menu and page; the plug-ins'
// activities follow them. A wizard's entry is one row here.
struct HostActivity
{
    const char* text;
    // A plain function pointer, so the lambdas in the table cannot capture anything; the studio
    // comes in as the argument instead.
    void (*start)(GvStudio& studio);
    bool needsIdleProject; // offered only with an open project that does not run
};

// The texts are only marked for translation here, since the table is built before a translation
// can be chosen; tr() is applied where the menu and the page are made.
const HostActivity kHostActivities[] = {
    {QT_TRANSLATE_NOOP("GvStudio", "&New Project..."), [](GvStudio& studio) { studio.newProject(); }, false},
    {QT_TRANSLATE_NOOP("GvStudio", "&Component Testing..."),
     [](GvStudio& studio) {
         QZStUnitTestingWizard wizard(studio.project(), &studio, nullptr);
         wizard.exec();
     },
     true},
    {QT_TRANSLATE_NOOP("GvStudio", "&Runtime Analysis..."),
     [](GvStudio& studio) {
         QZStObservationWizard wizard(studio.project(), &studio, nullptr);
         wizard.exec();
     },
     true},
    {QT_TRANSLATE_NOOP("GvStudio", "&System Testing..."),
     [](GvStudio& studio) { QZStSystemTestWizard::start(studio.project(), &studio, nullptr, true); }, true},
};

// With no project open, New Project is offered and Component Testing is not; with an open project
// that is running a build, the answer is the same. The menu and the Activities page both use this,
// so they agree.
bool offered(const HostActivity& activity, QZStProject* project)
{
    return !activity.needsIdleProject || (project && !project->isRunning());
}

// Turns a menu text into what the user reads: "&Find..." becomes "Find". The ellipsis is cut only
// at the end of the text.
QString plainText(QString text)
{
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

bool writeText(const QString& path, const QByteArray& bytes, QString* error = nullptr)
{
    return QZFileUtil::writeFile(path, bytes, error);
}

} // namespace

// The order inside matters. The docks exist before buildMenus(), which takes their toggle actions,
// and the Messages console and the status label exist before the plug-in reports are replayed into
// them.
GvStudio::GvStudio(const Options& options, GvPluginHost* plugins, QWidget* parent)
    : QMainWindow(parent), _options(options), _plugins(plugins)
{
    setObjectName(QStringLiteral("gvstudio"));
    setWindowTitle(QStringLiteral("gvstudio"));
    const QString icon = _options.installation + QStringLiteral("/pixmaps/gvstudio.png");
    if (QFile::exists(icon))
        setWindowIcon(QIcon(icon));

    _mdi = new QMdiArea(this);
    _mdi->setObjectName(QStringLiteral("workspace"));
    _mdi->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(_mdi);

    _explorerDock = new QDockWidget(tr("Project Explorer"), this);
    _explorerDock->setObjectName(QStringLiteral("explorer-dock"));
    addDockWidget(Qt::LeftDockWidgetArea, _explorerDock);

    _tabsDock = new QDockWidget(tr("Messages"), this);
    _tabsDock->setObjectName(QStringLiteral("messages-dock"));
    _tabs = new QTabWidget(_tabsDock);
    _tabsDock->setWidget(_tabs);
    addDockWidget(Qt::BottomDockWidgetArea, _tabsDock);
    _console = new QZStOutputWidget(_tabs, "outputConsole");
    _console2 = new QZStOutputWidget(_tabs, "secondConsole");
    _tabs->addTab(_console, tr("Output"));
    _tabs->addTab(_console2, tr("Messages"));
    _monitor = std::make_unique<GvConsoleMonitor>(_console2);
    _hostUnknown = std::make_unique<GvHostUnknown>(this);

    _message = new QLabel(this);
    statusBar()->addWidget(_message, 1);
    _progressBar = new QProgressBar(this);
    _progressBar->setObjectName(QStringLiteral("progress"));
    _progressBar->setMaximumWidth(200);
    _abortButton = new QPushButton(tr("Abort"), this);
    _abortButton->setObjectName(QStringLiteral("abort"));
    statusBar()->addPermanentWidget(_progressBar);
    statusBar()->addPermanentWidget(_abortButton);
    _progressBar->hide();
    _abortButton->hide();
    // The single way to abort. The flag is for callers that poll progressAborted(), while the
    // receiver, if there is one, is told at once through its slot, found by name. The modal
    // progress dialog ends up here too, because its cancel signal clicks this button.
    connect(_abortButton, &QPushButton::clicked, this, [this]() {
        _aborted = true;
        if (_progressReceiver)
            QMetaObject::invokeMethod(_progressReceiver, "stopFileInformationProcess", Qt::DirectConnection);
    });

    _studioPage = std::make_unique<GvStudioPreferences>();
    // Each change starts again from the application's font, so a family that was cleared or a size
    // set back to 0 returns to the default instead of keeping the previous choice.
    connect(_studioPage.get(), &GvStudioPreferences::changed, this, [this]() {
        for (QZStOutputWidget* c : {_console, _console2}) {
            QFont f = QApplication::font();
            if (!_studioPage->fontFamily.isEmpty())
                f.setFamily(_studioPage->fontFamily);
            if (_studioPage->pointSize > 0)
                f.setPointSize(_studioPage->pointSize);
            c->setFont(f);
            c->document()->setMaximumBlockCount(_studioPage->lineLimit);
        }
    });

    if (_plugins) {
        // Connected before the earlier reports are replayed below, so a report is shown whether it
        // was made before or after the window existed.
        connect(_plugins, &GvPluginHost::reported, this, &GvStudio::pluginReport);
        connect(_plugins, &GvPluginHost::callFailedWith, this,
                [this](const QString& line) { QZMessageBox::warning(this, true, caption(), line); });
        // What the probe found before the window existed.
        for (const QString& line : _plugins->reports())
            pluginReport(line);
    }

    buildMenus();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { setActiveDocumentFrom(now); });
    // Tells the old window that it is no longer active and the new one that it is. The comparison
    // keeps a window that is activated again from being deactivated first, and a sub-window whose
    // widget is no QZStudioWindow counts as no active document.
    connect(_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        auto* window = sub ? qobject_cast<QZStudioWindow*>(sub->widget()) : nullptr;
        if (_activeWindow && _activeWindow != window)
            _activeWindow->desactivated();
        _activeWindow = window;
        _windowActive = window != nullptr;
        if (window)
            window->activated();
        refreshEdit();
    });
    resize(1200, 800);
    // The geometry the last run left; a broken file keeps the default.
    QFile geometry(_options.stateDir + QStringLiteral("/geometry"));
    // The counterpart of the write at the end of shutdown(), which stores the geometry as base64
    // text. An empty state directory switches off both the reading and the writing.
    if (!_options.stateDir.isEmpty() && geometry.open(QIODevice::ReadOnly))
        restoreGeometry(QByteArray::fromBase64(geometry.readAll()));
}

GvStudio::~GvStudio()
{
    // Does nothing when the owner has already called it, since shutdown() remembers that it ran.
    shutdown();
    // The window's own destruction changes the focus and the active sub-window: no slot of
    // this class may run once its destructor has begun.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    _mdi->disconnect(this);
}

// --- Start-up ---

QString GvStudio::userPreferencesPath() const
{
    return _options.stateDir + QStringLiteral("/preferences");
}

// Builds the chain that _prefs owns until shutdown(). A missing or faulty installation file is
// fatal and gives false with a reason, while a faulty user file is reported in the Messages tab
// and left out.
bool GvStudio::readPreferences(QString& error)
{
    const QString path = _options.installation + QStringLiteral("/etc/preferences");
    if (!QFile::exists(path)) {
        error = tr("no installation: %1 does not exist").arg(path);
        return false;
    }
    QZRes* installed = QZRes::read(QFile::encodeName(path).constData(), false);
    if (QZRes::errorCount() > 0) {
        delete installed;
        error = tr("%1 error(s) in %2").arg(QZRes::errorCount()).arg(path);
        return false;
    }
    // The user's entries come first in the chain, so that a search finds them first.
    QZRes* user = nullptr;
    const QString userPath = userPreferencesPath();
    if (QFile::exists(userPath)) {
        user = QZRes::read(QFile::encodeName(userPath).constData(), false);
        // The installation's file had no errors, or the method would have returned above, so
        // errors counted here come from the user's file.
        if (QZRes::errorCount() > 0) {
            delete user;
            user = nullptr;
            _console2->error(tr("%1: ignored, it has errors").arg(userPath));
        }
    }
    if (user) {
        // Walks to the user's last entry and hangs the installation's chain behind it. User
        // entries A and B with installed entries C and D give A, B, C, D, so a search that starts
        // at _prefs meets the user's value first.
        QZRes* last = user;
        while (last->next())
            last = last->next();
        last->setNext(installed);
        _prefs = user;
    } else {
        _prefs = installed;
    }
    _studioPage->fromResources(_prefs);
    // Runs the handler set up in the constructor, which gives both consoles the font and the line
    // limit just read.
    emit _studioPage->changed();
    return true;
}

// Needs the chain from readPreferences(). On false the window is still whole and `error` names the
// installation folder with the part it lacks.
bool GvStudio::startLibrary(QString& error)
{
    QZStData::initialize(this, _prefs);
    // Set right after the first step and not at the end, so that shutdown() also detaches the
    // library when one of the later steps fails.
    _libraryStarted = true;
    if (!QZStConfiguration::initialize(this, _prefs)) {
        error = tr("the installation %1 is incomplete (no settings description)").arg(_options.installation);
        return false;
    }
    if (!QZStTargetPackage::initialize(this, _prefs)) {
        error = tr("the installation %1 is incomplete (no target package)").arg(_options.installation);
        return false;
    }
    // The host's own page after the library's.
    addPreferenceItem(_studioPage.get());
    // The Properties tab exists from the start.
    QZStDataListView::propertyDialog();
    // Output comes to the front, whichever tab the steps before have added or raised.
    _tabs->setCurrentIndex(0);
    return true;
}

// Expects that no project is open, because adoptProject() overwrites _project without deleting the
// old one. False means that nothing was adopted; a project object that failed to load is deleted
// here.
bool GvStudio::openProject(const QString& file)
{
    // Made absolute first, because adoptProject() changes the working directory and a relative
    // path would then point elsewhere.
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        // The library would make a new project in its place; a missing file is an error here.
        QZMessageBox::warning(this, true, caption(),
                              QCoreApplication::translate("QZStProject", "%1\n\nThe project file don't exist.",
                                                          "message Box Warning Text, %1 is the project path")
                                  .arg(path));
        return false;
    }
    auto* project = new QZStProject;
    project->open(path);
    if (!project->isLoaded()) {
        delete project;
        return false;
    }
    adoptProject(project, path);
    return true;
}

// Takes ownership of a loaded project and makes a fresh explorer for it. Both live until
// dropProject() or shutdown().
void GvStudio::adoptProject(QZStProject* project, const QString& path)
{
    _project = project;
    // The project's folder becomes the working directory. openLocation() resolves relative paths
    // against it, and the git commands run in it.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    // Forgets the stored answer even when the folder stays the same, so that opening a project
    // again notices a folder that has become a git work tree since.
    _sourceControlKnown = false;
    _explorer = new QZStProjectView(_explorerDock, "explorer", 0);
    _explorerDock->setWidget(_explorer);
    _explorer->setProject(_project);
    connect(_explorer, &QZStudioWidget::stateChanged, this, &GvStudio::refreshEdit);
    // The explorer of a project closed before took the Properties panel with it: made again,
    // it comes back as the third tab.
    if (_libraryStarted)
        QZStDataListView::propertyDialog();
    setWindowTitle(QStringLiteral("gvstudio - %1").arg(QFileInfo(path).fileName()));
    _message->setText(tr("%1 opened").arg(path));
    refreshEdit();
}

// Closes without a question, so callers ask confirmClose() first. The workspace windows and the
// explorer go before the project they show, and refreshEdit() then finds no document and disables
// the Edit entries.
void GvStudio::dropProject()
{
    _mdi->closeAllSubWindows();
    delete _explorer;
    _explorer = nullptr;
    delete _project;
    _project = nullptr;
    setWindowTitle(QStringLiteral("gvstudio"));
    refreshEdit();
}

// --- Menus ---

void GvStudio::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open Project..."), QKeySequence::Open, this, &GvStudio::openProjectFromMenu);
    file->addAction(tr("&Save"), QKeySequence::Save, this, &GvStudio::saveProject);
    file->addAction(tr("Save &As..."), this, &GvStudio::saveProjectAs);
    file->addSeparator();
    QMenu* import = file->addMenu(tr("&Import"));
    QMenu* exportMenu = file->addMenu(tr("&Export"));
    // Fills the Import or the Export menu anew at each showing, so the entries match the features
    // the plug-in host lists at that moment.
    const auto fillFeatures = [this](QMenu* menu, const QUuid& kind) {
        menu->clear();
        if (!_plugins)
            return;
        for (const QString& feature : _plugins->featureList(kind)) {
            menu->addAction(feature, this, [this, feature, kind]() {
                // The interface is fetched at the click and not when the menu is filled, so no
                // reference is held while the menu merely exists. A null result ends the command
                // quietly.
                QUnknownInterface* iface = _plugins->queryInterface(feature, kind);
                if (!iface)
                    return;
                const QString module = _plugins->moduleOf(feature, kind);
                _plugins->call(module, kind == IID_QZStImport ? QStringLiteral("import") : QStringLiteral("export"),
                               [&]() {
                                   // The casts rest on `kind`: the interface was requested under
                                   // this same id, so its type is known without a run-time check.
                                   if (kind == IID_QZStImport)
                                       static_cast<QZStImportInterface*>(iface)->import(feature, hostUnknown(), this);
                                   else
                                       static_cast<QZStExportInterface*>(iface)->doExport(feature, hostUnknown(), this);
                               });
                // Gives back the reference from queryInterface(), after the call that uses the
                // interface.
                iface->release();
            });
        }
        menu->setEnabled(!menu->isEmpty());
    };
    // Captured by copy, because fillFeatures and the menu variables are locals of this method and
    // the lambda runs long after it has returned.
    connect(import, &QMenu::aboutToShow, this, [=]() { fillFeatures(import, IID_QZStImport); });
    connect(exportMenu, &QMenu::aboutToShow, this, [=]() { fillFeatures(exportMenu, IID_QZStExport); });
    file->addSeparator();
    file->addAction(tr("&Close Project"), this, &GvStudio::closeProjectFromMenu);
    // Exit only closes the window, so it passes through closeEvent() and its questions just like
    // the window's own close button.
    file->addAction(tr("E&xit"), QKeySequence::Quit, this, &QWidget::close);

    _editMenu = menuBar()->addMenu(tr("&Edit"));
    for (int i = 0; i < int(std::size(kEdit)); ++i) {
        // The lambda keeps the row number, so one slot serves all rows of kEdit.
        QAction* a = _editMenu->addAction(tr(kEdit[i].text), this, [this, i]() { runEdit(i); });
        a->setShortcut(kEdit[i].key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        _editActions << a;
    }
    _editMenu->addSeparator();
    _editMenu->addAction(tr("Pr&eferences..."), this, [this]() { openPreferences(); });
    connect(_editMenu, &QMenu::aboutToShow, this, &GvStudio::refreshEdit);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addAction(_explorerDock->toggleViewAction());
    view->addAction(_tabsDock->toggleViewAction());
    // The explorer's slot is called by name through the meta-object; without an open project there
    // is no explorer and the entry does nothing.
    view->addAction(tr("&Properties"), this, [this]() {
        if (_explorer)
            QMetaObject::invokeMethod(_explorer, "showProperties");
    });
    QAction* toolBarEntry = view->addAction(tr("&Tool Bar"));
    toolBarEntry->setCheckable(true);
    toolBarEntry->setChecked(true);
    connect(toolBarEntry, &QAction::toggled, this, [this](bool on) {
        if (_explorer && _explorer->buildToolBar())
            _explorer->buildToolBar()->setVisible(on);
    });

    QMenu* activities = menuBar()->addMenu(tr("&Activities"));
    // Built again at each showing, because what is enabled depends on whether a project is open
    // and running. The direct call below gives the menu its entries before the first showing.
    connect(activities, &QMenu::aboutToShow, this, [this, activities]() { buildActivities(activities); });
    buildActivities(activities);

    _windowMenu = menuBar()->addMenu(tr("&Window"));
    connect(_windowMenu, &QMenu::aboutToShow, this, &GvStudio::fillWindowMenu);
    fillWindowMenu();

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&Contents"), QKeySequence::HelpContents, this, [this]() { openUrl(QStringLiteral("help://#index"), 3, 1); });
    help->addAction(tr("&Plug-ins..."), this, &GvStudio::showPlugins);
    help->addAction(tr("&About gvstudio"), this, [this]() {
        QMessageBox::about(this, caption(), tr("gvstudio: the Gravik test studio."));
    });
}

void GvStudio::buildActivities(QMenu* menu)
{
    menu->clear();
    // True also without a project. Plug-in activities are therefore enabled when nothing is open,
    // unlike the host activities that need an idle project.
    const bool idle = !_project || !_project->isRunning();
    for (const HostActivity& activity : kHostActivities) {
        // Copies the function pointer into the lambda, so that the action does not depend on the
        // loop's reference.
        QAction* a = menu->addAction(tr(activity.text), this, [this, start = activity.start]() { start(*this); });
        a->setEnabled(offered(activity, _project));
    }
    const QStringList features = _plugins ? _plugins->featureList(IID_QZStActivity) : QStringList();
    if (!features.isEmpty())
        menu->addSeparator();
    for (const QString& feature : features) {
        QAction* a = menu->addAction(feature, this, [this, feature]() { startActivityFeature(feature); });
        a->setEnabled(idle);
    }
    menu->addSeparator();
    menu->addAction(tr("Activities &Page"), this, &GvStudio::showActivitiesPage);
}

// Shared by the Activities menu and the page. The plug-in's code runs inside GvPluginHost::call()
// under its module's name, and a feature that no longer gives an interface is ignored.
void GvStudio::startActivityFeature(const QString& feature)
{
    QUnknownInterface* iface = _plugins ? _plugins->queryInterface(feature, IID_QZStActivity) : nullptr;
    if (!iface)
        return;
    _plugins->call(_plugins->moduleOf(feature, IID_QZStActivity), QStringLiteral("start"), [&]() {
        static_cast<QZStActivityInterface*>(iface)->start(feature, hostUnknown(), this);
    });
    iface->release();
}

// Runs the wizard first and asks about the open project afterwards, so that a cancelled wizard
// leaves the open project untouched. There are three outcomes: nothing was created, the new
// project was saved and set aside, or it replaced the open one.
void GvStudio::newProject()
{
    QZStProject* created = nullptr;
    // While this is set, openUrl() only notes a request for the Activities page. Shown at once,
    // the page would be built for the old project and then closed by dropProject().
    _holdActivitiesPage = true;
    _activitiesPageAsked = false;
    {
        QZStProjectWizard wizard(this, nullptr);
        const int result = wizard.exec();
        created = wizard.project;
        // The wizard can have made its project before the user cancelled; the studio owns that
        // object and must delete it.
        if (result != QDialog::Accepted && created) {
            delete created;
            created = nullptr;
        }
    }
    _holdActivitiesPage = false;
    // Reads the request and clears it in one step, so that it cannot leak into the next run of the
    // wizard on the early returns below.
    const bool pageAsked = std::exchange(_activitiesPageAsked, false);
    if (!created)
        return;
    const QString path = created->path();
    if (!confirmClose(false)) {
        // The current project stays; the new one is kept in its file for a later Open.
        created->save();
        delete created;
        _message->setText(tr("%1 created; the open project stays").arg(path));
        return;
    }
    dropProject();
    // A failed save has shown its message; the new project is shown with its changes.
    created->save();
    adoptProject(created, path);
    // Only now, with the new project adopted, are the page's buttons enabled for the right
    // project.
    if (pageAsked)
        showActivitiesPage();
}

// Rebuilt at each showing, so that closed windows disappear from the list and the check mark
// stands at the window that is active now.
void GvStudio::fillWindowMenu()
{
    _windowMenu->clear();
    _windowMenu->addAction(tr("&Cascade"), _mdi, &QMdiArea::cascadeSubWindows);
    _windowMenu->addAction(tr("&Tile"), _mdi, &QMdiArea::tileSubWindows);
    _windowMenu->addAction(tr("Close &All"), _mdi, &QMdiArea::closeAllSubWindows);
    const QList<QMdiSubWindow*> windows = _mdi->subWindowList();
    if (!windows.isEmpty())
        _windowMenu->addSeparator();
    for (QMdiSubWindow* sub : windows) {
        QAction* a = _windowMenu->addAction(sub->windowTitle(), this, [this, sub]() { _mdi->setActiveSubWindow(sub); });
        a->setCheckable(true);
        a->setChecked(sub == _mdi->activeSubWindow());
    }
}

// --- The Edit menu on the active document ---

void GvStudio::setActiveDocumentFrom(QWidget* focus)
{
    // No widget has the focus, for instance because the user went to another program; the active
    // document stays as it was.
    if (!focus)
        return;
    // Two places change the active document, the explorer and the workspace. Focus elsewhere, such
    // as in a console tab, leaves it alone, so that Edit still acts on the document last used.
    if (_explorer && (focus == _explorer || _explorer->isAncestorOf(focus)))
        _windowActive = false;
    else if (_mdi->isAncestorOf(focus))
        _windowActive = _activeWindow != nullptr;
    refreshEdit();
}

// Null when neither a workspace window is active nor a project is open. The explorer is the
// fallback whenever no window counts as active.
QObject* GvStudio::activeDocument() const
{
    if (_windowActive && _activeWindow)
        return _activeWindow;
    return _explorer;
}

// Asks the active document which commands it can run now. With no document both casts give null,
// and all actions of kEdit are switched off.
void GvStudio::refreshEdit()
{
    QObject* doc = activeDocument();
    auto* widget = qobject_cast<QZStudioWidget*>(doc);
    auto* window = qobject_cast<QZStudioWindow*>(doc);
    for (int i = 0; i < _editActions.size(); ++i) {
        const EditCommand& c = kEdit[i];
        bool on = false;
        if (widget)
            on = (widget->*c.widgetEnabled)();
        else if (window)
            on = (window->*c.windowEnabled)();
        _editActions.at(i)->setEnabled(on);
    }
}

// Compares the visible text, so "Find" finds the entry "&Find...". It searches the whole menu,
// which includes Preferences, and gives null for an unknown text.
QAction* GvStudio::editAction(const QString& text) const
{
    for (QAction* a : _editMenu->actions())
        if (plainText(a->text()) == text)
            return a;
    return nullptr;
}

void GvStudio::runEdit(int command)
{
    // The enabled state may date from an earlier moment, as the command can arrive without the
    // menu having been shown; it is brought up to date before it is trusted.
    refreshEdit();
    // value() gives null for an index out of range, which makes the at() after it valid.
    if (!_editActions.value(command) || !_editActions.at(command)->isEnabled())
        return;
    QObject* doc = activeDocument();
    auto* widget = qobject_cast<QZStudioWidget*>(doc);
    auto* window = qobject_cast<QZStudioWindow*>(doc);
    const EditCommand& c = kEdit[command];
    if (command == kFind) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, caption(), tr("Find:"), QLineEdit::Normal, QString(), &ok);
        if (!ok || text.isEmpty())
            return;
        if (widget)
            widget->find(text);
        else if (window)
            window->find(text);
    } else if (widget) {
        (widget->*c.widgetRun)();
    } else if (window) {
        (window->*c.windowRun)();
    }
    // The command may have changed what is possible next, for example Redo after an Undo.
    refreshEdit();
}

// --- File ---

void GvStudio::saveProject()
{
    if (_project)
        _project->save();
}

void GvStudio::saveProjectAs()
{
    if (_project)
        _project->saveAs();
}

// The file is chosen before anything is closed, so cancelling the dialog or the question keeps the
// open project. After dropProject() the old one is gone, also when the new file then fails to
// load.
void GvStudio::openProjectFromMenu()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Open Project"), QString(), tr("Projects (*.gvp)"));
    if (file.isEmpty() || !confirmClose(false))
        return;
    dropProject();
    openProject(file);
}

void GvStudio::closeProjectFromMenu()
{
    if (!_project || !confirmClose(false))
        return;
    dropProject();
}

// --- Preferences ---

GvPreferenceDialog* GvStudio::openPreferences()
{
    // open() returns at once, so the dialog works from the event loop and deletes itself when
    // closed. The returned pointer is valid only until then.
    auto* dialog = new GvPreferenceDialog(_preferenceItems, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &GvPreferenceDialog::applied, this, &GvStudio::prefsAccepted);
    connect(dialog, &GvPreferenceDialog::helpRequested, this,
            [this](const QString& tag) { openUrl(QStringLiteral("help://#") + tag, 3, 1); });
    dialog->open();
    return dialog;
}

void GvStudio::prefsAccepted()
{
    // Writes the user's file from scratch each time: first the library's project settings, if
    // there are any, then the studio's own page. The text is completed in memory before the file
    // is touched.
    std::ostringstream text;
    text << "// gvstudio: the user's preferences; they take the place of the installation's.\n";
    QZRes* chain = nullptr;
    if (QZStProjectPref* pref = QZStData::preferences())
        chain = pref->toResources("gravik_project");
    QZRes* studio = _studioPage->toResources();
    if (chain) {
        QZRes* last = chain;
        while (last->next())
            last = last->next();
        // The studio's entries are linked to the end of the library's, so that one writeChain()
        // call writes both and one delete follows.
        last->setNext(studio);
    } else {
        chain = studio;
    }
    QZRes::writeChain(text, chain);
    delete chain;
    // The state directory may not exist yet when preferences are saved for the first time.
    QDir().mkpath(_options.stateDir);
    QString error;
    const std::string bytes = text.str();
    if (!writeText(userPreferencesPath(), QByteArray(bytes.data(), int(bytes.size())), &error))
        QZMessageBox::warning(this, true, caption(), tr("%1: the preferences were not saved: %2")
                                                         .arg(userPreferencesPath(), error));
}

// --- Plug-ins ---

void GvStudio::pluginReport(const QString& line)
{
    _console2->error(line);
    // In the label itself: a temporary message would be drawn over its text.
    _message->setText(line);
}

void GvStudio::showPlugins()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("plugins"));
    dialog.setWindowTitle(tr("Plug-ins"));
    auto* tree = new QTreeWidget(&dialog);
    tree->setHeaderLabels({tr("Module"), tr("State"), tr("Detail")});
    tree->setRootIsDecorated(false);
    if (_plugins)
        for (const GvPluginHost::Entry& e : _plugins->entries())
            new QTreeWidgetItem(tree, {e.file, e.state, e.detail});
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* enable = new QPushButton(tr("&Enable"), &dialog);
    auto* close = new QPushButton(tr("&Close"), &dialog);
    // Works on the selected row and only if the plug-in host lists its module as disabled. The
    // running session does not change; the row says that the module comes back at the next start.
    connect(enable, &QPushButton::clicked, &dialog, [this, tree]() {
        QTreeWidgetItem* item = tree->currentItem();
        if (item && _plugins && _plugins->isDisabled(item->text(0))) {
            _plugins->enable(item->text(0));
            item->setText(1, tr("enabled at the next start"));
        }
    });
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(tree);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(enable);
    row->addWidget(close);
    layout->addLayout(row);
    dialog.resize(700, 300);
    dialog.exec();
}

// --- Exit ---

bool GvStudio::confirmClose(bool exiting)
{
    // Answers whether the project may go away. It can stop builds and save, but it closes nothing
    // itself, which is left to the caller.
    if (!_project)
        return true;
    if (_project->isRunning()) {
        const int answer = QMessageBox::question(this, caption(),
                                                 exiting ? tr("Stop the running builds and exit?")
                                                         : tr("Stop the running builds and close the project?"),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
        stopRuns();
    }
    // Looked at after the builds were stopped, so that changes they made to the project are part
    // of the question. Discard falls through to true with the changes still in memory.
    if (_project->isModified()) {
        const int answer = QMessageBox::warning(this, caption(),
                                                tr("The project %1 was changed.\nSave the changes?").arg(_project->name()),
                                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                                QMessageBox::Save);
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Save) {
            _project->save();
            // A failed save has shown its message; the changes stay, and so does the window.
            if (_project->isModified())
                return false;
        }
    }
    return true;
}

// Asks the builds to stop and waits for at most about 5 seconds. Events must be handled during the
// wait, since the end of a build can only be noticed through them; after the limit the caller goes
// on regardless.
void GvStudio::stopRuns()
{
    if (!_project || !_project->isRunning())
        return;
    _project->stop();
    QElapsedTimer clock;
    clock.start();
    while (_project->isRunning() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void GvStudio::closeEvent(QCloseEvent* event)
{
    // After shutdown() there is no project left to ask about, so a late close is accepted at once.
    if (_shutDown || confirmClose())
        event->accept();
    else
        event->ignore();
}

// The order goes from users to what they use: windows and explorer, plug-ins, project, processes,
// library, and the resource chain last. An object deleted too early would still be referenced by
// the ones after it.
void GvStudio::shutdown()
{
    if (_shutDown)
        return;
    _shutDown = true;
    if (_help)
        _help->deleteLater();
    _mdi->closeAllSubWindows();
    // Closing only schedules the deletion of a window, and a window may also have refused to
    // close. Whatever is still listed is deleted now, before the project; the list is a copy, so
    // deleting while walking it is fine.
    for (QMdiSubWindow* sub : _mdi->subWindowList())
        delete sub;
    delete _explorer;
    _explorer = nullptr;
    // Goes through each feature of each kind and lets those with a library interface clean up. The
    // call is made per feature and not per module.
    if (_plugins)
        for (const QUuid& kind : GvPluginHost::hostKinds())
            for (const QString& feature : _plugins->featureList(kind))
                if (QUnknownInterface* unknown = _plugins->queryInterface(feature, kind)) {
                    QUnknownInterface* library = nullptr;
                    // A result of 0 means success. Two references are then held, the feature's own
                    // and the library interface's, and each is released separately.
                    if (unknown->queryInterface(IID_QLibrary, &library) == 0 && library) {
                        _plugins->call(_plugins->moduleOf(feature, kind), QStringLiteral("cleanup"),
                                       [&]() { static_cast<QLibraryInterface*>(library)->cleanup(); });
                        library->release();
                    }
                    unknown->release();
                }
    QZStDataListView::closeProperties();
    delete _project;
    _project = nullptr;
    QZProcess::killAll();
    // The reverse of startLibrary(): target package, configuration, then the data layer, which is
    // given null for both host and preferences. The first two still receive _prefs, so the chain
    // is deleted after them.
    if (_libraryStarted) {
        QZStTargetPackage::terminate(this, _prefs);
        QZStConfiguration::terminate(this, _prefs);
        QZStData::initialize(nullptr, nullptr);
        _libraryStarted = false;
    }
    _traceChannels.clear();
    delete _prefs;
    _prefs = nullptr;
    // Stored as base64 text, the form the constructor reads back.
    if (!_options.stateDir.isEmpty() && QDir().mkpath(_options.stateDir))
        writeText(_options.stateDir + QStringLiteral("/geometry"), saveGeometry().toBase64());
}

// --- Consoles ---

QString GvStudio::consoleText(int console) const
{
    // 0 is the Output tab, and any other number gives the Messages tab. The flush comes first so
    // that the text read includes output still waiting in the console.
    QZStOutputWidget* c = console == 0 ? _console : _console2;
    c->flush();
    return c->toPlainText();
}

// Lends the pointer without adding a reference; a plug-in that wants to keep it calls addRef()
// itself.
QUnknownInterface* GvStudio::hostUnknown() const
{
    return _hostUnknown.get();
}

bool GvStudio::writeConsoleLog(const QString& path) const
{
    // Both texts go into one arg() call, which replaces the markers in a single pass. With two
    // chained calls, a "%2" inside the Output text would be taken for the place of the second
    // text.
    const QString text = QStringLiteral("== Output ==\n%1\n== Messages ==\n%2\n").arg(consoleText(0), consoleText(1));
    return writeText(path, text.toUtf8());
}

QMdiSubWindow* GvStudio::addSubWindow(QWidget* widget, const QString& title)
{
    QMdiSubWindow* sub = _mdi->addSubWindow(widget);
    // Closing the sub-window destroys it together with the widget inside, so neither pointer may
    // be kept unguarded.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(title);
    sub->resize(640, 420);
    sub->show();
    _mdi->setActiveSubWindow(sub);
    return sub;
}

void GvStudio::openLocation(const QString& path, int line)
{
    auto* text = new GvTextWindow;
    text->openFile(QFileInfo(path).isAbsolute() || !_project ? path : QDir::current().filePath(path), line);
    addSubWindow(text, QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(line));
}

// --- StudioInterface ---

void GvStudio::queryFeatureInterface(const QString& feature, const QUuid& iid, QUnknownInterface** out)
{
    // The first kind that lists the feature and gives an interface for it decides, and the search
    // stops there even if that feature does not know `iid`. The output is set to null beforehand,
    // so it is null when nothing was found.
    if (!out)
        return;
    *out = nullptr;
    if (!_plugins)
        return;
    for (const QUuid& kind : GvPluginHost::hostKinds()) {
        if (!_plugins->featureList(kind).contains(feature))
            continue;
        QUnknownInterface* root = _plugins->queryInterface(feature, kind);
        if (!root)
            continue;
        _plugins->call(_plugins->moduleOf(feature, kind), QStringLiteral("queryInterface"),
                       [&]() { root->queryInterface(iid, out); });
        root->release();
        return;
    }
}

QStringList GvStudio::featureList(const QUuid& iid)
{
    return _plugins ? _plugins->featureList(iid) : QStringList();
}

QUnknownInterface* GvStudio::projectInterface()
{
    return nullptr;
}

QMainWindow* GvStudio::mainWindow()
{
    return this;
}

QWidget* GvStudio::workspace()
{
    return _mdi;
}

// Can be called again for a window that is already in the workspace: it is then shown and
// activated, not added a second time or reloaded.
void GvStudio::addWindow(QZStViewerWindow* window)
{
    if (!window)
        return;
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* s : _mdi->subWindowList())
        if (s->widget() == window)
            sub = s;
    if (!sub) {
        sub = _mdi->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(720, 460);
        // A viewer that watches a project's folder (the Test Trend Monitor) is given the open
        // project's, and reads it again.
        if (_project && window->metaObject()->indexOfMethod("setProjectDirectory(QString)") >= 0) {
            // Found and called by name, so that the host does not need the class of the viewer.
            // The folder is set before reload(), which then reads from the right place.
            QMetaObject::invokeMethod(window, "setProjectDirectory",
                                      Q_ARG(QString, QFileInfo(_project->path()).absolutePath()));
            window->reload();
        }
    }
    sub->show();
    // Showing the frame does not show a widget that was hidden explicitly, so the viewer itself is
    // shown as well.
    window->show();
    _mdi->setActiveSubWindow(sub);
}

QZILogMonitor* GvStudio::logMonitor()
{
    return _monitor.get();
}

QZStOutputWidget* GvStudio::outputConsole()
{
    return _console;
}

QZStOutputWidget* GvStudio::secondConsole()
{
    return _console2;
}

// A page that is already a tab keeps its place and title. An index outside the existing range
// appends the page, as QTabWidget::insertTab() does.
void GvStudio::addMessageTab(QWidget* page, const QString& title, int index)
{
    if (page && _tabs->indexOf(page) < 0)
        _tabs->insertTab(index, page, title);
}

// Handles a tab page first and a workspace window second. For a tab the dock is shown too, since
// the user may have closed it through the View menu.
void GvStudio::raiseWidget(QWidget* widget)
{
    if (!widget)
        return;
    if (_tabs->indexOf(widget) >= 0) {
        _tabsDock->show();
        _tabsDock->raise();
        _tabs->setCurrentWidget(widget);
        return;
    }
    for (QMdiSubWindow* sub : _mdi->subWindowList())
        if (sub->widget() == widget)
            _mdi->setActiveSubWindow(sub);
    widget->raise();
}

QString GvStudio::installDir()
{
    return _options.installation;
}

QString GvStudio::scriptsDir()
{
    return _options.installation + QStringLiteral("/scripts");
}

QString GvStudio::rootDir()
{
    return _options.installation;
}

QString GvStudio::binaryDir()
{
    return _options.installation + QStringLiteral("/bin");
}

QString GvStudio::helpDir()
{
    return _options.installation + QStringLiteral("/help");
}

QString GvStudio::targetDir()
{
    return _options.installation + QStringLiteral("/targets");
}

QStringList GvStudio::perlCommand()
{
    return QStringList{HostInstallation::perl(_options.installation, _options.perl)};
}

QString GvStudio::userName()
{
    return qEnvironmentVariable("USER");
}

int GvStudio::port()
{
    return 0;
}

// One progress at a time: a new one ends the one before. The modal form uses a dialog, the other
// form the status bar, and `receiver` is the object whose stopFileInformationProcess slot is
// called on an abort.
void GvStudio::startProgress(int steps, const QString& title, const QString& abortLabel, QObject* receiver,
                             bool modal)
{
    endProgress();
    _progressRunning = true;
    _aborted = false;
    _progressReceiver = receiver;
    if (modal) {
        _progressDialog = new QProgressDialog(title, abortLabel.isEmpty() ? tr("Abort") : abortLabel, 0, steps, this);
        _progressDialog->setObjectName(QStringLiteral("progress-dialog"));
        _progressDialog->setWindowModality(Qt::WindowModal);
        // Shows the dialog at once; by default QProgressDialog waits for some seconds first.
        _progressDialog->setMinimumDuration(0);
        // Without these two settings the dialog would reset and hide itself on reaching the last
        // step, while the work behind it may still go on. endProgress() alone ends it.
        _progressDialog->setAutoClose(false);
        _progressDialog->setAutoReset(false);
        // Clicking works although the button is hidden in the modal form, so the dialog shares the
        // abort handler set up in the constructor.
        connect(_progressDialog, &QProgressDialog::canceled, _abortButton, &QPushButton::click);
        _progressDialog->show();
    } else {
        _progressBar->setRange(0, steps);
        _progressBar->setValue(0);
        // The bar replaces %p by the percentage: with the title "Build" and step 30 of 120 it
        // reads "Build 25%".
        _progressBar->setFormat(title.isEmpty() ? QStringLiteral("%p%") : title + QStringLiteral(" %p%"));
        _abortButton->setText(abortLabel.isEmpty() ? tr("Abort") : abortLabel);
        _progressBar->show();
        _abortButton->show();
    }
}

void GvStudio::setProgress(int step)
{
    if (_progressDialog)
        _progressDialog->setValue(step);
    else
        _progressBar->setValue(step);
}

void GvStudio::endProgress()
{
    _progressRunning = false;
    _progressReceiver = nullptr;
    if (_progressDialog) {
        _progressDialog->hide();
        // Deleted later and not at once, because the call can come from the dialog's own cancel
        // signal, by way of the receiver's slot.
        _progressDialog->deleteLater();
    }
    _progressBar->hide();
    _abortButton->hide();
}

bool GvStudio::progressRunning()
{
    return _progressRunning;
}

bool GvStudio::progressAborted()
{
    // The abort flag outlives endProgress() until the next start, so it counts only while a
    // progress is running.
    return _progressRunning && _aborted;
}

// Takes three forms: a help topic, the Activities page, or a file with an optional line number.
// Anything that matches neither prefix is treated as a file.
void GvStudio::openUrl(const QString& url, int kind, int mode)
{
    Q_UNUSED(kind);
    Q_UNUSED(mode);
    if (url.startsWith(QLatin1String("help://"))) {
        const QString topic = url.section(QLatin1Char('#'), 1);
        if (!_help) {
            _help = new GvHelpBrowser(helpDir());
            addSubWindow(_help, tr("Help"));
        } else if (auto* sub = qobject_cast<QMdiSubWindow*>(_help->parentWidget())) {
            // The help browser is kept and reused while it exists; its window is brought back to
            // the front instead of opening a second one.
            sub->show();
            _mdi->setActiveSubWindow(sub);
        }
        _help->showTopic(topic.isEmpty() ? QStringLiteral("index") : topic);
        return;
    }
    if (url.startsWith(QLatin1String("page://activities:"))) {
        if (_holdActivitiesPage)
            _activitiesPageAsked = true;
        else
            showActivitiesPage();
        return;
    }
    // "path:line"
    const int colon = url.lastIndexOf(QLatin1Char(':'));
    bool isLine = false;
    const int line = colon > 0 ? url.mid(colon + 1).toInt(&isLine) : 0;
    openLocation(isLine ? url.left(colon) : url, isLine ? line : 1);
}

// Makes a new page at each call, with the same entries and order as the Activities menu. The
// buttons are enabled according to the project's state at the moment the page is built.
void GvStudio::showActivitiesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("activities-page"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("<h2>Activities</h2>"), page));
    const bool idle = !_project || !_project->isRunning();
    for (const HostActivity& activity : kHostActivities) {
        auto* button = new QPushButton(plainText(tr(activity.text)), page);
        button->setEnabled(offered(activity, _project));
        connect(button, &QPushButton::clicked, this, [this, start = activity.start]() { start(*this); });
        layout->addWidget(button);
    }
    const QStringList features = _plugins ? _plugins->featureList(IID_QZStActivity) : QStringList();
    for (const QString& feature : features) {
        auto* button = new QPushButton(feature, page);
        button->setEnabled(idle);
        connect(button, &QPushButton::clicked, this, [this, feature]() { startActivityFeature(feature); });
        layout->addWidget(button);
    }
    layout->addStretch();
    addSubWindow(page, tr("Activities"));
}

// The order of the calls is the order of the list given to the preferences dialog, and a repeated
// item is ignored. The list does not own its items: the studio's own page, for one, belongs to
// _studioPage.
void GvStudio::addPreferenceItem(PreferenceItem* item)
{
    if (item && !_preferenceItems.contains(item))
        _preferenceItems.append(item);
}

void GvStudio::setWorkspaceUpdates(bool enable)
{
    _mdi->setUpdatesEnabled(enable);
}

QString GvStudio::caption()
{
    return QStringLiteral("gvstudio");
}

QPixmap GvStudio::windowIcon()
{
    return QPixmap(_options.installation + QStringLiteral("/pixmaps/gvstudio.png"));
}

// Looks in three steps: a PNG in the installation, the compiled-in table, then an empty pixmap. A
// file pixmaps/open_xpm.png would thus take the place of the built-in open_xpm.
QPixmap GvStudio::pixmap(const QString& name)
{
    const QString file = _options.installation + QStringLiteral("/pixmaps/") + name + QStringLiteral(".png");
    if (QFile::exists(file))
        return QPixmap(file);
    const QByteArray key = name.toLatin1();
    for (const BuiltIn& b : kBuiltIns)
        if (std::strcmp(b.name, key.constData()) == 0)
            return GETPIX(b.name, b.xpm);
    return QPixmap();
}

// The channel's port number serves as its id for the two methods below. On false `id` is left
// unchanged and the channel that could not listen is destroyed.
bool GvStudio::openTraceChannel(int& id)
{
    auto channel = std::make_unique<TestStudioTraceChannel>();
    if (!channel->isListening())
        return false;
    id = channel->port();
    _traceChannels[id] = std::move(channel);
    return true;
}

// False for an id that is not open, for a null receiver, and for a null or empty member name; in
// these cases nothing is connected.
bool GvStudio::connectTraceChannel(int id, QObject* receiver, const char* member)
{
    const auto it = _traceChannels.find(id);
    if (it == _traceChannels.end() || !receiver || !member || !*member)
        return false;
    it->second->connectReceiver(receiver, QByteArray(member));
    return true;
}

// Destroys the channel. An unknown id has no effect, and channels still open at the end are
// cleared by shutdown().
void GvStudio::closeTraceChannel(int id)
{
    _traceChannels.erase(id);
}

// The library asks before every build step (each Perl environment names the tool): git is asked
// once per folder and project opened, not once per step.
QString GvStudio::sourceControlName()
{
    const QString folder = QDir::currentPath();
    // The separate flag is needed because an empty name is a valid answer too: it means that there
    // is no git work tree, and it should not be asked for again either.
    if (_sourceControlKnown && folder == _sourceControlFolder)
        return _sourceControl;
    QProcess git;
    git.start(QStringLiteral("git"), {QStringLiteral("rev-parse"), QStringLiteral("--is-inside-work-tree")});
    // A missing git program, a time-out after 3 seconds, a crash and a non-zero exit code all
    // count as no source control.
    const bool tree = git.waitForFinished(3000) && git.exitStatus() == QProcess::NormalExit && git.exitCode() == 0;
    _sourceControl = tree ? QStringLiteral("git") : QString();
    _sourceControlFolder = folder;
    _sourceControlKnown = true;
    return _sourceControl;
}

QMenu* GvStudio::sourceControlMenu(QWidget* parent, const QString& name)
{
    // Without source control there is no menu, so callers must expect null. Otherwise the menu
    // belongs to `parent`.
    if (sourceControlName().isEmpty())
        return nullptr;
    auto* menu = new QMenu(QStringLiteral("git"), parent);
    const QList<QPair<QString, QStringList>> commands = {
        {tr("Status"), {QStringLiteral("status"), QStringLiteral("--short"), QStringLiteral("--")}},
        {tr("Diff"), {QStringLiteral("diff"), QStringLiteral("--")}},
        {tr("Log"), {QStringLiteral("log"), QStringLiteral("--oneline"), QStringLiteral("-20"), QStringLiteral("--")}},
    };
    for (const auto& c : commands) {
        // The command and the file name are copied into the lambda, since both the list and the
        // argument are gone when the entry is chosen.
        menu->addAction(c.first, this, [this, c, name]() {
            QProcess git;
            // The name is one argument after "--": never an option, never a shell word.
            git.start(QStringLiteral("git"), QStringList(c.second) << name);
            // Blocks the window for up to 10 seconds while git runs. Error output is printed after
            // the normal output, so that a failed command shows its reason in the Messages tab.
            git.waitForFinished(10000);
            _console2->log(QString::fromLocal8Bit(git.readAllStandardOutput() + git.readAllStandardError()));
            raiseWidget(_console2);
        });
    }
    return menu;
}

QMenu* GvStudio::openWithMenu(QWidget* parent)
{
    // Only a menu that names its file gets an entry: one that cannot open anything is none.
    const QString path = parent ? parent->property(StudioInterface::openWithFileProperty).toString() : QString();
    if (path.isEmpty())
        return nullptr;
    auto* menu = new QMenu(tr("Open With"), parent);
    // The path is copied when the menu is made; a later change of the parent's property does not
    // affect this entry.
    menu->addAction(tr("Text Viewer"), this, [this, path]() { openLocation(path, 1); });
    return menu;
}

void GvStudio::buildStarting()
{
    raiseWidget(_console);
}

QString GvStudio::csvSeparator()
{
    // Where the decimal point is a comma, a comma between the cells would split 3,14 into two
    // cells, so a semicolon separates them there.
    return QLocale().decimalPoint() == QLatin1String(",") ? QStringLiteral(";") : QStringLiteral(",");
}

QString GvStudio::csvDecimalSeparator()
{
    return QLocale().decimalPoint();
}

QString GvStudio::csvThousandSeparator()
{
    return QLocale().groupSeparator();
}
