#ifndef QZSTPROJECTLOCATIONWIZARD_H
#define QZSTPROJECTLOCATIONWIZARD_H

#include "gravik_export.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QZPathItem;

// The name-and-location panel of a new project: the project's name, the folder that will hold
// the project directory, and the resulting directory.
class GRAVIK_EXPORT QZStProjectLocationWizard : public QWidget
{
    Q_OBJECT
public:
    QZStProjectLocationWizard(QWidget* parent, const char* name);

    // The name as typed (not trimmed).
    QString name() const;
    // The folder, the directory separator and name(): the project directory.
    QString location() const;
    void setName(const QString& name);
    void setLocation(const QString& location);

    // Whether the name can name a project directory inside the folder: not empty, not "." or
    // "..", and without "/" or "\". Other names (blanks included) are kept as typed.
    static bool isValidName(const QString& name);
    // False, after a warning box titled with the host's caption (on standard error without
    // `gui`), when the name cannot be used.
    bool checkName(QWidget* parent, bool gui = true) const;

    QLineEdit* nameEdit;
    QZPathItem* locationItem;
    QLabel* directoryLabel;

private slots:
    void updateLabel();
};

#endif
