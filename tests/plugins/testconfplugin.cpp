// A configuration-block plug-in for the tests: "conf:coverage" and "conf:dual".

#include "qzstconfblockenvinterface.h"
#include "qzstconfblockinterface.h"

#include <QObject>
#include <QTextStream>
#include <QtPlugin>

class TestConfPlugin : public QObject, public QZStConfBlockInterface, public QZStConfBlockEnvInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "{b8008297-c17e-4e04-b632-7befe214f547}")
    Q_INTERFACES(QZStConfBlockInterface QZStConfBlockEnvInterface)
public:
    QStringList featureList() const override
    {
        return {QStringLiteral("conf:coverage"), QStringLiteral("conf:dual")};
    }
    QStringList configurationList() override { return {QStringLiteral("coverage")}; }
    QZPropertyGroup* propertyDescriptor(const QString&) override { return nullptr; }
    void init(const QString&, QZStConfiguration*) override {}
    void init(const QString&, QZStConfiguration*, const QZStTargetPackage&) override {}
    void reset(const QString&, QZStConfiguration*, const QZStTargetPackage&) override {}
    void init(const QString&, QZStConfiguration*, const QDomElement&, int) override {}
    void generateEnv(const QString& feature, QZStData*, QTextStream& stream) override
    {
        stream << "$" << feature.toUpper() << " = 1;\n";
    }
};

#include "testconfplugin.moc"
