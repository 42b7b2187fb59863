// The Asset Browser over real object views tagged by universal-ctags through tags.pl: the By
// Directory table, By Object over small fixtures, the Packages folder's merge with the host's
// progress, rebuilding at the end of an analysis, and guarded projects and lists.

#include "modalanswer.h"
#include "objectfiles.h"
#include "qzstafunctiontag.h"
#include "qzstdatalistlistviewitem.h"
#include "qzstdatalistviewitem.h"
#include "qzstfile.h"
#include "qzstobjectmanager.h"
#include "qzstpackagelistlistviewitem.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzstsubproject.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace ObjectFiles;

namespace {

// A row as the tests name it: a file by its file name, a tag by its name, others by their text.
QString label(const QTreeWidgetItem* item)
{
    if (item->type() == QZStDataListViewItem::RTTI || item->type() == QZStDataListListViewItem::RTTI) {
        QZStData* data = item->type() == QZStDataListViewItem::RTTI
                             ? static_cast<const QZStDataListViewItem*>(item)->data()
                             : static_cast<const QZStDataListListViewItem*>(item)->data();
        if (auto* file = qobject_cast<QZStFile*>(data))
            return QFileInfo(file->absolutePath()).fileName();
        if (data)
            return data->name();
    }
    return item->text(0);
}

void outlineOf(const QTreeWidgetItem* item, int depth, QStringList& out)
{
    for (int i = 0; i < item->childCount(); ++i) {
        out << QString(depth * 2, QLatin1Char(' ')) + label(item->child(i));
        outlineOf(item->child(i), depth + 1, out);
    }
}

// The rows below `item` that exist, two blanks a level.
QStringList outline(const QTreeWidgetItem* item)
{
    QStringList out;
    outlineOf(item, 0, out);
    return out;
}

QStringList childLabels(const QTreeWidgetItem* item)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i)
        out << label(item->child(i));
    return out;
}

QTreeWidgetItem* childNamed(const QTreeWidgetItem* item, const QString& name)
{
    for (int i = 0; item && i < item->childCount(); ++i)
        if (label(item->child(i)) == name)
            return item->child(i);
    return nullptr;
}

QZStDataListListViewItem* folder(const QTreeWidgetItem* projectItem, const QString& name)
{
    QTreeWidgetItem* item = childNamed(projectItem, name);
    return item && item->type() == QZStDataListListViewItem::RTTI ? static_cast<QZStDataListListViewItem*>(item)
                                                                 : nullptr;
}

bool expandable(const QTreeWidgetItem* item)
{
    return item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

} // namespace

class TestObjectManager : public ObjectViewTest
{
    Q_OBJECT

    std::unique_ptr<QZStObjectManager> _view;

    QZStFile* sourceFile(const QString& key, const QByteArray& text = QByteArray())
    {
        QDir().mkpath(QFileInfo(path(key)).absolutePath());
        QFile f(path(key));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        f.close();
        return _project->rootFolder()->addFile(key, true);
    }
    QZStFile* fixtureFile(const QString& language, const QString& name)
    {
        QFile f(QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/objects/fixtures/tagging/") + language + QLatin1Char('/') +
                name);
        f.open(QIODevice::ReadOnly);
        return sourceFile(name, f.readAll());
    }
    // Runs the project's analysis and waits for its end.
    bool analyse()
    {
        QSignalSpy done(_project->rootFolder(), &QZStFolder::taggingTerminated);
        _project->taggingInformation();
        const bool ended = done.count() == 1 || done.wait(30000);
        return ended && QTest::qWaitFor([] { return !QZStFolder::taggingInProgress(); }, 15000);
    }
    // The project with the tagging fixtures: namespaces in two C++ files, an Ada package with its
    // body, a Java package with classes, and C functions with a struct.
    void makeFixtureProject()
    {
        for (const char* name : {"stream.h", "stream.cpp"})
            fixtureFile(QStringLiteral("cpp"), QString::fromLatin1(name));
        for (const char* name : {"p-q.ads", "p-q.adb"})
            fixtureFile(QStringLiteral("ada"), QString::fromLatin1(name));
        fixtureFile(QStringLiteral("java"), QStringLiteral("C.java"));
        fixtureFile(QStringLiteral("c"), QStringLiteral("util.h"));
        fixtureFile(QStringLiteral("c"), QStringLiteral("main.c"));
        QVERIFY(analyse());
    }
    QTreeWidgetItem* top(int i = 0) const { return _view->topLevelItem(i); }

private slots:
    void initTestCase() { startLibrary(true); }
    void cleanupTestCase() { stopLibrary(); }
    void init()
    {
        newProject();
        _host.clearCalls();
        _view = std::make_unique<QZStObjectManager>();
        _view->resize(300, 600);
    }
    void cleanup()
    {
        _view.reset();
        dropProject();
    }

