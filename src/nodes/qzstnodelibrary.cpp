/*
 * Builds a library node and describes its result file to the Perl scripts. buildFirstChild asks
 * QZStNodePreparation whether a script must run before the children; if so, it writes the
 * environment, starts the script and waits for the termination signal, after which
 * processingScriptTerminated aborts or forces the children to rebuild. Without such a step the
 * normal child build starts at once. libraryPath works out the file name that generateEnv passes
 * on.
 */
#include "qzstnodelibrary.h"

#include "qzfileutil.h"
#include "qzlogging.h"
#include "qzstconfiguration.h"
#include "qzstnodepreparation.h"
#include "qzstobjectmenu.h"
#include "qzstprjmacroanalyse.h"

#include <QDir>
#include <QDomElement>
#include <QMenu>
#include <QTextStream>

using QZStObjectMenu::addCommand;

namespace {

constexpr unsigned kLanguageJava = 8;

// A free function that still looks texts up in the translation context of QZStNodeLibrary, so the
// entries stay with the class.
QString menuText(const char* text)
{
    return QZStNodeLibrary::tr(text, "Menu Item Text");
}

} // namespace

QZStNodeLibrary::QZStNodeLibrary(const QString& name, QZStData* parent, QZStData* after)
    : QZStNodeContainer(name, pixmap(QStringLiteral("library_xpm")), parent, after)
{
    initGlobal();
}

