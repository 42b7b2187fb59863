#ifndef OBJECTFILES_H
#define OBJECTFILES_H

#include "qzstfolder.h"
#include "teststudio.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QAction;
class QMenu;
class QZStData;
class QZStProject;

// Helpers of the object-view tests: the fixtures of tests/objects/fixtures, outlines of a view
// and of a menu, and the base of the test classes.
namespace ObjectFiles {

// The fixture as the library writes it for a project in `projectDir` with the installation at
// `installDir`: the fixtures name them @PROJECT_DIR@ and @INSTALL_DIR@.
QByteArray fixture(const QString& name, const QString& projectDir, const QString& installDir);
// The offset from UTC of a local time as the view file writes it after a stamp ("+09:00").
QString offsetText(const QDateTime& time);
// The items below `top` in tree order, two blanks a level: a folder as "name [filters]", a file
// by its key, a tag by its name.
QStringList outline(const QZStData* top);
// The texts of a menu's entries in order ("-" for a separator), each followed by "(off)" when
// it is disabled and "(on)" when it is checked.
QStringList menuEntries(const QMenu* menu);
QAction* menuEntry(const QMenu* menu, const QString& text);
// The outline of a new view: Scripts, Sources and Dependencies with their filters.
extern const QStringList kFixedFolders;
// A folder with its filters, added as the last child of `parent` as the user adds one.
QZStFolder* addFolder(const QString& name, const QString& filters, QZStData* parent);

} // namespace ObjectFiles

// For as long as it lives, an analysis of files counts as running.
class AnalysisRunning : public QZStFolder
{
public:
    AnalysisRunning();
    ~AnalysisRunning() override;

private:
    QObject _analysis;
};

// Base of the object-view test classes: the library started on a test host, and for each test
// function a new project in a temporary directory (created, nothing written).
class ObjectViewTest : public QObject
{
protected:
    ObjectViewTest();
    ~ObjectViewTest() override;

    // In initTestCase(); with `configurations` the settings description is loaded too.
    void startLibrary(bool configurations);
    // In cleanupTestCase().
    void stopLibrary();
    // In init(): the project file `fileName` in `subdir` of the temporary directory, or in the
    // directory itself; outside batch mode, with no notes and an empty console 1.
    void newProject(const QString& fileName = QStringLiteral("P.gvp"), const QString& subdir = QString());
    // In cleanup(): the dialogs left open closed, the project deleted, undo emptied.
    void dropProject();

    QString path(const QString& relative) const { return _projectDir + QLatin1Char('/') + relative; }
    // An empty file in the project directory (kept when it exists), with its directories.
    QString touch(const QString& relative);

    TestStudio _host;
    std::unique_ptr<QTemporaryDir> _dir;
    QString _projectDir;
    std::unique_ptr<QZStProject> _project;

private:
    bool _configurations = false;
};

#endif
