/*
 * Cuts the bytes of a stream, or of a copy in memory, into the tokens of a tags file. yylex()
 * first puts back the byte hidden by the last token's null, then lets scan() choose a token by its
 * first byte, and ends the new text with a null inside the buffer itself. scan() and its helpers
 * look ahead through peek() and findByte(), which call more() when the buffer runs out. As more()
 * may shift or reallocate the bytes, positions are kept as offsets, and a raw pointer must not be
 * used across such a call.
 */
#include "qzsttagscanner.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

enum : unsigned char { StartByte = 1, IdentByte = 2, Letter = 4, Digit = 8 };

constexpr std::array<unsigned char, 256> makeClasses()
{
    std::array<unsigned char, 256> c {};
    for (int b = 'A'; b <= 'Z'; ++b)
        c[b] = StartByte | IdentByte | Letter;
    for (int b = 'a'; b <= 'z'; ++b)
        c[b] = StartByte | IdentByte | Letter;
    const char other[] = " #$%&'()*+-./<=>?@[\\]^_`{|}~";
    for (const char* o = other; *o; ++o)
        c[static_cast<unsigned char>(*o)] = StartByte | IdentByte;
    for (int b = 127; b <= 255; ++b)
        c[b] = StartByte | IdentByte;
    for (int b = '0'; b <= '9'; ++b)
        c[b] = IdentByte | Digit;
    // These continue an identifier but cannot start one: name;" is a single TK_IDENT, while 42;"
    // gives TK_NUMBER and then TK_EXTSEP.
    c['!'] = IdentByte;
    c['"'] = IdentByte;
    c[';'] = IdentByte;
    for (int b = 16; b <= 31; ++b)
        c[b] = IdentByte;
    return c;
}

constexpr std::array<unsigned char, 256> classes = makeClasses();

// The end of the input, -1 from peek(), belongs to no class and is caught before it can index the
// table.
inline bool is(int byte, unsigned char cls) { return byte >= 0 && (classes[static_cast<size_t>(byte)] & cls); }

struct Keyword
{
    const char* text;
    size_t length;
    int code;
};

const Keyword keywords[] = {
    { "file:", 5, QZStTagScanner::TK_FILE },
    { "namespace:", 10, QZStTagScanner::TK_NAMESPACE },
    { "class:", 6, QZStTagScanner::TK_CLASS },
    { "struct:", 7, QZStTagScanner::TK_CLASS },
    { "union:", 6, QZStTagScanner::TK_CLASS },
    { "interface:", 10, QZStTagScanner::TK_INTERFACE },
    { "inherits:", 9, QZStTagScanner::TK_INHERITS },
    { "outer:", 6, QZStTagScanner::TK_OUTER },
    { "from:", 5, QZStTagScanner::TK_FROM },
    { "parent:", 7, QZStTagScanner::TK_PARENT },
    { "separate:", 9, QZStTagScanner::TK_SEPARATE },
    { "access:", 7, QZStTagScanner::TK_ACCESS },
    { "implementation:", 15, QZStTagScanner::TK_IMPLEMENTATION },
    { "signature:", 10, QZStTagScanner::TK_SIGNATURE },
};

} // namespace

QZStTagScanner::QZStTagScanner() { reserve(1); }

QZStTagScanner::QZStTagScanner(FILE* in, int line)
{
    reserve(1);
    restart(in, line);
}

QZStTagScanner::~QZStTagScanner() { std::free(_buf); }

void QZStTagScanner::reserve(size_t size)
{
    if (size <= _cap)
        return;
    // Doubles, or jumps straight to a larger request: from 4096 a request for 65537 gives 65537,
    // and a following one for 65547 gives 131074.
    size_t cap = _cap ? _cap * 2 : 4096;
    if (cap < size)
        cap = size;
    // When realloc() fails the old block stays in _buf, so the destructor still frees it.
    char* buf = static_cast<char*>(std::realloc(_buf, cap));
    if (!buf)
        throw std::bad_alloc();
    _buf = buf;
    _cap = cap;
}

