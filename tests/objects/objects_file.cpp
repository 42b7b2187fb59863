// Source files of the object view: file kinds and dialog filters, keys read from elements and
// resource groups, analysis stamps against real modification times, dependencies, key changes
// carried both ways between a file and the test nodes that name it, deletion, the property
// panel and the context menu.

#include "objectfiles.h"
#include "projectfiles.h"

#include "modalanswer.h"
#include "qzproperty.h"
#include "qzres.h"
#include "qzstatag.h"
#include "qzstconfiguration.h"
#include "qzstdataundo.h"
#include "qzstfile.h"
#include "qzstnodefileref.h"
#include "qzstnodesource.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstrootfolder.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <memory>

using namespace ObjectFiles;
using namespace ProjectFiles;

namespace {

// A file reference that counts the key changes it takes.
class CountingRef : public QZStNodeFileRef
{
public:
    // parent->last() is read while the base is being built, so it names the child that was last
    // before this node joined the parent.
    CountingRef(QZStFile* file, QZStData* parent) : QZStNodeFileRef(file, QPixmap(), parent, parent->last()) {}
    // Counts first and then hands on to the base, so the node still takes the key and a test can
    // check both the number of notifications and the resulting fileKey().
    void changeFileKey(const QString& key) override
    {
        ++changes;
        QZStNodeFileRef::changeFileKey(key);
    }
    int changes = 0;
};

// Gives a null element when the text is not well-formed XML. The caller supplies the document, and
// since setContent() replaces what it held, each parsed text gets a document of its own.
QDomElement element(QDomDocument& doc, const QString& text)
{
    if (!doc.setContent(text))
        return QDomElement();
    return doc.documentElement();
}

// The file has to be open for setFileTime() to work. ReadWrite leaves the contents alone but
// creates a missing file, so call this only for a path that should exist. False means that opening
// or setting the time failed.
bool setModificationTime(const QString& path, const QDateTime& time)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime);
}

// %1 takes the fields that vary from row to row. The name a.c and the quid 71001 are what
// elementsRead() expects back, and the leading XML comment makes sure the reader does not take the
// first child node for an element.
const char* const kFileElement = R"(<file>
  <!-- comments do not count -->
  <tested_tag>
    <tag>
      <data><name>a.c</name><quid>71001</quid><sorted>false</sorted><executionResult>5</executionResult></data>
      <line>1</line>
      <qualifier>0</qualifier>
    </tag>
  </tested_tag>
  %1
</file>)";

} // namespace

// The project, its directory and the recording host (_project, _projectDir, _host) come from the
// base class. Each test works on the project that init() has just made, so no test may rely on
// entries left by another.
class TestQZStFile : public ObjectViewTest
{
    Q_OBJECT
private slots:
    // Qt Test runs these two once around the whole class, and init() and cleanup() around every
    // test function and every data row. A function ending in _data fills the table for the test of
    // the same name before init() runs for its rows.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void fileTypes_data();
    void fileTypes();
    void userFileTypes();
    void fileTypeFilters_data();
    void fileTypeFilters();
    void equalKeys_data();
    void equalKeys();
    void elementsRead_data();
    void elementsRead();
    void writtenAndReadBack();
    void stampsKeepTheirOffset();
    void oddKeysReadBackUnchanged_data();
    void oddKeysReadBackUnchanged();
    void resourceGroup();
    void stampsFollowTheDisk();
    void dependenciesCleaned();
    void keyEditedOnTheFile();
    void keyEditedOnANode();
    void deletion();
    void propertyPanel();
    void contextMenu_data();
    void contextMenu();
    void contextMenuWithHost();
    void stubbableFilesWithoutTags();

private:
    // Not a slot, so Qt Test does not run it as a test. The entry's key is relative to the
    // project: add("src/b.c") gives "./src/b.c".
    QZStFile* add(const QString& relative) { return _project->addFile(touch(relative)); }
};

void TestQZStFile::initTestCase()
{
    startLibrary(true);
}

void TestQZStFile::cleanupTestCase()
{
    stopLibrary();
}

// The preferences and the host outlive a single project, so they are reset here and not at the end
// of the tests that change them: a failed check returns early and would skip a reset placed there.
void TestQZStFile::init()
{
    newProject();
    _project->addConfiguration(QStringLiteral("Debug"));
    QZStData::preferences()->setFileTypes({});
    _host.sourceControl.clear();
}

void TestQZStFile::cleanup()
{
    dropProject();
}

