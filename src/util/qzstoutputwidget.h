#ifndef QZSTOUTPUTWIDGET_H
#define QZSTOUTPUTWIDGET_H

#include "gravik_export.h"
#include "qzilogmonitor.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QTextEdit>
#include <QTimer>

class QMenu;

// The read-only console in which the output of builds, executions and scripts is shown: lines
// passed to log() in the widget's font and colour, lines passed to error() in the error colour
// and font. Picking a line (double click, "Edit selected file", selectLine()) emits
// selectedLine() with its text.
//
// Appended text is queued and written into the document from the event loop in chunks of a
// few milliseconds, so a flood of output never freezes the window; flush() writes the queue at
// once. Every operation that reads or searches the text flushes first.
class GRAVIK_EXPORT QZStOutputWidget : public QTextEdit, public QZILogMonitor
{
    Q_OBJECT
public:
    explicit QZStOutputWidget(QWidget* parent = nullptr, const char* name = nullptr, bool unused = false);
    ~QZStOutputWidget() override;

    void Append(const QString& text) { append(text); }
    void Appendnl(const QString& text) { append(text); }

    // Monitor operations: log() appends each line as plain text; error() appends it in the
    // error colour and font and counts it.
    void log(const QString& text) override;
    void error(const QString& text) override;
    int errorCount() const override { return _errorCount; }
    void resetError() override { _errorCount = 0; }

    QColor errorTextColor() const { return _errorColor; }
    QFont errorFont() const { return _errorFont; }

    // Writes every queued line into the document now.
    void flush();
    int pendingLines() const { return int(_pending.size() - _pendingHead); }

    // The console's popup: createPopupMenu(pos) gives none, so the full one is built.
    QMenu* createPopupMenu(const QPoint& pos);
    QMenu* createPopupMenu();

    enum { EditSelectedId = 1000, ClearWindowId = 1001 };

signals:
    void selectedLine(const QString& text);
    void consoleTextChanged(QZStOutputWidget* widget);

public slots:
    // Appends each non-empty line of text as a paragraph (markup is shown as rich text) and
    // scrolls to the bottom.
    void append(const QString& text);
    void find(const QString& text);
    void find();
    void selectLine();
    void selectAll();
    void clear();
    void keyPressEvent(QKeyEvent* e) override;
    void selectionMade();
    void setErrorTextColor(const QColor& color);
    void setErrorFont(const QFont& font);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private slots:
    void mouseDoubleClick(int para, int pos);
    void editSelection();
    void textEnter();
    void findDialogSearch(const QString& text, bool caseSensitive, bool wholeWords, bool backward);
    void flushSome();

private:
    enum Kind { Auto, Plain, Html };
    struct Piece
    {
        QString text;
        Kind kind;
    };

    void enqueue(const QString& text, Kind kind);
    // Writes the queue from the event loop when it holds lines.
    void scheduleWrite();
    void write(int budgetMs);
    bool selectionInOneParagraph() const;

    int _errorCount = 0;
    QColor _errorColor;
    QFont _errorFont;

    QList<Piece> _pending;
    qsizetype _pendingHead = 0;
    qsizetype _chunkLines = 256;
    QTimer _flushTimer;
};

#endif
