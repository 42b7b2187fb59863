#ifndef QZSTNODESYSTEMTESTING_H
#define QZSTNODESYSTEMTESTING_H

#include "gravik_export.h"
#include "qzstdeploymentdata.h"
#include "qzstnodetest.h"
#include "qzstrdvmember.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QZStNodeSystemTestingScript;
class QZStNodeTestScript;
class QZStNodeVirtualTester;
class QZStViewerWindow;
class QZStVirtualTesterDeploymentFrame;

// The test node of a system test: below it a system-testing script node with its virtual
// testers and optionally a supervision script (.zsv). It holds the deployment configuration:
// the deployment rows (owned), the rendezvous records (shared with the lists it hands out) and
// the machines offered for a row; its environment says what to deploy.
class GRAVIK_EXPORT QZStNodeSystemTesting : public QZStNodeTest
{
    Q_OBJECT
public:
    QZStNodeSystemTesting(const QString& name, QZStData* parent, QZStData* after);
    // Read from its <system_testing> element, which wraps the element of its base.
    QZStNodeSystemTesting(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeSystemTesting(QZRes* resource, QZStData* parent, QZStData* after);
    ~QZStNodeSystemTesting() override;

    void init(const QDomElement& element, int version);
    void init(QZRes* resource);
    void write(QTextStream& stream, int indent) override;
    // The common lines, then either the post-processing lines of a supervision child or the
    // deployment and rendezvous lines.
    void generateEnv(QTextStream& stream) override;
    void generateVtRdvConfEnv(QTextStream& stream);
    unsigned int settingsMask() const override;
    void localActionMenuItems(QMenu* menu) override;
    // Up to date unless a built child (neither an external command nor the supervision script)
    // must be rebuilt and a build phase or execution step is selected.
    bool mustRebuilt() override;
    // The run's trace files ("ZTA") go to every virtual tester, by their extension, and stay
    // with the node as "DUM".
    void readLogFile() override;
    QStringList fileFilters() override;
    // The live sequence diagram takes the place of the trace viewer.
    void traceOnTheFly(QStringList& files) override;

    // The configuration's "st_dynfol"; false without a configuration.
    bool dynamicFollow();
    // Opens the live sequence diagram on the "ZSD" files, fed by a new trace channel of the
    // host; true when there is nothing to do or the window is open.
    bool execDynamicFollow();
    // The channel while its sequence-diagram window exists; -1 otherwise.
    Q_INVOKABLE int connectedZDFChannel() const;

    // The rows, in table order; the node deletes the rows it holds when it is destroyed, a
    // caller that takes a row out deletes it.
    QList<QZStDeploymentData*>& deploymentList() { return _deployments; }
    const QZStRDVMemberList& rdvList() const { return _rdvs; }
    void setRdvList(const QZStRDVMemberList& list) { _rdvs = list; }
    const QStringList& machineList() const { return _machines; }
    void setMachineList(const QStringList& list) { _machines = list; }
    bool rdvAutoGenerate() const { return _rdvAutoGenerate; }
    void setRdvAutoGenerate(bool on) { _rdvAutoGenerate = on; }
    // The node's records after updateRdvList(), the same objects.
    QZStRDVMemberList getRdvList();
    // The records follow the rendezvous points of the script's analysis; the counts of the
    // points still declared are kept.
    void updateRdvList();
    // The script node's testers (class exactly QZStNodeVirtualTester), in child order.
    QList<QZStNodeVirtualTester*> getVTList();

    // Always null: the deployment frame belongs to the deployment dialog, which makes it.
    QZStVirtualTesterDeploymentFrame* getDeploymentFrm(QWidget* parent);

    QZStNodeSystemTestingScript* testScriptNode() const;
    QZStNodeTestScript* zsvNode() const;
    QString testScriptFilename() const;
    bool enableDeployment() const;

    // Encoding of an attribute value: the project-file codec, and quotes, tabs and line breaks
    // as references.
    static QString attributeValue(const QString& value);

public slots:
    void deploymentScript();

protected:
    // The script is analysed (when it changed) before the children are built.
    void buildFirstChild() override;
    // Through the supervision script when one takes part in the build, otherwise directly
    // (with the live sequence diagram when asked for).
    void executeFirstChild() override;

protected slots:
    void deploymentConfiguration();
    void openDeploymentDialog();

private slots:
    void zsyAnalyseTerminated();
    void zsvExecutionTerminated();

private:
    void initGlobal();
    // Ends the chain with status 1 after a console line.
    void failChain(const QString& text);
    void postProcessingLines(QTextStream& stream);
    void deploymentLines(QTextStream& stream);
    // False when the counts cannot be taken (no analysis): no rendezvous lines then.
    bool countRendezvous();
    QZStNodeTestScript* supervisionChild() const;

    QList<QZStDeploymentData*> _deployments;
    QZStRDVMemberList _rdvs;
    QStringList _machines;
    bool _rdvAutoGenerate = false;
    int _traceChannel = -1;
    QPointer<QZStViewerWindow> _sequenceDiagram;
};

#endif
