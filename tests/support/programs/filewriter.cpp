// A program that changes one file on command, so that watchers see changes made by another
// process. Each argument pair is one command, run in order; every change opens, writes and
// closes the file (copy writes each piece to the file it keeps open):
//   file PATH     the file the next commands change
//   line TEXT     appends TEXT and "\n"            crlf TEXT    appends TEXT and "\r\n"
//   raw TEXT      appends TEXT with the escapes \n \r \t \0 \\ and \xHH decoded, nothing added
//   fill N        appends N bytes "x"              truncate N   cuts the file to N bytes
//   rewrite TEXT  replaces the file at once by one holding TEXT (raw)
//   delete -      removes the file
//   mtime S       sets the modification time to S seconds after the epoch
//   chunk BYTES   the size of the pieces of copy (default 65536)
//   pause MS      the pause after each piece of copy (default 0)
//   copy SOURCE   appends the content of SOURCE, piece by piece
//   sleep MS      sleeps                           clock -      prints the monotonic clock in ns
// A failed change prints the reason on standard error and ends with status 1.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

static std::string target;

static void fail(const char* what)
{
    std::fprintf(stderr, "filewriter: %s %s: %s\n", what, target.c_str(), std::strerror(errno));
    std::exit(1);
}

static std::string decode(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != '\\' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        case 'x': {
            char hex[3] = { p[1], p[1] ? p[2] : '\0', '\0' };
            out += char(std::strtol(hex, nullptr, 16));
            p += std::strlen(hex);
            break;
        }
        default: out += *p; break;
        }
    }
    return out;
}

static void writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("write");
        data += n;
        size -= size_t(n);
    }
}

static void put(const std::string& bytes, int extraFlags = O_APPEND)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | extraFlags, 0666);
    if (fd < 0)
        fail("open");
    writeAll(fd, bytes.data(), bytes.size());
    if (::close(fd) != 0)
        fail("close");
}

static void pause(long ms)
{
    if (ms > 0)
        usleep(useconds_t(ms) * 1000);
}

int main(int argc, char** argv)
{
    size_t chunk = 65536;
    long pauseMs = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string cmd = argv[i];
        const char* arg = argv[i + 1];
        if (cmd == "file") {
            target = arg;
        } else if (cmd == "line") {
            put(std::string(arg) + '\n');
        } else if (cmd == "crlf") {
            put(std::string(arg) + "\r\n");
        } else if (cmd == "raw") {
            put(decode(arg));
        } else if (cmd == "fill") {
            put(std::string(size_t(std::atoll(arg)), 'x'));
        } else if (cmd == "rewrite") {
            // Written beside the file and renamed over it, so that no one sees it empty.
            const std::string file = target;
            target = file + ".new";
            put(decode(arg), O_TRUNC);
            target = file;
            if (::rename((file + ".new").c_str(), file.c_str()) != 0)
                fail("rename");
        } else if (cmd == "truncate") {
            if (::truncate(target.c_str(), off_t(std::atoll(arg))) != 0)
                fail("truncate");
        } else if (cmd == "delete") {
            if (::unlink(target.c_str()) != 0)
                fail("delete");
        } else if (cmd == "mtime") {
            struct timespec times[2];
            times[0].tv_sec = times[1].tv_sec = time_t(std::atoll(arg));
            times[0].tv_nsec = times[1].tv_nsec = 0;
            if (::utimensat(AT_FDCWD, target.c_str(), times, 0) != 0)
                fail("mtime");
        } else if (cmd == "chunk") {
            chunk = size_t(std::atoll(arg));
            if (chunk == 0)
                chunk = 1;
        } else if (cmd == "pause") {
            pauseMs = std::atol(arg);
        } else if (cmd == "copy") {
            const int in = ::open(arg, O_RDONLY);
            if (in < 0)
                fail("open source for");
            const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
            if (fd < 0)
                fail("open");
            std::string piece(chunk, '\0');
            ssize_t n;
            while ((n = ::read(in, &piece[0], chunk)) > 0) {
                writeAll(fd, piece.data(), size_t(n));
                pause(pauseMs);
            }
            ::close(in);
            if (::close(fd) != 0)
                fail("close");
        } else if (cmd == "sleep") {
            pause(std::atol(arg));
        } else if (cmd == "clock") {
            struct timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "filewriter: unknown command %s\n", cmd.c_str());
            return 2;
        }
    }
    return 0;
}
