// File and path helpers on real files in temporary directories: program lookup as execvp does
// it, directory creation and removal with links and dot files, wildcard listing, temporary
// names, locale variants, file copy (with /dev/full and copies onto the same file), and the
// Perl assignment writers judged by perl itself.

#include "filesizelimit.h"
#include "qzfileutil.h"
#include "qzfiltersmgr.h"
#include "stdcapture.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const QString& path, const QByteArray& content, QFile::Permissions perms = QFile::Permissions())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(content);
    f.close();
    if (perms)
        f.setPermissions(perms);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QFile::Permissions exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QFile::Permissions plain = QFile::ReadOwner | QFile::WriteOwner;

// Changes the working directory for its lifetime.
struct CurrentDir
{
    explicit CurrentDir(const QString& dir) : old(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~CurrentDir() { QDir::setCurrent(old); }
    QString old;
};

} // namespace

class TestQZFileUtil : public QObject
{
    Q_OBJECT
private slots:
    // The temporary names and the help file's candidates are read from their traces.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("gravik.util.debug=true")); }
    void generateFilename_data();
    void generateFilename();
    void findInPath_data();
    void findInPath();
    void relativePaths_data();
    void relativePaths();
    void cleanPathsAsQDir();
    void mkdir();
    void matchWildcard();
    void generateTempFilename();
    void removeDirectory();
    void fileExistsForLocale_data();
    void fileExistsForLocale();
    void localeCandidateOrder();
    void perlWritersReadBackByPerl();
    void perlWritersRefuseBadNames_data();
    void perlWritersRefuseBadNames();
    void fopenAndOpen();
    void copyFile();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void copyFileErrors();
    void wildcard_data();
    void wildcard();
};

void TestQZFileUtil::generateFilename_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::newRow("blank colon backslash") << "a b:c\\d" << "a_b_c\\d";
    QTest::newRow("every special character") << "/+*?~|,:\"'` " << "____________";
    QTest::newRow("ordinary text") << "node-1.result" << "node-1.result";
}

void TestQZFileUtil::generateFilename()
{
    QFETCH(QString, name);
    QFETCH(QString, result);
    QCOMPARE(QZFileUtil::generateFilename(name), result);
}

void TestQZFileUtil::findInPath_data()
{
    QTest::addColumn<QString>("path");      // PATH; "<unset>" unsets it; @ stands for the temp dir
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");     // relative to the temp dir; "<null>" for none
    QTest::addColumn<bool>("message");

    const QString longEntry = "/" + QString(200, 'l');
    QTest::newRow("only in the last of a long PATH") << longEntry + ":@/a:@/b" << "prog" << "b" << false;
    QTest::newRow("first entry wins") << "@/b:@/c" << "prog" << "b" << false;
    QTest::newRow("file in working dir is not taken for a bare name") << "@/a" << "wd" << "<null>" << true;
    QTest::newRow("empty entry is the working directory") << "@/a::@/b" << "wd" << "work" << false;
    QTest::newRow("leading empty entry") << ":@/a" << "wd" << "work" << false;
    QTest::newRow("non-executable file skipped") << "@/a:@/c" << "noexec" << "c" << false;
    QTest::newRow("directory of the name skipped") << "@/a:@/c" << "isdir" << "c" << false;
    QTest::newRow("name with a slash as written") << "@/a" << "./wd" << "work" << false;
    QTest::newRow("absolute name") << "@/a" << "@/b/prog" << "b" << false;
    QTest::newRow("absolute name not executable") << "@/a" << "@/a/noexec" << "<null>" << false;
    QTest::newRow("not found") << "@/a:@/b" << "missing" << "<null>" << true;
    QTest::newRow("PATH unset") << "<unset>" << "prog" << "<null>" << false;
}

