// A test-node module that loads and answers for its kind, and raises SIGSEGV in initialize().

#include "qzsttestnodeplugin.h"
#include "sampleinformation.h"

#include <QMap>
#include <QVariant>

#include <QtPlugin>

#include <csignal>

class InitCrashPlugin : public SampleInformation<QZStTestNodePlugin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID)
public:
    void initialize() override { std::raise(SIGSEGV); }
    QStringList nodeList() override { return {QStringLiteral("initcrash")}; }
    QStringList tagList() override { return {}; }
    QStringList configurationList() override { return {}; }
    QString name(const QString&) override { return QStringLiteral("Init Crash"); }
    QPixmap pixmap(const QString&) override { return QPixmap(); }
    QZStData* nodeTest(const QString&, const QString&, QZStData*, QZStData*) override { return nullptr; }
    QZStData* nodeTest(const QString&, const QDomElement&, int, QZStData*, QZStData*) override { return nullptr; }
    QZStData* nodeTag(const QString&, const QDomElement&, int, QZStData*, QZStData*) override { return nullptr; }
    QZStData* nodeTag(const QString&, QMap<QString, QVariant>&, int, QZStData*, QZStData*) override { return nullptr; }
    QZPropertyGroup* propertyDescriptor(const QString&) override { return nullptr; }
    void init(const QString&, QZStConfiguration*) override {}
    void init(const QString&, QZStConfiguration*, const QZStTargetPackage&) override {}
    void reset(const QString&, QZStConfiguration*, const QZStTargetPackage&) override {}
    void init(const QString&, QZStConfiguration*, const QDomElement&, int) override {}
    bool toAddChild(const QString&, QZStData*, QZStData*) override { return false; }
    bool toAddNext(const QString&, QZStData*, QZStData*) override { return false; }
};

#include "initcrash.moc"
