#ifndef QZSTDATA_H
#define QZSTDATA_H

#include "gravik_export.h"
#include "pdatainterface.h"
#include "qzstattribute.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QDomElement;
class QDomNode;
class QDropEvent;
class QMainWindow;
class QMenu;
class QMimeData;
class QTextStream;
class QWidget;
class QZProcess;
class QZProperty;
class QZPropertyGroup;
class QZRes;
class QZStNode;
class QZStProject;
class QZStProjectPref;
class QZStDataUndoActionManager;
class StudioInterface;

// Base of every object of a project tree: an identity (the quid), a name and an icon, a place
// among ordered children, the flags the views and the project file use, a run status, and the
// signals through which views follow the object.
//
// The tree is held twice, in step: in the object's own links, which give the children's order,
// and in Qt's object tree (an object is a Qt child of its parent, which owns it). Constructors
// attach silently; only addChild() and remove() run the tree events and emit the signals.
//
// The static side starts the library (initialize) and reaches the host: every host value
// degrades to an empty one when there is no host.
class GRAVIK_EXPORT QZStData : public QObject, public PDataInterface
{
    Q_OBJECT
public:
    enum Console { OutputConsole = 0, SecondConsole = 1 };
    // 0 normal text; any other value error text.
    enum StreamType { NormalText = 0, ErrorText = 1 };

    QZStData(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after);
    QZStData(QZRes* res, QZStData* parent, QZStData* after);
    QZStData(const QDomElement& data, int version, QZStData* parent, QZStData* after);
    // Leaves the parent (with the signals and events of remove()), then deletes the subtree.
    ~QZStData() override;

    // --- Start-up and host access ---

    static void initialize(StudioInterface* host, QZRes* preferences);
    static StudioInterface* studioIFace();
    static QZStProjectPref* preferences();
    static int getViewerIdByName(const QString& name);
    static QString getViewerNameById(int id);

    static QStringList perlCommand();
    static QString scriptsDir();
    static QString installDir();
    static QString binaryDir();
    static QString helpDir();
    static QString targetDir();
    static QString userName();
    static int port();
    static QPixmap pixmap(const QString& name);
    static QMainWindow* mainWindow();

    static void displayMessage(Console console, const QString& text, StreamType type);
    static void clearMessage(Console console);

    // The object whose script runs in the foreground; nothing assigns it yet.
    static QZStData* runningData() { return _dataRunning; }

    // --- XML protocol and value codec ---

    // Explanations of the tag errors met while reading; emptied by the project reader.
    static QString _lastErrorString;

    static void indentXML(QTextStream& stream, int level);
    static void toStream(QTextStream& stream, const char* tag, const QString& value, int level);

    static QString stringToXMLValue(const QString& value);
    // The text with every character XML cannot hold (a control character other than tab and
    // newline, a carriage return a reader would turn into a newline, U+FFFE, U+FFFF) as U+FFFD.
    static QString storableText(const QString& text);
    static QString boolToXMLValue(bool value);
    static QString intToXMLValue(int value);
    static QString uintToXMLValue(unsigned value);
    static QString stringListToXMLValue(const QStringList& list);
    static QString stringMapToXMLValue(const QMap<QString, QString>& map);
    static QString xmlValueToString(const QString& text);
    static bool xmlValueToBool(const QString& text);
    static int xmlValueToInt(const QString& text);
    static unsigned xmlValueToUInt(const QString& text);
    static QStringList xmlValueToStringList(const QString& text);
    static QMap<QString, QString> xmlValueToStringMap(const QString& text);

    // True when `node` is an element named `tag`; otherwise appends the reason to
    // _lastErrorString and returns false.
    static bool CHECK_TAG(const QDomNode& node, const char* tag);

    // Fill an attribute, marked set, from the value found by path; unchanged when the path is
    // missing or names a value of another kind.
    static void readStrVal(QZRes* res, const char* path, QZStAttribute<QString>& attribute);
    static void readBoolVal(QZRes* res, const char* path, QZStAttribute<bool>& attribute);
    static void readIntVal(QZRes* res, const char* path, QZStAttribute<int>& attribute);
    static void readStrListVal(QZRes* res, const char* path, QZStAttribute<QStringList>& attribute);
    static void readStrMapVal(QZRes* res, const char* path, QZStAttribute<QMap<QString, QString>>& attribute);