// Types and languages are given as plain numbers, so a renumbered enum shows up as a failure. The
// language column has 1 for C, 2 for C++, 4 for Ada, 8 for Java and 0 for everything else in the
// table.
void TestQZStFile::fileTypes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("language");
    QTest::newRow("makefile with a suffix") << "/a/b/Makefile.linux" << 17 << 0;
    QTest::newRow("makefile") << "makefile" << 17 << 0;
    // Ending in "makefile" is not enough: the name has to begin with it, so this one gets the same
    // 27 as the other names that nothing matches.
    QTest::newRow("GNU makefile") << "GNUmakefile" << 27 << 0;
    // The case of the suffix decides here: foo.C is type 12 and language 2, while x.c below is
    // type 10 and language 1.
    QTest::newRow("capital C is C++") << "foo.C" << 12 << 2;
    QTest::newRow("capital H is a header") << "foo.H" << 9 << 0;
    QTest::newRow("c is C, not C++") << "src/x.c" << 10 << 1;
    QTest::newRow("Ada body") << "p-q.adb" << 14 << 4;
    QTest::newRow("Java") << "Main.java" << 15 << 8;
    QTest::newRow("supervision script") << "x.zsv" << 7 << 0;
    // Where more than one type would accept a suffix, the order in which types are tried decides.
    // This row and the next pin that order.
    QTest::newRow("tracing before memory and performance") << "x.zsf" << 19 << 0;
    QTest::newRow("unit script before all scripts") << "t.zut" << 5 << 0;
    QTest::newRow("workspace") << "w.gvw" << 2 << 0;
    QTest::newRow("runtime analysis") << "r.zrt" << 24 << 0;
    // The pattern has to match up to the end of the name; a ".c" in the middle does not make a C
    // file.
    QTest::newRow("whole name: a backup") << "x.c.orig" << 27 << 0;
    QTest::newRow("the directory plays no part") << "src.c/readme" << 27 << 0;
}

void TestQZStFile::fileTypes()
{
    QFETCH(QString, path);
    QFETCH(int, type);
    QFETCH(int, language);
    // The cast is needed because the table holds int, and QCOMPARE wants both sides to have the
    // same type.
    QCOMPARE(int(QZStFile::fileType(path)), type);
    QCOMPARE(QZStFile::languageType(path), language);
}

// The user's types follow the preferences as they change.
void TestQZStFile::userFileTypes()
{
    QZStProjectPref* prefs = QZStData::preferences();
    // Each entry pairs a semicolon-separated pattern list with a label. The dialog filter is built
    // from both: "*.inc;*.def" and "Includes" give "Includes (*.inc;*.def)".
    prefs->setFileTypes({{QStringLiteral("*.inc;*.def"), QStringLiteral("Includes")}});
    QCOMPARE(QZStFile::fileType(QStringLiteral("a.def")), QZStFile::UserSourceFiles);
    QCOMPARE(QZStFile::languageType(QStringLiteral("a.def")), 0);
    QCOMPARE(QZStFile::fileTypeFilter(QZStFile::UserSourceFiles), QStringList{"Includes (*.inc;*.def)"});
    // The new list replaces the old one, so a.def must become unknown at once. A pattern list
    // remembered from the first call would fail here.
    prefs->setFileTypes({{QStringLiteral("*.tpl"), QStringLiteral("Templates")}});
    QCOMPARE(QZStFile::fileType(QStringLiteral("a.def")), QZStFile::NoKnownType);
    QCOMPARE(QZStFile::fileType(QStringLiteral("x.tpl")), QZStFile::UserSourceFiles);
    prefs->setFileTypes({});
    QCOMPARE(QZStFile::fileType(QStringLiteral("x.tpl")), QZStFile::NoKnownType);
    // Without user types the result is an empty list, not the "All Files (*)" that unknown type
    // numbers get.
    QVERIFY(QZStFile::fileTypeFilter(QZStFile::UserSourceFiles).isEmpty());
}

void TestQZStFile::fileTypeFilters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("filter");
    QTest::newRow("13") << 13 << "All C++ and Header Files (*.cpp;*.cxx;*.cc;*.CC;*.C;*.c;*.h;*.hh;*.hpp;*.hxx;*.H)";
    QTest::newRow("9") << 9 << "Header Files (*.h;*.hh;*.hpp;*.hxx;*.H)";
    QTest::newRow("workspace has its own") << 2 << "Workspace (*.gvw)";
    QTest::newRow("runtime analysis has its own") << 24 << "Runtime Analysis Results (*.zrt)";
    QTest::newRow("none") << 27 << "All Files (*)";
    // A number beyond the known types must fall back to the general filter instead of reading past
    // a table.
    QTest::newRow("above") << 40 << "All Files (*)";
}

// A built-in type always yields a list of one filter in these rows; the list form matters for user
// types, which come from a preference list.
void TestQZStFile::fileTypeFilters()
{
    QFETCH(int, type);
    QFETCH(QString, filter);
    QCOMPARE(QZStFile::fileTypeFilter(QZStFile::FileType(type)), QStringList{filter});
}

