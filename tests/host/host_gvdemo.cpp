// The demo program as a user runs it, on the shipped example project: a build that compiles,
// links and runs the test program; a failing test; a stop; an editing script; saving; broken
// input; the object-testing and Java-testing examples.

#include "gvdemoprocess.h"
#include "standinfiles.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

using Run = GvdemoRun;

const QString exampleDir()
{
    return QStringLiteral(GRAVIK_SOURCE_DIR "/tests/host/fixtures/calc");
}

// The README's example: a library and an application built by the installation's real scripts.
const QString calcExampleDir()
{
    return QStringLiteral(GRAVIK_SOURCE_DIR "/examples/calc");
}

const QString exampleProject()
{
    return exampleDir() + QStringLiteral("/calc.gvp");
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Names of the nodes below the project of a project file in document order, each indented by
// two blanks a level.
QStringList treeOutline(const QString& path)
{
    QFile f(path);
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return {QStringLiteral("<unreadable %1>").arg(path)};
    QStringList lines;
    std::function<void(const QDomElement&, int)> walk = [&](const QDomElement& e, int depth) {
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.tagName() == QLatin1String("data")) {
                lines << QString(depth * 2, QLatin1Char(' ')) + c.firstChildElement(QStringLiteral("name")).text();
                continue;
            }
            // A group's children lie in <group_child>; a step wraps its group one level deeper.
            const bool level = c.tagName() == QLatin1String("group_child");
            walk(c, depth + (level ? 1 : 0));
        }
    };
    walk(doc.documentElement().firstChildElement(QStringLiteral("group")).firstChildElement(QStringLiteral("group_child")),
         0);
    return lines;
}

QMultiMap<QString, QString> quids(const QString& path)
{
    QFile f(path);
    QDomDocument doc;
    QMultiMap<QString, QString> map;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return map;
    const QDomNodeList data = doc.elementsByTagName(QStringLiteral("data"));
    for (int i = 0; i < data.size(); ++i) {
        const QDomElement d = data.at(i).toElement();
        map.insert(d.firstChildElement(QStringLiteral("name")).text(),
                   d.firstChildElement(QStringLiteral("quid")).text());
    }
    return map;
}

// The example project with its top nodes replaced by the given elements: the same project node
// and root configuration "Host" on "Host Demo".
QByteArray exampleWith(const QByteArray& children)
{
    QByteArray text = contents(exampleProject());
    const qsizetype from = text.indexOf("<group_child>") + qsizetype(qstrlen("<group_child>"));
    const qsizetype to = text.lastIndexOf("</group_child>", text.indexOf("<object_file>"));
    return text.replace(from, to - from, children);
}

// The process group of each live (not zombie) process, by process identifier.
QMap<qint64, qint64> liveProcessGroups()
{
    QMap<qint64, qint64> groups;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& e : entries) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(e));
        if (!ok || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype paren = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(paren + 2).split(' ');
        // After the name: state, parent, process group.
        if (fields.size() > 2 && fields.at(0) != "Z")
            groups.insert(pid, fields.at(2).toLongLong());
    }
    return groups;
}

// A <group> or <step> element of the demo's tree language with the configuration "Host".
QByteArray treeNode(const char* kind, const QByteArray& name, const QByteArray& quid, const QByteArray& children,
                    const QByteArray& files = QByteArray())
{
    QByteArray node = "<node><data><name>" + name + "</name>" + (quid.isEmpty() ? QByteArray() : "<quid>" + quid + "</quid>")
        + "</data><current_configuration>Host</current_configuration>" + files
        + "<configuration_list><configuration><name>Host</name></configuration></configuration_list></node>";
    const QByteArray group = "<group>" + node + "<group_child>" + children + "</group_child></group>";
    return qstrcmp(kind, "step") == 0 ? "<step>" + group + "</step>" : group;
}

// The key of a recorded file kind of the configuration "Host" in a tree file.
QByteArray hostFileKey(const char* kind)
{
    quint32 value = 0x4A4A4A4Au;
    const QByteArray host("HOST");
    for (int i = 0; i < host.size(); ++i)
        value ^= quint32(uchar(host.at(i))) << (8 * (i % 4));
    return QByteArray::number(value) + '_' + kind;
}

// The summary's dotted paths in their order, each followed by what the summary says below it.
QStringList summaryPaths(const QString& out)
{
    QStringList paths;
    const QString summary = out.mid(out.indexOf(QLatin1String("gvdemo: summary")));
    static const QRegularExpression line(QStringLiteral("^  (\\S[^:]*): "), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(summary); it.hasNext();)
        paths << it.next().captured(1);
    return paths;
}

} // namespace

class TestGvdemo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void buildOfTheExample();
    void incrementalBuild();
    void withoutBatch();
    void perlProgram_data();
    void perlProgram();
    void failingTest_data();
    void failingTest();
    void stopAfter();
    void editingScript();
    void saving_data();
    void saving();
    void savingATemplate();
    void addStepsNaming();
    void brokenInput_data();
    void brokenInput();
    void usage();
    void workFolderNotPrivate_data();
    void workFolderNotPrivate();
    void deleteAndUndoKeepTheLinks();
    void undoAndRedoOfSeveralSteps();
    void stopScriptOutlivingItsScript();
    void refusedBuildFails();
    void upToDateBuildSucceeds_data();
    void upToDateBuildSucceeds();
    void signalStopsTheRun_data();
    void signalStopsTheRun();
    void metricsOfTheExample();
    void metricsThatFail_data();
    void metricsThatFail();
    void theCalcExample_data();
    void theCalcExample();
    void unitTestWithAWrongExpectedValue();
    void theSystemExample_data();
    void theSystemExample();
    void theSystemExampleWithADeactivatedRow();
    void objectAndJavaExamples_data();
    void objectAndJavaExamples();
    void cleanLeavesNoOutput_data();
    void cleanLeavesNoOutput();

private:
    Run gvdemo(const QStringList& args, int timeoutMs = 60000);
    // The work copy that gvdemo makes of the folder of `tree`.
    QString workCopy(const QString& tree) const;
    QString writeFile(const QString& name, const QByteArray& text);
    // The status that the summary gives the node.
    static int status(const Run& r, const QString& path);

    std::unique_ptr<QTemporaryDir> _dir;
};

void TestGvdemo::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
}

Run TestGvdemo::gvdemo(const QStringList& args, int timeoutMs)
{
    // The work copy goes under the test's own folder.
    return runGvdemo(_dir->path(), args, timeoutMs);
}

QString TestGvdemo::workCopy(const QString& tree) const
{
    return _dir->filePath(QStringLiteral("gvdemo-gvtest/") + QFileInfo(tree).absoluteDir().dirName());
}

