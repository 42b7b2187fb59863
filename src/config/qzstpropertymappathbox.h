#ifndef QZSTPROPERTYMAPPATHBOX_H
#define QZSTPROPERTYMAPPATHBOX_H

#include "gravik_export.h"
#include "qzpropertymap.h"

// A path-list setting of a configuration, its paths stored relative to the project directory
// when the project preference "use_relative_path" is on (see _projectPath).
class GRAVIK_EXPORT QZStPropertyMapPathBox : public QZPropertyMapPathBox
{
public:
    explicit QZStPropertyMapPathBox(const QString& name) : QZPropertyMapPathBox(name)
    {
        setFileDialogMode(QZFileDialogMode::ExistingFiles);
        setButtonsMode(QZPathBox::Single);
        setSelectorMode(QZPathBox::PlainItems);
    }

    QString basePath() const override;
};

#endif
