// The rule editor over real rule files: the tree in document order, what selecting a rule shows,
// what the controls write into the document, and the warning of a file that cannot be read.

#include "modalanswer.h"
#include "qzstmisraconfeditor.h"
#include "qzstruleitem.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The directory macro is joined to the literals beside it at compile time, so it has to expand to
// a string literal; a variable would not build here.
QString fixture(const QString& name) { return QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/config/fixtures/rules/") + name; }

// Every item depth first as "indent text", with whether all are expanded.
QStringList outline(QTreeWidget* tree, bool* allOpen)
{
    QStringList out;
    *allOpen = true;
    // A std::function, because a lambda declared with auto could not call itself by name inside
    // its own body.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        // One space per level, so B1, three levels below Top, comes out as "   B1 (0)". The indent
        // lets a flat list prove the nesting as well as the order.
        out << QString(depth, QLatin1Char(' ')) + item->text(0);
        *allOpen = *allOpen && item->isExpanded();
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return out;
}

// Matches the whole text at any depth, severity included: once A1 is set to 1, "A1 (5)" finds
// nothing and the result is null. With several equal texts the first match wins.
QTreeWidgetItem* find(QTreeWidget* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

// Looks the rule up afresh in the document at each call, so a check sees what the controls have
// just written. An unknown label gives a null element, whose attributes read as empty strings, so
// a comparison fails instead of crashing.
QDomElement ruleElement(const QZStMisraConfEditor& editor, const QString& label)
{
    const QDomNodeList rules = editor.document().elementsByTagName(QStringLiteral("rule"));
    for (int i = 0; i < rules.count(); ++i)
        if (rules.at(i).toElement().attribute(QStringLiteral("label")) == label)
            return rules.at(i).toElement();
    return QDomElement();
}

} // namespace

// QtTest runs the private slots in the order declared, and a slot ending in _data fills the table
// for the slot of the same name. Each test loads its own editor, so none depends on what another
// one changed.
class TestQZStMisraConfEditor : public QObject
{
    Q_OBJECT
private slots:
    void treeInDocumentOrder();
    void selectingShowsTheRule_data();
    void selectingShowsTheRule();
    void controlsWriteTheDocument();
    void groupsAndOtherNodes();
    void unreadableFile_data();
    void unreadableFile();
};

void TestQZStMisraConfEditor::treeInDocumentOrder()
{
    QZStMisraConfEditor editor;
    editor.setFile(fixture(QStringLiteral("rules.xml")));
    QVERIFY(editor.isLoaded());
    QCOMPARE(editor.fileLabel()->text(), fixture(QStringLiteral("rules.xml")));
    bool allOpen = false;
    // Groups show their bare label, the other items add the severity in brackets. The item "no
    // label (-1)" is the XML comment of the file, which gets a place in the tree like any other
    // node.
    QCOMPARE(outline(editor.ruleList(), &allOpen),
             (QStringList{"Top", " G1", "  A1 (5)", "  G2", "   B1 (0)", "  no label (-1)", "  no label (1)", " G3",
                          " Z9 (2)"}));
    QVERIFY(allOpen);
    QVERIFY(editor.ruleList()->isHeaderHidden());
    QVERIFY(!editor.severityBox()->isEnabled());
    QVERIFY(!editor.repeatBox()->isEnabled());
    QVERIFY(editor.paramField()->isHidden());
    // The type tells the editor's own item class from a plain tree item. The cast is there because
    // QCOMPARE wants the same type on both sides.
    QCOMPARE(find(editor.ruleList(), QStringLiteral("A1 (5)"))->type(), int(QZStRuleItem::Rtti));

    // A second file replaces the tree.
    editor.setFile(fixture(QStringLiteral("rules.xml")));
    // The single top-level item is the root "Top"; a load that appended instead of replacing would
    // leave two.
    QCOMPARE(editor.ruleList()->topLevelItemCount(), 1);
}

void TestQZStMisraConfEditor::selectingShowsTheRule_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("checked"); // -1: none
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("paramShown");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("description");
    // A1 has severity 5 in the file while the last button used here has id 2, so the choice is
    // capped. The tree text still shows the 5.
    QTest::newRow("severity above 2 checks Error") << "A1 (5)" << 2 << false << false << "" << "first rule";
    QTest::newRow("no number, empty param shown") << "B1 (0)" << 0 << false << true << "" << "second rule";
    QTest::newRow("repeat not 0, param") << "no label (1)" << 1 << true << true << "p" << "third";
}

void TestQZStMisraConfEditor::selectingShowsTheRule()
{
    QFETCH(QString, item);
    QFETCH(int, checked);
    QFETCH(bool, repeat);
    QFETCH(bool, paramShown);
    QFETCH(QString, param);
    QFETCH(QString, description);
    QZStMisraConfEditor editor;
    editor.setFile(fixture(QStringLiteral("rules.xml")));
    // isVisible() is true only once the window itself is shown, so the checks on the param field
    // need this. The first test never shows the editor and asks isHidden(), which looks at the
    // widget's own flag.
    editor.show();
    const QByteArray before = editor.toUtf8();
    editor.ruleList()->setCurrentItem(find(editor.ruleList(), item));
    QVERIFY(editor.severityBox()->isEnabled());
    QVERIFY(editor.repeatBox()->isEnabled());
    QCOMPARE(editor.severityGroup()->checkedId(), checked);
    QCOMPARE(editor.repeatBox()->isChecked(), repeat);
    QCOMPARE(editor.paramField()->isVisible(), paramShown);
    QCOMPARE(editor.paramLabel()->isVisible(), paramShown);
    // The text matters only when the field is shown. Otherwise both sides are the same call and
    // the check holds by itself.
    QCOMPARE(editor.paramField()->text(), paramShown ? param : editor.paramField()->text());
    QCOMPARE(editor.description()->text(), description);
    QCOMPARE(editor.toUtf8(), before); // showing writes nothing
}