void TestQZFileUtil::findInPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, found);
    QFETCH(bool, message);

    QTemporaryDir tmp;
    const QString t = tmp.path();
    writeFile(t + "/b/prog", "#!/bin/sh\n", exec);
    writeFile(t + "/c/prog", "#!/bin/sh\n", exec);
    writeFile(t + "/a/noexec", "x", plain);
    writeFile(t + "/c/noexec", "#!/bin/sh\n", exec);
    QDir().mkpath(t + "/a/isdir");
    writeFile(t + "/c/isdir", "#!/bin/sh\n", exec);
    writeFile(t + "/work/wd", "#!/bin/sh\n", exec);

    CurrentDir cd(t + "/work");
    EnvGuard env("PATH");
    if (path == QLatin1String("<unset>"))
        env.unset();
    else
        env.set(QString(path).replace('@', t).toLocal8Bit());

    WarningCapture warnings;
    const QString result = QZFileUtil::findInPath(QString(name).replace('@', t));
    if (found == QLatin1String("<null>"))
        QVERIFY(result.isNull());
    else
        QCOMPARE(result, t + "/" + found);
    QCOMPARE(warnings.messages(),
             message ? QStringList("FATAL ERROR: unable to find directory of binary") : QStringList());
}

void TestQZFileUtil::relativePaths_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("relative");
    QTest::newRow("up and down") << "/a/b/c" << "/a/x/y" << "../../x/y";
    QTest::newRow("inside") << "/a/b" << "/a/b/c/d" << "./c/d";
    QTest::newRow("equal") << "/a/b" << "/a/b" << ".";
    QTest::newRow("only the root shared") << "/home/u" << "/opt/t" << "/opt/t";
    QTest::newRow("base below path") << "/a/b/c" << "/a" << "../..";
    QTest::newRow("root base") << "/" << "/a" << "/a";
    QTest::newRow("case matters") << "/A/b" << "/a/b" << "/a/b";
    QTest::newRow("doubled slashes ignored") << "/a//b/" << "/a/b//c" << "./c";
    QTest::newRow("doubled slash inside") << "/a/b" << "/a/b/c//d" << "./c/d";
    QTest::newRow("trailing slash") << "/a/b" << "/a/b/c/" << "./c";
    QTest::newRow("dots kept") << "/a/b" << "/a/b/./c/../d" << "././c/../d";
    QTest::newRow("name longer than the base's") << "/a/b" << "/a/bc/d" << "../bc/d";
    QTest::newRow("relative base") << "a/b" << "a/b/c" << "./c";
}

void TestQZFileUtil::relativePaths()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QString, relative);
    QCOMPARE(QZFileUtil::absPathToRelative(base, path), relative);

    QStringList parts{ "stale" };
    QZFileUtil::pathToStringList(path, parts);
    QCOMPARE(parts, path.split('/', Qt::SkipEmptyParts));
    QCOMPARE(QZFileUtil::perlDirPath("c:\\a\\b"), QStringLiteral("c:\\\\a\\\\b"));
    QCOMPARE(QZFileUtil::perlDirPath(""), QString(""));
}

// Every path of up to seven characters of "a", "." and "/", alone and joined to directories:
// the same text as QDir::cleanPath gives, and relative when QFileInfo says so.
void TestQZFileUtil::cleanPathsAsQDir()
{
    QStringList paths{QString()};
    for (int length = 1, from = 0; length <= 7; ++length) {
        const qsizetype to = paths.size();
        for (qsizetype i = from; i < to; ++i)
            for (const char c : {'a', '.', '/'})
                paths << paths.at(i) + QLatin1Char(c);
        from = int(to);
    }
    for (const QString& p : std::as_const(paths)) {
        QCOMPARE(QZFileUtil::cleanDirPath(p), QDir::cleanPath(p));
        if (QZFileUtil::isCleanPath(p))
            QCOMPARE(QDir::cleanPath(p), p);
        QCOMPARE(QZFileUtil::isRelativePath(p), QFileInfo(p).isRelative());
    }
    for (const char* p : {":/a", ":a", "~/a", "\\a", "c:/a"})
        QCOMPARE(QZFileUtil::isRelativePath(QString::fromLatin1(p)), QFileInfo(QString::fromLatin1(p)).isRelative());
    const QStringList dirs{"/", "/a", "/a/b", "a", "/a/", "/a/.", "/a/..", "//a", "", ".", "/.a/a..", "../a"};
    for (const QString& d : dirs)
        for (const QString& p : std::as_const(paths))
            QCOMPARE(QZFileUtil::joinCleanPath(d, p), QDir::cleanPath(d + QDir::separator() + p));
}

