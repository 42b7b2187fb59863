#ifndef QZSTOBJECTMANAGER_H
#define QZSTOBJECTMANAGER_H

#include "qzstdatalistview.h"

#include <QList>
#include <QPointer>
#include <QString>

class QZStATag;
class QZStFile;
class QZStFolder;
class QZStProject;
class QZStRootFolder;

// The Asset Browser: a project's source files and their tags, By File (0), By Object (1) or By
// Directory (2). Sub-projects follow the project as further top-level entries.
class GRAVIK_EXPORT QZStObjectManager : public QZStDataListView
{
    Q_OBJECT
public:
    // The record of the By Directory builder: the file's path, shortened step by step.
    struct TempFileEntry
    {
        QString path;
        QZStFile* file = nullptr;
    };

    explicit QZStObjectManager(QWidget* parent = nullptr);
    ~QZStObjectManager() override;
    // The view's own handling of model changes stays beside the signal of the same name.
    using QTreeView::dataChanged;

    void setProject(QZStProject* project);
    QZStProject* project() const;

    // The object of the selected visible data row when it is a tag (a folder); else null.
    QZStATag* selectedTag() const;
    QZStFolder* selectedFolder() const;

    // Every object below `root`, depth first, of `className` that stands at the top of its file.
    static QList<QZStData*> listObject(QZStData* root, const char* className);

    void generatePackage(QTreeWidgetItem* parent, QList<TempFileEntry>& entries);
    static void removeCommonDirs(QList<TempFileEntry>& entries);
    static QString extractDirectory(const QString& path);
    static QString extractRoot(const QString& path);
    static QString extractPath(const QString& path);

public slots:
    void sortModified(int arrangement);
    void sortAlpha();
    void sortByType();
    void sortByFile();
    void startTaggingInformation();
    void stopTaggingInformation();
    void clearDependencies();
    void rebuild();

protected slots:
    void addNodeViewItem(QZStData* object);
    void removeNodeViewItem(QZStData* object);
    void refresh();
    void addFolder();
    void addFiles();
    void tagStarted();

private slots:
    void selectChanged(QTreeWidgetItem* item);

signals:
    void dataChanged(QZStData* data);
    void extSortModified(int arrangement);
    void processStarted();
    void processTerminated();

private:
    void connectProject(QZStProject* project);
    void disconnectProject(QZStProject* project);
    // The sub-projects in depth-first child order (with or without a root folder).
    QList<QZStProject*> subProjects() const;
    // The project and then its sub-projects that have a root folder.
    QList<QZStProject*> shownProjects() const;
    static void disconnectTagging(QZStRootFolder* root);
    // Leaves the root folder's analysis signals to this view alone: its start empties the view,
    // its end runs `rebuild`.
    void followTagging(QZStRootFolder* root, void (QZStObjectManager::*rebuild)());
    // Clears the view and reports the arrangement; false when there is nothing to show.
    bool beginArrangement(int arrangement);
    QTreeWidgetItem* makeProjectItem(QZStProject* project, QTreeWidgetItem* after);
    QTreeWidgetItem* dataItemOf(QZStData* object) const;
    void buildObjectFolders(QZStProject* project, QTreeWidgetItem* projectItem);

    QPointer<QZStProject> _project;
};

#endif
