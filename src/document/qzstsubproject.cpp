/*
 * Implements a project node that stands in its parent's file as a reference and can have its own
 * file loaded or not. Two flags carry the state: _loaded tells whether the content is in memory,
 * _unloaded is what write() records for the parent. A reference read from XML gets its path and
 * flag in init(), and load() reads the file afterwards. Menus, drops, saving and double clicks
 * depend on _loaded, while building and executing run with the sub-project's directory as the
 * current one.
 */
#include "qzstsubproject.h"

#include "qzfileutil.h"
#include "qzlogging.h"
#include "qzmessagebox.h"
#include "qzstwaitcursor.h"
#include "studiointerface.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QTextStream>

namespace {

// A free function has no tr() of its own, so it borrows the class's translation context.
QString menuText(const char* text)
{
    return QZStSubProject::tr(text, "Menu Item Text");
}

QString hostCaption()
{
    StudioInterface* host = QZStData::studioIFace();
    return host ? host->caption() : QString();
}

// The project that holds `d`, not counting `d` itself.
QZStProject* enclosingProject(QZStData* d)
{
    QZStData* p = d ? d->parent() : nullptr;
    return p ? p->project() : nullptr;
}

} // namespace

QZStSubProject::QZStSubProject(const QString& fileName, QZStData* parent, QZStData* after)
    : QZStProject(QZStData::pixmap(QStringLiteral("project_xpm")), parent, after)
{
    // The configurations are the file's own, not those a new node takes from its parent.
    removeAllConfigurations();
    // Cleared along with the set, so that no current choice remains for configurations that are
    // gone.
    _currentConfiguration.clear();
    open(fileName);
    _renameable = false;
    _deletable = true;
    // Assigned directly: setUnloaded() would mark the parent modified.
    _unloaded = !_loaded;
}

QZStSubProject::QZStSubProject(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStProject(QZStData::pixmap(QStringLiteral("project_xpm")), parent, after)
{
    removeAllConfigurations();
    _currentConfiguration.clear();
    // write() puts the part of QZStData first, so the first child element belongs to it; init()
    // then finds the other elements by name.
    QZStData::init(element.firstChildElement(), version);
    init(element, version);
    _renameable = false;
    _deletable = true;
}

void QZStSubProject::init(const QDomElement& element, int version)
{
    Q_UNUSED(version);
    // Set before the checks, because each early return must leave an unloaded reference. If just
    // the "unload" element fails its check, the path is already in place.
    _unloaded = true;
    if (!CHECK_TAG(element, "sub_project"))
        return;
    const QDomElement file = element.firstChildElement(QStringLiteral("project_file"));
    if (!CHECK_TAG(file, "project_file"))
        return;
    QString path = xmlValueToString(file.text());
    // A relative path counts from the parent project's directory, not the current one: with the
    // parent in /work/main, "sub/a.prj" gives the file name "a.prj" and the directory
    // /work/main/sub.
    QZStProject* parentProject = enclosingProject(this);
    if (parentProject && QFileInfo(path).isRelative() && !path.isEmpty())
        path = parentProject->directoryAttribute().value() + QDir::separator() + path;
    // An empty path names no file: the reference stays empty.
    const QFileInfo info(path);
    if (!path.isEmpty()) {
        _fileName = info.fileName();
        _directory = QZFileUtil::cleanDirPath(info.absolutePath());
    }
    const QDomElement unload = element.firstChildElement(QStringLiteral("unload"));
    if (!CHECK_TAG(unload, "unload"))
        return;
    // Only the exact text "true" counts as unloaded. After "false", _unloaded is false while
    // _loaded is still false too: the flag then tells the state wanted, which load() has yet to
    // reach.
    _unloaded = unload.text() == QLatin1String("true");
}

void QZStSubProject::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<sub_project>\n";
    QZStData::write(stream, indent + 1);
    // Without a file name an empty path is written, which init() reads back as an empty reference.
    QString file = _fileName.value().isEmpty() ? QString() : path();
    QZStProject* parentProject = enclosingProject(this);
    if (parentProject && !file.isEmpty())
        file = QZFileUtil::absPathToRelative(parentProject->directoryAttribute().value(), path());
    qCDebug(gravikDocumentLog, "sub project path = %s ", qPrintable(file));
    toStream(stream, "project_file", stringToXMLValue(file), indent + 1);
    toStream(stream, "unload", boolToXMLValue(_unloaded), indent + 1);
    indentXML(stream, indent);
    stream << "</sub_project>\n";
}

