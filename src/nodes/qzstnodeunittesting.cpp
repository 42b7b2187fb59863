/*
 * Keeps watch over which test script is active under a unit-testing node and feeds that script to
 * the build. Both addChild and dropData go through canAdd, which asks the user when a new script
 * meets an active one and then deletes the old one, deactivates it or refuses the new one.
 * generateEnv writes the active script's path and selections and a Matlab switch. For an Ada
 * configuration buildFirstChild runs "AdaTSP.pl" first, and prepareAdaTSPTerminated then resumes
 * the common child build; other configurations go straight to it.
 */
#include "qzstnodeunittesting.h"

#include "qzfileutil.h"
#include "qzlogging.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodepreparation.h"
#include "qzstnodesource.h"
#include "qzstnodeunittestingscript.h"
#include "qzstproject.h"
#include "studiointerface.h"

#include <QDomElement>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr unsigned kLanguageAda = 4;

enum Answer { Replace, Add, Cancel };

// The question asked when a second script would become active. Without a GUI nothing can be
// asked: the new script is added beside the active one, which loses nothing.
Answer askReplace(const QString& text)
{
    // In batch mode the question goes to the standard error output as an "Info:" line, so the log
    // still shows why the earlier script became inactive.
    if (QZStProject::modeBatch()) {
        const QByteArray line = "Info:" + text.toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        return Add;
    }
    StudioInterface* host = QZStData::studioIFace();
    QMessageBox box(QMessageBox::Information, host ? host->caption() : QString(), text, QMessageBox::NoButton,
                    QZStData::mainWindow());
    QPushButton* replace = box.addButton(QZStNodeUnitTesting::tr("&Replace", "Message Box Button"),
                                         QMessageBox::AcceptRole);
    QPushButton* add = box.addButton(QZStNodeUnitTesting::tr("&Add", "Message Box Button"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QZStNodeUnitTesting::tr("&Cancel", "Message Box Button"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(replace);
    // Pressing Escape or closing the box counts as Cancel, so nothing changes without a clear
    // answer.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == replace)
        return Replace;
    if (box.clickedButton() == add)
        return Add;
    return Cancel;
}

} // namespace

QZStNodeUnitTesting::QZStNodeUnitTesting(const QString& name, QZStData* parent, QZStData* after)
    : QZStNodeTest(name, pixmap(QStringLiteral("unitest_xpm")), parent, after)
{
    initGlobal();
}

// The base reads the first child element, the one write() nests inside <unit_testing>; the outer
// element is used only for the tag check in init().
QZStNodeUnitTesting::QZStNodeUnitTesting(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeTest(element.firstChildElement(), version, parent, after)
{
    initGlobal();
    init(element, version);
}

QZStNodeUnitTesting::QZStNodeUnitTesting(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNodeTest(resource, parent, after)
{
    initGlobal();
}

void QZStNodeUnitTesting::initGlobal()
{
    // The element and resource constructors pass no icon to the base, so it is set here for all
    // three.
    _pixmap = pixmap(QStringLiteral("unitest_xpm"));
    setPerlScriptAfterChild(QStringLiteral("UnitTesting.pl"));
}

bool QZStNodeUnitTesting::init(const QDomElement& element, int)
{
    // The node has no values of its own to read; only the tag is checked.
    return CHECK_TAG(element, "unit_testing");
}

void QZStNodeUnitTesting::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<unit_testing>\n";
    QZStNodeTest::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</unit_testing>\n";
}

unsigned int QZStNodeUnitTesting::settingsMask() const
{
    return 0x400;
}

// Gives the first script in the Build state, or null. The exception is needed because a new script
// may already lie under this node when canAdd asks, and it would otherwise be found as its own
// rival.
QZStNodeUnitTestingScript* QZStNodeUnitTesting::activeScript(const QZStData* except) const
{
    for (QZStData* d : childrenOfClass("QZStNodeUnitTestingScript", true)) {
        auto* script = static_cast<QZStNodeUnitTestingScript*>(d);
        if (script != except && script->state() == QZStNode::Build)
            return script;
    }
    return nullptr;
}

// Although const, this carries out the answer: it may delete or deactivate the active script. Call
// it only when the node is really about to be added. Null and nodes of other kinds pass without a
// question.
bool QZStNodeUnitTesting::canAdd(QZStData* data) const
{
    if (!data || !data->inherits("QZStNodeUnitTestingScript"))
        return true;
    QZStNodeUnitTestingScript* active = activeScript(data);
    if (!active)
        return true;
    switch (askReplace(tr("There is already an active test script\nin your Unit Testing Node.\nDo you want to "
                          "replace it by the new one\n or add the new one and unactive the current test script?",
                          "Message Box Information"))) {
    case Replace:
        // A script that runs, or lies in a running chain, is not deleted under its build.
        if (active->isInRunningChain()) {
            active->displayMessage(OutputConsole,
                                   tr("%1: a build is running, stop it first").arg(active->name()) + QLatin1Char('\n'),
                                   NormalText);
            // The new script is refused and the running one keeps its state.
            return false;
        }
        // Through the node deletion: one undo brings it back.
        active->del();
        return true;
    case Add:
        // The earlier script stays in the tree; in the NoBuild state activeScript() passes over
        // it, so the new one can take its place.
        active->setState(QZStNode::NoBuild);
        return true;
    case Cancel:
        break;
    }
    return false;
}

void QZStNodeUnitTesting::addChild(QZStData* data, QZStData* after)
{
    // The base's addChild is called by its qualified name; an unqualified call would come back
    // here without end.
    if (canAdd(data)) {
        QZStData::addChild(data, after);
        return;
    }
    // A refused node that its maker built under this node leaves it: its maker disposes of it.
    if (data && data->parent() == this)
        data->remove();
}

void QZStNodeUnitTesting::dropData(QZStData* data, QDropEvent* event)
{
    if (canAdd(data))
        QZStData::dropData(data, event);
}

void QZStNodeUnitTesting::generateEnv(QTextStream& stream)
{
    QZStData::generateEnv(stream);
    // Without an active script neither the name nor the selections are written, so the script
    // variables stay unset by this node.
    if (QZStNodeUnitTestingScript* script = activeScript()) {
        stream << "$UNITTESTING_TESTSCRIPTNAME=" << QZStNodePreparation::quoted(script->absolutePath()) << ";\n";
        // What the active script plays.
        script->writeSelections(stream);
    }
    // One Matlab source settles it. The line is written in either case, as 1 or 0.
    bool matlab = false;
    for (QZStData* d : childrenOfClass("QZStNodeSource", true)) {
        if (QZStFile::fileType(static_cast<QZStNodeSource*>(d)->fileKey()) == QZStFile::MatlabFiles) {
            matlab = true;
            break;
        }
    }
    stream << "$MATLAB=" << (matlab ? 1 : 0) << ";\n";
}

QStringList QZStNodeUnitTesting::fileFilters()
{
    QZStConfiguration* c = currentConfiguration();
    // Without a current configuration the C filters are used. The language's filters come first in
    // the list and those for unknown types last.
    QStringList filters = QZStFile::fileTypeFilter(c && c->languageType() == kLanguageAda ? QZStFile::AdaFiles
                                                                                          : QZStFile::CFiles);
    for (QZStFile::FileType type : {QZStFile::CAdaTestScripts, QZStFile::MatlabFiles, QZStFile::DataFiles,
                                    QZStFile::UserSourceFiles, QZStFile::NoKnownType})
        filters += QZStFile::fileTypeFilter(type);
    return filters;
}

void QZStNodeUnitTesting::buildFirstChild()
{
    QZStConfiguration* c = currentConfiguration();
    // Without a configuration, or for another language than Ada, no preparation is needed and the
    // common child build starts at once.
    if (!c || c->languageType() != kLanguageAda) {
        QZStNode::buildFirstChild();
        return;
    }
    qCDebug(gravikBuildLog, "Compiling Ada TSP...");
    emit buildExecuteStarted();
    QTextStream stream;
    if (!createEnvironmentFile(stream)) {
        // The result is set before the abort, so that the build ends as failed and not with an
        // older result.
        setExecutionResult(1);
        abortBuildExecute();
        return;
    }
    generateEnv(stream);
    stream << QZStNodePreparation::sourcesLine(this, {int(kLanguageAda)});
    // Connected before the start so that the end of the script is not missed. The children are not
    // built in this method on the Ada path; the slot starts them.
    connect(this, &QZStData::perlScriptTerminated, this, &QZStNodeUnitTesting::prepareAdaTSPTerminated);
    executePerlScript(QStringLiteral("AdaTSP.pl"), directory(), &stream, true, OutputConsole);
}

void QZStNodeUnitTesting::prepareAdaTSPTerminated()
{
    // Must go before the children are built: a connection left in place would call this slot again
    // when a later script of this node ends, and build the children once more.
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStNodeUnitTesting::prepareAdaTSPTerminated);
    readLogFile();
    // Taken after the log is read, so a result that the reading changes is the one that counts.
    // With 1 or 2 the build ends here; with another value, such as 0, it goes on.
    const int status = executionResult();
    if (status == 1 || status == 2) {
        abortBuildExecute();
        return;
    }
    // The child nodes are marked for a rebuild whatever their own checks would say, since the
    // preparation has just run again.
    for (QZStData* d : childrenOfClass("QZStNode", true))
        static_cast<QZStNode*>(d)->setForceRebuild(true);
    // Named by its class on purpose: a plain call would reach the override above, which would
    // start "AdaTSP.pl" again and never get to the children.
    QZStNode::buildFirstChild();
}
