/*
 * Builds and runs the page that edits one driver's general properties inside a system-testing
 * frame. The frame is stored by initialize(), and the source actions ask it for the current driver
 * each time they run. Picks in the two combo boxes go straight to the frame, while adding or
 * removing a source changes the driver's child nodes, marks the driver as modified and rebuilds
 * the list from those children. The list follows the nodes only when updateApiList() runs, so it
 * has to run again after another driver becomes current.
 */
#include "qzstvirtualtestergeneraltab.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzres.h"
#include "qzstnodesource.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodevirtualtester.h"
#include "qzstsettingsdialog.h"
#include "qzstsystemtestingvirtualtesterframe.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// An unknown text falls back to index 0, so a filled box does not end up without a current entry.
// With the entries A, B and C, the text C gives index 2, while X makes findText() return -1 and so
// selects A. A null or empty box is left alone.
void setCurrentComboItem(QComboBox* box, const QString& text)
{
    if (!box || box->count() == 0)
        return;
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index < 0 ? 0 : index);
}

QZStVirtualTesterGeneralTab::QZStVirtualTesterGeneralTab(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QWidget(parent, f)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    createContents();
}

void QZStVirtualTesterGeneralTab::createContents()
{
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(10, 10, 10, 10);
    _layout->addSpacing(5);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(tr("VT Name: ", "Label"), this));
    _name = new QLabel(this);
    row1->addWidget(_name);
    _layout->addLayout(row1);
    _layout->addSpacing(5);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(tr("Implemented INSTANCE: ", "Label"), this));
    _instance = new QComboBox(this);
    _instance->setEditable(false);
    row2->addWidget(_instance);
    _layout->addLayout(row2);
    _layout->addSpacing(5);
    auto* row3 = new QHBoxLayout;
    row3->addWidget(new QLabel(tr("Target: ", "Label"), this));
    _target = new QComboBox(this);
    _target->setEditable(false);
    _target->setMaximumWidth(200);
    row3->addWidget(_target);
    _layout->addLayout(row3);
    _settings = new QPushButton(tr("&Configure Settings...", "Push Button Text"), this);
    _layout->addWidget(_settings);
    _layout->addSpacing(5);
    auto* group = new QGroupBox(tr("Api Source Files", "Group Box Title"), this);
    auto* columns = new QHBoxLayout(group);
    _api = new QTreeWidget(group);
    _api->setColumnCount(1);
    _api->setHeaderLabels({QString()});
    _api->header()->hide();
    _api->setRootIsDecorated(false);
    _api->setSortingEnabled(false);
    columns->addWidget(_api);
    auto* buttons = new QVBoxLayout;
    _add = new QPushButton(GETPIX("new_xpm", new_xpm), tr("&Add...", "Push Button text"), group);
    _remove = new QPushButton(GETPIX("delete_xpm", delete_xpm), tr("R&emove...", "Push Button text"), group);
    _remove->setEnabled(false);
    buttons->addWidget(_add);
    buttons->addWidget(_remove);
    // The empty label takes the spare height (stretch 1) and keeps the two buttons at the top.
    buttons->addWidget(new QLabel(group), 1);
    columns->addLayout(buttons);
    _layout->addWidget(group);
    // The signal passes the current and the previous item; the lambda takes only the current one,
    // which is null when nothing is current.
    connect(_api, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { updateBt(item); });
    connect(_add, &QPushButton::clicked, this, &QZStVirtualTesterGeneralTab::addApiSource);
    connect(_remove, &QPushButton::clicked, this, &QZStVirtualTesterGeneralTab::remApiSource);
    // textActivated is emitted only for a choice made by the user, so setVtInstance() and
    // setVtTsp() can change the boxes without the value being sent back to the frame.
    connect(_instance, &QComboBox::textActivated, this, &QZStVirtualTesterGeneralTab::changeVtInstance);
    connect(_target, &QComboBox::textActivated, this, &QZStVirtualTesterGeneralTab::changeVtTsp);
    connect(_settings, &QPushButton::clicked, this, &QZStVirtualTesterGeneralTab::openSettings);
}

// The boxes are appended to and not cleared first, so a second call would double their entries.
// The frame is held in a QPointer that turns null when the frame is destroyed, which is why the
// slots test it before use.
void QZStVirtualTesterGeneralTab::initialize(QZStSystemTestingVirtualTesterFrame* frame)
{
    _frame = frame;
    if (!frame)
        return;
    if (frame->script())
        _target->addItems(QZStNode::getTSPnames());
    // Without an analysis the instance box stays completely empty, and setVtInstance() then has no
    // effect.
    if (frame->analysis())
        fromResources(frame->analysis());
    updateApiList();
}

