#ifndef QZSTPROPERTYBUILDOPTIONWIDGET_H
#define QZSTPROPERTYBUILDOPTIONWIDGET_H

#include "gravik_export.h"
#include "qzpropertywidget.h"

class QLineEdit;
class QZStPropertyBuildOption;

// The editor of the build options in the settings table: a line showing the options' text, a
// "..." button that opens the two check lists, and the reset button. The line is read-only.
class GRAVIK_EXPORT QZStPropertyBuildOptionWidget : public QZPropertyWidget
{
    Q_OBJECT
public:
    QZStPropertyBuildOptionWidget(QZStPropertyBuildOption* property, QWidget* parent = nullptr,
                                  const char* name = nullptr);

    QLineEdit* lineEdit() const { return _lineEdit; }

    // The mask accepting the check lists' `ticks` makes of `mask`: the bits the lists show
    // become the ticks, every other bit stays as it was.
    static int acceptedMask(int mask, int ticks);

public slots:
    void update(const QVariant& value) override;
    void commit(int mask);
    // The check lists in a dialog; Ok stores acceptedMask() of the old mask and the ticks.
    void edit() override;

private:
    QLineEdit* _lineEdit = nullptr;
    QZStPropertyBuildOption* _buildOption = nullptr;
};

#endif
