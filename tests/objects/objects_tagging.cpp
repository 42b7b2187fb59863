// Source analysis: the reading of tags files, the tag kinds it makes, the tagging run with the
// installation's tags.pl and universal-ctags, and the analysis of lists of files.

#include "modalanswer.h"
#include "objectfiles.h"
#include "qzstaclasstag.h"
#include "qzstafunctiontag.h"
#include "qzstamethodtag.h"
#include "qzstapackagetag.h"
#include "qzstastructtag.h"
#include "qzstdatafactory.h"
#include "qzstfile.h"
#include "qzstfileanalyse.h"
#include "qzstfolder.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstrootfolder.h"
#include "qzstsubproject.h"
#include "standinfiles.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QApplication>
#include <QJsonObject>
#include <QPointer>
#include <QLoggingCategory>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>

#include <sys/time.h>

using namespace ObjectFiles;

namespace {

// Lower-case and unpadded, so 128 gives "0x80", 0 gives "0x0" and 0x20000 gives "0x20000". The
// expected strings of the tests rely on this exact form.
QString hex(int v)
{
    return QStringLiteral("0x") + QString::number(v, 16);
}

// One line per tag below `top`: class, name, qualifier and qualified name, two blanks a level.
void tagLines(const QZStData* top, int depth, QStringList& out)
{
    for (const QZStData* c = top->firstChild(); c; c = c->nextSibling()) {
        // A child that is no tag is passed over together with everything below it, since the
        // recursion starts from tags alone.
        auto* t = qobject_cast<const QZStATag*>(c);
        if (!t)
            continue;
        // Cutting four characters takes "QZSt" off the class name: "QZStAFunctionTag" becomes
        // "AFunctionTag".
        QString kind = QString::fromLatin1(t->metaObject()->className()).mid(4);
        // The five strings go into one arg() call, which replaces the markers in a single pass, so
        // a percent sign in a name is not taken for a marker. At depth 1 a line reads "
        // AMethodTag m 0xc1 A::m".
        out << QStringLiteral("%1%2 %3 %4 %5")
                   .arg(QString(depth * 2, QLatin1Char(' ')), kind, t->name(), hex(t->qualifier()), t->qualifiedName());
        tagLines(c, depth + 1, out);
    }
}

// The file itself gets no line: its direct children stand at depth 0, and a file without tags
// gives an empty list. The list compares class, qualifier, name, nesting and order at once, but
// neither line numbers nor signatures.
QStringList tags(const QZStData* file)
{
    QStringList out;
    tagLines(file, 0, out);
    return out;
}

// Sets a file's modification time `secondsAgo` in the past (negative: in the future).
void setModified(const QString& path, int secondsAgo)
{
    // The tests pass -5 after an analysis: the file's time then lies five seconds ahead of the
    // analysis just made, so the file counts as changed without waiting for the clock.
    const qint64 t = QDateTime::currentSecsSinceEpoch() - secondsAgo;
    // utimes() takes the access time first and the modification time second. Both get the same
    // whole second.
    struct timeval times[2] = {{time_t(t), 0}, {time_t(t), 0}};
    utimes(QFile::encodeName(path).constData(), times);
}

// The traces of the reading are what these handlers stop it on: they are debug messages of
// "gravik.objects", turned on while a handler is installed and not passed on.
const char kObjectsCategory[] = "gravik.objects";
// The filter rules hold for the whole process, so they are tied to a scope: the destructor takes
// the rule back even when a failed comparison leaves the test early.
struct ObjectTraces
{
    ObjectTraces() { QLoggingCategory::setFilterRules(QStringLiteral("gravik.objects.debug=true")); }
    ~ObjectTraces() { QLoggingCategory::setFilterRules(QString()); }
};

// Lets through what is neither a warning nor a message of the traced category. Warnings are
// dropped whatever their category, so the handlers below keep both kinds out of the test output.
bool passOn(QtMsgType type, const QMessageLogContext& context)
{
    return type != QtWarningMsg && qstrcmp(context.category, kObjectsCategory) != 0;
}

// Cuts the reading short when the trace of a tag name shows `name`.
QString g_stopAt;
// A message handler is a plain function and carries no state, so the handler to pass on to and the
// name to wait for are kept in globals. The pointer is null until a test has stored what
// qInstallMessageHandler() returned, hence the test before each use.
QtMessageHandler g_previous = nullptr;
// Runs inside the reading, at the moment a name is traced, so the stop arrives while that tag's
// line is half read. The whole message is compared: waiting for "g" does not react to "g1". An
// empty name switches the stop off.
void stopAtName(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!g_stopAt.isEmpty() && message == QStringLiteral("tag name = ") + g_stopAt)
        QZStFile::stopFileInformationProcess();
    if (passOn(type, context) && g_previous)
        g_previous(type, context, message);
}

// Answers the host's progressAborted() with true once the trace of a tag name shows `g_stopAt`.
TestStudio* g_abortHost = nullptr;
// Differs from stopAtName() in that nothing is stopped directly. The handler sets a flag on the
// host, and the reading has to ask the host for it, so some further lines may be read before the
// abort is noticed.
void abortAtName(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_abortHost && !g_stopAt.isEmpty() && message == QStringLiteral("tag name = ") + g_stopAt)
        g_abortHost->abortRequested = true;
    if (passOn(type, context) && g_previous)
        g_previous(type, context, message);
}

} // namespace

// Two ways lead to tags here. read() writes a tags text by hand and has it read at once, with no
// script, which suits exact input. run() starts the real script and waits for its end signal. Both
// work on a project that init() makes anew for every test or data row, so keys such as "a.c" can
// be used again and again.
class TestTagging : public ObjectViewTest
{
    Q_OBJECT

private:
    // A file of the project with that text (its directories made), in the Sources folder.
    QZStFile* sourceFile(const QString& key, const QByteArray& text = QByteArray())
    {
        // Opening a QFile for writing does not create directories, so a key such as "src/b.c"
        // needs its directory first.
        QDir().mkpath(QFileInfo(path(key)).absolutePath());
        QFile f(path(key));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        // The text has to be on disk, with its final modification time, before the file joins the
        // view and can be analysed.
        f.close();
        return _project->rootFolder()->addFile(key, true);
    }
    // Copies the fixture into the project directory under its bare name and works on the copy. The
    // language directory is not part of the key: "cpp/stream.h" becomes "stream.h", which is what
    // the include line and the expected dependencies name.
    QZStFile* fixtureFile(const QString& language, const QString& name)
    {
        QFile f(QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/objects/fixtures/tagging/") + language + QLatin1Char('/') + name);
        f.open(QIODevice::ReadOnly);
        return sourceFile(name, f.readAll());
    }
    // Reads `text` as the project's tags file for `file`.
    QZStFile::ReadResult read(QZStFile* file, const QByteArray& text)
    {
        // The same path serves every call. WriteOnly truncates, so a second read() sees nothing of
        // the first text.
        QFile f(path(QStringLiteral("tags")));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        // Closing writes out the buffer; readTags() opens the file by its path and would otherwise
        // meet a file that may still be empty.
        f.close();
        return file->readTags(path(QStringLiteral("tags")));
    }
    // Runs tags.pl for the file and waits for the end of the request.
    bool run(QZStFile* file)
    {
        // The spy has to exist before the request, because a request can end within the call: an
        // up-to-date file reports its end before taggingInformation() returns.
        QSignalSpy done(file, &QZStFile::taggingTerminated);
        file->taggingInformation();
        // The count is looked at first, since wait() counts from now on and would sit out its 30
        // seconds for a signal already received. False means that no end came in that time.
        return done.count() == 1 || done.wait(30000);
    }
    QString console() const { return _host.console2Text(); }
    // A file of the project directory that the view does not list.
    void writeFile(const QString& key, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path(key)).absolutePath());
        QFile f(path(key));
        // QVERIFY leaves a function with a plain return, so it fits this helper, which is void,
        // and not those that return a file or a result.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A work copy of the example project calc, opened in `calc`; its directory.
    QString openCalc(QZStProject& calc)
    {
        // Works on a copy because the tests save the project. The target must not exist yet: with
        // a directory already there, cp -r would put the copy inside it, as calc/calc. An empty
        // return tells that copying or opening failed, and the callers check for it.
        const QString work = path(QStringLiteral("calc"));
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(GRAVIK_SOURCE_DIR "/examples/calc"), work}) != 0)
            return QString();
        calc.open(work + QStringLiteral("/calc.gvp"));
        return calc.isLoaded() ? work : QString();
    }

private slots:
    void initTestCase() { startLibrary(true); }
    void cleanupTestCase() { stopLibrary(); }
    void init()
    {
        newProject();
        // Drops the calls recorded while the project was made, so that lines() can expect exactly
        // one endProgress.
        _host.clearCalls();
    }
    void cleanup()
    {
        // The name is a global and outlives the test. Clearing it here also covers a test that
        // left early at a failed comparison, because cleanup() runs in that case too.
        g_stopAt.clear();
        dropProject();
    }

    // --- Reading ---

    void lines_data();
    void lines();
    void stopCutsTheReading();
    void dependencies();
    void headerUpToDateMetAgainKeepsItsTags();

    // --- Tag kinds ---

    void kindsAndQualifiers_data();
    void kindsAndQualifiers();
    void qualifiedNames();
    void tagsWrittenAndReadBack();
    void methodTestability();

    // --- Runs with tags.pl ---

    void realRuns_data();
    void realRuns();
    void declarationAndImplementation();
    void oddFileNameReadsBack();
    void failedScriptKeepsTags_data();
    void failedScriptKeepsTags();
    void upToDateIsReported();
    void oneScriptAtATime();
    void firstAnalysisIsSaved();
    void userTagsFileLeftAlone_data();
    void userTagsFileLeftAlone();
    void bodyPairedInOneAnalysis_data();
    void bodyPairedInOneAnalysis();
    void counterpartsFollowTheView_data();
    void counterpartsFollowTheView();
    void anonymousScopesKeepTheirNames();
    void readingAgainEqualsAFirstReading_data();
    void readingAgainEqualsAFirstReading();
    void earlierSearchesLeaveTheViewAlone_data();
    void earlierSearchesLeaveTheViewAlone();
    void hostAbortCutsTheReading();

    // --- Analysis of lists and the timers ---

    void projectAnalysesAllFiles();
    void projectAnalysesItsSubProjectsFiles();
    void analysisDialogAndAbort();
    void upToDateListsRunFlat();
    void deletionsDuringAnalysis_data();
    void deletionsDuringAnalysis();
    void folderDeletedDuringItsAnalysis();
    void stoppedAnalysisHoldsFilesBack();
    void timerRetagsChangedFiles_data();
    void timerRetagsChangedFiles();
};

