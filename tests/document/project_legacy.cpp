// Projects and workspaces of the older resource format: what opening them builds, what a save
// writes over them (and keeps of them), the files that are refused, and a build of the
// converted project.

#include "projectfiles.h"

#include "modalanswer.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstnodeapplication.h"
#include "qzstnodesource.h"
#include "qzstnodevirtualtester.h"
#include "qzstoutputwidget.h"
#include "qzstproject.h"
#include "qzstsubproject.h"
#include "qzsttargetpackage.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectFiles;

namespace {

QString fixtures()
{
    return QStringLiteral(GRAVIK_SOURCE_DIR "/tests/document/fixtures/legacy");
}

// The objects below `d`, two blanks a level: "ClassName name".
void describe(QZStData* d, int depth, QStringList& out)
{
    for (QZStData* c = d->firstChild(); c; c = c->nextSibling()) {
        out << QString(depth * 2, QLatin1Char(' ')) + QString::fromLatin1(c->metaObject()->className())
                   + QLatin1Char(' ') + c->name();
        describe(c, depth + 1, out);
    }
}

QStringList treeOf(QZStData* d)
{
    QStringList out;
    if (d)
        describe(d, 0, out);
    return out;
}

QStringList subProjectNames(QZStProject& p)
{
    QStringList names;
    for (QZStSubProject* s : p.subProjects())
        names << s->name();
    return names;
}

QZStSubProject* subProject(QZStProject& p, const QString& name)
{
    for (QZStSubProject* s : p.subProjects())
        if (s->name() == name)
            return s;
    return nullptr;
}

QString setting(QZStProject* p, const QString& configuration, const char* name)
{
    QZStConfiguration* c = p ? p->initialConfiguration(configuration) : nullptr;
    return c ? c->property(QString::fromLatin1(name)).toString() : QStringLiteral("<none>");
}

// Every file of the fixture that the save writes or keeps.
const QStringList kWritten = {QStringLiteral("legacy.gvp"), QStringLiteral("legacy.inf"), QStringLiteral("a/a.gvw"),
                              QStringLiteral("a/a.inf"),    QStringLiteral("B/B.gvw"),    QStringLiteral("B/B.inf")};

} // namespace

class TestQZStProjectLegacy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void projectWithItsWorkspaces();
    void nodesOfEveryTypeWord();
    void objectView();
    void droppedEntriesAreNamed();
    void workspaceOpenedAlone_data();
    void workspaceOpenedAlone();
    void saveWritesXmlAndKeepsTheOlderFiles();
    void badFiles_data();
    void badFiles();
    void copyThatCannotBeMadeStopsTheSave();
    void convertedProjectBuilds();

private:
    QString file(const QString& name) const { return _dir->filePath(name); }

    TestStudio _host;
    std::unique_ptr<QTemporaryDir> _dir;
    QString _startDir;
};

void TestQZStProjectLegacy::initTestCase()
{
    _host.installDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    _host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    _host.targetDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR "/targets");
    _host.captionText = QStringLiteral("Test Studio");
    QZStData::initialize(&_host, nullptr);
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
    QVERIFY(QZStTargetPackage::initialize(&_host, nullptr));
    _startDir = QDir::currentPath();
}

void TestQZStProjectLegacy::cleanupTestCase()
{
    QZStTargetPackage::terminate(&_host, nullptr);
    QZStConfiguration::terminate(&_host, nullptr);
    QZStData::initialize(nullptr, nullptr);
}

void TestQZStProjectLegacy::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    copyTree(fixtures(), _dir->path());
    QZStProject::setModeBatch(false);
    _host.console2()->clear();
}

void TestQZStProjectLegacy::cleanup()
{
    ModalAnswer::closeAllModal();
    QZStProject::setModeBatch(false);
    QDir::setCurrent(_startDir);
}

