// File references on real files: keys read and written, macros, a rename followed both ways,
// copy, paste and drag into another project, the rebuild decision by real file times, the
// project's save-as into other directories, menus, drops and children.

#include "menuentries.h"
#include "modalanswer.h"
#include "qzstdataundo.h"
#include "qzstfile.h"
#include "qzstnodefileref.h"
#include "qzstnodegroup.h"
#include "qzstnodesource.h"
#include "qzstnodeuser.h"
#include "qzstproject.h"
#include "qzproperty.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QClipboard>
#include <QDir>
#include <QDomDocument>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QtTest>

#include <memory>

// Qt Test runs init() before and cleanup() after every test function and every data row, so each
// starts with a newly opened project. Nodes come from two helpers: readSource() goes through the
// XML reader, as when a project is loaded, and sourceFor() registers a file entry first and builds
// the node on it. Expected paths are built with file(), and file ages are set with touch().
class TestQZStNodeFileRef : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readKey_data();
    void readKey();
    void missingFilepath();
    void macrosOnlyInTheAbsolutePath();
    void renameFollowedBothWays();
    void copyPasteAndDragIntoAnotherProject();
    void rebuildByFileTimes();
    void dependencyFile_data();
    void dependencyFile();
    void rebuildByTheCompilersList();
    void dependencyFileReadAgainWhenChanged();
    void fileType_data();
    void fileType();
    void saveAsRelocatesEveryKey_data();
    void saveAsRelocatesEveryKey();
    void failedSaveAsKeepsEverything();
    void menus();
    void dropsAndChildren();

private:
    // Joins the text without cleaning or expanding it, so a macro passed in stays in the result
    // literally.
    QString file(const QString& relative) const { return _projectDir + QLatin1Char('/') + relative; }
    void touch(const QString& path, int secondsAgo);
    // A source node read from its element with `filepath` as the key text.
    QZStNodeSource* readSource(const QString& filepath, QZStData* parent);
    QZStNodeSource* sourceFor(const QString& key, QZStData* parent);
};

void TestQZStNodeFileRef::init()
{
    // The last directory must be p/a: later tests put a second project in p/b and expect keys such
    // as "../a/src/a.c".
    openProject(QStringLiteral("p/a"));
}

void TestQZStNodeFileRef::cleanup()
{
    closeProject();
}

