/* Gravikperl, the installation's Perl wrapper: runs perl with the arguments given.
 *
 * A script of the installation's scripts folder ([-I DIR]... /abs/path/scripts/NAME.pl ARGS)
 * is run by the runner of this user, session and installation (scripts/lib/Runner.pm), which
 * has the scripts' modules loaded: it forks a process that joins this process's group, opens
 * its standard streams, takes its working folder, umask, environment and arguments, and runs
 * the script. This process waits for it, passes on the signals sent to it, and ends as it ended,
 * so the caller sees one process with its pid, group, streams and status, as with perl. While
 * the script runs, this process starts the commands the script asks it to (Runner::start_command):
 * a small process forks faster than the script's.
 * Anything else, any failure before the script starts, or GRAVIK_PERL_RUNNER=0 runs perl
 * itself; a missing runner is started for the next runs. */

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static char** perlArgv;
static volatile pid_t scriptPid = -1;
static int childWake = -1;    /* written by the SIGCHLD handler */

static void runPerl(void)
{
    perlArgv[0] = "perl";
    execvp("perl", perlArgv);
    fprintf(stderr, "Gravikperl: cannot run perl: %s\n", strerror(errno));
    _exit(127);
}

/* A growing byte buffer; on allocation failure perl is run instead. */
struct Buffer
{
    char* data;
    size_t size, capacity;
};

static void append(struct Buffer* b, const char* text, size_t length)
{
    if (b->size + length + 1 > b->capacity) {
        size_t capacity = (b->size + length + 1) * 2;
        char* data = realloc(b->data, capacity);
        if (!data)
            runPerl();
        b->data = data;
        b->capacity = capacity;
    }
    memcpy(b->data + b->size, text, length);
    b->size += length;
    b->data[b->size] = '\0';
}

static void field(struct Buffer* b, const char* text)
{
    append(b, text, strlen(text) + 1);
}

static void numberField(struct Buffer* b, long long value, int octal)
{
    char text[32];
    snprintf(text, sizeof text, octal ? "%llo" : "%lld", value);
    field(b, text);
}

static uint64_t fnv(uint64_t hash, const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        hash ^= (unsigned char)text[i];
        hash *= 1099511628211ULL;
    }
    return hash;
}

/* Whether a standard stream can be opened again through /proc by the runner's process:
 * a pipe, or /dev/null. */
