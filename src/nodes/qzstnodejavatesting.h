#ifndef QZSTNODEJAVATESTING_H
#define QZSTNODEJAVATESTING_H

#include "gravik_export.h"
#include "qzstnodetest.h"

// The test node of Java component testing: Java test classes, the Java sources under test,
// library references and external commands; "JavaTesting.pl" runs after its children. A Java
// configuration prepares the target support package ("TSPBatchJava.pl") before every build and
// rebuilds every child; the preparation's environment lists the Java files of the children to
// build ("@JAVA_CHILDREN"), which it compiles in one javac run.
class GRAVIK_EXPORT QZStNodeJavaTesting : public QZStNodeTest
{
    Q_OBJECT
public:
    QZStNodeJavaTesting(const QString& name, QZStData* parent, QZStData* after);
    // Read from its <java_testing> element, which wraps the <test> element.
    QZStNodeJavaTesting(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    bool init(const QDomElement& element, int version);
    // "Test Script...", "Source Files...", "Reference...", then "External command...".
    QMenu* addChildPopupMenu(QWidget* parent) override;
    void write(QTextStream& stream, int indent) override;
    // The common lines, "@FDCFILES" with code coverage, then "@TSFFILES".
    void generateEnv(QTextStream& stream) override;
    unsigned int settingsMask() const override;
    // Always for a Java configuration; otherwise the node rule.
    bool mustRebuilt() override;
    QStringList fileFilters() override;

protected:
    void buildFirstChild() override;

private slots:
    void prepareJavaTSPTerminated();
    // Adds the test classes chosen in a file dialog as the first children, in the dialog's order.
    void addTestScriptFiles();

private:
    void initGlobal();
};

#endif
