// The output console as a user sees it: lines, error lines, picking, popup, keys and find.

#include "modalanswer.h"
#include "qzstoutputwidget.h"
#include "qzviewerfinddialog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

// Output is queued until the event loop runs, so it is written out first; reading the document
// directly would miss pending lines. One text block is one console line.
QStringList paragraphs(QZStOutputWidget& w)
{
    w.flush();
    QStringList list;
    for (QTextBlock b = w.document()->begin(); b.isValid(); b = b.next())
        list << b.text();
    return list;
}

// Blocks count from 0. A cursor reports the format of the character before it, so it has to step
// over the first character of the line. The line must not be empty, or the step would lead into
// the next block.
QTextCharFormat formatOf(QZStOutputWidget& w, int block)
{
    w.flush();
    QTextCursor c(w.document()->findBlockByNumber(block));
    c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat();
}

// Positions count characters over the whole document, with one for each line end: in "one\ntwo"
// the second word is 4 to 7. Equal values place the cursor without selecting anything.
void select(QZStOutputWidget& w, int from, int to)
{
    QTextCursor c(w.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    w.setTextCursor(c);
}

QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// Compares the complete text and gives nullptr when no action has it.
QAction* menuAction(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

// Lines passed to the console wait in a queue that the event loop or flush() empties into the
// document. The tests therefore flush, directly or through the helpers, or wait until
// pendingLines() is 0 before they look at blocks, formats or positions. Picking is watched through
// the selectedLine signal, and modal dialogs are answered by a ModalAnswer set up beforehand.
class TestQZStOutputWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void appendSplitsLines();
    void plainAndMarkup_data();
    void plainAndMarkup();
    void errorLines();
    void errorCountAndClear();
    void queuedOutputKeepsOrder();
    void errorFloodQueuedPerLine();
    void doubleClickPicksLine();
    void popupMenu();
    void keysOnlyCopy();
    void selectLine_data();
    void selectLine();
    void findWithoutDialog();
    void findThroughDialog();
    void findDialogOutlivedByConsole();

private:
    // Lives as long as the test object, so the settings directory stays in place for all slots.
    QTemporaryDir _home;
};

void TestQZStOutputWidget::initTestCase()
{
    QVERIFY(_home.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("GravikTest"));
    // Keeps the tests away from the user's own settings. It has to come before any settings object
    // is made, as existing ones are not redirected.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, _home.path());
}

void TestQZStOutputWidget::appendSplitsLines()
{
    QZStOutputWidget w(nullptr, "console");
    // Small enough that fifty lines do not fit, otherwise the scroll bar would have no range to
    // test.
    w.resize(300, 100);
    w.show();
    QSignalSpy changed(&w, &QZStOutputWidget::consoleTextChanged);
    for (int i = 0; i < 50; ++i)
        w.append(QStringLiteral("filler %1").arg(i));
    w.verticalScrollBar()->setValue(0);
    w.append(QStringLiteral("a\n\nb\n"));
    // Written from the event loop.
    QTRY_COMPARE(w.pendingLines(), 0);
    const QStringList p = paragraphs(w);
    // Fifty filler lines plus a and b: the empty line in the middle is dropped, and the line break
    // at the end does not start another line.
    QCOMPARE(p.size(), 52);
    QCOMPARE(p.mid(50), (QStringList{"a", "b"}));
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().first().value<QZStOutputWidget*>(), &w);
    // Scrolled to the bottom although the view was at the top.
    QVERIFY(w.verticalScrollBar()->maximum() > 0);
    QCOMPARE(w.verticalScrollBar()->value(), w.verticalScrollBar()->maximum());
    QCOMPARE(w.errorCount(), 0);
    QVERIFY(w.isReadOnly());
}

void TestQZStOutputWidget::plainAndMarkup_data()
{
    QTest::addColumn<bool>("viaLog");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("log keeps compiler text") << true << "error: std::vector<int> v; expected '>' & more"
                                             << "error: std::vector<int> v; expected '>' & more";
    QTest::newRow("log does not render markup") << true << "<b>not bold</b>" << "<b>not bold</b>";
    QTest::newRow("append shows plain text") << false << "a < b & c" << "a < b & c";
    // Here the tags turn into formatting and the entity into a plain ampersand, while log, given
    // the same kind of text, would show every character as it stands.
    QTest::newRow("append renders markup") << false << "<b>bold</b> &amp; more" << "bold & more";
}

