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

// Starts scanning the given bytes (kept by the caller until the read ends).
void resLexReset(const char* data, size_t size);
// The next token code (0 at the end). Valued tokens come with a heap Token in *token (owned by
// the caller), other tokens leave it null.
int resLex(Token** token);
// Reports an error at the given position of the file being read.
void resReportError(int line, int column, const char* message);

#endif