QString TestGvdemo::writeFile(const QString& name, const QByteArray& text)
{
    const QString path = _dir->filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

int TestGvdemo::status(const Run& r, const QString& path)
{
    const QRegularExpression re(QStringLiteral("^  %1: (\\d+) ").arg(QRegularExpression::escape(path)),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(r.out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void TestGvdemo::buildOfTheExample()
{
    const Run r = gvdemo({QStringLiteral("--batch"), exampleProject()});
    const QString all = r.out + r.err;
    QVERIFY2(r.exitCode == 0, qPrintable(all));
    for (const char* path : {"Demo", "Demo.Link", "Demo.Link.Compile", "Demo.Tests", "Demo.Tests.T1", "Demo.Tests.T2"})
        QVERIFY2(status(r, QString::fromLatin1(path)) == 0,
                 qPrintable(QString::fromLatin1(path) + QLatin1Char('\n') + all));
    QVERIFY(r.out.contains(QLatin1String("\nDone\n")));
    // The test program ran for real, once per test step.
    QVERIFY2(r.err.contains(QLatin1String("PASS add: 4 of 4 checks passed")), qPrintable(r.err));
    QVERIFY(r.err.contains(QLatin1String("PASS mul: 4 of 4 checks passed")));

    // The produced files are in the work copy and recorded on their nodes; the example is untouched.
    const QString work = _dir->filePath(QStringLiteral("gvdemo-gvtest/calc"));
    for (const char* file : {"out/calc.o", "out/test_calc.o", "out/test_calc"}) {
        QVERIFY2(QFileInfo::exists(work + QLatin1Char('/') + QLatin1String(file)), file);
        QVERIFY(r.out.contains(work + QLatin1Char('/') + QLatin1String(file)));
    }
    QVERIFY(QFileInfo(work + QStringLiteral("/out/test_calc")).isExecutable());
    QVERIFY(r.out.contains(QStringLiteral("EXE ") + work + QStringLiteral("/out/test_calc")));
    QVERIFY(!QFileInfo::exists(exampleDir() + QStringLiteral("/out")));

    // Nothing asked for a save: the work copy's project file is the example's, byte for byte.
    QCOMPARE(contents(work + QStringLiteral("/calc.gvp")), contents(exampleProject()));
}

// A step is built again only when a file it recorded is gone: the second build compiles and
// links nothing, the tests run again, and after Clean of Link everything below it is rebuilt.
void TestGvdemo::incrementalBuild()
{
    const QString script =
        writeFile(QStringLiteral("inc.gvs"), "build Demo\nbuild Demo\nclean Demo.Link\nbuild Demo\n");
    const Run r = gvdemo(
        {QStringLiteral("--batch"), QStringLiteral("--script"), script, exampleProject()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // The steps are the plug-in's kind, made through the registry from <step>.
    QVERIFY(r.out.contains(QLatin1String("      Compile (DemoStepNode)\n")));
    QCOMPARE(r.err.count(QLatin1String(" -c src/calc.c -o out/calc.o\n")), 2);
    QCOMPARE(r.err.count(QLatin1String(" -o out/test_calc\n")), 2);
    QCOMPARE(r.err.count(QLatin1String("PASS add: 4 of 4 checks passed\n")), 3);
    QCOMPARE(r.out.count(QLatin1String("Link: is up-to-date\n")), 1);
    QCOMPARE(r.out.count(QLatin1String("\nDone\n")), 3);
}

// Without --batch the scripts' output reaches the consoles, which the terminal host mirrors to
// standard output, and the question of Execute on a changed node is printed and answered Yes.
void TestGvdemo::withoutBatch()
{
    const QString script = writeFile(QStringLiteral("execute.gvs"), "execute Demo\n");
    const Run r = gvdemo({QStringLiteral("--script"), script, exampleProject()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QLatin1String("[Demo execution] You have changed settings")), qPrintable(r.out));
    QVERIFY(r.out.contains(QLatin1String("Do you want to rebuild the node? -> Yes\n")));
    QVERIFY(r.out.contains(QLatin1String("PASS add: 4 of 4 checks passed\n")));
    QVERIFY(!r.err.contains(QLatin1String("PASS add")));
    QCOMPARE(status(r, QStringLiteral("Demo.Tests.T2")), 0);
}

// --perl: the installation's wrapper runs the scripts; a Perl that cannot start fails every step.
void TestGvdemo::perlProgram_data()
{
    QTest::addColumn<QString>("perl");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("stepStatus");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrapper") << QStringLiteral(GRAVIK_INSTALLATION_DIR "/bin/Gravikperl") << 0 << 0 << "\nDone\n";
    QTest::newRow("missing") << QStringLiteral("/nonexistent/perl") << 1 << 1 << ": unable to start the command\n";
}

void TestGvdemo::perlProgram()
{
    QFETCH(QString, perl);
    QFETCH(int, exitCode);
    QFETCH(int, stepStatus);
    QFETCH(QString, message);
    const Run r =
        gvdemo({QStringLiteral("--batch"), QStringLiteral("--perl"), perl, exampleProject()});
    QVERIFY2(r.exitCode == exitCode, qPrintable(r.out + r.err));
    QCOMPARE(status(r, QStringLiteral("Demo.Link.Compile")), stepStatus);
    QCOMPARE(status(r, QStringLiteral("Demo.Tests.T2")), stepStatus);
    QVERIFY2(r.out.contains(message), qPrintable(r.out));
}

// The same bug through the control file's compiler flags, or through the configuration's
// "cflags" that the environment hands to the compiler.
void TestGvdemo::failingTest_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("control file") << QStringLiteral("control-fail.json") << QByteArray();
    QTest::newRow("setting") << QString()
                             << QByteArray("set Demo.Link.Compile cflags \"-O0 -DCALC_BUG\"\nbuild Demo\n");
}

void TestGvdemo::failingTest()
{
    QFETCH(QString, control);
    QFETCH(QByteArray, script);
    QStringList args{QStringLiteral("--batch")};
    if (!control.isEmpty())
        args << QStringLiteral("--control") << exampleDir() + QLatin1Char('/') + control;
    if (!script.isEmpty())
        args << QStringLiteral("--script") << writeFile(QStringLiteral("fail.gvs"), script);
    const Run r = gvdemo(args << exampleProject());
    const QString all = r.out + r.err;
    QVERIFY2(r.exitCode == 1, qPrintable(all));
    QCOMPARE(status(r, QStringLiteral("Demo.Link")), 0);
    QCOMPARE(status(r, QStringLiteral("Demo.Tests.T1")), 1);
    // A group goes on after a failed child.
    QCOMPARE(status(r, QStringLiteral("Demo.Tests.T2")), 0);
    QCOMPARE(status(r, QStringLiteral("Demo")), 1);
    QVERIFY(r.err.contains(QLatin1String("FAIL calc_add(2, 3) = 6, expected 5")));
    QVERIFY(!r.out.contains(QLatin1String("\nDone\n")));
}

void TestGvdemo::stopAfter()
{
    const QString script = writeFile(QStringLiteral("stop.gvs"), "build Demo &\nsave\nstop-after 1 Demo\n");
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--control"),
                          exampleDir() + QStringLiteral("/control-slow.json"), QStringLiteral("--script"), script,
                          exampleProject()});
    const QString all = r.out + r.err;
    QVERIFY2(r.exitCode == 1, qPrintable(all));
    // The slow link was killed, not waited for.
    QVERIFY2(r.ms < 20000, qPrintable(QString::number(r.ms)));
    QCOMPARE(status(r, QStringLiteral("Demo.Link")), 2);
    QCOMPARE(status(r, QStringLiteral("Demo")), 2);
    QCOMPARE(status(r, QStringLiteral("Demo.Link.Compile")), 0);
    QCOMPARE(status(r, QStringLiteral("Demo.Tests.T1")), 5);
    QVERIFY(!r.out.contains(QLatin1String("Done")));
    // Saved while the chain ran, which went on: the work copy's project file, written by the library.
    const QByteArray saved = contents(_dir->filePath(QStringLiteral("gvdemo-gvtest/calc/calc.gvp")));
    QVERIFY2(saved.contains("<!DOCTYPE project SYSTEM \"" GRAVIK_INSTALLATION_DIR "/lib/project.dtd\" >\n"),
             saved.left(200).constData());
}

void TestGvdemo::editingScript()
{
    const QString script = writeFile(QStringLiteral("edit.gvs"), "# a copy of Tests pasted into Demo, then taken back\n"
                                                                 "copy Demo.Tests\n"
                                                                 "paste Demo\n"
                                                                 "save-as pasted\n"
                                                                 "undo\n"
                                                                 "move Demo.Tests Demo.Link\n"
                                                                 "delete Demo.Link.Compile\n"
                                                                 "add-steps 2 Demo.Link.Tests\n"
                                                                 "undo\n"
                                                                 "add-steps 1 Demo.Link.Tests.T2\n"
                                                                 "save-as edited.gvp\n");
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"), script, exampleProject()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));

    const QStringList pasted = {QStringLiteral("Demo"),    QStringLiteral("  Tests"), QStringLiteral("    T1"),
                                QStringLiteral("    T2"),  QStringLiteral("  Link"),  QStringLiteral("    Compile"),
                                QStringLiteral("  Tests"), QStringLiteral("    T1"),  QStringLiteral("    T2")};
    QCOMPARE(treeOutline(_dir->filePath(QStringLiteral("pasted.gvp"))), pasted);
    // The pasted copy has quids of its own.
    const QMultiMap<QString, QString> ids = quids(_dir->filePath(QStringLiteral("pasted.gvp")));
    QCOMPARE(ids.values(QStringLiteral("T1")).size(), 2);
    QVERIFY(ids.values(QStringLiteral("T1")).at(0) != ids.values(QStringLiteral("T1")).at(1));

    const QStringList edited = {QStringLiteral("Demo"),      QStringLiteral("  Link"),
                                QStringLiteral("    Tests"), QStringLiteral("      T1"),
                                QStringLiteral("      T2"),  QStringLiteral("        Step1")};
    QCOMPARE(treeOutline(_dir->filePath(QStringLiteral("edited.gvp"))), edited);
    // The moved group is the same object: its quid stayed.
    QCOMPARE(quids(_dir->filePath(QStringLiteral("edited.gvp"))).value(QStringLiteral("Tests")),
             quids(exampleProject()).value(QStringLiteral("Tests")));
}

// Saving writes what the script changed, in place or under a new name; a save the library
// refuses says why and exits with 2. A saved file is valid against the installation's DTD.
void TestGvdemo::saving_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QByteArray>("holds");
    QTest::newRow("save") << QByteArray("set Demo.Link.Compile cflags \"-O1 -g\"\nsave\n")
                          << "gvdemo-gvtest/calc/calc.gvp" << QByteArray("<cflags>-O1 -g</cflags>");
    QTest::newRow("save-as") << QByteArray("delete Demo.Tests.T2\nsave-as new\n") << "new.gvp"
                             << QByteArray("<object_file>new.inf</object_file>");
}

void TestGvdemo::saving()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, saved);
    QFETCH(QByteArray, holds);
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"),
                          writeFile(QStringLiteral("save.gvs"), script), exampleProject()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const QString file = _dir->filePath(saved);
    QVERIFY2(r.out.contains(QStringLiteral("gvdemo: saved %1\n").arg(file)), qPrintable(r.out));
    QVERIFY(contents(file).contains(holds));
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--noout"), file});
    QVERIFY(xmllint.waitForFinished(30000));
    QVERIFY2(xmllint.exitCode() == 0, xmllint.readAllStandardError().constData());
    if (saved != QLatin1String("gvdemo-gvtest/calc/calc.gvp"))
        QCOMPARE(contents(_dir->filePath(QStringLiteral("gvdemo-gvtest/calc/calc.gvp"))), contents(exampleProject()));

    // A file in the place of the directory: the message, exit code 2, nothing written.
    writeFile(QStringLiteral("blocker"), "not a directory");
    const Run failed = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"),
                               writeFile(QStringLiteral("fail.gvs"), "delete Demo.Tests\nsave-as blocker/p.gvp\n"),
                               exampleProject()});
    QCOMPARE(failed.exitCode, 2);
    QVERIFY2(failed.err.contains(QStringLiteral("%1: unable to open the file in write mode")
                                     .arg(_dir->filePath(QStringLiteral("blocker/p.gvp")))),
             qPrintable(failed.err));
    QVERIFY(failed.err.contains(QLatin1String("fail.gvs:2: the project was not saved as blocker/p.gvp")));
    QCOMPARE(contents(_dir->filePath(QStringLiteral("blocker"))), QByteArray("not a directory"));
}

