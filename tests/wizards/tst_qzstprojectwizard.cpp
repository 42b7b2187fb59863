// The new-project wizard over the installation's target packages, used as a user does: the
// checks of Next, the package list, Finish and its project, the refused inputs, and a
// screenshot of each page.

#include "modalanswer.h"
#include "qzpathitem.h"
#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstproject.h"
#include "qzstprojectlocationwizard.h"
#include "qzstprojectpref.h"
#include "qzstprojectwizard.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "qzwizardpage.h"
#include "screenshot.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Drives a real QZStProjectWizard with simulated keys and clicks and checks what the widgets, the
// disk and the recording host show afterwards. The target packages are installed once for the
// whole run, while each test gets a new temporary directory, made current, and a new wizard. Most
// tests go through fillPage1 to get past the first page, then tick rows by package name and click
// Finish. Message boxes block inside the click that opens them, so their answer is prepared before
// the click. The installed package list is shared by the tests, so a test that changes it has to
// put it back.
const char* const kAda = "Host Ada (gnatmake)";
// Both names must equal the text in column 0 of the package list exactly, since item() compares
// with == and returns null otherwise.
const char* const kC = "Host C (gcc)";

// The macro must expand to a string literal, because QStringLiteral accepts nothing else.
QString installation()
{
    return QStringLiteral(GRAVIK_INSTALLATION_DIR);
}

} // namespace

// QtTest runs the private slots in the order declared here: initTestCase and cleanupTestCase once,
// init and cleanup around each test and around each row of nextChecks_data. The helpers stand
// under plain private, so they are not taken for tests.
class TestQZStProjectWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void opening();
    void nextChecks_data();
    void nextChecks();
    void packageList();
    void finishMakesTheProject();
    void finishThatCannotMakeTheDirectoryStays();
    void noPackageKeepsFinishDisabled();
    void screenshots();

private:
    void installPackages(const QStringList& directories);
    // Page 1 filled with the name and the folder, then Next.
    void fillPage1(const QString& name, const QString& folder);
    QZStTPCheckItem* item(const QString& name) const;
    // Clicks the box of the row (the check indicator at the row's left).
    void tick(QZStTPCheckItem* row);
    // Dark blue pixels in the row's area of the list.
    int bluePixels(QZStTPCheckItem* row);

    // Declared before the wizard and the directory, so it is destroyed after them.
    TestStudio _host;
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<QZStProjectWizard> _w;
    QString _startDir;
};

// Replaces the installed packages with those found in the given directories. The directories
// travel through the preferences, as initialize takes no list, so they must be set before it runs.
// The first call comes from initTestCase, before any initialize, so terminate must also work with
// nothing installed.
void TestQZStProjectWizard::installPackages(const QStringList& directories)
{
    QZStTargetPackage::terminate(&_host, nullptr);
    QZStProjectPref* prefs = QZStData::preferences();
    prefs->setUseDefaultTspDir(false);
    prefs->setTspDirList(directories);
    QZStTargetPackage::initialize(&_host, nullptr);
}

// The data comes up first because the preferences are reached through it, then the configurations,
// then the packages. When a check fails here, QtTest runs none of the tests.
void TestQZStProjectWizard::initTestCase()
{
    _startDir = QDir::currentPath();
    _host.captionText = QStringLiteral("Test Studio");
    _host.rootDirectory = installation();
    _host.installDirectory = installation();
    _host.targetDirectory = installation() + QStringLiteral("/targets");
    QZStData::initialize(&_host, nullptr);
    QZStProjectPref* prefs = QZStData::preferences();
    prefs->setUseRelativePath(false);
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
    installPackages({installation() + QStringLiteral("/targets")});
    QVERIFY(QZStTargetPackageList::installTargetPackages());
    // Four is the least that finishMakesTheProject can work with: the Ada package and at least
    // three others.
    QVERIFY(QZStTargetPackageList::installTargetPackages()->count() >= 4);
}

