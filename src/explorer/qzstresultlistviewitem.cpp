/*
 * Fills the branch that shows a test node's results in three levels: the "Results" row, a row for
 * each usable viewer feature of the host, and a row for each output file that the viewer's
 * patterns match. Opening a row calls setOpen(), which empties it and then runs the virtual
 * update() of its class to make the next level. The feature name and the joined patterns are
 * handed down as strings, so lower rows keep no plug-in interface. The two upper levels share a
 * guarded node pointer, which must be tested before use because the node can be deleted while its
 * rows still stand.
 */
#include "qzstresultlistviewitem.h"

#include "qzfileutil.h"
#include "qzfontmenuitem.h"
#include "qzstdata.h"
#include "qzstnode.h"
#include "qzstnodecontainer.h"
#include "qzstpluginids.h"
#include "qzstplugininformationinterface.h"
#include "qzstviewerinterface.h"
#include "qzstwaitcursor.h"
#include "studiointerface.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>

// The comparison takes the whole name and minds case: "Covview" gives the translated "Code
// Coverage", while "covview" would give the fallback, which update() fills with the plug-in's own
// name.
static QString _getName(const QString& feature, const QString& fallback)
{
    // QT_TRANSLATE_NOOP only marks the text for extraction and the lookup happens in translate()
    // below, so both must name the same context or the text stays untranslated.
    static const struct {
        const char* feature;
        const char* name;
    } names[] = {
        {"Tracer", QT_TRANSLATE_NOOP("QZStResultListViewItem", "Runtime Trace")},
        {"Reporter", QT_TRANSLATE_NOOP("QZStResultListViewItem", "Test")},
        {"Metview", QT_TRANSLATE_NOOP("QZStResultListViewItem", "Static Metrics")},
        {"Timeview", QT_TRANSLATE_NOOP("QZStResultListViewItem", "Performance Profile")},
        {"Covview", QT_TRANSLATE_NOOP("QZStResultListViewItem", "Code Coverage")},
        {"Memview", QT_TRANSLATE_NOOP("QZStResultListViewItem", "Memory Profile")},
        {"Gvx", QT_TRANSLATE_NOOP("QZStResultListViewItem", "Graphic")},
    };
    for (const auto& n : names)
        if (feature == QLatin1String(n.feature))
            return QCoreApplication::translate("QZStResultListViewItem", n.name);
    return fallback;
}

// Adds exactly one entry in either case: the host's submenu under this title, or a disabled entry
// with the same text when there is no host, no source control name or no submenu.
static void _createSourceControlMenu(QMenu* menu)
{
    const QString text = QCoreApplication::translate("Menu Item Text", "S&ource Control");
    StudioInterface* host = QZStData::studioIFace();
    const QString name = host ? host->sourceControlName() : QString();
    // A missing host also yields a null name, so host can be used inside this branch without
    // another test.
    if (!name.isNull()) {
        if (QMenu* sub = host->sourceControlMenu(menu, name)) {
            sub->setTitle(text);
            menu->addMenu(sub);
            return;
        }
    }
    menu->addAction(text)->setEnabled(false);
}

// The text is looked up in the "Menu Item Text" context, so callers must mark their literal with
// QT_TRANSLATE_NOOP for that same context.
static QAction* boldEntry(QMenu* menu, const char* text)
{
    QFont font = menu->font();
    font.setWeight(QFont::Bold);
    auto* entry = new QZFontMenuItem(QCoreApplication::translate("Menu Item Text", text), font, menu);
    entry->setFont(font);
    menu->addAction(entry);
    return entry;
}

// --- Results ---

QZStResultListViewItem::QZStResultListViewItem(QTreeWidget* parent, QZStNode* node)
    : QZStResultListViewItem(parent, nullptr, QStringLiteral("Results"), RTTI, node)
{
}

QZStResultListViewItem::QZStResultListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, QZStNode* node)
    : QZStResultListViewItem(parent, after, QStringLiteral("Results"), RTTI, node)
{
}

QZStResultListViewItem::QZStResultListViewItem(QTreeWidgetItem* parent, QZStNode* node)
    : QZStResultListViewItem(parent, nullptr, QStringLiteral("Results"), RTTI, node)
{
}

QZStResultListViewItem::QZStResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QZStNode* node)
    : QZStResultListViewItem(parent, after, QStringLiteral("Results"), RTTI, node)
{
}

