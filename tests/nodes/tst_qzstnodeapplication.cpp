// Application and library nodes: a real C build through the nodes (compile, archive, link, run,
// verdict), the environment lines of both kinds, the preparation before the children, and the
// elements.

#include "qzstconfiguration.h"
#include "qzstnodeapplication.h"
#include "qzstnodegroup.h"
#include "qzstnodelibrary.h"
#include "qzstnodelink.h"
#include "qzstfile.h"
#include "qzstnodesource.h"
#include "qzstnodetestscript.h"
#include "qzstnodeuser.h"
#include "qzstproject.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

class TestQZStNodeApplication : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buildAndRunThroughTheNodes();
    void failingTestGivesStatusSix();
    void compileErrorStopsTheChain();
    void elementsRoundTrip();
    void libraryTestProgramLines_data();
    void libraryTestProgramLines();
    void libraryWithoutConfiguration();
    void applicationResultLists_data();
    void applicationResultLists();
    void environmentLists();
    void changeShowsInNextWrite_data();
    void changeShowsInNextWrite();
    void preparation_data();
    void preparation();
    void stoppedPreparation();
    void javaAlwaysRebuilds();

private:
    // Looked up at each call, because the project can switch to another configuration, as
    // changeShowsInNextWrite() does.
    QZStConfiguration* conf() { return _project->currentConfiguration(); }
    void writeSource(const QString& path, const QByteArray& text);
    // Demo > Lib (lib.c) and App (main.c, a link to Lib, an external command listing the
    // library's symbols).
    void makeTree();
    QString envText(QZStNode* n);
    // An application below which every list of its environment has odd entries: paths with
    // ".", "..", doubled and trailing slashes, quotes, backslashes, a macro, absolute ones and
    // repeats, nodes excluded, reporting only and linked.
    void makeOddTree();
    // The list lines of the environment, the project directory written "<dir>" and its parent
    // "<up>".
    QString listLines(QZStNode* n);

    // makeTree() sets all three, makeOddTree() only _app; the tests that make their nodes
    // themselves leave them null.
    QZStNodeGroup* _top = nullptr;
    QZStNodeLibrary* _lib = nullptr;
    QZStNodeApplication* _app = nullptr;
};

namespace {

// With BUG defined twice(2) gives 2 and not 4. The main program below prints the value and returns
// 1 for a wrong one, so a compiler flag of the library alone decides the verdict of the
// application.
const QByteArray kLib = "int twice(int x)\n{\n#ifdef BUG\n    return x;\n#else\n    return 2 * x;\n#endif\n}\n";
const QByteArray kMain = "#include <stdio.h>\nint twice(int x);\n"
                         "int main(void) { printf(\"twice(2) = %d\\n\", twice(2)); return twice(2) == 4 ? 0 : 1; }\n";

} // namespace

void TestQZStNodeApplication::init()
{
    openProject(QStringLiteral("proj"));
    QZStConfiguration* c = conf();
    c->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    // An empty extension makes the program plain "obj/App", while "a" makes the library
    // "obj/Lib.a"; the build tests look for these exact names.
    c->setProperty(QStringLiteral("binaryExt"), QString());
    c->setProperty(QStringLiteral("libraryStaticExt"), QStringLiteral("a"));
    c->setProperty(QStringLiteral("libraryDynamicExt"), QStringLiteral("so"));
    c->setProperty(QStringLiteral("generationFormat"), QStringLiteral("LIB"));
    c->setProperty(QStringLiteral("testProgram"), QStringLiteral("<default>"));
    // The base value for the tests: applicationResultLists() and makeOddTree() add 0x200 and 0x800
    // to it for the coverage and memory lists, and preparation() takes 0x30 away.
    c->setProperty(QStringLiteral("executionFlag"), 0x3F);
    _top = nullptr;
    _lib = nullptr;
    _app = nullptr;
}

void TestQZStNodeApplication::cleanup()
{
    closeProject();
}