// Lines of a tags file for a.c (C) or C.java, and the tags and console text they give.
void TestTagging::lines_data()
{
    // The key decides more than the name: its extension selects how qualified names are joined.
    // The same nesting gives "A::m" in a.cpp, "p.q.C.m" in C.java and "P.Q.Inner" in p-q.ads.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("console");

    QTest::newRow("header lines only") << "a.c" << QByteArray("!_TAG_FILE_FORMAT\t2\n!_TAG_FILE_SORTED\t0\n")
                                       << QStringList() << "";
    // The line ends after its number, without the kind field. Nothing is made of it, and unlike
    // the rows below it is not reported as a syntax error.
    QTest::newRow("short line") << "a.c" << QByteArray("f\ta.c\t3\n") << QStringList() << "";
    // A function body carries 0x100 and a prototype 0x80. The tests tell implementation and
    // declaration apart by these two bits throughout.
    QTest::newRow("C function and prototype")
        << "a.c" << QByteArray("f\ta.c\t3;\"\tfunction\tsignature:(int a, char *b)\ng\ta.c\t4;\"\tprototype\n")
        << QStringList{"AFunctionTag f 0x100 f", "AFunctionTag g 0x80 g"} << "";
    // A line cut short costs only itself.
    QTest::newRow("name alone, then a valid line")
        << "a.c" << QByteArray("lonely\nf\ta.c\t3;\"\tfunction\n") << QStringList{"AFunctionTag f 0x100 f"}
        << "Syntax error: expecting a tab in file ./ctags: line 2";
    QTest::newRow("missing line number")
        << "a.c" << QByteArray("f\ta.c\tx;\"\tfunction\ng\ta.c\t4;\"\tfunction\n")
        << QStringList{"AFunctionTag g 0x100 g"} << "Syntax error: expecting a line number in file ./ctags: line 1";
    QTest::newRow("missing kind") << "a.c" << QByteArray("f\ta.c\t3;\"\t\n") << QStringList()
                                  << "Syntax error: expecting a kind in file ./ctags: line 2";
    // 0xc1 is 0x80 for the prototype, 0x01 for public access and 0x40 for virtual. The parts are
    // separate bits, so adding them loses nothing.
    QTest::newRow("access and implementation add up")
        << "a.cpp"
        << QByteArray("A\ta.cpp\t1;\"\tclass\nm\ta.cpp\t2;\"\tprototype\tclass:A\taccess:public\timplementation:virtual\n")
        << QStringList{"AClassTag A 0x80 A", "  AMethodTag m 0xc1 A::m"} << "";
    // A class keeps no method list, so a second method of one name gets its own tag there too.
    QTest::newRow("second method of one name")
        << "a.cpp"
        << QByteArray("A\ta.cpp\t1;\"\tclass\nm\ta.cpp\t2;\"\tprototype\tclass:A\nm\ta.cpp\t3;\"\tfunction\tclass:A\n")
        << QStringList{"AClassTag A 0x80 A", "  AMethodTag m 0x80 A::m", "  AMethodTag m 0x100 A::m"} << "";
    // A key's value is the next token whatever it is: no class scope from typeref.
    QTest::newRow("typeref is a plain field")
        << "a.c" << QByteArray("f\ta.c\t3;\"\tfunction\ttyperef:struct:foo\n") << QStringList{"AFunctionTag f 0x100 f"}
        << "";
    // Members of a class defined twice (in two branches of an #if) go to the later one.
    QTest::newRow("class defined twice")
        << "a.cpp"
        << QByteArray("A\ta.cpp\t1;\"\tclass\nA\ta.cpp\t5;\"\tclass\nm\ta.cpp\t6;\"\tprototype\tclass:A\n")
        << QStringList{"AClassTag A 0x80 A", "AClassTag A 0x80 A", "  AMethodTag m 0x80 A::m"} << "";
    // The namespace field puts S below io and so into its qualified name. A namespace has a kind
    // bit of its own, 0x800, different from the 0x20000 of a Java package.
    QTest::newRow("namespace and its class")
        << "a.cpp" << QByteArray("io\ta.cpp\t1;\"\tnamespace\nS\ta.cpp\t2;\"\tclass\tnamespace:io\n")
        << QStringList{"APackageTag io 0x800 io", "  AClassTag S 0x80 io::S"} << "";
    // The line of class C names no package, yet C is expected below p.q. The method then finds its
    // class by the short name C, and its qualified name takes in the package: p.q.C.m, with 0x81
    // for a public declaration.
    QTest::newRow("Java package, class and method")
        << "C.java"
        << QByteArray("p.q\tC.java\t1;\"\tpackage\nC\tC.java\t3;\"\tclass\nm\tC.java\t4;\"\tmethod\tclass:C\taccess:public\n")
        << QStringList{"APackageTag p.q 0x20000 p.q", "  AClassTag C 0x80 p.q.C", "    AMethodTag m 0x81 p.q.C.m"}
        << "";
    // Kinds are matched exactly, so "Function" with a capital is unknown. An unknown kind is
    // passed over silently, without a console message.
    QTest::newRow("unknown kind makes nothing") << "a.c" << QByteArray("f\ta.c\t3;\"\tFunction\nx\ta.c\t4;\"\tmember\n")
                                                << QStringList() << "";
    // A line whose kind makes nothing is still read through: its errors are told, and its
    // fields neither end the line early nor change the next one.
    QTest::newRow("line making nothing, its syntax checked")
        << "a.c" << QByteArray("x\ta.c\t4;\"\tmember\tsignature:\nf\ta.c\t5;\"\tfunction\n")
        << QStringList{"AFunctionTag f 0x100 f"} << "Syntax error: expecting a signature in file ./ctags: line 2";
    // The member line carries a scope, an access and a signature but makes no tag. f on the next
    // line is expected with plain 0x100: had the public access leaked into it, it would read
    // 0x101. f becomes a method because its line has a struct scope.
    QTest::newRow("line making nothing, its fields read through")
        << "a.c"
        << QByteArray("S\ta.c\t1;\"\tstruct\nm\ta.c\t2;\"\tmember\tstruct:S\taccess:public\tk:struct:v\t"
                      "signature:(a, b)\tparent:P\nf\ta.c\t3;\"\tfunction\tstruct:S\tsignature:(int a, int b)\n")
        << QStringList{"AStructTag S 0x80 S", "  AMethodTag f 0x100 S::f"} << "";
    // These two kinds make a plain ATag, told apart by the qualifier: none at all for kot_stub and
    // 0x40000 for interface.
    QTest::newRow("icon kinds") << "a.c" << QByteArray("s\ta.c\t3;\"\tkot_stub\ni\ta.c\t4;\"\tinterface\n")
                                << QStringList{"ATag s 0x0 s", "ATag i 0x40000 i"} << "";
    // The outer field holds the full dotted path, so "P.Q.Inner" leads to Inner below P.Q, and
    // Deep lands two levels down. P.Q itself is a single tag whose name contains a dot. The
    // instantiated package gets 0x110, that is 0x100 and the 0x10 that the generic kinds share.
    QTest::newRow("Ada kinds and outer")
        << "p-q.ads"
        << QByteArray("P.Q\tp-q.ads\t1;\"\tpackage_spec\nInner\tp-q.ads\t2;\"\tpackage_spec\touter:P.Q\n"
                      "Deep\tp-q.ads\t3;\"\tprocedure_decl\touter:P.Q.Inner\n"
                      "I\tp-q.ads\t4;\"\tgeneric_package_instanciation\touter:P.Q\n")
        << QStringList{"APackageTag P.Q 0x80 P.Q", "  APackageTag Inner 0x80 P.Q.Inner",
                       "    AFunctionTag Deep 0x80 P.Q.Inner.Deep", "  APackageTag I 0x110 P.Q.I"}
        << "";
    // The class prefix is built from the separate field and the unit's own name, P.Q and Sep. The
    // method name is then joined with "::" even in Ada, which gives "P.Q.Sep::Sep".
    QTest::newRow("Ada separate body is a method")
        << "p-q-sep.adb" << QByteArray("Sep\tp-q-sep.adb\t2;\"\tprocedure_body\tseparate:P.Q\n")
        << QStringList{"AMethodTag Sep 0x100 P.Q.Sep::Sep"} << "";
}

void TestTagging::lines()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    QFETCH(QString, console);
    // The file's own text does not matter here; "x" merely makes it exist on disk. Everything that
    // is checked comes from the tags text.
    QZStFile* file = sourceFile(key, "x");
    QCOMPARE(read(file, text), QZStFile::Read);
    QCOMPARE(tags(file), expected);
    // The fetched variable hides the method of the same name, hence the explicit this. Trimming
    // takes off the line end that follows a console message.
    QCOMPARE(this->console().trimmed(), console);
    // Holds for the rows with syntax errors and for those that make no tag as well: a tags file
    // read to its end brings the file up to date, whatever it contained.
    QVERIFY(!file->needUpdate());
    // The host's progress ran over the file's bytes.
    QCOMPARE(_host.lastArguments(QStringLiteral("startProgress")).value(0), QString::number(text.size()));
    // Also checked for the rows with errors, so a bad line must not skip the end of the progress
    // display or end it twice.
    QCOMPARE(_host.callCount(QStringLiteral("endProgress")), 1);
}

