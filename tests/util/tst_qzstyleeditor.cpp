// Styles in their resource form, and the style editor used with mouse and keyboard.

#include "qzstyleeditor.h"

#include "modalanswer.h"
#include "peripheralwidgets.h"
#include "qzcolorbutton.h"
#include "qzres.h"
#include "qzspinbox.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>
#include <vector>

namespace {

// The name becomes the tag of the resource group, while the label is the text shown in the
// editor's list.
QZStyle makeStyle(const QString& name, const QString& label, const QFont& font, const QColor& fg,
                  const QColor& bg)
{
    QZStyle s;
    s.name = name;
    s.label = label;
    s.font = font;
    s.foreground = fg;
    s.background = bg;
    return s;
}

// Takes the first installed family so that the editor's font box has an entry for it; the literal
// name is used only when the database lists no families.
QFont font(int points, bool bold = false, bool italic = false, bool underline = false)
{
    QFont f(QFontDatabase::families().value(0, QStringLiteral("Sans Serif")), points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// Reads resource text from a file and returns its first node.
std::unique_ptr<QZRes> readResources(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("styles.res"));
    QFile f(path);
    // A failed open or a short write gives null, which the callers catch with QVERIFY(res) before
    // using the node.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return nullptr;
    // Closing flushes the buffered text; without it the reader, which opens the file by name,
    // could find it empty or cut short.
    f.close();
    return std::unique_ptr<QZRes>(QZRes::read(QFile::encodeName(path).constData(), false));
}

// An editor holding styles labelled b, a and c, shown.
struct Editor
{
    Editor()
    {
        // The order b, a, c is deliberately not the sorted one. List rows 0, 1 and 2 therefore
        // stand for styles[1], styles[0] and styles[2], which the tests rely on when they pair a
        // row with a style.
        styles = {makeStyle("s_b", "b", font(12), Qt::blue, Qt::white),
                  makeStyle("s_a", "a", font(10, true, false, true), QColor(200, 0, 0), QColor(255, 255, 200)),
                  makeStyle("s_c", "c", font(14, false, true), Qt::black, Qt::lightGray)};
        editor.resize(560, 380);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            return;
        // Runs only once the window is exposed; after a timeout the constructor has already
        // returned and the list stays empty. The editor gets pointers to the vector's elements, so
        // the vector must not grow or be reassigned afterwards.
        editor.setStyles({&styles[0], &styles[1], &styles[2]});
    }

    // Finds a child by object name and type, and gives null if either differs, so renaming a
    // widget in the editor breaks these accessors at run time and not at compile time.
    template <class T>
    T* child(const char* name) { return editor.findChild<T*>(QLatin1String(name)); }
    QListWidget* list() { return child<QListWidget>("ListBox5"); }
    QCheckBox* box(const char* name) { return child<QCheckBox>(name); }
    QZSpinBox* size() { return child<QZSpinBox>("FontSize"); }
    QLineEdit* sample() { return child<QLineEdit>("LineEdit"); }
    QComboBox* fonts() { return child<QComboBox>("FontBox"); }
    QZColorButton* fore() { return child<QZColorButton>("PushButtonFore"); }
    QZColorButton* back() { return child<QZColorButton>("PushButtonBack"); }

    // The row is a position in the sorted list, not an index into styles, and it must exist
    // because item(row) is dereferenced. The click goes to the viewport, whose coordinates
    // visualItemRect() uses.
    void clickRow(int row)
    {
        QListWidget* l = list();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }

    // Not a QList: the editor keeps pointers into it, which a detach would leave behind.
    std::vector<QZStyle> styles;
    // Declared after styles so that it is destroyed first, while the style pointers it holds are
    // still valid.
    QZStyleEditor editor;
};

} // namespace

class TestQZStyleEditor : public QObject
{
    Q_OBJECT
private slots:
    void resourceRoundTrip_data();
    void resourceRoundTrip();
    void throughAResourceFile();
    void oldFontFormatReadsBold();
    void fromResourcesSkipsWhatItDoesNotKnow();
    void familyLabel_data();
    void familyLabel();
    void newEditor();
    void listsSortedAndSelectsFirst();
    void equalLabels();
    void selectingDoesNotModify();
    void editingAttributes();
    void editingSize();
    void editingFamily();
    void editingColours();
};

void TestQZStyleEditor::resourceRoundTrip_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QColor>("fg");
    QTest::addColumn<QColor>("bg");
    QTest::newRow("plain") << font(10) << QColor(1, 2, 3) << QColor(250, 251, 252);
    QTest::newRow("bold italic underline") << font(13, true, true, true) << QColor(Qt::red) << QColor(Qt::black);
    QFont px = font(10);
    // Setting a pixel size turns the point size into -1, so this row fails if the resource form
    // carries only points.
    px.setPixelSize(17);
    QTest::newRow("pixel size") << px << QColor(0, 0, 0) << QColor(255, 255, 255);
}

