#ifndef QZSTCHECKCHILDTESTEDTAGITEM_H
#define QZSTCHECKCHILDTESTEDTAGITEM_H

#include "gravik_export.h"
#include "qzsttestedtagitem.h"

// The check row of a class or a method in a unit view, coupling the check states of a class and
// its methods: checking a class checks its methods, checking a method of an unchecked class
// checks the class (and no other method), unchecking a method leaves its class checked. A
// class whose methods are all or none checked is one unit under test; under a class with a
// partial choice, the checked methods are the units. The coupling also runs when the user
// clicks the box.
class GRAVIK_EXPORT QZStCheckChildTestedTagItem : public QZStCheckTestedTagItem
{
public:
    enum { RTTI = 1111 };

    QZStCheckChildTestedTagItem(QTreeWidget* view, QZStTestedTag* tag, bool on);
    QZStCheckChildTestedTagItem(QTreeWidgetItem* parent, QZStTestedTag* tag, bool on);

    virtual int rtti() const { return RTTI; }
    virtual void setOn(bool on);
    bool isUnitUnderTest() override;
    // Rows for every directly testable child tag, in the tag's child order, with their whole
    // subtree.
    void buildChilds(bool on) override;

    void setData(int column, int role, const QVariant& value) override;

private:
    // The check state alone, without the coupling.
    void setOwnState(bool on);
    bool _coupling = false;
};

#endif
