// Saving a project: in place, under a new name or as a template, with the file references moved
// along; saves that fail (a file in the directory's place, a file-size limit) keep the old file
// and the project as it was; reload after a failed save; a running build against open, reload,
// close and the destructor; the project's own build rule.

#include "projectfiles.h"

#include "modalanswer.h"
#include "qzfileutil.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstnodefileref.h"
#include "qzstnodegroup.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <csignal>
#include <cerrno>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ProjectFiles;

namespace {

// A node running "Step.pl", always to be rebuilt.
class Step : public QZStTestNode
{
public:
    Step(const QString& name, QZStData* parent, QZStData* after = nullptr) : QZStTestNode(name, parent, after)
    {
        setPerlScriptAfterChild(QStringLiteral("Step.pl"));
        setForceRebuild(true);
    }
    using QZStData::executeAfterStopProcess;
};

ino_t inode(const QString& path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A node added as the user adds one: the project counts as changed.
QZStNodeGroup* addGroup(const QString& name, QZStData* parent)
{
    auto* g = new QZStNodeGroup(name, parent, parent->last());
    parent->addChild(g, g->previousSibling());
    return g;
}

// True while `pid` names a live process (a zombie counts as ended).
bool alive(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return errno != ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

class TestQZStProjectSave : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nothingWithoutADocument();
    void saveWritesAndClearsTheFlags();
    void sortMethodIsSaved();
    void templateAsksForAProjectFile();
    void saveAsNames_data();
    void saveAsNames();
    void saveAsDialogStart();
    void saveAsMovesTheFileReferences();
    void failedSaveAsPutsEverythingBack();
    void failedWriteKeepsTheOldFile();
    void reloadAfterAFailedSave();
    void failedWriteKeepsBothFiles_data();
    void failedWriteKeepsBothFiles();
    void readOnlyFolderRefusesTheSave();
    void changedOnDiskIsNotOverwritten_data();
    void changedOnDiskIsNotOverwritten();
    void changedInformationFileIsNotOverwritten();
    void templateInBatchModeIsNotSaved();
    void saveAsMovesTheDependencies();
    void informationFileFollowsTheFileName();
    void cutEnvironmentFileStartsNoScript();
    void reloadWithoutChangesWritesNothing();
    void runningBuildRefusesOpenReloadClose();
    void destructorKillsWhatRuns();
    void projectBuildGoesOnAfterAFailedChild();
    void projectBuildStopsAfterAStoppedChild();

private:
    QString path(const QString& name) const { return QDir(_projectDir).filePath(name); }
    // The build of `node` started and its script `name` running.
    void startSlowBuild(QZStNode* node, const QString& name);
};

void TestQZStProjectSave::init()
{
    openProject(QStringLiteral("project"));
    QZStProject::setModeBatch(false);
}

void TestQZStProjectSave::cleanup()
{
    ModalAnswer::closeAllModal();
    closeProject();
}

void TestQZStProjectSave::startSlowBuild(QZStNode* node, const QString& name)
{
    writeControl(QJsonObject{{name, QJsonObject{{"sleep", 20}}}});
    node->build();
    QTRY_VERIFY_WITH_TIMEOUT(calledNodes().contains(name), 10000);
}

void TestQZStProjectSave::nothingWithoutADocument()
{
    QZStProject p;
    p.save();
    p.saveAs();
    p.saveAsTemplate();
    QVERIFY(!ModalAnswer::currentModal());
    QVERIFY(!p.saveAs(path(QStringLiteral("x.gvp")), QStringLiteral("gvp")));
    QVERIFY(QDir(_projectDir).entryList(QDir::Files).isEmpty());
}

void TestQZStProjectSave::saveWritesAndClearsTheFlags()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    new QZStNodeGroup(QStringLiteral("H"), g, nullptr);
    _project->rootFolder()->setModified(true);
    QVERIFY(_project->isModified());
    _project->save();
    QVERIFY(!_project->isModified());
    QVERIFY(!_project->rootFolder()->isModified());
    QVERIFY(contents(_project->path()).contains("<name>H</name>"));
    // Written beside and renamed over: no file of its own is left behind.
    QCOMPARE(QDir(_projectDir).entryList(QDir::Files), (QStringList{"Project.gvp", "Project.inf"}));
}

void TestQZStProjectSave::sortMethodIsSaved()
{
    _project->save();
    _project->setSortMethod(QZStProject::Alphabetically);
    QVERIFY(!_project->isModified());
    _project->save();
    QVERIFY(contents(_project->path()).contains("\n  <sort_method>2</sort_method>\n"));
    QZStProject back;
    back.open(_project->path());
    QCOMPARE(back.sortMethod(), QZStProject::Alphabetically);
}

// A template is never overwritten by save(): it asks for a project file name instead.
void TestQZStProjectSave::templateAsksForAProjectFile()
{
    QZStProject tpl;
    QVERIFY(makeProject(tpl, path(QStringLiteral("base.gvpl"))));
    QVERIFY(tpl.isTemplate());
    const QByteArray original = contents(tpl.path());
    addGroup(QStringLiteral("New"), &tpl);

    QString title;
    QStringList filters;
    ModalAnswer cancel([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        QVERIFY(fd);
        title = fd->windowTitle();
        filters = fd->nameFilters();
        fd->reject();
    });
    tpl.save();
    QVERIFY(cancel.answered());
    QCOMPARE(title, QStringLiteral("Save project As"));
    QCOMPARE(filters, QStringList{"Project (*.gvp)"});
    QCOMPARE(contents(tpl.path()), original);
    QVERIFY(tpl.isModified());
    // A cancelled save keeps reload from throwing the change away.
    {
        ModalAnswer again(ModalAnswer::reject());
        tpl.reload();
        QVERIFY(again.answered());
    }
    QVERIFY(tpl.findNode(QStringLiteral("New")));

    ModalAnswer answer(ModalAnswer::fileDialog(path(QStringLiteral("derived"))));
    tpl.save();
    QVERIFY(answer.answered());
    QCOMPARE(tpl.path(), path(QStringLiteral("derived.gvp")));
    QVERIFY(!tpl.isTemplate());
    QVERIFY(!tpl.isModified());
    QVERIFY(contents(tpl.path()).contains("<name>New</name>"));
    QCOMPARE(contents(path(QStringLiteral("base.gvpl"))), original);

    // A complete extension other than "gvpl" is no template: saved in place.
    QZStProject plain;
    QVERIFY(makeProject(plain, path(QStringLiteral("a.b.gvpl"))));
    QVERIFY(!plain.isTemplate());
    addGroup(QStringLiteral("X"), &plain);
    plain.save();
    QVERIFY(!ModalAnswer::currentModal());
    QVERIFY(contents(path(QStringLiteral("a.b.gvpl"))).contains("<name>X</name>"));
}

void TestQZStProjectSave::saveAsNames_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asTemplate");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("isTemplate"); // a complete extension of "gvpl"
    QTest::newRow("no extension") << "new" << false << "new.gvp" << false;
    QTest::newRow("its extension") << "new.gvp" << false << "new.gvp" << false;
    QTest::newRow("extension in capitals") << "new.GVP" << false << "new.GVP.gvp" << false;
    QTest::newRow("template of a project name") << "t.gvp" << true << "t.gvp.gvpl" << false;
    QTest::newRow("template") << "t.gvpl" << true << "t.gvpl" << true;
}