void QZStTagScanner::restart(FILE* in, int line)
{
    release();
    _in = in;
    _start = _pos = _end = 0;
    _base = 0;
    if (in) {
        // ftell() gives -1 for a stream without a position, such as a pipe; offsets then count
        // from 0.
        const long at = std::ftell(in);
        if (at > 0)
            _base = at;
    }
    _eof = !in;
    _ended = false;
    _lineStart = true;
    _text = "";
    _leng = 0;
    _line = line;
}

void QZStTagScanner::restart(const char* data, size_t size, int line)
{
    // Comes before the copy, since it may write a held byte back into the buffer and resets the
    // positions. The null stream sets _eof, so more() never reads from it.
    restart(nullptr, line);
    reserve(size + 1);
    if (size)
        std::memcpy(_buf, data, size);
    _end = size;
}

// Reads more of the stream behind the buffered bytes, first moving the token under way to the
// front. False at the end of the input.
bool QZStTagScanner::more()
{
    if (_eof)
        return false;
    // With _start 100 and _pos and _end 104, the four token bytes move to the front, _pos and _end
    // become 4 and _base grows by 100, which leaves offset() unchanged.
    if (_start > 0) {
        std::memmove(_buf, _buf + _start, _end - _start);
        _base += qint64(_start);
        _pos -= _start;
        _end -= _start;
        _start = 0;
    }
    reserve(_end + _readSize + 1);
    const size_t n = std::fread(_buf + _end, 1, _readSize, _in);
    if (n == 0) {
        _eof = true;
        return false;
    }
    _end += n;
    return true;
}

// The byte `ahead` bytes after the scanning position, or -1 behind the end of the input.
int QZStTagScanner::peekMore(size_t ahead)
{
    while (_pos + ahead >= _end) {
        if (!more())
            return -1;
    }
    return static_cast<unsigned char>(_buf[_pos + ahead]);
}

// Looks for the byte from `at` bytes after the scanning position on; `at` becomes its distance
// from the scanning position.
bool QZStTagScanner::findByte(char byte, size_t& at)
{
    for (;;) {
        if (_pos + at < _end) {
            const void* hit = std::memchr(_buf + _pos + at, byte, _end - _pos - at);
            if (hit) {
                at = size_t(static_cast<const char*>(hit) - (_buf + _pos));
                return true;
            }
            // The buffered bytes are searched, so the next round looks at the new ones only. The
            // distance counts from _pos and stays right when more() shifts the buffer.
            at = _end - _pos;
        }
        if (!more())
            return false;
    }
}

// From an identifier start byte to the end of the identifier.
void QZStTagScanner::scanIdentifier()
{
    const int first = static_cast<unsigned char>(_buf[_pos]);
    // C:/src goes on behind its colon. C::x does not pass, as a colon is no start byte; the loop
    // below takes it as a colon pair.
    if (is(first, Letter) && peek(1) == ':' && is(peek(2), StartByte))
        _pos += 3;  // a drive prefix
    else
        _pos += 1;
    for (;;) {
        const char* p = _buf + _pos;
        const char* const e = _buf + _end;
        while (p < e && (classes[static_cast<unsigned char>(*p)] & IdentByte))
            ++p;
        _pos = size_t(p - _buf);
        if (p == e) {
            if (!more())
                return;
            // more() may have moved the buffer, so both pointers are taken anew.
            continue;
        }
        if (*p != ':')
            return;
        // std::string stays one identifier; of a:::b the pair and then the single colon are taken,
        // and b begins the next token.
        if (peek(1) == ':') {
            _pos += 2;
            continue;
        }
        ++_pos;  // one single colon ends the identifier
        return;
    }
}

