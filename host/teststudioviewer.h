#ifndef TESTSTUDIOVIEWER_H
#define TESTSTUDIOVIEWER_H

#include "qzstviewerplugin.h"

#include <QDate>
#include <QList>
#include <QStringList>

// A report viewer of TestStudio (TestStudio::addReportViewer): it accepts `patterns`, and each
// window it makes is a plain viewer window on the files it was given. It records what it was
// asked.
class TestStudioViewer : public QZStViewerPlugin
{
    Q_OBJECT
public:
    explicit TestStudioViewer(const QString& feature) : _feature(feature) {}

    QStringList patterns;
    bool fail = false; // create() answers null
    int created = 0;
    QStringList opened;    // the files of every window made, in order
    QList<bool> flags;     // the flag of every create() call

    // Back to accepting nothing, with nothing recorded.
    void reset();

    QString name() const override { return _feature; }
    void initialize(QUnknownInterface*, QZRes*) override {}
    QStringList accept() override { return patterns; }
    QStringList filters() override { return {}; }
    QZStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override;
    QZStViewerWindow* create(QStringList& files, bool flag, QWidget* parent, const char* name) override;
    void connectAccepted(QObject*, const char*) override {}
    void connectRejected(QObject*, const char*) override {}

    QString pluginName() const override { return _feature; }
    QString pluginIcon() const override { return QString(); }
    QString pluginDescription() const override { return QString(); }
    QString pluginCompanyName() const override { return QString(); }
    QString pluginCompanyIcon() const override { return QString(); }
    QString pluginCompanyDescription() const override { return QString(); }
    QString pluginCopyRight() const override { return QString(); }
    QString pluginVersion() const override { return QString(); }
    QDate pluginCreation() const override { return QDate(); }

private:
    QString _feature;
};

#endif