void TestQZStProjectSave::saveAsNames()
{
    QFETCH(QString, answer);
    QFETCH(bool, asTemplate);
    QFETCH(QString, written);
    QFETCH(bool, isTemplate);
    _project->save();
    const QByteArray old = contents(_project->path());
    const QString other = _dir->filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    ModalAnswer dialog([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        QVERIFY(fd);
        QCOMPARE(fd->windowTitle(), asTemplate ? QStringLiteral("Save project template As") : QStringLiteral("Save project As"));
        QCOMPARE(fd->nameFilters(), QStringList{asTemplate ? "Project (*.gvpl)" : "Project (*.gvp)"});
        ModalAnswer::fileDialog(QDir(other).filePath(answer))(w);
    });
    if (asTemplate)
        _project->saveAsTemplate();
    else
        _project->saveAs();
    QVERIFY(dialog.answered());
    const QString file = QDir(other).filePath(written);
    QCOMPARE(_project->path(), QDir::cleanPath(file));
    const QString base = written.section(QLatin1Char('.'), 0, 0);
    QCOMPARE(_project->name(), base);
    QCOMPARE(_project->rootFolder()->name(), base);
    QCOMPARE(_project->isTemplate(), isTemplate);
    const QString information = QFileInfo(written).completeBaseName() + QStringLiteral(".inf");
    QVERIFY(contents(file).contains(QStringLiteral("<object_file>%1</object_file>").arg(information).toUtf8()));
    QVERIFY(QFileInfo::exists(QDir(other).filePath(information)));
    QCOMPARE(QDir::currentPath(), QDir(other).canonicalPath());
    QCOMPARE(contents(path(QStringLiteral("Project.gvp"))), old);
}

