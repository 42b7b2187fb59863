// The settings dialog on a real project, driven as a user does: the working copies and the
// buttons, the question of setNode, target packages and directories, the configuration
// manager behind the dialog's back, two dialogs at once, a broken description, and help.

#include "modalanswer.h"
#include "qzsttestnode.h"
#include "settingsfixture.h"

#include "qzproperty.h"
#include "qzpropertyeditor.h"
#include "qzpropertymap.h"
#include "qzpropertytable.h"
#include "qzpropertywidget.h"
#include "qzstconfigurationmanager.h"
#include "qzstnewconfigurationdialog.h"
#include "qzstsettingsconfiguration.h"
#include "qzstsettingsdialog.h"
#include "qzsttspdirwidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// A project with Debug (current) and Release, both root configurations bound to "Host C",
// holding the group G with the node A, and the node B.
struct Tree
{
    TempProject p{{QStringLiteral("Debug"), QStringLiteral("Release")}};
    QZStTestNode* g = new QZStTestNode(QStringLiteral("G"), p.project.get());
    QZStTestNode* a = new QZStTestNode(QStringLiteral("A"), g);
    QZStTestNode* b = new QZStTestNode(QStringLiteral("B"), p.project.get(), g);
    Tree()
    {
        for (const char* name : {"Debug", "Release"})
            p.project->initialConfiguration(QLatin1String(name))->init(*SettingsWorld::package(QStringLiteral("Host C (gcc)")));
        p.project->setModified(false);
        for (QZStNode* n : {static_cast<QZStNode*>(g), static_cast<QZStNode*>(a), static_cast<QZStNode*>(b)})
            n->setModified(false);
    }
    QZStProject* project() const { return p.project.get(); }
};

QStringList comboEntries(QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// The group list's click on the group with that label.
void showGroup(QZStSettingsDialog& d, const QString& label)
{
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTreeWidget* tree = d.editor()->tree();
    const QList<QTreeWidgetItem*> found = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!found.isEmpty(), qPrintable(label));
    for (QTreeWidgetItem* a = found.first()->parent(); a; a = a->parent())
        a->setExpanded(true);
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    QCOMPARE(d.editor()->editingPropertyGroup(), label);
}

// The table's row of the setting with that label, or -1.
int rowOf(QZStSettingsDialog& d, const QString& label)
{
    QZPropertyTable* table = d.editor()->table();
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->text() == label)
            return r;
    return -1;
}

QString shownValue(QZStSettingsDialog& d, const QString& label)
{
    const int r = rowOf(d, label);
    return r >= 0 && d.editor()->table()->item(r, 1) ? d.editor()->table()->item(r, 1)->text() : QString();
}

// A click on the setting's value cell, which opens its editor; the editor, or null.
QZPropertyWidget* openEditor(QZStSettingsDialog& d, const QString& label)
{
    QZPropertyTable* table = d.editor()->table();
    const int r = rowOf(d, label);
    if (r < 0)
        return nullptr;
    table->setCurrentCell(r, 0);
    const QModelIndex index = table->model()->index(r, 1);
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
    for (QZPropertyWidget* w : table->viewport()->findChildren<QZPropertyWidget*>())
        if (w->isVisible() && w->property() && w->property()->label() == label)
            return w;
    return nullptr;
}

// Types `text` over the line of a line-edit setting.
void typeSetting(QZStSettingsDialog& d, const QString& label, const QString& text)
{
    QZPropertyWidget* w = openEditor(d, label);
    QVERIFY2(w, qPrintable(label));
    auto* line = w->findChild<QLineEdit*>();
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, text);
}

QString local(QZStNode* node, const char* configuration, const char* key)
{
    QZStConfiguration* c = node->configuration(QLatin1String(configuration));
    return c && c->hasProperty(QLatin1String(key)) ? c->property(QLatin1String(key)).toString() : QStringLiteral("<unset>");
}

} // namespace

class TestQZStSettingsDialog : public QObject
{
    Q_OBJECT
private slots:
    void init() { _world.start(); }
    void cleanup()
    {
        ModalAnswer::closeAllModal();
        _world.stop();
    }

