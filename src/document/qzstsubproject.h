#ifndef QZSTSUBPROJECT_H
#define QZSTSUBPROJECT_H

#include "gravik_export.h"
#include "qzstproject.h"

// A project inside another project's tree: a whole project of its own (file, object view, root
// configurations, children) stored in its parent's file as a reference, <sub_project>. It is
// loaded (its file read, its nodes built as part of the parent) or unloaded (the reference
// alone); the parent's file keeps which.
class GRAVIK_EXPORT QZStSubProject : public QZStProject
{
    Q_OBJECT
public:
    // The sub-project of that file after `after`, named after the file: the file is opened (a
    // missing one gives a new, empty project).
    QZStSubProject(const QString& fileName, QZStData* parent, QZStData* after);
    // From the parent's <sub_project> element; the file is read later, by load().
    QZStSubProject(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    void init(const QDomElement& element, int version);
    // The <sub_project> element, with the file's path relative to the parent project.
    void write(QTextStream& stream, int indent) override;
    bool isUnloaded() const { return _unloaded; }

    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    bool acceptDrop(QZStData* data) const override;
    void drop(QDropEvent* event) override;
    // As any node: the parent node's configuration of the name; the own root set is not read.
    QZStConfiguration* inheritConfiguration(const QZStConfiguration* c) override;

public slots:
    // Reads the file; a file of this project or of one above it is refused and stays unloaded.
    virtual void load();
    // Asks to save changes (Cancel keeps it loaded), then closes. Refused while a build runs.
    virtual void unload();
    // Writes the file, the object view and the sub-projects below; nothing when unloaded.
    bool saveDocument() override;
    void doubleClickAction() override;
    // Asks whether to delete the file too, closes and deletes the node. Refused while a build
    // runs.
    void del() override;

protected:
    // Both run in the sub-project's directory.
    void buildNode() override;
    void executeNode() override;

private:
    void setUnloaded(bool unloaded);

    bool _unloaded = true;
};

#endif
