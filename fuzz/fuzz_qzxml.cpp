// Decodes arbitrary text with the value codec, and checks that any string encoded, unescaped
// once as an XML parser does, and decoded reads back unchanged.

#include "qzxml.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    (void)QZXML::toString(text);
    (void)QZXML::toStringList(text);
    (void)QZXML::toMap(text);
    (void)QZXML::toInt(text);
    (void)QZXML::toUInt(text);

    QString xmlText = QZXML::fromString(text);
    xmlText.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    if (QZXML::toString(xmlText) != text)
        std::abort();

    // Lists round-trip except for their empty items.
    const QStringList items = text.split(QLatin1Char('|'));
    QString listText = QZXML::fromStringList(items);
    listText.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QStringList expected;
    for (const QString& s : items)
        if (!s.isEmpty())
            expected << s;
    if (QZXML::toStringList(listText) != expected)
        std::abort();
    return 0;
}