// `save` of a template in batch mode: nothing can answer a file dialog, so nothing is written,
// the console says how to save it, and the run fails.
void TestGvdemo::savingATemplate()
{
    QVERIFY(QDir().mkpath(_dir->filePath(QStringLiteral("tpl"))));
    const QString tpl = writeFile(QStringLiteral("tpl/calc.gvpl"), contents(exampleProject()));
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"),
                          writeFile(QStringLiteral("save.gvs"), "save\n"), tpl});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QLatin1String("save.gvs:1: the project was not saved")), qPrintable(r.err));
    QVERIFY2((r.out + r.err).contains(QLatin1String("save it with save-as FILE")), qPrintable(r.out + r.err));
    QVERIFY(!(r.out + r.err).contains(QLatin1String("gvdemo: saved")));
    QVERIFY(!(r.out + r.err).contains(QLatin1String("Save project As")));
}

// New steps take "Step" and the lowest numbers that no node bears.
void TestGvdemo::addStepsNaming()
{
    const QString script = writeFile(QStringLiteral("steps.gvs"), "add-steps 2 Demo.Tests\n"
                                                                  "delete Demo.Tests.Step1\n"
                                                                  "add-steps 2 Demo.Link\n"
                                                                  "save-as steps\n");
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"), script, exampleProject()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const QStringList outline = {QStringLiteral("Demo"),      QStringLiteral("  Link"),
                                 QStringLiteral("    Compile"), QStringLiteral("    Step1"),
                                 QStringLiteral("    Step3"), QStringLiteral("  Tests"),
                                 QStringLiteral("    T1"),    QStringLiteral("    T2"),
                                 QStringLiteral("    Step2")};
    QCOMPARE(treeOutline(_dir->filePath(QStringLiteral("steps.gvp"))), outline);
}

