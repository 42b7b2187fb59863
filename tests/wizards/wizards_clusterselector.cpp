// The test boundaries widget over files tagged for real by the installation's tags.pl: the
// starting lists per language, the user's ticks kept per item, Ada's lower box and its moves,
// cluster mode and the dependency cache.

#include "objectfiles.h"

#include "qzpathbox.h"
#include "qzstaclasstag.h"
#include "qzstclusterselector.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzsttestedtag.h"
#include "screenshot.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Finds a row by linear search and exact path match. The result is null when the path is not
// listed, and also when the matching row is not a check row, so callers can use setOn() on
// whatever non-null pointer they get.
QZPathBoxCheckItem* row(QZPathBox* box, const QString& path)
{
    QTreeWidget* view = box->listView();
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        auto* r = static_cast<QZPathBoxRow*>(view->topLevelItem(i));
        // The downcast to a check item is made only after type() has confirmed CheckRtti, since
        // static_cast itself checks nothing.
        if (r->path() == path)
            return r->type() == QZPathBox::CheckRtti ? static_cast<QZPathBoxCheckItem*>(r) : nullptr;
    }
    return nullptr;
}

// Clicks a row of the widget's item list as the user does.
void clickItem(QZStClusterSelector& w, int index)
{
    // The index must name an existing top-level row. QVERIFY returns from this helper only, so
    // after a failure here the calling test goes on with the failure recorded.
    QTreeWidget* view = w.listView();
    QTreeWidgetItem* item = view->topLevelItem(index);
    QVERIFY(item);
    // visualItemRect() answers in viewport coordinates, which is why the click is sent to the
    // viewport and not to the view itself.
    const QRect r = view->visualItemRect(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QCOMPARE(view->currentItem(), item);
}

// Makes the selection exactly the listed paths: rows not named are deselected. It works through
// setSelected() and sends no mouse events, so ticks are left alone; the move buttons then act on
// these rows.
void selectRows(QZPathBox* box, const QStringList& paths)
{
    QTreeWidget* view = box->listView();
    view->clearSelection();
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        auto* r = static_cast<QZPathBoxRow*>(view->topLevelItem(i));
        r->setSelected(paths.contains(r->path()));
    }
}

} // namespace

// Each test builds its own project and tagged files, then drives a selector on the stack. QtTest
// runs all test functions on one instance, so the pointers below keep their values from one test
// to the next; a test that uses them calls cProject() first.
class TestClusterSelector : public ObjectViewTest
{
    Q_OBJECT

    QZStFile* source(const QString& key, const QByteArray& text)
    {
        QFile f(path(key));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        // Closing flushes the buffered text, so the whole source is on disk before the project
        // learns of the file and run() tags it.
        f.close();
        return _project->rootFolder()->addFile(key, true);
    }
    bool run(QZStFile* file)
    {
        // The spy has to exist before tagging starts, because the signal may come during the call
        // itself. In that case the count is already 1 and waiting for another signal would only
        // time out; otherwise the wait ends at the signal or gives false after 30 seconds.
        QSignalSpy done(file, &QZStFile::taggingTerminated);
        file->taggingInformation(true);
        return done.count() == 1 || done.wait(30000);
    }
    template <class T>
    T* tagNamed(QZStFile* file, const QString& name)
    {
        // Compares the tag's own name(), not the QObject name, and searches all levels below the
        // file. With several tags of one name the first found wins.
        for (T* t : file->findChildren<T*>(QString(), Qt::FindChildrenRecursively))
            if (t->name() == name)
                return t;
        return nullptr;
    }
    // main.c calls into util.c and io.c through their headers; all three are tagged.
    void cProject()
    {
        _main = source(QStringLiteral("main.c"),
                       "#include \"util.h\"\n#include \"io.h\"\n"
                       "static int helper(void) { return 1; }\n"
                       "int main(void) { return util_limit() + io_put(helper()); }\n");
        source(QStringLiteral("util.h"), "int util_limit(void);\n");
        source(QStringLiteral("io.h"), "int io_put(int c);\n");
        _util = source(QStringLiteral("util.c"), "#include \"util.h\"\nint util_limit(void) { return 3; }\n");
        _io = source(QStringLiteral("io.c"), "#include \"io.h\"\nint io_put(int c) { return c; }\n");
        // main.c is tagged last, when the files defining the functions it calls already have their
        // tags.
        QVERIFY(run(_util));
        QVERIFY(run(_io));
        QVERIFY(run(_main));
        _mainFn = tagNamed<QZStTestedTag>(_main, QStringLiteral("main"));
        _helperFn = tagNamed<QZStTestedTag>(_main, QStringLiteral("helper"));
        _utilFn = tagNamed<QZStTestedTag>(_util, QStringLiteral("util_limit"));
        QVERIFY(_mainFn && _helperFn && _utilFn);
    }

