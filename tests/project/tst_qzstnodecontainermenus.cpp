// The menus of a node container read back as the user sees them: texts, shortcuts, icons,
// enabled states, submenus and plug-in items with their ids; the report menu following the
// host's viewers; commands run by triggering items; the tree-changing items off while a real
// script runs.

#define QT_STATICPLUGIN

#include "modalanswer.h"
#include "qzfontmenuitem.h"
#include "qzprocess.h"
#include "qzstconfiguration.h"
#include "qzstdataundo.h"
#include "qzstnodecontainer.h"
#include "qzstplaintestnodeplugin.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstviewerwindow.h"
#include "standinfiles.h"
#include "teststudio.h"
#include "teststudioviewer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtPlugin>
#include <QtTest>

#include <memory>

namespace {

// Test-node kinds "alpha" and "beta"; a "beta" node is a container.
class MenuTestPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID)
public:
    using QZStPlainTestNodePlugin::nodeTest;
    // The order here sets the order of the menu items, and the menu test expects "Alpha Test" with
    // id 10 and "Beta Test" with id 11. A kind put in front would shift both.
    QStringList nodeList() override { return {QStringLiteral("alpha"), QStringLiteral("beta")}; }
    // This text is the menu item and also part of the dialog title, as in "Create Beta Test Node".
    // Any feature other than "alpha" is called "Beta Test".
    QString name(const QString& feature) override { return feature == QLatin1String("alpha") ? "Alpha Test" : "Beta Test"; }
    // The kind is ignored: both make a plain container, placed by the parent and the preceding
    // sibling handed in.
    QZStData* nodeTest(const QString&, const QString& name, QZStData* parent, QZStData* after) override
    {
        return new QZStNodeContainer(name, QPixmap(), parent, after);
    }
};

// A container whose action commands only say that they ran.
class Recording : public QZStNodeContainer
{
public:
    Recording(const QString& name, QZStData* parent, QZStData* after = nullptr)
        : QZStNodeContainer(name, QPixmap(), parent, after)
    {
    }
    // Commands in the order they ran. Tests compare the whole list, so a command run twice or out
    // of turn shows up.
    QStringList ran;
    // None of these overrides calls the base class, so triggering an item starts no script.
    void build() override { ran << "build"; }
    void rebuild() override { ran << "rebuild"; }
    void execute() override { ran << "execute"; }
    void debug() override { ran << "debug"; }
    void clean() override { ran << "clean"; }
};

// A container running "Step.pl" as its own build step.
class Scripted : public QZStNodeContainer
{
public:
    Scripted(const QString& name, QZStData* parent, QZStData* after = nullptr)
        : QZStNodeContainer(name, QPixmap(), parent, after)
    {
        // The tests keep this step busy through writeControl(), whose entries are keyed by the
        // node's name.
        setPerlScriptAfterChild(QStringLiteral("Step.pl"));
        setForceRebuild(true);
    }
};

// One row per item as the user reads it: "~" before a disabled item, the text, the shortcut in
// brackets, " >" after a submenu; "|" for a separator.
QStringList rows(QMenu* menu)
{
    // States are read at the moment of the call, and texts keep their "&". A disabled build item
    // becomes "~&Build [Ctrl+B]", an enabled submenu "&Add Child >".
    QStringList out;
    for (QAction* a : menu->actions()) {
        // Separators are dealt with first and never get a "~", so expected lists write a plain "|"
        // even where the items around it are off.
        if (a->isSeparator()) {
            out << QStringLiteral("|");
            continue;
        }
        QString row = (a->isEnabled() ? QString() : QStringLiteral("~")) + a->text();
        if (!a->shortcut().isEmpty())
            row += " [" + a->shortcut().toString() + "]";
        if (a->menu())
            row += QStringLiteral(" >");
        out << row;
    }
    return out;
}

// The text must match exactly, with its "&" and its dots; the first match wins. The result is null
// if there is none, so tests that chain trigger() on it rely on the item being there.
QAction* item(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Null either when the item is missing or when it has no submenu. Check it before passing it to
// item() or rows(), which both dereference their menu.
QMenu* submenu(QMenu* menu, const QString& text)
{
    QAction* a = item(menu, text);
    return a ? a->menu() : nullptr;
}

// A missing item counts as disabled. The warning lets a reader of the log tell a mistyped text
// from an item that is really off, which matters for checks that expect false.
bool enabled(QMenu* menu, const QString& text)
{
    QAction* a = item(menu, text);
    if (!a)
        qWarning("no item %s", qPrintable(text));
    return a && a->isEnabled();
}

// The five action commands and the separator closing them. "%1" stands for the node's name; users
// call arg() only on rows that contain it, because QString::arg() warns when there is no place
// marker.
const QStringList kActionRows{"&Build [Ctrl+B]", "&Rebuild [Ctrl+R]", "&Clean", "&Execute %1", "&Debug %1", "|"};

} // namespace

// Registers the plug-in among Qt's static plug-ins before main() runs, so no library has to be
// loaded. This works together with QT_STATICPLUGIN, defined before the includes, and with the moc
// file included at the end.
Q_IMPORT_PLUGIN(MenuTestPlugin)

class TestQZStNodeContainerMenus : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot and cleanupTestCase() once each, around the whole run.
    void initTestCase();
    void cleanupTestCase();
    // Runs before each test and before each row of a data-driven one, so rows do not see each
    // other's nodes or files.
    void init();
    void cleanup();

    void popupMenuLayout();
    void moveAndDeleteFollowThePlace_data();
    void moveAndDeleteFollowThePlace();
    void commandsRunOnTheTree();
    void actionItemsRunTheirCommands();
    void choosingFromTheShownMenu();
    void reportMenuFollowsTheHostsViewers_data();
    void reportMenuFollowsTheHostsViewers();
    void reportItemsFollowTheFiles();
    void boldAllItem();
    void addChildAndAppendMenus();
    void fixedItemsCreateNodes_data();
    void fixedItemsCreateNodes();
    void testItemsCreateNodes_data();
    void testItemsCreateNodes();
    void pluginItemsCreateNodes();
    void runningScriptLocksTheTree();
    void runningChainLocksItsNodes();
    void doubleClickOpensEveryReport();
    void withoutHostNoMenu();

