// File nodes: kinds chosen by file type, filters of the dialogs, bulk additions with their
// progress dialog and the object view's folders, new files, external-command nodes, deletion
// with the links of the project, and the file nodes' elements read back from disk.

#include "qzsttestnode.h"
#include "teststudio.h"

#include "modalanswer.h"
#include "qzstconfiguration.h"
#include "qzstdataundo.h"
#include "qzstdatafactory.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstrootfolder.h"
#include "qzstnodegroup.h"
#include "qzstnodelink.h"
#include "qzstnodesource.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodeunittestingscript.h"
#include "qzstnodeuser.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"

#include <QClipboard>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSaveFile>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Walks the sibling chain from the first child, so only direct children are listed, in tree order,
// and a childless parent gives an empty list. Tests that compare the result therefore check the
// position of each node as well as its name.
QStringList names(QZStData* parent)
{
    QStringList out;
    for (QZStData* c = parent->firstChild(); c; c = c->nextSibling())
        out << c->name();
    return out;
}

// Asks the object for its run-time class, so a node held through a base pointer still reports the
// kind that was really made.
QString kindOf(QZStData* d)
{
    return QString::fromLatin1(d->metaObject()->className());
}

// A group that notes the folders' switches each time it makes a file node.
class WatchingGroup : public QZStNodeGroup
{
public:
    WatchingGroup(const QString& name, QZStData* parent) : QZStNodeGroup(name, parent, nullptr) {}
    // Called while addFiles makes nodes. The switches are read before the base class makes the
    // node, so each entry in seen shows the state that was already in force for that file.
    QZStNodeFileRef* createNodeFileRefByKey(const QString& key, QZStNode* parent, QZStNode* after) override
    {
        if (QZStProject* p = project()) {
            // The root folder's flag comes first, followed by those of the folders below it, so
            // one entry holds one value more than there are folders.
            QList<bool> flags{p->rootFolder()->automaticFileInformationFlag()};
            for (QZStData* d : p->rootFolder()->childrenOfClass("QZStFolder", true))
                flags << static_cast<QZStFolder*>(d)->automaticFileInformationFlag();
            seen << flags;
            // Overwritten at each call, so after several files it holds only the state seen for
            // the last one.
            blockedDuring = parent->signalsBlocked();
        }
        return QZStNodeGroup::createNodeFileRefByKey(key, parent, after);
    }
    QList<QList<bool>> seen;
    bool blockedDuring = false;
};

// Selects the files in the dialog and notes the order in which it hands them over.
ModalAnswer::Action chooseFiles(const QStringList& paths, QStringList* chosen)
{
    // The list is captured by pointer and filled later, when the dialog is up, so it must outlive
    // the ModalAnswer that runs this action.
    return [paths, chosen](QWidget* w) {
        ModalAnswer::fileDialogs(paths)(w);
        // The selection is read back from the dialog because it need not keep the order of the
        // paths given. Tests compare the new nodes with this list instead of their own. Names are
        // appended, so the caller starts with an empty list.
        if (auto* fd = qobject_cast<QFileDialog*>(w))
            for (const QString& f : fd->selectedFiles())
                *chosen << QFileInfo(f).fileName();
    };
}

// Calls the slot by name and runs it before returning, so a dialog it opens has been dealt with by
// the time the caller goes on. The result is false when the object has no such slot, which is why
// callers verify it.
bool invoke(QObject* o, const char* slot)
{
    return QMetaObject::invokeMethod(o, slot, Qt::DirectConnection);
}

} // namespace

class TestQZStNodeFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void fileTypes_data();
    void fileTypes();
    void filtersFollowTheLanguage_data();
    void filtersFollowTheLanguage();
    void addFilesThroughTheDialog();
    void appendFilesAfterThisNode();
    void supervisionScriptGoesLast();
    void foldersGetTheirSwitchBack();
    void cancelStopsTheAdditions();
    void withoutObjectViewNothingIsMade();
    void addNewFile_data();
    void addNewFile();
    void externalCommandNodes();
    void externalCommandAlwaysBuilt();
    void deleteTakesTheLinksFirst();
    void copyCarriesAbsolutePaths();
    void pasteOfAFileMakesAFileNode();
    void fileNodesRoundTrip();

