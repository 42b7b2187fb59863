#ifndef QZSTNODE_H
#define QZSTNODE_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzstdata.h"
#include "qzstviewerwindow.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QUnknownInterface;
class QZStConfiguration;
class QZStFile;
class QZStNodeFileRef;
class QZStTargetPackage;
struct QZStOutFileWalk;

// Base of every buildable node of a project tree. Adds to the project object its named
// configurations and the current one, a build selection, a background switch, the output files
// of its runs and the names of its kind's Perl scripts.
//
// Every node of a project carries configurations of the same names; adding, duplicating,
// removing and choosing one run from the node asked down through its descendant nodes and stop
// below a node that lacks the name. A configuration reads what it does not set from its node's
// parent's configuration of the same name (inheritConfiguration), asked again after any change
// of a store, of a node's configurations or of the tree.
class GRAVIK_EXPORT QZStNode : public QZStData
{
    Q_OBJECT
public:
    // The build selection.
    enum State { Build = 0, NoBuild = 1, ReportOnly = 2 };

    // A new node: one empty configuration per configuration name of a parent node, and the
    // parent's current name.
    QZStNode(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after);
    // A node read from its <node> element; the <data> element is its first child.
    QZStNode(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    // A node read from a legacy resource-format project.
    QZStNode(QZRes* res, QZStData* parent, QZStData* after);
    ~QZStNode() override;

    // `d` as a node, or null when it is none.
    static QZStNode* toNode(QZStData* d) { return d ? d->asNode() : nullptr; }
    QZStNode* asNode() override { return this; }
    // The direct children that are nodes, in tree order.
    QList<QZStNode*> children() const;

    State state() const { return State(_state.value()); }
    bool background() const { return _background.value(); }
    void setBackground(bool on) { _background = on; }
    bool forceRebuild() const { return _forceRebuild; }
    void setForceRebuild(bool on) { _forceRebuild = on; }
    QString perlScriptBeforeChild() const { return _perlScriptBeforeChild; }
    QString perlScriptAfterChild() const { return _perlScriptAfterChild; }
    void setPerlScriptAfterChild(const QString& script) { _perlScriptAfterChild = script; }
    // The node's recorded output files by key; a link answers for its target.
    virtual QMap<QString, QStringList> outFileNameMap() const { return _outFilenames; }
    void setOutFileNames(const QString& key, const QStringList& files) { _outFilenames.insert(key, files); }

    // --- Output files, log and report viewers ---
    // Absolute paths of `kind` here and in the node descendants (only nodes built or reporting).
    virtual void outFileNames(const QString& kind, QStringList& out);
    // Several kinds in one walk of the tree: out (resized to the kinds) gets at each index what
    // outFileNames(kinds[i], out[i]) would append.
    void outFileNamesOfKinds(const QStringList& kinds, QList<QStringList>& out);
    // One node of that walk, for the kinds whose bit is set in `mask`: a class that overrides
    // outFileNames overrides this alike.
    virtual void collectOutFileNames(const QStringList& kinds, quint64 mask, QZStOutFileWalk& walk);
    // What outFileNames(kind, out) of each of the nodes in turn appends, in one walk.
    static void outFileNamesOfEach(const QList<QZStNode*>& nodes, const QString& kind, QStringList& out);
    // The same for each descendant node, in tree order.
    void descendantsOutFileNames(const QString& kind, QStringList& out);
    // What one walk of the tree answers at once (see collectTree); the lists are appended to.
    struct TreeQuery
    {
        // outFileNamesOfKinds(rootedKinds, *rooted).
        QStringList rootedKinds;
        QList<QStringList>* rooted = nullptr;
        // descendantsOutFileNames(eachKind, *each), when `each` is set.
        QString eachKind;
        QStringList* each = nullptr;
        // outFileNamesOfEach(holders, heldKind, *held), the holders being the descendant nodes
        // that holder() puts in group 1, in tree order, then those it puts in group 2.
        QString heldKind;
        QStringList* held = nullptr;
        std::function<int(QZStNode*)> holder;
        // Called with each descendant object, node or not, in tree order, before any answer is
        // collected.
        std::function<void(QZStData*)> visit;
    };
    // The answers of the query in one walk of this node's subtree, each node's table read once.
    void collectTree(const TreeQuery& query);
    // QZStData::generateEnv, with `also` answered as collectTree(also) would (its lists to be
    // written after): in the walk of the environment's own lists where it can be.
    void generateEnvCollecting(QTextStream& stream, const TreeQuery& also);
    // The first absolute path of `kind` here, else of the first child node that has one.
    virtual QString outFileName(const QString& kind);
    // The table has an entry, even an empty one, for the current configuration and `kind`.
    virtual bool outFileNameContains(const QString& kind);
    // The stored paths of the current configuration's other kinds.
    virtual void outFileNamesOutOf(const QString& kind, QStringList& out);
    // Absolute paths of every kind but "DUM", here and below.
    virtual void listOutFileNames(QStringList& out);
    // The files the viewer's patterns take, and its interface (with a reference, or null).
    virtual void outFileNameForViewer(const QString& viewer, QStringList& files, QUnknownInterface** iface);
    // The file in which the scripts list the files they produced.
    virtual QString logFilename();
    virtual QString zdfFile();
    virtual QString zcrFile();
    virtual QString zpfFile();
    virtual QString zmfFile();
    virtual unsigned int settingsMask() const;
    // Records the files the log lists, then deletes the log.
    virtual void readLogFile();
    virtual QStringList disableViewerList() const;

    QString outFileNameKey(const QString& kind) const;
    void addOutFileName(const QString& kind, const QString& file);
    void addOutFileName(const QString& kind, const QStringList& files);
    void removeOutFileName(const QString& kind, const QString& file);
    void clearOutFileNames();
    // The record a viewer window gets: 0 and the dotted path from the root.
    nodeData viewerNodeData() const;

    QZPropertyGroup* propertyGroup() override;
    void write(QTextStream& stream, int level) override;
    void init(const QDomElement& element, int version);
    void init(QZRes* res);

    // --- Configurations ---
    QZStConfiguration* configuration(const QString& name) const;
    // The current one; without it the first one (with a trace); null without configurations.
    QZStConfiguration* currentConfiguration() const;
    QString currentConfigurationName() const { return _currentConfiguration; }
    QStringList configurations() const;
    QList<QZStConfiguration*> configurationList() const;
    QZStConfiguration* addConfiguration(const QString& name);
    void removeConfiguration(const QString& name);
    void removeAllConfigurations();
    void connectConfigurations();

    virtual void setState(QZStNode::State state);
    // The store that `c` reads its unset keys from: the parent node's configuration of the same
    // name when `c` is this node's own one of that name; null otherwise.
    virtual QZStConfiguration* inheritConfiguration(const QZStConfiguration* c);
    virtual int executionFlag();
    virtual QZStConfiguration* dupConfiguration(const QString& from, const QString& to);

    // --- Build chain ---
    virtual bool isNodeExecutable();
    virtual bool mustRebuilt();
    virtual void buildProcess(bool debug);
    virtual void rebuildProcess(bool debug);
    // The child now built, null when the node is not walking children.
    QZStNode* buildExecuteChildNode() const;
    // True from the node's entry into a chain until the chain ends.
    bool isInChain() const { return _inChain; }
    // True while some node holds the connection that prints the closing message.
    static bool isDoneConnected();

    // --- Execution, cleaning and stopping ---
    // Deletes the recorded files of the current configuration here and below (only inside the
    // project directory) and drops their records; every node ends with status 5 and emits
    // nodeCleaned(), deepest first.
    virtual void deleteOutFileNames();
    // True while the stop script of this node runs.
    bool isStopping() const { return _stopProcess != nullptr; }

    // --- File nodes and external-command nodes ---
    // The node for the project-relative `key`, registered with the project; null without one.
    virtual QZStNodeFileRef* createNodeFileRefByKey(const QString& key, QZStNode* parent, QZStNode* after);
    // The node of the kind the entry's file type asks for, made under this node and placed under
    // `parent` after `after` (supervision scripts at the end); null for a null entry.
    virtual QZStNodeFileRef* createNodeFileRefForFile(QZStFile* file, QZStNode* parent, QZStNode* after);
    // The file-dialog filters, the current configuration's language first.
    virtual QStringList fileFilters();
    // One node per path under `parent` after `after`, in order, with a progress dialog that can
    // cancel; the views follow once at the end. The entries of the nodes made.
    QList<QZStFile*> addFiles(const QStringList& paths, QZStNode* parent, QZStNode* after);

    // --- Target packages through the current configuration ---
    void setTSP(const QZStTargetPackage& tsp);
    static bool getTSP(const QString& name, QZStTargetPackage& out);
    QString getcurrentTSP() const;
    static QStringList getTSPnames();

public slots:
    virtual void build();
    virtual void rebuild();
    virtual void execute();
    virtual void debug();
    virtual void clean();
    void openReportById(int id, bool showErrors = true);
    void openReportByName(const QString& viewer, bool showErrors = true);
    virtual void setCurrentConfiguration(const QString& name);
    void changeCurrentConfiguration(const QString& name);
    virtual void settings();
    virtual void settingsCommited();
    void propertyModified(QZProperty* property) override;
    // Deletes the links of the project to this node first, then the node, for undo.
    void del() override;

protected slots:
    void moveUp();
    void moveDown();
    // A script that ends while its stop script runs was stopped, whatever its exit.
    void processTerminated(bool normalExit, int status) override;
    virtual void addNewFile();
    virtual void addFiles();
    virtual void appendFiles();
    void addUserNode();
    void appendUserNode();

signals:
    void stateChanged(QZStNode::State state);
    void editSettings();
    void configurationAdded(const QString& name);
    void configurationWillBeRemoved(const QString& name);
    void configurationRemoved(const QString& name);
    void configurationChanged(const QString& name);
    void buildExecuteInvoked();
    void buildExecuteStarted();
    void buildExecuteFinished();
    // A build, rebuild, execution or debug request was refused (said on the console): it did not run.
    void buildExecuteRefused();
    void nodeCleaned();

protected:
    QMap<QString, QZStConfiguration*> _configurations;
    QZStAttribute<int> _state;
    QZStAttribute<bool> _background;
    bool _forceRebuild = false;
    bool _debug = false;
    QString _savedCurrentDir;
    QList<QZStNode*>* _pendingChildren = nullptr;
    QMap<QString, QStringList> _outFilenames;
    QMap<QString, QPointer<QZStViewerWindow>> _viewers;
    QString _perlScriptBeforeChild;
    QString _perlScriptAfterChild;
    QString _currentConfiguration;

    virtual void buildNode();
    virtual void buildFirstChild();
    virtual void buildCurrentChild();
    virtual bool abortBuildOnChildError(QZStNode* child);
    virtual QList<QZStNode*> childrenToBuild();
    virtual void buildAfterChildren();
    virtual void buildStartEvent();
    virtual void buildFinishEvent();
    virtual void buildChildStartEvent(QZStNode* child);
    virtual void buildChildFinishEvent(QZStNode* child);
    // Enters the node for execution: its children, then its own execution step.
    virtual void executeNode();
    virtual void executeFirstChild();
    virtual void executeCurrentChild();
    virtual QList<QZStNode*> childrenToExecute();
    // The node's own execution step; the base has none and ends the chain.
    virtual void executeAfterChildren(bool debug);
    virtual void executeStartEvent();
    virtual void executeFinishEvent();
    virtual void executeChildStartEvent(QZStNode* child);
    // Merges a failure or a bad verdict of the executed child into this node's status.
    virtual void executeChildFinishEvent(QZStNode* child);
    virtual void cleanStartEvent();
    virtual void cleanFinishEvent();
    // Runs the installation's stop script for the script `pid` of this node.
    void launchStopProcess(int pid) override;
    // Every way out of a chain: restores the current directory, drops the pending list, emits
    // buildExecuteFinished().
    void abortBuildExecute();
    void nextChildToBuild();
    void nextChildToExecute();

private slots:
    void buildNextChild();
    void buildScriptTerminated();
    void done();
    void executeOrDebug(bool debug);
    void executeNextChild();
    void stopProcessTerminated(bool normalExit, int exitCode);

private:
    // After the current child's chain ended: true when the next child is to be entered.
    bool childFinished(QZStNode* child);
    // No child left: the node's own step.
    void startOwnStep();
    bool chainRefused();
    // A developer trace of the chains: `format` with one %s for a node name.
    static void nodeTrace(const char* format, const QString& name);
    // Makes directory() the process current directory, remembering what to restore.
    void enterDirectory(bool save);
    // After the current executed child's chain ended (or a background child was started):
    // true when the next child is to be entered.
    bool executeChildFinished(QZStNode* child);
    // No child left to execute: the node's own execution step.
    void startOwnExecuteStep();

    int _pendingIndex = 0;
    bool _enteringChild = false;
    bool _childEndedEarly = false;
    bool _inChain = false;
    int _childrenResult = 5;
    QZProcess* _stopProcess = nullptr;
    // The script run that _stopProcess was started to stop; its end acts on that run only.
    QPointer<QZProcess> _stoppedRun;
    bool _directoryChanged = false;

    void initGlobal();
    // Takes `c` out of the map under `name` with the removal signals, then deletes it.
    void dropConfiguration(const QString& name);
    // Only nodes built or giving report files answer the output-file queries.
    bool answersOutFiles() const;
    // Starts loading into the cache the next link of the chain that a walk of the output-file
    // table reads (0: the node's own fields, 1: the table, 2: its first entry, 3: that entry's
    // list, 4: its first path); each step takes what the one before brought in.
    void prefetchTable(int step) const;
    // The one copy of a key of the output-file table that every node's table holds, so that
    // the walks compare keys by address before comparing their text.
    static QString sharedOutFileNameKey(const QString& key);
    QString resultFile(const char* kind, const char* key, const char* defaultName, bool anyAncestor);
};

#endif
