#ifndef STANDINFILES_H
#define STANDINFILES_H

#include <QJsonObject>
#include <QObject>
#include <QTemporaryDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QZStNode;
class QZStProject;
class TestStudio;

// The files of the stand-in installation scripts in a project directory: the control file they
// obey ("standin-control.json") and the calls they record ("standin-calls.jsonl").
namespace StandInFiles {

// Writes `control` (node name or "*" to its behaviour); false when the file cannot be written.
bool writeControl(const QString& projectDir, const QJsonObject& control);
// Every recorded call, oldest first; empty when no script ran.
QList<QJsonObject> calls(const QString& projectDir);
// The node name of every call.
QStringList calledNodes(const QString& projectDir);
// "Script:node" of every call, e.g. "Step:A".
QStringList calledScripts(const QString& projectDir);

} // namespace StandInFiles

// Base of the test classes that build and run nodes of a real project with the stand-in
// scripts: a test host, a temporary directory and in it a project with the configuration
// "Debug". Test functions call openProject() in init() and closeProject() in cleanup().
class StandInProjectTest : public QObject
{
protected:
    StandInProjectTest();
    ~StandInProjectTest() override;

    // The project lives in `subdir` of the temporary directory (made here), or in the
    // directory itself; _projectDir is its canonical path.
    void openProject(const QString& subdir = QString());
    // Deletes the project, ends every child process, gives up the host and restores the
    // current directory.
    void closeProject();

    void writeControl(const QJsonObject& control);
    QList<QJsonObject> calls() const { return StandInFiles::calls(_projectDir); }
    QStringList calledNodes() const { return StandInFiles::calledNodes(_projectDir); }
    QStringList calledScripts() const { return StandInFiles::calledScripts(_projectDir); }
    // Builds `n` and waits until its chain has ended.
    // Builds the node and waits for the end of its chain (real compilers on a loaded machine may
    // need a longer wait).
    void buildAndWait(QZStNode* n, int timeoutMs = 10000);

    std::unique_ptr<TestStudio> _studio;
    std::unique_ptr<QTemporaryDir> _dir;
    QString _projectDir;
    QZStProject* _project = nullptr;
    QString _startDir;
};

#endif
