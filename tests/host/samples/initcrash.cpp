// A test-node module that loads and answers for its kind "initcrash", and raises SIGSEGV in
// initialize().

#include "qzstplaintestnodeplugin.h"

#include <QtPlugin>

#include <csignal>

class InitCrashPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID FILE "gravik/gravikplugin.json")
public:
    void initialize() override { std::raise(SIGSEGV); }
    QStringList nodeList() override { return {QStringLiteral("initcrash")}; }
};

#include "initcrash.moc"
