/*
 * Turns the bytes of a resource file into tokens, one per resLex call, without copying the input.
 * resLexReset must run first: it aims the cursor in_/end_ at a buffer and rewinds the position
 * counters. The cursor, the counters and the separator flags are plain globals, so a single scan
 * can be active at a time. Bytes that fit no rule are reported and skipped, so scanning carries on
 * after an error. resMakeToken is a separate step that converts a scanned token into a heap Token.
 */
#include "reslex.h"

#include "qzres.h"
#include "token.h"

#include <QCoreApplication>

#include <charconv>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

int reslineno = 1;
int rescolno = 1;
// Length of the last match, not yet added to rescolno. Keeping it pending lets rescolno stay on
// the start of the current token, where setToken and lexError read it.
int nextcolincr = 0;

namespace {

const char* in_ = nullptr;
const char* end_ = nullptr;
// Set by '=' and consulted only in separator mode, where the next line end then yields a ';'.
// Lines without '=' produce none, so blank lines and an opening brace on its own line add no
// separator.
bool afterEquals_ = false;
bool eofSemicolonDone_ = false;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
inline int hexDigit(char c)
{
    return isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
}

// Places the match of `length` bytes: its column is the current one plus the previous length.
inline void place(int length)
{
    // For "ab = 5", "ab" is placed at column 1 with 2 pending, the blank at 3, '=' at 4, the next
    // blank at 5 and the number at 6.
    rescolno += nextcolincr;
    nextcolincr = length;
}

inline int setToken(ResToken& t, int code, const char* text = nullptr, int length = 0)
{
    t.code = code;
    t.line = reslineno;
    t.column = rescolno;
    t.text = text;
    t.length = length;
    return code;
}

// Length of the number at p (rule 11 or 12, with an optional exponent for floats); 0 if none.
// `isFloat` tells which rule matched.
size_t numberLength(const char* p, bool& isFloat)
{
    const char* q = p;
    if (q < end_ && (*q == '+' || *q == '-'))
        ++q;
    const char* digits = q;
    while (q < end_ && isDigit(*q))
        ++q;
    bool mantissaDigits = q > digits;
    isFloat = false;
    if (q < end_ && *q == '.') {
        isFloat = true;
        ++q;
        const char* frac = q;
        while (q < end_ && isDigit(*q))
            ++q;
        mantissaDigits = mantissaDigits || q > frac;
    }
    // The exponent is taken only when a digit follows it, so "1e5" is one float even without a
    // dot, while "3em" gives the integer 3 and leaves "em" to be scanned as an identifier.
    if (mantissaDigits && q < end_ && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e < end_ && (*e == '+' || *e == '-'))
            ++e;
        if (e < end_ && isDigit(*e)) {
            while (e < end_ && isDigit(*e))
                ++e;
            q = e;
            isFloat = true;
        }
    }
    return size_t(q - p);
}

int parseInt(const char* p, size_t n)
{
    long long v = 0;
    const char* q = p;
    const char* e = p + n;
    bool neg = false;
    if (q < e && (*q == '+' || *q == '-'))
        neg = *q++ == '-';
    for (; q < e; ++q) {
        v = v * 10 + (*q - '0');
        // Capping on each round keeps the multiplication from overflowing however many digits
        // there are. The cap is one above INT_MAX so that "-2147483648" still reaches INT_MIN
        // exactly; a positive 2147483648 is cut to INT_MAX below.
        if (v > (long long)INT_MAX + 1)
            v = (long long)INT_MAX + 1;
    }
    if (neg)
        v = -v;
    if (v > INT_MAX)
        v = INT_MAX;
    if (v < INT_MIN)
        v = INT_MIN;
    return int(v);
}

float parseFloat(const char* p, size_t n)
{
    const char* q = p;
    const char* e = p + n;
    // std::from_chars accepts a leading '-' but not a '+'.
    if (q < e && *q == '+')
        ++q;
    double v = 0.0;
    auto res = std::from_chars(q, e, v);
    if (res.ec != std::errc()) {
        if (res.ec == std::errc::result_out_of_range) {
            // Out of range: keep the sign, saturate.
            const bool neg = *q == '-';
            // strtod needs a terminated string, and the number sits in the middle of the input
            // buffer. "1e400" becomes infinity here and is then limited to FLT_MAX; "1e39" fits a
            // double and meets only that limit.
            std::string s(q, e);
            v = std::strtod(s.c_str(), nullptr);
            if (neg && v > 0)
                v = -v;
        } else {
            v = 0.0;
        }
    }
    // Out-of-range magnitudes saturate, so every value read can be written and read back.
    if (v > double(FLT_MAX))
        v = double(FLT_MAX);
    else if (v < -double(FLT_MAX))
        v = -double(FLT_MAX);
    return float(v);
}

