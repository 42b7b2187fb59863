#ifndef QZSTNODEJAVATESTINGSCRIPT_H
#define QZSTNODEJAVATESTINGSCRIPT_H

#include "gravik_export.h"
#include "qzstnodetestscript.h"

// A Java test class below a Java-testing node: a test script that is compiled like a source
// ("Source.pl") and shows the settings of a source node.
class GRAVIK_EXPORT QZStNodeJavaTestingScript : public QZStNodeTestScript
{
    Q_OBJECT
public:
    QZStNodeJavaTestingScript(QZStFile* file, QZStData* parent, QZStData* after);
    // Read from its <javatesting_script> element, which wraps the <test_script> element.
    QZStNodeJavaTestingScript(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeJavaTestingScript(QZRes* resource, QZStData* parent, QZStData* after);

    void init(const QDomElement& element, int version);
    void write(QTextStream& stream, int indent) override;
    unsigned int settingsMask() const override;
};

#endif
