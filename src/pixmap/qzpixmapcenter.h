#ifndef QZPIXMAPCENTER_H
#define QZPIXMAPCENTER_H

#include "gravik_export.h"

#include <QPixmap>
#include <QString>
#include <QStringList>

// Finds image files by name in the directories the host registers and loads them through the
// process-wide pixmap cache. Holds no pixmap itself, so it may exist before any application.
class GRAVIK_EXPORT QZPixmapCenter
{
public:
    // Appends an existing directory to the search list; a missing one is refused with a warning.
    void insertDirectory(const QString& dir);
    // The name itself when such a file exists, else the absolute path of the first
    // registered directory holding it, else a null string.
    QString getPathByFileName(const QString& name) const;
    // The pixmap of an image file (format null: detected from the content), through the cache.
    // An unreadable file gives a null pixmap, cached like any other.
    QPixmap getPixmapByFilePath(const QString& path, const char* format = nullptr,
                                Qt::ImageConversionFlags flags = Qt::AutoColor);

    const QStringList& directories() const { return _directories; }

private:
    QStringList _directories;
};

// The process-wide pixmap centre.
GRAVIK_EXPORT QZPixmapCenter& pixmapcenter();

// The pixmap for a built-in image name, decoded from its XPM data at the first request and
// kept in the pixmap cache under the name; the name alone decides the entry.
// Needs a QGuiApplication: without one, a warning and a null pixmap.
GRAVIK_EXPORT QPixmap GETPIX(const char* name, const char* const* xpm);

#endif
