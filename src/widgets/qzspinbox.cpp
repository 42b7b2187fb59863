/*
 * Moves a cursor through a sorted list and shows the entry it lands on. setList() and initVal()
 * place the cursor, the step methods move it by one entry and stop at both ends, and stepEnabled()
 * goes by the cursor rather than by the shown value.
 */
#include "qzspinbox.h"

#include <QFontDatabase>

QZSpinBox::QZSpinBox(QWidget* parent, const char* name)
    : QSpinBox(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setList(QFontDatabase::standardSizes());
}

void QZSpinBox::setList(const QList<int>& values)
{
    _values = values;
    // The old index might lie outside the new list.
    _cursor = 0;
    if (!_values.isEmpty())
        setRange(_values.first(), _values.last());
}

int QZSpinBox::cursorValue() const
{
    return _values.isEmpty() ? value() : _values.at(_cursor);
}

// With the list 8, 10, 12, initVal(9) shows 9 with the cursor on 10, so a step up then shows 12
// and a step down shows 8.
void QZSpinBox::initVal(int v)
{
    _cursor = 0;
    if (_values.isEmpty()) {
        setValue(v);
        return;
    }
    if (v < _values.first())
        v = _values.first();
    for (int i = 0; i < _values.size(); ++i) {
        if (v <= _values.at(i)) {
            _cursor = i;
            setValue(v);
            return;
        }
    }
    setValue(_values.first());
}

void QZSpinBox::stepUp()
{
    if (_values.isEmpty()) {
        // The qualified call is needed: the overridden stepBy() would call stepUp() again without
        // end.
        QSpinBox::stepBy(1);
        return;
    }
    if (_cursor >= _values.size() - 1)
        return;
    ++_cursor;
    setValue(_values.at(_cursor));
}

void QZSpinBox::stepDown()
{
    if (_values.isEmpty()) {
        QSpinBox::stepBy(-1);
        return;
    }
    if (_cursor <= 0)
        return;
    --_cursor;
    setValue(_values.at(_cursor));
}

// Arrow buttons, arrow keys, Page keys and the wheel all arrive here.
void QZSpinBox::stepBy(int steps)
{
    for (; steps > 0; --steps)
        stepUp();
    for (; steps < 0; ++steps)
        stepDown();
}

QAbstractSpinBox::StepEnabled QZSpinBox::stepEnabled() const
{
    if (_values.isEmpty() || isReadOnly())
        return QSpinBox::stepEnabled();
    StepEnabled e = StepNone;
    if (_cursor < _values.size() - 1)
        e |= StepUpEnabled;
    if (_cursor > 0)
        e |= StepDownEnabled;
    return e;
}
