// The build options: their text, the two check lists with what a language and a package
// allow, and the editor in the settings table with its dialog.

#include "modalanswer.h"
#include "qzsttestnode.h"
#include "settingsfixture.h"

#include "qzpropertymap.h"
#include "qzstbuildoptionwidget.h"
#include "qzstpropertybuildoption.h"
#include "qzstpropertybuildoptionwidget.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

using E = QZStBuildOptionWidget::Entry;

// Clicks the check box of the item, where the style draws it.
void clickCheck(QTreeWidgetItem* item)
{
    // visualItemRect() answers in viewport coordinates and depends on the scroll position, so the
    // item is scrolled into view before its rectangle is taken, and the click goes to the viewport
    // rather than to the tree.
    QTreeWidget* tree = item->treeWidget();
    tree->scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualItemRect(item);
    // The style computes a check box rectangle only for an option that announces one. The text is
    // set as well, because a style may lay out the box and the label together.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text(0);
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
}

// The entries of the tools list from top to bottom, by their text.
QStringList texts(QTreeWidget* tree)
{
    // Hidden entries are left out, so the Probe entry, which stays in the tools tree but is
    // hidden, does not appear in the result. The phases list is read with the same function.
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (!tree->topLevelItem(i)->isHidden())
            out << tree->topLevelItem(i)->text(0);
    return out;
}

// The first installed package whose directory is `dir`.
QZStTargetPackage* packageIn(const QString& dir)
{
    // The match is on the package's directory, not on its display name: "HostRestricted" is found,
    // "Host Restricted" is not. A null list and a missing directory both give null.
    if (QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages())
        for (QZStTargetPackage* tsp : *list)
            if (tsp->path == dir)
                return tsp;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for the slot of the same name, which then runs once for each row.
class TestQZStBuildOption : public QObject
{
    Q_OBJECT
private slots:
    // Called before each test function and each data row, with cleanup() after it, so a row does
    // not see configurations or packages changed by the row before.
    void init() { _world.start(); }
    void cleanup() { _world.stop(); }

    void displayValue_data();
    void displayValue();
    void flagKeepsTheListedBits_data();
    void flagKeepsTheListedBits();
    void listsInDisplayOrder();
    void clicksReportEachChange();
    void whatTheConfigurationAllows_data();
    void whatTheConfigurationAllows();
    void releaseOnTheWidgetStops();
    void editorDialog_data();
    void editorDialog();
    void editorDialogTicks();

private:
    SettingsWorld _world;
};

// The six steps are the bits 0x1 to 0x20 and the four code insertion tools the bits 0x200 to
// 0x1000. Each group collapses into "All ..." when it is complete and into "No ..." when it is
// empty; otherwise its words are joined. So 0x219 = 0x200 + 0x10 + 0x8 + 0x1 reads as coverage
// after execution, link and source compilation.
void TestQZStBuildOption::displayValue_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0 << "No steps+No code insertion";
    QTest::newRow("all steps") << 0x3F << "All steps+No code insertion";
    QTest::newRow("some steps, coverage") << 0x219 << "Source Compilation+Link+Execution+Coverage";
    QTest::newRow("all, debug") << 0x1F3F << "All steps+All code insertion+Debug";
    QTest::newRow("every step word") << 0x3E << "Test Compilation+Program Compilation+Link+Execution+Report+No code insertion";
    QTest::newRow("every tool word") << (0x1 | 0x1C00) << "Source Compilation+Trace+Mem Profiling+Perf Profiling";
    // Metrics (0x8000), Debug (0x100) and Code Review (0x10000) follow in this fixed order, which
    // is not the order of their bits. They do not count as code insertion, so "No code insertion"
    // stays in front of them.
    QTest::newRow("switches in order") << (0x10000 | 0x100 | 0x8000) << "No steps+No code insertion+Metrics+Debug+Code Review";
    QTest::newRow("probe and 0x2000 add nothing") << (0x4000 | 0x2000 | 0x40 | 0x3F) << "All steps+No code insertion";
    QTest::newRow("new configuration") << 0x5E3F << "All steps+All code insertion";
}

void TestQZStBuildOption::displayValue()
{
    QFETCH(int, mask);
    QFETCH(QString, text);
    QZStPropertyBuildOption option(QStringLiteral("executionFlag"));
    QCOMPARE(option.displayValue(mask), text);
    QCOMPARE(option.min(), 0);
    QCOMPARE(option.max(), 0xFFFF00);
    QCOMPARE(option.step(), 1);
}

