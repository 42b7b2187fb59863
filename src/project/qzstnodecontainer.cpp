/*
 * Gives a project tree node the ability to hold others: it reads and writes the nested XML of a
 * group, decides what may be dropped on it, and creates new nodes from user input. Creation runs
 * one way: a name is asked for, a null name ends the operation, the node is built with its parent,
 * and recordAddition() puts it in the tree and on the undo stack. The add functions place the new
 * node under this one, the append functions under this node's parent. Copy and drag share a helper
 * that makes file keys absolute only while the data is produced.
 */
#include "qzstnodecontainer.h"

#include "qzlogging.h"
#include "qzmessagebox.h"
#include "qzstdataundo.h"
#include "qzstfile.h"
#include "qzstnodeapplication.h"
#include "qzstnodefileref.h"
#include "qzstnodegroup.h"
#include "qzstnodelibrary.h"
#include "qzstnodelink.h"
#include "qzstnodeobjecttesting.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodeunittesting.h"
#include "qzstnodeplugincenter.h"
#include "qzsttestnodeinterface.h"
#include "qzlistbox.h"
#include "qzstproject.h"
#include "studiointerface.h"

#include <QDialog>
#include <QDomElement>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>
#include <QDomNodeList>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QTextStream>

namespace {

// Without a studio interface the caption is empty, and the dialogs then open with an empty title.
QString hostCaption()
{
    StudioInterface* host = QZStData::studioIFace();
    return host ? host->caption() : QString();
}

// The address of a constructor cannot be taken, so each instance of this template wraps one node
// class in a plain function that createTestNode() can receive as its factory.
template <class Node>
QZStData* makeNode(const QString& name, QZStData* parent, QZStData* after)
{
    return new Node(name, parent, after);
}

} // namespace

QZStNodeContainer::QZStNodeContainer(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after)
    : QZStNode(name, icon, parent, after)
{
}

// The element is the whole group: its first child element describes the node itself and goes to
// the base class, then init() reads the children from the same group. The node's own element must
// therefore stay first in the group.
QZStNodeContainer::QZStNodeContainer(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNode(element.firstChildElement(), version, parent, after)
{
    init(element, version);
}

// Takes the node's own element instead of the surrounding group, so no children are read here.
QZStNodeContainer::QZStNodeContainer(NodePartOnly, const QDomElement& node, int version, QZStData* parent,
                                     QZStData* after)
    : QZStNode(node, version, parent, after)
{
}

QZStNodeContainer::QZStNodeContainer(QZRes* res, QZStData* parent, QZStData* after) : QZStNode(res, parent, after)
{
}

QZStNodeContainer::~QZStNodeContainer() = default;

// --- The <group> element ---

void QZStNodeContainer::init(const QDomElement& element, int version)
{
    // An element with another tag leaves the container without children.
    if (!CHECK_TAG(element, "group"))
        return;
    // The group's own <group_child> precedes those of its children in document order.
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        // Direct children are tried first, and the search stops at the first match, so a second
        // list in the same group would be ignored.
        if (c.tagName() == QLatin1String("group_child")) {
            initChildren(c, version, QStringList{QStringLiteral("QZStNode")});
            return;
        }
    }
    // Reached only when the list is not a direct child but lies deeper. The search covers all
    // descendants in document order, which is why index 0 is the one to take.
    const QDomNodeList found = element.elementsByTagName(QStringLiteral("group_child"));
    if (!found.isEmpty())
        initChildren(found.at(0).toElement(), version, QStringList{QStringLiteral("QZStNode")});
}

// The order matters to the reader: the constructor takes the first child element as the node
// itself. The child list is written even when it is empty, so init() finds it directly and does
// not fall back to its search of all descendants.
void QZStNodeContainer::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<group>\n";
    QZStNode::write(stream, indent + 1);
    indentXML(stream, indent + 1);
    stream << "<group_child>\n";
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        c->write(stream, indent + 2);
    indentXML(stream, indent + 1);
    stream << "</group_child>\n";
    indentXML(stream, indent);
    stream << "</group>\n";
}

