// The project file on disk: the form the writer gives it, what the reader takes from real files
// (also edited and broken ones), the format detection, and what opening, creating and closing
// leave in the project.

#include "projectfiles.h"

#include "modalanswer.h"
#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzstaclasstag.h"
#include "qzstafunctiontag.h"
#include "qzstamethodtag.h"
#include "qzstapackagetag.h"
#include "qzstastructtag.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstrootfolder.h"
#include "qzstnodegroup.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectFiles;

namespace {

// The names of the root configurations and of the project node's configurations, and a value.
struct Configurations
{
    // Holds only names that configurationsOf asks for; a root configuration with another name
    // would not appear.
    QStringList roots;
    QStringList nodes;
    // Read from the root configuration, not from a node. Stays empty when there is no Release root
    // or when it has no such value.
    QString releaseCflags;
};

// Root configurations are probed by name in a fixed order, so the result can be compared with a
// literal list: roots Debug and Special give exactly {"Debug", "Special"}, whatever their order in
// the file.
Configurations configurationsOf(QZStProject& p)
{
    Configurations c;
    for (const QString& name : {QStringLiteral("Debug"), QStringLiteral("Release"), QStringLiteral("Special")})
        if (p.initialConfiguration(name))
            c.roots << name;
    c.nodes = p.configurations();
    if (QZStConfiguration* r = p.initialConfiguration(QStringLiteral("Release")))
        c.releaseCflags = r->property(QStringLiteral("cflags")).toString();
    return c;
}

} // namespace

// Most tests follow one path: the library makes a project file, its bytes are edited if need be,
// and a fresh project object opens it while a helper answers the message box. The result is then
// read from that object and from the bytes on disk. Batch mode, the host and the current directory
// belong to the whole process, so cleanup puts them back even when a check has left a test early.
class TestQZStProjectFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test runs a slot ending in _data first and then calls the slot without that ending once
    // for each row.
    void writtenForm_data();
    void writtenForm();
    void roundTripIsByteIdentical();
    void objectFileOfEveryTagKindIsValid();
    void formatDetection_data();
    void formatDetection();
    void missingFileAndUnreadablePath();
    void notWellFormed();
    void refusedTrees_data();
    void refusedTrees();
    void commentsBeforeTheTree();
    void optionalElements_data();
    void optionalElements();
    void nameFromPathThenFromFile();
    void openWithoutFileCreates();
    void signalsOfOpenAndClose();
    void closeDropsRootConfigurations();
    void batchModeMessagesOnStandardError();
    void documentTypeDeclaresEverySetting();

private:
    // Usable only after init, which makes the directory anew for each test.
    QString path(const QString& name) const { return _dir->filePath(name); }
    // A project file made by the library, then edited by `edit`.
    QString editedFile(const QString& name, const std::function<void(QByteArray&)>& edit);
    // Opens `file` answering the one message box it may show; the box's text, or empty.
    QString openAnswering(QZStProject& project, const QString& file);

    // The static layers are given a pointer to it, so cleanupTestCase withdraws it before this
    // object ends.
    TestStudio _host;
    std::unique_ptr<QTemporaryDir> _dir;
    QString _startDir;
};

void TestQZStProjectFile::initTestCase()
{
    _host.installDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    _host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    _host.targetDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR "/targets");
    // Message boxes carry this text as their title; missingFileAndUnreadablePath compares it.
    _host.captionText = QStringLiteral("Test Studio");
    QZStData::initialize(&_host, nullptr);
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
    QVERIFY(QZStTargetPackage::initialize(&_host, nullptr));
    // Kept so that cleanup can return to it after each test.
    _startDir = QDir::currentPath();
}

void TestQZStProjectFile::cleanupTestCase()
{
    // Taken down in the opposite order of initTestCase, the data layer with the host pointer last.
    QZStTargetPackage::terminate(&_host, nullptr);
    QZStConfiguration::terminate(&_host, nullptr);
    QZStData::initialize(nullptr, nullptr);
}

void TestQZStProjectFile::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    // Batch mode is static and shared by all projects. It has to be off here, as most tests expect
    // their messages in a box.
    QZStProject::setModeBatch(false);
}

void TestQZStProjectFile::cleanup()
{
    // A box left open by a test that failed halfway would otherwise stay in the way of the next
    // one.
    ModalAnswer::closeAllModal();
    QZStProject::setModeBatch(false);
    // writtenForm takes the host away in one of its rows, and a failed check there returns before
    // it could restore anything itself.
    QZStData::initialize(&_host, nullptr);
    QDir::setCurrent(_startDir);
}

