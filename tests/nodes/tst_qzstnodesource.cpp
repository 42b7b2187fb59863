// Source nodes: the <source> element with its mode and external commands, the environment that
// the real Source.pl receives, the "Instrumented" property, and legacy projects.

#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzproperty.h"
#include "qzstnodegroup.h"
#include "qzstnodesource.h"
#include "qzstnodetestscript.h"
#include "qzstnodeuser.h"
#include "qzstproject.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Checks a source node from both ends: as XML text read and written, and as a step of a project
// build. The parsing tests hand text to read() and look at the node that comes back. The build
// tests write a real C file below the project directory, build the node and wait, then look at its
// result and what the build recorded. Parse errors gather in the static
// QZStData::_lastErrorString, which outlives a single test, so tests that look at it clear it
// first.
class TestQZStNodeSource : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void elementRoundTrip();
    void readMode_data();
    void readMode();
    void onlyCommandsBelowASource();
    void environmentOfSourcePl_data();
    void environmentOfSourcePl();
    void codeReviewInABuild_data();
    void codeReviewInABuild();
    void instrumentedProperty();
    void legacyProject();

private:
    QZStNodeSource* read(const QString& text, QZStData* parent);
    static bool sameIcon(const QZStData* node, const char* name);
};

namespace {

// Spliced in as the first child of the source element; its filepath is the text fileKey() is
// expected to return.
const char* const kNodePart = "<nodefile_ref><node><data><name>a.c</name></data></node>"
                              "<filepath>./src/a.c</filepath></nodefile_ref>";

} // namespace

void TestQZStNodeSource::init()
{
    openProject(QStringLiteral("proj"));
    // Icons the host draws, told apart by their colour.
    for (const auto& [name, colour] : {std::pair{"referencefile_xpm", Qt::red}, std::pair{"integratedfile_xpm", Qt::blue}}) {
        // Both pixmaps have the same size, so only the fill can make sameIcon() tell them apart. A
        // new QPixmap has undefined content until it is filled.
        QPixmap p(4, 4);
        p.fill(colour);
        _studio->pixmaps.insert(QString::fromLatin1(name), p);
    }
}

// QtTest calls this after every test function and data row, also after a failed check has left the
// test early, so the project is closed in either case.
void TestQZStNodeSource::cleanup()
{
    closeProject();
}

// Returns null only for text that is not well-formed XML. A wrong root tag still yields a node,
// and the complaint lands in _lastErrorString. With a null parent the caller has to delete the
// node, hence the unique_ptr in the tests.
QZStNodeSource* TestQZStNodeSource::read(const QString& text, QZStData* parent)
{
    QDomDocument doc;
    if (!doc.setContent(text))
        return nullptr;
    return new QZStNodeSource(doc.documentElement(), 1, parent, nullptr);
}

bool TestQZStNodeSource::sameIcon(const QZStData* node, const char* name)
{
    const QPixmap expected = QZStData::pixmap(QString::fromLatin1(name));
    // Two null images compare equal, so without the isNull() test a missing pixmap would pass as a
    // match. The comparison goes through QImage because that compares pixels.
    return !expected.isNull() && node->icon().toImage() == expected.toImage();
}

void TestQZStNodeSource::elementRoundTrip()
{
    QZStFile* entry = _project->addFile(QStringLiteral("./src/a.c"));
    auto* source = new QZStNodeSource(entry, _project, nullptr);
    QCOMPARE(source->perlScriptAfterChild(), QStringLiteral("Source.pl"));
    QVERIFY(sameIcon(source, "referencefile_xpm"));
    source->setMode(QZStNodeSource::Integrated);
    QVERIFY(sameIcon(source, "integratedfile_xpm"));
    // The child gives the writer something to put into source_child, so that part of the text is
    // covered as well.
    new QZStNodeUser(QStringLiteral("Pre"), source, nullptr);
    const QString text = source->toString();
    QVERIFY(text.startsWith(QStringLiteral("<source>\n  <nodefile_ref>\n")));
    // The expected text fixes order and indentation: the integrated and source_child tags start in
    // the first column, while nodefile_ref is indented by two spaces.
    QVERIFY(text.contains(QStringLiteral("</nodefile_ref>\n<integrated>true</integrated>\n<source_child>\n  <user>\n")));
    QVERIFY(text.endsWith(QStringLiteral("  </user>\n</source_child>\n</source>\n")));

    QZStData::_lastErrorString.clear();
    std::unique_ptr<QZStNodeSource> back(read(text, nullptr));
    QVERIFY(back);
    QVERIFY2(QZStData::_lastErrorString.isEmpty(), qPrintable(QZStData::_lastErrorString));
    QCOMPARE(back->mode(), QZStNodeSource::Integrated);
    QVERIFY(back->integratedSource());
    QVERIFY(sameIcon(back.get(), "integratedfile_xpm"));
    // Writing the reread node must reproduce the text character for character, so whatever
    // toString() writes has to survive the reading.
    QCOMPARE(back->toString(), text);
    QCOMPARE(back->settingsMask(), 0x4000u);
}

