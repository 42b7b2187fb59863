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
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* p, size_t size);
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

/* The name of the function starting at `fn` (holding it, when `containing`) in the module's
   own symbol table, or NULL. */
GVRT_NOINSTR static const char* gvrt_symtab_name(void* fn, const Dl_info* info, const struct link_map* map,
                                                 int containing)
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
            || (containing ? value < (uintptr_t)symbol->st_value || value - (uintptr_t)symbol->st_value >= symbol->st_size
                           : (uintptr_t)symbol->st_value != value)
            || symbol->st_name == 0 || symbol->st_name >= module->strings_size)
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

/* The name of `at` from its module's symbol table (`info` from dladdr, NULL when it found no
   module), else "+0xOFFSET" of `shown` from the module's base, else the address `shown`. */
GVRT_NOINSTR static const char* gvrt_local_name(void* at, void* shown, const Dl_info* info, const struct link_map* map,
                                                int containing, char* buffer, size_t size)
{
    if (info && info->dli_fbase) {
        const char* name = gvrt_symtab_name(at, info, map, containing);
        if (name)
            return name;
        snprintf(buffer, size, "+0x%lx", (unsigned long)((uintptr_t)shown - (uintptr_t)info->dli_fbase));
        return buffer;
    }
    snprintf(buffer, size, "0x%lx", (unsigned long)(uintptr_t)shown);
    return buffer;
}

/* The function's symbol name: exported (dladdr), else from its module's symbol table, else
   "+0xOFFSET" from the module's base (a stripped file), else its address. */
GVRT_NOINSTR static const char* gvrt_name(void* fn, char* buffer, size_t size)
{
    Dl_info info;
    struct link_map* map = NULL;
    const int found = dladdr1(fn, &info, (void**)&map, RTLD_DL_LINKMAP);
    if (found && info.dli_sname && info.dli_saddr == fn)
        return info.dli_sname;
    return gvrt_local_name(fn, fn, found ? &info : NULL, map, 0, buffer, size);
}

/* The function holding the return address `site` (the caller of an allocator), named as
   gvrt_name names functions; "" when there is none. */
