#ifndef QZSTNODEFILEREF_H
#define QZSTNODEFILEREF_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzstnode.h"

class QZStFile;

// A node that refers to a file of the project's object view by its key: a path relative to the
// node's directory, or an absolute path. Never executable.
class GRAVIK_EXPORT QZStNodeFileRef : public QZStNode
{
    Q_OBJECT
public:
    // A new node named after the entry, with its key.
    QZStNodeFileRef(QZStFile* file, const QPixmap& icon, QZStData* parent, QZStData* after);
    // Read from its <file_ref> element: the <node> element, then the key.
    QZStNodeFileRef(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    Q_INVOKABLE QString fileKey() const { return _fileKey.value(); }
    // The user edited the key: the node takes it, and so do the project's entry of the file it
    // named and every other reference to that entry.
    void setFileKey(const QString& key);
    // Takes the key, renamed after its file name; the project's entry is not touched.
    virtual void changeFileKey(const QString& key);
    // The entry of the node's file changed its key: the node follows without calling back.
    void referencedFileKeyChanged(QZStFile* file);
    // The key with its project macros expanded, resolved against the node's directory.
    Q_INVOKABLE QString absolutePath();
    // The project's entry for the key; null without a project.
    QZStFile* file();
    void changeKeyToAbsoluteFilePath();
    void changeKeyToRelativeFilePath();
    bool isNodeExecutable() override;

    void init(const QDomElement& element, int version);
    void write(QTextStream& stream, int indent) override;

    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;

protected:
    QZStAttribute<QString> _fileKey;
    // The key the node knew its file by before an edit of the attribute.
    QString _previousKey;
};

#endif
