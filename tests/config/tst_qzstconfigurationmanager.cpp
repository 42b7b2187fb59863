// The configuration manager and the new-configuration dialog on a real project, driven as a
// user does: the buttons and the bold entry, new configurations from a package with their
// build options and connection, copies from the combo's choice, removal, and the names the
// dialog suggests and refuses.

#include "modalanswer.h"
#include "qzsttestnode.h"
#include "settingsfixture.h"

#include "qzstconfigurationmanager.h"
#include "qzstnewconfigurationdialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// A project with the given configurations and a node N below it.
struct Project
{
    // Declared before node, because members are built in this order and the node's constructor
    // needs the project.
    TempProject p;
    QZStTestNode* node;
    explicit Project(const QStringList& names) : p(names), node(new QZStTestNode(QStringLiteral("N"), p.project.get()))
    {
        // Building the project and its node may mark them as modified. Clearing both flags last
        // means that a later isModified() can only come from what the test did.
        p.project->setModified(false);
        node->setModified(false);
    }
    QZStProject* operator->() const { return p.project.get(); }
    QZStProject* get() const { return p.project.get(); }
};

// Looks at the direct children of the project's line and returns the first match, or null when
// there is none. Callers that click the result rely on clickItem() to catch the null.
QTreeWidgetItem* entry(QZStConfigurationManager& m, const QString& name)
{
    for (int i = 0; i < m.rootItem()->childCount(); ++i)
        if (m.rootItem()->child(i)->text(0) == name)
            return m.rootItem()->child(i);
    return nullptr;
}

QStringList entries(QZStConfigurationManager& m)
{
    QStringList out;
    for (int i = 0; i < m.rootItem()->childCount(); ++i)
        out << m.rootItem()->child(i)->text(0);
    return out;
}

// Returns a list, not one name, so that no bold entry or two of them fail a comparison as well.
QStringList boldEntries(QZStConfigurationManager& m)
{
    QStringList out;
    for (int i = 0; i < m.rootItem()->childCount(); ++i)
        if (m.rootItem()->child(i)->font(0).bold())
            out << m.rootItem()->child(i)->text(0);
    return out;
}

// Clicks with the mouse as a user does, so the manager's own selection handling runs. A failed
// check here returns from this helper only: the test is marked as failed, but the caller goes on.
void clickItem(QTreeWidget* list, QTreeWidgetItem* item)
{
    QVERIFY(item);
    // The rectangle below is in viewport coordinates, so an entry scrolled out of sight would be
    // missed by the click.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QCOMPARE(list->currentItem(), item);
}

// Chooses the combo's entry with that text with the keyboard, as a user does.
void choose(QComboBox* combo, const QString& text)
{
    // The index found here is the number of Down keys needed after Home: index 2 takes two.
    // findText() gives -1 for an unknown text, which the next check stops.
    const int target = combo->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < target; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), target);
}

} // namespace

class TestQZStConfigurationManager : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around every test function and every data row, so each
    // starts with a fresh world.
    void init() { _world.start(); }
    void cleanup()
    {
        // A test that failed half-way may have left a dialog open. It has to go before the world
        // it belongs to is stopped.
        ModalAnswer::closeAllModal();
        _world.stop();
    }

    void buttonsAndTheBoldEntry();
    void withoutProjectNothingHappens();
    void newConfiguration_data();
    void newConfiguration();
    void suggestedNames();
    void portStopsAt65535();
    void copyTakesTheCombosChoice();
    void removeAsksAndKeepsTheLast();
    void refusedNames_data();
    void refusedNames();
    void trimmedNameIsCreated();
    void withoutInstalledPackage();
    void help();

private:
    // A manager shown over the host's window.
    std::unique_ptr<QZStConfigurationManager> manager(QZStProject* project)
    {
        // The caller owns the manager although it has a parent window. Tests declare it after
        // their Project, so it is destroyed before the project it points to.
        auto m = std::make_unique<QZStConfigurationManager>(project, _world.host.window());
        m->show();
        // A warning and not QVERIFY, because that macro returns without a value and this function
        // has to return one.
        if (!QTest::qWaitForWindowExposed(m.get()))
            qWarning("the manager is not shown");
        return m;
    }

    SettingsWorld _world;
};