void TestQZStFile::equalKeys_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("dot") << "a/./b.c" << "a/b.c" << true;
    QTest::newRow("leading dot") << "./a.c" << "a.c" << true;
    QTest::newRow("double slash") << "a//b.c" << "a/b.c" << true;
    // Only the spelling of the path is evened out before comparing. Letter case stays significant,
    // so keys that differ in it name two entries.
    QTest::newRow("case counts") << "A/b.c" << "a/b.c" << false;
}

void TestQZStFile::equalKeys()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    QCOMPARE(QZStFile::isEqualKeys(a, b), equal);
}

void TestQZStFile::elementsRead_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("stamped");
    QTest::addColumn<QStringList>("dependencies");
    QTest::addColumn<QString>("notes");
    // Slashes are turned, but no "./" is put in front: a relative key is otherwise kept as it was
    // stored. The empty last_modification element leaves the stamp unset without counting as an
    // error.
    QTest::newRow("backslashes") << "<filepath>src\\util\\a.c</filepath><last_modification></last_modification>"
                                 << "src/util/a.c" << false << QStringList() << "";
    // @DIR@ stands for the project directory, which the test fills in, because this table is built
    // before init() makes the project for the row. An absolute path below that directory becomes
    // relative, with "./" in front.
    QTest::newRow("absolute inside the project")
        << "<filepath>@DIR@/x/a.c</filepath><last_modification>2024-03-01T12:00:00</last_modification>"
        << "./x/a.c" << true << QStringList() << "";
    QTest::newRow("dependencies") << "<filepath>./a.c</filepath><last_modification></last_modification>"
                                     "<dependencies>inc/../inc/a.h,inc\\b.h,inc/a.h</dependencies>"
                                  << "./a.c" << false << QStringList{"./inc/a.h", "./inc/b.h"} << "";
    // The stamp and the dependency are well formed here, yet neither is taken: without a key
    // nothing else of the file is read, and the reason is left in the error string.
    QTest::newRow("no filepath") << "<last_modification>2024-03-01T12:00:00</last_modification>"
                                    "<dependencies>./b.h</dependencies>"
                                 << "" << false << QStringList() << "Unable to find tag filepath\n";
}

void TestQZStFile::elementsRead()
{
    QFETCH(QString, fields);
    QFETCH(QString, key);
    QFETCH(bool, stamped);
    QFETCH(QStringList, dependencies);
    QFETCH(QString, notes);
    QDomDocument doc;
    // replace() changes its string in place, so it works on a copy of the fetched field.
    const QString text = QString::fromLatin1(kFileElement).arg(QString(fields).replace("@DIR@", _projectDir));
    const QDomElement e = element(doc, text);
    QVERIFY(!e.isNull());
    auto* f = new QZStFile(e, 1, _project->rootFolder()->sourceFolder(), nullptr);
    QCOMPARE(f->name(), QStringLiteral("a.c"));
    QCOMPARE(f->quid(), 71001u);
    QCOMPARE(f->fileKey(), key);
    QCOMPARE(f->timeStamp().isValid(), stamped);
    QCOMPARE(f->dependencies(), dependencies);
    QCOMPARE(QZStData::_lastErrorString, notes);
    QVERIFY(f->isDeletable());
    // The index knows the entry under the key it was read with.
    if (!key.isEmpty())
        QCOMPARE(_project->file(key), f);
}

// Written and read back: the same key, stamp and dependencies; no dependencies element when
// there are none; an unset stamp stays unset, so the file is analysed again.
void TestQZStFile::writtenAndReadBack()
{
    QZStFile* a = add(QStringLiteral("src/a.c"));
    QZStFile* b = add(QStringLiteral("src/b.c"));
    // The odd seconds show that the stamp comes from the file's modification time and is written
    // to the full second.
    QVERIFY(setModificationTime(a->absolutePath(), QDateTime(QDate(2024, 3, 1), QTime(12, 0, 7))));
    a->setTimeStamp();
    a->addDependency(QStringLiteral("inc/x,y.h"));
    QVERIFY(!b->toString().contains("<dependencies>"));
    // The offset is worked out for the same date and time as the stamp, since a zone with daylight
    // saving has a different offset in other months.
    const QString zone = ObjectFiles::offsetText(QDateTime(QDate(2024, 3, 1), QTime(12, 0, 7)));
    QVERIFY(a->toString().contains("<last_modification>2024-03-01T12:00:07" + zone + "</last_modification>"));
    // Dependencies are stored as one comma-separated list, so a comma inside a name is written as
    // #comma#. Left as it is, inc/x,y.h would be read back as two dependencies.
    QVERIFY(a->toString().contains("<dependencies>./inc/x#comma#y.h</dependencies>"));

    // One entry has a stamp and a dependency, the other has neither, so both the filled and the
    // empty form make the round trip. Comparing the texts at the end also covers fields that have
    // no check of their own.
    for (QZStFile* original : {a, b}) {
        QDomDocument doc;
        const QDomElement e = element(doc, original->toString());
        QZStFile back(e, 1, _project->rootFolder()->dependencyFolder(), nullptr);
        QCOMPARE(back.fileKey(), original->fileKey());
        QCOMPARE(back.timeStamp(), original->timeStamp());
        QCOMPARE(back.dependencies(), original->dependencies());
        QCOMPARE(back.toString(), original->toString());
    }
    QVERIFY(!b->timeStamp().isValid());
    QVERIFY(b->needUpdate());
}

