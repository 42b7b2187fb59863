#ifndef QZSTCONFIGURATION_H
#define QZSTCONFIGURATION_H

#include "gravik_export.h"
#include "qzpropertystore.h"

#include <QList>
#include <QMap>
#include <QString>

class QDomElement;
class QTextStream;
class QZProperty;
class QZPropertyGroup;
class QZPropertyMapGroup;
class QZRes;
class QZStNode;
class QZStTargetPackage;
class StudioInterface;

// One named set of build and test settings of a node. It holds only the settings set on it;
// every other key is read, at each read, from the store its node names for it (the parent
// node's configuration of the same name, up to the project's root configuration, which holds
// the built-in defaults).
//
// All configurations share one settings description, loaded by initialize(); a configuration
// binds it to itself whenever it writes, reads, initialises or exports its settings.
class GRAVIK_EXPORT QZStConfiguration : public QZPropertyStore
{
public:
    QZStConfiguration(const QString& name, QZStNode* node);
    ~QZStConfiguration() override;

    QString name() const;
    void setName(const QString& name);
    QZStNode* node() const { return _node; }

    // Copies every local value, the name included; the node stays.
    QZStConfiguration& operator=(const QZStConfiguration& other);
    void init(const QZStConfiguration& other);

    // The node's answer, asked again only after a store or the tree of nodes changed.
    QZPropertyStore* inheritOf() const override;

    // The <configuration> element at `indent`.
    virtual void write(QTextStream& stream, int indent);
    void init(const QDomElement& element, int version);
    // A configuration group of a legacy resource-format project.
    void init(QZRes* group);

    // The installed package whose directory identifier is "targetPath", or null.
    QZStTargetPackage* targetPackage() const;

    // Binds the shared description to this configuration and returns its settings that carry a
    // Perl variable name; null without a description.
    virtual QList<QZProperty*>* perlVariables();
    // "sourceLanguage" as a code: 1 C, 2 C++, 4 Ada, 8 Java; 1 for anything else.
    unsigned languageType() const;

    // Built-in defaults, then the description's defaults, then the configuration blocks'.
    void init();
    // The package's values, then its further "DEFAULT_" values, then the blocks'.
    void init(const QZStTargetPackage& tsp);
    // Removes what init(tsp) set, except "executionFlag".
    void reset(const QZStTargetPackage& tsp);

    // Loads the shared description from the host's "Common/lib"; messages of the loader go to
    // the host's log monitor. True when a description exists afterwards.
    static bool initialize(StudioInterface* studio, QZRes* preferences);
    static void terminate(StudioInterface* studio, QZRes* preferences);
    // A new description tree (the caller's), or null.
    static QZPropertyMapGroup* createPropertyDescriptor();
    // Gives back a tree made by createPropertyDescriptor(): deleted, or kept unbound as the next
    // tree handed out; the children of the configuration blocks' groups stay the plug-ins'.
    static void deletePropertyDescriptor(QZPropertyMapGroup* tree);
    static QZPropertyMapGroup* configurationDescriptor() { return _configurationDescriptor; }

    // The keys the built-in defaults set, in table order.
    static QStringList builtInKeys();

private:
    // The full path and the allowed tools of the target package that "targetPath" names, as a
    // stored configuration is read.
    void applyTargetPackage();
    void applyBuiltInDefaults();

    QZStNode* _node;
    mutable QZPropertyStore* _inherit = nullptr;
    mutable quint64 _inheritGeneration = 0;

    static QZPropertyMapGroup* _configurationDescriptor;
    static QList<QZProperty*>* _perlVariables;
    static StudioInterface* _iface;
};

// Appends the settings of `group` whose Perl variable name is not empty, depth first.
GRAVIK_EXPORT void detectPerlVariables(QList<QZProperty*>* list, QZPropertyGroup* group);
// Sets the description's defaults on `configuration`, converted by type.
GRAVIK_EXPORT void _initWithInitialPropertyValues(QZStConfiguration* configuration, QZPropertyGroup* group);
// Sets the described settings named in `values` (the tree must be bound), converted by type.
GRAVIK_EXPORT void _initWithInitialValues(const QMap<QString, QString>& values, QZPropertyGroup* group);
// Resets the described settings named in `values` (the tree must be bound).
GRAVIK_EXPORT void _resetWithInitialValues(const QMap<QString, QString>& values, QZPropertyGroup* group);

#endif