    // The object's complete XML text, as write() at level 0 gives it.
    QString toString();
    void init(const QDomElement& data, int version);
    void init(QZRes* res);
    // Makes every child element into a child object through the factory; children whose class
    // inherits none of `allowed` are refused. Never stops early.
    void initChildren(const QDomElement& element, int version, const QStringList& allowed);

    // --- Clipboard, drag and drop, undo ---

    // A new object tree, not attached, from the clipboard's text or from an XML element text;
    // null for an empty text, text that is not XML, or an element no factory knows.
    static QZStData* clipboardContentToData();
    static QZStData* stringContentToData(const QString& text);
    static void undo();
    static void redo();
    static bool isUndoAvailable();
    static bool isRedoAvailable();
    static QZStDataUndoActionManager* undoManager();
    // True while the object runs, or it, a node above it or a node below it is in a build or
    // execution chain: it may then not be deleted, cut or moved.
    bool isInRunningChain();

    // --- Identity, flags and tree ---

    unsigned quid() const { return _quid; }
    // Gives this object, and with `recursive` its whole subtree, quids never used in this run.
    void renewQuid(bool recursive);

    QZStData* firstChild() const { return _first; }
    QZStData* nextSibling() const { return _next; }
    QZStData* previousSibling() const { return _previous; }
    // Starts the loads of the object at `index` in Qt's list of this object's children (the order
    // of attaching: mostly the siblings' order), so that a walk of the siblings finds those a few
    // ahead in the cache. Any index is harmless.
    void prefetchChild(qsizetype index) const;
    QZStData* last() const;
    bool isRenameable() const { return _renameable; }
    bool isDuplicable() const { return _duplicable; }
    bool isDeletable() const { return _deletable; }
    bool isOpen() const { return _open; }
    void setOpen(bool open) { _open = open; }
    bool isAlphabeticallySorted() const { return _alphabeticallySorted; }
    int executionResult() const { return _executionResult; }
    void setExecutionResult(int result) { _executionResult = result; }
    Console console() const { return _console; }
    QString iconFileName() const { return _iconFileName.value(); }
    bool hasIconFileName() const { return _iconFileName.isSet(); }

    void setModified(bool modified) { _modified = modified; }
    bool isValid() const;

    QZStProject* project();
    QZStData* parentOfClass(const char* className) const;
    QList<QZStData*> parentsOfClass(const char* className) const;
    QList<QZStData*> childrenOfClass(const char* className, bool recursive) const;
    QZStData* searchChildOfClass(const QString& name, const char* className, bool recursive) const;
    QZStData* findNode(const QString& path) const;
    // The node a path names from this root, as the hosts' scripts name nodes: a path findNode()
    // reads, or one led by this node's own name; the name alone is this node unless a child bears it.
    QZStData* findNodeFromRoot(const QString& path) const;
    void deleteChildren();

    // --- Virtual operations, in slot order ---

    QObject* object() const override;
    virtual void addChild(QZStData* child, QZStData* after);
    virtual void remove();
    QString name() const override;
    virtual QString displayName() const;
    QPixmap icon() const override;
    virtual QZStProject* rootProject();
    virtual QZStData* root();
    virtual QZStData* parent() const;
    // This object as a node (QZStNode answers itself), null for the other kinds: the same
    // answer as qobject_cast<QZStNode*>, without reaching the meta-object.
    virtual QZStNode* asNode() { return nullptr; }
    // A new group "properties" with the "name" property bound to the name; the caller owns it.
    virtual QZPropertyGroup* propertyGroup();
    virtual void setIcon(const QPixmap& pixmap);
    virtual void setIconByFileName(const QString& name);
    bool isModified() const override;
    virtual void setAlphabeticallySorted(bool sorted, bool recursive);
    virtual void setRenameable(bool on);
    virtual void setDuplicable(bool on);
    virtual void setDeletable(bool on);
    virtual bool acceptDrop(QZStData* data) const;
    virtual void drop(QDropEvent* event);
    virtual void dropData(QZStData* data, QDropEvent* event);
    // A new QZStDataCopyDrag of toString() or QZStDataMoveDrag of this object, for the caller's
    // QDrag; the caller owns it until it hands it over.
    virtual QMimeData* dragObject(bool copy, QWidget* source);
    // The directory of the object's project file; the current directory without a project.
    QString directory() override;
    QString environmentFileName() override;
    virtual QMenu* popupMenu(QWidget* parent) = 0;
    virtual QMenu* addChildPopupMenu(QWidget* parent) = 0;
    virtual QMenu* addNextPopupMenu(QWidget* parent) = 0;
    virtual QMenu* viewPopupMenu(QWidget* parent) = 0;
    virtual void localActionMenuItems(QMenu* menu) = 0;
    virtual QStringList vcsItems() = 0;
    virtual void doubleClickAction() = 0;
    // True while a script of the object or of a descendant runs (run status 3 or 4).
    bool isRunning() override;
    // Writes the <data> element at `indent`.
    virtual void write(QTextStream& stream, int indent);
    void generateEnv(QTextStream& stream) override;

