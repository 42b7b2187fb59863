#include "qzstnodeuser.h"

#include "qzprocess.h"
#include "qzstconfiguration.h"
#include "qzstprjmacroanalyse.h"

#include <QDir>
#include <QDomElement>
#include <QTextStream>

QZStNodeUser::QZStNodeUser(const QString& name, QZStData* parent, QZStData* after)
    : QZStNode(name, pixmap(QStringLiteral("user_xpm")), parent, after)
{
    initGlobal();
}

QZStNodeUser::QZStNodeUser(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNode(element.firstChildElement(), version, parent, after)
{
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
    _pixmap = pixmap(QStringLiteral("user_xpm"));
    _catchStdout = true;
    _catchStderr = true;
    setPerlScriptAfterChild(QString());
}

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
    if (text.trimmed().isEmpty())
        return QStringList();
    text = QZStPrjMacroAnalyse(this).analyse(text, QStringLiteral("Prompt Dialog"), nullptr);
    QStringList args;
    QZProcess::commandLineToArgs(text, args);
    return args;
}

bool QZStNodeUser::mustRebuilt()
{
    return false;
}

unsigned int QZStNodeUser::settingsMask() const
{
    return 0x2000;
}

bool QZStNodeUser::acceptDrop(QZStData* data) const
{
    return data && data->inherits("QZStNodeUser");
}

void QZStNodeUser::buildAfterChildren()
{
    executeAfterChildren(false);
}

void QZStNodeUser::executeAfterChildren(bool)
{
    if (_process) {
        displayMessage(OutputConsole, tr("%1: the command is still running\n").arg(name()), NormalText);
        abortBuildExecute();
        return;
    }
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
    stream << "\n1;\n";
    stream.flush();
    if (QIODevice* device = stream.device()) {
        device->close();
        stream.setDevice(nullptr);
        delete device;
    }

    _process = new QZProcess(this);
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
        QFile::remove(environmentFileName());
        _process->deleteLater();
        _process = nullptr;
        setExecutionResult(1);
        abortBuildExecute();
        return;
    }
    if (background())
        abortBuildExecute();
}

void QZStNodeUser::nodeUserTerminated(bool normalExit, int exitStatus)
{
    processTerminated(normalExit, exitStatus);
    if (executionResult() == 0)
        readLogFile();
    if (isInChain())
        abortBuildExecute();
    else
        emit buildExecuteFinished();
}

QMenu* QZStNodeUser::popupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeUser::addChildPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeUser::addNextPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeUser::viewPopupMenu(QWidget*)
{
    return nullptr;
}

void QZStNodeUser::localActionMenuItems(QMenu*) {}

QStringList QZStNodeUser::vcsItems()
{
    return QStringList();
}

void QZStNodeUser::doubleClickAction() {}
