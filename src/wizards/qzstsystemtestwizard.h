#ifndef QZSTSYSTEMTESTWIZARD_H
#define QZSTSYSTEMTESTWIZARD_H

#include "gravik_export.h"
#include "qzstnodesystemtestingscript.h"
#include "qzwizardshell.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QZGenerationResultPage;
class QZPathBox;
class QZPathItem;
class QZStNodeSystemTesting;
class QZStNodeSystemTestingScript;
class QZStProject;
class QZStSystemTestingVirtualTesterFrame;
class QZStVirtualTesterDeploymentFrame;
class QZWizardPage;

// The "System Testing Wizard": seven steps that fill a new system-testing node with its test
// script, include directories, virtual testers and deployment. The pages are kept in the
// order script, include directories, virtual testers, deployment, message and API, generation,
// summary; Next and Back choose the step by the index of the current page.
class GRAVIK_EXPORT QZStSystemTestWizard : public QZWizardShell
{
    Q_OBJECT
public:
    // Asks for the node's name, adds the node to the project and runs the wizard on it; a
    // cancelled wizard takes the node out again and deletes it.
    static void start(QZStProject* project, QWidget* parent, const char* name, bool modal);
    // The name of the new node: `name`, else `name` followed by the first free number from 2.
    static QString uniqueNodeName(QZStProject* project, const QString& name);

    QZStSystemTestWizard(QZStNodeSystemTesting* node, QWidget* parent = nullptr, const char* name = nullptr,
                         bool modal = false, Qt::WindowFlags flags = {});
    ~QZStSystemTestWizard() override;

    QZStNodeSystemTesting* systemTestingNode() const { return node; }
    QZStNodeSystemTestingScript* testScriptNode() const { return scriptNode; }
    bool isCreateNewScript() const { return createNewScript; }
    bool isUseExistingScript() const { return useExistingScript; }
    bool isGenerationPassed() const { return generationPassed; }
    QString defaultScriptPath() const { return scriptPath; }

    // The lines, each followed by a line break; more than 10 lines keep lines 1 to 4, "...", and
    // the last five.
    static QString format(QStringList& lines);
    // The message types of the last header analysis.
    TypedefNodeList typedefList;

    // The file filter of a table: its description translated, then its patterns.
    static QString _buildFilterString(const char* const* table);

public slots:
    // A job still running writes nothing more into the wizard and resumes nothing.
    void reject() override;
    void typeSelected(const QString& type);
    void apiSelected(int index);

protected slots:
    virtual void init();
    virtual void destroy();
    virtual void finished();
    void back() override;
    void next() override;
    void help() override;
    virtual void enableVTPage(const QString& text);
    virtual void enableNextTestScriptPage();
    virtual void createNew(bool on);
    void zsyAnalyseTerminated();
    void analyseHeaderFilesTerminated(TypedefNodeList list);
    void generateNewTestScriptTerminated();
    void setApiDir();
    void settings();
    void projectSettings();

protected:
    // The script node for the file of step 1, made empty when missing; false, after a warning
    // naming the file, when the file can neither be found nor created.
    bool createNodeTestScript();
    void generateNewTestScript();
    void analyseHeaderFiles();
    void analyseNodeTestScript();
    // The summary of step 7: the script, interface and include sections, and the virtual
    // testers unless `threeSections`.
    void writeSummary(bool threeSections);
    void prepareDeployment();
    // Disconnects the running job from the wizard and its output from the wizard's text boxes.
    void detachJobs();

    void setupStepTestScript();
    void setupStepIncDir();
    void setupStepVT();
    void setupStepDeploy();
    void setupStepGenerateNew();
    void setupStepGenerateNewAttr(QWidget* parent);
    void setupStepGenerateNewResult();
    void setupStepEnd();

public:
    QZWizardPage* pageTestScript = nullptr;
    QCheckBox* createNewCheckBox = nullptr;
    QZPathItem* scriptPathItem = nullptr;
    QGroupBox* interfaceGroupBox = nullptr;
    QZPathBox* interfaceBox = nullptr;
    QZWizardPage* pageVT = nullptr;
    QStackedWidget* vtStack = nullptr;
    QLabel* vtWaitLabel = nullptr;
    QTextEdit* vtOutput = nullptr;
    QZStSystemTestingVirtualTesterFrame* vtFrame = nullptr;
    QZWizardPage* pageIncDir = nullptr;
    QZPathBox* incDirBox = nullptr;
    QZWizardPage* pageDeploy = nullptr;
    QZStVirtualTesterDeploymentFrame* deployFrame = nullptr;
    QZWizardPage* pageGenerateNew = nullptr;
    QStackedWidget* generateStack = nullptr;
    QLabel* generateWaitLabel = nullptr;
    QTextEdit* generateOutput = nullptr;
    QGroupBox* groupBoxAttr = nullptr;
    QComboBox* comboBoxType = nullptr;
    QLabel* typeLabel = nullptr;
    QLabel* typeLabelDesc = nullptr;
    QComboBox* comboBoxApiDesc = nullptr;
    QStackedWidget* apiStack = nullptr;
    QGroupBox* apiGeneratedBox = nullptr;
    QGroupBox* apiAdaptationBox = nullptr;
    QLabel* textLabelApiBN = nullptr;
    QLabel* textLabelApiPath = nullptr;
    QLineEdit* lineEditApiBN = nullptr;
    QLineEdit* lineEditApiPath = nullptr;
    QPushButton* pushButtonApiPath = nullptr;
    QZPathBox* zhlBox = nullptr;
    QFrame* line1 = nullptr;
    QFrame* line1_2 = nullptr;
    QCheckBox* checkBoxInstance = nullptr;
    QGridLayout* attrLayout = nullptr;
    QGridLayout* apiGeneratedLayout = nullptr;
    QGridLayout* apiAdaptationLayout = nullptr;
    QZGenerationResultPage* pageGenerateNewResult = nullptr;
    QZWizardPage* pageEnd = nullptr;
    QTextEdit* summaryText = nullptr;
    QHBoxLayout* interfaceLayout = nullptr;
    // The HTML that the summary was last set to.
    QString summaryHtml;

private:
    bool firstDeployment = true;
    bool generationPassed = false;
    bool useExistingScript = false;
    bool createNewScript = false;
    QZStNodeSystemTesting* node = nullptr;
    QZStNodeSystemTestingScript* scriptNode = nullptr;
    QString scriptPath;
};

#endif
