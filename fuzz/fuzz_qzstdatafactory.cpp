// Arbitrary XML to the object factory and to the <data> reader, with a node and a tag plug-in
// linked in statically so that nested elements become objects. Whatever the input, writing the
// tree read and reading that text again must be stable: the second and third writing agree.

#define QT_STATICPLUGIN

#include "fuzzfiles.h"
#include "qzstdata.h"
#include "qzstdatafactory.h"
#include "qzstplaintestnodeplugin.h"
#include "qzsttestnode.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QObject>
#include <QTextStream>
#include <QtPlugin>

#include <cstdint>
#include <cstdlib>
#include <memory>

class FuzzData : public QZStTestData
{
    Q_OBJECT
public:
    FuzzData(const QString& name) : QZStTestData(name, QPixmap(), nullptr, nullptr) {}
    FuzzData(const QDomElement& e, int version, QZStData* parent, QZStData* after)
        : QZStTestData(e.firstChildElement(), version, parent, after)
    {
        initChildren(e.firstChildElement(QStringLiteral("children")), version, {QStringLiteral("FuzzData")});
    }

    void write(QTextStream& stream, int indent) override
    {
        writeTestElement(this, stream, indent, QStringLiteral("step"),
                         [this](QTextStream& s, int level) { QZStData::write(s, level); });
    }
};

class FuzzPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID)
public:
    using QZStPlainTestNodePlugin::nodeTag;
    using QZStPlainTestNodePlugin::nodeTest;
    QStringList nodeList() override { return {QStringLiteral("step")}; }
    QStringList tagList() override { return {QStringLiteral("mark")}; }
    QZStData* nodeTest(const QString&, const QDomElement& e, int version, QZStData* parent, QZStData* after) override
    {
        return new FuzzData(e, version, parent, after);
    }
    QZStData* nodeTag(const QString&, const QDomElement& e, int version, QZStData* parent, QZStData* after) override
    {
        return new FuzzData(e, version, parent, after); // refused where only steps may stand
    }
};

Q_IMPORT_PLUGIN(FuzzPlugin)

namespace {

QString readAndWrite(const QString& text)
{
    QDomDocument doc;
    if (!doc.setContent(text))
        return QString();
    FuzzData root(QStringLiteral("root"));
    root.initChildren(doc.documentElement(), 1, {QStringLiteral("FuzzData")});
    std::unique_ptr<QZStData> made(QZStDataFactory::create(doc.documentElement(), 1, nullptr, nullptr));
    // The element read as a bare <data> as well.
    FuzzData plain(doc.documentElement(), 1, nullptr, nullptr);
    (void)plain.toString();
    return made ? made->toString() : root.toString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    QZStData::_lastErrorString.clear();
    const QString first = readAndWrite(input);
    if (first.isEmpty())
        return 0;
    const QString second = readAndWrite(first);
    const QString third = readAndWrite(second);
    if (second != third)
        std::abort();
    return 0;
}

#include "fuzz_qzstdatafactory.moc"