// The listed bits add up to 0x1DF3F: 0x3F for the steps, 0x1F00 for debug and the four tools,
// 0x1C000 for probe, metrics and code review. 0x2000 and 0x40 lie outside, so their rows must come
// back as 0, and 0x7FFFFFFF must come back as 0x1DF3F.
void TestQZStBuildOption::flagKeepsTheListedBits_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("none") << 0;
    QTest::newRow("new configuration") << 0x5E3F;
    QTest::newRow("all listed") << 0x1DF3F;
    QTest::newRow("0x2000") << 0x2000;
    QTest::newRow("0x40") << 0x40;
    QTest::newRow("everything") << 0x7FFFFFFF;
}

// setFlag ticks exactly the listed bits, flag() gives them back and never another bit;
// neither reports a change.
void TestQZStBuildOption::flagKeepsTheListedBits()
{
    QFETCH(int, mask);
    QZStBuildOptionWidget lists(nullptr);
    // The spy is connected before setFlag(), otherwise a change reported while the ticks are being
    // set would go unnoticed.
    QSignalSpy changed(&lists, &QZStBuildOptionWidget::flagChanged);
    lists.setFlag(mask);
    QCOMPARE(lists.flag(), mask & QZStBuildOptionWidget::ListedBits);
    for (int e = 0; e < E::EntryCount; ++e)
        QCOMPARE(lists.item(E(e))->checkState(0) == Qt::Checked, bool(mask & QZStBuildOptionWidget::bit(E(e))));
    QCOMPARE(changed.count(), 0);
}

void TestQZStBuildOption::listsInDisplayOrder()
{
    QZStBuildOptionWidget lists(nullptr);
    QCOMPARE(texts(lists.phases()), QStringList({"Source Compilation", "Test Compilation", "Program Compilation",
                                                 "Program Link", "Program Execution", "Report Generation"}));
    QCOMPARE(texts(lists.tools()), QStringList({"Memory Profiling", "Performance Profiling", "Code Coverage",
                                                "Runtime Tracing", "Static Metrics", "Code Review", "Under Debug"}));
    // The hidden entry still exists and carries its bit. A configuration with 0x4000 set therefore
    // keeps it when its mask passes through the lists, although the user can't see or change it.
    QVERIFY(lists.item(E::Probe)->isHidden());
    // The cast gives both arguments the same type, which QCOMPARE needs. With this proxy, focus
    // given to the widget lands in the list of steps.
    QCOMPARE(lists.focusProxy(), static_cast<QWidget*>(lists.phases()));
}

// Every tick the user changes, by mouse or with the space key, reports the new mask once.
void TestQZStBuildOption::clicksReportEachChange()
{
    QZStBuildOptionWidget lists(nullptr);
    lists.setFlag(0x3F);
    lists.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lists));
    QSignalSpy changed(&lists, &QZStBuildOptionWidget::flagChanged);
    // Coverage is 0x200, so the first click turns 0x3F into 0x23F and the second one brings 0x3F
    // back. Both are reported, even though the mask ends where it began.
    clickCheck(lists.item(E::CodeCoverage));
    clickCheck(lists.item(E::CodeCoverage));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), 0x23F);
    QCOMPARE(changed.at(1).at(0).toInt(), 0x3F);

    // The space key acts on the current item of the list that has the focus, so both are set
    // first. Unticking the link step takes 0x8 from 0x3F and leaves 0x37.
    lists.phases()->setFocus();
    lists.phases()->setCurrentItem(lists.item(E::ProgramLink));
    QTest::keyClick(lists.phases(), Qt::Key_Space);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(2).at(0).toInt(), 0x37);
    QCOMPARE(lists.flag(), 0x37);
}

// Three sources are covered: the language alone, the package alone and both together. Ada loses
// memory and performance profiling, tracing, probe and code review, that is 0x800 + 0x1000 + 0x400
// + 0x4000 + 0x10000 = 0x15C00, and 0x1DF3F without these bits is 0x833F. Java loses code review
// only, and HostRestricted memory profiling only.
void TestQZStBuildOption::whatTheConfigurationAllows_data()
{
    QTest::addColumn<QString>("package");   // directory of an installed package, "" for none
    QTest::addColumn<QString>("language");  // "" for the package's
    QTest::addColumn<int>("shown");         // flag() after showing with every entry ticked
    QTest::addColumn<QList<int>>("disabled");
    const int all = QZStBuildOptionWidget::ListedBits;
    QTest::newRow("HostC") << "HostC" << "" << all << QList<int>();
    QTest::newRow("HostCpp") << "HostCpp" << "" << all << QList<int>();
    QTest::newRow("HostAda") << "HostAda" << "" << 0x833F
                             << QList<int>{E::MemoryProfiling, E::PerformanceProfiling, E::RuntimeTracing, E::Probe, E::CodeReview};
    QTest::newRow("restricted package") << "HostRestricted" << "" << (all & ~0x800) << QList<int>{E::MemoryProfiling};
    QTest::newRow("HostJava") << "HostJava" << "" << (all & ~0x10000) << QList<int>{E::CodeReview};
    QTest::newRow("no package, C") << "" << "C" << all << QList<int>();
    QTest::newRow("no package, Ada") << "" << "ADA" << 0x833F
                                     << QList<int>{E::MemoryProfiling, E::PerformanceProfiling, E::RuntimeTracing, E::Probe, E::CodeReview};
}

