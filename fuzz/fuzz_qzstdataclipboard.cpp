// Arbitrary text as clipboard or copy-drop content: stringContentToData gives an object tree or
// null, never a crash. A tree made is then pasted under a root, deleted, and brought back and
// removed again by undo and redo, so that the snapshots of whatever was read are read again.

#define QT_STATICPLUGIN

#include "qzstdata.h"
#include "qzstdataundo.h"
#include "qzstnodetestinterface.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QObject>
#include <QTextStream>
#include <QtPlugin>

#include <cstdint>
#include <cstdlib>
#include <memory>

class FuzzBox : public QZStData
{
    Q_OBJECT
public:
    explicit FuzzBox(const QString& name) : QZStData(name, QPixmap(), nullptr, nullptr) {}
    FuzzBox(const QDomElement& e, int version, QZStData* parent, QZStData* after)
        : QZStData(e.firstChildElement(QStringLiteral("data")), version, parent, after)
    {
        initChildren(e.firstChildElement(QStringLiteral("children")), version, {QStringLiteral("FuzzBox")});
    }
    QMenu* popupMenu(QWidget*) override { return nullptr; }
    QMenu* addChildPopupMenu(QWidget*) override { return nullptr; }
    QMenu* addNextPopupMenu(QWidget*) override { return nullptr; }
    QMenu* viewPopupMenu(QWidget*) override { return nullptr; }
    void localActionMenuItems(QMenu*) override {}
    QStringList vcsItems() override { return {}; }
    void doubleClickAction() override {}
    bool acceptDrop(QZStData* data) const override { return data != nullptr; }

    void write(QTextStream& stream, int indent) override
    {
        indentXML(stream, indent);
        stream << "<box>\n";
        QZStData::write(stream, indent + 1);
        indentXML(stream, indent + 1);
        stream << "<children>\n";
        for (QZStData* c = firstChild(); c; c = c->nextSibling())
            c->write(stream, indent + 2);
        indentXML(stream, indent + 1);
        stream << "</children>\n";
        indentXML(stream, indent);
        stream << "</box>\n";
    }
};

class FuzzBoxPlugin : public QObject, public QZStNodeTestInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "{af18fd27-53f2-47d4-88e7-227ebee7db60}")
    Q_INTERFACES(QZStNodeTestInterface)
public:
    QStringList featureList() const override { return {QStringLiteral("node:box")}; }
    QString name(const QString& feature) override { return feature; }
    QZStData* nodeTest(const QString&, const QString&, QZStData*, QZStData*) override { return nullptr; }
    QZStData* nodeTest(const QString&, const QDomElement& e, int version, QZStData* parent, QZStData* after) override
    {
        return new FuzzBox(e, version, parent, after);
    }
};

Q_IMPORT_PLUGIN(FuzzBoxPlugin)

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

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
