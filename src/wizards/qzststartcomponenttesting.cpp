/*
 * Carries the settings of one component test from a wizard through a script run to nodes in the
 * project tree. generate() prepares folders and file names, then hands over to the kind's
 * generateTestScript(), for which runStartScript() and runScript() do the common work. After a
 * good run createNodes() lets the kind add its nodes and then deletes the working files. Their
 * paths are built from _runDirectory, so it must stay unchanged between the run and the clean-up.
 */
#include "qzststartcomponenttesting.h"

#include "qzstatag.h"
#include "qzstfile.h"
#include "qzstnodesource.h"
#include "qzstnodetest.h"
#include "qzstperlgen.h"
#include "qzstproject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTextEdit>
#include <QTextStream>

QZStStartComponentTesting::QZStStartComponentTesting(QZStATag* tag_, QZStNodeTest* testNode_, QZStData* parent)
    : QZStNode(tr("start for %1").arg(testNode_ ? testNode_->name() : QString()), QPixmap(), parent, nullptr),
      tag(tag_), testNode(testNode_)
{
    _runDirectory = QDir::currentPath();
}

QZStStartComponentTesting::~QZStStartComponentTesting() = default;

// Tag, test node, output widget, result flag, file list and run directory stay those of the
// target. The list is written out by hand: a settings attribute missing here would be lost
// whenever QZStStartConfiguration copies an activity for editing or writes it back.
QZStStartComponentTesting& QZStStartComponentTesting::operator=(const QZStStartComponentTesting& o)
{
    if (this == &o)
        return *this;
    testedFiles = o.testedFiles;
    testedFile = o.testedFile;
    simulatedFiles = o.simulatedFiles;
    integratedFiles = o.integratedFiles;
    testedComponent = o.testedComponent;
    scriptFile = o.scriptFile;
    insertTestedFile = o.insertTestedFile;
    unitAdditionalOptions = o.unitAdditionalOptions;
    additionalFiles = o.additionalFiles;
    services = o.services;
    classes = o.classes;
    methods = o.methods;
    zodName = o.zodName;
    testClassPrefix = o.testClassPrefix;
    zocName = o.zocName;
    objectAdditionalOptions = o.objectAdditionalOptions;
    ignoreLineDirectives = o.ignoreLineDirectives;
    testStruct = o.testStruct;
    testEachInstance = o.testEachInstance;
    generateZoc = o.generateZoc;
    generateZod = o.generateZod;
    includeMode = o.includeMode;
    insertedFiles = o.insertedFiles;
    testDriverName = o.testDriverName;
    outputDirectory = o.outputDirectory;
    javaClassPrefix = o.javaClassPrefix;
    j2meRestriction = o.j2meRestriction;
    testingFramework = o.testingFramework;
    return *this;
}

bool QZStStartComponentTesting::generate(bool typical)
{
    // Re-entered from the event loop of the running script's wait: the file it reads stays.
    if (isRunning())
        return false;
    // Reset before the first early return, so that a failure does not leave the success of an
    // earlier run standing.
    generated = false;
    // The run needs the test node's environment and directory.
    if (!testNode)
        return false;
    // Must come before the log is removed, because logFilename() is built from this directory.
    _runDirectory = QDir::currentPath();
    // Only this run's files count: a log left by an earlier run must not be read as its own.
    QFile::remove(logFilename());
    clearOutFileNames();
    // The folders of the scripts are made for the run; a failed run leaves none it made empty.
    QStringList made;
    for (const QZStAttribute<QString>* name : {&scriptFile, &zodName, &zocName}) {
        const QString& path = name->value();
        if (path.isEmpty() || path == QLatin1String("<default>") || QDir::isRelativePath(path))
            continue;
        const QString dir = QFileInfo(path).absolutePath();
        for (QString d = dir; !QFileInfo::exists(d) && !made.contains(d); d = QFileInfo(d).absolutePath())
            made.prepend(d);
        QDir().mkpath(dir);
    }
    generated = generateTestScript(typical);
    if (!generated)
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            QDir().rmdir(*it);
    return generated;
}

// Reads the status right after the call, which relies on executePerlScript() having waited for the
// script. After a failed run the log is not read.
bool QZStStartComponentTesting::runScript(const char* script, QTextStream& stream)
{
    const QString workingDir = testNode ? testNode->directory() : directory();
    executePerlScript(QString::fromLatin1(script), workingDir, &stream, false, OutputConsole, nullptr);
    // Anything but a finished run with exit 0 (failed, stopped, not started, refused) fails.
    if (executionResult() != 0)
        return false;
    readLogFile();
    return true;
}