private:
    QString touch(const QString& name, const QByteArray& content = QByteArray());
    TestStudio _host;
    std::unique_ptr<QTemporaryDir> _dir;
    // Made afresh in init and deleted in cleanup. _root is only a shortcut to this project's root
    // folder, so it is reset together with it and never deleted on its own.
    QZStProject* _project = nullptr;
    QZStRootFolder* _root = nullptr;
    QString _startDir;
};

void TestQZStNodeFiles::initTestCase()
{
    // The host is registered with the data classes first and gets its installation directory
    // before the configuration is initialized with it. cleanupTestCase goes through the two in
    // reverse.
    QZStData::initialize(&_host, nullptr);
    _host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
    _startDir = QDir::currentPath();
}

void TestQZStNodeFiles::cleanupTestCase()
{
    QZStConfiguration::terminate(&_host, nullptr);
    // Passes null where initTestCase passed the address of _host, because that member dies with
    // the test object.
    QZStData::initialize(nullptr, nullptr);
}

void TestQZStNodeFiles::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    _project = new QZStProject;
    // The project file lies in the temporary directory, so files made by touch get keys relative
    // to it: "one.cpp" becomes "./one.cpp".
    _project->create(_dir->path() + QStringLiteral("/Project.gvp"));
    _project->addConfiguration(QStringLiteral("Debug"));
    _project->setCurrentConfiguration(QStringLiteral("Debug"));
    _root = _project->rootFolder();
    QZStFolder* sources = _root->sourceFolder();
    // These filters decide where the object view puts an added file. A .cpp goes to Sources, a .h
    // to the nested Headers and a .zut to the script folder, while build.mak matches none of them
    // and stays directly under the root.
    sources->setFilters(QStringLiteral("*.c;*.cpp"));
    auto* headers = new QZStFolder(QStringLiteral("Headers"), sources, nullptr);
    headers->setFilters(QStringLiteral("*.h"));
    _root->scriptFolder()->setFilters(QStringLiteral("*.zut;*.zsy;*.zsv"));
    // Preferences are shared by all tests, and some register user file types. Emptying them here
    // keeps one test's types out of the next one's filters.
    QZStData::preferences()->setFileTypes({});
}

void TestQZStNodeFiles::cleanup()
{
    // Runs after a failed test too, so a dialog may still be open. It is closed before the project
    // that it may be working on is deleted.
    ModalAnswer::closeAllModal();
    delete _project;
    _project = nullptr;
    _root = nullptr;
    // The undo manager outlives the project. Clearing it keeps the operations recorded by one test
    // from being undone in the next.
    QZStData::undoManager()->clear();
    // The temporary directory is removed when the next init replaces it, so the process must not
    // be left standing in it.
    QDir::setCurrent(_startDir);
}

QString TestQZStNodeFiles::touch(const QString& name, const QByteArray& content)
{
    const QString path = _dir->filePath(name);
    // Makes missing parent directories first, so a name such as "src/a.c" works. An existing file
    // of that name is truncated, and without content the file is empty.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

void TestQZStNodeFiles::fileTypes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    QTest::newRow("C") << "/a/b/x.c" << 10;
    // Letter case counts: "x.c" gives 10 but "foo.C" gives 12.
    QTest::newRow("C++ by capital C") << "foo.C" << 12;
    QTest::newRow("header by capital H") << "foo.H" << 9;
    QTest::newRow("unit script") << "three.zut" << 5;
    QTest::newRow("system script") << "s.zsy" << 6;
    QTest::newRow("supervision") << "x.zsv" << 7;
    QTest::newRow("C++ script") << "t.zoc" << 8;
    QTest::newRow("makefile") << "/a/b/Makefile.linux" << 17;
    QTest::newRow("no known type") << "GNUmakefile" << 27;
    // This type exists only because the test registers "*.def" as a user pattern before it asks.
    QTest::newRow("user type") << "a.def" << 26;
}