// Makes sure the file exists and is secondsAgo old, so a larger number means an older file: 100 is
// older than 50, and 0 is now. A failed check in here returns from touch() only; the calling test
// runs on with the failure recorded.
void TestQZStNodeFileRef::touch(const QString& path, int secondsAgo)
{
    // Opening a file for writing creates the file but not its missing directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Append keeps the content of an existing file, so a dependency file that was just written can
    // be given another age without losing its text.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

// Builds the node the way a loaded project does, from a minimal element. The key text goes in
// exactly as given, so the reader itself has to normalise it.
QZStNodeSource* TestQZStNodeFileRef::readSource(const QString& filepath, QZStData* parent)
{
    // Only the name is taken from a copy with forward slashes, since QFileInfo does not split at a
    // backslash on every platform: "src\b.c" gives "b.c", while the filepath element keeps the
    // backslash.
    const QString name = QFileInfo(QString(filepath).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    const QString text = QStringLiteral("<source><nodefile_ref><node><data><name>%1</name></data></node>"
                                        "<filepath>%2</filepath></nodefile_ref></source>")
                             .arg(QZStData::stringToXMLValue(name), QZStData::stringToXMLValue(filepath));
    QDomDocument doc;
    if (!doc.setContent(text))
        return nullptr;
    return new QZStNodeSource(doc.documentElement(), 1, parent, nullptr);
}

// The entry is added to the project before the node is built on it, so file() is set from the
// start. The key is not normalised here; callers pass it in the "./src/a.c" form.
QZStNodeSource* TestQZStNodeFileRef::sourceFor(const QString& key, QZStData* parent)
{
    QZStFile* entry = _project->addFile(key);
    auto* node = new QZStNodeSource(entry, parent, nullptr);
    return node;
}

// --- Keys ---

void TestQZStNodeFileRef::readKey_data()
{
    // The "@" stands for the project directory. Qt Test calls this function before init() opens
    // the project for a row, so the real path is not known yet and readKey() fills it in.
    QTest::addColumn<QString>("filepath");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("fullPath");
    QTest::newRow("absolute inside") << "@/src/a.c" << "./src/a.c" << "@/src/a.c";
    QTest::newRow("backslashes") << "src\\b.c" << "src/b.c" << "@/src/b.c";
    // The expected full path is cleaned before it is compared: with a project in p/a,
    // "@/../common/c.c" becomes p/common/c.c.
    QTest::newRow("parent directory") << "..\\common\\c.c" << "../common/c.c" << "@/../common/c.c";
    // A path that shares not even its first component with the project stays absolute instead of
    // becoming a long chain of "..".
    QTest::newRow("absolute, another first component") << "/elsewhere/d.c" << "/elsewhere/d.c" << "/elsewhere/d.c";
}

// An absolute key reads back relative, and the next save writes it so.
void TestQZStNodeFileRef::readKey()
{
    QFETCH(QString, filepath);
    QFETCH(QString, key);
    QFETCH(QString, fullPath);
    filepath.replace(QLatin1Char('@'), _projectDir);
    fullPath.replace(QLatin1Char('@'), _projectDir);
    // The error text is static and shared by all nodes, so messages of earlier reads have to go
    // before this read can be judged.
    QZStData::_lastErrorString.clear();
    QZStNodeSource* node = readSource(filepath, _project);
    QVERIFY(node);
    QVERIFY2(!QZStData::_lastErrorString.contains(QStringLiteral("filepath")), qPrintable(QZStData::_lastErrorString));
    QCOMPARE(node->fileKey(), key);
    QCOMPARE(node->fullPath(), QDir::cleanPath(fullPath));
    QCOMPARE(node->absolutePath(), QDir::cleanPath(fullPath));
    // The written text must hold the normalised key, not the input: "src\b.c" goes out as
    // "src/b.c".
    QVERIFY(node->toString().contains(QStringLiteral("<filepath>%1</filepath>").arg(QZStData::stringToXMLValue(key))));
    QVERIFY(!node->isRenameable());
}

// The element has a path tag where filepath is expected. Reading goes on without it: the key stays
// empty, the name is still taken from the node part, and the missing tag is reported in the shared
// error text.
void TestQZStNodeFileRef::missingFilepath()
{
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral("<nodefile_ref><node><data><name>kept</name></data></node>"
                                          "<path>x.c</path></nodefile_ref>")));
    QZStData::_lastErrorString.clear();
    // This node lives on the stack and is gone before cleanup() closes the project it has as
    // parent.
    QZStNodeFileRef node(doc.documentElement(), 1, _project, nullptr);
    QCOMPARE(node.fileKey(), QString());
    QCOMPARE(node.name(), QStringLiteral("kept"));
    QVERIFY(QZStData::_lastErrorString.contains(QStringLiteral("Unable to find tag filepath\n")));
}

void TestQZStNodeFileRef::macrosOnlyInTheAbsolutePath()
{
    touch(file(QStringLiteral("src/m.c")), 0);
    QZStNodeSource* node = readSource(QStringLiteral("$$PRJDIR/src/m.c"), _project);
    // One key, three views: fileKey() keeps "$$PRJDIR/src/m.c", absolutePath() puts the project
    // directory in for the macro, and relativePath() turns that into "./src/m.c".
    QCOMPARE(node->fileKey(), QStringLiteral("$$PRJDIR/src/m.c"));
    QCOMPARE(node->absolutePath(), file(QStringLiteral("src/m.c")));
    QCOMPARE(node->relativePath(), QStringLiteral("./src/m.c"));
    QCOMPARE(node->vcsItems(), QStringList{file(QStringLiteral("src/m.c"))});
    // The property panel shows the expanded path.
    std::unique_ptr<QZPropertyGroup> group(node->propertyGroup());
    QZProperty* full = group->property(QStringLiteral("fullPath"));
    QVERIFY(full && full->isReadOnly());
    QCOMPARE(full->displayValue(), file(QStringLiteral("src/m.c")));
    // A change of key keeps the macro unexpanded in the full path.
    node->changeFileKey(QStringLiteral("$$PRJDIR/src/n.c"));
    QCOMPARE(node->name(), QStringLiteral("n.c"));
    QCOMPARE(node->fullPath(), file(QStringLiteral("$$PRJDIR/src/n.c")));
    QVERIFY(node->isModified());
}