void TestQZStOutputWidget::plainAndMarkup()
{
    QFETCH(bool, viaLog);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QZStOutputWidget w;
    // A line in front shows that the tested text starts a line of its own and does not run on.
    w.append(QStringLiteral("first"));
    if (viaLog)
        w.log(text);
    else
        w.Appendnl(text);
    QCOMPARE(paragraphs(w), (QStringList{"first", shown}));
    QCOMPARE(w.toPlainText(), QStringLiteral("first\n") + shown);
    QCOMPARE(w.errorCount(), 0);
}

void TestQZStOutputWidget::errorLines()
{
    QZStOutputWidget w;
    // Kept before any error font is set: the first error line must use the console's own family.
    const QFont own = w.font();
    w.log(QStringLiteral("normal"));
    w.error(QStringLiteral("x<y && z>w: expected '>'"));
    QCOMPARE(paragraphs(w), (QStringList{"normal", "x<y && z>w: expected '>'"}));
    QTextCharFormat f = formatOf(w, 1);
    // Black is the colour of error lines as long as none has been set.
    QCOMPARE(f.foreground().color(), QColor(QStringLiteral("#000000")));
    QVERIFY(f.fontFamilies().toStringList().contains(own.family()));
    QVERIFY(!f.font().bold() && !f.font().italic());

    w.setErrorTextColor(QColor(0xc0, 0x10, 0x20));
    QFont bi = own;
    bi.setBold(true);
    bi.setItalic(true);
    bi.setUnderline(true);
    w.setErrorFont(bi);
    QCOMPARE(w.errorFont(), bi);
    w.error(QStringLiteral("two\nlines & <tags>"));
    w.log(QStringLiteral("after"));
    QCOMPARE(paragraphs(w), (QStringList{"normal", "x<y && z>w: expected '>'", "two", "lines & <tags>", "after"}));
    // One error call with a line break gives two lines, and both must carry the error format.
    for (int block : {2, 3}) {
        f = formatOf(w, block);
        QCOMPARE(f.foreground().color(), QColor(0xc0, 0x10, 0x20));
        QVERIFY(f.font().bold());
        QVERIFY(f.font().italic());
        QVERIFY(f.font().underline());
    }
    // Earlier lines keep their colour; later normal lines are not coloured.
    QCOMPARE(formatOf(w, 1).foreground().color(), QColor(QStringLiteral("#000000")));
    f = formatOf(w, 4);
    QVERIFY(!f.font().bold());
    // A normal line may have no brush at all, in which case its colour says nothing; otherwise it
    // must differ from the error colour.
    QVERIFY(f.foreground().style() == Qt::NoBrush || f.foreground().color() != QColor(0xc0, 0x10, 0x20));
    // Calls are counted, not lines: two error calls have produced three lines.
    QCOMPARE(w.errorCount(), 2);
}

void TestQZStOutputWidget::errorCountAndClear()
{
    QZStOutputWidget w;
    // Going through the interface pointer checks that callers who know just the monitor reach the
    // console's versions.
    QZILogMonitor* monitor = &w;
    monitor->error(QStringLiteral("e1"));
    monitor->error(QStringLiteral("e2"));
    monitor->log(QStringLiteral("l"));
    QCOMPARE(monitor->errorCount(), 2);
    w.clear();
    QCOMPARE(w.toPlainText(), QString());
    // Clearing removes the text but keeps the count; resetError is what sets it back, so the next
    // error counts as 1.
    QCOMPARE(w.errorCount(), 2);
    monitor->resetError();
    monitor->error(QStringLiteral("e3"));
    QCOMPARE(monitor->errorCount(), 1);
    QCOMPARE(paragraphs(w), QStringList{"e3"});
    // Queued lines are dropped by clear as well.
    w.log(QStringLiteral("queued"));
    w.clear();
    // Gives the event loop time to write the queued line, which would show up here if clear had
    // left it in the queue.
    QTest::qWait(20);
    QCOMPARE(w.toPlainText(), QString());
}

