/*
 * Implements a console whose output passes through a queue before it reaches the document.
 * append(), log() and error() split their text into one piece per line and start a zero-interval
 * timer; write() then moves pieces into the document until its time budget is spent and restarts
 * the timer if lines are left. Code that reads, selects or searches the text calls flush() first,
 * since queued lines are not yet in the document. The find dialog and the last search are shared
 * by the consoles. append(), clear() and selectAll() hide non-virtual QTextEdit methods, so calls
 * through a QTextEdit pointer bypass the queue.
 */
#include "qzstoutputwidget.h"

#include "qzviewerfinddialog.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The find dialog, shared by every console and replaced at each find. It is parented to a
// console's parent widget, which may destroy it first.
QPointer<QZViewerFindDialog> findDialog_;

// The last search: its text, case sensitivity and whether it is a wildcard pattern.
struct LastSearch
{
    QString pattern;
    bool caseSensitive = true;
    bool wildcard = false;
};
// Shared like the dialog, so a search made in one console is offered again in the next.
LastSearch lastSearch_;

// Time given to one write of queued lines (layout included) before the event loop runs again.
const int flushBudgetMs = 10;

} // namespace

QZStOutputWidget::QZStOutputWidget(QWidget* parent, const char* name, bool unused) : QTextEdit(parent)
{
    Q_UNUSED(unused);
    if (name)
        setObjectName(QString::fromLatin1(name));
    setReadOnly(true);
    // The console only grows; an undo history of it would double its memory.
    setUndoRedoEnabled(false);
    setAcceptDrops(false);

    connect(this, &QTextEdit::selectionChanged, this, &QZStOutputWidget::selectionMade);
    connect(this, &QTextEdit::textChanged, this, &QZStOutputWidget::textEnter);

    // A copy taken once: a later setFont() on the widget does not change the error font.
    _errorFont = font();
    _flushTimer.setSingleShot(true);
    // With interval 0 the timer fires when control is back in the event loop, so input and
    // painting get their turn between chunks.
    _flushTimer.setInterval(0);
    connect(&_flushTimer, &QTimer::timeout, this, &QZStOutputWidget::flushSome);
}

QZStOutputWidget::~QZStOutputWidget() = default;

