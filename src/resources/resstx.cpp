// Parser of the resource-file language and the reading entry points of QZRes.
//
// A recursive-descent form of the grammar; the depth of the parse is charged against a state
// budget like the LALR parser's stack, so no input can exhaust the C++ stack.

#include "qzres.h"
#include "reslex.h"
#include "token.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

bool QZRes::cr_is_separator = false;
int QZRes::error_count_ = 0;
QZRes::ErrorHandler QZRes::error_ = nullptr;

namespace {

// Borrowed pointer to the name of the input being read. read() points it at a local string and
// clears it again before that string dies, so it may be used only while a parse runs.
const char* currentFile_ = nullptr;

// States of the LALR parser that the original reader had; nesting charges states per level.
constexpr int kMaxStates = 500;
// The cost of each open level. The count starts at 1, so 124 nested groups fit (1 + 124 * 4 = 497)
// and the 125th throws; with lists alone 166 fit (1 + 166 * 3 = 499) and the 167th throws.
constexpr int kStatesPerGroup = 4;
constexpr int kStatesPerList = 3;

struct SyntaxError {};
struct StackOverflow {};

class Parser
{
public:
    // The first token is fetched at construction, so resLexReset() must have run before a Parser
    // is created.
    Parser() { advance(); }

    QZRes* parseFile()
    {
        // parseEntries() stops without complaint at a token that cannot start an entry. A stray
        // '}' or a value at the top level is therefore caught only by the check for code 0, the
        // end of input.
        QZRes* first = parseEntries(0);
        if (_code != 0) {
            delete first;
            syntaxError();
        }
        return first;
    }

    // Called after a syntax error: the rest of the input is scanned (lexical errors still count).
    void discardToEnd()
    {
        while (_code != 0)
            advance();
    }

private:
    int _code = 0;
    ResToken _tok;
    int _states = 1;
    std::string _scratch;
    std::string _decoded;

    void advance() { _code = resLex(_tok); }

    // The token's text as a C string (valid until the next call).
    const char* tokenText(const ResToken& t)
    {
        _scratch.assign(t.text ? t.text : "", t.text ? size_t(t.length) : 0);
        return _scratch.c_str();
    }

    [[noreturn]] void syntaxError() { throw SyntaxError(); }

    void charge(int n)
    {
        _states += n;
        if (_states > kMaxStates)
            throw StackOverflow();
    }

    void expect(int code)
    {
        if (_code != code)
            syntaxError();
        advance();
    }

    // Keyword tokens also pass as entry names; they take their special meaning only where
    // parseValue() meets them.
    static bool isName(int code)
    {
        return code == RES_IDENTIFIER || code == RES_RGB || code == RES_TRUE || code == RES_FALSE
            || code == RES_QT_TRANSLATE_NOOP || code == RES_QT_TR_NOOP;
    }

    // entries: entry* ; stops at '}' or the end.
    QZRes* parseEntries(int depth)
    {
        QZRes* first = nullptr;
        QZRes* last = nullptr;
        try {
            while (isName(_code)) {
                QZRes* e = parseEntry(depth);
                if (!first)
                    first = e;
                else
                    last->setNext(e);
                last = e;
            }
        } catch (...) {
            // The entries finished so far are reachable only through first, so they are released
            // here before the exception travels on to read().
            delete first;
            throw;
        }
        return first;
    }

    // Accepts "name = { ... }" and "name { ... }", both with an optional ';', and "name = value;",
    // where the ';' is required. The body is built untagged and receives its name and source
    // position at the end.
    QZRes* parseEntry(int depth)
    {
        // Copied because advance() overwrites _tok, while the name and its position are needed
        // only after the whole body has been parsed.
        const ResToken name = _tok;
        advance();
        QZRes* body = nullptr;
        if (_code == '=') {
            advance();
            if (_code == '{') {
                body = parseGroup(depth);
                if (_code == ';')
                    advance();
            } else {
                body = parseValue(depth);
                if (_code != ';') {
                    delete body;
                    syntaxError();
                }
                advance();
            }
        } else if (_code == '{') {
            body = parseGroup(depth);
            if (_code == ';')
                advance();
        } else {
            syntaxError();
        }
        body->setTag(tokenText(name));
        body->setSource(name.line, name.column, currentFile_);
        return body;
    }

    QZRes* parseGroup(int depth)
    {
        // Charged before descending and given back only on success. After a throw the count stays
        // raised, which does not matter: read() parses nothing more with this parser and at most
        // calls discardToEnd().
        charge(kStatesPerGroup);
        advance(); // '{'
        QZRes* entries = parseEntries(depth + 1);
        if (_code != '}') {
            delete entries;
            syntaxError();
        }
        advance();
        _states -= kStatesPerGroup;
        return new QZResGroup(nullptr, entries);
    }