    void byDirectoryTable_data();
    void byDirectoryTable();
    void byDirectorySortsTheTopLevelOnly();
    void byObjectOverFixtures();
    void packagesMergeByNameWithProgress();
    void testScriptClassesAndSubProjects();
    void emptyKindAndSortEntry();
    void analysisEmptiesAndRebuilds();
    void byFileFollowsTheModel();
    void arrangementSignals_data();
    void arrangementSignals();
    void deletedObjectsAndProjects();
};

// The machinery of By Directory on the paths of the table; each entry names a project file of
// the same file name.
void TestObjectManager::byDirectoryTable_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two directories") << QStringList{"/p/a/x.c", "/p/b/y.c"}
                                     << QStringList{"a", "  x.c", "b", "  y.c"};
    QTest::newRow("file then deeper file") << QStringList{"/p/x.c", "/p/b/y.c"}
                                           << QStringList{"p", "  b", "    y.c", "  x.c"};
    QTest::newRow("deeper file then file") << QStringList{"/p/b/y.c", "/p/x.c"}
                                           << QStringList{"b", "  y.c", "x.c"};
    QTest::newRow("one file") << QStringList{"/home/u/src/a.c"} << QStringList{"src", "  a.c"};
    QTest::newRow("one directory, files reversed")
        << QStringList{"/d/e/x.c", "/d/e/y.c", "/d/e/a.c"} << QStringList{"e", "  a.c", "  y.c", "  x.c"};
    QTest::newRow("no common directory") << QStringList{"/home/x.c", "/opt/y.c"}
                                         << QStringList{"/home", "  x.c", "/opt", "  y.c"};
    QTest::newRow("character-code order of folders")
        << QStringList{"/p/b/x.c", "/p/B/y.c", "/p/a/a.c"} << QStringList{"B", "  y.c", "a", "  a.c", "b", "  x.c"};
}

void TestObjectManager::byDirectoryTable()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, expected);
    QList<QZStObjectManager::TempFileEntry> entries;
    for (const QString& p : paths) {
        const QString name = QFileInfo(p).fileName();
        QZStFile* file = _project->file(path(name));
        if (!file)
            file = sourceFile(name);
        QVERIFY(file);
        entries.append({p, file});
    }
    QZStObjectManager::removeCommonDirs(entries);
    auto* parent = new QTreeWidgetItem(_view.get());
    _view->generatePackage(parent, entries);
    QCOMPARE(outline(parent), expected);
    // Directory folders start closed, file rows too.
    for (int i = 0; i < parent->childCount(); ++i)
        QVERIFY(!parent->child(i)->isExpanded());
}

// Through the view on real files: the project item holds the arrangement; with the project's
// alphabetical flag only its direct children are re-sorted.
void TestObjectManager::byDirectorySortsTheTopLevelOnly()
{
    sourceFile(QStringLiteral("src/zed/z.c"));
    sourceFile(QStringLiteral("src/Alpha/q/y.c"));
    sourceFile(QStringLiteral("src/Alpha/b.c"));
    sourceFile(QStringLiteral("src/m.c"));
    _project->setSortMethod(QZStProject::Alphabetically);
    _view->setProject(_project.get());
    QCOMPARE(_view->topLevelItemCount(), 1);
    QCOMPARE(top()->text(0), _project->name());
    QVERIFY(top()->isExpanded());
    const QStringList unsorted{"Alpha", "  q", "    y.c", "  b.c", "zed", "  z.c", "m.c"};
    QCOMPARE(outline(top()), unsorted);

    _project->setAlphabeticallySorted(true, false);
    _view->sortModified(QZStProject::Alphabetically);
    QCOMPARE(outline(top()), (QStringList{"Alpha", "  q", "    y.c", "  b.c", "m.c", "zed", "  z.c"}));
    // File rows open on demand with their tags; none are opened by the arrangement.
    QTreeWidgetItem* m = childNamed(top(), QStringLiteral("m.c"));
    QVERIFY(m && !m->isExpanded());
    QVERIFY(!_view->selectedFolder());
}