private:
    void writeControl(const QJsonObject& control);
    void initHost(const QStringList& viewers);

    // QZStData is given this host as a raw pointer, so it has to be unregistered there before the
    // host is destroyed.
    std::unique_ptr<TestStudio> _host;
    std::unique_ptr<QTemporaryDir> _dir;
    // Deleted in cleanup(). A test that deletes it earlier must set it to null.
    QZStProject* _project = nullptr;
    // The project's one child at the start of each test and the parent of most test nodes. It is
    // not deleted separately.
    QZStNodeContainer* _group = nullptr;
    // Both viewers come from the current host. initHost() fetches them anew each time, so a
    // pointer kept from an earlier host must not be used.
    TestStudioViewer* _reporter = nullptr;
    TestStudioViewer* _myView = nullptr;
    QString _startDir;
};

// Sets up a host offering the named viewers in the given order. That order matters, since the ids
// of the report items follow it.
void TestQZStNodeContainerMenus::initHost(const QStringList& viewers)
{
    _host = std::make_unique<TestStudio>();
    // The patterns decide which files a viewer takes: "run.zrd" goes to Reporter, "run.myv" to
    // MyView. Both note what they opened in their opened list.
    _reporter = _host->addReportViewer(QStringLiteral("Reporter"), {"*.zrd"});
    _myView = _host->addReportViewer(QStringLiteral("MyView"), {"*.myv"});
    // Covview and Tracer take no file here.
    _host->addReportViewer(QStringLiteral("Covview"), {"*.none"});
    _host->addReportViewer(QStringLiteral("Tracer"), {"*.none"});
    // Names may appear here without having been added above, such as "CRC" or "Zview". The menu
    // still lists them, and the rows using them expect disabled items.
    _host->setReportViewers(viewers);
    // The colour and size do not matter, because the tests only ask whether an item's icon is
    // null.
    QPixmap image(16, 16);
    image.fill(Qt::green);
    for (const char* name : {"make_xpm", "clean_xpm", "execute_xpm", "debug_xpm"})
        _host->pixmaps.insert(QString::fromLatin1(name), image);
    // The nodes reach the host through this registration; without it popupMenu() returns null.
    QZStData::initialize(_host.get(), nullptr);
}

void TestQZStNodeContainerMenus::initTestCase()
{
    // Remembered before any project exists, so that cleanup() can return here after each test.
    _startDir = QDir::currentPath();
    // The out-of-range entry is seen by its trace.
    QLoggingCategory::setFilterRules(QStringLiteral("gravik.project.debug=true"));
}

void TestQZStNodeContainerMenus::cleanupTestCase()
{
    QZStData::initialize(nullptr, nullptr);
}

void TestQZStNodeContainerMenus::init()
{
    // MyView stands last on purpose: with Tracer before it and not shown in the menu, its id is
    // 1004 and not 1003.
    initHost({"Reporter", "Covview", "Tracer", "MyView"});
    _dir = std::make_unique<QTemporaryDir>();
    // If this fails, init() returns before a project is made. cleanup() can still run, because
    // deleting a null _project does nothing.
    QVERIFY(_dir->isValid());
    _project = new QZStProject;
    _project->create(_dir->path() + QStringLiteral("/Project.gvp"));
    _project->addConfiguration(QStringLiteral("Debug"));
    _project->setCurrentConfiguration(QStringLiteral("Debug"));
    // The project has no other child, which is what the "only child of the project" row relies on.
    _group = new QZStNodeContainer(QStringLiteral("Group"), QPixmap(), _project, nullptr);
}

void TestQZStNodeContainerMenus::cleanup()
{
    // The nodes go while the host is still registered, so anything they ask of it on destruction
    // finds it alive.
    delete _project;
    _project = nullptr;
    // A check that fails while a script is still sleeping leaves the test early, and the process
    // would otherwise run on into the next test.
    QZProcess::killAll();
    // Viewer windows are children of the workspace widget. Tests count windows and opened files,
    // so none may be left over.
    qDeleteAll(_host->workspaceWidget()->findChildren<QZStViewerWindow*>());
    // Must come before the reset below, or QZStData would keep a pointer to a destroyed host.
    QZStData::initialize(nullptr, nullptr);
    _host.reset();
    QDir::setCurrent(_startDir);
}

void TestQZStNodeContainerMenus::writeControl(const QJsonObject& control)
{
    // A QVERIFY in a helper returns from the helper only. The calling test is marked as failed but
    // carries on.
    QVERIFY(StandInFiles::writeControl(_dir->path(), control));
}