void TestQZStNodeApplication::writeSource(const QString& path, const QByteArray& text)
{
    // The path is relative to the project directory, and missing directories are made. A QVERIFY
    // that fails in here returns from this helper only; the calling test is marked as failed but
    // goes on.
    const QString full = _projectDir + QLatin1Char('/') + path;
    QVERIFY(QDir().mkpath(QFileInfo(full).path()));
    QFile f(full);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// The last constructor argument is the sibling a node is placed after. The library stands before
// the application because the link and the nm command both need obj/Lib.a to be there, and App's
// children are main.c, the link and the command, in this order.
void TestQZStNodeApplication::makeTree()
{
    writeSource(QStringLiteral("src/lib.c"), kLib);
    writeSource(QStringLiteral("src/main.c"), kMain);
    _top = new QZStNodeGroup(QStringLiteral("Demo"), _project, nullptr);
    _lib = new QZStNodeLibrary(QStringLiteral("Lib"), _top, nullptr);
    new QZStNodeSource(_project->addFile(QStringLiteral("./src/lib.c")), _lib, nullptr);
    _app = new QZStNodeApplication(QStringLiteral("App"), _top, _lib);
    auto* main = new QZStNodeSource(_project->addFile(QStringLiteral("./src/main.c")), _app, nullptr);
    auto* link = new QZStNodeLink(_lib, _app, main);
    auto* symbols = new QZStNodeUser(QStringLiteral("Symbols"), _app, link);
    // The path is written out, so it must agree with "intdir" and "libraryStaticExt" as init()
    // sets them.
    symbols->currentConfiguration()->setProperty(QStringLiteral("userCommandLine"),
                                                 QStringLiteral("nm --defined-only obj/Lib.a"));
}

// Writes the environment as the node would for a script, but into a string; flush() makes sure
// that nothing is left in the stream when the text is returned.
QString TestQZStNodeApplication::envText(QZStNode* n)
{
    QString text;
    QTextStream stream(&text);
    n->generateEnv(stream);
    stream.flush();
    return text;
}

void TestQZStNodeApplication::buildAndRunThroughTheNodes()
{
    makeTree();
    buildAndWait(_top);
    const QString console = _studio->consoleText();
    // The console goes into the failure message, since the result alone doesn't tell which step
    // failed.
    QVERIFY2(_top->executionResult() == 0, qPrintable(console));
    QCOMPARE(_lib->executionResult(), 0);
    QCOMPARE(_app->executionResult(), 0);
    // The library holds its object, the external command listed it, the program ran.
    QCOMPARE(_lib->outFileName(QStringLiteral("LIB")), _projectDir + QStringLiteral("/obj/Lib.a"));
    // nm marks a global function in the text section with "T", so this shows both that the archive
    // holds the compiled object and that the command ran after the archive was made.
    QVERIFY2(console.contains(QStringLiteral(" T twice")), qPrintable(console));
    QVERIFY(console.contains(QStringLiteral("twice(2) = 4")));
    QVERIFY(QFileInfo(_projectDir + QStringLiteral("/obj/App")).isExecutable());
    QCOMPARE(_app->outFileName(QStringLiteral("ZRD")), _projectDir + QStringLiteral("/obj/App.zrd"));
    // The link hands out the library, not the library's objects.
    QStringList objects;
    _app->outFileNames(QStringLiteral("OBJ"), objects);
    QCOMPARE(objects, QStringList{_projectDir + QStringLiteral("/obj/main.o")});
}

void TestQZStNodeApplication::failingTestGivesStatusSix()
{
    makeTree();
    // Set on the library's own configuration, so only lib.c is compiled with BUG. The program then
    // links and runs, prints 2 and ends with 1.
    _lib->currentConfiguration()->setProperty(QStringLiteral("tcflags"), QStringLiteral("BUG"));
    buildAndWait(_top);
    // Status 6 stands apart from the 1 of a compile error: here every build step worked and only
    // the verdict failed. The group above takes over the status of its child.
    QVERIFY2(_app->executionResult() == 6, qPrintable(_studio->consoleText()));
    QCOMPARE(_top->executionResult(), 6);
    QVERIFY(_studio->consoleText().contains(QStringLiteral("twice(2) = 2")));
}

void TestQZStNodeApplication::compileErrorStopsTheChain()
{
    makeTree();
    // Replaces the good main.c that makeTree() has just written, so that only the application's
    // source fails and the library still builds.
    writeSource(QStringLiteral("src/main.c"), "int main( {\n");
    buildAndWait(_top);
    QCOMPARE(_app->executionResult(), 1);
    QCOMPARE(_top->executionResult(), 1);
    // The library was built; the program was never linked, the external command ran before.
    QVERIFY(QFileInfo::exists(_projectDir + QStringLiteral("/obj/Lib.a")));
    QVERIFY(!QFileInfo::exists(_projectDir + QStringLiteral("/obj/App")));
    QVERIFY(_studio->consoleText().contains(QStringLiteral("main.c")));
    QVERIFY(!_studio->consoleText().contains(QStringLiteral("\nDone\n")));
}

void TestQZStNodeApplication::elementsRoundTrip()
{
    makeTree();
    const QString text = _top->toString();
    // The kind's own element comes outermost and that of its base kind directly inside: <library>
    // holds <group>, <application> holds <test>.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("<library>\n *<group>\n"))), qPrintable(text));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("<application>\n *<test>\n"))));
    QVERIFY(text.contains(QStringLiteral("<class_name>QZStNodeLibrary</class_name>")));
    QVERIFY(text.contains(QStringLiteral("<redirect_stdout>true</redirect_stdout>")));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    const QDomElement app = doc.documentElement().firstChildElement(QStringLiteral("group_child"))
                                .firstChildElement(QStringLiteral("application"));
    QVERIFY(!app.isNull());
    // A stored script name does not survive; the kind's own is set.
    QDomElement script = doc.createElement(QStringLiteral("perlscript_after_child"));
    script.appendChild(doc.createTextNode(QStringLiteral("Other.pl")));
    // Goes down from <application> through <test> to <node>, where the common values are stored,
    // and adds a foreign script name there.
    app.firstChildElement().firstChildElement(QStringLiteral("node")).appendChild(script);
    // Made from the element without project or parent, so nothing else deletes the node and the
    // unique_ptr has to.
    std::unique_ptr<QZStNodeApplication> back(new QZStNodeApplication(app, 1, nullptr, nullptr));
    QCOMPARE(back->name(), QStringLiteral("App"));
    QCOMPARE(back->perlScriptAfterChild(), QStringLiteral("Application.pl"));
    QCOMPARE(back->children().size(), 3);
    // The order of the children must survive as well: the link was made between main.c and the
    // external command.
    QVERIFY(back->children().at(1)->inherits("QZStNodeLink"));
    QCOMPARE(back->settingsMask(), 0x100000u);
    const QDomElement lib = doc.documentElement().firstChildElement(QStringLiteral("group_child"))
                                .firstChildElement(QStringLiteral("library"));
    std::unique_ptr<QZStNodeLibrary> backLib(new QZStNodeLibrary(lib, 1, nullptr, nullptr));
    QCOMPARE(backLib->name(), QStringLiteral("Lib"));
    QCOMPARE(backLib->perlScriptAfterChild(), QStringLiteral("Library.pl"));
    QCOMPARE(backLib->children().size(), 1);
    QCOMPARE(backLib->settingsMask(), 0x200000u);
}

// In the default rows the name "my lib" gives the file "my_lib". The format is compared with case,
// so "dll" falls back to the static extension, and the empty program extension of "EXE" leaves a
// bare dot at the end. A relative program gets "./" in front; an absolute one stays as it is.
void TestQZStNodeApplication::libraryTestProgramLines_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("absolute");
    QTest::newRow("default DLL") << "<default>" << "DLL" << "./obj/my_lib.so" << "obj/my_lib.so";
    QTest::newRow("lower-case dll is static") << "<default>" << "dll" << "./obj/my_lib.a" << "obj/my_lib.a";
    QTest::newRow("EXE") << "<default>" << "EXE" << "./obj/my_lib." << "obj/my_lib.";
    QTest::newRow("a quote") << "lib/it's.a" << "LIB" << "./lib/it's.a" << "lib/it's.a";
    QTest::newRow("absolute") << "/var/tmp/x.a" << "LIB" << "/var/tmp/x.a" << "/var/tmp/x.a";
}

