// Importing a makefile, a .dsp and a .vcproj file through the installation's real import
// scripts: the sub-project each one becomes, the environment file the scripts read, the script's
// output on console 1, and the imports that are refused or fail.

#include "projectfiles.h"

#include "modalanswer.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodesource.h"
#include "qzstproject.h"
#include "qzstsubproject.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QtTest>

using namespace ProjectFiles;

namespace {

// Handed to the answer chain in runImport() beside the scripted answers. The wait dialog has no
// answer of its own, so it is left out of the expected counts.
const QString kWait = QStringLiteral("import-wait-dlg");
// Sought beside the imported file. Most tests check that no such file is left there afterwards,
// whether the import succeeded or was given up.
const QString kEnvironment = QStringLiteral("environment_import.pl");

QString fixtures()
{
    return QStringLiteral(GRAVIK_SOURCE_DIR "/tests/installation/fixtures/import");
}

ModalAnswer::Action ok()
{
    return ModalAnswer::clickButton(QMessageBox::Ok);
}

// What the recorded copy of the environment file gives Perl for a variable.
QString perlValue(const QString& environment, const QString& variable)
{
    QProcess p;
    // `do` returns the last value the file evaluates, so its closing "1;" keeps `die` from firing.
    // `${$ARGV[1]}` is a symbolic reference, which Perl allows without strict. Both arguments go
    // in as a list with no shell between, so a quote or backslash in the path needs no escaping.
    p.start(QStringLiteral("/usr/bin/perl"),
            {QStringLiteral("-e"), QStringLiteral("do $ARGV[0] or die; print ${$ARGV[1]}"), environment, variable});
    // The outcome of the wait is not looked at: if Perl fails to start or dies, standard output is
    // empty and so is the result. A caller should therefore expect a non-empty value, otherwise a
    // failed read looks like a match.
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each test runs on a host project that init() opens and cleanup() closes. The usual path is
// copyFixture() for the input, runImport() to drive the dialogs, then checks on _seen, on the
// project tree and on the folder of the imported file.
class TestQZStProjectImport : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void importsEachKind_data();
    void importsEachKind();
    void environmentFileOfAMakefile();
    void kindOfFile_data();
    void kindOfFile();
    void typedNameIsRefused_data();
    void typedNameIsRefused();
    void silentEnds();
    void failedScriptAttachesNothing_data();
    void failedScriptAttachesNothing();
    void failuresAroundTheScript_data();
    void failuresAroundTheScript();
    void projectOfTheTreeIsNotReplaced();
    void existingFileIsReplacedOnlyOnYes_data();
    void existingFileIsReplacedOnlyOnYes();

private:
    // The fixture's folder copied into `dir` of the temporary directory.
    QString copyFixture(const QString& fixture, const QString& dir);
    // Chooses `file` in the dialog of importProject(), then runs `more` on the dialogs that follow.
    void runImport(const QString& file, QList<ModalAnswer::Action> more, int expectedAnswers);

    // Serves the configuration classes for the whole run, whereas _studio is the one the open
    // project works with and the one whose consoles the tests read.
    TestStudio _host;
    // One entry for each dialog of the last runImport(), written "class|title|text". Entry 0 is
    // the file dialog, so the first dialog after it is at 1. Each run overwrites the list.
    QStringList _seen;
};

void TestQZStProjectImport::initTestCase()
{
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
}

void TestQZStProjectImport::cleanupTestCase()
{
    QZStConfiguration::terminate(&_host, nullptr);
}

void TestQZStProjectImport::init()
{
    openProject(QStringLiteral("host"));
    // Batch mode is static and so outlives a project. It has to be off here because the tests
    // answer real dialogs.
    QZStProject::setModeBatch(false);
    // Puts the project file on disk, where projectOfTheTreeIsNotReplaced() reads it before and
    // after the import.
    QVERIFY(_project->saveProcess());
    // The fixtures mostly lie in a sibling folder, so a script found running in the fixture's
    // folder was started there on purpose and did not just inherit this directory.
    QDir::setCurrent(_projectDir);
}

void TestQZStProjectImport::cleanup()
{
    // A test that stops at a failed check can leave a dialog open, so dialogs are closed before
    // the project they may belong to.
    ModalAnswer::closeAllModal();
    closeProject();
}

QString TestQZStProjectImport::copyFixture(const QString& fixture, const QString& dir)
{
    // Gives a sibling of the project's folder: "/t/host" and "import" make "/t/import". The path
    // has to be cleaned because tests compare it as a string with the paths the project and the
    // scripts report.
    const QString to = QDir::cleanPath(_projectDir + QStringLiteral("/../") + dir);
    copyTree(fixtures() + QLatin1Char('/') + fixture, to);
    return to;
}

// `expectedAnswers` counts the file dialog too, so it is one more than the size of `more`. A
// failed check in here returns only from this helper: the test is marked as failed, but its caller
// carries on.
void TestQZStProjectImport::runImport(const QString& file, QList<ModalAnswer::Action> more, int expectedAnswers)
{
    more.prepend(ModalAnswer::fileDialog(file));
    // Must exist before importProject() is called, since that call shows the dialogs and returns
    // only once they have been dealt with.
    ModalAnswerChain answers(more, {kWait});
    _project->importProject();
    _seen = answers.seen();
    // Compared before _seen.first() is used, so a run in which no dialog was answered stops here
    // and does not read an empty list.
    QCOMPARE(answers.answered(), expectedAnswers);
    QVERIFY(_seen.first().contains(QStringLiteral("|Import a Project File|")));
    QVERIFY(!ModalAnswer::currentModal());
}

// An empty `name` means that no name is asked for and the project file takes the base name of the
// imported file, as calc.dsp gives calc.gvp. The source and configuration lists are compared in
// order.
void TestQZStProjectImport::importsEachKind_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("configurations");
    // The typed name, not the makefile's own, names the project file. "Debug" is the host
    // project's configuration and "Default" comes with the import.
    QTest::newRow("makefile") << "makefile" << "Makefile" << "Shapes" << "Shapes.gvp"
                              << QStringList{"src/area.c", "src/perimeter.c", "lib/scale.c", "main.c"}
                              << QStringList{"Debug", "Default"};
    // "src/main prog.c" holds a blank, so this row also shows that such a path comes through the
    // scripts in one piece.
    QTest::newRow("dsp") << "dsp" << "calc.dsp" << QString() << "calc.gvp"
                         << QStringList{"src/calc.c", "src/sub.c", "src/main prog.c"}
                         << QStringList{"Debug", "Win32 Debug", "Win32 Release"};
    QTest::newRow("vcproj") << "vcproj" << "bank.vcproj" << QString() << "bank.gvp"
                            << QStringList{"src/account.cpp", "src/main.cpp"}
                            << QStringList{"Debug", "Release"};
}

