/*
 * Represents a structure, adding an icon, an XML wrapper and its own naming and root rules to the
 * tested tag it extends. Its element holds no fields beyond the nested base element.
 */
#include "qzstastructtag.h"

#include "qzstaclasstag.h"

#include <QDomElement>
#include <QTextStream>

QZStAStructTag::QZStAStructTag(const QString& name, const QString& fileName, int line, QZStData* parent,
                               QZStData* after)
    : QZStTestedTag(name, QZStData::pixmap(QStringLiteral("structure_xpm")), fileName, line, parent, after)
{
    initGlobal();
}

QZStAStructTag::QZStAStructTag(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStTestedTag(element.firstChildElement(), version, parent, after)
{
    // This replaces whatever icon the base constructor settled on when it read the element.
    initGlobal();
    init(element, version);
}

QZStAStructTag::QZStAStructTag(QZRes* node, QZStData* parent, QZStData* after)
    : QZStTestedTag(node, parent, after)
{
    initGlobal();
}

QZStAStructTag::~QZStAStructTag() = default;

void QZStAStructTag::initGlobal()
{
    setIcon(pixmap(QStringLiteral("structure_xpm")));
}

void QZStAStructTag::init(const QDomElement& element, int version)
{
    Q_UNUSED(version);
    // The base constructor has read the contents, so the element name is checked and nothing else
    // is taken from it.
    CHECK_TAG(element, "struct");
}

void QZStAStructTag::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<struct>\n";
    QZStTestedTag::write(stream, indent + 2);
    indentXML(stream, indent);
    stream << "</struct>\n";
}

QString QZStAStructTag::qualifiedName() const
{
    return classQualifiedName(this);
}

bool QZStAStructTag::isARootItem()
{
    // A structure inside a namespace, or one without a parent, counts as a root item too; the base
    // rule would accept neither unless bit 0x40000 were set.
    return !(parent() && parent()->inherits("QZStAClassTag"));
}
