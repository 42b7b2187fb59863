/*
 * Keeps one test driver of a system-testing script as a tree node: reads and writes its XML
 * element, emits its environment lines and builds its menus. The script node's analysis result
 * flows through the four control methods, which trim the stored instance, families and scenarios
 * to what the script still offers and add its includes as dependencies. The trimmed instance later
 * reaches generateEnv(). Recorded output files, kept per configuration and kind in _outFilenames,
 * decide which reports the menus enable; buildNode() forgets those of the current configuration
 * before a rebuild.
 */
#include "qzstnodevirtualtester.h"

#include "qzfontmenuitem.h"
#include "qzfileutil.h"
#include "qzres.h"
#include "qzstfile.h"
#include "qzstnodemenu.h"
#include "qzstnodepreparation.h"
#include "qzstnodesource.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstpluginids.h"
#include "qzstproject.h"
#include "qzstviewerinterface.h"
#include "studiointerface.h"

#include <QDir>
#include <QDomElement>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTextStream>

QZStNodeVirtualTester::QZStNodeVirtualTester(QZStFile* file, QZStNodeSystemTestingScript* script, QZStData* after)
    : QZStNodeTestScript(file, script, after)
{
    // The file gives the name once, here. The rename switch is opened just around setName() and
    // closed again, the same bracket the other constructors put around init(). Without a file the
    // node gets no name here.
    if (file) {
        setRenameable(true);
        setName(file->name());
        setRenameable(false);
    }
    initGlobal();
}