void TestQZStProjectImport::importsEachKind()
{
    QFETCH(QString, fixture);
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, project);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, configurations);
    const QString dir = copyFixture(fixture, QStringLiteral("import"));
    QList<ModalAnswer::Action> more;
    if (!name.isEmpty())
        more << ModalAnswer::inputText(name);
    // The makefile row expects 2 answers, the file and the name; the other two rows expect 1.
    runImport(dir + QLatin1Char('/') + file, more, 1 + more.size());

    const QList<QZStSubProject*> subs = _project->subProjects();
    QCOMPARE(subs.size(), 1);
    QZStSubProject* sub = subs.first();
    QCOMPARE(sub->path(), dir + QLatin1Char('/') + project);
    QVERIFY(sub->isLoaded());
    QStringList found;
    // The search goes below the first level, because sources may stand under other nodes. Each
    // must resolve to a file on disk, not merely carry the right name.
    for (QZStData* d : sub->childrenOfClass("QZStNodeSource", true)) {
        auto* source = static_cast<QZStNodeSource*>(d);
        QVERIFY2(QFileInfo(source->absolutePath()).isFile(), qPrintable(source->absolutePath()));
        found << QDir(dir).relativeFilePath(source->absolutePath());
    }
    QCOMPARE(found, sources);
    // The file view is a separate structure from the nodes, so it is checked by itself for the
    // same files in the same order.
    QStringList viewFiles;
    for (QZStFile* f : sub->files())
        viewFiles << QDir(dir).relativeFilePath(f->absolutePath());
    QCOMPARE(viewFiles, sources);
    QCOMPARE(_project->configurations(), configurations);
    // The script's summary has to reach the second console; for the makefile row it reads "4
    // source files".
    QVERIFY(_studio->console2Text().contains(QStringLiteral("%1 source files").arg(sources.size())));
    QVERIFY(_studio->callCount(QStringLiteral("raiseWidget")) > 0);
    QVERIFY(!QFileInfo::exists(dir + QLatin1Char('/') + kEnvironment));
    QVERIFY(!sub->isModified());
}

