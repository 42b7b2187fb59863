#ifndef QZSPINBOX_H
#define QZSPINBOX_H

#include "gravik_export.h"

#include <QList>
#include <QSpinBox>

// A spin box whose arrows step through a list of allowed values (ascending) instead of a fixed
// step. A cursor designates the list value the arrows step from; the shown value need not be a
// list value, and typing a value does not move the cursor. With an empty list the box steps
// like a plain QSpinBox.
class GRAVIK_EXPORT QZSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    // The list starts as the standard font sizes.
    explicit QZSpinBox(QWidget* parent = nullptr, const char* name = nullptr);

    void setList(const QList<int>& values);
    const QList<int>& list() const { return _values; }
    // Shows v with the cursor on the first list value not below it (see the .cpp).
    void initVal(int v);
    // The list value the arrows step from, or the shown value with an empty list.
    int cursorValue() const;

    void stepBy(int steps) override;

public slots:
    void stepUp();
    void stepDown();

protected:
    StepEnabled stepEnabled() const override;

private:
    QList<int> _values;
    int _cursor = 0;  // index into _values
};

#endif