// A project file the library refuses: its message on standard error, exit code 2, nothing run
// and the file as it was.
void TestGvdemo::brokenInput_data()
{
    QTest::addColumn<QByteArray>("project");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("messages");
    const QByteArray frame =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE project SYSTEM \"/lib/project.dtd\" >\n<project>\n"
        "<group><node><data><name>p</name></data><current_configuration>Host</current_configuration>"
        "<configuration_list><configuration><name>Host</name></configuration></configuration_list></node>\n"
        "<group_child>%1</group_child></group>\n<object_file>p.inf</object_file><sort_method>1</sort_method>"
        "<root_configuration_list/>%2\n</project>\n";
    const auto project = [&frame](const char* children, bool version = true) {
        return QByteArray(frame).replace("%1", children).replace("%2", version ? "<version_file>1</version_file>" : "");
    };
    const char* top = "<group><node><data><name>Top</name></data></node><group_child/></group>";
    const QString bad = QStringLiteral("/calc.gvp\n\nIt is a bad project file.\nThe reason is:\n");
    QTest::newRow("not XML") << QByteArray(frame).left(frame.indexOf("<group>")) << QByteArray()
                             << QStringList{"calc.gvp\n\nUnable to read the project :", " at line #4 column #0\n"};
    QTest::newRow("no project file") << QByteArray("hello\n") << QByteArray()
                                     << QStringList{"/calc.gvp\n\nThis file content is not a valid project file\n"};
    QTest::newRow("no version") << project(top, false) << QByteArray()
                                << QStringList{bad + "Unable to find tag version_file\n"};
    QTest::newRow("unknown kind") << project("<gizmo/>") << QByteArray()
                                  << QStringList{bad, "No plugin found for feature \"gizmo\"\n"};
    QTest::newRow("bad script") << project(top) << QByteArray("build Top\nfrobnicate Top\n")
                                << QStringList{"edit.gvs:2: unknown command \"frobnicate\""};
    QTest::newRow("missing node") << project(top) << QByteArray("delete Top.Nothing\nsave\n")
                                  << QStringList{"edit.gvs:1: no node Top.Nothing in the tree"};
}

void TestGvdemo::brokenInput()
{
    QFETCH(QByteArray, project);
    QFETCH(QByteArray, script);
    QFETCH(QStringList, messages);
    QVERIFY(QDir(_dir->path()).mkdir(QStringLiteral("broken")));
    const QString file = writeFile(QStringLiteral("broken/calc.gvp"), project);
    QStringList args{QStringLiteral("--batch")};
    if (!script.isEmpty())
        args << QStringLiteral("--script") << writeFile(QStringLiteral("edit.gvs"), script);
    const Run r = gvdemo(args << file);
    QCOMPARE(r.exitCode, 2);
    for (const QString& message : messages)
        QVERIFY2(r.err.contains(message), qPrintable(message + QLatin1String(" in:\n") + r.err));
    QVERIFY(!r.out.contains(QLatin1String("Done")));
    const QString work = _dir->filePath(QStringLiteral("gvdemo-gvtest/broken/calc.gvp"));
    if (QFileInfo::exists(work))
        QCOMPARE(contents(work), project);
    // A console message without a line end still ends its line.
    if (project.contains("<gizmo/>"))
        QVERIFY2(r.out.contains(QLatin1String("Tag ignored in the group: gizmo\n")), qPrintable(r.out));

    const Run missing = gvdemo({QStringLiteral("--batch"), _dir->filePath(QStringLiteral("broken/none.gvp"))});
    QCOMPARE(missing.exitCode, 2);
    QVERIFY(missing.err.contains(QLatin1String("cannot read the project file")));
}

void TestGvdemo::usage()
{
    for (const QStringList& args :
         {QStringList(), QStringList{QStringLiteral("--bogus"), QStringLiteral("p.gvp")},
          QStringList{QStringLiteral("a.gvp"), QStringLiteral("b.gvp")},
          QStringList{QStringLiteral("p.gvp"), QStringLiteral("--script")}}) {
        const Run r = gvdemo(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QLatin1String("usage: gvdemo [--batch]")), qPrintable(r.err));
    }
}

// The work copies lie in a shared temporary directory: a folder there that another user could
// have made or can write to is refused, and nothing is written through it.
void TestGvdemo::workFolderNotPrivate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("symbolic link") << "link";
    QTest::newRow("writable by others") << "open";
}

void TestGvdemo::workFolderNotPrivate()
{
    QFETCH(QString, kind);
    const QString works = _dir->filePath(QStringLiteral("gvdemo-gvtest"));
    const QString elsewhere = _dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere, works));
    } else {
        QVERIFY(QDir().mkpath(works));
        QVERIFY(QFile::setPermissions(works, QFile::permissions(works) | QFile::WriteOther | QFile::ExeOther));
    }
    const Run r = gvdemo({QStringLiteral("--batch"), exampleProject()});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QLatin1String("is not a private directory of this user")), qPrintable(r.err));
    QVERIFY(QDir(elsewhere).isEmpty());
    QVERIFY(!QFileInfo::exists(works + QStringLiteral("/calc")));
}

// A link to a deleted step comes back with it at one undo, and points at it again.
void TestGvdemo::deleteAndUndoKeepTheLinks()
{
    QVERIFY(QDir(_dir->path()).mkdir(QStringLiteral("linked")));
    const QByteArray link = "<link><node><data><name>Link to Lib</name></data><current_configuration>Host"
                            "</current_configuration><configuration_list><configuration><name>Host</name>"
                            "</configuration></configuration_list></node><linked_node>820009001</linked_node></link>";
    const QString tree = writeFile(
        QStringLiteral("linked/linked.gvp"),
        exampleWith(treeNode("group", "Top", QByteArray(),
                             treeNode("step", "Lib", "820009001", QByteArray()) + treeNode("group", "Uses", QByteArray(), link))));
    const QString script = writeFile(QStringLiteral("delete.gvs"), "delete Top.Lib\nundo\n");
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"), script, tree});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QCOMPARE(summaryPaths(r.out), (QStringList{"Top", "Top.Lib", "Top.Uses", "Top.Uses.Link to Lib"}));
    QVERIFY2(r.out.contains(QLatin1String("  Top.Uses.Link to Lib: 5 not run\n      links to Top.Lib\n")), qPrintable(r.out));
}