void TestQZFileUtil::mkdir()
{
    QTemporaryDir tmp;
    const QString t = tmp.path();
    CurrentDir cd(t);
    QVERIFY(QZFileUtil::mkdir(QString()));
    QCOMPARE(QDir(t).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    QVERIFY(QZFileUtil::mkdir(t + "/x/y/z"));
    QVERIFY(QFileInfo(t + "/x/y/z").isDir());
    QVERIFY(QZFileUtil::mkdir(t + "/x/y/z"));   // everything exists

    QVERIFY(QZFileUtil::mkdir("rel/sub"));       // below the working directory
    QVERIFY(QFileInfo(t + "/rel/sub").isDir());

    writeFile(t + "/file", "x");
    QVERIFY(!QZFileUtil::mkdir(t + "/file/deeper"));
    QVERIFY(!QFileInfo(t + "/file/deeper").exists());
    QVERIFY(!QZFileUtil::mkdir(t + "/made/" + QString(300, 'n') + "/x"));   // name too long
    QVERIFY(QFileInfo(t + "/made").isDir());     // components made before the failure stay
}

void TestQZFileUtil::matchWildcard()
{
    QTemporaryDir tmp;
    const QString t = tmp.path();
    writeFile(t + "/b.c", "");
    writeFile(t + "/A.c", "");
    writeFile(t + "/other.h", "");
    writeFile(t + "/.hidden.c", "");
    QDir().mkpath(t + "/sub.c");
    QFile::link(t + "/b.c", t + "/link.c");
    QFile::link(t + "/none", t + "/broken.c");
    QDir().mkpath(t + "/dirs/x1");
    QDir().mkpath(t + "/dirs/x2");

    QCOMPARE(QZFileUtil::matchWildcard(t + "/*.c"), QStringList({ t + "/A.c", t + "/b.c", t + "/link.c" }));
    QCOMPARE(QZFileUtil::matchWildcard(t + "/?.c"), QStringList({ t + "/A.c", t + "/b.c" }));
    QCOMPARE(QZFileUtil::matchWildcard(t + "/*.none"), QStringList(t + "/*.none"));
    QCOMPARE(QZFileUtil::matchWildcard(t + "/dirs/x*"), QStringList());   // only directories match
    QCOMPARE(QZFileUtil::matchWildcard(t + "/missing/*.c"), QStringList(t + "/missing/*.c"));
    CurrentDir cd(t);
    QCOMPARE(QZFileUtil::matchWildcard("*.h"), QStringList("./other.h"));
}

void TestQZFileUtil::generateTempFilename()
{
    QTemporaryDir tmp;
    const QByteArray prefix = QFile::encodeName(tmp.path() + "/job");
    QStringList names;
    {
        WarningCapture warnings;
        for (int i = 0; i < 11; ++i)
            names << QZFileUtil::generateTempFilename(prefix.constData());
        QCOMPARE(warnings.messages().size(), 11);
        QCOMPARE(warnings.messages().first(), "temp filename = " + names.first());
    }
    QCOMPARE(names.last(), names.first());                    // the cycle of ten
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 10);
    for (const QString& n : names)
        QVERIFY(QRegularExpression("job([1-9]|10)$").match(n).hasMatch());

    // Names in use (also as a broken link) are skipped.
    WarningCapture quiet;
    const QString next = QZFileUtil::generateTempFilename(prefix.constData());
    writeFile(next, "taken");
    const QString after = QZFileUtil::generateTempFilename(prefix.constData());
    QVERIFY(after != next);
    QFile::link(tmp.path() + "/nowhere", after);
    for (int i = 0; i < 20; ++i) {
        const QString n = QZFileUtil::generateTempFilename(prefix.constData());
        QVERIFY(n != next && n != after);
    }
    // With all ten in use the count goes on above ten.
    for (int i = 1; i <= 10; ++i)
        writeFile(tmp.path() + "/job" + QString::number(i), "x");
    QFile::remove(after);
    for (int i = 1; i <= 10; ++i)
        writeFile(tmp.path() + "/job" + QString::number(i), "x");
    QCOMPARE(QZFileUtil::generateTempFilename(prefix.constData()), tmp.path() + "/job11");
    QCOMPARE(readFile(next), QByteArray("x"));
}