// With /p/calc.test.txt taken, base is "calc" and ext "test.txt", so the first candidate is
// /p/calc_1.test.txt. Nothing is created here, so a second call before the file is written gives
// the same answer.
QString QZStStartComponentTesting::generateScriptFileName(const QString& path)
{
    // exists() follows links and is false for a dangling one, so the link test is needed to count
    // that name as taken too.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return path;
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    const QString name = info.fileName();
    const int dot = int(name.indexOf(QLatin1Char('.')));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1);
    for (int n = 1;; ++n) {
        const QString candidate = dir + QLatin1Char('/') + base + QString::asprintf("_%d", n) + QLatin1Char('.') + ext;
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

QString QZStStartComponentTesting::defaultTestFolder()
{
    return QStringLiteral("tests/");
}

// absoluteFilePath() returns an absolute folder as it is and puts a relative one under the
// project: with the project in /p, " tests/ " gives /p/tests. cleanPath() drops the closing slash,
// which placeInTestFolder() counts on when it adds its own.
QString QZStStartComponentTesting::testFolderPath(QZStNode* node, const QString& folder)
{
    if (!node || !node->project())
        return QString();
    const QDir project(node->project()->directoryAttribute().value());
    return QDir::cleanPath(folder.trimmed().isEmpty() ? project.absolutePath() : project.absoluteFilePath(folder.trimmed()));
}

void QZStStartComponentTesting::placeInTestFolder(const QString& folder)
{
    const QString dir = testFolderPath(testNode, folder);
    if (dir.isEmpty())
        return;
    for (QZStAttribute<QString>* name : {&scriptFile, &zodName, &zocName}) {
        const QString path = name->ownValue();
        if (name->isSet() || path.isEmpty() || path == QLatin1String("<default>"))
            continue;
        // A name that already lies in the folder is kept. Without this test, one whose file exists
        // there would be numbered anew.
        const QString wanted = dir + QLatin1Char('/') + QFileInfo(path).fileName();
        // Stored as not set, so a later call with another folder can move the name again.
        if (QDir::cleanPath(path) != wanted)
            name->init(generateScriptFileName(wanted), false);
    }
}

namespace {

// The callers put the result between single quotes, so a raw value must not be written there: a
// quote in it would end the Perl string early.
QString perlValue(const QString& value, bool asPath)
{
    return asPath ? QZStPerlGen::safePath(value, nullptr) : QZStPerlGen::safeStr(value, nullptr);
}

} // namespace

void QZStStartComponentTesting::_stringListToPerlList(const char* name, QTextStream& stream, const QStringList& list,
                                                      bool asPath)
{
    stream << name << "=(";
    for (int i = 0; i < list.size(); ++i) {
        if (i)
            stream << ',';
        stream << '\'' << perlValue(list.at(i), asPath) << '\'';
    }
    stream << ");\n";
}

void QZStStartComponentTesting::_stringToPerl(const char* name, QTextStream& stream, const QString& value, bool asPath)
{
    stream << '$' << name << "='" << perlValue(value, asPath) << "';\n";
}

QString QZStStartComponentTesting::directory()
{
    return _runDirectory;
}

QString QZStStartComponentTesting::environmentFileName()
{
    return _runDirectory + QLatin1Char('/') + QStringLiteral("environment_node") + QString::number(quid())
        + QStringLiteral(".pl");
}

QString QZStStartComponentTesting::logFilename()
{
    return _runDirectory + QLatin1Char('/') + QStringLiteral("intermediates_files") + QString::number(quid())
        + QStringLiteral(".log");
}

QMenu* QZStStartComponentTesting::popupMenu(QWidget*) { return nullptr; }
QMenu* QZStStartComponentTesting::addChildPopupMenu(QWidget*) { return nullptr; }
QMenu* QZStStartComponentTesting::addNextPopupMenu(QWidget*) { return nullptr; }
QMenu* QZStStartComponentTesting::viewPopupMenu(QWidget*) { return nullptr; }
void QZStStartComponentTesting::localActionMenuItems(QMenu*) {}
QStringList QZStStartComponentTesting::vcsItems() { return QStringList(); }
void QZStStartComponentTesting::doubleClickAction() {}

// append() starts a new paragraph by itself, so a line end left on the text would show as an extra
// empty line: "ok\r\n" is shown as "ok". Line breaks inside the text stay.
void QZStStartComponentTesting::charReceived(const QString& text)
{
    if (!outputWidget) {
        QZStData::charReceived(text);
        return;
    }
    QString line = text;
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    outputWidget->append(line);
}

void QZStStartComponentTesting::clean()
{
    QFile::remove(environmentFileName());
    QFile::remove(logFilename());
}

void QZStStartComponentTesting::createNodes()
{
    createNodeSource();
    createNodeScript();
    clean();
}

bool QZStStartComponentTesting::canCreateNodes() const
{
    return testNode && testNode->project();
}

// A negative mode or state leaves what the node's constructor set. Should addFile() give null, the
// node is still made, with no file, and fileList stays as it was.
QZStNode* QZStStartComponentTesting::addSourceNode(const QString& path, int mode, int state)
{
    QZStProject* p = testNode ? testNode->project() : nullptr;
    if (!p)
        return nullptr;
    QZStFile* file = p->addFile(path);
    if (file && !fileList.contains(file))
        fileList.append(file);
    // last() is read before the new node is added, so it is the child the node follows; repeated
    // calls line up in the order they are made.
    auto* node = new QZStNodeSource(file, testNode, testNode->last());
    if (mode >= 0)
        node->setMode(QZStNodeSource::Mode(mode));
    if (state >= 0)
        node->setState(QZStNode::State(state));
    testNode->addChild(node, nullptr);
    return node;
}