// Takes things down in the reverse order of initTestCase. The preference is reset before the data
// loses its host in the last call.
void TestQZStProjectWizard::cleanupTestCase()
{
    QZStTargetPackage::terminate(&_host, nullptr);
    QZStConfiguration::terminate(&_host, nullptr);
    QZStData::preferences()->setUseDefaultTspDir(true);
    QZStData::initialize(nullptr, nullptr);
}

// The order matters: the wizard reads the current directory while it is built, so the directory
// must be changed first.
void TestQZStProjectWizard::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    // The location starts at the current directory: the temporary one.
    QDir::setCurrent(_dir->path());
    _w = std::make_unique<QZStProjectWizard>(nullptr, "project wizard");
    QVERIFY(_w->isModal());
    // Shown without modality, so that only the boxes are modal.
    _w->setModal(false);
    _w->show();
    // Cleared last, so the tests count only the host calls made after the wizard has opened.
    _host.clearCalls();
}

void TestQZStProjectWizard::cleanup()
{
    // The wizard does not delete the project it made, so the test does, while the pointer can
    // still be read from the wizard. It is null when Finish made nothing, which delete accepts.
    // The wizard itself is null if init stopped before building it.
    if (_w)
        delete _w->project;
    _w.reset();
    // Leaves the temporary directory before removing it, since some systems refuse to remove a
    // current directory.
    QDir::setCurrent(_startDir);
    _dir.reset();
}

// Types the text key by key, so the wizard reacts as it does to a user, and clears both fields
// first because they open with text in them. It does not check that page 2 was reached: a refused
// input leaves the wizard on page 1, and the callers compare currentPage() themselves.
void TestQZStProjectWizard::fillPage1(const QString& name, const QString& folder)
{
    QZStProjectLocationWizard* panel = _w->locationWizard;
    panel->nameEdit->clear();
    QTest::keyClicks(panel->nameEdit, name);
    panel->locationItem->lineEdit()->clear();
    QTest::keyClicks(panel->locationItem->lineEdit(), folder);
    QTest::mouseClick(_w->nextButton(), Qt::LeftButton);
}

// Searches column 0 from the top and returns the first match, or null if no row has that name. The
// cast relies on every row of this list being a QZStTPCheckItem.
QZStTPCheckItem* TestQZStProjectWizard::item(const QString& name) const
{
    for (int i = 0; i < _w->tspListView->topLevelItemCount(); ++i) {
        auto* it = static_cast<QZStTPCheckItem*>(_w->tspListView->topLevelItem(i));
        if (it->text(0) == name)
            return it;
    }
    return nullptr;
}

// Makes the row current and presses Space in the list. This toggles the box, so a second call on
// the same row unticks it. The row also stays current afterwards, which matters to the Set as
// Active button.
void TestQZStProjectWizard::tick(QZStTPCheckItem* row)
{
    QTreeWidget* view = _w->tspListView;
    view->setFocus();
    view->setCurrentItem(row);
    QTest::keyClick(view, Qt::Key_Space);
}

int TestQZStProjectWizard::bluePixels(QZStTPCheckItem* row)
{
    QTreeWidget* view = _w->tspListView;
    // A selected row is drawn with a highlight that could itself be counted as blue.
    view->clearSelection();
    // visualItemRect gives viewport coordinates, so the picture is taken from the viewport and not
    // from the view with its header and frame.
    const QRect rect = view->visualItemRect(row);
    const QImage image = view->viewport()->grab(rect).toImage();
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel of (0, 0, 200) counts. Black fails on the blue limit and white on the red
            // one, so ordinary text and background add nothing.
            if (c.blue() > 150 && c.red() < 90 && c.green() < 90)
                ++blue;
        }
    return blue;
}

