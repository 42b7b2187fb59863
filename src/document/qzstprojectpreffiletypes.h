#ifndef QZSTPROJECTPREFFILETYPES_H
#define QZSTPROJECTPREFFILETYPES_H

#include "gravik_export.h"
#include "preferenceitem.h"

#include <QMap>
#include <QString>

// The "Source File Types" page of the project preferences: the user's source file types, an
// extension pattern (wildcards separated by ";") to its title.
class GRAVIK_EXPORT QZStProjectPrefFileTypes : public PreferenceItem
{
    Q_OBJECT
public:
    QZStProjectPrefFileTypes(const QString& title, const QString& tag, const QString& helpTag);

    // No file type of the user's.
    void defaults();

    QMap<QString, QString> fileTypes() const { return _fileTypes; }
    void setFileTypes(const QMap<QString, QString>& types) { _fileTypes = types; }

private:
    QMap<QString, QString> _fileTypes;
};

#endif
