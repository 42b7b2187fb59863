// The project and its object view: the object-information file read after the project file and
// written after it, the question when it cannot be read, a damaged or unwritable file, save-as
// moving the view along, and the project's file queries.

#include "objectfiles.h"
#include "projectfiles.h"

#include "modalanswer.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodesource.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ObjectFiles;
using namespace ProjectFiles;


class TestQZStProjectView : public ObjectViewTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void savedProjectReadsItsView();
    void missingViewInBatchMode();
    void missingViewAsks_data();
    void missingViewAsks();
    void viewWithoutVersionAsks();
    void damagedViewKeptAside();
    void unwritableViewKeepsItsChanges();
    void saveAsMovesTheView();
    void fileQueries();
    void viewNameStaysInTheDirectory_data();
    void viewNameStaysInTheDirectory();
    void closeDropsTheView();

private:
    // A saved project P with the files a.c, inc/a.h and t.zut in its view and a source node for
    // a.c and b.c.
    void makeViewProject();
};

void TestQZStProjectView::initTestCase()
{
    startLibrary(true);
}

void TestQZStProjectView::cleanupTestCase()
{
    stopLibrary();
}

// The project itself is made by each test function, in the directory "project".
void TestQZStProjectView::init()
{
    newProject(QStringLiteral("unused.gvp"), QStringLiteral("project"));
    _project = std::make_unique<QZStProject>();
}

void TestQZStProjectView::cleanup()
{
    dropProject();
}

void TestQZStProjectView::makeViewProject()
{
    QVERIFY(makeProject(*_project, path(QStringLiteral("P.gvp"))));
    _project->addFiles({touch("a.c"), touch("inc/a.h"), touch("t.zut")});
    _project->file(QStringLiteral("a.c"))->addDependency(QStringLiteral("inc/a.h"));
    auto* a = new QZStNodeSource(_project->file(QStringLiteral("a.c")), _project.get(), _project->last());
    auto* b = new QZStNodeSource(nullptr, _project.get(), a);
    b->changeFileKey(QStringLiteral("./b.c"));
    QVERIFY(_project->isModified());
    QVERIFY(_project->saveProcess());
    QVERIFY(!_project->isModified());
}

// Saving writes the view beside the project file; opening reads it back whole.
void TestQZStProjectView::savedProjectReadsItsView()
{
    makeViewProject();
    const QStringList view = outline(_project->rootFolder());
    QCOMPARE(view, (QStringList{kFixedFolders.at(0), "  ./t.zut", kFixedFolders.at(1), "  ./a.c", "  ./inc/a.h",
                                kFixedFolders.at(2)}));
    QVERIFY(contents(path(QStringLiteral("P.gvp"))).contains("<object_file>P.inf</object_file>"));
    QCOMPARE(xmllintProblems(path(QStringLiteral("P.inf"))), QString());

    QZStProject back;
    QSignalSpy loaded(&back, &QZStProject::loaded);
    back.open(path(QStringLiteral("P.gvp")));
    QVERIFY(!ModalAnswer::currentModal());
    QCOMPARE(loaded.count(), 1);
    QVERIFY(back.rootFolder()->isOpened());
    QCOMPARE(outline(back.rootFolder()), view);
    QCOMPARE(back.file(path(QStringLiteral("a.c")))->dependencies(), QStringList{"./inc/a.h"});
    QVERIFY(!back.isModified());
    QCOMPARE(_host.console2Text(), QString());
    // Saved again unchanged: the same bytes.
    const QByteArray inf = contents(path(QStringLiteral("P.inf")));
    back.save();
    QCOMPARE(contents(path(QStringLiteral("P.inf"))), inf);
}

void TestQZStProjectView::missingViewInBatchMode()
{
    makeViewProject();
    QVERIFY(QFile::remove(path(QStringLiteral("P.inf"))));
    QZStProject::setModeBatch(true);
    QZStProject back;
    QSignalSpy loaded(&back, &QZStProject::loaded);
    back.open(path(QStringLiteral("P.gvp")));
    QVERIFY(!ModalAnswer::currentModal());
    QVERIFY(back.isLoaded());
    QCOMPARE(loaded.count(), 1);
    QVERIFY(!back.rootFolder()->isOpened());
    QCOMPARE(outline(back.rootFolder()), kFixedFolders);
    QCOMPARE(_host.console2Text(), "Unable to read the project\n" + path(QStringLiteral("P.inf")));
    QVERIFY(!back.isModified());
}

void TestQZStProjectView::missingViewAsks_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("Yes: rebuilt from the references") << int(QMessageBox::Yes);
    QTest::newRow("No: the fixed folders") << int(QMessageBox::No);
}

