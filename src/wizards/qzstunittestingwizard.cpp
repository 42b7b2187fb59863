/*
 * Leads the user through five steps that turn chosen source files into test nodes collected under
 * one group node. The files of step 1 are analysed, and measured if asked, and the end of that
 * work fills the rows of step 2. Ticked rows become start activities paired with test nodes, and
 * the list chosen on step 3 feeds the summary, the generation and the finish. The group node sits
 * in the project from construction, so leaving without Finish has to delete it. Activities point
 * at test nodes below the group node and are therefore deleted before it.
 */
#include "qzstunittestingwizard.h"

#include "qzcommonwizardpages.h"
#include "qzmessagebox.h"
#include "qzpathbox.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstatag.h"
#include "qzstcheckchildtestedtagitem.h"
#include "qzstcomponentselectionpage.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstfileanalyse.h"
#include "qzstfolder.h"
#include "qzstmetricmng.h"
#include "qzstnodefileref.h"
#include "qzstnodegroup.h"
#include "qzstnodejavatesting.h"
#include "qzstnodeobjecttesting.h"
#include "qzstnodeunittesting.h"
#include "qzstoutputwidget.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstprojectprefgeneral.h"
#include "qzstrootfolder.h"
#include "qzstsettingsdialog.h"
#include "qzststartconfiguration.h"
#include "qzststartjavatesting.h"
#include "qzststartobjecttesting.h"
#include "qzststartsettingspage.h"
#include "qzststartunittesting.h"
#include "qzsttestedtag.h"
#include "qzsttestedtagitem.h"
#include "qzstwaitcursor.h"
#include "qzwizardsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace QZWizardSupport;

namespace {

// The free functions in this file have no tr() of the class, so the translation context is named
// here; it must match the context under which the texts are stored, or the source text appears
// untranslated.
QString wiz(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("QZStUnitTestingWizard", text, comment);
}

// The longer variant below is this text plus a sentence about the metrics diagram. nextPage1()
// chooses between them from the check box on each pass, so a change to one text usually belongs in
// both.
const char* const stepDescription2 =
    "Select the files or units that you want to test.\nUse the combo box to choose the selection mode.\n"
    "Click on the next button to specify details of test case generation for the selected items.";
const char* const stepDescription2Metrics =
    "Select the files or units that you want to test.\nUse the combo box to choose the selection mode.\n"
    "Click on the next button to specify details of test case generation for the selected items."
    "\nYou can also make your selection using the complexity metrics diagram accessible via the "
    "\"Metrics Diagram\" button.";

// Every node below `scope`, at any depth.
void collectNodes(QZStData* scope, QList<QZStData*>& out)
{
    // The scope itself is not collected. The recursion also descends through children that are not
    // nodes, so a node below such a child is still found.
    for (QZStData* d = scope->firstChild(); d; d = d->nextSibling()) {
        if (d->inherits("QZStNode"))
            out << d;
        collectNodes(d, out);
    }
}

} // namespace

// Pages are built in an order that matters: setupEnvironment() supplies the language and mask to
// them all, and page 2 reads the check box made by page 1.
QZStUnitTestingWizard::QZStUnitTestingWizard(QZStProject* project, QWidget* parent, const char* name)
    : QZWizard(parent, name, true), project(project), zodScriptName(QStringLiteral("<default>")),
      zocScriptName(QStringLiteral("<default>"))
{
    QZStProjectPrefGeneral* general = generalPreferences();
    // Remembers the user's preference, because nextPage1() switches the preference itself off for
    // a while. Without a preferences object the files are analysed.
    analyseFiles = general ? general->autotag() : true;
    // The node is placed after the project's last child straight away, so that it has a current
    // configuration to read the language from and to edit in the settings dialogs.
    groupNode = new QZStNodeGroup(generateNodeName(QStringLiteral("Test"), project), project,
                                  project ? project->last() : nullptr);
    // After this return no page exists, which is why several methods test page pointers first. The
    // group node does exist, and cancel() or the destructor removes it.
    if (!groupNode->currentConfiguration()) {
        qCWarning(gravikWizardLog, "QZStUnitTestingWizard No current configuration found.");
        return;
    }
    resize(640, 480);
    setWindowTitle(labels("Component Testing Wizard"));
    setupEnvironment();
    setupPage1();
    setupPage2();
    setupPage3();
    setupPage6();
    setupPage7();
    // Filling page 1 may already have started an analysis of further sources; Next then stays off
    // until sourcesAnalysed() turns it on, even if files are listed.
    setNextEnabled(page1, !filesBox->getList().isEmpty() && !_sourceAnalyse);
    setNextEnabled(page2, false);

    // The string form of connect names the overload: pages 1 and 3 arrive at nextEnabled(bool),
    // which tells them apart by the current page, while page 2 uses the version without an
    // argument.
    connect(filesBox, SIGNAL(itemChanged(bool)), this, SLOT(nextEnabled(bool)));
    connect(page2, SIGNAL(selectionChanged()), this, SLOT(nextEnabled()));
    connect(page3, SIGNAL(valid(bool)), this, SLOT(nextEnabled(bool)));
    // The two test settings buttons differ. This one, on the result page, leads to settings(),
    // which generates again; the one on page 1 leads to testSettings(), which rebuilds the file
    // list when the language changes.
    connect(page7->testSettingsButton, &QPushButton::clicked, this, &QZStUnitTestingWizard::settings);
    connect(page7->projectSettingsButton, &QPushButton::clicked, this, &QZStUnitTestingWizard::projectSettings);
    connect(_testSettings1, &QPushButton::clicked, this, &QZStUnitTestingWizard::testSettings);
    connect(_projectSettings1, &QPushButton::clicked, this, &QZStUnitTestingWizard::projectSettings);
}

QZStUnitTestingWizard::~QZStUnitTestingWizard()
{
    // An analysis or a metric run still going ends without reaching this wizard.
    if (_analyse) {
        disconnect(_analyse, nullptr, this, nullptr);
        delete _analyse.data();
    }
    if (_sourceAnalyse) {
        disconnect(_sourceAnalyse, nullptr, this, nullptr);
        delete _sourceAnalyse.data();
    }
    if (metricManager)
        disconnect(metricManager, nullptr, this, nullptr);
    // Must come before the group node is deleted below, as the activities refer to test nodes
    // under it.
    deletePassActivities();
    // Puts the preference back in case the wizard closes between nextPage1() and the display of
    // page 2, while it is switched off.
    if (QZStProjectPrefGeneral* general = generalPreferences())
        general->setAutotag(analyseFiles);
    // The manager was built with the group node, so it goes before that node does.
    delete metricManager;
    // A wizard destroyed without Finish or Cancel leaves the project as it was.
    if (groupNode && !finishedWithGroup)
        delete groupNode;
    groupNode = nullptr;
}

// --- Environment and pages ---

void QZStUnitTestingWizard::setupEnvironment()
{
    // The mask starts afresh on each call, so a language change leaves no bit of the former
    // language behind. For C the result is 0x10000400, for Java 0x10400000; an unknown language
    // keeps the base value alone.
    generationMask = 0x10000000;
    QZStConfiguration* c = groupNode->currentConfiguration();
    // Without a configuration the language is 0, which matches no case below and leaves the file
    // box with the last filter alone.
    language = c ? c->languageType() : 0;
    qCDebug(gravikWizardLog, "QZStUnitTestingWizard::current TSP = %s", c ? qPrintable(c->name()) : "");
    fileFilters.clear();
    // The language codes are 1 for C, 2 for C++, 4 for Ada and 8 for Java; the same values steer
    // the other switches of this wizard.
    switch (language) {
    case 1:
        fileFilters << QZStFile::fileTypeFilter(QZStFile::CAndHeaderFiles);
        generationMask |= 0x400;
        qCDebug(gravikWizardLog, "QZStUnitTestingWizard::setupEnvironment language TSP = C");
        break;
    case 2:
        fileFilters << QZStFile::fileTypeFilter(QZStFile::CppAndHeaderFiles);
        generationMask |= 0x800;
        qCDebug(gravikWizardLog, "QZStUnitTestingWizard::setupEnvironment language TSP = CPP");
        break;
    case 4:
        fileFilters << QZStFile::fileTypeFilter(QZStFile::AdaFiles);
        generationMask |= 0x400;
        qCDebug(gravikWizardLog, "QZStUnitTestingWizard::setupEnvironment language TSP = ADA");
        break;
    case 8:
        fileFilters << QZStFile::fileTypeFilter(QZStFile::JavaFiles);
        generationMask |= 0x400000;
        qCDebug(gravikWizardLog, "QZStUnitTestingWizard::setupEnvironment language TSP = JAVA");
        break;
    default:
        break;
    }
    // Added for every language, after the specific filter, so that one filter exists even when the
    // switch matched nothing.
    fileFilters << QZStFile::fileTypeFilter(QZStFile::NoKnownType);
}

