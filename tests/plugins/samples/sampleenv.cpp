// A configuration-environment module: the Perl lines of the blocks "sampleblock" and "envonly"
// (which no module offers as a configuration block). There is no base for this kind: the root
// is a QGPlugin over an object of the module's own. It keeps the calls it received in its
// root's property "calls".

#include "qfeaturelistinterface.h"
#include "qgplugin.h"
#include "qzstconfigurationenvinterface.h"
#include "qzstdata.h"

#include <QPointer>
#include <QTextStream>
#include <QtPlugin>

class SampleEnv : public QZStConfigurationEnvInterface, public QFeatureListInterface
{
public:
    QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) override
    {
        if (!iface)
            return QE_NOINTERFACE;
        *iface = nullptr;
        if (id == IID_QUnknown || id == IID_QZStConfigurationEnv)
            *iface = static_cast<QZStConfigurationEnvInterface*>(this);
        else if (id == IID_QFeatureList)
            *iface = static_cast<QFeatureListInterface*>(this);
        else
            return QE_NOINTERFACE;
        (*iface)->addRef();
        return QS_OK;
    }
    unsigned long addRef() override { return _count++; }
    unsigned long release() override
    {
        if (--_count)
            return _count;
        delete _root;
        delete this;
        return 0;
    }

    QStringList featureList() const override
    {
        return {QStringLiteral("conf:sampleblock"), QStringLiteral("conf:envonly")};
    }
    void generateEnv(const QString& block, QZStData* node, QTextStream& stream) override
    {
        const QString name = node ? node->name() : QString();
        if (_root)
            _root->setProperty("calls", _root->property("calls").toStringList() << block + ':' + name);
        stream << "$SAMPLE_" << block.toUpper() << " = '" << name << "';\n";
    }

    QPointer<QObject> _root;

private:
    unsigned long _count = 0;
};

class SampleEnvPlugin : public QGPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_CONFBLOCKENV_IID FILE "gravik/gravikplugin.json")
public:
    SampleEnvPlugin() : SampleEnvPlugin(new SampleEnv) {}

private:
    explicit SampleEnvPlugin(SampleEnv* env) : QGPlugin(static_cast<QZStConfigurationEnvInterface*>(env))
    {
        env->_root = this;
    }
};

#include "sampleenv.moc"
