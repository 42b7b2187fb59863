#ifndef QZSTNODEAPPLICATION_H
#define QZSTNODEAPPLICATION_H

#include "gravik_export.h"
#include "qzstnodetest.h"

// An application under test: built from the sources, test scripts, external commands and links
// below it with "Application.pl", then run as a test. A preparation script may run before its
// children (custom probes, the Ada or the Java target package).
class GRAVIK_EXPORT QZStNodeApplication : public QZStNodeTest
{
    Q_OBJECT
public:
    QZStNodeApplication(const QString& name, QZStData* parent, QZStData* after);
    // Read from its <application> element, which wraps the <test> element.
    QZStNodeApplication(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeApplication(QZRes* resource, QZStData* parent, QZStData* after);

    bool init(const QDomElement& element, int version);
    void write(QTextStream& stream, int indent) override;
    void generateEnv(QTextStream& stream) override;
    unsigned int settingsMask() const override;
    // Always for Java; otherwise the plain node rule.
    bool mustRebuilt() override;
    QStringList fileFilters() override;

protected:
    void buildFirstChild() override;

private slots:
    void processingScriptTerminated();

private:
    void initGlobal();
};

#endif