// Returns the path, or an empty string when the project could not be made or written. Starting
// from the writer's own output means that the edit is the one difference from a valid file.
QString TestQZStProjectFile::editedFile(const QString& name, const std::function<void(QByteArray&)>& edit)
{
    const QString file = path(name);
    QZStProject p;
    if (!makeProject(p, file))
        return QString();
    QByteArray bytes = contents(file);
    edit(bytes);
    return write(file, bytes) ? file : QString();
}

QString TestQZStProjectFile::openAnswering(QZStProject& project, const QString& file)
{
    // Has to exist before open is called, because a modal box holds that call until someone
    // answers it.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    project.open(file);
    // An empty result means that no box was shown, so comparing with QString() is how the tests
    // state that a file opened without complaint.
    return answer.answered() ? answer.dialogText() : QString();
}

// The frame of the file: declaration and document type unindented, two blanks a level, the
// project's own elements after its node tree, the root configurations by name.
void TestQZStProjectFile::writtenForm_data()
{
    QTest::addColumn<bool>("withHost");
    QTest::addColumn<QString>("doctype");
    QTest::newRow("host") << true << "<!DOCTYPE project SYSTEM \"" GRAVIK_INSTALLATION_DIR "/lib/project.dtd\" >";
    // Without a host there is no installation directory to put in front, so the path begins
    // directly with /lib.
    QTest::newRow("no host") << false << "<!DOCTYPE project SYSTEM \"/lib/project.dtd\" >";
}

void TestQZStProjectFile::writtenForm()
{
    QFETCH(bool, withHost);
    QFETCH(QString, doctype);
    // Must come before the project is made and written, since the document type line depends on
    // the host.
    if (!withHost)
        QZStData::initialize(nullptr, nullptr);
    QZStProject p;
    QVERIFY(makeProject(p, path(QStringLiteral("demo.gvp"))));
    const QStringList lines = QString::fromUtf8(contents(p.path())).split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    QCOMPARE(lines.at(1), doctype);
    QCOMPARE(lines.at(2), QStringLiteral("<project>"));
    QCOMPARE(lines.at(3), QStringLiteral("  <group>"));
    QCOMPARE(lines.at(4), QStringLiteral("    <node>"));
    QCOMPARE(lines.at(5), QStringLiteral("      <data>"));
    QCOMPARE(lines.at(6), QStringLiteral("        <name>demo</name>"));
    QCOMPARE(lines.last(), QString()); // the file ends with a line end
    // The line end after the last element leaves an empty entry at size - 1 when splitting, so the
    // closing tag is at size - 2 and the version at size - 3.
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("</project>"));
    QCOMPARE(lines.at(lines.size() - 3), QStringLiteral("  <version_file>1</version_file>"));
    const int object = lines.indexOf(QStringLiteral("  <object_file>demo.inf</object_file>"));
    // indexOf returns -1 for a missing line, which is greater than no index, so this also proves
    // that the object_file line exists.
    QVERIFY(object > lines.indexOf(QStringLiteral("  </group>")));
    QCOMPARE(lines.at(object + 1), QStringLiteral("  <sort_method>1</sort_method>"));
    QCOMPARE(lines.at(object + 2), QStringLiteral("  <root_configuration_list>"));
    QCOMPARE(lines.at(object + 3), QStringLiteral("    <configuration>"));
    QCOMPARE(lines.at(object + 4), QStringLiteral("      <name>Debug</name>"));
    // Whole lines are compared, blanks included. The position behind Debug shows that the root
    // configurations are written in the order of their names.
    QVERIFY(lines.indexOf(QStringLiteral("      <name>Release</name>")) > object + 4);
    // One element or one tag a line, nothing but blanks in pairs before it.
    for (const QString& line : lines.mid(2, lines.size() - 3)) {
        // The slice runs from the opening to the closing project tag: of 10 entries it takes the 7
        // at indexes 2 to 8, leaving out the two header lines and the empty last one. A line
        // without a tag gives -1 and fails.
        const int indent = int(line.indexOf(QLatin1Char('<')));
        QVERIFY2(indent >= 0 && indent % 2 == 0 && line.left(indent).trimmed().isEmpty(), qPrintable(line));
        // A simple element such as <name>demo</name> has two of these characters; a third would
        // mean that two elements share a line.
        QVERIFY2(line.count(QLatin1Char('<')) <= 2, qPrintable(line));
    }
    // Validation reads the document type from the path in the file, and only the row with a host
    // points into the installation.
    if (withHost)
        QCOMPARE(xmllintProblems(p.path()), QString());
}

