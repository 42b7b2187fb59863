/*
 * Draws the scatter plot and decides where each box goes. data() turns the rows' metric values
 * into axis bounds and grid steps; viewResized() derives the plot rectangle from text sizes, lets
 * eps() work out the pixels per grid step and then has moveItems() place the boxes. That order
 * matters, because each stage reads fields set by the one before. isDrawable() merges a box that
 * overlaps a placed one, and the records it leaves in managers also serve painting and the
 * selection menu. setItems() only creates hidden boxes, which appear at the next resize or
 * updatePlot().
 */
#include "qzstgraphicaltagview.h"

#include "qzsttestedtagitem.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A value rounded to the nearer whole number, exactly half rounding down.
int roundHalfDown(double v)
{
    // 2.5 gives ceil(2.0) = 2 and 2.6 gives ceil(2.1) = 3; on the negative side -2.5 gives -3.
    return static_cast<int>(std::ceil(v - 0.5));
}

// Picks a grid step for a value range: 14 gives 2, 39 gives 5, 99 gives 10 and 250 gives 25. The
// result is at least 1, which matters because xCoord() and yCoord() divide by the step.
int autoStep(int range)
{
    if (range <= 0)
        return 1;
    if (range < 15)
        return 2;
    if (range < 40)
        return 5;
    if (range < 100)
        return 10;
    return range / 10;
}

// Measuring and drawing share these flags; with different ones the measured rectangles would not
// fit the text painted into them.
const int TextFlags = Qt::TextWordWrap | Qt::AlignCenter;

} // namespace

QZStGraphicalTagView::QZStGraphicalTagView(ComponentSelectionMode mode, QWidget* parent, const char* name,
                                           Qt::WindowFlags flags)
    : QFrame(parent, flags), mode(mode)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMinimumSize(300, 300);
    setFocusPolicy(Qt::WheelFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // A child widget does not paint its own palette background unless this is set, so the white
    // chosen above would not show.
    setAutoFillBackground(true);
}

QZStGraphicalTagView::~QZStGraphicalTagView()
{
    // Frees only the records. The boxes are child widgets, which the QWidget destructor deletes
    // afterwards.
    clearManagers();
}

// The three members are reset together: _cells holds indexes into managers, so entries that
// outlived the list would point past its end, and the empty cell size makes isDrawable() take a
// new one from the next layout's first box.
void QZStGraphicalTagView::clearManagers()
{
    qDeleteAll(managers);
    managers.clear();
    _cells.clear();
    _cellSize = QSize();
}

// Packs each covered cell into one key, x in the high 32 bits and y in the low 32. Flooring keeps
// negative coordinates apart: with a cell width of 13, -1 falls in cell -1, where integer division
// would give 0. A rectangle from 20 to 32 covers cells 1 and 2. Two rectangles that intersect
// share a pixel and therefore a cell, so the lookup misses no overlap. _cellSize must be non-zero
// here.
QList<quint64> QZStGraphicalTagView::cellsOf(const QRect& r) const
{
    QList<quint64> out;
    const auto cell = [](int v, int size) { return static_cast<qint64>(std::floor(double(v) / size)); };
    const qint64 x0 = cell(r.left(), _cellSize.width()), x1 = cell(r.right(), _cellSize.width());
    const qint64 y0 = cell(r.top(), _cellSize.height()), y1 = cell(r.bottom(), _cellSize.height());
    for (qint64 x = x0; x <= x1; ++x)
        for (qint64 y = y0; y <= y1; ++y)
            out << ((quint64(quint32(x)) << 32) | quint32(y));
    return out;
}

