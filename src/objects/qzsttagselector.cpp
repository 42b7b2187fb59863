/*
 * Shows tested tags as a tree of checkable rows and lets the user or the calling code switch them
 * on and off by tag, name or file. append() adds a tag as a top-level row with its file key in the
 * second column, which the file-wise selection later uses to find the rows that belong together.
 * The set _listed mirrors the tags in the tree to keep duplicates out; removals elsewhere only
 * mark it stale, and the next append() rebuilds it. The getters read the rows' check states
 * directly and add to the caller's list without clearing it.
 */
#include "qzsttagselector.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstfile.h"
#include "qzsttestedtag.h"
#include "qzsttestedtagitem.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Visits every row, each before its children; a visitor answering false skips the subtree.
void walk(QTreeWidgetItem* item, const std::function<bool(QZStCheckTestedTagItem*)>& visit)
{
    // Null for a row of another class; it is still passed on, so each visitor has to test it.
    auto* row = dynamic_cast<QZStCheckTestedTagItem*>(item);
    if (!visit(row))
        return;
    for (int i = 0; i < item->childCount(); ++i)
        walk(item->child(i), visit);
}

void walk(QTreeWidget* list, const std::function<bool(QZStCheckTestedTagItem*)>& visit)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        walk(list->topLevelItem(i), visit);
}

void setOnTree(QTreeWidgetItem* item, bool on)
{
    walk(item, [on](QZStCheckTestedTagItem* row) {
        if (row)
            row->setOn(on);
        return true;
    });
}

} // namespace

QZStTagSelector::QZStTagSelector(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    init();
}

QZStTagSelector::QZStTagSelector(const QList<QZStTestedTag*>& tags, bool on, QWidget* parent, const char* name)
    : QZStTagSelector(parent, name)
{
    // The delegated constructor has already run init(), so the list view exists here.
    setList(tags, on);
}

void QZStTagSelector::init()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    row->addStretch();
    struct Button {
        const char* icon;
        const char* const* xpm;
        const char* text;
        void (QZStTagSelector::*slot)();
        bool enabled;
    };
    // The order matters: updateButtonState() addresses the buttons by index, 0 and 1 for the file,
    // 2 and 3 for the whole list. The file buttons start disabled because no row is current yet.
    const Button buttons[] = {
        {"select_file_xpm", select_file_xpm, QT_TR_NOOP("Select File"),
         &QZStTagSelector::selectFile, false},
        {"unselect_file_xpm", unselect_file_xpm,
         QT_TR_NOOP("Clear File Selection"),
         &QZStTagSelector::unselectFile, false},
        {"selectall_xpm", selectall_xpm, QT_TR_NOOP("Select All"),
         &QZStTagSelector::selectAll, true},
        {"unselectall_xpm", unselectall_xpm,
         QT_TR_NOOP("Clear Selection"),
         &QZStTagSelector::selectNone, true},
    };
    for (const Button& b : buttons) {
        auto* button = new QToolButton(this);
        button->setIcon(QIcon(GETPIX(b.icon, b.xpm)));
        const QString text = tr(b.text, "Tool Button Text Label");
        button->setText(text);
        button->setToolTip(text);
        button->setEnabled(b.enabled);
        connect(button, &QToolButton::clicked, this, b.slot);
        row->addWidget(button);
        _buttons.append(button);
    }
    layout->addLayout(row);
    layout->addSpacing(2);

    _list = new QTreeWidget(this);
    _list->setObjectName(QStringLiteral("list view"));
    _list->setColumnCount(2);
    _list->setHeaderLabels({tr("Classes & Functions", "List View Item Text"), tr("Filename", "List View Item Text")});
    _list->setSortingEnabled(true);
    _list->sortByColumn(1, Qt::AscendingOrder);
    _list->header()->setSortIndicatorShown(true);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->header()->setSectionsMovable(false);
    _list->header()->setStretchLastSection(true);
    _list->header()->setSectionResizeMode(QHeaderView::Interactive);
    // The classes and functions are read whole.
    _list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    _list->setAllColumnsShowFocus(true);
    _list->setRootIsDecorated(true);
    _list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(_list);

    // The signal's position is in viewport coordinates, so the mapping to the screen goes through
    // the viewport and not the list view, whose header would shift it.
    connect(_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        openContextMenu(_list->itemAt(pos), _list->viewport()->mapToGlobal(pos), _list->columnAt(pos.x()));
    });
    connect(_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { updateButtonState(current); });
    // Rows taken away behind the selector's back make the duplicate test look again.
    auto stale = [this] { _listedStale = true; };
    // Both signals are needed, since clearing the tree widget resets its model instead of
    // reporting removed rows.
    connect(_list->model(), &QAbstractItemModel::rowsRemoved, this, stale);
    connect(_list->model(), &QAbstractItemModel::modelReset, this, stale);
}