// A rename in the property panel reaches the entry and the other reference; a rename of the
// entry reaches both references.
void TestQZStNodeFileRef::renameFollowedBothWays()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    QZStNodeSource* a = sourceFor(QStringLiteral("./src/a.c"), g);
    // Built on the entry that sourceFor() registered for the first node, so both references share
    // one QZStFile. That shared entry is what carries a rename from one node to the other.
    auto* b = new QZStNodeSource(_project->file(QStringLiteral("./src/a.c")), g, a);
    QZStFile* entry = _project->file(QStringLiteral("./src/a.c"));
    QVERIFY(entry && a->file() == entry && b->file() == entry);

    std::unique_ptr<QZPropertyGroup> group(a->propertyGroup());
    QZProperty* key = group->property(QStringLiteral("fileKey"));
    QVERIFY(key);
    // The order matters: setValue() changes the property only, and propertyModified() then makes
    // the node take the new value over.
    key->setValue(QStringLiteral("./src/renamed.c"));
    a->propertyModified(key);
    for (QZStNodeFileRef* n : {static_cast<QZStNodeFileRef*>(a), static_cast<QZStNodeFileRef*>(b)}) {
        QCOMPARE(n->fileKey(), QStringLiteral("./src/renamed.c"));
        QCOMPARE(n->name(), QStringLiteral("renamed.c"));
    }
    QCOMPARE(entry->fileKey(), QStringLiteral("./src/renamed.c"));
    QVERIFY(a->isModified());

    // The other direction: neither node is called, yet both must follow. Name and full path are
    // derived from the new key, so "./lib/again.c" gives "again.c" and lib/again.c under the
    // project directory.
    entry->setFileKey(QStringLiteral("./lib/again.c"));
    QCOMPARE(a->fileKey(), QStringLiteral("./lib/again.c"));
    QCOMPARE(b->name(), QStringLiteral("again.c"));
    QCOMPARE(b->fullPath(), file(QStringLiteral("lib/again.c")));
}

