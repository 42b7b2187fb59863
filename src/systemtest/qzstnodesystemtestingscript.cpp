#include "qzstnodesystemtestingscript.h"

#include <QDomElement>
#include <QTextStream>

QZStNodeSystemTestingScript::QZStNodeSystemTestingScript(QZStFile* file, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(file, parent, after)
{
}

QZStNodeSystemTestingScript::QZStNodeSystemTestingScript(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(element.firstChildElement(), version, parent, after)
{
    CHECK_TAG(element, "systemtesting_script");
}

void QZStNodeSystemTestingScript::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<systemtesting_script>\n";
    QZStNodeTestScript::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</systemtesting_script>\n";
}
