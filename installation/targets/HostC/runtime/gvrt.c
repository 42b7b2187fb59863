/* Runtime of instrumented C and C++ programs; see README in this directory. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#define GVRT_NOINSTR __attribute__((no_instrument_function))
#define GVRT_WEAK __attribute__((weak))
#define GVRT_AT_START __attribute__((constructor, no_instrument_function))

enum { GVRT_COVERAGE = 0x200, GVRT_TRACE = 0x400, GVRT_MEMORY = 0x800, GVRT_PERFORMANCE = 0x1000 };
enum { GVRT_DEPTH = 256, GVRT_HITS = 4096, GVRT_LINE = 512 };

void* __real_malloc(size_t size);
void __real_free(void* p);
/* C++ operators new and delete (new, new[], delete, delete[] and their sized forms), which
   libstdc++ serves from its own malloc calls: weak, so that a C program links without them. */
GVRT_WEAK void* __real__Znwm(size_t size);
GVRT_WEAK void* __real__Znam(size_t size);
GVRT_WEAK void __real__ZdlPv(void* p);
GVRT_WEAK void __real__ZdaPv(void* p);
GVRT_WEAK void __real__ZdlPvm(void* p, size_t size);
GVRT_WEAK void __real__ZdaPvm(void* p, size_t size);

static int gvrt_fd = -1;
static int gvrt_tools;
static int gvrt_started;
static unsigned long gvrt_records;
static unsigned long gvrt_allocated;
static unsigned long gvrt_freed;

static __thread int gvrt_busy;
static __thread int gvrt_depth;
static __thread struct timespec gvrt_entered[GVRT_DEPTH];

/* Functions already hit: an open-addressing set of addresses, written under a lock-free CAS. */
static void* volatile gvrt_hits[GVRT_HITS];

