// The target-package record: reading descriptions written to disk (every key, value kinds, case,
// repeated keys, list splitting, mode bits), reading a directory, the installation's packages,
// and the mask of tools a package allows.

#include "qzres.h"
#include "qzsttargetpackage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtTest>

#include <unistd.h>

#include <memory>

namespace {

// The directory macro has to be a plain string literal supplied by the build, because it is joined
// with "/targets" at compile time. The same holds for the fixture macro below.
QString installedTargets() { return QStringLiteral(GRAVIK_INSTALLATION_DIR "/targets"); }
QString fixtureTargets() { return QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/installation/fixtures/targets"); }

// Creates the parent directories first, so callers can name files in subdirectories that do not
// exist yet. The result of mkpath is not checked here, since a missing directory makes the open
// below fail. An existing file is replaced.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write or an error (-1) differs from the size and gives false. The QFile closes when
    // it leaves scope, so buffered content reaches the disk before a caller reads the file back.
    return f.write(content) == content.size();
}

// Every field but the three the reader's caller and the file's place decide.
QVariantMap fields(const QZStTargetPackage& p)
{
    // Rebuilt as a QVariantMap so that it compares equal, key by key, to the nested QVariantMap
    // literals in the data rows.
    QVariantMap defaults;
    for (auto it = p.defaultValues.cbegin(); it != p.defaultValues.cend(); ++it)
        defaults.insert(it.key(), it.value());
    // The keys are the names used in the "changes" column of the data rows. A new field of the
    // record has to be added here, otherwise no row can notice a wrong value in it.
    return {
        {"name", p.name},
        {"language", p.language},
        {"objectExt", p.objectExt},
        {"libraryStaticExt", p.libraryStaticExt},
        {"libraryDynamicExt", p.libraryDynamicExt},
        {"binaryExt", p.binaryExt},
        {"sourceExt", p.sourceExt},
        {"cppFlags", p.cppFlags},
        {"cflags", p.cflags},
        {"tcflags", p.tcflags},
        {"ldflags", p.ldflags},
        {"libraries", p.libraries},
        {"includePaths", p.includePaths},
        {"libraryPaths", p.libraryPaths},
        {"bootClassPath", p.bootClassPath},
        {"j2meRestriction", p.j2meRestriction},
        {"defaultValues", defaults},
        {"modes", p.modes},
    };
}

// Turns the few fields a row names into a full expectation: everything else must still have the
// value of a freshly built record. A row with an empty map therefore states that the description
// changes nothing, and a value landing in the wrong field fails as well. A named field replaces
// the default as a whole, so a "defaultValues" entry must list the complete map.
QVariantMap withDefaults(const QVariantMap& changes)
{
    QVariantMap expected = fields(QZStTargetPackage());
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        expected.insert(it.key(), it.value());
    return expected;
}

// Compares two field maps and names the first field that differs.
void compareFields(const QVariantMap& actual, const QVariantMap& expected)
{
    // Only the keys of the expected map are visited, so it should come from withDefaults(), which
    // holds every key of fields(). QVERIFY2 returns from this helper only: after a mismatch the
    // failure is recorded, but the calling test goes on with its next statement.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(actual.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: got %2, expected %3")
                                .arg(it.key(), QDebug::toString(actual.value(it.key())), QDebug::toString(it.value()))));
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row. init() and cleanup() surround each of those runs,
// so rows cannot see each other's files.
class TestQZStTargetPackage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyRecord();
    void readDescription_data();
    void readDescription();
    void secondDescriptionKeepsWhatItDoesNotName();
    void readDirectory();
    void readDirectoryWithoutDescription_data();
    void readDirectoryWithoutDescription();
    void relativeDirectoryKeepsRelativePath();
    void installedPackages_data();
    void installedPackages();
    void allowedTools_data();
    void allowedTools();

private:
    // Parses `text` as the description file `name` of the temporary directory.
    QZStTargetPackage readText(const QByteArray& text, const QString& name = QStringLiteral("tp.ini"));

    // Owned by the fixture and valid only between init() and cleanup(). Replacing or resetting it
    // deletes the directory with its content.
    std::unique_ptr<QTemporaryDir> _tmp;
};

