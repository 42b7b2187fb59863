#ifndef QZSTFOLDERDIALOG_H
#define QZSTFOLDERDIALOG_H

#include "gravik_export.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for the name and the wildcard filters of a folder. The owner clears both fields and
// disables OK before exec(), and reads the two texts after an accepted run; accepted() is
// QDialog's.
class GRAVIK_EXPORT QZStFolderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QZStFolderDialog(QWidget* parent = nullptr, const char* name = nullptr);

    QLineEdit* nameLine;
    QLineEdit* filtersLine;
    QPushButton* okButton;
    QPushButton* cancelButton;

public slots:
    void accept() override;

private slots:
    void namefilled();
};

#endif