void TestQZStProjectView::missingViewAsks()
{
    QFETCH(int, button);
    makeViewProject();
    QVERIFY(QFile::remove(path(QStringLiteral("P.inf"))));
    QZStProject back;
    ModalAnswer answer(ModalAnswer::clickButton(button));
    back.open(path(QStringLiteral("P.gvp")));
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogText(), path(QStringLiteral("P.inf"))
                                      + "\n\nUnable to open the project Object Information File\nDo you want to create "
                                        "it automatically?");
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Studio"));
    QVERIFY(back.isLoaded());
    if (button == int(QMessageBox::Yes)) {
        QCOMPARE(outline(back.rootFolder()),
                 (QStringList{kFixedFolders.at(0), kFixedFolders.at(1), "  ./a.c", "  ./b.c", kFixedFolders.at(2)}));
        QVERIFY(back.isModified());
        back.save();
        QVERIFY(QFileInfo::exists(path(QStringLiteral("P.inf"))));
    } else {
        QCOMPARE(outline(back.rootFolder()), kFixedFolders);
        QVERIFY(!back.isModified());
    }
}

// A view without its version counts as unread: the question is asked, and the file is kept
// aside at the next save.
void TestQZStProjectView::viewWithoutVersionAsks()
{
    makeViewProject();
    QByteArray damaged = contents(path(QStringLiteral("P.inf")));
    damaged.replace("  <version_file>1</version_file>\n", "");
    QVERIFY(write(path(QStringLiteral("P.inf")), damaged));
    QZStProject back;
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::No));
        back.open(path(QStringLiteral("P.gvp")));
        QVERIFY(answer.answered());
    }
    QCOMPARE(outline(back.rootFolder()), kFixedFolders);
    back.save();
    QCOMPARE(contents(path(QStringLiteral("P.inf.bak"))), damaged);
}

// A damaged view in batch mode: nothing asked, and the damaged bytes are kept at the save.
void TestQZStProjectView::damagedViewKeptAside()
{
    makeViewProject();
    QByteArray damaged = contents(path(QStringLiteral("P.inf")));
    damaged.truncate(damaged.size() / 2);
    QVERIFY(write(path(QStringLiteral("P.inf")), damaged));
    QZStProject::setModeBatch(true);
    QZStProject back;
    back.open(path(QStringLiteral("P.gvp")));
    QVERIFY(back.isLoaded());
    QVERIFY(!ModalAnswer::currentModal());
    QVERIFY(back.saveProcess());
    QCOMPARE(contents(path(QStringLiteral("P.inf.bak"))), damaged);
    QZStProject again;
    again.open(path(QStringLiteral("P.gvp")));
    QVERIFY(again.rootFolder()->isOpened());
    QCOMPARE(outline(again.rootFolder()), kFixedFolders);
}

// The view cannot be written: neither file is replaced (the pair stays one), the message says
// why, and the project still counts as changed until a save writes both.
void TestQZStProjectView::unwritableViewKeepsItsChanges()
{
    makeViewProject();
    const QByteArray oldInf = contents(path(QStringLiteral("P.inf")));
    const QByteArray oldProject = contents(path(QStringLiteral("P.gvp")));
    const qint64 projectSize = oldProject.size();
    QStringList paths;
    for (int i = 0; i < 200; ++i)
        paths << path(QStringLiteral("src/file%1.c").arg(i));
    _project->addFiles(paths);
    QVERIFY(_project->isModified());
    {
        FileSizeLimit limit(rlim_t(qMax(projectSize, qint64(oldInf.size()))));
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        QVERIFY(!_project->saveProcess());
        QCOMPARE(answer.dialogText(),
                 "Unable to write file information\n" + path(QStringLiteral("P.inf")) + "\nFile too large");
    }
    QCOMPARE(contents(path(QStringLiteral("P.inf"))), oldInf);
    QCOMPARE(contents(path(QStringLiteral("P.gvp"))), oldProject);
    QVERIFY(_project->isModified());
    QVERIFY(_project->rootFolder()->isModified());
    QVERIFY(_project->saveProcess());
    QVERIFY(!_project->isModified());
    QVERIFY(contents(path(QStringLiteral("P.inf"))).contains("src/file199.c"));
}

