#ifndef QSTACKBAR_H
#define QSTACKBAR_H

#include "gravik_export.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QString>
#include <QWidget>

class QPainter;
class QPixmap;

// One title button of a stack bar and the page widget it owns. A colour group (palette) is
// built from one base colour: see makeColorGroup().
class GRAVIK_EXPORT QStackBarBtn
{
public:
    QStackBarBtn(const QString& label, QWidget* widget);
    QStackBarBtn(const QString& label, QWidget* widget, const QColor& color);
    virtual ~QStackBarBtn();
    QStackBarBtn(const QStackBarBtn&) = delete;
    QStackBarBtn& operator=(const QStackBarBtn&) = delete;

    // Takes the page widget and hides it; a null widget is refused with a message.
    void setWidget(QWidget* w);
    QWidget* widget() const { return _widget; }

    void setColor(const QColor& c);
    void setSelColor(const QColor& c);
    void setHiColor(const QColor& c);
    // Takes ownership of the texture of the button face (null for none).
    void setPixmap(QPixmap* p);
    const QPixmap* pixmap() const { return _pixmap; }

    const QPalette& colorGroup() const { return *_normal; }
    const QPalette& selColorGroup() const { return *_current; }
    const QPalette& hiColorGroup() const { return *_highlight; }

    static QPalette* makeColorGroup(const QColor& c);

    // Looks of the label; a host may change them before the bar is shown.
    QString label;
    QFont font;
    QFont selFont;
    QFont hiFont;
    QColor textColor;
    QColor selTextColor;
    QColor hiTextColor;

private:
    void init(const QString& label, QWidget* widget, const QColor& normal, const QColor& highlight);

    QPalette* _normal = nullptr;
    QPalette* _current = nullptr;
    QPalette* _highlight = nullptr;
    QWidget* _widget = nullptr;
    QPixmap* _pixmap = nullptr;
};

// A column of full-width title buttons, each owning a page; the buttons up to the current one
// are stacked at the top, the others at the bottom, and the current page fills the space
// between them. The bar owns its buttons.
class GRAVIK_EXPORT QStackBar : public QWidget
{
    Q_OBJECT
public:
    explicit QStackBar(QWidget* parent = nullptr, const char* name = nullptr);
    ~QStackBar() override;

    // Appends a button and makes its index current, without showing its page: follow with
    // setCurPage().
    void addPage(QStackBarBtn* btn);
    void setCurPage(int index);
    void setButtonHeight(int h);
    int whichButton(int x, int y) const;
    void rearrangeButtons(int w, int h);

    int count() const { return int(_buttons.size()); }
    QStackBarBtn* button(int index) const;
    int currentPage() const { return _current; }
    int highlightedPage() const { return _highlighted; }
    int buttonHeight() const { return _buttonHeight; }
    // The rectangle of button i in the present layout (empty for no button).
    QRect buttonRect(int index) const;

signals:
    void pageSelected(int index);
    void pageHighlighted(int index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setHighlight(int index);
    void drawButton(QPainter& p, QStackBarBtn* btn, int y, const QPalette& cg, const QFont& font,
                    const QColor& textColor);
    void drawResting(QPainter& p, int index);

    QList<QStackBarBtn*> _buttons;
    int _current = -1;
    int _highlighted = -1;
    int _buttonHeight = 18;
    // The highlighted button shows its highlight look until the next setCurPage().
    bool _highlightShown = false;
};

#endif
