/*
 * Runs a user-defined command line as a child process once the node's children are done, and
 * offers the menus, properties and XML form that go with it. Building and executing both arrive in
 * executeAfterChildren(), which takes its arguments from commandLine(), writes the environment
 * file and starts the process. The exit comes back later in nodeUserTerminated(), which settles
 * the result and either continues the chain or reports the end. The process pointer marks a
 * command in progress and blocks a second start.
 */
#include "qzstnodeuser.h"

#include "qzprocess.h"
#include "qzpropertyattrbool.h"
#include "qzstdataundo.h"
#include "qzstconfiguration.h"
#include "qzstprjmacroanalyse.h"

#include "qzstobjectmenu.h"

#include <QDir>
#include <QDomElement>
#include <QMenu>
#include <QTextStream>

using QZStObjectMenu::addCommand;

namespace {

// The second argument of tr() is the disambiguation: a translation is found only under the same
// text and the same "Menu Item Text", otherwise the source text is shown.
QString menuText(const char* text)
{
    return QZStNodeUser::tr(text, "Menu Item Text");
}

} // namespace

QZStNodeUser::QZStNodeUser(const QString& name, QZStData* parent, QZStData* after)
    : QZStNode(name, pixmap(QStringLiteral("user_xpm")), parent, after)
{
    initGlobal();
}

