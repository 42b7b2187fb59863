/*
 * Draws a small map of a large area with a movable outline for its visible part, and a scroll view
 * that opens such a map from its corner button. The pane keeps its position and sizes in logical
 * units and converts to pixels for painting and back for mouse moves; position changes by dragging
 * go through movePane. The view copies its scroll state into the pane when it opens and scrolls
 * only when the pane is released, after which the pane is discarded.
 */
#include "qzscrollpane.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <climits>
#include <cmath>

namespace {

// A double truncated toward zero, or INT_MIN when it does not fit an int.
int truncToInt(double v)
{
    // The lower bound is one below INT_MIN because -2147483648.5 still truncates to a value that
    // fits. Converting a NaN or a value out of range to int is undefined in C++, hence the test
    // first.
    if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0)
        return INT_MIN;
    return int(v);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// QZScrollPane

QZScrollPane::QZScrollPane(Mode mode, QWidget* parent, const char* name)
    : QFrame(parent), _mode(mode)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (_mode == Popup) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
    // The area outside the pane is the widget's background, filled before every paint.
    setAutoFillBackground(true);
}

// Scales to the width inside the frame, then adds the frame. With a frame of 1, a width of 202 and
// a logical width of 1000, 250 becomes 250 / 1000 * 200 + 1 = 51.
int QZScrollPane::logicalToPixelX(int v) const
{
    const int fw = frameWidth();
    if (_metrics.logicalWidth <= 0)
        return fw;
    return truncToInt(double(v) / _metrics.logicalWidth * (width() - 2 * fw)) + fw;
}

int QZScrollPane::logicalToPixelY(int v) const
{
    const int fw = frameWidth();
    if (_metrics.logicalHeight <= 0)
        return fw;
    return truncToInt(double(v) / _metrics.logicalHeight * (height() - 2 * fw)) + fw;
}

int QZScrollPane::pixelToLogicalX(int p) const
{
    const int fw = frameWidth();
    const int inner = width() - 2 * fw;
    if (inner <= 0)
        return 0;
    // The reverse of logicalToPixelX: pixel 51 in a 202 pixel wide pane with a frame of 1 gives 50
    // * 1000 / 200 = 250. The product is formed in 64 bits because it can exceed an int.
    const qint64 q = (qint64(p) - fw) * _metrics.logicalWidth / inner;
    return q < INT_MIN || q > INT_MAX ? INT_MIN : int(q);
}

int QZScrollPane::pixelToLogicalY(int p) const
{
    const int fw = frameWidth();
    const int inner = height() - 2 * fw;
    if (inner <= 0)
        return 0;
    return truncToInt(double(_metrics.logicalHeight) / inner * (double(p) - fw));
}

QRect QZScrollPane::paneRect() const
{
    const int x = logicalToPixelX(_metrics.x);
    const int y = logicalToPixelY(_metrics.y);
    // Taking the difference of two converted points cancels the frame offset. The minimum of 1
    // keeps the outline visible when the pane is tiny compared with the logical area.
    const int w = qMax(logicalToPixelX(_metrics.paneWidth) - logicalToPixelX(0), 1);
    const int h = qMax(logicalToPixelY(_metrics.paneHeight) - logicalToPixelY(0), 1);
    return QRect(x, y, w, h);
}

void QZScrollPane::setMetrics(const Metrics& m)
{
    _metrics = m;
    Metrics& s = _metrics;
    // The pane may not be larger than the logical area, and is at least 1 even if that area is
    // empty.
    s.paneWidth = qMax(qMin(s.paneWidth, s.logicalWidth), 1);
    s.paneHeight = qMax(qMin(s.paneHeight, s.logicalHeight), 1);
    int x = s.x;
    int y = s.y;
    if (x + s.paneWidth > s.logicalWidth)
        x = s.logicalWidth - s.paneWidth;
    if (y + s.paneHeight > s.logicalHeight)
        y = s.logicalHeight - s.paneHeight;
    // A position past the right or bottom edge is pulled back through movePane, which emits
    // paneMoved: x 800 with a pane of 300 in 1000 becomes 700. A position that needs no correction
    // is stored without that signal.
    if (x != s.x || y != s.y)
        movePane(x, y);
    update();
}

void QZScrollPane::setLogicalRect(int w, int h)
{
    // Going through setMetrics fits the pane into the new area. A pane of 300 cut to 200 by a
    // smaller area stays at 200 when the area grows again.
    Metrics m = _metrics;
    m.logicalWidth = w;
    m.logicalHeight = h;
    setMetrics(m);
}

