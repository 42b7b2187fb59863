// The menus of a node container: the popup menu with its report, Add Child and Append menus,
// the action items, the items of test-node plug-ins, and the double click.

#include "qzlogging.h"
#include "qzstnodecontainer.h"

#include "qunknowninterface.h"
#include "qzfontmenuitem.h"
#include "qzstnodeplugincenter.h"
#include "qzsttestnodeinterface.h"
#include "qzstproject.h"
#include "studiointerface.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMetaMethod>
#include <QUuid>

namespace {

// Report kinds with a fixed item, in menu order.
struct ReportItem
{
    // Feature name as the host lists it; the item is left out when the host does not offer this
    // viewer.
    const char* viewer;
    // Untranslated source text; menuText() looks up the translation when the menu is built.
    const char* text;
    // Key handed to outFileNames(); the item is enabled only when that call yields at least one
    // file.
    const char* kind;
};

// Each viewer here is also listed in kNoExtendedItem. A new row needs its viewer added there too,
// or the report menu shows it twice: once as a fixed item and once through addExtendedViewer().
const ReportItem kReportItems[] = {
    {"Reporter", "Test", "ZRD"},
    {"Memview", "Memory Profile", "ZMF"},
    {"Timeview", "Performance Profile", "ZPF"},
    {"Covview", "Code Coverage", "ZCS"},
    {"Metview", "Static Metrics", "MET"},
    {"CRC", "Code Review", "CRC"},
};

// Viewers that never get an item of their own beyond the fixed ones.
const char* const kNoExtendedItem[] = {"Reporter", "Memview", "Timeview", "Covview", "Metview",
                                       "Tracer",   "Gvx",     "Zez",      "CRC"};

// Translates in the class's context although the helpers are free functions. The second argument
// is the disambiguation, so catalogue entries must carry the same "Menu Item Text" to be found.
QString menuText(const char* text)
{
    return QZStNodeContainer::tr(text, "Menu Item Text");
}

// An item with a menu id, read back from the action's data.
QAction* addItem(QMenu* menu, const QString& text, int id)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

// The index of the slot named by `member`, in the SLOT() form or plain; -1 when the receiver's
// class has none.
int slotIndex(const QObject* receiver, const char* member)
{
    // A null member becomes an empty signature, which matches no slot and so ends as -1.
    QByteArray signature(member ? member : "");
    // SLOT() puts a digit before the signature, which the meta-object does not know:
    // "1appendWithId(int)" is looked up as "appendWithId(int)".
    if (!signature.isEmpty() && signature.at(0) >= '0' && signature.at(0) <= '9')
        signature.remove(0, 1);
    // metaObject() is virtual, so slots declared by a derived node kind or inherited from a base
    // class are found as well.
    return receiver->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(signature.constData()));
}

// An item that runs the receiver's slot `member` (SLOT() form). A node kind whose command is
// not built in this library (a kind of another subsystem) gets a disabled item.
QAction* addCommand(QMenu* menu, const QIcon& icon, const QString& text, QObject* receiver, const char* member)
{
    QAction* action = menu->addAction(icon, text);
    // Checked first because a string-based connect to a missing slot fails only at run time and
    // would leave an enabled item that does nothing.
    if (slotIndex(receiver, member) >= 0)
        QObject::connect(action, SIGNAL(triggered()), receiver, member);
    else
        action->setEnabled(false);
    return action;
}

QAction* addCommand(QMenu* menu, const QString& text, QObject* receiver, const char* member)
{
    return addCommand(menu, QIcon(), text, receiver, member);
}

// Gives -1 for an action without a numeric id, such as the items made by addCommand(), which set
// no data.
int itemId(const QAction* action)
{
    bool ok = false;
    const int id = action->data().toInt(&ok);
    return ok ? id : -1;
}

} // namespace