void TestQZStNodeSource::readMode_data()
{
    QTest::addColumn<QString>("after");
    // The mode as an integer: 1 is Integrated, 0 is Instrumented.
    QTest::addColumn<int>("mode");
    QTest::newRow("true") << "<integrated>true</integrated>" << 1;
    QTest::newRow("false") << "<integrated>false</integrated>" << 0;
    // The value is compared exactly. Only lower-case "true" selects Integrated; other spellings
    // fall back to 0.
    QTest::newRow("capitals") << "<integrated>TRUE</integrated>" << 0;
    QTest::newRow("a digit") << "<integrated>1</integrated>" << 0;
    // Comments and blank text do not count as elements, so integrated is still the second one
    // here.
    QTest::newRow("after a comment") << "<!-- moved by hand --><integrated>true</integrated>" << 1;
    QTest::newRow("after blank text") << "\n   <integrated>true</integrated>" << 1;
    // Position matters: source_child takes the second place, so the integrated element after it is
    // ignored although it says true.
    QTest::newRow("not the second element") << "<source_child/><integrated>true</integrated>" << 0;
    QTest::newRow("none") << "" << 0;
}

void TestQZStNodeSource::readMode()
{
    QFETCH(QString, after);
    QFETCH(int, mode);
    // For the row "true" this gives a source element holding the node part followed by
    // <integrated>true</integrated>.
    std::unique_ptr<QZStNodeSource> s(read(QStringLiteral("<source>%1%2</source>").arg(QLatin1String(kNodePart), after),
                                           nullptr));
    QVERIFY(s);
    QCOMPARE(int(s->mode()), mode);
    QCOMPARE(s->fileKey(), QStringLiteral("./src/a.c"));
}

void TestQZStNodeSource::onlyCommandsBelowASource()
{
    QZStData::_lastErrorString.clear();
    // The group stands before the command, so the test also shows that reading goes on after a
    // rejected child.
    const QString text = QStringLiteral("<source>%1<integrated>false</integrated><source_child>"
                                        "<group><node><data><name>G</name></data></node></group>"
                                        "<user><node><data><name>Cmd</name></data></node></user>"
                                        "</source_child></source>")
                             .arg(QLatin1String(kNodePart));
    std::unique_ptr<QZStNodeSource> s(read(text, nullptr));
    QVERIFY(s);
    QCOMPARE(s->children().size(), 1);
    QVERIFY(s->firstChild()->inherits("QZStNodeUser"));
    QCOMPARE(s->firstChild()->name(), QStringLiteral("Cmd"));
    QVERIFY(QZStData::_lastErrorString.contains(QStringLiteral("group bad place")));
    // A rejected child leaves the source invalid even though the command beside it was kept.
    QVERIFY(!s->isValid());

    // Another element than <source>: nothing more is read.
    QZStData::_lastErrorString.clear();
    std::unique_ptr<QZStNodeSource> wrong(
        read(QStringLiteral("<sauce>%1<integrated>true</integrated></sauce>").arg(QLatin1String(kNodePart)), nullptr));
    // The text asks for Integrated, so finding Instrumented shows that the integrated element was
    // not read.
    QCOMPARE(wrong->mode(), QZStNodeSource::Instrumented);
    QVERIFY(QZStData::_lastErrorString.contains(QStringLiteral("Wait for tag source and read sauce")));
}

