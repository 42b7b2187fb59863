/*
 * Runs the "uttags" tool as a child process and merges the families and services it reports into
 * the node's lists. A menu request and a build share the same path: analysisRunning() may refuse,
 * startTagProcess() launches, and a terminated slot calls endTagProcess(), readResult() and
 * updateFamilyAndService(). The menu path then opens the selection dialog, while the build path
 * goes on to the base build. Both work asynchronously, so the starting call returns before there
 * is a result. A list shared by the nodes keeps two analyses out of one directory.
 */
#include "qzstnodeunittestingscript.h"

#include "qzmessagebox.h"
#include "qzstobjectmenu.h"
#include "qzprocess.h"
#include "qzres.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstoutputwidget.h"
#include "qzstunittestingvirtualtesterdialog.h"
#include "studiointerface.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTextStream>

#include <memory>

using QZStObjectMenu::addCommand;

namespace {

// The nodes whose analysis runs: one analysis at a time per directory, since they share the
// result file.
QList<QPointer<QZStNodeUnitTestingScript>>& analysingNodes()
{
    // One list serves all nodes and is handed out by reference, so callers change it in place. The
    // QPointer entries turn null when their node is destroyed, hence the null tests wherever the
    // list is walked.
    static QList<QPointer<QZStNodeUnitTestingScript>> nodes;
    return nodes;
}

// Used on the interactive path; the build path writes its failures to the console instead. Without
// a host the caption is simply empty.
void warn(const QString& text)
{
    StudioInterface* host = QZStData::studioIFace();
    QZMessageBox::warning(QZStData::mainWindow(), !QZStProject::modeBatch(), host ? host->caption() : QString(), text,
                          0, 0, 0);
}

// The first entry owns the chain of the others.
void destroyResult(QZRes* result)
{
    delete result;
}

} // namespace

