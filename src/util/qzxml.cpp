#include "qzxml.h"

#include <QTextStream>

#include <algorithm>

namespace {

const QString kComma = QStringLiteral("#comma#");
const QString kLt = QStringLiteral("&lt;");
const QString kGt = QStringLiteral("&gt;");
// Escapes used only for values that already hold one of the codec's own sequences.
const QString kHash = QStringLiteral("#hash#");
const QString kAmp = QStringLiteral("#amp#");

QString _decode(const QString& text);

// A character that XML 1.0 cannot hold (or would not hand back as written: a carriage return
// becomes a line feed) is written as "#c" and its code in hexadecimal and "#".
bool needsCode(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != 0x09 && u != 0x0a) || u == 0xfffe || u == 0xffff;
}

QString plainEncode(const QString& text)
{
    QString s;
    if (std::any_of(text.begin(), text.end(), needsCode)) {
        s.reserve(text.size() + 8);
        for (QChar c : text) {
            if (needsCode(c))
                s += QStringLiteral("#c%1#").arg(uint(c.unicode()), 0, 16);
            else
                s += c;
        }
    } else {
        s = text;
    }
    s.replace(QLatin1Char(','), kComma);
    s.replace(QLatin1Char('<'), kLt);
    s.replace(QLatin1Char('>'), kGt);
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    return s;
}

// The plain form, unless the value holds text that the decoder would take for one of the codec's
// own sequences (before or after the plain replacements). Such a value is written with '#' and
// '&' escaped as well, so that it reads back unchanged.
QString _encode(const QString& text)
{
    const QString plain = plainEncode(text);
    if (!text.contains(QLatin1Char('#')) && !text.contains(QLatin1Char('&')))
        return plain;
    QString parsed = plain; // as the XML parser hands it back
    parsed.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    if (_decode(parsed) == text)
        return plain;
    QString escaped;
    escaped.reserve(text.size() + 16);
    for (QChar c : text) {
        if (c == QLatin1Char('#'))
            escaped += kHash;
        else if (c == QLatin1Char('&'))
            escaped += kAmp;
        else
            escaped += c;
    }
    return plainEncode(escaped);
}

// One left-to-right pass, so a decoded character is never decoded again.
QString _decode(const QString& text)
{
    if (!text.contains(QLatin1Char('#')) && !text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n;) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('#')) {
            if (QStringView(text).mid(i).startsWith(kComma)) {
                out += QLatin1Char(',');
                i += kComma.size();
                continue;
            }
            if (QStringView(text).mid(i).startsWith(kHash)) {
                out += QLatin1Char('#');
                i += kHash.size();
                continue;
            }
            if (QStringView(text).mid(i).startsWith(kAmp)) {
                out += QLatin1Char('&');
                i += kAmp.size();
                continue;
            }
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('c')) {
                const int end = text.indexOf(QLatin1Char('#'), i + 2);
                bool ok = false;
                const uint code = end > i + 2 && end <= i + 6 ? text.mid(i + 2, end - i - 2).toUInt(&ok, 16) : 0;
                if (ok && needsCode(QChar(char16_t(code)))) {
                    out += QChar(char16_t(code));
                    i = end + 1;
                    continue;
                }
            }
        } else if (c == QLatin1Char('&')) {
            if (QStringView(text).mid(i).startsWith(kLt)) {
                out += QLatin1Char('<');
                i += kLt.size();
                continue;
            }
            if (QStringView(text).mid(i).startsWith(kGt)) {
                out += QLatin1Char('>');
                i += kGt.size();
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

void QZXML::indent(QTextStream& ts, int level)
{
    for (int i = 0; i < level; ++i)
        ts << "  ";
}

void QZXML::toStream(QTextStream& ts, const QString& name, const QVariant& value, int level)
{
    indent(ts, level);
    ts << '<' << name << '>' << fromVariant(value) << "</" << name << ">\n";
}

void QZXML::toStream(QTextStream& ts, const QString& name, const QString& value, int level)
{
    indent(ts, level);
    ts << '<' << name << '>' << value << "</" << name << ">\n";
}

QString QZXML::fromString(const QString& text)
{
    return _encode(text);
}

QString QZXML::toString(const QString& text)
{
    return _decode(text);
}

QString QZXML::fromBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool QZXML::toBool(const QString& text)
{
    return text == QLatin1String("true");
}

QString QZXML::fromInt(int value)
{
    return QString::number(value);
}

int QZXML::toInt(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

QString QZXML::fromUInt(unsigned value)
{
    return QString::number(value);
}

unsigned QZXML::toUInt(const QString& text)
{
    bool ok = false;
    const unsigned v = text.toUInt(&ok, 10);
    return ok ? v : 0;
}

QString QZXML::fromStringList(const QStringList& list)
{
    QStringList items;
    items.reserve(list.size());
    for (const QString& s : list)
        items << _encode(s);
    return items.join(QLatin1Char(','));
}

QStringList QZXML::toStringList(const QString& text)
{
    QStringList out;
    const QStringList pieces = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    out.reserve(pieces.size());
    for (const QString& p : pieces)
        out << _decode(p);
    return out;
}

QString QZXML::fromMap(const QMap<QString, QVariant>& map)
{
    QStringList items;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // Nested lists and maps are encoded once more, so their commas stay inside the item.
        const int t = it.value().typeId();
        QString value = fromVariant(it.value());
        if (t == QMetaType::QStringList || t == QMetaType::QVariantMap)
            value = _encode(value);
        items << _encode(it.key()) + QLatin1Char('=') + value;
    }
    return items.join(QLatin1Char(','));
}

QMap<QString, QVariant> QZXML::toMap(const QString& text)
{
    QMap<QString, QVariant> map;
    const QStringList pieces = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& p : pieces) {
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue; // no key
        map.insert(_decode(p.left(eq)), QVariant(_decode(p.mid(eq + 1))));
    }
    return map;
}

QString QZXML::fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return fromMap(value.toMap());
    case QMetaType::QString:
        return fromString(value.toString());
    case QMetaType::QByteArray:
        return fromString(QString::fromUtf8(value.toByteArray()));
    case QMetaType::QStringList:
        return fromStringList(value.toStringList());
    case QMetaType::Int:
        return fromInt(value.toInt());
    case QMetaType::UInt:
        return fromUInt(value.toUInt());
    case QMetaType::Bool:
        return fromBool(value.toBool());
    default:
        return QStringLiteral("null");
    }
}
