/*
 * Shows a project's configurations in a modal dialog and applies the user's choices to the project
 * as they are made. The list mirrors the project by hand: the constructor fills it once, and from
 * then on a slot changes the project first and the list second, ending in update(), which
 * recomputes the buttons. Entries are matched to configurations by name, the text in column 0.
 * With a null project the dialog still opens, but the list stays empty and the slots that would
 * change the project return early.
 */
#include "qzstconfigurationmanager.h"

#include "qzmessagebox.h"
#include "qzstconfiguration.h"
#include "qzstnewconfigurationdialog.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "studiointerface.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// An empty name stands both for no project and for no current configuration, so callers need no
// null test of their own.
QString currentName(QZStProject* project)
{
    QZStConfiguration* c = project ? project->currentConfiguration() : nullptr;
    return c ? c->name() : QString();
}

// Compares by name, so an entry stores nothing about being active. A null item or project gives
// false before any name is looked up.
bool isActivate(QZStProject* project, const QTreeWidgetItem* item)
{
    return item && project && item->text(0) == currentName(project);
}

} // namespace

// The project is kept as a bare pointer and read again whenever the font is asked for, so it must
// outlive the entry.
ConfListViewItem::ConfListViewItem(QTreeWidgetItem* parent, QZStProject* project)
    : QTreeWidgetItem(parent, Rtti), _project(project)
{
}

ConfListViewItem::ConfListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QZStProject* project)
    : QTreeWidgetItem(parent, after, Rtti), _project(project)
{
}

// Works out the font on each request, so the bold entry follows the project's current
// configuration without anyone setting it. A change still needs a repaint, which activate() asks
// for.
QVariant ConfListViewItem::data(int column, int role) const
{
    if (role == Qt::FontRole && column == 0) {
        QFont font = treeWidget() ? treeWidget()->font() : QFont();
        font.setWeight(isActivate(_project, this) ? QFont::Bold : QFont::Normal);
        return font;
    }
    return QTreeWidgetItem::data(column, role);
}

// Just 4 is told apart: it gives 0x23F, while 0 or 3 gives 0x5E3F.
int QZStConfigurationManager::newConfigurationFlag(unsigned languageType)
{
    return languageType == 4 ? 0x23F : 0x5E3F;
}

QZStConfigurationManager::QZStConfigurationManager(QZStProject* project, QWidget* parent, const char* name)
    : QDialog(parent), _project(project)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(true);
    setWindowTitle(tr("Configurations", "Title"));
    if (StudioInterface* host = QZStData::studioIFace())
        setWindowIcon(host->windowIcon());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Project Configurations:", "Label"), this));
    _list = new QTreeWidget(this);
    _list->setColumnCount(1);
    _list->setHeaderLabels({QString()});
    _list->header()->hide();
    _list->setRootIsDecorated(true);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(_list);
    row->addLayout(left, 1);
    row->addSpacing(20);

    auto* right = new QVBoxLayout;
    right->setSizeConstraint(QLayout::SetFixedSize);
    // Builds one button of the right column, from top to bottom in call order. The gap goes in
    // front of every button but the first, when count() is still 0. With autoDefault off, Enter
    // stays with Close, made the default below, instead of moving to whichever button has the
    // focus.
    auto button = [this, right](const QString& text, void (QZStConfigurationManager::*slot)(), bool enabled) {
        auto* b = new QPushButton(text, this);
        b->setEnabled(enabled);
        b->setAutoDefault(false);
        if (right->count())
            right->addSpacing(5);
        right->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    _close = button(tr("&Close", "Button Text"), &QZStConfigurationManager::close, true);
    _new = button(tr("&New...", "Button Text"), &QZStConfigurationManager::add, true);
    _activate = button(tr("&Activate", "Button Text"), &QZStConfigurationManager::activate, false);
    _copyTo = button(tr("&Copy To...", "Button Text"), &QZStConfigurationManager::copyTo, false);
    _remove = button(tr("&Remove", "Button Text"), &QZStConfigurationManager::remove, false);
    _help = button(tr("&Help", "Button Text"), &QZStConfigurationManager::help, true);
    right->addStretch();
    row->addLayout(right);
    _close->setDefault(true);
    _close->setFocus();
    setFixedWidth(400);

    if (project) {
        _root = new QTreeWidgetItem(_list);
        _root->setText(0, project->name());
        QTreeWidgetItem* previous = nullptr;
        // Inserting each entry after the one before keeps the project's order: for A, B, C, the
        // first has no predecessor, then B goes after A and C after B.
        for (const QString& configuration : project->configurations()) {
            auto* item = previous ? new ConfListViewItem(_root, previous, project) : new ConfListViewItem(_root, project);
            item->setText(0, configuration);
            previous = item;
        }
        // Open for good: the user cannot close the project's line.
        _root->setExpanded(true);
        _list->setItemsExpandable(false);
    }
    // Connected once the list is filled, so filling it runs no update() and the three selection
    // buttons stay disabled as created. Both signals are watched because the current entry and the
    // selection can change separately.
    connect(_list, &QTreeWidget::itemSelectionChanged, this, &QZStConfigurationManager::update);
    connect(_list, &QTreeWidget::currentItemChanged, this, &QZStConfigurationManager::update);
}