void TestQZStProjectWizard::opening()
{
    QCOMPARE(_w->windowTitle(), QStringLiteral("New Project Wizard"));
    QCOMPARE(_w->size(), QSize(500, 400));
    QCOMPARE(_w->currentPage(), _w->page1);
    QCOMPARE(_w->title(_w->page1), QStringLiteral("Project Name and Location"));
    QCOMPARE(_w->title(_w->page2), QStringLiteral("Target Support Package"));
    QZStProjectLocationWizard* panel = _w->locationWizard;
    QCOMPARE(panel->nameEdit->text(), QStringLiteral("<Enter a project name>"));
    // Read back from the system instead of taken from _dir, because a temporary path may contain
    // links that the current path shows resolved.
    const QString here = QDir::currentPath();
    QCOMPARE(panel->locationItem->lineEdit()->text(), here);
    QCOMPARE(panel->directoryLabel->text(), here + QStringLiteral("/<Enter a project name>"));
    // The prompt text in angle brackets already counts as a name, so Next is enabled from the
    // start.
    QVERIFY(_w->nextButton()->isEnabled());
    QVERIFY(_w->helpButton()->isEnabled());
    QVERIFY(_w->finishButton()->isHidden());
    QVERIFY(!_w->project);

    // Clearing the name disables Next; a blank is a name.
    panel->nameEdit->clear();
    QVERIFY(!_w->nextButton()->isEnabled());
    QTest::keyClicks(panel->nameEdit, QStringLiteral(" "));
    QVERIFY(_w->nextButton()->isEnabled());

    // One unticked, inactive row per installed package, in the installed order.
    QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages();
    QCOMPARE(_w->tspListView->topLevelItemCount(), list->count());
    for (int i = 0; i < list->count(); ++i) {
        auto* row = static_cast<QZStTPCheckItem*>(_w->tspListView->topLevelItem(i));
        // The row holds the very package object of the installed list, not a copy.
        QCOMPARE(row->tsp, list->at(i));
        QCOMPARE(row->text(0), list->at(i)->name);
        QVERIFY(!row->text(1).isEmpty());
        QVERIFY(!row->isOn());
        QVERIFY(!row->active);
    }
    QTest::mouseClick(_w->helpButton(), Qt::LeftButton);
    // Exactly one call, as init emptied the record after the wizard was shown.
    QCOMPARE(_host.callCount(QStringLiteral("openUrl")), 1);
    QCOMPARE(_host.lastArguments(QStringLiteral("openUrl")),
             (QStringList{QStringLiteral("help://#wizard-project"), QStringLiteral("3"), QStringLiteral("1")}));
}

// Each row gives the state of the disk, the typed name, the button to press in the box, whether
// page 2 is reached, and the text of the box. An empty message means that no box may appear, and
// the answer 0 is then never used. A capital W stands for the folder and is replaced everywhere in
// the message, so no expected text may contain another one.
void TestQZStProjectWizard::nextChecks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("onPage2");
    QTest::addColumn<QString>("message");
    // The folder is "where" in the temporary directory; the setup prepares it.
    const QString refused = QStringLiteral("\n\nThis name cannot be used for a project directory.\nPlease enter another name.");
    QTest::newRow("fresh folder") << "" << "Calc" << 0 << true << "";
    QTest::newRow("blanks kept") << "" << "my project" << 0 << true << "";
    QTest::newRow("existing empty directory") << "dir" << "Calc" << 0 << true << "";
    QTest::newRow("existing project, Yes") << "gvp" << "Calc" << int(QMessageBox::Yes) << true
                                           << "W/Calc/Calc.gvp\nalready exists.\n Replace existing project?";
    QTest::newRow("existing project, No") << "gvp" << "Calc" << int(QMessageBox::No) << false
                                          << "W/Calc/Calc.gvp\nalready exists.\n Replace existing project?";
    QTest::newRow("location names a file")
        << "file" << "Calc" << int(QMessageBox::Ok) << false
        << "W/Calc\n\nUnable to create this folder.\nPlease enter another location for your project.";
    QTest::newRow("folder cannot be made")
        << "blocked" << "Calc" << int(QMessageBox::Ok) << false
        << "W\n\nYou don't have the write in this directory access right to create a directory for the "
           "project.\nPlease enter another location for your project.";
    QTest::newRow("a separator") << "" << "a/b" << int(QMessageBox::Ok) << false << QStringLiteral("a/b") + refused;
    QTest::newRow("a backslash") << "" << "a\\b" << int(QMessageBox::Ok) << false << QStringLiteral("a\\b") + refused;
    QTest::newRow("dot") << "" << "." << int(QMessageBox::Ok) << false << QStringLiteral(".") + refused;
    QTest::newRow("dot dot") << "" << ".." << int(QMessageBox::Ok) << false << QStringLiteral("..") + refused;
}