void TestQZStNodeFiles::fileTypes()
{
    QFETCH(QString, path);
    QFETCH(int, type);
    // One entry pairs a list of patterns with a label. The same entry serves the lookup of "a.def"
    // and the filter text "Includes (*.inc;*.def)".
    QZStData::preferences()->setFileTypes({{QStringLiteral("*.inc;*.def"), QStringLiteral("Includes")}});
    QCOMPARE(int(QZStFile::fileType(path)), type);
    QCOMPARE(QZStFile::fileTypeFilter(QZStFile::UserSourceFiles), QStringList{"Includes (*.inc;*.def)"});
    // A number beyond the types in the table falls back to the filter that shows everything.
    QCOMPARE(QZStFile::fileTypeFilter(QZStFile::FileType(30)), QStringList{"All Files (*)"});
}

void TestQZStNodeFiles::filtersFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("first");
    QTest::newRow("C++") << "CPP" << "All C++ Files (*.cpp;*.cxx;*.cc;*.CC;*.C;*.c)";
    QTest::newRow("C") << "C" << "All C Files (*.c)";
    QTest::newRow("Ada") << "ADA95" << "All Ada Files (*.ada;*.adb;*.ads)";
}

void TestQZStNodeFiles::filtersFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, first);
    QZStData::preferences()->setFileTypes({{QStringLiteral("*.inc"), QStringLiteral("Includes")}});
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    // The language is set on the group's own configuration, and the filters must follow that one.
    g->currentConfiguration()->setProperty(QStringLiteral("sourceLanguage"), language);
    QStringList expected{first};
    // For C the language's own filter already is the C filter, so it is not listed twice. C
    // therefore expects five filters, while C++ and Ada expect six with C in second place.
    if (language != QLatin1String("C"))
        expected << QStringLiteral("All C Files (*.c)");
    expected << QStringLiteral("Matlab Files (*.mat;*.mdl)") << QStringLiteral("Includes (*.inc)")
             << QStringLiteral("All Test Scripts (*.zod;*.zoc;*.zdl;*.zsb;*.zut;*.zsy)") << QStringLiteral("All Files (*)");
    QCOMPARE(g->fileFilters(), expected);
}

void TestQZStNodeFiles::addFilesThroughTheDialog()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    new QZStTestNode(QStringLiteral("Old"), g);
    // One file for each outcome: a source to instrument, a makefile that is only integrated and
    // not built, and a script with a node class of its own.
    const QStringList files{touch("one.cpp"), touch("build.mak"), touch("three.zut")};
    QSignalSpy updated(g, &QZStData::updated);
    QSignalSpy added(g, &QZStData::childAdded);

    QStringList chosen;
    // Must exist before the slot is invoked, because addFiles does not return until its modal
    // dialog has been answered.
    ModalAnswer answer(chooseFiles(files, &chosen));
    QVERIFY(invoke(g, "addFiles"));
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Add Files"));
    QCOMPARE(chosen.size(), 3);
    // Without a node to follow, the new nodes go ahead of the existing child and keep the order of
    // the dialog.
    QCOMPARE(names(g), chosen + QStringList{"Old"});
    auto node = [g](const QString& name) { return g->searchChildOfClass(name, nullptr, false); };
    auto* one = qobject_cast<QZStNodeSource*>(node("one.cpp"));
    auto* mak = qobject_cast<QZStNodeSource*>(node("build.mak"));
    QVERIFY(one && mak);
    QCOMPARE(one->mode(), QZStNodeSource::Instrumented);
    QCOMPARE(one->state(), QZStNode::Build);
    QCOMPARE(mak->mode(), QZStNodeSource::Integrated);
    QCOMPARE(mak->state(), QZStNode::NoBuild);
    QCOMPARE(kindOf(node("three.zut")), QStringLiteral("QZStNodeUnitTestingScript"));
    QCOMPARE(one->fileKey(), QStringLiteral("./one.cpp"));
    QCOMPARE(one->absolutePath(), files.first());
    QCOMPARE(one->configurations(), QStringList{"Debug"});
    // The views follow once, at the end.
    QCOMPARE(added.count(), 0);
    QCOMPARE(updated.count(), 1);
    // The object view has the entries, each in the folder that takes it.
    QCOMPARE(one->file()->parent()->name(), QStringLiteral("Sources"));
    QCOMPARE(qobject_cast<QZStNodeFileRef*>(node("three.zut"))->file()->parent()->name(), QStringLiteral("Scripts"));
    // No folder filter matches "*.mak", so the entry hangs directly under the root folder.
    QCOMPARE(mak->file()->parent(), static_cast<QZStData*>(_root));
    QVERIFY(!ModalAnswer::currentModal());
}

