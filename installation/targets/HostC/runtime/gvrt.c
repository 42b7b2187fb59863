/* Runtime of instrumented C and C++ programs; see README in this directory. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <sched.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#define GVRT_NOINSTR __attribute__((no_instrument_function))
#define GVRT_WEAK __attribute__((weak))
#define GVRT_AT_START __attribute__((constructor, no_instrument_function))

enum { GVRT_COVERAGE = 0x200, GVRT_TRACE = 0x400, GVRT_MEMORY = 0x800, GVRT_PERFORMANCE = 0x1000 };
enum { GVRT_DEPTH = 256, GVRT_HITS = 4096, GVRT_LINE = 512, GVRT_MODULES = 32, GVRT_NAMES = 4096 };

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

/* The symbol table of a loaded module (the program or a shared library), mapped from its file
   once and kept for the run; `symbols` is NULL when the file has none or cannot be read. */
struct gvrt_module {
    uintptr_t base;
    uintptr_t bias;
    const ElfW(Sym)* symbols;
    size_t count;
    const char* strings;
    size_t strings_size;
};

static struct gvrt_module gvrt_modules[GVRT_MODULES];
static int gvrt_module_count;
static int gvrt_modules_lock;

/* Names already looked up in a symbol table: address first, its name published after it. */
static void* volatile gvrt_name_keys[GVRT_NAMES];
static const char* volatile gvrt_name_values[GVRT_NAMES];

/* Maps the symbol table (.symtab and its string table) of the ELF file at `path` into `module`. */
GVRT_NOINSTR static void gvrt_map_symbols(struct gvrt_module* module, const char* path)
{
    struct stat st;
    void* mapping;
    const unsigned char* file;
    const ElfW(Ehdr)* header;
    const ElfW(Shdr)* sections;
    size_t size;
    size_t i;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (fstat(fd, &st) != 0 || st.st_size < (off_t)sizeof(ElfW(Ehdr))) {
        close(fd);
        return;
    }
    size = (size_t)st.st_size;
    mapping = mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapping == MAP_FAILED)
        return;
    file = mapping;
    header = (const ElfW(Ehdr)*)file;
    if (memcmp(header->e_ident, ELFMAG, SELFMAG) != 0
        || header->e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32)
        || (header->e_type != ET_EXEC && header->e_type != ET_DYN)
        || header->e_shentsize != sizeof(ElfW(Shdr)) || header->e_shoff == 0 || header->e_shoff > size
        || header->e_shnum > (size - header->e_shoff) / sizeof(ElfW(Shdr))) {
        munmap(mapping, size);
        return;
    }
    sections = (const ElfW(Shdr)*)(file + header->e_shoff);
    for (i = 0; i < header->e_shnum; ++i) {
        const ElfW(Shdr)* table = &sections[i];
        const ElfW(Shdr)* strings;
        if (table->sh_type != SHT_SYMTAB || table->sh_link >= header->e_shnum
            || table->sh_entsize != sizeof(ElfW(Sym)) || table->sh_offset > size
            || table->sh_size > size - table->sh_offset)
            continue;
        strings = &sections[table->sh_link];
        if (strings->sh_type != SHT_STRTAB || strings->sh_offset > size || strings->sh_size > size - strings->sh_offset
            || strings->sh_size == 0)
            continue;
        /* A program is linked at its addresses; a shared object or position-independent
           program is placed anywhere, its symbols relative to its base. */
        module->bias = header->e_type == ET_DYN ? module->base : 0;
        module->symbols = (const ElfW(Sym)*)(file + table->sh_offset);
        module->count = table->sh_size / sizeof(ElfW(Sym));
        module->strings = (const char*)(file + strings->sh_offset);
        module->strings_size = strings->sh_size;
        return;
    }
    munmap(mapping, size);
}

/* The module loaded at `base`, its symbols mapped the first time it is asked for. Published
   entries never change, so a reader needs no lock; a full table reads no further module. */
