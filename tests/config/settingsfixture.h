#ifndef SETTINGSFIXTURE_H
#define SETTINGSFIXTURE_H

// The world of the settings tests: a test host over the installation (its settings description
// and its packages, with the packages of the test fixtures after them), and projects made in
// temporary directories.

#include "qzstconfiguration.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

inline QString installationDir() { return QStringLiteral(GRAVIK_INSTALLATION_DIR); }
inline QString fixtureTargetsDir() { return QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/installation/fixtures/targets"); }
inline QString settingsFile() { return installationDir() + QStringLiteral("/Common/lib/gravikprojectsettings.properties"); }

// Starts and stops the library the way a host does.
class SettingsWorld
{
public:
    // The installed packages: those of `directories` (the installation's and the fixtures' by
    // default), none when `directories` names an empty folder.
    void start(const QStringList& directories = {installationDir() + QStringLiteral("/targets"), fixtureTargetsDir()})
    {
        QZStData::initialize(&host, nullptr);
        host.rootDirectory = installationDir();
        QZStProjectPref* prefs = QZStData::preferences();
        prefs->setUseDefaultTspDir(false);
        prefs->setTspDirList(directories);
        prefs->setUseRelativePath(false);
        QZStConfiguration::initialize(&host, nullptr);
        QZStTargetPackage::initialize(&host, nullptr);
    }
    void stop()
    {
        QZStTargetPackage::terminate(&host, nullptr);
        QZStConfiguration::terminate(&host, nullptr);
        QZStProjectPref* prefs = QZStData::preferences();
        prefs->setUseDefaultTspDir(true);
        prefs->setUseRelativePath(false);
    }
    // The installed package of that NAME, or null.
    static QZStTargetPackage* package(const QString& name)
    {
        if (QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages())
            for (QZStTargetPackage* tsp : *list)
                if (tsp->name == name)
                    return tsp;
        return nullptr;
    }

    TestStudio host;
};

// A project "P" in a temporary directory holding the given configurations, the first current.
struct TempProject
{
    QTemporaryDir dir;
    std::unique_ptr<QZStProject> project;

    explicit TempProject(const QStringList& configurations)
    {
        project = std::make_unique<QZStProject>();
        project->create(QDir(dir.path()).canonicalPath() + QStringLiteral("/P.gvp"));
        for (const QString& name : configurations)
            project->addConfiguration(name);
        if (!configurations.isEmpty())
            project->setCurrentConfiguration(configurations.first());
        project->setModified(false);
    }
    QString path() const { return QDir(dir.path()).canonicalPath(); }
};

// A settings description of `text` in Common/lib of a folder of its own, for a host's root.
struct DescriptionRoot
{
    QTemporaryDir dir;
    explicit DescriptionRoot(const QByteArray& text)
    {
        QDir(dir.path()).mkpath(QStringLiteral("Common/lib"));
        QFile f(dir.path() + QStringLiteral("/Common/lib/gravikprojectsettings.properties"));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
    QString path() const { return dir.path(); }
};

#endif
