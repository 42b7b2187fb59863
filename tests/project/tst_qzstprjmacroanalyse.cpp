// Project values of the macro language: keywords from an object, its project, a list item and
// the host; @@PROMPT with and without a dialog.

#include "modalanswer.h"
#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstprjmacroanalyse.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "teststudio.h"

#include <QInputDialog>
#include <QTreeWidgetItem>
#include <QtTest>

#include <memory>

// An object of the tree that is not a node, for keywords that need no build settings and for the
// answer to those that do.
class Leaf : public QZStTestData
{
    Q_OBJECT
public:
    Leaf(const QString& name, QZStData* parent) : QZStTestData(name, QPixmap(), parent, nullptr) {}

    QStringList vcsItems() override { return items; }

    // Read at the time of the call, so a test may fill it after the object was made.
    QStringList items;
};

class TestQZStPrjMacroAnalyse : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void objectValues_data();
    void objectValues();
    void nodeValues_data();
    void nodeValues();
    void nodeWithoutConfiguration();
    void listItemValues_data();
    void listItemValues();
    void withoutHost();
    void promptAsksWithCaption();
    void promptCancelled();
    void promptInBatchModeOpensNoDialog();
    void errorsGoToSecondConsole();

private:
    // A new host for each test, so console text found in a test was written during that test.
    // Being declared first, it is also destroyed after the project.
    std::unique_ptr<TestStudio> _studio;
    std::unique_ptr<QZStProject> _project;
    Leaf* _leaf = nullptr;
};

void TestQZStPrjMacroAnalyse::init()
{
    _studio = std::make_unique<TestStudio>();
    QZStData::initialize(_studio.get(), nullptr);
    QZStProject::setModeBatch(false);
    _project = std::make_unique<QZStProject>();
    // The expected values are parts of this path: the directory is /home/u/p, the name demo.gvp.
    _project->create(QStringLiteral("/home/u/p/demo.gvp"));
    _leaf = new Leaf(QStringLiteral("Leaf"), _project.get());
}

void TestQZStPrjMacroAnalyse::cleanup()
{
    // The project goes while its host is still there. QZStData then drops its pointer before the
    // host itself is destroyed, so it is not left pointing at a dead object.
    _project.reset();
    QZStProject::setModeBatch(false);
    QZStData::initialize(nullptr, nullptr);
    _studio.reset();
}

void TestQZStPrjMacroAnalyse::objectValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("vcs");
    QTest::addColumn<QString>("expected");

    QTest::newRow("project dir") << "$$PRJDIR/src" << QStringList() << "/home/u/p/src";
    QTest::newRow("project name") << "$$PRJNAME" << QStringList() << "demo.gvp";
    QTest::newRow("project path") << "$$PRJPATH" << QStringList() << "/home/u/p/demo.gvp";
    QTest::newRow("node name") << "x $$NODENAME y" << QStringList() << "x Leaf y";
    // Every item is put in quotes and followed by a space, the last one too, so the expected text
    // ends with a space.
    QTest::newRow("vcs items") << "$$VCSITEMS" << QStringList{"a.c", "b.c"} << "\"a.c\" \"b.c\" ";
    QTest::newRow("no vcs items") << "[$$VCSITEMS]" << QStringList() << "[]";
    QTest::newRow("vcs dir") << "[$$VCSDIR]" << QStringList() << "[]";
    QTest::newRow("perl") << "$$PERL x" << QStringList() << "perllauncher x";
    // A build setting asked of an object that is no node becomes empty text. The brackets show
    // that the keyword was replaced and the text around it kept.
    QTest::newRow("setting of a non-node") << "[$$CFLAGS]" << QStringList() << "[]";
}

void TestQZStPrjMacroAnalyse::objectValues()
{
    QFETCH(QString, text);
    QFETCH(QStringList, vcs);
    QFETCH(QString, expected);

    _leaf->items = vcs;
    QZStPrjMacroAnalyse macro(_leaf);
    QCOMPARE(macro.analyse(text, QString(), nullptr), expected);
}

