// The page head, the shared pages used as a user does, the class and method check rows, and a
// screenshot of every page.

#include "qzcommonwizardpages.h"
#include "qzmultipathitem.h"
#include "qzpathitem.h"
#include "qzstaclasstag.h"
#include "qzstamethodtag.h"
#include "qzstcheckchildtestedtagitem.h"
#include "qzstdata.h"
#include "qzstfile.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "screenshot.h"
#include "teststudio.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

class TestQZCommonWizardPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Takes back the host pointer given in initTestCase(), so that QZStData does not go on using
    // `_host` once this object is gone.
    void cleanupTestCase() { QZStData::initialize(nullptr, nullptr); }
    void pageHead_data();
    void pageHead();
    void labelsCheckTheirChoice();
    void infoPrefSetChecked_data();
    void infoPrefSetChecked();
    void modeChoice_data();
    void modeChoice();
    void testNameButtons_data();
    void testNameButtons();
    void javaPage();
    void classAndMethodRows();
    void screenshots();

private:
    TestStudio _host;
};

void TestQZCommonWizardPages::initTestCase()
{
    QZStData::initialize(&_host, nullptr);
}

void TestQZCommonWizardPages::pageHead_data()
{
    QTest::addColumn<QString>("description");
    // The line break and the word wrap checked later belong together: the head has to cope with
    // text over several lines.
    QTest::newRow("with a description") << "Choose the files\nto test.";
    QTest::newRow("without") << "";
}

void TestQZCommonWizardPages::pageHead()
{
    QFETCH(QString, description);
    QZWizardPage page(description, nullptr, "page");
    auto* logo = page.findChild<QLabel*>(QStringLiteral("pixmap"));
    auto* line = page.findChild<QFrame*>(QStringLiteral("line"));
    QVERIFY(logo && line);
    QCOMPARE(logo->pixmap().size(), QSize(150, 90));
    QCOMPARE(logo->width(), 150);
    QCOMPARE(line->frameShape(), QFrame::HLine);
    QCOMPARE(line->height(), 12);
    page.resize(500, 300);
    // Positions are settled only after the page has been shown and its layout has run.
    // QRect::right() is left + width - 1, so on a page 500 wide a logo flush with the edge ends at
    // 499.
    page.show();
    QCoreApplication::processEvents();
    // The logo sits at the top right, the line below the head.
    QCOMPARE(logo->geometry().right(), page.width() - 1);
    QVERIFY(logo->geometry().top() <= 1);
    QVERIFY(line->geometry().top() >= logo->geometry().bottom());
    auto* desc = page.findChild<QLabel*>(QStringLiteral("desc"));
    QCOMPARE(page.descriptionLabel(), desc);
    if (description.isEmpty()) {
        // An empty description creates no label at all. setDesc() then has nothing to write to and
        // must neither fail nor create the label late.
        QVERIFY(!desc);
        page.setDesc(QStringLiteral("ignored"));
        QVERIFY(!page.findChild<QLabel*>(QStringLiteral("desc")));
    } else {
        QVERIFY(desc);
        QVERIFY(desc->wordWrap());
        QCOMPARE(desc->text(), description);
        QVERIFY(desc->geometry().right() < logo->geometry().left());
        page.setDesc(QStringLiteral("Other"));
        QCOMPARE(desc->text(), QStringLiteral("Other"));
    }
}

