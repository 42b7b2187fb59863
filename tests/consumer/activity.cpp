// An activity module built outside the tree against the installed package with
// gravik_add_plugin(), and installed into the installation's plugins folder.

#include <gravik/qzstactivityplugin.h>
#include <gravik/qzstplugininformationdefaults.h>
#include <gravik/version.h>

#include <QDate>
#include <QWidget>
#include <QtPlugin>

// Checked while compiling: headers older than 1.0.0 stop the build with this text.
static_assert(GRAVIK_VERSION >= GRAVIK_VERSION_CHECK(1, 0, 0), "the installed headers give the version");

// Implements the activity's own methods on top of the defaults template. start() leaves its key in
// the parent's "started" property, where the loading program can read it to see that the call
// arrived; with a null parent it does nothing.
class ConsumerActivity : public QZStPluginInformationDefaults<QZStActivityPlugin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_ACTIVITY_IID FILE "gravik/gravikplugin.json")
public:
    QStringList featureList() const override { return {QStringLiteral("consumer")}; }
    QString logo(const QString&) const override { return QString(); }
    void start(const QString& key, QUnknownInterface*, QWidget* parent) override
    {
        if (parent)
            parent->setProperty("started", key);
    }
    QString pluginName() const override { return QStringLiteral("ConsumerActivity"); }
    QString pluginVersion() const override { return QStringLiteral(GRAVIK_VERSION_STR); }
};

#include "activity.moc"
