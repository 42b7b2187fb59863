/*
 * Keeps a list of virtual tester drivers and a set of tabs in step with the driver nodes of a
 * system-testing script. Choosing a row runs updatevt, which looks the driver up by the row's
 * text, makes it current and pushes its values into the tabs. Edits come back through the setters,
 * which compare with the current driver, store a differing value and mark the driver modified.
 * Adding, copying and removing go through the script and mark the script instead. initialize must
 * run first, since the frame starts disabled and without a script.
 */
#include "qzstsystemtestingvirtualtesterframe.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodevirtualtester.h"
#include "qzstsystemtestingvirtualtestertab.h"
#include "qzsttargetpackage.h"
#include "qzstvirtualtesterqlvtab.h"
#include "qzstvirtualtestergeneraltab.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QTreeWidgetItem* getLastLevelItem(QTreeWidget* list)
{
    const int count = list ? list->topLevelItemCount() : 0;
    return count ? list->topLevelItem(count - 1) : nullptr;
}

QZStSystemTestingVirtualTesterFrame::QZStSystemTestingVirtualTesterFrame(QWidget* parent, const char* name,
                                                                         Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    _layout = new QHBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _group = new QGroupBox(tr("Virtual Tester Driver List", "Group Box Title"), this);
    auto* strips = new QHBoxLayout(_group);
    _list = new QTreeWidget(_group);
    _list->setColumnCount(1);
    _list->setHeaderLabels({QString()});
    _list->header()->hide();
    _list->setRootIsDecorated(false);
    _list->setSortingEnabled(false);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    strips->addWidget(_list);
    auto* column = new QVBoxLayout;
    _new = new QPushButton(GETPIX("new_xpm", new_xpm), tr("&New...", "Push Button text"), _group);
    _copy = new QPushButton(GETPIX("copy_xpm", new_xpm), tr("&Copy...", "Push Button text"), _group);
    _remove = new QPushButton(GETPIX("delete_xpm", delete_xpm), tr("&Remove", "Push Button text"), _group);
    // Disabled explicitly, not just through the frame: Qt does not re-enable such children when
    // initialize enables the frame, so they wait for setDriverButtons.
    _copy->setEnabled(false);
    _remove->setEnabled(false);
    column->addWidget(_new);
    column->addWidget(_copy);
    column->addWidget(_remove);
    column->addWidget(new QLabel(_group), 1);
    strips->addLayout(column);
    _tab = new QZStSystemTestingVirtualTesterTab(this);
    _tab->setEnabled(false);
    _layout->addSpacing(10);
    _layout->addWidget(_group);
    _layout->addSpacing(10);
    _layout->addWidget(_tab, 1);
    _layout->addSpacing(10);
    // setCurrentItem in code fires this signal too, so a row made current by initialize, addVT or
    // copyvt reaches updatevt without a click.
    connect(_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) { updatevt(row); });
    connect(_new, &QPushButton::clicked, this, &QZStSystemTestingVirtualTesterFrame::newvt);
    connect(_copy, &QPushButton::clicked, this, &QZStSystemTestingVirtualTesterFrame::copyvt);
    connect(_remove, &QPushButton::clicked, this, &QZStSystemTestingVirtualTesterFrame::removevt);
    setEnabled(false);
}

void QZStSystemTestingVirtualTesterFrame::initialize(QZStNodeSystemTestingScript* script, QZRes* result,
                                                     QStringList* names)
{
    // Set before rows are added, because making a row current already runs updatevt, which needs
    // the script to find the driver.
    _script = script;
    _result = result;
    _names = names;
    _tab->initialize(this);
    QZStNodeVirtualTester* first = nullptr;
    if (names) {
        if (!names->isEmpty() && script)
            first = script->getVT(names->first());
        for (const QString& name : std::as_const(*names)) {
            // Giving the list as parent appends the row. With names A, B and C, updatevt runs for
            // A, then B, then C, and C stays the current row.
            auto* row = new QTreeWidgetItem(_list, {name});
            _list->setCurrentItem(row);
        }
    }
    // Copy, Remove and the tabs are switched on here only if the first name has a driver in the
    // script.
    if (first)
        setDriverButtons(true);
    if (!isEnabled())
        setEnabled(true);
    if (names && names->size() == 1) {
        _list->topLevelItem(0)->setSelected(true);
        updatevt(_list->topLevelItem(0));
    }
}

