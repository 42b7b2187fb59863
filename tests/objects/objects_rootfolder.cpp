// The root folder: its fixed folders, the object-information file read and written (byte for
// byte, with comments, without Dependencies, broken, unwritable), the rebuild from the file
// references, its menu, and the index by key checked against a depth-first scan.

#include "objectfiles.h"
#include "projectfiles.h"

#include "modalanswer.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstnodegroup.h"
#include "qzstnodesource.h"
#include "qzstnodetestscript.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ObjectFiles;
using namespace ProjectFiles;

namespace {

// What the depth-first scan finds: the first file in tree order with an equal key.
QZStFile* scan(const QZStFolder* folder, const QString& key)
{
    for (QZStData* d : folder->childrenOfClass("QZStFile", true))
        if (QZStFile::isEqualKeys(static_cast<QZStFile*>(d)->fileKey(), key))
            return static_cast<QZStFile*>(d);
    return nullptr;
}

template <class Node>
Node* fileNode(const QString& key, QZStData* parent)
{
    auto* n = new Node(nullptr, parent, parent->last());
    n->changeFileKey(key);
    return n;
}

// The saved fixture: the outline of its view.
QStringList savedOutline()
{
    return QStringList{
        kFixedFolders.at(0),
        "  ./tests/t1.zut",
        kFixedFolders.at(1),
        "  Headers [*.h;*.hh]",
        "    ./inc/a.h",
        "  ./src/main.c",
        "    main",
        "      inner",
        "  ./src/util.c",
        "    helper",
        "  ./Makefile",
        kFixedFolders.at(2),
        "  ./inc/b.h",
        "Old <kept> [*.c,v;*.bak]",
    };
}

} // namespace

class TestQZStRootFolder : public ObjectViewTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void fixedFolders();
    void fileReadAndWrittenAgain();
    void commentsAreSkipped();
    void withoutDependencies();
    void fixedFoldersFoundAnywhere();
    void unreadFiles_data();
    void unreadFiles();
    void unreadFileKeptAsideUnderAFreeName();
    void unwritableFile();
    void closeEmptiesTheView();
    void normalize();
    void rebuildAsks_data();
    void rebuildAsks();
    void clearDependency();
    void menu();
    void placeInTheTree();
    void indexAnswersAsTheScan();
    void indexAfterReadingDuplicates();

private:
    // The fixture written into the project directory as the library would have written it there.
    QString materialize(const QString& fixture, const QString& name = QString());

    QZStRootFolder* _root = nullptr;
};

void TestQZStRootFolder::initTestCase()
{
    startLibrary(false);
}

void TestQZStRootFolder::cleanupTestCase()
{
    stopLibrary();
}

void TestQZStRootFolder::init()
{
    newProject(QStringLiteral("fixture.gvp"));
    _root = _project->rootFolder();
}

void TestQZStRootFolder::cleanup()
{
    dropProject();
}

QString TestQZStRootFolder::materialize(const QString& fixture, const QString& name)
{
    const QString file = path(name.isEmpty() ? fixture : name);
    const QByteArray bytes = ObjectFiles::fixture(fixture, _projectDir, _host.installDirectory);
    return !bytes.isEmpty() && write(file, bytes) ? file : QString();
}

void TestQZStRootFolder::fixedFolders()
{
    QZStRootFolder root(_project.get());
    QCOMPARE(outline(&root), kFixedFolders);
    QVERIFY(!root.isOpened());
    QVERIFY(!root.isModified());
    QVERIFY(root.scriptFolder()->isRenameable() && root.scriptFolder()->isDeletable());
    QVERIFY(!root.dependencyFolder()->isRenameable() && !root.dependencyFolder()->isDeletable());
    QCOMPARE(root.name(), QStringLiteral("fixture"));
    QCOMPARE(root.parent(), static_cast<QZStData*>(_project.get()));
    QCOMPARE(root.firstChild()->parent(), static_cast<QZStData*>(&root));
}