    void opensOnTheConfigurationShownBefore();
    void cancelApplyOk();
    void okWithoutChangeKeepsTheNodesFlag();
    void setNodeAsksAboutPendingChanges();
    void targetNameReinitialisesTheCopy();
    void targetPathRecomputesTheFullPath();
    void theManagerBehindTheDialog();
    void removalsBehindTheDialog();
    void twoDialogsAtOnce();
    void nodeWithoutConfigurations();
    void brokenDescriptionOpensEmpty();
    void help();
    void nextDialogTakesTheLastPlace();
    void nextDialogEditsAsTheFirst();

private:
    SettingsWorld _world;
};

// The dialog shows the node's current configuration, then the configuration of the same name
// on another node whatever that node's current one; the group shown stays; the filter mask is
// the node's with the language and the studio bit.
void TestQZStSettingsDialog::opensOnTheConfigurationShownBefore()
{
    Tree t;
    t.project()->setCurrentConfiguration(QStringLiteral("Release"));
    QZStSettingsDialog d(_world.host.window());
    QCOMPARE(d.windowTitle(), QStringLiteral("Configuration Settings"));
    QVERIFY(!d.managerButton()->isEnabled());
    d.setNode(t.a);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("A Configuration Settings"));
    QCOMPARE(comboEntries(d.configurationCombo()), QStringList({"Debug", "Release"}));
    QCOMPARE(d.configurationCombo()->currentText(), QStringLiteral("Release"));
    QCOMPARE(d.currentConfigurationName(), QStringLiteral("Release"));
    QVERIFY(d.managerButton()->isEnabled());
    QVERIFY(!d.applyButton()->isEnabled());
    QCOMPARE(d.editor()->mask(), t.a->settingsMask() | 1u | 0x10000000u);
    QCOMPARE(d.propertyDescriptor()->propertyStore(), static_cast<QZPropertyStore*>(d.currentCopy()));
    // The copy reads what its source reads.
    QCOMPARE(d.currentCopy()->property(QStringLiteral("cflags")).toString(), QStringLiteral("-g -Wall"));
    showGroup(d, QStringLiteral("Build"));

    t.b->setCurrentConfiguration(QStringLiteral("Debug"));
    d.setNode(t.b);
    QCOMPARE(d.configurationCombo()->currentText(), QStringLiteral("Release"));
    QCOMPARE(d.windowTitle(), QStringLiteral("B Configuration Settings"));
    QCOMPARE(d.editor()->editingPropertyGroup(), QStringLiteral("Build"));

    // The combo changes the configuration shown; the group stays.
    d.configurationCombo()->setFocus();
    QTest::keyClick(d.configurationCombo(), Qt::Key_Up);
    QCOMPARE(d.currentConfigurationName(), QStringLiteral("Debug"));
    QCOMPARE(d.currentCopy(), d.copy(QStringLiteral("Debug")));
    QCOMPARE(d.editor()->editingPropertyGroup(), QStringLiteral("Build"));
    QCOMPARE(d.propertyDescriptor()->propertyStore(), static_cast<QZPropertyStore*>(d.copy(QStringLiteral("Debug"))));
}

