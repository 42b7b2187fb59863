/*
 * Guides the user through creating an application node for runtime analysis. The files chosen on
 * the first page are added to the project and analysed; when the analysis ends,
 * updateTagSelector() fills the selector and only then moves to the next page. Later pages keep
 * their choices in the node's configuration, and showPage() reads them back, so the configuration
 * is the shared state between pages. finish() adds the node to the project, cancel() removes it,
 * and the destructor discards it if neither has run.
 */
#include "qzstobservationwizard.h"

#include "qzcommonwizardpages.h"
#include "qzmessagebox.h"
#include "qzmultipathitem.h"
#include "qzpathbox.h"
#include "qzpathitem.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstaclasstag.h"
#include "qzstapackagetag.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstfileanalyse.h"
#include "qzstfolder.h"
#include "qzstnodeapplication.h"
#include "qzstnodesource.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstprojectprefgeneral.h"
#include "qzstrootfolder.h"
#include "qzstsettingsdialog.h"
#include "qzsttagselector.h"
#include "qzsttestedtag.h"
#include "qzwizardsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace QZWizardSupport;

namespace {

// Gives free functions and lambdas the wizard's translation context. The English text is the
// lookup key, and `comment` tells apart equal texts with different meanings.
QString wiz(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("QZStObservationWizard", text, comment);
}

const char* const javaTitle = "Configuration Settings for Java";

// Whether the selector lists the tag: a root, instrumentable item that is neither a function
// declaration nor a package body.
bool listable(QZStATag* t, bool declarationsOnly)
{
    if (!t->isARootItem() || !t->isInstrumentable())
        return false;
    if (t->inherits("QZStAFunctionTag") && (t->qualifier() & 0x80))
        return false;
    // updateTagSelector() passes `declarationsOnly` as true for dependency files, which skips this
    // package test but not the function test above.
    if (!declarationsOnly && t->inherits("QZStAPackageTag") && (t->qualifier() & 0x100))
        return false;
    return true;
}

} // namespace

QZStObservationWizard::QZStObservationWizard(QZStProject* project, QWidget* parent, const char* name)
    : QZWizard(parent, name, true), project(project)
{
    QZStProjectPrefGeneral* general = generalPreferences();
    // Read before any page can act, because nextPage1() turns the preference off during an
    // analysis. Without preferences the saved value is true.
    savedAutotag = general ? general->autotag() : true;
    applicationNode = new QZStNodeApplication(QString(), project, nullptr);
    // Without a configuration the wizard stays empty: no pages are built and no signals connected,
    // as both depend on what follows.
    if (!applicationNode->currentConfiguration()) {
        qCWarning(gravikWizardLog, "QZStObservationWizard::QZStObservationWizard No Current Configuration Found");
        return;
    }
    resize(640, 480);
    setWindowTitle(labels("Runtime Analysis Wizard"));
    // The order of these calls fixes the page positions. nextPage1() relies on it when it puts the
    // Java page back at index 2, right after the selector page.
    setupPage1();
    setupPage2();
    setupPageJava();
    setupPage3();
    setupPage4();
    // setupPage1() has already filled the file list, so this sees the real state. The name page
    // starts blocked until nameChanged() reports some text.
    setNextEnabled(page1, !filesBox->getList().isEmpty());
    setNextEnabled(page3, false);
    setFinishEnabled(page4, true);

    connect(filesBox, SIGNAL(itemChanged(bool)), this, SLOT(nextEnabled(bool)));
    connect(page3->nameEdit, &QLineEdit::textChanged, this, &QZStObservationWizard::nameChanged);
    connect(page3->testSettingsButton, &QPushButton::clicked, this, &QZStObservationWizard::settings);
    connect(page3->projectSettingsButton, &QPushButton::clicked, this, &QZStObservationWizard::projectSettings);
    connect(_testSettings1, &QPushButton::clicked, this, &QZStObservationWizard::testSettings);
    connect(_projectSettings1, &QPushButton::clicked, this, &QZStObservationWizard::projectSettings);
}

QZStObservationWizard::~QZStObservationWizard()
{
    // An analysis still going ends without reaching this wizard.
    if (_analyse) {
        disconnect(_analyse, nullptr, this, nullptr);
        delete _analyse.data();
    }
    // showPage() restores the preference when the selector page appears; this covers a wizard that
    // closes earlier, for instance while the analysis still runs.
    if (QZStProjectPrefGeneral* general = generalPreferences())
        general->setAutotag(savedAutotag);
    fileList.clear();
    // A wizard destroyed with neither Finish nor Cancel leaves the project as it was.
    if (!_done)
        delete applicationNode;
}

