#ifndef QZSTPROJECT_H
#define QZSTPROJECT_H

#include "gravik_export.h"
#include "qzfilestamp.h"
#include "qzstattribute.h"
#include "qzstnodecontainer.h"
#include "qzstrootfolder.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

class QDomElement;
class QZRes;
class QZStFile;
class QZStSubProject;
class QZStTestedTag;
class QZStViewerWindow;

// The project: the top node of a project tree and the document it is stored in, a project file
// (".gvp") or a project template (".gvpl"). It is opened, created, closed, reloaded and saved;
// the root configurations, one per configuration name, end every inheritance chain of the
// tree's configurations and are stored with the file.
class GRAVIK_EXPORT QZStProject : public QZStNodeContainer
{
    Q_OBJECT
public:
    // How the object view orders files.
    enum Method : int { ByFile = 0, ByType = 1, Alphabetically = 2 };

    // An empty project, not loaded.
    QZStProject();
    // A project named after the file, opened at `path` (a new one when no file is there).
    explicit QZStProject(const QString& path);
    QZStProject(const QString& path, const QPixmap& icon, QZStData* parent, QZStData* after);
    QZStProject(const QPixmap& icon, QZStData* parent, QZStData* after);
    // Stops the tree and kills what still runs, then closes.
    ~QZStProject() override;

    // True while the library runs without a user interface; set by the host.
    static bool modeBatch() { return _modeBatch; }
    static void setModeBatch(bool batch) { _modeBatch = batch; }

    // --- The document ---

    // A new, empty project at `path`; nothing is written before the first save.
    void create(const QString& path);
    // Opens the file at `path`, or creates a project there when no file exists. Refused while
    // a node of the tree runs.
    virtual void open(const QString& path);
    // Reads the file at path() into the project; true when it was read and loaded() emitted.
    virtual bool loadProjectFile();
    // Gives up the document: the tree, the configurations and the object view go, the name
    // and the place stay. Refused (false) while a node of the tree runs.
    bool close();
    void createObjectView();

    bool isLoaded() const { return _loaded; }
    // Loaded, with a file name whose complete extension is "gvpl".
    bool isTemplate() const;
    // True while a node of the tree runs a script or walks a build or execution chain.
    bool isBuildRunning();
    // Moves the project to `path` (given the extension when it lacks it) and saves it there;
    // on failure everything is as before. True when the project was saved.
    bool saveAs(const QString& path, const QString& extension);
    // Writes the project file and its object-information file, then the sub-projects' files;
    // false, with the message, when they could not be written (a file changed on disk since it
    // was read is written over only when the user agrees; in batch mode never).
    bool saveProcess();
    // save() and saveAs() telling whether the project was written. In batch mode no file dialog
    // is shown: a template is not saved (a line says to use save-as FILE).
    virtual bool saveDocument();
    bool saveDocumentAs();

    // --- The file format ---

    void write(QTextStream& stream, int indent) override;
    // Reads the document element of a project file; a file without its version or its node
    // tree leaves the project invalid.
    void init(const QDomElement& element);
    // The name of the object-information file: the project file's name without its last
    // extension, and ".inf".
    QString browseInformationFileName() const;

    // --- The older resource-format files ---

    // Reads a project file (top-level group PROJECT) or a workspace file (WORKSPACE), given as
    // the top-level entries the resource reader returned; a tree with neither group leaves the
    // project invalid, with the reason in the error text.
    void init(QZRes* tree);
    // The project node, its root configurations, and each workspace of a sub-directory of the
    // project directory that names this project's file, as a sub-project.
    void initWithProject(QZRes* tree);
    // The workspace node, the root configurations of the project file it names (or defaults),
    // its tree of node entries and the files of its object view.
    void initWithWorkspace(QZRes* tree);
    // Creates the objects of the node entries of `group` under `parent`, recursively. An entry
    // that cannot be read, or whose object has no place there, is left out with a line on the
    // second console; its siblings are read.
    void initChilds(QZStData* parent, QZRes* group);
    // Whether the workspace file at `path` names this project's file.
    bool isAWorkspaceForThisProject(const QString& path);
    // The file this project was read from in the older format, until an XML save replaced it;
    // empty otherwise.
    QString olderFormatFile() const { return _olderFile; }
    // Where the first XML save over an older file keeps a copy of it: the file's path and ".old".
    static QString olderFormatCopy(const QString& path) { return path + QStringLiteral(".old"); }

