#ifndef QZSTUDIOWINDOW_H
#define QZSTUDIOWINDOW_H

#include "gravik_export.h"

#include <QMainWindow>
#include <QString>

class QZILogMonitor;
class QZIProgressMonitor;

// The base of a document window of the host's multiple-document area. The host asks the
// is...Enabled() queries (one per command slot, in slot order) to enable its commands and calls
// the matching slot; it calls activated() and desactivated() as the window gains and loses the
// workspace's focus, and derived windows read the flag through isActivated().
class GRAVIK_EXPORT QZStudioWindow : public QMainWindow
{
    Q_OBJECT
public:
    QZStudioWindow(QWidget* parent = nullptr, const char* name = nullptr, int flags = 0);

    virtual void setFile(const QString& path) = 0;
    virtual bool isSaveEnabled() = 0;
    // A widget the host shows as the outline of the document; none by default.
    virtual QWidget* contentOutlineWidget() const;
    virtual bool isSaveAsEnabled() = 0;
    virtual bool isPrintEnabled() = 0;
    virtual bool isCopyEnabled() = 0;
    virtual bool isPasteEnabled() = 0;
    virtual bool isCutEnabled() = 0;
    virtual bool isUndoEnabled() = 0;
    virtual bool isRedoEnabled() = 0;
    virtual bool isDelEnabled() = 0;
    virtual bool isSelectAllEnabled() = 0;
    virtual bool isFindEnabled() = 0;
    virtual bool isReplaceEnabled() = 0;
    virtual bool isGoToEnabled() = 0;
    virtual bool isReloadEnabled() = 0;
    virtual bool isZoomInEnabled() = 0;
    virtual bool isZoomOutEnabled() = 0;
    virtual bool isZoomEnabled() = 0;
    virtual bool isMnFilterEnabled() = 0;
    virtual bool isResetEnabled() = 0;
    // Expands the macro language of `text` in the context of the document; the base returns the
    // text unchanged.
    virtual QString macro(const QString& text);
    // Writes the document as HTML; the window that implements it defines the two strings.
    virtual void exportHTML(const QString& first, const QString& second, QZIProgressMonitor* progress,
                            QZILogMonitor* log) = 0;

    bool isActivated() const { return _activated; }

public slots:
    virtual void activated();
    virtual void desactivated();
    virtual void save() = 0;
    virtual void saveAs() = 0;
    virtual void print() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void cut() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void del() = 0;
    virtual void selectAll() = 0;
    void find();
    virtual void find(const QString& text) = 0;
    virtual void replace() = 0;
    virtual void goTo() = 0;
    virtual void reload() = 0;
    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
    virtual void zoom(int percent) = 0;
    virtual void mnFilter() = 0;
    virtual void reset() = 0;
    virtual void exportDoc() = 0;

public:
    virtual bool isExportDocEnabled() = 0;
    virtual bool canReload() = 0;

signals:
    void stateChanged();
    void captionChanged(QWidget* window);

protected:
    bool _activated = false;
};

#endif
