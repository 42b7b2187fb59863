#ifndef QZPATHITEM_H
#define QZPATHITEM_H

#include "gravik_export.h"
#include "qzfiledialogmode.h"

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

// A line edit for one file or directory path and a "..." button that opens the file or
// directory dialog of the mode. A text that starts with white space is refused while typing.
class GRAVIK_EXPORT QZPathItem : public QWidget
{
    Q_OBJECT
public:
    explicit QZPathItem(QZFileDialogMode mode = QZFileDialogMode::ExistingFile, QWidget* parent = nullptr,
                        const char* name = nullptr);

    QLineEdit* lineEdit() const { return _lineEdit; }
    QToolButton* button() const { return _button; }
    void setFilters(const QStringList& filters) { _filters = filters; }
    QStringList filters() const { return _filters; }
    QZFileDialogMode mode() const { return _mode; }
    QString caption() const { return _caption; }
    QString directory() const { return _directory; }
    // The caption of the chooser dialog (not a window title).
    virtual void setCaption(const QString& caption);

public slots:
    virtual void setDirectory(const QString& dir);
    virtual void setPath(const QString& path);

signals:
    void pathSelected(const QString& path);
    void pathValidated(const QString& path);

protected slots:
    void chooseDir();

private:
    QHBoxLayout* _layout;
    QToolButton* _button;
    QLineEdit* _lineEdit;
    QString _caption;
    QStringList _filters;
    QZFileDialogMode _mode;
    QString _directory;
};

#endif
