/*
 * Stands in for another node by passing out-file queries on to it. A link keeps the target's quid
 * and class name, which are saved with the project, and linkedNode turns them into a pointer when
 * one is needed. Most queries follow one path: refuse if the link is already answering or is
 * excluded, raise the flag, then ask the target, or the QZStNode base when no target is found. The
 * menu and drop methods limit what a user can do with a link.
 */
#include "qzstnodelink.h"

#include "qzstobjectmenu.h"
#include "qzstproject.h"

#include <QDomElement>
#include <QMenu>
#include <QTextStream>

using QZStObjectMenu::addCommand;

namespace {

QString menuText(const char* text)
{
    return QZStNodeLink::tr(text, "Menu Item Text");
}

// Holds a link's re-entry flag for one forwarded call.
class Answering
{
public:
    // Sets the flag without saving its old value, so it may only be created while the flag is
    // false; each query tests that first. A nested instance would clear the flag too early. The
    // destructor resets it on every way out, including an early return.
    explicit Answering(bool& flag) : _flag(flag) { _flag = true; }
    ~Answering() { _flag = false; }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;

private:
    bool& _flag;
};

} // namespace

// A null target is accepted: the link is then named just "Link to " and keeps quid 0 and an empty
// class name, so linkedNode finds nothing.
QZStNodeLink::QZStNodeLink(QZStNode* target, QZStData* parent, QZStData* after)
    : QZStNode(target ? tr("Link to ") + target->name() : tr("Link to "), pixmap(QStringLiteral("libraryref_xpm")),
               parent, after)
{
    if (target) {
        _linkedQuid = target->quid();
        _linkedPtr = target;
        _linkedClassName = QString::fromLatin1(target->metaObject()->className());
    }
}