void QZScrollPane::setPaneRect(int w, int h)
{
    Metrics m = _metrics;
    m.paneWidth = w;
    m.paneHeight = h;
    setMetrics(m);
}

void QZScrollPane::movePane(int x, int y)
{
    // Keeps the whole pane inside the area: with 1000 and a pane of 300, x ends up within 0 to
    // 700.
    x = qMin(qMax(x, 0), _metrics.logicalWidth - _metrics.paneWidth);
    y = qMin(qMax(y, 0), _metrics.logicalHeight - _metrics.paneHeight);
    // No signal without a real move, so a receiver that sets the same position again does not
    // start a loop.
    if (x == _metrics.x && y == _metrics.y)
        return;
    if (isVisible()) {
        // The old outline and the new one are painted again, nothing else.
        const QRect old = paneRect();
        // paneRect() reads _metrics, so the old rectangle has to be taken before these
        // assignments.
        _metrics.x = x;
        _metrics.y = y;
        update(old);
        update(paneRect());
    } else {
        _metrics.x = x;
        _metrics.y = y;
    }
    emit paneMoved(x, y);
}

void QZScrollPane::paintPane(QPainter& p, bool erase)
{
    const QRect r = paneRect();
    const QColor colour = erase ? palette().color(backgroundRole()) : QColor(Qt::blue);
    // Outlines cover the pixels of their rectangle exactly: a pen of width 1 draws right of and
    // below the given rectangle, and a rectangle one pixel thin is a filled line.
    const auto outline = [&](const QRect& o) {
        if (o.width() <= 1 || o.height() <= 1) {
            p.fillRect(o, colour);
            return;
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(colour);
        p.drawRect(o.adjusted(0, 0, -1, -1));
    };
    outline(r);
    // A second outline one pixel further in makes the border two pixels thick. It needs at least 3
    // pixels each way; a rectangle 2 pixels wide is already covered by the first.
    if (r.width() - 2 > 0 && r.height() - 2 > 0)
        outline(r.adjusted(1, 1, -1, -1));
}

void QZScrollPane::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    paintPane(p, false);
}

void QZScrollPane::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    // The first move after a release only starts the drag. Inline remembers how far the pointer is
    // from the pane's corner, so the pane does not jump: grabbed at pixel 60 with the corner at
    // 51, the offset is 9. Popup instead puts the pointer on the corner and uses no offset.
    if (_noDrag) {
        _noDrag = false;
        if (_mode == Inline) {
            _grabX = pos.x() - logicalToPixelX(_metrics.x);
            _grabY = pos.y() - logicalToPixelY(_metrics.y);
            return;
        }
        _grabX = 0;
        _grabY = 0;
        const QPoint saved = QCursor::pos();
        _savedX = saved.x();
        _savedY = saved.y();
        QCursor::setPos(mapToGlobal(QPoint(logicalToPixelX(_metrics.x), logicalToPixelY(_metrics.y))));
        return;
    }
    movePane(pixelToLogicalX(pos.x() - _grabX), pixelToLogicalY(pos.y() - _grabY));
}

void QZScrollPane::mouseReleaseEvent(QMouseEvent*)
{
    // The saved pointer position is set only once a popup drag has started, so a click without a
    // move leaves the pointer alone.
    if (_mode == Popup && !_noDrag)
        QCursor::setPos(_savedX, _savedY);
    _noDrag = true;
    emit paneReleased();
}

// The ratio is not printed, and the text ends with a line break.
std::ostream& operator<<(std::ostream& os, const QZScrollPane::Metrics& m)
{
    os << "QZScrollPane::Metrics( x=" << m.x << ", y=" << m.y << ", pane=(" << m.paneWidth << "x"
       << m.paneHeight << ", (" << m.logicalWidth << "x" << m.logicalHeight << ")\n";
    return os;
}

// ---------------------------------------------------------------------------------------------
// QZScrollPaneView

