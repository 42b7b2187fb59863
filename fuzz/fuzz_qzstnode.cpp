// Arbitrary XML to the <node> reader and the <configuration> readers inside it. Whatever the
// input, writing the node read and reading that text again must be stable: the second and third
// writing agree.

#include "qzstconfiguration.h"
#include "qzstnode.h"
#include "qzsttestnode.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QTextStream>

#include <cstdint>
#include <cstdlib>

namespace {

class FuzzNode : public QZStQuiet<QZStNode>
{
public:
    FuzzNode(const QDomElement& e, QZStData* parent) : QZStQuiet<QZStNode>(e, 1, parent, nullptr) {}
};

QString written(QZStNode& node)
{
    QString text;
    QTextStream s(&text);
    node.write(s, 0);
    s.flush();
    return text;
}

QString roundTrip(const QString& text)
{
    QDomDocument doc;
    if (!doc.setContent(text))
        std::abort(); // the writer wrote something that does not parse
    FuzzNode node(doc.documentElement(), nullptr);
    return written(node);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_qzstnode";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    qputenv("QT_FATAL_WARNINGS", "0");

    QDomDocument doc;
    if (!doc.setContent(QByteArray(reinterpret_cast<const char*>(data), int(size))))
        return 0;
    QString first;
    {
        FuzzNode node(doc.documentElement(), nullptr);
        first = written(node);
    }
    const QString second = roundTrip(first);
    const QString third = roundTrip(second);
    if (second != third)
        std::abort();
    QZStData::_lastErrorString.clear();
    return 0;
}
