/*
 * Shows whether a run is in progress through a watch and an LED placed in a status bar. Starting
 * and stopping drive both widgets together and keep a running flag, while a file-level pointer
 * gives other code access to the object. Both operations test each widget for null, since it can
 * go before this object does.
 */
#include "qzstprojectstatusbar.h"

#include "qzdigitalwatch.h"
#include "qzled.h"

#include <QPalette>
#include <QPointer>
#include <QStatusBar>

// Turns null by itself when the object is destroyed, so the destructor need not reset it.
static QPointer<QZStProjectStatusBar> _instance;

QZStProjectStatusBar::QZStProjectStatusBar(QStatusBar* bar)
    : QObject(bar)
{
    _watch = new QZDigitalWatch(bar);
    _watch->setSegmentStyle(QLCDNumber::Flat);
    _watch->setFixedHeight(19);
    _watch->setWhatsThis(tr("This watch indicates when the application is busy.", "Digital Watch WhatsThis"));
    QPalette palette = _watch->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::darkGray);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::darkGray);
    _watch->setPalette(palette);
    _led = new QZLed(bar);
    _led->setWhatsThis(tr("This green LED flashes during run-time."));
    if (bar) {
        bar->addPermanentWidget(_watch, 0);
        bar->addPermanentWidget(_led, 0);
    }
    _watch->show();
    _led->show();
    _running = false;
    _instance = this;
}

QZStProjectStatusBar::~QZStProjectStatusBar()
{
    // Null if the status bar has already deleted the widget, and deleting null does nothing.
    delete _watch.data();
    delete _led.data();
}

void QZStProjectStatusBar::start()
{
    if (_led)
        _led->setOn(true, 1000);
    if (_watch) {
        _watch->reset();
        _watch->start();
    }
    _running = true;
}

void QZStProjectStatusBar::stop()
{
    if (_led)
        _led->setOn(false, 1000);
    if (_watch)
        _watch->stop();
    _running = false;
}

QZDigitalWatch* QZStProjectStatusBar::watch() const
{
    return _watch;
}

QZLed* QZStProjectStatusBar::led() const
{
    return _led;
}

QZStProjectStatusBar* QZStProjectStatusBar::projectStatusBar()
{
    return _instance;
}