QZStFileAnalyse* QZStObservationWizard::analysis() const
{
    return _analyse.data();
}

// --- Pages ---

void QZStObservationWizard::setupPage1()
{
    // The language is taken straight from the configuration, because the `language` field is only
    // set by updatePage1() at the end of this method.
    const QZStConfiguration* c = applicationNode->currentConfiguration();
    const unsigned lang = c ? c->languageType() : 0;
    const char* desc = (lang == 4 || lang == 8)
        ? "Specify the source files of your application.\nYou can add other files if they are not already listed "
          "below.\nIf you have excluded some directories in your Configuration Settings, the associated files will "
          "not appear in the list."
        : "Specify the source and header files of your application.\nYou can add other files if they are not "
          "already listed below.\nIf you have excluded some directories in your Configuration Settings, the "
          "associated files will not appear in the list.";
    page1 = new QZWizardPage(labels(desc), this, "page1");
    filesBox = new QZPathBox(QZPathBox::Single, QZPathBox::PlainItems, wiz("Files:"), page1, "page1_obj",
                             QZFileDialogMode::ExistingFiles);
    filesBox->setDisplayMode(QZPathBox::FileNameOnly);
    filesBox->listView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    page1->contentLayout()->addWidget(filesBox, 1);
    page1->contentLayout()->addSpacing(10);
    auto* row = new QHBoxLayout;
    row->addStretch();
    _testSettings1 = settingsButton(wiz("Test Settings..."), page1, "test settings");
    _projectSettings1 = settingsButton(wiz("Project Settings..."), page1, "project settings");
    row->addWidget(_testSettings1);
    row->addWidget(_projectSettings1);
    page1->contentLayout()->addLayout(row);
    addPage(page1, labels("Application Files"));
    // Must come last, as it fills filesBox and returns at once while that does not exist.
    updatePage1();
}

void QZStObservationWizard::setupPage2()
{
    page2 = new QZWizardPage(
        labels("You can exclude classes or functions from runtime analysis instrumentation by unchecking the "
               "corresponding reference. This a way to reduce instrumentation overhead.\nTo exclude/include all "
               "references within a single source file, select one reference to that file\nand then click on the "
               "Deselect/Select File button."),
        this, "page2");
    // Starts empty. Its entries arrive from updateTagSelector() once the chosen files have been
    // analysed.
    tagSelector = new QZStTagSelector(page2, "lv_page2");
    page2->contentLayout()->addWidget(tagSelector, 1);
    addPage(page2, labels("Selective Instrumentation"));
}

void QZStObservationWizard::setupPageJava()
{
    pageJava = new QZSettingsJavaPage(labels("Enter the basic configuration settings for Java.\nEach of this fields "
                                             "may be accessed from the configuration settings dialog box at any time."),
                                      this, "pageJava");
    const QPixmap icon = windowIcon().pixmap(16, 16);
    pageJava->classPath->setIcon(icon);
    pageJava->classPath->setCaption(wiz("Class Path"));
    pageJava->jarDirectories->setIcon(icon);
    pageJava->jarDirectories->setCaption(wiz("Jar Directories"));
    // Added for every language at first; nextPage1() takes the page out again unless the language
    // is Java.
    addPage(pageJava, labels(javaTitle));
}

void QZStObservationWizard::setupPage3()
{
    page3 = new QZTestNamePage(QString(),
                               labels("Enter a name for the application node that will be created in the Project "
                                      "Browser.\nYou can click on the \"Configuration Settings...\" button to "
                                      "configure this application node."),
                               false, true, this, "page3");
    addPage(page3, labels("Application Node Name"));
}

void QZStObservationWizard::setupPage4()
{
    page4 = new QZSummaryPage(labels("Click the Finish button to create an application node with the following "
                                     "characteristics.\nNote that the file names are displayed with file paths "
                                     "relative to your project directory."),
                              false, this, "page 4");
    addPage(page4, labels("Summary"));
}

