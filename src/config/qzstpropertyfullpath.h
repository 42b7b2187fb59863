#ifndef QZSTPROPERTYFULLPATH_H
#define QZSTPROPERTYFULLPATH_H

#include "gravik_export.h"
#include "qzpropertyattrlineedit.h"

class QZStData;

// A path attribute of a node shown in its absolute form: the stored value with the node's
// macros expanded, joined to the node's directory when relative, and cleaned. The stored value
// stays as entered.
class GRAVIK_EXPORT QZStPropertyFullPath : public QZPropertyAttrLineEdit
{
public:
    QZStPropertyFullPath(QZStData* node, const QString& name, QZStAttribute<QString>* attribute)
        : QZPropertyAttrLineEdit(name, attribute), _node(node)
    {
    }

    QString displayValue() override;

private:
    QZStData* _node;
};

#endif
