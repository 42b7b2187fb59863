#ifndef QZSTNODEPLUGINCENTER_H
#define QZSTNODEPLUGINCENTER_H

#include "gravik_export.h"
#include "qunknowninterface.h"

#include <QString>
#include <QStringList>
#include <QUuid>

// The registry through which the project model finds node kinds, tag kinds, configuration
// blocks and their environment writers. It is made, and its plug-ins loaded, at the first call
// of nodePluginCenter(), from the modules directly in the directories of the application's
// library paths (QGPluginManager), and never deleted. Every test-node plug-in is initialised
// then, once for each node kind it offers.
//
// Its four interfaces and their feature prefixes:
//     QZStTestNodeInterface          "node:"
//     QZStTagInterface               "tag:"
//     QZStConfigurationBlockInterface "conf:"
//     QZStConfigurationEnvInterface  "conf:"
// Names go in and out without the prefix.
class GRAVIK_EXPORT QZStNodePluginCenter
{
public:
    static QZStNodePluginCenter* nodePluginCenter();
    ~QZStNodePluginCenter();

    // The names offered for one of the four interfaces, in the order the modules offer them; an
    // empty list for any other id.
    QStringList featureList(const QUuid& id) const;

    // *iface becomes null, then the interface of that id of the module that offers the name,
    // with a reference for the caller to release. The result is QS_OK for the four ids, whether
    // a module answered or not, and QE_NOINTERFACE for any other id. A null iface gets
    // QE_NOINTERFACE and nothing is written.
    QRESULT queryComponentInterface(const QString& name, const QUuid& id, QUnknownInterface** iface);

    // The module that offers the name under the interface: its file, or "static plug-in
    // CLASS"; empty when none.
    QString library(const QString& name, const QUuid& id) const;

private:
    QZStNodePluginCenter();
    QZStNodePluginCenter(const QZStNodePluginCenter&) = delete;
    QZStNodePluginCenter& operator=(const QZStNodePluginCenter&) = delete;
};

#endif