void TestObjectManager::byObjectOverFixtures()
{
    makeFixtureProject();
    _project->setSortMethod(QZStProject::ByType);
    _view->setProject(_project.get());
    QCOMPARE(_view->topLevelItemCount(), 1);
    QTreeWidgetItem* project = top();
    QCOMPARE(childLabels(project), (QStringList{"Test Items", "Classes", "Functions", "Packages"}));
    QZStDataListListViewItem* classes = folder(project, QStringLiteral("Classes"));
    QZStDataListListViewItem* functions = folder(project, QStringLiteral("Functions"));
    QZStDataListListViewItem* packages = folder(project, QStringLiteral("Packages"));
    QZStDataListListViewItem* tests = folder(project, QStringLiteral("Test Items"));
    QVERIFY(classes && functions && packages && tests);
    // Only Classes is filled and opened; nested classes stay below their class.
    QVERIFY(classes->isExpanded());
    QCOMPARE(childLabels(classes), (QStringList{"Stream", "C"}));
    QVERIFY(!functions->isExpanded() && functions->childCount() == 0 && expandable(functions));
    QVERIFY(!packages->isExpanded() && packages->childCount() == 0);

    _view->expandItem(functions);
    const QStringList fns = childLabels(functions);
    QVERIFY2(fns.contains("twice") && fns.contains("main"), qPrintable(fns.join(',')));
    // Methods never, struct tags in no folder, Ada subprograms inside their package only.
    for (const char* absent : {"close", "flush", "m", "step", "point", "M", "Deep"})
        QVERIFY2(!fns.contains(QString::fromLatin1(absent)), absent);
    _view->collapseItem(functions);
    QCOMPARE(functions->childCount(), 0);
    QVERIFY(expandable(functions));

    // "Test Items" holds only plain tags of files; no classes, packages or interfaces.
    _view->expandItem(tests);
    for (const QString& name : childLabels(tests))
        QVERIFY2(!QStringList({"Stream", "C", "io", "P.Q", "p.q"}).contains(name), qPrintable(name));
}

// The C++ namespace of two files is one folder; the Ada body adds nothing; names in character
// code order; each merged folder holds the members of every part. Aborting only ends the
// progress indicator.
void TestObjectManager::packagesMergeByNameWithProgress()
{
    makeFixtureProject();
    _project->setSortMethod(QZStProject::ByType);
    _view->setProject(_project.get());
    QZStDataListListViewItem* packages = folder(top(), QStringLiteral("Packages"));
    QVERIFY(packages && expandable(packages));
    const int listed = packages->list().size();
    _host.clearCalls();
    _host.abortRequested = true;
    _view->expandItem(packages);
    QVERIFY(packages->isExpanded());
    QCOMPARE(childLabels(packages), (QStringList{"P.Q", "io", "p.q"}));
    // One step per package that is no Ada body; ended at the abort and at the end.
    const QStringList start = _host.lastArguments(QStringLiteral("startProgress"));
    QCOMPARE(start.value(0), QString::number(listed));
    QCOMPARE(start.value(1), QStringLiteral("Retrieving Package Information..."));
    QCOMPARE(start.value(2), QStringLiteral("&Abort"));
    QCOMPARE(_host.callCount(QStringLiteral("setProgress")), listed - 1);
    QCOMPARE(_host.callCount(QStringLiteral("endProgress")), 2);

    auto* io = static_cast<QZStDataListListViewItem*>(childNamed(packages, QStringLiteral("io")));
    QVERIFY(io && expandable(io));
    QList<QZStData*> parts;
    for (QZStData* p : _project->rootFolder()->childrenOfClass("QZStAPackageTag", true))
        if (p->name() == QLatin1String("io"))
            parts << p;
    QCOMPARE(parts.size(), 2);
    QList<QZStData*> members = parts[0]->childrenOfClass(nullptr, false) + parts[1]->childrenOfClass(nullptr, false);
    QCOMPARE(io->list(), members);
    _view->expandItem(io);
    QCOMPARE(io->childCount(), members.size());
    QCOMPARE(label(io->child(0)), QStringLiteral("Stream"));
    // The merged folder keeps its open flag in its package tag: the next build opens it again.
    QVERIFY(io->data()->isOpen());

    // The Ada package holds M and Inner of its declaration (.ads) only.
    auto* pq = static_cast<QZStDataListListViewItem*>(childNamed(packages, QStringLiteral("P.Q")));
    QVERIFY(pq);
    _view->expandItem(pq);
    QCOMPARE(childLabels(pq), (QStringList{"M", "Inner"}));

    // Closing and opening again does not double the rows.
    _view->collapseItem(packages);
    QCOMPARE(packages->childCount(), 0);
    _host.abortRequested = false;
    _view->expandItem(packages);
    QCOMPARE(childLabels(packages), (QStringList{"P.Q", "io", "p.q"}));
}

