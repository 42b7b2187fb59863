/*
 * Makes a test script node run "Source.pl" after its children and stores it under an element of
 * its own. The three constructors differ only in where the data comes from.
 */
#include "qzstnodejavatestingscript.h"

#include <QDomElement>
#include <QTextStream>

namespace {
const QString kSourceScript = QStringLiteral("Source.pl");
}

QZStNodeJavaTestingScript::QZStNodeJavaTestingScript(QZStFile* file, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(file, parent, after)
{
    setPerlScriptAfterChild(kSourceScript);
}

QZStNodeJavaTestingScript::QZStNodeJavaTestingScript(const QDomElement& element, int version, QZStData* parent,
                                                     QZStData* after)
    : QZStNodeTestScript(element.firstChildElement(), version, parent, after)
{
    init(element, version);
    // Every constructor sets the script itself, as there is no shared setup method.
    setPerlScriptAfterChild(kSourceScript);
}

QZStNodeJavaTestingScript::QZStNodeJavaTestingScript(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNodeTestScript(resource, parent, after)
{
    setPerlScriptAfterChild(kSourceScript);
}

void QZStNodeJavaTestingScript::init(const QDomElement& element, int)
{
    CHECK_TAG(element, "javatesting_script");
}

void QZStNodeJavaTestingScript::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<javatesting_script>\n";
    // The base element is written inside this one, which is why the XML constructor hands its base
    // the first child element.
    QZStNodeTestScript::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</javatesting_script>\n";
}

unsigned int QZStNodeJavaTestingScript::settingsMask() const
{
    return 0x4000;
}
