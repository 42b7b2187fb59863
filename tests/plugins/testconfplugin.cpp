// A configuration-block plug-in for the factory test: blocks "coverage" and "dual". Linked into
// the test as a static plug-in.

#include "qzstplaintestnodeplugin.h"

#include <QtPlugin>

class TestConfPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID)
public:
    QStringList configurationList() override { return {QStringLiteral("coverage"), QStringLiteral("dual")}; }
};

#include "testconfplugin.moc"