void QZStSubProject::setUnloaded(bool unloaded)
{
    // An unchanged state must not touch the parent. A reference stored with "false" that load()
    // reads successfully ends in setUnloaded(false), so merely loading it does not mark the parent
    // modified here. A failed read changes false to true and does.
    if (unloaded == _unloaded)
        return;
    _unloaded = unloaded;
    // The parent's file records the state.
    if (QZStData* p = parent())
        p->setModified(true);
}

// --- Loading and unloading ---

void QZStSubProject::load()
{
    // A second call does nothing, and neither does a reference without a file.
    if (_loaded || _fileName.value().isEmpty())
        return;
    // A file already open above would be read again inside itself, without end.
    QZStProject* above = enclosingProject(this);
    if (above && above->holdsProjectFile(path())) {
        displayMessage(SecondConsole,
                       tr("%1\nThe project file is the one of a project that holds it: it stays unloaded.\n",
                          "Error Message Text, %1 is the subproject path")
                           .arg(path()),
                       ErrorText);
        // Written straight to the field, so the refusal by itself does not mark the parent
        // modified.
        _unloaded = true;
        return;
    }
    // A file already loaded elsewhere in the tree is loaded once: two copies would save over
    // each other. The reference keeps its stored state.
    for (QZStProject* p : treeProjectsOf(path())) {
        // Other references to the same file may exist as long as they are unloaded; the first one
        // loaded keeps the others out.
        if (p != this && p->isLoaded()) {
            displayMessage(SecondConsole,
                           tr("%1\nThe project file is already loaded in the project tree: this reference stays "
                              "unloaded.\n",
                              "Error Message Text, %1 is the subproject path")
                               .arg(path()),
                           ErrorText);
            return;
        }
    }
    {
        QZStWaitCursor cursor;
        loadProjectFile();
    }
    // A file that could not be read leaves the reference alone, which is sound.
    if (!_loaded)
        _valid = true;
    setUnloaded(!_loaded);
}

void QZStSubProject::unload()
{
    if (!_loaded)
        return;
    // Checked before the question below, so that nobody answers it in vain.
    if (refuseWhileRunning())
        return;
    // The question is for a project both modified and valid; otherwise the way leads straight to
    // close().
    if (isModified() && isValid()) {
        const int answer =
            QZMessageBox::information(mainWindow(), !modeBatch(), hostCaption(),
                                      tr("%1\nThe project files have been modified.\nDo you want to save the modifications?",
                                         "message Box Information Text, %1 is the file name")
                                          .arg(_fileName.value()),
                                      QZMessageBox::Yes | QZMessageBox::Default, QZMessageBox::No,
                                      QZMessageBox::Cancel | QZMessageBox::Escape);
        // Without a user interface the default, Yes, holds.
        const int button = modeBatch() ? int(QZMessageBox::Yes) : answer & QZMessageBox::ButtonMask;
        // The mask has removed flag bits such as Default, so the value compares with the plain
        // buttons. No passes both tests and goes on to close() without a save.
        if (button == QZMessageBox::Cancel)
            return;
        if (button == QZMessageBox::Yes) {
            save();
            // A save that failed has said so; the changes stay loaded.
            if (isModified())
                return;
        }
    }
    close();
    // Read from _loaded after close() instead of assumed, so a project that is still loaded is not
    // recorded as unloaded.
    setUnloaded(!_loaded);
}

// --- Saving ---

bool QZStSubProject::saveDocument()
{
    // False here means that nothing was written, not that writing failed.
    if (!_loaded)
        return false;
    qCDebug(gravikDocumentLog, "Save file = %s", qPrintable(path()));
    return saveFiles(tr("Unable to write the project\n%1", "Error Message Text, %1 is the subproject path"), false);
}

// --- Menus ---

QMenu* QZStSubProject::popupMenu(QWidget* parent)
{
    // The loaded project has the full menu; a reference gets the local actions and its properties.
    // The new menu belongs to the given parent, and with a null parent the caller has to delete
    // it.
    if (_loaded)
        return QZStProject::popupMenu(parent);
    auto* menu = new QMenu(parent);
    localActionMenuItems(menu);
    menu->addAction(menuText("Proper&ties"), this, &QZStData::properties);
    return menu;
}

