/*
 * Holds one metric value, read from a DOM element or made from given parts. The DOM constructor
 * turns the "Value" attribute into a float with stringToFloat(), which reports no error: it reads
 * as far as the text fits a number and keeps what it has, so a missing attribute gives 0.
 */
#include "qmetmetric.h"

#include <cmath>

// The description is copied from key, which must be declared before it, since members are
// initialised in declaration order.
QMetMetric::QMetMetric(QMetElement* element, QDomElement& e)
    : element(element), domElement(e), key(e.attribute(QStringLiteral("Key"))), description(key),
      value(stringToFloat(e.attribute(QStringLiteral("Value"))))
{
}

QMetMetric::QMetMetric(QMetElement* element, QString key, QString description, float value)
    : element(element), key(std::move(key)), description(std::move(description)), value(value)
{
}

namespace {

// The digit at `i`, or -1 past the end and for every other character.
inline int digitAt(const QString& text, qsizetype i)
{
    if (i >= text.size())
        return -1;
    const char16_t c = text.at(i).unicode();
    return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
}

inline bool charAt(const QString& text, qsizetype i, char16_t c)
{
    return i < text.size() && text.at(i).unicode() == c;
}

} // namespace

float QMetMetric::stringToFloat(QString text)
{
    // A point and a comma both start the fraction: "-12,5e1" goes through 12, 12.5 and 125 to
    // -125.
    qsizetype i = 0;
    float sign = 1.0f;
    if (charAt(text, 0, u'-')) {
        sign = -1.0f;
        ++i;
    } else if (charAt(text, 0, u'+')) {
        ++i;
    }
    float value = 0.0f;
    for (int d; (d = digitAt(text, i)) >= 0; ++i)
        value = 10.0f * value + float(d);
    if (charAt(text, i, u'.') || charAt(text, i, u',')) {
        ++i;
        float factor = 0.1f;
        for (int d; (d = digitAt(text, i)) >= 0; ++i) {
            value = value + factor * float(d);
            factor = factor * 0.1f;
        }
    }
    if (charAt(text, i, u'E') || charAt(text, i, u'e')) {
        ++i;
        bool negative = false;
        if (charAt(text, i, u'-')) {
            negative = true;
            ++i;
        } else if (charAt(text, i, u'+')) {
            ++i;
        }
        // Past 10 000 the exponent no longer matters: a finite non-zero float is infinite or 0
        // after fewer than 100 multiplications, and both stay what they are.
        int exponent = 0;
        // Once the exponent is above 10 000, further digits are read but ignored, so it ends at
        // 100 009 at most and cannot overflow.
        for (int d; (d = digitAt(text, i)) >= 0; ++i)
            if (exponent <= 10000)
                exponent = exponent * 10 + d;
        const float step = negative ? 0.1f : 10.0f;
        for (int n = 0; n < exponent && value != 0.0f && !std::isinf(value); ++n)
            value = value * step;
    }
    return sign * value;
}

QString QMetMetric::displayedValue()
{
    return QString();
}