int QZStConfigurationManager::selected() const
{
    // _root is null without a project, so that case has to be caught before its children are asked
    // for. The third configuration gives 2.
    QTreeWidgetItem* current = _list->currentItem();
    if (!current || !_root || current == _root || current->parent() != _root)
        return -1;
    return _root->indexOfChild(current);
}

// Hides QWidget::update(): a plain update() in this class refreshes the buttons and repaints
// nothing. With A active out of A and B, making B current enables all three buttons, and making A
// current leaves Activate off.
void QZStConfigurationManager::update()
{
    if (!_project)
        return;
    const int position = selected();
    _remove->setEnabled(position >= 0 && _project->configurations().size() >= 2);
    _copyTo->setEnabled(position >= 0);
    QTreeWidgetItem* current = _list->currentItem();
    _activate->setEnabled(position >= 0 && current && current->text(0) != currentName(_project));
}

// Changes the list alone. The caller must have changed the project already, because
// setCurrentItem() can trigger update(), which counts the project's configurations. The text is
// set before that for the same reason: update() compares it with the active name.
void QZStConfigurationManager::addConf(const QString& name)
{
    QTreeWidgetItem* first = _list->topLevelItem(0);
    if (!first)
        return;
    QTreeWidgetItem* last = first->childCount() ? first->child(first->childCount() - 1) : nullptr;
    auto* item = last ? new ConfListViewItem(first, last, _project) : new ConfListViewItem(first, _project);
    item->setText(0, name);
    _list->setCurrentItem(item);
}

// Hides QWidget::close() and ends the dialog with the Accepted result.
void QZStConfigurationManager::close()
{
    accept();
}

void QZStConfigurationManager::add()
{
    if (!_project)
        return;
    QZStNewConfigurationDialog dialog(_project, QZStNewConfigurationDialog::TargetPackage, QString(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.name();
    _project->addConfiguration(name);
    // The root can be looked up by name because the configuration was added just before. If none
    // is found, the name is still listed, without the settings below.
    if (QZStConfiguration* root = _project->initialConfiguration(name)) {
        if (QZStTargetPackage* tsp = dialog.targetPackage())
            root->init(*tsp);
        // Computed after init(), from the language type the root holds by then.
        root->setProperty(QStringLiteral("executionFlag"), newConfigurationFlag(root->languageType()));
        // What the user changed of the agent's connection; untouched fields keep the values
        // of the package and the built-in defaults.
        if (dialog.hostName() != QZStNewConfigurationDialog::defaultHostName())
            root->setProperty(QStringLiteral("computerName"), dialog.hostName());
        // Compared by value, so an address typed in again exactly as the default counts as
        // untouched.
        if (dialog.address() != QZStNewConfigurationDialog::defaultAddress())
            root->setProperty(QStringLiteral("computerAddress"), dialog.address());
        if (dialog.port() != QZStNewConfigurationDialog::defaultPort())
            root->setProperty(QStringLiteral("computerPort"), dialog.port());
    }
    addConf(name);
    update();
}

void QZStConfigurationManager::copyTo()
{
    if (!_project)
        return;
    QTreeWidgetItem* current = _list->currentItem();
    // The current entry is a suggestion to the dialog; the configuration copied is the one the
    // dialog returns.
    QZStNewConfigurationDialog dialog(_project, QZStNewConfigurationDialog::Configuration,
                                      current ? current->text(0) : QString(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    _project->dupConfiguration(dialog.configuration(), dialog.name());
    addConf(dialog.name());
    update();
}

void QZStConfigurationManager::remove()
{
    if (!_project)
        return;
    QTreeWidgetItem* current = _list->currentItem();
    const QString name = current ? current->text(0) : QString();
    StudioInterface* host = QZStData::studioIFace();
    const int answer = QZMessageBox::information(
        this, !QZStProject::modeBatch(), host ? host->caption() : QString(),
        tr("%1\n\nRemoving a test configuration will delete\nall custom settings for this configuration.\nDo you "
           "want to continue?",
           "Message Box Information, %1 is the current item text")
            .arg(name),
        QZMessageBox::Yes | QZMessageBox::Default, QZMessageBox::No);
    // Masked so that flag bits such as Default play no part in the comparison.
    if ((answer & QZMessageBox::ButtonMask) != QZMessageBox::Yes)
        return;
    // The last configuration stays, whatever the buttons say.
    if (selected() < 0 || _project->configurations().size() < 2)
        return;
    // The project shrinks before the entry goes, so an update() set off by the deletion already
    // counts the new size: from two configurations down to one, Remove ends up disabled. Deleting
    // a tree item also takes it out of its tree.
    _project->removeConfiguration(name);
    delete current;
    update();
}

void QZStConfigurationManager::activate()
{
    if (!_project)
        return;
    QTreeWidgetItem* current = _list->currentItem();
    if (!current || selected() < 0)
        return;
    _project->setCurrentConfiguration(current->text(0));
    _project->setModified(true);
    // Bold comes from data(), so a repaint is enough to move it from the old entry to the new one;
    // update() then turns Activate off.
    _list->viewport()->update();
    update();
}

void QZStConfigurationManager::help()
{
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#configuration-dialog"), 3, 1);
}
