/*
 * Represents a container whose qualifier decides its icon and whether it can be tested. The
 * constructors finish by passing the stored qualifier through setQualifier(), so a tag read from
 * XML gets the icon that matches its saved bits. The qualified name is either stored or computed
 * from the enclosing packages, and write() saves it in the first case alone.
 */
#include "qzstapackagetag.h"

#include <QDomElement>
#include <QTextStream>

QZStAPackageTag::QZStAPackageTag(const QString& name, const QString& fileName, int line, QZStData* parent,
                                 QZStData* after)
    : QZStTestedTag(name, QZStData::pixmap(QStringLiteral("package_xpm")), fileName, line, parent, after)
{
    initGlobal();
}

QZStAPackageTag::QZStAPackageTag(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStTestedTag(element.firstChildElement(), version, parent, after)
{
    initGlobal();
    init(element, version);
}

QZStAPackageTag::QZStAPackageTag(QZRes* node, QZStData* parent, QZStData* after)
    : QZStTestedTag(node, parent, after)
{
    initGlobal();
}

QZStAPackageTag::~QZStAPackageTag() = default;

void QZStAPackageTag::initGlobal()
{
    setQualifier(_qualifier);
}

void QZStAPackageTag::init(const QDomElement& element, int version)
{
    // The base constructor has already consumed the first child element, so what is left to read
    // here is the complete_name beside it.
    Q_UNUSED(version);
    if (!CHECK_TAG(element, "package"))
        return;
    const QDomElement name = element.firstChildElement(QStringLiteral("complete_name"));
    if (CHECK_TAG(name, "complete_name"))
        setQualifiedName(xmlValueToString(name.text()));
}

void QZStAPackageTag::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<package>\n";
    QZStTestedTag::write(stream, indent + 1);
    // A computed name is left out so that it keeps following the tag's place in the tree after
    // loading.
    if (!_qualifiedName.isEmpty())
        toStream(stream, "complete_name", stringToXMLValue(qualifiedName()), indent + 1);
    indentXML(stream, indent);
    stream << "</package>\n";
}

QString QZStAPackageTag::qualifiedName() const
{
    if (!_qualifiedName.isEmpty())
        return _qualifiedName;
    const QString separator = language() == 4 ? QStringLiteral(".") : QStringLiteral("::");
    QString name = this->name();
    // The walk ends at the first parent that is not a package. In an Ada file, C inside B inside A
    // gives "A.B.C".
    for (QZStData* p = parent(); p && p->inherits("QZStAPackageTag"); p = p->parent())
        name = p->name() + separator + name;
    return name;
}

void QZStAPackageTag::setQualifier(int qualifier)
{
    QZStTestedTag::setQualifier(qualifier);
    const char* icon = "package_xpm";
    // The namespace bits win over the declaration bit: 0x880 shows the namespace icon, 0x80 alone
    // the specification icon, and 0x100 alone the plain package icon.
    if (qualifier & (0x800 | 0x20000))
        icon = "namespace_xpm";
    else if (qualifier & 0x80)
        icon = "package_spec_xpm";
    setIcon(pixmap(QLatin1String(icon)));
}

bool QZStAPackageTag::isTestable()
{
    return !(_qualifier & (0x800 | 0x20000));
}

bool QZStAPackageTag::isARootItem()
{
    return parent() && parent()->inherits("QZStFile");
}
