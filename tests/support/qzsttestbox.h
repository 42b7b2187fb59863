#ifndef QZSTTESTBOX_H
#define QZSTTESTBOX_H

#include "qzsttestnode.h"

#include <QObject>

// A test node that holds other objects and is read back from its own element:
//     <box> <node>...</node> <children> child elements </children> </box>
// The factory makes it through the static plug-in QZStTestBoxPlugin (feature "node:box"), which
// a test links in with Q_IMPORT_PLUGIN(QZStTestBoxPlugin). It accepts every drop unless told not to.
class QZStTestBox : public QZStTestNode
{
    Q_OBJECT
public:
    QZStTestBox(const QString& name, QZStData* parent, QZStData* after = nullptr);
    QZStTestBox(const QDomElement& element, int version, QZStData* parent, QZStData* after = nullptr);

    ~QZStTestBox() override;

    bool accepting = true;
    // Boxes alive now.
    static int instances;

    bool acceptDrop(QZStData* data) const override;
    void write(QTextStream& stream, int indent) override;
};

#endif