// The dialog starts in the project's directory, or at home when that one takes no new file (here
// it is gone, which holds for root as well).
void TestQZStProjectSave::saveAsDialogStart()
{
    const auto start = [this]() {
        QString dir;
        ModalAnswer answer([&](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            dir = fd ? fd->directory().absolutePath() : QStringLiteral("no file dialog");
            if (fd)
                fd->reject();
        });
        _project->saveAs();
        return dir;
    };
    QCOMPARE(start(), QDir(_projectDir).absolutePath());
    QVERIFY(QDir(_projectDir).removeRecursively());
    QCOMPARE(start(), QDir::homePath());
}

// After a save-as into another directory every reference names the same file as before.
void TestQZStProjectSave::saveAsMovesTheFileReferences()
{
    const QString source = path(QStringLiteral("src/a.c"));
    QVERIFY(QDir().mkpath(path(QStringLiteral("src"))));
    QVERIFY(write(source, "int a;\n"));
    QZStFile* file = _project->addFile(_project->determineRelativePathFile(source));
    QVERIFY(file);
    auto* ref = new QZStNodeFileRef(file, QPixmap(), _project, nullptr);
    auto* absolute = new QZStNodeFileRef(file, QPixmap(), _project, ref);
    absolute->changeFileKey(QStringLiteral("/usr/include/stdio.h"));
    const QString sibling = _dir->filePath(QStringLiteral("sibling"));
    QVERIFY(QDir().mkpath(sibling));

    QVERIFY(_project->saveAs(sibling + QStringLiteral("/moved"), QStringLiteral("gvp")));
    QCOMPARE(_project->directoryAttribute().value(), QDir::cleanPath(sibling));
    QCOMPARE(ref->fileKey(), QZFileUtil::absPathToRelative(sibling, source));
    QVERIFY(ref->fileKey().startsWith(QLatin1String("..")));
    QCOMPARE(ref->absolutePath(), source);
    QCOMPARE(file->fileKey(), ref->fileKey());
    QCOMPARE(_project->determineAbsolutePathFile(file->fileKey()), source);
    // Another first component than the directory's: the absolute path stays.
    QCOMPARE(absolute->fileKey(), QStringLiteral("/usr/include/stdio.h"));
    QVERIFY(contents(sibling + QStringLiteral("/moved.gvp")).contains(ref->fileKey().toUtf8()));
}

// A file in the place of the directory: the message names the new path, nothing is written,
// and the project is where and what it was, keys included; the next save writes the old file.
void TestQZStProjectSave::failedSaveAsPutsEverythingBack()
{
    const QString source = path(QStringLiteral("a.c"));
    QVERIFY(write(source, "int a;\n"));
    QZStFile* file = _project->addFile(_project->determineRelativePathFile(source));
    auto* ref = new QZStNodeFileRef(file, QPixmap(), _project, nullptr);
    const QString key = ref->fileKey();
    _project->save();
    const QByteArray old = contents(_project->path());
    addGroup(QStringLiteral("Later"), _project);
    const QString cwd = QDir::currentPath();
    QVERIFY(write(_dir->filePath(QStringLiteral("blocker")), "a file"));

    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    QVERIFY(!_project->saveAs(_dir->filePath(QStringLiteral("blocker/p.gvp")), QStringLiteral("gvp")));
    QVERIFY(answer.dialogText().startsWith(_dir->filePath(QStringLiteral("blocker/p.gvp"))
                                            + ": unable to open the file in write mode\n"));
    QCOMPARE(_project->path(), path(QStringLiteral("Project.gvp")));
    QCOMPARE(_project->name(), QStringLiteral("Project"));
    QCOMPARE(_project->rootFolder()->name(), QStringLiteral("Project"));
    QCOMPARE(ref->fileKey(), key);
    QCOMPARE(file->fileKey(), key);
    QCOMPARE(QDir::currentPath(), cwd);
    QVERIFY(_project->isModified());
    QCOMPARE(contents(_dir->filePath(QStringLiteral("blocker"))), QByteArray("a file"));
    QCOMPARE(contents(_project->path()), old);

    _project->save();
    QVERIFY(!_project->isModified());
    QVERIFY(contents(_project->path()).contains("<name>Later</name>"));
}

