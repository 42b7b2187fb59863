#ifndef QMETTREE_H
#define QMETTREE_H

#include "gravik_export.h"

#include <QString>
#include <QStringList>

class QMetElement;
class QMetReader;

// The metric element tree over a set of metric files: loaded, built and completed by the
// constructor. Only the testing times change afterwards, at each new Stroud number.
class GRAVIK_EXPORT QMetTree
{
public:
    explicit QMetTree(QString file);
    explicit QMetTree(QStringList files);
    // Releases the elements, then the reader and its document.
    ~QMetTree();

    QMetTree(const QMetTree&) = delete;
    QMetTree& operator=(const QMetTree&) = delete;

    void init();
    void buildMetTree();
    void completeTree();
    // The testing times of the root and of each file element with the Stroud number.
    void stroudChange(float stroud);
    void stroudChanged(float stroud);

    QMetElement* root = nullptr;
    QMetReader* reader = nullptr;
};

#endif
