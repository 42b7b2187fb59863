// Folders of the object view: which folder takes a new file (whole-key, case-insensitive
// wildcards), additions with and without the warning, the Add files and New Folder dialogs,
// deletion of every file, drag and drop, the menu, the property panel and the element.

#include "objectfiles.h"
#include "projectfiles.h"

#include "modalanswer.h"
#include "qzproperty.h"
#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzstdataundo.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstfolderdialog.h"
#include "qzstnodegroup.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "teststudio.h"

#include <QDir>
#include <QDomDocument>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ObjectFiles;

namespace {

// Types the name and filters into the folder dialog and presses its OK button.
ModalAnswer::Action fillFolderDialog(const QString& name, const QString& filters, bool* okWasOff)
{
    // The lambda copies name, filters and the pointer okWasOff, so it can run after this function
    // has returned. The bool behind okWasOff stays the caller's and must live until the dialog has
    // been answered.
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<QZStFolderDialog*>(w);
        // For any other widget nothing is typed and okWasOff keeps its old value, which is why
        // callers start it at false and check it afterwards.
        if (!dialog)
            return;
        *okWasOff = !dialog->okButton->isEnabled() && dialog->nameLine->text().isEmpty()
            && dialog->filtersLine->text().isEmpty();
        // Real key and mouse events are used instead of setText() and accept(), so the dialog's
        // own handling has to turn OK on. A click on a button that is still disabled has no effect
        // and would leave the dialog open.
        QTest::keyClicks(dialog->nameLine, name);
        QTest::keyClicks(dialog->filtersLine, filters);
        QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    };
}

} // namespace

// Drives a folder through the project, its view and its dialogs. Qt Test calls init() and
// cleanup() around each test function and around each row of accept_data(), so no test sees the
// files or folders of another.
class TestQZStFolder : public ObjectViewTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void accept_data();
    void accept();
    void subFoldersFirst();
    void filtersEditedInThePanel();
    void addFiles();
    void userFiltersPlaceFiles();
    void addFilesWarns();
    void addFilesDialog();
    void addFilesDialogWithoutConfiguration();
    void newFolderDialog();
    void deleteAllFiles();
    void dragAndDrop();
    void menu();
    void elementRoundTrip();
    void elementRules();
    void resourceGroup();

private:
    // Borrowed from _project, not owned here. init() fetches it again for each test, and it must
    // not be used once cleanup() has dropped the project.
    QZStRootFolder* _root = nullptr;
};

void TestQZStFolder::initTestCase()
{
    startLibrary(true);
}

void TestQZStFolder::cleanupTestCase()
{
    stopLibrary();
}

void TestQZStFolder::init()
{
    // The project has to be made first, since the root folder is read from it on the next line.
    newProject();
    _root = _project->rootFolder();
}

void TestQZStFolder::cleanup()
{
    dropProject();
}