void QZStObservationWizard::updatePage1()
{
    if (!filesBox)
        return;
    QZStConfiguration* c = applicationNode->currentConfiguration();
    qCDebug(gravikWizardLog, "QZStObservationWizard::current TSP = %s", c ? qPrintable(c->name()) : "");
    // Set before the next two calls, since both filters() and projectFiles() read it. It also
    // serves testSettings() as the value to compare with after the dialog, and 0 stands for no
    // configuration.
    language = c ? c->languageType() : 0;
    filesBox->setFilters(filters());
    filesBox->setList(projectFiles());
}

QStringList QZStObservationWizard::filters()
{
    // The filter for the configured language comes first and the one for unknown types last. With
    // a language not listed here, only the last one is offered.
    QStringList out;
    switch (language) {
    case 1:
        out << QZStFile::fileTypeFilter(QZStFile::CAndHeaderFiles);
        break;
    case 2:
        out << QZStFile::fileTypeFilter(QZStFile::CppAndHeaderFiles);
        break;
    case 4:
        out << QZStFile::fileTypeFilter(QZStFile::AdaFiles);
        break;
    case 8:
        out << QZStFile::fileTypeFilter(QZStFile::JavaFiles);
        break;
    default:
        break;
    }
    out << QZStFile::fileTypeFilter(QZStFile::NoKnownType);
    return out;
}

QStringList QZStObservationWizard::projectFiles()
{
    QStringList out;
    if (!project)
        return out;
    QZStConfiguration* c = applicationNode->currentConfiguration();
    const QStringList excluded = c ? c->property(QStringLiteral("exclude_dir")).toStringList() : QStringList();
    for (QZStFile* f : project->files()) {
        const QString path = f->absolutePath();
        // Compares the file's own directory with the list, so an exclusion does not reach into
        // subdirectories: excluding /src/gen drops /src/gen/a.c but keeps /src/gen/sub/b.c unless
        // that directory is listed too.
        if (excluded.contains(QFileInfo(path).absolutePath()))
            continue;
        // A file is offered when its language is the configured one, when it is a C file in a C++
        // application, or when it is a header. A Java file with the 0x10000 qualifier is left out,
        // and the header test is not tried for it, because the first branch has already matched.
        const unsigned lang = unsigned(f->language());
        bool take = false;
        if (lang == language)
            take = language != 8 || f->qualifier() != 0x10000;
        else if (language == 2 && lang == 1)
            take = true;
        else if (QZStFile::fileType(f->fileKey()) == QZStFile::HeaderFiles)
            take = true;
        if (take)
            out << path;
    }
    return out;
}

// --- Navigation ---

void QZStObservationWizard::nextEnabled(bool)
{
    // The signal's flag is ignored and the list itself decides, so callers such as testSettings()
    // may pass either value.
    setNextEnabled(page1, !filesBox->getList().isEmpty());
}

void QZStObservationWizard::nameChanged(const QString& text)
{
    setNextEnabled(page3, !text.isEmpty());
}

void QZStObservationWizard::showPage(QWidget* page)
{
    qCDebug(gravikWizardLog, "QZStObservationWizard::showPage %d", indexOf(page));
    // Fills the page from the configuration before the base class shows it. The flag is cleared
    // after the filling, so that only edits made from here on count; back() and
    // updateJavaSettings() both depend on that.
    if (page && page == pageJava) {
        updateJavaSelection();
        pageJava->modified = false;
    } else if (page && page == page2) {
        // This page is reached after the analysis has ended, so the automatic tagging preference
        // can go back to its saved value here.
        updateSelection();
        if (QZStProjectPrefGeneral* general = generalPreferences())
            general->setAutotag(savedAutotag);
    }
    QZWizard::showPage(page);
}

void QZStObservationWizard::next()
{
    qCDebug(gravikWizardLog, "QZStObservationWizard::next called");
    QWidget* current = currentPage();
    if (!current)
        return;
    // Each handler decides itself whether to move on. Page 1 does so only when its analysis has
    // finished, and page 3 stays where it is if the name is taken. The summary page has no
    // handler, so Next does nothing there.
    if (current == page1)
        nextPage1();
    else if (current == page2)
        nextPage2();
    else if (current == pageJava)
        nextPageJava();
    else if (current == page3)
        nextPage3();
}

