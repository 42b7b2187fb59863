// The static plug-in of the demo program: the node kind "step" (feature "node:step"), reached
// through the library's plug-in registry like any installed node kind.

#include "demostepnode.h"
#include "qzstnodetestinterface.h"

#include <QDomElement>
#include <QObject>
#include <QtPlugin>

class DemoStepPlugin : public QObject, public QZStNodeTestInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "{af18fd27-53f2-47d4-88e7-227ebee7db60}")
    Q_INTERFACES(QZStNodeTestInterface)
public:
    QStringList featureList() const override { return {QStringLiteral(QZST_NODE_FEATURE_PREFIX "step")}; }

    QString name(const QString& feature) override
    {
        return feature == DemoStepNode::elementName() ? QStringLiteral("Step") : QString();
    }

    QZStData* nodeTest(const QString& feature, const QString& name, QZStData* parent, QZStData* after) override
    {
        if (feature != DemoStepNode::elementName())
            return nullptr;
        return new DemoStepNode(name, parent, after);
    }

    QZStData* nodeTest(const QString& feature, const QDomElement& element, int version, QZStData* parent,
                       QZStData* after) override
    {
        if (feature != DemoStepNode::elementName() || element.tagName() != feature)
            return nullptr;
        return new DemoStepNode(element, version, parent, after);
    }
};

#include "demostepplugin.moc"