// Save-as into a sibling directory: the view is written there under the new name, every key
// names the same file from there, and every stamp is unset.
void TestQZStProjectView::saveAsMovesTheView()
{
    makeViewProject();
    QZStFile* a = _project->file(path(QStringLiteral("a.c")));
    a->setTimeStamp();
    QVERIFY(a->timeStamp().isValid());
    const QByteArray oldInf = contents(path(QStringLiteral("P.inf")));
    const QString sibling = QDir(_dir->path()).canonicalPath() + QStringLiteral("/sibling");
    QVERIFY(QDir().mkpath(sibling));
    QVERIFY(_project->saveAs(sibling + QStringLiteral("/moved"), QStringLiteral("gvp")));
    QCOMPARE(a->fileKey(), QStringLiteral("../project/a.c"));
    QVERIFY(!a->timeStamp().isValid());
    QCOMPARE(_project->file(path(QStringLiteral("a.c"))), a);
    QCOMPARE(contents(path(QStringLiteral("P.inf"))), oldInf);
    QZStProject moved;
    moved.open(sibling + QStringLiteral("/moved.gvp"));
    QVERIFY(moved.rootFolder()->isOpened());
    QCOMPARE(moved.rootFolder()->name(), QStringLiteral("moved"));
    QZStFile* back = moved.file(path(QStringLiteral("a.c")));
    QVERIFY(back);
    QCOMPARE(back->absolutePath(), path(QStringLiteral("a.c")));
    // The dependency is re-keyed as the file's own key: it names the same header from there.
    QCOMPARE(back->dependencies(), QStringList{"../project/inc/a.h"});
}

void TestQZStProjectView::fileQueries()
{
    QZStProject bare;
    bare.rebuildFileList();
    QVERIFY(!ModalAnswer::currentModal());
    QVERIFY(bare.files().isEmpty());
    QVERIFY(bare.addFiles({touch("x.c")}).isEmpty());
    QCOMPARE(bare.addFile(touch("x.c")), nullptr);
    QCOMPARE(bare.file(path("x.c")), nullptr);

    _project->create(path(QStringLiteral("P.gvp")));
    QZStFile* x = _project->addFile(touch("x.c"));
    const QList<QZStFile*> added = _project->addFiles({touch("y.h"), path("x.c"), touch("t.zsy")});
    QCOMPARE(added.size(), 3);
    QCOMPARE(added.first(), x);
    QCOMPARE(_project->files(), (QList<QZStFile*>{added.at(2), x, added.at(1)}));
    QCOMPARE(_project->file(path("y.h")), added.at(1));
    QCOMPARE(_project->file(QStringLiteral("./y.h")), added.at(1));
    QCOMPARE(_project->file(path("nowhere.c")), nullptr);
    QCOMPARE(_project->addFile(path("x.c")), x);
    // Rebuilt from the references, of which there are none.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Yes));
    _project->rebuildFileList();
    QVERIFY(answer.answered());
    QVERIFY(_project->files().isEmpty());
}

void TestQZStProjectView::viewNameStaysInTheDirectory_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    // The view is named after the project file, whatever name the file holds.
    QTest::newRow("a directory in the name") << "sub/evil" << "P.inf";
    QTest::newRow("a parent directory") << "../up" << "P.inf";
}

// The name comes from the project file: whatever it holds, the view lies beside the project.
void TestQZStProjectView::viewNameStaysInTheDirectory()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QVERIFY(makeProject(*_project, path(QStringLiteral("P.gvp"))));
    QByteArray bytes = contents(path(QStringLiteral("P.gvp")));
    const int at = int(bytes.indexOf("<name>P</name>"));
    QVERIFY(at > 0);
    bytes.replace(at, int(qstrlen("<name>P</name>")), ("<name>" + name + "</name>").toUtf8());
    QVERIFY(write(path(QStringLiteral("P.gvp")), bytes));
    QZStProject::setModeBatch(true);
    QZStProject odd;
    odd.open(path(QStringLiteral("P.gvp")));
    QVERIFY(odd.isLoaded());
    QCOMPARE(odd.name(), name);
    QCOMPARE(odd.objectInformationPath(), path(file));
    QVERIFY(odd.saveProcess());
    QVERIFY(QFileInfo::exists(path(file)));
    QCOMPARE(QDir(_projectDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(_dir->path()).entryList(QDir::Files), QStringList());
}

void TestQZStProjectView::closeDropsTheView()
{
    makeViewProject();
    QPointer<QZStRootFolder> view(_project->rootFolder());
    QVERIFY(_project->close());
    QVERIFY(view.isNull());
    QCOMPARE(_project->rootFolder(), nullptr);
    _project->open(path(QStringLiteral("P.gvp")));
    QVERIFY(_project->rootFolder()->isOpened());
    QVERIFY(_project->file(path(QStringLiteral("t.zut"))));
}

QTEST_MAIN(TestQZStProjectView)
#include "objects_projectview.moc"
