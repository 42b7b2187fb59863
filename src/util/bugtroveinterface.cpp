#include "bugtroveinterface.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const toolName = "trovetool";
const char* const passwordMask = "********";
// Each stream is kept up to this size; markers are searched in all of it.
const int keptOutputBytes = 1 << 20;
// Tool output quoted in an error message is cut to this size.
const int quotedOutputBytes = 2047;

QString defaultUser_;
QString defaultPassword_;
bool defaultLoginSet_ = false;

char* copyText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

char* copyBytes(const QByteArray& bytes)
{
    char* copy = new char[size_t(bytes.size()) + 1];
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    copy[bytes.size()] = '\0';
    return copy;
}

void replaceText(char*& field, char* value)
{
    delete[] field;
    field = value;
}

QString tr(const char* source, const char* comment = nullptr)
{
    return QCoreApplication::translate("BugtroveInterface", source, comment);
}

bool contains(const char* text, const char* marker)
{
    return text && std::strstr(text, tr(marker).toLocal8Bit().constData());
}

// The tool's error output followed by its output (or the output alone), each cut for quoting.
QByteArray toolFailure(const char* output, const char* errors)
{
    QByteArray text;
    if (errors)
        text = QByteArray(errors).left(quotedOutputBytes);
    if (output)
        text += QByteArray(output).left(quotedOutputBytes);
    return text;
}

// Writes a prepared text to standard error; safe in a forked child.
void writeAll(int fd, const char* text, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, text, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        text += w;
        n -= size_t(w);
    }
}

// The child's side of the fork: only async-signal-safe calls, everything prepared beforehand.
[[noreturn]] void runChild(char* const* argv, int outWrite, int errWrite, int outRead, int errRead, int nullFd,
                           const QByteArray* messages)
{
    auto fail = [&](int step) {
        const int e = errno;
        writeAll(2, messages[step].constData(), size_t(messages[step].size()));
        char num[16];
        int i = sizeof num;
        unsigned v = unsigned(e);
        num[--i] = '\n';
        do {
            num[--i] = char('0' + v % 10);
            v /= 10;
        } while (v && i > 0);
        writeAll(2, num + i, sizeof num - size_t(i));
        _exit(127);
    };
    if (::dup2(outWrite, 1) < 0)
        fail(0);
    if (::dup2(errWrite, 2) < 0)
        fail(1);
    if (::close(outRead) < 0)
        fail(2);
    if (::close(errRead) < 0)
        fail(3);
    if (nullFd >= 0) {
        if (::dup2(nullFd, 0) < 0)
            fail(4);
    } else if (::close(0) < 0) {
        fail(4);
    }
    ::execvp(argv[0], argv);
    fail(5);
    _exit(127); // fail() does not return; the compiler cannot see it through the lambda
}

} // namespace

int trove_perror(const char* text)
{
    std::perror(text);
    return -1;
}

int execute_trovetool(const QStringList& arguments, char** output, char** errors)
{
    if (arguments.isEmpty())
        return trove_perror("empty command");

    // Everything the child needs is built before the fork.
    std::vector<QByteArray> argBytes;
    argBytes.reserve(size_t(arguments.size()));
    for (const QString& a : arguments)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray program = argBytes.front();
    const QByteArray messages[] = {
        "dup2(stdout): errno ", "dup2(stderr): errno ", "close child pipe stdout: errno ",
        "close child pipe stderr: errno ", "close stdin: errno ", program + ": cannot run: errno ",
    };

    int outPipe[2];
    int errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) < 0)
        return trove_perror("pipe out");
    if (::pipe2(errPipe, O_CLOEXEC) < 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return trove_perror("pipe err");
    }
    const int nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int e = errno;
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], nullFd})
            if (fd >= 0)
                ::close(fd);
        errno = e;
        return trove_perror("fork");
    }
    if (pid == 0)
        runChild(argv.data(), outPipe[1], errPipe[1], outPipe[0], errPipe[0], nullFd, messages);

    if (nullFd >= 0)
        ::close(nullFd);
    bool failed = false;
    if (::close(outPipe[1]) < 0)
        failed = trove_perror("close parent pipe stdout") < 0;
    if (::close(errPipe[1]) < 0)
        failed = trove_perror("close parent pipe stderr") < 0;

    // Drain both pipes until both end, so a long output never blocks the tool.
    QByteArray kept[2];
    struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buffer[16384];
    while (open > 0) {
        const int r = ::poll(fds, 2, -1);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            failed = trove_perror("poll") < 0;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                fds[i].fd = -1;
                --open;
                continue;
            }
            const qsizetype room = keptOutputBytes - kept[i].size();
            if (room > 0)
                kept[i].append(buffer, qMin<qsizetype>(room, n));
        }
    }
    if (::close(outPipe[0]) < 0)
        failed = trove_perror("close parent pipe stdout") < 0;
    if (::close(errPipe[0]) < 0)
        failed = trove_perror("close parent pipe stderr") < 0;

    int status = 0;
    pid_t w;
    do {
        w = ::waitpid(pid, &status, 0);
    } while (w < 0 && errno == EINTR);
    if (w < 0)
        return trove_perror("waitpid");
    if (failed)
        return -1;

    if (output && !kept[0].isEmpty())
        *output = copyBytes(kept[0]);
    if (errors && !kept[1].isEmpty())
        *errors = copyBytes(kept[1]);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// BugtroveInterface