void TestQZStFolder::accept_data()
{
    // Each row gives the filters of one folder, a file key and whether that folder takes the key.
    // Rows are independent, as accept() builds a new folder for each.
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("takes");
    QTest::newRow("*.c takes a C file in a directory") << "*.c" << "./src/main.c" << true;
    QTest::newRow("*.c leaves C++") << "*.c" << "./main.cpp" << false;
    // A pattern has to reach the end of the key: "*.c" matches "x.c" but not the ".orig" that
    // follows it.
    QTest::newRow("*.c leaves a backup") << "*.c" << "./x.c.orig" << false;
    // The star also matches "/", so "*.h" takes a header three directories down.
    QTest::newRow("* crosses directories") << "*.h" << "./a/b/c/d.h" << true;
    QTest::newRow("case-insensitive") << "*.h;*.c" << "./A.C" << true;
    QTest::newRow("second pattern") << "*.h;*.c" << "./a.c" << true;
    QTest::newRow("no pattern of it") << "*.h;*.c" << "./a.java" << false;
    QTest::newRow("a word is the whole key") << "main" << "main.c" << false;
    QTest::newRow("a word matching the whole key") << "main.c" << "MAIN.C" << true;
    // The pattern may carry the leading "./" itself; it still takes src/x.c.
    QTest::newRow("directory pattern") << "./src/*" << "./src/x.c" << true;
    QTest::newRow("question mark") << "?.c" << "a.c" << true;
    QTest::newRow("question mark, one character only") << "?.c" << "ab.c" << false;
    QTest::newRow("set") << "[ab].c" << "b.c" << true;
    QTest::newRow("outside the set") << "[ab].c" << "c.c" << false;
    // Split at the semicolons this gives four pieces, "", "", "*.mk" and "". The three empty ones
    // are ignored and only "*.mk" decides.
    QTest::newRow("empty pieces dropped") << ";;*.mk;" << "./a.mk" << true;
    // Empty filters mean that nothing matches, not that everything does. Such a folder receives a
    // file only when it is placed there explicitly.
    QTest::newRow("no filter takes nothing") << "" << "./a.c" << false;
    QTest::newRow("star takes all") << "*" << "./anything" << true;
    // The key is matched without its leading "./"; a pattern without "/" also takes the name.
    QTest::newRow("name pattern, top directory") << "test_*.c" << "./test_a.c" << true;
    // "src/test_b.c" does not begin with "test_", so the match comes from comparing the pattern
    // with the name "test_b.c" alone.
    QTest::newRow("name pattern, sub-directory") << "test_*.c" << "./src/test_b.c" << true;
    QTest::newRow("name pattern leaves another name") << "test_*.c" << "./src/main.c" << false;
    QTest::newRow("whole name") << "main.c" << "./main.c" << true;
    QTest::newRow("whole name in a directory") << "main.c" << "./src/main.c" << true;
    // "domain.c" ends in "main.c", so a plain comparison of endings would take it wrongly.
    QTest::newRow("whole name, not a longer one") << "main.c" << "./domain.c" << false;
    QTest::newRow("directory pattern without ./") << "lib/*" << "./lib/x.c" << true;
    // A pattern with a "/" is held against the key from its start and gets no second try on a
    // later part: "src/lib/x.c" does not begin with "lib/".
    QTest::newRow("directory pattern from the top only") << "lib/*" << "./src/lib/x.c" << false;
    QTest::newRow("extension pattern") << "*.h" << "./a.h" << true;
    QTest::newRow("key outside the project") << "*.h" << "../inc/a.h" << true;
}

void TestQZStFolder::accept()
{
    QFETCH(QString, filters);
    QFETCH(QString, key);
    QFETCH(bool, takes);
    // The folder has no parent, no siblings and no sub-folders, so the answer depends on its
    // filters alone.
    QZStFolder f(QStringLiteral("F"), nullptr, nullptr);
    f.setFilters(filters);
    // accept() returns the folder that takes the key, here the folder itself, or null when none
    // does.
    QCOMPARE(f.accept(key), takes ? &f : nullptr);
}

// Sub-folders are asked first, in child order; then the folder's own filters.
void TestQZStFolder::subFoldersFirst()
{
    QZStFolder* sources = _root->sourceFolder();
    // The order of creation matters: both new folders list "*.h", and a.h goes to Headers only
    // because it comes before More.
    QZStFolder* headers = addFolder(QStringLiteral("Headers"), QStringLiteral("*.h"), sources);
    QZStFolder* more = addFolder(QStringLiteral("More"), QStringLiteral("*.h;*.c"), sources);
    QCOMPARE(sources->accept(QStringLiteral("./a.h")), headers);
    QCOMPARE(sources->accept(QStringLiteral("./a.c")), more);
    // Neither sub-folder matches a .txt file, so the question comes back to the source folder,
    // which takes it itself.
    QCOMPARE(sources->accept(QStringLiteral("./a.txt")), sources);
    // At the root: Scripts comes first and takes the supervision scripts both list.
    QCOMPARE(_root->accept(QStringLiteral("./s.zsv")), _root->scriptFolder());
    // Null tells the caller that no place was found below this folder. The dependency folder is
    // therefore filled by adding to it directly, as addFiles() does further down.
    QCOMPARE(_root->dependencyFolder()->accept(QStringLiteral("./a.h")), nullptr);
}