void QZStVirtualTesterGeneralTab::fromResources(QZRes* analysis)
{
    _instance->addItem(QStringLiteral("<all>"));
    QZRes* found = analysis ? analysis->search("ZSG_FILE.INSTANCE_LIST") : nullptr;
    QZResList* list = found ? found->toResList() : nullptr;
    // Entries that are not strings are skipped; a missing list leaves just the entry added above.
    for (QZRes* item = list ? list->child() : nullptr; item; item = item->next())
        if (QZResString* s = item->toResString())
            _instance->addItem(s->value());
}

void QZStVirtualTesterGeneralTab::setVtInstance(const QString& instance)
{
    setCurrentComboItem(_instance, instance);
}

void QZStVirtualTesterGeneralTab::setVtTsp(const QString& tsp)
{
    setCurrentComboItem(_target, tsp);
}

void QZStVirtualTesterGeneralTab::changeVtInstance(const QString& text)
{
    if (_frame)
        _frame->setInstance(text);
}

void QZStVirtualTesterGeneralTab::changeVtTsp(const QString& text)
{
    if (_frame)
        _frame->setTsp(text);
}

void QZStVirtualTesterGeneralTab::updateBt(QTreeWidgetItem* item)
{
    _remove->setEnabled(item != nullptr);
}

void QZStVirtualTesterGeneralTab::addApiSource()
{
    QZStNodeSystemTestingScript* script = _frame ? _frame->script() : nullptr;
    // The C sources first; the headers of the API are attached too (they are not built).
    QFileDialog dialog(this, tr("Choose sources files to attach"),
                       script ? script->directory() : QString(), tr("Source C (*.c)"));
    dialog.setNameFilters({tr("Source C (*.c)"), tr("All Files (*)")});
    dialog.setObjectName(QStringLiteral("open source file dialog"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    // One refusal ends the loop: if the second of three files is refused, the first stays attached
    // and the third is not tried.
    for (const QString& file : files)
        if (!addApiSourcetoNode(file))
            break;
    // Also after a refusal: the files added before it are listed.
    updateApiList();
}

// An empty result from addFiles() counts as a refusal, and the driver is marked as modified only
// after a file was added.
bool QZStVirtualTesterGeneralTab::addApiSourcetoNode(const QString& file)
{
    QZStNodeVirtualTester* tester = _frame ? _frame->currentVT() : nullptr;
    if (!tester || file.isEmpty())
        return false;
    if (tester->addFiles(QStringList{file}).isEmpty())
        return false;
    tester->setModified(true);
    return true;
}

void QZStVirtualTesterGeneralTab::updateApiList()
{
    // Clearing also drops the current item, so updateBt() gets null and disables the remove
    // button.
    _api->clear();
    QZStNodeVirtualTester* tester = _frame ? _frame->currentVT() : nullptr;
    if (!tester)
        return;
    // Only direct children of the driver are listed, in sibling order; other kinds of child node
    // are passed over.
    for (QZStData* c = tester->firstChild(); c; c = c->nextSibling())
        if (c->inherits("QZStNodeSource"))
            new QTreeWidgetItem(_api, {c->name()});
}

void QZStVirtualTesterGeneralTab::remApiSource()
{
    QTreeWidgetItem* item = _api->currentItem();
    // The current item can be unselected, for instance after a Ctrl+click on it; nothing is
    // removed then.
    if (!item || !item->isSelected())
        return;
    QZStNodeVirtualTester* tester = _frame ? _frame->currentVT() : nullptr;
    if (!tester)
        return;
    // The list items carry only a name, so the node is looked up again by that name. The first
    // match is taken; a second source of the same name would stay.
    for (QZStData* c = tester->firstChild(); c; c = c->nextSibling()) {
        if (!c->inherits("QZStNodeSource") || c->name() != item->text(0))
            continue;
        // A source that takes part in a running build is kept: the user gets a message, and both
        // the node and the list stay as they are.
        if (c->isInRunningChain()) {
            QZStData::displayMessage(QZStData::OutputConsole,
                                     tr("%1: a build is running, stop it first", "Error Message Text").arg(c->name())
                                         + QLatin1Char('\n'),
                                     QZStData::NormalText);
            return;
        }
        // Through the node deletion: undoable, and the node is deleted once control returns.
        c->del();
        tester->setModified(true);
        // The walk must not go on from a node that has just been deleted.
        break;
    }
    updateApiList();
}

void QZStVirtualTesterGeneralTab::openSettings()
{
    if (!_frame || !_frame->script() || !_frame->currentVT())
        return;
    // exec() returns only when the dialog is closed, so it can be deleted right after. Otherwise
    // each opening would leave another child dialog alive until the tab goes.
    auto* dialog = new QZStSettingsDialog(this, nullptr, true);
    dialog->resize(700, 480);
    dialog->setNode(_frame->currentVT());
    dialog->exec();
    delete dialog;
}