void TestQZStPrjMacroAnalyse::nodeValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("includes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("cflags") << "cc $$CFLAGS" << QStringList() << "cc -O2 -g";
    // The text in front of the keyword is repeated for each directory: "-I" with inc and ../common
    // gives "-Iinc -I../common". With an empty list it stays once, as a bare "-I".
    QTest::newRow("includes") << "-I$$CPPINCLUDES" << QStringList{"inc", "../common"} << "-Iinc -I../common";
    QTest::newRow("no includes") << "-I$$CPPINCLUDES" << QStringList() << "-I";
    QTest::newRow("objects") << "$$OBJECTS" << QStringList() << "/home/u/p/a.o /home/u/p/b.o";
    QTest::newRow("target dir") << "$$TARGETDIR" << QStringList() << "@targetsHostDemo";
    QTest::newRow("trace file") << "$$ZDF" << QStringList() << "/home/u/p/run.zdf";
    QTest::newRow("report dir") << "$$REPORTDIR:$$OUTDIR" << QStringList() << "rep:int";
}

void TestQZStPrjMacroAnalyse::nodeValues()
{
    QFETCH(QString, text);
    QFETCH(QStringList, includes);
    QFETCH(QString, expected);

    // The configuration has to exist and be current before the node is asked for it; otherwise
    // there is nothing to set the properties on.
    _project->addConfiguration(QStringLiteral("Debug"));
    _project->setCurrentConfiguration(QStringLiteral("Debug"));
    auto* node = new QZStTestNode(QStringLiteral("N"), _project.get());
    QZStConfiguration* c = node->currentConfiguration();
    QVERIFY(c);
    c->setProperty(QStringLiteral("cflags"), QStringLiteral("-O2 -g"));
    c->setProperty(QStringLiteral("ge_incdir"), includes);
    c->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostDemo"));
    c->setProperty(QStringLiteral("kxt_zdf_name"), QStringLiteral("run"));
    c->setProperty(QStringLiteral("outdir"), QStringLiteral("rep"));
    c->setProperty(QStringLiteral("intdir"), QStringLiteral("int"));
    node->addOutFileName(QStringLiteral("OBJ"), {QStringLiteral("a.o"), QStringLiteral("b.o")});

    // QtTest calls the data function before init(), when there is no host yet, so the row carries
    // a mark that is replaced here. "@targetsHostDemo" becomes the target directory, a separator
    // and HostDemo.
    expected.replace(QStringLiteral("@targets"), _studio->targetDirectory + QDir::separator());
    QZStPrjMacroAnalyse macro(node);
    QCOMPARE(macro.analyse(text, QString(), nullptr), expected);
}

void TestQZStPrjMacroAnalyse::nodeWithoutConfiguration()
{
    auto* node = new QZStTestNode(QStringLiteral("N"), _project.get());
    QVERIFY(!node->currentConfiguration());
    QZStPrjMacroAnalyse macro(node);
    // Settings are empty without a configuration, but the trace file still has its fixed name,
    // with no directory even though the node belongs to a project.
    QCOMPARE(macro.analyse(QStringLiteral("[$$CFLAGS][$$CPPINCLUDES]$$ZDF"), QString(), nullptr),
             QStringLiteral("[][]tracer.zdf"));
}

void TestQZStPrjMacroAnalyse::listItemValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The name is the item's first column; "second" must not appear. An item has no project, so
    // the project directory is empty, while the values that come from the host still work.
    QTest::newRow("node name") << "$$NODENAME" << "Item text";
    QTest::newRow("project dir") << "[$$PRJDIR]" << "[]";
    QTest::newRow("perl") << "$$PERL" << "perllauncher";
    QTest::newRow("bin dir") << "$$BINDIR" << "@bin";
}

void TestQZStPrjMacroAnalyse::listItemValues()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    expected.replace(QStringLiteral("@bin"), _studio->binaryDirectory);
    QTreeWidgetItem item(QStringList{"Item text", "second"});
    QZStPrjMacroAnalyse macro(&item);
    QCOMPARE(macro.analyse(text, QString(), nullptr), expected);
}

