#ifndef QZSTUDIOWIDGET_H
#define QZSTUDIOWIDGET_H

#include "gravik_export.h"

#include <QString>
#include <QWidget>

// The base of a document widget that the host places in its workspace. The host asks the
// is...Enabled() queries to enable its commands and calls the matching slot; stateChanged()
// says that the answers may have changed.
class GRAVIK_EXPORT QZStudioWidget : public QWidget
{
    Q_OBJECT
public:
    QZStudioWidget(QWidget* parent = nullptr, const char* name = nullptr, int flags = 0);

    virtual bool isSaveEnabled() = 0;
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
    virtual bool isResetEnabled() = 0;
    virtual bool isExportDocEnabled() = 0;
    // Expands the macro language of `text` in the context of the document; the base returns the
    // text unchanged.
    virtual QString macro(const QString& text);

public slots:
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
    virtual void reset() = 0;
    virtual void exportDoc() = 0;

signals:
    void stateChanged();
};

#endif
