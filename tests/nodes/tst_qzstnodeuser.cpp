// External-command nodes: the command line reaches the program without a shell, the two
// redirections, the statuses, background commands, a command still running, and the element.

#include "modalanswer.h"
#include "qzproperty.h"
#include "qzstconfiguration.h"
#include "qzstdataundo.h"
#include "qzstnodegroup.h"
#include "qzstnodelibrary.h"
#include "qzstnodeuser.h"
#include "qzstproject.h"
#include "menuentries.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

class TestQZStNodeUser : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void argumentsWithoutShell_data();
    void argumentsWithoutShell();
    void redirections_data();
    void redirections();
    void statuses_data();
    void statuses();
    void backgroundLetsTheNextSiblingStart();
    void commandStillRunning();
    void alwaysRunByItsParent();
    void elementRoundTrip();
    void menu();
    void redirectionProperties();
    void paste_data();
    void paste();

private:
    QZStNodeUser* command(const QString& line, QZStData* parent, QZStData* after = nullptr);
    // The path is fixed at build time by a macro. The tests put it unquoted at the head of a
    // command line that is split at blanks, so it has to be free of blanks itself.
    static QString helper() { return QStringLiteral(GRAVIK_HELPER_CHILDHELPER); }
};

QZStNodeUser* TestQZStNodeUser::command(const QString& line, QZStData* parent, QZStData* after)
{
    auto* u = new QZStNodeUser(QStringLiteral("Cmd"), parent, after);
    // The command line is a property of the configuration, not a member of the node, so it is set
    // on the configuration that is current at this moment.
    u->currentConfiguration()->setProperty(QStringLiteral("userCommandLine"), line);
    return u;
}

void TestQZStNodeUser::init()
{
    openProject(QStringLiteral("proj"));
}

void TestQZStNodeUser::cleanup()
{
    closeProject();
}

void TestQZStNodeUser::argumentsWithoutShell_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("quoted words") << "'a b' f" << QStringList{"a b", "f"};
    QTest::newRow("double quotes") << "\"it's\" x" << QStringList{"it's", "x"};
    // A shell would create a file, run a program and expand the star here; the node must hand over
    // seven plain words instead.
    QTest::newRow("shell syntax stays plain") << "; > out `id` | && *"
                                              << QStringList{";", ">", "out", "`id`", "|", "&&", "*"};
}

// As `grep 'a b' f` would get them: each argument as the program sees it.
void TestQZStNodeUser::argumentsWithoutShell()
{
    QFETCH(QString, arguments);
    QFETCH(QStringList, expected);
    // The dash marks where the echoed arguments begin: for 'a b' f the console has to show "-", "a
    // b" and "f" on three lines, which tells one argument holding a blank from two arguments.
    auto* u = command(helper() + QStringLiteral(" args - ") + arguments, _project);
    QCOMPARE(u->commandLine(), (QStringList{helper(), "args", "-"} + expected));
    // The call goes by name through the meta-object, so the slot need not be public. A renamed
    // slot still compiles and shows up as a timeout below.
    QMetaObject::invokeMethod(u, "execute");
    QTRY_VERIFY_WITH_TIMEOUT(u->executionResult() == 0, 10000);
    // Console text is polled on its own, since the result turning 0 does not by itself prove that
    // the output has been shown.
    QTRY_VERIFY2(_studio->consoleText().contains(QStringLiteral("-\n") + expected.join(QLatin1Char('\n'))),
                 qPrintable(_studio->consoleText()));
    // Had a shell seen "> out", the file would now exist in the project directory.
    QVERIFY(!QFile::exists(_projectDir + QStringLiteral("/out")));
    // The environment file lives as long as the command: commandStillRunning() sees it during the
    // run, and it has to be gone after the end.
    QVERIFY(!QFile::exists(u->environmentFileName()));
}

void TestQZStNodeUser::redirections_data()
{
    QTest::addColumn<bool>("out");
    QTest::addColumn<bool>("err");
    QTest::newRow("both") << true << true;
    QTest::newRow("errors only") << false << true;
    QTest::newRow("output only") << true << false;
    QTest::newRow("none") << false << false;
}

void TestQZStNodeUser::redirections()
{
    QFETCH(bool, out);
    QFETCH(bool, err);
    // The helper takes its arguments as steps: it prints one word to standard output, one to
    // standard error, then "end" to standard output.
    auto* u = command(helper() + QStringLiteral(" out to-stdout err to-stderr out end"), _project);
    u->setCatchStdout(out);
    u->setCatchStderr(err);
    QMetaObject::invokeMethod(u, "execute");
    QTRY_VERIFY_WITH_TIMEOUT(u->executionResult() == 0, 10000);
    // With a redirection off the test expects text to be missing, which cannot be polled for, so
    // late output gets a short time to arrive.
    QTest::qWait(50);
    const QString text = _studio->consoleText();
    // Comparing with the flag checks both directions: text must appear when caught and must stay
    // away when not.
    QCOMPARE(text.contains(QStringLiteral("to-stdout")), out);
    QCOMPARE(text.contains(QStringLiteral("to-stderr")), err);
}

