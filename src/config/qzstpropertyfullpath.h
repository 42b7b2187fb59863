#ifndef QZSTPROPERTYFULLPATH_H
#define QZSTPROPERTYFULLPATH_H

#include "gravik_export.h"
#include "qzpropertyattrlineedit.h"
#include "qzstdata.h"
#include "qzstprjmacroanalyse.h"

// Shows a path attribute as the object reaches it: the project macros expanded, then made
// absolute against the object's directory. Read-only.
class GRAVIK_EXPORT QZStPropertyFullPath : public QZPropertyAttrLineEdit
{
public:
    QZStPropertyFullPath(QZStData* object, const QString& name, QZStAttribute<QString>* attribute)
        : QZPropertyAttrLineEdit(name, attribute), _object(object)
    {
        setReadOnly(true);
    }

    QString displayValue() override
    {
        QZStPrjMacroAnalyse macros(_object);
        return _object->determineAbsolutePathFile(macros.analyse(value().toString(), QString(), nullptr));
    }

private:
    QZStData* _object;
};

#endif