// Needs the language and filters from setupEnvironment(). The description mentions header files
// for C and C++ alone.
void QZStUnitTestingWizard::setupPage1()
{
    const char* desc = (language == 1 || language == 2)
        ? "Specify the source and header files of your application.\nYou can add other files if they are not "
          "already listed below.\nChoose whether you want to compute static metrics or not. This analysis might "
          "take time depending on your application files."
        : "Specify the source files of your application.\nYou can add other files if they are not already listed "
          "below.\nChoose whether you want to compute static metrics or not. This analysis might take time "
          "depending on your application files.";
    page1 = new QZWizardPage(labels(desc), this, "page1");
    filesBox = new QZPathBox(QZPathBox::SingleWithoutMoves, QZPathBox::PlainItems, wiz("Files:"), page1, "page1_obj",
                             QZFileDialogMode::ExistingFiles);
    filesBox->setDisplayMode(QZPathBox::FileNameOnly);
    page1->contentLayout()->addWidget(filesBox, 1);
    _noSource = new QLabel(wiz("No source file in the project's object view: add the files of your application "
                               "with Add, or add them to the project, then open this wizard again."),
                           page1);
    _noSource->setObjectName(QStringLiteral("no source"));
    _noSource->setWordWrap(true);
    // Hidden until updatePage1() knows whether the list is empty and whether an analysis may still
    // bring files.
    _noSource->hide();
    page1->contentLayout()->addWidget(_noSource);
    page1->contentLayout()->addSpacing(10);
    auto* row = new QHBoxLayout;
    metricsCheckBox = new QCheckBox(wiz("Compute static metrics"), page1);
    metricsCheckBox->setObjectName(QStringLiteral("metrics"));
    QZStProjectPrefGeneral* general = generalPreferences();
    // Starts from the stored preference, unticked when there is none; finish() writes the final
    // state back, whereas a cancelled wizard leaves the preference alone.
    metricsCheckBox->setChecked(general && general->calcmet());
    row->addWidget(metricsCheckBox);
    row->addStretch();
    _testSettings1 = settingsButton(wiz("Test Settings..."), page1, "test settings");
    _projectSettings1 = settingsButton(wiz("Project Settings..."), page1, "project settings");
    row->addWidget(_testSettings1);
    row->addWidget(_projectSettings1);
    page1->contentLayout()->addLayout(row);
    addPage(page1, labels(" Application Files - Step 1 / 5"));
    // Last, because it fills the file box and shows or hides the hint, both of which must exist by
    // now. It may also start the first analysis.
    updatePage1();
}

void QZStUnitTestingWizard::setupPage2()
{
    // The language and metrics state given here are starting values. Both can change on page 1, so
    // updatePage() passes the current ones before the page is shown.
    page2 = new QZStComponentSelectionPage(labels(stepDescription2), int(language), metricsCheckBox->isChecked(), this,
                                           "page2");
    addPage(page2, labels(" Components Under Test - Step 2 / 5"));
}

void QZStUnitTestingWizard::setupPage3()
{
    // The mask is handed over again with setMask() when page 2 has been filled, since the test
    // settings on page 1 may have switched the language after this page was built.
    page3 = new QZStStartSettingsPage(generationMask,
                                      labels("Fill each fields to configure the test script generation settings for "
                                             "each component under test."),
                                      this, "page3");
    addPage(page3, labels(" Test Script Generation Settings - Step 3 / 5"));
}

// The numbers in the page names are not step numbers: page6 is step 4 and page7 is step 5.
void QZStUnitTestingWizard::setupPage6()
{
    page6 = new QZSummaryPage(
        labels("Click the Next button to create one or more test scripts with the following characteristics."), false,
        this, "page6");
    addPage(page6, labels(" Summary - Step 4 / 5"));
}

void QZStUnitTestingWizard::setupPage7()
{
    page7 = new QZGenerationResultPage(
        labels("Once the test scripts have been successfully generated, click the Finish button to create the "
               "associated test nodes in the Project Browser.\nIf there are errors, ensure that settings on this "
               "page are correct."),
        this, "page7");
    addPage(page7, labels(" Test Generation Result - Step 5 / 5"));
}

// --- Navigation ---

void QZStUnitTestingWizard::showPage(QWidget* page)
{
    // The base class switches the page first; the Generate button and the preference are then
    // adjusted to the page that is shown.
    QZWizard::showPage(page);
    if (page && page == page2) {
        generateButton()->show();
        // Ends the period in which nextPage1() holds automatic tagging off.
        if (QZStProjectPrefGeneral* general = generalPreferences())
            general->setAutotag(analyseFiles);
    } else {
        generateButton()->hide();
    }
}

// Hands over to the page's own method, which moves on through QZWizard::next() when its checks
// succeed. For page 1 that move can come much later, at the end of an analysis or metric run. The
// result page has no entry, as Finish ends the wizard there.
void QZStUnitTestingWizard::next()
{
    QWidget* current = currentPage();
    if (!current)
        return;
    if (current == page1)
        nextPage1();
    else if (current == page2)
        nextPage2();
    else if (current == page3)
        nextPage3();
    else if (current == page6)
        nextPage6();
}

void QZStUnitTestingWizard::back()
{
    // Without a current page there is nothing to leave. Below, a refused question returns before
    // the base class moves, so selection and settings stay.
    QWidget* current = currentPage();
    if (!current)
        return;
    if (current == page2) {
        const int answer = QZMessageBox::warning(
            this, true, hostCaption(),
            wiz("Going back on the previous page will remove your selection.\n Do you want to continue?"),
            QZMessageBox::Ok | QZMessageBox::Default, QZMessageBox::Cancel | QZMessageBox::Escape);
        if (answer != QZMessageBox::Ok)
            return;
    } else if (current == page3) {
        const int answer = QZMessageBox::warning(
            this, true, hostCaption(),
            wiz("Going back on the previous page will clear your settings for the script generation.\n Do you "
                "want to continue?"),
            QZMessageBox::Ok | QZMessageBox::Default, QZMessageBox::Cancel | QZMessageBox::Escape);
        if (answer != QZMessageBox::Ok)
            return;
    } else if (current == page6) {
        // generateOtlNames() replaced default script names by paths built from the group node's
        // name. Going back restores the default, so a new name takes effect: Test.zod is not kept
        // when the user renames the node to Stack. A script name the user entered himself differs
        // from the remembered default and is left alone.
        if (singleModeChosen() && language == 2 && !startComponentTestingList.isEmpty()) {
            QZStStartComponentTesting* first = startComponentTestingList.first();
            if (zodScriptName == QLatin1String("<default>"))
                first->zodName.init(QStringLiteral("<default>"), false);
            if (zocScriptName == QLatin1String("<default>"))
                first->zocName.init(QStringLiteral("<default>"), false);
        }
    } else if (current == page7) {
        if (language == 8) {
            // Only a harness directory this run made is purged: one the user had stays whole.
            const QString dir = QDir::cleanPath(outputDirName(groupNode));
            // A failed removal is reported and nothing more; the wizard still goes back
            // afterwards.
            if (!purgeMadeDirectory(_madeDirs, dir)) {
                QZMessageBox::warning(this, true, hostCaption(),
                                      wiz("%1\n\nUnable to remove this directory for the generated test harness.",
                                          "%1 is the path of the directory for the generated test harness")
                                          .arg(dir));
            }
        }
    }
    QZWizard::back();
}

