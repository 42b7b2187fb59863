#ifndef QZSTPROJECT_H
#define QZSTPROJECT_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzstdata.h"

#include <QString>

// The project: the top of a project tree (it has no parent) and the file it is stored in.
class GRAVIK_EXPORT QZStProject : public QZStData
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

    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;

protected:
    QZStAttribute<QString> _directory;
    QZStAttribute<QString> _fileName;

private:
    static bool _modeBatch;
};

#endif