// Both lines read back exactly in Perl; the absolute one is taken against the node's directory.
void TestQZStNodeApplication::libraryTestProgramLines()
{
    QFETCH(QString, program);
    QFETCH(QString, format);
    QFETCH(QString, relative);
    QFETCH(QString, absolute);
    conf()->setProperty(QStringLiteral("testProgram"), program);
    conf()->setProperty(QStringLiteral("generationFormat"), format);
    auto* lib = new QZStNodeLibrary(QStringLiteral("my lib"), _project, nullptr);
    const QString text = envText(lib);
    QVERIFY(!text.contains(QStringLiteral("@OTIFILES")));
    QProcess perl;
    // Perl itself evaluates the text, so quoting is checked by its effect and not by its spelling:
    // a quote in "it's.a" that isn't escaped would end the string, and die would report the syntax
    // error. The test needs perl in the path.
    perl.start(QStringLiteral("perl"), {QStringLiteral("-e"),
                                        QStringLiteral("our ($TESTPROGRAM, $TESTPROGRAM_ABS); eval(join '', <STDIN>);"
                                                       " die $@ if $@; print \"$TESTPROGRAM\\n$TESTPROGRAM_ABS\\n\"")});
    QVERIFY(perl.waitForStarted());
    perl.write(text.toLocal8Bit());
    // <STDIN> reads in list context up to the end of the input, so without closing the channel
    // perl would wait forever.
    perl.closeWriteChannel();
    QVERIFY(perl.waitForFinished());
    // "obj/my_lib.so" is expected below the project directory, "/var/tmp/x.a" unchanged.
    const QString expectedAbs = absolute.startsWith(QLatin1Char('/')) ? absolute : _projectDir + QLatin1Char('/') + absolute;
    QCOMPARE(QString::fromLocal8Bit(perl.readAllStandardOutput()), relative + QLatin1Char('\n') + expectedAbs + QLatin1Char('\n'));
}

