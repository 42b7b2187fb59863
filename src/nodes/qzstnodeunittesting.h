#ifndef QZSTNODEUNITTESTING_H
#define QZSTNODEUNITTESTING_H

#include "gravik_export.h"
#include "qzstnodetest.h"

class QZStNodeUnitTestingScript;

// The test node of C and Ada component testing: it holds the ".zut" scripts, the sources under
// test and further nodes, and runs "UnitTesting.pl" on its active script after its children.
// One script below it is active (build selection 0) at a time. An Ada configuration compiles
// the target support package ("AdaTSP.pl") before the children.
class GRAVIK_EXPORT QZStNodeUnitTesting : public QZStNodeTest
{
    Q_OBJECT
public:
    QZStNodeUnitTesting(const QString& name, QZStData* parent, QZStData* after);
    // Read from its <unit_testing> element, which wraps the <test> element.
    QZStNodeUnitTesting(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeUnitTesting(QZRes* resource, QZStData* parent, QZStData* after);

    bool init(const QDomElement& element, int version);
    void write(QTextStream& stream, int indent) override;
    // False for a unit-testing script when the user keeps the active one (or it cannot be
    // removed while it runs); otherwise true.
    bool canAdd(QZStData* data) const;
    void addChild(QZStData* data, QZStData* after) override;
    void dropData(QZStData* data, QDropEvent* event) override;
    void generateEnv(QTextStream& stream) override;
    unsigned int settingsMask() const override;
    QStringList fileFilters() override;

    // The first unit-testing script below, depth first, whose build selection is 0, other than
    // `except`; null when there is none.
    QZStNodeUnitTestingScript* activeScript(const QZStData* except = nullptr) const;

protected:
    void buildFirstChild() override;

private slots:
    void prepareAdaTSPTerminated();

private:
    void initGlobal();
};

#endif
