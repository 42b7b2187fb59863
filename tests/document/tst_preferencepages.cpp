// The three project preference pages as the host's preference dialog drives them: what the
// widgets show, what applying takes, when the target packages are scanned again, and pages whose
// widgets never existed or went with the dialog.

#include "preferenceemptypage.h"
#include "qzmaptable.h"
#include "qzpathbox.h"
#include "qzstdata.h"
#include "qzstmapselector.h"
#include "qzstprojectpref.h"
#include "qzstprojectprefdir.h"
#include "qzstprojectpreffiletypes.h"
#include "qzstprojectprefgeneral.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "teststudio.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// QFile doesn't create missing folders, so the path down to a package such as A/a is made first.
bool writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// The installed packages' names in list order.
QStringList installed()
{
    // Without an installed list the result is empty, so a comparison fails instead of following a
    // null pointer.
    QStringList out;
    if (QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages())
        for (QZStTargetPackage* p : *list)
            out << p->name;
    return out;
}

} // namespace

// Each test starts from two package directories, A with package a and B with package b, already
// scanned. Tests change the settings through the host's dialog or directly, then compare widgets,
// settings and installed packages.
class TestPreferencePages : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around every test function and, for the tests with data,
    // around every row, so no row sees the changes of another.
    void init();
    void cleanup();
    void pageTreeInTheHostDialog();
    void generalPage();
    void directoriesRescanOnlyOnAChange_data();
    void directoriesRescanOnlyOnAChange();
    void directoriesDefaults();
    void fileTypesInTheMapSelector();
    void withoutWidgets_data();
    void withoutWidgets();
    void emptyPage();

private:
    QString dir(const QString& name) const { return _tsp.path() + QLatin1Char('/') + name; }

    // One host and one temporary folder serve all tests; init fills the folder and cleanup empties
    // it.
    TestStudio _host;
    QTemporaryDir _tsp;
    // Fetched anew by each init and not deleted here.
    QZStProjectPref* _prefs = nullptr;
};

// The order matters: the package files and the directory list must be in place before
// QZStTargetPackage::initialize, because the packages found are checked right after it and no
// later scan is asked for.
void TestPreferencePages::init()
{
    QVERIFY(writeFile(dir("A/a/tp.ini"), "NAME = \"a\"\n"));
    QVERIFY(writeFile(dir("B/b/tp.ini"), "NAME = \"b\"\n"));
    QZStData::initialize(&_host, nullptr);
    _prefs = QZStData::preferences();
    QVERIFY(_prefs);
    _prefs->setUseDefaultTspDir(false);
    _prefs->setTspDirList({dir("A"), dir("B")});
    QZStTargetPackage::initialize(&_host, nullptr);
    // The names follow the directory list, A before B; the rescan test relies on this.
    QCOMPARE(installed(), (QStringList{"a", "b"}));
}

void TestPreferencePages::cleanup()
{
    // A test that fails halfway can leave its dialog open, so it is closed before the settings
    // below it are reset.
    if (_host.preferenceDialog())
        _host.rejectPreferenceDialog();
    QZStTargetPackage::terminate(&_host, nullptr);
    // The pages are reached through _prefs, so they are reset before QZStData is initialized with
    // null. Their defaults() needs no widgets, which withoutWidgets checks.
    _prefs->generalPage()->defaults();
    _prefs->directoriesPage()->defaults();
    _prefs->fileTypesPage()->defaults();
    QZStData::initialize(nullptr, nullptr);
    // Removes packages a test added, such as A/a2, then makes the folder again, as _tsp lives on
    // for the next test.
    QDir(_tsp.path()).removeRecursively();
    QDir().mkpath(_tsp.path());
}

void TestPreferencePages::pageTreeInTheHostDialog()
{
    _host.openPreferenceDialog();
    const QList<PreferencePageInterface*> pages = _host.preferencePages();
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages[0]->title(), QStringLiteral("Project"));
    QCOMPARE(pages[1]->title(), QStringLiteral("TSP Directories"));
    QCOMPARE(pages[2]->title(), QStringLiteral("Source File Types"));
    for (PreferencePageInterface* page : pages) {
        QVERIFY(_host.preferenceWidget(page));
        QCOMPARE(page->tag(), QStringLiteral("pref-project"));
    }
    QZStProjectPrefDir* dirs = _prefs->directoriesPage();
    QCOMPARE(dirs->pathBox()->getList(), (QStringList{dir("A"), dir("B")}));
    QCOMPARE(dirs->pathBox()->objectName(), QStringLiteral("pathbox"));
    QVERIFY(!dirs->checkBox()->isChecked());
    // The label shows the default path in brackets, one directory a line: two entries p and q read
    // "[p;", then "q]".
    QCOMPARE(dirs->defaultPathLabel()->text(), "[" + _defaultTSPSearchPath().join(";\n") + "]");
}