void TestQZStProjectImport::environmentFileOfAMakefile()
{
    // A folder whose name holds a quote and a backslash; a target package that is not installed;
    // no ini file name; a true J2ME switch; a list setting.
    const QString dir = copyFixture(QStringLiteral("makefile"), QStringLiteral("it's a \\ dir"));
    // An empty control object does not alter the outcome, as the import below still yields one
    // sub-project, and the run can be read back through calls().
    QVERIFY(StandInFiles::writeControl(dir, QJsonObject()));
    // The environment file takes its settings from this root configuration during the import, so
    // they are all set before runImport().
    QZStConfiguration* c = _project->configuration(QStringLiteral("Debug"));
    c->setProperty(QStringLiteral("targetPath"), QStringLiteral("NoSuchPackage"));
    c->setProperty(QStringLiteral("targetName"), QStringLiteral("Nothing's here"));
    c->setProperty(QStringLiteral("iniFileName"), QString());
    c->setProperty(QStringLiteral("j2meRestriction"), true);
    c->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("c"));
    c->setProperty(QStringLiteral("ge_incdir"), QStringList{QStringLiteral("inc"), QStringLiteral("src")});
    runImport(dir + QStringLiteral("/Makefile"), {ModalAnswer::inputText(QStringLiteral("Shapes"))}, 2);
    QCOMPARE(_project->subProjects().size(), 1);

    const QList<QJsonObject> recorded = StandInFiles::calls(dir);
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(recorded.first().value(QStringLiteral("argv")).toArray().size(), 1);
    // The test process itself stands in _projectDir, so this directory was set for the script.
    QCOMPARE(recorded.first().value(QStringLiteral("cwd")).toString(), dir);
    // The environment file is gone once the import ends, which is why its recorded copy is
    // examined.
    const QString copy = recorded.first().value(QStringLiteral("env_copy")).toString();
    const QByteArray text = contents(copy);
    QVERIFY(text.startsWith("$OSNAME='unix';\n$PATH_SEPARATOR='/';\n$KORVEXHOME='"));
    // The closing "1;" gives Perl's `do` a true value, which perlValue() relies on.
    QVERIFY(text.endsWith("';\n\n1;\n"));
    QCOMPARE(perlValue(copy, QStringLiteral("IMPORTFILE")), dir + QStringLiteral("/Makefile"));
    QCOMPARE(perlValue(copy, QStringLiteral("PROJECTNAME")), QStringLiteral("Shapes"));
    QCOMPARE(perlValue(copy, QStringLiteral("TSPNAME")), QStringLiteral("Nothing's here"));
    // A package that is not installed still gives a directory path ending in its name, and the
    // import goes on.
    QVERIFY(perlValue(copy, QStringLiteral("TARGETDIR")).endsWith(QStringLiteral("/NoSuchPackage")));
    QCOMPARE(perlValue(copy, QStringLiteral("LP_TARGETDIR")), perlValue(copy, QStringLiteral("TARGETDIR")));
    // An empty setting falls back to a default name. The next lines show the other conversions:
    // true becomes "true", "c" becomes "C", and the list inc, src is joined as "inc,src".
    QCOMPARE(perlValue(copy, QStringLiteral("INIFILE")), QStringLiteral("tp.ini"));
    QCOMPARE(perlValue(copy, QStringLiteral("J2ME_RESTRICTION")), QStringLiteral("true"));
    QCOMPARE(perlValue(copy, QStringLiteral("TSP_LANGUAGE")), QStringLiteral("C"));
    QCOMPARE(perlValue(copy, QStringLiteral("INCLUDE_DIR_LIST")), QStringLiteral("inc,src"));
    QCOMPARE(perlValue(copy, QStringLiteral("SCRIPTDIR")), _studio->scriptsDirectory + QLatin1Char('/'));
    // Searched for in the raw text because perlValue() gives an empty string both for a variable
    // that is missing and for one that is empty.
    QVERIFY(!text.contains("LIBEXT"));
}

