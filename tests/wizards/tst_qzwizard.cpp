// The wizard base: the Generate button's place, Help, Finish and Cancel, the wait dialog, unique
// node names, the directory helpers, and the name-and-location panel.

#include "modalanswer.h"
#include "qzpathitem.h"
#include "qzstdata.h"
#include "qzstprojectlocationwizard.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "qzwaitdialog.h"
#include "qzwizard.h"
#include "teststudio.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A concrete wizard with three label pages. Its overrides of the four virtual actions count their
// calls, so a test can tell exactly which route a click, key or close took. The using lines make
// canceled and reject reachable from the tests.
class TestWizard : public QZWizard
{
public:
    TestWizard() : QZWizard(nullptr, "test wizard", false)
    {
        for (int i = 0; i < 3; ++i) {
            auto* p = new QLabel(QStringLiteral("page %1").arg(i), this);
            addPage(p, QStringLiteral("Page %1").arg(i));
            pages << p;
        }
    }
    using QZWizard::canceled;
    using QZWizard::reject;

    int helps = 0;
    int finishes = 0;
    int cancels = 0;
    int generates = 0;
    QList<QWidget*> pages;
    // What generate() does: a child process of `seconds` while the buttons are off.
    double workSeconds = 0;
    // Starts at -1, so a child that never ran cannot be mistaken for one that ended with its exit
    // code 3.
    int workExit = -1;

protected:
    void help() override { ++helps; }
    void finish() override { ++finishes; }
    void cancel() override { ++cancels; }
    // With workSeconds at 0 this just counts the call. Otherwise it stays inside a nested event
    // loop until the child ends, so timers, keys and close events still reach the wizard while
    // generate() is on the stack.
    void generate() override
    {
        ++generates;
        if (workSeconds <= 0)
            return;
        setButtonsEnabled(false);
        QProcess sleeper;
        QEventLoop loop;
        connect(&sleeper, &QProcess::finished, &loop, &QEventLoop::quit);
        // finished is not emitted when a process fails to start, so the error signal is tied to
        // the loop as well.
        connect(&sleeper, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        // Perl's four-argument select sleeps for fractions of a second. With workSeconds at 1.5
        // the script is "select(undef, undef, undef, 1.5); exit 3", and the unusual exit code
        // shows later that the child ran to its end.
        sleeper.start(QStringLiteral("perl"),
                      {QStringLiteral("-e"), QStringLiteral("select(undef, undef, undef, %1); exit 3").arg(workSeconds)});
        loop.exec();
        workExit = sleeper.exitCode();
        setButtonsEnabled(true);
    }
};

// The index of Generate in the box that holds Next, -1 when it is elsewhere.
int generateIndex(QZWizard* w)
{
    QLayout* row = nullptr;
    // The button row may be nested in other layouts, so the whole tree of box layouts is searched.
    // indexOf sees a layout's direct items only, which singles out the box that holds Next itself.
    for (QBoxLayout* box : w->findChildren<QBoxLayout*>())
        if (box->indexOf(w->nextButton()) != -1)
            row = box;
    return row ? row->indexOf(w->generateButton()) : -1;
}

// Writes a one-byte file, truncating one that is already there, so it can be repeated for the same
// path. A failed QVERIFY marks the test as failed but returns from this helper only; the caller
// goes on.
void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase before them and
// cleanupTestCase after. A slot ending in _data supplies the rows for the test of the same name.
// As the Q_OBJECT class stands in a .cpp file, the .moc include at the end is needed.
class TestQZWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // _host is a member of this object, so the pointer handed over in initTestCase is replaced by
    // null while _host still exists.
    void cleanupTestCase() { QZStData::initialize(nullptr, nullptr); }
    void generateKeepsItsPlace();
    void helpFinishCancel();
    void noWayOutWhileWorking();
    void waitDialog_data();
    void waitDialog();
    void waitDialogTextAndCancel();
    void generateNodeName_data();
    void generateNodeName();
    void createDirectory_data();
    void createDirectory();
    void purgeNeverLeavesItsDirectory();
    void purgeLeavesHiddenEntries();
    void directoriesOfANode();
    void removeFromList();
    void locationIsTheFolderAndTheName();

private:
    TestStudio _host;
    QTemporaryDir _dir;
};