void TestQZStOutputWidget::queuedOutputKeepsOrder()
{
    // A flood is written in several turns of the event loop, in order, errors included.
    QZStOutputWidget w;
    w.show();
    // Large enough that one turn of the event loop cannot write everything, which the checks after
    // processEvents depend on.
    const int n = 200000;
    QString chunk;
    for (int i = 0; i < n; ++i)
        chunk += QStringLiteral("line %1\n").arg(i);
    w.log(chunk);
    w.error(QStringLiteral("E<1>"));
    w.log(QStringLiteral("tail"));
    // The chunk ends in a line break that adds no line, so it counts n; the error and the tail
    // make n + 2.
    QCOMPARE(w.pendingLines(), n + 2);
    // An empty document already has one block: nothing has been written yet. The first line later
    // takes over that block, so the final count is n + 2 and not n + 3.
    QCOMPARE(w.document()->blockCount(), 1);
    QCoreApplication::processEvents();
    QVERIFY(w.pendingLines() > 0);
    QVERIFY(w.pendingLines() < n + 2);
    QTRY_COMPARE_WITH_TIMEOUT(w.pendingLines(), 0, 30000);
    QCOMPARE(w.document()->blockCount(), n + 2);
    QCOMPARE(w.document()->findBlockByNumber(12345).text(), QStringLiteral("line 12345"));
    // Counting from 0, the n numbered lines end at n - 1, which puts the error at n and shows that
    // it did not overtake them.
    QCOMPARE(w.document()->findBlockByNumber(n).text(), QStringLiteral("E<1>"));
    QCOMPARE(w.document()->lastBlock().text(), QStringLiteral("tail"));
}

// A build's standard error arrives in batches of many lines: each line is queued on its own, so
// that the console writes a flood of errors in small chunks as it does normal lines.
void TestQZStOutputWidget::errorFloodQueuedPerLine()
{
    QZStOutputWidget w;
    w.setErrorTextColor(QColor(0xc0, 0x10, 0x20));
    w.show();
    // 32 batches of 800 lines give 25600 queued lines but an error count of 32, one per call.
    const int batches = 32;
    const int lines = 800;
    QString batch;
    for (int i = 0; i < lines; ++i)
        batch += QStringLiteral("src/a.c:%1: error: x < y\n").arg(i);
    for (int b = 0; b < batches; ++b)
        w.error(batch);
    QCOMPARE(w.pendingLines(), batches * lines);
    QCOMPARE(w.errorCount(), batches);
    QCoreApplication::processEvents();
    QVERIFY(w.pendingLines() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(w.pendingLines(), 0, 60000);
    QCOMPARE(w.document()->blockCount(), batches * lines);
    QCOMPARE(w.document()->findBlockByNumber(lines + 7).text(), QStringLiteral("src/a.c:7: error: x < y"));
    QCOMPARE(formatOf(w, lines + 7).foreground().color(), QColor(0xc0, 0x10, 0x20));
}

void TestQZStOutputWidget::doubleClickPicksLine()
{
    QZStOutputWidget w;
    w.resize(400, 200);
    w.show();
    // The click needs a window that is really on screen, and the flush below must come before the
    // line's rectangle is read.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.log(QStringLiteral("first line\n/src/a.c:12: error: x\nthird"));
    w.flush();
    QSignalSpy picked(&w, &QZStOutputWidget::selectedLine);
    const QTextBlock block = w.document()->findBlockByNumber(1);
    const QRectF r = w.document()->documentLayout()->blockBoundingRect(block);
    // The layout works in document coordinates and the mouse in viewport coordinates, so the
    // scroll offsets are subtracted. The 20 pixels move the point from the edge into the text.
    const QPoint at = QPoint(int(r.left()) + 20, int(r.center().y())) - QPoint(w.horizontalScrollBar()->value(), w.verticalScrollBar()->value());
    QTest::mouseDClick(w.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.first().first().toString(), QStringLiteral("/src/a.c:12: error: x"));
    // The whole line is selected, where a plain text edit would select the word under the mouse.
    QCOMPARE(w.textCursor().selectedText(), QStringLiteral("/src/a.c:12: error: x"));
}

void TestQZStOutputWidget::popupMenu()
{
    QZStOutputWidget w;
    w.log(QStringLiteral("one\ntwo"));
    // With a position given, the call returns no menu.
    QVERIFY(!w.createPopupMenu(QPoint(1, 1)));
    QSignalSpy picked(&w, &QZStOutputWidget::selectedLine);

    // The caller owns the returned menu; the pointer deletes it when another one is set or the
    // test ends.
    std::unique_ptr<QMenu> menu(w.createPopupMenu());
    QCOMPARE(menuTexts(menu.get()), (QStringList{"Edit selected file", "Copy", "Select All", "-", "Find...", "-", "Clear window"}));
    QCOMPARE(menu->actions().first()->data().toInt(), 1000);
    QCOMPARE(menu->actions().last()->data().toInt(), 1001);
    // Nothing is selected yet, and without a selection there is no line to offer for editing.
    QVERIFY(!menuAction(menu.get(), QStringLiteral("Edit selected file"))->isEnabled());

    select(w, 4, 7);   // "two"
    // A new menu is built after every change of selection, and its actions are checked against
    // that selection.
    menu.reset(w.createPopupMenu());
    QAction* edit = menuAction(menu.get(), QStringLiteral("Edit selected file"));
    QVERIFY(edit->isEnabled());
    edit->trigger();
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.first().first().toString(), QStringLiteral("two"));

    // Positions 1 to 6 run from "ne" into "tw". A selection over two lines names no single file,
    // so editing is disabled.
    select(w, 1, 6);   // across the line end
    menu.reset(w.createPopupMenu());
    QVERIFY(!menuAction(menu.get(), QStringLiteral("Edit selected file"))->isEnabled());

    menuAction(menu.get(), QStringLiteral("Select All"))->trigger();
    // In selectedText a line end appears as the paragraph separator character, not as a line feed.
    QCOMPARE(w.textCursor().selectedText(), QStringLiteral("one") + QChar(QChar::ParagraphSeparator) + QStringLiteral("two"));
    menuAction(menu.get(), QStringLiteral("Clear window"))->trigger();
    QCOMPARE(w.toPlainText(), QString());
}

