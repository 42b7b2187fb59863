#ifndef DEMORUNNER_H
#define DEMORUNNER_H

#include <QList>
#include <QLockFile>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace DemoScript {
struct Command;
}
class DemoStudio;
class QZStData;
class QZStNode;
class QZStProject;

// The demo program after start-up: the work copy, the project opened from it, the script's
// commands and the summary.
class DemoRunner
{
public:
    struct Options
    {
        bool batch = false;
        // The project is built where it lies: no work copy.
        bool inPlace = false;
        QString perl;
        QString control;
        QString script;
        QString project;
    };

    // Exit codes of the program.
    enum Exit { Success = 0, RunFailed = 1, Usage = 2 };

    explicit DemoRunner(const Options& options);
    ~DemoRunner();

    // Everything after the start of the library with `studio`; returns the exit code.
    int run(DemoStudio* studio);

private:
    struct Chain
    {
        QPointer<QZStNode> node;
        bool finished = false;
    };

    bool prepareWorkCopy(QString& error);
    bool prepareInPlace(QString& error);
    bool lockFolder(const QString& lockFile, const QString& folder, QString& error);
    bool openProject(QString& error);
    bool runCommand(const DemoScript::Command& c, QString& error);
    bool startChain(const DemoScript::Command& c, QZStNode* node, QString& error);
    void waitForChains(double seconds = -1);
    bool anyChainRunning() const;
    bool addSteps(int count, QZStData* parent, QString& error);
    bool setValue(QZStNode* node, const QString& key, const QString& value, QString& error);
    bool moveByDrop(QZStData* item, QZStData* onto, QString& error);
    bool save(const QString& file, QString& error);
    bool metrics(const QString& path, QString& error);
    QZStData* find(const QString& path, QString& error) const;
    QZStNode* findNode(const QString& path, QString& error) const;
    void printTree() const;
    void printSummary() const;
    void printViewers() const;
    void followersCatchUp() const;

    Options _options;
    QString _startDir;
    QString _workDir;
    // Held for the whole run: no second run builds in the same folder.
    std::unique_ptr<QLockFile> _lock;
    DemoStudio* _studio = nullptr;
    QZStProject* _project = nullptr;
    QList<Chain*> _chains;
    QPointer<QZStNode> _lastChainNode;
    // The last chain command was a build that found its node up to date.
    bool _lastChainUpToDate = false;
    bool _chainRefused = false;   // a build or execution command was refused
    bool _hadChain = false;
    // A metrics command did not compute every file.
    bool _metricsFailed = false;
};

#endif
