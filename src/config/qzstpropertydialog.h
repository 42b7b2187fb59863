#ifndef QZSTPROPERTYDIALOG_H
#define QZSTPROPERTYDIALOG_H

#include "gravik_export.h"

#include <QDialog>

class QPushButton;
class QVBoxLayout;

// The dialog that the "..." button of a setting's editor opens: the setting's label as
// caption, the editing widget, and below it "&Ok" (accept) and "&Cancel" (reject).
class GRAVIK_EXPORT QZStPropertyDialog : public QDialog
{
    Q_OBJECT
public:
    QZStPropertyDialog(const QString& caption, QWidget* parent);

    // Places the editing widget (a child of the dialog) above the buttons.
    void setContents(QWidget* contents);

    QPushButton* okButton() const { return _ok; }
    QPushButton* cancelButton() const { return _cancel; }

private:
    QVBoxLayout* _layout;
    QPushButton* _ok;
    QPushButton* _cancel;
};

#endif