void TestQZStPrjMacroAnalyse::withoutHost()
{
    // From here on the host's directories are empty text, while values from the project are still
    // found.
    QZStData::initialize(nullptr, nullptr);
    QZStPrjMacroAnalyse macro(_leaf);
    QCOMPARE(macro.analyse(QStringLiteral("[$$BINDIR][$$TARGETDIR]$$PRJDIR"), QString(), nullptr),
             QStringLiteral("[][]/home/u/p"));
    // Without a parent there is no project either, and the object's own name is all that remains.
    Leaf loose(QStringLiteral("Loose"), nullptr);
    QZStPrjMacroAnalyse looseMacro(&loose);
    QCOMPARE(looseMacro.analyse(QStringLiteral("[$$PRJDIR]$$NODENAME"), QString(), nullptr), QStringLiteral("[]Loose"));
}

void TestQZStPrjMacroAnalyse::promptAsksWithCaption()
{
    QZStPrjMacroAnalyse macro(_leaf);
    QString title;
    QString label;
    // Set up before analyse(), which does not return until the dialog is closed. The QVERIFY
    // inside leaves just this function, so the checks after the call are still needed.
    ModalAnswer answer([&](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        label = dialog->labelText();
        dialog->setTextValue(QStringLiteral("board"));
        dialog->accept();
    });
    // The caption becomes the dialog's title, the quoted argument without its quotes the label,
    // and the typed text takes the place of the whole prompt.
    QCOMPARE(macro.analyse(QStringLiteral("-t @@PROMPT('Enter the target')"), QStringLiteral("Prompt Dialog"), nullptr),
             QStringLiteral("-t board"));
    QVERIFY(answer.answered());
    QCOMPARE(title, QStringLiteral("Prompt Dialog"));
    QCOMPARE(label, QStringLiteral("Enter the target"));

    // A null caption asks nothing.
    ModalAnswer none(ModalAnswer::accept(), 300);
    QCOMPARE(macro.analyse(QStringLiteral("[@@PROMPT('x')]"), QString(), nullptr), QStringLiteral("[]"));
    QTest::qWait(400);
    QVERIFY(!none.answered());
}

void TestQZStPrjMacroAnalyse::promptCancelled()
{
    QZStPrjMacroAnalyse macro(_leaf);
    ModalAnswer answer(ModalAnswer::reject());
    // A cancelled prompt becomes empty text and the rest of the line is kept.
    QCOMPARE(macro.analyse(QStringLiteral("[@@PROMPT('Enter the target')]"), QStringLiteral("Prompt Dialog"), nullptr),
             QStringLiteral("[]"));
    QVERIFY(answer.answered());
}

void TestQZStPrjMacroAnalyse::promptInBatchModeOpensNoDialog()
{
    // Set after init(), which turns batch mode off. The call below passes a caption, so it is the
    // mode alone that holds the dialog back.
    QZStProject::setModeBatch(true);
    QZStPrjMacroAnalyse macro(_leaf);
    ModalAnswer answer(ModalAnswer::accept(), 300);
    QCOMPARE(macro.analyse(QStringLiteral("[@@PROMPT('Enter the target')]"), QStringLiteral("Prompt Dialog"), nullptr),
             QStringLiteral("[]"));
    QTest::qWait(400);
    QVERIFY(!answer.answered());
    // The question is written to the console, so a batch run shows which prompt was left
    // unanswered.
    QVERIFY(_studio->consoleText().contains(QStringLiteral("@@PROMPT(Enter the target): no dialog in batch mode")));
}

void TestQZStPrjMacroAnalyse::errorsGoToSecondConsole()
{
    QZStPrjMacroAnalyse macro(_leaf);
    macro.analyse(QStringLiteral("x $$NOSUCH y"), QStringLiteral("Caption"), nullptr);
    // Errors of the analysis are looked for in the second console, apart from the batch mode
    // message, which goes to the first.
    const QString text = _studio->console2Text();
    QVERIFY2(text.contains(QStringLiteral("NOSUCH")), qPrintable(text));
}

// Both classes with Q_OBJECT are defined above, and their moc output comes in through the include
// that follows.
QTEST_MAIN(TestQZStPrjMacroAnalyse)
#include "tst_qzstprjmacroanalyse.moc"
