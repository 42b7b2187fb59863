/*
 * Saves a Java component test node, runs its build and lets the user add tests to it. For a Java
 * configuration, buildFirstChild writes an environment file and starts a preparation script;
 * control comes back through the script's termination signal, and prepareJavaTSPTerminated either
 * aborts or marks the children for rebuild and starts the normal child build. Other configurations
 * go straight to that child build. generateEnv supplies the file lists the environment contains.
 */
#include "qzstnodejavatesting.h"

#include "qzlogging.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstnodefileref.h"
#include "qzstnodejavatestingscript.h"
#include "qzstnodemenu.h"
#include "qzstnodepreparation.h"
#include "qzstobjectmenu.h"
#include "qzstproject.h"

#include <QDir>
#include <QDomElement>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QTextStream>

namespace {

constexpr unsigned kLanguageJava = 8;

// Writes one Perl array assignment. The head must end with the open parenthesis that this function
// closes. Two files give the head, two quoted paths with a comma between them, then ");"; an empty
// list still defines the array, as in "@TSFFILES=();".
void writeList(QTextStream& stream, const char* head, const QStringList& files)
{
    QStringList items;
    for (const QString& f : files)
        items << QZStNodePreparation::quoted(f);
    stream << head << items.join(QLatin1Char(',')) << ");\n";
}

} // namespace

QZStNodeJavaTesting::QZStNodeJavaTesting(const QString& name, QZStData* parent, QZStData* after)
    : QZStNodeTest(name, pixmap(QStringLiteral("javatesting_xpm")), parent, after)
{
    initGlobal();
}

QZStNodeJavaTesting::QZStNodeJavaTesting(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeTest(element.firstChildElement(), version, parent, after)
{
    initGlobal();
    init(element, version);
}

void QZStNodeJavaTesting::initGlobal()
{
    // Set here as well because the constructor reading XML passes no pixmap to its base.
    _pixmap = pixmap(QStringLiteral("javatesting_xpm"));
    setPerlScriptAfterChild(QStringLiteral("JavaTesting.pl"));
}

bool QZStNodeJavaTesting::init(const QDomElement& element, int)
{
    return CHECK_TAG(element, "java_testing");
}

void QZStNodeJavaTesting::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<java_testing>\n";
    QZStNodeTest::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</java_testing>\n";
}

void QZStNodeJavaTesting::generateEnv(QTextStream& stream)
{
    QZStData::generateEnv(stream);
    QStringList files;
    if (executionFlag() & 0x200) {
        outFileNames(QStringLiteral("ZCS"), files);
        writeList(stream, "@FDCFILES=(", files);
    }
    // The list is reused, so it is emptied first; otherwise names from the "ZCS" query could end
    // up in "@TSFFILES".
    files.clear();
    outFileNames(QStringLiteral("ZSF"), files);
    writeList(stream, "@TSFFILES=(", files);
}

unsigned int QZStNodeJavaTesting::settingsMask() const
{
    return 0x400000;
}

bool QZStNodeJavaTesting::mustRebuilt()
{
    QZStConfiguration* c = currentConfiguration();
    if (c && c->languageType() == kLanguageJava)
        return true;
    return QZStNode::mustRebuilt();
}

QStringList QZStNodeJavaTesting::fileFilters()
{
    return QZStFile::fileTypeFilter(QZStFile::JavaFiles) + QZStFile::fileTypeFilter(QZStFile::NoKnownType);
}

