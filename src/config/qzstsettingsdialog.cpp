/*
 * Edits a node's configurations on private copies and writes them back on commit. setNode()
 * rebuilds the dialog: it drops the old copies, makes new ones, picks the one to show and binds it
 * to the description tree that feeds the editor. Edits mark the dialog as modified, and
 * commitNode() assigns each copy to the node's configuration of the same name. Signals of the node
 * keep copies and combo box in step meanwhile. The tree points at the current copy, so it must be
 * rebound or unbound before that copy is deleted.
 */
#include "qzstsettingsdialog.h"

#include "qzlogging.h"
#include "qzmessagebox.h"
#include "qzproperty.h"
#include "qzpropertyeditor.h"
#include "qzpropertymap.h"
#include "qzpropertytable.h"
#include "qzstconfiguration.h"
#include "qzstconfigurationmanager.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "qzstpropertytspdir.h"
#include "qzstsettingsconfiguration.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "studiointerface.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

// Both stay null until a first dialog is destroyed, which is how the constructor knows to use its
// default size.
QRect* QZStSettingsDialog::_lastGeometry = nullptr;
QList<int>* QZStSettingsDialog::_lastSizes = nullptr;

namespace {

// The mask bit of the host kind "STUDIO".
constexpr unsigned kStudioMask = 0x10000000u;

} // namespace

