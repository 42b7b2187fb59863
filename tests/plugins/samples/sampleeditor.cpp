// An editor module "sampleeditor" for "*.txt" files, which makes plain editor windows.

#include "qzsteditorplugin.h"
#include "qzsteditorwindow.h"
#include "qzstinertwindow.h"

#include <QtPlugin>

// Answers fixed editor data and makes a new window on each create(). It holds no state, so its
// answers are the same whether or not initialize() was called.
class SampleEditorPlugin : public QZStEditorPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_EDITOR_IID FILE "gravik/gravikplugin.json")
public:
    QString name() const override { return QStringLiteral("sampleeditor"); }
    void initialize(QUnknownInterface*, QZRes*) override {}
    QStringList accept() override { return {QStringLiteral("*.txt")}; }
    QStringList filters() override { return {QStringLiteral("Text (*.txt)")}; }
    // The window goes straight to the caller; the plug-in keeps no pointer to it and does not
    // delete it.
    QZStEditorWindow* create(QWidget* parent, const char* name) override { return new QZStInertEditorWindow<QZStEditorWindow>(parent, name); }
    void connectAccepted(QObject*, const char*) override {}
    void connectRejected(QObject*, const char*) override {}
};

#include "sampleeditor.moc"