void TestQZCommonWizardPages::labelsCheckTheirChoice()
{
    QZInfoPrefPage page(QStringLiteral("no units"), QStringLiteral("units"), QStringLiteral("all"),
                        QStringLiteral("Depth"), nullptr, "info");
    page.show();
    QVERIFY(page.unitsButton->isChecked());
    // The ids run 0 for no units, 1 for units and 2 for complete; setChecked() takes the same
    // numbers.
    QCOMPARE(page.buttonGroup->id(page.completeButton), 2);
    QZClickableLabel* complete = nullptr;
    QZClickableLabel* none = nullptr;
    // The labels are told apart by the radio button each one is tied to. Both have to be found
    // before the clicks below make sense.
    for (auto* l : page.findChildren<QZClickableLabel*>()) {
        if (l->radioButton() == page.completeButton)
            complete = l;
        if (l->radioButton() == page.noUnitsButton)
            none = l;
    }
    QVERIFY(complete && none);
    // The label puts its own coloured heading in front of the text passed to the constructor, here
    // "all".
    QCOMPARE(complete->text(), QStringLiteral("<font face=Comic Sans MS color=#001681><b>Complete Analysis </b></font>all"));
    QTest::mouseClick(complete, Qt::LeftButton);
    QVERIFY(page.completeButton->isChecked());
    QVERIFY(!page.unitsButton->isChecked());
    // Another mouse button changes nothing; the label of a disabled choice neither.
    QTest::mouseClick(none, Qt::RightButton);
    QVERIFY(page.completeButton->isChecked());
    page.noUnitsButton->setEnabled(false);
    QTest::mouseClick(none, Qt::LeftButton);
    QVERIFY(page.completeButton->isChecked());
    QVERIFY(!page.noUnitsButton->isChecked());
    // The same click now works, which shows that it was the disabled state that held it back
    // before.
    page.noUnitsButton->setEnabled(true);
    QTest::mouseClick(none, Qt::LeftButton);
    QVERIFY(page.noUnitsButton->isChecked());
    QVERIFY(!page.completeButton->isChecked());
}

void TestQZCommonWizardPages::infoPrefSetChecked_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("checked");
    QTest::newRow("complete") << 2 << 2;
    QTest::newRow("none") << 0 << 0;
    // An id without a button falls back to 1, the units choice. That includes -1, the value
    // QButtonGroup itself uses for "nothing checked".
    QTest::newRow("unknown") << 7 << 1;
    QTest::newRow("negative") << -1 << 1;
}

void TestQZCommonWizardPages::infoPrefSetChecked()
{
    QFETCH(int, id);
    QFETCH(int, checked);
    QZInfoPrefPage page(QString(), QString(), QString(), QString(), nullptr, "info");
    page.setChecked(id);
    QCOMPARE(page.buttonGroup->checkedId(), checked);
    // Listed in id order, so that the position in the list can be compared with the expected id.
    // For id 7 only index 1 may be checked.
    const QList<QRadioButton*> all = {page.noUnitsButton, page.unitsButton, page.completeButton};
    for (int i = 0; i < all.size(); ++i)
        QCOMPARE(all.at(i)->isChecked(), i == checked);
}

void TestQZCommonWizardPages::modeChoice_data()
{
    QTest::addColumn<bool>("nodeCreation");
    QTest::newRow("with node creation") << true;
    QTest::newRow("test mode only") << false;
}

void TestQZCommonWizardPages::modeChoice()
{
    QFETCH(bool, nodeCreation);
    QZModeChoicePage page(QStringLiteral("typical"), QStringLiteral("expert"), QStringLiteral("Modes"), nullptr,
                          "modes", nodeCreation, QStringLiteral("one node"), QStringLiteral("a node each"));
    page.show();
    QVERIFY(page.typicalButton->isChecked());
    QCOMPARE(page.typicalButton->iconSize(), QSize(80, 80));
    QVERIFY(!page.typicalButton->icon().isNull());
    // Without node creation the second pair of buttons and its labels are null pointers, so code
    // using the page has to test them first.
    QCOMPARE(bool(page.singleButton), nodeCreation);
    QCOMPARE(bool(page.multipleButton), nodeCreation);
    QCOMPARE(bool(page.singleLabel), nodeCreation);
    QCOMPARE(bool(page.multipleLabel), nodeCreation);
    // Counts the buttons really on the page, two per choice, so a button created but not reachable
    // through a member would show up too.
    QCOMPARE(page.findChildren<QRadioButton*>().size(), nodeCreation ? 4 : 2);
    if (!nodeCreation)
        return;
    QVERIFY(page.singleButton->isChecked());
    // The click goes to the label, which passes it on to its radio button as on the page above.
    QTest::mouseClick(page.multipleLabel, Qt::LeftButton);
    QVERIFY(page.multipleButton->isChecked());
    QVERIFY(!page.singleButton->isChecked());
    // The two choices are separate groups.
    QTest::mouseClick(page.expertButton, Qt::LeftButton);
    QVERIFY(page.expertButton->isChecked());
    // In a shared group, checking the expert button would have unchecked this one.
    QVERIFY(page.multipleButton->isChecked());
    QVERIFY(!page.typicalButton->isChecked());
}

