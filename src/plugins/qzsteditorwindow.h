#ifndef QZSTEDITORWINDOW_H
#define QZSTEDITORWINDOW_H

#include "gravik_export.h"

#include <QString>
#include <QWidget>

// An editor's window in the host's workspace. Editor plug-ins derive their windows from it; the
// base keeps the file it edits.
class GRAVIK_EXPORT QZStEditorWindow : public QWidget
{
    Q_OBJECT
public:
    explicit QZStEditorWindow(QWidget* parent = nullptr, const char* name = nullptr);
    ~QZStEditorWindow() override;

    virtual void setFile(const QString& file);
    QString file() const { return _file; }

signals:
    void fileChanged();

private:
    QString _file;
};

#endif