int QZStTagScanner::scan()
{
    for (;;) {
        _start = _pos;
        const int c = peek(0);
        if (c < 0)
            return TK_END;
        if (c == '!' && _lineStart) {
            // The line feed is left unread so that the dropped line still counts in _line. Without
            // one nothing is consumed, and the "!" falls through to TK_UNKNOWN.
            size_t at = 1;
            if (findByte('\n', at)) {
                _pos += at;  // the header line is dropped, its line feed comes next
                continue;
            }
        }
        switch (c) {
        case '\n':
            ++_pos;
            ++_line;
            return TK_EOL;
        case '\r':
            if (peek(1) == '\n') {
                _pos += 2;
                ++_line;
                return TK_EOL;
            }
            ++_pos;
            return TK_UNKNOWN;
        case ',':
            ++_pos;
            return TK_COMMA;
        case '\t':
            ++_pos;
            return TK_TAB;
        case ';':
            if (peek(1) == '"') {
                _pos += 2;
                return TK_EXTSEP;
            }
            ++_pos;
            return TK_UNKNOWN;
        case '"': {
            // Line feeds inside the quotes do not move _line. Without a closing quote the rest of
            // the input is buffered by the search, but only the quote itself is consumed and
            // scanning resumes right behind it.
            size_t at = 1;
            if (findByte('"', at)) {
                _pos += at + 1;
                return TK_IDENT;
            }
            ++_pos;
            return TK_UNKNOWN;
        }
        default:
            break;
        }
        // Zero does not begin a number: 012 gives TK_UNKNOWN for the 0, then TK_NUMBER for 12.
        if (c >= '1' && c <= '9') {
            ++_pos;
            int d;
            while (is(d = peek(0), Digit))
                ++_pos;
            if (!is(d, StartByte))
                return TK_NUMBER;
            scanIdentifier();
            return TK_IDENT;
        }
        if (!is(c, StartByte)) {
            ++_pos;
            return TK_UNKNOWN;
        }
        scanIdentifier();
        const size_t length = _pos - _start;
        // The bounds are the lengths of "file:" and "implementation:", the shortest and longest
        // keywords; widen them when adding one outside this range. The whole token must match, so
        // myfile: stays a TK_IDENT.
        if (length >= 5 && length <= 15 && _buf[_pos - 1] == ':') {
            for (const Keyword& k : keywords) {
                if (k.length == length && k.text[0] == c && std::memcmp(_buf + _start, k.text, length) == 0)
                    return k.code;
            }
        }
        return TK_IDENT;
    }
}

int QZStTagScanner::yylex()
{
    // The hidden byte is the first one of the next token, so it must be back before scanning;
    // release() finds it at _pos, which has not moved since.
    release();
    if (!_ended) {
        const int code = scan();
        if (code != TK_END) {
            _lineStart = code == TK_EOL;
            _hold = _buf[_pos];
            _buf[_pos] = '\0';
            _holding = true;
            _text = _buf + _start;
            // The length is needed beside the null: a zero byte in the input is a TK_UNKNOWN whose
            // text looks empty but has length 1.
            _leng = int(_pos - _start);
            if (code == TK_UNKNOWN && _unknownStream) {
                std::fputs("Unknown token", _unknownStream);
                std::fputc(static_cast<unsigned char>(_text[0]), _unknownStream);
                std::fputc('\n', _unknownStream);
            }
            return code;
        }
        _ended = true;
    }
    _text = "";
    _leng = 0;
    return TK_END;
}

const char* QZStTagScanner::tokenName(int code)
{
    switch (code) {
    case TK_END: return "end of input";
    case TK_EOL: return "TK_EOL";
    case TK_TAB: return "TK_TAB";
    case TK_EXTSEP: return "TK_EXTSEP";
    case TK_FILE: return "TK_FILE";
    case TK_NAMESPACE: return "TK_NAMESPACE";
    case TK_CLASS: return "TK_CLASS";
    case TK_INTERFACE: return "TK_INTERFACE";
    case TK_INHERITS: return "TK_INHERITS";
    case TK_OUTER: return "TK_OUTER";
    case TK_FROM: return "TK_FROM";
    case TK_PARENT: return "TK_PARENT";
    case TK_SEPARATE: return "TK_SEPARATE";
    case TK_ACCESS: return "TK_ACCESS";
    case TK_IMPLEMENTATION: return "TK_IMPLEMENTATION";
    case TK_IDENT: return "TK_IDENT";
    case TK_COMMA: return "TK_COMMA";
    case TK_NUMBER: return "TK_NUMBER";
    case TK_SIGNATURE: return "TK_SIGNATURE";
    case TK_UNKNOWN: return "TK_UNKNOWN";
    default: return nullptr;
    }
}
