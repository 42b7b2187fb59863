/*
 * Measures and draws a menu text in its own font, with the same flags for both.
 */
#include "qzfontmenuitem.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

// sizeHint() and paint() use these copies; a later setText() or setFont() on the action does not
// reach them.
QZFontMenuItem::QZFontMenuItem(const QString& text, const QFont& font, QObject* parent)
    : QAction(text, parent), _text(text), _font(font)
{
    setFont(font);
}

QSize QZFontMenuItem::sizeHint() const
{
    return QFontMetrics(_font).size(textFlags, _text);
}

void QZFontMenuItem::paint(QPainter* p, const QPalette&, bool, bool, int x, int y, int w, int h)
{
    if (!p)
        return;
    p->setFont(_font);
    // QRect includes both corners, hence the minus one: x 10 and w 50 end at 59.
    p->drawText(QRect(QPoint(x, y), QPoint(x + w - 1, y + h - 1)), textFlags, _text);
}
