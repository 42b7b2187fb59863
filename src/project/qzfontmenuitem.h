#ifndef QZFONTMENUITEM_H
#define QZFONTMENUITEM_H

#include "gravik_export.h"

#include <QAction>
#include <QFont>
#include <QSize>
#include <QString>

class QPainter;
class QPalette;

// A menu item drawn in a font of its own, whatever the menu's font: QMenu draws an action in
// the action's font. sizeHint() and paint() measure and draw the item the same way for a view
// that draws it itself; "&" marks the mnemonic letter and is not drawn.
class GRAVIK_EXPORT QZFontMenuItem : public QAction
{
    Q_OBJECT
public:
    QZFontMenuItem(const QString& text, const QFont& font, QObject* parent = nullptr);

    QString itemText() const { return _text; }
    QFont itemFont() const { return _font; }

    // The size the text takes in the item's font.
    QSize sizeHint() const;
    // Draws the text in the item's font with the painter's pen; the palette and the flags of
    // the item's state are not consulted.
    void paint(QPainter* p, const QPalette& palette, bool act, bool enabled, int x, int y, int w, int h);

    static constexpr int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextShowMnemonic;

private:
    QString _text;
    QFont _font;
};

#endif
