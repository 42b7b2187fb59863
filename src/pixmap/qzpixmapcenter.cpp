/*
 * Resolves image names to files and turns files or built-in XPM data into pixmaps. Both loaders
 * first check that a GUI application exists, then try QPixmapCache, and decode only on a miss.
 * They share that one cache, file pixmaps under their path and built-in ones under their name.
 */
#include "qzpixmapcenter.h"

#include "qzlogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmapCache>

namespace {

// Pixmaps need the GUI application's platform; outside it only a null pixmap can be made.
bool pixmapsAvailable(const char* what)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    qCWarning(gravikPixmapLog, "%s: no QGuiApplication, no pixmap built", what);
    return false;
}

} // namespace

QZPixmapCenter& pixmapcenter()
{
    static QZPixmapCenter center;
    return center;
}

void QZPixmapCenter::insertDirectory(const QString& dir)
{
    if (!QFileInfo(dir).isDir()) {
        qCWarning(gravikPixmapLog, "'%s' directory doesn't exists : Pixmap Center", dir.toLocal8Bit().constData());
        return;
    }
    _directories.append(dir);
}

QString QZPixmapCenter::getPathByFileName(const QString& name) const
{
    if (name.isEmpty())
        return QString();
    if (QFileInfo::exists(name))
        return name;
    // Registration order decides: with directories a and b both holding x.png, registered in that
    // order, a/x.png is found.
    for (const QString& dir : _directories) {
        const QFileInfo fi(dir + QLatin1Char('/') + name);
        if (fi.exists())
            return fi.absoluteFilePath();
    }
    return QString();
}

QPixmap QZPixmapCenter::getPixmapByFilePath(const QString& path, const char* format,
                                            Qt::ImageConversionFlags flags)
{
    if (!pixmapsAvailable("QZPixmapCenter::getPixmapByFilePath"))
        return QPixmap();
    QPixmap pm;
    if (QPixmapCache::find(path, &pm))
        return pm;
    pm = QPixmap(path, format, flags);
    // The cache may evict entries when it fills up, in which case the next request simply reads
    // the file again.
    QPixmapCache::insert(path, pm);
    return pm;
}

QPixmap GETPIX(const char* name, const char* const* xpm)
{
    if (!pixmapsAvailable("GETPIX"))
        return QPixmap();
    const QString key = QString::fromLatin1(name);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    // Returns without caching, so a later call that does bring the data can still fill the entry.
    if (!xpm)
        return QPixmap();
    pm = QPixmap(xpm);
    QPixmapCache::insert(key, pm);
    return pm;
}