void TestQZStNodeFiles::appendFilesAfterThisNode()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    auto* a = new QZStTestNode(QStringLiteral("A"), g);
    auto* b = new QZStNodeGroup(QStringLiteral("B"), g, a);
    new QZStTestNode(QStringLiteral("C"), g, b);
    QStringList chosen;
    ModalAnswer answer(chooseFiles({touch("x.c"), touch("y.c")}, &chosen));
    // Invoked on B, whose parent g receives the nodes. They become siblings right behind B, so the
    // list reads A, B, the two files, C, and B itself stays empty.
    QVERIFY(invoke(b, "appendFiles"));
    QVERIFY(answer.answered());
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(names(g), (QStringList{"A", "B"} + chosen + QStringList{"C"}));
    QVERIFY(!b->firstChild());
}

void TestQZStNodeFiles::supervisionScriptGoesLast()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    new QZStTestNode(QStringLiteral("Old"), g);
    // Traced file by file: a.c goes to the front, s.zsv is moved to the end behind Old, and b.c
    // then follows the node made just before it. The result is a.c, Old, s.zsv, b.c, while the
    // returned files keep the order of the request.
    const QList<QZStFile*> files = g->addFiles({touch("a.c"), touch("s.zsv"), touch("b.c")}, g, nullptr);
    QCOMPARE(names(g), (QStringList{"a.c", "Old", "s.zsv", "b.c"}));
    QCOMPARE(files.size(), 3);
    QCOMPARE(files.at(1)->fileKey(), QStringLiteral("./s.zsv"));
    QCOMPARE(kindOf(g->children().at(2)), QStringLiteral("QZStNodeTestScript"));
}

void TestQZStNodeFiles::foldersGetTheirSwitchBack()
{
    auto* g = new WatchingGroup(QStringLiteral("G"), _project);
    auto* headers = static_cast<QZStFolder*>(_root->searchChildOfClass(QStringLiteral("Headers"), nullptr, true));
    // One folder starts with its switch off. Simply turning every switch on after the additions
    // would then be caught, because each folder must get back its former value.
    headers->setAutomaticFileInformation(false);
    g->addFiles({touch("a.c"), touch("a.h")}, g, nullptr);
    QCOMPARE(g->seen.size(), 2);
    for (const QList<bool>& flags : g->seen)
        QCOMPARE(flags, (QList<bool>{false, false, false, false, false}));
    QVERIFY(g->blockedDuring);
    // The block on signals seen during the additions must be gone afterwards, or views would no
    // longer follow this group.
    QVERIFY(!g->signalsBlocked());
    QVERIFY(_root->automaticFileInformationFlag());
    QVERIFY(!headers->automaticFileInformationFlag());
    for (QZStData* d : _root->childrenOfClass("QZStFolder", true))
        if (d != headers)
            QVERIFY(static_cast<QZStFolder*>(d)->automaticFileInformationFlag());
}