void QZStUnitTestingWizard::nextEnabled(bool enable)
{
    QWidget* current = currentPage();
    if (!current)
        return;
    // The argument is ignored for page 1: Next depends on the list and on the running analysis,
    // and both are read anew here. For page 3 the argument is the page's own verdict on its
    // fields.
    if (current == page1) {
        Q_UNUSED(enable);
        setNextEnabled(page1, !filesBox->getList().isEmpty() && !_sourceAnalyse);
        _noSource->setVisible(filesBox->getList().isEmpty() && !_sourceAnalyse);
    } else if (current == page3) {
        setNextEnabled(page3, enable);
    }
}

void QZStUnitTestingWizard::nextEnabled()
{
    // The signal of page 2 has no argument, so the state is worked out from the ticked rows. One
    // ticked row is enough to enable both Next and Generate; with none, both are off.
    if (!page2)
        return;
    setNextEnabled(page2, false);
    generateButton()->setEnabled(false);
    QList<QZStCheckTestedTagItem*> rows;
    page2->getItems(rows, true);
    if (!rows.isEmpty()) {
        setNextEnabled(page2, true);
        generateButton()->setEnabled(true);
    }
}

void QZStUnitTestingWizard::nextPage2()
{
    // generate() takes pages 3 and 6 out of the wizard. They return at index 2 and 3, page 3
    // first, because index 3 is right for the summary once index 2 is filled again.
    if (indexOf(page3) < 0)
        insertPage(page3, labels(" Test Script Generation Settings - Step 3 / 5"), 2);
    if (indexOf(page6) < 0)
        insertPage(page6, labels(" Summary - Step 4 / 5"), 3);
    {
        // The wait cursor lives as long as this inner block and is gone before page 3 is shown.
        QZStWaitCursor wait;
        // Removes activities and test nodes of an earlier visit first; otherwise their names would
        // still be in the project when createDatis() collects the names in use.
        deleteDatis();
        // Comes before createDatis(), which asks typicalMode() about page 3's data when it
        // prepares Ada activities.
        page3->clearGenData();
        // Both sets are made in advance, as the user picks the creation mode on page 3 and may
        // change it there. The set not chosen stays in _passActivities and is cleaned up from
        // there.
        const QZStStartComponentTestingList single = createDatis(true);
        const QZStStartComponentTestingList multiple = createDatis(false);
        page3->setNodeName(groupNode->name());
        page3->setSingleList(single);
        page3->setMultipleList(multiple);
        page3->setNode(singleModeChosen() ? single : multiple);
    }
    QZWizard::next();
}

// A node name also serves as a directory name. "a/b" and ".." are refused in every language, "my
// test" in Java alone because of the blank. The text for the message is filled in whether or not
// the name passes.
bool QZStUnitTestingWizard::acceptableNodeName(const QString& name, unsigned language, QString* shown)
{
    // Has to name the same characters as the Java text given to the user just below.
    static const QString javaRefused = QStringLiteral(" \\/+*?~|,:\"'`");
    if (shown)
        *shown = language == 8 ? QStringLiteral("[\\ /+*?~|, :\"'`]") : QStringLiteral("[\\ / . ..]");
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return false;
    if (language == 8)
        for (QChar ch : name)
            if (javaRefused.contains(ch))
                return false;
    return true;
}

// Element names may hold characters that acceptableNodeName() refuses: a C++ operator/ becomes
// operator_, so the proposed node name is usable as a directory.
QString QZStUnitTestingWizard::safeBaseName(const QString& base)
{
    QString out = base;
    out.replace(QLatin1Char('/'), QLatin1Char('_'));
    out.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return out;
}

void QZStUnitTestingWizard::nextPage3()
{
    if (!groupNode)
        return;
    // Transfers the page's fields first, so that the name and the two activity lists read below
    // are the ones the user sees.
    page3->commit();
    const QString newName = page3->getNodeName();
    const QString oldName = groupNode->name();
    // The group node gives up its name during the check, so that keeping the present name is not
    // reported as a duplicate. Each refusal below has to put the old name back before it returns.
    groupNode->setName(QString());

    QString shown;
    if (!acceptableNodeName(newName, language, &shown)) {
        QZMessageBox::warning(this, true, hostCaption(),
                              wiz("The name of the created node cannot contain one of the following characters:")
                                  + QStringLiteral("\n\n\t") + shown);
        // Without this the group node would stay nameless while the user corrects the field.
        groupNode->setName(oldName);
        return;
    }
    QList<QZStData*> nodes;
    // Searches the whole project at all depths, not just the siblings of the group node.
    collectNodes(project, nodes);
    for (QZStData* d : nodes) {
        QZStData* parent = d->parent();
        // The group node's name is empty at this point, so this passes over its direct children.
        // In C++ and Java the single test node bears the group's name; without this line, keeping
        // the proposed name "Test" would collide with the wizard's own node.
        if (parent && parent->inherits("QZStNode") && parent->name() == groupNode->name())
            continue;
        if (d->name() == newName) {
            QZMessageBox::warning(
                this, true, hostCaption(),
                wiz("%1\n\nA node already exists with this name in your project \"%2\".\nPlease enter another name.",
                    "%1 is the test node name written by the user, %2 is the name of the current project")
                    .arg(newName, project->name()));
            groupNode->setName(oldName);
            return;
        }
    }
    groupNode->setName(newName);
    // From here on the chosen list alone drives summary, generation and finish.
    startComponentTestingList = singleModeChosen() ? page3->singleList() : page3->multipleList();
    // Follows setName(), because the script paths are built from the group node's new name. The
    // single mode of C++ has exactly one activity, the one that receives them.
    if (singleModeChosen() && language == 2)
        generateOtlNames();
    fillSummaryPage();
    QZWizard::next();
}

// Edits the group node's configuration. The file list is rebuilt when the accepted settings lead
// to another language; other changes need no rebuild here.
void QZStUnitTestingWizard::testSettings()
{
    QZStSettingsDialog dialog(this, "settings", true);
    dialog.resize(640, 480);
    dialog.setNode(groupNode);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QZStConfiguration* c = groupNode->currentConfiguration();
    if (c && c->languageType() != language) {
        setupEnvironment();
        updatePage1();
        // updatePage1() may have started a new analysis, in which case Next must wait for it
        // again.
        setNextEnabled(page1, !filesBox->getList().isEmpty() && !_sourceAnalyse);
    }
}

// Works on the project, not on the group node; neither the file list nor the language is read
// again afterwards.
void QZStUnitTestingWizard::projectSettings()
{
    QZStSettingsDialog dialog(this, "settings", true);
    dialog.resize(640, 480);
    dialog.setNode(project);
    dialog.exec();
}

void QZStUnitTestingWizard::settings()
{
    QZStSettingsDialog dialog(this, "settings", true);
    dialog.resize(640, 480);
    dialog.setNode(groupNode);
    // The same activities run again with the new settings. The log is emptied first, so that it
    // shows the latest run alone.
    if (dialog.exec() == QDialog::Accepted && currentPage() == page7) {
        page7->logText->clear();
        generateScript();
    }
}

void QZStUnitTestingWizard::help()
{
    qCDebug(gravikWizardLog, "QZStUnitTestingWizard::help called.");
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#activity-component-testing"), 3, 1);
}

void QZStUnitTestingWizard::cancel()
{
    // The pointer is cleared at the end, which makes a second call harmless and tells the
    // destructor that the node is gone.
    if (!groupNode)
        return;
    // The activities go first: they point at the test nodes under the group node.
    deletePassActivities();
    // Page 3 was given both activity lists and would otherwise keep pointers to deleted
    // activities.
    if (page3) {
        page3->setSingleList(QZStStartComponentTestingList());
        page3->setMultipleList(QZStStartComponentTestingList());
    }
    delete groupNode;
    groupNode = nullptr;
}

// --- Step 1: files, tagging and metrics ---