// A file the library wrote: the whole view, the same bytes when written again, valid against
// the installation's document type; the root keeps the project's name.
void TestQZStRootFolder::fileReadAndWrittenAgain()
{
    const QString file = materialize(QStringLiteral("saved.inf"));
    QVERIFY(!file.isEmpty());
    QCOMPARE(xmllintProblems(file), QString());
    _root->open(file);
    QVERIFY(_root->isOpened());
    QVERIFY(!_root->isModified());
    QCOMPARE(outline(_root), savedOutline());
    QZStFile* util = _project->file(QStringLiteral("src/util.c"));
    QVERIFY(util);
    QCOMPARE(util->dependencies(), (QStringList{"./inc/a.h", "./inc/b.h"}));
    QCOMPARE(util->timeStamp(), QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0)));
    QVERIFY(!_project->file(QStringLiteral("inc/a.h"))->timeStamp().isValid());
    QVERIFY(_root->save(path(QStringLiteral("again.inf"))));
    QCOMPARE(contents(path(QStringLiteral("again.inf"))), contents(file));
    QCOMPARE(QDir(_projectDir).entryList(QDir::Files), (QStringList{"again.inf", "saved.inf"}));

    QZStProject other;
    other.create(path(QStringLiteral("other.gvp")));
    other.rootFolder()->open(file);
    QCOMPARE(other.rootFolder()->name(), QStringLiteral("other"));
    QCOMPARE(outline(other.rootFolder()), savedOutline());
}

// Comments and processing instructions before the folder and inside a file's nesting.
void TestQZStRootFolder::commentsAreSkipped()
{
    const QString file = materialize(QStringLiteral("comment.inf"));
    _root->open(file);
    QVERIFY(_root->isOpened());
    QCOMPARE(outline(_root), savedOutline());
    QZStFile* script = _project->file(QStringLiteral("tests/t1.zut"));
    QCOMPARE(script->name(), QStringLiteral("t1.zut"));
    QVERIFY(QZStData::_lastErrorString.isEmpty());
    QVERIFY(_root->save(path(QStringLiteral("again.inf"))));
    QCOMPARE(contents(path(QStringLiteral("again.inf"))),
             fixture(QStringLiteral("saved.inf"), _projectDir, _host.installDirectory));
}

// The view is what the file holds: no Dependencies until it is asked for, then as last child.
void TestQZStRootFolder::withoutDependencies()
{
    _root->open(materialize(QStringLiteral("nodeps.inf")));
    QVERIFY(_root->isOpened());
    QVERIFY(!outline(_root).contains(QStringLiteral("Dependencies []")));
    QZStFolder* deps = _root->dependencyFolder();
    QCOMPARE(_root->last(), static_cast<QZStData*>(deps));
    QCOMPARE(deps->name(), QStringLiteral("Dependencies"));
    QVERIFY(_root->isModified());
}

// A fixed folder is found wherever it lies; none is made while one exists.
void TestQZStRootFolder::fixedFoldersFoundAnywhere()
{
    _root->scriptFolder()->setName(QStringLiteral("Tests"));
    QZStFolder* user = addFolder(QStringLiteral("User"), QString(), _root);
    QZStFolder* nested = addFolder(QStringLiteral("Scripts"), QStringLiteral("*.x"), user);
    QCOMPARE(_root->scriptFolder(), nested);
    // Sources comes back after the folder scriptFolder() gives, which is no child of the root:
    // it becomes the first.
    delete _root->sourceFolder();
    QZStFolder* sources = _root->sourceFolder();
    QCOMPARE(_root->firstChild(), static_cast<QZStData*>(sources));
    QCOMPARE(_root->scriptFolder(), nested);
    QCOMPARE(outline(_root).first(), QStringLiteral("Sources [") + sources->filters() + QLatin1Char(']'));
    QVERIFY(!outline(_root).contains(QStringLiteral("Scripts [*.zut;*.zsy;*.zod;*.zoc;*.zdl;*.zsb;*.zsv]")));
}

void TestQZStRootFolder::unreadFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at the path
    QTest::addColumn<QString>("notes");
    const QByteArray saved = fixture(QStringLiteral("saved.inf"), QStringLiteral("/p"), QStringLiteral("/i"));
    QFile broken(QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/objects/fixtures/broken.inf"));
    QVERIFY(broken.open(QIODevice::ReadOnly));
    QTest::newRow("not well formed") << "fixture.inf" << broken.readAll() << "";
    QTest::newRow("a project file") << "fixture.inf"
                                    << QByteArray("<?xml version=\"1.0\"?>\n"
                                                  "<project><version_file>1</version_file></project>\n")
                                    << "Wait for tag objects and read project\n";
    QTest::newRow("no version")
        << "fixture.inf" << QByteArray(saved).replace("  <version_file>1</version_file>\n", "")
        << "Unable to find tag version_file\n";
    QTest::newRow("no folder first")
        << "fixture.inf" << QByteArray("<objects><version_file>1</version_file><folder/></objects>")
        << "Wait for tag folder and read version_file\n";
    QTest::newRow("no file") << "fixture.inf" << QByteArray() << "";
}