void TestQZCommonWizardPages::testNameButtons_data()
{
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<bool>("settings");
    QTest::newRow("all") << true << true;
    QTest::newRow("settings only") << false << true;
    QTest::newRow("advanced only") << true << false;
    QTest::newRow("none") << false << false;
}

void TestQZCommonWizardPages::testNameButtons()
{
    QFETCH(bool, advanced);
    QFETCH(bool, settings);
    QZTestNamePage page(QStringLiteral("Test2"), QStringLiteral("Name"), advanced, settings, nullptr, "name");
    QCOMPARE(page.nameEdit->text(), QStringLiteral("Test2"));
    QCOMPARE(bool(page.advancedButton), advanced);
    QCOMPARE(bool(page.testSettingsButton), settings);
    QCOMPARE(bool(page.projectSettingsButton), settings);
    if (advanced)
        QCOMPARE(page.advancedButton->text(), QStringLiteral("Advanced Options..."));
    if (settings)
        QCOMPARE(page.projectSettingsButton->text(), QStringLiteral("Project Settings..."));
    // One button for the advanced options and two for the settings: 1 + 2 = 3 for "all", 2 for
    // "settings only", 1 for "advanced only" and 0 for "none".
    QCOMPARE(page.findChildren<QPushButton*>().size(), int(advanced) + 2 * int(settings));
    // The cursor starts behind the preset name with nothing selected, so typing extends "Test2"
    // instead of replacing it.
    QTest::keyClicks(page.nameEdit, QStringLiteral("x"));
    QCOMPARE(page.nameEdit->text(), QStringLiteral("Test2x"));
}

void TestQZCommonWizardPages::javaPage()
{
    QZSettingsJavaPage page(QStringLiteral("Java"), nullptr, "java");
    page.show();
    QVERIFY(!page.modified);
    QVERIFY(!page.buildJar->isChecked());
    QVERIFY(!page.manifestFile->isEnabled());
    QVERIFY(!page.jarDirectories->isEnabled());
    QVERIFY(page.mainClass->isEditable());
    // A check box reacts only over its indicator and text. The click goes near the left edge, at
    // half height, because the centre of a box stretched by the layout may lie outside that area.
    QTest::mouseClick(page.buildJar, Qt::LeftButton, {}, QPoint(6, page.buildJar->height() / 2));
    QVERIFY(page.buildJar->isChecked());
    QVERIFY(page.manifestFile->isEnabled());
    QVERIFY(page.jarDirectories->isEnabled());
    QVERIFY(page.modified);
    QTest::mouseClick(page.buildJar, Qt::LeftButton, {}, QPoint(6, page.buildJar->height() / 2));
    QVERIFY(!page.manifestFile->isEnabled());
    QVERIFY(!page.jarDirectories->isEnabled());

    // Any edit sets the flag: typing a class path.
    page.modified = false;
    // Typed as a user would; the flag was reset just before, so this edit alone has to set it.
    QTest::keyClicks(page.classPath->lineEdit(), QStringLiteral("lib/a.jar"));
    QVERIFY(page.modified);

    // clear() empties the texts and keeps the box and the flag.
    QTest::mouseClick(page.buildJar, Qt::LeftButton, {}, QPoint(6, page.buildJar->height() / 2));
    // Fills the other fields; the class path still holds the "lib/a.jar" typed above. With all
    // four holding something, the checks after clear() cannot pass by accident.
    page.mainClass->addItems({QStringLiteral("p.Main"), QStringLiteral("p.Other")});
    page.manifestFile->setPath(QStringLiteral("MANIFEST.MF"));
    page.jarDirectories->setPaths({QStringLiteral("classes")});
    // Reset after the fields are filled, as that may set the flag. The last check then tells what
    // clear() itself does to it.
    page.modified = false;
    page.clear();
    QCOMPARE(page.mainClass->count(), 0);
    QVERIFY(page.classPath->paths().isEmpty());
    QVERIFY(page.manifestFile->lineEdit()->text().isEmpty());
    QVERIFY(page.jarDirectories->paths().isEmpty());
    QVERIFY(page.buildJar->isChecked());
    QVERIFY(page.manifestFile->isEnabled());
    QVERIFY(!page.modified);
}