// Saved, opened in another object and saved again: the same bytes, the same project.
void TestQZStProjectFile::roundTripIsByteIdentical()
{
    const QString file = path(QStringLiteral("demo.gvp"));
    QZStProject first;
    QVERIFY(makeProject(first, file));
    first.setSortMethod(QZStProject::Alphabetically);
    QVERIFY(first.saveProcess());
    // Taken after the last save of the first object and compared with what the second one writes.
    const QByteArray written = contents(file);

    QZStProject second;
    QCOMPARE(openAnswering(second, file), QString());
    QVERIFY(second.isLoaded());
    // Reading sets many values, but none of them may count as a change by the user.
    QVERIFY(!second.isModified());
    QCOMPARE(second.name(), QStringLiteral("demo"));
    // Equal only because the quids are stored in the file; identifiers made up while reading would
    // differ.
    QCOMPARE(second.quid(), first.quid());
    QCOMPARE(outline(&second), outline(&first));
    QCOMPARE(second.findNode(QStringLiteral("A.A1"))->quid(), first.findNode(QStringLiteral("A.A1"))->quid());
    QCOMPARE(second.currentConfigurationName(), QStringLiteral("Debug"));
    QCOMPARE(second.sortMethod(), QZStProject::Alphabetically);
    QCOMPARE(configurationsOf(second).roots, (QStringList{"Debug", "Release"}));
    QCOMPARE(configurationsOf(second).releaseCflags, QStringLiteral("-O2"));
    auto* a1 = static_cast<QZStNode*>(second.findNode(QStringLiteral("A.A1")));
    QCOMPARE(a1->configuration(QStringLiteral("Debug"))->property(QStringLiteral("cflags")).toString(),
             QStringLiteral("-g -O0"));
    // The optional element of older files was looked for and is noted, nothing more.
    QVERIFY(QZStData::_lastErrorString.contains(QStringLiteral("Unable to find tag execution_flag\n")));
    QVERIFY(second.rootFolder());

    QVERIFY(second.saveProcess());
    // Equal bytes cover order, indentation and identifiers at once. Anything written that changes
    // from one save to the next, such as a time, would break this check.
    QCOMPARE(contents(file), written);
    QCOMPARE(xmllintProblems(file), QString());
}

// The object-information file of an analysed project, with a tag of every kind the view
// writes, is valid against the document type it names.
void TestQZStProjectFile::objectFileOfEveryTagKindIsValid()
{
    QZStProject p;
    QVERIFY(makeProject(p, path(QStringLiteral("demo.gvp"))));
    QVERIFY(write(path(QStringLiteral("a.cpp")), "int f();\n"));
    QZStFile* file = p.addFile(path(QStringLiteral("a.cpp")));
    QVERIFY(file);
    const QString key = file->fileKey();
    // The tags are made with plain new and handed to a parent, and the test does not delete them.
    // The tree becomes io with Stream and its close inside, followed by Point, f and s directly
    // under the file.
    auto* ns = new QZStAPackageTag(QStringLiteral("io"), key, 1, file, nullptr);
    ns->setQualifier(0x800);
    auto* cls = new QZStAClassTag(QStringLiteral("Stream"), key, 2, ns, nullptr);
    new QZStAMethodTag(QStringLiteral("close"), QStringLiteral("io::Stream::close"), key, 3, cls, nullptr);
    new QZStAStructTag(QStringLiteral("Point"), key, 5, file, ns);
    auto* f = new QZStAFunctionTag(QStringLiteral("f"), key, 6, file, file->last());
    f->setSignature(QStringLiteral("(int a, char *b)"));
    // Made from the general tag class, it supplies the plain <tag> element that is looked for
    // below.
    auto* icon = new QZStATag(QStringLiteral("s"), QPixmap(), key, 7, file, file->last());
    icon->setIconByFileName(QStringLiteral("kot_stub.xpm"));
    const QString inf = path(QStringLiteral("demo.inf"));
    QVERIFY(p.rootFolder()->save(inf));
    // A class with base classes, as a stored file gives it.
    QByteArray bytes = contents(inf);
    const int end = bytes.indexOf("</class>");
    QVERIFY(end > 0);
    const int lineStart = bytes.lastIndexOf('\n', end) + 1;
    // Puts the new element on a line of its own before the closing tag, one level deeper: if
    // </class> stands behind 10 blanks, the insertion gets 12.
    bytes.insert(lineStart, QByteArray(end - lineStart + 2, ' ') + "<inherits>Base</inherits>\n");
    QVERIFY(write(inf, bytes));
    // Reading the edited file and saving it again makes the library write the base class itself;
    // without this step only the inserted text would be validated.
    p.rootFolder()->open(inf);
    QVERIFY(p.rootFolder()->save(inf));
    const QByteArray saved = contents(inf);
    // A file that left out some kinds of tag could be valid as well, so the presence of each
    // element is checked separately.
    for (const char* element : {"<package>", "<class>", "<method>", "<complete_name>", "<struct>", "<function>",
                                "<inherits>Base</inherits>", "<tag>"})
        QVERIFY2(saved.contains(element), element);
    QCOMPARE(xmllintProblems(inf), QString());
}