void TestQZFileUtil::removeDirectory()
{
    QTemporaryDir tmp;
    const QString t = tmp.path();

    writeFile(t + "/tree/a", "1");
    writeFile(t + "/tree/sub/b", "2");
    writeFile(t + "/other/keep", "k");
    QFile::link(t + "/other", t + "/tree/linkdir");
    QFile::link(t + "/other/keep", t + "/tree/linkfile");
    QVERIFY(QZFileUtil::removeDirectory(t + "/tree"));
    QVERIFY(!QFileInfo::exists(t + "/tree"));
    QCOMPARE(readFile(t + "/other/keep"), QByteArray("k"));   // a link is never entered

    writeFile(t + "/dotted/.profile", "p");
    writeFile(t + "/dotted/plain", "x");
    QVERIFY(!QZFileUtil::removeDirectory(t + "/dotted"));
    QVERIFY(QFileInfo::exists(t + "/dotted/.profile"));
    QVERIFY(!QFileInfo::exists(t + "/dotted/plain"));

    QDir().mkpath(t + "/broken");
    QFile::link(t + "/nowhere", t + "/broken/dangling");
    QVERIFY(!QZFileUtil::removeDirectory(t + "/broken"));      // the broken link is not listed
    QVERIFY(QFileInfo(t + "/broken/dangling").isSymLink());

    QVERIFY(!QZFileUtil::removeDirectory(t + "/missing"));
}

void TestQZFileUtil::fileExistsForLocale_data()
{
    QTest::addColumn<QString>("locale");       // LC_ALL
    QTest::addColumn<QStringList>("files");    // created below the temp dir
    QTest::addColumn<QString>("name");         // @ = temp dir
    QTest::addColumn<bool>("withDir");         // pass the temp dir as the directory
    QTest::addColumn<QString>("found");        // relative to the temp dir, "<null>"

    QTest::newRow("full locale") << "de_DE.UTF-8" << QStringList{ "help_de_DE.UTF-8.map", "help.map" }
                                 << "help.map" << true << "./help_de_DE.UTF-8.map";
    QTest::newRow("language") << "de_DE.UTF-8" << QStringList{ "help_de.map", "help.map" } << "help.map" << true
                              << "./help_de.map";
    QTest::newRow("plain file") << "fr_FR" << QStringList{ "help.map", "help_de.map" } << "help.map" << true
                                << "./help.map";
    QTest::newRow("modifier dropped first") << "de_DE@euro" << QStringList{ "help_de_DE.map", "help_de.map" }
                                            << "help.map" << true << "./help_de_DE.map";
    QTest::newRow("none") << "de_DE" << QStringList{ "other.map" } << "help.map" << true << "<null>";
    QTest::newRow("name without extension") << "it_IT" << QStringList{ "README_it" } << "README" << true
                                            << "./README_it";
    QTest::newRow("null dir: beside the name, not doubled") << "de_DE"
                                                             << QStringList{ "doc/help_de.map" }
                                                             << "@/doc/help.map" << false << "doc/help_de.map";
    QTest::newRow("dir with a directory part") << "de" << QStringList{ "doc/help_de.map" } << "doc/help.map"
                                               << true << "./doc/help_de.map";
}

void TestQZFileUtil::fileExistsForLocale()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QFETCH(bool, withDir);
    QFETCH(QString, found);

    QTemporaryDir tmp;
    const QString t = tmp.path();
    for (const QString& f : files)
        writeFile(t + "/" + f, "x");
    EnvGuard lcAll("LC_ALL", locale.toLocal8Bit());
    WarningCapture quiet;
    const QString result = QZFileUtil::fileExistsForLocale(QString(name).replace('@', t),
                                                           withDir ? t : QString());
    if (found == QLatin1String("<null>"))
        QVERIFY(result.isNull());
    else
        QCOMPARE(QDir::cleanPath(result), QDir::cleanPath(t + "/" + found));
}

