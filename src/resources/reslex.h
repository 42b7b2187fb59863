#ifndef RESLEX_H
#define RESLEX_H

// Scanner of the resource-file language (internal to the reader).

#include <cstddef>

class Token;

enum ResTokenCode {
    RES_IDENTIFIER = 257,
    RES_INTEGER = 258,
    RES_FLOAT = 259,
    RES_STRING = 260,
    RES_RGB = 261,
    RES_TRUE = 262,
    RES_FALSE = 263,
    RES_CHARACTER = 264,
    RES_QT_TRANSLATE_NOOP = 265,
    RES_QT_TR_NOOP = 266
};

extern int reslineno;
extern int rescolno;
extern int nextcolincr;

// One scanned token. Texts point into the input, which the caller keeps until the read ends.
struct ResToken
{
    int code = 0;
    int line = 0;
    int column = 0;
    const char* text = nullptr; // identifiers, keywords, string bytes between the quotes
    int length = 0;
    int intValue = 0;
    float floatValue = 0.0f;
    char16_t charValue = 0;
};

// Starts scanning the given bytes.
void resLexReset(const char* data, size_t size);
// Scans the next token into `token` and returns its code (0 at the end).
int resLex(ResToken& token);
// The token as a Token object with its typed value (diagnostics and callers outside the parser).
Token* resMakeToken(const ResToken& token);
// Reports an error at the given position of the file being read.
void resReportError(int line, int column, const char* message);

#endif
