#ifndef QZSTSETTINGSLOADER_H
#define QZSTSETTINGSLOADER_H

#include "gravik_export.h"
#include "qzpropertymaploader.h"

// The loader of the configurations' settings description: the description loader with the
// type words of the settings dialog. Until the dialog's own editors exist these are thin kinds
// over the plain ones: "TargetPackage" a line edit, "TSPDir" and "Misra" path items,
// "BuildOption" an integer, "TableMap" a map of texts.
class GRAVIK_EXPORT QZStSettingsLoader : public QZPropertyMapLoader
{
public:
    QZStSettingsLoader() = default;

    QZProperty* createProperty(const QString& type, const QString& name, QZRes* fields) override;
};

#endif