// The filters are compiled once and again when the property panel changes them.
void TestQZStFolder::filtersEditedInThePanel()
{
    QZStFolder* f = addFolder(QStringLiteral("F"), QStringLiteral("*.c"), _root);
    // Matching once before the edit puts the "*.c" pattern to use. Without this call the checks
    // after setValue() could not show that patterns compiled earlier are replaced.
    QCOMPARE(f->accept(QStringLiteral("./a.c")), f);
    // The caller owns the group, while the property found in it is only borrowed and is used while
    // the group lives.
    std::unique_ptr<QZPropertyGroup> group(f->propertyGroup());
    QZProperty* filter = group->property(QStringLiteral("filter"));
    QVERIFY(filter);
    QCOMPARE(filter->label(), QStringLiteral("Filters"));
    // Setting the property changes the folder at once; there is no separate step to apply it.
    filter->setValue(QStringLiteral("*.h"));
    QCOMPARE(f->filters(), QStringLiteral("*.h"));
    QCOMPARE(f->accept(QStringLiteral("./a.c")), nullptr);
    QCOMPARE(f->accept(QStringLiteral("./a.h")), f);
}

// Quiet additions: paths made relative, empty ones skipped, the files already there first.
void TestQZStFolder::addFiles()
{
    QZStFolder* sources = _root->sourceFolder();
    QZStFolder* headers = addFolder(QStringLiteral("Headers"), QStringLiteral("*.h"), sources);
    QZStFile* old = _project->addFile(touch(QStringLiteral("old.c")));
    // Five entries go in and four files come out: the empty string is dropped, and old.c, given by
    // its absolute path, is recognised as the file already in the project.
    const QList<QZStFile*> files =
        sources->addFiles({touch("b.c"), QString(), touch("a.h"), _projectDir + "/old.c", touch("c.c")}, true);
    // The last argument asks for silence, so the duplicate old.c must not raise a message box.
    QVERIFY(!ModalAnswer::currentModal());
    QCOMPARE(files.size(), 4);
    QCOMPARE(files.first(), old);
    QStringList keys;
    for (QZStFile* f : files)
        keys << f->fileKey();
    // old.c was fourth in the input but leads the result; the new files follow in the order they
    // were given.
    QCOMPARE(keys, (QStringList{"./old.c", "./b.c", "./a.h", "./c.c"}));
    // Files are placed by accept(), not simply appended to the folder they were added to: a.h went
    // into Headers.
    QCOMPARE(outline(sources), (QStringList{"Headers [*.h]", "  ./a.h", "./old.c", "./b.c", "./c.c"}));
    QCOMPARE(files.at(2)->parent(), headers);
    // Added to a folder that takes nothing: it stays there.
    QZStFile* dep = _root->dependencyFolder()->addFile(touch(QStringLiteral("inc/d.h")), true);
    QCOMPARE(dep->parent(), _root->dependencyFolder());
    // Adding the same path again returns the existing object, so no second entry for the file
    // appears.
    QCOMPARE(_root->dependencyFolder()->addFile(touch(QStringLiteral("inc/d.h")), true), dep);
    QVERIFY(_root->isModified());
}

// Filters as users write them take the files added; a file placed before its folder existed
// stays where the view file stores it.
void TestQZStFolder::userFiltersPlaceFiles()
{
    QZStFolder* sources = _root->sourceFolder();
    // test_c.c is added while no sub-folder can claim it, so it lands directly in the source
    // folder.
    sources->addFiles({touch("test_c.c")}, true);
    addFolder(QStringLiteral("Tests"), QStringLiteral("test_*.c"), sources);
    addFolder(QStringLiteral("Main"), QStringLiteral("main.c"), sources);
    addFolder(QStringLiteral("Lib"), QStringLiteral("lib/*"), sources);
    sources->addFiles({touch("test_a.c"), touch("src/test_b.c"), touch("main.c"), touch("lib/x.c"), touch("o.c")},
                      true);
    // test_c.c stays ahead of Tests although "test_*.c" would match it now: a new folder does not
    // pull in files already placed. o.c matches no sub-folder and comes last.
    const QStringList expected{"./test_c.c", "Tests [test_*.c]", "  ./test_a.c", "  ./src/test_b.c",
                               "Main [main.c]", "  ./main.c", "Lib [lib/*]", "  ./lib/x.c", "./o.c"};
    QCOMPARE(outline(sources), expected);
    const QString file = path(QStringLiteral("placed.inf"));
    QVERIFY(_root->save(file));
    // Loading has to restore the stored places. If files were sorted by the filters again,
    // test_c.c would move into Tests and the outline would differ.
    _root->open(file);
    QCOMPARE(outline(_root->sourceFolder()), expected);
}