// The base reads the first child element, not `element` itself, so the wrapped test-script element
// has to stay first inside <virtual_tester>; write() keeps that order.
QZStNodeVirtualTester::QZStNodeVirtualTester(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(element.firstChildElement(), version, parent, after)
{
    initGlobal();
    setRenameable(true);
    init(element, version);
    setRenameable(false);
}

QZStNodeVirtualTester::QZStNodeVirtualTester(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(resource, parent, after)
{
    initGlobal();
    setRenameable(true);
    init(resource);
    setRenameable(false);
}

void QZStNodeVirtualTester::initGlobal()
{
    _pixmap = pixmap(QStringLiteral("virtualtester_xpm"));
}

void QZStNodeVirtualTester::init(const QDomElement& element, int version)
{
    if (!CHECK_TAG(element, "virtual_tester"))
        return;
    // A tester saved without this element loads with no children. Only source and user nodes are
    // named as kinds to create below a tester.
    const QDomElement children = element.namedItem(QStringLiteral("virtual_tester_child")).toElement();
    if (children.isNull())
        return;
    initChildren(children, version, {QStringLiteral("QZStNodeSource"), QStringLiteral("QZStNodeUser")});
}

void QZStNodeVirtualTester::init(QZRes* resource)
{
    QZResGroup* group = resource ? resource->toResGroup() : nullptr;
    if (!group || !group->child())
        return;
    // A missing or non-string "instance" leaves the member as it was, that is empty, which
    // generateEnv() treats as all instances.
    QZRes* value = group->child()->search("instance");
    if (QZResString* s = value ? value->toResString() : nullptr)
        instance = s->value();
}

void QZStNodeVirtualTester::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<virtual_tester>\n";
    // The base element goes out before the child list because the reading constructor takes the
    // first child element for its base.
    QZStNodeTestScript::write(stream, indent + 2);
    indentXML(stream, indent + 1);
    stream << "<virtual_tester_child>\n";
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        c->write(stream, indent + 2);
    indentXML(stream, indent + 1);
    stream << "</virtual_tester_child>\n";
    indentXML(stream, indent);
    stream << "</virtual_tester>\n";
}

void QZStNodeVirtualTester::generateEnv(QTextStream& stream)
{
    QZStNodeTestScript::generateEnv(stream);
    stream << "## Virtual Tester Properties\n";
    // An empty instance and the literal "<all>" both yield the number 0, while a named one is
    // written as a quoted string, so an instance called 0 stays distinct from "all".
    if (instance.isEmpty() || instance == QLatin1String("<all>"))
        stream << "$VT_INSTANCE=0;\n";
    else
        stream << "$VT_INSTANCE=" << QZStNodePreparation::quoted(instance) << ";\n";
    // A tester dropped elsewhere has no system-testing node two levels up.
    QZStData* script = parent();
    if (auto* system = qobject_cast<QZStNodeSystemTesting*>(script ? script->parent() : nullptr))
        system->generateVtRdvConfEnv(stream);
}

void QZStNodeVirtualTester::addChild(QZStData* child, QZStData* after)
{
    // Calls the root class directly, so no addChild() of the classes in between runs for a
    // tester's children.
    QZStData::addChild(child, after);
}

bool QZStNodeVirtualTester::acceptDrop(QZStData* data) const
{
    return data && (data->inherits("QZStNodeFileRef") || data->inherits("QZStNodeUser"));
}

void QZStNodeVirtualTester::setFileKey(const QString& key)
{
    // Both keys get the same value, so after this call the node shows no pending key change; the
    // file entry, when there is one, follows along.
    _fileKey = key;
    _previousKey = key;
    if (QZStFile* entry = file())
        entry->setFileKey(key);
}

void QZStNodeVirtualTester::changeFileKey(const QString& key)
{
    // The name is saved before the base changes the key and put back afterwards, so a renamed
    // script file leaves the tester's own name alone.
    const QString kept = name();
    QZStNodeTestScript::changeFileKey(key);
    setRenameable(true);
    setName(kept);
    setRenameable(false);
}

void QZStNodeVirtualTester::listOutFileNames(QStringList& out)
{
    QZStNode::outFileNames(QStringLiteral("ZCS"), out);
}

// Picks the recorded files a viewer can open. Without a host, or when the viewer is not found,
// `files` stays untouched. A caller that passes `iface` receives the interface and its reference;
// otherwise the reference is released here once the filters have been read.
void QZStNodeVirtualTester::outFileNameForViewer(const QString& viewer, QStringList& files, QUnknownInterface** iface)
{
    StudioInterface* host = studioIFace();
    if (!host)
        return;
    QUnknownInterface* vi = nullptr;
    host->queryFeatureInterface(viewer, IID_QZStViewer, &vi);
    if (iface)
        *iface = vi;
    if (!vi)
        return;
    const QStringList entries = static_cast<QZStViewerInterface*>(vi)->accept();
    if (!iface)
        vi->release();
    // The static sequence diagrams are no candidates.
    const QString zsdKey = outFileNameKey(QStringLiteral("ZSD"));
    const bool hadZsd = _outFilenames.contains(zsdKey);
    // The diagram record is taken out of the map while the candidates are collected, then put
    // back. The flag is needed because take() also returns an empty list for an absent key, and
    // inserting that would create a record that never existed.
    const QStringList zsd = _outFilenames.take(zsdKey);
    QStringList candidates;
    // The qualified call matters: this class's own listOutFileNames() returns just the "ZCS"
    // files.
    QZStNode::listOutFileNames(candidates);
    if (hadZsd)
        _outFilenames.insert(zsdKey, zsd);
    // Entries are tried in order and the patterns inside one are pooled. With "*.a;*.b" then
    // "*.c", files x.b and y.c give x.b alone; y.c is returned only if nothing matches the first
    // entry.
    for (const QString& entry : entries) {
        files.clear();
        for (const QString& pattern : entry.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            files << candidates.filter(QZFileUtil::wildcardToRegularExpression(pattern, Qt::CaseInsensitive));
        if (!files.isEmpty())
            return;
    }
}

void QZStNodeVirtualTester::buildNode()
{
    if (mustRebuilt()) {
        // Only the current configuration's records: the others' files stay on disk.
        const QString prefix = outFileNameKey(QString());
        for (auto it = _outFilenames.begin(); it != _outFilenames.end();) {
            // erase() already returns the following position, so the iterator advances by hand
            // only when the record is kept.
            if (it.key().startsWith(prefix))
                it = _outFilenames.erase(it);
            else
                ++it;
        }
    }
    // The base build runs after the records are dropped, so what it records anew is not erased.
    QZStNodeTestScript::buildNode();
}

// --- Consistency with the analysis ---

void QZStNodeVirtualTester::controlInstance(QZResList* instances)
{
    if (instance.isEmpty() || !instances)
        return;
    for (QZRes* item = instances->child(); item; item = item->next()) {
        QZResString* s = item->toResString();
        if (!s || s->value() == instance)
            return;
    }
    instance.clear();
}

// Keeps the selected families that are still declared, in their selected order: A, B, C against a
// list of A and C leaves A, C. A null list changes nothing; an empty one empties the selection.
void QZStNodeVirtualTester::controlFamily(QZResList* families)
{
    if (fam_selection.isEmpty() || !families)
        return;
    QStringList kept;
    for (int i = 0; i < fam_selection.size(); ++i) {
        const QString& family = fam_selection.at(i);
        bool found = false;
        for (QZRes* item = families->child(); item; item = item->next()) {
            QZResString* s = item->toResString();
            if (!s) {
                // A malformed list: the rest of the selection stays as it is.
                kept << fam_selection.mid(i);
                fam_selection = kept;
                return;
            }
            if (s->value() == family) {
                found = true;
                break;
            }
        }
        if (found)
            kept << family;
    }
    fam_selection = kept;
}

// Drops the selected scenario paths that no longer resolve in the tree. In each list a name is a
// string item, and the list of its sub-scenarios is the item right after it. Non-string items are
// passed over here, since nested lists sit among the names.
void QZStNodeVirtualTester::controlScenario(QZResList* scenarioTree)
{
    if (cas_selection.isEmpty() || !scenarioTree)
        return;
    QStringList kept;
    for (const QString& path : std::as_const(cas_selection)) {
        QZRes* current = scenarioTree;
        bool found = true;
        for (const QString& part : path.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
            QZResList* list = current ? current->toResList() : nullptr;
            QZRes* match = nullptr;
            for (QZRes* item = list ? list->child() : nullptr; item; item = item->next()) {
                QZResString* s = item->toResString();
                if (s && s->value() == part) {
                    match = item;
                    break;
                }
            }
            if (!match) {
                found = false;
                break;
            }
            // Steps from the name to the item after it, where the next part is looked up. For
            // "S.T", S is found at the top level, then T is searched in the list following S; if S
            // has no list after it, T fails and the path is dropped.
            current = match->next();
        }
        if (found)
            kept << path;
    }
    cas_selection = kept;
}

// Only adds dependencies, so an include that left the script is not removed here. Items that are
// not strings are skipped and the rest still count.
void QZStNodeVirtualTester::controlIncludeFiles(QZResList* files)
{
    if (!files)
        return;
    for (QZRes* item = files->child(); item; item = item->next()) {
        QZResString* s = item->toResString();
        if (!s)
            continue;
        if (QZStFile* entry = file())
            entry->addDependency(determineRelativePathFile(s->value()));
    }
}

// --- API sources ---

QList<QZStFile*> QZStNodeVirtualTester::addFiles(const QStringList& files)
{
    QList<QZStFile*> added;
    QZStProject* p = project();
    for (const QString& path : files) {
        // The project entry and the node's key use the same path, relative to this node.
        const QString relative = determineRelativePathFile(path);
        QZStFile* entry = p ? p->addFile(relative) : nullptr;
        if (!entry)
            continue;
        auto* source = new QZStNodeSource(entry, this, nullptr);
        source->setMode(QZStNodeSource::Integrated);
        // Files of another type than C are attached to the tester but marked as not to be built.
        if (QZStFile::fileType(QFileInfo(relative).fileName()) != QZStFile::CFiles)
            source->setState(QZStNode::NoBuild);
        addChild(source, nullptr);
        source->setFileKey(relative);
        added << entry;
    }
    return added;
}

QStringList QZStNodeVirtualTester::fileFilters()
{
    return QZStFile::fileTypeFilter(QZStFile::CFiles) + QZStFile::fileTypeFilter(QZStFile::NoKnownType);
}

void QZStNodeVirtualTester::addFiles()
{
    // A cancelled dialog returns an empty list, and the tester is left unchanged.
    const QStringList files = QFileDialog::getOpenFileNames(
        mainWindow(), tr("Select one or more files", "File Dialog Text"), QDir::currentPath(),
        fileFilters().join(QStringLiteral(";;")));
    if (!files.isEmpty())
        addFiles(files);
}

// --- Menus ---

void QZStNodeVirtualTester::localActionMenuItems(QMenu* menu)
{
    if (!menu)
        return;
    using QZStObjectMenu::addCommand;
    using QZStNodeMenu::menuText;
    // The whole root project's state counts here, not just this node's: a run anywhere in it
    // disables the three commands. Without a root project they stay enabled.
    const bool running = rootProject() && rootProject()->isRunning();
    QAction* build = addCommand(menu, QIcon(pixmap(QStringLiteral("make_xpm"))), menuText("&Build"), this, SLOT(build()));
    build->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    build->setEnabled(!running);
    QAction* rebuild = addCommand(menu, QIcon(), menuText("&Rebuild"), this, SLOT(rebuild()));
    rebuild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    rebuild->setEnabled(!running);
    addCommand(menu, QIcon(pixmap(QStringLiteral("clean_xpm"))), menuText("&Clean"), this, SLOT(clean()))
        ->setEnabled(!running);
    menu->addSeparator();
}

QMenu* QZStNodeVirtualTester::viewPopupMenu(QWidget* parent)
{
    StudioInterface* host = studioIFace();
    if (!host)
        return nullptr;
    static const struct { const char* viewer; const char* text; const char* kind; } reports[] = {
        {"Memview", "Memory Profile", "ZMF"}, {"Timeview", "Performance Profile", "ZPF"},
        {"Covview", "Code Coverage", "ZCS"},  {"Metview", "Static Metrics", "MET"},
        {"CRC", "Code Review", "CRC"},        {"Tracer", "Runtime Trace", "ZDF"},
    };
    auto* menu = new QMenu(parent);
    QFont bold = menu->font();
    bold.setWeight(QFont::Bold);
    auto* all = new QZFontMenuItem(QZStNodeMenu::menuText("&All"), bold, menu);
    // Each item carries its viewer's number as data, which the handler below reads back to open
    // the report.
    all->setData(getViewerIdByName(QStringLiteral("All_Report")));
    menu->addAction(all);
    menu->addSeparator();
    const QStringList viewers = host->featureList(IID_QZStViewer);
    bool anyFile = false;
    for (const auto& r : reports) {
        const QString viewer = QString::fromLatin1(r.viewer);
        if (!viewers.contains(viewer))
            continue;
        QAction* item = menu->addAction(QZStNodeMenu::menuText(r.text));
        item->setData(getViewerIdByName(viewer));
        QStringList files;
        outFileNames(QString::fromLatin1(r.kind), files);
        item->setEnabled(!files.isEmpty());
        anyFile = anyFile || !files.isEmpty();
    }
    all->setEnabled(anyFile);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        bool ok = false;
        const int id = action->data().toInt(&ok);
        // Items without a number and viewers with a negative one are ignored.
        if (ok && id >= 0)
            openReportById(id);
    });
    return menu;
}