int QZStGraphicalTagView::metricValue(const QString& cell)
{
    bool ok = false;
    const QString text = cell.trimmed();
    const int whole = text.toInt(&ok, 10);
    if (ok)
        return whole;
    // Reached when toInt() refuses the text, as it does for "3.9", which ends as 3, and for
    // "3000000000", which is too large and ends as INT_MAX. NaN has to be caught before the range
    // tests, since it fails both comparisons and would reach the cast.
    const double v = text.toDouble(&ok);
    if (!ok || std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

QString QZStGraphicalTagView::text(int metric) const
{
    if (mode == FileSelection) {
        switch (metric) {
        case 1: return tr("Source Lines");
        case 2: return tr("Halstead Metric - Size -");
        case 3: return tr("Halstead Metric - Difficulty -");
        case 4: return tr("Total Number of Statements");
        case 5: return tr("Sum of V(g)");
        default: return QString();
        }
    }
    switch (metric) {
    case 2: return tr("Cyclomatic Complexity Number - V(g) -");
    case 3: return tr("Number of statements");
    case 4: return tr("Nested Level");
    case 5: return tr("External Components Calls");
    case 6: return tr("External Variables Uses");
    default: return QString();
    }
}

void QZStGraphicalTagView::data(const QList<QZStCheckTestedTagItem*>& checkItems, int hMetric, int vMetric,
                                int hStep, int vStep)
{
    // These starting values also limit the result: the minimum never ends above 100 and the
    // maximum never below 0. Values from 120 to 150 therefore give an axis from 100 to 150.
    xMax = 0;
    xMin = 100;
    yMax = 0;
    yMin = 100;
    bool any = false;
    for (QZStCheckTestedTagItem* row : checkItems) {
        if (!row)
            continue;
        any = true;
        const int h = metricValue(row->text(hMetric));
        const int v = metricValue(row->text(vMetric));
        xMin = qMin(xMin, h);
        xMax = qMax(xMax, h);
        yMin = qMin(yMin, v);
        yMax = qMax(yMax, v);
    }
    if (!any) {
        // Nothing to show: an empty plot from 0 to 100 on both axes.
        xMin = yMin = 0;
        xMax = yMax = 100;
    }
    // The axis bounds must differ, because eps() divides by their distance. If all rows have the
    // value 7, the axis runs from 6 to 8. At either end of the int range only the other bound
    // moves, which avoids overflow.
    xLow = xMin;
    xHigh = xMax;
    if (xLow == xHigh) {
        xLow = xMin == INT_MIN ? xMin : xMin - 1;
        xHigh = xMax == INT_MAX ? xMax : xMax + 1;
    }
    yLow = yMin;
    yHigh = yMax;
    if (yLow == yHigh) {
        yLow = yMin == INT_MIN ? yMin : yMin - 1;
        yHigh = yMax == INT_MAX ? yMax : yMax + 1;
    }
    // Automatic steps need -1 for both; a pair such as -1 and 5 becomes 1 and 5. The subtraction
    // is done in 64 bits because the distance between two ints may not fit in an int.
    if (hStep == -1 && vStep == -1) {
        horizontalStep = autoStep(static_cast<int>(std::min<qint64>(INT_MAX, qint64(xMax) - xMin)));
        verticalStep = autoStep(static_cast<int>(std::min<qint64>(INT_MAX, qint64(yMax) - yMin)));
    } else {
        horizontalStep = qMax(1, hStep);
        verticalStep = qMax(1, vStep);
    }
}

void QZStGraphicalTagView::data(const QList<QZStGraphicalTagItem*>& boxes, int hMetric, int vMetric, int hStep,
                                int vStep)
{
    QList<QZStCheckTestedTagItem*> rows;
    for (QZStGraphicalTagItem* box : boxes)
        if (box)
            rows << box->checkItem;
    // A box without a row contributes a null entry, which the other overload skips.
    data(rows, hMetric, vMetric, hStep, vStep);
}

// Splits the pixels of one grid step into a whole part, used to draw the grid, and a fraction,
// used to correct box positions. With a plot 400 pixels wide, an axis from 0 to 70 and a step of
// 10, a step takes 57.14 pixels: 57 and 0.14.
void QZStGraphicalTagView::eps()
{
    const double xs = double(plotRight - plotLeft) * horizontalStep / (double(xHigh) - xLow);
    xPixelStep = static_cast<int>(xs);
    xPixelFraction = static_cast<float>(xs - xPixelStep);
    const double ys = double(plotBottom - plotTop) * verticalStep / (double(yHigh) - yLow);
    yPixelStep = static_cast<int>(ys);
    yPixelFraction = static_cast<float>(ys - yPixelStep);
}

QRect QZStGraphicalTagView::textRect(const QString& text) const
{
    // The text wraps at the widget's current width, so the result can change with a resize.
    return fontMetrics().boundingRect(rect(), TextFlags, text);
}

void QZStGraphicalTagView::viewResized()
{
    // The margins come from the text that has to fit in them: tick labels and axis title below,
    // the plot title above. On the left the vertical title counts with its height, because it is
    // drawn rotated.
    const int hx = textRect(QString::number(xHigh)).height();
    const int wy = textRect(QString::number(yHigh)).width();
    const int ht = textRect(tr("Graphical representation of units depending on their testability")).height();
    const int hxt = textRect(text(horizontalMetric)).height();
    const int hyt = textRect(text(verticalMetric)).height();
    plotBottom = height() - hx - hxt - 15;
    plotLeft = wy + hyt + 15;
    plotTop = ht + 10;
    plotRight = width() - 30;
    eps();
    moveItems(items, horizontalMetric, verticalMetric);
}

// The offset is exact, while grid lines advance by whole pixels only; cx takes back the pixels the
// grid has lost by then. With plotLeft 50, a width of 400, an axis from 0 to 70 and a step of 10,
// the value 70 gives 50 + 400 - 6 - 1 = 443, six pixels left of the seventh grid line at 50 + 7 *
// 57 = 449. The clamp to half the int range leaves room for adding a box size later.
int QZStGraphicalTagView::xCoord(QZStGraphicalTagItem*, int h)
{
    const qint64 span = qint64(xHigh) - xLow;
    const qint64 offset = span ? (qint64(plotRight - plotLeft) * (qint64(h) - xLow)) / span : 0;
    const int cx = roundHalfDown(double(xPixelFraction) * h / horizontalStep);
    return static_cast<int>(std::clamp<qint64>(plotLeft + offset - 6 - cx, INT_MIN / 2, INT_MAX / 2));
}

// Screen y grows downwards, so the offset is negative for larger values and the grid correction is
// added instead of subtracted. Half the item's height is taken off to centre it on its value; a
// null item counts as height 0.
int QZStGraphicalTagView::yCoord(QZStGraphicalTagItem* item, int v)
{
    const qint64 span = qint64(yHigh) - yLow;
    const qint64 offset = span ? (qint64(plotTop - plotBottom) * (qint64(v) - yLow)) / span : 0;
    const int cy = roundHalfDown(double(yPixelFraction) * v / verticalStep);
    const int half = item ? item->height() / 2 : 0;
    return static_cast<int>(std::clamp<qint64>(plotBottom + offset - half + cy, INT_MIN / 2, INT_MAX / 2));
}

QRect QZStGraphicalTagView::indicatorRect(QZStGraphicalTagItem* item)
{
    QStyleOptionButton option;
    option.initFrom(item);
    const QRect r = item->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, item);
    // subElementRect() may give a left-to-right rectangle; visualRect() mirrors it for
    // right-to-left layouts.
    return QStyle::visualRect(item->layoutDirection(), item->rect(), r);
}

// Adds one box to the current layout without resetting it, so the box can be merged into one
// placed earlier.
void QZStGraphicalTagView::insertItem(QZStGraphicalTagItem* item, int h, int v)
{
    if (!item)
        return;
    const int x = xCoord(item, h);
    const int y = yCoord(item, v);
    if (isDrawable(item, indicatorRect(item), QPoint(x, y)))
        item->move(x, y);
    else
        item->hide();
}

// Rebuilds the layout from nothing. Boxes are placed in list order, so of two that overlap the
// earlier one stays visible and the later one is hidden. clean() can run box by box, since
// addAssoc() is only called on boxes already placed in this pass. The view's earlier blocking
// state is restored at the end, so a caller that had blocked signals keeps them blocked.
void QZStGraphicalTagView::moveItems(const QList<QZStGraphicalTagItem*>& boxes, int hMetric, int vMetric)
{
    const bool blocked = blockSignals(true);
    clearManagers();
    // Every box is drawn by the same style at the same size: one indicator serves them all.
    QRect indicator;
    for (QZStGraphicalTagItem* box : boxes) {
        if (!box)
            continue;
        box->clean();
        if (indicator.isNull())
            indicator = indicatorRect(box);
        const int h = box->checkItem ? metricValue(box->checkItem->text(hMetric)) : 0;
        const int v = box->checkItem ? metricValue(box->checkItem->text(vMetric)) : 0;
        const QPoint position(xCoord(box, h), yCoord(box, v));
        if (isDrawable(box, indicator, position)) {
            box->move(position);
            box->show();
        } else {
            box->hide();
        }
    }
    blockSignals(blocked);
}

// More than a test: a true result also records the box as placed, and a false one hands it to the
// box it overlaps. Call it once per box and layout.
bool QZStGraphicalTagView::isDrawable(QZStGraphicalTagItem* item, const QRect& indicator, const QPoint& position)
{
    const QRect r(position, indicator.size());
    if (!_cellSize.isValid() || _cellSize.isEmpty())
        _cellSize = QSize(qMax(1, r.width()), qMax(1, r.height()));
    // The first record, in placing order, that the rectangle meets takes the box over.
    const QList<quint64> cells = cellsOf(r);
    // Indexes are appended in rising order, so the first hit in a cell is that cell's lowest and
    // the inner loop can stop. Other cells may still hold a lower one: hits 2 and 0 in two cells
    // give 0.
    int first = -1;
    for (quint64 c : cells) {
        const auto found = _cells.constFind(c);
        if (found == _cells.constEnd())
            continue;
        for (int index : *found) {
            if ((first < 0 || index < first) && managers[index]->rect.intersects(r)) {
                first = index;
                break;
            }
        }
    }
    if (first >= 0) {
        // A merged box gets no record, so its own rectangle does not draw further boxes into the
        // group.
        managers[first]->item->addAssoc(item);
        return false;
    }
    const int index = int(managers.size());
    managers << new QZStGraphicalManager{item, r};
    for (quint64 c : cells)
        _cells[c] << index;
    return true;
}

void QZStGraphicalTagView::setItems(const QList<QZStCheckTestedTagItem*>& checkItems, int hMetric, int vMetric)
{
    // -1 for both steps asks data() for automatic ones.
    data(checkItems, hMetric, vMetric, -1, -1);
    for (QZStCheckTestedTagItem* row : checkItems) {
        if (!row)
            continue;
        auto* box = new QZStGraphicalTagItem(row, this);
        box->hide();
        connect(box, &QZStGraphicalTagItem::toggled, this, &QZStGraphicalTagView::itemToggled);
        // Comes after the connection, so that a signal raised by the initial tick is relayed like
        // a later one.
        box->setChecked(row->isOn());
        items << box;
    }
    horizontalMetric = hMetric;
    verticalMetric = vMetric;
}

void QZStGraphicalTagView::updatePlot(int hMetric, int vMetric, int hStep, int vStep, bool names)
{
    horizontalMetric = hMetric;
    verticalMetric = vMetric;
    displayUnitNames = names;
    data(items, hMetric, vMetric, hStep, vStep);
    viewResized();
    // The axes, grid and labels all change: the whole plot is drawn again.
    update();
}

// Boxes outside the list get the opposite state: with only A listed, `on` true ticks A and unticks
// the rest, and `on` false does the reverse. Blocking the view keeps itemToggled() from passing
// these changes on.
void QZStGraphicalTagView::setChecked(const QList<QZStTestedTag*>& tags, bool on)
{
    const QSet<QZStTestedTag*> listedTags(tags.cbegin(), tags.cend());
    const bool blocked = blockSignals(true);
    for (QZStGraphicalTagItem* box : items) {
        const bool listed = box->checkItem && listedTags.contains(box->checkItem->tag);
        box->setChecked(listed ? on : !on);
    }
    blockSignals(blocked);
}

// Acts on placed boxes only, not directly on those merged into them. The list is copied but its
// records are not, so a slot that reacts to toggled() must not start a new layout, which would
// delete them.
void QZStGraphicalTagView::changeSelection(SelectAction action)
{
    const QList<QZStGraphicalManager*> placed = managers;
    for (QZStGraphicalManager* m : placed) {
        switch (action) {
        case SelectAll: m->item->setChecked(true); break;
        case UnselectAll: m->item->setChecked(false); break;
        case ReverseSelection: m->item->setChecked(!m->item->isChecked()); break;
        }
    }
}

void QZStGraphicalTagView::itemToggled(bool on, QZStGraphicalTagItem* item)
{
    emit toggled(on, item);
}

void QZStGraphicalTagView::mousePressEvent(QMouseEvent* event)
{
    QFrame::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    QMenu menu(this);
    QAction* all = menu.addAction(tr("Select All"));
    QAction* none = menu.addAction(tr("Unselect All"));
    QAction* reverse = menu.addAction(tr("Reverse Selection"));
    menu.addSeparator();
    QAction* options = menu.addAction(tr("Options..."));
    // exec() returns null when the menu is dismissed, which matches none of the actions below.
    QAction* chosen = menu.exec(event->globalPosition().toPoint());
    if (chosen == all)
        changeSelection(SelectAll);
    else if (chosen == none)
        changeSelection(UnselectAll);
    else if (chosen == reverse)
        changeSelection(ReverseSelection);
    else if (chosen == options)
        emit optionsCalled();
}

void QZStGraphicalTagView::resizeEvent(QResizeEvent*)
{
    viewResized();
}

void QZStGraphicalTagView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    drawContents(&painter);
}

