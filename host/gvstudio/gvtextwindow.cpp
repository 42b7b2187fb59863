/*
 * Shows a file's text unwrapped in a fixed-width font with the requested line selected, or the
 * error text in its place.
 */
#include "gvtextwindow.h"

#include <QFile>
#include <QFontDatabase>
#include <QTextBlock>

GvTextWindow::GvTextWindow(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

bool GvTextWindow::openFile(const QString& path, int line)
{
    _path = path;
    setWindowTitle(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setPlainText(tr("%1: %2").arg(path, f.errorString()));
        return false;
    }
    setPlainText(QString::fromLocal8Bit(f.readAll()));
    const QTextBlock block = document()->findBlockByNumber(qMax(0, line - 1));
    QTextCursor cursor(block.isValid() ? block : document()->lastBlock());
    cursor.select(QTextCursor::LineUnderCursor);
    setTextCursor(cursor);
    centerCursor();
    return true;
}

int GvTextWindow::currentLine() const
{
    return textCursor().blockNumber() + 1;
}
