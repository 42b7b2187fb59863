#ifndef GVREPORTPLUGIN_H
#define GVREPORTPLUGIN_H

#include "gvreport.h"
#include "qzstviewerplugin.h"

#include <QList>
#include <QPointer>

class GvReportWindow;

// What one report viewer is: its feature, its plug-in name, the file patterns it accepts, its
// parser and the columns of its tree.
struct GvViewerKind
{
    const char* feature;
    const char* pluginName;
    QStringList patterns;
    GvParser parser;
    QStringList headers;
};

// The plug-in of one report viewer. create() makes a GvReportWindow of the kind; with the flag
// false (a run's reporter) the window waits for setFiles(), otherwise it shows the files given
// at once. openedWindow(file) is the open window that shows the file.
class GvReportPlugin : public QZStViewerPlugin
{
public:
    explicit GvReportPlugin(GvViewerKind kind) : _kind(std::move(kind)) {}

    QString name() const override { return QString::fromLatin1(_kind.feature); }
    QString description() const override { return pluginName(); }
    void initialize(QUnknownInterface*, QZRes*) override {}
    QStringList accept() override { return _kind.patterns; }
    QStringList filters() override;
    QZStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override;
    QZStViewerWindow* create(QStringList& files, bool flag, QWidget* parent, const char* name) override;
    QZStViewerWindow* openedWindow(const QString& file) override;
    void connectAccepted(QObject*, const char*) override {}
    void connectRejected(QObject*, const char*) override {}

    QString pluginName() const override { return QString::fromLatin1(_kind.pluginName); }
    QString pluginIcon() const override { return QString(); }
    QString pluginDescription() const override { return pluginName(); }
    QString pluginCompanyName() const override { return QStringLiteral("Gravik"); }
    QString pluginCompanyIcon() const override { return QString(); }
    QString pluginCompanyDescription() const override { return QString(); }
    QString pluginCopyRight() const override { return QString(); }
    QString pluginVersion() const override { return QStringLiteral("1.0"); }
    QDate pluginCreation() const override { return QDate(2026, 1, 1); }

protected:
    // The window of the kind, before it is given files.
    virtual GvReportWindow* makeWindow(QWidget* parent, const char* name);

private:
    GvViewerKind _kind;
    QList<QPointer<GvReportWindow>> _windows;
};

#endif