namespace {
// The process's time zone for as long as it lives.
struct TimeZone
{
    // Both members are read from the environment before the body overwrites TZ. The separate flag
    // is needed because qgetenv() gives an empty array for an unset variable, which could not be
    // told from one set to nothing.
    explicit TimeZone(const char* zone) : _saved(qgetenv("TZ")), _was(qEnvironmentVariableIsSet("TZ")) { set(zone); }
    // Runs on an early return from a failed check too, so later tests see the zone they started
    // with. Without tzset() the C library could go on using the zone it had already loaded.
    ~TimeZone()
    {
        if (_was)
            qputenv("TZ", _saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    // Static, so a test can switch zones midway without saving again; the object made first still
    // restores the value from before the test.
    static void set(const char* zone)
    {
        qputenv("TZ", zone);
        tzset();
    }
    QByteArray _saved;
    bool _was;
};
} // namespace

// A stamp keeps its offset from UTC: written in Tokyo and read in UTC it names the same
// instant, so a source edited an hour after its analysis is analysed again. A stored stamp
// without offset is local time, as before.
void TestQZStFile::stampsKeepTheirOffset()
{
    TimeZone zone("Asia/Tokyo");
    QZStFile* a = add(QStringLiteral("src/a.c"));
    // In UTC: a local time would be read again in each zone set below.
    const QDateTime analysed = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 7200, Qt::UTC);
    // Two hours back leaves room for the edit one hour later further down, which then still lies
    // in the past.
    QVERIFY(setModificationTime(a->absolutePath(), analysed));
    a->setTimeStamp();
    const QString text = a->toString();
    // Tokyo is nine hours ahead of UTC all year. An instant of 03:00 UTC is therefore written as
    // 12:00 with +09:00, and adding the nine hours to the UTC value gives exactly that clock time.
    QVERIFY2(text.contains(analysed.addSecs(9 * 3600).toString("yyyy-MM-ddTHH:mm:ss") + "+09:00</last_modification>"),
             qPrintable(text));

    TimeZone::set("UTC");
    // The file is now one hour newer than its stamp. If the offset were lost, the Tokyo clock time
    // read as UTC would lie nine hours after the analysis, eight hours past this edit, and
    // needUpdate() would wrongly be false.
    QVERIFY(setModificationTime(a->absolutePath(), analysed.addSecs(3600)));
    QDomDocument doc;
    QZStFile back(element(doc, text), 1, _project->rootFolder()->dependencyFolder(), nullptr);
    QCOMPARE(back.timeStamp().toSecsSinceEpoch(), analysed.toSecsSinceEpoch());
    QVERIFY(back.needUpdate());

    TimeZone::set("Asia/Tokyo");
    QDomDocument old;
    QZStFile local(element(old, "<file><filepath>./src/b.c</filepath>"
                                "<last_modification>2024-03-01T12:00:00</last_modification></file>"),
                   1, _project->rootFolder()->dependencyFolder(), nullptr);
    // Noon without an offset is taken in the current zone, Tokyo, which is 03:00 UTC on the same
    // day.
    QCOMPARE(local.timeStamp().toSecsSinceEpoch(), QDateTime(QDate(2024, 3, 1), QTime(3, 0), Qt::UTC).toSecsSinceEpoch());
}

// A key or dependency the files cannot hold as it is (a backslash a reader turns into a
// slash, a control character written as U+FFFD) is held in memory as it will be read back, so
// a saved view reads back to the same entries and the index finds the entry by either form.
void TestQZStFile::oddKeysReadBackUnchanged_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QStringList>("dependencies");
    QTest::addColumn<QStringList>("heldDependencies");
    QTest::newRow("backslash") << "sub\\x.c" << "./sub/x.c" << QStringList{"inc\\a.h"} << QStringList{"./inc/a.h"};
    // The two dependencies differ only in their control character. Both are held with U+FFFD in
    // its place, so they become equal and one remains. In the literals, the dot ends the
    // hexadecimal escape.
    QTest::newRow("control characters") << QStringLiteral("a\x01.c") << QStringLiteral("./a\uFFFD.c")
                                        << QStringList{QStringLiteral("h\x01.h"), QStringLiteral("h\x02.h")}
                                        << QStringList{QStringLiteral("./h\uFFFD.h")};
}