QZStNodeLibrary::QZStNodeLibrary(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeContainer(element.firstChildElement(), version, parent, after)
{
    initGlobal();
    init(element, version);
}

QZStNodeLibrary::QZStNodeLibrary(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNodeContainer(resource, parent, after)
{
    initGlobal();
}

void QZStNodeLibrary::initGlobal()
{
    _pixmap = pixmap(QStringLiteral("library_xpm"));
    setPerlScriptAfterChild(QStringLiteral("Library.pl"));
}

bool QZStNodeLibrary::init(const QDomElement& element, int)
{
    return CHECK_TAG(element, "library");
}

void QZStNodeLibrary::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<library>\n";
    QZStNodeContainer::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</library>\n";
}

QString QZStNodeLibrary::libraryPath()
{
    QZStConfiguration* c = currentConfiguration();
    // Without a configuration there is nothing to derive a name from, and the caller gets an empty
    // string.
    if (!c)
        return QString();
    const QString program = c->property(QStringLiteral("testProgram")).toString();
    const QString format = c->property(QStringLiteral("generationFormat")).toString();
    QString path = program;
    // Only the exact text "<default>" makes the path a derived one; any other setting is used as
    // it stands. With format "DLL", intdir "out", a generated file name "util" and a
    // libraryDynamicExt of "so", the result is "out", the platform's separator, then "util.so".
    // Formats other than "DLL" and "EXE" take the static extension.
    if (program == QLatin1String("<default>")) {
        const char* key = format == QLatin1String("DLL")   ? "libraryDynamicExt"
                          : format == QLatin1String("EXE") ? "binaryExt"
                                                           : "libraryStaticExt";
        path = c->property(QStringLiteral("intdir")).toString() + QDir::separator()
               + QZFileUtil::generateFilename(name()) + QLatin1Char('.')
               + c->property(QString::fromLatin1(key)).toString();
    }
    // Runs after both cases, since a path typed by the user and the directory or extension
    // properties can all contain macros. A path without "$" or "@" skips the analysis.
    if (path.contains(QLatin1Char('$')) || path.contains(QLatin1Char('@')))
        path = QZStPrjMacroAnalyse(this).analyse(path, QStringLiteral("Prompt Dialog"), nullptr);
    return path;
}

void QZStNodeLibrary::generateEnv(QTextStream& stream)
{
    // The order matters: the collecting call is handed the query of these lists, and only
    // afterwards are they written to the stream.
    QZStNodePreparation::ResultLists lists(this);
    generateEnvCollecting(stream, lists.query());
    lists.write(stream);
    if (!currentConfiguration())
        return;
    // Macros first, then the two forms of the path, each escaped once for its Perl literal.
    const QString path = libraryPath();
    stream << "$TESTPROGRAM=" << QZStNodePreparation::quoted(determineRelativePathFile(path)) << ";\n";
    stream << "$TESTPROGRAM_ABS=" << QZStNodePreparation::quoted(determineAbsolutePathFile(path)) << ";\n";
    stream << "$GENERATION_FORMAT="
           << QZStNodePreparation::quoted(currentConfiguration()->property(QStringLiteral("generationFormat")).toString())
           << ";\n";
}

unsigned int QZStNodeLibrary::settingsMask() const
{
    return 0x200000;
}

bool QZStNodeLibrary::mustRebuilt()
{
    QZStConfiguration* c = currentConfiguration();
    // For Java the answer is always yes, so the node's own rule is not consulted.
    if (c && c->languageType() == kLanguageJava)
        return true;
    return QZStNode::mustRebuilt();
}

QStringList QZStNodeLibrary::fileFilters()
{
    return QZStNodePreparation::fileFilters(this);
}

QMenu* QZStNodeLibrary::addChildPopupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The slots are named as text and looked up at run time. Renaming one of them without changing
    // it here still compiles, but the menu entry then does nothing.
    addCommand(menu, QIcon(), menuText("Files..."), this, SLOT(addFiles()));
    addCommand(menu, QIcon(), menuText("Library Reference..."), this, SLOT(addLibraryReference()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("External command..."), this, SLOT(addUserNode()));
    return menu;
}

void QZStNodeLibrary::localActionMenuItems(QMenu* menu)
{
    if (!menu)
        return;
    const bool running = isRunning();
    QAction* build =
        addCommand(menu, QIcon(pixmap(QStringLiteral("make_xpm"))), menuText("&Build"), this, SLOT(build()));
    build->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    QAction* rebuild = addCommand(menu, QIcon(), menuText("&Rebuild"), this, SLOT(rebuild()));
    rebuild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction* clean =
        addCommand(menu, QIcon(pixmap(QStringLiteral("clean_xpm"))), menuText("&Clean"), this, SLOT(clean()));
    menu->addSeparator();
    // The entries stay visible during a run but cannot start a second action on this node.
    for (QAction* a : {build, rebuild, clean})
        a->setEnabled(!running);
}

void QZStNodeLibrary::buildFirstChild()
{
    QZStNodePreparation::Step step;
    // The step is filled in by this call and is read only when the call returns true.
    if (!QZStNodePreparation::choose(this, step)) {
        QZStNode::buildFirstChild();
        return;
    }
    qCDebug(gravikBuildLog, "%s", step.trace);
    emit buildExecuteStarted();
    QTextStream stream;
    if (!createEnvironmentFile(stream)) {
        setExecutionResult(1);
        abortBuildExecute();
        return;
    }
    generateEnv(stream);
    // The sources line is added only for a step that names languages, and it must be in the stream
    // before the script is started.
    if (!step.languages.isEmpty())
        stream << QZStNodePreparation::sourcesLine(this, step.languages);
    // Connecting first ensures that the end of the script is seen. The slot removes the
    // connection, so repeated builds do not pile up calls.
    connect(this, &QZStData::perlScriptTerminated, this, &QZStNodeLibrary::processingScriptTerminated);
    executePerlScript(step.script, directory(), &stream, true, OutputConsole);
}

void QZStNodeLibrary::processingScriptTerminated()
{
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStNodeLibrary::processingScriptTerminated);
    // Statuses 1 and 2 abort before any child is built. Otherwise the children are flagged first,
    // because the build started below works through them.
    const int status = executionResult();
    if (status == 1 || status == 2) {
        abortBuildExecute();
        return;
    }
    for (QZStData* d : childrenOfClass("QZStNode", true))
        static_cast<QZStNode*>(d)->setForceRebuild(true);
    QZStNode::buildFirstChild();
}
