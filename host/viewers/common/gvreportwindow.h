#ifndef GVREPORTWINDOW_H
#define GVREPORTWINDOW_H

#include "gvreport.h"
#include "qzstinertwindow.h"
#include "qzstviewerwindow.h"

class GvReportModel;
class QPlainTextEdit;
class QTreeView;

// The window of a report viewer: a tree of what its parser read from the files, and below it
// the errors ("file:line: reason"). It reads the files when it is given them and again on each
// reloadFile(); copy() puts the selected rows on the clipboard, exportHTML(path, title) writes
// the tree as an HTML table.
class GvReportWindow : public QZStInertWindow<QZStViewerWindow>
{
    Q_OBJECT
public:
    GvReportWindow(GvParser parser, const QStringList& headers, QWidget* parent = nullptr, const char* name = nullptr);

    void setFiles(QStringList* files, QStringList* more, ViewerMode mode) override;
    void exportHTML(const QString& path, const QString& title, QZIProgressMonitor* progress,
                    QZILogMonitor* log) override;

    bool isCopyEnabled() override;
    bool isSelectAllEnabled() override { return true; }
    bool isReloadEnabled() override { return !_files.isEmpty(); }
    bool canReload() override { return !_files.isEmpty(); }
    void copy() override;
    void selectAll() override;
    void reload() override;
    // In mode 4 the text of the live channel is read as one more file, "live", after the others.
    void streamCharReceived(const char* text) override;

    // The files shown, in order, each once.
    QStringList files() const { return _files; }
    GvReportModel* model() const { return _model; }
    QTreeView* view() const { return _view; }
    QStringList errors() const;
    // How many times the files were read.
    int loads() const { return _loads; }
    // The text of every row, depth first, the cells joined by " | ", indented by two blanks a level.
    QStringList rowTexts() const;

protected:
    // A double click on a row; by default nothing.
    virtual void openRow(int row);
    // What the window shows: by default its files (and the live text) read by its parser.
    virtual GvReport read(const QVector<GvInput>& live);
    void load();

private:
    GvParser _parser;
    QStringList _files;
    GvReportModel* _model;
    QTreeView* _view;
    QPlainTextEdit* _errors;
    QByteArray _live;
    int _loads = 0;
};

#endif
