#ifndef QZFILESTAMP_H
#define QZFILESTAMP_H

#include "gravik_export.h"

#include <QString>

// What tells the file at a path from another one written there later: whether a regular file is
// there, its device and inode, size and modification time.
class GRAVIK_EXPORT QZFileStamp
{
public:
    QZFileStamp() = default;
    static QZFileStamp of(const QString& path);

    bool exists() const { return _exists; }
    // The modification time, in nanoseconds since the epoch.
    qint64 modified() const { return _seconds * 1000000000 + _nanoseconds; }
    // Modified two seconds or more before now (the coarsest file times, and the lag of the
    // kernel's coarse clock): a later write changes the stamp, so an equal stamp then proves the
    // contents unchanged. A file written since may still bear the stamp of an earlier write.
    bool settled() const;
    // A regular file is there now and it was not, or it is another file or was modified later.
    bool writtenSince(const QZFileStamp& before) const;
    bool operator==(const QZFileStamp& o) const;
    bool operator!=(const QZFileStamp& o) const { return !(*this == o); }

private:
    bool _exists = false;
    quint64 _device = 0;
    quint64 _inode = 0;
    qint64 _size = 0;
    qint64 _seconds = 0;
    long _nanoseconds = 0;
};

#endif