    QZStFile* _main = nullptr;
    QZStFile* _util = nullptr;
    QZStFile* _io = nullptr;
    QZStTestedTag* _mainFn = nullptr;
    QZStTestedTag* _helperFn = nullptr;
    QZStTestedTag* _utilFn = nullptr;

private slots:
    void initTestCase() { startLibrary(true); }
    void cleanupTestCase() { stopLibrary(); }
    // Runs before every test function and every data row, so languagesWithoutLowerBox() gets a new
    // project for each of its three rows.
    void init() { newProject(); }
    void cleanup() { dropProject(); }

    void cItemsStartTicked();
    void untickSurvivesAChangeOfItem();
    void adaLowerBoxAndMoves();
    void languagesWithoutLowerBox_data();
    void languagesWithoutLowerBox();
    void clusterModeDropsTheClustersOwnFiles();
    void cacheSharedKeptByClearForgottenWithItsFile();
};

void TestClusterSelector::cItemsStartTicked()
{
    cProject();
    // List comparison is sensitive to order: util.c comes before io.c, as in the includes of
    // main.c.
    const QStringList deps{path("util.c"), path("io.c")};
    QCOMPARE(_mainFn->stubbableFiles(), deps);

    QZStClusterSelector w(1, nullptr, "boundaries");
    w.setItems({_mainFn, _helperFn});
    w.initialState();
    QCOMPARE(w.listView()->objectName(), QString("lv1"));
    QCOMPARE(w.boundariesBox()->objectName(), QString("pathbox"));
    QVERIFY(w.additionalBox());
    QCOMPARE(w.additionalBox()->objectName(), QString("path box for additionnal files"));
    QCOMPARE(w.listView()->topLevelItemCount(), 2);
    QCOMPARE(w.current(), _mainFn);
    QCOMPARE(w.label()->text(), QString("Tested Item: <b>main</b>"));
    // The two calls split the box: ticked paths are the simulated files, unticked ones the
    // additional files. Here both files are ticked and the other half is empty.
    QCOMPARE(w.boundariesBox()->getchecked(true), deps);
    QVERIFY(w.boundariesBox()->getchecked(false).isEmpty());
    // Rows show file names only; no class tag, so no directories.
    QCOMPARE(w.boundariesBox()->listView()->topLevelItem(0)->text(0), QString("util.c"));
    QVERIFY(!w.boundariesBox()->addDirButton()->isEnabled());

    // Reads the boxes back into the current item, main. helper has not been current, so its list
    // checked below is its starting list and not a saved one.
    w.save();
    QCOMPARE(w.simulatedFiles(_mainFn), deps);
    QVERIFY(w.additionalFiles(_mainFn).isEmpty());
    QVERIFY(w.TUadditionalFiles(_mainFn).isEmpty());
    // The second tag of the same file starts from the same list.
    QCOMPARE(w.simulatedFiles(_helperFn), deps);
    saveScreenshot(&w, QStringLiteral("clusterselector_c"), QSize(640, 420));
}

void TestClusterSelector::untickSurvivesAChangeOfItem()
{
    cProject();
    QZStClusterSelector w(1);
    w.setItems({_mainFn, _helperFn});
    w.initialState();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QZPathBoxCheckItem* io = row(w.boundariesBox(), path("io.c"));
    QVERIFY(io);
    // Only main's io.c is unticked. Leaving for helper stores that, helper shows no unticked file
    // of its own, and coming back must restore util.c ticked and io.c unticked.
    io->setOn(false);
    clickItem(w, 1);
    QCOMPARE(w.current(), _helperFn);
    QCOMPARE(w.label()->text(), QString("Tested Item: <b>helper</b>"));
    QCOMPARE(w.boundariesBox()->getchecked(false), QStringList());
    clickItem(w, 0);
    QCOMPARE(w.boundariesBox()->getchecked(true), QStringList{path("util.c")});
    QCOMPARE(w.boundariesBox()->getchecked(false), QStringList{path("io.c")});
    // The change of item alone stored the edit; save() has not been called yet.
    QCOMPARE(w.additionalFiles(_mainFn), QStringList{path("io.c")});
    QCOMPARE(w.simulatedFiles(_mainFn), QStringList{path("util.c")});

    // Without save() the latest edits of the item shown are not read back.
    row(w.boundariesBox(), path("util.c"))->setOn(false);
    QCOMPARE(w.simulatedFiles(_mainFn), QStringList{path("util.c")});
    w.save();
    QVERIFY(w.simulatedFiles(_mainFn).isEmpty());
    // The files come in row order, not in the order they were unticked: io.c was unticked first
    // but is listed second.
    QCOMPARE(w.additionalFiles(_mainFn), (QStringList{path("util.c"), path("io.c")}));
    QCOMPARE(w.simulatedFiles(_helperFn), (QStringList{path("util.c"), path("io.c")}));
}