// Not quiet: one warning lists every path that is already there.
void TestQZStFolder::addFilesWarns()
{
    _project->addFiles({touch("a.c"), touch("b.c")});
    // The answer has to be set up before addFiles() is called, because the message box blocks that
    // call until somebody closes it.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    const QList<QZStFile*> files = _root->addFiles({touch("a.c"), touch("n.c"), touch("b.c")}, false);
    QVERIFY(answer.answered());
    // The duplicates are gathered in input order, a.c then b.c, and n.c between them is not named
    // because it could be added.
    QCOMPARE(answer.dialogText(), QStringLiteral("./a.c\n./b.c\nThese files already exist.\nThey cannot be added."));
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Studio"));
    // The warning does not shorten the result: the two existing files come first and the new n.c
    // last.
    QCOMPARE(files.size(), 3);
    QCOMPARE(files.last()->fileKey(), QStringLiteral("./n.c"));
}

// The dialog: its caption, the filters of the configuration's language, the files it gave
// added, and where it starts next time with the filter chosen last.
void TestQZStFolder::addFilesDialog()
{
    _project->addConfiguration(QStringLiteral("Debug"));
    _project->setCurrentConfiguration(QStringLiteral("Debug"));
    QZStConfiguration* debug = _project->configuration(QStringLiteral("Debug"));
    // The language of the current configuration adds the C++, C, Java and Ada filters to the list.
    // addFilesDialogWithoutConfiguration() shows the three entries that remain without it.
    debug->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("CPP"));
    const QStringList chosen{touch("sub/x.cpp"), touch("sub/y.c")};
    QString title;
    QStringList filters;
    QString start;
    // Capturing by reference works here because the dialog is answered inside the invokeMethod()
    // call below, while these locals are still alive.
    ModalAnswer answer([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        if (!fd)
            return;
        title = fd->windowTitle();
        filters = fd->nameFilters();
        start = fd->directory().absolutePath();
        // The filter is switched before the dialog is closed, since the choice standing at that
        // moment is the one the second dialog must offer.
        fd->selectNameFilter(QStringLiteral("All Files (*)"));
        ModalAnswer::fileDialogs(chosen)(w);
    });
    // The slot without arguments is called by its name. A direct connection runs it in this thread
    // and returns only after the dialog is done, so the results can be checked straight away;
    // false would mean there is no such slot.
    QVERIFY(QMetaObject::invokeMethod(_root->sourceFolder(), "addFiles", Qt::DirectConnection));
    QVERIFY(answer.answered());
    QCOMPARE(title, QStringLiteral("Add files"));
    QCOMPARE(filters, (QStringList{"All C++ Files (*.cpp;*.cxx;*.cc;*.CC;*.C;*.c)", "All C Files (*.c)",
                                   "All Java Files (*.java)", "All Ada Files (*.ada;*.adb;*.ads)",
                                   "Matlab Files (*.mat;*.mdl)",
                                   "All Test Scripts (*.zod;*.zoc;*.zdl;*.zsb;*.zut;*.zsy)", "All Files (*)"}));
    // No file has been chosen yet, so the dialog starts in the current directory of the process
    // and not in the project's.
    QCOMPARE(start, QDir::currentPath());
    QStringList keys = outline(_root->sourceFolder());
    // Sorting leaves the order of the two files out of the check; only their presence counts.
    keys.sort();
    QCOMPARE(keys, (QStringList{"./sub/x.cpp", "./sub/y.c"}));

    QString again;
    QString preselected;
    ModalAnswer second([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        if (!fd)
            return;
        again = fd->directory().absolutePath();
        preselected = fd->selectedNameFilter();
        fd->reject();
    });
    // This dialog is opened from the root and not from the source folder, so the directory and
    // filter remembered are not tied to one folder.
    QVERIFY(QMetaObject::invokeMethod(_root, "addFiles", Qt::DirectConnection));
    QVERIFY(second.answered());
    QCOMPARE(again, _projectDir + QStringLiteral("/sub"));
    QCOMPARE(preselected, QStringLiteral("All Files (*)"));
    // The second dialog was rejected, so the project still holds just the two files from the
    // first.
    QCOMPARE(_project->files().size(), 2);
}