void TestQZStProjectFile::formatDetection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString invalid = QStringLiteral("\n\nThis file content is not a valid project file");
    QTest::newRow("empty") << QByteArray() << invalid;
    // A project tree with neither an XML declaration nor a document type is not recognised, even
    // though it is well-formed.
    QTest::newRow("neither text") << QByteArray("<project>\n<group/>\n</project>\n") << invalid;
    // The match is case-sensitive: the lower-case keyword does not count as a document type.
    QTest::newRow("doctype in lower case") << QByteArray("<!doctype project>\n<project/>\n") << invalid;
    // The empty message marks the row that must open. Its bytes are empty too, because the test
    // makes that file through editedFile.
    QTest::newRow("XML project") << QByteArray() << QString();
}

void TestQZStProjectFile::formatDetection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QString file = path(QStringLiteral("p.gvp"));
    if (message.isEmpty())
        file = editedFile(QStringLiteral("p.gvp"), [](QByteArray&) {});
    else
        QVERIFY(write(file, bytes));
    const QByteArray before = contents(file);
    QZStProject p;
    const QString shown = openAnswering(p, file);
    QCOMPARE(p.isLoaded(), message.isEmpty());
    QCOMPARE(shown, message.isEmpty() ? QString() : file + message);
    // Saving after the attempt must leave the file alone in both cases: a refused project has
    // nothing to write, and a project just opened has no changes.
    p.save();
    QCOMPARE(contents(file), before);
}

void TestQZStProjectFile::missingFileAndUnreadablePath()
{
    // The file went away after the project was made: reading it is refused.
    QZStProject p;
    p.create(path(QStringLiteral("gone.gvp")));
    // create has written nothing to disk, and close keeps the path, so the project now knows a
    // name without a file.
    QVERIFY(p.close());
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        // Called directly because open would not refuse here: for a missing file it starts a new
        // project, as openWithoutFileCreates shows.
        QVERIFY(!p.loadProjectFile());
        QCOMPARE(answer.dialogText(), path(QStringLiteral("gone.gvp")) + QStringLiteral("\n\nThe project file don't exist."));
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Test Studio"));
    }
    QVERIFY(!p.isLoaded());
    // A directory in the file's place cannot be read as a file, even by root.
    QVERIFY(QDir().mkpath(path(QStringLiteral("dir.gvp"))));
    // The same object is used again, which shows that one refused load does not spoil the next
    // attempt.
    QCOMPARE(openAnswering(p, path(QStringLiteral("dir.gvp"))),
             path(QStringLiteral("dir.gvp")) + QStringLiteral("\n\nYou don't have the read access right"));
    QVERIFY(!p.isLoaded());
}

void TestQZStProjectFile::notWellFormed()
{
    const QString file = editedFile(QStringLiteral("p.gvp"), [](QByteArray& b) { b.replace("</project>", "</projekt>"); });
    QZStProject p;
    QSignalSpy loaded(&p, &QZStProject::loaded);
    const QString shown = openAnswering(p, file);
    // This message starts with the bare file name, while the other refusals give the whole path.
    QVERIFY2(shown.startsWith(QStringLiteral("p.gvp\n\nUnable to read the project :")), qPrintable(shown));
    const int lines = int(contents(file).count('\n'));
    QVERIFY2(shown.contains(QStringLiteral(" at line #%1 column #").arg(lines)), qPrintable(shown));
    QVERIFY(!p.isLoaded());
    QCOMPARE(loaded.count(), 0);
    // The parse stopped at the very end of the file, yet no part of the tree may stay behind in
    // the project.
    QVERIFY(!p.firstChild());
}

