// An activity module: the sample actions (sampleaction.h) started with start().

#include "qzstactivityplugin.h"
#include "sampleaction.h"

#include <QtPlugin>

class SampleActivityPlugin : public SampleAction<QZStActivityPlugin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_ACTIVITY_IID FILE "gravik/gravikplugin.json")
public:
    void start(const QString& key, QUnknownInterface*, QWidget* parent) override { leave(key, parent); }
};

#include "sampleactivity.moc"