void TestQZCommonWizardPages::classAndMethodRows()
{
    QTemporaryDir dir;
    QZStProject project;
    project.create(dir.filePath(QStringLiteral("P.gvp")));
    const QString source = dir.filePath(QStringLiteral("a.h"));
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("class A {};\n");
    // Closed first, so that the text is on disk before the project adds the file.
    f.close();
    QZStFile* file = project.rootFolder()->addFile(source, true);
    QVERIFY(file);
    // The tags are built by hand under the file's node rather than read from the source, so the
    // test controls their names, qualifiers and nesting.
    auto* a = new QZStAClassTag(QStringLiteral("A"), source, 1, file, nullptr);
    QList<QZStAMethodTag*> methods;
    for (const char* name : {"m1", "m2", "m3"}) {
        auto* m = new QZStAMethodTag(QString::fromLatin1(name), QStringLiteral("A"), source, 2, a, nullptr);
        m->setQualifier(0x81);
        methods << m;
    }
    // Neither a method that is not its own (0x20) nor a nested class is directly testable.
    auto* inherited = new QZStAMethodTag(QStringLiteral("base"), QStringLiteral("A"), source, 5, a, nullptr);
    // 0xA1 is 0x81 with the 0x20 bit added. The inherited method differs from the others in that
    // bit alone, so the bit is what keeps it out of the rows.
    inherited->setQualifier(0xA1);
    new QZStAClassTag(QStringLiteral("Inner"), source, 6, a, nullptr);

    QTreeWidget view;
    auto* top = new QZStCheckChildTestedTagItem(&view, a, false);
    top->buildChilds(false);
    QCOMPARE(top->rtti(), 1111);
    // The class has five children, three own methods, the inherited one and the nested class, and
    // only the first three get a row.
    QCOMPARE(top->childCount(), 3);
    // The rows of m1, m2, m3, in the tag's child order.
    QList<QZStCheckChildTestedTagItem*> rows;
    for (int i = 0; i < 3; ++i) {
        // Tree items are not QObjects, so the cast has to be dynamic_cast; the tags are, and take
        // qobject_cast.
        auto* row = dynamic_cast<QZStCheckChildTestedTagItem*>(top->child(i));
        QVERIFY(row);
        QVERIFY(!row->isOn());
        QVERIFY(methods.contains(qobject_cast<QZStAMethodTag*>(row->tag)));
        rows << row;
    }
    // Walks the tag's children and moves to the next row only at one of the three methods, so the
    // skipped children do not shift the comparison.
    int index = 0;
    for (QZStData* c = a->firstChild(); c; c = c->nextSibling())
        if (methods.contains(qobject_cast<QZStAMethodTag*>(c)))
            QCOMPARE(rows.at(index++)->tag, c);
    // From here on rows.at(0) is m1, rows.at(1) is m2 and rows.at(2) is m3, whatever order the tag
    // keeps its children in.
    std::sort(rows.begin(), rows.end(), [&](QZStCheckChildTestedTagItem* x, QZStCheckChildTestedTagItem* y) {
        return methods.indexOf(qobject_cast<QZStAMethodTag*>(x->tag)) < methods.indexOf(qobject_cast<QZStAMethodTag*>(y->tag));
    });
    view.show();
    view.expandAll();
    view.setFocus();
    // The key acts on the current item, so the row is made current first. This takes the user's
    // way through the view, not the row's setOn().
    auto space = [&](QTreeWidgetItem* item) {
        view.setCurrentItem(item);
        QTest::keyClick(&view, Qt::Key_Space);
    };
    // The rows that would be tested: checked and a unit as well. Both conditions are needed, since
    // a method covered by its class is checked but no unit, and a class can be a unit while
    // unchecked.
    auto units = [&] {
        QStringList chosen;
        for (QTreeWidgetItemIterator it(&view); *it; ++it) {
            auto* row = dynamic_cast<QZStCheckChildTestedTagItem*>(*it);
            if (row->isOn() && row->isUnitUnderTest())
                chosen << row->text(0);
        }
        return chosen;
    };
    // The class, then m1, m2, m3: x checked, - not.
    auto states = [&] {
        QString s;
        for (QTreeWidgetItem* it : QList<QTreeWidgetItem*>{top, rows.at(0), rows.at(1), rows.at(2)})
            s += it->checkState(0) == Qt::Checked ? QLatin1Char('x') : QLatin1Char('-');
        return s;
    };
    // Checking the class checks its methods: the class is one unit.
    space(top);
    QCOMPARE(states(), QStringLiteral("xxxx"));
    QVERIFY(top->isUnitUnderTest());
    // All four rows are checked, yet the methods do not count on their own while the class covers
    // them.
    QCOMPARE(units(), QStringList{top->text(0)});
    // Unchecking a method leaves the class checked: the checked methods are the units.
    space(rows.at(0));
    QCOMPARE(states(), QStringLiteral("x-xx"));
    QVERIFY(!top->isUnitUnderTest());
    QVERIFY(rows.at(1)->isUnitUnderTest());
    QStringList expected{rows.at(1)->text(0), rows.at(2)->text(0)};
    QStringList chosen = units();
    // units() follows the order of the tree and `expected` that of the method names, so both are
    // sorted before they are compared.
    expected.sort();
    chosen.sort();
    QCOMPARE(chosen, expected);
    // Unchecking the class unchecks all; checking a method then checks the class only.
    space(top);
    QCOMPARE(states(), QStringLiteral("----"));
    // With no method singled out the class is the unit again, even though it is not checked.
    QVERIFY(top->isUnitUnderTest());
    space(rows.at(1));
    // Checking m2 pulls its class along but leaves m1 and m3 alone, and m2 remains the only unit.
    QCOMPARE(states(), QStringLiteral("x-x-"));
    QCOMPARE(units(), QStringList{rows.at(1)->text(0)});
    // Through the row's own operation, the same.
    rows.at(1)->setOn(false);
    // Switching off the last checked method does not switch off the class, which goes back to
    // being tested as a whole.
    QCOMPARE(states(), QStringLiteral("x---"));
    QVERIFY(top->isUnitUnderTest());
    // The class is already on at this point, yet setOn(true) must still reach the methods: "x---"
    // becomes "xxxx".
    top->setOn(true);
    QCOMPARE(states(), QStringLiteral("xxxx"));
}

