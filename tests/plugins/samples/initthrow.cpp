// A test-node module offering the kind "initthrow" and the tag "throwtag", whose initialize()
// throws a std::runtime_error.

#include "qzstplaintestnodeplugin.h"

#include <QtPlugin>

#include <stdexcept>

class InitThrowPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID FILE "gravik/gravikplugin.json")
public:
    void initialize() override { throw std::runtime_error("the sample node kind throws"); }
    QStringList nodeList() override { return {QStringLiteral("initthrow")}; }
    QStringList tagList() override { return {QStringLiteral("throwtag")}; }
};

#include "initthrow.moc"