void TestQZFileUtil::localeCandidateOrder()
{
    EnvGuard lcAll("LC_ALL");
    EnvGuard lcMessages("LC_MESSAGES");
    EnvGuard lang("LANG", "de_DE.UTF-8");
    lcAll.unset();
    lcMessages.set("");   // empty values are passed over
    QCOMPARE(QZFileUtil::localeName(), QStringLiteral("de_DE.UTF-8"));
    lcMessages.set("fr_FR");
    QCOMPARE(QZFileUtil::localeName(), QStringLiteral("fr_FR"));
    lcMessages.unset();

    WarningCapture warnings;
    QVERIFY(QZFileUtil::fileExistsForLocale("help.map", "/nonexistent-d").isNull());
    QCOMPARE(warnings.messages(), QStringList({ "search for = help.map",
                                                "helpFile = /nonexistent-d/./help_de_DE.UTF-8.map",
                                                "helpFile = /nonexistent-d/./help_de.map",
                                                "helpFile = /nonexistent-d/./help_d.map",
                                                "helpFile = /nonexistent-d/./help.map" }));
}

void TestQZFileUtil::perlWritersReadBackByPerl()
{
    static const char controls[] = "nul\0 eot\x04 sub\x1a del\x7f";
    const QStringList values{
        "plain",
        "it's",
        "back\\slash",
        "\\",
        "ends with quote'",
        "ends with backslash\\",
        "\\'",
        "two\nlines\n",
        "cr\r\nlf\r",
        QString::fromLatin1(controls, sizeof controls - 1),
        "caf\u00e9 \u65e5\u672c \U0001F600",
        "",
        "$HOME @ARGV %s ${x} `ls`",
        "C:\\Program Files\\x\\",
    };
    QTemporaryDir tmp;
    const QString file = tmp.filePath("env.pl");
    QByteArray expected;
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QTextStream ts(&f);
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray name = "v" + QByteArray::number(i);
            if (i % 2)
                QVERIFY(QZFileUtil::perlPath(ts, name.constData(), values.at(i)));
            else
                QVERIFY(QZFileUtil::perlString(ts, name.constData(), values.at(i)));
            expected += values.at(i).toUtf8().toHex() + '\n';
        }
        QVERIFY(QZFileUtil::perlString(ts, "Gravik::pkg_var", "in a package"));
        expected += QByteArray("in a package").toHex() + '\n';
    }
    QString names;
    for (int i = 0; i < values.size(); ++i)
        names += QStringLiteral("$v%1, ").arg(i);
    QProcess perl;
    perl.start("perl", { "-e",
                         "do $ARGV[0]; die $@ if $@; print map { unpack('H*', $_) . qq(\\n) } (" + names
                             + "$Gravik::pkg_var);",
                         file });
    QVERIFY(perl.waitForFinished());
    QCOMPARE(perl.readAllStandardError(), QByteArray());
    QCOMPARE(perl.exitCode(), 0);
    QCOMPARE(perl.readAllStandardOutput(), expected);

    // The written form itself.
    QString text;
    QTextStream ts(&text);
    QZFileUtil::perlPath(ts, "p", QString());
    QZFileUtil::perlString(ts, "s", "a'b\\c");
    ts.flush();
    QCOMPARE(text, QStringLiteral("$p='';\n$s='a\\'b\\\\c';\n"));
}

void TestQZFileUtil::perlWritersRefuseBadNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("injection") << QByteArray("x='';system('touch /tmp/gravik-pwned');$y");
    QTest::newRow("leading digit") << QByteArray("1abc");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("blank") << QByteArray("a b");
    QTest::newRow("trailing ::") << QByteArray("a::");
    QTest::newRow("sigil") << QByteArray("$a");
    QTest::newRow("non-ASCII") << QByteArray("caf\xc3\xa9");
    QTest::newRow("line break") << QByteArray("a\nb");
}

void TestQZFileUtil::perlWritersRefuseBadNames()
{
    QFETCH(QByteArray, name);
    QString text;
    QTextStream ts(&text);
    WarningCapture warnings;
    QVERIFY(!QZFileUtil::perlString(ts, name.constData(), "v"));
    QVERIFY(!QZFileUtil::perlPath(ts, name.constData(), "v"));
    ts.flush();
    QCOMPARE(text, QString());
    QCOMPARE(warnings.messages().size(), 2);
    QVERIFY(!QZFileUtil::perlString(ts, nullptr, "v"));
}