// The project file gives the project and its root configurations; each workspace of a
// sub-directory that names it becomes a sub-project, "B" before "a", with the project's root
// configurations over its own.
void TestQZStProjectLegacy::projectWithItsWorkspaces()
{
    QZStProject p;
    QSignalSpy loaded(&p, &QZStProject::loaded);
    p.open(file(QStringLiteral("legacy.gvp")));
    QVERIFY(p.isLoaded());
    // Once, for the project: the workspaces were opened while its signals were blocked.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.first().at(0).value<QZStProject*>(), &p);
    QVERIFY(!p.isModified());
    QCOMPARE(p.name(), QStringLiteral("legacy"));
    QCOMPARE(p.olderFormatFile(), p.path());
    // Neither the workspace of another project nor y/x.gvw, nor d/d.gvw naming a missing file.
    QCOMPARE(subProjectNames(p), (QStringList{"B", "a"}));
    QCOMPARE(p.configurations(), (QStringList{"Debug", "Host"}));
    // B's is the first sub-project's current configuration.
    QCOMPARE(p.currentConfigurationName(), QStringLiteral("Debug"));
    QCOMPARE(setting(&p, QStringLiteral("Host"), "targetPath"), QStringLiteral("HostC"));
    QCOMPARE(setting(&p, QStringLiteral("Host"), "cflags"), QStringLiteral("-O1 -g"));
    QCOMPARE(setting(&p, QStringLiteral("Debug"), "cflags"), QStringLiteral("-O0 -g3"));
    QCOMPARE(setting(&p, QStringLiteral("Debug"), "executionFlag"), QStringLiteral("31"));

    // B names the project with backslashes: recognised, its own reading of the project file
    // found nothing, and the project's root configurations were copied over its defaults.
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("B")}) {
        QZStSubProject* s = subProject(p, name);
        QVERIFY2(s && s->isLoaded(), qPrintable(name));
        QCOMPARE(s->olderFormatFile(), file(name + QLatin1Char('/') + name + QStringLiteral(".gvw")));
        QCOMPARE(setting(s, QStringLiteral("Host"), "targetPath"), QStringLiteral("HostC"));
        QCOMPARE(setting(s, QStringLiteral("Debug"), "cflags"), QStringLiteral("-O0 -g3"));
        QCOMPARE(s->directoryAttribute().value(), file(name));
    }
    // The project's current configuration holds across the tree.
    QCOMPARE(subProject(p, QStringLiteral("a"))->currentConfigurationName(), QStringLiteral("Debug"));
    // The node's own configuration value stays the node's.
    QCOMPARE(subProject(p, QStringLiteral("a"))->configuration(QStringLiteral("Host"))
                 ->property(QStringLiteral("cflags"))
                 .toString(),
             QStringLiteral("-O3"));
}