// A file that is not read leaves the view as it was, says so on console 1, and is kept aside at
// the first save over it.
void TestQZStRootFolder::unreadFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, notes);
    addFolder(QStringLiteral("Mine"), QStringLiteral("*.mine"), _root);
    _project->addFile(QStringLiteral("a.mine"));
    const QStringList before = outline(_root);
    const QString file = path(name);
    if (!bytes.isEmpty())
        QVERIFY(write(file, bytes));

    _root->open(file);
    QVERIFY(!_root->isOpened());
    QCOMPARE(outline(_root), before);
    QCOMPARE(_host.console2Text(), "Unable to read the project\n" + file);
    QCOMPARE(QZStData::_lastErrorString, notes);
    _root->close();
    QCOMPARE(outline(_root), before);

    QVERIFY(_root->save(file));
    QCOMPARE(contents(file + QStringLiteral(".bak")), bytes.isEmpty() ? QByteArray("<unreadable>") : bytes);
    _root->open(file);
    QVERIFY(_root->isOpened());
    QCOMPARE(outline(_root), before);
    // Set aside once: later saves write in place.
    QVERIFY(_root->save(file));
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".bak1")));
}

void TestQZStRootFolder::unreadFileKeptAsideUnderAFreeName()
{
    const QString file = path(QStringLiteral("fixture.inf"));
    QVERIFY(write(file, "damaged"));
    QVERIFY(write(file + QStringLiteral(".bak"), "older"));
    QVERIFY(write(file + QStringLiteral(".bak1"), "older still"));
    _root->open(file);
    QVERIFY(_root->save(file));
    QCOMPARE(contents(file + QStringLiteral(".bak")), QByteArray("older"));
    QCOMPARE(contents(file + QStringLiteral(".bak1")), QByteArray("older still"));
    QCOMPARE(contents(file + QStringLiteral(".bak2")), QByteArray("damaged"));
    // A directory in the file's place: not read, and not written over.
    QZStRootFolder root(_project.get());
    QVERIFY(QDir().mkpath(path(QStringLiteral("dir.inf"))));
    root.open(path(QStringLiteral("dir.inf")));
    QVERIFY(!root.isOpened());
    QVERIFY(!root.save(path(QStringLiteral("dir.inf"))));
    QVERIFY(QFileInfo(path(QStringLiteral("dir.inf"))).isDir());
}

// A write that fails after the file was opened: the message, the old file byte for byte, the
// view still modified, and nothing left behind.
void TestQZStRootFolder::unwritableFile()
{
    const QString file = path(QStringLiteral("fixture.inf"));
    QVERIFY(_root->save(file));
    const QByteArray old = contents(file);
    QVERIFY(!_root->isModified());
    addFolder(QString(3000, QLatin1Char('f')), QString(), _root);
    {
        FileSizeLimit limit(rlim_t(old.size()));
        QVERIFY(!_root->save(file));
    }
    QCOMPARE(_host.console2Text(), "Unable to write file information\n" + file + "\nFile too large");
    QCOMPARE(contents(file), old);
    QVERIFY(_root->isModified());
    QCOMPARE(QDir(_projectDir).entryList(QDir::Files), QStringList{"fixture.inf"});
    QVERIFY(_root->save(file));
    QVERIFY(!_root->isModified());
    QVERIFY(contents(file).size() > old.size() + 3000);
}

void TestQZStRootFolder::closeEmptiesTheView()
{
    _root->open(materialize(QStringLiteral("saved.inf"), QStringLiteral("fixture.inf")));
    QVERIFY(_root->isOpened());
    _root->close();
    QVERIFY(!_root->isOpened());
    QCOMPARE(outline(_root), kFixedFolders);
    QCOMPARE(_project->file(QStringLiteral("src/main.c")), nullptr);
}