// Edits touch only the copies. Cancel writes nothing; Apply writes every copy back, reports
// once and disables itself; Ok applies and closes.
void TestQZStSettingsDialog::cancelApplyOk()
{
    Tree t;
    auto d = std::make_unique<QZStSettingsDialog>(_world.host.window());
    QList<QZStNode*> commited;
    connect(d.get(), &QZStSettingsDialog::commited, this, [&](QZStNode* n) { commited << n; });
    d->setNode(t.a);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    showGroup(*d, QStringLiteral("Build"));
    typeSetting(*d, QStringLiteral("Compiler flags"), QStringLiteral("-O3"));
    QVERIFY(d->isModified());
    QVERIFY(d->applyButton()->isEnabled());
    QCOMPARE(d->copy(QStringLiteral("Debug"))->property(QStringLiteral("cflags")).toString(), QStringLiteral("-O3"));
    QCOMPARE(local(t.a, "Debug", "cflags"), QStringLiteral("<unset>"));
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(!d->isModified());
    QCOMPARE(local(t.a, "Debug", "cflags"), QStringLiteral("<unset>"));
    QCOMPARE(commited.count(), 0);
    QVERIFY(!t.a->isModified());

    // Two copies changed, one Apply.
    d->setNode(t.a);
    d->show();
    showGroup(*d, QStringLiteral("Build"));
    typeSetting(*d, QStringLiteral("Compiler flags"), QStringLiteral("-O1"));
    d->configurationCombo()->setFocus();
    QTest::keyClick(d->configurationCombo(), Qt::Key_Down);
    QCOMPARE(d->currentConfigurationName(), QStringLiteral("Release"));
    typeSetting(*d, QStringLiteral("Linker flags"), QStringLiteral("-s"));
    QTest::mouseClick(d->applyButton(), Qt::LeftButton);
    QCOMPARE(commited.count(), 1);
    QCOMPARE(commited.at(0), static_cast<QZStNode*>(t.a));
    QVERIFY(!d->applyButton()->isEnabled());
    QVERIFY(d->isVisible());
    QCOMPARE(local(t.a, "Debug", "cflags"), QStringLiteral("-O1"));
    QCOMPARE(local(t.a, "Release", "ldflags"), QStringLiteral("-s"));
    QVERIFY(t.a->isModified());
    // Names and nothing else came along: the copies inherit, the node keeps its names.
    QCOMPARE(local(t.a, "Release", "cflags"), QStringLiteral("<unset>"));
    QCOMPARE(t.a->configuration(QStringLiteral("Release"))->name(), QStringLiteral("Release"));

    typeSetting(*d, QStringLiteral("Linker flags"), QStringLiteral("-static"));
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(!d->isVisible());
    QCOMPARE(commited.count(), 2);
    QCOMPARE(local(t.a, "Release", "ldflags"), QStringLiteral("-static"));
}

// Ok without a change leaves the modified flag that a rename set.
void TestQZStSettingsDialog::okWithoutChangeKeepsTheNodesFlag()
{
    Tree t;
    QZStSettingsDialog d(_world.host.window());
    t.a->setName(QStringLiteral("Renamed"));
    QVERIFY(t.project()->isModified());
    d.setNode(t.a);
    d.show();
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(t.a->isModified());
    QVERIFY(t.project()->isModified());
}

// Another node while changes are pending: Yes writes them into the old node first, No drops
// them; the same node again asks nothing.
void TestQZStSettingsDialog::setNodeAsksAboutPendingChanges()
{
    Tree t;
    QZStSettingsDialog d(_world.host.window());
    d.setNode(t.a);
    d.show();
    showGroup(d, QStringLiteral("Build"));
    typeSetting(d, QStringLiteral("Compiler flags"), QStringLiteral("-DA"));
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Yes));
        d.setNode(t.b);
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Configuration settings"));
        QCOMPARE(answer.dialogText(), QStringLiteral("You don't have validated modification.\nSave it?"));
    }
    QCOMPARE(local(t.a, "Debug", "cflags"), QStringLiteral("-DA"));
    QCOMPARE(d.node(), static_cast<QZStNode*>(t.b));
    QVERIFY(!d.isModified());
    QVERIFY(!d.applyButton()->isEnabled());

    typeSetting(d, QStringLiteral("Compiler flags"), QStringLiteral("-DB"));
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::No));
        d.setNode(t.a);
        QVERIFY(answer.answered());
    }
    QCOMPARE(local(t.b, "Debug", "cflags"), QStringLiteral("<unset>"));
    QCOMPARE(d.currentCopy()->property(QStringLiteral("cflags")).toString(), QStringLiteral("-DA"));

    typeSetting(d, QStringLiteral("Compiler flags"), QStringLiteral("-DC"));
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Yes), 300);
        d.setNode(t.a);
        QTest::qWait(100);
        QVERIFY(!answer.answered());
    }
    // The same node: the changes are dropped, and Apply stays available.
    QVERIFY(d.applyButton()->isEnabled());
    QCOMPARE(local(t.a, "Debug", "cflags"), QStringLiteral("-DA"));
}

