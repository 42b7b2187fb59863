// A test-node module whose metadata names no Gravik version; its root aborts the process if it
// is ever instantiated.

#include "qzstplaintestnodeplugin.h"

#include <QtPlugin>

#include <cstdlib>

class NoVersionPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID)
public:
    NoVersionPlugin() { std::abort(); }
    QStringList nodeList() override { return {QStringLiteral("noversion")}; }
};

#include "noversion.moc"
