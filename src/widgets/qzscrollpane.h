#ifndef QZSCROLLPANE_H
#define QZSCROLLPANE_H

#include "gravik_export.h"

#include <QFrame>
#include <QScrollArea>
#include <ostream>

class QPainter;
class QPushButton;

// A miniature of a large scrolled area: the logical rectangle (the whole contents) scaled to
// the widget, and inside it the movable pane (the visible part), which the user drags.
class GRAVIK_EXPORT QZScrollPane : public QFrame
{
    Q_OBJECT
public:
    // Logical units, except the ratio (logical to pixel, as worked out by the view), which the
    // pane carries along without using it.
    struct Metrics
    {
        int x = 0;
        int y = 0;
        int paneWidth = 10;
        int paneHeight = 10;
        int logicalWidth = 100;
        int logicalHeight = 100;
        float ratio = 1.0f;
    };

    // Inline: dragged by the point where it was grabbed, no frame. Popup: a plain box frame;
    // the pointer jumps onto the pane while dragging and comes back afterwards.
    enum Mode { Inline = 0, Popup = 1 };

    explicit QZScrollPane(Mode mode = Inline, QWidget* parent = nullptr, const char* name = nullptr);

    Mode mode() const { return _mode; }
    const Metrics& metrics() const { return _metrics; }

    // Conversions between logical units and widget pixels; a logical or inner pixel size of 0
    // maps every value to the frame edge (to pixels) or to 0 (to logical units).
    int logicalToPixelX(int v) const;
    int logicalToPixelY(int v) const;
    int pixelToLogicalX(int p) const;
    int pixelToLogicalY(int p) const;

    // The pixel rectangle that paintPane() outlines.
    QRect paneRect() const;

public slots:
    void setMetrics(const QZScrollPane::Metrics& m);
    void setLogicalRect(int w, int h);
    void setPaneRect(int w, int h);
    void movePane(int x, int y);

signals:
    void paneMoved(int x, int y);
    void paneReleased();

protected:
    // Outlines the pane in blue, two pixels wide where it is large enough; erase draws it in
    // the background colour.
    virtual void paintPane(QPainter& p, bool erase);

    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Mode _mode;
    Metrics _metrics;
    bool _noDrag = true;
    int _grabX = 0;
    int _grabY = 0;
    int _savedX = 0;
    int _savedY = 0;
};

GRAVIK_EXPORT std::ostream& operator<<(std::ostream& os, const QZScrollPane::Metrics& m);

// A scroll area with a four-arrow button in its scroll-bar corner. Pressing it pops up a
// scroll pane over the bottom-right corner of the view; the user drags the pane with the button
// still held, and on release the view scrolls there and the pop-up goes away.
//
// The contents are the scroll area's widget; resizeContents() sizes it (creating a plain one
// when none is set).
class GRAVIK_EXPORT QZScrollPaneView : public QScrollArea
{
    Q_OBJECT
public:
    explicit QZScrollPaneView(QWidget* parent = nullptr, const char* name = nullptr,
                              Qt::WindowFlags f = Qt::WindowFlags());

    virtual void computeCornerVisibility();
    virtual QZScrollPane* newScrollPane(QZScrollPane::Mode mode, QWidget* parent, const char* name);
    virtual void resizeContents(int w, int h);

    int contentsX() const;
    int contentsY() const;
    int contentsWidth() const;
    int contentsHeight() const;
    int visibleWidth() const;
    int visibleHeight() const;
    void setContentsPos(int x, int y);

    QPushButton* cornerButton() const { return _corner; }
    // The pop-up pane while one is shown, else null.
    QZScrollPane* scrollPane() const { return _pane; }

    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private slots:
    void spawnScrollPane();
    void scrollPaneReleased();

private:
    QPushButton* _corner = nullptr;
    QZScrollPane* _pane = nullptr;
    int _minWidth = 20;
    int _maxWidth = 200;
    int _minHeight = 20;
    int _maxHeight = 200;
};

#endif