// Each type word gives its class, which read its own entries; both words of a row alike.
void TestQZStProjectLegacy::nodesOfEveryTypeWord()
{
    QZStProject p;
    p.open(file(QStringLiteral("legacy.gvp")));
    QVERIFY(p.isLoaded());
    QCOMPARE(treeOf(subProject(p, QStringLiteral("a"))), (QStringList{
                                                              "QZStNodeApplication CalcApp",
                                                              "  QZStNodeSource main.c",
                                                              "  QZStNodeSource calc.c",
                                                              "QZStNodeGroup Checks",
                                                              "  QZStNodeUnitTesting CalcUT",
                                                              "    QZStNodeUnitTestingScript calc.zut",
                                                              "  QZStNodeObjectTesting AccountOT",
                                                              "    QZStNodeTestScript account.zoc",
                                                              "  QZStNodeObjectTesting AccountOT2",
                                                              "  QZStNodeUser Echo",
                                                          }));
    QCOMPARE(treeOf(subProject(p, QStringLiteral("B"))), (QStringList{
                                                              "QZStNodeGroup System",
                                                              "  QZStNodeSystemTesting Bank",
                                                              "    QZStNodeSystemTestingScript bank.zsy",
                                                              "      QZStNodeVirtualTester ClientVT",
                                                              "        QZStNodeSource bank.c",
                                                              "QZStNodeApplication BApp",
                                                              "  QZStNodeSource bank.c",
                                                              "QZStNodeTestScript notes.zut",
                                                              "QZStNodeUser Listing",
                                                          }));
    QZStSubProject* a = subProject(p, QStringLiteral("a"));
    const auto sources = a->childrenOfClass("QZStNodeSource", true);
    QCOMPARE(sources.size(), 2);
    auto* main = static_cast<QZStNodeSource*>(sources.at(0));
    auto* calc = static_cast<QZStNodeSource*>(sources.at(1));
    QVERIFY(!main->integratedSource());
    QVERIFY(calc->integratedSource());
    // File references resolve against the workspace's directory and find their object-view file.
    QCOMPARE(main->absolutePath(), file(QStringLiteral("a/src/main.c")));
    QVERIFY(main->file());
    QCOMPARE(main->file(), a->file(file(QStringLiteral("a/src/main.c"))));
    QZStSubProject* b = subProject(p, QStringLiteral("B"));
    auto* tester = static_cast<QZStNodeVirtualTester*>(b->childrenOfClass("QZStNodeVirtualTester", true).value(0));
    QVERIFY(tester);
    QCOMPARE(tester->instance, QStringLiteral("client"));
    // A key written with backslashes reads with slashes.
    auto* notes = static_cast<QZStNodeFileRef*>(b->childrenOfClass("QZStNodeTestScript", true).last());
    QCOMPARE(notes->fileKey(), QStringLiteral("tests/notes.zut"));
}

// The folders and files of the workspace's tree, then its list of files placed by the filters.
// A new folder follows the folder entry read before it (Scripts), a fixed one keeps its place.
void TestQZStProjectLegacy::objectView()
{
    QZStProject p;
    p.open(file(QStringLiteral("legacy.gvp")));
    QZStSubProject* a = subProject(p, QStringLiteral("a"));
    QVERIFY(a && a->rootFolder());
    QCOMPARE(treeOf(a->rootFolder()).join(QLatin1Char('\n')), QStringList({
                                                                    "QZStFolder Scripts",
                                                                    "  QZStFile calc.zut",
                                                                    "QZStFolder Notes",
                                                                    "  QZStFile readme.txt",
                                                                    "QZStFolder Sources",
                                                                    "  QZStFile calc.c",
                                                                    "  QZStFile main.c",
                                                                    "  QZStFile calc.h",
                                                                    "QZStFolder Dependencies",
                                                                }).join(QLatin1Char('\n')));
    // Each file once: the listed ones already in the tree were found there.
    QCOMPARE(a->files().size(), 5);
    QVERIFY(a->file(file(QStringLiteral("a/readme.txt"))));
    QVERIFY(!a->file(QStringLiteral("/usr/include/stdio.h")));
    // The project file lists no file.
    QCOMPARE(p.files().size(), 0);
}