// A new "targetName" re-initialises the copy from that package: its mode bits OR 0x3F replace
// the tools chosen before, and the rows shown follow; the node waits for Apply.
void TestQZStSettingsDialog::targetNameReinitialisesTheCopy()
{
    Tree t;
    t.a->configuration(QStringLiteral("Debug"))->setProperty(QStringLiteral("executionFlag"), 0x1E3F);
    QZStSettingsDialog d(_world.host.window());
    d.setNode(t.a);
    d.show();
    showGroup(d, QStringLiteral("General"));
    QZPropertyWidget* w = openEditor(d, QStringLiteral("Target package"));
    QVERIFY(w);
    auto* combo = w->findChild<QComboBox*>();
    QVERIFY(combo);
    QCOMPARE(combo->itemText(combo->count() - 1), QStringLiteral("Host Restricted"));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_End);
    QZStConfiguration* copy = d.currentCopy();
    QCOMPARE(copy->property(QStringLiteral("targetName")).toString(), QStringLiteral("Host Restricted"));
    QCOMPARE(copy->property(QStringLiteral("executionFlag")).toInt(), 0x163F);
    QCOMPARE(copy->property(QStringLiteral("targetPath")).toString(), QStringLiteral("HostRestricted"));
    QCOMPARE(copy->property(QStringLiteral("targetFullPath")).toString(), fixtureTargetsDir() + QStringLiteral("/HostRestricted"));
    QCOMPARE(copy->property(QStringLiteral("computerPort")).toInt(), 4242);
    QCOMPARE(shownValue(d, QStringLiteral("Target package directory")), QStringLiteral("HostRestricted"));
    QCOMPARE(shownValue(d, QStringLiteral("Build options")), QStringLiteral("All steps+Coverage+Trace+Perf Profiling"));
    QCOMPARE(t.a->configuration(QStringLiteral("Debug"))->property(QStringLiteral("executionFlag")).toInt(), 0x1E3F);
    QTest::mouseClick(d.applyButton(), Qt::LeftButton);
    QCOMPARE(t.a->configuration(QStringLiteral("Debug"))->property(QStringLiteral("executionFlag")).toInt(), 0x163F);
}

// A new "targetPath" recomputes "targetFullPath": from the installed package of that
// directory (unchanged when there is none), or, with the package in the project, from the
// project directory.
void TestQZStSettingsDialog::targetPathRecomputesTheFullPath()
{
    Tree t;
    QZStSettingsDialog d(_world.host.window());
    d.setNode(t.a);
    d.show();
    showGroup(d, QStringLiteral("General"));
    QZStConfiguration* copy = d.currentCopy();
    const QString hostC = installationDir() + QStringLiteral("/targets/HostC");
    QCOMPARE(copy->property(QStringLiteral("targetFullPath")).toString(), hostC);

    typeSetting(d, QStringLiteral("Target package directory"), QStringLiteral("HostJava"));
    QCOMPARE(copy->property(QStringLiteral("targetFullPath")).toString(), installationDir() + QStringLiteral("/targets/HostJava"));
    QCOMPARE(shownValue(d, QStringLiteral("Target package path")), installationDir() + QStringLiteral("/targets/HostJava"));
    typeSetting(d, QStringLiteral("Target package directory"), QStringLiteral("Nowhere"));
    QCOMPARE(copy->property(QStringLiteral("targetFullPath")).toString(), installationDir() + QStringLiteral("/targets/HostJava"));

    // The package in the project: the Bool's combo, then the directory.
    QZPropertyWidget* inProject = openEditor(d, QStringLiteral("Target package in the project"));
    QVERIFY(inProject);
    auto* combo = inProject->findChild<QComboBox*>();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QVERIFY(copy->property(QStringLiteral("targetPathAsRelative")).toBool());
    typeSetting(d, QStringLiteral("Target package directory"), QStringLiteral("tsp/Board"));
    QCOMPARE(copy->property(QStringLiteral("targetFullPath")).toString(), t.p.path() + QStringLiteral("/tsp/Board"));
    QCOMPARE(shownValue(d, QStringLiteral("Target package path")), t.p.path() + QStringLiteral("/tsp/Board"));
    QCOMPARE(local(t.a, "Debug", "targetFullPath"), QStringLiteral("<unset>"));
}