// --- Drag and drop, copy and paste ---

bool QZStNodeContainer::acceptDrop(QZStData* data) const
{
    if (!data)
        return false;
    // Walking from this node to the root refuses a drop of a node onto itself or into its own
    // subtree, which would cut that subtree off in a ring.
    for (const QZStData* a = this; a; a = a->parent())
        if (a == data)
            return false;
    // Tested before the accepted classes, so it stays refused even where it derives from one of
    // them.
    if (data->inherits("QZStNodeVirtualTester"))
        return false;
    // inherits() also matches derived classes, so a subclass of a listed class is accepted without
    // being named here.
    return data->inherits("QZStNodeTest") || data->inherits("QZStNodeGroup") || data->inherits("QZStNodeFileRef")
        || data->inherits("QZStNodeUser") || data->inherits("QZStNodeLibrary");
}

void QZStNodeContainer::drop(QDropEvent* event)
{
    QZStData::drop(event);
}

namespace {

// Switches the file nodes of a subtree to absolute keys for as long as it lives, then gives each
// its own key back exactly.
class AbsoluteKeys
{
public:
    // The old key is stored before the change, because afterwards it could not be read back from
    // the node.
    explicit AbsoluteKeys(QZStData* root)
    {
        for (QZStData* d : root->childrenOfClass("QZStNodeFileRef", true)) {
            auto* n = static_cast<QZStNodeFileRef*>(d);
            _keys.append({n, n->fileKey()});
            n->changeKeyToAbsoluteFilePath();
        }
    }
    // A node destroyed in the meantime has a null pointer here and is skipped.
    ~AbsoluteKeys()
    {
        for (const auto& k : _keys)
            if (k.first)
                k.first->restoreFileKey(k.second);
    }

private:
    QList<QPair<QPointer<QZStNodeFileRef>, QString>> _keys;
};

} // namespace

QMimeData* QZStNodeContainer::dragObject(bool copy, QWidget* source)
{
    // The guard needs a name: an unnamed temporary would restore the keys at the end of this
    // statement. The return value is computed before the guard is destroyed, so the drag data is
    // made while the keys are absolute.
    AbsoluteKeys keys(this);
    return QZStData::dragObject(copy, source);
}

void QZStNodeContainer::copy()
{
    // Same guard as in dragObject(): the keys go back when the function ends, after the base class
    // has done the copy.
    AbsoluteKeys keys(this);
    QZStData::copy();
}

void QZStNodeContainer::paste()
{
    // The object made from the clipboard belongs to this function, and both branches delete it. A
    // file becomes a file reference node; other content takes the general path.
    QZStData* object = clipboardContentToData();
    if (auto* file = qobject_cast<QZStFile*>(object)) {
        QZStNodeFileRef* node = createNodeFileRefForFile(file, this, nullptr);
        // The variable file points to this same object and must not be used after this line.
        delete object;
        if (node)
            undoManager()->add(new QZStDataUndoAction(QZStDataUndoAction::Added, node));
        return;
    }
    // The object served only to learn the type of the content; the base class paste is called
    // without it. Deleting null is harmless when nothing could be converted.
    delete object;
    QZStData::paste();
}

// --- Other operations ---

QStringList QZStNodeContainer::vcsItems()
{
    QStringList items;
    // The container adds no entry for itself; the lists of its children are joined in child order,
    // and duplicates are kept.
    for (QZStNode* n : children())
        items += n->vcsItems();
    return items;
}

unsigned int QZStNodeContainer::settingsMask() const
{
    return 0x100;
}

QStringList QZStNodeContainer::disableViewerList() const
{
    return QStringList{QStringLiteral("Zez")};
}

// --- Name dialog ---

