/*
 * Shows a wizard's generation settings in a property editor, as a wizard page and as a dialog of
 * advanced options. In both, setNode() wraps the activities in a QZStStartConfiguration, puts its
 * property tree into the editor, and commit() later writes the edits back. The page may replace
 * its tree while the editor is still reporting a change in it, so it retires old objects and
 * deletes them from a timer. The dialog never does so and deletes them at once. The order is the
 * same for both: clear the editor, then delete the tree, then the configuration, then the general
 * data.
 */
#include "qzststartsettingspage.h"

#include "qzproperty.h"
#include "qzpropertyeditor.h"
#include "qzstdata.h"
#include "qzststartconfiguration.h"
#include "qzstwaitcursor.h"
#include "qzwizard.h"
#include "studiointerface.h"
#include "qzwizardsupport.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The returned array owns the bytes, so constData() on it is valid until the end of the logging
// statement.
QByteArray local(const QString& s)
{
    return s.toLocal8Bit();
}

QZPropertyEditor* newEditor(QWidget* parent)
{
    auto* editor = new QZPropertyEditor(true, parent, "property editor");
    if (editor->tree())
        editor->tree()->setColumnWidth(0, 200);
    return editor;
}

} // namespace

// --- QZStStartSettingsPage ---

QZStStartSettingsPage::QZStStartSettingsPage(const QString& description, QWidget* parent, const char* name)
    : QZStStartSettingsPage(0xFFFFFFFFu, description, parent, name)
{
}

QZStStartSettingsPage::QZStStartSettingsPage(unsigned mask, const QString& description, QWidget* parent,
                                             const char* name)
    : QZWizardPage(description, parent, name), _mask(mask)
{
    init();
}

void QZStStartSettingsPage::init()
{
    _generalData = new QZStStartGeneralData;
    _editor = newEditor(this);
    mainLayout->addWidget(_editor, 1);
    connect(_editor, &QZPropertyEditor::propertyChanged, this, &QZStStartSettingsPage::setModified);
}

QZStStartSettingsPage::~QZStStartSettingsPage()
{
    // Trees bind to the configurations' working copies: trees first.
    _editor->clear();
    retire(_group, _configuration);
    _group = nullptr;
    // Must be null before release(), which otherwise keeps the general data this configuration
    // edits. The timer started by retire() has the page as its context and does not fire once the
    // page is gone.
    _configuration = nullptr;
    release();
    delete _generalData;
    _singleList.clear();
    _multipleList.clear();
}

void QZStStartSettingsPage::setMask(unsigned mask)
{
    // Only stored: the editor receives it at the next showGroup().
    _mask = mask;
}

void QZStStartSettingsPage::clearGenData()
{
    // The shown configuration edits the old object in place: it lives as long as that one.
    _retiredGeneralData << _generalData;
    // The new object is shown from the next setNode() on, while setNodeName() already writes to
    // it.
    _generalData = new QZStStartGeneralData;
}

void QZStStartSettingsPage::setNodeName(const QString& name)
{
    _generalData->testName.init(name, false);
}

QString QZStStartSettingsPage::getNodeName() const
{
    // Empty until a configuration has been shown. Afterwards it is the name as displayed,
    // committed or not.
    if (!_configuration || !_configuration->testNameProperty)
        return QString();
    return _configuration->testNameProperty->displayValue();
}

void QZStStartSettingsPage::setSingleList(const QZStStartComponentTestingList& list)
{
    // Not shown yet: setModified() picks this list when the node creation mode changes to 0, and
    // the multiple list for other values.
    _singleList = list;
}

void QZStStartSettingsPage::setMultipleList(const QZStStartComponentTestingList& list)
{
    _multipleList = list;
}

void QZStStartSettingsPage::commit()
{
    if (_configuration)
        _configuration->write();
}