void TestQZStNodeUser::statuses_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("exit 0") << helper() + " exit 0" << 0 << QString();
    // The program's own exit code is not passed on: 3 becomes the result 1, the same as for a
    // command that cannot start.
    QTest::newRow("exit 3") << helper() + " exit 3" << 1 << QString();
    QTest::newRow("cannot start") << "/nonexistent/prog a" << 1 << "/nonexistent/prog: unable to start the command";
    // Blanks alone leave nothing to start. The result 5 is not a failure, so the sibling after it
    // still runs and the group does not end with 1.
    QTest::newRow("empty") << "   " << 5 << QString();
}

// A failing command stops a plain parent's chain (a library's): the sibling after it does not
// run.
void TestQZStNodeUser::statuses()
{
    QFETCH(QString, line);
    QFETCH(int, status);
    QFETCH(QString, message);
    // The library's own step is made to succeed, so the group's result depends on the command
    // under test.
    writeControl({{"*", QJsonObject{{"exit", 0}}}});
    auto* group = new QZStNodeLibrary(QStringLiteral("G"), _project, nullptr);
    auto* u = command(line, group);
    auto* after = command(helper() + QStringLiteral(" out after-ran"), group, u);
    group->setForceRebuild(true);
    buildAndWait(group);
    // Results are compared once the group has left the chain; before that the sibling might simply
    // not have had its turn.
    QTRY_VERIFY_WITH_TIMEOUT(!group->isInChain(), 10000);
    QCOMPARE(u->executionResult(), status);
    if (!message.isEmpty())
        QVERIFY2(_studio->consoleText().contains(message), qPrintable(_studio->consoleText()));
    // For "exit 3" the status is 1, so the right side is false and the sibling must not have
    // reached 0. For "exit 0" and the blank line it must have.
    QCOMPARE(after->executionResult() == 0, status != 1);
    QCOMPARE(group->executionResult() == 1, status == 1);
}