void TestQZStNodeSource::environmentOfSourcePl_data()
{
    QTest::addColumn<bool>("integrated");
    QTest::addColumn<bool>("script");
    QTest::addColumn<QString>("insertion");
    QTest::addColumn<QString>("otiFiles");
    QTest::newRow("instrumented beside a test script") << false << true << "$CODE_INSERTION=1;"
                                                       << "@OTIFILES=('./obj/s.zoi','./obj/it''s.zoi');";
    // An empty otiFiles means that the environment must not mention @OTIFILES at all.
    QTest::newRow("integrated without test scripts") << true << false << "$CODE_INSERTION=0;" << "";
}

// What the installation's Source.pl gets, read from the copy of its environment file.
void TestQZStNodeSource::environmentOfSourcePl()
{
    QFETCH(bool, integrated);
    QFETCH(bool, script);
    QFETCH(QString, insertion);
    QFETCH(QString, otiFiles);
    // The row writes the inner quote doubled; this turns './obj/it''s.zoi' into './obj/it\'s.zoi',
    // the escaped form Perl needs inside single quotes.
    otiFiles.replace(QStringLiteral("''"), QStringLiteral("\\'"));
    auto* group = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    auto* source = new QZStNodeSource(_project->addFile(QStringLiteral("./src/a.c")), group, nullptr);
    source->setMode(integrated ? QZStNodeSource::Integrated : QZStNodeSource::Instrumented);
    if (script) {
        auto* s = new QZStNodeTestScript(_project->addFile(QStringLiteral("./tests/s.zut")), group, source);
        s->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/s.zoi"));
        s->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/it's.zoi"));
        // A script below another node of the group counts too, each file once.
        auto* inner = new QZStNodeGroup(QStringLiteral("Inner"), group, s);
        auto* t = new QZStNodeTestScript(_project->addFile(QStringLiteral("./tests/t.zut")), inner, nullptr);
        // The group now holds three ZOI entries, s.zoi, it's.zoi and s.zoi again, while the
        // expected list has two.
        t->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/s.zoi"));
    }
    // Source.pl compiles the file for real.
    QVERIFY(QDir(_projectDir).mkpath(QStringLiteral("src")));
    QFile code(_projectDir + QStringLiteral("/src/a.c"));
    QVERIFY(code.open(QIODevice::WriteOnly));
    code.write("int a;\n");
    code.close();
    writeControl({{"*", QJsonObject{}}});
    buildAndWait(source);
    QCOMPARE(source->executionResult(), 0);
    // Only the source's own script may run, even with test scripts in the same group.
    QCOMPARE(calledScripts(), QStringList{"Source:a.c"});
    QFile env(calls().last().value(QStringLiteral("env_copy")).toString());
    QVERIFY(env.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(env.readAll());
    // The appended newline makes the match reach the end of the line, so extra text after the
    // statement would fail.
    QVERIFY2(text.contains(insertion + QLatin1Char('\n')), qPrintable(text));
    if (otiFiles.isEmpty())
        QVERIFY(!text.contains(QStringLiteral("@OTIFILES")));
    else
        QVERIFY2(text.contains(otiFiles + QLatin1Char('\n')), qPrintable(text));
    // The node was added with a relative key, but the script gets the absolute path.
    QVERIFY(text.contains(QStringLiteral("$FILENAME='%1/src/a.c';").arg(_projectDir)));
}

void TestQZStNodeSource::codeReviewInABuild_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("result");
    QTest::newRow("clean") << QByteArray("int twice(int x) { return 2 * x; }\n") << 0;
    // This is valid C that a compiler accepts, so the expected failure has to come from the
    // review.
    QTest::newRow("null dereference")
        << QByteArray("#include <stddef.h>\nint deref(void) { int *p = NULL; return *p; }\n") << 1;
}

