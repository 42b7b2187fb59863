// A node and tag plug-in for the tests: "node:step", "node:cached" and "node:dual" make step
// nodes, "tag:mark" makes marks. Built as a static plug-in into the factory test and as a
// shared plug-in for the registry test.

#include "qzstnodetestinterface.h"
#include "qzsttaginterface.h"
#include "testnodeplugin.h"

#include <QObject>
#include <QtPlugin>

class TestNodePlugin : public QObject, public QZStNodeTestInterface, public QZStTagInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "{af18fd27-53f2-47d4-88e7-227ebee7db60}")
    Q_INTERFACES(QZStNodeTestInterface QZStTagInterface)
public:
    QStringList featureList() const override
    {
        return {QStringLiteral("node:step"), QStringLiteral("tag:mark"), QStringLiteral("node:cached"),
                QStringLiteral("node:"), QStringLiteral("node:dual"), QStringLiteral("node:step"),
                QStringLiteral("other:x")};
    }

    QString name(const QString& feature) override { return feature == QLatin1String("step") ? "Step" : feature; }

    QZStData* nodeTest(const QString& feature, const QString& name, QZStData* parent, QZStData* after) override
    {
        auto* node = new StepNode(name, parent, after);
        node->setProperty("elementName", feature);
        return node;
    }

    QZStData* nodeTest(const QString& feature, const QDomElement& element, int version, QZStData* parent,
                       QZStData* after) override
    {
        if (element.firstChildElement().tagName() != QLatin1String("data"))
            return nullptr;
        auto* node = new StepNode(element, version, parent, after);
        node->setProperty("elementName", feature);
        return node;
    }

    QZStData* nodeTag(const QString& feature, const QDomElement& element, int version, QZStData* parent,
                      QZStData* after) override
    {
        Q_UNUSED(feature);
        return new MarkTag(element, version, parent, after);
    }
};

#include "testnodeplugin.moc"