void TestQZStNodeContainerMenus::popupMenuLayout()
{
    auto* first = new QZStNodeContainer(QStringLiteral("First"), QPixmap(), _group, nullptr);
    // Placed between First and Last so that both "Move &Up" and "Move &Down" are enabled; at
    // either end one row would start with "~".
    auto* node = new QZStNodeContainer(QStringLiteral("Suite1"), QPixmap(), _group, first);
    new QZStNodeContainer(QStringLiteral("Last"), QPixmap(), _group, node);
    QWidget owner;
    QPointer<QMenu> menu = node->popupMenu(&owner);
    QVERIFY(menu);
    QCOMPARE(menu->parentWidget(), &owner);
    QStringList expected{"&View Report >", "|"};
    // Turns "&Execute %1" into "&Execute Suite1" and leaves the rows without a marker as they are.
    for (const QString& r : kActionRows)
        expected << (r.contains("%1") ? r.arg("Suite1") : r);
    expected << "&Settings..." << "|" << "&Add Child >" << "A&ppend >" << "Move &Up" << "Move &Down" << "|"
             << "Delete" << "|" << "Proper&ties";
    QCOMPARE(rows(menu), expected);

    // Icons from the host's pixmaps; the other items have none.
    for (const char* text : {"&Build", "&Clean", "&Execute Suite1", "&Debug Suite1", "Delete"})
        QVERIFY2(!item(menu, text)->icon().isNull(), text);
    for (const char* text : {"&Rebuild", "&Settings...", "Move &Up", "Proper&ties"})
        QVERIFY2(item(menu, text)->icon().isNull(), text);
    QVERIFY(_host->callNames().contains("pixmap"));
    // "Delete" is built after the action commands, so its pixmap is the last one asked for.
    QCOMPARE(_host->lastArguments("pixmap"), QStringList{"delete_xpm"});

    // The submenus belong to the menu and go with it.
    QList<QPointer<QMenu>> subs;
    for (const char* text : {"&View Report", "&Add Child", "A&ppend"}) {
        QMenu* sub = submenu(menu, text);
        QVERIFY2(sub, text);
        QCOMPARE(sub->parentWidget(), static_cast<QWidget*>(menu.data()));
        subs << sub;
    }
    // Qt deletes child widgets with their parent. The QPointers turn null then, which is how the
    // loop below sees that no submenu is left behind.
    delete menu;
    for (const QPointer<QMenu>& sub : subs)
        QVERIFY(!sub);
}

void TestQZStNodeContainerMenus::moveAndDeleteFollowThePlace_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("placed"); // Delete and Append
    // The project is the root: it has no siblings to move among and no parent to be appended or
    // deleted under.
    QTest::newRow("the project") << "Project" << false << false << false;
    QTest::newRow("only child of the project") << "Group" << false << false << true;
    QTest::newRow("first child") << "A" << false << true << true;
    QTest::newRow("middle child") << "B" << true << true << true;
    QTest::newRow("last child") << "C" << true << false << true;
    QTest::newRow("only child") << "Single" << false << false << true;
}

void TestQZStNodeContainerMenus::moveAndDeleteFollowThePlace()
{
    QFETCH(QString, node);
    QFETCH(bool, up);
    QFETCH(bool, down);
    QFETCH(bool, placed);
    // The tree becomes Group with A, B and C, and Single under B. That gives a first, a middle, a
    // last and an only child.
    auto* a = new QZStNodeContainer(QStringLiteral("A"), QPixmap(), _group, nullptr);
    auto* b = new QZStNodeContainer(QStringLiteral("B"), QPixmap(), _group, a);
    new QZStNodeContainer(QStringLiteral("C"), QPixmap(), _group, b);
    new QZStNodeContainer(QStringLiteral("Single"), QPixmap(), b, nullptr);
    // The static_cast does not check the class; a name that is not found gives null, which the
    // next check catches.
    auto* target = node == QLatin1String("Project")
        ? _project
        : static_cast<QZStNodeContainer*>(_project->searchChildOfClass(node, nullptr, true));
    QVERIFY(target);
    std::unique_ptr<QMenu> menu(target->popupMenu(nullptr));
    QVERIFY(menu);
    QCOMPARE(enabled(menu.get(), "Move &Up"), up);
    QCOMPARE(enabled(menu.get(), "Move &Down"), down);
    QCOMPARE(enabled(menu.get(), "Delete"), placed);
    QCOMPARE(enabled(menu.get(), "A&ppend"), placed);
    // These items do not depend on the node's place, so they are enabled in every row, the
    // project's included.
    for (const char* text : {"&View Report", "&Add Child", "&Settings...", "Proper&ties", "&Build"})
        QVERIFY2(enabled(menu.get(), text), text);

    // An object that may not be deleted offers no Delete.
    target->setDeletable(false);
    // Built anew because the enabled states are worked out for the menu being made; a menu made
    // before the change is not expected to follow it.
    menu.reset(target->popupMenu(nullptr));
    QVERIFY(!enabled(menu.get(), "Delete"));
}

void TestQZStNodeContainerMenus::commandsRunOnTheTree()
{
    auto* a = new QZStNodeContainer(QStringLiteral("A"), QPixmap(), _group, nullptr);
    auto* b = new QZStNodeContainer(QStringLiteral("B"), QPixmap(), _group, a);
    // The two dialog items only emit signals here, so counting the signals is enough and no dialog
    // has to be answered.
    QSignalSpy settings(b, &QZStNode::editSettings);
    QSignalSpy properties(b, &QZStData::editProperties);

    std::unique_ptr<QMenu> menu(b->popupMenu(nullptr));
    item(menu.get(), "&Settings...")->trigger();
    item(menu.get(), "Proper&ties")->trigger();
    QCOMPARE(settings.count(), 1);
    QCOMPARE(properties.count(), 1);

    // The order goes from A, B to B, A and back again. The menu is built anew in between, since
    // the one made for the last child had "Move &Down" disabled.
    item(menu.get(), "Move &Up")->trigger();
    QCOMPARE(_group->firstChild(), static_cast<QZStData*>(b));
    menu.reset(b->popupMenu(nullptr));
    item(menu.get(), "Move &Down")->trigger();
    QCOMPARE(_group->firstChild(), static_cast<QZStData*>(a));

    // Delete takes the node out at once and destroys it later; undo brings it back.
    QPointer<QZStData> gone = b;
    menu.reset(b->popupMenu(nullptr));
    // From here on b must not be dereferenced: the node is already out of the tree and will be
    // destroyed once events are handled.
    item(menu.get(), "Delete")->trigger();
    menu.reset();
    QVERIFY(!a->nextSibling());
    // This check keeps handling events until the delayed destruction has happened. A plain QVERIFY
    // would come too early.
    QTRY_VERIFY(!gone);
    QVERIFY(QZStData::isUndoAvailable());
    // The old object is gone, so undo has to put another one in its place. That is why the node is
    // compared by name and not by pointer.
    QZStData::undo();
    QVERIFY(a->nextSibling());
    QCOMPARE(a->nextSibling()->name(), QStringLiteral("B"));
}

