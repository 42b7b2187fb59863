#ifndef GVPLUGINHOST_H
#define GVPLUGINHOST_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <exception>
#include <memory>

class QGPluginManager;
class QUnknownInterface;

// The host's side of the plug-in modules of an installation.
//
// Before anything loads them, vet() runs each module file in a child process (the probe: the
// program given with the probe option and the file), which loads it, creates its root and asks
// it for its kind's interface. Verdicts are cached by path, size and modification time; the
// files that passed are linked into the vetted folder, which the library and the host then load
// from. A marker file names the plug-in and operation of each host call into a module (call());
// a marker left by a run that ended during such a call disables that plug-in at the next start,
// until enable(). Every problem is a report line, also given to reported().
class GvPluginHost : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        QString file;     // the module's file name
        QString state;    // "loaded", "skipped", "crashed", "disabled", "failed"
        QString detail;   // the report line, empty when loaded
    };

    // `pluginDir`: the installation's modules; `stateDir`: where the cache, the vetted folder,
    // the marker and the disabled list live.
    GvPluginHost(const QString& pluginDir, const QString& stateDir, QObject* parent = nullptr);
    ~GvPluginHost() override;

    // The child that vets one module: `program` runs as `program --probe-plugin FILE`. Without
    // one, the modules are loaded unvetted from the installation's folder.
    void setProbeProgram(const QString& program) { _probeProgram = program; }
    // Reads the marker and the disabled list, vets each module and fills the vetted folder;
    // returns the folder to load from.
    QString vet();
    QString loadDir() const { return _loadDir; }
    QString markerPath() const;

    const QList<Entry>& entries() const { return _entries; }
    QStringList reports() const { return _reports; }

    // The host kinds: activity, import, export, viewer, editor, project, open link.
    static QList<QUuid> hostKinds();
    // Features of the modules of the kind, in module order (none of a failed plug-in's).
    QStringList featureList(const QUuid& id);
    // The interface `id` of the module offering the feature, add-ref'd, or null.
    QUnknownInterface* queryInterface(const QString& feature, const QUuid& id);
    // The module file that offers the feature, or empty.
    QString moduleOf(const QString& feature, const QUuid& id);

    // Runs `f` with the marker naming the feature's module and `operation`. An exception that
    // leaves it is reported ("OP failed: what()"), the module's features are disabled until the
    // program ends, and false is returned.
    template <class F>
    bool call(const QString& module, const QString& operation, F f)
    {
        if (_failed.contains(module))
            return false;
        setMarker(module, operation);
        try {
            f();
        } catch (const std::exception& e) {
            clearMarker();
            callFailed(module, operation, QString::fromLocal8Bit(e.what()));
            return false;
        } catch (...) {
            clearMarker();
            callFailed(module, operation, QStringLiteral("unknown exception"));
            return false;
        }
        clearMarker();
        return true;
    }

    // Lets a disabled plug-in load at the next start.
    void enable(const QString& file);
    bool isDisabled(const QString& file) const { return _disabled.contains(file); }

    // The child's side: loads `file` and prints the verdict; the exit code is 0 when it serves.
    static int probe(const QString& file);

signals:
    void reported(const QString& line);
    // An exception left a call (after reported()); the host shows the line in a box.
    void callFailedWith(const QString& line);

private:
    void report(const QString& file, const QString& state, const QString& line);
    void setMarker(const QString& module, const QString& operation);
    void clearMarker();
    void callFailed(const QString& module, const QString& operation, const QString& what);
    void writeDisabled();
    QGPluginManager* manager(const QUuid& id);

    QString _pluginDir;
    QString _stateDir;
    QString _loadDir;
    QString _probeProgram;
    QList<Entry> _entries;
    QStringList _reports;
    QStringList _disabled;
    QStringList _failed;
    QList<QPair<QUuid, QGPluginManager*>> _managers;
};

#endif