QStringList QZStUnitTestingWizard::projectFiles()
{
    QStringList out;
    if (!project)
        return out;
    // Chooses from the project's files those worth offering for the current language; an empty
    // result makes the hint on page 1 appear.
    for (QZStFile* f : project->files()) {
        const int lang = f->language();
        bool take = false;
        // Files of the wizard's language are taken, except Java files whose qualifier is exactly
        // 0x10000.
        if (unsigned(lang) == language) {
            take = language != 8 || f->qualifier() != 0x10000;
        } else if (QZStFile::fileType(f->fileKey()) == QZStFile::HeaderFiles) {
            // A header recorded under another language is judged by its content. With a class in
            // it, it is offered for C++ but not for C; without one, the reverse. If it still needs
            // an update its classes are not reliable yet, so both languages offer it. Ada and Java
            // take it as it is.
            switch (language) {
            case 2:
                take = f->needUpdate() || !f->classes(true, true).isEmpty();
                break;
            case 1:
                take = f->needUpdate() || f->classes(true, true).isEmpty();
                break;
            case 4:
            case 8:
                take = true;
                break;
            default:
                break;
            }
        }
        if (take)
            out << f->absolutePath();
    }
    return out;
}

void QZStUnitTestingWizard::updatePage1()
{
    filesBox->setFilters(fileFilters);
    filesBox->setList(projectFiles());
    // One step 1 analysis at a time: a run already going is left to finish, and its end reads the
    // project's files again.
    if (!_sourceAnalyse)
        analyseStaleSources();
    // While an analysis runs the list may still grow, so the hint that there are no sources is
    // held back.
    _noSource->setVisible(filesBox->getList().isEmpty() && !_sourceAnalyse);
}

void QZStUnitTestingWizard::analyseStaleSources()
{
    // Without a root folder there is no object view to complete.
    if (!project || !project->rootFolder())
        return;
    // The sources of the project's nodes that its object view does not hold yet.
    QStringList missing;
    // Keeps source nodes whose file exists on disk and is not yet in the object view. A path used
    // by two nodes is listed once.
    for (QZStData* d : project->childrenOfClass("QZStNodeSource", true)) {
        auto* source = qobject_cast<QZStNodeFileRef*>(d);
        const QString path = source ? source->absolutePath() : QString();
        if (!path.isEmpty() && QFileInfo::exists(path) && !project->file(path) && !missing.contains(path))
            missing << path;
    }
    QList<QZStFile*> stale;
    // The returned list is filtered again: a file counts if it was asked for here and still needs
    // an analysis.
    for (QZStFile* f : project->addFiles(missing))
        if (missing.contains(f->absolutePath()) && f->needUpdate())
            stale << f;
    // _sourceAnalyse stays null in this case, so Next is not held back.
    if (stale.isEmpty())
        return;
    auto* analyse = new QZStFileAnalyse(stale, true, true, false, this, "step 1 analyse");
    // Stored before start(), because its being set is what keeps Next off.
    _sourceAnalyse = analyse;
    if (QZStRootFolder* root = project->rootFolder()) {
        // Passes start and end on to the root folder's own signals, so that whatever listens there
        // learns of this tagging as well.
        connect(analyse, SIGNAL(analyseStart()), root, SIGNAL(taggingStarted()));
        connect(analyse, SIGNAL(analyseFinished()), root, SIGNAL(taggingTerminated()));
    }
    // Queued, so the slot runs from the event loop and not inside the analysis's own signal. Even
    // an analysis that ends within start() reports back after the calling setup code is done.
    connect(analyse, &QZStFileAnalyse::analyseFinished, this, &QZStUnitTestingWizard::sourcesAnalysed,
            Qt::QueuedConnection);
    analyse->start();
}

void QZStUnitTestingWizard::sourcesAnalysed()
{
    // Cleared before the list is refilled, since nextEnabled() reads it as "still running" and
    // would keep Next off.
    _sourceAnalyse = nullptr;
    // Files added by hand meanwhile stay.
    QStringList list = filesBox->getList();
    // Adds what the analysis brought without repeating paths already listed: with a.c and b.c in
    // the box and b.c and c.c in the project, c.c alone is appended.
    for (const QString& path : projectFiles())
        if (!list.contains(path))
            list << path;
    filesBox->setList(list);
    _noSource->setVisible(list.isEmpty());
    setNextEnabled(page1, !list.isEmpty());
}

void QZStUnitTestingWizard::nextPage1()
{
    // The chosen files are analysed below; step 1's analysis of the others ends here.
    if (_sourceAnalyse) {
        // Disconnected before deletion, so that a late result cannot refill the list of a page the
        // user has left.
        disconnect(_sourceAnalyse, nullptr, this, nullptr);
        delete _sourceAnalyse.data();
    }
    page2->setDesc(labels(metricsCheckBox->isChecked() ? stepDescription2Metrics : stepDescription2));
    page2->clear();
    // Buttons stay off until updateTagSelector() or metricsComputed() has filled page 2; a second
    // Next in between would start the work twice.
    setButtonsEnabled(false);
    // metricsComputed() can show this console's text as the message of the run, so output of
    // earlier runs is removed now.
    if (StudioInterface* host = QZStData::studioIFace())
        if (QZStOutputWidget* second = host->secondConsole())
            second->clear();
    QStringList paths = filesBox->getList();
    // Sorting fixes the order of the rows on page 2, and with it which file a shared unit is
    // listed under.
    paths.sort(Qt::CaseSensitive);
    // These containers hold pointers to rows of the page 2 lists, which page2->clear() has just
    // emptied, so they are emptied along with them.
    fileList.clear();
    fileItemList.clear();
    unitItemMap.clear();
    fileList = project->addFiles(paths);
    // analyseFiles carries the user's choice while the preference itself is off, until page 2 is
    // shown or the wizard is destroyed.
    if (QZStProjectPrefGeneral* general = generalPreferences()) {
        analyseFiles = analyseFiles && general->autotag();
        general->setAutotag(false);
    }
    // With an analysis this method returns at once, and page 2 appears when the end of the run
    // calls updateTagSelector(). Without one the rows are built directly from what the project
    // already knows.
    if (analyseFiles) {
        auto* analyse = new QZStFileAnalyse(fileList, true, true, false, this, "analyse");
        _analyse = analyse;
        if (QZStRootFolder* root = project->rootFolder()) {
            connect(analyse, SIGNAL(analyseStart()), root, SIGNAL(taggingStarted()));
            connect(analyse, SIGNAL(analyseFinished()), root, SIGNAL(taggingTerminated()));
        }
        connect(analyse, &QZStFileAnalyse::analyseFinished, this, &QZStUnitTestingWizard::updateTagSelector);
        analyse->start();
    } else {
        updateTagSelector();
    }
}

