#include "qzstnodegroup.h"

#include "qzfileutil.h"
#include "qzstconfiguration.h"

#include <QTextStream>

namespace {

// A list of single-quoted Perl strings: backslashes doubled, then quotes escaped.
void writeList(QTextStream& stream, const char* name, const QStringList& items)
{
    stream << '@' << name << "=(";
    for (int i = 0; i < items.size(); ++i) {
        if (i)
            stream << ',';
        QString item = QZFileUtil::perlDirPath(items.at(i));
        item.replace(QLatin1Char('\''), QLatin1String("\\'"));
        stream << '\'' << item << '\'';
    }
    stream << ");\n";
}

} // namespace

QZStNodeGroup::QZStNodeGroup(const QString& name, QZStData* parent, QZStData* after)
    : QZStNodeContainer(name, groupIcon(), parent, after)
{
}

QZStNodeGroup::QZStNodeGroup(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeContainer(element, version, parent, after)
{
    setIcon(groupIcon());
}

QZStNodeGroup::QZStNodeGroup(QZRes* res, QZStData* parent, QZStData* after) : QZStNodeContainer(res, parent, after)
{
    setIcon(groupIcon());
}

QPixmap QZStNodeGroup::groupIcon()
{
    return pixmap(QStringLiteral("testgroup_xpm"));
}

QStringList QZStNodeGroup::disableViewerList() const
{
    return QZStNodeContainer::disableViewerList() << QStringLiteral("Tracer") << QStringLiteral("Gvx");
}

bool QZStNodeGroup::abortBuildOnChildError(QZStNode* child)
{
    return child && child->executionResult() == 2;
}

void QZStNodeGroup::buildAfterChildren()
{
    runGroupScript(false);
}

void QZStNodeGroup::executeAfterChildren(bool debug)
{
    Q_UNUSED(debug);
    runGroupScript(true);
}

void QZStNodeGroup::endStep()
{
    if (_afterExecution)
        executeFinishEvent();
    else
        buildFinishEvent();
    abortBuildExecute();
}

void QZStNodeGroup::runGroupScript(bool afterExecution)
{
    _afterExecution = afterExecution;
    QTextStream stream;
    if (!createEnvironmentFile(stream)) {
        setExecutionResult(1);
        endStep();
        return;
    }
    // The environment names only the execution steps, the debug bit and the tool modes.
    const QString flagKey = QStringLiteral("executionFlag");
    const int flag = executionFlag();
    QZStConfiguration* c = currentConfiguration();
    const bool ownFlag = c && c->hasProperty(flagKey);
    if (c)
        c->setProperty(flagKey, flag & ~0xF);
    generateEnv(stream);
    if (c) {
        if (ownFlag)
            c->setProperty(flagKey, flag);
        else
            c->unsetProperty(flagKey);
    }

    _childrenResult = executionResult();
    connect(this, &QZStData::perlScriptTerminated, this, &QZStNodeGroup::executeScriptTerminated);
    executePerlScript(QStringLiteral("Group.pl"), directory(), &stream, true, OutputConsole, nullptr);
}

void QZStNodeGroup::executeScriptTerminated()
{
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStNodeGroup::executeScriptTerminated);
    readLogFile();
    // The script does not hide a failure or a bad verdict of the children; a stop stands.
    const int script = executionResult();
    if (script != 2) {
        if (_childrenResult == 1 || script == 1)
            setExecutionResult(1);
        else if (_childrenResult == 6)
            setExecutionResult(6);
    }
    if (executionResult() == 0 && !_afterExecution)
        setForceRebuild(false);
    endStep();
}

void QZStNodeGroup::generateEnv(QTextStream& stream)
{
    QZStNodeContainer::generateEnv(stream);
    QStringList files;
    if (executionFlag() & 0x200) {
        outFileNames(QStringLiteral("ZCS"), files);
        writeList(stream, "FDCFILES", files);
        files.clear();
        outFileNames(QStringLiteral("ZCR"), files);
        writeList(stream, "TIOFILES", files);
        files.clear();
    }
    outFileNames(QStringLiteral("ZRF"), files);
    writeList(stream, "RODFILES", files);
    QStringList names;
    for (QZStNode* n : children())
        names << n->name();
    writeList(stream, "NODENAMES", names);
}