// The active configuration is bold; Activate only for another one, Copy To for any entry,
// Remove while two or more are left; the project's line enables none of them.
void TestQZStConfigurationManager::buttonsAndTheBoldEntry()
{
    // The first name given becomes the active configuration, so Debug is expected in bold.
    Project p({QStringLiteral("Debug"), QStringLiteral("Release")});
    auto m = manager(p.get());
    QCOMPARE(m->windowTitle(), QStringLiteral("Configurations"));
    QCOMPARE(m->width(), 400);
    QCOMPARE(m->rootItem()->text(0), QStringLiteral("P"));
    QVERIFY(m->rootItem()->isExpanded());
    QCOMPARE(entries(*m), QStringList({"Debug", "Release"}));
    QCOMPARE(boldEntries(*m), QStringList{"Debug"});
    QCOMPARE(entry(*m, QStringLiteral("Release"))->type(), int(ConfListViewItem::Rtti));
    // With no entry selected yet, the three buttons that act on an entry are off, while the others
    // do not depend on the selection.
    QVERIFY(!m->activateButton()->isEnabled() && !m->copyToButton()->isEnabled() && !m->removeButton()->isEnabled());
    QVERIFY(m->closeButton()->isEnabled() && m->newButton()->isEnabled() && m->helpButton()->isEnabled());

    clickItem(m->list(), entry(*m, QStringLiteral("Debug")));
    // selected() counts configurations from 0 in list order, so Debug is 0 and Release is 1. The
    // project's own line gives -1.
    QCOMPARE(m->selected(), 0);
    // Debug is already active, so there is nothing to activate, yet it can be copied or removed.
    QVERIFY(!m->activateButton()->isEnabled());
    QVERIFY(m->copyToButton()->isEnabled() && m->removeButton()->isEnabled());
    clickItem(m->list(), entry(*m, QStringLiteral("Release")));
    QCOMPARE(m->selected(), 1);
    QVERIFY(m->activateButton()->isEnabled());

    // Activation has to reach the project, the node below it and the bold font together, and must
    // mark the project as modified. The selection stays on Release, so the button turns itself
    // off.
    QTest::mouseClick(m->activateButton(), Qt::LeftButton);
    QCOMPARE(boldEntries(*m), QStringList{"Release"});
    QVERIFY(!m->activateButton()->isEnabled());
    QCOMPARE(p->currentConfigurationName(), QStringLiteral("Release"));
    QCOMPARE(p.node->currentConfigurationName(), QStringLiteral("Release"));
    QVERIFY(p->isModified());

    clickItem(m->list(), m->rootItem());
    QCOMPARE(m->selected(), -1);
    QVERIFY(!m->activateButton()->isEnabled() && !m->copyToButton()->isEnabled() && !m->removeButton()->isEnabled());

    QTest::mouseClick(m->closeButton(), Qt::LeftButton);
    // Close ends the dialog as accepted. The changes were already made at each click, so there is
    // nothing left to cancel.
    QCOMPARE(m->result(), int(QDialog::Accepted));
    QVERIFY(!m->isVisible());
}

void TestQZStConfigurationManager::withoutProjectNothingHappens()
{
    QZStConfigurationManager m(nullptr, _world.host.window());
    QCOMPARE(m.list()->topLevelItemCount(), 0);
    QCOMPARE(m.selected(), -1);
    // Stands by to reject a dialog that should not come. Its answered() staying false is the proof
    // that none opened.
    ModalAnswer none(ModalAnswer::reject(), 500);
    for (QPushButton* b : {m.newButton(), m.copyToButton(), m.removeButton(), m.activateButton()}) {
        // A click on a disabled button does nothing, so each one is forced on to reach the handler
        // behind it with a null project.
        b->setEnabled(true);
        b->click();
    }
    // Lets the event loop run for a moment, so that a dialog opened with a delay would still be
    // noticed.
    QTest::qWait(60);
    QVERIFY(!none.answered());
}

