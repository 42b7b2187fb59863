#include "qzstatag.h"

#include "qzstfile.h"

#include <QDomElement>
#include <QTextStream>

QZStATag::QZStATag(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after)
    : QZStData(name, icon, parent, after)
{
    initGlobal();
}

QZStATag::QZStATag(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStData(element.firstChildElement(), version, parent, after)
{
    if (!hasIconFileName())
        _pixmap = pixmap(QStringLiteral("script_tag_xpm"));
    initGlobal();
    init(element, version);
}

void QZStATag::initGlobal()
{
    _renameable = false;
    _deletable = false;
}

void QZStATag::init(const QDomElement& element, int version)
{
    if (!CHECK_TAG(element, "tag"))
        return;
    const QDomElement line = element.firstChildElement(QStringLiteral("line"));
    if (!line.isNull())
        _line = xmlValueToInt(line.text());
    const QDomElement qualifier = element.firstChildElement(QStringLiteral("qualifier"));
    if (!qualifier.isNull())
        _qualifier = xmlValueToInt(qualifier.text());
    const QDomElement signature = element.firstChildElement(QStringLiteral("signature"));
    if (!signature.isNull())
        _signature = xmlValueToString(signature.text());
    const QDomElement children = element.firstChildElement(QStringLiteral("tag_child"));
    if (!children.isNull())
        initChildren(children, version, QStringList{QStringLiteral("QZStATag")});
}

void QZStATag::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<tag>\n";
    QZStData::write(stream, indent + 1);
    writeTagFields(stream, indent + 1);
    indentXML(stream, indent + 1);
    stream << "<tag_child>\n";
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        c->write(stream, indent + 2);
    indentXML(stream, indent + 1);
    stream << "</tag_child>\n";
    indentXML(stream, indent);
    stream << "</tag>\n";
}

void QZStATag::writeTagFields(QTextStream& stream, int level)
{
    toStream(stream, "filepath", stringToXMLValue(absolutePath()), level);
    toStream(stream, "line", intToXMLValue(_line), level);
    toStream(stream, "qualifier", intToXMLValue(_qualifier), level);
    toStream(stream, "signature", stringToXMLValue(_signature), level);
}

QString QZStATag::fileKey() const
{
    for (QZStData* d = parent(); d; d = d->parent())
        if (auto* file = qobject_cast<QZStFile*>(d))
            return file->fileKey();
    return QString();
}

QString QZStATag::absolutePath()
{
    const QString key = fileKey();
    return key.isEmpty() ? QString() : determineAbsolutePathFile(key);
}

QMenu* QZStATag::popupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStATag::addChildPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStATag::addNextPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStATag::viewPopupMenu(QWidget*)
{
    return nullptr;
}

void QZStATag::localActionMenuItems(QMenu*) {}

QStringList QZStATag::vcsItems()
{
    return QStringList();
}

void QZStATag::doubleClickAction() {}