    // --- Queries ---

    // The absolute directory of the project file, without the file name.
    const QZStAttribute<QString>& directoryAttribute() const { return _directory; }
    // The project file's name with its extension.
    const QZStAttribute<QString>& fileNameAttribute() const { return _fileName; }
    // The directory, the platform separator, then the file name.
    QString path() const;
    QZPropertyGroup* propertyGroup() override;
    Method sortMethod() const { return _sortMethod; }
    void setSortMethod(Method method) { _sortMethod = method; }
    QList<QZStTestedTag*> componentsList() const { return QList<QZStTestedTag*>(); }
    unsigned int settingsMask() const override;
    QStringList disableViewerList() const override;
    // The project file's full path, for the host's source control.
    QStringList vcsItems() override;
    virtual void setReadOnly(bool on);

    // --- Menus ---

    // The project's context menu (no append, move or delete items); owned by the caller.
    QMenu* popupMenu(QWidget* parent) override;
    // The node container's add-child menu and the three ways of adding a sub-project.
    QMenu* addChildPopupMenu(QWidget* parent) override;
    // A project has no sibling to append: always null.
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    // The project's own flag; with `recursive`, the folders and tags of its object view.
    void setAlphabeticallySorted(bool sorted, bool recursive) override;

    // --- Sub-projects ---

    // Adds the project file `fileName` (a new, empty project when no file is there) as the last
    // child, and takes over the configurations it brings. Null, after a warning, when the file is
    // this project's own or that of a project above it.
    QZStSubProject* addSubProject(const QString& fileName);
    // The sub-projects whose nearest enclosing project is this one, in tree order.
    QList<QZStSubProject*> subProjects() const;
    // True when `path` names the file of this project or of a project above it.
    bool holdsProjectFile(const QString& path);
    // The projects of this tree (the root project and every sub-project, loaded or not) whose
    // file is `path`, in tree order.
    QList<QZStProject*> treeProjectsOf(const QString& path);

    // The root folder of the project's object view, null before the view exists.
    QZStRootFolder* rootFolder() const { return _rootFolder; }
    // The object view's entry of the path (made relative to the project), or null.
    QZStFile* file(const QString& path);
    // Every file of the object view, depth first; empty without an object view.
    QList<QZStFile*> files() const;
    // Adds the paths to the object view (nothing said about those already there): the entries
    // already there, then the new ones; empty without an object view. The node's forms (the
    // dialog, and file nodes made under a parent) stay.
    using QZStNodeContainer::addFiles;
    QList<QZStFile*> addFiles(const QStringList& paths);
    // The entry of the path, added when missing; null without an object view.
    QZStFile* addFile(const QString& path);
    // The object-information file: the project's directory and browseInformationFileName(),
    // whose directory part, if any, is not used.
    QString objectInformationPath() const;
    // The project's own changes, or those of its object view.
    bool isModified() const override;

    // --- Root configurations ---