void TestQZStTargetPackage::init()
{
    _tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(_tmp->isValid());
}

void TestQZStTargetPackage::cleanup()
{
    _tmp.reset();
}

QZStTargetPackage TestQZStTargetPackage::readText(const QByteArray& text, const QString& name)
{
    QZStTargetPackage p;
    const QString file = _tmp->filePath(name);
    // qFatal is used because the QVERIFY macros leave with a plain return, which does not compile
    // in a function that returns a value.
    if (!writeFile(file, text))
        qFatal("cannot write %s", qPrintable(file));
    // The reader hands back an object the caller owns, or null. On null the record is returned
    // with its default values, so a test expecting a change then fails on the comparison.
    std::unique_ptr<QZRes> res(QZRes::read(QFile::encodeName(file).constData(), true));
    // The path text "Pkg" differs on purpose from the real directory name, which lets
    // readDescription() tell the argument from a value derived from the file's location.
    if (res)
        p.read(res.get(), QStringLiteral("Pkg"), name);
    return p;
}

void TestQZStTargetPackage::emptyRecord()
{
    const QZStTargetPackage p;
    QVERIFY(p.name.isEmpty() && p.path.isEmpty() && p.fullPath.isEmpty() && p.iniFileName.isEmpty());
    QVERIFY(p.includePaths.isEmpty() && p.defaultValues.isEmpty());
    QCOMPARE(p.j2meRestriction, false);
    // All four tool bits are set at the start: 0x200 + 0x400 + 0x800 + 0x1000 = 0x1E00.
    // Descriptions can only take bits away.
    QCOMPARE(p.modes, 0x1E00);

    // A copy is independent of its source.
    QZStTargetPackage q = p;
    q.name = QStringLiteral("copy");
    q.defaultValues.insert(QStringLiteral("k"), QStringLiteral("v"));
    QVERIFY(p.name.isEmpty() && p.defaultValues.isEmpty());
}