BugtroveInterface::BugtroveInterface(const char* spare1, const char* database, const char* user,
                                     const char* password, const char* submitOptions, const char* spare2)
{
    if (!defaultLoginSet_) {
        defaultUser_ = qEnvironmentVariable("USER");
        defaultLoginSet_ = true;
    }
    _spare1 = copyText(spare1);
    _database = copyText(database ? database : "TRACKDB");
    _user = user ? copyText(user) : copyBytes(defaultUser_.toLocal8Bit());
    _password = password ? copyText(password) : copyBytes(defaultPassword_.toLocal8Bit());
    _submitOptions = copyText(submitOptions);
    _spare2 = copyText(spare2);
}

BugtroveInterface::~BugtroveInterface()
{
    for (char* text : {_user, _password, _database, _spare1, _spare2, _submitOptions, _message, _error, _cmdLine,
                       _recordId})
        delete[] text;
    delete _submit;
    delete _attachments;
}

void BugtroveInterface::setDefaultLogin(const QString& user, const QString& password)
{
    defaultUser_ = user;
    defaultPassword_ = password;
    defaultLoginSet_ = true;
}

void BugtroveInterface::releaseMessages()
{
    replaceText(_message, nullptr);
    replaceText(_error, nullptr);
}

void BugtroveInterface::setMessage(const QString& text)
{
    replaceText(_message, copyBytes(text.toLocal8Bit()));
}

void BugtroveInterface::setError(const QString& text)
{
    setError(text.toLocal8Bit());
}

void BugtroveInterface::setError(const QByteArray& text)
{
    replaceText(_error, copyBytes(text));
}

QStringList BugtroveInterface::loginPart() const
{
    return {QStringLiteral("-d"), QString::fromLocal8Bit(_database), QStringLiteral("-u"),
            QString::fromLocal8Bit(_user), QStringLiteral("-p"), QString::fromLocal8Bit(_password)};
}

BugtroveInterface::Command BugtroveInterface::loginCheckCommand() const
{
    Command c;
    c.args << QString::fromLatin1(toolName) << QStringLiteral("show_list");
    c.passwordIndex = int(c.args.size()) + 5;
    c.args << loginPart();
    return c;
}

BugtroveInterface::Command BugtroveInterface::attachmentCommand() const
{
    Command c;
    c.args << QString::fromLatin1(toolName) << QStringLiteral("add_attachment");
    if (_recordId && *_recordId)
        c.args << QString::fromLocal8Bit(_recordId);
    c.passwordIndex = int(c.args.size()) + 5;
    c.args << *_attachments;
    return c;
}

BugtroveInterface::Command BugtroveInterface::showRecordCommand() const
{
    Command c;
    c.args << QString::fromLatin1(toolName) << QStringLiteral("find_record") << QStringLiteral("-gui");
    if (_recordId && *_recordId)
        c.args << QString::fromLocal8Bit(_recordId);
    c.passwordIndex = int(c.args.size()) + 5;
    c.args << loginPart();
    return c;
}

void BugtroveInterface::recordCommand(const Command& command, bool replace)
{
    QStringList shown = command.args;
    if (command.passwordIndex >= 0 && command.passwordIndex < shown.size())
        shown[command.passwordIndex] = QString::fromLatin1(passwordMask);
    QByteArray text = shown.join(QLatin1Char(' ')).toLocal8Bit();
    if (!replace && _cmdLine)
        text = QByteArray(_cmdLine) + '\n' + text;
    replaceText(_cmdLine, copyBytes(text));
}

char* BugtroveInterface::getCmdLine()
{
    char* record = _cmdLine;
    _cmdLine = nullptr;
    return record;
}

short BugtroveInterface::establishConnection()
{
    releaseMessages();
    const Command command = loginCheckCommand();
    recordCommand(command, true);
    char* output = nullptr;
    char* errors = nullptr;
    int status = execute_trovetool(command.args, &output, &errors);
    if (output)
        status = (contains(output, "LOGIN FAILED") || contains(output, "ERROR")) ? -1 : 1;
    else if (status > 0)
        status = -3; // the tool printed nothing and failed: it could not run or broke down
    if (errors)
        status = -3;
    delete[] output;
    delete[] errors;

    if (status == -1)
        setError(tr("ERROR: Unable to logon to the Bugtrove database - Please check entered parameters"));
    else if (status == -2)
        setError(tr("ERROR: Unable to logon to the Bugtrove database - Login canceled by user"));
    else if (status == -3)
        setError(tr("ERROR: Unable to logon to the Bugtrove database - Please check your installation"));
    else
        setMessage(tr("Connection with Bugtrove is open"));
    return short(status);
}