void TestQZStFolder::addFilesDialogWithoutConfiguration()
{
    QStringList filters;
    ModalAnswer answer([&](QWidget* w) {
        if (auto* fd = qobject_cast<QFileDialog*>(w)) {
            filters = fd->nameFilters();
            fd->reject();
        }
    });
    QVERIFY(QMetaObject::invokeMethod(_root, "addFiles", Qt::DirectConnection));
    QVERIFY(answer.answered());
    QCOMPARE(filters, (QStringList{"Matlab Files (*.mat;*.mdl)", "All Test Scripts (*.zod;*.zoc;*.zdl;*.zsb;*.zut;*.zsy)",
                                   "All Files (*)"}));
    // Outside a project there is no dialog.
    QZStFolder loose(QStringLiteral("Loose"), nullptr, nullptr);
    // The slot exists, so the call itself succeeds, but it returns without opening anything.
    QVERIFY(QMetaObject::invokeMethod(&loose, "addFiles", Qt::DirectConnection));
    QVERIFY(!ModalAnswer::currentModal());
}

// New Folder: the dialog starts empty with OK off; the folder becomes the first child with its
// filters; a name used anywhere in the view is refused.
void TestQZStFolder::newFolderDialog()
{
    QZStFolder* sources = _root->sourceFolder();
    // Deep sits two levels down in another branch than the source folder, so refusing its name
    // later proves that the search covers more than siblings.
    QZStFolder* sub = addFolder(QStringLiteral("Sub"), QString(), _root->scriptFolder());
    addFolder(QStringLiteral("Deep"), QStringLiteral("*.x"), sub);
    bool okOff = false;
    {
        ModalAnswer answer(fillFolderDialog(QStringLiteral("Headers"), QStringLiteral("*.h;*.hh"), &okOff));
        std::unique_ptr<QMenu> m(sources->popupMenu(nullptr));
        // trigger() returns only after the dialog has closed, so the new folder can be looked up
        // right after it.
        menuEntry(m.get(), QStringLiteral("Ne&w Folder..."))->trigger();
        QVERIFY(answer.answered());
    }
    QVERIFY(okOff);
    auto* made = qobject_cast<QZStFolder*>(sources->firstChild());
    QVERIFY(made);
    QCOMPARE(made->name(), QStringLiteral("Headers"));
    QCOMPARE(made->filters(), QStringLiteral("*.h;*.hh"));

    // The warning comes once the dialog is closed.
    const QStringList before = outline(_root);
    // Declared outside the block because it is created inside the first dialog's handler and still
    // read after that handler is gone.
    std::unique_ptr<ModalAnswer> warning;
    {
        const ModalAnswer::Action fill = fillFolderDialog(QStringLiteral("Deep"), QStringLiteral("*.y"), &okOff);
        ModalAnswer answer([&](QWidget* w) {
            fill(w);
            // Set up only after fill() has pressed OK, so that it meets the warning and not the
            // folder dialog. It has to be ready now, as the warning opens before invokeMethod()
            // returns.
            warning = std::make_unique<ModalAnswer>(ModalAnswer::clickButton(QMessageBox::Ok));
        });
        QVERIFY(QMetaObject::invokeMethod(sources, "addFolder", Qt::DirectConnection));
        QVERIFY(answer.answered());
    }
    // The pointer is tested first: it stays null if the folder dialog never appeared.
    QVERIFY(warning && warning->answered());
    QCOMPARE(warning->dialogText(), QStringLiteral("Deep\nThis folder already exists.\nIt cannot be added."));
    QCOMPARE(outline(_root), before);
    // Cancel makes nothing.
    {
        ModalAnswer answer(ModalAnswer::reject());
        QVERIFY(QMetaObject::invokeMethod(sources, "addFolder", Qt::DirectConnection));
        QVERIFY(answer.answered());
    }
    QCOMPARE(outline(_root), before);
}

void TestQZStFolder::deleteAllFiles()
{
    QZStFolder* sources = _root->sourceFolder();
    QZStFolder* headers = addFolder(QStringLiteral("Headers"), QStringLiteral("*.h"), sources);
    // The three files spread out by filter: a.c into the source folder, a.h into Headers, and
    // t.zut outside both, as the control that must survive.
    _project->addFiles({touch("a.c"), touch("a.h"), touch("t.zut")});
    // The list holds absolute paths and includes sub-folders. It follows child order, so a.h from
    // Headers comes before a.c.
    QCOMPARE(sources->vcsItems(), (QStringList{_projectDir + "/a.h", _projectDir + "/a.c"}));
    sources->deleteAllFiles();
    // Deletion goes down into sub-folders but removes files only; Headers stays, now empty.
    QCOMPARE(outline(sources), QStringList{"Headers [*.h]"});
    QCOMPARE(headers->parent(), sources);
    QCOMPARE(_project->file(QStringLiteral("a.h")), nullptr);
    QVERIFY(_project->file(QStringLiteral("t.zut")));
    QCOMPARE(sources->files().size(), 0);
    QCOMPARE(_root->files().size(), 1);
}

