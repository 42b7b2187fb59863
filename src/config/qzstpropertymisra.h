#ifndef QZSTPROPERTYMISRA_H
#define QZSTPROPERTYMISRA_H

#include "gravik_export.h"
#include "qzpropertymap.h"

// The MISRA rule file of a configuration: a path ("<default>" stands for the installation's
// rule file). Edited with the path-item editor; the path is stored as chosen.
class GRAVIK_EXPORT QZStPropertyMisra : public QZPropertyMapPathItem
{
public:
    explicit QZStPropertyMisra(const QString& name) : QZPropertyMapPathItem(name)
    {
        setFileDialogMode(QZFileDialogMode::ExistingFile);
    }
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