// The list view empties its model while the base class destroys it: by then this is no
// selector any more.
QZStTagSelector::~QZStTagSelector()
{
    disconnect(_list->model(), nullptr, this, nullptr);
}

// Rows already in the list stay; the tags are added to them, and nulls and duplicates are passed
// over by append().
void QZStTagSelector::setList(const QList<QZStTestedTag*>& tags, bool on)
{
    // Sorting once at the end instead of at every insertion.
    _list->setSortingEnabled(false);
    for (QZStTestedTag* tag : tags)
        append(tag, on);
    _list->setSortingEnabled(true);
    // Takes column and direction from the header, so a sort order chosen by the user survives.
    _list->sortByColumn(_list->header()->sortIndicatorSection(), _list->header()->sortIndicatorOrder());
}

void QZStTagSelector::rebuildListed()
{
    _listed.clear();
    walk(_list, [this](QZStCheckTestedTagItem* row) {
        if (row && row->tag)
            _listed.insert(row->tag);
        return true;
    });
    _listedStale = false;
}

void QZStTagSelector::append(QZStTestedTag* tag, bool on)
{
    if (!tag)
        return;
    if (_listedStale)
        rebuildListed();
    // Child rows count as listed too. When a class comes first and has a row for its method,
    // appending the method adds nothing; in the opposite order the method keeps its own top-level
    // row and appears below the class as well.
    if (_listed.contains(tag))
        return;
    auto* item = new QZStCheckTestedTagItem(_list, tag, on);
    item->setText(1, tag->fileKey());
    item->buildChilds(true);
    // Runs after buildChilds(), so that the tags of the rows below the new one are recorded along
    // with its own.
    walk(item, [this](QZStCheckTestedTagItem* row) {
        if (row && row->tag)
            _listed.insert(row->tag);
        return true;
    });
}

void QZStTagSelector::getItems(QList<QZStTestedTag*>& tags, bool on)
{
    walk(_list, [&](QZStCheckTestedTagItem* row) {
        // The tag is added even when it is null, which is why the overload for names tests each
        // one.
        if (row && row->isOn() == on)
            tags.append(row->tag);
        return true;
    });
}