void TestQZStMisraConfEditor::controlsWriteTheDocument()
{
    QZStMisraConfEditor editor;
    editor.setFile(fixture(QStringLiteral("rules.xml")));
    editor.show();
    // The pointer is kept because the item's text changes with the first click, after which a
    // search for "A1 (5)" would miss it.
    QTreeWidgetItem* a1 = find(editor.ruleList(), QStringLiteral("A1 (5)"));
    editor.ruleList()->setCurrentItem(a1);
    QTest::mouseClick(editor.severityGroup()->button(1), Qt::LeftButton);
    QCOMPARE(ruleElement(editor, "A1").attribute("severity"), QStringLiteral("1"));
    QCOMPARE(a1->text(0), QStringLiteral("A1 (1)"));
    // Two clicks switch the box on and off again. Off is written as "0"; the attribute is not
    // removed.
    QTest::mouseClick(editor.repeatBox(), Qt::LeftButton);
    QCOMPARE(ruleElement(editor, "A1").attribute("repeat"), QStringLiteral("1"));
    QTest::mouseClick(editor.repeatBox(), Qt::LeftButton);
    QCOMPARE(ruleElement(editor, "A1").attribute("repeat"), QStringLiteral("0"));
    QVERIFY(!ruleElement(editor, "A1").hasAttribute("param")); // no field, nothing written

    editor.ruleList()->setCurrentItem(find(editor.ruleList(), QStringLiteral("B1 (0)")));
    // B1 starts with an empty param, so the typed keys make up the whole value.
    QTest::keyClicks(editor.paramField(), QStringLiteral("MAX=3"));
    QCOMPARE(ruleElement(editor, "B1").attribute("param"), QStringLiteral("MAX=3"));

    // The written text keeps every rule and the attribute of our own.
    const QString text = QString::fromUtf8(editor.toUtf8());
    QVERIFY(text.contains(QStringLiteral("cppcheck=\"nullPointer\"")));
    // This counts plain text, not elements: any tag that begins with these letters adds to the
    // number, so keep that in mind when changing the fixture.
    QCOMPARE(text.count(QStringLiteral("<rule")), 4);
    QVERIFY(text.contains(QStringLiteral("<!-- a note -->")));
}

void TestQZStMisraConfEditor::groupsAndOtherNodes()
{
    QZStMisraConfEditor editor;
    editor.setFile(fixture(QStringLiteral("rules.xml")));
    editor.show();
    // Starts on a rule with a param so that the field is visible. Going on to a group then shows
    // that the field is disabled but not hidden, and that the description is emptied.
    editor.ruleList()->setCurrentItem(find(editor.ruleList(), QStringLiteral("no label (1)")));
    QVERIFY(editor.paramField()->isVisible());
    editor.ruleList()->setCurrentItem(find(editor.ruleList(), QStringLiteral("G2")));
    QVERIFY(!editor.severityBox()->isEnabled());
    QVERIFY(!editor.repeatBox()->isEnabled());
    QVERIFY(!editor.paramField()->isEnabled());
    QVERIFY(editor.paramField()->isVisible()); // a group keeps the field's visibility
    QCOMPARE(editor.description()->text(), QString());

    // The comment is a leaf: a severity changes only its text.
    const QByteArray before = editor.toUtf8();
    // An XML comment has no attributes to hold a severity or a repeat, so both clicks must leave
    // the serialised document the same byte for byte.
    QTreeWidgetItem* note = find(editor.ruleList(), QStringLiteral("no label (-1)"));
    editor.ruleList()->setCurrentItem(note);
    QVERIFY(editor.severityBox()->isEnabled());
    QVERIFY(editor.paramField()->isHidden());
    QTest::mouseClick(editor.severityGroup()->button(2), Qt::LeftButton);
    QCOMPARE(note->text(0), QStringLiteral("no label (2)"));
    QTest::mouseClick(editor.repeatBox(), Qt::LeftButton);
    QCOMPARE(editor.toUtf8(), before);
}

void TestQZStMisraConfEditor::unreadableFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << fixture(QStringLiteral("none.xml")) << "at line #0 column #0";
    QTest::newRow("malformed") << fixture(QStringLiteral("malformed.xml")) << "at line #4 column #";
}

void TestQZStMisraConfEditor::unreadableFile()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QZStMisraConfEditor editor;
    // A good file goes first, so that the failed load has a tree and a loaded state to clear.
    editor.setFile(fixture(QStringLiteral("rules.xml")));
    // Has to exist before setFile(), which returns only after the warning box has been closed.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    editor.setFile(file);
    QVERIFY(answer.answered() && !answer.timedOut());
    QVERIFY2(answer.dialogText().startsWith(file + "\n\nUnable to read the configuration rules file :"),
             qPrintable(answer.dialogText()));
    QVERIFY2(answer.dialogText().contains(reason), qPrintable(answer.dialogText()));
    QVERIFY(!editor.isLoaded());
    QCOMPARE(editor.ruleList()->topLevelItemCount(), 0);
    // The file name moves on to the path that failed, although the label above still shows the
    // last file that loaded.
    QCOMPARE(editor.fileName(), file);
    QCOMPARE(editor.fileLabel()->text(), fixture(QStringLiteral("rules.xml"))); // keeps its text
}

// QTEST_MAIN supplies the application object that widgets need. The moc file is included below it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestQZStMisraConfEditor)
#include "tst_qzstmisraconfeditor.moc"
