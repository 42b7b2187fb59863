#ifndef QZSTNODEUNITTESTINGSCRIPT_H
#define QZSTNODEUNITTESTINGSCRIPT_H

#include "gravik_export.h"
#include "qzstnodetestscript.h"

// The node of a component-testing script for C or Ada (a ".zut" file).
class GRAVIK_EXPORT QZStNodeUnitTestingScript : public QZStNodeTestScript
{
    Q_OBJECT
public:
    QZStNodeUnitTestingScript(QZStFile* file, QZStData* parent, QZStData* after);
    // Read from its <unittesting_script> element, which wraps the element of its base.
    QZStNodeUnitTestingScript(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    void write(QTextStream& stream, int indent) override;
};

#endif