void QZStObservationWizard::back()
{
    QWidget* current = currentPage();
    if (!current)
        return;
    const auto ask = [this](const char* text) {
        return QZMessageBox::warning(this, true, hostCaption(), wiz(text), QZMessageBox::Ok | QZMessageBox::Default,
                                     QZMessageBox::Cancel | QZMessageBox::Escape)
            == QZMessageBox::Ok;
    };
    // Leaving the first page again rebuilds the nodes and the selector, so going back from the
    // selector page asks every time. The Java page asks only when something on it was changed.
    if (current == page2) {
        if (!ask("Going back on the previous page will remove this selection.\n Do you want to continue?"))
            return;
    } else if (current == pageJava && pageJava->modified) {
        if (!ask("Going back on the previous page will remove your selection.\n Do you want to continue?"))
            return;
        pageJava->modified = false;
    }
    QZWizard::back();
}

void QZStObservationWizard::nextPage1()
{
    qCDebug(gravikWizardLog, "QZStObservationWizard::nextPage1 called");
    // The language may have changed since the last visit, so the Java page is removed or put back
    // on each pass. The index test prevents a second insertion.
    if (language != 8)
        removePage(pageJava);
    else if (indexOf(pageJava) < 0)
        insertPage(pageJava, labels(javaTitle), 2);
    // Everything from an earlier pass is dropped first: source nodes, files, selector entries and
    // Java fields. Without this, going back and choosing other files would mix the old entries
    // with the new ones.
    applicationNode->deleteChildren();
    fileList.clear();
    tagSelector->listView()->clear();
    tagSelector->setList(QList<QZStTestedTag*>(), true);
    pageJava->clear();
    // Stays off until updateTagSelector() runs, so that the user cannot leave the page or start a
    // second analysis in the meantime.
    setButtonsEnabled(false);
    fileList = project->addFiles(filesBox->getList());
    // Headers stay in fileList and are analysed with the rest, but they get no source node.
    for (QZStFile* f : std::as_const(fileList)) {
        if (QZStFile::fileType(f->absolutePath()) == QZStFile::HeaderFiles)
            continue;
        auto* source = new QZStNodeSource(f, applicationNode, applicationNode->last());
        source->setMode(QZStNodeSource::Instrumented);
    }
    if (QZStProjectPrefGeneral* general = generalPreferences()) {
        // The saved value can only go from false to true here. If the preference is still off from
        // an earlier pass, a plain assignment would store that false and the user's setting would
        // be lost.
        savedAutotag = savedAutotag || general->autotag();
        general->setAutotag(false);
    }
    auto* analyse = new QZStFileAnalyse(fileList, true, true, false, this, "analyse");
    _analyse = analyse;
    // All connections are made before start(), so that neither the start signal nor a very early
    // end is missed.
    if (QZStRootFolder* root = project->rootFolder()) {
        connect(analyse, SIGNAL(analyseStart()), root, SIGNAL(taggingStarted()));
        connect(analyse, SIGNAL(analyseFinished()), root, SIGNAL(taggingTerminated()));
    }
    connect(analyse, &QZStFileAnalyse::analyseFinished, this, &QZStObservationWizard::updateTagSelector);
    analyse->start();
}

// Runs when the analysis ends and completes the step that nextPage1() began. It offers the tags of
// each chosen file in the selector, ticked, and as candidates for the main class.
void QZStObservationWizard::updateTagSelector()
{
    for (QZStFile* f : std::as_const(fileList)) {
        // Duplicates are tracked per file only. A tag reached through two files is passed to the
        // selector twice, which is why updateSettings() and buildSummary() count each qualified
        // name once.
        QList<QZStATag*> listed;
        for (QZStTestedTag* t : f->components(true)) {
            if (!listable(t, false) || listed.contains(t))
                continue;
            tagSelector->append(t, true);
            pageJava->mainClass->addItem(QIcon(t->icon()), t->qualifiedName());
            listed << t;
        }
        // C and C++ files also bring in the tags of the files they depend on, such as included
        // headers. These go to the selector but not to the main class box.
        if ((language == 1 || language == 2) && project->rootFolder() && !f->dependencies().isEmpty()) {
            const QList<QZStFile*> deps = project->rootFolder()->dependencyFolder()->addFiles(f->dependencies(), true);
            for (QZStFile* dep : deps) {
                for (QZStTestedTag* t : dep->components(false)) {
                    if (!listable(t, true) || listed.contains(t))
                        continue;
                    tagSelector->append(t, true);
                    listed << t;
                }
            }
        }
    }
    setButtonsEnabled(true);
    // Calls the base class on purpose: page 1 is still the current page, so this class's own
    // next() would run nextPage1() and start the analysis again.
    QZWizard::next();
}

