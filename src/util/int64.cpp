/*
 * Each parser makes one pass from the left and stops at the first character that is not a digit,
 * so "12ab" gives 12.
 */
#include "int64.h"

#include <limits>

unsigned long long Int64::toUInt64(const QString& text, bool* ok)
{
    const unsigned long long max = std::numeric_limits<unsigned long long>::max();
    unsigned long long value = 0;
    bool overflow = false;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.category() != QChar::Number_DecimalDigit)
            break;
        const unsigned digit = unsigned(c.digitValue());
        // Tests before multiplying, as the wrapped product would hide the overflow. With
        // 1844674407370955161 read so far, a next digit 5 still fits (limit 1844674407370955161)
        // but 6 does not (limit 1844674407370955160).
        if (value > (max - digit) / 10)
            overflow = true;
        // Goes on after an overflow; unsigned wrap-around is what makes the result modulo 2^64.
        value = value * 10 + digit;
    }
    if (ok)
        *ok = (text.isEmpty() || i > 0) && !overflow;
    return value;
}

unsigned long long Int64::toUInt64Hex(const QString& text, bool* ok)
{
    auto digitOf = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    };
    unsigned long long value = 0;
    qsizetype i = 0;
    // Sixteen digits of four bits fill the 64 bits exactly.
    for (; i < text.size() && i < 16; ++i) {
        const int d = digitOf(text.at(i));
        if (d < 0)
            break;
        value = value * 16 + unsigned(d);
    }
    if (ok)
        *ok = i > 0 && !(i == 16 && text.size() > 16 && digitOf(text.at(16)) >= 0);
    return value;
}

QString Int64::toString(const unsigned long long& value)
{
    return QString::number(value);
}

double Int64::toDouble(const unsigned long long& value)
{
    return double(value);
}