// Every entry left out is named on the second console, once; its siblings are read.
void TestQZStProjectLegacy::droppedEntriesAreNamed()
{
    QZStProject p;
    p.open(file(QStringLiteral("a/a.gvw")));
    QVERIFY(p.isLoaded());
    QStringList lines = _host.console2Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString where = file(QStringLiteral("a/a.gvw")) + QLatin1Char(':');
    QCOMPARE(lines, (QStringList{
                        where + "55: a node entry without a type or a name string is ignored",
                        where + "57: the node Strange of unknown type Frobnicator is ignored with everything it holds",
                        where + "79: the node Dependencies of type QZStDependenciesFolder is ignored with everything "
                                "it holds",
                    }));
    QVERIFY(p.searchChildOfClass(QStringLiteral("Echo"), "QZStNodeUser", true));
    QVERIFY(!p.searchChildOfClass(QStringLiteral("Inside"), "QZStNodeUser", true));

    // Objects that a saved file could not keep where they stand are left out too.
    _host.console2()->clear();
    QVERIFY(write(file(QStringLiteral("misplaced.gvw")),
                  "WORKSPACE = {\n"
                  "  name = \"m\";\n"
                  "  node = { type = \"QZStFile\"; name = \"loose.c\"; key = \"loose.c\"; }\n"
                  "  node = { type = \"TestScript\"; name = \"t.zut\"; key = \"t.zut\";\n"
                  "    node = { type = \"User\"; name = \"Lost\"; } }\n"
                  "  node = { type = \"QZStGlobalFolder\"; name = \"root\";\n"
                  "    node = { type = \"User\"; name = \"InView\"; } }\n"
                  "  node = { type = \"User\"; name = \"Kept\"; }\n"
                  "}\n"));
    QZStProject m;
    m.open(file(QStringLiteral("misplaced.gvw")));
    QVERIFY(m.isLoaded());
    QCOMPARE(treeOf(&m), (QStringList{"QZStNodeTestScript t.zut", "QZStNodeUser Kept"}));
    lines = _host.console2Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).endsWith(":3: the node loose.c of type QZStFile cannot stand under m and is ignored with "
                                  "everything it holds"),
             qPrintable(lines.at(0)));
    QVERIFY(lines.at(1).contains(QLatin1String(":5: the node Lost of type User cannot stand under t.zut")));
    QVERIFY(lines.at(2).contains(QLatin1String(":7: the node InView of type User cannot stand under")));
}

// A workspace opened by itself reads its root configurations from the project file as its
// `project` names it, without converting backslashes, and else takes the built-in defaults for
// each configuration of its node.
void TestQZStProjectLegacy::workspaceOpenedAlone_data()
{
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<QString>("hostTarget");
    QTest::addColumn<QString>("hostCflags");
    QZStConfiguration defaults(QStringLiteral("Host"), nullptr);
    defaults.init();
    const QString cflags = defaults.property(QStringLiteral("cflags")).toString();
    const QString target = defaults.property(QStringLiteral("targetPath")).toString();
    QVERIFY(cflags != QLatin1String("-O1 -g"));
    QTest::newRow("project found") << "a/a.gvw" << QStringList{"Debug", "Host"} << "HostC" << "-O1 -g";
    QTest::newRow("backslashes kept") << "B/B.gvw" << QStringList{"Debug", "Host"} << target << cflags;
    QTest::newRow("project file missing") << "d/d.gvw" << QStringList{"Extra", "Host"} << target << cflags;
}

void TestQZStProjectLegacy::workspaceOpenedAlone()
{
    QFETCH(QString, workspace);
    QFETCH(QStringList, roots);
    QFETCH(QString, hostTarget);
    QFETCH(QString, hostCflags);
    QZStProject p;
    p.open(file(workspace));
    QVERIFY(p.isLoaded());
    QStringList names;
    for (const char* n : {"Debug", "Extra", "Host"})
        if (p.initialConfiguration(QString::fromLatin1(n)))
            names << QString::fromLatin1(n);
    QCOMPARE(names, roots);
    QCOMPARE(setting(&p, QStringLiteral("Host"), "targetPath"), hostTarget);
    QCOMPARE(setting(&p, QStringLiteral("Host"), "cflags"), hostCflags);
    QVERIFY(p.subProjects().isEmpty());
    // Every node holding the workspace's configuration stands on it, as after opening the XML.
    int holding = 0;
    for (QZStData* d : p.childrenOfClass("QZStNode", true)) {
        auto* n = static_cast<QZStNode*>(d);
        if (!n->configuration(p.currentConfigurationName()))
            continue;
        ++holding;
        QCOMPARE(n->currentConfigurationName(), p.currentConfigurationName());
    }
    // d's node holds configurations but names no current one.
    if (workspace == QLatin1String("d/d.gvw"))
        QCOMPARE(holding, 1);
    p.save();
    const QByteArray saved = contents(file(workspace));
    QZStProject again;
    again.open(file(workspace));
    QVERIFY(again.isLoaded());
    again.setModified(true);
    again.save();
    QCOMPARE(contents(file(workspace)), saved);
}

