#ifndef QZSTPLAINTESTNODEPLUGIN_H
#define QZSTPLAINTESTNODEPLUGIN_H

#include "qzsttestnodeplugin.h"
#include "qzstplugininformationdefaults.h"

#include <QDate>

// A test-node plug-in with the default answers: it offers no kind, tag or block, makes nothing,
// refuses every place for a node, names a kind by its key and itself by its class name. A
// module's class derives from it and overrides what its kinds use (nodeList(), name(), the two
// nodeTest forms, toAddChild(), toAddNext()). A class that overrides one form of nodeTest,
// nodeTag or init brings the others in with a using-declaration.
class QZStPlainTestNodePlugin : public QZStPluginInformationDefaults<QZStTestNodePlugin>
{
public:
    void initialize() override {}
    QStringList nodeList() override { return {}; }
    QStringList tagList() override { return {}; }
    QStringList configurationList() override { return {}; }
    QString name(const QString& key) override { return key; }
    QPixmap pixmap(const QString&) override { return QPixmap(); }
    QZStData* nodeTest(const QString&, const QString&, QZStData*, QZStData*) override { return nullptr; }
    QZStData* nodeTest(const QString&, const QDomElement&, int, QZStData*, QZStData*) override { return nullptr; }
    QZStData* nodeTag(const QString&, const QDomElement&, int, QZStData*, QZStData*) override { return nullptr; }
    QZStData* nodeTag(const QString&, QMap<QString, QVariant>&, int, QZStData*, QZStData*) override { return nullptr; }
    QZPropertyGroup* propertyDescriptor(const QString&) override { return nullptr; }
    void init(const QString&, QZStConfiguration*) override {}
    void init(const QString&, QZStConfiguration*, const QZStTargetPackage&) override {}
    void reset(const QString&, QZStConfiguration*, const QZStTargetPackage&) override {}
    void init(const QString&, QZStConfiguration*, const QDomElement&, int) override {}
    bool toAddChild(const QString&, QZStData*, QZStData*) override { return false; }
    bool toAddNext(const QString&, QZStData*, QZStData*) override { return false; }
};

#endif