// Additions, activations and removals made in the configuration manager reach the open
// dialog through the node's signals.
void TestQZStSettingsDialog::theManagerBehindTheDialog()
{
    Tree t;
    QZStSettingsDialog d(_world.host.window());
    d.setNode(t.a);
    d.show();
    showGroup(d, QStringLiteral("Build"));
    typeSetting(d, QStringLiteral("Compiler flags"), QStringLiteral("-DKEEP"));
    QZStConfiguration* debugCopy = d.copy(QStringLiteral("Debug"));

    auto select = [](QZStConfigurationManager* m, const QString& name) {
        for (int i = 0; i < m->rootItem()->childCount(); ++i)
            if (m->rootItem()->child(i)->text(0) == name) {
                QTreeWidgetItem* item = m->rootItem()->child(i);
                QTest::mouseClick(m->list()->viewport(), Qt::LeftButton, {}, m->list()->visualItemRect(item).center());
            }
    };
    bool managerSeen = false;
    ModalAnswer answer([&](QWidget* w) {
        auto* m = qobject_cast<QZStConfigurationManager*>(w);
        QVERIFY(m);
        managerSeen = true;
        {
            ModalAnswer named([](QWidget* n) {
                auto* dialog = qobject_cast<QZStNewConfigurationDialog*>(n);
                QVERIFY(dialog);
                dialog->nameEdit()->selectAll();
                QTest::keyClicks(dialog->nameEdit(), QStringLiteral("Lab"));
                QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            });
            QTest::mouseClick(m->newButton(), Qt::LeftButton);
            QVERIFY(named.answered() && !named.timedOut());
        }
        select(m, QStringLiteral("Release"));
        QTest::mouseClick(m->activateButton(), Qt::LeftButton);
        select(m, QStringLiteral("Lab"));
        {
            ModalAnswer yes(ModalAnswer::clickButton(QMessageBox::Yes));
            QTest::mouseClick(m->removeButton(), Qt::LeftButton);
            QVERIFY(yes.answered());
        }
        QTest::mouseClick(m->closeButton(), Qt::LeftButton);
    });
    QTest::mouseClick(d.managerButton(), Qt::LeftButton);
    QVERIFY(managerSeen);
    QVERIFY(answer.answered() && !answer.timedOut());

    // Lab came and went; Release is shown; the pending change of Debug is still there.
    QCOMPARE(comboEntries(d.configurationCombo()), QStringList({"Debug", "Release"}));
    QVERIFY(!d.copy(QStringLiteral("Lab")));
    QCOMPARE(d.currentConfigurationName(), QStringLiteral("Release"));
    QCOMPARE(d.configurationCombo()->currentText(), QStringLiteral("Release"));
    QCOMPARE(d.copy(QStringLiteral("Debug")), debugCopy);
    QVERIFY(d.isModified());
    QCOMPARE(debugCopy->property(QStringLiteral("cflags")).toString(), QStringLiteral("-DKEEP"));
}

// Another configuration removed: only its entry and its copy go. The shown one removed: the
// node's current configuration is shown and every pending change is dropped.
void TestQZStSettingsDialog::removalsBehindTheDialog()
{
    Tree t;
    t.project()->addConfiguration(QStringLiteral("Rel"));
    QZStSettingsDialog d(_world.host.window());
    d.setNode(t.a);
    d.show();
    d.configurationCombo()->setFocus();
    QTest::keyClick(d.configurationCombo(), Qt::Key_End);
    QCOMPARE(d.currentConfigurationName(), QStringLiteral("Release"));
    showGroup(d, QStringLiteral("Build"));
    typeSetting(d, QStringLiteral("Compiler flags"), QStringLiteral("-DREL"));
    QZStConfiguration* release = d.currentCopy();

    t.project()->removeConfiguration(QStringLiteral("Rel"));
    QCOMPARE(comboEntries(d.configurationCombo()), QStringList({"Debug", "Release"}));
    QVERIFY(!d.copy(QStringLiteral("Rel")));
    QCOMPARE(d.currentCopy(), release);
    QVERIFY(d.isModified());

    t.project()->removeConfiguration(QStringLiteral("Release"));
    QCOMPARE(comboEntries(d.configurationCombo()), QStringList({"Debug"}));
    QCOMPARE(d.currentConfigurationName(), QStringLiteral("Debug"));
    QVERIFY(!d.isModified());
    QCOMPARE(d.propertyDescriptor()->propertyStore(), static_cast<QZPropertyStore*>(d.currentCopy()));
    QCOMPARE(d.editor()->editingPropertyGroup(), QStringLiteral("Build"));
}