// Showing the lists unticks and disables what the language and the package do not allow,
// without reporting a change; the next flag() leaves those bits out.
void TestQZStBuildOption::whatTheConfigurationAllows()
{
    QFETCH(QString, package);
    QFETCH(QString, language);
    QFETCH(int, shown);
    QFETCH(QList<int>, disabled);
    QZStConfiguration c(QStringLiteral("Debug"), nullptr);
    if (!package.isEmpty()) {
        QZStTargetPackage* tsp = packageIn(package);
        QVERIFY(tsp);
        c.init(*tsp);
    }
    // The language is set after init(), which writes the language of the package; in the other
    // order the package would win.
    if (!language.isEmpty())
        c.setProperty(QStringLiteral("sourceLanguage"), language);

    QZStBuildOptionWidget lists(&c);
    // All entries are ticked before the lists are shown, since showing them is what applies the
    // limits. The spy is created afterwards and so counts only what the showing and the later
    // click report.
    lists.setFlag(0x7FFFFFFF);
    QSignalSpy changed(&lists, &QZStBuildOptionWidget::flagChanged);
    lists.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lists));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(lists.flag(), shown);
    // Probe is checked here too: being hidden does not exempt it from being disabled.
    for (int e = 0; e < E::EntryCount; ++e)
        QCOMPARE(lists.item(E(e))->isDisabled(), disabled.contains(e));

    // Shown again, the same; an allowed entry still answers the user.
    lists.hide();
    // The second showing must neither tick a cleared entry again nor clear more. In the Ada rows
    // the mask stays 0x833F, and the click on source compilation then reports 0x833E.
    lists.show();
    QCOMPARE(lists.flag(), shown);
    clickCheck(lists.item(E::SourceCompilation));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), shown & ~0x1);
}

// A mouse-button release on the widget itself stops there (a menu holding the lists stays
// open); a press goes the usual way.
void TestQZStBuildOption::releaseOnTheWidgetStops()
{
    // The subclass counts what reaches the ordinary handlers. The press arrives, the release does
    // not, so the base class has to take the release before it is dispatched to
    // mouseReleaseEvent().
    struct Counting : QZStBuildOptionWidget
    {
        Counting() : QZStBuildOptionWidget(nullptr) {}
        int presses = 0;
        int releases = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
        void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    } lists;
    lists.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lists));
    QTest::mousePress(&lists, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(&lists, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(lists.presses, 1);
    QCOMPARE(lists.releases, 0);
}

// The stored value is the old mask without the listed bits, joined with what the lists give back.
// For 0x283F on HostRestricted, 0x2000 is kept from the old mask and 0x83F comes back as 0x3F,
// which makes 0x203F. On Ada, 0x5E3F is cut down to 0x23F.
void TestQZStBuildOption::editorDialog_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("package");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("stored");
    QTest::newRow("0x2000 kept") << 0x2000 << "HostC" << true << 0x2000;
    QTest::newRow("0x40 kept") << 0x40 << "HostC" << true << 0x40;
    QTest::newRow("new configuration") << 0x5E3F << "HostC" << true << 0x5E3F;
    QTest::newRow("with a tool mode") << (0x2000 | 0x5E3F) << "HostC" << true << (0x2000 | 0x5E3F);
    QTest::newRow("forbidden tool cleared") << (0x2000 | 0x83F) << "HostRestricted" << true << (0x2000 | 0x3F);
    QTest::newRow("Ada") << 0x5E3F << "HostAda" << true << 0x23F;
    QTest::newRow("cancelled") << (0x2000 | 0x83F) << "HostRestricted" << false << (0x2000 | 0x83F);
}

