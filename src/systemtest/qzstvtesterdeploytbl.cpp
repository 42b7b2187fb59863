#include "qzstvtesterdeploytbl.h"

#include "qzres.h"
#include "qzstdeploymentdata.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodevirtualtester.h"
#include "studiointerface.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

bool sameRecord(const QZStDeploymentData& a, const QZStDeploymentData& b)
{
    return a.isActivated == b.isActivated && a.vtNodeName == b.vtNodeName && a.instance == b.instance
           && a.delay == b.delay && a.number == b.number && a.occId == b.occId && a.hostIp == b.hostIp
           && a.portAgent == b.portAgent && a.startRoutine == b.startRoutine;
}

} // namespace

bool addStringInQsl(QStringList* list, const QString& s)
{
    if (!list || list->contains(s))
        return false;
    list->append(s);
    return true;
}

QZStVirtualTesterDeploymentTable::QZStVirtualTesterDeploymentTable(QWidget* parent, const char* name)
    : QTableWidget(0, 8, parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    build();
    buildRendezvousEditor();
    connect(this, &QZStVirtualTesterDeploymentTable::valueChanged, this, &QZStVirtualTesterDeploymentTable::checkValue);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!_filling)
            emit valueChanged(item->row(), item->column());
    });
    setEnabled(false);
}

void QZStVirtualTesterDeploymentTable::build()
{
    setHorizontalHeaderLabels({tr("Number of Occurences", "Table Column Text"), tr("Virtual Tester Driver", "Table Column Text"),
                               tr("INSTANCE", "Table Column Text"), tr("Network Node", "Table Column Text"),
                               tr("Agent TCP/IP Port", "Table Column Text"), tr("Delay", "Table Column Text"),
                               tr("First Occurence Id", "Table Column Text"), tr("Zri Filename", "Table Column Text")});
    setMinimumSize(320, 120);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < 4; ++c)
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    for (int c = 4; c < 8; ++c)
        setColumnHidden(c, true);
}

void QZStVirtualTesterDeploymentTable::buildRendezvousEditor()
{
    _rdvDialog = new QDialog(this);
    _rdvDialog->setModal(true);
    _rdvDialog->setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(_rdvDialog);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);

    auto* group = new QGroupBox(tr("Rendezvous Members", "Group Box Text"), _rdvDialog);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setSpacing(6);
    groupLayout->setContentsMargins(11, 11, 11, 11);
    groupLayout->setAlignment(Qt::AlignTop);
    _rdvCheck = new QCheckBox(tr("AutoGenerate", "Group Box Text"), group);
    _rdvCheck->setObjectName(QStringLiteral("rdvcheckbox"));
    _rdvCheck->setChecked(true);
    groupLayout->addWidget(_rdvCheck);
    _rdvTable = new QTableWidget(0, 1, group);
    _rdvTable->setObjectName(QStringLiteral("rdvtable"));
    _rdvTable->setHorizontalHeaderLabels({tr("Number", "Table Header text")});
    _rdvTable->setSelectionMode(QAbstractItemView::NoSelection);
    _rdvTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    _rdvTable->setEnabled(false);
    groupLayout->addWidget(_rdvTable);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("Layout1"));
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* ok = new QPushButton(tr("OK", "Push Button text"), _rdvDialog);
    ok->setObjectName(QStringLiteral("buttonOk"));
    ok->setAutoDefault(true);
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel", "Push Button text"), _rdvDialog);
    cancel->setObjectName(QStringLiteral("buttonCancel"));
    cancel->setAutoDefault(true);
    auto* helpButton = new QPushButton(tr("Help", "Push Button text"), _rdvDialog);
    helpButton->setObjectName(QStringLiteral("buttonHelp"));
    helpButton->setShortcut(QKeySequence(Qt::Key_F1));
    helpButton->setAutoDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(helpButton);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QZStVirtualTesterDeploymentTable::rdvAccepted);
    connect(ok, &QPushButton::clicked, _rdvDialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, _rdvDialog, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, &QZStVirtualTesterDeploymentTable::help);
    connect(_rdvCheck, &QCheckBox::toggled, _rdvTable, &QWidget::setDisabled);
}

