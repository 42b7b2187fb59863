#ifndef QZSTSETTINGSLOADER_H
#define QZSTSETTINGSLOADER_H

#include "gravik_export.h"
#include "qzpropertymaploader.h"

class QZPropertyMapGroup;
class QZPropertyStore;

// The loader of the configurations' settings description: the description loader with the
// kinds whose values or editors belong to the configuration world. Its words, compared exactly
// and before the base loader's: "TargetPackage" (QZPropertyMapTargetPackage), "TableMap"
// (QZPropertyTableMap), "TagSelector" (QZPropertyTagSelector), "BuildOption"
// (QZStPropertyBuildOption), "PathItem" (QZStPropertyMapPathItem), "PathBox"
// (QZStPropertyMapPathBox), "Misra" (QZStPropertyMisra2) and "TSPDir" (QZStPropertyTSPDir).
// Any other word goes to the base loader.
class GRAVIK_EXPORT QZStSettingsLoader : public QZPropertyMapLoader
{
public:
    QZStSettingsLoader() = default;

    QZProperty* createProperty(const QString& type, const QString& name, QZRes* fields) override;
};

// The directory that the path kinds of a description bound to `store` store paths relative
// to: the directory of the project of the configuration's node, when `store` is a
// configuration of a node and the project preference "use_relative_path" is on; else empty.
GRAVIK_EXPORT QString _projectPath(QZPropertyStore* store);

// A copy of a tree that a settings loader made (every kind of the loader and of the base loader,
// with all their keys), bound to no store; null when the tree holds a kind of another loader.
GRAVIK_EXPORT QZPropertyMapGroup* _copyDescription(const QZPropertyMapGroup* tree);

#endif
