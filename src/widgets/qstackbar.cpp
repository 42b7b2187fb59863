#include "qstackbar.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <qdrawutil.h>

#include <cstdio>

namespace {

void reportNullWidget()
{
    const QString text = QCoreApplication::translate("QStackBarBtn",
                                                     "QSTACKBAR ERROR - Cannot set a null widget\n");
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// QStackBarBtn

QStackBarBtn::QStackBarBtn(const QString& label, QWidget* widget)
{
    init(label, widget, QColor(200, 200, 200), QColor(220, 220, 220));
}

QStackBarBtn::QStackBarBtn(const QString& label, QWidget* widget, const QColor& color)
{
    init(label, widget, color, color.lighter(150));
}

void QStackBarBtn::init(const QString& text, QWidget* widget, const QColor& normal,
                        const QColor& highlight)
{
    label = text;
    _normal = makeColorGroup(normal);
    _current = new QPalette(*_normal);
    _highlight = makeColorGroup(highlight);
    textColor = selTextColor = hiTextColor = QColor(0, 0, 0);
    if (widget) {
        selFont.setWeight(QFont::Bold);
        _widget = widget;
        _widget->hide();
    } else {
        reportNullWidget();
    }
}

QStackBarBtn::~QStackBarBtn()
{
    delete _widget;
    delete _normal;
    delete _current;
    delete _highlight;
    delete _pixmap;
}

QPalette* QStackBarBtn::makeColorGroup(const QColor& c)
{
    const QBrush b(c);
    return new QPalette(b, b, QBrush(c.lighter(150)), QBrush(c.darker(200)), QBrush(c.lighter(150)),
                        b, b, b, b);
}

void QStackBarBtn::setWidget(QWidget* w)
{
    if (!w) {
        reportNullWidget();
        return;
    }
    _widget = w;
    _widget->hide();
}

void QStackBarBtn::setColor(const QColor& c)
{
    delete _normal;
    _normal = makeColorGroup(c);
}

void QStackBarBtn::setSelColor(const QColor& c)
{
    delete _current;
    _current = makeColorGroup(c);
}

void QStackBarBtn::setHiColor(const QColor& c)
{
    delete _highlight;
    _highlight = makeColorGroup(c);
}

void QStackBarBtn::setPixmap(QPixmap* p)
{
    if (p == _pixmap)
        return;
    delete _pixmap;
    _pixmap = p;
}

// ---------------------------------------------------------------------------------------------
// QStackBar

QStackBar::QStackBar(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setMouseTracking(true);
}

QStackBar::~QStackBar()
{
    qDeleteAll(_buttons);
}

QStackBarBtn* QStackBar::button(int index) const
{
    return index >= 0 && index < count() ? _buttons.at(index) : nullptr;
}

void QStackBar::addPage(QStackBarBtn* btn)
{
    if (!btn)
        return;
    _buttons.append(btn);
    _current = count() - 1;
    // Pages live inside the bar; reparenting keeps them hidden.
    if (QWidget* page = btn->widget()) {
        if (page->parentWidget() != this)
            page->setParent(this);
    }
}

void QStackBar::setCurPage(int index)
{
    if (index < 0 || index >= count())
        return;
    if (_current >= 0) {
        if (QWidget* old = _buttons.at(_current)->widget())
            old->hide();
    }
    _current = index;
    QStackBarBtn* btn = _buttons.at(_current);
    if (QWidget* page = btn->widget()) {
        page->installEventFilter(this);
        page->show();
    }
    rearrangeButtons(width(), height());
    _highlightShown = false;
    repaint();
}

void QStackBar::setButtonHeight(int h)
{
    _buttonHeight = h;
    rearrangeButtons(width(), height());
}

QRect QStackBar::buttonRect(int index) const
{
    if (index < 0 || index >= count())
        return QRect();
    const int n = count();
    const int y = index <= _current ? index * _buttonHeight : height() - (n - index) * _buttonHeight;
    return QRect(0, y, width(), _buttonHeight);
}

int QStackBar::whichButton(int x, int y) const
{
    const int n = count();
    const int h = height();
    const int bh = _buttonHeight;
    if (_current < 0 || x < 0 || x >= width() || bh <= 0)
        return -1;
    if (y >= 0 && y < (_current + 1) * bh)
        return y / bh;
    if (y < h - (n - _current - 1) * bh || y >= h)
        return -1;
    return _current + 1 + (y - h + (n - _current - 1) * bh) / bh;
}

void QStackBar::rearrangeButtons(int w, int h)
{
    if (_current < 0)
        return;
    if (QWidget* page = _buttons.at(_current)->widget())
        page->setGeometry(0, (_current + 1) * _buttonHeight, w, h - count() * _buttonHeight);
}

void QStackBar::drawButton(QPainter& p, QStackBarBtn* btn, int y, const QPalette& cg,
                           const QFont& font, const QColor& textColor)
{
    const int w = width();
    QBrush brush(cg.color(QPalette::Base));
    if (btn->pixmap())
        brush.setTexture(*btn->pixmap());
    qDrawWinButton(&p, 0, y, w, _buttonHeight, cg, false, &brush);
    p.setFont(font);
    p.setPen(textColor);
    p.drawText(QRect(0, y - 1, w, _buttonHeight), Qt::AlignHCenter | Qt::AlignVCenter, btn->label);
}

void QStackBar::drawResting(QPainter& p, int index)
{
    QStackBarBtn* btn = _buttons.at(index);
    const int y = buttonRect(index).y();
    if (index == _current)
        drawButton(p, btn, y, btn->selColorGroup(), btn->selFont, btn->selTextColor);
    else
        drawButton(p, btn, y, btn->colorGroup(), btn->font, btn->textColor);
}

void QStackBar::paintEvent(QPaintEvent*)
{
    if (_current < 0)
        return;
    QPainter p(this);
    for (int i = 0; i < count(); ++i)
        drawResting(p, i);
    // The highlight is drawn by the paint that follows a mouse move (see mouseMoveEvent).
    if (_highlightShown && _highlighted >= 0 && _highlighted < count()) {
        QStackBarBtn* btn = _buttons.at(_highlighted);
        const bool cur = _highlighted == _current;
        drawButton(p, btn, buttonRect(_highlighted).y(), btn->hiColorGroup(),
                   cur ? btn->selFont : btn->hiFont, cur ? btn->selTextColor : btn->hiTextColor);
    }
}

void QStackBar::mouseMoveEvent(QMouseEvent* e)
{
    if (_current < 0)
        return;
    const QPoint pos = e->position().toPoint();
    setHighlight(whichButton(pos.x(), pos.y()));
}

bool QStackBar::eventFilter(QObject* watched, QEvent* e)
{
    // The page covers its area, so the bar sees no move there: entering the page is the move
    // onto the page area.
    if (e->type() == QEvent::Enter && _current >= 0 && watched == _buttons.at(_current)->widget())
        setHighlight(-1);
    return QWidget::eventFilter(watched, e);
}

void QStackBar::setHighlight(int b)
{
    if (b == _highlighted)
        return;
    // Only the two buttons involved are painted again. The label is drawn one pixel above the
    // button's own rectangle, so that pixel row is included.
    if (_highlighted >= 0)
        update(buttonRect(_highlighted).adjusted(0, -1, 0, 0));
    _highlighted = b;
    _highlightShown = true;
    if (b >= 0)
        update(buttonRect(b).adjusted(0, -1, 0, 0));
    emit pageHighlighted(b);
}

void QStackBar::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const int b = whichButton(pos.x(), pos.y());
    if (b < 0)
        return;
    emit pageSelected(b);
    setCurPage(b);
}

void QStackBar::resizeEvent(QResizeEvent* e)
{
    rearrangeButtons(e->size().width(), e->size().height());
}