QZScrollPaneView::QZScrollPaneView(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QScrollArea(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (f)
        setWindowFlags(f);
    _corner = new QPushButton(this);
    _corner->setIcon(QIcon(GETPIX("arrows_xpm", arrows_xpm)));
    _corner->setFocusPolicy(Qt::NoFocus);
    setCornerWidget(_corner);
    computeCornerVisibility();
    // Connected to pressed, not clicked, so that the pane opens while the mouse button is still
    // down and one gesture can open, drag and release it.
    connect(_corner, &QPushButton::pressed, this, &QZScrollPaneView::spawnScrollPane);
}

int QZScrollPaneView::contentsX() const
{
    return horizontalScrollBar()->value();
}

int QZScrollPaneView::contentsY() const
{
    return verticalScrollBar()->value();
}

int QZScrollPaneView::contentsWidth() const
{
    return widget() ? widget()->width() : 0;
}

int QZScrollPaneView::contentsHeight() const
{
    return widget() ? widget()->height() : 0;
}

int QZScrollPaneView::visibleWidth() const
{
    return viewport()->width();
}

int QZScrollPaneView::visibleHeight() const
{
    return viewport()->height();
}

void QZScrollPaneView::setContentsPos(int x, int y)
{
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

QZScrollPane* QZScrollPaneView::newScrollPane(QZScrollPane::Mode mode, QWidget* parent,
                                              const char* name)
{
    return new QZScrollPane(mode, parent, name);
}

void QZScrollPaneView::computeCornerVisibility()
{
    // isVisibleTo() tells whether a bar would show once the view does, so the answer also holds
    // while the view is hidden.
    const bool hbar = horizontalScrollBar()->isVisibleTo(this);
    const bool vbar = verticalScrollBar()->isVisibleTo(this);
    if (!hbar && !vbar) {
        _corner->hide();
        return;
    }
    _corner->show();
    // Scroll bars can be present with nothing to scroll; the button is then shown but disabled.
    _corner->setEnabled(contentsWidth() > visibleWidth() || contentsHeight() > visibleHeight());
}

void QZScrollPaneView::setVisible(bool visible)
{
    QScrollArea::setVisible(visible);
    if (visible)
        computeCornerVisibility();
}

void QZScrollPaneView::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    computeCornerVisibility();
}

void QZScrollPaneView::resizeContents(int w, int h)
{
    // The first call creates an empty contents widget, which the scroll area then owns. Without a
    // contents widget the contents size is 0 and no pane opens.
    if (!widget())
        setWidget(new QWidget);
    widget()->resize(w, h);
    computeCornerVisibility();
}

void QZScrollPaneView::spawnScrollPane()
{
    const int cw = contentsWidth();
    const int ch = contentsHeight();
    // Empty contents leave nothing to navigate (and no scale to work out).
    if (_pane || cw <= 0 || ch <= 0) {
        _corner->setDown(false);
        return;
    }
    int w = qMin(_maxWidth, width());
    int h = qMin(_maxHeight, height());
    float ratio;
    // The longer side of the contents sets the scale. With limits of 200 by 200, contents of 2000
    // by 1000 give a ratio of 0.1 and a pane of 200 by 100.
    if (cw <= ch) {
        ratio = float(h) / float(ch);
        w = int(ratio * float(cw));
    } else {
        ratio = float(w) / float(cw);
        h = int(ratio * float(ch));
    }
    // Raising a side to its minimum can change the proportions; positions still convert correctly
    // because the pane scales each axis by its own size.
    w = qMax(w, _minWidth);
    h = qMax(h, _minHeight);

    QZScrollPane::Metrics m;
    m.x = contentsX();
    m.y = contentsY();
    m.paneWidth = visibleWidth();
    m.paneHeight = visibleHeight();
    m.logicalWidth = cw;
    m.logicalHeight = ch;
    m.ratio = ratio;

    _pane = newScrollPane(QZScrollPane::Popup, this, nullptr);
    // Placed in the bottom right corner of the view, over the corner button.
    _pane->setGeometry(width() - w, height() - h, w, h);
    _pane->setMetrics(m);
    connect(_pane, &QZScrollPane::paneReleased, this, &QZScrollPaneView::scrollPaneReleased);
    _pane->show();
    QCoreApplication::processEvents();
    // Over the scroll bars too.
    _pane->raise();
    // Only a visible widget can grab the mouse, so show() has to come first. From here on moves
    // and the release reach the pane instead of the button.
    _pane->grabMouse(Qt::BlankCursor);
    QPalette pal = _pane->palette();
    pal.setColor(_pane->backgroundRole(), QColor(255, 240, 200));
    _pane->setPalette(pal);
    // The grab keeps the release from the button, so it is raised by hand.
    _corner->setDown(false);
}

void QZScrollPaneView::scrollPaneReleased()
{
    if (!_pane)
        return;
    const QZScrollPane::Metrics& m = _pane->metrics();
    // m refers to data inside the pane, so it is used before the pane is given up.
    setContentsPos(m.x, m.y);
    _pane->hide();
    _pane->releaseMouse();
    // The pane's own mouseReleaseEvent is still running when this slot is called, so deletion
    // waits for the event loop. Clearing _pane lets the next press open a new one.
    _pane->deleteLater();
    _pane = nullptr;
}