void QZStStartSettingsPage::setNode(QZStStartComponentTesting* activity)
{
    // Read before clear() and set again below, so the user stays in the same property group when
    // the tree is replaced.
    const QString label = _editor->editingPropertyGroup();
    _editor->clear();
    // Only the tree is retired here; showConfiguration() retires the configuration. With a null
    // activity the editor is left empty and the earlier configuration stays current.
    retire(_group, nullptr);
    _group = nullptr;
    if (!activity)
        return;
    showConfiguration(new QZStStartConfiguration(activity, _generalData));
    _editor->setEditingPropertyGroup(label);
    // Called by hand, as if the mode had been edited, so that the new tree's test boundaries match
    // the current test mode.
    setModified(_configuration->testModeProperty);
}

void QZStStartSettingsPage::setNode(QZStStartComponentTestingList activities)
{
    const QString label = _editor->editingPropertyGroup();
    _editor->clear();
    retire(_group, nullptr);
    _group = nullptr;
    showConfiguration(new QZStStartConfiguration(activities, _generalData));
    _editor->setEditingPropertyGroup(label);
    setModified(_configuration->testModeProperty);
}

void QZStStartSettingsPage::showConfiguration(QZStStartConfiguration* configuration)
{
    // Deleting it here would be too early, since setNode() can run inside a notification from a
    // property of its tree.
    retire(nullptr, _configuration);
    _configuration = configuration;
    showGroup();
}

void QZStStartSettingsPage::showGroup()
{
    _editor->setMask(_mask);
    _group = _configuration->propertyGroup();
    _editor->setPropertyGroup(_group);
}

void QZStStartSettingsPage::setModified(QZProperty* property)
{
    // A null property is normal here: setNode() passes on testModeProperty without checking it.
    if (!property || !_configuration || !_generalData)
        return;
    qCDebug(gravikWizardLog(), "QZStStartSettingsPage::setModified on %s", local(property->label()).constData());
    if (property == _configuration->testNameProperty) {
        // An empty test name makes the page invalid.
        emit valid(!property->displayValue().isEmpty());
    } else if (property == _configuration->testModeProperty) {
        // The general data is edited in place, so it holds the new mode without a commit.
        _configuration->setEnabledTestBoundaries(_generalData->testMode.value() != 0);
    } else if (property == _configuration->nodeCreationModeProperty) {
        QZStWaitCursor wait;
        const QString label = _editor->editingPropertyGroup();
        // Must come before setNode(): the new configuration makes its working copies from the
        // activities, and edits not yet written would be lost. The nested setModified() call in
        // setNode() reports the test mode, so it does not come back to this branch.
        commit();
        // The shown tree and configuration are the ones of this very notification: retired,
        // not deleted.
        setNode(_generalData->nodeCreationMode.value() != 0 ? QZStStartComponentTestingList(_multipleList)
                                                              : QZStStartComponentTestingList(_singleList));
        // Only the tree is rebuilt from here on. The configuration made by setNode() stays, so the
        // group alone is retired.
        _editor->clear();
        retire(_group, nullptr);
        showGroup();
        _editor->setEditingPropertyGroup(label);
        // The rebuilt tree has new boundary properties: the test mode holds for them too.
        _configuration->setEnabledTestBoundaries(_generalData->testMode.value() != 0);
    }
}

void QZStStartSettingsPage::retire(QZPropertyGroup* group, QZStStartConfiguration* configuration)
{
    if (group)
        _retiredGroups << group;
    if (configuration)
        _retiredConfigurations << configuration;
    // One timer serves all calls made before it fires: setNode() retires a tree and a
    // configuration but causes a single release().
    if (_releasePending)
        return;
    _releasePending = true;
    // After the deferred deletions already posted (the table's closed editors among them).
    QTimer::singleShot(0, this, [this] { release(); });
}

void QZStStartSettingsPage::release()
{
    _releasePending = false;
    // Trees go before configurations because their properties refer to the working copies.
    qDeleteAll(_retiredGroups);
    _retiredGroups.clear();
    qDeleteAll(_retiredConfigurations);
    _retiredConfigurations.clear();
    QList<QZStStartGeneralData*> kept;
    for (QZStStartGeneralData* g : std::as_const(_retiredGeneralData)) {
        // The retired configurations are gone by now, so only the current one can still be editing
        // an old object. Such an object stays in the list and is tried again at the next
        // release().
        if (_configuration && _configuration->editedGeneralData == g)
            kept << g;
        else
            delete g;
    }
    _retiredGeneralData = kept;
}

