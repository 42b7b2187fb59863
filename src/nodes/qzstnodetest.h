#ifndef QZSTNODETEST_H
#define QZSTNODETEST_H

#include "gravik_export.h"
#include "qzstnodecontainer.h"

#include <QString>
#include <QStringList>

class QIODevice;
class QZStViewerInterface;
class QZSTSplitJavaPSurvey;
class QZSTSplitSurvey;

// Base of the node kinds that build a program from the nodes below them and then run it as a
// test: its children are built, never executed; its own execution runs the kind's script with
// the configuration's execution flag changed for that run alone, and the verdict comes from the
// run's report ("ZRD"). In batch mode the report goes to the "Reporter" viewer. Each kind sets
// its icon and script in its own constructors.
class GRAVIK_EXPORT QZStNodeTest : public QZStNodeContainer
{
    Q_OBJECT
public:
    QZStNodeTest(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after);
    // Read from its <test> element: the <node> element first, then the children of <test_child>.
    QZStNodeTest(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeTest(QZRes* resource, QZStData* parent, QZStData* after);
    ~QZStNodeTest() override;

    void init(const QDomElement& element, int version);
    void write(QTextStream& stream, int indent) override;

    // Source files, external commands and groups; never a virtual tester, nor the node itself
    // or one of its ancestors.
    bool acceptDrop(QZStData* data) const override;
    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    // True when the node part says so, when the program is missing, or when it is older than
    // one of the object files and a build phase or execution step is selected.
    bool mustRebuilt() override;

    // The absolute path of the program under test; null without a current configuration.
    Q_INVOKABLE virtual QString binaryTester();
    // The viewers that follow a run while it happens; each fills `files` with the result files
    // it was given.
    virtual void traceOnTheFly(QStringList& files);
    virtual void coverageOnTheFly(QStringList& files);
    virtual void memvaneJava(QString* zsf, QString* zmf);
    // The verdict of a test report: 6 when its verdict element (the first "ZROD:NODE" in
    // document order) has another state than "ok" or none, 0 when it says "ok" or there is no
    // verdict element, -1 when the report is no well-formed XML.
    static int reportVerdict(QIODevice* report);
    // The splitter of the run's combined output: true when there is one.
    bool startOnTheFlySurvey();
    void stopOnTheFlySurvey();

protected:
    QList<QZStNode*> childrenToExecute() override;
    void executeAfterChildren(bool debug) override;

    // The absolute path of this run's file `suffix` in "intdir", named as the scripts name it.
    QString runFilePath(const QString& suffix);
    // Opens or reuses `viewer` on the static files of `staticKind` and the result `result`.
    void showOnTheFly(QStringList& files, const char* viewer, const char* title, const char* staticKind,
                      const char* resultKind, const QString& result);
    // The host's viewer plug-in of `feature` (with a reference the caller releases), or null.
    static QZStViewerInterface* viewerPlugin(const char* feature);

    QZSTSplitSurvey* _onTheFlySurvey = nullptr;
    QZSTSplitJavaPSurvey* _javaSurvey = nullptr;
    QStringList _traceFiles;
    QStringList _coverageFiles;
    // The process's current directory when the script started; current again at its end.
    QString _savedWorkingDir;

private slots:
    void testerNodeTerminated();

private:
    void initGlobal();
    // Takes the verdict of the report `path`, and in batch mode hands the report to "Reporter".
    void readReport(const QString& path);
    // A traced Java-testing run: its Java runtime output (the recorded "ZJT") goes through the
    // Java splitter into "intdir"/NODE.zsf and the memory-profiling result file, recorded as
    // "ZSF" and "ZMF" (those the output filled); earlier results are removed first.
    void splitJavaOutput();
    void batchReport(const QString& path);
};

#endif
