/*
 * Lets the user set, for each tested item, which files are simulated, integrated or added.
 * append() fills per-item maps and shared lists with the default files, and the current row
 * decides what the path boxes show. On a change of row, commit() stores the boxes under the item
 * being left before updateDependencies() shows the new one. In cluster mode the shared lists feed
 * the boxes in place of the maps, and the results are read from the boxes themselves. Otherwise
 * they come from the maps, so save() has to run first to catch the last item's edits.
 */
#include "qzstclusterselector.h"

#include "qzpathbox.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstaclasstag.h"
#include "qzstfile.h"
#include "qzsttestedtag.h"
#include "qzsttestedtagitem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

bool hasLowerBox(int language)
{
    return language == 1 || language == 4;
}

} // namespace

QZStClusterSelector::QZStClusterSelector(int language, QWidget* parent, const char* name)
    : QWidget(parent), _language(language)
{
    if (name)
        setObjectName(QString::fromLatin1(name));

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setColumnStretch(0, 10);
    grid->setColumnStretch(2, 30);
    grid->addItem(new QSpacerItem(10, 10), 0, 1);
    grid->addItem(new QSpacerItem(10, 10), 1, 1);

    itemLabel = new QLabel(tr("Tested item:", "Label"), this);
    itemLabel->setAlignment(Qt::AlignCenter);
    itemLabel->setWordWrap(true);
    grid->addWidget(itemLabel, 0, 0);
    auto* title = new QLabel(QStringLiteral("<b>") + tr("Test boundaries:", "Label") + QStringLiteral("</b>"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    grid->addWidget(title, 0, 2);

    itemListView = new QTreeWidget(this);
    itemListView->setObjectName(QStringLiteral("lv1"));
    itemListView->setColumnCount(1);
    itemListView->setHeaderLabels({tr("Items")});
    itemListView->setHeaderHidden(true);
    itemListView->setSortingEnabled(false);
    itemListView->setRootIsDecorated(false);
    grid->addWidget(itemListView, 1, 0);

    auto* vb1 = new QVBoxLayout;
    vb1->setObjectName(QStringLiteral("vb1"));
    grid->addLayout(vb1, 1, 2);
    const QString boxTitle = hasLowerBox(language)
        ? tr("Simulated and integrated files:", "Path Box Title case (C_LANG || ADA_LANG)")
        : tr("Simulated and additional files:", "Path Box Title case not(C_LANG || ADA_LANG)");
    pathBox = new QZPathBox(QZPathBox::Multi, QZPathBox::CheckItems, boxTitle, this, "pathbox",
                            QZFileDialogMode::ExistingFiles);
    pathBox->setDisplayMode(QZPathBox::FileNameOnly);
    pathBox->listView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vb1->addWidget(pathBox, 10);

    // For the other languages the lower box and both move buttons stay null, so code using them
    // has to test for that.
    if (hasLowerBox(language)) {
        vb1->addSpacing(3);
        auto* hb3 = new QHBoxLayout;
        hb3->setObjectName(QStringLiteral("hb3"));
        vb1->addLayout(hb3);
        hb3->addWidget(new QLabel(tr("Additional files:", "Label"), this));
        hb3->addStretch();
        _moveUpButton = new QToolButton(this);
        _moveUpButton->setIcon(QIcon(GETPIX("covview_sort_u", uparrow_xpm)));
        _moveUpButton->setText(tr("Move Up", "Button Label"));
        _moveUpButton->setToolTip(_moveUpButton->text());
        connect(_moveUpButton, &QToolButton::clicked, this, &QZStClusterSelector::moveup);
        hb3->addWidget(_moveUpButton);
        hb3->addSpacing(15);
        _moveDownButton = new QToolButton(this);
        _moveDownButton->setIcon(QIcon(GETPIX("covview_sort_d", downarrow_xpm)));
        _moveDownButton->setText(tr("Move Down", "Button Label"));
        _moveDownButton->setToolTip(_moveDownButton->text());
        connect(_moveDownButton, &QToolButton::clicked, this, &QZStClusterSelector::movedown);
        hb3->addWidget(_moveDownButton);
        hb3->addStretch();

        additionalPathBox = new QZPathBox(QZPathBox::NoButton, QZPathBox::PlainItems, QString(), this,
                                          "path box for additionnal files", QZFileDialogMode::ExistingFiles);
        additionalPathBox->setDisplayMode(QZPathBox::FileNameOnly);
        additionalPathBox->listView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        vb1->addWidget(additionalPathBox, 10);
    }

    // The handler follows the current row, not the selection, and needs only the new row: the item
    // being left is remembered in currentTag.
    connect(itemListView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { currentItemChanged(current); });
}

QZStClusterSelector::~QZStClusterSelector() = default;

void QZStClusterSelector::setItems(const QList<QZStTestedTag*>& tags)
{
    for (QZStTestedTag* tag : tags)
        append(tag);
}

void QZStClusterSelector::append(QZStTestedTag* tag)
{
    if (!tag)
        return;
    new QZStTestedTagItem(itemListView, tag);
    initDependencies(tag);
}

void QZStClusterSelector::initDependencies(QZStTestedTag* tag)
{
    QZStFile* file = tag->file();
    QStringList list;
    // Tags of one file share the cached list, so it is worked out for the first of them only. A
    // tag without a file is never cached and is worked out each time.
    if (file && dependenciesMap.contains(file)) {
        list = dependenciesMap.value(file);
    } else {
        if (_language == 4) {
            if (file) {
                list = file->sourceFiles() + file->headerFiles();
                list.removeAll(file->absolutePath());
            }
        } else {
            list = tag->stubbableFiles();
        }
        if (file) {
            dependenciesMap.insert(file, list);
            // The connection is made once per file. It drops the cache entry before another object
            // can be created at the same address and be taken for this file.
            if (!_cachedFiles.contains(file)) {
                _cachedFiles.insert(file, file);
                connect(file, &QObject::destroyed, this, &QZStClusterSelector::forgetFile);
            }
        }
    }

    // Ada's defaults belong to the lower box, those of the other languages to the upper one,
    // ticked. The shared list is a union in order of arrival: items with a, b and b, c give a, b,
    // c.
    QStringList& cluster = _language == 4 ? TUadditionalFilesList : simulatedFilesList;
    for (const QString& f : std::as_const(list))
        if (!cluster.contains(f))
            cluster << f;
    if (_language == 4)
        TUadditionalFilesMap.insert(tag, list);
    else
        simulatedFilesMap.insert(tag, list);
}

void QZStClusterSelector::forgetFile(QObject* file)
{
    // When destroyed() arrives, the object is no more than a QObject and cannot be cast back to a
    // file, so the map key is looked up by address. An address not recorded gives null and changes
    // nothing.
    if (QZStTestedTag* key = _cachedFiles.take(file))
        dependenciesMap.remove(key);
}

void QZStClusterSelector::initialState()
{
    if (clusterMode) {
        QStringList own;
        for (int i = 0; i < itemListView->topLevelItemCount(); ++i) {
            auto* row = static_cast<QZStTestedTagItem*>(itemListView->topLevelItem(i));
            if (!row->tag)
                continue;
            own << row->tag->absolutePath();
            if (QZStFile* file = row->tag->file())
                own += file->sourceFiles();
        }
        // Items tested together are not simulated for one another: with a.c and b.c both tested, a
        // b.c proposed for a.c's item drops out.
        for (const QString& f : std::as_const(own))
            simulatedFilesList.removeAll(f);
    }
    QTreeWidgetItem* first = itemListView->topLevelItem(0);
    if (!first)
        return;
    // The signals are blocked and the handler is called directly, so it runs exactly once, even if
    // this row is already current.
    const QSignalBlocker block(itemListView);
    itemListView->setCurrentItem(first);
    first->setSelected(true);
    currentItemChanged(first);
}

void QZStClusterSelector::currentItemChanged(QTreeWidgetItem* item)
{
    if (!item)
        return;
    QZStTestedTag* tag = static_cast<QZStTestedTagItem*>(item)->tag;
    // commit() must come before updateDependencies(), which overwrites the boxes, and currentTag
    // changes last. At the first call currentTag is null, so the still empty boxes do not replace
    // the defaults.
    commit(currentTag);
    itemLabel->setText(tr("Tested Item: <b>%1</b>", "%1 is the item name, <b>...</b> is to draw bold text")
                           .arg(tag ? tag->name() : QString()));
    updateDependencies(tag);
    currentTag = tag;
}

void QZStClusterSelector::commit(QZStTestedTag* tag)
{
    if (!currentTag)
        return;
    simulatedFilesList = pathBox->getchecked(true);
    additionalFilesList = pathBox->getchecked(false);
    TUadditionalFilesList = additionalPathBox ? additionalPathBox->getList() : QStringList();
    simulatedFilesMap.insert(tag, simulatedFilesList);
    additionalFilesMap.insert(tag, additionalFilesList);
    if (additionalPathBox)
        TUadditionalFilesMap.insert(tag, TUadditionalFilesList);
}

void QZStClusterSelector::save()
{
    if (currentTag)
        commit(currentTag);
}

void QZStClusterSelector::updateDependencies(QZStTestedTag* tag)
{
    const QStringList ticked = clusterMode ? simulatedFilesList : simulatedFilesMap.value(tag);
    const QStringList unticked = clusterMode ? additionalFilesList : additionalFilesMap.value(tag);
    pathBox->setList(ticked);
    pathBox->setOn(ticked, true);
    pathBox->additem(unticked, false);
    if (additionalPathBox)
        additionalPathBox->setList(clusterMode ? TUadditionalFilesList : TUadditionalFilesMap.value(tag));
    pathBox->updateStateButton();
    // Adding directories is offered for class tags, except in Java. The cast gives null for a null
    // tag, so the language is asked only of a real one.
    if (QToolButton* dirs = pathBox->addDirButton())
        dirs->setEnabled(qobject_cast<QZStAClassTag*>(tag) && tag->language() != 8);
}

QStringList QZStClusterSelector::simulatedFiles(QZStTestedTag* tag) const
{
    // In cluster mode the tag is ignored and the box is read as it stands. Otherwise edits of the
    // current item show up only after save() or a change of row.
    return clusterMode ? pathBox->getchecked(true) : simulatedFilesMap.value(tag);
}

QStringList QZStClusterSelector::additionalFiles(QZStTestedTag* tag) const
{
    return clusterMode ? pathBox->getchecked(false) : additionalFilesMap.value(tag);
}

QStringList QZStClusterSelector::TUadditionalFiles(QZStTestedTag* tag) const
{
    if (clusterMode)
        return additionalPathBox ? additionalPathBox->getList() : QStringList();
    return TUadditionalFilesMap.value(tag);
}

// clusterMode and the dependency cache survive, so a file seen before gets its cached list when
// its items are appended again.
void QZStClusterSelector::clear()
{
    simulatedFilesMap.clear();
    additionalFilesMap.clear();
    TUadditionalFilesMap.clear();
    simulatedFilesList.clear();
    additionalFilesList.clear();
    TUadditionalFilesList.clear();
    {
        const QSignalBlocker block(itemListView);
        itemListView->clear();
    }
    pathBox->setList(QStringList());
    if (additionalPathBox)
        additionalPathBox->setList(QStringList());
    // Otherwise the next initialState() would commit the emptied boxes under the old item.
    currentTag = nullptr;
}

void QZStClusterSelector::movedown()
{
    if (!additionalPathBox)
        return;
    const QStringList selected = pathBox->getSelected();
    if (selected.isEmpty())
        return;
    // The tick is lost on the way down, as the lower box has plain items.
    additionalPathBox->additem(selected, false);
    // The rows are collected before any is removed, since a removal would shift the indexes of the
    // loop.
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < pathBox->listView()->topLevelItemCount(); ++i)
        if (pathBox->listView()->topLevelItem(i)->isSelected())
            rows << pathBox->listView()->topLevelItem(i);
    pathBox->remove(rows);
    pathBox->updateStateButton();
    if (QTreeWidgetItem* last = additionalPathBox->last())
        additionalPathBox->listView()->scrollToItem(last);
}

void QZStClusterSelector::moveup()
{
    if (!additionalPathBox)
        return;
    const QStringList selected = additionalPathBox->getSelected();
    if (selected.isEmpty())
        return;
    // Files coming up arrive unticked, so they count as integrated, not simulated, until the user
    // ticks them.
    pathBox->additem(selected, false);
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < additionalPathBox->listView()->topLevelItemCount(); ++i)
        if (additionalPathBox->listView()->topLevelItem(i)->isSelected())
            rows << additionalPathBox->listView()->topLevelItem(i);
    additionalPathBox->remove(rows);
    pathBox->updateStateButton();
    if (QTreeWidgetItem* last = pathBox->last())
        pathBox->listView()->scrollToItem(last);
}