QString QZStNodeContainer::getNodeName(const QString& caption, const QString& label)
{
    // Asks until a name is accepted or the user gives up. Entering "a.b" brings the warning and
    // then the dialog again, with an empty field.
    for (;;) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(mainWindow(), caption, label, QLineEdit::Normal, QString(), &ok);
        // Confirming an empty field counts as a cancel. The result is a null string on purpose,
        // since callers test isNull(), which is false for a string that is merely empty.
        if (text.isEmpty())
            return QString();
        if (!ok)
            return QString();
        QString refusal;
        if (text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(',')))
            refusal = tr("A name cannot contain a full stop or a comma, You must enter another name",
                         "Message Box Warning Text");
        if (refusal.isEmpty()) {
            // The comparison is case sensitive, so "Test" and "test" may coexist. Without a
            // project the name is not checked for duplicates.
            if (QZStProject* p = project()) {
                // A name used only inside a sub-project does not count.
                for (QZStData* d : p->childrenOfClass(nullptr, true)) {
                    if (d->name() == text && d->project() == p) {
                        refusal = tr("This name already exists, You must enter another name",
                                     "Message Box Warning Text");
                        break;
                    }
                }
            }
        }
        if (refusal.isEmpty())
            return text;
        QZMessageBox::warning(mainWindow(), !QZStProject::modeBatch(), hostCaption(), refusal, QZMessageBox::Ok);
    }
}

// --- Creating nodes ---

void QZStNodeContainer::recordAddition(QZStData* parent, QZStData* node)
{
    // The node joins its parent before the undo action is made, so the action describes a node
    // already in place.
    parent->addChild(node, nullptr);
    undoManager()->add(new QZStDataUndoAction(QZStDataUndoAction::Added, node));
}

void QZStNodeContainer::addGroupNode()
{
    const QString name = getNodeName(tr("Create Group Node", "Dialog Title"), tr("Name of the group:", "Dialog Text"));
    if (name.isNull())
        return;
    recordAddition(this, new QZStNodeGroup(name, this, nullptr));
}

void QZStNodeContainer::appendGroupNode()
{
    // A node without a parent can have no sibling, so the user is not even asked for a name.
    QZStData* p = parent();
    if (!p)
        return;
    const QString name = getNodeName(tr("Create Group Node", "Dialog Title"), tr("Name of your group:", "Dialog Text"));
    // The modal dialog runs its own event loop, in which the tree may change. If this node has
    // been moved meanwhile, the parent read earlier is no longer the right one and nothing is
    // created.
    if (name.isNull() || parent() != p)
        return;
    recordAddition(p, new QZStNodeGroup(name, p, this));
}

void QZStNodeContainer::addApplicationNode()
{
    const QString name =
        getNodeName(tr("Create Application Node", "Dialog Title"), tr("Name of your application:", "Dialog Text"));
    if (name.isNull())
        return;
    recordAddition(this, new QZStNodeApplication(name, this, nullptr));
}

void QZStNodeContainer::appendApplicationNode()
{
    QZStData* p = parent();
    if (!p)
        return;
    const QString name =
        getNodeName(tr("Create Application Node", "Dialog Title"), tr("Name of your application:", "Dialog Text"));
    // Same check after the dialog as in appendGroupNode().
    if (name.isNull() || parent() != p)
        return;
    recordAddition(p, new QZStNodeApplication(name, p, this));
}

void QZStNodeContainer::addLibraryNode()
{
    const QString name =
        getNodeName(tr("Create Library Node", "Dialog Title"), tr("Name of your library:", "Dialog Text"));
    if (name.isNull())
        return;
    recordAddition(this, new QZStNodeLibrary(name, this, nullptr));
}

void QZStNodeContainer::appendLibraryNode()
{
    QZStData* p = parent();
    if (!p)
        return;
    const QString name =
        getNodeName(tr("Create Library Node", "Dialog Title"), tr("Name of your library:", "Dialog Text"));
    if (name.isNull() || parent() != p)
        return;
    recordAddition(p, new QZStNodeLibrary(name, p, this));
}