void TestQZStNodeFileRef::copyPasteAndDragIntoAnotherProject()
{
    touch(file(QStringLiteral("src/a.c")), 0);
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    QZStNodeSource* a = sourceFor(QStringLiteral("./src/a.c"), g);
    // The flag is cleared first so that the check after copy() shows what copy() alone does to it.
    a->setModified(false);

    a->copy();
    const QString copied = QGuiApplication::clipboard()->text();
    // The clipboard carries the absolute path, because "./src/a.c" would name a different file
    // once pasted into a project in another directory. The node's own key must still be relative
    // afterwards.
    QVERIFY(copied.contains(QStringLiteral("<filepath>%1</filepath>").arg(file(QStringLiteral("src/a.c")))));
    QCOMPARE(a->fileKey(), QStringLiteral("./src/a.c"));
    QVERIFY(!a->isModified());

    // Another project beside this one: the pasted and the dropped copies name the same file by
    // a key relative to their own project.
    const QString otherDir = _dir->filePath(QStringLiteral("p/b"));
    QVERIFY(QDir().mkpath(otherDir));
    QZStProject other;
    other.create(otherDir + QStringLiteral("/Other.gvp"));
    other.addConfiguration(QStringLiteral("Debug"));
    auto* target = new QZStNodeGroup(QStringLiteral("T"), &other, nullptr);
    target->paste();
    auto* pasted = qobject_cast<QZStNodeSource*>(target->firstChild());
    QVERIFY(pasted);
    // From p/b the way to the file is up to p and down into a/src, hence "../a/src/a.c".
    QCOMPARE(pasted->fileKey(), QStringLiteral("../a/src/a.c"));
    QCOMPARE(pasted->absolutePath(), file(QStringLiteral("src/a.c")));

    // With true the drag is a copy and the original stays where it is; with false, further down,
    // the drop moves the node itself.
    std::unique_ptr<QMimeData> drag(a->dragObject(true, nullptr));
    QVERIFY(drag);
    QCOMPARE(a->fileKey(), QStringLiteral("./src/a.c"));
    QDropEvent event(QPointF(), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    target->drop(&event);
    // The dropped node lands in front of the pasted one, so firstChild() now returns a new node;
    // the comparison with the pasted one proves it.
    auto* dropped = qobject_cast<QZStNodeSource*>(target->firstChild());
    QVERIFY(dropped && dropped != pasted);
    QCOMPARE(dropped->fileKey(), QStringLiteral("../a/src/a.c"));

    // Moved there, the node keeps its file too.
    QZStData::undoManager()->clear();
    std::unique_ptr<QMimeData> move(a->dragObject(false, nullptr));
    QDropEvent moveEvent(QPointF(), Qt::MoveAction, move.get(), Qt::LeftButton, Qt::NoModifier);
    target->drop(&moveEvent);
    // It is the same object under a new parent, not a copy, and its key has been rewritten for the
    // project in p/b.
    QCOMPARE(a->parent(), static_cast<QZStData*>(target));
    QCOMPARE(a->fileKey(), QStringLiteral("../a/src/a.c"));
    QCOMPARE(a->absolutePath(), file(QStringLiteral("src/a.c")));
    // The undo manager is shared by all projects, so its entries are dropped while the second
    // project and its nodes still exist; both end with this function.
    QZStData::undoManager()->clear();
}

// Every path resolves against the project, wherever the process stands.
void TestQZStNodeFileRef::rebuildByFileTimes()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    QZStNodeSource* a = sourceFor(QStringLiteral("./src/a.c"), g);
    QZStFile* entry = a->file();
    QVERIFY(entry);
    entry->addDependency(file(QStringLiteral("inc/a.h")));
    // The dependency was given as an absolute path and is kept relative to the project, like a
    // file key.
    QCOMPARE(entry->dependencies(), QStringList{"./inc/a.h"});
    touch(file(QStringLiteral("src/a.c")), 100);
    touch(file(QStringLiteral("inc/a.h")), 100);
    QVERIFY2(a->mustRebuilt(), "no output recorded");
    a->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("./obj/a.o"));
    a->addOutFileName(QStringLiteral("ZCS"), QStringLiteral("./obj/a.zcs"));
    QVERIFY2(a->mustRebuilt(), "the outputs do not exist");
    // Both recorded outputs have to exist, so both are created, younger than the source and the
    // header.
    touch(file(QStringLiteral("obj/a.o")), 50);
    touch(file(QStringLiteral("obj/a.zcs")), 50);

    const QDir elsewhere(_dir->filePath(QStringLiteral("elsewhere")));
    QVERIFY(QDir().mkpath(elsewhere.path()));
    // The same checks run from the project directory and from an unrelated one. If "./src/a.c"
    // were resolved against the current directory, the second round would look for files that are
    // not there.
    for (const QString& cwd : {_projectDir, elsewhere.path()}) {
        QVERIFY(QDir::setCurrent(cwd));
        QVERIFY2(!a->mustRebuilt(), qPrintable(cwd));
        // At 10 seconds the header is younger than the 50-second outputs, while the source is
        // still older. Only the dependency can cause this rebuild.
        touch(file(QStringLiteral("inc/a.h")), 10);
        QVERIFY2(a->mustRebuilt(), "a dependency is newer than an output");
        // Back to 100 so that the next round starts with everything up to date.
        touch(file(QStringLiteral("inc/a.h")), 100);
    }
    // A missing dependency makes no output older.
    QFile::remove(file(QStringLiteral("inc/a.h")));
    QVERIFY(!a->mustRebuilt());

    // A key with a macro is the file it names.
    auto* m = readSource(QStringLiteral("$$PRJDIR/src/m.c"), g);
    m->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("./obj/m.o"));
    touch(file(QStringLiteral("obj/m.o")), 50);
    touch(file(QStringLiteral("src/m.c")), 100);
    QVERIFY(!m->mustRebuilt());
    touch(file(QStringLiteral("src/m.c")), 0);
    QVERIFY(m->mustRebuilt());
    // The forced rebuild of the node part.
    touch(file(QStringLiteral("src/m.c")), 100);
    m->setForceRebuild(true);
    QVERIFY(m->mustRebuilt());
}