void TestQZStOutputWidget::keysOnlyCopy()
{
    QZStOutputWidget w;
    w.show();
    w.log(QStringLiteral("copy me\nsecond"));
    w.flush();
    select(w, 0, 4);
    QVERIFY(!w.isReadOnly());   // a selection lifts read-only mode
    // Read-only mode is off at this point, so the console itself has to drop typing, deleting,
    // line breaks and pasting.
    QTest::keyClicks(&w, QStringLiteral("typed"));
    QTest::keyClick(&w, Qt::Key_Backspace);
    QTest::keyClick(&w, Qt::Key_Return);
    QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.toPlainText(), QStringLiteral("copy me\nsecond"));

    // Emptied first, so that the text found afterwards can come only from the copy key.
    QApplication::clipboard()->clear();
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("copy"));
    // "copy me" takes 0 to 6 and its line end 7, so the second line runs from 8 to 14.
    select(w, 8, 14);
    QTest::keyClick(&w, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("second"));

    // A fresh cursor has no selection, which puts read-only mode back.
    w.setTextCursor(QTextCursor(w.document()));
    QVERIFY(w.isReadOnly());
}

// The marker silences a line when it stands at the very start, with or without text behind it;
// after a parenthesis it no longer counts.
void TestQZStOutputWidget::selectLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("emitted");
    QTest::newRow("no action") << "no action!!" << false;
    QTest::newRow("no action with tail") << "no action!! here" << false;
    QTest::newRow("parenthesised") << "(no action!!)" << true;
    QTest::newRow("message") << "a.c:3: error" << true;
}

void TestQZStOutputWidget::selectLine()
{
    QFETCH(QString, text);
    QFETCH(bool, emitted);
    QZStOutputWidget w;
    w.log(text);
    w.selectAll();
    QSignalSpy picked(&w, &QZStOutputWidget::selectedLine);
    w.selectLine();
    QCOMPARE(picked.size(), emitted ? 1 : 0);
    if (emitted)
        QCOMPARE(picked.first().first().toString(), text);
}