// A write that fails after the file was opened: the old file stays byte for byte, the message
// is shown, and the project still counts as changed.
void TestQZStProjectSave::failedWriteKeepsTheOldFile()
{
    new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    _project->save();
    const QByteArray old = contents(_project->path());
    addGroup(QString(2000, QLatin1Char('x')), _project);
    {
        FileSizeLimit limit(rlim_t(old.size()));
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        QVERIFY(!_project->saveProcess());
        QCOMPARE(answer.dialogText(), _project->path() + ": unable to open the file in write mode\nFile too large");
    }
    QCOMPARE(contents(_project->path()), old);
    QVERIFY(_project->isModified());
    QCOMPARE(QDir(_projectDir).entryList(QDir::Files), (QStringList{"Project.gvp", "Project.inf"}));
    QVERIFY(_project->saveProcess());
    QVERIFY(contents(_project->path()).size() > old.size() + 2000);
}

// Reload after a save that failed: the message, and the change is still there.
void TestQZStProjectSave::reloadAfterAFailedSave()
{
    _project->save();
    const QByteArray old = contents(_project->path());
    QZStData* g = addGroup(QString(2000, QLatin1Char('g')), _project);
    {
        FileSizeLimit limit(rlim_t(old.size()));
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        _project->reload();
        QVERIFY(answer.answered());
    }
    QVERIFY(_project->isLoaded());
    QCOMPARE(_project->firstChild(), static_cast<QZStData*>(g));
    QVERIFY(_project->isModified());
    QCOMPARE(contents(_project->path()), old);
}

// A write that fails after the open, in the project file or in the object-information file
// (here larger than the project file): neither old file is replaced, the message names the
// file and the system's reason, the project stays changed.
void TestQZStProjectSave::failedWriteKeepsBothFiles_data()
{
    QTest::addColumn<bool>("inInformation");
    QTest::newRow("project file") << false;
    QTest::newRow("object-information file") << true;
}

void TestQZStProjectSave::failedWriteKeepsBothFiles()
{
    QFETCH(bool, inInformation);
    const QString source = path(QStringLiteral("a.c"));
    QVERIFY(write(source, "int a;\n"));
    _project->save();
    const QByteArray oldProject = contents(_project->path());
    const QByteArray oldInformation = contents(_project->objectInformationPath());
    addGroup(QStringLiteral("G"), _project);
    for (int i = 0; i < 40; ++i)
        _project->addFile(_project->determineRelativePathFile(path(QStringLiteral("file%1_with_a_long_name.c").arg(i))));
    {
        // Measured on what the save writes: the new project file fits and the new view does not,
        // or the new project file does not fit.
        QString gvp;
        QTextStream ts(&gvp);
        _project->write(ts, 0);
        ts.flush();
        const qint64 gvpSize = gvp.toUtf8().size();
        QVERIFY(gvpSize > oldProject.size());
        const rlim_t limit = inInformation ? rlim_t(gvpSize + 100) : rlim_t(gvpSize - 100);
        FileSizeLimit sizeLimit(limit);
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        QVERIFY(!_project->saveDocument());
        const QString expected = inInformation
            ? QStringLiteral("Unable to write file information\n%1\nFile too large").arg(_project->objectInformationPath())
            : QStringLiteral("%1: unable to open the file in write mode\nFile too large").arg(_project->path());
        QCOMPARE(answer.dialogText(), expected);
    }
    QCOMPARE(contents(_project->path()), oldProject);
    QCOMPARE(contents(_project->objectInformationPath()), oldInformation);
    QVERIFY(_project->isModified());
    QCOMPARE(QDir(_projectDir).entryList(QDir::Files), (QStringList{"a.c", "Project.gvp", "Project.inf"}));
    QVERIFY(_project->saveDocument());
    QVERIFY(contents(_project->objectInformationPath()).contains("file39_with_a_long_name.c"));
}