// Builds the rows of page 2 from the analysed files: one row per file, plus the testable units
// found in it and, for C and C++, in the files it depends on. It then either moves on or leaves
// that to the metric run.
void QZStUnitTestingWizard::updateTagSelector()
{
    QZStConfiguration* c = groupNode->currentConfiguration();
    QStringList incdirs = c ? c->property(QStringLiteral("ge_user_incdir")).toStringList() : QStringList();
    _fileKeys.clear();
    // Shared by all files of the loop: a unit from a header that both a.c and b.c include gets one
    // row, under a.c, which comes first.
    QList<QZStATag*> listed;
    const auto listUnit = [&](QZStATag* unit, QZStFile* in, QList<QZStCheckTestedTagItem*>& rows, bool withChildren) {
        if (listed.contains(unit))
            return;
        // Elements that are not tested tags have no row and are passed over silently.
        auto* tested = qobject_cast<QZStTestedTag*>(unit);
        if (!tested)
            return;
        QZStCheckTestedTagItem* row;
        // Classes get a row that can unfold to their children; functions, packages and structures
        // get a plain one.
        if (withChildren) {
            auto* child = new QZStCheckChildTestedTagItem(page2->unitListView, tested, false);
            child->buildChilds(false);
            row = child;
        } else {
            row = new QZStCheckTestedTagItem(page2->unitListView, tested, false);
        }
        // The second column names the file the unit comes from, which for a dependency is not the
        // file chosen on page 1.
        row->setText(1, in->name());
        rows << row;
        listed << unit;
    };
    for (QZStFile* f : fileList) {
        _fileKeys << f->fileKey();
        fileItemList << new QZStCheckTestedTagItem(page2->fileListView, f, false);
        // For C and Ada the directory of each file joins the include directories of the group
        // node's configuration. It is compared in absolute and in relative form, and the list
        // grows within the loop, so two files of one directory add a single entry.
        if (language == 1 || language == 4) {
            const QString dir = QFileInfo(f->absolutePath()).absolutePath();
            const QString rel = groupNode->determineRelativePathFile(dir);
            bool known = false;
            for (const QString& inc : incdirs)
                if (QZStFile::isEqualKeys(inc, dir) || QZStFile::isEqualKeys(inc, rel))
                    known = true;
            if (!known && c) {
                incdirs << rel;
                c->setProperty(QStringLiteral("ge_user_incdir"), incdirs);
            }
        }
        QList<QZStCheckTestedTagItem*> rows;
        QList<QZStFile*> deps;
        // Dependencies are registered in the root folder's dependency folder, which yields file
        // objects whose units can be listed like those of the chosen file.
        if ((language == 1 || language == 2) && project->rootFolder() && !f->dependencies().isEmpty())
            deps = project->rootFolder()->dependencyFolder()->addFiles(f->dependencies(), true);
        switch (language) {
        case 8:
            for (QZStATag* t : f->classes(true, true))
                if (t->isDirectlyTestable() && !(t->qualifier() & 0x20))
                    listUnit(t, f, rows, true);
            break;
        case 2: {
            // The file itself comes first, so a unit found both there and in a dependency is
            // listed under the file.
            QList<QZStFile*> all{f};
            all << deps;
            for (QZStFile* from : all) {
                for (QZStATag* t : from->classes(true, true))
                    if (t->isDirectlyTestable())
                        listUnit(t, from, rows, true);
                // Structures are listed without the test for direct testability that classes have
                // to pass.
                for (QZStATag* t : from->structures(false))
                    listUnit(t, from, rows, false);
            }
            break;
        }
        case 4:
            for (QZStATag* t : f->packages(false))
                listUnit(t, f, rows, false);
            break;
        case 1:
            // The file's own functions need qualifier bit 0x100; functions of its dependencies are
            // taken unless bit 0x80 is set.
            for (QZStATag* t : f->functions(false))
                if (t->qualifier() & 0x100)
                    listUnit(t, f, rows, false);
            for (QZStFile* dep : deps)
                for (QZStATag* t : dep->functions(false))
                    if (!(t->qualifier() & 0x80))
                        listUnit(t, dep, rows, false);
            break;
        default:
            break;
        }
        // Stored even when no unit was found; metricsComputed() later uses the file key to find
        // the metrics for these rows.
        unitItemMap.insert(f->fileKey(), rows);
        qCDebug(gravikWizardLog, "[%s]metOpti has %d elements", qPrintable(f->fileKey()), int(rows.size()));
    }
    // The metric run reports back through a signal, so everything after this block is done by
    // metricsComputed() instead. A change to one of the two endings usually concerns the other.
    if (metricsCheckBox->isChecked()) {
        delete metricManager;
        metricManager = new QZStMetricManager(_fileKeys, groupNode, true, false);
        connect(metricManager, &QZStMetricManager::computeMetricFinished, this,
                &QZStUnitTestingWizard::metricsComputed);
        metricManager->start();
        return;
    }
    setButtonsEnabled(true);
    page2->updatePage(int(language), false, analyseFiles);
    nextEnabled();
    // The language may have changed since page 3 was built, so it receives the current mask before
    // it can be reached.
    page3->setMask(generationMask);
    QZWizard::next();
}

void QZStUnitTestingWizard::metricsComputed()
{
    // The manager lives on after this run; without the disconnect, a later finish of the same
    // manager would move the wizard forward again.
    disconnect(metricManager, &QZStMetricManager::computeMetricFinished, this,
               &QZStUnitTestingWizard::metricsComputed);
    bool success = true;
    {
        QZStWaitCursor wait;
        const QMap<QString, QStringList> files = metricManager->metricFilesMap();
        // A file without metrics yields an empty list from value(), so its columns are filled from
        // nothing instead of failing.
        for (QZStCheckTestedTagItem* row : fileItemList)
            if (row->tag)
                page2->fillFileMetricColumn(row, files.value(row->tag->fileKey()));
        // The lookup uses the key of the chosen file, not of the file that defines the unit, so a
        // function from a header gets the metrics stored for the source that brought it in.
        for (auto it = unitItemMap.constBegin(); it != unitItemMap.constEnd(); ++it)
            for (QZStCheckTestedTagItem* row : it.value())
                if (row->tag)
                    page2->fillUnitMetricColumn(row, files.value(it.key()));
        success = metricManager->allComputed;
    }
    setButtonsEnabled(true);
    page2->updatePage(int(language), metricsCheckBox->isChecked(), analyseFiles);
    nextEnabled();
    page3->setMask(generationMask);
    // With all values computed there is nothing to ask. Otherwise page 2 is ready, but the user
    // decides whether to go there.
    if (success) {
        QZWizard::next();
        return;
    }
    QMessageBox box(QMessageBox::Warning, hostCaption(),
                    wiz("At least one static metric value was badly generated.\nTo correct this, please change the "
                        "configuration settings on this page.\nDo you want to continue ?"),
                    QMessageBox::NoButton, this);
    QPushButton* ok = box.addButton(wiz("OK"), QMessageBox::AcceptRole);
    QPushButton* correct = box.addButton(wiz("Correct"), QMessageBox::RejectRole);
    QPushButton* display = box.addButton(wiz("Display message"), QMessageBox::ActionRole);
    box.setDefaultButton(ok);
    // Escape and closing the box count as Correct, which leaves the user on page 1 to change
    // settings.
    box.setEscapeButton(correct);
    box.exec();
    if (box.clickedButton() == ok) {
        QZWizard::next();
        return;
    }
    // Anything but the display button ends here without moving on; the display button opens the
    // message and asks once more.
    if (box.clickedButton() != display)
        return;
    QDialog message(this);
    message.setObjectName(QStringLiteral("message"));
    message.setWindowTitle(wiz("Message"));
    message.resize(500, 400);
    if (StudioInterface* host = QZStData::studioIFace())
        message.setWindowIcon(host->windowIcon());
    auto* layout = new QVBoxLayout(&message);
    auto* text = new QTextEdit(&message);
    text->setReadOnly(true);
    // Shows what the second console collected since nextPage1() cleared it; without a host or
    // console the text stays empty.
    if (StudioInterface* host = QZStData::studioIFace())
        if (QZStOutputWidget* second = host->secondConsole())
            text->setPlainText(second->toPlainText());
    layout->addWidget(text);
    layout->addSpacing(10);
    auto* line = new QFrame(&message);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addSpacing(10);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cont = new QPushButton(wiz("C&ontinue"), &message);
    cont->setObjectName(QStringLiteral("continue"));
    auto* corr = new QPushButton(wiz("&Correct"), &message);
    corr->setObjectName(QStringLiteral("correct"));
    row->addWidget(cont);
    row->addSpacing(10);
    row->addWidget(corr);
    row->addStretch();
    layout->addLayout(row);
    connect(cont, &QPushButton::clicked, &message, &QDialog::accept);
    connect(corr, &QPushButton::clicked, &message, &QDialog::reject);
    cont->setFocus();
    // Continue closes the dialog as accepted and goes to page 2; Correct, Escape or closing the
    // window stays on page 1.
    if (message.exec() == QDialog::Accepted)
        QZWizard::next();
}

// --- Test nodes and activities ---

bool QZStUnitTestingWizard::typicalMode() const
{
    // Mode 0 is the typical one. Without page 3 or its data the answer is false.
    return page3 && page3->generalData() && page3->generalData()->testMode.value() == 0;
}

bool QZStUnitTestingWizard::singleModeChosen() const
{
    // Mode 0 puts the selection into as few nodes as the language allows; other values, or missing
    // data, mean one node for each ticked row.
    return page3 && page3->generalData() && page3->generalData()->nodeCreationMode.value() == 0;
}

