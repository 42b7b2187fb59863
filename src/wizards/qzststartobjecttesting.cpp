/*
 * Prepares an object test from the selected tags, runs StartKestrix.pl on it and adds source and
 * script nodes to the test node. The constructors fill the lists of files, classes and methods,
 * and startGenerateEnv() writes them with the options as Perl variables. usedFiles() links
 * generation and node creation: it searches the project for further sources the tested files rely
 * on, which are passed to the script and later become integrated nodes. It searches afresh on each
 * call, so a change to the attributes or the project between the two steps can make the lists
 * differ. createNodeScript() adds the generated files and ties the supporting ones to the driver
 * script.
 */
#include "qzststartobjecttesting.h"

#include "qzstamethodtag.h"
#include "qzstatag.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstnodesource.h"
#include "qzstnodetest.h"
#include "qzstnodetestscript.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzwizard.h"

#include <QFileInfo>
#include <QSet>
#include <QTextStream>

namespace {

// Compares the class itself, so unlike inherits() it rejects subclasses. A null tag gives false.
bool isExactly(const QZStATag* tag, const char* className)
{
    return tag && qstrcmp(tag->metaObject()->className(), className) == 0;
}

// Qualified name, space, line, such as "A::f 12", which keeps overloads apart. The tag must not be
// null.
QString methodItem(QZStATag* tag)
{
    return tag->qualifiedName() + QLatin1Char(' ') + QString::number(tag->line());
}

// The tag's file, then the sources of a header, each once.
void addTestedFiles(QZStATag* tag, QStringList& files)
{
    const QString path = tag->absolutePath();
    // A path already listed ends the call, so the sources of a header are not looked up again for
    // its next tag.
    if (files.contains(path))
        return;
    files << path;
    // A class declared in a.h whose source is a.cpp gives a.h, a.cpp; a later tag located in a.cpp
    // then adds nothing.
    if (QZStFile::fileType(path) == QZStFile::HeaderFiles && tag->file())
        for (const QString& s : tag->file()->sourceFiles())
            if (!files.contains(s))
                files << s;
}

} // namespace

QZStStartObjectTesting::QZStStartObjectTesting(QZStATag* tag_, QZStNodeTest* testNode_, QZStData* parent)
    : QZStStartComponentTesting(tag_, testNode_, parent)
{
    if (testNode && testNode->project()) {
        // Both names share one base, the test folder plus the node's name, so a node "T" asks for
        // T.zod and T.zoc. Without a node or project they are not set here.
        const QString base = testFolderPath(testNode, defaultTestFolder()) + QLatin1Char('/') + testNode->name();
        zodName.init(generateScriptFileName(base + QStringLiteral(".zod")), false);
        zocName.init(generateScriptFileName(base + QStringLiteral(".zoc")), false);
    }
    if (tag) {
        QStringList files;
        // A whole file is tested as it is: its header's sources are not added, and neither a class
        // nor a method narrows the test.
        if (isExactly(tag, "QZStFile")) {
            files << tag->absolutePath();
        } else {
            if (tag->inherits("QZStAMethodTag"))
                methods.init(QStringList{methodItem(tag)}, false);
            else
                classes.init(QStringList{tag->qualifiedName()}, false);
            addTestedFiles(tag, files);
        }
        testedFiles.init(files, false);
    }
    // Stands outside the null check because isExactly() accepts a null tag.
    testStruct.init(isExactly(tag, "QZStAStructTag"), false);
    init();
}

QZStStartObjectTesting::QZStStartObjectTesting(QList<QZStATag*> tags, QZStNodeTest* testNode_, QZStData* parent)
    : QZStStartComponentTesting(tags.isEmpty() ? nullptr : tags.first(), testNode_, parent)
{
    // Unless changed later, this text itself is what the script receives as OTDNAME and OTCNAME.
    zodName.init(QStringLiteral("<default>"), false);
    zocName.init(QStringLiteral("<default>"), false);
    QStringList files;
    QStringList classList;
    QStringList methodList;
    bool structs = false;
    // The first tag decides for the whole list: if it is a file, the other tags contribute only
    // their paths, even when they are classes or methods.
    if (tags.isEmpty() || isExactly(tags.first(), "QZStFile")) {
        for (QZStATag* t : tags)
            if (t && !files.contains(t->absolutePath()))
                files << t->absolutePath();
    } else {
        for (QZStATag* t : tags) {
            if (!t)
                continue;
            if (t->inherits("QZStAMethodTag"))
                methodList << methodItem(t);
            else
                classList << t->qualifiedName();
            addTestedFiles(t, files);
        }
    }
    // One struct anywhere in the selection is enough to switch the option on.
    for (QZStATag* t : tags)
        structs = structs || isExactly(t, "QZStAStructTag");
    testedFiles.init(files, false);
    classes.init(classList, false);
    methods.init(methodList, false);
    testStruct.init(structs, false);
    init();
}

