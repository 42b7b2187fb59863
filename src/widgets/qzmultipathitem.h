#ifndef QZMULTIPATHITEM_H
#define QZMULTIPATHITEM_H

#include "gravik_export.h"
#include "qzfiledialogmode.h"
#include "qzpathbox.h"

#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A line edit holding several paths separated by ";" and a "..." button that opens a dialog
// with a path box in which the list is edited.
class GRAVIK_EXPORT QZMultiPathItem : public QWidget
{
    Q_OBJECT
public:
    explicit QZMultiPathItem(QWidget* parent = nullptr, const char* name = nullptr);

    void setPaths(const QStringList& paths);
    QStringList paths() const;

    QLineEdit* lineEdit() const { return _lineEdit; }
    QToolButton* button() const { return _button; }
    void setFilters(const QStringList& filters) { _filters = filters; }
    void setButtonsMode(QZPathBox::ButtonsMode mode) { _buttonsMode = mode; }
    void setSelectorMode(QZPathBox::SelectorMode mode) { _selectorMode = mode; }
    void setMode(QZFileDialogMode mode) { _dialogMode = mode; }
    QString caption() const { return _caption; }
    QString directory() const { return _directory; }
    QPixmap icon() const { return _icon; }
    // The caption of the chooser dialog (not a window title).
    virtual void setCaption(const QString& caption);

public slots:
    virtual void setDirectory(const QString& dir);
    // The icon of the chooser dialog (not a window icon).
    virtual void setIcon(const QPixmap& pixmap);

signals:
    void pathSelected(const QString& text);
    void pathValidated(const QStringList& paths);

protected slots:
    void chooseDir();

private:
    QToolButton* _button;
    QLineEdit* _lineEdit;
    QString _caption;
    QString _directory;
    QPixmap _icon;
    QZPathBox::ButtonsMode _buttonsMode = QZPathBox::Single;
    QZPathBox::SelectorMode _selectorMode = QZPathBox::PlainItems;
    QZFileDialogMode _dialogMode = QZFileDialogMode::ExistingFiles;
    QStringList _filters;
};

#endif
