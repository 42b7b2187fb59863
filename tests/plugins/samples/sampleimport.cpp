// An import module: the sample actions (sampleaction.h) started with import().

#include "qzstimportplugin.h"
#include "sampleaction.h"

#include <QtPlugin>

class SampleImportPlugin : public SampleAction<QZStImportPlugin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_IMPORT_IID FILE "gravik/gravikplugin.json")
public:
    void import(const QString& key, QUnknownInterface*, QWidget* parent) override { leave(key, parent); }
};

#include "sampleimport.moc"