// The type ends up as the item's type(), which the test manager compares before it casts a row. A
// derived class must therefore pass its own RTTI value here.
QZStResultListViewItem::QZStResultListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& text,
                                               int type, QZStNode* node)
    : QZListViewItem(parent, after, text, type), _node(node)
{
    // A closed row has no children, and by default Qt draws no expander for such a row. Without
    // this policy the user would have nothing to click to open it.
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

QZStResultListViewItem::QZStResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& text,
                                               int type, QZStNode* node)
    : QZListViewItem(parent, after, text, type), _node(node)
{
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

QZStNode* QZStResultListViewItem::node() const
{
    return _node;
}

void QZStResultListViewItem::setOpen(bool open)
{
    // Children are made anew at each opening; an opening of an open row makes no second set.
    clear();
    // The call is virtual: the same opening makes report kinds under "Results" and files under a
    // report kind.
    if (open)
        update();
    // If this changes the expanded state, a tree that answers itemExpanded with setOpen(true)
    // enters here again. The inner call empties and refills the row, and its own setExpanded()
    // finds nothing to change, so the recursion ends after one round.
    setExpanded(open);
}

void QZStResultListViewItem::clear()
{
    // The rows are detached before they are deleted. A deleted report kind takes its file rows
    // with it, so pointers to rows at either level are invalid after this.
    const QList<QTreeWidgetItem*> children = takeChildren();
    qDeleteAll(children);
}

// Adds to whatever children are there, so the row must be emptied first, as setOpen() does; a
// direct second call would show each kind twice. Without a node or a host the row just stays
// empty.
void QZStResultListViewItem::update()
{
    StudioInterface* host = QZStData::studioIFace();
    if (!_node || !host)
        return;
    const QStringList features = host->featureList(IID_QZStViewer);
    for (const QString& feature : features) {
        // This feature gets no row, even when it offers a viewer.
        if (feature == QLatin1String("Zez"))
            continue;
        QUnknownInterface* viewer = nullptr;
        host->queryFeatureInterface(feature, IID_QZStViewer, &viewer);
        if (!viewer)
            continue;
        QUnknownInterface* info = nullptr;
        host->queryFeatureInterface(feature, IID_QZStPluginInformation, &info);
        // A viewer without plug-in information gets no row, but its interface is still released
        // below. Both pointers start as null, and an interface that was obtained is released
        // before the next feature is asked.
        if (info) {
            const QString name = _getName(feature, static_cast<QZStPluginInformationInterface*>(info)->pluginName());
            // The row later splits this string at ";" again, so a single pattern must not contain
            // that character.
            const QString patterns = static_cast<QZStViewerInterface*>(viewer)->accept().join(QLatin1Char(';'));
            // Each kind goes first: the kinds show in the reverse of the host's order.
            new QZStViewerResultListViewItem(this, nullptr, feature, name, patterns, _node);
            info->release();
        }
        viewer->release();
    }
}

// The cast gives null both for a deleted node and for one that is not a container; in either case
// nothing opens.
void QZStResultListViewItem::viewReport()
{
    if (auto* container = qobject_cast<QZStNodeContainer*>(_node.data()))
        container->openReportByName(QStringLiteral("All_Report"), true);
}

// Not virtual: called through a pointer to this class, a report kind would get this menu too, so
// callers cast to the exact row class first. The row is the receiver of the connection, which
// therefore ends if the row is deleted while the menu is open.
QMenu* QZStResultListViewItem::popupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QObject::connect(boldEntry(menu, QT_TRANSLATE_NOOP("Menu Item Text", "&View All Reports")),
                     &QAction::triggered, this, &QZStResultListViewItem::viewReport);
    menu->addSeparator();
    _createSourceControlMenu(menu);
    return menu;
}

QStringList QZStResultListViewItem::vcsItems()
{
    return _node ? _node->vcsItems() : QStringList();
}

// --- One report kind ---

QZStViewerResultListViewItem::QZStViewerResultListViewItem(QTreeWidget* parent, const QString& feature,
                                                           const QString& name, const QString& patterns,
                                                           QZStNode* node)
    : QZStViewerResultListViewItem(parent, nullptr, feature, name, patterns, node)
{
}

