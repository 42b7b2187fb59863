// The test-node module of the registry benchmark: three node kinds named after its file.

#include "benchmodulename.h"
#include "qzstplaintestnodeplugin.h"

#include <QtPlugin>

class BenchNodePlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID FILE "gravik/gravikplugin.json")
public:
    QStringList nodeList() override
    {
        const QString stem = benchModuleName();
        return {stem + QStringLiteral("_a"), stem + QStringLiteral("_b"), stem + QStringLiteral("_c")};
    }
};

#include "benchnodeplugin.moc"