// Trees that a reader marks as no project: refused with the reader's notes as the reason, the
// project left closed (no signal of it), and nothing written by a later save or reload.
void TestQZStProjectFile::refusedTrees_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QStringList>("reasons");
    QTest::newRow("no version") << QByteArray("  <version_file>1</version_file>\n") << QByteArray()
                                << QStringList{"Unable to find tag version_file\n"};
    // Another element is put where the reader expects the group. It does not skip ahead to the
    // real group, so the notes about the missing node and data follow from the first mismatch.
    QTest::newRow("no node tree") << QByteArray("<project>\n") << QByteArray("<project>\n  <sort_method>1</sort_method>\n")
                                  << QStringList{"Unable to find tag data\n", "Unable to find tag node\n",
                                                 "Wait for tag group and read sort_method\n"};
    QTest::newRow("unknown kind") << QByteArray("<group_child>\n") << QByteArray("<group_child>\n<gizmo/>\n")
                                  << QStringList{"No plugin found for feature \"gizmo\"\n"};
    QTest::newRow("other root") << QByteArray("<project>") << QByteArray("<projects>")
                                << QStringList{"Wait for tag project and read projects\n"};
}

void TestQZStProjectFile::refusedTrees()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QStringList, reasons);
    const QString file = editedFile(QStringLiteral("p.gvp"), [&](QByteArray& b) {
        // Replaces all occurrences, so the row with the unknown kind changes every matching
        // group_child line of the file, not just the first.
        b.replace(from, to);
        // The closing tag has to follow the renamed root element, or the file would fail as not
        // well-formed before its tree is looked at.
        if (to.startsWith("<projects>"))
            b.replace("</project>", "</projects>");
    });
    const QByteArray before = contents(file);
    QZStProject p;
    QSignalSpy loaded(&p, &QZStProject::loaded);
    QSignalSpy unloaded(&p, &QZStProject::unloaded);
    // Forgets earlier calls, so that a raiseWidget found below comes from this attempt.
    _host.clearCalls();
    const QString shown = openAnswering(p, file);
    QVERIFY2(shown.startsWith(file + QStringLiteral("\n\nIt is a bad project file.\nThe reason is:\n")), qPrintable(shown));
    // The reasons are looked for one by one, since the reader may add further notes around them.
    for (const QString& r : reasons)
        QVERIFY2(shown.contains(r), qPrintable(shown));
    QVERIFY(_host.callNames().contains(QStringLiteral("raiseWidget")));
    QVERIFY(!p.isLoaded());
    QVERIFY(!p.firstChild());
    QVERIFY(p.configurations().isEmpty());
    QVERIFY(!p.initialConfiguration(QStringLiteral("Debug")));

    // The project is closed and empty now; writing it would replace the user's file by nothing.
    p.save();
    QCOMPARE(contents(file), before);
    {
        ModalAnswer again(ModalAnswer::clickButton(QMessageBox::Ok));
        // reload reads the same file again, so it is refused again and shows a second box, which
        // needs its own answer.
        p.reload();
        QVERIFY(again.answered());
    }
    QVERIFY(!p.isLoaded());
    QCOMPARE(contents(file), before);
    // Checked at the very end, so that the first attempt, the save and the reload are all covered.
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(unloaded.count(), 0);
}

// Comments and processing instructions do not count as the place of an element: the tree, its
// names and quids are read whole.
void TestQZStProjectFile::commentsBeforeTheTree()
{
    QZStProject made;
    QVERIFY(makeProject(made, path(QStringLiteral("p.gvp"))));
    QByteArray bytes = contents(made.path());
    // The three edits put text between an opening tag and its first element. A reader that takes
    // the first child node for the expected element would stumble at each of these levels.
    bytes.replace("<project>\n", "<project>\n<!-- kept by hand -->\n<?editor line?>\n");
    bytes.replace("<group>\n", "<group>\n<!-- a group -->\n");
    bytes.replace("<node>\n", "<node>\n<!-- a node -->\n");
    QVERIFY(write(made.path(), bytes));
    QZStProject p;
    QCOMPARE(openAnswering(p, made.path()), QString());
    QVERIFY(p.isLoaded());
    QCOMPARE(outline(&p), (QStringList{"A [Debug,Release]", "  A1 [Debug,Release]", "  A2 [Debug,Release]",
                                       "B [Debug,Release]"}));
    // A node whose data was passed over would not have the quid stored for it, so equal quids show
    // that the data was really read.
    for (const QString& node : {QStringLiteral("A"), QStringLiteral("A.A1"), QStringLiteral("B")})
        QCOMPARE(p.findNode(node)->quid(), made.findNode(node)->quid());
    QCOMPARE(p.quid(), made.quid());
    QCOMPARE(configurationsOf(p).roots, (QStringList{"Debug", "Release"}));
    QVERIFY(!QZStData::_lastErrorString.contains(QStringLiteral("Unable to find tag data")));
}