// The compiler's dependency file (-MMD): continued lines, escaped blanks and dollars, and only
// the first rule's prerequisites.
void TestQZStNodeFileRef::dependencyFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("inputs");
    QTest::newRow("one line") << QByteArray("/o/a.o: /s/a.c /s/a.h\n") << QStringList{"/s/a.c", "/s/a.h"};
    QTest::newRow("continued") << QByteArray("/o/a.o: /s/a.c \\\n  /s/a.h \\\n /s/b.h\n")
                               << QStringList{"/s/a.c", "/s/a.h", "/s/b.h"};
    QTest::newRow("CRLF continued") << QByteArray("a.o: a.c \\\r\n a.h\r\n") << QStringList{"a.c", "a.h"};
    // A backslash before a blank keeps "my dir/a.c" one name, and "$$" stands for a single dollar.
    QTest::newRow("escaped blank and dollar") << QByteArray("a.o: my\\ dir/a.c cost$$.h\n")
                                              << QStringList{"my dir/a.c", "cost$.h"};
    // The second rule has no prerequisites of its own and must not add its target, so a.h appears
    // once.
    QTest::newRow("phony rules after it") << QByteArray("a.o: a.c a.h\n\na.h:\n") << QStringList{"a.c", "a.h"};
    // The colon after a.o ends the target; the one after the C belongs to the path and must not
    // split it.
    QTest::newRow("colon in a name") << QByteArray("a.o: C:/s/a.c\n") << QStringList{"C:/s/a.c"};
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void TestQZStNodeFileRef::dependencyFile()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, inputs);
    QCOMPARE(QZStNodeFileRef::dependencyFileInputs(text), inputs);
}

// A source whose object view knows no dependency is rebuilt when a header of its recorded
// dependency file (kind DEP) is newer than its outputs.
void TestQZStNodeFileRef::rebuildByTheCompilersList()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    QZStNodeSource* a = sourceFor(QStringLiteral("./src/a.c"), g);
    // With no dependency known to the entry, a rebuild caused by the header can come only from the
    // dependency file.
    QVERIFY(a->file() && a->file()->dependencies().isEmpty());
    touch(file(QStringLiteral("src/a.c")), 100);
    // The blank in the name makes the test cover the escaping on the way from the file text to the
    // real path.
    touch(file(QStringLiteral("inc/my a.h")), 100);
    touch(file(QStringLiteral("obj/a.o")), 50);
    QFile dep(file(QStringLiteral("obj/a.d")));
    QVERIFY(dep.open(QIODevice::WriteOnly));
    // Writes one rule in the form a compiler gives: object, colon, source, a continued line, then
    // the header. The blanks are escaped in the header's path only.
    dep.write(QFile::encodeName(file(QStringLiteral("obj/a.o"))) + ": " + QFile::encodeName(file(QStringLiteral("src/a.c")))
              + " \\\n " + QFile::encodeName(file(QStringLiteral("inc/my a.h"))).replace(" ", "\\ ") + "\n");
    dep.close();
    // Writing gave the file the current time; this sets it to the object's age, so source and
    // header at 100 seconds are older than both outputs.
    touch(file(QStringLiteral("obj/a.d")), 50);
    a->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("./obj/a.o"));
    a->addOutFileName(QStringLiteral("DEP"), QStringLiteral("./obj/a.d"));
    QVERIFY(!a->mustRebuilt());
    touch(file(QStringLiteral("inc/my a.h")), 10);
    QVERIFY2(a->mustRebuilt(), "a header of the compiler's list is newer than the object");
    // An unreadable list says nothing: the rule of the file and its outputs holds.
    touch(file(QStringLiteral("inc/my a.h")), 100);
    // The header is old again, so the rebuild comes from the missing file itself: it is a recorded
    // output, and an output that does not exist asks for a rebuild.
    QFile::remove(file(QStringLiteral("obj/a.d")));
    QVERIFY2(a->mustRebuilt(), "the recorded dependency file is missing");
}