// Two dialogs at once bind a tree each; destroying one leaves the other editing and
// committing (under the address sanitizer, nothing reads freed memory).
void TestQZStSettingsDialog::twoDialogsAtOnce()
{
    Tree t;
    QZStSettingsDialog explorer(_world.host.window());
    explorer.setNode(t.a);
    explorer.show();
    showGroup(explorer, QStringLiteral("Build"));
    {
        auto modal = std::make_unique<QZStSettingsDialog>(_world.host.window(), nullptr, true);
        modal->setNode(t.b);
        QVERIFY(modal->propertyDescriptor());
        QVERIFY(modal->propertyDescriptor() != explorer.propertyDescriptor());
        QCOMPARE(explorer.propertyDescriptor()->propertyStore(), static_cast<QZPropertyStore*>(explorer.currentCopy()));
        QCOMPARE(modal->propertyDescriptor()->propertyStore(), static_cast<QZPropertyStore*>(modal->currentCopy()));
    }
    typeSetting(explorer, QStringLiteral("Compiler flags"), QStringLiteral("-DTWO"));
    QTest::mouseClick(explorer.applyButton(), Qt::LeftButton);
    QCOMPARE(local(t.a, "Debug", "cflags"), QStringLiteral("-DTWO"));
    // The row shows the copy's value once its editor is left.
    QVERIFY(openEditor(explorer, QStringLiteral("Linker flags")));
    QCOMPARE(shownValue(explorer, QStringLiteral("Compiler flags")), QStringLiteral("-DTWO"));
}

// A node without configurations empties the dialog: nothing stays bound to the deleted
// copies, the caption stays. A node that leaves the tree empties it as well.
void TestQZStSettingsDialog::nodeWithoutConfigurations()
{
    Tree t;
    QZStSettingsDialog d(_world.host.window());
    d.setNode(t.a);
    QZPropertyMapGroup* tree = d.propertyDescriptor();
    QVERIFY(tree && tree->propertyStore());
    QZStTestNode loner(QStringLiteral("Loner"), nullptr);
    d.setNode(&loner);
    QCOMPARE(d.node(), static_cast<QZStNode*>(&loner));
    QVERIFY(!tree->propertyStore());
    QVERIFY(!d.currentCopy());
    QCOMPARE(d.configurationCombo()->count(), 0);
    QCOMPARE(d.windowTitle(), QStringLiteral("A Configuration Settings"));
    QVERIFY(!d.editor()->propertyGroup());

    d.setNode(t.b);
    QVERIFY(d.currentCopy());
    t.b->del();
    QVERIFY(!d.node());
    QVERIFY(!d.currentCopy());
    QVERIFY(!d.managerButton()->isEnabled());
    QTest::mouseClick(d.applyButton(), Qt::LeftButton);
}

