// The "Target Support Package" dialog over real TSP directories: every field of a package in the
// details panel, Reload after packages come and go, and the stored state of the panel.

#include "modalanswer.h"
#include "settingsfixture.h"

#include "qzsttspmanager.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QtTest>

namespace {

// WriteOnly on its own already truncates an existing file, so a rewritten description keeps
// nothing of its old text.
bool writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// The values are chosen for what the panel does with them: "a,b" must appear as "a:b", the markup
// characters must come out literally, and ZED stands before ALPHA so that the expected order can
// only come from sorting.
const QByteArray kFull = "NAME = \"Full\"\nLANGUAGE = \"C\"\nOBJEXT = \"o\"\nLIBEXT = \"a\"\nDLLEXT = \"so\"\n"
                         "EXEEXT = \"exe\"\nSRCEXT = \"c\"\nDEFAULT_CPPFLAGS = \"-E\"\n"
                         "DEFAULT_CFLAGS = \"-include <cfg.h> -O & more\"\nDEFAULT_DEFINES = \"-DT\"\n"
                         "DEFAULT_LDFLAGS = \"-s\"\nDEFAULT_LIBS = \"-lm\"\nDEFAULT_INCLUDE_PATHS = \"a,b\"\n"
                         "DEFAULT_LIBRARY_PATHS = \"l\"\nDEFAULT_BOOTCLASSPATH = \"\"\nDEFAULT_ZED = \"z\"\n"
                         "DEFAULT_ALPHA = \"<b>a</b>\"\nKXCMODE = \"0\"\nKXTMODE = \"0\"\nKXAMODE = \"0\"\n";

QString lineOf(const QString& label, const QString& value) { return label + " : " + value; }

QStringList rows(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// init writes two packages, full and plain, and starts _world over them; cleanup stops it. The
// dialogs opened in between work on that installed list, so a test that needs other directories
// has to stop the world and start it again.
class TestQZSTTSPManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void detailsOfEveryField_data();
    void detailsOfEveryField();
    void reloadFollowsTheDirectories();
    void noPackage();
    void detailsStateIsStoredByClose();
    void help();

private:
    SettingsWorld _world;
    QTemporaryDir _tsp;
    QTemporaryDir _settings;
};

void TestQZSTTSPManager::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("gravik-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_qzsttspmanager"));
    // The default format and the path must agree on IniFormat, and both must be set before the
    // first QSettings object is made. The bare QSettings() used in the tests then stays within the
    // temporary directory.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, _settings.path());
}

void TestQZSTTSPManager::init()
{
    // Clears what the reload test added or broke. The call removes the top directory too, so it
    // has to be created again under the same path.
    QDir(_tsp.path()).removeRecursively();
    QDir().mkpath(_tsp.path());
    QVERIFY(writeFile(_tsp.path() + "/full/tp.ini", kFull));
    QVERIFY(writeFile(_tsp.path() + "/plain/tp.ini", "NAME = \"Plain\"\nKXFMODE = \"0\"\nJ2ME_RESTRICTION = \"true\"\n"));
    // Drops a details_open value stored by an earlier test, which would open the panel from the
    // start.
    QSettings().clear();
    // Comes after the files are written, because the tests expect both packages to be listed
    // without a Reload.
    _world.start({_tsp.path()});
}

void TestQZSTTSPManager::cleanup()
{
    _world.stop();
}

void TestQZSTTSPManager::detailsOfEveryField_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("lines");
    const QString dir = QDir(_tsp.path()).canonicalPath();
    // Twenty fixed lines, then ALPHA and ZED. "Full Path : " has no value because the temporary
    // path differs from run to run; the test checks its ending separately.
    QTest::newRow("every field, then the other keys by name")
        << 0
        << QStringList{lineOf("Name", "Full"), lineOf("Path", "full"), "Full Path : ", lineOf("Ini filename", "tp.ini"),
                       lineOf("Language", "C"), lineOf("Object extension", "o"),
                       lineOf("Static library extension", "a"), lineOf("Dynamic library extension", "so"),
                       lineOf("Executable extension", "exe"), lineOf("Source extension", "c"),
                       lineOf("CPPFLAGS", "-DV=\"<x>\""), lineOf("CFLAGS", "-include <cfg.h> -O & more"),
                       lineOf("Test Compiler flags", "-DT"), lineOf("LDFLAGS", "-s"), lineOf("Libraries", "-lm"),
                       lineOf("Include Paths", "a:b"), lineOf("Library Paths", "l"), lineOf("Boot class Path", ""),
                       lineOf("J2me restriction", "false"), lineOf("Runtime Analysis mode", "true"),
                       lineOf("ALPHA", "<b>a</b>"), lineOf("ZED", "z")};
    QTest::newRow("J2ME on, every tool removed")
        << 1 << QStringList{lineOf("Name", "Plain"), lineOf("J2me restriction", "true"),
                            lineOf("Runtime Analysis mode", "true")};
}

