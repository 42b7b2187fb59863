/*
 * Loads, holds and saves a project document: a node tree, the root configurations its nodes'
 * configurations inherit from, and an object view kept in a separate information file. Opening
 * goes through open(), loadProjectFile() and finishOpen(), and saving through saveDocument(),
 * saveFiles() and writeProjectFile(). The flag _loaded gates most operations, while file stamps
 * taken at reading and writing let a save notice that a file changed on disk. A sub-project is
 * itself a project inside the tree, and loaded and unloaded signals are emitted by the root
 * project.
 */
#include "qzstproject.h"

#include "qzfilestamp.h"
#include "qzfileutil.h"
#include "qzlogging.h"
#include "qzmessagebox.h"
#include "qzprocess.h"
#include "qzpropertyattrlineedit.h"
#include "qzproperty.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstrootfolder.h"
#include "qzstnodefileref.h"
#include "qzstsubproject.h"
#include "qzstoutputwidget.h"
#include "qzstwaitcursor.h"
#include "studiointerface.h"

#include <QApplication>
#include <QMainWindow>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPair>
#include <QPushButton>
#include <QSaveFile>
#include <QTextStream>

// Shared by all projects of the process. When true no question is asked: messages go to the
// console and an operation that needs an answer gives up.
bool QZStProject::_modeBatch = false;

namespace {

// What a file holds, from the first line that tells: 0 an older resource-format project or
// workspace, 1 an XML project file, 2 unreadable, 3 neither.
int _isProjectFileFormat(const QString& path)
{
    // A directory or a file that cannot be opened gives 2. An empty file, or one where no line
    // matches, is read to its end and gives 3.
    QFile f(path);
    if (QFileInfo(path).isDir() || !f.open(QIODevice::ReadOnly))
        return 2;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (line.contains("<!DOCTYPE project"))
            return 1;
        // The spaces around the equals sign are part of the match, so a line with "PROJECT=" does
        // not count.
        if (line.contains("PROJECT = ") || line.contains("WORKSPACE = "))
            return 0;
    }
    return 3;
}

QString hostCaption()
{
    // Without a host the caption is empty, so message boxes can still be built.
    StudioInterface* host = QZStData::studioIFace();
    return host ? host->caption() : QString();
}

} // namespace

// --- Construction ---

QZStProject::QZStProject() : QZStNodeContainer(QString(), QZStData::pixmap(QStringLiteral("project_xpm")), nullptr, nullptr)
{
    initGlobal();
}

// The node is named after the file up to its first dot, so "/work/demo.v2.gvp" gives "demo". The
// constructor opens the file at once; a failed load still leaves a constructed object, with
// nothing loaded.
QZStProject::QZStProject(const QString& path)
    : QZStNodeContainer(QFileInfo(path).baseName(), QZStData::pixmap(QStringLiteral("project_xpm")), nullptr, nullptr)
{
    // Must come before open(), which reads _loaded to decide whether an earlier document has to be
    // closed.
    initGlobal();
    open(path);
    _renameable = false;
    _deletable = false;
}

QZStProject::QZStProject(const QString& path, const QPixmap& icon, QZStData* parent, QZStData* after)
    : QZStNodeContainer(QFileInfo(path).baseName(), icon, parent, after)
{
    initGlobal();
    open(path);
    _renameable = false;
    _deletable = false;
}

QZStProject::QZStProject(const QPixmap& icon, QZStData* parent, QZStData* after)
    : QZStNodeContainer(QString(), icon, parent, after)
{
    initGlobal();
}

QZStProject::~QZStProject()
{
    // Nothing of the tree may outlive it: running scripts are killed, chains end with it.
    if (isBuildRunning())
        for (QZProcess* p : findChildren<QZProcess*>())
            p->kill();
    // closeDocument() is used instead of close(), which would refuse while a killed script still
    // counts as running.
    closeDocument();
    // closeDocument() already deleted the view and cleared the pointer if a document was loaded;
    // otherwise this deletes a view left without one, or does nothing on null.
    delete _rootFolder;
}

void QZStProject::initGlobal()
{
    _rootFolder = nullptr;
    _modified = false;
    _loaded = false;
    _sortMethod = ByType;
    _renameable = false;
    _deletable = false;
}

// --- Opening, creating, closing ---

void QZStProject::setPlace(const QString& path)
{
    // Name and directory are stored apart and joined again by path(). A relative path is made
    // absolute here, so a later change of the current directory does not move the project.
    const QFileInfo info(path);
    _fileName = info.fileName();
    _directory = QZFileUtil::cleanDirPath(info.absolutePath());
}

void QZStProject::setDocumentName(const QString& name)
{
    // The name of a project follows its file, so renaming is switched on just for this call and
    // off again afterwards.
    setRenameable(true);
    setName(name);
    setRenameable(false);
}

// Starts an empty document for a path without writing anything: the file appears with the first
// save.
void QZStProject::create(const QString& path)
{
    // A refused close, because a build is running, leaves the current document as it is.
    if (_loaded && !close())
        return;
    setPlace(path);
    _loaded = false;
    _modified = false;
    setDocumentName(QFileInfo(path).baseName());
    _valid = true;
    // Needs the name set above, because the new view copies it.
    createObjectView();
    // Records the state on disk now, which the first save compares with to see whether somebody
    // else wrote the file meanwhile.
    rememberFiles();
    _loaded = true;
    // A new project counts as changed from the start, since its file does not exist yet.
    _modified = true;
}

