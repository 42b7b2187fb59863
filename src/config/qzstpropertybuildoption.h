#ifndef QZSTPROPERTYBUILDOPTION_H
#define QZSTPROPERTYBUILDOPTION_H

#include "gravik_export.h"
#include "qzpropertymap.h"

// The build options of a configuration ("executionFlag"): a bit mask of build and execution
// steps (0x3F), debug (0x100), code-insertion tools (0x1E00), probe (0x4000), static metrics
// (0x8000) and code review (0x10000), shown as a short text and edited in two check lists.
class GRAVIK_EXPORT QZStPropertyBuildOption : public QZPropertyMapInt
{
public:
    explicit QZStPropertyBuildOption(const QString& name);

    QString displayValue() override;
    QWidget* createEditor(QWidget* parent) override;
    // The words of the mask's steps, code insertion and switches joined by "+".
    virtual QString displayValue(int mask);
};

#endif
