/*
 * Reads and writes a tag inside a <tested_tag> wrapper. Everything but that wrapper is left to
 * QZStATag, so reading and writing must agree on one point: the base's element is the wrapper's
 * first child.
 */
#include "qzsttestedtag.h"

#include <QDomElement>
#include <QTextStream>

QZStTestedTag::QZStTestedTag(const QString& name, const QPixmap& icon, const QString& key, int line,
                             QZStData* parent, QZStData* after)
    : QZStATag(name, icon, key, line, parent, after)
{
    initGlobal();
}

// The base reads the first child element, before init() checks that the element passed in is the
// wrapper itself.
QZStTestedTag::QZStTestedTag(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStATag(element.firstChildElement(), version, parent, after)
{
    initGlobal();
    init(element, version);
}

QZStTestedTag::QZStTestedTag(QZRes* node, QZStData* parent, QZStData* after) : QZStATag(node, parent, after)
{
    initGlobal();
}

QZStTestedTag::~QZStTestedTag() = default;

void QZStTestedTag::initGlobal() {}

void QZStTestedTag::init(const QDomElement& element, int version)
{
    Q_UNUSED(version);
    CHECK_TAG(element, "tested_tag");
}

void QZStTestedTag::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<tested_tag>\n";
    QZStATag::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</tested_tag>\n";
}