// Three steps added at once, taken back and made again twice, come back in their order, and the
// build runs them in it.
void TestGvdemo::undoAndRedoOfSeveralSteps()
{
    const QString tree = exampleProject();
    const QString script = writeFile(QStringLiteral("steps.gvs"), "add-steps 3 Demo.Tests\nundo\nredo\nundo\nredo\nbuild Demo\n");
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"), script, tree});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const QStringList tests = summaryPaths(r.out).filter(QStringLiteral("Demo.Tests."));
    QCOMPARE(tests, (QStringList{"Demo.Tests.T1", "Demo.Tests.T2", "Demo.Tests.Step1", "Demo.Tests.Step2",
                                 "Demo.Tests.Step3"}));
    QStringList ran = StandInFiles::calledNodes(workCopy(tree));
    ran = ran.filter(QRegularExpression(QStringLiteral("^(T\\d|Step\\d)$")));
    QCOMPARE(ran, (QStringList{"T1", "T2", "Step1", "Step2", "Step3"}));
}

// After a stop, the link's script ends before its stop script does: a rebuild of the whole tree
// is refused until the stop script has ended, rather than killed by its end.
void TestGvdemo::stopScriptOutlivingItsScript()
{
    const QString tree = exampleProject();
    QVERIFY(QDir(_dir->path()).mkdir(QStringLiteral("control")));
    const QString control = writeFile(
        QStringLiteral("control/slow-stop.json"),
        QJsonDocument(QJsonObject{
                          {"Compile", QJsonObject{{"compile", QJsonObject{{"sources", QJsonArray{"src/calc.c", "src/test_calc.c"}}}}}},
                          {"Link", QJsonObject{{"link", "out/test_calc"}, {"sleep", 3}, {"stop", QJsonObject{{"sleep", 4}}}}}})
            .toJson());
    const QString script = writeFile(QStringLiteral("stop.gvs"), "build Demo &\nstop-after 1.5 Demo\nrebuild Demo\n");
    const Run r =
        gvdemo({QStringLiteral("--batch"), QStringLiteral("--control"), control, QStringLiteral("--script"), script, tree});
    QVERIFY2(r.out.contains(QLatin1String("Demo: not started, the stop script of Link still runs\n")),
             qPrintable(r.out + r.err));
    QCOMPARE(StandInFiles::calledScripts(workCopy(tree)).filter(QStringLiteral(":Link")),
             (QStringList{"Step:Link", "Stop:Link"}));
    QCOMPARE(status(r, QStringLiteral("Demo.Link")), 2);
    QCOMPARE(r.exitCode, 1);
}

// A build asked for while the node's build runs is refused, said with the reason, and fails the
// program even though the running build succeeds.
void TestGvdemo::refusedBuildFails()
{
    QVERIFY(QDir(_dir->path()).mkdir(QStringLiteral("control")));
    const QString control = writeFile(
        QStringLiteral("control/slow.json"),
        QJsonDocument(QJsonObject{
                          {"Compile", QJsonObject{{"compile", QJsonObject{{"sources", QJsonArray{"src/calc.c", "src/test_calc.c"}}}}}},
                          {"Link", QJsonObject{{"link", "out/test_calc"}, {"sleep", 1.5}}}})
            .toJson());
    const QString script = writeFile(QStringLiteral("twice.gvs"), "build Demo &\nbuild Demo\n");
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--control"), control, QStringLiteral("--script"),
                          script, exampleProject()});
    QVERIFY2(r.out.contains(QLatin1String("Demo: not started, a build is running\n")), qPrintable(r.out + r.err));
    QCOMPARE(status(r, QStringLiteral("Demo")), 0);
    QCOMPARE(r.exitCode, 1);
}

// A build that finds its node up to date succeeds: the node keeps the status of its last build,
// or, read up to date from the tree, ran nothing that failed.
void TestGvdemo::upToDateBuildSucceeds_data()
{
    QTest::addColumn<bool>("readUpToDate");
    QTest::newRow("built before in the run") << false;
    QTest::newRow("up to date as read") << true;
}

void TestGvdemo::upToDateBuildSucceeds()
{
    QFETCH(bool, readUpToDate);
    QStringList args{QStringLiteral("--batch")};
    if (readUpToDate) {
        QVERIFY(QDir(_dir->path()).mkdir(QStringLiteral("ready")));
        const QByteArray files = "<outfilename_list><outfilename><filetype>" + hostFileKey("OBJ")
            + "</filetype><filepath>./ready.gvp</filepath></outfilename></outfilename_list>";
        args << writeFile(QStringLiteral("ready/ready.gvp"),
                          exampleWith(treeNode("group", "Top", QByteArray(),
                                               treeNode("step", "Ready", QByteArray(), QByteArray(), files))));
    } else {
        args << QStringLiteral("--script") << writeFile(QStringLiteral("twice.gvs"), "build Demo.Link\nbuild Demo.Link\n")
             << exampleProject();
    }
    const Run r = gvdemo(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    if (readUpToDate) {
        QVERIFY2(r.out.contains(QLatin1String("Top: is up-to-date\n")), qPrintable(r.out));
        QCOMPARE(status(r, QStringLiteral("Top.Ready")), 5);
    } else {
        QCOMPARE(r.out.count(QLatin1String("Link: is up-to-date\n")), 1);
        QCOMPARE(status(r, QStringLiteral("Demo.Link")), 0);
    }
}

// A signal to the program while a step runs a child of its own: the program stops the run,
// kills and reaps its children, and exits with 128 + the signal; no process of the run is left.
// SIGINT goes to the program's whole process group, as the terminal sends it.
void TestGvdemo::signalStopsTheRun_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("toGroup");
    QTest::newRow("Ctrl-C") << int(SIGINT) << true;
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
}