void QZStVirtualTesterDeploymentTable::initialize(QZStNodeSystemTesting* node, QZRes* analysis,
                                                  QList<QZStNodeVirtualTester*>* testers)
{
    _node = node;
    _deployments = node ? &node->deploymentList() : nullptr;
    _testers.clear();
    _drivers.clear();
    if (testers) {
        for (QZStNodeVirtualTester* t : std::as_const(*testers)) {
            _testers.append(t);
            if (t)
                _drivers.append(t->name());
        }
    }
    initInstanceList(analysis);
    _machines = node ? node->machineList() : QStringList();
    if (_machines.isEmpty()) {
        _machines.append(QStringLiteral("127.0.0.1"));
        if (node)
            node->setMachineList(_machines);
    }
    if (_deployments) {
        for (int i = 0; i < _deployments->size(); ++i) {
            newRow(i);
            initRowFromData(i, _deployments->at(i));
        }
    }
    setEnabled(true);
}

void QZStVirtualTesterDeploymentTable::initInstanceList(QZRes* analysis)
{
    QStringList names;
    QZRes* found = analysis ? analysis->search("ZSG_FILE.INSTANCE_LIST") : nullptr;
    if (QZResList* list = found ? found->toResList() : nullptr) {
        for (QZRes* item = list->child(); item; item = item->next())
            if (QZResString* s = item->toResString())
                names.append(s->value());
    }
    if (names.isEmpty())
        names.append(QStringLiteral("<default>"));
    _instances = names;
}

QComboBox* QZStVirtualTesterDeploymentTable::newCombo(int row, int column, const QStringList& entries, bool editable)
{
    auto* combo = new QComboBox;
    combo->setEditable(editable);
    combo->addItems(entries);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        // A typed name counts once confirmed (Return or leaving the field).
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo] {
            int r = 0, c = 0;
            if (!_filling && cellOf(combo, &r, &c))
                emit valueChanged(r, c);
        });
    }
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, combo] {
        int r = 0, c = 0;
        if (!_filling && cellOf(combo, &r, &c))
            emit valueChanged(r, c);
    });
    setCellWidget(row, column, combo);
    return combo;
}

void QZStVirtualTesterDeploymentTable::newRow(int row)
{
    _filling = true;
    insertRow(row);
    setCellText(row, Number, QStringLiteral("1"));
    newCombo(row, Driver, _drivers, false);
    newCombo(row, Instance, _instances, false);
    newCombo(row, NetworkNode, _machines, true);
    setCellText(row, AgentPort, QStringLiteral("10000"));
    setCellText(row, Delay, QStringLiteral("0"));
    setCellText(row, FirstOccurrence, QStringLiteral("0"));
    setCellText(row, ZriFile, QString());
    _filling = false;
}

void QZStVirtualTesterDeploymentTable::newDataFromRow(int row)
{
    if (!_node || !_deployments || row < 0 || row >= rowCount())
        return;
    auto* data = new QZStDeploymentData;
    data->number = cellInteger(row, Number);
    data->vtNodeName = cellText(row, Driver);
    data->instance = cellText(row, Instance);
    data->hostIp = cellText(row, NetworkNode);
    data->portAgent = cellInteger(row, AgentPort);
    data->delay = cellInteger(row, Delay);
    data->occId = cellInteger(row, FirstOccurrence);
    data->startRoutine = cellText(row, ZriFile);
    _deployments->append(data);
    markModified();
    checkInstanceOfVtNode(row);
}