// Builds the three submenus first and assembles the popup only when all of them exist. The enabled
// states are computed once, at the end, so the menu reflects the tree at the moment it is built.
QMenu* QZStNodeContainer::popupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // Must come before addExtendedViewer(), since this call refills _extendedViewers with the
    // names that one turns into items.
    QMenu* view = viewPopupMenu(menu);
    if (view)
        addExtendedViewer(view);
    QMenu* child = addChildPopupMenu(menu);
    QMenu* next = addNextPopupMenu(menu);
    // The submenu builders of this class return null without a studio host. Submenus already made
    // are children of the menu and go with it.
    if (!view || !child || !next) {
        delete menu;
        return nullptr;
    }

    view->setTitle(menuText("&View Report"));
    menu->addMenu(view);
    menu->addSeparator();
    localActionMenuItems(menu);
    addCommand(menu, menuText("&Settings..."), this, SLOT(settings()));
    menu->addSeparator();
    child->setTitle(menuText("&Add Child"));
    // addMenu() returns the action that stands for the submenu, so disabling it below greys out
    // the whole submenu.
    QAction* addChildItem = menu->addMenu(child);
    next->setTitle(menuText("A&ppend"));
    QAction* appendItem = menu->addMenu(next);
    QAction* up = addCommand(menu, menuText("Move &Up"), this, SLOT(moveUp()));
    QAction* down = addCommand(menu, menuText("Move &Down"), this, SLOT(moveDown()));
    menu->addSeparator();
    QAction* del = addCommand(menu, QIcon(pixmap(QStringLiteral("delete_xpm"))), tr("Delete"), this, SLOT(del()));
    menu->addSeparator();
    addCommand(menu, menuText("Proper&ties"), this, SLOT(properties()));

    // Nothing that changes the tree around a running script or chain: the chain's pending list
    // and its closing connection must stay valid.
    QZStData* top = rootProject();
    // Falls back to the topmost node when there is no root project, so that a running script is
    // still noticed.
    if (!top)
        top = root();
    const bool treeBusy = (top && top->isRunning()) || isInRunningChain();
    QZStData* parentData = QZStData::parent();
    // Moving, appending and deleting all need a parent, so they stay disabled on a node without
    // one.
    up->setEnabled(parentData && previousSibling() && !treeBusy);
    down->setEnabled(parentData && nextSibling() && !treeBusy);
    appendItem->setEnabled(parentData && !treeBusy);
    addChildItem->setEnabled(!isRunning());
    del->setEnabled(parentData && isDeletable() && !treeBusy);
    return menu;
}

QMenu* QZStNodeContainer::viewPopupMenu(QWidget* parent)
{
    StudioInterface* host = studioIFace();
    if (!host)
        return nullptr;
    auto* menu = new QMenu(parent);
    QFont bold = menu->font();
    bold.setWeight(QFont::Bold);
    auto* all = new QZFontMenuItem(menuText("&All"), bold, menu);
    // Carries an id like the viewer items, so the same triggered handler opens it.
    all->setData(getViewerIdByName(QStringLiteral("All_Report")));
    menu->addAction(all);
    menu->addSeparator();

    // Read afresh for each menu; it starts as the host's full list and is cut down below to the
    // viewers without a fixed item.
    _extendedViewers = host->featureList(IID_QZStViewer);
    bool anyFile = false;
    for (const ReportItem& r : kReportItems) {
        const QString viewer = QString::fromLatin1(r.viewer);
        if (!_extendedViewers.contains(viewer))
            continue;
        QAction* item = addItem(menu, menuText(r.text), getViewerIdByName(viewer));
        QStringList files;
        outFileNames(QString::fromLatin1(r.kind), files);
        if (files.isEmpty())
            item->setEnabled(false);
        else
            anyFile = true;
    }
    // Only the fixed kinds count here: files that belong solely to an extended viewer do not
    // enable "All".
    if (!anyFile)
        all->setEnabled(false);
    for (const char* viewer : kNoExtendedItem)
        _extendedViewers.removeOne(QString::fromLatin1(viewer));

    // Connected to the menu rather than to each action, so it also serves the items
    // addExtendedViewer() appends later. Actions without an id give -1 and are ignored.
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        const int id = itemId(action);
        if (id >= 0)
            openReportById(id);
    });
    return menu;
}

// Relies on viewPopupMenu() having run for the same menu: that fills _extendedViewers and connects
// the handler that opens the chosen report. With no viewers left, not even the separator is added.
void QZStNodeContainer::addExtendedViewer(QMenu* menu)
{
    if (!menu || _extendedViewers.isEmpty())
        return;
    menu->addSeparator();
    _extendedViewers.sort();
    for (const QString& viewer : qAsConst(_extendedViewers)) {
        // The source text is known only at run time; without a catalogue entry the viewer's own
        // name is shown.
        QAction* item = addItem(menu, tr(viewer.toUtf8().constData()), getViewerIdByName(viewer));
        QStringList files;
        QUnknownInterface* iface = nullptr;
        outFileNameForViewer(viewer, files, &iface);
        // Only the file list is wanted here, so the interface reference handed back is given up at
        // once.
        if (iface)
            iface->release();
        item->setEnabled(!files.isEmpty());
    }
}

QMenu* QZStNodeContainer::addChildPopupMenu(QWidget* parent)
{
    if (!studioIFace())
        return nullptr;
    auto* menu = new QMenu(parent);
    // This slot, like addFiles() and addUserNode() below, is not declared by this class itself;
    // addCommand() finds it by name in the object's actual class or disables the item.
    addCommand(menu, menuText("Add a New File..."), this, SLOT(addNewFile()));
    menu->addSeparator();
    addCommand(menu, menuText("Group..."), this, SLOT(addGroupNode()));
    addCommand(menu, menuText("Files..."), this, SLOT(addFiles()));
    menu->addSeparator();
    addCommand(menu, menuText("Library..."), this, SLOT(addLibraryNode()));
    addCommand(menu, menuText("Application..."), this, SLOT(addApplicationNode()));
    addCommand(menu, menuText("Component Testing for C++..."), this, SLOT(addObjectTestingNode()));
    addCommand(menu, menuText("System Testing..."), this, SLOT(addSystemTestingNode()));
    addCommand(menu, menuText("Component Testing for C or Ada..."), this, SLOT(addUnitTestingNode()));
    menu->addSeparator();
    // Connects the whole menu, not just the plug-in items, to addChildWithId(). Choosing
    // "Group..." therefore also calls it, with -1, so the slot has to ignore ids below 10.
    addPluginTestNodeMenuItem(menu, SLOT(addChildWithId(int)));
    addCommand(menu, menuText("External command..."), this, SLOT(addUserNode()));
    return menu;
}