// A copy dropped on a folder changes nothing; a moved file or folder goes in; a root folder
// may not be dropped.
void TestQZStFolder::dragAndDrop()
{
    QZStFolder* sources = _root->sourceFolder();
    QZStFolder* target = addFolder(QStringLiteral("Target"), QString(), _root);
    QZStFile* file = _project->addFile(touch(QStringLiteral("a.c")));
    QVERIFY(target->acceptDrop(file));
    // Even a whole folder with files in it may be dropped, as long as it is not the root.
    QVERIFY(target->acceptDrop(sources));
    QVERIFY(!target->acceptDrop(_root));
    auto* node = new QZStNodeGroup(QStringLiteral("G"), _project.get(), nullptr);
    // A node belongs to the project but is neither a file nor a folder, so it is refused.
    QVERIFY(!target->acceptDrop(node));

    // The copy flag goes into both the dragged data and the action of the event, so the two agree
    // as in a real drag. The event keeps only a pointer to the data, which must therefore outlive
    // drop().
    const auto dropOn = [](QZStFolder* f, QZStData* item, bool copy) {
        std::unique_ptr<QMimeData> mime(item->dragObject(copy, nullptr));
        QDropEvent event(QPointF(1, 1), copy ? Qt::CopyAction : Qt::MoveAction, mime.get(), Qt::LeftButton,
                         Qt::NoModifier);
        f->drop(&event);
    };
    dropOn(target, file, true);
    QCOMPARE(file->parent(), sources);
    QCOMPARE(target->firstChild(), nullptr);
    dropOn(target, file, false);
    QCOMPARE(file->parent(), target);
    // The pointer is still the same: a move gives the existing file a new parent and makes no
    // second object, so other references to it stay good.
    QCOMPARE(_project->file(QStringLiteral("a.c")), file);
    QVERIFY(_root->sourceFolder()->files().isEmpty());
}

void TestQZStFolder::menu()
{
    QZStFolder* sources = _root->sourceFolder();
    // Sorting is switched on before the menu is built, so that its entry shows up as checked in
    // the list below.
    sources->setAlphabeticallySorted(true, false);
    std::unique_ptr<QMenu> m(sources->popupMenu(nullptr));
    QCOMPARE(menuEntries(m.get()), (QStringList{"Ne&w Folder...", "Add &Files to Folder...", "-", "&Refresh Information",
                                          "-", "Sort Alphabetically(on)", "-", "Proper&ties"}));
    // An icon is demanded only if the host can supply the picture; when the host has none, an
    // entry without an icon passes.
    QVERIFY(!menuEntry(m.get(), "Ne&w Folder...")->icon().isNull() || _host.pixmap("folder_xpm").isNull());
    {
        // The guard holds for this block only. The menu is built again inside it and once more
        // after it, because the entry's state is checked on a fresh menu each time.
        AnalysisRunning running;
        m.reset(sources->popupMenu(nullptr));
        QVERIFY(!menuEntry(m.get(), QStringLiteral("&Refresh Information"))->isEnabled());
    }
    m.reset(sources->popupMenu(nullptr));
    QVERIFY(menuEntry(m.get(), QStringLiteral("&Refresh Information"))->isEnabled());
    // Properties only announces the request through a signal; opening the panel is left to whoever
    // is connected.
    QSignalSpy properties(sources, &QZStData::editProperties);
    menuEntry(m.get(), QStringLiteral("Proper&ties"))->trigger();
    QCOMPARE(properties.count(), 1);
    QVERIFY(!sources->addChildPopupMenu(nullptr) && !sources->addNextPopupMenu(nullptr));
    QVERIFY(!sources->viewPopupMenu(nullptr));
}