void QZStTagSelector::getItems(QStringList& names, bool on)
{
    QList<QZStTestedTag*> tags;
    getItems(tags, on);
    // Starts with the caller's names, so neither these nor tags sharing a qualified name, such as
    // overloads, are entered twice.
    QSet<QString> seen(names.cbegin(), names.cend());
    for (QZStTestedTag* tag : tags) {
        if (!tag)
            continue;
        const QString name = tag->qualifiedName();
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
}

// A file is returned only when all its top-level rows have the state asked for; the rows below
// them are not consulted. With rows on, off, on for one file and `on` true, the first adds it, the
// second removes and rejects it, and the third can no longer bring it back.
void QZStTagSelector::getFiles(QList<QZStFile*>& files, bool on)
{
    QSet<QZStFile*> rejected;
    // Files the caller passed in count as taken, so a row in the other state removes them from the
    // list as well.
    QSet<QZStFile*> taken(files.cbegin(), files.cend());
    for (int i = 0; i < _list->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<QZStCheckTestedTagItem*>(_list->topLevelItem(i));
        if (!row || !row->tag)
            continue;
        QZStFile* file = row->tag->file();
        if (row->isOn() == on) {
            if (!taken.contains(file) && !rejected.contains(file)) {
                files.append(file);
                taken.insert(file);
            }
        } else {
            rejected.insert(file);
            // remove() tells whether the file was in the set, which spares the linear search
            // through the list when it was not.
            if (taken.remove(file))
                files.removeAll(file);
        }
    }
}

void QZStTagSelector::getFiles(QStringList& paths, bool on)
{
    QList<QZStFile*> files;
    getFiles(files, on);
    for (QZStFile* file : files)
        if (file)
            paths.append(file->absolutePath());
}

void QZStTagSelector::setOnItems(bool on)
{
    walk(_list, [on](QZStCheckTestedTagItem* row) {
        if (row)
            row->setOn(on);
        return true;
    });
}

void QZStTagSelector::setOnItems(QList<QZStTestedTag*>& tags, bool on)
{
    const QSet<QZStTestedTag*> wanted(tags.cbegin(), tags.cend());
    walk(_list, [&](QZStCheckTestedTagItem* row) {
        if (row && wanted.contains(row->tag))
            row->setOn(on);
        return true;
    });
}

void QZStTagSelector::setOnItems(QStringList names, bool on)
{
    const QSet<QString> wanted(names.cbegin(), names.cend());
    walk(_list, [&](QZStCheckTestedTagItem* row) {
        // Unlike in the other walks, a row without a tag ends the descent, so the rows below it
        // keep their state.
        if (!row || !row->tag)
            return false;
        if (wanted.contains(row->tag->qualifiedName()))
            row->setOn(on);
        return true;
    });
}

void QZStTagSelector::setOnFiles(QStringList paths, bool on)
{
    if (paths.isEmpty())
        return;
    // Paths must equal absolutePath() exactly, and only top-level rows are compared. setOn() is
    // called on these alone, not on each row below as in setOnFile().
    const QSet<QString> wanted(paths.cbegin(), paths.cend());
    for (int i = 0; i < _list->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<QZStCheckTestedTagItem*>(_list->topLevelItem(i));
        if (row && row->tag && wanted.contains(row->tag->absolutePath()))
            row->setOn(on);
    }
}

void QZStTagSelector::setOnFile(bool on)
{
    QTreeWidgetItem* item = _list->currentItem();
    // Climbs to the nearest row that names a file: from a method row with an empty second column
    // to its class row, for instance. If no row up to the top has one, nothing is switched.
    while (item && item->text(1).isEmpty())
        item = item->parent();
    if (!item)
        return;
    const QString key = item->text(1);
    // A file can have several top-level rows, so all with the same key are switched, each with its
    // subtree.
    for (int i = 0; i < _list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = _list->topLevelItem(i);
        if (top->text(1) == key)
            setOnTree(top, on);
    }
}

void QZStTagSelector::selectFile()
{
    setOnFile(true);
}

void QZStTagSelector::unselectFile()
{
    setOnFile(false);
}

void QZStTagSelector::selectAll()
{
    for (int i = 0; i < _list->topLevelItemCount(); ++i)
        setOnTree(_list->topLevelItem(i), true);
}

void QZStTagSelector::selectNone()
{
    for (int i = 0; i < _list->topLevelItemCount(); ++i)
        setOnTree(_list->topLevelItem(i), false);
}

void QZStTagSelector::updateButtonState(QTreeWidgetItem* current)
{
    // Without a current row there is no file to act on, while the other two buttons only need some
    // row in the list.
    _buttons[0]->setEnabled(current);
    _buttons[1]->setEnabled(current);
    const bool any = _list->topLevelItemCount() > 0;
    _buttons[2]->setEnabled(any);
    _buttons[3]->setEnabled(any);
}

// The row and column passed in are not used: the file entries act on the list's current row
// through setOnFile().
void QZStTagSelector::openContextMenu(QTreeWidgetItem*, const QPoint& point, int)
{
    if (_list->topLevelItemCount() == 0)
        return;
    QMenu menu(this);
    menu.addAction(tr("Select File", "Menu Item Text"), this, &QZStTagSelector::selectFile);
    menu.addAction(tr("Clear File Selection", "Menu Item Text"), this, &QZStTagSelector::unselectFile);
    menu.addSeparator();
    menu.addAction(tr("Select All", "Menu Item Text"), this, &QZStTagSelector::selectAll);
    menu.addAction(tr("Clear Selection", "Menu Item Text"), this, &QZStTagSelector::selectNone);
    // exec() returns after the menu has closed, so the chosen slot runs while the menu on the
    // stack still exists.
    menu.exec(point);
}
