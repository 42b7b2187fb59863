// Loads arbitrary bytes as a property description. A load either gives a tree whose every node
// sits in its parent's list and which binds, reads, writes and frees cleanly, or gives null
// after at least one message; every message is one line ending in a line feed.

#include "checkingmonitor.h"
#include "qzpropertymap.h"
#include "qzpropertymaploader.h"
#include "qzpropertystore.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

int walk(QZPropertyGroup* group)
{
    int n = 0;
    for (QZProperty* p : group->children()) {
        if (p->parentGroup() != group)
            std::abort();
        if (p->isGroup()) {
            n += walk(static_cast<QZPropertyGroup*>(p));
        } else {
            p->setValue(p->defaultValue());
            (void)p->displayValue();
            p->reset();
        }
        ++n;
    }
    return n;
}

const QString& inputPath()
{
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_qzpropertymaploader_%1.properties")
                                                       .arg(qint64(getpid()));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile f(inputPath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    static const QMap<QString, int> filters{{"C", 0x1}, {"C++", 0x2}, {"ADA", 0x4}, {"JAVA", 0x8},
                                            {"UNIT_TESTING", 0x400}, {"STUDIO", 0x10000000}};
    static const QList<unsigned> groups{0xFu, 0xFFFF00u, 0x70000000u};
    CheckingMonitor monitor;
    QZPropertyMapLoader loader;
    QZPropertyMapGroup* root = loader.load(inputPath(), filters, groups, &monitor);
    if (!root) {
        if (monitor.errorCount() == 0)
            std::abort();
        return 0;
    }
    QZPropertyStore store;
    root->setPropertyStore(&store);
    walk(root);
    root->setPropertyStore(nullptr);
    delete root;
    return 0;
}
