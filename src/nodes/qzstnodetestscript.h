#ifndef QZSTNODETESTSCRIPT_H
#define QZSTNODETESTSCRIPT_H

#include "gravik_export.h"
#include "qzstnodefileref.h"

// The node of a test script of the project.
class GRAVIK_EXPORT QZStNodeTestScript : public QZStNodeFileRef
{
    Q_OBJECT
public:
    QZStNodeTestScript(QZStFile* file, QZStData* parent, QZStData* after);
    // Read from its <test_script> element, which wraps the element of its base.
    QZStNodeTestScript(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    void write(QTextStream& stream, int indent) override;
};

#endif