void TestQZStTargetPackage::readDescription_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QVariantMap>("changes");

    QTest::newRow("only NAME") << QByteArray("NAME = \"X\"\n") << QVariantMap{{"name", "X"}};
    // Besides the mapping, this row checks that DEFAULT_ keys with a field of their own stay out
    // of defaultValues: the map is not among the changes, so it must be empty. The four mode keys
    // together clear 0x1E00 down to 0.
    QTest::newRow("every key to its field")
        << QByteArray("NAME = \"n\"\nLANGUAGE = \"CPP\"\nOBJEXT = \"obj\"\nLIBEXT = \"lib\"\nDLLEXT = \"dll\"\n"
                      "SRCEXT = \"cc\"\nEXEEXT = \"exe\"\nDEFAULT_CPPFLAGS = \"-DP\"\nDEFAULT_CFLAGS = \"-O2\"\n"
                      "DEFAULT_LDFLAGS = \"-lm\"\nDEFAULT_LIBS = \"x.o\"\nDEFAULT_DEFINES = \"-DT\"\n"
                      "DEFAULT_INCLUDE_PATHS = \"/i1,/i2\"\nDEFAULT_LIBRARY_PATHS = \"/l\"\n"
                      "DEFAULT_BOOTCLASSPATH = \"rt.jar,x.jar\"\nJ2ME_RESTRICTION = \"true\"\n"
                      "KXCMODE = \"0\"\nKXTMODE = \"0\"\nKXAMODE = \"0\"\nKXFMODE = \"0\"\n")
        << QVariantMap{{"name", "n"},
                       {"language", "CPP"},
                       {"objectExt", "obj"},
                       {"libraryStaticExt", "lib"},
                       {"libraryDynamicExt", "dll"},
                       {"sourceExt", "cc"},
                       {"binaryExt", "exe"},
                       {"cppFlags", "-DP"},
                       {"cflags", "-O2"},
                       {"ldflags", "-lm"},
                       {"libraries", "x.o"},
                       {"tcflags", "-DT"},
                       {"includePaths", QStringList{"/i1", "/i2"}},
                       {"libraryPaths", QStringList{"/l"}},
                       {"bootClassPath", QStringList{"rt.jar", "x.jar"}},
                       {"j2meRestriction", true},
                       {"modes", 0}};

    // Each of the next four rows clears one bit of 0x1E00. KXCMODE removes 0x200 and leaves
    // 0x1C00, KXTMODE removes 0x400, KXAMODE 0x800 and KXFMODE 0x1000.
    QTest::newRow("KXCMODE 0") << QByteArray("KXCMODE = \"0\"\n") << QVariantMap{{"modes", 0x1C00}};
    QTest::newRow("KXTMODE 0") << QByteArray("KXTMODE = \"0\"\n") << QVariantMap{{"modes", 0x1A00}};
    QTest::newRow("KXAMODE 0") << QByteArray("KXAMODE = \"0\"\n") << QVariantMap{{"modes", 0x1600}};
    QTest::newRow("KXFMODE 0") << QByteArray("KXFMODE = \"0\"\n") << QVariantMap{{"modes", 0x0E00}};
    // Only the quoted text "0" clears a bit. Other texts, "false" included, and an unquoted 0
    // leave it set.
    QTest::newRow("mode 1 keeps the bit") << QByteArray("KXAMODE = \"1\"\n") << QVariantMap{};
    QTest::newRow("mode false keeps the bit") << QByteArray("KXAMODE = \"false\"\n") << QVariantMap{};
    QTest::newRow("mode unquoted 0 ignored") << QByteArray("KXAMODE = 0\n") << QVariantMap{};
    // A later "1" does not restore the bit, unlike J2ME_RESTRICTION below, where the last entry
    // decides.
    QTest::newRow("mode cleared stays cleared") << QByteArray("KXAMODE = \"0\"\nKXAMODE = \"1\"\n")
                                                << QVariantMap{{"modes", 0x1600}};

    QTest::newRow("J2ME upper case is false") << QByteArray("J2ME_RESTRICTION = \"TRUE\"\n") << QVariantMap{};
    QTest::newRow("J2ME unquoted boolean ignored") << QByteArray("J2ME_RESTRICTION = true\n") << QVariantMap{};
    // The text is compared with exactly "true", so "yes" counts as false and overrides the earlier
    // entry.
    QTest::newRow("J2ME later entry decides")
        << QByteArray("J2ME_RESTRICTION = \"true\"\nJ2ME_RESTRICTION = \"yes\"\n") << QVariantMap{};

    // Splitting "/a,,/b," at the commas gives "/a", "", "/b" and "", and the two empty parts are
    // left out. Blanks are part of an item, as the next row shows with " /b".
    QTest::newRow("empty items dropped") << QByteArray("DEFAULT_INCLUDE_PATHS = \"/a,,/b,\"\n")
                                         << QVariantMap{{"includePaths", QStringList{"/a", "/b"}}};
    QTest::newRow("items not trimmed") << QByteArray("DEFAULT_LIBRARY_PATHS = \"/a, /b\"\n")
                                       << QVariantMap{{"libraryPaths", QStringList{"/a", " /b"}}};
    QTest::newRow("empty text gives no item") << QByteArray("DEFAULT_BOOTCLASSPATH = \"\"\n") << QVariantMap{};

    // The prefix DEFAULT_ is cut off and the rest becomes the map key with its case kept:
    // DEFAULT_computerPort is stored as "computerPort". DEFAULT_CFLAGS goes to its own field
    // instead.
    QTest::newRow("other DEFAULT_ key to the map")
        << QByteArray("DEFAULT_computerPort = \"4242\"\nDEFAULT_CFLAGS = \"-g\"\n")
        << QVariantMap{{"defaultValues", QVariantMap{{"computerPort", "4242"}}}, {"cflags", "-g"}};
    QTest::newRow("map keeps the later value")
        << QByteArray("DEFAULT_mainProc = \"a\"\nDEFAULT_mainProc = \"b\"\n")
        << QVariantMap{{"defaultValues", QVariantMap{{"mainProc", "b"}}}};
    QTest::newRow("prefix in another case is no default") << QByteArray("default_x = \"1\"\nDefault_y = \"2\"\n")
                                                          << QVariantMap{};

    QTest::newRow("keys in another case ignored") << QByteArray("name = \"a\"\nName = \"b\"\nlanguage = \"C\"\n")
                                                  << QVariantMap{};
    QTest::newRow("second NAME wins") << QByteArray("NAME = \"first\"\nNAME = \"second\"\n")
                                      << QVariantMap{{"name", "second"}};
    // Only quoted strings are taken. The bare word, the integer, the list and the real number are
    // passed over without ending the reading, so SRCEXT on the last line still arrives.
    QTest::newRow("values of other kinds ignored")
        << QByteArray("NAME = Word\nLANGUAGE = 3\nOBJEXT = ( \"o\" )\nDEFAULT_x = 1.5\nSRCEXT = \"c\"\n")
        << QVariantMap{{"sourceExt", "c"}};
    QTest::newRow("unknown keys and comments ignored")
        << QByteArray("// NAME = \"commented\"\nCOMPILER = \"gcc\"\nNAME = \"real\" // trailing\n")
        << QVariantMap{{"name", "real"}};
}

