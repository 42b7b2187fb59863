#ifndef TESTSTUDIOVIEWER_H
#define TESTSTUDIOVIEWER_H

#include "qzstplugininformationdefaults.h"
#include "qzstinertwindow.h"
#include "qzstviewerplugin.h"
#include "qzstviewerwindow.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

class QZSTSplitJavaPSurvey;

// The window of a TestStudioViewer: a plain viewer window that records, in order, every call
// the library makes on it and its show and focus events, one line each:
//   "setFiles FILES | MORE MODE" (FILES and MORE joined by ","), "setMode MODE",
//   "setNode NUMBER PATH", "setChannel N", "stream TEXT", "show", "focus".
// A memory-profile window follows a Java run as a plug-in would: given the files [trace file,
// memory file, Java output, source directories...], it splits the output into the two files and
// records "JAVA_Split_end" when the output has ended. It keeps the files it was given: mode 1
// adds those not kept yet, the other modes replace them.
class TestStudioViewerWindow : public QZStInertWindow<QZStViewerWindow>
{
    Q_OBJECT
public:
    TestStudioViewerWindow(QWidget* parent, const QString& name, bool followsJavaOutput = false);
    ~TestStudioViewerWindow() override;

    // The lines recorded so far; the viewer that made the window keeps them after it is gone.
    QStringList calls() const { return *record; }
    std::shared_ptr<QStringList> record = std::make_shared<QStringList>();
    // The splitter of the Java output, while one follows it.
    QZSTSplitJavaPSurvey* javaSplitter() const { return _javaSplitter.get(); }

    QStringList files() const { return _files; }
    QStringList moreFiles() const { return _moreFiles; }

    void setFiles(QStringList* files, QStringList* moreFiles, ViewerMode mode) override;
    // As setFiles(), without recording the call.
    void keepFiles(QStringList* files, QStringList* moreFiles, ViewerMode mode);
    void setNode(const nodeData& data) override;
    void setMode(ViewerMode mode) override;
    void setChannel(int channel) override;

public slots:
    void streamCharReceived(const char* text) override;

protected:
    bool event(QEvent* e) override;

private:
    QStringList _files;
    QStringList _moreFiles;
    bool _followsJavaOutput;
    QStringList _sourceDirectories;
    std::unique_ptr<QZSTSplitJavaPSurvey> _javaSplitter;
};

// A report viewer of TestStudio (TestStudio::addReportViewer): it accepts `patterns`, and each
// window it makes is a recording window on the files it was given. It records what it was
// asked.
class TestStudioViewer : public QZStPluginInformationDefaults<QZStViewerPlugin>
{
    Q_OBJECT
public:
    explicit TestStudioViewer(const QString& feature) : _feature(feature) {}

    QStringList patterns;
    bool fail = false; // create() answers null
    int created = 0;
    QStringList opened;    // the files of every window made, in order
    QList<bool> flags;     // the flag of every create() call
    // Every window made, in order; null once it is destroyed.
    QList<QPointer<TestStudioViewerWindow>> windows;
    // What each of them recorded, kept after the window is gone.
    QList<std::shared_ptr<QStringList>> windowCalls;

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

private:
    QString _feature;
};

#endif