void TestQZFileUtil::fopenAndOpen()
{
    QCOMPARE(QZFileUtil::fopen(QString(), "r"), static_cast<FILE*>(nullptr));
    QCOMPARE(QZFileUtil::open(QString(), O_RDONLY), -1);
    QCOMPARE(QZFileUtil::open("/nonexistent/x", O_RDONLY), -1);

    QTemporaryDir tmp;
    const QString path = tmp.filePath("caf\u00e9.txt");
    FILE* f = QZFileUtil::fopen(path, "w");
    QVERIFY(f);
    std::fputs("hello", f);
    std::fclose(f);
    QCOMPARE(readFile(path), QByteArray("hello"));

    const mode_t old = ::umask(022);
    const int fd = QZFileUtil::open(tmp.filePath("created"), O_WRONLY | O_CREAT);
    ::umask(old);
    QVERIFY(fd >= 0);
    ::close(fd);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(tmp.filePath("created")).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0644);
}

// Every writer through a QSaveFile, with a write that fails after the open (the file may not
// grow past a limit): the old file stays byte for byte, the failure and its reason are told,
// no temporary file is left.
void TestQZFileUtil::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<int>("writer");
    QTest::newRow("bytes") << 0;
    QTest::newRow("a text stream") << 1;
    QTest::newRow("the filters file") << 2;
    QTest::newRow("a copy") << 3;
}

void TestQZFileUtil::failedWriteKeepsTheOldFile()
{
    QFETCH(int, writer);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("prefs"));
    const QByteArray old("the old content\n");
    writeFile(target, old);
    const QByteArray big(64 * 1024, 'x');
    const QString source = dir.filePath(QStringLiteral("big"));
    writeFile(source, big);
    bool ok = true;
    QString reason;
    {
        FileSizeLimit limit(16 * 1024);
        switch (writer) {
        case 0:
            ok = QZFileUtil::writeFile(target, big, &reason);
            break;
        case 1: {
            QSaveFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QTextStream ts(&f);
            ts << big;
            ts.flush();
            ok = QZFileUtil::flushSaveFile(f, &reason, ts.status() == QTextStream::Ok)
                && QZFileUtil::commitSaveFile(f, &reason);
            break;
        }
        case 2: {
            QDomDocument doc;
            doc.appendChild(doc.createElement(QStringLiteral("filters")))
                .toElement()
                .setAttribute(QStringLiteral("x"), QString::fromLatin1(big));
            ok = QZFiltersMgr::writeFilterFile(target, doc);
            reason = QStringLiteral("File too large");
            break;
        }
        default:
            ok = QZFileUtil::copyFile(source, target);
            reason = QStringLiteral("File too large");
            break;
        }
    }
    QVERIFY(!ok);
    QCOMPARE(reason, QStringLiteral("File too large"));
    QFile back(target);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"big", "prefs"}));
    // Without the limit the same write goes through.
    QVERIFY(QZFileUtil::writeFile(target, big, &reason));
}

void TestQZFileUtil::copyFile()
{
    QTemporaryDir tmp;
    const QString t = tmp.path();
    QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char((i * 131) ^ (i >> 9));
    writeFile(t + "/src", big, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    QVERIFY(QZFileUtil::copyFile(t + "/src", t + "/dst"));
    QCOMPARE(readFile(t + "/dst"), big);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(t + "/dst").constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0644);   // read-only source: owner can read and write the copy

    // An existing destination is replaced; a link destination keeps the link and gets the content.
    writeFile(t + "/old", "old content that is longer");
    QVERIFY(QZFileUtil::copyFile(t + "/dst", t + "/old"));
    QCOMPARE(readFile(t + "/old"), big);
    writeFile(t + "/target", "t");
    QFile::link(t + "/target", t + "/link");
    writeFile(t + "/small", "small");
    QVERIFY(QZFileUtil::copyFile(t + "/small", t + "/link"));
    QVERIFY(QFileInfo(t + "/link").isSymLink());
    QCOMPARE(readFile(t + "/target"), QByteArray("small"));

    writeFile(t + "/empty", "");
    QVERIFY(QZFileUtil::copyFile(t + "/empty", t + "/empty-copy"));
    QCOMPARE(readFile(t + "/empty-copy"), QByteArray(""));
}

