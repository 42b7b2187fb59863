/*
 * Runs a three-step modal wizard that generates a test script for one component or file and, on
 * Finish, adds the new test node to the project. The language code of the current configuration
 * steers the run: it picks the node class, the generation mask and the extra steps for Java and
 * Ada. updatePage1() builds testNode and startComponentTesting as a pair; the settings page edits
 * them, the summary page displays them and generateScript() runs them. Moving forward goes through
 * nextPage1() and nextPage2(), which change page only once their checks pass. The wizard owns
 * testNode until finish() hands it to the project, and _done records that the destructor must
 * leave it alone.
 */
#include "qzstunittestingitemwizard.h"

#include "qzcommonwizardpages.h"
#include "qzmessagebox.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstatag.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodejavatesting.h"
#include "qzstnodeobjecttesting.h"
#include "qzstnodeunittesting.h"
#include "qzstproject.h"
#include "qzstsettingsdialog.h"
#include "qzststartconfiguration.h"
#include "qzststartjavatesting.h"
#include "qzststartobjecttesting.h"
#include "qzststartsettingspage.h"
#include "qzststartunittesting.h"
#include "qzstunittestingwizard.h"
#include "qzwizardsupport.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace QZWizardSupport;

namespace {

// The fixed context is the wizard's class name, so this free function looks texts up under the
// same heading as the class. The comment tells apart equal source texts with different uses, such
// as a "Label" and a message box text.
QString wiz(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("QZStUnitTestingItemWizard", text, comment);
}

} // namespace

// The order matters: setupEnvironment() needs language, and setupPage1() creates the test node at
// once, so language, generationMask and nodeName must be set before it. The connections come last
// because their senders are created by the setup methods. Without a current configuration language
// is 0, which selects the default branch in updatePage1().
QZStUnitTestingItemWizard::QZStUnitTestingItemWizard(QZStATag* tag, QWidget* parent, const char* name)
    : QZWizard(parent, name, true), tag(tag)
{
    if (tag) {
        project = tag->project();
        QZStConfiguration* c = project ? project->currentConfiguration() : nullptr;
        language = c ? c->languageType() : 0;
    }
    setupEnvironment();
    if (tag) {
        // For a file the name stops at the first dot, not the last: "stack.test.c" gives "stack".
        // Another tag gives its own name. generateNodeName() then turns this base into the name
        // proposed on the first page.
        const QString base = qobject_cast<QZStFile*>(tag)
            ? QFileInfo(tag->absolutePath()).fileName().section(QLatin1Char('.'), 0, 0)
            : tag->name();
        nodeName = generateNodeName(base, project);
    }
    resize(640, 480);
    setWindowTitle(labels("Component Testing Wizard"));
    setupPage1();
    setupPage2();
    setupPage5();

    connect(settingsPage, &QZStStartSettingsPage::valid, nextButton(), &QPushButton::setEnabled);
    connect(_testSettings1, &QPushButton::clicked, this, &QZStUnitTestingItemWizard::testSettings);
    connect(_projectSettings1, &QPushButton::clicked, this, &QZStUnitTestingItemWizard::projectSettings);
    connect(resultPage->testSettingsButton, &QPushButton::clicked, this, &QZStUnitTestingItemWizard::settings);
    connect(resultPage->projectSettingsButton, &QPushButton::clicked, this,
            &QZStUnitTestingItemWizard::projectSettings);
}

QZStUnitTestingItemWizard::~QZStUnitTestingItemWizard()
{
    // The settings page is given an empty list first, so that it does not keep the activity that
    // is deleted next. startComponentTesting belongs to the wizard even after Finish; only
    // testNode changes hands.
    if (settingsPage)
        settingsPage->setNode(QZStStartComponentTestingList());
    delete startComponentTesting;
    startComponentTesting = nullptr;
    // A wizard destroyed with neither Finish nor Cancel leaves the project as it was.
    if (!_done)
        delete testNode;
}

// --- Environment and pages ---

