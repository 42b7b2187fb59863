#ifndef OPENDESCRIPTORS_H
#define OPENDESCRIPTORS_H

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <dirent.h>
#include <unistd.h>

// The file descriptors open in this process, each as "<fd> -> <target>", in ascending order
// (the listing's own descriptor left out), so that a comparison names what was left open.
inline QStringList openDescriptors()
{
    std::vector<std::pair<int, QString>> fds;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(d);
        while (const dirent* e = ::readdir(d)) {
            char* end = nullptr;
            const long fd = std::strtol(e->d_name, &end, 10);
            if (end == e->d_name || *end != '\0' || fd == own)
                continue;
            char target[4096];
            const ssize_t n = ::readlinkat(::dirfd(d), e->d_name, target, sizeof target);
            fds.emplace_back(int(fd), n > 0 ? QString::fromLocal8Bit(target, int(n)) : QString());
        }
        ::closedir(d);
    }
    std::sort(fds.begin(), fds.end());
    QStringList list;
    for (const auto& fd : fds)
        list << QString::number(fd.first) + QLatin1String(" -> ") + fd.second;
    return list;
}

#endif
