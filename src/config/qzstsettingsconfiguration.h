#ifndef QZSTSETTINGSCONFIGURATION_H
#define QZSTSETTINGSCONFIGURATION_H

#include "gravik_export.h"
#include "qzstconfiguration.h"

#include <QPointer>

// A working copy of a node's configuration, edited in the settings dialog. It reads what it
// does not set where its source reads it (the parent node's configuration of the same name, up
// to the project's root configuration); once the source is gone it shows its own values only.
class GRAVIK_EXPORT QZStSettingsConfiguration : public QZStConfiguration
{
public:
    // A copy of `source`'s local values, its name included; belongs to `source`'s node.
    explicit QZStSettingsConfiguration(QZStConfiguration* source);

    QZPropertyStore* inheritOf() const override;
    QZStConfiguration* source() const { return _source.data(); }

private:
    QPointer<QZStConfiguration> _source;
};

#endif