short BugtroveInterface::createForm()
{
    releaseMessages();
    replaceText(_recordId, nullptr);
    delete _attachments;
    _attachments = nullptr;
    delete _submit;
    _submit = new Command;
    _submit->args << QString::fromLatin1(toolName) << QStringLiteral("submit");
    _submit->passwordIndex = int(_submit->args.size()) + 5;
    _submit->args << loginPart();
    if (_submitOptions)
        _submit->args << QString::fromLocal8Bit(_submitOptions).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    setMessage(tr("Bugtrove Form Created"));
    return 1;
}

short BugtroveInterface::addOption(const char* option, const char* text, const char* messageSource,
                                   const char* comment, const char* errorSource)
{
    releaseMessages();
    if (!_submit || !text) {
        setError(tr(errorSource));
        return 0;
    }
    const QString value = QString::fromLocal8Bit(text);
    _submit->args << QString::fromLatin1(option) << value;
    setMessage(tr(messageSource, comment).arg(value));
    return 1;
}

short BugtroveInterface::setHeadLine(const char* text)
{
    return addOption("-headline", text, "HeadLine filled with: \"%1\"", "%1 is the headtext", "Cannot fill head line");
}

short BugtroveInterface::setDescription(const char* text)
{
    return addOption("-description", text, "Description filled with: \"%1\"", "%1 is the description text",
                     "Cannot fill description");
}

short BugtroveInterface::addFileAttachment(const char* file, const char* description)
{
    releaseMessages();
    if (!_attachments)
        _attachments = new QStringList(loginPart());
    const QString name = QString::fromLocal8Bit(file);
    if (file) {
        // A name that begins with "-" would be read by the tool as an option.
        _attachments->append(name.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + name : name);
    }
    if (description)
        *_attachments << QStringLiteral("-co") << QString::fromLocal8Bit(description);
    setMessage(tr("File: \"%1\", \"%2\" added", "%1 is a filename, %2 is a description")
                   .arg(name, QString::fromLocal8Bit(description)));
    return 1;
}

short BugtroveInterface::showBugtroveDefectWindow(short flag)
{
    Q_UNUSED(flag);
    releaseMessages();
    short result = 0;
    char* output = nullptr;
    char* errors = nullptr;
    auto releaseOutput = [&]() {
        delete[] output;
        delete[] errors;
        output = nullptr;
        errors = nullptr;
    };

    if (_submit) {
        recordCommand(*_submit, true);
        execute_trovetool(_submit->args, &output, &errors);
        if (!output) {
            setError(tr("ERROR: Unable to logon to the Bugtrove database - Please check your installation"));
        } else if (contains(output, "ERROR") || contains(output, "Value required")) {
            setError(toolFailure(output, errors));
        } else {
            replaceText(_recordId, nullptr);
            const QByteArray marker = tr("Created Defect").toLocal8Bit();
            const char* at = std::strstr(output, marker.constData());
            const char* blank = at ? std::strchr(at, ' ') : nullptr;
            blank = blank ? std::strchr(blank + 1, ' ') : nullptr;
            if (blank && blank[1]) {
                const char* idStart = blank + 1;
                const size_t idLength = std::strcspn(idStart, " \n");
                _recordId = copyBytes(QByteArray(idStart, qsizetype(idLength)));
            }
            releaseOutput();
            bool ok = true;
            if (_attachments) {
                const Command command = attachmentCommand();
                recordCommand(command, false);
                const int status = execute_trovetool(command.args, &output, &errors);
                if (contains(output, "ERROR") || status != 0) {
                    ok = false;
                    if (output || errors)
                        setError(toolFailure(output, errors));
                    else
                        setError(tr("ERROR: Unable to add file"));
                }
                releaseOutput();
            }
            if (ok) {
                const Command command = showRecordCommand();
                recordCommand(command, false);
                execute_trovetool(command.args, &output, &errors);
                if (!output)
                    setError(tr("ERROR: Unable to add file"));
                else if (contains(output, "ERROR"))
                    setError(toolFailure(output, errors));
                else
                    result = 1;
            }
        }
    }
    releaseOutput();
    delete _submit;
    _submit = nullptr;
    delete _attachments;
    _attachments = nullptr;
    setMessage(tr("Show Bugtrove Defect Report Window..."));
    return result;
}
