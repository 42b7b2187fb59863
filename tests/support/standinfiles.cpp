#include "standinfiles.h"

#include "qzprocess.h"
#include "qzstdata.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

namespace StandInFiles {

bool writeControl(const QString& projectDir, const QJsonObject& control)
{
    QFile f(QDir(projectDir).filePath(QStringLiteral("standin-control.json")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = QJsonDocument(control).toJson();
    // A result of -1 or a short count from write() gives false.
    return f.write(text) == text.size();
}

QList<QJsonObject> calls(const QString& projectDir)
{
    QList<QJsonObject> out;
    QFile f(QDir(projectDir).filePath(QStringLiteral("standin-calls.jsonl")));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // Text such as "a\nb\n" splits into three pieces, the last one empty, hence the blank test. A
    // line that is no JSON object still adds an empty object, so it counts as a call.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

QStringList calledNodes(const QString& projectDir)
{
    QStringList out;
    for (const QJsonObject& c : calls(projectDir))
        out << c.value(QStringLiteral("node")).toString();
    return out;
}

QStringList calledScripts(const QString& projectDir)
{
    QStringList out;
    for (const QJsonObject& c : calls(projectDir))
        out << c.value(QStringLiteral("script")).toString() + QLatin1Char(':') + c.value(QStringLiteral("node")).toString();
    return out;
}

} // namespace StandInFiles

StandInProjectTest::StandInProjectTest() = default;

StandInProjectTest::~StandInProjectTest() = default;

void StandInProjectTest::openProject(const QString& subdir)
{
    _startDir = QDir::currentPath();
    _studio = std::make_unique<TestStudio>();
    QZStData::initialize(_studio.get(), nullptr);
    _dir = std::make_unique<QTemporaryDir>();
    // A failing QVERIFY leaves only this function; _project is then still null, which
    // closeProject() tolerates.
    QVERIFY(_dir->isValid());
    QString path = _dir->path();
    if (!subdir.isEmpty()) {
        path = _dir->filePath(subdir);
        QVERIFY(QDir().mkpath(path));
    }
    // canonicalPath() returns an empty string for a path that does not exist, so the directory
    // must be made before this.
    _projectDir = QDir(path).canonicalPath();
    _project = new QZStProject;
    _project->create(_projectDir + QStringLiteral("/Project.gvp"));
    _project->addConfiguration(QStringLiteral("Debug"));
    _project->setCurrentConfiguration(QStringLiteral("Debug"));
}

void StandInProjectTest::closeProject()
{
    // The project goes first, while the studio still exists; the studio is destroyed only after
    // initialize() has been given null in its place. _dir is kept, so the files stay until the
    // next openProject() or the end of the test object.
    delete _project;
    _project = nullptr;
    QZProcess::killAll();
    QZStData::initialize(nullptr, nullptr);
    _studio.reset();
    QDir::setCurrent(_startDir);
}

void StandInProjectTest::writeControl(const QJsonObject& control)
{
    QVERIFY(StandInFiles::writeControl(_projectDir, control));
}

void StandInProjectTest::buildAndWait(QZStNode* n, int timeoutMs)
{
    // The spy must be connected before build(), or a signal emitted during that call would be
    // missed.
    QSignalSpy finished(n, &QZStNode::buildExecuteFinished);
    n->build();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, timeoutMs);
    QVERIFY(!n->isInChain());
}
