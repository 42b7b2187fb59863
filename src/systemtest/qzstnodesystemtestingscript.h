#ifndef QZSTNODESYSTEMTESTINGSCRIPT_H
#define QZSTNODESYSTEMTESTINGSCRIPT_H

#include "gravik_export.h"
#include "qzstnodetestscript.h"

// The node of a system-testing script.
class GRAVIK_EXPORT QZStNodeSystemTestingScript : public QZStNodeTestScript
{
    Q_OBJECT
public:
    QZStNodeSystemTestingScript(QZStFile* file, QZStData* parent, QZStData* after);
    // Read from its <systemtesting_script> element, which wraps the element of its base.
    QZStNodeSystemTestingScript(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    void write(QTextStream& stream, int indent) override;
};

#endif