void TestQZStConfigurationManager::newConfiguration_data()
{
    // The first four columns after the row name are what the user does, the rest what must come
    // out. An empty text or a port of 0 means that the field is left alone.
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("host");     // typed over "Local Host"; "" leaves it
    QTest::addColumn<QString>("address");  // typed over "127.0.0.1"; "" leaves it
    QTest::addColumn<int>("port");         // set when not 0
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("computerName");
    QTest::addColumn<QString>("computerAddress");
    QTest::addColumn<int>("computerPort");
    // The untouched host field reads "Local Host", but the configuration holds "localhost", and
    // the name gets no host prefix.
    QTest::newRow("Ada") << "Host Ada (gnatmake)" << "" << "" << 0 << "Host Ada (gnatmake)" << 0x23F
                         << "localhost" << "127.0.0.1" << 10000;
    QTest::newRow("C") << "Host C (gcc)" << "" << "" << 0 << "Host C (gcc)" << 0x5E3F
                       << "localhost" << "127.0.0.1" << 10000;
    // Nothing is typed for the port, and still 4242 is expected and not the dialog's usual 10000:
    // a field the user leaves alone does not overwrite the package's value.
    QTest::newRow("restricted package, its port kept") << "Host Restricted" << "" << "" << 0 << "Host Restricted"
                                                       << 0x5E3F << "localhost" << "127.0.0.1" << 4242;
    // All three connection fields are changed, so all three must arrive. The host also goes in
    // front of the package in the name, as "lab1> Host C++ (g++)".
    QTest::newRow("lab1") << "Host C++ (g++)" << "lab1" << "10.0.0.7" << 3000 << "lab1> Host C++ (g++)" << 0x5E3F
                          << "lab1" << "10.0.0.7" << 3000;
}

// New: the package's values, then 0x23F for Ada and 0x5E3F otherwise whatever the package's
// mode bits; what the user changed of the connection goes to the new configuration.
void TestQZStConfigurationManager::newConfiguration()
{
    QFETCH(QString, package);
    QFETCH(QString, host);
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(QString, name);
    QFETCH(int, flag);
    QFETCH(QString, computerName);
    QFETCH(QString, computerAddress);
    QFETCH(int, computerPort);
    Project p({QStringLiteral("Debug")});
    auto m = manager(p.get());
    {
        // Must exist before New is clicked, because that click does not return until the dialog is
        // closed. The function given here runs while the dialog is open. A check that fails in it
        // leaves only this function, so answered() and timedOut() are tested after the click.
        ModalAnswer answer([&](QWidget* w) {
            auto* d = qobject_cast<QZStNewConfigurationDialog*>(w);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("New Configuration"));
            // Chosen before the host is typed. The suggested name is built from both, so it is
            // compared only when all fields are filled.
            choose(d->combo(), package);
            if (!host.isEmpty()) {
                // Selecting everything first makes the typed text replace the old one and not
                // extend it.
                d->hostEdit()->selectAll();
                QTest::keyClicks(d->hostEdit(), host);
            }
            if (!address.isEmpty()) {
                d->addressEdit()->selectAll();
                QTest::keyClicks(d->addressEdit(), address);
            }
            if (port) {
                d->portBox()->selectAll();
                QTest::keyClicks(d->portBox(), QString::number(port));
            }
            // The name field was never typed in, so this is purely the dialog's suggestion, and OK
            // creates the configuration under it.
            QCOMPARE(d->nameEdit()->text(), name);
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(m->newButton(), Qt::LeftButton);
        QVERIFY(answer.answered() && !answer.timedOut());
    }
    QCOMPARE(p->configurations(), QStringList({"Debug", name}));
    // The new configuration has to exist at the node below as well, not just in the project.
    QVERIFY(p.node->configuration(name));
    QCOMPARE(entries(*m), QStringList({"Debug", name}));
    // The list moves to the new entry, but the last check shows that Debug stays active.
    QCOMPARE(m->list()->currentItem()->text(0), name);
    QZStConfiguration* root = p->initialConfiguration(name);
    QVERIFY(root);
    QCOMPARE(root->property(QStringLiteral("targetName")).toString(), package);
    QCOMPARE(root->property(QStringLiteral("executionFlag")).toInt(), flag);
    QCOMPARE(root->property(QStringLiteral("computerName")).toString(), computerName);
    QCOMPARE(root->property(QStringLiteral("computerAddress")).toString(), computerAddress);
    QCOMPARE(root->property(QStringLiteral("computerPort")).toInt(), computerPort);
    // The node's configuration gives the same build options as the project's.
    QCOMPARE(p.node->configuration(name)->property(QStringLiteral("executionFlag")).toInt(), flag);
    QCOMPARE(boldEntries(*m), QStringList{"Debug"});
}

// The suggestion follows the package and the host name as they are typed, even over a name
// the user edited; the package's directory is shown.
void TestQZStConfigurationManager::suggestedNames()
{
    Project p({QStringLiteral("Debug")});
    // With the type TargetPackage the name passed in has no effect: the combo still starts on its
    // first package.
    QZStNewConfigurationDialog d(p.get(), QZStNewConfigurationDialog::TargetPackage, QStringLiteral("ignored"),
                                 _world.host.window());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.width(), 380);
    // Each installed package has an entry, including those from the fixture's directory.
    QCOMPARE(d.combo()->count(), QZStTargetPackageList::installTargetPackages()->count());
    QCOMPARE(d.nameEdit()->text(), QStringLiteral("Host Ada (gnatmake)"));
    QCOMPARE(d.informationLabel()->text(), installationDir() + QStringLiteral("/targets/HostAda"));
    QCOMPARE(d.hostName(), QStringLiteral("Local Host"));
    QCOMPARE(d.address(), QStringLiteral("127.0.0.1"));
    QCOMPARE(d.port(), 10000);

    choose(d.combo(), QStringLiteral("Host Demo"));
    QCOMPARE(d.nameEdit()->text(), QStringLiteral("Host Demo"));
    d.hostEdit()->selectAll();
    QTest::keyClicks(d.hostEdit(), QStringLiteral("lab"));
    QCOMPARE(d.nameEdit()->text(), QStringLiteral("lab> Host Demo"));
    // Typed behind "lab" without a new selection, so the host becomes "lab1" and the suggestion
    // follows with each key.
    QTest::keyClicks(d.hostEdit(), QStringLiteral("1"));
    QCOMPARE(d.nameEdit()->text(), QStringLiteral("lab1> Host Demo"));
    // Replaces the suggestion by hand. The next choice of a package must overwrite "Mine" again
    // and still carry the host's prefix.
    d.nameEdit()->selectAll();
    QTest::keyClicks(d.nameEdit(), QStringLiteral("Mine"));
    choose(d.combo(), QStringLiteral("Host Restricted"));
    QCOMPARE(d.nameEdit()->text(), QStringLiteral("lab1> Host Restricted"));
    // This package comes from the fixture's directory and Host Ada from the installation, so the
    // label is shown to use the package's own path.
    QCOMPARE(d.informationLabel()->text(), fixtureTargetsDir() + QStringLiteral("/HostRestricted"));
    QCOMPARE(d.targetPackage(), SettingsWorld::package(QStringLiteral("Host Restricted")));
}