// A library without project has no configuration to take a program name from. Writing its
// environment must still work and just leave the line out.
void TestQZStNodeApplication::libraryWithoutConfiguration()
{
    auto* lib = new QZStNodeLibrary(QStringLiteral("L"), nullptr, nullptr);
    std::unique_ptr<QZStNodeLibrary> owner(lib);
    QVERIFY(!lib->currentConfiguration());
    const QString text = envText(lib);
    QVERIFY(!text.contains(QStringLiteral("$TESTPROGRAM")));
}

// The flags are 0x3F with 0x200 for coverage or 0x800 for memory added. A list that is switched on
// but has no files is written empty, as "=();", while one that is switched off isn't written at
// all.
void TestQZStNodeApplication::applicationResultLists_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("script");
    QTest::addColumn<QString>("fdc");
    QTest::addColumn<QString>("tsf");
    QTest::addColumn<QString>("oti");
    QTest::newRow("nothing") << 0x3F << false << QString() << QString() << QString();
    QTest::newRow("coverage, none recorded") << 0x23F << false << "@FDCFILES=();" << QString() << QString();
    QTest::newRow("memory only") << 0x83F << false << QString() << "@TSFFILES=();" << QString();
    QTest::newRow("a link and a script") << 0x3F << true << QString() << QString()
                                         << "@OTIFILES=('./obj/s.zoi','./obj/lib.zoi');";
}

void TestQZStNodeApplication::applicationResultLists()
{
    QFETCH(int, flag);
    QFETCH(bool, script);
    QFETCH(QString, fdc);
    QFETCH(QString, tsf);
    QFETCH(QString, oti);
    conf()->setProperty(QStringLiteral("executionFlag"), flag);
    auto* lib = new QZStNodeLibrary(QStringLiteral("Lib"), _project, nullptr);
    lib->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/lib.zoi"));
    auto* app = new QZStNodeApplication(QStringLiteral("App"), _project, lib);
    if (script) {
        auto* s = new QZStNodeTestScript(_project->addFile(QStringLiteral("./tests/s.zut")), app, nullptr);
        s->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/s.zoi"));
        // The same file as the one the library records. The link brings it in a second time, and
        // the expected list holds it once, at its first place.
        s->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/lib.zoi"));
        new QZStNodeLink(lib, app, s);
    }
    // The node's own lines close its environment, after the common part.
    const QString text = envText(app);
    QString tail;
    for (const QString& line : {fdc, tsf, oti})
        if (!line.isEmpty())
            tail += line + QLatin1Char('\n');
    // For the coverage row the text must end with ";\n@FDCFILES=();\n": the ";\n" in front shows
    // that the tail starts on a line of its own.
    QVERIFY2(text.endsWith(QStringLiteral(";\n") + tail), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("@TSFFILES")), !tsf.isEmpty());
    QCOMPARE(text.contains(QStringLiteral("@OTIFILES")), !oti.isEmpty());
    // Only the end is checked for this list, as the common part can hold an @FDCFILES line too;
    // environmentLists() expects both.
    if (fdc.isEmpty())
        QVERIFY(!text.endsWith(QStringLiteral("@FDCFILES=();\n")));
}