void TestQZStTargetPackage::readDescription()
{
    QFETCH(QByteArray, text);
    QFETCH(QVariantMap, changes);
    const QZStTargetPackage p = readText(text);
    compareFields(fields(p), withDefaults(changes));
    // These three are not part of fields(): path and iniFileName are the arguments passed by
    // readText(), while fullPath is the directory in which the file really lies.
    QCOMPARE(p.path, QStringLiteral("Pkg"));
    QCOMPARE(p.iniFileName, QStringLiteral("tp.ini"));
    QCOMPARE(p.fullPath, QDir::toNativeSeparators(_tmp->path()));
}

// Reads two descriptions into the same record. Plain fields are overwritten only when named again,
// map entries add up, cleared mode bits accumulate, and the location fields follow the last file.
void TestQZStTargetPackage::secondDescriptionKeepsWhatItDoesNotName()
{
    QVERIFY(writeFile(_tmp->filePath("one.ini"), "NAME = \"one\"\nLANGUAGE = \"C\"\nJ2ME_RESTRICTION = \"true\"\n"
                                                 "KXCMODE = \"0\"\nDEFAULT_a = \"1\"\n"));
    QVERIFY(writeFile(_tmp->filePath("sub/two.ini"), "NAME = \"two\"\nKXFMODE = \"0\"\nDEFAULT_b = \"2\"\n"));
    QZStTargetPackage p;
    for (const QString& file : {_tmp->filePath("one.ini"), _tmp->filePath("sub/two.ini")}) {
        std::unique_ptr<QZRes> res(QZRes::read(QFile::encodeName(file).constData(), true));
        QVERIFY(res);
        p.read(res.get(), QFileInfo(file).dir().dirName(), QFileInfo(file).fileName());
    }
    QCOMPARE(p.name, QStringLiteral("two"));
    QCOMPARE(p.language, QStringLiteral("C"));
    QCOMPARE(p.j2meRestriction, false); // reset by every description
    // one.ini clears 0x200 and sub/two.ini clears 0x1000, so 0x1E00 becomes 0x0C00.
    QCOMPARE(p.modes, 0x0C00);
    QCOMPARE(p.defaultValues.value("a"), QStringLiteral("1"));
    QCOMPARE(p.defaultValues.value("b"), QStringLiteral("2"));
    QCOMPARE(p.path, QStringLiteral("sub"));
    QCOMPARE(p.iniFileName, QStringLiteral("two.ini"));
    QCOMPARE(p.fullPath, QDir::toNativeSeparators(_tmp->filePath("sub")));
}