// With Code Review selected the build checks the source with cppcheck against the installation's
// rule file: a clean source records its review file, an Error finding fails the node.
void TestQZStNodeSource::codeReviewInABuild()
{
    QFETCH(QByteArray, code);
    QFETCH(int, result);
    auto* source = new QZStNodeSource(_project->addFile(QStringLiteral("./src/r.c")), _project, nullptr);
    QZStConfiguration* c = source->currentConfiguration();
    QVERIFY(c);
    c->setProperty(QStringLiteral("executionFlag"), 0x10000 | 0x3F);
    QVERIFY(QDir(_projectDir).mkpath(QStringLiteral("src")));
    QFile file(_projectDir + QStringLiteral("/src/r.c"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(code);
    file.close();
    writeControl({{"*", QJsonObject{}}});
    buildAndWait(source);
    QCOMPARE(source->executionResult(), result);
    const QString crc = source->outFileName(QStringLiteral("CRC"));
    if (result == 0) {
        QVERIFY2(crc.endsWith(QStringLiteral("/r.crc")), qPrintable(crc));
        // The recorded name is resolved through the node before the check, so the test does not
        // depend on the working directory.
        QVERIFY(QFileInfo::exists(source->determineAbsolutePathFile(crc)));
    } else {
        // A failed review must leave no CRC name behind, so nobody can take an old review file for
        // a current one.
        QVERIFY2(crc.isEmpty(), qPrintable(crc));
    }
}

void TestQZStNodeSource::instrumentedProperty()
{
    auto* source = new QZStNodeSource(_project->addFile(QStringLiteral("./src/a.c")), _project, nullptr);
    std::unique_ptr<QZPropertyGroup> group(source->propertyGroup());
    // The cast gives null for a missing property as well as for one of another type; the next
    // check catches both.
    auto* mode = dynamic_cast<QZPropertyComboInt*>(group->property(QStringLiteral("integrated")));
    QVERIFY(mode);
    QCOMPARE(mode->label(), QStringLiteral("Instrumented"));
    QVERIFY(!mode->isReadOnly());
    QCOMPARE(mode->displayValue(), QStringLiteral("Yes"));
    // Cleared so that the later isModified() check can only be met by the property change.
    source->setModified(false);
    mode->setValue(1);
    // Hands the edited value to the node, whose mode, modified flag and icon must all follow.
    source->propertyModified(mode);
    QCOMPARE(source->mode(), QZStNodeSource::Integrated);
    QVERIFY(source->isModified());
    QVERIFY(sameIcon(source, "integratedfile_xpm"));
    // Label and value run in opposite directions: the property stores 1 for Integrated, which
    // answers the question "Instrumented" with "No".
    QCOMPARE(mode->displayValue(), QStringLiteral("No"));
    QVERIFY(group->property(QStringLiteral("fileKey")));

    auto* java = new QZStNodeSource(_project->addFile(QStringLiteral("./src/A.java")), _project, nullptr);
    std::unique_ptr<QZPropertyGroup> javaGroup(java->propertyGroup());
    // Only the file differs from the first node, yet for a Java source the mode can be seen but
    // not changed.
    QVERIFY(javaGroup->property(QStringLiteral("integrated"))->isReadOnly());
}

void TestQZStNodeSource::legacyProject()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("legacy.res"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // After C++ escaping the file holds src\b.c with one backslash; the node is expected to turn
    // it into src/b.c.
    f.write("src = { name = \"b.c\"; key = \"src\\b.c\"; integrated = true; };\n");
    f.close();
    // The encoded path is a temporary that lives until the end of this statement, long enough for
    // the call to use its pointer.
    std::unique_ptr<QZRes> res(QZRes::read(QFile::encodeName(path).constData(), false));
    QVERIFY(res);
    // Lives on the stack, so it is destroyed before res and before cleanup() closes its parent
    // project.
    QZStNodeSource s(res.get(), _project, nullptr);
    QCOMPARE(s.fileKey(), QStringLiteral("src/b.c"));
    QCOMPARE(s.mode(), QZStNodeSource::Integrated);
    // The path is built from the project directory, not from the temporary directory that holds
    // legacy.res.
    QCOMPARE(s.absolutePath(), _projectDir + QStringLiteral("/src/b.c"));
}

// The tests create pixmaps, which need the GUI application object that this macro sets up.
QTEST_MAIN(TestQZStNodeSource)
#include "tst_qzstnodesource.moc"