void TestQZStNodeUser::backgroundLetsTheNextSiblingStart()
{
    auto* group = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    // The 700 ms have to outlast the whole run of the next command, or the check for result 3
    // below would come too late.
    auto* slow = command(helper() + QStringLiteral(" sleep 700 out slow-ended"), group);
    slow->setBackground(true);
    auto* next = command(helper() + QStringLiteral(" out next-ran"), group, slow);
    QSignalSpy finished(group, &QZStNode::buildExecuteFinished);
    group->setForceRebuild(true);
    // build() is called without waiting, because the state in the middle of the run is what the
    // test looks at.
    group->build();
    QTRY_VERIFY_WITH_TIMEOUT(next->executionResult() == 0, 10000);
    QCOMPARE(slow->executionResult(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(slow->executionResult() == 0, 10000);
    const QString text = _studio->consoleText();
    // The place in the console text shows the order of arrival: the sibling printed before the
    // slow command woke up.
    QVERIFY(text.indexOf(QStringLiteral("next-ran")) < text.indexOf(QStringLiteral("slow-ended")));
}

// A background command below a node that is built and then executed (a library, its script
// told to succeed at once): the execution finds the command still running and starts nothing;
// one process, one file.
void TestQZStNodeUser::commandStillRunning()
{
    writeControl({{"*", QJsonObject{{"exit", 0}}}});
    auto* group = new QZStNodeLibrary(QStringLiteral("G"), _project, nullptr);
    group->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x1F);
    // The sleep must be longer than the group's build and execution together, so that the command
    // is still running when the group leaves the chain.
    auto* u = command(helper() + QStringLiteral(" sleep 1500 out ended"), group);
    u->setBackground(true);
    group->setForceRebuild(true);
    QSignalSpy finished(group, &QZStNode::buildExecuteFinished);
    group->build();
    // A background command does not hold its parent: the chain ends here while the command still
    // has the result 3.
    QTRY_VERIFY_WITH_TIMEOUT(!group->isInChain(), 10000);
    QCOMPARE(u->executionResult(), 3);
    QVERIFY(QFile::exists(u->environmentFileName()));
    // The build started the command and the execution met it running, hence one message, which
    // begins with the node's name.
    QCOMPARE(_studio->consoleText().count(QStringLiteral("Cmd: the command is still running")), 1);
    QTRY_VERIFY_WITH_TIMEOUT(u->executionResult() == 0, 10000);
    // A second start would have printed the word twice.
    QCOMPARE(_studio->consoleText().count(QStringLiteral("ended")), 1);
    QVERIFY(!QFile::exists(u->environmentFileName()));
}

// The parent runs it every time; it never asks for a rebuild itself.
void TestQZStNodeUser::alwaysRunByItsParent()
{
    auto* group = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    auto* u = command(helper() + QStringLiteral(" out ran-once"), group);
    // The node reports no need for a rebuild, so a parent must not rely on mustRebuilt() to decide
    // whether to run it.
    QVERIFY(!u->mustRebuilt());
    QCOMPARE(u->settingsMask(), 0x2000u);
    group->setForceRebuild(true);
    buildAndWait(group);
    QTRY_VERIFY(_studio->consoleText().count(QStringLiteral("ran-once")) == 1);
    group->setForceRebuild(true);
    buildAndWait(group);
    QTRY_VERIFY(_studio->consoleText().count(QStringLiteral("ran-once")) == 1);
}

void TestQZStNodeUser::elementRoundTrip()
{
    auto* u = command(QStringLiteral("true"), _project);
    u->setCatchStdout(false);
    // The inner command gives the element a nested part, so the child list is written and read
    // back too.
    new QZStNodeUser(QStringLiteral("Inner"), u, nullptr);
    const QString text = u->toString();
    QVERIFY(text.contains(QStringLiteral("<redirect_stdout>false</redirect_stdout>\n")));
    QVERIFY(text.contains(QStringLiteral("<redirect_stderr>true</redirect_stderr>\n")));
    QVERIFY(text.contains(QStringLiteral("<user_child>\n    <user>\n")));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    // The copy is built from the element without a parent, so the test owns it and deletes it
    // through the pointer.
    std::unique_ptr<QZStNodeUser> back(new QZStNodeUser(doc.documentElement(), 1, nullptr, nullptr));
    QVERIFY(!back->catchStdout());
    QVERIFY(back->catchStderr());
    QCOMPARE(back->children().size(), 1);
    // A command is accepted as a child of a command; the project is not.
    QVERIFY(back->acceptDrop(back->children().first()));
    QVERIFY(!back->acceptDrop(_project));

    // The error text is static and shared by all nodes. It is cleared so that the message found
    // below comes from this reading.
    QZStData::_lastErrorString.clear();
    QVERIFY(doc.setContent(QStringLiteral("<user><node><data><name>U</name></data></node></user>")));
    // A missing redirection tag is reported but does not stop the reading: the flag falls back to
    // true.
    std::unique_ptr<QZStNodeUser> bare(new QZStNodeUser(doc.documentElement(), 1, nullptr, nullptr));
    QVERIFY(bare->catchStdout());
    QVERIFY(QZStData::_lastErrorString.contains(QStringLiteral("Unable to find tag redirect_stdout\n")));
}

// The whole entry list; while the command runs only "Stop" is enabled of the run entries.
void TestQZStNodeUser::menu()
{
    auto* first = command(helper() + QStringLiteral(" sleep 1000"), _project);
    // A second command after the first gives it a place to move down to, while nothing stands
    // before it to move up past.
    command(QStringLiteral("true"), _project, first);
    std::unique_ptr<QMenu> m(first->popupMenu(nullptr));
    QVERIFY(m);
    // The list is compared whole, separators and mnemonic marks included, so a new or moved entry
    // has to be entered here as well.
    QCOMPARE(menuTexts(m.get()),
             (QStringList{"&Build", "&Rebuild", "&Clean", "-", "&Execute External Command", "Stop Cmd", "-",
                          "&Settings...", "-", "&Add Child", "A&ppend", "Move &Up", "Move &Down", "-",
                          "Delete", "-", "Proper&ties"}));
    QVERIFY(!menuEntry(m.get(), QStringLiteral("Move &Up"))->isEnabled());
    QVERIFY(menuEntry(m.get(), QStringLiteral("Move &Down"))->isEnabled());
    QVERIFY(!menuEntry(m.get(), QStringLiteral("Stop Cmd"))->isEnabled());
    QCOMPARE(menuTexts(menuEntry(m.get(), QStringLiteral("&Add Child"))->menu()),
             (QStringList{"Files...", "-", "External command..."}));
    QMetaObject::invokeMethod(first, "execute");
    QTRY_VERIFY_WITH_TIMEOUT(first->executionResult() == 3, 10000);
    // The menu is asked for again while the command runs, to see the entry states of that moment;
    // the caller owns it, and reset() deletes the earlier one.
    m.reset(first->popupMenu(nullptr));
    for (const char* text : {"&Build", "&Rebuild", "&Clean", "&Execute External Command", "&Add Child", "A&ppend"})
        QVERIFY2(!menuEntry(m.get(), QString::fromLatin1(text))->isEnabled(), text);
    QVERIFY(menuEntry(m.get(), QStringLiteral("Stop Cmd"))->isEnabled());
    // Waiting for the end leaves no process running when cleanup() closes the project.
    QTRY_VERIFY_WITH_TIMEOUT(first->executionResult() == 0, 10000);
}


// Both redirections are bound properties: an edit reaches the next run, a reset clears the flag.
void TestQZStNodeUser::redirectionProperties()
{
    auto* u = command(helper() + QStringLiteral(" out to-stdout err to-stderr out end"), _project);
    std::unique_ptr<QZPropertyGroup> group(u->propertyGroup());
    const int n = group->count();
    QVERIFY(n >= 2);
    // The two redirections are taken by position as the last two properties. A property added
    // behind them breaks this, and the name checks below would show it.
    QZProperty* out = group->children().at(n - 2);
    QZProperty* err = group->children().at(n - 1);
    QCOMPARE(out->name(), QStringLiteral("catchStdout"));
    QCOMPARE(out->label(), QStringLiteral("Redirect Output"));
    QCOMPARE(err->name(), QStringLiteral("catchStderr"));
    QCOMPARE(err->label(), QStringLiteral("Redirect Errors"));
    QVERIFY(group->property(QStringLiteral("name")));
    // The flags read as the integers 1 and 0, although a boolean is accepted when setting.
    QCOMPARE(out->value(), QVariant(1));
    QVERIFY(!out->isOverriden());
    QVERIFY(out->isResetable());

    // The edit goes straight to the node, with no separate apply step, and marks this property
    // alone as overridden.
    out->setValue(QVariant(false));
    QVERIFY(!u->catchStdout());
    QCOMPARE(out->value(), QVariant(0));
    QVERIFY(out->isOverriden());
    QVERIFY(!err->isOverriden());
    QMetaObject::invokeMethod(u, "execute");
    QTRY_VERIFY_WITH_TIMEOUT(u->executionResult() == 0, 10000);
    QTest::qWait(50);
    QVERIFY(!_studio->consoleText().contains(QStringLiteral("to-stdout")));
    QVERIFY(_studio->consoleText().contains(QStringLiteral("to-stderr")));

    // The reset takes away the overridden mark but leaves the value: the copy read back below
    // still has its output redirection off.
    out->reset();
    QVERIFY(!out->isOverriden());
    // The edited value is written and read back.
    QDomDocument doc;
    QVERIFY(doc.setContent(u->toString()));
    std::unique_ptr<QZStNodeUser> back(new QZStNodeUser(doc.documentElement(), 1, nullptr, nullptr));
    QVERIFY(!back->catchStdout());
}

void TestQZStNodeUser::paste_data()
{
    QTest::addColumn<bool>("isCommand");
    QTest::newRow("an external command becomes the first child") << true;
    QTest::newRow("a group is refused") << false;
}

void TestQZStNodeUser::paste()
{
    QFETCH(bool, isCommand);
    auto* u = command(QStringLiteral("true"), _project);
    auto* old = new QZStNodeUser(QStringLiteral("Old"), u, nullptr);
    // Both branches are cast to the base class because the conditional operator needs one common
    // type.
    QZStNode* source = isCommand ? static_cast<QZStNode*>(new QZStNodeUser(QStringLiteral("Copied"), _project, u))
                               : static_cast<QZStNode*>(new QZStNodeGroup(QStringLiteral("Copied"), _project, u));
    source->copy();
    // Earlier undo steps are dropped, so whatever is available afterwards was recorded by the
    // paste.
    QZStData::undoManager()->clear();
    // The answer has to be in place before paste(), since a modal box holds that call until its
    // button is clicked.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok), isCommand ? 1000 : 10000);
    u->paste();
    QCOMPARE(answer.answered(), !isCommand);
    if (!isCommand) {
        QCOMPARE(answer.dialogText(), QStringLiteral("Unable to paste the clipboard's content here"));
        QCOMPARE(u->children().size(), 1);
        // A refused paste leaves neither a child nor an undo step behind.
        QVERIFY(!QZStData::isUndoAvailable());
        return;
    }
    QCOMPARE(u->children().size(), 2);
    QZStData* pasted = u->firstChild();
    QVERIFY(qobject_cast<QZStNodeUser*>(pasted));
    QCOMPARE(pasted->name(), QStringLiteral("Copied"));
    // The pasted node gets an identifier of its own, as the source is still in the same project.
    QVERIFY(pasted->quid() != source->quid());
    QCOMPARE(pasted->nextSibling(), static_cast<QZStData*>(old));
    QVERIFY(QZStData::isUndoAvailable());
    // One undo step takes back the whole paste, leaving the child that was there before.
    QZStData::undo();
    QCOMPARE(u->children().size(), 1);
}

// Menus and message boxes are used, so the test needs the full application object and not just an
// event loop.
QTEST_MAIN(TestQZStNodeUser)
#include "tst_qzstnodeuser.moc"