// The agent's port goes from 2000 to 65535, whatever is typed.
void TestQZStConfigurationManager::portStopsAt65535()
{
    Project p({QStringLiteral("Debug")});
    QZStNewConfigurationDialog d(p.get(), QZStNewConfigurationDialog::TargetPackage, QString(), _world.host.window());
    d.show();
    QCOMPARE(d.portBox()->maximum(), 65535);
    QCOMPARE(d.portBox()->minimum(), 2000);
    d.portBox()->selectAll();
    // One key at a time, so the spin box can refuse a digit that would pass the maximum. Only the
    // bound is checked, not which digits were kept.
    QTest::keyClicks(d.portBox(), QStringLiteral("99999"));
    QVERIFY(d.port() <= 65535);
    d.portBox()->selectAll();
    QTest::keyClicks(d.portBox(), QStringLiteral("65535"));
    QCOMPARE(d.port(), 65535);
    // At the maximum another step must neither go past it nor wrap round to 2000.
    QTest::keyClick(d.portBox(), Qt::Key_Up);
    QCOMPARE(d.port(), 65535);
}

// Copy To starts from the list's entry, but copies what the combo names; the suggested name
// counts past the names taken. A copy asks for no connection: it keeps its source's.
void TestQZStConfigurationManager::copyTakesTheCombosChoice()
{
    Project p({QStringLiteral("Debug"), QStringLiteral("Release")});
    // Marks the sources so that a copy shows where it came from: cflags at the project's level,
    // and ldflags at the node's, where Debug has -g and Release -s.
    p->initialConfiguration(QStringLiteral("Debug"))->setProperty(QStringLiteral("cflags"), QStringLiteral("-DDEBUG"));
    p.node->configuration(QStringLiteral("Debug"))->setProperty(QStringLiteral("ldflags"), QStringLiteral("-g"));
    p.node->configuration(QStringLiteral("Release"))->setProperty(QStringLiteral("ldflags"), QStringLiteral("-s"));
    auto m = manager(p.get());
    clickItem(m->list(), entry(*m, QStringLiteral("Release")));
    {
        ModalAnswer answer([&](QWidget* w) {
            auto* d = qobject_cast<QZStNewConfigurationDialog*>(w);
            QVERIFY(d);
            QCOMPARE(d->type(), QZStNewConfigurationDialog::Configuration);
            // The dialog opens on the entry selected in the list and suggests a name for it.
            // Choosing Debug then changes both the source and the suggestion, from "Release (2)"
            // to "Debug (2)".
            QCOMPARE(d->combo()->currentText(), QStringLiteral("Release"));
            QCOMPARE(d->nameEdit()->text(), QStringLiteral("Release (2)"));
            QVERIFY(!d->hostEdit()->isVisible());
            choose(d->combo(), QStringLiteral("Debug"));
            QCOMPARE(d->nameEdit()->text(), QStringLiteral("Debug (2)"));
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(m->copyToButton(), Qt::LeftButton);
        QVERIFY(answer.answered() && !answer.timedOut());
    }
    // The copy goes to the end of the list and not next to its source.
    QCOMPARE(entries(*m), QStringList({"Debug", "Release", "Debug (2)"}));
    // The value -g proves that Debug was copied at the node, although Release was selected in the
    // list.
    QCOMPARE(p.node->configuration(QStringLiteral("Debug (2)"))->property(QStringLiteral("ldflags")).toString(), QStringLiteral("-g"));
    QCOMPARE(p->initialConfiguration(QStringLiteral("Debug (2)"))->property(QStringLiteral("cflags")).toString(), QStringLiteral("-DDEBUG"));
    // The copied properties must not bring the source's name with them.
    QCOMPARE(p->initialConfiguration(QStringLiteral("Debug (2)"))->name(), QStringLiteral("Debug (2)"));

    // With "Debug (2)" taken, the next copy of Debug is "Debug (3)".
    clickItem(m->list(), entry(*m, QStringLiteral("Debug")));
    {
        ModalAnswer answer([&](QWidget* w) {
            auto* d = qobject_cast<QZStNewConfigurationDialog*>(w);
            QCOMPARE(d->nameEdit()->text(), QStringLiteral("Debug (3)"));
            // The source is still plain Debug. Only the suggested name counts on.
            QCOMPARE(d->configuration(), QStringLiteral("Debug"));
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(m->copyToButton(), Qt::LeftButton);
        QVERIFY(answer.answered() && !answer.timedOut());
    }
    QVERIFY(p->configuration(QStringLiteral("Debug (3)")));
    QCOMPARE(m->list()->currentItem()->text(0), QStringLiteral("Debug (3)"));
}

// Remove asks; No changes nothing, Yes removes from the project and the list; the last one
// cannot be removed.
void TestQZStConfigurationManager::removeAsksAndKeepsTheLast()
{
    Project p({QStringLiteral("Debug"), QStringLiteral("Release")});
    // The message box takes its title from the host's caption, so a caption set here shows up in
    // the check below.
    _world.host.captionText = QStringLiteral("Studio");
    auto m = manager(p.get());
    clickItem(m->list(), entry(*m, QStringLiteral("Release")));
    {
        // Answering No comes first, while both configurations still exist, so the unchanged lists
        // prove that nothing is removed before the answer.
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::No));
        QTest::mouseClick(m->removeButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Studio"));
        QCOMPARE(answer.dialogText(), QStringLiteral("Release\n\nRemoving a test configuration will delete\nall custom "
                                                     "settings for this configuration.\nDo you want to continue?"));
    }
    QCOMPARE(p->configurations(), QStringList({"Debug", "Release"}));
    QCOMPARE(entries(*m), QStringList({"Debug", "Release"}));
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Yes));
        QTest::mouseClick(m->removeButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
    }
    QCOMPARE(p->configurations(), QStringList{"Debug"});
    // Removal goes down to the node and the project's initial configuration, not just the list of
    // names.
    QVERIFY(!p.node->configuration(QStringLiteral("Release")));
    QVERIFY(!p->initialConfiguration(QStringLiteral("Release")));
    QCOMPARE(entries(*m), QStringList{"Debug"});
    // Debug is selected, so Remove is off because it is the only configuration left and not for
    // want of a selection. Copy To stays available.
    clickItem(m->list(), entry(*m, QStringLiteral("Debug")));
    QVERIFY(!m->removeButton()->isEnabled());
    QVERIFY(m->copyToButton()->isEnabled());
}

void TestQZStConfigurationManager::refusedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty") << "" << "You must enter a name for the test configuration";
    // Blanks alone are trimmed to nothing and get the same warning as an empty name.
    QTest::newRow("blanks") << "   " << "You must enter a name for the test configuration";
    QTest::newRow("taken") << "Debug" << "Debug already exists in your project.\nPlease use a different name.";
    // The name is trimmed before it is compared with those in the project, so "  Debug " counts as
    // Debug, and the warning shows the trimmed form.
    QTest::newRow("taken, with blanks") << "  Debug " << "Debug already exists in your project.\nPlease use a different name.";
}

