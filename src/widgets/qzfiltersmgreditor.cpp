/*
 * Shows the manager's filters as checkable rows and turns the buttons into changes of the
 * manager's list. Rows and list are separate: addFilter only adds a row, so a command that adds or
 * removes a filter has to change both. In the other direction, a filter's destroyed signal makes
 * dropDeadRows delete the rows whose guarded pointer has become null. New and Edit share one
 * filter editor, created on first use, and take a filter through fromFilter, exec and updateFilter
 * in that order. Import and Export go through the manager's file functions.
 */
#include "qzfiltersmgreditor.h"

#include "qzfilter.h"
#include "qzfiltereditor.h"
#include "qzfiltersmgr.h"
#include "qzlogging.h"
#include "qzmessagebox.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstdata.h"
#include "studiointerface.h"

#include <QDir>
#include <QDomDocument>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Number of the next new filter's identifier, shared by every dialog of the process.
int _newFilterCounter = 1;

// Builds the path suggested by the import and export dialogs from the process's working directory:
// with /work current it is /work/filters.xfl.
QString _defaultFilterPath()
{
    return QDir::currentPath() + QLatin1Char('/') + QStringLiteral("filters.xfl");
}

} // namespace

// ---- QZFMDlgLVI

QZFMDlgLVI::QZFMDlgLVI(QTreeWidget* list, QZFilter* f)
    : QTreeWidgetItem(list, UserType)
{
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    setText(0, f->name);
    // filter is assigned after this. The first check state counts as a change in setData, but it
    // reaches stateChange while the pointer is still null and so writes nothing.
    setCheckState(0, f->enabled ? Qt::Checked : Qt::Unchecked);
    filter = f;
}

// Clicks on the box and setCheckState both arrive here. The stored value is compared before and
// after the base call, so setting Checked on a row already checked does not call stateChange, and
// neither does setText, which uses another role.
void QZFMDlgLVI::setData(int column, int role, const QVariant& value)
{
    const bool check = column == 0 && role == Qt::CheckStateRole;
    const QVariant before = check ? data(0, role) : QVariant();
    QTreeWidgetItem::setData(column, role, value);
    if (check) {
        const QVariant after = data(0, role);
        if (after != before)
            stateChange(after.toInt() == Qt::Checked);
    }
}

void QZFMDlgLVI::stateChange(bool on)
{
    if (filter)
        filter->enabled = on;
}

// ---- QZFiltersMgrEditor