    // --- Perl script runner ---

    // Runs an installation Perl script for this object: the host's Perl command, the script
    // (relative names from the scripts directory), the environment file when `environment` is
    // given, and the object's name. Output lines reach `console`; the end sets the run status.
    void executePerlScript(const QString& script, const QString& workingDir, QTextStream* environment,
                           bool async, Console console, QStringList* processEnvironment = nullptr,
                           bool scriptFromProjectFile = false);
    // True for a script name that may be taken from a project file: a plain file name, no
    // directory part, no parent reference.
    static bool isPlainScriptName(const QString& script);
    QString determineRelativePathFile(const QString& path);
    QString determineAbsolutePathFile(const QString& path);
    void determineRelativePathFiles(QStringList& paths);
    void determineAbsolutePathFiles(QStringList& paths);
    // The same two for an object of a project whose directory() is `dir`: a caller converting
    // many paths asks the directory once.
    static QString relativePathIn(const QString& dir, const QString& path);
    static QString absolutePathIn(const QString& dir, const QString& path);
    // The same, with QZFileUtil::isCleanPath(dir) known to the caller.
    static QString absolutePathIn(const QString& dir, const QString& path, bool dirIsClean);
    static void editFile(const QString& path, int line);

public slots:
    virtual void setName(const QString& name);
    virtual void charReceived(const QString& text);
    virtual void charErrorReceived(const QString& text);
    virtual void sortChildren();
    virtual void properties();
    virtual void cut();
    virtual void copy();
    virtual void paste();
    virtual void del();
    virtual void propertyModified(QZProperty* property);
    virtual void stop();

signals:
    void perlScriptStarted();
    void perlScriptTerminated();
    void childAdded(QZStData* child);
    void childRemoved(QZStData* child);
    void added();
    void removed();
    void renamed(const QString& name);
    void iconChanged(const QPixmap& pixmap);
    void editProperties();
    void sortChildrenRequired();
    void updated();

protected:
    virtual void addEvent();
    virtual void removeEvent();
    virtual void parentAddEvent(QZStData* added);
    virtual void parentRemoveEvent(QZStData* removed);
    virtual void childAddEvent(QZStData* added);
    virtual void childRemoveEvent(QZStData* removed);
    virtual bool createEnvironmentFile(QTextStream& stream);
    virtual void launchStopProcess(int pid);
    virtual void executeAfterStopProcess();

protected slots:
    virtual void processTerminated(bool normalExit, int status);

protected:
    // The lines that the plug-ins' configuration blocks add to the environment file.
    void generateBlocksEnv(QTextStream& stream);

    int _executionResult = 5;
    // Set when generateEnv left out the node's settings; the next script start fails.
    bool _environmentIncomplete = false;
    bool _modified = false;
    bool _valid = true;
    QZProcess* _process = nullptr;
    // The script that _process was started for, as it was named to executePerlScript().
    QString _processScript;
    QZStData* _first = nullptr;
    // The last child, so that appending does not walk the siblings.
    QZStData* _last = nullptr;
    QZStData* _parent = nullptr;
    QZStData* _next = nullptr;
    QZStData* _previous = nullptr;
    QZStAttribute<QString> _name;
    QZStAttribute<QString> _iconFileName;
    QPixmap _pixmap;
    unsigned _quid = 0;
    bool _renameable = true;
    bool _duplicable = true;
    bool _deletable = true;
    bool _open = true;
    bool _alphabeticallySorted = false;
    Console _console = OutputConsole;

    static QZStProjectPref* _projectpref;
    static QMap<QString, int> _menuMap;
    static QZStData* _dataRunning;

private:
    void initGlobal();
    void privAttach(QZStData* parent, QZStData* after);
    void collectChildren(const char* className, bool recursive, QList<QZStData*>& out) const;
};

#endif