void TestQZCommonWizardPages::screenshots()
{
    // The pages are made without a parent, so nothing else deletes them; the list keeps them for
    // qDeleteAll() at the end.
    QList<QWidget*> pages;
    auto* info = new QZInfoPrefPage(QStringLiteral("Only the files are listed."),
                                    QStringLiteral("Units are listed without their metrics."),
                                    QStringLiteral("Units are listed with their static metrics."),
                                    QStringLiteral("How deep should the files be analysed?"), nullptr, "info");
    auto* modes = new QZModeChoicePage(QStringLiteral("The generated test follows the usual settings."),
                                       QStringLiteral("Every setting of the test can be changed."),
                                       QStringLiteral("Choose the modes of the test."), nullptr, "modes", true,
                                       QStringLiteral("One test node for all the units."),
                                       QStringLiteral("One test node per unit."));
    auto* name = new QZTestNamePage(QStringLiteral("Test"), QStringLiteral("Enter the name of the test node."), true,
                                    true, nullptr, "name");
    auto* summary = new QZSummaryPage(QStringLiteral("Summary of the test."), true, nullptr, "summary");
    summary->summaryText->setHtml(QStringLiteral("<font face=Comic Sans MS color=#001681><b>Test</b></font><br>calc.c"));
    auto* result = new QZGenerationResultPage(QStringLiteral("Generation of the test scripts."), nullptr, "result");
    result->statusText->setText(QStringLiteral("Generation done."));
    result->logText->setPlainText(QStringLiteral("StartUnitTesting.pl calc.c\nok"));
    auto* java = new QZSettingsJavaPage(QStringLiteral("Java settings of the test."), nullptr, "java");
    pages << info << modes << name << summary << result << java;
    for (QWidget* page : pages) {
        // The object name given to each constructor becomes part of the picture's name,
        // "page-info" for the first, so the names have to differ.
        const QImage shot = saveScreenshot(page, QStringLiteral("page-") + page->objectName(), QSize(520, 420));
        QVERIFY2(!shot.isNull(), qPrintable(page->objectName()));
    }
    qDeleteAll(pages);
}

// Provides main() with the application object that widgets need. The test class is declared in
// this source file, so its moc output is included after it.
QTEST_MAIN(TestQZCommonWizardPages)
#include "tst_qzcommonwizardpages.moc"
