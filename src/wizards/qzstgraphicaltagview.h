#ifndef QZSTGRAPHICALTAGVIEW_H
#define QZSTGRAPHICALTAGVIEW_H

#include "gravik_export.h"
#include "qzstgraphicaltagitem.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QRect>

class QZStCheckTestedTagItem;
class QZStTestedTag;

// The scatter plot of the metrics graph: a grid with tick values, the axes, a title and the axis
// titles, and one box per row of the component selection page at the point of two of its metric
// values (metric index = the row's column). Overlapping boxes are merged into the first one.
class GRAVIK_EXPORT QZStGraphicalTagView : public QFrame
{
    Q_OBJECT
public:
    // One box placed in the current layout, with the rectangle of its indicator.
    struct QZStGraphicalManager
    {
        QZStGraphicalTagItem* item;
        QRect rect;
    };
    enum SelectAction { SelectAll = 0, UnselectAll = 1, ReverseSelection = 2 };

    QZStGraphicalTagView(ComponentSelectionMode mode, QWidget* parent = nullptr, const char* name = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());
    ~QZStGraphicalTagView() override;

    void setItems(const QList<QZStCheckTestedTagItem*>& checkItems, int horizontalMetric, int verticalMetric);
    void setChecked(const QList<QZStTestedTag*>& tags, bool on);
    void changeSelection(SelectAction action);
    QString text(int metric) const;

    void data(const QList<QZStCheckTestedTagItem*>& checkItems, int horizontalMetric, int verticalMetric,
              int horizontalStep, int verticalStep);
    void data(const QList<QZStGraphicalTagItem*>& boxes, int horizontalMetric, int verticalMetric,
              int horizontalStep, int verticalStep);
    void eps();
    void viewResized();
    int xCoord(QZStGraphicalTagItem* item, int value);
    int yCoord(QZStGraphicalTagItem* item, int value);
    void moveItems(const QList<QZStGraphicalTagItem*>& boxes, int horizontalMetric, int verticalMetric);
    bool isDrawable(QZStGraphicalTagItem* item, const QRect& indicator, const QPoint& position);
    void insertItem(QZStGraphicalTagItem* item, int horizontalValue, int verticalValue);

    // Where the name of a placed box is written, for the painter's font.
    QRect labelRect(QPainter* painter, const QZStGraphicalManager* m) const;
    QString labelText(const QZStGraphicalManager* m) const;

    // The value of a metric cell: the trimmed text read as a decimal number (exponent form
    // included) and truncated toward zero within the int range; any other text gives 0.
    static int metricValue(const QString& cell);
    // The rectangle of the indicator of `item` as the style draws it.
    static QRect indicatorRect(QZStGraphicalTagItem* item);

    ComponentSelectionMode mode;
    int plotLeft = 0, plotRight = 0, plotBottom = 0, plotTop = 0;
    int xLow = 0, xHigh = 100, yLow = 0, yHigh = 100;
    int xMin = 100, xMax = 0, yMin = 100, yMax = 0;
    int horizontalStep = 10, verticalStep = 10;
    int xPixelStep = 0, yPixelStep = 0;
    float xPixelFraction = 0, yPixelFraction = 0;
    int horizontalMetric = 1, verticalMetric = 2;
    bool displayUnitNames = false;
    // Owned records, in placing order.
    QList<QZStGraphicalManager*> managers;
    // Every box in the order of the rows given to setItems; the boxes are child widgets.
    QList<QZStGraphicalTagItem*> items;

public slots:
    void updatePlot(int horizontalMetric, int verticalMetric, int horizontalStep, int verticalStep,
                    bool displayUnitNames);

signals:
    void toggled(bool on, QZStGraphicalTagItem* item);
    void optionsCalled();

protected slots:
    void itemToggled(bool on, QZStGraphicalTagItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    virtual void drawContents(QPainter* painter);
    void myDrawContents(QPainter* painter);

private:
    QRect textRect(const QString& text) const;
    void clearManagers();
    QList<quint64> cellsOf(const QRect& r) const;

    // The records of `managers` by the grid cells their rectangles cover, so that the overlap
    // test looks at neighbours only; the cell size is that of the first record of a layout.
    QHash<quint64, QList<int>> _cells;
    QSize _cellSize;
};

#endif