// A class of a Java test-script file is a test item and no class; sub-projects list their own
// tags after the project.
void TestObjectManager::testScriptClassesAndSubProjects()
{
    fixtureFile(QStringLiteral("java"), QStringLiteral("C.java"));
    sourceFile(QStringLiteral("a.c"), "int fa(void) { return 0; }\n");
    QDir().mkpath(path(QStringLiteral("sub")));
    QFile s(path(QStringLiteral("sub/s.cpp")));
    QVERIFY(s.open(QIODevice::WriteOnly));
    s.write("namespace sn { int in_sn(); }\nint fs(void) { return 0; }\n");
    s.close();
    QZStSubProject* sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    QVERIFY(sub && sub->rootFolder());
    QVERIFY(sub->rootFolder()->addFile(QStringLiteral("s.cpp"), true));
    QVERIFY(analyse());
    QZStFile* java = _project->file(path(QStringLiteral("C.java")));
    QVERIFY(java);
    java->setQualifier(java->qualifier() | 0x10000);

    _project->setSortMethod(QZStProject::ByType);
    _view->setProject(_project.get());
    QCOMPARE(_view->topLevelItemCount(), 2);
    QCOMPARE(top(1)->text(0), sub->name());
    QZStDataListListViewItem* classes = folder(top(0), QStringLiteral("Classes"));
    QCOMPARE(childLabels(classes), QStringList());
    QVERIFY(!expandable(classes));
    QZStDataListListViewItem* tests = folder(top(0), QStringLiteral("Test Items"));
    _view->expandItem(tests);
    QVERIFY(childLabels(tests).contains("C"));
    QZStDataListListViewItem* fns = folder(top(0), QStringLiteral("Functions"));
    _view->expandItem(fns);
    QCOMPARE(childLabels(fns), QStringList{"fa"});
    QZStDataListListViewItem* subFns = folder(top(1), QStringLiteral("Functions"));
    _view->expandItem(subFns);
    QVERIFY(childLabels(subFns).contains("fs"));
    QVERIFY(!childLabels(subFns).contains("fa"));
    // The sub-project's Packages resolve in its own object view.
    auto* subPackages = static_cast<QZStPackageListListViewItem*>(folder(top(1), QStringLiteral("Packages")));
    QCOMPARE(subPackages->project(), static_cast<QZStProject*>(sub));
    _view->expandItem(subPackages);
    QCOMPARE(childLabels(subPackages), QStringList{"sn"});
    QZStDataListListViewItem* packages = folder(top(0), QStringLiteral("Packages"));
    _view->expandItem(packages);
    QVERIFY(!childLabels(packages).contains("sn"));

    // By Directory and By File list the sub-project after the project too.
    _view->sortModified(QZStProject::Alphabetically);
    QCOMPARE(_view->topLevelItemCount(), 2);
    QCOMPARE(outline(top(1)), (QStringList{"sub", "  s.cpp"}));
    _view->sortModified(QZStProject::ByFile);
    QCOMPARE(_view->topLevelItemCount(), 2);
    QCOMPARE(static_cast<QZStDataListViewItem*>(top(1))->data(), static_cast<QZStData*>(sub->rootFolder()));
}

