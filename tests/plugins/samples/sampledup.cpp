// A second test-node module: node kinds "sampleA" (which samplenode offers too) and "sampleC",
// and a configuration block with an empty name (the feature "conf:" alone). It says
// "sampledup: initialize()" on each initialize().

#include "qzstplaintestnodeplugin.h"

#include <QtPlugin>

class SampleDupPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID FILE "gravik/gravikplugin.json")
public:
    void initialize() override { qInfo("sampledup: initialize()"); }
    QStringList nodeList() override { return {QStringLiteral("sampleA"), QStringLiteral("sampleC")}; }
    QStringList configurationList() override { return {QString()}; }
};

#include "sampledup.moc"