void TestQZStFile::oddKeysReadBackUnchanged()
{
    QFETCH(QString, key);
    QFETCH(QString, held);
    QFETCH(QStringList, dependencies);
    QFETCH(QStringList, heldDependencies);
    // Goes to the root folder with the bare key, not through add(), so no file of this odd name
    // has to be created on disk.
    QZStFile* f = _project->rootFolder()->addFile(key, true);
    QVERIFY(f);
    QCOMPARE(f->fileKey(), held);
    QCOMPARE(f->name(), QFileInfo(held).fileName());
    for (const QString& d : dependencies)
        f->addDependency(d);
    QCOMPARE(f->dependencies(), heldDependencies);
    // The raw key, added again, must lead to the entry already held under the cleaned key and not
    // make a second one.
    QCOMPARE(_project->rootFolder()->addFile(key, true), f);

    QDomDocument doc;
    QZStFile back(element(doc, f->toString()), 1, _project->rootFolder()->dependencyFolder(), nullptr);
    QCOMPARE(back.fileKey(), f->fileKey());
    QCOMPARE(back.dependencies(), f->dependencies());
    QCOMPARE(back.toString(), f->toString());
}

void TestQZStFile::resourceGroup()
{
    // The group holds cases side by side: a key with a backslash, a dependency to be cleaned, d2
    // that is a number and is skipped, and a plain name. The key keeps its form without "./",
    // while the dependencies gain it.
    const QString text = QStringLiteral("file = {\n  name = \"a.c\";\n  key = \"src\\a.c\";\n"
                                        "  dependencies = { d1 = \"inc/../inc/a.h\"; d2 = 3; d3 = \"b.h\"; };\n};\n"
                                        "other = 1;\n");
    const QString path = _projectDir + QStringLiteral("/old.gvp");
    QVERIFY(write(path, text.toUtf8()));
    // The group carries no stamp, yet the entry has to come out stamped and up to date. That takes
    // a file on disk with a modification time, so it is created before the group is read.
    touch(QStringLiteral("src/a.c"));
    // The reader takes a C string, hence encodeName() for the file system's encoding. The pointer
    // owns the tree, and the entry below only borrows it.
    std::unique_ptr<QZRes> res(QZRes::read(QFile::encodeName(path).constData(), false));
    QVERIFY(res);
    QZStFolder* sources = _project->rootFolder()->sourceFolder();
    auto* f = new QZStFile(res.get(), sources, nullptr);
    QCOMPARE(f->fileKey(), QStringLiteral("src/a.c"));
    QCOMPARE(f->dependencies(), (QStringList{"./inc/a.h", "./b.h"}));
    QVERIFY(f->timeStamp().isValid());
    QVERIFY(!f->needUpdate());
    // Not a group: nothing of a file.
    QZStFile none(res->next(), nullptr, nullptr);
    // This entry was built from "other = 1;", the one that follows the file group.
    QVERIFY(none.fileKey().isEmpty());
    QVERIFY(!none.timeStamp().isValid());
}

// Stamps are compared to the second with the file's real modification time.
void TestQZStFile::stampsFollowTheDisk()
{
    QZStFile* f = add(QStringLiteral("a.c"));
    const QDateTime t(QDate(2024, 5, 6), QTime(7, 8, 9));
    // The extra 400 ms must be ignored. If they counted, a file with a stamp of 07:08:09 would
    // look newer than its own stamp and be analysed over and over.
    QVERIFY(setModificationTime(f->absolutePath(), t.addMSecs(400)));
    QVERIFY(f->needUpdate()); // never analysed
    f->setTimeStamp();
    QCOMPARE(f->timeStamp(), t);
    QVERIFY(!f->needUpdate());
    // One second is the smallest change that counts as an edit.
    QVERIFY(setModificationTime(f->absolutePath(), t.addSecs(1)));
    QVERIFY(f->needUpdate());
    // A clock set back: the stamp is later than the file, nothing to do.
    QVERIFY(setModificationTime(f->absolutePath(), t.addSecs(-60)));
    QVERIFY(!f->needUpdate());
    // A file that does not exist is listed but never analysed.
    QVERIFY(QFile::remove(f->absolutePath()));
    QVERIFY(!f->needUpdate());
    // Stamping a missing file drops the earlier 07:08:09 stamp instead of keeping it. The entry
    // then has no stamp, but unlike the never analysed file above it needs no update, because
    // there is nothing to read.
    f->setTimeStamp();
    QVERIFY(!f->timeStamp().isValid());
    QVERIFY(!f->needUpdate());
}

