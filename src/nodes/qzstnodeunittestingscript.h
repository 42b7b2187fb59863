#ifndef QZSTNODEUNITTESTINGSCRIPT_H
#define QZSTNODEUNITTESTINGSCRIPT_H

#include "gravik_export.h"
#include "qzstnodetestscript.h"

#include <QStringList>

class QZProcess;
class QZRes;

// The node of a component-testing script for C or Ada (a ".zut" file). The tag tool "uttags"
// analyses the script into families and services (the file "zsgtags" of the node's directory)
// before the test selection dialog opens and before every build; each analysis updates the
// lists and selections of the test-script node.
class GRAVIK_EXPORT QZStNodeUnitTestingScript : public QZStNodeTestScript
{
    Q_OBJECT
public:
    QZStNodeUnitTestingScript(QZStFile* file, QZStData* parent, QZStData* after);
    // Read from its <unittesting_script> element, which wraps the element of its base.
    QZStNodeUnitTestingScript(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeUnitTestingScript(QZRes* resource, QZStData* parent, QZStData* after);
    ~QZStNodeUnitTestingScript() override;

    void init(const QDomElement& element, int version);
    void write(QTextStream& stream, int indent) override;
    unsigned int settingsMask() const override;
    // Analyses the script first; the ordinary build goes on when the analysis succeeded.
    void buildNode() override;
    void localActionMenuItems(QMenu* menu) override;

    // The families and services of an analysis result (the top-level entries of "zsgtags").
    void updateFamilyAndService(QZRes* result);
    // The absolute path of "zsgtags" in the node's directory.
    QString analysisResultPath();
    // The tag command: the binaries directory's "uttags", "-sspgtags", the key with its macros
    // expanded.
    QStringList tagCommand();
    // True while an analysis of this node runs.
    bool isAnalysing() const { return _tagProcess != nullptr; }

    void startTag();
    void startTagForBuild();

public slots:
    void tagTerminated(bool normalExit, int status);
    void tagTerminatedForBuild(bool normalExit, int status);

protected slots:
    void testerConfiguration() override;
    virtual void updateTestScript();

private slots:
    void updateScriptTerminated();

private:
    // A refusal text when an analysis of a script of the same directory runs, else empty.
    QString analysisRunning();
    // Starts the tag process with the end slot; false (and the process gone) when it cannot start.
    bool startTagProcess(void (QZStNodeUnitTestingScript::*finished)(bool, int));
    void endTagProcess();
    // Checks the end of the tool and reads the result; the failure text, or empty with `result` set.
    QString readResult(bool normalExit, int status, QZRes*& result);

    QZProcess* _tagProcess = nullptr;
};

#endif