void TestPreferencePages::generalPage()
{
    QZStProjectPrefGeneral* page = _prefs->generalPage();
    _host.openPreferenceDialog();
    // texts and shown share the index of box(i), so the three orders must stay in step.
    const QStringList texts{"Automatic file tagging", "Compute static metrics for Component Testing Wizard",
                            "Verbose output", "Show result nodes in Project Explorer",
                            "&Use Automatic Relative Project's Path computing in the settings file selectors",
                            "&Keep the execution node results between two sessions"};
    const QList<bool> shown{true, true, false, true, false, true};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(page->box(i)->text(), texts[i]);
        QCOMPARE(page->box(i)->isChecked(), shown[i]);
    }
    // A click toggles: verbose goes from off to on, automatic tagging from on to off. The setting
    // still reads true until the dialog is accepted.
    page->box(2)->click();
    page->box(0)->click();
    QVERIFY(_prefs->autoTag());
    _host.acceptPreferenceDialog();
    QVERIFY(!_prefs->autoTag());
    QVERIFY(_prefs->verbose());

    // Cancel keeps the settings; Defaults shows the defaults.
    _host.openPreferenceDialog();
    QVERIFY(!page->box(0)->isChecked());
    page->box(5)->setChecked(false);
    _host.rejectPreferenceDialog();
    QVERIFY(_prefs->useKeepExecution());
    _host.openPreferenceDialog();
    _host.defaultsPreferenceDialog();
    // Box 0 was off and box 2 on after the accept above, so matching shown again proves that both
    // were reset. The setting itself is back too, without another accept.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(page->box(i)->isChecked(), shown[i]);
    QVERIFY(_prefs->autoTag());
}

void TestPreferencePages::directoriesRescanOnlyOnAChange_data()
{
    QTest::addColumn<QStringList>("list");   // names below the TSP folder
    QTest::addColumn<bool>("useDefault");
    QTest::addColumn<QStringList>("packages"); // installed after apply
    // Package a2 is added after the first scan. An unchanged list leaves a and b installed, while
    // the order B, A triggers a scan that gives b, then a and a2.
    QTest::newRow("no change: no scan, the new package stays unseen") << QStringList{"A", "B"} << false
                                                                     << QStringList{"a", "b"};
    QTest::newRow("reordered: a change") << QStringList{"B", "A"} << false << QStringList{"b", "a", "a2"};
    QTest::newRow("one removed") << QStringList{"B"} << false << QStringList{"b"};
}

void TestPreferencePages::directoriesRescanOnlyOnAChange()
{
    QFETCH(QStringList, list);
    QFETCH(bool, useDefault);
    QFETCH(QStringList, packages);
    // Written after init has scanned, so a2 can only show up through a new scan.
    QVERIFY(writeFile(dir("A/a2/tp.ini"), "NAME = \"a2\"\n"));
    QZStProjectPrefDir* page = _prefs->directoriesPage();
    _host.openPreferenceDialog();
    QStringList paths;
    for (const QString& name : list)
        paths << dir(name);
    // The box works with full paths, while the rows name only the folders.
    page->pathBox()->setList(paths);
    page->checkBox()->setChecked(useDefault);
    _host.acceptPreferenceDialog();
    QCOMPARE(_prefs->tspDirList(), paths);
    QCOMPARE(installed(), packages);
}

// On this page defaults() resets the settings but leaves the widgets alone, and updateContents()
// then brings them in line.
void TestPreferencePages::directoriesDefaults()
{
    QZStProjectPrefDir* page = _prefs->directoriesPage();
    _host.openPreferenceDialog();
    page->defaults();
    QCOMPARE(page->pathBox()->getList(), (QStringList{dir("A"), dir("B")})); // widgets untouched
    QVERIFY(!page->checkBox()->isChecked());
    page->updateContents();
    QCOMPARE(page->pathBox()->getList(), QStringList());
    QVERIFY(page->checkBox()->isChecked());
    // Accepting takes what the widgets show, so updateContents() has to come first; otherwise the
    // old list A, B would be stored again.
    _host.acceptPreferenceDialog();
    QVERIFY(_prefs->useDefaultTspDir());
    QCOMPARE(_prefs->tspDirectories(), _defaultTSPSearchPath());
}

