// A test-node module linked against a library that the loader cannot find.

#include "qzstplaintestnodeplugin.h"

#include <QtPlugin>

int missingDependencyAnswer();

class MissingDepPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID FILE "gravik/gravikplugin.json")
public:
    QStringList nodeList() override { return {QStringLiteral("missing%1").arg(missingDependencyAnswer())}; }
};

#include "missingdep.moc"
