// A test-node module whose metadata names Gravik 0.9: the registry must refuse it before it is
// instantiated, and its root aborts the process if it ever is.

#include "qzstplaintestnodeplugin.h"

#include <QtPlugin>

#include <cstdlib>

class OldVersionPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID FILE "oldversion.json")
public:
    OldVersionPlugin() { std::abort(); }
    QStringList nodeList() override { return {QStringLiteral("oldversion")}; }
};

#include "oldversion.moc"