void TestQZStProjectImport::kindOfFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("makefile");
    // The rows marked true differ in case, prefix and ending yet all count as makefiles. "A.DSP"
    // and "a.old.dsp" are expected to be refused although plain "calc.dsp" is accepted elsewhere.
    QTest::newRow("GNUmakefile") << "GNUmakefile" << true;
    QTest::newRow("MAKEFILE.linux") << "MAKEFILE.linux" << true;
    QTest::newRow("rules.mk") << "rules.mk" << true;
    QTest::newRow("A.DSP") << "A.DSP" << false;
    QTest::newRow("a.old.dsp") << "a.old.dsp" << false;
    QTest::newRow("notes.txt") << "notes.txt" << false;
}

void TestQZStProjectImport::kindOfFile()
{
    QFETCH(QString, file);
    QFETCH(bool, makefile);
    const QString dir = copyFixture(QStringLiteral("empty"), QStringLiteral("kinds"));
    // The same content is written for each row, so only the file's name can decide its kind.
    QVERIFY(write(dir + QLatin1Char('/') + file, "SRCS = a.c\n"));
    // A makefile asks for the project's name (given up here); another kind is refused.
    runImport(dir + QLatin1Char('/') + file, {makefile ? ModalAnswer::reject() : ok()}, 2);
    if (makefile) {
        // Being asked for a name is the sign that the file was taken for a makefile; the import is
        // then given up, so no script has to run.
        QVERIFY(_seen.at(1).startsWith(QStringLiteral("QInputDialog|Enter the name of the project|")));
    } else {
        QCOMPARE(_seen.at(1), QStringLiteral("QMessageBox|Test Studio|") + dir + QLatin1Char('/') + file
                                  + QStringLiteral("\n\nUnable to import this kind of file."));
    }
    QVERIFY(!_project->firstChild());
    QVERIFY(!QFileInfo::exists(dir + QLatin1Char('/') + kEnvironment));
}

void TestQZStProjectImport::typedNameIsRefused_data()
{
    // The name becomes a file name beside the makefile, so "../Shapes" would lead out of that
    // folder. "." and ".." hold no separator but get the same message.
    QTest::addColumn<QString>("name");
    QTest::newRow("a directory") << "../Shapes";
    QTest::newRow("a separator") << "a/b";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
}

void TestQZStProjectImport::typedNameIsRefused()
{
    QFETCH(QString, name);
    const QString dir = copyFixture(QStringLiteral("makefile"), QStringLiteral("import"));
    QVERIFY(StandInFiles::writeControl(dir, QJsonObject()));
    // Three answers: the file, the refused name and the OK of the message. The name is not asked
    // for again.
    runImport(dir + QStringLiteral("/Makefile"), {ModalAnswer::inputText(name), ok()}, 3);
    QVERIFY(_seen.at(2).contains(QStringLiteral("cannot hold a directory separator")));
    // The refusal comes before any script is started.
    QVERIFY(StandInFiles::calls(dir).isEmpty());
    QVERIFY(!_project->firstChild());
    QVERIFY(!QFileInfo::exists(dir + QLatin1Char('/') + kEnvironment));
}

