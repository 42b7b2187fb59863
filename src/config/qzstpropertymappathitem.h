#ifndef QZSTPROPERTYMAPPATHITEM_H
#define QZSTPROPERTYMAPPATHITEM_H

#include "gravik_export.h"
#include "qzpropertymap.h"

// A path setting of a configuration, stored relative to the project directory when the
// project preference "use_relative_path" is on (see _projectPath).
class GRAVIK_EXPORT QZStPropertyMapPathItem : public QZPropertyMapPathItem
{
public:
    explicit QZStPropertyMapPathItem(const QString& name) : QZPropertyMapPathItem(name)
    {
        setFileDialogMode(QZFileDialogMode::ExistingFile);
    }

    QString basePath() const override;
};

#endif
