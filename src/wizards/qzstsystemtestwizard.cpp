/*
 * Runs the seven-step system test wizard: it collects a test script, interface files and include
 * directories, generates or analyses the script, and goes on to virtual testers and their
 * deployment. start() adds a node to the project first and takes it out again unless the dialog is
 * accepted; createNodeTestScript() hangs the script node under it. next() and back() choose the
 * route from createNewScript, useExistingScript and generationPassed. The slow steps are jobs of
 * the script node: a page starts one, and a slot connected to its end signal resumes the wizard.
 */
#include "qzstsystemtestwizard.h"

#include "qzcommonwizardpages.h"
#include "qzfileutil.h"
#include "qzpathbox.h"
#include "qzpathitem.h"
#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstfile.h"
#include "qzstnode.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstsettingsdialog.h"
#include "qzstsystemtestingvirtualtesterframe.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "qzstvirtualtesterdeploymentframe.h"
#include "qzstvtesterdeploytbl.h"
#include "qzwizardpage.h"
#include "qzwizardsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

using namespace QZWizardSupport;

namespace {

// The directory of the last path entered on the first page, shared by all wizards of the process.
// The constructor seeds it with the current directory while it is empty, and enableVTPage()
// updates it.
QString _lastDirectory;

// Table layout: a translatable label, then the patterns, then a null pointer that ends the loop in
// _buildFilterString(). Leaving out the null would let that loop run past the array.
const char* const kScriptTable[] = {QT_TRANSLATE_NOOP("QZStSystemTestWizard", "Test Script file"), "*.zsy", nullptr};
const char* const kInterfaceTable[] = {QT_TRANSLATE_NOOP("QZStSystemTestWizard", "Interface file"), "*.h", nullptr};
const char* const kAllFilesTable[] = {QT_TRANSLATE_NOOP("QZStSystemTestWizard", "All files"), "*", nullptr};

// Adds `widget` to the page's content with the spacing of 5 after it.
void addToPage(QZWizardPage* page, QWidget* widget, int stretch = 0)
{
    page->contentLayout()->addWidget(widget, stretch);
    page->contentLayout()->addSpacing(5);
}

} // namespace

// Turns such a table into a file dialog filter: untranslated, kScriptTable gives "Test Script file
// (*.zsy)". Several patterns are joined by semicolons, and a null table or label gives a null
// string.
QString QZStSystemTestWizard::_buildFilterString(const char* const* table)
{
    if (!table || !table[0])
        return QString();
    QStringList patterns;
    for (const char* const* p = table + 1; *p; ++p)
        patterns << QString::fromLatin1(*p);
    return QCoreApplication::translate("QZStSystemTestWizard", table[0]) + QStringLiteral(" (") +
           patterns.join(QLatin1Char(';')) + QLatin1Char(')');
}

// Appends a number until no node of the project bears the name. With nodes "a" and "a2", the
// request "a" clashes and becomes "a2", which clashes too and becomes "a3". The first number tried
// is 2, and without a project the name comes back unchanged.
QString QZStSystemTestWizard::uniqueNodeName(QZStProject* project, const QString& name)
{
    if (!project)
        return name;
    const QList<QZStData*> nodes = project->childrenOfClass("QZStNode", true);
    QString candidate = name;
    int n = 1;
    int bound = 1;
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i)->name() != candidate)
            continue;
        if (++n > bound) {
            ++bound;
            candidate = name + QString::number(n);
            // The loop's ++i makes this 0. The scan has to start over because the new candidate
            // may equal the name of a node already passed.
            i = -1;
        }
    }
    return candidate;
}

