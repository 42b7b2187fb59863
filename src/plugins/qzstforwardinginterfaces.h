/*
 * Three class templates turn calls on an abstract interface into calls on a plug-in object held by
 * plain pointer. The plug-in classes need no common base, since a template accepts any class that
 * has the members it calls. A forwarder can derive from several of them and passes the same
 * plug-in pointer to each.
 */
#ifndef QZSTFORWARDINGINTERFACES_H
#define QZSTFORWARDINGINTERFACES_H

// The interfaces that several forwarders of the plug-in bases answer alike, each calling the
// plug-in base's operation of the same name. A forwarder derives from them in place of the
// interface itself; its unknown interface stays its own.

#include "qcomponentinformationinterface.h"
#include "qzstplugininformationinterface.h"
#include "qzststudioplugininterface.h"

template <class Plugin>
class GRAVIK_EXPORT QZStPluginInformationForwarder : public QZStPluginInformationInterface
{
public:
    // Only stores the pointer, so it can be given a plug-in that is still under construction, as
    // QZStOpenLinkPlugin does.
    explicit QZStPluginInformationForwarder(Plugin* plugin) : _informed(plugin) {}

    QString pluginName() const override { return _informed->pluginName(); }
    QString pluginIcon() const override { return _informed->pluginIcon(); }
    QString pluginDescription() const override { return _informed->pluginDescription(); }
    QString pluginCompanyName() const override { return _informed->pluginCompanyName(); }
    QString pluginCompanyIcon() const override { return _informed->pluginCompanyIcon(); }
    QString pluginCompanyDescription() const override { return _informed->pluginCompanyDescription(); }
    QString pluginCopyRight() const override { return _informed->pluginCopyRight(); }
    QString pluginVersion() const override { return _informed->pluginVersion(); }
    QDate pluginCreation() const override { return _informed->pluginCreation(); }

private:
    // Not owned here: the deriving forwarder decides when the plug-in is deleted. The pointer has
    // a different name in each template, so a class deriving from several has no ambiguous member.
    Plugin* const _informed;
};

template <class Plugin>
class GRAVIK_EXPORT QZStStudioPluginForwarder : public QZStStudioPluginInterface
{
public:
    explicit QZStStudioPluginForwarder(Plugin* plugin) : _studio(plugin) {}

    // Hands both pointers on unchanged and takes no reference to the host here.
    void initialize(QUnknownInterface* host, QZRes* preferences) override { _studio->initialize(host, preferences); }
    void connectAccepted(QObject* receiver, const char* member) override { _studio->connectAccepted(receiver, member); }
    void connectRejected(QObject* receiver, const char* member) override { _studio->connectRejected(receiver, member); }
    PreferenceItem* preferenceSettings() override { return _studio->preferenceSettings(); }

private:
    Plugin* const _studio;
};

// Fits a plug-in that itself has name(), description(), author() and version(). QZStOpenLinkPlugin
// lacks the last three, so its forwarder maps them to the information texts instead.
template <class Plugin>
class GRAVIK_EXPORT QComponentInformationForwarder : public QComponentInformationInterface
{
public:
    explicit QComponentInformationForwarder(Plugin* plugin) : _component(plugin) {}

    QString name() const override { return _component->name(); }
    QString description() const override { return _component->description(); }
    QString author() const override { return _component->author(); }
    QString version() const override { return _component->version(); }

private:
    Plugin* const _component;
};

#endif