void QZStObservationWizard::nextPage2()
{
    qCDebug(gravikWizardLog, "QZStObservationWizard::nextPage2 called");
    // The selection has to be stored before the page changes, because updateSelection() later
    // rebuilds the ticks from the configuration alone.
    updateSettings();
    QZWizard::next();
}

void QZStObservationWizard::nextPageJava()
{
    qCDebug(gravikWizardLog, "QZStObservationWizard::nextPageJava called");
    // Must run before the flag is cleared: it stores the class path and jar fields only while
    // `modified` is set.
    updateJavaSettings();
    pageJava->modified = false;
    QZWizard::next();
}

void QZStObservationWizard::nextPage3()
{
    qCDebug(gravikWizardLog, "QZStObservationWizard::nextPage3 called");
    const QString newName = page3->nameEdit->text();
    // The node's own name is cleared first, so that a name given on an earlier visit is not
    // reported as taken by this very node when the user returns from the summary. After a clash
    // the name stays empty until an accepted one is set.
    if (applicationNode)
        applicationNode->setName(QString());
    for (QZStData* d : project->childrenOfClass("QZStNode", true)) {
        if (d->name() == newName) {
            QZMessageBox::warning(this, true, hostCaption(),
                                  wiz("%1\nA node already exists with this name in your project \"%2\".\nPlease "
                                      "enter another name.",
                                      "%1 is the application node name written by the user, %2 is the name of the "
                                      "current project")
                                      .arg(newName, project->name()));
            return;
        }
    }
    applicationNode->setName(newName);
    page4->summaryText->clear();
    // Settings opened from this page may have altered the configuration. Applying it to the
    // selector again makes the summary list what is really stored there.
    updateSelection();
    // The built text is kept beside the widget, since QTextEdit parses the markup and does not
    // hand back the same string.
    _summaryHtml = buildSummary();
    page4->summaryText->setHtml(_summaryHtml);
    QZWizard::next();
}

// --- Settings ---