void TestQZStTargetPackage::readDirectory()
{
    // Name order without regard to case: a.ini, B.ini, c.INI is no description, d.ini is a
    // directory, e.ini a dangling link, f.ini has a syntax error (adds nothing), .g.ini is hidden.
    const QString dir = _tmp->filePath("MyTsp");
    // LANGUAGE and the cleared KXTMODE bit appear only in this file, so finding them in the final
    // record shows that a.ini was read even though B.ini overwrote the name.
    QVERIFY(writeFile(dir + "/a.ini", "NAME = \"A\"\nLANGUAGE = \"CPP\"\nJ2ME_RESTRICTION = \"true\"\n"
                                      "KXTMODE = \"0\"\n"));
    // Sorting by character code would put "B.ini" before "a.ini" and leave the name "A". The
    // expected name "B" therefore fixes the order that ignores case.
    QVERIFY(writeFile(dir + "/B.ini", "NAME = \"B\"\nOBJEXT = \"o\"\n"));
    QVERIFY(writeFile(dir + "/c.INI", "NAME = \"C\"\n"));
    QVERIFY(QDir().mkpath(dir + "/d.ini"));
    QVERIFY(writeFile(dir + "/d.ini/x.ini", "NAME = \"D\"\n"));
    // The first argument is the target, which does not exist, and the second is the link created
    // in the directory.
    QVERIFY(QFile::link(dir + "/missing", dir + "/e.ini"));
    // NAME is complete before the error, yet it must not reach the record: a file that fails to
    // parse contributes none of its entries.
    QVERIFY(writeFile(dir + "/f.ini", "NAME = \"F\"\nLANGUAGE = {\n"));
    QVERIFY(writeFile(dir + "/.g.ini", "NAME = \"G\"\n"));

    QZStTargetPackage p;
    p.read(dir);
    QCOMPARE(p.name, QStringLiteral("B"));
    QCOMPARE(p.iniFileName, QStringLiteral("B.ini"));
    QCOMPARE(p.path, QStringLiteral("MyTsp"));
    QCOMPARE(p.fullPath, QDir::toNativeSeparators(dir));
    QCOMPARE(p.language, QStringLiteral("CPP"));
    QCOMPARE(p.objectExt, QStringLiteral("o"));
    QCOMPARE(p.j2meRestriction, false); // from the last file read
    // a.ini cleared 0x400, and B.ini, which names no mode, does not bring it back.
    QCOMPARE(p.modes, 0x1A00);

    // The listing works on names and file kinds without parsing, so f.ini is included although
    // read() gains nothing from it. The paths begin with the directory as it was passed in.
    QCOMPARE(QZStTargetPackage::descriptionFiles(dir),
             (QStringList{dir + "/a.ini", dir + "/B.ini", dir + "/f.ini"}));
}

// Each row is a directory from which no description can be taken. An empty entry means that
// nothing is written, so the directory itself does not exist.
void TestQZStTargetPackage::readDirectoryWithoutDescription_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing directory") << QString() << QByteArray();
    QTest::newRow("no ini file") << QStringLiteral("readme.txt") << QByteArray("NAME = \"R\"\n");
    // A file holding only a comment has no entries and does not count as a description: even
    // j2meRestriction, otherwise reset by each description, stays as it was.
    QTest::newRow("empty description") << QStringLiteral("tp.ini") << QByteArray("// nothing\n");
    QTest::newRow("syntax error") << QStringLiteral("tp.ini") << QByteArray("NAME = \"R\"\nOBJEXT = (\n");
    QTest::newRow("unreadable") << QStringLiteral("tp.ini") << QByteArray("NAME = \"R\"\n");
}

void TestQZStTargetPackage::readDirectoryWithoutDescription()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, content);
    const QString dir = _tmp->filePath("Tsp");
    if (!entry.isEmpty())
        QVERIFY(writeFile(dir + "/" + entry, content));
    if (QByteArray(QTest::currentDataTag()) == "unreadable") {
        // File permissions do not hold back root, so the file would be read after all and the row
        // would fail for a reason unrelated to the record.
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        QVERIFY(QFile::setPermissions(dir + "/" + entry, QFileDevice::WriteOwner));
    }

    QZStTargetPackage p;
    // These values differ from the defaults, so a read() that reset the record before finding
    // nothing would be noticed. iniFileName and fullPath are left empty to show that they are not
    // filled in either.
    p.name = QStringLiteral("before");
    p.path = QStringLiteral("old");
    p.j2meRestriction = true;
    p.read(dir);
    QCOMPARE(p.name, QStringLiteral("before"));
    QCOMPARE(p.path, QStringLiteral("old"));
    QCOMPARE(p.j2meRestriction, true);
    QVERIFY(p.iniFileName.isEmpty() && p.fullPath.isEmpty());
}