void QZStProject::open(const QString& path)
{
    if (refuseWhileRunning())
        return;
    if (_loaded)
        close();
    // A path that does not exist is no error: it becomes a new, unsaved project.
    if (!QFileInfo::exists(path)) {
        create(path);
        return;
    }
    setPlace(path);
    _loaded = false;
    setDocumentName(QFileInfo(path).baseName());
    _modified = false;
    loadProjectFile();
}

// Reads the file at path() into an empty document. It returns false with a warning for a file it
// refuses, and quietly if a document is already loaded.
bool QZStProject::loadProjectFile()
{
    if (_loaded)
        return false;
    const QString p = path();
    const QString file = _fileName.value();
    const auto warn = [](const QString& text) {
        QZMessageBox::warning(mainWindow(), !_modeBatch, hostCaption(), text);
    };
    // A refused file leaves nothing loaded, and tells no view about it.
    const auto refuse = [this]() {
        // The former blocking state is restored, not plain false, so the function can run inside a
        // caller that has blocked the signals itself.
        const bool blocked = blockSignals(true);
        closeDocument();
        blockSignals(blocked);
        return false;
    };

    if (!QFileInfo::exists(p)) {
        warn(tr("%1\n\nThe project file don't exist.", "message Box Warning Text, %1 is the project path").arg(p));
        return false;
    }
    // The content decides the reader, not the file extension: 0 goes to the older format, 1 falls
    // through to the XML reader below.
    switch (_isProjectFileFormat(p)) {
    case 2:
        warn(tr("%1\n\nYou don't have the read access right", "message Box Warning Text, %1 is the project path")
                 .arg(p));
        return false;
    case 3:
        warn(tr("%1\n\nThis file content is not a valid project file",
                "message Box Warning Text, %1 is the project path")
                 .arg(p));
        return false;
    case 0:
        // Nothing is loaded from a file that cannot be read or holds no project, so that no
        // save can put an empty project over it.
        if (!loadOlderFormat()) {
            warn(tr("%1\n\nIt is a bad project file\n%2",
                    "message Box Warning Text, %1 is the file name, %2 is the error message")
                     .arg(file, _lastErrorString));
            return refuse();
        }
        // The older format skips the XML steps, but ends in the same finishOpen(), so stamps and
        // the loaded signal are handled alike.
        finishOpen();
        return true;
    default:
        break;
    }

    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) {
        warn(tr("%1\n\nUnable to read the project.\n", "message Box Warning Text, %1 is the file name").arg(file));
        return false;
    }
    qCDebug(gravikDocumentLog, "Read XML file = %s", qPrintable(p));
    QDomDocument doc(file);
    QString message;
    int line = 0;
    int column = 0;
    // On a syntax error nothing of the document has been touched yet, so a plain return is enough
    // and refuse() is not needed.
    if (!doc.setContent(&f, &message, &line, &column)) {
        f.close();
        warn(tr("%1\n\nUnable to read the project :%2 at line #%3 column #%4",
                "message Box Warning Text, %1 is the file name, %2 is the error message, %3 is the line number, "
                "%4 is the column number")
                 .arg(file, message)
                 .arg(line)
                 .arg(column));
        return false;
    }
    qCDebug(gravikDocumentLog, "XML File Read %s", qPrintable(p));
    bool blocked = blockSignals(true);
    _lastErrorString.clear();
    // Set before init(), because closeDocument() does nothing while _loaded is false: if init()
    // rejects the file, refuse() could not remove the half-built tree otherwise.
    _loaded = true;
    // Starts as valid, and init() clears it when a required element is missing.
    _valid = true;
    init(doc.documentElement());
    f.close();
    blockSignals(blocked);

    if (!isValid()) {
        warn(tr("%1\n\nIt is a bad project file.\nThe reason is:\n%2",
                "message Box Warning Text, %1 is the file name, %2 is the error message during the read process")
                 .arg(p, _lastErrorString));
        if (StudioInterface* host = studioIFace())
            host->raiseWidget(host->secondConsole());
        return refuse();
    }
    // Sub-projects marked loaded in the file are read now; one that cannot be read stays
    // unloaded and leaves this project open.
    blocked = blockSignals(true);
    // This runs after the whole tree is built, since the sub-projects are nodes of it and their
    // loaded mark comes from this file.
    for (QZStData* d : childrenOfClass("QZStSubProject", true)) {
        auto* sub = static_cast<QZStSubProject*>(d);
        if (!sub->isUnloaded())
            sub->load();
    }
    blockSignals(blocked);
    qCDebug(gravikDocumentLog, "Project rebuilt %s", qPrintable(name()));
    if (!isValid())
        return refuse();

    blocked = blockSignals(true);
    // The view has to exist before openObjectView(), which uses _rootFolder without testing it.
    createObjectView();
    setCurrentConfiguration(currentConfigurationName());
    openObjectView();
    blockSignals(blocked);
    // Called with the signals free again, because it announces the project as loaded.
    finishOpen();
    return true;
}

