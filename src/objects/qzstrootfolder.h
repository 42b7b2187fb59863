#ifndef QZSTROOTFOLDER_H
#define QZSTROOTFOLDER_H

#include "gravik_export.h"
#include "qzstfolder.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class QSaveFile;
class QZStATag;
class QZStFile;
class QZStProject;

// The top of a project's object view: a folder with the fixed sub-folders Scripts, Sources and
// Dependencies, read from and written to the project's object-information file (".inf"), and
// rebuilt on request from the project's file references. Its parent is its project, which owns
// it; it is no child of the project in the item tree.
//
// It keeps an index of its files by cleaned key, current as files are added, moved, removed,
// re-keyed and read, so that lookups by key answer at once what a depth-first scan would: the
// first such file in tree order.
class GRAVIK_EXPORT QZStRootFolder : public QZStFolder
{
    Q_OBJECT
public:
    explicit QZStRootFolder(QZStProject* project);
    ~QZStRootFolder() override;

    // The fixed folders, made where they belong when the view has none; never null.
    QZStFolder* scriptFolder();
    QZStFolder* sourceFolder();
    QZStFolder* dependencyFolder();

    // Replaces the view by the content of the file, when it can be read and is an
    // object-information file; otherwise the view stays as it was and the file is kept aside
    // at the first save over it.
    void open(const QString& path);
    // True once a file was read.
    bool isOpened() const { return _opened; }
    // Writes the view to the file through a temporary file; false, with the console message,
    // when it could not be written (the old file and the modified flags stay).
    bool save(const QString& path);
    // The same save in two steps, for a caller that writes another file with it:
    // writeInformation() writes the view into `file` (a QSaveFile on the object-information
    // path, opened here) and checks every byte reached its temporary file; commitInformation()
    // renames it over the old file (an unread file is kept aside first) and clears the view's
    // modified flags. Each gives the system's reason of a failure in `error`; after a failure
    // the old file stays.
    bool writeInformation(QSaveFile& file, QString* error);
    bool commitInformation(QSaveFile& file, QString* error);
    // Back to three empty fixed folders, when a file had been read.
    void close();
    // Reads the document element <objects>.
    void init(const QDomElement& element);
    // The whole file; the indent is not used.
    void write(QTextStream& stream, int indent) override;
    // Rebuilds the file list from the project's file references.
    void normalize();

    // The first file, in tree order, whose cleaned key is that of `key`, below `within` when it
    // is given.
    QZStFile* indexedFile(const QString& key, const QZStData* within) const;
    // The first function tag in tree order of qualified name `qualified` with one of the
    // qualifier bits `bits`; null when none. The function tags are indexed by qualified name
    // from the first call on, and the index kept in step as tags are made, renamed, moved and
    // deleted.
    QZStATag* function(const QString& qualified, int bits);

    // --- Overrides, in slot order ---

    QZStProject* rootProject() override;
    QZStData* root() override;
    QZStData* parent() const override;
    QMenu* popupMenu(QWidget* parent) override;

public slots:
    void clearDependency();
    // Asks, then normalize().
    void rebuildFromProject();

protected:
    void childAddEvent(QZStData* added) override;
    void childRemoveEvent(QZStData* removed) override;

private:
    friend class QZStFile;

    void initGlobal();
    // Puts the file under its current key, leaving the key it had before.
    void indexFile(QZStFile* file);
    friend class QZStAFunctionTag;
    void indexFunction(QZStData* tag, const QString& name);
    void indexTree(QZStData* top);
    void unindexTree(const QZStData* top);
    void clearIndex();
    // Empties the view without keeping the index in step one object at a time.
    void deleteAll();
    // The modified flags of the view, cleared once it matches its file.
    void clearModifiedFlags();
    // The console line of a file that was not read, and the file noted to be kept aside.
    void readFailed(const QString& path);

    bool _opened = false;
    QPointer<QZStProject> _project;
    // An existing file that open() could not read, kept aside before the first save over it.
    QString _unreadPath;
    // The files by cleaned key, held as items: a file that leaves is compared while it is
    // destroyed.
    QHash<QString, QList<QZStData*>> _byKey;
    QHash<const QZStData*, QString> _keyOf;
    bool _bulk = false;
    // The function tags by qualified name, once function() was first asked.
    bool _functionsKnown = false;
    QHash<QString, QList<QZStData*>> _functions;
    QHash<const QZStData*, QString> _functionNameOf;
};

#endif