void TestQZStyleEditor::resourceRoundTrip()
{
    // This local hides the font() helper for the rest of the function.
    QFETCH(QFont, font);
    QFETCH(QColor, fg);
    QFETCH(QColor, bg);
    // The quotes in the label pass through nodes in memory only; no resource text is written in
    // this test.
    const QZStyle style = makeStyle("keyword", "Key words \"and\" more", font, fg, bg);
    std::unique_ptr<QZResGroup> group(style.toResources());
    QCOMPARE(QByteArray(group->tag()), QByteArray("keyword"));
    QCOMPARE(group->count(), 4);
    // The children have a fixed order as well as fixed tags and types: label, font, foreground,
    // background. Adding or moving an entry in toResources() has to be matched here and in the
    // count above.
    QVERIFY(group->child()->isTagType("label", QZRes::String));
    QVERIFY(group->child()->next()->isTagType("font", QZRes::String));
    QVERIFY(group->child()->next()->next()->isTagType("foreground", QZRes::RGB));
    QVERIFY(group->child()->next()->next()->next()->isTagType("background", QZRes::RGB));

    QZStyle back;
    // Starts from a default style, so each value compared below must have come from the group, the
    // name from its tag.
    back.fromResources(group.get());
    QCOMPARE(back.name, style.name);
    QCOMPARE(back.label, style.label);
    QCOMPARE(back.font, style.font);
    QCOMPARE(back.font.bold(), font.bold());
    // rgb() compares the 8-bit channels only, which is the precision checked for colours in this
    // round trip.
    QCOMPARE(back.foreground.rgb(), fg.rgb());
    QCOMPARE(back.background.rgb(), bg.rgb());
}

void TestQZStyleEditor::throughAResourceFile()
{
    // Written as resource text and read back by the resource reader.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("styles.res"));
    QZStyle comment = makeStyle("comment", "Comments", font(11, false, true), QColor(0, 128, 0), QColor(Qt::white));
    QZStyle string = makeStyle("string", "Strings", font(9, true), QColor(160, 0, 160), QColor(240, 240, 240));
    {
        std::unique_ptr<QZResGroup> a(comment.toResources());
        QZResGroup* b = string.toResources();
        // Linking b behind a makes one chain, so a single writeChain() call starting at a writes
        // both groups in this order.
        a->setNext(b);
        std::ofstream os(QFile::encodeName(path).constData());
        // The stream goes out of scope at the closing brace, which flushes and closes the file
        // before it is read back below.
        QZRes::writeChain(os, a.get());
    }
    std::unique_ptr<QZRes> read(QZRes::read(QFile::encodeName(path).constData(), false));
    QVERIFY(read);
    QZStyle c;
    QZStyle s;
    c.fromResources(read.get());
    // The second group is reached through next(), so this also checks that the reader keeps the
    // order in which the groups were written.
    s.fromResources(read->next());
    QCOMPARE(c.name, QStringLiteral("comment"));
    QCOMPARE(c.label, comment.label);
    QCOMPARE(c.font, comment.font);
    QCOMPARE(c.foreground, comment.foreground);
    QCOMPARE(s.name, QStringLiteral("string"));
    QVERIFY(s.font.bold());
    QCOMPARE(s.background, string.background);
}