void lexError()
{
    resReportError(reslineno, rescolno, "unexpected input character");
}

} // namespace

void resLexReset(const char* data, size_t size)
{
    in_ = data;
    end_ = data + size;
    reslineno = 1;
    rescolno = 1;
    nextcolincr = 0;
    afterEquals_ = false;
    eofSemicolonDone_ = false;
}

// Loops until a token is complete; blanks, comments and bad bytes just continue the loop. Only the
// value field that belongs to the returned code is written, so the other value fields keep what an
// earlier token left there. Once the end is reached, further calls keep returning 0.
int resLex(ResToken& token)
{
    token.text = nullptr;
    for (;;) {
        if (in_ >= end_) {
            // A last entry in separator mode may lack its line end.
            if (QZRes::isCRSeparator() && afterEquals_ && !eofSemicolonDone_) {
                afterEquals_ = false;
                eofSemicolonDone_ = true;
                return setToken(token, ';');
            }
            return setToken(token, 0);
        }
        const char c = *in_;
        switch (c) {
        case '\n':
            ++in_;
            ++reslineno;
            rescolno = 1;
            nextcolincr = 0;
            // The line counter has already moved on, so this ';' carries the following line and
            // column 1.
            if (QZRes::isCRSeparator() && afterEquals_) {
                afterEquals_ = false;
                return setToken(token, ';');
            }
            continue;
        case '\r':
            ++in_;
            continue;
        case ' ':
        case '\t':
            place(1);
            ++in_;
            continue;
        case '=':
            place(1);
            ++in_;
            afterEquals_ = true;
            return setToken(token, '=');
        case '(':
        case ')':
        case '{':
        case '}':
        case ';':
        case ',':
            place(1);
            ++in_;
            return setToken(token, c);
        case '#': {
            const char* nl = static_cast<const char*>(std::memchr(in_, '\n', size_t(end_ - in_)));
            const char* stop = nl ? nl : end_;
            place(int(stop - in_));
            // Stops on the line break rather than after it, so the '\n' case still counts the line
            // and can end the entry.
            in_ = stop;
            continue;
        }
        case '/':
            if (in_ + 1 < end_ && in_[1] == '/') {
                const char* nl = static_cast<const char*>(std::memchr(in_, '\n', size_t(end_ - in_)));
                const char* stop = nl ? nl : end_;
                place(int(stop - in_));
                in_ = stop;
                continue;
            }
            break;
        case '\'': {
            const size_t left = size_t(end_ - in_);
            // Rules 17, 16, 15: the longest form first.
            if (left >= 9 && in_[1] == '&' && in_[2] == '#' && isHex(in_[3]) && isHex(in_[4]) && isHex(in_[5])
                && isHex(in_[6]) && in_[7] == ';' && in_[8] == '\'') {
                place(9);
                // Four hex digits form one UTF-16 unit: '&#0041;' gives 0x0041, the letter A.
                const int code = hexDigit(in_[3]) << 12 | hexDigit(in_[4]) << 8 | hexDigit(in_[5]) << 4 | hexDigit(in_[6]);
                setToken(token, RES_CHARACTER);
                token.charValue = char16_t(code);
                in_ += 9;
                return RES_CHARACTER;
            }
            if (left >= 7 && in_[1] == '&' && in_[2] == '#' && isHex(in_[3]) && isHex(in_[4]) && in_[5] == ';'
                && in_[6] == '\'') {
                place(7);
                const int code = hexDigit(in_[3]) << 4 | hexDigit(in_[4]);
                setToken(token, RES_CHARACTER);
                token.charValue = char16_t(code);
                in_ += 7;
                return RES_CHARACTER;
            }
            if (left >= 3 && in_[1] != '\n' && in_[2] == '\'') {
                place(3);
                setToken(token, RES_CHARACTER);
                // Going through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9,
                // not 0xFFE9.
                token.charValue = char16_t(static_cast<unsigned char>(in_[1]));
                in_ += 3;
                return RES_CHARACTER;
            }
            break;
        }
        case '"': {
            // The next quote byte ends the literal, whatever precedes it, and the bytes between
            // are passed on undecoded. With no closing quote, only the opening one is reported as
            // an error and scanning resumes right after it.
            const char* close = static_cast<const char*>(std::memchr(in_ + 1, '"', size_t(end_ - in_ - 1)));
            if (!close)
                break;
            const int len = int(close - in_ + 1);
            place(len);
            // Saved before the loop below moves the counters, so a literal spanning lines is
            // reported at its opening quote.
            const int line = reslineno;
            const int column = rescolno;
            // Line breaks inside the literal are counted; the column restarts after the last one.
            const char* lastNl = nullptr;
            for (const char* p = in_ + 1; p < close; ++p) {
                p = static_cast<const char*>(std::memchr(p, '\n', size_t(close - p)));
                if (!p)
                    break;
                ++reslineno;
                lastNl = p;
            }
            if (lastNl) {
                rescolno = 1;
                // Counts the bytes after the last line break including the closing quote. If that
                // line holds bc and the quote, this is 3 and the next token lands on column 4.
                nextcolincr = int(close - lastNl);
            }
            const int textLen = int(close - in_ - 1);
            token.code = RES_STRING;
            token.line = line;
            token.column = column;
            token.text = textLen > 0 ? in_ + 1 : nullptr;
            token.length = textLen;
            in_ = close + 1;
            return RES_STRING;
        }
        default:
            break;
        }

        if (c == '+' || c == '-' || c == '.' || isDigit(c)) {
            bool isFloat = false;
            const size_t n = numberLength(in_, isFloat);
            if (n > 0) {
                place(int(n));
                if (isFloat) {
                    setToken(token, RES_FLOAT);
                    token.floatValue = parseFloat(in_, n);
                    in_ += n;
                    return RES_FLOAT;
                }
                setToken(token, RES_INTEGER);
                token.intValue = parseInt(in_, n);
                in_ += n;
                return RES_INTEGER;
            }
        }

        if (isLetter(c)) {
            const char* q = in_ + 1;
            while (q < end_ && (isLetter(*q) || isDigit(*q)))
                ++q;
            const int n = int(q - in_);
            place(n);
            int code = RES_IDENTIFIER;
            auto is = [&](const char* kw) { return int(std::strlen(kw)) == n && std::memcmp(in_, kw, size_t(n)) == 0; };
            // 17 is the length of QT_TRANSLATE_NOOP, the longest keyword; a longer one would need
            // a higher limit. Matching is case-sensitive and covers the whole word, so "rgb2"
            // remains an identifier.
            if (n <= 17) {
                if (is("rgb"))
                    code = RES_RGB;
                else if (is("true"))
                    code = RES_TRUE;
                else if (is("false"))
                    code = RES_FALSE;
                else if (is("QT_TRANSLATE_NOOP"))
                    code = RES_QT_TRANSLATE_NOOP;
                else if (is("QT_TR_NOOP"))
                    code = RES_QT_TR_NOOP;
            }
            setToken(token, code, in_, n);
            in_ = q;
            return code;
        }

        // Rule 25: any other byte.
        place(1);
        lexError();
        ++in_;
    }
}

// Returns a new object that the caller receives by raw pointer. Punctuation and the end token get
// no value.
Token* resMakeToken(const ResToken& t)
{
    // The two translation keywords record the identifier code in their token object.
    const int recorded = (t.code == RES_QT_TRANSLATE_NOOP || t.code == RES_QT_TR_NOOP) ? RES_IDENTIFIER : t.code;
    Token* token = new Token(recorded, t.line, t.column, nullptr, -1);
    switch (t.code) {
    case RES_INTEGER: token->setValue(new Token::Int(t.intValue)); break;
    case RES_FLOAT: token->setValue(new Token::Float(t.floatValue)); break;
    case RES_CHARACTER: token->setValue(new Token::Char(QChar(t.charValue))); break;
    case RES_STRING:
    case RES_IDENTIFIER:
    case RES_RGB:
    case RES_TRUE:
    case RES_FALSE:
    case RES_QT_TRANSLATE_NOOP:
    case RES_QT_TR_NOOP: token->setValue(new Token::String(t.length > 0 ? t.text : nullptr, t.length, false)); break;
    default: break;
    }
    return token;
}