void QZStStartObjectTesting::init()
{
    testClassPrefix.init(QStringLiteral("Test"), false);
    objectAdditionalOptions.init(QString(), false);
    ignoreLineDirectives.init(false, false);
    testEachInstance.init(false, false);
    generateZoc.init(true, false);
    generateZod.init(true, false);
    // 0 leads to -include=relative in startGenerateEnv().
    includeMode.init(0, false);
    insertedFiles.init(QStringList(), false);
}

bool QZStStartObjectTesting::generateTestScript(bool typical)
{
    const bool ok = runStartScript("StartKestrix.pl", [&](QTextStream& s) { startGenerateEnv(s, typical); });
    if (!ok)
        qCDebug(gravikWizardLog, "QZStStartObjectTesting::generateTestScript lastExecutionResult = %d", executionResult());
    return ok;
}

void QZStStartObjectTesting::startGenerateEnv(QTextStream& stream, bool typical)
{
    if (testNode)
        testNode->generateEnv(stream);
    _stringToPerl("LOGFILENAME2", stream, logFilename(), true);
    _stringListToPerlList("@TESTEDFILENAMES", stream, testedFiles.value(), true);
    _stringListToPerlList("@CLASSES", stream, classes.value(), false);
    _stringListToPerlList("@METHODS", stream, methods.value(), false);
    if (!typical)
        _stringListToPerlList("@INTEGRATEDFILENAMES", stream, integratedFiles.value(), true);
    _stringToPerl("OTDNAME", stream, zodName.value(), true);
    _stringToPerl("TESTCLASSPREFIX", stream, testClassPrefix.value(), false);
    _stringToPerl("OTCNAME", stream, zocName.value(), true);
    _stringListToPerlList("@INSERTEDFILENAMES", stream, insertedFiles.value(), true);
    // Worked out at this moment from the project's current dependencies, not stored.
    _stringListToPerlList("@USEDFILENAMES", stream, usedFiles(), true);
    // Each option starts with a space. Include mode 2 with generateZod off gives " -include=copy
    // -no_zod", and the additional options follow as typed.
    QString options;
    if (ignoreLineDirectives.value())
        options += QStringLiteral(" -ignore_line_directives");
    if (testStruct.value())
        options += QStringLiteral(" -test_struct");
    if (testEachInstance.value())
        options += QStringLiteral(" -test_each_instance");
    switch (includeMode.value()) {
    case 1:
        options += QStringLiteral(" -include=absolute");
        break;
    case 2:
        options += QStringLiteral(" -include=copy");
        break;
    // Takes in 0 and any value other than 1 or 2, so exactly one -include option is written.
    default:
        options += QStringLiteral(" -include=relative");
        break;
    }
    // These two work in reverse: an option is written only when generation is switched off.
    if (!generateZoc.value())
        options += QStringLiteral(" -no_zoc");
    if (!generateZod.value())
        options += QStringLiteral(" -no_zod");
    options += QLatin1Char(' ') + objectAdditionalOptions.value();
    _stringToPerl("OPTIONS", stream, options, false);
}

QStringList QZStStartObjectTesting::usedFiles() const
{
    QStringList out;
    QZStProject* p = testNode ? testNode->project() : nullptr;
    if (!p)
        return out;
    // Starts with the files the user has listed in any role, so none of them is returned as a used
    // file too.
    QSet<QString> known;
    for (const QStringList& list : {testedFiles.value(), integratedFiles.value(), insertedFiles.value()})
        for (const QString& path : list)
            known.insert(path);
    // The search can start only from tested files the project knows; others are passed over.
    QList<QZStFile*> todo;
    for (const QString& path : testedFiles.value())
        if (QZStFile* f = p->file(path))
            todo << f;
    // Each header is handled once, which also ends the search when files depend on each other in a
    // circle.
    QSet<QZStFile*> headers;
    while (!todo.isEmpty()) {
        QZStFile* f = todo.takeFirst();
        for (const QString& dependency : f->dependencies()) {
            QZStFile* header = p->file(dependency);
            if (!header || headers.contains(header))
                continue;
            headers.insert(header);
            // If a.cpp depends on b.h and b.h has the source b.cpp, b.cpp is returned and queued,
            // so its own dependencies are followed next. Headers are not queued themselves, only
            // their sources.
            for (const QString& source : header->sourceFiles()) {
                if (known.contains(source) || QZStFile::fileType(source) == QZStFile::HeaderFiles
                    || QZStFile::languageType(source) != 2)
                    continue;
                known.insert(source);
                out << source;
                // A source outside the project is still returned, but its dependencies cannot be
                // followed.
                if (QZStFile* entry = p->file(source))
                    todo << entry;
            }
        }
    }
    return out;
}