// Three functions stand in the tags text and the reading is stopped at the second. f was complete,
// g is under way when the stop arrives and k is never reached.
void TestTagging::stopCutsTheReading()
{
    QZStFile* file = sourceFile(QStringLiteral("a.c"), "x");
    const ObjectTraces traces;
    g_previous = qInstallMessageHandler(stopAtName);
    g_stopAt = QStringLiteral("g");
    // The field h:x after the kind gives the line of g something left to read after the trace of
    // its name, where the stop is set.
    const QZStFile::ReadResult result =
        read(file, "f\ta.c\t1;\"\tfunction\ng\ta.c\t2;\"\tfunction\th:x\nk\ta.c\t3;\"\tfunction\n");
    // Put back before the first comparison, because a failing QCOMPARE leaves the function and
    // would leave the handler installed for the tests that follow.
    qInstallMessageHandler(g_previous);
    QCOMPARE(result, QZStFile::Stopped);
    // The line under way is still made; the emptied file stays out of date.
    QCOMPARE(tags(file), (QStringList{"AFunctionTag f 0x100 f", "AFunctionTag g 0x100 g"}));
    QVERIFY(file->needUpdate());
    QVERIFY(!QZStFile::isFileInformationProcessing());
    // The stop is not final: the next request, here one that does not force an analysis, switches
    // the processing on again.
    file->taggingInformation(false);
    QVERIFY(QZStFile::isFileInformationProcessing());
}

// One tags text holds lines for three files, and the second column of a line decides which file
// its tag goes to. The test covers the file asked for, a header already in the view and a header
// the view does not know.
void TestTagging::dependencies()
{
    QZStFile* source = sourceFile(QStringLiteral("a.c"), "x");
    QZStFile* header = sourceFile(QStringLiteral("h.h"), "x");
    read(header, "old\th.h\t1;\"\tprototype\n");
    // The header was just read and would count as up to date, in which case its tags would stay.
    // Moving its time ahead makes it out of date, so "old" has to give way to h1.
    setModified(path(QStringLiteral("h.h")), -5);
    read(source,
         "f\ta.c\t1;\"\tfunction\nh1\th.h\t1;\"\tprototype\nout\tsub/far.h\t1;\"\tprototype\n");
    QCOMPARE(tags(source), QStringList{"AFunctionTag f 0x100 f"});
    // An out-of-date dependency loses its old tags; a file outside the view joins Dependencies.
    QCOMPARE(tags(header), QStringList{"AFunctionTag h1 0x80 h1"});
    // Dependencies are listed with a leading "./", in the order in which the tags text first names
    // them, whether or not the view knew the file before.
    QCOMPARE(source->dependencies(), (QStringList{"./h.h", "./sub/far.h"}));
    QZStFile* far = _project->file(QStringLiteral("sub/far.h"));
    QVERIFY(far);
    QCOMPARE(far->parent(), _project->rootFolder()->dependencyFolder());
}

// The counterpart of dependencies(): the header's time is left alone, so it is up to date and the
// lines for it are dropped. Its lines stand before and after that of a.c, so the decision taken at
// the first line must still hold when the header comes up a second time.
void TestTagging::headerUpToDateMetAgainKeepsItsTags()
{
    QZStFile* source = sourceFile(QStringLiteral("a.c"), "x");
    QZStFile* header = sourceFile(QStringLiteral("h.h"), "x");
    read(header, "old\th.h\t1;\"\tprototype\n");
    QVERIFY(!header->needUpdate());
    read(source, "h1\th.h\t1;\"\tprototype\nf\ta.c\t1;\"\tfunction\nh2\th.h\t2;\"\tprototype\n");
    QCOMPARE(tags(header), QStringList{"AFunctionTag old 0x80 old"});
    QCOMPARE(tags(source), QStringList{"AFunctionTag f 0x100 f"});
}

void TestTagging::kindsAndQualifiers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("made");
    QTest::addColumn<int>("qualifier");
    // The expected qualifier is the kind's own contribution, without the bit that the test puts in
    // beforehand. "method" makes a function tag in this table because the map names no class; with
    // a class field, as in the Java row of lines_data(), it makes a method tag.
    const struct
    {
        const char* kind;
        const char* made;
        int qualifier;
    } rows[] = {
        {"protected_body", "APackageTag", 0x100}, {"task_spec", "APackageTag", 0x80},
        {"package_body", "APackageTag", 0x100}, {"generic_package", "APackageTag", 0x90},
        {"namespace", "APackageTag", 0x800}, {"package", "APackageTag", 0x20000},
        {"class", "AClassTag", 0x80}, {"struct", "AStructTag", 0x80},
        {"function_decl", "AFunctionTag", 0x80}, {"entry_body", "AFunctionTag", 0x100},
        {"generic_procedure_instanciation", "AFunctionTag", 0x90}, {"method", "AFunctionTag", 0x80},
        {"kxu_test", "ATag", 0x4000}, {"kot_test_suite", "ATag", 0x8000},
    };
    // The kind serves as the row name too, so a failure names it directly.
    for (const auto& r : rows)
        QTest::newRow(r.kind) << r.kind << r.made << r.qualifier;
}

void TestTagging::kindsAndQualifiers()
{
    QFETCH(QString, kind);
    QFETCH(QString, made);
    QFETCH(int, qualifier);
    QZStFile* file = sourceFile(QStringLiteral("a.c"), "x");
    // The map starts with qualifier 1, as if an access had been read already, to show that the
    // kind is added and does not replace it: for "class" 0x80 and 1 give 0x81.
    QMap<QString, QVariant> map{{"Name", "n"}, {"File", "a.c"}, {"Line", 7}, {"Kind", kind}, {"Qualifier", 1}};
    file->createTag(map, file, file);
    // createTag() changes the map it is given: the sum is written back under "Qualifier".
    QCOMPARE(map.value("Qualifier").toInt(), qualifier + 1);
    // The qualified name is taken from the tag itself, since this test is about class and
    // qualifier; qualifiedNames() checks the names.
    QCOMPARE(tags(file), QStringList{QStringLiteral("%1 n %2 ").arg(made, hex(qualifier + 1))
                                     + static_cast<QZStATag*>(file->firstChild())->qualifiedName()});
    QCOMPARE(static_cast<QZStATag*>(file->firstChild())->line(), 7);
    // A null file or parent makes nothing.
    file->createTag(map, nullptr, file);
    // Either null alone is enough to make nothing, so the count stays at the one tag made above.
    file->createTag(map, file, nullptr);
    QCOMPARE(tags(file).size(), 1);
}

// Builds the tags by hand, without a tags text, to check how a name is derived from the parents,
// from the class prefix and from the kind of file. The same shape of N, A and B gives "N::A::B" in
// n.h and "N.A.B" in C.java.
void TestTagging::qualifiedNames()
{
    QZStFile* ada = sourceFile(QStringLiteral("q.adb"), "x");
    auto* q = new QZStAPackageTag("Q", "q.adb", 1, ada, nullptr);
    auto* p = new QZStAPackageTag("P", "q.adb", 2, q, nullptr);
    auto* f = new QZStAFunctionTag("f", "q.adb", 3, p, nullptr);
    QCOMPARE(f->qualifiedName(), QString("Q.P.f"));
    // The innermost package is the answer, p and not q.
    QCOMPARE(f->ofPackage(), p);
    QVERIFY(!f->isDirectlyTestable());

    QZStFile* cpp = sourceFile(QStringLiteral("n.h"), "x");
    auto* n = new QZStAPackageTag("N", "n.h", 1, cpp, nullptr);
    // Adds the namespace bit 0x800 to 0x80. The checks below need it: N is a namespace and not
    // testable itself, while class A directly inside it still counts as a root item. B and S,
    // nested in a class, do not.
    n->setQualifier(0x880);
    auto* a = new QZStAClassTag("A", "n.h", 2, n, nullptr);
    auto* b = new QZStAClassTag("B", "n.h", 3, a, nullptr);
    auto* s = new QZStAStructTag("S", "n.h", 4, a, nullptr);
    QCOMPARE(b->qualifiedName(), QString("N::A::B"));
    QVERIFY(!n->isTestable());
    QVERIFY(a->isARootItem() && a->isDirectlyTestable());
    QVERIFY(!b->isARootItem() && !b->isDirectlyTestable() && b->isTestable());
    QVERIFY(!s->isARootItem());
    auto* m = new QZStAMethodTag("m", "N::A", "n.h", 5, a, nullptr);
    QCOMPARE(m->qualifiedName(), QString("N::A::m"));
    QCOMPARE(m->classPrefix(), QString("N::A"));
    QCOMPARE(m->ofClass(), a);
    // An empty prefix is kept as it is: the method stands directly in the file and its name
    // becomes "::e", not "e".
    auto* empty = new QZStAMethodTag("e", "", "n.h", 6, cpp, nullptr);
    QCOMPARE(empty->qualifiedName(), QString("::e"));
    QCOMPARE(empty->classPrefix(), QString(""));

    QZStFile* java = sourceFile(QStringLiteral("C.java"), "x");
    auto* jp = new QZStAPackageTag("N", "C.java", 1, java, nullptr);
    auto* ja = new QZStAClassTag("A", "C.java", 2, jp, nullptr);
    auto* jb = new QZStAClassTag("B", "C.java", 3, ja, nullptr);
    QCOMPARE(jb->qualifiedName(), QString("N.A.B"));
    // No class p.C exists in this file. The qualified name comes from the prefix handed to the
    // constructor and not from the parent, which is the file itself; only the separator follows
    // from the file being Java.
    auto* jm = new QZStAMethodTag("m", "p.C", "C.java", 4, java, nullptr);
    QCOMPARE(jm->qualifiedName(), QString("p.C.m"));
    QCOMPARE(jm->classPrefix(), QString("p.C"));
}