// The "..." dialog over a node's configuration: Ok keeps every bit the lists do not show and
// takes the ticks for the others (a tool the package forbids is cleared); Cancel keeps all.
void TestQZStBuildOption::editorDialog()
{
    QFETCH(int, mask);
    QFETCH(QString, package);
    QFETCH(bool, accepted);
    QFETCH(int, stored);
    TempProject p({QStringLiteral("Debug")});
    auto* node = new QZStTestNode(QStringLiteral("N"), p.project.get());
    // The package goes into the project's root configuration and the mask into the node's own one.
    // The dialog therefore has to find the limits through inheritance.
    p.project->initialConfiguration(QStringLiteral("Debug"))->init(*packageIn(package));
    QZStConfiguration* c = node->configuration(QStringLiteral("Debug"));
    c->setProperty(QStringLiteral("executionFlag"), mask);

    QZPropertyMapGroup group(QStringLiteral("g"));
    auto* option = new QZStPropertyBuildOption(QStringLiteral("executionFlag"));
    option->setLabel(QStringLiteral("Build options"));
    group.addChild(option);
    group.setPropertyStore(c);
    // The editor has no parent and is owned here. Being declared after the group, it is destroyed
    // first, while the option it edits still exists.
    std::unique_ptr<QWidget> widget(option->createEditor(nullptr));
    auto* editor = qobject_cast<QZStPropertyBuildOptionWidget*>(widget.get());
    QVERIFY(editor);
    editor->show();
    QCOMPARE(editor->lineEdit()->text(), option->displayValue(mask));
    QVERIFY(editor->lineEdit()->isReadOnly());
    QSignalSpy modified(editor, &QZPropertyWidget::modified);
    {
        // The answer has to be in place before the click, because the click opens a modal dialog
        // and returns only once that dialog is closed.
        ModalAnswer answer(ModalAnswer::clickButtonText(accepted ? QStringLiteral("Ok") : QStringLiteral("Cancel")));
        QTest::mouseClick(editor->editButton(), Qt::LeftButton);
        QVERIFY(answer.answered() && !answer.timedOut());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Build options"));
    }
    QCOMPARE(c->property(QStringLiteral("executionFlag")).toInt(), stored);
    QCOMPARE(editor->lineEdit()->text(), option->displayValue(stored));
    // Ok counts as one modification even in the rows where the stored mask equals the old one;
    // Cancel reports nothing.
    QCOMPARE(modified.count(), accepted ? 1 : 0);
}

// Ticks changed in the dialog reach the value; the reset button brings the inherited mask back.
void TestQZStBuildOption::editorDialogTicks()
{
    TempProject p({QStringLiteral("Debug")});
    auto* node = new QZStTestNode(QStringLiteral("N"), p.project.get());
    QZStConfiguration* c = node->configuration(QStringLiteral("Debug"));
    QZPropertyMapGroup group(QStringLiteral("g"));
    auto* option = new QZStPropertyBuildOption(QStringLiteral("executionFlag"));
    group.addChild(option);
    group.setPropertyStore(c);
    QZStPropertyBuildOptionWidget editor(option);
    editor.show();
    // The node has no mask of its own yet and shows the inherited 0x3F, so there is nothing to
    // reset.
    QVERIFY(editor.resetButton() && !editor.resetButton()->isEnabled());
    {
        // The function receives the open dialog. It changes the ticks first and presses Ok last,
        // since Ok closes the dialog that holds the lists.
        ModalAnswer answer([](QWidget* w) {
            auto* lists = w->findChild<QZStBuildOptionWidget*>();
            clickCheck(lists->item(E::UnderDebug));
            clickCheck(lists->item(E::ReportGeneration));
            ModalAnswer::clickButtonText(QStringLiteral("Ok"))(w);
        });
        QTest::mouseClick(editor.editButton(), Qt::LeftButton);
        QVERIFY(answer.answered() && !answer.timedOut());
    }
    // Debug adds 0x100 and the report step takes 0x20 away: 0x3F + 0x100 - 0x20 = 0x11F. With one
    // step missing, the text names the remaining five instead of "All steps".
    QCOMPARE(c->property(QStringLiteral("executionFlag")).toInt(), 0x11F);
    QCOMPARE(editor.lineEdit()->text(), QStringLiteral("Source Compilation+Test Compilation+Program Compilation+Link+Execution+No code insertion+Debug"));
    QVERIFY(editor.resetButton()->isEnabled());
    QTest::mouseClick(editor.resetButton(), Qt::LeftButton);
    // hasProperty() looks at the node's own values only. Resetting removes the local mask rather
    // than storing a copy of the inherited one, so the node follows its parents again.
    QVERIFY(!c->hasProperty(QStringLiteral("executionFlag")));
    QCOMPARE(editor.lineEdit()->text(), QStringLiteral("All steps+No code insertion"));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestQZStBuildOption)
#include "tst_qzstbuildoption.moc"