void TestQZStNodeFiles::cancelStopsTheAdditions()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    // The files are never created, since the additions work from paths alone. The number is large
    // so that the progress dialog shows up, and can be cancelled, well before the end.
    QStringList paths;
    for (int i = 0; i < 3000; ++i)
        paths << _dir->filePath(QStringLiteral("f%1.c").arg(i));
    ModalAnswer answer([](QWidget* w) {
        if (auto* p = qobject_cast<QProgressDialog*>(w))
            p->cancel();
    });
    const QList<QZStFile*> files = g->addFiles(paths, g, nullptr);
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogClass(), QStringLiteral("QProgressDialog"));
    const int made = int(g->children().size());
    // Where the cancel falls depends on timing, so only the bounds are checked: at least one node
    // was made, but not all 3000.
    QVERIFY2(made > 0 && made < paths.size(), qPrintable(QString::number(made)));
    // The nodes made before the cancel stay, and the returned list matches them in number and in
    // its last entry.
    QCOMPARE(files.size(), made);
    QCOMPARE(g->children().last()->name(), files.last()->name());
    QVERIFY(!g->signalsBlocked());
}

void TestQZStNodeFiles::withoutObjectViewNothingIsMade()
{
    // A project on which create was not called has no root folder. The group then has a project
    // but no object view to register files in, so nothing is added.
    QZStProject bare;
    QVERIFY(!bare.rootFolder());
    auto* g = new QZStNodeGroup(QStringLiteral("G"), &bare, nullptr);
    QVERIFY(g->addFiles({touch("a.c")}, g, nullptr).isEmpty());
    QVERIFY(!g->firstChild());
    // The second case goes further: this group has no project at all, and the result is the same
    // empty list.
    QZStNodeGroup lone(QStringLiteral("Lone"), nullptr, nullptr);
    QVERIFY(lone.addFiles({touch("b.c")}, &lone, nullptr).isEmpty());
    QVERIFY(!lone.firstChild());
}

void TestQZStNodeFiles::addNewFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("a new file is made empty") << false;
    QTest::newRow("an existing file is left alone") << true;
}

void TestQZStNodeFiles::addNewFile()
{
    QFETCH(bool, exists);
    // Only a path so far. The file exists beforehand just in the second row, where touch writes it
    // with content.
    const QString path = _dir->filePath(QStringLiteral("fresh.c"));
    if (exists)
        touch(QStringLiteral("fresh.c"), "int main;\n");
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    new QZStTestNode(QStringLiteral("Old"), g);
    ModalAnswer answer(ModalAnswer::fileDialog(path));
    QVERIFY(invoke(g, "addNewFile"));
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Add a new File"));
    QCOMPARE(names(g), (QStringList{"fresh.c", "Old"}));
    QFile f(path);
    // Opening for reading does not create a file, so in the first row this succeeds only if the
    // slot made it.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), exists ? QByteArray("int main;\n") : QByteArray());
}

void TestQZStNodeFiles::externalCommandNodes()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    // Placed behind G so that an appended node has to squeeze in between the two, which shows that
    // it follows G directly and does not go to the end.
    auto* next = new QZStNodeGroup(QStringLiteral("Next"), _project, g);
    QVERIFY(invoke(g, "addUserNode"));
    // A second command under the same name is accepted: node names need not be unique among
    // siblings.
    QVERIFY(invoke(g, "addUserNode"));
    QCOMPARE(names(g), (QStringList{"External Command", "External Command"}));
    QVERIFY(g->firstChild()->inherits("QZStNodeUser"));
    QCOMPARE(static_cast<QZStNode*>(g->firstChild())->configurations(), QStringList{"Debug"});
    QVERIFY(invoke(g, "appendUserNode"));
    QCOMPARE(g->nextSibling()->name(), QStringLiteral("External Command"));
    QCOMPARE(g->nextSibling()->nextSibling(), static_cast<QZStData*>(next));
    // Each is recorded: undo takes the last one back.
    QZStData::undo();
    QCOMPARE(g->nextSibling(), static_cast<QZStData*>(next));
    const QStringList before = names(_project);
    // The slot exists on a project too, so the call succeeds, but it leaves the project's children
    // as they were.
    QVERIFY(invoke(_project, "appendUserNode"));
    QCOMPARE(names(_project), before);

    // A change of settings leaves the external commands alone.
    auto* user = static_cast<QZStNode*>(g->firstChild());
    // Marks the group for rebuilding, while the command inside it keeps its flag unset.
    _project->settingsCommited();
    QVERIFY(g->forceRebuild());
    QVERIFY(!user->forceRebuild());
}