// The list of a dependency file is kept between checks while the file is unchanged; a file
// written again is read again, also one with the same size and time while that time is recent.
void TestQZStNodeFileRef::dependencyFileReadAgainWhenChanged()
{
    const QString dir = file(QStringLiteral("src"));
    const QString path = file(QStringLiteral("obj/x.d"));
    QDir().mkpath(file(QStringLiteral("obj")));
    // Replaces the content and sets an exact modification time. It does not create the directory,
    // which therefore has to exist before the first call.
    auto write = [&](const QByteArray& text, const QDateTime& time) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        // The buffered text must reach the file before the time is set; written later, on close,
        // it would move the modification time again.
        QVERIFY(f.flush());
        QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
    };
    // One value is used for two of the writes below, so that those two files have exactly the same
    // time.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
    write("x.o: a.c\n", now.addSecs(-100));
    // Names in the list are resolved against the directory passed in, so "a.c" becomes src/a.c of
    // the project. The second, identical call must give the same answer for the unchanged file.
    QCOMPARE(QZStNodeFileRef::dependencyFileInputsOf(path, dir), QStringList{dir + QStringLiteral("/a.c")});
    QCOMPARE(QZStNodeFileRef::dependencyFileInputsOf(path, dir), QStringList{dir + QStringLiteral("/a.c")});
    // All texts here have the same length, so size never tells them apart. This write differs in
    // time, 90 seconds old instead of 100.
    write("x.o: b.c\n", now.addSecs(-90));
    QCOMPARE(QZStNodeFileRef::dependencyFileInputsOf(path, dir), QStringList{dir + QStringLiteral("/b.c")});
    write("x.o: c.c\n", now);
    QCOMPARE(QZStNodeFileRef::dependencyFileInputsOf(path, dir), QStringList{dir + QStringLiteral("/c.c")});
    // Size and time both equal those of the write before; the new content is found only because
    // that time is still recent.
    write("x.o: d.c\n", now);
    QCOMPARE(QZStNodeFileRef::dependencyFileInputsOf(path, dir), QStringList{dir + QStringLiteral("/d.c")});
    QVERIFY(QFile::remove(path));
    // A removed file gives an empty list, not the one remembered from the last read.
    QCOMPARE(QZStNodeFileRef::dependencyFileInputsOf(path, dir), QStringList());
}

void TestQZStNodeFileRef::fileType_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("language");
    // The type is all that follows the first dot of the file name, in capitals: "a.b.zoc" gives
    // "B.ZOC". A dot in a directory does not count, so "./dir.d/a.c" is "C", and a name without a
    // dot has an empty type.
    QTest::newRow("zoc") << "./x.zoc" << "ZOC" << 0;
    QTest::newRow("two dots") << "./a.b.zoc" << "B.ZOC" << 0;
    QTest::newRow("tar") << "./x.tar.gz" << "TAR.GZ" << 0;
    QTest::newRow("C") << "./dir.d/a.c" << "C" << 1;
    QTest::newRow("Java") << "./A.java" << "JAVA" << 8;
    QTest::newRow("none") << "./Makefile" << "" << 0;
}

void TestQZStNodeFileRef::fileType()
{
    QFETCH(QString, key);
    QFETCH(QString, type);
    QFETCH(int, language);
    QZStNodeSource* node = readSource(key, _project);
    QCOMPARE(node->fileType(), type);
    QCOMPARE(node->languageType(), language);
}

void TestQZStNodeFileRef::saveAsRelocatesEveryKey_data()
{
    QTest::addColumn<bool>("otherFirstComponent");
    QTest::newRow("sibling directory") << false;
    QTest::newRow("another first component") << true;
}

// Every reference names the same file after the save-as; the full path stays the file's.
void TestQZStNodeFileRef::saveAsRelocatesEveryKey()
{
    QFETCH(bool, otherFirstComponent);
    // Declared outside the branch because QTemporaryDir removes its directory when destroyed, and
    // the saved project has to stay there until the checks are done.
    std::unique_ptr<QTemporaryDir> far;
    QString newDir = _dir->filePath(QStringLiteral("p/b"));
    if (otherFirstComponent) {
        far = std::make_unique<QTemporaryDir>(QStringLiteral("/var/tmp/gravik-XXXXXX"));
        QVERIFY(far->isValid());
        newDir = far->path();
        // Section 1 is the first component, as section 0 is the empty text before the leading
        // slash: "/var/tmp/x" gives "var". The check stops the row if the project itself lies
        // under the same component, since then the keys would come out relative.
        QVERIFY(QDir::cleanPath(newDir).section(QLatin1Char('/'), 1, 1)
                != _projectDir.section(QLatin1Char('/'), 1, 1));
    }
    QVERIFY(QDir().mkpath(newDir));
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    QZStNodeSource* inside = sourceFor(QStringLiteral("./src/x.c"), g);
    QZStNodeSource* macro = readSource(QStringLiteral("$$PRJDIR/src/m.c"), g);
    QZStNodeSource* outside = readSource(QStringLiteral("/elsewhere/y.c"), g);

    QVERIFY(_project->saveAs(newDir + QStringLiteral("/new.gvp"), QStringLiteral("gvp")));
    QVERIFY(QFile::exists(newDir + QStringLiteral("/new.gvp")));
    const QString x = file(QStringLiteral("src/x.c"));
    const QString m = file(QStringLiteral("src/m.c"));
    // The macro key is expanded in both cases. Left as it was, "$$PRJDIR/src/m.c" would name a
    // file in the new project directory instead of the old one.
    if (otherFirstComponent) {
        QCOMPARE(inside->fileKey(), x);
        QCOMPARE(macro->fileKey(), m);
    } else {
        QCOMPARE(inside->fileKey(), QStringLiteral("../a/src/x.c"));
        QCOMPARE(macro->fileKey(), QStringLiteral("../a/src/m.c"));
    }
    QCOMPARE(outside->fileKey(), QStringLiteral("/elsewhere/y.c"));
    QCOMPARE(inside->absolutePath(), x);
    QCOMPARE(macro->absolutePath(), m);
    QCOMPARE(inside->fullPath(), x);
    QCOMPARE(macro->fullPath(), m);
    QCOMPARE(outside->fullPath(), QStringLiteral("/elsewhere/y.c"));
    // The entry is found by its absolute path, also when its key is relative. The check after it
    // is needed because two null pointers would compare equal.
    QCOMPARE(inside->file(), _project->file(x));
    QVERIFY(inside->file());
    // A successful save-as also moves the process into the new directory. The canonical path is
    // compared because the directory may be reached through a symbolic link.
    QCOMPARE(QDir::currentPath(), QDir(newDir).canonicalPath());
}