QZStSettingsDialog::QZStSettingsDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent ? parent->window() : nullptr, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(tr("Configuration Settings", "Settings Dialog Caption"));
    if (parent && !parent->windowIcon().isNull())
        setWindowIcon(parent->windowIcon());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Configuration:", "Label"), this));
    _combo = new QComboBox(this);
    _combo->setEditable(false);
    top->addWidget(_combo, 1);
    top->addSpacing(50);
    _managerButton = new QPushButton(tr("Configuration Manager...", "Push Button Text"), this);
    _managerButton->setEnabled(false);
    top->addWidget(_managerButton);
    layout->addLayout(top);
    layout->addSpacing(5);
    _editor = new QZPropertyEditor(true, this);
    layout->addWidget(_editor, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    _okButton = new QPushButton(tr("&Ok", "Push Button Text"), this);
    _cancelButton = new QPushButton(tr("&Cancel", "Push Button Text"), this);
    _applyButton = new QPushButton(tr("&Apply", "Push Button Text"), this);
    _helpButton = new QPushButton(tr("&Help", "Push Button Text"), this);
    // Nothing to apply before a node is shown.
    _applyButton->setEnabled(false);
    for (QPushButton* b : {_okButton, _cancelButton, _applyButton, _helpButton}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Return pressed in an
        // editor field could then commit or close the dialog.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // textActivated is sent for a user's choice only, so filling the combo box or setting its
    // index from code does not switch the configuration.
    connect(_combo, &QComboBox::textActivated, this, &QZStSettingsDialog::changeConfiguration);
    connect(_managerButton, &QPushButton::clicked, this, &QZStSettingsDialog::openConfigurationManager);
    connect(_editor, &QZPropertyEditor::propertyChanged, this, &QZStSettingsDialog::setModified);
    connect(_okButton, &QPushButton::clicked, this, &QZStSettingsDialog::accept);
    connect(_cancelButton, &QPushButton::clicked, this, &QZStSettingsDialog::reject);
    connect(_applyButton, &QPushButton::clicked, this, &QZStSettingsDialog::apply);
    connect(_helpButton, &QPushButton::clicked, this, &QZStSettingsDialog::help);

    if (_lastGeometry) {
        setGeometry(*_lastGeometry);
        if (_lastSizes)
            _splitterSizes = *_lastSizes;
    } else {
        resize(700, 480);
    }
}

void QZStSettingsDialog::showEvent(QShowEvent* event)
{
    // The splitter takes its sizes once it has its width, at the first show: the last
    // dialog's, or 150 pixels for the group list.
    if (!_sizesSet) {
        QSplitter* splitter = _editor->splitter();
        // The second pane gets the rest: a 690 pixel splitter with a 5 pixel handle gives 690 - 5
        // - 150 = 535. qMax keeps it at 1 or more when the splitter is very narrow.
        if (_splitterSizes.isEmpty())
            _splitterSizes = {150, qMax(1, splitter->width() - splitter->handleWidth() - 150)};
        splitter->setSizes(_splitterSizes);
        _sizesSet = true;
    }
    QDialog::showEvent(event);
}

QZStSettingsDialog::~QZStSettingsDialog()
{
    // Geometry and sizes are read here because the child widgets still exist; the base class
    // destructor deletes them later.
    if (!_lastGeometry)
        _lastGeometry = new QRect;
    *_lastGeometry = geometry();
    if (_editor->splitter()) {
        if (!_lastSizes)
            _lastSizes = new QList<int>;
        *_lastSizes = _editor->splitter()->sizes();
    }
    _modified = false;
    // Empties the editor and unbinds the tree before the descriptor is deleted, so that no row is
    // left showing a freed property.
    setNode(nullptr);
    QZStConfiguration::deletePropertyDescriptor(_descriptor);
    _descriptor = nullptr;
}

void QZStSettingsDialog::connectNode(QZStNode* node, bool on)
{
    if (!node)
        return;
    if (!on) {
        disconnect(node, nullptr, this, nullptr);
        return;
    }
    connect(node, &QZStNode::configurationAdded, this, &QZStSettingsDialog::addConfiguration);
    connect(node, &QZStNode::configurationRemoved, this, &QZStSettingsDialog::removeConfiguration);
    connect(node, &QZStNode::configurationWillBeRemoved, this, &QZStSettingsDialog::beforeRemoveConfiguration);
    // An activation reported by the node takes the same route as a choice in the combo box.
    connect(node, &QZStNode::configurationChanged, this, &QZStSettingsDialog::changeConfiguration);
    connect(node, &QZStData::removed, this, &QZStSettingsDialog::clear);
}

QZStNode* QZStSettingsDialog::node() const
{
    // The cast checks nothing; it relies on setNode() being the one place that fills _node, with a
    // QZStNode.
    return static_cast<QZStNode*>(_node.data());
}

void QZStSettingsDialog::setNode(QZStNode* node)
{
    QObject* old = _node.data();
    // The question comes up only when one node replaces another. Showing the same node again, or
    // passing null, drops pending edits without asking.
    if (node && old && node != old && _modified) {
        const int answer = QZMessageBox::warning(this, !QZStProject::modeBatch(),
                                                 tr("Configuration settings", "Message Box Warning Title"),
                                                 tr("You don't have validated modification.\nSave it?",
                                                    "Message Box Warning Text"),
                                                 QZMessageBox::Yes | QZMessageBox::Default,
                                                 QZMessageBox::No | QZMessageBox::Escape);
        // _node still refers to the old node at this point, so the copies go back to where they
        // came from.
        if ((answer & QZMessageBox::ButtonMask) == QZMessageBox::Yes)
            commitNode();
    }
    if (old)
        disconnect(old, nullptr, this, nullptr);
    _applyButton->setEnabled(node && node == old);
    _node = node;
    _modified = false;

    // Remembered before the editor is emptied, so that the same group can be reopened afterwards.
    // An empty name keeps the group remembered earlier.
    const QString shownGroup = _editor->editingPropertyGroup();
    if (!shownGroup.isEmpty())
        _editingGroup = shownGroup;
    // The editor is emptied before clearMapConf() deletes the copies whose values its rows show.
    _editor->clear();
    _combo->clear();
    clearMapConf();

    _managerButton->setEnabled(node != nullptr);
    if (!node)
        return;
    connectNode(node, true);

    QZStConfiguration* shown = node->configuration(_currentConfigurationName);
    if (!shown)
        shown = node->currentConfiguration();
    // The dialog stays empty but connected, so a configuration added later still gets its copy and
    // its entry in the combo box.
    if (!shown)
        return;
    setWindowTitle(tr("%1 Configuration Settings", "Settings Dialog Caption, %1 is the node name").arg(node->name()));
    // Copying them all up front lets edits to several configurations be kept side by side and
    // committed together.
    for (const QString& name : node->configurations())
        addConfiguration(name);

    const QString shownName = shown->name();
    _currentConf = _mapConf.value(shownName);
    int index = _combo->findText(shownName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = 0;
    _combo->setCurrentIndex(index);
    // Read back from the combo box, so that the name matches the entry on display even after the
    // fallback to index 0.
    _currentConfigurationName = _combo->currentText();
    // Reached when the preferred configuration got no copy, because the node did not list its
    // name.
    if (!_currentConf)
        _currentConf = _mapConf.value(_currentConfigurationName);

    // Made once and kept; for later nodes the same tree is merely bound to another copy.
    if (!_descriptor)
        _descriptor = QZStConfiguration::createPropertyDescriptor();
    showCurrentCopy();
}

void QZStSettingsDialog::clear()
{
    setNode(nullptr);
}

void QZStSettingsDialog::showCurrentCopy()
{
    if (!_node || !_currentConf)
        return;
    // Emptied first, so that the new mask does not refill the table with the old group.
    _editor->clear();
    // Part of the mask is the copy's language type, so it has to be set again for each copy shown,
    // and before the group fills the table.
    _editor->setMask(node()->settingsMask() | _currentConf->languageType() | kStudioMask);
    if (!_descriptor)
        return;
    _descriptor->setPropertyStore(_currentConf);
    _editor->setPropertyGroup(_descriptor);
    if (!_editingGroup.isEmpty())
        _editor->setEditingPropertyGroup(_editingGroup);
}

void QZStSettingsDialog::addConfiguration(const QString& name)
{
    QZStConfiguration* source = _node ? node()->configuration(name) : nullptr;
    if (!source)
        return;
    auto* copy = new QZStSettingsConfiguration(source);
    // Fetched before the insert, because QMap::insert() overwrites the pointer and the old copy
    // could no longer be deleted.
    QZStConfiguration* previous = _mapConf.value(name);
    _mapConf.insert(name, copy);
    if (previous) {
        // The copy replaced may be the one shown: the tree follows the new one first.
        if (previous == _currentConf) {
            _currentConf = copy;
            if (_descriptor)
                _descriptor->setPropertyStore(copy);
        }
        delete previous;
    }
    // A replaced copy keeps its existing entry, so a name does not appear twice.
    if (_combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        _combo->addItem(name);
}

void QZStSettingsDialog::changeConfiguration(const QString& name)
{
    QZStConfiguration* copy = _mapConf.value(name);
    if (!copy)
        return;
    const QString shownGroup = _editor->editingPropertyGroup();
    if (!shownGroup.isEmpty())
        _editingGroup = shownGroup;
    // The copy left behind stays in _mapConf with its edits: switching back shows them again, and
    // a commit writes them too.
    _currentConf = copy;
    _currentConfigurationName = name;
    showCurrentCopy();
    // When the change came from the node, the combo box still has to follow; the blocker keeps
    // that from sending further signals.
    const QSignalBlocker blocker(_combo);
    _combo->setCurrentIndex(_combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void QZStSettingsDialog::beforeRemoveConfiguration(const QString& name)
{
    if (name != _currentConfigurationName)
        return;
    const QString shownGroup = _editor->editingPropertyGroup();
    if (!shownGroup.isEmpty())
        _editingGroup = shownGroup;
    // Takes the rows off the screen ahead of the removal. The copies stay alive until
    // removeConfiguration() reloads the node.
    _editor->clear();
    _combo->clear();
}

void QZStSettingsDialog::removeConfiguration(const QString& name)
{
    // Losing the shown configuration reloads the node, which rebuilds the copies from it and
    // discards uncommitted edits in the others as well. If the node no longer has the old name,
    // setNode() falls back to its current configuration.
    if (name == _currentConfigurationName) {
        _modified = false;
        setNode(node());
        return;
    }
    const int index = _combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        _combo->removeItem(index);
    // This copy is not the one shown, so the tree needs no rebinding. take() returns null for an
    // unknown name, which delete accepts.
    delete _mapConf.take(name);
}

void QZStSettingsDialog::refreshRows()
{
    QZPropertyGroup* group = _editor->table()->propertyGroup();
    if (!group)
        return;
    // Only direct children are visited; nested groups and their contents are left out.
    for (QZProperty* p : group->children())
        if (!p->isGroup())
            _editor->updateProperty(p);
}

// Besides recording the change, this updates settings that depend on the edited one: a new
// targetName reinitialises the copy from the package of that name, and a new targetPath recomputes
// targetFullPath.
void QZStSettingsDialog::setModified(QZProperty* property)
{
    _modified = true;
    if (property && _currentConf) {
        const QString name = property->name();
        QZStTargetPackageList* installed = QZStTargetPackageList::installTargetPackages();
        if (name == QLatin1String("targetName")) {
            const QString chosen = property->value().toString();
            QZStTargetPackage* tsp = nullptr;
            // The first package with the chosen name wins. Without a match the copy keeps the
            // edited name and nothing else is touched.
            if (installed)
                for (QZStTargetPackage* t : *installed)
                    if (t->name == chosen) {
                        tsp = t;
                        break;
                    }
            if (tsp) {
                _currentConf->init(*tsp);
                // init() works on the copy and not through the table, so the rows on display have
                // to be rewritten.
                refreshRows();
                QWidget::update();
            }
        } else if (name == QLatin1String("targetPath")) {
            const QString fullPathKey = QStringLiteral("targetFullPath");
            const QString value = property->value().toString();
            // In relative mode the value is appended to the project directory: base /work/demo
            // with tsp/arm gives /work/demo/tsp/arm. Otherwise it is looked up as a package
            // identifier, and one that matches no installed package leaves the previous
            // targetFullPath in place.
            if (_currentConf->property(QStringLiteral("targetPathAsRelative")).toBool()) {
                auto* tspDir = dynamic_cast<QZStPropertyTSPDir*>(property);
                const QString base = tspDir ? tspDir->basePath() : QString();
                _currentConf->setProperty(fullPathKey,
                                          QFileInfo(base + QDir::separator() + value).absoluteFilePath());
            } else if (QZStTargetPackage* tsp = installed ? installed->targetPackage(value) : nullptr) {
                _currentConf->setProperty(fullPathKey, tsp->fullPath);
            }
            // The full path was set directly on the copy, so its row is refreshed by hand,
            // provided the group on display contains it.
            if (QZPropertyGroup* group = _editor->table()->propertyGroup())
                if (QZProperty* fullPath = group->property(fullPathKey))
                    _editor->updateProperty(fullPath);
            QWidget::update();
        }
    }
    _applyButton->setEnabled(true);
}

void QZStSettingsDialog::commitNode()
{
    QZStNode* node = this->node();
    if (!node)
        return;
    // Unedited copies are written too. A copy whose configuration the node no longer has is
    // skipped.
    for (auto it = _mapConf.cbegin(); it != _mapConf.cend(); ++it) {
        qCDebug(gravikConfigLog, "request conf = %s", qPrintable(it.key()));
        if (QZStConfiguration* target = node->configuration(it.key()))
            *target = *it.value();
    }
    // Receivers already find the new values in the node, but its modified mark is not yet set by
    // this commit.
    emit commited(node);
    // Only a change marks the node; a commit without one keeps what other edits marked.
    if (_modified)
        node->setModified(true);
    node->settingsCommited();
    _modified = false;
}

void QZStSettingsDialog::clearMapConf()
{
    if (_descriptor)
        _descriptor->setPropertyStore(nullptr);
    _currentConf = nullptr;
    // qDeleteAll() deletes the objects but leaves their pointers in the map, hence the clear()
    // that follows.
    qDeleteAll(_mapConf);
    _mapConf.clear();
}

void QZStSettingsDialog::apply()
{
    // The copies outlive the commit, so editing can continue on them.
    commitNode();
    _applyButton->setEnabled(false);
}

void QZStSettingsDialog::accept()
{
    // Commits even when nothing was edited; with a node shown, commited() is then still emitted.
    apply();
    QDialog::accept();
}

void QZStSettingsDialog::reject()
{
    // Nothing is written back. The copies, edits included, stay in memory until the next setNode()
    // or the destructor.
    _modified = false;
    QDialog::reject();
}

void QZStSettingsDialog::help()
{
    QString address = QStringLiteral("help://#settings-dialog");
    if (QTreeWidget* tree = _editor->tree()) {
        QTreeWidgetItem* item = tree->currentItem();
        // The type is compared first because the static_cast below would accept any tree item.
        // With a group named compiler selected, the address ends in #compiler; without a group the
        // general one is used.
        if (item && item->type() == QZPropertyEditorListViewItem::Rtti) {
            if (QZPropertyGroup* group = static_cast<QZPropertyEditorListViewItem*>(item)->propertyGroup()) {
                address = QStringLiteral("help://#") + group->name();
                qCDebug(gravikConfigLog, "call help with = %s", qPrintable(address));
            }
        }
    }
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(address, 3, 1);
}

void QZStSettingsDialog::openConfigurationManager()
{
    QZStNode* node = this->node();
    QZStProject* project = node ? node->rootProject() : nullptr;
    if (!project)
        return;
    // Changes made in the manager arrive through the node's signals, so nothing is reloaded after
    // exec() returns.
    QZStConfigurationManager manager(project, QZStData::mainWindow());
    manager.exec();
}