// The save writes XML at the same paths after keeping each older file beside it (never over a
// file that is there already); opened again, the project saves to the same bytes.
void TestQZStProjectLegacy::saveWritesXmlAndKeepsTheOlderFiles()
{
    const QByteArray olderProject = contents(file(QStringLiteral("legacy.gvp")));
    const QByteArray olderA = contents(file(QStringLiteral("a/a.gvw")));
    const QString copyB = QZStProject::olderFormatCopy(file(QStringLiteral("B/B.gvw")));
    QVERIFY(write(copyB, "the user's own file\n"));

    QMap<QString, QByteArray> first;
    {
        QZStProject p;
        p.open(file(QStringLiteral("legacy.gvp")));
        QVERIFY(p.isLoaded());
        p.save();
        QVERIFY(!p.isModified());
        QVERIFY(p.olderFormatFile().isEmpty());
        for (QZStSubProject* s : p.subProjects())
            QVERIFY(s->olderFormatFile().isEmpty());
        for (const QString& f : kWritten)
            first.insert(f, contents(file(f)));
    }
    QCOMPARE(contents(file(QStringLiteral("legacy.gvp.old"))), olderProject);
    QCOMPARE(contents(file(QStringLiteral("a/a.gvw.old"))), olderA);
    QCOMPARE(contents(copyB), QByteArray("the user's own file\n"));
    for (const QString f : {"legacy.gvp", "a/a.gvw", "B/B.gvw"}) {
        QVERIFY2(first.value(f).startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"), qPrintable(f));
        const QString problems = xmllintProblems(file(f));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
    QVERIFY(first.value(QStringLiteral("legacy.gvp")).contains("<project_file>./B/B.gvw</project_file>"));

    // The XML project reads back to the same tree and saves to the same bytes; the copies stay.
    QZStProject again;
    again.open(file(QStringLiteral("legacy.gvp")));
    QVERIFY(again.isLoaded());
    QVERIFY(again.olderFormatFile().isEmpty());
    QCOMPARE(subProjectNames(again), (QStringList{"B", "a"}));
    QCOMPARE(treeOf(subProject(again, QStringLiteral("a"))->rootFolder()).size(), 9);
    QCOMPARE(setting(subProject(again, QStringLiteral("B")), QStringLiteral("Host"), "targetPath"),
             QStringLiteral("HostC"));
    again.setModified(true);
    again.save();
    for (const QString& f : kWritten)
        QVERIFY2(contents(file(f)) == first.value(f), qPrintable(f));
    QCOMPARE(contents(file(QStringLiteral("legacy.gvp.old"))), olderProject);
    QCOMPARE(contents(copyB), QByteArray("the user's own file\n"));
}

// A file the reader cannot read, or one without a PROJECT or WORKSPACE group, is refused with
// the older format's message and the reason; nothing is loaded and a save writes nothing.
void TestQZStProjectLegacy::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString neither = QStringLiteral("The file holds neither a PROJECT nor a WORKSPACE group\n");
    QTest::newRow("syntax error") << QByteArray("PROJECT = {\n  name = \"x\";\n  ROOT = {\n") << ":syntax error\n";
    QTest::newRow("no entry") << QByteArray("// PROJECT = \n") << "The file holds no entry\n";
    QTest::newRow("project is no group") << QByteArray("PROJECT = \"p\";\n") << neither;
    QTest::newRow("workspace is a list") << QByteArray("WORKSPACE = ( 1, 2 );\n") << neither;
    QTest::newRow("another group") << QByteArray("MYPROJECT = { name = \"x\"; }\n") << neither;
    // The first line that tells decides: this is an older file, not an XML one.
    QTest::newRow("before a document type") << QByteArray("OLDPROJECT = { }\n<!DOCTYPE project>\n")
                                            << ":syntax error\n";
}

void TestQZStProjectLegacy::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = file(QStringLiteral("bad.gvp"));
    QVERIFY(write(path, bytes));
    QZStProject p;
    QSignalSpy loaded(&p, &QZStProject::loaded);
    QString shown;
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        p.open(path);
        QVERIFY(answer.answered());
        shown = answer.dialogText();
    }
    const QString head = QStringLiteral("bad.gvp\n\nIt is a bad project file\n");
    QVERIFY2(shown.startsWith(head), qPrintable(shown));
    const QString got = shown.mid(head.size());
    // The reader's own messages, each "file:line:column:text", or the text that says why.
    if (reason.startsWith(QLatin1Char(':'))) {
        QVERIFY2(got.startsWith(path + QLatin1Char(':')) && got.contains(reason), qPrintable(got));
    } else {
        QCOMPARE(got, reason);
    }
    QVERIFY(!p.isLoaded());
    QCOMPARE(loaded.count(), 0);
    QVERIFY(!p.firstChild());
    QVERIFY(!p.rootFolder());
    p.save();
    QCOMPARE(contents(path), bytes);
    QVERIFY(!QFileInfo::exists(QZStProject::olderFormatCopy(path)));

    // Without a user interface the same text goes to standard error.
    QZStProject::setModeBatch(true);
    StdCapture err(2);
    QZStProject batch;
    batch.open(path);
    QVERIFY(!batch.isLoaded());
    QVERIFY(QString::fromLocal8Bit(err.text()).contains(head));
}

