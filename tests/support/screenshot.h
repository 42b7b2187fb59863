#ifndef SCREENSHOT_H
#define SCREENSHOT_H

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QWidget>

// What the user sees: the widget, shown at `size` when given, saved beside the test binary as
// screenshots/<platform>/<name>.png (the platform is Qt's, "offscreen" or "xcb"). Returns the
// image, null when it could not be saved.
inline QImage saveScreenshot(QWidget* widget, const QString& name, const QSize& size = QSize())
{
    if (size.isValid())
        widget->resize(size);
    widget->show();
    QCoreApplication::processEvents();
    const QImage shot = widget->grab().toImage();
    const QString dir = QStringLiteral(GRAVIK_TEST_BINARY_DIR "/screenshots/") + QGuiApplication::platformName();
    if (shot.isNull() || !QDir().mkpath(dir) || !shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")))
        return QImage();
    return shot;
}

#endif