void TestQZWizard::initTestCase()
{
    // Later tests expect this text as the title of both the wait dialog and the message box of
    // createDirectory().
    _host.captionText = QStringLiteral("Test Studio");
    _host.windowIconPixmap = QPixmap(16, 16);
    // A new pixmap has undefined content until it is filled.
    _host.windowIconPixmap.fill(Qt::red);
    QZStData::initialize(&_host, nullptr);
    QVERIFY(_dir.isValid());
}

void TestQZWizard::generateKeepsItsPlace()
{
    TestWizard w;
    // isHidden() asks whether the button itself is hidden, so it gives an answer even though the
    // wizard has not been shown yet.
    QVERIFY(w.generateButton()->isHidden());
    QCOMPARE(w.generateButton()->text(), QStringLiteral("&Generate"));
    QVERIFY(!w.windowIcon().isNull());
    QVERIFY(w.titleFont().italic());
    QCOMPARE(w.titleFont().weight(), QFont::Bold);
    QCOMPARE(w.titleFont().pointSize(), 16);
    w.show();
    // A hidden widget keeps its item in the layout, so the index can be checked before Generate is
    // shown.
    QCOMPARE(generateIndex(&w), 2);
    w.generateButton()->show();
    QTest::mouseClick(w.generateButton(), Qt::LeftButton);
    QCOMPARE(w.generates, 1);
    // After every kind of page change, Generate stands at index 2 of the box holding Next.
    const QList<std::function<void()>> changes = {
        [&] { QTest::mouseClick(w.nextButton(), Qt::LeftButton); },
        [&] { QTest::mouseClick(w.nextButton(), Qt::LeftButton); },
        [&] { QTest::mouseClick(w.backButton(), Qt::LeftButton); },
        [&] { w.setFinishEnabled(w.pages.at(0), true); },
        [&] { w.insertPage(new QLabel(&w), QStringLiteral("Inserted"), 0); },
        [&] { w.removePage(w.currentPage()); },
        [&] { w.setHelpEnabled(w.currentPage(), false); },
    };
    // The steps build on each other: two Next clicks lead from page 0 to page 2, Back returns to
    // page 1, a fourth page goes in at the front, and then the current page is removed. Changing
    // the order changes what each step tests.
    for (const auto& change : changes) {
        change();
        QCOMPARE(generateIndex(&w), 2);
        QVERIFY(!w.generateButton()->isHidden());
    }
    // Keeping the place must move the one button, not add another with the same name.
    QCOMPARE(w.findChildren<QPushButton*>(QStringLiteral("generate")).size(), 1);
}

void TestQZWizard::helpFinishCancel()
{
    TestWizard w;
    w.show();
    QTest::mouseClick(w.helpButton(), Qt::LeftButton);
    QCOMPARE(w.helps, 1);
    // Finish is enabled per page, so the last page is both shown and given the right to finish
    // before the click.
    w.showPage(w.pages.last());
    w.setFinishEnabled(w.pages.last(), true);
    QTest::mouseClick(w.finishButton(), Qt::LeftButton);
    QCOMPARE(w.finishes, 1);
    QCOMPARE(w.cancels, 0);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Finish has ended the dialog, so it is shown again before each of the two ways of leaving
    // that follow. Escape takes cancels from 0 to 1, and close() takes it to 2.
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.cancels, 1);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    w.show();
    QVERIFY(w.close());
    QCOMPARE(w.cancels, 2);
    // Leaving by Escape or by closing must not count as finishing.
    QCOMPARE(w.finishes, 1);
}