void TestGvdemo::signalStopsTheRun()
{
    QFETCH(int, signal);
    QFETCH(bool, toGroup);
    const QString tree = exampleProject();
    QVERIFY(QDir(_dir->path()).mkdir(QStringLiteral("control")));
    const QString control = writeFile(
        QStringLiteral("control/sleeping.json"),
        QJsonDocument(QJsonObject{{"Compile", QJsonObject{{"run", QJsonObject{{"program", "/bin/sleep"}, {"args", QJsonArray{"60"}}}}}}})
            .toJson());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), _dir->path());
    env.insert(QStringLiteral("USER"), QStringLiteral("gvtest"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(_dir->path());
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
    p.start(QStringLiteral(GVDEMO_PATH), {QStringLiteral("--batch"), QStringLiteral("--control"), control, tree});
    QVERIFY(p.waitForStarted());
    const qint64 program = p.processId();

    // The step's script runs the sleeping child in the script's own process group.
    qint64 script = 0;
    QTRY_VERIFY_WITH_TIMEOUT(!StandInFiles::calls(workCopy(tree)).isEmpty(), 20000);
    script = StandInFiles::calls(workCopy(tree)).first().value(QStringLiteral("pid")).toInteger();
    QTRY_VERIFY_WITH_TIMEOUT(liveProcessGroups().keys(script).size() >= 2, 20000);

    ::kill(pid_t(toGroup ? -program : program), signal);
    QVERIFY(p.waitForFinished(20000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 128 + signal);
    QVERIFY2(err.contains(QLatin1String("gvdemo: stopped by SIG")), qPrintable(err));
    QTRY_VERIFY_WITH_TIMEOUT(liveProcessGroups().keys(script).isEmpty(), 5000);
}

// README command 1: the example's main script builds the project and prints the static metrics
// of the sources its steps compile, computed by Metrics.pl for real.
void TestGvdemo::metricsOfTheExample()
{
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"), exampleDir() + QStringLiteral("/main.gvs"),
                          exampleProject()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY(r.out.contains(QLatin1String("\nDone\n")));
    QVERIFY2(r.out.contains(QLatin1String("gvdemo: metrics of Demo: 2 of 2 files computed\n")), qPrintable(r.out));
    // calc.c: 14 source lines, 3 statements and a V(g) sum of 2 over its two functions.
    static const QRegularExpression calc(QStringLiteral("^  calc\\.c +14 +\\d+ +[\\d.]+ +3 +2$"),
                                         QRegularExpression::MultilineOption);
    QVERIFY2(r.out.contains(calc), qPrintable(r.out));
    QVERIFY(r.out.contains(QRegularExpression(QStringLiteral("^  test_calc\\.c +\\d+ "), QRegularExpression::MultilineOption)));
    for (const char* unit : {"calc.c:4 calc_add", "calc.c:13 calc_mul", "test_calc.c:"})
        QVERIFY2(r.out.contains(QLatin1String("\n  ") + QLatin1String(unit)), unit);
    QVERIFY(r.out.contains(QRegularExpression(QStringLiteral("^  calc\\.c:4 calc_add +1 +2 +0 +0 +0$"),
                                              QRegularExpression::MultilineOption)));
    const QString work = workCopy(exampleProject());
    // The metric files lie in the work copy; nothing of the run is left beside them.
    QCOMPARE(QDir(work + QStringLiteral("/metrics")).entryList({QStringLiteral("*.met")}).size(), 2);
    QCOMPARE(QDir(work).entryList({QStringLiteral("environment_node*"), QStringLiteral("intermediates_files*")}),
             QStringList());
}

void TestGvdemo::metricsThatFail_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QByteArray missing = R"({"Compile": {"compile": {"sources": ["src/calc.c", "src/missing.c"]}}})";
    QTest::newRow("a source that cannot be read") << missing << QByteArray("metrics\n") << 1
                                                  << "gvdemo: metrics of Demo: 1 of 2 files computed, at least one";
    QTest::newRow("no sources") << QByteArray() << QByteArray("metrics Demo.Tests\n") << 2
                                << "Demo.Tests has no source files";
    QTest::newRow("no such node") << QByteArray() << QByteArray("metrics Nope\n") << 2 << "no node Nope in the tree";
    QTest::newRow("two paths") << QByteArray() << QByteArray("metrics Demo Demo\n") << 2
                               << "metrics takes 0 to 1 argument(s)";
}

void TestGvdemo::metricsThatFail()
{
    QFETCH(QByteArray, control);
    QFETCH(QByteArray, script);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QStringList args{QStringLiteral("--batch"), QStringLiteral("--script"), writeFile(QStringLiteral("m.gvs"), script)};
    if (!control.isEmpty())
        args << QStringLiteral("--control") << writeFile(QStringLiteral("control.json"), control);
    const Run r = gvdemo(args << exampleProject());
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2((r.out + r.err).contains(message), qPrintable(r.out + r.err));
}

void TestGvdemo::theCalcExample_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("appStatus");
    QTest::addColumn<QString>("verdictLine");
    QTest::addColumn<QString>("unitLine");
    QTest::newRow("main") << "main.gvs" << 0 << 0 << "PASS add: 4 of 4 checks passed" << "calc_add.small: ok";
    // The unit test of the library finds the bug too.
    QTest::newRow("bug") << "bug.gvs" << 1 << 6 << "FAIL calc_add(2, 3) = 6, expected 5"
                         << "calc_add.small: failed; r expected 5, obtained 6";
}

// Compiled, archived, linked and run for real; the verdict comes from the program's exit.
void TestGvdemo::theCalcExample()
{
    QFETCH(QString, script);
    QFETCH(int, exitCode);
    QFETCH(int, appStatus);
    QFETCH(QString, verdictLine);
    QFETCH(QString, unitLine);
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"), calcExampleDir() + QLatin1Char('/') + script,
                          calcExampleDir() + QStringLiteral("/calc.gvp")});
    const QString all = r.out + r.err;
    QVERIFY2(r.exitCode == exitCode, qPrintable(all));
    QCOMPARE(status(r, QStringLiteral("Demo.Calc")), 0);
    QCOMPARE(status(r, QStringLiteral("Demo.CalcTest")), appStatus);
    QCOMPARE(status(r, QStringLiteral("Demo")), appStatus);
    QVERIFY2(all.contains(verdictLine), qPrintable(all));
    // The unit test ran its script against the library, through the link.
    QCOMPARE(status(r, QStringLiteral("Demo.CalcUnit")), appStatus);
    QVERIFY2(all.contains(unitLine), qPrintable(all));
    // The external command listed the library's symbols before the link.
    QVERIFY(all.contains(QLatin1String(" T calc_add\n")));
    QCOMPARE(all.contains(QLatin1String("\nDone\n")), appStatus == 0);
    const QString work = _dir->filePath(QStringLiteral("gvdemo-gvtest/calc"));
    QVERIFY(QFileInfo::exists(work + QStringLiteral("/HostDemo/Calc.a")));
    QVERIFY(QFileInfo(work + QStringLiteral("/HostDemo/CalcTest")).isExecutable());
    QVERIFY(QFileInfo::exists(work + QStringLiteral("/HostDemo/CalcTest.zrd")));
    QVERIFY(QFileInfo::exists(work + QStringLiteral("/HostDemo/CalcUnit.zrd")));
    QVERIFY(!QFileInfo::exists(calcExampleDir() + QStringLiteral("/HostDemo")));
    if (script != QLatin1String("main.gvs"))
        return;
    // README command 1 ends with the instrumented run: the coverage and trace viewers followed
    // it, and their result files hold the records of the test.
    const QString dir = work + QStringLiteral("/HostDemo/");
    for (const QString& line :
         {QStringLiteral("gvdemo: viewer Covview window 1\n      setFiles %1test_calc.zcs,%1calc.zcs | %1CalcTest.zcr 0\n"),
          QStringLiteral("gvdemo: viewer Tracer window 1\n      setNode 0 calc.Demo.CalcTest\n      setFiles "
                         "%1test_calc.zsf,%1calc.zsf | %1CalcTest.zdf 2\n      setMode 2\n"),
          QStringLiteral("      ZDF %1CalcTest.zdf\n"), QStringLiteral("      ZRT %1CalcTest.zrt\n")})
        QVERIFY2(all.contains(line.arg(dir)), qPrintable(line.arg(dir) + all.right(3000)));
    for (const char* result : {"CalcTest.zcr", "CalcTest.zdf"})
        QVERIFY2(all.contains(QRegularExpression(QStringLiteral("      result %1%2: [1-9]\\d* lines\n")
                                                       .arg(QRegularExpression::escape(dir), QLatin1String(result)))),
                 result);
    QFile coverage(dir + QStringLiteral("CalcTest.zcr"));
    QVERIFY(coverage.open(QIODevice::ReadOnly));
    const QByteArray hits = coverage.readAll();
    QVERIFY2(hits.contains("\nFT main\n") && hits.contains("\nFT calc_add\n"), hits.constData());
    // The run's output ends with the end-of-test line. (Its split copy, kxlendtest.txt, is a
    // name every node of the directory shares: CalcUnit's run, after CalcTest's, removes it.)
    QFile output(dir + QStringLiteral("CalcTest.zrt"));
    QVERIFY(output.open(QIODevice::ReadOnly));
    QVERIFY(output.readAll().contains("\nt end "));
}