// Last step of a successful load, for both formats: it records the file's stamp, takes over a
// configuration and announces the project.
void QZStProject::finishOpen()
{
    const bool blocked = blockSignals(true);
    _loaded = true;
    _readPath = path();
    _readStamp = QZFileStamp::of(_readPath);
    // Only the first sub-project among the direct children counts. If it is loaded with a current
    // configuration "Debug", this project switches to "Debug"; if it is unloaded, the search still
    // ends there and nothing changes.
    for (QZStData* c = firstChild(); c; c = c->nextSibling()) {
        auto* sub = qobject_cast<QZStSubProject*>(c);
        if (!sub)
            continue;
        if (sub->isLoaded() && !sub->currentConfigurationName().isEmpty())
            setCurrentConfiguration(sub->currentConfigurationName());
        break;
    }
    blockSignals(blocked);
    // Sent by the root with this project as argument, so one connection to the root also hears of
    // its sub-projects.
    if (QZStProject* root = rootProject())
        emit root->loaded(this);
}

// The polite form of closing: true when nothing is loaded or the document was closed, false when a
// build prevents it. Unsaved changes are dropped without a question.
bool QZStProject::close()
{
    if (!_loaded)
        return true;
    if (refuseWhileRunning())
        return false;
    closeDocument();
    return true;
}

// Closes without asking whether a build runs, for the destructor, for a refused file and for
// close(). Name and directory stay, so path() still names the file afterwards.
void QZStProject::closeDocument()
{
    if (!_loaded)
        return;
    bool blocked = blockSignals(true);
    // Sub-projects directly below are closed while their nodes still exist; deleteChildren()
    // further down destroys the nodes themselves.
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        if (auto* sub = qobject_cast<QZStSubProject*>(c))
            static_cast<QZStProject*>(sub)->closeDocument();
    blockSignals(blocked);
    // Announced before the view and the nodes are deleted, so that a receiver can still look at
    // them and let go of them.
    if (QZStProject* root = rootProject())
        emit root->unloaded(this);
    blocked = blockSignals(true);
    if (_rootFolder) {
        _rootFolder->close();
        delete _rootFolder;
    }
    // Many methods take a null _rootFolder as "no view", so the pointer must not outlive the
    // object.
    _rootFolder = nullptr;
    removeAllConfigurations();
    deleteChildren();
    // The next document holds exactly the root configurations of its own file.
    qDeleteAll(_rootConfigurations);
    // qDeleteAll() frees the configurations but leaves their pointers in the container, which
    // would dangle without this.
    _rootConfigurations.clear();
    QZPropertyStore::chainsChanged();
    _loaded = false;
    _valid = true;
    _olderFile.clear();
    // Nothing is left that a save could write.
    _modified = false;
    blockSignals(blocked);
}

// Saves pending changes first, then closes and reads the file again.
void QZStProject::reload()
{
    if (refuseWhileRunning())
        return;
    if (isModified()) {
        save();
        // A save that failed or was cancelled keeps the changes where they are.
        if (isModified())
            return;
    }
    // path() is asked after the save: a template saved under a new project name is reopened from
    // that new file.
    if (close())
        open(path());
}

// Makes an empty view named after the project; a second call keeps the existing one.
void QZStProject::createObjectView()
{
    if (_rootFolder)
        return;
    auto* folder = new QZStRootFolder(this);
    folder->setRenameable(true);
    folder->setName(name());
    folder->setIcon(icon());
    folder->setRenameable(false);
    // Comes after the setters, so the new view starts unchanged whatever they did to the flag.
    folder->setModified(false);
    _rootFolder = folder;
}

// Fills the view from the information file and, with the user's consent, builds it from the
// project when that file cannot be opened. The view must already exist.
void QZStProject::openObjectView()
{
    // A project saved before its view took the file's own name reads the one named after the
    // project; the next save writes its own.
    QString info = objectInformationPath();
    const QString older =
        _directory.value() + QDir::separator() + QFileInfo(name() + QStringLiteral(".inf")).fileName();
    // For "demo.v2.gvp" the own file is "demo.v2.inf" and the older one "demo.inf". The older one
    // is read only if the own one is missing.
    if (!QFileInfo::exists(info) && QFileInfo::exists(older))
        info = older;
    // Keeps the path really read. If it was the older one, it differs from
    // objectInformationPath(), and askChangedOnDisk() then leaves the information file out of its
    // check.
    _readInfoPath = info;
    _readInfoStamp = QZFileStamp::of(info);
    qCDebug(gravikDocumentLog, "Read info file = %s", qPrintable(info));
    _rootFolder->open(info);
    qCDebug(gravikDocumentLog, "Info file read");
    // What was just read holds no change; a view rebuilt on request does.
    clearModified(true);
    if (_rootFolder->isOpened() || _modeBatch)
        return;
    const int answer = QZMessageBox::information(
        mainWindow(), true, hostCaption(),
        tr("%1\n\nUnable to open the project Object Information File\nDo you want to create it automatically?",
           "message Box Information Text, %1 is the file name")
            .arg(info),
        QZMessageBox::Yes | QZMessageBox::Default, QZMessageBox::No | QZMessageBox::Escape);
    // The answer is masked before the comparison, because the button values are combined with
    // flags such as Default. The view is rebuilt after clearModified(), so its changes stay
    // marked.
    if ((answer & QZMessageBox::ButtonMask) == QZMessageBox::Yes)
        _rootFolder->normalize();
}

