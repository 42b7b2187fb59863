/*
 * Keeps a strip free to the right of and below the child by giving the grid an empty second column
 * and row, and hatches that strip over a stored picture of the background. paintEvent() first
 * brings the widget to the child's size plus the strip, and takes the picture and draws only once
 * that size holds.
 */
#include "qzshadowwidget.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

QZShadowWidget::QZShadowWidget(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QWidget(parent, f)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // The widget paints every pixel itself from the background it took.
    setAttribute(Qt::WA_OpaquePaintEvent);
    _layout = new QGridLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    // Without spacing the child's cell ends where the shadow strips begin.
    _layout->setSpacing(0);
    _layout->setSizeConstraint(QLayout::SetMinimumSize);
    _layout->setColumnMinimumWidth(1, _shadowWidth);
    _layout->setRowMinimumHeight(1, _shadowWidth);
}

QZShadowWidget::~QZShadowWidget()
{
    delete _background;
}

void QZShadowWidget::setWidget(QWidget* w)
{
    _child = w;
    if (!w)
        return;
    _layout->addWidget(w, 0, 0);
    QSize s = w->sizeHint().expandedTo(w->minimumSize()) + QSize(_shadowWidth, _shadowWidth);
    // The maximum includes the strip: a child wanting 300 with a maximum of 200 asks for 306,
    // which is cut to 200 and leaves 194 for the child unless its minimum is larger.
    if (_maxWidth >= 0)
        s.setWidth(qMin(s.width(), _maxWidth));
    if (_maxHeight >= 0)
        s.setHeight(qMin(s.height(), _maxHeight));
    resize(s);
}

void QZShadowWidget::setMaximumShadowSize(int w, int h)
{
    // Only stored here; the limits take effect at the next setWidget().
    _maxWidth = w;
    _maxHeight = h;
}

QSize QZShadowWidget::sizeHint() const
{
    if (!_child)
        return QWidget::sizeHint();
    return _child->sizeHint() + QSize(_shadowWidth, _shadowWidth);
}

QPixmap QZShadowWidget::grabBackground() const
{
    // A child widget shows its parent's own pixels behind it (without the parent's other
    // children); a window shows the screen below it.
    if (QWidget* parent = parentWidget(); parent && !isWindow()) {
        QPixmap pix(size());
        pix.fill(parent->palette().color(parent->backgroundRole()));
        QPainter p(&pix);
        parent->render(&p, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
        return pix;
    }
    if (QScreen* s = screen()) {
        const QPoint g = mapToGlobal(QPoint(0, 0));
        const QPixmap pix = s->grabWindow(0, g.x(), g.y(), width(), height());
        // A platform that refuses to capture the screen gives a null pixmap; the plain background
        // colour below then takes its place.
        if (!pix.isNull())
            return pix;
    }
    QPixmap pix(size());
    pix.fill(palette().color(backgroundRole()));
    return pix;
}

void QZShadowWidget::paintEvent(QPaintEvent*)
{
    QSize target = childrenRect().size();
    if (_child)
        target = QSize(_child->width() + _shadowWidth, _child->height() + _shadowWidth);
    // The resize brings another paint event, so this one stops before a background of the wrong
    // size is taken. A child of 100 x 50 needs 106 x 56.
    if (size() != target) {
        resize(target);
        return;
    }
    if (!_background)
        _background = new QPixmap(grabBackground());

    QPainter p(this);
    p.drawPixmap(0, 0, *_background);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(Qt::lightGray);

    // The child's last column and row, so the strokes start under its edge and run out into the
    // strip. At 106 x 56 they are 99 and 49.
    const int X = width() - 1 - _shadowWidth;
    const int Y = height() - 1 - _shadowWidth;
    p.drawPoint(X + 5, 6);
    p.drawLine(X + 3, 6, X + 5, 8);
    p.drawLine(X + 1, 6, X + 5, 10);
    int i = 7;
    for (; i < Y; i += 2)
        p.drawLine(X, i, X + 5, i + 5);
    // i has stopped at the first value not below Y, and k carries the same diagonals on along the
    // bottom edge. With X = 99 and Y = 49, i ends at 49 and k starts at 99.
    int k = X - i + Y;
    for (; k > 6; k -= 2)
        p.drawLine(k, Y, k + 5, Y + 5);
    // The last strokes would begin left of x = 6 and are cut off there: k = 5 gives j = 50 and a
    // stroke from (6, 50) to (10, 54).
    for (int j = Y - k + 6; k > 0; k -= 2, j += 2)
        p.drawLine(6, j, k + 5, Y + 5);
}