// The README's control: one expected value of the unit test changed, the main command fails
// and names the test; the application's test still passes.
void TestGvdemo::unitTestWithAWrongExpectedValue()
{
    const QString copy = _dir->filePath(QStringLiteral("wrong/calc"));
    QVERIFY(QDir().mkpath(copy + QStringLiteral("/src")));
    QVERIFY(QDir().mkpath(copy + QStringLiteral("/tests")));
    for (const char* file : {"calc.gvp", "calc.inf", "main.gvs", "src/calc.c", "src/calc.h", "src/test_calc.c"})
        QVERIFY(QFile::copy(calcExampleDir() + QLatin1Char('/') + QLatin1String(file), copy + QLatin1Char('/') + QLatin1String(file)));
    QByteArray zut = contents(calcExampleDir() + QStringLiteral("/tests/calc.zut"));
    QCOMPARE(zut.count("EXPECTED 5\n"), 1);
    zut.replace("EXPECTED 5\n", "EXPECTED 6\n");
    writeFile(QStringLiteral("wrong/calc/tests/calc.zut"), zut);
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"), copy + QStringLiteral("/main.gvs"),
                          copy + QStringLiteral("/calc.gvp")});
    const QString all = r.out + r.err;
    QVERIFY2(r.exitCode == 1, qPrintable(all));
    QCOMPARE(status(r, QStringLiteral("Demo.CalcTest")), 0);
    QCOMPARE(status(r, QStringLiteral("Demo.CalcUnit")), 6);
    QCOMPARE(status(r, QStringLiteral("Demo")), 6);
    QVERIFY2(all.contains(QLatin1String("calc_add.small: failed; r expected 6, obtained 5")), qPrintable(all));
    QVERIFY(all.contains(QLatin1String("calc_mul.twice: ok")));
}

// The README's system-testing example: the script analysed, the API compiled and each tester
// built by gcc with the API object, both run on this machine, meeting at their rendezvous; one
// verdict. With one expected value changed, the client's call fails the verdict, the server
// still passes and is released.
void TestGvdemo::theSystemExample_data()
{
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("nodeStatus");
    QTest::addColumn<QString>("clientLine");
    QTest::newRow("as shipped") << QByteArray() << 0 << 0 << "client#0 ok order_price(3, 4) == 12 = 12 (expected 12)";
    QTest::newRow("wrong expected value") << QByteArray("13") << 1 << 6
                                          << "client#0 FAILED order_price(3, 4) == 13 = 12 (expected 13)";
}

void TestGvdemo::theSystemExample()
{
    QFETCH(QByteArray, expected);
    QFETCH(int, exitCode);
    QFETCH(int, nodeStatus);
    QFETCH(QString, clientLine);
    const QString example = QStringLiteral(GRAVIK_SOURCE_DIR "/examples/system");
    QString project = example + QStringLiteral("/system.gvp");
    if (!expected.isEmpty()) {
        const QString copy = _dir->filePath(QStringLiteral("wrong/system"));
        for (const char* dir : {"api", "tests"})
            QVERIFY(QDir().mkpath(copy + QLatin1Char('/') + QLatin1String(dir)));
        for (const char* file : {"system.gvp", "system.inf", "api/order.c", "api/order.h"})
            QVERIFY(QFile::copy(example + QLatin1Char('/') + QLatin1String(file), copy + QLatin1Char('/') + QLatin1String(file)));
        QByteArray zsy = contents(example + QStringLiteral("/tests/order.zsy"));
        QCOMPARE(zsy.count("== 12\n"), 1);
        writeFile(QStringLiteral("wrong/system/tests/order.zsy"), zsy.replace("== 12\n", "== " + expected + '\n'));
        project = copy + QStringLiteral("/system.gvp");
    }
    const Run r = gvdemo({QStringLiteral("--batch"), project});
    const QString all = r.out + r.err;
    QVERIFY2(r.exitCode == exitCode, qPrintable(all));
    QCOMPARE(status(r, QStringLiteral("Meet")), nodeStatus);
    QCOMPARE(status(r, QStringLiteral("Meet.order.zsy.client")), 0);
    QCOMPARE(status(r, QStringLiteral("Meet.order.zsy.server")), 0);
    QVERIFY2(all.contains(QStringLiteral("SystemTest.pl: 2 occurrences, verdict %1\n").arg(nodeStatus ? "failed" : "ok")),
             qPrintable(all));
    const QString dir = _dir->filePath(QStringLiteral("gvdemo-gvtest/system/HostDemo/"));
    // The analysis ran before the testers, and each tester was linked with the API object that
    // its source child compiled.
    QVERIFY(QFileInfo::exists(_dir->filePath(QStringLiteral("gvdemo-gvtest/system/order.zsg"))));
    for (const char* tester : {"client", "server"}) {
        const QString name = QLatin1String(tester);
        QVERIFY2(all.contains(QStringLiteral("gcc -o %1%2 %1%2.c %1order.o\n").arg(dir, name)), qPrintable(all));
        QVERIFY(QFileInfo(dir + name).isExecutable());
        QVERIFY2(all.contains(QStringLiteral("      ZDF %1Meet.zdf\n").arg(dir)), qPrintable(all));
    }
    QVERIFY2(all.indexOf(QLatin1String("order.zsg")) < all.indexOf(QLatin1String("gcc -o ")), qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("      DUM %1Meet.zdf\n").arg(dir)));
    const QByteArray trace = contents(dir + QStringLiteral("Meet.zdf"));
    QVERIFY2(trace.contains(clientLine.toUtf8() + '\n'), trace.constData());
    QVERIFY2(trace.contains("RDV ready 2\n") && trace.contains("END server#1 ok\n"), trace.constData());
    QCOMPARE(trace.contains("END client#0 ok\n"), nodeStatus == 0);
    QVERIFY(!QFileInfo::exists(example + QStringLiteral("/HostDemo")));
}

