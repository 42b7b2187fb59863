#ifndef QZSTSTARTCOMPONENTTESTING_H
#define QZSTSTARTCOMPONENTTESTING_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzstnode.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTextEdit;
class QTextStream;
class QZStATag;
class QZStFile;
class QZStNodeTest;

// The object through which a test-generation wizard turns the choices for one component (or a
// set of them) into one run of the installation's generator and then into nodes under the test
// node. It is a node only to use the node machinery for Perl scripts and generated files: it
// lives outside every project tree, is never saved and offers no menus.
//
// The settings are typed attributes; each kind gives the ones it uses their starting values as
// not set. generate() writes the variable file (the test node's environment, then LOGFILENAME2
// and the kind's variables), runs the kind's script synchronously in the test node's directory
// and reads back the generated files; createNodes() adds them under the test node and deletes
// the activity's files.
//
// The activity's files lie in the process's current directory taken once when a run starts, so
// that a build that changes the current directory during the run does not move them.
class GRAVIK_EXPORT QZStStartComponentTesting : public QZStNode
{
    Q_OBJECT
public:
    QZStStartComponentTesting(QZStATag* tag, QZStNodeTest* testNode, QZStData* parent);
    ~QZStStartComponentTesting() override;

    // Copies every settings attribute (value, set flag, link) and nothing else.
    QZStStartComponentTesting& operator=(const QZStStartComponentTesting& other);

    // Runs the kind's generation; false at once, touching nothing, while the activity's own
    // script runs.
    bool generate(bool typical);

    // A path for a new script: `path` itself when nothing of that name exists, else the first
    // free "base_N.ext" in its absolute directory (the extension is everything after the first
    // dot of the file name).
    static QString generateScriptFileName(const QString& path);

    // The folder of the generated scripts when the settings name none, relative to the project
    // directory.
    static QString defaultTestFolder();
    // The absolute directory of `folder` (relative to the project directory of the node, or
    // absolute); the project directory itself for an empty folder; empty without a project.
    static QString testFolderPath(QZStNode* node, const QString& folder);
    // Moves the script names the user did not set (the unit-testing script, the driver and
    // contract scripts) into `folder`, each the first free name there.
    void placeInTestFolder(const QString& folder);

    // One Perl list assignment: `name` (with its "@"), "=(", the items quoted, ");".
    void _stringListToPerlList(const char* name, QTextStream& stream, const QStringList& list, bool asPath);
    // One Perl scalar assignment: "$", `name`, "='", the value, "';".
    void _stringToPerl(const char* name, QTextStream& stream, const QString& value, bool asPath);

    // The directory of the activity's files: the one taken at the start of the last run, before
    // any run the current directory.
    QString directory() override;
    QString environmentFileName() override;
    QString logFilename() override;

    // --- Overrides of the node, in slot order: no menus, nothing in the views ---
    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;

    // --- The activity's own operations, in slot order ---
    virtual void createNodes();
    virtual bool generateTestScript(bool typical) = 0;
    virtual void createNodeSource() = 0;
    virtual void createNodeScript() = 0;

    QZStATag* tag = nullptr;
    QZStNodeTest* testNode = nullptr;
    QTextEdit* outputWidget = nullptr;
    bool generated = false;
    // The file entries the activity added to the project (not owned).
    QList<QZStFile*> fileList;

    QZStAttribute<QStringList> testedFiles;
    QZStAttribute<QString> testedFile;
    QZStAttribute<QStringList> simulatedFiles;
    QZStAttribute<QStringList> integratedFiles;
    QZStAttribute<QString> testedComponent;
    QZStAttribute<QString> scriptFile;
    QZStAttribute<bool> insertTestedFile;
    QZStAttribute<QString> unitAdditionalOptions;
    QZStAttribute<QStringList> additionalFiles;
    QZStAttribute<QStringList> services;
    QZStAttribute<QStringList> classes;
    QZStAttribute<QStringList> methods;
    QZStAttribute<QString> zodName;
    QZStAttribute<QString> testClassPrefix;
    QZStAttribute<QString> zocName;
    QZStAttribute<QString> objectAdditionalOptions;
    QZStAttribute<bool> ignoreLineDirectives;
    QZStAttribute<bool> testStruct;
    QZStAttribute<bool> testEachInstance;
    QZStAttribute<bool> generateZoc;
    QZStAttribute<bool> generateZod;
    QZStAttribute<int> includeMode;
    QZStAttribute<QStringList> insertedFiles;
    QZStAttribute<QString> testDriverName;
    QZStAttribute<QString> outputDirectory;
    QZStAttribute<QString> javaClassPrefix;
    QZStAttribute<bool> j2meRestriction;
    QZStAttribute<int> testingFramework;

public slots:
    virtual void charReceived(const QString& text) override;
    // Deletes the variable file and then the log file; missing files are no error.
    void clean() override;

protected:
    // The common run: the variable file through `writer`, then `script` in the test node's
    // directory. True when the script ran and ended with status 0; the log is then read.
    template <class Writer>
    bool runStartScript(const char* script, Writer writer);
    // The test node and its project exist (what node creation needs).
    bool canCreateNodes() const;
    // Adds `path` to the project and makes a source node for it after the test node's last
    // child, announced to the test node. Null without a project.
    QZStNode* addSourceNode(const QString& path, int mode, int state);

private:
    bool runScript(const char* script, QTextStream& stream);
    QString _runDirectory;
};

// The activities a settings page or model works on; the list owns none of them.
using QZStStartComponentTestingList = QList<QZStStartComponentTesting*>;

template <class Writer>
bool QZStStartComponentTesting::runStartScript(const char* script, Writer writer)
{
    QTextStream stream;
    if (!createEnvironmentFile(stream))
        return false;
    writer(stream);
    return runScript(script, stream);
}

#endif