void QZStSystemTestingVirtualTesterFrame::setDriverButtons(bool on)
{
    _copy->setEnabled(on);
    _remove->setEnabled(on);
    _tab->setEnabled(on);
}

void QZStSystemTestingVirtualTesterFrame::updatevt(QTreeWidgetItem* row)
{
    if (!row)
        return;
    // Made current before any widget is filled: a toggled switch reports back to
    // setUseVTSelection, which then finds the new driver's own value and marks nothing. With the
    // old driver still current, the new value would be written into that one.
    _current = _script ? _script->getVT(row->text(0)) : nullptr;
    QZStNodeVirtualTester* driver = _current.data();
    if (!driver)
        return;
    QZStVirtualTesterGeneralTab* general = _tab->generalTab();
    general->nameLabel()->setText(driver->name());
    general->setVtInstance(driver->instance);
    general->setVtTsp(driver->getcurrentTSP());
    _tab->setVtSelScenarios(driver->cas_selection);
    _tab->familyTab()->setSelectedElements(driver->fam_selection);
    general->updateApiList();
    // The switches of this driver, not those of the one shown before.
    _tab->setUseVtSelection(driver->use_vtselection);
    _tab->setUseVtFamilySelection(driver->use_vtfamselection);
}

// Needs a current driver; the setters test for one before they call it.
void QZStSystemTestingVirtualTesterFrame::markDriver()
{
    _current->setModified(true);
}

void QZStSystemTestingVirtualTesterFrame::setInstance(const QString& instance)
{
    if (!_current || _current->instance == instance)
        return;
    _current->instance = instance;
    markDriver();
}

void QZStSystemTestingVirtualTesterFrame::setTsp(const QString& name)
{
    if (!_current || name == _current->getcurrentTSP())
        return;
    // getTSP looks the name up and fills tsp; when it reports failure the driver keeps its target
    // and is not marked.
    QZStTargetPackage tsp;
    if (!QZStNode::getTSP(name, tsp))
        return;
    _current->setTSP(tsp);
    markDriver();
}

void QZStSystemTestingVirtualTesterFrame::setSelectedScenarios(const QStringList& paths)
{
    if (!_current || _current->cas_selection == paths)
        return;
    _current->cas_selection = paths;
    markDriver();
}

void QZStSystemTestingVirtualTesterFrame::setSelectedFamilies(const QStringList& paths)
{
    if (!_current || _current->fam_selection == paths)
        return;
    _current->fam_selection = paths;
    markDriver();
}

void QZStSystemTestingVirtualTesterFrame::setUseVTSelection(bool on)
{
    if (!_current || _current->use_vtselection == on)
        return;
    _current->use_vtselection = on;
    markDriver();
}

void QZStSystemTestingVirtualTesterFrame::setUseVTFamilySelection(bool on)
{
    if (!_current || _current->use_vtfamselection == on)
        return;
    _current->use_vtfamselection = on;
    markDriver();
}

void QZStSystemTestingVirtualTesterFrame::setDefaultApi(const QStringList& files)
{
    _defaultApi = files;
}

void QZStSystemTestingVirtualTesterFrame::createDefaultApi(QZStNodeVirtualTester* driver)
{
    if (driver && !_defaultApi.isEmpty())
        driver->addFiles(_defaultApi);
}

