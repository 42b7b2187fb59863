#ifndef QZSTNODESOURCE_H
#define QZSTNODESOURCE_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzstnodefileref.h"

#include <cstddef>

// The node of a source file that the build compiles with "Source.pl": instrumented (the
// runtime-analysis tools insert their code into it) or integrated as it is. It may hold
// external-command nodes, which run before its script.
class GRAVIK_EXPORT QZStNodeSource : public QZStNodeFileRef
{
    Q_OBJECT
public:
    enum Mode { Instrumented = 0, Integrated = 1 };

    QZStNodeSource(QZStFile* file, QZStData* parent, QZStData* after);
    // A node without a file entry (and without a key).
    QZStNodeSource(std::nullptr_t, QZStData* parent, QZStData* after)
        : QZStNodeSource(static_cast<QZStFile*>(nullptr), parent, after)
    {
    }
    // Read from its <source> element: the <nodefile_ref> element, then "integrated" as the
    // second child element, then the external commands of <source_child>.
    QZStNodeSource(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    // Read from a legacy resource-format project: the key, then the boolean "integrated".
    QZStNodeSource(QZRes* resource, QZStData* parent, QZStData* after);

    void init(const QDomElement& element, int version);
    void init(QZRes* resource);

    Mode mode() const { return Mode(_mode.value()); }
    // Stores the mode; the icon follows for the two known modes.
    void setMode(QZStNodeSource::Mode mode);
    bool integratedSource() const { return _mode.value() == Integrated; }

    QZPropertyGroup* propertyGroup() override;
    void write(QTextStream& stream, int indent) override;
    // The common lines, "$CODE_INSERTION" and, under a node holding test scripts or directly
    // under an object-testing node, "@OTIFILES" with their object-information files.
    void generateEnv(QTextStream& stream) override;
    unsigned int settingsMask() const override;
    bool mustRebuilt() override;

public slots:
    void propertyModified(QZProperty* property) override;
    void setCurrentConfiguration(const QString& name) override;

private:
    QZStAttribute<int> _mode;

    void initGlobal();
};

#endif