// C and Ada share the unit testing node. The node goes after the group node's last child, so nodes
// keep the order of the ticked rows.
QZStNodeTest* QZStUnitTestingWizard::makeTestNode(const QString& name)
{
    switch (language) {
    case 2:
        return new QZStNodeObjectTesting(name, groupNode, groupNode->last());
    case 8:
        return new QZStNodeJavaTesting(name, groupNode, groupNode->last());
    default:
        return new QZStNodeUnitTesting(name, groupNode, groupNode->last());
    }
}

namespace {

// The start activity of the language over one element or a list of them.
template <class Elements>
QZStStartComponentTesting* newActivity(unsigned language, const Elements& elements, QZStNodeTest* node)
{
    // The activity type has to fit the node type that makeTestNode() creates for the same
    // language; a new language needs a case in both.
    switch (language) {
    case 2:
        return new QZStStartObjectTesting(elements, node, nullptr);
    case 8:
        return new QZStStartJavaTesting(elements, node, nullptr);
    default:
        return new QZStStartUnitTesting(elements, node, nullptr);
    }
}

} // namespace

// Every activity is made through this method or its list variant, which record it. _passActivities
// is the list used for deletion, and _passNodes lets finish() find the node of an activity that
// was not chosen.
QZStStartComponentTesting* QZStUnitTestingWizard::makeActivity(QZStATag* tag, QZStNodeTest* node)
{
    QZStStartComponentTesting* a = newActivity(language, tag, node);
    _passActivities << a;
    _passNodes.insert(a, node);
    return a;
}

// One activity over several elements, used where units of a file or a whole selection share a test
// node.
QZStStartComponentTesting* QZStUnitTestingWizard::makeActivity(const QList<QZStATag*>& tags, QZStNodeTest* node)
{
    QZStStartComponentTesting* a = newActivity(language, tags, node);
    _passActivities << a;
    _passNodes.insert(a, node);
    return a;
}

void QZStUnitTestingWizard::adaFileStep(QZStATag* element, QZStStartComponentTesting* activity)
{
    // Adds the other half of an Ada unit in typical mode: a specification brings the file's source
    // files along, a body its header files.
    if (!typicalMode() || !element)
        return;
    // completeSuffix() returns everything after the first dot, so "stack.child.ads" gives
    // "child.ads". That is why the tests below look for the ending inside the text instead of
    // comparing for equality.
    const QString ext = QFileInfo(element->absolutePath()).completeSuffix();
    QZStFile* file = element->file();
    if (ext.contains(QLatin1String("ads"), Qt::CaseInsensitive)) {
        if (file)
            activity->additionalFiles.init(file->sourceFiles(), false);
    } else if (ext.contains(QLatin1String("adb"), Qt::CaseInsensitive)) {
        if (file)
            activity->additionalFiles.init(file->headerFiles(), false);
    }
}

void QZStUnitTestingWizard::j2meStep(QZStStartComponentTesting* activity)
{
    // The cast gives null for activities of other languages, which are left untouched. Without a
    // configuration the restriction is switched off.
    auto* java = qobject_cast<QZStStartJavaTesting*>(activity);
    QZStConfiguration* c = groupNode->currentConfiguration();
    if (java)
        java->setj2meRestriction(c ? c->property(QStringLiteral("j2meRestriction")).toBool() : false);
}

// Turns the ticked rows into activities with their test nodes. In multiple mode each row gives one
// activity; in single mode C and Ada give one for each file, the other languages one for
// everything. It adds to what exists, so callers run deleteDatis() before a new pass.
QZStStartComponentTestingList QZStUnitTestingWizard::createDatis(bool single)
{
    QZStStartComponentTestingList result;
    QList<QZStCheckTestedTagItem*> rows;
    page2->getItems(rows, true);
    // The project's node names gathered once for the pass; each name given joins them.
    QSet<QString> names = nodeNames(project);
    if (!single) {
        for (QZStCheckTestedTagItem* row : rows) {
            QZStATag* element = row->tag;
            if (!element)
                continue;
            // A file's node is named after the part before the first dot, so calc.v2.c proposes
            // "calc"; other elements use their own name with the separators replaced.
            const QString base = qobject_cast<QZStFile*>(element)
                ? QFileInfo(element->absolutePath()).fileName().section(QLatin1Char('.'), 0, 0)
                : safeBaseName(element->name());
            const QString name = generateNodeName(base, names);
            QZStNodeTest* node = makeTestNode(name);
            QZStStartComponentTesting* a = makeActivity(element, node);
            if (language == 4)
                adaFileStep(element, a);
            if (language == 8)
                j2meStep(a);
            result << a;
            tagMap.insert(name, element);
        }
        return result;
    }
    // Rows of one file are merged. With add() and sub() of calc.c ticked, the result is one node
    // "calc" with an activity over both functions.
    if (language == 1 || language == 4) {
        // The ticked units of each file, in the list's order.
        QHash<QString, QList<QZStATag*>> unitsOf;
        // File rows are left out of the groups, so a file ticked together with some of its units
        // is tested through those units.
        for (QZStCheckTestedTagItem* r : rows)
            if (r->tag && qstrcmp(r->tag->metaObject()->className(), "QZStFile") != 0)
                unitsOf[r->tag->absolutePath()] << r->tag;
        QSet<QString> handled;
        for (QZStCheckTestedTagItem* row : rows) {
            QZStATag* element = row->tag;
            if (!element)
                continue;
            const QString path = element->absolutePath();
            // The first row of a path has already taken in all units of that path, so its later
            // rows are skipped.
            if (handled.contains(path))
                continue;
            handled.insert(path);
            const QString name =
                generateNodeName(QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0), names);
            const QList<QZStATag*> units = unitsOf.value(path);
            QZStNodeTest* node = makeTestNode(name);
            QZStFile* file = qobject_cast<QZStFile*>(element) ? static_cast<QZStFile*>(element) : element->file();
            // An empty group means that the file alone was ticked, and then the file as a whole is
            // the element under test.
            QZStStartComponentTesting* a =
                units.isEmpty() ? makeActivity(static_cast<QZStATag*>(file), node) : makeActivity(units, node);
            if (language == 4)
                adaFileStep(element, a);
            result << a;
            tagMap.insert(name, file);
        }
        return result;
    }
    QList<QZStATag*> elements;
    QSet<QZStATag*> listed;
    // An element may have a row in more than one place; it enters the common activity once, in the
    // order of the rows.
    for (QZStCheckTestedTagItem* row : rows)
        if (row->tag && !listed.contains(row->tag)) {
            listed.insert(row->tag);
            elements << row->tag;
        }
    // Takes the group node's name without looking for a free one. nextPage3() allows for this
    // double name, and finish() puts this node in the group node's place.
    QZStNodeTest* node = makeTestNode(groupNode->name());
    QZStStartComponentTesting* a = makeActivity(elements, node);
    if (language == 8)
        j2meStep(a);
    result << a;
    return result;
}

// --- Summary ---

namespace {

// Joins the file names without their directories and closes with a full stop: "/a/x.c" and
// "/b/y.c" give "x.c, y.c.". An empty list gives an empty text, which activityBlock() replaces by
// its "no file" text. Names are escaped because the result is set as HTML.
QString fileListText(const QStringList& list)
{
    QString out;
    for (int i = 0; i < list.size(); ++i) {
        out += QFileInfo(list.at(i)).fileName().toHtmlEscaped();
        out += i + 1 < list.size()
            ? html(", ", "This is the separator between each elements in the displayed list")
            : html(".", "This character marks the end of the line.");
    }
    return out;
}

// Like fileListText(), but for plain names: nothing is cut off and no full stop follows.
QString nameListText(const QStringList& list)
{
    QString out;
    for (int i = 0; i < list.size(); ++i) {
        out += list.at(i).toHtmlEscaped();
        if (i + 1 < list.size())
            out += html(", ", "This is the separator between each elements in the displayed list");
    }
    return out;
}

// Removes the last blank and what follows it: "push 1" becomes "push". An entry without a blank
// stays whole.
QString cutAtLastBlank(const QString& entry)
{
    const int blank = entry.lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? entry : entry.left(blank);
}

} // namespace

