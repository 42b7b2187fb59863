#include "qzstnodesource.h"

#include <QDomElement>
#include <QTextStream>

QZStNodeSource::QZStNodeSource(QZStFile* file, QZStData* parent, QZStData* after)
    : QZStNodeFileRef(file, pixmap(QStringLiteral("source_xpm")), parent, after)
{
}

QZStNodeSource::QZStNodeSource(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeFileRef(element.firstChildElement(), version, parent, after)
{
    if (!CHECK_TAG(element, "source"))
        return;
    const QDomElement mode = element.firstChildElement(QStringLiteral("mode"));
    if (!mode.isNull())
        _mode = xmlValueToInt(mode.text()) == 1 ? Integrated : Instrumented;
}

void QZStNodeSource::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<source>\n";
    QZStNodeFileRef::write(stream, indent + 1);
    toStream(stream, "mode", intToXMLValue(_mode), indent + 1);
    indentXML(stream, indent);
    stream << "</source>\n";
}