// Sends a file's tags through the saved form and back. The text includes nesting, a private access
// and a signature with a comma and a pointer, so that each of these has to survive the round trip.
void TestTagging::tagsWrittenAndReadBack()
{
    QZStFile* file = sourceFile(QStringLiteral("n.h"), "x");
    read(file, "N\tn.h\t1;\"\tnamespace\nA\tn.h\t2;\"\tclass\tnamespace:N\n"
               "m\tn.h\t3;\"\tprototype\tclass:N::A\taccess:private\tsignature:(int a, char *b)\n"
               "S\tn.h\t4;\"\tstruct\ng\tn.h\t5;\"\tprototype\n");
    const QStringList before = tags(file);
    QString text;
    QTextStream out(&text);
    file->write(out, 0);
    out.flush();
    QDomDocument document;
    QVERIFY(bool(document.setContent(text)));
    QZStData* copy = QZStDataFactory::create(document.documentElement(), 1, _project->rootFolder(), nullptr);
    QVERIFY(copy);
    QCOMPARE(tags(copy), before);
    // tags() does not show signatures, so the method's signature is compared on its own.
    auto* method = copy->findChild<QZStAMethodTag*>();
    QVERIFY(method);
    QCOMPARE(method->signature(), QString("(int a, char *b)"));
    QVERIFY(text.contains("<complete_name>N::A::m</complete_name>"));
    delete copy;
}

// Shows that the answer comes from three things together: the method's own bits, the declaration
// that belongs to a body, and the presence of an owning class.
void TestTagging::methodTestability()
{
    QZStFile* file = sourceFile(QStringLiteral("a.h"), "x");
    auto* a = new QZStAClassTag("A", "a.h", 1, file, nullptr);
    auto* m = new QZStAMethodTag("m", "A", "a.h", 2, a, nullptr);
    m->setQualifier(0x81);
    QVERIFY(m->isDirectlyTestable());
    // 0xa1 is 0x81 with the bit 0x20 added. The method is still public, but that bit alone takes
    // its testability away.
    m->setQualifier(0xa1);
    QVERIFY(!m->isDirectlyTestable());
    // A body takes the answer of its declaration; without an owning class nothing is testable.
    auto* body = new QZStAMethodTag("m", "A", "a.h", 3, file, file->last());
    // The body stands in the file, beside the class and not below it, and is tied to m by the
    // prefix A and the name. Its own qualifier stays 0x100 from here on; what changes its answer
    // is m going from 0x84, without the public bit, back to 0x81.
    body->setQualifier(0x100);
    m->setQualifier(0x84);
    QVERIFY(!body->isDirectlyTestable());
    m->setQualifier(0x81);
    QVERIFY(body->isDirectlyTestable());
    // Has the same 0x81 that made m testable, but its prefix names no class of the view.
    auto* orphan = new QZStAMethodTag("o", "Nowhere", "a.h", 4, file, file->last());
    orphan->setQualifier(0x81);
    QVERIFY(!orphan->ofClass());
    QVERIFY(!orphan->isDirectlyTestable());
}

// --- Runs with tags.pl ---

void TestTagging::realRuns_data()
{
    // The first name in the sources column is the file that is analysed; the others are only put
    // beside it. The expected tags are those of that first file alone, and what was found in the
    // others shows up as dependencies.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("dependencies");
    QTest::newRow("C") << "c" << QStringList{"main.c", "util.h"}
                       << QStringList{"AStructTag point 0x80 point", "AFunctionTag twice 0x100 twice",
                                      "AFunctionTag main 0x100 main"}
                       << QStringList{"./util.h"};
    // The class Stream is declared in stream.h, so stream.cpp holds no class tag for close to
    // stand under. The method is placed at the top level of the file, next to the namespace, and
    // carries its full path in its name.
    QTest::newRow("C++") << "cpp" << QStringList{"stream.cpp", "stream.h"}
                         << QStringList{"APackageTag io 0x800 io", "AMethodTag close 0x100 io::Stream::close"}
                         << QStringList{"./stream.h"};
    // Everything is in one file, so the complete nesting shows. step has no public bit, 0x80,
    // while the classes and m around it have 0x81.
    QTest::newRow("Java") << "java" << QStringList{"C.java"}
                          << QStringList{"APackageTag p.q 0x20000 p.q", "  AClassTag C 0x80 p.q.C",
                                         "    AMethodTag m 0x81 p.q.C.m", "    AClassTag Outer 0x81 p.q.C.Outer",
                                         "      AClassTag Inner 0x81 p.q.C.Outer.Inner",
                                         "        AMethodTag step 0x80 p.q.C.Outer.Inner.step"}
                          << QStringList();
    // The analysed file is the body, so its tags carry 0x100. The specification p-q.ads shows up
    // as a dependency.
    QTest::newRow("Ada") << "ada" << QStringList{"p-q.adb", "p-q.ads"}
                         << QStringList{"APackageTag P.Q 0x100 P.Q", "  AFunctionTag M 0x100 P.Q.M",
                                        "  APackageTag Inner 0x100 P.Q.Inner",
                                        "    AFunctionTag Deep 0x100 P.Q.Inner.Deep"}
                         << QStringList{"./p-q.ads"};
}

void TestTagging::realRuns()
{
    QFETCH(QString, language);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, dependencies);
    QZStFile* file = nullptr;
    for (const QString& s : sources) {
        QZStFile* f = fixtureFile(language, s);
        // Keeps the first file of the list; the remaining ones merely have to exist in the
        // project.
        if (!file)
            file = f;
    }
    QSignalSpy started(file, &QZStFile::taggingStarted);
    QSignalSpy updated(file, &QZStData::updated);
    QVERIFY(run(file));
    QCOMPARE(started.count(), 1);
    // One signal for the whole run and not one per tag, so a view is refreshed once for each
    // analysis.
    QCOMPARE(updated.count(), 1);
    QCOMPARE(tags(file), expected);
    QCOMPARE(file->dependencies(), dependencies);
    QVERIFY(!file->needUpdate());
    QVERIFY(!console().contains("Syntax error"));
    QVERIFY(!console().contains("failed"));
}

// Analyses the source alone and expects the header filled by the same run. The body and the
// declaration must then find each other across the two files, and the menu must lead from one to
// the other.
void TestTagging::declarationAndImplementation()
{
    QZStFile* source = fixtureFile(QStringLiteral("cpp"), QStringLiteral("stream.cpp"));
    QZStFile* header = fixtureFile(QStringLiteral("cpp"), QStringLiteral("stream.h"));
    QVERIFY(run(source));
    QCOMPARE(tags(header), (QStringList{"APackageTag io 0x800 io", "  AClassTag Stream 0x80 io::Stream",
                                        "    AMethodTag close 0xc1 io::Stream::close",
                                        "    AMethodTag flush 0xa1 io::Stream::flush"}));
    auto* body = source->findChild<QZStAMethodTag*>();
    // The first method found below the header is taken. Its name is checked next, because flush is
    // a method of the same class and would be the wrong one.
    auto* declaration = header->findChild<QZStAMethodTag*>(QString(), Qt::FindChildrenRecursively);
    QVERIFY(body && declaration);
    QCOMPARE(declaration->name(), QString("close"));
    QCOMPARE(body->declaration(), declaration);
    QCOMPARE(declaration->implementation(), body);
    // A body answers with itself when asked for its implementation, so a caller need not ask first
    // which of the two it holds. This also fits the disabled menu entry checked below.
    QCOMPARE(body->implementation(), body);
    QCOMPARE(source->headerFiles(), QStringList{path("stream.h")});
    QCOMPARE(header->sourceFiles(), QStringList{path("stream.cpp")});

    // popupMenu() hands the menu over to the caller, hence the owning pointer.
    std::unique_ptr<QMenu> menu(body->popupMenu(nullptr));
    QVERIFY(menuEntries(menu.get()).contains("Goto &Declaration"));
    QVERIFY(menuEntries(menu.get()).contains("Goto &Implementation(off)"));
    // Has to come before the click, so that the openUrl call looked at next is the one the menu
    // entry made.
    _host.clearCalls();
    menuEntry(menu.get(), "Goto &Declaration")->trigger();
    // The target is the header's full path, a colon and the line number of the declaration.
    QCOMPARE(_host.lastArguments("openUrl").value(0), path("stream.h") + ":" + QString::number(declaration->line()));

    // No counterpart: the warning names the function.
    auto* flush = header->findChildren<QZStAMethodTag*>().value(1);
    QVERIFY(flush);
    std::unique_ptr<QMenu> flushMenu(flush->popupMenu(nullptr));
    // Must be set up before the click: the dialog is modal, so trigger() does not return until
    // something has answered it.
    ModalAnswer answer(ModalAnswer::accept());
    menuEntry(flushMenu.get(), "Goto &Implementation")->trigger();
    QVERIFY(answer.answered());
    QVERIFY(answer.dialogText().startsWith("flush\nUnable to find the implementation"));
}

void TestTagging::oddFileNameReadsBack()
{
    // A blank, a quote and a dollar reach the script as they are.
    const QString key = QStringLiteral("we ir'd $x.c");
    QZStFile* file = sourceFile(key, "int odd(void) { return 1; }\n");
    QVERIFY(run(file));
    QVERIFY2(!console().contains("failed"), qPrintable(console()));
    // A tag here proves more than that the script ran: the name in the tags file has to equal the
    // file's key exactly, otherwise the line would have gone to another file as a dependency.
    QCOMPARE(tags(file), QStringList{"AFunctionTag odd 0x100 odd"});
}

void TestTagging::failedScriptKeepsTags_data()
{
    QTest::addColumn<QJsonObject>("control");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stamped");
    // The entry "*" applies to whichever file the script is run for. A failed run still counts as
    // done, so the file is stamped and does not come up as changed again until it is edited.
    QTest::newRow("script fails") << QJsonObject{{"*", QJsonObject{{"exit", 1}}}} << "a.c: file analysing failed."
                                  << true;
    // Ends well without writing: the tags file of an earlier run is not taken for this one's.
    QTest::newRow("no tags file") << QJsonObject{{"*", QJsonObject{{"exit", 0}}}} << "Can't open tag file." << true;
}

