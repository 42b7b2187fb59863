/*
 * Takes a snapshot of a path with one stat call and compares snapshots later, without touching the
 * file again.
 */
#include "qzfilestamp.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

QZFileStamp QZFileStamp::of(const QString& path)
{
    QZFileStamp s;
    struct stat st{};
    // Any failure, and anything but a regular file, gives the default stamp, which counts as
    // absent.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s._exists = true;
    s._device = quint64(st.st_dev);
    s._inode = quint64(st.st_ino);
    s._size = qint64(st.st_size);
    s._seconds = qint64(st.st_mtim.tv_sec);
    s._nanoseconds = long(st.st_mtim.tv_nsec);
    return s;
}

bool QZFileStamp::settled() const
{
    // Milliseconds less 2000, times 1000000, gives nanoseconds to match modified().
    return _exists && modified() < (QDateTime::currentMSecsSinceEpoch() - 2000) * 1000000;
}

bool QZFileStamp::writtenSince(const QZFileStamp& before) const
{
    if (!_exists)
        return false;
    // A file renamed into place counts as written even when its modification time is older.
    if (!before._exists || _inode != before._inode || _device != before._device)
        return true;
    return _seconds > before._seconds || (_seconds == before._seconds && _nanoseconds > before._nanoseconds);
}

bool QZFileStamp::operator==(const QZFileStamp& o) const
{
    if (_exists != o._exists)
        return false;
    // Two absent stamps are equal, whatever their paths.
    return !_exists
        || (_device == o._device && _inode == o._inode && _size == o._size && _seconds == o._seconds
            && _nanoseconds == o._nanoseconds);
}
