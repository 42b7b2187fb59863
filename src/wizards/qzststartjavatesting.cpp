/*
 * Turns selected Java tags into the input of StartJavaTesting.pl and hangs the results under a
 * test node. The constructors sort the tags into files, classes and methods. generateTestScript()
 * passes the script a stream on which startGenerateEnv() writes the settings as Perl variables.
 * createNodeSource() then reads the same attributes again to set up the class path, the main class
 * and the child nodes. The attributes must therefore keep their values between the two steps.
 */
#include "qzststartjavatesting.h"

#include "qzstatag.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstnodejavatestingscript.h"
#include "qzstnodesource.h"
#include "qzstnodetest.h"
#include "qzstproject.h"
#include "qzstprojectprefgeneral.h"
#include "qzstrootfolder.h"
#include "qzfileutil.h"
#include "qzwizardsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// One bit, or-ed into a file's qualifier so that the bits already set there survive.
const int kGeneratedTestFile = 0x10000;

// The folder javac finds the source's classes under: its own folder, less one level for each
// part of its package name.
QString sourceRoot(const QString& source)
{
    // An unreadable file, a missing package declaration or folders that do not match the package
    // all give the file's own folder.
    QDir dir = QFileInfo(source).absoluteDir();
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return dir.absolutePath();
    // The package declaration has to stand within the first 64 KiB to be found.
    QString text = QString::fromUtf8(file.read(64 * 1024));
    // Comments go before the match, because the pattern is anchored at the start of the text: a
    // leading licence header would hide the declaration.
    text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    text.remove(QRegularExpression(QStringLiteral("//[^\n]*")));
    // Only white space and annotations without arguments may precede the keyword; "@A package
    // a.b;" captures "a.b".
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\A\\s*(?:@[\\w.]+\\s*)*package\\s+([\\w.]+)\\s*;")).match(text);
    if (m.hasMatch()) {
        const QStringList parts = m.captured(1).split(QLatin1Char('.'));
        QStringList dirs = dir.absolutePath().split(QLatin1Char('/'));
        // For /p/src/a/b/C.java in package a.b the folders end in "a", "b", so two levels are cut
        // and /p/src is left. The size test keeps at least one part of the path.
        if (dirs.size() > parts.size() && dirs.mid(dirs.size() - parts.size()) == parts) {
            dirs.resize(dirs.size() - parts.size());
            return dirs.join(QLatin1Char('/'));
        }
    }
    return dir.absolutePath();
}

} // namespace

QZStStartJavaTesting::QZStStartJavaTesting(QZStATag* tag_, QZStNodeTest* testNode_, QZStData* parent)
    : QZStStartComponentTesting(tag_, testNode_, parent)
{
    if (tag) {
        testedFiles.init(QStringList{tag->absolutePath()}, false);
        // A method is listed as its qualified name, a space and its line, such as "A.run 42"; the
        // line tells overloads apart.
        if (tag->inherits("QZStAMethodTag")) {
            classes.init(QStringList(), false);
            methods.init(QStringList{tag->qualifiedName() + QLatin1Char(' ') + QString::number(tag->line())}, false);
        } else {
            classes.init(QStringList{tag->qualifiedName()}, false);
            methods.init(QStringList(), false);
        }
    }
    init();
}

QZStStartJavaTesting::QZStStartJavaTesting(QList<QZStATag*> tags, QZStNodeTest* testNode_, QZStData* parent)
    : QZStStartComponentTesting(tags.isEmpty() ? nullptr : tags.first(), testNode_, parent)
{
    QStringList files;
    QStringList classList;
    QStringList methodList;
    // Null tags are skipped and each file is listed once, so two methods of one class give one
    // file and two method entries.
    for (QZStATag* t : tags) {
        if (!t)
            continue;
        if (t->inherits("QZStAMethodTag"))
            methodList << t->qualifiedName() + QLatin1Char(' ') + QString::number(t->line());
        else
            classList << t->qualifiedName();
        if (!files.contains(t->absolutePath()))
            files << t->absolutePath();
    }
    testedFiles.init(files, false);
    classes.init(classList, false);
    methods.init(methodList, false);
    init();
}

void QZStStartJavaTesting::init()
{
    testDriverName.init(QStringLiteral("TestDriver"), false);
    outputDirectory.init(QString(), false);
    javaClassPrefix.init(QStringLiteral("Test"), false);
    // 1 stands for -j2se in startGenerateEnv().
    testingFramework.init(1, false);
}

void QZStStartJavaTesting::setj2meRestriction(bool on)
{
    j2meRestriction.init(on, false);
    // Overwrites a framework chosen earlier: on gives 0 (-j2me), off gives 1 (-j2se).
    testingFramework.init(j2meRestriction.value() ? 0 : 1, false);
}

bool QZStStartJavaTesting::generateTestScript(bool typical)
{
    return runStartScript("StartJavaTesting.pl", [&](QTextStream& s) { startGenerateEnv(s, typical); });
}