    // A first value may be missing: "()" gives an empty list and "(,1,2)" gives two values. After
    // a comma a value is required, so "(1,)" ends in a syntax error raised by parseValue().
    QZRes* parseList(int depth)
    {
        charge(kStatesPerList);
        advance(); // '('
        QZRes* first = nullptr;
        QZRes* last = nullptr;
        auto add = [&](QZRes* v) {
            if (!first)
                first = v;
            else
                last->setNext(v);
            last = v;
        };
        try {
            if (_code != ')' && _code != ',')
                add(parseValue(depth + 1));
            while (_code == ',') {
                advance();
                add(parseValue(depth + 1));
            }
            if (_code != ')')
                syntaxError();
        } catch (...) {
            delete first;
            throw;
        }
        advance();
        _states -= kStatesPerList;
        return new QZResList(nullptr, first);
    }

    // Leaves the integer as the current token, so that rangeChecked() can still report its
    // position; the caller advances afterwards.
    int takeInt()
    {
        if (_code != RES_INTEGER)
            syntaxError();
        return _tok.intValue;
    }

    // An out-of-range value is reported and clamped, and the parse goes on: 300 becomes 255 and -5
    // becomes 0. Must run before the advance() past the number, because the position comes from
    // _tok.
    int rangeChecked(int value, const char* message)
    {
        if (value < 0 || value > 255) {
            resReportError(_tok.line, _tok.column, message);
            value = value < 0 ? 0 : 255;
        }
        return value;
    }

    QString takeLatin1String()
    {
        if (_code != RES_STRING)
            syntaxError();
        QString text = _tok.text ? QString::fromLatin1(_tok.text, _tok.length) : QString(QLatin1String(""));
        advance();
        return text;
    }

    // QT_TRANSLATE_NOOP( context, source [, comment] ) or QT_TR_NOOP( source [, comment] ).
    QZRes* parseTranslatable(bool withContext)
    {
        advance();
        expect('(');
        // This context is kept for the form without a context argument; the other form replaces it
        // with its first string.
        QString context = QStringLiteral("Resources");
        if (withContext) {
            context = takeLatin1String();
            expect(',');
        }
        const QString source = takeLatin1String();
        QString comment;
        if (_code == ',') {
            advance();
            comment = takeLatin1String();
        }
        expect(')');
        return new QZResString(nullptr, context, source, comment);
    }

    QZRes* parseValue(int depth)
    {
        switch (_code) {
        case '(':
            return parseList(depth);
        case RES_INTEGER: {
            QZRes* v = new QZResInt(nullptr, _tok.intValue);
            advance();
            return v;
        }
        case RES_FLOAT: {
            QZRes* v = new QZResFloat(nullptr, _tok.floatValue);
            advance();
            return v;
        }
        case RES_CHARACTER: {
            QZRes* v = new QZResChar(nullptr, QChar(_tok.charValue));
            advance();
            return v;
        }
        case RES_STRING: {
            QString value;
            if (_tok.text) {
                const char* src = tokenText(_tok);
                // Room for the token's length plus a terminator. This relies on decode() never
                // writing more bytes than it reads.
                _decoded.resize(size_t(_tok.length) + 1);
                QZResString::decode(&_decoded[0], src);
                value = QString::fromUtf8(_decoded.c_str());
            }
            QZRes* v = new QZResString(nullptr, value);
            advance();
            return v;
        }
        case RES_IDENTIFIER: {
            QZRes* v = new QZResIdentifier(nullptr, tokenText(_tok));
            advance();
            return v;
        }
        case RES_TRUE:
        case RES_FALSE: {
            // The truth value is taken from _code, so the node has to be built before advance()
            // replaces it.
            QZRes* v = new QZResBoolean(nullptr, _code == RES_TRUE);
            advance();
            return v;
        }
        case RES_RGB: {
            advance();
            expect('(');
            const int r = rangeChecked(takeInt(), "rgb R value not in [0..255]\n");
            advance();
            expect(',');
            const int g = rangeChecked(takeInt(), "rgb G value not in [0..255]\n");
            advance();
            expect(',');
            const int b = rangeChecked(takeInt(), "rgb B value not in [0..255]\n");
            advance();
            expect(')');
            return new QZResRGB(nullptr, r, g, b);
        }
        case RES_QT_TRANSLATE_NOOP:
            return parseTranslatable(true);
        case RES_QT_TR_NOOP:
            return parseTranslatable(false);
        default:
            syntaxError();
        }
    }
};

} // namespace

