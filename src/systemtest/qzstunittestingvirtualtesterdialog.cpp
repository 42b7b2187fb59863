#include "qzstunittestingvirtualtesterdialog.h"

#include "qzstnodeunittestingscript.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QHBoxLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int PathRole = Qt::UserRole;

QTreeWidgetItem* checkItem(QTreeWidgetItem* item, const QString& path, bool checked)
{
    item->setData(0, PathRole, path);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

QZStUnitTestingVirtualTesterDialog::QZStUnitTestingVirtualTesterDialog(QWidget* parent)
    : QDialog(parent), _services(new QTreeWidget(this)), _families(new QTreeWidget(this))
{
    setWindowTitle(tr("Test Selection", "Dialog Caption"));
    setModal(true);
    _services->setObjectName(QStringLiteral("services"));
    _services->setHeaderLabel(tr("Service", "Column Header"));
    _families->setObjectName(QStringLiteral("families"));
    _families->setHeaderLabel(tr("Family", "Column Header"));
    auto* trees = new QHBoxLayout;
    trees->addWidget(_services);
    trees->addWidget(_families);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(trees);
    layout->addWidget(buttons);
    connect(_services, &QTreeWidget::itemChanged, this, &QZStUnitTestingVirtualTesterDialog::serviceChanged);
    connect(_families, &QTreeWidget::itemChanged, this, &QZStUnitTestingVirtualTesterDialog::familyChanged);
}

void QZStUnitTestingVirtualTesterDialog::initialize(QZStNodeUnitTestingScript* node, QZRes*)
{
    _node = node;
    _filling = true;
    _services->clear();
    _families->clear();
    if (node) {
        // Two levels, as the node keeps them: a service, or a service's test "service.test".
        QHash<QString, QTreeWidgetItem*> services;
        for (const QString& path : node->cas_all) {
            const bool checked = node->cas_selection.contains(path);
            const int dot = path.indexOf(QLatin1Char('.'));
            if (dot < 0) {
                checkItem(new QTreeWidgetItem(_services, {path}), path, checked);
                continue;
            }
            const QString service = path.left(dot);
            QTreeWidgetItem*& parent = services[service];
            if (!parent) {
                parent = new QTreeWidgetItem(_services, {service});
                parent->setData(0, PathRole, service);
            }
            checkItem(new QTreeWidgetItem(parent, {path.mid(dot + 1)}), path, checked);
        }
        for (const QString& family : node->fam_all)
            checkItem(new QTreeWidgetItem(_families, {family}), family, node->fam_selection.contains(family));
    }
    _services->expandAll();
    _filling = false;
}

void QZStUnitTestingVirtualTesterDialog::markChanged()
{
    _changed = true;
    _node->setModified(true);
    _node->setForceRebuild(true);
}

void QZStUnitTestingVirtualTesterDialog::serviceChanged(QTreeWidgetItem* item)
{
    if (_filling || !_node || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    const QString path = item->data(0, PathRole).toString();
    const bool checked = item->checkState(0) == Qt::Checked;
    if (checked == _node->cas_selection.contains(path))
        return;
    if (checked) {
        // The selection keeps the order of the analysis.
        QStringList selection;
        for (const QString& name : _node->cas_all) {
            if (name == path || _node->cas_selection.contains(name))
                selection.append(name);
        }
        for (const QString& name : _node->cas_selection) {
            if (!selection.contains(name))
                selection.append(name);
        }
        _node->cas_selection = selection;
    } else {
        _node->cas_selection.removeAll(path);
    }
    markChanged();
}

void QZStUnitTestingVirtualTesterDialog::familyChanged(QTreeWidgetItem* item)
{
    if (_filling || !_node)
        return;
    const QString family = item->data(0, PathRole).toString();
    const bool checked = item->checkState(0) == Qt::Checked;
    if (checked == _node->fam_selection.contains(family))
        return;
    if (checked)
        _node->fam_selection.append(family);
    else
        _node->fam_selection.removeAll(family);
    markChanged();
}