// Assembles the HTML for one activity from its stored values. The inputs come as parameters,
// including the language and the headers, so the block does not depend on the state of a wizard
// page.
QString QZStUnitTestingWizard::activityBlock(QZStStartComponentTesting* a, unsigned language, bool fileLayout,
                                             const QString& componentHeader, const QString& filesHeader,
                                             const QString& noFile, bool servicesFallback)
{
    const QString testedLine = html("<p><font face=Comic Sans MS color=#001681>Tested files: </font>%1</p>",
                                    "%1 is the name of the tested file");
    const QString simulatedLine = html("<p><font face=Comic Sans MS color=#001681>Simulated files: </font>%1</p>",
                                       "%1 is the list of the simulated files");
    const QString additionalLine =
        html("<p><font face=Comic Sans MS color=#001681>Additional files: </font>%1</p></body></HTML>",
             "%1 is the list of the additional files");
    const QString integratedLabel = html("</p><p><font face=Comic Sans MS color=#001681>Integrated files: </font>");

    QString component, tested, simulated, integrated, additional;
    switch (language) {
    case 1:
    case 4:
        if (language == 1) {
            component = a->testedComponent.value().toHtmlEscaped();
            // With several functions under test the component may be empty; if the caller allows
            // it, the list of services stands in.
            if (component.isEmpty() && servicesFallback)
                component = nameListText(a->services.value());
            tested = QFileInfo(a->testedFile.value()).fileName().toHtmlEscaped();
        } else {
            // For Ada the component shown is the tested file's value, and the file name comes from
            // the element's own file. An activity without an element leaves the name empty.
            component = a->testedFile.value().toHtmlEscaped();
            QZStFile* f = a->tag ? a->tag->file() : nullptr;
            tested = f ? QFileInfo(f->fileKey()).fileName().toHtmlEscaped() : QString();
        }
        simulated = fileListText(a->simulatedFiles.value());
        integrated = fileListText(a->integratedFiles.value());
        additional = fileListText(a->additionalFiles.value());
        break;
    case 2:
    case 8: {
        QStringList names = a->classes.value();
        // Method entries follow the classes, each shortened by its last word.
        for (const QString& m : a->methods.value())
            names << cutAtLastBlank(m);
        component = nameListText(names);
        tested = fileListText(a->testedFiles.value());
        simulated = fileListText(a->simulatedFiles.value());
        integrated = fileListText(a->integratedFiles.value());
        break;
    }
    default:
        break;
    }
    // An empty text means an empty list, since fileListText() ends any other with a full stop.
    if (simulated.isEmpty())
        simulated = noFile;
    if (integrated.isEmpty())
        integrated = noFile;
    if (additional.isEmpty())
        additional = noFile;
    // For C and Ada the integrated files follow the simulated ones inside the same template, so
    // they must be joined before arg() runs.
    if (language == 1 || language == 4)
        simulated = simulated + integratedLabel + integrated;
    // Each template is filled by its own arg() call, so a "%1" within a file name put into one
    // cannot be taken for a placeholder of another.
    const QString header = componentHeader.arg(component);
    const QString testedText = testedLine.arg(tested);
    // C++ has no line for simulated files and shows its integrated files in the line for
    // additional ones; Java omits that last line.
    const QString simulatedText = language == 2 ? QString() : simulatedLine.arg(simulated);
    const QString additionalText = language == 8 ? QString() : additionalLine.arg(language == 2 ? integrated : additional);
    // In the file layout the header names the tested files itself, so the separate line for them
    // would repeat it.
    if (fileLayout)
        return filesHeader.arg(tested) + simulatedText + additionalText;
    return header + testedText + simulatedText + additionalText;
}

void QZStUnitTestingWizard::fillSummaryPage()
{
    page6->summaryText->clear();
    const QString noFile = html("No file selected.");
    const QString componentsHeader =
        html("<HTML><body><p><center><font face=Comic Sans MS color=#001681><b>Tested components: "
             "</b></font>%1</center></p>",
             "%1 is the name of the tested component");
    const QString filesHeader = html("<HTML><body><p><center><font face=Comic Sans MS color=#001681><b>Tested files: "
                                     "</b></font>%1</center></p>",
                                     "%1 is the name of the tested file");
    QString summary;
    bool fileLayout = false;
    for (QZStStartComponentTesting* a : startComponentTestingList) {
        // The cast gives null for other elements, and for an activity without one.
        if (qobject_cast<QZStFile*>(a->tag))
            fileLayout = true;
        summary += activityBlock(a, language, fileLayout, componentsHeader, filesHeader, noFile, true);
        summary += QStringLiteral("<HTML><body><hr width=\"50%\"></P></body></HTML>");
    }
    page6->summaryText->setHtml(summary);
    // Kept as it was given, because a text edit returns its content as markup of its own making
    // rather than the original text.
    _summaryHtml = summary;
}

// --- Generation and finish ---

void QZStUnitTestingWizard::nextPage6()
{
    // Java needs its harness directories before anything is generated. A failure or a refusal by
    // the user stops here, before the result page is shown.
    if (language == 8 && !createDir(startComponentTestingList))
        return;
    page7->logText->clear();
    // The result page is shown before the run starts, so the log and status are visible while the
    // activities write to them.
    QZWizard::next();
    generateScript();
}

bool QZStUnitTestingWizard::createDir(const QZStStartComponentTestingList& list)
{
    if (language != 8)
        return true;
    // The intermediate directory comes first; if it cannot be made, the harness directory is not
    // attempted.
    const QString intdir = intdirName(groupNode);
    int status = 0;
    if (!makeDirectory(_madeDirs, intdir, &status)) {
        QZMessageBox::critical(this, true, hostCaption(),
                               wiz("%1\n\nUnable to create this directory.", "%1 is the name of the directory to be created")
                                   .arg(intdir),
                               QZMessageBox::Ok);
        return false;
    }
    const QString outdir = outputDirName(groupNode);
    // Goes back after the message, since another node name leads to another directory.
    const auto failed = [this](const QString& dir, const char* comment) {
        QZMessageBox::critical(this, true, hostCaption(),
                               wiz("%1\n\nUnable to create this directory for the generated test harness.\nPlease "
                                   "enter another test node name.",
                                   comment)
                                   .arg(dir),
                               QZMessageBox::Ok);
        back();
    };
    // Asks before an existing directory is used; No or Escape ends the creation and leaves the
    // user where he is.
    const auto exists = [this](const QString& dir) {
        return QZMessageBox::warning(this, true, hostCaption(),
                                     wiz("%1\n\nThis directory for the generated test harness already exists.\nDo you "
                                         "want to continue?",
                                         "%1 is the name of the directory")
                                         .arg(dir),
                                     QZMessageBox::Yes | QZMessageBox::Default, QZMessageBox::No | QZMessageBox::Escape)
            == QZMessageBox::Yes;
    };
    // The status decides, not the return value: 0 means the directory was made now, 1 that it
    // could not be made, 2 that it was there already. Directories made now are noted in _madeDirs,
    // which back() consults before it purges.
    makeDirectory(_madeDirs, outdir, &status);
    if (status == 1) {
        failed(outdir, "%1 is the name of the created directory to be created");
        return false;
    }
    if (status == 2 && !exists(outdir))
        return false;
    for (QZStStartComponentTesting* a : list) {
        // A single activity uses the harness directory itself. With nodes A and B and the
        // directory /h/Test, the outputs go to /h/Test/A and /h/Test/B, and these subdirectories
        // are created in the same way.
        const QString dir = list.size() == 1 ? outdir : outdir + QDir::separator() + a->testNode->name();
        a->outputDirectory = dir;
        if (list.size() == 1)
            continue;
        makeDirectory(_madeDirs, dir, &status);
        if (status == 1) {
            failed(dir, "%1 is the name of the directory");
            return false;
        }
        if (status == 2 && !exists(dir))
            return false;
    }
    return true;
}

