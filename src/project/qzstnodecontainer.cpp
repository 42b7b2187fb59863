#include "qzstnodecontainer.h"

#include "qzmessagebox.h"
#include "qzstproject.h"
#include "studiointerface.h"

#include <QDomElement>
#include <QDomNodeList>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTextStream>

namespace {

QString hostCaption()
{
    StudioInterface* host = QZStData::studioIFace();
    return host ? host->caption() : QString();
}

} // namespace

QZStNodeContainer::QZStNodeContainer(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after)
    : QZStNode(name, icon, parent, after)
{
}

QZStNodeContainer::QZStNodeContainer(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNode(element.firstChild().toElement(), version, parent, after)
{
    init(element, version);
}

QZStNodeContainer::QZStNodeContainer(QZRes* res, QZStData* parent, QZStData* after) : QZStNode(res, parent, after)
{
}

QZStNodeContainer::~QZStNodeContainer() = default;

// --- The <group> element ---

void QZStNodeContainer::init(const QDomElement& element, int version)
{
    if (!CHECK_TAG(element, "group"))
        return;
    // The group's own <group_child> precedes those of its children in document order.
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.tagName() == QLatin1String("group_child")) {
            initChildren(c, version, QStringList{QStringLiteral("QZStNode")});
            return;
        }
    }
    const QDomNodeList found = element.elementsByTagName(QStringLiteral("group_child"));
    if (!found.isEmpty())
        initChildren(found.at(0).toElement(), version, QStringList{QStringLiteral("QZStNode")});
}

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
    for (const QZStData* a = this; a; a = a->parent())
        if (a == data)
            return false;
    if (data->inherits("QZStNodeVirtualTester"))
        return false;
    return data->inherits("QZStNodeTest") || data->inherits("QZStNodeGroup") || data->inherits("QZStNodeFileRef")
        || data->inherits("QZStNodeUser") || data->inherits("QZStNodeLibrary");
}

void QZStNodeContainer::drop(QDropEvent* event)
{
    QZStData::drop(event);
}

QMimeData* QZStNodeContainer::dragObject(bool copy, QWidget* source)
{
    return QZStData::dragObject(copy, source);
}

void QZStNodeContainer::copy()
{
    QZStData::copy();
}

void QZStNodeContainer::paste()
{
    QZStData::paste();
}

// --- Other operations ---

QStringList QZStNodeContainer::vcsItems()
{
    QStringList items;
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
    for (;;) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(mainWindow(), caption, label, QLineEdit::Normal, QString(), &ok);
        if (text.isEmpty())
            return QString();
        if (!ok)
            return QString();
        QString refusal;
        if (text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(',')))
            refusal = tr("A name cannot contain a full stop or a comma, You must enter another name",
                         "Message Box Warning Text");
        if (refusal.isEmpty()) {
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

// --- Menus ---

QMenu* QZStNodeContainer::popupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeContainer::addChildPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeContainer::addNextPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeContainer::viewPopupMenu(QWidget*)
{
    return nullptr;
}

void QZStNodeContainer::localActionMenuItems(QMenu*) {}

void QZStNodeContainer::doubleClickAction() {}