void TestQZStNodeContainerMenus::actionItemsRunTheirCommands()
{
    auto* node = new Recording(QStringLiteral("Suite1"), _group);
    QMenu menu;
    // Fills a menu with the action commands alone, without the submenus and the tree items that
    // popupMenu() adds.
    node->localActionMenuItems(&menu);
    QStringList expected;
    for (const QString& r : kActionRows)
        expected << (r.contains("%1") ? r.arg("Suite1") : r);
    QCOMPARE(rows(&menu), expected);
    // The separator is triggered as well and must add nothing, which leaves five names in menu
    // order.
    for (QAction* a : menu.actions())
        a->trigger();
    QCOMPARE(node->ran, QStringList({"build", "rebuild", "clean", "execute", "debug"}));

    node->localActionMenuItems(nullptr);          // nothing to append to
    const int before = menu.actions().size();
    // Five commands and one separator from the first call; the call with a null menu added nothing
    // to them.
    QCOMPARE(before, 6);
}

void TestQZStNodeContainerMenus::choosingFromTheShownMenu()
{
    auto* node = new QZStNodeContainer(QStringLiteral("Node"), QPixmap(), _group, nullptr);
    QSignalSpy properties(node, &QZStData::editProperties);
    std::unique_ptr<QMenu> menu(node->popupMenu(nullptr));
    // Has to exist before exec(), which blocks in its own event loop until an entry is chosen. The
    // entry is named without its "&", as it looks on the screen.
    ModalAnswer answer(ModalAnswer::menuEntry(QStringLiteral("Properties")));
    menu->exec(QPoint(20, 20));
    QVERIFY(answer.answered());
    QCOMPARE(properties.count(), 1);
}

void TestQZStNodeContainerMenus::reportMenuFollowsTheHostsViewers_data()
{
    QTest::addColumn<QStringList>("viewers");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("ids");
    // An id is 1001 plus the viewer's place in the host's list, and 1000 is "&All". Reporter at 0
    // gives 1001, Covview 1002 and MyView at 3 gives 1004; Tracer uses up 1003 without getting an
    // item.
    QTest::newRow("fixed, skipped and a further viewer")
        << QStringList{"Reporter", "Covview", "Tracer", "MyView"}
        << QStringList{"~&All", "|", "~Test", "~Code Coverage", "|", "~MyView"} << QList<int>{1000, 1001, 1002, 1004};
    // The menu has its own order, but the ids still follow the host's list: Reporter at place 5
    // comes first as "Test" with 1006, CRC at place 0 comes last as "Code Review" with 1001. With
    // no further viewer there is no second separator.
    QTest::newRow("every fixed viewer, in the menu's order")
        << QStringList{"CRC", "Metview", "Covview", "Timeview", "Memview", "Reporter", "Gvx", "Zez", "Tracer"}
        << QStringList{"~&All", "|", "~Test", "~Memory Profile", "~Performance Profile", "~Code Coverage",
                       "~Static Metrics", "~Code Review"}
        << QList<int>{1000, 1006, 1005, 1004, 1003, 1002, 1001};
    // Sorting changes the rows, not the ids: Zview is first in the host's list and keeps 1001
    // although it is shown last. The two separators meet because there is no fixed kind between
    // them.
    QTest::newRow("further viewers sorted") << QStringList{"Zview", "Aview", "MyView"}
                                            << QStringList{"~&All", "|", "|", "~Aview", "~MyView", "~Zview"}
                                            << QList<int>{1000, 1002, 1003, 1001};
    QTest::newRow("no viewer") << QStringList() << QStringList{"~&All", "|"} << QList<int>{1000};
}

void TestQZStNodeContainerMenus::reportMenuFollowsTheHostsViewers()
{
    QFETCH(QStringList, viewers);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, ids);
    // Replaces the host made by init(). The project and the group stay, and the menu is built
    // afterwards, so it reads the new viewer list.
    initHost(viewers);
    std::unique_ptr<QMenu> popup(_group->popupMenu(nullptr));
    QMenu* menu = submenu(popup.get(), "&View Report");
    QVERIFY(menu);
    QCOMPARE(rows(menu), expected);
    QList<int> read;
    // Separators carry no id and would be read as 0.
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            read << a->data().toInt();
    QCOMPARE(read, ids);
}