// The list rebuilt from the references: files nobody names go, each key once, sources by the
// Sources folders, scripts into Scripts whatever their extension.
void TestQZStRootFolder::normalize()
{
    QZStFolder* headers = addFolder(QStringLiteral("Headers"), QStringLiteral("*.h"), _root->sourceFolder());
    _project->addFile(QStringLiteral("unused.c"));
    auto* group = new QZStNodeGroup(QStringLiteral("G"), _project.get(), nullptr);
    fileNode<QZStNodeSource>(QStringLiteral("./src/a.c"), group);
    fileNode<QZStNodeSource>(QStringLiteral("./inc/a.h"), group);
    fileNode<QZStNodeSource>(QStringLiteral("src/a.c"), _project.get());
    fileNode<QZStNodeTestScript>(QStringLiteral("./t/check.zzz"), group);
    fileNode<QZStNodeTestScript>(QStringLiteral("./t/unit.zut"), group);
    _root->normalize();
    QCOMPARE(outline(_root), (QStringList{kFixedFolders.at(0), "  ./t/check.zzz", "  ./t/unit.zut", kFixedFolders.at(1),
                                          "  Headers [*.h]", "    ./inc/a.h", "  ./src/a.c", kFixedFolders.at(2)}));
    QCOMPARE(_project->file(QStringLiteral("inc/a.h"))->parent(), headers);
    QVERIFY(_root->isModified());

    // Sources without "*": a source it does not take goes to the root folder itself.
    _root->sourceFolder()->setFilters(QStringLiteral("*.c"));
    fileNode<QZStNodeSource>(QStringLiteral("./doc/notes.txt"), group);
    _root->normalize();
    QCOMPARE(_project->file(QStringLiteral("doc/notes.txt"))->parent(), static_cast<QZStData*>(_root));
}

void TestQZStRootFolder::rebuildAsks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("rebuilt");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
}

void TestQZStRootFolder::rebuildAsks()
{
    QFETCH(int, button);
    QFETCH(bool, rebuilt);
    _project->addFile(QStringLiteral("unused.c"));
    fileNode<QZStNodeSource>(QStringLiteral("./used.c"), _project.get());
    ModalAnswer answer(ModalAnswer::clickButton(button));
    std::unique_ptr<QMenu> m(_root->popupMenu(nullptr));
    menuEntry(m.get(), QStringLiteral("Rebuild the Project File List"))->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogText(), QStringLiteral("Project fixture\nThis process deletes the files that are not yet "
                                                 "referenced in the test.\nDo you want to continue?"));
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Studio"));
    QCOMPARE(_project->file(QStringLiteral("unused.c")) == nullptr, rebuilt);
    QCOMPARE(_project->file(QStringLiteral("used.c")) != nullptr, rebuilt);
}

void TestQZStRootFolder::clearDependency()
{
    QZStFolder* deps = _root->dependencyFolder();
    deps->addFiles({QStringLiteral("inc/a.h"), QStringLiteral("inc/b.h")}, true);
    _project->addFile(QStringLiteral("a.c"));
    std::unique_ptr<QMenu> m(_root->popupMenu(nullptr));
    menuEntry(m.get(), QStringLiteral("Clear Dependency Files"))->trigger();
    QCOMPARE(outline(deps), QStringList());
    QCOMPARE(deps->parent(), static_cast<QZStData*>(_root));
    QVERIFY(_project->file(QStringLiteral("a.c")));
    QCOMPARE(_project->file(QStringLiteral("inc/a.h")), nullptr);
}

void TestQZStRootFolder::menu()
{
    AnalysisRunning running;
    std::unique_ptr<QMenu> m(_root->popupMenu(nullptr));
    QCOMPARE(menuEntries(m.get()),
             (QStringList{"Ne&w Folder...", "Add &Files to Folder...", "-", "&Refresh Information", "-",
                          "Clear Dependency Files", "Rebuild the Project File List", "-", "Proper&ties"}));
}

// The root folder belongs to its project without being one of its children.
void TestQZStRootFolder::placeInTheTree()
{
    QZStFile* f = _project->addFile(QStringLiteral("src/a.c"));
    QCOMPARE(f->project(), _project.get());
    QCOMPARE(f->rootProject(), _project.get());
    QCOMPARE(f->root(), static_cast<QZStData*>(_project.get()));
    QCOMPARE(_root->project(), _project.get());
    QCOMPARE(f->absolutePath(), _projectDir + QStringLiteral("/src/a.c"));
    QVERIFY(_project->childrenOfClass("QZStFolder", true).isEmpty());
    QZStRootFolder orphan(nullptr);
    QCOMPARE(orphan.parent(), nullptr);
    QCOMPARE(orphan.root(), nullptr);
    orphan.normalize();
}