void QZStVirtualTesterDeploymentTable::initRowFromData(int row, QZStDeploymentData* data)
{
    if (!data)
        return;
    _filling = true;
    setCellText(row, Number, QString::number(data->number));
    selectEntry(row, Driver, data->vtNodeName);
    selectEntry(row, Instance, data->instance);
    selectEntry(row, NetworkNode, data->hostIp);
    setCellText(row, AgentPort, QString::number(data->portAgent));
    setCellText(row, Delay, QString::number(data->delay));
    setCellText(row, FirstOccurrence, QString::number(data->occId));
    setCellText(row, ZriFile, data->startRoutine);
    _filling = false;
    checkInstanceOfVtNode(row);
}

void QZStVirtualTesterDeploymentTable::checkValue(int row, int col)
{
    QZStDeploymentData* data = record(row);
    if (!data)
        return;
    const QZStDeploymentData before = *data;
    auto integerCell = [this, row, col](int& field) {
        field = cellInteger(row, col);
        _filling = true;
        setCellText(row, col, QString::number(field));
        _filling = false;
    };
    switch (col) {
    case Number:
        integerCell(data->number);
        break;
    case Driver:
        data->vtNodeName = cellText(row, col);
        checkInstanceOfVtNode(row);
        break;
    case Instance:
        data->instance = cellText(row, col);
        break;
    case NetworkNode:
        data->hostIp = cellText(row, col);
        if (addStringInQsl(&_machines, data->hostIp)) {
            if (_node)
                _node->setMachineList(_machines);
            markModified();
        }
        break;
    case AgentPort:
        integerCell(data->portAgent);
        break;
    case Delay:
        integerCell(data->delay);
        break;
    case FirstOccurrence:
        integerCell(data->occId);
        break;
    case ZriFile:
        data->startRoutine = cellText(row, col);
        break;
    default:
        break;
    }
    if (!sameRecord(before, *data))
        markModified();
}

void QZStVirtualTesterDeploymentTable::checkInstanceOfVtNode(int row)
{
    QZStDeploymentData* data = record(row);
    if (!data)
        return;
    QString inst;
    for (const QPointer<QZStNodeVirtualTester>& t : std::as_const(_testers)) {
        if (t && t->name() == data->vtNodeName) {
            inst = t->instance;
            break;
        }
    }
    QComboBox* combo = comboBox(row, Instance);
    if (!inst.isEmpty() && inst != QLatin1String("<all>")) {
        if (combo) {
            const int i = combo->findText(inst);
            if (i >= 0)
                combo->setCurrentIndex(i);
        }
        if (data->instance != inst) {
            data->instance = inst;
            markModified();
        }
        if (combo)
            combo->setEnabled(false);
    } else if (combo) {
        combo->setEnabled(true);
    }
}

void QZStVirtualTesterDeploymentTable::copyRow(int source, int target)
{
    if (!_node || !_deployments || source < 0 || source >= rowCount() || target < rowCount())
        return;
    QZStDeploymentData* from = record(source);
    if (!from)
        return;
    auto* copy = new QZStDeploymentData(*from);
    _deployments->append(copy);
    markModified();
    newRow(target);
    initRowFromData(target, copy);
}

void QZStVirtualTesterDeploymentTable::deleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    removeRow(row);
    if (_node && _deployments && row < _deployments->size()) {
        delete _deployments->takeAt(row);
        markModified();
    }
    relabel(row);
    setCurrentCell(0, 0);
}

void QZStVirtualTesterDeploymentTable::saveData()
{
    // An open text editor is committed; a typed host name is confirmed.
    QWidget* focus = QApplication::focusWidget();
    if (state() == QAbstractItemView::EditingState && focus && isAncestorOf(focus)) {
        commitData(focus);
        closeEditor(focus, QAbstractItemDelegate::NoHint);
    } else if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
        for (int r = 0; r < rowCount(); ++r) {
            QComboBox* combo = comboBox(r, NetworkNode);
            if (combo && combo->lineEdit() == edit)
                emit valueChanged(r, NetworkNode);
        }
    }
    setCurrentCell(-1, -1);
}

