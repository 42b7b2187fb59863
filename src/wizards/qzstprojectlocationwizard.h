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

    // The name as typed.
    QString name() const;
    // The folder, the directory separator and name(): the project directory.
    QString location() const;
    void setName(const QString& name);
    void setLocation(const QString& location);

    QLineEdit* nameEdit;
    QZPathItem* locationItem;
    QLabel* directoryLabel;

private slots:
    void updateLabel();
};

#endif