void TestQZStNodeApplication::makeOddTree()
{
    // Switches on coverage and memory, without which the node's own @FDCFILES and @TSFFILES lines
    // would be missing.
    conf()->setProperty(QStringLiteral("executionFlag"), 0x3F | 0x200 | 0x800);
    auto* lib = new QZStNodeLibrary(QStringLiteral("L"), _project, nullptr);
    lib->addOutFileName(QStringLiteral("LIB"), QStringLiteral("./obj/L.a"));
    lib->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("./obj/L.o"));
    lib->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/L.zoi"));
    _app = new QZStNodeApplication(QStringLiteral("App"), _project, lib);
    // Stored as a script's log could list them, not normalized on the way in.
    auto* a = new QZStNodeSource(_project->addFile(QStringLiteral("./src/a.c")), _app, nullptr);
    // Of these 18 names 15 stay in @OBJECTS. The second "./obj/a.o" is a repeat, and the empty
    // name, "." and "./" all become the project directory, listed once where the empty name
    // stands. "obj/.hidden.o" and "obj/..dots.o" show that only whole "." and ".." parts are
    // resolved.
    a->setOutFileNames(a->outFileNameKey(QStringLiteral("OBJ")),
                       {"./obj/a.o", "obj/./b.o", "../up/c.o", "/abs/d.o", "obj//e.o", "./obj/a.o", "obj/it's.o",
                        "obj/back\\slash.o", "obj/$$PRJNAME.o", "", "./obj/sub/../f.o", "obj/g.o/", ".", "./",
                        "..", "/", "obj/.hidden.o", "obj/..dots.o"});
    a->addOutFileName(QStringLiteral("XOB"), QStringLiteral("./obj/a.xob"));
    auto* t = new QZStNodeTestScript(_project->addFile(QStringLiteral("./tests/t1.zut")), _app, a);
    // Eight of these ten names stay: "obj/./t1.zoi" and "obj/t1.zoi/" are the first one again. The
    // directory "projx" only begins with the project directory's text, so its file must become
    // "../projx/n.zoi" and not be taken for one inside the project.
    t->setOutFileNames(t->outFileNameKey(QStringLiteral("ZOI")),
                       {"./obj/t1.zoi", "../elsewhere/t.zoi", "/abs/t.zoi", "obj/./t1.zoi", "obj/q'uote.zoi",
                        "obj/b\\s.zoi", _projectDir + QStringLiteral("/obj/abs.zoi"), _projectDir + QStringLiteral("x/n.zoi"),
                        "obj//d.zoi", "obj/t1.zoi/"});
    t->addOutFileName(QStringLiteral("ZCS"), QStringLiteral("./obj/t1.zcs"));
    t->addOutFileName(QStringLiteral("ZSF"), QStringLiteral("./obj/t1.zsf"));
    t->addOutFileName(QStringLiteral("OTS"), QStringLiteral("./obj/t1.ots"));
    auto* g = new QZStNodeGroup(QStringLiteral("G"), _app, t);
    // Excluding the group takes out some of what is below it, not everything: b2.o and t2.zcs are
    // missing from the expected lists, while the source "it's b.c", the library Y.a and t2.zoi are
    // still in them.
    g->setState(QZStNode::NoBuild);
    auto* b = new QZStNodeSource(_project->addFile(QStringLiteral("./src/it's b.c")), g, nullptr);
    b->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("./obj/b2.o"));
    auto* y = new QZStNodeLibrary(QStringLiteral("Y"), g, b);
    y->addOutFileName(QStringLiteral("LIB"), QStringLiteral("./obj/Y.a"));
    auto* t2 = new QZStNodeTestScript(_project->addFile(QStringLiteral("./tests/t2.zut")), g, y);
    t2->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/t2.zoi"));
    t2->addOutFileName(QStringLiteral("ZCS"), QStringLiteral("./obj/t2.zcs"));
    auto* toL = new QZStNodeLink(lib, _app, g);
    // A second link to the same library: L.a and L.zoi must still be listed once.
    auto* reporting = new QZStNodeLink(lib, _app, toL);
    reporting->setState(QZStNode::ReportOnly);
    auto* c = new QZStNodeSource(_project->addFile(QStringLiteral("src/sub/../c.c")), _app, reporting);
    // Repeats an object of a.c, so "a.o" stays in the list even when a.c is removed or excluded.
    c->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("./obj/a.o"));
    c->addOutFileName(QStringLiteral("ZCS"), QStringLiteral("./obj/c.zcs"));
}