// A folder that takes no new file: the project is never rewritten in place (root writes
// anywhere, so the case needs another user).
void TestQZStProjectSave::readOnlyFolderRefusesTheSave()
{
    if (::geteuid() == 0)
        QSKIP("root writes in a folder of mode 0555");
    _project->save();
    const QByteArray oldProject = contents(_project->path());
    const QByteArray oldInformation = contents(_project->objectInformationPath());
    const ino_t before = inode(_project->path());
    addGroup(QStringLiteral("G"), _project);
    QVERIFY(QFile::setPermissions(_projectDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                   | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    const bool saved = _project->saveDocument();
    QFile::setPermissions(_projectDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!saved);
    QCOMPARE(answer.dialogText(),
             QStringLiteral("Project.gvp: cannot write in %1: Permission denied; use Save As").arg(_projectDir));
    QCOMPARE(inode(_project->path()), before);
    QCOMPARE(contents(_project->path()), oldProject);
    QCOMPARE(contents(_project->objectInformationPath()), oldInformation);
    QVERIFY(_project->isModified());
}

// Two documents on one file: the second save finds the file changed since it was read. In
// batch mode it is refused with a line; otherwise the user chooses.
void TestQZStProjectSave::changedOnDiskIsNotOverwritten_data()
{
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("answer"); // the button clicked, outside batch mode
    QTest::addColumn<bool>("saved");
    QTest::newRow("batch mode refuses") << true << QString() << false;
    QTest::newRow("Cancel") << false << "Cancel" << false;
    QTest::newRow("Overwrite") << false << "Overwrite" << true;
}

void TestQZStProjectSave::changedOnDiskIsNotOverwritten()
{
    QFETCH(bool, batch);
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    auto* g = addGroup(QStringLiteral("G"), _project);
    addGroup(QStringLiteral("H"), _project);
    _project->save();
    QZStProject other(_project->path());
    QVERIFY(other.isLoaded());
    other.findNode(QStringLiteral("H"))->setRenameable(true);
    other.findNode(QStringLiteral("H"))->setName(QStringLiteral("RenamedByTheOther"));
    other.setModified(true);
    QVERIFY(other.saveDocument());
    const QByteArray theOthers = contents(_project->path());

    g->setName(QStringLiteral("RenamedHere"));
    _project->setModified(true);
    QZStProject::setModeBatch(batch);
    std::unique_ptr<ModalAnswer> modal;
    if (!batch)
        modal = std::make_unique<ModalAnswer>(ModalAnswer::clickButtonText(answer));
    QCOMPARE(_project->saveDocument(), saved);
    QZStProject::setModeBatch(false);
    const QString line = QStringLiteral("Project.gvp was changed on disk since it was opened");
    if (batch) {
        QVERIFY(_studio->consoleText().contains(line));
    } else {
        QVERIFY(modal->answered());
        QCOMPARE(modal->dialogText(), line);
    }
    QCOMPARE(_project->isModified(), !saved);
    if (saved) {
        QVERIFY(contents(_project->path()).contains("<name>RenamedHere</name>"));
        // Written by this document now: the next save asks nothing.
        addGroup(QStringLiteral("Later"), _project);
        QVERIFY(_project->saveDocument());
        QVERIFY(!ModalAnswer::currentModal());
    } else {
        QCOMPARE(contents(_project->path()), theOthers);
    }
}

// The object-information file counts as well: another program's view is not written over.
void TestQZStProjectSave::changedInformationFileIsNotOverwritten()
{
    _project->save();
    const QByteArray project = contents(_project->path());
    QByteArray theirs = contents(_project->objectInformationPath());
    theirs.replace("</objects>", "<!-- edited by another program -->\n</objects>");
    QVERIFY(write(_project->objectInformationPath(), theirs));
    QVERIFY(_project->addFile(QStringLiteral("./added.c")));
    QZStProject::setModeBatch(true);
    const bool saved = _project->saveDocument();
    QZStProject::setModeBatch(false);
    QVERIFY(!saved);
    QVERIFY(_studio->consoleText().contains(QStringLiteral("Project.inf was changed on disk since it was opened")));
    QCOMPARE(contents(_project->objectInformationPath()), theirs);
    QCOMPARE(contents(_project->path()), project);
    QVERIFY(_project->isModified());
}

// Without a user interface nothing can answer a file dialog: a template is not saved, and the
// console says how to save it.
void TestQZStProjectSave::templateInBatchModeIsNotSaved()
{
    QZStProject tpl;
    QVERIFY(makeProject(tpl, path(QStringLiteral("base.gvpl"))));
    const QByteArray original = contents(tpl.path());
    addGroup(QStringLiteral("New"), &tpl);
    QZStProject::setModeBatch(true);
    const bool saved = tpl.saveDocument();
    const bool savedAs = tpl.saveDocumentAs();
    QZStProject::setModeBatch(false);
    QVERIFY(!saved);
    QVERIFY(!savedAs);
    QVERIFY(!ModalAnswer::currentModal());
    QVERIFY(_studio->consoleText().contains(tpl.path() + ": a project template is not saved over; save it with save-as FILE"));
    QCOMPARE(contents(tpl.path()), original);
    QVERIFY(tpl.isModified());
}

// A Save As into another directory re-keys each file's dependencies as the file's own key; a
// failed one puts them back.
void TestQZStProjectSave::saveAsMovesTheDependencies()
{
    QVERIFY(write(path(QStringLiteral("a.cpp")), "#include \"ns.h\"\n"));
    QVERIFY(write(path(QStringLiteral("ns.h")), "void f();\n"));
    QZStFile* a = _project->addFile(QStringLiteral("./a.cpp"));
    QVERIFY(a);
    a->addDependency(path(QStringLiteral("ns.h")));
    const QStringList before = a->dependencies();
    QCOMPARE(before, QStringList{"./ns.h"});
    QVERIFY(write(_dir->filePath(QStringLiteral("blocker")), "a file"));
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        QVERIFY(!_project->saveAs(_dir->filePath(QStringLiteral("blocker/p.gvp")), QStringLiteral("gvp")));
    }
    QCOMPARE(a->dependencies(), before);
    QVERIFY(QDir().mkpath(path(QStringLiteral("sub"))));
    QVERIFY(_project->saveAs(path(QStringLiteral("sub/Q.gvp")), QStringLiteral("gvp")));
    QCOMPARE(a->fileKey(), QStringLiteral("../a.cpp"));
    QCOMPARE(a->dependencies(), QStringList{"../ns.h"});
    QCOMPARE(_project->determineAbsolutePathFile(a->dependencies().first()), path(QStringLiteral("ns.h")));
}

// The object-information file takes the project file's name without its last extension, so
// app.gvp and app.lib.gvp beside it keep their own views; a project saved before reads the
// file named after the project until its next save.
void TestQZStProjectSave::informationFileFollowsTheFileName()
{
    QZStProject app;
    QVERIFY(makeProject(app, path(QStringLiteral("app.gvp"))));
    QZStProject lib;
    QVERIFY(makeProject(lib, path(QStringLiteral("app.lib.gvp"))));
    QVERIFY(app.addFile(QStringLiteral("./of_app.c")));
    QVERIFY(lib.addFile(QStringLiteral("./of_lib.c")));
    QVERIFY(app.saveDocument());
    QVERIFY(lib.saveDocument());
    QCOMPARE(lib.objectInformationPath(), path(QStringLiteral("app.lib.inf")));
    QVERIFY(contents(lib.path()).contains("<object_file>app.lib.inf</object_file>"));
    {
        QZStProject again(path(QStringLiteral("app.gvp")));
        QVERIFY(again.file(QStringLiteral("./of_app.c")));
        QVERIFY(!again.file(QStringLiteral("./of_lib.c")));
        QZStProject againLib(path(QStringLiteral("app.lib.gvp")));
        QVERIFY(againLib.file(QStringLiteral("./of_lib.c")));
        QVERIFY(!againLib.file(QStringLiteral("./of_app.c")));
    }
    // An older pair: calc.v2.gvp (the project calc) beside calc.inf.
    {
        QZStProject v2;
        QVERIFY(makeProject(v2, path(QStringLiteral("calc.v2.gvp"))));
        QVERIFY(v2.addFile(QStringLiteral("./of_lib.c")));
        QVERIFY(v2.saveDocument());
    }
    QVERIFY(QFile::rename(path(QStringLiteral("calc.v2.inf")), path(QStringLiteral("calc.inf"))));
    QByteArray v2 = contents(path(QStringLiteral("calc.v2.gvp")));
    v2.replace("<object_file>calc.v2.inf</object_file>", "<object_file>calc.inf</object_file>");
    QVERIFY(write(path(QStringLiteral("calc.v2.gvp")), v2));
    QZStProject older(path(QStringLiteral("calc.v2.gvp")));
    QVERIFY(older.file(QStringLiteral("./of_lib.c")));
    QVERIFY(!older.isModified());
    addGroup(QStringLiteral("X"), &older);
    QVERIFY(older.saveDocument());
    QVERIFY(contents(path(QStringLiteral("calc.v2.inf"))).contains("of_lib.c"));
}

// An environment file that does not fit: no script reads it, the step fails with the reason and
// the file is gone.
void TestQZStProjectSave::cutEnvironmentFileStartsNoScript()
{
    auto* step = new Step(QStringLiteral("Cut"), _project);
    {
        FileSizeLimit limit(256);
        buildAndWait(step);
    }
    QVERIFY(calledScripts().isEmpty());
    QCOMPARE(step->executionResult(), 1);
    const QString file = step->environmentFileName();
    const QString line = QStringLiteral("Cut: unable to write the environment file %1: File too large").arg(file);
    QVERIFY2((_studio->consoleText() + _studio->console2Text()).contains(line),
             qPrintable(_studio->consoleText() + _studio->console2Text()));
    QVERIFY(!QFileInfo::exists(file));
}

void TestQZStProjectSave::reloadWithoutChangesWritesNothing()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    _project->save();
    const ino_t before = inode(_project->path());
    const unsigned quid = g->quid();
    QSignalSpy loaded(_project, &QZStProject::loaded);
    _project->reload();
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(inode(_project->path()), before);
    QCOMPARE(outline(_project), QStringList{"G [Debug]"});
    QCOMPARE(_project->firstChild()->quid(), quid);
    QVERIFY(!_project->isModified());
}