void QZStNodeContainer::createTestNode(const QString& caption, NodeFactory make, bool append)
{
    // The parent is this node for an addition and its own parent for an append; only the second
    // can be null.
    QZStData* p = append ? parent() : this;
    if (!p)
        return;
    const QString name = getNodeName(caption, tr("Name of your test:", "Dialog Text"));
    // Only an append has to compare the parent again after the dialog, because an addition uses
    // this node itself.
    if (name.isNull() || (append && parent() != p))
        return;
    recordAddition(p, make(name, p, append ? this : nullptr));
}

void QZStNodeContainer::addUnitTestingNode()
{
    createTestNode(tr("Create Component Testing for C or Ada Node", "Dialog Title"), makeNode<QZStNodeUnitTesting>,
                   false);
}

void QZStNodeContainer::addObjectTestingNode()
{
    createTestNode(tr("Create Component Testing for C++ Node", "Dialog Title"), makeNode<QZStNodeObjectTesting>,
                   false);
}

void QZStNodeContainer::addSystemTestingNode()
{
    createTestNode(tr("Create System Testing Node", "Dialog Title"), makeNode<QZStNodeSystemTesting>, false);
}

void QZStNodeContainer::appendUnitTestingNode()
{
    createTestNode(tr("Create Component Testing for C or Ada Node", "Dialog Title"), makeNode<QZStNodeUnitTesting>,
                   true);
}

void QZStNodeContainer::appendObjectTestingNode()
{
    createTestNode(tr("Create Component Testing for C++ Node", "Dialog Title"), makeNode<QZStNodeObjectTesting>,
                   true);
}

void QZStNodeContainer::appendSystemTestingNode()
{
    createTestNode(tr("Create System Testing Node", "Dialog Title"), makeNode<QZStNodeSystemTesting>, true);
}

void QZStNodeContainer::addTestNodePlugin(const QString& feature)
{
    createPluginNode(feature, false);
}

void QZStNodeContainer::appendTestNodePlugin(const QString& feature)
{
    createPluginNode(feature, true);
}

void QZStNodeContainer::createPluginNode(const QString& feature, bool append)
{
    // Tested before the interface is requested, so this early return leaves nothing to release.
    if (append && !parent())
        return;
    QUnknownInterface* unknown = nullptr;
    QZStNodePluginCenter::nodePluginCenter()->queryComponentInterface(feature, IID_QZStTestNode, &unknown);
    if (!unknown)
        return;
    // The cast relies on the identifier passed to the query just above; the two must be changed
    // together.
    auto* iface = static_cast<QZStTestNodeInterface*>(unknown);
    const QString caption =
        tr("Create %1 Node", "Dialog Title, %1 is the feature name").arg(iface->name(feature));
    const QString name = getNodeName(caption, tr("Name of your test:", "Dialog Text"));
    // The parent is read after the dialog, so a node moved meanwhile gets its new sibling under
    // the current parent, and one that lost its parent gets none.
    QZStData* p = append ? parent() : this;
    if (!name.isNull() && p) {
        // The plugin may return null, in which case neither the tree nor the undo stack changes.
        if (QZStData* node = iface->nodeTest(feature, name, p, append ? this : nullptr))
            recordAddition(p, node);
    }
    // Reached after a cancel as well. A return added between the query and this line would leave
    // the interface unreleased.
    unknown->release();
}

void QZStNodeContainer::addChildWithId(int id)
{
    qCDebug(gravikProjectLog, "addChildWithId = %d", id);
    const QStringList features = QZStNodePluginCenter::nodePluginCenter()->featureList(IID_QZStTestNode);
    // Ids start at 10 and follow the order of the feature list: with three features, 10 to 12 are
    // valid and 12 selects index 2. Other ids are ignored.
    if (id < 10 || id - 10 >= features.size())
        return;
    const QString feature = features.at(id - 10);
    qCDebug(gravikProjectLog, "addChildWithId feature = %s", qPrintable(feature));
    addTestNodePlugin(feature);
}