void TestQZStFile::dependenciesCleaned()
{
    QZStFile* f = add(QStringLiteral("a.c"));
    f->addDependency(QStringLiteral("inc/../inc/a.h"));
    f->addDependency(QStringLiteral("inc/a.h"));
    f->addDependency(QStringLiteral("inc\\b.h"));
    f->addDependency(_projectDir + QStringLiteral("/lib/c.h"));
    f->addDependency(QStringLiteral("/usr/include/stdio.h"));
    // Five additions leave four entries in the order they were first added. The path inside the
    // project is made relative; the one outside stays absolute.
    QCOMPARE(f->dependencies(), (QStringList{"./inc/a.h", "./inc/b.h", "./lib/c.h", "/usr/include/stdio.h"}));
    f->clearDependencies();
    QVERIFY(f->dependencies().isEmpty());
}

// "fileKey" edited in the property panel: the file and both nodes take the new key, the file
// item is renamed, and its stamp is unset.
void TestQZStFile::keyEditedOnTheFile()
{
    QZStFile* f = add(QStringLiteral("src/a.c"));
    f->setTimeStamp();
    auto* one = new CountingRef(f, _project.get());
    auto* two = new CountingRef(f, _project.get());
    // A reference to a different file serves as the control: it must keep its key and count no
    // change.
    auto* other = new CountingRef(add(QStringLiteral("src/b.c")), _project.get());
    QCOMPARE(f->references(), (QList<QZStNodeFileRef*>{one, two}));

    std::unique_ptr<QZPropertyGroup> group(f->propertyGroup());
    QZProperty* key = group->property(QStringLiteral("fileKey"));
    QVERIFY(key && !key->isReadOnly());
    // Plays the part of the panel: the property takes the new value first, and propertyModified()
    // then has the file read it and pass it on.
    key->setValue(QStringLiteral("./lib/renamed.c"));
    f->propertyModified(key);

    QCOMPARE(f->fileKey(), QStringLiteral("./lib/renamed.c"));
    QCOMPARE(f->name(), QStringLiteral("renamed.c"));
    QVERIFY(!f->isRenameable());
    QVERIFY(!f->timeStamp().isValid());
    QCOMPARE(one->fileKey(), QStringLiteral("./lib/renamed.c"));
    QCOMPARE(two->fileKey(), QStringLiteral("./lib/renamed.c"));
    QCOMPARE(one->name(), QStringLiteral("renamed.c"));
    QCOMPARE(other->fileKey(), QStringLiteral("./src/b.c"));
    QCOMPARE(other->changes, 0);
    QCOMPARE(_project->file(QStringLiteral("./lib/renamed.c")), f);
    // Looked up by absolute path, so the old key must be gone from the index in that form as well.
    QCOMPARE(_project->file(_projectDir + QStringLiteral("/src/a.c")), nullptr);
}

// A node's key edited: the file and the other node take it; the edited node is not notified a
// second time.
void TestQZStFile::keyEditedOnANode()
{
    QZStFile* f = add(QStringLiteral("src/a.c"));
    auto* one = new CountingRef(f, _project.get());
    auto* two = new CountingRef(f, _project.get());
    // The change travels from the node to the file, and from the file to the nodes that refer to
    // it. The counts of one below show that it does not come round again to the node it started
    // from.
    one->setFileKey(QStringLiteral("./src/moved.c"));
    QCOMPARE(one->changes, 1);
    QCOMPARE(two->changes, 1);
    QCOMPARE(f->fileKey(), QStringLiteral("./src/moved.c"));
    QCOMPARE(f->name(), QStringLiteral("moved.c"));
    QCOMPARE(two->fileKey(), QStringLiteral("./src/moved.c"));
    QCOMPARE(one->file(), f);
    QCOMPARE(_project->file(QStringLiteral("src/moved.c")), f);
    QCOMPARE(_project->file(QStringLiteral("src/a.c")), nullptr);
}