void TestQZStOutputWidget::findWithoutDialog()
{
    QZStOutputWidget w;
    w.log(QStringLiteral("abc x ABC abcd\nabc"));
    w.flush();
    // Searching back from 14 passes abcd, which is no whole word, and ABC, which differs in case,
    // and ends at 0. A forward search would have hit the abc at 15 instead.
    select(w, 14, 14);   // end of the first line
    w.find(QStringLiteral("abc"));   // backward, whole word, case sensitive
    QCOMPARE(w.textCursor().selectionStart(), 0);
    QCOMPARE(w.textCursor().selectedText(), QStringLiteral("abc"));
    // Passing the text searches directly, without opening a modal dialog.
    QVERIFY(!ModalAnswer::currentModal());
    // Nothing found: selection and cursor stay.
    w.find(QStringLiteral("zzz"));
    QCOMPARE(w.textCursor().selectionStart(), 0);
    QCOMPARE(w.textCursor().selectionEnd(), 3);
}

void TestQZStOutputWidget::findThroughDialog()
{
    QWidget parent;
    auto* w = new QZStOutputWidget(&parent);
    parent.show();
    w->log(QStringLiteral("one Target two\nTARGET three target"));
    w->flush();
    // Puts the cursor at the start, so the forward search meets the matches in text order.
    w->setTextCursor(QTextCursor(w->document()));
    bool optionsSeen = false;
    // Set up before find(), which does not return until the dialog is closed. A failing QVERIFY in
    // here leaves just the lambda, so results are stored in outer variables and checked after the
    // call.
    ModalAnswer answer([&](QWidget* modal) {
        auto* d = qobject_cast<QZViewerFindDialog*>(modal);
        QVERIFY(d);
        optionsSeen = d->checkCase->isVisible() && !d->checkRegExp->isVisible() && d->checkWord->isVisible()
                      && d->checkBackward->isVisible();
        d->comboFind->setCurrentText(QStringLiteral("target"));
        d->checkCase->setChecked(false);
        d->buttonNext->click();   // case-insensitive, forward
        d->buttonNext->click();
        d->buttonClose->click();
    });
    w->find();
    QVERIFY(answer.answered());
    QVERIFY(optionsSeen);
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Find"));
    // The second Next found the second match.
    QCOMPARE(w->textCursor().selectedText(), QStringLiteral("TARGET"));
    // The first line has 14 characters and its line end sits at 14, so TARGET starts at 15. The
    // first Next had stopped at "Target" on 4.
    QCOMPARE(w->textCursor().selectionStart(), 15);

    // The next dialog starts from the last search.
    QString shown;
    ModalAnswer again([&](QWidget* modal) {
        shown = qobject_cast<QZViewerFindDialog*>(modal)->comboFind->currentText();
        // Closes the dialog without searching, since the test just needs the text it was opened
        // with.
        qobject_cast<QDialog*>(modal)->reject();
    });
    w->find();
    QVERIFY(again.answered());
    QCOMPARE(shown, QStringLiteral("target"));
}

void TestQZStOutputWidget::findDialogOutlivedByConsole()
{
    // The shared dialog is a child of the console's parent: destroying that parent destroys the
    // dialog, and the next find must not delete it again.
    auto* parent = new QWidget;
    auto* w = new QZStOutputWidget(parent);
    w->log(QStringLiteral("x"));
    w->find(QStringLiteral("x"));
    // Makes sure that the dialog really hangs below this parent; otherwise the delete would not
    // touch it and the test would prove nothing.
    QVERIFY(parent->findChild<QZViewerFindDialog*>());
    delete parent;
    // A console without a parent, created after the first dialog is gone, has to get along with a
    // new one.
    QZStOutputWidget other;
    other.log(QStringLiteral("y y"));
    other.find(QStringLiteral("y"));
    QCOMPARE(other.textCursor().selectedText(), QStringLiteral("y"));
}

// Widgets need a full QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(TestQZStOutputWidget)
#include "tst_qzstoutputwidget.moc"
