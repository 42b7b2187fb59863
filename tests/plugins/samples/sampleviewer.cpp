// A report-viewer module "sampleviewer": it shows a coverage pair, "*.zcs" with "*.zcr", and
// makes plain viewer windows, which keep the files they were given; a window
// named "none" is not made. It keeps the calls it received in its root's property "calls".

#include "qzstinertwindow.h"
#include "qzstviewerplugin.h"
#include "qzstviewerwindow.h"
#include "sampleinformation.h"

#include <QPointer>
#include <QtPlugin>

// Makes viewer windows and finds them again by file. Both create() overloads record the call and
// go through make(), which fills the window with setFiles() and adds it to a list; openedWindow()
// searches that list by the files each window was last given. The plug-in does not own the
// windows: it holds guarded pointers, which turn null when a window is deleted.
class SampleViewerWindow : public QZStInertWindow<QZStViewerWindow>
{
public:
    using QZStInertWindow<QZStViewerWindow>::QZStInertWindow;
    void setFiles(QStringList* files, QStringList* more, ViewerMode mode) override
    {
        // A copy, so it stays valid when the caller's list changes or goes away. A null pointer
        // empties it.
        kept = files ? *files : QStringList();
        QZStViewerWindow::setFiles(files, more, mode);
    }
    QStringList kept;
};

class SampleViewerPlugin : public SampleInformation<QZStViewerPlugin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
public:
    QString name() const override { return QStringLiteral("sampleviewer"); }
    QString description() const override { return QStringLiteral("A viewer for the tests"); }
    void initialize(QUnknownInterface*, QZRes*) override { record(QStringLiteral("initialize")); }
    QStringList accept() override { return {QStringLiteral("*.zcs;*.zcr")}; }
    QStringList filters() override { return {QStringLiteral("Coverage (*.zcs *.zcr)")}; }
    QZStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override
    {
        // The digit is the number of parameters and tells the two overloads apart in the log; the
        // other one adds its flag, as in "create4:true".
        record(QStringLiteral("create3"));
        return make(files, parent, name);
    }
    QZStViewerWindow* create(QStringList& files, bool flag, QWidget* parent, const char* name) override
    {
        record(QStringLiteral("create4:%1").arg(flag ? "true" : "false"));
        return make(files, parent, name);
    }
    QZStViewerWindow* openedWindow(const QString& file) override
    {
        // Deleted windows stay in the list as null pointers, hence the test of w first. If several
        // windows hold the file, the one made first is returned.
        for (const QPointer<SampleViewerWindow>& w : std::as_const(_windows))
            if (w && w->kept.contains(file))
                return w;
        return nullptr;
    }
    void connectAccepted(QObject*, const char* member) override { record(QStringLiteral("accepted:") + member); }
    void connectRejected(QObject*, const char* member) override { record(QStringLiteral("rejected:") + member); }

private:
    QZStViewerWindow* make(QStringList& files, QWidget* parent, const char* name)
    {
        // Only the exact name "none" is refused; a null name still makes a window.
        if (name && qstrcmp(name, "none") == 0)
            return nullptr;
        auto* window = new SampleViewerWindow(parent, name);
        window->setFiles(&files, nullptr, QZStViewerWindow::ReplaceFiles);
        // Added after the files are set, so a listed window already has them for openedWindow().
        _windows << window;
        return window;
    }
    void record(const QString& call) { setProperty("calls", property("calls").toStringList() << call); }

    QList<QPointer<SampleViewerWindow>> _windows;
};

#include "sampleviewer.moc"