// While a node runs, opening, reloading and closing are refused with a line on the output
// console; the tree and the build go on untouched.
void TestQZStProjectSave::runningBuildRefusesOpenReloadClose()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    auto* slow = new Step(QStringLiteral("Slow"), g);
    _project->save();
    QSignalSpy finished(g, &QZStNode::buildExecuteFinished);
    startSlowBuild(g, QStringLiteral("Slow"));
    const QString line = QStringLiteral("Project: a build is running, stop it first");

    _project->reload();
    QCOMPARE(_studio->consoleText().count(line), 1);
    _project->open(path(QStringLiteral("other.gvp")));
    QVERIFY(!_project->close());
    _project->create(path(QStringLiteral("other.gvp")));
    QCOMPARE(_studio->consoleText().count(line), 4);
    QCOMPARE(_project->path(), path(QStringLiteral("Project.gvp")));
    QCOMPARE(_project->firstChild(), static_cast<QZStData*>(g));
    QVERIFY(g->isInChain());
    QCOMPARE(slow->executionResult(), 3);
    QCOMPARE(finished.count(), 0);

    slow->executeAfterStopProcess();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!_project->isBuildRunning(), 10000);
    QVERIFY(_project->close());
    QCOMPARE(_studio->consoleText().count(line), 4);
}