// Each edit replaces the first occurrence of a text by another.
void TestQZStProjectFile::optionalElements_data()
{
    QTest::addColumn<QByteArrayList>("edits");
    QTest::addColumn<int>("sortMethod");
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<int>("projectFlag"); // -1: the project's configurations set none
    QTest::addColumn<QString>("releaseCflags");
    const QStringList both{"Debug", "Release"};
    // Both tags are renamed instead of cutting the list out: the file stays well-formed, and the
    // reader finds no list under the name it looks for.
    const QByteArrayList noRoots{"<root_configuration_list>", "<root_configuration_lost>",
                                 "</root_configuration_list>", "</root_configuration_lost>"};
    const QByteArrayList flag{"      <state>0</state>\n", "      <execution_flag>7</execution_flag>\n"};
    QTest::newRow("no object file") << QByteArrayList{"  <object_file>p.inf</object_file>\n", ""} << 2 << both << -1
                                    << "-O2";
    QTest::newRow("other object file") << QByteArrayList{"<object_file>p.inf", "<object_file>x.inf"} << 2 << both
                                       << -1 << "-O2";
    // A missing element gives 1, while text that is no number gives 0 in the next row, so the two
    // cases do not share a default.
    QTest::newRow("no sort method") << QByteArrayList{"  <sort_method>2</sort_method>\n", ""} << 1 << both << -1
                                    << "-O2";
    QTest::newRow("sort method no number") << QByteArrayList{"<sort_method>2<", "<sort_method>two<"} << 0 << both
                                           << -1 << "-O2";
    QTest::newRow("no root configurations") << noRoots << 2 << QStringList() << -1 << "";
    QTest::newRow("flag of an older file") << flag << 2 << both << 7 << "-O2";
    // Without a root list the flag is not taken over, although the file contains it; hence -1 here
    // and 7 in the row before.
    QTest::newRow("flag without root configurations") << flag + noRoots << 2 << QStringList() << -1 << "";
    // A second Release with -O3 is added at the end of the list. The name still counts once, and
    // the later entry wins over -O2.
    QTest::newRow("the same name twice")
        << QByteArrayList{"  </root_configuration_list>\n",
                          "    <configuration>\n      <name>Release</name>\n      <cflags>-O3</cflags>\n"
                          "    </configuration>\n  </root_configuration_list>\n"}
        << 2 << both << -1 << "-O3";
}

void TestQZStProjectFile::optionalElements()
{
    QFETCH(QByteArrayList, edits);
    QFETCH(int, sortMethod);
    QFETCH(QStringList, roots);
    QFETCH(int, projectFlag);
    QFETCH(QString, releaseCflags);
    const QString file = editedFile(QStringLiteral("p.gvp"), [&](QByteArray& b) {
        // Puts a 2 in every file first, so that a value read from the file differs from the 1 of a
        // missing element and the 0 of an unreadable one.
        b.replace("<sort_method>1</sort_method>", "<sort_method>2</sort_method>");
        // The list is flat, with a text and its replacement in turn: the six entries of flag +
        // noRoots are handled with i at 0, 2 and 4.
        for (int i = 0; i + 1 < edits.size(); i += 2) {
            const int at = int(b.indexOf(edits.at(i)));
            QVERIFY2(at >= 0, edits.at(i).constData());
            // Replacing at the position found changes just the first occurrence; a replacement by
            // text would also reach the same element in other nodes.
            b.replace(at, edits.at(i).size(), edits.at(i + 1));
        }
    });
    QZStProject p;
    QCOMPARE(openAnswering(p, file), QString());
    QVERIFY(p.isLoaded());
    QCOMPARE(int(p.sortMethod()), sortMethod);
    QCOMPARE(configurationsOf(p).roots, roots);
    QCOMPARE(configurationsOf(p).releaseCflags, releaseCflags);
    // The element's text is not used: the name is the project's.
    QCOMPARE(p.browseInformationFileName(), QStringLiteral("p.inf"));
    for (const QString& name : {QStringLiteral("Debug"), QStringLiteral("Release")}) {
        QZStConfiguration* c = p.configuration(name);
        // The sign of the expected number decides whether the property must exist at all; its
        // value is compared only when it does. The one flag of the file must arrive in both
        // configurations.
        QCOMPARE(c->hasProperty(QStringLiteral("executionFlag")), projectFlag >= 0);
        if (projectFlag >= 0)
            QCOMPARE(c->property(QStringLiteral("executionFlag")).toInt(), projectFlag);
    }
}