QZStNodeLink::QZStNodeLink(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNode(element.firstChildElement(), version, parent, after)
{
    _pixmap = pixmap(QStringLiteral("libraryref_xpm"));
    init(element, version);
}

QZStNodeLink::QZStNodeLink(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNode(resource, parent, after)
{
    _pixmap = pixmap(QStringLiteral("libraryref_xpm"));
}

void QZStNodeLink::init(const QDomElement& element, int)
{
    // A wrong outer tag leaves the quid and class name at their defaults. The two values below are
    // checked separately, so one can be read without the other.
    if (!CHECK_TAG(element, "link"))
        return;
    const QDomElement linked = element.firstChildElement(QStringLiteral("linked_node"));
    if (CHECK_TAG(linked, "linked_node"))
        _linkedQuid = xmlValueToUInt(linked.text());
    const QDomElement className = element.firstChildElement(QStringLiteral("class_name"));
    if (CHECK_TAG(className, "class_name"))
        _linkedClassName = xmlValueToString(className.text());
}

QZStNode* QZStNodeLink::linkedNode()
{
    // The pointer is a QPointer and becomes null when the target is destroyed; the next call then
    // searches the project again.
    if (_linkedPtr)
        return _linkedPtr;
    QZStProject* p = project();
    if (!p || _linkedClassName.isEmpty())
        return nullptr;
    const QByteArray className = _linkedClassName.toLatin1();
    for (QZStData* d : p->childrenOfClass(className.constData(), true)) {
        // Both class and quid have to match, and the link itself is left out so that it cannot
        // become its own target. The search compares with the class name saved in the project, so
        // renaming a node class affects links already stored.
        if (d != this && d->quid() == _linkedQuid) {
            _linkedPtr = static_cast<QZStNode*>(d);
            return _linkedPtr;
        }
    }
    return nullptr;
}

void QZStNodeLink::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<link>\n";
    // The base element has to come first, because the XML constructor passes the first child
    // element to its base.
    QZStNode::write(stream, indent + 1);
    toStream(stream, "linked_node", uintToXMLValue(_linkedQuid), indent + 1);
    toStream(stream, "class_name", stringToXMLValue(_linkedClassName), indent + 1);
    indentXML(stream, indent);
    stream << "</link>\n";
}

// --- Out-file queries ---

void QZStNodeLink::outFileNames(const QString& kind, QStringList& out)
{
    // The flag test ends rings. If link A points to link B and B back to A, A raises its flag and
    // asks B, B asks A, and A returns at once with nothing added.
    if (_answering || !included() || kind == QLatin1String("OBJ")
        || (state() == ReportOnly && kind == QLatin1String("LIB")))
        return;
    Answering hold(_answering);
    if (QZStNode* target = linkedNode())
        target->outFileNames(kind, out);
    else
        QZStNode::outFileNames(kind, out);
}

void QZStNodeLink::collectOutFileNames(const QStringList& kinds, quint64 mask, QZStOutFileWalk& walk)
{
    if (_answering || !included())
        return;
    // Bit i of the mask stands for kinds.at(i), so refused kinds are removed by clearing bits
    // while the list keeps its positions. For the kinds "OBJ", "LIB", "EXE" and mask 7, a link
    // that is built passes on 6, and one in ReportOnly passes on 4.
    for (qsizetype i = 0; i < kinds.size(); ++i)
        if (kinds.at(i) == QLatin1String("OBJ") || (state() == ReportOnly && kinds.at(i) == QLatin1String("LIB")))
            mask &= ~(quint64(1) << i);
    // With no kind left, the target need not be looked up.
    if (!mask)
        return;
    Answering hold(_answering);
    if (QZStNode* target = linkedNode())
        target->collectOutFileNames(kinds, mask, walk);
    else
        QZStNode::collectOutFileNames(kinds, mask, walk);
}

QString QZStNodeLink::outFileName(const QString& kind)
{
    if (_answering || !included() || (state() == ReportOnly && kind == QLatin1String("LIB")))
        return QString();
    Answering hold(_answering);
    if (QZStNode* target = linkedNode())
        return target->outFileName(kind);
    return QZStNode::outFileName(kind);
}

QMap<QString, QStringList> QZStNodeLink::outFileNameMap() const
{
    // Unlike the list queries, a refused call still returns a map, the one the base holds for the
    // link.
    if (_answering || !included())
        return QZStNode::outFileNameMap();
    Answering hold(_answering);
    // The cast is needed because linkedNode stores the pointer it finds; the flag is mutable for
    // the same reason, as this method is const.
    if (QZStNode* target = const_cast<QZStNodeLink*>(this)->linkedNode())
        return target->outFileNameMap();
    return QZStNode::outFileNameMap();
}

void QZStNodeLink::paste()
{
    delete clipboardContentToData();
    QZStData::paste();
}

bool QZStNodeLink::outFileNameContains(const QString& kind)
{
    if (_answering)
        return false;
    Answering hold(_answering);
    if (QZStNode* target = linkedNode())
        return target->outFileNameContains(kind);
    return QZStNode::outFileNameContains(kind);
}

void QZStNodeLink::listOutFileNames(QStringList& out)
{
    if (_answering || !included())
        return;
    Answering hold(_answering);
    if (QZStNode* target = linkedNode())
        target->listOutFileNames(out);
    else
        QZStNode::listOutFileNames(out);
}

void QZStNodeLink::outFileNameForViewer(const QString& viewer, QStringList& files, QUnknownInterface** iface)
{
    // The caller's interface pointer is cleared even when the query is refused, so it never keeps
    // an unset value.
    if (_answering) {
        if (iface)
            *iface = nullptr;
        return;
    }
    Answering hold(_answering);
    if (QZStNode* target = linkedNode())
        target->outFileNameForViewer(viewer, files, iface);
    else
        QZStNode::outFileNameForViewer(viewer, files, iface);
}

unsigned int QZStNodeLink::settingsMask() const
{
    return 0x800000;
}

bool QZStNodeLink::mustRebuilt()
{
    return true;
}

bool QZStNodeLink::acceptDrop(QZStData*) const
{
    return false;
}

void QZStNodeLink::del()
{
    QZStData::del();
}

QMenu* QZStNodeLink::popupMenu(QWidget* widget)
{
    auto* menu = new QMenu(widget);
    const bool running = isRunning();
    addCommand(menu, QIcon(), menuText("&Settings..."), this, SLOT(settings()));
    menu->addSeparator();
    // The submenu is created with this menu as its parent and is therefore deleted along with it.
    if (QMenu* next = addNextPopupMenu(menu)) {
        next->setTitle(menuText("A&ppend"));
        menu->addMenu(next)->setEnabled(!running);
    }
    // Moving needs a parent, a sibling on that side and no build in progress.
    addCommand(menu, QIcon(), menuText("Move &Up"), this, SLOT(moveUp()))
        ->setEnabled(parent() && previousSibling() && !running);
    addCommand(menu, QIcon(), menuText("Move &Down"), this, SLOT(moveDown()))
        ->setEnabled(parent() && nextSibling() && !running);
    menu->addSeparator();
    addCommand(menu, QIcon(pixmap(QStringLiteral("delete_xpm"))), tr("Delete"), this, SLOT(del()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("Proper&ties"), this, SLOT(properties()));
    return menu;
}

QMenu* QZStNodeLink::addChildPopupMenu(QWidget*)
{
    // Null means that there is no menu for adding children.
    return nullptr;
}

QMenu* QZStNodeLink::addNextPopupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    addCommand(menu, QIcon(), menuText("External command..."), this, SLOT(appendUserNode()));
    return menu;
}

QMenu* QZStNodeLink::viewPopupMenu(QWidget*)
{
    return nullptr;
}

void QZStNodeLink::localActionMenuItems(QMenu*) {}

QStringList QZStNodeLink::vcsItems()
{
    return QStringList();
}

void QZStNodeLink::doubleClickAction() {}
