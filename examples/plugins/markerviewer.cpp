// The report viewer "Markers": opens the lists of the node kind "marker_scan" (files *.mks,
// lines "FILE:LINE: MARKER TEXT") as a table. The window derives from the viewer window with
// the default answers for the host's commands, and writes only what it shows.

#include <gravik/qzstinertwindow.h>
#include <gravik/qzstviewerplugin.h>
#include <gravik/qzstviewerwindow.h>
#include <gravik/version.h>

#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtPlugin>

// Shows marker lists as a four-column table and hands such windows out through a viewer plug-in.
// The plug-in creates a window and gives it its files by setFiles(); the window keeps the paths,
// and load() builds the table and the title from them. A reload request or a changed file goes
// through load() again, so the rows follow what is on disk. The plug-in remembers its windows by
// guarded pointers, which lets openedWindow() find one that already shows a file.
class MarkerWindow : public QZStInertWindow<QZStViewerWindow>
{
public:
    MarkerWindow(QWidget* parent, const char* name) : QZStInertWindow<QZStViewerWindow>(parent, name)
    {
        _table = new QTreeWidget(this);
        _table->setRootIsDecorated(false);
        _table->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Line"), QStringLiteral("Marker"),
                                 QStringLiteral("Text")});
        setCentralWidget(_table);
        // A file shown that changes on disk is read again.
        connect(this, &QZStViewerWindow::reloadFile, this, [this](const QString&) { load(); });
        // No files are set yet, so this only gives the empty window its title, "Markers: 0 found".
        load();
    }

    void setFiles(QStringList* files, QStringList* more, ViewerMode mode) override
    {
        QZStViewerWindow::setFiles(files, more, mode);
        // AddFiles keeps the paths already shown; any other mode starts from an empty list. Either
        // pointer may be null, and a path already present is skipped: adding a.mks and b.mks to a
        // window showing a.mks leaves a.mks, b.mks.
        if (mode != AddFiles)
            _files.clear();
        for (QStringList* list : {files, more})
            if (list)
                for (const QString& f : std::as_const(*list))
                    if (!_files.contains(f))
                        _files << f;
        load();
    }

    bool isReloadEnabled() override { return !_files.isEmpty(); }
    bool canReload() override { return !_files.isEmpty(); }
    void reload() override { load(); }

    QStringList files() const { return _files; }

private:
    // Rebuilds the whole table from _files. It must run after each change of that list, since
    // nothing else fills the rows or updates the title.
    void load()
    {
        // Deletes the old rows; without this, each reload would show them again.
        _table->clear();
        static const QRegularExpression entry(QStringLiteral("^(.*):(\\d+): (\\S+) ?(.*)$"));
        int unreadable = 0;
        for (const QString& path : std::as_const(_files)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                // A file that cannot be opened is counted for the title and does not stop the
                // others from being read.
                ++unreadable;
                continue;
            }
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                const QRegularExpressionMatch m = entry.match(line);
                if (m.hasMatch())
                    new QTreeWidgetItem(_table, {m.captured(1), m.captured(2), m.captured(3), m.captured(4)});
            }
        }
        _table->header()->resizeSections(QHeaderView::ResizeToContents);
        // Counts rows, not lines read, so lines that do not match are left out. Five rows and one
        // missing file give "Markers: 5 found, 1 file(s) unreadable".
        QString title = QStringLiteral("Markers: %1 found").arg(_table->topLevelItemCount());
        if (unreadable)
            title += QStringLiteral(", %1 file(s) unreadable").arg(unreadable);
        setWindowTitle(title);
    }

    QTreeWidget* _table;
    QStringList _files;
};

class MarkerViewerPlugin : public QZStViewerPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
public:
    // The feature, and the name of the report row under a node's Results.
    QString name() const override { return QStringLiteral("Markers"); }
    void initialize(QUnknownInterface*, QZRes*) override {}
    // The files of a node this viewer opens: one entry, one pattern.
    QStringList accept() override { return {QStringLiteral("*.mks")}; }
    QStringList filters() override { return {QStringLiteral("Marker lists (*.mks)")}; }

    QZStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override
    {
        return create(files, true, parent, name);
    }
    // With the flag false the window waits for setFiles().
    QZStViewerWindow* create(QStringList& files, bool flag, QWidget* parent, const char* name) override
    {
        auto* window = new MarkerWindow(parent, name);
        if (flag && !files.isEmpty())
            window->setFiles(&files, nullptr, QZStViewerWindow::ReplaceFiles);
        // Entries of destroyed windows have become null by themselves; dropping them here keeps
        // the list from growing with each window opened and closed.
        _windows.removeAll(nullptr);
        _windows << window;
        return window;
    }
    QZStViewerWindow* openedWindow(const QString& file) override
    {
        // Paths are compared as plain strings, so a file is found only under the spelling it was
        // opened with. When several windows show it, the one created first is returned.
        for (const QPointer<MarkerWindow>& w : std::as_const(_windows))
            if (w && w->files().contains(file))
                return w;
        return nullptr;
    }
    void connectAccepted(QObject*, const char*) override {}
    void connectRejected(QObject*, const char*) override {}

    QString pluginName() const override { return QStringLiteral("Markers"); }
    QString pluginIcon() const override { return QString(); }
    QString pluginDescription() const override { return QStringLiteral("The marker lists of the Marker Scan"); }
    QString pluginCompanyName() const override { return QString(); }
    QString pluginCompanyIcon() const override { return QString(); }
    QString pluginCompanyDescription() const override { return QString(); }
    QString pluginCopyRight() const override { return QString(); }
    QString pluginVersion() const override { return QStringLiteral(GRAVIK_VERSION_STR); }
    QDate pluginCreation() const override { return QDate(2026, 1, 1); }

private:
    // Guarded pointers that do not own: a window may be destroyed elsewhere, and its entry then
    // reads as null instead of dangling.
    QList<QPointer<MarkerWindow>> _windows;
};

#include "markerviewer.moc"
