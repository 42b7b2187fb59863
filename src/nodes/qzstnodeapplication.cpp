/*
 * Builds an application node in two stages: a preparation script when one is called for, then the
 * children. buildFirstChild() starts the script and returns; processingScriptTerminated() goes on
 * with the children once the script has ended. Without a preparation step the children are built
 * at once.
 */
#include "qzstnodeapplication.h"

#include "qzlogging.h"
#include "qzstconfiguration.h"
#include "qzstnodepreparation.h"

#include <QDomElement>
#include <QTextStream>

namespace {

constexpr unsigned kLanguageJava = 8;

} // namespace

QZStNodeApplication::QZStNodeApplication(const QString& name, QZStData* parent, QZStData* after)
    : QZStNodeTest(name, pixmap(QStringLiteral("application_xpm")), parent, after)
{
    initGlobal();
}

QZStNodeApplication::QZStNodeApplication(const QDomElement& element, int version, QZStData* parent,
                                         QZStData* after)
    : QZStNodeTest(element.firstChildElement(), version, parent, after)
{
    initGlobal();
    init(element, version);
}

QZStNodeApplication::QZStNodeApplication(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNodeTest(resource, parent, after)
{
    initGlobal();
}

void QZStNodeApplication::initGlobal()
{
    // Set here for all constructors, since those that read a stored node hand the base no icon.
    _pixmap = pixmap(QStringLiteral("application_xpm"));
    setPerlScriptAfterChild(QStringLiteral("Application.pl"));
}

bool QZStNodeApplication::init(const QDomElement& element, int)
{
    return CHECK_TAG(element, "application");
}

void QZStNodeApplication::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<application>\n";
    // The base writes its own element inside this one, which is why the reading constructor passes
    // the first child element to the base.
    QZStNodeTest::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</application>\n";
}

void QZStNodeApplication::generateEnv(QTextStream& stream)
{
    QZStNodePreparation::ResultLists lists(this);
    // The collecting pass runs first, because the lists can write out only what has been gathered
    // by then.
    generateEnvCollecting(stream, lists.query());
    lists.write(stream);
}

unsigned int QZStNodeApplication::settingsMask() const
{
    return 0x100000;
}

bool QZStNodeApplication::mustRebuilt()
{
    QZStConfiguration* c = currentConfiguration();
    // An exact match: a language value of 8 forces the rebuild, while 2 falls through to the node
    // rule.
    if (c && c->languageType() == kLanguageJava)
        return true;
    return QZStNode::mustRebuilt();
}

QStringList QZStNodeApplication::fileFilters()
{
    return QZStNodePreparation::fileFilters(this);
}

void QZStNodeApplication::buildFirstChild()
{
    QZStNodePreparation::Step step;
    if (!QZStNodePreparation::choose(this, step)) {
        QZStNode::buildFirstChild();
        return;
    }
    qCDebug(gravikBuildLog, "%s", step.trace);
    emit buildExecuteStarted();
    QTextStream stream;
    if (!createEnvironmentFile(stream)) {
        // The result is set to 1 before aborting, so a failure to create the environment file
        // counts as a failed execution.
        setExecutionResult(1);
        abortBuildExecute();
        return;
    }
    generateEnv(stream);
    if (!step.languages.isEmpty())
        stream << QZStNodePreparation::sourcesLine(this, step.languages);
    // Connected before the script starts, so that its end cannot be missed.
    connect(this, &QZStData::perlScriptTerminated, this, &QZStNodeApplication::processingScriptTerminated);
    executePerlScript(step.script, directory(), &stream, true, OutputConsole);
}

void QZStNodeApplication::processingScriptTerminated()
{
    // Each prepared build connects again; without this a second build would run the slot twice,
    // and the end of a later script would land here too.
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStNodeApplication::processingScriptTerminated);
    const int status = executionResult();
    if (status == 1 || status == 2) {
        abortBuildExecute();
        return;
    }
    // The script has just run, so the children are rebuilt even if their own checks would find
    // them up to date.
    for (QZStData* d : childrenOfClass("QZStNode", true))
        static_cast<QZStNode*>(d)->setForceRebuild(true);
    // The base version is named explicitly; a virtual call would choose the preparation step
    // again.
    QZStNode::buildFirstChild();
}