void TestQZStTargetPackage::relativeDirectoryKeepsRelativePath()
{
    QVERIFY(writeFile(_tmp->filePath("rel/Tsp/tp.ini"), "NAME = \"R\"\n"));
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(_tmp->filePath("rel")));
    QZStTargetPackage p;
    p.read(QStringLiteral("Tsp"));
    // The working directory belongs to the whole process. It is restored before the comparisons,
    // because a failing QCOMPARE returns at once and would leave later tests running in a
    // directory that cleanup() deletes.
    QDir::setCurrent(cwd);
    QCOMPARE(p.name, QStringLiteral("R"));
    QCOMPARE(p.path, QStringLiteral("Tsp"));
    // fullPath is not made absolute: a relative argument stays relative.
    QCOMPARE(p.fullPath, QStringLiteral("Tsp"));
}

// The rows repeat the content of the description files in the installation and the fixtures, so a
// change to one of those files has to be made here too. Fields left out of a row must have their
// default value.
void TestQZStTargetPackage::installedPackages_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("iniFileName");
    QTest::addColumn<QVariantMap>("changes");

    const QStringList none;
    QTest::newRow("HostC") << installedTargets() + "/HostC" << "tp.ini"
                           << QVariantMap{{"name", "Host C (gcc)"}, {"language", "C"}, {"sourceExt", "c"},
                                          {"objectExt", "o"}, {"libraryStaticExt", "a"}, {"libraryDynamicExt", "so"},
                                          {"cflags", "-g -Wall"},
                                          {"defaultValues", QVariantMap{{"ansiMode", "true"}}}};
    // Both descriptions of Host C++ go into one record; its C description, read last, wins.
    QTest::newRow("HostCpp") << installedTargets() + "/HostCpp" << "tp_c.ini"
                             << QVariantMap{{"name", "Host C++ (C sources, gcc)"}, {"language", "C"},
                                            {"sourceExt", "c"}, {"objectExt", "o"}, {"libraryStaticExt", "a"},
                                            {"libraryDynamicExt", "so"}, {"cflags", "-g -Wall"},
                                            {"defaultValues", QVariantMap{{"exception", "yes"},
                                                                          {"structDefinition", "yes"}}}};
    QTest::newRow("HostAda") << installedTargets() + "/HostAda" << "tp.ini"
                             << QVariantMap{{"name", "Host Ada (gnatmake)"}, {"language", "ADA95"},
                                            {"sourceExt", "adb"}, {"objectExt", "o"}, {"libraryStaticExt", "a"},
                                            {"libraryDynamicExt", "so"}, {"cflags", "-g -gnat95"},
                                            {"defaultValues", QVariantMap{{"mainProc", "main"}}},
                                            {"modes", 0x200}};
    // The only row with a binaryExt; the other packages leave that field empty.
    QTest::newRow("HostJava") << installedTargets() + "/HostJava" << "tp.ini"
                              << QVariantMap{{"name", "Host Java (javac)"}, {"language", "JAVA"},
                                             {"sourceExt", "java"}, {"objectExt", "class"},
                                             {"libraryStaticExt", "jar"}, {"libraryDynamicExt", "jar"},
                                             {"binaryExt", "jar"}, {"cflags", "-g"},
                                             {"defaultValues", QVariantMap{{"javaClasspath", "."}}}};
    // The description here is called host.ini, which shows that the file name is free as long as
    // it ends in .ini.
    QTest::newRow("HostDemo") << installedTargets() + "/HostDemo" << "host.ini"
                              << QVariantMap{{"name", "Host Demo"}, {"language", "C"}, {"sourceExt", "c"},
                                             {"objectExt", "o"}, {"libraryStaticExt", "a"},
                                             {"libraryDynamicExt", "so"}, {"cflags", "-O0 -g"},
                                             {"includePaths", QStringList{"src"}}};
    // This package comes from the test fixtures, not the installation. Its modes value 0x1600 is
    // 0x1E00 without 0x800, the bit KXAMODE controls.
    QTest::newRow("HostRestricted") << fixtureTargets() + "/HostRestricted" << "tp.ini"
                                    << QVariantMap{{"name", "Host Restricted"}, {"language", "C"},
                                                   {"sourceExt", "c"}, {"objectExt", "o"}, {"cflags", "-g"},
                                                   {"defaultValues", QVariantMap{{"computerPort", "4242"}}},
                                                   {"modes", 0x1600}};
}