void QZStObservationWizard::updateSettings()
{
    qCDebug(gravikWizardLog, "QZStObservationWizard::updateSettings() called.");
    // The configuration stores what is excluded, not what is chosen. With A ticked and B unticked
    // in two entries, the property becomes a list with the single name B; with everything ticked
    // it becomes empty, which clears an earlier exclusion.
    QList<QZStTestedTag*> unchecked;
    tagSelector->getItems(unchecked, false);
    QStringList names;
    QSet<QString> seen;
    for (QZStTestedTag* t : std::as_const(unchecked)) {
        const QString name = t->qualifiedName();
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    QZStConfiguration* c = applicationNode->currentConfiguration();
    if (!c)
        return;
    c->setProperty(QStringLiteral("zsf_selective_class"), names);
    const QStringList stored = c->property(QStringLiteral("zsf_selective_class")).toStringList();
    if (!stored.isEmpty())
        qCDebug(gravikWizardLog, "QZStObservationWizard::updateSettings with units : \n %s",
                qPrintable(stored.join(QStringLiteral("\n- "))));
}

void QZStObservationWizard::updateSelection()
{
    qCDebug(gravikWizardLog, "QZStObservationWizard::updateSelection() called.");
    // Everything is ticked first and the stored names are then unticked. Without the first call,
    // an entry that was off before but is no longer in the stored list would stay off.
    tagSelector->setOnItems(true);
    QZStConfiguration* c = applicationNode->currentConfiguration();
    if (c)
        tagSelector->setOnItems(c->property(QStringLiteral("zsf_selective_class")).toStringList(), false);
}

void QZStObservationWizard::updateJavaSettings()
{
    qCDebug(gravikWizardLog, "QZStObservationWizard::updateJavaSettings() called.");
    QZStConfiguration* c = applicationNode->currentConfiguration();
    if (!c)
        return;
    // The main class is stored even when the page was not edited, because the box can show a class
    // the user simply accepted. finish() reads this property to find the source to build.
    c->setProperty(QStringLiteral("javaMainClass"), pageJava->mainClass->currentText());
    if (!pageJava->modified)
        return;
    c->setProperty(QStringLiteral("javaClasspath"), pageJava->classPath->paths());
    const bool jar = pageJava->buildJar->isChecked();
    c->setProperty(QStringLiteral("javaBuildJarFile"), jar);
    // With jar building off, the manifest and the jar directories keep their stored values, so
    // they come back if the option is ticked again.
    if (jar) {
        c->setProperty(QStringLiteral("javaManifest"), pageJava->manifestFile->lineEdit()->text());
        c->setProperty(QStringLiteral("javaJarOtherDir"), pageJava->jarDirectories->paths());
    }
}

void QZStObservationWizard::updateJavaSelection()
{
    qCDebug(gravikWizardLog, "QZStObservationWizard::updateJavaSelection() called.");
    QZStConfiguration* c = applicationNode->currentConfiguration();
    if (!c)
        return;
    // The stored class may be absent from the files chosen now. findText() then returns -1 and the
    // box keeps its current entry. The match is exact and respects case, as Java names do.
    const int index = pageJava->mainClass->findText(c->property(QStringLiteral("javaMainClass")).toString(),
                                                    Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        pageJava->mainClass->setCurrentIndex(index);
    pageJava->classPath->setPaths(c->property(QStringLiteral("javaClasspath")).toStringList());
    pageJava->buildJar->setChecked(c->property(QStringLiteral("javaBuildJarFile")).toBool());
    pageJava->manifestFile->setPath(c->property(QStringLiteral("javaManifest")).toString());
    pageJava->jarDirectories->setPaths(c->property(QStringLiteral("javaJarOtherDir")).toStringList());
}

QString QZStObservationWizard::buildSummary()
{
    // Names and paths are escaped because they can contain markup characters: List<int> would
    // otherwise lose its <int>, read as an unknown tag.
    const auto entry = [](const QString& text) { return QStringLiteral("<dd>") + text.toHtmlEscaped() + QStringLiteral("<br>"); };
    QString files;
    for (const QString& path : filesBox->getList())
        files += entry(applicationNode->determineRelativePathFile(path));
    QList<QZStTestedTag*> unchecked;
    tagSelector->getItems(unchecked, false);
    QString classes, packages, functions, methods;
    QSet<QString> seen;
    // Sorts the excluded tags into the four sections, each name once whatever its kind. Tags of
    // another kind are passed over.
    for (QZStTestedTag* t : std::as_const(unchecked)) {
        const QString name = t->qualifiedName();
        if (seen.contains(name))
            continue;
        seen.insert(name);
        // inherits() accepts derived classes too, while comparing the class name takes exactly
        // that class. A tag type derived from the function tag is therefore not listed among the
        // functions.
        const char* cls = t->metaObject()->className();
        if (t->inherits("QZStAClassTag"))
            classes += entry(name);
        else if (t->inherits("QZStAPackageTag"))
            packages += entry(name);
        else if (qstrcmp(cls, "QZStAFunctionTag") == 0)
            functions += entry(name);
        else if (qstrcmp(cls, "QZStAMethodTag") == 0)
            methods += entry(name);
    }
    // An empty section gets a sentence of its own, so that the reader does not see a heading with
    // nothing below it.
    const auto none = [](const char* text) { return QStringLiteral("<dd>") + html(text) + QStringLiteral("<br>"); };
    if (classes.isEmpty())
        classes = none("No class selected.");
    if (packages.isEmpty())
        packages = none("No package selected.");
    if (functions.isEmpty())
        functions = none("No function selected.");
    if (methods.isEmpty())
        methods = none("No method selected.");
    QString out = html("<HTML><body><p><font face=Comic Sans MS color=#001681><b>Application files:</b></font><p>%1"
                       "</body></HTML>",
                       "%1 is the list of the application files names")
                      .arg(files);
    const QString classSection =
        html("<HTML><body><p><font face=Comic Sans MS color=#001681><b>Classes excluded from instrumentation:</b>"
             "</font><p>%1</body></HTML>",
             "%1 is the list of the excluded classes from the instrumentation")
            .arg(classes);
    const QString methodSection =
        html("<HTML><body><p><font face=Comic Sans MS color=#001681><b>Methods excluded from instrumentation:</b>"
             "</font><p>%1</body></HTML>",
             "%1 is the list of the excluded methods from the instrumentation")
            .arg(methods);
    const QString packageSection =
        html("<HTML><body><p><font face=Comic Sans MS color=#001681><b>Packages excluded from instrumentation:</b>"
             "</font><p>%1</body></HTML>",
             "%1 is the list of the excluded packages from the instrumentation")
            .arg(packages);
    const QString functionSection =
        html("<HTML><body><p><font face=Comic Sans MS color=#001681><b>Functions excluded from instrumentation:"
             "</font><p>%1</body></HTML>",
             "%1 is the list of the excluded functions from the instrumentation")
            .arg(functions);
    // Sections follow the language: classes and methods for C++ and Java, packages and functions
    // for Ada, and functions alone for C or when no language is known.
    if (language == 2 || language == 8)
        out += classSection + methodSection;
    else if (language == 4)
        out += packageSection + functionSection;
    else
        out += functionSection;
    return out;
}

// --- Settings buttons, help, cancel and finish ---

void QZStObservationWizard::testSettings()
{
    QZStSettingsDialog dialog(this, "settings", true);
    dialog.resize(640, 480);
    dialog.setNode(applicationNode);
    // After a cancelled dialog the file list stays as the user left it.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QZStConfiguration* c = applicationNode->currentConfiguration();
    // The list is refilled only when the language differs from the one it was built for; otherwise
    // files the user added by hand would be lost. The new list may be empty, so the Next button is
    // checked again.
    if (c && c->languageType() != language) {
        updatePage1();
        nextEnabled(true);
    }
}

void QZStObservationWizard::projectSettings()
{
    QZStSettingsDialog dialog(this, "settings", true);
    dialog.resize(640, 480);
    dialog.setNode(project);
    // The result is not used: these settings belong to the project, and the file list is not
    // rebuilt after them.
    dialog.exec();
}

void QZStObservationWizard::settings()
{
    QZStSettingsDialog dialog(this, "settings", true);
    dialog.resize(640, 480);
    if (applicationNode)
        dialog.setNode(applicationNode);
    dialog.exec();
}

void QZStObservationWizard::help()
{
    qCDebug(gravikWizardLog, "QZStObservationWizard::help called");
    // Nothing happens when there is no host to open the page.
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#activity-observation"), 3, 1);
}

void QZStObservationWizard::cancel()
{
    // A second call finds no node and does nothing.
    if (!applicationNode)
        return;
    // Taken out of the project with its source nodes and settings, then discarded.
    applicationNode->remove();
    delete applicationNode;
    // Clearing the pointer and setting _done belong together: the first makes a repeated cancel
    // harmless, and the second keeps the destructor from handling the node again.
    applicationNode = nullptr;
    _done = true;
}

// Accepts a name that equals the main class or ends it after a dot. For the main class
// app.ui.Main, both Main and ui.Main match, but ain does not, because the dot is part of the
// comparison. It does not work the other way round: app.ui.Main does not match a main class given
// as Main.
bool QZStObservationWizard::isMainClass(const QString& qualifiedName, const QString& mainClass)
{
    if (qualifiedName.isEmpty())
        return false;
    return mainClass == qualifiedName || mainClass.endsWith(QLatin1Char('.') + qualifiedName);
}

void QZStObservationWizard::finish()
{
    showWaitDialog(wiz("Updating your project..."), false, false);
    if (language == 8) {
        QZStConfiguration* c = applicationNode->currentConfiguration();
        const QString mainClass = c ? c->property(QStringLiteral("javaMainClass")).toString() : QString();
        // Collected before anything is moved, because remove() and addChild() below change the
        // sibling chain this loop follows.
        QList<QZStNodeSource*> sources;
        for (QZStData* d = applicationNode->firstChild(); d; d = d->nextSibling())
            if (auto* s = qobject_cast<QZStNodeSource*>(d))
                sources << s;
        // All Java sources are first set not to build, and only the one that holds the main class
        // is switched back on. If no source matches, they all stay at NoBuild.
        for (QZStNodeSource* s : std::as_const(sources))
            s->setState(QZStNode::NoBuild);
        QZStNodeSource* main = nullptr;
        for (QZStNodeSource* s : std::as_const(sources)) {
            QZStFile* f = s->file();
            if (!f)
                continue;
            // The first source with a matching class wins, in the order of the node's children. A
            // source without a file is skipped.
            for (QZStATag* t : f->classes(true, true)) {
                if (t->isARootItem() && t->isInstrumentable() && isMainClass(t->qualifiedName(), mainClass)) {
                    main = s;
                    break;
                }
            }
            if (main)
                break;
        }
        if (main) {
            main->setState(QZStNode::Build);
            // Taken out and added again, which changes its place among the node's children.
            main->remove();
            applicationNode->addChild(main, nullptr);
        }
    }
    project->addChild(applicationNode, nullptr);
    // From here on the project holds the node, and without this flag the destructor would delete
    // it.
    _done = true;
    closeWaitDialog();
}
