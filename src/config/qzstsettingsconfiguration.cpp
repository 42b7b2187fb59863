/*
 * Copies a configuration for editing, while values it lacks are still looked up through the
 * original's node.
 */
#include "qzstsettingsconfiguration.h"

#include "qzstnode.h"

QZStSettingsConfiguration::QZStSettingsConfiguration(QZStConfiguration* source)
    : QZStConfiguration(source->name(), source->node()), _source(source)
{
    // The base constructor is given just name and node; this assignment brings the values.
    QZStConfiguration::operator=(*source);
}

QZPropertyStore* QZStSettingsConfiguration::inheritOf() const
{
    QZStConfiguration* source = _source.data();
    if (!source || !source->node())
        return nullptr;
    return source->node()->inheritConfiguration(source);
}
