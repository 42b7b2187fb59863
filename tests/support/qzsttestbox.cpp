#define QT_STATICPLUGIN

#include "qzsttestbox.h"

#include "qzstnodetestinterface.h"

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
    ++instances;
    initChildren(element.firstChildElement(QStringLiteral("children")), version, {QStringLiteral("QZStData")});
}

QZStTestBox::~QZStTestBox()
{
    --instances;
}

bool QZStTestBox::acceptDrop(QZStData* data) const
{
    return accepting && data;
}

void QZStTestBox::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<box>\n";
    QZStTestNode::write(stream, indent + 1);
    indentXML(stream, indent + 1);
    stream << "<children>\n";
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        c->write(stream, indent + 2);
    indentXML(stream, indent + 1);
    stream << "</children>\n";
    indentXML(stream, indent);
    stream << "</box>\n";
}

class QZStTestBoxPlugin : public QObject, public QZStNodeTestInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "{af18fd27-53f2-47d4-88e7-227ebee7db60}")
    Q_INTERFACES(QZStNodeTestInterface)
public:
    QStringList featureList() const override { return {QStringLiteral("node:box")}; }
    QString name(const QString& feature) override { return feature; }
    QZStData* nodeTest(const QString&, const QString& name, QZStData* parent, QZStData* after) override
    {
        return new QZStTestBox(name, parent, after);
    }
    QZStData* nodeTest(const QString&, const QDomElement& element, int version, QZStData* parent,
                       QZStData* after) override
    {
        if (element.firstChildElement(QStringLiteral("node")).isNull())
            return nullptr;
        return new QZStTestBox(element, version, parent, after);
    }
};

#include "qzsttestbox.moc"