void QZStSystemTestWizard::start(QZStProject* project, QWidget* parent, const char* name, bool modal)
{
    if (!project)
        return;
    bool ok = false;
    const QString entered = QInputDialog::getText(parent, tr("Create System Testing Node"), tr("Name of the node:"),
                                                  QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    const QString nodeName = uniqueNodeName(project, entered);
    // The node joins the project before the wizard opens, since the wizard relies on that link:
    // its constructor derives the proposed script path from the project, and
    // createNodeTestScript() registers the script file there.
    auto* node = new QZStNodeSystemTesting(nodeName, project, nullptr);
    project->addChild(node, nullptr);
    // A system test drives C testers: a configuration of another language is bound to the C twin
    // of its target package, when one is installed.
    if (QZStConfiguration* configuration = node->currentConfiguration()) {
        if (configuration->languageType() != 1) {
            const QString targetPath = configuration->property(QStringLiteral("targetPath")).toString();
            if (QZStTargetPackage* tsp = QZStTargetPackageList::searchAssociated(targetPath, QStringLiteral("C")))
                configuration->init(*tsp);
        }
    }

    auto* wizard = new QZStSystemTestWizard(node, parent, name, modal);
    const int result = wizard->exec();
    // The wizard goes before the node. Its destructor still touches scriptNode, which was added
    // below this node, so the reverse order could leave it with a dangling pointer.
    delete wizard;
    // Any other result undoes the insertion made above, so a cancelled wizard leaves no node
    // behind in the project.
    if (result != QDialog::Accepted) {
        node->remove();
        delete node;
    }
}

QZStSystemTestWizard::QZStSystemTestWizard(QZStNodeSystemTesting* systemNode, QWidget* parent, const char* name,
                                           bool modal, Qt::WindowFlags flags)
    : QZWizardShell(parent, name, modal, flags)
{
    QFont title = font();
    title.setItalic(true);
    title.setWeight(QFont::Bold);
    title.setPointSize(16);
    setTitleFont(title);
    resize(750, 480);
    if (StudioInterface* host = QZStData::studioIFace()) {
        const QPixmap icon = host->windowIcon();
        if (!icon.isNull())
            setWindowIcon(QIcon(icon));
    }
    if (_lastDirectory.isEmpty())
        _lastDirectory = QDir::currentPath();
    QZStProject* project = systemNode ? systemNode->project() : nullptr;
    // The proposal for a new script, put into the path field by createNew(). A project in /work
    // gives /work/testscript.zsy; without a project the last used directory serves.
    scriptPath = (project ? project->directoryAttribute().value() : _lastDirectory) + QLatin1Char('/') +
                 QStringLiteral("testscript.zsy");
    if (!name)
        setObjectName(tr("System Testing Wizard"));
    setWindowTitle(tr("System Testing Wizard"));

    // The order of these calls fixes the page numbers that next() and back() switch on: 0 test
    // script, 1 include directories, 2 virtual testers, 3 deployment, 4 message and API, 5
    // generation result, 6 summary. It differs from the step numbers in the captions, so moving a
    // call or adding a page in between means renumbering both switches.
    setupStepTestScript();
    setupStepIncDir();
    setupStepVT();
    setupStepDeploy();
    setupStepGenerateNew();
    setupStepGenerateNewResult();
    setupStepEnd();
    setFinishEnabled(pageEnd, true);
    setNextEnabled(pageTestScript, false);
    init();

    connect(finishButton(), &QPushButton::released, this, &QZStSystemTestWizard::finished);
    connect(pageGenerateNewResult->testSettingsButton, &QPushButton::clicked, this, &QZStSystemTestWizard::settings);
    connect(pageGenerateNewResult->projectSettingsButton, &QPushButton::clicked, this,
            &QZStSystemTestWizard::projectSettings);
    connect(interfaceBox, &QZPathBox::itemChanged, this, [this](bool) { enableNextTestScriptPage(); });
    // Qt calls slots in the order they were connected, so on a text change this check runs before
    // enableVTPage(). The later one can thus turn Next off again for a path that is filled in but
    // not usable.
    connect(scriptPathItem->lineEdit(), &QLineEdit::textChanged, this, [this](const QString&) {
        enableNextTestScriptPage();
    });
    connect(createNewCheckBox, &QCheckBox::toggled, this, &QZStSystemTestWizard::createNew);
    connect(scriptPathItem->lineEdit(), &QLineEdit::textChanged, this, &QZStSystemTestWizard::enableVTPage);
    // The setup steps above do not read node; it is first needed once the user moves on from the
    // include directories or opens the settings.
    node = systemNode;
}

QZStSystemTestWizard::~QZStSystemTestWizard()
{
    destroy();
}

// --- Pages ------------------------------------------------------------------------------------

void QZStSystemTestWizard::setupStepTestScript()
{
    pageTestScript = new QZWizardPage(
        tr("Select whether you want to create a new .zsy test script or use an existing one.\n"
           "Specify a name for the new test script or locate the existing .zsy file.\n"
           "Specify at least one interface file containing the message types required by the virtual testers."),
        this, "page_TestScript");
    createNewCheckBox = new QCheckBox(tr("Create a new test script"), pageTestScript);
    createNewCheckBox->setObjectName(QStringLiteral("CheckBox1"));
    addToPage(pageTestScript, createNewCheckBox);

    scriptPathItem = new QZPathItem(QZFileDialogMode::AnyFile, pageTestScript, "pathItemStep1");
    scriptPathItem->setCaption(tr("Choose TestScript File"));
    scriptPathItem->setDirectory(_lastDirectory);
    scriptPathItem->setFilters({_buildFilterString(kScriptTable), _buildFilterString(kAllFilesTable)});
    addToPage(pageTestScript, scriptPathItem);

    interfaceGroupBox = new QGroupBox(pageTestScript);
    interfaceGroupBox->setObjectName(QStringLiteral("GroupBox4"));
    // Stays disabled until enableVTPage() accepts a path: an existing file, or whatever name is
    // given for a new script.
    interfaceGroupBox->setEnabled(false);
    interfaceLayout = new QHBoxLayout(interfaceGroupBox);
    interfaceBox = new QZPathBox(QZPathBox::Single, QZPathBox::PlainItems, tr("Interface file list:"),
                                 interfaceGroupBox, nullptr, QZFileDialogMode::ExistingFiles);
    interfaceBox->setDisplayMode(QZPathBox::FileNameOnly);
    interfaceBox->setFilters({_buildFilterString(kInterfaceTable), _buildFilterString(kAllFilesTable)});
    interfaceLayout->addWidget(interfaceBox);
    addToPage(pageTestScript, interfaceGroupBox, 100);
    addPage(pageTestScript, tr("Test Script Selection - Step 1/7"));
}

void QZStSystemTestWizard::setupStepIncDir()
{
    pageIncDir = new QZWizardPage(
        tr("Add any directories containing files that are included in your test script or in files\n"
           "required by your test. Use the Up and Down buttons to change the order in which these\n"
           "directories will be searched."),
        this, "page_IncDir");
    incDirBox = new QZPathBox(QZPathBox::Single, QZPathBox::PlainItems, tr("Include directory list:"), pageIncDir,
                              nullptr, QZFileDialogMode::DirectoryOnly);
    addToPage(pageIncDir, incDirBox, 100);
    addPage(pageIncDir, tr("Include Directories List - Step 2/7"));
}

void QZStSystemTestWizard::setupStepVT()
{
    pageVT = new QZWizardPage(
        tr("Use this window to create virtual tester drivers that will implement the various INSTANCE\n"
           "and SCENARIO blocks. Create or remove virtual testers in the left pane\n"
           " and customize each virtual tester driver using the tabs on the right."),
        this, "page_VT");
    // Holds the wait label and the job's output. zsyAnalyseTerminated() adds the tester frame as a
    // further card once the analysis has produced a tree.
    vtStack = new QStackedWidget(pageVT);
    vtStack->setFrameShape(QFrame::NoFrame);
    vtWaitLabel = new QLabel(tr("Analyse test script file.\nPlease wait."), vtStack);
    vtWaitLabel->setObjectName(QStringLiteral("TextLabelStack"));
    vtWaitLabel->setAlignment(Qt::AlignCenter);
    vtOutput = new QTextEdit(vtStack);
    vtOutput->setObjectName(QStringLiteral("TextOutputStack"));
    vtStack->addWidget(vtWaitLabel);
    vtStack->addWidget(vtOutput);
    vtStack->setCurrentWidget(vtWaitLabel);
    addToPage(pageVT, vtStack, 100);
    addPage(pageVT, tr("Virtual Tester Driver Creation - Step 5/7"));
}

void QZStSystemTestWizard::setupStepDeploy()
{
    // The page starts without content of its own. prepareDeployment() puts the deployment frame
    // in, because that frame is initialised from the node and the analysed script.
    pageDeploy = new QZWizardPage(
        tr("Click the Add button to deploy your virtual testers to individual targets.\n"
           "Use the Advanced Options button to enable additional virtual tester parameters."),
        this, "page_Deploy");
    addPage(pageDeploy, tr("Deployment Configuration - Step 6/7"));
}

void QZStSystemTestWizard::setupStepGenerateNew()
{
    pageGenerateNew = new QZWizardPage(
        tr("Select the message type to be used for communication with the system under test.\n"
           "The type must be declared with a \"typedef\" in one of the selected include files."),
        this, "page_GenerateNew");
    generateStack = new QStackedWidget(pageGenerateNew);
    generateStack->setFrameShape(QFrame::NoFrame);
    generateWaitLabel = new QLabel(tr("Analyse include files.\n\tPlease wait..."), generateStack);
    generateWaitLabel->setObjectName(QStringLiteral("TextLabelStackGNew"));
    generateWaitLabel->setAlignment(Qt::AlignCenter);
    generateOutput = new QTextEdit(generateStack);
    generateOutput->setObjectName(QStringLiteral("TextOutputStack"));
    generateOutput->setReadOnly(true);
    generateStack->addWidget(generateWaitLabel);
    generateStack->addWidget(generateOutput);
    // Creates groupBoxAttr, so it has to run before the box is added to the stack.
    // analyseHeaderFilesTerminated() brings that card to the front once message types were found.
    setupStepGenerateNewAttr(generateStack);
    generateStack->addWidget(groupBoxAttr);
    generateStack->setCurrentWidget(generateWaitLabel);
    addToPage(pageGenerateNew, generateStack, 100);
    addPage(pageGenerateNew, tr("Select Message and API - Step 3/7"));
}

void QZStSystemTestWizard::setupStepGenerateNewAttr(QWidget* parent)
{
    groupBoxAttr = new QGroupBox(parent);
    groupBoxAttr->setObjectName(QStringLiteral("groupBoxAttr"));
    attrLayout = new QGridLayout(groupBoxAttr);
    attrLayout->setContentsMargins(11, 11, 11, 11);
    attrLayout->setSpacing(6);
    attrLayout->setAlignment(Qt::AlignTop);

    typeLabel = new QLabel(tr("Message type:"), groupBoxAttr);
    typeLabel->setObjectName(QStringLiteral("typeLabel"));
    attrLayout->addWidget(typeLabel, 0, 0);
    comboBoxType = new QComboBox(groupBoxAttr);
    comboBoxType->setObjectName(QStringLiteral("comboBoxType"));
    comboBoxType->setEditable(false);
    attrLayout->addWidget(comboBoxType, 0, 1);
    typeLabelDesc = new QLabel(groupBoxAttr);
    typeLabelDesc->setObjectName(QStringLiteral("typeLabelDesc"));
    typeLabelDesc->setTextFormat(Qt::PlainText);
    typeLabelDesc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    typeLabelDesc->setText(tr("Type Description...\n"));
    attrLayout->addWidget(typeLabelDesc, 1, 0, 1, 2);

    line1 = new QFrame(groupBoxAttr);
    line1->setObjectName(QStringLiteral("line1"));
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    attrLayout->addWidget(line1, 2, 0, 1, 3);
    checkBoxInstance = new QCheckBox(tr("Generate with INSTANCE blocks"), groupBoxAttr);
    checkBoxInstance->setObjectName(QStringLiteral("checkBoxInstance"));
    attrLayout->addWidget(checkBoxInstance, 3, 0, 1, 2);
    line1_2 = new QFrame(groupBoxAttr);
    line1_2->setObjectName(QStringLiteral("line1_2"));
    line1_2->setFrameShape(QFrame::HLine);
    line1_2->setFrameShadow(QFrame::Sunken);
    attrLayout->addWidget(line1_2, 4, 0, 1, 3);

    comboBoxApiDesc = new QComboBox(groupBoxAttr);
    comboBoxApiDesc->setObjectName(QStringLiteral("comboBoxApiDesc"));
    comboBoxApiDesc->setEditable(false);
    // The position of these two entries is their meaning: apiSelected() uses index 1 to show the
    // adaptation layer card, and generateNewTestScript() tests for 1 before it reads the layer
    // files. The cards are added to apiStack in the same order.
    comboBoxApiDesc->addItem(tr("Generated messaging API:"));
    comboBoxApiDesc->addItem(tr("Select adaptation layer (*.zhl):"));
    attrLayout->addWidget(comboBoxApiDesc, 5, 0, 1, 2);

    apiStack = new QStackedWidget(groupBoxAttr);
    apiStack->setFrameShape(QFrame::NoFrame);
    apiGeneratedBox = new QGroupBox(apiStack);
    apiGeneratedBox->setObjectName(QStringLiteral("groupBoxApiDesc"));
    apiGeneratedLayout = new QGridLayout(apiGeneratedBox);
    apiGeneratedLayout->setContentsMargins(11, 11, 11, 11);
    apiGeneratedLayout->setSpacing(6);
    textLabelApiBN = new QLabel(tr("Base file name:"), apiGeneratedBox);
    textLabelApiBN->setObjectName(QStringLiteral("textLabelApiBN"));
    textLabelApiBN->setCursor(Qt::ArrowCursor);
    apiGeneratedLayout->addWidget(textLabelApiBN, 1, 0);
    lineEditApiBN = new QLineEdit(apiGeneratedBox);
    lineEditApiBN->setObjectName(QStringLiteral("lineEditApiBN"));
    apiGeneratedLayout->addWidget(lineEditApiBN, 1, 1);
    textLabelApiPath = new QLabel(tr("Directory:"), apiGeneratedBox);
    textLabelApiPath->setObjectName(QStringLiteral("textLabelApiPath"));
    apiGeneratedLayout->addWidget(textLabelApiPath, 2, 0);
    lineEditApiPath = new QLineEdit(apiGeneratedBox);
    lineEditApiPath->setObjectName(QStringLiteral("lineEditApiPath"));
    apiGeneratedLayout->addWidget(lineEditApiPath, 2, 1);
    pushButtonApiPath = new QPushButton(QStringLiteral("..."), apiGeneratedBox);
    pushButtonApiPath->setObjectName(QStringLiteral("pushButtonApiPath"));
    pushButtonApiPath->setMaximumSize(25, 50);
    apiGeneratedLayout->addWidget(pushButtonApiPath, 2, 2);
    apiAdaptationBox = new QGroupBox(apiStack);
    apiAdaptationBox->setObjectName(QStringLiteral("groupBoxApiDesc"));
    apiAdaptationLayout = new QGridLayout(apiAdaptationBox);
    apiAdaptationLayout->setContentsMargins(11, 11, 11, 11);
    apiAdaptationLayout->setSpacing(6);
    zhlBox = new QZPathBox(QZPathBox::SingleWithoutMoves, QZPathBox::PlainItems, QString(), apiAdaptationBox,
                           nullptr, QZFileDialogMode::ExistingFiles);
    zhlBox->setFilters({tr("*.zhl"), tr("*.*")});
    apiAdaptationLayout->addWidget(zhlBox, 1, 0);
    apiStack->addWidget(apiGeneratedBox);
    apiStack->addWidget(apiAdaptationBox);
    attrLayout->addWidget(apiStack, 6, 0, 1, 3);

    // textActivated and activated are sent for a choice made by the user, not for an index set in
    // code. Code that fills the combo box must therefore call typeSelected() itself.
    connect(comboBoxType, &QComboBox::textActivated, this, &QZStSystemTestWizard::typeSelected);
    connect(comboBoxApiDesc, qOverload<int>(&QComboBox::activated), this, &QZStSystemTestWizard::apiSelected);
    connect(pushButtonApiPath, &QPushButton::clicked, this, &QZStSystemTestWizard::setApiDir);
}

void QZStSystemTestWizard::setupStepGenerateNewResult()
{
    pageGenerateNewResult =
        new QZGenerationResultPage(tr("Test script and messaging API generation."), this, "page_GenerateNewResult");
    addPage(pageGenerateNewResult, tr("Generating New Test Script - Step 4/7"));
}

void QZStSystemTestWizard::setupStepEnd()
{
    pageEnd = new QZWizardPage(
        tr("Click Finish to generate the System Testing test node with the following options."), this, "page_End");
    summaryText = new QTextEdit(pageEnd);
    summaryText->setReadOnly(true);
    summaryText->setAcceptRichText(true);
    summaryText->setAlignment(Qt::AlignJustify);
    summaryText->setFrameStyle(QFrame::Box | QFrame::Raised);
    summaryText->setLineWidth(1);
    summaryText->setMidLineWidth(2);
    // Fixes the background to white, so that the coloured headings of the summary do not depend on
    // the desktop palette.
    QPalette pal = summaryText->palette();
    pal.setColor(QPalette::Base, Qt::white);
    summaryText->setPalette(pal);
    addToPage(pageEnd, summaryText, 100);
    addPage(pageEnd, tr("Test Generation Summary - Step 7/7"));
}

// --- Navigation -------------------------------------------------------------------------------

void QZStSystemTestWizard::next()
{
    // Page numbers follow the order of creation, not the step captions. A new script takes 0, 1,
    // 4, 5, 2, 3, 6 and an existing one 0, 1, 2, 3, 6; a failed generation jumps from 5 straight
    // to 6.
    switch (indexOf(currentPage())) {
    case 0: {
        // While a new script is being named, scriptPath follows the path field, so a typed "foo"
        // becomes "foo.zsy" here and the field is updated to match.
        if (!scriptPath.endsWith(QStringLiteral(".zsy"))) {
            scriptPath += QStringLiteral(".zsy");
            scriptPathItem->setPath(scriptPath);
        }
        // Adds the directories of the interface files behind those already listed, which keeps the
        // user's search order. Each is added once: /inc/a.h and /inc/b.h contribute a single /inc.
        QStringList dirs = incDirBox->getList();
        for (const QString& file : interfaceBox->getList()) {
            const QString dir = QZFileUtil::cleanDirPath(QFileInfo(file).absolutePath());
            if (!dirs.contains(dir))
                dirs << dir;
        }
        incDirBox->setList(dirs);
        showPage(pageIncDir);
        break;
    }
    case 1:
        // With neither a new nor an existing script there is no file to make a node for.
        if ((createNewScript || useExistingScript) && !createNodeTestScript())
            return;
        // The script node exists from here on, as both analyses run on it. A failure above
        // returned early and left the user on the include directory page.
        if (createNewScript) {
            showPage(pageGenerateNew);
            analyseHeaderFiles();
        } else if (useExistingScript) {
            showPage(pageVT);
            // Next stays off until zsyAnalyseTerminated() arrives, because the deployment page
            // builds on the testers found by the analysis.
            setNextEnabled(false);
            analyseNodeTestScript();
        } else {
            writeSummary(true);
            showPage(pageEnd);
        }
        break;
    case 4:
        showPage(pageGenerateNewResult);
        generateNewTestScript();
        break;
    case 5:
        // A failed generation has no script to analyse, so the tester and deployment pages are
        // passed over. back() tests the same flag to find its way from the summary to this page.
        if (generationPassed) {
            showPage(pageVT);
            analyseNodeTestScript();
        } else {
            writeSummary(false);
            showPage(pageEnd);
        }
        break;
    case 2:
        // The frame is filled before the page is shown, so the user does not see an empty page
        // first.
        prepareDeployment();
        showPage(pageDeploy);
        break;
    case 3:
        writeSummary(false);
        showPage(pageEnd);
        break;
    default:
        // The summary is the last page: nothing follows it, and the state of Back is left alone.
        return;
    }
    setBackEnabled(true);
}

void QZStSystemTestWizard::back()
{
    // Retraces the routes of next() using the same flags. Any change to a route there needs its
    // counterpart here, or Back lands on a page the user never saw.
    switch (indexOf(currentPage())) {
    case 1:
        showPage(pageTestScript);
        setBackEnabled(false);
        break;
    case 4:
        showPage(pageIncDir);
        break;
    case 5:
        showPage(pageGenerateNew);
        setBackEnabled(true);
        break;
    case 2:
        // The cast gives both branches of the conditional a common type, since the result page has
        // a class of its own.
        showPage(createNewScript ? static_cast<QWidget*>(pageGenerateNewResult) : pageIncDir);
        setBackEnabled(true);
        break;
    case 3:
        showPage(useExistingScript || generationPassed ? pageVT : pageIncDir);
        // The rows are saved before the frame goes. The null pointer then makes
        // prepareDeployment() build a new frame, which matters because the testers may be changed
        // on the page now shown.
        if (deployFrame)
            deployFrame->table()->saveData();
        delete deployFrame;
        deployFrame = nullptr;
        setBackEnabled(true);
        break;
    case 6:
        // The summary is reached from two places for a new script: from the deployment after a
        // successful generation, otherwise directly from the result page.
        if (createNewScript)
            showPage(generationPassed ? pageDeploy : static_cast<QWidget*>(pageGenerateNewResult));
        else
            showPage(useExistingScript ? pageDeploy : pageIncDir);
        setBackEnabled(true);
        break;
    default:
        break;
    }
    // The page now shown was already completed once on the way forward, so Next is available
    // without a further check.
    setNextEnabled(true);
}

void QZStSystemTestWizard::reject()
{
    // Detaching comes first: closing the dialog ends exec() in start(), which then deletes the
    // wizard and the node while a job may still be reporting.
    detachJobs();
    QZWizardShell::reject();
}

void QZStSystemTestWizard::help()
{
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#activity-system-testing"), 3, 1);
}

// A new frame is built from the node on each first visit of step 6; a new script gets one
// default deployment row, once per wizard.
void QZStSystemTestWizard::prepareDeployment()
{
    // Remembers whether the frame was built in this call. A frame kept from an earlier visit, as
    // when returning from the summary, is initialised again but gets no default row.
    bool fresh = false;
    if (!deployFrame) {
        deployFrame = new QZStVirtualTesterDeploymentFrame(pageDeploy);
        fresh = true;
    }
    pageDeploy->contentLayout()->addWidget(deployFrame, 100);
    // A named list is needed because initialize() takes a pointer to it.
    QList<QZStNodeVirtualTester*> testers = node->getVTList();
    deployFrame->initialize(node, scriptNode ? scriptNode->getTaggedData() : nullptr, &testers);
    // firstDeployment is cleared only when a row was really requested. A first visit without
    // testers leaves it set, so a later visit with a new frame and at least one tester still gets
    // its default row.
    if (createNewScript && fresh && firstDeployment && !node->getVTList().isEmpty()) {
        QMetaObject::invokeMethod(deployFrame, "newvt");
        firstDeployment = false;
    }
}

// --- Step 1 -----------------------------------------------------------------------------------

void QZStSystemTestWizard::enableNextTestScriptPage()
{
    // Guards against a call before both widgets of the page exist.
    if (!scriptPathItem || !interfaceBox)
        return;
    // Both a path and at least one interface file are required, for an existing script as well as
    // for a new one.
    setNextEnabled(pageTestScript,
                   !scriptPathItem->lineEdit()->text().isEmpty() && !interfaceBox->getList().isEmpty());
}

// Re-evaluates the first page for the path in the field: sets the flag that chooses the route,
// opens or closes the interface list and asks before an existing file is reused for a new script.
// Empty text clears useExistingScript, whatever the check box says.
void QZStSystemTestWizard::enableVTPage(const QString& text)
{
    if (text.isEmpty()) {
        useExistingScript = false;
        setNextEnabled(false);
        interfaceGroupBox->setEnabled(false);
        return;
    }
    const QFileInfo info(text);
    const QString dir = info.absolutePath();
    interfaceBox->setDirectory(dir);
    // A directory also exists on disk but cannot serve as a script, so it is treated like a
    // missing file.
    const bool existingFile = info.exists() && !info.isDir();
    if (createNewCheckBox->isChecked()) {
        // scriptPath follows the field in this mode alone; with an existing script it keeps the
        // last name meant for a new one.
        scriptPath = text;
        useExistingScript = false;
        interfaceGroupBox->setEnabled(true);
    } else {
        // The flag is set even for a missing file. What holds the user back in that case is Next
        // being turned off below.
        useExistingScript = true;
        if (existingFile) {
            interfaceGroupBox->setEnabled(true);
        } else {
            setNextEnabled(false);
            interfaceGroupBox->setEnabled(false);
        }
    }
    if (createNewCheckBox->isChecked() && existingFile) {
        const auto answer = QMessageBox::warning(
            this, hostCaption(), tr("A Document with this Name already exists.\nDo you want to overwrite it?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes) {
            // Clearing the field sends textChanged, which runs this slot again with empty text and
            // turns Next off. The return then keeps the declined directory from being remembered
            // below.
            scriptPathItem->lineEdit()->clear();
            return;
        }
    }
    _lastDirectory = dir;
    scriptPathItem->setDirectory(dir);
}

// Switches between a new and an existing script. With the box checked and no path yet, it proposes
// scriptPath, which at first is testscript.zsy in the project directory.
void QZStSystemTestWizard::createNew(bool on)
{
    createNewScript = on;
    const QString text = scriptPathItem->lineEdit()->text();
    if (on && text.isEmpty()) {
        scriptPathItem->setPath(scriptPath);
        return;
    }
    // The text stays: the checks still run, so that an existing file is not overwritten silently.
    enableNextTestScriptPage();
    // Runs after the check above so that its decision on Next stands: an unchecked box with the
    // path of a missing file turns Next off even when both fields are filled.
    enableVTPage(text);
}

// --- Summary ----------------------------------------------------------------------------------

void QZStSystemTestWizard::writeSummary(bool threeSections)
{
    // Builds the summary as HTML sections: script file, interface files and include directories,
    // plus the virtual testers unless threeSections is set. Without a script node the file entry
    // stays empty.
    const QString open = threeSections ? QStringLiteral("<HTML><body><p><font face=Comic Sans MS color=#001681><b>")
                                       : QStringLiteral("<HTML><body><P><font face=Comic Sans MS color=#001681><b>");
    auto listValue = [](const QStringList& entries) {
        QString v;
        // Paths and names are escaped because a character such as & or < would otherwise be read
        // as markup and spoil the entry.
        for (const QString& e : entries)
            v += QStringLiteral("<dd>") + e.toHtmlEscaped() + QStringLiteral("<br>");
        return v;
    };
    auto listSection = [&open](const QString& label, const QString& value) {
        return open + label + QStringLiteral("</b></font><P>") + value + QStringLiteral("</body></HTML>");
    };
    const QString key = scriptNode ? scriptNode->fileKey().toHtmlEscaped() : QString();
    QString html = open + tr("Test script file:") + QStringLiteral("</b></font><P><dd>") + key +
                   QStringLiteral("<br></body></HTML>");
    html += listSection(tr("Interfaces files:"), listValue(interfaceBox->getList()));
    html += listSection(tr("Included directories:"), listValue(incDirBox->getList()));
    if (!threeSections) {
        QStringList testers;
        // The children of the script node are listed as its virtual testers, in tree order.
        if (scriptNode)
            for (QZStData* child = scriptNode->firstChild(); child; child = child->nextSibling())
                testers << child->name();
        html += listSection(tr("Virtual testers:"), listValue(testers));
    }
    summaryHtml = html;
    summaryText->clear();
    summaryText->setHtml(html);
}

// --- The script node --------------------------------------------------------------------------

bool QZStSystemTestWizard::createNodeTestScript()
{
    // Makes sure the script exists on disk, registers it with the project and creates the node the
    // later jobs run on. It returns false after a warning when there is no usable file, and next()
    // then stays on its page.
    QString path = scriptPathItem->lineEdit()->text();
    // A bare file name has the path ".": "foo.zsy" is resolved through the node, whereas
    // "sub/foo.zsy" has the path "sub" and is taken as typed.
    if (QFileInfo(path).path() == QLatin1String("."))
        path = node->determineAbsolutePathFile(path);
    const QFileInfo info(path);
    // A directory of that name ends as not usable, since the creation below is tried only when
    // nothing exists at the path.
    bool usable = info.exists() && !info.isDir();
    if (!info.exists()) {
        QFile file(path);
        // Opening for writing creates an empty file, which also proves that the location is
        // writable. An existing file is not opened here and keeps its content.
        usable = file.open(QIODevice::WriteOnly);
        file.close();
    }
    if (!usable) {
        QMessageBox::warning(this, hostCaption(), tr("Unable to create the test script %1").arg(path));
        return false;
    }
    QZStProject* project = node->project();
    QZStFile* file = project ? project->addFile(path) : nullptr;
    if (!file) {
        QMessageBox::warning(this, hostCaption(), tr("Unable to create the test script %1").arg(path));
        return false;
    }
    // Going back and pressing Next again comes through here a second time. The earlier node is
    // removed from the tree before it is deleted, so that a single script node remains under the
    // test node.
    if (scriptNode) {
        scriptNode->remove();
        delete scriptNode;
        scriptNode = nullptr;
    }
    scriptNode = new QZStNodeSystemTestingScript(file, node, nullptr);
    node->addChild(scriptNode, nullptr);
    if (QZStConfiguration* configuration = scriptNode->currentConfiguration()) {
        // Hands the lists of the first two pages to the script node's configuration. An empty list
        // is not written, so whatever the property held before stays in force.
        const QStringList interfaces = interfaceBox->getList();
        if (!interfaces.isEmpty())
            configuration->setProperty(QStringLiteral("st_interface_files"), interfaces);
        const QStringList dirs = incDirBox->getList();
        if (!dirs.isEmpty())
            configuration->setProperty(QStringLiteral("ge_user_incdir"), dirs);
    }
    return true;
}
// --- The script node's jobs -------------------------------------------------------------------
// Each job writes into a text box of its page while it runs; Next waits for its end signal,
// which is disconnected on arrival so that one end resumes the wizard once.

void QZStSystemTestWizard::analyseHeaderFiles()
{
    // The job's output is shown while it runs; the attribute card replaces it when the analysis
    // succeeds.
    generateStack->setCurrentWidget(generateOutput);
    // Types of an earlier analysis must go, since the end slot appends the new ones to the combo
    // box.
    comboBoxType->clear();
    if (!scriptNode)
        return;
    scriptNode->outputView = generateOutput;
    setNextEnabled(false);
    // Connected before the start, so that even a job that ends at once finds its receiver.
    // UniqueConnection keeps a repeated start from adding a second call of the slot.
    connect(scriptNode, &QZStNodeSystemTestingScript::analyseHeader, this,
            &QZStSystemTestWizard::analyseHeaderFilesTerminated, Qt::UniqueConnection);
    scriptNode->startAnalyseHeader();
}

void QZStSystemTestWizard::analyseHeaderFilesTerminated(TypedefNodeList list)
{
    disconnect(scriptNode, &QZStNodeSystemTestingScript::analyseHeader, this,
               &QZStSystemTestWizard::analyseHeaderFilesTerminated);
    setNextEnabled(true);
    // The job is over, so the node must not keep a pointer to a widget that goes away with the
    // wizard.
    scriptNode->outputView = nullptr;
    // Kept for typeSelected(), which looks up file and line range of a type in this list.
    typedefList = list;
    // Returning here leaves the output card in front, so the user can read what the analysis
    // reported.
    if (list.isEmpty()) {
        QMessageBox::warning(this, hostCaption(), tr("Unable to analyse the header files", "Error Message"));
        return;
    }
    for (const TypedefNode& entry : std::as_const(typedefList))
        comboBoxType->addItem(entry.typeName);
    comboBoxType->setCurrentIndex(0);
    // Setting the index in code does not send textActivated, so the description of the first type
    // has to be filled in by hand.
    typeSelected(typedefList.first().typeName);
    const QFileInfo script(scriptNode->absolutePath());
    const QString name = script.fileName();
    // Cuts at the first dot: "msg.zsy" gives "msg_api", and "msg.v2.zsy" gives the same. A name
    // without a dot is kept whole, because left() returns the full string for -1.
    lineEditApiBN->setText(name.left(name.indexOf(QLatin1Char('.'))) + QStringLiteral("_api"));
    lineEditApiPath->setText(script.absolutePath());
    generateStack->setCurrentWidget(groupBoxAttr);
}

void QZStSystemTestWizard::setApiDir()
{
    const QString dir = QFileDialog::getExistingDirectory(pushButtonApiPath, QString(), lineEditApiPath->text());
    // A cancelled dialog returns an empty string, and the directory entered before is then kept.
    if (!dir.isEmpty())
        lineEditApiPath->setText(dir);
}

void QZStSystemTestWizard::generateNewTestScript()
{
    // Starts the generation from the values of the message and API page. It is called by next()
    // and again by settings() after accepted changes, so it resets the status display and locks
    // the buttons on each run.
    setNextEnabled(false);
    pageGenerateNewResult->statusText->setText(tr("Please wait during execution..."));
    pageGenerateNewResult->statusIcon->setPixmap(GETPIX("waiting_xpm", waiting_xpm));
    pageGenerateNewResult->testSettingsButton->setEnabled(false);
    pageGenerateNewResult->projectSettingsButton->setEnabled(false);
    if (!scriptNode)
        return;
    scriptNode->outputView = pageGenerateNewResult->logText;
    QZStConfiguration* configuration = scriptNode->currentConfiguration();
    const QString key = QStringLiteral("ge_user_incdir");
    // Reads the include directories of the script node into the given list. False means there is
    // no configuration or no string list in the property, and the callers then leave the
    // configuration untouched.
    auto readList = [&](QStringList& list) {
        if (!configuration)
            return false;
        const QVariant value = configuration->property(key);
        if (!value.canConvert<QStringList>())
            return false;
        list = value.toStringList();
        return true;
    };
    QStringList dirs;
    if (readList(dirs)) {
        // The directory that receives the generated API joins the include directories before the
        // job starts.
        dirs << lineEditApiPath->text();
        configuration->setProperty(key, dirs);
    }
    connect(scriptNode, &QZStNodeSystemTestingScript::generateNew, this,
            &QZStSystemTestWizard::generateNewTestScriptTerminated, Qt::UniqueConnection);
    QStringList layers;
    // Index 1 is the adaptation layer entry. With the generated API the list of layers stays
    // empty, even if files were entered on the other card before.
    if (comboBoxApiDesc->currentIndex() == 1) {
        layers = zhlBox->getList();
        // Read again so that the API directory written above is kept. Each layer's directory is
        // then added once: /lib/a.zhl and /lib/b.zhl contribute a single /lib.
        if (readList(dirs)) {
            for (const QString& file : std::as_const(layers)) {
                const QString dir = QFileInfo(file).absolutePath();
                if (!dir.isEmpty() && !dirs.contains(dir))
                    dirs << dir;
            }
            if (!dirs.isEmpty())
                configuration->setProperty(key, dirs);
        }
    }
    scriptNode->startGenerateNew(comboBoxType->currentText(), lineEditApiBN->text(), lineEditApiPath->text(), layers,
                                 checkBoxInstance->isChecked());
}

void QZStSystemTestWizard::generateNewTestScriptTerminated()
{
    disconnect(scriptNode, &QZStNodeSystemTestingScript::generateNew, this,
               &QZStSystemTestWizard::generateNewTestScriptTerminated);
    // Next is released after a failure as well, since next() then leads to the summary. The
    // settings buttons come back too, so that the user can change options and try again.
    setNextEnabled(true);
    pageGenerateNewResult->testSettingsButton->setEnabled(true);
    pageGenerateNewResult->projectSettingsButton->setEnabled(true);
    scriptNode->outputView = nullptr;
    // A result of 0 counts as success. The flag decides in next() and back() whether the tester
    // and deployment pages belong to the route.
    generationPassed = scriptNode->executionResult() == 0;
    if (generationPassed) {
        pageGenerateNewResult->statusText->setText(tr("Script generation passed"));
        pageGenerateNewResult->statusIcon->setPixmap(GETPIX("good_xpm", good_xpm));
    } else {
        pageGenerateNewResult->statusText->setText(tr("Script generation failed"));
        pageGenerateNewResult->statusIcon->setPixmap(GETPIX("bad_xpm", bad_xpm));
    }
}

void QZStSystemTestWizard::analyseNodeTestScript()
{
    // Starts the analysis that finds the virtual testers. It serves both routes, for an existing
    // script and after a successful generation, and zsyAnalyseTerminated() picks up the result.
    vtStack->setCurrentWidget(vtOutput);
    // The frame was filled from the tree of the previous analysis and must not outlive it.
    // removeWidget() takes it out of the stack but does not delete it, hence the separate delete.
    if (vtFrame) {
        vtStack->removeWidget(vtFrame);
        delete vtFrame;
        vtFrame = nullptr;
    }
    if (!scriptNode)
        return;
    scriptNode->outputView = vtOutput;
    setNextEnabled(false);
    // The connection is made before startTag() so that the end signal cannot be missed.
    connect(scriptNode, &QZStNodeSystemTestingScript::tagUpdated, this, &QZStSystemTestWizard::zsyAnalyseTerminated,
            Qt::UniqueConnection);
    scriptNode->startTag();
}

void QZStSystemTestWizard::zsyAnalyseTerminated()
{
    // From the analysed tree, builds the frame in which the testers are edited. Without a tree it
    // warns and leaves the output card in front, with no frame made.
    disconnect(scriptNode, &QZStNodeSystemTestingScript::tagUpdated, this,
               &QZStSystemTestWizard::zsyAnalyseTerminated);
    scriptNode->outputView = nullptr;
    setNextEnabled(true);
    QZRes* tree = scriptNode->getTaggedData();
    if (!tree) {
        QMessageBox::warning(this, hostCaption(),
                             tr("Unable to analyze the script file: %1\n", "Error Message, %1 is the test script name")
                                 .arg(scriptNode->fileKey()));
        return;
    }
    // The returned list belongs to the caller and is freed at the end of this slot. It may be
    // null, which the test for the default tester below allows for.
    std::unique_ptr<QStringList> names(scriptNode->updateVirtualTesters(tree));
    vtFrame = new QZStSystemTestingVirtualTesterFrame(vtStack);
    vtFrame->initialize(scriptNode, tree, names.get());
    vtStack->addWidget(vtFrame);
    vtStack->setCurrentWidget(vtFrame);
    setNextEnabled(pageVT, true);
    QStringList api;
    if (createNewScript) {
        // The generated API source serves as the default if it is really there: directory /p and
        // base name msg_api give /p/msg_api.c. For an existing script the default list is empty.
        const QFileInfo source(lineEditApiPath->text() + QLatin1Char('/') + lineEditApiBN->text() +
                               QStringLiteral(".c"));
        if (source.exists())
            api << source.absoluteFilePath();
    }
    vtFrame->setDefaultApi(api);
    // A new script in which no tester was found gets one named after the file, so "msg.zsy" gives
    // "msg". The deployment step adds its default row only when the node has a tester.
    if (createNewScript && (!names || names->isEmpty())) {
        const QString name = QFileInfo(scriptNode->absolutePath()).fileName();
        vtFrame->addVT(name.left(name.indexOf(QLatin1Char('.'))));
    }
}

// Leaves no job writing into the wizard's text boxes, nor resuming it, once it is gone.
void QZStSystemTestWizard::detachJobs()
{
    if (!scriptNode)
        return;
    // With null for signal and slot this drops all connections from the script node to the wizard,
    // whichever job is running. The job itself is not stopped here. A second call, from the
    // destructor after reject(), finds nothing left to do.
    disconnect(scriptNode, nullptr, this, nullptr);
    scriptNode->outputView = nullptr;
}

// Shortens long text to ten lines. Up to 10 lines pass unchanged; beyond that the first four,
// "..." and the last five remain. With 12 lines, 1 to 4 and 8 to 12 are shown, and 5 to 7 give way
// to the dots.
QString QZStSystemTestWizard::format(QStringList& lines)
{
    const int n = lines.size();
    QString text;
    for (int i = 1; i <= n; ++i) {
        if (n <= 10 || i < 5 || n - i < 5)
            text += lines.at(i - 1) + QLatin1Char('\n');
        else if (i == 5)
            text += QStringLiteral("...\n");
    }
    return text;
}

void QZStSystemTestWizard::typeSelected(const QString& type)
{
    // Shows the source text of a type, read from the file and line range the header analysis
    // reported. An entry whose file cannot be opened, or ends before the last line of the range,
    // is passed over in favour of a later one with the same name; if none works, the placeholder
    // text is shown.
    for (const TypedefNode& entry : std::as_const(typedefList)) {
        if (entry.typeName != type)
            continue;
        QFile file(entry.fileName);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QStringList collected;
        int number = 0;
        while (!file.atEnd()) {
            QString line = QString::fromLocal8Bit(file.readLine());
            // The last line of a file may have no newline, so it is removed only where present.
            if (line.endsWith(QLatin1Char('\n')))
                line.chop(1);
            ++number;
            // Lines count from 1 and both ends are included: a range of 3 to 5 collects three
            // lines.
            if (number >= entry.startLine)
                collected << line;
            if (number == entry.endLine) {
                typeLabelDesc->setText(format(collected));
                return;
            }
        }
    }
    typeLabelDesc->setText(tr("Type Description...\n"));
}
void QZStSystemTestWizard::apiSelected(int index)
{
    // Keeps card and choice together: index 1 shows the layer files, anything else the generated
    // API. The INSTANCE option can be changed only with the generated API.
    apiStack->setCurrentIndex(index == 1 ? 1 : 0);
    checkBoxInstance->setEnabled(index != 1);
}
void QZStSystemTestWizard::settings()
{
    // Edits the settings of the test node. Accepting them on the result page clears the log and
    // generates again, because the script node's configuration is read anew at each start.
    auto* dialog = new QZStSettingsDialog(this, nullptr, true);
    dialog->resize(640, 480);
    dialog->setNode(node);
    const int result = dialog->exec();
    delete dialog;
    if (result == QDialog::Accepted && currentPage() == pageGenerateNewResult) {
        pageGenerateNewResult->logText->clear();
        generateNewTestScript();
    }
}

void QZStSystemTestWizard::projectSettings()
{
    auto* dialog = new QZStSettingsDialog(this, nullptr, true);
    dialog->resize(640, 480);
    // Shows the project's settings instead of the test node's. Unlike settings(), accepting the
    // dialog does not start a new generation.
    dialog->setNode(node ? node->project() : nullptr);
    dialog->exec();
    delete dialog;
}

void QZStSystemTestWizard::init() {}
void QZStSystemTestWizard::destroy()
{
    // The job must let go of the text boxes before the base class deletes them, and this also
    // covers a wizard that ends by Finish and so never passes reject().
    detachJobs();
}
void QZStSystemTestWizard::finished() {}