void QZStGraphicalTagView::drawContents(QPainter* painter)
{
    myDrawContents(painter);
}

void QZStGraphicalTagView::myDrawContents(QPainter* p)
{
    // Measures the texts again just as viewResized() did, so that they land in the margins
    // reserved there.
    const QRect rx = textRect(QString::number(xHigh));
    const QRect ry = textRect(QString::number(yHigh));
    const QString title = tr("Graphical representation of units depending on their testability");
    const int ht = textRect(title).height();
    const QString hTitle = text(horizontalMetric);
    const QString vTitle = text(verticalMetric);
    const int hxt = textRect(hTitle).height();
    const int hyt = textRect(vTitle).height();

    // The grid only while a grid step spans at least one whole pixel.
    p->setPen(Qt::gray);
    if (xPixelStep >= 1) {
        // Starts at 1 because the axis itself stands at 0. With a pixel step of 0, x would stay at
        // plotLeft and the loop would not end. For plotLeft 50, a pixel step of 57 and a value
        // step of 10 from 0, the third line is at 221 and is labelled 30.
        for (qint64 k = 1;; ++k) {
            const qint64 x = plotLeft + k * xPixelStep;
            if (x > plotRight)
                break;
            p->drawLine(int(x), plotTop, int(x), plotBottom);
            p->drawText(QRect(int(x) - rx.width() / 2, plotBottom + 5, rx.width(), rx.height()), TextFlags,
                        QString::number(qint64(xLow) + k * horizontalStep));
        }
    }
    if (yPixelStep >= 1) {
        for (qint64 k = 1;; ++k) {
            const qint64 y = plotBottom - k * yPixelStep;
            if (y < plotTop)
                break;
            p->drawLine(plotLeft, int(y), plotRight, int(y));
            p->drawText(QRect(plotLeft - 5 - ry.width(), int(y) - ry.height() / 2, ry.width(), ry.height()),
                        TextFlags, QString::number(qint64(yLow) + k * verticalStep));
        }
    }

    p->setPen(Qt::darkBlue);
    p->drawLine(plotLeft, plotTop, plotLeft, plotBottom);
    p->drawText(QRect(plotLeft - rx.width() / 2, plotBottom + 5, rx.width(), rx.height()), TextFlags,
                QString::number(xLow));
    p->drawLine(plotLeft, plotBottom, plotRight, plotBottom);
    p->drawText(QRect(plotLeft - 5 - ry.width(), plotBottom - ry.height() / 2, ry.width(), ry.height()), TextFlags,
                QString::number(yLow));

    p->setPen(Qt::black);
    p->drawText(QRect(plotLeft, plotTop - 5 - ht, plotRight - plotLeft, ht), TextFlags, title);
    p->drawText(QRect(plotLeft, plotBottom + rx.height() + 10, plotRight - plotLeft, hxt), TextFlags, hTitle);

    p->save();
    // After this rotation logical x runs up the screen and logical y to the right, so -plotBottom
    // is the lower end of the title's rectangle. restore() must follow before the unit names are
    // drawn.
    p->rotate(-90);
    p->drawText(QRect(-plotBottom, plotLeft - ry.width() - 10 - hyt, plotBottom - plotTop, hyt), TextFlags, vTitle);
    p->restore();

    if (!displayUnitNames)
        return;
    for (QZStGraphicalManager* m : managers)
        p->drawText(labelRect(p, m), TextFlags, labelText(m));
}

