#ifndef QZLED_H
#define QZLED_H

#include "gravik_export.h"

#include <QLabel>
#include <QPixmap>

// A label showing a green (on) or a dark (off) LED, steady or blinking.
class GRAVIK_EXPORT QZLed : public QLabel
{
    Q_OBJECT
public:
    explicit QZLed(QWidget* parent = nullptr, const char* name = nullptr);

    bool isBlinking() const { return _timerId != -1; }
    // True while the "on" image is shown.
    bool isLit() const { return _lit; }
    const QPixmap& onPixmap() const { return _on; }
    const QPixmap& offPixmap() const { return _off; }

public slots:
    // Off always stops blinking. On with an interval above 0 blinks with that period in ms,
    // else stays lit.
    void setOn(bool on, int interval = -1);

protected:
    void timerEvent(QTimerEvent* e) override;

private slots:
    void showLed(bool on);

private:
    QPixmap _on;
    QPixmap _off;
    int _timerId = -1;
    int _phase = 0;
    bool _lit = false;
};

#endif
