#ifndef QZSTPROPERTYMISRA_H
#define QZSTPROPERTYMISRA_H

#include "gravik_export.h"
#include "qzpropertymap.h"

// The MISRA rule file of a configuration: a path ("<default>" stands for the installation's
// rule file). Edited with QZStMisraConfWidget; the path is stored as chosen.
class GRAVIK_EXPORT QZStPropertyMisra : public QZPropertyMapPathItem
{
public:
    explicit QZStPropertyMisra(const QString& name) : QZPropertyMapPathItem(name)
    {
        setFileDialogMode(QZFileDialogMode::ExistingFile);
    }

    QWidget* createEditor(QWidget* parent) override;
    // The directory of the project of the bound configuration's node; empty without one.
    QString projectDirectory() const;
};

// The rule file stored relative to the project directory when the project preference
// "use_relative_path" is on (see _projectPath). The kind the settings loader makes.
class GRAVIK_EXPORT QZStPropertyMisra2 : public QZStPropertyMisra
{
public:
    explicit QZStPropertyMisra2(const QString& name) : QZStPropertyMisra(name) {}

    QString basePath() const override;
};

#endif