void QZStNodeContainer::appendWithId(int id)
{
    qCDebug(gravikProjectLog, "appendWithId = %d", id);
    const QStringList features = QZStNodePluginCenter::nodePluginCenter()->featureList(IID_QZStTestNode);
    // Same mapping from id to feature as in addChildWithId(), but the node is created beside this
    // one.
    if (id < 10 || id - 10 >= features.size())
        return;
    const QString feature = features.at(id - 10);
    qCDebug(gravikProjectLog, "appendWithId feature = %s", qPrintable(feature));
    appendTestNodePlugin(feature);
}

void QZStNodeContainer::addLibraryReference()
{
    QZStProject* p = project();
    // A missing project gives an empty list and so ends in the same warning as a project without
    // libraries.
    const QList<QZStData*> libraries = p ? p->childrenOfClass("QZStNodeLibrary", true) : QList<QZStData*>();
    if (libraries.isEmpty()) {
        QZMessageBox::warning(mainWindow(), !QZStProject::modeBatch(), hostCaption(),
                              tr("No library has been created in the project.\nCreates a library node before and retry it"),
                              QZMessageBox::Ok);
        return;
    }
    QStringList names;
    // The guarded pointers matter because the dialog below runs an event loop, during which a
    // library may be destroyed.
    QMap<QString, QPointer<QZStNode>> byName;
    // A library that is this node or one above it, or whose links lead back there, would make
    // a ring of links.
    auto leadsBack = [this](QZStNode* library) {
        // Follows links breadth first from the candidate. If this node lies in library A and
        // library B holds a link to A, the walk from B reaches A, finds it among the ancestors
        // here, and B is not offered.
        QList<QZStNode*> todo{library};
        QSet<QZStNode*> seen;
        while (!todo.isEmpty()) {
            QZStNode* n = todo.takeFirst();
            // Keeps the walk finite when links already form a ring, and visits a library reached
            // by several paths once.
            if (seen.contains(n))
                continue;
            seen.insert(n);
            for (QZStData* a = this; a; a = a->parent())
                if (a == n)
                    return true;
            // Links count at any depth below the node, not just among its direct children. A link
            // without a target is passed over.
            for (QZStData* l : n->childrenOfClass("QZStNodeLink", true))
                if (QZStNode* target = static_cast<QZStNodeLink*>(l)->linkedNode())
                    todo << target;
        }
        return false;
    };
    for (QZStData* d : libraries) {
        // The list box returns only names, so two libraries with one name could not be told apart;
        // the first one accepted is kept.
        if (byName.contains(d->name()) || leadsBack(static_cast<QZStNode*>(d)))
            continue;
        names << d->name();
        byName.insert(d->name(), static_cast<QZStNode*>(d));
    }

    // The dialog lives on the stack and owns its widgets, so the checked names must be read before
    // the function returns.
    QDialog dialog(mainWindow());
    dialog.setWindowTitle(hostCaption());
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* list = new QZListBox(tr("Select library node"), QZListBox::CheckRowsWithButtons, QZListBox::SelectButtons,
                               &dialog);
    list->setList(names);
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    auto* ok = new QPushButton(tr("&Ok"), &dialog);
    auto* cancel = new QPushButton(tr("&Cancel"), &dialog);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = list->getchecked();
    for (const QString& name : chosen) {
        QZStNode* library = byName.value(name);
        // Null when the library was destroyed while the dialog was open.
        if (!library)
            continue;
        auto* link = new QZStNodeLink(library, this, nullptr);
        // A library called "Math" gives a link called "Math(library)". The name does not pass
        // through getNodeName(), so it is not checked for duplicates.
        link->setName(library->name() + QStringLiteral("(library)"));
        // Each chosen library gets its own link and its own undo action.
        recordAddition(this, link);
    }
}
