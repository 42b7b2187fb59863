/*
 * Runs a two-page wizard that collects a name, a folder and a set of target packages, then creates
 * a project with one configuration for each checked package. The first page's Next validates the
 * path and probes whether the directory can be made, while the second page's check boxes decide
 * whether Finish is enabled. Rows carry two separate states, checked and active: checked rows
 * become configurations, and the active one becomes the current configuration. Project creation
 * waits for accept(), which calls finish() and closes the dialog only if a project exists.
 */
#include "qzstprojectwizard.h"

#include "qzmessagebox.h"
#include "qzpathitem.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstproject.h"
#include "qzstprojectlocationwizard.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "qzwizardpage.h"
#include "qzwizardsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace QZWizardSupport;

namespace {

// The package list; its rows choose their own colours.
class TspListView : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    using QTreeWidget::itemFromIndex;
};

// Lets a row alter its own palette at paint time. It needs the concrete view type because it maps
// an index back to its item through the itemFromIndex that the view makes public.
class TspItemDelegate : public QStyledItemDelegate
{
public:
    explicit TspItemDelegate(TspListView* view) : QStyledItemDelegate(view), _view(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The item margin of 3 pixels.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(6, 6);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the model first, so the row's colours are applied
        // last and win. The option belongs to one cell, so the change does not carry over to other
        // rows.
        QStyledItemDelegate::initStyleOption(option, index);
        if (auto* item = dynamic_cast<QZStTPCheckItem*>(_view->itemFromIndex(index)))
            item->paintCell(option->palette);
    }

private:
    TspListView* _view;
};

} // namespace

