#ifndef QZDIRSELECTDIALOG_H
#define QZDIRSELECTDIALOG_H

#include "gravik_export.h"

#include <QDialog>

class QZPathItem;

// Asks for an export directory, creates it when missing (not its parents) and remembers it for
// the rest of the run: every new dialog opens on the last accepted directory.
class GRAVIK_EXPORT QZDirSelectDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QZDirSelectDialog(const QString& caption = QString(), const QString& text = QString(),
                               QWidget* parent = nullptr, const char* name = nullptr);

    void setDirectory(const QString& dir);
    QString directory() const;
    QZPathItem* pathItem() const { return _pathItem; }
    static QString lastDirectory() { return s_lastDirectory; }

protected slots:
    void accept() override;

private:
    QZPathItem* _pathItem;
    static QString s_lastDirectory;
};

#endif
