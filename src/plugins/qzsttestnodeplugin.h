#ifndef QZSTTESTNODEPLUGIN_H
#define QZSTTESTNODEPLUGIN_H

#include "qgplugin.h"
#include "qlibraryinterface.h"
#include "qzstconfigurationblockinterface.h"
#include "qzstforwardinginterfaces.h"
#include "qzsttaginterface.h"
#include "qzsttestnodeinterface.h"

#include <QDate>
#include <QDomElement>
#include <QMap>
#include <QObjectCleanupHandler>
#include <QPixmap>
#include <QVariant>

class QZPropertyGroup;
class QZStConfiguration;
class QZStData;
class QZStTargetPackage;
class QZStTestNodePluginPrivate;

// Base of a plug-in that adds node kinds, tag kinds and configuration blocks to the project
// model. The module's class derives from it and declares
//     Q_PLUGIN_METADATA(IID QZST_NODETEST_IID FILE "gravik/gravikplugin.json")
// The registry offers its kinds and blocks under the feature names "node:", "tag:" and "conf:"
// followed by the names of nodeList(), tagList() and configurationList().
class GRAVIK_EXPORT QZStTestNodePlugin : public QGPlugin
{
    Q_OBJECT
public:
    QZStTestNodePlugin();
    ~QZStTestNodePlugin() override;

    // Called once per node kind when the registry is created.
    virtual void initialize() = 0;
    virtual QStringList nodeList() = 0;
    virtual QStringList tagList() = 0;
    virtual QStringList configurationList() = 0;
    // Display name and icon of a node kind.
    virtual QString name(const QString& key) = 0;
    virtual QPixmap pixmap(const QString& key) = 0;
    // A new node of kind `key` named `name`, under `parent` behind `after`.
    virtual QZStData* nodeTest(const QString& key, const QString& name, QZStData* parent, QZStData* after) = 0;
    // A node read from its project-file element.
    virtual QZStData* nodeTest(const QString& key, const QDomElement& element, int version, QZStData* parent,
                               QZStData* after) = 0;
    // A tag read from its element.
    virtual QZStData* nodeTag(const QString& key, const QDomElement& element, int version, QZStData* parent,
                              QZStData* after) = 0;
    // A tag made from the fields of a source analysis.
    virtual QZStData* nodeTag(const QString& key, QMap<QString, QVariant>& fields, int version, QZStData* parent,
                              QZStData* after) = 0;
    // The settings description of a block; its properties stay the plug-in's.
    virtual QZPropertyGroup* propertyDescriptor(const QString& block) = 0;
    virtual void init(const QString& block, QZStConfiguration* configuration) = 0;
    virtual void init(const QString& block, QZStConfiguration* configuration, const QZStTargetPackage& package) = 0;
    virtual void reset(const QString& block, QZStConfiguration* configuration, const QZStTargetPackage& package) = 0;
    virtual void init(const QString& block, QZStConfiguration* configuration, const QDomElement& element,
                      int version) = 0;
    virtual bool toAddChild(const QString& key, QZStData* node, QZStData* other) = 0;
    virtual bool toAddNext(const QString& key, QZStData* node, QZStData* other) = 0;

    virtual QString pluginName() const = 0;
    virtual QString pluginIcon() const = 0;
    virtual QString pluginDescription() const = 0;
    virtual QString pluginCompanyName() const = 0;
    virtual QString pluginCompanyIcon() const = 0;
    virtual QString pluginCompanyDescription() const = 0;
    virtual QString pluginCopyRight() const = 0;
    virtual QString pluginVersion() const = 0;
    virtual QDate pluginCreation() const = 0;

private:
    explicit QZStTestNodePlugin(QZStTestNodePluginPrivate* d);
    [[maybe_unused]] QZStTestNodePluginPrivate* d;
};

// The component side of a QZStTestNodePlugin: its test-node, tag, configuration-block,
// information and library interfaces, with one reference count. It owns the plug-in object.
class GRAVIK_EXPORT QZStTestNodePluginPrivate : public QZStTestNodeInterface,
                                                public QZStTagInterface,
                                                public QZStConfigurationBlockInterface,
                                                public QZStPluginInformationForwarder<QZStTestNodePlugin>,
                                                public QLibraryInterface
{
public:
    explicit QZStTestNodePluginPrivate(QZStTestNodePlugin* plugin);
    virtual ~QZStTestNodePluginPrivate();

    QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) override;
    unsigned long addRef() override;
    unsigned long release() override;

    // "node:" and each node kind, then "tag:" and each tag kind, then "conf:" and each block.
    QStringList featureList() const override;
    void initialize() override;
    QString name(const QString& key) override;
    QPixmap pixmap(const QString& key) override;
    QZStData* nodeTest(const QString& key, const QString& name, QZStData* parent, QZStData* after) override;
    QZStData* nodeTest(const QString& key, const QDomElement& element, int version, QZStData* parent,
                       QZStData* after) override;
    bool toAddChild(const QString& key, QZStData* node, QZStData* other) override;
    bool toAddNext(const QString& key, QZStData* node, QZStData* other) override;

    QZStData* nodeTag(const QString& key, QMap<QString, QVariant>& fields, int version, QZStData* parent,
                      QZStData* after) override;
    QZStData* nodeTag(const QString& key, const QDomElement& element, int version, QZStData* parent,
                      QZStData* after) override;

    QStringList configurationList() override;
    QZPropertyGroup* propertyDescriptor(const QString& block) override;
    void init(const QString& block, QZStConfiguration* configuration) override;
    void init(const QString& block, QZStConfiguration* configuration, const QZStTargetPackage& package) override;
    void reset(const QString& block, QZStConfiguration* configuration, const QZStTargetPackage& package) override;
    void init(const QString& block, QZStConfiguration* configuration, const QDomElement& element,
              int version) override;

    bool init() override;
    void cleanup() override;
    bool canUnload() const override;

private:
    unsigned long _count = 0;
    QZStTestNodePlugin* const _plugin;
    QObjectCleanupHandler _windows;
};

#endif
