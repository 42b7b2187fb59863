#ifndef QGPLUGINMANAGER_H
#define QGPLUGINMANAGER_H

#include "gravik_export.h"
#include "qunknowninterface.h"

#include <QHash>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

struct QGPluginModule;

// The registry's traces: which module loads and which node kind initialises, and the viewer
// windows' placement and reloads (debug, off by default); each module or feature skipped
// (warnings, on by default).
GRAVIK_EXPORT const QLoggingCategory& gravikPluginsLog();

// The modules that offer one interface, and their features.
//
// The modules are the static plug-ins linked into the program, then the files directly in each
// directory of `paths` (followed by `suffix` when it is not empty), in path order and by file
// name; a module reached twice counts once. A manager loads those whose IID names a kind that
// answers its interface id. A module's features are its feature list, or, when it has none,
// its component-information name(). A feature offered by two modules belongs to the first.
//
// All managers of the process share one scan of each directory and one load of each module,
// and hold a reference to each module's root until the process ends: modules are never
// unloaded here. Files that cannot serve are skipped with a line (printed as a warning and kept
// in report()): a library file that is no Qt plug-in, a plug-in of another kind of program, a
// module that names no Gravik version or another major.minor in its metadata (refused before it
// is instantiated), one that cannot be loaded, whose root is no QGPlugin or that does not answer
// its own id;
// and each feature that a later module offers again. Other files are passed over silently.
class GRAVIK_EXPORT QGPluginManager
{
public:
    explicit QGPluginManager(const QUuid& id, const QStringList& paths = QStringList(),
                             const QString& suffix = QString(), bool cs = true);
    ~QGPluginManager();
    QGPluginManager(const QGPluginManager&) = delete;
    QGPluginManager& operator=(const QGPluginManager&) = delete;

    QUuid id() const { return _id; }
    // All features of the manager's modules, in module order.
    QStringList featureList() const;
    // The module that offers the feature: its file, or "static plug-in CLASS"; empty when none.
    QString library(const QString& feature) const;
    // *iface becomes the interface of the manager's id of the module offering the feature, with
    // a reference, or null. The result is the module's answer, QE_NOINTERFACE without a
    // module, and QE_NOINTERFACE with nothing written for a null iface.
    QRESULT queryInterface(const QString& feature, QUnknownInterface** iface) const;

    // The lines of every module or feature skipped so far in the process, each once.
    static QStringList report();
    // Whether a module of the kind `iid` (its metadata IID) answers the interface `id`.
    static bool kindAnswers(const QString& iid, const QUuid& id);
    // Adds a line to report() (and to the warnings of the category gravik.plugins), once.
    static void addReport(const QString& line);
    // Runs a call into a module's code: empty, or what it threw ("threw MESSAGE").
    static QString guardedCall(const std::function<void()>& call);
    // The version of this library ("1.0.0").
    static QString libraryVersion();
    // Whether a module's metadata (QPluginLoader::metaData()) names a Gravik version of this
    // library's major.minor; otherwise *reason (when given) says why not, e.g. "built against
    // Gravik 1.1, this is 1.0". Modules name it with FILE "gravik/gravikplugin.json".
    static bool checkVersion(const QJsonObject& metaData, QString* reason = nullptr);

private:
    void addModule(QGPluginModule* module);
    QString key(const QString& feature) const;

    QUuid _id;
    bool _cs;
    QStringList _features;
    QHash<QString, QGPluginModule*> _byFeature;
    QList<QGPluginModule*> _modules;
};

#endif