void QZStUnitTestingItemWizard::setupEnvironment()
{
    // The codes are 1 for C, 2 for C++, 4 for Ada and 8 for Java; C and Ada share the mask 0x400.
    // Another code leaves generationMask as it was. Run this before updatePage1(), which passes
    // the mask to the settings page.
    switch (language) {
    case 1:
        generationMask = 0x400;
        qCDebug(gravikWizardLog, "QZStUnitTestingItemWizard::setupEnvironment language TSP = C");
        break;
    case 2:
        generationMask = 0x800;
        qCDebug(gravikWizardLog, "QZStUnitTestingItemWizard::setupEnvironment language TSP = C++");
        break;
    case 4:
        generationMask = 0x400;
        qCDebug(gravikWizardLog, "QZStUnitTestingItemWizard::setupEnvironment language TSP = ADA");
        break;
    case 8:
        generationMask = 0x400000;
        qCDebug(gravikWizardLog, "QZStUnitTestingItemWizard::setupEnvironment language TSP = JAVA");
        break;
    default:
        break;
    }
}

void QZStUnitTestingItemWizard::setupPage1()
{
    settingsPage = new QZStStartSettingsPage(
        labels("Fill each fields to configure the test script generation settings for each component under test."),
        this, "page1");
    settingsPage->contentLayout()->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    _testSettings1 = settingsButton(wiz("Test Settings..."), settingsPage, "test settings");
    _projectSettings1 = settingsButton(wiz("Project Settings..."), settingsPage, "project settings");
    row->addWidget(_testSettings1);
    row->addWidget(_projectSettings1);
    settingsPage->contentLayout()->addLayout(row);
    addPage(settingsPage, labels(" Test Script Generation Settings - Step 1 / 3"));
    // Comes last because updatePage1() fills the settingsPage created above; testSettings() calls
    // it again when the language changes.
    updatePage1();
}

void QZStUnitTestingItemWizard::updatePage1()
{
    // The page lets go of the old activity before it is deleted.
    settingsPage->setNode(QZStStartComponentTestingList());
    delete testNode;
    testNode = nullptr;
    delete startComponentTesting;
    startComponentTesting = nullptr;
    // Node and activity must be of the same kind, so each branch creates both. C, Ada and unknown
    // codes share the unit testing pair. The node starts from nodeName, so a rebuild returns to
    // the generated name and drops one entered since.
    switch (language) {
    case 8:
        testNode = new QZStNodeJavaTesting(nodeName, project, nullptr);
        startComponentTesting = new QZStStartJavaTesting(tag, testNode, nullptr);
        break;
    case 2:
        testNode = new QZStNodeObjectTesting(nodeName, project, nullptr);
        startComponentTesting = new QZStStartObjectTesting(tag, testNode, nullptr);
        break;
    default:
        testNode = new QZStNodeUnitTesting(nodeName, project, nullptr);
        startComponentTesting = new QZStStartUnitTesting(tag, testNode, nullptr);
        break;
    }
    if (language == 8 && project) {
        QZStConfiguration* c = project->currentConfiguration();
        // The cast holds because the switch above created a QZStStartJavaTesting for this same
        // language code. With no configuration the restriction is set to false.
        static_cast<QZStStartJavaTesting*>(startComponentTesting)
            ->setj2meRestriction(c && c->property(QStringLiteral("j2meRestriction")).toBool());
    }
    // An Ada unit is split over two files, so the other half is added to the activity: a
    // specification "stack.ads" brings in the file's source files, a body "stack.adb" its header
    // files. The test uses contains() because completeSuffix() starts at the first dot, so
    // "stack.1.ads" yields "1.ads".
    if (language == 4 && tag) {
        const QString ext = QFileInfo(tag->absolutePath()).completeSuffix();
        if (QZStFile* file = tag->file()) {
            if (ext.contains(QLatin1String("ads"), Qt::CaseInsensitive))
                startComponentTesting->additionalFiles.init(file->sourceFiles(), false);
            else if (ext.contains(QLatin1String("adb"), Qt::CaseInsensitive))
                startComponentTesting->additionalFiles.init(file->headerFiles(), false);
        }
    }
    settingsPage->setNodeName(testNode->name());
    settingsPage->setMask(generationMask);
    settingsPage->setNode(startComponentTesting);
}