void TestQZWizard::noWayOutWhileWorking()
{
    TestWizard w;
    // The work has to outlast the last timer below: 1.5 s against 900 ms.
    w.workSeconds = 1.5;
    w.show();
    w.generateButton()->show();
    // Escape, the close button and a direct reject arrive while the child runs.
    int tries = 0;
    // The result is kept in a variable and checked after the click, because a failed QVERIFY
    // inside a lambda would leave only the lambda.
    bool stayedDisabled = true;
    // The three timers are set before the click, since the click does not return until generate()
    // has ended. They fire inside its nested loop.
    QTimer::singleShot(300, &w, [&] {
        stayedDisabled = !w.cancelButton()->isEnabled() && !w.nextButton()->isEnabled()
            && !w.helpButton()->isEnabled() && !w.backButton()->isEnabled() && !w.finishButton()->isEnabled();
        QTest::keyClick(&w, Qt::Key_Escape);
        ++tries;
    });
    QTimer::singleShot(600, &w, [&] {
        // A new event starts out accepted, so finding it not accepted afterwards proves that the
        // wizard refused it. Sending it directly keeps the event at hand for that check.
        QCloseEvent close;
        QCoreApplication::sendEvent(&w, &close);
        QVERIFY(!close.isAccepted());
        ++tries;
    });
    QTimer::singleShot(900, &w, [&] {
        w.reject();
        ++tries;
    });
    QTest::mouseClick(w.generateButton(), Qt::LeftButton);
    // All three attempts must have been made by the time the click returns, otherwise the checks
    // below would prove nothing.
    QCOMPARE(tries, 3);
    QVERIFY(stayedDisabled);
    // Exit code 3 shows that the child ended by itself and was not cut short by an attempt to
    // leave.
    QCOMPARE(w.workExit, 3);
    QVERIFY(w.isVisible());
    QCOMPARE(w.cancels, 0);
    QVERIFY(w.cancelButton()->isEnabled());
    // When the work has ended, Cancel acts.
    QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
    QCOMPARE(w.cancels, 1);
    QVERIFY(!w.isVisible());
}

void TestQZWizard::waitDialog_data()
{
    QTest::addColumn<int>("workMs");
    QTest::addColumn<bool>("shown");
    // The two rows lie on either side of the delay of about one second before the dialog appears.
    QTest::newRow("half a second") << 500 << false;
    QTest::newRow("a second and a half") << 1500 << true;
}

void TestQZWizard::waitDialog()
{
    QFETCH(int, workMs);
    QFETCH(bool, shown);
    TestWizard w;
    w.show();
    bool everShown = false;
    // A coarse timer may fire up to 5 % early (950 ms), and the clock counts whole
    // milliseconds: 900 still tells a delayed dialog from one shown at once.
    QElapsedTimer clock;
    clock.start();
    w.showWaitDialog(QStringLiteral("Updating the project"), false, false);
    // QPointer turns null when the dialog is deleted, which is how the test later sees that
    // closing destroyed it.
    QPointer<QZWaitDialog> dialog = w.waitDialog();
    QVERIFY(dialog);
    // The dialog exists as soon as the call returns; only its appearance is delayed.
    QVERIFY(!dialog->isVisible());
    qint64 shownAfter = -1;
    // Polling in short slices, instead of one long wait, catches the moment the dialog becomes
    // visible. Only the first sighting is timed.
    while (clock.elapsed() < workMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (dialog && dialog->isVisible() && !everShown) {
            everShown = true;
            shownAfter = clock.elapsed();
        }
    }
    QCOMPARE(everShown, shown);
    if (shown) {
        QVERIFY2(shownAfter >= 900, qPrintable(QString::number(shownAfter)));
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->objectName(), QStringLiteral("wizard-wait-dlg"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Test Studio"));
        QCOMPARE(dialog->label()->text(), QStringLiteral("Updating the project"));
        QVERIFY(!dialog->cancelButton());
    }
    w.closeWaitDialog();
    // No event loop runs between the close and this check, so the dialog must be deleted within
    // the call itself.
    QVERIFY(!dialog);
    QVERIFY(!w.waitDialog());
    // Closing again, or without a dialog, only stops the timer.
    w.closeWaitDialog();
    // In the short row 500 ms have passed, and 600 more lead beyond the one-second delay. A timer
    // still running would have fired by then. In the long row that moment is already past.
    QTest::qWait(shown ? 0 : 600);
    QVERIFY(!w.waitDialog());
}

void TestQZWizard::waitDialogTextAndCancel()
{
    TestWizard w;
    w.showWaitDialog(QString(), false, true);
    QPointer<QZWaitDialog> first = w.waitDialog();
    // An empty text is replaced by a default message.
    QCOMPARE(first->label()->text(), QStringLiteral("Please wait during execution..."));
    QVERIFY(first->cancelButton());
    QVERIFY(!first->messageArea());
    QVERIFY(!w.canceled);
    QTest::mouseClick(first->cancelButton(), Qt::LeftButton);
    QVERIFY(w.canceled);
    // Cancel sets the flag and changes the text, but the dialog stays until it is closed or
    // replaced.
    QCOMPARE(first->label()->text(), QStringLiteral("Execution canceled"));
    // A second call replaces the dialog and clears the flag.
    w.showWaitDialog(QStringLiteral("again"), true, true);
    QVERIFY(!first);
    QVERIFY(!w.canceled);
    QVERIFY(w.waitDialog()->messageArea());
    w.closeWaitDialog();
}

void TestQZWizard::generateNodeName_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");
    // Node paths below the scope "Test"; "=name" is a project object that is no node.
    QTest::newRow("nothing below") << QStringList() << "Test"
                                   << "Test";
    // Numbering starts at 2 and looks through the whole tree: "Test" is taken at the top and
    // "Test2" two levels down, so "Test3" is the first free name.
    QTest::newRow("Test and Test2 at any depth") << QStringList{"A/B/Test2", "Test", "A/C"} << "Test"
                                                 << "Test3";
    // "Test" is taken but "Test2" is not, so the existing "Test3" plays no part.
    QTest::newRow("only the candidate counts") << QStringList{"Test3", "Test"} << "Test"
                                               << "Test2";
    QTest::newRow("case counts") << QStringList{"test", "A/TEST"} << "Test"
                                 << "Test";
    QTest::newRow("the scope's own name does not count") << QStringList{"Other"} << "Test"
                                                         << "Test";
    QTest::newRow("objects that are no nodes do not count") << QStringList{"=Test", "A/=Test2"} << "Test"
                                                            << "Test";
    // Unit, Unit2, Unit3 and Unit4 are taken at different depths, so the first gap is Unit5, and
    // Unit6 beyond it does not matter.
    QTest::newRow("a long run") << QStringList{"Unit", "Unit2", "X/Unit3", "X/Y/Unit4", "Unit6"} << "Unit"
                                << "Unit5";
}