GVRT_NOINSTR static const struct gvrt_module* gvrt_module_at(uintptr_t base, const char* path)
{
    int count = __atomic_load_n(&gvrt_module_count, __ATOMIC_ACQUIRE);
    int i;
    for (i = 0; i < count; ++i)
        if (gvrt_modules[i].base == base)
            return &gvrt_modules[i];
    while (__atomic_exchange_n(&gvrt_modules_lock, 1, __ATOMIC_ACQUIRE))
        sched_yield();
    count = __atomic_load_n(&gvrt_module_count, __ATOMIC_RELAXED);
    for (i = 0; i < count; ++i)
        if (gvrt_modules[i].base == base)
            break;
    if (i == count && count < GVRT_MODULES) {
        struct gvrt_module* module = &gvrt_modules[count];
        memset(module, 0, sizeof *module);
        module->base = base;
        gvrt_map_symbols(module, path);
        __atomic_store_n(&gvrt_module_count, count + 1, __ATOMIC_RELEASE);
    }
    __atomic_store_n(&gvrt_modules_lock, 0, __ATOMIC_RELEASE);
    return i < GVRT_MODULES ? &gvrt_modules[i] : NULL;
}

/* The name of the function starting at `fn` in the module's own symbol table, or NULL. */
GVRT_NOINSTR static const char* gvrt_symtab_name(void* fn, const Dl_info* info, const struct link_map* map)
{
    const struct gvrt_module* module;
    const char* path = info->dli_fname;
    uintptr_t value;
    size_t slot = ((uintptr_t)fn >> 4) % GVRT_NAMES;
    size_t probes;
    size_t i;
    for (probes = 0; probes < GVRT_NAMES; ++probes, slot = (slot + 1) % GVRT_NAMES) {
        void* key = __atomic_load_n(&gvrt_name_keys[slot], __ATOMIC_ACQUIRE);
        if (key == fn) {
            const char* name = __atomic_load_n(&gvrt_name_values[slot], __ATOMIC_ACQUIRE);
            if (name)
                return name;
            break;
        }
        if (!key)
            break;
    }
    /* The program itself: its link map has no name, and argv[0] need not be a path to it. */
    if (map && (!map->l_name || !*map->l_name))
        path = "/proc/self/exe";
    if (!path || !*path)
        return NULL;
    module = gvrt_module_at((uintptr_t)info->dli_fbase, path);
    if (!module || !module->symbols)
        return NULL;
    value = (uintptr_t)fn - module->bias;
    for (i = 0; i < module->count; ++i) {
        const ElfW(Sym)* symbol = &module->symbols[i];
        const char* name;
        if (ELF32_ST_TYPE(symbol->st_info) != STT_FUNC || symbol->st_shndx == SHN_UNDEF
            || (uintptr_t)symbol->st_value != value || symbol->st_name == 0 || symbol->st_name >= module->strings_size)
            continue;
        name = module->strings + symbol->st_name;
        if (!memchr(name, '\0', module->strings_size - symbol->st_name))
            continue;
        for (probes = 0; probes < GVRT_NAMES; ++probes, slot = (slot + 1) % GVRT_NAMES) {
            void* expected = NULL;
            if (__atomic_compare_exchange_n(&gvrt_name_keys[slot], &expected, fn, 0, __ATOMIC_ACQ_REL,
                                            __ATOMIC_ACQUIRE)) {
                __atomic_store_n(&gvrt_name_values[slot], name, __ATOMIC_RELEASE);
                break;
            }
            if (expected == fn)
                break;
        }
        return name;
    }
    return NULL;
}

/* The function's symbol name: exported (dladdr), else from its module's symbol table, else
   "+0xOFFSET" from the module's base (a stripped file), else its address. */
GVRT_NOINSTR static const char* gvrt_name(void* fn, char* buffer, size_t size)
{
    Dl_info info;
    struct link_map* map = NULL;
    const char* name;
    const int found = dladdr1(fn, &info, (void**)&map, RTLD_DL_LINKMAP);
    if (found && info.dli_sname && info.dli_saddr == fn)
        return info.dli_sname;
    if (found && info.dli_fbase) {
        name = gvrt_symtab_name(fn, &info, map);
        if (name)
            return name;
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
