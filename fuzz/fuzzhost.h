#ifndef FUZZHOST_H
#define FUZZHOST_H

// What the targets over project data share: one recording host over the installation in batch
// mode, and for project files the packages and the check that a file the library wrote opens
// again and saves to the same bytes.

#include "fuzzfiles.h"
#include "qzstconfiguration.h"
#include "qzstproject.h"
#include "qzstnode.h"
#include "qzsttargetpackage.h"
#include "qzxml.h"
#include "teststudio.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

// Sets up the application and the host once, Qt's messages dropped, projects in batch mode.
inline TestStudio* initializeFuzzHost(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    static TestStudio host;
    host.installDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    QZStData::initialize(&host, nullptr);
    QZStProject::setModeBatch(true);
    return &host;
}

// The host with the configurations and target packages; returns the scratch directory.
inline QTemporaryDir* initializeProjectFuzzing(int* argc, char*** argv)
{
    TestStudio* host = initializeFuzzHost(argc, argv);
    host->rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    host->targetDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR "/targets");
    if (!QZStConfiguration::initialize(host, nullptr) || !QZStTargetPackage::initialize(host, nullptr))
        std::abort();
    static QTemporaryDir dir;
    return &dir;
}

// Every local setting of every configuration of the tree (root configurations included), node
// by node, each value in its written form: what a save and a new open must keep, of every kind.
inline QStringList settingValues(QZStProject* project)
{
    QStringList out;
    const auto add = [&out](const QString& where, const QZPropertyStore* store) {
        QStringList keys = store->propertyNames();
        keys.sort();
        for (const QString& k : std::as_const(keys)) {
            QVariant v = store->property(k);
            // Empty list items cannot be written: only the others count.
            if (v.typeId() == QMetaType::QStringList) {
                QStringList items = v.toStringList();
                items.removeAll(QString());
                v = items;
            }
            out << where + QLatin1Char('|') + k + QLatin1Char('=') + QZXML::fromVariant(v);
        }
    };
    QList<QZStData*> tree{project};
    tree += project->childrenOfClass(nullptr, true);
    for (QZStData* d : std::as_const(tree)) {
        auto* node = qobject_cast<QZStNode*>(d);
        if (!node)
            continue;
        // A name keeps its text but for the characters XML cannot hold, stored as U+FFFD.
        out << QStringLiteral("node ") + QZXML::fromString(QZStData::storableText(node->name()));
        for (const QString& c : node->configurations())
            if (const QZStConfiguration* conf = node->configuration(c))
                add(c, conf);
    }
    for (const QString& c : project->configurations())
        if (const QZStConfiguration* root = project->initialConfiguration(c))
            add(QStringLiteral("root ") + c, root);
    return out;
}

// What the library wrote at path, it reads back with the settings it held, and writes the same
// way again.
inline void checkSavesAgain(const QString& path, const QByteArray& saved, const QStringList& values)
{
    QZStProject again;
    {
        Silence silence;
        again.open(path);
    }
    if (!again.isLoaded() || settingValues(&again) != values)
        std::abort();
    again.setModified(true);
    {
        Silence silence;
        again.save();
    }
    if (contents(path) != saved)
        std::abort();
}

#endif
