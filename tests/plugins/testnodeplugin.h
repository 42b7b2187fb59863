#ifndef TESTNODEPLUGIN_H
#define TESTNODEPLUGIN_H

// Object kinds of the test plug-ins: a step node <step> holding its <data> and, in <children>,
// the objects below it; and a tag <mark> holding its <data>.

#include "qzstdata.h"
#include "qzsttestnode.h"

#include <QDomElement>
#include <QTextStream>
#include <QVariant>

class PluginData : public QZStTestData
{
    Q_OBJECT
public:
    using QZStTestData::QZStTestData;
    int versionRead = -1;
};

class StepNode : public PluginData
{
    Q_OBJECT
public:
    StepNode(const QString& name, QZStData* parent, QZStData* after) : PluginData(name, QPixmap(), parent, after) {}
    StepNode(const QDomElement& element, int version, QZStData* parent, QZStData* after)
        : PluginData(element.firstChildElement(), version, parent, after)
    {
        versionRead = version;
        initChildren(element.firstChildElement(QStringLiteral("children")), version, {QStringLiteral("StepNode")});
    }

    void write(QTextStream& stream, int indent) override
    {
        writeTestElement(
            this, stream, indent, tag(), [this](QTextStream& s, int level) { QZStData::write(s, level); }, false);
    }

    QString tag() const { return property("elementName").toString(); }
};

class MarkTag : public PluginData
{
    Q_OBJECT
public:
    MarkTag(const QDomElement& element, int version, QZStData* parent, QZStData* after)
        : PluginData(element.firstChildElement(), version, parent, after)
    {
        versionRead = version;
    }
};

#endif
