#ifndef INT64_H
#define INT64_H

#include "gravik_export.h"

#include <QString>

// Conversions between text and unsigned 64-bit integers.
class GRAVIK_EXPORT Int64
{
public:
    // The value of the leading decimal digits (of any script). `ok` is true when the text is
    // empty or starts with a digit, false when it does not or when the value exceeds 2^64 - 1
    // (the result then is the value modulo 2^64).
    static unsigned long long toUInt64(const QString& text, bool* ok = nullptr);
    // The value of the leading hexadecimal digits (0-9, a-f, A-F, no prefix), at most 16. `ok`
    // is true when at least one digit was read and no 17th digit follows (the result then is
    // the value of the first 16).
    static unsigned long long toUInt64Hex(const QString& text, bool* ok = nullptr);
    static QString toString(const unsigned long long& value);
    static double toDouble(const unsigned long long& value);

private:
    Int64() = delete;
};

#endif
