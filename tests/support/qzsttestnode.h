#ifndef QZSTTESTNODE_H
#define QZSTTESTNODE_H

#include "qzstnode.h"

#include <QTextStream>

// The menus and actions every project object must have, all empty: the base of test objects.
template <class Base>
class QZStQuiet : public Base
{
public:
    using Base::Base;

    QMenu* popupMenu(QWidget*) override { return nullptr; }
    QMenu* addChildPopupMenu(QWidget*) override { return nullptr; }
    QMenu* addNextPopupMenu(QWidget*) override { return nullptr; }
    QMenu* viewPopupMenu(QWidget*) override { return nullptr; }
    void localActionMenuItems(QMenu*) override {}
    QStringList vcsItems() override { return QStringList(); }
    void doubleClickAction() override {}
};

// Writes `object` as <tag>: first what `writeOwn(stream, indent + 1)` writes, then its children
// inside <children>, which is left out when there are none and `emptyChildren` is false.
template <class WriteOwn>
void writeTestElement(QZStData* object, QTextStream& stream, int indent, const QString& tag, WriteOwn writeOwn,
                      bool emptyChildren = true)
{
    QZStData::indentXML(stream, indent);
    stream << "<" << tag << ">\n";
    writeOwn(stream, indent + 1);
    if (emptyChildren || object->firstChild()) {
        QZStData::indentXML(stream, indent + 1);
        stream << "<children>\n";
        for (QZStData* c = object->firstChild(); c; c = c->nextSibling())
            c->write(stream, indent + 2);
        QZStData::indentXML(stream, indent + 1);
        stream << "</children>\n";
    }
    QZStData::indentXML(stream, indent);
    stream << "</" << tag << ">\n";
}

// The least concrete project object that is no node.
using QZStTestData = QZStQuiet<QZStData>;

// The least concrete node: no menus, nothing on a double click.
class QZStTestNode : public QZStQuiet<QZStNode>
{
public:
    QZStTestNode(const QString& name, QZStData* parent, QZStData* after = nullptr)
        : QZStQuiet<QZStNode>(name, QPixmap(), parent, after)
    {
    }
    QZStTestNode(const QDomElement& e, int version, QZStData* parent, QZStData* after = nullptr)
        : QZStQuiet<QZStNode>(e, version, parent, after)
    {
    }
    QZStTestNode(QZRes* res, QZStData* parent, QZStData* after = nullptr) : QZStQuiet<QZStNode>(res, parent, after) {}

    using QZStNode::moveDown;
    using QZStNode::moveUp;
};

#endif
