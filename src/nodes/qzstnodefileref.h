#ifndef QZSTNODEFILEREF_H
#define QZSTNODEFILEREF_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzstnode.h"

class QZProperty;
class QZRes;
class QZStFile;

// A node that stands for one file of the project by its key: a path relative to the node's
// directory ("./name", "../dir/name"), or an absolute path; it may hold project macros, which
// only absolutePath() expands. The node is named after the key's file name and cannot be
// renamed otherwise. Never executable; it holds only external-command nodes.
class GRAVIK_EXPORT QZStNodeFileRef : public QZStNode
{
    Q_OBJECT
public:
    // A new node named after the entry, with its key and absolute path.
    QZStNodeFileRef(QZStFile* file, const QPixmap& icon, QZStData* parent, QZStData* after);
    // Read from its <nodefile_ref> element: the <node> element, then the key. A key read
    // absolute is kept relative from then on.
    QZStNodeFileRef(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    // Read from a legacy resource-format project: the key is the group's string "key".
    QZStNodeFileRef(QZRes* resource, QZStData* parent, QZStData* after);

    Q_INVOKABLE QString fileKey() const { return _fileKey.value(); }
    // The absolute path of the file as last computed from the key; what the node keeps of its
    // file while it belongs to no project.
    QString fullPath() const { return _fullPath; }

    // The user edited the key: the node takes it, and so do the project's entry of the file it
    // named and every other reference to that entry.
    virtual void setFileKey(const QString& key);
    // Takes the key, renamed after its file name (the node is marked modified); the project's
    // entry is not touched.
    virtual void changeFileKey(const QString& key);
    // Takes `key`, a key of the same file for the project's new place, keeping `fullPath`, the
    // file's absolute path taken before the move.
    void relocateFileKey(const QString& key, const QString& fullPath);
    // Puts back a key saved before changeKeyToAbsoluteFilePath(): no rename, no modification.
    void restoreFileKey(const QString& key);
    // The entry of the node's file changed its key: the node follows without calling back.
    void referencedFileKeyChanged(QZStFile* file);

    // The key with its project macros expanded, resolved against the node's directory.
    Q_INVOKABLE QString absolutePath();
    // The key with its macros expanded, relative to the node's directory where it can be.
    QString relativePath();
    // The project's entry for the key; null without a project or entry.
    QZStFile* file();
    // Everything after the first "." of the key's file name, upper-cased.
    QString fileType() const;
    // 0 none, 1 C, 2 C++, 4 Ada, 8 Java, by the key's extension.
    int languageType() const;
    void changeKeyToAbsoluteFilePath();
    void changeKeyToRelativeFilePath();

    // Re-parenting, for callers outside the node: without a project the key is the absolute
    // path; in a new place it is made relative to it.
    virtual void addedInto();
    virtual void parentRemoved(QZStData* parent);
    virtual void parentAdded(QZStData* parent);

    void init(const QDomElement& element, int version);
    void init(QZRes* resource);
    void write(QTextStream& stream, int indent) override;

    // External-command nodes become children; a file reference becomes the next sibling.
    void addChild(QZStData* child, QZStData* after) override;
    void remove() override;
    QZPropertyGroup* propertyGroup() override;
    bool acceptDrop(QZStData* data) const override;
    // The drag carries the absolute path as key.
    QMimeData* dragObject(bool copy, QWidget* source) override;
    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;
    bool isNodeExecutable() override;
    // True when the node part says so, when no output was recorded, or when an output is older
    // than the file or one of its dependencies. Every path is resolved against the node's
    // directory, the key with its macros expanded.
    bool mustRebuilt() override;
    // The prerequisites that a dependency file in make's format names for its first target.
    static QStringList dependencyFileInputs(const QByteArray& text);
    // Those of the dependency file at `path` as absolute paths (relative ones taken from `dir`);
    // a settled file read before and unchanged since is not read again.
    static QStringList dependencyFileInputsOf(const QString& path, const QString& dir);

public slots:
    // Opens the file in the host's editor.
    virtual void edit();
    void propertyModified(QZProperty* property) override;
    // The clipboard gets the node with the absolute path as key.
    void copy() override;

protected:
    // A node that leaves its tree keeps its file by its absolute path; one that joins a tree
    // takes a key relative to the new place where it can. Keys with macros stay as they are.
    void addEvent() override;
    void removeEvent() override;
    void parentAddEvent(QZStData* added) override;
    void parentRemoveEvent(QZStData* removed) override;

    QZStAttribute<QString> _fileKey;
    QString _fullPath;
    // The key under which the node and the project's entry last agreed.
    QString _previousKey;

private:
    void initGlobal();
    // After reading: a relative key gives the full path; an absolute one is kept relative.
    void normalizeKey();
    void takeAbsoluteKey();
};

#endif
