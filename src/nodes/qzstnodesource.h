#ifndef QZSTNODESOURCE_H
#define QZSTNODESOURCE_H

#include "gravik_export.h"
#include "qzstnodefileref.h"

// The node of a source file: instrumented (mode 0) or integrated as it is (mode 1).
class GRAVIK_EXPORT QZStNodeSource : public QZStNodeFileRef
{
    Q_OBJECT
public:
    enum Mode { Instrumented = 0, Integrated = 1 };

    QZStNodeSource(QZStFile* file, QZStData* parent, QZStData* after);
    // Read from its <source> element: the <file_ref> element, then the mode.
    QZStNodeSource(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    Mode mode() const { return _mode; }
    void setMode(QZStNodeSource::Mode mode) { _mode = mode; }

    void write(QTextStream& stream, int indent) override;

private:
    Mode _mode = Instrumented;
};

#endif
