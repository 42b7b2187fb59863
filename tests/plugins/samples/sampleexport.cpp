// An export module: the sample actions (sampleaction.h) started with doExport().

#include "qzstexportplugin.h"
#include "sampleaction.h"

#include <QtPlugin>

class SampleExportPlugin : public SampleAction<QZStExportPlugin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_EXPORT_IID FILE "gravik/gravikplugin.json")
public:
    void doExport(const QString& key, QUnknownInterface*, QWidget* parent) override { leave(key, parent); }
};

#include "sampleexport.moc"