void QZStVirtualTesterDeploymentTable::configureRdv()
{
    _rdvTable->setRowCount(0);
    if (!_node)
        return;
    const QZStRDVMemberList members = _node->getRdvList();
    for (int i = 0; i < members.size(); ++i) {
        _rdvTable->setRowCount(i + 1);
        _rdvTable->setVerticalHeaderItem(i, new QTableWidgetItem(members.at(i)->name));
        auto* spin = new QSpinBox;
        spin->setObjectName(tr("Number", "Spin Box Title"));
        spin->setRange(0, 9999);
        spin->setValue(members.at(i)->number);
        spin->setButtonSymbols(QAbstractSpinBox::PlusMinus);
        _rdvTable->setCellWidget(i, 0, spin);
        _rdvTable->setRowHeight(i, spin->sizeHint().height() + 5);
        connect(_rdvCheck, &QCheckBox::toggled, spin, &QWidget::setDisabled);
        spin->setDisabled(_rdvCheck->isChecked());
    }
    _rdvCheck->setChecked(_node->rdvAutoGenerate());
    _rdvTable->setDisabled(_rdvCheck->isChecked());
    _rdvDialog->exec();
}

void QZStVirtualTesterDeploymentTable::rdvAccepted()
{
    if (!_node)
        return;
    if (_rdvCheck->isChecked()) {
        if (!_node->rdvAutoGenerate()) {
            _node->setRdvAutoGenerate(true);
            markModified();
        }
        return;
    }
    bool changed = _node->rdvAutoGenerate();
    _node->setRdvAutoGenerate(false);
    const QZStRDVMemberList members = _node->getRdvList();
    for (int i = 0; i < members.size(); ++i) {
        auto* spin = i < _rdvTable->rowCount() ? qobject_cast<QSpinBox*>(_rdvTable->cellWidget(i, 0)) : nullptr;
        if (spin && members.at(i)->number != spin->value()) {
            members.at(i)->number = spin->value();
            changed = true;
        }
    }
    _node->setRdvList(members);
    if (changed)
        markModified();
}

void QZStVirtualTesterDeploymentTable::help()
{
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#st-vt-rendezvous"), 3, 1);
}

QString QZStVirtualTesterDeploymentTable::cellText(int row, int column) const
{
    if (QComboBox* combo = comboBox(row, column))
        return combo->currentText();
    QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

QComboBox* QZStVirtualTesterDeploymentTable::comboBox(int row, int column) const
{
    return qobject_cast<QComboBox*>(cellWidget(row, column));
}

bool QZStVirtualTesterDeploymentTable::cellOf(const QComboBox* combo, int* row, int* column) const
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = Driver; c <= NetworkNode; ++c) {
            if (cellWidget(r, c) == combo) {
                *row = r;
                *column = c;
                return true;
            }
        }
    }
    return false;
}

void QZStVirtualTesterDeploymentTable::setCellText(int row, int column, const QString& text)
{
    const bool filling = _filling;
    _filling = true;
    if (QTableWidgetItem* it = item(row, column))
        it->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
    _filling = filling;
}

int QZStVirtualTesterDeploymentTable::cellInteger(int row, int column) const
{
    bool ok = false;
    const int value = cellText(row, column).trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

void QZStVirtualTesterDeploymentTable::selectEntry(int row, int column, const QString& value)
{
    QComboBox* combo = comboBox(row, column);
    if (!combo)
        return;
    int i = combo->findText(value);
    // A stored value that is no entry (a removed driver) is shown as it is.
    if (i < 0 && !value.isEmpty()) {
        combo->addItem(value);
        i = combo->count() - 1;
    }
    if (i >= 0)
        combo->setCurrentIndex(i);
}

QZStDeploymentData* QZStVirtualTesterDeploymentTable::record(int row) const
{
    if (!_node || !_deployments || row < 0 || row >= _deployments->size())
        return nullptr;
    return _deployments->at(row);
}

void QZStVirtualTesterDeploymentTable::relabel(int from)
{
    for (int r = from; r < rowCount(); ++r)
        setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 1)));
}

void QZStVirtualTesterDeploymentTable::markModified()
{
    if (_node)
        _node->setModified(true);
}
