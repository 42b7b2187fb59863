#ifndef QZSTRINGSELECTION_H
#define QZSTRINGSELECTION_H

#include "gravik_export.h"

#include <QDialog>

class QBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Lets the user pick one entry out of a list of strings shown with icons. The selected text
// follows the current entry (null until one became current); the dialog's result says whether
// it was accepted.
class GRAVIK_EXPORT QZStringSelection : public QDialog
{
    Q_OBJECT
public:
    explicit QZStringSelection(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                               Qt::WindowFlags f = {});

    QString getSelectedItem() const { return _selected; }

    QLabel* ListLabel;
    QListWidget* ListView;
    QPushButton* buttonHelp;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    virtual void setSelectedItem(QListWidgetItem* item);
    virtual void addElement(const QString& text, const QPixmap& pixmap);

protected:
    QBoxLayout* QZStringSelectionLayout;
    QBoxLayout* Layout2;
    QBoxLayout* Layout1;

private:
    QString _selected;
};

#endif