// Empty lines are dropped: "a\n\nb\n" queues "a" and "b". One piece per line lets write() stop
// between any two of them.
void QZStOutputWidget::enqueue(const QString& text, Kind kind)
{
    for (const QString& piece : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        _pending.append({piece, kind});
    scheduleWrite();
}

void QZStOutputWidget::scheduleWrite()
{
    if (pendingLines() > 0 && !_flushTimer.isActive())
        _flushTimer.start();
}

void QZStOutputWidget::append(const QString& text)
{
    // Whether a line is markup is decided for each piece when it is written, not here.
    enqueue(text, Auto);
}

void QZStOutputWidget::log(const QString& text)
{
    enqueue(text, Plain);
}

void QZStOutputWidget::error(const QString& text)
{
    // Counts calls, not lines: a text of three lines adds one.
    ++_errorCount;
    const QString color = _errorColor.isValid() ? _errorColor.name() : QStringLiteral("#000000");
    const QString face = QStringLiteral("face=\"%1\"").arg(_errorFont.family().toHtmlEscaped());
    // Both values go in through one arg() call, so a "%1" inside the font name is not taken for a
    // placeholder.
    QString open = QStringLiteral("<font color=\"%1\" %2  >").arg(color, face);
    QString close = QStringLiteral("</font>");
    // Each tag is prepended to open and appended to close, which keeps the nesting right: bold
    // italic gives <b><i><font ...> and </font></i></b>.
    if (_errorFont.italic()) {
        open.prepend(QLatin1String("<i>"));
        close.append(QLatin1String("</i>"));
    }
    if (_errorFont.weight() > QFont::Normal) {
        open.prepend(QLatin1String("<b>"));
        close.append(QLatin1String("</b>"));
    }
    if (_errorFont.underline()) {
        open.prepend(QLatin1String("<u>"));
        close.append(QLatin1String("</u>"));
    }
    // One piece a line, as log() queues them, so that a flood of errors is written in chunks.
    // The text is a message, not markup: "<", ">" and "&" must show as they are. Each line
    // names the face again, since <pre> would otherwise switch to a fixed-width font.
    const QString before = open + QLatin1String("<pre><font ") + face + QLatin1Char('>');
    const QString after = QLatin1String("</font></pre>") + close;
    for (const QString& piece : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        _pending.append({before + piece.toHtmlEscaped() + after, Html});
    scheduleWrite();
}

void QZStOutputWidget::flush()
{
    write(-1);
}

void QZStOutputWidget::flushSome()
{
    write(flushBudgetMs);
}

// Writes queued pieces from _pendingHead on; a negative budget means the whole queue. On return
// either the queue is empty or the timer is running again.
void QZStOutputWidget::write(int budgetMs)
{
    if (pendingLines() == 0)
        return;
    // After a full flush nothing is left for the timer to do; if lines do remain, it is started
    // again at the end.
    _flushTimer.stop();
    QElapsedTimer clock;
    clock.start();
    // The document lays the new paragraphs out when the edit block ends, which costs several
    // times the insertion: a chunk holds as many lines as fitted the budget last time.
    const qsizetype limit = budgetMs < 0 ? pendingLines() : qMin<qsizetype>(pendingLines(), _chunkLines);
    QTextDocument* doc = document();
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    c.beginEditBlock();
    int written = 0;
    while (written < limit) {
        // The head moves as each piece is taken, before endEditBlock() lets textChanged out, so a
        // slot that calls log() or flush() does not see the same piece again.
        const Piece& p = _pending.at(_pendingHead++);
        // An empty document already has one block, and inserting another would leave a blank first
        // line. The fresh formats keep the colour and font of an error line from running into the
        // next one.
        if (!doc->isEmpty())
            c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        else
            c.setCharFormat(QTextCharFormat());
        if (p.kind == Html || (p.kind == Auto && Qt::mightBeRichText(p.text)))
            c.insertHtml(p.text);
        else
            c.insertText(p.text, QTextCharFormat());
        ++written;
        // An error line costs several times a plain one: the clock is read after each piece.
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs)
            break;
    }
    c.endEditBlock();
    if (budgetMs >= 0) {
        // Measured after endEditBlock(), so layout is included; the minimum of 1 prevents a
        // division by zero. If 256 lines took 20 ms against a budget of 10, fit is 128 and the
        // next chunk is (256 + 128) / 2 = 192 lines. Averaging damps the effect of a single slow
        // write.
        const qint64 spent = qMax<qint64>(clock.elapsed(), 1);
        const qsizetype fit = qsizetype(double(written) * budgetMs / double(spent));
        _chunkLines = qBound(qsizetype(16), (_chunkLines + fit) / 2, qsizetype(100000));
    }
    if (_pendingHead == _pending.size()) {
        _pending.clear();
        // Written pieces stay in the list until they number over 4096 and make up more than half
        // of it, so a removal shifts fewer pieces than it drops. A head of 5000 in 9000 is cut;
        // 5000 in 12000 waits.
        _pendingHead = 0;
    } else if (_pendingHead > 4096 && _pendingHead * 2 > _pending.size()) {
        _pending.remove(0, _pendingHead);
        _pendingHead = 0;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    if (pendingLines() > 0)
        _flushTimer.start();
}

void QZStOutputWidget::clear()
{
    // Queued lines must go as well, or they would appear in the console just cleared. The error
    // count is left alone; resetError() handles that.
    _pending.clear();
    _pendingHead = 0;
    _flushTimer.stop();
    QTextEdit::clear();
    setUndoRedoEnabled(false);
}

void QZStOutputWidget::selectAll()
{
    flush();
    QTextEdit::selectAll();
}

void QZStOutputWidget::setErrorTextColor(const QColor& color)
{
    // error() puts the colour and font into the markup when it queues a line, so a change affects
    // later errors only.
    _errorColor = color;
}

void QZStOutputWidget::setErrorFont(const QFont& font)
{
    _errorFont = font;
}

void QZStOutputWidget::textEnter()
{
    // write() groups its insertions in one edit block, so listeners hear once per chunk rather
    // than once per line.
    emit consoleTextChanged(this);
}

void QZStOutputWidget::selectionMade()
{
    // The widget is editable while something is selected. The key, input method and paste
    // overrides below must therefore not hand their events to QTextEdit, which would then change
    // the text.
    setReadOnly(!textCursor().hasSelection());
}

void QZStOutputWidget::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+C and Ctrl+Insert copy; other keys do nothing. Accepting the event also keeps it from
    // travelling on to the parent widget.
    if ((e->key() == Qt::Key_C || e->key() == Qt::Key_Insert) && (e->modifiers() & Qt::ControlModifier))
        copy();
    e->accept();
}

void QZStOutputWidget::inputMethodEvent(QInputMethodEvent* e)
{
    e->accept();
}

void QZStOutputWidget::dropEvent(QDropEvent* e)
{
    e->ignore();
}

bool QZStOutputWidget::canInsertFromMimeData(const QMimeData*) const
{
    return false;
}

void QZStOutputWidget::insertFromMimeData(const QMimeData*) {}

void QZStOutputWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    flush();
    const QTextCursor c = cursorForPosition(e->position().toPoint());
    mouseDoubleClick(c.blockNumber(), c.positionInBlock());
    e->accept();
}

void QZStOutputWidget::mouseDoubleClick(int para, int pos)
{
    Q_UNUSED(pos);
    // Block numbers match output lines as long as a piece forms a single paragraph. A number
    // outside the document gives an invalid block and no signal.
    const QTextBlock block = document()->findBlockByNumber(para);
    if (!block.isValid())
        return;
    QTextCursor c(document());
    c.setPosition(block.position());
    // length() counts the paragraph separator, which must stay out of the selection: "abc" at
    // position 10 has length 4, so 10 to 13 is selected.
    c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    setTextCursor(c);
    emit selectedLine(block.text());
}