QString QZStGraphicalTagView::labelText(const QZStGraphicalManager* m) const
{
    QString label = m->item->itemText;
    if (m->item->assocItems.size() > 1)
        label += tr("...");
    return label;
}

// Tries a place right of the box, or above it when the box touches the 12-pixel band around the
// horizontal axis, where tick text would be close. The label is then moved left of each box it
// meets, in placing order.
QRect QZStGraphicalTagView::labelRect(QPainter* p, const QZStGraphicalManager* m) const
{
    const QRect axisBand(plotLeft, plotBottom - 6, plotRight - plotLeft, 12);
    const QRect& r = m->rect;
    QRect base;
    if (!r.intersects(axisBand))
        base = QRect(QPoint(r.right() + 2, r.top() + 1), QPoint(r.right() + 21, r.bottom()));
    else
        base = QRect(QPoint(r.left() - 10, 2 * r.top() - r.bottom() - 3), QPoint(r.left() + 9, r.top() - 4));
    QRect lr = p->boundingRect(base, TextFlags, labelText(m));
    for (QZStGraphicalManager* g : managers)
        if (g->rect.intersects(lr))
            lr.moveRight(g->rect.left() - 1);
    // A label past the right edge goes above its box: for a box from 200 to 212 the top becomes
    // 400 - 212 - 4 = 184 and the height 13.
    if (lr.right() > width()) {
        lr.moveRight(width() - 4);
        lr.setTop(2 * r.top() - r.bottom() - 4);
        lr.setHeight(r.height());
    }
    return lr;
}