void TestQZStyleEditor::oldFontFormatReadsBold()
{
    // The ten-field font text of older files gives the weight on the old 0..99 scale.
    QTemporaryDir dir;
    // Traced through the checks below: the family is Courier, the size 12 points, the fifth field
    // 75 has to become QFont::Bold, and the 1 after it gives italic.
    const auto res = readResources(dir, "keyword = {\n"
                                        "  label = \"Key words\";\n"
                                        "  font = \"Courier,12,-1,5,75,1,0,0,0,0\";\n"
                                        "  foreground = rgb( 0, 0, 255 );\n"
                                        "  background = rgb( 255, 255, 255 );\n"
                                        "}\n");
    QVERIFY(res);
    QZStyle style;
    style.fromResources(res.get());
    QCOMPARE(style.name, QStringLiteral("keyword"));
    QCOMPARE(style.font.family(), QStringLiteral("Courier"));
    QCOMPARE(style.font.pointSize(), 12);
    QVERIFY(style.font.bold());
    // Taken over unconverted, 75 would lie below QFont::Thin, which is 100 on the present scale,
    // and the text would not count as bold at all.
    QCOMPARE(style.font.weight(), QFont::Bold);
    QVERIFY(style.font.italic());
    QCOMPARE(style.foreground, QColor(0, 0, 255));

    // The editor shows it bold.
    Editor e;
    style.label = QStringLiteral("0 first");
    // Replaces the three styles of the fixture, so this one is the only row and is selected at
    // once, which fills the check boxes. The style is declared before the editor and so outlives
    // it.
    e.editor.setStyles({&style});
    QVERIFY(e.box("Bold")->isChecked());
    QVERIFY(e.box("Italic")->isChecked());
}

void TestQZStyleEditor::fromResourcesSkipsWhatItDoesNotKnow()
{
    QTemporaryDir dir;
    // Each entry tries one case: label and foreground have the wrong type, background is good,
    // extra is an unknown tag, font is absent, and the second top-level node is no group at all.
    const auto res = readResources(dir, "keyword = {\n"
                                        "  label = 12;\n"
                                        "  foreground = \"red\";\n"
                                        "  background = rgb( 1, 2, 3 );\n"
                                        "  extra = rgb( 9, 9, 9 );\n"
                                        "}\n"
                                        "notagroup = \"x\";\n");
    QVERIFY(res);
    // Filled with values that differ from those in the text, so that a skipped entry can be seen
    // as an old value left in place.
    QZStyle style = makeStyle("old", "Old", font(10), QColor(10, 20, 30), QColor(40, 50, 60));
    style.fromResources(res.get());
    // The name is taken from the tag even though some entries inside the group are unusable; one
    // bad entry does not reject the whole group.
    QCOMPARE(style.name, QStringLiteral("keyword"));
    QCOMPARE(style.label, QStringLiteral("Old"));
    QCOMPARE(style.foreground, QColor(10, 20, 30));
    QCOMPARE(style.background, QColor(1, 2, 3));
    QCOMPARE(style.font, font(10));

    QZStyle untouched = makeStyle("n", "N", font(10), Qt::red, Qt::blue);
    // Neither a node that is not a group nor a null pointer may change the style. For a real group
    // the name would have been replaced by the tag.
    untouched.fromResources(res->next());
    untouched.fromResources(nullptr);
    QCOMPARE(untouched.name, QStringLiteral("n"));
}

void TestQZStyleEditor::familyLabel_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("label");
    QTest::newRow("plain") << "helvetica" << "Helvetica";
    QTest::newRow("foundry") << "adobe-helvetica" << "Helvetica [adobe]";
    // Only the first dash separates: "b&h" moves into the brackets, and "lucida-typewriter" keeps
    // its own dash and gets a capital first letter.
    QTest::newRow("two dashes") << "b&h-lucida-typewriter" << "Lucida-typewriter [b&h]";
    QTest::newRow("already capital") << "DejaVu Sans" << "DejaVu Sans";
    // There is no first letter to raise here, so an empty family has to come back empty.
    QTest::newRow("empty") << "" << "";
}

void TestQZStyleEditor::familyLabel()
{
    QFETCH(QString, family);
    QFETCH(QString, label);
    QCOMPARE(QZStyleEditor::familyLabel(family), label);
}

