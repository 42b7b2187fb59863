#ifndef QZSTPLUGININFORMATIONDEFAULTS_H
#define QZSTPLUGININFORMATIONDEFAULTS_H

#include <QDate>
#include <QString>

// The information texts of a plug-in base (QZStTestNodePlugin, QZStViewerPlugin,
// QZStActivityPlugin, ...) answered by default: its class name as its plug-in name, empty texts
// and no creation date. A module's class derives from QZStPluginInformationDefaults<Base> and
// overrides only the texts it has.
template <class Base>
class QZStPluginInformationDefaults : public Base
{
public:
    using Base::Base;

    QString pluginName() const override { return QString::fromLatin1(this->metaObject()->className()); }
    QString pluginIcon() const override { return QString(); }
    QString pluginDescription() const override { return QString(); }
    QString pluginCompanyName() const override { return QString(); }
    QString pluginCompanyIcon() const override { return QString(); }
    QString pluginCompanyDescription() const override { return QString(); }
    QString pluginCopyRight() const override { return QString(); }
    QString pluginVersion() const override { return QString(); }
    QDate pluginCreation() const override { return QDate(); }
};

#endif