// A name with two dots: the base name stops at the first; the file's own name wins once read.
void TestQZStProjectFile::nameFromPathThenFromFile()
{
    QZStProject made;
    QVERIFY(makeProject(made, path(QStringLiteral("calc.gvp"))));
    // Renamed outside the library, so the name stored in the file is still calc while the path now
    // suggests demo.
    QVERIFY(QFile::rename(path(QStringLiteral("calc.gvp")), path(QStringLiteral("demo.old.gvp"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("sub"))));
    QZStProject p;
    QSignalSpy renamed(&p, &QZStData::renamed);
    // The detour through sub has to vanish: the directory and path compared below are the cleaned
    // ones.
    QCOMPARE(openAnswering(p, _dir->path() + QStringLiteral("/sub/../demo.old.gvp")), QString());
    // The one signal carries the name taken from the path. Taking the stored name afterwards sends
    // no second one.
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.first().first().toString(), QStringLiteral("demo"));
    QCOMPARE(p.name(), QStringLiteral("calc"));
    QCOMPARE(p.fileNameAttribute().value(), QStringLiteral("demo.old.gvp"));
    QCOMPARE(p.directoryAttribute().value(), QDir::cleanPath(_dir->path()));
    QCOMPARE(p.path(), path(QStringLiteral("demo.old.gvp")));
    // The view's file follows the file name; the one named after the project is still read.
    QCOMPARE(p.browseInformationFileName(), QStringLiteral("demo.old.inf"));
    QVERIFY(!p.isRenameable());
    QVERIFY(!p.isDeletable());

    // The one-argument constructor opens as well.
    QZStProject opened(path(QStringLiteral("demo.old.gvp")));
    QVERIFY(opened.isLoaded());
    QCOMPARE(outline(&opened), outline(&made));
}

void TestQZStProjectFile::openWithoutFileCreates()
{
    QZStProject p;
    QSignalSpy loaded(&p, &QZStProject::loaded);
    p.open(path(QStringLiteral("new/fresh.gvp")));
    QVERIFY(p.isLoaded());
    // The new project exists only in memory, so it counts as changed from the start.
    QVERIFY(p.isModified());
    QCOMPARE(p.name(), QStringLiteral("fresh"));
    QVERIFY(!p.firstChild());
    QVERIFY(p.rootFolder());
    QCOMPARE(p.rootFolder()->name(), QStringLiteral("fresh"));
    // The signal stands for a file that was read; a project started this way sends none although
    // isLoaded() is true.
    QCOMPARE(loaded.count(), 0);
    // Not even the directory is made while nothing has been saved.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("new"))));
    QVERIFY(p.addConfiguration(QStringLiteral("Host")));
}

void TestQZStProjectFile::signalsOfOpenAndClose()
{
    QZStProject made;
    QVERIFY(makeProject(made, path(QStringLiteral("p.gvp"))));
    QZStProject p;
    QSignalSpy loaded(&p, &QZStProject::loaded);
    QSignalSpy unloaded(&p, &QZStProject::unloaded);
    QCOMPARE(openAnswering(p, path(QStringLiteral("p.gvp"))), QString());
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.first().first().value<QZStProject*>(), &p);
    // On a project that is already loaded the call returns false, sends no signal and does not
    // read the tree a second time: the outline keeps the four lines A, A1, A2 and B.
    QVERIFY(!p.loadProjectFile());
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(outline(&p).size(), 4);

    QVERIFY(p.close());
    QCOMPARE(unloaded.count(), 1);
    QCOMPARE(unloaded.first().first().value<QZStProject*>(), &p);
    QVERIFY(!p.isLoaded());
    QVERIFY(!p.firstChild());
    QVERIFY(!p.rootFolder());
    QVERIFY(p.configurations().isEmpty());
    // Path and name outlive the closing, which is what lets loadProjectFile further down open the
    // project again without an argument.
    QCOMPARE(p.path(), path(QStringLiteral("p.gvp")));
    QCOMPARE(p.name(), QStringLiteral("p"));
    // Closing a closed project succeeds and sends no second signal.
    QVERIFY(p.close());
    QCOMPARE(unloaded.count(), 1);
    // A closed project takes nothing.
    QVERIFY(!p.addConfiguration(QStringLiteral("Host")));
    QVERIFY(p.loadProjectFile());
    QCOMPARE(loaded.count(), 2);
}