// Passing the view to the base constructor appends the row and gives the view ownership of it. The
// package is only pointed to, and a null one leaves a row without text.
QZStTPCheckItem::QZStTPCheckItem(QTreeWidget* view, QZStTargetPackage* tsp) : QTreeWidgetItem(view), tsp(tsp)
{
    setFlags((flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
    setCheckState(0, Qt::Unchecked);
    if (tsp) {
        setText(0, tsp->name);
        // Shows the full path when there is one, otherwise the plain path.
        setText(1, tsp->fullPath.isEmpty() ? tsp->path : tsp->fullPath);
    }
}

void QZStTPCheckItem::paintCell(QPalette& colours) const
{
    if (!active)
        return;
    // All three groups are set so that the active row looks the same when the window loses focus
    // or is disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(g, QPalette::Text, Qt::blue);
        colours.setColor(g, QPalette::Highlight, QColor(177, 211, 249));
        colours.setColor(g, QPalette::HighlightedText, Qt::blue);
    }
}

QZStProjectWizard::QZStProjectWizard(QWidget* parent, const char* name) : QZWizard(parent, name, true)
{
    setWindowTitle(labels("New Project Wizard"));
    resize(500, 400);
    // Must come before setupPage2(), which fills its rows from this list.
    tspList = QZStTargetPackageList::installTargetPackages();
    setupPage1();
    setupPage2();
}

QString QZStProjectWizard::hostCaption() const
{
    // The qualification matters: the bare name would find this member again and recurse without
    // end.
    return QZWizardSupport::hostCaption();
}

void QZStProjectWizard::setupPage1()
{
    page1 = new QZWizardPage(
        labels("Enter the name of your new project and then select the folder\nin which it will reside."), this,
        "page1");
    page1->contentLayout()->setContentsMargins(10, 10, 10, 10);
    locationWizard = new QZStProjectLocationWizard(page1, "location");
    page1->contentLayout()->addWidget(locationWizard);
    connect(locationWizard->nameEdit, &QLineEdit::textChanged, this, &QZStProjectWizard::setName);
    connect(locationWizard->locationItem, &QZPathItem::pathValidated, this, &QZStProjectWizard::setLocation);
    addPage(page1, labels("Project Name and Location"));
    // Next stays off until showPage() or an edit calls updateNext().
    setNextEnabled(page1, false);
    setHelpEnabled(page1, true);
}

void QZStProjectWizard::setupPage2()
{
    page2 = new QZWizardPage(labels("Select one or more target support packages for your project.\nThe active "
                                          "port will be highlighted in bold red. If you wish to change the active "
                                          "package, select the desired port and then click the Set as Active button."),
                             this, "page2");
    page2->contentLayout()->setContentsMargins(10, 10, 10, 10);
    auto* row = new QHBoxLayout;
    page2->contentLayout()->addLayout(row);
    row->addWidget(new QLabel(tr("Select the Target Support Package(s):", "Label"), page2));
    row->addStretch(1);
    auto tool = [this, row](const QPixmap& pixmap, const QString& text, const char* name) {
        row->addSpacing(5);
        QToolButton* b = toolButton(page2, pixmap, text, name);
        row->addWidget(b);
        return b;
    };
    activateButton = tool(GETPIX("activate_xpm", activate_xpm), tr("Set as Active", "Tool Button Label"), "activate");
    selectAllButton =
        tool(GETPIX("selectall_xpm", selectall_xpm), tr("Select All", "Tool Button Label"), "select all");
    selectNoneButton =
        tool(GETPIX("unselectall_xpm", unselectall_xpm), tr("Deselect All", "Tool Button Label"), "deselect all");
    connect(activateButton, &QToolButton::clicked, this, &QZStProjectWizard::activate);
    connect(selectAllButton, &QToolButton::clicked, this, &QZStProjectWizard::selectAll);
    connect(selectNoneButton, &QToolButton::clicked, this, &QZStProjectWizard::selectNone);

    page2->contentLayout()->addSpacing(5);
    auto* view = new TspListView(page2);
    view->setObjectName(QStringLiteral("tsp list"));
    view->setItemDelegate(new TspItemDelegate(view));
    view->setRootIsDecorated(false);
    view->setColumnCount(2);
    view->setHeaderLabels({tr("Name", "List View Column Text"), tr("Directory", "List View Column Text")});
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    tspListView = view;
    page2->contentLayout()->addWidget(tspListView, 1);
    // The rows are built before itemChanged is connected. Their initial check state therefore does
    // not run selectionTSPChanged(), which would set Finish for a page that addPage() has not yet
    // received.
    if (tspList)
        for (QZStTargetPackage* tsp : *tspList)
            new QZStTPCheckItem(tspListView, tsp);
    tspListView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // A click on a box and Space both change a check state; a click elsewhere passes again.
    connect(tspListView, &QTreeWidget::itemChanged, this, &QZStProjectWizard::selectionTSPChanged);
    connect(tspListView, &QTreeWidget::itemClicked, this, &QZStProjectWizard::selectionTSPChanged);
    addPage(page2, labels("Target Support Package"));
}

// Rows come in list order from the top. selectionTSPChanged() depends on this when it picks the
// first checked row, and finish() adds configurations in the same order.
QList<QZStTPCheckItem*> QZStProjectWizard::items() const
{
    QList<QZStTPCheckItem*> list;
    for (int i = 0; i < tspListView->topLevelItemCount(); ++i)
        if (auto* item = dynamic_cast<QZStTPCheckItem*>(tspListView->topLevelItem(i)))
            list.append(item);
    return list;
}

QList<QZStTargetPackage*> QZStProjectWizard::targetPackages() const
{
    QList<QZStTargetPackage*> list;
    for (QZStTPCheckItem* item : items())
        if (item->isOn())
            list.append(item->tsp);
    return list;
}

// The first active row, or null. Both places that set the flag keep it to one row:
// selectionTSPChanged() sets it only when no row had it, and activate() clears the previous holder
// first.
QZStTPCheckItem* QZStProjectWizard::activatedTsp() const
{
    for (QZStTPCheckItem* item : items())
        if (item->active)
            return item;
    return nullptr;
}

// Only tests for presence, so the button can follow each keystroke cheaply. The checks on the
// name's form and on the disk wait for next().
void QZStProjectWizard::updateNext()
{
    const bool enable = !locationWizard->name().isEmpty() && !locationWizard->location().isEmpty();
    setNextEnabled(page1, enable);
}

void QZStProjectWizard::showPage(QWidget* page)
{
    QZWizard::showPage(page);
    if (page == page1) {
        updateNext();
        locationWizard->nameEdit->setFocus();
    } else if (page == page2) {
        // This is the last page, so the way on is Finish, which the selection methods control.
        setNextEnabled(page2, false);
        tspListView->setFocus();
    }
}

// The argument is ignored because updateNext() reads both fields itself.
void QZStProjectWizard::setName(const QString&)
{
    updateNext();
}

void QZStProjectWizard::setLocation(const QString&)
{
    updateNext();
}

// The first page is left only after every check passes, and each failure returns with the page
// still showing. The order matters: the name is checked before it becomes part of a path, and the
// path is checked before anything is made on disk.
void QZStProjectWizard::next()
{
    if (currentPage() != page1) {
        QZWizard::next();
        return;
    }
    // A name that would lead out of the folder, or into a hidden file, makes nothing.
    if (!locationWizard->checkName(this))
        return;
    const QString dir = locationWizard->location();
    // A plain file of that name would block the directory, so it gets its own message before the
    // write test.
    if (QFileInfo(dir).isFile()) {
        QZMessageBox::warning(this, true, hostCaption(),
                              tr("%1\n\nUnable to create this folder.\nPlease enter another location for your project.",
                                 "Message Box Warning Text, %1 is the file location")
                                  .arg(dir));
        return;
    }
    const QString folder = locationWizard->locationItem->lineEdit()->text();
    // Starts at a value other than 0, so the removal below happens only if createDirectory()
    // reports 0.
    int status = 1;
    if (!createDirectory(dir, true, &status)) {
        QZMessageBox::warning(this, true, hostCaption(),
                              tr("%1\n\nYou don't have the write in this directory access right to create a directory "
                                 "for the project.\nPlease enter another location for your project.",
                                 "Error Message Text, %1 is the project path")
                                  .arg(folder));
        return;
    }
    // Making the directory was the write test: what it made goes again (only when empty), a
    // directory that was there stays.
    if (status == 0)
        QDir(folder).rmdir(locationWizard->name());
    // The project file repeats the directory's name: "demo" in "/home/user" gives
    // "/home/user/demo/demo.gvp" on Unix. finish() builds the same path, so the two must change
    // together.
    const QString file = dir + QDir::separator() + locationWizard->name() + QStringLiteral(".gvp");
    if (QFileInfo::exists(file)) {
        // Enter answers Yes and Escape answers No. Anything but Yes keeps the first page, and
        // nothing is overwritten at this point even after a Yes.
        const int answer =
            QZMessageBox::warning(this, true, hostCaption(),
                                  tr("%1\nalready exists.\n Replace existing project?",
                                     "Message Box Warning Text, %1 is the project path")
                                      .arg(file),
                                  QZMessageBox::Yes | QZMessageBox::Default, QZMessageBox::No | QZMessageBox::Escape);
        if (answer != QZMessageBox::Yes)
            return;
    }
    QZWizard::next();
}

// Brings the active flag and the Finish button into line with the check boxes. An unchecked row
// loses the flag, and if no row was active the first checked one gets it. With rows A, B and C,
// none active and B and C checked, B becomes active and C does not, because the local pointer is
// set by then.
void QZStProjectWizard::selectionTSPChanged()
{
    QZStTPCheckItem* active = activatedTsp();
    bool any = false;
    for (QZStTPCheckItem* item : items()) {
        if (!item->isOn()) {
            item->active = false;
        } else {
            any = true;
            if (!active) {
                item->active = true;
                active = item;
            }
        }
    }
    // The active flag is not item data, so changing it causes no repaint by itself.
    tspListView->viewport()->update();
    setFinishEnabled(page2, any);
}

// Works on the selected row, which need not be checked. With no selection, or with a row that is
// already active, nothing changes.
void QZStProjectWizard::activate()
{
    const QList<QTreeWidgetItem*> selected = tspListView->selectedItems();
    auto* item = selected.isEmpty() ? nullptr : dynamic_cast<QZStTPCheckItem*>(selected.first());
    if (!item || item->active)
        return;
    // The previous row loses only the flag. It stays checked and still gets a configuration in
    // finish().
    if (QZStTPCheckItem* previous = activatedTsp())
        previous->active = false;
    item->active = true;
    {
        // Checking the row would otherwise emit itemChanged and run selectionTSPChanged() in the
        // middle of this step. Since that pass is skipped, the repaint and the Finish button are
        // handled here.
        const QSignalBlocker blocker(tspListView);
        item->setOn(true);
    }
    tspListView->viewport()->update();
    setFinishEnabled(page2, true);
}

void QZStProjectWizard::selectAll()
{
    {
        // With signals blocked, the single call below does one pass for the whole list instead of
        // one for each changed row. An active row stays active; otherwise the first row becomes
        // so.
        const QSignalBlocker blocker(tspListView);
        for (QZStTPCheckItem* item : items())
            item->setOn(true);
    }
    selectionTSPChanged();
}

void QZStProjectWizard::selectNone()
{
    {
        const QSignalBlocker blocker(tspListView);
        for (QZStTPCheckItem* item : items())
            item->setOn(false);
    }
    // With no row checked, this pass clears the active flag everywhere and disables Finish.
    selectionTSPChanged();
}

void QZStProjectWizard::help()
{
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#wizard-project"), 3, 1);
}

void QZStProjectWizard::accept()
{
    finish();
    // Without a project the wizard stays, so the user can choose another location.
    if (project)
        QDialog::accept();
}

void QZStProjectWizard::finish()
{
    // The directory is made again here because next() removes the one its write test created. On
    // failure the method returns before any project object exists.
    const QString dir = locationWizard->location();
    if (!createDirectory(dir, false, nullptr))
        return;
    auto* created = new QZStProject;
    created->create(dir + QDir::separator() + locationWizard->name() + QStringLiteral(".gvp"));
    for (QZStTargetPackage* tsp : targetPackages()) {
        const QString name = tsp->name;
        created->addConfiguration(name);
        QZStConfiguration* c = created->initialConfiguration(name);
        if (!c)
            continue;
        // Runs before the flag is touched, so the adjustment below applies to the configuration as
        // set up from its package.
        c->init(*tsp);
        const QString flag = QStringLiteral("executionFlag");
        // Language type 4 gets a fixed value in place of whatever was there. For the others one
        // bit is added and the rest is kept: 1 becomes 0x4001, and a value that does not read as a
        // number counts as 0 and becomes 0x4000.
        if (c->languageType() == 4)
            c->setProperty(flag, 575);
        else
            c->setProperty(flag, c->property(flag).toInt() | 0x4000);
    }
    // Column 0 holds the package name, the same string the configuration was added under, so the
    // lookup by name matches.
    if (QZStTPCheckItem* active = activatedTsp())
        created->setCurrentConfiguration(active->text(0));
    // Set only once the configurations are in place; accept() takes this pointer as the sign of
    // success.
    project = created;
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("page://activities:"), 3, 1);
}

// Nothing to undo, as the project object is first created in finish().
void QZStProjectWizard::cancel() {}