// The message is the lookup key in the "QZRes" translation context, so callers pass the
// untranslated source text.
void resReportError(int line, int column, const char* message)
{
    QZRes::error(currentFile_, line, column, QCoreApplication::translate("QZRes", message));
}

// Uses the lexer's running position, whereas rangeChecked() passes the position of the offending
// token.
void reserror(const char* message)
{
    resReportError(reslineno, rescolno, message);
}

// Opens and closes the file itself. A null path returns null with an error count of 0; a failed
// open is reported through error(), which leaves the count at 1.
QZRes* QZRes::read(const char* path, bool crIsSeparator)
{
    error_count_ = 0;
    if (!path)
        return nullptr;
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        error(path, 0, 0, QCoreApplication::translate("QZRes", "cannot open file: %1").arg(reason));
        return nullptr;
    }
    QZRes* result = read(f, path, crIsSeparator);
    std::fclose(f);
    return result;
}

// The caller keeps ownership of the FILE. Null comes back for empty input as well as for a failed
// parse, and a tree can come back although range errors were reported, so errorCount() is what
// tells success from failure.
QZRes* QZRes::read(FILE* file, const char* fileName, bool crIsSeparator)
{
    cr_is_separator = crIsSeparator;
    error_count_ = 0;
    // Regular files are mapped, anything else (pipes, memory streams) is read into a buffer.
    std::string data;
    const char* bytes = nullptr;
    size_t size = 0;
    void* mapped = MAP_FAILED;
    size_t mappedSize = 0;
    if (file) {
        struct stat st {};
        const int fd = fileno(file);
        const long pos = fd >= 0 ? std::ftell(file) : -1;
        // The size must exceed the current position: an empty file cannot be mapped, and with
        // nothing left to read the buffered path below simply ends with no bytes.
        if (fd >= 0 && pos >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > pos) {
            mappedSize = size_t(st.st_size);
            // A mapping offset must be a multiple of the page size, so the whole file is mapped
            // and the bytes before pos are skipped by pointer instead.
            mapped = mmap(nullptr, mappedSize, PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                bytes = static_cast<const char*>(mapped) + pos;
                size = mappedSize - size_t(pos);
                // Leaves the stream at its end, as reading it through would have done.
                std::fseek(file, 0, SEEK_END);
            }
        }
        // Also reached when mmap() itself fails, so a regular file that cannot be mapped is still
        // read from its current position.
        if (mapped == MAP_FAILED) {
            char buf[65536];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, file)) > 0)
                data.append(buf, n);
            if (std::ferror(file)) {
                const QString reason = QString::fromLocal8Bit(std::strerror(errno));
                error(fileName, 0, 0, QCoreApplication::translate("QZRes", "cannot read file: %1").arg(reason));
                return nullptr;
            }
            bytes = data.data();
            size = data.size();
        }
    }
    const std::string name = fileName ? fileName : "";
    currentFile_ = fileName ? name.c_str() : nullptr;
    resLexReset(bytes ? bytes : "", size);

    QZRes* result = nullptr;
    // Created only after resLexReset(), because the constructor already reads a token.
    Parser parser;
    try {
        result = parser.parseFile();
    } catch (const SyntaxError&) {
        reserror("syntax error");
        parser.discardToEnd();
        result = nullptr;
    } catch (const StackOverflow&) {
        reserror("yacc stack overflow");
        result = nullptr;
    }
    currentFile_ = nullptr;
    // Unmapped only once parsing is over, since the lexer was handed the mapped bytes themselves.
    if (mapped != MAP_FAILED)
        munmap(mapped, mappedSize);
    return result;
}

// Counts the message, then hands it to the installed handler or writes it to stderr. File, line
// and column are left out when null or 0: "a.res", 3, 7 gives "a.res:3:7:message", while a failed
// open gives "a.res:message".
void QZRes::error(const char* file, int line, int column, const QString& message)
{
    ++error_count_;
    if (error_) {
        error_(file, line, column, message);
        return;
    }
    std::string out;
    if (file)
        out += std::string(file) + ":";
    if (line)
        out += std::to_string(line) + ":";
    if (column)
        out += std::to_string(column) + ":";
    out += message.toLocal8Bit().toStdString();
    out += "\n";
    std::fputs(out.c_str(), stderr);
}

void QZRes::setErrorHandler(ErrorHandler handler)
{
    error_ = handler;
}

int QZRes::errorCount()
{
    return error_count_;
}

bool QZRes::isCRSeparator()
{
    return cr_is_separator;
}