QZFiltersMgrEditor::QZFiltersMgrEditor(QZFiltersMgr* mgr, QWidget* parent, const char* name, Qt::WindowFlags f)
    : QDialog(parent, f), manager(mgr)
{
    setObjectName(QString::fromLatin1(name));
    setModal(true);
    setWindowTitle(tr("Filters"));
    if (StudioInterface* host = QZStData::studioIFace())
        setWindowIcon(QIcon(host->windowIcon()));

    auto* mainLayout = new QHBoxLayout(this);
    mainLayout->setContentsMargins(10, 10, 10, 10);
    mainLayout->setSpacing(10);

    auto* left = new QVBoxLayout();
    left->setSpacing(10);
    mainLayout->addLayout(left);
    list = new QTreeWidget(this);
    list->setColumnCount(1);
    list->setHeaderLabels(QStringList{tr("Name")});
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(list);
    // updateEnable dereferences the Edit, Remove and Export buttons, so nothing may change the
    // selection until they have been created below.
    connect(list, &QTreeWidget::itemSelectionChanged, this, &QZFiltersMgrEditor::updateEnable);

    auto* fileRow = new QHBoxLayout();
    fileRow->setSpacing(10);
    left->addLayout(fileRow);
    importButton = new QPushButton(QIcon(GETPIX("open_xpm", open_xpm)), tr("Import..."), this);
    importButton->setObjectName(QStringLiteral("dfltr-imp"));
    exportButton = new QPushButton(QIcon(GETPIX("save_xpm", save_xpm)), tr("Export..."), this);
    exportButton->setObjectName(QStringLiteral("dfltr-exp"));
    fileRow->addWidget(importButton);
    fileRow->addWidget(exportButton);
    connect(importButton, &QPushButton::clicked, this, &QZFiltersMgrEditor::clickedImport);
    connect(exportButton, &QPushButton::clicked, this, &QZFiltersMgrEditor::clickedExport);

    auto* right = new QVBoxLayout();
    right->setSpacing(5);
    mainLayout->addLayout(right);
    okButton = new QPushButton(tr("OK"), this);
    helpButton = new QPushButton(tr("Help"), this);
    newButton = new QPushButton(QIcon(GETPIX("new_xpm", new_xpm)), tr("New..."), this);
    editButton = new QPushButton(QIcon(GETPIX("edit_xpm", edit_xpm)), tr("Edit..."), this);
    removeButton = new QPushButton(QIcon(GETPIX("delete_xpm", delete_xpm)), tr("Remove"), this);
    right->addWidget(okButton);
    right->addWidget(helpButton);
    right->addSpacing(5);
    right->addStretch();
    right->addWidget(newButton);
    right->addWidget(editButton);
    right->addWidget(removeButton);
    okButton->setFocus();
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpButton, &QPushButton::clicked, this, &QZFiltersMgrEditor::clickedHelp);
    connect(newButton, &QPushButton::clicked, this, &QZFiltersMgrEditor::clickedNew);
    connect(editButton, &QPushButton::clicked, this, &QZFiltersMgrEditor::clickedEdit);
    connect(removeButton, &QPushButton::clicked, this, &QZFiltersMgrEditor::clickedRemove);

    editButton->setEnabled(false);
    removeButton->setEnabled(false);
    exportButton->setEnabled(false);

    for (QZFilter* filter : std::as_const(manager->filters))
        addFilter(filter, false);
}

QZFiltersMgrEditor::~QZFiltersMgrEditor() = default;

// Adds a row only; the caller puts the filter into the manager's list. With select the row also
// becomes the current one, which is the row clickedEdit works on.
void QZFiltersMgrEditor::addFilter(QZFilter* filter, bool select)
{
    auto* row = new QZFMDlgLVI(list, filter);
    // The connection is unique because a filter can get a row again, as when an import rebuilds
    // the list, and one call of dropDeadRows per deletion is enough.
    connect(filter, &QObject::destroyed, this, &QZFiltersMgrEditor::dropDeadRows, Qt::UniqueConnection);
    if (select) {
        list->setCurrentItem(row);
        row->setSelected(true);
        list->scrollToItem(row);
    }
}

// Runs while a filter is being destroyed. Guarded pointers are cleared before the signal is sent,
// so the dead rows are those whose filter is null, and the sender need not be known.
void QZFiltersMgrEditor::dropDeadRows()
{
    if (!list)
        return;
    // Backwards, because deleting a row moves the later ones up: with rows 0 to 2, deleting row 1
    // turns row 2 into row 1, which a forward loop would skip.
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i) {
        auto* row = dynamic_cast<QZFMDlgLVI*>(list->topLevelItem(i));
        if (row && !row->filter)
            delete row;
    }
    updateEnable();
}

void QZFiltersMgrEditor::updateEnabled(QZFilter* filter)
{
    if (!manager->filters.contains(filter))
        return;
    // setCheckState can end in stateChange, which writes back the value just read from the filter,
    // so the two directions do not loop.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<QZFMDlgLVI*>(list->topLevelItem(i));
        if (row && row->filter == filter)
            row->setCheckState(0, filter->enabled ? Qt::Checked : Qt::Unchecked);
    }
}

QZFilter* QZFiltersMgrEditor::filterAt(unsigned index) const
{
    return index < unsigned(manager->filters.size()) ? manager->filters.at(int(index)) : nullptr;
}

QZFilter* QZFiltersMgrEditor::fromName(const QString& id) const
{
    return manager->fromName(id);
}

void QZFiltersMgrEditor::help()
{
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#util_filtercenter_dialog"), 3, 1);
}

// Returning null makes New and Edit log a warning and do nothing, so a derived dialog has to
// override this to offer them.
QZFilterEditor* QZFiltersMgrEditor::createEditor(QWidget*, const char*)
{
    return nullptr;
}