// A refused name: the warning, and the dialog stays open for a correction.
void TestQZStConfigurationManager::refusedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    Project p({QStringLiteral("Debug")});
    QZStNewConfigurationDialog d(p.get(), QZStNewConfigurationDialog::TargetPackage, QString(), _world.host.window());
    // Shown with show(), which returns at once, so the test can work on the dialog directly. Only
    // the warning opened by OK needs a ModalAnswer.
    d.show();
    // Removes the suggestion, so that the row with no text really leaves the field empty.
    d.nameEdit()->clear();
    QTest::keyClicks(d.nameEdit(), typed);
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogText(), warning);
    }
    // A QDialog's result is Rejected from the start, so that value only rules out acceptance. It
    // takes the visibility to show that the dialog was not closed.
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

// The name is created trimmed.
void TestQZStConfigurationManager::trimmedNameIsCreated()
{
    Project p({QStringLiteral("Debug")});
    auto m = manager(p.get());
    {
        ModalAnswer answer([](QWidget* w) {
            auto* d = qobject_cast<QZStNewConfigurationDialog*>(w);
            d->nameEdit()->selectAll();
            // Typed over the suggestion with a blank on each side. Both the project and the
            // manager's list must show "Rel".
            QTest::keyClicks(d->nameEdit(), QStringLiteral(" Rel "));
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(m->newButton(), Qt::LeftButton);
        QVERIFY(answer.answered() && !answer.timedOut());
    }
    QCOMPARE(p->configurations(), QStringList({"Debug", "Rel"}));
    QCOMPARE(entries(*m), QStringList({"Debug", "Rel"}));
}

// Without an installed package: the message at once, an empty combo and no suggestion, and a
// dialog that cannot be accepted.
void TestQZStConfigurationManager::withoutInstalledPackage()
{
    // An empty directory becomes the only place to look for packages. The preference is set before
    // initialize(), which then builds the list from it, and the list must come out empty.
    QTemporaryDir empty;
    QZStData::preferences()->setTspDirList({empty.path()});
    QZStTargetPackage::initialize(&_world.host, nullptr);
    QVERIFY(QZStTargetPackageList::installTargetPackages()->isEmpty());
    Project p({QStringLiteral("Debug")});
    // Created inside the block below but used after it, so the pointer is declared out here.
    std::unique_ptr<QZStNewConfigurationDialog> d;
    {
        // The message already appears while the dialog is being constructed, so the answer has to
        // be ready before that.
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        d = std::make_unique<QZStNewConfigurationDialog>(p.get(), QZStNewConfigurationDialog::TargetPackage, QString(),
                                                          _world.host.window());
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogText(), QStringLiteral("Unable to find any Target Support package for your\nGravik Suite "
                                                     "installation.\nPlease check your Project's Preferences > TSP "
                                                     "Directories"));
    }
    // With no package there is nothing to build a name from, so the field stays empty instead of
    // showing a host prefix alone.
    QCOMPARE(d->combo()->count(), 0);
    QCOMPARE(d->nameEdit()->text(), QString());
    QVERIFY(!d->targetPackage());
    d->show();
    // A valid name is entered, so the refusal that follows can only be about the missing package
    // and not about an empty name.
    QTest::keyClicks(d->nameEdit(), QStringLiteral("Board"));
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogText(), QStringLiteral("Please choose a Target Support Package."));
    }
    QVERIFY(d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
}

void TestQZStConfigurationManager::help()
{
    Project p({QStringLiteral("Debug")});
    auto m = manager(p.get());
    QTest::mouseClick(m->helpButton(), Qt::LeftButton);
    // The page is opened through the host, which keeps the arguments of its last openUrl call as
    // text. That is why the numbers are compared as strings.
    QCOMPARE(_world.host.lastArguments(QStringLiteral("openUrl")),
             QStringList({"help://#configuration-dialog", "3", "1"}));
}

QTEST_MAIN(TestQZStConfigurationManager)
#include "tst_qzstconfigurationmanager.moc"