QString QZStProject::objectInformationPath() const
{
    // The name comes from the file: a name with a directory in it does not move the file.
    return _directory.value() + QDir::separator() + QFileInfo(browseInformationFileName()).fileName();
}

// The view is saved together with the project, so a change in either makes the project need
// saving.
bool QZStProject::isModified() const
{
    return QZStNodeContainer::isModified() || (_rootFolder && _rootFolder->isModified());
}

// The project's own state is tested first; the walk through its nodes then finds one that waits in
// a chain or is being stopped.
bool QZStProject::isBuildRunning()
{
    if (isRunning() || isInChain() || isStopping())
        return true;
    for (QZStData* d : childrenOfClass("QZStNode", true)) {
        auto* n = static_cast<QZStNode*>(d);
        if (n->isInChain() || n->isStopping())
            return true;
    }
    return false;
}

// True means "refused": the caller must return without touching the document. The reason is
// printed to the output console.
bool QZStProject::refuseWhileRunning()
{
    if (!isBuildRunning())
        return false;
    displayMessage(OutputConsole, tr("%1: a build is running, stop it first").arg(name()) + QLatin1Char('\n'),
                   NormalText);
    return true;
}

// --- Saving ---

bool QZStProject::isTemplate() const
{
    return _loaded && QFileInfo(_fileName.value()).completeSuffix() == QLatin1String("gvpl");
}

void QZStProject::save()
{
    saveDocument();
}

// Does the work of save() and reports success, which save() drops. Normal projects go straight to
// saveProcess(), templates are led to the file dialog.
bool QZStProject::saveDocument()
{
    if (!_loaded)
        return false;
    if (!isTemplate())
        return saveProcess();
    // A template is saved under a project file name, which only the user can give.
    if (_modeBatch) {
        displayMessage(OutputConsole,
                       tr("%1: a project template is not saved over; save it with save-as FILE",
                          "Error Message Text, %1 is the template path")
                               .arg(path())
                           + QLatin1Char('\n'),
                       ErrorText);
        return false;
    }
    return saveAsDialog(tr("Save project As", "File Dialog Test"), QStringLiteral("gvp"));
}

// Turns a failure into text, the most specific case first: information file, then a folder without
// write access, then the caller's own wording.
QString QZStProject::writeFailureText(const WriteFailure& failure, const QString& projectText) const
{
    if (failure.information)
        return tr("Unable to write file information\n%1", "Error Message Text, %1 is the project path")
                   .arg(failure.path)
            + QLatin1Char('\n') + failure.reason;
    if (failure.folderRefused)
        return tr("%1: cannot write in %2: %3; use Save As",
                  "Error Message Text, %1 is the file name, %2 its folder, %3 the reason")
            .arg(QFileInfo(failure.path).fileName(), QFileInfo(failure.path).absolutePath(), failure.reason);
    // The reason is appended after arg(), so a percent sign in a system message is not taken as a
    // placeholder. projectText must hold %1 for the path.
    return projectText.arg(failure.path) + QLatin1Char('\n') + failure.reason;
}

