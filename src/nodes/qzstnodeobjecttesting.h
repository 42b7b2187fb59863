#ifndef QZSTNODEOBJECTTESTING_H
#define QZSTNODEOBJECTTESTING_H

#include "gravik_export.h"
#include "qzstnodetest.h"

// The test node of C++ object testing: contract scripts (".zoc") first, then driver scripts
// (".zod"), then the C++ sources and headers under test; "Kestrix.pl" runs after its children.
class GRAVIK_EXPORT QZStNodeObjectTesting : public QZStNodeTest
{
    Q_OBJECT
public:
    QZStNodeObjectTesting(const QString& name, QZStData* parent, QZStData* after);
    // Read from its <object_testing> element, which wraps the <test> element.
    QZStNodeObjectTesting(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeObjectTesting(QZRes* resource, QZStData* parent, QZStData* after);

    bool init(const QDomElement& element, int version);
    // Places a contract script before the other scripts, a driver script after the leading
    // contract scripts, and a C++ source or header after the last child.
    void addChild(QZStData* data, QZStData* after) override;
    void write(QTextStream& stream, int indent) override;
    unsigned int settingsMask() const override;
    QStringList fileFilters() override;

    // The upper-cased last extension of a file-reference node's key ("ZOC", "ZOD", ...).
    static QString scriptKind(const QZStData* data);

private:
    void initGlobal();
};

#endif