// Compares the row texts, so "Driver1" is taken once "driver1" is listed.
bool QZStSystemTestingVirtualTesterFrame::nameTaken(const QString& name) const
{
    for (int i = 0; i < _list->topLevelItemCount(); ++i)
        if (_list->topLevelItem(i)->text(0).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Expects a simplified name, in which blanks alone have become empty; "a.b" and "a,b" are refused
// as well.
bool QZStSystemTestingVirtualTesterFrame::nameRefused(const QString& name)
{
    // A driver's name is one element of the dotted and comma-separated environment lists.
    return name.isEmpty() || name.contains(QLatin1Char('.')) || name.contains(QLatin1Char(','));
}

bool QZStSystemTestingVirtualTesterFrame::addVT(const QString& text)
{
    // simplified trims the ends and reduces inner whitespace to single blanks, so "  my   driver "
    // is checked and stored as "my driver".
    const QString name = text.simplified();
    if (nameRefused(name) || nameTaken(name) || !_script)
        return false;
    QZStNodeVirtualTester* driver = _script->appendVT(name);
    if (!driver)
        return false;
    // The files are added before the row becomes current, so the driver has them when updatevt
    // calls updateApiList.
    createDefaultApi(driver);
    _script->setModified(true);
    setDriverButtons(true);
    QTreeWidgetItem* last = getLastLevelItem(_list);
    auto* row = new QTreeWidgetItem({name});
    if (!last) {
        _list->addTopLevelItem(row);
        row->setSelected(true);
        _list->setCurrentItem(row);
        updatevt(row);
    } else {
        // The index after the last row appends: with rows 0 to 2 the new one goes to 3.
        _list->insertTopLevelItem(_list->indexOfTopLevelItem(last) + 1, row);
        _list->setCurrentItem(row);
    }
    return true;
}

void QZStSystemTestingVirtualTesterFrame::newvt()
{
    for (;;) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, tr("Create Virtual Tester Driver", "Input Dialog Title"),
                                                   tr("Name of the virtual tester driver:", "Input Dialog Text"),
                                                   QLineEdit::Normal, QString(), &ok);
        // Cancel or an empty text ends the loop. A name that addVT refuses, blanks alone included,
        // opens the input again.
        if (!ok || text.isEmpty() || addVT(text))
            return;
    }
}

void QZStSystemTestingVirtualTesterFrame::copyvt()
{
    QTreeWidgetItem* row = _list->currentItem();
    if (!row || !_script)
        return;
    const QString source = row->text(0);
    for (;;) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, tr("Test Selection", "Input Dialog Title"),
                                                   tr("Name of the virtual tester driver:", "Input Dialog Text"),
                                                   QLineEdit::Normal, source, &ok);
        if (!ok || text.isEmpty())
            return;
        const QString name = text.simplified();
        // The input starts with the source's name, so confirming it unchanged meets nameTaken and
        // asks again. copyVT runs last, after the name has passed the checks, and its failure also
        // asks again.
        if (nameRefused(name) || nameTaken(name) || !_script || !_script->copyVT(source, name))
            continue;
        _script->setModified(true);
        auto* added = new QTreeWidgetItem(_list, {name});
        _list->setCurrentItem(added);
        setDriverButtons(true);
        return;
    }
}

void QZStSystemTestingVirtualTesterFrame::removevt()
{
    QTreeWidgetItem* row = _list->currentItem();
    if (!row || !_script)
        return;
    const QString name = row->text(0);
    const int answer = QMessageBox::warning(
        this, tr("Test Selection", "Message Box Warning Title"),
        tr("The virtual tester driver %1 will be removed. Are you sure?",
           "Message Box Warning Text, %1 is the virtual tester name")
            .arg(name),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    // The message box runs its own event loop, in which the script may be deleted; the QPointer is
    // then null.
    if (answer != QMessageBox::Ok || !_script)
        return;
    // The driver goes with its node: the frame's pointer to it is cleared then.
    if (!_script->removeVT(name))
        return;
    _script->setModified(true);
    // The row goes only after the script has dropped the driver, so a refused removal leaves list
    // and script in step. Deleting a QTreeWidgetItem also takes it out of its tree, so the count
    // below no longer includes it.
    delete row;
    if (_list->topLevelItemCount() == 0) {
        setDriverButtons(false);
        _tab->setCurrentIndex(0);
    }
}