// A file that a test node names is not deleted; another one is, and comes back with undo.
void TestQZStFile::deletion()
{
    QZStFile* used = add(QStringLiteral("used.c"));
    QZStFile* lone = add(QStringLiteral("lone.c"));
    new CountingRef(used, _project.get());
    QZStData* folder = used->parent();
    {
        // The answer has to be arranged before del(), which does not return until its message box
        // is closed.
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        used->del();
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogText(),
                 QStringLiteral("Unable to remove this file because is referenced in the Tests browser.\n"));
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Studio"));
    }
    QCOMPARE(used->parent(), folder);
    QCOMPARE(_project->file(QStringLiteral("used.c")), used);

    // Copied now because the object is destroyed further down; after the undo the entry can be
    // recognised only by its quid, key and folder.
    const unsigned quid = lone->quid();
    QPointer<QZStFile> gone(lone);
    lone->del();
    QVERIFY(!ModalAnswer::currentModal());
    QCOMPARE(_project->file(QStringLiteral("lone.c")), nullptr);
    // The entry leaves the index at once, but the object itself may go only when the event loop
    // runs, so the check waits. The QPointer turns null when that happens.
    QTRY_VERIFY(gone.isNull());
    QZStData::undo();
    // Undo is followed by a fresh lookup, since the old pointer no longer names an object.
    QZStFile* back = _project->file(QStringLiteral("lone.c"));
    QVERIFY(back);
    QCOMPARE(back->quid(), quid);
    QCOMPARE(back->parent(), folder);
}

void TestQZStFile::propertyPanel()
{
    QZStFile* f = add(QStringLiteral("src/a.c"));
    std::unique_ptr<QZPropertyGroup> group(f->propertyGroup());
    QStringList names;
    for (QZProperty* p : group->children())
        names << p->name() + QLatin1Char('=') + p->label();
    QCOMPARE(names, (QStringList{"name=Name", "fileKey=Relative path", "fullPath=Full path"}));
    QVERIFY(group->property(QStringLiteral("name"))->isReadOnly());
    QZProperty* full = group->property(QStringLiteral("fullPath"));
    QVERIFY(full->isReadOnly());
    // The full path has no value of its own: it holds the relative key and shows it as an absolute
    // path. The dependency ties it to fileKey, the property it is derived from.
    QCOMPARE(full->dependsOn(), group->property(QStringLiteral("fileKey")));
    QCOMPARE(full->displayValue(), _projectDir + QStringLiteral("/src/a.c"));
    QCOMPARE(full->value().toString(), QStringLiteral("./src/a.c"));
}

void TestQZStFile::contextMenu_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("qualifier");
    QTest::addColumn<bool>("test");
    QTest::newRow("C") << "a.c" << 0 << true;
    QTest::newRow("header") << "a.h" << 0 << true;
    QTest::newRow("Java") << "A.java" << 0 << true;
    QTest::newRow("Ada") << "p.ads" << 0 << true;
    QTest::newRow("C++") << "a.cpp" << 0 << true;
    QTest::newRow("Makefile") << "Makefile" << 0 << false;
    // This qualifier alone removes the Test entry. With one more bit set, as in the next row, the
    // entry is back, so the whole value is compared and not a single bit.
    QTest::newRow("Java test class") << "T.java" << 0x10000 << false;
    QTest::newRow("other bits") << "T.java" << 0x10001 << true;
}

// Without a host: the host's entries are there, disabled.
void TestQZStFile::contextMenu()
{
    QFETCH(QString, file);
    QFETCH(int, qualifier);
    QFETCH(bool, test);
    QZStFile* f = add(file);
    f->setQualifier(qualifier);
    QZStData::initialize(nullptr, nullptr);
    std::unique_ptr<QMenu> menu(f->popupMenu(nullptr));
    // The host is put back before the first check, because a failing check returns at once and
    // would leave the following tests without one. The menu has to be built between the two calls.
    QZStData::initialize(&_host, nullptr);
    QStringList expected{"&Open", "Open &with(off)", "-", "&Refresh Information", "&Source Control(off)", "-",
                         "Delete", "-", "Sort Alphabetically(off)"};
    if (test)
        expected << "-" << "Test...";
    expected << "-" << "Proper&ties";
    QCOMPARE(menuEntries(menu.get()), expected);
    // The first entry, Open, is shown in a heavier font than the rest would normally have.
    QVERIFY(menu->actions().first()->font().weight() > QFont::Normal);
}