GVRT_NOINSTR static void gvrt_write(const char* line, size_t length)
{
    while (length > 0) {
        const ssize_t n = write(gvrt_fd, line, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        line += n;
        length -= (size_t)n;
    }
}

/* One whole record line, written with one call to write() on a descriptor opened with O_APPEND. */
GVRT_NOINSTR static void gvrt_record(const char* format, ...)
{
    char line[GVRT_LINE];
    va_list args;
    int n;
    if (gvrt_fd < 0)
        return;
    va_start(args, format);
    n = vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    if (n < 0)
        return;
    if ((size_t)n > sizeof line - 2)
        n = (int)(sizeof line - 2);
    line[n++] = '\n';
    gvrt_write(line, (size_t)n);
    __atomic_add_fetch(&gvrt_records, 1, __ATOMIC_RELAXED);
}

GVRT_NOINSTR static const char* gvrt_name(void* fn, char* buffer, size_t size)
{
    Dl_info info;
    const int found = dladdr(fn, &info);
    if (found && info.dli_sname && info.dli_saddr == fn)
        return info.dli_sname;
    if (found && info.dli_fbase) {
        snprintf(buffer, size, "+0x%lx", (unsigned long)((uintptr_t)fn - (uintptr_t)info.dli_fbase));
        return buffer;
    }
    snprintf(buffer, size, "0x%lx", (unsigned long)(uintptr_t)fn);
    return buffer;
}

GVRT_NOINSTR static long long gvrt_ns(const struct timespec* from, const struct timespec* to)
{
    return (long long)(to->tv_sec - from->tv_sec) * 1000000000LL + (to->tv_nsec - from->tv_nsec);
}

/* True the first time `fn` is seen; a full table counts every later function as new. */
GVRT_NOINSTR static int gvrt_first_hit(void* fn)
{
    size_t i = ((uintptr_t)fn >> 4) % GVRT_HITS;
    size_t probes;
    for (probes = 0; probes < GVRT_HITS; ++probes, i = (i + 1) % GVRT_HITS) {
        void* seen = gvrt_hits[i];
        if (seen == fn)
            return 0;
        if (!seen) {
            void* expected = NULL;
            if (__atomic_compare_exchange_n(&gvrt_hits[i], &expected, fn, 0, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
                return 1;
            if (expected == fn)
                return 0;
        }
    }
    return 1;
}

GVRT_NOINSTR static void gvrt_stop(void)
{
    if (gvrt_fd < 0)
        return;
    ++gvrt_busy;
    if (gvrt_tools & GVRT_MEMORY)
        gvrt_record("PX %lu %lu", gvrt_allocated, gvrt_freed);
    gvrt_record("t end %ld %lu", (long)getpid(), gvrt_records + 1);
    close(gvrt_fd);
    gvrt_fd = -1;
    --gvrt_busy;
}

GVRT_NOINSTR static void gvrt_start(void)
{
    const char* path;
    const char* tools;
    if (__atomic_exchange_n(&gvrt_started, 1, __ATOMIC_ACQ_REL))
        return;
    ++gvrt_busy;
    path = getenv("GRAVIK_ZRT");
    tools = getenv("GRAVIK_RT_TOOLS");
    gvrt_tools = tools ? (int)strtol(tools, NULL, 0) : 0;
    if (path && *path && gvrt_tools) {
        gvrt_fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (gvrt_fd >= 0) {
            if (gvrt_tools & GVRT_MEMORY)
                gvrt_record("PT");
            if (gvrt_tools & GVRT_PERFORMANCE)
                gvrt_record("QD");
            if (gvrt_tools & GVRT_COVERAGE)
                gvrt_record("DT 0");
            if (gvrt_tools & GVRT_TRACE)
                gvrt_record("ST %ld", (long)getpid());
            atexit(gvrt_stop);
        }
    }
    --gvrt_busy;
}

GVRT_AT_START static void gvrt_constructor(void)
{
    gvrt_start();
}

GVRT_NOINSTR void __cyg_profile_func_enter(void* fn, void* site)
{
    char name[64];
    const char* text;
    if (gvrt_busy || gvrt_fd < 0)
        return;
    ++gvrt_busy;
    text = gvrt_name(fn, name, sizeof name);
    if ((gvrt_tools & GVRT_COVERAGE) && gvrt_first_hit(fn))
        gvrt_record("FT %s", text);
    if (gvrt_tools & GVRT_TRACE)
        gvrt_record("CI %s %d %p", text, gvrt_depth, site);
    if (gvrt_depth < GVRT_DEPTH)
        clock_gettime(CLOCK_MONOTONIC, &gvrt_entered[gvrt_depth]);
    ++gvrt_depth;
    --gvrt_busy;
}

GVRT_NOINSTR void __cyg_profile_func_exit(void* fn, void* site)
{
    char name[64];
    const char* text;
    struct timespec now;
    (void)site;
    if (gvrt_busy || gvrt_fd < 0)
        return;
    ++gvrt_busy;
    if (gvrt_depth > 0)
        --gvrt_depth;
    text = gvrt_name(fn, name, sizeof name);
    if ((gvrt_tools & GVRT_PERFORMANCE) && gvrt_depth < GVRT_DEPTH) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        gvrt_record("QF %s %lld", text, gvrt_ns(&gvrt_entered[gvrt_depth], &now));
    }
    if (gvrt_tools & GVRT_TRACE)
        gvrt_record("MR %s %d", text, gvrt_depth);
    --gvrt_busy;
}

GVRT_NOINSTR void* __wrap_malloc(size_t size)
{
    void* p = __real_malloc(size);
    if (gvrt_busy || gvrt_fd < 0 || !(gvrt_tools & GVRT_MEMORY))
        return p;
    ++gvrt_busy;
    if (p) {
        __atomic_add_fetch(&gvrt_allocated, 1, __ATOMIC_RELAXED);
        gvrt_record("PU %p %lu", p, (unsigned long)size);
    } else {
        gvrt_record("PE %lu", (unsigned long)size);
    }
    --gvrt_busy;
    return p;
}

GVRT_NOINSTR void __wrap_free(void* p)
{
    if (p && !gvrt_busy && gvrt_fd >= 0 && (gvrt_tools & GVRT_MEMORY)) {
        ++gvrt_busy;
        __atomic_add_fetch(&gvrt_freed, 1, __ATOMIC_RELAXED);
        gvrt_record("PF %p", p);
        --gvrt_busy;
    }
    __real_free(p);
}

GVRT_NOINSTR static void gvrt_allocated_block(void* p, size_t size)
{
    if (gvrt_busy || gvrt_fd < 0 || !(gvrt_tools & GVRT_MEMORY))
        return;
    ++gvrt_busy;
    __atomic_add_fetch(&gvrt_allocated, 1, __ATOMIC_RELAXED);
    gvrt_record("PU %p %lu", p, (unsigned long)size);
    --gvrt_busy;
}

GVRT_NOINSTR static void gvrt_freed_block(void* p)
{
    if (!p || gvrt_busy || gvrt_fd < 0 || !(gvrt_tools & GVRT_MEMORY))
        return;
    ++gvrt_busy;
    __atomic_add_fetch(&gvrt_freed, 1, __ATOMIC_RELAXED);
    gvrt_record("PF %p", p);
    --gvrt_busy;
}

/* The wrapped operators: the real one runs first (new throws on failure, as it would), and the
   block is recorded; the allocator's own malloc inside it is not wrapped. */
GVRT_NOINSTR void* __wrap__Znwm(size_t size)
{
    void* p = __real__Znwm(size);
    gvrt_allocated_block(p, size);
    return p;
}

GVRT_NOINSTR void* __wrap__Znam(size_t size)
{
    void* p = __real__Znam(size);
    gvrt_allocated_block(p, size);
    return p;
}

GVRT_NOINSTR void __wrap__ZdlPv(void* p)
{
    gvrt_freed_block(p);
    __real__ZdlPv(p);
}

GVRT_NOINSTR void __wrap__ZdaPv(void* p)
{
    gvrt_freed_block(p);
    __real__ZdaPv(p);
}

GVRT_NOINSTR void __wrap__ZdlPvm(void* p, size_t size)
{
    gvrt_freed_block(p);
    __real__ZdlPvm(p, size);
}

GVRT_NOINSTR void __wrap__ZdaPvm(void* p, size_t size)
{
    gvrt_freed_block(p);
    __real__ZdaPvm(p, size);
}
