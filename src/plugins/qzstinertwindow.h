#ifndef QZSTINERTWINDOW_H
#define QZSTINERTWINDOW_H

#include <QString>

class QZILogMonitor;
class QZIProgressMonitor;

// The default answers of a document window for the host's commands: every command is disabled
// and does nothing. `Base` is QZStViewerWindow, QZStEditorWindow or QZStudioWindow; a window
// derives from QZStInertWindow<Base> and overrides only the commands it offers and what it
// shows (a viewer: setFiles() and reload(), reading the files it was given).
template <class Base>
class QZStInertWindow : public Base
{
public:
    using Base::Base;

    bool isSaveEnabled() override { return false; }
    bool isSaveAsEnabled() override { return false; }
    bool isPrintEnabled() override { return false; }
    bool isCopyEnabled() override { return false; }
    bool isPasteEnabled() override { return false; }
    bool isCutEnabled() override { return false; }
    bool isUndoEnabled() override { return false; }
    bool isRedoEnabled() override { return false; }
    bool isDelEnabled() override { return false; }
    bool isSelectAllEnabled() override { return false; }
    bool isFindEnabled() override { return false; }
    bool isReplaceEnabled() override { return false; }
    bool isGoToEnabled() override { return false; }
    bool isReloadEnabled() override { return false; }
    bool isZoomInEnabled() override { return false; }
    bool isZoomOutEnabled() override { return false; }
    bool isZoomEnabled() override { return false; }
    bool isMnFilterEnabled() override { return false; }
    bool isResetEnabled() override { return false; }
    bool isExportDocEnabled() override { return false; }

    void save() override {}
    void saveAs() override {}
    void print() override {}
    void copy() override {}
    void paste() override {}
    void cut() override {}
    void undo() override {}
    void redo() override {}
    void del() override {}
    void selectAll() override {}
    using Base::find;
    void find(const QString&) override {}
    void replace() override {}
    void goTo() override {}
    void zoomIn() override {}
    void zoomOut() override {}
    void zoom(int) override {}
    void mnFilter() override {}
    void exportDoc() override {}
};

// An editor's own operations, inert as well.
template <class Base>
class QZStInertEditorWindow : public QZStInertWindow<Base>
{
public:
    using QZStInertWindow<Base>::QZStInertWindow;

    void setFile(const QString&) override {}
    void exportHTML(const QString&, const QString&, QZIProgressMonitor*, QZILogMonitor*) override {}
};

#endif