// With a host: its submenus, the states of Refresh and Sort, and the entries triggered.
void TestQZStFile::contextMenuWithHost()
{
    QZStFile* f = add(QStringLiteral("a.c"));
    new QZStATag(QStringLiteral("f"), QPixmap(), QString(), 3, f, nullptr);
    f->setAlphabeticallySorted(true, false);
    // Set before the menu is built, as the names of the source control entries are made from it.
    _host.sourceControl = QStringLiteral("git");
    {
        std::unique_ptr<QMenu> menu(f->popupMenu(nullptr));
        QCOMPARE(menuEntries(menu.get()),
                 (QStringList{"&Open", "Open &with", "-", "&Refresh Information", "&Source Control", "-", "Delete",
                              "-", "Sort Alphabetically(on)", "-", "Test...", "-", "Proper&ties"}));
        QCOMPARE(menuEntries(menuEntry(menu.get(), "Open &with")->menu()), QStringList{"Text Editor"});
        QCOMPARE(menuEntries(menuEntry(menu.get(), "&Source Control")->menu()),
                 (QStringList{"Check In git", "Check Out git"}));
        // Each entry of the host's submenus reaches the host, with the file its menu is for.
        _host.clearCalls();
        // Triggered in menu order, so call 0 is the check in and call 1 the check out. With the
        // one from Open with, three calls in all show that no entry is connected twice.
        for (QAction* a : menuEntry(menu.get(), "&Source Control")->menu()->actions())
            a->trigger();
        menuEntry(menu.get(), "Open &with")->menu()->actions().first()->trigger();
        QCOMPARE(_host.callCount(QStringLiteral("sourceControlTriggered")), 2);
        QCOMPARE(_host.calls().at(0).arguments, (QStringList{"Check In git", "git"}));
        QCOMPARE(_host.calls().at(1).arguments, (QStringList{"Check Out git", "git"}));
        QCOMPARE(_host.lastArguments(QStringLiteral("openWithTriggered")),
                 (QStringList{"Text Editor", _projectDir + QStringLiteral("/a.c")}));
        QCOMPARE(_host.calls().size(), 3);
        // The file was marked as sorted above, so triggering the entry switches the mark off and
        // asks for one new sort. The spy must exist before the trigger to catch it.
        QSignalSpy sort(f, &QZStData::sortChildrenRequired);
        menuEntry(menu.get(), "Sort Alphabetically")->trigger();
        QCOMPARE(sort.count(), 1);
        QVERIFY(!f->isAlphabeticallySorted());
        _host.clearCalls();
        menuEntry(menu.get(), "&Open")->trigger();
        QCOMPARE(_host.lastArguments(QStringLiteral("openUrl")),
                 (QStringList{_projectDir + QStringLiteral("/a.c:1"), "0", "1"}));
    }
    {
        // Analysis counts as running for as long as this object lives. The menu is built inside
        // the block because Refresh gets its state at that time.
        AnalysisRunning running;
        QVERIFY(QZStFolder::taggingInProgress());
        std::unique_ptr<QMenu> menu(f->popupMenu(nullptr));
        QVERIFY(!menuEntry(menu.get(), "&Refresh Information")->isEnabled());
    }
    QVERIFY(!QZStFolder::taggingInProgress());
    // A reference makes the file undeletable, so the Delete entry ends in the message box and the
    // file stays in the project.
    new CountingRef(f, _project.get());
    std::unique_ptr<QMenu> menu(f->popupMenu(nullptr));
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    menuEntry(menu.get(), "Delete")->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(_project->file(QStringLiteral("a.c")), f);
}

// Without tags: a Java or Ada file has none; a C file keeps the dependencies that name no
// entry as they are, expands those that do, and drops headers and itself.
void TestQZStFile::stubbableFilesWithoutTags()
{
    QZStFile* java = add(QStringLiteral("A.java"));
    // Gives the file something that could be listed, so that the empty result comes from the
    // language and not from a lack of dependencies.
    java->addDependency(QStringLiteral("B.java"));
    QVERIFY(java->stubbableFiles().isEmpty());
    QZStFile* ada = add(QStringLiteral("p.adb"));
    ada->addDependency(QStringLiteral("p.ads"));
    QVERIFY(ada->stubbableFiles().isEmpty());

    QZStFile* c = add(QStringLiteral("main.c"));
    add(QStringLiteral("inc/a.h"));
    add(QStringLiteral("util.c"));
    c->addDependency(QStringLiteral("inc/a.h"));
    c->addDependency(QStringLiteral("util.c"));
    c->addDependency(QStringLiteral("gone.c"));
    c->addDependency(QStringLiteral("main.c"));
    // Of the four dependencies, inc/a.h is dropped as a header and main.c as the file itself.
    // util.c has an entry and becomes an absolute path; gone.c has none and keeps its key.
    QCOMPARE(c->stubbableFiles(), (QStringList{_projectDir + "/util.c", "./gone.c"}));

    QZStFile* cpp = add(QStringLiteral("main.cpp"));
    cpp->addDependency(QStringLiteral("inc/a.h"));
    // For a C++ file the header stays in the list: the same inc/a.h that the C file drops is
    // expanded here.
    QCOMPARE(cpp->stubbableFiles(), QStringList{_projectDir + "/inc/a.h"});
}

// Supplies main() with the application object that the menus and message boxes need. The moc
// output is included below because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(TestQZStFile)
#include "objects_file.moc"
