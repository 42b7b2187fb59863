#ifndef QZSTACTIVITYINTERFACE_H
#define QZSTACTIVITYINTERFACE_H

#include "qfeaturelistinterface.h"

#include <QString>

class QWidget;

// The host's activities, guided pieces of work that it lists and starts: the feature list
// names them, and `key` is always one of those names.
class GRAVIK_EXPORT QZStActivityInterface : public QFeatureListInterface
{
public:
    virtual QString title(const QString& key) const = 0;
    virtual QString logo(const QString& key) const = 0;
    virtual QString description(const QString& key) const = 0;
    virtual void start(const QString& key, QUnknownInterface* iface, QWidget* parent) = 0;
};

#endif