void TestQZStyleEditor::newEditor()
{
    QZStyleEditor editor;
    QComboBox* fonts = editor.findChild<QComboBox*>(QStringLiteral("FontBox"));
    QVERIFY(fonts);
    // One entry per family, none merged or left out. editingFamily() depends on this when it uses
    // a combo box index as an index into families().
    QCOMPARE(fonts->count(), QFontDatabase::families().size());
    QVERIFY(!fonts->isEditable());
    QCOMPARE(editor.findChild<QLineEdit*>(QStringLiteral("LineEdit"))->text(),
             QStringLiteral("-- This is an example --"));
    QVERIFY(editor.findChild<QZSpinBox*>(QStringLiteral("FontSize")));
    for (const char* name : {"TextLabel1_4", "fontGroup", "ColorBox_2", "ButtonGroup1_2", "Bold",
                             "Italic", "Underline", "PushButtonFore", "PushButtonBack"})
        QVERIFY2(editor.findChild<QWidget*>(QLatin1String(name)), name);

    // Attached before setStyles(), so a signal sent while the empty list is being set would be
    // counted too.
    QSignalSpy modified(&editor, &QZStyleEditor::modified);
    editor.setStyles({});
    QCOMPARE(editor.findChild<QListWidget*>(QStringLiteral("ListBox5"))->count(), 0);
    QCOMPARE(editor.currentStyle(), nullptr);
    QVERIFY(!editor.findChild<QCheckBox*>(QStringLiteral("Bold"))->isEnabled());
    // Clicking a disabled box does nothing.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCheckBox* bold = editor.findChild<QCheckBox*>(QStringLiteral("Bold"));
    // A check box reacts only around its indicator and text, so the click goes near the left edge;
    // the centre of a wide box could miss. The height is read after show(), when the layout has
    // set it.
    QTest::mouseClick(bold, Qt::LeftButton, {}, QPoint(5, bold->height() / 2));
    QCOMPARE(modified.count(), 0);
}

void TestQZStyleEditor::listsSortedAndSelectsFirst()
{
    Editor e;
    QListWidget* list = e.list();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("a"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("b"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("c"));
    // The unchecked cast relies on the list holding only QZStyleListBoxItem objects. Comparing
    // addresses shows that the editor works on the caller's styles and not on copies.
    QCOMPARE(static_cast<QZStyleListBoxItem*>(list->item(0))->style(), &e.styles[1]);
    // No row was clicked: setStyles() itself selects the first row of the sorted list, which is
    // label "a".
    QCOMPARE(e.editor.currentStyle(), &e.styles[1]);
    QCOMPARE(e.editor.styles().size(), 3);

    // The widgets show style a.
    QVERIFY(e.box("Bold")->isChecked());
    QVERIFY(!e.box("Italic")->isChecked());
    QVERIFY(e.box("Underline")->isChecked());
    QCOMPARE(e.size()->value(), 10);
    QCOMPARE(e.fore()->color(), QColor(200, 0, 0));
    QCOMPARE(e.back()->color(), QColor(255, 255, 200));
    // The colour group is named explicitly so that the result does not depend on whether the
    // window is active during the run.
    QCOMPARE(e.sample()->palette().color(QPalette::Active, QPalette::Text), QColor(200, 0, 0));
    QCOMPARE(e.sample()->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 200));
    QCOMPARE(e.sample()->font(), e.styles[1].font);
    // The box shows the label made by familyLabel(), not the raw family name, so the two must not
    // be compared directly.
    QCOMPARE(e.fonts()->currentText(), QZStyleEditor::familyLabel(e.styles[1].font.family()));
    QVERIFY(e.sample()->isEnabled());
    savePicture(&e.editor, QStringLiteral("qzstyleeditor"));
}