void TestQZSTTSPManager::detailsOfEveryField()
{
    QFETCH(int, row);
    QFETCH(QStringList, lines);
    // A value the description language cannot hold, set on the record itself.
    QZStTargetPackageList::installTargetPackages()->at(0)->cppFlags = QStringLiteral("-DV=\"<x>\"");
    QZSTTSPManager dialog;
    // The host's messages are part of the failure text, so a description that didn't parse
    // explains a missing row.
    QVERIFY2(rows(dialog.packageList()) == (QStringList{"Full", "Plain"}), qPrintable(rows(dialog.packageList()).join(",") + _world.host.monitorErrors()));
    dialog.packageList()->setCurrentRow(row);
    QStringList shown = dialog.detailsView()->toPlainText().split('\n');
    // Trailing empty lines belong to the text view, not to the package, and would upset the line
    // count compared below.
    while (!shown.isEmpty() && shown.last().isEmpty())
        shown.removeLast();
    if (row == 0) {
        QCOMPARE(shown.size(), lines.size());
        // Compares beginnings only, which lets the open-ended Full Path line at index 2 pass.
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(shown[i].startsWith(lines[i]), qPrintable(shown[i] + " / " + lines[i]));
        QVERIFY(shown[2].endsWith("/full"));
        // The plain text above already shows that <x> is visible. In the HTML it must be escaped,
        // or it would be taken for a tag and vanish from the flags.
        QVERIFY(!dialog.detailsView()->toHtml().contains("<x>"));
    } else {
        for (const QString& line : lines)
            QVERIFY2(shown.contains(line), qPrintable(line));
    }
}

// Reload: a package added, one removed, a broken description and a stray one at the top.
void TestQZSTTSPManager::reloadFollowsTheDirectories()
{
    QZSTTSPManager dialog;
    dialog.show();
    // Row 1 is Plain, the package about to be removed, so the panel shows details of something
    // Reload will no longer find.
    dialog.packageList()->setCurrentRow(1);
    const QString details = dialog.detailsView()->toPlainText();
    QVERIFY(QDir(_tsp.path() + "/plain").removeRecursively());
    QVERIFY(writeFile(_tsp.path() + "/added/tp.ini", "NAME = \"Added\"\n"));
    QVERIFY(writeFile(_tsp.path() + "/broken/tp.ini", "NAME = \"Broken\"\nLANGUAGE = \n"));
    QVERIFY(writeFile(_tsp.path() + "/a.ini", "NAME = \"Stray\"\n"));
    // Ensures that the syntax error matched at the end was logged by Reload and not by an earlier
    // scan.
    _world.host.clearMonitor();
    // The button is found by its text, mnemonic included. If that text changes, nothing is clicked
    // and the test fails because "Added" isn't listed.
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == "&Reload")
            QTest::mouseClick(b, Qt::LeftButton);
    const QStringList listed = rows(dialog.packageList());
    QVERIFY2(listed.contains("Added") && listed.contains("Full") && !listed.contains("Plain")
                 && !listed.contains("Stray"),
             qPrintable(listed.join(",")));
    QCOMPARE(dialog.detailsView()->toPlainText(), details); // Reload leaves the panel
    QVERIFY2(_world.host.monitorErrors().contains(
                 QRegularExpression(QRegularExpression::escape(_tsp.path() + "/broken/tp.ini") + ":\\d+:\\d+: syntax error")),
             qPrintable(_world.host.monitorErrors()));
}

void TestQZSTTSPManager::noPackage()
{
    // Ends the world that init started over the two packages before another is started over an
    // empty directory.
    _world.stop();
    QTemporaryDir empty;
    _world.start({empty.path()});
    QZSTTSPManager dialog;
    QCOMPARE(dialog.packageList()->count(), 0);
    QCOMPARE(dialog.detailsView()->toPlainText(), QStringLiteral("Select a Target Support Package first to show the details"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Target Support Package"));
}

void TestQZSTTSPManager::detailsStateIsStoredByClose()
{
    {
        QZSTTSPManager dialog;
        // Without show() the isVisible() checks would tell nothing, since the children of a hidden
        // dialog count as invisible.
        dialog.show();
        QVERIFY(!dialog.detailsView()->isVisible());
        QTest::mouseClick(dialog.detailsButton(), Qt::LeftButton);
        QVERIFY(dialog.detailsView()->isVisible());
        // exec() blocks until the dialog ends, so the answer has to be prepared beforehand.
        // answered() then confirms that Escape, not something else, ended it.
        ModalAnswer escape([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        dialog.exec();
        QVERIFY(escape.answered());
    }
    // Leaving by Escape stores nothing, although the panel was open.
    QVERIFY(!QSettings().contains("/QZTSPDialog/details_open"));
    {
        QZSTTSPManager dialog;
        // Still closed, because the first dialog left no setting. Opening the panel and leaving by
        // Close is what writes it.
        QVERIFY(!dialog.detailsButton()->isChecked());
        dialog.detailsButton()->setChecked(true);
        ModalAnswer close(ModalAnswer::clickButtonText(QStringLiteral("Close")));
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }
    QCOMPARE(QSettings().value("/QZTSPDialog/details_open").toBool(), true);
    // A new dialog takes the state from the settings, both for the button and for the panel.
    QZSTTSPManager again;
    again.show();
    QVERIFY(again.detailsButton()->isChecked());
    QVERIFY(again.detailsView()->isVisible());
}

void TestQZSTTSPManager::help()
{
    QZSTTSPManager dialog;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == "&Help")
            b->click();
    QCOMPARE(_world.host.lastArguments(QStringLiteral("openUrl")), (QStringList{"help://#tsp-dialog", "3", "1"}));
}

QTEST_MAIN(TestQZSTTSPManager)
#include "tst_qzsttspmanager.moc"