void TestQZStNodeContainerMenus::reportItemsFollowTheFiles()
{
    auto* node = new QZStNodeContainer(QStringLiteral("Node"), QPixmap(), _group, nullptr);
    const QString zrd = _dir->filePath("run.zrd");
    const QString myv = _dir->filePath("run.myv");
    node->addOutFileName(QStringLiteral("ZRD"), zrd);
    // viewPopupMenu() lists the fixed kinds only. addExtendedViewer() appends the separator and
    // the further viewers, so it has to be called again for each new menu.
    std::unique_ptr<QMenu> menu(node->viewPopupMenu(nullptr));
    node->addExtendedViewer(menu.get());
    QCOMPARE(rows(menu.get()), QStringList({"&All", "|", "Test", "~Code Coverage", "|", "~MyView"}));

    // A file of a further viewer enables its item only; "&All" follows the fixed kinds.
    node->clearOutFileNames();
    // One file enables two items in different ways: its kind "ZCS" turns on "Code Coverage",
    // although Covview's pattern does not fit, and its name ending in ".myv" turns on "MyView".
    node->addOutFileName(QStringLiteral("ZCS"), myv);
    menu.reset(node->viewPopupMenu(nullptr));
    node->addExtendedViewer(menu.get());
    QCOMPARE(rows(menu.get()), QStringList({"&All", "|", "~Test", "Code Coverage", "|", "MyView"}));
    node->addOutFileName(QStringLiteral("ZRD"), zrd);
    menu.reset(node->viewPopupMenu(nullptr));
    node->addExtendedViewer(menu.get());

    // Choosing an item opens that viewer for the node's files.
    item(menu.get(), "Test")->trigger();
    QCOMPARE(_reporter->opened, QStringList{zrd});
    item(menu.get(), "MyView")->trigger();
    QCOMPARE(_myView->opened, QStringList{myv});
    _reporter->opened.clear();
    _myView->opened.clear();
    // With the earlier windows closed and both lists emptied, what "&All" opens is seen on its
    // own.
    qDeleteAll(_host->workspaceWidget()->findChildren<QZStViewerWindow*>());
    item(menu.get(), "&All")->trigger();
    QCOMPARE(_reporter->opened, QStringList{zrd});
    QCOMPARE(_myView->opened, QStringList{myv});

    // Files of a child count for its container.
    _group->clearOutFileNames();
    // The group has no files of its own now, so the enabled items can only come from Node below
    // it. "MyView" is missing because addExtendedViewer() is not called.
    menu.reset(_group->viewPopupMenu(nullptr));
    QCOMPARE(rows(menu.get()), QStringList({"&All", "|", "Test", "Code Coverage"}));
}

void TestQZStNodeContainerMenus::boldAllItem()
{
    std::unique_ptr<QMenu> menu(_group->viewPopupMenu(nullptr));
    // value(0) gives null for an empty menu where at(0) would assert. The cast fails if the first
    // item is an ordinary action.
    auto* all = dynamic_cast<QZFontMenuItem*>(menu->actions().value(0));
    QVERIFY(all);
    QCOMPARE(all->itemText(), QStringLiteral("&All"));
    QVERIFY(all->font().bold());
    QCOMPARE(all->font().family(), menu->font().family());
    // The item's font is derived from the menu's when the menu is built. Later changes to the
    // menu's font are not taken over, so the item stays bold and does not become italic.
    QFont other = menu->font();
    other.setItalic(true);
    menu->setFont(other);
    QVERIFY(all->font().bold());
    QVERIFY(!all->font().italic());

    // Measured and drawn without the "&", in the item's font, with the painter's pen.
    QFont font(QStringLiteral("Sans"), 14);
    font.setBold(true);
    QZFontMenuItem bold(QStringLiteral("&All"), font);
    QCOMPARE(bold.sizeHint(), QFontMetrics(font).size(QZFontMenuItem::textFlags, QStringLiteral("All")));
    // horizontalAdvance() measures the "&" as a character like any other. A narrower hint
    // therefore shows that it was left out.
    QVERIFY(bold.sizeHint().width() < QFontMetrics(font).horizontalAdvance(QStringLiteral("&All")));
    QImage image(80, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::red);
    // The last four numbers are the rectangle: it starts at 10, 5 and is 60 wide and 30 high,
    // inside an image of 80 by 40.
    bold.paint(&p, QPalette(), false, false, 10, 5, 60, 30);
    // Read before end(), since a painter has no usable font once it is inactive.
    QCOMPARE(p.font(), font);
    p.end();
    int red = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Smoothed glyph edges mix red with white, for example 255, 128, 128. Comparing red
            // with blue counts those too, while white and grey have equal parts and are left out.
            const QColor c = image.pixelColor(x, y);
            if (c != Qt::white && c.red() > c.blue()) {
                ++red;
                if (x < 10 || y < 5)
                    ++outside;
            }
        }
    // More than a stray pixel is asked for, so that an item drawing nothing readable does not
    // pass.
    QVERIFY(red > 20);
    QCOMPARE(outside, 0);
}

// Every fixed item has its command; the plug-in kinds follow with their ids.
void TestQZStNodeContainerMenus::addChildAndAppendMenus()
{
    std::unique_ptr<QMenu> popup(_group->popupMenu(nullptr));
    QMenu* add = submenu(popup.get(), "&Add Child");
    QMenu* append = submenu(popup.get(), "A&ppend");
    QVERIFY(add && append);
    // The child menu also offers file items, which the append menu below lacks.
    QCOMPARE(rows(add), QStringList({"Add a New File...", "|", "Group...", "Files...", "|", "Library...",
                                     "Application...", "Component Testing for C++...", "System Testing...",
                                     "Component Testing for C or Ada...", "|", "Alpha Test", "Beta Test", "|",
                                     "External command..."}));
    QCOMPARE(rows(append), QStringList({"Group...", "|", "Library...", "Application...",
                                        "Component Testing for C++...", "System Testing...",
                                        "Component Testing for C or Ada...", "|", "Alpha Test", "Beta Test", "|",
                                        "External command..."}));
    for (QMenu* m : {add, append}) {
        // Plug-in ids start at 10 and follow nodeList(), the same in both submenus.
        QCOMPARE(item(m, "Alpha Test")->data().toInt(), 10);
        QCOMPARE(item(m, "Beta Test")->data().toInt(), 11);
        // A fixed item has no data at all, which tells it apart from a plug-in item. toInt() alone
        // would give 0.
        QVERIFY(!item(m, "Group...")->data().isValid());
    }
}

