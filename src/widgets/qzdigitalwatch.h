#ifndef QZDIGITALWATCH_H
#define QZDIGITALWATCH_H

#include "gravik_export.h"

#include <QLCDNumber>

// A seven-segment display of elapsed time, hh:mm:ss. A 500 ms timer drives it: every tick
// refreshes the display and every second tick counts a second.
class GRAVIK_EXPORT QZDigitalWatch : public QLCDNumber
{
    Q_OBJECT
public:
    explicit QZDigitalWatch(QWidget* parent = nullptr, const char* name = nullptr);

    int elapsed() const { return _seconds; }
    bool isRunning() const { return _timerId != -1; }
    // The text shown last.
    QString text() const { return _text; }

public slots:
    // Counts from 0 again; the display keeps its value until the next tick or stop().
    void reset();
    void start();
    // Stops counting and shows the elapsed time.
    void stop();

protected:
    void timerEvent(QTimerEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private slots:
    void showTime();

private:
    int _seconds = 0;
    int _ticks = 0;
    int _timerId = -1;
    QString _text;
};

#endif