void TestQZStProjectImport::silentEnds()
{
    const QString dir = copyFixture(QStringLiteral("makefile"), QStringLiteral("import"));
    // The dialog cancelled.
    {
        // Kept in its own block so that this answerer is gone before runImport() sets up its
        // chain.
        ModalAnswer cancel(ModalAnswer::reject());
        _project->importProject();
        QVERIFY(cancel.answered());
    }
    // No name typed.
    runImport(dir + QStringLiteral("/Makefile"), {ModalAnswer::inputText(QString())}, 2);
    // A project without configurations asks nothing more for a makefile.
    _project->removeConfiguration(QStringLiteral("Debug"));
    // One answer, the file dialog alone: with the only configuration removed, neither a name nor a
    // message follows.
    runImport(dir + QStringLiteral("/Makefile"), {}, 1);
    QVERIFY(!_project->firstChild());
    QVERIFY(!QFileInfo::exists(dir + QLatin1Char('/') + kEnvironment));
    // No host: nothing at all.
    QZStData::initialize(nullptr, nullptr);
    _project->importProject();
    QVERIFY(!ModalAnswer::currentModal());
    // Gives the studio back before cleanup() closes the project.
    QZStData::initialize(_studio.get(), nullptr);
}

void TestQZStProjectImport::failedScriptAttachesNothing_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("olderFile");
    QTest::newRow("exit 1") << 1 << false;
    QTest::newRow("exit 1 beside an older file") << 1 << true;
    // Exit code 0 beside an older calc.gvp must still count as a failure, so neither the exit code
    // nor the mere presence of the file may be taken as proof of a generated project.
    QTest::newRow("exit 0 without writing, beside an older file") << 0 << true;
}

void TestQZStProjectImport::failedScriptAttachesNothing()
{
    QFETCH(int, exitCode);
    QFETCH(bool, olderFile);
    const QString dir = copyFixture(QStringLiteral("dsp"), QStringLiteral("import"));
    // The control object is keyed by the script's name and makes that script end with the given
    // code after writing one line to standard error.
    QVERIFY(StandInFiles::writeControl(
        dir, QJsonObject{{"ImportIDE6Project",
                          QJsonObject{{"exit", exitCode}, {"stderr", QJsonArray{QStringLiteral("told to stop")}}}}}));
    const QString expected = dir + QStringLiteral("/calc.gvp");
    QList<ModalAnswer::Action> more;
    if (olderFile) {
        // Local to this block, so the older project is destroyed before the import deals with its
        // file.
        QZStProject older;
        older.create(expected);
        QVERIFY(older.saveProcess());
        more << ModalAnswer::clickButton(QMessageBox::Yes);
    }
    // Read after the older project is saved, so it holds exactly what must be there again after
    // the failed import.
    const QByteArray before = contents(expected);
    more << ok();
    // With an older file there are 3 answers, the file, Yes and the final OK; without one there
    // are 2.
    runImport(dir + QStringLiteral("/calc.dsp"), more, 1 + more.size());
    QCOMPARE(_seen.last(), QStringLiteral("QMessageBox|Test Studio|") + expected
                               + QStringLiteral("\n\nGenerated project not found. Import process failed."));
    QVERIFY(!_project->firstChild());
    // The user agreed to a replacement, but as none was made the older file must have the same
    // bytes as before.
    QCOMPARE(contents(expected), before);
    QVERIFY(_studio->console2Text().contains(QStringLiteral("told to stop")));
    QVERIFY(!QFileInfo::exists(dir + QLatin1Char('/') + kEnvironment));
}

void TestQZStProjectImport::failuresAroundTheScript_data()
{
    QTest::addColumn<bool>("environmentBlocked");
    QTest::addColumn<QString>("message");
    QTest::newRow("the environment file cannot be written") << true << "environment_import.pl\n\nUnable to open this file";
    QTest::newRow("the command cannot start") << false << "calc.dsp\n\nUnable to start the command to Import the file";
}

