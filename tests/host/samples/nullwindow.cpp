// A report-viewer module "NullWindow" that accepts every file and makes no window.

#include "qzstviewerplugin.h"
#include "sampleinformation.h"

#include <QtPlugin>

// The patterns from accept() and filters() match any file name, yet both create() overloads return
// null, so a caller must test the result before using the window. Initialisation and the two
// connect calls do nothing and keep none of their arguments.
class NullWindowPlugin : public SampleInformation<QZStViewerPlugin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
public:
    QString name() const override { return QStringLiteral("NullWindow"); }
    void initialize(QUnknownInterface*, QZRes*) override {}
    QStringList accept() override { return {QStringLiteral("*")}; }
    QStringList filters() override { return {QStringLiteral("Everything (*)")}; }
    QZStViewerWindow* create(QStringList&, QWidget*, const char*) override { return nullptr; }
    QZStViewerWindow* create(QStringList&, bool, QWidget*, const char*) override { return nullptr; }
    void connectAccepted(QObject*, const char*) override {}
    void connectRejected(QObject*, const char*) override {}
};

#include "nullwindow.moc"
