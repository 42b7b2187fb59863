/*
 * Turns metric files into an element tree in steps whose order matters: the reader loads the
 * documents, the elements are built from its root, then their metrics are updated. A later Stroud
 * number only recalculates testing times, on the root and its direct children.
 */
#include "qmettree.h"

#include "qmetelement.h"
#include "qmetreader.h"

QMetTree::QMetTree(QString file) : reader(new QMetReader(file, nullptr, nullptr))
{
    init();
}

QMetTree::QMetTree(QStringList files) : reader(new QMetReader(files, nullptr, nullptr))
{
    init();
}

QMetTree::~QMetTree()
{
    delete root;
    delete reader;
}

void QMetTree::init()
{
    buildMetTree();
    completeTree();
}

void QMetTree::buildMetTree()
{
    root = new QMetElement(nullptr, reader->rootElement);
    root->buildChilds();
}

void QMetTree::completeTree()
{
    root->updateMetrics();
}

void QMetTree::stroudChange(float stroud)
{
    if (!root)
        return;
    root->calculateTestingTimeSum(stroud);
    for (QMetElement* file : std::as_const(*root->childElements))
        file->calculateTestingTime(stroud);
}

void QMetTree::stroudChanged(float stroud)
{
    stroudChange(stroud);
}
