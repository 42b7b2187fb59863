#ifndef FILESIZELIMIT_H
#define FILESIZELIMIT_H

#include <sys/resource.h>

// Files of this process may grow to `bytes` at most while it lives; a write beyond fails with
// EFBIG ("File too large") instead of raising SIGXFSZ. Holds for root as well, so a test can make
// a write fail after its open.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _saved{};
    void (*_handler)(int) = nullptr;
};

#endif
