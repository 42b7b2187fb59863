#ifndef QZPATHITEMCOMBOBOX_H
#define QZPATHITEMCOMBOBOX_H

#include "gravik_export.h"
#include "qzfiledialogmode.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QToolButton;

// An editable combo box for one path and a "..." button that opens the file or directory
// dialog of the mode; the file modes all open an open-file dialog.
class GRAVIK_EXPORT QZPathItemComboBox : public QWidget
{
    Q_OBJECT
public:
    explicit QZPathItemComboBox(QZFileDialogMode mode = QZFileDialogMode::ExistingFile,
                                QWidget* parent = nullptr, const char* name = nullptr);

    QComboBox* comboBox() const { return _comboBox; }
    QToolButton* button() const { return _button; }
    void setFilters(const QStringList& filters) { _filters = filters; }
    QZFileDialogMode mode() const { return _mode; }
    QString caption() const { return _caption; }
    QString directory() const { return _directory; }
    virtual void setCaption(const QString& caption);

public slots:
    virtual void setDirectory(const QString& dir);

signals:
    void pathSelected(const QString& path);

protected slots:
    void chooseDir();

private:
    QToolButton* _button;
    QComboBox* _comboBox;
    QString _caption;
    QStringList _filters;
    QZFileDialogMode _mode;
    QString _directory;
};

#endif
