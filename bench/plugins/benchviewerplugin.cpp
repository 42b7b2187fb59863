// The viewer module of the registry benchmark, named after its file.

#include "benchmodulename.h"
#include "qzstplugininformationdefaults.h"
#include "qzstviewerplugin.h"

#include <QDate>
#include <QtPlugin>

// Answers the registry's questions about a viewer while opening nothing: both forms of create()
// return null, and the initialize and connect calls have empty bodies. The feature name and the
// plug-in name both come from the module's own file name, so copies of the module under different
// file names offer different features.
class BenchViewerPlugin : public QZStPluginInformationDefaults<QZStViewerPlugin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
public:
    QString name() const override { return benchModuleName(); }
    void initialize(QUnknownInterface*, QZRes*) override {}
    QStringList accept() override { return {QStringLiteral("*.zrd")}; }
    QStringList filters() override { return {}; }
    QZStViewerWindow* create(QStringList&, QWidget*, const char*) override { return nullptr; }
    QZStViewerWindow* create(QStringList&, bool, QWidget*, const char*) override { return nullptr; }
    void connectAccepted(QObject*, const char*) override {}
    void connectRejected(QObject*, const char*) override {}
    QString pluginName() const override { return benchModuleName(); }
};

#include "benchviewerplugin.moc"