// A save-as whose file cannot be written leaves the project as it was.
void TestQZStNodeFileRef::failedSaveAsKeepsEverything()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    QZStNodeSource* inside = sourceFor(QStringLiteral("./src/x.c"), g);
    QZStNodeSource* macro = readSource(QStringLiteral("$$PRJDIR/src/m.c"), g);
    // Saved once before the failing attempt, to have a reference for the comparison at the end.
    QVERIFY(_project->saveProcess());
    const QByteArray saved = [this] {
        QFile f(_project->path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString path = _project->path();
    const QString name = _project->name();
    const QString cwd = QDir::currentPath();
    const QString fullPath = inside->fullPath();

    // The directory does not exist, so the file cannot be written even by root.
    const QString target = _dir->filePath(QStringLiteral("missing/dir/new.gvp"));
    // Has to exist before saveAs() is called: the failure is reported in a modal box, which would
    // otherwise wait for a click and block the test.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    QVERIFY(!_project->saveAs(target, QStringLiteral("gvp")));
    QVERIFY(answer.answered());
    QVERIFY(answer.dialogText().contains(target));
    QCOMPARE(_project->path(), path);
    QCOMPARE(_project->name(), name);
    QCOMPARE(QDir::currentPath(), cwd);
    QCOMPARE(inside->fileKey(), QStringLiteral("./src/x.c"));
    QCOMPARE(inside->fullPath(), fullPath);
    QCOMPARE(macro->fileKey(), QStringLiteral("$$PRJDIR/src/m.c"));
    QCOMPARE(inside->file(), _project->file(QStringLiteral("./src/x.c")));

    // Saving again to the old path shows that nothing changed that the checks above do not look
    // at.
    _project->save();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList again = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const QStringList before = QString::fromUtf8(saved).split(QLatin1Char('\n'));
    // Comparing line by line first makes a failure show the differing line. The loop stops at the
    // shorter text, so the sizes are compared afterwards to catch added or lost lines.
    for (int i = 0; i < qMin(again.size(), before.size()); ++i)
        QCOMPARE(again.at(i), before.at(i));
    QCOMPARE(again.size(), before.size());
}


void TestQZStNodeFileRef::menus()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    QZStNodeSource* first = sourceFor(QStringLiteral("./src/a.c"), g);
    QZStNodeSource* second = sourceFor(QStringLiteral("./src/b.c"), g);
    // Places the second node after the first; which of Move Up and Move Down is enabled depends on
    // this order.
    g->addChild(second, first);
    QWidget parent;
    std::unique_ptr<QMenu> menu(first->popupMenu(&parent));
    QVERIFY(menu);
    QCOMPARE(menuTexts(menu.get()), (QStringList{"&Open", "Open &with", "-", "Co&mpile a.c", "&Clean", "-", "&Settings...", "-",
                                 "&Add Child", "A&ppend", "Move &Up", "Move &Down", "-", "S&ource Control", "-",
                                 "Delete", "-", "Proper&ties"}));
    QVERIFY(!menuEntry(menu.get(), "Move &Up")->isEnabled());
    QVERIFY(menuEntry(menu.get(), "Move &Down")->isEnabled());
    QVERIFY(menuEntry(menu.get(), "Open &with")->menu());
    QVERIFY(!menuEntry(menu.get(), "S&ource Control")->isEnabled());
    QVERIFY(menuEntry(menu.get(), "Co&mpile a.c")->isEnabled());
    QCOMPARE(menuEntry(menu.get(), "Co&mpile a.c")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    QStringList child;
    for (QAction* a : menuEntry(menu.get(), "&Add Child")->menu()->actions())
        child << a->text();
    QCOMPARE(child, QStringList{"External command..."});

    // With a source-control tool: each entry of the host's submenus reaches the host, with the
    // file the menu is for.
    _studio->sourceControl = QStringLiteral("svn");
    // The menu is built anew because the earlier one was made without a source-control tool and
    // has that entry disabled.
    menu.reset(first->popupMenu(&parent));
    QCOMPARE(menuTexts(menuEntry(menu.get(), "S&ource Control")->menu()), (QStringList{"Check In svn", "Check Out svn"}));
    // Clears the recorded calls so that the count is exact: two source-control entries and one
    // "Open with" entry make 3.
    _studio->clearCalls();
    for (QAction* a : menuEntry(menu.get(), "S&ource Control")->menu()->actions())
        a->trigger();
    menuEntry(menu.get(), "Open &with")->menu()->actions().first()->trigger();
    QCOMPARE(_studio->calls().size(), 3);
    QCOMPARE(_studio->calls().at(0).name, QStringLiteral("sourceControlTriggered"));
    QCOMPARE(_studio->calls().at(0).arguments, (QStringList{"Check In svn", "svn"}));
    QCOMPARE(_studio->calls().at(1).arguments, (QStringList{"Check Out svn", "svn"}));
    QCOMPARE(_studio->calls().at(2).name, QStringLiteral("openWithTriggered"));
    QCOMPARE(_studio->calls().at(2).arguments, (QStringList{"Text Editor", file(QStringLiteral("src/a.c"))}));
    _studio->sourceControl.clear();

    std::unique_ptr<QMenu> last(second->popupMenu(&parent));
    QVERIFY(menuEntry(last.get(), "Move &Up")->isEnabled());
    QVERIFY(!menuEntry(last.get(), "Move &Down")->isEnabled());
    QVERIFY(!first->viewPopupMenu(&parent));

    // Double click opens the file in the host's editor.
    touch(file(QStringLiteral("src/a.c")), 0);
    first->doubleClickAction();
    // If nothing had been opened, value(0) would give an empty string and the comparison would
    // fail instead of reading past the end of the list.
    QCOMPARE(_studio->lastArguments(QStringLiteral("openUrl")).value(0), file(QStringLiteral("src/a.c")) + ":0");
}

void TestQZStNodeFileRef::dropsAndChildren()
{
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    QZStNodeSource* a = sourceFor(QStringLiteral("./src/a.c"), g);
    QZStNodeSource* b = sourceFor(QStringLiteral("./src/b.c"), _project);
    auto* user = new QZStNodeUser(QStringLiteral("Cmd"), _project, nullptr);
    // On the stack and without a parent; it must still have none at the end, as the refused drop
    // may not put it into the tree.
    QZStNodeGroup other(QStringLiteral("Other"), nullptr, nullptr);
    // Another source and a command are accepted; a group and the node itself are refused.
    QVERIFY(a->acceptDrop(b));
    QVERIFY(a->acceptDrop(user));
    QVERIFY(!a->acceptDrop(&other));
    QVERIFY(!a->acceptDrop(a));
    QVERIFY(!a->isNodeExecutable());

    // A source dropped on a source becomes its next sibling; a command becomes its child.
    a->addChild(b, nullptr);
    // The second source was a child of the project, so the drop also moves it into the group of
    // the node it was dropped on.
    QCOMPARE(b->parent(), static_cast<QZStData*>(g));
    QCOMPARE(a->nextSibling(), static_cast<QZStData*>(b));
    a->addChild(user, nullptr);
    QCOMPARE(user->parent(), static_cast<QZStData*>(a));
    a->addChild(&other, nullptr);
    QVERIFY(!other.parent());
}

// Provides main() with the application object that the menus and dialogs need. The moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestQZStNodeFileRef)
#include "tst_qzstnodefileref.moc"