void TestQZStNodeContainerMenus::fixedItemsCreateNodes_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer"); // the name typed, or the file chosen
    QTest::addColumn<QString>("expected"); // name and class of the new node
    QTest::newRow("child group") << "&Add Child" << "Group..." << "G1" << "G1 QZStNodeGroup";
    QTest::newRow("next group") << "A&ppend" << "Group..." << "G2" << "G2 QZStNodeGroup";
    // An empty answer means that no dialog is expected; the node gets its name by itself.
    QTest::newRow("child command") << "&Add Child" << "External command..." << "" << "External Command QZStNodeUser";
    QTest::newRow("next command") << "A&ppend" << "External command..." << "" << "External Command QZStNodeUser";
    QTest::newRow("child files") << "&Add Child" << "Files..." << "main.c" << "main.c QZStNodeFileRef";
    QTest::newRow("new file") << "&Add Child" << "Add a New File..." << "fresh.c" << "fresh.c QZStNodeFileRef";
}

void TestQZStNodeContainerMenus::fixedItemsCreateNodes()
{
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    auto* node = new QZStNodeContainer(QStringLiteral("Node"), QPixmap(), _group, nullptr);
    auto* after = new QZStNodeContainer(QStringLiteral("After"), QPixmap(), _group, node);
    // Selects where the new node is looked for: as first child of Node, or between Node and After.
    const bool child = menu == QLatin1String("&Add Child");
    // Stands for a file already on disk, chosen through "Files...". The "fresh.c" of the new-file
    // row is not created beforehand.
    QFile existing(_dir->filePath(QStringLiteral("main.c")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    // File nodes need the project's object view.
    _host->rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    // Paired with the terminate() at the end of the test, which needs the project to be gone
    // first.
    QVERIFY(QZStConfiguration::initialize(_host.get(), nullptr));
    QZStData::preferences()->setFileTypes({});

    std::unique_ptr<QMenu> popup(node->popupMenu(nullptr));
    QAction* action = item(submenu(popup.get(), menu), text);
    QVERIFY(action && action->isEnabled());
    // Declared outside the branches because it must still be alive during trigger(), where the
    // dialog blocks.
    std::unique_ptr<ModalAnswer> modal;
    if (text.startsWith(QLatin1String("Group")))
        modal = std::make_unique<ModalAnswer>(ModalAnswer::inputText(answer));
    else if (!answer.isEmpty())
        modal = std::make_unique<ModalAnswer>(text == QLatin1String("Files...")
                                                  ? ModalAnswer::fileDialogs({_dir->filePath(answer)})
                                                  : ModalAnswer::fileDialog(_dir->filePath(answer)));
    action->trigger();
    if (modal)
        QVERIFY(modal->answered());

    QZStData* made = child ? node->firstChild() : node->nextSibling();
    // When appending makes nothing, the next sibling is still After. Without the second condition
    // that would pass as a new node.
    QVERIFY(made && made != after);
    const QString className = made->metaObject()->className();
    // The class is the last word and the name is everything before it: "External Command
    // QZStNodeUser" splits into "QZStNodeUser" and "External Command".
    const QString expectedClass = expected.section(' ', -1);
    // A derived class is accepted as well; the message shows the class actually made.
    QVERIFY2(made->inherits(expectedClass.toLatin1()), qPrintable(className));
    QCOMPARE(made->name(), expected.section(' ', 0, -2));
    if (child)
        QCOMPARE(node->nextSibling(), static_cast<QZStData*>(after));
    else
        QCOMPARE(made->nextSibling(), static_cast<QZStData*>(after));
    // Deleted here and not in cleanup(), because the nodes must go before the configuration they
    // use is terminated. The null keeps cleanup() from deleting the project again.
    delete _project;
    _project = nullptr;
    QZStConfiguration::terminate(_host.get(), nullptr);
}

void TestQZStNodeContainerMenus::testItemsCreateNodes_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("className");
    const struct
    {
        const char* text;
        const char* title;
        const char* className;
    } kinds[] = {
        {"Component Testing for C or Ada...", "Create Component Testing for C or Ada Node", "QZStNodeUnitTesting"},
        {"Component Testing for C++...", "Create Component Testing for C++ Node", "QZStNodeObjectTesting"},
        {"System Testing...", "Create System Testing Node", "QZStNodeSystemTesting"},
    };
    // Two menus and three kinds give six rows. The second character is 'A' in "&Add Child" but '&'
    // in "A&ppend", so the rows are named like "child QZStNodeUnitTesting" and "next
    // QZStNodeUnitTesting".
    for (const char* menu : {"&Add Child", "A&ppend"})
        for (const auto& k : kinds)
            QTest::addRow("%s %s", menu[1] == 'A' ? "child" : "next", k.className)
                << menu << k.text << k.title << k.className;
}

// The built-in test kinds: the name asked in their dialog, the node of the kind made under or
// after the node, and one undo taking it out again.
void TestQZStNodeContainerMenus::testItemsCreateNodes()
{
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, className);
    auto* node = new QZStNodeContainer(QStringLiteral("Node"), QPixmap(), _group, nullptr);
    auto* after = new QZStNodeContainer(QStringLiteral("After"), QPixmap(), _group, node);
    // An existing child shows where a new one goes: it must come before Inside, not after it.
    new QZStNodeContainer(QStringLiteral("Inside"), QPixmap(), node, nullptr);
    const bool child = menu == QLatin1String("&Add Child");
    // Making the nodes above must not count, so the undo checks below speak of the menu command
    // alone.
    QZStData::undoManager()->clear();

    std::unique_ptr<QMenu> popup(node->popupMenu(nullptr));
    QAction* action = item(submenu(popup.get(), menu), text);
    QVERIFY(action && action->isEnabled());
    // Kept outside the dialog, whose label is read while it is open and compared after it has
    // closed.
    QString label;
    ModalAnswer answer([&label](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        // Any other widget is left unanswered, so answering is limited to the input dialog.
        if (!dialog)
            return;
        label = dialog->labelText();
        dialog->setTextValue(QStringLiteral("Suite"));
        dialog->accept();
    });
    action->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogTitle(), title);
    QCOMPARE(label, QStringLiteral("Name of your test:"));

    // A QPointer, because the undo below destroys this node and the test then looks at the pointer
    // again.
    QPointer<QZStData> made = child ? node->firstChild() : node->nextSibling();
    QVERIFY(made);
    QCOMPARE(QString::fromLatin1(made->metaObject()->className()), className);
    QCOMPARE(made->name(), QStringLiteral("Suite"));
    QCOMPARE(made->parent(), child ? static_cast<QZStData*>(node) : static_cast<QZStData*>(_group));
    if (child)
        QCOMPARE(made->nextSibling()->name(), QStringLiteral("Inside"));
    else
        QCOMPARE(made->nextSibling(), static_cast<QZStData*>(after));

    QVERIFY(QZStData::undoManager()->hasUndoAction());
    QZStData::undoManager()->undo();
    // Undo destroys the node at once, with no event handling in between, unlike "Delete" in
    // commandsRunOnTheTree().
    QVERIFY(!made);
    // The whole creation is a single step: one undo leaves nothing more to take back.
    QVERIFY(!QZStData::undoManager()->hasUndoAction());
    QCOMPARE(node->firstChild()->name(), QStringLiteral("Inside"));
    QCOMPARE(node->nextSibling(), static_cast<QZStData*>(after));

    // A dialog given up makes nothing and records nothing.
    QZStData::undoManager()->clear();
    ModalAnswer cancel(ModalAnswer::reject());
    // The same action is used again. It stays valid because undo took out the new node, not the
    // one whose menu this is.
    action->trigger();
    QVERIFY(cancel.answered());
    QCOMPARE(node->firstChild()->name(), QStringLiteral("Inside"));
    QCOMPARE(node->nextSibling(), static_cast<QZStData*>(after));
    QVERIFY(!QZStData::undoManager()->hasUndoAction());
}

