#ifndef QZSTCLUSTERSELECTOR_H
#define QZSTCLUSTERSELECTOR_H

#include "gravik_export.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>

class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QZPathBox;
class QZStTestedTag;

// The "Test boundaries" widget: the tested items on the left and, for the current item, the
// files its test simulates (ticked), integrates or adds (unticked) and, for C and Ada, the
// further files compiled with it (lower box). Each item starts from the files its analysis
// names and keeps the user's choices until they are read back.
//
// Calling order: construct; set clusterMode if wanted; setItems() or append(); initialState();
// let the user edit; save(); read the three lists of each item; clear() before filling it again.
class GRAVIK_EXPORT QZStClusterSelector : public QWidget
{
    Q_OBJECT
public:
    // language: 1 C, 2 C++, 4 Ada, 8 Java; C and Ada get the lower box.
    QZStClusterSelector(int language, QWidget* parent = nullptr, const char* name = nullptr);
    ~QZStClusterSelector() override;

    // All items share one set of boundaries; set before filling the widget.
    bool clusterMode = false;

    void setItems(const QList<QZStTestedTag*>& tags);
    void append(QZStTestedTag* tag);
    void initDependencies(QZStTestedTag* tag);
    void initialState();
    void commit(QZStTestedTag* tag);
    void save();
    void updateDependencies(QZStTestedTag* tag);
    QStringList simulatedFiles(QZStTestedTag* tag) const;
    QStringList additionalFiles(QZStTestedTag* tag) const;
    QStringList TUadditionalFiles(QZStTestedTag* tag) const;
    void clear();

    int language() const { return _language; }
    QZStTestedTag* current() const { return currentTag; }
    QLabel* label() const { return itemLabel; }
    QTreeWidget* listView() const { return itemListView; }
    QZPathBox* boundariesBox() const { return pathBox; }
    QZPathBox* additionalBox() const { return additionalPathBox; }
    QToolButton* moveUpButton() const { return _moveUpButton; }
    QToolButton* moveDownButton() const { return _moveDownButton; }
    // Whether the dependency cache holds an entry for the file.
    bool hasCachedDependencies(QZStTestedTag* file) const { return dependenciesMap.contains(file); }

protected slots:
    void currentItemChanged(QTreeWidgetItem* item);
    void moveup();
    void movedown();

private:
    void forgetFile(QObject* file);
    // The cache's keys by the object each one is, so that a deleted file leaves the cache.
    QHash<const QObject*, QZStTestedTag*> _cachedFiles;

    int _language;
    QStringList simulatedFilesList;
    QStringList additionalFilesList;
    QStringList TUadditionalFilesList;
    QZStTestedTag* currentTag = nullptr;
    QMap<QZStTestedTag*, QStringList> simulatedFilesMap;
    QMap<QZStTestedTag*, QStringList> additionalFilesMap;
    QMap<QZStTestedTag*, QStringList> dependenciesMap;
    QMap<QZStTestedTag*, QStringList> TUadditionalFilesMap;
    QLabel* itemLabel = nullptr;
    QTreeWidget* itemListView = nullptr;
    QZPathBox* pathBox = nullptr;
    QZPathBox* additionalPathBox = nullptr;
    QToolButton* _moveUpButton = nullptr;
    QToolButton* _moveDownButton = nullptr;
};

#endif
