// The module of the node kind "marker_scan" (feature "node:marker_scan"). It derives from the
// plug-in base with the default answers and overrides what the kind uses.

#include "markerscannode.h"

#include <gravik/qzstplaintestnodeplugin.h>
#include <gravik/version.h>

#include <QDomElement>
#include <QtPlugin>

class MarkerScanPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID FILE "gravik/gravikplugin.json")
public:
    QStringList nodeList() override { return {MarkerScanNode::elementName()}; }
    QString name(const QString&) override { return QStringLiteral("Marker Scan"); }
    QPixmap pixmap(const QString&) override { return QZStData::pixmap(QStringLiteral("icon2_xpm")); }

    QZStData* nodeTest(const QString& key, const QString& name, QZStData* parent, QZStData* after) override
    {
        return key == MarkerScanNode::elementName() ? new MarkerScanNode(name, parent, after) : nullptr;
    }
    QZStData* nodeTest(const QString& key, const QDomElement& element, int version, QZStData* parent,
                       QZStData* after) override
    {
        if (key != MarkerScanNode::elementName() || element.tagName() != key)
            return nullptr;
        return new MarkerScanNode(element, version, parent, after);
    }

    // A scan may stand in any container, and next to any node that has a parent.
    bool toAddChild(const QString&, QZStData* node, QZStData*) override
    {
        return node && node->inherits("QZStNodeContainer");
    }
    bool toAddNext(const QString&, QZStData* node, QZStData*) override { return node && node->parent(); }

    QString pluginName() const override { return QStringLiteral("Marker Scan"); }
    QString pluginDescription() const override { return QStringLiteral("Lists TODO, FIXME and XXX in the sources"); }
    QString pluginVersion() const override { return QStringLiteral(GRAVIK_VERSION_STR); }
};

#include "markerscanplugin.moc"