void TestQZWizard::generateNodeName()
{
    QFETCH(QStringList, nodes);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    TestWizard w;
    // The scope is called "Test" in each row, so a search that included the scope itself would
    // fail the rows that expect plain "Test".
    QZStTestNode scope(QStringLiteral("Test"), nullptr);
    for (const QString& path : nodes) {
        QZStData* parent = &scope;
        const QStringList steps = path.split(QLatin1Char('/'));
        for (int i = 0; i < steps.size(); ++i) {
            const QString step = steps.at(i);
            QZStData* found = nullptr;
            // Only the steps before the last look for an existing child, so "X/Unit3" and
            // "X/Y/Unit4" share one X. The last step always makes a new object.
            for (QZStData* c = parent->firstChild(); c && i + 1 < steps.size(); c = c->nextSibling())
                if (c->name() == step)
                    found = c;
            if (found) {
                parent = found;
            } else if (step.startsWith(QLatin1Char('='))) {
                // The mark is cut off, so "=Test" becomes a data object whose name is "Test" and
                // which differs from a node by type alone.
                auto* data = new QZStTestData(step.mid(1), QPixmap(), parent, nullptr);
                parent = data;
            } else {
                parent = new QZStTestNode(step, parent);
            }
        }
    }
    QCOMPARE(w.generateNodeName(base, &scope), expected);
    // Without a scope there is nothing to clash with, and the base name comes back unchanged.
    QCOMPARE(w.generateNodeName(base, nullptr), base);
}

void TestQZWizard::createDirectory_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("result");
    // The status tells apart what the bool cannot: 0 for a directory that was made, 2 for one that
    // was already there, 1 for failure.
    QTest::addColumn<int>("status");
    QTest::newRow("existing") << "" << false << true << 2;
    QTest::newRow("made with its parents") << "a/b/c" << false << true << 0;
    QTest::newRow("below a file, silent") << "file/sub" << true << false << 1;
    QTest::newRow("below a file, with the message") << "file/sub" << false << false << 1;
    QTest::newRow("a file itself") << "file" << true << false << 1;
}