void TestPreferencePages::fileTypesInTheMapSelector()
{
    QZStProjectPrefFileTypes* page = _prefs->fileTypesPage();
    _prefs->setFileTypes({{"*.x", "X"}});
    _host.openPreferenceDialog();
    QZStMapSelector* selector = page->mapSelector();
    QCOMPARE(selector->getMap(), (QMap<QString, QString>{{"*.x", "X"}}));
    QCOMPARE(selector->table()->horizontalHeaderItem(0)->text(), QStringLiteral("Extension"));
    QCOMPARE(selector->table()->horizontalHeaderItem(1)->text(), QStringLiteral("Title"));
    // The click adds row 1 below the existing "*.x" row. The row must exist before setItem, which
    // also hands the new items over to the table.
    QTest::mouseClick(selector->addButton(), Qt::LeftButton);
    selector->table()->setItem(1, 0, new QTableWidgetItem(QStringLiteral("*.y;*.yy")));
    selector->table()->setItem(1, 1, new QTableWidgetItem(QStringLiteral("Y")));
    // The edit isn't stored yet: the settings still hold the one entry.
    QCOMPARE(_prefs->fileTypes().size(), 1);
    _host.acceptPreferenceDialog();
    // Two patterns typed into one cell stay one key, "*.y;*.yy".
    QCOMPARE(_prefs->fileTypes(), (QMap<QString, QString>{{"*.x", "X"}, {"*.y;*.yy", "Y"}}));

    // Defaults empties the map and the editor at once.
    _host.openPreferenceDialog();
    // Unlike the directories page, this one needs no updateContents() for its editor to follow.
    page->defaults();
    QCOMPARE(page->mapSelector()->table()->rowCount(), 0);
    QVERIFY(_prefs->fileTypes().isEmpty());
}

void TestPreferencePages::withoutWidgets_data()
{
    QTest::addColumn<bool>("made");
    QTest::newRow("never made") << false;
    QTest::newRow("gone with the dialog") << true;
}

// A page without its widget touches none and keeps its settings; defaults resets them.
void TestPreferencePages::withoutWidgets()
{
    QFETCH(bool, made);
    // Both values differ from the defaults, so the checks below can tell kept settings from reset
    // ones.
    _prefs->setVerbose(true);
    _prefs->setFileTypes({{"*.x", "X"}});
    if (made) {
        _host.openPreferenceDialog();
        // Deletes the dialog outright instead of rejecting it; the pages must then report null for
        // their widgets, just as if these had never been made.
        delete _host.preferenceDialog();
    }
    QVERIFY(!_prefs->generalPage()->box(0));
    QVERIFY(!_prefs->directoriesPage()->pathBox());
    QVERIFY(!_prefs->fileTypesPage()->mapSelector());
    // Called through the common base, so the same three calls reach each page's own version.
    const QList<PreferenceItem*> pages{_prefs->generalPage(), _prefs->directoriesPage(), _prefs->fileTypesPage()};
    for (PreferenceItem* page : pages) {
        page->updateContents();
        page->apply();
        page->cancel();
    }
    QVERIFY(_prefs->verbose());
    QCOMPARE(_prefs->tspDirList(), (QStringList{dir("A"), dir("B")}));
    QVERIFY(!_prefs->useDefaultTspDir());
    QCOMPARE(_prefs->fileTypes().size(), 1);
    for (PreferenceItem* page : pages)
        page->defaults();
    QVERIFY(!_prefs->verbose());
    QVERIFY(_prefs->tspDirList().isEmpty());
    QVERIFY(_prefs->fileTypes().isEmpty());
}

// A page with nothing to set still gives the dialog a widget, with no child widgets in it, and
// takes all four calls without a setting behind them.
void TestPreferencePages::emptyPage()
{
    PreferenceEmptyPage page(QStringLiteral("T"), QStringLiteral("t"), QStringLiteral("h"));
    QWidget parent;
    QWidget* widget = page.createWidget(&parent);
    QVERIFY(widget);
    // The widget belongs to the parent, which deletes it at the end of the test.
    QCOMPARE(widget->parent(), &parent);
    QVERIFY(widget->findChildren<QWidget*>().isEmpty());
    page.updateContents();
    page.apply();
    page.cancel();
    page.defaults();
    QCOMPARE(page.title(), QStringLiteral("T"));
    QCOMPARE(page.child(), nullptr);
}

QTEST_MAIN(TestPreferencePages)
#include "tst_preferencepages.moc"
