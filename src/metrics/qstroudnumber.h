#ifndef QSTROUDNUMBER_H
#define QSTROUDNUMBER_H

#include "gravik_export.h"

class QMetTree;

// The Stroud number of a metric tree: testing times are the "Effort" metrics divided by it.
// Setting it makes the tree recompute them; 0 leaves them as they are.
class GRAVIK_EXPORT QStroudNumber
{
public:
    QStroudNumber();
    // Stores both, then notifies the tree (not owned) with the value.
    QStroudNumber(QMetTree* tree, float value);
    ~QStroudNumber();

    void setValue(float value);

    float value;
    QMetTree* tree;
};

#endif