void QZFiltersMgrEditor::clickedHelp()
{
    help();
}

// On failure filterEditor stays null, so the next New or Edit tries again. On success the editor
// is kept and reused for later filters.
bool QZFiltersMgrEditor::makeFilterEditor()
{
    filterEditor = createEditor(this, "flt-editor");
    if (!filterEditor)
        return false;
    // The editor keeps a filter of its own for the vocabulary of its tabs, so removing the
    // filter it was first shown does not take that vocabulary away.
    filterEditor->setPrototype(manager->createFilter());
    return true;
}

void QZFiltersMgrEditor::updateEnable()
{
    // Edit needs exactly one row, Remove and Export at least one: with three rows selected, Edit
    // is off and the other two are on.
    const int selected = list ? int(list->selectedItems().size()) : 0;
    editButton->setEnabled(selected == 1);
    removeButton->setEnabled(selected > 0);
    exportButton->setEnabled(selected > 0);
}

void QZFiltersMgrEditor::clickedNew()
{
    if (!filterEditor) {
        if (!makeFilterEditor()) {
            qCWarning(gravikWidgetsLog, "QZFiltersMgrEditor::clickedNew(): no editor created");
            return;
        }
        filterEditor->setWindowTitle(tr("Filter Editor"));
    }
    QZFilter* filter = manager->createFilter();
    if (!filter) {
        qCWarning(gravikWidgetsLog, "QZFiltersMgrEditor::clickedNew(): createFilter() return NULL");
        return;
    }
    // The number is taken before the editor runs and given back on cancel: if filter1 is
    // cancelled, the next attempt is filter1 again.
    filter->setObjectName(tr("filter%1", "%1 is a counter").arg(_newFilterCounter));
    ++_newFilterCounter;
    filterEditor->fromFilter(filter);
    if (filterEditor->exec() == QDialog::Accepted) {
        // The filter enters the manager's list only after acceptance; until then it belongs to
        // this method, which deletes it on cancel.
        filterEditor->updateFilter(filter);
        manager->filters.append(filter);
        list->clearSelection();
        addFilter(filter, true);
        // Marks the filter and not the dialog; the manager's hasModification looks at both.
        filter->modified = true;
    } else {
        --_newFilterCounter;
        delete filter;
    }
}

void QZFiltersMgrEditor::clickedEdit()
{
    if (!filterEditor && !makeFilterEditor()) {
        qCWarning(gravikWidgetsLog, "QZFiltersMgrEditor:edit: can't edit filter: createEditor failed");
        return;
    }
    auto* row = dynamic_cast<QZFMDlgLVI*>(list->currentItem());
    if (!row || !row->filter)
        return;
    // The filter may go while the editor runs.
    QPointer<QZFilter> filter = row->filter;
    filterEditor->fromFilter(filter);
    if (filterEditor->exec() != QDialog::Accepted || !filter)
        return;
    filterEditor->updateFilter(filter);
    // The label may have changed. The rows are searched anew because row is a plain pointer that
    // may not have survived exec.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto* r = dynamic_cast<QZFMDlgLVI*>(list->topLevelItem(i));
        if (r && r->filter == filter)
            r->setText(0, filter->name);
    }
    modified = true;
}

void QZFiltersMgrEditor::clickedRemove()
{
    QList<QZFMDlgLVI*> selected;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<QZFMDlgLVI*>(list->topLevelItem(i));
        if (row && row->isSelected())
            selected.append(row);
    }
    for (QZFMDlgLVI* row : std::as_const(selected)) {
        // The pointer is copied out because the row goes before the filter. In this order neither
        // the manager's list nor this row still refers to the filter when its destroyed signal
        // runs dropDeadRows.
        QZFilter* filter = row->filter;
        manager->filters.removeAll(filter);
        delete row;
        delete filter;
    }
    modified = true;
    updateEnable();
}