// Both files are first analysed for real, b.c last. If the failing run for a.c picked up a tags
// file left by an earlier run, it would meet the lines of b.c, which would show as a new
// dependency or as lost tags.
void TestTagging::failedScriptKeepsTags()
{
    QFETCH(QJsonObject, control);
    QFETCH(QString, message);
    QFETCH(bool, stamped);
    QZStFile* file = sourceFile(QStringLiteral("a.c"), "int f(void) { return 0; }\n");
    QZStFile* other = sourceFile(QStringLiteral("b.c"), "int g(void) { return 0; }\n");
    QVERIFY(run(file));
    QVERIFY(run(other));
    QCOMPARE(tags(file), QStringList{"AFunctionTag f 0x100 f"});
    // Written after the two good runs, which would otherwise fail as well.
    QVERIFY(StandInFiles::writeControl(_projectDir, control));
    // Puts a.c out of date first, so that finding it up to date at the end can only come from the
    // failing run.
    setModified(path("a.c"), -5);
    QSignalSpy updated(file, &QZStData::updated);
    QVERIFY(run(file));
    QVERIFY(console().contains(message));
    QCOMPARE(tags(file), QStringList{"AFunctionTag f 0x100 f"});
    QCOMPARE(file->dependencies(), QStringList());
    // Nothing changed in the view, so no refresh is announced.
    QCOMPARE(updated.count(), 0);
    QCOMPARE(!file->needUpdate(), stamped);
}

void TestTagging::upToDateIsReported()
{
    QZStFile* file = sourceFile(QStringLiteral("a.c"), "int f(void) { return 0; }\n");
    QVERIFY(run(file));
    QSignalSpy started(file, &QZStFile::taggingStarted);
    QSignalSpy done(file, &QZStFile::taggingTerminated);
    // Without force, an up-to-date file is answered inside the call: the end signal comes, the
    // start signal does not, and the console says why. A caller waiting for the end is thus not
    // left waiting.
    file->taggingInformation(false);
    QCOMPARE(done.count(), 1);
    QCOMPARE(started.count(), 0);
    QVERIFY(console().contains("a.c: is up-to-date"));
    // A second request while the first runs is refused without a signal.
    file->taggingInformation(true);
    file->taggingInformation(true);
    QVERIFY(done.wait(30000));
    // Gives a second run, had one been accepted by mistake, time to show itself. The two ends
    // counted below are the up-to-date answer and the one real run.
    QTest::qWait(200);
    QCOMPARE(started.count(), 1);
    QCOMPARE(done.count(), 2);
}

// Asks for two files at once and records the order of their signals in one list. Both requests are
// accepted, but b may not start before a has ended.
void TestTagging::oneScriptAtATime()
{
    QZStFile* a = sourceFile(QStringLiteral("a.c"), "int fa(void) { return 0; }\n");
    QZStFile* b = sourceFile(QStringLiteral("b.c"), "int fb(void) { return 0; }\n");
    QStringList events;
    connect(a, &QZStFile::taggingStarted, this, [&] { events << "a started"; });
    connect(a, &QZStFile::taggingTerminated, this, [&] { events << "a ended"; });
    connect(b, &QZStFile::taggingStarted, this, [&] { events << "b started"; });
    connect(b, &QZStFile::taggingTerminated, this, [&] { events << "b ended"; });
    a->taggingInformation();
    b->taggingInformation();
    // Already true while the first script runs, although no folder analysis was started: single
    // files count as well.
    QVERIFY(QZStFolder::taggingInProgress());
    // While any script runs, no file or folder offers a refresh and no analysis starts.
    std::unique_ptr<QMenu> menu(b->popupMenu(nullptr));
    QVERIFY(menuEntries(menu.get()).contains("&Refresh Information(off)"));
    QSignalSpy refused(_project->rootFolder(), &QZStFolder::taggingStarted);
    // Refused without any signal, so the caller sees neither a start nor an end for it.
    _project->rootFolder()->taggingInformationFileList({a}, false, true);
    QCOMPARE(refused.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 4, 30000);
    // Compares the whole order. Had the scripts overlapped, "b started" would stand before "a
    // ended".
    QCOMPARE(events, (QStringList{"a started", "a ended", "b started", "b ended"}));
    QCOMPARE(tags(a), QStringList{"AFunctionTag fa 0x100 fa"});
    QCOMPARE(tags(b), QStringList{"AFunctionTag fb 0x100 fb"});
    // The analysis deletes itself once the event loop runs.
    QTRY_VERIFY(!QZStFolder::taggingInProgress());
}

// The first analysis of a file listed without tags changes the view: the project counts as
// modified until it is saved, and the saved view holds the tags.
void TestTagging::firstAnalysisIsSaved()
{
    QZStProject calc;
    const QString work = openCalc(calc);
    QVERIFY(!work.isEmpty());
    QVERIFY(!calc.isModified());
    // calc.c brings calc.h into Dependencies; test_calc.c, analysed then, only gains tags.
    QZStFile* first = calc.file(QStringLiteral("src/calc.c"));
    QVERIFY(first && run(first));
    // Takes the change made by the first analysis out of the way, so that the modified state
    // checked further down comes from test_calc.c alone.
    QVERIFY(calc.saveProcess());
    QVERIFY(!calc.isModified());
    QZStFile* file = calc.file(QStringLiteral("src/test_calc.c"));
    // The file must still be without tags, or the run below would not be its first analysis.
    QVERIFY(file && !file->firstChild());
    QVERIFY(run(file));
    QVERIFY2(file->firstChild(), qPrintable(console()));
    QVERIFY(calc.isModified());
    QVERIFY(calc.saveProcess());
    QVERIFY(!calc.isModified());
    QFile inf(work + QStringLiteral("/calc.inf"));
    QVERIFY(inf.open(QIODevice::ReadOnly));
    const QByteArray saved = inf.readAll();
    QVERIFY(saved.contains("<name>calc_add</name>"));
    QVERIFY(saved.contains("<name>main</name>"));
}

// The user's "tags" file in the project directory (an editor's index) is neither removed nor
// read; a script that ignores $TAGSFILE and writes "tags" is still read.
void TestTagging::userTagsFileLeftAlone_data()
{
    // The three rows are the installation's script, one that writes to the fixed name "tags", and
    // one that writes nothing. In the second row the user's file is overwritten by the script
    // itself, so it cannot be expected to stay.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("userFileKept");
    QTest::addColumn<QString>("firstTag");
    QTest::newRow("tags.pl") << QByteArray() << true << "calc_add";
    // The text passes through two languages: the doubled backslashes reach Perl as \t and \n, and
    // Perl turns those into the tab and line end of a tags file.
    QTest::newRow("script writing tags") << QByteArray("open my $f, '>', 'tags' or die;\n"
                                                      "print $f qq{written\\tsrc/calc.c\\t1;\"\\tfunction\\n};\n")
                                         << false << "written";
    QTest::newRow("script writing nothing") << QByteArray("exit 0;\n") << true << "";
}