namespace {
// selectedText() marks line breaks with Unicode separators; receivers of selectedLine() get "\n"
// instead.
QString selectionText(const QTextCursor& c)
{
    QString text = c.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}
} // namespace

void QZStOutputWidget::editSelection()
{
    emit selectedLine(selectionText(textCursor()));
}

void QZStOutputWidget::selectLine()
{
    const QString text = selectionText(textCursor());
    const QRegularExpression noAction(tr("(no action!!)"));
    const QRegularExpressionMatch m = noAction.match(text);
    if (m.hasMatch() && m.capturedStart() == 0)
        return;
    emit selectedLine(text);
}

bool QZStOutputWidget::selectionInOneParagraph() const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return false;
    // A selection that ends at the very start of the next line already spans two blocks and gives
    // false.
    return document()->findBlock(c.selectionStart()) == document()->findBlock(c.selectionEnd());
}

QMenu* QZStOutputWidget::createPopupMenu(const QPoint& pos)
{
    Q_UNUSED(pos);
    return nullptr;
}

QMenu* QZStOutputWidget::createPopupMenu()
{
    flush();
    auto* menu = new QMenu(this);
    QAction* edit = menu->addAction(tr("Edit selected file"), this, &QZStOutputWidget::editSelection);
    // The ids let a caller find these two actions in the returned menu without comparing
    // translated texts.
    edit->setData(int(EditSelectedId));
    edit->setEnabled(selectionInOneParagraph());
    menu->addAction(tr("Copy"), this, &QTextEdit::copy);
    menu->addAction(tr("Select All"), this, [this] { selectAll(); });
    menu->addSeparator();
    menu->addAction(tr("Find..."), this, [this] { find(); });
    menu->addSeparator();
    QAction* clearAction = menu->addAction(tr("Clear window"), this, [this] { clear(); });
    clearAction->setData(int(ClearWindowId));
    return menu;
}

void QZStOutputWidget::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createPopupMenu(e->pos());
    if (!menu)
        menu = createPopupMenu();
    // exec() returns only once the menu is closed, so it can be deleted here; otherwise menus
    // would pile up as children of the console.
    menu->exec(e->globalPos());
    delete menu;
}

void QZStOutputWidget::find()
{
    // A null string makes the overload open the dialog; any other text is searched for at once.
    find(QString());
}

void QZStOutputWidget::find(const QString& text)
{
    flush();
    delete findDialog_.data();
    findDialog_ = new QZViewerFindDialog(parentWidget(), "find dialog", false);
    QZViewerFindDialog* dialog = findDialog_;
    dialog->checkCase->setEnabled(true);
    dialog->checkRegExp->hide();
    dialog->checkWord->show();
    dialog->checkBackward->show();

    if (!text.isNull()) {
        lastSearch_ = LastSearch{text, true, false};
        findDialogSearch(text, true, true, true);
        return;
    }
    const auto signal = qOverload<const QString&, bool, bool, bool>(&QZViewerFindDialog::search);
    const QMetaObject::Connection connection = connect(dialog, signal, this, &QZStOutputWidget::findDialogSearch);
    dialog->setRegExp(lastSearch_.pattern, lastSearch_.caseSensitive, lastSearch_.wildcard);
    dialog->exec();
    // exec() runs an event loop in which the parent widget may be destroyed together with the
    // dialog. findDialog_ is then null and dialog must not be read.
    if (findDialog_)
        lastSearch_ = LastSearch{dialog->findText(), dialog->checkCase->isChecked(), dialog->isWildcard()};
    // The dialog lives on until the next find, so the link to this console is cut when the call
    // ends.
    disconnect(connection);
}

void QZStOutputWidget::findDialogSearch(const QString& text, bool caseSensitive, bool wholeWords, bool backward)
{
    flush();
    const QTextCursor cursor = textCursor();
    const int para = qMax(cursor.blockNumber(), 0);
    // After a hit the cursor stands at the end of the match, so a backward search must first step
    // over it. In "foo foo" with the second word found, the position is 7; 7 - 3 = 4, and
    // searching back from there reaches the first word.
    int index = qMax(cursor.positionInBlock(), 0);
    if (backward && index != text.size())
        index = qMax(index - int(text.size()), 0);
    const QTextBlock block = document()->findBlockByNumber(para);
    QTextCursor from(document());
    // The new cursor carries no selection, so find() starts at exactly this position, which is
    // kept inside the block.
    from.setPosition(block.position() + qMin(index, block.length() - 1));

    QTextDocument::FindFlags flags;
    if (caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWords)
        flags |= QTextDocument::FindWholeWords;
    if (backward)
        flags |= QTextDocument::FindBackward;
    // The text is matched literally and the search does not wrap round; with no hit, the current
    // selection stays as it is.
    const QTextCursor found = document()->find(text, from, flags);
    if (!found.isNull())
        setTextCursor(found);
}