// The destructor ends what still runs: the script is killed, nothing is left to report to.
void TestQZStProjectSave::destructorKillsWhatRuns()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    new Step(QStringLiteral("Slow"), g);
    startSlowBuild(g, QStringLiteral("Slow"));
    const qint64 pid = calls().last().value(QStringLiteral("pid")).toInteger();
    QVERIFY(pid > 0);
    QVERIFY(alive(pid));
    delete _project;
    _project = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(!alive(pid), 5000);
}

// The project's build goes on after a failed child and stops after a stopped one.
void TestQZStProjectSave::projectBuildGoesOnAfterAFailedChild()
{
    writeControl(QJsonObject{{"A", QJsonObject{{"exit", 3}}}});
    auto* a = new Step(QStringLiteral("A"), _project);
    auto* b = new Step(QStringLiteral("B"), _project, a);
    buildAndWait(_project);
    QCOMPARE(calledScripts(), (QStringList{"Step:A", "Step:B"}));
    QCOMPARE(a->executionResult(), 1);
    QCOMPARE(b->executionResult(), 0);
}

void TestQZStProjectSave::projectBuildStopsAfterAStoppedChild()
{
    auto* a = new Step(QStringLiteral("A"), _project);
    new Step(QStringLiteral("B"), _project, a);
    QSignalSpy finished(_project, &QZStNode::buildExecuteFinished);
    startSlowBuild(_project, QStringLiteral("A"));
    a->executeAfterStopProcess();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(a->executionResult(), 2);
    QCOMPARE(calledScripts(), QStringList{"Step:A"});
}

QTEST_MAIN(TestQZStProjectSave)
#include "project_save.moc"