// Prepares the disk, records what is there, presses Next through fillPage1, then checks the box,
// the page reached and that the disk is unchanged.
void TestQZStProjectWizard::nextChecks()
{
    QFETCH(QString, setup);
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(bool, onPage2);
    QFETCH(QString, message);
    QString folder = _dir->filePath(QStringLiteral("where"));
    QVERIFY(QDir().mkpath(folder));
    // Written into the file that is in the way, and compared after Next in the existing project
    // case.
    QByteArray kept = "<project/>\n";
    if (setup == QLatin1String("dir")) {
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Calc")));
    } else if (setup == QLatin1String("gvp")) {
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Calc")));
        QFile f(folder + QStringLiteral("/Calc/Calc.gvp"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kept);
    } else if (setup == QLatin1String("file")) {
        QFile f(folder + QStringLiteral("/Calc"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kept);
    } else if (setup == QLatin1String("blocked")) {
        // The folder lies below a file: nothing can be made there, even by root.
        QFile f(_dir->filePath(QStringLiteral("plain")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        folder = _dir->filePath(QStringLiteral("plain/where"));
    }
    // Taken after the setup, so that the prepared files belong to the expected state. Hidden
    // entries are included, so a leftover with a dotted name would show too.
    const QStringList before = QDir(_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QStringList whereBefore;
    // False for the "blocked" setup, where the folder lies below a file. The list then stays empty
    // and the comparison after Next is skipped as well.
    if (QFileInfo(folder).isDir())
        whereBefore = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    {
        // Must exist before fillPage1, because the click on Next does not return until the box is
        // closed.
        ModalAnswer reply(ModalAnswer::clickButton(answer), 5000);
        fillPage1(name, folder);
        QCOMPARE(reply.answered(), !message.isEmpty());
        if (!message.isEmpty()) {
            // With the folder /tmp/x/where, "W/Calc/Calc.gvp" becomes
            // "/tmp/x/where/Calc/Calc.gvp".
            QCOMPARE(reply.dialogText(), QString(message).replace(QStringLiteral("W"), folder));
            QCOMPARE(reply.dialogTitle(), QStringLiteral("Test Studio"));
        }
        QVERIFY(!reply.timedOut());
    }
    // The casts bring both pages to the type of currentPage(), as QCOMPARE needs the same type on
    // both sides.
    QCOMPARE(_w->currentPage(), onPage2 ? static_cast<QWidget*>(_w->page2) : static_cast<QWidget*>(_w->page1));
    // Nothing is left behind by the checks: the write test removes what it made, and
    // what was there stays as it was.
    QCOMPARE(QDir(_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    if (QFileInfo(folder).isDir())
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), whereBefore);
    // This holds for Yes as well as No: agreeing to replace the project only lets Next go on, and
    // the old file keeps its content at this point.
    if (setup == QLatin1String("gvp")) {
        QFile f(folder + QStringLiteral("/Calc/Calc.gvp"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), kept);
    }
    if (onPage2) {
        QVERIFY(_w->nextButton()->isHidden());
        // No package is ticked yet, so Finish has to wait.
        QVERIFY(!_w->finishButton()->isEnabled());
        QVERIFY(_w->backButton()->isEnabled());
    }
}

// Follows the active flag through one long sequence, in which every step starts from the state
// left by the one before.
void TestQZStProjectWizard::packageList()
{
    fillPage1(QStringLiteral("P"), _dir->path());
    QCOMPARE(_w->currentPage(), _w->page2);
    QZStTPCheckItem* ada = item(QString::fromLatin1(kAda));
    QZStTPCheckItem* c = item(QString::fromLatin1(kC));
    QVERIFY(ada && c);
    const int adaIndex = _w->tspListView->indexOfTopLevelItem(ada);
    const int cIndex = _w->tspListView->indexOfTopLevelItem(c);
    // The steps below need Ada above C, so that ticking C first and Ada second tells "already
    // active" apart from "first in the list".
    QVERIFY(adaIndex < cIndex);
    QCOMPARE(bluePixels(c), 0);

    // The first ticked row in list order becomes active, painted blue.
    tick(c);
    QVERIFY(c->isOn());
    QVERIFY(c->active);
    QVERIFY(_w->finishButton()->isEnabled());
    tick(ada);
    // Ada is higher in the list, but an active row that is still ticked keeps the flag.
    QVERIFY(!ada->active);
    QVERIFY(c->active);
    QCOMPARE(_w->activatedTsp(), c);
    QVERIFY(bluePixels(c) > 0);
    QCOMPARE(bluePixels(ada), 0);
    // The packages come in list order, not in the order of ticking: C was ticked first but stands
    // second.
    QCOMPARE(_w->targetPackages(), (QList<QZStTargetPackage*>{ada->tsp, c->tsp}));

    // Set as Active moves the flag to the selected row.
    _w->tspListView->setCurrentItem(ada);
    QTest::mouseClick(_w->activateButton, Qt::LeftButton);
    QVERIFY(ada->active);
    QVERIFY(!c->active);
    QVERIFY(bluePixels(ada) > 0);
    QCOMPARE(bluePixels(c), 0);

    // Unticking the active row leaves none active in that pass; the next pass picks the first
    // ticked row.
    tick(ada);
    QVERIFY(!ada->active);
    QVERIFY(!_w->activatedTsp());
    // Finish depends on ticked rows and not on an active one: C is still ticked.
    QVERIFY(_w->finishButton()->isEnabled());
    // A click in the middle of the row misses the box at its left, so it causes another pass
    // without unticking C.
    QTest::mouseClick(_w->tspListView->viewport(), Qt::LeftButton, {},
                      _w->tspListView->visualItemRect(c).center());
    QCOMPARE(_w->activatedTsp(), c);

    // Set as Active on an unticked row ticks it.
    _w->tspListView->setCurrentItem(ada);
    QTest::mouseClick(_w->activateButton, Qt::LeftButton);
    QVERIFY(ada->isOn() && ada->active && !c->active);

    QTest::mouseClick(_w->selectNoneButton, Qt::LeftButton);
    QVERIFY(_w->targetPackages().isEmpty());
    QVERIFY(!_w->activatedTsp());
    QVERIFY(!_w->finishButton()->isEnabled());
    QTest::mouseClick(_w->selectAllButton, Qt::LeftButton);
    QCOMPARE(_w->targetPackages().size(), _w->tspListView->topLevelItemCount());
    // With nothing active before, the first row gets the flag.
    QCOMPARE(_w->activatedTsp(), static_cast<QZStTPCheckItem*>(_w->tspListView->topLevelItem(0)));
    QVERIFY(_w->finishButton()->isEnabled());
    int active = 0;
    for (int i = 0; i < _w->tspListView->topLevelItemCount(); ++i)
        active += static_cast<QZStTPCheckItem*>(_w->tspListView->topLevelItem(i))->active;
    // activatedTsp() returns a single row, so only counting the flags shows that no second row
    // carries one.
    QCOMPARE(active, 1);
}

void TestQZStProjectWizard::finishMakesTheProject()
{
    const QString folder = _dir->filePath(QStringLiteral("projects"));
    fillPage1(QStringLiteral("My Calc"), folder);
    QCOMPARE(_w->currentPage(), _w->page2);
    const QString projectDir = folder + QStringLiteral("/My Calc");
    // Next has accepted the folder without creating it, so the directory found later is the work
    // of Finish.
    QVERIFY(!QFileInfo::exists(projectDir));
    QZStTPCheckItem* c = item(QString::fromLatin1(kC));
    // Selecting all makes the first row active. Moving the flag to C afterwards lets the check of
    // the current configuration tell the chosen row from the first one.
    QTest::mouseClick(_w->selectAllButton, Qt::LeftButton);
    _w->tspListView->setCurrentItem(c);
    QTest::mouseClick(_w->activateButton, Qt::LeftButton);
    _host.clearCalls();
    QTest::mouseClick(_w->finishButton(), Qt::LeftButton);

    QCOMPARE(_w->result(), int(QDialog::Accepted));
    QVERIFY(!_w->isVisible());
    QZStProject* project = _w->project;
    QVERIFY(project);
    QVERIFY(QFileInfo(projectDir).isDir());
    const QString file = projectDir + QStringLiteral("/My Calc.gvp");
    QCOMPARE(project->path(), file);
    // Finish makes the directory and the project in memory but writes no project file, which is
    // why the project counts as modified until saveProcess() below.
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(project->isLoaded());
    QVERIFY(project->isModified());

    // A configuration per package: Ada with 575, the others their default with Probe added.
    QZStConfiguration* adaConf = project->initialConfiguration(QString::fromLatin1(kAda));
    QVERIFY(adaConf);
    QCOMPARE(adaConf->languageType(), 4u);
    // 575 does not contain the bit 0x4000 (16384) that the other configurations get, so the loop
    // below skips Ada.
    QCOMPARE(adaConf->property(QStringLiteral("executionFlag")).toInt(), 575);
    QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages();
    QCOMPARE(project->configurations().size(), list->count());
    int others = 0;
    for (QZStTargetPackage* tsp : *list) {
        QZStConfiguration* conf = project->initialConfiguration(tsp->name);
        QVERIFY2(conf, qPrintable(tsp->name));
        QCOMPARE(conf->property(QStringLiteral("targetPath")).toString(), tsp->path);
        if (conf == adaConf)
            continue;
        // A fresh configuration set up from the same package gives the default flags to compare
        // with, so no number has to be fixed here for each package.
        QZStConfiguration probe(QStringLiteral("probe"), nullptr);
        probe.init(*tsp);
        const int byDefault = probe.property(QStringLiteral("executionFlag")).toInt();
        // If the default already had the bit, the OR in the next check would prove nothing.
        QVERIFY(!(byDefault & 0x4000));
        QCOMPARE(conf->property(QStringLiteral("executionFlag")).toInt(), byDefault | 0x4000);
        ++others;
    }
    // Guards against a loop that compared nothing: four packages or more, less Ada, leave at least
    // three.
    QVERIFY(others >= 3);
    QCOMPARE(project->currentConfigurationName(), QString::fromLatin1(kC));
    QCOMPARE(_host.lastArguments(QStringLiteral("openUrl")),
             (QStringList{QStringLiteral("page://activities:"), QStringLiteral("3"), QStringLiteral("1")}));

    // Saved by the host later, it is a project like any other.
    QVERIFY(project->saveProcess());
    // Reads the project back from the file, so these checks cover what was written and not what is
    // still in memory.
    QZStProject reopened(file);
    QVERIFY(reopened.isLoaded());
    QVERIFY(reopened.initialConfiguration(QString::fromLatin1(kAda)));
    QCOMPARE(reopened.currentConfigurationName(), QString::fromLatin1(kC));
}

void TestQZStProjectWizard::finishThatCannotMakeTheDirectoryStays()
{
    const QString folder = _dir->filePath(QStringLiteral("first"));
    fillPage1(QStringLiteral("P"), folder);
    QCOMPARE(_w->currentPage(), _w->page2);
    tick(item(QString::fromLatin1(kC)));
    // Between Next and Finish the place was taken by a file.
    QVERIFY(QDir().mkpath(folder));
    {
        QFile f(folder + QStringLiteral("/P"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    {
        ModalAnswer reply(ModalAnswer::clickButton(QMessageBox::Ok), 5000);
        QTest::mouseClick(_w->finishButton(), Qt::LeftButton);
        QVERIFY(reply.answered());
        QCOMPARE(reply.dialogText(), folder + QStringLiteral("/P\n\nUnable to create the directory for the project."));
    }
    QVERIFY(_w->isVisible());
    QCOMPARE(_w->currentPage(), _w->page2);
    QVERIFY(!_w->project);
    // The activities page is opened only after a project was made.
    QCOMPARE(_host.callCount(QStringLiteral("openUrl")), 0);

    // Back, another location, Finish: the dialog closes with a project.
    QTest::mouseClick(_w->backButton(), Qt::LeftButton);
    QCOMPARE(_w->currentPage(), _w->page1);
    // A new location is needed because the file still occupies first/P.
    fillPage1(QStringLiteral("P"), _dir->filePath(QStringLiteral("second")));
    QCOMPARE(_w->currentPage(), _w->page2);
    // The tick on C has survived going back and forth, so Finish is ready at once.
    QVERIFY(_w->finishButton()->isEnabled());
    QTest::mouseClick(_w->finishButton(), Qt::LeftButton);
    QCOMPARE(_w->result(), int(QDialog::Accepted));
    QVERIFY(_w->project);
    QCOMPARE(_w->project->path(), _dir->filePath(QStringLiteral("second/P/P.gvp")));
}

// Installs from an empty directory, which gives a list without rows.
void TestQZStProjectWizard::noPackageKeepsFinishDisabled()
{
    QTemporaryDir empty;
    installPackages({empty.path()});
    // The wizard from init has rows for the earlier packages, so a new one is built after the
    // change.
    _w = std::make_unique<QZStProjectWizard>(nullptr, "no packages");
    _w->setModal(false);
    _w->show();
    fillPage1(QStringLiteral("P"), _dir->path());
    QCOMPARE(_w->currentPage(), _w->page2);
    QCOMPARE(_w->tspListView->topLevelItemCount(), 0);
    QVERIFY(!_w->finishButton()->isEnabled());
    // Both buttons must cope with a list that has no rows and no current row.
    QTest::mouseClick(_w->selectAllButton, Qt::LeftButton);
    QTest::mouseClick(_w->activateButton, Qt::LeftButton);
    QVERIFY(!_w->finishButton()->isEnabled());
    // Return in a dialog presses its default button, so this checks that the keyboard does not get
    // round the disabled Finish.
    QTest::keyClick(_w.get(), Qt::Key_Return);
    QVERIFY(_w->isVisible());
    QVERIFY(!_w->project);
    // Puts the real packages back while the empty directory still exists. The next test looks up
    // its rows by package name and would find none without this.
    installPackages({installation() + QStringLiteral("/targets")});
}

void TestQZStProjectWizard::screenshots()
{
    QVERIFY(!saveScreenshot(_w.get(), QStringLiteral("newproject-1-name-and-location")).isNull());
    fillPage1(QStringLiteral("Calc"), _dir->path());
    // C is ticked before Ada and so stays active, which puts an active and an inactive ticked row
    // into the same picture.
    tick(item(QString::fromLatin1(kC)));
    tick(item(QString::fromLatin1(kAda)));
    QVERIFY(!saveScreenshot(_w.get(), QStringLiteral("newproject-2-target-packages")).isNull());
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestQZStProjectWizard)
#include "tst_qzstprojectwizard.moc"