QMenu* QZStSubProject::addChildPopupMenu(QWidget* parent)
{
    return _loaded ? QZStProject::addChildPopupMenu(parent) : nullptr;
}

void QZStSubProject::localActionMenuItems(QMenu* menu)
{
    if (!menu)
        return;
    // The container's own entries appear only with the content loaded. Of Load and Unload at most
    // one is enabled, and neither while the root is running.
    if (_loaded)
        QZStNodeContainer::localActionMenuItems(menu);
    const bool running = isRootRunning();
    QAction* load = menu->addAction(menuText("&Load"), this, &QZStSubProject::load);
    load->setEnabled(!_loaded && !running);
    QAction* unload = menu->addAction(menuText("&Unload"), this, &QZStSubProject::unload);
    unload->setEnabled(_loaded && !running);
    QAction* del = menu->addAction(QIcon(pixmap(QStringLiteral("delete_xpm"))), tr("Delete"), this,
                                   &QZStSubProject::del);
    // del() repeats this test, since a build can start while the menu is open.
    del->setEnabled(!isBuildRunning() && !isInRunningChain());
    menu->addSeparator();
    QAction* up = menu->addAction(menuText("Move &Up"), this, &QZStSubProject::moveUp);
    up->setEnabled(parent() && previousSibling());
    QAction* down = menu->addAction(menuText("Move &Down"), this, &QZStSubProject::moveDown);
    down->setEnabled(parent() && nextSibling());
    menu->addSeparator();
}

bool QZStSubProject::acceptDrop(QZStData* data) const
{
    return _loaded && QZStProject::acceptDrop(data);
}

void QZStSubProject::drop(QDropEvent* event)
{
    // Checked again here, so a drop that comes without acceptDrop() is ignored too.
    if (_loaded)
        QZStProject::drop(event);
}

void QZStSubProject::doubleClickAction()
{
    if (_loaded) {
        openReportById(getViewerIdByName(QStringLiteral("All_Report")), true);
        return;
    }
    displayMessage(OutputConsole,
                   tr("Opening of Generic Project Node Reports %1 FAILED.\nPlease load it first.\n",
                      "Error Messge Build text, %1 is the sub project name")
                       .arg(name()),
                   ErrorText);
}

QZStConfiguration* QZStSubProject::inheritConfiguration(const QZStConfiguration* c)
{
    return QZStNode::inheritConfiguration(c);
}

// --- Building and deleting ---

void QZStSubProject::buildNode()
{
    // The current directory belongs to the whole process, so it is put back after the base call;
    // otherwise later nodes would resolve relative paths from here. Nested sub-projects unwind in
    // order, the inner one returning to the directory of the outer one. An early return added here
    // must restore it as well.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(_directory.value());
    QZStProject::buildNode();
    QDir::setCurrent(saved);
}

void QZStSubProject::executeNode()
{
    // The same saving and restoring as in buildNode().
    const QString saved = QDir::currentPath();
    QDir::setCurrent(_directory.value());
    QZStProject::executeNode();
    QDir::setCurrent(saved);
}

void QZStSubProject::del()
{
    // Nothing is asked, closed or deleted under a running script or chain.
    if (isBuildRunning() || isInRunningChain()) {
        displayMessage(OutputConsole, tr("%1: a build is running, stop it first").arg(name()) + QLatin1Char('\n'),
                       NormalText);
        return;
    }
    const int answer =
        QZMessageBox::information(mainWindow(), !modeBatch(), hostCaption(),
                                  tr("%1\nRemove the project file from the file system ?",
                                     "message Box Information Text, %1 is the file name")
                                      .arg(_fileName.value()),
                                  QZMessageBox::Yes | QZMessageBox::Default, QZMessageBox::No,
                                  QZMessageBox::Cancel | QZMessageBox::Escape);
    // Without a user interface the file is kept.
    const int button = modeBatch() ? int(QZMessageBox::No) : answer & QZMessageBox::ButtonMask;
    // Only Cancel keeps the node. No concerns the file alone: the node is still closed and
    // removed.
    if (button == QZMessageBox::Cancel)
        return;
    // Taken before close(), so the removal does not depend on what closing leaves in the fields.
    const QString file = path();
    close();
    _unloaded = true;
    if (button == QZMessageBox::Yes)
        QFile::remove(file);
    // Kept last because the node goes away here; a member must not be used after it.
    QZStNode::del();
}
