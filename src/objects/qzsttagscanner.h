#ifndef QZSTTAGSCANNER_H
#define QZSTTAGSCANNER_H

// Scanner of the tags file that "tags.pl" leaves in the project directory (internal to the
// library: the reading of a tagging run is its user). It cuts the bytes into the tokens below,
// longest match first, the earlier rule on a tie:
//
//   - at the start of a line, "!" and the rest of the line up to its line feed: skipped (the
//     line feed is then a TK_EOL); without a line feed the "!" is TK_UNKNOWN;
//   - a line feed, or a carriage return and a line feed: TK_EOL (the line counter moves on);
//   - ",", a TAB, a semicolon and a double quote: TK_COMMA, TK_TAB, TK_EXTSEP;
//   - the keywords with their colon: "file:", "namespace:", "class:", "struct:" and "union:"
//     (all TK_CLASS), "interface:", "inherits:", "outer:", "from:", "parent:", "separate:",
//     "access:", "implementation:", "signature:";
//   - an identifier: a start byte (letter, space, one of #$%&'()*+-./<=>?@[\]^_`{|}~, or 127 to
//     255), then identifier bytes (start bytes, digits, "!", the double quote, the semicolon,
//     16 to 31) and colon pairs, ended by at most one single colon; a letter may be followed by
//     a colon and a start byte (a drive prefix such as C:/src); TK_IDENT;
//   - a quoted string, TAB and line breaks included: TK_IDENT;
//   - a non-zero digit and digits with an identifier glued on (64bit): TK_IDENT;
//   - a non-zero digit and digits: TK_NUMBER;
//   - any other byte: TK_UNKNOWN, reported as "Unknown token" and the byte on a line.
//
// A reading starts with restart(); the tokens come from yylex() until it returns TK_END. The
// text of the last token, yytext(), holds its bytes (a quoted string with its quotes), ends with
// a null byte and stays valid until the next yylex() or restart().
//
//     QZStTagScanner scanner(tagsFile);
//     for (int token = scanner.yylex(); token != QZStTagScanner::TK_END; token = scanner.yylex())
//         use(token, QString::fromLocal8Bit(scanner.yytext(), scanner.yyleng()), scanner.yyline());

#include <QtGlobal>

#include <cstddef>
#include <cstdio>

class QZStTagScanner
{
public:
    enum Token {
        TK_END = 0,
        TK_EOL = 257,
        TK_TAB = 258,
        TK_EXTSEP = 259,
        TK_FILE = 260,
        TK_NAMESPACE = 261,
        TK_CLASS = 262,
        TK_INTERFACE = 263,
        TK_INHERITS = 264,
        TK_OUTER = 265,
        TK_FROM = 266,
        TK_PARENT = 267,
        TK_SEPARATE = 268,
        TK_ACCESS = 269,
        TK_IMPLEMENTATION = 270,
        TK_IDENT = 271,
        TK_COMMA = 272,
        TK_NUMBER = 273,
        TK_SIGNATURE = 274,
        TK_UNKNOWN = 275
    };

    // A scanner with no input: yylex() returns TK_END until a restart.
    QZStTagScanner();
    // Reads the stream from its current position; the stream stays the caller's.
    explicit QZStTagScanner(FILE* in, int line = 1);
    ~QZStTagScanner();
    QZStTagScanner(const QZStTagScanner&) = delete;
    QZStTagScanner& operator=(const QZStTagScanner&) = delete;

    // Starts a new reading of the stream, or of a copy of the bytes, with the line counter at
    // `line`; nothing buffered from the reading before is read again.
    void restart(FILE* in, int line = 1);
    void restart(const char* data, size_t size, int line = 1);

    // The code of the next token; TK_END at the end of the input, and on every call after it.
    int yylex();
    const char* yytext() const { return _text; }
    int yyleng() const { return _leng; }
    // The stream being read (null for bytes or no input).
    FILE* yyin() const { return _in; }
    // The line counter: the start value plus the TK_EOL tokens read since.
    int yyline() const { return _line; }
    void setYyline(int line) { _line = line; }
    // Bytes of the input behind the last token (from the stream's position at the restart).
    qint64 offset() const { return _base + qint64(_pos); }

    // Where "Unknown token" lines go: standard error unless set (null: nowhere).
    void setUnknownTokenStream(FILE* stream) { _unknownStream = stream; }
    // Bytes asked of the stream per read (at least 1; 64 KB unless set).
    void setReadSize(size_t size) { _readSize = size ? size : 1; }

    // "TK_IDENT" and the others; "end of input" for TK_END; null for other codes.
    static const char* tokenName(int code);

private:
    int scan();
    bool more();
    int peek(size_t ahead)
    {
        return _pos + ahead < _end ? static_cast<unsigned char>(_buf[_pos + ahead]) : peekMore(ahead);
    }
    int peekMore(size_t ahead);
    bool findByte(char byte, size_t& at);
    void scanIdentifier();
    void reserve(size_t size);
    void release()
    {
        if (_holding) {
            _buf[_pos] = _hold;
            _holding = false;
        }
    }

    char* _buf = nullptr;   // bytes from _base on; one spare byte after _end for the null
    size_t _cap = 0;
    size_t _start = 0;      // first byte of the token being scanned
    size_t _pos = 0;        // scanning position
    size_t _end = 0;        // end of the buffered bytes
    qint64 _base = 0;       // input offset of _buf[0]
    FILE* _in = nullptr;
    bool _eof = true;
    bool _ended = true;
    bool _lineStart = true;
    char _hold = 0;         // the byte that the null of yytext covers
    bool _holding = false;
    const char* _text = "";
    int _leng = 0;
    int _line = 1;
    size_t _readSize = 64 * 1024;
    FILE* _unknownStream = stderr;
};

#endif