// Random additions, moves, re-keys, detachments and deletions: after each, every lookup by key
// answers what the depth-first scan answers, from the root and from a folder.
void TestQZStRootFolder::indexAnswersAsTheScan()
{
    const QStringList keys{"a.c", "./a.c", "x/../a.c", "b.c", "./sub/c.c", "sub/c.c", "/abs/d.c"};
    QRandomGenerator random(2111);
    const auto pick = [&random](auto list) { return list.at(int(random.bounded(int(list.size())))); };
    QList<QZStFolder*> folders{_root->scriptFolder(), _root->sourceFolder(), _root->dependencyFolder()};
    QList<QZStData*> detached;
    const auto files = [this]() {
        QList<QZStFile*> out;
        for (QZStData* d : _root->childrenOfClass("QZStFile", true))
            out << static_cast<QZStFile*>(d);
        return out;
    };
    const auto randomPlace = [&](QZStData* parent) {
        QList<QZStData*> after{nullptr};
        for (QZStData* c = parent->firstChild(); c; c = c->nextSibling())
            after << c;
        return pick(after);
    };
    for (int step = 0; step < 400; ++step) {
        const int op = int(random.bounded(9));
        const QList<QZStFile*> all = files();
        if (op <= 1 || all.isEmpty()) {
            QZStFolder* target = pick(folders);
            auto* f = new QZStFile(pick(keys), target, randomPlace(target));
            if (op == 0)
                target->addChild(f, f->previousSibling());
        } else if (op == 2) {
            QZStFolder* target = pick(folders);
            target->addChild(pick(all), randomPlace(target));
        } else if (op == 3) {
            pick(all)->changeFileKey(pick(keys));
        } else if (op == 4) {
            delete pick(all);
        } else if (op == 5) {
            QZStFile* f = pick(all);
            f->remove();
            detached << f;
        } else if (op == 6 && !detached.isEmpty()) {
            QZStData* d = detached.takeLast();
            QZStFolder* target = pick(folders);
            target->addChild(d, randomPlace(target));
        } else if (op == 7) {
            folders << addFolder(QStringLiteral("F%1").arg(step), QString(), pick(folders));
        } else {
            // A file inside a file, as an odd element of a tag list can give.
            QZStFile* host = pick(all);
            auto* inner = new QZStFile(pick(keys), host, nullptr);
            host->addChild(inner, nullptr);
        }
        for (const QString& key : keys) {
            QCOMPARE(_root->isIn(key), scan(_root, key));
            QZStFolder* f = pick(folders);
            QCOMPARE(f->isIn(key), scan(f, key));
        }
    }
    qDeleteAll(detached);
    // What is written reads back with the same answers.
    QVERIFY(_root->save(path(QStringLiteral("index.inf"))));
    QZStProject other;
    other.create(path(QStringLiteral("fixture.gvp")));
    other.rootFolder()->open(path(QStringLiteral("index.inf")));
    QVERIFY(other.rootFolder()->isOpened());
    for (const QString& key : keys) {
        QZStFile* here = _root->isIn(key);
        QZStFile* there = other.rootFolder()->isIn(key);
        QCOMPARE(there ? there->quid() : 0u, here ? here->quid() : 0u);
    }
}

// Two entries of one key read from a file: the first in tree order answers; moving it after the
// other, or deleting it, gives the other.
void TestQZStRootFolder::indexAfterReadingDuplicates()
{
    QByteArray bytes = fixture(QStringLiteral("saved.inf"), _projectDir, _host.installDirectory);
    bytes.replace("<filepath>./Makefile</filepath>", "<filepath>./tests/t1.zut</filepath>");
    QVERIFY(write(path(QStringLiteral("fixture.inf")), bytes));
    _root->open(path(QStringLiteral("fixture.inf")));
    QVERIFY(_root->isOpened());
    QZStFile* first = _project->file(QStringLiteral("tests/t1.zut"));
    QCOMPARE(first->name(), QStringLiteral("t1.zut"));
    QCOMPARE(first->parent(), static_cast<QZStData*>(_root->scriptFolder()));
    QZStFile* second = scan(_root->sourceFolder(), QStringLiteral("tests/t1.zut"));
    QVERIFY(second && second != first);
    QCOMPARE(_root->sourceFolder()->isIn(QStringLiteral("tests/t1.zut")), second);
    _root->dependencyFolder()->addChild(first, nullptr);
    QCOMPARE(_project->file(QStringLiteral("tests/t1.zut")), second);
    delete second;
    QCOMPARE(_project->file(QStringLiteral("tests/t1.zut")), first);
}

QTEST_MAIN(TestQZStRootFolder)
#include "objects_rootfolder.moc"