// An empty kind gives a folder that is there but not expandable, whose sort entry is off; the
// entry sorts an open folder at once.
void TestObjectManager::emptyKindAndSortEntry()
{
    sourceFile(QStringLiteral("a.c"), "int zeta(void) { return 0; }\nint Alpha(void) { return 1; }\n"
                                      "int beta(void) { return 2; }\n");
    QVERIFY(analyse());
    _project->setSortMethod(QZStProject::ByType);
    _view->setProject(_project.get());
    QZStDataListListViewItem* packages = folder(top(), QStringLiteral("Packages"));
    QVERIFY(packages && !expandable(packages));
    std::unique_ptr<QMenu> menu(packages->popupMenu(_view.get()));
    QCOMPARE(menuEntries(menu.get()), QStringList{"Sort Alphabetically(off)"});

    QZStDataListListViewItem* fns = folder(top(), QStringLiteral("Functions"));
    _view->expandItem(fns);
    QCOMPARE(childLabels(fns), (QStringList{"zeta", "Alpha", "beta"}));
    menu.reset(fns->popupMenu(_view.get()));
    QCOMPARE(menuEntries(menu.get()), QStringList{"Sort Alphabetically"});
    menuEntry(menu.get(), QStringLiteral("Sort Alphabetically"))->trigger();
    QCOMPARE(childLabels(fns), (QStringList{"Alpha", "beta", "zeta"}));
    QVERIFY(fns->isExpanded());
    menu.reset(fns->popupMenu(_view.get()));
    QCOMPARE(menuEntries(menu.get()), QStringList{"Sort Alphabetically(on)"});
    // The flag is stamped on the listed tags.
    for (QZStData* tag : fns->list())
        QVERIFY(tag->isAlphabeticallySorted());
}

// An analysis in By Object or By Directory empties the view at once and builds it again at its
// end; in By File the rows stay.
void TestObjectManager::analysisEmptiesAndRebuilds()
{
    sourceFile(QStringLiteral("a.c"), "int fa(void) { return 0; }\n");
    for (int arrangement : {int(QZStProject::ByType), int(QZStProject::Alphabetically)}) {
        _project->setSortMethod(QZStProject::Method(arrangement));
        _view->setProject(_project.get());
        QVERIFY(_view->topLevelItemCount() == 1);
        QSignalSpy started(_view.get(), &QZStObjectManager::processStarted);
        QSignalSpy terminated(_view.get(), &QZStObjectManager::processTerminated);
        QSignalSpy reported(_view.get(), &QZStObjectManager::extSortModified);
        // The rebuild removes every connection of the root folder's signals, a spy's too: the
        // end shows as the browser's own signal.
        _view->startTaggingInformation();
        QCOMPARE(started.count(), 1);
        QCOMPARE(_view->topLevelItemCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(terminated.count(), 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!QZStFolder::taggingInProgress(), 15000);
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.at(0).at(0).toInt(), arrangement);
        QCOMPARE(_view->topLevelItemCount(), 1);
    }
    QZStDataListListViewItem* fns = nullptr;
    _view->sortModified(QZStProject::ByType);
    fns = folder(top(), QStringLiteral("Functions"));
    QVERIFY(fns && expandable(fns));

    _view->sortModified(QZStProject::ByFile);
    QTreeWidgetItem* root = top();
    QSignalSpy started(_view.get(), &QZStObjectManager::processStarted);
    QVERIFY(analyse());
    QCOMPARE(started.count(), 0);
    QCOMPARE(top(), root);
}