void TestQZStNodeContainerMenus::pluginItemsCreateNodes()
{
    auto* node = new QZStNodeContainer(QStringLiteral("Node"), QPixmap(), _group, nullptr);
    auto* after = new QZStNodeContainer(QStringLiteral("After"), QPixmap(), _group, node);
    std::unique_ptr<QMenu> popup(node->popupMenu(nullptr));
    {
        // Each answer lives in its own block, so it is gone before the next dialog is awaited.
        ModalAnswer answer(ModalAnswer::inputText(QStringLiteral("Kid")));
        item(submenu(popup.get(), "&Add Child"), "Beta Test")->trigger();
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Create Beta Test Node"));
    }
    QVERIFY(node->firstChild());
    QCOMPARE(node->firstChild()->name(), QStringLiteral("Kid"));
    {
        ModalAnswer answer(ModalAnswer::inputText(QStringLiteral("Next")));
        item(submenu(popup.get(), "A&ppend"), "Alpha Test")->trigger();
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Create Alpha Test Node"));
    }
    QCOMPARE(node->nextSibling()->name(), QStringLiteral("Next"));
    // The order is now Node, Next, After: appending puts the node directly behind, not at the end
    // of the group.
    QCOMPARE(node->nextSibling()->nextSibling(), static_cast<QZStData*>(after));

    // A fixed item of the menu reaches the id slot too, which does nothing with it.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("addChildWithId = -1"));
    // The same click opens the name dialog of "Group...", which is turned down here. Kid must
    // therefore stay the only child, whichever slot the click reaches.
    ModalAnswer none(ModalAnswer::reject(), 300);
    item(submenu(popup.get(), "&Add Child"), "Group...")->trigger();
    QCOMPARE(node->firstChild()->name(), QStringLiteral("Kid"));
    QVERIFY(!node->firstChild()->nextSibling());
}