// Without a copy of the older file no XML goes over it: the save fails with its message. The
// older file here is larger than its XML, and files may not grow beyond the XML's size.
void TestQZStProjectLegacy::copyThatCannotBeMadeStopsTheSave()
{
    const QString workspace = file(QStringLiteral("d/d.gvw"));
    QByteArray older = contents(workspace);
    older += "// " + QByteArray(64 * 1024, 'x') + "\n";
    QVERIFY(write(workspace, older));
    QZStProject p;
    p.open(workspace);
    QVERIFY(p.isLoaded());
    QString shown;
    {
        FileSizeLimit limit(32 * 1024);
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        p.save();
        shown = answer.dialogText();
    }
    QCOMPARE(shown, QZStProject::olderFormatCopy(workspace) + QStringLiteral(": unable to open the file in write mode\nFile too large"));
    QCOMPARE(contents(workspace), older);
    QVERIFY(!QFileInfo::exists(QZStProject::olderFormatCopy(workspace)));
    QCOMPARE(p.olderFormatFile(), workspace);
    // Once the copy can be written, the save goes through.
    p.save();
    QCOMPARE(contents(QZStProject::olderFormatCopy(workspace)), older);
    QVERIFY(contents(workspace).startsWith("<?xml"));
    QVERIFY(contents(workspace).size() < 32 * 1024);
}

// The application of the converted workspace runs through the real scripts with gcc.
void TestQZStProjectLegacy::convertedProjectBuilds()
{
    QZStProject::setModeBatch(true);
    StdCapture err(2);
    QZStProject p;
    p.open(file(QStringLiteral("legacy.gvp")));
    QVERIFY(p.isLoaded());
    p.setCurrentConfiguration(QStringLiteral("Host"));
    QZStSubProject* a = subProject(p, QStringLiteral("a"));
    QVERIFY(a);
    auto* app = static_cast<QZStNodeApplication*>(a->searchChildOfClass(QStringLiteral("CalcApp"),
                                                                         "QZStNodeApplication", true));
    QVERIFY(app);
    QCOMPARE(app->currentConfigurationName(), QStringLiteral("Host"));
    QSignalSpy finished(app, &QZStNode::buildExecuteFinished);
    app->build();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QVERIFY2(app->executionResult() == 0,
             qPrintable(_host.consoleText() + QString::fromLocal8Bit(err.text().right(3000))));
    QVERIFY(QFileInfo::exists(file(QStringLiteral("a/obj/main.o"))));
    QVERIFY(QFileInfo::exists(file(QStringLiteral("a/obj/calc.o"))));
}

QTEST_MAIN(TestQZStProjectLegacy)
#include "project_legacy.moc"
