/*
 * Represents a class in the tree of tags: it reads and writes the class's XML, builds its
 * qualified name from its ancestors and picks its icon from the access bits. The constructors let
 * the base class load the common part first and then pass the loaded qualifier through
 * setQualifier(), so that the icon fits from the start.
 */
#include "qzstaclasstag.h"

#include "qzstfile.h"

#include <QDomElement>
#include <QTextStream>

QString classQualifiedName(const QZStATag* tag)
{
    const QString separator = tag->language() == 8 ? QStringLiteral(".") : QStringLiteral("::");
    QString name = tag->name();
    // The climb ends at the first ancestor that is neither a package nor a class. With language 8,
    // C inside class B of package a gives a.B.C.
    for (QZStData* p = tag->parent(); p && (p->inherits("QZStAPackageTag") || p->inherits("QZStAClassTag"));
         p = p->parent())
        name = p->name() + separator + name;
    return name;
}

QZStAClassTag::QZStAClassTag(const QString& name, const QString& fileName, int line, QZStData* parent,
                             QZStData* after)
    : QZStTestedTag(name, QZStData::pixmap(QStringLiteral("class_xpm")), fileName, line, parent, after)
{
    initGlobal();
}

QZStAClassTag::QZStAClassTag(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStTestedTag(element.firstChildElement(), version, parent, after)
{
    initGlobal();
    init(element, version);
}

QZStAClassTag::QZStAClassTag(QZRes* node, QZStData* parent, QZStData* after) : QZStTestedTag(node, parent, after)
{
    initGlobal();
}

QZStAClassTag::~QZStAClassTag() = default;

void QZStAClassTag::initGlobal()
{
    setQualifier(_qualifier);
}

void QZStAClassTag::init(const QDomElement& element, int version)
{
    Q_UNUSED(version);
    if (!CHECK_TAG(element, "class"))
        return;
    const QDomElement inherits = element.firstChildElement(QStringLiteral("inherits"));
    if (!inherits.isNull())
        _inherits = xmlValueToStringList(inherits.text());
}

QZStAClassTag* QZStAClassTag::ofClass() const
{
    // Looks at the direct parent only, so a class placed directly in a package has no enclosing
    // class.
    return qobject_cast<QZStAClassTag*>(parent());
}

QZStATag* QZStAClassTag::method(const QString& name) const
{
    for (QZStATag* m : methods())
        if (m->name() == name)
            return m;
    return nullptr;
}

void QZStAClassTag::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<class>\n";
    // The base part must be the first child of the element, since the XML constructor hands just
    // that child to the base class.
    QZStTestedTag::write(stream, indent + 2);
    if (!_inherits.isEmpty())
        toStream(stream, "inherits", stringListToXMLValue(_inherits), indent + 2);
    indentXML(stream, indent);
    stream << "</class>\n";
}

QString QZStAClassTag::qualifiedName() const
{
    return classQualifiedName(this);
}

void QZStAClassTag::setQualifier(int qualifier)
{
    QZStTestedTag::setQualifier(qualifier);
    const char* icon = "class_xpm";
    // Private is tested first, so it wins when both bits are set.
    if (qualifier & 0x4)
        icon = "class_private_xpm";
    else if (qualifier & 0x2)
        icon = "class_protected_xpm";
    setIcon(pixmap(QLatin1String(icon)));
}

QStringList QZStAClassTag::stubbableFiles()
{
    QStringList out = QZStTestedTag::stubbableFiles();
    out.removeAll(absolutePath());
    QZStFile* f = file();
    if (!f)
        return out;
    // The sources and headers that belong to the class's own file are left out as well, not only
    // the file the tag stands in.
    for (const QStringList& related : {f->sourceFiles(), f->headerFiles()})
        for (const QString& path : related)
            out.removeAll(path);
    return out;
}

bool QZStAClassTag::isTestable()
{
    QZStFile* f = file();
    // An exact comparison, not a bit test. A class without a file object counts as testable.
    return !(f && f->qualifier() == 0x10000);
}
