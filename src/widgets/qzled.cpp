/*
 * Swaps two pixmaps on a label to show a lamp; setOn starts or stops a timer whose ticks flip
 * _phase, and timerEvent passes other timers on to QLabel.
 */
#include "qzled.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QTimerEvent>

QZLed::QZLed(QWidget* parent, const char* name) : QLabel(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    _on = GETPIX("ledgreen_xpm", ledgreen_xpm);
    _off = GETPIX("ledoff_xpm", ledoff_xpm);
    setOn(false);
}

void QZLed::setOn(bool on, int interval)
{
    // Earlier blinking ends first, so at most one timer runs at a time.
    if (_timerId != -1) {
        killTimer(_timerId);
        _timerId = -1;
    }
    if (!on) {
        _phase = 0;
        showLed(false);
        return;
    }
    if (interval > 0)
        _timerId = startTimer(interval);
    showLed(true);
}

void QZLed::showLed(bool on)
{
    _lit = on;
    setPixmap(on ? _on : _off);
}

void QZLed::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != _timerId || _timerId == -1) {
        QLabel::timerEvent(e);
        return;
    }
    _phase = 1 - _phase;
    showLed(_phase == 1);
}