QZStNodeUser::QZStNodeUser(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNode(element.firstChildElement(), version, parent, after)
{
    // The defaults must be in place before init(), which overwrites them with the values read; the
    // other way round, every loaded node would have both redirections on again.
    initGlobal();
    init(element, version);
}

QZStNodeUser::QZStNodeUser(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNode(resource, parent, after)
{
    initGlobal();
}

void QZStNodeUser::initGlobal()
{
    // Needed for nodes loaded from an element or a resource, whose base constructors are given no
    // pixmap.
    _pixmap = pixmap(QStringLiteral("user_xpm"));
    // Defaults, not yet given by the user.
    _catchStdout.init(true, false);
    _catchStderr.init(true, false);
    setPerlScriptAfterChild(QString());
}

// The element of the base was already read by the constructor. A redirection whose tag check fails
// keeps its default, and a missing child list is accepted silently.
void QZStNodeUser::init(const QDomElement& element, int version)
{
    if (!CHECK_TAG(element, "user"))
        return;
    const QDomElement out = element.firstChildElement(QStringLiteral("redirect_stdout"));
    if (CHECK_TAG(out, "redirect_stdout"))
        _catchStdout = xmlValueToBool(out.text());
    const QDomElement err = element.firstChildElement(QStringLiteral("redirect_stderr"));
    if (CHECK_TAG(err, "redirect_stderr"))
        _catchStderr = xmlValueToBool(err.text());
    const QDomElement children = element.firstChildElement(QStringLiteral("user_child"));
    if (!children.isNull())
        initChildren(children, version, QStringList{QStringLiteral("QZStNode")});
}

// The base writes its element first because the constructor hands the first child element back to
// it. The other elements are found by name when read.
void QZStNodeUser::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<user>\n";
    QZStNode::write(stream, indent + 1);
    toStream(stream, "redirect_stdout", boolToXMLValue(_catchStdout.value()), indent + 1);
    toStream(stream, "redirect_stderr", boolToXMLValue(_catchStderr.value()), indent + 1);
    indentXML(stream, indent + 1);
    stream << "<user_child>\n";
    for (QZStData* child = firstChild(); child; child = child->nextSibling())
        child->write(stream, indent + 2);
    indentXML(stream, indent + 1);
    stream << "</user_child>\n";
    indentXML(stream, indent);
    stream << "</user>\n";
}

// The expanded text goes to the splitter as it is: no shell reads it, so quotes keep their
// meaning there and ";", "$(…)" and ">" stay plain arguments.
QStringList QZStNodeUser::commandLine()
{
    QZStConfiguration* c = currentConfiguration();
    if (!c)
        return QStringList();
    QString text = c->property(QStringLiteral("userCommandLine")).toString();
    // A blank command line ends here, before any macro is expanded. Text that becomes empty only
    // through expansion goes on to the splitter, so callers must test the returned list in either
    // case.
    if (text.trimmed().isEmpty())
        return QStringList();
    text = QZStPrjMacroAnalyse(this).analyse(text, QStringLiteral("Prompt Dialog"), nullptr);
    QStringList args;
    QZProcess::commandLineToArgs(text, args);
    return args;
}

QZPropertyGroup* QZStNodeUser::propertyGroup()
{
    QZPropertyGroup* group = QZStNode::propertyGroup();
    // The attributes are given the addresses of the node's members, so the group must not be used
    // once the node is gone.
    auto* out = new QZPropertyAttrBool(QStringLiteral("catchStdout"), &_catchStdout);
    out->setLabel(tr("Redirect Output", "Property Name"));
    group->addChild(out);
    auto* err = new QZPropertyAttrBool(QStringLiteral("catchStderr"), &_catchStderr);
    err->setLabel(tr("Redirect Errors", "Property Name"));
    group->addChild(err);
    return group;
}

void QZStNodeUser::paste()
{
    QZStData* object = clipboardContentToData();
    if (object && acceptDrop(object)) {
        // A copy must not share quids with the original.
        object->renewQuid(true);
        addChild(object, nullptr);
        // Only a parent that is now this node proves that addChild() took the object. Then it
        // belongs to the tree and the addition is recorded for undo; otherwise it is still ours
        // and is deleted below, where a null object does no harm.
        if (object->parent() == this) {
            undoManager()->add(new QZStDataUndoAction(QZStDataUndoAction::Added, object));
            return;
        }
    }
    delete object;
    QZStData::paste();
}

bool QZStNodeUser::mustRebuilt()
{
    return false;
}

unsigned int QZStNodeUser::settingsMask() const
{
    return 0x2000;
}

// The test goes by the class name in the meta-object, so subclasses are accepted too and null is
// refused.
bool QZStNodeUser::acceptDrop(QZStData* data) const
{
    return data && data->inherits("QZStNodeUser");
}

void QZStNodeUser::buildAfterChildren()
{
    executeAfterChildren(false);
}

// The debug flag is ignored. Each failure before or at the start ends in abortBuildExecute(),
// since no exit signal will come to do it later.
void QZStNodeUser::executeAfterChildren(bool)
{
    if (_process) {
        displayMessage(OutputConsole, tr("%1: the command is still running\n").arg(name()), NormalText);
        abortBuildExecute();
        return;
    }
    // Set before the command line is read, so this is the result that remains when there is
    // nothing to run.
    setExecutionResult(5);
    const QStringList args = commandLine();
    if (args.isEmpty()) {
        abortBuildExecute();
        return;
    }
    QTextStream stream;
    if (!createEnvironmentFile(stream)) {
        setExecutionResult(1);
        abortBuildExecute();
        return;
    }
    generateEnv(stream);
    // The environment file is Perl, and a Perl file loaded with require has to end in a true
    // value.
    stream << "\n1;\n";
    stream.flush();
    // Closing the file before the start lets the command find it complete. The stream is detached
    // before the device is deleted, because its destructor would otherwise still use the device.
    if (QIODevice* device = stream.device()) {
        device->close();
        stream.setDevice(nullptr);
        delete device;
    }

    _process = new QZProcess(this);
    // An output that is not redirected is left unconnected, so its text is not passed on by this
    // node. The switches are read here, so a change made during a run takes effect at the next
    // one.
    if (_catchStdout.value())
        connect(_process, &QZProcess::stdoutReceived, this, &QZStData::charReceived);
    if (_catchStderr.value())
        connect(_process, &QZProcess::stderrReceived, this, &QZStData::charReceived);
    connect(_process, &QZProcess::exited, this, &QZStNodeUser::nodeUserTerminated);
    setExecutionResult(3);
    bool normalExit = false;
    int exitStatus = 0;
    if (!_process->start(args, QDir(directory()), normalExit, exitStatus, nullptr, true)) {
        displayMessage(OutputConsole,
                       tr("%1: unable to start the command\n", "Error Message Build Text, %1 is the command name")
                           .arg(args.first()),
                       NormalText);
        // The file written for this run has no reader now. Clearing the pointer matters as much:
        // left set, it would make every later run report that the command is still running.
        QFile::remove(environmentFileName());
        _process->deleteLater();
        _process = nullptr;
        setExecutionResult(1);
        abortBuildExecute();
        return;
    }
    // A background command does not hold up the chain: the call is made at once, while the process
    // runs on and still ends in nodeUserTerminated().
    if (background())
        abortBuildExecute();
}

void QZStNodeUser::nodeUserTerminated(bool normalExit, int exitStatus)
{
    // Until this call the result is the value set just before the start, so it has to precede the
    // test for 0. The log is read only after a successful run.
    processTerminated(normalExit, exitStatus);
    if (executionResult() == 0)
        readLogFile();
    if (isInChain())
        abortBuildExecute();
    else
        emit buildExecuteFinished();
}

// Builds a new menu at each call. The running state is taken once, so the entries keep the state
// they had when the menu was made.
QMenu* QZStNodeUser::popupMenu(QWidget* widget)
{
    auto* menu = new QMenu(widget);
    // Both submenus are children of the menu, so deleting it also frees the one that was created
    // when the other is null. Subclasses can override these methods, and a null from either one
    // means no popup at all.
    QMenu* child = addChildPopupMenu(menu);
    QMenu* next = addNextPopupMenu(menu);
    if (!child || !next) {
        delete menu;
        return nullptr;
    }
    const bool running = isRunning();
    QAction* build =
        addCommand(menu, QIcon(pixmap(QStringLiteral("make_xpm"))), menuText("&Build"), this, SLOT(build()));
    build->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    QAction* rebuild = addCommand(menu, QIcon(), menuText("&Rebuild"), this, SLOT(rebuild()));
    rebuild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction* clean =
        addCommand(menu, QIcon(pixmap(QStringLiteral("clean_xpm"))), menuText("&Clean"), this, SLOT(clean()));
    menu->addSeparator();
    localActionMenuItems(menu);
    addCommand(menu, QIcon(), menuText("&Settings..."), this, SLOT(settings()));
    menu->addSeparator();
    child->setTitle(menuText("&Add Child"));
    QAction* childItem = menu->addMenu(child);
    next->setTitle(menuText("A&ppend"));
    QAction* nextItem = menu->addMenu(next);
    QAction* up = addCommand(menu, QIcon(), menuText("Move &Up"), this, SLOT(moveUp()));
    // Moving needs a neighbour on that side and a node that is not running; the root, having no
    // parent, cannot be moved.
    up->setEnabled(parent() && previousSibling() && !running);
    QAction* down = addCommand(menu, QIcon(), menuText("Move &Down"), this, SLOT(moveDown()));
    down->setEnabled(parent() && nextSibling() && !running);
    menu->addSeparator();
    addCommand(menu, QIcon(pixmap(QStringLiteral("delete_xpm"))), tr("Delete"), this, SLOT(del()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("Proper&ties"), this, SLOT(properties()));
    for (QAction* a : {build, rebuild, clean, childItem, nextItem})
        a->setEnabled(!running);
    return menu;
}

QMenu* QZStNodeUser::addChildPopupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    addCommand(menu, QIcon(), menuText("Files..."), this, SLOT(addFiles()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("External command..."), this, SLOT(addUserNode()));
    return menu;
}

// Offers only another command as the next sibling; files can be added below the node but not
// beside it.
QMenu* QZStNodeUser::addNextPopupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    addCommand(menu, QIcon(), menuText("External command..."), this, SLOT(appendUserNode()));
    return menu;
}

// There is no view menu, so a caller has to expect null.
QMenu* QZStNodeUser::viewPopupMenu(QWidget*)
{
    return nullptr;
}

// Execute and Stop are enabled in opposition: exactly one of them can be chosen, depending on
// whether the node runs.
void QZStNodeUser::localActionMenuItems(QMenu* menu)
{
    if (!menu)
        return;
    const bool running = isRunning();
    addCommand(menu, QIcon(pixmap(QStringLiteral("execute_xpm"))), menuText("&Execute External Command"), this,
               SLOT(execute()))
        ->setEnabled(!running);
    addCommand(menu, QIcon(pixmap(QStringLiteral("stop_xpm"))),
               tr("Stop %1", "Menu Item Text, %1 is the node name").arg(name()), this, SLOT(stop()))
        ->setEnabled(running);
    menu->addSeparator();
}

QStringList QZStNodeUser::vcsItems()
{
    return QStringList();
}

// The empty body replaces the base's action, so a double click does nothing on this node.
void QZStNodeUser::doubleClickAction() {}
