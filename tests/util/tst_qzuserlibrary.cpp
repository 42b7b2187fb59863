// The per-user library installer on a small installation tree: what is copied, what is left
// alone (the user's own files, links to directories, hidden files), and the messages.

#include "qzlogconsole.h"
#include "qzuserlibrary.h"
#include "stdcapture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtTest>

namespace {

// Creates the parent directories too, so a test can describe a tree by file paths alone. A failed
// check in here leaves only this helper; the calling test runs on with the failure recorded.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file and link below `dir`, relative, sorted; links marked with "@".
QStringList tree(const QString& dir)
{
    QStringList out;
    QDir d(dir);
    // Hidden and System entries are included so that a hidden file or a dangling link copied by
    // mistake would appear in the result. Empty directories add nothing to it.
    const QFileInfoList entries = d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                  QDir::Name);
    for (const QFileInfo& fi : entries) {
        // Has to come before isDir(), which follows links: "sub/loop" points back to its own
        // ancestor, and descending into it would not end.
        if (fi.isSymLink())
            out << fi.fileName() + "@";
        else if (fi.isDir())
            for (const QString& sub : tree(fi.absoluteFilePath()))
                out << fi.fileName() + "/" + sub;
        else
            out << fi.fileName();
    }
    return out;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, so every test gets a new
// installation tree, a new home and empty message texts.
class TestQZUserLibrary : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstInstall();
    void onlyMissingPartsAndNoOverwrite();
    void missingExamplesSource();
    void destinationCannotBeCreated();

private:
    QTemporaryDir* _tmp = nullptr;
    EnvGuard* _gravik = nullptr;
    EnvGuard* _korvex = nullptr;
    EnvGuard* _home = nullptr;
    QString _install;
    QString _user;
    QString _logText;
    QString _errText;
    QTextStream* _out = nullptr;
    QTextStream* _err = nullptr;
};

void TestQZUserLibrary::init()
{
    _tmp = new QTemporaryDir;
    const QString t = _tmp->path();
    _install = t + "/inst";
    writeFile(_install + "/examples/a.txt", "example a");
    writeFile(_install + "/examples/sub/b.txt", "example b");
    writeFile(_install + "/examples/.hidden", "hidden");
    writeFile(t + "/outside/secret", "outside");
    QFile::link(t + "/outside", _install + "/examples/linkdir");
    QFile::link(_install + "/examples/a.txt", _install + "/examples/linkfile");
    // Points back to the directory above it, so an installer that followed directory links would
    // copy without end.
    QFile::link(_install + "/examples", _install + "/examples/sub/loop");
    writeFile(_install + "/targets/xml/t1.ztx", "target 1");
    // Targets to be left out, beside t1.ztx as the only one to be copied: a name with two
    // extensions, another extension, a hidden file and a file in a subdirectory.
    writeFile(_install + "/targets/xml/t2.x.ztx", "two extensions");
    writeFile(_install + "/targets/xml/other.xml", "not a target");
    writeFile(_install + "/targets/xml/.h.ztx", "hidden");
    writeFile(_install + "/targets/xml/inner/t3.ztx", "in a subdirectory");

    _gravik = new EnvGuard("GRAVIKDIR", QFile::encodeName(_install));
    _korvex = new EnvGuard("KORVEXHOME");
    // HOME points into the temporary directory, so the installer writes there and the real home of
    // whoever runs the test is not touched.
    _home = new EnvGuard("HOME", QFile::encodeName(t + "/home"));
    _user = t + "/home/.GravikSuite/1.0.0.0";
    _logText.clear();
    _errText.clear();
    // The streams write into the two member strings, so they must be deleted before the strings go
    // and flushed before the strings are read.
    _out = new QTextStream(&_logText);
    _err = new QTextStream(&_errText);
}

void TestQZUserLibrary::cleanup()
{
    delete _out;
    delete _err;
    delete _gravik;
    delete _korvex;
    delete _home;
    // Deleted last, since the environment set by the guards refers to paths inside it until they
    // are gone.
    delete _tmp;
}