GVRT_NOINSTR static const char* gvrt_caller(void* site, char* buffer, size_t size)
{
    Dl_info info;
    const ElfW(Sym)* symbol = NULL;
    struct link_map* map = NULL;
    void* at = (char*)site - 1;
    if (!site)
        return "";
    if (dladdr1(at, &info, (void**)&symbol, RTLD_DL_SYMENT) && info.dli_sname && symbol
        && (uintptr_t)at - (uintptr_t)info.dli_saddr < symbol->st_size)
        return info.dli_sname;
    return gvrt_local_name(at, site, dladdr1(at, &info, (void**)&map, RTLD_DL_LINKMAP) ? &info : NULL, map, 1, buffer,
                           size);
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

GVRT_NOINSTR static void gvrt_memory_at_exit(void);

GVRT_NOINSTR static void gvrt_stop(void)
{
    if (gvrt_fd < 0)
        return;
    ++gvrt_busy;
    if (gvrt_tools & GVRT_MEMORY)
        gvrt_memory_at_exit();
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

/* Memory profiling: a table of the blocks seen, live or freed, by address. Entries are never
   removed (a freed block stays as freed until its address is allocated again), so a lookup
   needs no tombstones; the table lives in pages of its own, grown under a lock. */
enum { GVRT_MALLOC, GVRT_CALLOC, GVRT_REALLOC, GVRT_NEW, GVRT_NEW_ARRAY };
static const char* const gvrt_allocators[] = {"malloc", "calloc", "realloc", "new", "new[]"};

struct gvrt_block {
    void* address;
    size_t size;
    void* caller;
    unsigned char allocator;
    unsigned char live;
};

static struct gvrt_block* gvrt_blocks;
static size_t gvrt_block_capacity;
static size_t gvrt_block_count;
static int gvrt_blocks_lock;
static unsigned long gvrt_in_use;
static unsigned long gvrt_peak;

GVRT_NOINSTR static void gvrt_lock_blocks(void)
{
    while (__atomic_exchange_n(&gvrt_blocks_lock, 1, __ATOMIC_ACQUIRE))
        sched_yield();
}

GVRT_NOINSTR static void gvrt_unlock_blocks(void)
{
    __atomic_store_n(&gvrt_blocks_lock, 0, __ATOMIC_RELEASE);
}

GVRT_NOINSTR static struct gvrt_block* gvrt_slot(struct gvrt_block* table, size_t capacity, void* p)
{
    size_t i = ((uintptr_t)p >> 4) * 0x9e3779b97f4a7c15ULL % capacity;
    while (table[i].address && table[i].address != p)
        i = (i + 1) % capacity;
    return &table[i];
}

/* The entry of `p`, added (not live) when new; NULL when the table cannot grow. Locked. */
GVRT_NOINSTR static struct gvrt_block* gvrt_entry(void* p, int add)
{
    struct gvrt_block* entry;
    if (gvrt_block_capacity) {
        entry = gvrt_slot(gvrt_blocks, gvrt_block_capacity, p);
        if (entry->address)
            return entry;
    }
    if (!add)
        return NULL;
    if ((gvrt_block_count + 1) * 4 > gvrt_block_capacity * 3) {
        const size_t capacity = gvrt_block_capacity ? gvrt_block_capacity * 2 : 4096;
        struct gvrt_block* table = mmap(NULL, capacity * sizeof *table, PROT_READ | PROT_WRITE,
                                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        size_t i;
        if (table == MAP_FAILED)
            return NULL;
        for (i = 0; i < gvrt_block_capacity; ++i)
            if (gvrt_blocks[i].address)
                *gvrt_slot(table, capacity, gvrt_blocks[i].address) = gvrt_blocks[i];
        if (gvrt_blocks)
            munmap(gvrt_blocks, gvrt_block_capacity * sizeof *gvrt_blocks);
        gvrt_blocks = table;
        gvrt_block_capacity = capacity;
    }
    entry = gvrt_slot(gvrt_blocks, gvrt_block_capacity, p);
    if (!entry->address) {
        entry->address = p;
        ++gvrt_block_count;
    }
    return entry;
}

/* Whether memory profiling records this call; the runtime starts on the first allocation when
   that comes before its constructor (another constructor allocating). */
GVRT_NOINSTR static int gvrt_profiling(void)
{
    if (!__atomic_load_n(&gvrt_started, __ATOMIC_ACQUIRE) && !gvrt_busy)
        gvrt_start();
    return !gvrt_busy && gvrt_fd >= 0 && (gvrt_tools & GVRT_MEMORY);
}

/* Quotes `text` into `buffer` as the records' strings are quoted. */
GVRT_NOINSTR static const char* gvrt_quoted(const char* text, char* buffer, size_t size)
{
    size_t n = 0;
    buffer[n++] = '"';
    for (; *text && n + 3 < size; ++text) {
        if (*text == '"' || *text == '\\')
            buffer[n++] = '\\';
        buffer[n++] = *text;
    }
    buffer[n++] = '"';
    buffer[n] = '\0';
    return buffer;
}

GVRT_NOINSTR static void gvrt_note_allocated(void* p, size_t size, int allocator, void* caller)
{
    struct gvrt_block* entry;
    char name[64];
    char quoted[GVRT_LINE / 2];
    ++gvrt_busy;
    gvrt_lock_blocks();
    entry = gvrt_entry(p, 1);
    if (entry) {
        entry->size = size;
        entry->caller = caller;
        entry->allocator = (unsigned char)allocator;
        entry->live = 1;
    }
    ++gvrt_allocated;
    gvrt_in_use += size;
    if (gvrt_in_use > gvrt_peak)
        gvrt_peak = gvrt_in_use;
    gvrt_unlock_blocks();
    gvrt_record("PU %p %lu %s", p, (unsigned long)size, gvrt_quoted(gvrt_caller(caller, name, sizeof name), quoted, sizeof quoted));
    --gvrt_busy;
}

/* Records the free of `p`: 1 when it is a live block (to be freed for real, its size in
   `freed`), 0 when it was freed already or never allocated here (recorded as an error, and not
   freed again). */
GVRT_NOINSTR static int gvrt_note_freed(void* p, void* caller, size_t* freed)
{
    struct gvrt_block* entry;
    char name[64];
    char quoted[GVRT_LINE / 2];
    size_t size = 0;
    int known = 0;
    int live = 0;
    ++gvrt_busy;
    gvrt_lock_blocks();
    entry = gvrt_entry(p, 0);
    if (entry) {
        known = 1;
        live = entry->live;
        size = entry->size;
        if (live) {
            entry->live = 0;
            ++gvrt_freed;
            gvrt_in_use -= size;
        }
    }
    gvrt_unlock_blocks();
    gvrt_quoted(gvrt_caller(caller, name, sizeof name), quoted, sizeof quoted);
    if (live)
        gvrt_record("PF %p %lu %s", p, (unsigned long)size, quoted);
    else
        gvrt_record("PE %s %p %s", known ? "FFM" : "FUM", p, quoted);
    --gvrt_busy;
    *freed = size;
    return live;
}

/* The blocks still live at exit, then the counts. */
GVRT_NOINSTR static void gvrt_memory_at_exit(void)
{
    size_t i;
    gvrt_lock_blocks();
    for (i = 0; i < gvrt_block_capacity; ++i) {
        const struct gvrt_block* block = &gvrt_blocks[i];
        char name[64];
        char quoted[GVRT_LINE / 2];
        if (!block->address || !block->live)
            continue;
        gvrt_record("PO %p %lu \"%s\" %s", block->address, (unsigned long)block->size,
                    gvrt_allocators[block->allocator],
                    gvrt_quoted(gvrt_caller(block->caller, name, sizeof name), quoted, sizeof quoted));
    }
    gvrt_record("PS %lu %lu %lu %lu", gvrt_allocated, gvrt_freed, gvrt_in_use, gvrt_peak);
    gvrt_unlock_blocks();
}

GVRT_NOINSTR static void* gvrt_new_block(void* p, size_t size, int allocator, void* caller)
{
    if (!gvrt_profiling())
        return p;
    if (p) {
        gvrt_note_allocated(p, size, allocator, caller);
    } else {
        ++gvrt_busy;
        gvrt_record("PE %lu", (unsigned long)size);
        --gvrt_busy;
    }
    return p;
}

GVRT_NOINSTR void* __wrap_malloc(size_t size)
{
    return gvrt_new_block(__real_malloc(size), size, GVRT_MALLOC, __builtin_return_address(0));
}

GVRT_NOINSTR void* __wrap_calloc(size_t count, size_t size)
{
    return gvrt_new_block(__real_calloc(count, size), count * size, GVRT_CALLOC, __builtin_return_address(0));
}

GVRT_NOINSTR void __wrap_free(void* p)
{
    size_t size;
    if (p && gvrt_profiling() && !gvrt_note_freed(p, __builtin_return_address(0), &size))
        return;
    __real_free(p);
}

/* A block moved or resized: the old one freed, the new one allocated by realloc. A block
   freed already, or unknown, is not handed to the real realloc: the program gets a new block
   (its old contents cannot be known) and goes on. */
GVRT_NOINSTR void* __wrap_realloc(void* p, size_t size)
{
    void* caller = __builtin_return_address(0);
    size_t old;
    void* q;
    if (!gvrt_profiling())
        return __real_realloc(p, size);
    if (!p)
        return gvrt_new_block(__real_malloc(size), size, GVRT_REALLOC, caller);
    if (!gvrt_note_freed(p, caller, &old))
        return gvrt_new_block(__real_malloc(size), size, GVRT_REALLOC, caller);
    q = __real_realloc(p, size);
    if (!q && size) {
        /* The old block stays the program's. */
        gvrt_note_allocated(p, old, GVRT_REALLOC, caller);
        ++gvrt_busy;
        gvrt_record("PE %lu", (unsigned long)size);
        --gvrt_busy;
        return q;
    }
    return q ? gvrt_new_block(q, size, GVRT_REALLOC, caller) : q;
}

GVRT_NOINSTR static void gvrt_allocated_block(void* p, size_t size, int allocator, void* caller)
{
    if (gvrt_profiling())
        gvrt_note_allocated(p, size, allocator, caller);
}

GVRT_NOINSTR static int gvrt_freed_block(void* p, void* caller)
{
    size_t size;
    return !p || !gvrt_profiling() || gvrt_note_freed(p, caller, &size);
}

/* The wrapped operators: the real one runs first (new throws on failure, as it would), and the
   block is recorded; the allocator's own malloc inside it is not wrapped. */
GVRT_NOINSTR void* __wrap__Znwm(size_t size)
{
    void* p = __real__Znwm(size);
    gvrt_allocated_block(p, size, GVRT_NEW, __builtin_return_address(0));
    return p;
}

GVRT_NOINSTR void* __wrap__Znam(size_t size)
{
    void* p = __real__Znam(size);
    gvrt_allocated_block(p, size, GVRT_NEW_ARRAY, __builtin_return_address(0));
    return p;
}

GVRT_NOINSTR void __wrap__ZdlPv(void* p)
{
    if (gvrt_freed_block(p, __builtin_return_address(0)))
        __real__ZdlPv(p);
}

GVRT_NOINSTR void __wrap__ZdaPv(void* p)
{
    if (gvrt_freed_block(p, __builtin_return_address(0)))
        __real__ZdaPv(p);
}

GVRT_NOINSTR void __wrap__ZdlPvm(void* p, size_t size)
{
    if (gvrt_freed_block(p, __builtin_return_address(0)))
        __real__ZdlPvm(p, size);
}

GVRT_NOINSTR void __wrap__ZdaPvm(void* p, size_t size)
{
    if (gvrt_freed_block(p, __builtin_return_address(0)))
        __real__ZdaPvm(p, size);
}