// Returns WriteOver when nothing changed or the user accepts the loss, SavedElsewhere when a Save
// As already did the whole job, and NotSaved otherwise.
int QZStProject::askChangedOnDisk()
{
    QString changed;
    // Stamps are compared only if the target is the file that was read, so saving under another
    // name asks nothing here. The information file is looked at only when the project file is
    // unchanged.
    if (_readPath == path() && QZFileStamp::of(_readPath) != _readStamp)
        changed = _readPath;
    else if (_rootFolder && _readInfoPath == objectInformationPath()
             && QZFileStamp::of(_readInfoPath) != _readInfoStamp)
        changed = _readInfoPath;
    if (changed.isEmpty())
        return WriteOver;
    const QString text = tr("%1 was changed on disk since it was opened",
                            "Message Box Question Text, %1 is the file name")
                             .arg(QFileInfo(changed).fileName());
    if (_modeBatch) {
        displayMessage(OutputConsole, text + tr(": not saved") + QLatin1Char('\n'), ErrorText);
        QZMessageBox::warning(mainWindow(), false, hostCaption(), text);
        return NotSaved;
    }
    QMessageBox box(QMessageBox::Warning, hostCaption(), text, QMessageBox::NoButton, mainWindow());
    QPushButton* overwrite = box.addButton(tr("Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton(tr("Save As..."), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Both Enter and Escape lead to Cancel, so that overwriting somebody's changes takes a
    // deliberate click.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return WriteOver;
    if (box.clickedButton() == saveAs)
        return saveAsDialog(tr("Save project As", "File Dialog Test"), QStringLiteral("gvp")) ? SavedElsewhere
                                                                                             : NotSaved;
    return NotSaved;
}

bool QZStProject::saveProcess()
{
    return saveFiles(tr("%1: unable to open the file in write mode", "Error Message Text, %1 is the project path"),
                     true);
}

// The common save: check the disk, write both files, then save the sub-projects and clear the
// change marks. inBox selects a message box or the second console for a write failure.
bool QZStProject::saveFiles(const QString& projectText, bool inBox)
{
    switch (askChangedOnDisk()) {
    case NotSaved:
        return false;
    // saveAsDialog() has already written the files and cleared the marks under the new name, so
    // nothing is left to do.
    case SavedElsewhere:
        return true;
    default:
        break;
    }
    WriteFailure failure;
    if (!writeProjectFile(&failure)) {
        const QString text = writeFailureText(failure, projectText);
        if (inBox)
            QZMessageBox::warning(mainWindow(), !_modeBatch, hostCaption(), text);
        else
            displayMessage(SecondConsole, text + QLatin1Char('\n'), NormalText);
        // The marks are left alone on failure, so the project still counts as changed and can be
        // saved again.
        return false;
    }
    saveSubProjects();
    clearModified(true);
    return true;
}

bool QZStProject::writeProjectFile(WriteFailure* failure)
{
    const auto fail = [failure](const QString& path, const QString& reason, bool information = false) {
        failure->path = path;
        failure->reason = reason;
        failure->information = information;
        return false;
    };
    // Both files go to temporary files beside them and are renamed over the old ones only
    // when both are complete: never in place, and never one without the other.
    const bool overOlder = !_olderFile.isEmpty() && _olderFile == path();
    QString reason;
    // If the copy fails, nothing has been opened for writing yet and the old file stays as it was.
    if (overOlder && !keepOlderCopy(&reason))
        return fail(olderFormatCopy(_olderFile), reason);
    QSaveFile f(path());
    if (!f.open(QIODevice::WriteOnly)) {
        const QFileInfo folder(_directory.value());
        // Set apart from the fail() call, which leaves this field alone. It is true only for an
        // existing folder without write permission, not for a missing one.
        failure->folderRefused = folder.isDir() && !folder.isWritable();
        return fail(path(), f.errorString());
    }
    QZStWaitCursor cursor;
    bool streamed = false;
    {
        QTextStream stream(&f);
        stream.setEncoding(QStringConverter::Utf8);
        // The class is named to bypass virtual dispatch: for a sub-project object too, this writes
        // the full project document and not an override's output.
        QZStProject::write(stream, 0);
        stream.flush();
        streamed = stream.status() == QTextStream::Ok;
    }
    if (!QZFileUtil::flushSaveFile(f, &reason, streamed))
        return fail(path(), reason);
    const QString information = objectInformationPath();
    QSaveFile inf(information);
    // The information file is written in full before the project file is committed, so a failure
    // here can still cancel both.
    if (_rootFolder && !_rootFolder->writeInformation(inf, &reason)) {
        f.cancelWriting();
        return fail(information, reason, true);
    }
    if (!QZFileUtil::commitSaveFile(f, &reason)) {
        inf.cancelWriting();
        return fail(path(), reason);
    }
    _readPath = path();
    // The stamp is renewed straight after the commit; otherwise the next save would take this
    // write for a change by someone else.
    _readStamp = QZFileStamp::of(_readPath);
    // The path now holds XML, so later saves need no further copy of the older file.
    if (overOlder)
        _olderFile.clear();
    if (_rootFolder) {
        if (!_rootFolder->commitInformation(inf, &reason))
            return fail(information, reason, true);
        _readInfoPath = information;
        _readInfoStamp = QZFileStamp::of(information);
    }
    return true;
}

void QZStProject::rememberFiles()
{
    _readPath = path();
    _readStamp = QZFileStamp::of(_readPath);
    _readInfoPath = objectInformationPath();
    _readInfoStamp = QZFileStamp::of(_readInfoPath);
}

void QZStProject::saveSubProjects()
{
    for (QZStSubProject* sub : subProjects())
        sub->save();
}

// Lists the sub-projects that hang in this project's own tree. The parent's project is compared:
// if A holds B and B holds C, A lists B only, and C is saved when B is.
QList<QZStSubProject*> QZStProject::subProjects() const
{
    QList<QZStSubProject*> out;
    for (QZStData* d : childrenOfClass("QZStSubProject", true)) {
        QZStData* p = d->parent();
        if (p && p->project() == this)
            out << static_cast<QZStSubProject*>(d);
    }
    return out;
}

// Clears the marks of this project's nodes and leaves those of sub-projects, which have files of
// their own. The view keeps its marks when objectView is false.
void QZStProject::clearModified(bool objectView)
{
    for (QZStData* d : childrenOfClass(nullptr, true))
        if (d->project() == this)
            d->setModified(false);
    if (_rootFolder && objectView) {
        for (QZStData* d : _rootFolder->childrenOfClass(nullptr, true))
            d->setModified(false);
        _rootFolder->setModified(false);
    }
    setModified(false);
}

void QZStProject::saveAs()
{
    saveDocumentAs();
}

bool QZStProject::saveDocumentAs()
{
    return saveAsDialog(tr("Save project As", "File Dialog Test"), QStringLiteral("gvp"));
}

void QZStProject::saveAsTemplate()
{
    saveAsDialog(tr("Save project template As", "File Dialog Test"), QStringLiteral("gvpl"));
}

// Asks for a file name and passes it to saveAs(). False covers a cancelled dialog as well as a
// failed save.
bool QZStProject::saveAsDialog(const QString& caption, const QString& extension)
{
    if (!_loaded)
        return false;
    if (_modeBatch) {
        displayMessage(OutputConsole, tr("%1: no file dialog without a user interface; save it with save-as FILE",
                                         "Error Message Text, %1 is the project path")
                                              .arg(path())
                                          + QLatin1Char('\n'),
                       ErrorText);
        return false;
    }
    QString start = _directory.value();
    // The dialog starts in the home directory when the project's own folder is not writable for
    // the user, as with an installed example.
    if (!QFileInfo(start).permission(QFile::WriteUser))
        start = QDir::homePath();
    const QString filter = tr("Project", "Extended Filter Text") + QStringLiteral(" (*.%1)").arg(extension);
    const QString answer = QFileDialog::getSaveFileName(mainWindow(), caption, start, filter);
    return !answer.isEmpty() && saveAs(answer, extension);
}

// Moves the project to a new path and saves it there. All keys stored relative to the project
// directory are recomputed first, and put back if the save fails.
bool QZStProject::saveAs(const QString& path, const QString& extension)
{
    if (!_loaded)
        return false;
    const QFileInfo info(path);
    const QString newDirectory = info.absolutePath();
    // The extension is appended unless it is already the last suffix: with "gvp", "demo" becomes
    // "demo.gvp" and "demo.v2" becomes "demo.v2.gvp".
    const QString target = QDir(newDirectory).filePath(
        info.suffix() == extension ? info.fileName() : info.fileName() + QLatin1Char('.') + extension);
    // Another project of the tree is never written over by this one.
    for (QZStProject* p : treeProjectsOf(target)) {
        // Saving over its own file is allowed.
        if (p == this)
            continue;
        QZMessageBox::warning(mainWindow(), !_modeBatch, hostCaption(),
                              tr("%1\n\nThis file is the one of another project of the tree: the project is not "
                                 "saved there.",
                                 "Message Box Warning Text, %1 is the project file")
                                  .arg(target));
        return false;
    }
    QZStWaitCursor cursor;

    // What a failed save puts back.
    const QString oldFileName = _fileName.value();
    // These copies and the key lists below are taken while the members still describe the old
    // place.
    const QString oldDirectory = _directory.value();
    const QString oldName = name();
    // Key and full path of each file reference.
    QList<QPair<QPointer<QZStNodeFileRef>, QPair<QString, QString>>> refKeys;
    // The pointers are guarded: an object deleted during the save reads as null and is skipped
    // when the keys are put back.
    QList<QPair<QPointer<QZStFile>, QString>> fileKeys;
    // The absolute path of each dependency of each file.
    QList<QPair<QPointer<QZStFile>, QStringList>> dependencies;

    // The file references and the files of the object view keep naming the same files.
    for (QZStData* d : childrenOfClass("QZStNodeFileRef", true)) {
        auto* ref = static_cast<QZStNodeFileRef*>(d);
        // References inside a sub-project are relative to that project's directory, which does not
        // move.
        if (ref->project() != this)
            continue;
        refKeys.append({ref, {ref->fileKey(), ref->fullPath()}});
        // The file does not move: its absolute path stays the node's full path.
        const QString absolute = ref->absolutePath();
        ref->relocateFileKey(QZFileUtil::absPathToRelative(newDirectory, absolute), absolute);
    }
    if (_rootFolder) {
        for (QZStData* d : _rootFolder->childrenOfClass("QZStFile", true)) {
            auto* file = static_cast<QZStFile*>(d);
            fileKeys.append({file, file->fileKey()});
            QStringList absolute;
            for (const QString& dep : file->dependencies())
                absolute << determineAbsolutePathFile(dep);
            dependencies.append({file, absolute});
            file->changeFileKey(QZFileUtil::absPathToRelative(newDirectory, determineAbsolutePathFile(file->fileKey())));
        }
    }

    const QString fileName =
        info.suffix() == extension ? info.fileName() : info.fileName() + QLatin1Char('.') + extension;
    _fileName = fileName;
    // From here path() and objectInformationPath() give the new place, which is what saveProcess()
    // writes to.
    _directory = QZFileUtil::cleanDirPath(newDirectory);
    const auto rename = [this](const QString& name) {
        setDocumentName(name);
        if (_rootFolder) {
            _rootFolder->setRenameable(true);
            _rootFolder->setName(name);
            _rootFolder->setRenameable(false);
        }
    };
    // Project and view take the file name up to its first dot, so "demo.v2.gvp" is shown as
    // "demo".
    rename(QFileInfo(fileName).baseName());
    // Each dependency is re-keyed against the new directory, as the file's own key.
    const auto rekeyDependencies = [&dependencies]() {
        for (const auto& d : std::as_const(dependencies)) {
            if (!d.first)
                continue;
            d.first->clearDependencies();
            for (const QString& dep : d.second)
                d.first->addDependency(dep);
        }
    };
    // Must follow the change of _directory, because the absolute paths are turned into keys
    // against the current one.
    rekeyDependencies();

    if (!saveProcess()) {
        // The old directory is restored before the dependencies are keyed again, for the same
        // reason as above.
        _fileName = oldFileName;
        _directory = oldDirectory;
        rename(oldName);
        rekeyDependencies();
        for (const auto& k : std::as_const(refKeys))
            if (k.first)
                k.first->relocateFileKey(k.second.first, k.second.second);
        for (const auto& k : std::as_const(fileKeys))
            if (k.first)
                k.first->changeFileKey(k.second);
        return false;
    }
    // The current directory belongs to the whole process, so it moves only after the save has
    // succeeded.
    QDir::setCurrent(_directory.value());
    return true;
}

// --- The file format ---

void QZStProject::write(QTextStream& stream, int indent)
{
    stream << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    // This line is also how _isProjectFileFormat() recognises an XML project; without it the saved
    // file would be refused on opening.
    stream << "<!DOCTYPE project SYSTEM \"" << installDir() << QDir::separator() << "lib" << QDir::separator()
           << "project.dtd\" >\n";
    indentXML(stream, indent);
    stream << "<project>\n";
    const int level = indent + 1;
    // The node tree has to be the first element inside <project>, because init() takes the first
    // child element as the group.
    QZStNodeContainer::write(stream, level);
    toStream(stream, "object_file", stringToXMLValue(browseInformationFileName()), level);
    toStream(stream, "sort_method", intToXMLValue(_sortMethod), level);
    indentXML(stream, level);
    stream << "<root_configuration_list>\n";
    for (QZStConfiguration* c : std::as_const(_rootConfigurations))
        c->write(stream, level + 1);
    indentXML(stream, level);
    stream << "</root_configuration_list>\n";
    // Required by init(): a file without this element is rejected.
    toStream(stream, "version_file", QStringLiteral("1"), level);
    indentXML(stream, indent);
    stream << "</project>\n";
}

// Reads what write() stores. A missing required element clears _valid and returns, and
// loadProjectFile() then discards whatever was built so far.
void QZStProject::init(const QDomElement& element)
{
    // A file without its version or without its node tree is no project: reading it would
    // leave an empty tree to be saved over the file.
    if (!CHECK_TAG(element, "project")) {
        _valid = false;
        return;
    }
    const QDomElement versionElement = element.firstChildElement(QStringLiteral("version_file"));
    if (!CHECK_TAG(versionElement, "version_file")) {
        _valid = false;
        return;
    }
    const int version = xmlValueToInt(versionElement.text());

    // The node tree stands first: <group>, its <node>, and that one's <data>, as elements.
    const QDomElement group = element.firstChildElement();
    const QDomElement node = group.firstChildElement();
    const QDomElement data = node.firstChildElement();
    // Each base class reads its own element, from the innermost outwards: data, node, group. A
    // missing element gives a null one, whose own children are null too, and the tag test below
    // catches it.
    QZStData::init(data, version);
    QZStNode::init(node, version);
    QZStNodeContainer::init(group, version);
    if (group.tagName() != QLatin1String("group") || node.tagName() != QLatin1String("node")
        || data.tagName() != QLatin1String("data")) {
        _valid = false;
        return;
    }

    // Its text is not used: the name follows the project's.
    CHECK_TAG(element.firstChildElement(QStringLiteral("object_file")), "object_file");
    const QDomElement sort = element.firstChildElement(QStringLiteral("sort_method"));
    // Without the element the current sort method stays.
    if (CHECK_TAG(sort, "sort_method"))
        _sortMethod = Method(xmlValueToInt(sort.text()));

    const QDomElement list = element.firstChildElement(QStringLiteral("root_configuration_list"));
    if (!CHECK_TAG(list, "root_configuration_list"))
        return;
    for (QDomElement c = list.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.tagName() != QLatin1String("configuration"))
            continue;
        auto* conf = new QZStConfiguration(QString(), this);
        // The built-in defaults go in first, and the values from the file are then read over them.
        conf->init();
        conf->init(c, version);
        const QString name = conf->name();
        // If two configurations share a name, the later one wins and the earlier one is freed. For
        // a new name take() gives null, and deleting that does nothing.
        delete _rootConfigurations.take(name);
        _rootConfigurations.insert(name, conf);
        QZPropertyStore::chainsChanged();
    }

    // Files of an older form keep the build options in the project's node.
    const QDomElement flag = node.firstChildElement(QStringLiteral("execution_flag"));
    if (CHECK_TAG(flag, "execution_flag")) {
        const int value = xmlValueToInt(flag.text());
        // One value from the project's node is spread over all of its configurations.
        for (QZStConfiguration* c : configurationList())
            c->setProperty(QStringLiteral("executionFlag"), value);
    }
}

QString QZStProject::browseInformationFileName() const
{
    // The base name reaches to the last dot: "demo.v2.gvp" gives "demo.v2.inf", so it stays apart
    // from the file of "demo.gvp". The project name steps in when nothing precedes the last dot.
    const QString base = QFileInfo(_fileName.value()).completeBaseName();
    return (base.isEmpty() ? name() : base) + QStringLiteral(".inf");
}

// --- Queries ---

QString QZStProject::path() const
{
    return _directory.value() + QDir::separator() + _fileName.value();
}

// Adds file name and directory to the node's properties. The editors work on the members
// themselves and are read-only, because a new place also requires the re-keying that saveAs()
// does.
QZPropertyGroup* QZStProject::propertyGroup()
{
    QZPropertyGroup* group = QZStNodeContainer::propertyGroup();
    auto* fileName = new QZPropertyAttrLineEdit(QStringLiteral("filename"), &_fileName);
    fileName->setLabel(tr("File name", "Property Name"));
    fileName->setReadOnly(true);
    group->addChild(fileName);
    auto* directory = new QZPropertyAttrLineEdit(QStringLiteral("directory"), &_directory);
    directory->setLabel(tr("Directory", "Property Name"));
    directory->setReadOnly(true);
    group->addChild(directory);
    return group;
}

unsigned int QZStProject::settingsMask() const
{
    return 0x80000;
}

QStringList QZStProject::disableViewerList() const
{
    return QZStNodeContainer::disableViewerList() << QStringLiteral("Tracer") << QStringLiteral("Gvx");
}

bool QZStProject::abortBuildOnChildError(QZStNode* child)
{
    // A null child does not abort the build.
    return child && child->executionResult() == 2;
}

void QZStProject::settingsCommited()
{
    qCDebug(gravikDocumentLog, "QZStProject::settingsCommited");
    QZStNode::settingsCommited();
}

void QZStProject::prefUpdated() {}

// Tags the files of this project together with those of its sub-projects, all through this
// project's view. An unloaded sub-project has no view and adds an empty list.
void QZStProject::taggingInformation()
{
    if (!_rootFolder)
        return;
    QList<QZStFile*> list = files();
    for (QZStData* d : childrenOfClass("QZStSubProject", true))
        if (auto* sub = qobject_cast<QZStProject*>(d))
            list += sub->files();
    _rootFolder->taggingInformationFileList(list, true, true);
}

void QZStProject::rebuildFileList()
{
    if (_rootFolder)
        _rootFolder->rebuildFromProject();
}

void QZStProject::setReadOnly(bool on)
{
    // The request is ignored: the project keeps its state.
    Q_UNUSED(on);
}

QZStFile* QZStProject::file(const QString& path)
{
    // The path is made relative first, because the view finds its files by relative key. Without a
    // view the result is null.
    return _rootFolder ? _rootFolder->isIn(determineRelativePathFile(path)) : nullptr;
}

QList<QZStFile*> QZStProject::files() const
{
    return _rootFolder ? _rootFolder->files() : QList<QZStFile*>();
}

QList<QZStFile*> QZStProject::addFiles(const QStringList& paths)
{
    return _rootFolder ? _rootFolder->addFiles(paths, true) : QList<QZStFile*>();
}

QZStFile* QZStProject::addFile(const QString& path)
{
    return _rootFolder ? _rootFolder->addFile(path, true) : nullptr;
}

// --- Root configurations ---

QZStConfiguration* QZStProject::inheritConfiguration(const QZStConfiguration* c)
{
    // The object itself is compared, not just its name: a configuration of another node, or a root
    // configuration, gets null. For a root configuration this ends the chain instead of making it
    // its own parent.
    if (!c || configuration(c->name()) != c)
        return nullptr;
    return _rootConfigurations.value(c->name());
}

// Returns the configuration with this name, made if needed, or null without a document. The node's
// configuration and its root partner are created together.
QZStConfiguration* QZStProject::addConfiguration(const QString& name)
{
    if (!_loaded)
        return nullptr;
    if (QZStConfiguration* existing = configuration(name)) {
        qCWarning(gravikDocumentLog, "CONFIGURATION %s already exists", qPrintable(name));
        return existing;
    }
    // The base class call is kept silent, so that receivers hear of the configuration once, below,
    // when its root partner exists too.
    const bool blocked = blockSignals(true);
    QZStNode::addConfiguration(name);
    blockSignals(blocked);
    // A root configuration of that name may already be there from the project file; its values are
    // kept.
    if (!_rootConfigurations.contains(name)) {
        auto* root = new QZStConfiguration(name, this);
        root->init();
        _rootConfigurations.insert(name, root);
        QZPropertyStore::chainsChanged();
    }
    emit configurationAdded(name);
    return configuration(name);
}

// Needs an existing source. An existing target is returned unchanged, not overwritten.
QZStConfiguration* QZStProject::dupConfiguration(const QString& from, const QString& to)
{
    if (!_loaded)
        return nullptr;
    if (!configuration(from)) {
        qCWarning(gravikDocumentLog, "CONFIGURATION %s not exists", qPrintable(from));
        return nullptr;
    }
    if (QZStConfiguration* existing = configuration(to)) {
        qCWarning(gravikDocumentLog, "CONFIGURATION %s already exists", qPrintable(to));
        return existing;
    }
    const bool blocked = blockSignals(true);
    QZStNode::dupConfiguration(from, to);
    blockSignals(blocked);
    // Without a root configuration `from` the copy starts from the built-in defaults; the
    // project node's `to` already holds the values of its `from`.
    auto* root = new QZStConfiguration(to, this);
    if (QZStConfiguration* source = _rootConfigurations.value(from))
        *root = *source;
    else
        root->init();
    // Set after the assignment, so that the copy ends up with the new name and not with that of
    // its source.
    root->setName(to);
    // The target may have a root configuration without one in the node; it is freed and replaced
    // by the copy.
    delete _rootConfigurations.take(to);
    _rootConfigurations.insert(to, root);
    QZPropertyStore::chainsChanged();
    emit configurationAdded(to);
    return configuration(to);
}

void QZStProject::removeConfiguration(const QString& name)
{
    if (!_loaded)
        return;
    // Sent while the configuration still exists, so that receivers can read it one last time.
    emit configurationWillBeRemoved(name);
    const bool blocked = blockSignals(true);
    QZStNode::removeConfiguration(name);
    blockSignals(blocked);
    // The root configuration goes only if the node really gave up its own, so the two stay paired.
    if (!configuration(name))
        delete _rootConfigurations.take(name);
    emit configurationRemoved(name);
}