// By File: the project's object view; adding a file opens a closed folder's row, removing the
// selected row moves the selection to the next row or the one above.
void TestObjectManager::byFileFollowsTheModel()
{
    QZStFile* a = sourceFile(QStringLiteral("a.c"));
    QZStFile* b = sourceFile(QStringLiteral("b.c"));
    _project->setSortMethod(QZStProject::ByFile);
    _view->setProject(_project.get());
    auto* root = static_cast<QZStDataListViewItem*>(top());
    QCOMPARE(root->data(), static_cast<QZStData*>(_project->rootFolder()));
    QVERIFY(root->isExpanded());
    QZStData* sources = a->parent();
    auto* sourcesRow = root->findChildDataItem(sources);
    QVERIFY(sourcesRow);
    if (!sourcesRow->isOpen())
        sourcesRow->setOpen(true);
    QTreeWidgetItem* aRow = sourcesRow->findChildDataItem(a);
    QTreeWidgetItem* bRow = sourcesRow->findChildDataItem(b);
    QVERIFY(aRow && bRow);
    _view->setCurrentItem(aRow);
    QVERIFY(_view->selectedTag() == a);
    QVERIFY(!_view->selectedFolder());
    _view->setCurrentItem(sourcesRow);
    QVERIFY(_view->selectedFolder() == sources);
    QVERIFY(!_view->selectedTag());

    _view->setCurrentItem(aRow);
    QMetaObject::invokeMethod(_view.get(), "removeNodeViewItem", Q_ARG(QZStData*, a));
    QCOMPARE(_view->currentItem(), bRow);
    QMetaObject::invokeMethod(_view.get(), "removeNodeViewItem", Q_ARG(QZStData*, b));
    QCOMPARE(_view->currentItem(), static_cast<QTreeWidgetItem*>(sourcesRow));
    // Objects whose row is not in the tree are ignored.
    QMetaObject::invokeMethod(_view.get(), "removeNodeViewItem", Q_ARG(QZStData*, b));

    // A file added to a folder whose row is closed opens that row, which then shows it.
    sourcesRow->setOpen(false);
    QZStFile* c = sourceFile(QStringLiteral("c.c"));
    QVERIFY(c && c->parent() == sources);
    QMetaObject::invokeMethod(_view.get(), "addNodeViewItem", Q_ARG(QZStData*, c));
    QVERIFY(sourcesRow->isOpen());
    QVERIFY(sourcesRow->findChildDataItem(c));
}

void TestObjectManager::arrangementSignals_data()
{
    QTest::addColumn<int>("arrangement");
    QTest::addColumn<int>("reported");
    QTest::newRow("by file") << 0 << 0;
    QTest::newRow("by object") << 1 << 1;
    QTest::newRow("by directory") << 2 << 2;
    QTest::newRow("other number") << 7 << 0;
}

// processTerminated first, then one extSortModified with the number built.
void TestObjectManager::arrangementSignals()
{
    QFETCH(int, arrangement);
    QFETCH(int, reported);
    sourceFile(QStringLiteral("a.c"));
    _view->setProject(_project.get());
    QStringList order;
    connect(_view.get(), &QZStObjectManager::processTerminated, this, [&] { order << "terminated"; });
    connect(_view.get(), &QZStObjectManager::extSortModified, this,
            [&](int n) { order << QStringLiteral("sort %1").arg(n); });
    _view->sortModified(arrangement);
    QCOMPARE(order, (QStringList{"terminated", QStringLiteral("sort %1").arg(reported)}));
    QCOMPARE(_view->topLevelItemCount(), 1);
}

// A deleted project leaves the view with none; a listed tag deleted before the opening is
// skipped; a project without an object view shows nothing.
void TestObjectManager::deletedObjectsAndProjects()
{
    sourceFile(QStringLiteral("a.c"), "int f(void) { return 0; }\nint g(void) { return 1; }\n");
    QVERIFY(analyse());
    _project->setSortMethod(QZStProject::ByType);
    _view->setProject(_project.get());
    QZStDataListListViewItem* fns = folder(top(), QStringLiteral("Functions"));
    QVERIFY(fns);
    QZStData* f = nullptr;
    for (QZStData* tag : fns->list())
        if (tag->name() == QLatin1String("f"))
            f = tag;
    QVERIFY(f);
    delete f;
    _view->expandItem(fns);
    QCOMPARE(childLabels(fns), QStringList{"g"});

    // The project goes: the browser holds none and every command does nothing.
    _project.reset();
    QVERIFY(!_view->project());
    for (int arrangement : {0, 1, 2})
        _view->sortModified(arrangement);
    _view->startTaggingInformation();
    _view->clearDependencies();
    _view->rebuild();
    QMetaObject::invokeMethod(_view.get(), "refresh");
    QMetaObject::invokeMethod(_view.get(), "addFolder");
    QVERIFY(!_view->selectedTag());

    // A project without an object view.
    QZStProject bare;
    QVERIFY(!bare.rootFolder());
    _view->setProject(&bare);
    QCOMPARE(_view->topLevelItemCount(), 0);
    _view->sortByType();
    QCOMPARE(_view->topLevelItemCount(), 0);
    _view->setProject(nullptr);
}

QTEST_MAIN(TestObjectManager)
#include "explorer_objectmanager.moc"