bool QZStStartObjectTesting::isAnInsertedFile(QZStFile* file)
{
    // Compares text, so the inserted paths must be spelled as absolutePath() gives them. A null
    // file counts as not inserted.
    return file && insertedFiles.value().contains(file->absolutePath());
}

void QZStStartObjectTesting::createNodeSource()
{
    qCDebug(gravikWizardLog, "QZStStartObjectTesting::createNodeSource called");
    if (!canCreateNodes())
        return;
    QZStProject* p = testNode->project();
    for (const QString& path : testedFiles.value()) {
        QZStFile* file = p->addFile(path);
        // Headers and folders are added to the project but get no node and do not enter fileList.
        if (QZStFile::fileType(path) == QZStFile::HeaderFiles || QFileInfo(path).isDir())
            continue;
        if (file && !fileList.contains(file))
            fileList.append(file);
        auto* node = new QZStNodeSource(file, testNode, testNode->last());
        testNode->addChild(node, nullptr);
        node->setState(isAnInsertedFile(file) ? QZStNode::NoBuild : QZStNode::Build);
    }
    for (const QString& path : integratedFiles.value()) {
        if (QFileInfo(path).isDir())
            continue;
        addSourceNode(path, QZStNodeSource::Integrated, -1);
    }
    // Runs after the first loop on purpose: usedFiles() starts from files found in the project,
    // and the tested ones have been added by then.
    for (const QString& path : usedFiles())
        addSourceNode(path, QZStNodeSource::Integrated, QZStNode::Build);
}

void QZStStartObjectTesting::createNodeScript()
{
    qCDebug(gravikWizardLog, "QZStStartObjectTesting::createNodeScript called");
    if (!canCreateNodes())
        return;
    QZStProject* p = testNode->project();
    QStringList zoc, zod, zdl, zsb;
    outFileNames(QStringLiteral("ZOC"), zoc);
    outFileNames(QStringLiteral("ZOD"), zod);
    outFileNames(QStringLiteral("ZDL"), zdl);
    outFileNames(QStringLiteral("ZSB"), zsb);
    QZStFile* driver = nullptr;
    auto addScript = [&](const QString& path, bool isDriver) {
        QZStFile* file = p->addFile(testNode->determineAbsolutePathFile(path));
        if (file && !fileList.contains(file))
            fileList.append(file);
        auto* node = new QZStNodeTestScript(file, testNode, nullptr);
        testNode->addChild(node, nullptr);
        if (isDriver)
            driver = file;
    };
    // The ZOD files go first because the last of them becomes the driver that the dependencies
    // below are attached to.
    for (const QString& path : std::as_const(zod))
        addScript(path, true);
    for (const QString& path : std::as_const(zoc))
        addScript(path, false);
    QZStRootFolder* root = p->rootFolder();
    // Without a root folder the script nodes stay, and only the supporting files are left out.
    if (!root)
        return;
    QZStFolder* dependencies = root->dependencyFolder();
    for (const QStringList* list : {&zdl, &zsb}) {
        for (const QString& path : *list) {
            const QString absolute = testNode->determineAbsolutePathFile(path);
            // Without a dependency folder the file is null, yet a node is still made for the path.
            QZStFile* file = dependencies ? dependencies->addFile(absolute, true) : nullptr;
            if (file && !fileList.contains(file))
                fileList.append(file);
            auto* node = new QZStNodeSource(file, testNode, testNode->last());
            testNode->addChild(node, nullptr);
            node->setState(QZStNode::NoBuild);
            // Records the path as outFileNames() gave it, not the absolute one. If there was no
            // ZOD file, nothing is recorded.
            if (driver)
                driver->addDependency(path);
        }
    }
}