void QZStUnitTestingItemWizard::setupPage2()
{
    summaryPage = new QZSummaryPage(
        labels("Click the Next button to create the test script with the following characteristics."), false, this,
        "page2");
    addPage(summaryPage, labels(" Summary - Step 2 / 3"));
}

void QZStUnitTestingItemWizard::setupPage5()
{
    resultPage = new QZGenerationResultPage(
        labels("Once the test script has been successfully generated, click the Finish button to create the test "
               "node in the Project Browser.\nIf there are errors, ensure that settings on this page are correct."),
        this, "page3");
    addPage(resultPage, labels(" Test Generation Result - Step 3 / 3"));
}

// --- Navigation ---

void QZStUnitTestingItemWizard::next()
{
    // The base class is not called here: each handler calls QZWizard::next() itself once its
    // checks pass, and otherwise leaves the current page in place. On the result page this does
    // nothing.
    QWidget* current = currentPage();
    if (current == settingsPage)
        nextPage1();
    else if (current == summaryPage)
        nextPage2();
}

void QZStUnitTestingItemWizard::back()
{
    QWidget* current = currentPage();
    if (current == summaryPage) {
        const int answer = QZMessageBox::warning(
            this, true, hostCaption(),
            wiz("Going back on the previous page will remove your selection.\n Do you want to continue?",
                "Message Box Warning Text"),
            QZMessageBox::Ok | QZMessageBox::Default, QZMessageBox::Cancel | QZMessageBox::Escape);
        if (answer != QZMessageBox::Ok)
            return;
    } else if (current == resultPage && language == 8) {
        // Only a harness directory this run made is purged: one the user had stays whole.
        const QString dir = QDir::cleanPath(outputDirName(testNode));
        if (!purgeMadeDirectory(_madeDirs, dir))
            QZMessageBox::warning(this, true, hostCaption(),
                                  wiz("%1\n\nUnable to remove this directory for the generated test harness.",
                                      "Message Box Warning Text, %1 is the output directory name")
                                      .arg(dir));
    }
    QZWizard::back();
}

void QZStUnitTestingItemWizard::nextPage1()
{
    if (!testNode)
        return;
    // For C and Ada the directory of the tested file must be among the user include directories.
    // It is added in relative form, and only if neither the relative nor the absolute form is
    // listed, so pressing Next again does not add it twice.
    if ((language == 1 || language == 4) && tag && tag->file()) {
        if (QZStConfiguration* c = testNode->currentConfiguration()) {
            QStringList incdirs = c->property(QStringLiteral("ge_user_incdir")).toStringList();
            const QString dir = QFileInfo(tag->absolutePath()).absolutePath();
            const QString rel = testNode->determineRelativePathFile(dir);
            bool known = false;
            for (const QString& inc : incdirs)
                if (QZStFile::isEqualKeys(inc, rel) || QZStFile::isEqualKeys(inc, dir))
                    known = true;
            if (!known) {
                incdirs << rel;
                c->setProperty(QStringLiteral("ge_user_incdir"), incdirs);
            }
        }
    }
    settingsPage->commit();
    const QString newName = settingsPage->getNodeName();
    const QString oldName = testNode->name();
    // The name is blanked while newName is checked, so that the node's own current name cannot
    // count as a duplicate. Every early return below must therefore put oldName back.
    testNode->setName(QString());

    QString shown;
    if (!QZStUnitTestingWizard::acceptableNodeName(newName, language, &shown)) {
        QZMessageBox::warning(this, true, hostCaption(),
                              wiz("The name of the created node cannot contain one of the following "
                                  "characters:\n\n\t%1",
                                  "Message Box Warning Text, %1 is a caracters list")
                                  .arg(shown));
        testNode->setName(oldName);
        return;
    }
    if (project) {
        for (QZStData* d : project->childrenOfClass("QZStNode", true)) {
            // The comparison is case-sensitive, so "Stack" and "stack" count as two different
            // names. Without a project there is nothing to compare with and the check is skipped.
            if (d->name() == newName) {
                QZMessageBox::warning(this, true, hostCaption(),
                                      wiz("%1\n\nA node already exists with this name in your project "
                                          "\"%2\".\nPlease enter another name.",
                                          "Message Box Warning Text, %1 is the page name, %2 is the project name")
                                          .arg(newName, project->name()));
                testNode->setName(oldName);
                return;
            }
        }
    }
    testNode->setName(newName);
    fillSummaryPage();
    QZWizard::next();
}