void TestQZStNodeFiles::externalCommandAlwaysBuilt()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    // Neither forced nor stale, so the build must pass over it with the up-to-date message. It is
    // the contrast to the command beside it.
    auto* current = new QZStTestNode(QStringLiteral("Current"), g);
    auto* user = new QZStNodeUser(QStringLiteral("Cmd"), g, current);
    // The external command alone does not make its parent stale.
    QVERIFY(!g->mustRebuilt());
    g->setForceRebuild(true);
    // The spies are set up before the build starts, so that no early signal is missed. The build
    // ends through the event loop, hence the wait for the group's finished signal.
    QSignalSpy userStarted(user, &QZStNode::buildExecuteStarted);
    QSignalSpy currentStarted(current, &QZStNode::buildExecuteStarted);
    QSignalSpy finished(g, &QZStNode::buildExecuteFinished);
    g->build();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(userStarted.count(), 1);
    QCOMPARE(currentStarted.count(), 0);
    QVERIFY(_host.consoleText().contains(QStringLiteral("Current: is up-to-date")));
    QVERIFY(!_host.consoleText().contains(QStringLiteral("Cmd: is up-to-date")));
}

void TestQZStNodeFiles::deleteTakesTheLinksFirst()
{
    // Four groups side by side. G1 and the nested Deep each hold a link to Lib, and G2 holds one
    // to Other. Deleting Lib must find its links at both depths and spare the one to Other.
    auto* lib = new QZStNodeGroup(QStringLiteral("Lib"), _project, nullptr);
    auto* other = new QZStNodeGroup(QStringLiteral("Other"), _project, lib);
    auto* g1 = new QZStNodeGroup(QStringLiteral("G1"), _project, other);
    auto* g2 = new QZStNodeGroup(QStringLiteral("G2"), _project, g1);
    // These guarded pointers turn null when their object is destroyed. Deletion may happen later,
    // from the event loop, so the tests wait on such a pointer before looking at the tree.
    QPointer<QZStNodeLink> l1 = new QZStNodeLink(lib, g1, nullptr);
    QPointer<QZStNodeLink> l2 = new QZStNodeLink(lib, new QZStNodeGroup(QStringLiteral("Deep"), g2, nullptr), nullptr);
    QPointer<QZStNodeLink> keep = new QZStNodeLink(other, g2, nullptr);
    QCOMPARE(l1->name(), QStringLiteral("Link to Lib"));
    QPointer<QZStNodeGroup> guard(lib);

    // Kept by value, because lib no longer points to a living node after the deletion. The
    // restored node is a new object recognised by this number.
    const unsigned libQuid = lib->quid();
    // Used after both undos. It fetches Lib anew from the tree, while g1 and g2 can be used
    // directly because they are never deleted. In G2 the link precedes Deep, so Deep is the first
    // child's next sibling.
    const auto linksBack = [&] {
        auto* back = static_cast<QZStNode*>(_project->firstChild());
        QCOMPARE(names(_project), (QStringList{"Lib", "Other", "G1", "G2"}));
        QCOMPARE(back->quid(), libQuid);
        QCOMPARE(names(g1), QStringList{"Link to Lib"});
        QCOMPARE(names(g2->firstChild()->nextSibling()), QStringList{"Link to Lib"});
        QCOMPARE(names(g2), (QStringList{"Link to Other", "Deep"}));
        for (QZStData* d : _project->childrenOfClass("QZStNodeLink", true))
            if (d->name() == QLatin1String("Link to Lib"))
                QCOMPARE(static_cast<QZStNodeLink*>(d)->linkedQuid(), libQuid);
    };

    // The deletion removes both links to Lib along with it, so none is left naming a missing node.
    lib->del();
    QTRY_VERIFY(!guard);
    QVERIFY(!l1 && !l2);
    QVERIFY(keep);
    QCOMPARE(names(_project), (QStringList{"Other", "G1", "G2"}));
    // The links and the node went as one operation: one undo brings all back, pointing at it.
    QZStData::undo();
    linksBack();
    QVERIFY(QZStData::isRedoAvailable());
    QZStData::redo();
    QCOMPARE(names(_project), (QStringList{"Other", "G1", "G2"}));
    QVERIFY(!g1->firstChild());
    QCOMPARE(names(g2->firstChild()->nextSibling()), QStringList());
    QZStData::undo();
    linksBack();

    // A link inside the deleted node's subtree comes back with the node itself.
    auto* inner = new QZStNodeGroup(QStringLiteral("Inner"), other, nullptr);
    new QZStNodeLink(other, inner, nullptr);
    QPointer<QZStData> otherGuard(other);
    // This takes two links to Other: the one in its own subtree and the one held by G2. A single
    // undo must restore both, each in its old place.
    other->del();
    QTRY_VERIFY(!otherGuard);
    QVERIFY(!keep);
    QZStData::undo();
    QCOMPARE(names(_project), (QStringList{"Lib", "Other", "G1", "G2"}));
    auto* otherBack = _project->firstChild()->nextSibling();
    QCOMPARE(names(otherBack->firstChild()), QStringList{"Link to Other"});
    QCOMPARE(names(g2), (QStringList{"Link to Other", "Deep"}));

    // A link deletes only itself.
    auto* target = static_cast<QZStNode*>(_project->firstChild());
    // Added in front of the restored link, so G1 briefly has two links to Lib. Deleting one must
    // leave the other and the target in place.
    QPointer<QZStNodeLink> link = new QZStNodeLink(target, g1, nullptr);
    link->del();
    QTRY_VERIFY(!link);
    QCOMPARE(names(g1), QStringList{"Link to Lib"});
    QCOMPARE(_project->firstChild(), static_cast<QZStData*>(target));
}

