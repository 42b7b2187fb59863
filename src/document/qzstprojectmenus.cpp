// The project's menus, its sub-projects (added new, existing or from a file) and the Test Trend
// Monitor window.

#include "qzstproject.h"

#include "qzfontmenuitem.h"
#include "qzmessagebox.h"
#include "qzstatag.h"
#include "qzstconfiguration.h"
#include "qzstconfigurationmanager.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzpathitem.h"
#include "qzstprojectlocationwizard.h"
#include "qzstsubproject.h"
#include "qzstviewerinterface.h"
#include "qzstviewerwindow.h"
#include "qzwizard.h"
#include "qzwizardshell.h"
#include "qzwizardpage.h"
#include "studiointerface.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// The text is the lookup key for the translation, with "Menu Item Text" as its disambiguation, so
// changing a label here also changes the entry the translations need.
QString menuText(const char* text)
{
    return QZStProject::tr(text, "Menu Item Text");
}

// Without a host the message boxes get an empty title.
QString hostCaption()
{
    StudioInterface* host = QZStData::studioIFace();
    return host ? host->caption() : QString();
}

// The same file, whether it exists yet or not.
QString fileIdentity(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath() resolves links and dots but is empty for a file that does not exist.
    // Then the cleaned absolute path stands in, so a missing "/w/a/../b.gvp" is compared as
    // "/w/b.gvp".
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

// --- Menus ---

QMenu* QZStProject::popupMenu(QWidget* parent)
{
    // The submenus are requested with this menu as their parent. The menu itself is returned to
    // the caller and belongs to `parent`, if one is given.
    auto* menu = new QMenu(parent);
    if (QMenu* view = viewPopupMenu(menu)) {
        addExtendedViewer(view);
        view->setTitle(menuText("&View Report"));
        menu->addMenu(view);
    } else {
        // A part that is not available keeps its place as a disabled entry, so the layout of the
        // menu stays the same. Add Child and Source Control below follow the same pattern.
        menu->addAction(menuText("&View Report"))->setEnabled(false);
    }
    menu->addSeparator();
    localActionMenuItems(menu);
    menu->addAction(menuText("&Settings..."), this, &QZStNode::settings);
    menu->addSeparator();
    QMenu* child = addChildPopupMenu(menu);
    QAction* childItem = nullptr;
    if (child) {
        child->setTitle(menuText("&Add Child"));
        childItem = menu->addMenu(child);
    } else {
        childItem = menu->addAction(menuText("&Add Child"));
    }
    // Children can be added only while the root project is not building, even if this menu belongs
    // to a sub-project.
    childItem->setEnabled(child && !isRootRunning());
    menu->addSeparator();
    StudioInterface* host = studioIFace();
    const QString provider = host ? host->sourceControlName() : QString();
    // The provider name is empty when there is no host, so testing the name also covers the null
    // host that would be dereferenced here.
    QMenu* vcs = provider.isEmpty() ? nullptr : host->sourceControlMenu(menu, provider);
    if (vcs) {
        vcs->setTitle(menuText("S&ource Control"));
        menu->addMenu(vcs);
    } else {
        menu->addAction(menuText("S&ource Control"))->setEnabled(false);
    }
    menu->addSeparator();
    menu->addAction(menuText("Proper&ties"), this, &QZStData::properties);
    return menu;
}

QMenu* QZStProject::viewPopupMenu(QWidget* parent)
{
    return QZStNodeContainer::viewPopupMenu(parent);
}

// Extends the container's menu with the project entries. A null from the base class is passed on,
// and popupMenu() then shows the disabled entry.
QMenu* QZStProject::addChildPopupMenu(QWidget* parent)
{
    QMenu* menu = QZStNodeContainer::addChildPopupMenu(parent);
    if (!menu)
        return nullptr;
    menu->addSeparator();
    menu->addAction(QIcon(pixmap(QStringLiteral("newProject_xpm"))), menuText("Add New Project..."), this,
                    &QZStProject::addNewProject);
    menu->addAction(QIcon(pixmap(QStringLiteral("project_xpm"))), menuText("Add Existing Project..."), this,
                    &QZStProject::addExistingProject);
    menu->addAction(menuText("Import..."), this, &QZStProject::importProject);
    return menu;
}

// A project has no menu for adding something behind it, so callers get null here.
QMenu* QZStProject::addNextPopupMenu(QWidget* parent)
{
    Q_UNUSED(parent);
    return nullptr;
}

// Only the project's own file is listed, not the files it refers to.
QStringList QZStProject::vcsItems()
{
    return QStringList(path());
}

void QZStProject::setAlphabeticallySorted(bool sorted, bool recursive)
{
    // The base class is told not to recurse. The descent below is done here instead, because it
    // starts at the root folder and is selective.
    QZStData::setAlphabeticallySorted(sorted, false);
    if (!recursive || !_rootFolder)
        return;
    for (QZStData* d : _rootFolder->childrenOfClass(nullptr, true)) {
        // The class name is compared exactly, so folders of classes derived from QZStFolder are
        // not sorted by this call, whereas inherits() does accept classes derived from QZStATag.
        const bool folder = qstrcmp(d->metaObject()->className(), "QZStFolder") == 0;
        if (folder || d->inherits("QZStATag"))
            d->setAlphabeticallySorted(sorted, true);
    }
}

bool QZStProject::isRootRunning()
{
    QZStProject* root = rootProject();
    // A project without a root project stands for itself.
    return (root ? root : this)->isBuildRunning();
}

// --- Sub-projects ---

bool QZStProject::holdsProjectFile(const QString& path)
{
    // Checks this project and then each parent up to the top, comparing by file identity so that
    // two spellings of one path match. Siblings and sub-projects are not looked at;
    // treeProjectsOf() covers the whole tree.
    const QString file = fileIdentity(path);
    for (QZStData* d = this; d; d = d->parent()) {
        auto* p = qobject_cast<QZStProject*>(d);
        // A project that has no file name yet is passed over, since its path names no project file
        // to compare.
        if (p && !p->_fileName.value().isEmpty() && fileIdentity(p->path()) == file)
            return true;
    }
    return false;
}

QList<QZStProject*> QZStProject::treeProjectsOf(const QString& path)
{
    QList<QZStProject*> out;
    const QString file = fileIdentity(path);
    // The search starts at the root whichever project it is called on, so a file referenced from
    // another branch is found as well.
    QZStProject* top = rootProject() ? rootProject() : this;
    if (!top->_fileName.value().isEmpty() && fileIdentity(top->path()) == file)
        out << top;
    for (QZStData* d : top->childrenOfClass("QZStSubProject", true)) {
        // The static cast relies on childrenOfClass() having selected by this class name; the two
        // names have to change together.
        auto* sub = static_cast<QZStSubProject*>(d);
        if (!sub->_fileName.value().isEmpty() && fileIdentity(sub->path()) == file)
            out << sub;
    }
    return out;
}

// Returns the new sub-project, or null after a warning when the file is already in use. Both
// checks come before anything is created, so a refusal leaves the tree unchanged. The path is made
// absolute first, and the sub-project is created with that form.
QZStSubProject* QZStProject::addSubProject(const QString& fileName)
{
    const QString file = QFileInfo(fileName).absoluteFilePath();
    if (holdsProjectFile(file)) {
        QZMessageBox::warning(mainWindow(), !_modeBatch, hostCaption(),
                              tr("%1\n\nThis project file is the one of this project or of a project that holds it.",
                                 "Message Box Warning Text, %1 is the file name")
                                  .arg(file));
        return nullptr;
    }
    // One file, one project in the tree: a second reference would save over the first.
    if (!treeProjectsOf(file).isEmpty()) {
        QZMessageBox::warning(mainWindow(), !_modeBatch, hostCaption(),
                              tr("%1\n\nThis project file is already in the project tree.",
                                 "Message Box Warning Text, %1 is the file name")
                                  .arg(file));
        return nullptr;
    }
    // last() puts the new project behind the existing children, and addChild() is then given the
    // sibling it actually ended up after.
    auto* sub = new QZStSubProject(file, this, last());
    sub->setOpen(false);
    addChild(sub, sub->previousSibling());

    // The configurations the sub-project brings join the parent; shared names keep the
    // parent's values.
    QStringList names = sub->configurations();
    names.sort();
    // Only names missing here are taken over. With Base and Debug in this project and Debug and
    // Release in the sub-project, Debug is skipped and Release gets both a root configuration and
    // one on this node.
    for (const QString& n : std::as_const(names)) {
        if (configuration(n))
            continue;
        auto* root = new QZStConfiguration(n, this);
        if (QZStConfiguration* source = sub->initialConfiguration(n))
            *root = *source;
        else
            root->init();
        // The name is set after the copy or the defaults, so that it matches the key under which
        // the map stores the object whatever they put there.
        root->setName(n);
        delete _rootConfigurations.take(n);
        _rootConfigurations.insert(n, root);
        if (QZStConfiguration* own = addConfiguration(n)) {
            if (QZStConfiguration* subNode = sub->configuration(n)) {
                *own = *subNode;
                own->setName(n);
            }
        }
    }
    // Comes last, when the configurations of both sides are complete: the sub-project follows the
    // one that is current here.
    sub->setCurrentConfiguration(currentConfigurationName());
    return sub;
}

void QZStProject::addExistingProject()
{
    // Two semicolons are what QFileDialog expects between filters.
    const QString filter = QZStFile::fileTypeFilter(QZStFile::Project).join(QStringLiteral(";;"));
    const QString file = QFileDialog::getOpenFileName(mainWindow(), tr("Select A Project File", "File Dialog Text"),
                                                      QDir::currentPath(), filter);
    // The name is empty when the dialog was cancelled.
    if (!file.isEmpty())
        addSubProject(file);
}

void QZStProject::addNewProject()
{
    // Each pass shows a fresh wizard. Missing or refused entries start another pass, while
    // cancelling, a directory that cannot be created and a finished attempt all leave the loop.
    for (;;) {
        QZWizardShell wizard(mainWindow(), "add-new-project", true);
        wizard.setWindowTitle(tr("Add New Project", "Project Wizard Title"));
        wizard.resize(500, 400);
        auto* page = new QZWizardPage(
            QCoreApplication::translate("Wizards Labels",
                                        "Enter the name of your new project and then select the folder\nin which it "
                                        "will reside."),
            &wizard, "page1");
        auto* panel = new QZStProjectLocationWizard(page, "location");
        page->contentLayout()->addWidget(panel);
        wizard.addPage(page, QCoreApplication::translate("Wizards Labels", "Project Name and Location"));
        wizard.setFinishEnabled(page, true);
        if (wizard.exec() != QDialog::Accepted)
            return;
        if (panel->name().isEmpty() || panel->locationItem->lineEdit()->text().isEmpty()) {
            QZMessageBox::warning(mainWindow(), !_modeBatch, hostCaption(),
                                  tr("You must enter a name and a location for the project.", "Message Box Warning Text"),
                                  QZMessageBox::Ok);
            continue;
        }
        if (!panel->checkName(mainWindow(), !_modeBatch))
            continue;
        // The panel belongs to the wizard's page, and the wizard lives only for this pass, so the
        // values have to be read before the pass ends.
        const QString dir = panel->location();
        if (!QZWizard::createDirectory(dir, false, nullptr))
            return;
        // A location "/w/demo" with the name "demo" gives "/w/demo/demo.gvp". The checks and
        // warnings of addSubProject() apply here too.
        addSubProject(dir + QDir::separator() + panel->name() + QStringLiteral(".gvp"));
        return;
    }
}

// --- The Test Trend Monitor ---

void QZStProject::configurationManager()
{
    QZStConfigurationManager manager(this, mainWindow());
    manager.exec();
}

// The window is created on the first call and reused for as long as the pointer is set. A missing
// host gives up silently at creation, whereas a viewer that cannot be had gives a message.
void QZStProject::testTrendMonitor()
{
    if (!_testTrendMonitor) {
        StudioInterface* host = studioIFace();
        if (!host)
            return;
        // Starts as null, so a query that finds nothing leads to the error message below through
        // the null window.
        QUnknownInterface* vi = nullptr;
        host->queryFeatureInterface(QStringLiteral("Zez"), IID_QZStViewer, &vi);
        QZStViewerWindow* window = nullptr;
        if (vi) {
            QStringList files;
            // The cast depends on the interface having been requested by IID_QZStViewer. The file
            // list is empty because the window is opened without a report.
            window = static_cast<QZStViewerInterface*>(vi)->create(files, host->workspace(), nullptr);
            // The reference obtained by the query is given back once the window has been created,
            // even if create() returned null.
            vi->release();
        }
        if (!window) {
            QZMessageBox::critical(mainWindow(), !_modeBatch, host->caption(),
                                   tr("Unable to load the Test Trend Monitor", "Message Box Critical Text"),
                                   QZMessageBox::Ok);
            return;
        }
        _testTrendMonitor = window;
    }
    // A window of the host's workspace like the other viewers; the host brings it forward.
    if (StudioInterface* host = studioIFace())
        host->addWindow(_testTrendMonitor);
    // The pointer is tested again after the host has handled the window, before it is used.
    if (!_testTrendMonitor)
        return;
    _testTrendMonitor->show();
    _testTrendMonitor->setFocus();
}