void QZFiltersMgrEditor::clickedImport()
{
    const QString types = tr("Filters") + QStringLiteral(" (*.xfl);;") + tr("All files") + QStringLiteral(" (*)");
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Import Filter"), _defaultFilterPath(), types);
    if (fileName.isEmpty())
        return;

    QString error;
    switch (manager->importFile(fileName)) {
    case QZFiltersMgr::Loaded:
        break;
    case QZFiltersMgr::CannotOpen:
        error = tr("Can't open file \"%1\".", "%1 is a filename");
        break;
    case QZFiltersMgr::CannotParse:
        error = tr("Can't get file contents (file:\"%1\").", "%1 is a file name");
        break;
    case QZFiltersMgr::NoFiltersElement:
        error = tr("Error loading filters element in file \"%1\").", "%1 is a filename");
        break;
    case QZFiltersMgr::CannotLoadFilters:
        error = tr("Error loading filters in file \"%1\").", "%1 is a file name");
        break;
    }
    if (!error.isNull()) {
        QZMessageBox::critical(this, true, tr("Import Filters"), error.arg(fileName), QZMessageBox::Ok);
        return;
    }

    // The rows are rebuilt from the manager's list, which xmlLoad has changed. Clearing first
    // prevents double rows if it added its filters through the manager's addFilter.
    list->clear();
    for (QZFilter* filter : std::as_const(manager->filters)) {
        filter->modified = false;
        addFilter(filter, false);
    }
    // The flags of the single filters are cleared above, but the set as a whole has changed; the
    // dialog's flag records that, and edit hands it to the manager.
    modified = true;
    updateEnable();
}

void QZFiltersMgrEditor::clickedExport()
{
    // Walking the rows keeps the file in list order, whatever the order of selection.
    QList<QZFilter*> chosen;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<QZFMDlgLVI*>(list->topLevelItem(i));
        if (row && row->isSelected() && row->filter)
            chosen.append(row->filter);
    }
    // With two of three rows chosen this is false: a successful export then clears the flags of
    // those two filters but leaves the dialog's own modified flag as it was.
    const bool everyRow = chosen.size() == list->topLevelItemCount();

    const QString caption = tr("Export Filter");
    if (QZMessageBox::warning(this, true, caption,
                              tr("Export %1 selected filters?", "%1 is a number").arg(chosen.size()),
                              QZMessageBox::Yes, QZMessageBox::No) != QZMessageBox::Yes)
        return;

    const QString types = tr("Filters") + QStringLiteral(" (*.xfl);;") + tr("All files") + QStringLiteral(" (*)");
    // Replacing an existing file is asked below, in the dialog's own words.
    const QString fileName = QFileDialog::getSaveFileName(this, caption, _defaultFilterPath(), types, nullptr,
                                                          QFileDialog::DontConfirmOverwrite);
    if (fileName.isEmpty())
        return;
    if (QFileInfo::exists(fileName)
        && QZMessageBox::warning(this, true, caption,
                                 tr("%1\nalready exists.\nReplace existing file?\n", "%1 is a filename").arg(fileName),
                                 QZMessageBox::Yes, QZMessageBox::No) != QZMessageBox::Yes)
        return;

    const QDomDocument doc = QZFiltersMgr::filterDocument(chosen);
    if (!QZFiltersMgr::writeFilterFile(fileName, doc)) {
        // The filters stay marked modified: nothing of them has been saved.
        QZMessageBox::critical(this, true, tr("Export Filters"),
                               tr("Cannot write file \"%1\".", "%1 is a filename").arg(fileName), QZMessageBox::Ok);
        return;
    }
    for (QZFilter* filter : std::as_const(chosen))
        filter->modified = false;
    if (everyRow)
        modified = false;
    showStatus(tr("%1 filter(s) saved.", "%1 is a number").arg(chosen.size()));
}

void QZFiltersMgrEditor::showStatus(const QString& message)
{
    // The dialog is a window of its own: the status bar is that of the window it belongs to,
    // or else the host's main window.
    QMainWindow* window = parentWidget() ? qobject_cast<QMainWindow*>(parentWidget()->window()) : nullptr;
    if (!window) {
        if (StudioInterface* host = QZStData::studioIFace())
            window = host->mainWindow();
    }
    // The message stays for five seconds; with neither window available it is dropped.
    if (window)
        window->statusBar()->showMessage(message, 5000);
}
