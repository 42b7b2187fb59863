// A child program for process tests. Each argument pair is one command, run in order:
//   out TEXT      TEXT and "\n" on standard output      err TEXT     the same on standard error
//   outcrlf TEXT  TEXT and "\r\n" on standard output    outraw TEXT  TEXT alone (no line end)
//   errraw TEXT   TEXT alone on standard error
//   lines N LEN   N numbered lines of LEN bytes each (with the "\n") on standard output
//   sleep MS      sleeps                                 exit N       ends with status N
//   signal N      ends by signal N                       env NAME     the variable's value, or "<unset>"
//   pwd -         the working directory                  stdin -      the number of bytes read to EOF
//   args -        every remaining argument on its own line, then exits 0
//   grandchild F  forks a grandchild that sleeps for a minute; its pid goes to file F
// Every command flushes its stream.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/types.h>
#include <unistd.h>

static void put(FILE* f, const char* text, const char* end)
{
    std::fputs(text, f);
    std::fputs(end, f);
    std::fflush(f);
}

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc || (i < argc && std::strcmp(argv[i], "args") == 0); i += 2) {
        const std::string cmd = argv[i];
        const char* arg = i + 1 < argc ? argv[i + 1] : "";
        if (cmd == "out") {
            put(stdout, arg, "\n");
        } else if (cmd == "err") {
            put(stderr, arg, "\n");
        } else if (cmd == "outcrlf") {
            put(stdout, arg, "\r\n");
        } else if (cmd == "outraw") {
            put(stdout, arg, "");
        } else if (cmd == "errraw") {
            put(stderr, arg, "");
        } else if (cmd == "lines") {
            const long n = std::atol(arg);
            const long len = i + 2 < argc ? std::atol(argv[i + 2]) : 40;
            ++i;
            std::string line;
            for (long k = 0; k < n; ++k) {
                line = std::to_string(k) + ':';
                if (long(line.size()) < len - 1)
                    line.append(size_t(len - 1) - line.size(), 'x');
                line += '\n';
                std::fwrite(line.data(), 1, line.size(), stdout);
            }
            std::fflush(stdout);
        } else if (cmd == "sleep") {
            usleep(useconds_t(std::atol(arg)) * 1000);
        } else if (cmd == "exit") {
            return std::atoi(arg);
        } else if (cmd == "signal") {
            std::signal(std::atoi(arg), SIG_DFL);
            std::raise(std::atoi(arg));
        } else if (cmd == "env") {
            const char* v = std::getenv(arg);
            put(stdout, v ? v : "<unset>", "\n");
        } else if (cmd == "pwd") {
            char buf[4096];
            put(stdout, getcwd(buf, sizeof buf) ? buf : "?", "\n");
        } else if (cmd == "stdin") {
            long total = 0;
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0)
                total += long(n);
            put(stdout, std::to_string(total).c_str(), "\n");
        } else if (cmd == "args") {
            for (int k = i + 1; k < argc; ++k)
                put(stdout, argv[k], "\n");
            return 0;
        } else if (cmd == "grandchild") {
            const pid_t pid = fork();
            if (pid == 0) {
                // Keep no pipe of the parent open, so the parent's end is seen at once.
                std::freopen("/dev/null", "w", stdout);
                std::freopen("/dev/null", "w", stderr);
                sleep(60);
                _exit(0);
            }
            if (FILE* f = std::fopen(arg, "w")) {
                std::fprintf(f, "%ld\n", long(pid));
                std::fclose(f);
            }
        } else {
            put(stderr, ("childhelper: unknown command " + cmd).c_str(), "\n");
            return 100;
        }
    }
    return 0;
}