// An unknown word in the description: the loader's message on the host's log monitor, and the
// dialog opens empty.
void TestQZStSettingsDialog::brokenDescriptionOpensEmpty()
{
    Tree t;
    DescriptionRoot root("properties = {\n  property = { path = \"s\"; type = \"Group\"; }\n"
                         "  property = { path = \"s/x\"; type = \"Gizmo\"; }\n}\n");
    _world.host.rootDirectory = root.path();
    _world.host.clearMonitor();
    QZStSettingsDialog d(_world.host.window());
    d.setNode(t.a);
    QVERIFY2(_world.host.monitorErrors().contains(QStringLiteral("the type 'Gizmo' is not expected")),
             qPrintable(_world.host.monitorErrors()));
    QVERIFY(!d.propertyDescriptor());
    QCOMPARE(d.editor()->tree()->topLevelItemCount(), 0);
    QVERIFY(!d.editor()->propertyGroup());
    QCOMPARE(comboEntries(d.configurationCombo()), QStringList({"Debug", "Release"}));
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(t.a->configuration(QStringLiteral("Debug"))->propertyNames(), QStringList{"name"});
}

// Help: the group shown names the page; otherwise the dialog's own page.
void TestQZStSettingsDialog::help()
{
    Tree t;
    QZStSettingsDialog d(_world.host.window());
    QTest::mouseClick(d.helpButton(), Qt::LeftButton);
    QCOMPARE(_world.host.lastArguments(QStringLiteral("openUrl")),
             QStringList({"help://#settings-dialog", "3", "1"}));
    d.setNode(t.a);
    d.show();
    showGroup(d, QStringLiteral("Code coverage"));
    QTest::mouseClick(d.helpButton(), Qt::LeftButton);
    QCOMPARE(_world.host.lastArguments(QStringLiteral("openUrl")), QStringList({"help://#code_coverage", "3", "1"}));
}

// The next dialog opens where the last one was destroyed, with its splitter.
void TestQZStSettingsDialog::nextDialogTakesTheLastPlace()
{
    Tree t;
    QRect place;
    QList<int> sizes;
    {
        QZStSettingsDialog first(_world.host.window());
        first.setNode(t.a);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        first.setGeometry(40, 50, 650, 430);
        first.editor()->splitter()->setSizes({220, 400});
        place = first.geometry();
        sizes = first.editor()->splitter()->sizes();
    }
    QZStSettingsDialog next(_world.host.window());
    QCOMPARE(next.geometry(), place);
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QCOMPARE(next.geometry(), place);
    QCOMPARE(next.editor()->splitter()->sizes(), sizes);
}

// A dialog opened after another was closed shows and saves the settings as the first did, on
// a group shown after the opening: nothing of the closed dialog stays bound or shown.
void TestQZStSettingsDialog::nextDialogEditsAsTheFirst()
{
    Tree t;
    // A dialog on the node: Build shows `shown`; `typed`, if any, is typed there and Ok'd.
    auto edit = [&](QZStNode* node, const QString& shown, const QString& typed) {
        QZStSettingsDialog d(_world.host.window());
        d.setNode(node);
        QCOMPARE(d.propertyDescriptor()->propertyStore(), static_cast<QZPropertyStore*>(d.currentCopy()));
        d.show();
        QVERIFY(d.editor()->editingPropertyGroup() != QStringLiteral("Build"));
        showGroup(d, QStringLiteral("Build"));
        QCOMPARE(shownValue(d, QStringLiteral("Compiler flags")), shown);
        if (typed.isEmpty())
            return;
        typeSetting(d, QStringLiteral("Compiler flags"), typed);
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
    };
    auto cflags = [](QZStNode* node) {
        return node->configuration(QStringLiteral("Debug"))->property(QStringLiteral("cflags")).toString();
    };
    const QString inherited = cflags(t.b);
    QVERIFY(inherited != QStringLiteral("-DFIRST"));
    edit(t.a, cflags(t.a), QStringLiteral("-DFIRST"));
    QCOMPARE(local(t.a, "Debug", "cflags"), QStringLiteral("-DFIRST"));
    edit(t.b, inherited, QStringLiteral("-DNEXT"));
    QCOMPARE(local(t.b, "Debug", "cflags"), QStringLiteral("-DNEXT"));
    QCOMPARE(local(t.a, "Debug", "cflags"), QStringLiteral("-DFIRST"));
    edit(t.a, QStringLiteral("-DFIRST"), QString());
}

QTEST_MAIN(TestQZStSettingsDialog)
#include "tst_qzstsettingsdialog.moc"
