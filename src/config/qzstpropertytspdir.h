#ifndef QZSTPROPERTYTSPDIR_H
#define QZSTPROPERTYTSPDIR_H

#include "gravik_export.h"
#include "qzpropertymap.h"

// The target package directory of a configuration ("targetPath"): the identifier of an
// installed package, or, when the configuration's "targetPathAsRelative" is on, a directory
// of the project stored relative to the project directory.
class GRAVIK_EXPORT QZStPropertyTSPDir : public QZPropertyMapLineEdit
{
public:
    explicit QZStPropertyTSPDir(const QString& name) : QZPropertyMapLineEdit(name) {}

    QWidget* createEditor(QWidget* parent) override;
    // The directory of the project of the bound configuration's node (whatever the
    // preference "use_relative_path" says); empty without such a configuration.
    QString basePath() const;
    // The bound store's "targetPathAsRelative".
    bool isRelative() const;
};

#endif
