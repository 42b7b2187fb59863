/*
 * Supplies a container test node that is written to XML and read back, together with the static
 * plug-in that makes it by name or from its element. The element constructor reads what write()
 * produces: the base class takes <node>, then initChildren() fills in the content of <children>.
 * QT_STATICPLUGIN has to be defined before QtPlugin is included, because it selects the static
 * form of the plug-in export in the moc code included at the end.
 */
#define QT_STATICPLUGIN

#include "qzsttestbox.h"

#include "qzstplaintestnodeplugin.h"

#include <QDomElement>
#include <QTextStream>
#include <QtPlugin>

int QZStTestBox::instances = 0;

QZStTestBox::QZStTestBox(const QString& name, QZStData* parent, QZStData* after) : QZStTestNode(name, parent, after)
{
    ++instances;
}

QZStTestBox::QZStTestBox(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStTestNode(element.firstChildElement(QStringLiteral("node")), version, parent, after)
{
    // Neither constructor delegates to the other, so both count; the destructor's decrement relies
    // on that.
    ++instances;
    initChildren(element.firstChildElement(QStringLiteral("children")), version, {QStringLiteral("QZStData")});
}

QZStTestBox::~QZStTestBox()
{
    --instances;
}

bool QZStTestBox::acceptDrop(QZStData* data) const
{
    // A null object is refused even while accepting is true.
    return accepting && data;
}

void QZStTestBox::write(QTextStream& stream, int indent)
{
    // The qualified call picks the base version; a plain write() would dispatch back here and
    // recurse without end. <children> is written even for an empty box.
    writeTestElement(this, stream, indent, QStringLiteral("box"),
                     [this](QTextStream& s, int level) { QZStTestNode::write(s, level); });
}

class QZStTestBoxPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID)
public:
    QStringList nodeList() override { return {QStringLiteral("box")}; }
    QZStData* nodeTest(const QString&, const QString& name, QZStData* parent, QZStData* after) override
    {
        return new QZStTestBox(name, parent, after);
    }
    QZStData* nodeTest(const QString&, const QDomElement& element, int version, QZStData* parent,
                       QZStData* after) override
    {
        // Checked before construction, since the constructor hands this child straight to the base
        // class.
        if (element.firstChildElement(QStringLiteral("node")).isNull())
            return nullptr;
        return new QZStTestBox(element, version, parent, after);
    }
};

#include "qzsttestbox.moc"