QMenu* QZStNodeContainer::addNextPopupMenu(QWidget* parent)
{
    if (!studioIFace())
        return nullptr;
    auto* menu = new QMenu(parent);
    addCommand(menu, menuText("Group..."), this, SLOT(appendGroupNode()));
    menu->addSeparator();
    addCommand(menu, menuText("Library..."), this, SLOT(appendLibraryNode()));
    addCommand(menu, menuText("Application..."), this, SLOT(appendApplicationNode()));
    addCommand(menu, menuText("Component Testing for C++..."), this, SLOT(appendObjectTestingNode()));
    addCommand(menu, menuText("System Testing..."), this, SLOT(appendSystemTestingNode()));
    addCommand(menu, menuText("Component Testing for C or Ada..."), this, SLOT(appendUnitTestingNode()));
    menu->addSeparator();
    addPluginTestNodeMenuItem(menu, SLOT(appendWithId(int)));
    addCommand(menu, menuText("External command..."), this, SLOT(appendUserNode()));
    return menu;
}

void QZStNodeContainer::addPluginTestNodeMenuItem(QMenu* menu, const char* member)
{
    if (!menu)
        return;
    const QUuid iid(IID_QZStTestNode);
    QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
    const QStringList features = center->featureList(iid);
    for (int i = 0; i < features.size(); ++i) {
        const QString& feature = features.at(i);
        qCDebug(gravikProjectLog, "addPluginTestNodeMenuItem feature = %s", qPrintable(feature));
        QUnknownInterface* iface = nullptr;
        center->queryComponentInterface(feature, iid, &iface);
        // A feature without the interface is skipped but keeps its place in the numbering: if the
        // second of three is skipped, the others get ids 10 and 12, still matching the registry's
        // order.
        if (!iface)
            continue;
        qCDebug(gravikProjectLog, "insertItem en %d", i + 10);
        addItem(menu, static_cast<QZStTestNodeInterface*>(iface)->name(feature), i + 10);
        // Balances the reference obtained by the query; the name has already been copied into the
        // item.
        iface->release();
    }
    if (features.isEmpty())
        return;
    menu->addSeparator();

    // Resolved once by name, so the caller can choose between the child and the append slot; when
    // it is missing, the items stay but nothing is connected.
    const int index = slotIndex(this, member);
    if (index < 0) {
        qCWarning(gravikProjectLog, "addPluginTestNodeMenuItem: no slot %s", member ? member : "");
        return;
    }
    const QMetaMethod slot = metaObject()->method(index);
    connect(menu, &QMenu::triggered, this, [this, slot](QAction* action) {
        // Called directly, so the slot has run before the signal returns. It must take exactly one
        // int to match the argument.
        slot.invoke(this, Qt::DirectConnection, Q_ARG(int, itemId(action)));
    });
}

void QZStNodeContainer::localActionMenuItems(QMenu* menu)
{
    if (!menu)
        return;
    // A node inside a running chain takes no second one.
    const bool running = isInRunningChain();
    QAction* build = addCommand(menu, QIcon(pixmap(QStringLiteral("make_xpm"))), menuText("&Build"), this,
                                SLOT(build()));
    build->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    QAction* rebuild = addCommand(menu, menuText("&Rebuild"), this, SLOT(rebuild()));
    rebuild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction* clean = addCommand(menu, QIcon(pixmap(QStringLiteral("clean_xpm"))), menuText("&Clean"), this,
                                SLOT(clean()));
    QAction* execute = addCommand(menu, QIcon(pixmap(QStringLiteral("execute_xpm"))),
                                  tr("&Execute %1", "Menu Item Text, %1 is the node name").arg(name()), this,
                                  SLOT(execute()));
    QAction* debug = addCommand(menu, QIcon(pixmap(QStringLiteral("debug_xpm"))),
                                tr("&Debug %1", "Menu Item Text, %1 is the node name").arg(name()), this,
                                SLOT(debug()));
    menu->addSeparator();
    // All five commands start or alter a chain's work, so they are switched together.
    for (QAction* a : {build, rebuild, clean, execute, debug})
        a->setEnabled(!running);
}

void QZStNodeContainer::doubleClickAction()
{
    if (!studioIFace())
        return;
    // Uses the same viewer id as the "All" item of the report menu, but without checking first
    // whether there are any report files.
    openReportById(getViewerIdByName(QStringLiteral("All_Report")), true);
}
