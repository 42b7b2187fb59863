// A node and tag plug-in for the factory test: node kinds "step", "cached" and "dual" make step
// nodes, tag kind "mark" makes marks. Linked into the test as a static plug-in.

#include "qzstplaintestnodeplugin.h"
#include "testnodeplugin.h"

#include <QtPlugin>

class TestNodePlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID)
public:
    QStringList nodeList() override
    {
        return {QStringLiteral("step"), QStringLiteral("cached"), QStringLiteral("dual")};
    }
    QStringList tagList() override { return {QStringLiteral("mark")}; }

    QString name(const QString& key) override { return key == QLatin1String("step") ? "Step" : key; }

    QZStData* nodeTest(const QString& key, const QString& name, QZStData* parent, QZStData* after) override
    {
        auto* node = new StepNode(name, parent, after);
        node->setProperty("elementName", key);
        return node;
    }

    QZStData* nodeTest(const QString& key, const QDomElement& element, int version, QZStData* parent,
                       QZStData* after) override
    {
        if (element.firstChildElement().tagName() != QLatin1String("data"))
            return nullptr;
        auto* node = new StepNode(element, version, parent, after);
        node->setProperty("elementName", key);
        return node;
    }

    using QZStPlainTestNodePlugin::nodeTag;
    QZStData* nodeTag(const QString&, const QDomElement& element, int version, QZStData* parent,
                      QZStData* after) override
    {
        return new MarkTag(element, version, parent, after);
    }
};

#include "testnodeplugin.moc"