void TestClusterSelector::adaLowerBoxAndMoves()
{
    QFile body(QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/objects/fixtures/tagging/ada/p-q.adb"));
    QFile decl(QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/objects/fixtures/tagging/ada/p-q.ads"));
    QVERIFY(body.open(QIODevice::ReadOnly) && decl.open(QIODevice::ReadOnly));
    QZStFile* adb = source(QStringLiteral("p-q.adb"), body.readAll());
    QZStFile* ads = source(QStringLiteral("p-q.ads"), decl.readAll());
    // The declaration is tagged before the body.
    QVERIFY(run(ads));
    QVERIFY(run(adb));
    QList<QZStTestedTag*> units = adb->components(false);
    QVERIFY(!units.isEmpty());
    const QStringList lower{path("p-q.ads")};
    QCOMPARE(adb->sourceFiles() + adb->headerFiles(), lower);

    QZStClusterSelector w(4);
    w.append(units.first());
    w.initialState();
    // The body's unit starts with nothing to simulate: its only related file, p-q.ads, is in the
    // lower box.
    QCOMPARE(w.boundariesBox()->getList(), QStringList());
    QCOMPARE(w.additionalBox()->getList(), lower);
    QVERIFY(w.moveUpButton() && w.moveDownButton());
    QCOMPARE(w.moveUpButton()->text(), QString("Move Up"));
    saveScreenshot(&w, QStringLiteral("clusterselector_ada"), QSize(640, 480));

    selectRows(w.additionalBox(), lower);
    QTest::mouseClick(w.moveUpButton(), Qt::LeftButton);
    QCOMPARE(w.additionalBox()->getList(), QStringList());
    // A row moved up arrives unticked, so after save() p-q.ads counts as an additional file and
    // not as a simulated one.
    QCOMPARE(w.boundariesBox()->getchecked(false), lower);
    w.save();
    QCOMPARE(w.additionalFiles(units.first()), lower);
    QVERIFY(w.TUadditionalFiles(units.first()).isEmpty());

    // A unit of the package declaration starts with its body in the lower box.
    QList<QZStTestedTag*> declUnits = ads->components(false);
    QVERIFY(!declUnits.isEmpty());
    w.append(declUnits.first());
    QCOMPARE(w.TUadditionalFiles(declUnits.first()), QStringList{path("p-q.adb")});

    // Appending the second unit did not change the item shown: the upper box still holds p-q.ads
    // of the first unit, which now goes back down.
    selectRows(w.boundariesBox(), lower);
    QTest::mouseClick(w.moveDownButton(), Qt::LeftButton);
    QCOMPARE(w.boundariesBox()->getList(), QStringList());
    QCOMPARE(w.additionalBox()->getList(), lower);
    // Nothing selected: nothing moves, nothing is listed twice.
    w.additionalBox()->listView()->clearSelection();
    QTest::mouseClick(w.moveUpButton(), Qt::LeftButton);
    QCOMPARE(w.additionalBox()->getList(), lower);
    w.save();
    QCOMPARE(w.TUadditionalFiles(units.first()), lower);
    // p-q.ads went down, up and down again without being ticked, so it was at no point a simulated
    // file.
    QVERIFY(w.simulatedFiles(units.first()).isEmpty());
}

void TestClusterSelector::languagesWithoutLowerBox_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("directories");
    // Plain literals are stored as QString by QTestData, which suits the key and item columns; the
    // text column needs an explicit QByteArray, or the type would not match. Only the class row
    // expects the directory button enabled.
    QTest::newRow("C++ class") << "shape.cpp" << QByteArray("class Shape { public: int area() { return 0; } };\n")
                               << "Shape" << 2 << true;
    QTest::newRow("C++ function") << "f.cpp" << QByteArray("int twice(int v) { return 2 * v; }\n") << "twice" << 2
                                  << false;
    QTest::newRow("Java class") << "C.java" << QByteArray("class C { int m() { return 1; } }\n") << "C" << 8
                                << false;
}

void TestClusterSelector::languagesWithoutLowerBox()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, text);
    QFETCH(QString, item);
    QFETCH(int, language);
    QFETCH(bool, directories);
    QZStFile* file = source(key, text);
    QVERIFY(run(file));
    auto* tag = tagNamed<QZStTestedTag>(file, item);
    QVERIFY(tag);

    // The values 2 and 8 from the data rows give a widget without the lower box and move buttons,
    // whereas 1 and 4 in the other tests give one with a lower box.
    QZStClusterSelector w(language);
    w.append(tag);
    w.initialState();
    QVERIFY(!w.additionalBox());
    QVERIFY(!w.moveUpButton() && !w.moveDownButton());
    QVERIFY(w.findChildren<QLabel*>().size() >= 2);
    // The title is looked for by its text among all labels, so its place in the layout does not
    // matter.
    bool titled = false;
    for (QLabel* l : w.findChildren<QLabel*>())
        titled |= l->text() == QStringLiteral("Simulated and additional files:");
    QVERIFY(titled);
    QCOMPARE(w.boundariesBox()->addDirButton()->isEnabled(), directories);
    w.save();
    QVERIFY(w.TUadditionalFiles(tag).isEmpty());
    QCOMPARE(w.simulatedFiles(tag), tag->stubbableFiles());
}

