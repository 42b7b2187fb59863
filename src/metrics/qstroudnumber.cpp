/*
 * Stores a Stroud number and, when there is a tree, makes it recalculate with each value set.
 */
#include "qstroudnumber.h"

#include "qmettree.h"

QStroudNumber::QStroudNumber() : value(18.0f), tree(nullptr) {}

QStroudNumber::QStroudNumber(QMetTree* tree, float value) : value(value), tree(tree)
{
    if (tree)
        tree->stroudChange(value);
}

QStroudNumber::~QStroudNumber() = default;

void QStroudNumber::setValue(float v)
{
    value = v;
    if (tree)
        tree->stroudChange(v);
}