void TestQZStNodeFiles::copyCarriesAbsolutePaths()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    auto* inner = new QZStNodeGroup(QStringLiteral("Inner"), g, nullptr);
    g->addFiles({touch("src/a.c")}, inner, nullptr);
    // This path lies outside the project directory and is never created. It covers a file that a
    // key relative to the project would not place beneath it.
    g->addFiles({QStringLiteral("/elsewhere/b.c")}, g, inner);
    auto* a = qobject_cast<QZStNodeFileRef*>(inner->firstChild());
    auto* b = qobject_cast<QZStNodeFileRef*>(inner->nextSibling());
    QVERIFY(a && b);
    const QString keyA = a->fileKey();
    const QString keyB = b->fileKey();
    QCOMPARE(keyA, QStringLiteral("./src/a.c"));

    g->copy();
    const QString text = QGuiApplication::clipboard()->text();
    // The expected path goes through the same XML conversion as the written one, so special
    // characters in the temporary path do not break the comparison.
    QVERIFY(text.contains(QStringLiteral("<filepath>") + QZStData::stringToXMLValue(_dir->filePath("src/a.c"))));
    QVERIFY(text.contains(QStringLiteral("<filepath>") + QZStData::stringToXMLValue(QStringLiteral("/elsewhere/b.c"))));
    // The absolute paths appear in the clipboard text only. The copied nodes themselves keep their
    // keys.
    QCOMPARE(a->fileKey(), keyA);
    QCOMPARE(b->fileKey(), keyB);

    // Pasted into another project the copy still names the same files.
    QTemporaryDir otherDir;
    QZStProject other;
    other.create(otherDir.path() + QStringLiteral("/Other.gvp"));
    other.addConfiguration(QStringLiteral("Debug"));
    auto* target = new QZStNodeGroup(QStringLiteral("T"), &other, nullptr);
    target->paste();
    auto* pasted = qobject_cast<QZStNodeGroup*>(target->firstChild());
    QVERIFY(pasted);
    // The pasted group gets an identity of its own instead of the number found in the text.
    QVERIFY(pasted->quid() != g->quid());
    auto* pastedA = qobject_cast<QZStNodeFileRef*>(pasted->firstChild()->firstChild());
    QVERIFY(pastedA);
    QCOMPARE(pastedA->absolutePath(), _dir->filePath("src/a.c"));
}