QZStNodeUnitTestingScript::QZStNodeUnitTestingScript(QZStFile* file, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(file, parent, after)
{
}

// The base reads the first child element, so write() must keep the base's element first inside the
// wrapper.
QZStNodeUnitTestingScript::QZStNodeUnitTestingScript(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(element.firstChildElement(), version, parent, after)
{
    init(element, version);
}

QZStNodeUnitTestingScript::QZStNodeUnitTestingScript(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(resource, parent, after)
{
}

QZStNodeUnitTestingScript::~QZStNodeUnitTestingScript()
{
    // The node is still a live QObject here, so its own entry is found and removed from the shared
    // list, and the process can no longer call back into a half-destroyed node.
    endTagProcess();
}

void QZStNodeUnitTestingScript::init(const QDomElement& element, int)
{
    CHECK_TAG(element, "unittesting_script");
}

void QZStNodeUnitTestingScript::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<unittesting_script>\n";
    QZStNodeTestScript::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</unittesting_script>\n";
}

unsigned int QZStNodeUnitTestingScript::settingsMask() const
{
    return 0x10000;
}

QString QZStNodeUnitTestingScript::analysisResultPath()
{
    return QDir(directory()).absolutePath() + QDir::separator() + QStringLiteral("zsgtags");
}

QStringList QZStNodeUnitTestingScript::tagCommand()
{
    // The key's macros are expanded here: the tool knows nothing of the project's macros.
    QString key = relativePath();
    // When relativePath() gives an empty text, fileKey() takes its place as the tool's last
    // argument.
    if (key.isEmpty())
        key = fileKey();
    return {binaryDir() + QDir::separator() + QStringLiteral("uttags"), QStringLiteral("-sspgtags"), key};
}

// The node itself is compared too, so a second request on a node that is still analysing is
// refused, not restarted. Paths are compared in absolute form, so two spellings relative to the
// same place still match.
QString QZStNodeUnitTestingScript::analysisRunning()
{
    const QString dir = QDir(directory()).absolutePath();
    for (const QPointer<QZStNodeUnitTestingScript>& node : analysingNodes()) {
        if (node && node->isAnalysing() && QDir(node->directory()).absolutePath() == dir)
            return tr("%1: an analysis is already running", "Message Box Critical Text, %1 is the script name")
                .arg(node->name());
    }
    return QString();
}

// The slot passed in decides what follows the analysis: the dialog for tagTerminated(), the build
// for tagTerminatedForBuild(). Callers ask analysisRunning() first, because this method deletes
// the directory's result file without checking whether another node is using it.
bool QZStNodeUnitTestingScript::startTagProcess(void (QZStNodeUnitTestingScript::*finished)(bool, int))
{
    endTagProcess();
    // A result left by an earlier analysis must not be read as this one's.
    QFile::remove(analysisResultPath());
    _tagProcess = new QZProcess(this);
    // The connections are made before the start, so that no early output or exit is missed.
    connect(_tagProcess, &QZProcess::stdoutReceived, this, &QZStData::charReceived);
    connect(_tagProcess, &QZProcess::stderrReceived, this, &QZStData::charReceived);
    connect(_tagProcess, &QZProcess::exited, this, finished);
    bool normalExit = false;
    int status = 0;
    if (!_tagProcess->start(tagCommand(), QDir(directory()), normalExit, status, nullptr, true)) {
        endTagProcess();
        return false;
    }
    // The node is registered only once the process has started, so a failed start leaves no entry
    // that would block the directory.
    analysingNodes().append(this);
    return true;
}

// May be called at any time, also with no process: it drops the node's entry and dead ones, then
// releases the process if there is one.
void QZStNodeUnitTestingScript::endTagProcess()
{
    QList<QPointer<QZStNodeUnitTestingScript>>& nodes = analysingNodes();
    // Going backwards keeps the indexes still to be visited valid, since removeAt() shifts only
    // the entries behind it.
    for (int i = nodes.size() - 1; i >= 0; --i) {
        if (!nodes.at(i) || nodes.at(i) == this)
            nodes.removeAt(i);
    }
    if (!_tagProcess)
        return;
    // Nothing from the old process may reach this node once a new one can be started. Deletion is
    // deferred because this also runs inside the process's own exited signal, where a direct
    // delete would destroy the sender during its emission.
    disconnect(_tagProcess, nullptr, this, nullptr);
    _tagProcess->deleteLater();
    _tagProcess = nullptr;
}

// On success the caller owns the result and must pass it to destroyResult(). On each failure it
// stays null, so callers return without freeing anything.
QString QZStNodeUnitTestingScript::readResult(bool normalExit, int status, QZRes*& result)
{
    result = nullptr;
    // The exit is judged before the file is looked at, so a result that a failed tool left half
    // written is not read.
    if (!normalExit || status != 0)
        return tr("Abnormally terminated script analysis.", "Message Box Critical Text");
    const QString path = analysisResultPath();
    if (!QFileInfo::exists(path))
        return tr("No analysis result\n", "Message Box Critical Text");
    result = QZRes::read(QFile::encodeName(path).constData(), false);
    if (!result)
        return tr("Bad analysis result\n", "Message Box Critical Text");
    return QString();
}

void QZStNodeUnitTestingScript::testerConfiguration()
{
    startTag();
}

void QZStNodeUnitTestingScript::startTag()
{
    const QString refusal = analysisRunning();
    if (!refusal.isEmpty()) {
        warn(refusal);
        return;
    }
    if (!startTagProcess(&QZStNodeUnitTestingScript::tagTerminated))
        warn(tr("%1\nUnable to run command", "Message Box Critical Text, %1 is the command line arguments list")
                 .arg(tagCommand().join(QLatin1Char(' '))));
}

void QZStNodeUnitTestingScript::tagTerminated(bool normalExit, int status)
{
    // Comes first, so the node no longer counts as analysing while a message or the dialog is
    // open.
    endTagProcess();
    QZRes* result = nullptr;
    const QString failure = readResult(normalExit, status, result);
    if (!failure.isEmpty()) {
        warn(failure);
        return;
    }
    updateFamilyAndService(result);
    {
        QZStUnitTestingVirtualTesterDialog dialog(mainWindow());
        dialog.initialize(this, result);
        // The dialog marks the node and forces its rebuild at each change it writes, however it
        // is closed.
        dialog.exec();
    }
    destroyResult(result);
}

// Only starts the analysis; the base build is called later from tagTerminatedForBuild(), and not
// at all when the analysis fails.
void QZStNodeUnitTestingScript::buildNode()
{
    startTagForBuild();
}

void QZStNodeUnitTestingScript::startTagForBuild()
{
    const QStringList command = tagCommand();
    QZStProjectPref* pref = preferences();
    if (pref && pref->verbose())
        displayMessage(OutputConsole, command.join(QLatin1Char(' ')) + QLatin1Char('\n'), NormalText);
    QString refusal = analysisRunning();
    // The process is started only when there is no refusal; both kinds of failure then share the
    // exit below, which marks the node failed and stops the build.
    if (refusal.isEmpty() && !startTagProcess(&QZStNodeUnitTestingScript::tagTerminatedForBuild))
        refusal = tr("%1\nUnable to run command", "Message Box Critical Text, %1 is the command line arguments list")
                      .arg(command.join(QLatin1Char(' ')));
    if (!refusal.isEmpty()) {
        displayMessage(OutputConsole, refusal + QLatin1Char('\n'), NormalText);
        setExecutionResult(1);
        abortBuildExecute();
    }
}

void QZStNodeUnitTestingScript::tagTerminatedForBuild(bool normalExit, int status)
{
    endTagProcess();
    QZRes* result = nullptr;
    const QString failure = readResult(normalExit, status, result);
    if (!failure.isEmpty()) {
        displayMessage(OutputConsole, failure.endsWith(QLatin1Char('\n')) ? failure : failure + QLatin1Char('\n'),
                       NormalText);
        setExecutionResult(1);
        abortBuildExecute();
        return;
    }
    updateFamilyAndService(result);
    // Set before the base build is called, so that the flag is already there when it runs.
    setForceRebuild(true);
    destroyResult(result);
    QZStNodeTestScript::buildNode();
}

// Replaces the known names and prunes the selections to names that still exist. A result without a
// family list leaves the families untouched, whereas one without a service tree empties both
// service lists.
void QZStNodeUnitTestingScript::updateFamilyAndService(QZRes* result)
{
    QZRes* families = result ? result->search("ZSG_FILE.FAMILY_LIST") : nullptr;
    if (families && families->type() == QZRes::List) {
        // New families are selected by themselves unless there is a selection but no known list,
        // in which case the selection is only pruned. Example: known A and B, selected A, result B
        // and C. C is new and is added, A is gone and is removed, and B stays unselected because
        // it was known before.
        const bool automatic = !(fam_all.isEmpty() && !fam_selection.isEmpty());
        const QSet<QString> old(fam_all.cbegin(), fam_all.cend());
        QStringList all;
        QStringList selection = fam_selection;
        for (QZRes* item = families->toResList()->child(); item; item = item->next()) {
            QZResString* text = item->toResString();
            if (!text || text->value().isEmpty())
                continue;
            all.append(text->value());
            if (automatic && !old.contains(text->value()))
                selection.append(text->value());
        }
        const QSet<QString> kept(all.cbegin(), all.cend());
        selection.erase(std::remove_if(selection.begin(), selection.end(),
                                       [&kept](const QString& name) { return !kept.contains(name); }),
                        selection.end());
        fam_all = all;
        fam_selection = selection;
    }

    // The tree is flat: a list holds the tests of the name just before it. For S1, (t1, t2), S2
    // the leaves are S1.t1, S1.t2 and S2, while names also holds S1, so a selection of the whole
    // service S1 survives the pruning. Unlike families, new services are not selected here.
    QStringList leaves;
    QSet<QString> names;
    QZRes* tree = result ? result->search("ZSG_FILE.SERVICE_TREE") : nullptr;
    if (tree && tree->type() == QZRes::List) {
        QString prefix;
        for (QZRes* item = tree->toResList()->child(); item; item = item->next()) {
            if (QZResString* text = item->toResString()) {
                if (text->value().isEmpty())
                    continue;
                names.insert(text->value());
                // A name followed by a list is a group, and its tests become the leaves in its
                // place.
                if (!item->next() || item->next()->type() != QZRes::List)
                    leaves.append(text->value());
                prefix = text->value();
            } else if (QZResList* list = item->toResList()) {
                for (QZRes* entry = list->child(); entry; entry = entry->next()) {
                    QZResString* test = entry->toResString();
                    if (!test || test->value().isEmpty())
                        continue;
                    const QString path = prefix + QLatin1Char('.') + test->value();
                    names.insert(path);
                    leaves.append(path);
                }
            }
        }
    }
    cas_all = leaves;
    cas_selection.erase(std::remove_if(cas_selection.begin(), cas_selection.end(),
                                       [&names](const QString& name) { return !names.contains(name); }),
                        cas_selection.end());
}

void QZStNodeUnitTestingScript::localActionMenuItems(QMenu* menu)
{
    if (!menu)
        return;
    QZStNodeTestScript::localActionMenuItems(menu);
    // SLOT() names are resolved at run time: renaming a slot still compiles but leaves its menu
    // entry without effect.
    addCommand(menu, QIcon(), tr("&Test Selection...", "Menu Item Text"), this, SLOT(testerConfiguration()));
    addCommand(menu, QIcon(), tr("&Update", "Menu Item Text"), this, SLOT(updateTestScript()));
    menu->addSeparator();
}

void QZStNodeUnitTestingScript::updateTestScript()
{
    QTextStream stream;
    if (!createEnvironmentFile(stream)) {
        setExecutionResult(1);
        return;
    }
    generateEnv(stream);
    // The unique connection keeps a repeated update from calling the end slot twice for one
    // signal.
    connect(this, &QZStData::perlScriptTerminated, this, &QZStNodeUnitTestingScript::updateScriptTerminated,
            Qt::UniqueConnection);
    if (StudioInterface* host = studioIFace())
        host->raiseWidget(host->outputConsole());
    executePerlScript(QStringLiteral("UpdateUnitTestingScript.pl"), directory(), &stream, true, OutputConsole);
}

void QZStNodeUnitTestingScript::updateScriptTerminated()
{
    // Undone after each run, so that the end of another Perl script on this node does not land
    // here.
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStNodeUnitTestingScript::updateScriptTerminated);
    if (executionResult() == 0)
        readLogFile();
}