// Two styles with the same label still give two rows, but both rows lead to the style passed last,
// so the first cannot be reached through the list. Labels have to differ if every style is to be
// editable.
void TestQZStyleEditor::equalLabels()
{
    QZStyle first = makeStyle("one", "same", font(10), Qt::red, Qt::white);
    QZStyle second = makeStyle("two", "same", font(12), Qt::blue, Qt::white);
    QZStyleEditor editor;
    editor.setStyles({&first, &second});
    QListWidget* list = editor.findChild<QListWidget*>(QStringLiteral("ListBox5"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(static_cast<QZStyleListBoxItem*>(list->item(0))->style(), &second);
    QCOMPARE(static_cast<QZStyleListBoxItem*>(list->item(1))->style(), &second);

    // A new list replaces the old one; an empty one leaves nothing selected.
    editor.setStyles({&first});
    QCOMPARE(list->count(), 1);
    QCOMPARE(editor.currentStyle(), &first);
    editor.setStyles({});
    QCOMPARE(editor.currentStyle(), nullptr);
    QVERIFY(!editor.findChild<QCheckBox*>(QStringLiteral("Bold"))->isEnabled());
}

void TestQZStyleEditor::selectingDoesNotModify()
{
    Editor e;
    QSignalSpy modified(&e.editor, &QZStyleEditor::modified);
    // Copies the values, since the editor writes straight into e.styles and there would otherwise
    // be nothing to compare with.
    const std::vector<QZStyle> before = e.styles;
    e.clickRow(2);
    QCOMPARE(e.editor.currentStyle(), &e.styles[2]);
    QVERIFY(e.box("Italic")->isChecked());
    QVERIFY(!e.box("Bold")->isChecked());
    QCOMPARE(e.size()->value(), 14);
    // Going from c to a to b changes the check boxes, the size and the colours each time. Those
    // changes come from filling the widgets and must not be taken for edits by the user.
    e.clickRow(0);
    e.clickRow(1);
    QCOMPARE(modified.count(), 0);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(e.styles[i].font, before[i].font);
        QCOMPARE(e.styles[i].foreground, before[i].foreground);
    }
}

void TestQZStyleEditor::editingAttributes()
{
    Editor e;
    e.clickRow(1);  // b: normal weight, 12 points
    // Row 1 is the second label in sorted order, "b", which is element 0 of the vector.
    QZStyle* b = &e.styles[0];
    QCOMPARE(e.editor.currentStyle(), b);
    // Created after the row click so that the counts below cover the edits alone.
    QSignalSpy modified(&e.editor, &QZStyleEditor::modified);

    QCheckBox* bold = e.box("Bold");
    QTest::mouseClick(bold, Qt::LeftButton, {}, QPoint(5, bold->height() / 2));
    QCOMPARE(modified.count(), 1);
    // The signal carries the address of the edited style, so a receiver can tell which of the
    // caller's objects changed.
    QCOMPARE(modified.at(0).at(0).value<QZStyle*>(), b);
    QCOMPARE(b->font.weight(), QFont::Bold);
    QVERIFY(e.sample()->font().bold());

    QCheckBox* italic = e.box("Italic");
    QTest::mouseClick(italic, Qt::LeftButton, {}, QPoint(5, italic->height() / 2));
    QCheckBox* underline = e.box("Underline");
    QTest::mouseClick(underline, Qt::LeftButton, {}, QPoint(5, underline->height() / 2));
    // The count is a running total: bold, italic and underline have sent one signal each.
    QCOMPARE(modified.count(), 3);
    QVERIFY(b->font.italic());
    QVERIFY(b->font.underline());

    QTest::mouseClick(bold, Qt::LeftButton, {}, QPoint(5, bold->height() / 2));
    // Clearing the box gives exactly the normal weight, and the other two attributes need no
    // further click to stay as they are.
    QCOMPARE(b->font.weight(), QFont::Normal);
    QCOMPARE(modified.count(), 4);
    // The other styles are untouched.
    QVERIFY(!e.styles[2].font.underline());
}

void TestQZStyleEditor::editingSize()
{
    Editor e;
    QZStyle* a = &e.styles[1];  // 10 points
    QSignalSpy modified(&e.editor, &QZStyleEditor::modified);
    QZSpinBox* size = e.size();
    const QList<int> sizes = size->list();
    // The box steps through its own list of sizes and not by one. With 8, 10, 12 in the list, for
    // example, Up from 10 has to give 12. The size 10 must be in the list with another entry after
    // it for this lookup to work.
    const int next = sizes.at(sizes.indexOf(10) + 1);
    size->setFocus();
    QTest::keyClick(size, Qt::Key_Up);
    QCOMPARE(size->value(), next);
    QCOMPARE(a->font.pointSize(), next);
    // One key press is one edit: the style, the sample and the signal all follow from it without
    // the editor being left or confirmed.
    QCOMPARE(modified.count(), 1);
    QCOMPARE(e.sample()->font().pointSize(), next);

    // A style without a point size shows its pixel size.
    QZStyle px = makeStyle("px", "0 pixels", font(10), Qt::black, Qt::white);
    // The point size is now -1, so the value 13 expected below can only come from the pixel size.
    px.font.setPixelSize(13);
    e.editor.setStyles({&px});
    QCOMPARE(size->value(), 13);
}

void TestQZStyleEditor::editingFamily()
{
    Editor e;
    QComboBox* fonts = e.fonts();
    if (fonts->count() < 2)
        QSKIP("needs two font families");
    QZStyle* a = &e.styles[1];  // bold, underlined, 10 points
    QSignalSpy modified(&e.editor, &QZStyleEditor::modified);
    const int from = fonts->currentIndex();
    fonts->setFocus();
    // Moves down, or up when the last family is current, so the index changes wherever the first
    // style's family happens to stand.
    QTest::keyClick(fonts, from + 1 < fonts->count() ? Qt::Key_Down : Qt::Key_Up);
    const int to = fonts->currentIndex();
    QVERIFY(to != from);
    QCOMPARE(modified.count(), 1);
    // The style receives the raw family name from the database and not the label shown in the box;
    // the combo box index links the two.
    QCOMPARE(a->font.family(), QFontDatabase::families().at(to));
    // A change of family must keep the rest of the font: the size matches the size box, bold and
    // underline stay on, and italic stays off.
    QCOMPARE(a->font.pointSize(), e.size()->cursorValue());
    QVERIFY(a->font.bold());
    QVERIFY(a->font.underline());
    QVERIFY(!a->font.italic());
}

void TestQZStyleEditor::editingColours()
{
    Editor e;
    QZStyle* a = &e.styles[1];
    QSignalSpy modified(&e.editor, &QZStyleEditor::modified);
    // Returns a handler that sets the colour and accepts, but only if the modal widget is a
    // QColorDialog; any other widget is left alone. The colour is set before accept() because
    // accepting takes the current one as the result.
    auto pick = [](const QColor& c) {
        return [c](QWidget* w) {
            if (auto* d = qobject_cast<QColorDialog*>(w)) {
                d->setCurrentColor(c);
                d->accept();
            }
        };
    };
    {
        // Has to exist before the click, because the click does not return until the colour dialog
        // has been closed. The enclosing block ends this answer before the next one is set up.
        ModalAnswer answer(pick(QColor(0, 90, 180)));
        QTest::mouseClick(e.fore(), Qt::LeftButton);
        QVERIFY(answer.answered());
    }
    QCOMPARE(a->foreground, QColor(0, 90, 180));
    // The foreground goes to the sample's Text role and the background, further down, to its Base
    // role, so the sample shows each edit at once.
    QCOMPARE(e.sample()->palette().color(QPalette::Active, QPalette::Text), QColor(0, 90, 180));
    QCOMPARE(modified.count(), 1);
    {
        ModalAnswer answer(pick(QColor(250, 250, 0)));
        QTest::mouseClick(e.back(), Qt::LeftButton);
        QVERIFY(answer.answered());
    }
    QCOMPARE(a->background, QColor(250, 250, 0));
    QCOMPARE(e.sample()->palette().color(QPalette::Active, QPalette::Base), QColor(250, 250, 0));
    QCOMPARE(modified.count(), 2);
    {
        // Cancelled: nothing changes.
        ModalAnswer answer(ModalAnswer::reject());
        // Cancelling must leave both the stored colour and the count as they were, so the total
        // stays at 2 although a third dialog was opened.
        QTest::mouseClick(e.back(), Qt::LeftButton);
        QVERIFY(answer.answered());
    }
    QCOMPARE(a->background, QColor(250, 250, 0));
    QCOMPARE(modified.count(), 2);
    savePicture(&e.editor, QStringLiteral("qzstyleeditor-edited"));
}

QTEST_MAIN(TestQZStyleEditor)
#include "tst_qzstyleeditor.moc"