void TestTagging::userTagsFileLeftAlone()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, userFileKept);
    QFETCH(QString, firstTag);
    QZStProject calc;
    const QString work = openCalc(calc);
    QVERIFY(!work.isEmpty());
    // The tag "mine" names the very file that is analysed, so if this index were read by mistake,
    // it would appear as the first tag and fail the comparison.
    const QByteArray user("!_TAG_FILE_FORMAT\t2\t/extended format/\nmine\tsrc/calc.c\t1;\"\tfunction\n");
    const QString userFile = work + QStringLiteral("/tags");
    {
        QFile f(userFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(user);
    }
    // Makes the index a minute old, so that it can be told from a file written during the run.
    setModified(userFile, 60);
    QTemporaryDir scripts;
    const QString saved = _host.scriptsDirectory;
    if (!script.isEmpty()) {
        QFile f(scripts.filePath(QStringLiteral("tags.pl")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        // The host's directory is redirected to a tags.pl of the test's own. The host is shared by
        // all tests, so the former value is put back right after the run.
        _host.scriptsDirectory = scripts.path();
    }
    QZStFile* file = calc.file(QStringLiteral("src/calc.c"));
    QVERIFY(file);
    // The result is held and not checked at once: a failing QVERIFY would leave the function
    // before the scripts directory is restored.
    const bool ran = run(file);
    _host.scriptsDirectory = saved;
    QVERIFY(ran);
    QFile kept(userFile);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll() == user, userFileKept);
    auto* first = qobject_cast<QZStATag*>(file->firstChild());
    QCOMPARE(first ? first->name() : QString(), firstTag);
    if (firstTag.isEmpty())
        QVERIFY(console().contains("Can't open tag file."));
}

// A C++ body is paired with its declaration by the analysis that first reads the header,
// whatever the order of the lines of the tags file.
void TestTagging::bodyPairedInOneAnalysis_data()
{
    QTest::addColumn<QStringList>("dependenciesBefore");
    QTest::newRow("header's lines after the source's") << QStringList();
    QTest::newRow("a dependency that names no file first") << QStringList{"gone.h"};
}

// The source says just A::f and reaches the namespace through a using directive. The full name
// ns::A::f can therefore come only from the header, which the view does not list before the run;
// it has to be read and matched within this one analysis.
void TestTagging::bodyPairedInOneAnalysis()
{
    QFETCH(QStringList, dependenciesBefore);
    writeFile(QStringLiteral("ns.h"), "namespace ns {\nclass A {\npublic:\n  void f();\n};\n}\n");
    QZStFile* source = sourceFile(QStringLiteral("a.cpp"), "#include \"ns.h\"\nusing namespace ns;\nvoid A::f() {}\n");
    for (const QString& d : dependenciesBefore)
        source->addDependency(d);
    QVERIFY(run(source));
    QZStFile* header = _project->file(QStringLiteral("ns.h"));
    QVERIFY(header);
    auto* body = source->findChild<QZStAMethodTag*>();
    auto* declaration = header->findChild<QZStAMethodTag*>(QString(), Qt::FindChildrenRecursively);
    QVERIFY(body && declaration);
    QCOMPARE(body->qualifiedName(), QStringLiteral("ns::A::f"));
    QCOMPARE(body->declaration(), declaration);
    QCOMPARE(declaration->line(), 4);
    QCOMPARE(source->headerFiles(), QStringList{path("ns.h")});
}

// Counterparts are looked up in an index of the view made at the first lookup: it follows the
// tags deleted, read again, moved, renamed and made after it.
void TestTagging::counterpartsFollowTheView_data()
{
    // Each row names a change made after the first lookup, and whether the body should still find
    // a declaration. Pairs go by qualified name, so moving the declaration to another file keeps
    // the pair, while renaming one side breaks it.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("paired");
    QTest::newRow("unchanged") << "none" << true;
    QTest::newRow("declaration deleted") << "delete" << false;
    QTest::newRow("header read again without it") << "reread" << false;
    QTest::newRow("declaration moved to another file") << "move" << true;
    QTest::newRow("both renamed") << "rename" << true;
    QTest::newRow("declaration renamed alone") << "rename declaration" << false;
    QTest::newRow("declaration made in another header") << "add" << true;
}

void TestTagging::counterpartsFollowTheView()
{
    QFETCH(QString, change);
    QFETCH(bool, paired);
    QZStFile* header = sourceFile(QStringLiteral("h.h"), "x");
    QZStFile* source = sourceFile(QStringLiteral("s.cpp"), "x");
    const QByteArray declared = "A\th.h\t1;\"\tclass\nf\th.h\t2;\"\tprototype\tclass:A\n";
    QCOMPARE(read(header, declared), QZStFile::Read);
    QCOMPARE(read(source, "f\ts.cpp\t1;\"\tfunction\tclass:A\n"), QZStFile::Read);
    auto* body = source->findChild<QZStAMethodTag*>();
    // A QPointer turns null when its tag is deleted. The "reread" case uses this to check that the
    // old declaration is really gone and not merely unpaired.
    QPointer<QZStAMethodTag> declaration = header->findChild<QZStAMethodTag*>(QString(), Qt::FindChildrenRecursively);
    QVERIFY(body && declaration);
    // More than a check: this first lookup builds the index. Without it the index would be made
    // after the change below, from the finished view, and the test would show nothing about
    // following changes.
    QCOMPARE(body->declaration(), declaration.data());

    QZStATag* expected = declaration;
    QZStFile* other = sourceFile(QStringLiteral("o.h"), "x");
    if (change == "delete") {
        delete declaration;
    } else if (change == "reread") {
        QCOMPARE(read(header, "B\th.h\t1;\"\tclass\n"), QZStFile::Read);
        QVERIFY(!declaration);
    } else if (change == "move") {
        // Moves the same object to o.h, so the expected tag stays the one found above.
        other->addChild(declaration, nullptr);
    } else if (change.startsWith("rename")) {
        // Changes A::f to B::f on the declaration. Only the row "both renamed" gives the body the
        // same new name and so restores the pair.
        declaration->setQualifiedName(QStringLiteral("B::f"));
        if (change == "rename")
            body->setQualifiedName(QStringLiteral("B::f"));
    } else if (change == "add") {
        delete declaration;
        QCOMPARE(read(other, "A\to.h\t1;\"\tclass\nf\to.h\t2;\"\tprototype\tclass:A\n"), QZStFile::Read);
        // The first declaration was deleted, so the tag to be found is the new object in the other
        // header.
        expected = other->findChild<QZStAMethodTag*>(QString(), Qt::FindChildrenRecursively);
        QVERIFY(expected);
    }
    QCOMPARE(body->declaration(), paired ? expected : nullptr);
    if (paired)
        QCOMPARE(static_cast<QZStAFunctionTag*>(expected)->implementation(), body);
}

// Anonymous scopes keep their names when the header is analysed after its source: the body
// stays paired. A structure named by a typedef shows under that name.
void TestTagging::anonymousScopesKeepTheirNames()
{
    QZStFile* header = sourceFile(QStringLiteral("t.hpp"), "namespace { struct Hidden { int h(); }; }\n"
                                                           "typedef struct { int x; } Point;\n");
    QZStFile* source = sourceFile(QStringLiteral("t.cpp"), "#include \"t.hpp\"\nint Hidden::h() { return 1; }\n");
    QVERIFY(run(source));
    auto* body = source->findChild<QZStAMethodTag*>();
    QVERIFY(body);
    const QString paired = body->qualifiedName();
    // The part between the two ends is generated and not known beforehand, so only the beginning
    // and the end are checked. Either would fail if the scope were missing or had been given some
    // other name.
    QVERIFY2(paired.startsWith("__anon") && paired.endsWith("::Hidden::h"), qPrintable(paired));
    setModified(path(QStringLiteral("t.hpp")), -5);
    QVERIFY(run(header));
    auto* declaration = header->findChild<QZStAMethodTag*>(QString(), Qt::FindChildrenRecursively);
    QVERIFY(declaration);
    // The header is now analysed in a run of its own. The generated name has to come out the same
    // as in the source's run, because the pair is found by name and would break otherwise.
    QCOMPARE(declaration->qualifiedName(), paired);
    QCOMPARE(body->declaration(), declaration);
    QCOMPARE(header->structures(true).size(), 2);
    QCOMPARE(header->structures(true).at(1)->name(), QStringLiteral("Point"));
}

// One line per tag below `top` with what a view or a saved project shows of it.
void tagStates(const QZStData* top, int depth, QStringList& out)
{
    for (const QZStData* c = top->firstChild(); c; c = c->nextSibling()) {
        // Cast without a check, unlike tagLines(): it may be used only below a file whose children
        // are all tags.
        auto* t = static_cast<const QZStATag*>(c);
        // Each arg() call fills the lowest markers still open: five strings take %1 to %5, the
        // line number %6 and the last five %7 to %11. Open, sorted and modified states are
        // included because a tag that is kept could carry them over from before.
        out << QStringLiteral("%1%2 %3 %4 %5 line %6 (%7) %8%9%10 %11")
                   .arg(QString(depth * 2, QLatin1Char(' ')), QString::fromLatin1(t->metaObject()->className()), t->name(),
                        hex(t->qualifier()), t->qualifiedName())
                   .arg(t->line())
                   .arg(t->signature(), t->isOpen() ? "open" : "closed", t->isAlphabeticallySorted() ? " sorted" : "",
                        t->isModified() ? " modified" : "", t->iconFileName());
        tagStates(c, depth + 1, out);
    }
}

// A file read again (its tags opened and sorted in the view since) holds what a first reading
// of the new tags gives; the tags that did not change stay the same objects.
void TestTagging::readingAgainEqualsAFirstReading_data()
{
    QTest::addColumn<QByteArray>("again");
    // How many of the eight tags of the first reading survive as the same objects: ns, C, its
    // three methods, f, S and t.
    QTest::addColumn<int>("kept");

    const QByteArray ns = "ns\ta.cpp\t1;\"\tnamespace\nC\ta.cpp\t2;\"\tclass\tnamespace:ns\n";
    const QByteArray m = "m\ta.cpp\t3;\"\tprototype\tclass:ns::C\taccess:public\tsignature:(int a)\n";
    const QByteArray n = "n\ta.cpp\t4;\"\tprototype\tclass:ns::C\taccess:private\tsignature:()\n";
    const QByteArray body = "m\ta.cpp\t10;\"\tfunction\tclass:ns::C\tsignature:(int a)\n";
    const QByteArray f = "f\ta.cpp\t20;\"\tfunction\tsignature:(void)\n";
    const QByteArray s = "S\ta.cpp\t30;\"\tstruct\n";
    const QByteArray test = "t\ta.cpp\t40;\"\tkxu_test\n";
    QTest::newRow("unchanged") << ns + m + n + body + f + s + test << 8;
    QTest::newRow("lines moved") << QByteArray(ns + m + n + body + f + s + test).replace("\t2", "\t7") << 8;
    QTest::newRow("a method removed") << ns + m + body + f + s + test << 7;
    QTest::newRow("a function added first") << "g\ta.cpp\t1;\"\tfunction\n" + ns + m + n + body + f + s + test << 8;
    // The signature belongs to what identifies a tag: f(int) is made anew, and seven old objects
    // are left.
    QTest::newRow("a signature changed")
        << ns + m + n + body + QByteArray(f).replace("(void)", "(int)") + s + test << 7;
    QTest::newRow("access changed") << ns + QByteArray(m).replace("public", "protected") + n + body + f + s + test << 7;
    // Renaming the class costs C and the three methods below it, four of the eight. ns, f, S and t
    // stay.
    QTest::newRow("the class renamed") << QByteArray(ns + m + n + body + f + s + test).replace("C", "D") << 4;
    // S now comes before f. One of the two is made anew and the other keeps its object, hence
    // seven and not eight.
    QTest::newRow("order changed") << ns + m + n + body + s + f + test << 7;
    QTest::newRow("no tags") << QByteArray() << 0;
}

// Reads the first text, disturbs the view, reads the second text over it, and then reads that
// second text once more into the emptied file. Both results have to agree in everything
// tagStates() shows and in the pairing of a body.
void TestTagging::readingAgainEqualsAFirstReading()
{
    QFETCH(QByteArray, again);
    QFETCH(int, kept);
    const QByteArray first = "ns\ta.cpp\t1;\"\tnamespace\nC\ta.cpp\t2;\"\tclass\tnamespace:ns\n"
                             "m\ta.cpp\t3;\"\tprototype\tclass:ns::C\taccess:public\tsignature:(int a)\n"
                             "n\ta.cpp\t4;\"\tprototype\tclass:ns::C\taccess:private\tsignature:()\n"
                             "m\ta.cpp\t10;\"\tfunction\tclass:ns::C\tsignature:(int a)\n"
                             "f\ta.cpp\t20;\"\tfunction\tsignature:(void)\n"
                             "S\ta.cpp\t30;\"\tstruct\n"
                             "t\ta.cpp\t40;\"\tkxu_test\n";
    QZStFile* file = sourceFile(QStringLiteral("a.cpp"), "x");
    QCOMPARE(read(file, first), QZStFile::Read);
    QList<QPointer<QZStATag>> before;
    // Takes in nested tags and those of derived classes, which gives all eight. Each is opened,
    // sorted and marked modified, so that any state left on a tag that is kept would differ from a
    // fresh reading.
    for (QZStData* d : file->childrenOfClass("QZStATag", true)) {
        before << QPointer<QZStATag>(static_cast<QZStATag*>(d));
        d->setOpen(true);
        d->setAlphabeticallySorted(true, false);
        d->setModified(true);
    }
    QCOMPARE(before.size(), 8);
    // Cleared so that the check for a modified file below depends on the second reading and not on
    // the first.
    file->setModified(false);

    QCOMPARE(read(file, again), QZStFile::Read);
    QStringList states;
    tagStates(file, 0, states);
    int same = 0;
    for (const QPointer<QZStATag>& t : std::as_const(before))
        same += t ? 1 : 0;
    QCOMPARE(same, kept);
    // The file lost its old tags: its view is modified, as at the first reading.
    QCOMPARE(file->isModified(), true);
    QZStATag* body = nullptr;
    // There is no break, so the last function with the body bit wins. After the fresh reading the
    // choice is made by the same loop, so both comparisons look at the same function. With no body
    // at all, as in the row without tags, the name compared is empty.
    for (QZStATag* f : file->functions(true))
        if (f->qualifier() & 0x100)
            body = f;
    const QZStATag* declaration = body ? static_cast<QZStAFunctionTag*>(body)->declaration() : nullptr;
    const QString paired = declaration ? declaration->qualifiedName() : QString();

    // Empties the file, so that the next reading has no old tag to keep and gives the result of a
    // first reading.
    file->deleteChildren();
    QCOMPARE(read(file, again), QZStFile::Read);
    QStringList fresh;
    tagStates(file, 0, fresh);
    QCOMPARE(states, fresh);
    body = nullptr;
    for (QZStATag* f : file->functions(true))
        if (f->qualifier() & 0x100)
            body = f;
    declaration = body ? static_cast<QZStAFunctionTag*>(body)->declaration() : nullptr;
    QCOMPARE(declaration ? declaration->qualifiedName() : QString(), paired);
}

// A reading of a file that was read before, whatever the scopes that earlier reading looked up,
// holds what a reading into a file never read gives.
void TestTagging::earlierSearchesLeaveTheViewAlone_data()
{
    QTest::addColumn<QByteArray>("earlier");
    QTest::addColumn<QByteArray>("tags");

    // The pieces are named after their scope: inS is a structure inside S, inT one inside T, and
    // so on. Putting them together in different orders decides which scope is searched for first,
    // and whether a scope is made before or after the place it had in the earlier text.
    const QByteArray s = "S\ta.cpp\t1;\"\tstruct\n";
    const QByteArray inS = "A\ta.cpp\t2;\"\tstruct\tstruct:S\taccess:public\n";
    const QByteArray inA = "C\ta.cpp\t3;\"\tstruct\tstruct:A\taccess:public\n";
    const QByteArray t = "T\ta.cpp\t5;\"\tstruct\n";
    const QByteArray inT = "B\ta.cpp\t6;\"\tstruct\tstruct:T\taccess:public\n";
    const QByteArray x = "X\ta.cpp\t7;\"\tstruct\n";
    const QByteArray inX = "D\ta.cpp\t8;\"\tstruct\tstruct:X\taccess:public\n";
    const QByteArray secondS = "S\ta.cpp\t9;\"\tstruct\n";
    const QByteArray ns = "ns\ta.cpp\t10;\"\tnamespace\nK\ta.cpp\t11;\"\tclass\tnamespace:ns\n"
                          "m\ta.cpp\t12;\"\tprototype\tclass:ns::K\taccess:public\tsignature:(int a)\n";
    const QByteArray otherClass = "L\ta.cpp\t13;\"\tclass\tnamespace:ns\n"
                                  "n\ta.cpp\t14;\"\tprototype\tclass:ns::L\taccess:public\tsignature:()\n";
    QTest::newRow("the same scopes") << s + inS + t + inT << s + inS + t + inT;
    QTest::newRow("a new scope made before its first search") << s + inS << s + t + inS + inT;
    QTest::newRow("an earlier scope made after a new one") << s + t + inS + inT << t + x + inX + s + inS + inT;
    // With two structures named S, A belongs to the later one. A reading that trusted the place
    // found last time would put it into the first.
    QTest::newRow("the last of two tags of one name") << s + inS << s + secondS + inS;
    QTest::newRow("the last of two, one new scope between") << s + inS << s + x + inX + secondS + inS;
    QTest::newRow("nested scopes") << s + inS + inA << s + inS + inA + t + inT;
    QTest::newRow("no scope before") << s + t << s + inS + t + inT;
    QTest::newRow("no scope now") << s + inS + t + inT << s + t;
    QTest::newRow("namespace and classes") << ns << ns + otherClass;
    // Turns class K into J, in its own line and in the scope of its method, so the scope known
    // from before no longer exists.
    QTest::newRow("a scope renamed") << ns << QByteArray(ns).replace("K", "J");
}

void TestTagging::earlierSearchesLeaveTheViewAlone()
{
    QFETCH(QByteArray, earlier);
    QFETCH(QByteArray, tags);
    QZStFile* file = sourceFile(QStringLiteral("a.cpp"), "x");
    QCOMPARE(read(file, earlier), QZStFile::Read);
    QCOMPARE(read(file, tags), QZStFile::Read);
    QStringList again;
    tagStates(file, 0, again);
    QVERIFY(!again.isEmpty());
    // Read twice, the reading after the first one asks the same scopes.
    QCOMPARE(read(file, tags), QZStFile::Read);
    QStringList twice;
    tagStates(file, 0, twice);
    QCOMPARE(twice, again);

    // Removed before the fresh file is made, because both have the key "a.cpp". The new file
    // object has never been read, so nothing learned from earlier texts can influence it.
    delete file;
    QZStFile* fresh = sourceFile(QStringLiteral("a.cpp"), "x");
    QCOMPARE(read(fresh, tags), QZStFile::Read);
    QStringList first;
    tagStates(fresh, 0, first);
    QCOMPARE(again, first);
}

// The user's Abort of the host's progress ends the reading of a long tags file at the next
// line; the file stays out of date.
void TestTagging::hostAbortCutsTheReading()
{
    QZStFile* file = sourceFile(QStringLiteral("a.c"), "x");
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += "f" + QByteArray::number(i) + "\ta.c\t" + QByteArray::number(i + 1) + ";\"\tfunction\n";
    g_abortHost = &_host;
    const ObjectTraces traces;
    g_previous = qInstallMessageHandler(abortAtName);
    // The message is compared as a whole, so f1000 would not match.
    g_stopAt = QStringLiteral("f100");
    const QZStFile::ReadResult result = read(file, text);
    qInstallMessageHandler(g_previous);
    // The host serves all tests, so the abort is withdrawn before the first comparison can leave
    // the function.
    _host.abortRequested = false;
    g_abortHost = nullptr;
    QCOMPARE(result, QZStFile::Stopped);
    const int made = int(tags(file).size());
    // f0 to f100 are 101 tags, the last being the line under way when the abort was requested. Up
    // to eight more are tolerated for lines read before the host is asked.
    QVERIFY2(made >= 101 && made < 110, qPrintable(QString::number(made)));
    // A reading that was cut short leaves no stamp, which is what keeps the file out of date.
    QVERIFY(!file->timeStamp().isValid());
    QVERIFY(file->needUpdate());
}

// --- Analysis of lists and the timers ---

void TestTagging::projectAnalysesAllFiles()
{
    QZStFile* a = sourceFile(QStringLiteral("a.c"), "int fa(void) { return 0; }\n");
    QZStFile* b = sourceFile(QStringLiteral("src/b.c"), "int fb(void) { return 0; }\n");
    // The request goes to the project, but its root folder gives the signals.
    QSignalSpy started(_project->rootFolder(), &QZStFolder::taggingStarted);
    QSignalSpy finished(_project->rootFolder(), &QZStFolder::taggingTerminated);
    _project->taggingInformation();
    QCOMPARE(started.count(), 1);
    // A plain wait is enough here, since the scripts still have to run when the request returns.
    QVERIFY(finished.wait(30000));
    QCOMPARE(tags(a), QStringList{"AFunctionTag fa 0x100 fa"});
    QCOMPARE(tags(b), QStringList{"AFunctionTag fb 0x100 fb"});
    // The analysis deletes itself once the event loop runs.
    QTRY_VERIFY(!QZStFolder::taggingInProgress());
}

// The project's analysis takes in the files of the sub-projects it holds.
void TestTagging::projectAnalysesItsSubProjectsFiles()
{
    QZStFile* a = sourceFile(QStringLiteral("a.c"), "int fa(void) { return 0; }\n");
    QDir().mkpath(path(QStringLiteral("sub")));
    QFile source(path(QStringLiteral("sub/s.c")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("int fs(void) { return 0; }\n");
    source.close();
    QZStSubProject* sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    QVERIFY(sub);
    QVERIFY(sub->rootFolder());
    // The key is relative to the sub-project's own directory, so "s.c" means sub/s.c.
    QZStFile* s = sub->rootFolder()->addFile(QStringLiteral("s.c"), true);
    QVERIFY(s);
    // The outer project does not find the file by its path. The tags expected further down thus
    // show that the analysis reached it through the sub-project.
    QVERIFY(!_project->file(path(QStringLiteral("sub/s.c"))));
    QSignalSpy finished(_project->rootFolder(), &QZStFolder::taggingTerminated);
    _project->taggingInformation();
    QVERIFY(finished.wait(30000));
    QCOMPARE(tags(a), QStringList{"AFunctionTag fa 0x100 fa"});
    QCOMPARE(tags(s), QStringList{"AFunctionTag fs 0x100 fs"});
    QTRY_VERIFY(!QZStFolder::taggingInProgress());
}

// Follows one analysis of three files through its dialog. The first file ends normally, the abort
// falls into the second and the third must never start.
void TestTagging::analysisDialogAndAbort()
{
    QList<QZStFile*> files;
    for (const char* name : {"a.c", "b.c", "c.c"})
        files << sourceFile(QString::fromLatin1(name), "int f(void) { return 0; }\n");
    // Makes every script take three seconds. The dialog appears with a delay, and the first file
    // has to be still running when its label is checked, within two seconds.
    QVERIFY(StandInFiles::writeControl(_projectDir, QJsonObject{{"*", QJsonObject{{"sleep", 3}}}}));
    QZStFileAnalyse analysis(files, true, false, true);
    QSignalSpy finished(&analysis, &QZStFileAnalyse::analyseFinished);
    QSignalSpy bStarted(files[1], &QZStFile::taggingStarted);
    QSignalSpy cStarted(files[2], &QZStFile::taggingStarted);
    analysis.start();
    QVERIFY(analysis.inProgress());
    QProgressDialog* dialog = analysis.progressDialog();
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 2000);
    QCOMPARE(dialog->labelText(), QString("Analysing File:a.c"));
    QCOMPARE(dialog->value(), 1);
    QVERIFY(bStarted.wait(15000));
    // The start signal of b.c may arrive before the dialog is brought up to date, so the label and
    // value are read a little later. The value counts from 1, the file under way included.
    QTest::qWait(500);
    QCOMPARE(dialog->labelText(), QString("Analysing File:b.c"));
    QCOMPARE(dialog->value(), 2);
    QPushButton* abort = dialog->findChild<QPushButton*>();
    QVERIFY(abort);
    QCOMPARE(abort->text(), QString("Abort"));
    QTest::mouseClick(abort, Qt::LeftButton);
    // The abort ends the analysis inside the click, although the script of b.c may still be
    // running; that is waited for separately below.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!analysis.inProgress());
    QVERIFY(!analysis.progressDialog());
    QTRY_VERIFY_WITH_TIMEOUT(!QZStFile::taggingRunning(), 15000);
    QTest::qWait(300);
    // Checked after the running script has ended and some time has passed, as this is the moment
    // when a next file would have been started.
    QCOMPARE(cStarted.count(), 0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(tags(files[0]), QStringList{"AFunctionTag f 0x100 f"});
    // The aborted file must stay out of date, so that a later analysis takes it up again.
    QVERIFY2(files[1]->needUpdate(), qPrintable(console()));
}

// Twenty thousand files that need no script have to be passed over within one call of start().
// Taking one nested call for each of them would use up the stack.
void TestTagging::upToDateListsRunFlat()
{
    QList<QZStFile*> files;
    // No such files exist on disk, so there is nothing to run a script on.
    for (int i = 0; i < 20000; ++i)
        files << new QZStFile(QStringLiteral("gone%1.c").arg(i), _project->rootFolder()->sourceFolder(), nullptr);
    // A file without a parent, and so without a project, placed second in the list. It is declared
    // before the analysis and therefore outlives it.
    QZStFile loose(QStringLiteral("loose.c"), nullptr, nullptr);
    files.insert(1, &loose);
    QZStData::clearMessage(QZStData::SecondConsole);
    QZStFileAnalyse analysis(files, false, false, false);
    QSignalSpy finished(&analysis, &QZStFileAnalyse::analyseFinished);
    analysis.start();
    // The end arrives before start() returns, without an event loop, and just once for the whole
    // list.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!analysis.inProgress());
    // An empty list starts and finishes at once, and the dialog is never shown.
    QZStFileAnalyse empty(QList<QZStFile*>(), true, false, true);
    QSignalSpy emptyFinished(&empty, &QZStFileAnalyse::analyseFinished);
    empty.start();
    QCOMPARE(emptyFinished.count(), 1);
    QVERIFY(!empty.progressDialog());
}

void TestTagging::deletionsDuringAnalysis_data()
{
    // The rows delete files in different ways while the first script runs. Normalizing drops all
    // three, since no node refers to them, and clearing the dependencies drops them because they
    // lie in that folder.
    QTest::addColumn<QString>("what");
    QTest::newRow("normalize") << "normalize";
    QTest::newRow("clear dependencies") << "clearDependency";
    QTest::newRow("second file deleted") << "delete second";
    QTest::newRow("current file deleted") << "delete first";
}

void TestTagging::deletionsDuringAnalysis()
{
    QFETCH(QString, what);
    // Files of the Dependencies folder: each case below deletes some of them.
    QZStFolder* deps = _project->rootFolder()->dependencyFolder();
    QList<QZStFile*> files;
    for (const char* name : {"a.c", "b.c", "c.c"}) {
        const QString key = QString::fromLatin1(name);
        QFile f(path(key));
        f.open(QIODevice::WriteOnly);
        f.write("int f(void) { return 0; }\n");
        f.close();
        auto* file = new QZStFile(key, deps, deps->last());
        // The constructor has already given the file its place behind the last one; this call adds
        // it at the same place, after its previous sibling.
        deps->addChild(file, file->previousSibling());
        files << file;
    }
    QVERIFY(StandInFiles::writeControl(_projectDir, QJsonObject{{"*", QJsonObject{{"sleep", 1}}}}));
    QSignalSpy finished(_project->rootFolder(), &QZStFolder::taggingTerminated);
    _project->rootFolder()->taggingInformationFileList(files, false, true);
    QVERIFY(QZStFolder::taggingInProgress());
    // Long enough for the script of a.c to be under way and well short of the second it sleeps, so
    // "current file deleted" really hits the running file and "second file deleted" one that is
    // still waiting.
    QTest::qWait(200);
    if (what == "normalize")
        _project->rootFolder()->normalize();
    else if (what == "clearDependency")
        _project->rootFolder()->clearDependency();
    else if (what == "delete second")
        delete files[1];
    else
        delete files[0];
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!QZStFolder::taggingInProgress(), 30000);
    // Leaves time for a second end signal, which must not come however the files disappeared.
    QTest::qWait(300);
    QCOMPARE(finished.count(), 1);
}

// A folder deleted with the files its analysis runs over: the analysis ends once, for the root
// folder, and never calls the dying folder (the sanitizer build reports such a call).
void TestTagging::folderDeletedDuringItsAnalysis()
{
    QZStFolder* root = _project->rootFolder();
    auto* sub = new QZStFolder(QStringLiteral("sub"), root, root->last());
    root->addChild(sub, sub->previousSibling());
    QList<QZStFile*> files;
    for (const char* name : {"a.c", "b.c"}) {
        const QString key = QString::fromLatin1(name);
        QFile f(path(key));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("int f(void) { return 0; }\n");
        f.close();
        auto* file = new QZStFile(key, sub, sub->last());
        sub->addChild(file, file->previousSibling());
        files << file;
    }
    QVERIFY(StandInFiles::writeControl(_projectDir, QJsonObject{{"*", QJsonObject{{"sleep", 1}}}}));
    QSignalSpy rootFinished(root, &QZStFolder::taggingTerminated);
    // The spy watches a folder that is deleted before the end. Its count of zero shows that the
    // end was not signalled by that folder, neither before its deletion nor during it.
    QSignalSpy subFinished(sub, &QZStFolder::taggingTerminated);
    sub->taggingInformationFileList(files, false, true);
    QVERIFY(QZStFolder::taggingInProgress());
    QTest::qWait(200);
    // Deletes the folder and its files in one step, while the script for a.c is still asleep.
    delete sub;
    QTRY_VERIFY_WITH_TIMEOUT(!QZStFolder::taggingInProgress(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(rootFinished.count(), 1, 30000);
    QTest::qWait(300);
    QCOMPARE(rootFinished.count(), 1);
    QCOMPARE(subFinished.count(), 0);
}

void TestTagging::stoppedAnalysisHoldsFilesBack()
{
    QList<QZStFile*> files;
    for (const char* name : {"a.c", "b.c", "c.c"})
        files << sourceFile(QString::fromLatin1(name), "int f(void) { return 0; }\n");
    // c.c is analysed and then changed, so that it has a stamp to lose. a.c and b.c were never
    // analysed, and together the three make up the list of changed files checked below.
    QVERIFY(run(files[2]));
    setModified(path("c.c"), -5);
    const QDateTime oldStamp = files[2]->timeStamp();
    // Written after the run above, so that this run is not slowed down.
    QVERIFY(StandInFiles::writeControl(_projectDir, QJsonObject{{"*", QJsonObject{{"sleep", 2}}}}));
    QZStFolder* sources = static_cast<QZStFolder*>(files[0]->parent());
    QCOMPARE(sources->changedFiles().size(), 3);
    sources->taggingInformationFileList(files, false, true);
    QTest::qWait(300);
    QZStFolder::stopTaggingInformation();
    QTRY_VERIFY_WITH_TIMEOUT(!QZStFolder::taggingInProgress(), 15000);
    // Unfinished files keep their stamps and are passed over until they change again.
    QCOMPARE(files[2]->timeStamp(), oldStamp);
    QVERIFY(files[2]->needUpdate());
    QVERIFY(sources->changedFiles().isEmpty());
    // A time of ten seconds ahead differs from the five seconds set before. That new change lifts
    // the hold on c.c, while a.c and b.c, unchanged, stay held back.
    setModified(path("c.c"), -10);
    QCOMPARE(sources->changedFiles(), QList<QZStFile*>{files[2]});
}

void TestTagging::timerRetagsChangedFiles_data()
{
    QTest::addColumn<bool>("autotag");
    QTest::newRow("autotag on") << true;
    QTest::newRow("autotag off") << false;
}

// Edits a file after its analysis and makes no request, so a new tag can come only from the timer.
// g in place of f shows that the edited text was read.
void TestTagging::timerRetagsChangedFiles()
{
    QFETCH(bool, autotag);
    QZStFile* file = sourceFile(QStringLiteral("a.c"), "int f(void) { return 0; }\n");
    QVERIFY(run(file));
    QZStData::preferences()->setAutoTag(autotag);
    QFile f(path("a.c"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("int g(void) { return 0; }\n");
    f.close();
    setModified(path("a.c"), -5);
    QSignalSpy done(file, &QZStFile::taggingTerminated);
    _host.clearCalls();
    if (autotag) {
        QVERIFY(done.wait(8000));
        QCOMPARE(tags(file), QStringList{"AFunctionTag g 0x100 g"});
        // The automatic analysis must not put a modal dialog in front of the user.
        QVERIFY(!QApplication::activeModalWidget());
    } else {
        // Something that should not happen can only be waited out. Afterwards the old tag f is
        // still there, although the file has changed.
        QTest::qWait(6000);
        QCOMPARE(done.count(), 0);
        QCOMPARE(tags(file), QStringList{"AFunctionTag f 0x100 f"});
    }
    // The preferences are shared by the tests, so the automatic analysis is switched on again.
    QZStData::preferences()->setAutoTag(true);
}

// The menus and dialogs used above need a QApplication, which this macro creates before it runs
// the tests.
QTEST_MAIN(TestTagging)
#include "objects_tagging.moc"