void TestQZFileUtil::copyFileErrors()
{
    QTemporaryDir tmp;
    const QString t = tmp.path();
    writeFile(t + "/src", "source");
    writeFile(t + "/dst", "keep me");

    QVERIFY(!QZFileUtil::copyFile(t + "/missing", t + "/dst"));
    QCOMPARE(readFile(t + "/dst"), QByteArray("keep me"));

    QVERIFY(!QZFileUtil::copyFile(t + "/src", t + "/src"));              // onto itself
    QCOMPARE(readFile(t + "/src"), QByteArray("source"));
    QFile::link(t + "/src", t + "/srclink");
    QVERIFY(!QZFileUtil::copyFile(t + "/srclink", t + "/src"));          // the same file by a link
    QVERIFY(::link(QFile::encodeName(t + "/src").constData(), QFile::encodeName(t + "/hard").constData()) == 0);
    QVERIFY(!QZFileUtil::copyFile(t + "/src", t + "/hard"));             // or by a hard link
    QCOMPARE(readFile(t + "/src"), QByteArray("source"));

    QVERIFY(!QZFileUtil::copyFile(t + "/src", "/dev/full"));             // no space left
    QVERIFY(!QZFileUtil::copyFile(t + "/src", t + "/no/such/dir/dst"));
    QDir().mkpath(t + "/adir");
    QVERIFY(!QZFileUtil::copyFile(t + "/adir", t + "/dst"));            // a directory is no source
    QVERIFY(!QZFileUtil::copyFile(t + "/src", t + "/adir"));            // nor a destination
    QCOMPARE(readFile(t + "/dst"), QByteArray("keep me"));
    QVERIFY(!QZFileUtil::copyFile(QString(), t + "/dst"));
}

void TestQZFileUtil::wildcard_data()
{
    QTest::addColumn<QString>("wildcard");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    QTest::newRow("star crosses slash") << "*.c" << "src/a/b.c" << true;
    QTest::newRow("star matches nothing") << "a*" << "a" << true;
    QTest::newRow("anchored at the end") << "*.c" << "b.cpp" << false;
    QTest::newRow("anchored at the start") << "b*" << "ab" << false;
    QTest::newRow("question mark one character") << "a?c" << "abc" << true;
    QTest::newRow("question mark not zero") << "a?c" << "ac" << false;
    QTest::newRow("question mark crosses slash") << "a?c" << "a/c" << true;
    QTest::newRow("set") << "[ab]x" << "bx" << true;
    QTest::newRow("set miss") << "[ab]x" << "cx" << false;
    QTest::newRow("negated set !") << "[!a]x" << "bx" << true;
    QTest::newRow("negated set ^") << "[^a]x" << "ax" << false;
    QTest::newRow("range") << "f[0-9]" << "f7" << true;
    QTest::newRow("bracket first in set") << "[]a]" << "]" << true;
    QTest::newRow("unpaired bracket literal") << "a[b" << "a[b" << true;
    QTest::newRow("regex characters literal") << "(a).+$^|{1}" << "(a).+$^|{1}" << true;
    QTest::newRow("dot literal") << "a.c" << "abc" << false;
    QTest::newRow("backslash literal") << "a\\b" << "a\\b" << true;
    QTest::newRow("line break matched by star") << "a*b" << "a\nb" << true;
    QTest::newRow("case sensitive") << "*.C" << "x.c" << false;
}

void TestQZFileUtil::wildcard()
{
    QFETCH(QString, wildcard);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    const QRegularExpression re = QZFileUtil::wildcardToRegularExpression(wildcard);
    QVERIFY2(re.isValid(), qPrintable(re.errorString()));
    QCOMPARE(re.match(text).hasMatch(), matches);

    QVERIFY(QZFileUtil::wildcardToRegularExpression("*.C", Qt::CaseInsensitive).match("x.c").hasMatch());
    QVERIFY(QZFileUtil::wildcardToRegularExpression("b?d", Qt::CaseSensitive, false).match("abcde").hasMatch());
}

QTEST_GUILESS_MAIN(TestQZFileUtil)
#include "tst_qzfileutil.moc"
