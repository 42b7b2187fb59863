/*
 * Splits a project plug-in into the class a module derives from and the counted component that the
 * host holds. The first declares the work as virtual functions, most of them pure; the second
 * implements the interfaces and passes the calls on. What the second does not override itself,
 * such as initialize() or pluginName(), is left to forwarder templates that are given the
 * plug-in's type and pointer. A change to a project function's signature therefore has to be made
 * in both classes and in the interface.
 */
#ifndef QZSTPROJECTPLUGIN_H
#define QZSTPROJECTPLUGIN_H

#include "qgplugin.h"
#include "qlibraryinterface.h"
#include "qzstforwardinginterfaces.h"
#include "qzstprojectinterface.h"

#include <QDate>
#include <QObjectCleanupHandler>
#include <QStringList>

class PDataInterface;
class PreferenceItem;
class QTextStream;
class QWidget;
class QZRes;
class QZStProjectPluginPrivate;
class QZStudioWidget;

// Base of the plug-in through which the host drives a whole project document. The module's
// class derives from it and declares
//     Q_PLUGIN_METADATA(IID QZST_PROJECT_IID FILE "gravik/gravikplugin.json")
// The project and its window are the plug-in's; the module does not track them.
class GRAVIK_EXPORT QZStProjectPlugin : public QGPlugin
{
    Q_OBJECT
public:
    // Also creates the QZStProjectPluginPrivate that will later delete this object, so an instance
    // must come from new, never from the stack or a static.
    QZStProjectPlugin();
    ~QZStProjectPlugin() override;

    // Null strings unless overridden.
    virtual QString name() const;
    virtual QString description() const;
    virtual QString author() const;
    virtual QString version() const;
    virtual void initialize(QUnknownInterface* host, QZRes* preferences) = 0;
    // The receiver and member pair has the shape that Qt's string-based connect() takes, where a
    // mismatched signature shows up only at run time, not when compiling.
    virtual void connectAccepted(QObject* receiver, const char* member) = 0;
    virtual void connectRejected(QObject* receiver, const char* member) = 0;
    virtual PreferenceItem* preferenceSettings() = 0;
    virtual QStringList accept() = 0;
    virtual QStringList filters() = 0;
    // A null string unless overridden.
    virtual QString projectName() const;
    virtual QZStudioWidget* create(const QStringList& files, QWidget* parent, const char* name) = 0;
    virtual QZStudioWidget* createnew(QWidget* parent, const char* name) = 0;
    virtual void setBatchMode(bool batch) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The four target commands share one signature. They return nothing, so the receiver and
    // member pair is the only channel in the call itself for reporting back.
    virtual void build(const QString& target, QObject* receiver, const char* member) = 0;
    virtual void rebuild(const QString& target, QObject* receiver, const char* member) = 0;
    virtual void execute(const QString& target, QObject* receiver, const char* member) = 0;
    virtual void clean(const QString& target, QObject* receiver, const char* member) = 0;
    virtual void view(const QString& target) = 0;
    virtual void exportHTML(const QString& target, const QString& file) = 0;
    virtual void setCurrentConfiguration(const QString& name) = 0;
    virtual QString currentConfiguration() = 0;
    virtual QString directory() const = 0;
    virtual QString absFilePath() const = 0;
    virtual void save() = 0;
    virtual void saveAs() = 0;
    virtual void saveAsTemplate() = 0;
    virtual bool modified() const = 0;
    virtual QZStudioWidget* projectWindow() = 0;
    virtual void getSelectedNode(QTextStream& stream) = 0;
    virtual PDataInterface* projectObject() = 0;
    virtual PDataInterface* focusObject() = 0;
    virtual void addNewProject() = 0;
    virtual void addExistingProject() = 0;
    virtual void importProject() = 0;
    virtual bool isRunning() const = 0;
    virtual QStringList tspDirList() const = 0;
    virtual void addFiles(const QStringList& files, PDataInterface* target) = 0;

    // From here to pluginCreation() the functions are pure, unlike name() or version() above, so a
    // derived class has to supply each of them before it can be instantiated.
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
    // Private, so a derived class can only use the default constructor; that way QGPlugin and d
    // are sure to get the same forwarder.
    explicit QZStProjectPlugin(QZStProjectPluginPrivate* d);
    // Not owned: the forwarder owns this object, not the other way round.
    [[maybe_unused]] QZStProjectPluginPrivate* d;
};

// The component side of a QZStProjectPlugin: its component-information, project, studio-plug-in
// (under both of its ids), information and library interfaces, with one reference count. It
// owns the plug-in object.
class GRAVIK_EXPORT QZStProjectPluginPrivate : public QComponentInformationForwarder<QZStProjectPlugin>,
                                               public QZStProjectInterface,
                                               public QZStStudioPluginForwarder<QZStProjectPlugin>,
                                               public QZStPluginInformationForwarder<QZStProjectPlugin>,
                                               public QLibraryInterface
{
public:
    // Takes ownership of `plugin`, and stores the pointer without calling through it, because the
    // plug-in is still under construction at that point.
    explicit QZStProjectPluginPrivate(QZStProjectPlugin* plugin);
    // Meant to be reached through release(). A direct delete would take the plug-in along and
    // leave every pointer got from queryInterface() dangling.
    virtual ~QZStProjectPluginPrivate();

    // One override of each of these three serves all the interface bases, so a call through any
    // interface pointer reaches the same _count.
    QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) override;
    unsigned long addRef() override;
    unsigned long release() override;

    // The project functions down to addFiles() are the ones this class forwards by hand.
    QStringList accept() override;
    QStringList filters() override;
    QString projectName() const override;
    QZStudioWidget* create(const QStringList& files, QWidget* parent, const char* name) override;
    QZStudioWidget* createnew(QWidget* parent, const char* name) override;
    void setBatchMode(bool batch) override;
    QZStudioWidget* projectWindow() override;
    void close() override;
    bool isOpen() const override;
    void build(const QString& target, QObject* receiver, const char* member) override;
    void rebuild(const QString& target, QObject* receiver, const char* member) override;
    void execute(const QString& target, QObject* receiver, const char* member) override;
    void clean(const QString& target, QObject* receiver, const char* member) override;
    void view(const QString& target) override;
    void exportHTML(const QString& target, const QString& file) override;
    void setCurrentConfiguration(const QString& name) override;
    QString currentConfiguration() override;
    QString directory() const override;
    QString absFilePath() const override;
    void save() override;
    void saveAs() override;
    void saveAsTemplate() override;
    bool modified() const override;
    void getSelectedNode(QTextStream& stream) override;
    PDataInterface* projectObject() override;
    PDataInterface* focusObject() override;
    void addNewProject() override;
    void addExistingProject() override;
    void importProject() override;
    bool isRunning() const override;
    QStringList tspDirList() const override;
    void addFiles(const QStringList& files, PDataInterface* target) override;

    // Part of QLibraryInterface, and answered here without asking the plug-in, which has no
    // matching functions.
    bool init() override;
    void cleanup() override;
    bool canUnload() const override;

private:
    // Starts at 0, so a new object has no owner until the first addRef(). One queryInterface()
    // brings it to 1, a second to 2, and two release() calls then end the object. addRef() returns
    // the value before its increment, release() the value after its decrement.
    unsigned long _count = 0;
    // The pointer is const, the plug-in is not: it cannot be redirected after construction, yet
    // const methods here may call non-const functions of the plug-in.
    QZStProjectPlugin* const _plugin;
    QObjectCleanupHandler _windows;
};

#endif
