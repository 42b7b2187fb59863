/*
 * Prepares a unit test generation from source tags, runs it through a Perl start script and adds
 * the files involved to the project tree as nodes. Both constructors end in initFromTag(), which
 * fills the fields with defaults. generateTestScript() writes those fields out as Perl variables,
 * and createNodeSource() and createNodeScript() build nodes from the same state. Ada takes its own
 * branch in several places, because its tested unit may be given by a qualified name instead of a
 * path.
 */
#include "qzststartunittesting.h"

#include "qzstatag.h"
#include "qzstfile.h"
#include "qzstnodesource.h"
#include "qzstnodetest.h"
#include "qzstnodeunittestingscript.h"
#include "qzstproject.h"
#include "qzwizard.h"

#include <QTextStream>

namespace {

const int kAda = 4;

bool isFileTag(const QZStATag* tag)
{
    // The exact class name is compared, so a subclass of QZStFile does not count as a file here. A
    // null tag gives false.
    return tag && qstrcmp(tag->metaObject()->className(), "QZStFile") == 0;
}

} // namespace

QZStStartUnitTesting::QZStStartUnitTesting(QZStATag* tag, QZStNodeTest* testNode, QZStData* parent)
    : QZStStartComponentTesting(tag, testNode, parent)
{
    initFromTag(tag, true);
}

// The first tag stands for the unit and is handed to the base class, while the names of the list
// become the services. Null entries are skipped, and an empty list passes a null tag on.
QZStStartUnitTesting::QZStStartUnitTesting(QList<QZStATag*> tags, QZStNodeTest* testNode, QZStData* parent)
    : QZStStartComponentTesting(tags.isEmpty() ? nullptr : tags.first(), testNode, parent)
{
    QStringList names;
    for (QZStATag* t : tags)
        // An Ada package is the unit under test itself, not one of its subprograms: it names no
        // service, and with none the generator tests every subprogram it declares.
        if (t && !(t->language() == kAda && t->inherits("QZStAPackageTag")))
            names << t->name();
    services.init(names, false);
    initFromTag(tag, false);
}

void QZStStartUnitTesting::initFromTag(QZStATag* t, bool withComponent)
{
    if (t) {
        if (t->language() == kAda) {
            // testedFile can therefore hold a qualified name for Ada, which is why
            // createNodeSource() takes the path from the tag instead.
            testedFile.init(isFileTag(t) ? t->absolutePath() : t->qualifiedName(), false);
        } else {
            testedFile.init(t->absolutePath(), false);
            if (withComponent && !isFileTag(t))
                testedComponent.init(t->name(), false);
        }
    }
    if (testNode && testNode->project()) {
        // A node named T1 starts from T1.zut in the test folder. Without a project scriptFile is
        // not set here.
        const QString dir = testFolderPath(testNode, defaultTestFolder());
        scriptFile.init(generateScriptFileName(dir + QLatin1Char('/') + testNode->name() + QStringLiteral(".zut")), false);
    }
    insertTestedFile.init(false, false);
    unitAdditionalOptions.init(QString(), false);
    integratedFiles.init(QStringList(), false);
    additionalFiles.init(QStringList(), false);
}

bool QZStStartUnitTesting::generateTestScript(bool typical)
{
    return runStartScript("StartUnitTesting.pl", [&](QTextStream& s) { startGenerateEnv(s, typical); });
}

// A typical generation leaves out the integrated and simulated file lists; the other variables are
// written either way.
void QZStStartUnitTesting::startGenerateEnv(QTextStream& stream, bool typical)
{
    if (testNode)
        testNode->generateEnv(stream);
    _stringToPerl("LOGFILENAME2", stream, logFilename(), true);
    _stringToPerl("SCRIPTFILE", stream, scriptFile.value(), true);
    _stringToPerl("TESTEDFILE", stream, testedFile.value(), true);
    if (!testedComponent.value().isEmpty())
        _stringToPerl("TESTEDCOMPONENT", stream, testedComponent.value(), false);
    _stringListToPerlList("@SERVICES", stream, services.value(), true);
    if (!typical) {
        _stringListToPerlList("@INTEGRATEDFILES", stream, integratedFiles.value(), true);
        _stringListToPerlList("@SIMULATEDFILES", stream, simulatedFiles.value(), true);
    }
    QString options;
    if (insertTestedFile.value())
        options += QStringLiteral(" -insert");
    // The separating blank is added even when nothing precedes it: with insertion on and "-x" the
    // result is " -insert -x".
    options += QLatin1Char(' ') + unitAdditionalOptions.value();
    _stringToPerl("OPTIONS", stream, options, false);
}

void QZStStartUnitTesting::createNodeSource()
{
    qCDebug(gravikWizardLog, "QZStStartUnitTesting::createNodeSource called");
    if (!canCreateNodes())
        return;
    const bool ada = tag && tag->language() == kAda;
    const QString tested = ada && tag ? tag->absolutePath() : testedFile.value();
    // A tested file that is inserted gets a NoBuild node, in step with the -insert option passed
    // to the generator. Ada passes -1 in place of either build mode.
    if (!tested.isEmpty())
        addSourceNode(tested, -1, ada ? -1 : (insertTestedFile.value() ? QZStNode::NoBuild : QZStNode::Build));
    if (ada)
        for (const QString& path : simulatedFiles.value())
            addSourceNode(path, -1, -1);
    for (const QString& path : integratedFiles.value())
        addSourceNode(path, ada ? QZStNodeSource::Instrumented : QZStNodeSource::Integrated, -1);
    QStringList headers;
    QStringList sources;
    // Both lists stay empty for other languages, so their additional files become Integrated. For
    // Ada, a file that belongs to the tag's own file becomes Instrumented.
    if (ada && tag && tag->file()) {
        headers = tag->file()->headerFiles();
        sources = tag->file()->sourceFiles();
    }
    for (const QString& path : additionalFiles.value()) {
        const bool instrumented = headers.contains(path) || sources.contains(path);
        addSourceNode(path, instrumented ? QZStNodeSource::Instrumented : QZStNodeSource::Integrated, -1);
    }
}

void QZStStartUnitTesting::createNodeScript()
{
    qCDebug(gravikWizardLog, "QZStStartUnitTesting::createNodeScript called");
    if (!canCreateNodes())
        return;
    QStringList scripts;
    outFileNames(QStringLiteral("ZUT"), scripts);
    for (const QString& path : std::as_const(scripts)) {
        const QString absolute = testNode->determineAbsolutePathFile(path);
        QZStFile* file = testNode->project()->addFile(absolute);
        // Regenerating the same script must not list its file twice.
        if (file && !fileList.contains(file))
            fileList.append(file);
        auto* node = new QZStNodeUnitTestingScript(file, testNode, nullptr);
        testNode->addChild(node, nullptr);
        // Refused (the user kept the active script): the node leaves the tree and goes, so the
        // project neither saves nor builds it; the generated file stays.
        if (node->parent() != testNode)
            delete node;
    }
}
