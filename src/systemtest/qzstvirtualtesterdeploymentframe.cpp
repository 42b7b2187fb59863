/*
 * Lays out the deployment table beside its buttons and turns their clicks into row operations on
 * the table. New and copied rows go to the end, and a removal takes the current row. Copy and
 * Remove depend on the table having rows, which enableRowButtons checks after initialize, newvt
 * and removevt. Rendezvous depends on the Advanced Options button, which also shows or hides
 * columns 4 to 7. The frame stays disabled until initialize.
 */
#include "qzstvirtualtesterdeploymentframe.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstvtesterdeploytbl.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// 16 x 16: two overlapping pages.
const char* const copy_xpm[] = {
    "16 16 3 1",
    "  c None",
    ". c #000000",
    "+ c #FFFFFF",
    "                ",
    " ......         ",
    " .++++..        ",
    " .++++.+.       ",
    " .++++......    ",
    " .+++.++++..    ",
    " .+++.++++.+.   ",
    " .+++.++++....  ",
    " .+++.+++++++.  ",
    " .+++.+++++++.  ",
    " .....+++++++.  ",
    "     .+++++++.  ",
    "     .+++++++.  ",
    "     .+++++++.  ",
    "     .........  ",
    "                "};

} // namespace

QZStVirtualTesterDeploymentFrame::QZStVirtualTesterDeploymentFrame(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QFrame(parent, f)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    _layout = new QHBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->addSpacing(10);
    _group = new QGroupBox(tr("Virtual Tester Deployment Table", "Group Box Title"), this);
    _layout->addWidget(_group);
    _layout->addSpacing(10);

    auto* grid = new QGridLayout(_group);
    grid->addWidget(new QLabel(tr("After modifying a field, hit the <return> key to confirm the modification.",
                                  "Description Label"),
                               _group),
                    0, 0);
    // The grid has two rows: the hint and an empty filler above, the table and the button column
    // below.
    grid->addWidget(new QLabel(_group), 0, 1);
    _table = new QZStVirtualTesterDeploymentTable(_group, "deploymentTable");
    grid->addWidget(_table, 1, 0);

    auto* box = new QWidget(_group);
    auto* buttons = new QVBoxLayout(box);
    buttons->setContentsMargins(0, 0, 0, 0);
    _add = new QPushButton(QIcon(GETPIX("new_xpm", new_xpm)), tr("&Add", "Push Button Text"), box);
    _copy = new QPushButton(QIcon(GETPIX("copy_xpm", copy_xpm)), tr("&Copy", "Push Button Text"), box);
    _remove = new QPushButton(QIcon(GETPIX("delete_xpm", delete_xpm)), tr("&Remove", "Push Button Text"), box);
    _rendezvous = new QPushButton(tr("&Rendezvous...", "Push Button Text"), box);
    _advanced = new QPushButton(tr("Advanced &Options", "Push Button Text"), box);
    _advanced->setCheckable(true);
    // Disabled one by one, since Qt leaves explicitly disabled children disabled when initialize
    // enables the frame.
    _copy->setEnabled(false);
    _remove->setEnabled(false);
    _rendezvous->setEnabled(false);
    buttons->addWidget(_add);
    buttons->addWidget(_copy);
    buttons->addWidget(_remove);
    buttons->addWidget(new QLabel(box));
    buttons->addWidget(_rendezvous);
    buttons->addWidget(new QLabel(box));
    buttons->addWidget(_advanced);
    buttons->addStretch();
    grid->addWidget(box, 1, 1);

    connect(_add, &QPushButton::clicked, this, &QZStVirtualTesterDeploymentFrame::newvt);
    connect(_copy, &QPushButton::clicked, this, &QZStVirtualTesterDeploymentFrame::copyvt);
    connect(_remove, &QPushButton::clicked, this, &QZStVirtualTesterDeploymentFrame::removevt);
    connect(_rendezvous, &QPushButton::clicked, _table, &QZStVirtualTesterDeploymentTable::configureRdv);
    connect(_advanced, &QPushButton::toggled, this, &QZStVirtualTesterDeploymentFrame::showAdvOpt);
    setEnabled(false);
}

void QZStVirtualTesterDeploymentFrame::initialize(QZStNodeSystemTesting* node, QZRes* analysis,
                                                  QList<QZStNodeVirtualTester*>* testers)
{
    _table->initialize(node, analysis, testers);
    // The table must be filled first, as the buttons go by its row count.
    enableRowButtons();
    setEnabled(true);
}

void QZStVirtualTesterDeploymentFrame::enableRowButtons()
{
    const bool rows = _table->rowCount() > 0;
    _copy->setEnabled(rows);
    _remove->setEnabled(rows);
}

void QZStVirtualTesterDeploymentFrame::newvt()
{
    // The count is the index of the row to come: with two rows, newRow(2) makes the third, and
    // newDataFromRow(2) then takes that row.
    const int r = _table->rowCount();
    _table->newRow(r);
    _table->newDataFromRow(r);
    enableRowButtons();
}

void QZStVirtualTesterDeploymentFrame::copyvt()
{
    const int current = _table->currentRow();
    // currentRow is -1 when no cell is current. With three rows and row 1 current this calls
    // copyRow(1, 3). Copy and Remove need no update afterwards, since a table with a row to copy
    // already has both enabled.
    if (current >= 0 && current < _table->rowCount())
        _table->copyRow(current, _table->rowCount());
}

void QZStVirtualTesterDeploymentFrame::removevt()
{
    const int current = _table->currentRow();
    if (current >= 0 && current < _table->rowCount())
        _table->deleteRow(current);
    // Counted again after the deletion, so that an emptied table disables Copy and Remove.
    enableRowButtons();
}

void QZStVirtualTesterDeploymentFrame::showAdvOpt(bool on)
{
    _rendezvous->setEnabled(on);
    QHeaderView* header = _table->horizontalHeader();
    if (on) {
        for (int c = 4; c < 8; ++c)
            _table->setColumnHidden(c, false);
        // Columns 0 to 3 give up their stretch and can be resized by the user; i + 4 fits columns
        // 4 to 7 to their contents in the same pass.
        for (int i = 0; i < 4; ++i) {
            header->setSectionResizeMode(i, QHeaderView::Interactive);
            _table->resizeColumnToContents(i + 4);
        }
        header->adjustSize();
    } else {
        // With the advanced columns hidden, the first four share the width of the table.
        for (int i = 0; i < 4; ++i)
            header->setSectionResizeMode(i, QHeaderView::Stretch);
        for (int c = 4; c < 8; ++c)
            _table->setColumnHidden(c, true);
    }
}