void TestClusterSelector::clusterModeDropsTheClustersOwnFiles()
{
    cProject();
    QZStClusterSelector w(1);
    // Set before any item goes in, so the lists are built in this mode from the start.
    w.clusterMode = true;
    w.setItems({_mainFn, _utilFn});
    w.initialState();
    // util.c is one of the cluster's own files: only io.c remains a boundary.
    QCOMPARE(w.boundariesBox()->getList(), QStringList{path("io.c")});
    row(w.boundariesBox(), path("io.c"))->setOn(false);
    // Whatever the item, the lists are the boxes'.
    QCOMPARE(w.additionalFiles(_utilFn), QStringList{path("io.c")});
    // Changing the item must leave the untick of io.c in place, because the cluster has one list
    // for all its items, unlike the per-item ticks of the normal mode.
    clickItem(w, 1);
    QCOMPARE(w.boundariesBox()->getchecked(false), QStringList{path("io.c")});
    QCOMPARE(w.additionalFiles(_mainFn), QStringList{path("io.c")});
    QVERIFY(w.simulatedFiles(_mainFn).isEmpty());
}

void TestClusterSelector::cacheSharedKeptByClearForgottenWithItsFile()
{
    cProject();
    const QStringList deps{path("util.c"), path("io.c")};
    QZStClusterSelector w(1);
    w.append(_mainFn);
    w.initialState();
    // The cache is asked by file, not by tag, so what main loaded also serves helper from the same
    // main.c.
    QVERIFY(w.hasCachedDependencies(_main));

    w.clear();
    QCOMPARE(w.current(), nullptr);
    QCOMPARE(w.listView()->topLevelItemCount(), 0);
    QVERIFY(w.boundariesBox()->getList().isEmpty());
    // The analysis forgets the dependencies: the cached list still serves the file's items.
    _main->clearDependencies();
    _util->clearDependencies();
    _io->clearDependencies();
    // helper was not in the widget before, so the ticked list below cannot come from ticks kept
    // for it earlier.
    w.append(_helperFn);
    w.initialState();
    QCOMPARE(w.boundariesBox()->getchecked(true), deps);

    // A deleted file leaves the cache: a new entry of the same name starts from its own list.
    w.clear();
    QPointer<QZStFile> gone(_main);
    // The tags are children of their file and die with it, so the widget's items were cleared
    // first.
    delete _main;
    QVERIFY(gone.isNull());
    QVERIFY(!w.hasCachedDependencies(_main));
    QZStFile* again = source(QStringLiteral("main2.c"), "int lone(void) { return 0; }\n");
    QVERIFY(run(again));
    auto* lone = tagNamed<QZStTestedTag>(again, QStringLiteral("lone"));
    QVERIFY(lone);
    w.append(lone);
    w.initialState();
    // lone calls nothing, so its own list is empty; a list left over from main.c would show util.c
    // and io.c here.
    QVERIFY(w.boundariesBox()->getList().isEmpty());
}

QTEST_MAIN(TestClusterSelector)
#include "wizards_clusterselector.moc"
