#ifndef QZSTTESTNODEINTERFACE_H
#define QZSTTESTNODEINTERFACE_H

#include "qfeaturelistinterface.h"

#include <QPixmap>
#include <QString>

class QDomElement;
class QZStData;

// The node kinds of a test-node plug-in ("node:" features). `key` is a kind name without its
// prefix. Both nodeTest forms make a node under `parent` behind `after` (first child when
// `after` is null) and return it, or null.
class GRAVIK_EXPORT QZStTestNodeInterface : public QFeatureListInterface
{
public:
    // Called once per node kind when the registry is created.
    virtual void initialize() = 0;
    // The kind's display name and icon.
    virtual QString name(const QString& key) = 0;
    virtual QPixmap pixmap(const QString& key) = 0;
    // A new node of the kind, named `name`.
    virtual QZStData* nodeTest(const QString& key, const QString& name, QZStData* parent, QZStData* after) = 0;
    // A node read from its project-file element.
    virtual QZStData* nodeTest(const QString& key, const QDomElement& element, int version, QZStData* parent,
                               QZStData* after) = 0;
    // The host's questions about adding a node of the kind as a child of, or next to, a node.
    virtual bool toAddChild(const QString& key, QZStData* node, QZStData* other) = 0;
    virtual bool toAddNext(const QString& key, QZStData* node, QZStData* other) = 0;
};

#endif