// RTTI here is this class's own 2002, which hides the 2001 of the base class.
QZStViewerResultListViewItem::QZStViewerResultListViewItem(QTreeWidget* parent, QTreeWidgetItem* after,
                                                           const QString& feature, const QString& name,
                                                           const QString& patterns, QZStNode* node)
    : QZStResultListViewItem(parent, after, name, RTTI, node), _feature(feature), _patterns(patterns)
{
}

QZStViewerResultListViewItem::QZStViewerResultListViewItem(QTreeWidgetItem* parent, const QString& feature,
                                                           const QString& name, const QString& patterns,
                                                           QZStNode* node)
    : QZStViewerResultListViewItem(parent, nullptr, feature, name, patterns, node)
{
}

QZStViewerResultListViewItem::QZStViewerResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after,
                                                           const QString& feature, const QString& name,
                                                           const QString& patterns, QZStNode* node)
    : QZStResultListViewItem(parent, after, name, RTTI, node), _feature(feature), _patterns(patterns)
{
}

// Keeps the order of the patterns first and that of the node's files second, and takes a file once
// even if several patterns match it. With "*.x;*.y" and the files 1.y and 2.x, the rows are 2.x,
// then 1.y.
void QZStViewerResultListViewItem::update()
{
    if (!_node)
        return;
    QZStWaitCursor wait;
    QStringList files;
    _node->listOutFileNames(files);
    QStringList result;
    // A viewer that accepts nothing gives an empty string, which splits into no patterns at all,
    // so the row gets no files.
    const QStringList patterns = _patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& pattern : patterns) {
        const QRegularExpression re = QZFileUtil::wildcardToRegularExpression(pattern, Qt::CaseInsensitive, false);
        for (const QString& file : files)
            if (re.match(file).hasMatch() && !result.contains(file))
                result << file;
    }
    // A null predecessor puts the first file at the top and each later one goes behind the row
    // just made; passing null every time would turn the order round.
    QTreeWidgetItem* after = nullptr;
    for (const QString& path : result)
        after = new QZStFileResultListViewItem(this, after, path);
}

void QZStViewerResultListViewItem::viewReport()
{
    auto* container = qobject_cast<QZStNodeContainer*>(_node.data());
    if (container && !_feature.isEmpty())
        container->openReportByName(_feature, true);
}

QMenu* QZStViewerResultListViewItem::popupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QObject::connect(boldEntry(menu, QT_TRANSLATE_NOOP("Menu Item Text", "&View Report")), &QAction::triggered,
                     this, &QZStViewerResultListViewItem::viewReport);
    menu->addSeparator();
    _createSourceControlMenu(menu);
    return menu;
}

// Reads the child rows and not the node, so a closed row, whose children are deleted, returns an
// empty list.
QStringList QZStViewerResultListViewItem::vcsItems()
{
    QStringList paths;
    for (int i = 0; i < childCount(); ++i)
        if (child(i)->type() == QZStFileResultListViewItem::RTTI)
            paths << static_cast<QZStFileResultListViewItem*>(child(i))->path();
    return paths;
}

// --- One file ---

QZStFileResultListViewItem::QZStFileResultListViewItem(QTreeWidget* parent, const QString& path)
    : QZStFileResultListViewItem(parent, nullptr, path)
{
}

QZStFileResultListViewItem::QZStFileResultListViewItem(QTreeWidget* parent, QTreeWidgetItem* after,
                                                       const QString& path)
    : QTreeWidgetItem(parent, after, RTTI), _path(path)
{
    // Only the last part of the path is shown, "log.txt" for "out/a/log.txt"; files of the same
    // name from different directories look alike and are told apart by path().
    setText(0, QFileInfo(path).fileName());
}

QZStFileResultListViewItem::QZStFileResultListViewItem(QTreeWidgetItem* parent, const QString& path)
    : QZStFileResultListViewItem(parent, nullptr, path)
{
}

QZStFileResultListViewItem::QZStFileResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after,
                                                       const QString& path)
    : QTreeWidgetItem(parent, after, RTTI), _path(path)
{
    setText(0, QFileInfo(path).fileName());
}

QMenu* QZStFileResultListViewItem::popupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    _createSourceControlMenu(menu);
    return menu;
}

QStringList QZStFileResultListViewItem::vcsItems()
{
    return QStringList{_path};
}