void QZStUnitTestingWizard::generateScript()
{
    page7->statusText->setText(wiz("Please wait during execution..."));
    page7->statusIcon->setPixmap(GETPIX("waiting_xpm", waiting_xpm));
    // Navigation and settings are locked during the run, because both could delete or restart the
    // activities that are being executed.
    setButtonsEnabled(false);
    page7->testSettingsButton->setEnabled(false);
    page7->projectSettingsButton->setEnabled(false);
    int passed = 0;
    bool allPassed = true;
    const bool typical = typicalMode();
    // Falls back to the default folder when page 3 has no data.
    const QString folder = page3 && page3->generalData() ? page3->generalData()->testFolder.value()
                                                         : QZStStartComponentTesting::defaultTestFolder();
    for (int i = 0; i < startComponentTestingList.size(); ++i) {
        QZStStartComponentTesting* a = startComponentTestingList.at(i);
        qCDebug(gravikWizardLog, " generateTestScript() for: %s", a->testNode ? qPrintable(a->testNode->name()) : "");
        if (i > 0) {
            page7->logText->append(QStringLiteral("<HTML><body><hr width=\"50%\"></P></body></HTML>"));
            // The rule stays with its own paragraph; the next log starts in a plain one.
            QTextCursor end(page7->logText->document());
            end.movePosition(QTextCursor::End);
            end.insertBlock(QTextBlockFormat(), QTextCharFormat());
        }
        // Output widget and test folder are set before generate(), which writes its messages and
        // files according to them.
        a->outputWidget = page7->logText;
        a->placeInTestFolder(folder);
        // The first failure ends the loop; later activities are not tried.
        if (!a->generate(typical)) {
            allPassed = false;
            break;
        }
        ++passed;
    }
    if (allPassed) {
        page7->statusText->setText(wiz("Script generation passed"));
        page7->statusIcon->setPixmap(GETPIX("good_xpm", good_xpm));
    } else {
        page7->statusText->setText(wiz("Script generation failed"));
        page7->statusIcon->setPixmap(GETPIX("bad_xpm", bad_xpm));
    }
    page7->testSettingsButton->setEnabled(true);
    page7->projectSettingsButton->setEnabled(true);
    setButtonsEnabled(true);
    // One success is enough for Finish: if the second of three activities fails, passed is 1, and
    // finish() creates nodes for the generated activity alone.
    setFinishEnabled(page7, passed > 0);
    // The page's flag may not have changed while setButtonsEnabled() enabled the button.
    finishButton()->setEnabled(passed > 0);
}

void QZStUnitTestingWizard::generate()
{
    if (!page2 || currentPage() != page2)
        return;
    // The shortcut from page 2 to the result leaves out settings and summary. Both pages are taken
    // out of the wizard, so Back from the result page returns to the selection; nextPage2()
    // inserts them again.
    removePage(page3);
    removePage(page6);
    deleteDatis();
    // The activities are made with the Typical mode in which they run.
    page3->clearGenData();
    page3->setNodeName(groupNode->name());
    // There is no choice of mode here: C and Ada get one node for each ticked row, the other
    // languages one common node.
    startComponentTestingList = (language == 1 || language == 4) ? createDatis(false) : createDatis(true);
    page3->setSingleList(QZStStartComponentTestingList());
    page3->setMultipleList(QZStStartComponentTestingList());
    page3->setNode(QZStStartComponentTestingList());
    // Has to be done here, as the call in nextPage3() is skipped on this path.
    if (language == 2)
        generateOtlNames();
    nextPage6();
}

void QZStUnitTestingWizard::generateOtlNames()
{
    if (startComponentTestingList.isEmpty())
        return;
    // Only the first activity is looked at: the callers come here for C++ with a single common
    // activity.
    QZStStartComponentTesting* a = startComponentTestingList.first();
    const QString folder = page3 && page3->generalData() ? page3->generalData()->testFolder.value()
                                                         : QZStStartComponentTesting::defaultTestFolder();
    QString dir = QZStStartComponentTesting::testFolderPath(groupNode, folder);
    // Without a test folder path the scripts go to the group node's own directory.
    if (dir.isEmpty())
        dir = groupNode->directory();
    const QString base = dir + QLatin1Char('/') + groupNode->name();
    // The value before the change is remembered, because back() uses it to tell a generated name
    // from one the user entered. For a group node "Test" in /p a default becomes a name based on
    // /p/Test.zod; any other value is kept.
    zodScriptName = a->zodName.value();
    if (zodScriptName == QLatin1String("<default>"))
        a->zodName = QZStStartComponentTesting::generateScriptFileName(base + QStringLiteral(".zod"));
    zocScriptName = a->zocName.value();
    if (zocScriptName == QLatin1String("<default>"))
        a->zocName = QZStStartComponentTesting::generateScriptFileName(base + QStringLiteral(".zoc"));
}

void QZStUnitTestingWizard::deletePassActivities()
{
    // Each activity of the pass once, chosen or not; the test nodes go with the group node.
    for (QZStStartComponentTesting* a : std::as_const(_passActivities))
        delete a;
    // All these containers refer to the activities just deleted. The chosen list is part of the
    // pass, so deleting through it as well would free activities twice.
    _passActivities.clear();
    _passNodes.clear();
    startComponentTestingList.clear();
    tagMap.clear();
}

void QZStUnitTestingWizard::deleteDatis()
{
    // Order matters: page 3 lets go of the lists, then the activities are deleted, then the test
    // nodes they point at. The group node itself stays, ready for the next pass.
    if (page3) {
        page3->setSingleList(QZStStartComponentTestingList());
        page3->setMultipleList(QZStStartComponentTestingList());
    }
    deletePassActivities();
    if (groupNode)
        groupNode->deleteChildren();
}

void QZStUnitTestingWizard::finish()
{
    showWaitDialog(wiz("Updating your project..."), false, false);
    setButtonsEnabled(false);
    qCDebug(gravikWizardLog, "QZStUnitTestingWizard::finish startComponentTestingList.count() = %d",
            int(startComponentTestingList.size()));
    // With one activity its test node replaces the group node. The settings were edited on the
    // group node, so their values are copied to the node before the group node goes.
    if (startComponentTestingList.size() == 1 && startComponentTestingList.first()->testNode) {
        QZStNodeTest* node = startComponentTestingList.first()->testNode;
        QZStConfiguration* from = groupNode->currentConfiguration();
        QZStConfiguration* to = node->currentConfiguration();
        if (from && to)
            *to = *from;
    }
    // Activities without a successful generation contribute no nodes.
    for (QZStStartComponentTesting* a : std::as_const(startComponentTestingList))
        if (a->generated)
            a->createNodes();
    // With several activities the group node stays as their common parent. Without exactly one
    // activity there is no single node to take its place.
    if (startComponentTestingList.size() != 1) {
        // The test nodes of the activities not chosen are not the project's.
        for (QZStStartComponentTesting* a : std::as_const(_passActivities)) {
            if (startComponentTestingList.contains(a))
                continue;
            QPointer<QZStNodeTest> node = _passNodes.value(a);
            // The guarded pointer is null if the node is already gone, and the parent check limits
            // the deletion to nodes still below the group node.
            if (node && node->parent() == groupNode)
                delete node.data();
        }
        // The node has been linked since construction. It is taken out and added again, so that it
        // is not linked twice and enters through addChild().
        if (groupNode->parent())
            groupNode->remove();
        project->addChild(groupNode, nullptr);
        // Tells the destructor that the group node now belongs to the project.
        finishedWithGroup = true;
    } else {
        // Fetched first, because deletePassActivities() below empties the list and deletes the
        // activity.
        QZStNodeTest* node = startComponentTestingList.first()->testNode;
        // Detached before the group node is deleted, since children left below it are deleted with
        // it.
        node->remove();
        // The node takes over the name the user confirmed for the group: in C a node "calc" in the
        // group "Test" ends up in the project as "Test".
        node->setName(groupNode->name());
        project->addChild(node, nullptr);
        // The activities point at nodes that go with the group node.
        deletePassActivities();
        delete groupNode;
        // Cleared so that neither cancel() nor the destructor deletes the node a second time.
        groupNode = nullptr;
    }
    closeWaitDialog();
    if (QZStProjectPrefGeneral* general = generalPreferences())
        general->setCalcmet(metricsCheckBox->isChecked());
}
