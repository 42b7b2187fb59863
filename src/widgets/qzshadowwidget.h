#ifndef QZSHADOWWIDGET_H
#define QZSHADOWWIDGET_H

#include "gravik_export.h"

#include <QWidget>

class QGridLayout;
class QPixmap;

// Wraps one child widget and paints a hatched drop shadow, 6 pixels wide, along its right and
// bottom edges over what lies behind it. The background behind the widget is taken once, at
// the first full paint, and reused from then on.
class GRAVIK_EXPORT QZShadowWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QZShadowWidget(QWidget* parent = nullptr, const char* name = nullptr,
                            Qt::WindowFlags f = Qt::WindowFlags());
    ~QZShadowWidget() override;

    // Places w in the widget and resizes the widget to w's size hint plus the shadow, within
    // the maximum size (none while it is -1).
    void setWidget(QWidget* w);
    QWidget* widget() const { return _child; }
    int shadowWidth() const { return _shadowWidth; }
    void setMaximumShadowSize(int w, int h);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap grabBackground() const;

    QPixmap* _background = nullptr;
    int _shadowWidth = 6;
    QWidget* _child = nullptr;
    int _maxWidth = -1;
    int _maxHeight = -1;
    QGridLayout* _layout = nullptr;
};

#endif