void TestQZStTargetPackage::installedPackages()
{
    QFETCH(QString, dir);
    QFETCH(QString, iniFileName);
    QFETCH(QVariantMap, changes);
    QZStTargetPackage p;
    p.read(dir);
    compareFields(fields(p), withDefaults(changes));
    // With a directory read, path is the last component of the directory name, for example
    // "HostC".
    QCOMPARE(p.path, QFileInfo(dir).fileName());
    QCOMPARE(p.iniFileName, iniFileName);
    QCOMPARE(p.fullPath, QDir::toNativeSeparators(dir));
}

// "denied" holds the tool bits the description cleared, the complement of modes within 0x1E00.
// "restricted" is the flag without those bits, so bits outside 0x1E00 must pass through unchanged.
void TestQZStTargetPackage::allowedTools_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("denied");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("restricted");

    QTest::newRow("all tools, full flag") << QByteArray() << 0 << 0x5E3F << 0x5E3F;
    // 0x5E3F contains 0x800, and taking it away gives 0x563F.
    QTest::newRow("no memory profiling") << QByteArray("KXAMODE = \"0\"\n") << 0x800 << 0x5E3F << 0x563F;
    // 0x23F has only the tool bit 0x200. Although 0x400 and 0x1000 are allowed, they must not be
    // added, and the denied 0x800 was not set anyway.
    QTest::newRow("allowed tools are not switched on") << QByteArray("KXAMODE = \"0\"\n") << 0x800 << 0x23F
                                                       << 0x23F;
    // 0x200 and 0x400 are denied, together 0x600. The flag 0x1C73F loses both and becomes 0x1C13F,
    // with the bits above 0x1000 and below 0x200 untouched.
    QTest::newRow("steps and other bits kept") << QByteArray("KXCMODE = \"0\"\nKXTMODE = \"0\"\n") << 0x600
                                               << 0x1C73F << 0x1C13F;
    // With all four denied, 0xFFFF minus 0x1E00 leaves 0xE1FF.
    QTest::newRow("no tool at all")
        << QByteArray("KXCMODE = \"0\"\nKXTMODE = \"0\"\nKXAMODE = \"0\"\nKXFMODE = \"0\"\n") << 0x1E00 << 0xFFFF
        << 0xE1FF;
}

void TestQZStTargetPackage::allowedTools()
{
    QFETCH(QByteArray, text);
    QFETCH(int, denied);
    QFETCH(int, flag);
    QFETCH(int, restricted);
    // An empty text stands for a record that never read a description, so this row checks the
    // default mask without writing a file.
    const QZStTargetPackage p = text.isEmpty() ? QZStTargetPackage() : readText(text);
    QCOMPARE(p.deniedTools(), denied);
    QCOMPARE(p.restrictTools(flag), restricted);
    // Asks for each tool bit alone, which ties allowsTool() to the same mask that deniedTools()
    // reports.
    for (int tool : {0x200, 0x400, 0x800, 0x1000})
        QCOMPARE(p.allowsTool(tool), (denied & tool) == 0);
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestQZStTargetPackage)
#include "tst_qzsttargetpackage.moc"