QString TestQZStNodeApplication::listLines(QZStNode* n)
{
    QString lines;
    // The project directory has to be replaced before its parent, because the parent's path is the
    // beginning of it: the other way round "<dir>/obj/a.o" would come out as "<up>/proj/obj/a.o".
    for (const QString& line : envText(n).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1Char('@')))
            lines += QString(line)
                         .replace(_projectDir, QStringLiteral("<dir>"))
                         .replace(QFileInfo(_projectDir).path(), QStringLiteral("<up>"))
                     + QLatin1Char('\n');
    return lines;
}

// Every list line of the file, as the node has always written it.
void TestQZStNodeApplication::environmentLists()
{
    makeOddTree();
    // @OBJECTS is absolute and @OTIFILES relative to the project directory. Quotes and backslashes
    // are escaped for Perl's single quotes, so it's.o becomes it\'s.o. @FDCFILES comes twice, from
    // the common part with ", " between the names and from the node's own lines with "," alone, so
    // the separators are checked too.
    const QString expected = QStringLiteral(R"(@SOURCES=('./src/a.c', './src/it\'s b.c', './src/c.c');
@SOURCES_DIR_LIST=();
@INCLUDE_DIR_LIST=();
@GENERATION_CONDITION=();
@LIBRARY_DIR_LIST=();
@OBJECTS=('<dir>/obj/a.o', '<dir>/obj/b.o', '<up>/up/c.o', '/abs/d.o', '<dir>/obj/e.o', '<dir>/obj/it\'s.o', '<dir>/obj/back\\slash.o', '<dir>/obj/Project.gvp.o', '<dir>', '<dir>/obj/f.o', '<dir>/obj/g.o', '<up>', '/', '<dir>/obj/.hidden.o', '<dir>/obj/..dots.o');
@XOB=('<dir>/obj/a.xob');
@ADDITIONAL_LIBRARIES=('<dir>/obj/Y.a', '<dir>/obj/L.a');
@JAVA_JAR_OTHER_DIR=();
@FDCFILES=('<dir>/obj/t1.zcs', '<dir>/obj/c.zcs');
@OTSFILES=('<dir>/obj/t1.ots');
@JAVA_BOOTCLASSPATH=();
@JAVA_CLASSPATH=();
@KXS_INTERFACE_FILES=();
@MET_RESTRICT_DIR=();
@FDCFILES=('<dir>/obj/t1.zcs','<dir>/obj/c.zcs');
@TSFFILES=('<dir>/obj/t1.zsf');
@OTIFILES=('./obj/t1.zoi','../elsewhere/t.zoi','/abs/t.zoi','./obj/q\'uote.zoi','./obj/b\\s.zoi','./obj/abs.zoi','../projx/n.zoi','./obj/d.zoi','./obj/t2.zoi','./obj/L.zoi');
)");
    QCOMPARE(listLines(_app), expected);
}

// "gone" and "added" hold list entries separated by "|", quoted as they stand in the lines: the
// first must be there only before the change, the second only after it.
void TestQZStNodeApplication::changeShowsInNextWrite_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("gone");
    QTest::addColumn<QString>("added");
    QTest::newRow("source added") << 0 << QString() << "'./src/new.c'|'<dir>/obj/new.o'";
    // Names b.o and not a.o, because c.c records a.o too and keeps it in the list.
    QTest::newRow("source removed") << 1 << "'./src/a.c'|'<dir>/obj/b.o'|'<dir>/obj/a.xob'" << QString();
    QTest::newRow("source renamed") << 2 << "'./src/a.c'" << "'./src/renamed.c'";
    QTest::newRow("output recorded") << 3 << QString() << "'<dir>/obj/more.o'|'./obj/more.zoi'";
    QTest::newRow("output removed") << 4 << "'<dir>/obj/a.xob'" << QString();
    QTest::newRow("outputs cleared") << 5 << "'./obj/t1.zoi'|'<dir>/obj/t1.zcs'" << QString();
    QTest::newRow("source excluded") << 6 << "'<dir>/obj/b.o'" << QString();
    QTest::newRow("group built") << 7 << QString() << "'<dir>/obj/b2.o'";
    // Y.a and t1.zoi go as well, since the recorded names belong to a configuration and the new
    // one has none.
    QTest::newRow("other configuration") << 8 << "'<dir>/obj/b.o'|'./obj/t1.zoi'|'<dir>/obj/Y.a'" << QString();
    QTest::newRow("link target's library") << 9 << QString() << "'<dir>/obj/L2.a'";
    QTest::newRow("test script deleted") << 10 << "'./obj/t1.zoi'" << QString();
}

