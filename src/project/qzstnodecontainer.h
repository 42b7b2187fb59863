#ifndef QZSTNODECONTAINER_H
#define QZSTNODECONTAINER_H

#include "gravik_export.h"
#include "qzstnode.h"

#include <QString>
#include <QStringList>

// A node that holds other nodes. Its <group> element wraps the node's own <node> element and
// the children's elements; it takes dropped and pasted nodes of the kinds acceptDrop() names,
// copies and drags its subtree with absolute file paths, and creates new nodes under itself or
// after itself through name dialogs, each recorded for undo.
class GRAVIK_EXPORT QZStNodeContainer : public QZStNode
{
    Q_OBJECT
public:
    QZStNodeContainer(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after);
    // Read from its <group> element: the <node> element first, then <group_child>.
    QZStNodeContainer(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeContainer(QZRes* res, QZStData* parent, QZStData* after);
    ~QZStNodeContainer() override;

    void init(const QDomElement& element, int version);

    // Nodes of the test, group, file, external-command and library kinds; never the object
    // itself nor one of its ancestors, which would make the tree a cycle.
    bool acceptDrop(QZStData* data) const override;
    void drop(QDropEvent* event) override;
    // With the file nodes' keys made absolute while the subtree is written.
    QMimeData* dragObject(bool copy, QWidget* source) override;

    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;

    QStringList vcsItems() override;
    void write(QTextStream& stream, int indent) override;
    unsigned int settingsMask() const override;
    QStringList disableViewerList() const override;

    // A name for a new node, asked until it is usable (new within the project, neither "." nor
    // ","), or null when the user gives up.
    QString getNodeName(const QString& caption, const QString& label);

    // --- Menus ---
    // Appends an item per viewer of _extendedViewers, enabled when the node has files for it.
    void addExtendedViewer(QMenu* menu);
    // Appends an item per test-node plug-in kind (id 10 + its index in the registry's list) and
    // hands the id of every item chosen in the menu to the slot `member` (SLOT() form).
    void addPluginTestNodeMenuItem(QMenu* menu, const char* member);

public slots:
    // The subtree's text with absolute file paths, so that a paste elsewhere still finds them.
    void copy() override;
    void doubleClickAction() override;
    // A file of the object view becomes a file node; anything else is pasted as an object.
    void paste() override;

protected slots:
    void addGroupNode();
    void addApplicationNode();
    void addLibraryNode();
    void addLibraryReference();
    void addUnitTestingNode();
    void addObjectTestingNode();
    void addSystemTestingNode();
    void addTestNodePlugin(const QString& feature);
    void appendGroupNode();
    void appendApplicationNode();
    void appendLibraryNode();
    void appendUnitTestingNode();
    void appendObjectTestingNode();
    void appendSystemTestingNode();
    void appendTestNodePlugin(const QString& feature);
    // Menu ids from 10 on name the test-node features in the registry's order.
    void addChildWithId(int id);
    void appendWithId(int id);

protected:
    // Only the node part, read from its <node> element: for kinds whose own element wraps the
    // <node> element and lists the children under another name.
    struct NodePartOnly
    {
    };
    QZStNodeContainer(NodePartOnly, const QDomElement& node, int version, QZStData* parent, QZStData* after);

    // Names of the host's report viewers without a fixed item in the report menu.
    QStringList _extendedViewers;

private:
    // Places a node made under `parent`, with the addition events, and records it for undo.
    static void recordAddition(QZStData* parent, QZStData* node);
    using NodeFactory = QZStData* (*)(const QString& name, QZStData* parent, QZStData* after);
    // A test node of a built-in kind, named through the dialog titled `caption`, made under this
    // node or (append) after it.
    void createTestNode(const QString& caption, NodeFactory make, bool append);
    void createPluginNode(const QString& feature, bool append);
};

#endif