// Empty filters and filters with a comma read back as written, sub-folders and files included.
void TestQZStFolder::elementRoundTrip()
{
    QZStFolder* f = addFolder(QStringLiteral("F"), QStringLiteral("*.c,v;*.x"), _root);
    addFolder(QStringLiteral("Empty"), QString(), f);
    // The file is built by hand after the last child, here Empty, and then linked in at the same
    // place, so the outline below lists it second.
    auto* file = new QZStFile(QStringLiteral("./a.c,v"), f, f->last());
    f->addChild(file, file->previousSibling());
    const QString text = f->toString();
    // A comma is written as "#comma#" and turned back on reading, while the semicolon between
    // patterns stays as it is: "*.c,v;*.x" becomes "*.c#comma#v;*.x".
    QVERIFY(text.contains(QStringLiteral("<filters>*.c#comma#v;*.x</filters>")));
    // Empty filters still write their tag, because a missing one is reported as an error on
    // reading, as elementRules() checks.
    QVERIFY(text.contains(QStringLiteral("<filters></filters>")));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    QZStFolder back(doc.documentElement(), 1, _root->dependencyFolder(), nullptr);
    QCOMPARE(outline(&back), (QStringList{"Empty []", "./a.c,v"}));
    QCOMPARE(back.filters(), f->filters());
    QCOMPARE(back.toString(), text);
    QVERIFY(back.isOpen());
    // The error text is shared by all elements, so an empty one shows that neither the folder nor
    // its children complained.
    QVERIFY(QZStData::_lastErrorString.isEmpty());
}

void TestQZStFolder::elementRules()
{
    // The fields common to both elements below. The leading XML comment has to be skipped by the
    // reader.
    QString data = QStringLiteral("<!-- c --><data><name>F</name><quid>81001</quid><open>false</open>"
                                        "<sorted>false</sorted><executionResult>5</executionResult></data>");
    QDomDocument doc;
    // A group is not allowed inside folder_child. The folder becomes invalid and gets no child,
    // yet the name, quid and filters read before it are kept.
    QVERIFY(doc.setContent("<folder>" + data + "<filters>*.c</filters><folder_child><group/></folder_child></folder>"));
    QZStFolder refused(doc.documentElement(), 1, nullptr, nullptr);
    QCOMPARE(refused.name(), QStringLiteral("F"));
    QCOMPARE(refused.quid(), 81001u);
    QVERIFY(refused.isOpen()); // always shown open
    QCOMPARE(refused.filters(), QStringLiteral("*.c"));
    QVERIFY(!refused.firstChild());
    QVERIFY(!refused.isValid());
    QVERIFY(QZStData::_lastErrorString.contains("bad place"));
    // The text is static and would still hold the first complaint, so it is cleared before the
    // exact comparison further down.
    QZStData::_lastErrorString.clear();
    // replace() changes data itself, giving the second element the quid 81002, since the first
    // folder is still alive with 81001.
    QVERIFY(doc.setContent("<folder>" + data.replace("81001", "81002") + "<folder_child/></folder>"));
    QZStFolder noFilters(doc.documentElement(), 1, nullptr, nullptr);
    QCOMPARE(noFilters.filters(), QString());
    // A missing filters tag leaves the filters empty and is reported by the name of the tag.
    QCOMPARE(QZStData::_lastErrorString, QStringLiteral("Unable to find tag filters\n"));
}

void TestQZStFolder::resourceGroup()
{
    const QString path = _projectDir + QStringLiteral("/old.gvp");
    // Two groups in a row: the first has its filter as a string, the second as a number, to see
    // what a value of the wrong type does.
    QVERIFY(ProjectFiles::write(path, "folder = {\n  name = \"Src\";\n  filter = \"*.c;*.h\";\n};\n"
                                      "other = { name = \"O\"; filter = 3; };\n"));
    std::unique_ptr<QZRes> res(QZRes::read(QFile::encodeName(path).constData(), false));
    QVERIFY(res);
    QZStFolder f(res.get(), nullptr, nullptr);
    QCOMPARE(f.name(), QStringLiteral("Src"));
    QCOMPARE(f.filters(), QStringLiteral("*.c;*.h"));
    QVERIFY(f.isOpen());
    // next() steps to the group that follows in the same file; res keeps owning the list.
    QZStFolder other(res->next(), nullptr, nullptr);
    // The number 3 is not taken over as the text "3"; the filters stay empty.
    QCOMPARE(other.filters(), QString());
}

// Provides main() with an application object, which the dialogs and menus need. The class is
// declared in a source file, so the moc output has to be included after it.
QTEST_MAIN(TestQZStFolder)
#include "objects_folder.moc"
