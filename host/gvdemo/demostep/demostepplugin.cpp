// The static plug-in of the demo program: the node kind "step" (feature "node:step"), reached
// through the library's plug-in registry like any installed node kind.

#include "demostepnode.h"
#include "qzstdata.h"
#include "qzstplaintestnodeplugin.h"

#include <QDate>
#include <QDomElement>
#include <QtPlugin>

// Answers by key: for a key other than DemoStepNode::elementName() the result is an empty name, a
// null pixmap, a null node or false. The same string is the XML tag that the node writes, so
// changing it also changes which project files can be read.
class DemoStepPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID)
public:
    QStringList nodeList() override { return {DemoStepNode::elementName()}; }

    QString name(const QString& key) override
    {
        return key == DemoStepNode::elementName() ? QStringLiteral("Step") : QString();
    }

    QPixmap pixmap(const QString& key) override
    {
        // Both DemoStepNode constructors and pluginIcon() use this pixmap name as well; change
        // them together to keep the icons alike.
        return key == DemoStepNode::elementName() ? QZStData::pixmap(QStringLiteral("icon2_xpm")) : QPixmap();
    }

    QZStData* nodeTest(const QString& key, const QString& name, QZStData* parent, QZStData* after) override
    {
        if (key != DemoStepNode::elementName())
            return nullptr;
        return new DemoStepNode(name, parent, after);
    }

    QZStData* nodeTest(const QString& key, const QDomElement& element, int version, QZStData* parent,
                       QZStData* after) override
    {
        // Key and tag must both match: key "step" with a <group> element gives null. A <step> that
        // lacks its <group> still yields a node, which its constructor marks as not valid, so a
        // non-null result alone doesn't prove that the element was readable.
        if (key != DemoStepNode::elementName() || element.tagName() != key)
            return nullptr;
        return new DemoStepNode(element, version, parent, after);
    }

    // A step may stand under any container, and next to any node that has a parent.
    bool toAddChild(const QString& key, QZStData* node, QZStData*) override
    {
        // The test follows the class hierarchy, so a step, itself derived from the container, can
        // hold further steps. A null node gives false.
        return key == DemoStepNode::elementName() && node && node->inherits("QZStNodeContainer");
    }
    bool toAddNext(const QString& key, QZStData* node, QZStData*) override
    {
        return key == DemoStepNode::elementName() && node && node->parent();
    }

    QString pluginName() const override { return QStringLiteral("Demo Step"); }
    QString pluginIcon() const override { return QStringLiteral("icon2_xpm"); }
    QString pluginDescription() const override { return QStringLiteral("The step node of the demo program"); }
    QString pluginCompanyName() const override { return QStringLiteral("Gravik"); }
    QString pluginCompanyIcon() const override { return QString(); }
    QString pluginCompanyDescription() const override { return QString(); }
    QString pluginCopyRight() const override { return QString(); }
    QString pluginVersion() const override { return QStringLiteral("1.0"); }
    QDate pluginCreation() const override { return QDate(2024, 1, 1); }
};

#include "demostepplugin.moc"
