#ifndef QZSTPROJECTSTATUSBAR_H
#define QZSTPROJECTSTATUSBAR_H

#include "gravik_export.h"

#include <QObject>
#include <QPointer>

class QStatusBar;
class QZDigitalWatch;
class QZLed;

// The busy watch and the run LED in the main window's status bar. One instance at most, reached
// through projectStatusBar(); the build tool bar starts and stops it with the followed node's runs.
class GRAVIK_EXPORT QZStProjectStatusBar : public QObject
{
    Q_OBJECT
public:
    explicit QZStProjectStatusBar(QStatusBar* bar);
    ~QZStProjectStatusBar() override;

    // The LED blinks every second; the watch counts from zero.
    void start();
    // The LED goes off; the watch stops and keeps showing the time reached.
    void stop();
    bool isRunning() const { return _running; }

    QZDigitalWatch* watch() const;
    QZLed* led() const;

    // The instance, or null when none exists.
    static QZStProjectStatusBar* projectStatusBar();

private:
    // Children of the status bar, which may delete them first.
    QPointer<QZDigitalWatch> _watch;
    QPointer<QZLed> _led;
    bool _running;
};

#endif