void TestQZWizard::createDirectory()
{
    QFETCH(QString, relative);
    QFETCH(bool, silent);
    QFETCH(bool, result);
    QFETCH(int, status);
    // Each row runs the test function anew on the same _dir, so the blocking file is simply
    // written again.
    touch(_dir.filePath(QStringLiteral("file")));
    const QString dir = relative.isEmpty() ? _dir.path() : _dir.filePath(relative);
    // The answer is set up before the call, so that it is ready when the message box opens.
    ModalAnswer reply(ModalAnswer::clickButton(QMessageBox::Ok), 3000);
    int got = -1;
    QCOMPARE(QZWizard::createDirectory(dir, silent, &got), result);
    QCOMPARE(got, status);
    QCOMPARE(QFileInfo(dir).isDir(), result);
    // A message is due only when the call fails and is not silent. The comparison below also
    // proves that no box came up in the other rows.
    const bool asked = !result && !silent;
    if (asked)
        QTRY_VERIFY(reply.answered());
    QCOMPARE(reply.answered(), asked);
    if (asked) {
        QCOMPARE(reply.dialogText(), dir + QStringLiteral("\n\nUnable to create the directory for the project."));
        QCOMPARE(reply.dialogTitle(), QStringLiteral("Test Studio"));
    }
    // The status pointer may be null.
    QVERIFY(QZWizard::createDirectory(_dir.path(), true, nullptr));
}

void TestQZWizard::purgeNeverLeavesItsDirectory()
{
    // All of it in a temporary directory: the harness to purge, and beside it a sacrificial
    // directory that the harness's links point to.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString harness = root.filePath(QStringLiteral("harness"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(harness + QStringLiteral("/sub/deeper")));
    QVERIFY(QDir().mkpath(outside + QStringLiteral("/inner")));
    touch(outside + QStringLiteral("/canary"));
    touch(outside + QStringLiteral("/inner/canary"));
    touch(harness + QStringLiteral("/a.c"));
    touch(harness + QStringLiteral("/B.zut"));
    touch(harness + QStringLiteral("/sub/deeper/x.o"));
    // Each pair is the target, then the link. They cover a directory, a file, an ancestor, a
    // relative ".." and a target that does not exist. Following the ancestor link would lead the
    // purge back to the parent of the harness.
    const QList<QPair<QString, QString>> links = {
        {outside, harness + QStringLiteral("/to-outside")},
        {outside + QStringLiteral("/canary"), harness + QStringLiteral("/to-canary")},
        {root.path(), harness + QStringLiteral("/sub/to-ancestor")},
        {QStringLiteral(".."), harness + QStringLiteral("/sub/deeper/up")},
        {root.filePath(QStringLiteral("nothing")), harness + QStringLiteral("/dangling")},
    };
    for (const auto& l : links)
        QVERIFY(QFile::link(l.first, l.second));

    QVERIFY(QZWizard::purgeDirectory(harness));
    QVERIFY(!QFileInfo::exists(harness));
    // exists() follows links and is false for a dangling one, so the link itself is checked with
    // isSymLink().
    QVERIFY(!QFileInfo(harness + QStringLiteral("/dangling")).isSymLink());
    QVERIFY(QFileInfo(outside + QStringLiteral("/canary")).isFile());
    QVERIFY(QFileInfo(outside + QStringLiteral("/inner/canary")).isFile());
    QVERIFY(QFileInfo(root.path()).isDir());
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"outside"});

    // A path that is itself a link loses the link only.
    const QString link = root.filePath(QStringLiteral("link-to-outside"));
    QVERIFY(QFile::link(outside, link));
    QVERIFY(QZWizard::purgeDirectory(link));
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(outside + QStringLiteral("/canary")).isFile());
    QVERIFY(QFileInfo(outside + QStringLiteral("/inner/canary")).isFile());
}

void TestQZWizard::purgeLeavesHiddenEntries()
{
    QTemporaryDir root;
    const QString dir = root.filePath(QStringLiteral("harness"));
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/sub")));
    touch(dir + QStringLiteral("/.hidden"));
    touch(dir + QStringLiteral("/visible"));
    touch(dir + QStringLiteral("/sub/file"));
    // The visible file and the subdirectory go, but .hidden keeps the directory from being
    // removed, so the result is false.
    QVERIFY(!QZWizard::purgeDirectory(dir));
    QVERIFY(QFileInfo(dir + QStringLiteral("/.hidden")).isFile());
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{".hidden"});
    // A directory that does not exist is not "gone" by this call.
    QVERIFY(!QZWizard::purgeDirectory(root.filePath(QStringLiteral("missing"))));
    // A file that cannot go (its directory is read-only; root may still remove it) stops the
    // purge at once.
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("locked/in"))));
    touch(root.filePath(QStringLiteral("locked/in/f")));
    ::chmod(QFile::encodeName(root.filePath(QStringLiteral("locked/in"))).constData(), 0500);
    // Deleting a file needs write permission on its directory, which mode 0500 takes away. For
    // root access() still succeeds, so the expected result is measured here instead of assumed.
    const bool removable = ::access(QFile::encodeName(root.filePath(QStringLiteral("locked/in"))).constData(), W_OK) == 0;
    const bool purged = QZWizard::purgeDirectory(root.filePath(QStringLiteral("locked")));
    ::chmod(QFile::encodeName(root.filePath(QStringLiteral("locked/in"))).constData(), 0700);
    // The mode is back at 0700 before these checks, so a failing check cannot leave a locked
    // directory for QTemporaryDir to clear. For an ordinary user the purge fails and the file
    // stays; for root both turn round.
    QCOMPARE(purged, removable);
    QCOMPARE(QFileInfo::exists(root.filePath(QStringLiteral("locked/in/f"))), !removable);
}