void TestQZStProjectImport::failuresAroundTheScript()
{
    QFETCH(bool, environmentBlocked);
    QFETCH(QString, message);
    const QString dir = copyFixture(QStringLiteral("dsp"), QStringLiteral("import"));
    // A directory under the environment file's name cannot be opened for writing. The other row
    // lets that file be written and points the Perl command at a path that does not exist.
    if (environmentBlocked)
        QVERIFY(QDir().mkpath(dir + QLatin1Char('/') + kEnvironment));
    else
        _studio->perl = QStringList{dir + QStringLiteral("/no-such-perl")};
    runImport(dir + QStringLiteral("/calc.dsp"), {ok()}, 2);
    // Only the end is compared, because the message begins with the path of the temporary folder.
    QVERIFY2(_seen.at(1).endsWith(message), qPrintable(_seen.at(1)));
    QVERIFY(!_project->firstChild());
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/calc.gvp")));
    // The directory in the way is not the import's own file, so it must still be there afterwards.
    QCOMPARE(QFileInfo(dir + QLatin1Char('/') + kEnvironment).isDir(), environmentBlocked);
}

void TestQZStProjectImport::projectOfTheTreeIsNotReplaced()
{
    // "Project.dsp" beside the open project would be converted into the open project's file.
    copyTree(fixtures() + QStringLiteral("/dsp"), _projectDir);
    // The output takes the base name of the imported file, so the fixture is renamed to collide
    // with the open project.
    QVERIFY(QFile::rename(_projectDir + QStringLiteral("/calc.dsp"), _projectDir + QStringLiteral("/Project.dsp")));
    QVERIFY(StandInFiles::writeControl(_projectDir, QJsonObject()));
    const QByteArray before = contents(_project->path());
    // The one dialog after the file choice is a plain refusal closed with OK; replacing the file
    // is not offered.
    runImport(_projectDir + QStringLiteral("/Project.dsp"), {ok()}, 2);
    QVERIFY(_seen.at(1).contains(QStringLiteral("This project is open: an import cannot replace it.")));
    QCOMPARE(contents(_project->path()), before);
    QVERIFY(StandInFiles::calls(_projectDir).isEmpty());
    QVERIFY(!_project->firstChild());
}

void TestQZStProjectImport::existingFileIsReplacedOnlyOnYes_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(QMessageBox::No);
    QTest::newRow("Yes") << int(QMessageBox::Yes);
}

void TestQZStProjectImport::existingFileIsReplacedOnlyOnYes()
{
    QFETCH(int, answer);
    const QString dir = copyFixture(QStringLiteral("vcproj"), QStringLiteral("import"));
    const QString expected = dir + QStringLiteral("/bank.gvp");
    // Not a valid project, just a marker that shows whether the file was touched.
    QVERIFY(write(expected, "kept\n"));
    // Two answers in both rows: No ends the import quietly and Yes leads to no further question.
    runImport(dir + QStringLiteral("/bank.vcproj"), {ModalAnswer::clickButton(answer)}, 2);
    QVERIFY(_seen.at(1).contains(QStringLiteral("The project file already exists.")));
    if (answer == QMessageBox::No) {
        QCOMPARE(contents(expected), QByteArray("kept\n"));
        QVERIFY(!_project->firstChild());
    } else {
        QCOMPARE(_project->subProjects().size(), 1);
        // The marker text has given way to generated XML, with the source path written relative to
        // the project file.
        QVERIFY(contents(expected).contains("<filepath>./src/account.cpp</filepath>"));
    }
    QVERIFY(!QFileInfo::exists(dir + QLatin1Char('/') + kEnvironment));
}

// Supplies main() with a QApplication, which the dialogs need. The generated file is included
// below it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestQZStProjectImport)
#include "project_import.moc"