void QZStNodeJavaTesting::buildFirstChild()
{
    QZStConfiguration* c = currentConfiguration();
    if (!c || c->languageType() != kLanguageJava) {
        QZStNode::buildFirstChild();
        return;
    }
    qCDebug(gravikBuildLog, "Preparing Java TSP...");
    emit buildExecuteStarted();
    QTextStream stream;
    if (!createEnvironmentFile(stream)) {
        // No script has run on this path, so the failure status is set by hand before the abort.
        setExecutionResult(1);
        abortBuildExecute();
        return;
    }
    generateEnv(stream);
    // The preparation compiles them all in one javac run; each child then records its classes.
    QStringList javaFiles;
    // The class name asked for here is what justifies the cast below, so the two must change
    // together. Children in any state other than Build, and those in another language, stay out of
    // the list.
    for (QZStData* d : childrenOfClass("QZStNodeFileRef", true)) {
        auto* child = static_cast<QZStNodeFileRef*>(d);
        if (child->state() == QZStNode::Build && child->languageType() == kLanguageJava)
            javaFiles << child->absolutePath();
    }
    writeList(stream, "@JAVA_CHILDREN=(", javaFiles);
    // Connected before the script starts, so that its end cannot be missed. The slot disconnects
    // again: a connection left in place would be doubled by the next build, and the slot would
    // then run twice for one signal.
    connect(this, &QZStData::perlScriptTerminated, this, &QZStNodeJavaTesting::prepareJavaTSPTerminated);
    executePerlScript(QStringLiteral("TSPBatchJava.pl"), directory(), &stream, true, OutputConsole);
}

void QZStNodeJavaTesting::prepareJavaTSPTerminated()
{
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStNodeJavaTesting::prepareJavaTSPTerminated);
    const int status = executionResult();
    // Statuses 1 and 2 stop the build before any child is started; every other value lets it go
    // on.
    if (status == 1 || status == 2) {
        abortBuildExecute();
        return;
    }
    // The flags must be set before buildFirstChild, which starts on the children.
    for (QZStData* d : childrenOfClass("QZStNode", true))
        static_cast<QZStNode*>(d)->setForceRebuild(true);
    QZStNode::buildFirstChild();
}

QMenu* QZStNodeJavaTesting::addChildPopupMenu(QWidget* parent)
{
    using QZStNodeMenu::menuText;
    using QZStObjectMenu::addCommand;
    auto* menu = new QMenu(parent);
    addCommand(menu, QIcon(), menuText("Test Script..."), this, SLOT(addTestScriptFiles()));
    addCommand(menu, QIcon(), menuText("Source Files..."), this, SLOT(addFiles()));
    addCommand(menu, QIcon(), menuText("Reference..."), this, SLOT(addLibraryReference()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("External command..."), this, SLOT(addUserNode()));
    return menu;
}

void QZStNodeJavaTesting::addTestScriptFiles()
{
    QFileDialog dialog(mainWindow(), tr("Select one or more files", "File Dialog Text"), QDir::currentPath(),
                       fileFilters().join(QStringLiteral(";;")));
    dialog.setObjectName(tr("Add Files", "File Dialog Title"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList paths = dialog.selectedFiles();
    QZStProject* p = project();
    if (paths.isEmpty() || !p)
        return;

    QProgressDialog progress(tr("Adding File in progress"), tr("&Cancel"), 0, int(paths.size()), mainWindow());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.show();
    QZStData* up = parent();
    // The parent's earlier blocking state is kept and put back after the loop, so a block set by a
    // caller survives this method.
    const bool blocked = up ? up->blockSignals(true) : false;
    const auto folders = QZStFolder::suspendAutomaticFileInformation(p->rootFolder());

    // For a modal progress dialog setValue processes pending events, so this node may be deleted
    // while the loop runs. The guard turns null in that case and is tested before members are used
    // again.
    QPointer<QZStNodeJavaTesting> guard(this);
    QZStData* after = nullptr;
    int step = 0;
    for (const QString& path : paths) {
        // Leaves the loop rather than the method, because the signal block and the folder switches
        // still have to be restored.
        if (!guard || progress.wasCanceled())
            break;
        QZStFile* file = p->addFile(determineRelativePathFile(path));
        if (!file)
            continue;
        // Each new script becomes the predecessor of the next: for A, B and C, B is placed after A
        // and C after B. A path that yields no file leaves the predecessor unchanged.
        after = new QZStNodeJavaTestingScript(file, this, after);
        progress.setLabelText(tr("Add file:%1").arg(after->name()));
        progress.setValue(++step);
    }
    if (up)
        up->blockSignals(blocked);
    if (guard)
        emit updated();
    // Each folder gets back the switch it had, not a switch turned on.
    QZStFolder::restoreAutomaticFileInformation(folders);
}