// --- QZStAdvancedDialog ---

QZStAdvancedDialog::QZStAdvancedDialog(unsigned mask, QWidget* parent, const char* name, bool modal)
    : QDialog(parent), _mask(mask)
{
    setObjectName(QLatin1String(name));
    setModal(modal);
    setWindowTitle(tr("Advanced Options"));
    if (StudioInterface* host = QZStData::studioIFace())
        setWindowIcon(host->windowIcon());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    _editor = newEditor(this);
    layout->addWidget(_editor);

    const QZWizardSupport::DialogButtons buttons =
        QZWizardSupport::dialogButtons(this, tr("OK"), tr("Cancel"), tr("Help"), 0);
    buttons.row->setSpacing(10);
    layout->addLayout(buttons.row);

    connect(buttons.help, &QPushButton::clicked, this, &QZStAdvancedDialog::help);
    connect(_editor, &QZPropertyEditor::propertyChanged, this, &QZStAdvancedDialog::setModified);
}

QZStAdvancedDialog::~QZStAdvancedDialog()
{
    dropGroup();
    delete _configuration;
    // Last, because the configuration edits this object in place.
    delete _scratch;
}

void QZStAdvancedDialog::dropGroup()
{
    // The editor lets go of the tree before it is deleted. As the deletion is immediate,
    // dropGroup() must not be called from the editor's propertyChanged signal.
    _editor->clear();
    delete _group;
    _group = nullptr;
}

void QZStAdvancedDialog::setNode(QZStStartComponentTesting* activity)
{
    dropGroup();
    const QString label = _editor->editingPropertyGroup();
    if (!activity)
        return;
    showConfiguration(new QZStStartConfiguration(activity, nullptr));
    _editor->setEditingPropertyGroup(label);
}

void QZStAdvancedDialog::setNode(QZStStartComponentTestingList activities)
{
    dropGroup();
    showConfiguration(new QZStStartConfiguration(activities, nullptr));
}

void QZStAdvancedDialog::showConfiguration(QZStStartConfiguration* configuration)
{
    // Both callers have dropped the tree already, so nothing shown refers to the old working
    // copies.
    delete _configuration;
    _configuration = configuration;
    // Without general data the configuration's tree is empty: it edits the dialog's own general
    // data instead, and the tree drops its "General" group, so only the activities' settings show.
    if (!_scratch)
        _scratch = new QZStStartGeneralData;
    _configuration->init(_scratch);
    _group = _configuration->propertyGroup();
    // A list of its own, so removing a child from the group does not disturb the loop.
    const QList<QZProperty*> children = _group->children();
    for (QZProperty* p : children) {
        if (p->isGroup() && p->name() == tr("General", "Property Group Name")) {
            // Detached first, so the group keeps no pointer to the deleted child.
            _group->removeChild(p);
            delete p;
        }
    }
    // These properties went with the deleted group, and the pointers would dangle.
    _configuration->testNameProperty = nullptr;
    _configuration->testModeProperty = nullptr;
    _configuration->nodeCreationModeProperty = nullptr;
    _editor->setMask(_mask);
    _editor->setPropertyGroup(_group);
}

void QZStAdvancedDialog::setModified(QZProperty* property)
{
    // Edits need no action here: they wait in the working copies until accept().
    if (property)
        qCDebug(gravikWizardLog(), "QZStAdvancedDialog::setModified on %s", local(property->label()).constData());
}

void QZStAdvancedDialog::accept()
{
    // Written before the base class emits accepted(), so receivers find the activities up to date.
    commit();
    QDialog::accept();
}

void QZStAdvancedDialog::reject()
{
    // Nothing is written, but the edits remain in the working copies until setNode() replaces the
    // configuration.
    QDialog::reject();
}

void QZStAdvancedDialog::commit()
{
    if (_configuration)
        _configuration->write();
}

void QZStAdvancedDialog::help()
{
    // Without a host the button does nothing.
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#advanced-options"), 3, 1);
}
