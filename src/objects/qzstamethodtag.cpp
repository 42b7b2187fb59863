/*
 * Ties a member function to its class through a stored qualified name. The constructors set that
 * name, write() saves it as complete_name and init() restores it. classPrefix() cuts the name back
 * to its scope, which ofClass() looks up when no class stands above the tag. isDirectlyTestable()
 * then joins the access bits of the declaration with the answer of that class.
 */
#include "qzstamethodtag.h"

#include "qzlogging.h"
#include "qzstaclasstag.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"

#include <QDomElement>
#include <QTextStream>

QZStAMethodTag::QZStAMethodTag(const QString& name, const QString& completeName, const QString& fileName,
                               int line, QZStData* parent, QZStData* after)
    : QZStAFunctionTag(name, fileName, line, parent, after)
{
    initGlobal();
    // separator() reads the language from the file above the tag, so the base constructor must
    // have placed the tag under its parent first. In a C++ file, scope "ns::K" and name "run" are
    // stored as "ns::K::run".
    setQualifiedName(completeName + separator() + name);
}

QZStAMethodTag::QZStAMethodTag(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStAFunctionTag(element.firstChildElement(), version, parent, after)
{
    initGlobal();
    init(element, version);
}

QZStAMethodTag::QZStAMethodTag(QZRes* node, const QString& qualifiedName, QZStData* parent, QZStData* after)
    : QZStAFunctionTag(node, parent, after)
{
    initGlobal();
    const int cut = qualifiedName.lastIndexOf(separator());
    setQualifiedName(cut < 0 ? qualifiedName : qualifiedName.left(cut));
}

QZStAMethodTag::~QZStAMethodTag() = default;

QString QZStAMethodTag::separator() const
{
    return language() == 8 ? QStringLiteral(".") : QStringLiteral("::");
}

void QZStAMethodTag::initGlobal()
{
    // Private is tested first, so a qualifier of 0x6 gets the private icon. With neither bit set,
    // the icon stays as it was.
    if (_qualifier & 0x4)
        setIcon(pixmap(QStringLiteral("method_private_xpm")));
    else if (_qualifier & 0x2)
        setIcon(pixmap(QStringLiteral("method_protected_xpm")));
}

void QZStAMethodTag::init(const QDomElement& element, int version)
{
    Q_UNUSED(version);
    if (!CHECK_TAG(element, "method"))
        return;
    const QDomElement name = element.firstChildElement(QStringLiteral("complete_name"));
    if (CHECK_TAG(name, "complete_name"))
        setQualifiedName(xmlValueToString(name.text()));
}

void QZStAMethodTag::setQualifier(int qualifier)
{
    // The base stores the bits first because initGlobal() picks the icon from _qualifier.
    QZStAFunctionTag::setQualifier(qualifier);
    initGlobal();
}

QString QZStAMethodTag::classPrefix() const
{
    // For "ns::K::run" in C++ the cut falls at the last "::" and gives "ns::K".
    const QString q = qualifiedName();
    const int cut = q.lastIndexOf(separator());
    return cut < 0 ? QString() : q.left(cut);
}

QZStAClassTag* QZStAMethodTag::ofClass()
{
    if (QZStData* c = parentOfClass("QZStAClassTag"))
        return static_cast<QZStAClassTag*>(c);
    QZStProject* p = project();
    QZStRootFolder* root = p ? p->rootFolder() : nullptr;
    if (!root)
        return nullptr;
    const QList<QZStData*> classes = root->childrenOfClass("QZStAClassTag", true);
    const QString prefix = classPrefix();
    qCDebug(gravikObjectsLog, "QZStAMethodTag::ofClass classePrefix() = %s", qPrintable(prefix));
    for (QZStData* c : classes) {
        qCDebug(gravikObjectsLog, "QZStAMethodTag::ofClass dataList.at(i)->name() = %s", qPrintable(c->name()));
        if (c->name() == prefix)
            return static_cast<QZStAClassTag*>(c);
    }
    return nullptr;
}

void QZStAMethodTag::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<method>\n";
    QZStAFunctionTag::write(stream, indent + 1);
    toStream(stream, "complete_name", stringToXMLValue(qualifiedName()), indent + 1);
    indentXML(stream, indent);
    stream << "</method>\n";
}

bool QZStAMethodTag::isDirectlyTestable()
{
    bool own;
    // A declaration judges itself by its own bits: 0x81 passes, 0xA1 fails on 0x20. A body defers
    // to its declaration and falls back on its own bits when none is found.
    if (_qualifier & 0x80) {
        own = (_qualifier & 0x1) && !(_qualifier & 0x20);
    } else if (QZStATag* d = declaration()) {
        own = d->isDirectlyTestable();
    } else {
        own = (_qualifier & 0x1) && !(_qualifier & 0x20);
    }
    QZStAClassTag* c = ofClass();
    return c && own && c->isDirectlyTestable();
}
