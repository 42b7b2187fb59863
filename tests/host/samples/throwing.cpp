// An activity module whose action "throw" throws a std::runtime_error from start().

#include "qzstactivityplugin.h"
#include "sampleaction.h"

#include <QtPlugin>

#include <stdexcept>

class ThrowingPlugin : public SampleAction<QZStActivityPlugin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_ACTIVITY_IID FILE "gravik/gravikplugin.json")
public:
    QStringList featureList() const override { return {QStringLiteral("throw")}; }
    void start(const QString&, QUnknownInterface*, QWidget*) override
    {
        throw std::runtime_error("the sample activity throws");
    }
};

#include "throwing.moc"