// A second document in the same object holds exactly the root configurations of its own file.
void TestQZStProjectFile::closeDropsRootConfigurations()
{
    QZStProject a;
    QVERIFY(makeProject(a, path(QStringLiteral("a.gvp"))));
    // Gives the first document one root configuration that the second lacks, and the removal of
    // Release leaves it Debug and Special.
    QVERIFY(a.addConfiguration(QStringLiteral("Special")));
    a.removeConfiguration(QStringLiteral("Release"));
    QVERIFY(a.saveProcess());
    QZStProject b;
    b.create(path(QStringLiteral("b.gvp")));
    QVERIFY(b.addConfiguration(QStringLiteral("Debug")));
    QVERIFY(b.saveProcess());

    QZStProject p;
    QCOMPARE(openAnswering(p, path(QStringLiteral("a.gvp"))), QString());
    QCOMPARE(configurationsOf(p).roots, (QStringList{"Debug", "Special"}));
    // Opened over the loaded first document. If closing kept the root set, Special would still be
    // listed here and the save below would carry it into the other file.
    QCOMPARE(openAnswering(p, path(QStringLiteral("b.gvp"))), QString());
    QCOMPARE(configurationsOf(p).roots, QStringList{"Debug"});
    QCOMPARE(configurationsOf(p).nodes, QStringList{"Debug"});
    QVERIFY(p.saveProcess());
    const QByteArray saved = contents(path(QStringLiteral("b.gvp")));
    QCOMPARE(saved.count("<name>Special</name>"), 0);
    // One is the project node's configuration and one the root configuration; this document has no
    // further nodes that could add to the count.
    QCOMPARE(saved.count("<name>Debug</name>"), 2);
}

// Without a user interface the messages go to standard error and nothing is asked.
void TestQZStProjectFile::batchModeMessagesOnStandardError()
{
    QVERIFY(write(path(QStringLiteral("p.gvp")), "nothing of a project\n"));
    QZStProject::setModeBatch(true);
    QZStProject p;
    // Captures file descriptor 2, standard error, and so must be in place before open prints to
    // it.
    StdCapture err(2);
    // Called without the answering helper: in batch mode no box may appear, and one that did would
    // have nobody to close it.
    p.open(path(QStringLiteral("p.gvp")));
    QVERIFY(!ModalAnswer::currentModal());
    QCOMPARE(QString::fromLocal8Bit(err.text()),
             QStringLiteral("Warning:") + path(QStringLiteral("p.gvp"))
                 + QStringLiteral("\n\nThis file content is not a valid project file\n"));
    QVERIFY(!p.isLoaded());
}

// Every setting of the settings description may stand in a saved file: the installation's
// document type declares it.
void TestQZStProjectFile::documentTypeDeclaresEverySetting()
{
    const QByteArray dtd = contents(QStringLiteral(GRAVIK_INSTALLATION_DIR "/lib/project.dtd"));
    const QByteArray description = QFile::encodeName(QStringLiteral(GRAVIK_INSTALLATION_DIR "/Common/lib/gravikprojectsettings.properties"));
    // The caller owns the tree that read returns; the entries visited below are plain pointers
    // into it.
    std::unique_ptr<QZRes> res(QZRes::read(description.constData(), false));
    QVERIFY(res && res->toResGroup());
    int settings = 0;
    for (QZRes* e = res->toResGroup()->child(); e; e = e->next()) {
        QZRes* pathEntry = e->toResGroup() ? e->toResGroup()->child()->search("path") : nullptr;
        QZRes* type = e->toResGroup() ? e->toResGroup()->child()->search("type") : nullptr;
        // Entries without a path or a type, and those of type Group, name no single value that a
        // project file could hold, so they are not counted.
        if (!pathEntry || !type || type->toResString()->value() == QLatin1String("Group"))
            continue;
        // The element is named after the last part of the path: a path a/b/cflags gives cflags,
        // and one without a slash is taken whole.
        const QString key = pathEntry->toResString()->value().section(QLatin1Char('/'), -1);
        // The text must match to the character, so a declaration with other blanks or another
        // content model counts as missing.
        QVERIFY2(dtd.contains("<!ELEMENT " + key.toUtf8() + " (#PCDATA)>"), qPrintable(key));
        ++settings;
    }
    // Guards the loop itself: if the entries were no longer recognised, all would be skipped and
    // the test would pass without having compared anything.
    QVERIFY(settings > 100);
}

QTEST_MAIN(TestQZStProjectFile)
#include "project_file.moc"