void QZStStartJavaTesting::startGenerateEnv(QTextStream& stream, bool typical)
{
    if (testNode)
        testNode->generateEnv(stream);
    // The last argument is true for file and directory names, and false for plain text such as
    // methods and options.
    _stringToPerl("LOGFILENAME2", stream, logFilename(), true);
    _stringListToPerlList("@COMPONENTS", stream, testedFiles.value(), true);
    _stringListToPerlList("@METHODS", stream, methods.value(), false);
    // In typical mode the variable is left out altogether, not written as an empty list.
    if (!typical)
        _stringListToPerlList("@SIMULATEDFILES", stream, simulatedFiles.value(), true);
    _stringToPerl("TESTDRIVERNAME", stream, testDriverName.value(), false);
    _stringListToPerlList("@INSERTEDFILENAMES", stream, insertedFiles.value(), true);
    _stringToPerl("ODIR", stream, outputDirectory.value(), true);
    _stringToPerl("JPREFIX", stream, javaClassPrefix.value(), false);
    // Each option brings its own leading space: typical mode with framework 1 gives " -typical
    // -j2se".
    QString options = typical ? QStringLiteral(" -typical") : QString();
    switch (testingFramework.value()) {
    case 0:
        options += QStringLiteral(" -j2me");
        break;
    case 1:
        options += QStringLiteral(" -j2se");
        break;
    default:
        options += QStringLiteral(" -midlet");
        break;
    }
    _stringToPerl("OPTIONS", stream, options, false);
}

void QZStStartJavaTesting::createNodeSource()
{
    // The order of the tests matters: testNode is dereferenced only after canCreateNodes() has
    // agreed.
    if (!canCreateNodes() || !testNode->project()->rootFolder())
        return;
    QZStProject* p = testNode->project();
    QZStFolder* scripts = p->rootFolder()->scriptFolder();
    QZStConfiguration* c = testNode->currentConfiguration();
    if (c) {
        const QStringList configured = c->property(QStringLiteral("javaClasspath")).toStringList();
        // The output directory comes first, then the source roots, then the configured entries, so
        // classes in the output directory are found before others of the same name.
        QStringList classpath{QZFileUtil::absPathToRelative(testNode->directory(), outputDirectory.value())};
        // The tested sources are not built by the node: javac finds them through the class
        // path (searched for sources too) and compiles them with the test classes.
        for (const QString& path : testedFiles.value()) {
            const QString root = QZFileUtil::absPathToRelative(testNode->directory(), sourceRoot(path));
            // Sources that share a root add it once, and a root the user has configured keeps its
            // configured position.
            if (!classpath.contains(root) && !configured.contains(root))
                classpath << root;
        }
        classpath += configured;
        c->setProperty(QStringLiteral("javaClasspath"), QVariant(classpath));
    }
    // Adding the generated files must not start a metric computation over them.
    QZStProjectPrefGeneral* general = QZWizardSupport::generalPreferences();
    // The preference is put back after the loop. A return added in between would leave it switched
    // off.
    const bool calcmet = general ? general->calcmet() : false;
    if (general)
        general->setCalcmet(false);
    for (const char* kind : {"SRI", "SRC"}) {
        const bool driver = qstrcmp(kind, "SRI") == 0;
        QStringList files;
        outFileNames(QString::fromLatin1(kind), files);
        for (const QString& path : std::as_const(files)) {
            QZStFile* file = scripts ? scripts->addFile(testNode->determineAbsolutePathFile(path), true) : nullptr;
            if (file && !fileList.contains(file))
                fileList.append(file);
            // The node is made even when no file could be added, hence the check of node->file()
            // below.
            auto* node = new QZStNodeJavaTestingScript(file, testNode, testNode->last());
            if (!driver)
                node->setState(QZStNode::NoBuild);
            testNode->addChild(node, nullptr);
            if (QZStFile* f = node->file()) {
                f->setQualifier(f->qualifier() | kGeneratedTestFile);
                // The name does not depend on the file, so several SRI files set the same main
                // class; without one the property stays as it was.
                if (driver && c)
                    c->setProperty(QStringLiteral("javaMainClass"), QVariant(testDriverName.value()));
            }
        }
    }
    if (general)
        general->setCalcmet(calcmet);
    // The tested sources go into the project itself, not the script folder. Their nodes are
    // NoBuild because javac reaches them through the class path set above.
    for (const QString& path : testedFiles.value()) {
        QZStFile* file = p->addFile(path);
        if (file && !fileList.contains(file))
            fileList.append(file);
        auto* node = new QZStNodeSource(file, testNode, testNode->last());
        node->setState(QZStNode::NoBuild);
        testNode->addChild(node, nullptr);
    }
}

// Empty because createNodeSource() already adds the generated scripts.
void QZStStartJavaTesting::createNodeScript() {}