// A script of one node runs: its own commands and every move in the project are off.
void TestQZStNodeContainerMenus::runningScriptLocksTheTree()
{
    // Has to be written before build() starts the script. "Busy" is the node's name, and the sleep
    // keeps its step running while the menus are read.
    writeControl(QJsonObject{{"Busy", QJsonObject{{"sleep", 1}}}});
    auto* busy = new Scripted(QStringLiteral("Busy"), _group);
    auto* idle = new QZStNodeContainer(QStringLiteral("Idle"), QPixmap(), _group, busy);
    QSignalSpy finished(busy, &QZStNode::buildExecuteFinished);
    busy->build();
    // Without this check a script that ended at once would make the disabled items below look like
    // a fault of the menu.
    QVERIFY(busy->isRunning());

    std::unique_ptr<QMenu> menu(busy->popupMenu(nullptr));
    QStringList expected{"&View Report >", "|"};
    // Puts "~" before each command, as in "~&Execute Busy", and leaves the separator plain, as
    // rows() does.
    for (const QString& r : kActionRows)
        expected << (r == "|" ? r : "~" + (r.contains("%1") ? r.arg("Busy") : r));
    // Settings and properties stay available during a run, since they do not change the tree.
    expected << "&Settings..." << "|" << "~&Add Child >" << "~A&ppend >" << "~Move &Up" << "~Move &Down" << "|"
             << "~Delete" << "|" << "Proper&ties";
    QCOMPARE(rows(menu.get()), expected);
    QPointer<QZStData> guard = busy;
    // A disabled QAction ignores trigger(), so this tests the item; the direct call that follows
    // tests the slot behind it.
    item(menu.get(), "Delete")->trigger();
    busy->del();                                 // refused through the slot as well
    // Destruction after a delete is put off, so events are handled before the guard is read.
    QCoreApplication::processEvents();
    QVERIFY(guard);
    QCOMPARE(busy->parent(), static_cast<QZStData*>(_group));

    // Elsewhere in the project: no move, append or delete; children may still be added.
    menu.reset(idle->popupMenu(nullptr));
    QVERIFY(enabled(menu.get(), "&Add Child"));
    QVERIFY(enabled(menu.get(), "&Build"));
    for (const char* text : {"A&ppend", "Move &Up", "Delete"})
        QVERIFY2(!enabled(menu.get(), text), text);
    // The running node's parent runs through it.
    menu.reset(_group->popupMenu(nullptr));
    for (const char* text : {"&Add Child", "&Build", "&Clean", "Delete", "A&ppend"})
        QVERIFY2(!enabled(menu.get(), text), text);

    // Waits up to ten seconds for a script that sleeps for one, and returns as soon as the signal
    // has come.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    menu.reset(busy->popupMenu(nullptr));
    // "Move &Up" is left out on purpose: Busy is the first child and could not move up even when
    // idle.
    for (const char* text : {"&Build", "&Add Child", "A&ppend", "Move &Down", "Delete"})
        QVERIFY2(enabled(menu.get(), text), text);
}

// A group walks its children: the one waiting for its turn may not go either.
void TestQZStNodeContainerMenus::runningChainLocksItsNodes()
{
    // Holds the chain at its first node, so that Waiting has not been started while it is
    // examined.
    writeControl(QJsonObject{{"First", QJsonObject{{"sleep", 1}}}});
    auto* first = new Scripted(QStringLiteral("First"), _group);
    auto* waiting = new Scripted(QStringLiteral("Waiting"), _group, first);
    QSignalSpy finished(_group, &QZStNode::buildExecuteFinished);
    _group->build();
    QVERIFY(first->isRunning());
    // Waiting is locked although it does not run itself; this check makes sure that this case is
    // the one tested.
    QVERIFY(!waiting->isRunning());

    std::unique_ptr<QMenu> menu(waiting->popupMenu(nullptr));
    for (const char* text : {"Delete", "Move &Up", "A&ppend", "&Build", "&Rebuild", "&Clean"})
        QVERIFY2(!enabled(menu.get(), text), text);
    item(menu.get(), "Delete")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(first->nextSibling(), static_cast<QZStData*>(waiting));
    // The slots refuse as well.
    waiting->del();
    // invokeMethod() reports that the slot was found and called, not that a move took place. The
    // order checked below shows the refusal.
    QVERIFY(QMetaObject::invokeMethod(waiting, "moveUp"));
    // Moving First down would swap the same pair as moving Waiting up, so both directions are
    // tried.
    QVERIFY(QMetaObject::invokeMethod(first, "moveDown"));
    QCoreApplication::processEvents();
    QCOMPARE(_group->firstChild(), static_cast<QZStData*>(first));
    QCOMPARE(first->nextSibling(), static_cast<QZStData*>(waiting));

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    menu.reset(waiting->popupMenu(nullptr));
    QVERIFY(enabled(menu.get(), "Delete"));
}

void TestQZStNodeContainerMenus::doubleClickOpensEveryReport()
{
    auto* node = new QZStNodeContainer(QStringLiteral("Node"), QPixmap(), _group, nullptr);
    node->addOutFileName(QStringLiteral("ZRD"), _dir->filePath("a.zrd"));
    // No fixed kind is used here: the ending ".myv" alone brings this file to MyView.
    node->addOutFileName(QStringLiteral("XYZ"), _dir->filePath("b.myv"));
    node->doubleClickAction();
    QCOMPARE(_reporter->opened, QStringList{_dir->filePath("a.zrd")});
    QCOMPARE(_myView->opened, QStringList{_dir->filePath("b.myv")});
    // One window for each viewer that has a file. Covview and Tracer fit neither name and open
    // none.
    QCOMPARE(_host->windows().size(), 2);
}

void TestQZStNodeContainerMenus::withoutHostNoMenu()
{
    // Only the registration is dropped; the host object lives on, so _reporter can still be asked
    // below.
    QZStData::initialize(nullptr, nullptr);
    QWidget owner;
    QVERIFY(!_group->popupMenu(&owner));
    QVERIFY(!_group->viewPopupMenu(&owner));
    QVERIFY(!_group->addChildPopupMenu(&owner));
    QVERIFY(!_group->addNextPopupMenu(&owner));
    // A refused menu must not leave a half-built one behind as a child of the owner.
    QVERIFY(owner.findChildren<QMenu*>().isEmpty());
    _group->addOutFileName(QStringLiteral("ZRD"), _dir->filePath("a.zrd"));
    _group->doubleClickAction();
    QVERIFY(_reporter->opened.isEmpty());
    QMenu menu;
    // The action commands need no host: the five items and their separator are there even so.
    _group->localActionMenuItems(&menu);
    QCOMPARE(menu.actions().size(), 6);
    // Registered again so that cleanup() deletes the project with a host in place, as after the
    // other tests.
    QZStData::initialize(_host.get(), nullptr);
}

// Makes the QApplication that menus and dialogs need, then runs the slots. The moc file is
// included below because classes with Q_OBJECT are declared in a .cpp file.
QTEST_MAIN(TestQZStNodeContainerMenus)
#include "tst_qzstnodecontainermenus.moc"