void TestQZUserLibrary::firstInstall()
{
    QZLogConsole log(_out, _err);
    QList<int> progress;
    QString title, label;
    QTimer watch;
    // With interval 0 the timer fires whenever events are processed, so it can sample the progress
    // dialog while checkAndInstall() is still running.
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QProgressDialog*>(w);
            if (!d || d->objectName() != QLatin1String("progress"))
                continue;
            title = d->windowTitle();
            label = d->labelText();
            // Records a value only when it differs from the last one. Repeated samples vanish, and
            // the strictly rising check below fails only if the progress goes backwards.
            if (progress.isEmpty() || progress.last() != d->value())
                progress << d->value();
        }
    });
    watch.start();
    QVERIFY(QZUserLibrary::checkAndInstall(QStringLiteral("Gravik setup"), &log));
    watch.stop();

    // Missing from the list are .hidden, linkdir and sub/loop. The entry "linkfile" has no "@", so
    // it arrived as a regular file and not as a link.
    QCOMPARE(tree(_user + "/examples"), QStringList({ "a.txt", "linkfile", "sub/b.txt" }));
    QCOMPARE(tree(_user + "/targets/xml"), QStringList({ "t1.ztx" }));
    QCOMPARE(readFile(_user + "/examples/linkfile"), QByteArray("example a"));   // a file link as the file
    QCOMPARE(log.errorCount(), 0);
    // The text stream buffers, so without this the string would be empty even if messages had been
    // written.
    _err->flush();
    QCOMPARE(_errText, QString());

    QCOMPARE(title, QStringLiteral("Gravik setup"));
    QCOMPARE(label, QStringLiteral("Install Application Files, please wait..."));
    QVERIFY(!progress.isEmpty());
    // The first sample may come after the first step, so both 0 and 1 are accepted.
    QVERIFY(progress.first() <= 1);
    for (int i = 1; i < progress.size(); ++i)
        QVERIFY2(progress.at(i) > progress.at(i - 1), qPrintable(QDebug::toString(progress)));
    // Every listed entry advances the count, skipped ones too (4 + 2 example entries, 4 targets),
    // so it reaches the 3 + 3 + 1 total steps, beyond which the dialog keeps its value.
    QCOMPARE(progress.last(), 7);

    // A second call copies nothing.
    writeFile(_user + "/examples/a.txt", "edited by the user");
    QFile::remove(_user + "/examples/sub/b.txt");
    QVERIFY(QZUserLibrary::checkAndInstall(QStringLiteral("Gravik setup"), &log));
    QCOMPARE(readFile(_user + "/examples/a.txt"), QByteArray("edited by the user"));
    QVERIFY(!QFileInfo::exists(_user + "/examples/sub/b.txt"));
}

void TestQZUserLibrary::onlyMissingPartsAndNoOverwrite()
{
    QZLogConsole log(_out, _err);
    QZUserLibrary::checkAndInstall(QStringLiteral("c"), &log);
    writeFile(_user + "/examples/a.txt", "edited by the user");
    QFile::remove(_user + "/examples/sub/b.txt");
    // Removes one of the two installed directories, so that the next call has to redo the targets
    // and nothing else. Presence of the directory decides, not its content: t4.ztx arrives with
    // the targets, while the deleted b.txt stays away.
    QVERIFY(QDir(_user + "/targets/xml").removeRecursively());
    writeFile(_install + "/targets/xml/t4.ztx", "new target");

    QVERIFY(QZUserLibrary::checkAndInstall(QStringLiteral("c"), &log));
    QCOMPARE(tree(_user + "/targets/xml"), QStringList({ "t1.ztx", "t4.ztx" }));
    QCOMPARE(readFile(_user + "/examples/a.txt"), QByteArray("edited by the user"));
    QVERIFY(!QFileInfo::exists(_user + "/examples/sub/b.txt"));   // the examples part was not run again

    QCOMPARE(log.errorCount(), 0);
}

void TestQZUserLibrary::missingExamplesSource()
{
    QVERIFY(QDir(_install + "/examples").removeRecursively());
    QZLogConsole log(_out, _err);
    // A missing source is reported to the log but still returns true, so the error count and not
    // the return value shows that something went wrong.
    QVERIFY(QZUserLibrary::checkAndInstall(QStringLiteral("c"), &log));
    _err->flush();
    QCOMPARE(log.errorCount(), 1);
    QCOMPARE(_errText, _install + "/examples:\nDirectory doesn't exist or cannot read");
    QCOMPARE(tree(_user + "/targets/xml"), QStringList({ "t1.ztx" }));   // the targets are still installed

    // Without a log monitor the installation goes on the same way.
    QVERIFY(QDir(_user).removeRecursively());
    QVERIFY(QZUserLibrary::checkAndInstall(QStringLiteral("c"), nullptr));
    QCOMPARE(tree(_user + "/targets/xml"), QStringList({ "t1.ztx" }));
}

void TestQZUserLibrary::destinationCannotBeCreated()
{
    // Creates the user directory as well, with a plain file under the name that the installer
    // needs for a directory.
    writeFile(_user + "/examples", "a file where the directory should be");
    QZLogConsole log(_out, _err);
    QVERIFY(QZUserLibrary::checkAndInstall(QStringLiteral("c"), &log));
    _err->flush();
    QCOMPARE(log.errorCount(), 1);
    QCOMPARE(_errText, "Unable to create " + _user + "/examples");
    // The installer must not remove or overwrite the blocking file to make room, and the targets
    // part still has to run afterwards.
    QCOMPARE(readFile(_user + "/examples"), QByteArray("a file where the directory should be"));
    QCOMPARE(tree(_user + "/targets/xml"), QStringList({ "t1.ztx" }));
}

QTEST_MAIN(TestQZUserLibrary)
#include "tst_qzuserlibrary.moc"