// A change of any node between two writes shows in the second.
void TestQZStNodeApplication::changeShowsInNextWrite()
{
    QFETCH(int, change);
    QFETCH(QString, gone);
    QFETCH(QString, added);
    makeOddTree();
    const QString before = listLines(_app);
    const QList<QZStNode*> nodes = _app->children();
    // The indexes rely on the order in makeOddTree(): a.c, the script t1.zut, the group G.
    auto* a = static_cast<QZStNodeSource*>(nodes.at(0));
    QZStNode* script = nodes.at(1);
    QZStNode* group = nodes.at(2);
    switch (change) {
    case 0: {
        auto* s = new QZStNodeSource(_project->addFile(QStringLiteral("./src/new.c")), _app, a);
        s->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("./obj/new.o"));
        break;
    }
    case 1:
        delete a;
        break;
    case 2:
        a->changeFileKey(QStringLiteral("./src/renamed.c"));
        break;
    case 3:
        // Recorded without "./", and still expected in the form of each list: absolute for the
        // object, "./obj/more.zoi" for the other.
        a->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("obj/more.o"));
        script->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("obj/more.zoi"));
        break;
    case 4:
        a->removeOutFileName(QStringLiteral("XOB"), QStringLiteral("./obj/a.xob"));
        break;
    case 5:
        script->clearOutFileNames();
        break;
    case 6:
        a->setState(QZStNode::NoBuild);
        break;
    case 7:
        group->setState(QZStNode::Build);
        break;
    case 8:
        // Every node follows the new configuration, whose tables are empty.
        _project->addConfiguration(QStringLiteral("Release"));
        _project->setCurrentConfiguration(QStringLiteral("Release"));
        break;
    case 9: {
        // makeOddTree() keeps no pointer to the library, so it is looked up by name and class. It
        // lies outside the application; the change must come through the link.
        auto* lib = static_cast<QZStNode*>(_project->searchChildOfClass(QStringLiteral("L"), "QZStNodeLibrary", false));
        QVERIFY(lib);
        lib->addOutFileName(QStringLiteral("LIB"), QStringLiteral("./obj/L2.a"));
        break;
    }
    case 10:
        delete script;
        break;
    }
    const QString after = listLines(_app);
    for (const QString& text : gone.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // An entry that wasn't there before would make the next check pass for nothing, for
        // example after a change to makeOddTree().
        QVERIFY2(before.contains(text), qPrintable(text));
        QVERIFY2(!after.contains(text), qPrintable(after));
    }
    for (const QString& text : added.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QVERIFY2(!before.contains(text), qPrintable(text));
        QVERIFY2(after.contains(text), qPrintable(after));
    }
    QVERIFY(before != after);
}

// An empty script name means that nothing runs before the children. Custom probes go before the
// Java script, and Java asks for its script with the coverage bit 0x200 but not with 0x800 alone.
void TestQZStNodeApplication::preparation_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("script");
    QTest::newRow("custom probes") << "C" << true << 0x3F << "Probe";
    QTest::newRow("custom probes win over Java") << "JAVA" << true << 0x23F << "Probe";
    QTest::newRow("Java with coverage") << "JAVA" << false << 0x23F << "TSPBatchJava";
    QTest::newRow("Java with memory only") << "JAVA" << false << 0x83F << QString();
    QTest::newRow("C") << "C" << false << 0x3F << QString();
}

