#include "qzstnodetestscript.h"

#include <QDomElement>
#include <QTextStream>

QZStNodeTestScript::QZStNodeTestScript(QZStFile* file, QZStData* parent, QZStData* after)
    : QZStNodeFileRef(file, pixmap(QStringLiteral("testscript_xpm")), parent, after)
{
}

QZStNodeTestScript::QZStNodeTestScript(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeFileRef(element.firstChildElement(), version, parent, after)
{
    CHECK_TAG(element, "test_script");
}

void QZStNodeTestScript::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<test_script>\n";
    QZStNodeFileRef::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</test_script>\n";
}