void TestQZStNodeFiles::pasteOfAFileMakesAFileNode()
{
    // Registered in the object view by key alone. The file need not exist on disk.
    QZStFile* file = _project->addFile(QStringLiteral("./lib/util.c"));
    QVERIFY(file);
    file->copy();
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    new QZStTestNode(QStringLiteral("Old"), g);
    g->paste();
    QCOMPARE(names(g), (QStringList{"util.c", "Old"}));
    auto* node = qobject_cast<QZStNodeSource*>(g->firstChild());
    QVERIFY(node);
    QCOMPARE(node->fileKey(), QStringLiteral("./lib/util.c"));
    // The new node refers to the entry that is already in the object view, so pasting does not
    // register the file a second time.
    QCOMPARE(node->file(), file);

    // A link is no child a container takes.
    auto* link = new QZStNodeLink(g, _project, g);
    QGuiApplication::clipboard()->setText(link->toString());
    const QStringList before = names(g);
    // Answers the message box that a refused paste may bring up, as nobody is there to click it.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    g->paste();
    QCOMPARE(names(g), before);
}

// Every file-node kind and the link written to disk and read back the same.
void TestQZStNodeFiles::fileNodesRoundTrip()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    g->addFiles({touch("one.cpp"), touch("build.mak"), touch("three.zut"), touch("sys.zsy"), touch("t.zoc")}, g, nullptr);
    // last() is evaluated anew in each of the two calls, so the command goes behind the five files
    // and the link behind the command.
    new QZStNodeUser(QStringLiteral("Cmd"), g, g->last());
    new QZStNodeLink(static_cast<QZStNode*>(g->firstChild()), g, g->last());
    const QString text = g->toString();
    const QString path = _dir->filePath(QStringLiteral("tree.xml"));
    {
        QSaveFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        // QSaveFile puts the data under the final name only on commit, so the file must be
        // committed before it is reopened for reading.
        QVERIFY(f.commit());
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&f));
    // This text is shared and may hold an error from earlier work. Cleared first, it can only
    // report what this read does.
    QZStData::_lastErrorString.clear();
    QZStData* read = QZStDataFactory::create(doc.documentElement(), 1, _project, g);
    QVERIFY(read);
    QVERIFY2(QZStData::_lastErrorString.isEmpty(), qPrintable(QZStData::_lastErrorString));
    // Comparing the texts covers whatever the nodes write about themselves. The checks that follow
    // add what the text alone would not show, such as the class chosen for each element.
    QCOMPARE(read->toString(), text);
    QStringList kinds;
    for (QZStData* c = read->firstChild(); c; c = c->nextSibling())
        kinds << kindOf(c);
    // Five files give four classes: the C++ source and the makefile share one and differ only in
    // their mode, checked next.
    QCOMPARE(kinds, (QStringList{"QZStNodeSource", "QZStNodeSource", "QZStNodeUnitTestingScript",
                                 "QZStNodeSystemTestingScript", "QZStNodeTestScript", "QZStNodeUser", "QZStNodeLink"}));
    QCOMPARE(static_cast<QZStNodeSource*>(read->firstChild()->nextSibling())->mode(), QZStNodeSource::Integrated);
    QCOMPARE(static_cast<QZStNodeLink*>(read->last())->linkedQuid(), g->firstChild()->quid());
}

// Supplies main with the application object that the dialogs and the clipboard need. The .moc file
// is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestQZStNodeFiles)
#include "tst_qzstnodefiles.moc"