// Which script runs before the children; a successful one rebuilds everything below.
void TestQZStNodeApplication::preparation()
{
    QFETCH(QString, language);
    QFETCH(bool, custom);
    QFETCH(int, flag);
    QFETCH(QString, script);
    conf()->setProperty(QStringLiteral("sourceLanguage"), language);
    conf()->setProperty(QStringLiteral("st_custom"), custom);
    // Clears two bits of the row's flag, so 0x23F is set as 0x20F; the bits that the rows differ
    // in are kept.
    conf()->setProperty(QStringLiteral("executionFlag"), flag & ~0x30);
    auto* app = new QZStNodeApplication(QStringLiteral("App"), _project, nullptr);
    auto* cmd = new QZStNodeUser(QStringLiteral("Cmd"), app, nullptr);
    // A group without children is up to date unless something forces it, so whether it runs shows
    // if the preparation passed the rebuild on to the nodes below.
    new QZStNodeGroup(QStringLiteral("Inner"), app, cmd);
    app->setForceRebuild(true);
    // Every script obeys the control file and ends at once.
    writeControl({{"*", QJsonObject{{"exit", 0}}}});
    buildAndWait(app);
    const QStringList scripts = calledScripts();
    QVERIFY(!scripts.isEmpty());
    if (script.isEmpty()) {
        // Without a preparation the application's own script is the first one called, and its
        // forced rebuild alone doesn't reach the inner group.
        QCOMPARE(scripts.first(), QStringLiteral("Application:App"));
        QVERIFY(_studio->consoleText().contains(QStringLiteral("Inner: is up-to-date")));
        return;
    }
    QCOMPARE(scripts.first(), script + QStringLiteral(":App"));
    // After it every node below is rebuilt: the empty group, up to date otherwise, runs.
    QVERIFY2(scripts.contains(QStringLiteral("Group:Inner")), qPrintable(scripts.join(QLatin1Char(' '))));
    QVERIFY(!_studio->consoleText().contains(QStringLiteral("Inner: is up-to-date")));
    QCOMPARE(app->executionResult(), 0);
}

void TestQZStNodeApplication::stoppedPreparation()
{
    conf()->setProperty(QStringLiteral("st_custom"), true);
    writeSource(QStringLiteral("src/a.c"), "int a;\n");
    auto* app = new QZStNodeApplication(QStringLiteral("App"), _project, nullptr);
    auto* source = new QZStNodeSource(_project->addFile(QStringLiteral("./src/a.c")), app, nullptr);
    // Keeps the script of App running long enough for stop() to meet it in the middle of the
    // preparation.
    writeControl({{"App", QJsonObject{{"sleep", 30}}}});
    QSignalSpy finished(app, &QZStNode::buildExecuteFinished);
    app->build();
    // Stopping sooner could hit the build before the script has started and would test something
    // else.
    QTRY_VERIFY_WITH_TIMEOUT(!calledScripts().isEmpty(), 10000);
    app->stop();
    // The wait is shorter than the script's sleep, so the build has to end through stop() and not
    // because the script is done. Exactly one finished signal is expected.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QCOMPARE(app->executionResult(), 2);
    QVERIFY(!app->isInChain());
    QCOMPARE(calledScripts().first(), QStringLiteral("Probe:App"));
    QVERIFY(!calledScripts().contains(QStringLiteral("Source:a.c")));
    // The source below was never started: its script isn't among the calls, and its status differs
    // from the 2 of the stopped application.
    QCOMPARE(source->executionResult(), 5);
}

void TestQZStNodeApplication::javaAlwaysRebuilds()
{
    auto* app = new QZStNodeApplication(QStringLiteral("App"), _project, nullptr);
    auto* lib = new QZStNodeLibrary(QStringLiteral("Lib"), _project, app);
    // The project's first language doesn't force a rebuild; after the switch to Java both kinds
    // must answer true at once, with the same node objects.
    QVERIFY(!lib->mustRebuilt());
    conf()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("JAVA"));
    QVERIFY(app->mustRebuilt());
    QVERIFY(lib->mustRebuilt());
    // The language also decides which file type the application offers first.
    QCOMPARE(app->fileFilters().first(), QZStFile::fileTypeFilter(QZStFile::JavaFiles).first());
}

QTEST_MAIN(TestQZStNodeApplication)
#include "tst_qzstnodeapplication.moc"