void TestQZWizard::directoriesOfANode()
{
    QZStProject project;
    project.create(QStringLiteral("/p/q/P.gvp"));
    auto* unit = new QZStTestNode(QStringLiteral("Unit"), &project);
    // The project file /p/q/P.gvp gives the directory /p/q, to which "test" is added, and the
    // node's name follows for the output directory.
    QCOMPARE(QZWizard::intdirName(unit), QStringLiteral("/p/q/test"));
    QCOMPARE(QZWizard::outputDirName(unit), QStringLiteral("/p/q/test/Unit"));
    QVERIFY(QZWizard::intdirName(nullptr).isNull());
    QVERIFY(QZWizard::outputDirName(nullptr).isNull());
    // The two functions only work out paths; nothing is made on disk.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/p/q/test")));
}

void TestQZWizard::removeFromList()
{
    const QStringList a{"a"};
    const QStringList aba{"a", "b", "a"};
    // The first list says what to take out of the second. Both occurrences of "a" go, not just the
    // first.
    QCOMPARE(QZWizard::remove(a, aba), QStringList{"b"});
    QCOMPARE(QZWizard::remove(QStringList{"c"}, aba), aba);
    QVERIFY(QZWizard::remove(a, QStringList()).isEmpty());
    QCOMPARE(aba.size(), 3);
}

void TestQZWizard::locationIsTheFolderAndTheName()
{
    QZStProjectLocationWizard panel(nullptr, "panel");
    QCOMPARE(panel.name(), QStringLiteral("<Enter a project name>"));
    QCOMPARE(panel.locationItem->lineEdit()->text(), QDir::currentPath());
    // The label already combines both defaults before anything is entered, placeholder name
    // included.
    QCOMPARE(panel.directoryLabel->text(), QDir::currentPath() + QStringLiteral("/<Enter a project name>"));
    panel.setName(QStringLiteral("Demo"));
    panel.setLocation(QStringLiteral("/work/projects"));
    QCOMPARE(panel.location(), QStringLiteral("/work/projects/Demo"));
    QCOMPARE(panel.directoryLabel->text(), QStringLiteral("/work/projects/Demo"));
    // The keys are added after the existing text, so "Demo" becomes "Demo x", and the label must
    // follow typing as it follows setName().
    QTest::keyClicks(panel.nameEdit, QStringLiteral(" x"));
    QCOMPARE(panel.name(), QStringLiteral("Demo x"));
    QCOMPARE(panel.directoryLabel->text(), QStringLiteral("/work/projects/Demo x"));
    // Typing in the location updates the label too; a trailing separator is kept.
    panel.locationItem->lineEdit()->clear();
    QTest::keyClicks(panel.locationItem->lineEdit(), QStringLiteral("/w/"));
    // Location and name are always joined with a separator, so "/w/" and "Demo x" give "/w//Demo
    // x".
    QCOMPARE(panel.location(), QStringLiteral("/w//Demo x"));
    QCOMPARE(panel.directoryLabel->text(), QStringLiteral("/w//Demo x"));
    panel.setName(QString());
    // An empty name still gets its separator, so the location ends in two slashes.
    QCOMPARE(panel.location(), QStringLiteral("/w//"));
}

// The tests use widgets, so the main function made here has to create a QApplication before they
// run.
QTEST_MAIN(TestQZWizard)
#include "tst_qzwizard.moc"