void QZStUnitTestingItemWizard::fillSummaryPage()
{
    summaryPage->summaryText->clear();
    const QString componentHeader =
        html("<HTML><body><p><center><font face=Comic Sans MS color=#001681><b>Tested component: </b></font>%1"
             "</center></p>",
             "%1 is the name of the tested component");
    const QString fileHeader =
        html("<HTML><body><p><center><font face=Comic Sans MS color=#001681><b>Tested file: </b></font>%1"
             "</center></p>",
             "%1 is the name of the tested file");
    const QString noFile = wiz("No file selected.", "Wizard Message");
    // Rebuilt on each pass, since the settings may have changed after a step back. Both headers
    // are handed over, and the cast tells activityBlock() whether the tag is a whole file or a
    // single component. Without an activity the summary is empty.
    _summaryHtml = startComponentTesting
        ? QZStUnitTestingWizard::activityBlock(startComponentTesting, language,
                                               qobject_cast<QZStFile*>(startComponentTesting->tag) != nullptr,
                                               componentHeader, fileHeader, noFile, false)
        : QString();
    summaryPage->summaryText->setHtml(_summaryHtml);
}

void QZStUnitTestingItemWizard::nextPage2()
{
    if (language == 8) {
        // Both paths are derived from testNode, so a different node name leads to different
        // directories; that is why the message below asks for another name.
        const QString testDir = intdirName(testNode);
        const QString outDir = outputDirName(testNode);
        startComponentTesting->outputDirectory = outDir;
        int status = 0;
        if (!makeDirectory(_madeDirs, testDir, &status)) {
            QZMessageBox::critical(this, true, hostCaption(),
                                   wiz("%1\n\nUnable to create this directory.",
                                       "Message Box Critical Text, %1 is the intermediate directory")
                                       .arg(testDir),
                                   QZMessageBox::Ok);
            return;
        }
        // The status decides here, not the return value: 1 means the directory could not be
        // created, 2 that it already existed.
        makeDirectory(_madeDirs, outDir, &status);
        if (status == 1) {
            QZMessageBox::critical(this, true, hostCaption(),
                                   wiz("%1\n\nUnable to create this output directory for the generated test "
                                       "harness.\nPlease enter another test node name.",
                                       "Message Box Critical Text, %1 is the output directory")
                                       .arg(outDir),
                                   QZMessageBox::Ok);
            // The summary page is still current at this point, so back() first asks for its usual
            // confirmation and then returns to the page where the name is entered.
            back();
            return;
        }
        // The question appears only for status 2. Any answer but Yes keeps the wizard on the
        // summary page and generates nothing.
        if (status == 2
            && QZMessageBox::warning(this, true, hostCaption(),
                                     wiz("%1\n\nThis directory for the generated test harness already exists.\nDo "
                                         "you want to continue?",
                                         "Message Box Warning Text, %1 is the output directory")
                                         .arg(outDir),
                                     QZMessageBox::Yes | QZMessageBox::Default, QZMessageBox::No | QZMessageBox::Escape)
                != QZMessageBox::Yes)
            return;
    }
    resultPage->logText->clear();
    // The page changes before the generation starts, so that the user sees the waiting text and
    // the log of the run.
    QZWizard::next();
    generateScript();
}

bool QZStUnitTestingItemWizard::typicalMode() const
{
    // Mode 0 is the typical one. Missing settings data counts as not typical.
    return settingsPage && settingsPage->generalData() && settingsPage->generalData()->testMode.value() == 0;
}