static int reopenable(int fd)
{
    struct stat st, null;
    if (fstat(fd, &st) != 0)
        return 0;
    if (S_ISFIFO(st.st_mode))
        return 1;
    return S_ISCHR(st.st_mode) && stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

static char* findPerl(void)
{
    const char* path = getenv("PATH");
    if (!path)
        return NULL;
    static char found[PATH_MAX];
    for (const char* p = path; *p;) {
        const char* end = strchr(p, ':');
        size_t length = end ? (size_t)(end - p) : strlen(p);
        if (length > 0 && length + 6 < sizeof found && p[0] == '/') {
            memcpy(found, p, length);
            memcpy(found + length, "/perl", 6);
            if (access(found, X_OK) == 0)
                return found;
        }
        if (!end)
            break;
        p = end + 1;
    }
    return NULL;
}

/* The runner's folder: $XDG_RUNTIME_DIR, else /tmp/gravik-runner-UID, a folder of this user
 * that no one else can enter. */
static int runnerDir(char* dir, size_t size)
{
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime && runtime[0] == '/' && lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == getuid() && (st.st_mode & 077) == 0) {
        if ((size_t)snprintf(dir, size, "%s", runtime) >= size)
            return 0;
        return 1;
    }
    if ((size_t)snprintf(dir, size, "/tmp/gravik-runner-%u", (unsigned)getuid()) >= size)
        return 0;
    mkdir(dir, 0700);
    return lstat(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

/* Starts a runner on SOCKET, detached from this process and its group. */
static void startRunner(const char* perl, const char* const* includes, int includeCount, const char* lib,
                        const char* socketPath, const char* lockPath, const char* scripts)
{
    pid_t child = fork();
    if (child < 0)
        return;
    if (child == 0) {
        setpgid(0, 0);
        if (fork() != 0)
            _exit(0);
        int null = open("/dev/null", O_RDWR);
        if (null < 0)
            _exit(1);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        for (int fd = 3; fd < 1024; ++fd)
            close(fd);
        /* It holds no folder of the caller's, and takes no signal the caller ignored. */
        if (chdir("/") != 0)
            _exit(1);
        for (int s = 1; s < NSIG; ++s)
            signal(s, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, NULL);
        const char* argv[64];
        int n = 0;
        argv[n++] = "perl";
        for (int i = 0; i < includeCount && n < 50; ++i) {
            argv[n++] = "-I";
            argv[n++] = includes[i];
        }
        argv[n++] = "-I";
        argv[n++] = lib;
        argv[n++] = "-MRunner";
        argv[n++] = "-e";
        argv[n++] = "exit Runner::serve(@ARGV)";
        argv[n++] = socketPath;
        argv[n++] = lockPath;
        argv[n++] = scripts;
        argv[n] = NULL;
        execv(perl, (char* const*)argv);
        _exit(127);
    }
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        ;
}

/* A signal sent to this process (by kill, from anyone: the script's kill of its $$ as well)
 * goes on to the script; one the kernel raised for this process's own fault ends it. */
static void forward(int signal, siginfo_t* info, void* context)
{
    (void)context;
    if (scriptPid > 0 && info && info->si_code <= 0) {
        kill(scriptPid, signal);
        return;
    }
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigaction(signal, &action, NULL);
    raise(signal);
}

/* Reads one line of the runner's answer, waiting at most timeout ms (-1: no limit). */
static int readLine(int fd, char* line, size_t size, int timeout)
{
    size_t n = 0;
    while (n + 1 < size) {
        if (timeout >= 0) {
            struct pollfd p = {fd, POLLIN, 0};
            int ready = poll(&p, 1, timeout);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return 0;
        }
        ssize_t got = read(fd, line + n, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
        if (line[n] == '\n') {
            line[n] = '\0';
            return 1;
        }
        ++n;
    }
    return 0;
}


/* Reads exactly SIZE bytes; false at the end of the input or on an error. */
static int readAll(int fd, char* data, size_t size)
{
    for (size_t done = 0; done < size;) {
        ssize_t got = read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
        done += (size_t)got;
    }
    return 1;
}

static void childEnded(int signal)
{
    (void)signal;
    int saved = errno;
    if (write(childWake, "c", 1) < 0) {
    }
    errno = saved;
}

/* Answers the script on its channel; a script that is gone does not end this process. */
static void answer(int fd, const char* text)
{
    signal(SIGPIPE, SIG_IGN);
    if (write(fd, text, strlen(text)) < 0) {
    }
    signal(SIGPIPE, SIG_DFL);
}

/* One command of the script: "LENGTH\n", then NUL-terminated fields: the working folder, the
 * umask (octal), the signals it ignores (numbers, comma-separated), its standard input, output
 * and error (each empty: this process's own; "&1": the same as its output; else a path to open,
 * a pipe of the script's through /proc or /dev/null), the number of arguments, the program and
 * its arguments, then the environment's NAME=value strings. The command starts as perl starts
 * it from the script's process: searched in the script's PATH, in its folder, with its umask,
 * environment and ignored signals, every other signal at its default, none blocked, no
 * descriptor above the standard streams. Answers "R PID" once it runs, "E ERRNO" when it
 * cannot; returns its pid, 0 after "E", -1 when the call is not one. LINE is its first line. */
static pid_t startCommand(int calls, int answers, const char* line)
{
    char* end;
    unsigned long long length = strtoull(line, &end, 10);
    if (end == line || *end || length == 0 || length > (64u << 20))
        return -1;
    char* data = malloc(length + 1);
    if (!data)
        return -1;
    if (!readAll(calls, data, length) || data[length - 1] != '\0') {
        free(data);
        return -1;
    }
    data[length] = '\0';
    size_t count = 0;
    for (size_t k = 0; k < length; ++k)
        count += data[k] == '\0';
    char** fields = calloc(count + 1, sizeof *fields);
    if (!fields) {
        free(data);
        return -1;
    }
    size_t n = 0;
    for (char* p = data; p < data + length; p += strlen(p) + 1)
        fields[n++] = p;
    enum { Fixed = 7 };
    long argc = n >= Fixed ? strtol(fields[Fixed - 1], NULL, 10) : 0;
    char** args = n >= Fixed && argc >= 1 && (size_t)argc <= n - Fixed ? calloc((size_t)argc + 1, sizeof *args) : NULL;
    if (!args) {
        free(fields);
        free(data);
        return -1;
    }
    memcpy(args, fields + Fixed, (size_t)argc * sizeof *args);
    const char* folder = fields[0];
    mode_t mask = (mode_t)strtoul(fields[1], NULL, 8);
    const char* const* streams = (const char* const*)fields + 3;
    char** environment = fields + Fixed + argc;    /* NULL-terminated by calloc */
    int ignoredSignals[NSIG];
    int ignoredCount = 0;
    for (char* p = fields[2]; *p && ignoredCount < NSIG;) {
        long number = strtol(p, &end, 10);
        if (end == p)
            break;
        if (number > 0 && number < NSIG)
            ignoredSignals[ignoredCount++] = (int)number;
        p = *end == ',' ? end + 1 : end;
    }

    int failed[2];
    pid_t child = -1;
    int error = 0;
    if (pipe2(failed, O_CLOEXEC) == 0) {
        child = fork();
        if (child == 0) {
            for (int s = 1; s < NSIG; ++s)
                signal(s, SIG_DFL);
            for (int k = 0; k < ignoredCount; ++k)
                signal(ignoredSignals[k], SIG_IGN);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, NULL);
            for (int fd = 0; fd < 3 && !error; ++fd) {
                if (!streams[fd][0])
                    continue;
                int from = strcmp(streams[fd], "&1") == 0 ? dup(1) : open(streams[fd], fd == 0 ? O_RDONLY : O_WRONLY);
                if (from < 0 || dup2(from, fd) < 0)
                    error = errno;
                else if (from != fd)
                    close(from);
            }
            if (!error && chdir(folder) != 0)
                error = errno;
            if (!error) {
                umask(mask);
                syscall(SYS_close_range, 3u, ~0u, 4u);    /* CLOSE_RANGE_CLOEXEC */
                environ = environment;
                execvp(args[0], args);
                error = errno;
            }
            if (write(failed[1], &error, sizeof error) < 0) {
            }
            _exit(127);
        }
        close(failed[1]);
        if (child < 0)
            error = errno;
        else if (readAll(failed[0], (char*)&error, sizeof error)) {
            while (waitpid(child, NULL, 0) < 0 && errno == EINTR)
                ;
            child = -1;
        }
        close(failed[0]);
    } else {
        error = errno;
    }
    char text[48];
    if (child > 0)
        snprintf(text, sizeof text, "R %d\n", (int)child);
    else
        snprintf(text, sizeof text, "E %d\n", error ? error : EAGAIN);
    answer(answers, text);
    free(args);
    free(fields);
    free(data);
    return child > 0 ? child : 0;
}

/* Whether LINE is the script's end, "X STATUS"; its status is then in STATUS. */
static int isEnd(const char* line, int* status)
{
    if (line[0] != 'X' || line[1] != ' ')
        return 0;
    *status = (int)strtol(line + 2, NULL, 10);
    return 1;
}

/* Waits for the script's "X STATUS", on FD from the runner or on CALLS (-1: none) from the
 * script's process itself, starting meanwhile the commands the script sends on CALLS and
 * answering "S PID STATUS" on ANSWERS when each has ended. False when the runner ended first. */
static int awaitEnd(int fd, int calls, int answers, int* status)
{
    int wake[2] = {-1, -1};
    if (calls >= 0) {
        if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
            close(calls);
            calls = -1;
        } else {
            childWake = wake[1];
            struct sigaction action;
            memset(&action, 0, sizeof action);
            action.sa_handler = childEnded;
            action.sa_flags = SA_NOCLDSTOP;
            sigemptyset(&action.sa_mask);
            sigaction(SIGCHLD, &action, NULL);
        }
    }
    char line[64];
    while (1) {
        struct pollfd p[3] = {{fd, POLLIN, 0}, {calls, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (poll(p, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if (p[2].revents) {
            char drain[64];
            while (read(wake[0], drain, sizeof drain) > 0)
                ;
            /* This process has no children but the script's commands. */
            pid_t child;
            int childStatus;
            while ((child = waitpid(-1, &childStatus, WNOHANG)) > 0) {
                char text[48];
                snprintf(text, sizeof text, "S %d %d\n", (int)child, childStatus);
                answer(answers, text);
            }
        }
        if (p[1].revents) {
            int got = readLine(calls, line, sizeof line, -1);
            if (got && isEnd(line, status))
                return 1;
            if (!got || startCommand(calls, answers, line) < 0) {
                close(calls);
                calls = -1;
            }
        }
        if (p[0].revents)
            return readLine(fd, line, sizeof line, -1) && isEnd(line, status);
    }
}

int main(int argc, char** argv)
{
    perlArgv = argv;
    const char* off = getenv("GRAVIK_PERL_RUNNER");
    if (off && strcmp(off, "0") == 0)
        runPerl();

    /* [-I DIR | -IDIR]... /abs/SCRIPT.pl ARGS */
    const char* includes[16];
    int includeCount = 0;
    int i = 1;
    for (; i < argc && strncmp(argv[i], "-I", 2) == 0; ++i) {
        if (includeCount == 16)
            runPerl();
        if (argv[i][2])
            includes[includeCount++] = argv[i] + 2;
        else if (i + 1 < argc)
            includes[includeCount++] = argv[++i];
        else
            runPerl();
    }
    if (i >= argc || argv[i][0] != '/')
        runPerl();
    const char* script = argv[i];
    size_t scriptLength = strlen(script);
    if (scriptLength < 4 || strcmp(script + scriptLength - 3, ".pl") != 0)
        runPerl();
    for (int fd = 0; fd < 3; ++fd)
        if (!reopenable(fd))
            runPerl();

    /* The installation is the folder above this program's; its scripts folder must hold the script. */
    char self[PATH_MAX], scripts[PATH_MAX], lib[PATH_MAX], scriptDir[PATH_MAX], real[PATH_MAX];
    ssize_t selfLength = readlink("/proc/self/exe", self, sizeof self - 1);
    if (selfLength <= 0)
        runPerl();
    self[selfLength] = '\0';
    char* slash = strrchr(self, '/');
    if (!slash)
        runPerl();
    *slash = '\0';
    if (snprintf(scripts, sizeof scripts, "%s/../scripts", self) >= (int)sizeof scripts || !realpath(scripts, real))
        runPerl();
    strcpy(scripts, real);
    snprintf(lib, sizeof lib, "%s/lib", scripts);
    const char* end = strrchr(script, '/');
    if ((size_t)(end - script) >= sizeof scriptDir)
        runPerl();
    memcpy(scriptDir, script, end - script);
    scriptDir[end - script] = '\0';
    if (!realpath(scriptDir[0] ? scriptDir : "/", real) || strcmp(real, scripts) != 0)
        runPerl();

    const char* perl = findPerl();
    if (!perl)
        runPerl();

    /* One runner for each user, session, installation, perl, include folders and the variables
     * that perl reads when it starts. */
    uint64_t key = 14695981039346656037ULL;
    char text[64];
    snprintf(text, sizeof text, "%u:%d:", (unsigned)getuid(), (int)getsid(0));
    key = fnv(key, text, strlen(text));
    key = fnv(key, scripts, strlen(scripts) + 1);
    key = fnv(key, perl, strlen(perl) + 1);
    for (int k = 0; k < includeCount; ++k)
        key = fnv(key, includes[k], strlen(includes[k]) + 1);
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "PERL", 4) == 0 || strncmp(*e, "LC_", 3) == 0 || strncmp(*e, "LANG", 4) == 0)
            key = fnv(key, *e, strlen(*e) + 1);
    char dir[PATH_MAX], socketPath[sizeof(((struct sockaddr_un*)0)->sun_path)], lockPath[sizeof socketPath];
    if (!runnerDir(dir, sizeof dir))
        runPerl();
    if ((size_t)snprintf(socketPath, sizeof socketPath, "%s/gravik-%016llx.sock", dir, (unsigned long long)key)
        >= sizeof socketPath)
        runPerl();
    strcpy(lockPath, socketPath);
    strcpy(lockPath + strlen(lockPath) - 4, "lock");

    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        runPerl();
    struct sockaddr_un address;
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    strcpy(address.sun_path, socketPath);
    if (connect(fd, (struct sockaddr*)&address, sizeof address) != 0) {
        close(fd);
        startRunner(perl, includes, includeCount, lib, socketPath, lockPath, scripts);
        runPerl();
    }

    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        runPerl();
    mode_t mask = umask(0);
    umask(mask);
    struct Buffer request = {NULL, 0, 0};
    numberField(&request, getpid(), 0);
    numberField(&request, getpgrp(), 0);
    numberField(&request, getppid(), 0);
    numberField(&request, mask, 1);
    field(&request, cwd);
    field(&request, script);
    numberField(&request, argc - i - 1, 0);
    for (int a = i + 1; a < argc; ++a)
        field(&request, argv[a]);
    for (char** e = environ; *e; ++e)
        field(&request, *e);
    /* The script's channel for its commands: it opens these pipes through /proc before it answers
     * its pid. */
    int calls[2] = {-1, -1}, answers[2] = {-1, -1};
    if (pipe2(calls, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) {
        close(calls[0]);
        close(calls[1]);
        calls[0] = calls[1] = answers[0] = answers[1] = -1;
    }
    char head[64];
    if (calls[0] >= 0)
        snprintf(head, sizeof head, "%zu %d %d\n", request.size, calls[1], answers[0]);
    else
        snprintf(head, sizeof head, "%zu\n", request.size);
    signal(SIGPIPE, SIG_IGN);
    if (write(fd, head, strlen(head)) != (ssize_t)strlen(head))
        runPerl();
    for (size_t done = 0; done < request.size;) {
        ssize_t n = write(fd, request.data + done, request.size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            runPerl();
        done += (size_t)n;
    }
    free(request.data);

    /* Nothing has run until the runner's process has our streams and we answer its pid. */
    char line[64];
    if (!readLine(fd, line, sizeof line, 10000) || line[0] != 'P' || line[1] != ' ')
        runPerl();
    /* "P PID", or "P PID C" when the script's process has opened the channel: the go-ahead and
     * its end then pass there, without the runner's relay. */
    char* after;
    pid_t pid = (pid_t)strtol(line + 2, &after, 10);
    if (pid <= 0)
        runPerl();
    int direct = calls[0] >= 0 && strcmp(after, " C") == 0;
    /* Every signal but the ones that stop, continue or tell of a child or a window. One sent to
     * the group reaches the script twice. */
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = forward;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int s = 1; s < NSIG; ++s)
        if (s != SIGKILL && s != SIGSTOP && s != SIGCHLD && s != SIGCONT && s != SIGTSTP && s != SIGTTIN
            && s != SIGTTOU && s != SIGWINCH && s != SIGURG && s != SIGPIPE)
            sigaction(s, &action, NULL);
    scriptPid = pid;
    if (write(direct ? answers[1] : fd, "G\n", 2) != 2)
        runPerl();
    signal(SIGPIPE, SIG_DFL);
    if (calls[0] >= 0) {
        close(calls[1]);
        close(answers[0]);
    }

    int status;
    if (!awaitEnd(fd, calls[0], answers[1], &status)) {
        kill(pid, SIGKILL);
        fprintf(stderr, "Gravikperl: the runner ended before %s did\n", script);
        return 255;
    }
    if (WIFSIGNALED(status)) {
        int sig = WTERMSIG(status);
        signal(sig, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, sig);
        sigprocmask(SIG_UNBLOCK, &set, NULL);
        struct rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);    /* the script's process has dumped its own core */
        raise(sig);
        return 128 + sig;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}
