#ifndef DEMOSTEPNODE_H
#define DEMOSTEPNODE_H

#include "qzstnodecontainer.h"

class QDomElement;

// The step of the demo program: a container node that runs the installation's "Step.pl" as its
// own script after its children. It is not executable, so its build ends with its script and it
// stops on a failed or stopped child like a plain node. Its element <step> holds the
// container's <group> element.
//
// A step must be built when the container says so, or when its last run recorded no output
// file for the current configuration or one of the recorded files is gone.
class DemoStepNode : public QZStNodeContainer
{
    Q_OBJECT
public:
    DemoStepNode(const QString& name, QZStData* parent, QZStData* after);
    DemoStepNode(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    static QString elementName() { return QStringLiteral("step"); }

    void write(QTextStream& stream, int indent) override;
    bool isNodeExecutable() override { return false; }
    bool mustRebuilt() override;
    // The container's kinds, and other steps.
    bool acceptDrop(QZStData* item) const override;

private:
    static QDomElement groupElement(const QDomElement& step, bool* ok);
    bool ownFilesPresent();
};

#endif
