#ifndef QZSTPLUGINIDS_H
#define QZSTPLUGINIDS_H

#include <QString>
#include <QUuid>

// Interface ids of the plug-ins, in the brace form that QUuid::toString() gives. A plug-in names
// the id of its main interface in Q_PLUGIN_METADATA(IID ...).
#define QZST_REPORTVIEWER_IID "{f8d34efb-4c4c-40e0-b623-03c64d285a45}"
#define QZST_NODETEST_IID "{af18fd27-53f2-47d4-88e7-227ebee7db60}"
#define QZST_TAG_IID "{979efb3b-5bdc-48d7-a2a1-419f2e1bd111}"
#define QZST_CONFBLOCK_IID "{b8008297-c17e-4e04-b632-7befe214f547}"
#define QZST_CONFBLOCKENV_IID "{e39f59bf-e4ff-446b-b748-621d0b06998a}"

// Prefixes of the feature names in the registry, by interface.
#define QZST_NODE_FEATURE_PREFIX "node:"
#define QZST_TAG_FEATURE_PREFIX "tag:"
#define QZST_CONF_FEATURE_PREFIX "conf:"

#endif
