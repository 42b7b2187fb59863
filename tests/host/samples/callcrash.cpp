// An activity module that loads and answers well, and whose action "crash" raises SIGSEGV in
// start().

#include "qzstactivityplugin.h"
#include "sampleaction.h"

#include <QtPlugin>

#include <csignal>

class CallCrashPlugin : public SampleAction<QZStActivityPlugin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_ACTIVITY_IID FILE "gravik/gravikplugin.json")
public:
    QStringList featureList() const override { return {QStringLiteral("crash")}; }
    void start(const QString&, QUnknownInterface*, QWidget*) override { std::raise(SIGSEGV); }
};

#include "callcrash.moc"
