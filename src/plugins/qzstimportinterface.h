#ifndef QZSTIMPORTINTERFACE_H
#define QZSTIMPORTINTERFACE_H

#include "qfeaturelistinterface.h"

#include <QString>

class QWidget;

// The host's imports, which it lists and starts: the feature list names them, and `key` is
// always one of those names.
class GRAVIK_EXPORT QZStImportInterface : public QFeatureListInterface
{
public:
    virtual QString title(const QString& key) const = 0;
    virtual QString logo(const QString& key) const = 0;
    virtual QString description(const QString& key) const = 0;
    virtual void import(const QString& key, QUnknownInterface* iface, QWidget* parent) = 0;
};

#endif
