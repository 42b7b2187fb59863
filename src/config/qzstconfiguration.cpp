#include "qzstconfiguration.h"

#include "qzfilestamp.h"
#include "qzfileutil.h"
#include "qzilogmonitor.h"
#include "qzlogging.h"
#include "qzpropertymap.h"
#include "qzpropertyserializer.h"
#include "qzres.h"
#include "qzstconfigurationblockinterface.h"
#include "qzstnode.h"
#include "qzstnodeplugincenter.h"
#include "qzstsettingsloader.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "qzxml.h"
#include "studiointerface.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <QUuid>

#include <cstdio>
#include <memory>
#include <vector>

QZPropertyMapGroup* QZStConfiguration::_configurationDescriptor = nullptr;
QList<QZProperty*>* QZStConfiguration::_perlVariables = nullptr;
StudioInterface* QZStConfiguration::_iface = nullptr;

namespace {

// One entry of the built-in defaults table: a fixed value, or one computed when applied.
struct BuiltIn
{
    enum Kind { Fixed, NullString, EmptyMap, CsvSeparator, CsvDecimal, CsvThousand, FileName };
    QString key;
    Kind kind;
    QVariant value;
};

// The table compiled into the library from the installation's gravikdefaults.res, read once.
const std::vector<BuiltIn>& builtInTable()
{
    static const std::vector<BuiltIn> table = [] {
        std::vector<BuiltIn> out;
        QFile file(QStringLiteral(":/gravik/gravikdefaults.res"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(gravikConfigLog, "QZStConfiguration: the built-in defaults are missing");
            return out;
        }
        QByteArray bytes = file.readAll();
        FILE* stream = fmemopen(bytes.data(), size_t(bytes.size()), "rb");
        if (!stream)
            return out;
        std::unique_ptr<QZRes> root(QZRes::read(stream, "gravikdefaults.res", false));
        std::fclose(stream);
        QZResGroup* group = root ? root->toResGroup() : nullptr;
        if (!group || !root->isTag("configuration_defaults")) {
            qCWarning(gravikConfigLog, "QZStConfiguration: the built-in defaults do not read");
            return out;
        }
        for (QZRes* e = group->child(); e; e = e->next()) {
            BuiltIn b{QString::fromUtf8(e->tag()), BuiltIn::Fixed, QVariant()};
            switch (e->type()) {
            case QZRes::Int:
                b.value = QVariant(e->toResInt()->value());
                break;
            case QZRes::String:
                b.value = QVariant(e->toResString()->value());
                break;
            case QZRes::Boolean:
                b.value = QVariant(e->toResBoolean()->value());
                break;
            case QZRes::List: {
                QStringList items;
                for (QZRes* i = e->toResList()->child(); i; i = i->next())
                    if (QZResString* s = i->toResString())
                        items << s->value();
                b.value = QVariant(items);
                break;
            }
            case QZRes::Identifier: {
                const QByteArray id(e->toResIdentifier()->value());
                if (id == "null_string")
                    b.kind = BuiltIn::NullString;
                else if (id == "empty_map")
                    b.kind = BuiltIn::EmptyMap;
                else if (id == "host_csv_separator")
                    b.kind = BuiltIn::CsvSeparator;
                else if (id == "host_csv_decimal_separator")
                    b.kind = BuiltIn::CsvDecimal;
                else if (id == "host_csv_thousand_separator")
                    b.kind = BuiltIn::CsvThousand;
                else if (id == "configuration_file_name")
                    b.kind = BuiltIn::FileName;
                else
                    continue;
                break;
            }
            default:
                continue;
            }
            out.push_back(b);
        }
        return out;
    }();
    return table;
}

template <class F>
void forEachConfBlock(F f)
{
    QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
    for (const QString& block : center->featureList(IID_QZStConfigurationBlock)) {
        QUnknownInterface* unknown = nullptr;
        center->queryComponentInterface(block, IID_QZStConfigurationBlock, &unknown);
        if (!unknown)
            continue;
        f(block, static_cast<QZStConfigurationBlockInterface*>(unknown));
        unknown->release();
    }
}

// The configuration blocks' groups of each description tree: their children stay the plug-ins'.
QHash<const QZPropertyGroup*, QList<QZPropertyGroup*>>& blockGroups()
{
    static QHash<const QZPropertyGroup*, QList<QZPropertyGroup*>> groups;
    return groups;
}

// The last description loaded, with the file's path and contents then: later trees of the
// same unchanged file are copies of it, without parsing the file again. A copy given back
// (unbound, without the blocks' groups) is kept as the next tree handed out.
struct DescriptionCache
{
    QString path;
    QByteArray contents;
    // The file's stamp when its contents were last compared, and whether it was modified well
    // before: a later write would have changed the stamp, so an equal stamp proves the
    // contents unchanged without reading them.
    QZFileStamp stamp;
    bool settled = false;
    std::unique_ptr<QZPropertyMapGroup> tree;
    QSet<const QZPropertyMapGroup*> issued;
    std::unique_ptr<QZPropertyMapGroup> spare;

    void reset()
    {
        stamp = QZFileStamp();
        settled = false;
        tree.reset();
        spare.reset();
        issued.clear();
    }
};

QByteArray fileContents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

DescriptionCache& descriptionCache()
{
    static DescriptionCache cache;
    return cache;
}

// The description parsed from the file, its messages to the monitor.
QZPropertyMapGroup* loadDescription(const QString& file, QZILogMonitor* monitor)
{
    QZStSettingsLoader loader;
    const QMap<QString, int> filters{
        {QStringLiteral("C"), 0x1},
        {QStringLiteral("C++"), 0x2},
        {QStringLiteral("ADA"), 0x4},
        {QStringLiteral("JAVA"), 0x8},
        {QStringLiteral("GROUP"), 0x100},
        {QStringLiteral("TEST"), 0x200},
        {QStringLiteral("UNIT_TESTING"), 0x400},
        {QStringLiteral("OBJECT_TESTING"), 0x800},
        {QStringLiteral("SYSTEM_TESTING"), 0x1000},
        {QStringLiteral("USER"), 0x2000},
        {QStringLiteral("SOURCE"), 0x4000},
        {QStringLiteral("TEST_SCRIPT"), 0x8000},
        {QStringLiteral("UNIT_TESTSCRIPT"), 0x10000},
        {QStringLiteral("SYSTEM_TESTSCRIPT"), 0x20000},
        {QStringLiteral("VIRTUAL_TESTER"), 0x40000},
        {QStringLiteral("PROJECT"), 0x80000},
        {QStringLiteral("APPLICATION"), 0x100000},
        {QStringLiteral("LIBRARY"), 0x200000},
        {QStringLiteral("JAVA_TESTING"), 0x400000},
        {QStringLiteral("STUDIO"), 0x10000000},
        {QStringLiteral("EXTIDE_ANALYSIS"), 0x20000000},
        {QStringLiteral("EXTIDE_PLATFORM"), 0x40000000},
    };
    const QList<unsigned> groups{0xFu, 0xFFFF00u, 0x70000000u};
    return loader.load(file, filters, groups, monitor);
}

QStringList splitItems(const QString& text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

QZStConfiguration::QZStConfiguration(const QString& name, QZStNode* node)
    : QZPropertyStore(nullptr, nullptr), _node(node)
{
    setName(name);
}

QZStConfiguration::~QZStConfiguration() = default;

QString QZStConfiguration::name() const
{
    // Always set here: read without a walk up the chain.
    const QVariant* v = localProperty(QStringLiteral("name"));
    return v ? v->toString() : QString();
}

void QZStConfiguration::setName(const QString& name)
{
    setProperty(QStringLiteral("name"), name);
}

QZStConfiguration& QZStConfiguration::operator=(const QZStConfiguration& other)
{
    init(other);
    return *this;
}

void QZStConfiguration::init(const QZStConfiguration& other)
{
    QZPropertyStore::operator=(other);
}

QZPropertyStore* QZStConfiguration::inheritOf() const
{
    if (!_node)
        return nullptr;
    const quint64 generation = chainGeneration();
    if (_inheritGeneration != generation) {
        _inherit = _node->inheritConfiguration(this);
        _inheritGeneration = generation;
    }
    return _inherit;
}

void QZStConfiguration::write(QTextStream& stream, int indent)
{
    QZXML::indent(stream, indent);
    stream << "<configuration>\n";
    QZXML::toStream(stream, QStringLiteral("name"), property(QStringLiteral("name")), indent + 1);
    if (_configurationDescriptor) {
        _configurationDescriptor->setPropertyStore(this);
        QZPropertySerializer().write(this, _configurationDescriptor, stream, indent + 1);
    }
    QZXML::indent(stream, indent);
    stream << "</configuration>\n";
}

void QZStConfiguration::init(const QDomElement& element, int version)
{
    const QDomElement data = element.firstChildElement(QStringLiteral("data"));
    const QDomElement nameElement = (data.isNull() ? element : data).firstChildElement(QStringLiteral("name"));
    if (!nameElement.isNull())
        setName(QZXML::toString(nameElement.text()));

    if (_configurationDescriptor) {
        _configurationDescriptor->setPropertyStore(this);
        QZPropertySerializer().read(this, _configurationDescriptor, element);
    }

    applyTargetPackage();

    const QDomElement blocks = element.firstChildElement(QStringLiteral("extension_block_list"));
    if (!blocks.isNull()) {
        forEachConfBlock([&](const QString& feature, auto* block) {
            for (QDomElement e = blocks.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                if (e.tagName() == feature)
                    block->init(feature, this, e, version);
        });
    }
}

void QZStConfiguration::init(QZRes* group)
{
    QZResGroup* g = group ? group->toResGroup() : nullptr;
    if (!g || !g->child())
        return;
    if (QZRes* n = g->child()->search("name", '.'))
        if (QZResString* s = n->toResString())
            setName(s->value());
    if (_configurationDescriptor) {
        _configurationDescriptor->setPropertyStore(this);
        QZPropertySerializer().read(this, _configurationDescriptor, group);
    }
    applyTargetPackage();
}

void QZStConfiguration::applyTargetPackage()
{
    const QString executionFlag = QStringLiteral("executionFlag");
    if (!hasProperty(QStringLiteral("targetPath")))
        return;
    QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages();
    QZStTargetPackage* tsp = list ? list->targetPackage(property(QStringLiteral("targetPath")).toString()) : nullptr;
    if (!tsp)
        return;
    setProperty(QStringLiteral("targetFullPath"), tsp->fullPath);
    // Only a flag stored here is corrected, and only by switching off the tools the package
    // does not allow: an inherited flag stays inherited, and tools the user switched off stay off.
    if (hasProperty(executionFlag) && tsp->deniedTools() != 0)
        setProperty(executionFlag, tsp->restrictTools(property(executionFlag).toInt()));
}

QZStTargetPackage* QZStConfiguration::targetPackage() const
{
    QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages();
    return list ? list->targetPackage(property(QStringLiteral("targetPath")).toString()) : nullptr;
}

QList<QZProperty*>* QZStConfiguration::perlVariables()
{
    if (!_configurationDescriptor)
        return nullptr;
    _configurationDescriptor->setPropertyStore(this);
    return _perlVariables;
}

unsigned QZStConfiguration::languageType() const
{
    const QString language = property(QStringLiteral("sourceLanguage")).toString().toUpper();
    if (language == QLatin1String("CPP"))
        return 2;
    if (language == QLatin1String("ADA") || language == QLatin1String("ADA83") || language == QLatin1String("ADA95"))
        return 4;
    if (language == QLatin1String("JAVA"))
        return 8;
    return 1;
}

QStringList QZStConfiguration::builtInKeys()
{
    QStringList keys;
    for (const BuiltIn& b : builtInTable())
        keys << b.key;
    return keys;
}

void QZStConfiguration::applyBuiltInDefaults()
{
    StudioInterface* host = _iface;
    const QString fileName = QZFileUtil::generateFilename(name());
    for (const BuiltIn& b : builtInTable()) {
        switch (b.kind) {
        case BuiltIn::Fixed:
            setProperty(b.key, b.value);
            break;
        case BuiltIn::NullString:
            setProperty(b.key, QString());
            break;
        case BuiltIn::EmptyMap:
            setProperty(b.key, QMap<QString, QVariant>());
            break;
        case BuiltIn::CsvSeparator:
            setProperty(b.key, host ? host->csvSeparator() : QString());
            break;
        case BuiltIn::CsvDecimal:
            setProperty(b.key, host ? host->csvDecimalSeparator() : QString());
            break;
        case BuiltIn::CsvThousand:
            setProperty(b.key, host ? host->csvThousandSeparator() : QString());
            break;
        case BuiltIn::FileName:
            setProperty(b.key, fileName);
            break;
        }
    }
}

void QZStConfiguration::init()
{
    applyBuiltInDefaults();
    if (_configurationDescriptor) {
        _configurationDescriptor->setPropertyStore(this);
        _initWithInitialPropertyValues(this, _configurationDescriptor);
    }
    forEachConfBlock([this](const QString& feature, auto* block) { block->init(feature, this); });
}

void QZStConfiguration::init(const QZStTargetPackage& tsp)
{
    setProperty(QStringLiteral("executionFlag"), tsp.modes | 0x3F);
    setProperty(QStringLiteral("targetName"), tsp.name);
    setProperty(QStringLiteral("targetPath"), tsp.path);
    setProperty(QStringLiteral("targetFullPath"), tsp.fullPath);
    setProperty(QStringLiteral("iniFileName"), tsp.iniFileName.isEmpty() ? QStringLiteral("tp.ini") : tsp.iniFileName);
    setProperty(QStringLiteral("objectExt"), tsp.objectExt);
    setProperty(QStringLiteral("libraryStaticExt"), tsp.libraryStaticExt);
    setProperty(QStringLiteral("libraryDynamicExt"), tsp.libraryDynamicExt);
    setProperty(QStringLiteral("binaryExt"), tsp.binaryExt);
    setProperty(QStringLiteral("sourceExt"), tsp.sourceExt);
    setProperty(QStringLiteral("cppFlags"), tsp.cppFlags);
    setProperty(QStringLiteral("cflags"), tsp.cflags);
    setProperty(QStringLiteral("tcflags"), tsp.tcflags);
    setProperty(QStringLiteral("ldflags"), tsp.ldflags);
    setProperty(QStringLiteral("additionnalObjects"), tsp.libraries);
    setProperty(QStringLiteral("sourceLanguage"), tsp.language);
    setProperty(QStringLiteral("intdir"), tsp.path);
    setProperty(QStringLiteral("outdir"), tsp.path);
    setProperty(QStringLiteral("ge_incdir"), tsp.includePaths);
    setProperty(QStringLiteral("ge_libdir"), tsp.libraryPaths);
    setProperty(QStringLiteral("javaBootClasspath"), tsp.bootClassPath);
    setProperty(QStringLiteral("j2meRestriction"), tsp.j2meRestriction);
    if (_configurationDescriptor) {
        _configurationDescriptor->setPropertyStore(this);
        _initWithInitialValues(tsp.defaultValues, _configurationDescriptor);
    }
    forEachConfBlock([&](const QString& feature, auto* block) { block->init(feature, this, tsp); });
}

void QZStConfiguration::reset(const QZStTargetPackage& tsp)
{
    static const char* const keys[] = {
        "targetName", "targetPath", "targetFullPath", "iniFileName", "objectExt", "libraryStaticExt",
        "libraryDynamicExt", "binaryExt", "sourceExt", "cppFlags", "cflags", "tcflags", "ldflags",
        "additionnalObjects", "sourceLanguage", "intdir", "outdir", "ge_incdir", "ge_libdir",
        "javaBootClasspath", "j2meRestriction"};
    for (const char* key : keys)
        unsetProperty(QString::fromLatin1(key));
    if (_configurationDescriptor) {
        _configurationDescriptor->setPropertyStore(this);
        _resetWithInitialValues(tsp.defaultValues, _configurationDescriptor);
    }
    forEachConfBlock([&](const QString& feature, auto* block) { block->reset(feature, this, tsp); });
}

bool QZStConfiguration::initialize(StudioInterface* studio, QZRes* preferences)
{
    Q_UNUSED(preferences);
    if (_configurationDescriptor)
        return true;
    _iface = studio;
    _configurationDescriptor = createPropertyDescriptor();
    if (!_configurationDescriptor)
        return false;
    _perlVariables = new QList<QZProperty*>;
    detectPerlVariables(_perlVariables, _configurationDescriptor);
    return true;
}

void QZStConfiguration::terminate(StudioInterface* studio, QZRes* preferences)
{
    Q_UNUSED(studio);
    Q_UNUSED(preferences);
    deletePropertyDescriptor(_configurationDescriptor);
    _configurationDescriptor = nullptr;
    descriptionCache().reset();
    delete _perlVariables;
    _perlVariables = nullptr;
    _iface = nullptr;
}

QZPropertyMapGroup* QZStConfiguration::createPropertyDescriptor()
{
    // Without a host there is neither a root directory nor a log monitor: no description.
    if (!_iface)
        return nullptr;
    QZILogMonitor* monitor = _iface->logMonitor();
    if (monitor)
        monitor->resetError();
    const QString file = _iface->rootDir() + QDir::separator() + QStringLiteral("Common") + QDir::separator()
                         + QStringLiteral("lib") + QDir::separator() + QStringLiteral("gravikprojectsettings.properties");
    DescriptionCache& cache = descriptionCache();
    const QZFileStamp stamp = QZFileStamp::of(file);
    QByteArray contents;
    bool same = cache.tree && cache.path == file && cache.settled && stamp.exists() && stamp == cache.stamp;
    if (!same) {
        contents = fileContents(file);
        same = cache.tree && cache.path == file && !contents.isEmpty() && cache.contents == contents;
        if (same) {
            cache.stamp = stamp;
            cache.settled = stamp.settled();
        }
    }
    QZPropertyMapGroup* tree = nullptr;
    if (same)
        tree = cache.spare ? cache.spare.release() : _copyDescription(cache.tree.get());
    if (!tree) {
        cache.reset();
        tree = loadDescription(file, monitor);
        if ((monitor && monitor->errorCount() > 0) || !tree) {
            delete tree;
            return nullptr;
        }
        // Kept for the next trees only when every kind can be copied.
        if (QZPropertyMapGroup* copy = _copyDescription(tree)) {
            cache.tree.reset(tree);
            cache.path = file;
            cache.contents = contents;
            cache.stamp = stamp;
            cache.settled = stamp.settled();
            tree = copy;
        }
    }
    if (cache.tree)
        cache.issued.insert(tree);
    forEachConfBlock([tree](const QString& feature, auto* block) {
        if (QZPropertyGroup* g = block->propertyDescriptor(feature)) {
            tree->addChild(g);
            if (g->parentGroup() == tree)
                blockGroups()[tree].append(g);
        }
    });
    return tree;
}

void QZStConfiguration::deletePropertyDescriptor(QZPropertyMapGroup* tree)
{
    if (!tree)
        return;
    const QList<QZPropertyGroup*> blocks = blockGroups().take(tree);
    for (QZPropertyGroup* g : blocks) {
        const QList<QZProperty*> children = g->children();
        for (QZProperty* child : children)
            g->removeChild(child);
    }
    DescriptionCache& cache = descriptionCache();
    if (cache.issued.remove(tree) && !cache.spare) {
        for (QZPropertyGroup* g : blocks) {
            tree->removeChild(g);
            delete g;
        }
        tree->setPropertyStore(nullptr);
        cache.spare.reset(tree);
        return;
    }
    delete tree;
}

void detectPerlVariables(QList<QZProperty*>* list, QZPropertyGroup* group)
{
    if (!list || !group)
        return;
    for (QZProperty* p : group->children()) {
        if (p->isGroup())
            detectPerlVariables(list, static_cast<QZPropertyGroup*>(p));
        else if (!p->perlVarName().isEmpty())
            list->append(p);
    }
}

void _initWithInitialPropertyValues(QZStConfiguration* configuration, QZPropertyGroup* group)
{
    for (QZProperty* p : group->children()) {
        if (p->isGroup()) {
            _initWithInitialPropertyValues(configuration, static_cast<QZPropertyGroup*>(p));
            continue;
        }
        const QVariant v = p->defaultValue();
        if (v.isNull())
            continue;
        switch (p->type()) {
        case QMetaType::Int:
        case QMetaType::UInt:
            configuration->setProperty(p->name(), v.toInt());
            break;
        case QMetaType::Double:
            configuration->setProperty(p->name(), v.toDouble());
            break;
        case QMetaType::QString:
            configuration->setProperty(p->name(), v.toString());
            break;
        case QMetaType::QStringList:
            configuration->setProperty(p->name(), v.toStringList());
            break;
        case QMetaType::Bool:
            configuration->setProperty(p->name(), v.toBool());
            break;
        default:
            break;
        }
    }
}

void _initWithInitialValues(const QMap<QString, QString>& values, QZPropertyGroup* group)
{
    for (QZProperty* p : group->children()) {
        if (p->isGroup()) {
            _initWithInitialValues(values, static_cast<QZPropertyGroup*>(p));
            continue;
        }
        const auto it = values.constFind(p->name());
        if (it == values.constEnd())
            continue;
        const QString& text = it.value();
        switch (p->type()) {
        case QMetaType::QString:
            p->setValue(text);
            break;
        case QMetaType::QStringList:
            p->setValue(splitItems(text));
            break;
        case QMetaType::Int: {
            bool ok = false;
            const int n = text.toInt(&ok, 10);
            p->setValue(ok ? n : 0);
            break;
        }
        case QMetaType::Bool: {
            const QString lower = text.toLower();
            p->setValue(lower == QLatin1String("true") || lower == QLatin1String("yes"));
            break;
        }
        default:
            break;
        }
    }
}

void _resetWithInitialValues(const QMap<QString, QString>& values, QZPropertyGroup* group)
{
    for (QZProperty* p : group->children()) {
        if (p->isGroup()) {
            _resetWithInitialValues(values, static_cast<QZPropertyGroup*>(p));
            continue;
        }
        if (!values.contains(p->name()))
            continue;
        switch (p->type()) {
        case QMetaType::QString:
        case QMetaType::QStringList:
        case QMetaType::Int:
        case QMetaType::Bool:
            p->reset();
            break;
        default:
            break;
        }
    }
}