// The system example with its server row deactivated and the rendezvous counts generated: the
// server is not deployed, as the count leaves it out; the client meets alone and passes.
void TestGvdemo::theSystemExampleWithADeactivatedRow()
{
    const QString example = QStringLiteral(GRAVIK_SOURCE_DIR "/examples/system");
    const QString copy = _dir->filePath(QStringLiteral("off/system"));
    for (const char* dir : {"api", "tests"})
        QVERIFY(QDir().mkpath(copy + QLatin1Char('/') + QLatin1String(dir)));
    for (const char* file : {"system.inf", "api/order.c", "api/order.h", "tests/order.zsy"})
        QVERIFY(QFile::copy(example + QLatin1Char('/') + QLatin1String(file), copy + QLatin1Char('/') + QLatin1String(file)));
    QByteArray gvp = contents(example + QStringLiteral("/system.gvp"));
    const QByteArray noCase = "<cas_selection>\n                      </cas_selection>";
    QCOMPARE(gvp.count(noCase), 2);
    gvp.replace(noCase, "<cas_selection>\n<cas>order</cas>\n</cas_selection>");
    gvp.replace("autogenerate=\"false\"", "autogenerate=\"true\"");
    gvp.replace("isActivated=\"true\" vtNodeName=\"server\"", "isActivated=\"false\" vtNodeName=\"server\"");
    writeFile(QStringLiteral("off/system/system.gvp"), gvp);
    const Run r = gvdemo({QStringLiteral("--batch"), copy + QStringLiteral("/system.gvp")});
    const QString all = r.out + r.err;
    QVERIFY2(r.exitCode == 0, qPrintable(all));
    QVERIFY2(all.contains(QLatin1String("SystemTest.pl: 1 occurrences, verdict ok\n")), qPrintable(all));
    const QByteArray trace = contents(_dir->filePath(QStringLiteral("gvdemo-gvtest/system/HostDemo/Meet.zdf")));
    QVERIFY2(trace.contains("RDV ready 1\n") && trace.contains("END client#0 ok\n"), trace.constData());
    QVERIFY2(!trace.contains("server#"), trace.constData());
}

void TestGvdemo::objectAndJavaExamples_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("caseLine");
    const QString objects = QStringLiteral("objects/counter.gvp");
    const QString java = QStringLiteral("java/calc.gvp");
    QTest::newRow("objects main") << objects << "main.gvs" << "CounterTest" << 0 << "counter.from_three: ok";
    QTest::newRow("objects bug") << objects << "bug.gvs" << "CounterTest" << 1
                                 << "counter.from_three: failed (post-condition of Counter::increment broken: "
                                    "self.value() > 0 (";
    QTest::newRow("java main") << java << "main.gvs" << "CalcJava" << 0 << "CalcTest.testAdd: ok";
    QTest::newRow("java bug") << java << "bug.gvs" << "CalcJava" << 1
                              << "CalcTest.testAdd: failed (add(2, 3) expected 5, obtained 6)";
}

// The README's commands of the object-testing and Java-testing examples, with the real g++,
// javac and java: the shipped example passes; its control fails and names the case.
void TestGvdemo::objectAndJavaExamples()
{
    QFETCH(QString, example);
    QFETCH(QString, script);
    QFETCH(QString, node);
    QFETCH(int, exitCode);
    QFETCH(QString, caseLine);
    if (example.startsWith(QLatin1String("java/")) && QStandardPaths::findExecutable(QStringLiteral("javac")).isEmpty())
        QSKIP("no javac");
    const QString project = QStringLiteral(GRAVIK_SOURCE_DIR "/examples/") + example;
    const QString folder = QFileInfo(project).absolutePath();
    const Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"), folder + QLatin1Char('/') + script, project},
                         180000);
    const QString all = r.out + r.err;
    QVERIFY2(r.exitCode == exitCode, qPrintable(all));
    QCOMPARE(status(r, node), exitCode == 0 ? 0 : 6);
    QVERIFY2(all.contains(caseLine), qPrintable(all));
    // The work copy holds the report; the shipped folder stays as it was.
    QVERIFY2(all.contains(QRegularExpression(QStringLiteral("\n      ZRD \\S+/%1\\.zrd\n").arg(node))), qPrintable(all));
    for (const char* intdir : {"HostCpp", "HostJava"})
        QVERIFY(!QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(intdir)));
}

void TestGvdemo::cleanLeavesNoOutput_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("built"); // a few of the files the build makes
    QTest::newRow("calc") << "calc" << "Demo"
                          << QStringList{"CalcTest", "Calc.a", "ut/calc/gravik_harness", "ut/calc/gravik_harness.c"};
    QTest::newRow("system") << "system" << "Meet"
                            << QStringList{"client", "client.c", "server.c", "Meet.zri", "Meet.ztc", "Meet.zdf"};
}

// Built for real, then cleaned: every file the node's scripts made goes, the programs, the
// harness and the system run's generated sources and results included.
void TestGvdemo::cleanLeavesNoOutput()
{
    QFETCH(QString, example);
    QFETCH(QString, node);
    QFETCH(QStringList, built);
    const QString project = QStringLiteral(GRAVIK_SOURCE_DIR "/examples/%1/%1.gvp").arg(example);
    const QString dir = _dir->filePath(QStringLiteral("gvdemo-gvtest/%1/HostDemo").arg(example));
    const auto files = [&dir]() {
        QStringList out;
        for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            out << QDir(dir).relativeFilePath(it.next());
        return out;
    };
    const QString build = writeFile(example + QStringLiteral("-build.gvs"), "build " + node.toUtf8() + '\n');
    Run r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"), build, project});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const QStringList made = files();
    for (const QString& f : built)
        QVERIFY2(made.contains(f), qPrintable(f + QLatin1String(" not in ") + made.join(' ')));

    const QString clean = writeFile(example + QStringLiteral("-clean.gvs"),
                                    "build " + node.toUtf8() + "\nclean " + node.toUtf8() + '\n');
    r = gvdemo({QStringLiteral("--batch"), QStringLiteral("--script"), clean, project});
    QVERIFY2((r.out + r.err).contains(node + QStringLiteral(": Cleaning...")), qPrintable(r.out + r.err));
    QCOMPARE(files(), QStringList());
}

QTEST_GUILESS_MAIN(TestGvdemo)
#include "host_gvdemo.moc"