void QZStUnitTestingItemWizard::generateScript()
{
    resultPage->statusText->setText(wiz("Please wait during execution...", "Label"));
    resultPage->statusIcon->setPixmap(GETPIX("waiting_xpm", waiting_xpm));
    setButtonsEnabled(false);
    resultPage->testSettingsButton->setEnabled(false);
    resultPage->projectSettingsButton->setEnabled(false);
    // Set on each run because updatePage1() may have replaced the activity since the last one. The
    // log is not cleared here; callers do that first.
    startComponentTesting->outputWidget = resultPage->logText;
    startComponentTesting->placeInTestFolder(settingsPage && settingsPage->generalData()
                                                 ? settingsPage->generalData()->testFolder.value()
                                                 : QZStStartComponentTesting::defaultTestFolder());
    const bool passed = startComponentTesting->generate(typicalMode());
    if (passed) {
        resultPage->statusText->setText(wiz("Script generation passed", "Label"));
        resultPage->statusIcon->setPixmap(GETPIX("good_xpm", good_xpm));
    } else {
        resultPage->statusText->setText(wiz("Script generation failed", "Label"));
        resultPage->statusIcon->setPixmap(GETPIX("bad_xpm", bad_xpm));
    }
    resultPage->testSettingsButton->setEnabled(true);
    resultPage->projectSettingsButton->setEnabled(true);
    // Must come before the two Finish lines: it enables the buttons as a group, and Finish is then
    // restricted to a passed generation. After a failure the settings buttons stay usable for
    // another try.
    setButtonsEnabled(true);
    setFinishEnabled(resultPage, passed);
    // The page's flag may not have changed while setButtonsEnabled() enabled the button.
    finishButton()->setEnabled(passed);
}

// --- Settings, help, cancel and finish ---

void QZStUnitTestingItemWizard::testSettings()
{
    QZStSettingsDialog dialog(this, "settings", true);
    dialog.resize(640, 480);
    dialog.setNode(testNode);
    if (dialog.exec() != QDialog::Accepted || !testNode)
        return;
    QZStConfiguration* c = testNode->currentConfiguration();
    // Only a change of language needs a new node and activity. Going from C to C++, for example,
    // moves the mask from 0x400 to 0x800 and replaces the QZStNodeUnitTesting by a
    // QZStNodeObjectTesting. Pointers to the old testNode are invalid after updatePage1().
    if (c && c->languageType() != language) {
        qCDebug(gravikWizardLog, "QZStUnitTestingItemWizard::current TSP changed = %s", qPrintable(c->name()));
        language = c->languageType();
        setupEnvironment();
        updatePage1();
    }
}

void QZStUnitTestingItemWizard::projectSettings()
{
    QZStSettingsDialog dialog(this, "settings", true);
    dialog.resize(640, 480);
    dialog.setNode(project);
    dialog.exec();
}

void QZStUnitTestingItemWizard::settings()
{
    QZStSettingsDialog dialog(this, "settings", true);
    dialog.resize(640, 480);
    if (testNode)
        dialog.setNode(testNode);
    // Accepted settings take effect by generating again at once, with the same node and activity.
    // On another page there is no result to renew.
    if (dialog.exec() == QDialog::Accepted && currentPage() == resultPage) {
        resultPage->logText->clear();
        generateScript();
    }
}

void QZStUnitTestingItemWizard::help()
{
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#wizard-component-testing"), 3, 1);
}

void QZStUnitTestingItemWizard::cancel()
{
    if (!testNode)
        return;
    // The activity was built on testNode, so it is detached from the page and deleted before the
    // node. Clearing the pointers keeps the destructor from deleting either object twice.
    settingsPage->setNode(QZStStartComponentTestingList());
    delete startComponentTesting;
    startComponentTesting = nullptr;
    // Taken out of the project and discarded: nothing else refers to it.
    testNode->remove();
    delete testNode;
    testNode = nullptr;
    _done = true;
}

void QZStUnitTestingItemWizard::finish()
{
    showWaitDialog(wiz("Updating your project...", "Wait Dialog Title"), false, false);
    setButtonsEnabled(false);
    // The activity creates its nodes before testNode is added, so the project receives a node that
    // is already filled.
    if (startComponentTesting)
        startComponentTesting->createNodes();
    if (testNode && project) {
        project->addChild(testNode, nullptr);
        // From here the project keeps the node and the destructor must not delete it. Without a
        // project _done stays false, and the destructor frees the node.
        _done = true;
    }
    closeWaitDialog();
}
