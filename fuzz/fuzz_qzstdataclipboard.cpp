// Arbitrary text as clipboard or copy-drop content: stringContentToData gives an object tree or
// null, never a crash. A tree made is then pasted under a root, deleted, and brought back and
// removed again by undo and redo, so that the snapshots of whatever was read are read again.

#define QT_STATICPLUGIN

#include "fuzzfiles.h"
#include "qzstdata.h"
#include "qzsttestnode.h"
#include "qzstdataundo.h"
#include "qzstplaintestnodeplugin.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QObject>
#include <QTextStream>
#include <QtPlugin>

#include <cstdint>
#include <cstdlib>
#include <memory>

class FuzzBox : public QZStTestData
{
    Q_OBJECT
public:
    explicit FuzzBox(const QString& name) : QZStTestData(name, QPixmap(), nullptr, nullptr) {}
    FuzzBox(const QDomElement& e, int version, QZStData* parent, QZStData* after)
        : QZStTestData(e.firstChildElement(QStringLiteral("data")), version, parent, after)
    {
        initChildren(e.firstChildElement(QStringLiteral("children")), version, {QStringLiteral("FuzzBox")});
    }
    bool acceptDrop(QZStData* data) const override { return data != nullptr; }

    void write(QTextStream& stream, int indent) override
    {
        writeTestElement(this, stream, indent, QStringLiteral("box"),
                         [this](QTextStream& s, int level) { QZStData::write(s, level); });
    }
};

class FuzzBoxPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID)
public:
    using QZStPlainTestNodePlugin::nodeTest;
    QStringList nodeList() override { return {QStringLiteral("box")}; }
    QZStData* nodeTest(const QString&, const QDomElement& e, int version, QZStData* parent, QZStData* after) override
    {
        return new FuzzBox(e, version, parent, after);
    }
};

Q_IMPORT_PLUGIN(FuzzBoxPlugin)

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
    QZStData* object = QZStData::stringContentToData(input);
    if (!object)
        return 0;
    if (object->parent())
        std::abort(); // a new tree is never attached anywhere
    (void)object->toString();

    FuzzBox root(QStringLiteral("root"));
    object->renewQuid(true);
    root.addChild(object, nullptr);
    if (object->parent() != &root) {
        delete object;
        return 0;
    }
    object->del();
    QZStData::undo();
    QZStData::redo();
    QZStData::undo();
    QZStData::undoManager()->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

#include "fuzz_qzstdataclipboard.moc"
