#include "qzstnodeunittestingscript.h"

#include <QDomElement>
#include <QTextStream>

QZStNodeUnitTestingScript::QZStNodeUnitTestingScript(QZStFile* file, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(file, parent, after)
{
}

QZStNodeUnitTestingScript::QZStNodeUnitTestingScript(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(element.firstChildElement(), version, parent, after)
{
    CHECK_TAG(element, "unittesting_script");
}

void QZStNodeUnitTestingScript::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<unittesting_script>\n";
    QZStNodeTestScript::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</unittesting_script>\n";
}