    // The root configuration of that name, or null.
    QZStConfiguration* initialConfiguration(const QString& name) const { return _rootConfigurations.value(name); }
    QZStConfiguration* inheritConfiguration(const QZStConfiguration* c) override;
    // The node operations over the whole tree, keeping the root configuration of the name in
    // step; each does nothing on a project that is not loaded.
    QZStConfiguration* addConfiguration(const QString& name);
    QZStConfiguration* dupConfiguration(const QString& from, const QString& to) override;
    void removeConfiguration(const QString& name);

public slots:
    virtual void save();
    virtual void saveAs();
    virtual void saveAsTemplate();
    // Saves a changed project first; closes and opens the same path again when nothing is
    // left unsaved. Refused while a node of the tree runs.
    virtual void reload();
    virtual void prefUpdated();
    // Asks, then rebuilds the object view from the file references; nothing without a view.
    virtual void rebuildFileList();
    // Analyses the files of the project and of its sub-projects in one run of the root folder.
    void taggingInformation();
    void settingsCommited() override;
    // Creates a project through the name-and-location panel and adds it as a sub-project.
    virtual void addNewProject();
    // Asks for an existing project file and adds it as a sub-project.
    virtual void addExistingProject();
    // Converts a makefile, an IDE 6.0 or an IDE .NET project file through the installation's
    // import scripts and adds the project they wrote as a sub-project.
    virtual void importProject();
    // Shows the Test Trend Monitor, made once through the host's viewer "Zez".
    void testTrendMonitor();
    // Runs the modal "Configurations" dialog on the project's configurations.
    void configurationManager();

signals:
    void loaded(QZStProject* project);
    void unloaded(QZStProject* project);

protected slots:
    // An output line of the import script: to the host's second console.
    void importCharReceived(const QString& line);

protected:
    // The build goes on after a failed child and stops after a stopped one.
    bool abortBuildOnChildError(QZStNode* child) override;
    // Why a save failed: the file, the system's reason, and whether it was the object-information
    // file or a folder that takes no new file.
    struct WriteFailure
    {
        QString path;
        QString reason;
        bool information = false;
        bool folderRefused = false;
    };
    // Writes the project file and the object-information file through files beside them, renamed
    // over them when both are complete; false when they could not be written (the old files
    // then stay).
    bool writeProjectFile(WriteFailure* failure);
    // What every save does: asks about files changed on disk, writes both files, then the
    // sub-projects'. A failure is told with `projectText` (%1, the path) for the project file,
    // in a message box or, without `inBox`, on the second console.
    bool saveFiles(const QString& projectText, bool inBox);
    // The message of a failed save: `projectText` (with %1, the path) for the project file.
    QString writeFailureText(const WriteFailure& failure, const QString& projectText) const;
    enum DiskCheck { WriteOver, NotSaved, SavedElsewhere };
    // Before a save over the files read: when one of them changed on disk since, asks whether to
    // overwrite it, to save under another name or not at all (in batch mode: not at all).
    int askChangedOnDisk();
    // The project file and the object-information file as they are on disk now are the ones
    // the document holds.
    void rememberFiles();
    // Each loaded sub-project of this project saves its own file.
    void saveSubProjects();
    // Clears the modified flags of the tree, and with `objectView` those of the object view.
    void clearModified(bool objectView);
    // Refuses with a console line while a node of the tree runs.
    bool refuseWhileRunning();
    // True while the root project of the tree runs a build or execution.
    bool isRootRunning();

    QMap<QString, QZStConfiguration*> _rootConfigurations;
    QPointer<QZStRootFolder> _rootFolder;
    QZStAttribute<QString> _directory;
    QZStAttribute<QString> _fileName;
    bool _loaded = false;
    Method _sortMethod = ByType;
    QPointer<QZStViewerWindow> _testTrendMonitor;
    // The path of the older-format file the document was read from; cleared by the first
    // XML save over it.
    QString _olderFile;
    // The files the document was read from or last written to, as they were then.
    QString _readPath;
    QZFileStamp _readStamp;
    QString _readInfoPath;
    QZFileStamp _readInfoStamp;

private:
    void initGlobal();
    // close() without the refusal.
    void closeDocument();
    void setPlace(const QString& path);
    void setDocumentName(const QString& name);
    bool saveAsDialog(const QString& caption, const QString& extension);
    // The import after the file was chosen.
    void importFile(const QString& file);
    // Reads the object-information file; asks, outside batch mode, to rebuild a view that could
    // not be read.
    void openObjectView();
    // Reads the older-format file at path(); false, with the reason in the error text, when it
    // cannot be read or holds no project.
    bool loadOlderFormat();
    // Keeps a copy of the older file beside it before the first XML save over it; false when
    // none could be made.
    bool keepOlderCopy(QString* error);
    // The end of every successful open: loaded, unchanged, the first sub-project's
    // configuration current, `loaded` emitted.
    void finishOpen();

    static bool _modeBatch;
};

#endif