QMenu* QZStNodeVirtualTester::popupMenu(QWidget* owner)
{
    using QZStNodeMenu::menuText;
    using QZStObjectMenu::addCommand;
    auto* menu = new QMenu(owner);
    QMenu* view = viewPopupMenu(menu);
    QMenu* child = addChildPopupMenu(menu);
    QMenu* next = addNextPopupMenu(menu);
    // The submenus are children of `menu`, so deleting it also frees those that were created.
    // Without a host the view submenu is null and no menu is returned.
    if (!view || !child || !next) {
        delete menu;
        return nullptr;
    }
    const bool running = isRunning();
    view->setTitle(menuText("&View Report"));
    menu->addMenu(view);
    menu->addSeparator();
    localActionMenuItems(menu);
    addCommand(menu, QIcon(), menuText("&Settings..."), this, SLOT(settings()));
    menu->addSeparator();
    child->setTitle(menuText("&Add Child"));
    menu->addMenu(child)->setEnabled(!running);
    next->setTitle(menuText("A&ppend"));
    menu->addMenu(next)->setEnabled(!running);
    const bool placed = parent() != nullptr;
    addCommand(menu, QIcon(), menuText("Move &Up"), this, SLOT(moveUp()))
        ->setEnabled(placed && previousSibling() && !running);
    addCommand(menu, QIcon(), menuText("Move &Down"), this, SLOT(moveDown()))
        ->setEnabled(placed && nextSibling() && !running);
    menu->addSeparator();
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("Proper&ties"), this, SLOT(properties()));
    return menu;
}

QMenu* QZStNodeVirtualTester::addChildPopupMenu(QWidget* parent)
{
    using QZStObjectMenu::addCommand;
    using QZStNodeMenu::menuText;
    auto* menu = new QMenu(parent);
    // The slot string names the overload without arguments, which asks for the files in a dialog.
    addCommand(menu, QIcon(), menuText("Source Files..."), this, SLOT(addFiles()));
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("External command..."), this, SLOT(addUserNode()));
    return menu;
}

QMenu* QZStNodeVirtualTester::addNextPopupMenu(QWidget* parent)
{
    using QZStObjectMenu::addCommand;
    using QZStNodeMenu::menuText;
    auto* menu = new QMenu(parent);
    addCommand(menu, QIcon(), menuText("External command..."), this, SLOT(appendUserNode()));
    return menu;
}
