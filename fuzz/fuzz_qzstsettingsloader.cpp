// Loads arbitrary bytes as a settings description with the settings loader and the
// configurations' filter table. A load either gives a tree whose every node sits in its
// parent's list and whose settings bind to a configuration, read, write, show, reset and free
// cleanly, or gives null after at least one message; every message is one line.

#include "checkingmonitor.h"
#include "qzpropertymap.h"
#include "qzpropertytagselector.h"
#include "qzstconfiguration.h"
#include "qzstpropertymappathbox.h"
#include "qzstpropertymappathitem.h"
#include "qzstpropertytspdir.h"
#include "qzstsettingsloader.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

void walk(QZPropertyGroup* group)
{
    for (QZProperty* p : group->children()) {
        if (p->parentGroup() != group)
            std::abort();
        if (p->isGroup()) {
            walk(static_cast<QZPropertyGroup*>(p));
            continue;
        }
        p->setValue(p->defaultValue());
        (void)p->value();
        (void)p->displayValue();
        (void)p->isOverriden();
        (void)p->isResetable();
        if (auto* item = dynamic_cast<QZStPropertyMapPathItem*>(p))
            (void)item->basePath();
        if (auto* box = dynamic_cast<QZStPropertyMapPathBox*>(p))
            (void)box->basePath();
        if (auto* tsp = dynamic_cast<QZStPropertyTSPDir*>(p))
            (void)tsp->isRelative();
        if (auto* tags = dynamic_cast<QZPropertyTagSelector*>(p))
            if (tags->node())
                std::abort();
        p->reset();
    }
}

const QString& inputPath()
{
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_qzstsettingsloader_%1.properties")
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
    static const QMap<QString, int> filters{
        {"C", 0x1}, {"C++", 0x2}, {"ADA", 0x4}, {"JAVA", 0x8}, {"GROUP", 0x100}, {"TEST", 0x200},
        {"SOURCE", 0x4000}, {"APPLICATION", 0x100000}, {"STUDIO", 0x10000000}};
    static const QList<unsigned> groups{0xFu, 0xFFFF00u, 0x70000000u};
    CheckingMonitor monitor;
    QZStSettingsLoader loader;
    QZPropertyMapGroup* root = loader.load(inputPath(), filters, groups, &monitor);
    if (!root) {
        if (monitor.errorCount() == 0)
            std::abort();
        return 0;
    }
    QZStConfiguration configuration(QStringLiteral("Fuzz"), nullptr);
    root->setPropertyStore(&configuration);
    walk(root);
    root->setPropertyStore(nullptr);
    delete root;
    return 0;
}
