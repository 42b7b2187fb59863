#include "qzdigitalwatch.h"

#include <QMouseEvent>
#include <QTime>
#include <QTimerEvent>

QZDigitalWatch::QZDigitalWatch(QWidget* parent, const char* name) : QLCDNumber(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setDigitCount(8);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    reset();
    showTime();
}

void QZDigitalWatch::reset()
{
    _seconds = 0;
    _ticks = 0;
}

void QZDigitalWatch::start()
{
    // Only the newest timer counts; an older one would tick for nothing.
    if (_timerId != -1)
        killTimer(_timerId);
    _timerId = startTimer(500);
}

void QZDigitalWatch::stop()
{
    if (_timerId != -1) {
        killTimer(_timerId);
        _timerId = -1;
    }
    showTime();
}

void QZDigitalWatch::showTime()
{
    _text = QTime(0, 0, 0, 0).addSecs(_seconds).toString(Qt::TextDate);
    display(_text);
}

void QZDigitalWatch::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != _timerId || _timerId == -1) {
        QLCDNumber::timerEvent(e);
        return;
    }
    ++_ticks;
    if (_ticks % 2 == 0)
        ++_seconds;
    showTime();
}

void QZDigitalWatch::mousePressEvent(QMouseEvent* e)
{
    e->accept();
}
