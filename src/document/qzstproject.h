#ifndef QZSTPROJECT_H
#define QZSTPROJECT_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzstfolder.h"
#include "qzstnodecontainer.h"

#include <QMap>
#include <QPointer>

#include <QString>

// The project: the top of a project tree (it has no parent) and the file it is stored in. Its
// root configurations, one per configuration name, hold the built-in defaults and end every
// inheritance chain: the project's own configuration of a name reads from the root one.
class QZStFile;

class GRAVIK_EXPORT QZStProject : public QZStNodeContainer
{
    Q_OBJECT
public:
    // A new project named `name` whose file is `fileName` in `directory`.
    QZStProject(const QString& name, const QString& directory = QString(), const QString& fileName = QString());
    ~QZStProject() override;

    // True when the library runs without a user interface; set by the host.
    static bool modeBatch() { return _modeBatch; }
    static void setModeBatch(bool batch) { _modeBatch = batch; }

    // The absolute directory of the project file, without the file name.
    const QZStAttribute<QString>& directoryAttribute() const { return _directory; }
    void setDirectory(const QString& directory) { _directory = directory; }
    // The project file's name with its extension.
    const QZStAttribute<QString>& fileNameAttribute() const { return _fileName; }
    void setFileName(const QString& fileName) { _fileName = fileName; }
    // The directory, the platform separator, then the file name.
    QString path() const;

    // The root configuration of that name, or null.
    QZStConfiguration* rootConfiguration(const QString& name) const { return _rootConfigurations.value(name); }
    QZStConfiguration* inheritConfiguration(const QZStConfiguration* c) override;
    // The node operations, refusing an existing name on add and a missing source on duplicate,
    // keeping the root configuration of the name in step (made and filled with init()).
    QZStConfiguration* addConfiguration(const QString& name);
    QZStConfiguration* dupConfiguration(const QString& from, const QString& to) override;
    void removeConfiguration(const QString& name);
    void settingsCommited() override;

    // The root folder of the project's object view, null before the view exists.
    QZStFolder* rootFolder() const { return _rootFolder; }
    void setRootFolder(QZStFolder* folder) { _rootFolder = folder; }
    // The entry of a project-relative path, added through the root folder when missing; null
    // without a root folder.
    QZStFile* addFile(const QString& key);
    // The entry of a path known to the project, or null.
    QZStFile* file(const QString& path);

    QStringList vcsItems() override;

protected:
    QZStAttribute<QString> _directory;
    QZStAttribute<QString> _fileName;
    QMap<QString, QZStConfiguration*> _rootConfigurations;
    QPointer<QZStFolder> _rootFolder;

private:
    static bool _modeBatch;
};

#endif
